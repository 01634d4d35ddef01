// The sentence editor's word list: the words the player may pick, by group
// and by initial letter, chosen from the edition's lists by what the save
// allows (seen creatures, the completed game, unlocked greetings and tough
// words).
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/easy_chat_editor.h"
#include "f/heap.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
// Word ids are below 1496; a set of alternatives starts 0xFFFE, its size,
// then its words.
enum : u32 { WORDS = 1496, LETTER_WORDS = 1495, LETTERS = 27, GROUP_ROOM = 512, LETTER_ROOM = 384 };
enum : u32 { GREETING_BANK = 441, GREETINGS = 6, TOUGH_BANK = 444, TOUGH_WORDS = 32 };
enum : u16 { LIST_END = 0xFFFF, WORD_SET = 0xFFFE };

// The processor slot is the edition's code address; which processor a
// group runs is the switch in Select.
struct GroupRow {
  const void *processor;
  const u16 *words;
  u32 length;
};
}  // namespace

QZ_MACHDATA static u16 sGroupWordLists[EASY_CHAT_GROUPS][GROUP_ROOM];
QZ_ASSET(QZ_GAME_CODE, "sentence_word_list_sGroupWordLists", sGroupWordLists, "u16")
#define QZ_ROW(n) {nullptr, sGroupWordLists[n], 0}
QZ_MACHDATA static GroupRow sGroupData[EASY_CHAT_GROUPS] = {QZ_ROW(0), QZ_ROW(1), QZ_ROW(2),  QZ_ROW(3),
                                                           QZ_ROW(4), QZ_ROW(5), QZ_ROW(6),  QZ_ROW(7),
                                                           QZ_ROW(8), QZ_ROW(9), QZ_ROW(10), QZ_ROW(11)};
#undef QZ_ROW
QZ_ASSET(QZ_GAME_CODE, "sentence_word_list_sGroupData", sGroupData, "ptr*2,u32")
QZ_MACHDATA static u16 sLetterWordLists[LETTERS][LETTER_ROOM];
QZ_ASSET(QZ_GAME_CODE, "sentence_word_list_sLetterWordLists", sLetterWordLists, "u16")
#define QZ_ROW(n) sLetterWordLists[n]
QZ_MACHDATA static u16 *sWordsByAlphabet[LETTERS] = {
    QZ_ROW(0),  QZ_ROW(1),  QZ_ROW(2),  QZ_ROW(3),  QZ_ROW(4),  QZ_ROW(5),  QZ_ROW(6),  QZ_ROW(7),  QZ_ROW(8),
    QZ_ROW(9),  QZ_ROW(10), QZ_ROW(11), QZ_ROW(12), QZ_ROW(13), QZ_ROW(14), QZ_ROW(15), QZ_ROW(16), QZ_ROW(17),
    QZ_ROW(18), QZ_ROW(19), QZ_ROW(20), QZ_ROW(21), QZ_ROW(22), QZ_ROW(23), QZ_ROW(24), QZ_ROW(25), QZ_ROW(26)};
#undef QZ_ROW
QZ_ASSET(QZ_GAME_CODE, "sentence_word_list_sWordsByAlphabet", sWordsByAlphabet, "ptr")

struct EasyChatWordList {
  const EasyChatArgs *args;
  EasyChatWordLoader *loader;
  s32 groupCount[EASY_CHAT_GROUPS];
  s32 groupFirst[EASY_CHAT_GROUPS];
  u16 groupWords[WORDS];
  s32 letterCount[LETTERS];
  s32 letterFirst[LETTERS];
  u16 letterWords[LETTER_WORDS];
  u8 addedFlags[(WORDS + 7) / 8];
};

namespace {

enum Processor { VOSKEL, MOVES, GENERIC, GREETINGS_P, TOUGH };

Processor ProcessorOf(u32 group) {
  switch (group) {
    case 0:
    case 1: return VOSKEL;
    case 2:
    case 3: return MOVES;
    case 7: return GREETINGS_P;
    case 10: return TOUGH;
    default: return GENERIC;
  }
}

void FlagWordAsAdded(EasyChatWordList *list, u16 word) {
  if (word < WORDS) list->addedFlags[word / 8] |= (u8)(1u << (word % 8));
}

BOOL WasWordAddedToGroup(const EasyChatWordList *list, u16 word) {
  return word < WORDS && ((list->addedFlags[word / 8] >> (word % 8)) & 1);
}

// One entry of a list: a word, or a set of alternatives whose words follow;
// a set running past the list's room is cut at it.
struct Entry {
  const u16 *words;
  u32 count;
};

Entry ReadEntry(const u16 *list, u32 room, u32 *at) {
  if (list[*at] != WORD_SET) return {&list[(*at)++], 1};
  const u32 left = room - *at;
  const u32 n = left < 2 ? 0 : (list[*at + 1] < left - 2 ? list[*at + 1] : left - 2);
  Entry e = {&list[*at + 2], n};
  *at += 2 + n;
  return e;
}

BOOL Select(const EasyChatWordList *list, Processor p, u16 word) {
  if (word >= WORDS) return FALSE;
  const EasyChatArgs *args = list->args;
  switch (p) {
    case VOSKEL: return Voskzuv_HasSeenSpecies(EasyChatArgs_GetVoskzuv(args), word);
    case MOVES: return EasyChatArgs_IsGameCompleted(args);
    case GREETINGS_P: {
      const u32 g = EasyChatWord_FromBankAndEntry(GREETING_BANK, 0);
      if (word < g || word >= g + GREETINGS) return TRUE;
      return EasyChatWords_IsGreetingUnlocked(EasyChatArgs_GetUnlockedWords(args), word - g);
    }
    case TOUGH: {
      // Only the bank's 32 words can be unlocked.
      const u32 t = EasyChatWord_FromBankAndEntry(TOUGH_BANK, 0);
      if (word < t || word >= t + TOUGH_WORDS) return FALSE;
      return EasyChatWords_IsToughWordUnlocked(EasyChatArgs_GetUnlockedWords(args), word - t);
    }
    default: return TRUE;
  }
}

// Runs each group's processor over its list; the words of all groups share
// the one array, so a group past its end gets what room is left.
void InitGroups(EasyChatWordList *list) {
  u32 offset = 0;
  for (u32 g = 0; g < EASY_CHAT_GROUPS; g++) {
    const Processor p = ProcessorOf(g);
    const u32 length = sGroupData[g].length;
    list->groupFirst[g] = (s32)offset;
    u32 written = 0;
    for (u32 at = 0, e = 0; e < length && at < GROUP_ROOM && offset + written < WORDS; e++) {
      const Entry entry = ReadEntry(sGroupWordLists[g], GROUP_ROOM, &at);
      if (entry.count == 0) continue;
      const u16 word = entry.words[0];
      if (!Select(list, p, word)) continue;
      list->groupWords[offset + written++] = word;
      if (p == GENERIC) {
        for (u32 i = 0; i < entry.count; i++) FlagWordAsAdded(list, entry.words[i]);
      } else {
        FlagWordAsAdded(list, word);
      }
    }
    list->groupCount[g] = (s32)written;
    offset += written;
  }
}

// A word is listed under its letter when some group took it; a set of
// alternatives is listed once, by its first word taken.
void InitAlphabetical(EasyChatWordList *list) {
  u32 total = 0;
  for (u32 l = 0; l < LETTERS; l++) {
    list->letterFirst[l] = (s32)total;
    const u16 *words = sWordsByAlphabet[l];
    u32 appended = 0;
    for (u32 at = 0; at < LETTER_ROOM && words[at] != LIST_END && total + appended < LETTER_WORDS;) {
      const Entry entry = ReadEntry(words, LETTER_ROOM, &at);
      for (u32 i = 0; i < entry.count; i++) {
        if (WasWordAddedToGroup(list, entry.words[i])) {
          list->letterWords[total + appended++] = entry.words[i];
          break;
        }
      }
    }
    list->letterCount[l] = (s32)appended;
    total += appended;
  }
}

}  // namespace

EasyChatWordList *EasyChatWordList_New(u32 heapId, const EasyChatArgs *args) {
  EasyChatWordList *list = (EasyChatWordList *)Heap_Alloc(heapId, sizeof(EasyChatWordList));
  if (!list) return nullptr;
  std::memset(list, 0, sizeof *list);
  list->args = args;
  list->loader = EasyChatWordLoader_New(heapId);
  InitGroups(list);
  InitAlphabetical(list);
  return list;
}

void EasyChatWordList_Free(EasyChatWordList *list) {
  if (!list) return;
  if (list->loader) EasyChatWordLoader_Free(list->loader);
  Heap_Free(list);
}

namespace {
// Word `index` of list n of `count` lists: none past the lists or the list.
u16 WordAt(const u16 *words, const s32 *first, const s32 *count, u32 lists, u32 n, u32 index) {
  return n < lists && index < (u32)count[n] ? words[first[n] + index] : (u16)EASY_CHAT_WORD_NONE;
}

void PrintWord(const EasyChatWordList *list, u16 word, String *dest) {
  if (word != EASY_CHAT_WORD_NONE && list->loader) EasyChatWordLoader_GetString(list->loader, word, dest);
}
}  // namespace

u32 EasyChatWordList_GetGroupWordCount(const EasyChatWordList *list, u32 group) {
  return group < EASY_CHAT_GROUPS ? (u32)list->groupCount[group] : 0;
}

u32 EasyChatWordList_GetLetterWordCount(const EasyChatWordList *list, u32 letter) {
  return letter < LETTERS ? (u32)list->letterCount[letter] : 0;
}

u16 EasyChatWordList_GetWordByGroupIndex(const EasyChatWordList *list, u32 group, u32 index) {
  return WordAt(list->groupWords, list->groupFirst, list->groupCount, EASY_CHAT_GROUPS, group, index);
}

u16 EasyChatWordList_GetWordByLetterIndex(const EasyChatWordList *list, u32 letter, u32 index) {
  return WordAt(list->letterWords, list->letterFirst, list->letterCount, LETTERS, letter, index);
}

void EasyChatWordList_GetStringByGroupIndex(const EasyChatWordList *list, u32 group, u32 index, String *dest) {
  PrintWord(list, EasyChatWordList_GetWordByGroupIndex(list, group, index), dest);
}

// A letter without words leaves the caller's string as it was.
void EasyChatWordList_GetStringByLetterIndex(const EasyChatWordList *list, u32 letter, u32 index, String *dest) {
  PrintWord(list, EasyChatWordList_GetWordByLetterIndex(list, letter, index), dest);
}

}  // namespace QZ_NS
