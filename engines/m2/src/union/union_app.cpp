// The union application record. The parent admits newcomers one at a time in
// machine-id order; every machine swaps profiles with the joined ones, and
// machines that drop out are noticed by their negotiation state each frame.
// Ids and masks from other machines are bounded to the five member slots.
#include "m2/union_app.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/game_system.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "os/os_system.h"

namespace QZ_NS {

namespace {

// One bit per member slot: five slots give 0x1F.
constexpr u8 kMembersMask = (1u << UNION_MEMBERS) - 1;

// A machine outside the slots gives 0, so setting its bit changes nothing and testing it fails.
// Bit(2) is 4, Bit(5) is 0. Many functions below rely on this as their range check.
u8 Bit(u32 machine) { return (u8)(machine < UNION_MEMBERS ? 1u << machine : 0); }
u32 Own() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }

// Each pass clears the lowest set bit: 0x13 becomes 0x12, 0x10, then 0, which makes three.
u32 Count(u8 mask) {
  u32 n = 0;
  for (; mask; mask &= (u8)(mask - 1)) n++;
  return n;
}

BOOL Negotiated(u32 machine) { return NetHandle_IsNegotiated(NetHandle_Get(machine)); }

// Indexes the profiles directly, so the machine must be a valid slot. Only the known bit is
// dropped. The record itself stays, which is why its address can still be read for the group
// removal.
void ForgetProfile(UnionApp *app, UnionWork *work, u32 m) {
  app->profileKnown &= (u8)~Bit(m);
  UnionGroup_RemoveMember(&work->situ.group, app->profiles[m].mac);
}

void UpdateParent(UnionApp *app, UnionWork *work) {
  for (u32 m = 0; m < UNION_MEMBERS; m++) {
    // A newcomer that lost its connection before joining gives its place back. With a limit of 2
    // and 2 accepted, entry counts as open again afterwards. Its profile is forgotten here, so
    // UnionApp_Update doesn't report it through onLeave.
    if (!(app->entering & Bit(m)) || Negotiated(m)) continue;
    app->entering &= (u8)~Bit(m);
    if (app->profileKnown & Bit(m)) ForgetProfile(app, work, m);
    if (app->mode == UNION_APP_LIMITED && app->accepted > 0) app->accepted--;
  }
  // Send requests stay pending until the send succeeds, and are tried again on each update.
  if (app->statusSend && UnionMain_SendStatus(&app->status, app->statusSend)) app->statusSend = 0;
  // Dropped members are announced only while nobody holds the turn, and the joined bit is cleared
  // only once the message went out.
  if (app->turnHolder == UNION_APP_NONE)
    for (u32 m = 0; m < UNION_MEMBERS; m++) {
      if (!(app->status.joined & Bit(m)) || Negotiated(m)) continue;
      if (UnionMain_SendLeave((u8)(app->status.joined & ~Bit(m)), (u8)m)) app->status.joined &= (u8)~Bit(m);
    }
  if (app->turnHolder != UNION_APP_NONE && !Negotiated(app->turnHolder))
    app->turnHolder = app->turnSend = UNION_APP_NONE;
  // The lowest queued machine id gets the turn: with 1 and 3 queued, 1 goes first. 3 waits until
  // the holder has joined or dropped out.
  if (app->turnHolder == UNION_APP_NONE)
    for (u32 m = 0; m < UNION_MEMBERS; m++)
      if (app->queue & Bit(m)) {
        app->turnHolder = app->turnSend = (u8)m;
        app->queue &= (u8)~Bit(m);
        break;
      }
  // The holder and the pending send are kept apart, so the turn stays taken after the message has
  // gone.
  if (app->turnSend != UNION_APP_NONE && UnionMain_SendTurn(app->turnSend)) app->turnSend = UNION_APP_NONE;
}

} // namespace

UnionApp *UnionApp_Create(UnionWork *work, HeapID heap, u32 maxMembers, const PlayerInfo *info) {
  UnionApp *app = (UnionApp *)QJL_HeapAlloc(heap, sizeof(UnionApp), TRUE);
  std::memset(app, 0, sizeof *app);
  app->status.maxMembers = (u8)(maxMembers < UNION_MEMBERS ? maxMembers : UNION_MEMBERS);
  // The parent starts with machines 0 and 1 counted as joined, a mask of 3, before the other one's
  // profile is known.
  if (QJL_NetIsParent()) app->status.joined = Bit(0) | Bit(1);
  app->turnHolder = app->turnSend = UNION_APP_NONE;
  UnionAppProfile own = {};
  std::memcpy(&own.info, info, sizeof own.info);
  OS_GetMacAddress(own.mac);
  UnionApp_SetMemberProfile(app, work, Own(), &own);
  // Succeeds here because the zeroed record has nobody entering.
  UnionApp_CloseEntry(app);
  app->ready = 1;
  return app;
}

void UnionApp_Free(UnionApp *app) {
  if (app) QJL_HeapFree(app);
}

// The profile must hold a full UnionAppProfile, which is copied. The own profile is stored but not
// added to the group. Without a work the record is still kept.
void UnionApp_SetMemberProfile(UnionApp *app, UnionWork *work, u32 machine, const void *profile) {
  if (!app || !Bit(machine) || !profile) return;
  UnionAppProfile &p = app->profiles[machine];
  std::memcpy(&p, profile, sizeof p);
  app->profileKnown |= Bit(machine);
  if (machine != Own() && work)
    UnionGroup_AddMember(&work->situ.group, p.mac, PlayerInfo_GetUnionView(&p.info), getTrainerGender(&p.info));
}

// Refused while a newcomer is still entering, so the caller has to check the result and try again.
BOOL UnionApp_CloseEntry(UnionApp *app) {
  if (app->entering) return FALSE;
  QJL_NetSetAcceptConnect(Own(), 0);
  app->mode = UNION_APP_CLOSED;
  return TRUE;
}

void UnionApp_OpenEntry(UnionApp *app) {
  QJL_NetSetAcceptConnect(Own(), 1);
  app->mode = UNION_APP_OPEN;
}

// The limit counts machines accepted from this call on, not those already joined.
void UnionApp_LimitEntry(UnionApp *app, u32 limit) {
  if (!QJL_NetIsInitialized()) return;
  QJL_NetSetAcceptConnect(Own(), 1);
  app->mode = UNION_APP_LIMITED;
  app->limit = (u8)limit;
  app->accepted = 0;
}

// A used-up limit counts as closed although the mode stays limited, so this can turn back to FALSE
// when a newcomer drops out.
BOOL UnionApp_IsEntryClosed(const UnionApp *app) {
  if (!app) return FALSE;
  if (app->mode == UNION_APP_CLOSED) return TRUE;
  return app->mode == UNION_APP_LIMITED && app->accepted >= app->limit;
}

// Entry needs an open mode, room under the limit and room among the joined. With a limit of 2 and
// 2 accepted, 3 exceeds 2 and the request fails. On success the machine is only entering: it joins
// once UnionApp_ConfirmEntry and the next update have run.
BOOL UnionApp_RequestEntry(UnionApp *app, u32 machine) {
  if (!Bit(machine) || app->mode == UNION_APP_CLOSED) return FALSE;
  if (app->mode == UNION_APP_LIMITED && app->accepted + 1u > app->limit) return FALSE;
  if (UnionApp_CountJoined(app) + 1 > app->status.maxMembers) return FALSE;
  app->entering |= Bit(machine);
  if (app->mode == UNION_APP_LIMITED) app->accepted++;
  return TRUE;
}

void UnionApp_Update(UnionApp *app, UnionWork *work) {
  if (!app || QJL_NetErrCheck() || app->left == 1) return;
  // Leaving comes before everything else: one update requests the link, later ones wait until that
  // request is no longer pending, then left is set. From then on this function does nothing.
  if (app->leaveRequested == 1) {
    UnionComm_RequestLink1(work);
    app->leaveRequested = 0;
    app->leaving = 1;
    return;
  }
  if (app->leaving == 1) {
    if (!UnionComm_IsLinkRequested(work)) {
      app->leaving = 0;
      app->left = 1;
    }
    return;
  }
  const BOOL parent = QJL_NetIsParent();
  if (parent) UpdateParent(app, work);
  if (app->profileSend && UnionMain_SendProfile(app->profileSend, &app->profiles[Own() % UNION_MEMBERS]))
    app->profileSend = 0;
  for (u32 m = 0; m < UNION_MEMBERS; m++) {
    if (!(app->confirming & Bit(m))) continue;
    // A join needs both the profile and the entering mark. The confirming bit is cleared either
    // way, so each confirmation is judged once.
    if ((app->profileKnown & Bit(m)) && (app->entering & Bit(m))) {
      app->entering &= (u8)~Bit(m);
      app->status.joined |= Bit(m);
      // Called after the joined bit is set, so UnionApp_GetMember already finds the machine from
      // inside the callback.
      if (app->onJoin) app->onJoin(m, &app->profiles[m], app->userData);
      // Frees the turn so that the parent can admit the next machine in the queue.
      app->turnHolder = UNION_APP_NONE;
    }
    app->confirming &= (u8)~Bit(m);
  }
  // The own record never leaves: only other machines drop out.
  for (u32 m = 0; m < UNION_MEMBERS; m++) {
    if (!(app->profileKnown & Bit(m)) || m == Own() || Negotiated(m)) continue;
    // The parent can't go by the joined bit alone, since UpdateParent may have cleared it earlier
    // in this same update. Other machines report only those they knew as joined.
    if (parent || (app->status.joined & Bit(m))) {
      if (app->onLeave) app->onLeave(m, &app->profiles[m], app->userData);
      app->status.joined &= (u8)~Bit(m);
      app->profileKnown &= (u8)~Bit(m);
    }
    UnionGroup_RemoveMember(&work->situ.group, app->profiles[m].mac);
  }
}

// The queue is a mask, so enqueuing a machine twice has no further effect, and the order of
// arrival isn't kept.
void UnionApp_Enqueue(UnionApp *app, u32 machine) { app->queue |= Bit(machine); }
void UnionApp_SetTurnReceived(UnionApp *app) { app->turnReceived = 1; }
BOOL UnionApp_IsTurnReceived(const UnionApp *app) { return app->turnReceived; }
// Only noted here. UpdateParent does the sending, so the request is served on the parent alone.
void UnionApp_RequestSendStatus(UnionApp *app, u32 machine) { app->statusSend |= Bit(machine); }

// Replaces the whole status, so the buffer must hold UnionApp_GetStatusSize bytes.
void UnionApp_ReceiveStatus(UnionApp *app, const void *status) {
  std::memcpy(&app->status, status, sizeof app->status);
  // Another machine's mask names only the five member slots.
  app->status.joined &= kMembersMask;
  if (app->status.maxMembers > UNION_MEMBERS) app->status.maxMembers = UNION_MEMBERS;
}

u32 UnionApp_GetStatusSize(void) { return sizeof(UnionAppStatus); }
void UnionApp_RequestSendProfile(UnionApp *app, u32 machine) { app->profileSend |= Bit(machine); }

// The parent confirms only a machine it let in and whose profile it has. Elsewhere the
// confirmation itself sets the entering mark, which the join test in UnionApp_Update requires.
void UnionApp_ConfirmEntry(UnionApp *app, u32 machine) {
  if (!Bit(machine)) return;
  if (QJL_NetIsParent()) {
    if (!(app->profileKnown & Bit(machine)) || !(app->entering & Bit(machine))) return;
  } else {
    app->entering |= Bit(machine);
  }
  app->confirming |= Bit(machine);
}

// Nothing to do here, as UnionApp_Update finds departures from the negotiation state.
void UnionApp_OnLeave(UnionApp *, u32) {}

BOOL UnionApp_HasMembers(const UnionApp *app) { return app->status.joined != 0; }

// Joined machines that are no longer negotiated are skipped, so one that dropped out can't hold up
// the wait. With nobody joined the answer is TRUE.
BOOL UnionApp_AllProfilesReceived(const UnionApp *app) {
  for (u32 m = 0; m < UNION_MEMBERS; m++)
    if ((app->status.joined & Bit(m)) && Negotiated(m) && !(app->profileKnown & Bit(m))) return FALSE;
  return TRUE;
}

void UnionApp_JoinSelf(UnionApp *app) { app->status.joined |= Bit(Own()); }
u8 UnionApp_GetJoined(const UnionApp *app) { return app->status.joined; }
u32 UnionApp_CountJoined(const UnionApp *app) { return Count(app->status.joined); }

// Null unless the machine has joined and its profile is known, which also covers ids out of range.
// The pointer leads into the application record and ends with it.
const UnionAppProfile *UnionApp_GetMember(const UnionApp *app, u32 machine) {
  const u8 b = Bit(machine);
  return (app->status.joined & b) && (app->profileKnown & b) ? &app->profiles[machine] : nullptr;
}

// Either callback may be null. Both run inside UnionApp_Update.
void UnionApp_SetCallbacks(UnionApp *app, UnionAppCallback onJoin, UnionAppCallback onLeave, void *userData) {
  app->onJoin = onJoin;
  app->onLeave = onLeave;
  app->userData = userData;
}

// Starting goes through the leave sequence: this raises the request, UnionApp_Update works through
// it, and UnionApp_IsStarted turns true once left is set.
void UnionApp_RequestStart(UnionApp *app) { app->leaveRequested = 1; }
BOOL UnionApp_IsStarted(const UnionApp *app) { return app->left; }

} // namespace QZ_NS
