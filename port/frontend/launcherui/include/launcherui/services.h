// The launcher window's entries of the host services: the window itself and
// the file drop.
#pragma once
#include "host/host_services.h"

void PORT_FillLauncherServices(HostServices &services);
