// A linear volume fade of one archive sound player, with a mute that keeps
// the faded level.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct PlayerVolumeFader {
  u8 player;
  u8 startVolume;
  u8 targetVolume;
  u16 fadeFrames;
  u16 counter;
  u8 muted;
};

PlayerVolumeFader *PlayerVolumeFader_Create(HeapID heap, u8 player);
void PlayerVolumeFader_Free(PlayerVolumeFader *fader);
void PlayerVolumeFader_Update(PlayerVolumeFader *fader);
void PlayerVolumeFader_SetFade(PlayerVolumeFader *fader, u8 volume, u16 frames);
void PlayerVolumeFader_SetMuted(PlayerVolumeFader *fader, BOOL muted);
u8 PlayerVolumeFader_GetVolume(const PlayerVolumeFader *fader);
void NetBgmVolume_Set(u16 trackMask, s32 volume);

} // namespace QZ_NS
