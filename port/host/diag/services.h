// The diagnostics' entries of the host services: the heap checker, the
// threads' signal stacks and the system-load sampler.
#pragma once
#include "host/host_services.h"

void PORT_FillDiagServices(HostServices &services);
