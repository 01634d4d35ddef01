// The miscellaneous block (save block 68): the last 32 trainer ids met and
// 256 one-bit flags; the visitor-town block (save block 43); the city
// block's accessors and the random-match counters.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  MISC_SAVE_SIZE = 252,
  MISC_MET_TRAINERS = 32,
  MISC_FLAGS = 256,
  VISITOR_TOWN_SIZE = 732,
  VISITOR_TOWN_RESIDENTS = 20,
  VISITOR_TOWN_RESIDENT_SIZE = 24,
  CITY_STATE_SIZE = 488,
  CITY_MY_CITY_AT = 488,
  CITY_VALUE_AT = 508,
  RND_MATCH_SIZE = 66,
  RND_MATCH_ROWS = 11,
  RND_MATCH_COLUMNS = 3,
};

struct MiscSave {
  u32 metTrainers[MISC_MET_TRAINERS];
  u32 metCount;
  u32 flags[MISC_FLAGS / 32];
  u8 unused[88];
};
static_assert(sizeof(MiscSave) == MISC_SAVE_SIZE, "the miscellaneous block");

u32 getSizeofHollow_RivalData(void);
void clearHollowRivalData(void *block);
MiscSave *getHollow_RivalData(SaveControl *save);
void Misc_AddMetTrainer(MiscSave *block, u32 id);
BOOL Misc_IsMetTrainer(const MiscSave *block, u32 id);
BOOL Misc_GetFlag(const MiscSave *block, u32 n);
void Misc_SetFlag(MiscSave *block, u32 n);

u32 VisitorTownSave_GetSize(void);
void VisitorTownSave_Init(void *block);
void *SaveControl_GetVisitorTownSave(SaveControl *save);

// The visitor town's own set-up of its block's parts.
void VisitorTown_InitState(void *block);
void VisitorTown_ClearList(s16 *list);
void VisitorTown_InitCounter(u8 *counter);

u8 *CitySave_GetMyCity(void *block);
u8 *CitySave_GetCityValue(void *block);

void RndMatchData_Init(void *record);
u32 RndMatchData_GetParam(const void *record, u32 row, u32 column);
void RndMatchData_SetParam(void *record, u32 row, u32 column, s32 value);
void RndMatchData_IncParam(void *record, u32 row, u32 column);

}  // namespace QZ_NS
