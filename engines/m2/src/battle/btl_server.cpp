// The battle server: sends its commands to the clients, collects their
// replies, lets the flow compute each turn into the command queue, records
// the chunks of a recorded battle and ends the battle by its type.
//
// Replies and recorded chunks come from another machine or a file, so their
// lengths, client ids, counts and action words are bounded before use; a
// failing action word is stored as no action.
#include <cstring>

#include "m2/btl_server.h"

#include "m2/btl_adapter.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/dide_dovuvi.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"

namespace QZ_NS {

namespace {
// Drives a battle as a state machine. Each call of BattleServer_Main runs the current state
// function with its step counter; once a state returns TRUE, the quit command goes out and the
// server is done when every client has answered. Most steps are half an exchange: a broadcast,
// then a wait until all adapters have replied. In a turn, the replies are checked into the
// actions, sent out as a record chunk and given to the flow, which fills the command queue; the
// queue is broadcast, and the flow's result picks the next state. Clients have to be attached
// before the first call.
enum : u32 {
  SLOT_FREE = 255,
  QUIT_SENT = 2,
  NICKNAME_CHARS = 32,
  RECORD_CAPTURES = 7,
  RECORD_CAPTURES_TOTAL = 84,
  AVENUE_ACTIVITY_CAPTURE = 31,
  SETUP_FLAG_BEACON_A = 0x4000,
  SETUP_FLAG_BEACON_B = 0x8000,
};
} // namespace

struct ServerClient {
  // Null for a command-check client; the exchange functions skip such a slot.
  BtlAdapter *adapter;
  BattleParty *party;
  u8 creatureCount;
  u8 posCount;
  // Set when the adapter was passed in from outside, which tells BattleServer_Delete to leave it
  // alone.
  u8 localAdapter;
  // The slot's own index, or SLOT_FREE. Zero can't mark a free slot, because it is a real client
  // id.
  u8 id;
};

// TRUE ends the server's run and leads to the quit command. The step pointer is the server's own
// step field, so what a state writes there is where it resumes on the next call.
typedef BOOL (*BtlServerState)(BattleServer *server, u32 *step);

struct BattleServer {
  BtlServerState state;
  u32 step;
  BtlMainWork *work;
  VoskCon *container;
  ServerClient clients[BTL_CLIENTS];
  BtlServerFlow *flow;
  // Held from the step that runs the flow to the one that acts on it, after the clients have
  // worked through the queue.
  s32 turnResult;
  u32 commFlag;
  u64 seeds[3];
  BtlRecTool recTool;
  // Two 16-bit values, low byte first: the player's client id, then the result. Player 1 with
  // result 2 is 01 00 02 00.
  u8 endReport[4];
  QJL_StrBuf *nickname;
  // Owned by the flow and valid only as long as it lives; sent along with the quit command.
  BtlClientIDList *escapedClients;
  BtlClientActions actions;
  // Kept in the server so that the address handed to the adapter outlasts the call that sends it.
  u8 nextEnemy;
  u8 quitState;
  BtlServerCmdQueue queue;
  BtlServerCmdQueue *queueRef;
  // The positions that need a replacement, without duplicates, in order of request; only the first
  // changeCount entries count.
  u8 changePos[BTL_POSITIONS];
  u8 changeCount;
  u16 heapId;
};

namespace {

BOOL ProcStart(BattleServer *server, u32 *step);
BOOL ProcSelectAction(BattleServer *server, u32 *step);
BOOL ProcAskEscape(BattleServer *server, u32 *step);
BOOL ProcChangeVoskelEndTurn(BattleServer *server, u32 *step);
BOOL ProcChangeVoskelMidTurn(BattleServer *server, u32 *step);
BOOL ProcBattleEnd(BattleServer *server, u32 *step);
BOOL ProcTrainerEnd(BattleServer *server, u32 *step);
BOOL ProcFacilityEnd(BattleServer *server, u32 *step);
BOOL ProcCommEnd(BattleServer *server, u32 *step);
BOOL ProcWildWin(BattleServer *server, u32 *step);
BOOL ProcWildLose(BattleServer *server, u32 *step);
BOOL ProcWaitExit(BattleServer *server, u32 *step);
BOOL ProcTimeUp(BattleServer *server, u32 *step);

// The step is reset along with the state. A state must not write its step after this call, or the
// new state would begin at that step.
void SetState(BattleServer *server, BtlServerState state) {
  server->state = state;
  server->step = 0;
}

BOOL InUse(const ServerClient &c) { return c.id != SLOT_FREE; }

// ---- exchange primitives

void BroadcastCmdData(BattleServer *server, u32 command, const void *data, u32 length) {
  // Old replies are cleared before the first command goes out; a clear after it could drop an
  // answer to the new command.
  BtlAdapter_ClearNetReplies();
  for (ServerClient &c : server->clients)
    if (InUse(c) && c.adapter) BtlAdapter_SetCmd(c.adapter, command, data, length);
  BtlAdapter_Idle();
}
void BroadcastCmd(BattleServer *server, u32 command) { BroadcastCmdData(server, command, nullptr, 0); }
void BroadcastQueue(BattleServer *server) {
  BroadcastCmdData(server, SVCMD_SERVER_QUEUE, server->queue.buffer, server->queue.length);
}

// The loop doesn't stop at the first adapter still busy, so each one is polled on every call. With
// no adapters at all the answer is TRUE at once.
BOOL AllClientsReplied(BattleServer *server) {
  BOOL all = TRUE;
  for (ServerClient &c : server->clients)
    if (InUse(c) && c.adapter && !BtlAdapter_WaitCmd(c.adapter)) all = FALSE;
  return all;
}

// States read the replies after Wait has idled the adapters, so going idle has to leave the
// returned data in place.
void FinishCmd(BattleServer *server) {
  for (ServerClient &c : server->clients)
    if (InUse(c) && c.adapter) BtlAdapter_SetIdle(c.adapter);
}

// Returns TRUE once every client replied, and finishes the exchange.
BOOL Wait(BattleServer *server) {
  if (!AllClientsReplied(server)) return FALSE;
  FinishCmd(server);
  return TRUE;
}

// Idles and restarts this one adapter alone, so the others keep the replies they have already
// given.
void SendCmdToClient(BattleServer *server, u32 command, u32 client, const void *data, u32 length) {
  if (client >= BTL_CLIENTS || !InUse(server->clients[client]) || !server->clients[client].adapter) return;
  BtlAdapter_SetIdle(server->clients[client].adapter);
  BtlAdapter_SetCmd(server->clients[client].adapter, command, data, length);
}

const u8 *Reply(BattleServer *server, u32 client, u32 *size) {
  *size = 0;
  // The size is 0 whenever the pointer is null, so callers may test the size alone before reading.
  if (client >= BTL_CLIENTS || !InUse(server->clients[client]) || !server->clients[client].adapter) return nullptr;
  const u8 *data = (const u8 *)BtlAdapter_GetReturnData(server->clients[client].adapter, size);
  if (!data) *size = 0;
  return data;
}

// Low byte first and independent of alignment; four bytes must be readable. The casts keep the top
// byte from being shifted into the sign of an int.
u32 ReadWord(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// ---- action words from outside

BOOL IsInFront(BattleServer *server, u32 client, u32 partyIndex) {
  BattleVren *v = BattleParty_GetVren(server->clients[client].party, partyIndex);
  if (!v) return FALSE;
  // Creatures are compared by id at each position the client covers. Without a flow nothing counts
  // as being in front.
  for (u32 i = 0; i < server->clients[client].posCount; i++) {
    const u32 pos = GetClientBattlePos(server->work, client, i);
    const BtlServerFlow *flow = server->flow;
    if (pos < BTL_POSITIONS && flow && GetExistVoskID(&flow->posTable, pos) == GetVrenID(v)) return TRUE;
  }
  return FALSE;
}

// A word that fails any check becomes no action: a kind past the known ones,
// a target past the positions, a switch to a slot the client doesn't cover or
// to a party index past its party, to a fainted creature or to one already in
// front, an item where the bag is closed.
u32 CheckActionWord(BattleServer *server, u32 client, u32 word) {
  // Bits 0 to 3 hold the kind, 4 to 6 the target, 7 to 9 the party index. For example, 0x1A3 is
  // kind 3, target 2, party index 3, with bit 10 clear.
  const u32 kind = word & 0xF;
  if (kind > BTL_ACTION_END) return 0;
  const u32 target = word >> 4 & 7;
  if (target > BTL_POS_NONE) return 0;
  if (kind == BTL_ACTION_SWITCH && !(word >> 10 & 1)) {
    const ServerClient &c = server->clients[client];
    const u32 partyIndex = word >> 7 & 7;
    // For a switch, the target is the client's own slot number, from 0 to posCount - 1, not a
    // position on the field. The index is checked against the party here, before the creature is
    // fetched.
    if (target >= c.posCount || partyIndex >= GetNumVrensInParty(c.party)) return 0;
    BattleVren *v = BattleParty_GetVren(c.party, partyIndex);
    if (!v || IsFainted(v) || IsInFront(server, client, partyIndex)) return 0;
  }
  if (kind == BTL_ACTION_ITEM && !IsBagEnabled(server->work)) return 0;
  return word;
}

void StoreClientActions(BattleServer *server) {
  for (u32 id = 0; id < BTL_CLIENTS; id++) {
    // Cleared for free slots as well, so no count from an earlier turn survives.
    server->actions.counts[id] = 0;
    const ServerClient &c = server->clients[id];
    if (!InUse(c)) continue;
    u32 size = 0;
    const u8 *data = Reply(server, id, &size);
    // Only whole words count: a reply of 11 bytes holds 2 actions and the rest is ignored. A
    // missing reply has size 0, so its null pointer is never read.
    u32 n = size / 4;
    const u32 most = c.posCount < (u32)BTL_CLIENT_ACTIONS ? (u32)c.posCount : (u32)BTL_CLIENT_ACTIONS;
    if (n > most) n = most;
    // A rejected word is stored as 0 in its place, so the words after it keep their index.
    for (u32 i = 0; i < n; i++) server->actions.words[id][i] = CheckActionWord(server, id, ReadWord(data + 4 * i));
    server->actions.counts[id] = (u8)n;
  }
}

// ---- recording chunks

void SendTurnChunk(BattleServer *server, u32 value) {
  u32 length = 0;
  const u8 *chunk = BtlRecTool_MakeTurnChunk(&server->recTool, &length, value);
  BroadcastCmdData(server, SVCMD_RECORD, chunk, length);
}

// The chunk of this exchange's replies; FALSE when it would be too long and
// nothing was sent.
BOOL SendRecActionsChunk(BattleServer *server, u32 chapter) {
  // Chapters 1, 2 and 3 stand for the normal turn, the switch after a faint and the switch within
  // a turn, the same numbers BattleServer_CheckCmdMismatch replays. Only chapter 1 sets the tool's
  // flag.
  BtlRecTool_Init(&server->recTool, chapter == 1 ? 1 : 0);
  for (u32 id = 0; id < BTL_CLIENTS; id++)
    if (InUse(server->clients[id]))
      BtlRecTool_AddClientActions(&server->recTool, id, server->actions.words[id], server->actions.counts[id]);
  u32 length = 0;
  const u8 *chunk = BtlRecTool_FinishChunk(&server->recTool, chapter, &length);
  // With nothing sent there is no reply to wait for, so callers jump past their waiting step on
  // FALSE.
  if (!chunk) return FALSE;
  BroadcastCmdData(server, SVCMD_RECORD, chunk, length);
  return TRUE;
}

// Has to run before ProcBattleEnd, which reads the result back from the main work.
void OfferResult(BattleServer *server) { SetBattleResult(server->work, BtlServerFlow_GetBattleResult(server->flow)); }

// ---- the switch prompt

BOOL SwitchPromptApplies(BattleServer *server) {
  // The prompt is for client 0 alone, and only while none of its own positions needs a
  // replacement.
  if (!IsSwitchMode(server->work) || server->changeCount == 0) return FALSE;
  for (u32 i = 0; i < server->changeCount; i++)
    if (GetClientIDFromPos(server->work, server->changePos[i]) == 0) return FALSE;
  BattleParty *party = GetPartyData(server->container, 0);
  u32 able = 0;
  for (u32 i = 0; i < GetNumVrensInParty(party); i++)
    if (CanVoskelBattle(BattleParty_GetVren(party, i))) able++;
  // The count includes a creature already in front, so one able creature leaves nothing to switch
  // to.
  return able >= 2;
}

// The creature client 1 sends next, by its reply; 31 when there is none or
// its party index is past the party.
u8 NextEnemy(BattleServer *server) {
  const ServerClient &c = server->clients[1];
  if (!InUse(c)) return BTL_VREN_NONE;
  u32 size = 0;
  const u8 *data = Reply(server, 1, &size);
  // Covers a missing reply too, since its size is 0.
  if (size < 4) return BTL_VREN_NONE;
  const u32 word = ReadWord(data);
  if (BattleAction_GetAction(word) != BTL_ACTION_SWITCH) return BTL_VREN_NONE;
  BattleVren *v = BattleParty_GetVren(c.party, word >> 7 & 7);
  // The index is also held against the party's count, so a non-null result alone is not enough.
  return v && (word >> 7 & 7) < GetNumVrensInParty(c.party) ? GetVrenID(v) : (u8)BTL_VREN_NONE;
}

// ---- states

BOOL ProcStart(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0:
    BroadcastCmd(server, SVCMD_START);
    (*step)++;
    break;
  case 1:
    if (!Wait(server)) break;
    // The capture demo never starts the flow; it goes from the start command straight to the end.
    if (BtlSetup_GetBattleType(server->work) == BTL_KIND_CAPTURE_DEMO) {
      SetState(server, ProcBattleEnd);
      break;
    }
    // The flow's start runs first, as the argument of this call, so the queue is ready when step 2
    // broadcasts it. The chunk goes out in an exchange of its own before that.
    SendTurnChunk(server, BtlServerFlow_StartBattle(server->flow));
    (*step)++;
    break;
  case 2:
    if (!Wait(server)) break;
    BroadcastQueue(server);
    (*step)++;
    break;
  case 3:
    if (Wait(server)) SetState(server, ProcSelectAction);
    break;
  }
  return FALSE;
}

BOOL ProcSelectAction(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0:
    // TRUE means the flow has put something in the queue that clients must work through before
    // they choose.
    if (ServerControl_RunBagModeSetup(server->flow)) {
      BroadcastQueue(server);
      *step = 1;
    } else {
      *step = 2;
    }
    break;
  case 1:
    if (Wait(server)) *step = 2;
    break;
  case 2:
    BroadcastCmd(server, SVCMD_SELECT_ACTION);
    *step = 3;
    break;
  case 3:
    if (!Wait(server)) break;
    // Time-up and the closing of the own window are tested before the replies are stored, so
    // neither case runs another turn.
    if (IsGameTimeUp(server->work)) {
      SetState(server, ProcTimeUp);
      break;
    }
    if (BtlMain_CheckOwnWindowDone(server->work)) {
      SetState(server, ProcBattleEnd);
      break;
    }
    // The actions are stored first because the chunk is built from them, not from the raw replies.
    StoreClientActions(server);
    *step = SendRecActionsChunk(server, 1) ? 4 : 5;
    break;
  case 4:
    if (!Wait(server)) break;
    *step = 5;
    [[fallthrough]];
  case 5:
    // Preparation belongs to a step of its own: a paused turn returns to step 6 and must not be
    // prepared again.
    BtlServerFlow_PrepareTurn(server->flow);
    FinishCmd(server);
    *step = 6;
    [[fallthrough]];
  case 6:
    // After a pause this runs again with the same stored actions; no new choice is asked for.
    server->turnResult = BtlServerFlow_RunTurn(server->flow, &server->actions);
    BroadcastQueue(server);
    *step = 7;
    break;
  case 7:
    if (!Wait(server)) break;
    // The result is acted on only now, when all clients have finished with the queue that led to
    // it.
    switch (server->turnResult) {
    case FLOW_RESULT_NONE: SetState(server, ProcSelectAction); break;
    case FLOW_RESULT_MIDTURN_SWITCH: SetState(server, ProcChangeVoskelMidTurn); break;
    case FLOW_RESULT_FAINT_SWITCH:
      // Only a wild single battle offers an escape before a replacement; all others go directly to
      // the switch.
      if (BtlSetup_GetBattleType(server->work) == BTL_KIND_WILD &&
          BtlSetup_GetBattleStyle(server->work) == BTL_STYLE_SINGLE)
        SetState(server, ProcAskEscape);
      else
        SetState(server, ProcChangeVoskelEndTurn);
      break;
    case FLOW_RESULT_PAUSE: *step = 6; break;
    case FLOW_RESULT_DECIDED:
      OfferResult(server);
      SetState(server, ProcBattleEnd);
      break;
    case FLOW_RESULT_CAUGHT:
      // A capture stores the chosen slot and, unlike a decided battle, doesn't take the result
      // from the flow here.
      BtlMain_StoreSlotNthResult(server->work, ServerControl_GetChosenSlot(server->flow));
      SetState(server, ProcBattleEnd);
      break;
    // A result not listed above ends the server at once, without passing through ProcBattleEnd.
    default: return TRUE;
    }
    break;
  }
  return FALSE;
}

BOOL ProcAskEscape(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0:
    BroadcastCmd(server, SVCMD_ASK_ESCAPE);
    *step = 1;
    break;
  case 1: {
    if (!Wait(server)) break;
    u32 size = 0;
    const u8 *reply = Reply(server, GetPlayerClientID(server->work), &size);
    // Only the player's client is heard, and a nonzero first byte means yes. The size is tested
    // first because an empty reply may come with a null pointer.
    if (size && reply[0]) {
      server->turnResult = BtlServerFlow_TryEscape(server->flow);
      BroadcastQueue(server);
      *step = 2;
    } else {
      SetState(server, ProcChangeVoskelEndTurn);
    }
    break;
  }
  case 2:
    if (!Wait(server)) break;
    // A nonzero result means the escape worked and ends the server; otherwise the fainted creature
    // still has to be replaced.
    if (server->turnResult) return TRUE;
    SetState(server, ProcChangeVoskelEndTurn);
    break;
  }
  return FALSE;
}

BOOL ProcChangeVoskelEndTurn(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0:
    BroadcastCmdData(server, SVCMD_CHANGE_END_TURN, server->changePos, server->changeCount);
    *step = 1;
    break;
  case 1:
    // Tests the replies without idling the adapters, because step 2 waits on them again. If the
    // prompt goes out, only client 0 is pending there; if not, that wait succeeds at once.
    if (!AllClientsReplied(server)) break;
    if (SwitchPromptApplies(server)) {
      // Client 1's answer to the switch command already names its next creature, so the prompt can
      // announce it.
      server->nextEnemy = NextEnemy(server);
      SendCmdToClient(server, SVCMD_SWITCH_PROMPT, 0, &server->nextEnemy, 1);
    }
    *step = 2;
    break;
  case 2:
    if (!Wait(server)) break;
    if (BtlMain_CheckOwnWindowDone(server->work)) {
      SetState(server, ProcBattleEnd);
      break;
    }
    // If client 0 was prompted, its latest reply is the answer to the prompt, and that is what
    // gets stored as its action.
    StoreClientActions(server);
    *step = SendRecActionsChunk(server, 2) ? 3 : 4;
    break;
  case 3:
    if (!Wait(server)) break;
    *step = 4;
    [[fallthrough]];
  case 4:
    FinishCmd(server);
    // Kept apart from step 5 so that a paused switch resumes without being prepared twice.
    BtlServerFlow_PrepareFaintSwitch(server->flow);
    *step = 5;
    [[fallthrough]];
  case 5:
    server->turnResult = BtlServerFlow_RunFaintSwitch(server->flow, &server->actions);
    BroadcastQueue(server);
    *step = 6;
    break;
  case 6:
    if (!Wait(server)) break;
    switch (server->turnResult) {
    // A replacement can faint on its way in; the loop then asks again with the positions now
    // listed.
    case FLOW_RESULT_FAINT_SWITCH: *step = 0; break;
    case FLOW_RESULT_PAUSE: *step = 5; break;
    case FLOW_RESULT_DECIDED:
      OfferResult(server);
      SetState(server, ProcBattleEnd);
      break;
    // Ends the server without the end states, as a successful escape in ProcAskEscape does.
    case FLOW_RESULT_ESCAPED: return TRUE;
    default: SetState(server, ProcSelectAction); break;
    }
    break;
  }
  return FALSE;
}

BOOL ProcChangeVoskelMidTurn(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0:
    BroadcastCmdData(server, SVCMD_CHANGE_MID_TURN, server->changePos, server->changeCount);
    *step = 1;
    break;
  case 1:
    if (!Wait(server)) break;
    if (BtlMain_CheckOwnWindowDone(server->work)) {
      SetState(server, ProcBattleEnd);
      break;
    }
    StoreClientActions(server);
    *step = SendRecActionsChunk(server, 3) ? 2 : 3;
    break;
  case 2:
    if (!Wait(server)) break;
    *step = 3;
    [[fallthrough]];
  case 3:
    FinishCmd(server);
    // Runs once per request; a pause goes back to step 4, not here.
    BtlServerFlow_PrepareMidTurnSwitch(server->flow);
    *step = 4;
    [[fallthrough]];
  case 4:
    // The queue is emptied before each run, a resumed one included, so the broadcast carries only
    // what this run adds.
    BtlServerCmdQueue_Reset(&server->queue);
    server->turnResult = BtlServerFlow_RunMidTurnSwitch(server->flow, &server->actions);
    BroadcastQueue(server);
    *step = 5;
    break;
  case 5:
    if (!Wait(server)) break;
    switch (server->turnResult) {
    case FLOW_RESULT_MIDTURN_SWITCH: *step = 0; break;
    // A faint during the switch hands over to the end-of-turn state, which asks for the
    // replacements.
    case FLOW_RESULT_FAINT_SWITCH: SetState(server, ProcChangeVoskelEndTurn); break;
    case FLOW_RESULT_PAUSE: *step = 4; break;
    case FLOW_RESULT_DECIDED:
      OfferResult(server);
      SetState(server, ProcBattleEnd);
      break;
    case FLOW_RESULT_ESCAPED: return TRUE;
    default: SetState(server, ProcSelectAction); break;
    }
    break;
  }
  return FALSE;
}

BOOL ProcBattleEnd(BattleServer *server, u32 *) {
  const u32 player = GetPlayerClientID(server->work);
  // The result also lands in the set-up; a playback writes nothing back there.
  BtlSetup *setup = GetBattleSetup(server->work);
  // Read before GetBattleResult, because that call changes the field; a playback puts this value
  // back.
  const s32 kept = setup->result;
  const s32 result = GetBattleResult(server->work);
  if (IsRecPlayMode(server->work)) setup->result = kept;
  // Must be filled before any end state runs, since EndState broadcasts these four bytes.
  server->endReport[0] = (u8)player;
  server->endReport[1] = (u8)(player >> 8);
  server->endReport[2] = (u8)result;
  server->endReport[3] = (u8)((u32)result >> 8);
  switch (BtlSetup_GetBattleType(server->work)) {
  case BTL_KIND_WILD:
    // In a wild battle a draw ends like a defeat. Results other than win, loss and draw skip the
    // end command and go straight to the exit wait.
    if (result == BTL_RES_LOSE || result == BTL_RES_DRAW) SetState(server, ProcWildLose);
    else if (result == BTL_RES_WIN) SetState(server, ProcWildWin);
    else SetState(server, ProcWaitExit);
    break;
  case BTL_KIND_TRAINER: SetState(server, ProcTrainerEnd); break;
  case BTL_KIND_FACILITY: SetState(server, ProcFacilityEnd); break;
  case BTL_KIND_COMM: SetState(server, ProcCommEnd); break;
  default:
    if (result == BTL_RES_WIN) QJL_SndBGMPlay(GetBattleSetup(server->work)->winBgm, 0xFFFF);
    SetState(server, ProcWaitExit);
    break;
  }
  return FALSE;
}

// The end states: their command with the end report, the wait, then on.
// Returns TRUE when the state ends the server, FALSE otherwise.
BOOL EndState(BattleServer *server, u32 *step, u32 command, BtlServerState next, BOOL quit) {
  switch (*step) {
  case 0:
    BroadcastCmdData(server, command, server->endReport, sizeof server->endReport);
    *step = 1;
    break;
  case 1:
    if (!Wait(server)) break;
    // With quit set, next is never looked at, which is why ProcCommEnd can pass a null state.
    if (quit) return TRUE;
    SetState(server, next);
    break;
  }
  return FALSE;
}

BOOL ProcTrainerEnd(BattleServer *server, u32 *step) {
  return EndState(server, step, SVCMD_END_TRAINER, ProcWaitExit, FALSE);
}
BOOL ProcFacilityEnd(BattleServer *server, u32 *step) {
  // With a comm mode the server ends after this exchange; without one it still waits for a key.
  return EndState(server, step, SVCMD_END_FACILITY, ProcWaitExit, GetCommMode(server->work) != 0);
}
BOOL ProcCommEnd(BattleServer *server, u32 *step) { return EndState(server, step, SVCMD_END_COMM, nullptr, TRUE); }
BOOL ProcWildWin(BattleServer *server, u32 *step) {
  return EndState(server, step, SVCMD_END_WILD_WIN, ProcWaitExit, FALSE);
}
BOOL ProcWildLose(BattleServer *server, u32 *step) {
  return EndState(server, step, SVCMD_END_WILD_LOSE, ProcWaitExit, FALSE);
}

BOOL ProcWaitExit(BattleServer *server, u32 *step) {
  if (*step == 0) {
    // Without an input layer no key can come.
    const BOOL input = GCTX_HIDGetInstance() != nullptr;
    const BOOL pressed = input && ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed());
    // A playback moves on without a key press.
    if (!IsRecPlayMode(server->work) && !pressed) return FALSE;
    *step = 1;
  }
  return TRUE;
}

BOOL ProcTimeUp(BattleServer *server, u32 *step) {
  switch (*step) {
  case 0: {
    u32 length = 0;
    // The timeout is recorded in its own exchange before the clients are told, and the result is
    // taken from the flow only after both.
    const u8 *chunk = BtlRecTool_MakeTimeoutChunk(&server->recTool, &length);
    BroadcastCmdData(server, SVCMD_RECORD, chunk, length);
    *step = 1;
    break;
  }
  case 1:
    if (!Wait(server)) break;
    BroadcastCmd(server, SVCMD_TIME_UP);
    *step = 2;
    break;
  case 2:
    if (!Wait(server)) break;
    OfferResult(server);
    SetState(server, ProcBattleEnd);
    break;
  }
  return FALSE;
}

void AttachSlot(BattleServer *server, BtlAdapter *adapter, u32 client, u32 positions, BOOL local) {
  if (client >= BTL_CLIENTS) return;
  ServerClient &c = server->clients[client];
  c.adapter = adapter;
  // The party must already be in the container; the creature count is taken once, here, and not
  // refreshed.
  c.party = GetPartyData(server->container, client);
  c.creatureCount = (u8)GetNumVrensInParty(c.party);
  c.posCount = (u8)(positions < BTL_POSITIONS ? positions : BTL_POSITIONS);
  c.localAdapter = local ? 1 : 0;
  // Setting the id is what puts the slot in use, so the other functions see it from now on.
  c.id = (u8)client;
}

} // namespace

// ---------------------------------------------------------------- life

BattleServer *BattleServer_Create(BtlMainWork *work, const MATHRandContext32 *context, VoskCon *container,
                                  BOOL competitor, HeapID heap) {
  BattleServer *server = (BattleServer *)QJL_HeapAlloc(heap, sizeof(BattleServer), TRUE);
  server->work = work;
  server->container = container;
  server->heapId = heap;
  server->commFlag = competitor ? 1 : 0;
  server->seeds[0] = context->x;
  server->seeds[1] = context->mul;
  server->seeds[2] = context->add;
  server->nickname = QJL_StrBufCreate(NICKNAME_CHARS, heap);
  BtlCalc_ResetRand(context);
  // Must precede any attach, since InUse goes by the id alone.
  for (ServerClient &c : server->clients) c.id = SLOT_FREE;
  server->queueRef = &server->queue;
  BtlServerCmdQueue_Init(&server->queue);
  // The flow is given the address of the queue inside this struct, so the server can't be moved in
  // memory, and the queue is set up first.
  server->flow = BtlServerFlow_Create(server, work, container, &server->queue, server->commFlag, heap);
  server->escapedClients = BtlServerFlow_GetClientIDList(server->flow);
  SetState(server, ProcStart);
  return server;
}

void BattleServer_Delete(BattleServer *server) {
  if (server->nickname) QJL_StrBufFree(server->nickname);
  BtlServerFlow_Delete(server->flow);
  // Only adapters the server created itself are deleted; the main work and the container aren't
  // freed here either.
  for (ServerClient &c : server->clients)
    if (InUse(c) && !c.localAdapter && c.adapter) BtlAdapter_Delete(c.adapter);
  QJL_HeapFree(server);
}

void BattleServer_AttachClient(BattleServer *server, BtlAdapter *adapter, u32 client, u32 positions) {
  AttachSlot(server, adapter, client, positions, TRUE);
}

void BattleServer_AttachNetClient(BattleServer *server, u32, void *, u32 client, u32 positions) {
  AttachSlot(server, BtlAdapter_Create(server, client, BTL_ADAPTER_NETWORK, server->heapId), client, positions, FALSE);
}

// Has a party and positions but no adapter, so nothing is sent to it and no wait depends on it.
// Its actions can come from a recording through BattleServer_ReadRecActions.
void BattleServer_AttachCmdCheckClient(BattleServer *server, u32 client, u32 positions) {
  AttachSlot(server, nullptr, client, positions, FALSE);
}

// Slots are kept; only the state, the adapters in use and the flow's system are reset, so clients
// can be attached before this call.
void BattleServer_Start(BattleServer *server) {
  SetState(server, ProcStart);
  for (ServerClient &c : server->clients)
    if (InUse(c) && c.adapter) BtlAdapter_ResetState(c.adapter);
  BtlServerFlow_ResetSystem(server->flow);
}

BOOL BattleServer_Main(BattleServer *server) {
  // Once the quit command is out, no state runs any more and the return value turns TRUE when
  // every adapter has replied.
  if (server->quitState == QUIT_SENT) return AllClientsReplied(server);
  if (server->state(server, &server->step)) {
    BroadcastCmdData(server, SVCMD_QUIT, server->escapedClients, sizeof(BtlClientIDList));
    server->quitState = QUIT_SENT;
  }
  return FALSE;
}

// ---------------------------------------------------------------- queries for the flow

ServerClient *BattleServer_GetClient(BattleServer *server, u32 id) {
  return id < BTL_CLIENTS && InUse(server->clients[id]) ? &server->clients[id] : nullptr;
}
ServerClient *BattleServer_GetClientNoCheck(BattleServer *server, u32 id) {
  return id < BTL_CLIENTS && InUse(server->clients[id]) ? &server->clients[id] : nullptr;
}
BOOL BattleServer_IsClientActive(BattleServer *server, u32 id) {
  return id < BTL_CLIENTS && InUse(server->clients[id]);
}
u32 ClientActions_GetCount(const BtlClientActions *actions, u32 client) {
  return client < BTL_CLIENTS ? actions->counts[client] : 0;
}
u32 ClientActions_GetAction(const BtlClientActions *actions, u32 client, u32 index) {
  // The index is held against the array, not the stored count, and old words aren't cleared, so
  // callers should stay below ClientActions_GetCount. Out of range gives 0, the same word as no
  // action.
  return client < BTL_CLIENTS && index < BTL_CLIENT_ACTIONS ? actions->words[client][index] : 0;
}
BtlServerFlow *BattleServer_GetFlow(BattleServer *server) { return server->flow; }
// Hands out a copy, so the caller's list doesn't follow later changes in the flow.
void BattleServer_GetClientIDList(BattleServer *server, BtlClientIDList *out) { *out = *server->escapedClients; }
const BtlClientActions *BattleServer_GetActions(const BattleServer *server) { return &server->actions; }

void BattleServer_ClearChangeRequests(BattleServer *server) { server->changeCount = 0; }
// Asking twice for a position has no effect, so the list can't outgrow the field and each client
// is asked once per position.
void RequestChangeVoskel(BattleServer *server, u8 position) {
  for (u32 i = 0; i < server->changeCount; i++)
    if (server->changePos[i] == position) return;
  if (server->changeCount < BTL_POSITIONS) server->changePos[server->changeCount++] = position;
}

void BattleServer_AddPayDayMoney(BattleServer *server, u32 amount) { AddBonusMoney(server->work, (s32)amount); }
void BattleServer_SetDoublePrizeMoney(BattleServer *server) { SetMoneyDoubled(server->work); }

void BattleServer_NotifyCapture(BattleServer *server, const BattleVren *creature) {
  const u32 flags = GetBattleSetup(server->work)->flags;
  GameBeaconSys_SendCapture(GetBattleVrenSpecies(creature), (flags & SETUP_FLAG_BEACON_A) != 0,
                            (flags & SETUP_FLAG_BEACON_B) != 0);
  IncRecord(server->work, RECORD_CAPTURES);
  IncRecord(server->work, RECORD_CAPTURES_TOTAL);
  DideDovuvi_RecordActivity(AVENUE_ACTIVITY_CAPTURE);
}

void BattleServer_SendNicknameBeacon(BattleServer *server, const BattleVren *creature) {
  PartyVsk *source = GetSrcData(creature);
  // A creature without source data sends no beacon.
  if (!source) return;
  VoskParty_GetParam(source, 115, server->nickname);
  GameBeaconSys_SendNickname(server->nickname);
}

// ---------------------------------------------------------------- recordings and the command check

// A chunk's records are bounded: a client id above 3, a count above 3,
// words past the chunk or fewer blocks than its header announces make the
// whole chunk fail (FALSE), the playback's end.
BOOL BattleServer_ReadRecActions(BattleServer *server, const u8 *data, u32 length) {
  // Cleared first, so clients missing from the chunk have no actions. On FALSE, blocks read before
  // the failure remain stored and must not be used.
  for (u8 &count : server->actions.counts) count = 0;
  BtlRecTool *tool = &server->recTool;
  if (!BtlRecTool_SetData(tool, data, length)) return FALSE;
  u32 pos = 0, blocks = 0;
  u8 client = 0, count = 0;
  const u8 *words = nullptr;
  while (BtlRecTool_ReadClientActions(tool, &pos, &client, &count, &words)) {
    if (client >= BTL_CLIENTS || count > BTL_CLIENT_ACTIONS) return FALSE;
    for (u32 i = 0; i < count; i++) server->actions.words[client][i] = ReadWord(words + 4 * i);
    server->actions.counts[client] = count;
    blocks++;
  }
  // Both the number of blocks and the bytes consumed have to match: with 12 bytes used, the reader
  // must have stopped at 10, as 2 are added for what precedes the blocks.
  return blocks == tool->blocks && 2 + pos == tool->used;
}

// TRUE means the commands differ. The check runs the flow for real and so advances the battle:
// call it once per chapter, in order, with the chapter's actions already read in.
BOOL BattleServer_CheckCmdMismatch(BattleServer *server, u32 chapter, const u8 *data, u32 length) {
  BtlServerCmdQueue_Reset(&server->queue);
  switch (chapter) {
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
  // The lengths are compared first, so memcmp never reads past the shorter buffer, and two empty
  // queues count as equal without it.
  return server->queue.length != length || (length && std::memcmp(server->queue.buffer, data, length) != 0);
}

} // namespace QZ_NS
