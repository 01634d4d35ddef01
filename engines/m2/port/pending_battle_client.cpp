// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The player's and the AI's selection answer with the replies
// the tests queue, else the first move with PP at its automatic target;
// replacements take the first living bench member per listed position. A
// playback answers from the recording. Views and the playback's
// control finish at once; the recorder keeps the blocks it is sent.

#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

enum : u32 { SCRIPTED_TURNS = 16, SCRIPTED_BYTES = 24 };

// Scripted replies to the action selection, by client: byte 0 the length,
// then the reply's bytes; the tests queue them, the clients take them in
// order, battle after battle.
QZ_MACHBSS u8 gBtlScriptedReplies[BTL_CLIENTS][SCRIPTED_TURNS][SCRIPTED_BYTES];
QZ_MACHBSS u8 gBtlScriptedCount[BTL_CLIENTS];
QZ_MACHBSS u8 gBtlScriptedRead[BTL_CLIENTS];
QZ_MACHBSS static u8 sScripted[BTL_CLIENTS][SCRIPTED_BYTES];
QZ_MACHBSS static u16 sLastYesNo;  // the first text of the question last asked
// What client 0 was sent, as the tests' receive hook writes it.
QZ_MACHBSS u8 gBtlClientLog[0x8000];
QZ_MACHBSS u32 gBtlClientLogLength;

struct BtlRecorder {
  u8 data[BTL_REC_BUFFER];
  u32 length;
};

namespace {

void PutWord(BattleClient *client, u32 &count, u32 word) {
  if (count < BTL_CLIENT_ACTIONS) client->actions[count++] = word;
}

void Reply(BattleClient *client, u32 count) { BattleClient_SetReturnData(client, client->actions, count * 4); }

// The first move with PP at its automatic target, for each front creature.
void AnswerFight(BattleClient *client) {
  u32 count = 0;
  for (u32 i = 0; i < client->positions; i++) {
    BattleVren *v = BattleParty_GetVren(client->party, i);
    if (!v || IsFainted(v)) {
      PutWord(client, count, BTL_ACTION_NONE);
      continue;
    }
    u16 move = 0;
    for (u32 slot = 0; slot < 4 && !move; slot++)
      if (MoveGetID(v, slot) && GetMovePP(v, slot)) move = MoveGetID(v, slot);
    MATHRandContext32 saved;
    const u32 target = DecideMoveTargetAutoForClient(client->mainModule, client->container, v, move, &saved);
    PutWord(client, count, BTL_ACTION_FIGHT | target << 4 | (u32)move << 7);
  }
  Reply(client, count);
}

BOOL AnswerSelection(BattleClient *client) {
  const u32 id = client->clientId;
  if (gBtlScriptedRead[id] < gBtlScriptedCount[id] && gBtlScriptedRead[id] < SCRIPTED_TURNS) {
    const u8 *reply = gBtlScriptedReplies[id][gBtlScriptedRead[id]++];
    const u32 n = reply[0] < SCRIPTED_BYTES ? reply[0] : SCRIPTED_BYTES - 1;
    std::memcpy(sScripted[id], reply + 1, n);
    BattleClient_SetReturnData(client, sScripted[id], n);
    return TRUE;
  }
  AnswerFight(client);
  return TRUE;
}

// The first able creature not in front and not chosen yet, per listed position of the client.
BOOL AnswerChange(BattleClient *client) {
  const void *data = nullptr;
  const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
  const u8 *positions = (const u8 *)data;
  BtlMainWork *work = client->mainModule;
  u8 chosen[BTL_PARTY_MAX] = {};
  u32 count = 0;
  for (u32 k = 0; positions && k < length; k++) {
    if (GetClientIDFromPos(work, positions[k]) != client->clientId) continue;
    const u32 slot = GetPosIndexInClient(work, positions[k]);
    u32 pick = BTL_PARTY_MAX;
    for (u32 i = client->positions; i < GetNumVrensInParty(client->party) && pick == BTL_PARTY_MAX; i++)
      if (!chosen[i] && CanVoskelBattle(BattleParty_GetVren(client->party, i))) pick = i;
    if (pick == BTL_PARTY_MAX) {
      PutWord(client, count, BTL_ACTION_SWITCH | slot << 4 | 1u << 10);
    } else {
      chosen[pick] = 1;
      PutWord(client, count, BTL_ACTION_SWITCH | slot << 4 | pick << 7);
    }
  }
  if (count) Reply(client, count);
  return TRUE;
}

// The next actions chunk of the recording, through the server's reading of
// it; a chunk that fails, or none left, cancels the playback.
BOOL AnswerFromRecording(BattleClient *client) {
  BtlRecReader *reader = client->recData;
  BattleServer *server = client->mainModule->server;
  if (!reader || !server || (client->flags & CLIENTFLAG_REC_CANCELED)) {
    client->flags |= CLIENTFLAG_REC_CANCELED;
    return TRUE;
  }
  u32 &pos = reader->readPos[client->clientId];
  while (pos + 2 <= reader->length) {
    const u8 *chunk = reader->data + pos;
    const u32 type = chunk[1] >> 4 & 7, records = chunk[1] & 0xF;
    u32 length = 2;
    for (u32 r = 0; r < records && pos + length < reader->length; r++) length += 1 + 4 * (chunk[length] & 0x1F);
    if (pos + length > reader->length) length = reader->length - pos;
    pos += length;
    if (type != BTL_REC_CHUNK_ACTIONS) continue;
    if (!BattleServer_ReadRecActions(server, chunk, length)) break;
    const BtlClientActions *actions = BattleServer_GetActions(server);
    u32 count = 0;
    for (u32 i = 0; i < ClientActions_GetCount(actions, client->clientId); i++)
      PutWord(client, count, ClientActions_GetAction(actions, client->clientId, i));
    if (count) Reply(client, count);
    return TRUE;
  }
  client->flags |= CLIENTFLAG_REC_CANCELED;
  return TRUE;
}

} // namespace

// ---- the player's and the AI's selection, the questions and the rotation
// Stand in for the player's selection: the scripted reply, else the first move.
BOOL BattleClient_PlayerSelectAction(BattleClient *client, u32 *) { return AnswerSelection(client); }
// Stand in for the AI's selection: the scripted reply, else the first move.
BOOL AISelectAction(BattleClient *client, u32 *) { return AnswerSelection(client); }
// Stand in for the player's replacement after a faint: the first living bench member.
BOOL BattleClient_PlayerSelectChangeVoskFainted(BattleClient *client, u32 *) { return AnswerChange(client); }
// Stand in for the player's replacement mid-turn: the first living bench member.
BOOL BattleClient_PlayerSelectChangeVoskMidTurn(BattleClient *client, u32 *) { return AnswerChange(client); }
// Stand in for the AI's replacement: the first living bench member.
BOOL AISelectChangeVosk(BattleClient *client, u32 *) { return AnswerChange(client); }
// Stand in for the use-next question: no.
BOOL BattleClient_PlayerConfirmUseNextVosk(BattleClient *client, u32 *) {
  client->useNextAnswer = 0;
  BattleClient_SetReturnData(client, &client->useNextAnswer, 1);
  return TRUE;
}
// Stand in for the shift question: no switch (the dummy reply).
BOOL BattleClient_PlayerConfirmShiftSwitch(BattleClient *, u32 *) { return TRUE; }
// Stand in for the rotation screen: the dummy reply.
BOOL BattleClient_PlayerSelectRotation(BattleClient *, u32 *) { return TRUE; }
// Stand in for the AI's rotation: the dummy reply.
BOOL BattleClient_AISelectRotation(BattleClient *, u32 *) { return TRUE; }

// ---- the recorded battle's player
// Stand in for the playback's rotation: the dummy reply.
BOOL BattleClient_RecPlaySelectRotation(BattleClient *, u32 *) { return TRUE; }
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
// Stand in for the recording reader: no turn chunk passed.
u32 BtlRecReader_SkipTurnChunk(BtlRecReader *, u32) { return 0; }

// ---- what the end of the battle asks of the view
// Stand in for the view's trainer line: none shown.
BOOL BtlvCore_StartMsgTrainer(BtlvCore *, u32, u32) { return FALSE; }
// Stand in for the view's message buffer: nothing kept.
void BtlvCore_CopyMsgStr(BtlvCore *, const QJL_StrBuf *) {}
// Stand in for the view: no message.
void BtlvCore_StartMadeMsg(BtlvCore *) {}
// Stand in for the effect system: no trainer sprite.
void BtlvEffect_SetTrainer(u32, u32) {}
// Stand in for the effect system: no sprites.
BtlvMcss *BtlvEffect_GetMcss(void) { return nullptr; }
// Stand in for the effect system: no sprite to animate.
void BtlvMcss_SetAnimation(BtlvMcss *, u32, u32) {}
// Stand in for the effect system: no effect.
void BtlvEffect_Start(u32) {}
// Stand in for the effect system: idle at once.
BOOL BtlvEffect_IsBusy(void) { return FALSE; }

// ---- the film studio, the trainer AI, the recorder and the sweep hooks
// Stand in for the film studio: no audience.
void Studio_UpdateAudience(BattleClient *) {}
// Stand in for the trainer AI machine: none is made.
TrAIVM *TrAI_CreateVM(BtlMainWork *, BtlServerFlow *, VoskCon *, u32, HeapID) { return nullptr; }
// Stand in for the trainer AI machine: nothing to free.
void TrAI_DeleteVM(TrAIVM *) {}
// Stand in for the recorder: a buffer for the blocks it is sent.
BtlRecorder *BtlRecorder_Create(HeapID heap, u32) {
  return (BtlRecorder *)QJL_HeapAlloc(heap, sizeof(BtlRecorder), TRUE);
}
// Stand in for the recorder: frees it.
void BtlRecorder_Delete(BtlRecorder *recorder) { QJL_HeapFree(recorder); }
// Stand in for the recorder: keeps each block whole while it fits.
void BtlRecorder_AddData(BtlRecorder *recorder, const void *chunk, u32 size) {
  if (recorder->length + size > BTL_REC_BUFFER) return;
  std::memcpy(recorder->data + recorder->length, chunk, size);
  recorder->length += size;
}
// Stand in for the recorder: what it kept.
const void *BtlRecorder_GetData(BtlRecorder *recorder, u32 *size) {
  *size = recorder->length;
  return recorder->length ? recorder->data : nullptr;
}
// Stand in for the recording chunk: its request byte.
u8 BtlRec_GetCmdCheckReq(const void *chunk) { return *(const u8 *)chunk; }
// Stand in for the sweep's reply hook: the reply goes to the adapter.
BOOL PortSweep_Send(BattleClient *, BtlAdapter *adapter, const void *reply, u32 length) {
  return BtlAdapter_SetReturnData(adapter, reply, length);
}

// ---- the view
// Stand in for the view's commands: nothing to start.
void BtlvCore_StartCommand(BtlvCore *, u32) {}
// Stand in for the view's commands: done at once.
BOOL BtlvCore_WaitCommand(BtlvCore *) { return TRUE; }
// Stand in for the view's timer: none made.
void BtlvCore_CreateTimer(BtlvCore *, u32, u32) {}
// Stand in for the view's timer: never up.
BOOL BtlvCore_IsTimeUp(BtlvCore *) { return FALSE; }
// Stand in for the view's waiting message: nothing shown.
void BtlvCore_EndWaitMsg(BtlvCore *) {}

// Stand in for the view's effects: done at once.
BOOL BtlvCore_WaitEffect(BtlvCore *) { return TRUE; }
// Stand in for the view's messages: done at once.
BOOL BtlvCore_WaitMsg(BtlvCore *) { return TRUE; }
// Stand in for the view: no move effect.
void BtlvCore_StartMoveEffect(BtlvCore *, u32, u32, u16, u32, u32) {}
// Stand in for the view: no sprite to hide.
void BtlvCore_SetVrenVisible(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no damage effect.
void BtlvCore_StartDamage(BtlvCore *, u32, u32, u16) {}
// Stand in for the view: no damage effect.
void BtlvCore_StartDamagePlural(BtlvCore *, const u8 *, u32, u32, u16) {}
// Stand in for the view: no gauge.
void BtlvCore_StartHpGauge(BtlvCore *, u32) {}
// Stand in for the view: no gauge.
void BtlvCore_SetGaugeStatus(BtlvCore *, u32, u32) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgStd(BtlvCore *, u32, const s32 *) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgSet(BtlvCore *, u32, const s32 *) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgMove(BtlvCore *, u32, u16) {}
// Stand in for the view: no sound.
void BtlvCore_SetMsgSE(BtlvCore *, u32) {}
// Stand in for the view: no sound.
void BtlvCore_PlaySE(BtlvCore *, u32) {}
// Stand in for the view: no music.
void BtlvCore_PlayBgm(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartStatEffect(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartFaint(BtlvCore *, u32) {}
// Stand in for the view: no sprite.
void BtlvCore_ShowVren(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwitchOut(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwitchIn(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffect(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffectByPos(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffectBetweenPos(BtlvCore *, u32, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartItemEffect(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwap(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartBallEffect(BtlvCore *, u32, u16, u32, BOOL, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartRotation(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartIllusionBreak(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartFormChange(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartTransform(BtlvCore *, u32) {}
// Stand in for the view: no window.
void BtlvCore_HideMsgWindow(BtlvCore *) {}
// Stand in for the view: no window.
void BtlvCore_OpenAbilityWindow(BtlvCore *, u32) {}
// Stand in for the view: no window.
void BtlvCore_CloseAbilityWindow(BtlvCore *, u32) {}

// ---- what the experience display asks of the view
// Stand in for the message description: the kind, id and wait 80, no arguments.
void Btlv_StringParam_Setup(Btlv_StringParam *param, u8 kind, u16 id) {
  std::memset(param, 0, sizeof *param);
  param->id = id;
  param->wait = BTLV_STR_WAIT_DEFAULT;
  param->kindAndCount = (u8)(kind & 0xF);
}
// Stand in for the message description: a tenth argument is dropped.
void Btlv_StringParam_AddArg(Btlv_StringParam *param, s32 value) {
  const u32 count = param->kindAndCount >> 4;
  if (count >= BTLV_STR_ARGS) return;
  param->args[count] = value;
  param->kindAndCount = (u8)((param->kindAndCount & 0xF) | (count + 1) << 4);
}
// Stand in for the message description: the wait.
void Btlv_StringParam_SetWait(Btlv_StringParam *param, u8 wait) { param->wait = wait; }
// Stand in for the view: no message, so its text is done at once.
BOOL BtlvCore_IsMsgJustDone(BtlvCore *) { return TRUE; }
// Stand in for the view: no message.
void BtlvCore_StartMsg(BtlvCore *, const Btlv_StringParam *) {}
// Stand in for the view: no message, the callback never called.
void BtlvCore_StartMsgCallback(BtlvCore *, const Btlv_StringParam *, u32 (*)(u32)) {}
// Stand in for the view: no effect.
void BtlvCore_StartPosEffect(BtlvCore *, u32, u32) {}
// Stand in for the view: done at once.
BOOL BtlvCore_WaitPosEffect(BtlvCore *) { return TRUE; }
// Stand in for the view: no window.
void BtlvCore_StartLevelUpWin(BtlvCore *, BattleVren *, const BattleVrenLevelUp *) {}
// Stand in for the view: ready at once.
BOOL BtlvCore_WaitLevelUpWin(BtlvCore *) { return TRUE; }
// Stand in for the view: no window.
void BtlvCore_StartLevelUpStats(BtlvCore *) {}
// Stand in for the view: ready at once.
BOOL BtlvCore_WaitLevelUpStats(BtlvCore *) { return TRUE; }
// Stand in for the view: no window.
void BtlvCore_StartCloseLevelUpWin(BtlvCore *) {}
// Stand in for the view: closed at once.
BOOL BtlvCore_WaitCloseLevelUpWin(BtlvCore *) { return TRUE; }
// Stand in for the view: the question isn't shown, only its first text kept.
void BtlvCore_ShowYesNo(BtlvCore *, const Btlv_StringParam *first, const Btlv_StringParam *, BOOL) {
  sLastYesNo = first->id;
}
// Stand in for the view: "no" to forgetting a move (text 2), "yes" to
// giving the new one up, so the party keeps the moves it had.
BOOL BtlvCore_PollYesNo(BtlvCore *, u8 *answer) {
  *answer = sLastYesNo == 2 ? 1 : 0;
  return TRUE;
}
// Stand in for the forget-move screen: nothing to start.
void BtlvCore_StartForgetMoveSelect(BtlvCore *, u32, u32) {}
// Stand in for the forget-move screen: the first move is chosen, so a
// "yes" to the question always ends in a move learned.
BOOL BtlvCore_WaitForgetMoveSelect(BtlvCore *, u8 *slot) {
  *slot = 0;
  return TRUE;
}
// Stand in for the effect system: no gauge.
void BtlvEffect_CalcGaugeExp(u32, u32, BattleVren *) {}
// Stand in for the effect system: no gauge.
void BtlvEffect_CalcGaugeExpLevelUp(u32, BattleVren *) {}
// Stand in for the effect system: no gauges.
BOOL BtlvEffect_CheckGaugeExist(u32) { return FALSE; }
// Stand in for the effect system: gauges are set at once.
BOOL BtlvEffect_CheckExecuteGauge(void) { return FALSE; }

// ---- what the entry sequences ask of the upper-screen unit and the effect system
// Stand in for the unit's sub-procedure slot: installs the procedure, step 0.
void BtlvScu_SetSubProc(BtlvScu *unit, BtlvScuProc proc) {
  unit->preProc = nullptr;
  unit->subProc = proc;
  unit->subProcArg = unit;
  unit->subSeq = 0;
}
// Stand in for the unit's sub-procedure slot: runs it once; an empty slot is done.
BOOL BtlvScu_RunSubProc(BtlvScu *unit) {
  if (!unit->subProc) return TRUE;
  if (!unit->subProc(&unit->subSeq, unit->subProcArg)) return FALSE;
  unit->subProc = nullptr;
  return TRUE;
}
// Stand in for the unit's window: hidden at once.
void BtlvScu_StartMsgWinHide(BtlvScu *) {}
// Stand in for the unit's window: hidden at once.
BOOL BtlvScu_WaitMsgWinHide(BtlvScu *) { return TRUE; }
// Stand in for the unit's window: nothing printed.
void BtlvScu_StartMsg(BtlvScu *, const QJL_StrBuf *, u16, u32 (*)(u32)) {}
// Stand in for the unit's window: over at once.
BOOL BtlvScu_WaitMsg(BtlvScu *) { return TRUE; }
// Stand in for the unit's gauges: none drawn.
BOOL BtlvScu_ShowGauge(BtlvScu *, u32) { return TRUE; }
// Stand in for the effect system: no sprites.
void BtlvEffect_AddVoskel(PartyVsk *, u32) {}
// Stand in for the effect system: no effect.
void BtlvEffect_StartPos(u32, u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_SetVoskAnimeSpeed(u32, u32) {}
// Stand in for the effect system: no ball gauge.
void BtlvEffect_AddBallGauge(const BtlvScuBallGauge *) {}
// Stand in for the effect system: no ball gauge.
void BtlvEffect_DelBallGauge(u32) {}
// Stand in for the effect system: no ball gauge runs.
BOOL BtlvEffect_IsBallGaugeBusy(u32) { return FALSE; }

// Stand in for the sweep's command hook: the next command as read.
u32 PortSweep_ReadCmd(BattleClient *, BtlServerCmdQueue *queue, s32 *args) {
  return BtlServerCmdQueue_Read(queue, (u32 *)args);
}

} // namespace QZ_NS
