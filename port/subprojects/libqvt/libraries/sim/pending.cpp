// Least forms of the front end until it exists: the frame does only what the
// SDK's interrupt wait relies on, and the capture finds no frame renderer.
#include "sim/sim_frame.h"

#include <SDL.h>

#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "sim/sim_hw.h"

extern "C" {

// Before the frame: nothing to gather yet.
void SIM_PreRenderVBlank(void) {}

// The frame: the V-blank handlers and counter, which the interrupt wait needs.
int SIM_Render(void *) {
  OS_IRQTable[1]();
  OS_IRQTable[0]();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  __atomic_fetch_add((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1u, __ATOMIC_ACQ_REL);
  return 0;
}

// After the frame: the pinned alarms.
void SIM_PostRenderVBlank(void) { OSi_PinnedAlarmsRun(); }

// The line stays where the last writer put it.
u16 *SIM_GetVCountReg(void) { return (u16 *)(s_ioreg9 + SIM_REG_VCOUNT); }


// Stands in for the front end's frame-renderer registry: none registered.
int SIM_HasFrameRenderer(void) { return 0; }

// Stands in for the front end's note that a frame renderer drew this frame.
int SIM_FrameRendererActive(void) { return 0; }

// Stands in for the build's revision text of the SDK library.
const char *SIM_GetLibqvtGitHash(void) { return "00000000000"; }

// Stands in for the front end's GL entry-point lookup of the current context.
void *SIM_GLGetProc(const char *name) { return SDL_GL_GetProcAddress(name); }

}  // extern "C"
