// The library's assertion entry points and handler store.
#include "m1/assert.h"

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// The unit's source name, as the ROM holds it beside the others.
QZ_MACHDATA char assert_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "assert_sFileName", assert_sFileName, "u8")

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
