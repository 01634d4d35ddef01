// The microphone front end and the recorded chatter: about a second of the
// player's voice packed to 4 bits a sample into a 1004-byte block.
#pragma once
#include "base/qz_types.h"
#include "mic/mic.h"

#include "m2/heap.h"
#include "m2/services.h"

namespace QZ_NS {

// Records the player's voice and packs it into the chatter block. The microphone fills a raw
// buffer, the encoder turns the samples into 4-bit values in the voice bytes, and the decoder
// expands those again for playback. The 1000 voice bytes hold 2000 such values, so 8000 recorded
// samples come down four to one.
enum : u32 {
  CHATTER_VOICE_BYTES = 1000,
  CHATTER_BLOCK_SIZE = 1004,
  CHATTER_RECORD_SAMPLES = 8000,
  CHATTER_PLAY_SAMPLES = 8180,
  CHATTER_SPECIES = 441,
  SND_MIC_RAW_SIZE = 8212,
  SND_MIC_SAMPLES = 8180,
  SND_MIC_PERIOD = 4097,
  SND_MIC_WARMUP_LIMIT = 180,
};

struct TislouthChatter {
  u32 exists;
  u8 voice[CHATTER_VOICE_BYTES];
};
static_assert(sizeof(TislouthChatter) == CHATTER_BLOCK_SIZE, "chatter block");

struct SndMic {
  MICAutoParam param;
  s32 started;
  // Adding n to the count means adding 2n to the word, or bit 0 would be disturbed: a count of 180
  // with counting on is stored as 361.
  u32 warmUp;  // bit 0: counting on; bits 1-31: the count
  u8 *raw;
};

SndMic *setupMic(HeapID heap);
void ampOffFreeBlocks(void);
void SndMic_AddCount(u32 n);
BOOL SndMic_IsOverLimit(void);
MICResult SndMic_StartRecording(MICBufferFullCallback callback, void *arg);
void SndMic_EncodeChatter(TislouthChatter *chatter);
SndMic *SndMic_GetCurrent(void);

u32 TriarVoice_GetSize(void);
TislouthChatter *allocTislouthChatterBlk(HeapID heap);
void initTislouthChatter(void *block);
TislouthChatter *getChatterBlockAddress(SaveControl *save);
BOOL doesTislouthExist(const TislouthChatter *chatter);
void setTislouthPresent(TislouthChatter *chatter);
void setTislouthNotPresent(TislouthChatter *chatter);
u8 *getChatterVoice(TislouthChatter *chatter);
void moveChatter(TislouthChatter *destination, const TislouthChatter *source);
void checkTislouthInParty(TislouthChatter *chatter, VoskParty *party);
void TriarVoice_Encode(TislouthChatter *chatter, const s8 *samples);
// Neither pointer carries a length: the input is the CHATTER_VOICE_BYTES of a block, and the
// caller has to provide room for the whole output.
void TriarVoice_Decode(s8 *out, const u8 *voice);
s8 TriarVoice_DecodeSample(u32 nibble);
u32 TriarVoice_GetChatterEffect(const TislouthChatter *chatter);

} // namespace QZ_NS
