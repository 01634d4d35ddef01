// The film battle's choice screen: two to four lines in boxes on the lower
// screen; the player picks one by touch or with up, down and A, the picked
// box flashes while the rest blends away, and the pick goes through the
// caller's result pointer at teardown. There is no cancel.
#include "m2/b_scenario.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_effect.h"
#include "m2/qjl_net.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Filled from ROM data by the QZ_ASSET line after it, like the other tables here. LoadGraphics
// scales a row's last byte by 32, so 2 becomes 64; a zero there skips the row, and 255 in the
// first byte ends the table.
QZ_MACHDATA u8 sBChoicePaletteLoads[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoicePaletteLoads", sBChoicePaletteLoads, "u8")
QZ_MACHDATA u8 sBChoiceCharLoads[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceCharLoads", sBChoiceCharLoads, "u8")
QZ_MACHDATA u8 sBChoiceScreenLoads2[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceScreenLoads2", sBChoiceScreenLoads2, "u8")
QZ_MACHDATA u8 sBChoiceScreenLoads3[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceScreenLoads3", sBChoiceScreenLoads3, "u8")
QZ_MACHDATA u8 sBChoiceScreenLoads4[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceScreenLoads4", sBChoiceScreenLoads4, "u8")
QZ_MACHDATA u8 sBChoiceWindowSetups2[5][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceWindowSetups2", sBChoiceWindowSetups2, "u8")
QZ_MACHDATA u8 sBChoiceWindowSetups3[5][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceWindowSetups3", sBChoiceWindowSetups3, "u8")
QZ_MACHDATA u8 sBChoiceWindowSetups4[5][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceWindowSetups4", sBChoiceWindowSetups4, "u8")
QZ_MACHDATA u8 sBChoiceTouchRects2[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceTouchRects2", sBChoiceTouchRects2, "u8")
QZ_MACHDATA u8 sBChoiceTouchRects3[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceTouchRects3", sBChoiceTouchRects3, "u8")
QZ_MACHDATA u8 sBChoiceTouchRects4[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceTouchRects4", sBChoiceTouchRects4, "u8")
QZ_MACHDATA s16 sBChoiceCursorPositions2[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceCursorPositions2", sBChoiceCursorPositions2, "s16")
QZ_MACHDATA s16 sBChoiceCursorPositions3[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceCursorPositions3", sBChoiceCursorPositions3, "s16")
QZ_MACHDATA s16 sBChoiceCursorPositions4[4][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceCursorPositions4", sBChoiceCursorPositions4, "s16")
QZ_MACHDATA s16 sBChoiceChoiceRects2[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceChoiceRects2", sBChoiceChoiceRects2, "s16")
QZ_MACHDATA s16 sBChoiceChoiceRects3[3][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceChoiceRects3", sBChoiceChoiceRects3, "s16")
QZ_MACHDATA s16 sBChoiceChoiceRects4[4][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceChoiceRects4", sBChoiceChoiceRects4, "s16")
QZ_MACHDATA u16 sBChoiceChoicePalettes[8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceChoicePalettes", sBChoiceChoicePalettes, "u16")
QZ_MACHDATA s16 sBChoiceFlashSteps[4][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceFlashSteps", sBChoiceFlashSteps, "s16")
QZ_MACHDATA u8 sBChoiceActorSetups[5][8] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceActorSetups", sBChoiceActorSetups, "u8")
QZ_MACHDATA s16 sBChoiceActorResources[5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceActorResources", sBChoiceActorResources, "s16")
QZ_MACHDATA QJL_BGSysLCDConfig sBChoiceDisplay = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceDisplay", sBChoiceDisplay, "s32")
QZ_MACHDATA QJL_BGSysHeader sBChoiceFrameHeaders[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_choice_main_sBChoiceFrameHeaders", sBChoiceFrameHeaders,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

// The layout tables for 2, 3 and 4 choices.
QZ_MACHDATA u8 (*sBChoiceScreenLoadTables[BCHC_LAYOUTS])[4] = {sBChoiceScreenLoads2, sBChoiceScreenLoads3,
                                                              sBChoiceScreenLoads4};
// Indexed by w->layout, the choice count less 2, as are the other layout tables. Start's range
// check is what keeps that index within the three entries.
QZ_MACHDATA u8 (*sBChoiceWindowSetupTables[BCHC_LAYOUTS])[6] = {sBChoiceWindowSetups2, sBChoiceWindowSetups3,
                                                               sBChoiceWindowSetups4};
QZ_MACHDATA u8 (*sBChoiceTouchRectTables[BCHC_LAYOUTS])[4] = {sBChoiceTouchRects2, sBChoiceTouchRects3,
                                                             sBChoiceTouchRects4};
QZ_MACHDATA s16 (*sBChoiceCursorPositionTables[BCHC_LAYOUTS])[4] = {sBChoiceCursorPositions2, sBChoiceCursorPositions3,
                                                                   sBChoiceCursorPositions4};
QZ_MACHDATA s16 (*sBChoiceChoiceRectTables[BCHC_LAYOUTS])[4] = {sBChoiceChoiceRects2, sBChoiceChoiceRects3,
                                                               sBChoiceChoiceRects4};

namespace {

// BOX_FRAME is a frame number and DIMMED_PALETTE a palette number; they share the value 6 but can
// change separately. BACKDROP is the backdrop's bit in the blend target mask, next to the plane
// bits.
enum : u32 {
  ARC_SCREEN = 101,
  POSITION_FILE = 7,
  ARC_CURSOR = 11,
  CURSOR_PALETTE = 421,
  CURSOR_CHARS = 424,
  CURSOR_CELLS = 425,
  CURSOR_ANIMS = 426,
  FONT_ARC = 23,
  FONT_PALETTE_FILE = 6,
  FADE_SUB_BG = 1,
  FADE_SUB_OBJ = 3,
  LOAD_END = 255,
  WINDOW_ROWS = 5,
  TOUCH_ROWS = 5,
  BOX_FRAME = 6,
  DIMMED_PALETTE = 6,
  FLASH_STEPS = 4,
  HIGHLIGHT_MAX = 16,
  CENTRE_X = 112,
  COLOUR_TEXT = 0x0440,
  SE_MOVE = 1352,
  SE_DECIDE = 1357,
  ALL_PLANES = PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ,
  BACKDROP = 0x20,
};

} // namespace

static HeapID Heap(const BChoiceWork *w) { return w->param->heap; }

// Undoes the subtraction in Start: layout 0 is two choices, layout 2 is four.
static u32 Count(const BChoiceWork *w) { return w->layout + 2; }

// Frame numbers come from ROM tables, so they are tested here before use. The range test has to
// come first, as it guards the lookup.
static BOOL FrameExists(u32 frame) { return frame < BG_LAYER_COUNT && QJL_BGSysIsScrHeapExists(frame) != nullptr; }

// A missing table or an index at or past BCHC_POSITIONS reads as 0, so callers may pass a number
// they have not checked.
static s16 Position(const BChoiceWork *w, u32 n) { return w->positions && n < BCHC_POSITIONS ? w->positions[n] : (s16)0; }

// Fades the lower screen's background and object palettes together. Without a fade object nothing
// starts, and the fade step then passes without waiting.
static void StartFade(BChoiceWork *w, u8 from, u8 to) {
  if (w->fade)
    PaletteFade_StartFade(w->fade, (1u << FADE_SUB_BG) | (1u << FADE_SUB_OBJ), 0xFFFF, 0, from, to, 0,
                          BtlvEffect_GetTCBManager());
}

// Answers for a screen that can't open: the caller sees choice 0 and the finished mark just as
// after a normal close. It runs before any work is allocated, so there is nothing to free.
static void Refuse(BChoiceParam *param, const char *why) {
  std::fprintf(stderr, "qzport: the film's choice screen %s; it closes with the first choice\n", why);
  if (param->result) *param->result = 0;
  param->finished = 1;
}

// Checks the request, allocates the work and adds the task that drives the screen from then on.
// The work belongs to that task; BChoiceMain_Finish frees it.
void BChoiceMain_Start(BChoiceParam *param) {
  QJL_TCBMgr *mgr = BtlvEffect_GetTCBManager();
  // Its layouts hold two to four boxes.
  if (param->count < 2 || param->count > (s32)BCHC_MAX_CHOICES) {
    char why[64];
    std::snprintf(why, sizeof why, "was given %d choices", (int)param->count);
    Refuse(param, why);
    return;
  }
  if (!mgr) {
    Refuse(param, "has no task manager to run on");
    return;
  }
  // Fields not set below, such as cursor, flags and the corner pointers, are read later with no
  // first assignment, so this block has to come zeroed.
  BChoiceWork *w = (BChoiceWork *)QJL_HeapAlloc(param->heap, sizeof(BChoiceWork), TRUE);
  w->param = param;
  w->fade = BtlvEffect_GetPaletteFade();
  w->step = BCHC_STEP_BUILD;
  w->layout = (u32)param->count - 2;
  // A negative pick means the player has not chosen yet, which is also what keeps the cursor
  // visible in PlaceCursor.
  w->picked = -1;
  // Zero counts as a usable handle in the checks further down, so "not loaded" has to be -1.
  w->palette = w->chars = w->cells = -1;
  w->task = QJL_TCBMgrAddTask(mgr, BChoiceMain_Task, w, BSCN_TASK_PRIORITY);
  // Runs the build step at once, so the screen is set up before this returns and the step is
  // already BCHC_STEP_WIPE.
  BChoiceMain_Step(w);
}

void BChoiceMain_Task(QJL_TCB *, void *work) {
  BChoiceWork *w = (BChoiceWork *)work;
  // A forced end overrides whatever the player had picked with choice 0 and jumps to the end from
  // any step, cutting the flash and fade short.
  if (w->param->forcedEnd == 1) {
    w->picked = 0;
    w->step = BCHC_STEP_END;
  }
  BChoiceMain_Step(w);
  // Finish has freed the work when it returns TRUE, so nothing below may touch it. On FALSE the
  // print update must still run, because an emptying queue is what Finish is waiting for.
  if (w->step == BCHC_STEP_END && BChoiceMain_Finish(w)) return;
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  BChoiceMain_UpdatePrint(w);
}

// Moves at most one step per call: build, wipe, input, flash, fade, end. The end step does nothing
// here; BChoiceMain_Task handles it.
void BChoiceMain_Step(BChoiceWork *w) {
  switch (w->step) {
  case BCHC_STEP_BUILD:
    BChoiceMain_Init(w);
    w->step = BCHC_STEP_WIPE;
    break;
  case BCHC_STEP_WIPE:
    if (QJL_WipeIsFinished()) w->step = BCHC_STEP_INPUT;
    break;
  case BCHC_STEP_INPUT:
    if (BChoiceMain_ReadInput(w)) {
      BChoiceMain_StartFlash(w);
      w->step = BCHC_STEP_FLASH;
    }
    break;
  case BCHC_STEP_FLASH:
    BChoiceMain_UpdateFlash(w);
    if (!(w->flags & BCHC_FLASHING)) {
      StartFade(w, 0, 16);
      w->step = BCHC_STEP_FADE;
    }
    break;
  case BCHC_STEP_FADE:
    // Holds here until both palettes have finished fading, so blending is not switched off while
    // the picture can still be seen.
    if (w->fade && PaletteFade_GetActiveMask(w->fade)) break;
    // Undoes what Highlight set up, alpha blending and window 0.
    G2S_BlendNone();
    GXS_SetVisibleWnd(0);
    w->step = BCHC_STEP_END;
    break;
  default:
    break;
  }
}

// Returns FALSE, with nothing torn down, while text is still queued or a wipe is running, and is
// tried again on the next task call. Otherwise it releases everything, reports the pick and frees
// the work.
BOOL BChoiceMain_Finish(BChoiceWork *w) {
  BChoiceParam *p = w->param;
  // A forced end can't wait, so it drops the queued text and cuts the wipe off instead.
  if (p->forcedEnd == 1) {
    if (w->queue) PrintQueue_Clear(w->queue);
    if (!QJL_WipeIsFinished()) QJL_WipeForceEnd();
  } else if ((w->queue && !PrintQueue_IsEmpty(w->queue)) || !QJL_WipeIsFinished()) {
    return FALSE;
  }
  // The actors go first because they use the palette, characters and cells freed just after them.
  for (ClActor *&a : w->corners) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (w->palette >= 0) ClActSys_FreePltt((u32)w->palette);
  if (w->chars >= 0) ClActSys_FreeChars((u32)w->chars);
  if (w->cells >= 0) ClActSys_FreeCellAnims((u32)w->cells);
  w->palette = w->chars = w->cells = -1;
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  BScenarioMain_FreeBG();
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  if (w->positions) QJL_HeapFree(w->positions);
  for (BScenarioWindow &s : w->windows) {
    if (s.win) BmpWin_Free(s.win);
    s.win = nullptr;
  }
  if (w->queue) PrintQueue_Free(w->queue);
  p->finished = 1;
  // Passes on how the pick was made: after a key pick touch mode is off, and a later choice screen
  // then opens with its key cursor, as Init reads the same setting.
  GCTX_HIDSetUsingTouch((w->flags & BCHC_PICKED_BY_KEY) ? FALSE : TRUE);
  // The caller may pass no result pointer, and a pick of -1 is never handed out: it becomes 0.
  if (p->result) *p->result = w->picked >= 0 ? w->picked : 0;
  if (w->task) QJL_TCBRemove(w->task);
  QJL_HeapFree(w);
  return TRUE;
}

// ---------------------------------------------------------------- building

static s16 *ReadPositions(HeapID heap) {
  // The result may be null or only partly filled; Position copes with a null table.
  s16 *t = (s16 *)QJL_HeapAlloc(heap, BCHC_POSITIONS * sizeof(s16), TRUE);
  const u32 length = QJL_ArcSysGetDataLength(ARC_SCREEN, POSITION_FILE);
  if (!t || !length) return t;
  // Clamps the read to the buffer in bytes, two per entry. A longer file is cut off and a shorter
  // one fills only the front.
  QJL_ArcSysReadRange(t, ARC_SCREEN, POSITION_FILE, 0, length < BCHC_POSITIONS * 2 ? length : BCHC_POSITIONS * 2);
  return t;
}

static void LoadGraphics(BChoiceWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, Heap(w));
  if (!arc) return;
  for (u32 i = 0; i < 2; i++) {
    const u8 *e = sBChoicePaletteLoads[i];
    if (e[0] == LOAD_END) break;
    if (e[3]) QJL_G2DIOLoadArcVCLRDefault(arc, e[1], e[0], e[2], e[3] * 32u, Heap(w));
  }
  for (u32 i = 0; i < 3; i++) {
    const u8 *e = sBChoiceCharLoads[i];
    if (e[0] == LOAD_END) break;
    if (FrameExists(e[0])) QJL_BGSysLoadArcVCGRStatic(arc, e[1], e[0], e[2], 0, FALSE, Heap(w));
  }
  // Only the screen maps depend on the number of choices; the palettes and characters above are
  // shared by all layouts.
  const u8(*screens)[4] = sBChoiceScreenLoadTables[w->layout];
  for (u32 i = 0; i < 3; i++) {
    const u8 *e = screens[i];
    if (e[0] == LOAD_END) break;
    if (FrameExists(e[0])) QJL_G2DIOLoadVSCRSync(arc, e[1], e[0], e[2], 0, 0, FALSE, Heap(w));
  }
  QJL_ArcToolFree(arc);
}

static void CreateWindows(BChoiceWork *w) {
  const u8(*t)[6] = sBChoiceWindowSetupTables[w->layout];
  for (u32 i = 0; i < WINDOW_ROWS && i < BCHC_WINDOWS; i++) {
    const u8 *e = t[i];
    if (e[0] == 255) break;
    // A skipped row leaves its slot empty instead of moving the later ones up, so windows[i] still
    // belongs to choice i when PrintChoices looks for it.
    if (!FrameExists(e[0]) || !e[3] || !e[4]) continue;
    BmpWin *b = BmpWin_CreateDynamic(e[0], e[1], e[2], e[3], e[4], e[5], 1);
    if (!b) continue;
    BmpWin_FlushMap(b);
    QJL_BGSysQueueScrLoad(e[0]);
    w->windows[i].win = b;
  }
}

static void PrintChoices(BChoiceWork *w) {
  QJL_Font *font = w->param->font;
  for (u32 i = 0; i < Count(w); i++) {
    const QJL_StrBuf *text = w->param->texts[i];
    BmpWin *b = w->windows[i].win;
    if (!text || !b || !font || !w->queue) continue;
    // Centres the line on x 112: a text 80 wide starts at 112 - 40 = 72.
    const s32 x = CENTRE_X - (s32)QJL_FontGetBlockWidth(text, font, 0) / 2;
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(b), x, 0, text, font, COLOUR_TEXT);
    // Marks the bitmap as changed; UpdatePrint uploads it once the queue has finished drawing it.
    w->windows[i].pending = 1;
  }
}

// Can stop at any failure and leave the rest unset. Finish copes with that, since it tests each
// pointer and handle before freeing it.
static void CreateCorners(BChoiceWork *w) {
  const HeapID heap = Heap(w);
  if (!ClActSys_Get()) return;
  w->unit = ClActUnit_Create(BCHC_CORNERS, 0, heap);
  if (!w->unit) return;
  ClActUnit_UseSystemRenderer(w->unit);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_CURSOR, heap)) {
    w->palette = ClActSys_LoadPlttRange(arc, CURSOR_PALETTE, CLACT_VRAM_SUB, 0, 4, 1, heap);
    w->cells = ClActSys_LoadCellAnims(arc, CURSOR_CELLS, CURSOR_ANIMS, heap);
    w->chars = ClActSys_LoadChars(arc, CURSOR_CHARS, FALSE, CLACT_VRAM_SUB, heap);
    QJL_ArcToolFree(arc);
  }
  if (w->palette < 0 || w->cells < 0 || w->chars < 0) return;
  const s16 n = sBChoiceActorResources[3];
  // Clamps the table's count to the corner slots: a negative value gives 0, one above BCHC_CORNERS
  // gives BCHC_CORNERS.
  const u32 count = n > 0 ? ((u32)n < BCHC_CORNERS ? (u32)n : BCHC_CORNERS) : 0;
  for (u32 i = 0; i < count; i++) {
    const u8 *e = sBChoiceActorSetups[i];
    if (e[0] == 255) break;
    // Byte 6 numbers a pair of positions, so 5 reads entries 10 and 11.
    const ClActorSetup setup = {Position(w, 2u * e[6]), Position(w, 2u * e[6] + 1), e[0], e[1], e[2]};
    ClActor *a = ClActor_Create(w->unit, (u16)w->chars, (u16)w->palette, (u16)w->cells, &setup, CLACT_VRAM_SUB, heap);
    if (!a) continue;
    ClActor_SetVisible(a, e[3] == 1);
    // The bits combine: 5 turns on automatic animation and the flip on axis 0.
    if (e[5] & 1) ClActor_SetAutoAnim(a, TRUE);
    if (e[5] & 2) ClActor_SetFlip(a, 1, TRUE);
    if (e[5] & 4) ClActor_SetFlip(a, 0, TRUE);
    ClActor_SetPalette(a, 0, 0);
    w->corners[i] = a;
  }
}

// The order matters. The queue must exist before text is printed, the positions before the corners
// are placed, and the frames before graphics and windows, which skip any frame that does not
// exist.
void BChoiceMain_Init(BChoiceWork *w) {
  const HeapID heap = Heap(w);
  G2S_BlendNone();
  // Blacks out the lower screen, so the loading below is not seen.
  GXS_SetMasterBrightness(-16);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 4);
  w->queue = PrintQueue_CreateDefault(heap);
  w->positions = ReadPositions(heap);
  BScenarioMain_InitBG(&sBChoiceDisplay, sBChoiceFrameHeaders);
  LoadGraphics(w);
  CreateWindows(w);
  PrintChoices(w);
  CreateCorners(w);
  QJL_WipeSet(4, 1, 1, 0, 6, 1, heap);
  if (PaletteFade *fade = w->fade) {
    // The copy from VRAM has to come before the font palette, which is laid over part of it.
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_BG, 0, 224);
    PaletteFade_LoadVCLR(fade, FONT_ARC, FONT_PALETTE_FILE, heap, FADE_SUB_BG, 32, 128);
  }
  QJL_NetSetIconScreen(0, heap);
  if (PaletteFade *fade = w->fade) {
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_OBJ, 0, 32);
    PaletteFade_LoadFromVRAM(fade, FADE_SUB_OBJ, 224, 32);
  }
  StartFade(w, 16, 0);
  // With keys in use the first input step is spent on placing the cursor, which SKIP_INPUT asks
  // for. In touch mode neither flag is set and the first key press brings up the cursor.
  if (!GCTX_HIDIsUsingTouch()) w->flags |= BCHC_KEY_MODE | BCHC_SKIP_INPUT;
  w->built = 1;
}

// ---------------------------------------------------------------- input

void BChoiceMain_PlaceCursor(BChoiceWork *w) {
  // After a pick the corners are hidden, so the same call serves to show, move and remove the
  // cursor.
  const BOOL visible = w->picked < 0;
  const s16(*points)[4] = sBChoiceCursorPositionTables[w->layout];
  for (u32 i = 0; i < BCHC_CORNERS; i++) {
    ClActor *a = w->corners[i];
    if (!a) continue;
    ClActor_SetVisible(a, visible);
    if (!visible) continue;
    const s16 point = w->cursor < Count(w) ? points[w->cursor][i] : (s16)-1;
    // A negative point becomes 0xFFFF, which asks for entries 131070 and 131071; Position answers
    // 0 for an index past its table.
    const u32 n = point >= 0 ? (u32)point : 0xFFFFu;
    ClActor_SetPos(a, Position(w, 2 * n), Position(w, 2 * n + 1));
  }
}

// Returns TRUE only on the call that makes a pick. Touch is tested before the keys and works in
// either mode.
BOOL BChoiceMain_ReadInput(BChoiceWork *w) {
  if (w->flags & BCHC_SKIP_INPUT) {
    w->flags &= ~(u32)BCHC_SKIP_INPUT;
    BChoiceMain_PlaceCursor(w);
    return FALSE;
  }
  const s32 touched = BScenarioGraphic_HitRects(&sBChoiceTouchRectTables[w->layout][0][0], TOUCH_ROWS);
  // The touch table has five rows in every layout, so a hit past the last choice, such as row 3
  // with two choices, is ignored and the keys are read instead.
  if (touched >= 0 && touched < (s32)Count(w)) {
    w->picked = touched;
    QJL_SndSEPlay(SE_DECIDE);
    BChoiceMain_PlaceCursor(w);
    return TRUE;
  }
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  const BOOL up = (typed & KEY_UP) != 0, down = (typed & KEY_DOWN) != 0, a = (pressed & KEY_A) != 0;
  if (!up && !down && !a) return FALSE;
  // The first key in touch mode only switches to key mode and shows the cursor. Even A picks
  // nothing here, since the player could not yet see what it would pick.
  if (!(w->flags & BCHC_KEY_MODE)) {
    w->flags |= BCHC_KEY_MODE;
    BChoiceMain_PlaceCursor(w);
    return FALSE;
  }
  if (up || down) {
    const u32 last = Count(w) - 1;
    // The cursor stops at the ends and does not wrap: with four choices, down on 3 stays on 3, and
    // no sound plays because nothing moved.
    const u32 to = up ? (w->cursor > 0 ? w->cursor - 1 : 0) : (w->cursor < last ? w->cursor + 1 : last);
    if (to != w->cursor) {
      w->cursor = to;
      QJL_SndSEPlay(SE_MOVE);
      BChoiceMain_PlaceCursor(w);
    }
    return FALSE;
  }
  w->picked = (s32)w->cursor;
  w->flags |= BCHC_PICKED_BY_KEY;
  QJL_SndSEPlay(SE_DECIDE);
  BChoiceMain_PlaceCursor(w);
  return TRUE;
}

// ---------------------------------------------------------------- the flash

void BChoiceMain_SetChoicePalette(BChoiceWork *w, u32 choice, u32 palette) {
  if (choice >= Count(w) || !FrameExists(BOX_FRAME)) return;
  const s16 *r = sBChoiceChoiceRectTables[w->layout][choice];
  // The values are cast to u8 below, where -1 would turn into 255, so a rectangle with a negative
  // corner or no size is dropped first.
  if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0) return;
  QJL_BGSysSetScrPaletteNo(BOX_FRAME, (u8)r[0], (u8)r[1], (u8)r[2], (u8)r[3], palette);
  QJL_BGSysQueueScrLoad(BOX_FRAME);
}

static void EndFlash(BChoiceWork *w) {
  w->flags &= ~(u32)BCHC_FLASHING;
  w->flashCounter = 0;
}

// The rest of the screen blends away round the picked box.
static void Highlight(BChoiceWork *w) {
  // Grows by one per call and stops at 16. The weights go from 15 and 16 on the first call to 0
  // and 31 on the sixteenth; the hardware treats any weight above 16 as 16.
  if (w->highlight < HIGHLIGHT_MAX) w->highlight++;
  const u32 n = w->highlight;
  G2S_SetBlendAlpha(PLANE_BG1 | PLANE_BG2, PLANE_BG0 | PLANE_BG3 | PLANE_OBJ | BACKDROP, 16 - n, n + 15);
  // Blending is off inside the window and on outside it, which leaves the picked box's strip
  // unchanged.
  G2S_SetWnd0InsidePlane(ALL_PLANES, FALSE);
  // From the eleventh call on BG1 is no longer drawn outside the window at all.
  G2S_SetWndOutsidePlane(n <= 10 ? (u32)ALL_PLANES : (u32)(ALL_PLANES & ~PLANE_BG1), TRUE);
  GXS_SetVisibleWnd(1);
  const u8 *rect = sBChoiceTouchRectTables[w->layout][w->picked >= 0 && w->picked < 4 ? w->picked : 0];
  // The window spans the full width, and only its top and bottom come from the touch table.
  G2S_SetWnd0Position(0, rect[0], 255, rect[1]);
}

// Advances the flash by one count. With steps {1, 5}, {4, -1} and an end mark, call 1 paints
// palette 5, call 4 restores the box's own palette and, as the next row is the end mark, stops the
// flash.
void BChoiceMain_UpdateFlash(BChoiceWork *w) {
  if (!(w->flags & BCHC_FLASHING)) return;
  w->flashCounter++;
  const u32 picked = w->picked >= 0 ? (u32)w->picked : 0;
  if (w->flashStep >= FLASH_STEPS || sBChoiceFlashSteps[w->flashStep][0] < w->flashCounter) {
    // A step the count has passed is never reached: the flash ends.
    EndFlash(w);
  } else if (w->flashCounter == sBChoiceFlashSteps[w->flashStep][0]) {
    const s16 palette = sBChoiceFlashSteps[w->flashStep][1];
    if (palette != -2)
      BChoiceMain_SetChoicePalette(w, picked, palette == -1 ? sBChoiceChoicePalettes[picked & 7] : (u32)palette);
    w->flashStep++;
    if (w->flashStep >= FLASH_STEPS || sBChoiceFlashSteps[w->flashStep][0] == -1) EndFlash(w);
  }
  // Runs on the call that ends the flash too, so the blend moves exactly once for each update made
  // while flashing.
  Highlight(w);
}

// Dims every box but the picked one, then runs the first update at once. The count is therefore
// already 1 when this returns, and a first step at count 0 would end the flash.
void BChoiceMain_StartFlash(BChoiceWork *w) {
  w->flags |= BCHC_FLASHING;
  w->flashCounter = 0;
  w->flashStep = 0;
  for (u32 i = 0; i < Count(w); i++)
    if ((s32)i != w->picked) BChoiceMain_SetChoicePalette(w, i, DIMMED_PALETTE);
  BChoiceMain_UpdateFlash(w);
}

// Lets the queue draw, then uploads each marked window once its bitmap has left the queue, so
// half-drawn text is not sent.
void BChoiceMain_UpdatePrint(BChoiceWork *w) {
  if (w->queue) PrintQueue_Main(w->queue);
  for (BScenarioWindow &s : w->windows) {
    if (!s.pending || !s.win) continue;
    if (w->queue && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(s.win))) continue;
    BmpWin_FlushChar(s.win);
    s.pending = 0;
  }
}

} // namespace QZ_NS
