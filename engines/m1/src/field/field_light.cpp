// The field light. Light files are ROM input: a member is read only up to
// the 16 states the record holds.
#include "m1/field_light.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/play_time.h"

namespace QZ_NS {

// Lights the field from a file of states, each holding good until its own time of day. Update
// follows the clock: when the second leaves the current state's span it starts a blend from the
// light as it stands to the next state, then advances the blend a frame and writes the result into
// the current light. A flash borrows the same blend, and the mode field decides whether the clock
// or the flash steers it. Flush sends the current light to the 3D lights, materials, fog and clear
// colour once it has changed, so it belongs after Update.
QZ_MACHDATA char field_light_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_light_sFileName", field_light_sFileName, "u8")

namespace {

constexpr s32 DAY = 86400;

// Colours are five bits a channel: red at shift 0, green at 5, blue at 10.
u16 Channel(u16 color, u32 shift) { return (u16)(color >> shift & 31); }

// change x n / count + start, truncating; a count of 0 is at the end.
s32 Step(s32 start, s32 change, u32 n, u32 count) {
  // The product is taken in 64 bits so it cannot overflow. Start 10, change -5, frame 1 of 2 gives
  // -5 / 2 = -2, so 8: the division drops the fraction toward zero.
  return count ? start + (s32)((s64)change * (s64)n / (s64)count) : start + change;
}

// The ten colours of a state in the interpolator's order after the lights.
u16 *Colors(FieldLightState *s, u32 i) {
  // The index must be 0 to 5; it is not checked. Reading and writing share this table, so a
  // blended colour lands back in the field it came from.
  u16 *const all[6] = {&s->diffuse, &s->ambient, &s->specular, &s->emission, &s->fogColor, &s->clearColor};
  return all[i];
}
u16 ColorOf(const FieldLightState *s, u32 i) { return *Colors(const_cast<FieldLightState *>(s), i); }

}  // namespace

// ------------------------------------------------------------ interpolators

void FieldLightColorInterpolator_Set(FieldLightColorInterpolator *c, u16 from, u16 to) {
  // The changes are signed because a channel may fall: from 31 to 0 is a change of -31.
  c->rStart = (s16)Channel(from, 0), c->rChange = (s16)(Channel(to, 0) - Channel(from, 0));
  c->gStart = (s16)Channel(from, 5), c->gChange = (s16)(Channel(to, 5) - Channel(from, 5));
  c->bStart = (s16)Channel(from, 10), c->bChange = (s16)(Channel(to, 10) - Channel(from, 10));
}

u16 FieldLightColorInterpolator_Calc(const FieldLightColorInterpolator *c, u32 n, u32 count) {
  // Computed from the start colour rather than from the last frame, so rounding does not pile up.
  // From 0 to 31 at frame 1 of 4 gives 31 / 4 = 7.
  const u32 r = (u32)Step(c->rStart, c->rChange, n, count) & 31;
  const u32 g = (u32)Step(c->gStart, c->gChange, n, count) & 31;
  const u32 b = (u32)Step(c->bStart, c->bChange, n, count) & 31;
  return (u16)(r | g << 5 | b << 10);
}

void FieldLightDirInterpolator_Set(FieldLightDirInterpolator *d, const VEC_Fx16 *from, const VEC_Fx16 *to) {
  d->x = from->x, d->y = from->y, d->z = from->z;
  VEC_Fx16 axis;
  // The turn is kept as an axis, square to both directions, and the angle between them. The dot
  // product is a cosine only for unit vectors, which is why loading normalizes the directions.
  VEC_Fx16CrossProduct(from, to, &axis);
  d->axisX = axis.x, d->axisY = axis.y, d->axisZ = axis.z;
  d->angle = FX_AcosIdx(VEC_Fx16DotProduct(from, to));
}

void FieldLightDirInterpolator_Calc(const FieldLightDirInterpolator *d, u32 n, u32 count, VEC_Fx16 *out) {
  // Only the angle is stepped. A full turn is 65536, so a quarter turn of 16384 at frame 1 of 4
  // gives 4096, or 22.5 degrees.
  const u16 a = (u16)Step(0, d->angle, n, count);
  const VEC_Vec axis = {d->axisX, d->axisY, d->axisZ}, start = {d->x, d->y, d->z};
  MTX_Mtx43 m;
  MTX_RotAxis43(&m, &axis, FX_SinIdx(a), FX_CosIdx(a));
  VEC_Vec turned, unit;
  MTX_MultVec43(&start, &m, &turned);
  // Unit length keeps each component within 4096, which fits the 16-bit fields, and lets this
  // direction serve as the start of a later blend.
  VEC_Normalize(&turned, &unit);
  *out = VEC_Fx16{(FX_fx16)unit.x, (FX_fx16)unit.y, (FX_fx16)unit.z};
}

void FieldLightInterpolator_Begin(FieldLightInterpolator *b, const FieldLightState *from, const FieldLightState *to,
                                  u32 frames) {
  b->frame = 0;
  b->frameCount = (u16)frames;
  // The end time and the on flags are not blended; they take the target's values from the first
  // applied frame.
  b->endHourSlot = to->endHourSlot;
  b->endMinute = (u16)to->endMinute;
  for (u32 i = 0; i < FIELD_LIGHT_LIGHTS; i++) {
    b->lightOn[i] = to->lightOn[i];
    FieldLightColorInterpolator_Set(&b->lightColor[i], from->lightColor[i], to->lightColor[i]);
    FieldLightDirInterpolator_Set(&b->lightDir[i], &from->lightDir[i], &to->lightDir[i]);
  }
  for (u32 i = 0; i < 6; i++) FieldLightColorInterpolator_Set(&b->colors[i], ColorOf(from, i), ColorOf(to, i));
}

void FieldLightInterpolator_BeginDefault(FieldLightInterpolator *b, const FieldLightState *from,
                                         const FieldLightState *to) {
  FieldLightInterpolator_Begin(b, from, to, FIELD_LIGHT_BLEND_FRAMES);
}

void FieldLightInterpolator_BeginToConstColor(FieldLightInterpolator *b, const FieldLightState *state, u16 color,
                                              u32 frames) {
  // The target is a copy with only its colours replaced, so directions, on flags and end time hold
  // still, and a light that is off stays off.
  FieldLightState to = *state;
  for (u16 &c : to.lightColor) c = color;
  for (u32 i = 0; i < 6; i++) *Colors(&to, i) = color;
  FieldLightInterpolator_Begin(b, state, &to, frames);
}

// A blend of 0 frames never runs, so Update neither steps nor applies it.
BOOL FieldLightInterpolator_IsRunning(const FieldLightInterpolator *b) { return b->frame < b->frameCount; }

void FieldLightInterpolator_Update(FieldLightInterpolator *b) {
  // Update counts before it applies, so a blend of 8 frames shows 1/8 first and 8/8 last, not the
  // unchanged start.
  if (b->frame < b->frameCount) b->frame++;
}

void FieldLightInterpolator_Apply(const FieldLightInterpolator *b, FieldLightState *s) {
  s->endHourSlot = b->endHourSlot;
  s->endMinute = (s16)b->endMinute;
  for (u32 i = 0; i < FIELD_LIGHT_LIGHTS; i++) {
    s->lightColor[i] = FieldLightColorInterpolator_Calc(&b->lightColor[i], b->frame, b->frameCount);
    FieldLightDirInterpolator_Calc(&b->lightDir[i], b->frame, b->frameCount, &s->lightDir[i]);
    s->lightOn[i] = b->lightOn[i];
  }
  for (u32 i = 0; i < 6; i++) *Colors(s, i) = FieldLightColorInterpolator_Calc(&b->colors[i], b->frame, b->frameCount);
}

// --------------------------------------------------------------------- data

void FieldLight_LoadDataCore(FieldLight *light, u32 arc, u32 member) {
  // Cleared first, so a member past the archive's end leaves no states, which is what LoadOrKeep
  // tests for.
  light->stateCount = 0;
  if (member >= QJL_ArcSysGetDataMax((ARCID)arc)) return;
  const u32 length = QJL_ArcSysGetDataLength((ARCID)arc, member);
  // A partial state at the end is dropped: a file two and a half states long gives 2.
  u32 count = length / FIELD_LIGHT_STATE_SIZE;
  if (count > FIELD_LIGHT_STATES) {
    std::fprintf(stderr, "qzport: light file %u of archive %u holds %u states; the first %u are read\n", member, arc,
                 count, (u32)FIELD_LIGHT_STATES);
    count = FIELD_LIGHT_STATES;
  }
  if (count) QJL_ArcSysReadRange(light->states, (ARCID)arc, member, 0, count * FIELD_LIGHT_STATE_SIZE);
  light->stateCount = count;
  // The file's directions need not be exactly unit length, but the angle between two of them
  // depends on it.
  for (u32 i = 0; i < count; i++)
    for (VEC_Fx16 &d : light->states[i].lightDir) VEC_Fx16Normalize(&d, &d);
}

void FieldLight_LoadData(FieldLight *light, u32 lightId) {
  // Remembered so that ChangeDataDefault can return to this file; ChangeData leaves it alone.
  light->lightId = (u16)lightId;
  FieldLight_LoadDataCore(light, FIELD_LIGHT_ARCHIVE, lightId);
}

u32 FieldLight_GetLightEndSecond(u32 season, const FieldLightState *s) {
  // The slot is turned into an hour that depends on the season. Hour 4 and minute 30 give 4 x 3600
  // + 30 x 60 = 16200.
  return (u32)((s32)GetLightChangeHoursForSeasons(season, s->endHourSlot) * 3600 + s->endMinute * 60);
}

u32 FieldLight_GetUsedEntryIndex(const FieldLight *light, u32 second) {
  s64 start = 0;
  for (u32 i = 0; i < light->stateCount; i++) {
    const s64 end = (s32)FieldLight_GetLightEndSecond(light->season, &light->states[i]);
    // A state's own end belongs to the next one. With ends at 4:00 and 10:00, second 14400 picks
    // state 1, and anything from 10:00 on falls through to state 0.
    if (start <= second && second < end) return i;
    start = end;
  }
  return 0;
}

FieldLight *FieldLight_Create(u32 lightId, u32 daySecond, u32 season, FieldFog *fog, QJL_G3DLight *g3dLight,
                              HeapID heap) {
  auto *l = (FieldLight *)QJL_HeapAllocate(heap, sizeof(FieldLight), TRUE, field_light_sFileName, __LINE__);
  // Set before the lookup below, because the states' end times depend on it.
  l->season = (u16)season;
  FieldLight_LoadData(l, lightId);
  l->flushEnabled = 1;
  l->currentIndex = FieldLight_GetUsedEntryIndex(l, daySecond);
  // The first light is copied whole with no blend, and the dirty mark makes the first Flush send
  // it.
  if (l->stateCount) l->current = l->states[l->currentIndex];
  l->dirty = 1;
  l->fog = fog;
  l->g3dLight = g3dLight;
  return l;
}

// The fog and the 3D light are only borrowed; they are not freed here.
void FieldLight_Free(FieldLight *light) { QJL_HeapFree(light); }

// A change whose file gives no states keeps the states in use: with none
// the light would stop updating and a running flash would never end.
static bool LoadOrKeep(FieldLight *light, u32 arc, u32 member) {
  const u32 count = light->stateCount;
  FieldLightState kept[FIELD_LIGHT_STATES];
  // The load writes straight into the states array, so the old states must be copied out
  // beforehand.
  std::memcpy(kept, light->states, sizeof kept);
  FieldLight_LoadDataCore(light, arc, member);
  if (light->stateCount) return true;
  std::fprintf(stderr, "qzport: light file %u of archive %u gives no light states; the light stays as it was\n",
               member, arc);
  std::memcpy(light->states, kept, sizeof kept);
  light->stateCount = count;
  return false;
}

void FieldLight_ChangeData(FieldLight *light, u32 arc, u32 member, u32 frames) {
  if (!LoadOrKeep(light, arc, member)) return;
  // The state is chosen for the second of the last Update, as the caller gives no time.
  light->currentIndex = FieldLight_GetUsedEntryIndex(light, (u32)light->lastSecond);
  // Starting from the current light, even in the middle of another blend, avoids a jump.
  FieldLightInterpolator_Begin(&light->blend, &light->current, &light->states[light->currentIndex], frames);
}

void FieldLight_ChangeDataDefault(FieldLight *light) {
  if (!LoadOrKeep(light, FIELD_LIGHT_ARCHIVE, light->lightId)) return;
  light->currentIndex = FieldLight_GetUsedEntryIndex(light, (u32)light->lastSecond);
  FieldLightInterpolator_BeginDefault(&light->blend, &light->current, &light->states[light->currentIndex]);
}

// ------------------------------------------------------------------- flashes

void FieldLight_StartFlash(FieldLight *light, u16 color, s16 framesTo, s16 framesBack) {
  light->flash = FieldLightFlashInfo{FIELD_LIGHT_FLASH_START, framesTo, framesBack, color};
  // Puts the flash in charge from the next Update. A flash already running is replaced and starts
  // over from the light as it stands.
  light->mode = 1;
}

void FieldLight_StartFlashOneWay(FieldLight *light, u16 color, s16 frames) {
  // A return length of -1 means no way back: the flash ends with the light left as it is, until
  // another blend moves it.
  FieldLight_StartFlash(light, color, frames, -1);
}

BOOL FieldLight_IsFlashRunning(const FieldLight *light) { return light->flash.state != FIELD_LIGHT_FLASH_IDLE; }

// True once the flash is over.
static BOOL UpdateFlash(FieldLightFlashInfo *f, FieldLightInterpolator *b, const FieldLightState *state,
                        const FieldLightState *clock) {
  switch (f->state) {
    case FIELD_LIGHT_FLASH_START:
      FieldLightInterpolator_BeginToConstColor(b, state, f->color, (u32)(u16)f->framesTo);
      f->state = FIELD_LIGHT_FLASH_TO;
      return FALSE;
    case FIELD_LIGHT_FLASH_TO:
      if (FieldLightInterpolator_IsRunning(b)) return FALSE;
      // The way back aims at the state the clock was in when the flash began, or the one a file
      // change has picked since. With -1 no blend starts, and the next Update finds nothing
      // running and ends the flash.
      if (f->framesBack != -1) FieldLightInterpolator_Begin(b, state, clock, (u32)(u16)f->framesBack);
      f->state = FIELD_LIGHT_FLASH_BACK;
      return FALSE;
    case FIELD_LIGHT_FLASH_BACK:
      // Idle is set one Update before the mode goes back to the clock, since only the idle case
      // answers TRUE.
      if (!FieldLightInterpolator_IsRunning(b)) f->state = FIELD_LIGHT_FLASH_IDLE;
      return FALSE;
    default: return TRUE;
  }
}

// ----------------------------------------------------------------- per frame

// One clock step at most a frame; the time after the last state's end
// belongs to state 0.
static void FollowClock(FieldLight *l, u32 second) {
  const u32 i = l->currentIndex;
  const s64 end = (s32)FieldLight_GetLightEndSecond(l->season, &l->states[i]);
  s64 start;
  if (i == 0) {
    start = (s32)FieldLight_GetLightEndSecond(l->season, &l->states[l->stateCount - 1]);
    // With the last end at 20:00, 21:00 belongs to state 0 although it lies past that state's own
    // end in the morning.
    if ((s64)second >= start) return;  // up to end + a day: still state 0
    start = 0;
  } else {
    start = (s32)FieldLight_GetLightEndSecond(l->season, &l->states[i - 1]);
  }
  if ((s64)second >= start && (s64)second < end) return;
  // Steps one state forward and wraps to 0. With ends at 4:00, 10:00, 17:00 and 20:00, a jump from
  // state 1 to 18:00 passes through state 2 on one Update and reaches state 3 on the next.
  l->currentIndex = (i + 1) % l->stateCount;
  FieldLightInterpolator_BeginDefault(&l->blend, &l->current, &l->states[l->currentIndex]);
}

void FieldLight_Update(FieldLight *light, u32 second) {
  if (!light || !light->stateCount) return;
  if (light->currentIndex >= light->stateCount) light->currentIndex = 0;
  if (light->mode == 0) {
    // The clock is not followed during a flash; state changes missed meanwhile are caught up
    // afterwards, one each Update.
    FollowClock(light, second);
  } else if (UpdateFlash(&light->flash, &light->blend, &light->current, &light->states[light->currentIndex])) {
    light->mode = 0;
  }
  // Tested after the branch above, so a blend begun there takes its first step in the same Update.
  if (FieldLightInterpolator_IsRunning(&light->blend)) {
    FieldLightInterpolator_Update(&light->blend);
    FieldLightInterpolator_Apply(&light->blend, &light->current);
    light->dirty = 1;
  }
  light->lastSecond = (s32)second;
}

void FieldLight_FlushCore(FieldLight *light, FieldFog *fog, QJL_G3DLight *g3dLight) {
  if (!light->flushEnabled) return;
  const FieldLightState &s = light->current;
  for (u8 i = 0; i < FIELD_LIGHT_LIGHTS && g3dLight; i++) {
    const VEC_Fx16 off = {0, 0, 0};
    const u16 black = 0;
    // A light that is off is sent a zero direction and black instead of being skipped, so its
    // earlier values do not linger.
    QJL_G3DLightSetDirVector(g3dLight, i, s.lightOn[i] ? &s.lightDir[i] : &off);
    QJL_G3DLightSetColor(g3dLight, i, s.lightOn[i] ? &s.lightColor[i] : &black);
  }
  QVS_G3dGlbMaterialColorDiffAmb(s.diffuse, s.ambient, TRUE);
  QVS_G3dGlbMaterialColorSpecEmi(s.specular, s.emission, FALSE);
  if (fog) FieldFog_SetColor(fog, s.fogColor);
  // Alpha 31 is opaque and 0x7FFF is the farthest depth, so the cleared background lies behind
  // what is drawn.
  G3X_SetClearColor(s.clearColor, 31, 0x7FFF, 0, FALSE);
}

void FieldLight_Flush(FieldLight *light, BOOL force) {
  if (!light) return;
  // Force sends the light even when it has not changed since the last Flush.
  if (light->dirty || force) FieldLight_FlushCore(light, light->fog, light->g3dLight);
  light->dirty = 0;
}

} // namespace QZ_NS
