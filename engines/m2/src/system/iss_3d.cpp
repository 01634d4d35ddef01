// The 3D part: tracks of the music become sound sources placed in the
// world, loud near the camera's eye and panned by their side of its line of
// sight. Applied values move toward their targets in limited steps.
#include "fx/fx.h"

#include "m2/iss.h"

namespace QZ_NS {

// Turns music tracks into sources with a place in the world, one track to a unit. Callers enable a
// unit, give it a position and keep the listener current; each ISS3DSoundSys_Update then works out
// a target volume and pan and steps the applied values toward them. The result, scaled by the
// master volume, goes to the unit's track. A zone change resets all units, so they must be enabled
// and placed again.
enum : s32 {
  MASTER_STEP = 4,
  VOLUME_STEP = 16,
  PAN_STEP = 32,
  PAN_MIN = -128,
  PAN_MAX = 127,
  TEMPO_UNCHANGED = 256,
};

// Unit i drives track i alone. Applied volume goes back to 0, so a unit enabled afterwards fades
// in instead of starting loud.
static void ResetUnits(ISS3DSoundSys *sys) {
  for (u32 i = 0; i < ISS_3D_UNITS; i++) {
    ISS3DSoundUnit &u = sys->units[i];
    u.enabled = 0;
    u.maxVolume = ISS_VOLUME_MAX;
    u.trackMask = (u16)(1u << i);
    sys->appliedVolume[i] = 0;
    sys->appliedPan[i] = 0;
  }
}

ISS3DSoundSys *ISS3DSoundSys_Create(HeapID heap) {
  ISS3DSoundSys *sys = (ISS3DSoundSys *)QJL_HeapAlloc(heap, sizeof(ISS3DSoundSys), TRUE);
  sys->heap = heap;
  sys->masterTarget = sys->masterVolume = ISS_VOLUME_MAX;
  sys->masterStep = MASTER_STEP;
  sys->configInUse = ISS_3D_CONFIG_NONE;
  ResetUnits(sys);
  // Members too short for an entry are left out.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_3D, ISS_3D_CONFIG_BYTES, (HeapID)(heap | HEAPID_TAIL), &sys->configCount);
  sys->configs = (ISS3DSoundConfig *)QJL_HeapAlloc(heap, sys->configCount * sizeof(ISS3DSoundConfig), TRUE);
  for (u32 i = 0; i < sys->configCount; i++) {
    const u8 *r = raw + ISS_3D_CONFIG_BYTES * i;
    // An entry is a four-byte music id followed by a two-byte track mask, decoded byte by byte so
    // the layout of the struct does not matter.
    sys->configs[i] = {ISS_Read32(r), ISS_Read16(r + 4)};
  }
  QJL_HeapFree(raw);
  return sys;
}

void ISS3DSoundSys_Free(ISS3DSoundSys *sys) {
  QJL_HeapFree(sys->configs);
  QJL_HeapFree(sys);
}

// Lands exactly on the target instead of stepping past it: from 0 to 40 in steps of 16 gives 16,
// 32, 40.
static s32 StepToward(s32 value, s32 target, s32 step) {
  if (value < target) return target - value < step ? target : value + step;
  if (value > target) return value - target < step ? target : value - step;
  return value;
}

static s32 TargetVolume(const ISS3DSoundSys *sys, const ISS3DSoundUnit &u) {
  VEC_Vec d;
  VEC_Subtract(&u.pos, &sys->listenerPos, &d);
  FX_fx32 distance = VEC_Mag(&d);
  // Outside the range the target is silence, which the unit reaches by steps and not at once.
  if (distance > u.range) return 0;
  // The volume falls in a straight line with distance; 4096 is 1.0 in this fixed-point format. At
  // a quarter of the range q is 0.75, so a maxVolume of 100 gives 75.
  float q = (float)FX_Div(u.range - distance, u.range) / 4096.0f;
  return (s32)((float)u.maxVolume * q);
}

// Positive is to the listener's right.
static s32 TargetPan(const ISS3DSoundSys *sys, const ISS3DSoundUnit &u) {
  static const VEC_Vec kUp = {0, 4096, 0};
  VEC_Vec forward, toUnit, right, up, horizontal;
  VEC_Subtract(&sys->listenerTarget, &sys->listenerPos, &forward);
  VEC_Normalize(&forward, &forward);
  VEC_Subtract(&u.pos, &sys->listenerPos, &toUnit);
  // Forward crossed with the world's up gives the listener's right. This needs a line of sight
  // that is not vertical, as the product would then have no length.
  VEC_CrossProduct(&forward, &kUp, &right);
  VEC_Normalize(&right, &right);
  // A second product gives the up direction of the tilted view, at right angles to both others.
  VEC_CrossProduct(&right, &forward, &up);
  VEC_Normalize(&up, &up);
  // Takes away the part of the offset along that up direction, so height in the view does not
  // weaken the pan.
  FX_fx32 c = VEC_DotProduct(&toUnit, &up);
  horizontal.x = toUnit.x - FX_Mul(up.x, c);
  horizontal.y = toUnit.y - FX_Mul(up.y, c);
  horizontal.z = toUnit.z - FX_Mul(up.z, c);
  VEC_Normalize(&horizontal, &horizontal);
  // The dot product runs from -1.0 on the far left to 1.0 on the far right. Scaled by 128, a
  // source straight to the right gives 128, which the clamp brings to 127.
  s32 pan = (s32)((float)VEC_DotProduct(&right, &horizontal) / 4096.0f * 128.0f);
  return pan < PAN_MIN ? PAN_MIN : pan > PAN_MAX ? PAN_MAX : pan;
}

void ISS3DSoundSys_Update(ISS3DSoundSys *sys) {
  if (!sys->enabled) return;
  // The master moves once per update, before the loop, so all units are scaled by the same value.
  sys->masterVolume = (u8)StepToward(sys->masterVolume, sys->masterTarget, sys->masterStep);
  for (u32 i = 0; i < ISS_3D_UNITS; i++) {
    const ISS3DSoundUnit &u = sys->units[i];
    if (!u.enabled) continue;
    sys->appliedVolume[i] = StepToward(sys->appliedVolume[i], TargetVolume(sys, u), VOLUME_STEP);
    sys->appliedPan[i] = StepToward(sys->appliedPan[i], TargetPan(sys, u), PAN_STEP);
    // Dividing by ISS_VOLUME_MAX lets a full master volume pass the unit's own volume unchanged.
    QJL_SndBGMSetVolume(u.trackMask, (u8)(sys->masterVolume * (u8)sys->appliedVolume[i] / ISS_VOLUME_MAX));
    QJL_SndBGMSetParams(u.trackMask, TEMPO_UNCHANGED, 0, sys->appliedPan[i]);
  }
}

void ISS3DSoundSys_Enable(ISS3DSoundSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  // Finds the first config for the music now playing; with none, no track is silenced.
  sys->configInUse = ISS_3D_CONFIG_NONE;
  u32 playing = QJL_SndBGMGetID();
  for (u32 i = 0; i < sys->configCount; i++) {
    if (sys->configs[i].bgm == playing) {
      sys->configInUse = (u8)i;
      break;
    }
  }
  // Mutes the config's tracks at once, so that they are heard only as enabled units raise them.
  if (sys->configInUse != ISS_3D_CONFIG_NONE) QJL_SndBGMSetVolume(sys->configs[sys->configInUse].trackMask, 0);
}

// Sends nothing to the sound driver: the tracks keep the last volume and pan they were given.
void ISS3DSoundSys_Disable(ISS3DSoundSys *sys) { sys->enabled = 0; }

void ISS3DSoundSys_ChangeZone(ISS3DSoundSys *sys, u16) { ResetUnits(sys); }

void ISS3DSoundSys_ReqChangeMasterVolume(ISS3DSoundSys *sys, u8 volume) {
  // A request with the top bit set means full volume. Only the target changes here; the update
  // moves the master toward it.
  sys->masterTarget = volume & 0x80 ? (u8)ISS_VOLUME_MAX : volume;
}

// Unit numbers come from callers' data: one past the sixteen reaches nothing.
void ISS3DSoundSys_EnableUnit(ISS3DSoundSys *sys, u32 index, FX_fx32 range, s32 maxVolume) {
  // A unit already enabled keeps its range and volume; a second call changes nothing until a zone
  // change has reset it.
  if (index >= ISS_3D_UNITS || sys->units[index].enabled) return;
  ISS3DSoundUnit &u = sys->units[index];
  u.enabled = 1;
  u.range = range;
  u.maxVolume = maxVolume;
}

BOOL ISS3DSoundSys_IsUnitEnabled(const ISS3DSoundSys *sys, u32 index) {
  return index < ISS_3D_UNITS && sys->units[index].enabled;
}

void ISS3DSoundSys_SetUnitLocation(ISS3DSoundSys *sys, u32 index, const VEC_Vec *pos) {
  // A position given before the unit is enabled is dropped, so EnableUnit has to come first.
  if (index < ISS_3D_UNITS && sys->units[index].enabled) sys->units[index].pos = *pos;
}

// Copies both points, so a moving camera must call this again for volume and pan to follow.
void ISS3DSoundSys_SetListener(ISS3DSoundSys *sys, const VEC_Vec *eye, const VEC_Vec *target) {
  sys->listenerPos = *eye;
  sys->listenerTarget = *target;
}

} // namespace QZ_NS
