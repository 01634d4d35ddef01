// Block 42: the musical's props, equipment, show counts, last photo and
// whether a downloaded program is stored.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  MUSICAL_SAVE_SIZE = 676,
  MUSICAL_PROPS = 100,
  MUSICAL_EQUIPS = 8,
  MUSICAL_GIFTS = 10,
  MUSICAL_NAME_CHARS = 37,
  MUSICAL_PROP_KINDS = 4,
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

}  // namespace QZ_NS
