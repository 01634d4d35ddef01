// The trade application's frame: the eight variants and their inits, the
// per-frame routine with its link-error exit and trade music, the exit, and
// the side, band and box lookups every trade screen uses.
#include "m2/voskel_trade.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/game_system.h"
#include "m2/game_data.h"
#include "m2/mail.h"
#include "m2/mcss.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/touch_bar.h"
#include "m2/main.h"
#include "m2/vsk.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskzuv.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

void QJL_NetErrMarkShown(void);

namespace {
enum : u32 {
  OVL_TRADE_COMMON = 139,
  OVL_TRADE_BAND = 189,
  OVL_TRADE_IRC = 192,
  OVL_TRADE_NEGO = 193,
  MCSS_SPRITES = 4,
  SPRITE_TEX_BASE = 0x30000,
  CLACT_ACTORS = 340,
  PALETTE_BUF_BYTES = 512,
  ONLINE_ERROR_APPLIED = 41,
  BGM_FADE_FRAMES = 6,
  BGM_FADE_IN = 30,
  FADE_BOTH = 3,
  SUB_BG1 = 5,
  SUB_BG3 = 7,
  SCROLL_SET_X = 0,
};
} // namespace

// Heap 145 lives here for the application's lifetime.
QZ_MACHBSS static u8 sTradeHeapMemory[VOSKELTRADE_STATIC_HEAP_SIZE];

// ---------------------------------------------------------------- variants

static int InitWith(QJL_Proc *proc, void *param, s32 mode, u32 heapSize) {
  // The work has to be created first, because it also creates the two heaps that VoskelTrade_Init
  // allocates from.
  VoskelTradeWork *w = VoskelTrade_CreateWork(proc, heapSize);
  VoskelTrade_Init(w, (VoskelTradeParam *)param, mode);
  return 1;
}

// The demo's game data replaces gameData in the caller's own parameter block before the common
// init reads it. VoskelTrade_Init leaves a network step in place, so the demo's first step must be
// set after it.
static int InitDemo(QJL_Proc *proc, void *param, s32 mode, VoskelTradeStep first) {
  VoskelTradeWork *w = VoskelTrade_CreateWork(proc, VOSKELTRADE_DEMO_HEAP_SIZE);
  auto *p = (VoskelTradeParam *)param;
  if (p) p->gameData = p->demoGameData;
  VoskelTrade_Init(w, p, mode);
  VoskelTrade_SetupMcssVoskel(w);
  VoskelTrade_SetState(w, first);
  return 1;
}

int VoskelTrade_ProcInitIrc(QJL_Proc *proc, int *, void *param, void *) {
  return InitWith(proc, param, TRADE_MODE_IRC, VOSKELTRADE_HEAP_SIZE);
}

int VoskelTrade_StartRequest1(QJL_Proc *proc, int *, void *param, void *) {
  VoskelTradeWork *w = VoskelTrade_CreateWork(proc, VOSKELTRADE_HEAP_SIZE);
  w->negoCriteria[0] = w->negoCriteria[1] = 0;
  w->negoCriteria[2] = w->negoCriteria[3] = 1;
  auto *p = (VoskelTradeParam *)param;
  // Setting the peer's status before the init makes VoskelTrade_SetupGameData keep it, as that
  // fills it in only when it is null. VoskelTrade_IsNetwork can't be asked yet because w->param is
  // still null, so the peer is taken directly as 1 - own id: 0 gives 1, and 1 gives 0.
  if (p && p->gameData) w->peerStatus = GameData_GetPlayerInfoByNetID(p->gameData, 1 - VoskelTrade_GetMyNetId());
  VoskelTrade_Init(w, p, TRADE_MODE_UNION);
  return 1;
}

int VoskelTrade_ProcInitWifiClub(QJL_Proc *proc, int *, void *param, void *) {
  return InitWith(proc, param, TRADE_MODE_WIFICLUB, VOSKELTRADE_HEAP_SIZE);
}

int VoskelTrade_ProcInitQxtNego(QJL_Proc *proc, int *, void *param, void *) {
  VoskelTradeWork *w = VoskelTrade_CreateWork(proc, VOSKELTRADE_HEAP_SIZE);
  auto *p = (VoskelTradeParam *)param;
  if (p && p->negoParam) {
    // The criteria are stored in pairs, own before peer: kinds in 0 and 1, levels in 2 and 3. Any
    // other result sets all four to -1, while a missing negoParam leaves them at the 0 of the
    // cleared work.
    const QxtNegoParam *n = p->negoParam;
    if (n->result == QXTNEGO_RESULT_BY_CRITERIA) {
      w->negoCriteria[0] = (s32)n->ownRequest.kind, w->negoCriteria[1] = (s32)n->peerRequest.kind;
      w->negoCriteria[2] = (s32)n->ownRequest.level, w->negoCriteria[3] = (s32)n->peerRequest.level;
    } else {
      for (u32 i = 0; i < 4; i++) w->negoCriteria[i] = -1;
    }
  }
  VoskelTrade_Init(w, p, TRADE_MODE_QXT_NEGO);
  return 1;
}

int VoskelTrade_StartRequest4(QJL_Proc *proc, int *, void *param, void *) {
  return InitDemo(proc, param, TRADE_MODE_FIELD_DEMO, VoskelTradeIrcDemo_Start);
}
int VoskelTrade_StartRequest6(QJL_Proc *proc, int *, void *param, void *) {
  return InitDemo(proc, param, TRADE_MODE_QXT_DEPOSIT, VoskelTradeDemoCommon_Start);
}
int VoskelTrade_StartRequest7(QJL_Proc *proc, int *, void *param, void *) {
  return InitDemo(proc, param, TRADE_MODE_QXT_WITHDRAW, VoskelTradeDemoDown_Start);
}
int VoskelTrade_StartRequest8(QJL_Proc *proc, int *, void *param, void *) {
  return InitDemo(proc, param, TRADE_MODE_QXT_TRADE, VoskelTradeDemoMiddle_Start);
}

// The eight tables differ only in their init function. Main and exit are shared, so anything that
// depends on the variant must be decided there from w->tradeMode.
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_IRC_PROC_FUNCTIONS = {VoskelTrade_ProcInitIrc, VoskelTrade_ProcMain,
                                                            VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_UNION_PROC_FUNCTIONS = {VoskelTrade_StartRequest1, VoskelTrade_ProcMain,
                                                              VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS = {VoskelTrade_ProcInitWifiClub, VoskelTrade_ProcMain,
                                                                 VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_PROC_FUNCTIONS = {VoskelTrade_ProcInitQxtNego, VoskelTrade_ProcMain,
                                                        VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS = {VoskelTrade_StartRequest4, VoskelTrade_ProcMain,
                                                                VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_QXT_DEPOSIT_PROC_FUNCTIONS = {VoskelTrade_StartRequest6, VoskelTrade_ProcMain,
                                                                    VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_QXT_WITHDRAW_PROC_FUNCTIONS = {VoskelTrade_StartRequest7, VoskelTrade_ProcMain,
                                                                     VoskelTrade_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS VOSKELTRADE_QXT_TRADE_PROC_FUNCTIONS = {VoskelTrade_StartRequest8, VoskelTrade_ProcMain,
                                                                  VoskelTrade_ProcExit};

// ---------------------------------------------------------------- predicates

BOOL VoskelTrade_IsNetwork(VoskelTradeWork *w) {
  // This stays false until VoskelTrade_Init has stored the parameter and the mode, so code that
  // runs earlier can't rely on it.
  return w->param && w->tradeMode < TRADE_MODE_FIELD_DEMO && QJL_NetIsInitialized();
}

BOOL VoskelTrade_IsNegoType(VoskelTradeWork *w) {
  return w->tradeMode == TRADE_MODE_UNION || w->tradeMode == TRADE_MODE_WIFICLUB ||
         w->tradeMode == TRADE_MODE_QXT_NEGO;
}

BOOL VoskelTrade_IsWifiMode(VoskelTradeWork *w) { return w->tradeMode == TRADE_MODE_QXT_NEGO; }

// ---------------------------------------------------------------- creation

VoskelTradeWork *VoskelTrade_CreateWork(QJL_Proc *proc, u32 heapSize) {
  // The work heap lies in static memory and the graphics heap is a child of heap 1. The process
  // work itself comes from the work heap, so that heap has to outlast every use of w. Clearing the
  // work matters because later code takes null pointers and zero counters to mean "not made yet".
  QJL_HeapCreateRoot(sTradeHeapMemory, VOSKELTRADE_STATIC_HEAP_SIZE, VOSKELTRADE_WORK_HEAP);
  QJL_HeapCreateChild(1, VOSKELTRADE_GFX_HEAP, heapSize);
  auto *w = (VoskelTradeWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskelTradeWork), VOSKELTRADE_WORK_HEAP);
  std::memset(w, 0, sizeof *w);
  return w;
}

static PartyVsk *NewRecord(void) {
  return (PartyVsk *)QJL_HeapAlloc(VOSKELTRADE_WORK_HEAP, VoskParty_GetVskRawSize(), TRUE);
}

void VoskelTrade_SetupGameData(VoskelTradeWork *w, GameData *gd) {
  // The receive records are allocated before the null check because VoskelTrade_ProcExit frees
  // them whether or not there is game data. VoskelTrade_Init allocates them itself only when there
  // is no parameter, so they are made once either way.
  for (PartyVsk *&r : w->recvVrens) r = NewRecord();
  if (!gd) return;
  w->gameData = gd;
  w->boxAccessor = GameData_GetBoxSaveAccessor(gd);
  w->ownStatus = GetGameDataPlayerInfo(gd);
  w->party = GameData_GetParty(gd);
  // A status set by an earlier init step is kept. Otherwise the peer is the other net id when
  // linked, and id 1 without a link.
  if (!w->peerStatus)
    w->peerStatus = GameData_GetPlayerInfoByNetID(gd, VoskelTrade_IsNetwork(w) ? 1 - VoskelTrade_GetMyNetId() : 1);
}

// These calls need the BG system, the window allocator and the actor unit, which VoskelTrade_Init
// creates beforehand. It skips this for the demo modes.
void VoskelTrade_LoadSceneResources(VoskelTradeWork *w) {
  Vosktrade2D_RegisterIconCharResources(w);
  Vosktrade2D_UploadWindowPalette(w, 14, 0);
  VosktradeNego_ResetMarkers(w);
  Vosktrade2D_RegisterIconSpriteResources(w);
  Vosktrade2D_CreateBoxIconActors(w);
  Vosktrade2D_LoadMainGfxAndMessageWindow(w);
  Vosktrade2D_LoadBackgroundGfx(w);
  Vosktrade2D_CreateBoxWindows(w);
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
}

void VoskelTrade_Init(VoskelTradeWork *w, VoskelTradeParam *param, s32 mode) {
  // VoskelTrade_ProcExit repeats this mode test and the overlay choice below to unload what was
  // loaded, so the two places must be changed together.
  if (mode < 5) {
    QJL_OvlLoad(OVL_TRADE_COMMON);
    QJL_OvlLoad(OVL_TRADE_BAND);
  }
  QJL_OvlLoad(mode == TRADE_MODE_IRC || mode == TRADE_MODE_FIELD_DEMO ? OVL_TRADE_IRC : OVL_TRADE_NEGO);
  QJL_BGSysSetDisplayLayout(1);
  // The mode and parameter must be stored before VoskelTrade_SetupGameData runs, as its peer
  // lookup asks VoskelTrade_IsNetwork, which reads both.
  w->heapId = VOSKELTRADE_GFX_HEAP;
  w->tradeMode = mode;
  w->param = param;
  for (PartyVsk *&s : w->sideVrens) s = NewRecord();
  w->paletteBufA = (u8 *)QJL_HeapAlloc(VOSKELTRADE_WORK_HEAP, PALETTE_BUF_BYTES, TRUE);
  w->paletteBufB = (u8 *)QJL_HeapAlloc(VOSKELTRADE_WORK_HEAP, PALETTE_BUF_BYTES, TRUE);
  if (param) {
    VoskelTrade_SetupGameData(w, param->gameData);
    if (w->gameData) w->nationalZuv = (u8)VoskZuv_IsNationalObtained(GameData_GetVoskzuv(w->gameData));
  } else {
    for (PartyVsk *&r : w->recvVrens) r = NewRecord();
  }
  const s32 boxes = w->boxAccessor ? (s32)BoxSaveAccessor_GetAvailableBoxCount(w->boxAccessor) : 0;
  // Colour and summary tables hold 24 boxes.
  w->boxCount = boxes < (s32)VOSKELTRADE_MAX_BOXES ? boxes : (s32)VOSKELTRADE_MAX_BOXES;
  // The band is two party columns followed by six columns per box. With 24 boxes that makes 146
  // columns, 492 tiles and 3936 pixels, the last two agreeing at 8 pixels per tile.
  w->columnCount = 6 * w->boxCount + 2;
  w->screenTileWidth = 20 * w->boxCount + 12;
  w->gridWidth = 160 * w->boxCount + 96;

  Vosktrade2D_InitG3DSystem(w);
  w->mcssSys = MCSSSys_Create(MCSS_SPRITES, (HeapID)((u32)VOSKELTRADE_GFX_HEAP | (u32)HEAPID_TAIL));
  MCSSSys_SetTexBase(w->mcssSys, SPRITE_TEX_BASE);
  MCSSSys_EnableOrtho(w->mcssSys);
  QJL_BGSysCreate(VOSKELTRADE_WORK_HEAP);
  BmpWin_InitAllocator(VOSKELTRADE_WORK_HEAP);
  Vosktrade2D_InitDisplayAndClact(w);
  Vosktrade2D_SetupMainBgs(w);
  Vosktrade2D_SetupSubBgs(w);
  w->clactUnit = ClActUnit_Create(CLACT_ACTORS, 0, VOSKELTRADE_GFX_HEAP);

  // The command table is given w as its work, so VoskelTrade_ProcExit has to remove it before the
  // work is released.
  if (VoskelTrade_IsNetwork(w)) {
    NetCommand_AddTable(VOSKELTRADE_CMD_BASE, VoskelTrade_NetCommandTable(), VOSKELTRADE_CMD_COUNT, w);
    QjlNet_SetAutoExit(TRUE);
    QJL_NetSetDisconnectError(TRUE);
  }

  w->vblankTask = QJL_VBlankTCBAdd(VoskelTrade_VBlank, w, 0);
  w->dragIcon = nullptr;
  // Box 0 and slot 0 are real places, so the cleared work would read as a choice already made; -1
  // stands for none.
  w->chosenSlot = w->sceneUnit = w->touchSlot = w->touchBox = w->pendingSlot = w->pendingBox = -1;
  w->chosenBox = -1;
  Vosktrade3D_Init3DScene(w);

  // Coming back with this result goes straight to the save-cancel notice and skips the message
  // resources, font, box band and touch bar made below. The result is cleared so that the next
  // init with the same parameter block doesn't take this path again.
  if (param && param->result == TRADE_RESULT_EVOLVE) {
    QJL_BGSysSetEnabledBGsA(0x10);
    VoskelTrade_SetState(w, VosktradeSave_StepSaveCancelNotice);
    param->result = 0;
    return;
  }
  VosktradeSave_CreateMessageResources(w);
  Vosktrade2D_CreateFontResource(w);
  if (mode < TRADE_MODE_FIELD_DEMO) {
    VoskelTrade_LoadSceneResources(w);
    VoskelTrade_CreateTouchBar(w);
    QJL_NetSetIconScreen(0, VOSKELTRADE_GFX_HEAP);
  }
  Vosktrade3D_AddUnitAndInit(w, 0);
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  // This is the first step for the non-demo variants. InitDemo replaces it before the first frame
  // runs.
  VoskelTrade_SetState(w, VoskelTrade_StepRestartNetSession);
}

void VoskelTrade_SetupMcssVoskel(VoskelTradeWork *w) {
  VoskelTradeParam *p = w->param;
  if (!p) return;
  // The side records get their own copies, while the sprites are built from the caller's records.
  // A missing demo record leaves its side without a sprite, and sprite 1 starts hidden.
  if (p->demoVrenA) std::memcpy(w->sideVrens[0], p->demoVrenA, VoskParty_GetVskRawSize());
  if (p->demoVrenB) std::memcpy(w->sideVrens[1], p->demoVrenB, VoskParty_GetVskRawSize());
  if (p->demoVrenA) Vosktrade3D_AddVoskelMcssPlain(w, 0, 1, p->demoVrenA, TRUE);
  if (p->demoVrenB) Vosktrade3D_AddVoskelMcssPlain(w, 1, 1, p->demoVrenB, TRUE);
  if (w->mcss[1]) MCSS_Hide(w->mcss[1]);
  w->ownStatus = p->demoOwnStatus;
  w->peerStatus = p->demoPeerStatus;
  QJL_NetSetIconScreen(1, VOSKELTRADE_GFX_HEAP);
  QJL_FadeSet(FADE_BOTH, 16, 0, 2);
}

// ---------------------------------------------------------------- per frame

void VoskelTrade_SetState(VoskelTradeWork *w, VoskelTradeStep step) { w->step = step; }

// Clearing the step is what ends the application: the frame that clears it still answers 0, and
// the next VoskelTrade_ProcMain finds no step and answers 1.
void VoskelTrade_WaitFadeOutToEnd(VoskelTradeWork *w) {
  if (QJL_WipeIsFinished()) w->step = nullptr;
}

void VoskelTrade_FadeOutToEnd(VoskelTradeWork *w) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, w->heapId);
  VoskelTrade_SetState(w, VoskelTrade_WaitFadeOutToEnd);
}

void VoskelTrade_ClearNetAutoExit(VoskelTradeWork *w) {
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
  NetState_WifiDisconnect(FALSE);
  if (w->param) w->param->result = TRADE_RESULT_DONE;
}

// A timer of 0 means idle, and setting it to 1 starts the change of music. The next frame counts
// to 2 and begins the 6-frame fade; at 8, six frames later, the old music is paused and pushed
// before the trade music starts. The push count tells VoskelTrade_RestoreBGM how much to undo.
void VoskelTrade_UpdateBGM(VoskelTradeWork *w) {
  if (!w->bgmTimer) return;
  w->bgmTimer++;
  if (w->bgmTimer == 2) QJL_SndBGMFadeOut(BGM_FADE_FRAMES);
  if (w->bgmTimer == 8) {
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    w->bgmPushCount++;
    QJL_SndBGMPlay(VOSKELTRADE_BGM, 1);
    w->bgmTimer = 0;
  }
}

void VoskelTrade_RestoreBGM(VoskelTradeWork *w) {
  // Two pushes need two pops, and only the last one is followed by the fade-in, so the music in
  // between is not faded in. A count other than 1 or 2 pops nothing, and the reset at the end
  // keeps a second call from popping again.
  if (w->bgmPushCount == 2) {
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
  }
  if (w->bgmPushCount == 1 || w->bgmPushCount == 2) {
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    QJL_SndBGMFadeIn(BGM_FADE_IN);
  }
  w->bgmPushCount = 0;
}

BOOL VoskelTrade_CheckLinkError(VoskelTradeWork *w) {
  // Errors are held back while a save task exists, so a lost link doesn't end the application in
  // the middle of a save. The check runs each frame, so an error that persists is picked up once
  // the task is gone.
  if (!VoskelTrade_IsNetwork(w) || w->saveTask || !QJL_NetErrCheck()) return FALSE;
  if (w->tradeApplied) QJL_NetErrShowWifi(ONLINE_ERROR_APPLIED);
  // An online request still under way is aborted and its error callback removed, so that neither
  // is left pointing at an application that is about to end.
  if (w->onlineRequest) {
    VosktradeNego_AbortHttpRequest(w);
    XNCRap_SetErrorFunc(nullptr, nullptr);
  }
  if (QJL_NetIsWifi()) {
    XNCRapCommon_CheckError(TRUE, TRUE);
  } else if (w->tradeMode != TRADE_MODE_UNION) {
    // The union room reports the error itself.
    QJL_NetErrMarkShown();
  }
  if (w->param) w->param->result = TRADE_RESULT_LINK_ERROR;
  VoskelTrade_RestoreBGM(w);
  killBrightnessEitherEngine(0);
  killBrightnessEitherEngine(1);
  return TRUE;
}

int VoskelTrade_ProcMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VoskelTradeWork *)work;
  // While the beacon status is locked the whole frame is skipped, including drawing and the link
  // check.
  if (BeaconStatus_IsLocked()) return 0;
  // The answer is 1 only when there was no step at the start of the frame. A step that clears
  // itself therefore still gets this frame drawn and answered with 0.
  int answer = 1;
  if (w->step) {
    w->step(w);
    w->frameCount++;
    for (u32 side = 0; side < 2; side++) VosktradeNego_DrawOfferStatusLabel(w, side, w->sideStatus[side], FALSE);
    answer = 0;
  }
  // The arrival flag holds the record's index plus one, so 0 means nothing arrived: a 2 shows
  // sideVrens[1]. The index is used as it is, without VoskelTrade_SideBuffer. While the summary is
  // open the flag is kept, and the sprite changes once it closes.
  if (w->peerVrenArrived && !w->summaryOpen) {
    const u32 id = (u32)w->peerVrenArrived - 1;
    if (id < 2) VoskelTrade_SetSideVren(w, 1, w->sideVrens[id]);
    w->peerVrenArrived = 0;
  }
  VoskelTrade_UpdateBGM(w);
  VosktradeNego_TickMarkerTimers(w);
  ClActSys_Draw();
  if (w->taskMenu) AppTaskMenu_Update(w->taskMenu);
  if (w->taskMenuWin) AppTaskMenuWin_Update(w->taskMenuWin);
  // The high four bits ask for an acknowledgement and are cleared only if the send succeeds, so a
  // refused send is tried again next frame. The low four bits are kept.
  if ((w->ackFlags & 0xF0) && VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_ACK, 0, nullptr)) w->ackFlags &= 0x0F;
  if (w->msgTcbSys) {
    // The text colours are global state, so the message tasks' own colours are set only around
    // their update and the earlier ones are put back for other text.
    u8 letter, shadow, background;
    QJL_TextRndGetGlobalColors(&letter, &shadow, &background);
    QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
    QJL_TCBExMgrUpdate(w->msgTcbSys);
    QJL_TextRndUpdateColorIndexLUT(letter, shadow, background);
  }
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  VosktradeNego_TickOfferSlotTimers(w);
  // The camera and view matrix have to be flushed after the reset and before the sprites and the
  // scene are drawn, and the buffer swap is requested once everything has been submitted.
  QJL_G3DSysReset();
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysMtxViewFlush();
  MCSSSys_Update(w->mcssSys);
  MCSSSys_Draw(w->mcssSys);
  Vosktrade3D_Update3DScene(w);
  QJL_G3DSysReqSwapBuffers();
  // The link is checked last and overrides the step's answer, so an error ends the application
  // even while a step is still active.
  if (VoskelTrade_CheckLinkError(w)) return 1;
  return answer;
}

void VoskelTrade_VBlank(QJL_TCB *, void *work) {
  auto *w = (VoskelTradeWork *)work;
  ClActSys_VBlank();
  // Scroll changes are only marked during the frame and applied here, in the vertical blank, so
  // the picture doesn't shift partway down the screen. Both layers get the same value and move
  // together.
  if (w->bgScrollDirty) {
    QJL_BGSysMoveBG(SUB_BG3, SCROLL_SET_X, w->bgScrollValue);
    QJL_BGSysMoveBG(SUB_BG1, SCROLL_SET_X, w->bgScrollValue);
    w->bgScrollDirty = 0;
  }
}

// Pointers freed directly here are set to null, so the checks skip them if this is called again.
// The side and receive records, the palette buffers and the sprite system are left for
// VoskelTrade_ProcExit.
void VoskelTrade_DeleteAllResources(VoskelTradeWork *w) {
  // The touch bar goes first, so the sprite set it draws with goes too.
  if (w->touchBar) TouchBar_Free(w->touchBar);
  w->touchBar = nullptr;
  Vosktrade2D_DeleteOfferIcons(w);
  Vosktrade2D_DeleteAllBoxIcons(w);
  Vosktrade3D_RemoveCurrentUnit(w);
  VosktradeNego_UpdateOfferMarkers(w);
  Vosktrade2D_DeleteBoxWindows(w);
  Vosktrade3D_DeleteMcssSlot(w, 1);
  VosktradeSave_DeleteOfferListWindows(w);
  for (u32 side = 0; side < 2; side++) VosktradeSave_DeleteOfferCardWindow(w, side);
  if (w->touchBar) TouchBar_Free(w->touchBar);
  w->touchBar = nullptr;
  if (w->clactUnit) ClActUnit_Delete(w->clactUnit);
  w->clactUnit = nullptr;
  VosktradeSave_DeleteMessageResources(w);
  VosktradeNego_FreeOfferVrens(w);
  for (u32 side = 0; side < 2; side++) VosktradeSave_DeletePartnerOfferCard(w, side);
  Vosktrade2D_FreeMainResources(w);
  Vosktrade2D_ExitSubBgs(w);
  for (u32 layer = 1; layer <= 3; layer++) QJL_BGSysReleaseBG(layer);
  if (w->demoFade) QJL_HeapFree(w->demoFade);
  w->demoFade = nullptr;
  // The moves hold pointers to sprites but don't own them, so freeing them here deletes no sprite.
  for (TradeMcssMove *&m : w->spriteMoves)
    if (m) QJL_HeapFree(m), m = nullptr;
}

int VoskelTrade_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VoskelTradeWork *)work;
  // Nothing is torn down while a wipe is running; answering 0 has the exit called again.
  if (!QJL_WipeIsFinished()) return 0;
  // The mode is copied because w is gone once the subsystem is released, yet the overlays unloaded
  // at the end still depend on it.
  const s32 mode = w->tradeMode;
  QJL_HeapFree(w->paletteBufA);
  QJL_HeapFree(w->paletteBufB);
  Vosktrade2D_DeleteSummaryIcons(w);
  Vosktrade2D_ClearSubScreen(w);
  VoskelTrade_DeleteAllResources(w);
  if (VoskelTrade_IsNetwork(w)) NetCommand_RemoveTable(VOSKELTRADE_CMD_BASE);
  Vosktrade3D_Delete3DScene(w);
  // These records come from the work heap, so they are freed before that heap is deleted.
  for (PartyVsk *&s : w->sideVrens) QJL_HeapFree(s), s = nullptr;
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  for (PartyVsk *&r : w->recvVrens) QJL_HeapFree(r), r = nullptr;
  Vosktrade3D_DeleteMcssSlot(w, 0);
  Vosktrade3D_DeleteMcssSlot(w, 1);
  MCSSSys_Free(w->mcssSys);
  if (w->camera) QJL_G3DCameraFree(w->camera);
  w->camera = nullptr;
  QJL_G3DSysFree();
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  // The work lies in the work heap, so it is released before that heap is deleted. From here on w
  // must not be used.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKELTRADE_GFX_HEAP);
  QJL_HeapDelete(VOSKELTRADE_WORK_HEAP);
  if (mode < 5) {
    QJL_OvlUnload(OVL_TRADE_BAND);
    QJL_OvlUnload(OVL_TRADE_COMMON);
  }
  QJL_OvlUnload(mode == TRADE_MODE_IRC || mode == TRADE_MODE_FIELD_DEMO ? OVL_TRADE_IRC : OVL_TRADE_NEGO);
  return 1;
}

// ---------------------------------------------------------------- sides

// Without a link there is no own handle: this console counts as net id 0.
u32 VoskelTrade_GetMyNetId(void) {
  void *own = NetHandle_GetOwn();
  return own ? QJL_NetGetHandleNetId(own) & 0xFFu : 0u;
}

// When linked and this console is not net id 0, side s keeps its values in
// entry 1 - s.
u32 VoskelTrade_SideBuffer(VoskelTradeWork *w, u32 side) {
  // On net id 1, side 0 is entry 1; on net id 0, side 1 is entry 1 as well. Two linked consoles
  // thus use the same index for the same trader's record. Only the lowest bit of side counts.
  side &= 1;
  return VoskelTrade_IsNetwork(w) && VoskelTrade_GetMyNetId() != 0 ? 1 - side : side;
}

PartyVsk *VoskelTrade_GetVsk(VoskelTradeWork *w, u32 side) { return w->sideVrens[VoskelTrade_SideBuffer(w, side)]; }
u32 VoskelTrade_GetSideValue(VoskelTradeWork *w, u32 side) { return w->sideFromParty[VoskelTrade_SideBuffer(w, side)]; }
void VoskelTrade_SetSideValue(VoskelTradeWork *w, u32 side, u32 value) {
  w->sideFromParty[VoskelTrade_SideBuffer(w, side)] = value;
}

// A record counts as empty only when every raw byte is 0. This says nothing about whether its
// contents are well formed.
BOOL VoskelTrade_IsVrenValid(const PartyVsk *record) {
  if (!record) return FALSE;
  const u8 *b = (const u8 *)record;
  for (u32 i = 0; i < VoskParty_GetVskRawSize(); i++)
    if (b[i]) return TRUE;
  return FALSE;
}

u32 VoskelTrade_GetStoredBoxIndex(VoskelTradeWork *w) { return w->peerBoxCount; }

// This changes only what is shown: the creature is not stored in sideVrens. A null creature leaves
// the side as it was, and the old sprite is deleted first because the new one takes the same slot.
void VoskelTrade_SetSideVren(VoskelTradeWork *w, u32 side, PartyVsk *creature) {
  if (!creature) return;
  side &= 1;
  Vosktrade3D_DeleteMcssSlot(w, side);
  Vosktrade3D_AddVoskelMcssFlipped(w, side, 1 - side, creature, TRUE, VoskelTrade_IsNegoType(w));
  VosktradeSave_DrawOfferCardWindow(w, side, creature);
}

void VoskelTrade_ClearSideVren(VoskelTradeWork *w, u32 side) {
  side &= 1;
  // In the negotiation modes only the side's offer icons go; its sprite and card window stay.
  // Neither branch clears the side's record.
  if (VoskelTrade_IsNegoType(w)) {
    for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++) Vosktrade2D_DeleteOfferIconActor(w, side, i);
    return;
  }
  Vosktrade3D_DeleteMcssSlot(w, side);
  VosktradeSave_DeleteOfferCardWindow(w, side);
}

// ---------------------------------------------------------------- the band

s32 VoskelTrade_GetColumnBox(VoskelTradeWork *w, s32 column) {
  // The party is addressed as one more box, numbered boxCount, and takes columns 0 and 1. Later
  // columns go six to a box: column 9 gives (9 - 2) / 6 = box 1.
  if (column < 2) return w->boxCount;
  return (column - 2) / 6;
}

s32 VoskelTrade_GetColumnSlot(VoskelTradeWork *w, s32 column, s32 row) {
  (void)w;
  // The party is two columns by three rows, so column 1 in row 2 is slot 5 and lower rows have no
  // slot. In a box, column 9 in row 2 gives 7 % 6 + 12 = slot 13.
  if (column < 2) return row > 2 ? -1 : column + 2 * row;
  return (column - 2) % 6 + 6 * row;
}

s32 VoskelTrade_GetColumnX(VoskelTradeWork *, s32 column) {
  if (column <= 0) return 0;
  if (column == 1) return 48;
  // Boxes start every 160 pixels after the 96 of the party, with columns 26 apart: column 9 lies
  // at 160 + 26 + 96 = 282. Six columns take 156 pixels, which leaves 4 between boxes. These
  // numbers must match gridWidth in VoskelTrade_Init.
  return 160 * ((column - 2) / 6) + 26 * ((column - 2) % 6) + 96;
}

BoxVsk *VoskelTrade_GetBoxVsk(VoskelTradeWork *w, s32 box, s32 slot) {
  // A box equal to boxCount passes because it means the party, whose slots are limited by its
  // current member count instead of the box size.
  if (box == -1 || box > w->boxCount || slot == -1) return nullptr;
  if (box != w->boxCount) {
    if (slot < 0 || slot >= (s32)VOSKELTRADE_BOX_SLOTS || !w->boxAccessor) return nullptr;
    return BoxSaveAccessor_GetVsk(w->boxAccessor, (u32)box, (u32)slot);
  }
  if (!w->party || slot < 0 || slot >= (s32)VoskParty_GetVskCount(w->party)) return nullptr;
  return VoskParty_GetBoxVsk(VoskParty_GetVsk(w->party, (u32)slot));
}

PartyVsk *VoskelTrade_CopyPartyVsk(VoskelTradeWork *w, s32 box, s32 slot) {
  BoxVsk *found = VoskelTrade_GetBoxVsk(w, box, slot);
  if (!found) return nullptr;
  // A box record has to be rebuilt as a party record, while a party member can be copied whole.
  // VoskelTrade_GetBoxVsk has already checked the slot, so the party lookup below needs no check
  // of its own. The caller has to free the result.
  if (box != w->boxCount) return boxVskRegenToPartyVsk(found, w->heapId);
  PartyVsk *copy = (PartyVsk *)QJL_HeapAlloc(w->heapId, VoskParty_GetVskRawSize(), FALSE);
  std::memcpy(copy, VoskParty_GetVsk(w->party, (u32)slot), VoskParty_GetVskRawSize());
  return copy;
}

// The first 6 grid entries belong to the party and the boxes follow, so slot 0 of box 0 is entry
// 6. The party stays at the front whatever boxCount is, and places outside the grid give null.
VoskelTradeGridSlot *VoskelTrade_GetBoxEntry(VoskelTradeWork *w, s32 box, s32 slot) {
  if (box < 0 || slot < 0) return nullptr;
  if (box != w->boxCount) {
    if (box >= (s32)VOSKELTRADE_MAX_BOXES || slot >= (s32)VOSKELTRADE_BOX_SLOTS) return nullptr;
    return &w->gridSlots[6 + VOSKELTRADE_BOX_SLOTS * box + slot];
  }
  return slot < 6 ? &w->gridSlots[slot] : nullptr;
}

} // namespace QZ_NS
