// The video-call ringtone: silences the other sounds while the device
// rings, for a limited time, and follows the console's lid.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_volume_fader.h"

namespace QZ_NS {

enum : s32 { RINGTONE_EVENT_STOP = 0, RINGTONE_EVENT_RING = 1, RINGTONE_EVENT_LID_OPEN = 2, RINGTONE_EVENT_LID_CLOSE = 3 };
enum : u32 { RINGTONE_STATES = 4, RINGTONE_SEQ = 1634, RINGTONE_PLAYER = 4, RINGTONE_FRAMES = 900 };

struct RingtoneSys {
  s32 state;
  u16 timer;
  PlayerVolumeFader *fader;
};

RingtoneSys *RingtoneSys_Create(HeapID heap, PlayerVolumeFader *fader);
void RingtoneSys_RestoreLidCallbacks(void);
void RingtoneSys_Free(RingtoneSys *ringtone);
void RingtoneSys_Ring(RingtoneSys *ringtone);
void RingtoneSys_Stop(RingtoneSys *ringtone);
void RingtoneSys_OnLidOpen(void *arg);
void RingtoneSys_OnLidClose(void *arg);
void RingtoneSys_Update(RingtoneSys *ringtone);
void RingtoneSys_SendEvent(RingtoneSys *ringtone, s32 event);

} // namespace QZ_NS
