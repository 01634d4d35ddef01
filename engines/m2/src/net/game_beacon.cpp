// The game beacon record: its header fields, the per-format checks of the
// news it carries, the readers the viewer and the message words use, and the
// viewer's table of records. Records come from other machines: every reader
// bounds what it takes and names are read to their fixed lengths.
#include "m2/game_beacon.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/heap.h"
#include "m2/pass_power.h"
#include "m2/strbuf.h"
#include "m2/survey_save.h"
#include "m2/wordset.h"
#include "os/os_system.h"

namespace QZ_NS {

// The two survey values are question indexes for SurveySave_ReadAnswer. The defaults are what the
// species and item readers return when the record's type does not carry such a value, so callers
// always have a number to look a name up with.
enum : u32 {
  SURVEY_JOB = 26,
  SURVEY_HOBBY = 25,
  DEFAULT_SPECIES = 504,
  DEFAULT_ITEM = 17,
  WORD_CHARS = 33,
};

// Format and icon of each type below 60.
QZ_MACHDATA static u8 sTypeFormats[GAME_BEACON_TYPE_FORMAT_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sTypeFormats", sTypeFormats, "u8")

// The check words of the gift types, which only distribution machines send.
static constexpr u32 kGiftCheck[4] = {0x47B2'1D05u, 0x47B2'1D1Au, 0x47B2'1D1Bu, 0x47B2'1D32u};

// Eight bytes packed without a gap, from bit 0: passers-by 17 bits, zone 10, language 5, thanks
// 17, serial 5 and parent zone 10, which makes 64. Widening one field moves those above it and
// changes the record other machines read.
static u64 Word4(const GameBeacon *b) {
  u64 v;
  std::memcpy(&v, b->word4, 8);
  return v;
}
static void SetWord4(GameBeacon *b, u64 v) { std::memcpy(b->word4, &v, 8); }
// Four bytes packed the same way, from bit 0: version 6 bits, trainer view 3, survey rank 3,
// favourite colour 4, play hours 10 and minutes 6, which makes 32.
static u32 Word12(const GameBeacon *b) {
  u32 v;
  std::memcpy(&v, b->word12, 4);
  return v;
}
static void SetWord12(GameBeacon *b, u32 v) { std::memcpy(b->word12, &v, 4); }
// Moves the field down to bit 0 and masks it to n bits, so the zone, at 17 with 10 bits, is (v >>
// 17) & 0x3FF. n has to stay below 64, or the shift that builds the mask is undefined.
static u32 Bits(u64 v, u32 lo, u32 n) { return (u32)((v >> lo) & ((1ull << n) - 1)); }
// Replaces one field and keeps its neighbours. A value too wide for the field loses its upper bits
// and does not spill over: zone 1025 in 10 bits is stored as 1.
static void PutBits4(GameBeacon *b, u32 lo, u32 n, u32 value) {
  const u64 mask = ((1ull << n) - 1) << lo;
  SetWord4(b, (Word4(b) & ~mask) | (((u64)value << lo) & mask));
}
static void PutBits12(GameBeacon *b, u32 lo, u32 n, u32 value) {
  const u32 mask = (u32)(((1ull << n) - 1) << lo);
  SetWord12(b, (Word12(b) & ~mask) | ((value << lo) & mask));
}
// `at` counts bytes from the start of the record, not of the payload, and nothing checks it
// against the record's size. The payload starts at 52, so 52 is its first value and 54 the second
// 16-bit one.
static u16 P16(const GameBeacon *b, u32 at) {
  u16 v;
  std::memcpy(&v, (const u8 *)b + at, 2);
  return v;
}
static u32 P32(const GameBeacon *b, u32 at) {
  u32 v;
  std::memcpy(&v, (const u8 *)b + at, 4);
  return v;
}
static u8 P8(const GameBeacon *b, u32 at) { return ((const u8 *)b)[at]; }

// ---------------------------------------------------------------- header fields

u32 GameBeacon_GetPassPower(const GameBeacon *b) { return b->passPowerGender & 0x7F; }
// Power and gender share a byte, gender in the top bit: 0x85 is power 5 with gender 1. Each setter
// masks its value and keeps the other's bits.
u32 GameBeacon_GetGender(const GameBeacon *b) { return b->passPowerGender >> 7; }
void GameBeacon_SetPassPower(GameBeacon *b, u32 power) {
  b->passPowerGender = (u8)((b->passPowerGender & 0x80) | (power & 0x7F));
}
void GameBeacon_SetGender(GameBeacon *b, u32 gender) {
  b->passPowerGender = (u8)((b->passPowerGender & 0x7F) | (gender & 1) << 7);
}
u32 GameBeacon_GetPasserbyCount(const GameBeacon *b) { return Bits(Word4(b), 0, 17); }
u32 GameBeacon_GetZone(const GameBeacon *b) { return Bits(Word4(b), 17, 10); }
u32 GameBeacon_GetLanguage(const GameBeacon *b) { return Bits(Word4(b), 27, 5); }
u32 GameBeacon_GetThankedCount(const GameBeacon *b) { return Bits(Word4(b), 32, 17); }
u32 GameBeacon_GetSerial(const GameBeacon *b) { return Bits(Word4(b), 49, 5); }
u32 GameBeacon_GetParentZone(const GameBeacon *b) { return Bits(Word4(b), 54, 10); }
void GameBeacon_SetPasserbyCount(GameBeacon *b, u32 n) { PutBits4(b, 0, 17, n); }
// Zone and parent zone lie at opposite ends of the packed word and are written together, so a
// record does not keep the parent of an earlier zone.
void GameBeacon_SetZoneFields(GameBeacon *b, u32 zone, u32 mapZone) {
  PutBits4(b, 17, 10, zone);
  PutBits4(b, 54, 10, mapZone);
}
void GameBeacon_SetLanguage(GameBeacon *b, u32 language) { PutBits4(b, 27, 5, language); }
void GameBeacon_SetThankedCount(GameBeacon *b, u32 n) { PutBits4(b, 32, 17, n); }
void GameBeacon_SetSerial(GameBeacon *b, u32 serial) { PutBits4(b, 49, 5, serial); }

// Shared by the public readers: the test build wraps some of them.
static u32 Version(const GameBeacon *b) { return Word12(b) & 0x3F; }
u32 GameBeacon_GetVersion(const GameBeacon *b) { return Version(b); }
static u32 TrainerView(const GameBeacon *b) { return (Word12(b) >> 6) & 7; }
u32 GameBeacon_GetSurveyRank(const GameBeacon *b) { return (Word12(b) >> 9) & 7; }
u32 GameBeacon_GetFavoriteColor(const GameBeacon *b) { return (Word12(b) >> 12) & 0xF; }
static u32 PlayHours(const GameBeacon *b) { return (Word12(b) >> 16) & 0x3FF; }
static u32 PlayMinutes(const GameBeacon *b) { return Word12(b) >> 26; }
void GameBeacon_SetVersion(GameBeacon *b, u32 version) { PutBits12(b, 0, 6, version); }
void GameBeacon_SetTrainerView(GameBeacon *b, u32 view) { PutBits12(b, 6, 3, view); }
void GameBeacon_SetSurveyRank(GameBeacon *b, u32 rank) { PutBits12(b, 9, 3, rank); }
void GameBeacon_SetFavoriteColor(GameBeacon *b, u32 colour) { PutBits12(b, 12, 4, colour); }
void GameBeacon_SetPlayTime(GameBeacon *b, u32 hours, u32 minutes) {
  PutBits12(b, 16, 10, hours);
  PutBits12(b, 26, 6, minutes);
}
// The low byte of recentHalox belongs to the recent kind and is kept. code3 takes bits 8 to 10 and
// code5 bits 11 to 15: 5 and 17 give 0x500 | 0x8800 = 0x8D00 above the kind.
void GameBeacon_SetHalox(GameBeacon *b, const GameBeaconHaloxRecord *r) {
  b->recentHalox = (u16)((b->recentHalox & 0xFF) | (r->code3 & 7) << 8 | (r->code5 & 0x1F) << 11);
  b->haloxWord1 = r->word1;
  b->haloxWord2 = r->word2;
}
void GameBeacon_SetRecentKindRaw(GameBeacon *b, u32 kind) { b->recentHalox = (u16)((b->recentHalox & 0xFF00) | (kind & 0xFF)); }
static u32 RecentKindRaw(const GameBeacon *b) { return b->recentHalox & 0xFF; }

// ---------------------------------------------------------------- readers

GameBeacon *GameBeacon_Alloc(HeapID heap) { return (GameBeacon *)QJL_HeapAlloc(heap, GAME_BEACON_SIZE, TRUE); }

// Up to n units of a record's text: a full-length text has no terminator.
static void LoadUnits(QJL_StrBuf *buf, const void *src, u32 n) {
  // n may be at most GAME_BEACON_TEXT, as the last unit of this array is kept for the terminator
  // added below. The source must hold n readable units, since all of them are copied whatever they
  // contain.
  u16 text[GAME_BEACON_TEXT + 1];
  std::memcpy(text, src, n * 2);
  text[n] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadFixedString(buf, text, n + 1);
}
static void LoadName(const GameBeacon *b, QJL_StrBuf *buf) { LoadUnits(buf, b->name, GAME_BEACON_NAME); }
void GameBeacon_GetName(const GameBeacon *b, QJL_StrBuf *buf) { LoadName(b, buf); }
void GameBeacon_GetGreeting(const GameBeacon *b, QJL_StrBuf *buf) {
  QJL_StrBufClear(buf);
  LoadUnits(buf, b->greeting, GAME_BEACON_GREETING);
}
u32 GameBeacon_GetCountry(const GameBeacon *b) { return b->country; }
u32 GameBeacon_GetRegion(const GameBeacon *b) { return b->region; }
// A stored answer of 0 is handed out as 255, so callers of the job and hobby readers test for 255
// and never see 0.
static u32 Answer(const GameBeacon *b, u32 q) {
  const u32 a = SurveySave_ReadAnswer(b->surveyAnswers, q);
  return a == 0 ? 255 : a;
}
u32 GameBeacon_GetJob(const GameBeacon *b) { return Answer(b, SURVEY_JOB); }
u32 GameBeacon_GetHobby(const GameBeacon *b) { return Answer(b, SURVEY_HOBBY); }
void GameBeacon_GetHaloxRecord(const GameBeacon *b, GameBeaconHaloxRecord *out) {
  out->code3 = (u16)((b->recentHalox >> 8) & 7);
  out->code5 = (u16)(b->recentHalox >> 11);
  out->word1 = b->haloxWord1;
  out->word2 = b->haloxWord2;
}
u32 GameBeacon_GetTrainerId(const GameBeacon *b) { return b->trainerId; }
u32 GameBeacon_GetFavoriteMedal(const GameBeacon *b) { return b->lastMedal; }
u32 GameBeacon_GetMedalCount(const GameBeacon *b) { return b->medalCount; }
void GameBeacon_GetFavoriteColorRGB(u16 *out, const GameBeacon *b) {
  *out = OS_GetFavoriteColorTable()[GameBeacon_GetFavoriteColor(b)];
}
// The view fills three bits, 0 to 7, so adding 8 for gender 1 gives a second range, 8 to 15, that
// cannot collide with the first.
u32 GameBeacon_GetTrainerViewWithGender(const GameBeacon *b) { return TrainerView(b) + (GameBeacon_GetGender(b) ? 8 : 0); }
void GameBeacon_GetPlayTime(const GameBeacon *b, u32 *hours, u32 *minutes) {
  *hours = PlayHours(b);
  *minutes = PlayMinutes(b);
}
// The text at 52 up to its terminator: nine units at most.
static void LoadText(const GameBeacon *b, QJL_StrBuf *buf, u32 type) {
  // Cleared before the type test, so a record of another type leaves an empty text and not what
  // the buffer held before.
  QJL_StrBufClear(buf);
  if (b->type != type) return;
  LoadUnits(buf, b->payload, 9);
}
void GameBeacon_GetMessage(const GameBeacon *b, QJL_StrBuf *buf) { LoadText(b, buf, 24); }
void GameBeacon_GetTextMessage(const GameBeacon *b, QJL_StrBuf *buf) { LoadText(b, buf, 49); }
u32 GameBeacon_GetRecentKind(const GameBeacon *b) {
  const u32 k = RecentKindRaw(b);
  return k >= 6 ? GAME_BEACON_RECENT_NONE : k;
}
// The recent value is shared by trainers and species, and the kind tells which it is: 2 to 4 for a
// trainer here, 0 and 1 for a species in the next reader. A wrong kind or a value out of range
// gives the default, 1.
u32 GameBeacon_GetRecentTrainer(const GameBeacon *b) {
  const u32 k = RecentKindRaw(b);
  return k >= 2 && k <= 4 && b->recentValue >= 1 && b->recentValue <= GAME_BEACON_TRAINER_MAX ? (u32)b->recentValue : 1u;
}
u32 GameBeacon_GetRecentSpecies(const GameBeacon *b) {
  const u32 k = RecentKindRaw(b);
  return k <= 1 && b->recentValue >= 1 && b->recentValue <= GAME_BEACON_SPECIES_MAX ? (u32)b->recentValue : (u32)DEFAULT_SPECIES;
}
// Type 0 and types past the table become 1, so the result can be used as an index even for a
// record that GameBeacon_IsInvalid would refuse.
u32 GameBeacon_GetType(const GameBeacon *b) { return b->type >= 1 && b->type < GAME_BEACON_TYPES ? (u32)b->type : 1u; }
BOOL GameBeacon_IsGiftType(const GameBeacon *b) { return b->type == 25 || b->type == 26 || b->type == 27 || b->type == 50; }
// Call it for gift types only: after 25, 26 and 27 every other type falls to the last check word,
// as type 50 does. The word is read at byte 60, behind the species at 52, the item at 54 and the
// pass power at 56.
BOOL GameBeacon_IsGiftCheckValid(const GameBeacon *b) {
  const u32 i = b->type == 25 ? 0 : b->type == 26 ? 1 : b->type == 27 ? 2 : 3;
  return P32(b, 60) == kGiftCheck[i];
}
u32 GameBeacon_GetGiftPassPower(const GameBeacon *b) { return b->type == 50 ? P16(b, 56) : 0; }
// Types from GAME_BEACON_TYPE_FORMAT_ROWS up have no row and get format 0, which
// GameBeacon_IsInvalid accepts without looking at the payload.
u32 GameBeacon_GetTypeFormat(u32 type) { return type < GAME_BEACON_TYPE_FORMAT_ROWS ? sTypeFormats[type][0] : 0; }
u32 GameBeacon_GetTypeIcon(u32 type) { return type < GAME_BEACON_TYPE_FORMAT_ROWS ? sTypeFormats[type][1] : 0; }
static u16 TypeOf(const void *beacon) {
  u16 kind;
  std::memcpy(&kind, (const u8 *)beacon + 48, 2);
  return kind;
}
BOOL GameBeacon_IsMissionType(const void *beacon) { return TypeOf(beacon) >= 60 && TypeOf(beacon) <= 103; }
// Type 103 is a mission type but has no mission info, which is the one difference from the test
// above.
BOOL GameBeacon_HasMissionInfo(const void *beacon) { return TypeOf(beacon) >= 60 && TypeOf(beacon) <= 102; }
// Points into the record itself, so writing through it changes the record, and it lasts no longer
// than the record does.
u8 *GameBeacon_GetAvenuePayload(void *beacon) { return beacon ? (u8 *)beacon + 52 : nullptr; }

static bool In(u32 type, u32 lo, u32 hi) { return type >= lo && type <= hi; }
// This and the payload readers below test the type, not the range of the value. The range is
// checked by GameBeacon_IsInvalid through the type's format, so that check belongs before a value
// is used to look something up.
u32 GameBeacon_GetTrainerID(const GameBeacon *b) { return In(b->type, 6, 11) ? P16(b, 52) : 1; }
// The species comes from the subject field and not from the payload, which leaves the payload free
// for a nickname in the same record.
u32 GameBeacon_GetSpecies(const GameBeacon *b) {
  const u32 t = b->type;
  return In(t, 2, 5) || t == 14 || t == 15 || t == 17 || t == 38 ? (u32)b->subject : (u32)DEFAULT_SPECIES;
}
// Unlike the message readers this one does not test the type: it takes the payload as text
// whatever the record is. GameBeacon_SetMessageWords calls it for formats 3 and 4 only.
void GameBeacon_GetNickname(const GameBeacon *b, QJL_StrBuf *buf) {
  QJL_StrBufClear(buf);
  LoadUnits(buf, b->payload, GAME_BEACON_TEXT);
}
u32 GameBeacon_GetItem(const GameBeacon *b) { return b->type == 19 || b->type == 35 ? (u32)P16(b, 52) : (u32)DEFAULT_ITEM; }
u32 GameBeacon_GetNumber3(const GameBeacon *b) { return b->type == 20 ? P16(b, 52) : 1; }
u32 GameBeacon_GetNumber3Long(const GameBeacon *b) { return b->type == 22 ? P32(b, 52) : 1; }
u32 GameBeacon_GetGiftSpecies(const GameBeacon *b) { return b->type == 25 ? (u32)P16(b, 52) : (u32)DEFAULT_SPECIES; }
u32 GameBeacon_GetGiftItem(const GameBeacon *b) { return b->type == 26 ? (u32)P16(b, 54) : (u32)DEFAULT_ITEM; }
u32 GameBeacon_GetMove(const GameBeacon *b) { return b->type == 36 ? P16(b, 52) : 1; }
u32 GameBeacon_GetNumber1(const GameBeacon *b) { return b->type == 41 ? P32(b, 52) : 1; }
u32 GameBeacon_GetBattleInstitute(const GameBeacon *b) { return b->type == 44 ? P8(b, 52) : 0; }
u32 GameBeacon_GetPassPowerArg(const GameBeacon *b) { return b->type == 48 ? P16(b, 52) : 0; }
u32 GameBeacon_GetZuridovuLine(const GameBeacon *b) { return In(b->type, 51, 52) ? P8(b, 52) : 0; }
void GameBeacon_GetTournamentRound(const GameBeacon *b, u32 *type, u32 *round) {
  *type = *round = 0;
  // Type 55 stores its round from 0 and the others store theirs as shown, so a stored 2 reads as 3
  // for type 55 and as 2 for type 54. GameBeacon_IsTournamentInvalid allows 0 to 2 and 1 to 3 to
  // match.
  if (b->type == 53 || b->type == 54 || b->type == 56 || b->type == 55) {
    *type = P8(b, 52);
    *round = P8(b, 53) + (b->type == 55 ? 1 : 0);
  }
}
u32 GameBeacon_GetZoneAndNumber(const GameBeacon *b, u32 *zone) {
  *zone = 0;
  if (!In(b->type, 58, 59)) return 0;
  *zone = P16(b, 52);
  // The number is stored from 0 and returned from 1: a stored 9 gives 10. A return of 0 therefore
  // means that the type has no zone and number.
  return P8(b, 54) + 1u;
}

// ---------------------------------------------------------------- checks

static BOOL GameBeacon_NeverInvalid(const GameBeacon *) { return FALSE; }
// Besides the range of the trainer number, records of versions 20 and 21 are refused for this
// format whatever number they hold.
static BOOL GameBeacon_IsTrainerInvalid(const GameBeacon *b) {
  const u32 v = Version(b), t = P16(b, 52);
  return v == 20 || v == 21 || t == 0 || t > GAME_BEACON_TRAINER_MAX;
}
static BOOL GameBeacon_IsSpeciesInvalid(const GameBeacon *b) { return b->subject == 0 || b->subject > GAME_BEACON_SPECIES_MAX; }
static BOOL GameBeacon_IsNicknameInvalid(const GameBeacon *) { return FALSE; }
static BOOL GameBeacon_IsSpeciesNicknameInvalid(const GameBeacon *b) { return GameBeacon_IsSpeciesInvalid(b); }
static BOOL GameBeacon_IsItemInvalid(const GameBeacon *b) { return P16(b, 52) == 0 || P16(b, 52) > GAME_BEACON_ITEM_MAX; }
static BOOL GameBeacon_IsPlayTimeInvalid(const GameBeacon *b) { return PlayHours(b) > 999 || PlayMinutes(b) > 59; }
static BOOL GameBeacon_IsNumber3LongInvalid(const GameBeacon *b) { return P32(b, 52) > GAME_BEACON_COUNT_MAX; }
static BOOL GameBeacon_IsGiftSpeciesInvalid(const GameBeacon *b) { return P16(b, 52) == 0 || P16(b, 52) > GAME_BEACON_SPECIES_MAX; }
static BOOL GameBeacon_IsGiftItemInvalid(const GameBeacon *b) { return P16(b, 54) == 0 || P16(b, 54) > GAME_BEACON_ITEM_MAX; }
static BOOL GameBeacon_IsMoveInvalid(const GameBeacon *b) { return P16(b, 52) == 0 || P16(b, 52) > GAME_BEACON_MOVE_MAX; }
static BOOL GameBeacon_IsNumber1Invalid(const GameBeacon *b) { return P32(b, 52) == 0 || P32(b, 52) > 7; }
static BOOL GameBeacon_IsBattleInstituteInvalid(const GameBeacon *b) { return P8(b, 52) > 6; }
static BOOL GameBeacon_IsPassPowerInvalid(const GameBeacon *b) { return !PassPower_IsIDValid(P16(b, 52)); }
static BOOL GameBeacon_IsGiftPassPowerInvalid(const GameBeacon *b) { return !PassPower_IsIDValid(P16(b, 56)); }
static BOOL GameBeacon_IsZuridovuInvalid(const GameBeacon *b) { return P8(b, 52) > 40; }
// The kind must be 1 to 15 for every type. The round then depends on the type: nothing but 0 for
// 53, counted from 0 for 55 and from 1 for 54 and 56.
static BOOL GameBeacon_IsTournamentInvalid(const GameBeacon *b) {
  const u32 kind = P8(b, 52), round = P8(b, 53);
  if (kind == 0 || kind > 15) return TRUE;
  switch (b->type) {
  case 53: return round != 0;
  case 55: return round > 2;
  case 54:
  case 56: return round < 1 || round > 3;
  default: return FALSE;
  }
}
// Only zones 478 and 479 may appear here. The number is the stored one, 0 to 9, before
// GameBeacon_GetZoneAndNumber adds 1.
static BOOL GameBeacon_IsZoneInvalid(const GameBeacon *b) {
  const u32 zone = P16(b, 52);
  return (zone != 478 && zone != 479) || P8(b, 54) >= 10;
}

// The check of each format; one past the last is no format at all.
static BOOL CheckFormat(u32 format, const GameBeacon *b) {
  switch (format) {
  case 0:
  case 14: return GameBeacon_NeverInvalid(b);
  case 1: return GameBeacon_IsTrainerInvalid(b);
  case 2: return GameBeacon_IsSpeciesInvalid(b);
  case 3: return GameBeacon_IsNicknameInvalid(b);
  case 4: return GameBeacon_IsSpeciesNicknameInvalid(b);
  case 5: return GameBeacon_IsItemInvalid(b);
  case 6: return GameBeacon_IsPlayTimeInvalid(b);
  case 7: return GameBeacon_IsNumber3LongInvalid(b);
  case 8: return GameBeacon_IsGiftSpeciesInvalid(b);
  case 9: return GameBeacon_IsGiftItemInvalid(b);
  case 10: return GameBeacon_IsMoveInvalid(b);
  case 11: return GameBeacon_IsNumber1Invalid(b);
  case 12: return GameBeacon_IsBattleInstituteInvalid(b);
  case 13: return GameBeacon_IsPassPowerInvalid(b);
  case 15: return GameBeacon_IsGiftPassPowerInvalid(b);
  case 16: return GameBeacon_IsZuridovuInvalid(b);
  case 17: return GameBeacon_IsTournamentInvalid(b);
  case 18: return GameBeacon_IsZoneInvalid(b);
  default: return TRUE;
  }
}

// Header fields are tested first and apply to every type, then the payload is tested by the type's
// format. TRUE means refuse the record.
BOOL GameBeacon_IsInvalid(const GameBeacon *b) {
  if (b->type == 0 || b->type >= GAME_BEACON_TYPES) return TRUE;
  if (RecentKindRaw(b) >= 6) return TRUE;
  if (GameBeacon_GetSurveyRank(b) >= 6) return TRUE;
  // The packed fields can hold more than a clock shows: 10 bits reach 1023 hours and 6 bits reach
  // 63 minutes, so 1000 to 1023 and 60 to 63 have to be refused here.
  if (PlayHours(b) > 999 || PlayMinutes(b) > 59) return TRUE;
  if (PassPower_IsIDInvalid(GameBeacon_GetPassPower(b))) return TRUE;
  if (GameBeacon_GetZone(b) >= GAME_BEACON_ZONE_LIMIT || GameBeacon_GetParentZone(b) >= GAME_BEACON_ZONE_LIMIT) return TRUE;
  if (GameBeacon_GetPasserbyCount(b) > GAME_BEACON_COUNT_MAX || GameBeacon_GetThankedCount(b) > GAME_BEACON_COUNT_MAX)
    return TRUE;
  // The format row comes from the game data.
  return CheckFormat(GameBeacon_GetTypeFormat(b->type), b);
}

// Any one reason is enough: the full form, a receiver mask equal to the sequel's, a zone or parent
// zone of 427 or more, or a pass power that is not compatible. Having no pass power is no reason,
// so that value is let through before the lookup.
BOOL GameBeacon_IsQZ1Incompatible(const GameBeacon *b, u32 fullForm) {
  if (fullForm == 1 || b->receiverMask == GAME_BEACON_MASK_SEQUEL) return TRUE;
  if (GameBeacon_GetZone(b) >= 427 || GameBeacon_GetParentZone(b) >= 427) return TRUE;
  const u32 power = GameBeacon_GetPassPower(b);
  return power != GAME_BEACON_NO_PASS_POWER && !PassPower_IsQZ1Compatible(power);
}

// Word 0 is always the sender's name, and the format decides what goes into words 1 and 2. Returns
// FALSE only when the buffer cannot be made, and the words are then already cleared.
BOOL GameBeacon_SetMessageWords(const GameBeacon *b, QJL_WordSet *words, HeapID heap) {
  QJL_WordSetClearAll(words);
  QJL_StrBuf *buf = QJL_StrBufCreate(WORD_CHARS, heap);
  if (!buf) return FALSE;
  LoadName(b, buf);
  QJL_WordSetSetStrbuf(words, 0, buf, 0, TRUE);
  const u32 gender = GameBeacon_GetGender(b);
  // Formats 0 and 15 have no case and add nothing to the name. Format 3 fills word 2 and leaves
  // word 1 empty, so its nickname has the same place as in format 4.
  switch (GameBeacon_GetTypeFormat(b->type)) {
  case 1:
    loadTrainerTypeToStrbuf(words, 1, GameBeacon_GetTrainerID(b));
    loadTrainerNamesToStrbuf(words, 2, GameBeacon_GetTrainerID(b));
    break;
  case 2:
  // Both formats name a species but keep it in different places: type 25 in the payload, the
  // others in the subject field.
  case 8: WordSet_LoadSpeciesName(words, 1, b->type == 25 ? GameBeacon_GetGiftSpecies(b) : GameBeacon_GetSpecies(b)); break;
  case 3:
    GameBeacon_GetNickname(b, buf);
    QJL_WordSetSetStrbuf(words, 2, buf, 0, TRUE);
    break;
  case 4:
    WordSet_LoadSpeciesName(words, 1, GameBeacon_GetSpecies(b));
    GameBeacon_GetNickname(b, buf);
    QJL_WordSetSetStrbuf(words, 2, buf, 0, TRUE);
    break;
  case 5: loadItemTextNameToStrbuf(words, 1, GameBeacon_GetItem(b)); break;
  case 6: WordSetNumber(words, 1, (s32)GameBeacon_GetNumber3(b), 3, 0, TRUE); break;
  case 7: WordSetNumber(words, 1, (s32)GameBeacon_GetNumber3Long(b), 3, 0, TRUE); break;
  case 9: loadItemNameToStrbuf(words, 1, GameBeacon_GetGiftItem(b)); break;
  case 10: loadMoveNameToStrbuf(words, 1, GameBeacon_GetMove(b)); break;
  case 11: WordSetNumber(words, 1, (s32)GameBeacon_GetNumber1(b), 1, 0, TRUE); break;
  case 12: loadBattleInstituteMsgForDisplay(words, 1, GameBeacon_GetBattleInstitute(b)); break;
  case 13: loadPassPowerToStrbuf(words, 1, GameBeacon_GetPassPowerArg(b)); break;
  case 14:
    GameBeacon_GetTextMessage(b, buf);
    QJL_WordSetSetStrbuf(words, 1, buf, gender, TRUE);
    break;
  case 16: loadZuridovuLineToStrbuf(words, 1, GameBeacon_GetZuridovuLine(b)); break;
  case 17: {
    u32 kind, round;
    GameBeacon_GetTournamentRound(b, &kind, &round);
    WordSet_LoadQWTTournamentType(words, 1, kind);
    WordSetNumber(words, 2, (s32)round, 1, 0, TRUE);
    break;
  }
  case 18: {
    u32 zone;
    // This call also writes `zone`, so it has to come before the location name is loaded.
    const u32 number = GameBeacon_GetZoneAndNumber(b, &zone);
    loadLocationNameToStrbuf(words, 1, zone);
    WordSetNumber(words, 2, (s32)number, 2, 0, TRUE);
    break;
  }
  default: break;
  }
  QJL_StrBufFree(buf);
  return TRUE;
}

// ---------------------------------------------------------------- the viewer's table

GameBeaconInfoTable *GameBeaconInfoTable_Alloc(HeapID heap) {
  return (GameBeaconInfoTable *)QJL_HeapAlloc(heap, sizeof(GameBeaconInfoTable), TRUE);
}

// A slot is free when its receiver mask is 0, so a record stored with a mask of 0 would look free
// and be overwritten by the next one added.
static bool Empty(const GameBeaconInfoTable *t, u32 slot) { return t->beacons[slot].receiverMask == 0; }

// Takes the first slot that is free or holds the same trainer. Slots fill from 0 without gaps, so
// a free one proves that no later slot has that trainer. Returns the slot, or GAME_BEACON_LOG when
// the table is full and overflow is not allowed. The ring's start and count are left alone.
u32 GameBeaconInfoTable_Add(GameBeaconInfoTable *t, const GameBeacon *entry, const u8 *time, BOOL overflow) {
  // time[1] is the high byte and loses its top bit: the bytes 0x1E and 0x8C give 0x0C1E.
  const u16 stamp = (u16)((time[1] & 0x7F) << 8 | time[0]);
  for (u32 i = 0; i < GAME_BEACON_LOG; i++) {
    if (!Empty(t, i) && t->beacons[i].trainerId != entry->trainerId) continue;
    t->beacons[i] = *entry;
    t->times[i] = stamp;
    return i;
  }
  if (!overflow) return GAME_BEACON_LOG;
  // With overflow allowed the front record is dropped and the rest move down by one. The times
  // move the same way, since a record and its time are paired only by their slot.
  std::memmove(&t->beacons[0], &t->beacons[1], sizeof(GameBeacon) * (GAME_BEACON_LOG - 1));
  std::memmove(&t->times[0], &t->times[1], sizeof(u16) * (GAME_BEACON_LOG - 1));
  t->beacons[GAME_BEACON_LOG - 1] = *entry;
  t->times[GAME_BEACON_LOG - 1] = stamp;
  return GAME_BEACON_LOG - 1;
}

u32 GameBeaconInfoTable_TakeNew(GameBeaconInfoTable *t) {
  u32 cursor = 0, moved = 0;
  for (u32 slot; (slot = GameBeaconSys_GetNextNew(&cursor)) != GAME_BEACON_NONE;) {
    u8 time[2];
    const GameBeacon *entry = GameBeaconSys_GetLog(slot, time);
    if (!entry) continue;
    // The new mark is cleared only after the record is stored. When the table is full the loop
    // stops first, so this record and those after it stay new for a later call.
    if (GameBeaconInfoTable_Add(t, entry, time, FALSE) == GAME_BEACON_LOG) break;
    GameBeaconSys_ClearNew(slot);
    moved++;
  }
  return moved;
}

BOOL GameBeaconInfoTable_PopFront(GameBeaconInfoTable *t, GameBeacon *out, u16 *time) {
  if (Empty(t, 0)) return FALSE;
  *out = t->beacons[0];
  *time = t->times[0];
  std::memmove(&t->beacons[0], &t->beacons[1], sizeof(GameBeacon) * (GAME_BEACON_LOG - 1));
  std::memmove(&t->times[0], &t->times[1], sizeof(u16) * (GAME_BEACON_LOG - 1));
  // Zeroing the last record makes its mask 0 and so frees the slot. Its time can stay, because it
  // is overwritten together with the record when the slot is next filled.
  std::memset(&t->beacons[GAME_BEACON_LOG - 1], 0, sizeof(GameBeacon));
  return TRUE;
}

void GameBeaconInfoTable_MarkAllNew(GameBeaconInfoTable *t) {
  // Stops at the first free slot, which is the end of the records as long as they are packed from
  // slot 0.
  for (u32 i = 0; i < GAME_BEACON_LOG && !Empty(t, i); i++) GameBeaconSys_MarkNew(&t->beacons[i]);
}

// Turns a place in the ring, counted from start, into a slot. The remainder of a negative number
// is negative in C++, so n is added: with start 0, place -1 gives -1 + n, the last slot.
u32 GameBeaconInfoTable_RingIndex(const GameBeaconInfoTable *t, s32 i) {
  const s32 n = GAME_BEACON_LOG;
  return (u32)(i >= 0 ? (t->start + i) % n : ((t->start + i) % n + n) % n);
}

// Place 0 is the newest. A trainer already in the ring is updated where it stands and keeps its
// place, which is returned with isNew FALSE. Any other record goes in front and returns 0.
u32 GameBeaconInfoTable_RingAdd(GameBeaconInfoTable *t, const GameBeacon *b, u16 time, BOOL *isNew) {
  if (isNew) *isNew = FALSE;
  for (u32 i = 0; i < GAME_BEACON_LOG; i++) {
    const u32 slot = GameBeaconInfoTable_RingIndex(t, (s32)i);
    if (Empty(t, slot)) break;
    if (t->beacons[slot].trainerId != b->trainerId) continue;
    t->beacons[slot] = *b;
    t->times[slot] = time;
    return i;
  }
  if (isNew) *isNew = TRUE;
  // The slot before start becomes the new start, so nothing has to be moved. In a full ring that
  // slot is also the last place, so the oldest entry is the one overwritten and the count stays at
  // GAME_BEACON_LOG.
  const u32 slot = GameBeaconInfoTable_RingIndex(t, -1);
  t->beacons[slot] = *b;
  t->times[slot] = time;
  t->start = (u8)slot;
  if (t->count < GAME_BEACON_LOG) t->count++;
  return 0;
}

// A free place returns FALSE and leaves both outputs untouched. A place of GAME_BEACON_LOG or more
// wraps round to the front, so a caller walking the ring has to stop at the count itself.
BOOL GameBeaconInfoTable_RingGet(const GameBeaconInfoTable *t, GameBeacon *b, u16 *time, u32 i) {
  const u32 slot = GameBeaconInfoTable_RingIndex(t, (s32)i);
  if (Empty(t, slot)) return FALSE;
  *b = t->beacons[slot];
  if (time) *time = t->times[slot];
  return TRUE;
}

// Counts what GameBeaconInfoTable_RingAdd has put in; records stored by GameBeaconInfoTable_Add do
// not show up here.
u32 GameBeaconInfoTable_GetCount(const GameBeaconInfoTable *t) { return t ? t->count : 0; }

} // namespace QZ_NS
