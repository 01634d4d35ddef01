// The ruder edazu's survey block. Visitors arrive in trades from other
// machines, so every index and country they carry is checked before use.
#include "m2/ruder_edazu_survey.h"

#include <cstring>

#include "m2/save_blocks.h"
#include "m2/services.h"

namespace QZ_NS {

// Stores who was met in trades: two state bits per region, one met bit per country with a running
// count, and a list of visitors. A trade enters at RuderEdazuSurvey_RegisterTrade, which passes a
// visitor with a country on to RuderEdazuSurvey_RegisterVisitor; that makes room, appends the
// visitor and marks the country. The list is packed from slot 0 in order of arrival, and adding,
// removing and evicting rely on that. Block 62 is handled apart, as raw bytes.
enum : u8 {
  VALUE_MASK = 0x07,
  CANDIDATE = 0x08,
  IN_USE = 0x10,
};

enum : u32 {
  PARAM_RECEIVED = 0,
  PARAM_GIVEN = 1,
  PARAM_PROFILE0 = 2,
  PARAM_PROFILE1 = 3,
  PARAM_VALUE = 4,
  PARAM_CANDIDATE = 5,
  PARAM_IN_USE = 6,
  VALUE_MAX = 4,
  RATING_MAX = 4,
  ANSWER_MAX = 8,
  STATE_TODAY = 1,
  STATE_BEFORE = 2,
  STATE_OWN = 3,
  // Equals the list length, one past the last slot, so RuderEdazuVisitors_Remove ignores it.
  NONE = RUDER_VISITORS,
};

static bool InUse(const RuderEdazuVisitor &v) { return (v.bits & IN_USE) != 0; }

u32 RuderEdazu_GetSurveySaveSize(void) { return sizeof(RuderEdazuSurvey); }
void RuderEdazu_InitSurveySave(void *block) { std::memset(block, 0, sizeof(RuderEdazuSurvey)); }

RuderEdazuSurvey *getRuderEdazu_SurveySaveBlkAddrress(SaveControl *control) {
  return (RuderEdazuSurvey *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_RUDER_SURVEY);
}

// ---------------------------------------------------------------- regions

static bool RegionAt(u32 country, u32 province, u32 *byte, u32 *shift) {
  // A country has 16 bytes and a province two bits, four provinces to a byte. Country 3, province
  // 6 gives byte 2 * 16 + 1 = 33 and shift 4. Country 0 is refused, as country - 1 would wrap.
  if (country < 1 || country > 255 || province >= RUDER_PROVINCES) return false;
  *byte = (country - 1) * 16 + province / 4;
  *shift = 2 * (province % 4);
  return true;
}

void RuderEdazu_SetRegionState(RuderEdazuSurvey *survey, u32 country, u32 province, u32 state) {
  u32 byte, shift;
  if (!RegionAt(country, province, &byte, &shift)) return;
  u8 &b = survey->regions[byte / 16][byte % 16];
  b = (u8)((b & ~(3u << shift)) | (state & 3) << shift);
  // Set whichever state is written, even 0; a region outside the valid range has already returned
  // above.
  if (country != RUDER_OWN_COUNTRY) survey->foreignMet = 1;
}

u32 RuderEdazu_GetRegionState(const RuderEdazuSurvey *survey, u32 country, u32 province) {
  u32 byte, shift;
  if (!RegionAt(country, province, &byte, &shift)) return 0;
  return survey->regions[byte / 16][byte % 16] >> shift & 3;
}

void RuderEdazu_SetOwnRegion(RuderEdazuSurvey *survey, PlayerInfo *player, u32 country, u32 province) {
  // The player's data is changed even when the region is out of range and
  // RuderEdazu_SetRegionState does nothing.
  PlayerInfo_SetCountryAndProvince(player, (u8)country, (u8)province);
  RuderEdazu_SetRegionState(survey, country, province, STATE_OWN);
}

BOOL RuderEdazu_HasMetForeignRegion(const RuderEdazuSurvey *survey) { return survey->foreignMet; }

// Moves state 1 to 2 in each two-bit field and leaves 0, 2 and 3 alone: 0xD1 (3, 1, 0, 1) becomes
// 0xE2 (3, 2, 0, 2).
void RuderEdazu_AgeTodayRegions(RuderEdazuSurvey *survey) {
  for (auto &country : survey->regions)
    for (u8 &b : country)
      for (u32 shift = 0; shift < 8; shift += 2)
        if ((b >> shift & 3) == STATE_TODAY) b = (u8)((b & ~(3u << shift)) | STATE_BEFORE << shift);
}

// ---------------------------------------------------------------- countries

BOOL RuderEdazu_MarkCountryMet(RuderEdazuSurvey *survey, u32 country) {
  if (country < 1 || country >= RUDER_COUNTRIES) return FALSE;
  const u8 bit = (u8)(1u << (country & 7));
  // TRUE comes back for the first meeting only, which keeps RuderEdazuSurvey_AddVisitor from
  // counting a country twice.
  if (survey->metCountries[country / 8] & bit) return FALSE;
  survey->metCountries[country / 8] |= bit;
  return TRUE;
}

BOOL RuderEdazu_HasMetCountry(const RuderEdazuSurvey *survey, u32 country) {
  return country < RUDER_COUNTRIES && (survey->metCountries[country / 8] >> (country & 7) & 1) != 0;
}

u32 RuderEdazu_GetCountryCount(const RuderEdazuSurvey *survey) { return survey->countryCount; }
void RuderEdazu_IncrementCountryCount(RuderEdazuSurvey *survey) {
  if (survey->countryCount < RUDER_COUNTRIES) survey->countryCount++;
}

u32 RuderEdazu_GetCountryCountForPlayer(const RuderEdazuSurvey *survey, const PlayerInfo *player, BOOL all) {
  const u32 count = survey->countryCount;
  if (all) return count;
  // Leaves the player's own country out: a count of 5 becomes 4 if that country was met and stays
  // 5 if not. Without an own country the answer is 0.
  const u32 own = RuderEdazuVisitor_GetCountry(player);
  if (own == 0) return 0;
  if (RuderEdazu_HasMetCountry(survey, own)) return count ? count - 1 : 0;
  return count;
}

// ---------------------------------------------------------------- visitors

u32 RuderEdazuVisitors_Find(const RuderEdazuVisitor *list, const RuderEdazuVisitor *visitor) {
  for (u32 i = 0; i < RUDER_VISITORS; i++)
    if (InUse(list[i]) && list[i].info.id == visitor->info.id && list[i].info.country == visitor->info.country)
      return i;
  return NONE;
}

u32 RuderEdazuVisitors_Count(const RuderEdazuVisitor *list) {
  u32 n = 0;
  for (u32 i = 0; i < RUDER_VISITORS; i++) n += InUse(list[i]) ? 1 : 0;
  return n;
}

u32 RuderEdazuVisitors_CountCountry(const RuderEdazuVisitor *list, u32 country) {
  u32 n = 0;
  for (u32 i = 0; i < RUDER_VISITORS && n < RUDER_VISITORS_PER_COUNTRY; i++)
    if (InUse(list[i]) && list[i].info.country == country) n++;
  return n;
}

// The first match is the one that has been listed longest, since new visitors go to the end.
u32 RuderEdazuVisitors_FindCountry(const RuderEdazuVisitor *list, u32 country) {
  for (u32 i = 0; i < RUDER_VISITORS; i++)
    if (InUse(list[i]) && list[i].info.country == country) return i;
  return NONE;
}

void RuderEdazuVisitors_Remove(RuderEdazuVisitor *list, u32 i) {
  if (i >= RUDER_VISITORS) return;
  u32 at = i;
  // Closes the gap by moving later visitors down, then takes the in-use bit from the slot left
  // over. Removing slot 0 of A, B, C gives B, C, C with the last one marked free; its old data
  // stays.
  for (; at + 1 < RUDER_VISITORS && InUse(list[at + 1]); at++) list[at] = list[at + 1];
  for (; at < RUDER_VISITORS; at++) list[at].bits &= (u8)~IN_USE;
}

void RuderEdazuVisitors_Add(RuderEdazuVisitor *list, const RuderEdazuVisitor *visitor, BOOL candidate) {
  const u32 n = RuderEdazuVisitors_Count(list);
  if (n >= RUDER_VISITORS) return;
  RuderEdazuVisitor &v = list[n];
  v = *visitor;
  // The candidate bit that came with the visitor is replaced by the caller's choice, while the
  // value bits are kept.
  v.bits = (u8)((v.bits & ~CANDIDATE) | IN_USE | (candidate ? CANDIDATE : 0));
}

void RuderEdazuSurvey_AddVisitor(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor, BOOL candidate) {
  // Checked here too, so a country isn't marked as met for a visitor that RuderEdazuVisitors_Add
  // would drop.
  if (RuderEdazuVisitors_Count(survey->visitors) >= RUDER_VISITORS) return;
  RuderEdazuVisitors_Add(survey->visitors, visitor, candidate);
  if (RuderEdazu_MarkCountryMet(survey, visitor->info.country)) RuderEdazu_IncrementCountryCount(survey);
}

// Moves a known visitor to the end with fresh data and returns 1, or adds a new one and returns 2.
// The visitor must not point into the list, because a removal shifts the slots before the copy is
// made.
u32 RuderEdazuSurvey_RegisterVisitor(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor) {
  RuderEdazuVisitor *list = survey->visitors;
  const u32 same = RuderEdazuVisitors_Find(list, visitor);
  if (same != NONE) {
    // Read before the removal, which can move another visitor into this slot.
    const BOOL candidate = (list[same].bits & CANDIDATE) != 0;
    RuderEdazuVisitors_Remove(list, same);
    RuderEdazuSurvey_AddVisitor(survey, visitor, candidate);
    return 1;
  }
  // One removal is enough: taking out this country's oldest also frees a slot in a full list. The
  // oldest of the whole list, slot 0, goes only when the country is under its limit.
  if (RuderEdazuVisitors_CountCountry(list, visitor->info.country) >= RUDER_VISITORS_PER_COUNTRY)
    RuderEdazuVisitors_Remove(list, RuderEdazuVisitors_FindCountry(list, visitor->info.country));
  else if (RuderEdazuVisitors_Count(list) >= RUDER_VISITORS)
    RuderEdazuVisitors_Remove(list, 0);
  RuderEdazuSurvey_AddVisitor(survey, visitor, FALSE);
  return 2;
}

u32 RuderEdazuSurvey_RegisterTrade(RuderEdazuSurvey *survey, const RuderEdazuVisitor *visitor) {
  if (visitor->info.country == 0) return 0;
  return RuderEdazuSurvey_RegisterVisitor(survey, visitor);
}

u32 RuderEdazu_CountVisitors(const RuderEdazuSurvey *survey) { return RuderEdazuVisitors_Count(survey->visitors); }
RuderEdazuVisitor *RuderEdazu_GetVisitors(RuderEdazuSurvey *survey) { return survey->visitors; }
RuderEdazuVisitor *RuderEdazu_GetVisitor(RuderEdazuSurvey *survey, u32 i) {
  return i < RUDER_VISITORS ? &survey->visitors[i] : nullptr;
}

u32 RuderEdazu_GetVisitorParam(const RuderEdazuSurvey *survey, u32 i, u32 n) {
  if (i >= RUDER_VISITORS) return 0;
  const RuderEdazuVisitor &v = survey->visitors[i];
  switch (n) {
  case PARAM_RECEIVED: return v.received;
  case PARAM_GIVEN: return v.given;
  case PARAM_PROFILE0: return v.profile[0];
  case PARAM_PROFILE1: return v.profile[1];
  case PARAM_VALUE: return v.bits & VALUE_MASK;
  case PARAM_CANDIDATE: return (v.bits & CANDIDATE) != 0;
  case PARAM_IN_USE: return (v.bits & IN_USE) != 0;
  default: return 0;
  }
}

void RuderEdazu_SetVisitorParam(RuderEdazuSurvey *survey, u32 i, u32 n, u32 value) {
  if (i >= RUDER_VISITORS) return;
  u8 &bits = survey->visitors[i].bits;
  switch (n) {
  case PARAM_VALUE:
    // Values 5 to 7 would fit the mask but are ignored.
    if (value <= VALUE_MAX) bits = (u8)((bits & ~VALUE_MASK) | value);
    break;
  case PARAM_CANDIDATE: bits = (u8)(value ? bits | CANDIDATE : bits & ~CANDIDATE); break;
  // Clearing this in the middle of the list would leave a gap, while RuderEdazuVisitors_Add takes
  // the count as the first free slot.
  case PARAM_IN_USE: bits = (u8)(value ? bits | IN_USE : bits & ~IN_USE); break;
  default: break;
  }
}

void RuderEdazu_SetRatingLevel(RuderEdazuSurvey *survey, u32 level) {
  if (level <= RATING_MAX) survey->rating = (u8)level;
}
u32 RuderEdazu_GetRatingLevel(const RuderEdazuSurvey *survey) { return survey->rating; }
void setPlayerSurveys(RuderEdazuSurvey *survey, u32 answer) {
  if (answer <= ANSWER_MAX) survey->answer = (u8)answer;
}
u32 getPlayerSurveys(const RuderEdazuSurvey *survey) { return survey->answer; }

// ---------------------------------------------------------------- block 62

u32 RuderEdazuSave_GetBlockSize(void) { return RUDER_RECORD_SIZE; }
void RuderEdazuSave_Init(void *block) { std::memset(block, 0, RUDER_RECORD_SIZE); }
void RuderEdazuSave_Load(void *block, u8 *copy) { std::memcpy(copy, block, RUDER_RECORD_SIZE); }
void RuderEdazuSave_Store(void *block, const u8 *copy) { std::memcpy(block, copy, RUDER_RECORD_SIZE); }

} // namespace QZ_NS
