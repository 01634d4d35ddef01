// The pass power screen of the lower screen: the powers now running with
// their time left, the three powers the player holds, the forest button and
// the return button; a confirmation before a power is bought, a notice when
// the player cannot pay. It pays and saves nothing: the choice goes back to
// the event that opened it.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/pass_power.h"
#include "m2/print_align.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One BG load: {layer, member of archive 285, character offset, not read}.
struct GPowerAppBGLoad {
  // A layer of 255 closes a table early. Without one, the loops in GPowerApp_LoadBG stop after the
  // fourth entry.
  u8 layer, member, offset, unused;
};
// {width, height (cells), soft priority, BG priority, shown, palette,
// position index, not read}.
struct GPowerAppLabelSetup {
  // A width of 255 closes the table, and a width or height of 0 leaves that label without bitmap
  // or sprite. The table has five entries but no more than LABELS (4) are read.
  u8 width, height, softPriority, bgPriority, shown, palette, position, unused;
};
// {sequence, soft priority, BG priority, visible, not read, flags, position
// index, not read}.
struct GPowerAppActorSetup {
  // A sequence of 255 closes the table. In flags, bit 0 turns on automatic animation, bit 1 sets
  // flip 1 and bit 2 sets flip 0. The actor is shown when visible is exactly 1.
  u8 sequence, softPriority, bgPriority, visible, unused0, flags, position, unused1;
};
// A layer of 255 closes the table. Other layers from BG_LAYER_COUNT up are reported and skipped,
// which leaves a gap and keeps later windows at their index.
struct GPowerAppWindowSetup {
  u8 layer, x, y, width, height, palette;
};
// A frame of -1 closes the table. A palette of -1 marks the frame on which the animation ends, so
// the table needs such an entry for SEQ_DECIDE to be left.
struct GPowerAppDecideFrame {
  s16 frame, palette;
};
struct GPowerAppPaletteLoad {
  u8 kind, member, offset, size;
};
// {palette slot, character slot, cell slot, actor count, target}.
struct GPowerAppActorGroup {
  // The slots index GPowerAppWork::resources. The count is capped by the room the target has and
  // by the length of the setup table.
  u16 paletteSlot, charSlot, cellSlot, count, target;
};

QZ_MACHDATA GPowerAppBGLoad sGPowerAppChars[4] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppChars", sGPowerAppChars, "u8*4")
QZ_MACHDATA GPowerAppBGLoad sGPowerAppScreens[4] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppScreens", sGPowerAppScreens, "u8*4")
QZ_MACHDATA GPowerAppLabelSetup sGPowerAppLabelSetups[5] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppLabelSetups", sGPowerAppLabelSetups, "u8*8")
QZ_MACHDATA u16 sGPowerAppObjFiles[16] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppObjFiles", sGPowerAppObjFiles, "u16")
QZ_MACHDATA GPowerAppActorSetup sGPowerAppButtonActorSetups[5] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppButtonActorSetups", sGPowerAppButtonActorSetups, "u8*8")
QZ_MACHDATA GPowerAppWindowSetup sGPowerAppWindowSetups[23] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppWindowSetups", sGPowerAppWindowSetups, "u8*6")
QZ_MACHDATA GPowerAppDecideFrame sGPowerAppDecideFrames[6] = {};
// Frames are compared with a counter that is raised before the first look, so counting starts at 1
// and an entry for frame 0 would not be met.
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppDecideFrames", sGPowerAppDecideFrames, "s16*2")
QZ_MACHDATA u8 sGPowerAppSelectTouchRects[28] = {};
// The rectangle number decides the button in GPowerApp_UpdateSelect: 0 to 2 are the powers, 3 and
// 4 both mean the forest, 5 is the return button.
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppSelectTouchRects", sGPowerAppSelectTouchRects, "u8")
QZ_MACHDATA u8 sGPowerAppPalettes[13] = {};
// Records of four bytes: kind, member, offset, count of 32-byte palettes. Thirteen bytes hold
// three records and a closing 255. The loop also stops by size, since a fourth record at 12 would
// need 16 bytes.
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppPalettes", sGPowerAppPalettes, "u8")
QZ_MACHDATA GPowerAppActorGroup sGPowerAppButtonActorGroup = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppButtonActorGroup", sGPowerAppButtonActorGroup, "u16*5")
QZ_MACHDATA GPowerAppActorGroup sGPowerAppReturnActorGroup = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppReturnActorGroup", sGPowerAppReturnActorGroup, "u16*5")
QZ_MACHDATA GPowerAppActorSetup sGPowerAppReturnActorSetups[2] = {};
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppReturnActorSetups", sGPowerAppReturnActorSetups, "u8*8")
QZ_MACHDATA u16 sGPowerAppMessages[8] = {};
// Indexed by the MSG_ constants below. The values are message numbers in the MSG_TEXTS file.
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppMessages", sGPowerAppMessages, "u16")
QZ_MACHDATA u8 sGPowerAppYesNoTouchRects[12] = {};
// Rectangle 0 is yes and rectangle 1 is no, the same numbering as yesNo[] and answer.
QZ_ASSET(QZ_GAME_CODE, "gpower_app_sGPowerAppYesNoTouchRects", sGPowerAppYesNoTouchRects, "u8")

namespace {

enum : u32 {
  OVERLAY = 139,
  HEAP = 160,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x30000,
  ARCHIVE = 285,
  POSITIONS_MEMBER = 9,
  PULSE_MEMBER = 1,
  FONT_ARC = 23,
  FONT_PALETTE_ARC = 23,
  FONT_PALETTE_MEMBER = 6,
  MSG_ARC = 2,
  MSG_TEXTS = 89,
  MSG_NAMES = 263,
  MENU_LAYER = 1,
  MENU_PALETTE = 10,
  BAR_LAYER = 2,
  BAR_PALETTE = 6,
  TEXT_COLOUR = 0x3C40,
  YES_NO_COLOUR = 14819,
  RESOURCES = 7,
  RES_LABEL_PALETTE = 6,
  ACTORS = 5,
  ACTOR_RETURN = 0,
  ACTOR_FOREST = 4,
  // One header, ten names (1 to 10), ten times (11 to 20) and one message (21). Name i sits at 1 +
  // i and time i at 11 + i, so the two ranges stay apart while fewer than eleven powers are drawn.
  WINDOWS = 22,
  WIN_HEADER = 0,
  WIN_NAMES = 1,
  WIN_TIMES = 11,
  WIN_MESSAGE = 21,
  LABELS = 4,
  LABEL_FOREST = 3,
  POSITIONS = 9,
  PULSE_COLOURS = 16,
  WORDS = 8,
  WORD_CHARS = 64,
  TEXT_CHARS = 256,
  // Marks a resource slot with nothing loaded. Zero does not count as empty, so the slots must be
  // set to this after the work is cleared and before the loads.
  NONE = 0xFFFFFFFFu,
  BG_SET_Y = 3,
};
enum : u32 {
  // Asks the next GPowerApp_UpdateSelect to repaint the button palettes. That frame then ignores
  // the keys.
  F_REFRESH = 0x01,
  // The cursor is shown. It is cleared while the player uses touch, though the cursor position
  // itself is kept.
  F_CURSOR = 0x02,
  F_NO_FOREST = 0x04,
  // Set when the system condition ends the screen early. It outranks a decision in
  // GPowerApp_FreeWork.
  F_ABORTED = 0x08,
  F_PULSE = 0x10,
};
// The states of GPowerApp_UpdateSeq. After SEQ_DECIDE a power goes through either the POOR or the
// ASK branch, both of which can lead back to SEQ_SELECT, while the forest goes straight to
// SEQ_END.
enum : u32 {
  SEQ_START = 0,
  SEQ_SELECT = 100,
  SEQ_RETURN = 200,
  SEQ_DECIDE = 300,
  SEQ_POOR_IN = 310,
  SEQ_POOR_WAIT = 320,
  SEQ_POOR_OUT = 330,
  SEQ_ASK_IN = 400,
  SEQ_ASK = 410,
  SEQ_ASK_FLASH = 420,
  SEQ_ASK_OUT = 430,
  SEQ_END = 10000,
};
// MESSAGE_HIDDEN is a multiple of the 8 the box moves per step, so the slide lands on both ends
// exactly.
enum : s32 { CURSOR_FOREST = 3, DECIDED_NONE = -1, MESSAGE_HIDDEN = -64 };
enum : u32 {
  MSG_HEADER = 0,
  MSG_NO_POWER = 1,
  MSG_FOREST = 2,
  MSG_TIME = 3,
  MSG_CONFIRM = 4,
  MSG_POOR = 5,
  MSG_YES = 6,
  MSG_NO = 7,
};
enum : u16 { SE_CURSOR = 1352, SE_DECIDE = 1356, SE_CANCEL = 1361 };
enum : u16 {
  ANIM_POWER = 0,
  ANIM_FOREST = 1,
  ANIM_EMPTY = 2,
  ANIM_FOREST_OFF = 3,
  ANIM_RETURN_PRESSED = 9,
};

struct GPowerAppLabel {
  QJL_Bitmap *bitmap;
  BmpOamActor *sprite;
};

// The whole state of the screen. It is cleared with memset, so members must stay plain data, and a
// null pointer stands for something not created, which the helpers below test for.
struct GPowerAppWork {
  u16 heap;
  // Slots 0 to 2 hold the common touch bar's resources, 6 the label palette. The kind of a slot is
  // fixed by the table in GPowerApp_FreeObj, and a load into a slot of another kind would be freed
  // by the wrong call.
  u32 resources[RESOURCES];
  ClActor *actors[ACTORS];
  AppGraphic *graphic;
  PassPowerAppParam *param;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *texts;
  QJL_MsgData *names;
  PrintWindow windows[WINDOWS];
  QJL_WordSet *words;
  BmpOam *bmpOam;
  GPowerAppLabel labels[LABELS];
  // These exist from the end of the box's slide in until the flash ends. An abort in between
  // leaves them to GPowerApp_Exit.
  AppTaskMenuWin *yesNo[2];
  QJL_StrBuf *yesNoTexts[2];
  AppTaskMenuRes *menuRes;
  u32 seq;
  u32 flags;
  s32 cursor;
  s32 powerCount;
  // The result that GPowerApp_FreeWork turns into the answer: 0 to 2 a stored power, 3 the forest,
  // -1 nothing.
  s32 decided;
  u32 decideFrame;
  u32 decidePalette;
  // 0 is yes, 1 is no. It outlives the yes and no windows, because SEQ_ASK_OUT reads it after they
  // are freed.
  u32 answer;
  // Bit i is set when stored power i costs more than the player has.
  u32 unaffordable;
  s32 prices[PASS_POWER_STORED];
  // Vertical offset of BG layers 0 and 1, from -64 (hidden) to 0 (in place).
  s32 messageOffset;
  s16 *positions;
  // Length in bytes, not in coordinates. It is 0 when the positions could not be read.
  u32 positionsLen;
  u32 pulsePhase;
  u16 colourA[PULSE_COLOURS], colourB[PULSE_COLOURS], blended[PULSE_COLOURS];
};

// The heap is stored as a u16 and turned back into a HeapID here, so the casts stay in one place.
HeapID Heap(const GPowerAppWork *w) { return (HeapID)w->heap; }

// The button actor of a cursor position: 0-2 the powers, 3 the forest.
ClActor *ButtonOf(GPowerAppWork *w, s32 cursor) {
  // Cursor 3 gives actors[4], which is ACTOR_FOREST. Other values give null, which the actor
  // helpers accept.
  if (cursor < 0 || cursor > CURSOR_FOREST) return nullptr;
  return w->actors[1 + cursor];
}

u16 Message(u32 n) { return sGPowerAppMessages[n]; }

} // namespace

// ---------------------------------------------------------------- positions and actors

static void GPowerApp_GetPos(const GPowerAppWork *w, u32 index, s16 *x, s16 *y) {
  *x = *y = 0;
  // An entry is an x and y pair of s16, four bytes. Index 3 needs (3 * 2 + 2) * 2 = 16 bytes to be
  // present. Past the table, or with no table, the position stays 0, 0.
  if (index >= POSITIONS || !w->positions || (index * 2 + 2) * sizeof(s16) > w->positionsLen) return;
  *x = w->positions[index * 2];
  *y = w->positions[index * 2 + 1];
}

// Actors are missing when a resource or the actor itself failed to load, so these wrappers do
// nothing on null and callers need no test.
static void GPowerApp_SetActorAnim(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}
static void GPowerApp_SetActorPalette(ClActor *a, u32 palette) {
  if (a) ClActor_SetPalette(a, palette, 1);
}
static void GPowerApp_SetActorVisible(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
// A missing actor counts as finished, otherwise SEQ_RETURN would wait forever for its animation.
static BOOL GPowerApp_IsActorAnimActive(const ClActor *a) { return a && ClActor_IsAnimActive(a); }

// ---------------------------------------------------------------- windows and labels

static void GPowerApp_ClearWindow(GPowerAppWork *w, u32 i) {
  PrintWindow &p = w->windows[i];
  if (!p.window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p.window), 0);
  // The cleared pixels reach the screen through GPowerApp_UpdatePrint, which flushes windows
  // marked pending.
  p.pending = TRUE;
}

// Wipes the window and queues the text. Nothing appears until GPowerApp_UpdatePrint has run the
// queue and found no job left for this bitmap.
static void GPowerApp_PrintWindow(GPowerAppWork *w, u32 i, s32 x, s32 y, const QJL_StrBuf *text) {
  PrintWindow &p = w->windows[i];
  if (!p.window || !text) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p.window), 0);
  p.pending = TRUE;
  PrintStrAligned(&p, w->printQueue, x, y, text, w->font, TEXT_COLOUR, ALIGN_LEFT);
}

static void GPowerApp_SetLabelVisible(GPowerAppWork *w, u32 i, BOOL on) {
  if (w->labels[i].sprite) BmpOam_ActorSetDrawEnable(w->labels[i].sprite, on);
}

// Labels bypass the print queue: the text is drawn into the bitmap at once and then sent to the
// sprite, so the transfer has to follow the drawing. The label is shown here, which lets callers
// hide it first and print only when it applies.
static void GPowerApp_PrintLabel(GPowerAppWork *w, u32 i, const QJL_StrBuf *text) {
  GPowerAppLabel &l = w->labels[i];
  if (!l.bitmap || !text) return;
  QJL_BitmapFill(l.bitmap, 0);
  QJL_TextRendererDrawToBitmapEx(l.bitmap, 0, 0, text, w->font, TEXT_COLOUR);
  if (!l.sprite) return;
  BmpOam_ActorBmpTrans(l.sprite);
  s16 x, y;
  GPowerApp_GetPos(w, sGPowerAppLabelSetups[i].position, &x, &y);
  BmpOam_ActorSetPos(l.sprite, x, y);
  GPowerApp_SetLabelVisible(w, i, TRUE);
}

// Message n of a file, formatted with the word set.
static QJL_StrBuf *GPowerApp_Text(GPowerAppWork *w, QJL_MsgData *file, u32 n) {
  QJL_StrBuf *raw = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (file) QJL_MsgDataLoadStrbuf(file, n, raw);
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

static void GPowerApp_PrintText(GPowerAppWork *w, u32 window, QJL_MsgData *file, u32 n) {
  QJL_StrBuf *s = GPowerApp_Text(w, file, n);
  GPowerApp_PrintWindow(w, window, 0, 0, s);
  QJL_StrBufFree(s);
}

static void GPowerApp_SetPowerName(GPowerAppWork *w, u32 slot, u32 power) {
  QJL_StrBuf *name = QJL_StrBufCreate(WORD_CHARS, Heap(w));
  if (w->names) QJL_MsgDataLoadStrbuf(w->names, power, name);
  QJL_WordSetSetStrbuf(w->words, slot, name, 0, TRUE);
  QJL_StrBufFree(name);
}

// ---------------------------------------------------------------- drawing

static void GPowerApp_DrawActivePowers(GPowerAppWork *w) {
  // Clears windows 1 to 20, names and times alike, so rows without a running power stay blank.
  for (u32 i = WIN_NAMES; i < WIN_MESSAGE; i++) GPowerApp_ClearWindow(w, i);
  const PassPowerAppParam *p = w->param;
  const u32 n = p->runningCount < PASS_POWER_RUNNING_MAX ? (u32)p->runningCount : (u32)PASS_POWER_RUNNING_MAX;
  if (n == 0) {
    // The notice takes the first name row.
    GPowerApp_PrintText(w, WIN_NAMES, w->texts, Message(MSG_NO_POWER));
    return;
  }
  for (u32 i = 0; i < n; i++) {
    QJL_StrBuf *name = QJL_StrBufCreate(WORD_CHARS, Heap(w));
    if (w->names) QJL_MsgDataLoadStrbuf(w->names, p->running[i].id, name);
    GPowerApp_PrintWindow(w, WIN_NAMES + i, 0, 0, name);
    QJL_StrBufFree(name);
    // Word 0 is minutes and word 1 seconds, both with two digits and leading zeros: 754 seconds
    // gives 12 and 34. The screen is drawn once at set-up, so the times shown are those at
    // opening.
    WordSetNumber(w->words, 0, p->running[i].seconds / 60, 2, NUMBER_ZEROS, TRUE);
    WordSetNumber(w->words, 1, p->running[i].seconds % 60, 2, NUMBER_ZEROS, TRUE);
    GPowerApp_PrintText(w, WIN_TIMES + i, w->texts, Message(MSG_TIME));
  }
}

static void GPowerApp_DrawPowerButtons(GPowerAppWork *w) {
  // Hidden first, because GPowerApp_PrintLabel shows again just the labels that have a power.
  for (u32 i = 0; i < PASS_POWER_STORED; i++) GPowerApp_SetLabelVisible(w, i, FALSE);
  for (s32 i = 0; i < (s32)PASS_POWER_STORED; i++) {
    if (i < w->powerCount) {
      QJL_StrBuf *name = QJL_StrBufCreate(WORD_CHARS, Heap(w));
      if (w->names) QJL_MsgDataLoadStrbuf(w->names, w->param->stored[i], name);
      GPowerApp_PrintLabel(w, (u32)i, name);
      QJL_StrBufFree(name);
    }
    // Slots from powerCount up get the empty button, and their labels stay hidden.
    GPowerApp_SetActorAnim(ButtonOf(w, i), i < w->powerCount ? ANIM_POWER : ANIM_EMPTY);
  }
}

static void GPowerApp_DrawTessariButton(GPowerAppWork *w) {
  // A closed forest button has no label, so it is hidden before the choice and shown again by
  // GPowerApp_PrintLabel if open.
  GPowerApp_SetLabelVisible(w, LABEL_FOREST, FALSE);
  const BOOL off = (w->flags & F_NO_FOREST) != 0;
  if (!off) {
    QJL_StrBuf *s = GPowerApp_Text(w, w->texts, Message(MSG_FOREST));
    GPowerApp_PrintLabel(w, LABEL_FOREST, s);
    QJL_StrBufFree(s);
  }
  GPowerApp_SetActorAnim(w->actors[ACTOR_FOREST], off ? ANIM_FOREST_OFF : ANIM_FOREST);
}

static void GPowerApp_Draw(GPowerAppWork *w, u32 skip) {
  if (skip) return;
  QJL_StrBuf *s = GPowerApp_Text(w, w->texts, Message(MSG_HEADER));
  GPowerApp_PrintWindow(w, WIN_HEADER, 0, 4, s);
  QJL_StrBufFree(s);
  GPowerApp_DrawActivePowers(w);
  GPowerApp_DrawPowerButtons(w);
  GPowerApp_DrawTessariButton(w);
}

// ---------------------------------------------------------------- set-up

static void GPowerApp_InitPowers(GPowerAppWork *w) {
  // A request of 1 closes the forest button. Drawing, touch and cursor movement read this flag
  // rather than the request.
  if (w->param->request == 1) w->flags |= F_NO_FOREST;
}

// Needs powerCount, so it must run after that is set.
static void GPowerApp_LoadPrices(GPowerAppWork *w) {
  PassPowerData *data = PassPowerData_Create(Heap(w));
  for (s32 i = 0; i < w->powerCount; i++) {
    w->prices[i] = data ? (s32)PassPowerData_GetPrice(data, w->param->stored[i]) : 0;
    // The test is strict, so an exact amount is enough. With 5 items and prices 3, 10 and 5, only
    // bit 1 is set and the mask is 2.
    if ((s32)w->param->items < w->prices[i]) w->unaffordable |= 1u << i;
  }
  if (data) PassPowerData_Free(data);
}

static void GPowerApp_LoadBG(GPowerAppWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w));
  if (!arc) return;
  for (u32 i = 0; i + 4 <= sizeof sGPowerAppPalettes && sGPowerAppPalettes[i] != 255; i += 4) {
    const u8 *e = &sGPowerAppPalettes[i];
    // The last byte counts palettes of 16 colours at 2 bytes, so 3 means 96 bytes.
    QJL_G2DIOLoadArcVCLRDefault(arc, e[1], e[0], e[2], 32u * e[3], Heap(w));
  }
  for (const GPowerAppBGLoad &e : sGPowerAppChars) {
    if (e.layer == 255) break;
    QJL_BGSysLoadArcVCGRStatic(arc, e.member, e.layer, e.offset, 0, FALSE, Heap(w));
  }
  for (const GPowerAppBGLoad &e : sGPowerAppScreens) {
    if (e.layer == 255) break;
    QJL_G2DIOLoadVSCRSync(arc, e.member, e.layer, 0, 0, 0, FALSE, Heap(w));
  }
  QJL_ArcToolFree(arc);
}

// The bar's screen uses BG palette `palette`: every cell is moved onto it.
static void GPowerApp_LoadTouchBar(GPowerAppWork *w, u32 layer, u32 kind, u32 palette) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(w));
  if (!arc) return;
  // The bar's colours go to palette * 32 bytes: palette 6 starts at byte 192, the slot the cells
  // are moved to below.
  QJL_G2DIOLoadArcVCLR(arc, AppMenuCommon_GetBarBgPaletteFile(), kind, 0, palette * 32, 32, Heap(w));
  QJL_BGSysLoadArcVCGRStatic(arc, AppMenuCommon_GetBarBgCharFile(), layer, 0, 0, FALSE, Heap(w));
  QJL_G2DIOLoadVSCRSync(arc, AppMenuCommon_GetBarScreenFile(), layer, 0, 0, 0, FALSE, Heap(w));
  QJL_ArcToolFree(arc);
  if (u16 *cells = QJL_BGSysIsScrHeapExists(layer)) {
    // The top four bits of a screen cell choose its palette. Adding 6 << 12 (0x6000) moves a cell
    // from palette 0 to 6. It adds rather than replaces, so the file's cells are expected to use
    // palette 0, and the step must run once per load.
    for (u32 i = 0; i < 32 * 24; i++) cells[i] = (u16)(cells[i] + (palette << 12));
    // The loop changed the copy in memory. This sends it to the screen.
    QJL_BGSysLoadScr(layer);
  }
}

static void GPowerApp_InitWindows(GPowerAppWork *w) {
  for (u32 i = 0; i < WINDOWS; i++) {
    const GPowerAppWindowSetup &s = sGPowerAppWindowSetups[i];
    // The windows not reached keep the null pointer from the cleared work, and printing to them
    // does nothing.
    if (s.layer == 255) break;
    if (s.layer >= BG_LAYER_COUNT) {
      std::fprintf(stderr, "gpower_app: window %u names layer %u; skipped\n", (unsigned)i, (unsigned)s.layer);
      continue;
    }
    BmpWin *win = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, 1);
    w->windows[i] = {win, FALSE};
    if (!win) continue;
    BmpWin_FlushMap(win);
    QJL_BGSysLoadScr(s.layer);
  }
  // 256 bytes is palette 8, at 32 bytes a palette. The same font colours go to both screens.
  QJL_G2DIOLoadVCLR(FONT_PALETTE_ARC, FONT_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, 256, 32, Heap(w));
  QJL_G2DIOLoadVCLR(FONT_PALETTE_ARC, FONT_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, 256, 32, Heap(w));
}

// The resource word of a slot the table names, or none past the slots.
static u32 *GPowerApp_Slot(GPowerAppWork *w, u32 slot) {
  // The slot comes from loaded data, so it is checked before it is used as an index. The caller
  // skips the load on null.
  if (slot < RESOURCES) return &w->resources[slot];
  std::fprintf(stderr, "gpower_app: sprite resource slot %u past the %u slots; not loaded\n", (unsigned)slot,
               (unsigned)RESOURCES);
  return nullptr;
}

static void GPowerApp_LoadObjResources(GPowerAppWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w));
  if (!arc) return;
  // The table is read in groups of four. Words 0 to 3 are the palette's member, slot, offset and
  // count; 4 and 5 the characters' member and slot; 8 and 9 the cells' member and slot; 12 the
  // animation member that goes with the cells.
  const u16 *f = sGPowerAppObjFiles;
  if (u32 *s = GPowerApp_Slot(w, f[1])) *s = (u32)ClActSys_LoadPlttRange(arc, f[0], CLACT_VRAM_MAIN, f[2], 0, f[3], Heap(w));
  if (u32 *s = GPowerApp_Slot(w, f[5])) *s = (u32)ClActSys_LoadChars(arc, f[4], FALSE, CLACT_VRAM_MAIN, Heap(w));
  if (u32 *s = GPowerApp_Slot(w, f[9])) *s = (u32)ClActSys_LoadCellAnims(arc, f[8], f[12], Heap(w));
  QJL_ArcToolFree(arc);
}

static void GPowerApp_LoadCommonObjResources(GPowerAppWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(w));
  if (!arc) return;
  // Slots 0 to 2 are written after the table's own loads. The table must therefore name other
  // slots, or its handles would be overwritten and could not be freed.
  w->resources[0] =
      (u32)ClActSys_LoadPlttRange(arc, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 256, 0, 4, Heap(w));
  w->resources[1] = (u32)ClActSys_LoadChars(arc, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->resources[2] = (u32)ClActSys_LoadCellAnims(arc, AppMenuCommon_GetTouchBarCellFile(2),
                                                AppMenuCommon_GetTouchBarAnimFile(2), Heap(w));
  QJL_ArcToolFree(arc);
}

// A group's actors from its setups; target 0 is the return button, 1 the
// three power buttons and the forest button.
static void GPowerApp_AddActors(GPowerAppWork *w, const GPowerAppActorGroup &g, const GPowerAppActorSetup *setups,
                                u32 setupCount) {
  ClActUnit *unit = GPowerAppGraphic_GetClActUnit(w->graphic);
  // The buttons start at actor 1 and have room for four, so setups 0 to 3 become actors 1 to 4,
  // matching ButtonOf. The return button has room for one.
  const u32 first = g.target == 0 ? (u32)ACTOR_RETURN : 1u;
  const u32 room = g.target == 0 ? 1u : (u32)ACTORS - 1;
  if (!unit || g.paletteSlot >= RESOURCES || g.charSlot >= RESOURCES || g.cellSlot >= RESOURCES) return;
  const u32 pltt = w->resources[g.paletteSlot], chars = w->resources[g.charSlot], cells = w->resources[g.cellSlot];
  // With one resource missing, no actor of the group is made. The screen still runs, as the
  // helpers accept null actors.
  if (pltt == NONE || chars == NONE || cells == NONE) return;
  for (u32 i = 0; i < g.count && i < room && i < setupCount; i++) {
    const GPowerAppActorSetup &s = setups[i];
    if (s.sequence == 255) break;
    ClActorSetup a{};
    GPowerApp_GetPos(w, s.position, &a.x, &a.y);
    a.sequence = s.sequence;
    a.priority = s.softPriority;
    a.bgPriority = s.bgPriority;
    ClActor *actor = ClActor_Create(unit, (u16)chars, (u16)pltt, (u16)cells, &a, CLACT_VRAM_MAIN, Heap(w));
    // Stored by setup index even when null, so a failed actor does not shift the ones after it.
    w->actors[first + i] = actor;
    if (!actor) continue;
    ClActor_SetVisible(actor, s.visible == 1);
    ClActor_SetAutoAnim(actor, (s.flags & 0x01) != 0);
    if (s.flags & 0x02) ClActor_SetFlip(actor, 1, TRUE);
    if (s.flags & 0x04) ClActor_SetFlip(actor, 0, TRUE);
  }
}

static void GPowerApp_AddLabels(GPowerAppWork *w) {
  w->bmpOam = BmpOam_Init(Heap(w), GPowerAppGraphic_GetClActUnit(w->graphic));
  for (u32 i = 0; i < LABELS; i++) {
    const GPowerAppLabelSetup &s = sGPowerAppLabelSetups[i];
    if (s.width == 255) break;
    if (s.width == 0 || s.height == 0) continue;
    w->labels[i].bitmap = QJL_BitmapCreate(s.width, s.height, 32, Heap(w));
    // Without the sprite system or the font palette the bitmap stays without a sprite. It is still
    // freed at the end, and GPowerApp_PrintLabel draws into it but shows nothing.
    if (!w->bmpOam || !w->labels[i].bitmap || w->resources[RES_LABEL_PALETTE] == NONE) continue;
    BmpOamActorDesc d{};
    d.bitmap = w->labels[i].bitmap;
    GPowerApp_GetPos(w, s.position, &d.x, &d.y);
    d.paletteRes = w->resources[RES_LABEL_PALETTE];
    d.paletteOffset = s.palette;
    d.softPriority = s.softPriority;
    d.bgPriority = s.bgPriority;
    d.surface = CLACT_VRAM_MAIN;
    d.screen = 0;
    w->labels[i].sprite = BmpOam_ActorAdd(w->bmpOam, &d);
    GPowerApp_SetLabelVisible(w, i, s.shown != 0);
  }
}

// The order matters: resources before the actors that refer to them, and the label palette in slot
// 6 before the labels. The positions must already be read.
static void GPowerApp_InitObj(GPowerAppWork *w) {
  GPowerApp_LoadObjResources(w);
  GPowerApp_LoadCommonObjResources(w);
  GPowerApp_AddActors(w, sGPowerAppButtonActorGroup, sGPowerAppButtonActorSetups, 5);
  GPowerApp_AddActors(w, sGPowerAppReturnActorGroup, sGPowerAppReturnActorSetups, 2);
  QJL_NetSetIconScreen(0, Heap(w));
  QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_PALETTE_ARC, Heap(w));
  if (font) {
    w->resources[RES_LABEL_PALETTE] = (u32)ClActSys_LoadPltt(font, FONT_PALETTE_MEMBER, CLACT_VRAM_MAIN, 128, Heap(w));
    QJL_ArcToolFree(font);
  }
  GPowerApp_AddLabels(w);
}

static void GPowerApp_InitPaletteAnim(GPowerAppWork *w) {
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLR(ARCHIVE, PULSE_MEMBER, &pd, Heap(w))) {
    // Palette 1 is bytes 32 to 63 and palette 2 bytes 64 to 95, so the file needs at least 96
    // bytes before either is copied.
    if (pd && pd->pRawData && pd->szByte >= 96) {
      std::memcpy(w->colourA, (const u8 *)pd->pRawData + 32, sizeof w->colourA);
      std::memcpy(w->colourB, (const u8 *)pd->pRawData + 64, sizeof w->colourB);
    } else {
      std::fprintf(stderr, "gpower_app: archive 285 member 1 holds no palettes 1 and 2; the cursor does not pulse\n");
    }
    // The colours were copied out, so the file can go now.
    QJL_HeapFree(file);
  }
  w->pulsePhase = 0;
  w->flags |= F_PULSE;
}

// Sets the state, then loads and draws in order of need: the power count before the prices, the
// positions before the sprites, and windows and labels before GPowerApp_Draw.
static void GPowerApp_InitWork(GPowerAppWork *w) {
  w->seq = SEQ_START;
  w->flags = 0;
  w->cursor = 0;
  // Capped at the slots there are, because prices and stored powers are indexed by it.
  w->powerCount = w->param->storedCount < PASS_POWER_STORED ? w->param->storedCount : (s32)PASS_POWER_STORED;
  // With no power the cursor starts on the forest button, even if that is closed.
  // GPowerApp_IsChoosable then keeps the A key from choosing it.
  if (w->powerCount == 0) w->cursor = CURSOR_FOREST;
  w->decided = DECIDED_NONE;
  for (u32 &r : w->resources) r = NONE;
  w->positions = (s16 *)QJL_ArcSysReadHeapNewLZGetLen(ARCHIVE, POSITIONS_MEMBER, FALSE, Heap(w), &w->positionsLen);
  if (!w->positions) w->positionsLen = 0;
  GPowerApp_InitPowers(w);
  GPowerApp_LoadPrices(w);
  GPowerApp_LoadBG(w);
  GPowerApp_LoadTouchBar(w, BAR_LAYER, G2DIO_PLTT_MAIN_BG, BAR_PALETTE);
  GPowerApp_InitWindows(w);
  GPowerApp_InitObj(w);
  GPowerApp_InitPaletteAnim(w);
  // The cursor is shown at once only for a player on keys. With touch it waits for the first key
  // press.
  if (!GCTX_HIDIsUsingTouch()) {
    w->flags |= F_CURSOR;
    GPowerApp_SetActorPalette(ButtonOf(w, w->cursor), 2);
  }
  GPowerApp_Draw(w, 0);
  w->flags |= F_REFRESH;
  // Layers 0 and 1 carry the message box and stay off until a power is decided.
  QJL_BGSysSetBGEnabled(0, 0);
  QJL_BGSysSetBGEnabled(1, 0);
  // The weights 14 and 2 add up to 16, so the blend keeps overall brightness while a little of
  // what lies behind shows through.
  G2_SetBlendAlpha(PLANE_BG0 | PLANE_BG1, 0x3F, 14, 2);
}

// ---------------------------------------------------------------- the message box

static void GPowerApp_SetMessagePriority(u32 front) {
  QJL_BGSysSetBGPriority(0, front ? 0 : 1);
  QJL_BGSysSetBGPriority(1, front ? 1 : 2);
  QJL_BGSysSetBGPriority(BAR_LAYER, front ? 2 : 0);
}

static void GPowerApp_SetMessageVisible(BOOL on) {
  QJL_BGSysSetBGEnabled(0, on);
  QJL_BGSysSetBGEnabled(1, on);
}

// One step of the slide: in towards 0, out towards -64. True when there.
static BOOL GPowerApp_ScrollMessage(GPowerAppWork *w, BOOL in) {
  BOOL done = FALSE;
  if (in) {
    w->messageOffset += 8;
    if (w->messageOffset >= 0) w->messageOffset = 0, done = TRUE;
  } else {
    w->messageOffset -= 8;
    if (w->messageOffset <= MESSAGE_HIDDEN) w->messageOffset = MESSAGE_HIDDEN, done = TRUE;
  }
  QJL_BGSysMoveBG(0, BG_SET_Y, w->messageOffset);
  QJL_BGSysMoveBG(1, BG_SET_Y, w->messageOffset);
  return done;
}

// The cursor must be on a power, not the forest, since it indexes stored and prices. The two
// messages number their words differently: the confirmation takes name, price, items as 0, 1, 2
// and the notice takes price, items as 0, 1.
static void GPowerApp_PrintMessage(GPowerAppWork *w, BOOL affordable) {
  const s32 i = w->cursor;
  if (affordable) {
    GPowerApp_SetPowerName(w, 0, w->param->stored[i]);
    WordSetNumber(w->words, 1, w->prices[i], 4, NUMBER_SPACES, TRUE);
    WordSetNumber(w->words, 2, w->param->items, 4, NUMBER_SPACES, TRUE);
    GPowerApp_PrintText(w, WIN_MESSAGE, w->texts, Message(MSG_CONFIRM));
  } else {
    WordSetNumber(w->words, 0, w->prices[i], 4, NUMBER_SPACES, TRUE);
    WordSetNumber(w->words, 1, w->param->items, 4, NUMBER_SPACES, TRUE);
    GPowerApp_PrintText(w, WIN_MESSAGE, w->texts, Message(MSG_POOR));
  }
}

// Also records whether keys or touch closed the notice. GPowerApp_BackToSelect reads that to
// decide if the cursor comes back.
static BOOL GPowerApp_CheckAnyInput(void) {
  if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return TRUE;
  }
  if (QJL_HIDIsTouchPressed()) {
    GCTX_HIDSetUsingTouch(TRUE);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- yes and no

static void GPowerApp_CreateYesNo(GPowerAppWork *w) {
  const u8 kX[2] = {16, 24};
  for (u32 i = 0; i < 2; i++) {
    AppTaskMenuItem item{w->yesNoTexts[i], YES_NO_COLOUR, 0};
    w->yesNo[i] = w->menuRes ? AppTaskMenuWin_Create(w->menuRes, &item, kX[i], 21, 8, Heap(w)) : nullptr;
  }
  if (w->yesNo[0]) AppTaskMenuWin_SetActive(w->yesNo[0], TRUE);
  if (w->yesNo[1]) AppTaskMenuWin_SetActive(w->yesNo[1], FALSE);
  w->answer = 0;
}

// Pointers are cleared after freeing, so GPowerApp_Exit can call this again whether or not the
// windows were already freed.
static void GPowerApp_FreeYesNo(GPowerAppWork *w) {
  for (AppTaskMenuWin *&m : w->yesNo)
    if (m) AppTaskMenuWin_Free(m), m = nullptr;
}

static void GPowerApp_UpdateYesNo(GPowerAppWork *w) {
  for (AppTaskMenuWin *m : w->yesNo)
    if (m) AppTaskMenuWin_Update(m);
}

// Window `on` flashes, the other loses its highlight.
static void GPowerApp_FlashYesNo(GPowerAppWork *w, u32 on) {
  if (w->yesNo[1 - on]) AppTaskMenuWin_SetActive(w->yesNo[1 - on], FALSE);
  if (w->yesNo[on]) AppTaskMenuWin_SetFlashing(w->yesNo[on], TRUE);
  w->answer = on;
}

// Changes the look and leaves answer alone, so the caller can still compare the old answer to
// decide on the sound.
static void GPowerApp_HighlightYesNo(GPowerAppWork *w, u32 on) {
  if (w->yesNo[on]) AppTaskMenuWin_SetActive(w->yesNo[on], TRUE);
  if (w->yesNo[1 - on]) AppTaskMenuWin_SetActive(w->yesNo[1 - on], FALSE);
}

// Returns TRUE when an answer is final and its window is flashing. Touch comes before keys, then
// left, right, A and B, and one input is handled per frame.
static BOOL GPowerApp_UpdateYesNoInput(GPowerAppWork *w) {
  const int hit = QJL_HIDGetTouchPressedRect(sGPowerAppYesNoTouchRects);
  if (hit == 0 || hit == 1) {
    GPowerApp_FlashYesNo(w, (u32)hit);
    QJL_SndSEPlay(SE_DECIDE);
    GCTX_HIDSetUsingTouch(TRUE);
    return TRUE;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_LEFT) {
    GPowerApp_HighlightYesNo(w, 0);
    // The sound plays only when the highlight really moves; pressing left on yes is silent.
    if (w->answer != 0) QJL_SndSEPlay(SE_CURSOR);
    w->answer = 0;
    GCTX_HIDSetUsingTouch(FALSE);
    return FALSE;
  }
  if (pressed & KEY_RIGHT) {
    GPowerApp_HighlightYesNo(w, 1);
    if (w->answer != 1) QJL_SndSEPlay(SE_CURSOR);
    w->answer = 1;
    GCTX_HIDSetUsingTouch(FALSE);
    return FALSE;
  }
  if (pressed & KEY_A) {
    GPowerApp_FlashYesNo(w, w->answer);
    QJL_SndSEPlay(SE_DECIDE);
    GCTX_HIDSetUsingTouch(FALSE);
    return TRUE;
  }
  if (pressed & KEY_B) {
    // B means no, whichever window is highlighted.
    GPowerApp_FlashYesNo(w, 1);
    QJL_SndSEPlay(SE_CANCEL);
    GCTX_HIDSetUsingTouch(FALSE);
    return TRUE;
  }
  return FALSE;
}

static BOOL GPowerApp_IsYesNoFlashFinished(const GPowerAppWork *w) {
  const AppTaskMenuWin *m = w->yesNo[w->answer & 1];
  // A missing window counts as finished, so the state cannot hang on it.
  return !m || AppTaskMenuWin_IsFlashFinished(m);
}

// ---------------------------------------------------------------- the selection

static BOOL GPowerApp_IsAborted(const GPowerAppWork *w) {
  // Without a system pointer the screen does not abort.
  return w->param->system && GSYS_IsLowBatteryHaloxOff(w->param->system);
}

static BOOL GPowerApp_ForestOpen(const GPowerAppWork *w) { return !(w->flags & F_NO_FOREST); }

// Only starts the press animation. SEQ_RETURN waits for it to end before the screen closes.
static void GPowerApp_PressReturn(GPowerAppWork *w, BOOL touch) {
  GPowerApp_SetActorAnim(w->actors[ACTOR_RETURN], ANIM_RETURN_PRESSED);
  w->seq = SEQ_RETURN;
  QJL_SndSEPlay(SE_CANCEL);
  GCTX_HIDSetUsingTouch(touch);
}

static BOOL GPowerApp_IsChoosable(const GPowerAppWork *w, s32 c) {
  return c == CURSOR_FOREST ? GPowerApp_ForestOpen(w) : c >= 0 && c < w->powerCount;
}

// The powers and the forest form a ring. With two powers and the forest open, up goes 1, 0, 3, 1.
// With the forest closed, 0 wraps to the last power. With no power the cursor stays on the forest.
static s32 GPowerApp_CursorUp(const GPowerAppWork *w, s32 c) {
  if (c == CURSOR_FOREST) return w->powerCount > 0 ? w->powerCount - 1 : c;
  if (c > 0) return c - 1;
  return GPowerApp_ForestOpen(w) ? CURSOR_FOREST : w->powerCount - 1;
}

// The same ring the other way: with two powers, 0, 1, 3, 0. Slot 2 is passed over because it is
// empty.
static s32 GPowerApp_CursorDown(const GPowerAppWork *w, s32 c) {
  if (c == CURSOR_FOREST) return w->powerCount > 0 ? 0 : c;
  if (c + 1 < w->powerCount) return c + 1;
  return GPowerApp_ForestOpen(w) ? CURSOR_FOREST : 0;
}

static s32 GPowerApp_CheckTouch(void) { return QJL_HIDGetTouchPressedRect(sGPowerAppSelectTouchRects); }

// Handles a pending refresh and touch first, and keys only if neither did something. The locals
// collect the outcome: chosen starts the decide animation, refresh repaints the palettes at the
// end.
static void GPowerApp_UpdateSelect(GPowerAppWork *w) {
  const s32 previous = w->cursor;
  BOOL acted = FALSE, refresh = FALSE, chosen = FALSE;
  if (w->flags & F_REFRESH) {
    w->flags &= ~F_REFRESH;
    refresh = TRUE;
    // Skips the keys for this frame, so the press that closed a message is not read again here.
    // Touch is still checked.
    acted = TRUE;
  }
  const s32 hit = GPowerApp_CheckTouch();
  if (hit >= 0) {
    // -1 means no button; -2 means an empty power or the closed forest was touched.
    s32 button = -1;
    if (hit <= 2)
      button = hit < w->powerCount ? hit : -2;
    else if (hit == 3 || hit == 4)
      button = GPowerApp_ForestOpen(w) ? CURSOR_FOREST : -2;
    if (hit == 5) {
      GPowerApp_PressReturn(w, TRUE);
      return;
    }
    if (button >= 0) {
      w->cursor = button;
      w->flags |= F_CURSOR;
      QJL_SndSEPlay(SE_DECIDE);
      GCTX_HIDSetUsingTouch(TRUE);
      refresh = chosen = TRUE;
      acted = TRUE;
    } else if (button == -2) {
      // The touched button cannot be chosen, so the cursor is hidden. The palette is cleared next
      // frame through F_REFRESH, as refresh stays FALSE here.
      w->flags = (w->flags & ~F_CURSOR) | F_REFRESH;
      acted = TRUE;
    }
  }
  if (!acted) {
    const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
    // With the cursor hidden, the first key press brings it back and does not move or choose. B is
    // not held back by this and still returns on the same press.
    if (!(w->flags & F_CURSOR) && pressed) {
      w->flags |= F_CURSOR;
      QJL_SndSEPlay(SE_CURSOR);
      GCTX_HIDSetUsingTouch(FALSE);
      refresh = acted = TRUE;
    }
    const BOOL canMove = (w->flags & F_CURSOR) && !acted;
    if (typed & (KEY_UP | KEY_DOWN)) {
      if (canMove) {
        // Up wins if both directions come in one frame.
        w->cursor = (typed & KEY_UP) ? GPowerApp_CursorUp(w, w->cursor) : GPowerApp_CursorDown(w, w->cursor);
        if (w->cursor != previous) QJL_SndSEPlay(SE_CURSOR);
        GCTX_HIDSetUsingTouch(FALSE);
        refresh = TRUE;
      }
    } else if (pressed & KEY_B) {
      GPowerApp_PressReturn(w, FALSE);
      return;
    } else if (pressed & KEY_A) {
      GCTX_HIDSetUsingTouch(FALSE);
      // With no power in the festival view the cursor rests on the closed
      // forest button: it is never chosen.
      if (canMove && GPowerApp_IsChoosable(w, w->cursor)) {
        QJL_SndSEPlay(SE_DECIDE);
        chosen = TRUE;
      }
    }
  }
  if (chosen) {
    // The decide table is matched by exact frame, so a second choice must start from 0 or the
    // counter would run past the last entry.
    w->decideFrame = 0;
    w->seq = SEQ_DECIDE;
  }
  if (refresh) {
    // The old button is reset before the new one is lit. When both are the same button, the
    // reverse order would leave it unlit.
    GPowerApp_SetActorPalette(ButtonOf(w, previous), 0);
    if (w->flags & F_CURSOR) GPowerApp_SetActorPalette(ButtonOf(w, w->cursor), 2);
  }
}

// True when the animation ends.
static BOOL GPowerApp_UpdateDecideAnim(GPowerAppWork *w) {
  w->decideFrame++;
  for (const GPowerAppDecideFrame &f : sGPowerAppDecideFrames) {
    if (f.frame == -1) break;
    if ((u32)f.frame != w->decideFrame) continue;
    if (f.palette == -1) return TRUE;
    w->decidePalette = (u32)f.palette;
    break;
  }
  return FALSE;
}

// Back to the selection with the same cursor.
static void GPowerApp_BackToSelect(GPowerAppWork *w) {
  w->seq = SEQ_SELECT;
  w->flags |= F_REFRESH;
  GPowerApp_SetActorVisible(w->actors[ACTOR_RETURN], TRUE);
  if (GCTX_HIDIsUsingTouch()) {
    w->flags &= ~F_CURSOR;
    GPowerApp_SetActorPalette(ButtonOf(w, w->cursor), 0);
  }
}

// Checked only in the states that wait for the player, so slides and flashes run to their end
// first. It jumps to SEQ_END without closing the message; GPowerApp_Exit frees what is open.
static BOOL GPowerApp_CheckAbort(GPowerAppWork *w) {
  if (!GPowerApp_IsAborted(w)) return FALSE;
  w->flags |= F_ABORTED;
  w->seq = SEQ_END;
  return TRUE;
}

// Runs one state per frame; a change of seq takes effect on the next call.
static void GPowerApp_UpdateSeq(GPowerAppWork *w) {
  switch (w->seq) {
  case SEQ_START: w->seq = SEQ_SELECT; break;
  case SEQ_SELECT:
    if (!GPowerApp_CheckAbort(w)) GPowerApp_UpdateSelect(w);
    break;
  case SEQ_RETURN:
    if (!GPowerApp_IsActorAnimActive(w->actors[ACTOR_RETURN])) {
      w->decided = DECIDED_NONE;
      w->seq = SEQ_END;
    }
    break;
  case SEQ_DECIDE: {
    const BOOL ended = GPowerApp_UpdateDecideAnim(w);
    GPowerApp_SetActorPalette(ButtonOf(w, w->cursor), w->decidePalette);
    if (!ended) break;
    // The forest costs nothing here, so it needs no confirmation.
    if (w->cursor == CURSOR_FOREST) {
      w->decided = CURSOR_FOREST;
      w->seq = SEQ_END;
      break;
    }
    // The cursor's bit is shifted down and tested: with mask 2 and cursor 1, 2 >> 1 & 1 is 1 and
    // the power is too dear.
    const BOOL affordable = !(w->unaffordable >> w->cursor & 1);
    // The box is moved, put behind the bar and printed before it is shown, so it does not appear
    // at its resting place from the last time.
    w->messageOffset = MESSAGE_HIDDEN;
    GPowerApp_ScrollMessage(w, TRUE);
    GPowerApp_SetMessagePriority(0);
    GPowerApp_PrintMessage(w, affordable);
    GPowerApp_SetMessageVisible(TRUE);
    GPowerApp_SetActorVisible(w->actors[ACTOR_RETURN], FALSE);
    w->seq = affordable ? SEQ_ASK_IN : SEQ_POOR_IN;
    break;
  }
  case SEQ_POOR_IN:
    if (GPowerApp_ScrollMessage(w, TRUE)) {
      GPowerApp_SetMessagePriority(1);
      w->seq = SEQ_POOR_WAIT;
    }
    break;
  case SEQ_POOR_WAIT:
    if (GPowerApp_CheckAbort(w)) break;
    if (GPowerApp_CheckAnyInput()) {
      // The first step out is taken at once, and the bar goes back in front before the box moves
      // further.
      GPowerApp_ScrollMessage(w, FALSE);
      GPowerApp_SetMessagePriority(0);
      QJL_SndSEPlay(SE_CANCEL);
      w->seq = SEQ_POOR_OUT;
    }
    break;
  case SEQ_POOR_OUT:
    if (GPowerApp_ScrollMessage(w, FALSE)) {
      GPowerApp_SetMessagePriority(1);
      GPowerApp_SetMessageVisible(FALSE);
      GPowerApp_BackToSelect(w);
    }
    break;
  case SEQ_ASK_IN:
    if (GPowerApp_ScrollMessage(w, TRUE)) {
      GPowerApp_SetMessagePriority(1);
      GPowerApp_CreateYesNo(w);
      w->seq = SEQ_ASK;
    }
    break;
  case SEQ_ASK:
    if (GPowerApp_CheckAbort(w)) break;
    GPowerApp_UpdateYesNo(w);
    if (GPowerApp_UpdateYesNoInput(w)) w->seq = SEQ_ASK_FLASH;
    break;
  case SEQ_ASK_FLASH:
    GPowerApp_UpdateYesNo(w);
    if (GPowerApp_IsYesNoFlashFinished(w)) {
      GPowerApp_ScrollMessage(w, FALSE);
      GPowerApp_SetMessagePriority(0);
      // The windows go before the box leaves. The answer is kept in the work for SEQ_ASK_OUT.
      GPowerApp_FreeYesNo(w);
      w->seq = SEQ_ASK_OUT;
    }
    break;
  case SEQ_ASK_OUT:
    if (!GPowerApp_ScrollMessage(w, FALSE)) break;
    GPowerApp_SetMessagePriority(1);
    GPowerApp_SetMessageVisible(FALSE);
    GPowerApp_SetActorVisible(w->actors[ACTOR_RETURN], TRUE);
    if (w->answer == 0) {
      // Only here does a power become the decision, after yes and the full slide out. No leads
      // back to the selection with decided still at -1.
      w->decided = w->cursor;
      w->seq = SEQ_END;
    } else {
      GPowerApp_BackToSelect(w);
    }
    break;
  default: break;
  }
}

// The cursor's palette (2) pulses between colours B and A, 64 frames a turn.
static void GPowerApp_UpdatePaletteAnim(GPowerAppWork *w) {
  if (!(w->flags & F_PULSE)) return;
  // 65536 / 1024 = 64 frames for a full turn, and the mask wraps the phase to 0.
  w->pulsePhase = (w->pulsePhase + 1024) & 0xFFFF;
  // Maps the cosine from -4096..4096 to 0..4096, a weight in 1/4096 units. Phase 0 gives 4096,
  // which is colour B; half a turn gives 0, which is colour A.
  const s32 c = (FX_CosIdx((u16)w->pulsePhase) + 4096) / 2;
  for (u32 i = 0; i < PULSE_COLOURS; i++) {
    u16 out = 0;
    // The three channels of a colour have five bits each, at shifts 0, 5 and 10, and are blended
    // apart so none spills into the next. With a = 0, b = 31 and c = 2048 the channel is 31 * 2048
    // >> 12 = 15.
    for (u32 shift = 0; shift < 15; shift += 5) {
      const s32 a = w->colourA[i] >> shift & 31, b = w->colourB[i] >> shift & 31;
      out = (u16)(out | ((a + ((b - a) * c >> 12)) & 31) << shift);
    }
    w->blended[i] = out;
  }
  // Byte 64 is sprite palette 2, the one GPowerApp_SetActorPalette gives the cursor's button. The
  // buffer is part of the work, so it stays valid after this function returns.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, 64, w->blended, sizeof w->blended);
}

// The print queue's step, then each printed window whose jobs are done.
static void GPowerApp_UpdatePrint(GPowerAppWork *w) {
  PrintQueue_Main(w->printQueue);
  for (PrintWindow &p : w->windows) {
    if (!p.window || !p.pending) continue;
    // A window is flushed once its text is complete, so half-printed text is not shown. Until then
    // it stays pending for the next frame.
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window))) continue;
    BmpWin_FlushChar(p.window);
    p.pending = FALSE;
  }
}

static void GPowerApp_Update(GPowerAppWork *w) {
  GPowerApp_UpdateSeq(w);
  GPowerApp_UpdatePaletteAnim(w);
}

static void GPowerApp_UpdateFrame(GPowerAppWork *w) {
  GPowerApp_UpdatePrint(w);
  GPowerAppGraphic_Update(w->graphic);
  GPowerAppGraphic_Begin3D(w->graphic);
  GPowerAppGraphic_End3D(w->graphic);
}

// ---------------------------------------------------------------- the process

static int GPowerApp_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The overlay and the heap come first, since the work and everything made below live in that
  // heap. GPowerApp_Exit takes them down in the reverse order.
  QJL_OvlLoad(OVERLAY);
  QJL_HeapCreateChild(HEAP_PARENT, HEAP, HEAP_SIZE);
  auto *w = (GPowerAppWork *)QJL_ProcInitSubsystem(proc, sizeof(GPowerAppWork), HEAP);
  // Null pointers and zero offsets are what the rest of the set-up and the tear-down rely on.
  std::memset(w, 0, sizeof *w);
  w->heap = HEAP;
  w->param = (PassPowerAppParam *)param;
  w->graphic = GPowerAppGraphic_Create(0, Heap(w));
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, Heap(w));
  w->texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_TEXTS, Heap(w));
  w->names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_NAMES, Heap(w));
  w->words = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  w->yesNoTexts[0] = QJL_StrBufCreate(WORD_CHARS, Heap(w));
  w->yesNoTexts[1] = QJL_StrBufCreate(WORD_CHARS, Heap(w));
  if (w->texts) {
    QJL_MsgDataLoadStrbuf(w->texts, Message(MSG_YES), w->yesNoTexts[0]);
    QJL_MsgDataLoadStrbuf(w->texts, Message(MSG_NO), w->yesNoTexts[1]);
  }
  // Built after the font and the print queue, which it is given.
  w->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, w->font, w->printQueue, Heap(w));
  // Prints the first screen, so texts, names, words, font and queue must exist by now.
  GPowerApp_InitWork(w);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, Heap(w));
  return 1;
}

// The process steps: 0 waits for the opening wipe, 1 for the player's decision, 2 starts the
// closing wipe, 3 waits for it and returns 1. The screen itself is updated in each of them, also
// during the wipes.
static int GPowerApp_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (GPowerAppWork *)work;
  int finished = 0;
  switch (*seq) {
  case 0:
    if (QJL_WipeIsFinished()) *seq = 1;
    break;
  case 1:
    // Waits for the print queue too, so the closing wipe does not start with text still being
    // printed.
    if (w->seq == SEQ_END && PrintQueue_IsEmpty(w->printQueue)) *seq = 2;
    break;
  case 2:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, Heap(w));
    *seq = 3;
    break;
  default:
    if (QJL_WipeIsFinished()) finished = 1;
    break;
  }
  GPowerApp_Update(w);
  GPowerApp_UpdateFrame(w);
  return finished;
}

// The queue is run until it has no job for a window's bitmap before that window is freed, as a job
// left over would draw into freed memory. The print queue must therefore still exist.
static void GPowerApp_FreeWindows(GPowerAppWork *w) {
  for (PrintWindow &p : w->windows) {
    if (!p.window) continue;
    while (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window))) PrintQueue_Main(w->printQueue);
    BmpWin_Free(p.window);
    p = {};
  }
}

// Users go before what they use: sprites before their bitmaps, labels before the sprite system,
// and actors before the palettes, characters and cells they refer to.
static void GPowerApp_FreeObj(GPowerAppWork *w) {
  for (GPowerAppLabel &l : w->labels) {
    if (l.sprite) BmpOam_ActorDel(l.sprite);
    if (l.bitmap) QJL_BitmapFree(l.bitmap);
    l = {};
  }
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  // Slots 0, 3 and 6 are palettes, 1 and 4 characters, 2 and 5 cells.
  const u32 kinds[RESOURCES] = {0, 1, 2, 0, 1, 2, 0};
  for (u32 i = 0; i < RESOURCES; i++) {
    // Slots whose load was not reached hold NONE and have nothing to free.
    if (w->resources[i] == NONE) continue;
    if (kinds[i] == 0) ClActSys_FreePltt(w->resources[i]);
    if (kinds[i] == 1) ClActSys_FreeChars(w->resources[i]);
    if (kinds[i] == 2) ClActSys_FreeCellAnims(w->resources[i]);
    w->resources[i] = NONE;
  }
}

// Writes the result into the caller's parameter. An abort comes first, then a power, the forest,
// and 0 for return. The chosen field is written only for a power, so the caller should read it
// only with that answer.
static void GPowerApp_FreeWork(GPowerAppWork *w) {
  PassPowerAppParam *p = w->param;
  if (w->flags & F_ABORTED) {
    p->answer = PASS_POWER_ANSWER_RESET;
  } else if (w->decided >= 0 && w->decided < CURSOR_FOREST && w->decided < w->powerCount) {
    p->answer = PASS_POWER_ANSWER_ACTIVATE;
    p->chosen = (s32)p->stored[w->decided];
  } else if (w->decided == CURSOR_FOREST) {
    p->answer = PASS_POWER_ANSWER_HUB;
  } else {
    p->answer = 0;
  }
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
}

// The result is stored first, while the work still exists. Windows need the print queue to drain,
// and the yes and no windows go before their shared resources. The work is released before its
// heap is deleted, and the overlay is unloaded last.
static int GPowerApp_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (GPowerAppWork *)work;
  GPowerApp_FreeWork(w);
  GPowerApp_FreeWindows(w);
  GPowerApp_FreeObj(w);
  if (w->texts) QJL_MsgDataFree(w->texts);
  if (w->names) QJL_MsgDataFree(w->names);
  if (w->words) QJL_WordSetSystemFree(w->words);
  GPowerApp_FreeYesNo(w);
  if (w->printQueue) {
    PrintQueue_Clear(w->printQueue);
    PrintQueue_Free(w->printQueue);
  }
  if (w->font) QJL_FontFree(w->font);
  for (QJL_StrBuf *s : w->yesNoTexts)
    if (s) QJL_StrBufFree(s);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  GPowerAppGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS GPOWER_APP_PROC_FUNCTIONS = {GPowerApp_Init, GPowerApp_Main, GPowerApp_Exit};

} // namespace QZ_NS
