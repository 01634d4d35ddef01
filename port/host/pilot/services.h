// The pilot's entry of the host services: its frame.
#pragma once
#include "host/host_services.h"

void PORT_FillPilotServices(HostServices &services);
