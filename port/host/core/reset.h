// The game's soft resets and the host's restart triggers.
#pragma once

#include "host/host_services.h"

extern "C" {
// Holds the game's own soft-reset keys (L, R, Start, Select) for a few
// frames; returns at once. The games-list form wants the launcher after the
// reset.
void qzport_press_restart(void);
void qzport_press_games(void);
// Lets go of the keys at once if a press is under way, and joins its thread.
void qzport_press_stop(void);
// At program quit: ends the save-first waiter and the press, closes the
// audio capture and the sound core's dump.
void qzport_quit_flush(void);
}
