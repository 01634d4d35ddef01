// The creature index's cover: closed on both screens until A, a touch or
// 300 frames open it (B and X leave at once); the plates slide apart, the
// inner pages zoom while the screens darken. A custom cover kept in the
// save replaces the standard pattern when its valid flag says so.
#include "m2/voskzuv_open.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "m2/arc.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat.h"
#include "m2/wipe.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// Read by StepSetup: the VRAM banks, the LCD setup and five frame headers. frames[i] belongs to
// the frame number in kFrames[i], so the asset's order and that array must change together.
QZ_MACHDATA static VoskzuvOpenSetup sVoskzuvOpenSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_open_sVoskzuvOpenSetup", sVoskzuvOpenSetup,
         "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  ARC_GRAPHICS = 157,
  PLTT_PLAIN = 104,
  PLTT_OTHER = 105,
  CHARS = 107,
  SLIDE_FRAMES = 26,
  SLIDE_STEP = 8,
  PAUSE_FRAMES = 32,
  ZOOM_FRAMES = 4,
  ZOOM_STEP = 128,
  PATTERN_LAST_CHAR = 1023,
  SCROLL_ADD_Y = 4,
  SCALE_ADD_X = 4,
  SCALE_ADD_Y = 7,
  CENTRE_SET_X = 9,
  CENTRE_SET_Y = 12,
};
enum : u16 { SE_SLIDE = 1597, SE_ZOOM = 1598 };
constexpr HeapID kHeap = (HeapID)VOSKZUV_OPEN_HEAP;
// The same heap with the tail flag set. The archive and save loads here take this one, while the
// BG system, the wipes and the work itself use kHeap.
constexpr HeapID kHeapHigh = (HeapID)((u32)VOSKZUV_OPEN_HEAP | (u32)HEAPID_TAIL);
// Frames in header order.
constexpr u32 kFrames[5] = {3, 1, 2, 7, 5};
// Runs parallel to kFrames: frames 3 and 7 are affine because ZoomCover scales them, and the other
// three are text frames.
constexpr u32 kModes[5] = {BG_MODE_AFFINE, BG_MODE_TEXT, BG_MODE_TEXT, BG_MODE_AFFINE, BG_MODE_TEXT};
// Byte offsets into extended palette memory, where a slot is 0x2000 bytes, so these are slots 2
// and 3.
constexpr u32 kExtSlots[2] = {0x4000, 0x6000};

void VBlankTask(QJL_TCB *, void *) { QJL_BGSysUpdate(); }

void LoadPaletteToExtSlots(QJL_ArcTool *arc, u32 member) {
  for (u32 type : {(u32)G2DIO_PLTT_MAIN_BG_EXT, (u32)G2DIO_PLTT_SUB_BG_EXT})
    for (u32 slot : kExtSlots) QJL_G2DIOLoadArcVCLR(arc, member, type, 0, slot, 0, kHeapHigh);
}

// Must run before LoadCustomCover, which writes its characters and palettes over what is loaded
// here. If the archive can't be opened, the frames stay as StepSetup left them.
void LoadGraphics(VoskzuvOpenWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kHeapHigh);
  if (!arc) return;
  LoadPaletteToExtSlots(arc, getTrainerGender(w->param->playerInfo) != 0 ? PLTT_OTHER : PLTT_PLAIN);
  for (u32 f : {2u, 5u}) QJL_BGSysLoadArcVCGRStatic(arc, CHARS, f, 0, 0, FALSE, kHeapHigh);
  // Each pair is an archive member and the frame its screen goes to, so {113, 1} puts member 113
  // on frame 1.
  const u32 screens[][2] = {{110, 3}, {113, 1}, {112, 2}, {114, 7}, {111, 5}};
  for (const auto &s : screens) QJL_G2DIOLoadVSCRSync(arc, s[0], s[1], 0, 0, 0, FALSE, kHeapHigh);
  QJL_ArcToolFree(arc);
}

// A block that cannot be read or is not marked valid leaves the standard
// pattern in place.
void LoadCustomCover(VoskzuvOpenWork *w) {
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  const u32 got = SaveControl_OpenExtraBlock(save, VOSKZUV_OPEN_SKIN_BLOCK, kHeapHigh);
  // Two load results give access to the block; with any other, skin stays null and nothing is
  // uploaded.
  auto *skin = got == SAVE_LOAD_OK || got == 2
                   ? (VoskzuvSkinSave *)getAddressOfExtraSaveBlk(save, VOSKZUV_OPEN_SKIN_BLOCK, 0)
                   : nullptr;
  if (skin && VoskzuvSkinSave_IsValid(skin) == 1) {
    QJL_BGSysLoadChar(1, VoskzuvSkinSave_GetChars(skin), VOSKZUV_SKIN_CHARS, 0);
    void *palette = VoskzuvSkinSave_GetPalette(skin);
    QJL_BGSysUploadStdPalette(1, palette, VOSKZUV_SKIN_PALETTE, 0);
    QJL_BGSysUploadStdPalette(5, palette, VOSKZUV_SKIN_PALETTE, 0);
    // The palette may still sit in the data cache, and a DMA copy reads main memory, so it is
    // flushed before the GX loads.
    DC_FlushRange(palette, VOSKZUV_SKIN_PALETTE);
    // Extended palette memory can be written only between the Begin and End calls, and each engine
    // has its own pair.
    GX_BeginLoadBGExtPltt();
    for (u32 slot : kExtSlots) GX_LoadBGExtPltt(palette, slot, VOSKZUV_SKIN_PALETTE);
    GX_EndLoadBGExtPltt();
    GXS_BeginLoadBGExtPltt();
    for (u32 slot : kExtSlots) GXS_LoadBGExtPltt(palette, slot, VOSKZUV_SKIN_PALETTE);
    GXS_EndLoadBGExtPltt();
  }
  // Reached with or without a usable skin, and only after the last read through skin and palette.
  freeIntermediateSaveExtraBlksAfterLoad(save, VOSKZUV_OPEN_SKIN_BLOCK);
}

u32 StepSetup(VoskzuvOpenWork *w) {
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVoskzuvOpenSetup.banks);
  QJL_BGSysCreate(kHeap);
  QJL_BGSysSetLCDConfig(&sVoskzuvOpenSetup.lcd);
  // One index picks the number, header and mode of a frame, so the three lists must stay the same
  // length and order.
  for (u32 i = 0; i < 5; i++) QJL_BGSysCreateBG(kFrames[i], &sVoskzuvOpenSetup.frames[i], kModes[i]);
  // The pattern frame starts blank: its last character cleared, every cell on it.
  QJL_BGSysClearBG(1);
  // At 32 bytes a character, character 1023 starts at byte 32736.
  QJL_BGSysClearCharCore(1, 32, PATTERN_LAST_CHAR * 32, kHeap);
  QJL_BGSysFillScr(1, PATTERN_LAST_CHAR);
  QJL_BGSysLoadScr(1);
  QJL_BGSysSetBGEnabledA(PLANE_BG1 | PLANE_BG2 | PLANE_BG3, TRUE);
  // Frames 5 and 7 are planes 1 and 3 of the second engine: the frame number less 4.
  QJL_BGSysSetBGEnabledB(PLANE_BG1 | PLANE_BG3, TRUE);
  LoadGraphics(w);
  LoadCustomCover(w);
  QJL_NetSetIconScreen(1, kHeap);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  VoskzuvCommon_WipeIn(kHeap);
  return VOSKZUV_OPEN_STEP_WAIT_WIPE_IN;
}

// Undoes StepSetup. The VBlank task goes first so that no BG update runs on released frames, and
// the frames go in the reverse of kFrames before the BG system itself.
u32 StepEnd(VoskzuvOpenWork *w) {
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->vblankTask = nullptr;
  QJL_BGSysSetBGEnabledA(PLANE_BG1 | PLANE_BG2 | PLANE_BG3, FALSE);
  QJL_BGSysSetBGEnabledB(PLANE_BG1 | PLANE_BG3, FALSE);
  for (u32 f : {5u, 7u, 2u, 1u, 3u}) QJL_BGSysReleaseBG(f);
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  return VOSKZUV_OPEN_FINISHED;
}

u32 StepWaitWipeIn(VoskzuvOpenWork *) {
  return QJL_WipeIsFinished() ? VOSKZUV_OPEN_STEP_WAIT_INPUT : VOSKZUV_OPEN_STEP_WAIT_WIPE_IN;
}

u32 StepWaitWipeOut(VoskzuvOpenWork *) {
  return QJL_WipeIsFinished() ? VOSKZUV_OPEN_STEP_END : VOSKZUV_OPEN_STEP_WAIT_WIPE_OUT;
}

// Stores the result before the wipe starts; B gives 0 and X gives 1, while StepOpen writes 2 once
// the cover has opened.
u32 Leave(VoskzuvOpenWork *w, u32 result) {
  GCTX_HIDSetUsingTouch(FALSE);
  w->param->result = result;
  VoskzuvCommon_WipeOut(kHeap);
  return VOSKZUV_OPEN_STEP_WAIT_WIPE_OUT;
}

u32 StepWaitInput(VoskzuvOpenWork *w) {
  // Tested before any input, so a key pressed on the call that reaches the limit is ignored. The
  // timeout leaves the touch or key mode as it was.
  if (w->waitFrames >= VOSKZUV_OPEN_WAIT_FRAMES) return VOSKZUV_OPEN_STEP_OPEN;
  w->waitFrames++;
  if (QJL_HIDIsTouchHeld()) {
    GCTX_HIDSetUsingTouch(TRUE);
    return VOSKZUV_OPEN_STEP_OPEN;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_A) {
    GCTX_HIDSetUsingTouch(FALSE);
    return VOSKZUV_OPEN_STEP_OPEN;
  }
  if (pressed & KEY_B) return Leave(w, 0);
  if (pressed & KEY_X) return Leave(w, 1);
  return VOSKZUV_OPEN_STEP_WAIT_INPUT;
}

void ZoomCover(void) {
  for (u32 f : {3u, 7u}) {
    QJL_BGSysScaleBGReq(f, SCALE_ADD_X, ZOOM_STEP);
    QJL_BGSysScaleBGReq(f, SCALE_ADD_Y, ZOOM_STEP);
  }
}

// Clears the counter so the next phase counts from 0, and stays in the open step.
u32 NextPhase(VoskzuvOpenWork *w) {
  w->counter = 0;
  w->phase++;
  return VOSKZUV_OPEN_STEP_OPEN;
}

// Each call does one frame of the current phase. Phase 0 moves the plates 26 times by 8, 208 in
// all, and the 27th call plays the sound and goes on.
u32 StepOpen(VoskzuvOpenWork *w) {
  switch (w->phase) {
  case 0:
    if (w->counter < SLIDE_FRAMES) {
      // Frame 7 is left out and keeps its place.
      for (u32 f : {3u, 1u, 2u, 5u}) QJL_BGSysMoveBGReq(f, SCROLL_ADD_Y, -(s32)SLIDE_STEP);
      w->counter++;
      return VOSKZUV_OPEN_STEP_OPEN;
    }
    QJL_SndSEPlay(SE_SLIDE);
    return NextPhase(w);
  case 1:
    if (w->counter < PAUSE_FRAMES) {
      w->counter++;
      return VOSKZUV_OPEN_STEP_OPEN;
    }
    QJL_SndSEPlay(SE_ZOOM);
    // The scaling centres must be set before the first zoom. 128 is half the screen's width and 96
    // half its height; frame 3's centre lies 24 lower.
    QJL_BGSysAdjustBGOriginReq(3, CENTRE_SET_X, 128);
    QJL_BGSysAdjustBGOriginReq(3, CENTRE_SET_Y, 120);
    QJL_BGSysAdjustBGOriginReq(7, CENTRE_SET_X, 128);
    QJL_BGSysAdjustBGOriginReq(7, CENTRE_SET_Y, 96);
    return NextPhase(w);
  case 2:
    ZoomCover();
    // Counts after zooming: calls one to three stay here, and the fourth starts the wipe.
    if (++w->counter < ZOOM_FRAMES) return VOSKZUV_OPEN_STEP_OPEN;
    QJL_WipeSet(0, 0, 0, 0, 6, 4, kHeap);
    return NextPhase(w);
  default:
    // Zooming goes on for as long as the wipe runs, so its length sets the final scale.
    ZoomCover();
    if (!QJL_WipeIsFinished()) return VOSKZUV_OPEN_STEP_OPEN;
    w->param->result = 2;
    // Skips the wipe-out step, as the screens have already been wiped.
    return VOSKZUV_OPEN_STEP_END;
  }
}

}  // namespace

typedef u32 (*VoskzuvOpenStep)(VoskzuvOpenWork *);
// Indexed by w->step, so the order must match the step constants. The work starts zeroed, which
// makes StepSetup the first to run.
QZ_MACHDATA static VoskzuvOpenStep sSteps[6] = {StepSetup, StepEnd, StepWaitWipeIn, StepWaitWipeOut, StepWaitInput,
                                                 StepOpen};

int VoskzuvOpen_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, kHeap, VOSKZUV_OPEN_HEAP_SIZE);
  auto *w = (VoskzuvOpenWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvOpenWork), kHeap);
  std::memset(w, 0, sizeof *w);
  w->param = (VoskzuvOpenParam *)param;
  return 1;
}

int VoskzuvOpen_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VoskzuvOpenWork *)work;
  // Each step returns its successor. StepEnd returns the finished value, which lies past the table
  // and is never used as an index.
  if (w->step < VOSKZUV_OPEN_FINISHED) w->step = sSteps[w->step](w);
  return w->step == VOSKZUV_OPEN_FINISHED ? 1 : 0;
}

// The work was allocated from this heap, so it is released before the heap is deleted.
int VoskzuvOpen_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(kHeap);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_OPEN_PROC_FUNCTIONS = {VoskzuvOpen_Init, VoskzuvOpen_Main, VoskzuvOpen_Exit};

}  // namespace QZ_NS
