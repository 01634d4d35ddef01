// The microphone set-up the talking-bird voice recorder uses: amplifier,
// a buffer of about a second of 8-bit samples and the frames counted while
// the player speaks.
#pragma once
#include "base/qz_types.h"
#include "mic/mic.h"

#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  SND_MIC_RAW_SIZE = 8212,
  SND_MIC_SAMPLES = 8180,
  SND_MIC_RATE = 4097,
  SND_MIC_COUNT_LIMIT = 361,  // the counter word past which more than 180 frames were counted
};

struct TislouthChatter;

struct SndMic {
  MICAutoParam param;
  s32 recording;
  u32 counter;  // bit 0: counting on; bits 1-31: twice the frames counted
  u8 *raw;
};

SndMic *setupMic(HeapID heap);
void ampOffFreeBlocks(void);
MICResult SndMic_StartRecording(MICBufferFullCallback callback, void *arg);
void SndMic_AddCount(u32 frames);
BOOL SndMic_IsOverLimit(void);
void SndMic_EncodeChatter(TislouthChatter *record);
SndMic *SndMic_GetCurrent(void);

// The chatter unit's encoder of the recording.
void TriarVoice_Encode(TislouthChatter *record, const s8 *samples);

} // namespace QZ_NS
