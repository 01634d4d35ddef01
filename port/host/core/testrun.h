// Save-first, test sweeps, the frame exit checks and menu skipping.
#pragma once
#include "host/frame_hooks.h"

extern "C" {
// Save first, user-interface side. States: 0 idle, 1 asked, 2 saved,
// 3 not saved, 4 saving.
int qzport_save_first_possible(void);
int qzport_save_first(int thenGames);
int qzport_save_first_state(void);
void qzport_save_first_cancel(void);
// Ends the waiter now and joins it; a request not yet taken is dropped.
void qzport_save_first_stop(void);
}

// Sweeps: numbered test cases with their V-blank counts (a case starts
// through the public frame hooks).
void PORT_SweepClose(void);

// The first step of every frame hook: heap checks, open files, the sweep
// cap and the exit frame.
void PORT_ExitFrame(void);
void PORT_OpenFilesFrame(void);
void PORT_OpenFilesLine(void);
void PORT_StateLine(void);
// The end of every unattended run: the audio and sound captures closed, all
// output streams flushed, then the process ends without exit handlers.
[[noreturn]] void PORT_EndRun(int status);

// Whether someone watches this run: not under the pilot, an exit frame or a
// test program. A game stopped for good (OS_Terminate) ends a run no one
// watches; in a watched one the window shows why.
bool PORT_RunWatched(void);
void Host_PORT_Terminated(const char *line);

// Menu skipping: armed at each entry from the launcher, asked once by the
// engine's boot or start menu.
void PORT_SkipMenuArm(void);
