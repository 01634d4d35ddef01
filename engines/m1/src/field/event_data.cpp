// The zone's event file and encounter table, and the lookups over its
// background entities, people and triggers.
#include "m1/event_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/event_work.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// Holds one zone's event data in a single buffer, with the four tables and the init script pointer
// aimed straight into it. EventData_LoadZone resets the state, then LoadZoneEntities reads the
// archive member and TakeFile checks its size before setting any pointer. The setters write into
// that same buffer, so their changes last until the next zone load. Lookups walk a table in file
// order and return the first match; those that yield a script id answer EVENT_NONE when nothing
// fits. Table positions are compared in tiles on x and z but in world units for height.
enum : u32 {
  FILE_HEAD = 8,
  GRID = 0,
  RAIL = 1,
  FACING_ANY = 4,
  FACING_LEFT_RIGHT = 5,
  FACING_UP_DOWN = 6,
};
enum : s32 { FX_UNIT = 4096 };  // one world unit

// A tile is 16 units and a unit is 4096, so 40 units (163840) shifts to 10240 and divides to tile
// 2. The division truncates toward zero, so a coordinate less than one tile below zero also gives
// tile 0, whereas Units rounds down.
s32 Tiles(FX_fx32 v) { return (v >> 4) / 4096; }
s32 Units(FX_fx32 v) { return v >> 12; }

// The counts must drop along with the pointers, because the indexed setters test only the count.
// initScripts is left alone here, so callers that want it gone clear it themselves.
void NoTables(EventData *ed) {
  ed->bgCount = ed->personCount = ed->warpCount = ed->triggerCount = 0;
  std::memset(ed->savedCounts, 0, sizeof ed->savedCounts);
  ed->bgs = nullptr;
  ed->persons = nullptr;
  ed->warps = nullptr;
  ed->triggers = nullptr;
}

// Points the tables into the file of the given length; false (no tables)
// when the file can't hold its head, its tables or its init offset.
bool TakeFile(EventData *ed, u32 length) {
  // Clearing first means that both early returns leave the zone without tables instead of with
  // those of the previous file.
  NoTables(ed);
  ed->initScripts = nullptr;
  if (length < FILE_HEAD) return false;
  u32 init;
  std::memcpy(&init, ed->file, 4);
  // Each count is a single byte, so a table holds at most 255 records.
  const u32 b = ed->file[4], p = ed->file[5], w = ed->file[6], t = ed->file[7];
  const u32 end = FILE_HEAD + b * sizeof(BGEntity) + p * sizeof(ZoneNPC) + w * sizeof(ZoneWarp) + t * sizeof(ZoneTrigger);
  // The init offset counts from byte 4, hence the 4 added here and in the pointer below. The sum
  // is made in 64 bits because an offset of 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits and pass.
  if (end > length || (u64)init + 4 > length) return false;
  u8 *at = ed->file + FILE_HEAD;
  // The records lie back to back in the order background entities, people, warps, triggers; each
  // table starts where the one before it ends, so this order must match the sum in end.
  ed->bgs = (BGEntity *)at;
  at += b * sizeof(BGEntity);
  ed->persons = (ZoneNPC *)at;
  at += p * sizeof(ZoneNPC);
  ed->warps = (ZoneWarp *)at;
  at += w * sizeof(ZoneWarp);
  ed->triggers = (ZoneTrigger *)at;
  ed->bgCount = (u16)b;
  ed->personCount = (u16)p;
  ed->warpCount = (u16)w;
  ed->triggerCount = (u16)t;
  // These keep the counts as loaded: EventData_RemoveEntity lowers personCount but not its saved
  // copy.
  ed->savedCounts[0] = (s16)b;
  ed->savedCounts[1] = (s16)p;
  ed->savedCounts[2] = (s16)w;
  ed->savedCounts[3] = (s16)t;
  ed->initScripts = ed->file + 4 + init;
  return true;
}

// Rules 0 to 3 ask for one facing, but the numbers don't line up: rule 1 wants facing 3 and rule 3
// wants facing 1. An unknown rule matches no facing.
bool FacingMatches(u32 rule, u32 facing) {
  switch (rule) {
  case 0: return facing == 0;
  case 1: return facing == 3;
  case 2: return facing == 2;
  case 3: return facing == 1;
  case FACING_ANY: return true;
  case FACING_LEFT_RIGHT: return facing == 2 || facing == 3;
  case FACING_UP_DOWN: return facing == 0 || facing == 1;
  default: return false;
  }
}

// The height window is half open and four units tall: an entity at height 16 is found from 14 up
// to 17, not at 18.
bool BGMatchesGrid(const BGEntity &e, const VEC_Vec &pos) {
  if (e.placement != GRID) return false;
  const s32 h = Units(pos.y);
  return Tiles(pos.x) == e.x && Tiles(pos.z) == e.z && h >= e.height - 2 && h < e.height + 2;
}

bool BGMatchesRail(const BGEntity &e, const RailLocation &loc) {
  if (e.placement == GRID) return false;
  const u32 x = (u32)e.x;
  return loc.index == (u16)x && loc.progress == (u16)(x >> 16) && loc.side == (s16)(u16)e.z;
}

// Work number 0 marks a trigger without a condition, and the short circuit keeps that number from
// being looked up.
bool ConditionHolds(const ZoneTrigger &t, EventWork *ew) {
  return t.work == 0 || *EventWork_GetWkPtr(ew, t.work) == t.value;
}

// The first trigger in file order that passes the position test, has the
// direction field asked for and whose condition holds.
const ZoneTrigger *FindGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 field, bool height) {
  for (u32 i = 0; i < ed->triggerCount; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    const bool at = height ? CheckTriggerPositionMatchXYZ(&t, pos) : CheckTriggerPositionMatchXZ(&t, pos);
    if (at && t.direction == field && ConditionHolds(t, ew)) return &t;
  }
  return nullptr;
}

u16 ScriptOf(const ZoneTrigger *t) { return t ? t->script : (u16)EVENT_NONE; }

}  // namespace

QZ_MACHDATA char event_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "event_data_sFileName", event_data_sFileName, "u8")

// ---------------------------------------------------------------- life and loading

EventData *EventData_Create(HeapID heap) {
  auto *ed = (EventData *)QJL_HeapAllocate(heap, sizeof(EventData), TRUE, event_data_sFileName, __LINE__);
  // The three archive handles stay open for the life of the object, so a zone load only reads
  // through them; EventData_Free closes them.
  ed->entityArc = QJL_ArcSysCreateFileHandle(EVENT_DATA_ARC_ENTITIES, heap);
  ed->encounterArc = QJL_ArcSysCreateFileHandle(EVENT_DATA_ARC_ENCOUNTERS, heap);
  ed->arc57 = QJL_ArcSysCreateFileHandle(EVENT_DATA_ARC_57, heap);
  return ed;
}

void EventData_Free(EventData *ed) {
  // The handles are read out of ed, so they have to go before the block itself is freed.
  QJL_ArcToolFree(ed->entityArc);
  QJL_ArcToolFree(ed->encounterArc);
  QJL_ArcToolFree(ed->arc57);
  QJL_HeapFree(ed);
}

void EventData_Clear(EventData *ed) {
  NoTables(ed);
  // The wipe starts at byte 4, so the init offset in the first four bytes survives; initScripts is
  // dropped only in EventData_Reset.
  std::memset(ed->file + 4, 0, EVENT_FILE_CLEAR_BYTES);
}

void EventData_Reset(EventData *ed) {
  EventData_Clear(ed);
  // Apart from one bit, the old encounter bytes stay in place, so encLoaded is what tells whether
  // they belong to a loaded zone.
  ed->encLoaded = 0;
  ed->enc[7] &= 0x7F;
  ed->initScripts = nullptr;
}

void EventData_LoadZone(EventData *ed, u16 zone, u8 season) {
  EventData_Reset(ed);
  EventData_LoadEntities(ed, zone);
  EventData_LoadEncData(ed, zone, season);
}

void EventData_LoadEntities(EventData *ed, u16 zone) {
  // LoadZoneEntities doesn't record the zone, so calling it directly leaves ed->zone as it was.
  ed->zone = (s16)zone;
  LoadZoneEntities(ed, zone);
}

// A file too long for the buffer, or whose tables or init offset run past
// its end, leaves the zone without entities rather than reading past it.
void LoadZoneEntities(EventData *ed, u16 zone) {
  const u32 member = GetZoneEntitiesID(zone);
  const u32 length = QJL_ArcToolGetDataLength(ed->entityArc, member);
  // The length has to be tested before the read, since the whole member is copied into the fixed
  // buffer.
  if (length > EVENT_FILE_MAX) {
    std::fprintf(stderr, "qzport: zone %u: its event file (%u bytes) is larger than %u bytes; the zone has no entities\n",
                 (u32)zone, length, (u32)EVENT_FILE_MAX);
    NoTables(ed);
    ed->initScripts = nullptr;
    return;
  }
  if (length) QJL_ArcToolReadRange(ed->entityArc, member, 0, length, ed->file);
  // TakeFile stands first so that it also runs for an empty member and clears the tables; the
  // length test then only keeps that case from being reported.
  if (!TakeFile(ed, length) && length)
    std::fprintf(stderr, "qzport: zone %u: its event file's tables run past its %u bytes; the zone has no entities\n",
                 (u32)zone, length);
}

void EventData_LoadEncData(EventData *ed, u16 zone, u32 season) {
  EncData_Load(ed->enc, ed->encounterArc, zone, season);
  ed->encLoaded = 1;
}

const u8 *GetZoneInitScrPointer(EventData *ed) { return ed->initScripts; }
BOOL IsEncountDataLoaded(EventData *ed) { return ed->encLoaded; }
// The pointer is valid even when nothing is loaded, so check IsEncountDataLoaded first.
void *GetEncountData(EventData *ed) { return ed->enc; }

// ---------------------------------------------------------------- people

const ZoneNPC *GetZoneNPCs(EventData *ed) { return ed->persons; }
u32 GetZoneNPCsCount(EventData *ed) { return ed->personCount; }

// The height is stored as the fixed-point value it comes in, unlike SetBGEntityLocation, which
// scales a tile height.
void SetZoneNPCLocation(EventData *ed, u32 index, u16 direction, u16 x, FX_fx32 height, u16 z) {
  if (index >= ed->personCount) return;
  ZoneNPC &p = ed->persons[index];
  if (p.posKind != GRID) return;
  p.dir = direction;
  p.gx = x;
  p.gz = z;
  p.y = height;
}

// The person leaves the list; those after it move up one.
void EventData_RemoveEntity(EventData *ed, u32 index) {
  if (index >= ed->personCount) return;
  // The ranges overlap, so this must be memmove. With five people, removing index 1 moves three
  // records, and an index or pointer held to a later person now refers to its neighbour.
  std::memmove(&ed->persons[index], &ed->persons[index + 1], (ed->personCount - index - 1) * sizeof(ZoneNPC));
  ed->personCount--;
}

void SetZoneNPCMdlID(EventData *ed, u32 index, u16 objCode) {
  if (index < ed->personCount) ed->persons[index].objCode = objCode;
}

void SetZoneNPCSCRID(EventData *ed, u32 index, u16 script) {
  if (index < ed->personCount) ed->persons[index].scriptId = script;
}

// ---------------------------------------------------------------- background entities

void SetBGEntityLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z) {
  if (index >= ed->bgCount) return;
  BGEntity &e = ed->bgs[index];
  if (e.placement != GRID) return;
  e.x = x;
  e.z = z;
  // x and z stay in tiles, but the height becomes units: 2 is stored as 32, which BGMatchesGrid
  // accepts from 30 to 33.
  e.height = height * 16;
}

// One of pos (grid) and loc (rail) is given.
u16 CheckProxyEntityEvent(EventData *ed, EventWork *ew, const VEC_Vec *pos, const RailLocation *loc, u32 facing) {
  if (!ed->bgs) return EVENT_NONE;
  for (u32 i = 0; i < ed->bgCount; i++) {
    const BGEntity &e = ed->bgs[i];
    if (pos ? !BGMatchesGrid(e, *pos) : !BGMatchesRail(e, *loc)) continue;
    // A hidden item ignores the facing and answers only while its flag is clear. Once the flag is
    // set the search goes on, so another entity on the same tile can still be found.
    if (e.kind == BG_KIND_HIDDEN_ITEM) {
      if (!EventWork_FlagGet(ew, GetHiddenItemEventFlagNoBySCRID(e.script))) return e.script;
      continue;
    }
    if (FacingMatches(e.facing, facing)) return e.script;
  }
  return EVENT_NONE;
}

u16 CheckProxyEntityEventGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 facing) {
  return CheckProxyEntityEvent(ed, ew, pos, nullptr, facing);
}

u16 CheckProxyEntityEventRail(EventData *ed, EventWork *ew, const RailLocation *loc, u32 facing) {
  return CheckProxyEntityEvent(ed, ew, nullptr, loc, facing);
}

// ---------------------------------------------------------------- triggers

u32 ConvDirToTriggerDir(u32 direction) { return direction < 4 ? direction + 1 : 0; }

// The area is half open: x 5 with width 2 covers tiles 5 and 6, and a width or depth of 0 covers
// nothing.
BOOL CheckTriggerPositionMatchXZ(const ZoneTrigger *t, const VEC_Vec *pos) {
  if (t->placement == RAIL) return FALSE;
  const s32 x = Tiles(pos->x), z = Tiles(pos->z);
  return x >= t->x && x < t->x + t->width && z >= t->z && z < t->z + t->depth;
}

BOOL CheckTriggerPositionMatchXYZ(const ZoneTrigger *t, const VEC_Vec *pos) {
  const s32 h = Units(pos->y);
  return CheckTriggerPositionMatchXZ(t, pos) && h >= t->height - 2 && h < t->height + 2;
}

// On a rail the fields change meaning: x is the line, z and depth the start and length along it,
// width the signed first side and height the number of sides. A width of -3 with height 6 covers
// sides -3 to 2.
BOOL CheckTriggerPositionMatchRail(const ZoneTrigger *t, const RailLocation *loc) {
  if (t->placement == 0 || loc->index != t->x) return FALSE;
  const s32 sideStart = (s16)t->width, sideLength = (u16)t->height;
  return loc->progress >= t->z && loc->progress < t->z + t->depth && loc->side >= sideStart &&
         loc->side < sideStart + sideLength;
}

const ZoneTrigger *FindTriggerAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  // Table directions are one above the player's, so direction 2 looks for triggers marked 3; a
  // direction of 4 or more becomes 0.
  return FindGrid(ed, ew, pos, ConvDirToTriggerDir(direction), true);
}

u16 GetTriggerSCRIDAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  return ScriptOf(FindTriggerAtPosGrid(ed, ew, pos, direction));
}

const ZoneTrigger *FindQuicksandTrigger(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  // Same search as FindTriggerAtPosGrid, but the height is not compared.
  return FindGrid(ed, ew, pos, ConvDirToTriggerDir(direction), false);
}

const ZoneTrigger *FindCollidingZoneTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos) {
  return FindGrid(ed, ew, pos, TRIGGER_DIR_TOUCH, true);
}

u16 GetSCRIDOfCollidingTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos) {
  return ScriptOf(FindCollidingZoneTriggerAtLocation(ed, ew, pos));
}

// A rail trigger always compares its work variable.
const ZoneTrigger *FindTriggerAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc) {
  for (u32 i = 0; i < ed->triggerCount; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    // Neither a direction nor a zero work number is treated specially here, unlike in FindGrid.
    if (CheckTriggerPositionMatchRail(&t, loc) && *EventWork_GetWkPtr(ew, t.work) == t.value) return &t;
  }
  return nullptr;
}

u16 GetTriggerSCRIDAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc) {
  return ScriptOf(FindTriggerAtPosRail(ed, ew, loc));
}

// Tests position only, so it can be TRUE where FindCollidingZoneTriggerAtLocation returns null
// because the trigger's condition fails.
BOOL EventData_CheckTouchTriggerAtPos(EventData *ed, const VEC_Vec *pos) {
  for (u32 i = 0; i < ed->triggerCount; i++)
    if (ed->triggers[i].direction == TRIGGER_DIR_TOUCH && CheckTriggerPositionMatchXYZ(&ed->triggers[i], pos)) return TRUE;
  return FALSE;
}

// Half a tile is 8 units, so x 5 with width 3 centres at 80 + 24 = 104 units. The height is
// already in units and is only scaled to fixed point.
void GetTriggerCenterPos(const ZoneTrigger *t, VEC_Vec *out) {
  out->x = (t->x * 16 + t->width * 8) * FX_UNIT;
  out->z = (t->z * 16 + t->depth * 8) * FX_UNIT;
  out->y = t->height * FX_UNIT;
}

// ---------------------------------------------------------------- warps: the record

const ZoneWarp *GetZoneWarpByID(EventData *ed, u32 index) {
  return ed->warps && index < ed->warpCount ? &ed->warps[index] : nullptr;
}

// Returns the number of warps in the zone; no position takes part.
u32 GetWarpAtPosition(EventData *ed) { return ed->warpCount; }

// The record stays in the table without a destination, so the indices of the other warps don't
// shift.
void EventData_DisableWarp(EventData *ed, u32 index) {
  if (index >= ed->warpCount) return;
  ed->warps[index].destZone = EVENT_NONE;
  ed->warps[index].destWarp = EVENT_NONE;
}

void SetZoneWarpLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z) {
  if (index >= ed->warpCount) return;
  ZoneWarp &w = ed->warps[index];
  if (w.placement == RAIL) return;
  // Warps are stored in units, unlike background entities, and aim at the tile's centre: tile 5
  // becomes 88.
  w.x = (s16)(x * 16 + 8);
  w.height = (s16)(height * 16);
  w.z = (s16)(z * 16 + 8);
}

}  // namespace QZ_NS
