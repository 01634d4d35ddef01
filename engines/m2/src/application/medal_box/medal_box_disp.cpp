// The medal box's screens: the medal columns, names and numbers below, the
// information panel above, their graphics, sprites and text windows.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The asset is read straight over an array of these, so field order and sizes must agree with its
// layout string, which also adds up to 40 bytes.
struct MedalBoxBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
};
static_assert(sizeof(MedalBoxBGSetup) == 40, "a layer's set-up");

// The eight layers, the display set-up, and the places of a column's five
// rows: medals, favourite marks, names (pixels) and numbers (characters).
QZ_MACHDATA MedalBoxBGSetup sMedalBoxBGs[MEDALBOX_BG_COUNT] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxBGs", sMedalBoxBGs, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32")
QZ_MACHDATA QJL_BGSysVRAMBanks sMedalBoxVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxVRAMConfig", sMedalBoxVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sMedalBoxLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxLCDConfig", sMedalBoxLCDConfig, "s32*4")
QZ_MACHDATA s32 sMedalBoxMedalPos[MEDALBOX_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxMedalPos", sMedalBoxMedalPos, "s32")
QZ_MACHDATA s32 sMedalBoxFavoritePos[MEDALBOX_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxFavoritePos", sMedalBoxFavoritePos, "s32")
QZ_MACHDATA s32 sMedalBoxNamePos[MEDALBOX_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxNamePos", sMedalBoxNamePos, "s32")
QZ_MACHDATA s32 sMedalBoxNumberPos[MEDALBOX_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_disp_sMedalBoxNumberPos", sMedalBoxNumberPos, "s32")

namespace {

// PIXEL is one pixel in fixed point with 12 fraction bits; shifting right by 12 gives whole pixels
// again.
enum : s32 { PIXEL = 4096, SWEEP_END = -511 };

enum : u32 {
  WND_OBJ = 4,
  FONT_ARC = 23,
  FONT_FILE = 0,
  TEXT_PALETTE_FILE = 5,
  UI_ARC = 82,
  MSG_UI = 78,
  MSG_NAMES = 83,
  MSG_TEXTS = 80,
  MSG_HINTS = 81,
  MSG_RANK = 0,
  MSG_OBTAINED = 1,
  MSG_KNOWN = 2,
  MSG_NEXT_RANK = 3,
  MSG_COUNT = 4,
  MSG_OBTAINED_LABEL = 18,
  MSG_KNOWN_LABEL = 19,
  MSG_DATE = 20,
  NAME_COLOUR = 2145,
  INFO_COLOUR = 1088,
  TILE_BLANK = 10,
  FAVORITE_NUMBER_PALETTE = 8,
  TEXT_PALETTE_ROW = 11,
  WINDOW_PALETTE = 15,
  SE_MESSAGE_CLOSED = 1351,
  SWEEP_STEP = 10,
  SWEEP_WAIT = 100,
  SWEEP_WAIT_RANGE = 40,
  TEXT_CHARS = 512,
  PRINT_MODE = PRINTSYS_KEYS | PRINTSYS_TOUCH,
};

// The resource ids: each set's characters, palette and cells.
enum : u32 {
  RES_MEDAL_CHR,
  RES_MEDAL_PAL,
  RES_MEDAL_CEL,
  RES_MARK_CHR,
  RES_MARK_PAL,
  RES_MARK_CEL,
  RES_BUTTON_CHR,
  RES_BUTTON_PAL,
  RES_BUTTON_CEL,
  RES_MENU_CHR,
  RES_MENU_CEL,
};

// The cell-actor system: both engines' OAM whole.
const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

// Null stands both for an index out of range and for an actor that could not be made, so Show and
// Place quietly do nothing in either case.
ClActor *Act(MedalBoxAppWork *w, u32 i) { return i < MEDALBOX_ACTORS ? w->actors[i] : nullptr; }

void Show(MedalBoxAppWork *w, u32 i, BOOL on) {
  if (ClActor *a = Act(w, i)) ClActor_SetVisible(a, on);
}

void Place(MedalBoxAppWork *w, u32 i, s32 x, s32 y, u16 surface) {
  if (ClActor *a = Act(w, i)) ClActor_SetSurfacePos(a, (s16)x, (s16)y, surface);
}

// Tells whether the layer of a set-up row exists. Loads, windows and clean-up ask this first, so a
// row without a layer is skipped throughout.
BOOL Layer(u32 row) { return QJL_BGSysIsScrHeapExists(MedalBoxApp_GetBG(row)) != nullptr; }

// The caller gets a buffer to free in both cases: without message data it is a fresh one in place
// of the text.
QJL_StrBuf *Load(QJL_MsgData *msg, u32 id, HeapID heap) {
  if (msg) return QJL_MsgDataLoadStrbufNew(msg, id);
  return QJL_StrBufCreate(1, heap);
}

// Text is queued rather than drawn at once. The pending mark tells MedalBoxApp_FlushPrintWindows
// to send the window to video memory when the queue has finished with its bitmap.
void Print(MedalBoxAppWork *w, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u16 colour) {
  MedalBoxPrintWindow &p = w->printWindows[window];
  if (!p.bmpWin || !w->queue || !w->font) return;
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(p.bmpWin), x, y, text, w->font, colour);
  p.printPending = 1;
}

// A text with up to three numbers in its word slots.
void PrintWords(MedalBoxAppWork *w, u32 id, s32 x, s32 y, const s32 *values, const u32 *digits, const u32 *modes,
                u32 n, BOOL rightAligned) {
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(w->heapId);
  QJL_StrBuf *raw = Load(w->msgUi, id, w->heapId), *out = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
  for (u32 i = 0; i < n; i++) WordSetNumber(words, i, values[i], digits[i], modes[i], FALSE);
  QJL_WordSetFormatStrbuf(words, out, raw);
  // The width is measured on the formatted text, because the numbers put into the slots change it.
  // For right-aligned text x is the right edge.
  if (rightAligned && w->font) x -= (s32)QJL_FontGetBlockWidth(out, w->font, 0);
  Print(w, 1, x, y, out, INFO_COLOUR);
  QJL_StrBufFree(out);
  QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(words);
}

// The text ends at `right`: with an edge of 232 and a width of 60 it starts at 172. Without a font
// the width counts as 0, and Print then draws nothing.
void PrintRight(MedalBoxAppWork *w, QJL_MsgData *msg, u32 id, s32 right, s32 y) {
  QJL_StrBuf *s = Load(msg, id, w->heapId);
  const s32 width = w->font ? (s32)QJL_FontGetBlockWidth(s, w->font, 0) : 0;
  Print(w, 1, right - width, y, s, INFO_COLOUR);
  QJL_StrBufFree(s);
}

// Both calls touch display memory, so they run from the vertical blank task rather than from
// ProcMain.
void VBlankTask(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Row `row` of a palette file replaces row `to` of palette memory.
void ReplaceRow(QJL_ArcTool *arc, u32 file, u32 type, u32 row, u32 to, HeapID heap) {
  // A palette row is 16 colours of two bytes, hence 32 bytes. Row 3 to row 1 copies from byte 96
  // of the file to byte 32 of palette memory. An empty member is skipped.
  if (arc && QJL_ArcToolGetDataLength(arc, file)) QJL_G2DIOLoadArcVCLR(arc, file, type, row * 32, to * 32, 32, heap);
}

void LoadChars(QJL_ArcTool *arc, u32 file, u32 row, HeapID heap) {
  if (arc && Layer(row) && QJL_ArcToolGetDataLength(arc, file))
    QJL_BGSysLoadArcVCGRStatic(arc, file, MedalBoxApp_GetBG(row), 0, 0, FALSE, heap);
}

void LoadScreen(QJL_ArcTool *arc, u32 file, u32 row, HeapID heap) {
  if (arc && Layer(row) && QJL_ArcToolGetDataLength(arc, file))
    loadBGScrToVramByFileNoReserveNegAlign(arc, file, MedalBoxApp_GetBG(row), 0, 0, FALSE, heap);
}

// Creates the layers before loading anything into them, since the loaders skip a row whose layer
// does not exist. The layers are switched on at the very end, after their contents are in place.
void MedalBoxApp_InitBG(MedalBoxAppWork *w) {
  QJL_BGSysCreate(w->heapId);
  QJL_BGSysSetLCDConfig(&sMedalBoxLCDConfig);
  for (const MedalBoxBGSetup &s : sMedalBoxBGs) {
    // A row whose frame number is out of range makes no layer.
    if (s.frame >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
  }
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MEDALBOX_GFX_ARC, w->heapId);
  LoadChars(arc, 3, 0, w->heapId);
  LoadScreen(arc, 7, 0, w->heapId);
  LoadChars(arc, 3, 1, w->heapId);
  LoadScreen(arc, 8, 1, w->heapId);
  LoadScreen(arc, 6, 2, w->heapId);
  LoadChars(arc, 4, 4, w->heapId);
  LoadScreen(arc, 10, 4, w->heapId);
  LoadScreen(arc, 11, 5, w->heapId);
  LoadScreen(arc, 9, 6, w->heapId);
  const u32 rank = MedalBoxApp_GetRankPalette(w);
  if (arc && QJL_ArcToolGetDataLength(arc, 0)) QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, w->heapId);
  // Follows the full palette load, which would otherwise overwrite it. Row 1 takes the colours of
  // the current rank: rank 2 uses row 3 of the file.
  ReplaceRow(arc, 0, G2DIO_PLTT_MAIN_BG, rank + 1, 1, w->heapId);
  if (arc && QJL_ArcToolGetDataLength(arc, 1)) QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, w->heapId);
  if (arc) QJL_ArcToolFree(arc);
  // The text colours go in after the main palette for the same reason, into the row set aside for
  // them.
  if (QJL_ArcSysGetDataLength(FONT_ARC, TEXT_PALETTE_FILE))
    QJL_BGSysLoadVCLRDefault(FONT_ARC, TEXT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE_ROW * 32, 32, w->heapId);
  if (Layer(1)) QJL_BGSysSetBGPriority(MedalBoxApp_GetBG(1), 2);
  // The upper panel's plane 1 shows through over the rest.
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 15, 15);
  // InitGraphics turned the planes off, so until this loop nothing half loaded can be seen.
  for (u32 row = 0; row < MEDALBOX_BG_COUNT; row++)
    if (Layer(row)) QJL_BGSysSetBGEnabled(MedalBoxApp_GetBG(row), TRUE);
}

// Like Pltt and Cells, gives -1 when the archive or member is missing. MakeActor then makes no
// actor from it, and FreeObj has nothing to free.
s32 Chars(QJL_ArcTool *arc, u32 file, u32 vram, HeapID heap) {
  return arc && QJL_ArcToolGetDataLength(arc, file) ? ClActSys_LoadChars(arc, file, FALSE, vram, heap) : -1;
}
s32 Pltt(QJL_ArcTool *arc, u32 file, u32 vram, u32 row, HeapID heap) {
  return arc && QJL_ArcToolGetDataLength(arc, file) ? ClActSys_LoadPlttEx(arc, file, vram, row * 32, heap) : -1;
}
s32 Cells(QJL_ArcTool *arc, u32 cell, u32 anim, HeapID heap) {
  return arc && QJL_ArcToolGetDataLength(arc, cell) && QJL_ArcToolGetDataLength(arc, anim)
             ? ClActSys_LoadCellAnims(arc, cell, anim, heap)
             : -1;
}

// Sets up the cell-actor system, then loads the characters, palettes and cells that InitActors
// builds from. The medal set goes to both engines because medals stand in the columns and also on
// the information panel; the other sets go to the main engine.
void MedalBoxApp_InitObj(MedalBoxAppWork *w) {
  ClActSys_Create(&kClActSetup, &sMedalBoxVRAMConfig, w->heapId);
  w->actorUnit = ClActUnit_Create(128, 1, w->heapId);
  ClActUnit_UseSystemRenderer(w->actorUnit);
  // The work was zeroed, and 0 passes for a valid id, so the ids are set to -1 before loading. An
  // archive that does not open leaves its set at -1.
  for (s32 &r : w->resources) r = -1;
  const u32 rank = MedalBoxApp_GetRankPalette(w);
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MEDALBOX_MEDAL_ARC, w->heapId)) {
    w->resources[RES_MEDAL_CHR] = Chars(a, 1, CLACT_VRAM_BOTH, w->heapId);
    w->resources[RES_MEDAL_PAL] = Pltt(a, 0, CLACT_VRAM_BOTH, 0, w->heapId);
    w->resources[RES_MEDAL_CEL] = Cells(a, 2, 3, w->heapId);
    QJL_ArcToolFree(a);
  }
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MEDALBOX_GFX_ARC, w->heapId)) {
    w->resources[RES_MARK_CHR] = Chars(a, 5, CLACT_VRAM_MAIN, w->heapId);
    w->resources[RES_MARK_PAL] = Pltt(a, 2, CLACT_VRAM_MAIN, 6, w->heapId);
    // The marks' palette was loaded from row 6, so row 9 is where its own row 3 belongs. That row
    // is swapped for the one of the current rank, rank 1 taking row 4 of the file. The swap must
    // come after the load.
    ReplaceRow(a, 2, G2DIO_PLTT_MAIN_OBJ, rank + 3, 9, w->heapId);
    w->resources[RES_MARK_CEL] = Cells(a, 12, 13, w->heapId);
    QJL_ArcToolFree(a);
  }
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(UI_ARC, w->heapId)) {
    w->resources[RES_BUTTON_CHR] = Chars(a, 20, CLACT_VRAM_MAIN, w->heapId);
    w->resources[RES_BUTTON_PAL] = Pltt(a, 19, CLACT_VRAM_MAIN, 10, w->heapId);
    w->resources[RES_BUTTON_CEL] = Cells(a, 23, 26, w->heapId);
    // The menu has no palette id of its own; its actor is made with the buttons' palette.
    w->resources[RES_MENU_CHR] = Chars(a, 175, CLACT_VRAM_MAIN, w->heapId);
    w->resources[RES_MENU_CEL] = Cells(a, 174, 173, w->heapId);
    QJL_ArcToolFree(a);
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

ClActor *MakeActor(MedalBoxAppWork *w, u32 chr, u32 pal, u32 cel, s32 x, s32 y, u32 seq, u8 priority, u8 bgPriority,
                   u16 surface) {
  // One missing part is enough to make no actor. The null is stored like an actor, and Act's
  // callers allow for it.
  if (!w->actorUnit || w->resources[chr] < 0 || w->resources[pal] < 0 || w->resources[cel] < 0) return nullptr;
  const ClActorSetup s = {(s16)x, (s16)y, (u16)seq, priority, bgPriority};
  return ClActor_Create(w->actorUnit, (u16)w->resources[chr], (u16)w->resources[pal], (u16)w->resources[cel], &s,
                        surface, w->heapId);
}

} // namespace

// ---------------------------------------------------------------- places and tables

u32 MedalBoxApp_GetBG(u32 row) { return row < MEDALBOX_BG_COUNT ? sMedalBoxBGs[row].frame : BG_NONE; }

// Places run down a column and then on to the next. The table holds the positions for the second
// column, slot 1, and the others lie 80 pixels apart: place 2 is 80 to the left, place 7 on the
// table's position, place 12 80 to the right.
void MedalBoxApp_GetMedalPos(u32 place, s32 *out) {
  const u32 r = place % MEDALBOX_ROWS;
  out[0] = sMedalBoxMedalPos[r][0] + ((s32)(place / MEDALBOX_ROWS) - 1) * 80;
  out[1] = sMedalBoxMedalPos[r][1];
}

void MedalBoxApp_GetFavoritePos(u32 row, s32 *out) {
  out[0] = sMedalBoxFavoritePos[row % MEDALBOX_ROWS][0];
  out[1] = sMedalBoxFavoritePos[row % MEDALBOX_ROWS][1];
}

void MedalBoxApp_GetNamePos(u32 row, s32 *out) {
  out[0] = sMedalBoxNamePos[row % MEDALBOX_ROWS][0];
  out[1] = sMedalBoxNamePos[row % MEDALBOX_ROWS][1];
}

// Every medal actor has a frame actor at the same place number, so the two are shown and hidden as
// a pair.
u32 MedalBoxApp_GetWindowActor(u32 place) { return place + MEDALBOX_ACT_FRAME; }

// Used as an offset into the palette files' rank rows. A rank at or past MEDAL_RANK_MAX is held to
// the last row, which differs between editions, so the offset cannot run on with the rank.
u32 MedalBoxApp_GetRankPalette(MedalBoxAppWork *w) {
  const u32 rank = w->medalBox ? MedalBox_GetRank(w->medalBox) : 0;
  if (rank >= MEDAL_RANK_MAX) return kIsMorvane2 ? 5 : 4;
  return rank;
}

// ---------------------------------------------------------------- setting up

void MedalBoxApp_InitData(MedalBoxAppWork *w) {
  // Found before the graphics are set up, because the layer and actor palettes are chosen by the
  // rank read from it.
  w->medalBox = SaveControl_GetMedalBox(GameData_GetSaveControl(w->param->gameData));
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, w->heapId);
  w->msgUi = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_UI, w->heapId);
  w->msgNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_NAMES, w->heapId);
  w->msgTexts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_TEXTS, w->heapId);
  w->msgHints = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_HINTS, w->heapId);
  MedalBoxDataSys_Init(&w->data, w->param->gameData, w->heapId);
  // Init leaves the list in medal number order; this puts it in date order, oldest first, before
  // InitColumn looks up a place.
  MedalBoxDataSys_Sort(&w->data, 0);
  w->panelOffset = -160 * PIXEL;
  w->cursorEdge = 0;
  w->printing = 0;
}

void MedalBoxApp_InitGraphics(MedalBoxAppWork *w) {
  G2_BlendNone();
  G2S_BlendNone();
  // Inside the object window every plane shows, outside it plane 1 is left out. Plane 1 of the
  // main screen is therefore seen just through the shapes of the frame actors, which InitActors
  // puts in object-window mode.
  G2_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  GX_SetVisibleWnd(WND_OBJ);
  GXS_SetVisibleWnd(0);
  QJL_BGSysSetVRAMBanks(&sMedalBoxVRAMConfig);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysEnableEngines();
  // Planes stay off on both screens while their memory is being filled; InitBG and InitObj turn
  // them on again.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  // Layers come first, then the window allocator, then the actors. The Free functions undo this in
  // the opposite order.
  MedalBoxApp_InitBG(w);
  BmpWin_InitAllocator(w->heapId);
  MedalBoxApp_InitObj(w);
  AppPrintsysCommon_Init(&w->msgAdvance, PRINT_MODE);
  // Added last, as the task updates the layer and cell-actor systems from the next blank on and
  // both must exist by then.
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 0);
}

void MedalBoxApp_InitPrint(MedalBoxAppWork *w) {
  w->stream = nullptr;
  w->printTasks = QJL_TCBExMgrCreate(w->heapId, w->heapId, 1, 4);
  w->queue = PrintQueue_CreateDefault(w->heapId);
  w->keyCursor = KeyCursor_Create(15, TRUE, TRUE, w->heapId);
}

// Makes the actors in fixed index ranges that the drawing code addresses by place. Medals, the
// cursor, the favourite mark, the sparkles and the panel's medal start hidden, and the drawing
// code shows them when there is something to show.
void MedalBoxApp_InitActors(MedalBoxAppWork *w) {
  for (u32 i = 0; i < MEDALBOX_PLACES; i++) {
    s32 p[2];
    MedalBoxApp_GetMedalPos(i, p);
    w->actors[MEDALBOX_ACT_MEDAL + i] = MakeActor(w, RES_MEDAL_CHR, RES_MEDAL_PAL, RES_MEDAL_CEL, p[0], p[1], 0, 2, 1, 0);
    Show(w, MEDALBOX_ACT_MEDAL + i, FALSE);
    w->actors[MEDALBOX_ACT_FRAME + i] = MakeActor(w, RES_MEDAL_CHR, RES_MEDAL_PAL, RES_MEDAL_CEL, p[0], p[1], 1, 3, 1, 0);
    // In this mode the frame's picture is not drawn; its shape opens the object window that lets
    // plane 1 through over the medal.
    if (ClActor *a = Act(w, MEDALBOX_ACT_FRAME + i)) ClActor_SetObjMode(a, GX_OAM_MODE_OBJWND);
  }
  // The x of 60 is the slider's zero point. DrawColumns adds sliderPos to the same 60, so the two
  // must change together.
  w->actors[MEDALBOX_ACT_KNOB] = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, 60, 180, 0, 0, 0, 0);
  w->actors[MEDALBOX_ACT_BAR] = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, 116, 180, 1, 1, 0, 0);
  w->actors[MEDALBOX_ACT_CURSOR] = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, 0, 0, 2, 0, 3, 0);
  Show(w, MEDALBOX_ACT_CURSOR, FALSE);
  s32 f[2];
  MedalBoxApp_GetFavoritePos(0, f);
  w->actors[MEDALBOX_ACT_FAVORITE] = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, f[0], f[1], 3, 0, 1, 0);
  Show(w, MEDALBOX_ACT_FAVORITE, FALSE);
  for (u32 i = 0; i < MEDALBOX_SPARKLES; i++) {
    // Sparkles are made ready to animate but are left hidden and stopped.
    ClActor *a = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, 0, 0, 4, 1, 3, 0);
    w->actors[MEDALBOX_ACT_SPARKLE + i] = a;
    if (a) ClActor_SetAutoAnim(a, TRUE), ClActor_SetVisible(a, FALSE), ClActor_StopAnim(a);
  }
  w->actors[MEDALBOX_ACT_LID] = MakeActor(w, RES_MARK_CHR, RES_MARK_PAL, RES_MARK_CEL, 128, 96, 5, 0, 0, 0);
  const struct {
    u32 index;
    s32 x;
    u32 seq;
  } buttons[] = {{MEDALBOX_ACT_RETURN, 232, 1}, {MEDALBOX_ACT_LEFT, 32, 4}, {MEDALBOX_ACT_RIGHT, 176, 5},
                 {MEDALBOX_ACT_CLOSE, 208, 0}};
  for (const auto &b : buttons) {
    w->actors[b.index] = MakeActor(w, RES_BUTTON_CHR, RES_BUTTON_PAL, RES_BUTTON_CEL, b.x, 168, b.seq, 0, 0, 0);
    if (ClActor *a = Act(w, b.index)) ClActor_SetAutoAnim(a, TRUE);
  }
  // Shares the buttons' palette, so it is missing if that palette did not load, even when its own
  // characters and cells did.
  w->actors[MEDALBOX_ACT_MENU] = MakeActor(w, RES_MENU_CHR, RES_BUTTON_PAL, RES_MENU_CEL, 0, 168, 0, 0, 0, 0);
  if (ClActor *a = Act(w, MEDALBOX_ACT_MENU)) ClActor_SetAutoAnim(a, TRUE), ClActor_SetVisible(a, TRUE);
  // The one actor here placed on surface 1. It uses the medal set, which was loaded for both
  // engines for this purpose.
  w->actors[MEDALBOX_ACT_INFO] = MakeActor(w, RES_MEDAL_CHR, RES_MEDAL_PAL, RES_MEDAL_CEL, 44, 70, 0, 0, 0, 1);
  Show(w, MEDALBOX_ACT_INFO, FALSE);
}

void MedalBoxApp_InitWindows(MedalBoxAppWork *w) {
  // 32 by 24 characters cover a whole screen, so names and panel text can be placed in plain
  // screen pixels.
  if (Layer(3)) w->nameWindow = BmpWin_CreateDynamic(MedalBoxApp_GetBG(3), 0, 0, 32, 24, WINDOW_PALETTE, 0);
  if (Layer(7)) w->infoWindow = BmpWin_CreateDynamic(MedalBoxApp_GetBG(7), 0, 0, 32, 24, WINDOW_PALETTE, 0);
  // Index 0 is the names and index 1 the information panel. Print takes these numbers, and
  // PrintWords and PrintRight have 1 built in.
  w->printWindows[0] = {w->nameWindow, 0};
  w->printWindows[1] = {w->infoWindow, 0};
  for (BmpWin *b : {w->nameWindow, w->infoWindow})
    if (b) BmpWin_FlushMap(b);
}

// Reopens the box at the column of the medal stored as the cursor: place 12 lies in column 12 / 5
// = 2. With no stored medal, or one that is not in the list, it starts at column 0.
void MedalBoxApp_InitColumn(MedalBoxAppWork *w) {
  const u32 medal = GameData_GetMedalBoxCursor(w->param->gameData);
  const u32 place = medal == MEDAL_NONE ? MEDALBOX_NO_PLACE : MedalBoxDataSys_FindMedal(&w->data, (u8)medal);
  w->currentColumn = place == MEDALBOX_NO_PLACE ? 0 : (u16)(place / MEDALBOX_ROWS);
  MedalBoxApp_DrawColumns(w, TRUE, TRUE);
}

// ---------------------------------------------------------------- drawing

void MedalBoxApp_ClearNames(MedalBoxAppWork *w) {
  // Clears the window at once instead of waiting for the queue, so the pending mark is dropped too
  // and the window is not sent a second time.
  if (!w->nameWindow) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->nameWindow), 0);
  BmpWin_FlushChar(w->nameWindow);
  w->printWindows[0].printPending = 0;
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(w->nameWindow));
}

// Marks the window even when no name was printed, so that a bitmap that was just cleared still
// reaches the screen.
void MedalBoxApp_FlushNames(MedalBoxAppWork *w) {
  if (w->nameWindow) w->printWindows[0].printPending = 1;
}

void MedalBoxApp_PrintName(MedalBoxAppWork *w, u32 medal, u32 row) {
  // Names belong to the detail view; in the other view the call does nothing.
  if (w->viewMode != MEDALBOX_VIEW_DETAIL) return;
  QJL_StrBuf *s = Load(w->msgNames, medal, w->heapId);
  s32 p[2];
  MedalBoxApp_GetNamePos(row, p);
  Print(w, 0, p[0], p[1], s, NAME_COLOUR);
  QJL_StrBufFree(s);
}

// Fills the slots from the list around currentColumn, which stands in slot 1. The detail view uses
// three slots, the other view five. moveKnob brings the slider in line with the column.
void MedalBoxApp_DrawColumns(MedalBoxAppWork *w, BOOL redrawNames, BOOL moveKnob) {
  const u32 slots = w->viewMode == MEDALBOX_VIEW_DETAIL ? 3 : 5;
  const s32 columns = w->data.columnCount ? w->data.columnCount : 1;
  if (redrawNames && w->nameWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->nameWindow), 0);
  // Hidden first; DrawColumn shows it again if the favourite is in the named column.
  Show(w, MEDALBOX_ACT_FAVORITE, FALSE);
  for (u32 s = 0; s < slots; s++) {
    // Slot 0 is the column before the current one, and the list wraps at both ends. With four
    // columns, column 0 draws 3, 0, 1 and column 3 draws 2, 3, 0.
    s32 c = (s32)w->currentColumn + (s32)s - 1;
    if (c < 0) c = columns - 1;
    c %= columns;
    MedalBoxApp_DrawColumn(w, (u32)c, s, redrawNames);
  }
  if (redrawNames) MedalBoxApp_FlushNames(w);
  if (moveKnob) {
    // With a single column the divisor is held at 1, which avoids dividing by zero and leaves the
    // knob at its start.
    const s32 last = columns > 1 ? columns - 1 : 1;
    // Spreads the columns evenly over the slider. With five columns, column 2 gives 2 / 4, half of
    // MEDALBOX_SLIDER_MAX, rounded down by the shift.
    w->sliderPos = (u32)(((s32)MEDALBOX_SLIDER_MAX * (s32)PIXEL * (s32)w->currentColumn / last) >> 12);
    Place(w, MEDALBOX_ACT_KNOB, (s32)w->sliderPos + 60, 180, 0);
  }
}

// Fetches one column of the list into a slot and brings its medals, frames and numbers up to date.
// An empty row is cleared as carefully as a full one is drawn, because the slot may still show the
// column it held before.
void MedalBoxApp_DrawColumn(MedalBoxAppWork *w, u32 column, u32 slot, BOOL printNames) {
  if (slot >= MEDALBOX_SLOTS) return;
  MedalBoxColumn &col = w->slots[slot];
  MedalBoxDataSys_GetColumn(&w->data, &col, (u8)column);
  // Only slot 1 in the detail view carries names and the favourite mark.
  const BOOL named = w->viewMode == MEDALBOX_VIEW_DETAIL && slot == 1;
  const u32 numbers = MedalBoxApp_GetBG(2);
  BOOL favouriteMet = FALSE;
  for (u32 r = 0; r < MEDALBOX_ROWS; r++) {
    const u32 p = slot * MEDALBOX_ROWS + r;
    const MedalBoxEntry *e = col.entries[r];
    // Numbers are placed in characters, and 10 characters of 8 pixels equal the 80 pixels between
    // medal columns, so numbers and medals keep step from slot to slot.
    const s32 nx = sMedalBoxNumberPos[r][0] + (s32)slot * 10, ny = sMedalBoxNumberPos[r][1];
    if (e) {
      if (ClActor *a = Act(w, MEDALBOX_ACT_MEDAL + p)) {
        const u16 seqs = ClActor_GetSequenceCount(a);
        // An obtained medal shows its own picture. The others show the last sequence: with 12
        // sequences that is number 11, and with none it stays at 0.
        ClActor_SetSequence(a, e->status == MEDALBOX_OBTAINED ? e->picture : (u16)(seqs ? seqs - 1 : 0));
      }
      const BOOL favourite = e->medal == w->data.favoriteMedal;
      if (named) {
        // A medal not yet obtained is printed with the MEDAL_NONE message, so its real name is not
        // given away.
        if (printNames) MedalBoxApp_PrintName(w, e->status == MEDALBOX_OBTAINED ? (u32)e->medal : (u32)MEDAL_NONE, r);
        if (favourite) {
          s32 f[2];
          MedalBoxApp_GetFavoritePos(r, f);
          Place(w, MEDALBOX_ACT_FAVORITE, f[0], f[1], 0);
          Show(w, MEDALBOX_ACT_FAVORITE, TRUE);
          favouriteMet = TRUE;
        }
      }
      // This is the position in the current sort order counted from 1, not the medal's own number.
      // Column 2, row 3 is number 14, and another sort may give the same medal a different one.
      const u32 number = column * MEDALBOX_ROWS + r + 1;
      const u32 digits[3] = {number / 100 % 10, number / 10 % 10, number % 10};
      for (u32 d = 0; d < 3; d++) {
        const s32 x = nx + (s32)d - 2;
        const u16 tile = (u16)(digits[d] ? digits[d] : TILE_BLANK);
        // x and y are checked while still signed, because the casts to u8 would turn -1 into 255.
        // The favourite's palette goes into the bits from 12 up: palette 8 with tile 4 makes
        // 0x8004.
        if (x >= 0 && x < 64 && ny >= 0 && ny < 64)
          QJL_BGSysSetScrTile(numbers, (u8)x, (u8)ny, (u16)(tile | (favourite ? (u32)FAVORITE_NUMBER_PALETTE : 0u) << 12));
      }
      Show(w, MEDALBOX_ACT_MEDAL + p, TRUE);
      Show(w, MedalBoxApp_GetWindowActor(p), TRUE);
    } else {
      // The frame has to go along with the medal, or its window would still let plane 1 through at
      // an empty place.
      Show(w, MEDALBOX_ACT_MEDAL + p, FALSE);
      Show(w, MedalBoxApp_GetWindowActor(p), FALSE);
      for (u32 d = 0; d < 3; d++) {
        const s32 x = nx + (s32)d - 2;
        if (x >= 0 && x < 64 && ny >= 0 && ny < 64) QJL_BGSysSetScrTile(numbers, (u8)x, (u8)ny, TILE_BLANK);
      }
    }
  }
  // Needed when this is called for a single column, since the mark is then not hidden beforehand
  // as it is in DrawColumns.
  if (named && !favouriteMet) Show(w, MEDALBOX_ACT_FAVORITE, FALSE);
  // The tiles above were set one by one; the layer's screen is queued for transfer once, after the
  // last row.
  QJL_BGSysQueueScrLoad(numbers);
}

// Draws one of two panels. With an entry and shown equal to 1 it gives that medal's details;
// otherwise it gives the box's rank and the count for the next one. The panel is cleared first in
// both cases, so nothing of the other remains.
void MedalBoxApp_DrawInfo(MedalBoxAppWork *w, const MedalBoxEntry *entry, u32 shown) {
  if (w->infoWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->infoWindow), 0);
  if (ClActor *a = Act(w, MEDALBOX_ACT_INFO)) {
    ClActor_SetVisible(a, shown == 1 && entry);
    if (shown == 1 && entry) {
      const u16 seqs = ClActor_GetSequenceCount(a);
      ClActor_SetSequence(a, entry->status == MEDALBOX_OBTAINED ? entry->picture : (u16)(seqs ? seqs - 1 : 0));
    }
  }
  const u32 spaces = NUMBER_SPACES;
  if (!entry || shown != 1) {
    // At the top rank there is no next one to count towards, so the panel stays blank. The cleared
    // window is sent at once and its pending mark dropped.
    if (!w->medalBox || MedalBox_GetRank(w->medalBox) >= MEDAL_RANK_MAX) {
      if (w->infoWindow) BmpWin_FlushChar(w->infoWindow);
      w->printWindows[1].printPending = 0;
      return;
    }
    QJL_StrBuf *s = Load(w->msgUi, MSG_RANK, w->heapId);
    Print(w, 1, 8, 8, s, INFO_COLOUR);
    QJL_StrBufFree(s);
    // The stored requirement is shown one higher: 49 prints as 50.
    const s32 v[1] = {(s32)MedalBox_GetNextRankRequirement(w->medalBox) + 1};
    const u32 dg[1] = {3}, md[1] = {spaces};
    PrintWords(w, MSG_NEXT_RANK, 200, 8, v, dg, md, 1, FALSE);
    return;
  }
  const BOOL obtained = entry->status == MEDALBOX_OBTAINED;
  QJL_StrBuf *s = Load(w->msgUi, obtained ? MSG_OBTAINED : MSG_KNOWN, w->heapId);
  Print(w, 1, 8, 8, s, INFO_COLOUR);
  QJL_StrBufFree(s);
  // all is the length of the list, obtained and known together, and have is the obtained part.
  // With 30 and 12, an obtained medal shows 12 of 30 and a known one 30 - 12 = 18 of 30.
  const u32 all = w->data.count, have = w->medalBox ? MedalBox_GetObtainedCount(w->medalBox, 0) : 0;
  const s32 counts[2] = {(s32)(obtained ? have : all - have), (s32)all};
  const u32 dg2[2] = {3, 3}, md2[2] = {spaces, spaces};
  PrintWords(w, MSG_COUNT, 200, 8, counts, dg2, md2, 2, FALSE);
  // As in the columns, a known medal is printed with the MEDAL_NONE name.
  PrintRight(w, w->msgNames, obtained ? (u32)entry->medal : (u32)MEDAL_NONE, 232, 48);
  PrintRight(w, w->msgUi, obtained ? MSG_OBTAINED_LABEL : MSG_KNOWN_LABEL, 232, 80);
  const s32 date[3] = {entry->year, entry->month, entry->day};
  const u32 dg3[3] = {2, 3, 3}, md3[3] = {NUMBER_ZEROS, NUMBER_LEFT, NUMBER_LEFT};
  PrintWords(w, MSG_DATE, 232, 96, date, dg3, md3, 3, TRUE);
  // Both message files are indexed by medal number; an obtained medal gets its description, a
  // known one its hint.
  QJL_StrBuf *text = Load(obtained ? w->msgTexts : w->msgHints, entry->medal, w->heapId);
  Print(w, 1, 20, 128, text, INFO_COLOUR);
  QJL_StrBufFree(text);
  // Showing the details counts as having seen the medal, so the mark in the save is cleared. The
  // entry's isNew was copied in Init and is not changed here.
  if (w->medalBox) MedalBox_SetMedalNotSpecial(w->medalBox, entry->medal);
}

// ---------------------------------------------------------------- messages

void MedalBoxApp_ReloadMenuBG(MedalBoxAppWork *w) {
  // Puts back the characters and screen that InitBG gave layer 1. Messages are drawn on that same
  // layer and overwrite both.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MEDALBOX_GFX_ARC, w->heapId);
  LoadChars(arc, 3, 1, w->heapId);
  LoadScreen(arc, 8, 1, w->heapId);
  if (arc) QJL_ArcToolFree(arc);
}

void MedalBoxApp_ShowMessage(MedalBoxAppWork *w, u32 message) {
  // An earlier message is closed first, since its window, text and stream pointers are about to be
  // replaced.
  MedalBoxApp_CloseMessage(w);
  if (!Layer(1)) return;
  const u32 bg = MedalBoxApp_GetBG(1);
  // The frame's characters go to 1 and its palette to row 12; BmpWin_DrawFrame below must be given
  // the same two numbers.
  LoadSysMsgBox(bg, 1, 12, 0, w->heapId);
  w->popupWindow = BmpWin_CreateDynamic(bg, 2, 18, 28, 4, 11, 0);
  // Without a window the stream stays null, and MedalBoxApp_UpdatePrint takes that as no message.
  if (!w->popupWindow) return;
  BmpWin_DrawFrame(w->popupWindow, 1, 1, 12);
  QJL_BitmapFill(BmpWin_GetBitmap(w->popupWindow), 15);
  BmpWin_FlushChar(w->popupWindow);
  BmpWin_FlushMap(w->popupWindow);
  // Kept in the work because the stream prints over many frames; CloseMessage frees the text after
  // the stream is gone.
  w->streamText = Load(w->msgUi, message, w->heapId);
  w->stream = PrintStream_Create(w->popupWindow, 0, 0, w->streamText, w->font, TextSpeed_GetCurrentWait(),
                                 w->printTasks, 0, w->heapId, 15);
  AppPrintsysCommon_Init(&w->msgAdvance, PRINT_MODE);
}

void MedalBoxApp_CloseMessage(MedalBoxAppWork *w) {
  // The stream goes before the text it reads and the window it prints to. Each part is checked by
  // itself, since UpdatePrint may already have ended the stream, and calling this with no message
  // open does nothing.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (w->streamText) QJL_StrBufFree(w->streamText), w->streamText = nullptr;
  if (w->popupWindow) {
    BmpWin_ClearFrame(w->popupWindow, 1);
    BmpWin_ClearScreen(w->popupWindow);
    BmpWin_Free(w->popupWindow);
    w->popupWindow = nullptr;
  }
}

// ---------------------------------------------------------------- every frame

void MedalBoxApp_UpdateBGScroll(MedalBoxAppWork *w) {
  // The sweep and its wait both stand still in these three sequences, so layer 1 is not scrolled
  // during them.
  if (w->seq == MEDALBOX_SEQ_MENU || w->seq == MEDALBOX_SEQ_FAVORITE || w->seq == MEDALBOX_SEQ_MANUAL) return;
  const u32 bg = MedalBoxApp_GetBG(1);
  if (!Layer(1)) return;
  if (w->sweepActive) {
    QJL_BGSysMoveBG(bg, 2, SWEEP_STEP);
    // From offset 0 in steps of 10, -510 does not pass this test and -520 does, so one sweep takes
    // 52 frames. The layer then returns to 0 for the next one.
    if (QJL_BGSysGetBGOffsetX(bg) < SWEEP_END) {
      QJL_BGSysMoveBG(bg, 0, 0);
      w->sweepActive = 0;
      // The next wait is 100 frames plus a random part, which keeps the sweeps from coming at a
      // regular beat.
      w->sweepWait = (s32)(SWEEP_WAIT + QJL_RandomMTRange(SWEEP_WAIT_RANGE));
    }
  } else if (--w->sweepWait <= 0) {
    // The wait is 0 after the work is cleared, so the first call already ends it and starts a
    // sweep.
    w->sweepActive = 1;
  }
}

// Advances the text tasks, then handles the open message, if there is one. The stream pointer is
// the message's state: while it is set the text is printing or waiting for the player.
void MedalBoxApp_UpdatePrint(MedalBoxAppWork *w) {
  if (w->printTasks) QJL_TCBExMgrUpdate(w->printTasks);
  if (!w->stream) return;
  if (w->keyCursor && w->popupWindow) KeyCursor_Update(w->keyCursor, w->stream, w->popupWindow);
  // Nothing further happens until the printing helper reports that the text is finished.
  if (!AppPrintsysCommon_Update(&w->msgAdvance, w->stream)) return;
  // A or B or a touch ends the stream alone. The window and its text stay until
  // MedalBoxApp_CloseMessage is called.
  if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed()) {
    QJL_SndSEPlay(SE_MESSAGE_CLOSED);
    PrintStream_Delete(w->stream);
    w->stream = nullptr;
  } else if (w->keyCursor && w->popupWindow) {
    // Until the player answers, the cursor is redrawn and the window sent again each frame.
    KeyCursor_Draw(w->keyCursor, BmpWin_GetBitmap(w->popupWindow), 15);
    BmpWin_FlushChar(w->popupWindow);
  }
}

// Sends finished windows to the screen. w->printing ends up 1 if at least one window still has
// text in the queue, so it can be read as text still on its way.
void MedalBoxApp_FlushPrintWindows(MedalBoxAppWork *w) {
  w->printing = 0;
  for (MedalBoxPrintWindow &p : w->printWindows) {
    if (!p.bmpWin || !p.printPending) continue;
    // A window with queued text keeps its pending mark and is tried again next frame, so text is
    // not shown half printed.
    if (w->queue && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(p.bmpWin))) {
      w->printing = 1;
      continue;
    }
    BmpWin_FlushChar(p.bmpWin);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(p.bmpWin));
    p.printPending = 0;
  }
}

// ---------------------------------------------------------------- freeing

void MedalBoxApp_FreeWindows(MedalBoxAppWork *w) {
  // An open message owns a window too, and it must go before FreeBG frees the window allocator.
  MedalBoxApp_CloseMessage(w);
  for (BmpWin **b : {&w->nameWindow, &w->infoWindow})
    if (*b) BmpWin_Free(*b), *b = nullptr;
  // The print table holds the same pointers as the two fields; clearing them makes Print and
  // FlushPrintWindows skip the freed windows.
  w->printWindows[0].bmpWin = w->printWindows[1].bmpWin = nullptr;
}

void MedalBoxApp_FreeObj(MedalBoxAppWork *w) {
  // Actors are deleted before the characters, palettes and cells they were made from. The unit
  // follows, and the system goes last.
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i : {RES_MEDAL_CHR, RES_MARK_CHR, RES_BUTTON_CHR, RES_MENU_CHR})
    if (w->resources[i] >= 0) ClActSys_FreeChars((u32)w->resources[i]);
  // Three palettes against four sets of characters: the menu borrows the buttons' palette, which
  // must be freed just once.
  for (u32 i : {RES_MEDAL_PAL, RES_MARK_PAL, RES_BUTTON_PAL})
    if (w->resources[i] >= 0) ClActSys_FreePltt((u32)w->resources[i]);
  for (u32 i : {RES_MEDAL_CEL, RES_MARK_CEL, RES_BUTTON_CEL, RES_MENU_CEL})
    if (w->resources[i] >= 0) ClActSys_FreeCellAnims((u32)w->resources[i]);
  for (s32 &r : w->resources) r = -1;
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit), w->actorUnit = nullptr;
  ClActSys_Delete();
}

void MedalBoxApp_FreeBG(MedalBoxAppWork *w) {
  (void)w;
  for (u32 row = 0; row < MEDALBOX_BG_COUNT; row++) {
    // A row that never got a layer has nothing to release.
    if (!Layer(row)) continue;
    QJL_BGSysSetBGEnabled(MedalBoxApp_GetBG(row), FALSE);
    QJL_BGSysClearScr(MedalBoxApp_GetBG(row));
    QJL_BGSysReleaseBG(MedalBoxApp_GetBG(row));
  }
  G2S_SetBlendAlpha(0, 0, 31, 0);
  // The allocator was made after the layer system, so it goes before it. By now FreeWindows has
  // given back the windows.
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void MedalBoxApp_FreeGraphics(MedalBoxAppWork *w) {
  (void)w;
  // With windows left on, the outside setting from InitGraphics would go on hiding plane 1 of the
  // main screen after the box has closed.
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_BlendNone();
}

void MedalBoxApp_FreePrint(MedalBoxAppWork *w) {
  if (w->keyCursor) KeyCursor_Free(w->keyCursor), w->keyCursor = nullptr;
  // Text still waiting is cleared out before the queue itself is freed.
  if (w->queue) PrintQueue_Clear(w->queue), PrintQueue_Free(w->queue), w->queue = nullptr;
  if (w->printTasks) QJL_TCBExMgrFree(w->printTasks), w->printTasks = nullptr;
}

void MedalBoxApp_FreeData(MedalBoxAppWork *w) {
  // Runs after SaveFavorite and after the windows and the print queue are gone, because queued
  // text is drawn with the font freed here.
  MedalBoxDataSys_Free(&w->data);
  for (QJL_MsgData **m : {&w->msgUi, &w->msgHints, &w->msgTexts, &w->msgNames})
    if (*m) QJL_MsgDataFree(*m), *m = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

} // namespace QZ_NS
