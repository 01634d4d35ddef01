// The synchronised save's steps. A save that fails ends the machine as a
// net error does: waiting on would never see the stage it waits for.
#include "m1/net_save.h"

#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/main.h"
#include "m1/net_command.h"
#include "m1/net_handle.h"
#include "m1/save_data.h"

namespace QZ_NS {

namespace {

// Both helpers go through this machine's own handle with one shared tag, so the number alone tells
// the stages apart.
void Send(u32 number) { NetHandle_SendTimingPair(NetHandle_GetOwn(), number, NETSAVE_SYNC_TAG); }
bool Received(u32 number) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number, NETSAVE_SYNC_TAG); }

void End(NetSave *s) {
  if (Received(NETSAVE_SYNC_END)) NetSave_SetState(s, nullptr);
}

// The save failed: nothing more is written or waited for.
bool Failed(NetSave *s, u32 step) {
  // Any other step returns false, and the caller then compares it with the step it waits for.
  // Clearing gameData keeps NetSave_Update from cancelling a save that has already failed.
  if (step != SAVE_STEP_FAILED) return false;
  s->gameData = nullptr;
  NetSave_SetState(s, nullptr);
  return true;
}

void Finish(NetSave *s) {
  // Runs on each frame spent in this state, before the save advances, so it is also called on the
  // frame that completes or fails.
  if (s->callback) s->callback(s->userData);
  const u32 step = GameData_UpdateSave(s->gameData);
  if (Failed(s, step) || step != SAVE_STEP_DONE) return;
  // The save is done. With the pointer cleared, a network error during the last wait no longer
  // cancels it.
  s->gameData = nullptr;
  Send(NETSAVE_SYNC_END);
  NetSave_SetState(s, End);
}

void Waited(NetSave *s) {
  if (Received(NETSAVE_SYNC_WAITED)) NetSave_SetState(s, Finish);
}

void Wait(NetSave *s) {
  // Counts below zero before passing: a counter of 2 becomes 1, 0, then -1, so the third call goes
  // on, and a counter of 0 passes at once.
  if (--s->counter >= 0) return;
  Send(NETSAVE_SYNC_WAITED);
  NetSave_SetState(s, Waited);
}

void Written(NetSave *s) {
  if (Received(NETSAVE_SYNC_WRITTEN)) NetSave_SetState(s, Wait);
}

void Write(NetSave *s) {
  const u32 step = GameData_UpdateSave(s->gameData);
  if (Failed(s, step) || step != SAVE_STEP_HEAD_WRITTEN) return;
  Send(NETSAVE_SYNC_WRITTEN);
  s->counter = (s32)QJL_RandomLC(NETSAVE_WAIT_RANGE);
  NetSave_SetState(s, Written);
}

void Start(NetSave *s) {
  if (!Received(NETSAVE_SYNC_START)) return;
  GameData_StartSave(s->gameData);
  NetSave_SetState(s, Write);
}

} // namespace

NetSave *NetSave_Create(HeapID heap, GameData *gd) { return NetSave_CreateWithCallback(heap, gd, nullptr, nullptr); }

NetSave *NetSave_CreateWithCallback(HeapID heap, GameData *gd, NetSaveCallback callback, void *userData) {
  auto *s = (NetSave *)QJL_HeapAllocate(heap, sizeof(NetSave), TRUE, __FILE_NAME__, __LINE__);
  if (!s) return nullptr;
  *s = NetSave{callback, userData, nullptr, gd, 0};
  Send(NETSAVE_SYNC_START);
  NetSave_SetState(s, Start);
  return s;
}

BOOL NetSave_Update(NetSave *s) {
  if (s->state) s->state(s);
  // Tested after the state has run. TRUE means finished, whether the save succeeded or the network
  // failed, so the caller has to check for the error itself.
  if (QJL_NetErrCheck()) {
    if (s->gameData) GameData_CancelSave(s->gameData);
    return TRUE;
  }
  return s->state == nullptr;
}

void NetSave_Free(NetSave *s) { QJL_HeapFree(s); }

void NetSave_SetState(NetSave *s, NetSaveState state) { s->state = state; }

} // namespace QZ_NS
