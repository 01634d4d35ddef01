// Least forms of the sentence input view's word window, one per operation,
// until that component is built (its definitions then replace these).
// Nothing is drawn, every wait is over at once and the knob is never shown.
#include "base/machine_mem.h"

#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"

namespace QZ_NS {

struct QMSIVWordWinWork {
  QMSInputWork *input;
};

// ---------------------------------------------------------------- word window

// An empty record.
QMSIVWordWinWork *QMSIVWordWin_Create(QMSIView *, QMSInputWork *input, QMSIData *) {
  QMSIVWordWinWork *w = (QMSIVWordWinWork *)QJL_HeapAlloc(QMSI_VIEW_HEAP, sizeof(QMSIVWordWinWork), TRUE);
  w->input = input;
  return w;
}

// No graphics to load.
void QMSIVWordWin_SetupGraphicDatas(QMSIVWordWinWork *) {}

// Frees the record.
void QMSIVWordWin_Delete(QMSIVWordWinWork *win) { QJL_HeapFree(win); }

// No words to draw.
void QMSIVWordWin_SetupWords(QMSIVWordWinWork *) {}

// No words to draw.
void QMSIVWordWin_RedrawWords(QMSIVWordWinWork *, u32) {}

// No fade.
void QMSIVWordWin_StartFadeIn(QMSIVWordWinWork *) {}

// The fade is over at once.
BOOL QMSIVWordWin_WaitFadeIn(QMSIVWordWinWork *) { return TRUE; }

// No fade.
void QMSIVWordWin_StartFadeOut(QMSIVWordWinWork *) {}

// The fade is over at once.
BOOL QMSIVWordWin_WaitFadeOut(QMSIVWordWinWork *) { return TRUE; }

// No cursor to show.
void QMSIVWordWin_VisibleCursor(QMSIVWordWinWork *, BOOL) {}

// No cursor to move.
void QMSIVWordWin_MoveCursor(QMSIVWordWinWork *, s32) {}

// No cursor to animate.
void QMSIVWordWin_StartCursorDecide(QMSIVWordWinWork *, s32) {}

// The decision is over at once.
BOOL QMSIVWordWin_WaitCursorDecide(QMSIVWordWinWork *) { return TRUE; }

// No rows to move.
void QMSIVWordWin_StartScroll(QMSIVWordWinWork *, s32) {}

// The scroll is over at once.
BOOL QMSIVWordWin_WaitScroll(QMSIVWordWinWork *) { return TRUE; }

// No knob to place.
void QMSIVWordWin_SetScrollBar(QMSIVWordWinWork *, u32, u32) {}

// The knob is not shown.
BOOL QMSIVWordWin_GetScrollBarPos(QMSIVWordWinWork *, s16 *pos) {
  pos[0] = pos[1] = 0;
  return FALSE;
}

// No knob to move.
void QMSIVWordWin_SetScrollBarY(QMSIVWordWinWork *, u32) {}

// The knob stands for the first row.
u32 QMSIVWordWin_GetScrollBarLine(QMSIVWordWinWork *, u32) { return 0; }

} // namespace QZ_NS
