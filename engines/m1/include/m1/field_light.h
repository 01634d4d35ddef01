// The field's lighting by the clock: the light file's state whose span holds
// the second of the day, a 60-frame blend into the next one, weather files
// swapped in and out, and flashes to one colour and back.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/field_fog.h"
#include "m1/g3d_camera.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  FIELD_LIGHT_STATES = 16,
  FIELD_LIGHT_STATE_SIZE = 52,
  FIELD_LIGHT_ARCHIVE = 61,
  FIELD_LIGHT_BLEND_FRAMES = 60,
  FIELD_LIGHT_LIGHTS = 4,
};

// One state, as the light file holds it.
struct FieldLightState {
  u16 endHourSlot;  // into the season's light change hours
  s16 endMinute;
  u8 lightOn[FIELD_LIGHT_LIGHTS];
  u16 lightColor[FIELD_LIGHT_LIGHTS];
  VEC_Fx16 lightDir[FIELD_LIGHT_LIGHTS];
  u16 diffuse, ambient, specular, emission;
  u16 fogColor, clearColor;
};
static_assert(sizeof(FieldLightState) == FIELD_LIGHT_STATE_SIZE, "a light state");

// Five-bit channels: start and change of red, green, blue.
struct FieldLightColorInterpolator {
  s16 rStart, rChange, gStart, gChange, bStart, bChange;
};

struct FieldLightDirInterpolator {
  s32 x, y, z;
  s32 axisX, axisY, axisZ;  // start x end, not normalised
  s32 angle;
};

struct FieldLightInterpolator {
  u16 endHourSlot;
  u16 endMinute;
  u8 lightOn[FIELD_LIGHT_LIGHTS];
  FieldLightColorInterpolator lightColor[FIELD_LIGHT_LIGHTS];
  FieldLightDirInterpolator lightDir[FIELD_LIGHT_LIGHTS];
  FieldLightColorInterpolator colors[6];  // diffuse, ambient, specular, emission, fog, clear
  u16 frame;
  u16 frameCount;
};

enum : u16 { FIELD_LIGHT_FLASH_IDLE = 0, FIELD_LIGHT_FLASH_START = 1, FIELD_LIGHT_FLASH_TO = 2, FIELD_LIGHT_FLASH_BACK = 3 };

struct FieldLightFlashInfo {
  u16 state;
  s16 framesTo;
  s16 framesBack;  // -1: stay at the colour
  u16 color;
};

struct FieldLight {
  u16 mode;  // 0 by the clock, 1 flashing
  u16 season;
  QJL_G3DLight *g3dLight;
  FieldFog *fog;
  u32 stateCount;
  FieldLightState states[FIELD_LIGHT_STATES];
  u32 currentIndex;
  u16 lightId;
  FieldLightState current;
  u16 flushEnabled;
  u32 dirty;
  FieldLightInterpolator blend;
  FieldLightFlashInfo flash;
  s32 lastSecond;
};

FieldLight *FieldLight_Create(u32 lightId, u32 daySecond, u32 season, FieldFog *fog, QJL_G3DLight *g3dLight,
                              HeapID heap);
void FieldLight_Free(FieldLight *light);
void FieldLight_LoadData(FieldLight *light, u32 lightId);
// A file of more than 16 states reads its first 16; a missing member none.
void FieldLight_LoadDataCore(FieldLight *light, u32 arc, u32 member);
u32 FieldLight_GetLightEndSecond(u32 season, const FieldLightState *state);
u32 FieldLight_GetUsedEntryIndex(const FieldLight *light, u32 second);
// Per frame with the clock's second of the day; both take none.
void FieldLight_Update(FieldLight *light, u32 daySecond);
void FieldLight_Flush(FieldLight *light, BOOL force);
void FieldLight_FlushCore(FieldLight *light, FieldFog *fog, QJL_G3DLight *g3dLight);
// A weather file in, blended over `frames` (0: no blend), and the area's back.
void FieldLight_ChangeData(FieldLight *light, u32 arc, u32 member, u32 frames);
void FieldLight_ChangeDataDefault(FieldLight *light);
void FieldLight_StartFlash(FieldLight *light, u16 color, s16 framesTo, s16 framesBack);
void FieldLight_StartFlashOneWay(FieldLight *light, u16 color, s16 frames);
BOOL FieldLight_IsFlashRunning(const FieldLight *light);

void FieldLightInterpolator_Begin(FieldLightInterpolator *blend, const FieldLightState *from,
                                  const FieldLightState *to, u32 frames);
void FieldLightInterpolator_BeginDefault(FieldLightInterpolator *blend, const FieldLightState *from,
                                         const FieldLightState *to);
void FieldLightInterpolator_BeginToConstColor(FieldLightInterpolator *blend, const FieldLightState *state, u16 color,
                                              u32 frames);
BOOL FieldLightInterpolator_IsRunning(const FieldLightInterpolator *blend);
void FieldLightInterpolator_Update(FieldLightInterpolator *blend);
void FieldLightInterpolator_Apply(const FieldLightInterpolator *blend, FieldLightState *state);
void FieldLightColorInterpolator_Set(FieldLightColorInterpolator *c, u16 from, u16 to);
// A count of 0 gives the end value.
u16 FieldLightColorInterpolator_Calc(const FieldLightColorInterpolator *c, u32 n, u32 count);
void FieldLightDirInterpolator_Set(FieldLightDirInterpolator *d, const VEC_Fx16 *from, const VEC_Fx16 *to);
void FieldLightDirInterpolator_Calc(const FieldLightDirInterpolator *d, u32 n, u32 count, VEC_Fx16 *out);

} // namespace QZ_NS
