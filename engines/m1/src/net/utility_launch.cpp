// The process that hands the console to the online library's settings
// program and comes back: from the start menu it ends in a reset, from a
// field event the game goes on.
#include "host/host_services.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "xnc/xnc_offline.h"

#include "base/machine_mem.h"
#include "m1/heap.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/services.h"
#include "m1/xnc_rap.h"

namespace QZ_NS {

namespace {

enum : u32 {
  PARENT_HEAP = 1,
  LAUNCH_HEAP = 15,
  LAUNCH_HEAP_BYTES = 262400,
  WORK_BYTES = 0x40000,
  LAUNCH_OVERLAY = 107,
};

int UtilityLaunch_Init(QJL_Proc *, int *, void *, void *) {
  QJL_HeapCreateChild(PARENT_HEAP, LAUNCH_HEAP, LAUNCH_HEAP_BYTES);
  NetDefine_LoadDevice(NET_KIND_ONLINE);
  QJL_OvlLoad(LAUNCH_OVERLAY);
  return 1;
}

int UtilityLaunch_Main(QJL_Proc *, int *, void *, void *) {
  UtilityLaunch_Run(LAUNCH_HEAP);
  return 1;
}

int UtilityLaunch_Reset(QJL_Proc *, int *, void *, void *) { PORT_ResetSystem(0, "UtilityLaunch_Reset"); }

int UtilityLaunch_Exit(QJL_Proc *, int *, void *, void *) {
  NetDefine_UnloadDevice(NET_KIND_ONLINE);
  QJL_OvlUnload(LAUNCH_OVERLAY);
  QJL_HeapDelete(LAUNCH_HEAP);
  downloadPlayConfigForWifi();
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS UtilityLaunch_MenuProc = {UtilityLaunch_Init, UtilityLaunch_Main, UtilityLaunch_Reset};
QZ_MACHDATA PROC_FUNCTIONS UtilityLaunch_FieldProc = {UtilityLaunch_Init, UtilityLaunch_Main, UtilityLaunch_Exit};

BOOL UtilityLaunch_Run(HeapID heap) {
  const OSIntrMode irq = OS_DisableInterrupts();
  void *work = QJL_HeapAllocate(heap, WORK_BYTES, TRUE, __FILE_NAME__, __LINE__);
  if (work && !OS_IsRunOnZiz()) XNC_StartUtility(work, 1, 0);
  if (work) QJL_HeapFree(work);
  OS_RestoreInterrupts(irq);
  return TRUE;
}

} // namespace QZ_NS
