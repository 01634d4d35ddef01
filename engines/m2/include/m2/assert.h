// Engine assertions: a callback the game installs decides what they do.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

typedef void (*QJL_AssertFailCallback)(const char *file, int line, const char *expression);
typedef void (*QJL_AssertStartFunc)(void);
typedef void (*QJL_AssertPrintFunc)(const char *text);
typedef void (*QJL_AssertFinishFunc)(void);

void QJL_DebugSetAssertFailCallback(QJL_AssertFailCallback fn);
void QJL_DebugAssertFail(const char *file, int line, const char *expression);
void QJL_DebugAssertFailEx(const char *file, int line, const char *message);
void QJL_DebugSetAssertHandlers(QJL_AssertStartFunc start, QJL_AssertPrintFunc print, QJL_AssertFinishFunc finish);
void QJL_DebugSetVerboseAssertHandlers(void);
[[noreturn]] void AssertFailErrorDisp(const char *file, int line, const char *expression);
// Whether a failed assertion's error screen is being shown.
BOOL QJL_DebugIsShowingAssertion(void);

} // namespace QZ_NS

#define QJL_ASSERT(e) ((e) ? (void)0 : QJL_DebugAssertFail(__FILE_NAME__, __LINE__, #e))
