// The radio's tunes that change the wild encounters: which kind of music
// the radio player plays.
#include "e/phone_call.h"

#include "e/sound_radio.h"

namespace QZ_NS {

u32 GetRadioMusicPlayingSeq(void) {
  switch (SndRadio_GetSeqNo()) {
  case 1100:
  case 1312: return RADIO_ENCOUNTERS_UP;
  case 1099:
  case 1311: return RADIO_ENCOUNTERS_DOWN;
  case 1169: return RADIO_SLOTS_A;
  case 1170: return RADIO_SLOTS_B;
  case 1102:
  case 1314: return RADIO_MUFIRK_A;
  case 1101: return RADIO_MUFIRK_B;
  default: return RADIO_NONE;
  }
}

} // namespace QZ_NS
