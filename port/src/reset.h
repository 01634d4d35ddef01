// The game's soft resets and the host's restart triggers.
#pragma once

// Every reset of the engines comes here; `from` names the place of the call
// (null: unknown). Does not return.
[[noreturn]] void PORT_ResetSystem(int parameter, const char *from);

extern "C" {
// Holds the game's own soft-reset keys (L, R, Start, Select) for a few
// frames; returns at once. The games-list form wants the launcher after the
// reset.
void qzport_press_restart(void);
void qzport_press_games(void);
// At program quit: closes the audio capture and the sound core's dump.
void qzport_quit_flush(void);
}
