// The library's assertion entry points: reports go to one installable
// callback and return to the caller.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

typedef void (*QJL_AssertStartFunc)(void);
typedef void (*QJL_AssertPrintFunc)(const char *text);
typedef void (*QJL_AssertFinishFunc)(void);
typedef void (*QJL_AssertFailCallback)(const char *file, int line, const char *message, u32 value);

extern char assert_sFileName[32];

void QJL_DebugSetAssertHandlers(QJL_AssertStartFunc start, QJL_AssertPrintFunc print, QJL_AssertFinishFunc finish);
void QJL_DebugSetAssertFailCallback(QJL_AssertFailCallback fn);
void QJL_DebugAssertFail(const char *file, int line, const char *message);
void QJL_DebugAssertFailEx(const char *file, int line, const char *message, u32 value);

} // namespace QZ_NS
