// The drawing board's teardown helpers: its windows and print queues, its
// background layers, and its text buffers. The board's exit calls them in
// this order; the screens stay dark from the backgrounds' release on.
#include "gx/gx_disp.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/drawing.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

enum : u32 { NAME_WINDOWS = DRAWING_MACHINES, QUEUES = 2 };

// Released from the upper screen's back down to the message layer.
const u32 kReleaseOrder[] = {5, 4, 2, 1, 0};

void FreeString(QJL_StrBuf *&s) {
  if (s) QJL_StrBufFree(s), s = nullptr;
}

void FreeWindow(BmpWin *&b) {
  if (b) BmpWin_Free(b), b = nullptr;
}

}  // namespace

void Drawing_FreeWindows(DrawingWork *work) {
  if (work->tasks) {
    QJL_TCBExMgrFreeTasks(work->tasks);
    QJL_TCBExMgrFree(work->tasks);
    work->tasks = nullptr;
  }
  // The second queue (the menu's and the messages') goes first.
  for (u32 i = QUEUES; i-- > 0;) {
    PrintQueue *&q = work->printQueue[i];
    if (q) PrintQueue_Clear(q), PrintQueue_Free(q), q = nullptr;
  }
  for (u32 i = 0; i < NAME_WINDOWS; i++) FreeWindow(work->nameWins[i]);
  FreeWindow(work->msgWin);
  FreeWindow(work->drawWin);
  work->canvas = nullptr;
  BmpWin_FreeAllocator();
}

void Drawing_FreeBG(void) {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  for (u32 layer : kReleaseOrder) QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
}

void Drawing_FreeWork(DrawingWork *work) {
  for (QJL_StrBuf *&n : work->names) FreeString(n);
  FreeString(work->expanded);
  FreeString(work->endText);
}

}  // namespace QZ_NS
