// Least forms of the front end until it exists: the frame does only what the
// SDK's interrupt wait relies on, and the capture finds no frame renderer.
// Least bodies of the video core's 3D half, the N x path and the band pool:
// every render is native, 2D only.
#include "sim/sim_frame.h"

#include <SDL.h>
#include <cstring>

#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "sim/sim_hw.h"
#include "sim/src/vcore/vcore.h"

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


// Stands in for the native frame driver: VRAM views, both engines' 2D, capture, screens; no 3D, no tasks.
void vc_render_frame(vcore *c) {
  vc_vram_map(c);
  for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c, 0, line, &c->line);
  if (c->picB)
    memcpy(c->pic[1], c->picB, sizeof c->pic[1]);
  else
    for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c, 1, line, &c->line);
  vc_capture_end(c);
  const bool top = c->io[VC_REG_POWCNT + 1] & 0x80;
  memcpy(c->screen[top ? 0 : 1], c->pic[0], sizeof c->screen[0]);
  memcpy(c->screen[top ? 1 : 0], c->pic[1], sizeof c->screen[0]);
}

// Stands in for the N x frame driver: renders natively, no N x picture.
vc_nframe *vc_render_frame_n(vcore *c) {
  vc_render_frame(c);
  return nullptr;
}

// Stands in for rendering the 3D again over kept 2D: nothing is ever kept yet.
int vc_render_3d_again(vcore *) { return 0; }

// Stands in for the N x path test: there is no N x path yet.
bool vc_p21_active(const vcore *) { return false; }

// Stands in for the native 3D pixel plot: no rasteriser calls it yet.
void vc_3d_plot(vcore *, const VC_Poly *, int, int, u32, u32, int) {}

// Stands in for freeing the band pool: no pool is ever made yet.
void vc_p20_destroy(vcore *c) { c->pool = nullptr; }

// Stands in for freeing the N x frame record: none is ever made yet.
void vc_p21_destroy(vcore *c) { c->nframe = nullptr; }

// Stands in for freeing the in-between command tape: nothing is recorded yet.
void vc_ip_tape_free(vcore *c) { memset(&c->ipTape, 0, sizeof c->ipTape); }

}  // extern "C"
