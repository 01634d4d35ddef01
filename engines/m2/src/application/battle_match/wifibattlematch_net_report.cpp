// The match network layer's competition report: both machines report the
// battle to the competition service, before it (the intention) and after it
// (the result), the parent making the session. Every wait is limited; a lost
// partner lets this machine report alone.
#include "m2/wifibattlematch_net.h"

#include <cstring>

#include "base/machine_mem.h"
#include "xnc/xnc_offline.h"

#include "m2/assert.h"
#include "m2/comp_report.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/wifibattlematch_sys.h"


namespace QZ_NS {

namespace {

// The ID_ values are byte offsets into the identity block sent to the partner. The session text at
// 16 takes 40 bytes and ends at 56, where the connection text begins; that one ends at 96, where
// the private part begins. The SYNC_ numbers have to be the same on both machines.
enum : s32 {
  SERVICE_ID = 2911,
  LIMIT = 3600,
  CALL_TIMEOUT = 100,
  ID_CERT = 0,
  ID_REPORT = 8,
  ID_SESSION = 16,
  ID_CONNECTION = 56,
  ID_PRIVATE = 96,
  ID_TEXT = 40,
  RESULT_WIN = 0,
  RESULT_LOSS = 1,
  RESULT_DRAW = 2,
  RESULT_DISCONNECT = 3,
  RESULT_NONE = 5,
  SYNC_BEFORE = 4,
  SYNC_SESSION = 1,
  SYNC_INTENTION = 2,
  SYNC_BUILD = 3,
  SYNC_DONE = 5,
};

// Own and Partner read through net->record without a test, so callers must have checked it;
// WifiBattleMatchNet_ReportMain does so before its steps.
u8 *Own(WifiBattleMatchNet *net) { return net->record->ownIdentity; }
u8 *Partner(WifiBattleMatchNet *net) { return net->record->partnerIdentity; }
// The identity's pointer slots sit at unaligned offsets: read and written by copy.
void *ReadSlot(const u8 *identity, u32 at) {
  void *p;
  std::memcpy(&p, identity + at, sizeof p);
  return p;
}
void WriteSlot(u8 *identity, u32 at, void *p) { std::memcpy(identity + at, &p, sizeof p); }
void *Report(WifiBattleMatchNet *net) { return ReadSlot(Own(net), ID_REPORT); }

// Outcomes 1 and 4 count as won, 0 and 3 as lost. Outcome 2 is the draw, and 5, used when there is
// no summary, is none of these.
bool IsWin(s32 outcome) { return outcome == 1 || outcome == 4; }
bool IsLoss(s32 outcome) { return outcome == 0 || outcome == 3; }

// The session's submit callback carries no parameter: the layer is kept here.
QZ_MACHBSS WifiBattleMatchNet *sReporting;

// Counts one outstanding callback as answered, never going below zero. An error is kept until the
// next report starts, since a later success does not clear it. After WifiBattleMatchNet_EndReport
// a callback without a parameter finds sReporting null and is ignored.
void OnDone(s32 error, void *param) {
  WifiBattleMatchNet *net = param ? (WifiBattleMatchNet *)param : sReporting;
  if (!net) return;
  if (net->reportCallbacks > 0) net->reportCallbacks--;
  if (error) net->reportCallbackError = error;
}

void OnIntention(s32 error, void *param) {
  WifiBattleMatchNet *net = param ? (WifiBattleMatchNet *)param : sReporting;
  // The connection id is fetched before OnDone lowers the counter. Once CallbacksIn lets the
  // report go on, the id is already in the identity that is sent in states 15 and 16.
  if (net && !error && net->record) Sc_GetConnectionId(Own(net) + ID_CONNECTION);
  OnDone(error, param);
}

// Win, loss and the check-error mark of the player written; for the partner
// win and loss change places unless the battle had no winner.
void WinLoss(WifiBattleMatchNet *net, bool partner, s32 *win, s32 *loss) {
  const s32 outcome = net->reportBattle[1];
  *win = IsWin(outcome), *loss = IsLoss(outcome);
  // With outcome 1 this player gets win 1 and loss 0, the partner win 0 and loss 1. For a draw or
  // outcome 5 both values are 0.
  if (partner && outcome != 2 && outcome < 5) {
    const s32 t = *win;
    *win = *loss, *loss = t;
  }
}

// Slot 2 holds this machine's check error and slot 3 the one the partner sent. Either marks the
// battle, so both machines come to the same mark after the exchange.
s32 CheckMark(WifiBattleMatchNet *net) { return net->reportBattle[2] || net->reportBattle[3] ? 1 : 0; }

void WriteRatedResult(WifiBattleMatchNet *net, BOOL partner) {
  constexpr s32 kCountKeys[5] = {15, 16, 18, 17, 19};
  // Each pair holds the win key first and then the loss key. The keys do not follow the rule's
  // order, so rule 1 wins under 8 and loses under 7. For rule 2, a won battle adds 1 to key 18,
  // writes 1 to key 11 and 0 to key 12.
  constexpr s32 kWinLossKeys[5][2] = {{5, 6}, {8, 7}, {11, 12}, {9, 10}, {13, 14}};
  const s32 rule = net->reportBattle[0];
  void *r = Report(net);
  if (rule >= 0 && rule <= 4) {
    // A draw adds nothing to the count; its win and loss are still written, both as 0.
    if (net->reportBattle[1] != 2) Sc_AddByte(r, kCountKeys[rule], 1);
    s32 win, loss;
    WinLoss(net, partner, &win, &loss);
    Sc_AddInt(r, kWinLossKeys[rule][0], win);
    Sc_AddInt(r, kWinLossKeys[rule][1], loss);
  } else {
    QJL_ASSERT(!"a rated rule past the table");
  }
  Sc_AddInt(r, 20, CheckMark(net));
  Sc_AddInt(r, 27, -1);
}

// The same scheme as the rated result, with one fixed set of keys instead of a choice by rule.
void WriteCupResult(WifiBattleMatchNet *net, BOOL partner) {
  void *r = Report(net);
  if (net->reportBattle[1] != 2) Sc_AddByte(r, 21, 1);
  s32 win, loss;
  WinLoss(net, partner, &win, &loss);
  Sc_AddInt(r, 22, win);
  Sc_AddInt(r, 23, loss);
  Sc_AddInt(r, 24, CheckMark(net));
  Sc_AddInt(r, 28, -1);
}

// These four write a single value that is the same for both players. The unused parameter keeps
// them in the form that valueWriter calls.
void WriteCupBefore(WifiBattleMatchNet *net, BOOL) { Sc_AddInt(Report(net), 25, 1); }
void WriteRatedBefore(WifiBattleMatchNet *net, BOOL) { Sc_AddInt(Report(net), 26, 1); }
void WriteCupLost(WifiBattleMatchNet *net, BOOL) { Sc_AddInt(Report(net), 28, -1); }
void WriteRatedLost(WifiBattleMatchNet *net, BOOL) { Sc_AddInt(Report(net), 27, -1); }

// Before the battle there is no result to give. After a lost connection this player also reports
// none, while PartnerResult puts the disconnect on the other side.
s32 OwnResult(WifiBattleMatchNet *net) {
  if (net->reportPhase == 0 || net->disconnected) return RESULT_NONE;
  const s32 o = net->reportBattle[1];
  return IsWin(o) ? RESULT_WIN : IsLoss(o) ? RESULT_LOSS : o == 2 ? RESULT_DRAW : RESULT_NONE;
}

// Mirrors OwnResult: this machine's loss is written as the partner's win, and a draw stays a draw.
s32 PartnerResult(WifiBattleMatchNet *net) {
  if (net->reportPhase == 0) return RESULT_NONE;
  if (net->disconnected) return RESULT_DISCONNECT;
  const s32 o = net->reportBattle[1];
  return IsLoss(o) ? RESULT_WIN : IsWin(o) ? RESULT_LOSS : o == 2 ? RESULT_DRAW : RESULT_NONE;
}

s32 BuildReport(WifiBattleMatchNet *net) {
  s32 e;
  void *made = nullptr;
  e = Sc_CreateReport(1, 2, 0, &made);
  // Stored before the error test, with `made` starting as null, so the slot does not go on holding
  // the pointer of an earlier report.
  WriteSlot(Own(net), ID_REPORT, made);
  if (e != 0) return e;
  void *r = Report(net);
  if ((e = Sc_BeginGame(r)) != 0 || (e = Sc_BeginPlayers(r)) != 0 || (e = Sc_BeginGroup(r)) != 0) return e;
  if ((e = Sc_SetPlayer(r, 0, Own(net) + ID_CONNECTION, 0, OwnResult(net), ReadSlot(Own(net), ID_CERT),
                        Own(net) + ID_PRIVATE)) != 0)
    return e;
  // The writer uses the same keys for both players and passes no player number to the service, so
  // it has to run right after the SetPlayer call it belongs to.
  if (net->valueWriter) net->valueWriter(net, FALSE);
  if ((e = Sc_BeginGroup(r)) != 0) return e;
  // The second group is opened in either case, but the partner is entered only if its full
  // identity came in state 15 or 16.
  if (net->identityReceived) {
    if ((e = Sc_SetPlayer(r, 1, Partner(net) + ID_CONNECTION, 0, PartnerResult(net), ReadSlot(Partner(net), ID_CERT),
                          Partner(net) + ID_PRIVATE)) != 0)
      return e;
    if (net->valueWriter) net->valueWriter(net, TRUE);
  }
  if ((e = Sc_BeginTeams(r)) != 0) return e;
  return Sc_FinishReport(r, 1, net->disconnected);
}

bool IsParent() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()) == 0; }
void Sync(WifiBattleMatchNet *net, s32 n) { WifiBattleMatchNet_StartSync(net, n); }

// A wait for the service's callbacks: true when they are all in.
bool CallbacksIn(WifiBattleMatchNet *net, u32 *fail) {
  // The caller raises reportCallbacks and clears wait[0] before it comes here. A callback that
  // arrives during Sc_Update below lets the report go on only at the next call. `fail` is set on
  // timeout or error, and the caller then ends the report.
  if (net->reportCallbacks <= 0) return true;
  if (net->wait[0]++ > LIMIT) {
    WifiBattleMatchNet_SetTimeout(net, 1);
    *fail = 1;
    return false;
  }
  Sc_Update();
  if (net->reportCallbackError) {
    WifiBattleMatchNet_SetOnlineError(net, 1);
    *fail = 1;
  }
  return false;
}

} // namespace

void WifiBattleMatchNet_EndReport(WifiBattleMatchNet *net) {
  // Makes a second call do nothing, so the error exits can call this even after state 22 has
  // already closed the service.
  if (!net->cupServiceStarted) return;
  // Both tests depend on requestState: a report is built by state 20, and the service is started
  // in state 4. The state must therefore not be changed before this function has run.
  if (net->record && net->requestState >= 20 && Report(net)) Sc_FreeReport(Report(net));
  if (net->requestState > 3) Sc_Shutdown();
  net->cupServiceStarted = 0;
  sReporting = nullptr;
}

void WifiBattleMatchNet_StartReport(WifiBattleMatchNet *net, u32 phase, u32 kind, u32 rule,
                                    const WifiBattleMatchBattleSummary *result, BOOL disconnected) {
  net->requestState = 0;
  net->reportAuthority = 1;
  // Clears what an earlier report may have left, so that an old identity or check value is not
  // taken for the partner's new one.
  net->received[WBM_NET_RECV_IDENTITY] = net->received[WBM_NET_RECV_REPORT_VALUE] = 0;
  net->sessionRequested = net->identityReceived = net->reportSubmitted = 0;
  net->reportPhase = (s32)phase;
  net->disconnected = disconnected ? 1 : 0;
  net->reportCallbacks = net->reportCallbackError = 0;
  const bool cup = kind == 0;
  if (kind != 0 && kind != 2) QJL_ASSERT(!"a report kind past the table");
  // The writer is chosen once, here, and BuildReport then calls it for each player without knowing
  // the phase or the kind. Kind 0 is the cup, and 2 is rated.
  if (phase == 0) {
    net->valueWriter = cup ? WriteCupBefore : WriteRatedBefore;
  } else if (disconnected) {
    net->valueWriter = cup ? WriteCupLost : WriteRatedLost;
  } else {
    net->reportBattle[0] = (s32)rule;
    // Without a summary the outcome is 5, which gives neither win, loss nor draw. Slot 3 is filled
    // later, when the partner's check value arrives.
    net->reportBattle[1] = result ? (s32)result->outcome : 5;
    net->reportBattle[2] = result ? (s32)result->ownCheckError : 0;
    net->valueWriter = cup ? WriteCupResult : WriteRatedResult;
  }
  sReporting = net;
}

// Returns 0 while running, 1 at the end and 2 on failure. States 0 to 3 exchange the check values,
// 4 and 5 start the service, 6 to 10 make the session and share its id, 11 and 12 state the
// intention, 13 to 16 exchange identities, 17 to 22 build and submit, and 23 and 24 meet the
// partner a last time.
u32 WifiBattleMatchNet_ReportMain(WifiBattleMatchNet *net, BOOL *submitted) {
  // Set again on each call, so a failure after the submission still tells the caller that the
  // report went out.
  if (submitted) *submitted = net->reportSubmitted;
  if (!net->record) return 2;
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  // Once set, the mark stays until the next WifiBattleMatchNet_StartReport, so the steps below
  // cannot go back to waiting for the partner.
  if (info && (info->reason == 1008 || info->reason == 1009)) net->disconnected = 1;
  s32 code = 0, type = 0;
  const s32 state = XNC_GetLastErrorEx(&code, &type);
  // State 1 with type 3 or 6 ends the report in either case. State 2 ends it only while the
  // partner still counts as connected; after a loss this machine goes on alone.
  if ((state == 1 && (type == 3 || type == 6)) || (state == 2 && !net->disconnected)) {
    WifiBattleMatchNet_EndReport(net);
    return 2;
  }
  // A child waiting for the parent's session would wait in vain once the connection is gone. It
  // returns to state 6, where the loss lets it create a session of its own. A machine that has
  // already requested one stays on its path.
  if (net->reportPhase == 1 && net->disconnected && !net->sessionRequested &&
      (net->requestState == 8 || net->requestState == 9)) {
    net->identityReceived = 0;
    net->requestState = 6;
  }
  const bool lost = net->disconnected;
  u32 fail = 0;
  s32 e = 0;
  switch (net->requestState) {
  case 0:
    if (lost) net->requestState = 4;
    else Sync(net, SYNC_BEFORE), net->requestState = 1;
    break;
  case 1:
    if (lost) net->requestState = 4;
    else if (WifiBattleMatchNet_CheckSync(net)) net->requestState = 2;
    break;
  case 2:
    // Each side sends its own check error and takes the other's in state 3. With 0 here and 1 at
    // the partner, CheckMark gives 1 on both machines.
    if (lost) net->requestState = 4;
    else if (WifiBattleMatchNet_SendReportValue(net, net->reportBattle[2])) net->requestState = 3;
    break;
  case 3: {
    s32 value;
    if (lost) net->requestState = 4;
    else if (WifiBattleMatchNet_TakeReportValue(net, &value)) net->reportBattle[3] = value, net->requestState = 4;
    break;
  }
  case 4:
    // Set before the start-up, so that a failed start also passes the guard in
    // WifiBattleMatchNet_EndReport and is shut down.
    net->cupServiceStarted = 1;
    if ((e = Sc_Startup(SERVICE_ID, 0)) != 0) break;
    net->requestState = 5;
    break;
  case 5:
    {
      // The slot is unaligned, so its address cannot be handed over as a pointer's. The value goes
      // out to a local variable and back.
      void *cert = ReadSlot(Own(net), ID_CERT);
      e = Sc_GetCertificate(&cert);
      WriteSlot(Own(net), ID_CERT, cert);
    }
    if (e != 0) break;
    net->requestState = 6;
    break;
  case 6:
    // Only the parent creates a session; the child goes on to wait for its id. A machine left
    // alone creates one whichever side it was.
    if (!IsParent() && !lost) {
      net->requestState = 8;
      break;
    }
    // Raised before the call, because OnDone does not count below zero. A callback arriving inside
    // the call would otherwise be missed and the wait would run to its limit.
    net->reportCallbacks++;
    net->wait[0] = 0;
    if ((e = Sc_CreateSession(OnDone, CALL_TIMEOUT, net)) != 0) break;
    net->sessionRequested = 1;
    net->requestState = 7;
    break;
  case 7:
    if (!CallbacksIn(net, &fail)) break;
    Sc_GetSessionId(Own(net) + ID_SESSION);
    net->requestState = 8;
    break;
  case 8:
    if (lost) {
      net->requestState = 11;
      break;
    }
    Sc_GetConnectionId(Own(net) + ID_CONNECTION);
    Sync(net, SYNC_SESSION);
    net->requestState = 9;
    break;
  case 9:
    if (lost || WifiBattleMatchNet_CheckSync(net)) net->requestState = 10;
    break;
  case 10:
    if (IsParent() || lost) {
      // A send that is not accepted leaves the state as it is and is repeated on the next call.
      if (QJL_NetSendCommand(NetHandle_GetOwn(), WBM_NET_CMD_IDENTITY, WBM_NET_IDENTITY_SIZE, Own(net)))
        net->requestState = 11;
    } else if (net->received[WBM_NET_RECV_IDENTITY]) {
      // Cleared at once, since state 15 waits on the same flag for the parent's second identity,
      // which then holds the connection id as well.
      net->received[WBM_NET_RECV_IDENTITY] = 0;
      if ((e = Sc_SetSessionId(Partner(net) + ID_SESSION)) != 0) break;
      // The child's own identity takes over the parent's session text, so both blocks name the
      // same session.
      std::memcpy(Own(net) + ID_SESSION, Partner(net) + ID_SESSION, ID_TEXT);
      net->requestState = 11;
    }
    break;
  case 11:
    net->reportCallbacks++;
    net->wait[0] = 0;
    if ((e = Sc_SetReportIntention(1, OnIntention, CALL_TIMEOUT, net)) != 0) break;
    net->requestState = 12;
    break;
  case 12:
    if (CallbacksIn(net, &fail)) net->requestState = 13;
    break;
  case 13:
    if (lost) net->requestState = 19;
    else Sync(net, SYNC_INTENTION), net->requestState = 14;
    break;
  case 14:
    if (lost || WifiBattleMatchNet_CheckSync(net)) net->requestState = 15;
    break;
  case 15:
  // In state 15 the test is true for the parent, which sends while the child receives. In state 16
  // it is true for the child and the parts change. A lost partner makes both states pass without
  // traffic.
  case 16: {
    // The parent sends first, then the child; each takes the other's.
    const bool sends = (net->requestState == 15) == IsParent();
    if (lost) {
      net->requestState++;
    } else if (sends) {
      if (QJL_NetSendCommand(NetHandle_GetOwn(), WBM_NET_CMD_IDENTITY, WBM_NET_IDENTITY_SIZE, Own(net)))
        net->requestState++;
    } else if (net->received[WBM_NET_RECV_IDENTITY]) {
      net->received[WBM_NET_RECV_IDENTITY] = 0;
      net->identityReceived = 1;
      net->requestState++;
    }
    break;
  }
  case 17:
    if (lost) net->requestState = 19;
    else Sync(net, SYNC_BUILD), net->requestState = 18;
    break;
  case 18:
    if (lost || WifiBattleMatchNet_CheckSync(net)) net->requestState = 19;
    break;
  case 19:
    if ((e = BuildReport(net)) != 0) break;
    net->requestState = 20;
    break;
  case 20:
    net->reportCallbacks++;
    net->wait[0] = 0;
    // No parameter can be given here, so OnDone finds the layer through sReporting, which must
    // stay set until the callback is in.
    if ((e = Sc_SubmitReport(Report(net), 1, OnDone, CALL_TIMEOUT)) != 0) break;
    net->requestState = 21;
    break;
  case 21:
    if (CallbacksIn(net, &fail)) net->requestState = 22;
    break;
  case 22:
    net->reportSubmitted = 1;
    if (submitted) *submitted = 1;
    // Must run while the state is still 22, because the report is freed only from state 20 on.
    WifiBattleMatchNet_EndReport(net);
    net->requestState = 23;
    break;
  case 23:
    if (lost) net->requestState = 25;
    else Sync(net, SYNC_DONE), net->requestState = 24;
    break;
  case 24:
    if (lost || WifiBattleMatchNet_CheckSync(net)) net->requestState = 25;
    break;
  default: return 1;
  }
  if (e != 0) {
    // Codes outside 1 to 14 are recorded as 1, so an unexpected code of 20 is noted as 1.
    WifiBattleMatchNet_SetOnlineError(net, e >= 1 && e <= 14 ? e : 1);
    fail = 1;
  }
  if (fail) {
    WifiBattleMatchNet_EndReport(net);
    return 2;
  }
  return 0;
}

} // namespace QZ_NS
