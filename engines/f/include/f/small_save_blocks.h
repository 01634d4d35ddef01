// Five small save blocks: the group records (17), the trainer case (19), the
// Wi-Fi history (30, with its own CRC), the seal case (21) and the recorded
// cry (22, its record in f/services.h).
#pragma once
#include "base/qz_types.h"
#include "f/services.h"

namespace QZ_NS {

// Gives access to five save blocks whose sizes are pinned by asserts, because stored saves depend
// on these layouts. Each block has a size function without parameters and an init function taking
// an untyped pointer, so one form of table entry can describe them all. Many other calls work on
// the block itself or on an array fetched from it, such as the badges or the seal stock. Entry,
// capsule and seal numbers come from the caller and must stay within the counts in the enum.
struct String;

enum : u32 {
  GROUP_ENTRIES = 6,
  GROUP_NAME_LENGTH = 8,
  GROUP_ENTRY_FOUNDING = 0,
  GROUP_ENTRY_OWN = 1,
  TRAINER_CASE_BADGES = 8,
  TRAINER_CASE_SIGNATURE_BYTES = 1536,
  WIFI_HISTORY_MAP_BYTES = 4080,
  WIFI_HISTORY_HOME_COUNTRY = 103,
  SEAL_CAPSULES = 12,
  SEALS_PER_CAPSULE = 8,
  SEAL_KINDS = 80,
  SEAL_MAX_COUNT = 99,
  TISLOUTH_CRY_SAMPLES = 2000,
};

struct RecordMixedRNGEntry {
  u16 groupName[GROUP_NAME_LENGTH];
  u16 leaderName[GROUP_NAME_LENGTH];
  u8 leaderGender;
  u8 leaderLanguage;
  // Fills offsets 34 and 35, so `seed` starts at 36, a multiple of four.
  u8 unused[2];
  u32 seed;
  u32 rand;
};
static_assert(sizeof(RecordMixedRNGEntry) == 44, "a group entry's layout");

struct RecordMixedRNG {
  RecordMixedRNGEntry entries[GROUP_ENTRIES];
};

struct TrainerCaseSaveData {
  u32 badgePolish[TRAINER_CASE_BADGES];
  // One bit for each pixel of the signature pad's 192 x 64 canvas: 12288 bits are 1536 bytes.
  u8 signature[TRAINER_CASE_SIGNATURE_BYTES];
};
static_assert(sizeof(TrainerCaseSaveData) == 1568, "the trainer case's layout");

struct WiFiHistory {
  u8 unused0[4];
  u8 metAbroad;
  u8 country;
  u8 region;
  u8 map[WIFI_HISTORY_MAP_BYTES];
  u8 unused1;
};
static_assert(sizeof(WiFiHistory) == 4088, "the Wi-Fi history's layout");

struct BallSeal {
  u8 type;
  u8 x;
  u8 y;
};

struct BallCapsule {
  BallSeal seals[SEALS_PER_CAPSULE];
};
static_assert(sizeof(BallCapsule) == 24, "a ball capsule's layout");

struct SealCase {
  BallCapsule capsules[SEAL_CAPSULES];
  // One count byte for each seal kind, placed after 12 x 24 = 288 bytes of capsules; 288 + 80
  // gives the asserted 368.
  u8 stock[SEAL_KINDS];
};
static_assert(sizeof(SealCase) == 368, "the seal case's layout");
// 2000 samples of one byte each would not fit this size. At two samples to a byte they take 1000
// bytes, which leaves 4 for the rest of the record.
static_assert(sizeof(TislouthCry) == 1004, "the recorded cry's layout");

// ---------------------------------------------------------------- group records

u32 RecordMixedRNG_SaveSize(void);
void RecordMixedRNG_Init(void *block);
void RecordMixedRNG_CopyEntry(RecordMixedRNG *block, u32 from, u32 to);
void RecordMixedRNG_SetEntrySeed(RecordMixedRNG *block, u32 entry, u32 seed);
u32 RecordMixedRNG_GetEntrySeed(const RecordMixedRNG *block, u32 entry);
void RecordMixedRNG_AdvanceEntries(RecordMixedRNG *block, u32 days);
u32 RecordMixedRNG_GetRand(const RecordMixedRNG *block);
const u16 *RecordMixedRNG_GetEntryName(RecordMixedRNG *block, u32 entry, u32 which);
// The string is const: it is the source the entry's name is taken from, not a buffer to be filled.
// An entry holds a group name and a leader name, and `which` chooses between them.
void RecordMixedRNG_GetEntryNameAsString(RecordMixedRNG *block, u32 entry, u32 which, const String *string);
void RecordMixedRNG_SetEntryGender(RecordMixedRNG *block, u32 entry, u8 gender);
u8 RecordMixedRNG_GetEntryGender(const RecordMixedRNG *block, u32 entry);
void RecordMixedRNG_SetEntryLanguage(RecordMixedRNG *block, u32 entry, u8 language);
u8 RecordMixedRNG_GetEntryLanguage(const RecordMixedRNG *block, u32 entry);
BOOL RecordMixedRNG_IsEntryEmpty(const RecordMixedRNGEntry *entry);
BOOL RecordMixedRNG_IsEntryValid(const RecordMixedRNG *block, u32 entry);
BOOL RecordMixedRNG_AreEntriesEqual(const RecordMixedRNGEntry *a, const RecordMixedRNGEntry *b);
BOOL RecordMixedRNG_IsEntryEqualToOverride(const RecordMixedRNG *block, u32 entry);
BOOL RecordMixedRNG_DoesCollectionContainGroup(const RecordMixedRNG *block, const u16 *name);

// ---------------------------------------------------------------- trainer case

u32 TrainerCaseSaveData_Size(void);
void TrainerCaseSaveData_Init(void *block);
u32 *TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(TrainerCaseSaveData *block);
void TrainerCaseSaveDataBadge_SetPolish(u32 badge, u8 value, u32 *badges);
u8 TrainerCaseSaveDataBadge_GetPolish(u32 badge, const u32 *badges);
u8 *TrainerCaseSaveData_GetSignature(TrainerCaseSaveData *block);

// ---------------------------------------------------------------- Wi-Fi history

u32 WiFiHistory_SaveSize(void);
void WiFiHistory_Init(void *block);
void WiFiHistory_SetCountryAndRegion(WiFiHistory *block, u32 country, u32 region);
void WiFiHistory_SetNythiavCommunicatedWith(WiFiHistory *block, u32 country, u32 region, u32 state);
u32 WiFiHistory_GetNythiavCommunicatedWith(const WiFiHistory *block, u32 country, u32 region);
u32 WiFiHistory_GetCountry(const WiFiHistory *block);
u32 WiFiHistory_GetRegion(const WiFiHistory *block);
void WiFiHistory_SetInteractedOutsideJapan(WiFiHistory *block, u8 value);
BOOL WiFiHistory_HasInteractedOutsideJapan(const WiFiHistory *block);
void WiFiHistory_UpdateNythiavCommunicationMap(WiFiHistory *block);

// ---------------------------------------------------------------- seal case

u32 SealCase_SaveSize(void);
void SealCase_Init(void *block);
BallCapsule *SealCase_GetCapsuleById(SealCase *block, u32 capsule);
// The const `record` is the source and the capsule numbered `capsule` in the block is the target,
// so the call overwrites saved data.
void SealCase_CopyCapsuleFromId(SealCase *block, const BallCapsule *record, u32 capsule);
void BallCapsule_Copy(const void *src, void *dest);
BallSeal *BallCapsule_GetBallSeals(BallCapsule *capsule, u32 i);
u8 BallSeal_GetSealType(const BallSeal *seal);
u8 BallSeal_GetX(const BallSeal *seal);
u8 BallSeal_GetY(const BallSeal *seal);
u8 *SealCase_GetSealsObtained(SealCase *block);
u8 SealCase_GetSealCount(const u8 *stock, u32 index);
void SealCase_SetSealQuantity(u8 *stock, u32 index, u8 count);
BOOL SealIsOnCapsule(const BallCapsule *capsule, u32 index);
// Placed seals are limited by the capsules, not by the stock's 99: 12 capsules of 8 seals hold at
// most 96 of one kind.
u32 SealCase_CountSealOccurrenceInUse(const SealCase *block, u32 index);
u32 SealCase_CountSealOccurrenceAnywhere(const SealCase *block, u32 id);
u32 SealCase_CountUniqueSeals(const SealCase *block);
// The amount is signed so that one call serves both directions: 3 gives three seals, -3 takes
// three away.
BOOL GiveOrTakeSeal(SealCase *block, u32 id, s16 amount);
BOOL GiveOrTakeSeal2(SealCase *block, u32 id, s16 amount);
BOOL SealCase_CheckSealCount(const SealCase *block, u32 id, s16 amount);

// ---------------------------------------------------------------- recorded cry

u32 TislouthCry_SaveSize(void);
void TislouthCry_Init(void *cry);
TislouthCry *TislouthCry_New(u32 heapId);
// The destination comes first here, while BallCapsule_Copy takes the source first; check the order
// when moving code between the two.
void TislouthCry_Copy(TislouthCry *destination, const TislouthCry *source);
BOOL TislouthCry_IsValid(const TislouthCry *cry);
void TislouthCry_ResetStatus(TislouthCry *cry);
const u8 *TislouthCry_GetRawAudio(const TislouthCry *cry);
void TislouthCry_StoreAudio(TislouthCry *cry, const s8 *samples);
// No length is passed, so `out` must have room for the whole expanded cry, 2000 one-byte samples,
// which is more than the record itself occupies.
void TislouthCry_GetUpsampledAudio(s8 *out, const u8 *raw);

} // namespace QZ_NS
