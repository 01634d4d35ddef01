// The city part: tracks 8 and 9 grow louder near the city's sound centre,
// the product of three per-axis volume curves, under a master volume that
// rises on entering the city and falls on leaving it.
#include <cstdlib>

#include "m2/iss.h"

namespace QZ_NS {

// Sets the volume of the extra tracks from the player's distance to a point in the zone. Units are
// read from the archive once, and the one whose zone matches becomes `current`. ISSCitySys_Update
// multiplies two values: the emitter volume from the player's position and a master volume that a
// small state machine raises or lowers. The part must be enabled before updates or zone changes
// have any effect.
enum : u32 {
  UNIT_ZONE_AT = 0,
  UNIT_ORIGIN_AT = 4,
  UNIT_VOLUMES_AT = 16,
  UNIT_DISTANCES_AT = 22,
  AXIS_VOLUME_PRODUCT = 127 * 127,
};

// Change of the master volume per update, both rising and falling.
enum : s32 { MASTER_STEP = 2 };

// Decodes one raw record into a newly allocated unit, which the caller owns. The distances are
// stored axis by axis, while a single row of volumes serves all three axes.
static ISSCityUnit *UnitOf(HeapID heap, const u8 *raw) {
  ISSCityUnit *unit = (ISSCityUnit *)QJL_HeapAlloc(heap, sizeof(ISSCityUnit), TRUE);
  unit->zone = ISS_Read16(raw + UNIT_ZONE_AT);
  for (u32 a = 0; a < 3; a++) {
    unit->origin[a] = (s32)ISS_Read32(raw + UNIT_ORIGIN_AT + 4 * a);
    for (u32 k = 0; k < ISS_CITY_KEYS; k++) unit->distances[a][k] = raw[UNIT_DISTANCES_AT + ISS_CITY_KEYS * a + k];
  }
  for (u32 k = 0; k < ISS_CITY_KEYS; k++) unit->volumes[k] = raw[UNIT_VOLUMES_AT + k];
  return unit;
}

// A member too short for a unit gives none.
ISSCityUnit *ISSCityUnit_Create(HeapID heap, u32 member) {
  if (!ISS_MemberFits(ARC_ISS_CITY, member, QJL_ArcSysGetDataLength(ARC_ISS_CITY, member), ISS_CITY_UNIT_BYTES))
    return nullptr;
  u8 raw[ISS_CITY_UNIT_BYTES];
  // The length was checked above, so this fixed-size read stays within the member.
  QJL_ArcSysReadRange(raw, ARC_ISS_CITY, member, 0, ISS_CITY_UNIT_BYTES);
  return UnitOf(heap, raw);
}

void ISSCityUnit_Free(ISSCityUnit *unit) { QJL_HeapFree(unit); }

u16 ISSCityUnit_GetZoneID(const ISSCityUnit *unit) { return unit->zone; }

// Gives the volume for one axis by a straight line between two keys. Keys must run from the
// farthest to the nearest, and a last key at distance 0 guarantees that the search finds one.
static u8 AxisVolume(const ISSCityUnit *unit, u32 axis, FX_fx32 pos) {
  // The shift drops the fixed-point fraction, leaving whole units; origin and key distances are
  // stored in steps of 16 of those units.
  s32 d = std::abs((pos >> 12) - unit->origin[axis] * 16);
  const u8 *dist = unit->distances[axis];
  u32 k = 0;
  for (u32 i = 0; i < ISS_CITY_KEYS; i++) {
    if (dist[i] * 16 <= d) {
      k = i;
      break;
    }
  }
  // At or beyond the farthest key there is no earlier key to blend with, so its volume is used as
  // it is.
  if (k == 0) return unit->volumes[0];
  // With keys at 160 and 96 units, volumes 0 and 40, a distance of 128 gives 40 + (0 - 40) * 32 /
  // 64 = 20.
  s32 a = dist[k] * 16, b = unit->volumes[k];
  s32 c = dist[k - 1] * 16, v = unit->volumes[k - 1];
  // Key k-1 lies beyond d and key k at or within it, so c > a.
  return (u8)(b + (v - b) * (d - a) / (c - a));
}

s32 ISSCityUnit_CalcEmitterVolume(const ISSCityUnit *unit, const VEC_Vec *pos) {
  u32 x = AxisVolume(unit, 0, pos->x), y = AxisVolume(unit, 1, pos->y), z = AxisVolume(unit, 2, pos->z);
  // Dividing by 127 * 127 brings the product back to the scale of one volume: 127, 127 and 64 give
  // 64. One silent axis silences the whole.
  return (u8)(z * x * y / AXIS_VOLUME_PRODUCT);
}

// ---------------------------------------------------------------- the part

ISSCitySys *ISSCitySys_Create(PlayerState *player, HeapID heap) {
  ISSCitySys *sys = (ISSCitySys *)QJL_HeapAlloc(heap, sizeof(ISSCitySys), TRUE);
  sys->player = player;
  sys->current = ISS_CITY_NONE;
  // Members too short for a unit are left out; the others keep their order.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_CITY, ISS_CITY_UNIT_BYTES, (HeapID)(heap | HEAPID_TAIL), &sys->unitCount);
  sys->units = (ISSCityUnit **)QJL_HeapAlloc(heap, sys->unitCount * sizeof(ISSCityUnit *), TRUE);
  for (u32 i = 0; i < sys->unitCount; i++) sys->units[i] = UnitOf(heap, raw + ISS_CITY_UNIT_BYTES * i);
  QJL_HeapFree(raw);
  return sys;
}

void ISSCitySys_Free(ISSCitySys *sys) {
  for (u32 i = 0; i < sys->unitCount; i++) ISSCityUnit_Free(sys->units[i]);
  QJL_HeapFree(sys->units);
  QJL_HeapFree(sys);
}

// The only place that sends this part's volume, always as emitter times master, so callers change
// either value first and commit afterwards.
static void Commit(const ISSCitySys *sys) {
  QJL_SndBGMSetVolume(ISS_EXTRA_TRACKS, sys->emitterVolume * sys->masterVolume / ISS_VOLUME_MAX);
}

static u8 UnitOfZone(const ISSCitySys *sys, u16 zone) {
  for (u32 i = 0; i < sys->unitCount; i++)
    if ((s16)ISSCityUnit_GetZoneID(sys->units[i]) == (s16)zone) return (u8)i;
  return ISS_CITY_NONE;
}

// True when the emitter volume changed.
static bool UpdateEmitter(ISSCitySys *sys) {
  if (sys->current == ISS_CITY_NONE) return false;
  s32 v = ISSCityUnit_CalcEmitterVolume(sys->units[sys->current], PlayerState_GetWPos(sys->player));
  // Reporting no change lets the update skip the sound driver while the player stands still.
  if (v == sys->emitterVolume) return false;
  sys->emitterVolume = v;
  return true;
}

void ISSCitySys_Update(ISSCitySys *sys) {
  if (!sys->enabled) return;
  switch (sys->state) {
  case ISS_CITY_EMITTER_ONLY:
    if (UpdateEmitter(sys)) Commit(sys);
    break;
  case ISS_CITY_MASTER_UP: {
    s32 was = sys->masterVolume;
    sys->masterVolume = was + MASTER_STEP > ISS_VOLUME_MAX ? ISS_VOLUME_MAX : was + MASTER_STEP;
    // Called on its own line because it also stores the new volume; inside the condition below, a
    // short circuit could skip it.
    bool emitter = UpdateEmitter(sys);
    if (emitter || was != sys->masterVolume) Commit(sys);
    // Once full, the master needs no more steps and only the player's movement changes the volume.
    if (sys->masterVolume == ISS_VOLUME_MAX) sys->state = ISS_CITY_EMITTER_ONLY;
    break;
  }
  case ISS_CITY_MASTER_DOWN: {
    s32 was = sys->masterVolume;
    // Checked before subtracting so that the fade stops at 0: a volume of 1 goes to 0, not -1.
    sys->masterVolume = was < MASTER_STEP ? 0 : was - MASTER_STEP;
    bool emitter = UpdateEmitter(sys);
    if (emitter || was != sys->masterVolume) Commit(sys);
    if (sys->masterVolume == 0) sys->state = ISS_CITY_EMITTER_ONLY;
    break;
  }
  default: break;
  }
}

void ISSCitySys_Enable(ISSCitySys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  // Silences the extra tracks straight away, before the first update has worked out a volume for
  // the player's position.
  sys->emitterVolume = 0;
  Commit(sys);
  sys->current = UnitOfZone(sys, PlayerState_GetZoneID(sys->player));
  // In a zone without a unit there is nothing to fade in, and the update finds no emitter to
  // follow.
  sys->state = sys->current != ISS_CITY_NONE ? ISS_CITY_MASTER_UP : ISS_CITY_EMITTER_ONLY;
}

// Leaves the last volume sent in place; only the updates stop.
void ISSCitySys_Disable(ISSCitySys *sys) { sys->enabled = 0; }

void ISSCitySys_ChangeZone(ISSCitySys *sys, u16 zone) {
  if (!sys->enabled) return;
  u8 next = UnitOfZone(sys, zone);
  // Going directly from one zone with a unit to another turns the part off, and ISSCitySys_Enable
  // is needed to start it again.
  if (sys->current != ISS_CITY_NONE && next != ISS_CITY_NONE) {
    ISSCitySys_Disable(sys);
    return;
  }
  sys->current = next;
  if (next != ISS_CITY_NONE) {
    // Entering from a zone without a unit starts the fade from silence, even if an earlier
    // fade-out had not finished.
    sys->masterVolume = 0;
    sys->state = ISS_CITY_MASTER_UP;
  } else {
    // `current` is now none, so the emitter volume stays at its last value and the falling master
    // alone fades the sound out.
    sys->state = ISS_CITY_MASTER_DOWN;
  }
}

} // namespace QZ_NS
