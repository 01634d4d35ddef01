// Assertions: ignored until the game installs its fail callback, which ends
// in the fatal communication-error screen.
#include "m2/assert.h"

#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/text_print.h"

namespace QZ_NS {

QZ_MACHBSS static QJL_AssertFailCallback sFailCallback;
QZ_MACHBSS static QJL_AssertStartFunc sStart;
QZ_MACHBSS static QJL_AssertPrintFunc sPrint;
QZ_MACHBSS static QJL_AssertFinishFunc sFinish;
// Set once the error screen of a failed assertion starts; it never ends.
QZ_MACHBSS static BOOL sShowingAssertion;

BOOL QJL_DebugIsShowingAssertion(void) { return sShowingAssertion; }

void QJL_DebugSetAssertFailCallback(QJL_AssertFailCallback fn) { sFailCallback = fn; }

void QJL_DebugAssertFail(const char *file, int line, const char *expression) {
  if (sFailCallback) sFailCallback(file, line, expression);
}

void QJL_DebugAssertFailEx(const char *file, int line, const char *message) {
  if (sFailCallback) sFailCallback(file, line, message);
}

void QJL_DebugSetAssertHandlers(QJL_AssertStartFunc start, QJL_AssertPrintFunc print, QJL_AssertFinishFunc finish) {
  sStart = start;
  sPrint = print;
  sFinish = finish;
}

void QJL_DebugSetVerboseAssertHandlers(void) {
  QJL_DebugSetAssertHandlers(QJL_DebugPrintCreateSurface, QJL_DebugPrintOutputMessage, QJL_DebugPrintCommit);
}

void AssertFailErrorDisp(const char *file, int line, const char *message) {
  // The screen says nothing of the cause; the log keeps where it failed.
  if (sShowingAssertion) {
    // Showing the screen again would fail again, without end.
    std::fprintf(stderr, "qzport: assertion failed while the error screen is shown: %s:%d: %s\n", file ? file : "?",
                 line, message ? message : "");
    std::abort();
  }
  std::fprintf(stderr, "qzport: assertion failed: %s:%d: %s\n", file ? file : "?", line, message ? message : "");
  for (void *&b : gQJLNetErr.buffers) {
    if (b) QJL_HeapFree(b);
    b = nullptr;
  }
  if (QJL_HeapStatusCheck(8)) QJL_HeapDelete(8);
  gQJLNetErr.kind = 0x60;
  sShowingAssertion = TRUE;
  QJL_NetErrShow(1);
  __builtin_unreachable();  // mode 1 shows the screen for good
}

} // namespace QZ_NS
