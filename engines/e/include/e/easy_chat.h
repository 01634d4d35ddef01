// The sentence words: 11 categories of words, each a bank of the message
// archive, named by one index that runs through them in order; the block of
// unlocked greetings and trendy sayings; and the wallpaper password's words.
#pragma once
#include "base/qz_types.h"

#include "e/msg_data.h"
#include "e/string_util.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  EC_CATEGORIES = 11,
  EC_CATEGORY_TRENDY = 9,
  EC_TRENDY_SAYINGS = 32,
  EC_GREETINGS = 32,
  EC_WORD_BITS = 0xFFF,
  EC_LANGUAGE_MAP_ROWS = 6,
};
enum : u16 { EC_WORD_NONE = 0xFFFF };

// Splits the word's low 12 bits into its category and entry; FALSE (outputs
// untouched) past every category.
BOOL GetCategoryAndMsgNoByECWordIdx(u16 word, u32 *category, u32 *msgNo);
// The word index of `entry` in the category kept in message file `msgFile`;
// 0xFFFF when no category is.
u16 GetECWordIndexByPair(u32 msgFile, u32 entry);
// The message file of `category`; past the last, category 0's.
u16 EasyChat_GetMsgBankForGroup(u32 category);
// Word 0xFFFF, or one past every category, empties `text`.
void GetECWordIntoStringByIndex(u16 word, String *text);
u16 TrendyWordIdxToECWord(u32 n);

struct EasyChatManager {
  u32 heapId;
  MsgData *files[EC_CATEGORIES];
};
EasyChatManager *EasyChatManager_New(u32 heapId);
void EasyChatManager_Delete(EasyChatManager *manager);
void EasyChatManager_ReadWordIntoString(EasyChatManager *manager, u16 word, String *text);

// Block 30; its checksum follows it in the save.
struct Save_EasyChat {
  u32 greetingFlags;
  u32 trendySayingFlags;
};
Save_EasyChat *Save_EasyChat_Get(SaveData *save);
// Numbers of 32 or more change nothing and read as locked.
void Save_EasyChat_SetGreetingFlag(Save_EasyChat *block, u32 n);
BOOL Save_EasyChat_GetGreetingsFlag(const Save_EasyChat *block, u32 n);
BOOL Save_EasyChat_GetTrendySayingFlag(const Save_EasyChat *block, u32 n);
// Unlocks a locked saying at random and returns its number; 32 when none
// was locked.
u32 Save_EasyChat_SetRandomTrendySaying(Save_EasyChat *block);
BOOL Save_EasyChat_TrendySayingsUnlockedAllCheck(const Save_EasyChat *block);

struct WallpaperPasswordBank {
  u32 count;
  u32 *words;
};
WallpaperPasswordBank *WallpaperPasswordBank_Create(u32 heapId);
void WallpaperPasswordBank_Delete(WallpaperPasswordBank *bank);
u32 WallpaperPasswordBank_GetCount(const WallpaperPasswordBank *bank);
// 0xFFFF past the count.
u16 WallpaperPasswordBank_GetWordAtIndex(const WallpaperPasswordBank *bank, u32 i);
// The first index holding `word`; 0xFFFF when none.
u16 WallpaperPasswordBank_GetIndexOfWord(const WallpaperPasswordBank *bank, u16 word);

} // namespace QZ_NS
