// The library's assertion entry points and handler store.
#include "m1/assert.h"

#include "base/machine_mem.h"

namespace QZ_NS {

QZ_MACHBSS static QJL_AssertStartFunc sAssertStart;
QZ_MACHBSS static QJL_AssertPrintFunc sAssertPrint;
QZ_MACHBSS static QJL_AssertFinishFunc sAssertFinish;
QZ_MACHBSS static QJL_AssertFailCallback sAssertFail;

void QJL_DebugSetAssertHandlers(QJL_AssertStartFunc start, QJL_AssertPrintFunc print, QJL_AssertFinishFunc finish) {
  sAssertStart = start;
  sAssertPrint = print;
  sAssertFinish = finish;
}

void QJL_DebugSetAssertFailCallback(QJL_AssertFailCallback fn) { sAssertFail = fn; }

void QJL_DebugAssertFail(const char *file, int line, const char *message) {
  if (sAssertFail) sAssertFail(file, line, message, 0);
}

void QJL_DebugAssertFailEx(const char *file, int line, const char *message, u32 value) {
  if (sAssertFail) sAssertFail(file, line, message, value);
}

} // namespace QZ_NS
