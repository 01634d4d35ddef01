// The special places of the pilot's map: the roller coaster's and the gyms'
// rides, the pads that throw the player, the gust of wind and its shelters,
// the lifts between hub slots and the frigate's switched floor panels.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/pilot_map.h"
#include "m2/pilot_places.h"

#include "m2/corvix_frigate.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/gym_flapeglisk.h"
#include "m2/height_ex.h"
#include "m2/services.h"
#include "m2/respawn.h"

namespace QZ_NS {

// Reads the field's special mechanisms and describes them to the pilot as rides, pads, wind flags
// and levers. Most functions combine live work data, event works and zone triggers, reached
// through sPortMapGsys, with small coordinate tables, and write just the pilot's map or the
// caller's outputs. PortMap_Switches clears the lever fields before the frigate or the lifts fill
// them. PortMap_GridSwitches differs: it puts supposed panel heights into the engine's height
// table, so a call with on set has to be followed by one with on at 0 to bring the real heights
// back.
enum : s32 {
  ZONE_NO_RIDES = 488,
  ZONE_FRIGATE_PADS = 564,
  INSECT_RIDES = 16,
  INSECT_LATE_RIDE = 8,
  FLAG_INSECT_LATE_RIDE = 265,
  NASKIAR_RIDES = 37,
  LEVERS_MAX = 24,
  HEIGHT_AREAS_MAX = 32,
  FRIGATE_PAD_COUNT = 14,
  FRIGATE_FIRST_LEVER_SCRIPT = 7,
  FRIGATE_LAST_LEVER_SCRIPT = 10,
  WORK_FIRST = 0x4000,
  WORK_FLAPEGLISK_OFF = 16567,
  WIND_PERIOD = 120,
  SHELTER_VALUE = 4,
  PANEL_UP = -0x8000,
  PANEL_DOWN = -196655,
  PANEL_ATTRIBUTE = 0x800000,
  KESLAEKA_HUBS = 4,
  KESLAEKA_SLOTS = 3,
  FORM_RAIL = 1,
};

// Direction order used by the ride code: 0 is -z, 1 is +z, 2 is -x, 3 is +x.
static const int kDx[4] = {0, 0, -1, 1}, kDz[4] = {-1, 1, 0, 0};

static Field *TheField() { return sPortMapGsys ? GSYS_GetField(sPortMapGsys) : nullptr; }
static GameData *TheData() { return sPortMapGsys ? GSYS_GetGameData(sPortMapGsys) : nullptr; }

// Gives 0 when there is no game data, so callers comparing with 1 or 2 see the condition as not
// met.
static u16 Work(u32 n) {
  GameData *gd = TheData();
  return gd ? *EventWork_GetWkPtr(GameData_GetEventWork(gd), n) : 0;
}

// ---------------------------------------------------------------- the roller coaster

// The car that serves a spot: the one whose two paths' stations list it.
static int CoasterCar(s32 spot) {
  // Car c owns paths 2c and 2c + 1, one for each switch position, and each path has two end
  // stations. The first car that matches wins; -1 means no path stops at the spot.
  for (int car = 0; car < COASTER_CARS; car++)
    for (int sw = 0; sw < 2; sw++)
      for (int end = 0; end < 2; end++)
        if (RollerCoaster_GetStationSpot(car * 2 + sw, end) == (u32)spot) return car;
  return -1;
}

// Succeeds only when each car's current path is one of its own two: car 3 must be on path 6 or 7.
// Otherwise the field is treated as having no coaster, and the outputs are not written.
int PortCoaster_Get(RollerCoasterWork **work, u8 **userData) {
  Field *field = TheField();
  if (!field || !sPortMapGsys) return 0;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  auto *u = reinterpret_cast<u8 *>(RollerCoaster_GetSave(sPortMapGsys));
  if (!w || !u) return 0;
  for (int car = 0; car < COASTER_CARS; car++)
    if (w->path[car] / 2 != car) return 0;
  *work = w;
  *userData = u;
  return 1;
}

// Returns 1 when the spot is a station of the path its car runs now, -1 when the switch would have
// to change or no car serves it, and 0 when n is out of range. The low bit of the switch byte
// picks the path: car 2 with switch 1 runs path 5.
int PortCoaster_OnPath(const u8 *userData, s32 n) {
  if (n < 0 || n >= (s32)COASTER_SPOTS) return 0;
  const int car = CoasterCar(n);
  if (car < 0) return -1;
  const int path = car * 2 + (userData[COASTER_USER_SWITCHES + car] & 1);
  return RollerCoaster_GetStationSpot(path, 0) == (u32)n || RollerCoaster_GetStationSpot(path, 1) == (u32)n ? 1 : -1;
}

// ---------------------------------------------------------------- rides

// The Naskiar gym's ride starts, in ride order: x, z and direction.
static const u8 kNaskiar[NASKIAR_RIDES][3] = {
    {5, 10, 3},  {9, 10, 2},  {10, 11, 1}, {16, 11, 1}, {22, 11, 1}, {25, 11, 1}, {25, 15, 0}, {5, 19, 3},
    {12, 19, 2}, {7, 21, 0},  {8, 22, 3},  {24, 22, 2}, {22, 24, 0}, {10, 27, 0}, {6, 29, 1},  {4, 31, 3},
    {24, 31, 2}, {9, 35, 1},  {25, 35, 1}, {4, 37, 3},  {6, 39, 0},  {9, 39, 0},  {25, 39, 0}, {19, 47, 1},
    {25, 47, 1}, {14, 49, 3}, {25, 51, 0}, {19, 54, 0}, {13, 56, 1}, {25, 56, 1}, {5, 58, 3},  {25, 60, 0},
    {13, 63, 0}, {16, 63, 0}, {5, 64, 3},  {12, 64, 2}, {5, 13, 3}};

// The insect gym's rides: entry direction, first tile and floor. The
// edition's values are not among the ROM's named tables: every ride is
// missing (a direction above 3) until they are known.
struct InsectRide {
  u8 dir, x, y, z;
};
static const InsectRide kRides[INSECT_RIDES] = {
    {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0},
    {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0},
    {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0}};

// Returns 1 for a ride that can be taken, -1 for one that exists but is closed for now, and 0 for
// none. The coaster is asked first and its answer is final. Only the insect rides write y, so the
// caller must set it beforehand.
s32 PortMap_Ride(u32 zone, s32 n, s32 *x, s32 *z, s32 *y, s32 *dir) {
  RollerCoasterWork *work;
  u8 *user;
  if (PortCoaster_Get(&work, &user)) {
    const int r = PortCoaster_OnPath(user, n);
    if (r > 0) {
      const RollerCoasterSpot *cell = RollerCoaster_GetSpotCell((u32)n);
      *x = cell->x;
      *z = cell->z;
      *dir = 0;
    }
    return r;
  }
  Field *field = TheField();
  if (!field || zone == ZONE_NO_RIDES) return 0;
  if (Field_CheckGimmickID(field, GIMMICK_NASKIAR)) {
    // The range check guards the table index; n is the ride's place in the table's order.
    if (n < 0 || n >= NASKIAR_RIDES) return 0;
    *x = kNaskiar[n][0];
    *z = kNaskiar[n][1];
    *dir = kNaskiar[n][2];
    return 1;
  }
  // The range test has to stand before the table access. A direction above 3 marks a missing row,
  // and it also must not get through to index kDx and kDz below.
  if (!Field_CheckGimmickID(field, GIMMICK_INSECT) || n < 0 || n >= INSECT_RIDES || kRides[n].dir > 3) return 0;
  GameData *gd = TheData();
  // This one ride depends on an event flag. While the flag is clear, or the game data is absent,
  // the ride is reported as closed and not as absent.
  if (n == INSECT_LATE_RIDE && !(gd && EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_INSECT_LATE_RIDE)))
    return -1;
  const InsectRide &r = kRides[n];
  *dir = r.dir;
  *x = r.x - 2 * kDx[r.dir];
  *y = r.y;
  *z = r.z - 2 * kDz[r.dir];
  return 1;
}

// Packs two facts into bits: 1 while the coaster is riding, 2 when the car serving spot n has a
// spot recorded. Both together give 3; -1 means no coaster or no such spot.
s32 PortMap_RideState(u32, s32 n) {
  RollerCoasterWork *work;
  u8 *user;
  if (!PortCoaster_Get(&work, &user) || n < 0 || n >= (s32)COASTER_SPOTS) return -1;
  const int car = CoasterCar(n);
  return (work->riding ? 1 : 0) | (car >= 0 && work->spot[car] != ROLLER_COASTER_NONE ? 2 : 0);
}

// Returns text only for a spot that is off its car's current path, otherwise null. The text sits
// in one static buffer, so the next call that produces a text overwrites it.
const char *PortMap_RideWhy(u32, s32 n) {
  QZ_MACHBSS static char sBuf[128];
  RollerCoasterWork *work;
  u8 *user;
  if (!PortCoaster_Get(&work, &user) || PortCoaster_OnPath(user, n) != -1) return nullptr;
  const int car = CoasterCar(n);
  if (car < 0) return nullptr;
  const int path = car * 2 + (user[COASTER_USER_SWITCHES + car] & 1);
  std::snprintf(sBuf, sizeof sBuf, "switch T%d wrong for spot %d (car %d runs path %d: G:trig:%d throws it)", car, n,
                car, path, car);
  return sBuf;
}

// ---------------------------------------------------------------- pads and wind

u8 PortMap_PadAt(Field *field, s32 x, s32 z) {
  // One event work turns the whole set of pads off when it is 1, so it is tested before the table
  // is searched.
  if (!field || !Field_CheckGimmickID(field, GIMMICK_FLAPEGLISK) || Work(WORK_FLAPEGLISK_OFF) == 1) return 0;
  for (u32 i = 0; i < FLAPEGLISK_PAD_ENTRIES; i++) {
    const FlapegliskPad *p = FlapegliskGym_GetPad(i);
    // Folds kind and direction into one number: kind 1 with direction 2 gives 8 + 4 + 2 = 14. The
    // base of 8 keeps a real pad apart from the 0 that means none.
    if (p && p->x == x && p->z == z) return static_cast<u8>(8 + p->kind * 4 + p->direction);
  }
  return 0;
}

// Tiles outside the gym's grid read as 0, so callers may ask about a position off its edge.
static s32 Shelter(s32 x, s32 z) {
  return x >= 0 && z >= 0 && x < DRUZHUTHOU_W && z < DRUZHUTHOU_H ? Druzhuthou_GetCell(x, z) : 0;
}

// Clears both flags first, so a map outside the gym, or one whose wind has not started, shows no
// wind. gustIn is written only while windOn is 1.
void PortMap_Wind(Field *field, ZuraRizorMap *map) {
  map->windOn = 0;
  map->sheltered = 0;
  if (!field || !Field_CheckGimmickID(field, GIMMICK_DRUZHUTHOU)) return;
  const DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  if (!w || !w->started) return;
  map->windOn = 1;
  // Frames left in the current period: after 100 of 120 frames this is 20.
  map->gustIn = WIND_PERIOD - w->windFrames;
  // The player counts as sheltered only on a cell of exactly 4, while the map flag below accepts
  // other values as well.
  map->sheltered = Shelter(map->x, map->z) == SHELTER_VALUE ? 1 : 0;
  for (int row = 0; row < ZR_MAP_SIZE; row++)
    for (int col = 0; col < ZR_MAP_SIZE; col++) {
      const s32 x = map->originX + col, z = map->originZ + row;
      if (x < 0 || z < 0 || x >= DRUZHUTHOU_W || z >= DRUZHUTHOU_H) continue;
      // A tile is marked as shelter when it, or the tile at z + 1, holds a nonzero cell. An actor
      // standing at z + 1 does the same.
      bool shelter = Shelter(x, z) != 0 || (z + 1 < DRUZHUTHOU_H && Shelter(x, z + 1) != 0);
      for (int i = 0; i < map->nActors && !shelter; i++)
        shelter = map->actors[i].x == x && map->actors[i].z == z + 1;
      // The bit is added to the cell's flags, which must already be filled in, since the others
      // are kept. Cells lie row by row, hence row * ZR_MAP_SIZE + col.
      if (shelter) map->cells[row * ZR_MAP_SIZE + col].flags |= 0x20;
    }
}

// ---------------------------------------------------------------- levers: the frigate and the lifts

static CorvixFrigateWork *FrigateWork(Field *field) {
  return static_cast<CorvixFrigateWork *>(GimmickScene_GetWork(field, GIMMICK_FRIGATE));
}

// sw tells the kinds apart: 0 to 3 is a frigate switch, -1 a lift and -2 a carrying pad. from and
// to number hub slots and matter only for lifts. Once the list is full, further levers are dropped
// silently.
static void AddLever(ZuraRizorMap *map, s32 x, s32 z, s32 sw, s32 toX, s32 toZ, s32 from, s32 to) {
  if (map->nLevers >= LEVERS_MAX) return;
  map->levers[map->nLevers++] = {x, z, sw, toX, toZ, from, to};
}

// A trigger script of zone 564 and the tile its pad carries the player to.
// The edition's values are not among the ROM's named tables: no pad is
// listed until they are known.
struct FrigatePad {
  s32 script, x, z;
};
static const FrigatePad kFrigatePads[FRIGATE_PAD_COUNT] = {
    {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0},
    {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};

static EventData *Events() {
  GameData *gd = TheData();
  return gd ? GameData_GetEventData(gd) : nullptr;
}

// The presence of the frigate's work decides the answer, not the levers found. It returns true
// even with an empty list, which keeps PortMap_Switches from trying the lifts.
static bool PortMap_Frigate(Field *field, ZuraRizorMap *map) {
  if (!FrigateWork(field)) return false;
  map->leversLive = 1;
  // Looks at the four works from 0x4000 up. If several hold 1 the highest wins: 0x4001 and 0x4003
  // give switch 3. With none, wantSwitch keeps the -1 set by PortMap_Switches.
  for (u32 i = 0; i < 4; i++)
    if (Work(WORK_FIRST + i) == 1) map->wantSwitch = static_cast<s32>(i);
  EventData *ed = Events();
  const u32 n = ed && ed->triggers ? ed->triggerCount : 0;
  for (u32 t = 0; t < n; t++) {
    const ZoneTrigger &tr = ed->triggers[t];
    // Scripts 7 to 10 stand for switches 0 to 3, so script 9 becomes switch 2. Triggers placed on
    // rails are skipped, as the levers are given in grid tiles.
    if (tr.form == FORM_RAIL || tr.script < FRIGATE_FIRST_LEVER_SCRIPT || tr.script > FRIGATE_LAST_LEVER_SCRIPT)
      continue;
    // A width or depth below 1 still covers one tile. Each covered tile becomes a lever of its own
    // that leads to itself, since stepping on a switch carries the player nowhere.
    const s32 w = tr.width < 1 ? 1 : tr.width, d = tr.depth < 1 ? 1 : tr.depth;
    for (s32 r = 0; r < d; r++)
      for (s32 c = 0; c < w; c++)
        AddLever(map, tr.x + c, tr.z + r, tr.script - FRIGATE_FIRST_LEVER_SCRIPT, tr.x + c, tr.z + r, 0, 0);
  }
  if (map->zone == (u32)ZONE_FRIGATE_PADS)
    for (u32 t = 0; t < n; t++) {
      const ZoneTrigger &tr = ed->triggers[t];
      if (tr.form == FORM_RAIL) continue;
      // Pads are matched by script number alone, and only the trigger's first tile is listed as
      // the way in.
      for (const FrigatePad &p : kFrigatePads)
        if (p.script == tr.script) AddLever(map, tr.x, tr.z, -2, p.x, p.z, 0, 0);
    }
  return true;
}

// The hub slots' tiles, -1 for none.
static const s8 kKeslaekaHub[KESLAEKA_HUBS][KESLAEKA_SLOTS][2] = {
    {{-1, -1}, {-1, -1}, {15, 28}}, {{4, 16}, {18, 16}, {11, 20}}, {{9, 21}, {25, 21}, {17, 25}},
    {{-1, -1}, {-1, -1}, {15, 21}}};
// Bit d: the lift of direction d may be taken from the slot, before and
// after the hub is cleared. The edition's values are not among the ROM's
// named tables: every lift is open until they are known.
static const u8 kKeslaekaOpen[KESLAEKA_HUBS][KESLAEKA_SLOTS][2] = {
    {{0xF, 0xF}, {0xF, 0xF}, {0xF, 0xF}}, {{0xF, 0xF}, {0xF, 0xF}, {0xF, 0xF}},
    {{0xF, 0xF}, {0xF, 0xF}, {0xF, 0xF}}, {{0xF, 0xF}, {0xF, 0xF}, {0xF, 0xF}}};

// Rows of -1 are skipped before the comparison, so an empty slot cannot match a position of -1,
// -1. hub and slot are written only on success.
static bool PortMap_KeslaekaHubAt(s32 x, s32 z, int *hub, int *slot) {
  for (int h = 0; h < KESLAEKA_HUBS; h++)
    for (int s = 0; s < KESLAEKA_SLOTS; s++)
      if (kKeslaekaHub[h][s][0] >= 0 && kKeslaekaHub[h][s][0] == x && kKeslaekaHub[h][s][1] == z) {
        *hub = h;
        *slot = s;
        return true;
      }
  return false;
}

// The result doubles as the last index into kKeslaekaOpen: 0 before the hub is cleared, 1 after.
// Clearing takes the hub's work at 2 and at least one of its two trainer flags.
static int PortMap_KeslaekaCleared(int hub) {
  static const u16 kProgress[3] = {16591, 16592, 16593};
  static const u16 kVeteran[3][2] = {{381, 381}, {382, 383}, {384, 385}};
  GameData *gd = TheData();
  // Hub 3 has no row in these tables, so the hub test must come before the index and the last hub
  // always reads as not cleared.
  if (hub > 2 || !gd || Work(kProgress[hub]) != 2) return 0;
  EventWork *ew = GameData_GetEventWork(gd);
  return TrainerFlagGet(ew, kVeteran[hub][0]) || TrainerFlagGet(ew, kVeteran[hub][1]) ? 1 : 0;
}

// Turns each usable lift trigger into a lever from its own tile to the tile of the slot it leads
// to. switches is filled as well, even if no lift can be listed.
static void PortMap_KeslaekaLifts(Field *field, ZuraRizorMap *map) {
  // The trigger of a lift of direction d lies this far from its hub slot.
  static const int kCx[4] = {0, 0, 1, -1}, kCz[4] = {1, -1, 0, 0};
  GameData *gd = TheData();
  if (!field || !gd || !Field_CheckGimmickID(field, GIMMICK_KESLAEKA)) return;
  const u8 *user = static_cast<const u8 *>(GimmickState_GetUserData(GameData_GetGimmickState(gd), GIMMICK_KESLAEKA));
  if (!user || user[0] > 2 || user[1] > 3) return;
  // Packs the two state bytes into one number from 0 to 11: user[1] = 2 and user[0] = 1 give 7.
  // The range test above keeps the packing unambiguous.
  map->switches = user[1] * 3u + user[0];
  EventData *ed = Events();
  const u32 n = ed && ed->triggers ? ed->triggerCount : 0;
  for (u32 t = 0; t < n && map->nLevers < LEVERS_MAX; t++) {
    const ZoneTrigger &tr = ed->triggers[t];
    // A lift's direction is read from the work its trigger watches: 0x4002 means direction 2.
    // Other works fall outside 0 to 3 and are rejected with the next line.
    const s32 d = static_cast<s32>(tr.work) - WORK_FIRST;
    if (tr.form == FORM_RAIL || tr.kind != 0 || tr.script < 2 || tr.script > 5 || d < 0 || d > 3) continue;
    int h, s;
    // Adding the offset leads from the trigger back to its slot. For direction 2 a trigger at 3,
    // 16 gives 4, 16, which is hub 1, slot 0.
    if (!PortMap_KeslaekaHubAt(tr.x + kCx[d], tr.z + kCz[d], &h, &s)) continue;
    if (!(kKeslaekaOpen[h][s][PortMap_KeslaekaCleared(h)] >> d & 1)) continue;
    // Directions 0 and 1 go to the next or previous hub and keep the slot. Directions 2 and 3 stay
    // in the hub, where slot 2 is the middle: it leads to 0 or 1, and both of those lead back to
    // 2. From hub 1, slot 2, direction 2 ends in slot 0 at 4, 16, recorded as from 5 to 3.
    const int h2 = d == 0 ? h + 1 : d == 1 ? h - 1 : h;
    const int s2 = d == 2 ? (s == 2 ? 0 : 2) : d == 3 ? (s == 2 ? 1 : 2) : s;
    // Drops lifts that would pass the first or last hub or end in an empty slot, such as direction
    // 1 from hub 1, slot 0. The hub range must be tested before the table is read.
    if (h2 < 0 || h2 >= KESLAEKA_HUBS || kKeslaekaHub[h2][s2][0] < 0) continue;
    AddLever(map, tr.x, tr.z, -1, kKeslaekaHub[h2][s2][0], kKeslaekaHub[h2][s2][1], h * 3 + s, h2 * 3 + s2);
  }
}

// Must run before the lever fields are read, as it resets them on each call. wantSwitch starts at
// -1 because 0 is a real switch.
void PortMap_Switches(Field *field, ZuraRizorMap *map) {
  map->nLevers = map->nPlaces = map->nArms = 0;
  map->switches = 0;
  map->leversLive = 0;
  map->wantSwitch = -1;
  if (!PortMap_Frigate(field, map)) PortMap_KeslaekaLifts(field, map);
}

// ---------------------------------------------------------------- the frigate's what-if

QZ_MACHBSS static HeightExArea sSaved[HEIGHT_AREAS_MAX];
QZ_MACHDATA static s32 sNSaved = -1;  // -1 while nothing is saved

// extraDepth lengthens the area in z, which lets one area cover a panel and its partner's row.
static void SetArea(HeightExTable *t, u32 i, const CorvixFrigateArea &a, s32 height, u32 extraDepth) {
  HeightEx_SetAreaInUse(i, FALSE, t);
  HeightEx_SetArea(i, a.x, a.z, a.width, a.depth + extraDepth, height, PANEL_ATTRIBUTE, t);
}

// Writes the height area of panel i after up[i] has changed. Panels 3 and 4, and 11 and 12, are
// partners whose areas depend on each other: when both are down, the lower-numbered one is made
// one row deeper.
static void PortMap_FrigateArea(HeightExTable *t, const s32 *up, u32 i) {
  const auto partner = [](u32 p) -> int { return p == 3 ? 4 : p == 4 ? 3 : p == 11 ? 12 : p == 12 ? 11 : -1; };
  const int other = partner(i);
  if (!up[i] && other >= 0 && !up[other]) {
    const u32 lower = i < (u32)other ? i : (u32)other;
    SetArea(t, lower, *GimmickCorvixFrigate_GetArea(lower, FALSE), PANEL_DOWN, 1);
    // If i is the lower panel, its deeper area has just been set, and going on would overwrite it
    // with the plain one.
    if (i == lower) return;
  }
  // Panel 4 or 12 has risen while its partner is still down, so the partner's area goes back to
  // its own depth; otherwise it would still reach one row too far.
  if (up[i] && (i == 4 || i == 12) && !up[i - 1]) SetArea(t, i - 1, *GimmickCorvixFrigate_GetArea(i - 1, FALSE), PANEL_DOWN, 0);
  SetArea(t, i, *GimmickCorvixFrigate_GetArea(i, up[i]), up[i] ? PANEL_UP : PANEL_DOWN, 0);
}

// Shows the map as it would be with the switches in mask thrown, or as it really is when on is 0.
// Bit s flips panels 4s to 4s + 3, so mask 5 flips 0 to 3 and 8 to 11.
void PortMap_GridSwitches(ZuraRizorMap *map, s32 on, u32 mask) {
  Field *field = TheField();
  CorvixFrigateWork *work = FrigateWork(field);
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  HeightExTable *t = mapper ? FieldG3DMapper_GetHeightEx(mapper) : nullptr;
  // A table with more areas than sSaved can hold is left alone, because it could not be restored.
  if (!work || !t || !t->areas || t->count > HEIGHT_AREAS_MAX) return;
  if (!on) {
    if (sNSaved < 0) return;
    std::memcpy(t->areas, sSaved, sizeof(HeightExArea) * static_cast<u32>(sNSaved));
    // Marks the copy as used up, so the next call with on set takes a fresh one from the live
    // table.
    sNSaved = -1;
    PortMap_Fill(map);
    return;
  }
  // The first call keeps the real heights. Later ones start again from that copy, so masks do not
  // pile up: mask 1 followed by mask 2 shows only switch 1 thrown.
  if (sNSaved < 0) {
    sNSaved = t->count;
    std::memcpy(sSaved, t->areas, sizeof(HeightExArea) * t->count);
  } else {
    std::memcpy(t->areas, sSaved, sizeof(HeightExArea) * static_cast<u32>(sNSaved));
  }
  s32 up[FRIGATE_PANELS];
  // The panels' real states come from the frigate's work, which is only read here; the flips
  // happen in this local array.
  for (u32 i = 0; i < FRIGATE_PANELS; i++) up[i] = work->panels[i] ? 1 : 0;
  for (u32 s = 0; s < 4; s++) {
    if (!(mask >> s & 1)) continue;
    for (u32 i = 4 * s; i < 4 * s + 4; i++) {
      up[i] = !up[i];
      // The area is written right after its own flip, while later panels still hold their old
      // state. With 3 and 4 both up and mask 3, panel 3 goes down alone first; when 4 follows,
      // both are down and the area of 3 is deepened.
      PortMap_FrigateArea(t, up, i);
    }
  }
  // The map is filled again so that it takes up the changed heights.
  PortMap_Fill(map);
}

}  // namespace QZ_NS
