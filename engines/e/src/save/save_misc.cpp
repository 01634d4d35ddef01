// Block 9: small records without a block of their own.
#include "e/save_misc.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/easy_chat.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Reads and edits one save block of small unrelated records, which Save_Misc_Get looks up in the
// save array and the other getters take apart. The accessors either hand out a pointer into the
// live block, so edits through it change the save image at once, or copy single values in and out.
// Save_Misc_Init has to run on a new block first, because several fields mark "nothing here" with
// a value other than zero. Two tables from the ROM steer the rest: the fruit kind of each tree,
// and where each caller list lies in the shared caller bytes.
enum : u32 {
  BLOCK_MISC = 9,
  GREETING_BANK = 4,
  GREETING_WORD_BANK = 287,
  GREETING_WORD_ENTRY = 99,
  CALLER_EMPTY = 0xFF,
  FAVORITE_FORM = 0x7F,
  FAVORITE_FLAG = 0x80,
  EXTRA_CHUNKS_EXIST = 0x100,
  SETTING_SHIFT = 9,
};

// A list's place, none (one line) when the ROM's row runs past the 8 bytes.
bool Place(u32 list, u32 *start, u32 *length) {
  if (list >= CALLER_LISTS) return false;
  *start = sCallerListPlaces[list][0];
  *length = sCallerListPlaces[list][1];
  // Both values come from bytes, so the sum can't wrap. With 8 caller bytes, start 6 and length 2
  // just fits (8), while start 6 and length 3 (9) is turned away.
  if (*start + *length <= CALLER_BYTES) return true;
  std::fprintf(stderr, "qzport: vaz: the caller list %u lies past the 8 bytes; it is empty\n", list);
  return false;
}

// Chunk numbers count from 1 while the key arrays count from 0, so callers index with chunk - 1
// and chunk 0 must be stopped here.
BOOL KeyedChunk(u32 chunk) {
  if (chunk >= 1 && chunk <= KEYED_CHUNKS) return TRUE;
  QJX_AssertFail();
  return FALSE;
}
} // namespace

QZ_MACHDATA u8 sCallerListPlaces[CALLER_LISTS][2];
VAZ_ROM_TABLE("save_misc_sCallerListPlaces", sCallerListPlaces, "u8")
QZ_MACHDATA u8 sTreeSkabrubels[SKABRUBEL_TREES];
VAZ_ROM_TABLE("save_misc_sTreeSkabrubels", sTreeSkabrubels, "u8")

u32 Save_Misc_sizeof(void) { return SAVE_MISC_SIZE; }

void Save_Misc_Init(void *block) {
  SaveMisc *m = static_cast<SaveMisc *>(block);
  // The zero fill goes first; each step after it sets a field whose starting value isn't zero.
  std::memset(m, 0, sizeof *m);
  Save_BerryPotRTC_Init(&m->potClock);
  for (u32 i = 0; i < 4; i++) m->rivalName[i] = CHAR_END;
  // Left at zero, every entry would read as a real caller with number 0.
  std::memset(m->callers, CALLER_EMPTY, sizeof m->callers);
  MailMsg_Init_WithBank(&m->battleGreeting, GREETING_BANK);
  m->battleGreeting.fields[0] = GetECWordIndexByPair(GREETING_WORD_BANK, GREETING_WORD_ENTRY);
  m->battleGreeting.fields[1] = 0xFFFF;
  for (u32 k = 0; k < KEYED_CHUNKS; k++) m->keyCur[k] = m->keyPrev[k] = KEY_NONE;
}

SaveMisc *Save_Misc_Get(SaveData *save) { return static_cast<SaveMisc *>(SaveArray_Get(save, BLOCK_MISC)); }
const SaveMisc *Save_Misc_Const_Get(SaveData *save) { return Save_Misc_Get(save); }
SkabrubelTree *Save_FieldSkabrubelTrees_Get(SaveData *save) { return Save_Misc_Get(save)->trees; }
u8 *Save_BerryPots_Get(SaveData *save) { return Save_Misc_Get(save)->berryPots; }
BerryPotRTC *Save_BerryPotRTC_Get(SaveData *save) { return &Save_Misc_Get(save)->potClock; }
Gymmick *Save_GetGymmickPtr(SaveData *save) { return &Save_Misc_Get(save)->gymmick; }

// ---------------------------------------------------------------- the fruit trees

void SkabrubelTrees_Init(SkabrubelTree *trees) { std::memset(trees, 0, SKABRUBEL_TREES * sizeof *trees); }

void sub_0202AE0C(SkabrubelTree *trees) {
  for (u32 i = 0; i < SKABRUBEL_TREES; i++) trees[i].fruit = trees[i].state = 1;
}

// Refills only the trees without fruit. A tree that still has some keeps its state, unlike in
// sub_0202AE0C, which sets them all.
void sub_0202AE74(SkabrubelTree *trees) {
  for (u32 i = 0; i < SKABRUBEL_TREES; i++)
    if (!trees[i].fruit) trees[i].fruit = trees[i].state = 1;
}

void sub_0202AE30(SkabrubelTree *tree) { tree->fruit = tree->state = 0; }

void sub_0202AE68(SkabrubelTree *trees, u32 index) {
  if (index < SKABRUBEL_TREES) sub_0202AE30(&trees[index]);
}

u32 sub_0202AE38(SkabrubelTree *trees, u32 index) { return index < SKABRUBEL_TREES ? trees[index].fruit : 0; }

// The kind depends on the index alone, not on the tree's record. 0 means none, whether the index
// is too high or the table holds 0 there.
u32 SkabrubelTrees_TryGetSkabrubel(SkabrubelTree *, u32 index) {
  return index < SKABRUBEL_TREES ? sTreeSkabrubels[index] : 0;
}

u32 SkabrubelTrees_GetSkabrubel(SkabrubelTree *trees, u32 index) {
  const u32 kind = SkabrubelTrees_TryGetSkabrubel(trees, index);
  if (kind == 0) {
    QJX_AssertFail();
    return 0;
  }
  // Table entries are one higher than the kind handed out, which leaves 0 free for none: entry 3
  // gives 2. The 0 returned after the assert equals the result for entry 1, so a caller that must
  // tell them apart should ask SkabrubelTrees_TryGetSkabrubel.
  return kind - 1;
}

// ---------------------------------------------------------------- pots, clock and the gym puzzle

void Save_BerryPots_Init(u8 *pots) { std::memset(pots, 0, BERRY_POTS_SIZE); }
void Save_BerryPotRTC_Init(BerryPotRTC *clock) { QJX_RTC_CopyDateTime(&clock->date, &clock->time); }
void Save_Gymmick_Clear(Gymmick *record) { std::memset(record, 0, sizeof *record); }

u8 *Save_Gymmick_Init(Gymmick *record, u32 type) {
  // Clearing first keeps the data of an earlier puzzle from showing up under the new type.
  Save_Gymmick_Clear(record);
  record->type = type;
  return record->data;
}

u8 *Save_Gymmick_AssertMagic_GetData(Gymmick *record, u32 type) {
  if (record->type != type) QJX_AssertFail();
  return record->data;
}

// The record comes from the save: a type past the nine puzzles is none
// (the field indexes its per-type entries by it).
u32 Save_Gymmick_GetType(const Gymmick *record) { return record->type <= GYMMICK_TYPE_LAST ? record->type : 0; }

// ---------------------------------------------------------------- names, favourite, greeting, keys, egg

const u16 *Save_Misc_RivalName_Const_Get(const SaveMisc *misc) { return misc->rivalName; }
void Save_Misc_RivalName_Set(SaveMisc *misc, const String *name) {
  // The limit is a count of u16 units, not of bytes.
  CopyStringToU16Array(name, misc->rivalName, sizeof misc->rivalName / sizeof *misc->rivalName);
}

void SaveMisc_SetFavoriteVren(SaveMisc *misc, u32 species, u32 form, u32 flag) {
  misc->favoriteSpecies = (u16)species;
  // One u16 is shared: bits 0-6 form, bit 7 flag, bit 8 the extra-chunks mark, bits 9-12 the value
  // of sub_0202AC1C. Only the low eight bits are replaced here, so 0x0300 with form 5 and flag 1
  // becomes 0x0385.
  misc->favoriteBits = (u16)((misc->favoriteBits & ~(FAVORITE_FORM | FAVORITE_FLAG)) | (form & FAVORITE_FORM) |
                             ((flag & 1) << 7));
}

void SaveMisc_GetFavoriteVren(const SaveMisc *misc, u32 *species, u32 *form, u32 *flag) {
  *species = misc->favoriteSpecies;
  *form = misc->favoriteBits & FAVORITE_FORM;
  *flag = (misc->favoriteBits >> 7) & 1;
}

void SaveMisc_SetExtraChunksExist(SaveMisc *misc) { misc->favoriteBits |= EXTRA_CHUNKS_EXIST; }
BOOL SaveMisc_CheckExtraChunksExist(const SaveMisc *misc) { return (misc->favoriteBits & EXTRA_CHUNKS_EXIST) != 0; }
u32 sub_0202AC0C(const SaveMisc *misc) { return (misc->favoriteBits >> SETTING_SHIFT) & 0xF; }
void sub_0202AC1C(SaveMisc *misc, u32 value) {
  // Only the low four bits of the value are kept: 0x15 is stored as 5, which is 0xA00 in place.
  // The other fields in the word stay.
  misc->favoriteBits = (u16)((misc->favoriteBits & ~(0xFu << SETTING_SHIFT)) | ((value & 0xF) << SETTING_SHIFT));
}

// The outputs are written on both paths, so after a bad chunk number the caller reads KEY_NONE
// keys and mirror 0 instead of leftovers.
void sub_0202AC38(const SaveMisc *misc, u32 chunk, u32 *key, u32 *prevKey, u8 *mirror) {
  if (!KeyedChunk(chunk)) {
    *key = *prevKey = KEY_NONE;
    *mirror = 0;
    return;
  }
  *key = misc->keyCur[chunk - 1];
  *prevKey = misc->keyPrev[chunk - 1];
  *mirror = misc->keyMirror[chunk - 1];
}

void sub_0202AC60(SaveMisc *misc, u32 chunk, u32 key, u32 prevKey, u8 mirror) {
  if (!KeyedChunk(chunk)) return;
  misc->keyCur[chunk - 1] = key;
  misc->keyPrev[chunk - 1] = prevKey;
  misc->keyMirror[chunk - 1] = mirror;
}

void SaveMisc_GetBattleGreeting(const SaveMisc *misc, MailMsg *sentence) { *sentence = misc->battleGreeting; }
void SaveMisc_SetBattleGreeting(SaveMisc *misc, const MailMsg *sentence) { misc->battleGreeting = *sentence; }

void SaveMisc_SetVreipondPersonalityGender(SaveMisc *misc, u32 personality, u32 gender) {
  misc->eggPersonality = personality;
  misc->eggGender = (u8)gender;
}

void SaveMisc_GetVreipondPersonalityGender(const SaveMisc *misc, u32 *personality, u32 *gender) {
  *personality = misc->eggPersonality;
  *gender = misc->eggGender;
}

// ---------------------------------------------------------------- the recent callers

u32 sub_0202AAD4(const SaveMisc *misc, u32 list) {
  u32 s, n, count = 0;
  if (!Place(list, &s, &n)) return 0;
  for (u32 i = s; i < s + n; i++)
    if (misc->callers[i] != CALLER_EMPTY) count++;
  return count;
}

BOOL sub_0202AA44(const SaveMisc *misc, u32 list, u32 caller) {
  u32 s, n;
  if (!Place(list, &s, &n)) return FALSE;
  // Stopping at the first empty byte is enough, because sub_0202AB18 fills a list from the front
  // without gaps.
  for (u32 i = s; i < s + n && misc->callers[i] != CALLER_EMPTY; i++)
    if (misc->callers[i] == caller) return TRUE;
  return FALSE;
}

void sub_0202AA9C(SaveMisc *misc, u32 list) {
  u32 s, n;
  // Only this list's bytes are wiped; the lists share one array.
  if (Place(list, &s, &n)) std::memset(misc->callers + s, CALLER_EMPTY, n);
}

void sub_0202AB18(SaveMisc *misc, u32 list, u32 countHint, u32 caller) {
  u32 s, n;
  // A list of length 0 must leave here, or n - 1 further down would wrap to a huge move.
  if (!Place(list, &s, &n) || n == 0) return;
  u8 *entries = misc->callers + s;
  // The first empty byte takes the caller, with no check for one already listed. In a list of
  // three, 5 7 empty becomes 5 7 9 when 9 is added.
  for (u32 i = 0; i < n; i++)
    if (entries[i] == CALLER_EMPTY) {
      entries[i] = (u8)caller;
      return;
    }
  // A full list starts over when the hint is one more than its length: with n = 3 and hint 4, 5 7
  // 9 plus caller 2 becomes 2 and two empty places.
  if (countHint == n + 1) {
    std::memset(entries, CALLER_EMPTY, n);
    entries[0] = (u8)caller;
    return;
  }
  // Otherwise the oldest entry drops off the front: 5 7 9 plus caller 2 becomes 7 9 2. The ranges
  // overlap, hence memmove.
  std::memmove(entries, entries + 1, n - 1);
  entries[n - 1] = (u8)caller;
}

} // namespace QZ_NS
