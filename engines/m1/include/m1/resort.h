// The visitor town: its records in the game data (residents, people who
// moved out, visitors and the two daily values), the resident data of
// archive 154, the layout grid its buildings stand on, and the field's
// object set that shows it in the lobby zone.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/std.h"

namespace QZ_NS {

// Defines how the visitor town is stored and how it is turned into something the field can show. A
// CityState keeps two lists of ten 24-byte records, and fixed-offset data read through
// CityResidentData describes each resident. For the field, a ResortMap pairs every record with its
// data in an 80-byte slot, and a VisitorTownLayoutGen fills the 8 by 8 grid from a pattern.
// Records therefore exist twice, once in the CityState and once in the slots, and a change to one
// copy has to be carried to the other. The static assertions pin the sizes of the structures whose
// layout must not move.
struct GameData;
struct PlayerInfo;
struct ZoneSpawnInfo;
struct ZoneNPC;
struct FldActor;
struct FldActSys;
struct QJL_ArcTool;
struct EventData;
struct FieldChunk;
struct FieldPropSystem;
struct FieldCamera;
struct Field;
struct GSYS;
struct QJL_WordSet;

enum : u32 {
  CITY_STATE_BYTES = 488,
  CITY_RESIDENTS = 10,
  CITY_RESIDENT_BYTES = 24,
  // Ids run from 0 to 29, while a list has only ten places. A resident's id is thus not an index
  // into a list, and the calls that take an id need a search.
  CITY_RESIDENT_IDS = 30,
  CITY_LEVEL_MAX = 100,
  CITY_LEVEL_LOW = 20,
  CITY_NAME_CHARS = 8,
  CITY_LIST_RESIDENTS = 0,
  CITY_LIST_DEPARTED = 1,
  // A selector, not a bit mask: combining CITY_LIST_RESIDENTS (0) and CITY_LIST_DEPARTED (1) with
  // an OR gives 1, which is the departed list alone. Pass this value to mean both.
  CITY_LIST_BOTH = 2,
  // Lies just past the two real kinds, 0 and 1, so it must not be used to pick a kind's data: 34 +
  // 2 would ask the archive for member 36 instead of a positions table.
  CITY_KIND_UNSET = 2,
  // The union of the three bits below, 1 + 2 + 4. A new daily bit has to be added here too, or a
  // test or clear with this mask passes it by.
  CITY_DAILY_ALL = 7,
  CITY_DAILY_ACTION = 1,
  CITY_DAILY_VISIT = 2,
  CITY_DAILY_TALK = 4,
  CITY_VISITORS = 10,
  CITY_DAILY_B_MAX = 10000,
  CITY_UID_RESIDENT = 128,
  // Resident and visitor ids are 32 apart, enough for ten list places or even all thirty resident
  // ids (128 + 29 = 157) before the visitors' range begins at 160.
  CITY_UID_VISITOR = 160,
  CITY_VISITOR_FLAG = 2720,
  // Archive 154: members 0-29 the residents' data, 34 + kind the positions.
  CITY_RESIDENT_ARCHIVE = 154,
  CITY_POSITIONS_MEMBER = 34,
  // Two halves, residents then visitors or the reverse, of ten byte pairs each: 2 x 10 x 2 = 40.
  CITY_POSITIONS_BYTES = 40,
  CITY_RESIDENT_DATA_BYTES = 48,
  CITY_RESIDENT_BUFFER = 52,
};

// A resident record: occupancy and owner mark, id, level, daily flags, the
// owner's name and trainer id.
struct CityResident {
  // Two values share this byte, so a write to one nibble must keep the other. For example 0x21 is
  // occupancy 1 with owner mark 2.
  u8 status;  // low nibble occupancy, high nibble owner mark
  u8 id;
  // CITY_LEVEL_MAX (100) fits the byte, but a sum must be bounded before it is stored: 250 + 10
  // would be kept as 4.
  u8 level;
  u8 flags;
  u16 name[CITY_NAME_CHARS];
  u32 ownerId;
};
// 4 single bytes, 16 bytes of name and 4 of trainer id make 24 without padding. The lists are
// plain arrays of this record, so another size would shift every later record in the saved town.
static_assert(sizeof(CityResident) == CITY_RESIDENT_BYTES);

struct CityState {
  u16 set;
  u16 kind;
  u32 owner;
  CityResident residents[CITY_RESIDENTS];
  // Begins at byte 248, after the 8-byte head and 10 x 24 bytes of residents. It has the same
  // shape as the first list, which lets one set of list functions serve both.
  CityResident departed[CITY_RESIDENTS];
};
static_assert(sizeof(CityState) == CITY_STATE_BYTES);

struct CityVisitors {
  s16 slots[CITY_VISITORS];
};
struct CityDaily {
  // Setters take a u32 but the storage is 16 bits wide, so anything above 65535 loses its upper
  // part. CITY_DAILY_B_MAX, 10000, is well inside that range.
  u16 a, b;
};

// Fields of a resident's data record.
enum : u32 {
  CITY_DATA_OBJ_CODE_AT = 0,
  CITY_DATA_LAYOUT_VALUE_AT = 2,
  CITY_DATA_LEVEL_KIND1_AT = 4,
  CITY_DATA_LEVEL_KIND0_AT = 6,
  CITY_DATA_DAILY_B_AT = 8,  // three
  CITY_DATA_APPEARANCE_AT = 24,
  CITY_DATA_SCRIPT_HOME1_AT = 28,
  CITY_DATA_SCRIPT_HOME0_AT = 30,
  CITY_DATA_SCRIPT_VISIT1_AT = 32,
  CITY_DATA_SCRIPT_VISIT0_AT = 34,
  CITY_DATA_VISITOR_VALUE_AT = 36,
  CITY_DATA_VISITOR_CHANCE_AT = 38,
  // The two values sit at 40 and 42, directly before the weight at 44. These offsets count bytes,
  // so the next 16-bit value is 2 further on, not 1.
  CITY_DATA_PAGE_VALUES_AT = 40,  // two
  CITY_DATA_WEIGHT_AT = 44,
};

struct CityResidentData {
  QJL_ArcTool *arc;
  u32 member;
  u8 buffer[CITY_RESIDENT_BUFFER];
};
// The total counts an eight-byte pointer: 8 + 4 + 52 = 64. With four-byte pointers it would be 60
// and the build would stop here.
static_assert(sizeof(CityResidentData) == 64);

CityResidentData *CityResidentData_Open(u32 member, HeapID heap);
void CityResidentData_Load(CityResidentData *data, u32 member);
const u8 *CityResidentData_Get(const CityResidentData *data);
void CityResidentData_Close(CityResidentData *data);
u32 CityResidentData_Field16(const u8 *record, u32 at);

// Records.
void CityResident_Init(CityResident *rec, u32 id, const PlayerInfo *owner, u32 level, BOOL setOwner);
void CityResident_SetOwner(CityResident *rec, const PlayerInfo *player);
u32 CityResident_GetOwnerKind(const CityResident *rec);
u32 CityResident_GetID(const CityResident *rec);
// The change is signed, so the same call raises and lowers the level.
BOOL CityResident_AddValue(CityResident *rec, s32 delta);
void CityResident_SetValue(CityResident *rec, u32 value);
BOOL CityResident_IsLeaving(const CityResident *rec);
BOOL CityResident_IsLowValue(const CityResident *rec);
void CityResident_ApplyTalkBonus(CityResident *rec);
BOOL CityResident_HasDailyFlag(const CityResident *rec);
void CityResident_ClearDailyFlag(CityResident *rec);
void CityResident_Sanitize(CityResident *rec);
BOOL CityResident_IsValid(const CityResident *rec);
BOOL CityResident_IsPresent(const CityResident *rec);
void CityResident_Clear(CityResident *rec);
// The list functions receive a bare pointer and no length. It must point at the first of
// CITY_RESIDENTS records, such as a CityState's residents or departed, never at a single record or
// into the middle of a list.
void CityList_PushFront(CityResident *list, const CityResident *rec);
BOOL CityList_IsFull(const CityResident *list);
CityResident *CityList_GetFreeSlot(CityResident *list);

// The town.
u32 CityState_CountResidents(const CityState *city, u32 list);
void CityState_ClearResidents(CityState *city);
void CityState_ClearDeparted(CityState *city);
void CityState_CompactList(CityState *city, u32 list);
BOOL CityState_HasResident(const CityState *city, u32 id, u32 lists);
BOOL CityState_IsCityValid(const CityState *city);
BOOL CityState_IsSet(const CityState *city);
u32 CityState_ApplyVersionZones(const CityState *city);
void CityState_InitDailyPair(CityDaily *daily, const CityState *city, HeapID heap);
void CityState_FillForNewGame(CityState *city, const PlayerInfo *player, HeapID heap);
void CityState_DailyUpdate(GameData *gd, int days, HeapID heap);
void CityState_ApplyDepartures(GameData *gd);
void CityState_ApplyZoneEntryBonus(CityState *city);
void CityState_AddResident(CityState *city, const PlayerInfo *player, const CityResident *rec);
void CityState_AddResidentEx(CityState *city, const PlayerInfo *player, const CityResident *rec, BOOL setOwner);
void CityState_GetResidentPagePairs(const CityState *city, u16 *out, u32 *count, u32 page, HeapID heap);
// A town received from another player made safe to keep.
void CityState_Sanitize(CityState *city, const PlayerInfo *owner);
// The sender's edition (20 or 21) from its version code and trainer id.
u32 IntrudeComm_ResolveVersion(u32 code, u32 trainerId);
ZoneNPC *CityState_CreateResidentNPCs(const CityState *city, BOOL linked, HeapID heap);
ZoneNPC *CityVisitors_CreateNPCs(const CityVisitors *visitors, BOOL linked, u32 kind, HeapID heap);
void GameData_UpdateCityForZone(GameData *gd, const ZoneSpawnInfo *location);
void GameData_DeleteAllActors(GameData *gd, const ZoneSpawnInfo *location);
u32 CityActor_GetResidentIndex(FldActor *actor);
// The visitor-town part of the new-game and continue roads.
void EventFieldFirst_SetupCity(GSYS *gsys);
void EventFieldContinue_SetupCity(GSYS *gsys);

// Visitors and the daily pair (two parts of the visitor-town block).
CityVisitors *GameData_GetCityVisitors(GameData *gd);
CityDaily *GameData_GetCityDaily(GameData *gd);
void CityVisitors_Reset(CityVisitors *v);
BOOL CityVisitors_SetSlot(CityVisitors *v, s16 value, u32 slot);
u32 CityVisitors_Count(const CityVisitors *v);
s16 CityVisitors_Get(const CityVisitors *v, u32 slot);
BOOL CityVisitors_IsSet(const CityVisitors *v, u32 slot);
u32 CityDaily_GetA(const CityDaily *d);
void CityDaily_IncA(CityDaily *d);
void CityDaily_SetA(CityDaily *d, u32 a);
u32 CityDaily_GetB(const CityDaily *d);
void CityDaily_SetB(CityDaily *d, u32 b);
void CityDaily_AddB(CityDaily *d);
// The byte pair i of the residents' or the visitors' half; none past ten.
const u8 *CityPositions_GetResident(const u8 *positions, u32 i);
const u8 *CityPositions_GetVisitor(const u8 *positions, u32 i);

// ---------------------------------------------------------------- the layout grid

enum : u32 {
  RESORT_GRID_SIDE = 8,
  RESORT_PATTERN_BYTES = 1536,
  RESORT_PATTERN_CODES = 64,
  // Levels 0 to 7 fill eight blocks for each parity, so parity 1 at level 3 is block 11 and the
  // last is 15. A level of 8 at parity 0 would land on parity 1's first block, which is why
  // RESORT_LEVEL_MAX is 7.
  RESORT_PATTERN_BLOCKS = 16,  // per kind: parity x 8 + level
  // Works out to (1536 - 128) / 64 = 22 kinds: two bytes for each of the 64 codes are set aside,
  // and a kind takes sixteen blocks of four bytes. A kind of 22 or more would reach outside the
  // pattern's blocks.
  RESORT_PATTERN_KINDS = (RESORT_PATTERN_BYTES - 2 * RESORT_PATTERN_CODES) / (4 * RESORT_PATTERN_BLOCKS),
  RESORT_LEVEL_MAX = 7,
  RESORT_KIND_EMPTY = 0xFF,
  // The same 0xFF as RESORT_KIND_EMPTY, placed in the upper byte with a zero lower byte. Zero is
  // not the empty code, so zeroed cells do not count as cleared ones.
  RESORT_CODE_EMPTY = 0xFF00,
};

struct VisitorTownResidentSlot {
  u16 used;
  u8 unused[2];
  u8 data[CITY_RESIDENT_DATA_BYTES];
  // Held by value, not as a pointer into the CityState. Editing it leaves the town's own record
  // unchanged until it is copied back.
  CityResident record;
  u16 extra1, extra2;
};
static_assert(sizeof(VisitorTownResidentSlot) == 80);

struct VisitorTownCell {
  u16 code, block;
};
struct VisitorTownGrid {
  // Indexed row first, whereas VisitorTownGrid_SetCell and VisitorTownGrid_GetCell take the column
  // first. Column 2, row 5 is cells[5][2], the cell at position 42 of 64.
  VisitorTownCell cells[RESORT_GRID_SIDE][RESORT_GRID_SIDE];  // [row][column]
};
static_assert(sizeof(VisitorTownGrid) == 256);

// Carries state from VisitorTownLayoutGen_Setup to VisitorTownLayoutGen_FillGrid. The second gets
// neither the town nor the data reader, so what it needs from the residents has to be in here
// beforehand.
struct VisitorTownLayoutGen {
  MATHRandContext32 rand;
  u16 range;
  u16 idSum;
  s32 count;
  u32 seed;
};

VisitorTownResidentSlot *VisitorTownResidents_FindSlotByID(VisitorTownResidentSlot *slots, u32 id);
void VisitorTownResidentSlot_Clear(VisitorTownResidentSlot *slot);
void VisitorTownResidentSlot_Set(VisitorTownResidentSlot *slot, const CityResident *rec, const u8 *extra,
                                 const u8 *data);
void VisitorTownResidentSlot_WriteRecord(VisitorTownResidentSlot *slot, const CityResident *rec);
void VisitorTownResidentSlot_ReadRecord(const VisitorTownResidentSlot *slot, CityResident *out);
void VisitorTownGrid_Clear(VisitorTownGrid *grid);
void VisitorTownGrid_SetCell(VisitorTownGrid *grid, u32 column, u32 row, u16 code, u16 block);
u32 VisitorTownGrid_GetCell(const VisitorTownGrid *grid, u32 column, u32 row);
BOOL VisitorTownGrid_Contains(const VisitorTownGrid *grid, u32 kind, u32 block);
void VisitorTownLayoutGen_Clear(VisitorTownLayoutGen *gen);
void VisitorTownLayoutGen_Setup(VisitorTownLayoutGen *gen, const CityState *city, CityResidentData *reader);
void VisitorTownLayoutGen_FillGrid(VisitorTownLayoutGen *gen, const u8 *pattern, VisitorTownGrid *grid);
u32 VisitorTownLayoutGen_GetParity(u32 sum, u32 column, u32 row);

// ---------------------------------------------------------------- the field's object set

struct ResortMap {
  u8 kind;
  u8 linked;
  VisitorTownResidentSlot *slots;
  // A pointer to the town itself, unlike the copies in the slots, so the CityState must outlive
  // its use through this map.
  CityState *city;
  CityResidentData *reader;
  QJL_ArcTool *arc;
  u8 *pattern;
  VisitorTownGrid grid;
  u8 *slotValues;
  VisitorTownLayoutGen gen;
  FldActSys *actors;
  HeapID heap;
};

enum : u32 {
  RESORT_PEOPLE_RECORD = 8,
  RESORT_CAMERA_FILE = 36,
};

ResortMap *ResortMap_Create(HeapID heap);
void ResortMap_Clear(ResortMap *map);
void ResortMap_Free(ResortMap *map);
void ResortMap_FreeResources(ResortMap *map);
void ResortMap_Setup(ResortMap *map, CityState *city, BOOL linked, HeapID heap);
void ResortMap_LoadResources(ResortMap *map, HeapID heap);
void ResortMap_SetCityState(ResortMap *map, CityState *city, BOOL linked);
u32 ResortMap_ApplyCellToChunk(ResortMap *map, void *planeGrid, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 cellX, u32 cellZ, HeapID heap);
void ResortMap_HideAbsentEntities(ResortMap *map, EventData *events, BOOL linked, HeapID heap);
void ResortMap_SetCameraDefaults(ResortMap *map, FieldCamera *camera, HeapID heap);
void ResortMap_BindActorSystem(ResortMap *map, FldActSys *actors);
u32 ResortMap_GetResidentCount(const ResortMap *map);
u32 ResortMap_GetTownKind(const ResortMap *map);
BOOL ResortMap_IsLinkedWorld(const ResortMap *map);
// Takes a resident's id (0 to 29), not a slot number from 0 to 9.
VisitorTownResidentSlot *ResortMap_GetResidentSlot(ResortMap *map, u32 id);
const u8 *ResortMapSlot_GetResidentData(const VisitorTownResidentSlot *slot);
CityResident *ResortMapSlot_GetRecord(VisitorTownResidentSlot *slot);
void ResortMap_SyncFromCityState(ResortMap *map);
// The counterpart of ResortMap_SyncFromCityState. Syncing again before slot changes have been
// written back would replace them with the town's older records.
void ResortMap_WriteBack(ResortMap *map);
void ResortMap_RemoveResident(ResortMap *map, u32 id);
void ResortMap_RaiseResidentLevel(ResortMap *map, u32 id);
void ResortMap_ClearResidentFlag(ResortMap *map, u32 id);
BOOL ResortMap_GetResidentFlag(ResortMap *map, u32 id);
void ResortMap_SetResidentNameWord(ResortMap *map, QJL_WordSet *set, u32 id, u32 slot, HeapID heap);
void Field_LoadVisitorTown(GameData *gd, Field *field);

}  // namespace QZ_NS
