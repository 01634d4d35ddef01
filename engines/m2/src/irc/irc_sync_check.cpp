// The trace game. The peer's trace message is outside input: it is taken
// only whole from the peer, its sample indexes are capped at the ten points,
// and its first-meeting flag is read as a yes or no. The score's arithmetic
// wraps the same way on both machines whatever points the peer sent.
#include "m2/irc_sync_check.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/trainer_log.h"

namespace QZ_NS {

// Runs the trace game for two machines as a process, with the usual fade in, step per frame and
// fade out. The player holds one area, then a second, and a trace of ten points is recorded in
// each; letting go sends the game back to waiting for the first press and counts a retry. When
// both traces are done the result step sends them in one message, waits for the peer's and scores
// the two. Touch points also place two 3D thumbs, and a non-zero pending count on the link leads
// to the interrupted step until the messages are exchanged.
QZ_MACHDATA PROC_FUNCTIONS IRC_SYNC_CHECK_PROC_FUNCTIONS = {IrcSyncCheck_Init, IrcSyncCheck_Main, IrcSyncCheck_Exit};

QZ_MACHDATA IrcSyncRect sIrcSyncCheckRectFirst;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckRectFirst", sIrcSyncCheckRectFirst, "s32")
QZ_MACHDATA IrcSyncRect sIrcSyncCheckRectSecond;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckRectSecond", sIrcSyncCheckRectSecond, "s32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sIrcSyncCheckVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckVRAMConfig", sIrcSyncCheckVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sIrcSyncCheckLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckLCDConfig", sIrcSyncCheckLCDConfig, "s32*4")
QZ_MACHDATA static u32 sIrcSyncCheckBGs[IRC_SYNC_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckBGs", sIrcSyncCheckBGs, "u32")
QZ_MACHDATA static u32 sIrcSyncCheckBGModes[IRC_SYNC_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckBGModes", sIrcSyncCheckBGModes, "u32")
QZ_MACHDATA static QJL_BGSysHeader sIrcSyncCheckBGSetups[IRC_SYNC_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckBGSetups", sIrcSyncCheckBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA static QJL_G3DLightData sIrcSyncCheckLights[4];
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckLights", sIrcSyncCheckLights, "s16*3,u16")
QZ_MACHDATA static VEC_Vec sIrcSyncCheckCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckCameraPosition", sIrcSyncCheckCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sIrcSyncCheckCameraUpVector;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckCameraUpVector", sIrcSyncCheckCameraUpVector, "s32")
QZ_MACHDATA static VEC_Vec sIrcSyncCheckCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckCameraTarget", sIrcSyncCheckCameraTarget, "s32")
// The thumb's model with its textures, then its two animations, in archive 93.
QZ_MACHDATA static u32 sIrcSyncCheckModelFileIds[3];
QZ_ASSET(QZ_GAME_CODE, "irc_sync_check_sIrcSyncCheckModelFileIds", sIrcSyncCheckModelFileIds, "u32")

QZ_MACHDATA static NetCommandRow sIrcSyncCommands[1] = {{IrcSyncNet_OnReceive, IrcSyncNet_GetBuffer}};

namespace {

enum : u32 {
  HEAP = IRC_SYNC_HEAP,
  MSG_FILE = 56,
  MSG_PUT_FIRST = 0,
  MSG_PUT_SECOND = 1,
  MSG_TOUCH_SECOND = 2,
  MSG_DONE = 3,
  MSG_SENDING = 4,
  MSG_READY = 5,
  MSG_ELSEWHERE = 6,
  MSG_PROMPT = 11,
  MSG_TITLE = 16,
  MSG_AGAIN = 17,
  ACTORS = 128,
  BAR_LAYER = 1,
  BAR_TASK_PALETTE = 13,
  BAR_OBJ_SLOT = 13,
  SE_FIRST = 1617,
  SE_SECOND = 1622,
  SE_DONE = 1620,
  SE_READY = 1611,
  LAST_SAMPLE_AFTER = 150,
  PACING = 15,
  PROMPT_AFTER = 179,
  RESULT_WAIT = 60,
  SCORE_WAIT = 30,
  FADE_BOTH = 3,
  OUTLINE_FIRST = 1,
  OUTLINE_BOTH = 3,
};

void Show(IrcSyncCheckWork *w, u32 message) { IrcScreen_Print(&w->main, message); }

// The peer's name only with a game system; the plain message otherwise.
void ShowNamed(IrcSyncCheckWork *w, u32 message) {
  if (w->param->gameSystem)
    IrcScreen_PrintNamed(&w->main, &w->text, w->param->peerProfile, message);
  else
    Show(w, message);
}

// Takes an unsigned difference that may have wrapped and reads its top bit as the sign: 3 - 5
// gives 2. Unsigned negation has no overflow case.
u32 Abs(u32 v) { return (s32)v < 0 ? 0u - v : v; }

// The argument is a squared distance, so no root is needed; the limits are 8, 16, 24, 32 and 40
// pixels squared. 12 across and 9 down give 225, which is 80 points.
u32 PositionScore(u32 d) {
  if (d <= 64) return 100;
  if (d <= 256) return 80;
  if (d <= 576) return 50;
  if (d <= 1024) return 30;
  if (d <= 1600) return 10;
  return 0;
}

// The bar in a playing step: TRUE when the step is to do nothing this frame.
BOOL BarHolds(IrcSyncCheckWork *w) {
  // Leaving also sets done, which the steps test afterwards so that they skip the link check.
  if (IrcAppBar_GetResult(w->bar) == 1) {
    w->param->result = IRC_GAME_RESULT_LEFT;
    w->done = 1;
    return TRUE;
  }
  // A press on the bar pauses the step: the trace does not advance, and the finger missing from
  // its area is not taken as letting go.
  return IrcAppBar_IsPressed(w->bar);
}

void PendingCheck(IrcSyncCheckWork *w) {
  if (CompatibleIrcSys_GetPendingCount(w->param->link) != 0)
    IrcSyncCheck_SetStep(w, IrcSyncCheck_StepInterrupted);
}

u32 OtherMachine() { return NetSystem_GetNetId() == 0 ? 1 : 0; }

BOOL InsideHeld(const IrcSyncRect *rect) {
  IrcSyncPoint p;
  return IrcSyncRect_IsHeld(rect, &p);
}

enum : u32 {
  ARC_GFX = 93,
  OUTLINE_LAYER = 2,
  OUTLINE_PALETTE = 9,
  FILE_OUTLINE_LEFT = 7,
  FILE_OUTLINE_RIGHT = 8,
  HALF_COLUMNS = 16,
  SCREEN_ROWS = 24,
  WINDOW_PLANES = 0x1E,  // layers 1-3 and the sprites, not the 3D layer
  ALL_PLANES = 0x1F,
};

// Archive 93's layers, the outlines' palette and the window frame; the
// main screen blends the 3D layer and the outlines over the backgrounds.
void LoadPictures(IrcSyncCheckWork *w) {
  GX_SetDispSelect(0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, HEAP);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, HEAP);
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, HEAP);
    QJL_G2DIOLoadArcVCLRDefault(arc, 6, G2DIO_PLTT_MAIN_BG, OUTLINE_PALETTE * 32, 32, HEAP);
    const struct {
      u32 chars, screen, layer;
    } loads[] = {{2, 3, 3}, {0, 4, 6}, {48, 45, 4}};
    for (const auto &l : loads) IrcScreen_LoadBG(arc, l.chars, l.screen, l.layer, HEAP);
    if (QJL_BGSysIsScrHeapExists(OUTLINE_LAYER)) {
      QJL_BGSysLoadArcVCGRStatic(arc, 5, OUTLINE_LAYER, 0, 0, FALSE, HEAP);
      QJL_G2DIOLoadVSCRSync(arc, FILE_OUTLINE_LEFT, OUTLINE_LAYER, 0, 0, 0, TRUE, HEAP);
    }
    IrcScreen_LoadFrame(&w->graphics, arc, 49, 5, HEAP);
    QJL_ArcToolFree(arc);
  }
  // Weights are sixteenths: 13 of the upper picture plus 8 of the one below, with the sum clipped
  // at full brightness.
  G2_SetBlendAlpha(PLANE_BG0 | PLANE_BG2, PLANE_BG2 | PLANE_BG3, 13, 8);
}

constexpr FX_fx32 kFx = 4096;

void Setup3D() {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(0);
  G3X_SetShading(1);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // Alpha 0 lets the layers behind show wherever no thumb is drawn. The clear polygon id 63
  // differs from the thumbs' ids 1 and 2.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < 4; i++) QJL_G3DSysLightSet(i, &sIrcSyncCheckLights[i]);
  QJL_G3DSysSetSwapBufferParams(1, 0);
}

// The 3D layer and its camera, and both thumbs' models from archive 93.
void Create3D(IrcSyncCheckWork *w) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, Setup3D);
  // The view is 64 units wide and 48 high, the shape of the 256 by 192 screen, so 4 pixels make
  // one unit.
  w->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 24 * kFx, -24 * kFx, -32 * kFx, 32 * kFx, kFx, 1000 * kFx, 0,
                                  &sIrcSyncCheckCameraPosition, &sIrcSyncCheckCameraUpVector,
                                  &sIrcSyncCheckCameraTarget, HEAP);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, HEAP);
  // The thumbs get polygon ids 1 and 2. The hardware does not blend translucent polygons of the
  // same id over each other, so a shared id would spoil the overlap.
  for (u32 i = 0; i < IRC_SYNC_THUMBS; i++)
    IrcSyncCheckModel_Load(&w->thumbs.thumbs[i], arc, sIrcSyncCheckModelFileIds, i + 1);
  w->thumbs.camera = w->camera;
  if (arc) QJL_ArcToolFree(arc);
  // The matrices the thumbs' screen points are taken through.
  QJL_G3DSysReset();
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysMtxViewFlush();
}

void Free3D(IrcSyncCheckWork *w) {
  // The camera pointer doubles as the mark that 3D is set up. Models and camera are freed before
  // the 3D system itself.
  if (!w->camera) return;
  for (IrcSyncThumb &t : w->thumbs.thumbs) IrcSyncCheckModel_Free(&t);
  QJL_G3DCameraFree(w->camera);
  w->camera = nullptr;
  w->thumbs.camera = nullptr;
  QJL_G3DSysFree();
}

void Draw3D(IrcSyncCheckWork *w) {
  if (!w->camera) return;
  // A step may have placed a thumb through WorldAt this frame, which sets the matrices as well, so
  // they are set afresh before drawing.
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysMtxViewFlush();
  // Each update draws its thumb as well as moving its animation. The sounds therefore repeat every
  // time a thumb's animation comes round.
  const BOOL first = IrcSyncCheckModel_Update(&w->thumbs.thumbs[0]);
  const BOOL second = IrcSyncCheckModel_Update(&w->thumbs.thumbs[1]);
  if (first) QJL_SndSEPlay(SE_FIRST);
  if (second) QJL_SndSEPlay(SE_SECOND);
  QJL_G3DSysReqSwapBuffers();
}

// A screen point in the world: 64.0 along its line from the near plane,
// taken through the camera alone (no model drawn since).
VEC_Vec WorldAt(const QJL_G3DCamera *camera, s32 x, s32 y) {
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(camera);
  QJL_G3DSysMtxViewFlush();
  VEC_Vec nearPos{0, 0, 0}, farPos{0, 0, 0}, dir{0, 0, 0};
  QVS_G3dScrPosToWorldLine(x, y, &nearPos, &farPos);
  VEC_Vec d;
  VEC_Subtract(&farPos, &nearPos, &d);
  // If near and far point coincide there is no direction; dir stays zero and the near point is
  // returned.
  if (d.x || d.y || d.z) VEC_Normalize(&d, &dir);
  return {nearPos.x + 64 * dir.x, nearPos.y + 64 * dir.y, nearPos.z + 64 * dir.z};
}

// One half of the outline layer from its screen, or left empty.
void OutlineHalf(QJL_ArcTool *arc, u32 file, u8 x, bool shown) {
  // Each failure on the way turns shown off, so a file that is missing or too short ends as an
  // empty half.
  u32 length = 0;
  void *data = shown && arc ? QJL_ArcToolReadHeapNewLZGetLen(arc, file, TRUE, HEAP, &length) : nullptr;
  void *screen = nullptr;
  // The 12 bytes are the block's header; they must lie inside the file before the sizes are read
  // from them.
  if (data && QVS_G2dGetUnpackedScreenData(data, &screen) && (const u8 *)screen + 12 <= (const u8 *)data + length) {
    u16 w16, h16;  // the block: width and height in pixels, then colour mode, format, size, cells
    std::memcpy(&w16, screen, 2);
    std::memcpy(&h16, (const u8 *)screen + 2, 2);
    const u8 cols = (u8)(w16 / 8), rows = (u8)(h16 / 8);
    // Only a screen the file holds whole is copied.
    const u32 held = (u32)((const u8 *)data + length - ((const u8 *)screen + 12));
    // The screen must reach past this half: for the right one, x is 16 and 32 columns are needed.
    // Cells are 2 bytes, so 32 by 24 takes 1536 bytes.
    if (cols >= x + HALF_COLUMNS && rows >= SCREEN_ROWS && (u32)cols * rows * 2 <= held)
      QJL_BGSysLoadScrArea(OUTLINE_LAYER, x, 0, HALF_COLUMNS, SCREEN_ROWS, (const u8 *)screen + 12, x, 0, cols, rows);
    else
      shown = false;
    // Replaces the palette number stored in the cells with the row that LoadPictures filled for
    // the outlines.
    QJL_BGSysSetScrPaletteNo(OUTLINE_LAYER, x, 0, HALF_COLUMNS, SCREEN_ROWS, OUTLINE_PALETTE);
  } else {
    shown = false;
  }
  if (!shown) QJL_BGSysFillScrArea(OUTLINE_LAYER, 0, x, 0, HALF_COLUMNS, SCREEN_ROWS, OUTLINE_PALETTE);
  // Freed only here, because screen points into the same block.
  if (data) QJL_HeapFree(data);
}

} // namespace

// ---------------------------------------------------------------- process

int IrcSyncCheck_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, HEAP, IRC_SYNC_HEAP_SIZE);
  IrcSyncCheckWork *w = (IrcSyncCheckWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcSyncCheckWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (IrcSyncCheckParam *)param;
  // The parameter block belongs to the caller and may carry an old value, unlike the work, which
  // was just cleared.
  w->param->retries = 0;
  IrcSyncNet_Init(&w->net, w->param->link);
  IrcScreen_SetUp(&w->graphics, &sIrcSyncCheckVRAMConfig, &sIrcSyncCheckLCDConfig, sIrcSyncCheckBGs,
                  sIrcSyncCheckBGModes, sIrcSyncCheckBGSetups, IRC_SYNC_LAYERS, ACTORS, HEAP);
  IrcScreen_TextInit(&w->text, MSG_FILE, HEAP);
  LoadPictures(w);
  // Comes after IrcScreen_SetUp, since the 3D picture is shown on a background layer.
  Create3D(w);
  // Message 0 is this screen's first prompt, so a cleared window would claim to show it.
  w->main.message = w->title.message = IRC_SCREEN_NO_MESSAGE;
  IrcScreen_OpenWindow(&w->main, &w->text, 5, 1, 18, 30, 5, 8, 15, QJL_TextRndPackColour(1, 2, 15), FALSE, HEAP);
  IrcScreen_DrawFrame(&w->main, &w->graphics, 6);
  IrcScreen_OpenWindow(&w->title, &w->text, 7, 6, 3, 20, 5, 8, 1, QJL_TextRndPackColour(15, 14, 4), TRUE, HEAP);
  IrcScreen_Print(&w->title, MSG_TITLE);
  if (QJL_BGSysIsScrHeapExists(7)) {
    QJL_BGSysScaleBGReq(7, 0, BG_SCALE_ONE);
    QJL_BGSysScaleBGReq(7, 3, BG_SCALE_ONE);
    QJL_BGSysAdjustBGOriginReq(7, 9, 128);
    QJL_BGSysAdjustBGOriginReq(7, 12, 40);
  }
  IrcSyncTrace_Clear(&w->a);
  IrcSyncTrace_Clear(&w->b);
  // The bar uses the actor unit, font and print queue made above, and Exit frees it before them.
  w->bar = IrcAppBar_Create(w->graphics.unit, BAR_LAYER, BAR_TASK_PALETTE, BAR_OBJ_SLOT, w->text.font, w->text.queue,
                            HEAP);
  CompatibleIrcSys_SetCount(w->param->link, 2);
  IrcSyncCheck_SetStep(w, IrcSyncCheck_StepWaitFirst);
  // The bar's lines 168-191 show no 3D layer.
  G2_SetWnd0Position(255, 168, 44, 192);
  // A window's right edge is exclusive, so this one ends at column 254. Window 0 starts at 255 to
  // take in the last column.
  G2_SetWnd1Position(0, 168, 255, 192);
  G2_SetWnd0InsidePlane(WINDOW_PLANES, FALSE);
  G2_SetWnd1InsidePlane(WINDOW_PLANES, FALSE);
  G2_SetWndOutsidePlane(ALL_PLANES, FALSE);
  GX_SetVisibleWnd(3);
  return 1;
}

int IrcSyncCheck_Main(QJL_Proc *, int *seq, void *, void *work) {
  IrcSyncCheckWork *w = (IrcSyncCheckWork *)work;
  // States 0 to 2 fade in, 3 plays, 4 and 5 fade out; after that default returns 1 and the process
  // ends.
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    QJL_FadeSet(FADE_BOTH, 16, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) *seq = 3;
    break;
  case 3:
    if (w->step) w->step(w, &w->stepSeq);
    if (w->done) *seq = 4;
    break;
  case 4:
    QJL_FadeSet(FADE_BOTH, 0, 16, 0);
    *seq = 5;
    break;
  case 5:
    if (!QJL_FadeIsRunning()) *seq = 6;
    break;
  default: return 1;
  }
  IrcScreenWindow *windows[] = {&w->main, &w->title};
  IrcScreen_Flush(&w->text, windows, 2);
  ClActSys_Draw();
  // Drawn in every state, so the thumbs stay on the screen during the fades. It follows the step,
  // which may just have moved them.
  Draw3D(w);
  CompatibleIrcSys_Update(w->param->link);
  // Updated after the step, so a step sees the bar as it was left at the end of the frame before.
  IrcAppBar_Update(w->bar);
  return 0;
}

int IrcSyncCheck_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcSyncCheckWork *w = (IrcSyncCheckWork *)work;
  GX_SetVisibleWnd(0);
  IrcAppBar_Free(w->bar);
  IrcScreen_CloseWindow(&w->main);
  IrcScreen_CloseWindow(&w->title);
  // The models are released while their heap and the 3D system still exist; the heap itself goes
  // last.
  Free3D(w);
  IrcScreen_TextFree(&w->text);
  IrcScreen_Free(&w->graphics);
  IrcSyncNet_Free(&w->net);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

void IrcSyncCheck_SetStep(IrcSyncCheckWork *work, IrcSyncCheckStep step) { IrcSyncCheck_SetStepAt(work, step, 0); }

// Lets a step be entered part of the way through: StepWaitFirst enters StepTraceA at 1 when the
// first trace is already recorded.
void IrcSyncCheck_SetStepAt(IrcSyncCheckWork *work, IrcSyncCheckStep step, u16 seq) {
  work->step = step;
  work->stepSeq = seq;
}

// ---------------------------------------------------------------- steps

void IrcSyncCheck_StepWaitFirst(IrcSyncCheckWork *work, u16 *seq) {
  if (BarHolds(work)) {
    if (!work->done) PendingCheck(work);
    return;
  }
  if (*seq == 0) {
    // The first trace survives a failure in the second area, so the player is asked to touch again
    // but does not record it twice.
    if (work->a.done)
      Show(work, MSG_AGAIN);
    else
      ShowNamed(work, MSG_PUT_FIRST);
    // Animation 0 means hidden: IrcSyncCheckModel_Update draws nothing for it.
    IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[0], 0);
    IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[1], 0);
    QJL_SndStop();
    IrcSyncCheck_ShowOutlines(work, OUTLINE_FIRST);
    work->promptTimer = 0;
    *seq = 1;
  } else if (IrcSyncRect_IsPressed(&sIrcSyncCheckRectFirst, &work->first)) {
    // Reached by a new press and not by a finger that is still down, so after a failure the player
    // must lift and press again.
    IrcSyncCheck_ShowOutlines(work, 0);
    work->promptTimer = work->promptToggle = 0;
    IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[0], 1);
    // Sets the anchor from which the second thumb's position is worked out later.
    IrcSyncCheckThumbs_Place(&work->thumbs, 0, work->first.x, work->first.y);
    QJL_SndSEPlay(SE_FIRST);
    if (work->a.done) {
      Show(work, MSG_TOUCH_SECOND);
      IrcSyncCheck_ShowOutlines(work, OUTLINE_BOTH);
      IrcSyncCheck_SetStepAt(work, IrcSyncCheck_StepTraceA, 1);
    } else {
      ShowNamed(work, MSG_PUT_SECOND);
      IrcSyncCheck_SetStepAt(work, IrcSyncCheck_StepTraceA, 0);
    }
  } else if (!work->a.done && work->promptTimer++ > PROMPT_AFTER) {
    work->promptTimer = 0;
    // After about 180 idle frames the text changes between the prompt and the first request. The
    // old toggle value picks the text, so the prompt comes first.
    const u32 was = work->promptToggle;
    work->promptToggle ^= 1;
    ShowNamed(work, was == 0 ? MSG_PROMPT : MSG_PUT_FIRST);
  }
  PendingCheck(work);
}

void IrcSyncCheck_StepTraceA(IrcSyncCheckWork *work, u16 *seq) {
  if (BarHolds(work)) {
    if (!work->done) PendingCheck(work);
    return;
  }
  IrcSyncPoint p;
  // Sequence 0 records the first area, 1 waits for the second thumb, and any other value counts a
  // retry and starts over.
  switch (*seq) {
  case 0:
    if (IrcSyncRect_IsHeld(&sIrcSyncCheckRectFirst, &p)) {
      if (IrcSyncTrace_Update(&work->a, &sIrcSyncCheckRectFirst)) {
        Show(work, MSG_TOUCH_SECOND);
        IrcSyncCheck_ShowOutlines(work, OUTLINE_BOTH);
        *seq = 1;
      }
      IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[0], 1);
      IrcSyncCheckThumbs_Place(&work->thumbs, 0, p.x, p.y);
    } else {
      // Letting go early throws the partial trace away. Letting go in sequence 1 does not clear
      // it, so a finished trace is kept.
      IrcSyncTrace_Clear(&work->a);
      *seq = 2;
    }
    break;
  case 1:
    // The second area is tested first. A touch still in the first area keeps the step waiting, and
    // one in neither area means the player let go.
    if (IrcSyncRect_IsHeld(&sIrcSyncCheckRectSecond, &work->second)) {
      IrcSyncCheck_ShowOutlines(work, 0);
      ShowNamed(work, MSG_PUT_SECOND);
      IrcSyncCheck_SetStep(work, IrcSyncCheck_StepTraceB);
      IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[1], 1);
      IrcSyncCheckThumbs_Place(&work->thumbs, 1, work->second.x, work->second.y);
      QJL_SndSEPlay(SE_SECOND);
    } else if (!InsideHeld(&sIrcSyncCheckRectFirst)) {
      *seq = 2;
    }
    break;
  default:
    work->retries++;
    IrcSyncCheck_SetStep(work, IrcSyncCheck_StepWaitFirst);
    break;
  }
  PendingCheck(work);
}

void IrcSyncCheck_StepTraceB(IrcSyncCheckWork *work, u16 *seq) {
  if (BarHolds(work)) {
    if (!work->done) PendingCheck(work);
    return;
  }
  IrcSyncPoint p;
  if (*seq == 0) {
    if (IrcSyncRect_IsHeld(&sIrcSyncCheckRectSecond, &p)) {
      // TRUE comes once the last point is stored. The thumb is still placed below, so it is right
      // in the frame that switches to the result.
      if (IrcSyncTrace_Update(&work->b, &sIrcSyncCheckRectSecond)) {
        Show(work, MSG_DONE);
        QJL_SndSEPlay(SE_DONE);
        IrcSyncCheck_SetStep(work, IrcSyncCheck_StepResult);
      }
      IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[1], 1);
      IrcSyncCheckThumbs_Place(&work->thumbs, 1, p.x, p.y);
    } else {
      IrcSyncCheckModel_SetAnimation(&work->thumbs.thumbs[1], 0);
      // Only the second trace is cleared; the first stays done, so StepWaitFirst leads back to the
      // second touch.
      IrcSyncTrace_Clear(&work->b);
      *seq = 1;
    }
  } else {
    work->retries++;
    IrcSyncCheck_SetStep(work, IrcSyncCheck_StepWaitFirst);
  }
  PendingCheck(work);
}

void IrcSyncCheck_StepResult(IrcSyncCheckWork *work, u16 *seq) {
  IrcSyncCheckParam *p = work->param;
  CompatibleIrcSys *link = p->link;
  // Leaving is allowed until sequence 5, which is reached just after the bar has been switched
  // off.
  if (*seq < 5 && IrcAppBar_GetResult(work->bar) == 1) {
    p->result = IRC_GAME_RESULT_LEFT;
    work->done = 1;
    return;
  }
  switch (*seq) {
  case 0:
    if (CompatibleIrcSys_ExchangeIds(link, 4)) *seq = 1;
    break;
  case 1:
    Show(work, MSG_SENDING);
    *seq = 2;
    break;
  case 2: {
    IrcSyncTraceMessage own;
    // Built again on each frame of waiting, but IrcSyncNet_Send copies it only in its first state.
    IrcSyncCheck_BuildMessage(work, &own);
    if (IrcSyncNet_Send(&work->net, &own)) *seq = 3;
    break;
  }
  case 3:
    CompatibleIrcSys_SetCount(link, 3);
    if (CompatibleIrcSys_SendCount(link)) *seq = 4;
    break;
  case 4:
    if (CompatibleIrcSys_ExchangeIds(link, 5)) {
      IrcAppBar_SetActive(work->bar, FALSE);
      *seq = 5;
    }
    break;
  case 5:
    // The counter runs from sequence 1, so the exchange itself uses up part or all of the 60
    // frames.
    if (work->resultFrames >= RESULT_WAIT) {
      QJL_SndSEPlay(SE_READY);
      Show(work, MSG_READY);
      work->wait = 0;
      *seq = 6;
    }
    break;
  case 6:
    if (work->wait++ >= SCORE_WAIT) {
      IrcSyncTraceMessage own, peer;
      // Neither the points nor the traces have changed since sending, so building the message
      // again gives the same traces the peer scored.
      IrcSyncCheck_BuildMessage(work, &own);
      IrcSyncNet_GetReceived(&work->net, &peer);
      p->score = IrcSyncCheck_ComputeScore(&own, &peer);
      // The sum of both players' retries, cut to 8 bits: 2 and 3 give 5.
      p->retries = (u8)(work->retries + peer.retries);
      p->peerFirstMeeting = peer.firstMeeting ? 1 : 0;
      p->result = IRC_GAME_RESULT_DONE;
      *seq = 7;
    }
    return;
  default: work->done = 1; return;
  }
  // Once the peer's message has come, at sequence 3, a pending count no longer stops the score.
  if (*seq < 3 && CompatibleIrcSys_GetPendingCount(link) != 0) {
    IrcSyncCheck_SetStep(work, IrcSyncCheck_StepInterrupted);
    return;
  }
  if (*seq >= 1 && *seq <= 5 && work->resultFrames <= RESULT_WAIT) work->resultFrames++;
}

void IrcSyncCheck_StepInterrupted(IrcSyncCheckWork *work, u16 *seq) {
  IrcSyncCheckParam *p = work->param;
  // A positive count shows a message and exchanges id 6 before ending; a negative one ends at
  // once. Both give score 0 and the same result. With 0 the step waits here.
  switch (*seq) {
  case 0: {
    const s32 pending = CompatibleIrcSys_GetPendingCount(p->link);
    if (pending > 0) {
      *seq = 1;
    } else if (pending < 0) {
      p->score = 0;
      p->result = IRC_GAME_RESULT_ELSEWHERE;
      work->done = 1;
    }
    break;
  }
  case 1:
    p->score = 0;
    p->result = IRC_GAME_RESULT_ELSEWHERE;
    *seq = 2;
    break;
  case 2:
    Show(work, MSG_ELSEWHERE);
    *seq = 3;
    break;
  case 3:
    if (CompatibleIrcSys_ExchangeIds(p->link, 6)) *seq = 4;
    break;
  default: work->done = 1; break;
  }
}

void IrcSyncCheck_ShowOutlines(IrcSyncCheckWork *work, u32 flags) {
  // Kept even when the layer does not exist and nothing can be drawn.
  work->outlines = flags & OUTLINE_BOTH;
  if (!QJL_BGSysGet() || !QJL_BGSysIsScrHeapExists(OUTLINE_LAYER)) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, HEAP);
  // Bit 0 is the left half and bit 1 the right. Both halves are written before the layer's screen
  // is loaded once at the end.
  OutlineHalf(arc, FILE_OUTLINE_LEFT, 0, flags & 1);
  OutlineHalf(arc, FILE_OUTLINE_RIGHT, HALF_COLUMNS, flags & 2);
  if (arc) QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(OUTLINE_LAYER);
}

void IrcSyncCheck_BuildMessage(const IrcSyncCheckWork *work, IrcSyncTraceMessage *message) {
  // Clears any gaps between fields before the bytes go out, and leaves firstMeeting at 0 when
  // there is no game system or profile.
  std::memset(message, 0, sizeof *message);
  message->first = work->first;
  message->second = work->second;
  message->a = work->a;
  message->b = work->b;
  message->retries = work->retries;
  const IrcSyncCheckParam *p = work->param;
  if (p->gameSystem && p->peerProfile) {
    const TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(GSYS_GetGameData(p->gameSystem)));
    // A meeting is the first when the peer's id is not yet in this player's log.
    message->firstMeeting = TrainerLogSave_HasId(log, getIDAsUInt(&p->peerProfile->player)) ? 0 : 1;
  }
}

u8 IrcSyncCheck_ComputeScore(const IrcSyncTraceMessage *own, const IrcSyncTraceMessage *peer) {
  // Differences and squares are unsigned, so extreme values wrap instead of overflowing.
  const u32 dx = (u32)own->first.x - (u32)peer->first.x, dy = (u32)own->first.y - (u32)peer->first.y;
  const u32 pos = PositionScore(dx * dx + dy * dy);
  const u32 sa = (u8)IrcSyncCheck_CompareTraces(&own->a, &peer->a);
  const u32 sb = (u8)IrcSyncCheck_CompareTraces(&own->b, &peer->b);
  // The first touch and first trace weigh 40 each, the second trace 20, each part rounded down.
  // 80, 100 and 50 points give 32 + 40 + 10 = 82.
  return (u8)(pos * 40 / 100 + sa * 40 / 100 + sb * 20 / 100);
}

u32 IrcSyncCheck_CompareTraces(const IrcSyncTrace *own, const IrcSyncTrace *peer) {
  u32 sum = 0;
  for (u32 i = 1; i < IRC_SYNC_POINTS; i++) {
    // Each point is measured from its trace's own start, across plus down. Where on the screen the
    // finger rested thus does not count, only how far it drifted.
    const u32 dO = Abs((u32)own->points[i].x - (u32)own->points[0].x) + Abs((u32)own->points[i].y - (u32)own->points[0].y);
    const u32 dP =
        Abs((u32)peer->points[i].x - (u32)peer->points[0].x) + Abs((u32)peer->points[i].y - (u32)peer->points[0].y);
    // Own drift (3, 4) is 7 and the peer's (2, 2) is 4, so the difference is 3 and the point earns
    // 30. Above 5 it earns nothing.
    const u16 e = (u16)Abs(dO - dP);
    if (e == 0) sum += 100;
    else if (e == 1) sum += 80;
    else if (e == 2) sum += 50;
    else if (e <= 5) sum += 30;
  }
  // Point 0 is the reference and is not scored, leaving nine; nine full matches give 100.
  return sum / 9;
}

// ---------------------------------------------------------------- traces and touches

void IrcSyncTrace_Clear(IrcSyncTrace *trace) { std::memset(trace, 0, sizeof *trace); }

// To be called once per frame while the finger is held in its area; the steps check that first.
// Returns TRUE from the frame the trace is complete.
BOOL IrcSyncTrace_Update(IrcSyncTrace *trace, const IrcSyncRect *) {
  if (trace->done) return TRUE;
  u32 x = 0, y = 0;
  QJL_HIDGetTouchHeldPoint(&x, &y);
  // True for the first time on call 152. That point goes straight into the last slot, whatever the
  // sample index is.
  if (trace->frame++ > LAST_SAMPLE_AFTER) {
    trace->points[IRC_SYNC_POINTS - 1] = {(s32)x, (s32)y};
    trace->done = 1;
    return TRUE;
  }
  if (trace->pacing == 0 && trace->sample < IRC_SYNC_POINTS) {
    trace->points[trace->sample] = {(s32)x, (s32)y};
    trace->sample++;
  }
  // The old value is compared, so one round takes 17 frames. Samples fall on frames 0, 17 and so
  // on up to 136, which fills slots 0 to 8 before the final point takes slot 9.
  if (trace->pacing++ > PACING) trace->pacing = 0;
  return FALSE;
}

BOOL IrcSyncRect_Contains(const IrcSyncRect *rect, s32 x, s32 y) {
  // One unsigned comparison tests both edges, as a value left of the edge wraps to a huge number.
  // Right and bottom are exclusive: from 10 to 50, 10 is inside and 50 is not.
  return (u32)(x - rect->left) < (u32)(rect->right - rect->left) && (u32)(y - rect->top) < (u32)(rect->bottom - rect->top);
}

// True on a new press; IrcSyncRect_IsHeld is for a finger that stays down. Both leave out
// unchanged when they return FALSE.
BOOL IrcSyncRect_IsPressed(const IrcSyncRect *rect, IrcSyncPoint *out) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y) || !IrcSyncRect_Contains(rect, (s32)x, (s32)y)) return FALSE;
  *out = {(s32)x, (s32)y};
  return TRUE;
}

BOOL IrcSyncRect_IsHeld(const IrcSyncRect *rect, IrcSyncPoint *out) {
  u32 x, y;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y) || !IrcSyncRect_Contains(rect, (s32)x, (s32)y)) return FALSE;
  *out = {(s32)x, (s32)y};
  return TRUE;
}

// ---------------------------------------------------------------- thumbs

void IrcSyncCheckThumbs_Place(IrcSyncThumbs *thumbs, u32 index, s32 x, s32 y) {
  if (index == 0) {
    thumbs->thumbs[0].x = thumbs->anchorX = x;
    thumbs->thumbs[0].y = thumbs->anchorY = y;
  } else {
    // The touch screen gives one point, which is taken as the middle between the two thumbs. The
    // second thumb is the first mirrored through it: anchor 60 and reading 100 give 140.
    thumbs->thumbs[1].x = 2 * x - thumbs->anchorX;
    thumbs->thumbs[1].y = 2 * y - thumbs->anchorY;
  }
  IrcSyncThumb &t = thumbs->thumbs[index ? 1 : 0];
  // Without a model or camera only the screen position is kept.
  if (t.actor && thumbs->camera) t.position = WorldAt(thumbs->camera, t.x, t.y);
}

void IrcSyncCheckModel_SetAnimation(IrcSyncThumb *thumb, u32 animation) {
  // The steps call this every frame with the same number, so the animation is rewound only on a
  // change; otherwise it would never get past its start.
  if (thumb->animation != animation) {
    thumb->looped = 0;
    const FX_fx32 zero = 0;
    if (thumb->actor && thumb->anms[0]) QJL_G3DActorSetAnmFrame(thumb->actor, 0, &zero);
  }
  thumb->animation = animation;
}

void IrcSyncCheckModel_Load(IrcSyncThumb *thumb, QJL_ArcTool *arc, const u32 *fileIds, u32 polygonId) {
  if (!arc) return;
  // File 0 is the model with its textures, 1 and 2 are the animations. What was loaded stays in
  // res even if a later stage fails, so Free can release it.
  for (u32 i = 0; i < 3; i++) thumb->res[i] = QJL_G3DSysReadArcToolResource(arc, fileIds[i]);
  if (!thumb->res[0]) return;
  if (QJL_G3DResGetTexData(thumb->res[0])) QJL_G3DResUploadTexData(thumb->res[0]);
  thumb->mdl = QJL_G3DMdlCreate(thumb->res[0], 0, thumb->res[0]);
  if (!thumb->mdl) return;
  if (QVS_G3dRenderObj *o = QJL_G3DMdlGetEngineModel(thumb->mdl))
    if (o->resMdl) QVS_G3dMdlSetMdlPolygonIDAll(o->resMdl, (int)polygonId);
  for (u32 i = 0; i < 2; i++) thumb->anms[i] = thumb->res[i + 1] ? QJL_G3DAnmCreate(thumb->mdl, thumb->res[i + 1], 0) : nullptr;
  // Both animations bound, or the model alone when one is missing.
  const u16 count = thumb->anms[0] && thumb->anms[1] ? 2 : 0;
  thumb->actor = QJL_G3DActorCreate(thumb->mdl, thumb->anms, count);
  for (u16 i = 0; thumb->actor && i < count; i++) QJL_G3DActorBindAnm(thumb->actor, i);
}

void IrcSyncCheckModel_Free(IrcSyncThumb *thumb) {
  // Freed from user to used: the actor, then the animations, the model, and last the resources
  // they were made from.
  if (thumb->actor) QJL_G3DActorFree(thumb->actor);
  for (QJL_G3DAnm *&a : thumb->anms)
    if (a) QJL_G3DAnmFree(a), a = nullptr;
  if (thumb->mdl) QJL_G3DMdlFree(thumb->mdl);
  for (QJL_G3DRes *&r : thumb->res)
    if (r) QJL_G3DResFree(r), r = nullptr;
  thumb->actor = nullptr;
  thumb->mdl = nullptr;
}

// Animates and draws a shown thumb; TRUE when its first animation has just
// come round to its start.
BOOL IrcSyncCheckModel_Update(IrcSyncThumb *thumb) {
  if (thumb->animation == 0 || !thumb->actor) return FALSE;
  const u16 count = QJL_G3DActorGetAnmCount(thumb->actor);
  // Moves every bound animation on by 1.0 frame, going back to the start at its end.
  for (u16 i = 0; i < count; i++) QJL_G3DActorStepAnmFrameLoop(thumb->actor, i, kFx);
  // Starts at 1 so that a model without animations is never taken to have come round.
  FX_fx32 frame = 1;
  if (count) QJL_G3DActorGetAnmFrame(thumb->actor, 0, &frame);
  thumb->looped = count && frame == 0 ? 1 : 0;
  QJL_G3DObjStatus status;
  status.trans = thumb->position;
  status.scale = {kFx, kFx, kFx};
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObj(thumb->actor, &status);
  return thumb->looped;
}

// ---------------------------------------------------------------- the exchange

void IrcSyncNet_Init(IrcSyncNet *net, CompatibleIrcSys *link) {
  std::memset(net, 0, sizeof *net);
  net->link = link;
  // The callbacks get net as their work pointer, so it has to stay in place until the commands are
  // removed.
  CompatibleIrcSys_AddCommands(link, IRC_SYNC_CMD, sIrcSyncCommands, 1, net);
}

void IrcSyncNet_Free(IrcSyncNet *net) { CompatibleIrcSys_RemoveCommands(net->link, IRC_SYNC_CMD); }

// Called every frame until TRUE: copy, send until accepted, then wait for the peer's message. A
// message that arrives early is remembered by its flag.
BOOL IrcSyncNet_Send(IrcSyncNet *net, const IrcSyncTraceMessage *message) {
  switch (net->state) {
  case 0:
    std::memcpy(net->send, message, sizeof net->send);
    net->state = 1;
    return FALSE;
  case 1:
    if (CompatibleIrcSys_SendEx(net->link, IRC_SYNC_CMD, IRC_SYNC_MESSAGE_SIZE, net->send, OtherMachine(), FALSE, FALSE,
                                TRUE))
      net->state = 2;
    return FALSE;
  default:
    if (!net->received) return FALSE;
    // Flag and state are reset together, so the same struct can run another exchange.
    net->received = 0;
    net->state = 0;
    return TRUE;
  }
}

void IrcSyncNet_GetReceived(const IrcSyncNet *net, IrcSyncTraceMessage *destination) {
  // Valid once IrcSyncNet_Send has returned TRUE; the copy leaves the receive buffer as it was.
  std::memcpy(destination, net->peer, sizeof *destination);
  for (IrcSyncTrace *t : {&destination->a, &destination->b})
    if (t->sample > IRC_SYNC_POINTS) t->sample = IRC_SYNC_POINTS;
}

void *IrcSyncNet_GetBuffer(s32 netId, void *work, s32 size) {
  // Only a message of exactly the right size from id 0 or 1 gets a buffer. The machine's own goes
  // to ownEcho, apart from the peer's.
  if (!work || size != (s32)IRC_SYNC_MESSAGE_SIZE || netId < 0 || netId > 1) return nullptr;
  IrcSyncNet *net = (IrcSyncNet *)work;
  return netId == (s32)NetSystem_GetNetId() ? net->ownEcho : net->peer;
}

void IrcSyncNet_OnReceive(s32 netId, s32 size, const void *, void *work, void *handle) {
  if (!work || size != (s32)IRC_SYNC_MESSAGE_SIZE || netId < 0 || netId > 1) return;
  // Marks the peer's message as arrived. The machine's own echo must not set this, or the wait in
  // IrcSyncNet_Send would end too soon.
  if (handle == NetHandle_GetOwn() && netId != (s32)NetSystem_GetNetId()) ((IrcSyncNet *)work)->received = 1;
}

} // namespace QZ_NS
