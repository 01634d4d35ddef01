// The road part: tracks 8 and 9 swell while the player moves and fade while
// he stands still.
#include "m2/iss.h"

namespace QZ_NS {

// Moves the volume of the extra tracks one step per enabled update: up when the player's position
// differs from the one stored by the update before, down when it is the same. Enabling starts from
// silence, and an update sends the volume only when it changes.
enum : s32 { ROAD_STEP = 8 };

ISSRoadSys *ISSRoadSys_Create(PlayerState *player, HeapID heap) {
  ISSRoadSys *sys = (ISSRoadSys *)QJL_HeapAlloc(heap, sizeof(ISSRoadSys), TRUE);
  sys->player = player;
  sys->lastPos = *PlayerState_GetWPos(player);
  return sys;
}

void ISSRoadSys_Free(ISSRoadSys *sys) { QJL_HeapFree(sys); }

static void Commit(const ISSRoadSys *sys) { QJL_SndBGMSetVolume(ISS_EXTRA_TRACKS, sys->volume); }

void ISSRoadSys_Update(ISSRoadSys *sys) {
  if (!sys->enabled) return;
  const VEC_Vec pos = *PlayerState_GetWPos(sys->player);
  bool moved = pos.x != sys->lastPos.x || pos.y != sys->lastPos.y || pos.z != sys->lastPos.z;
  sys->lastPos = pos;
  if (moved && sys->volume != ISS_VOLUME_MAX) {
    // The step is cut at the top so the volume never passes ISS_VOLUME_MAX.
    sys->volume = sys->volume + ROAD_STEP > ISS_VOLUME_MAX ? ISS_VOLUME_MAX : sys->volume + ROAD_STEP;
    Commit(sys);
  } else if (!moved && sys->volume != 0) {
    // Testing before subtracting stops at 0: 12 becomes 4, then 0.
    sys->volume = sys->volume < ROAD_STEP ? 0 : sys->volume - ROAD_STEP;
    Commit(sys);
  }
}

void ISSRoadSys_Enable(ISSRoadSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  sys->volume = 0;
  Commit(sys);
}

void ISSRoadSys_Disable(ISSRoadSys *sys) { sys->enabled = 0; }

} // namespace QZ_NS
