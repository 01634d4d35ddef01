// The battle server's rounds. Every wait is a poll of the adapters that
// returns and is repeated next frame; a procedure's step counter says where
// the round stands.
#include "m1/btl_server.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_adapter.h"
#include "m1/btl_calc.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_vren.h"
#include "m1/game_beacon_sys.h"
#include "m1/key.h"
#include "m1/snd.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/touch.h"
#include "m1/vosk_con.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Drives a battle by running one current procedure per BattleServer_Main call; a procedure sends a
// command to the clients' adapters and moves on once they have replied. Replies are copied into
// the server's action table, the flow object turns that table into commands in the server's queue,
// and the queue is broadcast back. The flow's result code, kept between calls, picks what follows:
// another selection, a replacement round or the end. Clients must be attached before the first
// command goes out. A procedure that returns TRUE leads to the quit command, and the replies to
// that finish the battle.
QZ_MACHDATA char btl_server_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_server_sFileName", btl_server_sFileName, "u8")

namespace {
// Compared with BtlSetup_GetBattleType. The type picks the end procedure in
// BattleServer_ProcBattleEnd, and TYPE_VIEW_ONLY also makes BattleServer_ProcStart skip the rounds
// altogether.
enum : u32 { TYPE_WILD = 0, TYPE_TRAINER = 1, TYPE_FACILITY = 2, TYPE_COMM = 3, TYPE_VIEW_ONLY = 4 };
// In a wild battle these three values lead to an end command; another value there goes to the exit
// wait without one.
enum : u32 { RESULT_LOSE = 0, RESULT_WIN = 1, RESULT_DRAW = 2 };

// The client ID marks a slot as taken, not the adapter: a slot may be in use with a null adapter,
// which is why the loops below test both.
BOOL Used(const ServerClient &c) { return c.clientID != BTL_SERVER_NO_CLIENT; }

// Sends the bytes the flow's last run left in the queue. An empty queue still goes out as a
// command of size 0, so the replies must be awaited all the same.
void BroadcastQueue(BattleServer *s) { BattleServer_BroadcastCmdData(s, BTL_ACMD_SERVER_CMD, s->queue.buffer, s->queue.size); }

// A client's reply as actions: at most a row of them.
u32 ReplyActions(const ServerClient &c, const void **data) {
  u32 size = 0;
  *data = c.adapter ? BtlAdapter_GetReturnData(c.adapter, &size) : nullptr;
  if (!*data) return 0;
  // An action takes four bytes and a broken one at the end is dropped: 10 bytes give 2 actions,
  // while 16 bytes give 4, which the next line cuts to 3.
  const u32 n = size / 4;
  return n < BTL_CLIENT_ACTIONS_MAX ? n : BTL_CLIENT_ACTIONS_MAX;
}

// BattleServer_ProcBattleEnd reads the result back from the main module, so this has to run before
// that procedure does.
void StoreFlowResult(BattleServer *s) { SetBattleResult(s->main, BtlServerFlow_GetBattleResult(s->flow)); }

// The shape of the five end procedures: the command with the end data, the
// replies, then what follows.
BOOL EndProc(BattleServer *s, int *seq, u32 command, BOOL ends) {
  // The end data is filled in by BattleServer_ProcBattleEnd, which must have run first. The
  // default step comes one call after the replies were seen.
  switch (*seq) {
  case 0:
    BattleServer_BroadcastCmdData(s, command, s->endData, sizeof s->endData);
    (*seq)++;
    return FALSE;
  case 1:
    if (!BattleServer_AllClientsReplied(s)) return FALSE;
    BattleServer_FinishCmd(s);
    (*seq)++;
    return FALSE;
  default:
    // TRUE makes BattleServer_Main send the quit command at once; otherwise the exit wait decides
    // when that happens.
    if (ends) return TRUE;
    BattleServer_SetProc(s, BattleServer_ProcWaitExit);
    return FALSE;
  }
}
} // namespace

// ---------------------------------------------------------------- life and clients

BattleServer *BattleServer_Create(BtlMainModule *main, const void *random, VoskCon *con, u8 comm, u16 heap) {
  auto *s = (BattleServer *)QJL_HeapAllocate(heap, sizeof(BattleServer), TRUE, btl_server_sFileName, __LINE__);
  s->main = main;
  s->con = con;
  s->comm = comm;
  s->heap = heap;
  // The server keeps its own copy of the caller's random state and seeds the calculator from that
  // copy, before the flow is created.
  std::memcpy(s->random, random, sizeof s->random);
  BtlCalc_ResetRand(s->random);
  s->nickname = QJL_StrBufCreate(32, heap);
  // Client ID 0 is a valid ID, so an empty slot has to be marked with its own value before
  // anything tests the slots.
  for (ServerClient &c : s->clients) ServerClient_Clear(&c);
  // The flow writes into the server's own queue through this pointer, so the queue must outlive
  // the flow. The comm value arrives there as bagMode, where 1 turns on the position counts sent
  // before a selection.
  s->flow = BtlServerFlow_Create(s, main, con, &s->queue, comm, heap);
  // This points into the flow and is no copy: what the flow notes there later is what the quit
  // command sends. It is valid until the flow is deleted.
  s->escapeInfo = BtlServerFlow_GetClientIDList(s->flow);
  s->shiftEnemy = BTL_SERVER_NO_SHIFT_ENEMY;
  BattleServer_SetProc(s, BattleServer_ProcStart);
  return s;
}

// Forgets the adapter without deleting it; freeing the adapters the server owns is the work of
// BattleServer_Delete.
void ServerClient_Clear(ServerClient *client) {
  client->adapter = nullptr;
  client->party = nullptr;
  client->memberCount = 0;
  client->positions = 0;
  client->callerOwned = 0;
  client->clientID = BTL_SERVER_NO_CLIENT;
}

// With callerOwned set, BattleServer_Delete leaves the adapter to whoever attached it.
void ServerClient_Attach(ServerClient *client, BtlAdapter *adapter, u8 clientID, u8 callerOwned) {
  client->clientID = clientID;
  client->adapter = adapter;
  client->callerOwned = callerOwned;
}

// The member count is taken once, at this moment, and is not updated here if the party changes
// later. A null party counts 0 members.
void ServerClient_SetParty(ServerClient *client, BattleParty *party, u8 positions) {
  client->party = party;
  client->memberCount = party ? (u8)GetNumVrensInParty(party) : 0;
  client->positions = positions;
}

namespace {
ServerClient *Slot(BattleServer *s, u8 clientID) { return clientID < 4 ? &s->clients[clientID] : nullptr; }
// An ID of 4 or more is ignored without a sign to the caller. Without a VoskCon the slot is
// attached with no party and a member count of 0.
void Attach(BattleServer *s, BtlAdapter *adapter, u8 clientID, u8 positions, u8 callerOwned) {
  ServerClient *c = Slot(s, clientID);
  if (!c) return;
  ServerClient_Attach(c, adapter, clientID, callerOwned);
  ServerClient_SetParty(c, s->con ? GetPartyData(s->con, clientID) : nullptr, positions);
}
} // namespace

void BattleServer_AttachClient(BattleServer *server, BtlAdapter *adapter, u8 clientID, u8 positions) {
  Attach(server, adapter, clientID, positions, 1);
}

void BattleServer_AttachNetClient(BattleServer *server, NetHandle *handle, u8 clientID, u8 positions) {
  // The test has to come before the call below: the adapter is created as an argument, so for a
  // bad ID it would exist with no slot to own it.
  if (clientID >= 4) return;
  Attach(server, BtlAdapter_Create(handle, clientID, 1, server->heap), clientID, positions, 0);
}

void BattleServer_AttachCmdCheckClient(BattleServer *server, u8 clientID, u8 positions) {
  // With a null adapter the slot counts as used, yet broadcasts pass it by and it cannot hold up
  // BattleServer_AllClientsReplied.
  Attach(server, nullptr, clientID, positions, 0);
}

void BattleServer_ResetAdapters(BattleServer *server) {
  for (ServerClient &c : server->clients)
    if (Used(c) && c.adapter) BtlAdapter_ResetState(c.adapter);
}

// Starts over with the clients that are already attached: the slots and their parties stay, while
// the adapters and the flow's work are reset.
void BattleServer_Start(BattleServer *server) {
  BattleServer_SetProc(server, BattleServer_ProcStart);
  BattleServer_ResetAdapters(server);
  BtlServerFlow_ResetSystem(server->flow);
}

// The slots live inside the server and the flow holds a pointer to its queue, so the server's
// memory goes last. Adapters that came through BattleServer_AttachClient are left alone.
void BattleServer_Delete(BattleServer *server) {
  QJL_StrBufFree(server->nickname);
  BtlServerFlow_Delete(server->flow);
  for (ServerClient &c : server->clients)
    if (Used(c) && c.adapter && !c.callerOwned) BtlAdapter_Delete(c.adapter);
  QJL_HeapFree(server);
}

BOOL BattleServer_Main(BattleServer *server) {
  // Once the quit command is out, the procedure is not called again; this polls for the replies
  // and returns TRUE when the battle is over for each adapter.
  if (server->state == BTL_SERVER_QUIT_SENT) return BattleServer_AllClientsReplied(server);
  // The procedure gets the address of the server's own step counter, the one BattleServer_SetProc
  // sets to 0. A procedure that has called SetProc must therefore not write its step afterwards,
  // or the next one would start in the middle.
  if (server->proc(server, &server->seq)) {
    BattleServer_BroadcastCmdData(server, BTL_ACMD_QUIT, server->escapeInfo, sizeof(BtlClientIDList));
    server->state = BTL_SERVER_QUIT_SENT;
  }
  return FALSE;
}

// The caller's buffer must have room for a whole BtlClientIDList.
void BattleServer_GetClientIDList(const BattleServer *server, void *out) {
  std::memcpy(out, server->escapeInfo, sizeof(BtlClientIDList));
}

BtlServerFlow *BattleServer_GetFlow(BattleServer *server) { return server->flow; }

ServerClient *BattleServer_GetClient(BattleServer *server, u32 clientID) {
  return clientID < 4 ? BattleServer_GetClientNoCheck(server, clientID) : nullptr;
}

ServerClient *BattleServer_GetClientNoCheck(BattleServer *server, u32 clientID) {
  // The mask keeps the index inside the four slots, so 5 reads slot 1. Callers that need a bad ID
  // refused use BattleServer_GetClient.
  ServerClient *c = &server->clients[clientID & 3];
  return Used(*c) ? c : nullptr;
}

BOOL BattleServer_IsClientActive(const BattleServer *server, u32 clientID) {
  return clientID < 4 && Used(server->clients[clientID]);
}

// Tests that the slot is taken and nothing more; the switch mode setting itself is read in
// DoesSwitchModeNeedConfirming.
BOOL IsSwitchModeEnabled(const ServerClient *client) { return Used(*client); }

u8 ClientActions_GetCount(const BtlClientActions *actions, u32 clientID) { return actions->counts[clientID & 3]; }

// An index past the row yields action 0, but the client's count is not looked at: an index between
// the count and the row's end reads what an earlier round left.
BattleAction ClientActions_GetAction(const BtlClientActions *actions, u32 clientID, u32 index) {
  return index < BTL_CLIENT_ACTIONS_MAX ? actions->actions[clientID & 3][index] : 0;
}

// ---------------------------------------------------------------- services of the flow

void RequestChangeVoskel(BattleServer *server, u8 pos) {
  // The list keeps the order of the requests and holds a position once, since the flow may ask
  // again for a place that is still empty. Requests beyond the list's size are dropped.
  for (u32 i = 0; i < server->changeCount; i++)
    if (server->changeRequests[i] == pos) return;
  if (server->changeCount < BTL_SERVER_CHANGE_REQUESTS) server->changeRequests[server->changeCount++] = pos;
}

// The flow calls this when it sets up a new run, so the requests that the server then broadcasts
// are those of the latest round.
void BattleServer_ClearChangeRequests(BattleServer *server) { server->changeCount = 0; }
void BattleServer_AddPayDayMoney(BattleServer *server, u32 amount) { AddBonusMoney(server->main, amount); }
void BattleServer_SetDoublePrizeMoney(BattleServer *server) { SetMoneyDoubled(server->main); }

void BattleServer_SendNicknameBeacon(BattleServer *server, u8 battler) {
  const BattleVren *vren = server->con ? GetVoskParam(server->con, battler) : nullptr;
  if (!vren) return;
  // The server's one string buffer is refilled for each beacon, so its text lasts until the next
  // call.
  VoskParty_GetParam(GetSrcData(vren), 115, server->nickname);
  GameBeaconSys_SendNickname(server->nickname);
}

void BattleServer_NotifyCapture(BattleServer *server, u8 battler) {
  const BattleVren *vren = server->con ? GetVoskParam(server->con, battler) : nullptr;
  // Without a battler neither the beacon nor the two records are touched, so they stay in step
  // with each other.
  if (!vren) return;
  GameBeaconSys_SendCapture(GetBattleVrenSpecies(vren));
  IncRecord(server->main, 7);
  IncRecord(server->main, 84);
}

// ---------------------------------------------------------------- round operations

void BattleServer_BroadcastCmdData(BattleServer *server, u32 command, const void *data, u32 size) {
  // The clear takes no adapter and so is done once per broadcast, before the first adapter gets
  // its command.
  BtlAdapter_ClearNetReplies();
  for (ServerClient &c : server->clients)
    if (Used(c) && c.adapter) BtlAdapter_SetCmd(c.adapter, command, data, size);
}

void BattleServer_BroadcastCmd(BattleServer *server, u32 command) {
  BattleServer_BroadcastCmdData(server, command, nullptr, 0);
}

void BattleServer_SendCmdToClient(BattleServer *server, u32 command, u32 clientID, const void *data, u32 size) {
  ServerClient *c = BattleServer_GetClient(server, clientID);
  if (!c || !c->adapter) return;
  // This adapter may still hold the command it has just answered, so it is set idle before the new
  // one. The other adapters are not touched and keep their replies.
  BtlAdapter_SetIdle(c->adapter);
  BtlAdapter_SetCmd(c->adapter, command, data, size);
}

BOOL BattleServer_AllClientsReplied(BattleServer *server) {
  // There is no early exit: each adapter is polled on each call, even after one was found waiting.
  // With no adapter attached the answer is TRUE, so the steps run on without clients.
  BOOL all = TRUE;
  for (ServerClient &c : server->clients)
    if (Used(c) && c.adapter && !BtlAdapter_WaitCmd(c.adapter)) all = FALSE;
  return all;
}

void BattleServer_FinishCmd(BattleServer *server) {
  for (ServerClient &c : server->clients)
    if (Used(c) && c.adapter) BtlAdapter_SetIdle(c.adapter);
}

void BattleServer_StoreClientActions(BattleServer *server) {
  for (u32 id = 0; id < 4; id++) {
    // The count is cleared before the slot is tested, so an unused slot ends with 0 and the old
    // actions still in its row are not read as new ones.
    server->actions.counts[id] = 0;
    const ServerClient &c = server->clients[id];
    if (!Used(c)) continue;
    const void *reply = nullptr;
    const u32 n = ReplyActions(c, &reply);
    // The copy is skipped for n = 0, where the reply pointer may be null. Three actions copy 12
    // bytes, which fills the row.
    if (n) std::memcpy(server->actions.actions[id], reply, 4 * n);
    server->actions.counts[id] = (u8)n;
  }
}

void BattleServer_SetProc(BattleServer *server, BattleServerProc proc) {
  // The step must go back to 0 along with the change, because the procedures share one counter and
  // number their steps independently.
  server->proc = proc;
  server->seq = 0;
}

void BattleServer_SetSelectActionProc(BattleServer *server) {
  BattleServer_SetProc(server, BattleServer_ProcSelectAction);
}

void BattleServer_SendRecStartChunk(BattleServer *server, u32 chapter) {
  BtlRecTool_Init(&server->recTool, 1);
  u32 size = 0;
  const u8 *chunk = BtlRecTool_MakeTurnChunk(&server->recTool, &size, chapter);
  BattleServer_BroadcastCmdData(server, BTL_ACMD_RECORD, chunk, size);
}

// Reads the replies from the adapters and not from the action table, so it must run before the
// next command is sent. A missing reply is still entered, with 0 actions.
const u8 *BattleServer_MakeRecActionsChunk(BattleServer *server, u8 roundKind, u32 chapter, u32 *size) {
  BtlRecTool_Init(&server->recTool, chapter);
  for (const ServerClient &c : server->clients) {
    if (!Used(c) || !c.adapter) continue;
    u32 replySize = 0;
    const void *reply = BtlAdapter_GetReturnData(c.adapter, &replySize);
    BtlRecTool_AddClientActions(&server->recTool, c.clientID, (const BattleAction *)reply, reply ? replySize / 4 : 0);
  }
  return BtlRecTool_FinishChunk(&server->recTool, roundKind, size);
}

BOOL BattleServer_SendRecActionsChunk(BattleServer *server, u8 roundKind, u32 chapter) {
  u32 size = 0;
  const u8 *chunk = BattleServer_MakeRecActionsChunk(server, roundKind, chapter, &size);
  // FALSE means that nothing was sent. The callers then skip the step that waits for replies to
  // the record.
  if (!chunk) return FALSE;
  BattleServer_BroadcastCmdData(server, BTL_ACMD_RECORD, chunk, size);
  return TRUE;
}

u32 BattleServer_IsActionChapter(BattleServer *) { return 1; }

BOOL DoesSwitchModeNeedConfirming(BattleServer *server) {
  // The shift question comes up when somebody else has to replace a battler, so with no request
  // there is nothing to ask.
  if (!IsSwitchMode(server->main) || server->changeCount == 0) return FALSE;
  // A request for one of client 0's own positions rules the question out, because that client's
  // reply is then a replacement already.
  for (u32 i = 0; i < server->changeCount; i++)
    if (GetClientIDFromPos(server->main, server->changeRequests[i]) == 0) return FALSE;
  const BattleParty *party = GetPartyData(server->con, GetPlayerClientID(server->main));
  // With a single live member left there would be nobody to shift to.
  return party && GetAlivePartyCount(party) > 1;
}

// Looks at the first action client 1 has just sent and returns the ID of the battler it will bring
// in. It must run while that reply is still held by the adapter. Each way of finding none gives
// BTL_SERVER_NO_SHIFT_ENEMY.
u8 GetNextEnemyForSwitchMode(BattleServer *server) {
  const ServerClient &c = server->clients[1];
  if (!Used(c)) return BTL_SERVER_NO_SHIFT_ENEMY;
  const void *reply = nullptr;
  if (!ReplyActions(c, &reply)) return BTL_SERVER_NO_SHIFT_ENEMY;
  BattleAction first;
  std::memcpy(&first, reply, 4);
  if (BattleAction_GetAction(first) != BTL_ACTION_SWITCH) return BTL_SERVER_NO_SHIFT_ENEMY;
  // Bits 7 to 9 hold the party index and the shift binds before the mask: 256 >> 7 is 2, and 2 & 7
  // picks party member 2.
  const BattleVren *vren = GetClientVrenData(server->con, 1, first >> 7 & 7);
  return vren ? GetVrenID(vren) : (u8)BTL_SERVER_NO_SHIFT_ENEMY;
}

// ---------------------------------------------------------------- a verifying client's copy

void BattleServer_ReadRecActions(BattleServer *server, const void *chunk, u32 size) {
  // Clients that have no group in the chunk must end with 0 actions and not with those of the
  // round before.
  for (u8 &count : server->actions.counts) count = 0;
  BtlRecTool_SetData(&server->recTool, chunk, size);
  u32 pos = 0;
  u8 client = 0, count = 0;
  BattleAction group[BTL_REC_GROUP_ACTIONS];
  while (BtlRecTool_ReadClientActions(&server->recTool, &pos, &client, &count, group)) {
    // A row holds three actions; a longer group keeps its first three.
    const u32 n = count < BTL_CLIENT_ACTIONS_MAX ? (u32)count : (u32)BTL_CLIENT_ACTIONS_MAX;
    std::memcpy(server->actions.actions[client], group, 4 * n);
    server->actions.counts[client] = (u8)n;
  }
}

// Runs the same step of the battle on this side and compares the commands it makes with the ones
// received. TRUE means they differ. The kinds that take actions need BattleServer_ReadRecActions
// called first.
BOOL BattleServer_CheckCmdMismatch(BattleServer *server, u32 kind, const void *cmd, u32 size) {
  // A kind with no case below leaves the queue empty, so it matches a received size of 0 and
  // nothing else.
  BtlServerCmdQueue_Init(&server->queue);
  switch (kind) {
  case 1:
    BtlServerFlow_PrepareTurn(server->flow);
    BtlServerFlow_RunTurn(server->flow, &server->actions);
    break;
  case 2:
    BtlServerFlow_PrepareFaintSwitch(server->flow);
    BtlServerFlow_RunFaintSwitch(server->flow, &server->actions);
    break;
  case 3:
    BtlServerFlow_PrepareMidTurnSwitch(server->flow);
    BtlServerFlow_RunMidTurnSwitch(server->flow, &server->actions);
    break;
  case 4: BtlServerFlow_StartBattle(server->flow); break;
  default: break;
  }
  // Sizes are compared first: 12 bytes against 16 is a mismatch without a look at the contents,
  // and the comparison below never runs past the shorter block.
  if (server->queue.size != size) return TRUE;
  return size && QJL_STD_MemCmp(server->queue.buffer, cmd, size) != 0;
}

// ---------------------------------------------------------------- procedures

BOOL BattleServer_ProcStart(BattleServer *server, int *seq) {
  switch (*seq) {
  case 0:
    BattleServer_BroadcastCmd(server, BTL_ACMD_SETUP_VIEW);
    (*seq)++;
    break;
  case 1:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    // A view-only battle has neither a record nor flow commands; it leaves here for the end, where
    // the default case takes it.
    if (BtlSetup_GetBattleType(server->main) == TYPE_VIEW_ONLY) {
      BattleServer_SetProc(server, BattleServer_ProcBattleEnd);
      break;
    }
    // The flow runs first, as the argument, and leaves the opening commands in the queue. They
    // stay there while the record chunk is sent and answered, and go out in step 3, so nothing may
    // empty the queue in between.
    BattleServer_SendRecStartChunk(server, BtlServerFlow_StartBattle(server->flow));
    (*seq)++;
    break;
  case 2:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    (*seq)++;
    break;
  case 3:
    BroadcastQueue(server);
    (*seq)++;
    break;
  case 4:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    BattleServer_SetSelectActionProc(server);
    break;
  }
  return FALSE;
}

BOOL BattleServer_ProcSelectAction(BattleServer *server, int *seq) {
  switch (*seq) {
  case 0:
    // TRUE means that the queue holds position counts to send. Otherwise step 1 is skipped, since
    // there would be no command to wait for.
    if (ServerControl_RunBagModeSetup(server->flow)) {
      BroadcastQueue(server);
      *seq = 1;
    } else {
      *seq = 2;
    }
    break;
  case 1:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    *seq = 2;
    break;
  case 2:
    BattleServer_BroadcastCmd(server, BTL_ACMD_SELECT_ACTION);
    *seq = 3;
    break;
  case 3:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    // Time is tested before the replies are used, so a selection that ends after the limit is
    // neither stored nor recorded.
    if (IsGameTimeUp(server->main)) {
      BattleServer_SetProc(server, BattleServer_ProcTimeUp);
    } else if (BtlMain_CheckOwnWindowDone(server->main)) {
      BattleServer_SetProc(server, BattleServer_ProcBattleEnd);
    } else {
      // The replies are copied before the record chunk goes out, because that broadcast gives the
      // adapters a new command.
      BattleServer_StoreClientActions(server);
      *seq = BattleServer_SendRecActionsChunk(server, BTL_REC_ROUND_SELECT, BattleServer_IsActionChapter(server)) ? 4 : 5;
    }
    break;
  case 4:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    *seq = 5;
    break;
  case 5:
    // This marks the turn as new and sets its first action to 0. It is a step of its own because a
    // turn that goes on must not pass through it again.
    BtlServerFlow_PrepareTurn(server->flow);
    BattleServer_FinishCmd(server);
    *seq = 6;
    [[fallthrough]];
  case 6:
    // The flow builds its order from the stored actions on a turn's first run; later runs of the
    // same turn resume where the last one stopped.
    server->flowResult = BtlServerFlow_RunTurn(server->flow, &server->actions);
    BroadcastQueue(server);
    *seq = 7;
    break;
  case 7:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    // The result is acted on only now, after the clients have answered the commands of the run
    // that gave it.
    switch (server->flowResult) {
    case BTL_FLOW_NEXT_TURN: BattleServer_SetSelectActionProc(server); break;
    case BTL_FLOW_MID_TURN_CHANGE: BattleServer_SetProc(server, BattleServer_ProcChangeVoskelMidTurn); break;
    case BTL_FLOW_FAINT_CHANGE:
      // A wild battle in style 0 first asks whether to flee; the others go straight to the
      // replacements.
      if (BtlSetup_GetBattleType(server->main) != TYPE_WILD || BtlSetup_GetBattleStyle(server->main) != 0)
        BattleServer_SetProc(server, BattleServer_ProcChangeVoskelEndTurn);
      else
        BattleServer_SetProc(server, BattleServer_ProcAskEscape);
      break;
    // Back to step 6, not 5: preparing again would rebuild the order and repeat actions that are
    // already done.
    case BTL_FLOW_CONTINUE: *seq = 6; break;
    case BTL_FLOW_DECIDED:
      StoreFlowResult(server);
      BattleServer_SetProc(server, BattleServer_ProcBattleEnd);
      break;
    case BTL_FLOW_CAUGHT:
      // A catch stores its result through the caught battler's position instead of taking the
      // flow's battle result.
      BtlMain_StoreSlotNthResult(server->main, ServerControl_GetChosenSlot(server->flow));
      BattleServer_SetProc(server, BattleServer_ProcBattleEnd);
      break;
    // A result with no case above ends the battle here, without an end command or the exit wait.
    default: return TRUE;
    }
    break;
  }
  return FALSE;
}

BOOL BattleServer_ProcAskEscape(BattleServer *server, int *seq) {
  switch (*seq) {
  case 0:
    BattleServer_BroadcastCmd(server, BTL_ACMD_ASK_ESCAPE);
    *seq = 1;
    break;
  case 1: {
    if (!BattleServer_AllClientsReplied(server)) break;
    ServerClient *player = BattleServer_GetClient(server, GetPlayerClientID(server->main));
    u32 size = 0;
    const u8 *reply = player && player->adapter ? (const u8 *)BtlAdapter_GetReturnData(player->adapter, &size) : nullptr;
    // Fleeing needs a reply whose first byte is not 0. A missing player slot, adapter or reply
    // counts as staying.
    const BOOL flee = reply && size && reply[0] != 0;
    BattleServer_FinishCmd(server);
    if (flee) {
      // For this procedure flowResult holds TryEscape's yes or no and not one of the flow's result
      // codes; step 2 reads it that way.
      server->flowResult = BtlServerFlow_TryEscape(server->flow);
      BroadcastQueue(server);
      *seq = 2;
    } else {
      BattleServer_SetProc(server, BattleServer_ProcChangeVoskelEndTurn);
    }
    break;
  }
  case 2:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    if (server->flowResult) return TRUE;
    BattleServer_SetProc(server, BattleServer_ProcChangeVoskelEndTurn);
    break;
  }
  return FALSE;
}

namespace {
// The two replacement rounds: after fainting at a turn's end (with the
// shift question) and during a turn. Both ask for the replacements, record
// them and run the flow until it gives another result.
BOOL ChangeRound(BattleServer *s, int *seq, BOOL midTurn) {
  switch (*seq) {
  case 0:
    // Each request is one byte, so the count of requests is also the size of the data.
    BattleServer_BroadcastCmdData(s, midTurn ? BTL_ACMD_SELECT_MID_TURN_CHANGE : BTL_ACMD_SELECT_FAINT_CHANGE,
                                  s->changeRequests, s->changeCount);
    *seq = 1;
    break;
  case 1:
    if (!BattleServer_AllClientsReplied(s)) break;
    // The player's answer to the shift question replaces his reply.
    if (!midTurn && DoesSwitchModeNeedConfirming(s)) {
      // Client 1's reply is read here, before step 2 sets the adapters idle. The enemy's ID is
      // kept in the server, as it is sent by address.
      s->shiftEnemy = GetNextEnemyForSwitchMode(s);
      BattleServer_SendCmdToClient(s, BTL_ACMD_CONFIRM_SHIFT, 0, &s->shiftEnemy, 1);
    }
    *seq = 2;
    break;
  case 2:
    if (!BattleServer_AllClientsReplied(s)) break;
    BattleServer_FinishCmd(s);
    // The battle may have been ended while the clients were choosing; their replies are then left
    // unused.
    if (BtlMain_CheckOwnWindowDone(s->main)) {
      BattleServer_SetProc(s, BattleServer_ProcBattleEnd);
      break;
    }
    BattleServer_StoreClientActions(s);
    *seq = BattleServer_SendRecActionsChunk(s, midTurn ? BTL_REC_ROUND_TURN_CHANGE : BTL_REC_ROUND_FAINT_CHANGE, 0) ? 3
                                                                                                                    : 4;
    break;
  case 3:
    if (!BattleServer_AllClientsReplied(s)) break;
    BattleServer_FinishCmd(s);
    *seq = 4;
    break;
  case 4:
    BattleServer_FinishCmd(s);
    // Done once per round. A result of BTL_FLOW_CONTINUE returns to step 5, past this line, so
    // that the replacements are not carried out twice.
    if (midTurn) BtlServerFlow_PrepareMidTurnSwitch(s->flow);
    else BtlServerFlow_PrepareFaintSwitch(s->flow);
    *seq = 5;
    [[fallthrough]];
  case 5:
    if (midTurn) {
      BtlServerCmdQueue_Init(&s->queue);
      // After its replacements the mid-turn run also goes on with the actions left over from the
      // interrupted turn.
      s->flowResult = BtlServerFlow_RunMidTurnSwitch(s->flow, &s->actions);
    } else {
      s->flowResult = BtlServerFlow_RunFaintSwitch(s->flow, &s->actions);
    }
    BroadcastQueue(s);
    *seq = 6;
    break;
  case 6:
    if (!BattleServer_AllClientsReplied(s)) break;
    BattleServer_FinishCmd(s);
    switch (s->flowResult) {
    // Restarting the same round at step 0 sends the requests that the last run collected. A
    // replacement round after fainting that gets the mid-turn result goes to a new selection
    // instead.
    case BTL_FLOW_MID_TURN_CHANGE:
    case BTL_FLOW_FAINT_CHANGE:
      // The same round again, or from the mid-turn round on to the fainted ones.
      if ((s->flowResult == BTL_FLOW_MID_TURN_CHANGE) == (midTurn != 0)) *seq = 0;
      else if (midTurn) BattleServer_SetProc(s, BattleServer_ProcChangeVoskelEndTurn);
      else BattleServer_SetSelectActionProc(s);
      break;
    case BTL_FLOW_CONTINUE: *seq = 5; break;
    case BTL_FLOW_DECIDED:
      StoreFlowResult(s);
      BattleServer_SetProc(s, BattleServer_ProcBattleEnd);
      break;
    // An escape returns TRUE, so the quit command follows with no end procedure between.
    case BTL_FLOW_ESCAPED: return TRUE;
    default: BattleServer_SetSelectActionProc(s); break;
    }
    break;
  }
  return FALSE;
}
} // namespace

BOOL BattleServer_ProcChangeVoskelEndTurn(BattleServer *server, int *seq) { return ChangeRound(server, seq, FALSE); }
BOOL BattleServer_ProcChangeVoskelMidTurn(BattleServer *server, int *seq) { return ChangeRound(server, seq, TRUE); }

BOOL BattleServer_ProcBattleEnd(BattleServer *server, int *) {
  const u16 player = (u16)GetPlayerClientID(server->main), result = (u16)GetBattleResult(server->main);
  // The end data is two 16-bit values, the player's client ID at byte 0 and the result at byte 2;
  // player 1 with a win stores 1 and 1. It is set here even for endings that do not send it.
  std::memcpy(server->endData, &player, 2);
  std::memcpy(server->endData + 2, &result, 2);
  switch (BtlSetup_GetBattleType(server->main)) {
  case TYPE_WILD:
    if (result == RESULT_WIN) BattleServer_SetProc(server, BattleServer_ProcWildWin);
    else if (result == RESULT_LOSE || result == RESULT_DRAW) BattleServer_SetProc(server, BattleServer_ProcWildLose);
    else BattleServer_SetProc(server, BattleServer_ProcWaitExit);
    break;
  case TYPE_TRAINER: BattleServer_SetProc(server, BattleServer_ProcTrainerEnd); break;
  case TYPE_FACILITY: BattleServer_SetProc(server, BattleServer_ProcFacilityEnd); break;
  case TYPE_COMM: BattleServer_SetProc(server, BattleServer_ProcCommEnd); break;
  // Other types, view-only among them, send no end command, so the winning music is started from
  // here.
  default:
    if (result == RESULT_WIN) QJL_SndBGMPlay(GetWinBGM(server->main), 0xFFFF);
    BattleServer_SetProc(server, BattleServer_ProcWaitExit);
    break;
  }
  return FALSE;
}

BOOL BattleServer_ProcTrainerEnd(BattleServer *server, int *seq) {
  return EndProc(server, seq, BTL_ACMD_END_TRAINER, FALSE);
}
BOOL BattleServer_ProcFacilityEnd(BattleServer *server, int *seq) {
  // With a communication mode set, the facility battle quits as soon as the clients have replied;
  // otherwise it waits for the player.
  return EndProc(server, seq, BTL_ACMD_END_FACILITY, GetCommMode(server->main) != 0);
}
BOOL BattleServer_ProcCommEnd(BattleServer *server, int *seq) { return EndProc(server, seq, BTL_ACMD_END_COMM, TRUE); }
BOOL BattleServer_ProcWildWin(BattleServer *server, int *seq) {
  return EndProc(server, seq, BTL_ACMD_END_WILD_WIN, FALSE);
}
BOOL BattleServer_ProcWildLose(BattleServer *server, int *seq) {
  return EndProc(server, seq, BTL_ACMD_END_WILD_LOSE, FALSE);
}

BOOL BattleServer_ProcWaitExit(BattleServer *server, int *) {
  // A playback has nobody to press a key, so it leaves at once. Otherwise either of the two lowest
  // key bits or a touch will do.
  return IsRecPlayMode(server->main) || (GCTX_HIDGetPressedKeys() & 3) != 0 || QJL_HIDIsTouchPressed();
}

BOOL BattleServer_ProcTimeUp(BattleServer *server, int *seq) {
  switch (*seq) {
  case 0: {
    u32 size = 0;
    // The timeout is put on record and answered first; only then are the clients told that time is
    // up.
    const u8 *chunk = BtlRecTool_MakeTimeoutChunk(&server->recTool, &size);
    BattleServer_BroadcastCmdData(server, BTL_ACMD_RECORD, chunk, size);
    *seq = 1;
    break;
  }
  case 1:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    BattleServer_BroadcastCmd(server, BTL_ACMD_TIME_UP);
    *seq = 2;
    break;
  case 2:
    if (!BattleServer_AllClientsReplied(server)) break;
    BattleServer_FinishCmd(server);
    // No action decided this battle, so the flow is asked for the result as things stand, before
    // the end procedure reads it.
    StoreFlowResult(server);
    BattleServer_SetProc(server, BattleServer_ProcBattleEnd);
    break;
  }
  return FALSE;
}

} // namespace QZ_NS
