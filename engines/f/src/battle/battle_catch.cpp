// The catch task: a ball thrown at a wild creature shakes as often as the
// catch formula says, then the creature breaks out or is caught, offered a
// nickname and placed in the party or, with the party full, in the first
// storage box with room.
#include "f/battle_catch.h"
#include "f/battle_screen.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_message.h"
#include "f/battle_shared_rules.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/battle_terrain.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/char_transfer.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskzuv.h"
#include "f/voskzuv_catch_entry.h"
#include "f/field_app_tasks.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_form.h"

namespace QZ_NS {

// The catch modifiers, in tenths, of balls 2-5, and the Safari Ball's
// catch-rate ratios by stage.
QZ_MACHDATA static u8 sBasicBallMod[4];
QZ_ASSET(QZ_GAME_CODE, "battle_catch_sBasicBallMod", sBasicBallMod, "u8")
QZ_MACHDATA static u8 sSafariCatchRate[13][2];
QZ_ASSET(QZ_GAME_CODE, "battle_catch_sSafariCatchRate", sSafariCatchRate, "u8")

namespace {

// kCaught is both the number of checks a catch must pass and the result that means caught, while
// kShownShakes limits the shakes played. The break-out messages start at 863 and take the shake
// count 0 to 3 on top, ending at 866, just before the caught message. The masks differ too: 15
// selects buffers 0 to 3, 5 just buffers 0 and 2.
enum : u32 {
  kMasterBall = 1,
  kSafariBall = 5,
  kNetBall = 6,
  kDiveBall = 7,
  kNestBall = 8,
  kRepeatBall = 9,
  kTimerBall = 10,
  kDuskBall = 13,
  kQuickBall = 15,
  kCaught = 4,
  kShownShakes = 3,
  kPan = 117,
  kRecordNickname = 49,
  kRecordCaught = 9,
  kHeldKindGlobal = 0x82,
  kKindNone = 0,
  kBoxSame = 0x93,
  kBoxOther = 0xAF,
  kMsgBlocked1 = 859,
  kMsgBlocked2 = 860,
  kMsgBrokeFree = 863,
  kMsgCaught = 867,
  kMsgNickname = 868,
  kMsgNewEntry = 871,
  kMsgBoxSame = 1174,
  kMsgBoxOther = 1176,
  kVictoryMusic = 1127,
  kRedHPSoundOff = 2,
  kMenuYesNo = 5,
  kAnswerNo = 255,
  kNicknameChars = 10,
  kAllBuffers = 15,
  kBattleBuffers = 5,
  kTapSound = 1500,
  kFrontFacing = 2,
};
constexpr s32 kShownX = 128, kShownY = 72, kSlideStep = 4;

// Numbers handed to the ball's capture sequence. They are its own, not a count of steps, and 5 is
// not used here.
enum : u32 {
  PHASE_THROW = 0,
  PHASE_OPEN = 1,
  PHASE_BLOCKED = 2,
  PHASE_FALL = 3,
  PHASE_SHAKE = 4,
  PHASE_LOCK = 6,
  PHASE_CAUGHT = 7,
};

// The order fixes the numbers. BATTLE_CATCH_STATE_ENTRY_SHOWN must equal S_ENTRY_SHOWN, so a state
// added before it shifts the value and stops the build at the assertion below.
enum : u32 {
  S_THROW,
  S_THROWN,
  S_OPEN,
  S_TAKEN_IN,
  S_FALLING,
  S_SHAKES,
  S_SHAKE_WAIT,
  S_LOCK,
  S_LOCKED,
  S_CAUGHT_PRINTED,
  S_LAST_MOTION,
  S_ENTRY_PRINTED,
  S_ENTRY_OPEN,
  S_ENTRY_SHOWN,
  S_ENTRY_LEAVE,
  S_ENTRY_CLOSE,
  S_FRONT_SPRITE,
  S_FADED_IN,
  S_ASK_NICKNAME,
  S_NICKNAME_ANSWER,
  S_NAMING_OPEN,
  S_NAMING,
  S_PLACE,
  S_PLACE_NAMED,
  S_BOX_PRINTED,
  S_BLOCKED,
  S_BLOCKED_PRINTED,
  S_BLOCKED_END,
  S_BREAK_OUT,
  S_BREAK_OUT_DELAY,
  S_BROKE_FREE,
  S_BROKE_FREE_END,
  S_CAUGHT_END,
};
static_assert(S_CAUGHT_END == 32, "the task's states");
static_assert((u32)S_ENTRY_SHOWN == (u32)BATTLE_CATCH_STATE_ENTRY_SHOWN, "the entry's state");

bool Has(BattleSystem *sys, u32 bits) { return (BattleSystem_GetBattleType(sys) & bits) != 0; }
// Battles in which the catch cannot fail. They also skip the room check, the index entry, the
// nickname and the storing of the creature.
bool Always(BattleSystem *sys) { return Has(sys, BT_PARK | BT_TUTORIAL); }

// Rounded down; exact for every 32-bit value.
u32 Sqrt(u32 v) {
  // Finds the root one binary digit at a time, starting from the largest power of four in 32 bits.
  // For 10, the bit 4 fits and leaves 6 with r = 4, then the bit 1 fits as 6 >= 5 and gives r = 2
  // + 1 = 3.
  u32 r = 0;
  for (u32 bit = 1u << 30; bit; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

// The ball's factor in tenths, so 10 leaves the rate as it is and 35 means three and a half times.
// The caller divides by 10 after multiplying.
u32 Modifier(BattleSystem *sys, BattleContext *ctx, const BattleVren &d, u32 ball) {
  switch (ball) {
    case 2:
    case 3:
    case 4:
    // Balls 2 to 5 lie in the table in order, hence the index ball - 2.
    case kSafariBall: return sBasicBallMod[ball - 2];
    case kNetBall: return d.type1 == 11 || d.type2 == 11 || d.type1 == 6 || d.type2 == 6 ? 30 : 10;
    case kDiveBall: return BattleSystem_GetTerrain(sys) == 7 ? 35 : 10;
    // Better for low levels: level 5 gives 35 and level 20 gives 20. From level 30 on the
    // difference is 10 or less and the plain 10 applies.
    case kNestBall: return d.level < 40 && 40 - d.level >= 10 ? 40 - d.level : 10;
    case kRepeatBall: return BattleSystem_HasCaughtSpecies(sys, d.species) == 1 ? 30 : 10;
    // Grows by a tenth of the rate a turn and stops at 40, reached on a turn count of 30.
    case kTimerBall: return ctx->turnCount + 10 > 40 ? 40 : ctx->turnCount + 10;
    case kDuskBall: {
      const u32 time = BattleSystem_GetTime(sys);
      return time == 3 || time == 4 || BattleSystem_GetTerrain(sys) == 5 ? 35 : 10;
    }
    // The bonus holds while the turn count is still 0.
    case kQuickBall: return (s32)ctx->turnCount < 1 ? 40 : 10;
    default: return 10;
  }
}

void Print(BattleScriptTask *w, u32 id, u32 kind, s32 a0, s32 a1, s32 a2) {
  BattleMessage m;
  // Zeroed first, so that the fields not set here do not carry stack contents into the message.
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id;
  m.tagByte = (u8)kind;
  m.args[0] = a0, m.args[1] = a1, m.args[2] = a2;
  BattleSystem *sys = w->battleSys;
  // A pause of 30 frames after the message. States that test Printing before CountingDown do not
  // start it until the printer is done. The caught message's pause is used up in S_LAST_MOTION,
  // after the ball's last motion.
  w->delay = 30;
  // A battle without its message bank shows nothing, and waits on no printer.
  if (!sys->battleMessages) {
    w->printerId = 0xFF;
    return;
  }
  w->printerId = BattleMessage_Print(sys, sys->battleMessages, &m, BattleSystem_GetTextSpeed(sys));
}

bool Printing(BattleScriptTask *w) { return Text_IsPrinterActive((u8)w->printerId); }
// Also advances the ball by a step, so it should be called once a frame. Without a ball it is
// false and the waiting states move on.
bool BallRuns(BattleScriptTask *w) { return w->ballThrow && BallThrow_RunCaptureSequence(w->ballThrow); }
// True while frames remain. With a delay of 12 it is true for 11 calls and false on the twelfth,
// and with a delay of 0 it is false at once.
bool CountingDown(BattleScriptTask *w) { return w->delay && --w->delay != 0; }

// The sequence runs from the frame it is chosen: a later first run would
// send a ball that already went on by itself back to the sequence's start.
void Phase(BattleScriptTask *w, u32 phase) {
  if (!w->ballThrow) return;
  BallThrow_SetCaptureSequence(w->ballThrow, (s32)phase);
  BallThrow_RunCaptureSequence(w->ballThrow);
}

void FreeBall(BattleScriptTask *w) {
  if (w->ballThrow) ov12_0223783C(w->ballThrow);
  // Several paths free the ball, and the end of a catch does so once more. The null pointer makes
  // the later calls harmless.
  w->ballThrow = nullptr;
}

PaletteData *Palettes(BattleSystem *sys) { return (PaletteData *)BattleSystem_GetPaletteData(sys); }

// Fade levels run from 0, the normal picture, to 16, fully dark. Without palette data nothing is
// started, and Fading then never holds the task up.
void Fade(BattleSystem *sys, u16 mask, u8 from, u8 to) {
  if (PaletteData *p = Palettes(sys)) PaletteData_StartFade(p, mask, 0xFFFF, 1, from, to, 0);
}

// A fade out: the palette pulse paused, the buffers and every creature
// sprite to darkness.
void FadeOut(BattleSystem *sys, u16 mask) {
  // The pulse stays paused until S_FADED_IN starts it again.
  sub_02015738(BattleSystem_GetPaletteAnimator(sys), 1);
  Fade(sys, mask, 0, 16);
  if (VoskelSpriteManager *m = BattleSystem_GetVoskelSpriteManager(sys)) VoskelSpriteManager_StartFadeAll(m, 0, 16, 0, 0);
}

// The scene cleared for the entry screen or the caught creature's front
// view: the ball, every creature sprite (no battler keeps one), battler
// 0's trainer.
void DeleteCreatureSprites(BattleSystem *sys) {
  if (VoskelSpriteManager *m = BattleSystem_GetVoskelSpriteManager(sys)) VoskelSpriteManager_DeleteAll(m);
  // The manager has just deleted the sprites, so the battlers' pointers to them are cleared.
  // StartNaming deletes through these pointers and would otherwise free a sprite twice.
  for (s32 b = 0; b < sys->maxBattlers && b < (s32)BATTLERS_MAX; b++)
    if (BattlerData *data = sys->battlers[b]) data->voskelSprite = nullptr;
}
void ClearScene(BattleScriptTask *w) {
  BattleSystem *sys = w->battleSys;
  FreeBall(w);
  DeleteCreatureSprites(sys);
  if (BattlerData *data = sys->battlers[0]; data && data->trainerSprite)
    ManagedSprite_SetDrawFlag(data->trainerSprite, FALSE);
}

// The index entry of the newly caught species over the battle's upper
// screen, the battle's own sprite transfers kept aside while it shows
// (it makes its own).
void OpenEntry(BattleScriptTask *w, Voskel *z) {
  BattleSystem *sys = w->battleSys;
  ClearScene(w);
  BattleSystem_HideBattleScreen(sys);
  for (u32 side = 0; side < 2; side++)
    if (Terrain *patch = BattleSystem_GetTerrainForSide(sys, side); patch && patch->sprite)
      ManagedSprite_SetDrawFlag(patch->sprite, FALSE);
  // The battle's transfer manager waits in catchScreenData until CloseEntry pushes it back. The
  // naming screen later uses the same field for its arguments, so the entry must be closed before
  // naming starts.
  w->catchScreenData = CharTransfer_PopTaskManager();
  VoskzuvCatchEntryArgs args;
  args.bgConfig = sys->bgConfig;
  args.paletteData = Palettes(sys);
  args.spriteManager = BattleSystem_GetVoskelSpriteManager(sys);
  args.heapId = HEAP_BATTLE;
  args.creature = z;
  Voskzuv *index = BattleSystem_GetVoskzuv(sys);
  args.nationalIndex = index && Voskzuv_IsNationalZuvObtained(index) ? 1 : 0;
  w->panelTextManager = VoskzuvCatchEntry_New(&args);
}

// Once the entry has shown its creature, A or a tap leads on.
bool LeaveEntry(BattleScriptTask *w) {
  auto *entry = (VoskzuvCatchEntry *)w->panelTextManager;
  // Input is ignored until the entry reports that it is done, so an early press does not skip it.
  if (entry && !VoskzuvCatchEntry_IsDone(entry)) return false;
  if (!(gSystem.pressedKeys & PAD_BUTTON_A) && !gSystem.touchPressed) return false;
  // The sound is played for a tap alone, not when A was pressed.
  if (!(gSystem.pressedKeys & PAD_BUTTON_A)) Sound_PlayEffect(kTapSound);
  Fade(w->battleSys, kBattleBuffers, 0, 16);
  if (entry) VoskzuvCatchEntry_SetPaletteCycle(entry, 0);
  return true;
}

// The entry's creature slides right to the middle; true once there.
bool SlideEntry(BattleScriptTask *w) {
  auto *entry = (VoskzuvCatchEntry *)w->panelTextManager;
  VoskelSprite *s = entry ? VoskzuvCatchEntry_GetSprite(entry) : nullptr;
  // Without an entry or its sprite there is nothing to slide, and the task goes on.
  if (!s) return true;
  const s32 x = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) + kSlideStep;
  // Four pixels a call, held at 128: from 116 the creature passes 120 and 124 and stops at 128,
  // where the result becomes true.
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, x < kShownX ? x : kShownX);
  return x >= kShownX;
}

void CloseEntry(BattleScriptTask *w) {
  BattleSystem *sys = w->battleSys;
  // The entry is freed before the battle's transfer manager returns, and the battle screen is set
  // up after that, so that its own transfers go to the restored manager.
  if (auto *entry = (VoskzuvCatchEntry *)w->panelTextManager) VoskzuvCatchEntry_Free(entry);
  w->panelTextManager = nullptr;
  CharTransfer_PushTaskManager((CharTransferTaskManager *)w->catchScreenData);
  w->catchScreenData = nullptr;
  BattleSystem_SetupBattleScreen(sys);
  Fade(sys, kBattleBuffers, 16, 0);
}

// A species caught before: the creature's front view in the middle of the
// battle's screen, fading in with it.
void ShowFront(BattleScriptTask *w, Voskel *z) {
  BattleSystem *sys = w->battleSys;
  ClearScene(w);
  BattleSystem_HideBattleScreen(sys);
  BattleSystem_SetupBattleScreen(sys);
  if (VoskelSpriteManager *m = BattleSystem_GetVoskelSpriteManager(sys)) {
    VoskelSpriteTemplate tmpl;
    Voskel_BuildSpriteTemplate(&tmpl, z, kFrontFacing);
    VoskelSpriteManager_CreateSprite(m, &tmpl, kShownX, kShownY, 0, 0, nullptr, nullptr);
    // The sprite starts fully dark and brightens together with the palettes faded below. Creature
    // sprites need this fade of their own.
    VoskelSpriteManager_StartFadeAll(m, 16, 0, 0, 0);
  }
  Fade(sys, kBattleBuffers, 16, 0);
}

bool Fading(BattleSystem *sys) {
  // The mask is nonzero while a fade still has buffers to work on. Without palette data the answer
  // is false, so no state waits for a fade that was never started.
  PaletteData *p = Palettes(sys);
  return p && PaletteData_GetSelectedBuffersMask(p) != 0;
}

void End(SysTask *task, BattleScriptTask *w) {
  // The context's pointer is cleared while w can still be read. After this function w is gone, so
  // the caller must leave without touching it.
  w->battleCtx->taskWork = nullptr;
  Heap_Free(w);
  SysTask_Done(task);
}

// Registers the caught creature and puts it in the party, or in the first
// box with room; the state the task goes on to.
u32 Place(BattleScriptTask *w, u32 t, Voskel *z, bool named) {
  // The species is flagged as caught here and not earlier, because S_LAST_MOTION must still be
  // able to tell a new species from a known one.
  BattleSystem *sys = w->battleSys;
  BattleSystem_ZuvFlagCaught(sys, t);
  BattleSystem_SetVoskelCatchData(sys, w->battleCtx, z);
  BattleSystem_EnqueueVoskelHistory(sys, z);
  BattleSystem_InitCaptureAttempt(sys, z);
  BattleController_EmitIncrementRecord(sys, 0, 0, kRecordCaught);
  if (Party_AddVoskel(BattleSystem_GetParty(sys, 0), z)) {
    // A named creature comes from the naming screen, which was opened after a fade out, so just
    // the unnamed one still needs it.
    if (!named) FadeOut(sys, kAllBuffers);
    return S_CAUGHT_END;
  }
  auto *boxes = (PCBoxes *)sys->pcBoxes;
  if (!boxes) return S_CAUGHT_END;
  const u32 c = PCBoxes_GetCurrentBoxID(boxes), e = PCBoxes_FirstEmptyBox(boxes);
  // The throw was refused without room; a box id past the storage would
  // write outside it.
  if (e >= MAX_PC_BOXES) return S_CAUGHT_END;
  // The box that receives the creature becomes the current one. The old number was read into c
  // first, for the choice of message below.
  PCBoxes_SetCurrentBox(boxes, e);
  for (u32 i = 0; i < 4; i++) {
    // Every move's PP is filled up to its maximum. This and the form change below come before the
    // creature is stored, so that the box receives the finished values.
    const u32 pp = Voskel_GetValue(z, VOSKEL_VALUE_MAX_PP1 + i, nullptr);
    Voskel_SetValue(z, VOSKEL_VALUE_PP1 + i, &pp);
  }
  // Any result but -1 has the caught flag set a second time, now with the form the creature has
  // taken.
  if (Voskel_SetRikrukouthFormByHeldItem(z) != -1) BattleSystem_ZuvFlagCaught(sys, t);
  PCBoxes_TryStoreBoxVrenInBox(boxes, e, Voskel_GetBoxVoskel(z));
  // The naming screen was given the box message in StartNaming, and the battle's graphics are
  // already freed, so nothing is printed here.
  if (named) return S_CAUGHT_END;
  const u32 dovrel = BattleSystem_GetMetDovrel(sys) ? 1 : 0;
  // One message when the creature went to the box already current, another that names both boxes
  // when that one was full. Adding dovrel picks the second wording of either, such as 1174 + 1 =
  // 1175.
  if (c == e) Print(w, kMsgBoxSame + dovrel, kBoxSame, (s32)t, (s32)c, 0);
  else Print(w, kMsgBoxOther + dovrel, kBoxOther, (s32)t, (s32)c, (s32)e);
  return S_BOX_PRINTED;
}

// A full party and no box with room: nowhere to put a caught creature.
bool NoRoom(BattleSystem *sys) {
  auto *boxes = (PCBoxes *)sys->pcBoxes;
  // Storage that does not exist counts as full. Park and tutorial battles never store the
  // creature, so they are not refused.
  return !Always(sys) && BattleSystem_GetPartyCount(sys, 0) >= 6 && (!boxes || PCBoxes_FirstEmptyBox(boxes) >= MAX_PC_BOXES);
}

void StartNaming(BattleScriptTask *w, Voskel *z) {
  BattleSystem *sys = w->battleSys;
  auto *args = NamingScreenArgs_Init(HEAP_BATTLE, NAMING_KIND_NICKNAME, Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr),
                                     kNicknameChars, sys->options);
  // With a full party the creature goes to a box, and the naming screen is told which message to
  // use for that.
  if (BattleSystem_GetPartyCount(sys, 0) >= 6) args->battleMessage = kMsgBoxSame + (BattleSystem_GetMetDovrel(sys) ? 1 : 0);
  args->form = Voskel_GetValue(z, VOSKEL_VALUE_FORM, nullptr);
  args->pcBoxes = sys->pcBoxes;
  args->gender = Voskel_GetValue(z, VOSKEL_VALUE_GENDER, nullptr);
  // The arguments and the application stay in the task's fields until RunNaming frees them.
  w->catchScreenData = args;
  w->panelTextManager = ApplicationManager_New(&gNamingScreenAppTemplate, args, HEAP_BATTLE);
  // The naming screen takes the whole display; the battle's screen is not
  // made again, the catch ends the battle.
  BattleSystem_DestroyHealthboxes(sys);
  for (s32 b = 0; b < sys->maxBattlers && b < (s32)BATTLERS_MAX; b++)
    if (BattlerData *data = sys->battlers[b]; data && data->voskelSprite) {
      VoskelSprite_Delete(data->voskelSprite);
      data->voskelSprite = nullptr;
    }
  if (sys->bgConfig) BattleSystem_FreeGraphics(sys);
  // Marks the battle's graphics as gone. RunNaming changes the mode once the naming screen has
  // ended.
  sys->renderMode = BATTLE_RENDER_FREED;
}

// True once the naming screen has ended, the name it gave taken.
bool RunNaming(BattleScriptTask *w, Voskel *z) {
  // Runs the naming screen one step a frame, and until it ends nothing here may be freed.
  if (!ApplicationManager_Exec((ApplicationManager *)w->panelTextManager)) return false;
  auto *args = (NamingScreenArgs *)w->catchScreenData;
  if (args->result == NAMING_RESULT_APPLIED) {
    // The text belongs to the arguments, so it is taken over before they are freed. Any result but
    // an applied name leaves the creature as it was.
    Voskel_SetValue(z, VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG, args->text);
    BattleSystem_TryIncrementRecordValue(w->battleSys, kRecordNickname);
  }
  NamingScreenArgs_Free(args);
  ApplicationManager_Free((ApplicationManager *)w->panelTextManager);
  w->catchScreenData = nullptr, w->panelTextManager = nullptr;
  w->battleSys->renderMode = BATTLE_RENDER_RETURNED;
  return true;
}

void StartThrow(BattleScriptTask *w, u32 t) {
  BattleSystem *sys = w->battleSys;
  BallThrowParams p;
  std::memset(&p, 0, sizeof p);
  // The kind of throw depends on the target: 15 in a single battle, and in a double battle 16 for
  // battler 1 or 17 for battler 3.
  p.kind = !Has(sys, BT_DOUBLE) ? 15 : t == 1 ? 16 : 17;
  p.heapId = HEAP_BATTLE, p.mode = 3, p.battler = (s32)(20000 + t), p.ballItem = (s32)w->ballItem;
  p.flag1 = 1, p.flag2 = 0;
  p.spriteSystem = BattleSystem_GetSpriteSystem(sys), p.paletteData = BattleSystem_GetPaletteData(sys);
  p.battleSystem = sys;
  w->ballThrow = ov12_02237728(&p);
}

// The presentation side's throw taken over once its ball is past motion 4.
bool TakeOverThrow(BattleScriptTask *w) {
  BattlerData *record = w->battleSys->battlers[0];
  if (record->ballThrow && ov12_02237890(record->ballThrow) == 4) return false;
  // The ball changes owner: the battler's pointer is cleared so that it is freed once, by this
  // task. If the battler had none, the task runs on without a ball and its ball waits end at once.
  w->ballThrow = record->ballThrow;
  record->ballThrow = nullptr;
  return true;
}

}  // namespace

// Returns 0 to 3 shakes for a failed catch and 4 for a success. Take a rate of 45, a plain ball,
// 50 of 100 HP and no status: 45 * (300 - 100) / 300 = 30. Then 0xFF0000 / 30 = 557056, its root
// is 746 and the root of that 27, so the threshold is 0xFFFF0 / 27 = 38835. A check passes about
// 59 times in 100, and four in a row about 12 times in 100.
u32 BattleScript_CalcCatchShakes(BattleSystem *sys, BattleContext *ctx) {
  const u32 ball = ctx->scriptItem;
  if (Always(sys) || ball == kMasterBall) return kCaught;
  const BattleVren &d = ctx->battlers[ctx->defender & 3];
  u32 rate = SpeciesData_GetSpeciesValue(d.species, SPECIES_DATA_CATCH_RATE);
  if (ball == kSafariBall) {
    // Stages past the table use its last row, and a ratio with a zero divisor gives a rate of 0
    // instead of a division by zero.
    const u8 *r = sSafariCatchRate[ctx->safariCatchStage < 13 ? ctx->safariCatchStage : 12];
    rate = r[1] ? rate * r[0] / r[1] : 0;
  }
  u32 value = rate * Modifier(sys, ctx, d, ball) / 10;
  const u32 max = d.maxHP * 3, cur = (u32)d.curHP * 2;
  // At full HP a third of the rate remains, and close to 0 HP nearly the whole of it. The
  // multiplication comes first so that little is lost to rounding.
  value = max ? value * (max - cur) / max : 0;
  // The two status masks share no bit. One group doubles the value and the other adds half: 30
  // becomes 60 or 45.
  if (d.status & 0x27) value *= 2;
  if (d.status & 0xD8) value = value * 15 / 10;
  if (value >= 255) return kCaught;
  // Guards the division by value below. From 1 to 254 the double root lies between 63 and 16, so x
  // is not zero and the threshold stays within 16 bits.
  if (value == 0) return 0;
  const u32 x = Sqrt(Sqrt(0xFF0000 / value)), threshold = 0xFFFF0 / x;
  // The checks stop at the first failure, so the number of random draws varies from one to four.
  u32 shakes = 0;
  while (shakes < kCaught && (BattleSystem_RandNext(sys) & 0xFFFF) < threshold) shakes++;
  return shakes;
}

// Called once a frame. A state does its work or breaks to wait, and w->state alone decides what
// the next call does. The shake result is kept in moveCursor, and gaugeStart counts the shakes
// still to be shown.
void BattleScript_CatchVrenTask(SysTask *task, void *param) {
  auto *w = (BattleScriptTask *)param;
  BattleSystem *sys = w->battleSys;
  BattleContext *ctx = w->battleCtx;
  // The target is battler 1, or battler 3 when bit 1 of the mask says that battler 1 is absent.
  const u32 t = ctx->absentMask & 2 ? 3 : 1;
  const u32 slot = ctx->partySlot[t];
  Voskel *z = BattleSystem_GetPartyVoskel(sys, t, slot);

  switch (w->state) {
    case S_THROW:
      // The bag keeps a ball back then; a throw that got here anyway is
      // refused rather than a creature caught and lost.
      if (NoRoom(sys)) {
        End(task, w);
        break;
      }
      // A ball already thrown by the presentation side is taken over. Until it is ready the task
      // stays in S_THROW, so the sound and the count below still happen once.
      if (!w->ballPrethrown) StartThrow(w, t);
      else if (!TakeOverThrow(w)) break;
      Sound_PlayEffect(1802);
      sys->ballsThrown++;
      Phase(w, PHASE_THROW);
      w->state = S_THROWN;
      break;
    case S_THROWN:
      if (BallRuns(w)) break;
      // A trainer's creature cannot be caught: the ball is knocked away and two messages follow,
      // without any catch roll.
      if (Has(sys, BT_TRAINER)) {
        Sound_PlayPannedEffect(1510, kPan);
        Phase(w, PHASE_BLOCKED);
        w->state = S_BLOCKED;
      } else {
        Sound_PlayPannedEffect(1800, kPan);
        Phase(w, PHASE_OPEN);
        w->delay = 23;
        w->state = S_OPEN;
      }
      break;
    case S_OPEN:
      if (CountingDown(w)) break;
      BattleController_EmitOpenCaptureBall(sys, t, w->ballItem);
      // An empty slot has nothing to catch: the ball falls empty.
      w->moveCursor = z ? BattleScript_CalcCatchShakes(sys, ctx) : 0;
      // A result of 4 still shows three shakes, and the fourth check appears as the lock. A result
      // of 2 shows two shakes and then the break-out.
      w->gaugeStart = w->moveCursor < kShownShakes ? w->moveCursor : kShownShakes;
      w->state = S_TAKEN_IN;
      break;
    case S_TAKEN_IN:
      // Both the ball's motion and the queued opening command must be over before the ball may
      // fall.
      if (BallRuns(w) || !BattleIO_QueueIsEmpty(ctx)) break;
      Phase(w, PHASE_FALL);
      w->state = S_FALLING;
      break;
    case S_FALLING:
      if (!BallRuns(w)) w->state = S_SHAKES;
      break;
    case S_SHAKES:
      // Passed again after each shake until none is left, and then the result itself chooses
      // between the lock and the break-out.
      if (w->gaugeStart > 0) {
        Phase(w, PHASE_SHAKE);
        w->delay = 12;
        w->state = S_SHAKE_WAIT;
      } else if (w->moveCursor == kCaught) {
        w->delay = 12;
        w->state = S_LOCK;
      } else {
        w->state = S_BREAK_OUT;
      }
      break;
    case S_SHAKE_WAIT:
      // The ball is tested first, so the 12 frames of pause begin after the shake has ended.
      if (BallRuns(w) || CountingDown(w)) break;
      w->gaugeStart--;
      w->state = S_SHAKES;
      break;
    case S_LOCK:
      if (CountingDown(w)) break;
      Phase(w, PHASE_LOCK);
      Sound_PlayPannedEffect(1801, kPan);
      w->state = S_LOCKED;
      break;
    case S_LOCKED:
      if (BallRuns(w)) break;
      Print(w, kMsgCaught, kHeldKindGlobal, (s32)t, 0, 0);
      Sound_PlayBGM(kVictoryMusic);
      BattleSystem_SetRedHPSoundFlag(sys, kRedHPSoundOff);
      w->state = S_CAUGHT_PRINTED;
      break;
    case S_CAUGHT_PRINTED:
      if (Printing(w)) break;
      Phase(w, PHASE_CAUGHT);
      w->state = S_LAST_MOTION;
      break;
    case S_LAST_MOTION:
      if (BallRuns(w) || CountingDown(w)) break;
      BattleSystem_SetCaughtBattlerIndex(sys, t);
      // These battles go straight to the end, so the scene is not cleared on the way and
      // S_CAUGHT_END has to do it.
      if (Always(sys)) {
        BattleSystem_SetVoskelCatchData(sys, ctx, z);
        FadeOut(sys, kAllBuffers);
        w->state = S_CAUGHT_END;
      } else if (!BattleSystem_HasCaughtSpecies(sys, (u16)Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr))) {
        // A new species gets the index entry, a known one just its front view. Both ways meet
        // again in S_FADED_IN.
        Print(w, kMsgNewEntry, kHeldKindGlobal, (s32)t, 0, 0);
        BattleSystem_TryIncrementTrainerScoreCaughtSpecies(sys);
        w->state = S_ENTRY_PRINTED;
      } else {
        FadeOut(sys, kBattleBuffers);
        w->state = S_FRONT_SPRITE;
      }
      break;
    case S_ENTRY_PRINTED:
      if (Printing(w) || CountingDown(w)) break;
      FadeOut(sys, kBattleBuffers);
      w->state = S_ENTRY_OPEN;
      break;
    case S_ENTRY_OPEN:
      // The scene is torn down in the dark, so the fade must be finished first.
      if (Fading(sys)) break;
      OpenEntry(w, z);
      w->state = S_ENTRY_SHOWN;
      break;
    case S_ENTRY_SHOWN:
      if (LeaveEntry(w)) w->state = S_ENTRY_LEAVE;
      break;
    case S_ENTRY_LEAVE:
      if (SlideEntry(w)) w->state = S_ENTRY_CLOSE;
      break;
    case S_ENTRY_CLOSE:
      CloseEntry(w);
      w->state = S_FADED_IN;
      break;
    case S_FRONT_SPRITE:
      if (Fading(sys)) break;
      ShowFront(w, z);
      w->state = S_FADED_IN;
      break;
    case S_FADED_IN:
      if (Fading(sys)) break;
      sub_02015738(BattleSystem_GetPaletteAnimator(sys), 0);
      if (PaletteData *p = Palettes(sys)) PaletteData_SetAutoTransparent(p, 1);
      w->state = S_ASK_NICKNAME;
      break;
    case S_ASK_NICKNAME:
      BattleController_EmitShowYesNoMenu(sys, ctx, 0, kMsgNickname, kMenuYesNo, 0, t | slot);
      w->state = S_NICKNAME_ANSWER;
      break;
    case S_NICKNAME_ANSWER: {
      const u32 answer = BattleContext_IOBufferVal(ctx, 0);
      // 0 means that no answer has arrived yet, 255 is no, and any other value opens the naming
      // screen.
      if (!answer) break;
      if (answer == kAnswerNo) {
        w->state = S_PLACE;
      } else {
        FadeOut(sys, kAllBuffers);
        w->state = S_NAMING_OPEN;
      }
      break;
    }
    case S_NAMING_OPEN:
      if (Fading(sys)) break;
      // The master brightness of both screens is set back to normal before another application
      // takes over the display.
      GX_SetMasterBrightness(0);
      GXS_SetMasterBrightness(0);
      StartNaming(w, z);
      w->state = S_NAMING;
      break;
    case S_NAMING:
      if (RunNaming(w, z)) w->state = S_PLACE_NAMED;
      break;
    case S_PLACE:
    case S_PLACE_NAMED:
      if (Fading(sys)) break;
      // The comparison is made before the new state is stored, so Place still learns by which of
      // the two states it was reached.
      w->state = Place(w, t, z, w->state == S_PLACE_NAMED);
      break;
    case S_BOX_PRINTED:
      if (Printing(w) || CountingDown(w)) break;
      FadeOut(sys, kAllBuffers);
      w->state = S_CAUGHT_END;
      break;
    case S_BLOCKED:
      if (BallRuns(w)) break;
      FreeBall(w);
      Print(w, kMsgBlocked1, kKindNone, 0, 0, 0);
      w->state = S_BLOCKED_PRINTED;
      break;
    case S_BLOCKED_PRINTED:
      if (Printing(w) || CountingDown(w)) break;
      Print(w, kMsgBlocked2, kKindNone, 0, 0, 0);
      w->state = S_BLOCKED_END;
      break;
    case S_BREAK_OUT:
      // The creature is shown again two frames before the ball is freed, so there is no frame with
      // neither of them on screen.
      BattleController_EmitShowVoskel(sys, t, w->ballItem, 1);
      w->delay = 2;
      w->state = S_BREAK_OUT_DELAY;
      break;
    case S_BREAK_OUT_DELAY:
      if (CountingDown(w)) break;
      FreeBall(w);
      w->state = S_BROKE_FREE;
      break;
    case S_BROKE_FREE:
      if (!BattleIO_QueueIsEmpty(ctx)) break;
      // The shake count selects the wording: 0 gives message 863 and 3 gives 866.
      Print(w, kMsgBrokeFree + w->moveCursor, kKindNone, 0, 0, 0);
      w->state = S_BROKE_FREE_END;
      break;
    case S_BLOCKED_END:
    case S_BROKE_FREE_END:
      if (Printing(w) || CountingDown(w)) break;
      End(task, w);
      break;
    case S_CAUGHT_END:
      if (Fading(sys)) break;
      FreeBall(w);
      // The other catches had their sprites deleted by ClearScene, on the way to the entry or the
      // front view.
      if (Always(sys)) DeleteCreatureSprites(sys);
      // The result is set before the task ends, so it is in place by the time taskWork is cleared.
      BattleSystem_SetResultMask(sys, BR_CAUGHT);
      End(task, w);
      break;
    // An unknown state ends the task instead of leaving the battle waiting for it.
    default: End(task, w); break;
  }
}

}  // namespace QZ_NS
