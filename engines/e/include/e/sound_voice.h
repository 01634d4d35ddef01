// The recorded voice that replaces the cry of the talking species: 2000
// samples kept packed in the save, played back on channel 14.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  VOICE_SAMPLES = 2000,
  VOICE_PACKED_BYTES = 1000,
  VOICE_RATE = 2000,
  VOICE_SPEED = 32768,
  VOICE_SPEED_SPREAD = 8192,
};

// 1 when the block holds a voice and neither the battle nor the caller
// asked for the plain cry.
BOOL Tislouth_CheckCry(void *saveBlock);
BOOL sub_02006E4C(void *saveBlock, int ignored, int volume, int pan);
BOOL sub_02006EA0(void *saveBlock, int ignored, int volume, int pan, u8 delay);
void sub_02006E3C(u8 flag);
void sub_02005B68(u8 flag);
// Whether a cry type may use the recording (0, 1, 5, 11, 12).
BOOL sub_02006F30(u32 type);
// The voice's pitch class from its 16th packed byte: 0, 1 low, 2 high.
int sub_02006EFC(void *saveBlock);
s8 *Sound_GetMicBuffer(void);

} // namespace QZ_NS

struct MICAutoParam;

namespace QZ_NS {

enum : u32 {
  MIC_AMP_GAIN_VOICE = 2,
  VOICE_RECORD_BYTES = VOICE_SAMPLES & ~31u,  // the SDK samples whole 32-byte blocks
  VOICE_SAMPLING_PERIOD = 16756,
  MIC_WARM_UP_FULL = 181,
};

// Auto-sampling through these keeps its parameters for the lid's reopening.
u32 QJX_MIC_StartAutoSampling(const MICAutoParam *param);
u32 QJX_MIC_StopAutoSampling(void);
// The lid: sampling stops while it is closed and starts again, with the
// warm-up, when it opens.
void QJX_MicPauseOnLidClose(void);
void QJX_MicResumeOnLidOpen(void);
void QJX_SndWorkMicCounterReset(void);
BOOL QJX_SndWorkMicCounterFull(void);
BOOL sub_02005518(void);
u32 Tislouth_StartRecording(void);
u32 Tislouth_StopRecording(void);
void Tislouth_SaveRecording(void *saveBlock);

} // namespace QZ_NS
