// Fixed-phrase sentences, word ids and word banks, the unlocked words'
// block, the password word list and the treat names. The banks, counts
// and default sentences are the ROM's.
#include "f/easy_chat.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/char_code.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  MESSAGE_ARCHIVE = 26,
  // The bits of a word that pick its text. EasyChatWord_GetLoaderIndexAndEntry drops the higher
  // ones, so 0x1005 and 0x0005 find the same entry.
  WORD_ID_BITS = 0xFFF,
  PATTERNS_PER_TYPE = 20,
  FRONTIER_DEFAULTS = 4,
  GREETING_MAPPINGS = 6,
  DEFAULT_LANGUAGE = 2,
  // A place in sTextBanks and not a bank's number.
  TOUGH_WORD_BANK = 9,
  TOUGH_WORDS = 32,
  SAVE_BLOCK_UNLOCKED_WORDS = 34,
  UNION_ROOM_TYPE = 4,
  UNION_ROOM_ID = 5,
  PASSWORD_ARCHIVE = 191,
  SKASKAND_BANK = 465,
  SKASKAND_NAME_CAPACITY = 22,
};

// A bank of -1 means that the sentence has no word in that place.
struct FrontierSentence {
  u8 type;
  u8 id;
  struct {
    s16 bank;
    u16 entry;
  } words[2];
};
// Two bytes and two pairs of 2 + 2 make 10. The table is loaded field by field, so padding would
// put the fields out of step with the data.
static_assert(sizeof(FrontierSentence) == 10, "the ROM's record");

struct GreetingMapping {
  u8 language;
  u8 greeting;
};
} // namespace

// Runs parallel to sTextBankEntryCounts. Word ids number the entries of these banks in a row, so
// changing the order or the counts changes what existing ids mean.
QZ_MACHDATA static u16 sTextBanks[EASY_CHAT_WORD_BANKS];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sTextBanks", sTextBanks, "u16")
QZ_MACHDATA static u16 sTextBankEntryCounts[EASY_CHAT_WORD_BANKS];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sTextBankEntryCounts", sTextBankEntryCounts, "u16")
QZ_MACHDATA static u16 sTextBanksByType[EASY_CHAT_TYPES];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sTextBanksByType", sTextBanksByType, "u16")
QZ_MACHDATA static FrontierSentence defaultFrontierSentenceData[FRONTIER_DEFAULTS];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_defaultFrontierSentenceData", defaultFrontierSentenceData, "u8,u8,s16,u16,s16,u16")
QZ_MACHDATA static GreetingMapping greetingMapping[GREETING_MAPPINGS];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_greetingMapping", greetingMapping, "u8")

// ---------------------------------------------------------------- sentences

void EasyChatSentence_Init(EasyChatSentence *sentence) {
  // EasyChatSentence_IsValid tests this value alone.
  sentence->type = EASY_CHAT_TYPE_NONE;
  sentence->words[0] = sentence->words[1] = EASY_CHAT_WORD_NONE;
}

void EasyChatSentence_InitWithType(EasyChatSentence *sentence, u32 type) {
  sentence->type = (u16)type;
  sentence->id = 0;
  sentence->words[0] = sentence->words[1] = EASY_CHAT_WORD_NONE;
}

void EasyChatSentence_InitWithEnteredUnionRoom(EasyChatSentence *sentence) {
  EasyChatSentence_InitWithType(sentence, UNION_ROOM_TYPE);
  // Must follow EasyChatSentence_InitWithType, which sets the id to 0.
  sentence->id = UNION_ROOM_ID;
}

void EasyChatSentence_SetDefaultFrontierFields(EasyChatSentence *sentence, u32 which) {
  if (which >= FRONTIER_DEFAULTS) {
    ErrorHandling_AssertFail();
    return;
  }
  const FrontierSentence &d = defaultFrontierSentenceData[which];
  sentence->type = d.type;
  sentence->id = d.id;
  // A place without a word keeps what the sentence held, so the sentence should be initialised
  // before this call.
  for (u32 i = 0; i < 2; i++)
    if (d.words[i].bank != -1) sentence->words[i] = EasyChatWord_FromBankAndEntry((u32)d.words[i].bank, d.words[i].entry);
}

// The pattern's bank; a set past the table reads as the first.
static u32 PatternBank(u32 type) {
  if (type >= EASY_CHAT_TYPES) {
    ErrorHandling_AssertFail();
    return sTextBanksByType[0];
  }
  return sTextBanksByType[type];
}

// Puts the words' texts into a template and expands the sentence's pattern with it. The caller
// frees the result, which is null when the template or the loader can't be made.
String *EasyChatSentence_ToString(const EasyChatSentence *sentence, u32 heapId) {
  StringTemplate *t = StringTemplate_Default(heapId);
  if (!t) return nullptr;
  String *word = String_Init(32, heapId);
  // Stops at the first missing word, so a second word without a first is not used.
  for (u32 i = 0; word && i < 2 && sentence->words[i] != EASY_CHAT_WORD_NONE; i++) {
    EasyChatWord_ToString(sentence->words[i], word);
    StringTemplate_SetString(t, i, word);
  }
  if (word) String_Free(word);
  String *text = nullptr;
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, PatternBank(sentence->type), heapId);
  if (loader) {
    text = MessageUtil_ExpandedString(t, loader, sentence->id, heapId);
    MessageLoader_Free(loader);
  }
  StringTemplate_Free(t);
  return text;
}

// Gives the pattern with its placeholders still in it; the words are not looked at.
String *EasyChatSentence_GetTemplateString(const EasyChatSentence *sentence, u32 heapId) {
  return MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, PatternBank(sentence->type), sentence->id, heapId);
}

// Placeholders in the pattern's text.
static u32 CountSelectableWords(const EasyChatSentence *sentence) {
  // Both halves of the pattern's address are checked before the table and the bank are read.
  if (sentence->type >= EASY_CHAT_TYPES || sentence->id >= PATTERNS_PER_TYPE) {
    ErrorHandling_AssertFail();
    return 0;
  }
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, sTextBanksByType[sentence->type], sentence->id,
                                                   HEAP_SYSTEM);
  // With no text the count is 0: EasyChatSentence_IsComplete then answers TRUE and
  // EasyChatSentence_ClearUnusedWords clears both words.
  if (!text) return 0;
  u32 count = 0;
  const u16 *c = String_GetData(text), *end = c + text->size;
  while (c < end && *c != CHAR_EOS) {
    if (*c == CHAR_FORMAT_ARG) {
      // The first test makes sure that c[2] can be read before the second one uses it. A code with
      // 2 parameters needs 5 codes left.
      if (end - c < 3 || end - c < 3 + c[2]) break;  // cut off by the text's end
      // Other control codes, which don't stand for a word, are stepped over without being counted.
      if (CharCode_IsFormatArg(c)) count++;
      c = CharCode_SkipFormatArg(c);
    } else {
      c++;
    }
  }
  String_Free(text);
  return count;
}

BOOL EasyChatSentence_IsValid(const EasyChatSentence *sentence) { return sentence->type != EASY_CHAT_TYPE_NONE; }

BOOL EasyChatSentence_IsComplete(const EasyChatSentence *sentence) {
  const u32 blanks = CountSelectableWords(sentence);
  // A sentence stores two words, so further placeholders are not checked.
  for (u32 i = 0; i < blanks && i < 2; i++)
    if (sentence->words[i] == EASY_CHAT_WORD_NONE) return FALSE;
  return TRUE;
}

// The mask keeps the slot inside the array: slot 2 reads word 0.
u16 EasyChatSentence_GetWord(const EasyChatSentence *sentence, u32 slot) { return sentence->words[slot & 1]; }
u32 EasyChatSentence_GetType(const EasyChatSentence *sentence) { return sentence->type; }
u32 EasyChatSentence_GetID(const EasyChatSentence *sentence) { return sentence->id; }

BOOL EasyChatSentence_Compare(const EasyChatSentence *a, const EasyChatSentence *b) {
  // Words the pattern doesn't use are compared too, so two sentences that read the same can differ
  // until EasyChatSentence_ClearUnusedWords has run on them.
  return a->type == b->type && a->id == b->id && a->words[0] == b->words[0] && a->words[1] == b->words[1];
}

void EasyChatSentence_Copy(EasyChatSentence *dest, const EasyChatSentence *src) { *dest = *src; }

u32 EasyChatSentence_GetBankEntryCountForType(u32 type) { return type < EASY_CHAT_TYPES ? (u32)PATTERNS_PER_TYPE : 0u; }

void EasyChatSentence_SetTypeAndID(EasyChatSentence *sentence, u32 type, u32 id) {
  // An unknown type is reported but still stored; the pattern lookups check it again before using
  // it as an index.
  if (type >= EASY_CHAT_TYPES) ErrorHandling_AssertFail();
  sentence->type = (u16)type;
  sentence->id = (u16)id;
}

// A slot past the second is reported and changes nothing.
void EasyChatSentence_SetWord(EasyChatSentence *sentence, u32 slot, u16 word) {
  if (slot > 1) {
    ErrorHandling_AssertFail();
    return;
  }
  sentence->words[slot] = word;
}

void EasyChatSentence_ClearUnusedWords(EasyChatSentence *sentence) {
  // Starts at the first word without a placeholder: a pattern with one clears words[1], and one
  // with two or more clears nothing.
  for (u32 i = CountSelectableWords(sentence); i < 2; i++) sentence->words[i] = EASY_CHAT_WORD_NONE;
}

// ---------------------------------------------------------------- words

BOOL EasyChatWord_GetLoaderIndexAndEntry(u16 word, u32 *bankIndex, u32 *entry) {
  const u32 w = word & WORD_ID_BITS;
  u32 total = 0;
  for (u32 i = 0; i < EASY_CHAT_WORD_BANKS; i++) {
    // total is the number of words in the banks before i. With counts of 10 and 5, word 12 fails
    // 12 < 10, then passes 12 < 15 and gives index 1, entry 12 - 10 = 2.
    if (w < total + sTextBankEntryCounts[i]) {
      *bankIndex = i;
      *entry = w - total;
      return TRUE;
    }
    total += sTextBankEntryCounts[i];
  }
  // The outputs are left alone here, so a caller must set them beforehand or check the result.
  return FALSE;
}

void EasyChatWord_ToString(u16 word, String *dest) {
  if (word == EASY_CHAT_WORD_NONE) {
    String_Clear(dest);
    return;
  }
  // The zeros are the fallback: an id past the last bank shows the first bank's first entry.
  u32 bank = 0, entry = 0;
  EasyChatWord_GetLoaderIndexAndEntry(word, &bank, &entry);
  MessageBank_GetStringFromVARC(MESSAGE_ARCHIVE, sTextBanks[bank], entry, HEAP_SYSTEM, dest);
}

// Turns a bank's number and an entry back into a word id. With counts of 10 and 5, entry 2 of the
// second bank becomes 2 + 10 = 12. A bank not in the table gives EASY_CHAT_WORD_NONE.
u16 EasyChatWord_FromBankAndEntry(u32 bank, u32 entry) {
  u32 total = 0;
  for (u32 i = 0; i < EASY_CHAT_WORD_BANKS; i++) {
    if (sTextBanks[i] == bank) return (u16)(entry + total);
    total += sTextBankEntryCounts[i];
  }
  return EASY_CHAT_WORD_NONE;
}

// Opens a loader for each bank up front, so that many words can be read without opening a bank per
// word, as EasyChatWord_ToString does.
EasyChatWordLoader *EasyChatWordLoader_New(u32 heapId) {
  EasyChatWordLoader *loader = (EasyChatWordLoader *)Heap_Alloc(heapId, sizeof(EasyChatWordLoader));
  if (!loader) return nullptr;
  loader->heapId = heapId;
  for (u32 i = 0; i < EASY_CHAT_WORD_BANKS; i++)
    loader->loaders[i] = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, sTextBanks[i], heapId);
  return loader;
}

void EasyChatWordLoader_Free(EasyChatWordLoader *loader) {
  // The loaders go first, since their pointers are kept in the block freed next.
  for (MessageLoader *l : loader->loaders) MessageLoader_Free(l);
  Heap_Free(loader);
}

// A bank whose loader could not be opened reads as the empty text.
void EasyChatWordLoader_GetString(EasyChatWordLoader *loader, u16 word, String *dest) {
  // As in EasyChatWord_ToString, an id past the banks falls back to the first entry of the first
  // bank.
  u32 bank = 0, entry = 0;
  EasyChatWord_GetLoaderIndexAndEntry(word, &bank, &entry);
  if (loader->loaders[bank]) {
    MessageLoader_GetString(loader->loaders[bank], entry, dest);
  } else {
    String_Clear(dest);
  }
}

// ---------------------------------------------------------------- unlocked words

u32 UnlockedEasyChatWords_SaveSize(void) { return sizeof(UnlockedEasyChatWords); }

// Clears the block and unlocks the greeting mapped to DEFAULT_LANGUAGE.
void UnlockedEasyChatWords_Init(void *block) {
  UnlockedEasyChatWords *words = (UnlockedEasyChatWords *)block;
  words->greetings = 0;
  words->toughWords = 0;
  for (const GreetingMapping &m : greetingMapping) {
    if (m.language == DEFAULT_LANGUAGE) {
      EasyChatWords_UnlockGreeting(words, m.greeting);
      // EasyChatWords_UnlockGreeting has already updated the checksum; the call after the loop
      // serves a table without that language.
      return;
    }
  }
  SaveData_SetChecksum(SAVE_BLOCK_UNLOCKED_WORDS);
}

// The pointer leads into the save block itself, so code that writes through it must call
// SaveData_SetChecksum afterwards, as the unlocking functions do.
UnlockedEasyChatWords *SaveData_GetUnlockedEasyChatWords(SaveData *saveData) {
  SaveData_Checksum(SAVE_BLOCK_UNLOCKED_WORDS);
  return (UnlockedEasyChatWords *)SaveData_SaveTable(saveData, SAVE_BLOCK_UNLOCKED_WORDS);
}

void EasyChatWords_UnlockGreeting(UnlockedEasyChatWords *block, u32 greeting) {
  // One bit per greeting. The mask keeps the shift below 32, so greeting 32 lands on bit 0.
  block->greetings |= 1u << (greeting & 31);
  SaveData_SetChecksum(SAVE_BLOCK_UNLOCKED_WORDS);
}

BOOL EasyChatWords_IsGreetingUnlocked(const UnlockedEasyChatWords *block, u32 greeting) {
  return (block->greetings >> (greeting & 31)) & 1;
}

BOOL EasyChatWords_IsToughWordUnlocked(const UnlockedEasyChatWords *block, u32 word) {
  return (block->toughWords >> (word & 31)) & 1;
}

// Picks evenly by place among the words still locked, sets that word's bit and returns its number;
// TOUGH_WORDS means that none was left.
u32 EasyChatWords_TryUnlockRandomToughWord(UnlockedEasyChatWords *block) {
  u32 locked = 0;
  for (u32 i = 0; i < TOUGH_WORDS; i++)
    if (!((block->toughWords >> i) & 1)) locked++;
  // This also keeps the remainder below from dividing by 0.
  if (locked == 0) {
    SaveData_SetChecksum(SAVE_BLOCK_UNLOCKED_WORDS);
    return TOUGH_WORDS;
  }
  u32 r = LCRNG_Next() % locked;
  for (u32 i = 0; i < TOUGH_WORDS; i++) {
    if ((block->toughWords >> i) & 1) continue;
    // r counts down over the locked words only. With bits 0 and 2 set and r = 1, word 1 is passed,
    // word 2 is skipped as unlocked, and word 3 is taken.
    if (r-- == 0) {
      block->toughWords |= 1u << i;
      SaveData_SetChecksum(SAVE_BLOCK_UNLOCKED_WORDS);
      return i;
    }
  }
  return TOUGH_WORDS;
}

// TOUGH_WORDS is 32, so a full word of ones means that no bit is left to unlock.
BOOL EasyChatWords_AreAllToughWordsUnlocked(const UnlockedEasyChatWords *block) { return block->toughWords == 0xFFFFFFFF; }

u16 EasyChatWords_GetToughWordFromBankEntry(u32 entry) {
  u32 total = 0;
  // Adds up the banks in front of the tough words. If they hold 100 entries in total, entry 3
  // becomes word 103.
  for (u32 i = 0; i < TOUGH_WORD_BANK; i++) total += sTextBankEntryCounts[i];
  return (u16)(entry + total);
}

// ---------------------------------------------------------------- passwords and treats

PasswordWordBank *PasswordWordBank_New(u32 heapId) {
  PasswordWordBank *bank = (PasswordWordBank *)Heap_Alloc(heapId, sizeof(PasswordWordBank));
  if (!bank) return nullptr;
  // A member that can't be read gives 0 and ends as an empty bank.
  const u32 size = VARC_GetMemberSizeByIndexPair(PASSWORD_ARCHIVE, 0);
  bank->count = size / 4;
  // A word takes 4 bytes and a broken one at the end is dropped: 10 bytes give 2 words and a read
  // of 8. Zero words must not reach the read, where size 0 would ask for the whole member.
  bank->words = size / 4 ? (u32 *)VARC_AllocAndReadFromMemberByIndexPair(PASSWORD_ARCHIVE, 0, heapId, 0, size / 4 * 4)
                         : nullptr;
  // Keeps count at 0 whenever words is null, which is what lets the lookups below go without a
  // null test.
  if (!bank->words) bank->count = 0;
  return bank;
}

void PasswordWordBank_Free(PasswordWordBank *bank) {
  if (bank->words) Heap_Free(bank->words);
  Heap_Free(bank);
}

u32 PasswordWordBank_GetLength(const PasswordWordBank *bank) { return bank->count; }

u16 PasswordWordBank_GetWordAtIndex(const PasswordWordBank *bank, u32 index) {
  if (index >= bank->count) return (u16)EASY_CHAT_WORD_NONE;
  return (u16)bank->words[index];
}

// Returns the word's place in the bank and not the word. The stored values are compared in full,
// so one above 0xFFFF can't match.
u16 PasswordWordBank_FindWord(const PasswordWordBank *bank, u16 word) {
  for (u32 i = 0; i < bank->count; i++)
    if (bank->words[i] == word) return (u16)i;
  return EASY_CHAT_WORD_NONE;
}

SkaskandTypeList *SkaskandTypeList_New(u32 heapId) {
  SkaskandTypeList *list = (SkaskandTypeList *)Heap_Alloc(heapId, sizeof(SkaskandTypeList));
  if (!list) return nullptr;
  list->loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, SKASKAND_BANK, heapId);
  for (u32 i = 0; i < SKASKAND_TYPES; i++) {
    list->names[i] = String_Init(SKASKAND_NAME_CAPACITY, heapId);
    // If the loader or a string couldn't be made, the list is still returned; a missing string
    // stays null and a missing loader leaves the strings unfilled.
    if (list->names[i] && list->loader) MessageLoader_GetString(list->loader, i, list->names[i]);
  }
  return list;
}

// The list keeps ownership, so the string must not be freed by the caller or used after
// SkaskandTypeList_Free.
const String *SkaskandTypeList_GetString(const SkaskandTypeList *list, u32 number) {
  return number < SKASKAND_TYPES ? list->names[number] : nullptr;
}

void SkaskandTypeList_Free(SkaskandTypeList *list) {
  // The test runs before the decrement, so i goes from the last name down to 0 and the unsigned
  // counter ends the loop without being used as an index.
  for (u32 i = SKASKAND_TYPES; i-- > 0;)
    if (list->names[i]) String_Free(list->names[i]);
  MessageLoader_Free(list->loader);
  Heap_Free(list);
}

}  // namespace QZ_NS
