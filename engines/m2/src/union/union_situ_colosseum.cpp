// The situation machine's colosseum steps: the warp into the battle's room,
// gathering the group and exchanging member records and cards, walking
// about, claiming or leaving a standing spot, choosing, readying and
// sending the party, the battle list and battle, the quit question, the way
// back to the union room and another player's trainer card. Every network
// error from the gathering on leads back to the room through step 50.
#include "m2/union_situ.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/actor_event.h"
#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/colosseum.h"
#include "m2/comm_player.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/misc_save.h"
#include "m2/hollow_rival.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/party_select_list.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/scrcmd_musical.h"
#include "m2/trainer_card_sys.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

// TIMING_PARTIES and TIMING_TAG are both 20 but do not clash: one is a point number, the other the
// tag sent along with the number. The paired turn and step-off commands are chosen by whether the
// standing spot is even or odd.
enum : u32 {
  KEY_AB = 0x3,
  TIMING_TAG = 20,
  TIMING_WARP = 11,
  TIMING_ENTRY = 12,
  TIMING_GATHER = 13,
  TIMING_COMMANDS = 14,
  TIMING_CARDS = 15,
  TIMING_POSITIONS = 16,
  TIMING_LIST = 17,
  TIMING_LEAVE = 19,
  TIMING_PARTIES = 20,
  MSG_RULES_BROKEN_PARTY = 277,
  MSG_WAITING = 278,
  MSG_ENTRY_FAILED = 332,
  MSG_QUIT = 334,
  CARD_FLAGS_BYTE = 4,
  CARD_STARS_BYTE = 3,
  CARD_FLAG_RECEIVED = 0x20,
  ACMD_TURN_EVEN = 3,
  ACMD_TURN_ODD = 2,
  ACMD_OFF_EVEN = 10,
  ACMD_OFF_ODD = 11,
  ACMD_BACK = 8,
  LIST_MODE_COLOSSEUM = 26,
  CARD_VERSION_FULL = 22,
  PARTY_SOURCE_BOX = 1,
};

// The two entry results share the u8 sequence counter with the normal values, so they lie far
// above them. SEQ_ENTRY_FAILED + 1 is 201 and still fits.
enum : u8 {
  STEP_NET_ERROR = 1,
  STEP_ENTRY = 40,
  STEP_SEND = 41,
  STEP_IDLE_COLOSSEUM = 42,
  STEP_SEAT = 43,
  STEP_STEP_OFF = 44,
  STEP_PARTY_SELECT = 45,
  STEP_PARTY_WAIT = 46,
  STEP_PARTY_SEND = 47,
  STEP_BATTLE_LIST = 48,
  STEP_QUIT = 49,
  STEP_END = 50,
  STEP_CARD = 51,
  STEP_ROOM_IDLE = 0,
  SEQ_ENTERED = 100,
  SEQ_ENTRY_FAILED = 200,
};

static void *Own() { return NetHandle_GetOwn(); }
static u32 OwnId() { return QJL_NetGetHandleNetId(Own()); }
static void SendTiming(u32 number) { NetHandle_SendTimingPair(Own(), number, TIMING_TAG); }
static BOOL TimingReached(u32 number) { return NetHandle_IsTimingPairRecv(Own(), number, TIMING_TAG); }
static GameData *Data(UnionWork *w) { return w->boot->gameData; }
static BOOL Printed(UnionWork *w) { return UnionMsg_IsPrintDone(w); }
static void Print(UnionWork *w, Field *field, u32 number) { UnionMsg_CreateAndPrint(w, field, number); }
static u32 Pressed() { return GCTX_HIDGetPressedKeys(); }
static FieldActor *PlayerActor(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
static u32 PlayerCount(UnionWork *w) { return UnionMsg_GetActivityPlayerCount(w->situ.group.activity); }
// A member record starts with the player info, and the machine's address follows right behind it.
// The result points into the record, so it lives only as long as the colosseum work.
static PlayerInfo *MemberInfo(ColosseumMember &m) { return (PlayerInfo *)m.bytes; }

// A network error from the gathering on: back to the room through step 50.
static BOOL EndOnNetError(UnionWork *w) {
  // The messages are freed only when the error check has taken over; callers must then return at
  // once.
  if (!UnionOneself_CheckNetErrorEnd(w)) return FALSE;
  UnionMsg_FreeAll(w);
  return TRUE;
}

// ---------------------------------------------------------------- steps 15 to 34, the warp

static BOOL Warp(UnionWork *w, UnionSituation *s, Field *field, u8 *seq, BOOL four) {
  // The flag "four" decides when the colosseum work is created: at the start of the warp without
  // it, after the warp command with it. Both ways lead to step 40.
  const BOOL joined = (s->group.flags & UNION_GROUP_JOINING) != 0;
  // The check ends with sequence 3. Once the warp command has been set it must run to its end, and
  // step 40 looks for errors next.
  if (*seq <= 3 && UnionOneself_CheckNetError(w)) return TRUE;
  const u32 gender = UnionOneself_GetPartnerGender(w);
  switch (*seq) {
  case 0:
    if (!four) {
      QJL_ASSERT(w->colosseum == nullptr);
      if (!w->colosseum)
        w->colosseum = Colosseum_Create(Data(w), w->boot->system, GetGameDataPlayerInfo(Data(w)), joined);
    }
    Print(w, field, four && joined ? UnionMsg_GetMultiBattleStartMessage(gender) : UnionMsg_GetBattleStartMessage(gender));
    *seq = 1;
    break;
  case 1:
    // A latecomer to a four-player battle goes from 1 straight to 4, since the others have already
    // passed timing point 11. In the remaining cases both sides meet there first.
    if (Printed(w)) *seq = four && joined ? 4 : 2;
    break;
  case 2:
    SendTiming(TIMING_WARP);
    *seq = 3;
    break;
  case 3:
    if (TimingReached(TIMING_WARP)) *seq = 4;
    break;
  case 4:
    // The command number is the activity plus one, so the warp commands must keep the same order
    // as the activities.
    UnionCommand_Set(w, (u32)s->group.activity + 1, nullptr);
    *seq = 5;
    break;
  default:
    if (UnionCommand_IsActive(w)) break;
    if (four) {
      QJL_ASSERT(w->colosseum == nullptr);
      if (!w->colosseum)
        w->colosseum = Colosseum_Create(Data(w), w->boot->system, GetGameDataPlayerInfo(Data(w)), joined);
    }
    // The player stays frozen through the entry and the exchange of members; step 42 releases the
    // update again when it begins.
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    return UnionOneself_SetNextStep(w, STEP_ENTRY);
  }
  return FALSE;
}

// Both entry points run the same warp; this one creates the colosseum work before the room
// changes, the other one after.
BOOL UnionOneself_StepColosseumChildRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  return Warp(w, s, field, seq, FALSE);
}

BOOL UnionOneself_StepColosseumParentRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  return Warp(w, s, field, seq, TRUE);
}

// ---------------------------------------------------------------- step 40, entry

void UnionOneself_AddColosseumMember(void *work, const PlayerInfo *info, const u8 *mac) {
  // The entry menu hands back the pointer it was given at registration, which is the union work.
  // Only the parent registers these callbacks, so on the other machines the group is filled in
  // step 41.
  UnionWork *w = (UnionWork *)work;
  UnionGroup_AddMember(&w->situ.group, mac, PlayerInfo_GetUnionView(info), getTrainerGender(info));
}

void UnionOneself_RemoveColosseumMember(void *work, const PlayerInfo *, const u8 *mac) {
  UnionGroup_RemoveMember(&((UnionWork *)work)->situ.group, mac);
}

static void FreeEntryMenu(ColosseumWork *c) {
  if (!c || !c->entryMenu) return;
  // The machines that took part, which the parent waits for on leaving.
  c->leavingState = (u8)CommEntryMenu_Free(c->entryMenu);
  // Clearing the pointer makes a second call return early, which keeps the machine mask stored
  // above from being overwritten.
  c->entryMenu = nullptr;
}

// Two players skip the entry menu; larger groups gather through it. Both ways end at sequence 100
// for success, which leads to step 41, while a failed gathering goes through 200 to step 50.
BOOL UnionOneself_StepColosseumRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  ColosseumWork *c = w->colosseum;
  // The error check comes first, so it also runs when the colosseum work is missing. In either
  // case the menu and the messages are released before the step is left.
  if (UnionOneself_CheckNetErrorEnd(w) || !c) {
    if (!c) UnionOneself_SetNextStep(w, STEP_END);
    FreeEntryMenu(c);
    UnionMsg_FreeAll(w);
    return TRUE;
  }
  const BOOL joined = (s->group.flags & UNION_GROUP_JOINING) != 0;
  switch (*seq) {
  case 0: {
    const u32 count = PlayerCount(w);
    if (count == 2) {
      c->entryResult = 1;
      // The parent stays at sequence 0 and tries again on each call until its packet has been
      // accepted; the other machine moves on at once.
      if (!QJL_NetIsParent() || UnionMain_SendColosseumUnkCA()) *seq = SEQ_ENTERED;
      break;
    }
    // While the group gathers, machines may come and go, so a disconnect does not count as an
    // error. The check is switched back on when the menu reports success.
    QJL_NetSetDisconnectError(FALSE);
    PlayerInfo *own = GetGameDataPlayerInfo(Data(w));
    // The parent runs the menu in mode 0, a latecomer in 3 and the other machines in 2.
    const u32 mode = QJL_NetIsParent() ? 0 : joined ? 3 : 2;
    c->entryMenu = CommEntryMenu_Create(own, field, count, count, UNION_HEAP, mode, 0, nullptr);
    if (c->entryMenu && mode == 0)
      CommEntryMenu_SetCallbacks(c->entryMenu, w, UnionOneself_AddColosseumMember, UnionOneself_RemoveColosseumMember);
    // A latecomer set its command base in step 38 already, and it must not wait at point 12, which
    // the others have passed before it came.
    if (!joined) {
      UnionComm_SetCommandBase(s->group.activity);
      SendTiming(TIMING_ENTRY);
    }
    *seq = 1;
    break;
  }
  case 1:
    if (!joined) {
      if (!TimingReached(TIMING_ENTRY)) break;
      QJL_NetSetAcceptConnect(0, 1);
    }
    *seq = 2;
    break;
  case 2:
    *seq = 3;
    break;
  case 3: {
    // A menu that could not be created counts as a failed entry, so the step does not wait for a
    // result that cannot come.
    if (!c->entryMenu) {
      *seq = SEQ_ENTRY_FAILED;
      break;
    }
    const u32 r = CommEntryMenu_Update(c->entryMenu);
    // Zero means the menu is still running, 1 that the group is complete, and other values that
    // the entry failed. The menu is freed before the result is acted on, as both ways need it
    // gone.
    if (r == 0) break;
    FreeEntryMenu(c);
    if (r == 1) {
      QJL_NetSetDisconnectError(TRUE);
      *seq = SEQ_ENTERED;
    } else {
      *seq = SEQ_ENTRY_FAILED;
    }
    break;
  }
  case SEQ_ENTERED:
    c->entryResult = 1;
    return UnionOneself_SetNextStep(w, STEP_SEND);
  case SEQ_ENTRY_FAILED:
    Print(w, field, MSG_ENTRY_FAILED);
    // Step 50 reads this result: 2 tells it that the group never formed and that there is nobody
    // to say goodbye to.
    c->entryResult = 2;
    *seq = SEQ_ENTRY_FAILED + 1;
    break;
  default:
    if (!Printed(w)) break;
    UnionOneself_SetNextStep(w, STEP_END);
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 41, members and cards

BOOL UnionOneself_StepColosseumSendRun(UnionWork *w, UnionSituation *s, Field *, u8 *seq) {
  ColosseumWork *c = w->colosseum;
  if (EndOnNetError(w)) return TRUE;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  // The remainder keeps the id inside the member, card and party arrays even if the network layer
  // returns a value out of range.
  const u32 own = OwnId() % COLOSSEUM_MACHINES;
  switch (*seq) {
  case 0:
    SendTiming(TIMING_GATHER);
    *seq = 1;
    break;
  case 1:
    if (TimingReached(TIMING_GATHER)) *seq = 2;
    break;
  case 2:
    // The receive commands are registered between two meeting points. No machine sends its member
    // record before point 14, so none arrives at a machine that cannot take it yet.
    Colosseum_RegisterCommands(w);
    SendTiming(TIMING_COMMANDS);
    *seq = 3;
    break;
  case 3:
    if (TimingReached(TIMING_COMMANDS)) *seq = 4;
    break;
  case 4:
    // A send that is not accepted leaves the sequence where it is, so the same record is offered
    // again on the next call.
    if (Colosseum_SendMember(&c->members[own], FALSE)) *seq = 5;
    break;
  case 5: {
    // The group can be filled only when all records are in, because the views, genders and
    // addresses come out of them.
    if (!UnionEff_AllColosseumMembersHere(c)) break;
    const u32 n = QJL_NetGetNegotiatedCount();
    for (u32 id = 0; id < n && id < COLOSSEUM_MACHINES; id++) {
      ColosseumMember &m = c->members[id];
      // Slots without a valid record are passed over, so no half-filled member enters the group.
      if (m.bytes[COLOSSEUM_MEMBER_VALID] != 1) continue;
      const PlayerInfo *info = MemberInfo(m);
      UnionGroup_AddMember(&s->group, m.bytes + sizeof(PlayerInfo), PlayerInfo_GetUnionView(info), getTrainerGender(info));
    }
    *seq = 6;
    break;
  }
  case 6:
    SendTiming(TIMING_CARDS);
    *seq = 7;
    break;
  case 7:
    // Choosing the card version reads the members' editions, so it has to come after the records.
    // The short card uses sequence 18 and joins the full path again at 9.
    if (TimingReached(TIMING_CARDS)) *seq = UnionOneself_GetCardVersion(w, TRUE) == CARD_VERSION_FULL ? 8 : 18;
    break;
  case 8:
    if (Colosseum_SendCard(c->cards[own])) *seq = 9;
    break;
  case 18:
    if (Colosseum_SendCardHead(c->cards[own])) *seq = 9;
    break;
  case 9:
    if (UnionEff_AllColosseumCardsIn(c)) *seq = 10;
    break;
  default: {
    MiscBlock *misc = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(Data(w)));
    for (u32 id = 0; id < COLOSSEUM_MACHINES; id++) {
      // This goes through the whole table rather than up to the machine count, and leaves out the
      // own entry so that the player is not recorded as a trainer met.
      if (id == own || c->members[id].bytes[COLOSSEUM_MEMBER_VALID] != 1) continue;
      Misc_AddMetTrainer(misc, getIDAsUInt(MemberInfo(c->members[id])));
    }
    Colosseum_SetStarted(c, TRUE);
    return UnionOneself_SetNextStep(w, STEP_IDLE_COLOSSEUM);
  }
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 42, walking about

BOOL UnionOneself_StepIdleColosseumBegin(UnionWork *w, UnionSituation *, Field *field, u8 *) {
  // Steps that lead back here leave the update disabled and may leave a message open; both are
  // undone before the player can walk again.
  UnionMsg_FreeAll(w);
  UnionOneself_SetUpdateDisabled(w, field, FALSE);
  return TRUE;
}

BOOL UnionOneself_StepIdleColosseumRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (*seq != 0) return FALSE;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  // The order of the tests is their priority: a standing spot comes before a member who is
  // leaving, that before the quit spot, and the A button last. A player on a standing spot can
  // therefore still claim it while another one leaves.
  u32 spot = 0;
  u8 next = 0;
  if (UnionEff_GetEntrySpot(field, PlayerCount(w), &spot)) {
    Colosseum_SetMyVote(c, (u8)spot);
    next = STEP_SEAT;
  } else if (UnionEff_IsAnyColosseumMemberLeaving(c)) {
    next = STEP_END;
  } else if (UnionEff_IsOnSeatSpot(field)) {
    next = STEP_QUIT;
  } else if (Pressed() & KEY_A) {
    s32 x, y, z;
    FieldPlayer_GetGPosInFront(Field_GetPlayer(field), &x, &y, &z);
    u32 id = 0;
    // The A button works only on another machine's player standing in the cell ahead. The id is
    // checked before it is stored, since step 51 uses it to pick the member record and the card.
    if (c->players && CommPlayer_FindActor(c->players, x, y, z, &id) && id < COLOSSEUM_MACHINES) {
      c->cardPartner = (u8)id;
      next = STEP_CARD;
    }
  }
  if (next == 0) return FALSE;
  // The player is frozen only when a step is really chosen; otherwise walking goes on without a
  // break.
  UnionOneself_SetUpdateDisabled(w, field, TRUE);
  return UnionOneself_SetNextStep(w, next);
}

// ---------------------------------------------------------------- steps 43 and 44, the standing spot

static u32 StandingSpot(UnionWork *w, Field *field) {
  // The spot starts at 0, so if none is reported the even-numbered movement is used.
  u32 spot = 0;
  UnionEff_GetEntrySpot(field, PlayerCount(w), &spot);
  return spot;
}

// Step 42 has already stored the wanted spot as the vote. This step sends it, waits for the
// answer, turns the player and goes on to the party choice.
BOOL UnionOneself_StepColosseumSeatRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  FieldActor *player = PlayerActor(field);
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    if (Colosseum_SendVote(c)) *seq = 2;
    break;
  case 2:
    if (!Printed(w)) break;
    // Answer 1 grants the spot and 0 refuses it, which sends the player off through step 44. Other
    // values mean that no decision has come yet.
    if (c->ownSeatAnswer == 1) *seq = 3;
    else if (c->ownSeatAnswer == 0) return UnionOneself_SetNextStep(w, STEP_STEP_OFF);
    break;
  case 3:
    // A new movement may start only when the actor has finished the last one.
    if (!player || !IsAllActorAcmdFinished(player)) break;
    FldAct_SetAcmd(player, StandingSpot(w, field) % 2 == 0 ? ACMD_TURN_EVEN : ACMD_TURN_ODD);
    *seq = 4;
    break;
  default:
    if (!FldAct_CheckAcmdEnd(player)) break;
    FldAct_EndAcmd(player);
    return UnionOneself_SetNextStep(w, STEP_PARTY_SELECT);
  }
  return FALSE;
}

BOOL UnionOneself_StepColosseumLeaveRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  FieldActor *player = PlayerActor(field);
  switch (*seq) {
  case 0:
    // Giving up the spot is itself a vote, with COLOSSEUM_NONE as the choice. It must be sent and
    // answered before the player moves, so that the others learn that the spot is free.
    Colosseum_SetMyVote(c, COLOSSEUM_NONE);
    *seq = 1;
    break;
  case 1:
    if (Colosseum_SendVote(c)) *seq = 2;
    break;
  case 2:
    if (c->ownSeatAnswer != COLOSSEUM_NONE) *seq = 3;
    break;
  case 3:
    UnionMsg_FreeAll(w);
    *seq = 4;
    break;
  case 4:
    if (!player || !IsAllActorAcmdFinished(player)) break;
    // The side to step off to follows from the spot the player still stands on: spot 2 gives 2 % 2
    // = 0 and command 10, spot 3 gives command 11.
    FldAct_SetAcmd(player, StandingSpot(w, field) % 2 == 0 ? ACMD_OFF_EVEN : ACMD_OFF_ODD);
    *seq = 5;
    break;
  default:
    if (!FldAct_CheckAcmdEnd(player)) break;
    FldAct_EndAcmd(player);
    return UnionOneself_SetNextStep(w, STEP_IDLE_COLOSSEUM);
  }
  return FALSE;
}

// ---------------------------------------------------------------- steps 45 to 47, the party

static void FreeBoxParty(UnionWork *w) {
  // The pointer is cleared after freeing, so both the reopening of the list and its closing can
  // call this without checking.
  if (w->boxParty) UnionOneself_FreeBoxParty(w->boxParty);
  w->boxParty = nullptr;
}

BOOL UnionOneself_StepPartySelectRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  if (!Printed(w)) return FALSE;
  const u32 pelvant = UnionOneself_HasPelvant(s->activity) ? 1 : 0;
  switch (*seq) {
  case 0:
    s->stepValue = 0;
    [[fallthrough]];
  case 1:
    // With an empty battle box there is nothing to choose, so the list is skipped and the party is
    // taken. Raising stepValue remembers this for the case that the party breaks the rules.
    if (BattleBoxSave_HasVsk(getBattleBox(GameData_GetSaveControl(Data(w))))) {
      *seq = 2;
    } else {
      c->partySelectState = 0;
      s->stepValue++;
      *seq = 4;
    }
    break;
  case 2: {
    UnionMsg_FreeAll(w);
    u32 party = 0, box = 0;
    // Both sources are checked before the list opens, so it can be told which of them breaks the
    // rules.
    UnionOneself_CheckPartyRegulation(w, &party);
    UnionOneself_CheckBoxRegulation(w, &box);
    FreeBoxParty(w);
    w->boxParty = UnionOneself_CreateBoxParty(w);
    w->partyList = PartySelectList_Create(field, GameData_GetParty(Data(w)), w->boxParty, party != 0, box != 0, 21);
    *seq = 3;
    break;
  }
  case 3: {
    if (w->partyList && !PartySelectList_Main(w->partyList)) break;
    BOOL fails = FALSE;
    // A list that could not be created counts as result 2, which is handled like a cancel and
    // leads off the spot.
    const s32 r = w->partyList ? PartySelectList_Delete(w->partyList, &fails) : 2;
    w->partyList = nullptr;
    // The box party was handed to the list, so it is released only after the list has been
    // deleted.
    FreeBoxParty(w);
    if (r != 0 && r != 1) return UnionOneself_SetNextStep(w, STEP_STEP_OFF);
    c->partySelectState = (u8)r;
    *seq = 4;
    break;
  }
  case 4: {
    u32 failures = 0;
    // The check runs again on the source that was chosen, because the list does not stop the
    // player from picking one that fails. Kind 2 stands for the box and 1 for the party.
    const u32 kind = c->partySelectState == PARTY_SOURCE_BOX ? 2 : 1;
    if (kind == 2) UnionOneself_CheckBoxRegulation(w, &failures);
    else UnionOneself_CheckPartyRegulation(w, &failures);
    if (failures == 0) return UnionOneself_SetNextStep(w, STEP_PARTY_WAIT);
    UnionMsg_CreateMsgSystem(w, field);
    UnionMsg_CreateRulesWindow(w, field, failures, pelvant, kind);
    *seq = 5;
    break;
  }
  case 5:
    if (!UnionMsg_IsRulesPrinted(w, field)) break;
    UnionMsg_PrintMessage(w, MSG_RULES_BROKEN_PARTY);
    *seq = 6;
    break;
  default:
    if (!(Pressed() & KEY_AB)) break;
    UnionMsg_FreeRulesWindow(w);
    // If there was a choice, stepValue is 0 and the player returns to the list to pick the other
    // source. If only the party was available it is 1, and asking again would fail the same way,
    // so the player steps off.
    if (s->stepValue != 0) return UnionOneself_SetNextStep(w, STEP_STEP_OFF);
    *seq = 0;
    break;
  }
  return FALSE;
}

BOOL UnionOneself_StepPartyWaitRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  // This is tested before the sequence, so it wins even while a cancel is on its way: once the
  // whole group is ready, the battle goes on. Both marks are cleared for the next round.
  if (c->allReady == 1) {
    c->allReady = 0;
    c->cancelPending = 0;
    return UnionOneself_SetNextStep(w, STEP_PARTY_SEND);
  }
  switch (*seq) {
  case 0:
    Print(w, field, MSG_WAITING);
    *seq = 1;
    break;
  case 1:
    if (!Colosseum_SendReady()) break;
    // The mark stays set from the ready packet until the cancel has been dealt with, and sequence
    // 101 waits for it to drop before leaving the spot.
    c->cancelPending = 1;
    *seq = 2;
    break;
  case 2:
    // Cancelling works only after the ready packet has gone out and the waiting message is
    // complete.
    if (Printed(w) && (Pressed() & KEY_B)) *seq = 100;
    break;
  case 100:
    if (Colosseum_SendReadyCancel()) *seq = 101;
    break;
  default:
    if (c->cancelPending == 0) return UnionOneself_SetNextStep(w, STEP_STEP_OFF);
    break;
  }
  return FALSE;
}

BOOL UnionOneself_StepPartySendRun(UnionWork *w, UnionSituation *, Field *, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  const u32 own = OwnId() % COLOSSEUM_MACHINES;
  switch (*seq) {
  case 0:
    if (c->partySelectState == PARTY_SOURCE_BOX) {
      VoskParty *box = UnionOneself_CreateBoxParty(w);
      if (box) {
        // The own slot receives a copy, so the temporary box party can be freed right away.
        VoskParty_Copy(box, c->parties[own]);
        UnionOneself_FreeBoxParty(box);
      }
    } else {
      VoskParty_Copy(GameData_GetParty(Data(w)), c->parties[own]);
    }
    // The level rule changes the copy in the slot; the player's own party keeps its levels.
    VoskRegulation_ApplyLevelToParty(w->regulation, c->parties[own]);
    *seq = 1;
    break;
  case 1:
    // What was received earlier is reset before point 20 is sent. Doing it after the meeting could
    // throw away a party that another machine had already sent.
    Colosseum_ClearParties(c, TRUE);
    UnionEff_ClearColosseumPositionsReceived(c);
    Colosseum_ResetUnk171(c);
    SendTiming(TIMING_PARTIES);
    *seq = 2;
    break;
  case 2:
    if (TimingReached(TIMING_PARTIES)) *seq = 3;
    break;
  case 3:
    if (Colosseum_SendParty(c->parties[own])) *seq = 4;
    break;
  case 4:
    if (Colosseum_AreAllPartiesReceived(c)) *seq = 5;
    break;
  case 5:
    SendTiming(TIMING_POSITIONS);
    *seq = 6;
    break;
  case 6:
    if (TimingReached(TIMING_POSITIONS)) *seq = 7;
    break;
  case 7:
    // Only the parent knows the final spot claims, so it alone sends them. The others go straight
    // to the last sequence and wait for the positions there.
    if (!QJL_NetIsParent() || Colosseum_SendPositions(c->seatClaims)) *seq = 8;
    break;
  default:
    if (UnionEff_AreColosseumPositionsReceived(c)) return UnionOneself_SetNextStep(w, STEP_BATTLE_LIST);
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 48, battle list

static u32 ListMessage(u8 code) {
  // The activity number picks the text: 22 gives message 280, 14 gives 282, and a number not
  // listed gives 279.
  switch (code) {
  case 6: case 7: case 22: case 23: return 280;
  case 10: case 11: case 18: case 19: return 281;
  case 14: case 15: return 282;
  case 20: case 21: return 283;
  default: return 279;
  }
}

// The caller owns the returned block. The parties and names in it are pointers into the colosseum
// work, so that work must outlive the list screen.
static UnionBattleListParam *BuildBattleList(UnionWork *w, ColosseumWork *c) {
  const u32 own = OwnId() % COLOSSEUM_MACHINES;
  UnionBattleListParam *bp = (UnionBattleListParam *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionBattleListParam), TRUE);
  std::memset(bp, 0, sizeof *bp);
  VoskListParam *p = &bp->list;
  VoskListParam_Setup(p, Data(w), LIST_MODE_COLOSSEUM, c->parties[own]);
  p->regulation = w->regulation;
  // The own side's other player first, then the opponents.
  u32 n = 0;
  // The first pass takes players whose position is odd or even like the own one, the second takes
  // the rest. With own id 0 and positions 0, 1, 2, 3 for ids 0 to 3, the partners come out as ids
  // 2, 1, 3. If two players stand on opposite sides, the first pass finds nobody and the opponent
  // becomes partner 0.
  for (int side = 0; side < 2; side++) {
    for (u32 id = 0; id < COLOSSEUM_MACHINES && n < VOSK_LIST_PARTNERS; id++) {
      if (id == own || !QJL_NetIsNegotiated(id)) continue;
      const BOOL same = (c->positions[id] & 1) == (c->positions[own] & 1);
      if (same != (side == 0)) continue;
      PlayerInfo *info = MemberInfo(c->members[id]);
      p->partners[n].party = c->parties[id];
      p->partners[n].name = GetPlayerName(info);
      p->partners[n].nameForm = getTrainerGender(info);
      n++;
    }
  }
  // Layout 1 is for battle activities numbered below the multi battles; the others get layout 2.
  p->partnerLayout = UnionOneself_IsBattleActivity(w->situ.activity) && w->situ.activity < UNION_ACT_MULTI_FIRST ? 1 : 2;
  p->showPartners = 1;
  p->showTimer = 0;
  p->battleMessage = 0;
  return bp;
}

BOOL UnionOneself_StepBattleListRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  // From sequence 3 on the parameter block is in use, so leaving early would lose it. The check
  // covers only the messages and the meeting before that.
  if (*seq <= 2 && EndOnNetError(w)) return TRUE;
  ColosseumWork *c = w->colosseum;
  if (!c) return UnionOneself_SetNextStep(w, STEP_END);
  switch (*seq) {
  case 0:
    if (!Printed(w)) break;
    Print(w, field, ListMessage(s->activity));
    *seq = 1;
    break;
  case 1:
    if (!Printed(w)) break;
    // The machines meet after the text has been read, so the list does not open on one of them
    // while another player is still reading.
    SendTiming(TIMING_LIST);
    *seq = 2;
    break;
  case 2:
    if (!TimingReached(TIMING_LIST)) break;
    UnionMsg_FreeAll(w);
    *seq = 3;
    break;
  case 3:
    w->commandParam = BuildBattleList(w, c);
    UnionCommand_Set(w, UNION_CMD_COLOSSEUM, w->commandParam);
    *seq = 4;
    break;
  default:
  {
    if (UnionCommand_IsActive(w)) break;
    UnionBattleListParam *bp = (UnionBattleListParam *)w->commandParam;
    // The answer is copied out before the block is freed, since the next step depends on it. A
    // refusal ends the colosseum; otherwise the player steps off the spot and may walk about
    // again.
    const BOOL refused = bp && bp->refused;
    // The inner buffer is freed first, as its pointer is inside the block.
    if (bp && bp->players) QJL_HeapFree(bp->players);
    if (bp) QJL_HeapFree(bp);
    w->commandParam = nullptr;
    return UnionOneself_SetNextStep(w, refused ? STEP_END : STEP_STEP_OFF);
  }
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 49, the quit question

BOOL UnionOneself_StepQuitRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  if (EndOnNetError(w)) return TRUE;
  FieldActor *player = PlayerActor(field);
  switch (*seq) {
  case 0:
    Print(w, field, MSG_QUIT);
    *seq = 1;
    break;
  case 1:
    if (!Printed(w)) break;
    UnionMsg_CreateYesNo(w, field);
    *seq = 2;
    break;
  case 2: {
    u32 yes = 0;
    if (!UnionMsg_UpdateYesNo(w, &yes)) break;
    UnionMsg_FreeYesNo(w);
    // Yes leads out through step 50. With no, the question box is already gone and only the walk
    // back remains.
    if (yes) return UnionOneself_SetNextStep(w, STEP_END);
    *seq = 3;
    break;
  }
  case 3:
    if (!player || !IsAllActorAcmdFinished(player)) break;
    // The player is moved off the quit spot before step 42 resumes; left standing there, step 42
    // would ask the question again at once.
    FldAct_SetAcmd(player, ACMD_BACK);
    *seq = 4;
    break;
  default:
    if (!FldAct_CheckAcmdEnd(player)) break;
    FldAct_EndAcmd(player);
    return UnionOneself_SetNextStep(w, STEP_IDLE_COLOSSEUM);
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 50, back to the union room

BOOL UnionOneself_StepColosseumEndRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  ColosseumWork *c = w->colosseum;
  // A network error makes the goodbye exchange pointless, so sequences 0 to 6 jump to 7 once a
  // message being printed is complete. From 7 on the way back runs the same for both cases.
  if (*seq < 7 && QJL_NetErrCheck() && Printed(w)) {
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    *seq = 7;
  }
  switch (*seq) {
  case 0:
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    // After a failed entry step 40 has already shown its message and no group exists, so the leave
    // packet and timing point 19 are skipped.
    if (!c || c->entryResult != 2) {
      Print(w, field, MSG_ENTRY_FAILED);
      *seq = 1;
    } else if (Printed(w)) {
      *seq = 6;
    }
    break;
  case 1:
    if (Colosseum_SendLeave()) *seq = 2;
    break;
  case 2:
    // Without the colosseum work there are no members to wait for.
    if (!c || UnionEff_AreAllColosseumMembersLeaving(c)) *seq = 3;
    break;
  case 3:
    if (Printed(w)) *seq = 4;
    break;
  case 4:
    SendTiming(TIMING_LEAVE);
    *seq = 5;
    break;
  case 5:
    if (!TimingReached(TIMING_LEAVE)) break;
    // The machines have agreed to part, so one that drops out from here on is expected and must
    // not raise an error.
    QJL_NetSetDisconnectError(FALSE);
    *seq = 6;
    break;
  case 6: {
    // The parent leaves last: it stays here while a machine that took part is still negotiated.
    // With a mask of binary 1011 and own id 0 it waits for 1 and 3 but not for 2. If no more than
    // one machine is connected, the wait is skipped.
    if (QJL_NetIsParent() && NetSystem_CountConnected() > 1 && c) {
      const u32 own = OwnId();
      for (u32 id = 0; id < 5; id++)
        if (id != own && id < 8 && (c->leavingState & (1u << id)) && QJL_NetIsNegotiated(id)) return FALSE;
    }
    *seq = 7;
    break;
  }
  case 7:
    if (c && (c->flags & COLOSSEUM_DROP_REQUESTED) && UnionComm_IsLinkRequested(w)) break;
    // On an error the game system is told, and the sequence stays at 7 until the error is gone;
    // only then is the next link change requested.
    if (QJL_NetErrCheck()) {
      UnionMsg_FreeAll(w);
      GSYS_SetNetErrorPending(w->boot->system, TRUE);
      break;
    }
    UnionComm_RequestLink1(w);
    *seq = 8;
    break;
  case 8:
    if (!UnionComm_IsLinkRequested(w)) *seq = 9;
    break;
  case 9:
    if (c) c->discard = 1;
    // Beacons, actors and the group belong to the room being left. They are cleared before the
    // warp, so the union room starts with an empty group.
    UnionComm_ClearBeacons(w);
    UnionOneself_ClearActors(w);
    UnionGroup_Init(w, &w->situ.group);
    UnionCommand_Set(w, UNION_CMD_WARP_ROOM, nullptr);
    *seq = 10;
    break;
  case 10:
    if (UnionCommand_IsActive(w)) break;
    // The colosseum work is freed only after the warp has ended, and the pointer is cleared so
    // that a later battle can create a new one.
    if (w->colosseum) Colosseum_Free(w->colosseum, w->boot->system);
    w->colosseum = nullptr;
    UnionComm_RequestLink2(w);
    *seq = 11;
    break;
  default:
    // The idle step starts only when the last link change is complete.
    if (!UnionComm_IsLinkRequested(w)) return UnionOneself_SetNextStep(w, STEP_ROOM_IDLE);
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 51, another player's card

static u32 CardMessage(u8 edition, u8 stars) {
  // Editions 20 to 23 have texts graded by stars: 0 to 4 stars give 342 to 346, so 3 stars give
  // 345. Five stars give 347 for editions 20 and 22 and 348 for 21 and 23. Another edition or more
  // stars gives 349.
  if (edition < 20 || edition > 23) return 349;
  if (stars <= 4) return 342u + stars;
  if (stars == 5) return edition == 20 || edition == 22 ? 347 : 348;
  return 349;
}

BOOL UnionOneself_StepColosseumCardRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  ColosseumWork *c = w->colosseum;
  const u32 partner = c ? c->cardPartner % COLOSSEUM_MACHINES : 0;
  // The card points into the colosseum work, so this step frees nothing. Without that work it
  // stays null and sequence 0 returns to step 42.
  u8 *card = c ? c->cards[partner] : nullptr;
  switch (*seq) {
  case 0: {
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    if (!c || !card) return UnionOneself_SetNextStep(w, STEP_IDLE_COLOSSEUM);
    PlayerInfo *info = MemberInfo(c->members[partner]);
    UnionMsg_CreateMsgSystem(w, field);
    // The name must be in word slot 0 before the message that follows is printed, because the text
    // is filled in from the word set.
    copyVarForText(w->wordSet, 0, GetPlayerName(info));
    UnionMsg_PrintMessage(w, CardMessage(PlayerInfo_GetVersion(info), card[CARD_STARS_BYTE]));
    *seq = 1;
    break;
  }
  case 1:
    if (!Printed(w) || !(Pressed() & KEY_AB)) break;
    UnionMsg_FreeAll(w);
    // The mark is written into the stored card itself, so it is still set when the same player's
    // card is opened again.
    card[CARD_FLAGS_BYTE] |= CARD_FLAG_RECEIVED;
    w->commandParam = TrainerCardParam_CreateView(Data(w), (TrainerCardData *)card, UNION_HEAP);
    UnionCommand_Set(w, UNION_CMD_COLOSSEUM_CARD, w->commandParam);
    *seq = 2;
    break;
  case 2:
    if (UnionCommand_IsActive(w)) break;
    // The view was handed to the card screen, so only the pointer is dropped here.
    w->commandParam = nullptr;
    *seq = 3;
    break;
  default: return UnionOneself_SetNextStep(w, STEP_IDLE_COLOSSEUM);
  }
  return FALSE;
}

} // namespace QZ_NS
