// The communication error: recorded once a frame from the net system's
// error sources, polled by the features, and shown on the main screen's
// BG1 over whatever was there, which is put back afterwards. The fatal form
// never returns: only the player's reset leads on.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/net_state.h"

namespace QZ_NS {

// The online message for the net state's error (its number) or the given
// kind.
u32 QJL_NetErrGetWifiMessage(const NetStateError *info, u32 messageKind);
// The pad, the second of two opposite directions dropped.
u32 ReadKeys(void);
BOOL QjlNet_IsWifiGameKind(void);
// TRUE when the net system is not up or has ended; FALSE when a local
// wireless link reached its idle state instead.
BOOL QJL_NetErrShutdown(void);
BOOL QJL_NetErrIsReady(void);

// The net kind of the failure screen (no message).
enum : u32 { NET_ERR_KIND_FAILURE = 96 };

// The screen halts until the player's reset.
void QJL_NetErrShowFatal(void);
void QJL_NetErrAbort(void);
// With keep-dark the screens stay black after the screen, until brightness
// is applied.
void QJL_NetErrSetKeepDark(s32 flag);
void QJL_NetErrClearKeepDark(void);
void QJL_NetErrApplyBrightness(void);
// The pending network error's code, 0 when none.
u32 GetPendingNetError(void);

} // namespace QZ_NS
