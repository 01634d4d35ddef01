/*
 * Holds a ring of pending copies into video memory and runs them oldest first. Registering fills
 * the slot at the rear and then advances it; QVS_GfdDoVramTransfer takes tasks from the front,
 * looks up the load for the kind in a table, runs it and pops the slot. Kinds whose banks must
 * first go to LCDC mode are wrapped in a full begin, load, end sequence, so their banks are back
 * before the next task starts. All of this works on one static manager over an array that the
 * caller owns.
 */
#include "gx/gx_queue.h"

#include "gx/gx_load.h"
#include "gx/gx_tex.h"
#include "base/machine_mem.h"
#include "os/os_init.h"

QZ_MACHBSS static GfdVramTransferManager s_VramTransferManager;

static void DoTransfer3dTex(const void *src, u32 dst, u32 size) {
  GX_BeginLoadTex();
  GX_LoadTex(src, dst, size);
  GX_EndLoadTex();
}
static void DoTransfer3dTexPltt(const void *src, u32 dst, u32 size) {
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(src, dst, size);
  GX_EndLoadTexPltt();
}
// The destination offset is ignored: a clear image is loaded from its start.
static void DoTransfer3dClearImageColor(const void *src, u32, u32 size) {
  GX_BeginLoadClearImage();
  GX_LoadClearImageColor(src, size);
  GX_EndLoadClearImage();
}
static void DoTransfer3dClearImageDepth(const void *src, u32, u32 size) {
  GX_BeginLoadClearImage();
  GX_LoadClearImageDepth(src, size);
  GX_EndLoadClearImage();
}
static void DoTransfer2dObjExtPlttMain(const void *src, u32 dst, u32 size) {
  GX_BeginLoadOBJExtPltt();
  GX_LoadOBJExtPltt(src, dst, size);
  GX_EndLoadOBJExtPltt();
}
static void DoTransfer2dBGExtPlttMain(const void *src, u32 dst, u32 size) {
  GX_BeginLoadBGExtPltt();
  GX_LoadBGExtPltt(src, dst, size);
  GX_EndLoadBGExtPltt();
}
static void DoTransfer2dObjExtPlttSub(const void *src, u32 dst, u32 size) {
  GXS_BeginLoadOBJExtPltt();
  GXS_LoadOBJExtPltt(src, dst, size);
  GXS_EndLoadOBJExtPltt();
}
static void DoTransfer2dBGExtPlttSub(const void *src, u32 dst, u32 size) {
  GXS_BeginLoadBGExtPltt();
  GXS_LoadBGExtPltt(src, dst, size);
  GXS_EndLoadBGExtPltt();
}

// Entries must stay in the order of the QVS_GFD_DST_ enum, since the kind is the index. The BMP
// kinds share the BG2 and BG3 screen loads.
typedef void (*TransferFunc)(const void *src, u32 dst, u32 size);

// Indexed by kind; the plain loads take (source, destination, size) as they are.
static const TransferFunc kTransFunc[QVS_GFD_DST_MAX] = {
    DoTransfer3dTex,     DoTransfer3dTexPltt, DoTransfer3dClearImageColor, DoTransfer3dClearImageDepth,
    GX_LoadBG0Char,      GX_LoadBG1Char,      GX_LoadBG2Char,              GX_LoadBG3Char,
    GX_LoadBG0Scr,       GX_LoadBG1Scr,       GX_LoadBG2Scr,               GX_LoadBG3Scr,
    GX_LoadBG2Scr,       GX_LoadBG3Scr,       GX_LoadOBJPltt,              GX_LoadBGPltt,
    DoTransfer2dObjExtPlttMain, DoTransfer2dBGExtPlttMain, GX_LoadOAM,     GX_LoadOBJ,
    GXS_LoadBG0Char,     GXS_LoadBG1Char,     GXS_LoadBG2Char,             GXS_LoadBG3Char,
    GXS_LoadBG0Scr,      GXS_LoadBG1Scr,      GXS_LoadBG2Scr,              GXS_LoadBG3Scr,
    GXS_LoadBG2Scr,      GXS_LoadBG3Scr,      GXS_LoadOBJPltt,             GXS_LoadBGPltt,
    DoTransfer2dObjExtPlttSub, DoTransfer2dBGExtPlttSub, GXS_LoadOAM,      GXS_LoadOBJ,
};

// Only advances the rear; the slot must be filled beforehand. With length 4, a rear of 3 wraps to
// 0. A length of 0 returns at the full test, before the modulo could divide by zero.
BOOL QVSi_GfdPushVramTransferTaskQueue(GfdVramTransferManager *mgr) {
  if (mgr->numTasks >= mgr->lengthOfArray) return FALSE;
  mgr->idxRear = (u16)((mgr->idxRear + 1) % mgr->lengthOfArray);
  mgr->numTasks++;
  return TRUE;
}

// Frees the front slot without clearing it. Front and rear are equal both when the ring is empty
// and when it is full, so numTasks alone tells the two apart.
BOOL QVSi_GfdPopVramTransferTaskQueue(GfdVramTransferManager *mgr) {
  if (mgr->numTasks == 0) return FALSE;
  mgr->idxFront = (u16)((mgr->idxFront + 1) % mgr->lengthOfArray);
  mgr->numTasks--;
  return TRUE;
}

// Does not test for an empty ring; the caller checks numTasks first.
GfdVramTransferTask *QVSi_GfdGetFrontVramTransferTaskQueue(GfdVramTransferManager *mgr) {
  return &mgr->pTaskArray[mgr->idxFront];
}

// This is the next slot to fill, not the last task queued. In a full ring it is the oldest waiting
// task, which is why registering tests for room before writing.
GfdVramTransferTask *QVSi_GfdGetEndVramTransferTaskQueue(GfdVramTransferManager *mgr) {
  return &mgr->pTaskArray[mgr->idxRear];
}

// The array is used in place, so it must outlive the queue's use.
void QVS_GfdInitVramTransferManager(GfdVramTransferTask *tasks, u32 length) {
  s_VramTransferManager.pTaskArray = tasks;
  s_VramTransferManager.lengthOfArray = length;
  QVS_GfdClearVramTransferManagerTask();
}

// Waiting tasks are dropped without being run; the array and its length stay.
void QVS_GfdClearVramTransferManagerTask(void) {
  GfdVramTransferManager &m = s_VramTransferManager;
  m.idxFront = m.idxRear = m.numTasks = 0;
  m.totalSize = 0;
}

// Only the pointer is stored, so the source data must stay valid and unchanged until the transfer
// has run.
BOOL QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dstAddr, const void *pSrc, u32 szByte) {
  GfdVramTransferManager &m = s_VramTransferManager;
  if (m.numTasks >= m.lengthOfArray) return FALSE;
  GfdVramTransferTask *t = QVSi_GfdGetEndVramTransferTaskQueue(&m);
  t->type = type;
  t->pSrc = pSrc;
  t->dstAddr = dstAddr;
  t->szByte = szByte;
  QVSi_GfdPushVramTransferTaskQueue(&m);
  m.totalSize += szByte;
  return TRUE;
}

void QVS_GfdDoVramTransfer(void) {
  GfdVramTransferManager &m = s_VramTransferManager;
  while (m.numTasks > 0) {
    // t points into the ring, so the slot is popped only after its last use.
    const GfdVramTransferTask *t = QVSi_GfdGetFrontVramTransferTaskQueue(&m);
    // Flushed before the load, since DMA reads memory and would miss data still held in a CPU
    // cache.
    DC_FlushRange(t->pSrc, t->szByte);
    // Kinds outside the table have no load: such a task is dropped.
    if (t->type < QVS_GFD_DST_MAX) kTransFunc[t->type](t->pSrc, t->dstAddr, t->szByte);
    // Also done for a dropped kind, so totalSize keeps matching the tasks still waiting.
    m.totalSize -= t->szByte;
    QVSi_GfdPopVramTransferTaskQueue(&m);
  }
}
