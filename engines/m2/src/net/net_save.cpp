// Saving on two linked machines in lock step. Each phase waits for both
// machines at a timing point; a random pause before the commit keeps the
// two writes from reaching the card at the very same frame.
#include "m2/net_save.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/save_data.h"

namespace QZ_NS {

namespace {

void SendPair(u32 number) { NetHandle_SendTimingPair(NetHandle_GetOwn(), number, NETSAVE_TIMING_PAIR); }
BOOL PairReceived(u32 number) {
  return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number, NETSAVE_TIMING_PAIR);
}

void StateEnd(NetSave *s) {
  if (PairReceived(NETSAVE_TIMING_END)) s->state = nullptr;
}

// A failed write has ended the save as well: the peer still gets every
// timing point, so neither machine waits for ever.
void Committed(NetSave *s) {
  s->gameData = nullptr;
  SendPair(NETSAVE_TIMING_END);
  s->state = StateEnd;
}

void StateFinish(NetSave *s) {
  if (s->callback) s->callback(s->callbackWork);
  if (!s->gameData) return Committed(s);
  const u32 r = GameData_UpdateSave(s->gameData);
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) Committed(s);
}

void StateWaited(NetSave *s) {
  if (PairReceived(NETSAVE_TIMING_WAITED)) s->state = StateFinish;
}

void StateWait(NetSave *s) {
  if (--s->wait >= 0) return;
  SendPair(NETSAVE_TIMING_WAITED);
  s->state = StateWaited;
}

void StateWritten(NetSave *s) {
  if (PairReceived(NETSAVE_TIMING_WRITTEN)) s->state = StateWait;
}

void StateWrite(NetSave *s) {
  const u32 r = GameData_UpdateSave(s->gameData);
  if (r == SAVE_STEP_FAILED) s->gameData = nullptr;
  else if (r != SAVE_STEP_HEAD_WRITTEN) return;
  SendPair(NETSAVE_TIMING_WRITTEN);
  s->wait = (s32)QJL_RandomLC(NETSAVE_MAX_WAIT);
  s->state = StateWritten;
}

void StateStart(NetSave *s) {
  if (!PairReceived(NETSAVE_TIMING_START)) return;
  GameData_StartSave(s->gameData);
  s->state = StateWrite;
}

} // namespace

NetSave *NetSave_CreateWithCallback(HeapID heap, GameData *gameData, NetSaveCallback callback, void *callbackWork) {
  NetSave *s = (NetSave *)QJL_HeapAlloc(heap, sizeof(NetSave), TRUE);
  s->gameData = gameData;
  s->callback = callback;
  s->callbackWork = callbackWork;
  SendPair(NETSAVE_TIMING_START);
  s->state = StateStart;
  return s;
}

NetSave *NetSave_Create(HeapID heap, GameData *gameData) {
  return NetSave_CreateWithCallback(heap, gameData, nullptr, nullptr);
}

BOOL NetSave_Update(NetSave *s) {
  if (s->state) s->state(s);
  if (QJL_NetErrCheck()) {
    // Nothing runs after the error: a later call must not start writing again.
    if (s->gameData) GameData_CancelSave(s->gameData);
    s->gameData = nullptr;
    s->state = nullptr;
    return TRUE;
  }
  return s->state == nullptr;
}

void NetSave_Free(NetSave *s) { QJL_HeapFree(s); }

} // namespace QZ_NS
