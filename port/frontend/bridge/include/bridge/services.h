// The bridges' entries of the host services: the diagnostic recorder, and
// the sound bridge's lock, reset and dumps the host core closes.
#pragma once
#include "host/host_services.h"

void PORT_FillBridgeServices(HostServices &services);
