// Fishing: the field task that asks the encounter layer for a bite and
// hands over to the wild battle, and the system task of the cast, the wait,
// the bite and the hook window, one state function a step.
#include "f/fishing.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/movement_action.h"
#include "f/overworld_anim_manager.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/player_avatar_requests.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/surf_task.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/tv_segment.h"
#include "f/window_frame.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

// The frames a rod gives the player to press A after the bite.
QZ_MACHDATA static u32 sRodTypeHookTimingWindow[ROD_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fishing_sRodTypeHookTimingWindow", sRodTypeHookTimingWindow, "u32")

namespace {

// A state function returns CONTINUE to have GoFish run the next state in the same call, or WAIT to
// end the call there.
enum : u32 {
  CONTINUE = 1,
  WAIT = 0,
  MESSAGE_ARCHIVE = 26,
  MESSAGE_BANK = 213,
  STRING_CHARS = 1024,
  TEMPLATE_SLOTS = 8,
  TEMPLATE_CHARS = 64,
  REQUEST_FISHING_POSE = 32,
  SE_CAST = 1616,
  CAST_FRAMES = 34,
  NO_BITE_FRAMES = 120,
  MESSAGE_FRAMES = 16,
  RECORD_FISH_CAUGHT = 10,
  RECORD_FISH_GOT_AWAY = 100,
  FISHING_STEP_IDLE = 0,
  FISHING_STEP_CAST = 1,
  FISHING_STEP_BITE = 2,
  FISHING_STEP_REEL = 3,
};

BOOL PressedA() { return (gSystem.pressedKeys & PAD_BUTTON_A) != 0; }
BOOL PressedAOrB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
void Count(FieldSystem *fs, u32 record) { GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), record); }
const Options *SavedOptions(FieldSystem *fs) { return (const Options *)SaveData_GetOptions(fs->saveData); }

// The bits only take effect through the request, so they are set first.
void Pose(PlayerAvatar *avatar, u32 bits) {
  PlayerAvatar_SetTransitionState(avatar, bits);
  PlayerAvatar_RequestChangeState(avatar);
}

// Opens a window that stays up until TryCloseFishingMessage removes it. The states that print lead
// to a state that closes, so two windows are never open at once.
void PrintFishingMessage(FishingTask *t, u32 message) {
  FieldMessage_AddWindow(t->fieldSystem->bgConfig, &t->window, 3);
  FieldMessage_DrawWindow(&t->window, SavedOptions(t->fieldSystem));
  MessageLoader_GetString(t->loader, message, t->raw);
  StringTemplate_Format(t->strTemplate, t->formatted, t->raw);
  t->printer = FieldMessage_Print(&t->window, t->formatted, SavedOptions(t->fieldSystem), 1);
}

// Meant to be called again on each step: it returns FALSE until the text is fully printed and A or
// B is pressed, then removes the window and returns TRUE once.
BOOL TryCloseFishingMessage(FishingTask *t) {
  if (!FieldMessage_FinishedPrinting(t->printer) || !PressedAOrB()) return FALSE;
  Window_EraseMessageBox(&t->window, 0);
  Window_Remove(&t->window);
  return TRUE;
}

// Keeps the pointer, because FinishEmote still has to finish the animation.
void HideEmote(FishingTask *t) {
  if (t->emote) ov5_021F5C58(t->emote);
}
// Clears the pointer, so later calls to this or to HideEmote do nothing.
void FinishEmote(FishingTask *t) {
  if (!t->emote) return;
  OverworldAnimManager_Finish(t->emote);
  t->emote = nullptr;
}

typedef BOOL (*FishingAction)(FishingTask *t, PlayerAvatar *avatar, MapObject *object);

// What is allocated here is freed in FishingTask_PutRodAway, which each ending passes through.
BOOL FishingTask_Start(FishingTask *t, PlayerAvatar *, MapObject *object) {
  t->loader = MessageLoader_Init(1, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP_FIELD_MAP);
  t->formatted = String_Init(STRING_CHARS, HEAP_FIELD_MAP);
  t->raw = String_Init(STRING_CHARS, HEAP_FIELD_MAP);
  t->strTemplate = StringTemplate_New(TEMPLATE_SLOTS, TEMPLATE_CHARS, HEAP_FIELD_MAP);
  MapObject_SetPauseMovementOff(object);
  t->state = 1;
  return CONTINUE;
}
// Waits until the object has an animation set and ends it before the fishing pose is requested.
BOOL FishingTask_PreparePlayerAvatar(FishingTask *t, PlayerAvatar *avatar, MapObject *object) {
  if (!LocalMapObj_IsAnimationSet(object)) return WAIT;
  LocalMapObj_EndAnimation(object);
  Pose(avatar, REQUEST_FISHING_POSE);
  sub_02062A0C(object, FISHING_STEP_CAST);
  t->state = 2;
  return WAIT;
}
// The timer plays the sound on its tenth count and ends the cast at CAST_FRAMES. It is cleared on
// leaving because later states count with it too.
BOOL FishingTask_CastRod(FishingTask *t, PlayerAvatar *, MapObject *) {
  if (++t->timer == 10) Sound_PlayEffect(SE_CAST);
  if (t->timer < (s32)CAST_FRAMES) return WAIT;
  // The outcome was settled before the cast: a bite value of 1 goes to the waiting states,
  // anything else to the long wait without a fish.
  t->state = t->bite == 1 ? 3 : 12;
  t->timer = 0;
  return CONTINUE;
}
BOOL FishingTask_SetFishWait(FishingTask *t, PlayerAvatar *, MapObject *) {
  // Two random bits choose 30, 60, 90 or 120 steps; a value of 2, for example, gives 2 * 30 + 30 =
  // 90.
  t->wait = (LCRNG_Next() & 3) * 30 + 30;
  t->hookWindow = t->rodType < ROD_TYPES ? (s32)sRodTypeHookTimingWindow[t->rodType] : 0;
  t->state = 4;
  return CONTINUE;
}
// A is tested before the end of the wait, so a press on the very step of the bite still counts as
// too early.
BOOL FishingTask_WaitForFish(FishingTask *t, PlayerAvatar *, MapObject *object) {
  t->wait--;
  if (PressedA()) {
    t->state = 10;
    return CONTINUE;
  }
  if (t->wait > 0) return WAIT;
  sub_02062A0C(object, FISHING_STEP_BITE);
  t->emote = ov5_021F5D8C(object, 0, 1, 0);
  t->state = 5;
  // The hook window starts within this same call and loses one count at once, with A known not to
  // be pressed. A window of 30 therefore leaves 29 later steps in which to react.
  return CONTINUE;
}
// The press is tested before the time limit, so A on the last step of the window still hooks the
// fish.
BOOL FishingTask_CheckForReelInFish(FishingTask *t, PlayerAvatar *, MapObject *) {
  t->hookWindow--;
  if (PressedA()) {
    t->state = 6;
    return CONTINUE;
  }
  if (t->hookWindow <= 0) t->state = 11;
  return WAIT;
}
BOOL FishingTask_CaughtFish(FishingTask *t, PlayerAvatar *, MapObject *object) {
  HideEmote(t);
  sub_02062A0C(object, FISHING_STEP_REEL);
  t->timer = 0;
  t->state = 7;
  return WAIT;
}
// Sixteen steps pass before the message: the timer has to exceed 15. The emote is finished on the
// first of them.
BOOL FishingTask_ReelFishIn(FishingTask *t, PlayerAvatar *, MapObject *) {
  t->timer++;
  FinishEmote(t);
  if (t->timer > 15) {
    t->timer = 0;
    t->state = 8;
    PrintFishingMessage(t, FISHING_MSG_HOOKED);
  }
  return WAIT;
}
BOOL FishingTask_WaitCloseFishingMessage(FishingTask *t, PlayerAvatar *, MapObject *) {
  if (!TryCloseFishingMessage(t)) return WAIT;
  t->state = 9;
  return CONTINUE;
}
BOOL FishingTask_SetCaughtFish(FishingTask *t, PlayerAvatar *, MapObject *) {
  // The field task reads this through HasCaughtFish once the task is done; the other endings leave
  // it unset.
  t->caught = 1;
  t->state = 15;
  return CONTINUE;
}
// Reached from both waits, with or without a fish on the way. Unlike a missed bite, it adds
// nothing to the records.
BOOL FishingTask_ReeledInEarly(FishingTask *t, PlayerAvatar *, MapObject *object) {
  sub_02062A0C(object, FISHING_STEP_IDLE);
  PrintFishingMessage(t, FISHING_MSG_TOO_EARLY);
  // Already at the limit, so FishingTask_WaitCloseMessage goes straight to testing the printer and
  // the keys.
  t->timer = MESSAGE_FRAMES;
  t->state = 14;
  return CONTINUE;
}
BOOL FishingTask_FishGotAway(FishingTask *t, PlayerAvatar *, MapObject *object) {
  sub_02062A0C(object, FISHING_STEP_IDLE);
  PrintFishingMessage(t, FISHING_MSG_GOT_AWAY);
  t->timer = MESSAGE_FRAMES;
  t->state = 14;
  Count(t->fieldSystem, RECORD_FISH_GOT_AWAY);
  // No fish was caught, so null is passed in its place.
  TVSegment_Save_WhatsFishing(t->fieldSystem, FALSE, ConvertRodTypeToRodItem(t->rodType), nullptr);
  return CONTINUE;
}
BOOL FishingTask_SetNoFishWait(FishingTask *t, PlayerAvatar *, MapObject *) {
  t->timer = NO_BITE_FRAMES;
  t->state = 13;
  return CONTINUE;
}
// A press counts as too early here as well, so the player cannot tell this wait from a real one by
// pressing A.
BOOL FishingTask_WaitForNoFish(FishingTask *t, PlayerAvatar *, MapObject *object) {
  t->timer--;
  if (PressedA()) {
    t->state = 10;
    return CONTINUE;
  }
  if (t->timer != 0) return WAIT;
  sub_02062A0C(object, FISHING_STEP_IDLE);
  PrintFishingMessage(t, FISHING_MSG_NO_BITE);
  t->timer = MESSAGE_FRAMES;
  t->state = 14;
  return WAIT;
}
BOOL FishingTask_WaitCloseMessage(FishingTask *t, PlayerAvatar *, MapObject *) {
  if (++t->timer < (s32)MESSAGE_FRAMES) return WAIT;
  // Held at the limit so that the timer does not keep growing while the player leaves the message
  // open.
  t->timer = MESSAGE_FRAMES;
  if (!TryCloseFishingMessage(t)) return WAIT;
  t->state = 15;
  return CONTINUE;
}
// The common end of each path, caught or not. The message window must be gone by now, since the
// strings it was printed from are freed here.
BOOL FishingTask_PutRodAway(FishingTask *t, PlayerAvatar *avatar, MapObject *) {
  HideEmote(t);
  MessageLoader_Free(t->loader);
  String_Free(t->formatted);
  String_Free(t->raw);
  StringTemplate_Free(t->strTemplate);
  t->loader = nullptr, t->formatted = t->raw = nullptr, t->strTemplate = nullptr;
  // Puts the avatar back from the fishing pose to the one that belongs to its player state.
  Pose(avatar, Player_ConvertStateToTransition((u32)PlayerAvatar_GetPlayerState(avatar)));
  t->timer = 0;
  t->state = 16;
  return CONTINUE;
}
// Three steps pass here, and the last state runs on the step after them.
BOOL FishingTask_DelayBeforeFinishFishing(FishingTask *t, PlayerAvatar *, MapObject *) {
  if (++t->timer > 2) t->state = 17;
  return WAIT;
}
// The state does not change any more, so this runs again on each step until the field task frees
// the system task; repeating it has no further effect.
BOOL FishingTask_FinishFishing(FishingTask *t, PlayerAvatar *, MapObject *) {
  FinishEmote(t);
  t->done = 1;
  return WAIT;
}

}  // namespace

// Indexed by t->state, so the order must match the numbers the functions assign. A catch runs 0 to
// 9 and then 15 to 17; 10 and 11 are the early and the late press, 12 and 13 the wait without a
// bite, 14 the closing of their messages.
QZ_MACHDATA static FishingAction sFishingActions[FISHING_STATES] = {
    FishingTask_Start,           FishingTask_PreparePlayerAvatar,     FishingTask_CastRod,
    FishingTask_SetFishWait,     FishingTask_WaitForFish,             FishingTask_CheckForReelInFish,
    FishingTask_CaughtFish,      FishingTask_ReelFishIn,              FishingTask_WaitCloseFishingMessage,
    FishingTask_SetCaughtFish,   FishingTask_ReeledInEarly,           FishingTask_FishGotAway,
    FishingTask_SetNoFishWait,   FishingTask_WaitForNoFish,           FishingTask_WaitCloseMessage,
    FishingTask_PutRodAway,      FishingTask_DelayBeforeFinishFishing, FishingTask_FinishFishing};

// Relies on the rod items following each other in the order of the rod types: type 1 gives
// ITEM_OLD_ROD + 1. A type out of range falls back to the old rod.
u16 ConvertRodTypeToRodItem(u32 rodType) {
  if (rodType >= ROD_TYPES) {
    ErrorHandling_AssertFail();
    return ITEM_OLD_ROD;
  }
  return (u16)(ITEM_OLD_ROD + rodType);
}

// The context belongs to FieldTask_Fishing, which frees it on both of its ways out.
FishingContext *FishingContext_Init(FieldSystem *, u32 heapId, u32 rodType) {
  auto *c = (FishingContext *)Heap_AllocAtEnd(heapId, sizeof(FishingContext));
  if (!c) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(c, 0, sizeof *c);
  c->rodType = rodType;
  c->rodItem = ConvertRodTypeToRodItem(rodType);
  return c;
}

// The first call pauses the map objects, settles the bite and starts the system task; later calls
// wait for that task. Returning TRUE ends the field task.
BOOL FieldTask_Fishing(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *c = (FishingContext *)FieldTask_GetEnv(task);
  if (c->step == 0) {
    MapObjectMan_PauseAllMovement(fs->mapObjMan);
    c->dto = nullptr;
    c->bite = WildEncounters_TryFishingEncounter(fs, c->rodType, &c->dto);
    c->fishing = StartFishingTask(fs, c->rodType, c->bite);
    c->step = 1;
    return FALSE;
  }
  if (!IsDoneFishing(c->fishing)) return FALSE;
  // Read before the task is freed, since the answer lies in the record that goes with it.
  const BOOL caught = HasCaughtFish(c->fishing);
  FishingSysTask_Free(c->fishing);
  FieldBattleDTO *dto = c->dto;
  if (!caught || !dto) {
    // A bite that was not hooked leaves a prepared battle that nobody will use, so it is freed
    // here.
    if (dto) FieldBattleDTO_Free(dto);
    MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    Heap_Free(c);
    return TRUE;
  }
  TVSegment_Save_WhatsFishing(fs, TRUE, c->rodItem, Party_GetVoskelBySlotIndex(dto->parties[1], 0));
  Count(fs, RECORD_FISH_CAUGHT);
  // dto was copied out of the context above, so the context can go before the battle starts. The
  // map objects stay paused on this path.
  Heap_Free(c);
  Encounter_StartVsWild(fs, task, dto);
  return FALSE;
}

// Sets just three fields; the state, the timer and the emote must already be zero in the new
// record. If it returns null, the field task sees a finished task without a catch and ends
// normally.
SysTask *StartFishingTask(FieldSystem *fieldSystem, u32 rodType, u32 bite) {
  auto *t = (FishingTask *)VrenRideTaskEnv_New(sizeof(FishingTask));
  if (!t) return nullptr;
  t->bite = bite;
  t->rodType = rodType;
  t->fieldSystem = fieldSystem;
  return SysTask_Start(GoFish, t, FISHING_TASK_PRIORITY);
}

// A task that could not be made has nothing to wait for.
BOOL IsDoneFishing(SysTask *task) { return !task || ((FishingTask *)SysTask_GetParam(task))->done; }
BOOL HasCaughtFish(SysTask *task) { return task && ((FishingTask *)SysTask_GetParam(task))->caught; }

void FishingSysTask_Free(SysTask *task) {
  if (!task) return;
  // The record is fetched through the task, so it has to be freed before the task itself is.
  Heap_Free(SysTask_GetParam(task));
  SysTask_Done(task);
}

void GoFish(SysTask *, void *record) {
  auto *t = (FishingTask *)record;
  PlayerAvatar *avatar = t->fieldSystem->playerAvatar;
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  // Runs states until one returns WAIT, so several can pass in a single step. A state number
  // outside the table stops the loop.
  while (t->state < FISHING_STATES && sFishingActions[t->state](t, avatar, object) == CONTINUE) {
  }
}

}  // namespace QZ_NS
