// The older console's music: 136 musics have a second version in the
// archive, played with bank 701 while the mode is on.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { SOUND_RETRO_ROWS = 136 };

u8 SoundSys_GetYVSoundsState(void);
void SoundSys_SetYVSoundsState(u8 flag);
// Switches the mode and plays the current music again in the new style.
void SoundSys_ToggleYVSounds(void);
// The other version of seq by the table's rows; seq itself without a row.
u16 YVSounds_GetYVSeqNoByVQHSeqNo(u16 seq);
u16 YVSounds_GetVQHSeqNoByYVSeqNo(u16 seq);
void QJX_SndWorkSetYvSoundsVolume(u32 volume);
u32 QJX_SndWorkGetYvSoundsVolume(void);

} // namespace QZ_NS
