// The battler commands that change numbers and screens rather than the
// creature: the health box's HP and experience gauges run toward their
// targets, its status icon and a full redraw, the level-up flash, the
// party gauge rolled in and out, the fade-out at the battle's end, the
// move-forgetting screen after a level up and the three sound commands.
#include <cstdio>

#include "f/battle_controller.h"
#include "f/battle_party.h"
#include "f/battle_screen.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/palette.h"
#include "f/party_gauge.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// The two slot masks name palette buffers by bit: 0xF takes the first four, 0xA only bits 1 and 3.
// kWaitsForSound and kBoxDone are values of Healthbox::taskState, and kBoxDone just has to match
// none of the handled cases.
enum : u32 {
  kHPUnknown = 0x7FFF,
  kExpSound = 1803,
  kExpSoundFrames = 8,
  kLevelUpSound = 1804,
  kWaitsForSound = 2,
  kBoxDone = 100,
  kFadeSlotsAll = 0xF,
  kFadeAllPalettes = 0xFFFF,
  kFadeEnd = 16,
  kMusicFadeFrames = 16,
  kFlyHitSounds = 3,
  kFadeSlotsLower = 0xA,
  kPartyHeap = 5,
  kPilotMenuParty = 3,
  kNoAnswer = 255,
};
enum : s32 { kPilotMenuClosed = -1 };
enum : s8 { kForgetFadeDelay = -8 };
enum : s32 { kPan = 117 };

// The low byte comes first, read singly so the payload needs no alignment.
u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
u32 Word32(const u8 *p) { return Word16(p) | Word16(p + 2) << 16; }

// Side 0 sounds at -117 and the other side at 117, so a sound comes from where its battler stands.
s32 PanOf(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerSide(sys, battler) ? kPan : -kPan; }

// The box the command drives: reset, with the battle, the command and the
// battler; a box without its sprite asserts and goes on.
Healthbox *TakeBox(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = BattlerData_GetHealthBox(data);
  if (!box->mainSprite) ErrorHandling_AssertFail();
  // The box outlives the command and keeps its state between them. Left at the 2 or 100 of the
  // last run, the next gauge task would end on its first frame without moving.
  box->taskState = 0;
  box->battleSys = sys;
  // Command and battler are stored because BattleDisplay_EndHealthBoxTask is handed just the task
  // and the box.
  box->command = payload[0];
  box->battler = data->battler;
  return box;
}

// Sets up the change once, draws one step a frame until the bar reports -1, and ends the command
// on the frame after that.
void Task_UpdateHPGauge(SysTask *task, void *param) {
  auto *box = (Healthbox *)param;
  switch (box->taskState) {
    case 0:
      HealthBox_CalcHP(box, box->hpChange);
      box->taskState = 1;
      // Falls through so that the first step is drawn on the same frame as the setup.
      [[fallthrough]];
    case 1:
      if (Healthbox_DrawHPBar(box) == -1) box->taskState = 2;
      return;
    default:
      BattleDisplay_EndHealthBoxTask(task, box);
      return;
  }
}

// The filling sound lasts at least eight frames, however soon the gauge
// is there.
void Task_UpdateExpGauge(SysTask *task, void *param) {
  auto *box = (Healthbox *)param;
  switch (box->taskState) {
    case 0:
      box->frameCounter = 0;
      Sound_PlayEffect(kExpSound);
      HealthBox_CalcExp(box, box->expChange);
      box->taskState = 1;
      [[fallthrough]];
    case 1:
      // Stops at 8, so a long fill can't run the counter on, and the test below then means that
      // the sound has had its time.
      if (box->frameCounter < kExpSoundFrames) box->frameCounter++;
      if (Healthbox_DrawExpBar(box) != -1) return;
      // The bar is full too early: drawing stops, and the next state counts out the remaining
      // frames.
      if (box->frameCounter < kExpSoundFrames) {
        box->taskState = kWaitsForSound;
        return;
      }
      Sound_StopEffect(kExpSound, 0);
      box->taskState = kBoxDone;
      return;
    case kWaitsForSound:
      // Carries on from the count already reached. A bar finished on its third call leaves the
      // counter at 3, and the sound stops on the fifth call after that.
      if (++box->frameCounter < kExpSoundFrames) return;
      Sound_StopEffect(kExpSound, 0);
      box->taskState = kBoxDone;
      return;
    default:
      BattleDisplay_EndHealthBoxTask(task, box);
      return;
  }
}

// head has to stay the first member: BattleDisplay_NewTask fills the block as a BattleDisplayTask,
// and BattleDisplay_EndTask frees it through the address of head. The other task records here
// follow the same rule.
struct LevelUpTask {
  BattleDisplayTask head;
  Healthbox *box;
  // Handed to the flash by address and read here until it is 1, so the record must stay allocated
  // while the flash runs.
  u8 done;
};

void Task_PlayLevelUpAnimation(SysTask *task, void *param) {
  auto *t = (LevelUpTask *)param;
  if (t->head.state == 0) {
    Healthbox_StartLevelUpFlash(t->box, &t->done);
    Sound_PlayEffect(kLevelUpSound);
    t->head.state = 1;
    return;
  }
  if (t->done == 1) BattleDisplay_EndTask(task, &t->head);
}

// Shared by the show and hide tasks; ballStatus is used by the show task alone.
struct PartyGaugeTask {
  BattleDisplayTask head;
  u8 battlerType;
  u8 midBattle;
  u8 ballStatus[PARTY_GAUGE_BALLS];
};

// Brings the side to 0 or 1, the index under which the battle keeps its gauge.
u32 SideOf(PartyGaugeTask *t) { return BattleSystem_GetBattlerSide(t->head.battleSystem, t->head.battler) ? 1 : 0; }

// At the battle's start every gauge takes the middle row; during it the
// second creature's side the top one and the third's the bottom one.
u32 PositionOf(PartyGaugeTask *t) {
  if (!t->midBattle) return 1;
  return t->battlerType == 3 ? 0 : t->battlerType == 5 ? 2 : 1;
}

// Puts up the side's gauge, waits until it has come in, and ends the command on the next frame.
// The gauge itself stays with the battle afterwards.
void Task_ShowPartyGauge(SysTask *task, void *param) {
  auto *t = (PartyGaugeTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  const u32 side = SideOf(t);
  switch (t->head.state) {
    case 0:
      // A side shows one gauge: one left over would be lost with its
      // sprites still drawn.
      if (PartyGauge *old = BattleSystem_GetPartyGauge(sys, side)) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": side %u: a party gauge shown over another: the old one freed\n",
                     side);
        PartyGauge_Free(old);
      }
      // Kept in the battle and not in the task, because the hide command arrives later with a
      // record of its own and looks the gauge up by side.
      BattleSystem_SetPartyGauge(sys, side,
                                 PartyGauge_Show(t->ballStatus, side, t->midBattle, PositionOf(t),
                                                 (SpriteSystem *)BattleSystem_GetSpriteSystem(sys),
                                                 BattleSystem_GetSpriteManager(sys)));
      t->head.state = 1;
      return;
    case 1:
      if (PartyGauge_ShowIsDone(BattleSystem_GetPartyGauge(sys, side))) t->head.state = 2;
      return;
    default:
      BattleDisplay_EndTask(task, &t->head);
      return;
  }
}

// Takes down the gauge that an earlier show command left under this side, and frees it only after
// it has finished moving out.
void Task_HidePartyGauge(SysTask *task, void *param) {
  auto *t = (PartyGaugeTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  const u32 side = SideOf(t);
  PartyGauge *gauge = BattleSystem_GetPartyGauge(sys, side);
  switch (t->head.state) {
    case 0:
      if (gauge) PartyGauge_Hide(gauge, t->midBattle, t->midBattle);
      t->head.state = 1;
      return;
    case 1:
      if (!PartyGauge_HideIsDone(gauge)) return;
      PartyGauge_Free(gauge);
      // Empties the side's place, so neither a later show nor the battle's end frees the same
      // gauge again.
      BattleSystem_SetPartyGauge(sys, side, nullptr);
      t->head.state = 2;
      return;
    default:
      BattleDisplay_EndTask(task, &t->head);
      return;
  }
}

// Common to the four gauge commands, which differ in midBattle and in the task function. The
// statuses are copied because the task runs on after the call that brought the payload.
void StartPartyGaugeTask(BattleSystem *sys, BattlerData *data, const PartyGaugeData *payload, u32 midBattle,
                         SysTaskFunc func) {
  auto *t = (PartyGaugeTask *)BattleDisplay_NewTask(sys, data, payload->commandId, sizeof(PartyGaugeTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->midBattle = (u8)midBattle;
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++) t->ballStatus[i] = payload->ballStatus[i];
  BattleDisplay_StartTask(func, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void Task_FadeOut(SysTask *task, void *param) {
  auto *t = (BattleDisplayTask *)param;
  BattleSystem *sys = t->battleSystem;
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
  // State 0 doesn't return, so the wait below is already tested on the frame that starts the
  // fades.
  if (t->state == 0) {
    sub_02015738(BattleSystem_GetPaletteAnimator(sys), 1);
    if (palette) PaletteData_StartFade(palette, kFadeSlotsAll, kFadeAllPalettes, 1, 0, kFadeEnd, 0);
    if (VoskelSpriteManager *sprites = BattleSystem_GetVoskelSpriteManager(sys))
      VoskelSpriteManager_StartFadeAll(sprites, 0, kFadeEnd, 0, 0);
    Sound_FadeOutBGM(0, kMusicFadeFrames);
    t->state = 1;
  }
  if (t->state == 1) {
    // The palette fade alone decides when the command ends; the sprite and music fades aren't
    // waited for. Without palette data the wait is over at once.
    if (palette && PaletteData_GetSelectedBuffersMask(palette)) return;
    t->state = 2;
    return;
  }
  BattleDisplay_EndTask(task, t);
}

struct ForgetMoveTask {
  BattleDisplayTask head;
  // Allocated in OpenParty and freed in the last state of Task_ForgetMove; null when the heap had
  // no room.
  BattlePartyContext *party;
  u16 moveToLearn;
  u8 partySlot;
};

// The lower screen faded toward black (or back); TRUE once no fade runs.
BOOL FadeLower(PaletteData *palette, u8 from, u8 to) {
  if (palette) PaletteData_StartFade(palette, kFadeSlotsLower, kFadeAllPalettes, kForgetFadeDelay, from, to, 0);
  return TRUE;
}
// A mask of 0 means no buffer is still fading. Missing palette data counts as done too, or the
// task would wait for ever.
BOOL FadeOver(PaletteData *palette) { return !palette || PaletteData_GetSelectedBuffersMask(palette) == 0; }

// The party screen in its learn-move mode on the creature that learns.
BattlePartyContext *OpenParty(ForgetMoveTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  // Entered before the allocation, so it has taken place even when that fails; Task_ForgetMove
  // leaves the sub menu on both paths.
  BattleSystem_EnterSubMenu(sys);
  auto *c = (BattlePartyContext *)Heap_Alloc(kPartyHeap, sizeof(BattlePartyContext));
  if (!c) return nullptr;
  *c = {};
  c->party = BattleSystem_GetParty(sys, t->head.battler);
  c->battleSystem = sys;
  c->heapID = kPartyHeap;
  // The screen opens on the creature that is learning, by its place in the party.
  c->selectedPartyIndex = t->partySlot;
  c->moveToLearn = t->moveToLearn;
  c->mode = BATTLE_PARTY_MODE_LEARN_MOVE;
  c->battler = t->head.battler;
  BattlePartyTask_Start(c);
  return c;
}

// Fades the lower screen out, runs the party screen until it is finished, fades back in, and sends
// the chosen move before the command is cleared. The order keeps the change of screens behind the
// fades.
void Task_ForgetMove(SysTask *task, void *param) {
  auto *t = (ForgetMoveTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  auto *palette = (PaletteData *)BattleSystem_GetPaletteData(sys);
  switch (t->head.state) {
    case 0:
      FadeLower(palette, 0, kFadeEnd);
      t->head.state = 1;
      return;
    case 1:
      if (!FadeOver(palette)) return;
      t->party = OpenParty(t);
      t->head.state = 2;
      return;
    case 2:
      // With no room for the screen's record the new move is given up.
      if (t->party && !t->party->isFinished) {
        // Repeated on each frame the screen is open; the call with -1 below follows once, when it
        // has closed.
        RodeReved4_BattleMenu(kPilotMenuParty, t->moveToLearn);
        return;
      }
      RodeReved4_BattleMenu(kPilotMenuClosed, t->moveToLearn);
      BattleSystem_ExitSubMenu(sys);
      FadeLower(palette, kFadeEnd, 0);
      t->head.state = 3;
      return;
    case 3: {
      if (!FadeOver(palette)) return;
      // Must be read before the record is freed. With no record the result is the same as choosing
      // to keep all moves.
      const u32 slot = t->party ? (u32)t->party->selectedMoveSlot : (u32)BATTLE_PARTY_KEEP_MOVES;
      // Slots go out counted from 1, so slot 0 is sent as 1 and slot 3 as 4; 255 says that no move
      // was given up.
      BattleController_EmitPartyMenuResult(sys, t->head.battler, slot == BATTLE_PARTY_KEEP_MOVES ? kNoAnswer : slot + 1);
      if (t->party) Heap_Free(t->party);
      BattleDisplay_EndTask(task, &t->head);
      return;
    }
    default:
      return;
  }
}

}  // namespace

void BattleDisplay_InitTaskUpdateHPGauge(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = TakeBox(sys, data, payload);
  // The kind depends on the battler's place and the battle's type together, so it is worked out
  // again for the command.
  box->kind = HealthBox_Type(data->battlerType, BattleSystem_GetBattleType(sys));
  // Current and maximum HP are signed 16-bit values at bytes 2 and 4, while the change at byte 8
  // is a full signed 32 bits and can go either way.
  box->curHP = (s16)Word16(payload + 2);
  box->maxHP = (s16)Word16(payload + 4);
  box->hpChange = (s32)Word32(payload + 8);
  box->level = payload[1];
  // An unknown change shows the box empty, with nothing to move.
  if (box->hpChange == (s32)kHPUnknown) box->curHP = box->hpChange = 0;
  BattleDisplay_StartHealthBoxTask(sys, box, Task_UpdateHPGauge);
}

// Only the player's first creature gains experience on screen.
void BattleDisplay_InitTaskUpdateExpGauge(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = TakeBox(sys, data, payload);
  const s32 from = (s32)Word32(payload + 4), to = (s32)Word32(payload + 8);
  box->curExp = from;
  box->maxExp = (s32)Word32(payload + 12);
  // The payload gives both end points, but the gauge wants a distance: from 100 to 250 is a change
  // of 150.
  box->expChange = to - from;
  if (data->battlerType != 0) {
    // The box has its new values by now, but no task is started, so the command has to be answered
    // here or it would stay open.
    BattleController_EmitClearCommand(sys, data->battler, payload[0]);
    return;
  }
  BattleDisplay_StartHealthBoxTask(sys, box, Task_UpdateExpGauge);
}

// Draws at once and needs no task. The experience gauge is masked out of the redraw, and the
// command is cleared before returning.
void BattleDisplay_RefreshHPGauge(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = BattlerData_GetHealthBox(data);
  BattleDisplay_TakeHealthBoxData(box, sys, data, payload);
  HealthBox_DrawInfo(box, (u32)box->curHP, HEALTHBOX_ALL & ~HEALTHBOX_EXP_GAUGE);
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

void BattleDisplay_SetStatusIcon(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = BattlerData_GetHealthBox(data);
  // Stored ahead of the drawing, which is given the box and not the status, and stored even when
  // there is no sprite to draw on.
  box->status = payload[1];
  if (box->mainSprite)
    HealthBox_DrawInfo(box, (u32)box->curHP, HEALTHBOX_STATUS);
  else
    ErrorHandling_AssertFail();
  // Reached with or without a sprite, so a missing one doesn't hold the command open.
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

void BattleDisplay_InitTaskPlayLevelUpAnimation(BattleSystem *sys, BattlerData *data) {
  // No payload is passed in, so the command's number is taken from the first byte of the battler's
  // command buffer.
  auto *t = (LevelUpTask *)BattleDisplay_NewTask(sys, data, data->commandBuffer[0], sizeof(LevelUpTask));
  if (!t) return;
  t->box = BattlerData_GetHealthBox(data);
  BattleDisplay_StartTask(Task_PlayLevelUpAnimation, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskShowBattleStartPartyGauge(BattleSystem *sys, BattlerData *data,
                                                     const PartyGaugeData *payload) {
  // The 0 marks the battle's start: it puts the gauge in the middle row and is passed on to the
  // gauge's own show and hide calls. The mid-battle pair pass 1, so a gauge should be hidden with
  // the value it was shown with.
  StartPartyGaugeTask(sys, data, payload, 0, Task_ShowPartyGauge);
}
void BattleDisplay_InitTaskShowPartyGauge(BattleSystem *sys, BattlerData *data, const PartyGaugeData *payload) {
  StartPartyGaugeTask(sys, data, payload, 1, Task_ShowPartyGauge);
}
void BattleDisplay_InitTaskHideBattleStartPartyGauge(BattleSystem *sys, BattlerData *data,
                                                     const PartyGaugeData *payload) {
  StartPartyGaugeTask(sys, data, payload, 0, Task_HidePartyGauge);
}
void BattleDisplay_InitTaskHidePartyGauge(BattleSystem *sys, BattlerData *data, const PartyGaugeData *payload) {
  StartPartyGaugeTask(sys, data, payload, 1, Task_HidePartyGauge);
}

void BattleDisplay_InitTaskFadeOut(BattleSystem *sys, BattlerData *data) {
  // This task needs no fields of its own, so its record is the bare shared head.
  if (auto *t = (BattleDisplayTask *)BattleDisplay_NewTask(sys, data, data->commandBuffer[0], sizeof(BattleDisplayTask)))
    BattleDisplay_StartTask(Task_FadeOut, t, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskForgetMove(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (ForgetMoveTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(ForgetMoveTask));
  if (!t) return;
  // Byte 1 is the party slot and bytes 2 and 3 are the new move. Both are copied now, as the
  // screen opens only after the fade.
  t->partySlot = payload[1];
  t->moveToLearn = (u16)Word16(payload + 2);
  BattleDisplay_StartTask(Task_ForgetMove, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_PlaySound(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
  Sound_PlayPannedEffect((u16)Word16(payload + 2), PanOf(sys, data->battler));
}

// Super effective, not very effective, plain: three hit sounds.
void BattleDisplay_FlyMoveHitSoundEffect(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  static constexpr u16 kHitSounds[kFlyHitSounds] = {1790, 1789, 1788};
  // Byte 1 picks the sound: 0 plays 1790, 1 plays 1789 and 2 plays 1788. A larger value plays
  // nothing, and the command is still cleared below.
  if (payload[1] < kFlyHitSounds) Sound_PlayPannedEffect(kHitSounds[payload[1]], PanOf(sys, data->battler));
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

void BattleDisplay_PlayMusic(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Sound_PlayBGM((u16)Word16(payload + 2));
  // Cleared straight after the music is started; the command doesn't wait for the tune.
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

}  // namespace QZ_NS
