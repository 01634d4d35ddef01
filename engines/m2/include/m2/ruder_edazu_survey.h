// The ruder edazu's survey (block 29): up to 20 trade visitors, the
// countries met and a state per country and province; and the 16-byte
// record of block 62 that the game data keeps.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/player_info.h"

namespace QZ_NS {

// Records trade partners and where they come from in one save block: a list of visitors, a mark
// for each country met and a small state for each province. RuderEdazuSurvey_RegisterTrade and
// RuderEdazuSurvey_RegisterVisitor take a whole visitor record, while the RuderEdazuVisitors
// functions work on the bare list of 20 slots. The list has no separate length, so an entry counts
// by its own in-use bit.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_RUDER_SURVEY = 29,
  RUDER_VISITORS = 20,
  RUDER_VISITORS_PER_COUNTRY = 5,
  RUDER_COUNTRIES = 233,
  RUDER_OWN_COUNTRY = 105,
  RUDER_PROVINCES = 64,
  RUDER_RECORD_SIZE = 16,
};

struct RuderEdazuVisitor {
  PlayerInfo info;
  u16 received;
  u16 given;
  u8 profile[2];
  // A slot in use by a partner candidate with value 5 reads 5 + 8 + 16 = 29, so the value has to
  // be masked out with 7.
  u8 bits;  // bits 0-2 a value, bit 3 partner candidate, bit 4 in use
  u8 reserved;
};
// PlayerInfo takes 32 of the 40 bytes; if it grew, the later slots in the saved block would move.
static_assert(sizeof(RuderEdazuVisitor) == 40, "a survey visitor");

struct RuderEdazuSurvey {
  RuderEdazuVisitor visitors[RUDER_VISITORS];
  // One bit a country: 233 countries fill 29 bytes and one bit more, hence 30.
  u8 metCountries[30];
  u8 reserved[6];
  u8 foreignMet;
  u8 countryCount;
  u8 answer;
  u8 rating;
  // Sixteen bytes are 128 bits, two for each of the 64 provinces, so a state runs from 0 to 3.
  u8 regions[255][16];
};
// The visitors take 800 bytes and the fields after them 40, which puts regions at 840; 255 rows of
// 16 add 4080.
static_assert(sizeof(RuderEdazuSurvey) == 4920 && offsetof(RuderEdazuSurvey, regions) == 840, "the survey block");

RuderEdazuSurvey *getRuderEdazu_SurveySaveBlkAddrress(SaveControl *control);
u32 RuderEdazuSurvey_RegisterTrade(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor);
void RuderEdazu_SetOwnRegion(RuderEdazuSurvey *survey, PlayerInfo *player, u32 country, u32 province);
void RuderEdazu_SetRegionState(RuderEdazuSurvey *survey, u32 country, u32 province, u32 state);
u32 RuderEdazu_GetRegionState(const RuderEdazuSurvey *survey, u32 country, u32 province);
BOOL RuderEdazu_HasMetForeignRegion(const RuderEdazuSurvey *survey);
void RuderEdazu_AgeTodayRegions(RuderEdazuSurvey *survey);
BOOL RuderEdazu_MarkCountryMet(RuderEdazuSurvey *survey, u32 country);
BOOL RuderEdazu_HasMetCountry(const RuderEdazuSurvey *survey, u32 country);
u32 RuderEdazu_GetCountryCount(const RuderEdazuSurvey *survey);
void RuderEdazu_IncrementCountryCount(RuderEdazuSurvey *survey);
u32 RuderEdazu_GetCountryCountForPlayer(const RuderEdazuSurvey *survey, const PlayerInfo *player, BOOL all);
u32 RuderEdazu_CountVisitors(const RuderEdazuSurvey *survey);
RuderEdazuVisitor *RuderEdazu_GetVisitors(RuderEdazuSurvey *survey);
RuderEdazuVisitor *RuderEdazu_GetVisitor(RuderEdazuSurvey *survey, u32 i);
u32 RuderEdazu_GetVisitorParam(const RuderEdazuSurvey *survey, u32 i, u32 n);
void RuderEdazu_SetVisitorParam(RuderEdazuSurvey *survey, u32 i, u32 n, u32 value);
void RuderEdazu_SetRatingLevel(RuderEdazuSurvey *survey, u32 level);
u32 RuderEdazu_GetRatingLevel(const RuderEdazuSurvey *survey);
void setPlayerSurveys(RuderEdazuSurvey *survey, u32 answer);
u32 getPlayerSurveys(const RuderEdazuSurvey *survey);

u32 RuderEdazuVisitors_Find(const RuderEdazuVisitor *list, const RuderEdazuVisitor *visitor);
u32 RuderEdazuVisitors_Count(const RuderEdazuVisitor *list);
u32 RuderEdazuVisitors_CountCountry(const RuderEdazuVisitor *list, u32 country);
u32 RuderEdazuVisitors_FindCountry(const RuderEdazuVisitor *list, u32 country);
void RuderEdazuVisitors_Remove(RuderEdazuVisitor *list, u32 i);
void RuderEdazuVisitors_Add(RuderEdazuVisitor *list, const RuderEdazuVisitor *visitor, BOOL candidate);
void RuderEdazuSurvey_AddVisitor(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor, BOOL candidate);
u32 RuderEdazuSurvey_RegisterVisitor(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor);

// The copy has to have room for RUDER_RECORD_SIZE bytes, as no length is passed.
void RuderEdazuSave_Load(void *block, u8 *copy);
void RuderEdazuSave_Store(void *block, const u8 *copy);

} // namespace QZ_NS
