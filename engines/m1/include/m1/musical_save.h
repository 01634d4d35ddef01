// Block 42: the musical's props, equipment, show counts, last photo and
// whether a downloaded program is stored; extra block 6: the downloaded
// program itself and the steps that write it.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;

enum : u32 {
  MUSICAL_SAVE_SIZE = 676,
  MUSICAL_PROPS = 100,
  MUSICAL_EQUIPS = 8,
  MUSICAL_GIFTS = 10,
  MUSICAL_NAME_CHARS = 37,
  MUSICAL_PROP_KINDS = 4,
  MUSICAL_DIST_SIZE = 130048,
  MUSICAL_DIST_BUFFER = 131072,
  MUSICAL_DIST_HEADER = 16,  // the data size, then 12 zero bytes
  MUSICAL_DIST_DATA_MAX = MUSICAL_DIST_SIZE - MUSICAL_DIST_HEADER,
};

struct MusicalSave {
  u8 shot[432];
  u8 equips[MUSICAL_EQUIPS][6];
  u8 gifts[MUSICAL_GIFTS][4];
  u16 name[MUSICAL_NAME_CHARS];
  u16 shows;
  u16 wins;
  u16 points;
  u8 props[32];
  u8 newProps[32];
  u8 kindCounts[MUSICAL_PROP_KINDS];
  u8 lastPoints;
  u8 program;
  u8 hasDistProgram;
  u8 dressingRoomVisited;
  u8 unused[4];
};
static_assert(sizeof(MusicalSave) == MUSICAL_SAVE_SIZE, "the musical block");

u32 MusicalSave_GetSize(void);
MusicalSave *getAddressOfMusicalDataInfo(SaveControl *save);
void MusicalSave_Init(void *block);
void MusicalSave_ClearEquips(MusicalSave *block);
u8 *MusicalSave_GetEquips(MusicalSave *block);
void MusicalSave_AddProp(MusicalSave *block, u32 prop);
BOOL MusicalSave_HasProp(const MusicalSave *block, u32 prop);
BOOL MusicalSave_IsPropNew(const MusicalSave *block, u32 prop);
void MusicalSave_ClearNewProps(MusicalSave *block);
u32 MusicalSave_CountProps(const MusicalSave *block);
BOOL MusicalSave_HasAllProps(const MusicalSave *block);
BOOL MusicalSave_HasShot(const MusicalSave *block);
u8 *MusicalSave_GetShot(MusicalSave *block);
u8 *MusicalSave_GetAudienceGift(MusicalSave *block, u32 i);
u32 MusicalSave_GetShowCount(const MusicalSave *block);
void MusicalSave_IncShowCount(MusicalSave *block);
u32 MusicalSave_GetWinCount(const MusicalSave *block);
void MusicalSave_IncWinCount(MusicalSave *block);
void MusicalSave_AddTotalPoints(MusicalSave *block, u32 points);
u32 MusicalSave_GetTotalPoints(const MusicalSave *block);
u32 MusicalSave_GetPropKindCount(const MusicalSave *block, u32 kind);
void MusicalSave_SetPropKindCount(MusicalSave *block, u32 kind, u32 count);
u32 MusicalSave_GetLastPoints(const MusicalSave *block);
void MusicalSave_SetLastPoints(MusicalSave *block, u32 points);
u32 MusicalSave_GetProgram(const MusicalSave *block);
void MusicalSave_SetProgram(MusicalSave *block, u32 program);
BOOL MusicalSave_HasDistProgram(const MusicalSave *block);
void MusicalSave_SetHasDistProgram(SaveControl *save, u32 has);
u16 *MusicalSave_GetName(MusicalSave *block);
BOOL MusicalSave_GetDressingRoomVisited(const MusicalSave *block);
void MusicalSave_SetDressingRoomVisited(MusicalSave *block, BOOL visited);

// A downloaded program's work: the loaded extra block and the write's step.
struct MusicalDistWork {
  HeapID heap;
  u8 loaded;  // the stored program was read back
  u8 step;
  u32 size;
  u8 *area;  // null when the save control gave no area
  u8 *data;  // area + 16
  GameData *gameData;
  void *buffer;
};

u32 MusicalDist_GetSaveSize(void);
void *MusicalDist_InitBlock(void *area);
MusicalDistWork *MusicalDist_Load(GameData *gd, HeapID heap);
void MusicalDist_Free(MusicalDistWork *work);
MusicalDistWork *MusicalDist_StartWrite(GameData *gd, const void *data, u32 size, HeapID heap);
// 1 once the write has ended (saved, failed, or nothing to save).
u32 MusicalDist_WriteStep(MusicalDistWork *work);
u8 *MusicalDist_GetData(MusicalDistWork *work);
// The stored size, never more than the area holds.
u32 MusicalDist_GetDataSize(MusicalDistWork *work);

}  // namespace QZ_NS
