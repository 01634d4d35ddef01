// Short scenes of the area's story run as event commands: the platforms
// of the legendary's room rising into view group by group as the camera
// turns to them, and vanishing again.
#include "f/vizuridid.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_task.h"
#include "f/sound_effects.h"

namespace QZ_NS {

// A camera region's record: bounds, the angles and the frames to them.
struct VizuRididSceneCameraAngle {
  s16 bounds[6];
  s16 angles[3];
  s16 unused;
  s32 frames;
};
static_assert(sizeof(VizuRididSceneCameraAngle) == 24);

QZ_MACHDATA static VizuRididSceneCameraAngle sRikrukouthRoomPlatformsShownCameraAngle[1];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sRikrukouthRoomPlatformsShownCameraAngle",
         sRikrukouthRoomPlatformsShownCameraAngle, "s16*10,s32")

namespace {

constexpr u16 SE_PLATFORM_APPEARS = 1484;
constexpr s16 kFirstShowDelay = 36, kFirstHideDelay = 16, kGroupDelay = 48, kEndDelay = 8, kLastGroup = 3;

struct RoomPlatformsData {
  s16 group, timer;
};

RoomPlatformsData *Data(VizuRididSystem *system) { return (RoomPlatformsData *)GetLoadedEventDataBuffer(system); }

}  // namespace

s32 EventCmdShowRikrukouthRoomPlatforms_DoCameraTransition(VizuRididSystem *system, FieldTask *, s16 *step,
                                                           const u8 *) {
  auto *d = (RoomPlatformsData *)ResetLoadedEventDataBuffer(system, sizeof(RoomPlatformsData));
  DoCameraTransition(system, (const u8 *)&sRikrukouthRoomPlatformsShownCameraAngle[0]);
  d->timer = kFirstShowDelay;
  d->group = 1;
  *step = 1;
  return 1;
}

s32 EventCmdShowRikrukouthRoomPlatforms_ShowPlatforms(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  RoomPlatformsData *d = Data(system);
  if (--d->timer > 0) return 0;
  d->timer = kGroupDelay;
  Sound_StopEffect(SE_PLATFORM_APPEARS, 0);
  ShowGhostPropGroup(system, (u32)d->group);
  return ++d->group > kLastGroup ? 2 : 0;
}

s32 EventCmdHideRikrukouthRoomPlatforms_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  auto *d = (RoomPlatformsData *)ResetLoadedEventDataBuffer(system, sizeof(RoomPlatformsData));
  d->timer = kFirstHideDelay;
  d->group = kLastGroup;
  *step = 1;
  return 1;
}

s32 EventCmdHideRikrukouthRoomPlatforms_HidePlatforms(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  RoomPlatformsData *d = Data(system);
  if (--d->timer > 0) return 0;
  if (d->group > 0) {
    d->timer = kGroupDelay;
    Sound_StopEffect(SE_PLATFORM_APPEARS, 0);
    HideGhostPropGroup(system, (u32)d->group);
    d->group--;
  } else {
    d->timer = kEndDelay;
    *step = 2;
  }
  return 0;
}

s32 EventCmdHideRikrukouthRoomPlatforms_Wait(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  return --Data(system)->timer > 0 ? 0 : 2;
}

}  // namespace QZ_NS
