// The V-blank transfer queue: copies into simulated VRAM, palettes and OAM
// registered during a frame and run, in registration order, by
// QVS_GfdDoVramTransfer at the next vertical blank. Each kind names one
// destination and is carried out by the SDK load for it.
#pragma once
#include "gx/gx_hw.h"

enum : u32 {
  QVS_GFD_DST_3D_TEX_VRAM,
  QVS_GFD_DST_3D_TEX_PLTT,
  QVS_GFD_DST_3D_CLRIMG_COLOR,
  QVS_GFD_DST_3D_CLRIMG_DEPTH,
  QVS_GFD_DST_2D_BG0_CHAR_MAIN,
  QVS_GFD_DST_2D_BG1_CHAR_MAIN,
  QVS_GFD_DST_2D_BG2_CHAR_MAIN,
  QVS_GFD_DST_2D_BG3_CHAR_MAIN,
  QVS_GFD_DST_2D_BG0_SCR_MAIN,
  QVS_GFD_DST_2D_BG1_SCR_MAIN,
  QVS_GFD_DST_2D_BG2_SCR_MAIN,
  QVS_GFD_DST_2D_BG3_SCR_MAIN,
  QVS_GFD_DST_2D_BG2_BMP_MAIN,
  QVS_GFD_DST_2D_BG3_BMP_MAIN,
  QVS_GFD_DST_2D_OBJ_PLTT_MAIN,
  QVS_GFD_DST_2D_BG_PLTT_MAIN,
  QVS_GFD_DST_2D_OBJ_EXTPLTT_MAIN,
  QVS_GFD_DST_2D_BG_EXTPLTT_MAIN,
  QVS_GFD_DST_2D_OBJ_OAM_MAIN,
  QVS_GFD_DST_2D_OBJ_CHAR_MAIN,
  QVS_GFD_DST_2D_BG0_CHAR_SUB,
  QVS_GFD_DST_2D_BG1_CHAR_SUB,
  QVS_GFD_DST_2D_BG2_CHAR_SUB,
  QVS_GFD_DST_2D_BG3_CHAR_SUB,
  QVS_GFD_DST_2D_BG0_SCR_SUB,
  QVS_GFD_DST_2D_BG1_SCR_SUB,
  QVS_GFD_DST_2D_BG2_SCR_SUB,
  QVS_GFD_DST_2D_BG3_SCR_SUB,
  QVS_GFD_DST_2D_BG2_BMP_SUB,
  QVS_GFD_DST_2D_BG3_BMP_SUB,
  QVS_GFD_DST_2D_OBJ_PLTT_SUB,
  QVS_GFD_DST_2D_BG_PLTT_SUB,
  QVS_GFD_DST_2D_OBJ_EXTPLTT_SUB,
  QVS_GFD_DST_2D_BG_EXTPLTT_SUB,
  QVS_GFD_DST_2D_OBJ_OAM_SUB,
  QVS_GFD_DST_2D_OBJ_CHAR_SUB,
  QVS_GFD_DST_MAX,
};

struct GfdVramTransferTask {
  u32 type;          // one of the QVS_GFD_DST_ kinds
  const void *pSrc;
  u32 dstAddr;       // offset inside the destination memory
  u32 szByte;
};

// A ring over the caller's task array: written at the rear, run from the front.
struct GfdVramTransferManager {
  GfdVramTransferTask *pTaskArray;
  u32 lengthOfArray;
  u16 idxFront;
  u16 idxRear;
  u16 numTasks;
  u32 totalSize;
};

extern "C" {
void QVS_GfdInitVramTransferManager(GfdVramTransferTask *tasks, u32 length);
void QVS_GfdClearVramTransferManagerTask(void);
// FALSE when the queue is full; the queued tasks stay.
BOOL QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dstAddr, const void *pSrc, u32 szByte);
void QVS_GfdDoVramTransfer(void);

BOOL QVSi_GfdPushVramTransferTaskQueue(GfdVramTransferManager *mgr);
BOOL QVSi_GfdPopVramTransferTaskQueue(GfdVramTransferManager *mgr);
GfdVramTransferTask *QVSi_GfdGetFrontVramTransferTaskQueue(GfdVramTransferManager *mgr);
GfdVramTransferTask *QVSi_GfdGetEndVramTransferTaskQueue(GfdVramTransferManager *mgr);
}
