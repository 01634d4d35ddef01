// The save layer's access to the backup memory, the file save.bin: the
// medium's identification, reads and writes under the backup lock, their
// completion, and the two error screens that end the session.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// 0 while a started write is outstanding, 1 once it completed.
extern u32 gSaveWritten;

BOOL SaveDetectFlash(void);
BOOL FlashLoadChunk(u32 offset, void *buffer, u32 length);
u32 FlashWriteChunkInternal(u32 offset, const void *data, u32 length);
// 1 when done, 0 while outstanding; with `waiting` set, *ok tells whether
// the write succeeded and the lock is given back.
BOOL WaitFlashWrite(u32 lockId, BOOL waiting, BOOL *ok);
BOOL FlashWriteChunk(u32 offset, const void *data, u32 length);
// Ends the session: the write-error screen (kind 1 for a medium that does
// not answer, 0 otherwise).
[[noreturn]] void SaveErrorHandling(u32 lockId, u32 kind);
// A write that failed shows its error screen (the writer calls it once its
// own bookkeeping is as before the write); nothing when none failed.
void Save_ShowPendingWriteError(void);
void FlashWriteCommandCallback(void *arg);
// Restarts the machine into the game file at `path`; 0 when it can't be
// opened.
BOOL sub_02027098(const char *path);

} // namespace QZ_NS
