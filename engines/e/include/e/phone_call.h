// The field's phone and radio as the encounters and scripts ask them: the
// kind of music the radio plays.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  RADIO_NONE = 0,
  RADIO_ENCOUNTERS_UP = 1,
  RADIO_ENCOUNTERS_DOWN = 2,
  RADIO_SLOTS_A = 3,
  RADIO_SLOTS_B = 4,
  RADIO_MUFIRK_A = 5,
  RADIO_MUFIRK_B = 6,
};

u32 GetRadioMusicPlayingSeq(void);

} // namespace QZ_NS
