// The player volume fader, a linear fade of one sequence player with a
// mute that keeps the faded level, and the video-call ringtone, which
// silences the other sounds while the device rings and follows the lid.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PlayerVolumeFader {
  u8 player;
  u8 startVolume;
  u8 targetVolume;
  u16 fadeFrames;
  u16 counter;
  u8 muted;
};

enum : s32 { RINGTONE_EVENT_STOP = 0, RINGTONE_EVENT_RING = 1, RINGTONE_EVENT_LID_OPEN = 2, RINGTONE_EVENT_LID_CLOSE = 3 };
enum : u32 { RINGTONE_STATES = 4, RINGTONE_SEQ = 1634, RINGTONE_SLOT = 4, RINGTONE_FRAMES = 900 };

struct RingtoneSys {
  s32 state;
  u16 timer;
  PlayerVolumeFader *fader;
};

PlayerVolumeFader *PlayerVolumeFader_Create(HeapID heap, u8 player);
void PlayerVolumeFader_Free(PlayerVolumeFader *fader);
void PlayerVolumeFader_Update(PlayerVolumeFader *fader);
void PlayerVolumeFader_SetFade(PlayerVolumeFader *fader, u8 volume, u16 frames);
void PlayerVolumeFader_SetMuted(PlayerVolumeFader *fader, BOOL muted);
u8 PlayerVolumeFader_CalcVolume(const PlayerVolumeFader *fader);

RingtoneSys *RingtoneSys_Create(HeapID heap, PlayerVolumeFader *fader);
void RingtoneSys_RestoreLidCallbacks(void);
void RingtoneSys_Free(RingtoneSys *sys);
void RingtoneSys_Ring(RingtoneSys *sys);
void RingtoneSys_Stop(RingtoneSys *sys);
void RingtoneSys_OnLidOpen(void *arg);
void RingtoneSys_OnLidClose(void *arg);
void RingtoneSys_Update(RingtoneSys *sys);
void RingtoneSys_SendEvent(RingtoneSys *sys, s32 event);

} // namespace QZ_NS
