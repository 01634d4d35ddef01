// The sentence words. The categories' files and counts, and which greeting
// each language starts with, come from the game data; a word past every
// category reads as the empty text. Block 30 keeps the unlocked greetings
// and trendy sayings, its checksum renewed on every change.
#include "e/easy_chat.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  BLOCK_EASY_CHAT = 30,
  FIRST_LANGUAGE = 2,
  WALLPAPER_ARCHIVE = 214,
  WALLPAPER_MEMBER = 0,
};
} // namespace

QZ_MACHDATA static u16 sVarcMsgBanks[EC_CATEGORIES];
VAZ_ROM_TABLE("easy_chat_sVarcMsgBanks", sVarcMsgBanks, "u16")
QZ_MACHDATA static u16 sVarcMsgCounts[EC_CATEGORIES];
VAZ_ROM_TABLE("easy_chat_sVarcMsgCounts", sVarcMsgCounts, "u16")
// Rows of (language code, greeting number).
QZ_MACHDATA static u8 sLanguageToGreetingMap[EC_LANGUAGE_MAP_ROWS][2];
VAZ_ROM_TABLE("easy_chat_sLanguageToGreetingMap", sLanguageToGreetingMap, "u8")

// ---------------------------------------------------------------- words

BOOL GetCategoryAndMsgNoByECWordIdx(u16 word, u32 *category, u32 *msgNo) {
  // Bits outside the mask are dropped first, so two words that differ only there find the same
  // text.
  const u32 w = word & EC_WORD_BITS;
  u32 before = 0;
  for (u32 i = 0; i < EC_CATEGORIES; i++) {
    // Words are numbered straight through the categories, so this walks their running total. With
    // counts of 10 and 5, word 12 fails 12 < 10, passes 12 < 15 and gives category 1, message 2.
    // An empty category can't match.
    if (w < before + sVarcMsgCounts[i]) {
      *category = i;
      *msgNo = w - before;
      return TRUE;
    }
    before += sVarcMsgCounts[i];
  }
  // The two outputs are left unwritten here, so callers have to test the result before using them.
  return FALSE;
}

// The inverse of the lookup above: the counts before the file's category plus the entry. The entry
// must be below that category's count, or the result names a word of a later category. If two
// categories shared a file, the first would win.
u16 GetECWordIndexByPair(u32 msgFile, u32 entry) {
  u32 before = 0;
  for (u32 i = 0; i < EC_CATEGORIES; i++) {
    if (sVarcMsgBanks[i] == msgFile) return (u16)(before + entry);
    before += sVarcMsgCounts[i];
  }
  return EC_WORD_NONE;
}

// A category out of range falls back to category 0, so the table isn't read past its end.
u16 EasyChat_GetMsgBankForGroup(u32 category) { return sVarcMsgBanks[category < EC_CATEGORIES ? category : 0]; }

void GetECWordIntoStringByIndex(u16 word, String *text) {
  u32 category, entry;
  // The none value is tested before the lookup because the lookup masks its input and could
  // otherwise find a category for it.
  if (word == EC_WORD_NONE || !GetCategoryAndMsgNoByECWordIdx(word, &category, &entry)) {
    String_SetEmpty(text);
    return;
  }
  ReadMsgData_NewVarc_ExistingString(MSG_ARCHIVE, sVarcMsgBanks[category], entry, HEAP_SYSTEM, text);
}

u16 TrendyWordIdxToECWord(u32 n) {
  u32 before = 0;
  for (u32 i = 0; i < EC_CATEGORY_TRENDY; i++) before += sVarcMsgCounts[i];
  return (u16)(before + n);
}

// ---------------------------------------------------------------- the manager

EasyChatManager *EasyChatManager_New(u32 heapId) {
  auto *m = static_cast<EasyChatManager *>(Heap_Alloc(heapId, sizeof(EasyChatManager)));
  if (!m) return nullptr;
  m->heapId = heapId;
  // The files are held by category number, the same index the word lookup returns.
  for (u32 i = 0; i < EC_CATEGORIES; i++)
    m->files[i] = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, sVarcMsgBanks[i], heapId);
  return m;
}

void EasyChatManager_Delete(EasyChatManager *manager) {
  if (!manager) return;
  // The files go first, since their pointers live in the manager's own memory.
  for (MsgData *f : manager->files)
    if (f) DestroyMsgData(f);
  Heap_Free(manager);
}

void EasyChatManager_ReadWordIntoString(EasyChatManager *manager, u16 word, String *text) {
  u32 category, entry;
  // The file test must come last: category has no value until the lookup has succeeded.
  if (word == EC_WORD_NONE || !GetCategoryAndMsgNoByECWordIdx(word, &category, &entry) || !manager->files[category]) {
    String_SetEmpty(text);
    return;
  }
  ReadMsgDataIntoString(manager->files[category], entry, text);
}

// ---------------------------------------------------------------- block 30

// The save keeps the block's CRC-16 right after its 8 bytes.
static void UpdateChecksum(Save_EasyChat *block) {
  // The checksum lands just past the struct, so the pointer must lead to storage at least two
  // bytes longer than sizeof. A plain local Save_EasyChat would be overrun.
  const u16 crc = QJX_CalcCRC16(block, sizeof *block);
  std::memcpy(reinterpret_cast<u8 *>(block) + sizeof *block, &crc, sizeof crc);
}

u32 Save_EasyChat_sizeof(void) { return sizeof(Save_EasyChat); }

void Save_EasyChat_Init(void *raw) {
  auto *block = static_cast<Save_EasyChat *>(raw);
  block->greetingFlags = block->trendySayingFlags = 0;
  // The first row for the language decides, and later rows for it are not looked at. If its
  // greeting number is out of range, the block starts with no greeting unlocked.
  for (const auto &row : sLanguageToGreetingMap) {
    if (row[0] != FIRST_LANGUAGE) continue;
    if (row[1] < EC_GREETINGS) block->greetingFlags |= 1u << row[1];
    break;
  }
  UpdateChecksum(block);
}

Save_EasyChat *Save_EasyChat_Get(SaveData *save) {
  SaveSubstruct_AssertCRC(BLOCK_EASY_CHAT);
  return static_cast<Save_EasyChat *>(SaveArray_Get(save, BLOCK_EASY_CHAT));
}

void Save_EasyChat_SetGreetingFlag(Save_EasyChat *block, u32 n) {
  if (n >= EC_GREETINGS) return;
  block->greetingFlags |= 1u << n;
  UpdateChecksum(block);
}

BOOL Save_EasyChat_GetGreetingsFlag(const Save_EasyChat *block, u32 n) {
  // The range test stops a large number before it reaches the shift and makes it read as locked.
  return n < EC_GREETINGS && (block->greetingFlags >> n & 1);
}

BOOL Save_EasyChat_GetTrendySayingFlag(const Save_EasyChat *block, u32 n) {
  return n < EC_TRENDY_SAYINGS && (block->trendySayingFlags >> n & 1);
}

u32 Save_EasyChat_SetRandomTrendySaying(Save_EasyChat *block) {
  // Draws among the locked sayings only, so one call unlocks a new saying whenever one is left.
  // The test of locked below also keeps the modulo from dividing by zero. When none is left,
  // EC_TRENDY_SAYINGS is returned, which is no valid saying number.
  const u32 locked = EC_TRENDY_SAYINGS - (u32)__builtin_popcount(block->trendySayingFlags);
  u32 chosen = EC_TRENDY_SAYINGS;
  if (locked) {
    u32 skip = LCRandom() % locked;
    for (u32 n = 0; n < EC_TRENDY_SAYINGS; n++) {
      if (block->trendySayingFlags >> n & 1) continue;
      // skip counts locked sayings still to pass over. With 0 and 2 unlocked and skip 1, saying 1
      // uses up the skip, 2 is passed as unlocked, and 3 is chosen.
      if (skip-- == 0) {
        block->trendySayingFlags |= 1u << n;
        chosen = n;
        break;
      }
    }
  }
  UpdateChecksum(block);
  return chosen;
}

BOOL Save_EasyChat_TrendySayingsUnlockedAllCheck(const Save_EasyChat *block) {
  return block->trendySayingFlags == 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- the wallpaper password

WallpaperPasswordBank *WallpaperPasswordBank_Create(u32 heapId) {
  auto *bank = static_cast<WallpaperPasswordBank *>(Heap_Alloc(heapId, sizeof(WallpaperPasswordBank)));
  if (!bank) return nullptr;
  const u32 size = GetVarcMemberSizeByIdPair(WALLPAPER_ARCHIVE, WALLPAPER_MEMBER);
  // A member too short for one word leaves the pointer null, and so does a failed read.
  bank->words = size >= 4 ? static_cast<u32 *>(AllocAndReadWholeVarcMemberByIdPair(WALLPAPER_ARCHIVE, WALLPAPER_MEMBER, heapId))
                          : nullptr;
  // The count is 0 whenever words is null, which is what keeps both lookups below from touching
  // it. Leftover bytes are dropped: 10 bytes give 2 words.
  bank->count = bank->words ? size / 4 : 0;
  return bank;
}

void WallpaperPasswordBank_Delete(WallpaperPasswordBank *bank) {
  if (!bank) return;
  if (bank->words) Heap_Free(bank->words);
  Heap_Free(bank);
}

u32 WallpaperPasswordBank_GetCount(const WallpaperPasswordBank *bank) { return bank ? bank->count : 0; }

u16 WallpaperPasswordBank_GetWordAtIndex(const WallpaperPasswordBank *bank, u32 i) {
  if (!bank) {
    QJX_AssertFail();
    return EC_WORD_NONE;
  }
  return i < bank->count ? (u16)bank->words[i] : (u16)EC_WORD_NONE;
}

u16 WallpaperPasswordBank_GetIndexOfWord(const WallpaperPasswordBank *bank, u16 word) {
  if (!bank) {
    QJX_AssertFail();
    return EC_WORD_NONE;
  }
  // With duplicates the lowest index is returned.
  for (u32 i = 0; i < bank->count; i++)
    if (bank->words[i] == word) return (u16)i;
  return EC_WORD_NONE;
}

} // namespace QZ_NS
