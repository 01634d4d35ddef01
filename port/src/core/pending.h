// Services of other subsystems (the front end) that start-up, the reset and
// the frame hooks call.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "sim/sim_frontend.h"
#include "sim/sim_speed.h"

extern "C" {
// The front end.
float SIM_PresentRate(void);
}
