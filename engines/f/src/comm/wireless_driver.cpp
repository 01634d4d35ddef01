// The wireless driver: the radio's own start and stop, before and after the
// wireless manager. While it runs the console may not sleep.
#include "base/machine_mem.h"
#include "os/os_reset.h"
#include "wm/wm.h"

#include "f/comm_manager.h"
#include "f/system.h"

namespace QZ_NS {

enum : int {
  WVR_RESULT_SUCCESS = 0,
  WVR_RESULT_OPERATING = 1,  // the host's answer to an accepted request
  WVR_VRAM_BANK_D = 8,
  SLEEP_WIRELESS = 4,
  WIRELESS_DRIVER_OFF = 0,
  WIRELESS_DRIVER_STARTING = 1,
  WIRELESS_DRIVER_READY = 2,
};

QZ_MACHBSS static int sWirelessDriverStatus;

// Without its radio the link cannot work at all: the system stops.
static void WirelessDriver_InitCallback(void *, int result) {
  if (result != WVR_RESULT_SUCCESS) {
    OS_Terminate();
    return;
  }
  sWirelessDriverStatus = WIRELESS_DRIVER_READY;
}

BOOL WirelessDriver_Init(void) {
  SleepLock(SLEEP_WIRELESS);
  sWirelessDriverStatus = WIRELESS_DRIVER_STARTING;
  if (WVR_StartUpAsync(WVR_VRAM_BANK_D, WirelessDriver_InitCallback, nullptr) != WVR_RESULT_OPERATING) OS_Terminate();
  return TRUE;
}

BOOL WirelessDriver_IsReady(void) { return sWirelessDriverStatus == WIRELESS_DRIVER_READY; }
BOOL WirelessDriver_Initialized(void) { return sWirelessDriverStatus != WIRELESS_DRIVER_OFF; }

static void WirelessDriver_ShutdownCallback(void *, int) {
  sWirelessDriverStatus = WIRELESS_DRIVER_OFF;
  SleepUnlock(SLEEP_WIRELESS);
}

BOOL WirelessDriver_Shutdown(void) { return WVR_TerminateAsync(WirelessDriver_ShutdownCallback, nullptr); }

}  // namespace QZ_NS
