// The situation machine's activity steps in the room: the trainer card
// exchange, joining the drawing board or spin trade, the trade, dissolving
// the group, and joining a recruiting group. Each synchronises the machines
// with timing points of tag 20 and starts its application as a union
// command.
#include "m2/union_situ.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/colosseum.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/misc_save.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/trainer_card_sys.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The numbers 3 to 8 give each wait its own timing point, so a point sent for one wait is not
// mistaken for another. Editions and card versions are separate scales that overlap: 21 is both an
// edition with the short card and the version number of the short card.
enum : u32 {
  KEY_CONFIRM = 0xF3,
  TIMING_TAG = 20,
  TIMING_CARD_START = 3,
  TIMING_CARD_SHOW = 4,
  TIMING_CARD_DONE = 5,
  TIMING_TRADE_START = 6,
  TIMING_TRADE_DONE = 7,
  TIMING_APP_START = 8,
  MSG_THANKS = 16,
  MSG_TRADE = 38,
  CARD_FLAGS_BYTE = 4,
  CARD_FLAG_RECEIVED = 0x20,
  JOIN_FRAMES = 600,
  EDITION_SHORT_CARD_FIRST = 20,
  EDITION_SHORT_CARD_LAST = 21,
  CARD_VERSION_SHORT = 21,
  CARD_VERSION_FULL = 22,
};

enum : u8 {
  STEP_IDLE = 0,
  STEP_NET_ERROR = 1,
  STEP_PARENT = 7,
  STEP_RECEIVE_OFFER = 9,
  STEP_JOIN_DRAWING = 14,
  STEP_MULTI_FIRST = 31,
  STEP_JOIN_SPIN_TRADE = 36,
  SLOT_TALK = 0,
  SLOT_PARTNER = 3,
};

static void *Own() { return NetHandle_GetOwn(); }
// Sending and polling sit in different sequence values: one value sends the point once, the next
// asks for it on each call. Sending from the polling value would repeat the point for as long as
// the wait lasts.
static void SendTiming(u32 number) { NetHandle_SendTimingPair(Own(), number, TIMING_TAG); }
static BOOL TimingReached(u32 number) { return NetHandle_IsTimingPairRecv(Own(), number, TIMING_TAG); }
static GameData *Data(UnionWork *w) { return w->boot->gameData; }
static BOOL Printed(UnionWork *w) { return UnionMsg_IsPrintDone(w); }
static void Print(UnionWork *w, Field *field, u32 number) { UnionMsg_CreateAndPrint(w, field, number); }
// After a card exchange or a trade the two sides part again: the parent goes to step 7, the other
// machine to step 9 to receive an offer.
static u8 ChoosingStep() { return QJL_NetIsParent() ? STEP_PARENT : STEP_RECEIVE_OFFER; }

// One machine with a short-card edition lowers the version for the whole group, so the sides agree
// on how much to send. Editions 22 and 20 give version 21, editions 22 and 23 give 22. The scan
// covers the negotiated ids, whichever of them is the own one.
u32 UnionOneself_GetCardVersion(UnionWork *w, BOOL fromColosseum) {
  for (u32 id = 0; id < UNION_MACHINES; id++) {
    if (!QJL_NetIsNegotiated(id)) continue;
    u8 edition;
    if (fromColosseum) {
      // A machine without its member record says nothing about its card.
      if (!w->colosseum || id >= COLOSSEUM_MACHINES) continue;
      // The member record is a plain byte array with the player info at its start; copying it out
      // gives a properly typed object to read from.
      PlayerInfo info;
      std::memcpy(&info, w->colosseum->members[id].bytes, sizeof info);
      edition = PlayerInfo_GetVersion(&info);
    } else {
      edition = PlayerInfo_GetVersion(GameData_GetPlayerInfoByNetID(Data(w), id));
    }
    if (edition == EDITION_SHORT_CARD_FIRST || edition == EDITION_SHORT_CARD_LAST) return CARD_VERSION_SHORT;
  }
  return CARD_VERSION_FULL;
}

// ---------------------------------------------------------------- step 13, trainer card exchange

static void FreeCards(UnionWork *w) {
  if (w->ownCard) QJL_HeapFree(w->ownCard);
  if (w->partnerCard) QJL_HeapFree(w->partnerCard);
  w->ownCard = w->partnerCard = nullptr;
  // The view is only forgotten here, not freed: on the normal path it was handed to the card
  // screen in sequence 7.
  w->cardView = nullptr;
}

// Returns FALSE while the exchange goes on. Sequence 0 builds the cards, 1 to 4 trade them, 5 and
// 6 line both sides up again, 7 and 8 run the card screen, and 9 and 10 say thanks and leave.
BOOL UnionOneself_StepCardRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (QJL_NetErrCheck()) {
    // Before the card screen has it the view parameter is the machine's.
    if (*seq >= 5 && *seq <= 7 && w->cardView) {
      QJL_HeapFree(w->cardView);
      w->cardView = nullptr;
    }
    return UnionOneself_CheckNetError(w);
  }
  switch (*seq) {
  case 0: {
    QJL_ASSERT(w->ownCard == nullptr && w->partnerCard == nullptr);
    // Releases anything still held before the pointers are overwritten by the new buffers.
    FreeCards(w);
    w->ownCard = (u8 *)QJL_HeapAlloc(UNION_HEAP, UNION_CARD_BUFFER_SIZE, TRUE);
    w->partnerCard = (u8 *)QJL_HeapAlloc(UNION_HEAP, UNION_CARD_BUFFER_SIZE, TRUE);
    std::memset(w->ownCard, 0, UNION_CARD_BUFFER_SIZE);
    std::memset(w->partnerCard, 0, UNION_CARD_BUFFER_SIZE);
    TrainerCardData *card = (TrainerCardData *)w->ownCard;
    TrainerCardData_Fill(card, Data(w), 1, 0, UNION_HEAP);
    TrainerCardData_FillExtras(card, Data(w), UNION_HEAP);
    // The partner's buffer starts as a copy of the own card, so bytes the exchange does not
    // overwrite hold the own card's values.
    std::memcpy(w->partnerCard, w->ownCard, UNION_CARD_BUFFER_SIZE);
    // Both buffers must exist before this point is sent, because the partner may send its card as
    // soon as the two sides have met here.
    SendTiming(TIMING_CARD_START);
    // The partner slot can be empty; country and province then fall back to 0 and the message is
    // still printed.
    const UnionBeaconEntry *partner = s->group.slots[SLOT_PARTNER];
    const u8 country = partner ? partner->beacon.bytes[UNION_BEACON_COUNTRY] : 0;
    const u8 province = partner ? partner->beacon.bytes[UNION_BEACON_PROVINCE] : 0;
    Print(w, field, UnionMsg_GetOriginMessage(w, country, province));
    *seq = 1;
    break;
  }
  case 1:
    // The version is picked only after the meeting point. The full card goes through sequence 2,
    // the short one through 3, and both paths join again at 4.
    if (TimingReached(TIMING_CARD_START)) *seq = UnionOneself_GetCardVersion(w, FALSE) == CARD_VERSION_FULL ? 2 : 3;
    break;
  case 2:
    if (UnionMain_SendCard(w)) *seq = 4;
    break;
  case 3:
    if (UnionMain_SendCardHead(w)) *seq = 4;
    break;
  case 4:
    // The own send being done says nothing about the partner's card, so this waits for the arrival
    // mark as well as for the origin message to finish.
    if (s->group.cardReceived != 1 || !Printed(w)) break;
    // The flag has to be in the card data before the view is created from it.
    w->partnerCard[CARD_FLAGS_BYTE] |= CARD_FLAG_RECEIVED;
    w->cardView = TrainerCardParam_CreateView(Data(w), (TrainerCardData *)w->partnerCard, UNION_HEAP);
    *seq = 5;
    break;
  case 5:
    // A second meeting point after both cards have arrived keeps one side from opening the card
    // screen while the other is still waiting for data.
    SendTiming(TIMING_CARD_SHOW);
    *seq = 6;
    break;
  case 6:
    if (TimingReached(TIMING_CARD_SHOW)) *seq = 7;
    break;
  case 7:
    // From here on the view belongs to the card screen. Moving to sequence 8 also takes it out of
    // the range in which the network error branch above would free it.
    UnionCommand_Set(w, UNION_CMD_TRAINER_CARD, w->cardView);
    *seq = 8;
    break;
  case 8:
    if (!UnionCommand_IsActive(w)) *seq = 9;
    break;
  case 9:
    Print(w, field, MSG_THANKS);
    SendTiming(TIMING_CARD_DONE);
    *seq = 10;
    break;
  default:
    if (!Printed(w) || !TimingReached(TIMING_CARD_DONE)) break;
    // The card buffers stay allocated until the screen has closed and both sides have reached the
    // last point. The arrival mark is reset with them, or the next exchange would pass sequence 4
    // before a card had come.
    FreeCards(w);
    s->group.cardReceived = 0;
    return UnionOneself_SetNextStep(w, ChoosingStep());
  }
  return FALSE;
}

// ---------------------------------------------------------------- steps 14 and 36, drawing board and spin trade

BOOL UnionOneself_StepJoinRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  // One routine serves both applications; the step number alone decides the parameters, the
  // command and the messages.
  const BOOL drawing = s->step == STEP_JOIN_DRAWING;
  // Sequence 4 is left out because the application still uses the parameter block; it checks for
  // errors itself once the block is freed. Sequences 5 and 8 only wait for a link change this step
  // asked for.
  if (*seq != 4 && *seq != 5 && *seq != 8 && UnionOneself_CheckNetError(w)) return TRUE;
  const u32 gender = UnionOneself_GetPartnerGender(w);
  switch (*seq) {
  // A machine joining a running group asks for entry at 6 and, if accepted, goes straight to 3. It
  // therefore skips timing point 8, which is only for machines starting together.
  case 0:
    *seq = (s->group.flags & UNION_GROUP_JOINING) ? 6 : 1;
    break;
  case 1:
    SendTiming(TIMING_APP_START);
    *seq = 2;
    break;
  case 2:
    if (TimingReached(TIMING_APP_START)) *seq = 3;
    break;
  case 3: {
    if (!Printed(w)) break;
    UnionAppParam *p = (UnionAppParam *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionAppParam), TRUE);
    std::memset(p, 0, sizeof *p);
    p->gameData = Data(w);
    // The drawing board needs only the game data, so the other pointers stay null from the memset.
    if (!drawing) {
      p->party = GameData_GetParty(Data(w));
      p->saveControl = GameData_GetSaveControl(Data(w));
      p->records = GameData_GetRecords(Data(w));
    }
    w->commandParam = p;
    UnionCommand_Set(w, drawing ? UNION_CMD_DRAWING : UNION_CMD_SPIN_TRADE, p);
    *seq = 4;
    break;
  }
  case 4:
    // The application reads the block through the pointer it was given, so the block may be freed
    // only once the command has ended.
    if (UnionCommand_IsActive(w)) break;
    if (w->commandParam) QJL_HeapFree(w->commandParam);
    w->commandParam = nullptr;
    if (QJL_NetErrCheck()) return UnionOneself_SetNextStep(w, STEP_NET_ERROR);
    UnionComm_RequestLink2(w);
    *seq = 5;
    break;
  case 5:
    if (!UnionComm_IsLinkRequested(w)) return UnionOneself_SetNextStep(w, STEP_IDLE);
    break;
  case 6:
    if (UnionMain_SendEntryRequest(w)) *seq = 7;
    break;
  case 7:
    // Answer 1 lets this machine in and 2 turns it away; with other values it keeps waiting. A
    // refusal also gives up the link before going back to idle.
    if (w->entryAnswer == 1) {
      Print(w, field, drawing ? UnionMsg_GetDrawStartMessage(gender) : UnionMsg_GetSpinTradeStartMessage(gender));
      *seq = 3;
    } else if (w->entryAnswer == 2) {
      Print(w, field, drawing ? UnionMsg_GetDrawBusyMessage(gender) : UnionMsg_GetEggTradeBusyMessage(gender));
      UnionComm_RequestLink0(w);
      *seq = 8;
    }
    break;
  default:
    // Both the busy message and the link change must be finished before the partner is forgotten
    // and the idle step takes over.
    if (!Printed(w) || UnionComm_IsLinkRequested(w)) break;
    s->group.slots[SLOT_PARTNER] = nullptr;
    return UnionOneself_SetNextStep(w, STEP_IDLE);
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 35, trade

static void FreeTrade(UnionWork *w) {
  // Frees the inner blocks before the block that points to them. A null parameter is accepted, so
  // calling this twice does no harm.
  UnionTradeParam *p = (UnionTradeParam *)w->commandParam;
  if (!p) return;
  if (p->evolution) QJL_HeapFree(p->evolution);
  if (p->trade.evolveParty) QJL_HeapFree(p->trade.evolveParty);
  QJL_HeapFree(p);
  w->commandParam = nullptr;
}

// Sequence 4 skips the error check because the trade screen still holds the parameters. An error
// during the trade is picked up on the next call, at sequence 5, after FreeTrade has run.
BOOL UnionOneself_StepTradeRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (*seq != 4 && UnionOneself_CheckNetError(w)) return TRUE;
  switch (*seq) {
  case 0:
    Print(w, field, MSG_TRADE);
    *seq = 1;
    break;
  case 1:
    if (!Printed(w)) break;
    SendTiming(TIMING_TRADE_START);
    *seq = 2;
    break;
  case 2: {
    if (!TimingReached(TIMING_TRADE_START)) break;
    // The two machines of a trade have ids 0 and 1, so flipping the lowest bit gives the other
    // one: 0 becomes 1 and 1 becomes 0. An id outside the machine range is skipped and no trainer
    // is recorded.
    const u32 partner = (u32)(QJL_NetGetHandleNetId(Own()) ^ 1);
    if (partner < UNION_MACHINES) {
      const u32 id = getIDAsUInt(GameData_GetPlayerInfoByNetID(Data(w), partner));
      Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(Data(w))), id);
    }
    *seq = 3;
    break;
  }
  case 3: {
    UnionTradeParam *p = (UnionTradeParam *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionTradeParam), TRUE);
    std::memset(p, 0, sizeof *p);
    p->trade.gameData = Data(w);
    p->trade.evolveParty = VoskParty_Create(UNION_HEAP);
    UnionEvolutionParam *e = (UnionEvolutionParam *)QJL_HeapAlloc(UNION_HEAP_PARENT, sizeof(UnionEvolutionParam), FALSE);
    e->gameData = Data(w);
    // Trade and evolution share one party object. It is owned by the trade part, and FreeTrade
    // releases it only through there.
    e->party = p->trade.evolveParty;
    e->species = 0;
    e->index = 0;
    e->condition = 0;
    e->first = 1;
    e->second = 0;
    p->evolution = e;
    w->commandParam = p;
    UnionCommand_Set(w, UNION_CMD_TRADE, p);
    *seq = 4;
    break;
  }
  case 4:
    if (UnionCommand_IsActive(w)) break;
    FreeTrade(w);
    *seq = 5;
    break;
  case 5:
    Print(w, field, MSG_THANKS);
    // The thanks and the last timing point come after the parameters are freed, so nothing of the
    // trade is left when the next choice begins.
    SendTiming(TIMING_TRADE_DONE);
    *seq = 6;
    break;
  default:
    if (Printed(w) && TimingReached(TIMING_TRADE_DONE)) return UnionOneself_SetNextStep(w, ChoosingStep());
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- steps 37 and 39, leave

BOOL UnionOneself_StepLeaveRun(UnionWork *w, UnionSituation *s, Field *, u8 *seq) {
  // Errors matter only while the link is being taken down, in sequences 0 to 2. After that only a
  // message and a key press remain.
  if (*seq <= 2 && UnionOneself_CheckNetError(w)) return TRUE;
  switch (*seq) {
  case 0:
    UnionComm_ActivateGroup(w);
    *seq = 1;
    break;
  case 1:
    // Two things must be over: the requested link change and the network session itself. Only then
    // is the partner taken out of the group.
    if (UnionComm_IsLinkRequested(w) || !QJL_NetIsEnded()) break;
    if (UnionBeaconEntry *partner = s->group.slots[SLOT_PARTNER]) {
      // The entry is removed from the group first, because the slot holds the pointer needed to
      // find it.
      UnionGroup_RemoveBeaconMember(&s->group, partner);
      s->group.slots[SLOT_PARTNER] = nullptr;
    }
    UnionComm_RequestLink2(w);
    *seq = 2;
    break;
  case 2:
    if (!UnionComm_IsLinkRequested(w)) *seq = 3;
    break;
  default:
    // This routine prints nothing, so it waits for a message started earlier; any key in the mask
    // then closes it.
    if (Printed(w) && (GCTX_HIDGetPressedKeys() & KEY_CONFIRM)) return UnionOneself_SetNextStep(w, STEP_IDLE);
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 38, join a recruiting group

BOOL UnionOneself_StepRecruitRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  // The sequence values do not run in numeric order. A successful join goes 0, 1, 3; a timeout, a
  // cancel or a full group goes 0, 1, 4, 5, 2, 3. Sequence 3 ends the step by returning TRUE once
  // the text is out, so a next step chosen in sequence 1 does not stop the remaining work.
  if (UnionOneself_CheckNetError(w)) return TRUE;
  UnionGroup &g = s->group;
  const u8 activity = g.activity;
  const u32 gender = UnionOneself_GetPartnerGender(w);
  switch (*seq) {
  case 0: {
    // An empty talk slot passes a null address to the changeover call.
    UnionBeaconEntry *e = g.slots[SLOT_TALK];
    g.flags |= UNION_GROUP_SAME_APP;
    UnionComm_SetCommandBase(activity);
    QJL_NetSetChangeoverMode(2, 1, e ? e->mac : nullptr);
    s->wait = 0;
    *seq = 1;
    break;
  }
  case 1: {
    if (!Printed(w)) break;
    // Fewer than two negotiated machines means that the recruiter has not been reached yet.
    if (QJL_NetGetNegotiatedCount() < 2) {
      // The counter stops at 601, so it cannot run over. Calls 1 to 600 keep waiting, and call 601
      // exceeds the limit and gives up, just as the cancel key does.
      if (s->wait <= (s16)JOIN_FRAMES) s->wait++;
      if (s->wait > (s16)JOIN_FRAMES || (GCTX_HIDGetPressedKeys() & KEY_B)) {
        g.flags &= (u8)~UNION_GROUP_SAME_APP;
        UnionOneself_SetNextStep(w, STEP_IDLE);
        *seq = 4;
      }
      break;
    }
    QJL_NetSetDisconnectError(TRUE);
    // Ids count from 0, so a machine fits only if its id is below the player count: with four
    // players 0 to 3 may stay and 4 is turned away.
    const u32 own = QJL_NetGetHandleNetId(Own());
    // Multi battle activities map to consecutive steps from 31, so the third of them leads to step
    // 33. The activity numbers and the step numbers must keep the same order.
    u8 next = 0;
    if (activity == UNION_ACT_DRAW) next = STEP_JOIN_DRAWING;
    else if (activity >= UNION_ACT_MULTI_FIRST && activity <= UNION_ACT_MULTI_LAST)
      next = (u8)(STEP_MULTI_FIRST + activity - UNION_ACT_MULTI_FIRST);
    else if (activity == UNION_ACT_SPIN_TRADE) next = STEP_JOIN_SPIN_TRADE;
    // Only a group activity is ever joined; anything else is a full group.
    if (own < UnionMsg_GetActivityPlayerCount(activity) && next != 0) {
      g.slots[SLOT_PARTNER] = g.slots[SLOT_TALK];
      // This flag makes the next step treat the machine as a latecomer: it asks for entry in steps
      // 14 and 36, and is passed on as joined in the battle warp.
      g.flags |= UNION_GROUP_JOINING;
      UnionOneself_SetNextStep(w, next);
      *seq = 3;
    } else {
      *seq = 4;
    }
    break;
  }
  case 2:
    if (activity == UNION_ACT_DRAW) Print(w, field, UnionMsg_GetDrawBusyMessage(gender));
    else if (activity == UNION_ACT_SPIN_TRADE) Print(w, field, UnionMsg_GetEggTradeBusyMessage(gender));
    else Print(w, field, UnionMsg_GetBattleBusyMessage(gender));
    *seq = 3;
    break;
  case 3: return Printed(w);
  case 4:
    // The link is given up before the busy message is shown, so a refused machine does not hold
    // its place while the player reads.
    UnionComm_RequestLink0(w);
    *seq = 5;
    break;
  default:
    if (!UnionComm_IsLinkRequested(w)) *seq = 2;
    break;
  }
  return FALSE;
}

} // namespace QZ_NS
