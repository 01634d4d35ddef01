// The older console's versions by the ROM's table of pairs (normal, older);
// the music start substitutes them, this unit switches the mode.
#include "e/sound_retro.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/sound.h"
#include "e/sound_bgm.h"

namespace QZ_NS {

QZ_MACHDATA static u16 sRetroSeqMap[SOUND_RETRO_ROWS][2];
VAZ_ROM_TABLE("sound_retro_sRetroSeqMap", sRetroSeqMap, "u16")

static u16 OtherVersion(u16 seq, u32 from) {
  for (const auto &row : sRetroSeqMap)
    if (row[from] == seq) return row[1 - from];
  return seq;
}

u16 YVSounds_GetYVSeqNoByVQHSeqNo(u16 seq) { return OtherVersion(seq, 0); }
u16 YVSounds_GetVQHSeqNoByYVSeqNo(u16 seq) { return OtherVersion(seq, 1); }

u8 SoundSys_GetYVSoundsState(void) { return GetSoundDataPointer()->retroMusicMode; }
void SoundSys_SetYVSoundsState(u8 flag) { GetSoundDataPointer()->retroMusicMode = flag; }

void SoundSys_ToggleYVSounds(void) {
  SoundWork *w = GetSoundDataPointer();
  w->retroMusicMode = w->retroMusicMode == 0 ? 1 : 0;
  // A scheduled start picks the style itself.
  if (w->nextBgm != 0) return;
  const u16 seq = w->currentBgm;
  const int volume = (int)w->fieldVolume;
  if (YVSounds_GetYVSeqNoByVQHSeqNo(seq) != seq) PlayBGM(seq);
  QJX_SndHandleMoveVolume(SOUND_HANDLE_FIELD, volume, 0);
}

void QJX_SndWorkSetYvSoundsVolume(u32 volume) { GetSoundDataPointer()->fieldVolume = volume & 0xFF; }
u32 QJX_SndWorkGetYvSoundsVolume(void) { return GetSoundDataPointer()->fieldVolume; }

} // namespace QZ_NS
