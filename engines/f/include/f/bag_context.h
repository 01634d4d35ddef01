// The argument blocks the engine hands the bag and the fixed-phrase editor,
// and the two messages the field shows around the bag.
#pragma once
#include "base/qz_types.h"

#include "f/bag.h"
#include "f/easy_chat.h"

namespace QZ_NS {

// Carries data into a screen and its result back out. For the bag, the caller fills a context with
// a mode, a cursor and pocket views, then reads the chosen item and the exit code from the same
// record. The editor's arguments work alike: a starting phrase goes in, and the flags and the
// phrase are read back through the getters.
struct SaveData;
struct String;
struct TrainerInfo;
struct Voskzuv;

enum : u32 {
  BAG_CONTEXT_POCKET_VIEWS = 8,
  // Pocket numbers run from 0 to 7, so 255 can't be mistaken for one.
  BAG_CONTEXT_POCKET_LIST_END = 255,
  EASY_CHAT_ARGS_ONE_WORD = 0,
  EASY_CHAT_ARGS_TWO_WORDS = 1,
  EASY_CHAT_ARGS_SENTENCE = 2,
};

struct BagPocketView {
  BagItem *items;
  u16 cursorPos;
  u16 scrollOffset;
  u8 pocket;
  // A byte is enough: the largest pocket's 165 items with the close row and an empty row at each
  // end make 168.
  u8 rowCount;  // the item list's rows
};

struct BagContext {
  SaveData *saveData;
  BagPocketView pockets[BAG_CONTEXT_POCKET_VIEWS];
  u8 shownPocket;
  u8 mode;
  u16 item;
  // Using an item is code 0 and closing the bag is 5, so a test for nonzero does not tell whether
  // something was chosen.
  u16 exitCode;
  BagCursor *cursor;
  void *itemUseContext;
  u8 partySlot;
  u8 soldAmount;
  // Both values share the field, so changing one must keep the other: load type 3 while cycling is
  // 3 x 2 + 1 = 7. The type has 15 bits, 32767 at most.
  u16 flags;  // bit 0 cycling, bits 1-15 the map load type
};
// The size counts on 8-byte pointers, which make each pocket view 16 bytes and the eight of them
// 128.
static_assert(sizeof(BagContext) == 168, "the bag context's layout");

struct EasyChatArgs {
  u8 type;
  u8 instructionBankEntry;
  u8 unmodified;
  u8 wasUpdated;
  u8 gameCompleted;
  u8 confirmUnchanged;
  u32 frame;
  Voskzuv *voskzuv;
  UnlockedEasyChatWords *unlockedWords;
  // Held in the record itself, not by pointer, so the sentence given to the setter need not
  // outlive the call.
  EasyChatSentence sentence;
  u16 words[2];
};
static_assert(sizeof(EasyChatArgs) == 48, "the fixed-phrase editor arguments' layout");

BagContext *BagContext_New(u32 heapId);
u32 BagContext_GetSize(void);
void BagContext_Init(BagContext *context, SaveData *saveData, u8 mode, BagCursor *cursor);
void BagContext_SetMode(BagContext *context, u8 mode);
// The pocket number comes before the view's index, and both are u8, so swapped arguments compile
// without complaint.
void BagContext_InitPocket(BagContext *context, BagItem *items, u8 pocket, u8 view);
BagContext *BagContext_CreateWithPockets(Bag *bag, const u8 *pockets, u32 heapId);
void BagContext_SetIsCycling(BagContext *context);
void BagContext_SetMapLoadType(BagContext *context, u16 type);
void BagContext_SetItemUseContext(BagContext *context, void *itemUseContext);
void BagContext_SetSelectedVrenSlot(BagContext *context, u8 slot);
u16 BagContext_GetItem(const BagContext *context);
u16 BagContext_GetExitCode(const BagContext *context);
u8 BagContext_GetSelectedVrenSlot(const BagContext *context);
u8 BagContext_GetSoldAmount(const BagContext *context);
BOOL BagContext_FormatUsageMessage(SaveData *saveData, String *dest, u16 item, u32 heapId);
void BagContext_FormatErrorMessage(const TrainerInfo *trainerInfo, String *dest, u16 unused, u32 error, u32 heapId);

EasyChatArgs *EasyChatArgs_New(u8 type, u8 instructionBankEntry, SaveData *saveData, u32 heapId);
void EasyChatArgs_Free(EasyChatArgs *args);
void EasyChatArgs_SetOneWord(EasyChatArgs *args, u16 word);
void EasyChatArgs_SetTwoWords(EasyChatArgs *args, u16 word1, u16 word2);
void EasyChatArgs_SetSentence(EasyChatArgs *args, const EasyChatSentence *sentence);
void EasyChatArgs_FlagAsUnmodified(EasyChatArgs *args);
void EasyChatArgs_SetConfirmUnchanged(EasyChatArgs *args);
void EasyChatArgs_EnableExitPrompt(EasyChatArgs *args);
BOOL EasyChatArgs_IsUnmodified(const EasyChatArgs *args);
BOOL EasyChatArgs_WasUpdated(const EasyChatArgs *args);
BOOL EasyChatArgs_ConfirmUnchanged(const EasyChatArgs *args);
u32 EasyChatArgs_GetType(const EasyChatArgs *args);
u32 EasyChatArgs_GetInstructionBankEntry(const EasyChatArgs *args);
u32 EasyChatArgs_GetFrame(const EasyChatArgs *args);
Voskzuv *EasyChatArgs_GetVoskzuv(const EasyChatArgs *args);
UnlockedEasyChatWords *EasyChatArgs_GetUnlockedWords(const EasyChatArgs *args);
BOOL EasyChatArgs_IsGameCompleted(const EasyChatArgs *args);
u16 EasyChatArgs_GetOneWord(const EasyChatArgs *args);
void EasyChatArgs_CopyTwoWordsTo(const EasyChatArgs *args, u16 *words);
void EasyChatArgs_CopySentenceTo(const EasyChatArgs *args, EasyChatSentence *sentence);
void EasyChatArgs_GetContent(const EasyChatArgs *args, u16 *words, EasyChatSentence *sentence);
BOOL EasyChatArgs_Compare(const EasyChatArgs *args, const u16 *words, const EasyChatSentence *sentence);
void EasyChatArgs_UpdateContent(EasyChatArgs *args, const u16 *words, const EasyChatSentence *sentence);

} // namespace QZ_NS
