// The avenue's people and its own state. Persons, visitors, entries and
// notice-board records come from other games as well as from this one, so
// every record from outside goes through its check before it is merged.
#include "m2/dide_dovuvi.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/voskzuv.h"
#include "m2/country.h"
#include "m2/trainer_card.h"
#include "m2/survey_save.h"
#include "m2/play_time.h"
#include "m2/medal_box.h"

namespace QZ_NS {

namespace {

// Keeps the avenue's save block: a list of persons, a list of entries, the occupants with their
// records and the player's own person, and the info with rank, flags and daily visitor ids.
// DideDovuvi_Add takes a visitor, person or entry, checks it, tries to merge it into someone
// already held and adds it only when nobody matches. Functions without a save at hand use sInfo
// and sOccupants, set by setImportantJABlockAddresses. Random values are worked out from stored
// seeds, so they repeat until a seed changes.
enum : u32 {
  MSG_ARC_SYSTEM = 2,
  MSG_ARC_SCRIPT = 3,
  MSG_DAT_AVENUE = 609,
  MSG_DAT_AVENUE_NAME = 109,
  MSG_AVENUE_NAME = 121,
  MSG_SECOND_NAME = 172,
  MSG_DEFAULT_GREETING = 1910,
  MSG_DEFAULT_MESSAGE1 = 1770,
  MSG_DEFAULT_MESSAGE2 = 1840,
  TEXT_HEAP = 1 | HEAPID_TAIL,
  DEFAULT_TEXT_CHARS = 9,
  VALUE_LIMIT = 999999999,
  RECENT_MAX_ID = 32,
  ACTIVITY_SLOTS = 4,
  DATA_PRESENT_MASK = 0x1FF,
  EGG_SPECIES = 650,
  FLAG_FIRST_CLEAR = 2400,
  INFO_FLAG_KEEP_ENTRY0 = 1u << 1,
  INFO_FLAG_STARTERS = 1u << 0,
  INFO_FLAG_SPECIAL = 1u << 12,
  INFO_FLAG_KIND5 = 1u << 14,
  PERSON_FLAG_STAYING = 1u << 1,
  BEACON_VERSION_BYTE = 12,
  BEACON_AVENUE_INDEX = 50,
  BEACON_SURVEY_AREA = 80,
  SAVE_BLOCK_MEDALS = 68,
  P_SPECIES = 5,
  P_EGG = 76,
};

// Bits of the person's u32 at 188.
struct BitField {
  u32 shift, width;
};
// Present takes bits 0 to 8, lock 9, status 10 to 12, place 13 to 20, row 21 to 27 and kind 28 to
// 31, which fills the word without a gap.
constexpr BitField kPlace = {13, 8}, kRow = {21, 7}, kLock = {9, 1}, kStatus = {10, 3}, kKind = {28, 4},
                   kPresent = {0, 9};

// The mask is built with a shift by the width, so a field must be narrower than 32 bits.
u32 GetBits(u32 word, BitField f) { return word >> f.shift & ((1u << f.width) - 1); }
// A value too wide for its field is cut and can't spill into the neighbours: 9 written to the
// three-bit status stores 1.
u32 PutBits(u32 word, BitField f, u32 v) {
  u32 mask = ((1u << f.width) - 1) << f.shift;
  return (word & ~mask) | (v << f.shift & mask);
}

// The byte helpers go through memcpy, so the address needs no alignment. The byte order is that of
// the machine.
u64 Read64(const u8 *p) {
  u64 v;
  std::memcpy(&v, p, 8);
  return v;
}
void Write64(u8 *p, u64 v) { std::memcpy(p, &v, 8); }
u32 Read32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
void Write32(u8 *p, u32 v) { std::memcpy(p, &v, 4); }
u16 Read16(const u8 *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}
void Write16(u8 *p, u16 v) { std::memcpy(p, &v, 2); }

}  // namespace

// Limits of the values block, the stay limits by data blocks held, the
// default shop kinds by trainer id and the avenue's placement tables.
QZ_MACHDATA static u8 sValueMax[16];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sValueMax", sValueMax, "u8")
QZ_MACHDATA static u32 sStayDurations[8];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sStayDurations", sStayDurations, "u32")
QZ_MACHDATA static u8 sDefaultShopKinds[49];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sDefaultShopKinds", sDefaultShopKinds, "u8")
struct PlaceEntry {
  u16 a, b;
  u32 c;
};
struct ShopOffset {
  s16 x, y;
};
QZ_MACHDATA static u16 sZones[DIDE_ZONES];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sZones", sZones, "u16")
QZ_MACHDATA static PlaceEntry sPlaces[DIDE_PLACES];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sPlaces", sPlaces, "u16*2,u32")
QZ_MACHDATA static PlaceEntry sPlaces2[DIDE_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sPlaces2", sPlaces2, "u16*2,u32")
QZ_MACHDATA static ShopOffset sShopOffsets[DIDE_PLACES];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sShopOffsets", sShopOffsets, "s16*2")
QZ_MACHDATA static s32 sUnk[DIDE_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "dide_dovuvi_sUnk", sUnk, "s32")

// The saved info and occupants, for the callers that have no save at hand,
// and the step of the two-call add.
QZ_MACHBSS static DideDovuviInfo *sInfo;
// Both pointers are null until setImportantJABlockAddresses has run, so code that uses them tests
// for that.
QZ_MACHBSS static DideDovuviOccupants *sOccupants;
// 0 means the next DideDovuvi_AddStepwise call checks and merges, 1 that it does the second pass.
// There is one step for the whole program, so two stepwise adds can't be interleaved.
QZ_MACHBSS static u32 sAddStep;

// ---------------------------------------------------------------- dates and seeds

u16 getYearMonthDay(u32 year, u32 month, u32 day) {
  // The year takes bits 9 to 15, the month 5 to 8 and the day 0 to 4, so packed dates compare in
  // calendar order. Year 12, month 10, day 7 gives 6144 + 320 + 7 = 6471.
  return (u16)((year & 0x7F) << 9 | (month & 0xF) << 5 | (day & 0x1F));
}

void DideDovuvi_UnpackDate(u16 packed, u32 *year, u32 *month, u32 *day) {
  *year = packed >> 9;
  *month = packed >> 5 & 0xF;
  *day = packed & 0x1F;
}

static u16 PackedDateOfSeconds(s64 seconds) {
  RTC_Date d;
  RTC_Time t;
  RTC_ConvertSecondToDateTime(&d, &t, seconds);
  return getYearMonthDay(d.year, d.month, d.day);
}

static u16 TodayPacked() {
  RTC_Date d;
  RTC_GetCachedDate(&d);
  return getYearMonthDay(d.year, d.month, d.day);
}

static s32 DayNumberOfPacked(u16 packed) {
  u32 y, m, d;
  DideDovuvi_UnpackDate(packed, &y, &m, &d);
  RTC_Date date = {y, m, d, 0};
  return RTC_ConvertDateToDay(&date);
}

u32 DideDovuvi_RandomFromSeed(u32 seed, u32 n, u32 range) {
  u64 state = seed;
  // The state restarts from the seed and advances n + 1 times. Draw n therefore gives the same
  // value whatever was drawn before, at a cost that grows with n.
  for (u32 i = 0; i <= n; i++) state = state * 0x5D588B656C078965ull + 0x269EC3ull;
  u32 high = (u32)(state >> 32);
  // The product scales the upper half of the state into 0 to range - 1: 0x80000000 with range 10
  // gives 5. A range of 0 returns the 32 bits unscaled.
  return range ? (u32)(((u64)high * range) >> 32) : high;
}

u32 gfRand(u32 seed) {
  // A seed of 0 gets a fresh random value. Other seeds lead to a successor that depends on the
  // seed alone.
  if (seed == 0) return QJL_RandomMT();
  return (u32)(((u64)seed * 0x5D583D6D6C078979ull + 0x26A693ull) >> 32);
}

// ---------------------------------------------------------------- texts

static void SetTerminated(u16 *text) { text[0] = CHAR_EOM; }

// A default line of the avenue's message data, at most nine characters.
static void LoadDefaultText(QJL_StrBuf *buffer, u32 message) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC_SCRIPT, MSG_DAT_AVENUE, TEXT_HEAP);
  u16 chars[DEFAULT_TEXT_CHARS + 1];
  // Filled with terminators first, so a missing message file gives an empty text and not stray
  // characters.
  for (u16 &c : chars) c = CHAR_EOM;
  if (msg) {
    QJL_MsgDataLoadRawStr(msg, message, chars, DEFAULT_TEXT_CHARS);
    QJL_MsgDataFree(msg);
  }
  // The line may use all nine cells, so the tenth is closed here.
  chars[DEFAULT_TEXT_CHARS] = CHAR_EOM;
  QJL_StrBufLoadFixedString(buffer, chars, DEFAULT_TEXT_CHARS + 1);
}

// A stored text of `count` characters, or the default line when it is empty.
static void GetText(QJL_StrBuf *buffer, const u16 *text, u32 count, u32 defaultMessage) {
  if (!buffer) return;
  if (text[0] == CHAR_EOM) {
    LoadDefaultText(buffer, defaultMessage);
    return;
  }
  // A stored text can fill its field without a terminator, so it is copied to a buffer one cell
  // longer and closed there. That buffer sets the limit for count: DIDE_TEXT_CHARS.
  u16 chars[DIDE_TEXT_CHARS + 1];
  std::memcpy(chars, text, count * 2);
  chars[count] = CHAR_EOM;
  QJL_StrBufLoadFixedString(buffer, chars, count + 1);
}

static void GetName(QJL_StrBuf *buffer, const DideDovuviProfile *p) {
  if (!buffer) return;
  // The stored name too may lack a terminator, hence the extra cell.
  u16 chars[DIDE_NAME_CHARS + 1];
  std::memcpy(chars, p->name, sizeof p->name);
  chars[DIDE_NAME_CHARS] = CHAR_EOM;
  QJL_StrBufLoadFixedString(buffer, chars, DIDE_NAME_CHARS + 1);
}

// The value is an address carried as an integer. 0 leaves the field as it was; otherwise the
// source must hold the full number of bytes.
static void CopyIn(void *field, uintptr_t value, u32 bytes) {
  if (value) std::memcpy(field, (const void *)value, bytes);
}

// ---------------------------------------------------------------- profiles

BOOL DideDovuviProfile_IsEmpty(const DideDovuviProfile *p) { return p->version == 0 || p->name[0] == 0; }

// Name, trainer id and the upper half of the sex byte make up the identity. The other fields may
// differ, which is what allows a merge to refresh them. The whole name field is compared,
// including cells behind a terminator.
BOOL DideDovuviProfile_IsSame(const DideDovuviProfile *a, const DideDovuviProfile *b) {
  if (a->trainerId != b->trainerId || (a->sex >> 4) != (b->sex >> 4)) return FALSE;
  return std::memcmp(a->name, b->name, sizeof a->name) == 0;
}

BOOL DideDovuviProfile_IsValid(const DideDovuviProfile *p) {
  if ((p->sex >> 4) > 1) return FALSE;
  bool typeKnown = false;
  // The trainer type has to be one that some union view uses.
  for (u32 i = 0; i < UNION_VIEWS && !typeKnown; i++) typeKnown = UnionView_GetTrainerType(i) == p->trainerType;
  // The region is passed on as the japanOnly flag, so with the value 1 only Japan or country 0 is
  // accepted.
  return typeKnown && Country_IsValidPlace(p->country, p->province, p->region);
}

// Greeting, survey answers and play time are not touched here, so callers clear the profile
// beforehand.
void DideDovuviProfile_SetFromPlayerInfo(DideDovuviProfile *p, const PlayerInfo *info) {
  std::memcpy(p->name, info->name, sizeof p->name);
  p->trainerId = (u16)info->id;
  p->country = info->country;
  p->province = info->province;
  // The sex lives in the upper four bits of its byte, so readers shift it down by 4.
  p->sex = (u8)((info->sex & 0xF) << 4);
  p->version = info->version;
  p->region = info->region;
  p->trainerType = UnionView_GetTrainerType(info->unionView);
}

void DideDovuviProfile_SetFromGameData(DideDovuviProfile *p, GameData *gd) {
  std::memset(p, 0, sizeof *p);
  SaveControl *save = GameData_GetSaveControl(gd);
  DideDovuviProfile_SetFromPlayerInfo(p, GetGameDataPlayerInfo(gd));
  // Without a greeting the field is stored as empty, and ProfileGet later shows a default line for
  // it.
  const u16 *greeting = TrainerGameInfo_GetGreeting(getTrainerGameInfoAddress(save));
  if (greeting) std::memcpy(p->greeting, greeting, sizeof p->greeting);
  else SetTerminated(p->greeting);
  const u8 *answers = SurveySave_GetOwnAnswers(SurveySave_Get(save));
  p->answer26 = (u8)SurveySave_ReadAnswer(answers, 26);
  p->answer25 = (u8)SurveySave_ReadAnswer(answers, 25);
  void *time = SaveControl_GetPlayTime(save);
  // Hours take the low ten bits and minutes the upper six: 5 hours 30 minutes is 30 * 1024 + 5 =
  // 30725. Hours above 1023 lose their upper bits.
  p->playTime = (u16)((PlayTime_GetHours(time) & 0x3FF) | (PlayTime_GetMinutes(time) & 0x3F) << 10);
}

void DideDovuviProfile_SetFromBeacon(DideDovuviProfile *p, const void *beacon) {
  const u8 *b = (const u8 *)beacon;
  // Several fields are packed into these two words, which are read at fixed byte offsets of the
  // beacon.
  u32 word12 = Read32(b + 12);
  u64 word4 = Read64(b + 4);
  std::memcpy(p->name, b + 18, sizeof p->name);
  std::memcpy(p->greeting, b + 32, sizeof p->greeting);
  p->trainerId = Read16(b + 16);
  u32 sex = b[3] >> 7;
  p->sex = (u8)(sex << 4);
  p->version = (u8)(word12 & 0x3F);
  p->region = (u8)(word4 >> 27 & 0x1F);
  p->country = b[1];
  p->province = b[2];
  // The beacon holds three bits of the view number, and the sex bit adds 8. With bits 2 and sex 1
  // the view is 10.
  p->trainerType = UnionView_GetTrainerType((word12 >> 6 & 7) + (sex ? 8 : 0));
  p->answer26 = (u8)SurveySave_ReadAnswer((u8 *)beacon + BEACON_SURVEY_AREA, 26);
  p->answer25 = (u8)SurveySave_ReadAnswer((u8 *)beacon + BEACON_SURVEY_AREA, 25);
  // Rebuilt into the packing that DideDovuviProfile_SetFromGameData uses, hours low and minutes
  // high.
  p->playTime = (u16)((word12 >> 16 & 0x3FF) | (word12 >> 26 & 0x3F) << 10);
}

BOOL DideDovuviShopChoice_IsValid(const DideDovuviShopChoice *c) {
  // The rank sits in bits 1 to 7 and the short stay flag in bit 0. A choice with that flag set is
  // refused, so a record that goes through this check can't ask for a short stay.
  return c->shopId <= DIDE_MAX_SHOP && (c->rankAndShortStay >> 1) <= DIDE_MAX_RANK && !(c->rankAndShortStay & 1);
}

void DideDovuviShopChoice_SetFromGameData(DideDovuviShopChoice *c, GameData *gd) {
  DideDovuviSave *block = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd));
  u32 rank = DideDovuvi_GetParam(&block->info, 2, nullptr);
  c->rankAndShortStay = (u8)((rank & 0x7F) << 1);
  c->unused = 0;
  // Takes the shop through DideDovuviPerson_GetShopId, so a player without a choice of their own
  // still sends a real shop number and not 0.
  c->shopId = (u16)DideDovuviPerson_GetShopId(&block->occupants.player, GetGameDataPlayerInfo(gd));
}

// ---------------------------------------------------------------- shop record

void DideDovuviShop_Init(DideDovuviShop *s) {
  std::memset(s, 0, sizeof *s);
  s->shopId = 0xFFFF;
}

u32 DideDovuviShop_GetField(const DideDovuviShop *s, u32 field) {
  switch (field) {
    case 0: return s->shopId;
    case 1: return s->column2;
    case 2: return s->value;
    case 3: return s->dailyFlags;
    default: return 0;
  }
}

void DideDovuviShop_SetField(DideDovuviShop *s, u32 field, u32 value) {
  switch (field) {
    case 0: s->shopId = (u16)value; break;
    case 1: s->column2 = (u8)value; break;
    case 2: s->value = (u16)value; break;
    case 3: s->dailyFlags = value; break;
    default: break;
  }
}

BOOL DideDovuviShop_GetFlag(const DideDovuviShop *s, u32 n) { return n < 32 && (s->dailyFlags >> n & 1); }

void DideDovuviShop_SetFlag(DideDovuviShop *s, u32 n, BOOL on) {
  // Shifting a 32-bit value by 32 or more is undefined, so such numbers are ignored;
  // DideDovuviShop_GetFlag answers 0 for them.
  if (n >= 32) return;
  s->dailyFlags = on ? s->dailyFlags | 1u << n : s->dailyFlags & ~(1u << n);
}

// ---------------------------------------------------------------- data blocks

BOOL DideDovuviData_CheckAdventure(u8 *block) {
  // 255 means no last medal, and DideDovuviData_FillAdventure writes no medal date in that case,
  // so there is nothing to check.
  if (block[8] == 255) return TRUE;
  u16 date = Read16(block + 10);
  u32 y, m, d;
  DideDovuvi_UnpackDate(date, &y, &m, &d);
  // 51199 is the largest packed value of year 99: 99 * 512 + 511. The day is tested against 0 but
  // not against the length of the month.
  return date <= 51199 && m >= 1 && m <= 12 && d != 0;
}

BOOL DideDovuviData_CheckRecords1(u8 *block) {
  // One value above the limit rejects the whole block. Nothing is repaired, unlike in the two
  // checks below.
  for (u32 i = 0; i < 4; i++)
    if (Read32(block + 4 * i) > VALUE_LIMIT) return FALSE;
  return TRUE;
}

BOOL DideDovuviData_CheckValues(u8 *block) {
  // A value above its limit is set to 0 and the block still passes.
  for (u32 i = 0; i < 16; i++)
    if (block[i] > sValueMax[i]) block[i] = 0;
  return TRUE;
}

BOOL DideDovuviData_CheckRecent(u8 *block) {
  for (u32 i = 0; i < ACTIVITY_SLOTS; i++)
    if (block[i] > RECENT_MAX_ID) {
      // One id out of range clears all four ids. The dates behind them, from byte 4 on, are left
      // alone.
      std::memset(block, 0, ACTIVITY_SLOTS);
      break;
    }
  return TRUE;
}

static BOOL CheckAlways(u8 *) { return TRUE; }

void DideDovuviData_FillAdventure(u8 *block, GameData *gd) {
  // Bytes 0 to 7 hold one packed word, byte 8 the last medal, byte 9 the medal count, and the u16s
  // at 10, 12 and 14 the dates of the last medal, the start and the first clear.
  std::memset(block, 0, 16);
  SaveControl *save = GameData_GetSaveControl(gd);
  AdventureTime *time = getSaveAdventureTimeBlock(save);
  Write16(block + 12, PackedDateOfSeconds(time->startSeconds));
  // Without the flag this date stays 0.
  if (EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_FIRST_CLEAR)) Write16(block + 14, PackedDateOfSeconds(time->zero));
  const MedalBox *medals = SaveControl_GetMedalBox(save);
  block[9] = (u8)MedalBox_GetObtainedCount(medals, 0);
  u32 last = MedalBox_GetLastMedal(medals);
  block[8] = (u8)last;
  // In the word, bits 0 to 31 are eight counts of four bits, one for each kind. Bits 32 to 41 take
  // the caught number, 42 to 51 the species and 52 to 59 the medal rank.
  u64 word = (u64)(MedalBox_GetRank(medals) & 0xFF) << 52;
  if (last != 255) {
    u32 y = 0, m = 0, d = 0;
    MedalBox_GetMedalDate(medals, last, &y, &m, &d);
    Write16(block + 10, getYearMonthDay(y, m, d));
  }
  DideDovuviOccupants *occupants = &SaveControl_GetDideDovuvi(save)->occupants;
  for (DideDovuviPerson &p : occupants->persons) {
    if (DideDovuviPerson_IsEmpty(&p)) continue;
    u32 k = GetBits(p.bits, kKind);
    // There is room for kinds 0 to 7 only; a higher one would count into the fields above.
    if (k > 7) continue;
    u32 count = (u32)(word >> (4 * k) & 0xF);
    // A count stops at 15, because one more would carry into the next kind's four bits.
    if (count < 15) word += (u64)1 << (4 * k);
  }
  word |= (u64)(VoskZuv_GetCaughtNoPermissive(GameData_GetVoskzuv(gd)) & 0x3FF) << 32;
  VoskParty *party = GameData_GetParty(gd);
  if (VoskParty_GetVskCount(party) > 0) {
    PartyVsk *first = VoskParty_GetVsk(party, 0);
    u32 egg = VoskParty_GetParam(first, P_EGG, nullptr);
    // An egg is stored as EGG_SPECIES and not as the species it holds.
    u32 species = egg ? EGG_SPECIES : VoskParty_GetParam(first, P_SPECIES, nullptr);
    word |= (u64)(species & 0x3FF) << 42;
  }
  // Writes bytes 0 to 7, so the medal and date bytes set above stay intact.
  Write64(block, word);
}

static void FillRecordValues(u8 *block, GameData *gd, u32 first) {
  std::memset(block, 0, 16);
  ResortWork *work = GameData_GetResortWork(gd);
  // Without resort work the four values are 0. The two record blocks share this code: the first
  // takes values 0 to 3, the second 4 to 7.
  for (u32 i = 0; i < 4; i++) Write32(block + 4 * i, work ? (u32)ResortWork_Get(work, first + i) : 0);
}

static DideDovuviPerson *OwnPerson(GameData *gd) {
  return &SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd))->occupants.player;
}

static void FillRecords1(u8 *block, GameData *gd) { FillRecordValues(block, gd, 0); }
static void FillRecords2(u8 *block, GameData *gd) { FillRecordValues(block, gd, 4); }
// Reads the player's own person in the save, so those blocks need to have been kept up to date
// there. The index must equal the block's place in the fill table.
static void FillFromOwn(u8 *block, GameData *gd, u32 index) { std::memcpy(block, OwnPerson(gd)->data[index], 16); }
static void FillValues(u8 *block, GameData *gd) { FillFromOwn(block, gd, 3); }
static void FillRecent(u8 *block, GameData *gd) { FillFromOwn(block, gd, 4); }
static void FillMessage1(u8 *block, GameData *gd) { FillFromOwn(block, gd, 5); }
static void FillMessage2(u8 *block, GameData *gd) { FillFromOwn(block, gd, 6); }

using FillFunc = void (*)(u8 *, GameData *);
using CheckFunc = BOOL (*)(u8 *);
// Indexed by data block number, so the order has to match both the check table below and the
// blocks in a person's data.
QZ_MACHDATA static FillFunc sDataFillFuncs[DIDE_DATA_BLOCKS] = {
    DideDovuviData_FillAdventure, FillRecords1, FillRecords2, FillValues, FillRecent, FillMessage1, FillMessage2};
// Both record blocks share one check. The two messages have none, as their readers add a
// terminator themselves.
QZ_MACHDATA static CheckFunc sDataCheckFuncs[DIDE_DATA_BLOCKS] = {
    DideDovuviData_CheckAdventure, DideDovuviData_CheckRecords1, DideDovuviData_CheckRecords1,
    DideDovuviData_CheckValues,    DideDovuviData_CheckRecent,   CheckAlways,
    CheckAlways};

// ---------------------------------------------------------------- persons

DideDovuviPerson *DideDovuviPerson_Create(HeapID heap) {
  auto *p = (DideDovuviPerson *)QJL_HeapAlloc(heap, sizeof(DideDovuviPerson), TRUE);
  DideDovuviPerson_Clear(p);
  return p;
}

void DideDovuviPerson_Free(DideDovuviPerson *p) { QJL_HeapFree(p); }

// Besides the zeroes the three texts need a CHAR_EOM in front, since that is what GetText looks
// for to tell an empty text.
void DideDovuviPerson_Clear(DideDovuviPerson *p) {
  std::memset(p, 0, sizeof *p);
  SetTerminated((u16 *)p->data[5]);
  SetTerminated((u16 *)p->data[6]);
  SetTerminated(p->profile.greeting);
  DideDovuviShop_Init(&p->shop);
}

// Judged by the profile alone, so data blocks or a shop left behind don't make a slot count as
// used.
BOOL DideDovuviPerson_IsEmpty(const DideDovuviPerson *p) { return DideDovuviProfile_IsEmpty(&p->profile); }

// Handles the params that persons and entries have in common. Text params fill the buffer and
// return 0; known tells the caller whether to go on with its own params.
static u32 ProfileGet(DideDovuviProfile *p, u32 param, QJL_StrBuf *buffer, bool *known) {
  *known = true;
  switch (param) {
    case 2: return p->sex >> 4;
    case 3: return p->trainerType;
    case 4: GetName(buffer, p); return 0;
    // The low six bits of the trainer id choose among 64 default lines, so the same trainer gets
    // the same one: id 130 gives 2, message 1912.
    case 5: GetText(buffer, p->greeting, DIDE_TEXT_CHARS, MSG_DEFAULT_GREETING + (p->trainerId & 63)); return 0;
    case 8: return p->country;
    case 9: return p->province;
    case 10: return p->playTime & 0x3FF;
    case 11: return p->playTime >> 10;
    case 12: return p->answer26;
    case 13: return p->answer25;
    case 14: return p->trainerId;
    case 15: return p->version;
    case 16: return p->region;
    default: *known = false; return 0;
  }
}

// Returns false for a param that is not part of the profile, and the caller then handles it
// itself. For texts the value is an address.
static bool ProfileSet(DideDovuviProfile *p, u32 param, uintptr_t value) {
  switch (param) {
    case 2: p->sex = (u8)((value & 0xF) << 4); return true;
    case 3: p->trainerType = (u16)value; return true;
    case 4: CopyIn(p->name, value, sizeof p->name); return true;
    case 5: CopyIn(p->greeting, value, sizeof p->greeting); return true;
    case 8: p->country = (u8)value; return true;
    case 9: p->province = (u8)value; return true;
    // Hours and minutes share one u16, so each setter keeps the other's bits.
    case 10: p->playTime = (u16)((p->playTime & ~0x3FFu) | (value & 0x3FF)); return true;
    case 11: p->playTime = (u16)((p->playTime & 0x3FF) | (value & 0x3F) << 10); return true;
    case 12: p->answer26 = (u8)value; return true;
    case 13: p->answer25 = (u8)value; return true;
    case 14: p->trainerId = (u16)value; return true;
    case 15: p->version = (u8)value; return true;
    case 16: p->region = (u8)value; return true;
    default: return false;
  }
}

// Person flag bits by param.
static int PersonFlagBit(u32 param) {
  switch (param) {
    case 37: return 0;
    case 38: return 1;
    case 39: return 2;
    case 30: return 7;
    case 29: return 8;
    default: return -1;
  }
}

// Counts the data blocks only, not all nine bits of kPresent.
static u32 CountPresent(const DideDovuviPerson *p) {
  u32 n = 0;
  for (u32 i = 0; i < DIDE_DATA_BLOCKS; i++) n += p->bits >> i & 1;
  return n;
}

// Reads a value by number, trying the profile, then the flags, then the ranges that map onto data
// blocks and at last the single cases. Text params write to the buffer and return 0, except 90 and
// 91, which return the address of the stored text. An unknown number reads as 0.
uintptr_t joinAveTextHandler(DideDovuviPerson *p, u32 param, QJL_StrBuf *buffer) {
  bool known;
  u32 v = ProfileGet(&p->profile, param, buffer, &known);
  if (known) return v;
  if (int bit = PersonFlagBit(param); bit >= 0) return Read16(p->flags) >> bit & 1;
  u8 *adventure = p->data[0];
  u64 word = Read64(adventure);
  // Counts by kind: param 50 is kind 2, at bit 8 of the word.
  if (param >= 48 && param <= 55) return (u32)(word >> (4 * (param - 48)) & 0xF);
  // Params 56 to 59 read block 1 and 60 to 63 block 2: 61 gives data[2] at byte 4.
  if (param >= 56 && param <= 63) return Read32(p->data[1 + (param - 56) / 4] + 4 * ((param - 56) % 4));
  if (param >= 64 && param <= 79) return p->data[3][param - 64];
  if (param >= 80 && param <= 83) return p->data[4][param - 80];
  // The dates of the four recent activities, stored behind their four id bytes.
  if (param >= 84 && param <= 87) return Read16(p->data[4] + 4 + 2 * (param - 84));
  switch (param) {
    case 0: return GetBits(p->bits, kPlace);
    case 1: return GetBits(p->bits, kRow);
    case 6: return p->value6;
    case 7: return p->seed;
    case 17: return p->choice.rankAndShortStay >> 1;
    case 18: return p->choice.rankAndShortStay & 1;
    case 19: return p->choice.shopId;
    case 20: return p->value20;
    case 21: return p->year;
    case 22: return p->month;
    case 23: return p->day;
    case 24: return p->hour;
    case 25: return p->minute;
    case 26: return p->source;
    case 27: return GetBits(p->bits, kLock);
    case 28: return GetBits(p->bits, kStatus);
    case 31: return GetBits(p->bits, kKind);
    case 33: return GetBits(p->bits, kPresent);
    case 34: return CountPresent(p);
    case 36: return p->value36;
    case 40: return (u32)(word >> 52 & 0xFF);
    case 41: return adventure[8];
    case 42: return Read16(adventure + 10);
    case 43: return adventure[9];
    case 44: return Read16(adventure + 12);
    case 45: return Read16(adventure + 14);
    case 46: return (u32)(word >> 32 & 0x3FF);
    case 47: return (u32)(word >> 42 & 0x3FF);
    case 88: GetText(buffer, (u16 *)p->data[5], DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE1 + p->profile.trainerId % 64); return 0;
    case 89: GetText(buffer, (u16 *)p->data[6], DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE2 + p->profile.trainerId % 64); return 0;
    case 90:
    case 91: {
      u16 *text = (u16 *)p->data[param == 90 ? 5 : 6];
      // Unlike 88 and 89 this puts in no default line, so an empty text stays empty. A null buffer
      // just asks for the address.
      if (buffer) {
        u16 chars[DIDE_TEXT_CHARS + 1];
        std::memcpy(chars, text, 16);
        chars[DIDE_TEXT_CHARS] = CHAR_EOM;
        QJL_StrBufLoadFixedString(buffer, chars, DIDE_TEXT_CHARS + 1);
      }
      return (uintptr_t)text;
    }
    default: return 0;
  }
}

// Mirrors the getter's numbers and its order of tests. Texts are passed as addresses, and numbers
// without a setter, such as the block count 34, are ignored.
void DideDovuviPerson_SetParam(DideDovuviPerson *p, u32 param, uintptr_t value) {
  if (ProfileSet(&p->profile, param, value)) return;
  if (int bit = PersonFlagBit(param); bit >= 0) {
    u16 flags = Read16(p->flags);
    Write16(p->flags, (u16)(value & 1 ? flags | 1u << bit : flags & ~(1u << bit)));
    return;
  }
  u8 *adventure = p->data[0];
  u64 word = Read64(adventure);
  u32 v = (u32)value;
  if (param >= 48 && param <= 55) {
    u32 shift = 4 * (param - 48);
    // The four old bits are cleared first and the value is cut to four, so the other counts in the
    // word don't change.
    Write64(adventure, (word & ~((u64)0xF << shift)) | (u64)(v & 0xF) << shift);
    return;
  }
  if (param >= 56 && param <= 63) {
    Write32(p->data[1 + (param - 56) / 4] + 4 * ((param - 56) % 4), v);
    return;
  }
  if (param >= 64 && param <= 79) {
    p->data[3][param - 64] = (u8)v;
    return;
  }
  if (param >= 80 && param <= 83) {
    p->data[4][param - 80] = (u8)v;
    return;
  }
  if (param >= 84 && param <= 87) {
    Write16(p->data[4] + 4 + 2 * (param - 84), (u16)v);
    return;
  }
  switch (param) {
    case 0: p->bits = PutBits(p->bits, kPlace, v); break;
    case 1: p->bits = PutBits(p->bits, kRow, v); break;
    case 6: p->value6 = (u8)v; break;
    case 7: p->seed = v; break;
    case 17: p->choice.rankAndShortStay = (u8)((p->choice.rankAndShortStay & 1) | (v & 0x7F) << 1); break;
    case 18: p->choice.rankAndShortStay = (u8)((p->choice.rankAndShortStay & ~1u) | (v & 1)); break;
    case 19: p->choice.shopId = (u16)v; break;
    case 20: p->value20 = (u16)v; break;
    case 21: p->year = (u8)v; break;
    case 22: p->month = (u8)v; break;
    case 23: p->day = (u8)v; break;
    case 24: p->hour = (u8)v; break;
    case 25: p->minute = (u8)v; break;
    case 26: p->source = (u8)v; break;
    case 27: p->bits = PutBits(p->bits, kLock, v); break;
    case 28: {
      // A status already waiting to be shown gives way only to a smaller one.
      u32 now = GetBits(p->bits, kStatus);
      // 0 is smaller than any waiting status, so setting 0 clears it. With 2 waiting, a 4 is
      // dropped and a 1 takes its place.
      if (now == 0 || (v & 7) < now) p->bits = PutBits(p->bits, kStatus, v);
      break;
    }
    case 31: p->bits = PutBits(p->bits, kKind, v); break;
    case 33: p->bits = PutBits(p->bits, kPresent, v); break;
    case 35:
      // Sets one present bit without clearing others. Bit 9 is the lock, so larger numbers are
      // kept out.
      if (v < 9) p->bits |= 1u << v;
      break;
    case 36: p->value36 = v; break;
    // Fields inside the packed word are changed by clearing their bits and putting in the new
    // ones, and then the whole word is written back.
    case 40: Write64(adventure, (word & ~((u64)0xFF << 52)) | (u64)(v & 0xFF) << 52); break;
    case 41: adventure[8] = (u8)v; break;
    case 42: Write16(adventure + 10, (u16)v); break;
    case 43: adventure[9] = (u8)v; break;
    case 44: Write16(adventure + 12, (u16)v); break;
    case 45: Write16(adventure + 14, (u16)v); break;
    case 46: Write64(adventure, (word & ~((u64)0x3FF << 32)) | (u64)(v & 0x3FF) << 32); break;
    case 47: Write64(adventure, (word & ~((u64)0x3FF << 42)) | (u64)(v & 0x3FF) << 42); break;
    case 88: CopyIn(p->data[5], value, 16); break;
    case 89: CopyIn(p->data[6], value, 16); break;
    default: break;
  }
}

u32 DideDovuviPerson_Random(const DideDovuviPerson *p, u32 n, u32 range) {
  return DideDovuvi_RandomFromSeed(p->seed, n, range);
}

BOOL DideDovuviPerson_IsValid(DideDovuviPerson *p) {
  // A bad profile or choice ends the check early, so in that case the data blocks are not cleaned
  // either.
  if (!DideDovuviProfile_IsValid(&p->profile) || !DideDovuviShopChoice_IsValid(&p->choice)) return FALSE;
  BOOL ok = TRUE;
  for (u32 i = 0; i < DIDE_DATA_BLOCKS; i++)
    if (!sDataCheckFuncs[i](p->data[i])) ok = FALSE;  // every check runs: some clean their block
  return ok;
}

BOOL DideDovuviPerson_HasExtraData(const DideDovuviPerson *p, u32 i) { return i < 9 && (p->bits >> i & 1); }

void DideDovuviPerson_InitPlayer(DideDovuviPerson *p, GameData *gd) {
  // The blocks are filled before the clear: some come from the own person,
  // which may be the one being set up.
  u8 blocks[DIDE_DATA_BLOCKS][16];
  for (u32 i = 0; i < DIDE_DATA_BLOCKS; i++) sDataFillFuncs[i](blocks[i], gd);
  DideDovuviShopChoice choice;
  // Like the blocks, the choice comes from the saved player and has to be read before the clear.
  DideDovuviShopChoice_SetFromGameData(&choice, gd);
  DideDovuviPerson_Clear(p);
  DideDovuviProfile_SetFromGameData(&p->profile, gd);
  p->choice = choice;
  std::memcpy(p->data, blocks, sizeof blocks);
  // 0x7F marks data blocks 0 to 6 as present.
  p->bits = PutBits(p->bits, kPresent, 0x7F);
}

void DideDovuviPerson_AddVisitorData(DideDovuviPerson *p, const DideDovuviVisitor *v) {
  // An index without a block also leaves the choice as it was, since a visitor carries both or
  // neither.
  if (v->index >= DIDE_DATA_BLOCKS) return;
  p->choice = v->choice;
  std::memcpy(p->data[v->index], v->data, 16);
  p->bits |= 1u << v->index;
}

// Sets the arrival time that DideDovuviPerson_IsExpired counts from, and a new seed, so the
// person's random values change with each stamp.
void DideDovuviPerson_Stamp(DideDovuviPerson *p) {
  RTC_Date d;
  RTC_Time t;
  RTC_GetCachedDateTime(&d, &t);
  p->year = (u8)d.year;
  p->month = (u8)d.month;
  p->day = (u8)d.day;
  p->hour = (u8)t.hour;
  p->minute = (u8)t.minute;
  p->seed = QJL_RandomMT();
}

void DideDovuviPerson_SetFromVisitor(DideDovuviPerson *p, const DideDovuviVisitor *v) {
  DideDovuviPerson_Clear(p);
  p->source = (u8)v->source;
  p->profile = v->profile;
  // If the visitor brings no data block, the choice stays cleared. Its shop id 0 later leads to
  // the default shop.
  DideDovuviPerson_AddVisitorData(p, v);
  DideDovuviPerson_Stamp(p);
}

void DideDovuviPerson_Copy(DideDovuviPerson *p, const DideDovuviPerson *source) {
  // memmove lets p and source be the same person. The stamp below then gives the copy its own
  // arrival time and seed.
  std::memmove(p, source, sizeof *p);
  DideDovuviPerson_Stamp(p);
}

void DideDovuviPerson_SetupShopKind(DideDovuviPerson *p, const ResortShopData *shops) {
  DideDovuviInfo *info = sInfo;
  // The wish passes through DideDovuvi_ChooseShop, which may replace it. Without shop tables the
  // result is the default shop, with column2 and kind 0.
  u32 shop = DideDovuvi_ChooseShop(p->choice.shopId, p->profile.trainerId, p->profile.version,
                                   p->choice.rankAndShortStay & 1, info, shops);
  DideDovuviShop_Init(&p->shop);
  const u16 *row = shops ? ResortShopData_GetShop(shops, shop) : nullptr;
  p->shop.shopId = (u16)shop;
  p->shop.column2 = row ? (u8)ResortShopData_GetShopParam(row, 2) : 0;
  // The kind is kept in the person's bits, where DideDovuviData_FillAdventure can count it without
  // the shop tables.
  p->bits = PutBits(p->bits, kKind, row ? ResortShopData_GetShopParam(row, 0) : 0);
}

void DideDovuviPerson_InitFromPerson(DideDovuviPerson *p, const DideDovuviPerson *source, const ResortShopData *shops,
                                     u32 place, u32 row) {
  // When a person is set up in place the copy is skipped, and with it the new stamp, so arrival
  // time and seed stay.
  if (p != source) DideDovuviPerson_Copy(p, source);
  // Moving in also lifts the lock, so later merges can update the person.
  p->bits = PutBits(PutBits(PutBits(p->bits, kPlace, place), kRow, row), kLock, 0);
  DideDovuviPerson_SetupShopKind(p, shops);
}

void DideDovuviPerson_InitFromEntry(DideDovuviPerson *p, const DideDovuviEntry *e, const ResortShopData *shops,
                                    u32 place, u32 row) {
  DideDovuviPerson_Clear(p);
  p->profile = e->profile;
  // The messages are filled in without setting their present bits. CountPresent thus gives 0 for
  // such a person, and the stay limit is the first one of the table. Hour and minute stay 0.
  std::memcpy(p->data[5], e->message1, 16);
  std::memcpy(p->data[6], e->message2, 16);
  p->year = e->year;
  p->month = e->month;
  p->day = e->day;
  p->seed = e->seed;
  p->choice.shopId = e->shopId;
  p->bits = PutBits(PutBits(PutBits(p->bits, kPlace, place), kRow, row), kLock, 0);
  DideDovuviPerson_SetupShopKind(p, shops);
}

DideDovuviShop *DideDovuviPerson_GetShop(DideDovuviPerson *p) { return &p->shop; }

BOOL DideDovuviPerson_IsExpired(DideDovuviPerson *p, s64 now) {
  // A person with the staying flag does not expire, however old the stamp is.
  if (Read16(p->flags) & PERSON_FLAG_STAYING) return FALSE;
  RTC_Date d = {p->year, p->month, p->day, 0};
  RTC_Time t = {p->hour, p->minute, 0};
  // If the clock was set back, the time passed is negative and the person stays.
  s64 passed = now - RTC_ConvertDateTimeToSecond(&d, &t);
  // The more data blocks are held, the later the table entry: counts 0 to 7 match its eight
  // limits. A short stay ignores the table.
  s64 limit = (p->choice.rankAndShortStay & 1) ? DIDE_SHORT_STAY_SECONDS : sStayDurations[CountPresent(p)];
  return passed > limit;
}

// ---------------------------------------------------------------- visitors

DideDovuviVisitor *DideDovuviVisitor_Create(HeapID heap) {
  auto *v = (DideDovuviVisitor *)QJL_HeapAlloc(heap, sizeof(DideDovuviVisitor), TRUE);
  std::memset(v, 0, sizeof *v);
  // 0 is a real block number, so a visitor without data needs a mark of its own.
  v->index = DIDE_NO_DATA;
  return v;
}

void DideDovuviVisitor_Free(DideDovuviVisitor *v) { QJL_HeapFree(v); }

BOOL DideDovuviVisitor_IsValid(DideDovuviVisitor *v) {
  if (!DideDovuviProfile_IsValid(&v->profile) || !DideDovuviShopChoice_IsValid(&v->choice)) return FALSE;
  if (v->index == DIDE_NO_DATA) return TRUE;
  // The check may clean the visitor's data in place, so the visitor is not const.
  return v->index < DIDE_DATA_BLOCKS && sDataCheckFuncs[v->index](v->data);
}

void DideDovuviVisitor_InitPlayer(DideDovuviVisitor *v, u32 index, GameData *gd) {
  DideDovuviProfile_SetFromGameData(&v->profile, gd);
  DideDovuviShopChoice_SetFromGameData(&v->choice, gd);
  v->source = DIDE_SOURCE_BEACON;
  // An index without a block falls back to block 0, which keeps the table lookup below in range.
  if (index >= DIDE_DATA_BLOCKS) index = 0;
  sDataFillFuncs[index](v->data, gd);
  v->index = index;
}

// The payload holds the four bytes of the choice, then the sixteen of the data block. The block's
// index is stored outside the payload and is written even when there is no payload.
void DideDovuviVisitor_StoreInBeacon(const DideDovuviVisitor *v, void *beacon) {
  u8 *payload = GameBeacon_GetAvenuePayload(beacon);
  if (payload) {
    std::memcpy(payload, &v->choice, 4);
    std::memcpy(payload + 4, v->data, 16);
  }
  Write16((u8 *)beacon + BEACON_AVENUE_INDEX, (u16)v->index);
}

void DideDovuviVisitor_InitFromBeacon(DideDovuviVisitor *v, const void *beacon, u32 source) {
  std::memset(v, 0, sizeof *v);
  v->source = source;
  DideDovuviProfile_SetFromBeacon(&v->profile, beacon);
  v->index = DIDE_NO_DATA;
  u8 *payload = GameBeacon_GetAvenuePayload((void *)beacon);
  u32 version = v->profile.version;
  // The payload is read only for these two versions and this source. In all other cases the
  // visitor keeps the cleared choice and DIDE_NO_DATA.
  if (payload && (version == DIDE_VERSION_M2_B || version == DIDE_VERSION_M2_A) && source == DIDE_SOURCE_BEACON) {
    std::memcpy(&v->choice, payload, 4);
    std::memcpy(v->data, payload + 4, 16);
    // Taken from the beacon as it is; DideDovuviVisitor_IsValid refuses a number that has no data
    // block.
    v->index = Read16((const u8 *)beacon + BEACON_AVENUE_INDEX);
  }
}

// ---------------------------------------------------------------- entries

DideDovuviEntry *DideDovuviEntry_Create(HeapID heap) {
  auto *e = (DideDovuviEntry *)QJL_HeapAlloc(heap, sizeof(DideDovuviEntry), TRUE);
  DideDovuviEntry_Clear(e);
  return e;
}

void DideDovuviEntry_Free(DideDovuviEntry *e) { QJL_HeapFree(e); }

void DideDovuviEntry_Clear(DideDovuviEntry *e) {
  // As with persons, the texts need a terminator in front to count as empty.
  std::memset(e, 0, sizeof *e);
  SetTerminated(e->message1);
  SetTerminated(e->message2);
  SetTerminated(e->profile.greeting);
}

BOOL DideDovuviEntry_IsEmpty(const DideDovuviEntry *e) { return DideDovuviProfile_IsEmpty(&e->profile); }

u32 DideDovuviEntry_GetParam(DideDovuviEntry *e, u32 param, QJL_StrBuf *buffer) {
  bool known;
  // Play time and survey answers are held back from the profile's getter, so for an entry these
  // params read as 0.
  if (param != 10 && param != 11 && param != 12 && param != 13) {
    u32 v = ProfileGet(&e->profile, param, buffer, &known);
    if (known) return v;
  }
  switch (param) {
    case 0: return e->place;
    case 1: return e->row;
    case 6: return e->value6;
    case 7: return e->seed;
    case 19: return e->shopId;
    case 20: return e->value20;
    case 21: return e->year;
    case 22: return e->month;
    case 23: return e->day;
    case 26: return e->source;
    case 31: return e->kind;
    case 88: GetText(buffer, e->message1, DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE1 + e->profile.trainerId % 64); return 0;
    case 89: GetText(buffer, e->message2, DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE2 + e->profile.trainerId % 64); return 0;
    case 92: return e->value92;
    default: return 0;
  }
}

void DideDovuviEntry_SetParam(DideDovuviEntry *e, u32 param, uintptr_t value) {
  // Fewer profile params can be set than read: country and province, 8 and 9, are ignored here.
  if (param >= 2 && param <= 5) {
    ProfileSet(&e->profile, param, value);
    return;
  }
  if (param == 14 || param == 15 || param == 16) {
    ProfileSet(&e->profile, param, value);
    return;
  }
  u32 v = (u32)value;
  switch (param) {
    case 0: e->place = (u8)v; break;
    case 1: e->row = (u8)v; break;
    case 6: e->value6 = (u16)v; break;
    case 7: e->seed = v; break;
    case 19: e->shopId = (u16)v; break;
    case 20: e->value20 = (u8)v; break;
    case 21: e->year = (u8)v; break;
    case 22: e->month = (u8)v; break;
    case 23: e->day = (u8)v; break;
    case 31: e->kind = (u8)v; break;
    case 88: CopyIn(e->message1, value, 16); break;
    case 89: CopyIn(e->message2, value, 16); break;
    default: break;
  }
}

u32 DideDovuviEntry_Random(const DideDovuviEntry *e, u32 n, u32 range) {
  return DideDovuvi_RandomFromSeed(e->seed, n, range);
}

void DideDovuviEntry_Init(DideDovuviEntry *e, const PlayerInfo *info, u32 value, u32 source) {
  DideDovuviEntry_Clear(e);
  // Any other source is treated as 6. Source 6 goes with kind 0 and source 7 with kind 1.
  if (source != 6 && source != 7) source = 6;
  e->kind = source == 7 ? 1 : 0;
  e->source = (u8)source;
  e->shopId = (u16)DideDovuvi_GetDefaultShop(info->id, info->version);
  // Must follow the clear above, since the greeting is not part of the player info and has to be
  // terminated already.
  DideDovuviProfile_SetFromPlayerInfo(&e->profile, info);
  e->value92 = (u16)value;
  RTC_Date d;
  RTC_GetCachedDate(&d);
  e->year = (u8)d.year;
  e->month = (u8)d.month;
  e->day = (u8)d.day;
  e->seed = QJL_RandomMT();
}

// For kinds above 1 the profile is not looked at.
BOOL DideDovuviEntry_IsValid(DideDovuviEntry *e) { return e->kind > 1 || DideDovuviProfile_IsValid(&e->profile); }

void DideDovuviEntry_Copy(DideDovuviEntry *to, const DideDovuviEntry *from) { std::memmove(to, from, sizeof *to); }

// ---------------------------------------------------------------- records

DideDovuviRecord *DideDovuviRecord_Create(HeapID heap) {
  auto *r = (DideDovuviRecord *)QJL_HeapAlloc(heap, sizeof(DideDovuviRecord), TRUE);
  DideDovuviRecord_Clear(r);
  return r;
}

void DideDovuviRecord_Free(DideDovuviRecord *r) { QJL_HeapFree(r); }
void DideDovuviRecord_Clear(DideDovuviRecord *r) { std::memset(r, 0, sizeof *r); }
BOOL DideDovuviRecord_IsEmpty(const DideDovuviRecord *r) { return DideDovuviProfile_IsEmpty(&r->profile); }

u32 DideDovuviRecord_GetParam(DideDovuviRecord *r, u32 param, QJL_StrBuf *buffer) {
  bool known;
  // A record offers params 2 to 5 and 14 of the profile; the others read as 0 unless listed below.
  if (param >= 2 && param <= 5) return ProfileGet(&r->profile, param, buffer, &known);
  if (param == 14) return r->profile.trainerId;
  switch (param) {
    case 0: return r->place;
    case 1: return r->row;
    case 7: return r->seed;
    case 20: return r->value20;
    case 21: return r->year;
    case 22: return r->month;
    case 23: return r->day;
    // For persons and entries param 31 is the kind; here it is the record's index.
    case 31: return r->index;
    case 88: GetText(buffer, r->message1, DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE1 + r->profile.trainerId % 64); return 0;
    case 89: GetText(buffer, r->message2, DIDE_TEXT_CHARS, MSG_DEFAULT_MESSAGE2 + r->profile.trainerId % 64); return 0;
    default: return 0;
  }
}

void DideDovuviRecord_SetParam(DideDovuviRecord *r, u32 param, u32 value) {
  switch (param) {
    case 0: r->place = (u8)value; break;
    case 1: r->row = (u8)value; break;
    case 7: r->seed = value; break;
    case 20: r->value20 = (u8)value; break;
    case 21: r->year = (u8)value; break;
    case 22: r->month = (u8)value; break;
    case 23: r->day = (u8)value; break;
    case 31: r->index = (u8)value; break;
    default: break;
  }
}

u32 DideDovuviRecord_Random(const DideDovuviRecord *r, u32 n, u32 range) {
  return DideDovuvi_RandomFromSeed(r->seed, n, range);
}

// Keeps just the profile, the date and the two messages of a person. The clear leaves seed and
// value20 at 0, to be set through DideDovuviRecord_SetParam if needed.
void DideDovuviRecord_InitFromPerson(DideDovuviRecord *r, const DideDovuviPerson *p, u32 place, u32 row, u32 index) {
  DideDovuviRecord_Clear(r);
  r->profile = p->profile;
  r->year = p->year;
  r->month = p->month;
  r->day = p->day;
  std::memcpy(r->message1, p->data[5], 16);
  std::memcpy(r->message2, p->data[6], 16);
  r->index = (u8)index;
  r->place = (u8)place;
  r->row = (u8)row;
}

void DideDovuviRecord_InitFromEntry(DideDovuviRecord *r, const DideDovuviEntry *e, u32 place, u32 row, u32 index) {
  r->profile = e->profile;
  r->year = e->year;
  r->month = e->month;
  r->day = e->day;
  std::memcpy(r->message1, e->message1, 16);
  std::memcpy(r->message2, e->message2, 16);
  r->index = (u8)index;
  r->place = (u8)place;
  r->row = (u8)row;
}

// ---------------------------------------------------------------- person lists

DideDovuviPersonList *DideDovuviPersonList_Create(HeapID heap, u32 n) {
  // One allocation holds the whole list: 8 bytes for count and lock, then n persons, so one free
  // releases it all.
  auto *list = (DideDovuviPersonList *)QJL_HeapAlloc(heap, 8 + n * sizeof(DideDovuviPerson), TRUE);
  DideDovuviPersonList_Init(list, n);
  return list;
}

void DideDovuviPersonList_Init(DideDovuviPersonList *list, u32 n) {
  list->count = n;
  list->locked = 0;
  for (u32 i = 0; i < n; i++) DideDovuviPerson_Clear(&list->persons[i]);
}

void DideDovuviPersonList_Free(DideDovuviPersonList *list) { QJL_HeapFree(list); }
u32 DideDovuviPersonList_GetCount(const DideDovuviPersonList *list) { return list->count; }

u32 DideDovuviPersonList_CountUsed(const DideDovuviPersonList *list) {
  u32 n = 0;
  for (u32 i = 0; i < list->count; i++) n += !DideDovuviPerson_IsEmpty(&list->persons[i]);
  return n;
}

DideDovuviPerson *DideDovuviPersonList_Get(DideDovuviPersonList *list, u32 i) {
  return i < list->count ? &list->persons[i] : nullptr;
}

// Returns the first match; an update through the returned pointer changes the list itself.
DideDovuviPerson *DideDovuviPersonList_Find(DideDovuviPersonList *list, const DideDovuviProfile *p) {
  for (u32 i = 0; i < list->count; i++)
    if (DideDovuviProfile_IsSame(&list->persons[i].profile, p)) return &list->persons[i];
  return nullptr;
}

DideDovuviPerson *DideDovuviPersonList_FindEmpty(DideDovuviPersonList *list) {
  for (u32 i = 0; i < list->count; i++)
    if (DideDovuviPerson_IsEmpty(&list->persons[i])) return &list->persons[i];
  return nullptr;
}

// Gives the first expired person in list order, which need not be the one that has stayed longest.
// The current time is read once for the whole walk.
DideDovuviPerson *DideDovuviPersonList_FindExpired(DideDovuviPersonList *list) {
  s64 now = RTC_ConvertSecondsCached();
  for (u32 i = 0; i < list->count; i++) {
    DideDovuviPerson *p = &list->persons[i];
    if (!DideDovuviPerson_IsEmpty(p) && DideDovuviPerson_IsExpired(p, now)) return p;
  }
  return nullptr;
}

// ---------------------------------------------------------------- person merges

static u32 FinishPersonMerge(DideDovuviPerson *p, u32 typeBefore) {
  DideDovuviPerson_SetParam(p, 28, p->profile.trainerType == typeBefore ? 4 : 3);
  return 1;
}

static u32 DideDovuviPerson_MergeVisitor(DideDovuviPerson *p, const void *newcomer) {
  // The merge functions answer 1 when they merged and 2 when the target is locked. The list
  // functions around them add 0 for no match.
  if (GetBits(p->bits, kLock)) return 2;
  auto *v = (const DideDovuviVisitor *)newcomer;
  // The old type has to be saved before the profile is overwritten, or the comparison would find
  // no change.
  u32 before = p->profile.trainerType;
  p->profile = v->profile;
  DideDovuviPerson_AddVisitorData(p, v);
  return FinishPersonMerge(p, before);
}

static u32 DideDovuviPerson_MergePerson(DideDovuviPerson *p, const void *newcomer) {
  if (GetBits(p->bits, kLock)) return 2;
  auto *n = (const DideDovuviPerson *)newcomer;
  u32 before = p->profile.trainerType;
  p->profile = n->profile;
  p->choice = n->choice;
  // Only blocks the newcomer has are copied, so what was learned earlier in the other blocks is
  // kept.
  for (u32 i = 0; i < DIDE_DATA_BLOCKS; i++)
    if (n->bits >> i & 1) {
      std::memcpy(p->data[i], n->data[i], 16);
      p->bits |= 1u << i;
    }
  return FinishPersonMerge(p, before);
}

// An entry updates nothing but the trainer type; the rest of the person stays.
static u32 DideDovuviPerson_MergeEntry(DideDovuviPerson *p, const void *newcomer) {
  if (GetBits(p->bits, kLock)) return 2;
  u32 before = p->profile.trainerType;
  p->profile.trainerType = ((const DideDovuviEntry *)newcomer)->profile.trainerType;
  return FinishPersonMerge(p, before);
}

static u32 DideDovuviRecord_MergeVisitor(DideDovuviRecord *r, const void *newcomer) {
  auto *v = (const DideDovuviVisitor *)newcomer;
  r->profile = v->profile;
  // A record has room for the two messages alone, so other data blocks are dropped.
  if (v->index == 5) std::memcpy(r->message1, v->data, 16);
  if (v->index == 6) std::memcpy(r->message2, v->data, 16);
  return 1;
}

static u32 DideDovuviRecord_MergePerson(DideDovuviRecord *r, const void *newcomer) {
  auto *p = (const DideDovuviPerson *)newcomer;
  r->profile = p->profile;
  // Bits 5 and 6 say whether the person brought messages. Without them the record keeps its own.
  if (p->bits >> 5 & 1) std::memcpy(r->message1, p->data[5], 16);
  if (p->bits >> 6 & 1) std::memcpy(r->message2, p->data[6], 16);
  return 1;
}

// As for persons, an entry brings only its trainer type.
static u32 DideDovuviRecord_MergeEntry(DideDovuviRecord *r, const void *newcomer) {
  r->profile.trainerType = ((const DideDovuviEntry *)newcomer)->profile.trainerType;
  return 1;
}

// This cast holds only while the profile is the first member of visitors, persons and entries.
static const DideDovuviProfile *ProfileOf(const void *newcomer) { return (const DideDovuviProfile *)newcomer; }

// One merge function for each kind of target. The table is indexed by the newcomer's kind, so its
// rows must keep the order of the DIDE_KIND values.
struct MergeFuncs {
  u32 (*person)(DideDovuviPerson *, const void *);
  u32 (*record)(DideDovuviRecord *, const void *);
};
// All three kinds start with their profile, so one match serves them all.
QZ_MACHDATA static MergeFuncs sMergeFuncs[3] = {
    {DideDovuviPerson_MergeVisitor, DideDovuviRecord_MergeVisitor},
    {DideDovuviPerson_MergePerson, DideDovuviRecord_MergePerson},
    {DideDovuviPerson_MergeEntry, DideDovuviRecord_MergeEntry},
};

static u32 MergeIntoList(DideDovuviPersonList *list, const void *newcomer, u32 kind) {
  DideDovuviPerson *p = DideDovuviPersonList_Find(list, ProfileOf(newcomer));
  if (!p) return 0;
  // The lock is tested after the match, so for a stranger a locked list still answers 0 and the
  // search can go on elsewhere.
  if (list->locked) return 2;
  return sMergeFuncs[kind].person(p, newcomer);
}

u32 DideDovuviOccupants_Merge(DideDovuviOccupants *o, const void *newcomer, u32 kind) {
  const DideDovuviProfile *profile = ProfileOf(newcomer);
  // Persons are searched before records, and the first match ends the search. Empty slots are
  // skipped so that they can't match.
  for (DideDovuviPerson &p : o->persons)
    if (!DideDovuviPerson_IsEmpty(&p) && DideDovuviProfile_IsSame(&p.profile, profile))
      return o->locked ? 2 : sMergeFuncs[kind].person(&p, newcomer);
  for (DideDovuviRecord &r : o->records)
    if (!DideDovuviRecord_IsEmpty(&r) && DideDovuviProfile_IsSame(&r.profile, profile))
      return o->locked ? 2 : sMergeFuncs[kind].record(&r, newcomer);
  return 0;
}

// ---------------------------------------------------------------- adding

static u32 AddToList(DideDovuviPersonList *list, const void *newcomer, u32 kind) {
  // Answers 2 for a locked list, 0 when the newcomer was not taken and 1 when it was.
  if (list->locked) return 2;
  if (kind == DIDE_KIND_VISITOR && sInfo) {
    u32 id = ((const DideDovuviVisitor *)newcomer)->profile.trainerId;
    if (DideDovuviInfo_HasVisitorId(sInfo, id)) return 0;  // one person per trainer id and day
  }
  // Status 2 goes to a person put in a free slot, 1 to one who takes over an expired person's
  // place.
  u32 status = 2;
  DideDovuviPerson *p = DideDovuviPersonList_FindEmpty(list);
  if (!p) {
    p = DideDovuviPersonList_FindExpired(list);
    status = 1;
    if (!p) return 0;
    DideDovuviPerson_Clear(p);
  }
  if (kind == DIDE_KIND_VISITOR) {
    auto *v = (const DideDovuviVisitor *)newcomer;
    DideDovuviPerson_SetFromVisitor(p, v);
    // The setup above cleared the old status, so this one is taken whatever the slot held before.
    DideDovuviPerson_SetParam(p, 28, status);
    // The id is noted only after the visitor has been stored, so one who found no room can try
    // again the same day.
    if (sInfo) DideDovuviInfo_AddVisitorId(sInfo, v->profile.trainerId);
  } else {
    DideDovuviPerson_Copy(p, (const DideDovuviPerson *)newcomer);
    DideDovuviPerson_SetParam(p, 28, status);
  }
  return 1;
}

u32 DideDovuviPersonList_AddVisitor(DideDovuviPersonList *list, const DideDovuviVisitor *v) {
  return AddToList(list, v, DIDE_KIND_VISITOR);
}

u32 DideDovuviPersonList_AddPerson(DideDovuviPersonList *list, const DideDovuviPerson *p) {
  return AddToList(list, p, DIDE_KIND_PERSON);
}

// ---------------------------------------------------------------- entry list

void DideDovuviEntryList_Init(DideDovuviEntryList *list, u32 n) {
  if (n > DIDE_ENTRIES) n = DIDE_ENTRIES;
  list->count = n;
  for (u32 i = 0; i < n; i++) DideDovuviEntry_Clear(&list->entries[i]);
}

// The stored count is held to the size of the array on each read, so the loops below can't run
// past the entries.
static u32 EntryCount(const DideDovuviEntryList *list) { return list->count < DIDE_ENTRIES ? list->count : (u32)DIDE_ENTRIES; }

u32 DideDovuviEntryList_GetCount(const DideDovuviEntryList *list) { return EntryCount(list); }

u32 DideDovuviEntryList_CountUsed(const DideDovuviEntryList *list) {
  u32 n = 0;
  for (u32 i = 0; i < EntryCount(list); i++) n += !DideDovuviEntry_IsEmpty(&list->entries[i]);
  return n;
}

DideDovuviEntry *DideDovuviEntryList_Get(DideDovuviEntryList *list, u32 i) {
  return i < EntryCount(list) ? &list->entries[i] : nullptr;
}

DideDovuviEntry *DideDovuviEntryList_Find(DideDovuviEntryList *list, const DideDovuviProfile *p) {
  for (u32 i = 0; i < EntryCount(list); i++)
    if (DideDovuviProfile_IsSame(&list->entries[i].profile, p)) return &list->entries[i];
  return nullptr;
}

// With keepFirst the search starts at entry 1 and leaves entry 0 free.
DideDovuviEntry *DideDovuviEntryList_FindEmpty(DideDovuviEntryList *list, BOOL keepFirst) {
  for (u32 i = keepFirst ? 1 : 0; i < EntryCount(list); i++)
    if (DideDovuviEntry_IsEmpty(&list->entries[i])) return &list->entries[i];
  return nullptr;
}

static void DideDovuviEntry_Merge(DideDovuviEntry *e, const DideDovuviEntry *n) {
  // An entry of kind 4 takes the new profile but keeps its own greeting and messages.
  if (e->kind == 4) {
    u16 greeting[DIDE_TEXT_CHARS];
    std::memcpy(greeting, e->profile.greeting, sizeof greeting);
    e->profile = n->profile;
    std::memcpy(e->profile.greeting, greeting, sizeof greeting);
    return;
  }
  e->profile = n->profile;
  std::memcpy(e->message1, n->message1, 16);
  std::memcpy(e->message2, n->message2, 16);
  // value92 is carried over only between entries from the same source.
  if (e->source == n->source) e->value92 = n->value92;
}

static u32 EntryListLookup(DideDovuviEntryList *list, const void *newcomer, u32 kind) {
  DideDovuviEntry *e = DideDovuviEntryList_Find(list, ProfileOf(newcomer));
  if (!e) return 0;
  // A visitor or person who matches an entry changes nothing here. The result is still 1, so the
  // newcomer is not added to a person list as well.
  if (kind == DIDE_KIND_ENTRY) DideDovuviEntry_Merge(e, (const DideDovuviEntry *)newcomer);
  return 1;
}

u32 DideDovuviEntryList_Add(DideDovuviEntryList *list, DideDovuviEntry *e) {
  if (!DideDovuviEntry_IsValid(e)) return 2;
  // While the flag is set, entry 0 is reserved for kinds 2 and 3; other kinds start looking at
  // entry 1.
  bool keepFirst = sInfo && (sInfo->flags & INFO_FLAG_KEEP_ENTRY0) && e->kind != 2 && e->kind != 3;
  DideDovuviEntry *slot = DideDovuviEntryList_FindEmpty(list, keepFirst);
  if (!slot) return 0;
  DideDovuviEntry_Copy(slot, e);
  return 1;
}

// ---------------------------------------------------------------- occupants

void DideDovuviOccupants_Init(DideDovuviOccupants *o) {
  std::memset(o, 0, sizeof *o);
  for (DideDovuviPerson &p : o->persons) DideDovuviPerson_Clear(&p);
  for (DideDovuviRecord &r : o->records) DideDovuviRecord_Clear(&r);
  DideDovuviPerson_Clear(&o->player);
  DideDovuviPerson_SetParam(&o->player, 19, 0);
}

DideDovuviPerson *DideDovuviOccupants_GetPerson(DideDovuviOccupants *o, u32 i) {
  return i < DIDE_PERSONS ? &o->persons[i] : nullptr;
}

u32 DideDovuviOccupants_CountPeople(const DideDovuviOccupants *o) {
  u32 n = 0;
  for (const DideDovuviPerson &p : o->persons) n += !DideDovuviPerson_IsEmpty(&p);
  return n;
}

DideDovuviRecord *DideDovuviOccupants_GetRecord(DideDovuviOccupants *o, u32 i) {
  return i < DIDE_RECORDS ? &o->records[i] : nullptr;
}

u32 DideDovuviOccupants_CountRecords(const DideDovuviOccupants *o) {
  u32 n = 0;
  for (const DideDovuviRecord &r : o->records) n += !DideDovuviRecord_IsEmpty(&r);
  return n;
}

DideDovuviRecord *DideDovuviOccupants_GetEmptyRecord(DideDovuviOccupants *o) {
  for (DideDovuviRecord &r : o->records)
    if (DideDovuviRecord_IsEmpty(&r)) return &r;
  return nullptr;
}

DideDovuviPerson *DideDovuviOccupants_GetPlayerPerson(DideDovuviOccupants *o) { return &o->player; }
void DideDovuviOccupants_SetLocked(DideDovuviOccupants *o, BOOL on) { o->locked = on ? 1 : 0; }

void DideDovuviOccupants_ResetDaily(DideDovuviOccupants *o, BOOL penalty) {
  // With a penalty the day brings nothing new: flags, seeds and shops stay as they are.
  if (penalty) return;
  for (DideDovuviPerson &p : o->persons) {
    if (DideDovuviPerson_IsEmpty(&p)) continue;
    DideDovuviPerson_SetParam(&p, 30, 0);
    DideDovuviPerson_SetParam(&p, 37, 0);
    // The new seed follows from the old one, so the next day's values depend on the stored seed
    // and not on when the reset runs, unless the seed is 0.
    p.seed = gfRand(p.seed);
    p.shop.dailyFlags = 0;
  }
}

// ---------------------------------------------------------------- the block

u32 DideDovuviSave_GetSize(void) { return sizeof(DideDovuviSave); }

void DideDovuviSave_Init(void *block) {
  auto *s = (DideDovuviSave *)block;
  // The clear ends where unused begins. The parts are then set up one by one, since empty texts,
  // visitor ids and list counts are not plain zeroes.
  std::memset(s, 0, offsetof(DideDovuviSave, unused));
  DideDovuviPersonList_Init(DideDovuvi_GetPersonList(s), DIDE_PERSONS);
  DideDovuviEntryList_Init(&s->entryList, DIDE_ENTRIES);
  DideDovuviOccupants_Init(&s->occupants);
  DideDovuviInfo_Init(&s->info);
}

DideDovuviSave *SaveControl_GetDideDovuvi(SaveControl *save) {
  return (DideDovuviSave *)SaveControl_GetBlockPtr(save, DIDE_BLOCK);
}

// A capacity a damaged block could have changed is put back to the block's
// real one, so no reader walks past the list.
DideDovuviPersonList *DideDovuvi_GetPersonList(DideDovuviSave *block) {
  if (block->personCount > DIDE_PERSONS) block->personCount = DIDE_PERSONS;
  // The block begins with the same layout as a person list, so its address serves as the list.
  return (DideDovuviPersonList *)block;
}
DideDovuviEntryList *DideDovuvi_GetEntryList(DideDovuviSave *block) { return &block->entryList; }
DideDovuviOccupants *getAddressOfBeginningOfOccupants(DideDovuviSave *block) { return &block->occupants; }
DideDovuviInfo *DideDovuvi_GetInfo(DideDovuviSave *block) { return &block->info; }

void setImportantJABlockAddresses(SaveControl *save) {
  DideDovuviSave *block = SaveControl_GetDideDovuvi(save);
  // These are plain pointers into the save block, so this has to run again if the block ever
  // moves.
  sInfo = &block->info;
  sOccupants = &block->occupants;
}

static DideDovuviPersonList *SavedList(DideDovuviSave *block) { return DideDovuvi_GetPersonList(block); }

static DideDovuviPersonList *TempList(GameData *gd) {
  // Without game data there is no second list. The stored pointer may be null too, so callers test
  // the result.
  if (!gd) return nullptr;
  auto *list = (DideDovuviPersonList *)*GameData_GetDideDovuviPersonListPtr(gd);
  return list;
}

// The casts follow kind, so a wrong kind would read the newcomer as another type. The checks for
// visitors and persons may clean data blocks in place, which is why the newcomer is not const.
static BOOL CheckNewcomer(void *newcomer, u32 kind) {
  switch (kind) {
    case DIDE_KIND_VISITOR: return DideDovuviVisitor_IsValid((DideDovuviVisitor *)newcomer);
    case DIDE_KIND_PERSON: return DideDovuviPerson_IsValid((DideDovuviPerson *)newcomer);
    case DIDE_KIND_ENTRY: return DideDovuviEntry_IsValid((DideDovuviEntry *)newcomer);
    default: return FALSE;
  }
}

// The first pass: 0 or 1 when it decided, 3 when the second pass must run.
static u32 DideDovuvi_MergeExisting(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind) {
  if (!CheckNewcomer(newcomer, kind)) return 0;
  // The saved list comes first, then the temporary one, then the entries, and the first match
  // decides.
  u32 r = MergeIntoList(SavedList(block), newcomer, kind);
  if (r == 1) return 1;
  // A locked match ends the add with 0. Going on would store the same player a second time.
  if (r == 2) return 0;
  if (DideDovuviPersonList *temp = TempList(gd)) {
    r = MergeIntoList(temp, newcomer, kind);
    if (r == 1) return 1;
    if (r == 2) return 0;
  }
  r = EntryListLookup(&block->entryList, newcomer, kind);
  if (r == 1) return 1;
  if (r == 2) return 0;
  return 3;
}

static u32 DideDovuvi_MergeOrAdd(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind) {
  // The occupants are tried before anything is added, so someone who already lives on the avenue
  // is updated there and not listed again.
  u32 r = DideDovuviOccupants_Merge(&block->occupants, newcomer, kind);
  if (r == 1) return 1;
  if (r == 2) return 0;
  // The helpers answer 1 for a successful add. It becomes 2 here, because 1 already stands for a
  // merge.
  if (kind == DIDE_KIND_ENTRY) return DideDovuviEntryList_Add(&block->entryList, (DideDovuviEntry *)newcomer) == 1 ? 2 : 0;
  r = AddToList(SavedList(block), newcomer, kind);
  // Only 0 leads on to the temporary list; a locked saved list gives 2 and ends the add.
  if (r == 0)
    if (DideDovuviPersonList *temp = TempList(gd)) r = AddToList(temp, newcomer, kind);
  return r == 1 ? 2 : 0;
}

// Returns 0 when the newcomer was refused or found no room, 1 when the player was already held and
// 2 when added as new.
u32 DideDovuvi_Add(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind) {
  if (kind > DIDE_KIND_ENTRY) return 0;
  u32 r = DideDovuvi_MergeExisting(block, gd, newcomer, kind);
  return r == 3 ? DideDovuvi_MergeOrAdd(block, gd, newcomer, kind) : r;
}

BOOL DideDovuvi_AddStepwise(DideDovuviSave *block, GameData *gd, void *newcomer, u32 kind, u32 *result) {
  if (kind > DIDE_KIND_ENTRY) {
    *result = 0;
    return TRUE;
  }
  if (sAddStep == 0) {
    u32 r = DideDovuvi_MergeExisting(block, gd, newcomer, kind);
    if (r != 3) {
      *result = r;
      return TRUE;
    }
    // The caller must pass the same newcomer again in the next call, because its check is not
    // repeated there. The result is not written until the function returns TRUE.
    sAddStep = 1;
    return FALSE;
  }
  // Back to the first pass once done, so a next newcomer is always checked
  // even if nobody resets the step.
  sAddStep = 0;
  *result = DideDovuvi_MergeOrAdd(block, gd, newcomer, kind);
  return TRUE;
}

void DideDovuvi_ResetAddStep(void) { sAddStep = 0; }

// ---------------------------------------------------------------- the info

static void LoadName(u16 *to, u32 arc, u32 dat, u32 message) {
  // Filled with terminators first, so the name is empty if the message file can't be loaded.
  for (u32 i = 0; i < DIDE_INFO_NAME_CHARS; i++) to[i] = CHAR_EOM;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, arc, dat, TEXT_HEAP);
  if (!msg) return;
  QJL_MsgDataLoadRawStr(msg, message, to, DIDE_INFO_NAME_CHARS);
  QJL_MsgDataFree(msg);
}

void DideDovuviInfo_Init(DideDovuviInfo *info) {
  std::memset(info, 0, sizeof *info);
  SetTerminated(info->name);
  SetTerminated(info->name2);
  info->seed = QJL_RandomMT();
  info->rank = 1;
  info->flags = INFO_FLAG_KEEP_ENTRY0;
  // Stored trainer ids have 16 bits, so this value can't be mistaken for one.
  for (u32 &id : info->visitorIds) id = 0xFFFFFFFF;
  LoadName(info->name, MSG_ARC_SYSTEM, MSG_DAT_AVENUE_NAME, MSG_AVENUE_NAME);
  LoadName(info->name2, MSG_ARC_SCRIPT, MSG_DAT_AVENUE, MSG_SECOND_NAME);
}

// Info flag bits by param 6-25.
static const u8 kFlagBits[20] = {0, 1, 2, 3, 6, 4, 5, 14, 16, 18, 7, 8, 11, 9, 10, 15, 17, 19, 12, 13};

static void CopyName(QJL_StrBuf *buffer, const u16 *name, u32 count) {
  if (!buffer) return;
  u16 chars[DIDE_INFO_NAME_CHARS];
  std::memcpy(chars, name, count * 2);
  // The last cell is overwritten with the terminator, so at most count - 1 characters are shown.
  // The count must not be above DIDE_INFO_NAME_CHARS.
  chars[count - 1] = CHAR_EOM;
  QJL_StrBufLoadFixedString(buffer, chars, count);
}

u32 DideDovuvi_GetParam(DideDovuviInfo *info, u32 param, QJL_StrBuf *buffer) {
  // The params run in an order of their own and the table gives the bit: param 10 is entry 4,
  // which is bit 6.
  if (param >= 6 && param <= 25) return info->flags >> kFlagBits[param - 6] & 1;
  switch (param) {
    case 0: CopyName(buffer, info->name, DIDE_INFO_NAME_CHARS); return 0;
    case 1: CopyName(buffer, info->name2, DIDE_INFO_NAME2_CHARS); return 0;
    case 2: return info->rank;
    case 3: return info->popularity;
    case 4: return info->seed;
    case 5: return info->season;
    case 26: return info->dayCounter;
    case 27: return info->dayCounterRunning;
    default: return 0;
  }
}

// The seed, param 4, can be read but not set here.
void DideDovuviInfo_SetParam(DideDovuviInfo *info, u32 param, uintptr_t value) {
  if (param >= 6 && param <= 25) {
    u32 bit = 1u << kFlagBits[param - 6];
    info->flags = value & 1 ? info->flags | bit : info->flags & ~bit;
    return;
  }
  switch (param) {
    case 0:
    case 1: {
      if (!value) return;
      u16 *to = param == 0 ? info->name : info->name2;
      u32 count = param == 0 ? DIDE_INFO_NAME_CHARS : DIDE_INFO_NAME2_CHARS;
      const u16 *from = (const u16 *)value;
      u32 i = 0;
      // Stops at the source's terminator or one cell before the end of the field, so there is room
      // for the terminator below.
      for (; i + 1 < count && from[i] != CHAR_EOM; i++) to[i] = from[i];
      to[i] = CHAR_EOM;
      break;
    }
    case 2: info->rank = (u16)value; break;
    case 3: info->popularity = (u32)value; break;
    case 5: info->season = (u16)value; break;
    case 26: info->dayCounter = (u16)value; break;
    case 27: info->dayCounterRunning = (u16)value; break;
    default: break;
  }
}

u32 DideDovuviInfo_Random(const DideDovuviInfo *info, u32 n, u32 range) {
  return DideDovuvi_RandomFromSeed(info->seed, n, range);
}

BOOL DideDovuviInfo_HasVisitorId(const DideDovuviInfo *info, u32 id) {
  // A stored count above the array's size is cut, so the loop stays inside visitorIds.
  u32 count = info->visitorCount < DIDE_VISITOR_IDS ? info->visitorCount : (u32)DIDE_VISITOR_IDS;
  for (u32 i = 0; i < count; i++)
    if (info->visitorIds[i] != 0xFFFFFFFF && info->visitorIds[i] == (id & 0xFFFF)) return TRUE;
  return FALSE;
}

void DideDovuviInfo_AddVisitorId(DideDovuviInfo *info, u32 id) {
  // The ids form a ring. When it is full, the oldest is overwritten, and that trainer counts as
  // new again.
  u32 pos = info->visitorPos % DIDE_VISITOR_IDS;
  info->visitorIds[pos] = id & 0xFFFF;
  info->visitorPos = (u16)((pos + 1) % DIDE_VISITOR_IDS);
  if (info->visitorCount < DIDE_VISITOR_IDS) info->visitorCount++;
}

void DideDovuviInfo_ResetDaily(DideDovuviInfo *info, BOOL penalty) {
  // With a penalty the visitor ids, seed and flags stay, so trainers already seen remain blocked,
  // but the day counter below still moves on.
  if (!penalty) {
    for (u32 &id : info->visitorIds) id = 0xFFFFFFFF;
    info->visitorCount = 0;
    info->visitorPos = 0;
    info->seed = gfRand(info->seed);
    info->flags &= ~(INFO_FLAG_STARTERS | INFO_FLAG_SPECIAL);
  }
  if (info->dayCounterRunning) {
    info->dayCounter++;
    // After seven resets the counter stops itself and goes back to 0.
    if (info->dayCounter >= 7) {
      info->dayCounterRunning = 0;
      info->dayCounter = 0;
    }
  }
}

// ---------------------------------------------------------------- shops

u32 DideDovuvi_GetDefaultShop(u32 trainerId, u32 version) {
  // The table is seven rows of seven, and only the first column is read: trainer id 9 gives 9 % 7
  // = 2, entry 14.
  u32 k = sDefaultShopKinds[(trainerId & 0xFFFF) % 7 * 7];
  // Kind 5 needs a flag in the info, so it can't be a default, and 0 takes its place. The limit of
  // 7 keeps the number inside its version's range.
  if (k == 5 || k > 7) k = 0;
  u32 v;
  switch (version) {
    case DIDE_VERSION_M1_A: v = 0; break;
    case DIDE_VERSION_M1_B: v = 1; break;
    case DIDE_VERSION_M2_A: v = 2; break;
    default: v = 3; break;
  }
  // Shops count from 1, with 10 for each kind and 80 for each version: kind 2 of DIDE_VERSION_M2_A
  // is 1 + 20 + 160 = 181.
  return 1 + 10 * k + 80 * v;
}

u32 DideDovuvi_ChooseShop(u32 shopId, u32 trainerId, u32 version, u32 shortStay, const DideDovuviInfo *info,
                          const ResortShopData *shops) {
  // 0 means that no shop was chosen.
  if (shopId == 0) return DideDovuvi_GetDefaultShop(trainerId, version);
  const u16 *row = shops ? ResortShopData_GetShop(shops, shopId) : nullptr;
  if (!row) return DideDovuvi_GetDefaultShop(trainerId, version);  // a shop the tables don't have
  bool kind5Allowed = info && (info->flags & INFO_FLAG_KIND5);
  // A shop of kind 5 is granted only when the info is given and has its flag set.
  if (ResortShopData_GetShopParam(row, 0) == 5 && !kind5Allowed) return DideDovuvi_GetDefaultShop(trainerId, version);
  // A shop with a value in column 2 is open to short stays alone.
  if (ResortShopData_GetShopParam(row, 2) != 0 && !shortStay) return DideDovuvi_GetDefaultShop(trainerId, version);
  return shopId;
}

u32 DideDovuviPerson_GetShopId(DideDovuviPerson *p, const PlayerInfo *info) {
  // The choice is returned without the tests of DideDovuvi_ChooseShop, which are made when the
  // person moves in.
  if (p->choice.shopId) return p->choice.shopId;
  return DideDovuvi_GetDefaultShop(info->id, info->version);
}

// ---------------------------------------------------------------- recent activities

static s32 SlotDay(const u8 *block, u32 s) {
  u16 date = Read16(block + 4 + 2 * s);
  // An empty slot counts as day 0. Its date has month 0 and day 0, so it is not handed to the
  // conversion.
  return block[s] == 0 && date == 0 ? 0 : DayNumberOfPacked(date);
}

static void EmptySlot(u8 *block, u32 s) {
  block[s] = 0;
  Write16(block + 4 + 2 * s, 0);
}

static void MoveSlot(u8 *block, u32 to, u32 from) {
  block[to] = block[from];
  Write16(block + 4 + 2 * to, Read16(block + 4 + 2 * from));
}

static bool SlotEmpty(const u8 *block, u32 s) { return block[s] == 0 && Read16(block + 4 + 2 * s) == 0; }

void DideDovuvi_RecordActivity(u32 id) {
  // Without the saved occupants there is nowhere to write, and the activity is dropped.
  if (!sOccupants) return;
  u8 *block = sOccupants->player.data[4];
  u16 today = TodayPacked();
  s32 todayDay = DayNumberOfPacked(today);
  // Entries dated after today, as after the clock was set back, are removed first, since they
  // would stay ahead of the new one.
  for (u32 s = 0; s < ACTIVITY_SLOTS; s++)
    if (block[s] != 0 && SlotDay(block, s) > todayDay) EmptySlot(block, s);
  if (!SlotEmpty(block, 0)) {
    int found = -1;
    for (u32 s = 0; s < ACTIVITY_SLOTS && found < 0; s++)
      if (block[s] == id) found = (int)s;
    if (found >= 0) {
      EmptySlot(block, (u32)found);
      // Moves the gap up to slot 0. With ids 7, 8, 9 and activity 9 recorded again, slot 2 is
      // emptied, 8 and 7 move down one, and 9 goes in front: 9, 7, 8.
      for (u32 s = 3; s >= 1; s--)
        if (SlotEmpty(block, s)) {
          MoveSlot(block, s, s - 1);
          EmptySlot(block, s - 1);
        }
    } else {
      // A new id pushes all slots down by one, and the one in slot 3 is lost. The loop runs from
      // the end so that no slot is overwritten before it has been moved.
      for (u32 s = 3; s >= 1; s--) MoveSlot(block, s, s - 1);
    }
  }
  block[0] = (u8)id;
  Write16(block + 4, today);
  // Each pass carries the newest remaining entry forward, so three passes put four slots in order,
  // newest first. Equal days are not swapped, which keeps the activity just recorded ahead of
  // others of today.
  for (u32 pass = 0; pass < 3; pass++)
    for (u32 s = 3; s >= 1; s--) {
      s32 earlier = SlotDay(block, s - 1), later = SlotDay(block, s);
      if (earlier < later) {
        u8 id0 = block[s - 1];
        u16 d0 = Read16(block + 4 + 2 * (s - 1));
        MoveSlot(block, s - 1, s);
        block[s] = id0;
        Write16(block + 4 + 2 * s, d0);
      }
    }
}

// ---------------------------------------------------------------- layout

u32 ResortLayout_GetZoneId(u32 i) { return i < DIDE_ZONES ? sZones[i] : 0; }

// An unknown zone also gives 0, the index of the first one.
u32 ResortLayout_GetZoneIndex(u32 zone) {
  for (u32 i = 0; i < DIDE_ZONES; i++)
    if (sZones[i] == zone) return i;
  return 0;
}

static void GetPlace(const PlaceEntry *table, u32 count, u32 i, u32 *a, u32 *b, u32 *c) {
  // An index past the table gives zeroes. Of c only the low 16 bits are passed on.
  const PlaceEntry e = i < count ? table[i] : PlaceEntry{0, 0, 0};
  *a = e.a;
  *b = e.b;
  *c = e.c & 0xFFFF;
}

void ResortLayout_GetOccupantPlace(u32 i, u32 *a, u32 *b, u32 *c) { GetPlace(sPlaces, DIDE_PLACES, i, a, b, c); }
void ResortLayout_GetRecordPlace(u32 i, u32 *a, u32 *b, u32 *c) { GetPlace(sPlaces2, DIDE_RECORDS, i, a, b, c); }

void ResortLayout_GetShopOffset(u32 i, s32 *x, s32 *y) {
  *x = i < DIDE_PLACES ? sShopOffsets[i].x : 0;
  *y = i < DIDE_PLACES ? sShopOffsets[i].y : 0;
}

s32 ResortLayout_GetSlotRow(u32 i) { return i < DIDE_RECORDS ? sUnk[i] : 0; }

} // namespace QZ_NS
