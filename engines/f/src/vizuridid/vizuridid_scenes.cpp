// Short scenes of the area's story run as event commands: the legendary
// descending into its room out of the dark, and the platforms of its room
// rising into view group by group as the camera turns to them, and
// vanishing again.
#include "f/vizuridid.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_renderer.h"
#include "f/resource_collection.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"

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

enum : u32 { RIKRUKOUTH_COLOURS = 16 };

QZ_MACHDATA static u16 sRikrukouthSpriteBasePalette[RIKRUKOUTH_COLOURS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_scenes_sRikrukouthSpriteBasePalette", sRikrukouthSpriteBasePalette, "u16")

namespace {

constexpr u16 SE_PLATFORM_APPEARS = 1484;
constexpr s16 kFirstShowDelay = 36, kFirstHideDelay = 16, kGroupDelay = 48, kEndDelay = 8, kLastGroup = 3;

enum : s32 { EVENT_WAIT, EVENT_AGAIN, EVENT_DONE };

constexpr u16 ARRIVAL_MAP = 582, ARRIVAL_LOCAL_ID = 128, SE_ARRIVAL = 1489;
constexpr u32 ARRIVAL_TEXTURE = 230, PALETTE_TRANSFER = 1, ARRIVAL_CLOUD_MODE = 2, ARRIVAL_WAIT_FRAMES = 30;
constexpr s32 FULL_BRIGHTNESS = 0x10000, BRIGHTEN_STEP = 728, FULL_DARKNESS = 0xC000, DARKEN_STEP = 364;
constexpr s32 ARRIVAL_START_Y = 0xA0000, FAST_DESCENT = 0x1000, SLOW_DESCENT = 0x800, TILE = 0x10000;

// The arrival's working memory: its creature, how far its sprite is
// faded to black and the sky darkened, its offset, and the tinted colours
// the field map uploads.
struct ArrivalData {
  MapObject *creature;
  s32 brightness, darkness;
  VEC_Vec offset;
  u32 frames;
  u16 tinted[RIKRUKOUTH_COLOURS];
};
static_assert(sizeof(ArrivalData) <= 64, "the arrival's data");

ArrivalData *Arrival(VizuRididSystem *system) { return (ArrivalData *)GetLoadedEventDataBuffer(system); }

void CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(ArrivalData *d) {
  for (u32 i = 0; i < RIKRUKOUTH_COLOURS; i++)
    CalculateTintedColor(sRikrukouthSpriteBasePalette[i], 0, d->brightness / 0x1000, &d->tinted[i]);
}

VizuRididSystem *SystemOf(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

struct RoomPlatformsData {
  s16 group, timer;
};

RoomPlatformsData *Data(VizuRididSystem *system) { return (RoomPlatformsData *)GetLoadedEventDataBuffer(system); }

}  // namespace

s32 EventCmdPlayRikrukouthArrival_InitMapObject(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  auto *d = (ArrivalData *)ResetLoadedEventDataBuffer(system, sizeof(ArrivalData));
  d->creature = AddMapObjectWithLocalID(system, ARRIVAL_MAP, ARRIVAL_LOCAL_ID);
  // Without its creature the scene has nothing to show.
  if (!d->creature) return EVENT_DONE;
  d->offset.y = ARRIVAL_START_Y;
  MapObject_SetSpritePosOffset(d->creature, &d->offset);
  *step = 1;
  return EVENT_WAIT;
}

// Nothing descends before the creature's billboard is there to fade.
s32 EventCmdPlayRikrukouthArrival_InitSpriteAndSky(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  if (!ov5_021EB1A0(d->creature)) return EVENT_WAIT;
  d->brightness = FULL_BRIGHTNESS;
  CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(d);
  system->rikrukouthPaletteFlag = 1;
  d->darkness = 0;
  SetSkyBackgroundDarknessCalculationDisabled(system, TRUE);
  system->skyCloudMode = ARRIVAL_CLOUD_MODE;
  Sound_PlayEffect(SE_ARRIVAL);
  *step = 2;
  return EVENT_AGAIN;
}

s32 EventCmdPlayRikrukouthArrival_Descend(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  d->darkness = d->darkness + DARKEN_STEP < FULL_DARKNESS ? d->darkness + DARKEN_STEP : FULL_DARKNESS;
  SetSkyBackgroundDarknessLevel(system, (s16)(d->darkness / 0x1000));
  d->offset.y -= d->offset.y >= TILE ? FAST_DESCENT : SLOW_DESCENT;
  if (d->offset.y < 0 && d->darkness == FULL_DARKNESS) {
    d->offset.y = 0;
    *step = 3;
  }
  MapObject_SetSpritePosOffset(d->creature, &d->offset);
  return EVENT_WAIT;
}

s32 EventCmdPlayRikrukouthArrival_BrightenSprite(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ArrivalData *d = Arrival(system);
  d->brightness -= BRIGHTEN_STEP;
  if (d->brightness < 0) {
    d->brightness = 0;
    *step = 4;
  }
  CmdRunDataPlayRikrukouthArrival_UpdateSpritePalette(d);
  return EVENT_WAIT;
}

// The sky stays dark afterwards: its calculation is left disabled.
s32 EventCmdPlayRikrukouthArrival_Wait(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  ArrivalData *d = Arrival(system);
  if (++d->frames < ARRIVAL_WAIT_FRAMES) return EVENT_WAIT;
  system->rikrukouthPaletteFlag = 0;
  return EVENT_DONE;
}

void VizuRidid_ApplyRikrukouthSpritePalette(FieldSystem *fieldSystem) {
  VizuRididSystem *system = SystemOf(fieldSystem);
  if (!system || system->rikrukouthPaletteFlag != 1 || !fieldSystem->mapObjMan) return;
  TextureResourceManager *textures = ov5_021EDCB0(MapObjectMan_GetRenderResources(fieldSystem->mapObjMan));
  TextureResource *texture = textures ? TextureResourceManager_FindTextureResource(textures, ARRIVAL_TEXTURE) : nullptr;
  if (!texture) return;
  const u32 address = (TextureResource_GetPaletteKey(texture) & 0xFFFF) * 8;
  VramTransfer_Request(PALETTE_TRANSFER, address, Arrival(system)->tinted, sizeof Arrival(system)->tinted);
}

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
