// The city subsystem: tracks 8 and 9 follow the player's distance from the
// city's sound point along each axis, under a master volume that rises on
// entering a city zone and falls on leaving it.
#include "m1/iss.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/game_data.h"
#include "m1/snd.h"

namespace QZ_NS {

// Works out how loud the city's extra tracks are from where the player stands. ISSCitySys_Create
// unpacks units from the archive, each with a zone, a sound point and distance and volume keys.
// The unit for the current zone is bound, and its emitter volume is the product of three per-axis
// volumes. A small state machine fades the master up or down, then rests in the emitter-only
// state; Commit sends emitter times master.
enum : u32 {
  UNIT_POS_AT = 4,
  UNIT_VOLUME_AT = 16,
  UNIT_DISTANCE_AT = 22,
  AXIS_PRODUCT = 127 * 127,
};
// Applied per update, and the hub updates the city on every second frame.
enum : s32 { MASTER_STEP = 2 };

// Added to a sound point's grid coordinate x 16 before truncation.
QZ_MACHDATA static double sOriginOffset;
QZ_ASSET(QZ_GAME_CODE, "iss_city_sOriginOffset", sOriginOffset, "u32*2")

void ISSCityUnit_Load(ISSCityUnit *unit, const u8 *raw) {
  // The raw record must hold ISS_CITY_UNIT_BYTES bytes; ISS_ReadMemberHeads leaves out shorter
  // members. Distances are stored axis by axis, while a single row of volumes serves all three
  // axes.
  unit->zone = ISS_Get16(raw);
  for (u32 a = 0; a < 3; a++) {
    unit->pos[a] = (s32)ISS_Get32(raw + UNIT_POS_AT + 4 * a);
    for (u32 k = 0; k < ISS_CITY_KEYS; k++) unit->distance[a][k] = raw[UNIT_DISTANCE_AT + ISS_CITY_KEYS * a + k];
  }
  for (u32 k = 0; k < ISS_CITY_KEYS; k++) unit->volume[k] = raw[UNIT_VOLUME_AT + k];
}

static u8 AxisVolume(const ISSCityUnit *unit, u32 axis, FX_fx32 coord) {
  // Drops the 12 fraction bits, giving whole world units.
  const s64 p = coord >> 12;
  // A point far out in a unit read from the file stays a far point.
  double o = (double)unit->pos[axis] * 16 + sOriginOffset;
  // Written as a negated test so that a NaN is caught too; with both limits the value fits the
  // cast to s64.
  if (!(o > -1e12)) o = -1e12;
  if (o > 1e12) o = 1e12;
  const s64 origin = (s64)o;
  const s64 d = p > origin ? p - origin : origin - p;
  const u8 *dist = unit->distance[axis];
  u32 key = 0;
  // Keys run from far to near, in steps of 16 world units. The first one not beyond the player is
  // the near end of his span, and the key before it the far end.
  for (u32 k = 0; k < ISS_CITY_KEYS; k++) {
    if (d >= dist[k] * 16) {
      key = k;
      break;
    }
  }
  if (key == 0) return unit->volume[0];
  const s32 nearD = dist[key] * 16, farD = dist[key - 1] * 16;
  const s32 nearV = unit->volume[key], farV = unit->volume[key - 1];
  // Keys out of order (the far one not beyond) give the near key's volume.
  if (farD <= nearD) return (u8)nearV;
  // Interpolates between the two keys. With a near key of 2 (32 units) at volume 100, a far key of
  // 4 (64 units) at 20 and d = 40, it gives 100 - 80 * 8 / 32 = 80.
  return (u8)(nearV + (farV - nearV) * (s32)(d - nearD) / (farD - nearD));
}

s32 ISSCityUnit_CalcEmitterVolume(const ISSCityUnit *unit, const VEC_Vec *pos) {
  const u32 x = AxisVolume(unit, 0, pos->x), y = AxisVolume(unit, 1, pos->y), z = AxisVolume(unit, 2, pos->z);
  // Dividing by 127 twice brings a product of three volumes up to 127 back to that scale: 127, 64
  // and 127 give 64. One silent axis silences the whole.
  return (s32)(x * y * z / AXIS_PRODUCT);
}

// ---------------------------------------------------------------- the subsystem

ISSCitySys *ISSCitySys_Create(PlayerState *player, HeapID heap) {
  auto *sys = (ISSCitySys *)QJL_HeapAllocate(heap, sizeof(ISSCitySys), TRUE, __FILE_NAME__, __LINE__);
  sys->player = player;
  sys->bound = ISS_NONE;
  // The raw heads are freed once the units are unpacked; the player pointer is borrowed and
  // ISSCitySys_Free leaves it.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_CITY, ISS_CITY_UNIT_BYTES, heap, &sys->unitCount);
  sys->units =
      (ISSCityUnit *)QJL_HeapAllocate(heap, sys->unitCount * sizeof(ISSCityUnit) + 1, TRUE, __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < sys->unitCount; i++) ISSCityUnit_Load(&sys->units[i], raw + ISS_CITY_UNIT_BYTES * i);
  QJL_HeapFree(raw);
  return sys;
}

void ISSCitySys_Free(ISSCitySys *sys) {
  QJL_HeapFree(sys->units);
  QJL_HeapFree(sys);
}

static void Commit(const ISSCitySys *sys) {
  // Multiplies before dividing, so small volumes aren't rounded away to 0.
  QJL_SndBGMSetVolume(ISS_EXTRA_TRACKS, sys->emitterVolume * sys->masterVolume / ISS_VOLUME_MAX);
}

u8 ISSCitySys_FindUnitByZone(const ISSCitySys *sys, u16 zone) {
  for (u32 i = 0; i < sys->unitCount; i++)
    if (sys->units[i].zone == zone) return (u8)i;
  return ISS_NONE;
}
BOOL ISSCitySys_IsZoneRegist(const ISSCitySys *sys, u16 zone) { return ISSCitySys_FindUnitByZone(sys, zone) != ISS_NONE; }
BOOL ISSCitySys_IsUnitBound(const ISSCitySys *sys) { return sys->bound != ISS_NONE; }

// True when the emitter volume changed.
static bool UpdateEmitter(ISSCitySys *sys) {
  if (sys->bound == ISS_NONE) return false;
  const s32 v = (u8)ISSCityUnit_CalcEmitterVolume(&sys->units[sys->bound], PlayerState_GetWPos(sys->player));
  // Reporting no change lets the caller skip a needless volume command.
  if (v == sys->emitterVolume) return false;
  sys->emitterVolume = v;
  return true;
}

void ISSCitySys_Update(ISSCitySys *sys) {
  if (!sys->enabled) return;
  const s32 was = sys->masterVolume;
  switch (sys->state) {
    case ISS_CITY_EMITTER_ONLY:
      if (UpdateEmitter(sys)) Commit(sys);
      break;
    case ISS_CITY_MASTER_UP: {
      // Clamped to the maximum so that the equality test below is met and the fade ends.
      sys->masterVolume = was + MASTER_STEP > ISS_VOLUME_MAX ? ISS_VOLUME_MAX : was + MASTER_STEP;
      const bool emitter = UpdateEmitter(sys);
      if (emitter || was != sys->masterVolume) Commit(sys);
      if (sys->masterVolume == ISS_VOLUME_MAX) sys->state = ISS_CITY_EMITTER_ONLY;
      break;
    }
    case ISS_CITY_MASTER_DOWN: {
      // After leaving the city no unit is bound, so the emitter volume keeps its last value and
      // the master alone fades it out. A master of 1 goes to 0, not below.
      sys->masterVolume = was < MASTER_STEP ? 0 : was - MASTER_STEP;
      const bool emitter = UpdateEmitter(sys);
      if (emitter || was != sys->masterVolume) Commit(sys);
      if (sys->masterVolume == 0) sys->state = ISS_CITY_EMITTER_ONLY;
      break;
    }
    default:
      break;
  }
}

void ISSCitySys_Enable(ISSCitySys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  // Silences the extra tracks at once; the next updates bring them in from the player's real
  // position.
  sys->emitterVolume = 0;
  Commit(sys);
  sys->bound = ISSCitySys_FindUnitByZone(sys, PlayerState_GetZoneID(sys->player));
  sys->state = sys->bound != ISS_NONE ? ISS_CITY_MASTER_UP : ISS_CITY_EMITTER_ONLY;
}

void ISSCitySys_Disable(ISSCitySys *sys) { sys->enabled = 0; }

void ISSCitySys_ChangeZone(ISSCitySys *sys, u16 zone) {
  if (!sys->enabled) return;
  const u8 next = ISSCitySys_FindUnitByZone(sys, zone);
  // Moving between two registered zones stops the subsystem and leaves the bound unit as it was;
  // updates resume only after ISSCitySys_Enable.
  if (sys->bound != ISS_NONE && next != ISS_NONE) {
    ISSCitySys_Disable(sys);
    return;
  }
  sys->bound = next;
  if (next != ISS_NONE) {
    // Entering a city starts the fade from silence, while leaving one fades from whatever level
    // the master had reached.
    sys->masterVolume = 0;
    sys->state = ISS_CITY_MASTER_UP;
  } else {
    sys->state = ISS_CITY_MASTER_DOWN;
  }
}

} // namespace QZ_NS
