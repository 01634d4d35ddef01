// The per-frame hooks of the engines' frame waits, the benchmark clock and
// the movement-speed queries.
#pragma once
#include "os/os_irq.h"
#include "os/os_thread.h"
#include "os/os_tick.h"

#include <cstddef>

// Engines M1 and M2: the host's per-frame services, then the frame wait
// without the game lock.
void PORT_WaitIrq(int clear, OSIrqMask mask);
// Engines F and E: the same services and the edition's own frame hook; the
// frame wait keeps the game lock.
int PortKovat_WaitIrq(int clear, OSIrqMask mask);
int PortVaz_WaitIrq(int clear, OSIrqMask mask);
// The next vertical blank, waited for without the game lock.
void PORT_WaitVBlankIntr(void);

// The frame's interrupt handlers, run behind trampolines that take the game
// lock; and a game thread held waiting around the frame wait.
void PORT_SetIrqFunction(OSIrqMask mask, OSIrqFunction fn);
void PORT_SleepThreadDirect(OS_Thread *thread, OS_ThreadQueue *queue);
void PORT_WakeupThreadDirect(OS_Thread *thread);
// A game thread ended by the engine itself (the music loader's).
void PORT_DestroyThread(OS_Thread *thread);

// Benchmark runs: the generators reseeded at the V-blank QZPORT_BENCH_SEED
// names; forgotten at every reset.
void PORT_BenchFrame(void);
void PORT_BenchReset(void);
// The SDK tick as the engines read it; with QZPORT_BENCH_CLOCK set it
// follows the frame count only.
OSTick PORT_GetTick(void);
// One step of the wireless manager per frame in benchmark-clock mode.
void PORT_WmFrame(void);

// Unattended runs: the start menu asks once whether to skip to the game
// (1) or to a new game (2); a sweep's numbered case starts (the one before
// it is closed); a sweep ends, and with `quit` the run.
int PORT_SkipMenu(int hasSave);
void PORT_SweepCase(int n, const char *name);
void PORT_SweepEnd(const char *name, int quit);
// Save first, engine side: every frame the engine says whether it can save
// now, takes a request, and reports the save's end.
void PortSaveFirst_Can(int can);
int PortSaveFirst_Take(void);
void PortSaveFirst_Done(int ok, const char *message);

int PortMoveSpeed_Walk(void);
int PortMoveSpeed_Run(void);
int PortMoveSpeed_Surf(void);

// An edition's addition to the state line ("qzport: state: ..."): fills the
// text, at most `size` bytes; null when the edition has none.
extern void (*PORT_StateHook)(char *text, size_t size);
