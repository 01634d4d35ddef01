// The argument blocks through which the field starts the bag and the
// fixed-phrase editor and reads back what they chose; and the messages for
// the counting key items and for an item that cannot be used now.
#include <cstring>

#include "f/bag_context.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/message_bank.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
// The ENTRY values are message numbers inside one of the two banks, both in the same archive. The
// ITEM values are the items whose message carries a count, and the seal range includes both its
// ends.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  BANK_BAG = 7,
  BANK_FIELD_ERRORS = 213,
  ENTRY_NO_COUNT = 99,
  ENTRY_BATTLE_POINTS = 97,
  ENTRY_SEALS = 92,
  ENTRY_FASHION = 93,
  ENTRY_COINS = 57,
  ENTRY_ERROR_1 = 56,
  ENTRY_ERROR_2 = 111,
  ENTRY_ERROR_3 = 112,
  ENTRY_ERROR_OTHER = 36,
  ITEM_BATTLE_POINT_CARD = 432,
  ITEM_SEAL_CASE = 434,
  ITEM_FASHION_CASE = 435,
  ITEM_COIN_CASE = 444,
  SEAL_FIRST = 1,
  SEAL_LAST = 80,
  CHARSET_EN = 1,
  SENTENCE_TYPE_EDITOR = 3,
  FLAG_CYCLING = 1,
};
} // namespace

// Everything starts at zero, so fields that no later call sets read as 0 or null. The caller owns
// the block.
BagContext *BagContext_New(u32 heapId) {
  BagContext *context = (BagContext *)Heap_Alloc(heapId, sizeof(BagContext));
  if (context) std::memset(context, 0, sizeof *context);
  return context;
}

u32 BagContext_GetSize(void) { return sizeof(BagContext); }

// Sets four fields and leaves the rest, so pockets filled by BagContext_CreateWithPockets survive
// this call. Item 0 stands until a choice is written.
void BagContext_Init(BagContext *context, SaveData *saveData, u8 mode, BagCursor *cursor) {
  context->mode = mode;
  context->saveData = saveData;
  context->cursor = cursor;
  context->item = 0;
}

void BagContext_SetMode(BagContext *context, u8 mode) { context->mode = mode; }

// `view` is the place in the context's list, `pocket` the bag's own pocket number; the two need
// not agree.
void BagContext_InitPocket(BagContext *context, BagItem *items, u8 pocket, u8 view) {
  if (view >= BAG_CONTEXT_POCKET_VIEWS) {
    ErrorHandling_AssertFail();
    return;
  }
  context->pockets[view].items = items;
  context->pockets[view].pocket = pocket;
}

// The list 4, 3, end mark puts pocket 4 in view 0 and pocket 3 in view 1. The address of slot 0
// stands for the whole pocket, so the context works on the bag's own slots and the bag must
// outlive it. Mode, save data and cursor are still unset and need BagContext_Init.
BagContext *BagContext_CreateWithPockets(Bag *bag, const u8 *pockets, u32 heapId) {
  BagContext *context = BagContext_New(heapId);
  if (!context) return nullptr;
  // A list without its end mark stops at the last view.
  for (u32 view = 0; view < BAG_CONTEXT_POCKET_VIEWS && pockets[view] != BAG_CONTEXT_POCKET_LIST_END; view++)
    BagContext_InitPocket(context, Bag_GetItemSlot(bag, pockets[view], 0), pockets[view], (u8)view);
  return context;
}

void BagContext_SetIsCycling(BagContext *context) { context->flags |= FLAG_CYCLING; }

void BagContext_SetMapLoadType(BagContext *context, u16 type) {
  // Bit 0 holds the cycling flag and the bits above it the load type. Type 2 while cycling gives 1
  // | 4 = 5. An earlier type is replaced, not merged, and the cycling flag is kept, so the two
  // setters may come in either order. A type has to fit in 15 bits.
  context->flags = (u16)((context->flags & FLAG_CYCLING) | (type << 1));
}

void BagContext_SetItemUseContext(BagContext *context, void *itemUseContext) {
  // Only the pointer is kept, so what it points to must last as long as the context is used.
  context->itemUseContext = itemUseContext;
}

void BagContext_SetSelectedVrenSlot(BagContext *context, u8 slot) { context->partySlot = slot; }

u16 BagContext_GetItem(const BagContext *context) { return context->item; }

u16 BagContext_GetExitCode(const BagContext *context) { return context->exitCode; }

u8 BagContext_GetSelectedVrenSlot(const BagContext *context) { return context->partySlot; }

u8 BagContext_GetSoldAmount(const BagContext *context) { return context->soldAmount; }

static u32 SealsHeld(const SealCase *sealCase) {
  u32 total = 0;
  // Adds up the count of every seal id from 1 to 80, so the message shows the number of seals and
  // not of different kinds.
  for (u32 id = SEAL_FIRST; id <= SEAL_LAST; id++) total += SealCase_CountSealOccurrenceAnywhere(sealCase, id);
  return total;
}

// Entry `entry` of `bank` through the formatter into dest; dest is left as
// it was when the bank can't be read.
static void FormatEntry(StringTemplate *strTemplate, u32 mode, u32 bank, u32 entry, String *dest, u32 heapId) {
  // With no loader there is nothing to free yet, so leaving here is complete.
  MessageLoader *loader = MessageLoader_Init(mode, MESSAGE_ARCHIVE, bank, heapId);
  if (!loader) return;
  String *message = MessageLoader_GetNewString(loader, entry);
  // The message is a new string owned here and freed once it has been formatted. The loader is
  // freed whether or not a message came back.
  if (message) {
    StringTemplate_Format(strTemplate, dest, message);
    String_Free(message);
  }
  MessageLoader_Free(loader);
}

// TRUE means that the item has a message of this sort, not that dest was written: FormatEntry
// reports no failure. FALSE leaves dest as it was.
BOOL BagContext_FormatUsageMessage(SaveData *saveData, String *dest, u16 item, u32 heapId) {
  u32 entry;
  // The entry is chosen before anything is allocated, so an item without such a message leaves at
  // once with nothing to free.
  switch (item) {
  case 0: entry = ENTRY_NO_COUNT; break;
  case ITEM_BATTLE_POINT_CARD: entry = ENTRY_BATTLE_POINTS; break;
  case ITEM_SEAL_CASE: entry = ENTRY_SEALS; break;
  case ITEM_FASHION_CASE: entry = ENTRY_FASHION; break;
  case ITEM_COIN_CASE: entry = ENTRY_COINS; break;
  default: return FALSE;
  }
  StringTemplate *strTemplate = StringTemplate_Default(heapId);
  if (!strTemplate) return FALSE;
  // The numbers must be in the template before FormatEntry runs. Item 0 has a message without a
  // count, so it falls to the default and sets none.
  switch (item) {
  case ITEM_BATTLE_POINT_CARD: {
    // Op 0 only reads the points.
    const u32 points = WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(saveData), 0, 0);
    StringTemplate_SetNumber(strTemplate, 0, (s32)points, 4, PADDING_NONE, CHARSET_EN);
    break;
  }
  case ITEM_SEAL_CASE:
    StringTemplate_SetNumber(strTemplate, 0, (s32)SealsHeld(SaveData_GetSealCase(saveData)), 4, PADDING_NONE,
                             CHARSET_EN);
    break;
  case ITEM_FASHION_CASE: {
    const FashionCase *fashion = ImageClips_GetFashionCase(SaveData_GetImageClips(saveData));
    // The one message here with two numbers: accessories go to argument 0 and backdrops to
    // argument 1, matching the order in which the message refers to them by index.
    StringTemplate_SetNumber(strTemplate, 0, (s32)FashionCase_GetTotalAccessories(fashion), 3, PADDING_NONE,
                             CHARSET_EN);
    StringTemplate_SetNumber(strTemplate, 1, (s32)FashionCase_GetTotalBackdrops(fashion), 2, PADDING_NONE,
                             CHARSET_EN);
    break;
  }
  case ITEM_COIN_CASE:
    StringTemplate_SetNumber(strTemplate, 0, (s32)Coins_GetValue(SaveData_GetCoins(saveData)), 5, PADDING_NONE,
                             CHARSET_EN);
    break;
  default: break;
  }
  FormatEntry(strTemplate, MESSAGE_LOADER_BANK_HANDLE, BANK_BAG, entry, dest, heapId);
  StringTemplate_Free(strTemplate);
  return TRUE;
}

void BagContext_FormatErrorMessage(const TrainerInfo *trainerInfo, String *dest, u16 unused, u32 error,
                                   u32 heapId) {
  (void)unused;
  // If no template can be made, dest keeps its old text, and the caller gets no sign of it.
  StringTemplate *strTemplate = StringTemplate_Default(heapId);
  if (!strTemplate) return;
  // Errors 1 to 3 use fixed entries of the bag's bank. Any other value, 0 included, takes the
  // field bank's entry, the only one here for which the player's name is put in the template
  // first.
  switch (error) {
  case 1: FormatEntry(strTemplate, MESSAGE_LOADER_NARC_HANDLE, BANK_BAG, ENTRY_ERROR_1, dest, heapId); break;
  case 2: FormatEntry(strTemplate, MESSAGE_LOADER_NARC_HANDLE, BANK_BAG, ENTRY_ERROR_2, dest, heapId); break;
  case 3: FormatEntry(strTemplate, MESSAGE_LOADER_NARC_HANDLE, BANK_BAG, ENTRY_ERROR_3, dest, heapId); break;
  default:
    StringTemplate_SetPlayerName(strTemplate, 0, trainerInfo);
    FormatEntry(strTemplate, MESSAGE_LOADER_NARC_HANDLE, BANK_FIELD_ERRORS, ENTRY_ERROR_OTHER, dest, heapId);
    break;
  }
  StringTemplate_Free(strTemplate);
}

// ---------------------------------------------------------------- the fixed-phrase editor

EasyChatArgs *EasyChatArgs_New(u8 type, u8 instructionBankEntry, SaveData *saveData, u32 heapId) {
  EasyChatArgs *args = (EasyChatArgs *)Heap_Alloc(heapId, sizeof(EasyChatArgs));
  if (!args) return nullptr;
  // Cleared as a whole first, so the steps below only have to set what differs from zero.
  std::memset(args, 0, sizeof *args);
  args->type = type;
  args->instructionBankEntry = instructionBankEntry;
  // These two point into the save data and are not owned; EasyChatArgs_Free releases the argument
  // block alone.
  args->voskzuv = SaveData_GetVoskzuv(saveData);
  args->unlockedWords = SaveData_GetUnlockedEasyChatWords(saveData);
  // The flag check gives a BOOL, brought down to 1 or 0 before it is narrowed to a byte.
  args->gameCompleted = (u8)(SystemFlag_CheckGameCompleted(SaveData_GetVarsFlags(saveData)) ? 1 : 0);
  args->confirmUnchanged = 0;
  // A new block counts as unmodified, so if the editor ends without a call to
  // EasyChatArgs_UpdateContent, the field reads back "nothing was entered".
  args->unmodified = 1;
  args->wasUpdated = 0;
  args->frame = Options_Frame(SaveData_GetOptions(saveData));
  // Only the content that fits the type gets its empty form. Both words are marked as none even
  // for a one-word entry, because the second is never set by EasyChatArgs_SetOneWord.
  if (type == EASY_CHAT_ARGS_SENTENCE) {
    EasyChatSentence_InitWithType(&args->sentence, SENTENCE_TYPE_EDITOR);
  } else {
    args->words[0] = EASY_CHAT_WORD_NONE;
    args->words[1] = EASY_CHAT_WORD_NONE;
  }
  return args;
}

void EasyChatArgs_Free(EasyChatArgs *args) { Heap_Free(args); }

void EasyChatArgs_SetOneWord(EasyChatArgs *args, u16 word) { args->words[0] = word; }

void EasyChatArgs_SetTwoWords(EasyChatArgs *args, u16 word1, u16 word2) {
  args->words[0] = word1;
  args->words[1] = word2;
}

// Copies the sentence itself, so the caller's may change or go away afterwards.
void EasyChatArgs_SetSentence(EasyChatArgs *args, const EasyChatSentence *sentence) {
  std::memcpy(&args->sentence, sentence, sizeof args->sentence);
}

// Puts the two result flags back to their starting values without touching the content.
void EasyChatArgs_FlagAsUnmodified(EasyChatArgs *args) {
  args->unmodified = 1;
  args->wasUpdated = 0;
}

void EasyChatArgs_SetConfirmUnchanged(EasyChatArgs *args) { args->confirmUnchanged = 1; }

// The leave question is the confirm question, also for an unchanged entry.
void EasyChatArgs_EnableExitPrompt(EasyChatArgs *args) { EasyChatArgs_SetConfirmUnchanged(args); }

// Not the opposite of EasyChatArgs_WasUpdated: an entry confirmed with the same words is neither
// unmodified nor updated.
BOOL EasyChatArgs_IsUnmodified(const EasyChatArgs *args) { return args->unmodified; }

BOOL EasyChatArgs_WasUpdated(const EasyChatArgs *args) { return args->wasUpdated; }

BOOL EasyChatArgs_ConfirmUnchanged(const EasyChatArgs *args) { return args->confirmUnchanged; }

u32 EasyChatArgs_GetType(const EasyChatArgs *args) { return args->type; }

u32 EasyChatArgs_GetInstructionBankEntry(const EasyChatArgs *args) { return args->instructionBankEntry; }

u32 EasyChatArgs_GetFrame(const EasyChatArgs *args) { return args->frame; }

Voskzuv *EasyChatArgs_GetVoskzuv(const EasyChatArgs *args) { return args->voskzuv; }

UnlockedEasyChatWords *EasyChatArgs_GetUnlockedWords(const EasyChatArgs *args) { return args->unlockedWords; }

BOOL EasyChatArgs_IsGameCompleted(const EasyChatArgs *args) { return args->gameCompleted; }

u16 EasyChatArgs_GetOneWord(const EasyChatArgs *args) { return args->words[0]; }

void EasyChatArgs_CopyTwoWordsTo(const EasyChatArgs *args, u16 *words) {
  words[0] = args->words[0];
  words[1] = args->words[1];
}

void EasyChatArgs_CopySentenceTo(const EasyChatArgs *args, EasyChatSentence *sentence) {
  EasyChatSentence_Copy(sentence, &args->sentence);
}

// Writes only the output that belongs to the type. A one-word entry leaves words[1] and the
// sentence alone, and an unknown type writes nothing.
void EasyChatArgs_GetContent(const EasyChatArgs *args, u16 *words, EasyChatSentence *sentence) {
  switch (args->type) {
  case EASY_CHAT_ARGS_ONE_WORD: words[0] = EasyChatArgs_GetOneWord(args); break;
  case EASY_CHAT_ARGS_TWO_WORDS: EasyChatArgs_CopyTwoWordsTo(args, words); break;
  case EASY_CHAT_ARGS_SENTENCE: EasyChatArgs_CopySentenceTo(args, sentence); break;
  default: break;
  }
}

// Looks only at the content the type uses: a one-word entry ignores words[1], and any type other
// than the two word types compares sentences.
BOOL EasyChatArgs_Compare(const EasyChatArgs *args, const u16 *words, const EasyChatSentence *sentence) {
  switch (args->type) {
  case EASY_CHAT_ARGS_ONE_WORD: return args->words[0] == words[0];
  case EASY_CHAT_ARGS_TWO_WORDS: return args->words[0] == words[0] && args->words[1] == words[1];
  default: return EasyChatSentence_Compare(&args->sentence, sentence);
  }
}

void EasyChatArgs_UpdateContent(EasyChatArgs *args, const u16 *words, const EasyChatSentence *sentence) {
  // The comparison must come before the copies below, or the new content would be compared with
  // itself and never count as updated. A one-word entry holding 12 gives wasUpdated 0 for a new 12
  // and 1 for a 15; unmodified becomes 0 in both cases.
  args->wasUpdated = (u8)(EasyChatArgs_Compare(args, words, sentence) ? 0 : 1);
  args->unmodified = 0;
  // Both words and the sentence are read whatever the type, so the caller has to pass an array of
  // two words and a valid sentence every time.
  args->words[0] = words[0];
  args->words[1] = words[1];
  std::memcpy(&args->sentence, sentence, sizeof args->sentence);
}

} // namespace QZ_NS
