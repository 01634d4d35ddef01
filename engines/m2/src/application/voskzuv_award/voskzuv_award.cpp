// The creature index diplomas, regional and national: the diploma with the
// player's name and two lines, and a ribbon. The first time it slides down
// into place to a fanfare; shown again, it stands at once and the music
// goes on. A, B or a touch closes it.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/config.h"
#include "m2/fade.h"
#include "m2/field_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One set of functions runs both diplomas: a Variant carries the resource numbers, tables and
// graphic functions, and each of the two process tables passes its own into AwardInit, AwardMain
// and AwardExit. Init builds windows, ribbon and lower screen under a fully covered display and
// only queues the text. Main steps through a sequence number, first waiting until the printed
// windows are on screen, while a shared tail drives the print queue and the slide. The caller's
// skip flag, read through Skip, turns off slide and fanfare alike. Exit takes things down, ending
// with the child heap that holds the work itself.
struct VoskzuvAwardWinSetup {
  u8 layer, x, y, width, height, palette, fromTail, unused[2];
};
// Replaces only the x and y of a window setup; size, layer and palette still come from the setup
// table.
struct VoskzuvAwardKanjiPos {
  u8 x, y, unused[2];
};
// Slot 0 gets no text, slot 1 is the filler tile's window, and slots 2 to 4 take the three printed
// messages.
enum : u32 { VOSKZUV_AWARD_WINDOWS = 5 };

QZ_MACHDATA VoskzuvAwardWinSetup sRegionalVoskzuvAwardWindowSetups[VOSKZUV_AWARD_WINDOWS] = {};
// The format mirrors the struct: seven one-byte fields and two spare bytes make nine.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sRegionalVoskzuvAwardWindowSetups", sRegionalVoskzuvAwardWindowSetups, "u8*9")
QZ_MACHDATA ClActorSetup sRegionalVoskzuvAwardRibbonSetup = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sRegionalVoskzuvAwardRibbonSetup", sRegionalVoskzuvAwardRibbonSetup,
         "s16*2,u16,u8*2")
QZ_MACHDATA AppGraphicBGSetup sRegionalVoskzuvAwardSubBGSetups = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sRegionalVoskzuvAwardSubBGSetups", sRegionalVoskzuvAwardSubBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA VoskzuvAwardWinSetup sNationalVoskzuvAwardWindowSetups[VOSKZUV_AWARD_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sNationalVoskzuvAwardWindowSetups", sNationalVoskzuvAwardWindowSetups, "u8*9")
QZ_MACHDATA ClActorSetup sNationalVoskzuvAwardRibbonSetup = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sNationalVoskzuvAwardRibbonSetup", sNationalVoskzuvAwardRibbonSetup,
         "s16*2,u16,u8*2")
QZ_MACHDATA AppGraphicBGSetup sNationalVoskzuvAwardSubBGSetups = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sNationalVoskzuvAwardSubBGSetups", sNationalVoskzuvAwardSubBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA VoskzuvAwardKanjiPos sNationalVoskzuvAwardKanjiWindowPositions[VOSKZUV_AWARD_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_award_sNationalVoskzuvAwardKanjiWindowPositions",
         sNationalVoskzuvAwardKanjiWindowPositions, "u8*4")

namespace {

// NONE is what a failed resource load is compared with. SLIDE is in pixels and unsigned, which
// matters where it is subtracted from a signed position.
enum : u32 {
  HEAP = 131,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x30000,
  ARCHIVE = 199,
  LOWER_ARCHIVE = 287,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_ARC = 3,
  MSG_FILE = 2,
  COLOUR = 0x440,
  FANFARE = 1316,
  MUSIC_FADE = 6,
  BG_SET_Y = 3,
  BG_SUB_Y = 5,
  SLIDE = 64,
  NONE = 0xFFFFFFFFu,
};

// Owned by the caller and only pointed to, so it has to outlive the process. gameData may be null;
// skip is a flag, any nonzero value counts.
struct AwardParam {
  GameData *gameData;
  u32 skip;
};

// What the two diplomas differ in.
struct Variant {
  bool national;
  // File numbers inside ARCHIVE.
  u32 palette, chars, screen;
  // Entry k is printed into window 2 + k.
  u32 messages[3];
  u16 colour1, colour2;
  const VoskzuvAwardWinSetup *windows;
  const ClActorSetup *ribbon;
  // Read again on exit to know which layer to release, so both ends must use the same variant.
  const AppGraphicBGSetup *sub;
  // These four belong together: the graphic that create returns is handed to the other three.
  AppGraphic *(*create)(u32, HeapID);
  void (*free)(AppGraphic *);
  void (*update)(AppGraphic *);
  ClActUnit *(*unit)(AppGraphic *);
};

// Lives in the child heap and is zeroed at the start, so a pointer that was never filled reads as
// null on exit.
struct VoskzuvAwardWork {
  u16 heap;
  AwardParam *param;
  AppGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_TCB *vblank;
  QJL_MsgData *msg;
  BmpWin *windows[VOSKZUV_AWARD_WINDOWS];
  // 1 when a window owes no transfer, 0 while its print is still to be shown.
  u32 transferred[VOSKZUV_AWARD_WINDOWS];
  u32 slideDelay;
  u32 ribbonRes[3];  // characters, palette, cells
  ClActor *ribbon;
};

// The values are positional, so their order must follow the fields of Variant. Here windows 2, 3
// and 4 get messages 0, 1 and 3.
Variant Regional(void) {
  return {false, 1, 4, 6, {0, 1, 3}, 0x256C, 0x4A74, sRegionalVoskzuvAwardWindowSetups,
          &sRegionalVoskzuvAwardRibbonSetup, &sRegionalVoskzuvAwardSubBGSetups, RegionalVoskzuvAwardGraphic_Create,
          RegionalVoskzuvAwardGraphic_Free, RegionalVoskzuvAwardGraphic_Update,
          RegionalVoskzuvAwardGraphic_GetClActUnit};
}
// Windows 2, 3 and 4 get messages 4, 6 and 5; the last two are not in ascending order.
Variant National(void) {
  return {true, 2, 5, 7, {4, 6, 5}, 0x1D29, 0x3210, sNationalVoskzuvAwardWindowSetups,
          &sNationalVoskzuvAwardRibbonSetup, &sNationalVoskzuvAwardSubBGSetups, NationalVoskzuvAwardGraphic_Create,
          NationalVoskzuvAwardGraphic_Free, NationalVoskzuvAwardGraphic_Update,
          NationalVoskzuvAwardGraphic_GetClActUnit};
}

HeapID Heap(const VoskzuvAwardWork *w) { return (HeapID)w->heap; }
BOOL Skip(const VoskzuvAwardWork *w) { return w->param->skip != 0; }
// Null when the caller gave no game data; users of the result test for that.
PlayerInfo *Player(const VoskzuvAwardWork *w) {
  return w->param->gameData ? GetGameDataPlayerInfo(w->param->gameData) : nullptr;
}
// Each link from game data to options may be null, and any gap gives FALSE. Only the setting 1
// counts as kanji.
BOOL Kanji(const VoskzuvAwardWork *w) {
  SaveControl *save = w->param->gameData ? GameData_GetSaveControl(w->param->gameData) : nullptr;
  const void *options = save ? SaveControl_GetBlockPtr(save, OPTIONS_BLOCK) : nullptr;
  return options && Config_GetKanji(options) == 1;
}

void VBlank(QJL_TCB *, void *) {}

void LoadGraphics(VoskzuvAwardWork *w, const Variant &v) {
  // 480 bytes are 15 rows of 16 two-byte colours, which leaves the sixteenth row, at offset 480,
  // free for text and backdrop.
  QJL_G2DIOLoadVCLR(ARCHIVE, v.palette, G2DIO_PLTT_MAIN_BG, 0, 0, 480, Heap(w));
  QJL_BGSysLoadVCGRStatic(ARCHIVE, v.chars, 1, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(ARCHIVE, v.screen, 1, 0, 0, 0, FALSE, Heap(w));
  QJL_BGSysLoadScr(1);
}

// Sends each window once, and only when the queue has finished with its bitmap. It runs every
// frame, so windows appear one by one as their prints end.
void TransferPrinted(VoskzuvAwardWork *w) {
  for (u32 i = 0; i < VOSKZUV_AWARD_WINDOWS; i++) {
    if (w->transferred[i] || !w->windows[i]) continue;
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->windows[i]))) continue;
    BmpWin_Transfer(w->windows[i]);
    w->transferred[i] = 1;
  }
}

// Slots 0 and 1 are preset by InitText, so in effect this waits for the three text windows.
BOOL IsAllPrinted(const VoskzuvAwardWork *w) {
  for (u32 t : w->transferred)
    if (!t) return FALSE;
  return TRUE;
}

// Creates the windows, then builds each message and queues its print. The drawing itself is
// carried on by PrintQueue_Main in AwardMain.
void InitText(VoskzuvAwardWork *w, const Variant &v) {
  for (u32 i = 0; i < VOSKZUV_AWARD_WINDOWS; i++) w->windows[i] = nullptr, w->transferred[i] = 0;
  // Nothing is ever queued for these two, so they must not hold up IsAllPrinted.
  w->transferred[0] = w->transferred[1] = 1;
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 480, 32, Heap(w));
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, Heap(w));
  // The regional diploma keeps one layout whatever the option says.
  const BOOL kanji = v.national && Kanji(w);
  for (u32 i = 0; i < VOSKZUV_AWARD_WINDOWS; i++) {
    const VoskzuvAwardWinSetup &s = v.windows[i];
    // A setup with an out-of-range layer means no window; its slot stays null.
    if (s.layer >= BG_LAYER_COUNT) continue;
    BmpWin *win = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, s.fromTail);
    w->windows[i] = win;
    if (!win) continue;
    if (kanji) {
      // Moved after creation and before the first transfer, so the window never shows at the
      // setup's place.
      BmpWin_SetPosX(win, sNationalVoskzuvAwardKanjiWindowPositions[i].x);
      BmpWin_SetPosY(win, sNationalVoskzuvAwardKanjiWindowPositions[i].y);
    }
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    BmpWin_FlushChar(win);
  }
  QJL_StrBuf *raw = QJL_StrBufCreate(32, Heap(w)), *text = QJL_StrBufCreate(32, Heap(w));
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  // Word slot 0 is filled before the loop because the first message is expanded from it.
  if (PlayerInfo *p = Player(w)) copyVarForText(words, 0, GetPlayerName(p));
  for (u32 k = 0; k < 3; k++) {
    BmpWin *win = w->windows[2 + k];
    if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, v.messages[k], raw);
    // Only the first message goes through the word set; the other two are copied as they are.
    if (k == 0)
      QJL_WordSetFormatStrbuf(words, text, raw);
    else
      QJL_StrBufCopy(text, raw);
    if (!win) continue;
    s32 x = 0;
    if (k == 1 && kanji) {
      // Window sizes are in tiles of 8 pixels. With 20 tiles, room is 160, and a text 100 wide
      // starts at x = 30. A text wider than the window keeps x = 0.
      const s32 room = BmpWin_GetSizeX(win) * 8, width = (s32)QJL_FontGetBlockWidth(text, w->font, 0);
      if (width <= room) x = (room - width) / 2;
    }
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(win), x, 0, text, w->font, COLOUR);
  }
  QJL_WordSetSystemFree(words);
  QJL_StrBufFree(raw);
  QJL_StrBufFree(text);
  // The flags of windows 2 to 4 stay 0 here, so each is sent again when its print is finished.
  for (u32 i = 1; i < VOSKZUV_AWARD_WINDOWS; i++)
    if (w->windows[i]) BmpWin_Transfer(w->windows[i]);
  TransferPrinted(w);
}

// The rows just below the diploma's layer, seen while it slides.
void InitBackdrop(VoskzuvAwardWork *w, const Variant &v) {
  // The remaining entries are zero. The upload is 32 bytes at offset 480, the row InitText gave
  // the font palette, so this has to run after InitText for these colours to stand.
  u16 colours[16] = {0, v.colour1, v.colour2, 0};
  QJL_BGSysUploadStdPalette(2, colours, sizeof colours, 480);
  BmpWin *filler = w->windows[1];
  if (!filler) return;
  QJL_BitmapFill(BmpWin_GetBitmap(filler), 3);
  BmpWin_FlushChar(filler);
  // The top four bits of a screen entry choose the palette row: 0xF000 is row 15, which is byte 15
  // * 32 = 480. A character position of 5 gives 0xF005.
  const u16 tile = (u16)(BmpWin_GetCharPos(filler) + 0xF000);
  // Rows 24 to 47 start right below the 192 visible lines. With the layer scrolled by 64, the
  // first eight of them fill the bottom of the screen.
  QJL_BGSysFillScrArea(2, tile, 0, 24, 32, 24, 0);
  QJL_BGSysLoadScr(2);
}

// Any failure returns with no actor, and the diploma is shown without its ribbon.
void InitRibbon(VoskzuvAwardWork *w, const Variant &v) {
  // Set before the first return: the zeros left by the memset would look like real handles to
  // AwardExit.
  w->ribbonRes[0] = w->ribbonRes[1] = w->ribbonRes[2] = NONE;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, Heap(w));
  if (!arc) return;
  w->ribbonRes[1] = (u32)ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_MAIN, 0, 0, 2, Heap(w));
  w->ribbonRes[0] = (u32)ClActSys_LoadChars(arc, 3, FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->ribbonRes[2] = (u32)ClActSys_LoadCellAnims(arc, 8, 9, Heap(w));
  QJL_ArcToolFree(arc);
  ClActUnit *unit = v.unit(w->graphic);
  // Whatever did load stays in ribbonRes and is freed on exit.
  if (!unit || w->ribbonRes[0] == NONE || w->ribbonRes[1] == NONE || w->ribbonRes[2] == NONE) return;
  w->ribbon = ClActor_Create(unit, (u16)w->ribbonRes[0], (u16)w->ribbonRes[1], (u16)w->ribbonRes[2], v.ribbon,
                             CLACT_VRAM_MAIN, Heap(w));
  if (!w->ribbon) return;
  ClActor_SetVisible(w->ribbon, TRUE);
  ClActor_SetAutoAnim(w->ribbon, TRUE);
}

void InitSubScreen(VoskzuvAwardWork *w, const Variant &v) {
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  GXS_DispOn();
  QJL_BGSysDisableAllB();
  GXS_SetGraphicsMode(0);
  const AppGraphicBGSetup &s = *v.sub;
  // AwardExit tests the same condition, so a layer is released only if it was created here.
  if (s.layer < BG_LAYER_COUNT) {
    QJL_BGSysCreateBG(s.layer, &s.header, s.kind);
    QJL_BGSysClearBG(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.visible);
  }
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  const PlayerInfo *p = Player(w);
  // Palette file 1 is for gender value 1; any other value, or no player, takes file 0.
  QJL_BGSysLoadVCLRDefault(LOWER_ARCHIVE, p && getTrainerGender(p) == 1 ? 1 : 0, G2DIO_PLTT_SUB_BG, 0, 0, Heap(w));
  QJL_BGSysLoadVCGRStatic(LOWER_ARCHIVE, 2, 4, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(LOWER_ARCHIVE, 3, 4, 0, 0, 0, FALSE, Heap(w));
  QJL_BGSysLoadScr(4);
}

// Must follow InitRibbon, as it moves the actor made there.
void StartSlide(VoskzuvAwardWork *w, const Variant &v) {
  if (Skip(w)) return;
  // A scroll offset of 64 shows the picture 64 pixels higher, so lowering it to 0 brings the
  // diploma down.
  QJL_BGSysMoveBG(1, BG_SET_Y, SLIDE);
  QJL_BGSysMoveBG(2, BG_SET_Y, SLIDE);
  // The subtraction is unsigned and the cast brings the sign back: y = 40 gives 0xFFFFFFE8, then
  // -24.
  if (w->ribbon) ClActor_SetPos(w->ribbon, v.ribbon->x, (s16)(v.ribbon->y - SLIDE));
  w->slideDelay = 0;
}

void UpdateSlide(VoskzuvAwardWork *w) {
  if (Skip(w)) return;
  const s32 y = QJL_BGSysGetBGOffsetY(1);
  if (y == 0) return;
  if (w->slideDelay > 0) {
    w->slideDelay--;
    return;
  }
  // Two pixels a call take 64 to 0 in 32 calls. An offset of 1 moves by 1, so it lands on 0
  // exactly.
  const s32 step = y > 1 ? 2 : y;
  QJL_BGSysMoveBGReq(1, BG_SUB_Y, step);
  QJL_BGSysMoveBGReq(2, BG_SUB_Y, step);
  // The actor does not scroll with the layers, so it gets the same step downwards and ends at the
  // y of its setup.
  if (w->ribbon) ClActor_SetPosAxis(w->ribbon, 1, (s16)(ClActor_GetPosAxis(w->ribbon, 1) + step));
  w->slideDelay = 0;
}

// Layer 1 stands for both layers, since they always move by equal steps.
BOOL IsSlideDone(const VoskzuvAwardWork *w) { return Skip(w) || QJL_BGSysGetBGOffsetY(1) == 0; }

int AwardInit(QJL_Proc *proc, void *param, const Variant &v) {
  // Comes first because the work is allocated in this heap.
  QJL_HeapCreateChild(HEAP_PARENT, HEAP, HEAP_SIZE);
  auto *w = (VoskzuvAwardWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvAwardWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = HEAP;
  w->param = (AwardParam *)param;
  w->graphic = v.create(1, Heap(w));
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  QJL_BGSysSetBGPriority(1, 1);
  // The lower number is in front, so layer 2 with its backdrop covers layer 1.
  QJL_BGSysSetBGPriority(2, 0);
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 1);
  LoadGraphics(w, v);
  InitText(w, v);
  InitBackdrop(w, v);
  InitRibbon(w, v);
  InitSubScreen(w, v);
  StartSlide(w, v);
  // Start and end are both 16, which holds the screen covered until state 0 opens it.
  QJL_FadeSet(3, 16, 16, 0);
  QJL_NetSetIconScreen(0, Heap(w));
  if (!Skip(w)) QJL_SndBGMFadeOut(MUSIC_FADE);
  return 1;
}

// Returns 1 to end the process and 0 to go on. Every state except the last reaches the shared tail
// below the switch.
int AwardMain(int *seq, void *work, const Variant &v) {
  auto *w = (VoskzuvAwardWork *)work;
  switch (*seq) {
  case 0:
    if (!IsAllPrinted(w)) break;
    if (!Skip(w)) {
      // The fade-out begun in AwardInit has to end before the music is paused and pushed.
      if (QJL_SndBGMIsFading()) break;
      QJL_SndBGMSetPaused(TRUE);
      QJL_SndBGMPush();
      QJL_SndBGMPlay(FANFARE, 0xFFFF);
    }
    QJL_FadeSet(3, 16, 0, 0);
    *seq = 1;
    break;
  case 1:
    // With skip set no music was pushed, so states 2 and 3, which wait for the slide and pop it
    // again, are passed over.
    if (!QJL_FadeIsRunning()) *seq = Skip(w) ? 4 : 2;
    break;
  case 2:
    if (IsSlideDone(w)) *seq = 3;
    break;
  case 3:
    // When the fanfare is over, the pushed music is popped, unpaused and faded in, undoing state
    // 0.
    if (QJL_SndBGMIsPlaying()) break;
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    QJL_SndBGMFadeIn(MUSIC_FADE);
    *seq = 4;
    break;
  case 4: {
    BOOL go = FALSE;
    // Buttons win over a touch in the same frame, and the device used is recorded.
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      GCTX_HIDSetUsingTouch(FALSE);
      go = TRUE;
    } else if (QJL_HIDIsTouchPressed()) {
      GCTX_HIDSetUsingTouch(TRUE);
      go = TRUE;
    }
    if (go) {
      QJL_FadeSet(3, 0, 16, 0);
      *seq = 5;
    }
    break;
  }
  case 5:
    if (!QJL_FadeIsRunning()) *seq = 6;
    break;
  default: return 1;
  }
  // Before the transfer, so a print that ends in this frame is also shown in it.
  PrintQueue_Main(w->printQueue);
  TransferPrinted(w);
  // Tested after the switch, so the slide starts in the frame that starts the fade-in and runs on
  // beneath it.
  if (*seq >= 1) UpdateSlide(w);
  v.update(w->graphic);
  return 0;
}

int AwardExit(QJL_Proc *proc, void *work, const Variant &v) {
  auto *w = (VoskzuvAwardWork *)work;
  if (v.sub->layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(v.sub->layer);
  G2S_BlendNone();
  GXS_SetVisibleWnd(0);
  // The actor goes before the characters, palette and cells it was created from.
  if (w->ribbon) ClActor_Delete(w->ribbon);
  if (w->ribbonRes[2] != NONE) ClActSys_FreeCellAnims(w->ribbonRes[2]);
  if (w->ribbonRes[0] != NONE) ClActSys_FreeChars(w->ribbonRes[0]);
  if (w->ribbonRes[1] != NONE) ClActSys_FreePltt(w->ribbonRes[1]);
  // A queued print still points at the window's bitmap, so the queue is run until it lets go
  // before the window is freed.
  for (BmpWin *&win : w->windows)
    if (win) {
      while (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(win))) PrintQueue_Main(w->printQueue);
      BmpWin_Free(win), win = nullptr;
    }
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->vblank) QJL_TCBRemove(w->vblank);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  v.free(w->graphic);
  // The work lies in the child heap, so it is released before that heap is deleted and must not be
  // read afterwards.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

} // namespace

// The variant is built anew in each call and not kept in the work, so all three functions of a
// table must name the same one.
static int RegionalVoskzuvAward_Init(QJL_Proc *proc, int *, void *param, void *) {
  return AwardInit(proc, param, Regional());
}
static int RegionalVoskzuvAward_Main(QJL_Proc *, int *seq, void *, void *work) {
  return AwardMain(seq, work, Regional());
}
static int RegionalVoskzuvAward_Exit(QJL_Proc *proc, int *, void *, void *work) {
  return AwardExit(proc, work, Regional());
}
static int NationalVoskzuvAward_Init(QJL_Proc *proc, int *, void *param, void *) {
  return AwardInit(proc, param, National());
}
static int NationalVoskzuvAward_Main(QJL_Proc *, int *seq, void *, void *work) {
  return AwardMain(seq, work, National());
}
static int NationalVoskzuvAward_Exit(QJL_Proc *proc, int *, void *, void *work) {
  return AwardExit(proc, work, National());
}

QZ_MACHDATA PROC_FUNCTIONS REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = {
    RegionalVoskzuvAward_Init, RegionalVoskzuvAward_Main, RegionalVoskzuvAward_Exit};
QZ_MACHDATA PROC_FUNCTIONS NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = {
    NationalVoskzuvAward_Init, NationalVoskzuvAward_Main, NationalVoskzuvAward_Exit};

} // namespace QZ_NS
