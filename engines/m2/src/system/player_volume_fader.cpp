// The player volume fader: the music's ducking and the ringtone's mute.
#include "m2/player_volume_fader.h"

#include "qvssnd/qvssnd.h"

#include "m2/services.h"
#include "m2/snd.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

// Fades a sound player's volume over a number of frames, with a mute on top.
// PlayerVolumeFader_SetFade stores start, target and length, and each PlayerVolumeFader_Update
// moves the counter on and commits the interpolated volume until the length is reached. From 127
// to 27 over 10 frames, counter 5 gives 77. Muting commits 0 but lets the fade run on.
u8 PlayerVolumeFader_GetVolume(const PlayerVolumeFader *f) {
  // Also covers a fader without a fade, where fadeFrames is 0 and the division below would fail.
  if (f->counter == 0) return f->startVolume;
  const s32 start = f->startVolume, target = f->targetVolume;
  return (u8)(start + (target - start) * (s32)f->counter / (s32)f->fadeFrames);
}

static void Commit(PlayerVolumeFader *f) {
  QVS_SndPlayerSetPlayerVolume(f->player, f->muted ? 0 : PlayerVolumeFader_GetVolume(f));
}

PlayerVolumeFader *PlayerVolumeFader_Create(HeapID heap, u8 player) {
  auto *f = (PlayerVolumeFader *)QJL_HeapAlloc(heap, sizeof(PlayerVolumeFader), TRUE);
  f->player = 0;
  f->startVolume = f->targetVolume = 127;
  f->fadeFrames = f->counter = 0;
  f->muted = 0;
  // Commits before the player number is set: player 0 goes to 127.
  Commit(f);
  f->player = player;
  return f;
}

void PlayerVolumeFader_Free(PlayerVolumeFader *fader) { QJL_HeapFree(fader); }

void PlayerVolumeFader_Update(PlayerVolumeFader *f) {
  if (f->counter < f->fadeFrames) {
    f->counter++;
    Commit(f);
  }
}

void PlayerVolumeFader_SetFade(PlayerVolumeFader *f, u8 volume, u16 frames) {
  if (frames) {
    // Read before the fields change, so a new fade starts from where an interrupted one stood.
    f->startVolume = PlayerVolumeFader_GetVolume(f);
    f->targetVolume = volume;
    f->fadeFrames = frames;
    f->counter = 0;
    return;
  }
  f->startVolume = f->targetVolume = volume;
  f->fadeFrames = f->counter = 0;
  Commit(f);
}

void PlayerVolumeFader_SetMuted(PlayerVolumeFader *f, BOOL muted) {
  f->muted = (u8)muted;
  Commit(f);
}

void NetBgmVolume_Set(u16 trackMask, s32 volume) {
  if (QJL_NetIsWifi() && XNCRap_IsVoiceChatEnabled()) return;
  QJL_SndBGMSetVolume(trackMask, volume);
}

} // namespace QZ_NS
