// The trainer card's signature block, the creatures of the game's own
// trades and the field creature model tables. Slots and badges outside
// their rows read as nothing; so do rows and models past their files.
#include "m1/time_sig_save.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "rtc/rtc.h"

#include "base/machine_mem.h"
#include "m1/arc.h"
#include "m1/event_work.h"
#include "m1/personal.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 {
  BLOCK_TIME_SIG = 33,
  VSK_PERSONALITY = 0,
  VSK_SPECIES_ID = 5,
  VSK_TRAINER_ID = 7,
  VSK_ABILITY = 10,
  VSK_ABILITY_STORED = 113,
  VSK_NICKNAME = 116,
  VSK_NICKNAMED = 117,
  VSK_LEVEL = 158,
  // Bit 0 of levelBits; the level sits above it in bits 1 to 7.
  TRADED_BIT = 1,
  SPECIES_TRADE_LATE = 572,
  SPECIES_TRADE_MORVANE = 546,
  SPECIES_TRADE_LUNVANE = 548,
  EDITION_MORVANE = 21,
};

u32 TimeSigSave_GetSize(void) { return sizeof(TimeSigSave); }
void TimeSigSave_Init(void *block) { std::memset(block, 0, sizeof(TimeSigSave)); }
TimeSigSave *getTimeSigBlkAddress(SaveControl *save) { return (TimeSigSave *)SaveControl_GetBlockPtr(save, BLOCK_TIME_SIG); }
u8 *TimeSigSave_GetSignature(TimeSigSave *block) { return block->signature; }
// One nonzero byte is enough, so a freshly cleared block has no signature.
BOOL TimeSigSave_HasSignature(const TimeSigSave *block) {
  for (u8 b : block->signature)
    if (b) return TRUE;
  return FALSE;
}
BOOL TimeSigSave_IsUnionViewChanged(const TimeSigSave *block) { return block->unionViewChanged; }
void TimeSigSave_SetUnionViewChanged(TimeSigSave *block) { block->unionViewChanged = 1; }
u32 TimeSigSave_GetPersonality(const TimeSigSave *block) { return block->personality; }
// Only the low 16 bits are kept: 0x12345 reads back as 0x2345.
void TimeSigSave_SetPersonality(TimeSigSave *block, u32 value) { block->personality = (u16)value; }
void TimeSigSave_SetSignBlinks(TimeSigSave *block, u32 on) { block->signBlinks = (u8)on; }
u32 TimeSigSave_GetSignBlinks(const TimeSigSave *block) { return block->signBlinks; }
// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 2 store 0x100000002. loadSecondsTime reads the same eight bytes back.
void saveSecondsTime(TimeSigSave *block, u32 low, u32 high) {
  const u64 seconds = (u64)high << 32 | low;
  std::memcpy(block->lastBadgeSeconds, &seconds, 8);
}
u64 loadSecondsTime(const TimeSigSave *block) {
  u64 seconds;
  std::memcpy(&seconds, block->lastBadgeSeconds, 8);
  return seconds;
}
// Gives the four date bytes as one number in the machine's byte order. On a little-endian machine
// year 11, month 3, day 18 and a zero last byte read as 0x0012030B. A badge outside the row gives
// 0.
u32 TimeSigSave_GetBadgeDate(const TimeSigSave *block, u32 badge) {
  u32 date = 0;
  if (badge < TIME_SIG_BADGES) std::memcpy(&date, block->badgeDates[badge], 4);
  return date;
}
u32 TimeSigSave_GetBadgePolish(const TimeSigSave *block, u32 badge) {
  return badge < TIME_SIG_BADGES ? block->badgePolish[badge] : 0;
}
void TimeSigSave_SetBadgePolish(TimeSigSave *block, u32 badge, u32 polish) {
  if (badge < TIME_SIG_BADGES) block->badgePolish[badge] = (u16)polish;
}
// The date comes from the caller but the seconds come from the cached clock. There is one seconds
// field for all badges, so it tells of the latest call only. Setting a badge again renews its date
// and its polish.
void setBadgeGetSecondsTime(TimeSigSave *block, u32 badge, u32 year, u32 month, u32 day) {
  if (badge >= TIME_SIG_BADGES) return;
  RTC_Date date;
  RTC_Time time;
  RTC_GetCachedDateTime(&date, &time);
  const s64 seconds = RTC_ConvertDateTimeToSecond(&date, &time);
  block->badgeDates[badge][0] = (u8)year, block->badgeDates[badge][1] = (u8)month, block->badgeDates[badge][2] = (u8)day;
  block->badgePolish[badge] = BADGE_POLISH_NEW;
  // The seconds are split into two halves because saveSecondsTime takes them that way and joins
  // them again.
  saveSecondsTime(block, (u32)seconds, (u32)((u64)seconds >> 32));
}

// ---------------------------------------------------------------- field creature models

QZ_MACHDATA static char time_sig_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "time_sig_save_sFileName", time_sig_save_sFileName, "u8")

// The rows (archive 211) and the actors' model table (archive 48), whose
// entry byte 7 tells the billboard's kind.
enum : u32 { ARC_TVOSK_ROWS = 211, ARC_OBJ_TABLE = 48, OBJ_TABLE_HEADER = 4, OBJ_ENTRY_SIZE = 28, OBJ_ENTRY_KIND_AT = 7 };

// Makes three allocations that belong together, to be released with FreeTVoskData. The lookups
// below read them without loading anything more.
TVoskData *LoadTVoskData(HeapID heap) {
  auto *w = (TVoskData *)QJL_HeapAllocate(heap, sizeof(TVoskData), TRUE, time_sig_save_sFileName, __LINE__);
  u32 length = 0;
  w->rows = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_TVOSK_ROWS, 0, TRUE, heap, &length);
  // The division drops an incomplete row at the end, so each counted row can be read whole.
  w->rowCount = length / TVOSK_ROW_SIZE;
  length = 0;
  w->objFile = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_OBJ_TABLE, 0, FALSE, heap, &length);
  // The comparison keeps a file no longer than its header from wrapping the unsigned subtraction
  // into a huge size. With 0 bytes the bound in GetIndexOfTVoskObjCode rejects every entry.
  w->objBytes = length > OBJ_TABLE_HEADER ? length - OBJ_TABLE_HEADER : 0;
  w->objEntries = w->objFile + (w->objBytes ? (u32)OBJ_TABLE_HEADER : 0u);
  return w;
}

// The two files go first because their pointers live in w. objEntries points into objFile and is
// not freed on its own.
void FreeTVoskData(TVoskData *w) {
  QJL_HeapFree(w->objFile);
  QJL_HeapFree(w->rows);
  QJL_HeapFree(w);
}

// Fields are 16 bits, low byte first: species, gender, form, object code. Reading by bytes works
// at any alignment. Nothing is checked here, so the row must be below rowCount.
static u16 RowField(const TVoskData *w, u32 row, u32 field) {
  const u8 *p = w->rows + TVOSK_ROW_SIZE * row + 2 * field;
  return (u16)(p[0] | p[1] << 8);
}

// The first matching row wins, so a row for any gender hides a later row for one gender of the
// same species and form.
u32 GetFieldVoskelMMdlLUTIndex_(const TVoskData *w, u32 species, u32 gender, u32 form) {
  for (u32 row = 0; row < w->rowCount; row++) {
    const u16 g = RowField(w, row, 1);
    if (RowField(w, row, 0) == (u16)species && (g == TVOSK_ANY_GENDER || g == (u16)gender) && RowField(w, row, 2) == (u16)form)
      return row;
  }
  return TVOSK_NO_ROW;
}

// An unknown creature falls back to row 0 and so gets the first row's model. With no rows at all
// that 0 is not a readable row, which GetVoskelFieldOBJCODE checks beforehand.
u32 GetFieldVoskelMMdlLUTIndex(const TVoskData *w, u32 species, u32 gender, u32 form) {
  const u32 row = GetFieldVoskelMMdlLUTIndex_(w, species, gender, form);
  return row == TVOSK_NO_ROW ? 0 : row;
}

// Empty rows give object code 0.
u32 GetVoskelFieldOBJCODE(const TVoskData *w, u32 species, u32 gender, u32 form) {
  if (w->rowCount == 0) {
    std::fprintf(stderr, "qzport: field creature models: archive 211 holds no rows; object code 0 used\n");
    return 0;
  }
  return RowField(w, GetFieldVoskelMMdlLUTIndex(w, species, gender, form), 3);
}

// The pointer leads into the loaded file and dies with FreeTVoskData. The offset is 64 bits wide
// so a large index cannot wrap past the bound. With 56 bytes of entries, indexes 0 and 1 fit and 2
// gives null.
const u8 *GetIndexOfTVoskObjCode(const TVoskData *w, u32 objCode) {
  const u64 at = (u64)OBJ_ENTRY_SIZE * GetIndexOfObjID(objCode);
  if (at + OBJ_ENTRY_SIZE > w->objBytes) {
    std::fprintf(stderr, "qzport: field creature models: archive 48 has no model for object code %u\n", objCode);
    return nullptr;
  }
  return w->objEntries + at;
}

BOOL IsFieldVoskelSpriteHugeBillboard(GameData *, const TVoskData *w, u32 species, u32 gender, u32 form) {
  const u8 *entry = GetIndexOfTVoskObjCode(w, GetVoskelFieldOBJCODE(w, species, gender, form));
  // An object code without a model gives null, which counts as not huge.
  return entry && entry[OBJ_ENTRY_KIND_AT] == TVOSK_HUGE_BILLBOARD;
}

// ---------------------------------------------------------------- traded creatures

u32 TradedVoskelSave_GetSize(void) { return TRADED_VOSKEL_SIZE; }
void TradedVoskelSave_Init(void *block) { std::memset(block, 0, TRADED_VOSKEL_SIZE); }

// The shared bound check of the readers; each turns the null into its own empty value.
static const TradedVoskel *Slot(const TradedVoskel *block, u32 slot) { return slot < TRADED_VOSKEL_SLOTS ? &block[slot] : nullptr; }

// Replaces whatever the slot held. A slot past the row changes nothing.
void SetTradedVoskelData(TradedVoskel *block, u32 slot, PartyVsk *creature) {
  if (slot >= TRADED_VOSKEL_SLOTS) return;
  TradedVoskel &t = block[slot];
  // Level 50 becomes 100 here and 101 once the traded bit is added at the end. This plain
  // assignment would wipe that bit if it came later.
  t.levelBits = (u8)((VoskParty_GetParam(creature, VSK_LEVEL, nullptr) & 0x7F) << 1);
  t.ability = VoskParty_GetParam(creature, VSK_ABILITY_STORED, nullptr)
                  ? (u8)VoskParty_GetParam(creature, VSK_ABILITY, nullptr)
                  : (u8)TRADED_NO_ABILITY;
  t.personality = VoskParty_GetParam(creature, VSK_PERSONALITY, nullptr);
  t.trainerId = VoskParty_GetParam(creature, VSK_TRAINER_ID, nullptr);
  // Without a nickname the species name is stored in its place, so readers of the name need not
  // tell the cases apart.
  if (VoskParty_GetParam(creature, VSK_NICKNAMED, nullptr)) VoskParty_GetParam(creature, VSK_NICKNAME, t.nickname);
  else VskData_SpeciesName(VoskParty_GetParam(creature, VSK_SPECIES_ID, nullptr), t.nickname);
  t.levelBits |= TRADED_BIT;
}

BOOL TradedVoskelSave_IsTraded(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t && (t->levelBits & TRADED_BIT);
}
BOOL TradedVoskelSave_HasAbility(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t && t->ability != TRADED_NO_ABILITY;
}
// A bad slot gives the same TRADED_NO_ABILITY as a creature stored without one.
u32 TradedVoskelSave_GetAbility(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t ? t->ability : (u32)TRADED_NO_ABILITY;
}
u32 TradedVoskelSave_GetPersonality(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t ? t->personality : 0;
}
const u16 *TradedVoskelSave_GetNickname(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t ? t->nickname : nullptr;
}
u32 TradedVoskelSave_GetId(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  return t ? t->trainerId : 0;
}
u32 TradedVoskelSave_GetBattleLevel(const TradedVoskel *block, u32 slot) {
  const TradedVoskel *t = Slot(block, slot);
  const u32 b = t ? t->levelBits : 0;
  // Works on the doubled level with the traded bit, which the halving drops. Levels up to 64 and
  // empty slots give 65, level 65 (131) gives 70, level 95 (191) gives 100, and 96 upwards stays
  // at 100.
  return b < 130 ? 65 : b < 192 ? b / 2 + 5 : 100;
}
// The species is not stored in the block: slot 1 is the same in each edition, while other slots
// depend on versionId.
u32 TradedVoskelSave_GetSpecies(const TradedVoskel *block, u32 slot, u32 versionId) {
  if (slot == 1) return SPECIES_TRADE_LATE;
  return versionId == EDITION_MORVANE ? SPECIES_TRADE_MORVANE : SPECIES_TRADE_LUNVANE;
}

}  // namespace QZ_NS
