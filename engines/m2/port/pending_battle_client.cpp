// Least forms of the battle clients and their adapters, one per operation.
// A client answers each server command at once through its local adapter:
// an action selection with the replies queued for it (the tests queue them),
// else the first move with PP at the first foe; a change request with the
// first able creature per listed position; the run question with 0; others
// with nothing. It keeps the recording chunks, and ends after the quit
// command. In a recorded playback it answers from the recording instead.
// On a machine that runs no server no command ever comes (the least network
// layer carries none), so the client ends at once there.

#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

enum : u32 { SCRIPTED_TURNS = 16, SCRIPTED_BYTES = 24, CLIENT_LOG_SIZE = 0x8000 };

// Scripted replies to the action selection, by client: byte 0 the length,
// then the reply's bytes; the tests queue them, the clients take them in
// order, battle after battle.
QZ_MACHBSS u8 gBtlScriptedReplies[BTL_CLIENTS][SCRIPTED_TURNS][SCRIPTED_BYTES];
QZ_MACHBSS u8 gBtlScriptedCount[BTL_CLIENTS];
QZ_MACHBSS u8 gBtlScriptedRead[BTL_CLIENTS];
// What client 0 received: per command its number, a 16-bit length and its data.
QZ_MACHBSS u8 gBtlClientLog[CLIENT_LOG_SIZE];
QZ_MACHBSS u32 gBtlClientLogLength;

struct BtlAdapter {
  BattleClient *client;
  u8 reply[BTL_REPLY_MAX];
  u32 replyLength;
  u8 replied;
};

struct BattleClient {
  BtlMainWork *work;
  BtlAdapter adapter;
  BtlRecReader *recReader;
  BtlClientIDList escaped;
  u8 record[BTL_REC_BUFFER];
  u32 recordLength;
  u8 id;
  u8 positions;
  u8 playback;
  u8 quit;
  u8 cancelled;
};

namespace {

void PutReplyWord(BtlAdapter *adapter, u32 word) {
  if (adapter->replyLength + 4 > BTL_REPLY_MAX) return;
  for (u32 i = 0; i < 4; i++) adapter->reply[adapter->replyLength++] = (u8)(word >> (8 * i));
}

void Log(const BattleClient *client, u32 command, const void *data, u32 length) {
  if (client->id != 0 || gBtlClientLogLength + 3 + length > CLIENT_LOG_SIZE) return;
  u8 *p = gBtlClientLog + gBtlClientLogLength;
  p[0] = (u8)command;
  p[1] = (u8)length;
  p[2] = (u8)(length >> 8);
  if (length) std::memcpy(p + 3, data, length);
  gBtlClientLogLength += 3 + length;
}

BtlServerFlow *Flow(const BattleClient *client) { return GetServerFlow(client->work); }

BattleVren *AtPos(const BattleClient *client, u32 pos) {
  BtlServerFlow *flow = Flow(client);
  if (!flow) return nullptr;
  const u8 id = GetExistVoskID(&flow->posTable, pos);
  return id == BTL_VREN_NONE ? nullptr : GetVoskParam(&client->work->serverCon, id);
}

// The first move with PP at the first foe, for each position the client covers.
void AnswerFight(BattleClient *client) {
  BtlMainWork *work = client->work;
  for (u32 i = 0; i < client->positions; i++) {
    BattleVren *v = AtPos(client, GetClientBattlePos(work, client->id, i));
    if (!v) continue;
    u32 move = 0;
    for (u32 slot = 0; slot < 4 && !move; slot++)
      if (MoveGetID(v, slot) && GetMovePP(v, slot)) move = MoveGetID(v, slot);
    u32 foe = BTL_POS_NONE;
    for (u32 pos = 0; pos < BTL_POSITIONS && foe == BTL_POS_NONE; pos++) {
      BattleVren *other = AtPos(client, pos);
      if (other && !IsAllyVrenID(GetVrenID(v), GetVrenID(other)) && !IsFainted(other)) foe = pos;
    }
    PutReplyWord(&client->adapter, BTL_ACTION_FIGHT | foe << 4 | move << 7);
  }
}

// The first able creature not in front and not chosen yet, per listed position of the client.
void AnswerChange(BattleClient *client, const u8 *positions, u32 count) {
  BtlMainWork *work = client->work;
  BattleParty *party = GetPartyData(&work->serverCon, client->id);
  u8 chosen[BTL_PARTY_MAX] = {};
  for (u32 k = 0; k < count; k++) {
    if (GetClientIDFromPos(work, positions[k]) != client->id) continue;
    const u32 slot = GetPosIndexInClient(work, positions[k]);
    u32 pick = BTL_PARTY_MAX;
    for (u32 i = client->positions; i < GetNumVrensInParty(party) && pick == BTL_PARTY_MAX; i++)
      if (!chosen[i] && CanVoskelBattle(BattleParty_GetVren(party, i))) pick = i;
    if (pick == BTL_PARTY_MAX) {
      PutReplyWord(&client->adapter, BTL_ACTION_SWITCH | slot << 4 | 1u << 10);
    } else {
      chosen[pick] = 1;
      PutReplyWord(&client->adapter, BTL_ACTION_SWITCH | slot << 4 | pick << 7);
    }
  }
}

// The next actions chunk of the recording, through the server's reading of
// it; a chunk that fails, or none left, cancels the playback.
void AnswerFromRecording(BattleClient *client) {
  BtlRecReader *reader = client->recReader;
  BattleServer *server = client->work->server;
  if (!reader || !server || client->cancelled) {
    client->cancelled = 1;
    return;
  }
  u32 &pos = reader->readPos[client->id];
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
    for (u32 i = 0; i < ClientActions_GetCount(actions, client->id); i++)
      PutReplyWord(&client->adapter, ClientActions_GetAction(actions, client->id, i));
    return;
  }
  client->cancelled = 1;
}

void Answer(BattleClient *client, u32 command, const u8 *data, u32 length) {
  BtlAdapter *adapter = &client->adapter;
  adapter->replyLength = 0;
  Log(client, command, data, length);
  switch (command) {
  case SVCMD_SELECT_ACTION:
    if (client->playback) {
      AnswerFromRecording(client);
    } else if (gBtlScriptedRead[client->id] < gBtlScriptedCount[client->id] &&
               gBtlScriptedRead[client->id] < SCRIPTED_TURNS) {
      const u8 *reply = gBtlScriptedReplies[client->id][gBtlScriptedRead[client->id]++];
      const u32 n = reply[0] < SCRIPTED_BYTES ? reply[0] : SCRIPTED_BYTES - 1;
      std::memcpy(adapter->reply, reply + 1, n);
      adapter->replyLength = n;
    } else {
      AnswerFight(client);
    }
    break;
  case SVCMD_CHANGE_END_TURN:
  case SVCMD_CHANGE_MID_TURN:
    if (client->playback) AnswerFromRecording(client);
    else AnswerChange(client, data, length);
    break;
  case SVCMD_ASK_ESCAPE:
    adapter->reply[0] = 0;
    adapter->replyLength = 1;
    break;
  case SVCMD_RECORD:
    if (client->recordLength + length <= BTL_REC_BUFFER) {
      std::memcpy(client->record + client->recordLength, data, length);
      client->recordLength += length;
    }
    break;
  case SVCMD_QUIT:
    std::memcpy(&client->escaped, data, length < sizeof client->escaped ? length : sizeof client->escaped);
    client->quit = 1;
    break;
  default: break;
  }
  adapter->replied = 1;
}

} // namespace

// Stand in for the battle client: a record on the given heap with its local adapter.
BattleClient *BattleClient_Create(BtlMainWork *work, VoskCon *, u32, void *, u32 client, u32 positions, u32, BOOL,
                                  BOOL playback, const MATHRandContext32 *, HeapID heap) {
  BattleClient *c = (BattleClient *)QJL_HeapAlloc(heap, sizeof(BattleClient), TRUE);
  c->work = work;
  c->id = (u8)client;
  c->positions = (u8)(positions < BTL_CLIENT_ACTIONS ? positions : BTL_CLIENT_ACTIONS);
  c->playback = playback ? 1 : 0;
  c->adapter.client = c;
  BtlClientIDList_Init(&c->escaped);
  return c;
}
// Stand in for the battle client: frees it.
void BattleClient_Delete(BattleClient *client) { QJL_HeapFree(client); }
// Stand in for the battle client: done once the quit command came, or at
// once where no server sends any.
BOOL BattleClient_Main(BattleClient *client) { return client->quit || (!client->work->server && !client->playback); }
// Stand in for the battle client: its local adapter.
BtlAdapter *BattleClient_GetAdapter(BattleClient *client) { return &client->adapter; }
// Stand in for the battle client: no view to keep.
void BattleClient_SetViewCore(BattleClient *, BtlvCore *) {}
// Stand in for the battle client: no command check to run.
void BattleClient_SetCmdCheckServer(BattleClient *, BattleServer *) {}
// Stand in for the battle client: the recording it answers from.
void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader) { client->recReader = reader; }
// Stand in for the battle client: the chunks it was sent.
const u8 *BattleClient_GetRecordData(BattleClient *client, u32 *length) {
  *length = client->recordLength;
  return client->recordLength ? client->record : nullptr;
}
// Stand in for the battle client: the escaped clients the quit command named.
void BattleClient_GetClientIDList(BattleClient *client, BtlClientIDList *out) { *out = client->escaped; }
// Stand in for the battle client: it ends at once.
void BattleClient_SetForceQuit(BattleClient *client) { client->quit = 1; }
// Stand in for the battle client: no chapter to skip to.
void BattleClient_StartChapterSkip(BattleClient *, u32) {}
// Stand in for the battle client: no chapter skip to end.
void BattleClient_EndChapterSkip(BattleClient *) {}
// Stand in for the battle client: no clock runs out.
BOOL BattleClient_IsGameTimeOver(BattleClient *) { return FALSE; }
// Stand in for the battle client: cancelled when its recording failed or ran out.
BOOL BattleClient_IsPlaybackCancelled(BattleClient *client) { return client->cancelled; }
// Stand in for the battle client: no item shooter to fill.
void BattleClient_AddShooterEnergy(BattleClient *, u32) {}

// Stand in for the adapters: nothing to start.
void BtlAdapter_InitSystem(u32) {}
// Stand in for the adapters: nothing to stop.
void BtlAdapter_QuitSystem(void) {}
// Stand in for a network adapter: with no network, every command is answered with nothing.
BtlAdapter *BtlAdapter_Create(void *, u32, BOOL, HeapID heap) {
  return (BtlAdapter *)QJL_HeapAlloc(heap, sizeof(BtlAdapter), TRUE);
}
void BtlAdapter_Delete(BtlAdapter *adapter) { QJL_HeapFree(adapter); }
void BtlAdapter_ResetState(BtlAdapter *adapter) {
  adapter->replied = 0;
  adapter->replyLength = 0;
}
// Stand in for the adapter: its client answers at once.
void BtlAdapter_SetCmd(BtlAdapter *adapter, u32 command, const void *data, u32 length) {
  adapter->replyLength = 0;
  if (adapter->client) Answer(adapter->client, command, (const u8 *)data, length);
  adapter->replied = 1;
}
BOOL BtlAdapter_WaitCmd(BtlAdapter *adapter) { return adapter->replied; }
const void *BtlAdapter_GetReturnData(BtlAdapter *adapter, u32 *size) {
  *size = adapter->replyLength;
  return adapter->reply;
}
void BtlAdapter_SetIdle(BtlAdapter *adapter) { adapter->replied = 0; }
void BtlAdapter_ClearNetReplies(void) {}
void BtlAdapter_Idle(void) {}

} // namespace QZ_NS
