// The union room's situation machine: one row of begin, run and end per
// step, the runner that moves through them, the check of new beacons for a
// machine asking this one, and the room's own steps from walking about to
// an agreed activity. What other machines send (their beacons, offers and
// answers) is read within its range; an unknown value is answered as a no.
#include "m2/union_situ.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/bmp_menu_list.h"
#include "m2/field_actor.h"
#include "m2/field_event_check.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/qms_select.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/vsk.h"
#include "os/os_system.h"

namespace QZ_NS {

// Drives what the player and a linked partner do in the room, one table row per step.
// UnionOneself_RunStep makes one call at a time: FALSE means call again, TRUE moves from begin to
// run to end and then to the step held in nextStep. Nothing here blocks; a step keeps its place in
// seq, which the runner zeroes at each phase change. From idle, one machine asks (5) and the other
// is asked (6); once linked, one picks and offers an activity (7, 8, 10) while the other receives
// and answers (9). The steps share UnionGroup, whose slots, activity, answer and flags are partly
// filled by the network receivers.
enum : u32 {
  KEY_AB = 0x3,
  KEY_CONFIRM = 0xF3,
  ASK_FRAMES = 600,
  TIMING_TAG = 20,
  TIMING_PLAYER_INFO = 2,
  SE_ASK = 1351,
  SE_GREETING = 1355,
  SE_LINKED = 2053,
  MSG_ASKING = 226,
  MSG_ASKED = 7,
  MSG_NO_ANSWER = 8,
  MSG_OFFER_WAIT = 9,
  MSG_CANCELLED = 10,
  MSG_ONE_CREATURE = 40,
  MSG_NO_EGG = 47,
  MSG_UNKNOWN_ACTIVITY = 317,
  MSG_NOTHING_TO_SAY = 337,
  EDITION_AVENUE_FIRST = 22,
  EDITION_AVENUE_LAST = 23,
};

// The SLOT values index group.slots: the figure being talked to, the machine this one asks, the
// machine asking this one, and the linked partner. The STEP values are row numbers of
// sUnionSituSteps and must move with it. Steps for an agreed activity aren't named here, since
// they are computed as activity + 11.
enum : u8 {
  SLOT_TALK = 0,
  SLOT_ASKED = 1,
  SLOT_ASKER = 2,
  SLOT_PARTNER = 3,
  STEP_IDLE = 0,
  STEP_NET_ERROR = 1,
  STEP_AT_COUNTER = 3,
  STEP_GREETING = 4,
  STEP_ASK = 5,
  STEP_ASKED = 6,
  STEP_PARENT = 7,
  STEP_OFFER = 8,
  STEP_RECEIVE_OFFER = 9,
  STEP_RULE_SELECT = 10,
  STEP_ANSWER = 11,
  STEP_ANSWER_MEMBER = 12,
  STEP_RECRUIT = 38,
  STEP_LEAVE = 39,
  STEP_COLOSSEUM_END = 50,
};

// ---------------------------------------------------------------- small helpers

static u32 Pressed() { return GCTX_HIDGetPressedKeys(); }
static UnionGroup &Group(UnionWork *w) { return w->situ.group; }
// Returns a reference to the pointer itself, so callers can assign through it as well as read.
static UnionBeaconEntry *&Slot(UnionWork *w, u8 slot) { return w->situ.group.slots[slot]; }
static void Print(UnionWork *w, Field *field, u32 number) { UnionMsg_CreateAndPrint(w, field, number); }
static BOOL Printed(UnionWork *w) { return UnionMsg_IsPrintDone(w); }
static void *Own() { return NetHandle_GetOwn(); }
static VoskParty *Party(UnionWork *w) { return GameData_GetParty(w->boot->gameData); }
// A missing entry counts as edition 0, which makes NeedsAvenue answer no without a null check of
// its own.
static u8 Edition(const UnionBeaconEntry *e) { return e ? e->beacon.bytes[UNION_BEACON_EDITION] : 0; }
static BOOL NeedsAvenue(const UnionBeaconEntry *e) {
  return Edition(e) == EDITION_AVENUE_FIRST || Edition(e) == EDITION_AVENUE_LAST;
}
static BOOL InUse(const UnionBeaconEntry &e) { return (UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) != 0; }
static u32 Bits(u32 mask) {
  u32 n = 0;
  // Each turn clears the lowest set bit, so the loop runs once per bit: 5 becomes 4, then 0,
  // giving 2.
  for (; mask; mask &= mask - 1) n++;
  return n;
}

u32 UnionOneself_GetPartnerGender(UnionWork *w) {
  const UnionBeaconEntry *e = Slot(w, SLOT_TALK);
  return e && (UnionBeacon_GetFlags(&e->beacon) & UNION_FLAG_GENDER) ? 1 : 0;
}

// ---------------------------------------------------------------- interfaces

BOOL UnionOneself_SetNextStep(UnionWork *w, u8 step) {
  // Records the choice without switching; the runner takes it up after the end phase. The TRUE
  // result lets a run function choose its successor and finish in one return statement.
  w->situ.nextStep = step;
  return TRUE;
}

BOOL UnionOneself_SetNextStepIfRunning(UnionWork *w, u8 step) {
  // Outside the run phase the request is refused, and the caller learns from FALSE that it must
  // not fill in the slots that go with the step.
  if (w->situ.phase != UNION_PHASE_RUN) return FALSE;
  w->situ.nextStep = step;
  return TRUE;
}

void UnionOneself_SetUpdateDisabled(UnionWork *w, Field *field, BOOL flag) {
  w->updateDisabled = (u8)(flag ? 1 : 0);
  FieldmapCtrlGrid_SetUpdateDisable(field, flag);
}

// Overwrites a step already chosen, so an error takes priority. Run functions return TRUE when
// this does, which ends their step and leads to the net error step.
BOOL UnionOneself_CheckNetError(UnionWork *w) {
  if (!QJL_NetErrCheck()) return FALSE;
  w->situ.nextStep = STEP_NET_ERROR;
  return TRUE;
}

// The same test for steps that have to pass through the colosseum's closing step instead of the
// plain net error step.
BOOL UnionOneself_CheckNetErrorEnd(UnionWork *w) {
  if (!QJL_NetErrCheck()) return FALSE;
  w->situ.nextStep = STEP_COLOSSEUM_END;
  return TRUE;
}

void UnionOneself_CheckParentEntry(UnionWork *w, UnionBeaconEntry *e) {
  // The chat line is handled for each new beacon, before the tests below, so it doesn't depend on
  // this machine being free to be asked.
  UnionChat_AppendLine(w, e, nullptr, 0);
  // An ask is taken up from idle and just while no other step is chosen; otherwise it would pull
  // the player out of something already begun.
  if (w->situ.step != STEP_IDLE || w->situ.nextStep != 0) return;
  // The sender must itself be at its ask step and its entry must still be alive. The address
  // compared below then tells whether this machine is the one being asked.
  if (e->beacon.bytes[UNION_BEACON_STEP] != STEP_ASK || e->life == 0) return;
  u8 own[UNION_MAC_SIZE];
  OS_GetMacAddress(own);
  if (std::memcmp(e->beacon.bytes + UNION_BEACON_LINK_ADDRESS, own, UNION_MAC_SIZE) != 0) return;
  if (UnionOneself_SetNextStepIfRunning(w, STEP_ASKED)) {
    // Both slots get the asker: SLOT_ASKER serves the link, while SLOT_TALK is where the gender
    // for messages is looked up.
    Slot(w, SLOT_ASKER) = e;
    Slot(w, SLOT_TALK) = e;
  }
}

void UnionOneself_CheckEntries(UnionWork *w) {
  for (UnionBeaconEntry &e : w->entries) {
    if (!InUse(e) || e.newFlag == 0) continue;
    UnionOneself_CheckParentEntry(w, &e);
    // Cleared even when the ask was turned down, so a beacon is looked at once. An asker met while
    // this machine was busy is considered again when its entry is next marked new.
    e.newFlag = 0;
  }
}

static UnionWork *RoomWork(GameSystem *system) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  // The work pointer is untyped, so the kind must be confirmed as the union room's before the
  // cast.
  if (!comm || GameCommSys_BootCheck(comm) != GAMECOMM_KIND_UNION) return nullptr;
  return (UnionWork *)GameCommSys_GetWork(comm);
}

GameEvent *UnionOneself_CreateCommandEvent(GameSystem *system, Field *field) {
  UnionWork *w = RoomWork(system);
  // A command already active gets no second event, which keeps one command from being started
  // twice.
  if (!w || w->command.command == UNION_CMD_NONE || w->command.active) return nullptr;
  return UnionCommand_CreateEvent(system, field, w);
}

GameEvent *UnionOneself_ReturnFalse(GameSystem *, Field *) { return nullptr; }

// ---------------------------------------------------------------- step 0, idle

static BOOL StepIdleBegin(UnionWork *w, UnionSituation *s, Field *field, u8 *) {
  // Clears the slots, answers and marks of the last meeting, so that a new ask can't read an old
  // reply. Freeing the messages and enabling field updates again undoes what earlier steps left
  // behind, whichever way they ended.
  UnionGroup_Init(w, &s->group);
  s->activity = UNION_ACT_NONE;
  UnionMsg_FreeAll(w);
  UnionOneself_SetUpdateDisabled(w, field, FALSE);
  w->greetingPending = 0;
  return TRUE;
}

// A in front of a visitor's figure chooses what talking to it means.
static BOOL TalkToFigure(UnionWork *w, Field *field) {
  s32 x, y, z;
  FieldPlayer_GetGPosInFront(Field_GetPlayer(field), &x, &y, &z);
  FieldActor *actor = GetFirstActorOnGPos(Field_GetActorSystem(field), x, z, FALSE);
  if (!actor || !UnionActor_IsId(actor->id) || !UnionOneself_CanTalkTo(w, actor->id)) return FALSE;
  // Bits 8 to 15 of the figure's id hold the index of its beacon entry: id 0x0302 gives entry 3.
  // The bound is tested because the byte can hold up to 255.
  const u32 index = (actor->id >> 8) & 0xFF;
  if (index >= UNION_BEACON_ENTRIES) return FALSE;
  UnionBeaconEntry *e = &w->entries[index];
  Group(w).talkTargetId = (s16)actor->id;
  Slot(w, SLOT_TALK) = e;
  // A group member's figure leads to a short chat. The owner's own figure leads to an ask if the
  // beacon shows no activity, and otherwise to the answer step, where joining may be possible.
  // SLOT_ASKED is set for the ask alone, since StepAskRun compares the linked machine with it.
  if (UnionOneself_IsMemberId(actor->id)) UnionOneself_SetNextStep(w, STEP_ANSWER_MEMBER);
  else if (e->beacon.bytes[UNION_BEACON_ACTIVITY] == UNION_ACT_NONE) {
    Slot(w, SLOT_ASKED) = e;
    UnionOneself_SetNextStep(w, STEP_ASK);
  } else {
    UnionOneself_SetNextStep(w, STEP_ANSWER);
  }
  // Holds the field still during the talk; StepIdleBegin releases it.
  UnionOneself_SetUpdateDisabled(w, field, TRUE);
  return TRUE;
}

static BOOL StepIdleRun(UnionWork *w, UnionSituation *s, Field *field, u8 *) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  // While a link request is still being carried out, nothing else is started on top of it.
  if (UnionComm_IsLinkRequested(w)) return FALSE;
  // UnionOneself_CheckEntries can choose step 6 from outside this function. Returning here lets
  // that choice take effect before a key press replaces it.
  if (s->nextStep != 0) return TRUE;
  // Two negotiated machines while idle means a link that no ask here led to, so it gets the same
  // request that a cancelled ask makes.
  if (QJL_NetGetNegotiatedCount() >= 2) {
    UnionComm_RequestLink0(w);
    return FALSE;
  }
  if ((Pressed() & KEY_A) && TalkToFigure(w, field)) return TRUE;
  if (w->greetingPending == 1) return UnionOneself_SetNextStep(w, STEP_GREETING);
  // The player must have been off the spot once before standing on it counts. Without exitSpot, a
  // player who starts on the spot would be sent to the counter at once.
  if (!UnionEff_IsPlayerOnSpot(field)) {
    w->exitSpot = 1;
  } else if (w->exitSpot == 1) {
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    return UnionOneself_SetNextStep(w, STEP_AT_COUNTER);
  }
  return FALSE;
}

// ---------------------------------------------------------------- steps 1 to 4

static BOOL StepNetErrorRun(UnionWork *w, UnionSituation *, Field *field, u8 *seq) {
  // Recovers in a fixed order: hold the field, close the messages, report the error until it
  // clears, then make link request 1, free the resources and make link request 2. It doesn't call
  // UnionOneself_CheckNetError like other steps, as that would choose this same step again.
  GameSystem *system = w->boot->system;
  switch (*seq) {
  case 0:
    UnionOneself_SetUpdateDisabled(w, field, TRUE);
    (*seq)++;
    break;
  case 1:
    if (!Printed(w)) break;
    UnionMsg_FreeAll(w);
    (*seq)++;
    break;
  case 2:
    if (QJL_NetErrCheck()) {
      // Reported again on each call while the error lasts; the stage moves on once the check comes
      // back clear.
      GSYS_SetNetErrorPending(system, TRUE);
      break;
    }
    UnionComm_RequestLink1(w);
    (*seq)++;
    break;
  case 3:
  case 5:
    // Both waits share this line: stage 3 goes on to free the resources at 4, and stage 5 goes on
    // to 6, which is the default and returns to idle.
    if (!UnionComm_IsLinkRequested(w)) (*seq)++;
    break;
  case 4:
    // The resources are freed after request 1 has finished and before request 2 is made, so
    // neither request is in progress while they go away.
    UnionComm_FreeResources(w);
    UnionGroup_Init(w, &w->situ.group);
    UnionComm_RequestLink2(w);
    (*seq)++;
    break;
  default: return UnionOneself_SetNextStep(w, STEP_IDLE);
  }
  return FALSE;
}

static BOOL StepNone(UnionWork *w, UnionSituation *, Field *, u8 *) { return UnionOneself_SetNextStep(w, STEP_IDLE); }

static BOOL StepWaitCounter(UnionWork *w, UnionSituation *, Field *, u8 *) {
  // Raises the flag on each call and never finishes by itself, so the runner stays on this row
  // until other code changes the situation.
  w->atCounter = 1;
  return FALSE;
}

static BOOL StepGreeting(UnionWork *w, UnionSituation *, Field *, u8 *seq) {
  switch (*seq) {
  case 0: {
    // Without a pending greeting the step ends with nextStep still 0, which is idle.
    if (w->greetingPending == 0) return TRUE;
    w->greetingPending = 0;
    QJL_SndSEPlay(SE_GREETING);
    // The block outlives this call: w->commandParam holds it while the command runs, and the last
    // stage frees it. It is zeroed, so cancel and sentence are defined even if the command fills
    // in nothing.
    QMSSelectParam *p = (QMSSelectParam *)QJL_HeapAlloc(UNION_HEAP_PARENT, sizeof(QMSSelectParam), TRUE);
    std::memset(p, 0, sizeof *p);
    p->saveControl = GameData_GetSaveControl(w->boot->gameData);
    w->commandParam = p;
    UnionCommand_Set(w, UNION_CMD_QMS_SELECT, p);
    (*seq)++;
    return FALSE;
  }
  case 1:
    if (!UnionCommand_IsActive(w)) (*seq)++;
    return FALSE;
  default: {
    QMSSelectParam *p = (QMSSelectParam *)w->commandParam;
    // The look changes just when the player confirmed a sentence. The block is freed and the
    // pointer cleared either way.
    if (p && p->cancel == 0 && p->sentence) UnionComm_SetLook(w, p->sentence);
    if (p) QJL_HeapFree(p);
    w->commandParam = nullptr;
    return UnionOneself_SetNextStep(w, STEP_IDLE);
  }
  }
}

// ---------------------------------------------------------------- step 5, ask

static BOOL StepAskBegin(UnionWork *w, UnionSituation *, Field *field, u8 *) {
  QJL_SndSEPlay(SE_ASK);
  Print(w, field, MSG_ASKING);
  return TRUE;
}

static BOOL StepAskRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  UnionGroup &g = s->group;
  // Stage 0 opens the link, 1 waits for a machine, and 2 checks that it is the one asked. Success
  // goes through 3, with 8 and 9 for an edition that swaps avenue records. Failure goes through 5
  // and 4 to idle, and a wrong machine through 6 and 7 back to 0.
  switch (*seq) {
  case 0:
    QJL_NetSetChangeoverMode(1, 1, nullptr);
    s->wait = 0;
    *seq = 1;
    break;
  case 1: {
    if (!Printed(w)) break;
    if (QJL_NetGetNegotiatedCount() < 2) {
      // The count stops at 601, just past the limit, which is enough to trigger the time-out and
      // can't overflow. With 600 frames allowed, the 601st call without a link gives up.
      if (s->wait <= (s16)ASK_FRAMES) s->wait++;
      const BOOL cancelled = (Pressed() & KEY_B) != 0;
      if (s->wait > (s16)ASK_FRAMES || cancelled) {
        UnionComm_RequestLink0(w);
        // The next step is fixed now, but the stages after this one still wait for the link
        // request and for the player to confirm the message before the step ends.
        UnionOneself_SetNextStep(w, STEP_IDLE);
        Slot(w, SLOT_ASKED) = nullptr;
        Print(w, field, cancelled ? MSG_CANCELLED : UnionMsg_GetNoReplyMessage(w));
        *seq = 5;
      }
      break;
    }
    // A third machine, or more than the pair, gives up the ask.
    if (QJL_NetIsNegotiated(2) || QJL_NetIsNegotiated(3) || QJL_NetIsNegotiated(4) || NetSystem_CountConnected() > 2) {
      Print(w, field, UnionMsg_GetNoReplyMessage(w));
      UnionOneself_SetNextStep(w, STEP_IDLE);
      UnionComm_RequestLink0(w);
      *seq = 4;
      break;
    }
    // From here on a lost link is treated as an error, because the pair is complete. Earlier, a
    // dropped machine was part of ordinary waiting.
    QJL_NetSetDisconnectError(TRUE);
    QJL_NetSetAcceptConnect(0, 0);
    *seq = 2;
    break;
  }
  case 2: {
    if (g.partnerMac.valid != 1) break;
    UnionBeaconEntry *asked = Slot(w, SLOT_ASKED);
    // Any machine in range could have linked, so its address is compared with the one in the asked
    // beacon. A mismatch sends 2, which makes the other side give up.
    if (!asked || std::memcmp(g.partnerMac.mac, asked->mac, UNION_MAC_SIZE) != 0) {
      if (UnionMain_SendConnectReply(2)) {
        // The coming disconnect is intended, so it must stop counting as an error before the other
        // machine goes.
        QJL_NetSetDisconnectError(FALSE);
        *seq = 6;
      }
      break;
    }
    // The stage is repeated until the reply has been sent. The sound and the slot changes come
    // after it, so they happen once.
    if (!UnionMain_SendConnectReply(1)) break;
    QJL_SndSEPlay(SE_LINKED);
    UnionOneself_SetNextStep(w, STEP_PARENT);
    // The entry moves from asked to partner before the end phase clears SLOT_ASKED; MeetPartner
    // and the avenue test read it from here.
    Slot(w, SLOT_PARTNER) = asked;
    Slot(w, SLOT_ASKED) = nullptr;
    *seq = 3;
    break;
  }
  case 3:
    if (!Printed(w)) break;
    // Editions 22 and 23 swap avenue records before the menu. For other editions the step is done
    // once the message has been printed.
    if (!NeedsAvenue(Slot(w, SLOT_PARTNER))) return TRUE;
    *seq = 8;
    break;
  case 4:
    if (Printed(w) && (Pressed() & KEY_CONFIRM)) return TRUE;
    break;
  case 5:
    if (!UnionComm_IsLinkRequested(w)) *seq = 4;
    break;
  case 6:
    if (NetSystem_CountConnected() > 1) break;
    UnionComm_RequestLink0(w);
    *seq = 7;
    break;
  case 7:
    if (UnionComm_IsLinkRequested(w)) break;
    // The old address has to be invalidated before starting over, or stage 2 would judge the next
    // machine by the previous one's address.
    g.partnerMac.valid = 0;
    *seq = 0;
    break;
  case 8:
    if (UnionMain_SendDideDovuvi(w)) *seq = 9;
    break;
  default:
    // The flag stays set once the record arrives, so a record that came before this stage was
    // reached still counts.
    if (g.avenueReceived) return TRUE;
    break;
  }
  return FALSE;
}

static BOOL StepAskEnd(UnionWork *w, UnionSituation *, Field *, u8 *) {
  // Runs however the step ended, a net error included, so no stale asked entry remains.
  Slot(w, SLOT_ASKED) = nullptr;
  return TRUE;
}

// ---------------------------------------------------------------- step 6, asked

static BOOL StepAskedBegin(UnionWork *w, UnionSituation *, Field *field, u8 *) {
  QJL_SndSEPlay(SE_LINKED);
  Print(w, field, MSG_ASKED);
  UnionOneself_SetUpdateDisabled(w, field, TRUE);
  return TRUE;
}

static BOOL StepAskedRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  UnionBeaconEntry *asker = Slot(w, SLOT_ASKER);
  switch (*seq) {
  case 0:
    if (!asker) return UnionOneself_SetNextStep(w, STEP_IDLE);
    // Takes the opposite role to the asking machine, which passes 1 and no address, and names the
    // asker's address as the one to link with.
    QJL_NetSetChangeoverMode(2, 1, asker->mac);
    s->wait = 0;
    *seq = 1;
    break;
  case 1: {
    // Tested before the count is raised, so a link made on the last allowed frame wins over the
    // time-out.
    if (QJL_NetGetNegotiatedCount() > 1) {
      QJL_NetSetDisconnectError(TRUE);
      *seq = 3;
      break;
    }
    if (s->wait <= (s16)ASK_FRAMES) s->wait++;
    const BOOL cancelled = (Pressed() & KEY_B) != 0;
    if (s->wait > (s16)ASK_FRAMES || cancelled) {
      UnionComm_RequestLink0(w);
      UnionOneself_SetNextStep(w, STEP_IDLE);
      Slot(w, SLOT_ASKER) = nullptr;
      Print(w, field, cancelled ? MSG_CANCELLED : MSG_NO_ANSWER);
      *seq = 2;
    }
    break;
  }
  case 2:
  case 5:
    // Waits for three things: the link request done, the message printed and a key pressed. Stage
    // 2 is reached after a cancel or time-out, stage 5 after a refusal.
    if (!UnionComm_IsLinkRequested(w) && Printed(w) && (Pressed() & KEY_CONFIRM))
      return UnionOneself_SetNextStep(w, STEP_IDLE);
    break;
  case 3:
    // The address goes first because the asking machine decides on it in its stage 2. Avenue
    // records are swapped next if the asker's edition calls for it, and a reply that comes in
    // meanwhile waits in the connect bits for stage 4.
    if (UnionMain_SendMac()) *seq = NeedsAvenue(asker) ? 6 : 4;
    break;
  case 4:
    switch ((s->group.flags & UNION_GROUP_CONNECT_MASK) >> UNION_GROUP_CONNECT_SHIFT) {
    case 1:
      // The asker becomes the partner, and the step goes on to 9, while the other machine goes to
      // 7 and chooses the activity.
      Slot(w, SLOT_PARTNER) = asker;
      Slot(w, SLOT_ASKER) = nullptr;
      return UnionOneself_SetNextStep(w, STEP_RECEIVE_OFFER);
    case 2:
    case 3:  // no such answer: taken as the wrong machine
      Slot(w, SLOT_ASKER) = nullptr;
      Print(w, field, MSG_NO_ANSWER);
      UnionComm_RequestLink0(w);
      *seq = 5;
      break;
    default: break;
    }
    break;
  case 6:
    if (UnionMain_SendDideDovuvi(w)) *seq = 7;
    break;
  default:
    if (s->group.avenueReceived) *seq = 4;
    break;
  }
  return FALSE;
}

static BOOL StepAskedEnd(UnionWork *w, UnionSituation *, Field *, u8 *) {
  Slot(w, SLOT_ASKER) = nullptr;
  return TRUE;
}

// ---------------------------------------------------------------- steps 7 and 9's begin: the pair meets

static BOOL MeetPartner(UnionWork *w, UnionSituation *s, u8 *seq) {
  // Brings the two machines level before the menu. It resets the targets, enters the partner as a
  // group member, waits for the timing pair, then sends the player info and waits for the records.
  // Steps 7 and 9 both begin with it.
  UnionGroup &g = s->group;
  switch (*seq) {
  case 0:
    UnionGroup_ResetTargets(&g);
    s->activity = UNION_ACT_TALK;
    if (Slot(w, SLOT_PARTNER)) UnionGroup_AddBeaconMember(&g, Slot(w, SLOT_PARTNER));
    NetHandle_SendTimingPair(Own(), TIMING_PLAYER_INFO, TIMING_TAG);
    *seq = 1;
    break;
  case 1:
    // The player info is held back until the timing pair has been received, so that the exchange
    // starts with both machines at this point.
    if (NetHandle_IsTimingPairRecv(Own(), TIMING_PLAYER_INFO, TIMING_TAG)) *seq = 2;
    break;
  case 2:
    if (UnionMain_SendPlayerInfo(w)) *seq = 3;
    break;
  // Done when records of two machines are in: bits for machines 0 and 1 make the mask 3, which
  // counts as 2.
  default: return Bits(g.playerInfoMask) >= 2;
  }
  return FALSE;
}

static BOOL StepParentBegin(UnionWork *w, UnionSituation *s, Field *, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  // Coming back from the rule menu, the pair has already met, so the exchange is skipped.
  // stepValue 1 tells the run phase to open the menu without printing another message.
  if (s->prevStep == STEP_RULE_SELECT) {
    s->stepValue = 1;
    return TRUE;
  }
  s->stepValue = 0;
  return MeetPartner(w, s, seq);
}

// ---------------------------------------------------------------- step 7, parent menu

static BOOL StepParentRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  UnionGroup &g = s->group;
  const u32 gender = UnionOneself_GetPartnerGender(w);
  switch (*seq) {
  case 0:
    // The first visit prints the greeting and later ones ask what to do next. A return from the
    // rule menu prints nothing, and stepValue is cleared so that this holds for one pass.
    if (s->stepValue == 1) {
      s->stepValue = 0;
    } else if (g.greeted != 0) {
      Print(w, field, UnionMsg_GetWhatToDoMessage(gender));
    } else {
      Print(w, field, UnionMsg_GetContactGreetingMessage(gender));
      g.greeted++;
    }
    *seq = 1;
    break;
  case 1:
    if (Printed(w)) *seq = 2;
    break;
  case 2:
    UnionMsg_CreateMainMenu(w, field);
    *seq = 3;
    break;
  case 3: {
    const s32 r = UnionMsg_UpdateMainMenu(w, field);
    if (r == LISTMENU_NONE) break;
    // Freed as soon as something is chosen, before the branches, because a refused choice goes
    // back to stage 0 and creates the menu again.
    UnionMsg_FreeMainMenu(w);
    VoskParty *party = Party(w);
    // Backing out is also told to the partner: the offer step sends UNION_ACT_NONE and then
    // leaves, so the other machine doesn't wait for an offer.
    if (r == 0 || r == LISTMENU_CANCEL) {
      Print(w, field, UnionMsg_GetJustAskMessage(gender));
      g.activity = UNION_ACT_NONE;
      return UnionOneself_SetNextStep(w, STEP_OFFER);
    }
    // A trade needs at least two party members that aren't eggs, so a count of 0 or 1 is turned
    // down here and the partner never sees the offer.
    if (r == UNION_ACT_TRADE && howManyPartyVosksAreNotEggs(party) <= 1) {
      Print(w, field, UnionMsg_GetOneVoskelCannotTradeMessage(gender));
      *seq = 4;
      break;
    }
    if (r == UNION_ACT_SPIN_TRADE) {
      if (countSanityEggsInParty(party) > 0) {
        Print(w, field, UnionMsg_GetEggCannotTradeMessage(w));
        *seq = 4;
        break;
      }
      if (countAllEggsInParty(party) == 0) {
        Print(w, field, UnionMsg_GetNeedEggMessage(gender));
        *seq = 4;
        break;
      }
    }
    // The rule menu is a page, not an activity, so group.activity is left alone until a rule has
    // been picked.
    if (r == UNION_ACT_RULE_MENU) return UnionOneself_SetNextStep(w, STEP_RULE_SELECT);
    g.activity = (u8)r;
    return UnionOneself_SetNextStep(w, STEP_OFFER);
  }
  default:
    // After a refusal the step starts over. greeted is set by then, so the player is asked what to
    // do and gets the menu again.
    if (Printed(w)) *seq = 0;
    break;
  }
  return FALSE;
}

static BOOL StepParentEnd(UnionWork *w, UnionSituation *, Field *, u8 *) {
  // The run phase can end through a net error with the menu still open, so it is freed here as
  // well.
  UnionMsg_FreeMainMenu(w);
  return TRUE;
}

// ---------------------------------------------------------------- step 8, offer

static BOOL StepOfferRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  UnionGroup &g = s->group;
  const u32 gender = UnionOneself_GetPartnerGender(w);
  const u8 offer = g.activity;
  switch (*seq) {
  case 0:
    if (!UnionMain_SendActivity(offer)) break;
    // With nothing offered, no answer is awaited.
    if (offer == UNION_ACT_NONE) return UnionOneself_SetNextStep(w, STEP_LEAVE);
    Print(w, field, UnionMsg_GetShowCardMessage(offer, gender));
    *seq = 1;
    break;
  case 1:
    // UNION_ACT_UNKNOWN stands for no answer yet. An answer that arrives during printing stays in
    // the group and is read when the text is done.
    if (!Printed(w) || g.answer == UNION_ACT_UNKNOWN) break;
    // Activity n has its step at row n + 11: battle code 4 leads to row 15 and code 23 to row 34.
    // The upper bound on the offer keeps the sum within the activity rows.
    if (g.answer == 1 && offer <= UNION_ACT_LEAVE) {
      UnionOneself_SetNextStep(w, (u8)(offer + 11));
      *seq = 2;
      break;
    }
    // 0, or an answer no machine of this room sends: a no.
    UnionOneself_SetNextStep(w, STEP_LEAVE);
    Print(w, field, UnionMsg_GetCardMissingMessage(offer, gender));
    return TRUE;
  default: return Printed(w);
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 9, receive offer

static BOOL StepOfferBegin(UnionWork *w, UnionSituation *s, Field *, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  return MeetPartner(w, s, seq);
}

static void RulesWindow(UnionWork *w, Field *field, u32 failures, u32 kind) {
  UnionMsg_CreateRulesWindow(w, field, failures, UnionOneself_HasPelvant(w->situ.group.activity) ? 1 : 0, kind);
}

// Keys count after the print queue has emptied, so a rule list can't be dismissed half drawn. The
// window is freed on the same call that returns TRUE, so callers just move on.
static BOOL RulesRead(UnionWork *w, Field *field) {
  if (!UnionMsg_IsRulesPrinted(w, field) || !(Pressed() & KEY_AB)) return FALSE;
  UnionMsg_FreeRulesWindow(w);
  return TRUE;
}

static BOOL StepOfferParty(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  // This gate stands before every stage, so none of them needs a wait of its own after printing.
  if (!Printed(w)) return FALSE;
  UnionGroup &g = s->group;
  const u8 offer = g.activity;
  switch (*seq) {
  case 0:
    Print(w, field, MSG_OFFER_WAIT);
    *seq = 1;
    break;
  case 1:
    // The offer is filled in by UnionNet_RecvActivity. Until then this stage repeats.
    if (offer == UNION_ACT_UNKNOWN) break;
    if (offer == UNION_ACT_NONE) {
      Print(w, field, UnionMsg_GetBusyMessage(UnionOneself_GetPartnerGender(w)));
      return UnionOneself_SetNextStep(w, STEP_LEAVE);
    }
    // An activity this edition does not know (and talking, which no menu
    // offers) is answered no.
    if (offer == UNION_ACT_TALK || offer > UNION_ACT_LEAVE) {
      // The partner is waiting for an answer, so the step leaves just after the refusal has been
      // sent.
      if (!UnionMain_SendActivityReply(0)) break;
      Print(w, field, MSG_UNKNOWN_ACTIVITY);
      return UnionOneself_SetNextStep(w, STEP_LEAVE);
    }
    Print(w, field, UnionMsg_GetOfferMessage(offer));
    if (UnionOneself_IsBattleActivity(offer)) {
      // The regulation has to be loaded first, as the window takes its rule texts from it.
      UnionOneself_SetRegulation(w, offer);
      RulesWindow(w, field, 0, 0);
      *seq = 2;
    } else {
      *seq = 3;
    }
    break;
  case 2:
    if (UnionMsg_IsRulesPrinted(w, field)) *seq = 3;
    break;
  case 3:
    // Does nothing when no window is open, so offers without rules can share this stage.
    UnionMsg_FreeRulesWindow(w);
    UnionMsg_CreateYesNo(w, field);
    *seq = 4;
    break;
  case 4: {
    // stepValue picks the refusal text in stage 10: 1 for too few to trade, 2 for no egg, 3 for an
    // egg that can't be traded, and 0 for a plain decline.
    s->stepValue = 0;
    u32 yes = 0;
    if (!UnionMsg_UpdateYesNo(w, &yes)) break;
    UnionMsg_FreeYesNo(w);
    u8 answer = 0;
    if (!yes) {
      // Both failure sets are cleared on a no, since stage 5 would otherwise show the rule windows
      // of an earlier check. For offers that aren't battles, the regulation check below returns
      // TRUE and clears them itself, so the trade and egg tests are reached.
      s->partyRuleFailures = s->boxRuleFailures = 0;
    } else if (!UnionOneself_CheckRegulation(w, offer, &s->partyRuleFailures, &s->boxRuleFailures)) {
      Print(w, field, UNION_MSG_RULES_BROKEN);
    } else if (offer == UNION_ACT_TRADE && howManyPartyVosksAreNotEggs(Party(w)) < 2) {
      s->stepValue = 1;
    } else if (offer == UNION_ACT_SPIN_TRADE && countSanityEggsInParty(Party(w)) > 0) {
      s->stepValue = 3;
    } else if (offer == UNION_ACT_SPIN_TRADE && countAllEggsInParty(Party(w)) == 0) {
      s->stepValue = 2;
    } else {
      answer = 1;
    }
    g.answer = answer;
    *seq = 5;
    break;
  }
  case 5:
    // The answer goes out before the explanations, so the partner isn't kept waiting while this
    // player reads. The rule windows follow just when both party and box failed, because one of
    // them passing is enough to play.
    if (!UnionMain_SendActivityReply(g.answer)) break;
    *seq = s->partyRuleFailures != 0 && s->boxRuleFailures != 0 ? 6 : 10;
    break;
  case 6:
    RulesWindow(w, field, s->partyRuleFailures, 1);
    *seq = 7;
    break;
  case 7:
    // With an empty battle box there are no broken rules to list, so the second window is skipped.
    if (RulesRead(w, field)) *seq = s->boxRuleFailures == UNION_BOX_EMPTY ? 10 : 8;
    break;
  case 8:
    RulesWindow(w, field, s->boxRuleFailures, 2);
    *seq = 9;
    break;
  case 9:
    if (RulesRead(w, field)) *seq = 10;
    break;
  case 10:
    if (g.answer == 1) {
      // Uses the same activity + 11 rule as the offering side, so both machines go on to the same
      // row.
      UnionOneself_SetNextStep(w, (u8)(offer + 11));
      *seq = 11;
      break;
    }
    switch (s->stepValue) {
    case 1: Print(w, field, MSG_ONE_CREATURE); break;
    case 2: Print(w, field, MSG_NO_EGG); break;
    case 3: Print(w, field, UnionMsg_GetEggCannotTradeResultMessage(w)); break;
    default: Print(w, field, UnionMsg_GetDeclinedMessage(offer)); break;
    }
    return UnionOneself_SetNextStep(w, STEP_LEAVE);
  default: return TRUE;
  }
  return FALSE;
}

// The run phase has nothing left over for this phase to undo.
static BOOL StepOfferPartyEnd(UnionWork *, UnionSituation *, Field *, u8 *) { return TRUE; }

// ---------------------------------------------------------------- step 10, rule select

static BOOL StepRuleSelectRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  if (UnionOneself_CheckNetError(w)) return TRUE;
  if (!Printed(w)) return FALSE;
  UnionGroup &g = s->group;
  switch (*seq) {
  case 0:
    s->stepValue = 0;
    *seq = 1;
    break;
  case 1:
    // stepValue is the menu page: page 5 has the info window beside it and page 0 doesn't. Other
    // pages leave the window as it is.
    if (s->stepValue == 5) UnionMsg_CreateInfoWindow(w, field);
    else if (s->stepValue == 0) UnionMsg_FreeInfoWindow(w);
    UnionMsg_CreateRuleMenu(w, field, (u32)s->stepValue, &s->rule);
    *seq = 2;
    break;
  case 2: {
    BOOL changed = FALSE, show = FALSE;
    const s32 r = UnionMsg_UpdateRuleMenu(w, &changed, &s->rule, &show, field);
    // A change of page comes back in r; the menu is freed and stage 1 builds it again for the new
    // page.
    if (changed) {
      s->stepValue = (s16)r;
      UnionMsg_FreeRuleMenu(w);
      *seq = 1;
      break;
    }
    if (r == LISTMENU_NONE) break;
    UnionMsg_FreeRuleMenu(w);
    // A cancel, or a result that is no battle code, goes back one level: from a sub-page to page
    // 0, and from page 0 to the main menu in step 7.
    if (r == LISTMENU_CANCEL || r == 0 || !UnionOneself_IsBattleActivity((u32)r)) {
      if (s->stepValue > 0) {
        s->stepValue = 0;
        *seq = 1;
        break;
      }
      UnionMsg_FreeInfoWindow(w);
      return UnionOneself_SetNextStep(w, STEP_PARENT);
    }
    UnionMsg_FreeInfoWindow(w);
    // The player asked to see the rules, not to choose them. The activity is set because the
    // window reads it, and stage 4 then returns to the same page.
    if (show) {
      UnionOneself_SetRegulation(w, (u32)r);
      g.activity = (u8)r;
      *seq = 3;
      break;
    }
    if (UnionOneself_CheckRegulation(w, (u32)r, &s->partyRuleFailures, &s->boxRuleFailures)) {
      g.activity = (u8)r;
      return UnionOneself_SetNextStep(w, STEP_OFFER);
    }
    // The activity is stored for a failed choice too, as the windows listing the broken rules
    // depend on it.
    g.activity = (u8)r;
    Print(w, field, UNION_MSG_RULES_BROKEN);
    *seq = 5;
    break;
  }
  case 3:
    RulesWindow(w, field, 0, 0);
    *seq = 4;
    break;
  case 4:
    if (RulesRead(w, field)) *seq = 1;
    break;
  case 5:
    RulesWindow(w, field, s->partyRuleFailures, 1);
    *seq = 6;
    break;
  case 6:
    if (RulesRead(w, field)) *seq = s->boxRuleFailures == UNION_BOX_EMPTY ? 9 : 7;
    break;
  case 7:
    RulesWindow(w, field, s->boxRuleFailures, 2);
    *seq = 8;
    break;
  case 8:
    if (RulesRead(w, field)) *seq = 9;
    break;
  default:
    // After the failures have been read, the step starts again from page 0.
    Print(w, field, UnionMsg_GetWhatToDoMessage(UnionOneself_GetPartnerGender(w)));
    *seq = 0;
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 11, answer a busy player

static BOOL StepAnswerRun(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  UnionGroup &g = s->group;
  const UnionBeaconEntry *e = Slot(w, SLOT_TALK);
  const u32 gender = UnionOneself_GetPartnerGender(w);
  switch (*seq) {
  case 0: {
    // Without an entry for the figure there is nothing to answer, and the code below reads the
    // beacon.
    if (!e) return UnionOneself_SetNextStep(w, STEP_IDLE);
    const u8 activity = e->beacon.bytes[UNION_BEACON_ACTIVITY];
    const u16 flags = UnionBeacon_GetFlags(&e->beacon);
    // The low flag bits carry how many machines the other group has. Joining is offered while that
    // is below the activity's player count, so 2 of 4 leaves room and 4 of 4 gives a chat line
    // instead.
    const u32 members = flags & UNION_FLAG_NEGOTIATED;
    const u32 players = UnionMsg_GetActivityPlayerCount(activity);
    // Kept for the later stages, which read the activity from the group, so a beacon that changes
    // meanwhile doesn't alter what the player was asked.
    g.activity = activity;
    u32 chat = MSG_NOTHING_TO_SAY;
    if (activity == UNION_ACT_TALK) chat = UnionMsg_GetBusyTrainerMessage(gender);
    else if (activity == UNION_ACT_CARD) chat = UnionMsg_GetCardChatMessage(gender);
    else if (activity == UNION_ACT_DRAW) {
      if (members < players) {
        Print(w, field, UnionMsg_GetJoinDrawMessage(gender));
        *seq = 10;
        return FALSE;
      }
      chat = UnionMsg_GetDrawChatMessage(gender);
    } else if (activity >= UNION_ACT_MULTI_FIRST && activity <= UNION_ACT_MULTI_LAST && members < players) {
      Print(w, field, UnionMsg_GetJoinMultiBattleMessage(gender));
      // Loaded before the window, and again by the check in stage 5, which loads the regulation
      // for its code itself.
      UnionOneself_SetRegulation(w, activity);
      RulesWindow(w, field, 0, 0);
      *seq = 3;
      return FALSE;
    } else if (UnionOneself_IsBattleActivity(activity)) {
      chat = UnionMsg_GetBattleChatMessage(gender);
    } else if (activity == UNION_ACT_TRADE) {
      chat = UnionMsg_GetTradeChatMessage(gender);
    } else if (activity == UNION_ACT_SPIN_TRADE) {
      // A spin trade can also be closed to newcomers while seats are free, so the flag is tested
      // along with the count.
      if (members < players && !(flags & UNION_FLAG_ENTRY_CLOSED)) {
        Print(w, field, UnionMsg_GetJoinSpinTradeMessage(gender));
        *seq = 10;
        return FALSE;
      }
      chat = UnionMsg_GetSpinTradeChatMessage(gender);
    }
    // Nothing can be joined: the chat line is shown, and stage 2 returns to idle after a key
    // press.
    Print(w, field, chat);
    UnionOneself_SetNextStep(w, STEP_IDLE);
    *seq = 2;
    break;
  }
  // Stage 1 ends as soon as the text is out, while stage 2 also waits for a key so the player can
  // read the last message.
  case 1: return Printed(w);
  case 2: return Printed(w) && (Pressed() & KEY_CONFIRM);
  case 3:
    if (UnionMsg_IsRulesPrinted(w, field)) *seq = 4;
    break;
  case 4:
    if (!Printed(w)) break;
    UnionMsg_FreeRulesWindow(w);
    UnionMsg_CreateYesNo(w, field);
    *seq = 5;
    break;
  case 5: {
    u32 yes = 0;
    if (!UnionMsg_UpdateYesNo(w, &yes)) break;
    UnionMsg_FreeYesNo(w);
    if (!yes) {
      Print(w, field, UnionMsg_GetBattleDeclineMessage(gender));
      UnionOneself_SetNextStep(w, STEP_IDLE);
      *seq = 2;
    } else if (UnionOneself_CheckRegulation(w, g.activity, &s->partyRuleFailures, &s->boxRuleFailures)) {
      // Accepting leads to the recruit step, where this machine tries to join the group; the
      // answer records the player's yes.
      g.answer = 1;
      UnionOneself_SetNextStep(w, STEP_RECRUIT);
      Print(w, field, UnionMsg_GetBattleAcceptMessage(gender));
      *seq = 1;
    } else {
      Print(w, field, UNION_MSG_RULES_BROKEN);
      UnionOneself_SetNextStep(w, STEP_IDLE);
      *seq = 6;
    }
    break;
  }
  case 6:
    if (Printed(w)) return TRUE;
    RulesWindow(w, field, s->partyRuleFailures, 1);
    *seq = 7;
    break;
  case 7:
    if (RulesRead(w, field)) *seq = s->boxRuleFailures == UNION_BOX_EMPTY ? 1 : 8;
    break;
  case 8:
    RulesWindow(w, field, s->boxRuleFailures, 2);
    *seq = 9;
    break;
  case 9:
    if (RulesRead(w, field)) *seq = 1;
    break;
  case 10:
    if (!Printed(w)) break;
    UnionMsg_CreateYesNo(w, field);
    *seq = 11;
    break;
  default: {
    u32 yes = 0;
    if (!UnionMsg_UpdateYesNo(w, &yes)) break;
    UnionMsg_FreeYesNo(w);
    // Two activities reach stages 10 and 11, the drawing and the spin trade, so this one test
    // tells them apart.
    const BOOL drawing = g.activity == UNION_ACT_DRAW;
    *seq = 2;
    if (!yes) {
      Print(w, field, drawing ? UnionMsg_GetDrawDeclineMessage(gender) : UnionMsg_GetEggTradeDeclineMessage(gender));
      UnionOneself_SetNextStep(w, STEP_IDLE);
      break;
    }
    // Acceptance is assumed first. The two egg tests below take it back by choosing idle and stage
    // 2, and a drawing isn't subject to them.
    g.answer = 1;
    UnionOneself_SetNextStep(w, STEP_RECRUIT);
    *seq = 1;
    if (drawing) {
      Print(w, field, UnionMsg_GetDrawAcceptMessage(gender));
    } else if (countSanityEggsInParty(Party(w)) > 0) {
      Print(w, field, UnionMsg_GetTargetEggCannotTradeMessage(gender));
      UnionOneself_SetNextStep(w, STEP_IDLE);
      *seq = 2;
    } else if (countAllEggsInParty(Party(w)) == 0) {
      Print(w, field, UnionMsg_GetNoEggMessage(gender));
      UnionOneself_SetNextStep(w, STEP_IDLE);
      *seq = 2;
    } else {
      Print(w, field, UnionMsg_GetEggTradeAcceptMessage(gender));
    }
    break;
  }
  }
  return FALSE;
}

// ---------------------------------------------------------------- step 12, answer a group member

static BOOL StepAnswerMember(UnionWork *w, UnionSituation *s, Field *field, u8 *seq) {
  // Stage 0 chooses and prints the line; later calls wait for the text and a key.
  if (*seq != 0) return Printed(w) && (Pressed() & KEY_CONFIRM);
  const UnionBeaconEntry *e = Slot(w, SLOT_TALK);
  const u8 activity = e ? e->beacon.bytes[UNION_BEACON_ACTIVITY] : (u8)UNION_ACT_NONE;
  // The gender comes from the figure's id and not from the beacon, since the beacon belongs to the
  // group's owner and not to this member. The cast through u16 stops sign extension: 0x8301 is
  // stored as -31999 and read back as 33537.
  const u32 gender = UnionOneself_GetActorGender(w, (u32)(u16)s->group.talkTargetId);
  u32 m = MSG_NOTHING_TO_SAY;
  if (activity == UNION_ACT_TALK) m = UnionMsg_GetBusyTrainerMessage(gender);
  else if (activity == UNION_ACT_CARD) m = UnionMsg_GetCardChatMessage(gender);
  else if (activity == UNION_ACT_DRAW) m = UnionMsg_GetDrawChatMessage(gender);
  else if (activity == UNION_ACT_TRADE) m = UnionMsg_GetTradeChatMessage(gender);
  else if (activity == UNION_ACT_SPIN_TRADE) m = UnionMsg_GetSpinTradeChatMessage(gender);
  else if (UnionOneself_IsBattleActivity(activity)) m = UnionMsg_GetBattleChatMessage(gender);
  Print(w, field, m);
  // nextStep can be chosen now, because the step doesn't end until a later call returns TRUE.
  UnionOneself_SetNextStep(w, STEP_IDLE);
  *seq = 1;
  return FALSE;
}

// ---------------------------------------------------------------- the table and the runner

QZ_MACHDATA static UnionSituStep sUnionSituSteps[UNION_SITU_STEPS] = {
    {StepIdleBegin, StepIdleRun, nullptr},
    {nullptr, StepNetErrorRun, nullptr},
    {nullptr, StepNone, nullptr},
    {nullptr, StepWaitCounter, nullptr},
    {nullptr, StepGreeting, nullptr},
    {StepAskBegin, StepAskRun, StepAskEnd},
    {StepAskedBegin, StepAskedRun, StepAskedEnd},
    {StepParentBegin, StepParentRun, StepParentEnd},
    {nullptr, StepOfferRun, nullptr},
    {StepOfferBegin, StepOfferParty, StepOfferPartyEnd},
    {nullptr, StepRuleSelectRun, nullptr},
    {nullptr, StepAnswerRun, nullptr},
    {nullptr, StepAnswerMember, nullptr},
    {nullptr, UnionOneself_StepCardRun, nullptr},
    {nullptr, UnionOneself_StepJoinRun, nullptr},
    // 15 to 30: the two-player battles.
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    {nullptr, UnionOneself_StepColosseumChildRun, nullptr},
    // 31 to 34: the four-player battles.
    {nullptr, UnionOneself_StepColosseumParentRun, nullptr},
    {nullptr, UnionOneself_StepColosseumParentRun, nullptr},
    {nullptr, UnionOneself_StepColosseumParentRun, nullptr},
    {nullptr, UnionOneself_StepColosseumParentRun, nullptr},
    {nullptr, UnionOneself_StepTradeRun, nullptr},
    {nullptr, UnionOneself_StepJoinRun, nullptr},
    {nullptr, UnionOneself_StepLeaveRun, nullptr},
    {nullptr, UnionOneself_StepRecruitRun, nullptr},
    {nullptr, UnionOneself_StepLeaveRun, nullptr},
    {nullptr, UnionOneself_StepColosseumRun, nullptr},
    {nullptr, UnionOneself_StepColosseumSendRun, nullptr},
    {UnionOneself_StepIdleColosseumBegin, UnionOneself_StepIdleColosseumRun, nullptr},
    {nullptr, UnionOneself_StepColosseumSeatRun, nullptr},
    {nullptr, UnionOneself_StepColosseumLeaveRun, nullptr},
    {nullptr, UnionOneself_StepPartySelectRun, nullptr},
    {nullptr, UnionOneself_StepPartyWaitRun, nullptr},
    {nullptr, UnionOneself_StepPartySendRun, nullptr},
    {nullptr, UnionOneself_StepBattleListRun, nullptr},
    {nullptr, UnionOneself_StepQuitRun, nullptr},
    {nullptr, UnionOneself_StepColosseumEndRun, nullptr},
    {nullptr, UnionOneself_StepColosseumCardRun, nullptr},
};

void UnionOneself_RunStep(UnionWork *w, Field *field) {
  UnionSituation &s = w->situ;
  // Steps are only ever chosen from the table; a stray number idles.
  if (s.step >= UNION_SITU_STEPS) s.step = STEP_IDLE;
  // A phase outside the three known ones restarts the step from its begin.
  if (s.phase > UNION_PHASE_END) s.phase = UNION_PHASE_BEGIN;
  const UnionSituStep &row = sUnionSituSteps[s.step];
  const UnionSituFunc f = s.phase == UNION_PHASE_BEGIN ? row.begin : s.phase == UNION_PHASE_RUN ? row.run : row.end;
  // A missing function counts as finished, so rows can leave out begin or end; such a phase still
  // takes one call. On FALSE, seq and phase stay as they are and the same function runs again.
  if (f && !f(w, &s, field, &s.seq)) return;
  // Each phase starts at stage 0. When StepAskRun finishes at stage 3, for example, StepAskEnd
  // sees 0.
  s.seq = 0;
  if (++s.phase <= UNION_PHASE_END) return;
  s.phase = UNION_PHASE_BEGIN;
  // Kept for the new step's begin: StepParentBegin tells a return from the rule menu by it.
  s.prevStep = s.step;
  s.step = s.nextStep < UNION_SITU_STEPS ? s.nextStep : (u8)STEP_IDLE;
  // Cleared so that an old choice can't be used twice. A step that ends without choosing leads to
  // 0, idle.
  s.nextStep = 0;
}

} // namespace QZ_NS
