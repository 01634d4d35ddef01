// The two boards the player reads in the field: the route map (a picture on
// the upper screen until a key or a touch) and the undersea tunnel board
// (one of two pictures and its explanation printed below, then the same
// wait). Both keep the field's lower-screen background in the player's
// colours; nothing is saved or returned.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/boards.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/scrcmd_proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// SubwayMap_Init creates the lower-screen layer described here and SubwayMap_Exit releases the
// same one, so layer must not change while the board is open. A layer number of BG_LAYER_COUNT or
// more skips both.
QZ_MACHDATA AppGraphicBGSetup sSubBGSetups = {};
QZ_ASSET(QZ_GAME_CODE, "boards_sSubBGSetups", sSubBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")

namespace {

enum : u32 {
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x30000,
  MAP_HEAP = 136,
  TUNNEL_HEAP = 168,
  LOWER_ARCHIVE = 287,
  MAP_ARCHIVE = 203,
  TUNNEL_ARCHIVE = 297,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_FILE = 75,
  TEXT_CHARS = 512,
  LOWER_LAYER = 4,
  TEXT_LAYER = 5,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 14,
  CLEAR = 15,
  INPUT_KEYS_AND_TOUCH = 6,
};

// Supplied by the caller and not freed here. A null param or a null player is accepted, and the
// lower screen then takes palette 0.
struct SubwayMapParam {
  PlayerInfo *player;
};
struct SubwayMapWork {
  u16 heap;
  SubwayMapParam *param;
  AppGraphic *graphic;
};

struct OszwickBoardParam {
  GameSystem *system;
  // Zero selects the first picture and any other value the second. The same number is also the
  // message to print, so 1 gives picture two with message 1.
  u16 kind;
};
// Cleared to zero in Init, so a pointer stays null until its resource exists. The window borrows
// font and msg from this struct, and Exit frees those two itself.
struct OszwickBoardWork {
  u16 heap;
  AppGraphic *graphic;
  OszwickBoardMsgWin window;
  OszwickBoardPrinter printer;
  QJL_Font *font;
  QJL_MsgData *msg;
};

// A key press (the input counts as keys) or a new touch (as touch).
BOOL PressedOrTouched(void) {
  // Keys are tested first, so a frame with both a button and a touch counts as key input. With
  // neither, the input mode is left as it was.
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

// The field's lower-screen background in the colours of the player's gender.
void LoadLowerScreen(const PlayerInfo *player, HeapID heap) {
  // The null test must come before the gender is read. Gender 1 takes palette 1; another gender,
  // or no player, takes palette 0.
  const u32 palette = player && getTrainerGender(player) == 1 ? 1 : 0;
  QJL_BGSysLoadVCLRDefault(LOWER_ARCHIVE, palette, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  QJL_BGSysLoadVCGRStatic(LOWER_ARCHIVE, 2, LOWER_LAYER, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(LOWER_ARCHIVE, 3, LOWER_LAYER, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadScr(LOWER_LAYER);
}

} // namespace

// ---------------------------------------------------------------- the route map board

static void SubwayMap_LoadGraphics(HeapID heap) {
  // Entry 1 gives layer 1 its tiles, and entries 2 and 3 give layers 1 and 2 their screens.
  // SubwayMap_Init sets the priorities of those two layers just before this call.
  QJL_BGSysLoadVCLRDefault(MAP_ARCHIVE, 0, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadVCGRStatic(MAP_ARCHIVE, 1, 1, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(MAP_ARCHIVE, 2, 1, 0, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(MAP_ARCHIVE, 3, 2, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadScr(1);
  QJL_BGSysLoadScr(2);
}

// The heap is made first because the work struct and the graphics are allocated from it. Set-up
// finishes in one call, which is why it returns 1 at once.
static int SubwayMap_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(HEAP_PARENT, MAP_HEAP, HEAP_SIZE);
  auto *w = (SubwayMapWork *)QJL_ProcInitSubsystem(proc, sizeof(SubwayMapWork), MAP_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = MAP_HEAP;
  w->param = (SubwayMapParam *)param;
  w->graphic = SubwayMapGraphic_Create(1, MAP_HEAP);
  QJL_BGSysSetBGPriority(1, 1);
  QJL_BGSysSetBGPriority(2, 0);
  SubwayMap_LoadGraphics(MAP_HEAP);
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  GXS_DispOn();
  // The lower screen's layers are switched off before the mode is set and one layer is built, so
  // the field's old layers do not stay on over the board. The sprite plane is turned back on
  // separately below.
  QJL_BGSysDisableAllB();
  GXS_SetGraphicsMode(0);
  QJL_BGSysDisableBGsB();
  if (sSubBGSetups.layer < BG_LAYER_COUNT) {
    QJL_BGSysCreateBG(sSubBGSetups.layer, &sSubBGSetups.header, sSubBGSetups.kind);
    QJL_BGSysClearBG(sSubBGSetups.layer);
    QJL_BGSysSetBGEnabled(sSubBGSetups.layer, sSubBGSetups.visible);
  }
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  LoadLowerScreen(w->param ? w->param->player : nullptr, MAP_HEAP);
  // The fade from 16 to 0 starts here, and step 1 of SubwayMap_Main waits for it. The way out runs
  // the same fade from 0 to 16.
  QJL_FadeSet(3, 16, 0, 0);
  QJL_NetSetIconScreen(0, MAP_HEAP);
  return 1;
}

// seq counts up from 0: start, fade-in, wait for input, fade-out, done. The picture is updated in
// steps 0 to 3, so it keeps running through both fades; the call that finds 4 returns 1 without
// touching it.
static int SubwayMap_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (SubwayMapWork *)work;
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    if (!QJL_FadeIsRunning()) *seq = 2;
    break;
  case 2:
    if (PressedOrTouched()) {
      QJL_FadeSet(3, 0, 16, 0);
      *seq = 3;
    }
    break;
  case 3:
    if (!QJL_FadeIsRunning()) *seq = 4;
    break;
  default: return 1;
  }
  SubwayMapGraphic_Update(w->graphic);
  return 0;
}

static int SubwayMap_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (SubwayMapWork *)work;
  // This is the same range test as in SubwayMap_Init, so a layer is released just when it was
  // created.
  if (sSubBGSetups.layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(sSubBGSetups.layer);
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  SubwayMapGraphic_Free(w->graphic);
  // The work struct goes with the subsystem, so w must not be used from here on. The heap comes
  // last because the struct and the graphics were allocated from it.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MAP_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS SUBWAY_MAP_PROC_FUNCTIONS = {SubwayMap_Init, SubwayMap_Main, SubwayMap_Exit};

// ---------------------------------------------------------------- the undersea tunnel board's text

void OszwickBoardMsgWin_Init(OszwickBoardMsgWin *win, QJL_MsgData *msg, QJL_Font *font, HeapID heap) {
  std::memset(win, 0, sizeof *win);
  win->msg = msg;
  win->font = font;
  win->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  win->clearColour = CLEAR;
  win->window = BmpWin_CreateDynamic(TEXT_LAYER, 1, 1, 30, 6, 15, 0);
  // Without a window the text buffer still exists. The print and free functions test for the
  // missing window, and OszwickBoard_Main then skips the wait for text.
  if (!win->window) return;
  BmpWin_DrawFrame(win->window, BMPWIN_FRAME_NONE, FRAME_CHAR, FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(win->window), CLEAR);
  BmpWin_Transfer(win->window);
  QJL_BGSysLoadScr(TEXT_LAYER);
}

// Either member may be null, and both are nulled afterwards, so a second call does nothing.
void OszwickBoardMsgWin_Free(OszwickBoardMsgWin *win) {
  if (win->window) BmpWin_Free(win->window);
  if (win->text) QJL_StrBufFree(win->text);
  win->window = nullptr;
  win->text = nullptr;
}

void OszwickBoardPrinter_Init(OszwickBoardPrinter *p, HeapID heap) {
  std::memset(p, 0, sizeof *p);
  p->tasks = QJL_TCBExMgrCreate(heap, heap, 2, 0);
  AppPrintsysCommon_Init(&p->advance, INPUT_KEYS_AND_TOUCH);
  p->cursor = KeyCursor_Create(CLEAR, TRUE, TRUE, heap);
}

void OszwickBoardPrinter_Free(OszwickBoardPrinter *p) {
  // The stream was created with this task manager, so it is deleted while the manager still
  // exists. The manager's remaining tasks then go before the manager itself.
  if (p->stream) PrintStream_Delete(p->stream);
  if (p->cursor) KeyCursor_Free(p->cursor);
  if (p->tasks) {
    QJL_TCBExMgrFreeTasks(p->tasks);
    QJL_TCBExMgrFree(p->tasks);
  }
  std::memset(p, 0, sizeof *p);
}

void OszwickBoardPrinter_Print(OszwickBoardPrinter *p, OszwickBoardMsgWin *win, u32 message, HeapID heap) {
  if (!win->text) return;
  if (win->msg) QJL_MsgDataLoadStrbuf(win->msg, message, win->text);
  // An unfinished stream is deleted before the bitmap is cleared, so two streams do not draw into
  // one window.
  if (p->stream) PrintStream_Delete(p->stream);
  p->stream = nullptr;
  p->window = win->window;
  // With no window the function leaves stream null, and OszwickBoardPrinter_Update then returns
  // FALSE.
  if (!win->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win->window), win->clearColour);
  BmpWin_FlushChar(win->window);
  p->stream = PrintStream_Create(win->window, 0, 0, win->text, win->font, TextSpeed_GetCurrentWait(), p->tasks, 0,
                                 heap, win->clearColour);
  BmpWin_FlushMap(win->window);
  QJL_BGSysQueueScrLoad(TEXT_LAYER);
  // The advance state is set up afresh for the new stream, so nothing carries over from an earlier
  // message.
  AppPrintsysCommon_Init(&p->advance, INPUT_KEYS_AND_TOUCH);
}

// Call once a frame. It returns TRUE on the single call that finds the stream done, then deletes
// the stream, so later calls return FALSE until something is printed again.
BOOL OszwickBoardPrinter_Update(OszwickBoardPrinter *p) {
  if (p->tasks) QJL_TCBExMgrUpdate(p->tasks);
  if (!p->stream || !p->window) return FALSE;
  if (p->cursor) KeyCursor_Update(p->cursor, p->stream, p->window);
  AppPrintsysCommon_Update(&p->advance, p->stream);
  if (PrintStream_GetState(p->stream) != STREAM_DONE) return FALSE;
  PrintStream_Delete(p->stream);
  p->stream = nullptr;
  return TRUE;
}

// ---------------------------------------------------------------- the undersea tunnel board

static void OszwickBoard_LoadGraphics(u32 kind, HeapID heap) {
  // Palette, tiles and screen are stored as pairs in the archive: kind 0 uses entries 0, 2 and 4,
  // another kind uses 1, 3 and 5.
  const u32 palette = kind == 0 ? 0 : 1, chars = kind == 0 ? 2 : 3, screen = kind == 0 ? 4 : 5;
  QJL_BGSysLoadVCLRDefault(TUNNEL_ARCHIVE, palette, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadVCGRStatic(TUNNEL_ARCHIVE, chars, 1, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(TUNNEL_ARCHIVE, screen, 1, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadScr(1);
  // Offset 480 is 15 palettes of 32 bytes, so the font's colours land in palette 15, the number
  // OszwickBoardMsgWin_Init gives its window.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 480, 32, heap);
  // One tile is filled at position 0, and the frame's tiles follow from FRAME_CHAR, which is 1.
  // OszwickBoard_Exit gives this tile back.
  QJL_BGSysFillChar(TEXT_LAYER, 0, 1, 0);
  LoadSysMsgBox(TEXT_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
}

// A null at any link of param, system or game data yields null, which LoadLowerScreen accepts.
static const PlayerInfo *OszwickBoard_Player(const OszwickBoardParam *p) {
  GameData *gd = p && p->system ? GSYS_GetGameData(p->system) : nullptr;
  return gd ? GetGameDataPlayerInfo(gd) : nullptr;
}

static int OszwickBoard_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(HEAP_PARENT, TUNNEL_HEAP, HEAP_SIZE);
  auto *w = (OszwickBoardWork *)QJL_ProcInitSubsystem(proc, sizeof(OszwickBoardWork), TUNNEL_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = TUNNEL_HEAP;
  const auto *p = (const OszwickBoardParam *)param;
  const HeapID heap = (HeapID)TUNNEL_HEAP;
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  w->graphic = OszwickBoardGraphic_Create(1, heap);
  LoadLowerScreen(OszwickBoard_Player(p), heap);
  OszwickBoard_LoadGraphics(p ? p->kind : 0, heap);
  OszwickBoardMsgWin_Init(&w->window, w->msg, w->font, heap);
  OszwickBoardPrinter_Init(&w->printer, heap);
  // Going from 16 to 16 holds the screen faded; OszwickBoard_Main starts the real fade-in in its
  // step 0.
  QJL_FadeSet(3, 16, 16, 0);
  QJL_NetSetIconScreen(0, heap);
  return 1;
}

static int OszwickBoard_Main(QJL_Proc *, int *seq, void *param, void *work) {
  auto *w = (OszwickBoardWork *)work;
  const auto *p = (const OszwickBoardParam *)param;
  // Input is read in every step, so a press during a fade or while text prints still updates the
  // touch mode, but only step 3 lets it close the board.
  const BOOL input = PressedOrTouched();
  switch (*seq) {
  case 0:
    QJL_FadeSet(3, 16, 0, 0);
    *seq = 1;
    break;
  case 1:
    if (QJL_FadeIsRunning()) break;
    OszwickBoardPrinter_Print(&w->printer, &w->window, p ? p->kind : 0, (HeapID)w->heap);
    *seq = 2;
    break;
  case 2:
    // A board whose window could not be made has nothing to print.
    if (OszwickBoardPrinter_Update(&w->printer) || !w->window.window) *seq = 3;
    break;
  case 3:
    if (input) {
      QJL_FadeSet(3, 0, 16, 0);
      *seq = 4;
    }
    break;
  case 4:
    if (!QJL_FadeIsRunning()) *seq = 5;
    break;
  default: return 1;
  }
  OszwickBoardGraphic_Update(w->graphic);
  return 0;
}

static int OszwickBoard_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (OszwickBoardWork *)work;
  // The printer goes first because its stream uses the window, text and font; the window then goes
  // before the msg and font it borrows.
  OszwickBoardPrinter_Free(&w->printer);
  OszwickBoardMsgWin_Free(&w->window);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->font) QJL_FontFree(w->font);
  QJL_BGSysFreeFilledChar(TEXT_LAYER, 1, 0);
  OszwickBoardGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(TUNNEL_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS OSZWICK_BOARD_PROC_FUNCTIONS = {OszwickBoard_Init, OszwickBoard_Main, OszwickBoard_Exit};

} // namespace QZ_NS
