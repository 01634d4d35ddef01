// A player client's replacement, use-next, switch-offer and rotation
// choices, each answered with a reply of one to twelve bytes.
#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_client_select.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/random.h"

namespace QZ_NS {

// NO_VREN stands in for an empty request in the switch offer. It has to stay at or above
// BTL_VRENS, because the range test there is what turns it into a plain refusal.
enum : u32 {
  LIST_MODE_SWITCH = 0,
  LIST_MODE_MID_TURN = 1,
  LIST_MODE_FAINTED = 2,
  UI_YES_USE_NEXT = 5,
  UI_NO_RUN = 1,
  UI_YES_SWITCH = 6,
  UI_NO_KEEP = 7,
  MSG_FOE_SENDS_NEXT = 20,
  MSG_WAIT_SHOWN = 255,
  NO_VREN = 31,
};

// The switch offer's answer. The party list's command and selection are the
// client's own, as the action selection's are: a client has at most one list
// open.
QZ_MACHBSS static u8 sAnswer[BTL_CLIENTS];

namespace {

BattleVren *Member(BattleClient *client, u32 n) { return BattleParty_GetVren(client->party, n); }

// The count is in actions, while the reply length is in bytes at four per action, so three actions
// go out as 12 bytes.
void ReplyActions(BattleClient *client, u32 count) { BattleClient_SetReturnData(client, client->actions, count * 4); }

void ReplyOne(BattleClient *client, u32 action) {
  client->actions[0] = action;
  ReplyActions(client, 1);
}

u32 NullAction() {
  u32 a = 0;
  BattleAction_SetNull(&a);
  return a;
}

// A request carries battle-wide positions, but change actions and the party list take the client's
// own index, so positions pass through here first.
u32 PosIndex(BattleClient *client, u32 pos) { return GetPosIndexInClient(client->mainModule, pos); }

BOOL IsRotation(BattleClient *client) { return BtlSetup_GetBattleStyle(client->mainModule) == BTL_STYLE_ROTATION; }

// A UI text as one button's label.
void UIText(Btlv_StringParam *param, u16 id) { Btlv_StringParam_Setup(param, BTLV_STR_UI, id); }

// The first label belongs to answer 0, which both callers take as yes; swapping the arguments
// would invert the choice.
void AskYesNo(BattleClient *client, u16 first, u16 second) {
  Btlv_StringParam a, b;
  UIText(&a, first);
  UIText(&b, second);
  BtlvCore_ShowYesNo(client->viewCore, &a, &b, FALSE);
}

// The replacement shared by both requests; list mode 2 after a faint, 1 mid-turn.
BOOL PlayerSelectChangeVosk(BattleClient *client, u32 *step, u32 listMode) {
  // A case that returns FALSE is polled again on the next call. One that breaks has its reply set
  // and drops to the link wait below, which moves on to step 5 or 6 in the same call.
  switch (*step) {
  case 0: {
    // This also stores replaceCount, which the automatic choice in step 2 relies on. With no
    // position of this client in the request, a null action still answers it.
    const u32 n = CollectOwnChangePositions(client, client->replacePositions);
    if (n == 0) {
      ReplyOne(client, NullAction());
      *step = 4;
      break;
    }
    u8 ready[BTL_PARTY_MAX];
    const u32 c = GetNumBattleReadyPartyVrens(client, ready);
    if (c > 0) {
      // Picks are limited by both sides: two open positions with one ready creature ask for one
      // pick, since a second could never be made.
      const u32 k = n < c ? n : c;
      // With the rotation front down and a single creature ready there is nothing to choose, so
      // that creature goes to position 0 without opening the list.
      if (IsRotationFrontFainted(client) && c == 1) {
        u32 a = 0;
        BattleAction_SetChangeParam(&a, 0, ready[0]);
        ReplyOne(client, a);
        *step = 4;
        break;
      }
      // The list stays open over many calls, so its command and selection live in the client and
      // not on this stack.
      BattleClient_SetupVoskSelect(client, listMode, k, &client->partyList, &client->partySelect);
      PortSweep_VoskList(client->viewCore, listMode, PosIndex(client, client->replacePositions[0]), FALSE,
                         &client->partySelect);
      BattleClient_StartCmdLimitTimer(client);
      *step = 1;
      return FALSE;
    }
    // Nobody is ready. A rotation team whose front has fainted may still turn a living creature to
    // the front; otherwise the reply says the party is depleted. The rotation call fills the
    // action only when it succeeds, so exactly one of the two writes it.
    u32 a = 0;
    if (!IsRotationFrontFainted(client) || !RotateToLivingVren(client, &a)) BattleAction_SetChangeDepleteParam(&a);
    ReplyOne(client, a);
    *step = 4;
    break;
  }
  case 1:
    // Time ran out: the list is told to quit, and step 2 waits until it has closed before the
    // automatic choice replaces whatever was picked.
    if (CheckIfOverCmdLimit(client)) {
      BattleClientCmd_QuitVoskSelect(client->viewCore);
      *step = 2;
      return FALSE;
    }
    if (!BattleClientCmd_WaitVoskSelect(client->viewCore)) return FALSE;
    // The helper returns bytes and ReplyActions wants actions, hence the division by four.
    ReplyActions(client, BattleClient_SetSelectedChangeActions(client, &client->partySelect) / 4);
    *step = 3;
    return FALSE;
  case 2:
    if (!BattleClientCmd_WaitVoskSelect(client->viewCore)) return FALSE;
    ReplyActions(client, BattleClient_SetAutoChangeActions(client) / 4);
    *step = 3;
    return FALSE;
  case 3:
    BattleClient_HideCmdLimitTimer(client);
    *step = 4;
    break;
  case 5:
    if (!BtlvCore_IsWaitMsgDone(client->viewCore)) return FALSE;
    *step = 6;
    return TRUE;
  // Step 6 lands here, so a further call reports done again without sending a second reply.
  default: return TRUE;
  }
  // Step 4: a link battle shows that it waits for the other side.
  if (GetCommMode(client->mainModule)) {
    client->waitMsgShown = 1;
    BtlvCore_StartWaitMsg(client->viewCore);
    *step = 5;
    return FALSE;
  }
  *step = 6;
  return TRUE;
}

} // namespace

// Keeps the request's order and drops positions of other clients. If the request lists 0, 1 and 2
// and this client owns 0 and 2, out becomes 0, 2 and the result is 2. The out array must hold
// BTL_POSITIONS bytes; the range test comes before the owner lookup so that a bad byte is not
// looked up.
u32 CollectOwnChangePositions(BattleClient *client, u8 *out) {
  const void *data = nullptr;
  const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
  const u8 *positions = (const u8 *)data;
  u32 n = 0;
  for (u32 k = 0; positions && k < length && n < BTL_POSITIONS; k++)
    if (positions[k] < BTL_POSITIONS && GetClientIDFromPos(client->mainModule, positions[k]) == client->clientId)
      out[n++] = positions[k];
  client->replaceCount = (u8)n;
  return n;
}

// The command must be set up before the selection, which is initialised from it.
void BattleClient_SetupVoskSelect(BattleClient *client, u32 listMode, u32 count, VoskListCmd *cmd,
                                  VoskSelect *select) {
  VoskListCmd_Init(cmd, GetClientVoskParty(client->mainModule, client->clientId), count, listMode);
  VoskListCmd_SetCoverSlots(cmd, client->positions);
  VoskSelect_Init(select, cmd);
}

BOOL IsRotationFrontFainted(BattleClient *client) {
  const BattleVren *front = Member(client, 0);
  return IsRotation(client) && front && IsFainted(front);
}

// Direction 2 is preferred over 3. On FALSE the action is left untouched and the caller must fill
// it.
BOOL RotateToLivingVren(BattleClient *client, u32 *action) {
  for (u32 direction = 2; direction <= 3; direction++) {
    const BattleVren *v = Member(client, GetRotationInSlot(direction));
    if (v && !IsFainted(v)) {
      BattleAction_SetRotationParam(action, direction);
      return TRUE;
    }
  }
  return FALSE;
}

// Pairs the i-th requested position with the i-th pick and returns the length in bytes, capped at
// the size of the action array.
u32 BattleClient_SetSelectedChangeActions(BattleClient *client, const VoskSelect *select) {
  const u32 count = VoskSelect_GetCount(select);
  u32 n = 0;
  for (u32 i = 0; i < count && n < BTL_CLIENT_ACTIONS; i++)
    BattleAction_SetChangeParam(&client->actions[n++], select->values[i], VoskSelect_Get(select, i));
  return n * 4;
}

// Walks the bench once, in party order. With the bench starting at 2, four members, member 2
// fainted and two positions open, the first position gets member 3, the search then reaches 4 and
// stops, and the result is 4 bytes for one action.
u32 BattleClient_SetAutoChangeActions(BattleClient *client) {
  const u32 members = GetNumVrensInParty(client->party);
  u32 next = GetClientBenchStart(client->mainModule, client->clientId);
  u32 n = 0;
  for (u32 k = 0; k < client->replaceCount && n < BTL_CLIENT_ACTIONS; k++) {
    while (next < members && (!Member(client, next) || IsFainted(Member(client, next)))) next++;
    if (next >= members) break;
    // Moving next past the member just used keeps it from being sent to two positions.
    BattleAction_SetChangeParam(&client->actions[n++], PosIndex(client, client->replacePositions[k]), next++);
  }
  return n * 4;
}

BOOL BattleClient_PlayerSelectChangeVoskFainted(BattleClient *client, u32 *step) {
  return PlayerSelectChangeVosk(client, step, LIST_MODE_FAINTED);
}
BOOL BattleClient_PlayerSelectChangeVoskMidTurn(BattleClient *client, u32 *step) {
  return PlayerSelectChangeVosk(client, step, LIST_MODE_MID_TURN);
}

// The byte is 0 for the first choice (send the next creature); the server
// tries to escape on any other.
BOOL BattleClient_PlayerConfirmUseNextVosk(BattleClient *client, u32 *step) {
  if (*step == 0) {
    AskYesNo(client, UI_YES_USE_NEXT, UI_NO_RUN);
    *step = 1;
  }
  u8 answer = 0;
  if (!BtlvCore_PollYesNo(client->viewCore, &answer)) return FALSE;
  // The answer is kept in the client because the reply points at it and the local variable ends
  // with this call.
  client->useNextAnswer = answer == 0 ? 0 : 1;
  BattleClient_SetReturnData(client, &client->useNextAnswer, 1);
  return TRUE;
}

// The request's first byte names the foe's next creature. Agreeing opens the party list for one
// pick and answers with a change for position 0; every way of declining ends in one null action.
BOOL BattleClient_PlayerConfirmShiftSwitch(BattleClient *client, u32 *step) {
  const u32 id = client->clientId;
  switch (*step) {
  case 0: {
    const void *data = nullptr;
    const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
    const u32 next = length && data ? *(const u8 *)data : (u32)NO_VREN;
    // An empty request or an id out of range skips the message and the question and goes straight
    // to the null reply.
    if (next >= BTL_VRENS) {
      *step = 4;
      break;
    }
    Btlv_StringParam msg;
    Btlv_StringParam_Setup(&msg, BTLV_STR_STD, MSG_FOE_SENDS_NEXT);
    Btlv_StringParam_AddArg(&msg, 1);
    Btlv_StringParam_AddArg(&msg, (s32)next);
    Btlv_StringParam_SetWait(&msg, MSG_WAIT_SHOWN);
    BtlvCore_StartMsg(client->viewCore, &msg);
    *step = 1;
    return FALSE;
  }
  case 1:
    // Only the message's wait advances it: polled here, it reaches its last
    // page and stays up under the question.
    BtlvCore_WaitMsg(client->viewCore);
    if (!BtlvCore_IsMsgJustDone(client->viewCore)) return FALSE;
    AskYesNo(client, UI_YES_SWITCH, UI_NO_KEEP);
    *step = 2;
    return FALSE;
  case 2:
    if (!BtlvCore_PollYesNo(client->viewCore, &sAnswer[id])) return FALSE;
    if (sAnswer[id] != 0) {
      *step = 4;
      break;
    }
    BattleClient_SetupVoskSelect(client, LIST_MODE_SWITCH, 1, &client->partyList, &client->partySelect);
    PortSweep_VoskList(client->viewCore, LIST_MODE_SWITCH, 0, FALSE, &client->partySelect);
    *step = 3;
    return FALSE;
  case 3: {
    if (!BattleClientCmd_WaitVoskSelect(client->viewCore)) return FALSE;
    const u32 pick = VoskSelect_GetLast(&client->partySelect);
    // Slot 0 is the creature being replaced, so a usable pick is 1 to 5. Anything else counts as
    // keeping it in.
    if (pick >= 1 && pick <= 5) {
      u32 a = 0;
      BattleAction_SetChangeParam(&a, 0, pick);
      ReplyOne(client, a);
      return TRUE;
    }
    *step = 4;
    break;
  }
  default: return TRUE;
  }
  ReplyOne(client, NullAction());
  return TRUE;
}

// The result is never the previous direction. For r = 45 it gives 2 after 0, 1 after 2 or 3, and 2
// after 1.
u8 BattleClient_PickRotation(u32 previous) {
  const u32 r = QJL_RandomMTRange(100);
  switch (previous) {
  case 0: return r < 30 ? 3 : r >= 60 ? 1 : 2;
  case 2: return r < 40 ? 3 : 1;
  case 3: return r < 40 ? 2 : 1;
  default: return r >= 50 ? 3 : 2;
  }
}

BOOL BattleClient_PlayerSelectRotation(BattleClient *client, u32 *step) {
  switch (*step) {
  case 0:
    BtlvCore_ShowRotationScreen(client->viewCore);
    BattleClient_StartCmdLimitTimer(client);
    *step = 1;
    [[fallthrough]];
  case 1: {
    u8 direction = 0;
    // The limit is tested before the input. On expiry the screen is closed here and the pick is
    // made from the last direction, so rotationChoice must still hold the previous turn's value at
    // this point.
    if (CheckIfOverCmdLimit(client)) {
      BtlvCore_HideRotationScreen(client->viewCore);
      client->rotationChoice = BattleClient_PickRotation(client->rotationChoice);
    } else if (BtlvCore_PollRotationInput(client->viewCore, &direction)) {
      client->rotationChoice = direction;
    } else {
      return FALSE;
    }
    BattleClient_HideCmdLimitTimer(client);
    BattleClient_SetReturnData(client, &client->rotationChoice, 1);
    *step = 2;
    return TRUE;
  }
  default: return TRUE;
  }
}

// Playback does not ask for a direction; dummy data completes the request.
BOOL BattleClient_RecPlaySelectRotation(BattleClient *client, u32 *) {
  BattleClient_SetDummyReturnData(client);
  return TRUE;
}

} // namespace QZ_NS
