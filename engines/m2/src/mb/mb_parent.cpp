// The download-play parent application: offers the kit's or the edition's
// small program over local wireless, sends it to the one child that asks,
// links back to the booted child and runs its batches (mode 0, the
// migration park) or its hand-over dialogue (mode 1, the start menu).
// The soft-reset hook and the card-pulled-out callback refer to this
// process's screen and work, so both are removed on every path before the
// work is freed.
#include "m2/mb_parent.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "card/card.h"
#include "fs/fs_file.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_irq.h"
#include "wm/wm.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bitmap.h"
#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/event_work.h"
#include "m2/extra_blocks.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/record.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/wih.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP = 93,
  HEAP_SIZE = 0x130000,
  MSG_FILE = 92,
  OVERLAY_WIRELESS = 30,
  SLEEP_BLOCKER = 16,
  MUSIC = 1154,
  SE_CANCEL = 1361,
  CONNECT_LIMIT = 1799,
  RECORD_BATCHES = 120,
  GIFT_ITEM = 533,
  EVENT_BEST = 0x4000,
  EVENT_BATCHES = 0x4001,
  DATA_ARCHIVE = 142,
  PATH_SIZE = 24,
  TITLE_FORMAT_CHARS = 256,
  RESET_WAIT_FRAMES = 600,
  VBLANK_PRIORITY = 8,
};
} // namespace

QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sMBParentBGSetups[8];
// Indexed by layer number: 0 to 3 belong to the main engine, 4 to 7 to the sub engine.
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sMBParentBGSetups", sMBParentBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u8 sCancelButtonRect[8];
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sCancelButtonRect", sCancelButtonRect, "u8")
// By mode (0 the migration park, 1 the start menu); the icons by edition.
QZ_MACHDATA static char sProgramPaths[2][PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sProgramPaths", sProgramPaths, "u8")
QZ_MACHDATA static char sIconCharPaths[2][PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sIconCharPaths", sIconCharPaths, "u8")
QZ_MACHDATA static char sIconPalPaths[2][PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_parent_sIconPalPaths", sIconPalPaths, "u8")

QZ_MACHBSS static u8 sScrollWait;
// Counts scroll steps, not frames. Its wrap at 65536 shows no jump, as that is a multiple of the
// 512-pixel range of the background offset registers.
QZ_MACHBSS static u16 sScrollFrames;
// Chosen in InitGraphics from the mode. It is static because the card callback takes no argument
// and so has no work to read it from.
QZ_MACHBSS static u8 sTitleOnSub;
QZ_MACHBSS static volatile u32 sWirelessDone;

static void OnWirelessDone(BOOL) { sWirelessDone = 1; }
static u32 EditionIcon() { return QZ_EDITION == 23 ? 1 : 0; }

// ---------------------------------------------------------------- small helpers

static MBComm *Comm(MBParentWork *w) { return w->comm; }
static u32 Child(MBParentWork *w) { return MBComm_GetState(w->comm); }
static void Print(MBParentWork *w, u32 message) { MBUtilMsg_Print(w->msg, message, TextSpeed_GetCurrentWait()); }
static BOOL Printed(MBParentWork *w) { return MBUtilMsg_IsPrintDone(w->msg); }
static void Window(MBParentWork *w, u32 layout) {
  MBUtilMsg_ClearWindow(w->msg);
  MBUtilMsg_SetWindow(w->msg, layout);
}
static void PrintShown(MBParentWork *w, u32 message) {
  Print(w, message);
  MBUtilMsg_ShowWindow(w->msg, TRUE);
}
// Prints the low 16 bits of the trainer ID, padded to five digits: 0x00010007 comes out as 00007.
// The word set is made and freed around this one print.
static void PrintWithId(MBParentWork *w, u32 message) {
  MBUtilMsg_CreateWordSet(w->msg);
  MBUtilMsg_SetNumberZeroPadded(w->msg, 0, (s32)(getTrainerID(GetGameDataPlayerInfo(w->gameData)) & 0xFFFF), 5);
  Print(w, message);
  MBUtilMsg_FreeWordSet(w->msg);
}
static void PrintCount(MBParentWork *w, u32 message, u32 value) {
  MBUtilMsg_CreateWordSet(w->msg);
  MBUtilMsg_SetNumber(w->msg, 0, (s32)value, 3);
  PrintShown(w, message);
  MBUtilMsg_FreeWordSet(w->msg);
}
// The two counts of the child's result. A is what must fit into the boxes; A plus B is the total
// shown first.
static u32 ResultA(MBParentWork *w) { return MBComm_GetResultCount(w->comm) & 0xFFFF; }
static u32 ResultB(MBParentWork *w) { return MBComm_GetResultMoreCount(w->comm); }
static PlayerInfo *Player(MBParentWork *w) { return GetGameDataPlayerInfo(w->gameData); }
// The one-time gift's record: the game data's own in either mode.
static TrainerGameInfo *GiftInfo(MBParentWork *w) {
  return getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData));
}

// ---------------------------------------------------------------- graphics

static void ScrollDiagonal(void *) {
  // Moves one pixel on both axes at every third call, so nine calls give an offset of -3, -3.
  // Layer 3 of both engines gets the same value, which keeps the two screens in step.
  if (++sScrollWait < 3) return;
  sScrollWait = 0;
  sScrollFrames++;
  const s32 o = -(s32)sScrollFrames;
  G2_SetBG3Offset(o, o);
  G2S_SetBG3Offset(o, o);
}

static void ScrollSlow(void *) {
  // Shares the counters with ScrollDiagonal, which works because the mode installs just one of the
  // two. This one moves vertically only, one pixel at every fifth call.
  if (++sScrollWait < 5) return;
  sScrollWait = 0;
  sScrollFrames++;
  G2_SetBG3Offset(0, -(s32)sScrollFrames);
  G2S_SetBG3Offset(0, -(s32)sScrollFrames);
}

namespace {
enum : u32 {
  ARC_TITLE_ART = 33,
  ARC_ART = 139,
  ARC_TITLE = 22,
  ARC_FONT = 23,
  TITLE_MSG_FILE = 102,
  TITLE_MSG = 1,
  TITLE_PALETTE = 7,
  BAR_LAYER = 6,
  BAR_PALETTE = 8,
  BUTTON_X = 232,
  BUTTON_Y = 168,
  BUTTON_WAIT = 1,
  BUTTON_CANCELLING = 15,
  ACTORS = 8,
  CHAR_SLOTS = 64,
  LOWER_SURFACE = 1,  // the main engine draws the upper screen here
};
constexpr u16 BACKDROP = 0x7EEA;
constexpr u16 TITLE_COLOUR = 0x1167;

// Members of the art archives: palettes, then characters and screen of the
// scrolling back layer, then the two distribution layers'.
constexpr u32 ART_PALETTE = 0, ART_BACK_CHARS = 1, ART_BACK_SCREEN = 2, ART_DIST_CHARS = 3, ART_DIST_SCREENS = 4;
constexpr u32 TITLE_ART_PALETTE = 40, TITLE_ART_CHARS = 41, TITLE_ART_SCREEN = 42;

void VBlankTask(QJL_TCB *, void *) { ClActSys_VBlank(); }

// A missing archive or layer is passed over, so lost art leaves the layer unfilled and the setup
// goes on.
void LoadLayer(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap) {
  if (!arc || !QJL_BGSysIsScrHeapExists(layer)) return;
  QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, 0, 0, FALSE, heap);
}

// Mode 1 the start menu's art (archive 33) behind the distribution art of
// layers 5 and 4; mode 0 the park's (archive 139) with layers 2 and 0.
void LoadArt(MBParentWork *w) {
  const HeapID heap = w->heapId;
  QJL_ArcTool *art = QJL_ArcSysCreateFileHandle(ARC_ART, heap);
  // In mode 0 back is the same handle as art, which is why the release below compares the two
  // before freeing.
  QJL_ArcTool *back = w->mode == 1 ? QJL_ArcSysCreateFileHandle(ARC_TITLE_ART, heap) : art;
  if (back) {
    const u32 palette = w->mode == 1 ? TITLE_ART_PALETTE : ART_PALETTE;
    QJL_G2DIOLoadArcVCLRDefault(back, palette, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(back, palette, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    for (u32 layer : {3u, 7u})
      LoadLayer(back, w->mode == 1 ? TITLE_ART_CHARS : ART_BACK_CHARS,
                w->mode == 1 ? TITLE_ART_SCREEN : ART_BACK_SCREEN, layer, heap);
  }
  if (art) {
    const u32 layers[2] = {w->mode == 1 ? 5u : 2u, w->mode == 1 ? 4u : 0u};
    // Members come in pairs: i = 0 loads characters 3 with screen 4, i = 1 loads characters 5 with
    // screen 6.
    for (u32 i = 0; i < 2; i++) LoadLayer(art, ART_DIST_CHARS + 2 * i, ART_DIST_SCREENS + 2 * i, layers[i], heap);
  }
  if (back && back != art) QJL_ArcToolFree(back);
  if (art) QJL_ArcToolFree(art);
  // InitGraphics has turned these two layers on; in mode 1 they are hidden again until
  // SetUpGameInfo shows them.
  if (w->mode == 1)
    for (u32 l : {5u, 4u}) QJL_BGSysSetBGEnabled(l, FALSE);
  // Must follow the palette loads, which start at offset 0 as well and would overwrite this
  // colour. Entry 0 is what shows where no layer draws.
  GX_LoadBGPltt(&BACKDROP, 0, sizeof BACKDROP);
  GXS_LoadBGPltt(&BACKDROP, 0, sizeof BACKDROP);
}

// The touch bar on the lower screen's layer 6 and its return button.
void LoadBar(MBParentWork *w) {
  const HeapID heap = w->heapId;
  // -1 marks a resource as not loaded. FreeGraphics releases just those at 0 or above, so the
  // early returns here need no clean-up of their own.
  for (s32 &r : w->barRes) r = -1;
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (!ui) return;
  if (QJL_BGSysIsScrHeapExists(BAR_LAYER)) {
    QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, BAR_PALETTE * 32, 32, heap);
    // Two values in one word: the low half is the character position the screen is built on, and
    // the high half goes back with it to QJL_BGSysFreeCharMemory.
    w->barChars = QJL_BGSysLoadArcVCGRDynamic(ui, AppMenuCommon_GetBarBgCharFile(), BAR_LAYER, 0, FALSE, heap);
    AppMenuCommon_LoadBarScreen(ui, BAR_LAYER, heap, w->barChars & 0xFFFF, BAR_PALETTE);
    QJL_BGSysLoadScr(BAR_LAYER);
  }
  w->barRes[0] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 0, 0, 3, heap);
  w->barRes[1] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap);
  w->barRes[2] =
      ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0), heap);
  QJL_ArcToolFree(ui);
  if (!w->unit || w->barRes[0] < 0 || w->barRes[1] < 0 || w->barRes[2] < 0) return;
  const ClActorSetup setup = {(s16)BUTTON_X, (s16)BUTTON_Y, (u16)BUTTON_WAIT, 0, 0};
  // Mind the order: the actor takes characters, palette, cells, while barRes holds palette,
  // characters, cells.
  w->button = ClActor_Create(w->unit, (u16)w->barRes[1], (u16)w->barRes[0], (u16)w->barRes[2], &setup, LOWER_SURFACE,
                             heap);
  if (w->button) {
    ClActor_SetAutoAnim(w->button, TRUE);
    // Shown only in mode 0, like the bar's layer 6; UpdateEntry ignores the touch rectangle in
    // mode 1 as well.
    ClActor_SetVisible(w->button, w->mode == 0);
  }
}

// The title drawn once into its window on a layer kept hidden: the card
// pulled out shows it alone.
void DrawTopScreen(MBParentWork *w) {
  const HeapID heap = w->heapId;
  // Takes a layer that the distribution art leaves free: mode 0 draws on 2 and 0, so the title
  // goes to 4; mode 1 draws on 5 and 4, so it goes to 2.
  const u32 layer = sTitleOnSub ? 4 : 2;
  if (!QJL_BGSysIsScrHeapExists(layer)) return;
  QJL_BGSysLoadVCLRDefault(ARC_TITLE, 0, layer < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG, TITLE_PALETTE * 32, 32,
                           heap);
  w->titleWin = BmpWin_CreateDynamic(layer, 1, 4, 30, 8, TITLE_PALETTE, 0);
  if (!w->titleWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->titleWin), 0);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, TITLE_MSG_FILE, heap);
  QJL_Font *font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, heap);
  if (QJL_StrBuf *text = msg && font ? QJL_MsgDataLoadStrbufNew(msg, TITLE_MSG) : nullptr) {
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w->titleWin), 0, 0, text, font, TITLE_COLOUR);
    QJL_StrBufFree(text);
  }
  if (font) QJL_FontFree(font);
  if (msg) QJL_MsgDataFree(msg);
  BmpWin_FlushChar(w->titleWin);
  BmpWin_FlushMap(w->titleWin);
  QJL_BGSysSetBGEnabled(layer, FALSE);
}
} // namespace

static void SetButton(MBParentWork *w, u16 sequence) {
  if (w->button) ClActor_ChangeSequence(w->button, sequence);
}

// The order matters: the VRAM banks before the background system, the layers before the art that
// is loaded onto them, the actor system before the bar's button. sTitleOnSub must be set before
// DrawTopScreen runs.
static void InitGraphics(MBParentWork *w) {
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  GX_SetDispSelect(1);
  G2_BlendNone();
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysCreate(w->heapId);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (u32 l = 0; l < 8; l++) {
    QJL_BGSysCreateBG(l, &sMBParentBGSetups[l], BG_MODE_TEXT);
    QJL_BGSysFillScr(l, 0);
    QJL_BGSysLoadScr(l);
    QJL_BGSysSetBGEnabled(l, l == 6 ? (w->mode == 0) : TRUE);
  }
  sTitleOnSub = w->mode == 0 ? 1 : 0;
  ClActSysSetup setup = gClActSysSetupSplitScreens;
  setup.charSlots = CHAR_SLOTS;
  ClActSys_Create(&setup, &sVRAMConfig, w->heapId);
  w->unit = ClActUnit_Create(ACTORS, 0, w->heapId);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  LoadArt(w);
  LoadBar(w);
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 8);
}

// Takes things down by dependence: the VBlank task first, since it calls the actor system, the
// button before the resources it uses, and the bar's characters before the background system that
// holds them.
static void FreeGraphics(MBParentWork *w) {
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->vblankTask = nullptr;
  if (w->button) ClActor_Delete(w->button);
  w->button = nullptr;
  if (w->barRes[1] >= 0) ClActSys_FreeChars((u32)w->barRes[1]);
  if (w->barRes[0] >= 0) ClActSys_FreePltt((u32)w->barRes[0]);
  if (w->barRes[2] >= 0) ClActSys_FreeCellAnims((u32)w->barRes[2]);
  for (s32 &r : w->barRes) r = -1;
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  ClActSys_Delete();
  if (w->barChars) QJL_BGSysFreeCharMemory(BAR_LAYER, w->barChars & 0xFFFF, w->barChars >> 16);
  w->barChars = 0;
  for (u32 l = 0; l < 8; l++) {
    QJL_BGSysSetBGEnabled(l, FALSE);
    QJL_BGSysReleaseBG(l);
  }
  QJL_BGSysFree();
}

// Works on a static and the background system alone, for no work pointer is passed. It hides all
// eight layers, then shows the title that DrawTopScreen prepared.
BOOL MBParent_CardPulledOut(void) {
  for (u32 l = 0; l < 8; l++) QJL_BGSysSetBGEnabled(l, FALSE);
  QJL_BGSysSetBGEnabled(sTitleOnSub ? 4 : 2, TRUE);
  return TRUE;
}

static void ShowDistributionLayers(MBParentWork *w, BOOL on) {
  for (u32 l : {w->mode == 1 ? 5u : 2u, w->mode == 1 ? 4u : 0u}) QJL_BGSysSetBGEnabled(l, on);
}

// ---------------------------------------------------------------- process

int MBParentProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Checked before anything is allocated, so returning 0 leaves nothing behind and the call can be
  // repeated.
  if (!QJL_NetIsEnded()) return 0;
  QJL_HeapCreateChild(1, HEAP, HEAP_SIZE);
  MBParentWork *w = (MBParentWork *)QJL_ProcInitSubsystem(proc, sizeof(MBParentWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = HEAP;
  MBParentParam *p = (MBParentParam *)param;
  // Without a parameter one is made here: holding R picks mode 1, otherwise it is mode 0 with
  // fresh game data. ownParam tells the exit to free it.
  if (!p) {
    p = (MBParentParam *)QJL_HeapAlloc(HEAP, sizeof(MBParentParam), TRUE);
    std::memset(p, 0, sizeof *p);
    p->mode = (GCTX_HIDGetHeldKeys() & KEY_R) ? 1 : 0;
    if (p->mode == 0) p->gameData = GameData_Create(HEAP);
    w->ownParam = 1;
  }
  // Mode 1 works on game data of its own and replaces a pointer the caller may have put there.
  if (p->mode == 1) p->gameData = GameData_Create(HEAP);
  w->param = p;
  w->gameData = p->gameData;
  w->mode = p->mode;
  InitGraphics(w);
  const u8 layer = w->mode == 1 ? 1 : 5;
  w->msg = MBUtilMsg_Create(HEAP, layer, layer, MSG_FILE, FALSE, w->mode == 1);
  w->comm = MBComm_Create(HEAP);
  DrawTopScreen(w);
  if (w->mode == 0) {
    w->gameInfo = getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData));
    // The outcome starts as a cancel, so an ending that records nothing else reads as one.
    if (w->gameInfo) TrainerGameInfo_SetVidArozResult(w->gameInfo, MB_OUTCOME_CANCEL);
  }
  sScrollWait = 0;
  sScrollFrames = 0;
  QJL_VBlankSetCallback(w->mode == 0 ? ScrollDiagonal : ScrollSlow, w);
  if (w->mode == 1) QJL_SndBGMPlay(MUSIC, 0xFFFF);
  GCTX_HIDBlockSleep(SLEEP_BLOCKER);
  return 1;
}

int MBParentProc_Main(QJL_Proc *, int *, void *, void *work) {
  MBParentWork *w = (MBParentWork *)work;
  // The state machine runs before the link check, so a new error is acted on in the next frame.
  // linkError keeps the error from being marked twice.
  if (MBParent_Main(w)) return 1;
  if (QJL_NetErrCheck() && !w->linkError) {
    QJL_NetErrMarkShown();
    w->linkError = 1;
  }
  return 0;
}

static void EndLink(MBParentWork *w) {
  if (MBComm_IsNetEnded(w->comm)) return;
  MBComm_EndNet(w->comm);
}

int MBParentProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  MBParentWork *w = (MBParentWork *)work;
  // Copied out now, because the work is gone with its heap by the time the error screens are
  // chosen.
  const u32 linkError = w->linkError, interrupted = w->saveInterrupted, wireless = w->wirelessError;
  const u32 mode = w->mode;
  // Nothing that refers to this work or its screen outlives it.
  GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
  CARD_SetPulledOutCallback(nullptr);
  GCTX_HIDUnblockSleep(SLEEP_BLOCKER);
  QJL_VBlankSetCallback(nullptr, nullptr);
  WmIcon_Delete();
  if (mode == 1) {
    QJL_SndBGMStop(MUSIC);
  } else if (w->gameData) {
    EventWork *ev = GameData_GetEventWork(w->gameData);
    // Must be written before the game data may be freed below. Only mode 0 keeps these two values,
    // and a missing event work is passed over.
    if (u16 *v = ev ? EventWork_GetWkPtr(ev, EVENT_BEST) : nullptr) *v = w->bestScore;
    if (u16 *v = ev ? EventWork_GetWkPtr(ev, EVENT_BATCHES) : nullptr) *v = (u16)w->batches;
  }
  if (w->dataFile) QJL_HeapFree(w->dataFile);
  if (w->title) QJL_HeapFree(w->title);
  if (w->description) QJL_HeapFree(w->description);
  MBP_FreeBuffers();
  MBComm_Delete(w->comm);
  if (w->titleWin) BmpWin_Free(w->titleWin);
  w->titleWin = nullptr;
  MBUtilMsg_Delete(w->msg);
  FreeGraphics(w);
  if (w->ownParam || mode == 1) {
    if (w->param->gameData) GameData_Free(w->param->gameData);
    w->param->gameData = nullptr;
  }
  // In mode 1 the parameter is freed even if the caller passed it, so it must come from a heap and
  // not be touched afterwards. In mode 0 a caller's parameter and game data stay with the caller.
  if (w->ownParam || mode == 1) QJL_HeapFree(w->param);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  // Mode 1 shows an error after any link failure, mode 0 only if a save was interrupted.
  if (linkError) {
    if (mode == 1) {
      if (interrupted || QJL_NetErrCheck()) {
        QJL_NetErrShutdown();
        QJL_NetErrShow(1);
      } else {
        QJL_NetErrShow(0);
      }
    } else if (interrupted) {
      QJL_NetErrShutdown();
      QJL_NetErrShow(1);
    }
  }
  if (wireless) QJL_NetErrShowScreen();
  if (mode == 1) QJL_HIDDoSoftReset(0);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS MB_PARENT_PROC_FUNCTIONS = {MBParentProc_Init, MBParentProc_Main, MBParentProc_Exit};

// ---------------------------------------------------------------- the game information

static BOOL CopyMessage(MBParentWork *w, u32 message, u16 *to, u32 chars, BOOL withId) {
  QJL_MsgData *data = MBUtilMsg_GetMsgData(w->msg);
  if (!data) return FALSE;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(data, message);
  if (!raw) return FALSE;
  // text is raw itself unless the ID is formatted in, so the release below compares them to avoid
  // freeing one buffer twice.
  QJL_StrBuf *text = raw;
  if (withId) {
    MBUtilMsg_CreateWordSet(w->msg);
    MBUtilMsg_SetNumberZeroPadded(w->msg, 0, (s32)(getTrainerID(Player(w)) & 0xFFFF), 5);
    text = QJL_StrBufCreate(TITLE_FORMAT_CHARS, w->heapId);
    QJL_WordSetFormatStrbuf(MBUtilMsg_GetWordSet(w->msg), text, raw);
    MBUtilMsg_FreeWordSet(w->msg);
  }
  const u16 *s = QJL_StrBufGetStringPtr(text);
  const u32 n = QJL_StrBufGetCharCount(text);
  // The buffers hold 47 and 95 characters before the terminator.
  for (u32 i = 0; i < n && i + 1 < chars; i++) to[i] = s[i];
  if (text != raw) QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  return TRUE;
}

static void SetUpGameInfo(MBParentWork *w) {
  w->distStep = 0;
  w->cancelStep = 0;
  w->title = (u16 *)QJL_HeapAlloc(w->heapId, MB_TITLE_CHARS * 2, TRUE);
  std::memset(w->title, 0, MB_TITLE_CHARS * 2);
  w->description = (u16 *)QJL_HeapAlloc(w->heapId, MB_DESCRIPTION_CHARS * 2, TRUE);
  std::memset(w->description, 0, MB_DESCRIPTION_CHARS * 2);
  MBUtilMsg_SetWindow(w->msg, 1);
  CopyMessage(w, w->mode == 0 ? 12 : 15, w->title, MB_TITLE_CHARS, TRUE);
  const u32 desc = QZ_EDITION == 23 ? (w->mode == 0 ? 13 : 16) : (w->mode == 0 ? 14 : 17);
  CopyMessage(w, desc, w->description, MB_DESCRIPTION_CHARS, FALSE);
  MBParent_ConvertTexts(w->title, w->description);
  w->distributed = 0;
  // The overlay stays loaded until FreeGameInfo, which runs in main state 9 after a success and a
  // failure alike.
  QJL_OvlLoad(OVERLAY_WIRELESS);
  ShowDistributionLayers(w, TRUE);
  CARD_SetPulledOutCallback(MBParent_CardPulledOut);
}

// Undoes SetUpGameInfo. Nulling both texts keeps MBParentProc_Exit from freeing them again.
static void FreeGameInfo(MBParentWork *w) {
  CARD_SetPulledOutCallback(nullptr);
  ShowDistributionLayers(w, FALSE);
  QJL_OvlUnload(OVERLAY_WIRELESS);
  if (w->title) QJL_HeapFree(w->title);
  if (w->description) QJL_HeapFree(w->description);
  w->title = w->description = nullptr;
}

// ---------------------------------------------------------------- distribution

static void StartMBP(MBParentWork *w) {
  MBProgramEntry &e = w->entry;
  std::memset(&e, 0, sizeof e);
  e.programPath = sProgramPaths[w->mode ? 1 : 0];
  e.gameName = w->title;
  e.introduction = w->description;
  e.iconCharactersPath = sIconCharPaths[EditionIcon()];
  e.iconPalettePath = sIconPalPaths[EditionIcon()];
  e.ggid = MBP_GGID;
  e.playerLimit = 2;
  MBP_Init(w->heapId, MBP_GGID, MB_TGID_AUTO);
  MBP_Start(&e, WH_GetMeasureChannel());
  if (MBP_GetState() == MBP_STATE_ERROR) MBParent_SetVidArozResult(w, MB_OUTCOME_ERROR);
}

static void PrintOffer(MBParentWork *w) {
  Window(w, w->mode == 1 ? 3 : 2);
  PrintWithId(w, w->mode == 1 ? 20 : 0);
}

// The entry and cancel steps; 4 or 8 when the distribution is over.
static void UpdateEntry(MBParentWork *w) {
  // Handles the multiboot's state first and the cancel question second. Step 8 means it ended
  // without a reboot, 4 that the child has rebooted; both return at once and drop a question that
  // is still open.
  switch (MBP_GetState()) {
  case MBP_STATE_NONE: w->distStep = 8; return;
  case MBP_STATE_ENTRY:
    if (!w->cancelling) {
      const u32 pressed = GCTX_HIDGetPressedKeys();
      const BOOL touched = w->mode == 0 && QJL_HIDGetTouchPressedRect(sCancelButtonRect) == 0;
      // The comparison is exact, so B pressed in the same frame as another key does not count.
      // Touch counts only in mode 0, where the button is visible; a result of 0 is a hit on the
      // first rectangle.
      if (pressed == KEY_B || touched) {
        // While this is set MBP_StartRebootAll is not called, so a child that becomes ready does
        // not overtake the open question.
        w->cancelling = 1;
        w->cancelStep = 1;
        QJL_SndSEPlay(SE_CANCEL);
      } else if (MBP_IsBootableAll()) {
        MBP_StartRebootAll();
      }
    }
    break;
  case MBP_STATE_REBOOTED: w->distStep = 4; return;
  case MBP_STATE_ERROR: MBP_Cancel(); break;
  default: break;
  }
  switch (w->cancelStep) {
  case 1:
    SetButton(w, BUTTON_CANCELLING);
    Window(w, w->mode == 1 ? 5 : 7);
    Print(w, w->mode == 1 ? 42 : 9);
    w->cancelStep = 2;
    break;
  case 2:
    if (!Printed(w)) break;
    if (w->mode == 1) MBUtilMsg_CreateConfirm(w->msg, 0);
    else MBUtilMsg_CreateYesNoMenu(w->msg, 0);
    w->cancelStep = 3;
    break;
  case 3: {
    // 0 means no answer yet, 1 means yes, and anything else no. The yes/no menu of mode 0 has to
    // be freed here before going on.
    const u32 answer = w->mode == 1 ? MBUtilMsg_UpdateConfirm(w->msg) : MBUtilMsg_GetMenuResult(w->msg);
    if (answer == 0) break;
    if (w->mode == 0) MBUtilMsg_FreeMenu(w->msg);
    if (answer == 1) {
      if (MBP_GetState() != MBP_STATE_ENTRY)
        std::fprintf(stderr, "download play: the cancel found the multiboot in state %u\n", MBP_GetState());
      MBParent_SetVidArozResult(w, MB_OUTCOME_CANCEL);
      MBP_Cancel();
      // Step 4 has no case in this switch, so nothing more is asked while the multiboot winds down
      // to none.
      w->cancelStep = 4;
    } else {
      // After a no the offer is put back, and clearing cancelling lets a ready child be booted
      // again.
      MBUtilMsg_ForgetConfirm(w->msg);
      SetButton(w, BUTTON_WAIT);
      PrintOffer(w);
      w->cancelling = 0;
      w->cancelStep = 0;
    }
    break;
  }
  default: break;
  }
}

BOOL MBParent_UpdateDistribution(MBParentWork *w) {
  // TRUE means the distribution is over, by success, cancel or failure alike; w->distributed tells
  // a success from the rest. failing keeps this branch going until WH_Finalize returns TRUE.
  if (w->wirelessUp || w->failing) {
    const s32 st = WH_GetSystemState();
    if (w->failing || st == WH_SYSSTATE_ERROR || st == WH_SYSSTATE_FATAL) {
      w->distributed = 0;
      w->wirelessError = 1;
      w->failing = 1;
      if (!WH_Finalize()) return FALSE;
      w->failing = 0;
      MBP_FreeBuffers();
      WH_Release();
      // The wireless failure's end removes the hook too.
      GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
      w->wirelessUp = 0;
      return TRUE;
    }
  }
  switch (w->distStep) {
  case 0:
    sWirelessDone = 0;
    w->wirelessUp = 1;
    WH_Initialize(w->heapId, OnWirelessDone, FALSE);
    WmIcon_Create(240, 0, 0, w->heapId);
    WmIcon_SetScreen(w->mode == 1, w->heapId);
    GCTX_HIDSetSoftResetCallback(MBParent_SoftResetCallback, w);
    w->distStep = 1;
    break;
  case 1:
    if (WH_GetSystemState() == WH_SYSSTATE_IDLE && WH_StartMeasureChannel()) w->distStep = 2;
    break;
  case 2:
    if (WH_GetSystemState() != WH_SYSSTATE_MEASURECHANNEL) break;
    StartMBP(w);
    PrintOffer(w);
    w->distStep = 3;
    break;
  case 3: UpdateEntry(w); break;
  case 4:
    Window(w, 1);
    MBUtilMsg_PrintAtOnce(w->msg, w->mode == 1 ? 21 : 1);
    MBUtilMsg_SetShowWaitIcon(w->msg, 1);
    SetButton(w, BUTTON_CANCELLING);
    w->distStep = 5;
    break;
  case 5:
    // Reached only through step 4, after a reboot. Step 8 goes straight to 6 and leaves the flag
    // at 0, which main state 9 takes as the reason to close the screen.
    w->distributed = 1;
    w->distStep = 6;
    break;
  case 8: w->distStep = 6; break;
  case 6:
    // Cleared before the call, as WH_Initialize used the same callback. A flag left from then
    // would let step 7 pass too early.
    sWirelessDone = 0;
    if (!WH_End(OnWirelessDone)) break;
    // From here the failure test is off, and a soft reset returns early without a second WH_End.
    w->wirelessUp = 0;
    w->distStep = 7;
    break;
  case 7:
    if (!sWirelessDone) break;
    GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
    WH_Release();
    return TRUE;
  default: break;
  }
  WmIcon_SetStrength(3 - (s32)WM_GetLinkLevel());
  WmIcon_Update();
  return FALSE;
}

// Waits for the multiboot, then ends the wireless layer. All three loops draw on one budget of 600
// frames, so a layer that does not answer delays the reset but cannot hold it up for good; an
// exhausted budget is reported on stderr.
void MBParent_SoftResetCallback(void *arg) {
  MBParentWork *w = (MBParentWork *)arg;
  if (MBP_IsStarted()) MBP_Cancel();
  u32 frames = 0;
  auto wait = [&frames]() {
    if (++frames > RESET_WAIT_FRAMES) return false;
    OS_WaitVBlankIntr();
    return true;
  };
  while (MBP_GetState() != MBP_STATE_NONE && MBP_GetState() != MBP_STATE_REBOOTED)
    if (!wait()) break;
  if (!w || !w->wirelessUp) return;
  sWirelessDone = 0;
  while (!WH_End(OnWirelessDone))
    if (!wait()) break;
  while (!sWirelessDone)
    if (!wait()) break;
  if (frames > RESET_WAIT_FRAMES) std::fprintf(stderr, "download play: the wireless layer did not end before the reset\n");
}

// ---------------------------------------------------------------- the data file

static BOOL ReadDataFile(MBParentWork *w) {
  char path[16];
  // Builds the path from the digits of the archive number: 142 becomes a/1/4/2.
  std::snprintf(path, sizeof path, "a/%u/%u/%u", DATA_ARCHIVE / 100, DATA_ARCHIVE / 10 % 10, DATA_ARCHIVE % 10);
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, path)) {
    std::fprintf(stderr, "download play: the data file %s does not open\n", path);
    return FALSE;
  }
  const u32 length = FS_GetLength(&f);
  // An empty file still gets a block of one byte. After a short read the block stays in
  // w->dataFile, and MBParentProc_Exit frees it.
  w->dataFile = QJL_HeapAlloc(w->heapId, length ? length : 1, FALSE);
  const s32 got = FS_ReadFile(&f, w->dataFile, (s32)length);
  FS_CloseFile(&f);
  if (got != (s32)length) {
    std::fprintf(stderr, "download play: the data file %s reads short\n", path);
    return FALSE;
  }
  w->dataFileLength = length;
  return TRUE;
}

// ---------------------------------------------------------------- main state machine

static void Disconnect(MBParentWork *w, u32 outcome, u32 message) {
  if (outcome <= MB_OUTCOME_ERROR_AFTER_CREATURES) MBParent_SetVidArozResult(w, outcome);
  Print(w, message);
  MBComm_StartDisconnect(w->comm);
  w->mainState = 28;
}

static void SendParentInfo(MBParentWork *w) {
  w->parentInfo.textWait = (u32)TextSpeed_GetCurrentWait();
  w->parentInfo.language = QJL_MsgDataGetDefaultLangID();
  if (w->mode == 0 && w->gameInfo) w->parentInfo.bestScore = (u16)TrainerGameInfo_GetVidArozHighScore(w->gameInfo);
  // If the send is refused the state stays at 11 and the next poll tries again, with the connect
  // timer still running.
  if (MBComm_SendParentInfo(w->comm, &w->parentInfo)) w->mainState = w->mode == 1 ? 32 : 12;
}

BOOL MBParent_Main(MBParentWork *w) {
  MBComm_Update(w->comm);
  // linkError stays set, so states 2 and 3 are left out; otherwise the closing wipe would be
  // started anew on each frame and not finish.
  if (w->linkError && w->mainState != 2 && w->mainState != 3) {
    // A save caught midway is cancelled, and the exit uses this note to pick the error screen.
    w->saveInterrupted = GameData_CheckEventsPaused(w->gameData);
    if (w->saveInterrupted) GameData_CancelSave(w->gameData);
    w->mainState = 2;
    MBParent_SetVidArozResult(w, MB_OUTCOME_ERROR);
  }
  BOOL done = FALSE;
  MBComm *comm = Comm(w);
  switch (w->mainState) {
  case 0:
    QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, w->heapId);
    w->mainState = 1;
    break;
  case 1:
    if (!QJL_WipeIsFinished()) break;
    if (isWirelessEnabled()) {
      // Mode 1 asks for a confirmation first; mode 0 goes straight to the distribution.
      w->mainState = w->mode == 1 ? 4 : 7;
    } else {
      MBUtilMsg_SetWindow(w->msg, 5);
      MBUtilMsg_PrintNoWireless(w->msg, TextSpeed_GetCurrentWait());
      MBUtilMsg_ShowWindow(w->msg, TRUE);
      w->mainState = 33;
    }
    break;
  case 2:
    if (w->mode == 1) {
      QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_WHITE, 6, 1, w->heapId);
      QJL_SndBGMFadeOut(6);
    } else {
      QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, w->heapId);
    }
    w->mainState = 3;
    break;
  case 3: done = QJL_WipeIsFinished(); break;
  case 4:
    MBUtilMsg_SetWindow(w->msg, 5);
    Print(w, 43);
    w->mainState = 5;
    break;
  case 5:
    if (!Printed(w)) break;
    MBUtilMsg_CreateConfirm(w->msg, 0);
    w->mainState = 6;
    break;
  case 6: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (a == 1) {
      MBUtilMsg_ClearWindow(w->msg);
      MBUtilMsg_ForgetConfirm(w->msg);
      w->mainState = 7;
    } else if (a == 2) {
      w->mainState = 2;
    }
    break;
  }
  case 7:
    SetUpGameInfo(w);
    w->mainState = 8;
    break;
  case 8:
    if (MBParent_UpdateDistribution(w)) w->mainState = 9;
    break;
  case 9:
    FreeGameInfo(w);
    if (!w->distributed) {
      w->mainState = 2;
      break;
    }
    w->connectTimer = 0;
    MBComm_StartNet(comm);
    WmIcon_SetScreen(w->mode == 1, w->heapId);
    w->mainState = 10;
    break;
  case 10:
    if (!MBComm_IsNetReady(comm)) break;
    MBComm_Connect(comm);
    w->mainState = 11;
    break;
  case 11:
    // The timer is raised and tested before the connection, so the 1800th poll gives up even if
    // the link came up in that frame.
    if (++w->connectTimer > CONNECT_LIMIT) {
      MBParent_SetVidArozResult(w, MB_OUTCOME_ERROR);
      w->mainState = 30;
    } else if (MBComm_IsConnected(comm)) {
      SendParentInfo(w);
    }
    break;
  case 12:
    // Runs once per process: further batches return to state 14 and not here, and fileSent keeps
    // that state from sending the program again.
    if (!ReadDataFile(w)) {
      MBParent_SetVidArozResult(w, MB_OUTCOME_ERROR);
      w->mainState = 30;
      break;
    }
    w->mainState = 13;
    break;
  case 13: w->mainState = 14; break;
  case 14:
    if (Child(w) == MBCHILD_ABORT) {
      Disconnect(w, MB_OUTCOME_ERROR, 8);
    } else if (Child(w) == MBCHILD_READY) {
      if (!w->fileSent) MBComm_SendProgram(comm, w->dataFile, w->dataFileLength);
      w->fileSent = 1;
      Print(w, 2);
      w->mainState = 15;
    }
    break;
  case 15:
    if (Child(w) == MBCHILD_FILE_RECEIVED) {
      Print(w, 3);
      w->mainState = 16;
    } else if (Child(w) == MBCHILD_CANCEL_FIRST) {
      Disconnect(w, MB_OUTCOME_CANCEL, 8);
      break;
    }
    [[fallthrough]];
  // Also reached by fall-through from 15, so a child that is already sending when polled is picked
  // up even if its file-received state was not seen.
  case 16:
    if (Child(w) == MBCHILD_SENDING) {
      MBComm_ClearVoskel(comm);
      Print(w, 4);
      w->mainState = 17;
    }
    break;
  case 17: {
    RecordBlock *records = (RecordBlock *)GameData_GetRecords(w->gameData);
    // Both endings count as a batch, in the records and in w->batches. An empty one has nothing to
    // transfer and goes on to 23.
    if (Child(w) == MBCHILD_SENT) {
      RecordAddOne(records, RECORD_BATCHES);
      w->batches++;
      w->mainState = 18;
    } else if (Child(w) == MBCHILD_END_EMPTY) {
      RecordAddOne(records, RECORD_BATCHES);
      w->batches++;
      MBParent_SetVidArozResult(w, MB_OUTCOME_EMPTY);
      w->mainState = 23;
    }
    break;
  }
  case 18:
    if (MBComm_IsVoskelReceived(comm) && MBComm_SendCommand(comm, 0, 0)) w->mainState = 19;
    break;
  case 19:
    // Mode 0 waits for the acknowledgement here; mode 1, arriving from step 25 of the result
    // dialogue, does not.
    if (!MBComm_IsAcked(comm) && w->mode != 1) break;
    if (Child(w) == MBCHILD_SAVE_READY) {
      w->mainState = 20;
    } else if (Child(w) == MBCHILD_ABORT) {
      if (w->mode == 1) {
        PrintShown(w, 38);
        w->mainState = 26;
      } else {
        Disconnect(w, MB_OUTCOME_ERROR, 8);
      }
    }
    break;
  case 20:
    MBParent_ReceiveVoskel(w);
    w->distStep = 9;
    w->mainState = 21;
    break;
  case 21: MBParent_UpdateTransfer(w); break;
  case 22:
    if (w->mode == 1) {
      PrintShown(w, 39);
      w->mainState = 27;
    } else {
      Print(w, 7);
      w->mainState = 23;
    }
    break;
  case 23:
    if (!Printed(w)) break;
    // Tells the child how many box slots are empty, counted at the time of sending. A refused send
    // is repeated on the next frame, so text 11 waits for it.
    if (MBComm_SendCommand(comm, 5, BoxSaveAccessor_CountEmptySlots(GameData_GetBoxSaveAccessor(w->gameData)))) {
      Print(w, 11);
      w->mainState = 24;
    }
    break;
  case 24:
    if (Child(w) == MBCHILD_READY) {
      MBComm_ResetCommands(comm);
      w->mainState = 14;
    } else if (Child(w) == MBCHILD_END_BATCH || Child(w) == MBCHILD_ABORT) {
      if (Child(w) == MBCHILD_ABORT) MBParent_SetVidArozResult(w, MB_OUTCOME_ERROR);
      Print(w, 8);
      w->mainState = 27;
    }
    break;
  case 25:
    // Only mode 1 gets here, from 29 after the network has ended; its closing text is shown before
    // the wipe.
    if (!Printed(w)) break;
    Window(w, 1);
    PrintShown(w, 35);
    w->mainState = 26;
    break;
  case 26:
    if (MBComm_IsNetEnded(comm) && Printed(w)) w->mainState = 2;
    break;
  case 27:
    // Retried until command 18 is accepted; only then is the link dropped.
    if (!MBComm_SendCommand(comm, 18, 0)) break;
    MBComm_StartDisconnect(comm);
    w->mainState = 28;
    break;
  case 28:
    if (!Printed(w) || !MBComm_IsDisconnected(comm)) break;
    MBComm_EndNet(comm);
    w->mainState = 29;
    break;
  case 29:
    if (MBComm_IsNetEnded(comm)) w->mainState = w->mode == 1 ? 25 : 2;
    break;
  case 30:
    PrintShown(w, 10);
    // EndLink passes over a network that has ended already. State 31 then lets the message finish
    // before 29 waits for the end.
    EndLink(w);
    w->mainState = 31;
    break;
  case 31:
    if (Printed(w)) w->mainState = 29;
    break;
  case 32: MBParent_UpdateResult(w); break;
  case 33:
    if (Printed(w)) w->mainState = 2;
    break;
  default: break;
  }
  // Message window and actors are serviced after whichever state ran, so a text begun above is
  // updated in the same frame.
  MBUtilMsg_Update(w->msg);
  if (ClActSys_Get()) ClActSys_Draw();
  return done;
}

// ---------------------------------------------------------------- the start menu's result dialogue

void MBParent_UpdateResult(MBParentWork *w) {
  // Runs as main state 32, in mode 1 only, and leaves by setting mainState to 19 or 27. A send
  // that is refused is retried by staying on the same step.
  MBComm *comm = Comm(w);
  const u32 child = Child(w);
  switch (w->resultStep) {
  case 0:
    if (child == MBCHILD_ABORT || child == MBCHILD_FAIL_DATA || child == MBCHILD_FAIL_MENU) {
      PrintShown(w, child == MBCHILD_FAIL_MENU ? 44 : 41);
      MBComm_StartDisconnect(comm);
      w->mainState = 27;
      break;
    }
    if (!MBComm_HasResult(comm)) break;
    // With a count of 0 in A there is nothing to accept, so the dialogue goes straight to the item
    // at step 19.
    if (ResultA(w)) {
      Window(w, 5);
      PrintCount(w, QZ_EDITION == 23 ? 22 : 23, ResultA(w) + ResultB(w));
      w->resultStep = 1;
    } else {
      w->resultStep = 19;
    }
    break;
  case 1:
    if (!Printed(w)) break;
    MBUtilMsg_CreateConfirm(w->msg, 0);
    w->resultStep = 2;
    break;
  case 2: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (!a) break;
    w->answer = a;
    if (a == 1) {
      // Compares A alone: with 10 empty slots and A at 12, noRoom is 1 and step 13 sends choice 2.
      w->noRoom = BoxSaveAccessor_CountEmptySlots(GameData_GetBoxSaveAccessor(w->gameData)) < ResultA(w);
      w->resultStep = w->noRoom ? 13 : 3;
    } else {
      w->resultStep = 13;
    }
    break;
  }
  case 3:
    if (ResultB(w)) {
      Window(w, 1);
      // With A at 30 and B at 5 the player is first shown 35 in step 0 and then 30 here.
      PrintCount(w, 36, ResultA(w));
      w->resultStep = 4;
    } else {
      w->resultStep = 5;
    }
    break;
  case 4:
    if (Printed(w)) w->resultStep = 5;
    break;
  case 5:
    if (MBComm_GetResultFlag1(comm)) {
      Window(w, 5);
      Print(w, 26);
      w->resultStep = 6;
    } else {
      w->resultStep = 13;
    }
    break;
  case 6:
  case 8:
  case 11:
    if (!Printed(w)) break;
    MBUtilMsg_CreateConfirm(w->msg, 0);
    // The three questions share this code because the step after each one reads its answer: 7
    // after 6, 9 after 8, 12 after 11.
    w->resultStep++;
    break;
  case 7: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (a == 1) {
      // A second question follows only when this flag is set. A no to either goes to step 10,
      // which asks once more before giving up.
      if (MBComm_GetResultFlag2(comm)) {
        Print(w, 27);
        w->resultStep = 8;
      } else {
        w->resultStep = 13;
      }
    } else if (a == 2) {
      w->resultStep = 10;
    }
    break;
  }
  case 9: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (a == 1) w->resultStep = 13;
    else if (a == 2) w->resultStep = 10;
    break;
  }
  case 10:
    Print(w, 28);
    w->resultStep = 11;
    break;
  case 12: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (a == 1) {
      // Giving up is turned into answer 2, so step 13 sends choice 1, the same as a refusal at
      // step 2. A no here starts the questions over at step 5.
      w->answer = 2;
      w->resultStep = 13;
    } else if (a == 2) {
      w->resultStep = 5;
    }
    break;
  }
  case 13: {
    // Gives 0 for a yes with room, 2 for a yes without room and 1 for a no.
    const u32 choice = w->answer == 1 && !w->noRoom ? 0 : w->answer == 1 ? 2 : 1;
    if (!MBComm_SendCommand(comm, 15, choice)) break;
    if (choice == 0) {
      Window(w, 1);
      MBUtilMsg_PrintAtOnce(w->msg, 25);
      MBUtilMsg_SetShowWaitIcon(w->msg, 1);
      w->resultStep = 14;
    } else {
      w->resultStep = choice == 2 ? 17 : 19;
    }
    break;
  }
  case 14:
    if (MBComm_IsVoskelReceived(comm)) {
      MBParent_StoreVoskel(w);
      w->resultStep = 15;
    }
    // This ends the loop of steps 14 and 15, whatever the name suggests. It is tested last, so
    // step 16 wins over 15 when both conditions hold in one poll.
    if (MBComm_HasMore(comm)) {
      Window(w, 1);
      PrintCount(w, 30, ResultA(w));
      w->creaturesGot = 1;
      w->resultStep = 16;
    }
    break;
  case 15:
    if (!MBComm_SendCommand(comm, 0, 0)) break;
    // Cleared once command 0 has been accepted, so that step 14 then waits for the next one.
    MBComm_ClearVoskel(comm);
    w->resultStep = 14;
    break;
  case 16:
  case 18:
  case 22:
  case 24:
    if (Printed(w)) w->resultStep = w->resultStep == 22 ? 23 : w->resultStep == 24 ? 25 : 19;
    break;
  case 17:
    Window(w, 5);
    Print(w, 24);
    w->resultStep = 18;
    break;
  case 19:
    if (!MBComm_HasItemInfo(comm)) break;
    if (MBComm_HasItem(comm)) {
      w->itemOffered = 1;
      Window(w, 5);
      Print(w, 31);
      w->resultStep = 20;
    } else {
      w->resultStep = 25;
    }
    break;
  case 20:
    if (!Printed(w)) break;
    MBUtilMsg_CreateConfirm(w->msg, 0);
    w->resultStep = 21;
    break;
  case 21: {
    const u32 a = MBUtilMsg_UpdateConfirm(w->msg);
    if (!a) break;
    w->answer = a;
    // A gift obtained before turns the yes into answer 2, so step 23 sends 0 and adds nothing to
    // the bag.
    if (a == 1 && isOneShotVZObtained(GiftInfo(w), 0, Player(w))) {
      w->answer = 2;
      Window(w, 1);
      PrintShown(w, 37);
      w->resultStep = 22;
    } else {
      w->resultStep = 23;
    }
    break;
  }
  case 23:
    if (!MBComm_SendCommand(comm, 16, w->answer == 1 ? 1 : 0)) break;
    if (w->answer == 1) {
      Window(w, 1);
      PrintShown(w, 33);
      // Reached only after the command was accepted, so a send that has to be repeated does not
      // hand out the item twice. The mark and the bag entry are made in the same poll.
      setOneShotVZObtained(GiftInfo(w), 0, Player(w));
      BagSave_AddItem(GameData_GetBag(w->gameData), GIFT_ITEM, 1);
      w->itemGot = 1;
      w->resultStep = 24;
    } else {
      w->resultStep = 25;
    }
    break;
  case 25:
    // If something was gained, command 17 leads to main state 19 and the save, and this step
    // repeats until it is accepted. Otherwise 27 closes the link, and text 40 appears only if A
    // was 0 and no item was offered.
    if (w->creaturesGot || w->itemGot) {
      if (MBComm_SendCommand(comm, 17, 0)) w->mainState = 19;
      break;
    }
    if (ResultA(w) == 0 && !w->itemOffered) {
      Window(w, 1);
      PrintShown(w, 40);
    }
    w->mainState = 27;
    break;
  default: break;
  }
}

} // namespace QZ_NS
