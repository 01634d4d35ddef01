// The cast of a rod, frame by frame: the poses, a random wait, the bite
// mark over the player (or the companion) and the short window to answer
// it with A, and the messages that end each outcome.
#include "e/fishing.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_anim_manager.h"
#include "e/field_marks.h"
#include "e/field_message.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/math_util.h"
#include "e/message_format.h"
#include "e/movement_command.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "e/window_frame.h"

namespace QZ_NS {

// A cast runs as a main-queue task whose work block holds a state number; each frame the task
// calls that state's handler from a table and goes on to the next one while handlers return TRUE.
// A caught bite takes states 0 to 9, while an early press, a missed window or no bite branches to
// 10 to 14, and all paths meet at 15 to clean up. The caller starts it with ov01_021FC748, polls
// ov01_021FC76C, reads the result from ov01_021FC778 and must then call ov01_021FC784, since the
// task never frees itself.
QZ_MACHDATA s32 sBiteWindowBase[FISHING_RODS];
VAZ_ROM_TABLE("fishing_sequence_sBiteWindowBase", sBiteWindowBase, "s32")
QZ_MACHDATA s32 sBiteWindowBonus[FISHING_MOOD_CLASSES][FISHING_RODS];
VAZ_ROM_TABLE("fishing_sequence_sBiteWindowBonus", sBiteWindowBonus, "s32")

namespace {

constexpr u32 MESSAGE_ARCHIVE = 27, MESSAGE_BANK = 40, MESSAGE_LAYER = 3, FORMAT_SLOTS = 8, FORMAT_SLOT_LENGTH = 64;
constexpr u32 MSG_NOTHING = 49, MSG_GOT_AWAY = 50, MSG_TOO_EARLY = 51, MSG_HOOKED = 52;
constexpr u32 TRANSITION_FISHING = 1u << 5;
constexpr u32 ANIM_IDLE = 0, ANIM_CAST = 1, ANIM_BITE = 2, ANIM_REEL = 3;
constexpr u16 SE_CAST = 1615;
constexpr u32 STAT_GOT_AWAY = 101;
constexpr s32 PLAYER_SURFING = 2;
constexpr u16 ROD_ITEMS[FISHING_RODS] = {445, 446, 447};

typedef BOOL (*FishingState)(FishingWork *w, PlayerAvatar *avatar, MapObject *object);

BOOL Pressed(u32 keys) { return (gSystem.newKeys & keys) != 0; }

const Options *OptionsOf(FishingWork *w) { return Save_PlayerData_GetOptionsAddr(w->fieldSystem->saveData); }

// Needs the strings, format and message data made by Open. The raw message is read first and
// expanded into w->text, and the printer id is kept for MessageRead.
void Print(FishingWork *w, u32 id) {
  DialogBox_AddWindowToLayer3(w->fieldSystem->bgConfig, &w->window, MESSAGE_LAYER);
  DialogBox_LoadFrame(&w->window, OptionsOf(w));
  ReadMsgDataIntoString(w->messages, id, w->raw);
  StringExpandPlaceholders(w->format, w->text, w->raw);
  w->printerId = DialogBox_PrintMessage(&w->window, w->text, OptionsOf(w), TRUE);
}

// The message stays until it has printed and A or B is pressed.
BOOL MessageRead(FishingWork *w) {
  // A press while the text is still printing does not close the window.
  if (!DialogBox_IsPrintFinished((u8)w->printerId) || !Pressed(PAD_BUTTON_A | PAD_BUTTON_B)) return FALSE;
  ClearFrameAndWindow2(&w->window, FALSE);
  RemoveWindow(&w->window);
  return TRUE;
}

void EndMark(FishingWork *w) {
  if (w->mark) FieldAnimManager_Finish(w->mark);
  w->mark = nullptr;
}

// The return value goes straight to the task's loop: TRUE runs the new state in this frame, FALSE
// leaves it for the next.
BOOL Goto(FishingWork *w, s32 state, BOOL sameFrame) {
  w->state = state;
  return sameFrame;
}

// A friendly lead sometimes lets the companion notice the bite instead.
BOOL ov01_021FCC74(u32 friendship) {
  if (friendship < 100) return FALSE;
  // A friendship of 180 gives a chance of 30, so remainders 0 to 29 succeed; the chance tops out
  // at 50 from 250 up.
  const u32 chance = friendship < 150 ? 20 : friendship < 200 ? 30 : friendship < 250 ? 40 : 50;
  return LCRandom() % 100 < chance;
}

// The four objects made here live until PutAway, which every outcome passes through.
BOOL Open(FishingWork *w, PlayerAvatar *, MapObject *object) {
  w->messages = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, MESSAGE_BANK, FISHING_HEAP);
  w->text = String_New(FISHING_TEXT_LENGTH, FISHING_HEAP);
  w->raw = String_New(FISHING_TEXT_LENGTH, FISHING_HEAP);
  w->format = MessageFormat_New_Custom(FORMAT_SLOTS, FORMAT_SLOT_LENGTH, FISHING_HEAP);
  MapObject_UnpauseMovement(object);
  return Goto(w, 1, TRUE);
}

BOOL Cast(FishingWork *w, PlayerAvatar *avatar, MapObject *object) {
  if (!MapObject_AreBitsSetForMovementScriptInit(object)) return FALSE;
  MapObject_ClearHeldMovement(object);
  Field_PlayerAvatar_OrrTransitionFlags(avatar, TRANSITION_FISHING);
  Field_PlayerAvatar_ApplyTransitionFlags(avatar);
  MapObject_SetAnimCode(object, ANIM_CAST);
  return Goto(w, 2, FALSE);
}

BOOL CastSound(FishingWork *w, PlayerAvatar *, MapObject *) {
  // The sound plays on the 10th frame of the pose and the state ends on the 34th. The counter is
  // then cleared because other states share it.
  if (++w->counter == 10) PlaySE(SE_CAST);
  if (w->counter < 34) return FALSE;
  w->counter = 0;
  return Goto(w, w->bite == TRUE ? 3 : 12, TRUE);
}

BOOL DrawWait(FishingWork *w, PlayerAvatar *, MapObject *) {
  // The random part is 0 to 3, so the wait is 30, 60, 90 or 120 frames.
  w->wait = 30 * (1 + (LCRandom() & 3));
  w->biteWindow = sBiteWindowBase[w->rod < (s32)FISHING_RODS && w->rod >= 0 ? w->rod : 0] + (u8)ov01_021FCCB0(w);
  return Goto(w, 4, TRUE);
}

BOOL WaitForBite(FishingWork *w, PlayerAvatar *, MapObject *object) {
  w->wait--;
  // The press is tested before the wait runs out, so A on the very frame of the bite still counts
  // as too early.
  if (Pressed(PAD_BUTTON_A)) return Goto(w, 10, TRUE);
  if (w->wait > 0) return FALSE;
  MapObject_SetAnimCode(object, ANIM_BITE);
  MapObject *over = object;
  // If the companion has no map object, the mark stays over the player.
  if (ov01_021FCC2C(w))
    if (MapObject *companion = FollowVren_GetMapObject(w->fieldSystem)) over = companion;
  w->mark = ov01_02200540(over, 0, 1);
  return Goto(w, 5, TRUE);
}

BOOL BiteWindow(FishingWork *w, PlayerAvatar *, MapObject *) {
  // The first count falls in the frame the mark appears, where A was already tested. A window of
  // 10 therefore leaves 9 more frames, and a press on the last one still counts.
  w->biteWindow--;
  if (Pressed(PAD_BUTTON_A)) return Goto(w, 6, TRUE);
  if (w->biteWindow <= 0) return Goto(w, 11, FALSE);
  return FALSE;
}

BOOL ReelIn(FishingWork *w, PlayerAvatar *, MapObject *object) {
  // The mark goes to ov01_02200400 here and is finished by Landing a frame later.
  if (w->mark) ov01_02200400(w->mark);
  MapObject_SetAnimCode(object, ANIM_REEL);
  w->counter = 0;
  return Goto(w, 7, FALSE);
}

BOOL Landing(FishingWork *w, PlayerAvatar *, MapObject *) {
  // The mark is finished on the first frame only; the message follows on the 16th.
  if (w->counter++ == 0) EndMark(w);
  if (w->counter <= 15) return FALSE;
  w->counter = 0;
  Print(w, MSG_HOOKED);
  return Goto(w, 8, FALSE);
}

BOOL WaitHooked(FishingWork *w, PlayerAvatar *, MapObject *) { return MessageRead(w) ? Goto(w, 9, TRUE) : FALSE; }

BOOL Hooked(FishingWork *w, PlayerAvatar *, MapObject *) {
  // The only place where this is set, so every other ending reads as nothing hooked.
  w->hooked = TRUE;
  return Goto(w, 15, TRUE);
}

BOOL Say(FishingWork *w, MapObject *object, u32 message) {
  MapObject_SetAnimCode(object, ANIM_IDLE);
  Print(w, message);
  // Starting at 16 lets WaitMessage pass its delay at once and wait only for the text and the
  // button.
  w->counter = 16;
  return Goto(w, 14, TRUE);
}

BOOL TooEarly(FishingWork *w, PlayerAvatar *, MapObject *object) { return Say(w, object, MSG_TOO_EARLY); }

BOOL GotAway(FishingWork *w, PlayerAvatar *, MapObject *object) {
  GameStats_Inc(Save_GameStats_Get(w->fieldSystem->saveData), STAT_GOT_AWAY);
  return Say(w, object, MSG_GOT_AWAY);
}

BOOL NoBite(FishingWork *w, PlayerAvatar *, MapObject *) {
  // With no bite coming the player waits 120 frames, and pressing A in that time counts as too
  // early.
  w->counter = 120;
  return Goto(w, 13, TRUE);
}

BOOL WaitNothing(FishingWork *w, PlayerAvatar *, MapObject *object) {
  w->counter--;
  if (Pressed(PAD_BUTTON_A)) return Goto(w, 10, TRUE);
  if (w->counter != 0) return FALSE;
  // Say has already set state 14; its result is dropped, so WaitMessage starts on the next frame.
  Say(w, object, MSG_NOTHING);
  return FALSE;
}

BOOL WaitMessage(FishingWork *w, PlayerAvatar *, MapObject *) {
  if (++w->counter < 16) return FALSE;
  w->counter = 16;
  return MessageRead(w) ? Goto(w, 15, TRUE) : FALSE;
}

BOOL PutAway(FishingWork *w, PlayerAvatar *avatar, MapObject *) {
  if (w->mark) ov01_02200400(w->mark);
  DestroyMsgData(w->messages);
  String_Delete(w->text);
  String_Delete(w->raw);
  MessageFormat_Delete(w->format);
  w->messages = nullptr, w->text = w->raw = nullptr, w->format = nullptr;
  // The transition bits are taken from the avatar's current state, so he returns to the look that
  // belongs to it, surfing included.
  Field_PlayerAvatar_OrrTransitionFlags(avatar, PlayerAvatar_GetTransitionBits((u32)PlayerAvatar_GetState(avatar)));
  Field_PlayerAvatar_ApplyTransitionFlags(avatar);
  w->counter = 0;
  return Goto(w, 16, TRUE);
}

BOOL Settle(FishingWork *w, PlayerAvatar *, MapObject *) {
  // PutAway runs this in its own frame, so the count reaches 3 two frames later and Done follows
  // on the frame after.
  if (++w->counter < 3) return FALSE;
  return Goto(w, 17, FALSE);
}

BOOL Done(FishingWork *w, PlayerAvatar *, MapObject *) {
  // Ends a mark still up after a missed bite; it does nothing when Landing has already cleared it.
  EndMark(w);
  w->done = TRUE;
  return FALSE;
}

// The position in this table is the state number given to Goto, so 15 is PutAway and 17 is Done.
// Adding or moving an entry means renumbering those calls.
QZ_MACHDATA constinit FishingState ov01_02208DC4[FISHING_STATES] = {
    Open,        Cast,    CastSound, DrawWait,    WaitForBite, BiteWindow, ReelIn,  Landing, WaitHooked,
    Hooked,      TooEarly, GotAway,  NoBite,      WaitNothing, WaitMessage, PutAway, Settle,  Done,
};

void ov01_021FC798(SysTask *, void *data) {
  auto *w = static_cast<FishingWork *>(data);
  PlayerAvatar *avatar = w->fieldSystem->playerAvatar;
  MapObject *object = avatar->mapObject;
  // The range check comes first, so a state outside the table is never called.
  while ((u32)w->state < FISHING_STATES && ov01_02208DC4[w->state](w, avatar, object)) {
  }
}

} // namespace

SysTask *ov01_021FC748(FieldSystem *fs, u32 rod, BOOL bite) {
  auto *w = static_cast<FishingWork *>(Heap_AllocAtEnd(FISHING_HEAP, sizeof(FishingWork)));
  if (!w) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for the fishing sequence: none runs\n");
    return nullptr;
  }
  // Zeroes are the starting state: state 0 is Open, the counter is 0 and there is no mark.
  std::memset(w, 0, sizeof *w);
  w->fieldSystem = fs;
  w->rod = (s32)rod;
  w->bite = bite;
  SysTask *task = SysTask_CreateOnMainQueue(ov01_021FC798, w, FISHING_TASK_PRIORITY);
  // Null is returned in this case too, and the query functions below accept it.
  if (!task) Heap_Free(w);
  return task;
}

// A sequence that could not start reads as ended with nothing hooked.
BOOL ov01_021FC76C(SysTask *task) {
  return task ? static_cast<FishingWork *>(SysTask_GetData(task))->done : TRUE;
}

BOOL ov01_021FC778(SysTask *task) {
  return task ? static_cast<FishingWork *>(SysTask_GetData(task))->hooked : FALSE;
}

void ov01_021FC784(SysTask *task) {
  if (!task) return;
  // The work block is reached through the task, so it is freed before the task is destroyed.
  Heap_Free(SysTask_GetData(task));
  SysTask_Destroy(task);
}

u16 ov01_021FCC00(u32 rod) {
  if (rod >= FISHING_RODS) {
    QJX_AssertFail();
    return ROD_ITEMS[0];
  }
  return ROD_ITEMS[rod];
}

s32 ov01_021FCCB0(FishingWork *w) {
  FieldSystem *fs = w->fieldSystem;
  if (!FollowVren_IsActive(fs)) return 0;
  const u8 mood = (u8)FieldSystem_UnkSub108_GetVrenMood(fs->companionMood);
  // Moods 0 to 9 and 247 to 255 fall through to class 1; a mood of 120, for example, is class 4.
  const u32 kind = mood >= 10 && mood <= 49     ? 2
                   : mood >= 50 && mood <= 99   ? 3
                   : mood >= 100 && mood <= 127 ? 4
                   : mood >= 128 && mood <= 246 ? 0
                                                : 1;
  if ((u32)w->rod >= FISHING_RODS) {
    QJX_AssertFail();
    return 0;
  }
  // The row is the mood class and the column the rod.
  return sBiteWindowBonus[kind][w->rod];
}

BOOL ov01_021FCC2C(FishingWork *w) {
  FieldSystem *fs = w->fieldSystem;
  // While surfing, or without an active companion, the mark always goes over the player and no
  // random number is drawn.
  if (PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_SURFING || !FollowVren_IsActive(fs)) return FALSE;
  Vren *lead = GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData));
  if (!lead) return FALSE;
  return ov01_021FCC74(GetVrenData(lead, VREN_FRIENDSHIP, nullptr) & 0xFF);
}

} // namespace QZ_NS
