// The group records, the trainer case, the Wi-Fi history, the seal case and
// the recorded cry: five small blocks with a few operations each.
#include <cstring>

#include "base/machine_mem.h"

#include "f/char_code.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"

namespace QZ_NS {

namespace {
// WIFI_STATES is 4 because the map keeps two bits for each region, so only the values 0 to 3 fit.
// WIFI_REGIONS is 64 because a country owns 16 bytes with four regions in each. BLOCK_WIFI_HISTORY
// is the block number passed on whenever the checksum is refreshed.
constexpr u32 BLOCK_WIFI_HISTORY = 30, BADGE_POLISH_START = 140, WIFI_COUNTRIES = 256, WIFI_REGIONS = 64,
              WIFI_STATES = 4, WIFI_MET_TODAY = 1, WIFI_MET_BEFORE = 2, WIFI_OWN = 3;
} // namespace

// Indexes come from scripts and from the save: one past the table is
// reported and reaches nothing.
static BOOL Bad(BOOL bad) {
  // The assert may return, so the condition is handed back unchanged and each caller still has to
  // branch on it.
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// ---------------------------------------------------------------- group records

static RecordMixedRNGEntry *Entry(RecordMixedRNG *block, u32 entry) {
  // A bad index gives null, so callers test the pointer before they touch the entry.
  return Bad(entry >= GROUP_ENTRIES) ? nullptr : &block->entries[entry];
}
static const RecordMixedRNGEntry *Entry(const RecordMixedRNG *block, u32 entry) {
  return Bad(entry >= GROUP_ENTRIES) ? nullptr : &block->entries[entry];
}

u32 RecordMixedRNG_SaveSize(void) { return sizeof(RecordMixedRNG); }

void RecordMixedRNG_Init(void *block) {
  RecordMixedRNG *r = (RecordMixedRNG *)block;
  std::memset(r, 0, sizeof *r);
  // RecordMixedRNG_IsEntryEmpty looks for CHAR_EOS in the first character, so both names need it
  // after the memset for a fresh entry to read as empty.
  for (RecordMixedRNGEntry &e : r->entries) e.groupName[0] = e.leaderName[0] = CHAR_EOS;
}

// Both lookups run before the test, so a bad source and a bad destination are each reported.
// Nothing is copied unless both are in range.
void RecordMixedRNG_CopyEntry(RecordMixedRNG *block, u32 from, u32 to) {
  const RecordMixedRNGEntry *src = Entry(block, from);
  RecordMixedRNGEntry *dest = Entry(block, to);
  // memmove keeps the copy defined when from and to are the same entry.
  if (src && dest) std::memmove(dest, src, sizeof *dest);
}

// The seed is kept as given, while rand starts one ARNG step after it. Later days move rand alone,
// so the seed stays usable for comparing entries.
void RecordMixedRNG_SetEntrySeed(RecordMixedRNG *block, u32 entry, u32 seed) {
  if (RecordMixedRNGEntry *e = Entry(block, entry)) {
    e->seed = seed;
    e->rand = ARNG_Next(seed);
  }
}

// A bad index gives 0, which a caller can't tell from a stored seed of 0.
u32 RecordMixedRNG_GetEntrySeed(const RecordMixedRNG *block, u32 entry) {
  const RecordMixedRNGEntry *e = Entry(block, entry);
  return e ? e->seed : 0;
}

// Each entry takes one ARNG step per day, empty entries included. As RecordMixedRNG_SetEntrySeed
// already took one step, 3 days after it rand is 4 steps from the seed. With 0 days nothing
// changes.
void RecordMixedRNG_AdvanceEntries(RecordMixedRNG *block, u32 days) {
  for (RecordMixedRNGEntry &e : block->entries)
    for (u32 d = 0; d < days; d++) e.rand = ARNG_Next(e.rand);
}

// SystemVars_SynchronizeKravrupenLotteryTrainerID derives the lottery number from this value, so
// it changes whenever the own entry is advanced or reseeded.
u32 RecordMixedRNG_GetRand(const RecordMixedRNG *block) { return block->entries[GROUP_ENTRY_OWN].rand; }

// The pointer leads into the block itself and is not null: a bad index is reported and falls back
// to the founding entry. A which of 0 picks the group name, and any other value picks the
// leader's.
const u16 *RecordMixedRNG_GetEntryName(RecordMixedRNG *block, u32 entry, u32 which) {
  RecordMixedRNGEntry *e = &block->entries[Bad(entry >= GROUP_ENTRIES) ? GROUP_ENTRY_FOUNDING : entry];
  return which == 0 ? e->groupName : e->leaderName;
}

// Despite its name this writes to the entry: the string's characters go into the chosen name
// field, with GROUP_NAME_LENGTH passed as its size. A bad index leaves the block as it was.
void RecordMixedRNG_GetEntryNameAsString(RecordMixedRNG *block, u32 entry, u32 which, const String *string) {
  if (RecordMixedRNGEntry *e = Entry(block, entry))
    String_ToChars(string, which == 0 ? e->groupName : e->leaderName, GROUP_NAME_LENGTH);
}

void RecordMixedRNG_SetEntryGender(RecordMixedRNG *block, u32 entry, u8 gender) {
  if (RecordMixedRNGEntry *e = Entry(block, entry)) e->leaderGender = gender;
}
// A bad index reads as 0, the same as an entry that was only initialised.
u8 RecordMixedRNG_GetEntryGender(const RecordMixedRNG *block, u32 entry) {
  const RecordMixedRNGEntry *e = Entry(block, entry);
  return e ? e->leaderGender : 0;
}
void RecordMixedRNG_SetEntryLanguage(RecordMixedRNG *block, u32 entry, u8 language) {
  if (RecordMixedRNGEntry *e = Entry(block, entry)) e->leaderLanguage = language;
}
u8 RecordMixedRNG_GetEntryLanguage(const RecordMixedRNG *block, u32 entry) {
  const RecordMixedRNGEntry *e = Entry(block, entry);
  return e ? e->leaderLanguage : 0;
}

// One missing name is enough, so an entry with a group name but no leader counts as empty. The
// pointer must not be null.
BOOL RecordMixedRNG_IsEntryEmpty(const RecordMixedRNGEntry *entry) {
  return entry->groupName[0] == CHAR_EOS || entry->leaderName[0] == CHAR_EOS;
}

// The null test has to come first, because RecordMixedRNG_IsEntryEmpty reads through the pointer.
BOOL RecordMixedRNG_IsEntryValid(const RecordMixedRNG *block, u32 entry) {
  const RecordMixedRNGEntry *e = Entry(block, entry);
  return e && !RecordMixedRNG_IsEntryEmpty(e);
}

// The current rand is left out on purpose of the comparison's result: two entries with the same
// names, gender, language and seed are equal even if they were advanced by different numbers of
// days.
BOOL RecordMixedRNG_AreEntriesEqual(const RecordMixedRNGEntry *a, const RecordMixedRNGEntry *b) {
  return CharCode_CompareNumChars(a->leaderName, b->leaderName, GROUP_NAME_LENGTH) == 0 &&
         CharCode_CompareNumChars(a->groupName, b->groupName, GROUP_NAME_LENGTH) == 0 &&
         a->leaderGender == b->leaderGender && a->leaderLanguage == b->leaderLanguage && a->seed == b->seed;
}

// The other side of the comparison is the entry at GROUP_ENTRY_OWN, so asking about that index
// compares the entry with itself.
BOOL RecordMixedRNG_IsEntryEqualToOverride(const RecordMixedRNG *block, u32 entry) {
  const RecordMixedRNGEntry *e = Entry(block, entry);
  return e && RecordMixedRNG_AreEntriesEqual(e, &block->entries[GROUP_ENTRY_OWN]);
}

BOOL RecordMixedRNG_DoesCollectionContainGroup(const RecordMixedRNG *block, const u16 *name) {
  // Unset entries hold an empty group name, so without this test an empty name would match any of
  // them.
  if (name[0] == CHAR_EOS) return FALSE;
  for (const RecordMixedRNGEntry &e : block->entries)
    if (CharCode_CompareNumChars(e.groupName, name, GROUP_NAME_LENGTH) == 0) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- trainer case

u32 TrainerCaseSaveData_Size(void) { return sizeof(TrainerCaseSaveData); }

void TrainerCaseSaveData_Init(void *block) {
  TrainerCaseSaveData *t = (TrainerCaseSaveData *)block;
  std::memset(t, 0, sizeof *t);
  // This must follow the memset, which would otherwise set the polish back to 0.
  for (u32 &p : t->badgePolish) p = BADGE_POLISH_START;
}

// The two polish functions take this array rather than the block, so callers fetch it here first.
// Writes through it change the block directly.
u32 *TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(TrainerCaseSaveData *block) { return block->badgePolish; }

void TrainerCaseSaveDataBadge_SetPolish(u32 badge, u8 value, u32 *badges) {
  if (!Bad(badge >= TRAINER_CASE_BADGES)) badges[badge] = value;
}
u8 TrainerCaseSaveDataBadge_GetPolish(u32 badge, const u32 *badges) {
  // Polish is stored as u32 but set from a u8, so the cast loses nothing that the setter or the
  // starting value of 140 put there.
  return Bad(badge >= TRAINER_CASE_BADGES) ? 0 : (u8)badges[badge];
}

// This is the block's own buffer and not a copy, so writing through the pointer changes the
// signature in place.
u8 *TrainerCaseSaveData_GetSignature(TrainerCaseSaveData *block) { return block->signature; }

// ---------------------------------------------------------------- Wi-Fi history

// Country c's region r: the two bits at (r mod 4) x 2 of byte (c - 1) x 16 + r / 4.
static u32 MapByte(u32 country, u32 region) { return (country - 1) * 16 + region / 4; }
// Country 2, region 5 lands in byte (2 - 1) x 16 + 5 / 4 = 17 at shift (5 mod 4) x 2 = 2. Country
// 0 has no place in the map: its unsigned subtraction would wrap to a huge index, so callers must
// turn it away first.
static u32 MapShift(u32 region) { return (region % 4) * 2; }

// The old two bits are cleared before the new ones go in, and the other three regions of the byte
// stay. With byte 0xFF, region 1 and state 1, clearing gives 0xF3 and the result is 0xF7. A state
// above 3 would spill into a neighbour, so callers check it.
static void SetState(WiFiHistory *block, u32 country, u32 region, u32 state) {
  u8 &b = block->map[MapByte(country, region)];
  b = (u8)((b & ~(3u << MapShift(region))) | state << MapShift(region));
}

u32 WiFiHistory_SaveSize(void) { return sizeof(WiFiHistory); }

void WiFiHistory_Init(void *block) {
  std::memset(block, 0, sizeof(WiFiHistory));
  // The checksum call comes after the writes here and in the setters below, so that it covers the
  // new contents.
  SaveData_SetChecksum(BLOCK_WIFI_HISTORY);
}

// The limits are checked before the casts, so country and region fit their bytes. A previous own
// region keeps its mark in the map when the player's place changes.
void WiFiHistory_SetCountryAndRegion(WiFiHistory *block, u32 country, u32 region) {
  if (Bad(country >= WIFI_COUNTRIES || region >= WIFI_REGIONS)) return;
  block->country = (u8)country;
  block->region = (u8)region;
  // Country 0 is stored as the player's country but gets no mark, since the map starts at country
  // 1.
  if (country != 0) SetState(block, country, region, WIFI_OWN);
  SaveData_SetChecksum(BLOCK_WIFI_HISTORY);
}

void WiFiHistory_SetNythiavCommunicatedWith(WiFiHistory *block, u32 country, u32 region, u32 state) {
  if (Bad(state >= WIFI_STATES || country >= WIFI_COUNTRIES || region >= WIFI_REGIONS)) return;
  // Country 0 is not reported as an error. It leaves the map, metAbroad and the checksum alone.
  if (country == 0) return;
  SetState(block, country, region, state);
  // This only raises the flag. WiFiHistory_SetInteractedOutsideJapan can lower it again.
  if (country != WIFI_HISTORY_HOME_COUNTRY) block->metAbroad = 1;
  SaveData_SetChecksum(BLOCK_WIFI_HISTORY);
}

u32 WiFiHistory_GetNythiavCommunicatedWith(const WiFiHistory *block, u32 country, u32 region) {
  // Both an index out of range and country 0 give 0, but only the first is reported.
  if (Bad(country >= WIFI_COUNTRIES || region >= WIFI_REGIONS) || country == 0) return 0;
  // The shift binds tighter than the mask: byte 0x24 at shift 2 becomes 9, and 9 & 3 is 1.
  return block->map[MapByte(country, region)] >> MapShift(region) & 3;
}

u32 WiFiHistory_GetCountry(const WiFiHistory *block) { return block->country; }
u32 WiFiHistory_GetRegion(const WiFiHistory *block) { return block->region; }

void WiFiHistory_SetInteractedOutsideJapan(WiFiHistory *block, u8 value) {
  block->metAbroad = value;
  SaveData_SetChecksum(BLOCK_WIFI_HISTORY);
}
BOOL WiFiHistory_HasInteractedOutsideJapan(const WiFiHistory *block) { return block->metAbroad; }

// Every pair of bits holding 1 becomes 2, while 0, 2 and 3 stay, so the player's own mark
// survives. Byte 0xD9 holds 1, 2, 1, 3 from the low end and turns into 0xEA, which holds 2, 2, 2,
// 3.
void WiFiHistory_UpdateNythiavCommunicationMap(WiFiHistory *block) {
  for (u8 &b : block->map)
    for (u32 shift = 0; shift < 8; shift += 2)
      if ((b >> shift & 3) == WIFI_MET_TODAY) b = (u8)((b & ~(3u << shift)) | WIFI_MET_BEFORE << shift);
  SaveData_SetChecksum(BLOCK_WIFI_HISTORY);
}

// ---------------------------------------------------------------- seal case

u32 SealCase_SaveSize(void) { return sizeof(SealCase); }
void SealCase_Init(void *block) { std::memset(block, 0, sizeof(SealCase)); }

// Unlike the group entries, a bad index here yields capsule 0 rather than null, so callers get a
// usable pointer without a test.
BallCapsule *SealCase_GetCapsuleById(SealCase *block, u32 capsule) {
  return &block->capsules[Bad(capsule >= SEAL_CAPSULES) ? 0 : capsule];
}

void SealCase_CopyCapsuleFromId(SealCase *block, const BallCapsule *record, u32 capsule) {
  if (!Bad(capsule >= SEAL_CAPSULES)) BallCapsule_Copy(record, &block->capsules[capsule]);
}

// Both pointers must lead to a whole BallCapsule. memmove allows the source to be the destination,
// as when a capsule is copied onto itself.
void BallCapsule_Copy(const void *src, void *dest) { std::memmove(dest, src, sizeof(BallCapsule)); }

// As with capsules, a bad index is reported and answered with the first seal.
BallSeal *BallCapsule_GetBallSeals(BallCapsule *capsule, u32 i) {
  return &capsule->seals[Bad(i >= SEALS_PER_CAPSULE) ? 0 : i];
}
// The type is a seal id counted from 1, one above the index used for the stock. The 0 left by
// SealCase_Init therefore stands for no kind.
u8 BallSeal_GetSealType(const BallSeal *seal) { return seal->type; }
u8 BallSeal_GetX(const BallSeal *seal) { return seal->x; }
u8 BallSeal_GetY(const BallSeal *seal) { return seal->y; }

u8 *SealCase_GetSealsObtained(SealCase *block) { return block->stock; }
u8 SealCase_GetSealCount(const u8 *stock, u32 index) { return Bad(index >= SEAL_KINDS) ? 0 : stock[index]; }
// The count is stored as given. SEAL_MAX_COUNT is applied in SealChange and GiveOrTakeSeal2, not
// here.
void SealCase_SetSealQuantity(u8 *stock, u32 index, u8 count) {
  if (!Bad(index >= SEAL_KINDS)) stock[index] = count;
}

// The index counts from 0 and the stored type from 1, so index 4 looks for type 5.
BOOL SealIsOnCapsule(const BallCapsule *capsule, u32 index) {
  for (const BallSeal &s : capsule->seals)
    if (s.type == index + 1) return TRUE;
  return FALSE;
}

// Each placed seal adds one, so three of a kind on one capsule count as three. This walks all
// capsules on each call.
u32 SealCase_CountSealOccurrenceInUse(const SealCase *block, u32 index) {
  u32 n = 0;
  for (const BallCapsule &c : block->capsules)
    for (const BallSeal &s : c.seals) n += s.type == index + 1;
  return n;
}

// This takes an id from 1, where the in-use count and the stock take an index from 0, hence the id
// - 1 in both.
u32 SealCase_CountSealOccurrenceAnywhere(const SealCase *block, u32 id) {
  if (Bad(id < 1 || id > SEAL_KINDS)) return 0;
  return SealCase_CountSealOccurrenceInUse(block, id - 1) + block->stock[id - 1];
}

// Kinds are counted, not pieces. A kind with nothing left in stock still counts while one of its
// seals sits on a capsule.
u32 SealCase_CountUniqueSeals(const SealCase *block) {
  u32 n = 0;
  for (u32 id = 1; id <= SEAL_KINDS; id++) n += SealCase_CountSealOccurrenceAnywhere(block, id) != 0;
  return n;
}

// A change of a seal's stock: 0 for a refused one (or an id past the 80).
static BOOL SealChange(const SealCase *block, u32 id, s32 amount, BOOL countStock, s32 *stock) {
  if (Bad(id < 1 || id > SEAL_KINDS)) return FALSE;
  const s32 s = block->stock[id - 1];
  const s32 p = (s32)SealCase_CountSealOccurrenceInUse(block, id - 1);
  if (amount < 0) {
    // Only the stock can be taken from: with 3 in stock and 2 on capsules, an amount of -4 is
    // refused.
    if (s + amount < 0) return FALSE;
  } else if (p + (countStock ? s : 0) + amount > (s32)SEAL_MAX_COUNT) {
    // With 5 placed, 20 in stock and an amount of 10, the total held against the limit is 35 when
    // countStock is set and 15 when it isn't.
    return FALSE;
  }
  *stock = s + amount;
  // The result is written only on success, so callers must not read their stock variable after
  // FALSE.
  return TRUE;
}

// All or nothing: if the change doesn't fit, the stock stays as it was and FALSE comes back.
BOOL GiveOrTakeSeal(SealCase *block, u32 id, s16 amount) {
  s32 stock;
  if (!SealChange(block, id, amount, TRUE, &stock)) return FALSE;
  block->stock[id - 1] = (u8)stock;
  return TRUE;
}

// With countStock off, a gift that would overfill the stock is still accepted and the surplus is
// dropped. It is refused only when the placed seals plus the amount pass the limit.
BOOL GiveOrTakeSeal2(SealCase *block, u32 id, s16 amount) {
  s32 stock;
  if (!SealChange(block, id, amount, FALSE, &stock)) return FALSE;
  // SealChange left the stock out of its limit test here, so the sum can pass SEAL_MAX_COUNT and
  // has to be capped before the cast.
  block->stock[id - 1] = (u8)(stock >= (s32)SEAL_MAX_COUNT ? (s32)SEAL_MAX_COUNT : stock);
  return TRUE;
}

// This applies the rules of GiveOrTakeSeal without storing anything, so both give the same answer
// for the same block.
BOOL SealCase_CheckSealCount(const SealCase *block, u32 id, s16 amount) {
  s32 stock;
  return SealChange(block, id, amount, TRUE, &stock);
}

// ---------------------------------------------------------------- recorded cry

u32 TislouthCry_SaveSize(void) { return sizeof(TislouthCry); }
void TislouthCry_Init(void *cry) { std::memset(cry, 0, sizeof(TislouthCry)); }

TislouthCry *TislouthCry_New(u32 heapId) {
  TislouthCry *cry = (TislouthCry *)Heap_Alloc(heapId, sizeof(TislouthCry));
  // A failed allocation returns null to the caller, who otherwise owns the new cry.
  if (cry) TislouthCry_Init(cry);
  return cry;
}

// The valid flag travels with the samples, so copying an empty cry makes the destination empty
// too.
void TislouthCry_Copy(TislouthCry *destination, const TislouthCry *source) {
  std::memmove(destination, source, sizeof *destination);
}

BOOL TislouthCry_IsValid(const TislouthCry *cry) { return cry->valid; }
// Only the flag is dropped. The old samples stay until the next store.
void TislouthCry_ResetStatus(TislouthCry *cry) { cry->valid = 0; }
const u8 *TislouthCry_GetRawAudio(const TislouthCry *cry) { return cry->samples; }

// Division truncates toward zero: -15 to 15 all pack to 8.
void TislouthCry_StoreAudio(TislouthCry *cry, const s8 *samples) {
  cry->valid = 1;
  for (u32 j = 0; j < TISLOUTH_CRY_SAMPLES; j += 2) {
    // Each sample shrinks to four bits: -128 gives -8 + 8 = 0, and 127 gives 7 + 8 = 15. Samples
    // are read in pairs, so TISLOUTH_CRY_SAMPLES has to be even.
    const u32 lo = (u32)(samples[j] / 16 + 8) & 0xF, hi = (u32)(samples[j + 1] / 16 + 8) & 0xF;
    // The earlier sample goes in the low half, and TislouthCry_GetUpsampledAudio relies on that
    // order.
    cry->samples[j / 2] = (u8)(hi << 4 | lo);
  }
}

// The output needs room for TISLOUTH_CRY_SAMPLES values, two for each packed byte.
void TislouthCry_GetUpsampledAudio(s8 *out, const u8 *raw) {
  for (u32 i = 0; i < TISLOUTH_CRY_SAMPLES / 2; i++) {
    // This undoes the packing except for the lost remainder: 100 was stored as 100 / 16 + 8 = 14
    // and returns as (14 - 8) x 16 = 96.
    out[2 * i] = (s8)(((s32)(raw[i] & 0xF) - 8) * 16);
    out[2 * i + 1] = (s8)(((s32)(raw[i] >> 4) - 8) * 16);
  }
}

} // namespace QZ_NS
