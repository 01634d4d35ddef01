// The departure and arrival effects of the map changes that pass no door:
// quicksand, the escape rope, dig, teleport, warp pads and the link room.
// Their creators stand with the map changes (m1/event_mapchange.h).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/event_mapchange.h"
#include "m1/field_camera_task.h"

namespace QZ_NS {

enum : u16 {
  SE_QUICKSAND = 1664,
  SE_QUICKSAND_SINK = 1952,
  SE_SPIN_LAND = 1659,
  SE_RISE = 1654,
  SE_TELEPORT = 1767,
  SE_DIG = 1759,
  SE_ESCAPE = 1369,
};

// A zoom of the camera by 100.0 over 60 frames, in or out.
struct WarpEffectZoom {
  FieldCameraAnimationController *controller;
  FieldCameraAnimation animation;
};

// The quicksand's pull in frames: none on the centre tile, 60 one tile
// off, 120 further (in either axis).
u32 EventQuicksand_PullFrames(const VEC_Vec *player, const VEC_Vec *centre);

int EventQuicksandDrawIn_Callback(GameEvent *event, int *seq, void *work);
int EventQuicksandArrive_Callback(GameEvent *event, int *seq, void *work);
int EventQuicksandArrive_RunSpinZoom(GameEvent *event, int *seq, void *work);
int EventQuicksandArrive_RunSpinZoomAlt(GameEvent *event, int *seq, void *work);
int EventQuicksandArrive_RunSpinZoomSmoke(GameEvent *event, int *seq, void *work);
int EventQuicksandArrive_RunMoveAnime(GameEvent *event, int *seq, void *work);
int EventPlayerSpinDown_Callback(GameEvent *event, int *seq, void *work);
int EventEscapeRope_Callback(GameEvent *event, int *seq, void *work);
int EventDig_Callback(GameEvent *event, int *seq, void *work);
int EventTeleportEffect_Callback(GameEvent *event, int *seq, void *work);
int EventDig_RunRisingSpin(GameEvent *event, int *seq, void *work);
// The season display's end starts the arrival spin and the zoom out.
void EventQuicksandArrive_OnScoreboardEnd(void *work);
void EventQuicksandArrive_OnScoreboardEndAlt(void *work);

}  // namespace QZ_NS
