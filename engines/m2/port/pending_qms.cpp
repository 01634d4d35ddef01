// Least forms of the sentence input view's edit area and menu buttons, one
// per operation, until those components are built (their definitions then
// replace these). Nothing is drawn and every wait is over at once; the edit
// area lays out one slot per word placeholder of the sentence, in order.
#include "base/machine_mem.h"

#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"

namespace QZ_NS {

struct QMSIVEditWork {
  QMSInputWork *input;
};
struct QMSIVMenuWork {
  QMSInputWork *input;
};

// ---------------------------------------------------------------- edit area

// A record keeping the input for the slot count.
QMSIVEditWork *QMSIVEdit_Create(QMSIView *, QMSInputWork *input, QMSIData *) {
  QMSIVEditWork *e = (QMSIVEditWork *)QJL_HeapAlloc(QMSI_VIEW_HEAP, sizeof(QMSIVEditWork), TRUE);
  e->input = input;
  return e;
}

// No graphics to load.
void QMSIVEdit_SetupGraphicDatas(QMSIVEditWork *, QJL_ArcTool *) {}

// Frees the record.
void QMSIVEdit_Delete(QMSIVEditWork *edit) { QJL_HeapFree(edit); }

// Nothing to redraw.
void QMSIVEdit_UpdateEditArea(QMSIVEditWork *) {}

// No slide.
void QMSIVEdit_ScrollSet(QMSIVEditWork *, u32) {}

// The slide is over at once.
BOOL QMSIVEdit_ScrollWait(QMSIVEditWork *) { return TRUE; }

// No cursor to move.
void QMSIVEdit_MoveCursor(QMSIVEditWork *, u32) {}

// No cursor to animate.
void QMSIVEdit_ActiveCursor(QMSIVEditWork *) {}

// No cursor to animate.
void QMSIVEdit_StopCursor(QMSIVEditWork *) {}

// No cursor to show.
void QMSIVEdit_VisibleCursor(QMSIVEditWork *, BOOL) {}

// The edit area has no arrows.
void QMSIVEdit_ActiveArrow(QMSIVEditWork *) {}

// The edit area has no arrows.
void QMSIVEdit_StopArrow(QMSIVEditWork *) {}

// One slot per word placeholder of the sentence's pattern.
u32 QMSIVEdit_GetWordCount(QMSIVEditWork *edit) {
  const QMSInputWork *w = edit->input;
  if (QMSInput_GetInputMode(w) != QMSI_MODE_SENTENCE) return 0;
  return GetSentenceWordCount(QMSData_GetType(&w->sentence), QMSData_GetID(&w->sentence), QMSI_VIEW_HEAP);
}

// Slot n stands for word n.
u32 QMSIVEdit_GetWordIndex(QMSIVEditWork *, u32 slot) { return slot; }

// No slot is on the screen: an empty area no touch reaches.
void QMSIVEdit_GetWordArea(QMSIVEditWork *, QMSIRect *rect, u32) { *rect = {255, 0, 255, 0}; }

// ---------------------------------------------------------------- menu buttons

// An empty record.
QMSIVMenuWork *QMSIVMenu_Create(QMSIView *, QMSInputWork *input, QMSIData *) {
  QMSIVMenuWork *m = (QMSIVMenuWork *)QJL_HeapAlloc(QMSI_VIEW_HEAP, sizeof(QMSIVMenuWork), TRUE);
  m->input = input;
  return m;
}

// Frees the record.
void QMSIVMenu_Delete(QMSIVMenuWork *menu) { QJL_HeapFree(menu); }

// Nothing runs.
void QMSIVMenu_Main(QMSIVMenuWork *) {}

// No buttons to build.
void QMSIVMenu_SetupEditButtons(QMSIVMenuWork *) {}

// No window to grey.
void QMSIVMenu_UpdateEditButtons(QMSIVMenuWork *) {}

// No type to mark.
void QMSIVMenu_UpdateSentenceType(QMSIVMenuWork *) {}

// No buttons to build.
void QMSIVMenu_SetupCategoryButtons(QMSIVMenuWork *) {}

// No window to grey.
void QMSIVMenu_UpdateSearchButtons(QMSIVMenuWork *) {}

// No buttons to build.
void QMSIVMenu_SetupWordWinButtons(QMSIVMenuWork *) {}

// No cursor to move.
void QMSIVMenu_SetCursor(QMSIVMenuWork *, u32, BOOL) {}

// No button to flash.
void QMSIVMenu_FlashButton(QMSIVMenuWork *, u32, BOOL) {}

// A flash is over at once.
BOOL QMSIVMenu_IsFlashFinished(QMSIVMenuWork *, u32) { return TRUE; }

// No arrow to show pressed.
void QMSIVMenu_SetEditButton(QMSIVMenuWork *, u32) {}

// No button to animate.
void QMSIVMenu_StartButton(QMSIVMenuWork *, u32) {}

// A button's animation is over at once.
BOOL QMSIVMenu_WaitButton(QMSIVMenuWork *, u32) { return TRUE; }

// No button to animate.
void QMSIVMenu_EndButton(QMSIVMenuWork *, u32) {}

// The return icon is never shown.
BOOL QMSIVMenu_StartReturn(QMSIVMenuWork *) { return FALSE; }

// The return icon is never shown.
BOOL QMSIVMenu_WaitReturn(QMSIVMenuWork *) { return TRUE; }

} // namespace QZ_NS
