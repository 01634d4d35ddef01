// The link application's memory link: its menu, the two roads an engine M1
// save comes by (a record already converted by the program sent over local
// wireless, or a whole save image answered over Wi-Fi for an entered id),
// the conversion of such an image, the merge into the memory-link data and
// its save in the outside save, and the list of memories it opened. The
// image and the record come from another console: every block is read only
// within its size and within what arrived.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/app_params.h"
#include "m2/bg_sys.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/event_work.h"
#include "m2/g2d_io.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/key_system.h"
#include "m2/mb_parent.h"
#include "m2/memory_link.h"
#include "m2/name_entry.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_outside.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Each block's size in the engine M1 image (blocks 0-68 padded to 256).
QZ_MACHDATA static u32 sBlockSizes[LMSAVE_BLOCKS] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sBlockSizes", sBlockSizes, "u32")
// {engine M1 flag, destination bit, expected value}.
QZ_MACHDATA static u32 sEventFlagBits[8][3] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sEventFlagBits", sEventFlagBits, "u32")
// {source bit of block 52's set, destination bit}.
QZ_MACHDATA static u32 sUnk52Bits[8][2] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sUnk52Bits", sUnk52Bits, "u32")
// {engine M1 work number, destination slot}.
QZ_MACHDATA static u32 sEventVars[3][2] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sEventVars", sEventVars, "u32")
// The id alphabet: a character's value is its index.
QZ_MACHDATA static u16 sIdChars[32] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sIdChars", sIdChars, "u16")
// The memory list's cursor and scroll tags.
QZ_MACHDATA static char sMemoryListTags[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sMemoryListTags", sMemoryListTags, "u8")
// Shown in place of the saved message when the outside save's write failed.
QZ_MACHDATA static u32 sSaveFailedMsg[1] = {};
QZ_ASSET(QZ_GAME_CODE, "data_convert_sSaveFailedMsg", sSaveFailedMsg, "u32")

namespace {

// LAYER_* values go to the background calls as layer numbers, ACTOR_* are the kinds handed to
// KeySystemClAct_Create, and ITEM_BACK is the menu's own number for leaving, whichever row the
// back entry sits on.
enum : u32 {
  HEAP_ANSWER = 1,
  LAYER_MSG = 0,
  LAYER_LIST = 1,
  LAYER_PICTURE = 2,
  LAYER_INFO = 4,
  LAYER_SUB_PICTURE = 6,
  WIN_PALETTE = 14,
  FRAME_PALETTE = 15,
  FRAME_CHAR = 1,
  FADE_FRAMES = 30,
  TEXT_CHARS = 128,
  ID_TEXT_CHARS = 11,
  LINK_ARC = 139,
  SHELL_ARC = 277,
  OVL_WIFI_LOGIN = 190,
  OVL_NAME_ENTRY = 280,
  NAME_ENTRY_MODE_ID = 12,
  WIFI_SERVICE = 56,
  SE_SAVED = 1368,
  SAVE_WAIT_FRAMES = 60,
  LIST_BACK = 255,
  ACTOR_SEEN = 13,
  ACTOR_ARROW_UP = 22,
  ACTOR_ARROW_DOWN = 23,
  PLANES_BUILDING = 13,
  PLANES_ALL = 31,
  ITEM_BACK = 3,
  MEMORY_RECORD_AT = 24,
};

// MSG_INFO, MSG_MEMORY_LABEL and MSG_MEMORY_TEXT are bases: a menu item or memory number is added
// to them, so the messages behind each must stay consecutive. Item 3 takes info message 83, for
// example, and memory 2 takes label 146 and text 155.
enum : u32 {
  MSG_FIRST = 0,
  MSG_SAVING = 29,
  MSG_SAVED = 56,
  MSG_YES = 65,
  MSG_NO = 66,
  MSG_TITLE = 76,
  MSG_WIRELESS = 77,
  MSG_WIFI = 78,
  MSG_BACK = 79,
  MSG_INFO = 80,
  MSG_MEMORIES = 93,
  MSG_DIST_TITLE = 120,
  MSG_DIST_TITLE_NO_SAVE = 121,
  MSG_DIST_MORVANE = 122,
  MSG_DIST_LUNVANE = 123,
  MSG_LINK = 124,
  MSG_LINK_NO_SAVE = 125,
  MSG_COLLECTING = 126,
  MSG_COLLECT_1 = 127,
  MSG_ASK_WIRELESS = 128,
  MSG_COLLECT_FAILED = 129,
  MSG_COLLECT_3 = 130,
  MSG_NOTHING_NEW = 131,
  MSG_OTHER_PLAYER = 132,
  MSG_DECLINED = 133,
  MSG_ENTER_ID = 134,
  MSG_UNKNOWN_ID = 135,
  MSG_SEARCHING = 137,
  MSG_NEW_MEMORY = 138,
  MSG_LIST_TITLE = 139,
  MSG_NOT_FOUND = 142,
  MSG_TRY_AGAIN = 143,
  MSG_MEMORY_LABEL = 144,
  MSG_LIST_BACK = 152,
  MSG_MEMORY_TEXT = 153,
};

// convertFlags
enum : u32 { FLAG_LOGGED_IN = 1, FLAG_SAVE_FAILED = 2 };

// The blocks and bytes the conversion reads.
enum : u32 {
  // Offsets are bytes from the block's start, except that PLAYER_BYTES counts from PLAYER_AT,
  // which makes the player block need 4 + 30 = 34 bytes. BITS_BYTES covers the four bytes before
  // the set and the four of the set itself.
  BLOCK_PLAYER = 27,
  BLOCK_MUSICAL = 42,
  BLOCK_EVENTS = 45,
  BLOCK_BITS = 52,
  BLOCK_RECORD = 66,
  PLAYER_AT = 4,
  PLAYER_BYTES = 30,
  MUSICAL_B_AT = 594,
  MUSICAL_A_AT = 598,
  MUSICAL_DATA_AT = 600,
  MUSICAL_BYTES = 632,
  EVENT_FLAGS_AT = 636,
  EVENT_WORK_FIRST = 0x4000,
  BITS_AT = 4,
  BITS_BYTES = 8,
  PADDED_BLOCKS = 69,
};

// The menu's cursor is kept under this tag while a chosen entry runs, and taken back when the menu
// scene is built again.
const char kMenuTag[] = "DNM";

HeapID Heap() { return (HeapID)KEYSYS_HEAP; }

// Null when the work holds no memory-link data. Both sequences test for that before they ask
// CanMerge, which does not test it itself.
MemoryLinkRecord *LinkRecord(KeySystemWork *w) { return (MemoryLinkRecord *)(void *)w->memoryLink; }
MemoryLinkIncoming *Converted(KeySystemWork *w) { return (MemoryLinkIncoming *)w->converted; }

// Frees and clears together, so the several exit paths of the sequences can call it repeatedly
// without freeing twice.
void DropConverted(KeySystemWork *w) {
  if (w->converted) QJL_HeapFree(w->converted);
  w->converted = nullptr;
}

// The distribute request is given pointers into these strings, so they may go only when the
// network no longer uses them; the wireless sequence frees them in its closing state or before
// making new ones.
void DropDistributionTexts(KeySystemWork *w) {
  for (QJL_StrBuf *&t : w->distributionTexts) {
    if (t) QJL_StrBufFree(t);
    t = nullptr;
  }
}

// The answer is far larger than the record made from it, so it is dropped as soon as the
// conversion is over, and again on the exit paths in case it was not reached.
void DropAnswer(KeySystemWork *w) {
  if (w->answerBuffer) QJL_HeapFree(w->answerBuffer);
  w->answerBuffer = nullptr;
}

// Keeps the lower 16 bits of the full id: 123456 gives 57920. Without player info the result is 0.
u32 TrainerIdLow(KeySystemWork *w) {
  PlayerInfo *player = GetGameDataPlayerInfo(w->param->gameData);
  return player ? getTrainerID(player) & 0xFFFF : 0;
}

// A message with the trainer id's low half in slot 0.
void FormatWithId(KeySystemWork *w, QJL_StrBuf *out, u32 msg) {
  WordSetNumber(w->words, 0, (s32)TrainerIdLow(w), 5, 2, TRUE);
  // The template is a new string owned here, and is freed once the formatted text is in `out`.
  QJL_StrBuf *tmpl = QJL_MsgDataLoadStrbufNew(w->msg, msg);
  QJL_WordSetFormatStrbuf(w->words, out, tmpl);
  QJL_StrBufFree(tmpl);
}

// The sequences poll this after each KeySystemNet_Request, and read the result fields of the
// request only once it holds.
BOOL NetIdle(KeySystemWork *w) { return KeySystemNet_GetState(w->net) == KEYSYS_NET_IDLE; }

// The window of the link and Wi-Fi scenes, and the taller one of the question.
void CreateBigMsgWin(KeySystemWork *w, u8 height) {
  // The work has room for one message window, so the previous one must go before its pointer is
  // overwritten. This also lets a scene without an exit function leave its window for the next
  // caller.
  KeySystem_FreeMsgWin(w);
  w->msgWin = KeySystemMsgWin_Create(LAYER_MSG, 2, 4, 28, height, WIN_PALETTE, w->font, Heap());
  KeySystemMsgWin_SetColor(w->msgWin, KEYSYS_COLOUR_MSG);
  KeySystemMsgWin_DrawFrame(w->msgWin, FRAME_CHAR, FRAME_PALETTE);
  KeySystemMsgWin_Clear(w->msgWin);
}

// The merge, kept undoable until the outside save has it.
void Merge(KeySystemWork *w) {
  MemoryLinkRecord *record = LinkRecord(w);
  // Cleared first, so that an early return reads as nothing gained to the message that is chosen
  // later.
  w->mergeResult = 0;
  if (!record || !Converted(w)) return;
  // One backup buffer is enough: it is allocated on first need and filled before the merge changes
  // the record. DataConvert_SeqSaveOther restores from it when the write fails and frees it in
  // either case.
  if (!w->mergeBackup) w->mergeBackup = QJL_HeapAlloc(Heap(), sizeof(MemoryLinkRecord), TRUE);
  std::memcpy(w->mergeBackup, record, sizeof(MemoryLinkRecord));
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  w->mergeResult = MemoryLinkSave_Merge(record, Converted(w), save) ? 1 : 0;
}

// A refusal here is not final. The sequences then ask the player, and a yes goes on to Merge all
// the same. Both records must be present.
BOOL CanMerge(KeySystemWork *w) {
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  return MemoryLinkSave_CanMerge(LinkRecord(w), Converted(w), save);
}

// Which entry a menu cursor stands for: without memories the third is the back item.
u32 MenuItem(KeySystemWork *w, u32 cursor) {
  // With memories the rows are wireless, Wi-Fi, memories and back, so the cursor is the item.
  // Without them row 2 is already back and becomes 3, which keeps the info text and the choice the
  // same in both menus.
  return cursor == 2 && !DataConvert_HasMemories(w) ? ITEM_BACK : cursor;
}

// Three characters are copied and the end is written here, so a table entry need not carry its own
// terminator. Which 0 is the cursor's tag, 1 the scroll position's.
void TagName(u32 which, char out[4]) {
  std::memcpy(out, sMemoryListTags[which], 3);
  out[3] = 0;
}

// Rebuilds the set-up after a child process.
void SetupAgain(KeySystemWork *w, BOOL icon) {
  // Counterpart of the KeySystem_Teardown that each child sequence calls before it queues its
  // process. The login and the id entry ask for the network icon again; the logout does not.
  KeySystem_Setup(w, Heap());
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, 0);
  KeySystemBG_StartFade(w->bg, 4, 1);
  if (icon) QJL_NetSetIconScreen(1, Heap());
}

// Where a block starts, and its size; false past the image's blocks.
bool BlockSpan(u32 block, u64 *offset, u64 *size) {
  // The table holds sizes only, so a start is found by adding up all earlier blocks.
  if (block >= LMSAVE_BLOCKS) return false;
  u64 at = 0;
  // Rounds up to the next multiple of 256 for the padded blocks and takes later ones as they are.
  // With sizes 100 and 300 for blocks 0 and 1, block 2 starts at 256 + 512 = 768. The sum is 64
  // bits wide so that large sizes do not wrap.
  for (u32 b = 0; b < block; b++) at += b < PADDED_BLOCKS ? ((u64)sBlockSizes[b] + 255) & ~(u64)255 : sBlockSizes[b];
  *offset = at;
  *size = sBlockSizes[block];
  // The size handed back is the unpadded one, so the padding after a block does not count as its
  // data.
  return true;
}

// The block's start when `need` bytes of it lie within both the block and
// the image, else null with one line.
const u8 *Block(const u8 *image, u32 imageSize, u32 block, u32 need, const char *field) {
  u64 at = 0, size = 0;
  // Two limits are needed: `need > size` stops a read from running into the next block, and `at +
  // need > imageSize` stops it at the end of what arrived. A block may pass the first and fail the
  // second when the image is cut short.
  if (!BlockSpan(block, &at, &size) || need > size || at + need > imageSize) {
    // The last number is the block's table size, or 0 when the image itself ends too early, which
    // tells the two causes apart in the log.
    std::fprintf(stderr, "data_convert: engine M1 save refused: block %u (%s) needs %u bytes, holds %llu\n",
                 (unsigned)block, field, (unsigned)need, (unsigned long long)(at + need > imageSize ? 0 : size));
    return nullptr;
  }
  return image + at;
}

// Puts the value together from single bytes, low byte first, so neither the alignment of the
// pointer nor the byte order of the host matters: the bytes 34 12 give 0x1234.
u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Writes the bit both ways, so a later table entry for the same bit replaces an earlier one. Bit
// 11 is mask 8 in byte 1. Callers check that the bit is below MEMORY_FLAGS first.
void SetBit(MemoryLinkIncoming *r, u32 bit, bool on) {
  u8 &b = r->body.flags[bit / 8];
  b = (u8)(on ? b | 1u << (bit % 8) : b & ~(1u << (bit % 8)));
}

} // namespace

// ---------------------------------------------------------------- the engine M1 image

const u8 *LMSaveBlock_Get(const u8 *image, u32 block) {
  u64 at = 0, size = 0;
  // Just the block number is checked. No image length is passed in, so the caller must know that
  // the image reaches as far as it reads.
  if (!image || !BlockSpan(block, &at, &size)) return nullptr;
  return image + at;
}

void LMSaveConvert_ReadPlayer(MemoryLinkIncoming *record, const u8 *image, u32 size) {
  // Cleared before the check, so a refused block leaves an empty sender instead of old values.
  std::memset(&record->sender, 0, sizeof(record->sender));
  const u8 *b = Block(image, size, BLOCK_PLAYER, PLAYER_AT + PLAYER_BYTES, "player");
  if (!b) return;
  // From here the name takes bytes 0 to 15 as eight 16-bit characters, the id bytes 16 to 19, and
  // the last byte read is 29. That is why PLAYER_BYTES is 30.
  const u8 *p = b + PLAYER_AT;
  for (u32 i = 0; i < 8; i++) record->sender.name[i] = Get16(p + 2 * i);
  record->sender.trainerId = Get32(p + 16);
  record->sender.identity = p[27];
  record->sender.sex = p[29];
}

void LMSaveConvert_ReadMemories(MemoryLinkIncoming *record, const u8 *image, u32 size) {
  // Each block below is checked and read on its own. One that is refused leaves its part of the
  // body at zero and does not stop the others.
  std::memset(&record->body, 0, sizeof(record->body));
  const u32 eventsSize = sBlockSizes[BLOCK_EVENTS];
  // The whole block lies within the image before any flag or work of it is read.
  if (const u8 *events = Block(image, size, BLOCK_EVENTS, eventsSize, "event work")) {
    {
      for (const auto &e : sEventFlagBits) {
        // Flags are packed eight to a byte from byte 636 on. Flag 100 is bit 4 of byte 648, since
        // 100 / 8 is 12 with 4 left over.
        const u64 at = EVENT_FLAGS_AT + (u64)e[0] / 8;
        // The numbers come from a table, so both ends are tested: the source byte against the
        // block and the destination bit against the flags of the record. A bad entry costs one
        // line in the log and the rest still convert.
        if (at >= eventsSize || e[1] >= MEMORY_FLAGS) {
          std::fprintf(stderr, "data_convert: event flag %u to bit %u lies past its table; skipped\n",
                       (unsigned)e[0], (unsigned)e[1]);
          continue;
        }
        const u32 value = events[at] >> (e[0] % 8) & 1;
        // The destination bit says whether the flag has the expected value, not whether it is set:
        // an entry that expects 0 turns its bit on when the source flag is clear.
        SetBit(record, e[1], value == e[2]);
      }
      for (const auto &v : sEventVars) {
        // Works are 16-bit values from the block's start, numbered from 0x4000, so work 0x4003
        // lies at byte 6.
        const u64 at = 2 * ((u64)v[0] - EVENT_WORK_FIRST);
        // The first test must come first: for a number below 0x4000 the subtraction above has
        // wrapped, and the offset means nothing. The `+ 2` makes sure that both bytes of the value
        // lie in the block.
        if (v[0] < EVENT_WORK_FIRST || at + 2 > eventsSize || v[1] >= MEMORY_VALUES) {
          std::fprintf(stderr, "data_convert: event work %u to slot %u lies past its table; skipped\n",
                       (unsigned)v[0], (unsigned)v[1]);
          continue;
        }
        record->body.values[v[1]] = Get16(events + at);
      }
    }
  }
  if (const u8 *bits = Block(image, size, BLOCK_BITS, BITS_BYTES, "bit set")) {
    const u32 set = Get32(bits + BITS_AT);
    for (const auto &e : sUnk52Bits) {
      // Shifting a 32-bit value by 32 or more is undefined in C++, so the source bit is limited
      // before the shift below.
      if (e[0] >= 32 || e[1] >= MEMORY_FLAGS) {
        std::fprintf(stderr, "data_convert: bit %u to bit %u lies past its table; skipped\n", (unsigned)e[0],
                     (unsigned)e[1]);
        continue;
      }
      // The shift binds tighter than the `&`, so this picks out the single bit e[0]. Unlike the
      // event flags, the bit is carried over as it is, with no expected value.
      SetBit(record, e[1], (set >> e[0] & 1) != 0);
    }
  }
  if (const u8 *m = Block(image, size, BLOCK_MUSICAL, MUSICAL_BYTES, "musical")) {
    // The source bytes go over unchanged. The two values below are stored in the other order in
    // the source: musical[0] comes from byte 598 and musical[1] from byte 594.
    std::memcpy(record->body.props, m + MUSICAL_DATA_AT, MEMORY_PROP_BYTES);
    record->body.musical[0] = Get16(m + MUSICAL_A_AT);
    record->body.musical[1] = Get16(m + MUSICAL_B_AT);
  }
  // This need is the size of the destination array, so the copy can overrun neither the source
  // block nor the record.
  if (const u8 *r = Block(image, size, BLOCK_RECORD, sizeof(record->body.creatures), "record"))
    std::memcpy(record->body.creatures, r, sizeof(record->body.creatures));
}

MemoryLinkIncoming *LMSaveConvert_Create(const u8 *image, u32 size, HeapID heap) {
  // The caller owns the returned record and frees it through DropConverted. Null means that there
  // was no image or that a needed block was refused.
  if (!image) return nullptr;
  // Every block read must lie in what arrived, or the image is not taken.
  const struct {
    u32 block, need;
    const char *field;
  } reads[] = {{BLOCK_PLAYER, PLAYER_AT + PLAYER_BYTES, "player"},
               {BLOCK_MUSICAL, MUSICAL_BYTES, "musical"},
               {BLOCK_EVENTS, sBlockSizes[BLOCK_EVENTS], "event work"},
               {BLOCK_BITS, BITS_BYTES, "bit set"},
               {BLOCK_RECORD, (u32)sizeof(MemoryLinkBody::creatures), "record"}};
  // All checks run before the allocation, so a refusal leaves nothing to free and no half-filled
  // record gets out.
  for (const auto &r : reads)
    if (!Block(image, size, r.block, r.need, r.field)) return nullptr;
  auto *record = (MemoryLinkIncoming *)QJL_HeapAlloc(heap, sizeof(MemoryLinkIncoming), TRUE);
  // The readers clear the sender and the body themselves; this covers whatever else the record
  // holds, padding included.
  std::memset(record, 0, sizeof(*record));
  LMSaveConvert_ReadPlayer(record, image, size);
  LMSaveConvert_ReadMemories(record, image, size);
  return record;
}

// ---------------------------------------------------------------- memories and ids

BOOL DataConvert_IsMemorySeen(KeySystemWork *w, u32 memory) {
  if (memory >= DATACONVERT_MEMORIES) return FALSE;
  EventWork *events = GameData_GetEventWork(w->param->gameData);
  // A memory counts as seen when its event work is exactly 1. Other values and a missing work both
  // read as not seen.
  const u16 *value = events ? EventWork_GetWkPtr(events, MemoryLink_GetMemoryEventWork(memory)) : nullptr;
  return value && *value == 1 ? TRUE : FALSE;
}

BOOL DataConvert_IsMemoryOpen(KeySystemWork *w, u32 memory) {
  if (memory >= DATACONVERT_MEMORIES) return FALSE;
  // Either source is enough. A memory already seen stays open even when there is no link record or
  // its condition is no longer met.
  if (LinkRecord(w) && MemoryLinkSave_CheckMemoryCondition(LinkRecord(w), memory)) return TRUE;
  return DataConvert_IsMemorySeen(w, memory);
}

BOOL DataConvert_HasMemories(KeySystemWork *w) {
  // One open memory is enough. The answer decides whether the menu has three or four rows, and
  // MenuItem asks the same question to read the cursor, so the two must keep agreeing.
  for (u32 m = 0; m < DATACONVERT_MEMORIES; m++)
    if (DataConvert_IsMemoryOpen(w, m)) return TRUE;
  return FALSE;
}

// Gives a character's place in the id alphabet, 0 to 31, or -1 when it is not in it.
static s32 IdIndex(u16 c) {
  for (u32 i = 0; i < 32; i++)
    if (sIdChars[i] == c) return (s32)i;
  return -1;
}

BOOL DataConvert_IsIdValid(const u16 *chars, u32 count) {
  // The length must match exactly: DataConvert_GetRequestId reads DATACONVERT_ID_CHARS characters
  // without looking for an end.
  if (!chars || count != DATACONVERT_ID_CHARS) return FALSE;
  for (u32 k = 0; k < count; k++)
    if (IdIndex(chars[k]) < 0) return FALSE;
  return TRUE;
}

u32 DataConvert_GetRequestId(const u16 *chars) {
  u64 sum = 0;
  for (u32 k = 0; k < DATACONVERT_ID_CHARS; k++) {
    const s32 index = IdIndex(chars[k]);
    // Each character is worth five bits, the first one lowest: indexes 3, 1 and then zeros give 3
    // + 1 * 32 = 35. A character outside the alphabet would count as 0, so DataConvert_IsIdValid
    // has to pass first, as it does in the id entry.
    if (index >= 0) sum += (u64)index << (5 * k);
  }
  // The sum is built in 64 bits so the shifts stay defined; the request takes its low 32 bits.
  return (u32)sum;
}

void DataConvert_OnNetError(void *work) {
  // DataConvert_SeqWifi registers this callback with the key system's work as its argument, which
  // comes back untyped.
  auto *w = (KeySystemWork *)work;
  if (!w) return;
  KeySystemMsgWin_ClearFrame(w->msgWin);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
}

void DataConvert_Init(KeySystemWork *, HeapID) {}

// ---------------------------------------------------------------- scenes

static void DataConvertMenuScene_Init(KeySystemWork *w, HeapID heap) {
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TITLE, KEYSYS_PRINT_NOW);
  u32 labels[4] = {MSG_WIRELESS, MSG_WIFI, MSG_MEMORIES, MSG_BACK};
  u32 count = 4;
  // Without memories the back entry moves up to row 2 and the list ends there. MenuItem undoes
  // this shift when the cursor is read.
  if (!DataConvert_HasMemories(w)) {
    labels[2] = MSG_BACK;
    count = 3;
  }
  u32 cursor = 0;
  // The tag is removed as it is read, so a kept position serves one return to the menu.
  if (KeySystemTags_Has(&w->tags, kMenuTag)) {
    cursor = (u32)KeySystemTags_Get(&w->tags, kMenuTag);
    KeySystemTags_Remove(&w->tags, kMenuTag);
    // The kept cursor may come from a menu with more rows than this one; past the end it falls
    // back to the first.
    if (cursor >= count) cursor = 0;
  }
  w->list = KeySystem_CreateMenuList(w, labels, count, cursor, heap);
  KeySystem_CreateInfoWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, MSG_INFO + MenuItem(w, (u32)KeySystemList_GetCursor(w->list)),
                           KEYSYS_PRINT_NOW);
}

static BOOL DataConvertMenuScene_Main(KeySystemWork *w) {
  // A scene's main function returns FALSE until its text is printed. The layers are queued
  // together only then, so the screen does not show a half-printed menu.
  if (!KeySystemMsgWin_IsDone(w->infoWin) || !KeySystemList_IsPrinted(w->list)) return FALSE;
  for (u32 layer : {LAYER_MSG, LAYER_LIST, LAYER_INFO}) QJL_BGSysQueueScrLoad(layer);
  return TRUE;
}

static void DataConvertMenuScene_Exit(KeySystemWork *w) {
  KeySystemList_Free(w->list);
  // DataConvert_SeqMenu tests this pointer before it uses the list, so it must not be left
  // pointing at freed memory.
  w->list = nullptr;
  // The title window is cleared but kept, because the other scenes print their own titles into the
  // same one.
  KeySystemMsgWin_Clear(w->titleWin);
  KeySystem_FreeInfoWin(w);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  QJL_BGSysQueueScrLoad(LAYER_LIST);
}

static void DataConvertLinkScene_Init(KeySystemWork *w, HeapID heap) {
  CreateBigMsgWin(w, 16);
  // The text with the player's id needs a main save; without one a message that has no id in it is
  // shown.
  if (KeySystem_HasMainSave(w)) {
    FormatWithId(w, w->text, MSG_LINK);
    KeySystemMsgWin_PrintStr(w->msgWin, w->text, KEYSYS_PRINT_NOW);
  } else {
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_LINK_NO_SAVE, KEYSYS_PRINT_NOW);
  }
  // The link pictures take over the palettes, characters and screens of the info and lower picture
  // layers. DataConvertLinkScene_Exit has to put the usual ones back.
  QJL_G2DIOLoadVCLR(LINK_ARC, 2, G2DIO_PLTT_SUB_BG, 288, 288, 96, heap);
  QJL_G2DIOLoadVCLR(LINK_ARC, 3, G2DIO_PLTT_SUB_BG, 416, 416, 32, heap);
  QJL_BGSysLoadVCGRStatic(LINK_ARC, 7, LAYER_INFO, 0, 0, FALSE, heap);
  QJL_BGSysLoadVCGRStatic(LINK_ARC, 6, LAYER_SUB_PICTURE, 0x6000, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserveNegAlign(LINK_ARC, 11, LAYER_INFO, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserveNegAlign(LINK_ARC, 10, LAYER_SUB_PICTURE, 0, 0, FALSE, heap);
}

static BOOL DataConvertLinkScene_Main(KeySystemWork *w) {
  if (!KeySystem_IsMsgDone(w)) return FALSE;
  for (u32 layer : {LAYER_MSG, LAYER_INFO, LAYER_SUB_PICTURE}) QJL_BGSysQueueScrLoad(layer);
  return TRUE;
}

static void DataConvertLinkScene_Exit(KeySystemWork *w) {
  // Loads the shell's characters and the system message box over the link pictures, since later
  // scenes draw their frames and lower picture from them.
  QJL_BGSysLoadVCGRStatic(SHELL_ARC, 3, LAYER_SUB_PICTURE, 0, 0, FALSE, Heap());
  LoadSysMsgBox(LAYER_INFO, FRAME_CHAR, FRAME_PALETTE, 0, Heap());
  KeySystem_FreeMsgWin(w);
  for (u32 layer : {LAYER_INFO, LAYER_SUB_PICTURE}) {
    // The screens still refer to the link pictures' tiles, which are gone by now, so they are
    // blanked and sent out too.
    QJL_BGSysFillScr(layer, 0);
    QJL_BGSysQueueScrLoad(layer);
  }
}

static void DataConvertWifiScene_Init(KeySystemWork *w, HeapID) {
  CreateBigMsgWin(w, 16);
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_FIRST, KEYSYS_PRINT_NOW);
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TITLE, KEYSYS_PRINT_NOW);
}

static BOOL DataConvertWifiScene_Main(KeySystemWork *w) {
  if (!KeySystem_IsMsgDone(w) || !KeySystemMsgWin_IsDone(w->titleWin)) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  return TRUE;
}

static void DataConvertMsgScene_Init(KeySystemWork *w, HeapID heap) {
  KeySystem_CreateMsgWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_FIRST, KEYSYS_PRINT_NOW);
}

static BOOL DataConvertMsgScene_Main(KeySystemWork *w) { return KeySystem_IsMsgDone(w); }

static void DataConvertMsgScene_Exit(KeySystemWork *w) {
  // The window belongs to this scene alone, so it is freed here and the layer is queued again to
  // take it off the screen.
  KeySystem_FreeMsgWin(w);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
}

static void DataConvertListScene_Init(KeySystemWork *w, HeapID heap) {
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_LIST_TITLE, KEYSYS_PRINT_NOW);
  KeySystemScrollListSetup s = {};
  s.msg = w->msg;
  s.font = w->font;
  s.arrowUp = KeySystemClAct_Create(w->clact, ACTOR_ARROW_UP, heap);
  s.arrowDown = KeySystemClAct_Create(w->clact, ACTOR_ARROW_DOWN, heap);
  // Closed memories are skipped, so row and memory number differ, and values[] carries the number.
  // With memories 1 and 4 open, rows 0 and 1 have labels 145 and 148 and values 1 and 4, and row 2
  // is back with 255.
  for (u32 m = 0; m < DATACONVERT_MEMORIES; m++) {
    if (!DataConvert_IsMemoryOpen(w, m)) continue;
    s.labels[s.count] = MSG_MEMORY_LABEL + m;
    s.values[s.count] = m;
    // An open memory that has not been seen gets a row without an actor.
    s.actors[s.count] = DataConvert_IsMemorySeen(w, m) ? KeySystemClAct_Create(w->clact, ACTOR_SEEN + m, heap) : nullptr;
    s.count++;
  }
  // Added after the loop, so back is the last row and the list has at least one. The setup's
  // arrays therefore need room for one entry more than there are memories.
  s.labels[s.count] = MSG_LIST_BACK;
  s.values[s.count] = LIST_BACK;
  s.count++;
  s.layer = LAYER_LIST;
  s.palette = 1;
  s.screenValue = 10;
  char cursorTag[4], scrollTag[4];
  TagName(0, cursorTag);
  TagName(1, scrollTag);
  // DataConvert_SeqMemoryList stores both tags when a memory is chosen, so the list comes back at
  // the same place after its text. They are removed on reading, as the menu's tag is.
  if (KeySystemTags_Has(&w->tags, cursorTag)) {
    s.cursor = (u16)KeySystemTags_Get(&w->tags, cursorTag);
    KeySystemTags_Remove(&w->tags, cursorTag);
  }
  if (KeySystemTags_Has(&w->tags, scrollTag)) {
    s.scroll = (u16)KeySystemTags_Get(&w->tags, scrollTag);
    KeySystemTags_Remove(&w->tags, scrollTag);
  }
  // The kept positions are checked against the list just built, since the number of rows may have
  // changed.
  if (s.cursor >= s.count) s.cursor = 0;
  if (s.scroll >= s.count) s.scroll = 0;
  w->scrollList = KeySystemScrollList_Create(&s, heap);
  w->counter = 0;
  // 13 is 31 without 2 and 16, so two display planes stay off while the list is built. The scene's
  // main function switches them on with PLANES_ALL.
  GX_SetVisiblePlane(PLANES_BUILDING);
}

static BOOL DataConvertListScene_Main(KeySystemWork *w) {
  if (!KeySystemScrollList_Start(w->scrollList) || !KeySystemMsgWin_IsDone(w->titleWin)) return FALSE;
  // Counts only once the list and title are ready: the calls that find 0 and 1 wait, and the one
  // that finds 2 goes on to show everything.
  if (w->counter++ < 2) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  QJL_BGSysQueueScrLoad(LAYER_LIST);
  GX_SetVisiblePlane(PLANES_ALL);
  return TRUE;
}

static void DataConvertListScene_Exit(KeySystemWork *w) {
  KeySystemScrollList_Free(w->scrollList);
  // Cleared for DataConvert_SeqMemoryList, which waits while there is no list.
  w->scrollList = nullptr;
  // Runs through every memory's actor kind, including those for which the init made none because
  // the memory was closed or unseen.
  for (u32 kind = ACTOR_SEEN; kind < (u32)ACTOR_SEEN + (u32)DATACONVERT_MEMORIES; kind++) KeySystemClAct_Delete(w->clact, kind);
  KeySystemClAct_Delete(w->clact, ACTOR_ARROW_UP);
  KeySystemClAct_Delete(w->clact, ACTOR_ARROW_DOWN);
  QJL_BGSysFillScr(LAYER_LIST, 0);
  QJL_BGSysQueueScrLoad(LAYER_LIST);
}

QZ_MACHDATA static KeySystemSceneFuncs sMenuSceneFuncs = {DataConvertMenuScene_Init, DataConvertMenuScene_Main,
                                                          DataConvertMenuScene_Exit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sLinkSceneFuncs = {DataConvertLinkScene_Init, DataConvertLinkScene_Main,
                                                          DataConvertLinkScene_Exit, nullptr};
// No exit function: the message window outlives the scene, so the sequence can go on printing in
// it, and the next window made replaces it.
QZ_MACHDATA static KeySystemSceneFuncs sWifiSceneFuncs = {DataConvertWifiScene_Init, DataConvertWifiScene_Main,
                                                          nullptr, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sMsgSceneFuncs = {DataConvertMsgScene_Init, DataConvertMsgScene_Main,
                                                         DataConvertMsgScene_Exit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sListSceneFuncs = {DataConvertListScene_Init, DataConvertListScene_Main,
                                                          DataConvertListScene_Exit, nullptr};

static void StartScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w, const KeySystemSceneFuncs *funcs) {
  // Takes at least two runs: the first starts the scene, later ones wait until it is idle and then
  // pop. The sequence that pushed this one thus goes on with the scene already built.
  if (*state == 0) {
    KeySystemScene_Start(w->scene, funcs, Heap());
    *state = 1;
  } else if (KeySystemScene_IsIdle(w->scene)) {
    KeySystemSeq_Pop(seq);
  }
}

// A sequence is pushed as a bare function with no argument of its own, so each scene needs a small
// wrapper that names its functions.
static void DataConvert_SeqMenuScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  StartScene(seq, state, w, &sMenuSceneFuncs);
}
static void DataConvert_SeqLinkScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  StartScene(seq, state, w, &sLinkSceneFuncs);
}
static void DataConvert_SeqWifiScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  StartScene(seq, state, w, &sWifiSceneFuncs);
}
static void DataConvert_SeqMsgScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  StartScene(seq, state, w, &sMsgSceneFuncs);
}
static void DataConvert_SeqListScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  StartScene(seq, state, w, &sListSceneFuncs);
}

// ---------------------------------------------------------------- the save

static void DataConvert_SeqSaveOther(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    // The flag of an earlier save is cleared first; callers read it after this sequence to learn
    // how this save went.
    w->convertFlags &= ~(u32)FLAG_SAVE_FAILED;
    w->counter = 0;
    // With no outside save there is nothing to write to. That is treated as a failed write, so the
    // merge is undone in the last state as well.
    if (!w->outside) {
      w->convertFlags |= FLAG_SAVE_FAILED;
      *state = 2;
      break;
    }
    SaveOutside_StartSave(w->outside);
    *state = 1;
    break;
  case 1: {
    // Counts the runs spent writing; the last state goes on from this number.
    w->counter++;
    // The write goes on a step at a time, one call per run, for as long as the result is
    // SAVE_OUTSIDE_WRITING.
    const u32 r = SaveOutside_Save(w->outside);
    if (r == SAVE_OUTSIDE_WRITING) break;
    if (r == SAVE_OUTSIDE_FAILED) w->convertFlags |= FLAG_SAVE_FAILED;
    *state = 2;
    break;
  }
  default:
    // The wait counts from the start of the save: it goes on when the counter finds 61. A write
    // that took 10 runs is padded out, so the saving message can be read, while one that took 70
    // passes at once.
    if (w->counter++ <= SAVE_WAIT_FRAMES) break;
    if ((w->convertFlags & FLAG_SAVE_FAILED) && w->mergeBackup && LinkRecord(w)) {
      // What the card does not hold is not shown as gained.
      std::fprintf(stderr, "data_convert: the outside save failed; the memories stay as they were\n");
      // Puts the record back as it was before Merge, and the cleared result below keeps a new
      // memory from being announced.
      std::memcpy(LinkRecord(w), w->mergeBackup, sizeof(MemoryLinkRecord));
      w->mergeResult = 0;
    }
    // Success or failure, the backup has done its work. Setting it to null makes the next Merge
    // allocate a fresh one.
    if (w->mergeBackup) QJL_HeapFree(w->mergeBackup);
    w->mergeBackup = nullptr;
    KeySystemSeq_Pop(seq);
    break;
  }
}

static void DataConvert_SeqSave(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // Worked out anew on each run, so the states after DataConvert_SeqSaveOther see the outcome of
  // this save.
  const bool failed = (w->convertFlags & FLAG_SAVE_FAILED) != 0;
  switch (*state) {
  case 0:
    KeySystem_PrintMsg(w, MSG_SAVING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    *state = 1;
    break;
  case 1:
    if (KeySystem_IsMsgDone(w)) *state = 2;
    break;
  case 2:
    *state = 3;
    // The state is moved on before the push: the pushed sequence runs first, and this one resumes
    // in state 3 when that has popped. The other sequences follow the same pattern.
    KeySystemSeq_Push(seq, DataConvert_SeqSaveOther);
    break;
  case 3:
    if (!failed) QJL_SndSEPlay(SE_SAVED);
    *state = 4;
    break;
  case 4: *state = 5; break;
  case 5:
    KeySystem_PrintMsg(w, failed ? sSaveFailedMsg[0] : MSG_SAVED, KEYSYS_PRINT_STREAM_FIXED, Heap());
    *state = 6;
    break;
  case 6:
    // Waits for the sound as well as the text, so that whatever follows does not cut it off.
    if (KeySystem_IsMsgDone(w) && !QJL_SndPlayerIsActiveAny()) *state = 7;
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- child processes

static void DataConvert_SeqWifiLogin(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: {
    // The key system's screens and resources make way for the child process, and SetupAgain brings
    // them back.
    KeySystem_Teardown(w, FALSE);
    // The parameters are shared with the child process, so they live on the heap and are freed
    // only after the result is read in state 2.
    auto *p = (WifiLoginParam *)QJL_HeapAlloc(Heap(), sizeof(WifiLoginParam), TRUE);
    std::memset(p, 0, sizeof(*p));
    p->gameData = w->param->gameData;
    p->kind = 0;
    p->variant = 1;
    p->service = WIFI_SERVICE;
    p->token = w->wifiArea;
    // Without a main save the login starts in another entry mode.
    p->entryMode = KeySystem_HasMainSave(w) ? 0 : 2;
    p->keepMusic = 0;
    w->childParam = p;
    GCTX_ProcMgrQueueProc(OVL_WIFI_LOGIN, &WIFILOGIN_PROC_FUNCTIONS, p);
    *state = 1;
    break;
  }
  case 1: *state = 2; break;
  case 2: {
    auto *p = (WifiLoginParam *)w->childParam;
    // Result 0 is a successful login. The flag is also cleared on failure, so an old login cannot
    // be taken for this one.
    if (p && p->result == 0)
      w->convertFlags |= FLAG_LOGGED_IN;
    else
      w->convertFlags &= ~(u32)FLAG_LOGGED_IN;
    if (p) QJL_HeapFree(p);
    w->childParam = nullptr;
    SetupAgain(w, TRUE);
    *state = 3;
    break;
  }
  default: KeySystemSeq_Pop(seq); break;
  }
}

// Built like the login, but no result is read: once the process has run, the player counts as
// logged out.
static void DataConvert_SeqWifiLogout(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: {
    KeySystem_Teardown(w, FALSE);
    auto *p = (WifiLogoutParam *)QJL_HeapAlloc(Heap(), sizeof(WifiLogoutParam), TRUE);
    std::memset(p, 0, sizeof(*p));
    p->gameData = w->param->gameData;
    p->kind = 0;
    p->variant = 1;
    w->childParam = p;
    GCTX_ProcMgrQueueProc(OVL_WIFI_LOGIN, &WIFILOGOUT_PROC_FUNCTIONS, p);
    *state = 1;
    break;
  }
  case 1: *state = 2; break;
  case 2:
    if (w->childParam) QJL_HeapFree(w->childParam);
    w->childParam = nullptr;
    w->convertFlags &= ~(u32)FLAG_LOGGED_IN;
    SetupAgain(w, FALSE);
    *state = 3;
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// Leaves its outcome in w->enteredId: a checked id, or null when the entry was cancelled, empty or
// refused. DataConvert_SeqWifi needs just the null test.
static void DataConvert_SeqEnterId(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: {
    KeySystem_Teardown(w, TRUE);
    NameEntryParam *p = setupNameEntry(Heap(), NAME_ENTRY_MODE_ID, 0, 0, DATACONVERT_ID_CHARS, nullptr, nullptr);
    w->childParam = p;
    GCTX_ProcMgrQueueProc(OVL_NAME_ENTRY, &NAME_ENTRY_PROC_FUNCTIONS, p);
    *state = 1;
    break;
  }
  case 1: *state = 2; break;
  case 2: {
    auto *p = (NameEntryParam *)w->childParam;
    // The order matters: the parameters are tested before they are asked about the cancel and
    // before the name is used.
    bool keep = p && !NameEntryParam_IsCanceled(p) && p->name;
    if (keep) {
      const u32 n = QJL_StrBufGetCharCount(p->name);
      if (!DataConvert_IsIdValid(QJL_StrBufGetStringPtr(p->name), n)) {
        // The server knows ids of the table's characters only.
        std::fprintf(stderr, "data_convert: an id of %u characters outside the id table refused\n", (unsigned)n);
        keep = false;
      }
    }
    if (keep) {
      // The string is reused when the player enters another id after a failed search. The copy is
      // made before the entry's parameters, and the name with them, are freed.
      if (!w->enteredId) w->enteredId = QJL_StrBufCreate(ID_TEXT_CHARS, Heap());
      QJL_StrBufCopy(w->enteredId, p->name);
    } else if (w->enteredId) {
      // A cancelled or refused entry also drops the id of an earlier try, so the old one is not
      // sent again.
      QJL_StrBufFree(w->enteredId);
      w->enteredId = nullptr;
    }
    NameEntryParam_Free(p);
    w->childParam = nullptr;
    SetupAgain(w, TRUE);
    *state = 3;
    break;
  }
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- over local wireless

void DataConvert_SeqWireless(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemNetRequest *req = KeySystemNet_GetRequest(w->net);
  switch (*state) {
  case 0:
    // With wireless off the player gets the notice and the sequence ends in state 23. Nothing has
    // been set up yet, so the clean-up of state 22 is not needed.
    if (isWirelessEnabled()) {
      *state = 1;
    } else {
      *state = 23;
      KeySystemSeq_Push(seq, KeySystem_SeqWirelessOff);
    }
    break;
  case 1:
    KeySystem_CreateMsgWin(w, Heap());
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_ASK_WIRELESS, KEYSYS_PRINT_STREAM);
    *state = 2;
    break;
  case 2:
    if (!KeySystem_IsMsgDone(w)) break;
    KeySystem_CreateYesNoMenu(w, Heap());
    *state = 3;
    break;
  case 3:
    if (!KeySystemMenu_UpdatePrint(w->menu)) break;
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    *state = 4;
    break;
  case 4: {
    // Negative means no choice yet and 0 is yes; anything else counts as no.
    const s32 answer = KeySystemMenu_Update(w->menu);
    if (answer < 0) break;
    KeySystem_FreeMenu(w);
    KeySystem_FreeMsgWin(w);
    *state = answer == 0 ? 5 : 23;
    break;
  }
  case 5: {
    KeySystemNet_SetMode(w->net, KEYSYS_NET_DOWNLOAD);
    // Leftovers of an earlier round are freed before their pointers are overwritten.
    DropConverted(w);
    DropDistributionTexts(w);
    w->distributionTexts[0] = QJL_StrBufCreate(TEXT_CHARS, Heap());
    if (KeySystem_HasMainSave(w))
      FormatWithId(w, w->distributionTexts[0], MSG_DIST_TITLE);
    else
      QJL_MsgDataLoadStrbuf(w->msg, MSG_DIST_TITLE_NO_SAVE, w->distributionTexts[0]);
    w->distributionTexts[1] = QJL_StrBufCreate(TEXT_CHARS, Heap());
    QJL_MsgDataLoadStrbuf(w->msg, kIsMorvane2 ? MSG_DIST_MORVANE : MSG_DIST_LUNVANE, w->distributionTexts[1]);
    *state = 6;
    KeySystemSeq_Push(seq, DataConvert_SeqLinkScene);
    break;
  }
  case 6: {
    // The request gets pointers into the two strings, not strings of its own making, so they are
    // kept until state 22.
    KeySystemNetDistributeParam p = {QJL_StrBufGetStringPtr(w->distributionTexts[0]),
                                     QJL_StrBufGetStringPtr(w->distributionTexts[1]), 0};
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_DISTRIBUTE, &p);
    *state = 7;
    break;
  }
  case 7:
    // Result 1 goes on to collect the record; any other ends the link through the clean-up.
    if (!NetIdle(w)) break;
    *state = req->distribute.result == 1 ? 9 : 8;
    break;
  case 8: *state = 22; break;
  case 9:
    KeySystem_PrintMsg(w, MSG_COLLECTING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_COLLECT, nullptr);
    *state = 10;
    break;
  case 10:
    if (NetIdle(w)) *state = 11;
    break;
  case 11: {
    const KeySystemNetCollectParam &c = req->collect;
    if (c.result == 0 && c.data) {
      // The other console's program sends the record in its converted layout.
      static_assert(MBCOMM_DATA_SIZE >= sizeof(MemoryLinkIncoming), "the received block holds a record");
      auto *r = (MemoryLinkIncoming *)QJL_HeapAlloc(Heap(), sizeof(MemoryLinkIncoming), TRUE);
      // The record is copied out of the network's block into one owned by this work, so it can be
      // kept through the question and the save and freed in the same way as a converted image.
      std::memcpy(r, c.data, sizeof(*r));
      w->converted = r;
      *state = 12;
      break;
    }
    // Results 1 and 3 have their own messages. The rest, such as 2, or 0 without data, share the
    // general failure text.
    const u32 msg = c.result == 1 ? MSG_COLLECT_1 : c.result == 3 ? MSG_COLLECT_3 : MSG_COLLECT_FAILED;
    KeySystem_PrintMsg(w, msg, KEYSYS_PRINT_STREAM, Heap());
    *state = 21;
    break;
  }
  case 12:
    // Without a link record there is nothing to merge into, and CanMerge must not be asked.
    if (!LinkRecord(w)) {
      KeySystem_PrintMsg(w, MSG_COLLECT_FAILED, KEYSYS_PRINT_STREAM, Heap());
      *state = 21;
      break;
    }
    *state = CanMerge(w) ? 16 : 13;
    break;
  case 13:
    CreateBigMsgWin(w, 12);
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_OTHER_PLAYER, KEYSYS_PRINT_STREAM);
    *state = 14;
    break;
  case 14:
    if (!KeySystem_IsMsgDone(w)) break;
    KeySystem_CreateYesNoMenuAt(w, 19, Heap());
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    *state = 15;
    break;
  case 15: {
    const s32 answer = KeySystemMenu_Update(w->menu);
    if (answer < 0) break;
    KeySystem_FreeMenu(w);
    *state = answer == 0 ? 16 : 19;
    break;
  }
  case 16:
    // Reached directly when the records fit, or after the player said yes in state 15. The save
    // follows in either case, even when the merge brought nothing new.
    Merge(w);
    *state = 17;
    break;
  case 17:
    *state = 18;
    KeySystemSeq_Push(seq, DataConvert_SeqSave);
    break;
  case 18:
    // DataConvert_SeqSave has already told the player about the failure, so no gain is announced
    // and the clean-up follows.
    if (w->convertFlags & FLAG_SAVE_FAILED) {
      *state = 22;
      break;
    }
    KeySystem_PrintMsg(w, w->mergeResult ? MSG_NEW_MEMORY : MSG_NOTHING_NEW, KEYSYS_PRINT_STREAM_FIXED, Heap());
    *state = 20;
    break;
  case 19:
    KeySystem_PrintMsg(w, MSG_DECLINED, KEYSYS_PRINT_STREAM_FIXED, Heap());
    *state = 20;
    break;
  case 20:
  case 21:
    if (KeySystem_IsMsgDone(w)) *state = 22;
    break;
  case 22:
    // Successful and failed links meet here once the network was switched on: the texts and the
    // record are freed, the mode goes back to none, and the scene ends.
    DropDistributionTexts(w);
    DropConverted(w);
    KeySystemNet_SetMode(w->net, KEYSYS_NET_NONE);
    *state = 23;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- over Wi-Fi

static void DataConvert_SeqWifi(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemNetRequest *req = KeySystemNet_GetRequest(w->net);
  // Read on each run, so state 3 already sees what the login pushed in state 2 has left.
  const bool loggedIn = (w->convertFlags & FLAG_LOGGED_IN) != 0;
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOut); break;
  case 1: ++*state; break;
  case 2: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqWifiLogin); break;
  case 3:
    *state = 4;
    if (loggedIn) {
      // Set here because the result of an earlier merge may still be in the work.
      w->mergeResult = 0;
      KeySystemNet_SetBuffer(w->net, w->wifiArea);
      KeySystemNet_SetMode(w->net, KEYSYS_NET_WIFI);
      KeySystemSeq_Push(seq, DataConvert_SeqWifiScene);
    } else {
      KeySystemSeq_Push(seq, DataConvert_SeqMenuScene);
    }
    break;
  case 4: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 5: *state = loggedIn ? 10 : 40; break;
  case 10:
    KeySystem_PrintMsg(w, MSG_ENTER_ID, KEYSYS_PRINT_STREAM, Heap());
    *state = 11;
    break;
  case 11:
    if (!KeySystem_IsMsgDone(w)) break;
    // The network's error check is held off while the screen is torn down for the id entry, and is
    // switched on again in state 17 when the scene is back.
    KeySystemNet_SetNoErrorCheck(w->net, TRUE);
    *state = 12;
    break;
  case 12: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOut); break;
  case 13: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  case 14: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqEnterId); break;
  case 15: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqWifiScene); break;
  case 16: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 17:
    KeySystemNet_SetNoErrorCheck(w->net, FALSE);
    // No id means that the player cancelled or the entry was refused; the sequence ends with the
    // declined message.
    if (!w->enteredId) {
      *state = 30;
      break;
    }
    DropAnswer(w);
    // The answer comes from a heap other than the key system's own. If the allocation fails, the
    // search is called off with the declined message instead of a request without a buffer.
    w->answerBuffer = QJL_HeapAlloc((HeapID)HEAP_ANSWER, DATACONVERT_ANSWER_SIZE, TRUE);
    if (w->answerBuffer) std::memset(w->answerBuffer, 0, DATACONVERT_ANSWER_SIZE);
    *state = w->answerBuffer ? 18 : 30;
    break;
  case 18: {
    KeySystem_PrintMsg(w, MSG_SEARCHING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    // The request writes into the answer buffer, so the buffer must stay until the network is
    // idle.
    KeySystemNetWifiParam p = {DataConvert_GetRequestId(QJL_StrBufGetStringPtr(w->enteredId)), 0, w->answerBuffer,
                               DATACONVERT_ANSWER_SIZE};
    KeySystemNet_Request(w->net, KEYSYS_NET_REQ_WIFI_POST, &p);
    KeySystemNet_SetErrorCallback(w->net, DataConvert_OnNetError, w);
    *state = 19;
    break;
  }
  case 19:
    if (!NetIdle(w)) break;
    // 4 goes on to the conversion. 5 and 6 show a message and lead back to the id entry through
    // state 29, and 7 ends with not found. For a status not listed the state stays, and the test
    // is repeated on the next run.
    switch (req->wifi.status) {
    case 2:
    case 3:
      QJL_NetErrShowScreen();
      *state = 40;
      break;
    case 4: *state = 20; break;
    case 5:
      DropAnswer(w);
      *state = 31;
      break;
    case 6:
      DropAnswer(w);
      *state = 28;
      break;
    case 7: *state = 32; break;
    default: break;
    }
    break;
  case 20:
    DropConverted(w);
    // The image begins LMSAVE_IMAGE_AT bytes into the answer, so the size passed is smaller by the
    // same amount. Passing the whole size would let the block checks reach past the buffer.
    w->converted = LMSaveConvert_Create((const u8 *)w->answerBuffer + LMSAVE_IMAGE_AT,
                                        DATACONVERT_ANSWER_SIZE - LMSAVE_IMAGE_AT, Heap());
    // The conversion copies everything it needs, so the answer can go before the merge.
    DropAnswer(w);
    // An image that does not hold its blocks is taken as not found.
    *state = w->converted && LinkRecord(w) ? 21 : 32;
    break;
  case 21: *state = CanMerge(w) ? 25 : 22; break;
  case 22:
    CreateBigMsgWin(w, 12);
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_OTHER_PLAYER, KEYSYS_PRINT_STREAM);
    *state = 23;
    break;
  case 23:
    if (!KeySystem_IsMsgDone(w)) break;
    KeySystem_CreateYesNoMenuAt(w, 19, Heap());
    *state = 24;
    break;
  case 24: {
    const s32 answer = KeySystemMenu_Update(w->menu);
    if (answer < 0) break;
    KeySystem_FreeMenu(w);
    *state = answer == 0 ? 25 : 30;
    break;
  }
  case 25:
    Merge(w);
    *state = 26;
    break;
  case 26: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqSave); break;
  case 27:
    *state = 33;
    // After a failed save the message of DataConvert_SeqSave stands, and state 33 just finds it
    // done.
    if (w->convertFlags & FLAG_SAVE_FAILED) break;
    KeySystem_PrintMsg(w, w->mergeResult ? MSG_NEW_MEMORY : MSG_NOTHING_NEW, KEYSYS_PRINT_STREAM_FIXED, Heap());
    break;
  case 28:
    KeySystem_PrintMsg(w, MSG_UNKNOWN_ID, KEYSYS_PRINT_STREAM, Heap());
    *state = 29;
    break;
  case 29:
    // Back to asking for an id, with the login still in place.
    if (KeySystem_IsMsgDone(w)) *state = 10;
    break;
  case 30:
    KeySystem_PrintMsg(w, MSG_DECLINED, KEYSYS_PRINT_STREAM, Heap());
    *state = 33;
    break;
  case 31:
    KeySystem_PrintMsg(w, MSG_TRY_AGAIN, KEYSYS_PRINT_STREAM, Heap());
    *state = 29;
    break;
  case 32:
    KeySystem_PrintMsg(w, MSG_NOT_FOUND, KEYSYS_PRINT_STREAM, Heap());
    *state = 33;
    break;
  case 33:
    if (KeySystem_IsMsgDone(w)) *state = 34;
    break;
  case 34:
    // The network mode is ended and the buffers freed before the scene closes, then the logout
    // runs as a child process with the screen faded out.
    KeySystemNet_SetMode(w->net, KEYSYS_NET_NONE);
    DropAnswer(w);
    DropConverted(w);
    ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOut);
    break;
  case 35: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  case 36: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqWifiLogout); break;
  // The logout has rebuilt the key system's set-up, so the menu scene is built again before the
  // fade in.
  case 37: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqMenuScene); break;
  case 38: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 39: ++*state; break;
  default:
    // The network error path comes straight to this state without passing 34, so the buffers are
    // freed here too. After 34 these calls find nothing to do.
    DropAnswer(w);
    DropConverted(w);
    KeySystemSeq_Pop(seq);
    break;
  }
}

// ---------------------------------------------------------------- the memory list

static void DataConvert_SeqMemoryInfo(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqMsgScene); break;
  case 1:
    // convertChoice is the memory's number, not its row, so it picks the right text however many
    // closed memories the list left out.
    KeySystem_PrintMsg(w, MSG_MEMORY_TEXT + w->convertChoice, KEYSYS_PRINT_STREAM, Heap());
    *state = 2;
    break;
  case 2:
    if (KeySystem_IsMsgDone(w)) *state = 3;
    break;
  case 3: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

static void DataConvert_SeqMemoryList(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqListScene); break;
  case 1: {
    if (!w->scrollList) break;
    const s32 answer = KeySystemScrollList_Update(w->scrollList);
    if (answer < 0) break;
    // The answer is the value given to the row: a memory number, or 255 for back.
    w->convertChoice = (u32)answer;
    if (answer != (s32)LIST_BACK) {
      u32 cursor = 0, scroll = 0;
      // The position is read while the list still exists, since state 2 ends the scene that frees
      // it. It is not stored for back, so the next visit starts at the top.
      KeySystemScrollList_GetPos(w->scrollList, &cursor, &scroll);
      char cursorTag[4], scrollTag[4];
      TagName(0, cursorTag);
      TagName(1, scrollTag);
      KeySystemTags_Set(&w->tags, cursorTag, (s32)cursor);
      KeySystemTags_Set(&w->tags, scrollTag, (s32)scroll);
    }
    *state = 2;
    break;
  }
  case 2: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  case 3:
    // Back pops the sequence. A memory sets state 0 before its text is pushed, so the list is
    // built again afterwards.
    if (w->convertChoice == LIST_BACK) {
      *state = 4;
      break;
    }
    *state = 0;
    KeySystemSeq_Push(seq, DataConvert_SeqMemoryInfo);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- the menu

void DataConvert_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, DataConvert_SeqMenuScene); break;
  case 1: {
    if (!w->list) break;
    KeySystemList_Update(w->list);
    const u32 cursor = (u32)KeySystemList_GetCursor(w->list);
    // The info text is changed only when the cursor moved and the window has finished its last
    // print.
    if (KeySystemList_IsChanged(w->list) && w->infoWin && KeySystemMsgWin_IsDone(w->infoWin))
      KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, MSG_INFO + MenuItem(w, cursor), KEYSYS_PRINT_NOW);
    if (!KeySystemList_IsDecided(w->list)) break;
    // The choice is stored because the list is gone by the time state 3 acts on it.
    w->convertChoice = MenuItem(w, cursor);
    // Leaving through back stores no position, so the menu opens on its first row next time.
    if (w->convertChoice != ITEM_BACK) KeySystemTags_Set(&w->tags, kMenuTag, (s32)cursor);
    *state = 2;
    break;
  }
  case 2: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  case 3:
    // Read before the push, as the memory list writes convertChoice too. State 0 makes the menu
    // build itself again on return, so memories gained in the meantime add their row.
    switch (w->convertChoice) {
    case 0: *state = 0, KeySystemSeq_Push(seq, DataConvert_SeqWireless); break;
    case 1: *state = 0, KeySystemSeq_Push(seq, DataConvert_SeqWifi); break;
    case 2: *state = 0, KeySystemSeq_Push(seq, DataConvert_SeqMemoryList); break;
    default: *state = 4; break;
    }
    break;
  default:
    // The fade is started as the menu leaves, before the sequence below it takes over.
    KeySystemBG_StartFade(w->bg, 2, FADE_FRAMES);
    KeySystemSeq_Pop(seq);
    break;
  }
}

} // namespace QZ_NS
