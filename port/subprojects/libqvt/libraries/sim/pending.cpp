// Least forms of the front end until it exists: the frame does only what the
// SDK's interrupt wait relies on, and the capture finds no frame renderer.
// Least bodies of the video core's N x path and in-between pictures: every
// render is native and nothing is recorded.
#include <cstring>

#include "sim/src/vcore/vcore3d.h"

#include <SDL.h>

#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "sim/sim_frame.h"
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

extern "C" {


// Stands in for the N x frame set-up: there is no N x path yet, so every render is native.
int vc_n_begin(vcore *) { return 0; }

// Stands in for the N x frame without 3D.
void vc_n_none(vcore *) {}

// Stands in for the N x polygon plan.
void vc_n_plan(vcore *) {}

// Stands in for the N x rasteriser's strip plan: equal strips.
void vc_n_plan_strips(vcore *c, int strips, s32 *bounds) {
  const int rows = (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_H;
  for (int i = 0; i <= strips; i++) bounds[i] = i * rows / strips;
}

// Stands in for the N x clear.
void vc_n_clear(vcore *) {}

// Stands in for the N x clear of a strip of rows.
void vc_n_clear_rows(vcore *, int, int) {}

// Stands in for the N x rasteriser over a strip of rows.
void vc_n_raster_rows(vcore *, int, int) {}

// Stands in for the N x post pass set-up: no passes.
int vc_n_post_begin(vcore *) { return 0; }

// Stands in for the N x post pass.
void vc_n_post(vcore *) {}

// Stands in for one N x post pass over a strip of rows.
void vc_n_post_rows(vcore *, int, int, int) {}

// Stands in for the N x picture of a strip of rows.
void vc_n_picture_rows(vcore *, int, int, int) {}

// Stands in for the N x picture made from the native screens: none.
vc_nframe *vc_n_picture_from_screens(vcore *) { return nullptr; }

// Stands in for marking the N x frame record finished: there is none.
vc_nframe *vc_n_picture_done(vcore *c) { return c->nframe; }

// Stands in for freeing the N x frame record's buffers: none are ever made.
void nframe_free(vc_nframe *) {}

// Stands in for the in-between reset of the polygon work: nothing is recorded yet.
int vc_ip_reset(vcore *) { return -1; }

// Stands in for taking an object tag into the frame record.
void vc_ip_tag(vcore *, const u32 *) {}

// Stands in for opening a display list of the frame record.
void vc_ip_begin(vcore *) {}

// Stands in for taking a vertex into the frame record.
void vc_ip_vertex(vcore *, const VC_VertexRec *) {}

// Stands in for closing a display list of the frame record.
u32 vc_ip_end(vcore *) { return 0; }

// Stands in for recording one op on the command tape.
void vc_ip_tape_op(vcore *, u32, u8, u32) {}

// Stands in for recording a transformed vertex on the command tape.
void vc_ip_tape_vtx(vcore *, const VC_VertexRec *) {}

// Stands in for drawing the kept window items due at a list position.
void vc_ip_draw_kept(vcore *, int) {}

// Stands in for freeing the in-between command tape: nothing is recorded yet.
void vc_ip_tape_free(vcore *c) { memset(&c->ipTape, 0, sizeof c->ipTape); }

}  // extern "C"
