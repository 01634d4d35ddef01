// The zone's entity file and encounter record, and the lookups over its
// background events, persons, warps and triggers.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/event_data.h"
#include "m2/event_work.h"

namespace QZ_NS {

// Loads a zone's entity file into one record and lays four typed lists straight over its bytes, so
// lookups and script edits share that single copy until the next load. Searches walk a list from
// index 0 and return the first match, testing position in either the grid form (tiles and world
// units) or the rail form (line, front, side), then direction, kind or event state as the entity
// needs. For warps, the leaving side packs direction, size and offset into a code, which the
// arriving side turns into a place on the destination warp once that zone's entities are loaded.
enum : u32 {
  ARC_ENTITIES = 126,
  ARC_ENCOUNTERS = 127,
  ARC_56 = 56,
  ENTITY_HEAD = 8,
  FORM_GRID = 0,
  FORM_RAIL = 1,
  TRANSITION_STEP_ON = 1,
  DEST_WARP_KIND3 = 256,
  SPAWN_REMEMBERED = 3,
  SPAWN_WARP = 2,
  TRIGGER_COLLISION = 6,
  TRIGGER_KIND_LIMIT = 5,
  BG_HIDDEN_ITEM = 2,
  BG_KINDS = 3,
  TILE = 0x10000,
};

// ---------------------------------------------------------------- positions

// A fixed-point value in tiles (toward zero) and in world units.
static s32 Tiles(FX_fx32 v) { return (v >> 4) / 4096; }
// The shift rounds down while Tiles truncates toward zero, so -1 gives world unit -1 but tile 0. A
// tile is 16 world units, or 0x10000 in fixed point.
static s32 World(FX_fx32 v) { return v >> 12; }

static s16 RailLine(const BGEntity &b) { return (s16)(b.a & 0xFFFF); }
static s16 RailFront(const BGEntity &b) { return (s16)((u32)b.a >> 16); }
static s16 RailSide(const BGEntity &b) { return (s16)(b.b & 0xFFFF); }

// ---------------------------------------------------------------- life and loading

EventData *EventData_Create(HeapID heap) {
  EventData *ed = (EventData *)QJL_HeapAlloc(heap, sizeof(EventData), TRUE);
  ed->entityArc = QJL_ArcSysCreateFileHandle(ARC_ENTITIES, heap);
  ed->encounterArc = QJL_ArcSysCreateFileHandle(ARC_ENCOUNTERS, heap);
  ed->arc56 = QJL_ArcSysCreateFileHandle(ARC_56, heap);
  return ed;
}

// The archive handles belong to the record and go before the memory that holds them. Null is
// accepted.
void EventData_Free(EventData *ed) {
  if (!ed) return;
  QJL_ArcToolFree(ed->entityArc);
  QJL_ArcToolFree(ed->encounterArc);
  QJL_ArcToolFree(ed->arc56);
  QJL_HeapFree(ed);
}

// Pointers and counts are emptied together because the searches test both. The script pointer is
// left to the caller.
static void NoLists(EventData *ed) {
  ed->bgCount = ed->personCount = ed->warpCount = ed->triggerCount = 0;
  ed->bgs = nullptr;
  ed->persons = nullptr;
  ed->warps = nullptr;
  ed->triggers = nullptr;
}

void EventData_Clear(EventData *ed) {
  NoLists(ed);
  std::memset(ed->savedCounts, 0, sizeof ed->savedCounts);
  std::memset(ed->file, 0, ENTITY_CLEAR_BYTES);
}

// Marks the encounter record as not loaded but keeps its bytes, apart from the top bit of byte 7.
void EventData_Reset(EventData *ed) {
  EventData_Clear(ed);
  ed->encLoaded = 0;
  ed->enc[7] &= 0x7F;
}

// The reset has to come first, since it wipes the file buffer and the loaded mark that the two
// loads then fill.
void EventData_LoadZone(EventData *ed, u32 zone, u32 season) {
  EventData_Reset(ed);
  EventData_LoadEntities(ed, zone);
  EventData_LoadEncData(ed, zone, season);
}

void EventData_LoadEntities(EventData *ed, u32 zone) {
  // Stored before loading because the refusal messages print it; warp arrivals read it later as
  // the current zone.
  ed->zone = (u16)zone;
  LoadZoneEntities(ed, zone);
}

// Lays the lists over the file in the record.
static BOOL SetLists(EventData *ed, u32 length) {
  // Emptied before any check, so a refused file leaves no list from the previous zone behind.
  NoLists(ed);
  ed->initScripts = nullptr;
  // The head is eight bytes: a four-byte script offset, then one count byte for each of the four
  // lists.
  if (length < ENTITY_HEAD) return FALSE;
  const u8 *f = ed->file;
  u32 scripts;
  std::memcpy(&scripts, f, 4);
  const u32 b = f[4], p = f[5], w = f[6], t = f[7];
  // The counts come from the file, so the full extent of the lists is checked against the length
  // before a pointer is set. Bytes after the lists are allowed.
  const u32 end = ENTITY_HEAD + b * sizeof(BGEntity) + p * sizeof(PersonEntity) + w * sizeof(ZoneWarp) +
                  t * sizeof(ZoneTrigger);
  if (end > length) return FALSE;
  u8 *at = ed->file + ENTITY_HEAD;
  // The lists lie back to back in the order backgrounds, persons, warps, triggers. An empty one
  // gets a null pointer and takes no room, so the next starts at the same place.
  ed->bgs = b ? (BGEntity *)at : nullptr;
  at += b * sizeof(BGEntity);
  ed->persons = p ? (PersonEntity *)at : nullptr;
  at += p * sizeof(PersonEntity);
  ed->warps = w ? (ZoneWarp *)at : nullptr;
  at += w * sizeof(ZoneWarp);
  ed->triggers = t ? (ZoneTrigger *)at : nullptr;
  ed->bgCount = (u16)b;
  ed->personCount = (u16)p;
  ed->warpCount = (u16)w;
  ed->triggerCount = (u16)t;
  ed->savedCounts[0] = ed->bgCount;
  ed->savedCounts[1] = ed->personCount;
  ed->savedCounts[2] = ed->warpCount;
  ed->savedCounts[3] = ed->triggerCount;
  // The offset counts from byte 4, just after itself, so 0x20 means file byte 0x24. The sum is
  // done in 64 bits because a huge offset would wrap in 32 and pass. A bad offset leaves the
  // script pointer null but keeps the lists.
  if ((u64)scripts + 4 <= length) ed->initScripts = ed->file + 4 + scripts;
  return TRUE;
}

// Lists the file of the given length already in the record, or none (one
// line) when it is too large or its lists run past its end.
static BOOL TakeFile(EventData *ed, u32 length) {
  // Callers skip their copy when the length is too large, so at this point the buffer does not
  // hold the new file and must not be listed.
  if (length > ENTITY_FILE_MAX) {
    std::fprintf(stderr, "qzport: zone %u: its entity file (%u bytes) is larger than %u bytes; not used\n", ed->zone,
                 length, (u32)ENTITY_FILE_MAX);
    NoLists(ed);
    ed->initScripts = nullptr;
    return FALSE;
  }
  if (SetLists(ed, length)) return TRUE;
  std::fprintf(stderr, "qzport: zone %u: its entity file's lists run past its end; not used\n", ed->zone);
  return FALSE;
}

BOOL EventData_SetEntityFile(EventData *ed, const void *file, u32 length) {
  // With length 0 the source is not touched, and the file is then refused for being shorter than
  // its head.
  if (length != 0 && length <= ENTITY_FILE_MAX) std::memcpy(ed->file, file, length);
  return TakeFile(ed, length);
}

void LoadZoneEntities(EventData *ed, u32 zone) {
  const u32 member = GetZoneEntitiesID(zone);
  const u32 length = QJL_ArcToolGetDataLength(ed->entityArc, member);
  // Read only when it fits the buffer; TakeFile repeats the size test to report the refusal and
  // empty the lists.
  if (length <= ENTITY_FILE_MAX) QJL_ArcToolRead(ed->entityArc, member, ed->file);
  TakeFile(ed, length);
}

void EventData_LoadEncData(EventData *ed, u32 zone, u32 season) {
  EncData_Load(ed->enc, ed->encounterArc, zone, season);
  ed->encLoaded = 1;
}

// Points into the record's own file buffer, so the next load overwrites what it refers to. It is
// null after a file was refused.
const u8 *GetZoneInitScrPointer(EventData *ed) { return ed->initScripts; }
BOOL IsEncountDataLoaded(EventData *ed) { return ed->encLoaded; }
void *GetEncountData(EventData *ed) { return ed->enc; }

// ---------------------------------------------------------------- warps

u32 GetWarpTransitionType(const ZoneWarp *warp) { return warp->transition; }
BOOL IsWarpDestId256(const ZoneWarp *warp) { return warp->destWarp == DEST_WARP_KIND3; }
BOOL IsWarpZoneOrWarpID0xFFFF(const ZoneWarp *warp) { return warp->destZone == 0xFFFF || warp->destWarp == 0xFFFF; }

// Gives the direction opposite to the one that enters the warp. Side 1 is entered walking in
// direction 1 and yields 0; side 3 is entered in direction 3 and yields 2. Side 2 and unknown
// sides yield 1.
u32 ZoneWarp_GetDirection(const ZoneWarp *warp) {
  switch (warp->side) {
  case 1: return 0;
  case 3: return 2;
  case 4: return 3;
  default: return 1;
  }
}

// The side a walk in each direction enters.
static u32 EnteredSide(u32 direction) {
  switch (direction) {
  case 0: return 2;
  case 1: return 1;
  case 2: return 4;
  case 3: return 3;
  default: return 0;
  }
}

BOOL CheckWarpDirectionMatch(const ZoneWarp *warp, u32 direction) {
  // An unknown direction maps to side 0, which is ruled out first so that a warp whose side is 0
  // cannot match it.
  return EnteredSide(direction) != 0 && warp->side == EnteredSide(direction);
}

// Warp x and z are world units at the centre of the first tile, and both ends of the range are
// included. With x = 40 and width 3 the range is 40 to 72, the centres of tiles 2 to 4; with width
// 1 only x = 40 itself matches.
BOOL CheckWarpPositionMatch(const ZoneWarp *warp, const VEC_Vec *pos) {
  if (warp->form != FORM_GRID) return FALSE;
  const s32 x = World(pos->x), y = World(pos->y), z = World(pos->z);
  const s32 x0 = warp->x, h = warp->height, z0 = warp->z;
  return x >= x0 && x <= x0 + 16 * (s32)warp->width - 16 && y >= h - 2 && y <= h + 2 && z >= z0 &&
         z <= z0 + 16 * (s32)warp->depth - 16;
}

ZoneWarp *GetZoneWarpByID(EventData *ed, u32 index) {
  return ed->warps && index < ed->warpCount ? &ed->warps[index] : nullptr;
}

u16 GetWarpAtPosition(EventData *ed, const VEC_Vec *pos) {
  for (u32 i = 0; ed->warps && i < ed->warpCount; i++)
    if (CheckWarpPositionMatch(&ed->warps[i], pos)) return (u16)i;
  return WARP_ID_NONE;
}

// Step-on warps are tested where the player stands, whatever the direction, and are skipped when
// their destination is 0xFFFF. Other warps are tested one tile ahead and must be entered from the
// matching side. An unknown direction leaves the position unmoved, but the side test then refuses
// those warps.
u16 GetWarpIDByPlayerPos(EventData *ed, const VEC_Vec *pos, u32 direction) {
  VEC_Vec ahead = *pos;
  switch (direction) {
  case 0: ahead.z -= TILE; break;
  case 1: ahead.z += TILE; break;
  case 2: ahead.x -= TILE; break;
  case 3: ahead.x += TILE; break;
  default: break;
  }
  for (u32 i = 0; ed->warps && i < ed->warpCount; i++) {
    const ZoneWarp *w = &ed->warps[i];
    if (w->transition == TRANSITION_STEP_ON) {
      if (!IsWarpZoneOrWarpID0xFFFF(w) && CheckWarpPositionMatch(w, pos)) return (u16)i;
    } else if (CheckWarpDirectionMatch(w, direction) && CheckWarpPositionMatch(w, &ahead)) {
      return (u16)i;
    }
  }
  return WARP_ID_NONE;
}

// In the rail form the fields change meaning: x is the line, height the first front and z the
// first side, with width running along the front and depth along the side. The ends are excluded,
// so height 10 and width 4 cover fronts 10 to 13.
static BOOL RailWarpMatch(const ZoneWarp *w, const RailLocation *loc) {
  if (w->form != FORM_RAIL || (u16)w->x != loc->line) return FALSE;
  const s32 front = (u16)w->height, side = (u16)w->z;
  return loc->front >= front && loc->front < front + (s32)w->width && loc->side >= side && loc->side < side + (s32)w->depth;
}

u16 GetWarpIDByPlayerPosRail(EventData *ed, const RailLocation *loc) {
  for (u32 i = 0; ed->warps && i < ed->warpCount; i++)
    if (RailWarpMatch(&ed->warps[i], loc)) return (u16)i;
  return WARP_ID_NONE;
}

// ---------------------------------------------------------------- triggers

u32 ConvDirToTriggerDir(u32 direction) { return direction < 4 ? direction + 1 : 0; }

// Trigger areas are in whole tiles, unlike warps, and exclude the far edge: x = 5 with width 3
// covers tiles 5, 6 and 7.
BOOL CheckTriggerPositionMatchXZ(const ZoneTrigger *t, const VEC_Vec *pos) {
  if (t->form == FORM_RAIL) return FALSE;
  const s32 x = Tiles(pos->x), z = Tiles(pos->z);
  return x >= t->x && x < t->x + (s32)t->width && z >= t->z && z < t->z + (s32)t->depth;
}

BOOL CheckTriggerPositionMatchXYZ(const ZoneTrigger *t, const VEC_Vec *pos) {
  if (!CheckTriggerPositionMatchXZ(t, pos)) return FALSE;
  const s32 y = World(pos->y);
  // Height is in world units, and the upper bound is excluded here although the warp test includes
  // it.
  return y >= t->height - 2 && y < t->height + 2;
}

static BOOL RailTriggerMatch(const ZoneTrigger *t, const RailLocation *loc) {
  if (t->form != FORM_RAIL || t->x != loc->line) return FALSE;
  // Rail triggers reuse the fields differently from rail warps: z is the first front and depth its
  // length, while width is the first side and height its length.
  const s32 front = t->z, side = (s16)t->width;
  return loc->front >= front && loc->front < front + (s32)t->depth && loc->side >= side &&
         loc->side < side + (s32)(u16)t->height;
}

// Work number 0 means no condition for grid triggers. Rail searches pass always, so there even
// work 0 is read and compared.
static BOOL Condition(const ZoneTrigger *t, EventWork *ew, BOOL always) {
  if (t->work == 0 && !always) return TRUE;
  return *EventWork_GetWkPtr(ew, t->work) == t->value;
}

ZoneTrigger *FindTriggerAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  for (u32 i = 0; ed->triggers && i < ed->triggerCount; i++) {
    ZoneTrigger *t = &ed->triggers[i];
    // Kinds 0 to 4 take part here. Kind 6 is left to the collision search, so the two never return
    // the same trigger.
    if (!CheckTriggerPositionMatchXYZ(t, pos) || t->kind >= TRIGGER_KIND_LIMIT) continue;
    // A kind from 1 to 4 is a direction plus one, so walking in direction 2 needs kind 3. Kind 0
    // is not found by directions 0 to 3, but is when any direction is accepted.
    if (direction != TRIGGER_ANY_DIRECTION && t->kind != ConvDirToTriggerDir(direction)) continue;
    if (Condition(t, ew, FALSE)) return t;
  }
  return nullptr;
}

// Compares only x and z, so a trigger is found at whatever height the position has.
ZoneTrigger *FindQuicksandTrigger(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  for (u32 i = 0; ed->triggers && i < ed->triggerCount; i++) {
    ZoneTrigger *t = &ed->triggers[i];
    if (CheckTriggerPositionMatchXZ(t, pos) && t->kind == ConvDirToTriggerDir(direction) && Condition(t, ew, FALSE))
      return t;
  }
  return nullptr;
}

ZoneTrigger *FindCollidingZoneTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos) {
  for (u32 i = 0; ed->triggers && i < ed->triggerCount; i++) {
    ZoneTrigger *t = &ed->triggers[i];
    if (CheckTriggerPositionMatchXYZ(t, pos) && t->kind == TRIGGER_COLLISION && Condition(t, ew, FALSE)) return t;
  }
  return nullptr;
}

ZoneTrigger *FindTriggerAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc) {
  for (u32 i = 0; ed->triggers && i < ed->triggerCount; i++) {
    ZoneTrigger *t = &ed->triggers[i];
    // Neither kind nor direction is looked at on rails; place and work value decide.
    if (RailTriggerMatch(t, loc) && Condition(t, ew, TRUE)) return t;
  }
  return nullptr;
}

static u16 Script(const ZoneTrigger *t) { return t ? t->script : (u16)SCRID_NONE; }
u16 GetTriggerSCRIDAtPosGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  return Script(FindTriggerAtPosGrid(ed, ew, pos, direction));
}
u16 GetSCRIDOfCollidingTriggerAtLocation(EventData *ed, EventWork *ew, const VEC_Vec *pos) {
  return Script(FindCollidingZoneTriggerAtLocation(ed, ew, pos));
}
u16 GetTriggerSCRIDAtPosRail(EventData *ed, EventWork *ew, const RailLocation *loc) {
  return Script(FindTriggerAtPosRail(ed, ew, loc));
}

// ---------------------------------------------------------------- background events

static BOOL FacingApplies(u32 rule, u32 d) {
  // Rules 0 to 3 each accept one direction, and not in numeric order: rule 1 wants direction 3 and
  // rule 3 wants direction 1. Rule 5 accepts both directions along x, rule 6 both along z, rule 4
  // any, and unknown rules none.
  switch (rule) {
  case 0: return d == 0;
  case 1: return d == 3;
  case 2: return d == 2;
  case 3: return d == 1;
  case 4: return TRUE;
  case 5: return d == 2 || d == 3;
  case 6: return d == 0 || d == 1;
  default: return FALSE;
  }
}

BOOL CheckBGPositionMatchGrid(const BGEntity *b, const VEC_Vec *pos) {
  // A background event fills exactly one tile, given by a and b, with a height band in world units
  // that excludes its top.
  return b->form == FORM_GRID && Tiles(pos->x) == b->a && Tiles(pos->z) == b->b && World(pos->y) >= b->height - 2 &&
         World(pos->y) < b->height + 2;
}

BOOL CheckBGPositionMatchRail(const BGEntity *b, const RailLocation *loc) {
  return b->form == FORM_RAIL && (u16)RailLine(*b) == loc->line && RailFront(*b) == loc->front &&
         RailSide(*b) == loc->side;
}

// A non-null pos selects the grid test; otherwise loc is used and must be valid.
static u16 ProxyEvent(EventData *ed, EventWork *ew, const VEC_Vec *pos, const RailLocation *loc, u32 d) {
  for (u32 i = 0; ed->bgs && i < ed->bgCount; i++) {
    const BGEntity &b = ed->bgs[i];
    if (b.kind >= BG_KINDS) continue;
    if (!(pos ? CheckBGPositionMatchGrid(&b, pos) : CheckBGPositionMatchRail(&b, loc))) continue;
    // A hidden item ignores facing and answers until its flag is set. After that the search goes
    // on, so a later entry at the same place can still answer.
    if (b.kind == BG_HIDDEN_ITEM) {
      if (!EventWork_FlagGet(ew, GetHiddenItemEventFlagNoBySCRID(b.script))) return b.script;
    } else if (FacingApplies(b.facing, d)) {
      return b.script;
    }
  }
  return SCRID_NONE;
}

u16 CheckProxyEntityEvent(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  return ProxyEvent(ed, ew, pos, nullptr, direction);
}
u16 CheckProxyEntityEventGrid(EventData *ed, EventWork *ew, const VEC_Vec *pos, u32 direction) {
  return ProxyEvent(ed, ew, pos, nullptr, direction);
}
u16 CheckProxyEntityEventRail(EventData *ed, EventWork *ew, const RailLocation *loc, u32 direction) {
  return ProxyEvent(ed, ew, nullptr, loc, direction);
}

BGEntity *GetZoneProxiesAndCount(EventData *ed, u32 *count) {
  *count = ed->bgCount;
  return ed->bgs;
}
PersonEntity *GetZoneNPCs(EventData *ed) { return ed->persons; }
u32 GetZoneNPCsCount(EventData *ed) { return ed->personCount; }

void GetBGEntityCenterPosGrid(const BGEntity *bg, VEC_Vec *out) {
  // Half a tile is added to reach the centre: tile 3 gives 0x38000, world unit 56.
  out->x = bg->a * TILE + TILE / 2;
  out->y = bg->height * 4096;
  out->z = bg->b * TILE + TILE / 2;
}

void GetBGEntityPosRail(const BGEntity *bg, RailLocation *out) {
  static constexpr u8 kRailDir[3] = {1, 2, 3};
  out->line = (u16)RailLine(*bg);
  out->kind = 1;
  // Facing rules 0 to 2 become rail directions 1 to 3; the others, including the two-way rules,
  // give 0.
  out->direction = bg->facing < 3 ? kRailDir[bg->facing] : 0;
  out->side = RailSide(*bg);
  out->front = RailFront(*bg);
}

void GetTriggerCenterPos(const ZoneTrigger *t, VEC_Vec *out) {
  // Adds half the area's size to its near corner. With x = 5 and width 3 that is 80 + 24 = 104
  // world units.
  out->x = t->x * TILE + t->width * TILE / 2;
  out->y = t->height * 4096;
  out->z = t->z * TILE + t->depth * TILE / 2;
}

// ---------------------------------------------------------------- changes by scripts

void SetBGEntityLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z) {
  // Rail entries are refused because their a and b hold packed line, front and side values that
  // tile numbers would overwrite.
  if (!ed->bgs || index >= ed->bgCount || ed->bgs[index].form != FORM_GRID) return;
  BGEntity &b = ed->bgs[index];
  b.a = x;
  b.b = z;
  // The height argument counts steps of 16 world units, so 2 is stored as 32, while x and z stay
  // in tiles.
  b.height = height * 16;
}

void SetZoneWarpLocation(EventData *ed, u32 index, s32 x, s32 height, s32 z) {
  if (!ed->warps || index >= ed->warpCount || ed->warps[index].form != FORM_GRID) return;
  ZoneWarp &w = ed->warps[index];
  // Stored as the tile's centre in world units, as CheckWarpPositionMatch expects: tile 2 becomes
  // 40. The field is 16 bits signed, so the largest tile that fits is 2047.
  w.x = (s16)(x * 16 + 8);
  w.height = (s16)(height * 16);
  w.z = (s16)(z * 16 + 8);
}

// The person setters go through this, so a bad index or a rail person makes them do nothing.
static PersonEntity *GridPerson(EventData *ed, u32 index) {
  if (!ed->persons || index >= ed->personCount || ed->persons[index].form != FORM_GRID) return nullptr;
  return &ed->persons[index];
}

void SetZoneNPCLocation(EventData *ed, u32 index, u16 direction, u16 x, s32 height, u16 z) {
  if (PersonEntity *p = GridPerson(ed, index)) {
    p->direction = direction;
    p->x = x;
    // Stored as given, without the factor of 16 that the background and warp setters apply.
    p->height = height;
    p->z = z;
  }
}

void SetZoneNPCMdlID(EventData *ed, u32 index, u16 objCode) {
  if (PersonEntity *p = GridPerson(ed, index)) p->objCode = objCode;
}

void SetZoneNPCSCRID(EventData *ed, u32 index, u16 script) {
  if (PersonEntity *p = GridPerson(ed, index)) p->script = script;
}

// ---------------------------------------------------------------- warp arrival

static u32 Code(u32 direction, u32 width, s32 offset) { return direction << 8 | (width & 0xF) << 4 | ((u32)offset & 0xF); }

// The code holds the direction from bit 8 up, the warp's size in bits 4 to 7 and the tile offset
// in bits 0 to 3. Leaving a side 1 warp with x = 40 and width 3 at world x 72 gives direction 0,
// size 3, offset 2: 0x32. Width is preferred over depth, and a one-tile warp gets size 1, offset
// 0.
u32 ZoneWarp_CalcPosWeightBitsGrid(const ZoneWarp *w, const VEC_Vec *pos) {
  const u32 d = ZoneWarp_GetDirection(w);
  if (w->width > 1) return Code(d, w->width, (World(pos->x) - w->x) / 16);
  if (w->depth > 1) return Code(d, w->depth, (World(pos->z) - w->z) / 16);
  return d * 256 + 16;
}

u32 ZoneWarp_CalcPosWeightBitsRail(const ZoneWarp *w, const RailLocation *loc) {
  const u32 d = ZoneWarp_GetDirection(w);
  // Rails prefer depth over width, the reverse of the grid form, and GetRailWarpOutPos keeps the
  // same order.
  if (w->depth > 1) {
    s32 c = loc->side - (s16)(u16)w->z;
    // Mirror 1 or 2 reverses the count along the side, mirror 0 or 2 along the front. With depth
    // 4, offset 1 becomes 4 - 1 - 1 = 2.
    if (w->mirror == 1 || w->mirror == 2) c = (s32)w->depth - c - 1;
    return Code(d, w->depth, c);
  }
  if (w->width < 2) return d * 256 + 16;
  s32 c = loc->front - (s16)(u16)w->height;
  if (w->mirror == 0 || w->mirror == 2) c = (s32)w->width - c - 1;
  return Code(d, w->width, c);
}

s32 CalcWarpTransferAddend(u32 code, u32 d, BOOL rail, u32 rule, u32 W) {
  // Code 0 carries no size, so the arrival stays at the warp's first position.
  if (code == 0) return 0;
  const u32 f = code >> 8 & 0xF, w = code >> 4 & 0xF;
  s32 c = (s32)(code & 0xF);
  // These pairs of leaving and arriving directions turn between the x and z axes in a way that
  // reverses the order across the warp, so the offset is counted from the other end.
  if ((f == 0 && d == 3) || (f == 1 && d == 2) || (f == 3 && d == 0) || (f == 2 && d == 1)) c = (s32)w - 1 - c;
  // A second reversal on rails can cancel the first, so both must run before the sizes are
  // matched.
  if (rail && ((rule == 0 && (f == 2 || f == 3)) || (rule == 1 && (f == 0 || f == 1)) || rule == 2)) c = (s32)w - 1 - c;
  // Different sizes are lined up by their middles: from size 3 to 5, offset 0 becomes 2 + 0 - 1 =
  // 1, so arrivals use the middle three places.
  if (W != w) {
    const s32 half = (s32)w / 2, halfW = (s32)W / 2;
    const s32 before = c;
    c = halfW + c - half;
    // When one size is odd and the other even there is no shared middle, so one half is moved by a
    // place. From 3 to 4, offsets 0, 1, 2 become 0, 1, 3; from 4 to 3, offsets 0, 1, 2, 3 become
    // 0, 1, 1, 2.
    if (((s32)W - (s32)w) % 2 != 0) {
      if (W % 2 == 1 && before < half) c++;
      else if (W % 2 == 0 && before <= half) c--;
    }
  }
  // Going to a much narrower warp can land outside it: from size 5 to 1, offset 0 gives -2 and
  // offset 4 gives 2, and both are brought to 0.
  if (c > (s32)W - 1) c = (s32)W - 1;
  if (c < 0) c = 0;
  return c;
}

void GetGridWarpOutPos(const ZoneWarp *w, u32 code, VEC_Vec *out) {
  out->x = w->x << 12;
  out->y = w->height << 12;
  out->z = w->z << 12;
  const u32 d = ZoneWarp_GetDirection(w);
  // The offset moves along the wide axis only, a whole tile per step. A one-tile warp ignores the
  // code and uses its own position.
  if (w->width >= 2) out->x += CalcWarpTransferAddend(code, d, FALSE, w->mirror, w->width) * TILE;
  else if (w->depth >= 2) out->z += CalcWarpTransferAddend(code, d, FALSE, w->mirror, w->depth) * TILE;
}

void GetRailWarpOutPos(const ZoneWarp *w, u32 code, RailLocation *out) {
  const u32 d = ZoneWarp_GetDirection(w);
  out->line = (u16)w->x;
  out->kind = 1;
  out->direction = (u8)ConvDirToRailDir(d);
  out->side = (s16)w->z;
  out->front = (s16)w->height;
  if (w->depth >= 2) out->side = (s16)(out->side + CalcWarpTransferAddend(code, d, TRUE, w->mirror, w->depth));
  else if (w->width >= 2) out->front = (s16)(out->front + CalcWarpTransferAddend(code, d, TRUE, w->mirror, w->width));
}

// The kind is set after the arrival is filled, so the filling keeps it.
BOOL SetupZoneWarpArrival(EventData *ed, ZoneSpawnInfo *info, u32 warpIndex, u32 code) {
  // The index is looked up in the zone now in the record, so the destination's entities must be
  // loaded first. A bad index returns before info is touched.
  const ZoneWarp *w = GetZoneWarpByID(ed, warpIndex);
  if (!w) return FALSE;
  InitZoneSpawnInfo(info);
  if (w->form == FORM_RAIL) {
    RailLocation r;
    GetRailWarpOutPos(w, code, &r);
    SetupZoneWarpArrivalRail(info, ed->zone, (u16)warpIndex, w->side, (u16)code, r.line, (u16)r.front, (u16)r.side);
  } else {
    VEC_Vec p;
    GetGridWarpOutPos(w, code, &p);
    SetupZoneWarpArrivalGrid(info, ed->zone, (u16)warpIndex, w->side, (u16)code, p.x, p.y, p.z);
  }
  info->kind = IsWarpDestId256(w) ? SPAWN_REMEMBERED : SPAWN_WARP;
  return TRUE;
}

void SetupWarpParamByWarp(const ZoneWarp *w, ZoneSpawnInfo *info, u16 value) {
  SetupZoneSpawnInfoWarp(info, w->destZone, w->destWarp, value);
}

// ---------------------------------------------------------------- small services

void CityState_Init(u16 *state) {
  state[0] = 0;
  // With 2 here, CityState_ApplyVersionZones changes nothing until the value becomes 0 or 1.
  state[1] = 2;
}

u32 CityState_ApplyVersionZones(u16 *state) {
  // Only 0 and 1 are passed on, as the setting for both version zones; any other value is just
  // returned.
  if (state[1] == 1 || state[1] == 0) {
    SetAllowVersionSpecificZone(0, state[1]);
    SetAllowVersionSpecificZone(1, state[1]);
  }
  return state[1];
}

BOOL IsEntranceCameraTransition(u32 kind) { return kind > 6; }

} // namespace QZ_NS
