// The per-frame hooks, the benchmark clock and the movement speeds.
#include "host/frame_hooks.h"

#include <cstdio>
#include <cstdlib>

#include "host/speed.h"
#include "core/calls_up.h"
#include "core/port_run.h"
#include "core/keys.h"
#include "core/machine.h"
#include "host/pilot.h"
#include "host/qzgame.h"
#include "core/testrun.h"
#include "core/threads.h"
#include "sim7/wmsp.h"
#include "base/options.h"

enum : u32 {
  BENCH_MT_SEED = 0x1234567,
  TICKS_PER_64_FRAMES = 560190,  // the handheld's tick rate: 8,752.97 ticks a frame
  TICK_CALLS_MAX = 8751,         // a frame's calls never reach the next frame's value
};

static bool EnvHas(const char *name) { return QzOptionFlag(name); }

// The services every hook runs first, with the game lock held.
static void FrameServices(bool editionHook) {
  PORT_LauncherWantedFrame();
  PORT_ThreadsResetIfHandedOff();
  PORT_ExitFrame();
  if (editionHook && PORT_Game && PORT_Game->frameHook) PORT_Game->frameHook();
  PORT_KeysFrame();
  PORT_BenchFrame();
  PORT_PilotVBlank();
  PORT_MachineFrame();
}

void PORT_WaitIrq(int clear, OSIrqMask mask) {
  FrameServices(false);
  int depth = ReleaseAll();
  PORT_ThreadsLetReadyIn();
  PORT_WmFrame();
  OS_WaitIrq(clear, mask);
  Reacquire(depth);
}

int PortKovat_WaitIrq(int clear, OSIrqMask mask) {
  FrameServices(true);
  return OS_WaitIrq(clear, mask);
}

int PortVaz_WaitIrq(int clear, OSIrqMask mask) { return PortKovat_WaitIrq(clear, mask); }

// ---------------------------------------------------------------- benchmark seed

static bool sSeedRead, sSeedOn, sEarlyPinned;
static u32 sSeedAt;

void PORT_BenchFrame(void) {
  if (!sSeedRead) {
    sSeedRead = true;
    const char *v = QzOptionText("QZPORT_BENCH_SEED");
    sSeedOn = v && *v;
    sSeedAt = sSeedOn ? (u32)std::strtoul(v, nullptr, 10) : 0;
  }
  const qzgame *row = PORT_Game;
  if (sSeedOn && !sEarlyPinned) {
    sEarlyPinned = true;
    if (row && row->pinLC) row->pinLC();
  }
  if (!sSeedOn) return;
  u32 vb = OS_GetVBlankCount();
  if (vb < sSeedAt) return;
  bool lc = row && row->pinLC;
  if (lc) row->pinLC();
  if (row && row->seedMT) row->seedMT(BENCH_MT_SEED);
  std::printf("benchpin: the generators reseeded at V-blank %u (the LC %s, the MT)\n", vb, lc ? "too" : "not found");
  std::fflush(stdout);
  sSeedOn = false;
}

void PORT_BenchReset(void) {
  sSeedRead = false;
  sEarlyPinned = false;
}

// ---------------------------------------------------------------- benchmark clock

static int sBenchClock = -1;
static bool sTickSeen;
static u32 sTickFrame;
static u32 sTickCalls;

OSTick PORT_GetTick(void) {
  if (sBenchClock < 0) sBenchClock = EnvHas("QZPORT_BENCH_CLOCK");
  if (!sBenchClock) return OS_GetTick();
  u32 f = OS_GetVBlankCount();
  if (!sTickSeen || f != sTickFrame) {
    sTickSeen = true;
    sTickFrame = f;
    sTickCalls = 0;
  } else if (sTickCalls < TICK_CALLS_MAX) {
    sTickCalls++;
  }
  return (((u64)f * TICKS_PER_64_FRAMES) >> 6) + sTickCalls;
}

static int sWmClock = -1;

void PORT_WmFrame(void) {
  if (sWmClock < 0) sWmClock = EnvHas("QZPORT_BENCH_CLOCK");
  if (sWmClock) SIM_WmStep();
}

// ---------------------------------------------------------------- movement speeds

int PortMoveSpeed_Walk(void) { return PORT_UISettingGet("walkspeed"); }
int PortMoveSpeed_Run(void) { return PORT_UISettingGet("runspeed"); }
int PortMoveSpeed_Surf(void) { return PORT_UISettingGet("surfspeed"); }
