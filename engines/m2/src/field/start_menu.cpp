// The start-up loop. The process never ends by itself: the title and the
// menus after it leave by replacing their own process.
#include "m2/start_menu.h"

#include "base/machine_mem.h"

#include "m2/extra_blocks.h"
#include "m2/halox_save.h"
#include "m2/save_control.h"
#include "m2/somnar_world.h"
#include "m2/trainer_card.h"
#include "host/frame_hooks.h"

namespace QZ_NS {

// Queues the boot screens, two demos and the title in turn, one per step, then goes back to the
// first step. The tick returns 0 at each step, which keeps the process going. The parameters live
// in static storage because the queued processes receive their addresses. Before the boot screens,
// StartMenuEvent_PortSkip may queue the continue process instead.
QZ_MACHDATA PROC_FUNCTIONS EVENT_TITLE_FUNCS = {StartMenuEventInit, StartMenuEventTick, StartMenuEventEnd};
QZ_MACHBSS u32 sBootScreensParam;
QZ_MACHBSS CDemoParam sCDemoParam;

enum : u32 { START_MENU_CONTINUE_ITEM = 2, START_MENU_CONTINUE_FLAGS = 2 };

int StartMenuEventInit(QJL_Proc *, int *, void *, void *) { return 1; }
int StartMenuEventEnd(QJL_Proc *, int *, void *, void *) { return 1; }

// Returns FALSE without queueing anything when PORT_SkipMenu declines, and the tick then goes on
// to the boot screens.
BOOL StartMenuEvent_PortSkip(void) {
  SaveControl *save = SaveControlWork;
  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  // Continuing needs save data that is present, no recorded errors and a key notice other than 1.
  const BOOL canContinue = SaveControl_IsDataAlreadyPresent(save) == 1 && SaveControl_GetErrors(save) == 0 &&
                           TrainerGameInfo_GetKeyNotice(info) != 1;
  if (!PORT_SkipMenu(canContinue)) return FALSE;
  if (SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(save)) == 1)
    TrainerGameInfo_AddStartMenuItemFlags(info, START_MENU_CONTINUE_ITEM, START_MENU_CONTINUE_FLAGS);
  // The hub variant needs both the save's setting and wireless to be on; either one off gives the
  // plain one.
  const uintptr_t param = HaloxSettings_IsOn(HaloxSettings_GetFromSave(save)) && isWirelessEnabled()
                              ? CONTINUE_PARAM_HUB
                              : CONTINUE_PARAM_PLAIN;
  GCTX_ProcMgrQueueProc(START_MENU_OVERLAY, &CONTINUE_PROC_FUNCTIONS, (void *)param);
  return TRUE;
}

int StartMenuEventTick(QJL_Proc *, int *seq, void *, void *) {
  switch (*seq) {
  case 0:
    // On a skip the step stays 0.
    if (StartMenuEvent_PortSkip()) break;
    GCTX_ProcMgrQueueProc(START_MENU_OVERLAY, &BOOT_SCREENS_PROC_FUNCTIONS, &sBootScreensParam);
    *seq = 1;
    break;
  case 1:
    // Set after the first boot screens were queued, so they start with 0 and those of later rounds
    // with 1.
    sBootScreensParam = 1;
    sCDemoParam = {0, 1, 0};
    GCTX_ProcMgrQueueProc(CDEMO_OVERLAY, &CDEMO_PROC_FUNCTIONS, &sCDemoParam);
    *seq = 2;
    break;
  case 2:
    sCDemoParam.demo = CDEMO_SECOND;
    sCDemoParam.second = 0;
    GCTX_ProcMgrQueueProc(CDEMO_OVERLAY, &CDEMO_PROC_FUNCTIONS, &sCDemoParam);
    *seq = 3;
    break;
  default:
    GCTX_ProcMgrQueueProc(START_MENU_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
    *seq = 0;
    break;
  }
  return 0;
}

} // namespace QZ_NS
