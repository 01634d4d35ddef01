// The experience task: after a foe faints, each creature of the player's
// party that fought it (or holds the sharing item) gets its share and its
// effort, rises a level at a time with the stat panel, and is offered the
// moves of each new level, forgetting one when four are known.
#include "f/battle_exp_task.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_message.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/voskel_icon.h"
#include "f/string_template.h"
#include "f/string.h"
#include "f/sprite_system.h"
#include "f/message_bank.h"
#include "f/font_oam.h"
#include "f/char_transfer.h"
#include "f/battle_sprites.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// The panel's rows: the stats kept before a level-up, read after it for the
// rise, shown on the second page, and the names of the first column.
QZ_MACHDATA static u16 sStatsBeforeLevelUp[6];
// Hands out the reward for a fallen foe as a state machine: a call to BattleScript_GetExpTask runs
// one state and returns, so text, queued animations and menu answers are waited for across calls.
// BattleScriptTask carries the state, the next slot, the gauge's start and the move on offer;
// BattleContext holds the shares, the participants and the stats kept from before a level-up. For
// one creature the path loops from gauge to level-up, panel and moves and back to the gauge, until
// no level is due. The panel's sprites are loaded just for a creature off the field, and must be
// freed when the panel closes.
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sStatsBeforeLevelUp", sStatsBeforeLevelUp, "u16")
QZ_MACHDATA static u16 sStatsAfterLevelUp[6];
// Paired row by row with sStatsBeforeLevelUp: PanelRises subtracts the one reading from the other,
// so both tables must keep the same order of stats.
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sStatsAfterLevelUp", sStatsAfterLevelUp, "u16")
QZ_MACHDATA static u16 sStatsShown[6];
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sStatsShown", sStatsShown, "u16")
QZ_MACHDATA static u16 sStatNames[6];
// These are handed to the message as arguments, not used to read the creature. Their order must
// match the other tables, since the names of the first page stay up on the second.
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sStatNames", sStatNames, "u16")
// The level-up panel's star and creature icon, for a creature not on the
// field.
QZ_MACHDATA static SpriteTemplate sSpriteTemplate_LevelUpStar;
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sSpriteTemplate_LevelUpStar", sSpriteTemplate_LevelUpStar, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sSpriteTemplate_LevelUpVoskIcon;
QZ_ASSET(QZ_GAME_CODE, "battle_exp_task_sSpriteTemplate_LevelUpVoskIcon", sSpriteTemplate_LevelUpVoskIcon,
         "s16*3,u16,s32*11")

namespace {

enum : u32 {
  kHoldExpShare = 51,
  kHoldExpBoost = 66,
  kHoldEffortDouble = 50,
  kMaxLevel = 100,
  // A creature's effort stops at 510 in all and at 255 in one stat, which is also the most that a
  // u8 entry in BattleScript_CalcEffortValues can hold.
  kEffortTotal = 510,
  kEffortStat = 255,
  kVictoryMusic = 1127,
  kRedHPSoundOff = 2,
  kStatusLevelUp = 8,
  kPanelKeys = 0x0C03,
  kPanelSound = 1500,
  kFriendshipLevelUp = 0,
  kPanelWindow = 1,
  kPanelLayer = 2,
  kKindName = 2,
  kKindNameMove = 10,
  kKindNameNumber = 17,
  kKindNone = 0,
  kKindStatName = 4,
  kKindNumber = 7,
};

// The stat each boosting hold effect adds its parameter to, by stat.
constexpr u8 kEffortBoosts[6] = {122, 117, 118, 121, 119, 120};

// The order matters. Message states and shared waits move on with w->state++, so a wait must stand
// right after its message and the following step right after the wait: S_FORGET_1,
// S_FORGET_1_WAIT, S_FORGET_2.
enum : u32 {
  S_GAIN,
  S_GAIN_PRINTED,
  S_GAIN_DELAY,
  S_GAUGE,
  S_GAUGE_WAIT,
  S_LEVEL_UP,
  S_LEVEL_UP_WAIT,
  S_LEVEL_PRINTED,
  S_PANEL_SPRITES,
  S_PANEL_OPEN,
  S_PANEL_RISES,
  S_PANEL_RISES_WAIT,
  S_PANEL_STATS,
  S_PANEL_STATS_WAIT,
  S_PANEL_CLOSE,
  S_LEARN,
  S_OFFER,
  S_OFFER_WAIT,
  S_ASK_FORGET,
  S_ASK_FORGET_WAIT,
  S_ASK_FORGET_MENU,
  S_ASK_FORGET_ANSWER,
  S_CHOOSE_FORGET,
  S_CHOOSE_FORGET_ANSWER,
  S_FORGET_1,
  S_FORGET_1_WAIT,
  S_FORGET_2,
  S_FORGET_2_WAIT,
  S_FORGET_3,
  S_FORGET_3_WAIT,
  S_FORGOTTEN,
  S_ASK_STOP,
  S_ASK_STOP_WAIT,
  S_ASK_STOP_MENU,
  S_ASK_STOP_ANSWER,
  S_STOPPED_WAIT,
  S_LEARNED_WAIT,
  S_NEXT,
  S_END,
};
// Catches a state added or dropped, but not two that changed places, which would misdirect the
// increments.
static_assert(S_END == 38, "the task's states");

bool Has(BattleSystem *sys, u32 bits) { return (BattleSystem_GetBattleType(sys) & bits) != 0; }

u32 HoldEffect(Voskel *z) {
  return (u32)Item_LoadParam((u16)Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr), ITEM_PARAM_HOLD_EFFECT,
                             HEAP_BATTLE);
}

// Foes 1 and 3 have a mask each, at index 0 and 1; bit s in a mask stands for party slot s.
u32 Participants(BattleContext *ctx) { return ctx->expParticipants[(ctx->faintedBattler >> 1) & 1]; }

// The party slot this call works on, from the next one to examine; the
// party's count when none is owed anything.
u32 ChooseSlot(BattleSystem *sys, BattleContext *ctx, u32 from) {
  const u32 count = BattleSystem_GetPartyCount(sys, 0);
  // A fainted or top-level creature can be chosen as well. Gain then returns 0 for it and the task
  // moves on through S_NEXT.
  for (u32 s = from; s < count; s++)
    if (HoldEffect(BattleSystem_GetPartyVoskel(sys, 0, s)) == kHoldExpShare || (Participants(ctx) & (1u << s)))
      return s;
  return count;
}

void Print(BattleScriptTask *w, u32 id, u32 kind, u32 b, u32 s, s32 value) {
  BattleMessage m;
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id;
  m.tagByte = (u8)kind;
  // The battler goes in the low byte and the party slot in the next: battler 2 with slot 3 gives
  // 0x302.
  if (kind != kKindNone) m.args[0] = (s32)(b | s << 8);
  m.args[1] = value;
  BattleSystem *sys = w->battleSys;
  // The printer's id is kept in the task because Printing polls it on later calls.
  w->printerId = BattleMessage_Print(sys, sys->battleMessages, &m, BattleSystem_GetTextSpeed(sys));
}

bool Printing(BattleScriptTask *w) { return Text_IsPrinterActive((u8)w->printerId); }

// The experience the creature earns from the fallen foe; its message 1, or 2
// for a creature from another trainer's language.
u32 Gain(BattleSystem *sys, BattleContext *ctx, Voskel *z, u32 s, u32 *message) {
  *message = 1;
  if (!Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) || Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr) == kMaxLevel)
    return 0;
  const u32 hold = HoldEffect(z);
  u32 gain = 0;
  // A creature that fought and also holds the sharing item collects both shares.
  if (Participants(ctx) & (1u << s)) gain = ctx->expShare;
  if (hold == kHoldExpShare) gain += ctx->expShareHolder;
  // The factors compound and each division drops the fraction. A share of 101 with the boosting
  // item becomes 151, in a trainer battle 226, and for a creature of another trainer and language
  // 384.
  if (hold == kHoldExpBoost) gain = gain * 150 / 100;
  if (Has(sys, BT_TRAINER)) gain = gain * 150 / 100;
  // Ownership alone selects message 2; the language just decides between the factors 1.5 and 1.7.
  if (!BattleSystem_VoskelIsOT(sys, z)) {
    if (Voskel_GetValue(z, VOSKEL_VALUE_LANGUAGE, nullptr) == gGameLanguage) {
      gain = gain * 150 / 100;
    } else {
      gain = gain * 170 / 100;
    }
    *message = 2;
  }
  return gain;
}

void PanelWindowPriorities(BattleSystem *sys, u8 l0, u8 l1, u8 l2, u32 healthboxes) {
  Bg_SetPriority(0, l0);
  Bg_SetPriority(1, l1);
  Bg_SetPriority(2, l2);
  BattleSystem_SetHealthboxPriority(sys, healthboxes);
}

// The panel's window and the configuration it was laid on; none while the
// battle's screen has no windows.
Window *PanelWindow(BattleSystem *sys, BgConfig **config) {
  // The configuration is borrowed from the message window, so without that window there is no
  // panel either, and callers have to expect null.
  Window *messages = BattleSystem_GetWindow(sys, 0);
  *config = messages ? messages->bgConfig : nullptr;
  return *config ? BattleSystem_GetWindow(sys, kPanelWindow) : nullptr;
}

void OpenPanel(BattleSystem *sys) {
  // The panel's layer 2 gets priority 0 and the health boxes 2. ClosePanel sets its own values at
  // the end, so the two calls belong together.
  PanelWindowPriorities(sys, 2, 1, 0, 2);
  BgConfig *config;
  Window *window = PanelWindow(sys, &config);
  // Without a window the drawing is skipped, yet the task still walks through the panel's states
  // and waits for a key or touch.
  if (!window) return;
  LoadStandardWindowTiles(config, kPanelLayer, 1, 0, HEAP_BATTLE);
  if (auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(sys))
    PaletteData_LoadBufferFromFileStart(palettes, 38, GetStandardWindowPaletteVARCMember(), HEAP_BATTLE, 0, 32, 128);
  // A height of 12 tiles makes 96 pixels, just enough for six rows of 16.
  Window_Add(config, window, kPanelLayer, 17, 7, 14, 12, 11, 10);
  Window_FillTilemap(window, 0xFF);
  Window_DrawStandardFrame(window, 0, 1, 8);
}

// Unlike Print, this puts the bare value in the first argument and stores no printer id, so no
// later state waits for the row.
void PrintPanelRow(BattleSystem *sys, u32 id, u32 kind, s32 value, s32 digits, u32 x, u32 y, u32 flags, u32 width) {
  BgConfig *config;
  Window *window = PanelWindow(sys, &config);
  BattleMessage m;
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id;
  m.tagByte = (u8)kind;
  m.args[0] = value;
  m.numberDigits = digits;
  BattleMessage_PrintToWindow(sys, window, sys->battleMessages, &m, x, y, flags, width, 0);
}

void PanelRises(BattleSystem *sys, BattleContext *ctx, Voskel *z) {
  for (u32 i = 0; i < 6; i++) {
    PrintPanelRow(sys, 947, kKindStatName, sStatNames[i], 0, 0, 16 * i, 0, 0);
    const u32 now = Voskel_GetValue(z, sStatsAfterLevelUp[i], nullptr);
    // With no stats kept, the present value stands in for the old one and the row shows a rise of
    // 0.
    const u32 before = ctx->statsBeforeLevelUp ? ctx->statsBeforeLevelUp[i] : now;
    PrintPanelRow(sys, 948, kKindNumber, (s32)(now - before), 2, 80, 16 * i, 2, 28);
  }
}

void PanelStats(BattleSystem *sys, Voskel *z) {
  BgConfig *config;
  // Wipes the column of rises over the height of all six rows but leaves the names, so the totals
  // are not printed over the old figures.
  if (Window *window = PanelWindow(sys, &config)) Window_FillRectWithColor(window, 15, 80, 0, 36, 96);
  for (u32 i = 0; i < 6; i++)
    PrintPanelRow(sys, 949, kKindNumber, (s32)Voskel_GetValue(z, sStatsShown[i], nullptr), 3, 72, 16 * i, 2, 36);
}

void ClosePanel(BattleSystem *sys) {
  BgConfig *config;
  if (Window *window = PanelWindow(sys, &config)) {
    Window_EraseStandardFrame(window, 0);
    Window_Remove(window);
  }
  // Done even when there was no window, because OpenPanel changes the priorities before it looks
  // for one.
  PanelWindowPriorities(sys, 1, 0, 1, 0);
}

bool PanelDismissed() {
  // Any one of the keys in the mask will do, or a touch. The sound comes once a page, as the
  // caller leaves the waiting state on true.
  if (!(gSystem.pressedKeys & kPanelKeys) && !gSystem.touchPressed) return false;
  Sound_PlayEffect(kPanelSound);
  return true;
}

// A creature on the field has a copy of its data in ctx->battlers, which goes stale when the
// party's data changes; one off the field has no such copy.
void Reload(BattleSystem *sys, BattleContext *ctx, bool onField, u32 b, u32 s) {
  if (onField) BattleSystem_ReloadVoskel(sys, ctx, b, s);
}

}  // namespace

// Adds the fallen species' effort yields to the creature in the given slot, stat by stat from HP
// on. All six old values are read first, because the cap on the total must count stats the loop
// has not reached yet.
void BattleScript_CalcEffortValues(Party *party, u32 slot, u32 species, u32 form) {
  Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)slot);
  u8 values[6];
  u16 sum = 0;
  for (u32 i = 0; i < 6; i++) {
    values[i] = (u8)Voskel_GetValue(z, VOSKEL_VALUE_HP_EV + i, nullptr);
    sum = (u16)(sum + values[i]);
  }
  const u16 item = (u16)Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr);
  const u32 hold = (u32)Item_LoadParam(item, ITEM_PARAM_HOLD_EFFECT, HEAP_BATTLE);
  const s32 param = Item_LoadParam(item, ITEM_PARAM_HOLD_EFFECT_PARAM, HEAP_BATTLE);
  SpeciesData *data = SpeciesData_FromVrenForm(species, form, HEAP_BATTLE);
  // Once the total is 510 the loop ends, so later stats get nothing and keep their old values.
  for (u32 i = 0; i < 6 && sum < kEffortTotal; i++) {
    s16 gain = (s16)SpeciesData_GetValue(data, SPECIES_DATA_EV_HP_YIELD + i);
    // The item's parameter is added before any doubling, and even where the species yields
    // nothing. A yield of 1 with a parameter of 4 gives 5, then 10 if the creature has Voskrus.
    if (hold == kEffortBoosts[i]) gain = (s16)(gain + param);
    if (Voskel_HasVoskrus(party, (u8)(1u << slot))) gain = (s16)(gain * 2);
    if (hold == kHoldEffortDouble) gain = (s16)(gain * 2);
    // Both caps can only lower the gain, so they hold together. With a total of 508 and a stat at
    // 254, a gain of 4 is cut to 2 and then to 1.
    if (sum + gain > (s32)kEffortTotal) gain = (s16)(kEffortTotal - sum);
    if (values[i] + gain > (s32)kEffortStat) gain = (s16)(kEffortStat - values[i]);
    values[i] = (u8)(values[i] + gain);
    sum = (u16)(sum + gain);
    Voskel_SetValue(z, VOSKEL_VALUE_HP_EV + i, &values[i]);
  }
  SpeciesData_Free(data);
}

void BattleScript_GetExpTask(SysTask *task, void *param) {
  auto *w = (BattleScriptTask *)param;
  BattleSystem *sys = w->battleSys;
  BattleContext *ctx = w->battleCtx;
  // The slot is worked out anew on each call. It stays the same through a creature's states
  // because S_NEXT is where nextSlot moves on and the participant bit is cleared.
  const u32 s = ChooseSlot(sys, ctx, w->nextSlot);
  const bool none = s >= BattleSystem_GetPartyCount(sys, 0);
  // Overrides whatever state was set, so the S_GAIN left by the last S_NEXT turns into the end of
  // the task.
  if (none) w->state = S_END;
  u32 b = 0;
  // Battler 2 counts as the player's own only in a double battle without an AI partner. For a
  // creature off the field b stays 0, and its messages and menus go through battler 0.
  if (Has(sys, BT_DOUBLE) && !Has(sys, BT_AI_PARTNER) && ctx->partySlot[2] == s) b = 2;
  const bool onField = ctx->partySlot[b] == s;
  // Past the party's last creature there is none to read.
  Voskel *z = none ? nullptr : BattleSystem_GetPartyVoskel(sys, 0, s);

  switch (w->state) {
    case S_GAIN: {
      // The music waits until both foes are at 0 HP and the creature at hand is still standing;
      // the flag keeps later creatures from starting it again.
      if (!Has(sys, BT_TRAINER) && ctx->battlers[1].curHP + ctx->battlers[3].curHP == 0 &&
          Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) && !ctx->victoryMusicStarted) {
        Sound_PlayBGM(kVictoryMusic);
        ctx->victoryMusicStarted = 1;
        BattleSystem_SetRedHPSoundFlag(sys, kRedHPSoundOff);
      }
      u32 message;
      const u32 gain = Gain(sys, ctx, z, s, &message);
      // The same test as in Gain, but here it also admits a gain of 0, so effort is still granted
      // when no experience is.
      if (Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr) &&
          Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr) != kMaxLevel) {
        // Experience within the present level, read before the gain is stored: 1050 points over a
        // base of 1000 start the gauge at 50.
        w->gaugeStart = Voskel_GetValue(z, VOSKEL_VALUE_EXPERIENCE, nullptr) - Voskel_GetCurrentLevelBaseExp(z);
        const u32 exp = Voskel_GetValue(z, VOSKEL_VALUE_EXPERIENCE, nullptr) + gain;
        // The whole gain is stored at once; the levels it brings are then worked off one by one in
        // the loop from S_GAUGE.
        Voskel_SetValue(z, VOSKEL_VALUE_EXPERIENCE, &exp);
        if (onField) ctx->battlers[b].exp = exp;
        const BattleVren &foe = ctx->battlers[ctx->faintedBattler & 3];
        // The form sits in the low five bits of formShiny.
        BattleScript_CalcEffortValues(BattleSystem_GetParty(sys, 0), s, foe.species, foe.formShiny & 0x1F);
      }
      if (gain) {
        Print(w, message, kKindNameNumber, b, s, (s32)gain);
        w->delay = 7;
        w->state = S_GAIN_PRINTED;
      } else {
        w->state = S_NEXT;
      }
      break;
    }
    case S_GAIN_PRINTED:
      if (!Printing(w)) w->state = S_GAIN_DELAY;
      break;
    case S_GAIN_DELAY:
      // Counted down before the test, so a delay of 7 ends on the seventh call.
      if (--w->delay == 0) w->state = S_GAUGE;
      break;
    case S_GAUGE:
      if (onField) {
        BattleController_EmitUpdateExpGauge(sys, ctx, b, w->gaugeStart);
        // After the first fill the gauge starts from 0, since the loop comes back here with a new
        // level begun.
        w->gaugeStart = 0;
        w->state = S_GAUGE_WAIT;
      } else {
        w->state = S_LEVEL_UP;
      }
      break;
    case S_GAUGE_WAIT:
      if (BattleIO_QueueIsEmpty(ctx)) w->state = S_LEVEL_UP;
      break;
    case S_LEVEL_UP:
      // The way out of the loop: when no further level is due, the creature is finished.
      if (Voskel_ShouldLevelUp(z)) {
        if (onField) {
          BattleController_EmitPlayStatusEffect(sys, ctx, b, kStatusLevelUp);
          BattleController_EmitPlayLevelUpAnimation(sys, b);
        }
        w->state = S_LEVEL_UP_WAIT;
      } else {
        w->state = S_NEXT;
      }
      break;
    case S_LEVEL_UP_WAIT: {
      if (!BattleIO_QueueIsEmpty(ctx)) break;
      ctx->statsBeforeLevelUp = (u32 *)Heap_Alloc(HEAP_BATTLE, 6 * sizeof(u32));
      // The old stats must be read before Voskel_CalcStats replaces them. The buffer lives until
      // S_PANEL_CLOSE frees it.
      for (u32 i = 0; i < 6; i++) ctx->statsBeforeLevelUp[i] = Voskel_GetValue(z, sStatsBeforeLevelUp[i], nullptr);
      Voskel_UpdateFriendship(z, kFriendshipLevelUp, (u16)BattleSystem_GetMapHeader(sys));
      Voskel_CalcStats(z);
      // Comes after the stats are worked out, so that the battler's copy and the HP gauge
      // refreshed below show the new ones.
      Reload(sys, ctx, onField, b, s);
      ctx->levelUpMask |= (u8)(1u << s);
      BattleController_EmitRefreshHPGauge(sys, ctx, b);
      Print(w, 3, kKindNameNumber, b, s, (s32)Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr));
      w->state = S_LEVEL_PRINTED;
      break;
    }
    case S_LEVEL_PRINTED:
      if (Printing(w)) break;
      // Starts the search through the new level's moves from the beginning; S_LEARN advances the
      // cursor from call to call.
      w->moveCursor = 0;
      w->state = S_PANEL_SPRITES;
      break;
    case S_PANEL_SPRITES:
      if (!onField) BattleScript_LoadPartyLevelUpIcon(sys, w, z);
      w->state = S_PANEL_OPEN;
      break;
    case S_PANEL_OPEN:
      OpenPanel(sys);
      w->state = S_PANEL_RISES;
      break;
    case S_PANEL_RISES:
      PanelRises(sys, ctx, z);
      w->state = S_PANEL_RISES_WAIT;
      break;
    case S_PANEL_RISES_WAIT:
    case S_PANEL_STATS_WAIT:
      if (PanelDismissed()) w->state++;
      break;
    case S_PANEL_STATS:
      PanelStats(sys, z);
      w->state = S_PANEL_STATS_WAIT;
      break;
    case S_PANEL_CLOSE:
      ClosePanel(sys);
      // Mirrors the condition in S_PANEL_SPRITES: what was loaded there for a creature off the
      // field is released here.
      if (!onField) BattleScript_FreePartyLevelUpIcon(sys, w);
      Heap_Free(ctx->statsBeforeLevelUp);
      ctx->statsBeforeLevelUp = nullptr;
      w->state = S_LEARN;
      break;
    case S_LEARN: {
      u16 move = 0;
      // No move left leads back to the gauge for a possible next level. A move already known keeps
      // the state, so the next call tries the one after it, and a result not singled out here
      // counts as learned.
      const u16 result = Voskel_LevelUpMove(z, &w->moveCursor, &move);
      if (result == MOVE_NONE) {
        w->state = S_GAUGE;
      } else if (result == MOVE_NO_FREE_SLOT) {
        // Kept in the task because the local is gone by the time the player answers.
        w->moveToLearn = move;
        w->state = S_OFFER;
      } else if (result != MOVE_ALREADY_KNOWN) {
        Reload(sys, ctx, onField, b, s);
        Print(w, 4, kKindNameMove, b, s, move);
        w->state = S_LEARNED_WAIT;
      }
      break;
    }
    case S_OFFER:
      Print(w, 1178, kKindNameMove, b, s, (s32)w->moveToLearn);
      w->state = S_OFFER_WAIT;
      break;
    case S_ASK_FORGET_MENU:
      BattleController_EmitShowYesNoMenu(sys, ctx, b, 1180, 1, 0, 0);
      w->state = S_ASK_FORGET_ANSWER;
      break;
    case S_ASK_FORGET_ANSWER: {
      const u8 answer = BattleContext_IOBufferVal(ctx, b);
      // 0 means that no answer has come yet. 255 is the refusal, and any other value is taken as
      // agreement.
      if (!answer) break;
      if (answer == 255) {
        w->state = S_ASK_STOP;
      } else {
        Print(w, 1183, kKindNone, b, s, 0);
        w->state = S_CHOOSE_FORGET;
      }
      break;
    }
    case S_CHOOSE_FORGET:
      if (Printing(w)) break;
      BattleController_EmitForgetMove(sys, b, w->moveToLearn, s);
      w->state = S_CHOOSE_FORGET_ANSWER;
      break;
    case S_CHOOSE_FORGET_ANSWER: {
      const u8 answer = BattleContext_IOBufferVal(ctx, b);
      if (!answer) break;
      // Only the four move slots can be forgotten; anything else cancels.
      if (answer > 4) {
        w->state = S_ASK_STOP;
      } else {
        // Answers 1 to 4 become move slots 0 to 3.
        w->forgetSlot = answer - 1u;
        w->state = S_FORGET_1;
      }
      break;
    }
    case S_FORGET_2:
      // Names the old move, so it has to run before S_FORGOTTEN writes the new one into the same
      // slot.
      Print(w, 1190, kKindNameMove, b, s, (s32)Voskel_GetValue(z, VOSKEL_VALUE_MOVE1 + w->forgetSlot, nullptr));
      w->state = S_FORGET_2_WAIT;
      break;
    case S_FORGOTTEN: {
      Print(w, 1192, kKindNameMove, b, s, (s32)w->moveToLearn);
      const u8 none = 0;
      // PP Ups belong to the slot, so they are set to 0 lest the new move inherit those spent on
      // the old one.
      Voskel_SetValue(z, VOSKEL_VALUE_PP_UPS1 + w->forgetSlot, &none);
      Voskel_SetMoveSlot(z, (u16)w->moveToLearn, w->forgetSlot);
      Reload(sys, ctx, onField, b, s);
      w->state = S_LEARNED_WAIT;
      break;
    }
    case S_ASK_STOP_MENU:
      BattleController_EmitShowYesNoMenu(sys, ctx, b, 1185, 2, w->moveToLearn, 0);
      w->state = S_ASK_STOP_ANSWER;
      break;
    case S_ASK_STOP_ANSWER: {
      const u8 answer = BattleContext_IOBufferVal(ctx, b);
      if (!answer) break;
      // Declining to give up goes back to the offer, so the questions repeat until a move is
      // forgotten or the new one is given up.
      if (answer == 255) {
        w->state = S_OFFER;
      } else {
        Print(w, 1188, kKindNameMove, b, s, (s32)w->moveToLearn);
        w->state = S_STOPPED_WAIT;
      }
      break;
    }
    // The messages that name only the creature, or nothing; each is
    // followed by its wait.
    case S_ASK_FORGET:
    case S_FORGET_1:
    case S_FORGET_3:
    case S_ASK_STOP: {
      const u32 id = w->state == S_ASK_FORGET ? 1179 : w->state == S_FORGET_1 ? 1189 : w->state == S_FORGET_3 ? 1191 : 1184;
      Print(w, id, w->state == S_ASK_FORGET ? kKindName : kKindNone, b, s, 0);
      w->state++;
      break;
    }
    case S_OFFER_WAIT:
    case S_ASK_FORGET_WAIT:
    case S_FORGET_1_WAIT:
    case S_FORGET_2_WAIT:
    case S_FORGET_3_WAIT:
    case S_ASK_STOP_WAIT:
      if (!Printing(w)) w->state++;
      break;
    case S_STOPPED_WAIT:
    case S_LEARNED_WAIT:
      // The cursor is not reset, so the search resumes with the level's next move.
      if (!Printing(w)) w->state = S_LEARN;
      break;
    case S_NEXT:
      ctx->expParticipants[(ctx->faintedBattler >> 1) & 1] &= ~(1u << s);
      // Clearing the bit is not enough for a holder of the sharing item, which ChooseSlot would
      // pick again; starting past the slot prevents that.
      w->nextSlot = s + 1;
      w->state = S_GAIN;
      break;
    case S_END:
    default:
      // The context lets go of its work pointer before the task's memory is freed. States not
      // listed above end here too.
      ctx->taskWork = nullptr;
      Heap_Free(w);
      SysTask_Done(task);
      break;
  }
}

// ---------------------------------------------------------------- the panel's sprites

namespace {

constexpr u32 kMainVram = 1, kStarArchive = 27, kStarChars = 256, kStarPalette = 82, kStarCells = 257,
              kStarAnims = 258, kIconArchive = 19;
// Ids under which the resources are registered. BattleScript_FreePartyLevelUpIcon unloads by the
// same ones, and cells and animations share an id.
constexpr s32 kIdStarChars = 20021, kIdStarPalette = 20016, kIdStarCells = 20013, kIdIconChars = 20022,
              kIdIconPalette = 20017, kIdIconCells = 20014;
constexpr u32 kMsgLevelMale = 944, kMsgLevelFemale = 945, kMsgLevel = 946;
constexpr s32 kTextX = 176, kTextY = 8;

ManagedSprite *PanelSprite(SpriteSystem *sys, SpriteManager *man, const SpriteTemplate &t) {
  ManagedSprite *s = KeepMadeSprite(SpriteSystem_NewSprite(sys, man, &t));
  if (s) ManagedSprite_TickFrame(s);
  return s;
}

// The creature's name and level with its gender sign, printed into a
// window made a text sprite in the star's palette.
void PanelText(BattleSystem *sys, BattleScriptTask *w, SpriteManager *man, Voskel *z) {
  BgConfig *bg = BattleSystem_GetBgConfig(sys);
  // Stored in the task before the checks, so that an early return still leaves it to
  // BattleScript_FreePartyLevelUpIcon.
  w->panelTextManager = FontOAMManager_New(1, HEAP_BATTLE);
  if (!bg || !w->panelTextManager || !sys->strTemplate || !sys->msgBuffer) return;
  const bool shown = Voskel_GetValue(z, VOSKEL_VALUE_SHOWS_GENDER, nullptr) == 1;
  const u32 gender = Voskel_GetValue(z, VOSKEL_VALUE_GENDER, nullptr);
  // A sign appears only when the creature shows its gender and that is 0 or 1; otherwise the plain
  // level message is used.
  const u32 id = shown && gender == 0 ? kMsgLevelMale : shown && gender == 1 ? kMsgLevelFemale : kMsgLevel;
  StringTemplate_SetNickname(sys->strTemplate, 0, Voskel_GetBoxVoskel(z));
  StringTemplate_SetNumber(sys->strTemplate, 1, (s32)Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr), 3, 0, 1);
  String *raw = sys->battleMessages ? MessageLoader_GetNewString(sys->battleMessages, id) : nullptr;
  if (raw) {
    StringTemplate_Format(sys->strTemplate, sys->msgBuffer, raw);
    String_Free(raw);
  } else {
    // Without the message the buffer is emptied, so that text left from an earlier use is not
    // printed.
    String_Clear(sys->msgBuffer);
  }
  Window window;
  Window_Init(&window);
  Window_AddToTopLeftCorner(bg, &window, 12, 4, 0, 0);
  Text_AddPrinterWithParamsColorAndSpacing(&window, 0, sys->msgBuffer, 0, 0, TEXT_SPEED_NO_TRANSFER, 0x010200, 0, 0,
                                           nullptr);
  const u32 size = FontOAM_CalcCharSize(&window, kMainVram, HEAP_BATTLE);
  // The text sprite needs a range of character memory of its own; if none is free, the panel goes
  // without the text.
  if (CharTransfer_AllocRange(size, TRUE, kMainVram, &w->panelTextChars)) {
    const FontOAMTemplate t = {(FontOAMManager *)w->panelTextManager,
                               &window,
                               SpriteManager_GetSpriteList(man),
                               SpriteManager_FindPlttResourceProxy(man, kIdStarPalette),
                               nullptr,
                               w->panelTextChars.offset,
                               kTextX,
                               kTextY,
                               0,
                               0,
                               (s32)kMainVram,
                               HEAP_BATTLE};
    w->panelText = FontOAM_New(&t);
    // Without a sprite the range is given back at once and zeroed, so the freeing function, which
    // tests its size, does not clear it a second time.
    if (!w->panelText) CharTransfer_ClearRange(&w->panelTextChars), w->panelTextChars = {};
  }
  Window_Remove(&window);
}

}  // namespace

void BattleScript_LoadPartyLevelUpIcon(BattleSystem *sys, BattleScriptTask *w, Voskel *z) {
  auto *sprites = (SpriteSystem *)BattleSystem_GetSpriteSystem(sys);
  SpriteManager *man = BattleSystem_GetSpriteManager(sys);
  auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(sys);
  if (!sprites || !man || !z) return;
  SpriteSystem_LoadCharResObj(sprites, man, kStarArchive, kStarChars, TRUE, kMainVram, kIdStarChars);
  SpriteSystem_LoadPaletteBuffer(palettes, PLTTBUF_MAIN_OBJ, sprites, man, kStarArchive, kStarPalette, FALSE, 2,
                                 kMainVram, kIdStarPalette);
  SpriteSystem_LoadCellResObj(sprites, man, kStarArchive, kStarCells, TRUE, kIdStarCells);
  SpriteSystem_LoadAnimResObj(sprites, man, kStarArchive, kStarAnims, TRUE, kIdStarCells);
  // The sprite is made after its characters, palette, cells and animations are in place, since the
  // template finds them by id.
  w->panelStar = PanelSprite(sprites, man, sSpriteTemplate_LevelUpStar);
  SpriteSystem_LoadCharResObj(sprites, man, kIconArchive, Voskel_IconSpriteIndex(z), FALSE, kMainVram, kIdIconChars);
  SpriteSystem_LoadPaletteBuffer(palettes, PLTTBUF_MAIN_OBJ, sprites, man, kIconArchive, VoskIconPalettesFileIndex(),
                                 FALSE, 3, kMainVram, kIdIconPalette);
  SpriteSystem_LoadCellResObj(sprites, man, kIconArchive, VoskIcon64KCellsFileIndex(), FALSE, kIdIconCells);
  SpriteSystem_LoadAnimResObj(sprites, man, kIconArchive, VoskIcon64KAnimationFileIndex(), FALSE, kIdIconCells);
  auto *icon = PanelSprite(sprites, man, sSpriteTemplate_LevelUpVoskIcon);
  // The icons share one palette file, so each has to be pointed at the palette meant for its
  // creature.
  if (icon) ManagedSprite_SetExplicitPaletteOffset(icon, Voskel_IconPaletteIndex(z));
  w->panelIcon = icon;
  // Runs after the star's palette has been loaded, because the text sprite looks that palette up
  // by its id.
  PanelText(sys, w, man, z);
}

// Undoes the loading in dependent order: sprites and text go before the resources they draw from,
// and the text manager goes last. The task's fields are reset on the way, so the next level-up
// starts with none of them set.
void BattleScript_FreePartyLevelUpIcon(BattleSystem *sys, BattleScriptTask *w) {
  for (void **sprite : {&w->panelStar, &w->panelIcon}) {
    if (*sprite) Sprite_DeleteAndFreeResources((ManagedSprite *)*sprite);
    *sprite = nullptr;
  }
  if (w->panelText) FontOAM_Delete((FontOAM *)w->panelText);
  w->panelText = nullptr;
  // A size of 0 means that no range is held, either because the text was not made or because
  // PanelText gave it back.
  if (w->panelTextChars.size) CharTransfer_ClearRange(&w->panelTextChars);
  w->panelTextChars = {};
  if (SpriteManager *man = BattleSystem_GetSpriteManager(sys)) {
    for (s32 id : {kIdStarChars, kIdIconChars}) SpriteManager_UnloadCharObjById(man, id);
    for (s32 id : {kIdStarPalette, kIdIconPalette}) SpriteManager_UnloadPlttObjById(man, id);
    for (s32 id : {kIdStarCells, kIdIconCells}) SpriteManager_UnloadCellObjById(man, id), SpriteManager_UnloadAnimObjById(man, id);
  }
  if (w->panelTextManager) FontOAMManager_Free((FontOAMManager *)w->panelTextManager);
  w->panelTextManager = nullptr;
}

}  // namespace QZ_NS
