// Species data: the 60-byte personal records behind a one-record cache,
// growth tables, level-up learnsets, the regional order and the resident
// species names; and the move records.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct QJL_MsgData;

enum : u32 {
  ARC_MESSAGES = 2,
  ARC_PERSONAL = 16,
  ARC_GROWTH = 17,
  ARC_LEARNSET = 18,
  ARC_MOVES = 21,
  PERSONAL_SIZE = 60,
  PERSONAL_REGIONAL_MEMBER = 668,
  PERSONAL_NOTHING_CACHED = 651,
  GROWTH_ENTRIES = 101,
  LEARNSET_ENTRIES = 26,
  LEARNSET_BYTES = 104,
  LEARNSET_END = 0xFFFFFFFFu,
  MSG_SPECIES_NAMES = 70,
  MOVE_SIZE = 36,
  LEGEND_SPECIES = 12,
};

// Field ids of QVL_PersonalGetParam the creature library reads.
enum : u32 {
  PERSONAL_TYPE_1 = 6,
  PERSONAL_TYPE_2 = 7,
  PERSONAL_SEX_RATIO = 20,
  PERSONAL_FRIENDSHIP = 22,
  PERSONAL_GROWTH = 23,
  PERSONAL_ABILITY_1 = 26,
  PERSONAL_ABILITY_2 = 27,
  PERSONAL_ABILITY_HIDDEN = 28,
  PERSONAL_FORM_RECORD = 30,
  PERSONAL_FORM_COUNT = 32,
  PERSONAL_MACHINES = 39,
  PERSONAL_TUTORS = 43,
};

struct QVL_Personal {
  u8 bytes[PERSONAL_SIZE];
};

extern QJL_MsgData *g_QVLSpeciesNamesResident;

void QVL_PersonalArcInit(HeapID heap);
void QVL_PersonalInit(HeapID heap);
u32 QVL_PersonalGetDatID(u32 species, u32 form);
void QVL_PersonalFetchQZ2(u32 species, u32 form, QVL_Personal *dest);
QVL_Personal *QVL_PersonalLoadQZ2(u32 species, u32 form);
QVL_Personal *QVL_PersonalLoad(u32 species, u32 form, HeapID heap);
void QVL_PersonalFree(QVL_Personal *record);
u32 QVL_PersonalGetParam(const QVL_Personal *record, u32 id);
u32 QVL_PersonalGetParamSingle(u32 species, u32 form, u32 id);
u32 GetPersonalAbilCount(const QVL_Personal *record);
BOOL isGenderlessOrSetGender(u32 ratio);
// The regional order table; `count` gets the species it lists, `entries`
// the table's length in entries.
u16 *QVL_PersonalLoadRegionalZuvTable(HeapID heap, u32 *count, u32 *entries = nullptr);
void QVL_GrowTblRead(u32 group, u32 *dest);
u32 QVL_GrowTblGetLvExp(u32 group, u32 level);
void QVL_LearnsetLvUpLoad(u32 species, u32 form, u32 *dest);
BOOL LearnsetEntry_IsEnd(u32 entry);
u32 LearnsetEntry_GetLevel(u32 entry);
u32 LearnsetEntry_GetMove(u32 entry);
void QVL_SpeciesNamesResidentInit(HeapID heap);
BOOL QVL_VskIsLegendNational(u32 species);
BOOL QVL_VskIsBadVrensNo(u32 species);
// The species' name from the resident names, 11 characters with the end
// code (all end codes when the names are not loaded).
void VskData_SpeciesName(u32 species, u16 *out);
// A record of `size` bytes of a data archive's member; a shorter or
// missing member is named in one line and reads as cleared.
void VskData_ReadMember(u32 arc, u32 member, void *buffer, u32 size);

// Move records (archive 21, member = move).
const u8 *QVL_MoveGetData(u32 move);
u32 QVL_MoveGetParam(u32 move, u32 property);
u32 QVL_MoveGetParamCore(const u8 *record, u32 property);
BOOL getMoveFlag(u32 move, u32 bit);
BOOL QVL_MoveGetFlagCore(const u8 *record, u32 bit);
u16 QVL_MoveGetConditionParam(u32 move);
u32 QVL_MoveGetStatChangeStat(u32 move);
u32 QVL_MoveGetStatChangeStage(u32 move, u32 slot, s32 *stage);
u32 QVL_MoveGetMaxPP(u32 move, u32 ppUps);
u32 GetMoveWeather(u32 move);
u32 QVL_MoveGetQuality(u32 move);
u32 QVL_MoveGetType(u32 move);
u32 QVL_MoveGetBasePower(u32 move);
u32 QVL_MoveGetCategory(u32 move);
BOOL QVL_MoveIsAlwaysHit(u32 move);
BOOL QVL_MoveIsAlwaysCrit(u32 move);
BOOL QVL_MoveIsDamaging(u32 move);
void QVL_MoveInitDataCache(u32 count, HeapID heap);
void QVL_MoveFreeDataCache(void);
BOOL QVL_MoveIsDataCachePresent(void);

} // namespace QZ_NS
