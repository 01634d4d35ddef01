// The host core's entries of the host services: its threads, resets,
// settings, keys and test runs.
#pragma once
#include "host/host_services.h"

void PORT_FillCoreServices(HostServices &services);
