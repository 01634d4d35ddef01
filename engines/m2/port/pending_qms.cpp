// Least forms of the sentence input's view, one per operation, until the
// view is built (its definitions then replace these). Every command is done
// at once and nothing is drawn; the edit area lays out one slot per word
// placeholder of the sentence, in order.
#include "base/machine_mem.h"

#include "m2/qms_input.h"
#include "m2/qms_iparam.h"

namespace QZ_NS {

struct QMSIView {
  QMSInputWork *input;
};

// Allocated on the view's heap; it keeps the input for the slot count.
QMSIView *QMSIView_Create(QMSInputWork *input, QMSIData *) {
  QMSIView *view = (QMSIView *)QJL_HeapAlloc(QMSI_VIEW_HEAP, sizeof(QMSIView), TRUE);
  view->input = input;
  return view;
}

// Frees the record; accepts none.
void QMSIView_Delete(QMSIView *view) {
  if (view) QJL_HeapFree(view);
}

// Every command is done at once.
void QMSIView_SetCommand(QMSIView *, u32) {}

// No command is ever pending.
BOOL QMSIView_WaitCommandAll(QMSIView *) { return TRUE; }

// No command is ever pending.
BOOL QMSIView_WaitCommand(QMSIView *, u32) { return TRUE; }

// No cursor to show or hide.
void QMSIView_ChangeKTEditArea(QMSIView *, QMSInputWork *, QMSIData *) {}

// No cursor to show or hide.
void QMSIView_ChangeKTCategory(QMSIView *, QMSInputWork *, QMSIData *) {}

// No cursor to show or hide.
void QMSIView_ChangeKTWordWin(QMSIView *, QMSInputWork *, QMSIData *) {}

// One slot per word placeholder of the sentence's pattern.
u32 QMSIView_GetSentenceEditPosMax(QMSIView *view) {
  const QMSInputWork *w = view->input;
  if (QMSInput_GetInputMode(w) != QMSI_MODE_SENTENCE) return 0;
  return GetSentenceWordCount(QMSData_GetType(&w->sentence), QMSData_GetID(&w->sentence), QMSI_VIEW_HEAP);
}

// Slot n stands for word n.
u32 QMSIView_GetSentenceWord(QMSIView *, u32 slot) { return slot; }

// No slot is on the screen: an empty area no touch reaches.
void QMSIView_GetSentenceWordArea(QMSIView *, QMSIRect *rect, u8) { *rect = {255, 0, 255, 0}; }

// A button's flash is over at once.
s32 QMSIView_GetMenuButton(QMSIView *) { return 1; }

// No arrow to show pressed.
void QMSIView_SetMenuButton(QMSIView *, u32) {}

// The knob is not shown.
u32 QMSIView_GetWordWinScrollDir(QMSIView *, u32, u32) { return 3; }

// No knob to move.
void QMSIView_SetWordWinScrollBarY(QMSIView *, u32) {}

// The knob stands for the first row.
u32 QMSIView_GetWordWinScrollBarPos(QMSIView *, u32) { return 0; }

} // namespace QZ_NS
