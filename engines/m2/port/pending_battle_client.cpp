// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The AI's selection answers with the replies the tests
// queue, else the first move with PP at its automatic target; the player's
// reply is replaced by a queued one on its way out (the sweep's hook).
// Replacements take the first living bench member per listed position. A
// playback answers from the recording. The lower screen's pages and the
// sub-screens answer what the tests queue for them, else what a player
// pressing A would choose. Views and the playback's control finish at once;
// the recorder keeps the blocks it is sent.

#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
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
// Stand in for the film studio's selection: the ordinary one.
BOOL BattleClient_PlayerSelectActionStudio(BattleClient *client, u32 *step) {
  return BattleClient_PlayerSelectActionNormal(client, step);
}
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
// Stand in for the recording reader: no turn chunk passed.
u32 BtlRecReader_SkipTurnChunk(BtlRecReader *, u32) { return 0; }

// ---- what the end of the battle asks of the view
// Stand in for the view's message buffer: nothing kept.
void BtlvCore_CopyMsgStr(BtlvCore *, const QJL_StrBuf *) {}
// Stand in for the view: no message.
void BtlvCore_StartMadeMsg(BtlvCore *) {}
// Stand in for the effect system: no sprite to animate.
void BtlvMcss_SetAnimation(BtlvMcss *, u32, u32) {}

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
// Stand in for the sweep's reply hook: the reply goes to the adapter; the
// player's action reply gives way to one the tests queued.
BOOL PortSweep_Send(BattleClient *client, BtlAdapter *adapter, const void *reply, u32 length) {
  const u32 id = client->clientId;
  if (client->kind == CLIENT_KIND_PLAYER && client->proc == BattleClient_PlayerSelectAction && id < BTL_CLIENTS &&
      gBtlScriptedRead[id] < gBtlScriptedCount[id] && gBtlScriptedRead[id] < SCRIPTED_TURNS) {
    const u8 *scripted = gBtlScriptedReplies[id][gBtlScriptedRead[id]];
    const u32 n = scripted[0] < SCRIPTED_BYTES ? scripted[0] : SCRIPTED_BYTES - 1;
    std::memcpy(sScripted[id], scripted + 1, n);
    if (!BtlAdapter_SetReturnData(adapter, sScripted[id], n)) return FALSE;
    gBtlScriptedRead[id]++;
    return TRUE;
  }
  return BtlAdapter_SetReturnData(adapter, reply, length);
}
// Stand in for the sweep's party-list hook: the list opens.
void PortSweep_VoskList(BtlvCore *core, u32 listType, u32 posIndex, BOOL barred, VoskSelect *select) {
  BattleClientCmd_StartVoskList(core, listType, posIndex, barred, select);
}

// ---- the view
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

// ---- what the entry sequences ask of the upper-screen unit and the effect system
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

// ---- the lower screen's pages and the sub-screens, for the selection
// What each page answers, first in first out, as the tests queue it:
// the command page 1 fight, 2 bag, 3 party, 4 run or back; the move page a
// slot (-1 back); the target page a position (-1 back); the yes/no page its
// answer; the bag an item | party index << 16 | cost << 24; the party list a
// party index (6 closes it). An answer of -2 holds the page open until the
// command timer runs out, which it then does. Without an answer a page
// chooses as A would: fight, the first move with PP (the next one when the
// page is resumed) at the foe's first position, the target offered, yes, no
// item, no member.
enum : u32 { BTLV_PAGE_COMMAND, BTLV_PAGE_MOVE, BTLV_PAGE_TARGET, BTLV_PAGE_YESNO, BTLV_PAGE_BAG, BTLV_PAGE_PARTY,
             BTLV_PAGES, BTLV_PAGE_ANSWERS = 16, BTLV_MSG_LOG = 32 };
enum : s32 { BTLV_ANSWER_BACK = -1, BTLV_ANSWER_HOLD = -2, BTLV_ANSWER_NONE = -3 };
QZ_MACHBSS s32 gBtlvPageAnswers[BTLV_PAGES][BTLV_PAGE_ANSWERS];
QZ_MACHBSS u8 gBtlvPageAnswerCount[BTLV_PAGES];
QZ_MACHBSS u8 gBtlvPageAnswerRead[BTLV_PAGES];
QZ_MACHBSS u32 gBtlvPageOpened[BTLV_PAGES];  // how often each page opened
// The messages started or printed: kind << 16 | id, and the first two arguments.
QZ_MACHBSS u32 gBtlvMsgLog[BTLV_MSG_LOG][3];
QZ_MACHBSS u32 gBtlvMsgCount;

namespace {
QZ_MACHBSS s32 sPageResult[BTLV_PAGES];
QZ_MACHBSS u8 sHeld;           // a page is held open: the command timer runs out
QZ_MACHBSS BattleVren *sMoveUser;
QZ_MACHBSS u32 *sMoveAction;
QZ_MACHBSS u32 sMoveSlot;
QZ_MACHBSS VoskSelect *sListSelect;

s32 NextAnswer(u32 page) {
  gBtlvPageOpened[page]++;
  if (gBtlvPageAnswerRead[page] >= gBtlvPageAnswerCount[page] || gBtlvPageAnswerRead[page] >= BTLV_PAGE_ANSWERS)
    return BTLV_ANSWER_NONE;
  const s32 a = gBtlvPageAnswers[page][gBtlvPageAnswerRead[page]++];
  if (a == BTLV_ANSWER_HOLD) sHeld = 1;
  return a;
}

void LogMsg(const Btlv_StringParam *p) {
  if (gBtlvMsgCount >= BTLV_MSG_LOG) return;
  u32 *e = gBtlvMsgLog[gBtlvMsgCount++];
  e[0] = (u32)(p->kindAndCount & 0xF) << 16 | p->id;
  e[1] = (u32)p->args[0];
  e[2] = (u32)p->args[1];
}

// The move in the slot answered, else the first slot from `from` with PP.
void AnswerMove(s32 answer, u32 from) {
  u32 *action = sMoveAction;
  if (!action || !sMoveUser) return;
  if (answer == BTLV_ANSWER_BACK) {
    BattleAction_SetNull(action);
    return;
  }
  u32 slot = answer >= 0 ? (u32)answer : BTL_MOVE_SLOTS;
  for (u32 s = from; slot == BTL_MOVE_SLOTS && s < from + BTL_MOVE_SLOTS; s++)
    if (MoveGetID(sMoveUser, s % BTL_MOVE_SLOTS) && GetMovePP(sMoveUser, s % BTL_MOVE_SLOTS)) slot = s % BTL_MOVE_SLOTS;
  if (slot >= BTL_MOVE_SLOTS) slot = 0;
  sMoveSlot = slot;
  BattleAction_SetFightParam(action, MoveGetID(sMoveUser, slot), GetSideFromVrenID(GetVrenID(sMoveUser)) ^ 1);
}
} // namespace

// Stand in for the view's messages: noted, done at once.
void BtlvCore_StartMsg(BtlvCore *, const Btlv_StringParam *message) { LogMsg(message); }
// Stand in for the view's messages: noted, done at once.
void BtlvCore_PrintMsg(BtlvCore *, const Btlv_StringParam *message) { LogMsg(message); }
// Stand in for the trainer's message: none shown.
BOOL BtlvCore_StartMsgTrainer(BtlvCore *, u32, u32) { return FALSE; }
// Stand in for the waiting message: nothing shown.
void BtlvCore_StartWaitMsg(BtlvCore *) {}
// Stand in for the waiting message: done at once.
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *) { return TRUE; }
// Stand in for the command page: the queued command, else fight.
void BtlvCore_StartCommandSelect(BtlvCore *, BattleVren *, u32, u32 *) {
  const s32 a = NextAnswer(BTLV_PAGE_COMMAND);
  sPageResult[BTLV_PAGE_COMMAND] = a == BTLV_ANSWER_NONE ? 1 : a;
}
// Stand in for the command page: its answer, 0 while held.
u32 BtlvCore_WaitCommandSelect(BtlvCore *) {
  return sPageResult[BTLV_PAGE_COMMAND] < 0 ? 0 : (u32)sPageResult[BTLV_PAGE_COMMAND];
}
// Stand in for the command page: closed.
void BtlvCore_StopCommandSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the move page: the queued slot, else the first with PP.
void BtlvCore_StartMoveSelect(BtlvCore *, BattleVren *creature, u32 *action) {
  sMoveUser = creature;
  sMoveAction = action;
  const s32 a = NextAnswer(BTLV_PAGE_MOVE);
  sPageResult[BTLV_PAGE_MOVE] = a;
  if (a != BTLV_ANSWER_HOLD) AnswerMove(a, 0);
}
// Stand in for the rotation's move page: as the move page, for the front creature.
void BtlvCore_StartRotationSelect(BtlvCore *core, BattleParty *party, u32 *action) {
  BtlvCore_StartMoveSelect(core, BattleParty_GetVren(party, 0), action);
}
// Stand in for the move page taken up again: the queued slot, else the next with PP.
void BtlvCore_ResumeMoveSelect(BtlvCore *) {
  const s32 a = NextAnswer(BTLV_PAGE_MOVE);
  sPageResult[BTLV_PAGE_MOVE] = a;
  if (a != BTLV_ANSWER_HOLD) AnswerMove(a, sMoveSlot + 1);
}
// Stand in for the move page: done unless held.
BOOL BtlvCore_WaitMoveSelect(BtlvCore *) { return sPageResult[BTLV_PAGE_MOVE] != BTLV_ANSWER_HOLD; }
// Stand in for the move page: closed.
void BtlvCore_StopMoveSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the target page: the queued position, else the target offered.
void BtlvCore_StartTargetSelect(BtlvCore *, BattleVren *, u32 *action) {
  const s32 a = NextAnswer(BTLV_PAGE_TARGET);
  sPageResult[BTLV_PAGE_TARGET] = a;
  if (a >= 0 && action) BattleAction_ChangeFightTargetPos(action, (u32)a);
}
// Stand in for the target page: 1 chosen, 2 back, 0 while held.
u32 BtlvCore_WaitTargetSelect(BtlvCore *) {
  const s32 a = sPageResult[BTLV_PAGE_TARGET];
  return a == BTLV_ANSWER_HOLD ? 0 : a == BTLV_ANSWER_BACK ? 2 : 1;
}
// Stand in for the target page: closed.
void BtlvCore_StopTargetSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the lower screen: back to standby at once.
void BtlvCore_ResetScreen(BtlvCore *) {}
// Stand in for the lower screen: back to standby at once.
void BtlvCore_ResetScreenIfShown(BtlvCore *) {}
// Stand in for the lower screen: always idle.
BOOL BtlvCore_IsScreenIdle(BtlvCore *) { return TRUE; }
// Stand in for the lower screen's forced stop: the held page lets go.
void BattleClientCmd_ForceQuitInputNotify(BtlvCore *) { sHeld = 0; }
// Stand in for the lower screen's forced stop: done at once.
BOOL BattleClientCmd_ForceQuitInputWait(BtlvCore *) { return TRUE; }
// Stand in for the yes/no page: the queued answer, else yes.
void BtlvCore_ShowYesNo(BtlvCore *, const Btlv_StringParam *, const Btlv_StringParam *, BOOL) {
  const s32 a = NextAnswer(BTLV_PAGE_YESNO);
  sPageResult[BTLV_PAGE_YESNO] = a == BTLV_ANSWER_NONE ? 0 : a;
}
// Stand in for the yes/no page: answered unless held.
BOOL BtlvCore_PollYesNo(BtlvCore *, u8 *answer) {
  if (sPageResult[BTLV_PAGE_YESNO] < 0) return FALSE;
  *answer = (u8)sPageResult[BTLV_PAGE_YESNO];
  return TRUE;
}
// Stand in for the battle bag: the queued item, else none.
void BattleClientCmd_StartItemSelect(BtlvCore *, u32, u32, u32, BOOL, BOOL) {
  const s32 a = NextAnswer(BTLV_PAGE_BAG);
  sPageResult[BTLV_PAGE_BAG] = a == BTLV_ANSWER_NONE ? 0 : a;
}
// Stand in for the battle bag: closed unless held.
BOOL BtlvCore_WaitItemSelect(BtlvCore *) { return sPageResult[BTLV_PAGE_BAG] != BTLV_ANSWER_HOLD; }
// Stand in for the battle bag: closed with what it had.
void BtlvCore_QuitItemSelect(BtlvCore *) {
  sHeld = 0;
  if (sPageResult[BTLV_PAGE_BAG] == BTLV_ANSWER_HOLD) sPageResult[BTLV_PAGE_BAG] = 0;
}
// Stand in for the battle bag: the item chosen.
u16 BtlvCore_GetSelectedItem(BtlvCore *) { return (u16)(sPageResult[BTLV_PAGE_BAG] & 0xFFFF); }
// Stand in for the battle bag: the item's cost.
u8 BtlvCore_GetItemCost(BtlvCore *) { return (u8)((u32)sPageResult[BTLV_PAGE_BAG] >> 24); }
// Stand in for the battle bag: the creature it is used on.
u8 BtlvCore_GetSelectedPartyIndex(BtlvCore *) { return (u8)((u32)sPageResult[BTLV_PAGE_BAG] >> 16 & 0xFF); }
// Stand in for the battle bag: no move chosen.
u8 BtlvCore_GetSelectedMoveSlot(BtlvCore *) { return 0; }
// Stand in for the battle bag: no cursor kept.
void BtlvCore_SaveBagCursor(BtlvCore *) {}
// Stand in for the party list: the queued member, else none; barred, none.
void BattleClientCmd_StartVoskList(BtlvCore *, u32, u32, u32 barred, VoskSelect *select) {
  sListSelect = select;
  s32 a = NextAnswer(BTLV_PAGE_PARTY);
  if (barred && a != BTLV_ANSWER_HOLD) a = BTL_PARTY_MAX;  // the list shows, but no switch is taken
  sPageResult[BTLV_PAGE_PARTY] = a == BTLV_ANSWER_NONE ? (s32)BTL_PARTY_MAX : a;
}
// Stand in for the party list: closed unless held, its pick pushed.
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *) {
  const s32 a = sPageResult[BTLV_PAGE_PARTY];
  if (a == BTLV_ANSWER_HOLD) return FALSE;
  if (a >= 0 && a < (s32)BTL_PARTY_MAX && sListSelect) VoskSelect_Push(sListSelect, (u32)a, (u32)a);
  sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE;
  return TRUE;
}
// Stand in for the party list: closed without a pick.
void BattleClientCmd_QuitVoskSelect(BtlvCore *) {
  sHeld = 0;
  sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE;
}
// Stand in for the move information: closed at once.
void BattleClientCmd_StartMoveInfoView(BtlvCore *, u32, u32) { sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE; }
// Stand in for the film script: closed at once.
void BtlvCore_StartScenario(BtlvCore *, u32) {}
// Stand in for the film script: closed at once.
BOOL BtlvCore_WaitScenario(BtlvCore *) { return TRUE; }
// Stand in for the film script: nothing open.
void BtlvCore_QuitScenario(BtlvCore *) {}

// ---- the effect system, for the selection
// Stand in for the battle timer: the command timer runs out while a page is held.
BOOL BtlvEffect_IsTimeUp(u32 timer) { return timer == 1 && sHeld; }
// Stand in for the effect system: no trainer sprite.
void BtlvEffect_SetTrainer(u32, u32) {}
// Stand in for the effect system: no effect.
void BtlvEffect_Start(u32) {}
// Stand in for the view's music: nothing reserved.
void BtlvEffect_ReserveBgm(u32) {}
// Stand in for the view's music: no pinch music.
BOOL BtlvEffect_IsPinchBgm(void) { return FALSE; }
// Stand in for the view's music: none played.
void BtlvEffect_PlayBgm(u32) {}

} // namespace QZ_NS
