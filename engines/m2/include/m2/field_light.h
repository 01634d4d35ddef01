// The field's light colours by zone, time, weather and season; the field's
// time-of-day light with its blends and flashes; and the recolouring of 3D
// texture palettes as they load.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  ARC_LIGHT_AREA = 60,
  ARC_LIGHT_WEATHER = 61,
  ARC_LIGHT_STATIC = 81,
  LIGHT_ENTRY_SIZE = 52,
  WEATHER_LIGHT_IDS = 15,
  ZONE_NO_STATIC_LIGHT = 0x0FFFFFFF,
  LIGHT_MAX_SETS = 16,
  LIGHT_BLEND_FRAMES = 60,
  LIGHT_DAY_SECONDS = 86400,
};

struct FieldFog;
struct QJL_G3DLight;
struct QJL_G3DRes;

// Index i of switches, colors and directions describes the same light. The layout is that of the
// file: 8 + 8 + 24 + 8 + 4 bytes make 52, so no field can be added or widened.
struct FieldLightEntry {
  u16 changeIndex;
  s16 minutes;
  u8 switches[4];
  u16 colors[4];
  s16 directions[4][3];
  u16 moreColors[4];  // diffuse, ambient, specular, emission
  u16 fogColor;
  u16 clearColor;
};
static_assert(sizeof(FieldLightEntry) == LIGHT_ENTRY_SIZE, "a light entry");

struct FieldLightStatus {
  u16 colors[4];
  u16 moreColors[4];
};
static_assert(sizeof(FieldLightStatus) == 16, "the light status");

void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, FieldLightStatus *out,
                          HeapID heap);
FieldLightEntry *FieldLightStatus_LoadData(u32 archive, u32 member, u32 *count, HeapID heap);
u32 FieldLightStatus_GetWeatherLight(u32 weather);
// Time arrives in seconds while the entries carry minutes: 14:30 is 52200 seconds, or minute 870.
void FieldLightStatus_GetColors(const FieldLightEntry *entries, u32 count, s32 seconds, u32 season,
                                FieldLightStatus *out);

// Each channel has its own signed delta, so one can fall while another rises: red from 20 to 5 has
// a delta of -15.
struct FieldLightColorInterpolator {
  s16 red, redDelta, green, greenDelta, blue, blueDelta;
};
// A direction is turned about an axis instead of blended by component, which would shorten the
// vector on the way. The angle leaves two bytes of padding, hence 28.
struct FieldLightDirInterpolator {
  VEC_Vec start;
  VEC_Vec axis;
  u16 angle;
};
static_assert(sizeof(FieldLightDirInterpolator) == 28, "a direction blend");
struct FieldLightInterpolator {
  u16 time[2];
  u8 switches[4];
  FieldLightColorInterpolator colors[4];
  FieldLightDirInterpolator dirs[4];
  FieldLightColorInterpolator globals[6];  // diffuse, ambient, specular, emission, fog, clear
  u16 counter;
  u16 frames;
};
static_assert(sizeof(FieldLightInterpolator) == 244, "the light blend");
struct FieldLightFlashInfo {
  u16 state;  // 0 idle, 1 start, 2 to the colour, 3 back
  u16 toFrames;
  s16 backFrames;  // -1: stays in the colour
  u16 color;
};

// The lights and the fog are handed in at creation and must stay valid while this is in use. At
// most LIGHT_MAX_SETS entries fit in sets, and inUse is a separate copy, so a blend or flash can
// alter it without spoiling the loaded entries.
struct FieldLight {
  u16 state;  // 0 normal, 1 flash
  u16 season;
  QJL_G3DLight *lights;
  FieldFog *fog;
  u32 count;
  FieldLightEntry sets[LIGHT_MAX_SETS];
  u32 current;
  u16 member;
  FieldLightEntry inUse;
  u32 changed;
  FieldLightInterpolator blend;
  FieldLightFlashInfo flash;
  u32 lastSecond;
};

// The table is only pointed to, so it has to outlive each use of the effect.
struct FieldColorPostFX {
  const u8 *lut;
  u32 flashback;
};

FieldLight *FieldLight_Create(u32 lightFile, u32 second, u32 season, FieldFog *fog, QJL_G3DLight *lights,
                              HeapID heap);
void FieldLight_Free(FieldLight *light);
void FieldLight_Update(FieldLight *light, u32 second);
// With force the caller can ask for the write even when nothing is marked as changed, which
// FieldFog_Flush does not offer.
void FieldLight_Flush(FieldLight *light, BOOL force);
void FieldLight_ChangeData(FieldLight *light, u32 archive, u32 member, u32 frames);
void FieldLight_ChangeDataDefault(FieldLight *light);
void FieldLight_StartFlash(FieldLight *light, u16 color, u32 toFrames, s32 backFrames);
// Has no return time, the case that backFrames expresses as -1.
void FieldLight_StartFlashOneWay(FieldLight *light, u16 color, u32 frames);
BOOL FieldLight_IsFlashRunning(const FieldLight *light);
u32 FieldLight_GetUsedEntryIndex(const FieldLight *light, u32 second);
void FieldColorPostFX_Set(FieldColorPostFX *fx, const u8 *lut, BOOL flashback);
void FieldColorPostFX_Apply(const FieldColorPostFX *fx, QJL_G3DRes *res);

} // namespace QZ_NS
