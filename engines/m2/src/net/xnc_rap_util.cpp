// The online utility process and the error window screen. The settings
// program is the offline substitute here, so the process only sets up and
// tears down around it. The error screen keeps reading the keys and waiting
// for frames, so the soft-reset keys and the host's exit still reach it.
#include "m2/xnc_rap_util.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "xnc/xnc_offline.h"

#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/wih_xnc.h"

namespace QZ_NS {

// Both tables share the set-up and the main step and differ in how they leave: this one undoes the
// set-up, the other resets the system.
QZ_MACHDATA PROC_FUNCTIONS XNC_UTILITY_PROC_FUNCTIONS = {XncRapUtil_ProcInit, XncRapUtil_ProcMain,
                                                        XncRapUtil_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS XNC_UTILITY_RESET_PROC_FUNCTIONS = {XncRapUtil_ProcInit, XncRapUtil_ProcMain,
                                                              XncRapUtil_ResetProcExit};

QZ_MACHDATA static QJL_BGSysVRAMBanks sErrorWindowVRAMBanks;
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_util_sErrorWindowVRAMBanks", sErrorWindowVRAMBanks, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sErrorWindowLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_util_sErrorWindowLCDConfig", sErrorWindowLCDConfig, "s32*4")
// Layers 2, 3, 6 and 7, in that order.
QZ_MACHDATA static QJL_BGSysHeader sErrorWindowLayers[4];
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_util_sErrorWindowLayers", sErrorWindowLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  BG_HEAP = 1,
  PICTURE_ARCHIVE = 22,
  PICTURE_PALETTE = 0,
  PICTURE_CHARS = 1,
  PICTURE_SCREEN = 2,
  PALETTE_BYTES = 256,
  PICTURE_LAYER = 2,
  OBJ_MAPPING = 0x10,
  FADE_BOTH = 12,
  FADE_FROM = 16,
  FADE_TO = 0,
  FADE_WAIT = 2,
};

constexpr u32 kLayers[4] = {2, 3, 6, 7};

} // namespace

// ---------------------------------------------------------------- online utility

int XncRapUtil_ProcInit(QJL_Proc *, int *, void *, void *) {
  // The heap must exist before the main step, which takes the utility's work buffer from it.
  // XncRapUtil_ProcExit undoes all three steps.
  QJL_HeapCreateChild(1, XNCRAP_UTIL_HEAP, XNCRAP_UTIL_HEAP_SIZE);
  NetDefine_LoadDevice(XNCRAP_UTIL_DEVICE);
  QJL_OvlLoad(XNCRAP_UTIL_OVERLAY);
  return 1;
}

int XncRapUtil_ProcMain(QJL_Proc *, int *, void *, void *) {
  XncRapUtil_StartUtility(XNCRAP_UTIL_HEAP);
  return 1;
}

// Runs the utility on a zeroed work buffer that lives just for this call, with interrupts disabled
// from before the allocation until after the free. The result is 1 even if the buffer could not be
// had, so it tells the caller nothing about success.
u32 XncRapUtil_StartUtility(HeapID heap) {
  const OSIntrMode mode = OS_DisableInterrupts();
  void *buffer = QJL_HeapAlloc(heap, XNCRAP_UTIL_WORK_SIZE, TRUE);
  if (buffer) {
    std::memset(buffer, 0, XNCRAP_UTIL_WORK_SIZE);
    // When OS_IsRunOnQvw holds, the utility is skipped and the buffer is simply given back.
    if (!OS_IsRunOnQvw()) XNC_StartUtility(buffer, 1, 0);
    QJL_HeapFree(buffer);
  }
  OS_RestoreInterrupts(mode);
  return 1;
}

int XncRapUtil_ProcExit(QJL_Proc *, int *, void *, void *) {
  NetDefine_UnloadDevice(XNCRAP_UTIL_DEVICE);
  QJL_OvlUnload(XNCRAP_UTIL_OVERLAY);
  // Deleted after the device and the overlay are unloaded, so that the heap outlasts both.
  QJL_HeapDelete(XNCRAP_UTIL_HEAP);
  downloadPlayConfigForWifi();
  return 1;
}

// Leaves the device, overlay and heap from the set-up in place and restarts the system instead.
int XncRapUtil_ResetProcExit(QJL_Proc *, int *, void *, void *) { PORT_ResetSystem(0, "XncRapUtil_ResetProcExit"); }

// ---------------------------------------------------------------- error window screen

void ErrorWindowScreen_Show(void) {
  QJL_BGSysCreate(BG_HEAP);
  QJL_BGSysSetVRAMBanks(&sErrorWindowVRAMBanks);
  // The clears follow the bank set-up because they write through the addresses it maps. They cover
  // both screens, so nothing of the previous scene shows behind the window.
  std::memset(s_HW_BG_VRAM, 0, GX_BG_VRAM_SIZE);
  std::memset(s_HW_DB_BG_VRAM, 0, GX_DB_BG_VRAM_SIZE);
  std::memset(s_HW_OBJ_VRAM, 0, GX_OBJ_VRAM_SIZE);
  std::memset(s_HW_DB_OBJ_VRAM, 0, GX_DB_OBJ_VRAM_SIZE);
  QJL_BGSysSetLCDConfig(&sErrorWindowLCDConfig);
  // Entry i of kLayers goes with entry i of sErrorWindowLayers, so the two must keep the same
  // order.
  for (u32 i = 0; i < 4; i++) {
    QJL_BGSysCreateBG(kLayers[i], &sErrorWindowLayers[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(kLayers[i]);
  }
  // On the main screen just plane 2 stays visible, the one that receives the picture below.
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1 | PLANE_BG3, FALSE);
  QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
  GX_SetOBJVRamModeChar(OBJ_MAPPING);
  GXS_SetOBJVRamModeChar(OBJ_MAPPING);

  // Characters, screen map and palette come from one archive and belong together; the first two go
  // to layer 2.
  QJL_BGSysLoadVCGRStatic(PICTURE_ARCHIVE, PICTURE_CHARS, PICTURE_LAYER, 0, 0, FALSE, BG_HEAP);
  loadBGScrToVramByVarcNoReserve(PICTURE_ARCHIVE, PICTURE_SCREEN, PICTURE_LAYER, 0, 0, 0, FALSE, BG_HEAP);
  QJL_BGSysLoadVCLRDefault(PICTURE_ARCHIVE, PICTURE_PALETTE, G2DIO_PLTT_MAIN_BG, 0, PALETTE_BYTES, BG_HEAP);

  // Switched on after the picture is loaded, so that it does not appear half built.
  QJL_BGSysEnableEngines();
  QJL_BGSysSetDisplayLayout(0);
  // This sets up the fade from 16 to 0; the QJL_FadeUpdate calls in the loop below carry it out.
  QJL_FadeSet(FADE_BOTH, FADE_FROM, FADE_TO, FADE_WAIT);
  std::fprintf(stderr, "qzport: the communication error window: only a soft reset leads on\n");
  // The loop has no way out, so the function does not return to its caller. The wait at the end
  // paces the passes, and with them the fade and the key reading.
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    QJL_FadeUpdate();
    PORT_WaitIrq(1, 1);
  }
}

} // namespace QZ_NS
