// The party list's message window (prompts printed at once, results and
// questions streamed letter by letter), its creature, yes/no and bar-button
// menus, and the text routines its plates and screens share.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The name string of each menu item id, and the yes/no menu's codes.
QZ_MACHDATA static u32 sItemNames[24] = {};
// Indexed directly by menu id, so ItemName checks an id against the 24 entries before reading.
QZ_ASSET(QZ_GAME_CODE, "vosk_list_msg_sItemNames", sItemNames, "u32")
QZ_MACHDATA static u8 sYesNoCodes[3] = {};
// Holds the codes without a terminator; VoskListMenu_OpenYesNo appends one before handing them to
// VoskListMenu_SetItems.
QZ_ASSET(QZ_GAME_CODE, "vosk_list_msg_sYesNoCodes", sYesNoCodes, "u8")

// A bar button: one task-menu window and its label.
struct VoskListButton {
  AppTaskMenuWin *win;
  // Kept inside the button because the window is created from this item's address; its label
  // string belongs to the button and is freed with it.
  AppTaskMenuItem item;
};

namespace {
enum : u32 {
  LAYER_MSG = 0,
  WINDOW_PALETTE = 14,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 12,
  BACK_COLOUR = 15,
  TEXT_CHARS = 256,
  SHORT_CHARS = 16,
  STREAM_MODE = 6,
  STREAM_TASKS = 1,
  STREAM_TASK_WORK = 4,
  SE_KEY = 1351,
  SEQ_FANFARE = 1301,
  SE_FANFARE_CUE = 1387,
  UI_PALETTE_FILE = 31,
  UI_CHARS_FILE = 32,
  MENU_PALETTE_AT = 32,
  MENU_PALETTE_BYTES = 64,
  // Right and bottom are the far corner of a screen 32 by 24 characters in size, since the menus
  // are anchored by their bottom right corner.
  MENU_RIGHT = 32,
  MENU_BOTTOM = 24,
  MENU_WIDTH = 13,
  MENU_HEIGHT = 3,
  YESNO_BOTTOM = 18,
  YESNO_WIDTH = 8,
  BUTTON_WIDTH = 10,
  COLOUR_MENU = 14816,
  COLOUR_FIELD_MOVE = 13792,
  COLOUR_BUTTON = 14819,
  MOVE_NAMES_ARC = 2,
  MOVE_NAMES_FILE = 403,
  // Menu ids 16 to 19 stand for the creature's four move slots rather than for fixed names, so a
  // picked id minus 16 gives the slot.
  MOVE_SLOT_FIRST = 16,
  MOVE_SLOTS = 4,
  PARAM_MOVE1 = 54,
  // These three codes are not menu ids themselves: SetItems expands each into the lines that fit
  // the current creature or plate, possibly none.
  CODE_FIELD_MOVES = 1,
  CODE_MOVES = 2,
  CODE_ENTRY = 8,
  ITEM_ENTER = 20,
  ITEM_REMOVE = 21,
  ICON_COLOUR = 15,
  ICON_FRAMES = 16,
};
// Position and size in characters of one message window; the kind passed to VoskListMessage_Open
// is the index into the table below.
struct WindowKind {
  u8 x, y, width, height;
};
// Prompts, battle status messages, menu prompts and streamed messages.
const WindowKind kWindows[4] = {{1, 21, 21, 2}, {1, 21, 20, 2}, {2, 19, 14, 4}, {2, 19, 28, 4}};
} // namespace

static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }

// ---------------------------------------------------------------- text routines

static QJL_StrBuf *Load(VoskListWork *w, u32 id) {
  if (!w->msgData) return nullptr;
  return QJL_MsgDataLoadStrbufNew(w->msgData, id);
}

// Fills the words into a loaded string. The raw string is consumed, so the caller owns exactly one
// result: the formatted copy of at most the given number of characters, or the raw text itself
// when there is no word set.
static QJL_StrBuf *Expanded(VoskListWork *w, QJL_WordSet *words, u32 id, u32 chars) {
  QJL_StrBuf *raw = Load(w, id);
  if (!raw || !words) return raw;
  QJL_StrBuf *out = QJL_StrBufCreate(chars, Heap(w));
  QJL_WordSetFormatStrbuf(words, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// Takes ownership of the string and frees it on every path, even when the window or font is
// missing and nothing is printed. That is what lets the print routines below pass a freshly loaded
// string straight in.
static void Queue(VoskListWork *w, BmpWin *b, QJL_StrBuf *s, s32 x, s32 y, QJL_Font *font, u16 colour, BOOL now) {
  if (!s) return;
  if (b && font) {
    // Drawing at once bypasses the print queue, so the text is in the bitmap when the call
    // returns; a queued print gets there only as the queue is run.
    if (now) QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(b), x, y, s, font, colour);
    else if (w->printQueue) PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(b), x, y, s, font, colour);
  }
  QJL_StrBufFree(s);
}

void VoskList_PrintString(VoskListWork *w, BmpWin *b, u32 id, s32 x, s32 y, u16 colour) {
  Queue(w, b, Load(w, id), x, y, w->font, colour, FALSE);
}
void VoskList_PrintStringSmall(VoskListWork *w, BmpWin *b, u32 id, s32 x, s32 y, u16 colour) {
  Queue(w, b, Load(w, id), x, y, w->smallFont, colour, FALSE);
}
void VoskList_DrawStringSmall(VoskListWork *w, BmpWin *b, u32 id, s32 x, s32 y, u16 colour) {
  Queue(w, b, Load(w, id), x, y, w->smallFont, colour, TRUE);
}
void VoskList_PrintWordSetString(VoskListWork *w, BmpWin *b, QJL_WordSet *words, u32 id, s32 x, s32 y, u16 colour) {
  // A formatted plate or screen text gets a buffer of only 16 characters, so longer strings belong
  // in the message window, which uses 256.
  Queue(w, b, Expanded(w, words, id, SHORT_CHARS), x, y, w->font, colour, FALSE);
}
void VoskList_PrintWordSetStringSmall(VoskListWork *w, BmpWin *b, QJL_WordSet *words, u32 id, s32 x, s32 y,
                                      u16 colour) {
  Queue(w, b, Expanded(w, words, id, SHORT_CHARS), x, y, w->smallFont, colour, FALSE);
}
void VoskList_DrawWordSetStringSmall(VoskListWork *w, BmpWin *b, QJL_WordSet *words, u32 id, s32 x, s32 y,
                                     u16 colour) {
  Queue(w, b, Expanded(w, words, id, SHORT_CHARS), x, y, w->smallFont, colour, TRUE);
}

// ---------------------------------------------------------------- the message window

VoskListMessage *VoskListMessage_Create(VoskListWork *w) {
  const HeapID heap = Heap(w);
  VoskListMessage *m = (VoskListMessage *)QJL_HeapAlloc(heap, sizeof(VoskListMessage), TRUE);
  // The allocation asks for cleared memory, so every pointer and flag not set below starts at
  // zero; the frees and null tests in the other methods rely on that.
  if (!m) return nullptr;
  LoadSysMsgBox(LAYER_MSG, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  // Shared by the streamed text and the wait icon, so it has to exist before either and be freed
  // after both.
  m->taskManager = QJL_TCBExMgrCreate(heap, heap, STREAM_TASKS, STREAM_TASK_WORK);
  m->keyCursor = KeyCursor_Create(BACK_COLOUR, TRUE, TRUE, heap);
  m->msgQueue = PrintQueue_CreateDefault(heap);
  // Must be set by hand: the zero left by the allocation is a real window kind, the first entry of
  // the table, and would make IsOpen answer yes before anything was opened.
  m->kind = VOSK_LIST_MSG_CLOSED;
  return m;
}

// Clears the pointer after freeing, so closing, freeing and redrawing may each call it without
// knowing whether an icon exists.
static void FreeWaitIcon(VoskListMessage *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon), m->waitIcon = nullptr;
}

// The stream goes first because it prints from streamText. With both pointers cleared, IsDone no
// longer waits for the stream and a second call does nothing.
static void EndStream(VoskListMessage *m) {
  if (m->stream) PrintStream_Delete(m->stream), m->stream = nullptr;
  if (m->streamText) QJL_StrBufFree(m->streamText), m->streamText = nullptr;
}

// Close returns early for a window that is already closed, so the icon is freed here again. Icon
// and stream must go before the task manager, in which their tasks run.
void VoskListMessage_Free(VoskListWork *w, VoskListMessage *m) {
  if (!m) return;
  VoskListMessage_Close(w, m);
  FreeWaitIcon(m);
  EndStream(m);
  if (m->wordSet) QJL_WordSetSystemFree(m->wordSet), m->wordSet = nullptr;
  if (m->msgQueue) PrintQueue_Clear(m->msgQueue), PrintQueue_Free(m->msgQueue);
  if (m->keyCursor) KeyCursor_Free(m->keyCursor);
  if (m->taskManager) QJL_TCBExMgrFreeTasks(m->taskManager), QJL_TCBExMgrFree(m->taskManager);
  QJL_HeapFree(m);
}

// Replaces any window still held. A kind outside the table is refused and leaves the current
// window as it was.
void VoskListMessage_Open(VoskListWork *, VoskListMessage *m, u32 kind) {
  if (!m || kind >= VOSK_LIST_MSG_CLOSED) return;
  if (m->window) BmpWin_Free(m->window), m->window = nullptr;
  // Recorded before the window is created, so IsOpen follows the request; the printing methods
  // test the window pointer on their own.
  m->kind = kind;
  // For example, the last entry puts a 28 by 4 window at (2, 19), which covers columns 2 to 29 and
  // rows 19 to 22.
  const WindowKind &k = kWindows[kind];
  m->window = BmpWin_CreateDynamic(LAYER_MSG, k.x, k.y, k.width, k.height, WINDOW_PALETTE, 0);
  if (!m->window) return;
  BmpWin_DrawFrame(m->window, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), BACK_COLOUR);
  BmpWin_FlushChar(m->window);
  BmpWin_FlushMap(m->window);
}

BOOL VoskListMessage_IsOpen(VoskListWork *, VoskListMessage *m) { return m && m->kind != VOSK_LIST_MSG_CLOSED; }

// The frame and screen area are cleared while the window still exists, since both calls need it.
// The word set survives, so names set earlier can be used in the next window.
void VoskListMessage_Close(VoskListWork *, VoskListMessage *m) {
  if (!m || m->kind == VOSK_LIST_MSG_CLOSED) return;
  FreeWaitIcon(m);
  if (m->window) {
    BmpWin_ClearFrame(m->window, BMPWIN_FRAME_QUEUE);
    BmpWin_ClearScreen(m->window);
    BmpWin_Free(m->window);
    m->window = nullptr;
  }
  if (m->msgQueue) PrintQueue_Clear(m->msgQueue);
  // Without this reset IsDone would go on waiting for a transfer that can no longer happen,
  // because Update transfers only when there is a window.
  m->transferPending = 0;
  m->kind = VOSK_LIST_MSG_CLOSED;
}

// Formats with the message's own word set, so names and numbers must be set beforehand. The call
// only queues the text: Update sends it to the screen once the queue has finished with the bitmap,
// and IsDone stays false until then.
void VoskListMessage_Print(VoskListWork *w, VoskListMessage *m, u32 id) {
  if (!m) return;
  QJL_StrBuf *s = Expanded(w, m->wordSet, id, TEXT_CHARS);
  if (!s) return;
  if (m->window && m->msgQueue && w->font) {
    QJL_BitmapFill(BmpWin_GetBitmap(m->window), BACK_COLOUR);
    // Drops a print that is still waiting, so the letters of an older prompt cannot land on the
    // freshly filled background.
    PrintQueue_Clear(m->msgQueue);
    PrintQueue_PrintColor(m->msgQueue, BmpWin_GetBitmap(m->window), 1, 1, s, w->font, VOSK_LIST_COLOUR_TEXT);
    m->transferPending = 1;
  }
  QJL_StrBufFree(s);
}

// Starts a text that appears letter by letter as Update runs. It replaces a running stream and any
// queued prompt. With waitKey set, the stream stays alive after its last letter until a key or
// touch, which holds IsDone false.
void VoskListMessage_PrintStream(VoskListWork *w, VoskListMessage *m, u32 id, BOOL waitKey) {
  if (!m) return;
  QJL_StrBuf *s = Expanded(w, m->wordSet, id, TEXT_CHARS);
  if (m->window) QJL_BitmapFill(BmpWin_GetBitmap(m->window), BACK_COLOUR);
  if (m->msgQueue) PrintQueue_Clear(m->msgQueue);
  // The earlier stream and its string are released before the members are overwritten; otherwise
  // both would leak.
  EndStream(m);
  m->waitKey = waitKey ? 1 : 0;
  AppPrintsysCommon_Init((AppPrintsysCommon *)&m->advance, STREAM_MODE);
  // With no string there is no stream, so IsDone does not hold the caller up for a text that was
  // never started.
  if (!s) return;
  // The string has to outlive this call because the stream reads it over many frames; EndStream
  // frees it.
  m->streamText = s;
  if (m->window && w->font && m->taskManager)
    m->stream = PrintStream_CreateWithCallback(m->window, 0, 0, s, w->font, TextSpeed_GetCurrentWait(), m->taskManager,
                                               0, Heap(w), BACK_COLOUR, VoskListMessage_StreamCallback);
  // If no stream could be made, nothing would ever reach EndStream through Update, so the text is
  // given back here.
  if (!m->stream) QJL_StrBufFree(m->streamText), m->streamText = nullptr;
}

// A missing message counts as done, so a caller that polls this cannot be stuck. Otherwise both
// the stream and a queued prompt's transfer must have finished.
BOOL VoskListMessage_IsDone(VoskListWork *, VoskListMessage *m) {
  return !m || (!m->stream && !m->transferPending);
}

// Creates the set only once. The setters below do nothing until it exists, and a text printed
// without it appears unformatted.
void VoskListMessage_CreateWordSet(VoskListWork *w, VoskListMessage *m) {
  if (m && !m->wordSet) m->wordSet = QJL_WordSetSystemCreateDefault(Heap(w));
}
void VoskListMessage_FreeWordSet(VoskListWork *, VoskListMessage *m) {
  if (m && m->wordSet) QJL_WordSetSystemFree(m->wordSet), m->wordSet = nullptr;
}
void VoskListMessage_SetVskName(VoskListWork *, VoskListMessage *m, u32 slot, PartyVsk *c) {
  if (m && m->wordSet && c) loadVoskelNicknameToStrbuf(m->wordSet, slot, c);
}
void VoskListMessage_SetItemName(VoskListWork *, VoskListMessage *m, u32 slot, u32 item) {
  if (m && m->wordSet) loadItemNameToStrbuf(m->wordSet, slot, item);
}
void VoskListMessage_SetItemTextName(VoskListWork *, VoskListMessage *m, u32 slot, u32 item) {
  if (m && m->wordSet) loadItemTextNameToStrbuf(m->wordSet, slot, item);
}
void VoskListMessage_SetMoveName(VoskListWork *, VoskListMessage *m, u32 slot, u32 move) {
  if (m && m->wordSet) loadMoveNameToStrbuf(m->wordSet, slot, move);
}
void VoskListMessage_SetStatName(VoskListWork *, VoskListMessage *m, u32 slot, u32 stat) {
  if (m && m->wordSet) loadStatNameToStrbuf(m->wordSet, slot, (u8)stat);
}
// The value is passed on as a signed number, left aligned in at most the given digits.
void VoskListMessage_SetNumber(VoskListWork *, VoskListMessage *m, u32 slot, u32 value, u32 digits) {
  if (m && m->wordSet) WordSetNumber(m->wordSet, slot, (s32)value, digits, NUMBER_LEFT, TRUE);
}
void VoskListMessage_SetString(VoskListWork *, VoskListMessage *m, u32 slot, const QJL_StrBuf *text, u32 form) {
  if (m && m->wordSet && text) QJL_WordSetSetStrbuf(m->wordSet, slot, text, form, TRUE);
}

// Only leaves a request. Update creates the icon after the next prompt has been transferred, so it
// never appears over a half-printed text.
void VoskListMessage_ShowWaitIcon(VoskListWork *, VoskListMessage *m) {
  if (m) m->wantWaitIcon = 1;
}

// Paints the background colour over the cursor in the window's bitmap and sends the characters, so
// the cursor disappears from the screen.
void VoskListMessage_DrawKeyCursor(VoskListWork *, VoskListMessage *m) {
  if (!m || !m->window || !m->keyCursor) return;
  KeyCursor_Erase(m->keyCursor, BmpWin_GetBitmap(m->window), BACK_COLOUR);
  BmpWin_FlushChar(m->window);
}

// Loads the frame graphics to the same characters and palette as Create, for use after something
// else has overwritten them.
void VoskListMessage_LoadFrame(VoskListWork *w, VoskListMessage *) {
  LoadSysMsgBox(LAYER_MSG, FRAME_CHAR, FRAME_PALETTE, 0, Heap(w));
}

// To be called once a frame. It runs the tasks first, then the stream, then a pending transfer,
// and the print queue last, so a prompt whose printing ends in this call is sent to the screen by
// the next one.
void VoskListMessage_Update(VoskListWork *w, VoskListMessage *m) {
  if (!m) return;
  if (m->taskManager) QJL_TCBExMgrUpdate(m->taskManager);
  if (m->stream) {
    if (m->keyCursor && m->window) KeyCursor_Update(m->keyCursor, m->stream, m->window);
    AppPrintsysCommon *adv = (AppPrintsysCommon *)&m->advance;
    const BOOL ended = AppPrintsysCommon_Update(adv, m->stream);
    if (ended || PrintStream_GetState(m->stream) == STREAM_WAITING) {
      const BOOL key = (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed();
      // A finished stream closes at once without waitKey; with it, A, B or a touch is needed, and
      // only then is the key sound played.
      if (ended && (m->waitKey == 0 || key)) {
        if (m->waitKey == 1) QJL_SndSEPlay(SE_KEY);
        EndStream(m);
      } else if (ended && m->window && m->keyCursor) {
        // Reached on each frame that a finished stream still waits for its key, which keeps the
        // cursor drawn and its characters sent.
        KeyCursor_Draw(m->keyCursor, BmpWin_GetBitmap(m->window), BACK_COLOUR);
        BmpWin_FlushChar(m->window);
      }
    }
  }
  // The bitmap is sent only when the queue no longer holds a print for it. A missing queue counts
  // as finished.
  if (m->transferPending && m->window &&
      !(m->msgQueue && PrintQueue_IsBitmapPending(m->msgQueue, BmpWin_GetBitmap(m->window)))) {
    m->transferPending = 0;
    BmpWin_FlushChar(m->window);
    BmpWin_FlushMap(m->window);
    if (m->wantWaitIcon) {
      // The request is used up here, so later prompts show no icon unless ShowWaitIcon is called
      // again. Any older icon is freed before its pointer is replaced.
      m->wantWaitIcon = 0;
      FreeWaitIcon(m);
      if (m->taskManager)
        m->waitIcon = WaitIcon_CreateTCBEx(m->taskManager, m->window, ICON_COLOUR, ICON_FRAMES, Heap(w));
    }
  }
  if (m->msgQueue) PrintQueue_Main(m->msgQueue);
}

// Runs the sound commands embedded in a streamed text. The answer is 1 while the sound asked about
// is still playing and 0 otherwise.
u32 VoskListMessage_StreamCallback(u32 command) {
  switch (command) {
  case 2:
    // Commands 2 and 5 form a pair: this one pauses and stores the music before the fanfare, and 5
    // restores it in reverse order once the fanfare has ended. A text that uses 2 without 5 leaves
    // the music stored.
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    QJL_SndBGMPlay(SEQ_FANFARE, 0xFFFF);
    return 0;
  case 3: QJL_SndSEPlay(SE_FANFARE_CUE); return 0;
  case 5:
    if (QJL_SndIsPlaying(SEQ_FANFARE)) return 1;
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    return 0;
  case 6: return QJL_SndPlayerIsActiveAny() ? 1 : 0;
  default: return 0;
  }
}

// ---------------------------------------------------------------- menus

VoskListMenu *VoskListMenu_Create(VoskListWork *w) {
  const HeapID heap = Heap(w);
  VoskListMenu *m = (VoskListMenu *)QJL_HeapAlloc(heap, sizeof(VoskListMenu), TRUE);
  if (!m) return nullptr;
  // The graphics are optional: if the archive cannot be opened, the menu is still returned, with
  // both character pointers null.
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    // The 64 bytes are two palettes of 16 colours at two bytes a colour.
    QJL_G2DIOLoadArcVCLR(ui, UI_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 0, MENU_PALETTE_AT, MENU_PALETTE_BYTES, heap);
    G2dCharacterData *chars = nullptr;
    // The returned file block is what VoskListMenu_Free releases; menuChars is the character data
    // that was read with it and is not freed separately.
    m->menuCharsFile = QJL_G2DIOReadBGVCGRArc(ui, UI_CHARS_FILE, FALSE, &chars, heap);
    m->menuChars = chars;
    QJL_ArcToolFree(ui);
  }
  return m;
}

// Goes through the whole array and not just the first count entries, so it works whatever count
// holds at the time.
static void FreeEntries(VoskListMenu *m) {
  for (VoskListMenuEntry &e : m->entries)
    if (e.text) QJL_StrBufFree(e.text), e.text = nullptr;
}

void VoskListMenu_Free(VoskListWork *w, VoskListMenu *m) {
  if (!m) return;
  VoskListMenu_Close(w, m);
  if (m->menuCharsFile) QJL_HeapFree(m->menuCharsFile);
  QJL_HeapFree(m);
}

// Ids past the array's capacity are dropped, which matters because one code can add up to four
// lines.
static void AddId(VoskListMenu *m, u32 id) {
  if (m->count < VOSK_LIST_MENU_ENTRIES) m->ids[m->count++] = (u16)id;
}

// Returns a new string for the caller to free, or null. A move id is read from the target at that
// moment: id 18 is slot 2, so parameter 54 + 18 - 16 = 56 gives the move whose name is loaded.
static QJL_StrBuf *ItemName(VoskListWork *w, u32 id, QJL_MsgData *moveNames) {
  if (id >= MOVE_SLOT_FIRST && id < MOVE_SLOT_FIRST + MOVE_SLOTS) {
    if (!moveNames || !w->target) return nullptr;
    return QJL_MsgDataLoadStrbufNew(moveNames, VoskParty_GetParam(w->target, PARAM_MOVE1 + id - MOVE_SLOT_FIRST, nullptr));
  }
  if (id >= sizeof sItemNames / sizeof sItemNames[0]) return nullptr;
  return Load(w, sItemNames[id]);
}

// Turns a list of codes, ended by VOSK_LIST_MENU_END, into ids first and then into labels. Both
// arrays share one index, which is how GetPicked gets from a cursor position back to an id. A null
// list gives an empty menu.
void VoskListMenu_SetItems(VoskListWork *w, VoskListMenu *m, const u8 *codes) {
  FreeEntries(m);
  m->count = 0;
  PartyVsk *t = w->target;
  for (u32 i = 0; codes && i < VOSK_LIST_MENU_ENTRIES && codes[i] != VOSK_LIST_MENU_END; i++) {
    const u32 code = codes[i];
    if (code == CODE_FIELD_MOVES || code == CODE_MOVES) {
      for (u32 k = 0; t && k < MOVE_SLOTS; k++) {
        const u32 move = VoskParty_GetParam(t, PARAM_MOVE1 + k, nullptr);
        // Empty slots are skipped but the others keep their slot number: with moves in slots 0 and
        // 2 only, CODE_MOVES adds ids 16 and 18. CODE_FIELD_MOVES also requires a nonzero
        // VoskList_GetHMResult.
        if (move != 0 && (code == CODE_MOVES || VoskList_GetHMResult(move) != 0)) AddId(m, MOVE_SLOT_FIRST + k);
      }
    } else if (code == CODE_ENTRY) {
      // A cursor that is on no plate reads as no entry. A creature that is out gets the enter
      // line, one with an entry place the remove line, and higher values add nothing.
      const u32 e = (w->cursor >= 0 && w->cursor < (s32)VOSK_LIST_PARTY_MAX) ? VoskListPlate_GetEntry(w->plates[w->cursor])
                                                                         : VOSK_LIST_ENTRY_NONE;
      if (e == VOSK_LIST_ENTRY_OUT) AddId(m, ITEM_ENTER);
      else if (e < VOSK_LIST_ENTRY_OUT) AddId(m, ITEM_REMOVE);
    } else {
      AddId(m, code);
    }
  }
  // The move names are loaded only if a move line is present, and only once however many there
  // are.
  QJL_MsgData *moveNames = nullptr;
  for (u32 i = 0; i < m->count; i++)
    if (m->ids[i] >= MOVE_SLOT_FIRST && m->ids[i] < MOVE_SLOT_FIRST + MOVE_SLOTS && !moveNames)
      moveNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MOVE_NAMES_ARC, MOVE_NAMES_FILE, Heap(w));
  for (u32 i = 0; i < m->count; i++) {
    const u32 id = m->ids[i];
    VoskListMenuEntry &e = m->entries[i];
    // The buffer is created even when no name is found, so such a line has an empty label instead
    // of a null one.
    e.text = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
    if (QJL_StrBuf *s = ItemName(w, id, moveNames)) QJL_StrBufCopy(e.text, s), QJL_StrBufFree(s);
    const BOOL fieldMove = id >= MOVE_SLOT_FIRST && id < MOVE_SLOT_FIRST + MOVE_SLOTS;
    // Move lines have their own colour, except when an item is being used on a move; there they
    // look like ordinary lines.
    e.colour = (u16)(fieldMove && w->param->mode != VOSK_LIST_MODE_USE_ITEM ? COLOUR_FIELD_MOVE : COLOUR_MENU);
    e.backFlag = id == VOSK_LIST_MENU_CANCEL ? APPTASKMENU_BACK : APPTASKMENU_PLAIN;
  }
  if (moveNames) QJL_MsgDataFree(moveNames);
}

// Shows the lines that SetItems prepared, so it must run after it. The labels are lent to the task
// menu and stay owned by the entries.
static void OpenTaskMenu(VoskListWork *w, VoskListMenu *m, u8 bottom, u8 width) {
  if (m->taskMenu) AppTaskMenu_Free(m->taskMenu), m->taskMenu = nullptr;
  // Hands the list's touch or key state to the system before the menu opens; VoskListMenu_Close
  // reads it back afterwards.
  GCTX_HIDSetUsingTouch(w->usingTouch != 0);
  if (!w->menuRes || m->count == 0) return;
  AppTaskMenuItem items[VOSK_LIST_MENU_ENTRIES];
  for (u32 i = 0; i < m->count; i++) items[i] = {m->entries[i].text, m->entries[i].colour, m->entries[i].backFlag};
  AppTaskMenuInit init{};
  init.heapId = w->heapId;
  init.itemCount = m->count;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = MENU_RIGHT;
  init.y = bottom;
  init.width = width;
  init.height = MENU_HEIGHT;
  m->taskMenu = AppTaskMenu_Create(&init, w->menuRes);
}

void VoskListMenu_Open(VoskListWork *w, VoskListMenu *m, const u8 *codes) {
  if (!m) return;
  VoskListMenu_SetItems(w, m, codes);
  OpenTaskMenu(w, m, MENU_BOTTOM, MENU_WIDTH);
}

void VoskListMenu_OpenYesNo(VoskListWork *w, VoskListMenu *m) {
  if (!m) return;
  // One byte longer than the table, to make room for the terminator that SetItems looks for.
  u8 codes[sizeof sYesNoCodes + 1];
  std::memcpy(codes, sYesNoCodes, sizeof sYesNoCodes);
  codes[sizeof sYesNoCodes] = VOSK_LIST_MENU_END;
  VoskListMenu_SetItems(w, m, codes);
  OpenTaskMenu(w, m, YESNO_BOTTOM, YESNO_WIDTH);
}

void VoskListMenu_Update(VoskListWork *, VoskListMenu *m) {
  if (m && m->taskMenu) AppTaskMenu_Update(m->taskMenu);
}

// Gives an answer only when a line is decided and its flash has finished, so the caller does not
// close the menu in the middle of the effect. A move line yields 16 to 19, not the move's number.
u32 VoskListMenu_GetPicked(VoskListWork *, VoskListMenu *m) {
  if (!m || !m->taskMenu || !AppTaskMenu_IsDecided(m->taskMenu) || !AppTaskMenu_IsFlashFinished(m->taskMenu))
    return VOSK_LIST_MENU_NONE;
  const u8 pos = AppTaskMenu_GetCursorPos(m->taskMenu);
  return pos < m->count ? (u32)m->ids[pos] : (u32)VOSK_LIST_MENU_NONE;
}

// The task menu is freed before the label strings it shows. The touch state is taken over only if
// a menu was really open.
void VoskListMenu_Close(VoskListWork *w, VoskListMenu *m) {
  if (!m) return;
  if (m->taskMenu) {
    AppTaskMenu_Free(m->taskMenu), m->taskMenu = nullptr;
    w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  }
  FreeEntries(m);
  m->count = 0;
}

// The button is separate from the menu's lines: the caller keeps it and returns it to
// VoskListMenu_FreeButton. Null means that there were no menu resources or no memory.
VoskListButton *VoskListMenu_CreateButton(VoskListWork *w, VoskListMenu *, u32 id, u8 x, u8 y, BOOL back) {
  if (!w->menuRes) return nullptr;
  VoskListButton *b = (VoskListButton *)QJL_HeapAlloc(Heap(w), sizeof(VoskListButton), TRUE);
  if (!b) return nullptr;
  b->item.label = Load(w, id);
  // An empty string stands in for a missing one, so the window is not created from a null label.
  if (!b->item.label) b->item.label = QJL_StrBufCreate(SHORT_CHARS, Heap(w));
  b->item.colour = COLOUR_BUTTON;
  b->item.type = back ? (s32)APPTASKMENU_BACK : (s32)APPTASKMENU_PLAIN;
  b->win = AppTaskMenuWin_Create(w->menuRes, &b->item, x, y, BUTTON_WIDTH, Heap(w));
  return b;
}

void VoskListMenu_FreeButton(VoskListWork *, VoskListButton *b) {
  if (!b) return;
  // The window was built from the item, so it is freed before the item's label and the button
  // itself.
  if (b->win) AppTaskMenuWin_Free(b->win);
  if (b->item.label) QJL_StrBufFree(b->item.label);
  QJL_HeapFree(b);
}

// Like the two calls below, this ignores a null button or one without a window, so the result of
// CreateButton can be passed on unchecked.
void VoskListMenu_UpdateButton(VoskListWork *, VoskListButton *b) {
  if (b && b->win) AppTaskMenuWin_Update(b->win);
}
void VoskListMenu_SetButtonActive(VoskListWork *, VoskListButton *b, BOOL active) {
  if (b && b->win) AppTaskMenuWin_SetActive(b->win, active);
}
void VoskListMenu_SetButtonPressed(VoskListWork *, VoskListButton *b, BOOL flashing) {
  if (b && b->win) AppTaskMenuWin_SetFlashing(b->win, flashing);
}

} // namespace QZ_NS
