// The front end's entries of the host services: the host frame and the
// V-count register, the window's GL and renderer, the audio device, the quit.
#pragma once
#include "host/host_services.h"

void PORT_FillFrontendServices(HostServices &services);
