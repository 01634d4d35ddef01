// Services of later subsystems (the front end, the sound core, the 2D and 3D
// middleware) that start-up, the reset and the frame
// hooks call. Their least forms are in pending.cpp until they are built.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "sim/sim_frontend.h"
#include "sim/sim_speed.h"

extern "C" {
// The sound core's lock and its reset.
void ab_lock(void);
void ab_unlock(void);
void acglue_reset(void);
// The front end.
float SIM_PresentRate(void);
// The sound core's dumps.
void acapture_close(void);
void ab_wav_close(void);
}
