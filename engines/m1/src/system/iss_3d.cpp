// The 3D sound subsystem: up to sixteen sources placed in the world, each
// on its own tracks, loud near the listener and panned by their side of
// the camera's line of sight; volumes and pans move in limited steps.
#include "m1/iss.h"

#include "fx/fx.h"

#include "m1/snd.h"

namespace QZ_NS {

// Turns world positions into track volumes and pans. Callers enable a source, give it a location
// and keep the listener current; ISS3DSoundSys_Update then computes each enabled source's goal,
// moves the stored volume and pan toward it and sends them to the music player. A table from the
// archive tells ISS3DSoundSys_Enable which tracks to silence for the current music. A zone change
// clears the sources, so they have to be enabled again.
enum : s32 {
  MASTER_STEP = 4,
  VOLUME_STEP = 16,
  PAN_STEP = 32,
  PAN_MIN = -128,
  PAN_MAX = 127,
  TEMPO_KEPT = 256,
};

static void ResetUnits(ISS3DSoundSys *sys) {
  for (u32 i = 0; i < ISS_3D_UNITS; i++) {
    ISS3DSoundUnit &u = sys->units[i];
    u.enabled = 0;
    u.maxVolume = ISS_VOLUME_MAX;
    // Source i drives track i alone: source 0 has mask 0x0001, source 15 has 0x8000.
    u.trackMask = (u16)(1u << i);
    // Starting from 0 makes a newly enabled source fade in rather than jump to its volume.
    sys->volume[i] = 0;
    sys->pan[i] = 0;
  }
}

ISS3DSoundSys *ISS3DSoundSys_Create(HeapID heap) {
  auto *sys = (ISS3DSoundSys *)QJL_HeapAllocate(heap, sizeof(ISS3DSoundSys), TRUE, __FILE_NAME__, __LINE__);
  sys->heap = heap;
  sys->masterTarget = sys->masterVolume = ISS_VOLUME_MAX;
  sys->masterStep = MASTER_STEP;
  sys->config = ISS_NONE;
  ResetUnits(sys);
  // The raw block is only needed until the loop below has unpacked it: four bytes of music number,
  // then two of track mask.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_3D, ISS_3D_CONFIG_BYTES, heap, &sys->configCount);
  sys->configs = (ISS3DSoundConfig *)QJL_HeapAllocate(heap, sys->configCount * sizeof(ISS3DSoundConfig) + 1, TRUE,
                                                      __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < sys->configCount; i++) {
    const u8 *r = raw + ISS_3D_CONFIG_BYTES * i;
    sys->configs[i] = {ISS_Get32(r), ISS_Get16(r + 4)};
  }
  QJL_HeapFree(raw);
  return sys;
}

void ISS3DSoundSys_Free(ISS3DSoundSys *sys) {
  QJL_HeapFree(sys->configs);
  QJL_HeapFree(sys);
}

void ISS3DSoundSys_Enable(ISS3DSoundSys *sys) {
  // A second call while enabled neither looks up the music again nor silences the tracks.
  if (sys->enabled) return;
  sys->enabled = 1;
  sys->config = ISS_NONE;
  const u32 bgm = QJL_SndBGMGetID();
  for (u32 i = 0; i < sys->configCount; i++) {
    if (sys->configs[i].bgm == bgm) {
      sys->config = (u8)i;
      break;
    }
  }
  // Mutes the tracks of this music, so they stay silent until a source on them comes into range.
  // Music without an entry mutes nothing, but the subsystem is enabled all the same.
  if (sys->config != ISS_NONE) QJL_SndBGMSetVolume(sys->configs[sys->config].trackMask, 0);
}

// Updates stop here; sources and track volumes stay as they were last set.
void ISS3DSoundSys_Disable(ISS3DSoundSys *sys) { sys->enabled = 0; }
void ISS3DSoundSys_ChangeZone(ISS3DSoundSys *sys, u16) { ResetUnits(sys); }

// Source numbers come from field data: one past the sixteen reaches nothing.
void ISS3DSoundSys_EnableUnit(ISS3DSoundSys *sys, u32 index, FX_fx32 range, s32 maxVolume) {
  // A source that is already enabled keeps its first range and volume; a repeated call changes
  // nothing.
  if (index >= ISS_3D_UNITS || sys->units[index].enabled) return;
  sys->units[index].enabled = 1;
  sys->units[index].range = range;
  sys->units[index].maxVolume = maxVolume;
}

BOOL ISS3DSoundSys_IsUnitEnabled(const ISS3DSoundSys *sys, u32 index) {
  return index < ISS_3D_UNITS && sys->units[index].enabled;
}

void ISS3DSoundSys_SetUnitLocation(ISS3DSoundSys *sys, u32 index, const VEC_Vec *pos) {
  // Locations for a source that isn't enabled are dropped, so enable it first.
  if (index < ISS_3D_UNITS && sys->units[index].enabled) sys->units[index].pos = *pos;
}

void ISS3DSoundSys_SetListener(ISS3DSoundSys *sys, const VEC_Vec *pos, const VEC_Vec *target) {
  sys->listenerPos = *pos;
  sys->listenerTarget = *target;
}

void ISS3DSoundSys_ReqChangeMasterVolume(ISS3DSoundSys *sys, s32 volume) {
  if (!sys) return;
  // A value with bit 7 set means full volume: 100 is taken as it is, 200 and -1 both give the
  // maximum.
  sys->masterTarget = volume & 0x80 ? (u8)ISS_VOLUME_MAX : (u8)volume;
}

// A range of 0 or less hears nothing.
s32 ISS3DSoundUnit_CalcVolume(const ISS3DSoundUnit *unit, const VEC_Vec *listener) {
  VEC_Vec d;
  VEC_Subtract(&unit->pos, listener, &d);
  const FX_fx32 dist = VEC_Mag(&d);
  if (unit->range < dist || unit->range <= 0) return 0;
  // Falls off linearly from maxVolume at the source to 0 at the range. With range 10.0, distance
  // 2.5 and maxVolume 100, r is 0.75 and the result 75. FX_Div returns 4096 for 1.0, hence the
  // division.
  const float r = (float)FX_Div(unit->range - dist, unit->range) / 4096.0f;
  return (s32)((float)unit->maxVolume * r);
}

// Positive is to the listener's right.
s32 ISS3DSoundUnit_CalcPan(const ISS3DSoundUnit *unit, const VEC_Vec *listener, const VEC_Vec *target) {
  const VEC_Vec up = {0, 4096, 0};
  VEC_Vec forward, rel, f, right, up2, h;
  VEC_Subtract(target, listener, &forward);
  VEC_Subtract(&unit->pos, listener, &rel);
  VEC_Normalize(&forward, &f);
  // Forward crossed with world up gives the listener's right; right crossed with forward then
  // gives the camera's own up, which tilts with the view.
  VEC_CrossProduct(&f, &up, &right);
  VEC_Normalize(&right, &right);
  VEC_CrossProduct(&right, &f, &up2);
  VEC_Normalize(&up2, &up2);
  VEC_Normalize(&up2, &up2);
  const FX_fx32 along = VEC_DotProduct(&rel, &up2);
  // Removes the part of the offset along the camera's up, so a source's height in the view doesn't
  // affect its pan.
  h = {rel.x - FX_Mul(up2.x, along), rel.y - FX_Mul(up2.y, along), rel.z - FX_Mul(up2.z, along)};
  VEC_Normalize(&h, &h);
  // The dot product of two unit vectors is the sine of the angle off the line of sight: 45 degrees
  // to the right gives about 0.707 * 128, cut to 90. Straight right gives 128, which the clamp
  // lowers to 127.
  const s32 pan = (s32)((float)VEC_DotProduct(&right, &h) / 4096.0f * 128.0f);
  return pan < PAN_MIN ? PAN_MIN : pan > PAN_MAX ? PAN_MAX : pan;
}

// Moves by at most one step and lands on the target without overshooting: from 10 with step 16, a
// target of 20 gives 20 and a target of 40 gives 26.
static s32 Toward(s32 value, s32 target, s32 step) {
  if (value < target) return target - value < step ? target : value + step;
  if (value > target) return value - target < step ? target : value - step;
  return value;
}

void ISS3DSoundSys_Update(ISS3DSoundSys *sys) {
  if (!sys->enabled) return;
  sys->masterVolume = (u8)Toward(sys->masterVolume, sys->masterTarget, sys->masterStep);
  for (u32 i = 0; i < ISS_3D_UNITS; i++) {
    const ISS3DSoundUnit &u = sys->units[i];
    // Tracks of disabled sources are not touched.
    if (!u.enabled) continue;
    sys->volume[i] = Toward(sys->volume[i], ISS3DSoundUnit_CalcVolume(&u, &sys->listenerPos), VOLUME_STEP);
    sys->pan[i] = Toward(sys->pan[i], ISS3DSoundUnit_CalcPan(&u, &sys->listenerPos, &sys->listenerTarget), PAN_STEP);
    // The master scales the sent value only; the stored volume stays unscaled, so its steps don't
    // depend on the master.
    QJL_SndBGMSetVolume(u.trackMask, (u8)(sys->masterVolume * sys->volume[i] / ISS_VOLUME_MAX));
    QJL_SndBGMSetParams(u.trackMask, TEMPO_KEPT, 0, sys->pan[i]);
  }
}

} // namespace QZ_NS
