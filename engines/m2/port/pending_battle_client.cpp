// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The trainer AI machine takes its creature's first usable
// move. A playback answers from the recording. The lower screen's
// pages and the sub-screens answer what the tests queue for them, else what
// a player pressing A would choose. Views, exits and the playback's control
// finish at once.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_client_select.h"
#include "m2/btl_rule_lists.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/vsk.h"

namespace QZ_NS {

// What client 0 was sent, as the tests' receive hook writes it.
QZ_MACHBSS u8 gBtlClientLog[0x8000];
QZ_MACHBSS u32 gBtlClientLogLength;

namespace {

void PutWord(BattleClient *client, u32 &count, u32 word) {
  if (count < BTL_CLIENT_ACTIONS) client->actions[count++] = word;
}

void Reply(BattleClient *client, u32 count) { BattleClient_SetReturnData(client, client->actions, count * 4); }

// The recording's next actions for the client. A time-out answers a null
// action and marks the game time up; a broken or exhausted recording
// cancels the playback.
BOOL AnswerFromRecording(BattleClient *client) {
  BtlRecReader *reader = client->recData;
  if (!reader || (client->flags & CLIENTFLAG_REC_CANCELED)) {
    client->flags |= CLIENTFLAG_REC_CANCELED;
    return TRUE;
  }
  u32 count = 0, chapter = 0;
  const u32 *actions = BtlRecReader_ReadActions(reader, client->clientId, &count, &chapter);
  if (count == 0) return TRUE;  // the client had nothing to choose
  const u32 kind = actions[0] & 0xF;
  if (kind == BTL_ACTION_REC_ERROR) {
    client->flags |= CLIENTFLAG_REC_CANCELED;
    return TRUE;
  }
  if (kind == BTL_ACTION_REC_TIMEOUT) {
    client->actions[0] = BTL_ACTION_NONE;
    Reply(client, 1);
    client->flags |= CLIENTFLAG_REC_TIME_UP;
    return TRUE;
  }
  u32 n = 0;
  for (u32 i = 0; i < count; i++) PutWord(client, n, actions[i]);
  if (n) Reply(client, n);
  return TRUE;
}

} // namespace

// ---- the player's selection
// Stand in for the film studio's selection: the ordinary one.
BOOL BattleClient_PlayerSelectActionStudio(BattleClient *client, u32 *step) {
  return BattleClient_PlayerSelectActionNormal(client, step);
}

// ---- the recorded battle's player
// Stand in for the playback's selection: the recording's actions.
BOOL RecPlaySelectAction(BattleClient *client, u32 *) { return AnswerFromRecording(client); }
// Stand in for the playback's replacements: the recording's actions.
BOOL BattleClient_RecPlaySelectChangeVosk(BattleClient *client, u32 *) { return AnswerFromRecording(client); }
// Stand in for the playback: the client answers from the recording.
void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader) {
  client->kind = CLIENT_KIND_RECPLAY;
  client->recData = reader;
}
// Stand in for the playback: no chapter to skip to.
void BattleClient_StartChapterSkip(BattleClient *, u32) {}
// Stand in for the playback: no chapter skip to end.
void BattleClient_EndChapterSkip(BattleClient *) {}
// Stand in for the playback: a client of kind 2 plays a recording.
BOOL BattleClient_IsRecPlay(const BattleClient *client) { return client->kind == CLIENT_KIND_RECPLAY; }
// Stand in for the playback: the chapters the recording holds.
u32 BattleClient_GetRecMaxChapter(const BattleClient *client) { return client->recPlayer.maxChapter; }
// Stand in for the playback: never skipping.
BOOL BattleClient_IsChapterSkipping(const BattleClient *) { return FALSE; }
// Stand in for the playback's control: nothing to start with.
void RecPlayer_Init(RecPlayer *player) { std::memset(player, 0, sizeof *player); }
// Stand in for the playback's control: no input to read.
void RecPlayer_Update(RecPlayer *, BattleClient *) {}
// Stand in for the playback's control: no lock kept.
void RecPlayer_Unlock(RecPlayer *) {}
// Stand in for the playback's control: the lock is always free.
BOOL RecPlayer_TryLock(RecPlayer *) { return TRUE; }
// Stand in for the playback's control: no quit runs.
BOOL RecPlayer_IsQuitDone(const RecPlayer *) { return FALSE; }
// Stand in for the playback's control: no quit result.
u32 RecPlayer_GetResult(const RecPlayer *) { return 0; }
// Stand in for the playback's control: a quit is done at once.
BOOL RecPlayer_CheckQuitDone(const RecPlayer *) { return TRUE; }

// Stand in for the effect system: no sprite to animate.
void BtlvMcss_SetAnimation(BtlvMcss *, u32, u32) {}

// ---- the film studio, the trainer AI, the recorder and the sweep hooks
// Stand in for the film studio: no audience.
void Studio_UpdateAudience(BattleClient *) {}
// Stand in for the trainer AI machine: it takes the first usable slot at its
// automatic target.
struct TrAIVM {
  BtlMainWork *mainModule;
  VoskCon *container;
  u8 flags[4];
  u32 pos;
  u32 slot;
  u32 target;
};
TrAIVM *TrAI_CreateVM(BtlMainWork *mainModule, BtlServerFlow *, VoskCon *container, u32, HeapID heap) {
  TrAIVM *vm = (TrAIVM *)QJL_HeapAlloc(heap, sizeof(TrAIVM), TRUE);
  vm->mainModule = mainModule;
  vm->container = container;
  return vm;
}
// Stand in for the trainer AI machine: frees it.
void TrAI_DeleteVM(TrAIVM *vm) { QJL_HeapFree(vm); }
// Stand in for the trainer AI machine: one decision for the creature at the position.
void TrAI_Setup(TrAIVM *vm, const u8 *flags, u32 battlePos) {
  std::memcpy(vm->flags, flags, sizeof vm->flags);
  vm->pos = battlePos;
}
// Stand in for the trainer AI machine: decided in its first call.
BOOL TrAI_Think(TrAIVM *vm) {
  vm->slot = 0;
  while (vm->slot < 4 && !vm->flags[vm->slot]) vm->slot++;
  if (vm->slot == 4) vm->slot = 0;
  BattleVren *v = VoskCon_GetPosVren(vm->container, vm->pos);
  MATHRandContext32 saved;
  vm->target = v ? DecideMoveTargetAutoForClient(vm->mainModule, vm->container, v, MoveGetID(v, vm->slot), &saved)
                 : (u32)BTL_POS_NONE;
  return FALSE;
}
// Stand in for the trainer AI machine: the slot it took.
u32 TrAI_GetChosenMove(const TrAIVM *vm) { return vm->slot; }
// Stand in for the trainer AI machine: the target it took.
u32 TrAI_GetChosenTarget(const TrAIVM *vm) { return vm->target; }

// ---- the view
// Stand in for the view's timer: none made.
void BtlvCore_CreateTimer(BtlvCore *, u32, u32) {}
// Stand in for the view's timer: never up.
BOOL BtlvCore_IsTimeUp(BtlvCore *) { return FALSE; }

// ---- what the experience display asks of the effect system
// Stand in for the effect system: no gauge.
void BtlvEffect_CalcGaugeExp(u32, u32, BattleVren *) {}
// Stand in for the effect system: no gauge.
void BtlvEffect_CalcGaugeExpLevelUp(u32, BattleVren *) {}
// Stand in for the effect system: no gauges.
BOOL BtlvEffect_CheckGaugeExist(u32) { return FALSE; }

// ---- what the entry sequences ask of the upper-screen unit and the effect system
// Stand in for the effect system: no sprites.
void BtlvEffect_SetVoskAnimeSpeed(u32, u32) {}
// Stand in for the effect system: no ball gauge.
void BtlvEffect_AddBallGauge(const BtlvScuBallGauge *) {}
// Stand in for the effect system: no ball gauge.
void BtlvEffect_DelBallGauge(u32) {}
// Stand in for the effect system: no ball gauge runs.
BOOL BtlvEffect_IsBallGaugeBusy(u32) { return FALSE; }

// ---- the effect system, for the selection
// Stand in for the effect system: no trainer sprite.
void BtlvEffect_SetTrainer(u32, u32) {}
// Stand in for the view's music: nothing reserved.
void BtlvEffect_ReserveBgm(u32) {}
// Stand in for the view's music: no pinch music.
BOOL BtlvEffect_IsPinchBgm(void) { return FALSE; }

} // namespace QZ_NS
