// The harness's bring-up without a link: the parts of the program that need
// no network, for tests that run the radio side in one process.
#include "wm_harness.h"

#include "host/host_services.h"
#include "hw/sim_pxi.h"
#include "os/os_thread.h"
#include "sim7/wmsp.h"

namespace wmpeer {

void BringUpLocal() {
  SIM_Config_LoadDefaults(&s_SIM_config);
  OS_InitThread();
  SIM_pxiInit();
  SIM_CreateHostThread(SIM_procPxiThread, "PXI", nullptr);
  SIM_CreateHostThread(SIM_procPxi7to9Thread, "PXI7to9", nullptr);
  WM_sp_SIM_init();
}

}  // namespace wmpeer
