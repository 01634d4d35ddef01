// Block 33: the trainer card's signature, badge dates and polish; block
// 67: the two creatures received in the game's trades; the tables that give
// a creature's walking model on the field.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/vsk.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;

enum : u32 {
  TIME_SIG_BADGES = 8,
  TIME_SIG_SIGNATURE_SIZE = 1536,
  BADGE_POLISH_NEW = 240,
  TRADED_VOSKEL_SIZE = 64,
  TRADED_VOSKEL_SLOTS = 2,
  TRADED_NO_ABILITY = 255,
  TVOSK_ROW_SIZE = 8,
  TVOSK_NO_ROW = 0xFFFF,
  TVOSK_ANY_GENDER = 2,
  TVOSK_HUGE_BILLBOARD = 2,
};

// The field creature model tables, loaded per use: lookup rows of {s16
// species, s16 gender, s16 form, u16 object code} and the actors' model
// table (28-byte entries after a 4-byte header).
struct TVoskData {
  u8 *rows;
  u8 *objFile;
  u8 *objEntries;  // objFile + 4
  u32 rowCount;
  u32 objBytes;  // of the entries
};

struct TimeSigSave {
  u8 signature[TIME_SIG_SIGNATURE_SIZE];
  u16 personality;
  u8 unionViewChanged;
  u8 signBlinks;
  u8 badgeDates[TIME_SIG_BADGES][4];
  u8 lastBadgeSeconds[8];  // u64, not aligned
  u8 unused[12];
  u16 badgePolish[TIME_SIG_BADGES];
  u8 unused2[16];
};
static_assert(sizeof(TimeSigSave) == 1624, "the signature block");

struct TradedVoskel {
  u32 personality;
  u16 nickname[VSK_NAME_CHARS];
  u8 levelBits;  // bit 0 traded, bits 1-7 level
  u8 ability;
  u32 trainerId;
};
static_assert(sizeof(TradedVoskel) == 32, "a traded creature");

u32 TimeSigSave_GetSize(void);
void TimeSigSave_Init(void *block);
TimeSigSave *getTimeSigBlkAddress(SaveControl *save);
u8 *TimeSigSave_GetSignature(TimeSigSave *block);
BOOL TimeSigSave_HasSignature(const TimeSigSave *block);
BOOL TimeSigSave_IsUnionViewChanged(const TimeSigSave *block);
void TimeSigSave_SetUnionViewChanged(TimeSigSave *block);
u32 TimeSigSave_GetPersonality(const TimeSigSave *block);
void TimeSigSave_SetPersonality(TimeSigSave *block, u32 value);
void TimeSigSave_SetSignBlinks(TimeSigSave *block, u32 on);
u32 TimeSigSave_GetSignBlinks(const TimeSigSave *block);
void saveSecondsTime(TimeSigSave *block, u32 low, u32 high);
u64 loadSecondsTime(const TimeSigSave *block);
u32 TimeSigSave_GetBadgeDate(const TimeSigSave *block, u32 badge);
u32 TimeSigSave_GetBadgePolish(const TimeSigSave *block, u32 badge);
void TimeSigSave_SetBadgePolish(TimeSigSave *block, u32 badge, u32 polish);
void setBadgeGetSecondsTime(TimeSigSave *block, u32 badge, u32 year, u32 month, u32 day);

TVoskData *LoadTVoskData(HeapID heap);
void FreeTVoskData(TVoskData *work);
// The first matching row, TVOSK_NO_ROW when none; the second form gives row 0
// then.
u32 GetFieldVoskelMMdlLUTIndex_(const TVoskData *work, u32 species, u32 gender, u32 form);
u32 GetFieldVoskelMMdlLUTIndex(const TVoskData *work, u32 species, u32 gender, u32 form);
u32 GetVoskelFieldOBJCODE(const TVoskData *work, u32 species, u32 gender, u32 form);
// The code's model entry, null when the table holds none for it.
const u8 *GetIndexOfTVoskObjCode(const TVoskData *work, u32 objCode);
BOOL IsFieldVoskelSpriteHugeBillboard(GameData *gameData, const TVoskData *work, u32 species, u32 gender, u32 form);

u32 TradedVoskelSave_GetSize(void);
void TradedVoskelSave_Init(void *block);
void SetTradedVoskelData(TradedVoskel *block, u32 slot, PartyVsk *creature);
BOOL TradedVoskelSave_IsTraded(const TradedVoskel *block, u32 slot);
BOOL TradedVoskelSave_HasAbility(const TradedVoskel *block, u32 slot);
u32 TradedVoskelSave_GetAbility(const TradedVoskel *block, u32 slot);
u32 TradedVoskelSave_GetPersonality(const TradedVoskel *block, u32 slot);
const u16 *TradedVoskelSave_GetNickname(const TradedVoskel *block, u32 slot);
u32 TradedVoskelSave_GetId(const TradedVoskel *block, u32 slot);
u32 TradedVoskelSave_GetBattleLevel(const TradedVoskel *block, u32 slot);
u32 TradedVoskelSave_GetSpecies(const TradedVoskel *block, u32 slot, u32 versionId);

}  // namespace QZ_NS
