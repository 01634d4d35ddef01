// The tower's visitors and the survey of countries and regions met. A
// visitor's record comes from a trading peer: its country is checked
// before it reaches the country and region tables.
#include "m1/cindrelspire.h"

#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

// Keeps a bounded visitor list, a bit set of countries met with a running count, and a table of
// 2-bit region states, all in one survey block; a separate tower block is copied whole.
// Registering a visitor checks the country, makes room in the list, appends the record and then
// marks the country, raising the count only the first time. New entries go at the end and removals
// close the gap, so the list runs from oldest to newest with the valid entries in front. Counting
// and evicting both depend on that order.
enum : u32 {
  BLOCK_SURVEY = 29,
  BLOCK_TOWER = 64,
  // One byte holds three fields: bits 0-2 a number from 0 to 4, bit 3 a flag and bit 4 the mark of
  // a valid entry.
  FIELD4_MASK = 0x07,
  FIELD5_BIT = 0x08,
  VALID_BIT = 0x10,
  FIELD4_VALUES = 5,
  PLAYER_SURVEYS_MAX = 8,
  RATING_LEVELS = 5,
  // One past the last index, so the range checks in Remove and the accessors treat it as no entry.
  NOT_FOUND = CINDRELSPIRE_VISITORS,
  REGISTERED_AGAIN = 1,
  REGISTERED_NEW = 2,
};

u32 Cindrelspire_GetSurveySaveSize(void) { return CINDRELSPIRE_SURVEY_SIZE; }
void Cindrelspire_InitSurveySave(void *block) { std::memset(block, 0, CINDRELSPIRE_SURVEY_SIZE); }
CindrelspireSurvey *getCindrelspire_SurveySaveBlkAddrress(SaveControl *save) {
  return (CindrelspireSurvey *)SaveControl_GetBlockPtr(save, BLOCK_SURVEY);
}
u32 CindrelspireSave_GetBlockSize(void) { return CINDRELSPIRE_TOWER_SIZE; }
void CindrelspireSave_Init(void *block) { std::memset(block, 0, CINDRELSPIRE_TOWER_SIZE); }
// Copies the whole block, so record must span CINDRELSPIRE_TOWER_SIZE bytes here and in Load.
void CindrelspireSave_Store(const u8 *record, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_TOWER), record, CINDRELSPIRE_TOWER_SIZE);
}
void CindrelspireSave_Load(SaveControl *save, u8 *record) {
  std::memcpy(record, SaveControl_GetBlockPtr(save, BLOCK_TOWER), CINDRELSPIRE_TOWER_SIZE);
}

// Country 0 means none, and CINDRELSPIRE_COUNTRIES itself is already out of range.
static BOOL IsCountry(u32 country) { return country >= 1 && country < CINDRELSPIRE_COUNTRIES; }
static BOOL IsValid(const CindrelspireVisitor &v) { return (v.bits & VALID_BIT) != 0; }

// ---------------------------------------------------------------- the visitor list

u32 CindrelspireVisitors_Count(const CindrelspireVisitor *visitors) {
  // Counting stops at the first invalid entry, which is right only while valid entries stay packed
  // at the front.
  u32 n = 0;
  while (n < CINDRELSPIRE_VISITORS && IsValid(visitors[n])) n++;
  return n;
}
u32 Cindrelspire_CountVisitors(const CindrelspireSurvey *block) { return CindrelspireVisitors_Count(block->visitors); }

// The same visitor means both id and country match; an equal id from another country is a
// different visitor.
u32 CindrelspireVisitors_Find(const CindrelspireVisitor *visitors, const PlayerInfo *info) {
  for (u32 i = 0; i < CINDRELSPIRE_VISITORS; i++)
    if (IsValid(visitors[i]) && visitors[i].info.id == info->id && visitors[i].info.country == info->country) return i;
  return NOT_FOUND;
}

u32 CindrelspireVisitors_CountCountry(const CindrelspireVisitor *visitors, u32 country) {
  u32 n = 0;
  // Stops once the per-country limit is reached, so a result equal to the limit means at least
  // that many.
  for (u32 i = 0; i < CINDRELSPIRE_VISITORS && n < CINDRELSPIRE_PER_COUNTRY; i++)
    n += IsValid(visitors[i]) && visitors[i].info.country == country;
  return n;
}
// Gives the lowest index, which is the country's oldest visitor because new ones are appended.
u32 CindrelspireVisitors_FindCountry(const CindrelspireVisitor *visitors, u32 country) {
  for (u32 i = 0; i < CINDRELSPIRE_VISITORS; i++)
    if (IsValid(visitors[i]) && visitors[i].info.country == country) return i;
  return NOT_FOUND;
}

void CindrelspireVisitors_Add(CindrelspireVisitor *visitors, const PlayerInfo *info, u32 flag) {
  const u32 n = CindrelspireVisitors_Count(visitors);
  // A full list drops the newcomer without a word, so callers must free a place first.
  if (n >= CINDRELSPIRE_VISITORS) return;
  CindrelspireVisitor &v = visitors[n];
  // Clears whatever a removed visitor left in the slot, since removal only takes away the valid
  // bit.
  std::memset(&v, 0, sizeof v);
  v.info = *info;
  v.bits = (u8)(VALID_BIT | (flag ? (u32)FIELD5_BIT : 0u));
}

void CindrelspireVisitors_Remove(CindrelspireVisitor *visitors, u32 i) {
  if (i >= CINDRELSPIRE_VISITORS) return;
  u32 at = i;
  // With entries 0-4 valid and i = 1, entries 2-4 move to 1-3 and the loop ends at 4.
  for (; at + 1 < CINDRELSPIRE_VISITORS && IsValid(visitors[at + 1]); at++) visitors[at] = visitors[at + 1];
  // The vacated slot still holds a copy of its old entry, so it and all later slots lose their
  // valid bit; their other bytes stay.
  for (; at < CINDRELSPIRE_VISITORS; at++) visitors[at].bits &= (u8)~VALID_BIT;
}

CindrelspireVisitor *Cindrelspire_GetVisitors(CindrelspireSurvey *block) { return block->visitors; }
CindrelspireVisitor *Cindrelspire_GetVisitor(CindrelspireSurvey *block, u32 i) {
  return i < CINDRELSPIRE_VISITORS ? &block->visitors[i] : nullptr;
}

// Fields 5 and 6 read as 0 or 1. The valid bit is not consulted, so a removed slot still returns
// its old values; ask for field 6 first.
u32 Cindrelspire_GetVisitorParam(const CindrelspireSurvey *block, u32 i, u32 field) {
  if (i >= CINDRELSPIRE_VISITORS) return 0;
  const CindrelspireVisitor &v = block->visitors[i];
  switch (field) {
    case 0: return v.field0;
    case 1: return v.field1;
    case 2: return v.field2;
    case 3: return v.field3;
    case 4: return v.bits & FIELD4_MASK;
    case 5: return (v.bits & FIELD5_BIT) != 0;
    case 6: return (v.bits & VALID_BIT) != 0;
    default: return 0;
  }
}

void Cindrelspire_SetVisitorParam(CindrelspireSurvey *block, u32 i, u32 field, u32 value) {
  if (i >= CINDRELSPIRE_VISITORS) return;
  u8 &bits = block->visitors[i].bits;
  const auto setBit = [&](u8 bit) { bits = (u8)(value ? bits | bit : bits & ~bit); };
  // Only fields 4 to 6 can be written. Field 4 takes 0-4 and ignores larger values, while fields 5
  // and 6 treat any nonzero value as set.
  if (field == 4 && value < FIELD4_VALUES) bits = (u8)((bits & ~FIELD4_MASK) | value);
  else if (field == 5) setBit(FIELD5_BIT);
  else if (field == 6) setBit(VALID_BIT);
}

// ---------------------------------------------------------------- registering

void CindrelspireSurvey_AddVisitor(CindrelspireSurvey *block, const PlayerInfo *info, u32 flag) {
  CindrelspireVisitors_Add(block->visitors, info, flag);
  // MarkCountryMet is true only when the bit was clear, so a second visitor from one country
  // leaves the count alone.
  if (Cindrelspire_MarkCountryMet(block, info->country)) Cindrelspire_IncrementCountryCount(block);
}

// A visitor of no known country is not listed at all.
u32 CindrelspireSurvey_RegisterVisitor(CindrelspireSurvey *block, const PlayerInfo *info) {
  if (!IsCountry(info->country)) return 0;
  CindrelspireVisitor *visitors = block->visitors;
  const u32 known = CindrelspireVisitors_Find(visitors, info);
  if (known == NOT_FOUND) {
    // Room is made before adding. A country at its limit gives up its own oldest visitor, even
    // when the list has space; otherwise a full list gives up entry 0, the oldest of all.
    if (CindrelspireVisitors_CountCountry(visitors, info->country) >= CINDRELSPIRE_PER_COUNTRY)
      CindrelspireVisitors_Remove(visitors, CindrelspireVisitors_FindCountry(visitors, info->country));
    else if (CindrelspireVisitors_Count(visitors) >= CINDRELSPIRE_VISITORS)
      CindrelspireVisitors_Remove(visitors, 0);
    CindrelspireSurvey_AddVisitor(block, info, 0);
    return REGISTERED_NEW;
  }
  // Field 5 has to be read before the removal, which shifts other entries into this index. The
  // visitor then rejoins at the end as the newest, with the new info and field 5 kept but fields
  // 0-4 back at 0.
  const u32 kept = Cindrelspire_GetVisitorParam(block, known, 5);
  CindrelspireVisitors_Remove(visitors, known);
  CindrelspireSurvey_AddVisitor(block, info, kept);
  return REGISTERED_AGAIN;
}

// Returns 0 when the visitor was not listed, REGISTERED_AGAIN for a known one and REGISTERED_NEW
// for a first visit.
u32 CindrelspireSurvey_RegisterTrade(CindrelspireSurvey *block, const PlayerInfo *info) {
  return info->country != 0 ? CindrelspireSurvey_RegisterVisitor(block, info) : 0;
}

// ---------------------------------------------------------------- countries and regions

BOOL Cindrelspire_MarkCountryMet(CindrelspireSurvey *block, u32 country) {
  if (!IsCountry(country)) return FALSE;
  // Eight countries share a byte: country 10 is bit 2 of byte 1.
  u8 &byte = block->countriesMet[country / 8];
  const u8 bit = (u8)(1u << (country % 8));
  // Must be read before the bit is set, or no country would ever look new.
  const BOOL isNew = (byte & bit) == 0;
  byte |= bit;
  return isNew;
}
BOOL Cindrelspire_HasMetCountry(const CindrelspireSurvey *block, u32 country) {
  return IsCountry(country) && (block->countriesMet[country / 8] >> (country % 8) & 1);
}
void Cindrelspire_IncrementCountryCount(CindrelspireSurvey *block) {
  // The count stops at its maximum instead of wrapping to 0.
  if (block->countryCount < CINDRELSPIRE_COUNTRY_COUNT_MAX) block->countryCount++;
}
u32 Cindrelspire_GetCountryCount(const CindrelspireSurvey *block) { return block->countryCount; }
u32 Cindrelspire_GetCountryCountForPlayer(const CindrelspireSurvey *block, const PlayerInfo *info, BOOL all) {
  const u32 count = block->countryCount;
  if (all) return count;
  if (info->country == 0) return 0;
  // The player's own country is left out if it was met: 5 countries including it give 4. The count
  // > 0 test keeps the subtraction from wrapping.
  return Cindrelspire_HasMetCountry(block, info->country) && count > 0 ? count - 1 : count;
}

static BOOL IsRegion(u32 country, u32 region) {
  // Regions count from 0 but countries from 1, so country c uses row c - 1; only the first
  // CINDRELSPIRE_REGION_COUNTRIES countries have a row.
  return country >= 1 && country <= CINDRELSPIRE_REGION_COUNTRIES && region < CINDRELSPIRE_REGIONS;
}
void Cindrelspire_SetRegionState(CindrelspireSurvey *block, u32 country, u32 region, u32 state) {
  if (!IsRegion(country, region)) return;
  u8 &byte = block->regions[country - 1][region / 4];
  // Four regions share a byte at 2 bits each: region 6 is in byte 1 at shift 4. Clearing the pair
  // first lets a state go down as well as up.
  const u32 shift = 2 * (region % 4);
  byte = (u8)((byte & ~(3u << shift)) | (state & 3) << shift);
}
u32 Cindrelspire_GetRegionState(const CindrelspireSurvey *block, u32 country, u32 region) {
  return IsRegion(country, region) ? block->regions[country - 1][region / 4] >> (2 * (region % 4)) & 3 : 0;
}
// A country or region outside the table still reaches the player's info; only the region state is
// skipped.
void Cindrelspire_SetOwnRegion(CindrelspireSurvey *block, PlayerInfo *info, u32 country, u32 region) {
  PlayerInfo_SetCountryAndProvince(info, country, region);
  Cindrelspire_SetRegionState(block, country, region, REGION_OWN);
}
// Only REGION_MET_TODAY pairs change, so running it again before a new meeting has no effect.
void Cindrelspire_AgeTodayRegions(CindrelspireSurvey *block) {
  for (auto &country : block->regions)
    for (u8 &byte : country)
      for (u32 shift = 0; shift < 8; shift += 2)
        if ((byte >> shift & 3) == REGION_MET_TODAY) byte = (u8)((byte & ~(3u << shift)) | REGION_MET_BEFORE << shift);
}

u32 Cindrelspire_GetForeignFlag(const CindrelspireSurvey *block) { return block->foreignFlag; }
void setPlayerSurveys(CindrelspireSurvey *block, u32 value) {
  // A value above 8 is ignored and the old one stays; it is not clamped. The rating level below
  // works the same way with 0-4.
  if (value <= PLAYER_SURVEYS_MAX) block->playerSurveys = (u8)value;
}
u32 getPlayerSurveys(const CindrelspireSurvey *block) { return block->playerSurveys; }
void Cindrelspire_SetRatingLevel(CindrelspireSurvey *block, u32 level) {
  if (level < RATING_LEVELS) block->ratingLevel = (u8)level;
}
u32 Cindrelspire_GetRatingLevel(const CindrelspireSurvey *block) { return block->ratingLevel; }

}  // namespace QZ_NS
