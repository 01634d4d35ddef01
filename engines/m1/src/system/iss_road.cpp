// The road subsystem: tracks 8 and 9 swell while the player moves and fade
// while he stands.
#include "m1/iss.h"

#include "m1/game_data.h"
#include "m1/snd.h"

namespace QZ_NS {

// Raises the volume of the extra tracks by 8 on an update that finds the player's position changed
// and lowers it by 8 otherwise. Enabling starts from silence; after that the volume is sent on
// only when it differs from the last one.
enum : s32 { ROAD_STEP = 8 };

ISSRoadSys *ISSRoadSys_Create(PlayerState *player, HeapID heap) {
  auto *sys = (ISSRoadSys *)QJL_HeapAllocate(heap, sizeof(ISSRoadSys), TRUE, __FILE_NAME__, __LINE__);
  sys->player = player;
  sys->lastPos = *PlayerState_GetWPos(player);
  return sys;
}

void ISSRoadSys_Free(ISSRoadSys *sys) { QJL_HeapFree(sys); }

static void Commit(const ISSRoadSys *sys) { QJL_SndBGMSetVolume(ISS_EXTRA_TRACKS, sys->volume); }

void ISSRoadSys_Enable(ISSRoadSys *sys) {
  // Without this a repeated enable would drop the volume back to 0.
  if (sys->enabled) return;
  sys->enabled = 1;
  sys->volume = 0;
  Commit(sys);
}

void ISSRoadSys_Disable(ISSRoadSys *sys) { sys->enabled = 0; }

void ISSRoadSys_Update(ISSRoadSys *sys) {
  if (!sys->enabled) return;
  const VEC_Vec pos = *PlayerState_GetWPos(sys->player);
  const bool moved = pos.x != sys->lastPos.x || pos.y != sys->lastPos.y || pos.z != sys->lastPos.z;
  sys->lastPos = pos;
  const s32 was = sys->volume;
  // A remainder below 8, such as 7, falls to 0 rather than below it.
  if (moved) sys->volume = was + ROAD_STEP > ISS_VOLUME_MAX ? ISS_VOLUME_MAX : was + ROAD_STEP;
  else sys->volume = was < ROAD_STEP ? 0 : was - ROAD_STEP;
  if (sys->volume != was) Commit(sys);
}

} // namespace QZ_NS
