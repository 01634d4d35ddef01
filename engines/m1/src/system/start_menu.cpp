// The boot sequence process. Each queued process runs to its end before
// the manager comes back to this step.
#include "m1/start_menu.h"

#include "base/machine_mem.h"

#include "m1/services.h"

namespace QZ_NS {

QZ_MACHBSS u32 start_menu_sBootParam;
QZ_MACHBSS BootDemoParam start_menu_sDemoParam;

int StartMenuEventInit(QJL_Proc *, int *, void *, void *) { return 1; }
int StartMenuEventEnd(QJL_Proc *, int *, void *, void *) { return 1; }

static void Demo(u16 part) {
  start_menu_sDemoParam.part = part;
  start_menu_sDemoParam.skip = 0;
  GCTX_ProcMgrQueueProc(DEMO_OVERLAY, &DEMO_PROC_FUNCTIONS, &start_menu_sDemoParam);
}

int StartMenuEventTick(QJL_Proc *, int *seq, void *, void *) {
  switch (*seq) {
  case 0:
    GCTX_ProcMgrQueueProc(BOOT_OVERLAY, &BOOT_SCREENS_PROC_FUNCTIONS, &start_menu_sBootParam);
    *seq = 1;
    break;
  case 1:
    start_menu_sBootParam = 1;  // the first logo only once
    start_menu_sDemoParam.started = 1;
    Demo(0);
    *seq = 2;
    break;
  case 2:
    // Only the first part's skip cuts the demo short.
    if (start_menu_sDemoParam.skip == 0) {
      Demo(1);
      *seq = 3;
    } else {
      *seq = 4;
    }
    break;
  case 3:
    Demo(2);
    *seq = 4;
    break;
  default:
    GCTX_ProcMgrQueueProc(BOOT_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
    *seq = 0;
    break;
  }
  return 0;
}

} // namespace QZ_NS
