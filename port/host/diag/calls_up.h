// What the diagnostics ask the front end, through the installed host
// services: whether the window is in the background, the present rate and
// whether pictures go out through Metal.
#pragma once
#include "host/host_services.h"

inline int PORT_InBackground(void) { return PORT_HostEntry(&HostServices::InBackground, "InBackground")(); }
inline float PORT_PresentRate(void) { return PORT_HostEntry(&HostServices::PresentRate, "PresentRate")(); }
inline int PORT_PresentMetal(void) { return PORT_HostEntry(&HostServices::PresentMetal, "PresentMetal")(); }
