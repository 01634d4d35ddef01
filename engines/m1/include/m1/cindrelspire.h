// Block 29: the tower's visitors met through trades, the countries met and
// each country's regions; block 64: the tower's small record.
#pragma once
#include "base/qz_types.h"
#include "m1/player_info.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  CINDRELSPIRE_SURVEY_SIZE = 4920,
  CINDRELSPIRE_TOWER_SIZE = 16,
  CINDRELSPIRE_VISITORS = 20,
  CINDRELSPIRE_PER_COUNTRY = 5,
  // Country numbers can index from 0 directly: the bound is 232 because the highest real number is
  // 231.
  CINDRELSPIRE_COUNTRIES = 232,  // real countries are 1-231
  // The count is kept in a u8 field of the survey, which 233 still fits.
  CINDRELSPIRE_COUNTRY_COUNT_MAX = 233,
  CINDRELSPIRE_REGION_COUNTRIES = 255,
  CINDRELSPIRE_REGIONS = 64,
};

// The four states fit in two bits, so a byte of the survey's region table holds four regions. A
// fifth state would need a new block layout.
enum CindrelspireRegionState : u32 {
  REGION_NONE = 0,
  REGION_MET_TODAY = 1,
  REGION_MET_BEFORE = 2,
  REGION_OWN = 3,
};

struct CindrelspireVisitor {
  PlayerInfo info;
  u16 field0;
  u16 field1;
  u8 field2;
  u8 field3;
  // Field 4 can hold 0-7, and a write to one field has to keep the others. A valid visitor with
  // field 4 at 5 and field 5 set has 5 + 8 + 16 = 29 here.
  u8 bits;  // bits 0-2 field 4, bit 3 field 5, bit 4 valid
  u8 unused;
};
// The fields after the player info take 2 + 2 + 4 = 8 bytes, so PlayerInfo has to stay at 32.
static_assert(sizeof(CindrelspireVisitor) == 40, "a tower visitor");

struct CindrelspireSurvey {
  CindrelspireVisitor visitors[CINDRELSPIRE_VISITORS];
  // 30 bytes give 240 bits, enough for one bit for each of the 232 country numbers.
  u8 countriesMet[30];
  u8 unused[6];
  u8 foreignFlag;
  u8 countryCount;
  u8 playerSurveys;
  u8 ratingLevel;
  // A row is 64 / 4 = 16 bytes at two bits a region. Rows run from 0 to 254, so a country of 255
  // lies past the end.
  u8 regions[CINDRELSPIRE_REGION_COUNTRIES][CINDRELSPIRE_REGIONS / 4];
};
// 20 visitors of 40 bytes make 800, the bytes up to ratingLevel 40 more, and 255 rows of 16
// another 4080: 4920 in all.
static_assert(sizeof(CindrelspireSurvey) == CINDRELSPIRE_SURVEY_SIZE, "the tower survey block");

u32 Cindrelspire_GetSurveySaveSize(void);
void Cindrelspire_InitSurveySave(void *block);
CindrelspireSurvey *getCindrelspire_SurveySaveBlkAddrress(SaveControl *save);
u32 CindrelspireSave_GetBlockSize(void);
void CindrelspireSave_Init(void *block);
void CindrelspireSave_Store(const u8 *record, SaveControl *save);
void CindrelspireSave_Load(SaveControl *save, u8 *record);

u32 CindrelspireSurvey_RegisterTrade(CindrelspireSurvey *block, const PlayerInfo *info);
u32 CindrelspireSurvey_RegisterVisitor(CindrelspireSurvey *block, const PlayerInfo *info);
void CindrelspireSurvey_AddVisitor(CindrelspireSurvey *block, const PlayerInfo *info, u32 flag);
// The list comes as a bare pointer without a length, so it has to be an array of
// CINDRELSPIRE_VISITORS records.
void CindrelspireVisitors_Add(CindrelspireVisitor *visitors, const PlayerInfo *info, u32 flag);
void CindrelspireVisitors_Remove(CindrelspireVisitor *visitors, u32 i);
u32 CindrelspireVisitors_Find(const CindrelspireVisitor *visitors, const PlayerInfo *info);
u32 CindrelspireVisitors_Count(const CindrelspireVisitor *visitors);
u32 Cindrelspire_CountVisitors(const CindrelspireSurvey *block);
u32 CindrelspireVisitors_CountCountry(const CindrelspireVisitor *visitors, u32 country);
u32 CindrelspireVisitors_FindCountry(const CindrelspireVisitor *visitors, u32 country);
CindrelspireVisitor *Cindrelspire_GetVisitors(CindrelspireSurvey *block);
CindrelspireVisitor *Cindrelspire_GetVisitor(CindrelspireSurvey *block, u32 i);
u32 Cindrelspire_GetVisitorParam(const CindrelspireSurvey *block, u32 i, u32 field);
// The value arrives as a u32, but the fields behind it are as narrow as 16, 8, 3 or 1 bits, so
// keep it within the field's range.
void Cindrelspire_SetVisitorParam(CindrelspireSurvey *block, u32 i, u32 field, u32 value);

BOOL Cindrelspire_MarkCountryMet(CindrelspireSurvey *block, u32 country);
BOOL Cindrelspire_HasMetCountry(const CindrelspireSurvey *block, u32 country);
void Cindrelspire_IncrementCountryCount(CindrelspireSurvey *block);
u32 Cindrelspire_GetCountryCount(const CindrelspireSurvey *block);
u32 Cindrelspire_GetCountryCountForPlayer(const CindrelspireSurvey *block, const PlayerInfo *info, BOOL all);
void Cindrelspire_SetOwnRegion(CindrelspireSurvey *block, PlayerInfo *info, u32 country, u32 region);
void Cindrelspire_SetRegionState(CindrelspireSurvey *block, u32 country, u32 region, u32 state);
u32 Cindrelspire_GetRegionState(const CindrelspireSurvey *block, u32 country, u32 region);
void Cindrelspire_AgeTodayRegions(CindrelspireSurvey *block);
u32 Cindrelspire_GetForeignFlag(const CindrelspireSurvey *block);
void setPlayerSurveys(CindrelspireSurvey *block, u32 value);
u32 getPlayerSurveys(const CindrelspireSurvey *block);
void Cindrelspire_SetRatingLevel(CindrelspireSurvey *block, u32 level);
u32 Cindrelspire_GetRatingLevel(const CindrelspireSurvey *block);

}  // namespace QZ_NS
