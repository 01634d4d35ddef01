// Least forms of the services of trade, the trade station and mail that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include "base/machine_mem.h"

#include "m2/proc.h"
#include "m2/event_irc.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/title.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the microphone test: it ends at once and gives the title back.
static int StandInMicTestExit(QJL_Proc *, int *, void *, void *) {
  GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS MIC_TEST_PROC_FUNCTIONS = {StepEnds, StepEnds, StandInMicTestExit};

// ---------------------------------------------------------------- the infrared event's neighbours

// Stands in for the infrared trade and the compatibility check: each ends
// at once, nothing traded or changed.
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_IRC_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for the trade negotiation: it reports that a new login is needed.
QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the online trade: done, nothing traded.
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- field application calls' neighbours

QZ_MACHDATA PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- applications and events the script commands start

// Stand in for the applications the script commands open: each ends at once
// and leaves its parameter as it was given.
QZ_MACHDATA PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

} // namespace QZ_NS
