// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The player's selection answers with the replies the tests
// queue, else the first move with PP at its automatic target; the trainer AI
// machine takes its creature's first usable move. A playback answers from
// the recording. Views, exits and the playback's
// control finish at once; the recorder keeps the blocks it is sent.

#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 { SCRIPTED_TURNS = 16, SCRIPTED_BYTES = 24 };

// Scripted replies to the action selection, by client: byte 0 the length,
// then the reply's bytes; the tests queue them, the clients take them in
// order, battle after battle.
QZ_MACHBSS u8 gBtlScriptedReplies[BTL_CLIENTS][SCRIPTED_TURNS][SCRIPTED_BYTES];
QZ_MACHBSS u8 gBtlScriptedCount[BTL_CLIENTS];
QZ_MACHBSS u8 gBtlScriptedRead[BTL_CLIENTS];
QZ_MACHBSS static u8 sScripted[BTL_CLIENTS][SCRIPTED_BYTES];
// What client 0 was sent, as the tests' receive hook writes it.
QZ_MACHBSS u8 gBtlClientLog[0x8000];
QZ_MACHBSS u32 gBtlClientLogLength;
// What the view's questions answer, first in first out, as the tests queue
// them: the yes/no buttons (default 0, the first), the rotation directions
// (default 1, keep the front) and the party list's choices (255 declines;
// by default the first living bench members).
struct BtlViewAnswers {
  u8 values[8];
  u8 count;
  u8 read;
};
QZ_MACHBSS BtlViewAnswers gBtlYesNoAnswers;
QZ_MACHBSS BtlViewAnswers gBtlRotationAnswers;
QZ_MACHBSS BtlViewAnswers gBtlPartyListAnswers;
// The party list the stand-in answers: its request, selection and first position.
QZ_MACHBSS static const VoskListCmd *sListRequest;
QZ_MACHBSS static VoskSelect *sListSelect;
QZ_MACHBSS static u32 sListCursor;
QZ_MACHBSS static u8 sListQuit;
QZ_MACHBSS static u16 sYesNoFirst;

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

BOOL NextAnswer(BtlViewAnswers &answers, u8 *out) {
  if (answers.read >= answers.count || answers.read >= sizeof answers.values) return FALSE;
  *out = answers.values[answers.read++];
  return TRUE;
}

BOOL CanListedBattle(VoskParty *party, u32 i) {
  PartyVsk *c = party && i < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, i) : nullptr;
  return c && !VoskParty_GetParam(c, 76, nullptr) && VoskParty_GetParam(c, 160, nullptr) > 0;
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

// ---- the player's selection
// Stand in for the player's selection: the scripted reply, else the first move.
BOOL BattleClient_PlayerSelectAction(BattleClient *client, u32 *) { return AnswerSelection(client); }

// ---- what the action selection gives
// Stand in for the command timer: restarted with a limit.
void BattleClient_StartCmdLimitTimer(BattleClient *client) {
  if (client->commandTimeLimit) client->commandTimeUp = 0;
}
// Stand in for the command timer: nothing shown.
void BattleClient_HideCmdLimitTimer(BattleClient *) {}
// Stand in for the command timer: up when its flag is set.
BOOL CheckIfOverCmdLimit(BattleClient *client) { return client->commandTimeUp != 0; }

// ---- what the view gives to the client's questions
// Stand in for the message description: kind and id, no arguments, wait 80.
void Btlv_StringParam_Setup(Btlv_StringParam *param, u8 kind, u16 id) {
  std::memset(param, 0, sizeof *param);
  param->id = id;
  param->kindAndCount = kind & 0xF;
  param->wait = BTLV_STR_WAIT_DEFAULT;
}
// Stand in for the message description: up to nine arguments.
void Btlv_StringParam_AddArg(Btlv_StringParam *param, s32 value) {
  const u32 n = param->kindAndCount >> 4;
  if (n >= BTLV_STR_ARGS) return;
  param->args[n] = value;
  param->kindAndCount = (u8)((n + 1) << 4 | (param->kindAndCount & 0xF));
}
// Stand in for the message description: the wait.
void Btlv_StringParam_SetWait(Btlv_StringParam *param, u8 wait) { param->wait = wait; }
// Stand in for the view's message: nothing printed.
void BtlvCore_StartMsg(BtlvCore *, const Btlv_StringParam *) {}
// Stand in for the view's message: finished at once.
BOOL BtlvCore_IsMsgJustDone(BtlvCore *) { return TRUE; }
// Stand in for the waiting message: nothing shown.
void BtlvCore_StartWaitMsg(BtlvCore *) {}
// Stand in for the waiting message: done at once.
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *) { return TRUE; }
// Stand in for the yes/no page: nothing shown; the question is remembered.
void BtlvCore_ShowYesNo(BtlvCore *, const Btlv_StringParam *first, const Btlv_StringParam *, BOOL) {
  sYesNoFirst = first ? first->id : 0;
}
// Stand in for the yes/no page: the queued answer, else the one that keeps
// the battle as it is (send the next creature, decline the switch offer,
// whose first button is UI text 6).
BOOL BtlvCore_PollYesNo(BtlvCore *, u32 *answer) {
  u8 a = sYesNoFirst == 6 ? 1 : 0;
  NextAnswer(gBtlYesNoAnswers, &a);
  *answer = a;
  return TRUE;
}
// Stand in for the rotation page: nothing shown.
void BtlvCore_ShowRotationScreen(BtlvCore *) {}
// Stand in for the rotation page: the queued direction, else 1.
BOOL BtlvCore_PollRotationInput(BtlvCore *, u8 *direction) {
  if (!NextAnswer(gBtlRotationAnswers, direction)) *direction = 1;
  return TRUE;
}
// Stand in for the rotation page: nothing to hide.
void BtlvCore_HideRotationScreen(BtlvCore *) {}
// Stand in for the party list: remembers what it was asked.
void BattleClientCmd_StartVoskList(BtlvCore *, const VoskListCmd *request, u32 cursor, u32, VoskSelect *select) {
  sListRequest = request;
  sListSelect = select;
  sListCursor = cursor;
  sListQuit = 0;
  if (select) select->selecting = 1;
}
// Stand in for the party list: closes at once with the queued choices, else
// the first living members not on the field; a quit chooses nothing.
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *) {
  VoskSelect *select = sListSelect;
  if (!select || !sListRequest) return TRUE;
  select->selecting = 0;
  if (sListQuit) return TRUE;
  u8 taken[BTL_PARTY_MAX] = {};
  for (u32 k = 0; k < select->maximum; k++) {
    u8 pick = 255;
    if (!NextAnswer(gBtlPartyListAnswers, &pick)) {
      for (u32 i = 0; i < BTL_PARTY_MAX && pick == 255; i++)
        if (sListRequest->slotStates[i] != VOSK_SLOT_ON_FIELD && !taken[i] && CanListedBattle(sListRequest->party, i))
          pick = (u8)i;
    }
    if (pick >= BTL_PARTY_MAX) break;
    taken[pick] = 1;
    VoskSelect_Push(select, sListCursor + k, pick);
  }
  sListSelect = nullptr;
  return TRUE;
}
// Stand in for the party list: the next wait closes it without a choice.
void BattleClientCmd_QuitVoskSelect(BtlvCore *) { sListQuit = 1; }
// Stand in for the harness's party-list hook: opens the list.
void PortSweep_VoskList(BtlvCore *view, const VoskListCmd *request, u32 posIndex, BOOL switchingBarred,
                        VoskSelect *select) {
  BattleClientCmd_StartVoskList(view, request, posIndex, switchingBarred, select);
}

// ---- what the action selection's checks give
// Stand in for the fixed actions: a fainted creature's null action.
BOOL AutoSelectAction(BattleClient *, BattleVren *creature, u32 *action) {
  if (!IsFainted(creature)) return FALSE;
  if (action) BattleAction_SetNull(action);
  return TRUE;
}
// Stand in for the switch check: always free.
u32 CanVrenSwitch(BattleClient *, BattleVren *, u8 *trapperId, u16 *trapperAbility) {
  *trapperId = BTL_VREN_NONE;
  *trapperAbility = 0;
  return 4;
}
// Stand in for the move checks: every known move with PP; a creature with
// none still has its first slot, as the stand-in selection before it took.
u32 StoreSelectableMoveFlag(BattleClient *, BattleVren *creature, u8 *flags) {
  u32 first = 4;
  for (u32 slot = 0; slot < 4; slot++) {
    flags[slot] = MoveGetID(creature, slot) && GetMovePP(creature, slot) ? 1 : 0;
    if (flags[slot] && first == 4) first = slot;
  }
  return first == 4 ? 0 : first;
}
// Stand in for the fallback action: move 165 at its automatic target.
void SetStruggleAction(u32 *action, BattleClient *client, BattleVren *creature) {
  MATHRandContext32 saved;
  BattleAction_SetFightParam(action, 165,
                             DecideMoveTargetAutoForClient(client->mainModule, client->container, creature, 165, &saved));
}
// Stand in for the player's selection step: past its start.
u32 BattleClient_GetSelectSeq(void) { return 9; }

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

// ---- the end of the battle
// Stand in for the trainer battle's end: done at once.
BOOL BattleClient_ExitTrainerBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the trainer battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitTrainerBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the facility battle's end: done at once.
BOOL BattleClient_ExitFacilityBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the facility battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitFacilityBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the won wild battle's end: done at once.
BOOL BattleClient_ExitWildBattleWin(BattleClient *, u32 *) { return TRUE; }
// Stand in for the lost wild battle's end: done at once.
BOOL BattleClient_ExitWildBattleLose(BattleClient *, u32 *) { return TRUE; }
// Stand in for the link battle's end: done at once.
BOOL BattleClient_ExitCommBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the link battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitCommBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the time-up message: done at once.
BOOL BattleClient_ShowTimeUpMsg(BattleClient *, u32 *) { return TRUE; }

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

// ---- experience
// Stand in for the experience display: the client's creature takes the
// experience as the server's did, levels and all, so both copies agree.
BOOL BattleClient_ScExpGain(BattleClient *client, u32 *, const s32 *args) {
  BattleVren *v = args[0] >= 0 && args[0] < (s32)BTL_VRENS ? GetVoskParam(client->container, (u32)args[0]) : nullptr;
  if (!v) return TRUE;
  u32 remaining = (u32)args[1];
  u8 info[32] = {};
  while (BattleVren_AddExp(v, &remaining, info)) {
  }
  return TRUE;
}
// Stand in for the sweep's command hook: the next command as read.
u32 PortSweep_ReadCmd(BattleClient *, BtlServerCmdQueue *queue, s32 *args) {
  return BtlServerCmdQueue_Read(queue, (u32 *)args);
}

} // namespace QZ_NS
