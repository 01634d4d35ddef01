// The creature index application: its parameter record, its work and state
// machine, the records it hands its screens, and the services the screens
// share (species lists, search criteria, habitat lists and summaries).
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the creature index as a state machine that moves between separate screens. VoskzuvWork
// carries what outlives a single screen: the species lists, the search criteria, the detail page
// and the current and next state. Each screen has its own parameter record, which brings in its
// data and takes back a result code that tells where to go next. The shared services build the
// lists and habitat records that those screens show.
struct ClActUnit;
struct ClActor;
struct EventWork;
struct GameData;
struct PlayerInfo;
struct QJL_ArcTool;
struct VoskZuvSave;
struct VoskzuvHabitatSave;

enum : u32 {
  VOSKZUV_HEAP = 105,
  VOSKZUV_HEAP_SIZE = 0x10000,
  VOSKZUV_STATE_COUNT = 14,
  // The last state, one below VOSKZUV_STATE_COUNT, so a new state means raising both numbers.
  VOSKZUV_STATE_END = 13,

  VOSKZUV_OVERLAY_DETAIL = 298,
  VOSKZUV_OVERLAY_LIST = 299,
  VOSKZUV_OVERLAY_SEARCH = 300,
  VOSKZUV_OVERLAY_OPEN = 301,
  VOSKZUV_OVERLAY_HABITAT = 303,
  VOSKZUV_OVERLAY_AREA_LIST = 304,

  VOSKZUV_SPECIES_MAX = 649,
  VOSKZUV_FIRST_HIDDEN_SPECIES = 494,
  VOSKZUV_ARC_SEARCH = 97,
  VOSKZUV_SEARCH_REGIONAL_ORDER = 4,
  VOSKZUV_ARC_HABITAT = 296,
  VOSKZUV_HABITAT_ROWS = 57,
  VOSKZUV_HABITAT_ENTRIES = 30,
  VOSKZUV_HABITAT_TYPES = 3,
  VOSKZUV_HABITAT_SEASONS = 4,
  // The 10-byte head plus 30 records of 28 bytes: 10 + 840 = 850. Change any of the three and this
  // must follow.
  VOSKZUV_AREA_FILE_SIZE = 850,
  VOSKZUV_AREA_FILE_HEAD = 10,
  VOSKZUV_AREA_RECORD_SIZE = 28,
  VOSKZUV_AREA_FILE_NONE = 24,
  // The flags don't run in type order: 2439 belongs to type 1 and 2437 to type 2, so they can't be
  // worked out by adding the type to a base. Type 0 has no flag in this list.
  VOSKZUV_FLAG_HABITAT_TYPE1 = 2439,
  VOSKZUV_FLAG_HABITAT_TYPE2 = 2437,
};

// Index modes kept in the save block.
enum : u32 { VOSKZUV_MODE_REGIONAL = 0, VOSKZUV_MODE_NATIONAL = 1, VOSKZUV_MODE_HABITAT = 2 };

// The caller's record: filled by the field, `exitToField` by the index.
struct VoskzuvParam {
  GameData *gameData;
  VoskZuvSave *voskzuv;
  PlayerInfo *playerInfo;
  u16 startMode;
  u16 exitToField;
};
// Three 8-byte pointers put startMode at 24; the two u16 fields end at 28 and pointer alignment
// pads the record to 32. The check therefore holds only with 64-bit pointers.
static_assert(offsetof(VoskzuvParam, startMode) == 24 && sizeof(VoskzuvParam) == 32, "the index's parameter");

struct VoskzuvSearchCriteria {
  u8 scope;
  u8 order;
  u8 initial;
  u8 type1;
  u8 type2;
  u8 colour;
  u8 shape;
};
static_assert(sizeof(VoskzuvSearchCriteria) == 7, "the search criteria");

struct VoskzuvActorTemplate {
  s16 x, y;
  u16 sequence;
  u8 priority;
  u8 bgPriority;
  u32 chars;
  u32 palette;
  u32 cells;
  u16 unused;
  u16 surface;
};
static_assert(sizeof(VoskzuvActorTemplate) == 24, "an index actor's template");

// The screens' records.
struct VoskzuvOpenParam {
  GameData *gameData;
  PlayerInfo *playerInfo;
  // Result codes are private to each screen: 1 is close here and in the list, but back in the
  // search, habitat and area list records. Don't share one decoding between them.
  u32 result;  // 0 back, 1 close, 2 opened
};

struct VoskzuvListParam {
  GameData *gameData;
  VoskZuvSave *voskzuv;
  u16 isSearchResult;
  u16 count;
  u16 *list;
  u32 result;  // 0 back, 1 close, 2 mode changed, 3 detail, 4 search, 5 habitat mode
};

struct VoskzuvSearchParam {
  GameData *gameData;
  VoskZuvSave *voskzuv;
  VoskzuvSearchCriteria *criteria;
  // Zero already means found, so a cleared record reads as a successful search. Any other way out
  // has to store 1 or 2.
  u32 result;  // 0 found, 1 back, 2 close
  u16 *list;
  u16 count;
};

struct VoskzuvDetailParam {
  GameData *gameData;
  // Pages count from 1, so 0 is not a page.
  u32 page;  // 1 info, 2 map, 3 cry, 4 form
  u16 *list;
  u16 count;
  // A position in list, not a species number, so it has to stay below count.
  u16 index;
  u32 result;  // 0 habitat of a place, 1 close, 2 back to the list
  u32 listMode;
  u16 placeZone;
};

// The detail application's page tables: Init, Main, Exit, Command, Draw.
struct VoskzuvDetailProcSys;
struct VoskzuvDetailCommon;
typedef int (*VoskzuvDetailPhaseFunc)(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                                      VoskzuvDetailCommon *common);
typedef void (*VoskzuvDetailCommandFunc)(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                                         VoskzuvDetailCommon *common, u32 command);
typedef void (*VoskzuvDetailDrawFunc)(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                                      VoskzuvDetailCommon *common);
struct VoskzuvDetailProcFuncs {
  VoskzuvDetailPhaseFunc init;
  VoskzuvDetailPhaseFunc main;
  VoskzuvDetailPhaseFunc exit;
  VoskzuvDetailCommandFunc command;
  VoskzuvDetailDrawFunc draw;
};

// Habitat data.
struct VoskzuvHabitatRow {
  u16 flag;
  u16 zone;
  u8 member;
  u8 unused;
};
static_assert(sizeof(VoskzuvHabitatRow) == 6, "a habitat table row");

struct VoskzuvHabitatEntry {
  u16 species;
  // One byte for each habitat type and season: 3 types times 4 seasons gives the 12, and form runs
  // parallel to it.
  u8 present[12];
  u8 form[12];
  u8 state;  // 0 empty, 1 not seen, 2 seen, 3 caught
  u8 spare;
};
static_assert(sizeof(VoskzuvHabitatEntry) == 28, "a habitat entry");

struct VoskzuvHabitatArea {
  u16 zone;
  u16 seasonal[VOSKZUV_HABITAT_TYPES];
  u32 habitatClass;
  VoskzuvHabitatEntry entries[VOSKZUV_HABITAT_ENTRIES];
  u32 typeState[VOSKZUV_HABITAT_TYPES];
  u32 complete;
};

struct VoskzuvHabitatParam {
  GameData *gameData;
  u32 areaCount;
  // An area takes 868 bytes, so 57 of them take 49476. That is about three quarters of the 65536
  // bytes in VOSKZUV_HEAP_SIZE and far too much for a stack.
  VoskzuvHabitatArea areas[VOSKZUV_HABITAT_ROWS];
  u32 result;  // 0 close, 1 back, 2 a species chosen
};

struct VoskzuvAreaSummary {
  u16 zone;
  u8 typePresent[VOSKZUV_HABITAT_TYPES];
  u32 typeState[VOSKZUV_HABITAT_TYPES];
  // No mark is 4, not 0, so clearing a row doesn't give it a valid mark kind; each entry has to be
  // set.
  u32 markKind[VOSKZUV_HABITAT_TYPES];  // 1 stamp due, 2 caught stamp, 3 seen stamp, 4 none
  u32 typeUnlocked[VOSKZUV_HABITAT_TYPES];
};

struct VoskzuvAreaListParam {
  GameData *gameData;
  u8 areaCount;
  VoskzuvAreaSummary rows[VOSKZUV_HABITAT_ROWS];
  u32 result;  // 0 close, 1 back, 2 an area, 3 national, 4 regional
};

// An area file as read: zero past what the member holds, at most 850 bytes.
struct VoskzuvAreaFile {
  // Records past a short member's end read as zeros, so code can step through all 30 without
  // knowing the member's length.
  u8 bytes[VOSKZUV_AREA_FILE_SIZE];
};

// The application's work.
struct VoskzuvWork {
  VoskzuvParam *param;
  QJL_ProcMgr *procMgr;
  u32 procStatus;
  u16 *list;
  u16 listCount;
  u16 isSearchResult;
  // Kept apart from list, with its own count and its own free function, so that the habitat
  // species can be dropped while the main list stays.
  u16 *habitatSpecies;
  u16 habitatSpeciesCount;
  VoskzuvSearchCriteria criteria;
  u32 state;
  u32 nextState;
  u32 detailPage;
  u32 fromHabitat;
  // The detail screen can lead to a place's habitat (result 0), and the habitat screen to a
  // species (result 2). Which way the player came has to be remembered for back to return there.
  u32 habitatFromDetail;
  // Untyped because each screen has a different record; read it only as the type that belongs to
  // the screen of the current state.
  void *subParam;
};

typedef u32 (*VoskzuvStateFunc)(VoskzuvWork *work);

extern PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS;
int Voskzuv_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Voskzuv_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Voskzuv_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
u32 Voskzuv_SetNextState(VoskzuvWork *work, u32 state);
void Voskzuv_FreeList(VoskzuvWork *work);
void Voskzuv_FreeHabitatList(VoskzuvWork *work);

// The screens the states start.
extern PROC_FUNCTIONS VOSKZUV_OPEN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VoskzuvList_ProcFunctions;
extern PROC_FUNCTIONS VOSKZUV_DETAIL_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VoskzuvSearch_ProcFunctions;
extern PROC_FUNCTIONS VoskzuvHabitat_ProcFunctions;
extern PROC_FUNCTIONS VoskzuvAreaList_ProcFunctions;
extern VoskzuvDetailProcFuncs VOSKZUV_DETAIL_MAP_PROC_FUNCS;
extern VoskzuvDetailProcFuncs VOSKZUV_DETAIL_VOICE_PROC_FUNCS;
extern VoskzuvDetailProcFuncs VOSKZUV_DETAIL_FORM_PROC_FUNCS;

// Shared services.
u16 VoskzuvCommon_CreateList(VoskZuvSave *voskzuv, u16 **list, HeapID heap);
u16 VoskzuvSearchEngine_LoadList(BOOL regional, HeapID heap, u16 **list);
void VoskzuvCommon_SelectSeen(VoskZuvSave *voskzuv, const u16 *list, u32 count);
BOOL VoskzuvCommon_IsFirstShown(VoskZuvSave *voskzuv);
void VoskzuvCommon_InitCriteria(VoskZuvSave *voskzuv, VoskzuvSearchCriteria *criteria);
void VoskzuvCommon_WipeIn(HeapID heap);
void VoskzuvCommon_WipeOut(HeapID heap);
void VoskzuvCommon_ScrollBGs(u32 frameA, u32 frameB, u32 *counter);
ClActor *VoskzuvCommon_CreateActor(ClActUnit *unit, const VoskzuvActorTemplate *t, HeapID heap);
// The caller keeps the angle and value between frames. A 16-bit angle wraps from 65535 to 0 by
// itself, so stepping needs no range check.
void VoskzuvCommon_StartGlow(u16 *angle, s32 *value);
void VoskzuvCommon_StepGlow(u16 *angle, s32 *value);
u32 VoskzuvCommon_GetAreaFile(u32 zone);
void VoskzuvCommon_ReadAreaFile(QJL_ArcTool *archive, u32 member, VoskzuvAreaFile *file);
BOOL VoskzuvCommon_IsInHabitat(VoskZuvSave *voskzuv, const u8 *record, u32 type, u32 season, u32 seasonal);
u16 *VoskzuvCommon_CreateSpeciesList(const VoskzuvAreaFile *file, VoskZuvSave *voskzuv, u32 type, u32 season,
                                     u32 *count, HeapID heap);
u16 VoskzuvCommon_LoadHabitatSpecies(VoskZuvSave *voskzuv, VoskzuvHabitatSave *habitatSave, u16 **list, HeapID heap);
// Call this before IsAreaShown or CountAreas, which take the availability array as const input and
// so can't fill it.
void VoskzuvCommon_GetConditions(u32 *availability, EventWork *eventWork);
BOOL VoskzuvCommon_IsAreaShown(const VoskzuvAreaFile *file, const u32 *availability);
u32 VoskzuvCommon_CountAreas(EventWork *eventWork, QJL_ArcTool *archive, const u32 *availability);
void VoskzuvCommon_GetHabitatStates(u32 *states, const VoskzuvAreaFile *file, VoskZuvSave *voskzuv);
void VoskzuvCommon_BuildHabitatList(VoskzuvHabitatSave *habitatSave, VoskzuvHabitatParam *record, BOOL oneArea);
void VoskzuvCommon_BuildHabitatSummary(VoskzuvHabitatSave *habitatSave, VoskzuvAreaListParam *record);

} // namespace QZ_NS
