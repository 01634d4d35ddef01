// The frontier's commands that change what the player keeps: healing,
// game records and the trainer score, battle points, the television's
// frontier news, battle recordings stored, checked and replayed, saves at
// once or step by step behind the wait dial, and the naming screen.
#include "f/frontier_commands.h"

#include <cstdio>

#include "f/battle_frontier_app.h"
#include "f/battle_recording.h"
#include "f/field_app_launchers.h"
#include "f/field_battle_dto.h"
#include "f/friend_lists.h"
#include "f/frontier_script.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/item_effects.h"
#include "f/naming_screen.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/system.h"
#include "f/tv_segment.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// SAVE_RESET_BITS must be the same value in FrontierScrCmd_73 and WaitForSaveStateFinish, or the
// lock taken by one is not the lock released by the other.
enum : u32 {
  FRONTIER_HEAP = 11,
  NAME_LENGTH = 8,
  STREAK_MAX = 9999,
  KIND_DEFAULT = 15,
  RECORD_POINTS_EARNED = 68,
  RECORD_POINTS_SPENT = 69,
  TV_BLOCK = 27,
  REPLAY_SOUND_SCENE = 5,
  REPLAY_MUSIC = 1119,
  SAVE_RESET_BITS = 4,
  WAIT_DIAL_TILE = 994,
};

// Null when the manager's owner has no field data.
SaveData *Save(FrontierScriptContext *ctx) {
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  return data ? data->saveData : nullptr;
}

// A destination operand: its pointer, null (nothing written) when it names
// no variable.
u16 *Destination(FrontierScriptContext *ctx) { return FrontierScriptContext_TryGetVarPointer(ctx); }

WifiBattleTowerRecord *Points(FrontierScriptContext *ctx) { return SaveData_GetWifiBattleTowerRecord(Save(ctx)); }

// The recording kind of a facility's challenge type; a pair the table
// does not name is reported and gives 15.
u16 RecordingKind(u16 facility, u16 type) {
  // For facility 1, types 0, 4 and 5 give 15 without a report; only types above 6 are reported.
  if (facility == 1) {
    if (type == 1) return 16;
    if (type == 2 || type == 3 || type == 6) return 17;
    if (type > 6) ErrorHandling_AssertFail();
    return KIND_DEFAULT;
  }
  // The first kind of each facility, indexed by facility number; entries 0 and 1 are fillers that
  // are never read. Types 0 and 1 add themselves to it, while 2 and 3 share the third kind:
  // facility 3 gives 21, 22, 23 and 23.
  static constexpr u16 kFirst[7] = {0, 0, 18, 21, 27, 24, 30};
  // Keeps the index inside kFirst. A facility outside the table gives 15 with no report.
  if (facility < 2 || facility > 6) return KIND_DEFAULT;
  if (type <= 1) return (u16)(kFirst[facility] + type);
  if (type <= 3) return (u16)(kFirst[facility] + 2);
  ErrorHandling_AssertFail();
  return KIND_DEFAULT;
}

// Calls the recording save again on each poll until it answers 2 or 3. Its progress lives in the
// manager's recordingProgress pair, which carries it from one call to the next.
BOOL WaitForRecordingSave(FrontierScriptContext *ctx) {
  FrontierScriptManager *m = ctx->manager;
  const s32 r = sub_0202F41C(Save(ctx), m->recordingKind, m->recordingStreak, 0, &m->recordingProgress[0],
                             &m->recordingProgress[1]);
  if (r != 2 && r != 3) return FALSE;
  // The script's variable gets 1 for an answer of 2 and 0 for 3. The pointer is null when the
  // command's operand named no variable, and the wait then ends without writing.
  if (m->recordingResult) *m->recordingResult = r == 2 ? 1 : 0;
  // Cleared so that no pointer to a script variable outlives the wait it was given for.
  m->recordingResult = nullptr;
  return TRUE;
}

// Steps the save until it answers 2 or 3, then undoes what FrontierScrCmd_73 set up, in reverse
// order: the heap canary first, the reset lock last. Both answers end the wait alike, so the
// script isn't told which one came.
BOOL WaitForSaveStateFinish(FrontierScriptContext *ctx) {
  const s32 r = SaveData_SaveStateMain(Save(ctx));
  if (r != 2 && r != 3) return FALSE;
  FreeHeapCanary();
  ResetUnlock(SAVE_RESET_BITS);
  return TRUE;
}

// Adapts the typed free function to the void pointer callback that BattleFrontier_RunSubApp takes.
void FreeNamingScreenArgs(void *args) { NamingScreenArgs_Free((NamingScreenArgs *)args); }

void FreeReplaySetUp(void *args) { FieldBattleDTO_Free((FieldBattleDTO *)args); }

}  // namespace

BOOL FrontierScrCmd_34(FrontierScriptContext *ctx) {
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  NamingScreenArgs *args = NamingScreenArgs_Init(FRONTIER_HEAP, 0, 0, NAME_LENGTH, (Options *)data->options);
  // The arguments go to the sub-application together with the function that frees them, so this
  // command must not free them itself.
  if (args) BattleFrontier_RunSubApp(ctx->manager->owner, &gNamingScreenAppTemplate, args, 0, FreeNamingScreenArgs);
  return TRUE;
}

BOOL FrontierScrCmd_HealParty(FrontierScriptContext *ctx) {
  Party_HealAllMembers(SaveData_GetParty(Save(ctx)));
  return FALSE;
}

BOOL FrontierScrCmd_IncrementRecordValue(FrontierScriptContext *ctx) {
  const u16 record = FrontierScriptContext_ReadHalfWord(ctx);
  if (!ctx->overrun) GameRecords_IncrementRecordValue(SaveData_GetGameRecords(Save(ctx)), record);
  return FALSE;
}

// The record number is a plain halfword in the script, while the amount is read as a variable
// operand.
BOOL FrontierScrCmd_AddToRecordValue(FrontierScriptContext *ctx) {
  const u16 record = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 amount = FrontierScriptContext_GetVar(ctx);
  if (!ctx->overrun) GameRecords_AddToRecordValue(SaveData_GetGameRecords(Save(ctx)), record, amount);
  return FALSE;
}

BOOL FrontierScrCmd_IncrementTrainerScore(FrontierScriptContext *ctx) {
  const u16 event = FrontierScriptContext_ReadHalfWord(ctx);
  if (!ctx->overrun) GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(Save(ctx)), event);
  return FALSE;
}

// The load status is dropped, so a script that needs to know whether a recording is usable has to
// ask by another command, such as FrontierScrCmd_70.
BOOL FrontierScrCmd_InitNewBattleRecording(FrontierScriptContext *ctx) {
  u32 loaded = 0;
  BattleRecording_New(Save(ctx), FRONTIER_HEAP, &loaded);
  return FALSE;
}

// Reads the facility, type, streak and result operands, puts them in the manager and leaves the
// saving to WaitForRecordingSave. They are kept there because the wait runs after this call's
// locals are gone.
BOOL FrontierScrCmd_6D(FrontierScriptContext *ctx) {
  const u16 facility = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 type = FrontierScriptContext_GetVar(ctx), streak = FrontierScriptContext_GetVar(ctx);
  u16 *result = Destination(ctx);
  if (ctx->overrun) return FALSE;
  FrontierScriptManager *m = ctx->manager;
  // Must be zero before the first poll, or the save would go on from the progress an earlier one
  // left behind.
  m->recordingProgress[0] = m->recordingProgress[1] = 0;
  m->recordingKind = RecordingKind(facility, type);
  // Caps the streak: 9999 stays as it is, and 10000 or more is stored as 9999.
  m->recordingStreak = streak >= STREAK_MAX + 1 ? (u16)STREAK_MAX : streak;
  m->recordingResult = result;
  FrontierScriptContext_Pause(ctx, WaitForRecordingSave);
  return TRUE;
}

BOOL FrontierScrCmd_6E(FrontierScriptContext *ctx) {
  // A set-up with its own parties, for the recording to fill; freed with
  // them once the replay has ended.
  FieldBattleDTO *setup = FieldBattleDTO_New(FRONTIER_HEAP, 0);
  // With no memory for the set-up the replay is skipped, before the recording is read or the music
  // changed.
  if (!setup) return TRUE;
  u32 status = 0;
  sub_0202F298(Save(ctx), FRONTIER_HEAP, &status, setup, 0);
  Sound_SetSceneAndPlayBGM(REPLAY_SOUND_SCENE, REPLAY_MUSIC, 1);
  BattleFrontier_RunSubApp(ctx->manager->owner, &gBattleApplicationTemplate, setup, 0, FreeReplaySetUp);
  return TRUE;
}

BOOL FrontierScrCmd_FreeBattleRecording(FrontierScriptContext *) {
  BattleRecording_Free();
  return FALSE;
}

// The check runs whether or not the operand names a variable; only the write of 1 or 0 depends on
// it. FrontierScrCmd_71, by contrast, doesn't make its call without a destination.
BOOL FrontierScrCmd_70(FrontierScriptContext *ctx) {
  u16 *dst = Destination(ctx);
  u32 status = 0;
  const BOOL valid = sub_0202F330(Save(ctx), FRONTIER_HEAP, &status, 0);
  if (dst && !ctx->overrun) *dst = valid ? 1 : 0;
  return FALSE;
}

BOOL FrontierScrCmd_71(FrontierScriptContext *ctx) {
  u16 *dst = Destination(ctx);
  if (dst && !ctx->overrun) *dst = sub_0202FAC0() ? 1 : 0;
  return FALSE;
}

// Saves in one call, before the script goes on. The halfword has no use here but must still be
// read, or it would be taken for the next command.
BOOL FrontierScrCmd_72(FrontierScriptContext *ctx) {
  FrontierScriptContext_ReadHalfWord(ctx);
  if (!ctx->overrun) SaveData_Save(Save(ctx));
  return FALSE;
}

BOOL FrontierScrCmd_73(FrontierScriptContext *ctx) {
  FrontierScriptContext_ReadHalfWord(ctx);
  // Tested before anything is locked, because the lock and the canary are released only by the
  // wait set up below.
  if (ctx->overrun) return FALSE;
  // Soft reset is held off before the save begins and stays so until WaitForSaveStateFinish sees
  // it end, since the save is spread over many polls.
  ResetLock(SAVE_RESET_BITS);
  InitHeapCanary(ctx->manager->heapId);
  SaveData_SaveStateInit(Save(ctx), 2);
  FrontierScriptContext_Pause(ctx, WaitForSaveStateFinish);
  return TRUE;
}

BOOL FrontierScrCmd_SaveDataExtraInit(FrontierScriptContext *ctx) {
  SaveDataExtra_Init(Save(ctx));
  return FALSE;
}

BOOL FrontierScrCmd_GetMiscSaveBlockInitFlag(FrontierScriptContext *ctx) {
  u16 *dst = Destination(ctx);
  if (dst && !ctx->overrun) *dst = SaveData_MiscSaveBlock_InitFlag(Save(ctx)) ? 1 : 0;
  return FALSE;
}

// Shows the wait dial on the manager's message window, so a message must be open first. The
// manager keeps the dial for FrontierScrCmd_HideSavingIcon to destroy.
BOOL FrontierScrCmd_ShowSavingIcon(FrontierScriptContext *ctx) {
  FrontierScriptManager *m = ctx->manager;
  if (!m->messageWindow.pixels) {
    // Nothing to turn in: no message window shown.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no message window for the wait dial\n");
    return FALSE;
  }
  // A dial already showing is destroyed first, as the assignment below would lose the only pointer
  // kept to it here.
  if (m->savingIcon) DestroyWaitDial((WaitDial *)m->savingIcon);
  m->savingIcon = Window_AddWaitDial(&m->messageWindow, WAIT_DIAL_TILE);
  return FALSE;
}

BOOL FrontierScrCmd_HideSavingIcon(FrontierScriptContext *ctx) {
  FrontierScriptManager *m = ctx->manager;
  if (m->savingIcon) DestroyWaitDial((WaitDial *)m->savingIcon);
  // Cleared so that a second hide, or a later show, doesn't destroy the same dial twice.
  m->savingIcon = nullptr;
  return FALSE;
}

BOOL FrontierScrCmd_GetNumBattlePoints(FrontierScriptContext *ctx) {
  u16 *dst = Destination(ctx);
  // Adding 0 with the read operation makes the update function serve as a plain query of the
  // balance.
  if (dst && !ctx->overrun) *dst = WifiBattleTowerRecord_UpdateBattlePoints(Points(ctx), 0, TOWER_OP_READ);
  return FALSE;
}

// The television data and the earned-points record get the amount the script names, whatever the
// balance itself changes by.
BOOL FrontierScrCmd_GiveBattlePoints(FrontierScriptContext *ctx) {
  const u16 amount = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  SaveData *save = Save(ctx);
  TVBroadcast_UpdateBattlePointData((TVBroadcast *)SaveData_GetTVBroadcast(save), amount);
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(save), RECORD_POINTS_EARNED, amount);
  WifiBattleTowerRecord_UpdateBattlePoints(Points(ctx), amount, TOWER_OP_ADD);
  return FALSE;
}

// Takes points away, for all its name: the amount is added to the spent-points record and
// subtracted from the balance. Unlike FrontierScrCmd_GiveBattlePoints, it leaves the television
// data alone.
BOOL FrontierScrCmd_RemoteBattlePoints(FrontierScriptContext *ctx) {
  const u16 amount = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(Save(ctx)), RECORD_POINTS_SPENT, amount);
  WifiBattleTowerRecord_UpdateBattlePoints(Points(ctx), amount, TOWER_OP_SUBTRACT);
  return FALSE;
}

BOOL FrontierScrCmd_SetWiFiListHostFriendCurrentDate(FrontierScriptContext *ctx) {
  const int host = QorvantYTC_GetHostFriendIdx();
  // A negative index means there is no host friend. It is tested before the cast, which would turn
  // -1 into 4294967295.
  if (host >= 0) WiFiList_SetHostFriendCurrentDate(SaveData_GetWiFiList(Save(ctx)), (u32)host);
  return FALSE;
}

BOOL FrontierScrCmd_C8(FrontierScriptContext *ctx) {
  const u16 value = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  // Works for a link of two, whose net ids are 0 and 1: 1 - 0 gives 1 and 1 - 1 gives 0, the other
  // player each time.
  const TrainerInfo *partner = CommInfo_TrainerInfo(1 - CommSys_CurNetId());
  if (!partner) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no link partner for the frontier news\n");
    return FALSE;
  }
  TVBroadcast_SetFrontlineNewsMultiInfo((TVBroadcast *)SaveData_GetTVBroadcast(Save(ctx)), (u8)value, partner);
  // Comes after the news is written, so that the checksum covers the changed block.
  SaveData_SetChecksum(TV_BLOCK);
  return FALSE;
}

}  // namespace QZ_NS
