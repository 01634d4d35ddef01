// The zone gimmicks the pilot must know of to plan: the cannons that shoot
// the player across the map, the two gyms whose switches decide which rails
// and floors can be used, the roller coaster's cars on their switchable
// paths, and the zone whose people can be walked through.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/pilot_map.h"

#include "m1/field_exp_obj.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/game_data.h"
#include "m1/hall_of_fame.h"

namespace QZ_NS {

namespace {

// The tables' sizes, and the lists' bounds.
enum : s32 { CANNONS = 10, CANNON_SHOTS = 4, SHOT_BYTES = 20, VEISKA_HANDOFFS = 8, COASTER_SPOTS = 9, COASTER_CARS = 4 };
enum : s32 { PLACES_MAX = 8, VEISKA_PLACES_MAX = 4, LEVERS_MAX = 8, SWITCHES = 3, SHOT_REACH = 32, PASS_ZONE = 29 };
// The coaster's work block: the ride on, each car's path and spot; the
// saved paths.
enum : s32 { COASTER_RIDING = 8688, COASTER_PATH = 8696, COASTER_SPOT = 8700, COASTER_SAVED_PATH = 16 };

constexpr int kStepX[4] = {0, 0, -1, 1}, kStepZ[4] = {-1, 1, 0, 0};

// Trigger scripts 7-14 of the Veiska gym to their hand-off places.
constexpr u8 kVeiskaPlace[8] = {0, 1, 2, 3, 5, 4, 7, 6};
// Trigger scripts 3-8 of the Keslaeka gym: the switch bit and the target's
// x offset.
constexpr u8 kKeslaekaBit[6] = {1, 0, 2, 3, 4, 5};
constexpr s8 kKeslaekaHop[6] = {+1, -1, +1, -1, +1, -1};
// Two of the pilot's switch bits to the gym's switch state.
constexpr u8 kKeslaekaState[4] = {0, 2, 3, 1};
// The trigger that switches each car's path.
constexpr u8 kCoasterTrig[COASTER_CARS] = {2, 1, 0, 3};

}  // namespace

// Filled from the ROM image.
QZ_MACHDATA static u8 kCannonSpots[CANNONS * 6];
QZ_ASSET(QZ_GAME_CODE, "special_places_kCannonSpots", kCannonSpots, "u8")
QZ_MACHDATA static u8 kCannonShots[CANNONS * CANNON_SHOTS * SHOT_BYTES];
QZ_ASSET(QZ_GAME_CODE, "special_places_kCannonShots", kCannonShots, "u8")
QZ_MACHDATA static u8 kVeiskaPre[VEISKA_HANDOFFS * 4];
QZ_ASSET(QZ_GAME_CODE, "special_places_kVeiskaPre", kVeiskaPre, "u8")
QZ_MACHDATA static u8 kCoasterSpots[COASTER_SPOTS * 4];
QZ_ASSET(QZ_GAME_CODE, "special_places_kCoasterSpots", kCoasterSpots, "u8")
QZ_MACHDATA static u8 kCoasterStations[COASTER_CARS * 2 * 2];
QZ_ASSET(QZ_GAME_CODE, "special_places_kCoasterStations", kCoasterStations, "u8")
// The car that serves each spot and the direction of each shot slot, in
// the orders of the spots' and shots' tables; a value past the cars or the
// directions serves no spot and fires no shot.
QZ_MACHDATA static u8 kCoasterCar[COASTER_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "special_places_kCoasterCar", kCoasterCar, "u8")
QZ_MACHDATA static u8 kShotDir[CANNON_SHOTS];
QZ_ASSET(QZ_GAME_CODE, "special_places_kShotDir", kShotDir, "u8")

// The rail system's line states before the pilot's first what-if.
QZ_MACHBSS static u8 sPortRailSaved;
QZ_MACHBSS static s16 sPortRailOff[RAIL_OFF_LINES];
static_assert(sizeof sPortRailOff == 36, "the line-state block");

static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static s32 Read32(const u8 *p) { return (s32)((u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24); }

static Field *TheField() { return sPortMapGsys ? (Field *)GSYS_GetField(sPortMapGsys) : nullptr; }

// The gimmick's saved words, when the zone's gimmick is this one.
static u32 *SavedWords(Field *field, u32 gimmick) {
  GameData *gd = sPortMapGsys ? GSYS_GetGameData(sPortMapGsys) : nullptr;
  if (!field || !gd || !Field_CheckGimmickID(field, gimmick)) return nullptr;
  return GimmickState_GetUserData(GameData_GetGimmickState(gd));
}

// ---------------------------------------------------------------- cannons

s32 PortMap_CannonAt(Field *field, s32 x, s32 z) {
  if (!field || !Field_CheckGimmickID(field, GIMMICK_CANNONS)) return 0;
  for (s32 i = 0; i < CANNONS; i++) {
    const u8 *spot = &kCannonSpots[i * 6];
    for (s32 j = 0; j < CANNON_SHOTS; j++) {
      const u8 *shot = &kCannonShots[(i * CANNON_SHOTS + j) * SHOT_BYTES];
      const int c = kShotDir[j];
      if (Read32(shot) == -1 || c > 3) continue;
      const s32 lx = (s16)Read16(spot) - 2 * kStepX[c], lz = (s16)Read16(spot + 4) - 2 * kStepZ[c];
      if (x != lx || z != lz) continue;
      const s32 tx = Read32(shot + 4), tz = Read32(shot + 12);
      const s32 w = (tx - lx) * kStepX[c] + (tz - lz) * kStepZ[c];
      if (w < 1 || w > SHOT_REACH || (tx != lx && tz != lz)) return 0;
      return 124 + 4 * w + c;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- the gyms

s32 PortMap_Keslaeka(Field *field, ZuraRizorMap *map) {
  const u32 *words = SavedWords(field, GIMMICK_KESLAEKA);
  if (!words || !Field_GetGimmickWorkBlock(field, 1)) return 0;
  for (u32 i = 0; i < SWITCHES; i++) {
    if (words[3 * i + 1]) map->switches |= 1u << (2 * i);
    if (words[3 * i + 2]) map->switches |= 1u << (2 * i + 1);
  }
  for (s32 t = 0; t < map->nTriggers && map->nLevers < PLACES_MAX; t++) {
    const ZuraRizorTrigger &tr = map->triggers[t];
    if (tr.onRail || tr.type != 0 || tr.script < 3 || tr.script > 8) continue;
    const s32 k = tr.script - 3;
    map->levers[map->nLevers++] = ZuraRizorLever{tr.x, tr.z, kKeslaekaBit[k], tr.x + kKeslaekaHop[k], tr.z, 0, 0};
  }
  return 1;
}

static void VeiskaLevers(Field *field, ZuraRizorMap *map, const u32 *words) {
  FieldExpObj *objects = Field_GetExpObjSystem(field);
  for (u32 i = 0; objects && i < SWITCHES; i++) {
    if (words[i]) map->switches |= 1u << i;
    const QJL_G3DObjStatus *pose = FieldExpObj_GetActorMatrixPtr(objects, 0, i);
    if (!pose) continue;
    const s32 ox = pose->trans.x >> 16, oz = pose->trans.z >> 16;
    for (s32 a = 0; a < map->nActors && map->nArms < LEVERS_MAX; a++) {
      const ZuraRizorActor &actor = map->actors[a];
      if (actor.onRail || PortMap_Abs(actor.x - ox) + PortMap_Abs(actor.z - oz) != 1) continue;
      map->arms[map->nArms++] = ZuraRizorArm{a, 2 * ox - actor.x, 2 * oz - actor.z, (s32)i};
    }
  }
}

static void VeiskaTriggers(ZuraRizorMap *map) {
  s32 places = 0;
  for (s32 t = 0; t < map->nTriggers; t++) {
    const ZuraRizorTrigger &tr = map->triggers[t];
    if (tr.onRail) continue;
    if (tr.type == 0 && tr.script >= 4 && tr.script <= 6 && places < VEISKA_PLACES_MAX) {
      map->levers[map->nLevers++] = ZuraRizorLever{tr.x, tr.z, tr.script - 4, tr.x, tr.z, 0, 0};
      places++;
    }
    if (tr.type >= 1 && tr.type <= 4 && tr.script >= 7 && tr.script <= 14 && map->nPlaces < PLACES_MAX) {
      const u8 *pre = &kVeiskaPre[kVeiskaPlace[tr.script - 7] * 4];
      ZuraRizorPlace p{tr.x, tr.z, tr.type - 1, Read16(pre), Read16(pre + 2), {}};
      if (PortHybrid_RailUnder(tr.x, tr.z, p.dir, &p.rail, 0)) map->places[map->nPlaces++] = p;
    }
  }
}

void PortMap_Switches(Field *field, ZuraRizorMap *map) {
  map->nLevers = map->nPlaces = map->nArms = 0;
  map->switches = 0;
  map->leversLive = 0;
  map->wantSwitch = -1;
  if (PortMap_Keslaeka(field, map)) return;
  const u32 *words = SavedWords(field, GIMMICK_VEISKA);
  if (!words || !Field_GetGimmickWorkBlock(field, 1) || !Field_GetExpObjSystem(field)) return;
  VeiskaLevers(field, map, words);
  VeiskaTriggers(map);
}

void PortMap_RailSwitches(s32 on, u32 bits) {
  Field *field = TheField();
  FieldRailSystem *rail = PortHybrid_Rail(nullptr, nullptr);
  if (!rail || !field || !Field_CheckGimmickID(field, GIMMICK_KESLAEKA)) return;
  if (!on) {
    if (!sPortRailSaved) return;
    std::memcpy(rail->offLines, sPortRailOff, sizeof sPortRailOff);
    sPortRailSaved = 0;
    return;
  }
  if (!sPortRailSaved) {
    std::memcpy(sPortRailOff, rail->offLines, sizeof sPortRailOff);
    sPortRailSaved = 1;
  }
  for (u32 i = 0; i < SWITCHES; i++) GymKeslaeka_ApplySwitch(field, i, kKeslaekaState[(bits >> (2 * i)) & 3]);
}

// The grid has no switches in this engine.
void PortMap_GridSwitches(ZuraRizorMap *, s32, u32) {}

// ---------------------------------------------------------------- the roller coaster

s32 PortCoaster_Get(u8 **work, u8 **data) {
  Field *field = TheField();
  u32 *words = SavedWords(field, GIMMICK_COASTER);
  auto *block = words ? (u8 *)Field_GetGimmickWorkBlock(field, 1) : nullptr;
  if (!block) return 0;
  for (s32 car = 0; car < COASTER_CARS; car++)
    if (block[COASTER_PATH + car] / 2 != car) return 0;
  *work = block;
  *data = (u8 *)words;
  return 1;
}

s32 PortCoaster_OnPath(const u8 *data, s32 spot) {
  if (spot < 0 || spot >= COASTER_SPOTS || kCoasterCar[spot] >= COASTER_CARS) return 0;
  const s32 car = kCoasterCar[spot];
  const u8 *stations = &kCoasterStations[(car * 2 + (data[COASTER_SAVED_PATH + car] & 1)) * 2];
  return stations[0] == spot || stations[1] == spot ? 1 : -1;
}

s32 PortMap_Ride(u32, s32 spot, s32 *x, s32 *z, s32 *, s32 *flag) {
  u8 *work, *data;
  if (!PortCoaster_Get(&work, &data)) return 0;
  const s32 on = PortCoaster_OnPath(data, spot);
  if (on == 1) {
    *x = (s16)Read16(&kCoasterSpots[spot * 4]);
    *z = (s16)Read16(&kCoasterSpots[spot * 4 + 2]);
    *flag = 0;
  }
  return on;
}

s32 PortMap_RideState(u32, s32 spot) {
  u8 *work, *data;
  if (!PortCoaster_Get(&work, &data) || spot < 0 || spot >= COASTER_SPOTS || kCoasterCar[spot] >= COASTER_CARS)
    return -1;
  const s32 car = kCoasterCar[spot];
  return (Read32(work + COASTER_RIDING) != 0 ? 1 : 0) | (work[COASTER_SPOT + car] != 0xFF ? 2 : 0);
}

const char *PortMap_RideWhy(u32, s32 spot) {
  QZ_MACHBSS static char sWhy[128];
  u8 *work, *data;
  if (!PortCoaster_Get(&work, &data) || PortCoaster_OnPath(data, spot) != -1) return nullptr;
  const s32 car = kCoasterCar[spot];
  std::snprintf(sWhy, sizeof sWhy, "switch T%d wrong for spot %d (car %d runs path %d: G:trig:%d throws it)",
                kCoasterTrig[car], spot, car, car * 2 + (data[COASTER_SAVED_PATH + car] & 1), kCoasterTrig[car]);
  return sWhy;
}

// ---------------------------------------------------------------- people

s32 PortMap_PassActor(u32 zone, const ZuraRizorActor *actor) {
  return zone == PASS_ZONE && !actor->onRail && actor->code == 0 ? 2 : 0;
}

}  // namespace QZ_NS
