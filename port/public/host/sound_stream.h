// The host's stream player: engine M2's archive streams played whole on the
// sound core's stream voice. A handle is one pointer, valid from a prepare
// until a stop without fade or the stream's end.
#pragma once
#include "qvssnd/qvssnd.h"

extern "C" {
void PORT_SndArcStrmInit(u32 priority, QVS_SndHeap heap);
BOOL PORT_SndArcStrmAllocChannel(int playerNo);
void PORT_SndArcStrmFreeChannel(int playerNo);
void PORT_SndStrmHandleInit(void **handle);
void PORT_SndStrmHandleRelease(void **handle);
BOOL PORT_SndArcStrmPrepare(void **handle, int strmNo, u32 offsetMs);
void PORT_SndArcStrmStartPrepared(void **handle);
BOOL PORT_SndArcStrmStart(void **handle, int strmNo, u32 offsetMs);
void PORT_SndArcStrmStop(void **handle, int fadeFrames);
u32 PORT_SndArcStrmGetCurrentPlayingPos(void **handle);
}
