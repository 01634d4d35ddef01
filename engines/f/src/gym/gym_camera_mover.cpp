/*
 * Creates a hidden map object at the player's position for the land loading and the camera to
 * track in place of the player, and hands both back to the player when it is deleted.
 */
#include "f/gym_camera_mover.h"

#include <cstdio>

#include "f/camera.h"
#include "f/field_system.h"
#include "f/land_data_manager.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

enum : u32 { MOVER_GRAPHICS = 8192 };

// Keeps land loading and camera on the same target; either one may be missing.
void Follow(FieldSystem *fs, const VEC_Vec *pos) {
  if (fs->landDataMan) LandDataManager_TrackTarget(pos, fs->landDataMan);
  if (fs->camera) Camera_TrackTarget(pos, (Camera *)fs->camera);
}

}  // namespace

// Returns null if the object can't be added, and tracking is then left unchanged.
MapObject *GymCameraMover_New(FieldSystem *fs, const char *owner) {
  MapObject *mover =
      fs->mapObjMan ? MapObjectMan_AddMapObject(fs->mapObjMan, PlayerAvatar_GetXPos(fs->playerAvatar),
                                                PlayerAvatar_GetZPos(fs->playerAvatar), 0, MOVER_GRAPHICS, 0,
                                                (u32)fs->location->mapId)
                    : nullptr;
  if (!mover) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s: no room for the camera's walker; the camera stays\n", owner);
    return nullptr;
  }
  // Its height is taken once where it starts and kept over the walk.
  MapObject_RecalculateObjectHeight(mover);
  MapObject_SetHidden(mover, TRUE);
  sub_02062D80(mover, 0);
  MapObject_SetHeightCalculationDisabled(mover, TRUE);
  Follow(fs, MapObject_GetPos(mover));
  return mover;
}

// Tracking returns to the player before the object is deleted, so neither tracker is left on a
// deleted object. A null mover from a failed New is accepted.
void GymCameraMover_Delete(FieldSystem *fs, MapObject *mover) {
  Follow(fs, PlayerAvatar_GetPos(fs->playerAvatar));
  if (mover) MapObject_Delete(mover);
}

}  // namespace QZ_NS
