// Fixed-phrase sentences (a pattern of one of five sets with up to two
// words), word ids over the eleven word banks, the unlocked words' save
// block, the password word list and the baked treats' names.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Describes sentences as numbers instead of text: a pattern type, a pattern id and up to two word
// ids, from which the calls taking a heap id build a String. A word id stands for a bank and an
// entry in it, and EasyChatWord_GetLoaderIndexAndEntry and EasyChatWord_FromBankAndEntry convert
// between the two forms. The word loader, the password list and the treat names are each made by a
// New call on a heap and have their own Free call.
struct MessageLoader;
struct SaveData;
struct String;

enum : u32 {
  EASY_CHAT_WORD_BANKS = 11,
  EASY_CHAT_TYPES = 5,
  // 0 is not the empty value: a zero-filled sentence holds word id 0 in both slots, so a slot has
  // to be set to 0xFFFF to be empty. 0xFFFF is the highest u16 and fits the fields of
  // EasyChatSentence without loss.
  EASY_CHAT_WORD_NONE = 0xFFFF,
  EASY_CHAT_TYPE_NONE = 0xFFFF,
  SKASKAND_TYPES = 29,
};

struct EasyChatSentence {
  u16 type;
  u16 id;
  u16 words[2];
};

// Holds one loader pointer per bank, so several words can be read through the same set of loaders;
// EasyChatWord_ToString takes no loader at all.
struct EasyChatWordLoader {
  u32 heapId;
  MessageLoader *loaders[EASY_CHAT_WORD_BANKS];
};

// Part of the save data, so a change to the size or order of these fields changes the saved
// layout.
struct UnlockedEasyChatWords {
  u32 greetings;
  u32 toughWords;
};

struct PasswordWordBank {
  u32 count;
  // Entries are 32 bits wide while PasswordWordBank_GetWordAtIndex returns u16, so the ids have to
  // stay within 16 bits.
  u32 *words;
};

struct SkaskandTypeList {
  MessageLoader *loader;
  String *names[SKASKAND_TYPES];
};

void EasyChatSentence_Init(EasyChatSentence *sentence);
void EasyChatSentence_InitWithType(EasyChatSentence *sentence, u32 type);
void EasyChatSentence_InitWithEnteredUnionRoom(EasyChatSentence *sentence);
void EasyChatSentence_SetDefaultFrontierFields(EasyChatSentence *sentence, u32 which);
String *EasyChatSentence_ToString(const EasyChatSentence *sentence, u32 heapId);
String *EasyChatSentence_GetTemplateString(const EasyChatSentence *sentence, u32 heapId);
BOOL EasyChatSentence_IsValid(const EasyChatSentence *sentence);
BOOL EasyChatSentence_IsComplete(const EasyChatSentence *sentence);
u16 EasyChatSentence_GetWord(const EasyChatSentence *sentence, u32 slot);
u32 EasyChatSentence_GetType(const EasyChatSentence *sentence);
u32 EasyChatSentence_GetID(const EasyChatSentence *sentence);
BOOL EasyChatSentence_Compare(const EasyChatSentence *a, const EasyChatSentence *b);
void EasyChatSentence_Copy(EasyChatSentence *dest, const EasyChatSentence *src);
u32 EasyChatSentence_GetBankEntryCountForType(u32 type);
void EasyChatSentence_SetTypeAndID(EasyChatSentence *sentence, u32 type, u32 id);
void EasyChatSentence_SetWord(EasyChatSentence *sentence, u32 slot, u16 word);
void EasyChatSentence_ClearUnusedWords(EasyChatSentence *sentence);

// The result tells whether the outputs may be used, so test it before reading bankIndex or entry.
BOOL EasyChatWord_GetLoaderIndexAndEntry(u16 word, u32 *bankIndex, u32 *entry);
void EasyChatWord_ToString(u16 word, String *dest);
u16 EasyChatWord_FromBankAndEntry(u32 bank, u32 entry);
EasyChatWordLoader *EasyChatWordLoader_New(u32 heapId);
void EasyChatWordLoader_Free(EasyChatWordLoader *loader);
void EasyChatWordLoader_GetString(EasyChatWordLoader *loader, u16 word, String *dest);

u32 UnlockedEasyChatWords_SaveSize(void);
void UnlockedEasyChatWords_Init(void *block);
UnlockedEasyChatWords *SaveData_GetUnlockedEasyChatWords(SaveData *saveData);
void EasyChatWords_UnlockGreeting(UnlockedEasyChatWords *block, u32 greeting);
BOOL EasyChatWords_IsGreetingUnlocked(const UnlockedEasyChatWords *block, u32 greeting);
BOOL EasyChatWords_IsToughWordUnlocked(const UnlockedEasyChatWords *block, u32 word);
u32 EasyChatWords_TryUnlockRandomToughWord(UnlockedEasyChatWords *block);
BOOL EasyChatWords_AreAllToughWordsUnlocked(const UnlockedEasyChatWords *block);
u16 EasyChatWords_GetToughWordFromBankEntry(u32 entry);

PasswordWordBank *PasswordWordBank_New(u32 heapId);
void PasswordWordBank_Free(PasswordWordBank *bank);
u32 PasswordWordBank_GetLength(const PasswordWordBank *bank);
u16 PasswordWordBank_GetWordAtIndex(const PasswordWordBank *bank, u32 index);
u16 PasswordWordBank_FindWord(const PasswordWordBank *bank, u16 word);
SkaskandTypeList *SkaskandTypeList_New(u32 heapId);
const String *SkaskandTypeList_GetString(const SkaskandTypeList *list, u32 number);
void SkaskandTypeList_Free(SkaskandTypeList *list);

}  // namespace QZ_NS
