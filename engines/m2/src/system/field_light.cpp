// The field light status: the light table that applies to a zone and the
// colours of its entry for a time. A weather past the light id table uses
// the zone's own light.
#include "m2/field_light.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/field_fog.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/palette_fade.h"
#include "m2/area_data.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/season.h"

namespace QZ_NS {

// Chooses and blends light, fog and clear colours by the time of day. FieldLightStatus_Get is a
// single query: it loads the table for a zone, copies one entry's colours and frees the table. A
// FieldLight object keeps its sets loaded instead; FieldLight_Update moves inUse towards the set
// for the current second, or through a flash, and FieldLight_Flush then sends inUse to the 3D
// engine if it changed. Separately, FieldColorPostFX_Apply recolours the palettes of texture
// resources.
QZ_MACHDATA static u32 sWeatherLightIds[WEATHER_LIGHT_IDS];
QZ_ASSET(QZ_GAME_CODE, "field_light_sWeatherLightIds", sWeatherLightIds, "u32")

FieldLightEntry *FieldLightStatus_LoadData(u32 archive, u32 member, u32 *count, HeapID heap) {
  u32 length = 0;
  // The table comes from the given heap and the caller must free it, as FieldLightStatus_Get does.
  FieldLightEntry *entries =
      (FieldLightEntry *)QJL_ArcSysReadHeapNewLZGetLen((ARCID)archive, member, FALSE, heap, &length);
  *count = length / LIGHT_ENTRY_SIZE;
  for (u32 i = 0; i < *count; i++)
    for (auto &d : entries[i].directions) {
      VEC_Fx16 v = {d[0], d[1], d[2]};
      VEC_Fx16Normalize(&v, &v);
      d[0] = v.x;
      d[1] = v.y;
      d[2] = v.z;
    }
  return entries;
}

u32 FieldLightStatus_GetWeatherLight(u32 weather) {
  return weather < WEATHER_LIGHT_IDS ? sWeatherLightIds[weather] : 0;
}

// An entry applies from the end of the one before it up to its own end, so entries must be sorted
// by end. With ends at 14400 and 36000, second 20000 picks entry 1. A time past the last end falls
// to entry 0, which so spans midnight. With no entries the output is all zero.
void FieldLightStatus_GetColors(const FieldLightEntry *entries, u32 count, s32 seconds, u32 season,
                                FieldLightStatus *out) {
  std::memset(out, 0, sizeof *out);
  if (count == 0) return;
  u32 chosen = 0;
  s32 start = 0;
  for (u32 i = 0; i < count; i++) {
    const s32 end = (s32)GetLightChangeHoursForSeasons(season, entries[i].changeIndex) * 3600 + entries[i].minutes * 60;
    if (start <= seconds && seconds < end) {
      chosen = i;
      break;
    }
    start = end;
  }
  std::memcpy(out->colors, entries[chosen].colors, sizeof out->colors);
  std::memcpy(out->moreColors, entries[chosen].moreColors, sizeof out->moreColors);
}

void FieldLightStatus_Get(u32 zone, u32 hour, u32 minute, u32 weather, u32 season, FieldLightStatus *out,
                          HeapID heap) {
  const s32 seconds = (s32)(hour * 3600 + minute * 60);
  // The area data and the light table are temporary; both use this heap id and are freed before
  // the function returns.
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  u32 archive, member;
  const u32 staticLight = GetZoneStaticLightDataIndex(zone);
  // The weather's light comes first, then the zone's static light, then the light of its area.
  // Weather 0 has no light of its own.
  if (weather != 0 && weather < WEATHER_LIGHT_IDS) {
    archive = ARC_LIGHT_WEATHER;
    member = FieldLightStatus_GetWeatherLight(weather);
  } else if (staticLight != ZONE_NO_STATIC_LIGHT) {
    archive = ARC_LIGHT_STATIC;
    member = staticLight;
  } else {
    const u32 area = ZoneData_GetAreaID(zone);
    // An area without seasons is loaded as season 0, whatever season was passed.
    AreaData *a = AreaData_Create(tail, area, AreaData_HasSeasons(area) ? season : 0);
    archive = ARC_LIGHT_AREA;
    member = AreaData_GetLightsID(a) & 0xFF;
    AreaData_Free(a);
  }
  u32 count = 0;
  FieldLightEntry *entries = FieldLightStatus_LoadData(archive, member, &count, tail);
  FieldLightStatus_GetColors(entries, count, seconds, season, out);
  QJL_HeapFree(entries);
}

} // namespace QZ_NS

// ---------------------------------------------------------------- the field's time-of-day light

namespace QZ_NS {

// The end of a set in seconds of the day.
static u32 SetEnd(const FieldLight *l, u32 i) {
  const FieldLightEntry &e = l->sets[i];
  // A negative minutes value puts the end before the hour: hour 5 with -30 gives 16200, which is
  // 4:30.
  return GetLightChangeHoursForSeasons(l->season, e.changeIndex) * 3600 + (s32)e.minutes * 60;
}

// Follows the same rule as FieldLightStatus_GetColors: a time past the last end belongs to set 0.
u32 FieldLight_GetUsedEntryIndex(const FieldLight *l, u32 s) {
  u32 previous = 0;
  for (u32 i = 0; i < l->count; i++) {
    const u32 end = SetEnd(l, i);
    if (previous <= s && s < end) return i;
    previous = end;
  }
  return 0;
}

static void LoadSets(FieldLight *l, u32 archive, u32 member) {
  const u32 length = QJL_ArcSysGetDataLength(archive, member);
  u32 count = length / LIGHT_ENTRY_SIZE;
  if (count > LIGHT_MAX_SETS) {
    std::fprintf(stderr, "qzport: light file %u of archive %u holds %u sets: the first %u are used\n",
                 (unsigned)member, (unsigned)archive, (unsigned)count, (unsigned)LIGHT_MAX_SETS);
    // The sets are a fixed array, so reading more than this would write past its end.
    count = LIGHT_MAX_SETS;
  }
  if (count) QJL_ArcSysReadRange(l->sets, archive, member, 0, count * LIGHT_ENTRY_SIZE);
  l->count = count;
  for (u32 i = 0; i < count; i++)
    for (u32 d = 0; d < 4; d++) {
      VEC_Fx16 *v = (VEC_Fx16 *)l->sets[i].directions[d];
      // Unit length matters later: DirBlend takes the angle from the dot product of two
      // directions.
      VEC_Fx16Normalize(v, v);
    }
  // A new table can be shorter than the old one, which would leave current past its end.
  if (l->current >= count) l->current = 0;
}

// Splits 15-bit colours into 5-bit channels and keeps each start with its signed difference: red
// 10 to red 4 is stored as 10 and -6.
static FieldLightColorInterpolator ColorBlend(u16 from, u16 to) {
  const s16 r = from & 31, g = from >> 5 & 31, b = from >> 10 & 31;
  return {r, (s16)((to & 31) - r), g, (s16)((to >> 5 & 31) - g), b, (s16)((to >> 10 & 31) - b)};
}

// Describes the turn from one direction to the other as an axis, from the cross product, and an
// angle. ApplyBlend then rotates the start by part of that angle.
static FieldLightDirInterpolator DirBlend(const s16 *from, const s16 *to) {
  FieldLightDirInterpolator d;
  d.start = VEC_Vec{from[0], from[1], from[2]};
  const VEC_Vec t = {to[0], to[1], to[2]};
  VEC_CrossProduct(&d.start, &t, &d.axis);
  d.angle = FX_AcosIdx(VEC_DotProduct(&d.start, &t));
  return d;
}

// Lets the blend treat six single colours as one list: 0 to 3 are moreColors, 4 the fog and 5 the
// clear colour.
static const u16 *Globals(const FieldLightEntry &e, u32 i) {
  return i < 4 ? &e.moreColors[i] : i == 4 ? &e.fogColor : &e.clearColor;
}

// Prepares a blend without changing inUse. With constColor, the colours move to that one colour
// while directions, switches and time stay those of from. A frame count of 0 means the blend is
// over at once and nothing is applied.
static void BeginBlend(FieldLightInterpolator *b, const FieldLightEntry &from, const FieldLightEntry &to,
                       u32 frames, const u16 *constColor) {
  const FieldLightEntry &keep = constColor ? from : to;
  b->counter = 0;
  b->frames = (u16)frames;
  b->time[0] = keep.changeIndex;
  b->time[1] = (u16)keep.minutes;
  // Switches are not blended: they take their new state with the first applied frame.
  std::memcpy(b->switches, keep.switches, sizeof b->switches);
  for (u32 i = 0; i < 4; i++) {
    b->colors[i] = ColorBlend(from.colors[i], constColor ? *constColor : to.colors[i]);
    b->dirs[i] = DirBlend(from.directions[i], constColor ? from.directions[i] : to.directions[i]);
  }
  for (u32 i = 0; i < 6; i++) b->globals[i] = ColorBlend(*Globals(from, i), constColor ? *constColor : *Globals(to, i));
}

// Multiplying before dividing makes n equal to f land exactly on the end colour. Red 10 with
// difference -6 is 7 at frame 5 of 10. f must not be 0, which BlendRunning ensures before
// ApplyBlend is called.
static u16 ColorAt(const FieldLightColorInterpolator &c, s32 n, s32 f) {
  const s32 r = c.red + c.redDelta * n / f, g = c.green + c.greenDelta * n / f, b = c.blue + c.blueDelta * n / f;
  return (u16)(r | g << 5 | b << 10);
}

// Works out inUse from the stored start values each time, so rounding does not build up from frame
// to frame.
static void ApplyBlend(FieldLight *l) {
  const FieldLightInterpolator &b = l->blend;
  FieldLightEntry &e = l->inUse;
  const s32 n = b.counter, f = b.frames;
  e.changeIndex = b.time[0];
  e.minutes = (s16)b.time[1];
  std::memcpy(e.switches, b.switches, sizeof e.switches);
  for (u32 i = 0; i < 4; i++) {
    e.colors[i] = ColorAt(b.colors[i], n, f);
    const FieldLightDirInterpolator &d = b.dirs[i];
    const u16 a = (u16)(d.angle * n / f);
    MTX_Mtx43 m;
    MTX_RotAxis43(&m, &d.axis, FX_SinIdx(a), FX_CosIdx(a));
    VEC_Vec v;
    MTX_MultVec43(&d.start, &m, &v);
    VEC_Normalize(&v, &v);
    e.directions[i][0] = (s16)v.x;
    e.directions[i][1] = (s16)v.y;
    e.directions[i][2] = (s16)v.z;
  }
  for (u32 i = 0; i < 6; i++) *(u16 *)Globals(e, i) = ColorAt(b.globals[i], n, f);
}

static BOOL BlendRunning(const FieldLight *l) { return l->blend.counter < l->blend.frames; }

FieldLight *FieldLight_Create(u32 lightFile, u32 second, u32 season, FieldFog *fog, QJL_G3DLight *lights,
                              HeapID heap) {
  FieldLight *l = (FieldLight *)QJL_HeapAlloc(heap, sizeof(FieldLight), TRUE);
  l->season = (u16)season;
  l->fog = fog;
  l->lights = lights;
  l->member = (u16)lightFile;
  // Needs the season set above, because the search for the current set uses it through SetEnd.
  LoadSets(l, ARC_LIGHT_AREA, lightFile);
  l->current = FieldLight_GetUsedEntryIndex(l, second);
  if (l->count) l->inUse = l->sets[l->current];
  // Makes the first FieldLight_Flush send the colours although no blend has run.
  l->changed = 1;
  return l;
}

// Frees the object alone; the fog and lights passed to FieldLight_Create stay with their owner.
void FieldLight_Free(FieldLight *l) { QJL_HeapFree(l); }

// One frame of a flash against set k; true when the flash has ended.
static BOOL UpdateFlash(FieldLight *l, u32 k) {
  // State 1 starts the blend to the flash colour, 2 waits for it and starts the way back, and 3
  // waits for that to end. The state then becomes 0, and the following call reports the end.
  FieldLightFlashInfo &f = l->flash;
  switch (f.state) {
    case 0: return TRUE;
    case 1:
      BeginBlend(&l->blend, l->inUse, l->inUse, f.toFrames, &f.color);
      f.state = 2;
      return FALSE;
    case 2:
      if (BlendRunning(l)) return FALSE;
      // With -1 there is no way back, so inUse keeps the flash colour until another blend begins.
      if (f.backFrames != -1) BeginBlend(&l->blend, l->inUse, l->sets[k], (u16)f.backFrames, nullptr);
      f.state = 3;
      return FALSE;
    default:
      if (!BlendRunning(l)) f.state = 0;
      return FALSE;
  }
}

// Call once per frame with the second of the day. Changes of set wait while a flash is running.
void FieldLight_Update(FieldLight *l, u32 s) {
  if (l->count == 0) return;
  u32 k = l->current;
  if (l->state == 0) {
    u32 e = SetEnd(l, k), start;
    BOOL wrapped = FALSE;
    if (k == 0) {
      // Set 0 also covers the time after the last set's end. If that end is 72000, second 75000
      // still belongs to set 0 and must not trigger a step to set 1.
      const u32 q = SetEnd(l, l->count - 1);
      if (s < q) {
        start = 0;
      } else {
        start = q;
        e += LIGHT_DAY_SECONDS;
        wrapped = TRUE;
      }
    } else {
      start = SetEnd(l, k - 1);
    }
    if (!wrapped && (s < start || s >= e)) {
      // Moves one set per call, so after a jump in time it takes several calls to reach the right
      // set, each starting a new blend from the colours then in use.
      k = (k + 1) % l->count;
      l->current = k;
      BeginBlend(&l->blend, l->inUse, l->sets[k], LIGHT_BLEND_FRAMES, nullptr);
    }
  } else if (UpdateFlash(l, k)) {
    l->state = 0;
  }
  if (BlendRunning(l)) {
    // Counting before applying makes the last step run with counter equal to frames, which gives
    // the exact end colours.
    l->blend.counter++;
    ApplyBlend(l);
    l->changed = 1;
  }
  l->lastSecond = s;
}

void FieldLight_Flush(FieldLight *l, BOOL force) {
  if (!l->changed && !force) return;
  const FieldLightEntry &e = l->inUse;
  if (l->lights)
    for (u8 i = 0; i < 4; i++) {
      // A light that is switched off is still sent, with a zero direction and black, so its
      // earlier values do not remain.
      const VEC_Fx16 dir = e.switches[i] ? VEC_Fx16{e.directions[i][0], e.directions[i][1], e.directions[i][2]}
                                          : VEC_Fx16{0, 0, 0};
      const u16 color = e.switches[i] ? e.colors[i] : 0;
      QJL_G3DLightSetDirVector(l->lights, i, &dir);
      QJL_G3DLightSetColor(l->lights, i, &color);
    }
  QVS_G3dGlbMaterialColorDiffAmb(e.moreColors[0], e.moreColors[1], TRUE);
  QVS_G3dGlbMaterialColorSpecEmi(e.moreColors[2], e.moreColors[3], FALSE);
  if (l->fog) FieldFog_SetColor(l->fog, e.fogColor);
  G3X_SetClearColor(e.clearColor, 31, 0x7FFF, 0, FALSE);
  l->changed = 0;
}

// Loads another table and blends to the set that fits the last updated second. An empty table
// leaves the colours in use as they are, and FieldLight_Update then does nothing.
void FieldLight_ChangeData(FieldLight *l, u32 archive, u32 member, u32 frames) {
  LoadSets(l, archive, member);
  if (l->count == 0) return;
  l->current = FieldLight_GetUsedEntryIndex(l, l->lastSecond);
  BeginBlend(&l->blend, l->inUse, l->sets[l->current], frames, nullptr);
}

void FieldLight_ChangeDataDefault(FieldLight *l) {
  FieldLight_ChangeData(l, ARC_LIGHT_AREA, l->member, LIGHT_BLEND_FRAMES);
}

// Only sets the flash up; the blend begins with the next FieldLight_Update. toFrames is the way to
// the colour and backFrames the way back.
void FieldLight_StartFlash(FieldLight *l, u16 color, u32 toFrames, s32 backFrames) {
  l->flash = FieldLightFlashInfo{1, (u16)toFrames, (s16)backFrames, color};
  l->state = 1;
}

void FieldLight_StartFlashOneWay(FieldLight *l, u16 color, u32 frames) { FieldLight_StartFlash(l, color, frames, -1); }

BOOL FieldLight_IsFlashRunning(const FieldLight *l) { return l->flash.state != 0; }

// ---------------------------------------------------------------- texture palettes as they load

void FieldColorPostFX_Set(FieldColorPostFX *fx, const u8 *lut, BOOL flashback) {
  fx->lut = lut;
  fx->flashback = flashback;
}

void FieldColorPostFX_Apply(const FieldColorPostFX *fx, QJL_G3DRes *res) {
  // Missing settings, a missing resource or one that is not type 2 is passed over without an
  // error.
  if (!fx || !res || !QJL_G3DResCheckType(res, 2)) return;
  G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  if (!tex) return;
  u16 *palette = (u16 *)QVS_G3dGetPlttData(tex);
  // One unit of plttSize stands for four 16-bit colours, so a size of 64 gives 256. The palette is
  // changed in place, so a second call would filter colours already filtered. A lookup table takes
  // priority over flashback.
  const u32 count = (u32)tex->plttSize * 4;
  if (fx->lut)
    ColorFilter_ApplyLUT(palette, count, fx->lut);
  else if (fx->flashback)
    ColorFilter_ApplyVintage(palette, count);
}

} // namespace QZ_NS
