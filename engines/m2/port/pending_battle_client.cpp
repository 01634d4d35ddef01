// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The AI's selection answers with the replies the tests
// queue, else the first move with PP at its automatic target; the player's
// reply is replaced by a queued one on its way out (the sweep's hook).
// Replacements take the first living bench member per listed position. A
// playback answers from the recording. The lower screen's pages and the
// sub-screens answer what the tests queue for them, else what a player
// pressing A would choose. Views, exits and the playback's control finish at
// once; the recorder keeps the blocks it is sent.

#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_select.h"
#include "m2/btl_rule_lists.h"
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

// ---- the effect system, for the selection
// Stand in for the effect system: no trainer sprite.
void BtlvEffect_SetTrainer(u32, u32) {}
// Stand in for the view's music: nothing reserved.
void BtlvEffect_ReserveBgm(u32) {}
// Stand in for the view's music: no pinch music.
BOOL BtlvEffect_IsPinchBgm(void) { return FALSE; }

} // namespace QZ_NS
