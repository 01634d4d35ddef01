// Installs the host services before anything else starts: the host core's,
// the diagnostics', the front end's, the bridges', the launcher window's and
// the pilot's entries. Programs that run the game link it, and so do the test programs
// that run the host whole.
#include "base/init_order.h"
#include "bridge/services.h"
#include "core/services.h"
#include "diag/services.h"
#include "frontend/services.h"
#include "launcherui/services.h"
#include "pilot/services.h"

__attribute__((constructor(QZ_INIT_HOST_SERVICES))) static void HostServicesCtor(void) {
  HostServices s{};
  PORT_FillCoreServices(s);
  PORT_FillDiagServices(s);
  PORT_FillFrontendServices(s);
  PORT_FillBridgeServices(s);
  PORT_FillLauncherServices(s);
  PORT_FillPilotServices(s);
  PORT_InstallHostServices(s);
}
