// Least forms of the front end's later parts (pacing and speed, touch
// controls) and of the sound, wireless and launcher services the
// window and the frame call.
// Least bodies of the video core's N x path and in-between pictures: every
// render is native and nothing is recorded.
#include <SDL.h>
#include <cstring>

#include "sim/src/frontend/later.h"
#include "sim/src/vcore/vcore3d.h"

namespace SIM::GUI {
// Stands in for the touch layer's frame-rate overlay: touch mode is off.
void TouchOverlay() {}
}  // namespace SIM::GUI

extern "C" {
// Stands in for the touch controls: touch mode off.
int SimTouch_Active(void) { return 0; }
// Stands in for drawing the touch controls: touch mode is off.
void SimTouch_Draw(void) {}
// Stands in for the diagnostic recorder's state: not recording.
int qzport_diagrec_left(void) { return 0; }
// Stands in for the second processor's wireless manager's start.
void WM_sp_SIM_init(void) {}
// Stands in for the network layer's start.
void SIM_Net_Init(void) {}
// Stands in for the network service thread.
void SIM_Net_StartThread(void) {}
// Stands in for becoming the network host.
void SIM_Net_StartHost(void) {}
// Stands in for connecting to a host instance.
void SIM_Net_StartClient(const char *) {}
// Stands in for the wireless beacon indication.
void SIM_Net_SendBeaconIndication(void) {}
// Stands in for the network link's state: uninitialised.
u32 SIM_Net_GetCurrentState(void) { return 0; }
// Stands in for the network link's player count: none.
u32 SIM_Net_GetPlayerCount(void) { return 0; }
// Stands in for this instance's player id on the link: 0.
u32 SIM_Net_GetCurrentPlayerID(void) { return 0; }
// Stands in for the network link's player list: sixteen empty records.
const SIM_NetPlayer *SIM_Net_GetPlayerList(void) {
  static const SIM_NetPlayer kNone[16] = {};
  return kNone;
}
// Stands in for the launcher's file drop.
void qzport_launcher_drop(const char *) {}

}  // extern "C"

extern "C" {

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

// Stands in for the frame log's clock: logging and performance stages off.
u64 SIM_FrameLogNow(void) { return 0; }

// Stands in for the frame log's extra values: logging is off.
void SIM_FrameLogExtra(int, u64) {}

// Stands in for the performance stage display: off.
int SIM_PerfOn(void) { return 0; }

// Stands in for a line of the performance display: it is off.
void SIM_PerfStage(const char *, int, double) {}

// Stands in for the in-between recording's wish for object tags: none.
int vc_ip_tags_on(void) { return 0; }

}  // extern "C"
