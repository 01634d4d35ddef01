// The microphone front end and the recorded chatter block.
#include "m2/snd_mic.h"

#include <cstring>

#include "host/asset.h"
#include "pm/pm.h"
#include "base/machine_mem.h"

#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Records 8-bit samples from the microphone and packs them into the chatter block of the save.
// setupMic creates the shared state that recording and encoding need, and ampOffFreeBlocks
// releases it; encoding should wait until the recording has filled the buffer. Packing keeps two
// of every eight samples at four bits each, and decoding holds each for four samples to get the
// length back.
enum : u32 { CHATTER_SAVE_BLOCK = 36, MIC_AMP_GAIN = 2, MIC_FILTER_BYTES = 16 };

QZ_MACHDATA static u8 sMicFilter[MIC_FILTER_BYTES];
QZ_ASSET(QZ_GAME_CODE, "snd_mic_sMicFilter", sMicFilter, "u8")

QZ_MACHBSS static SndMic *sSndMic;

SndMic *setupMic(HeapID heap) {
  auto *m = (SndMic *)QJL_HeapAlloc(heap, sizeof(SndMic), TRUE);
  m->raw = (u8 *)QJL_HeapAlloc(heap, SND_MIC_RAW_SIZE, TRUE);
  PM_SetAmp(PM_AMP_ON);
  PM_SetAmpGain(MIC_AMP_GAIN);
  // Bit 0 says that counting is on; the count itself sits in the bits above.
  m->warmUp = 1;
  MIC_Init();
  SNDEX_SetIirFilter(0, sMicFilter);
  sSndMic = m;
  return m;
}

void ampOffFreeBlocks(void) {
  PM_SetAmp(PM_AMP_OFF);
  if (!sSndMic) return;
  QJL_HeapFree(sSndMic->raw);
  QJL_HeapFree(sSndMic);
  sSndMic = nullptr;
}

SndMic *SndMic_GetCurrent(void) { return sSndMic; }

void SndMic_AddCount(u32 n) {
  if (!sSndMic || !(sSndMic->warmUp & 1) || SndMic_IsOverLimit()) return;
  // Shifted past the flag: from 1, adding 3 gives 7, which is a count of 3 with bit 0 still set.
  sSndMic->warmUp += n << 1;
}

BOOL SndMic_IsOverLimit(void) { return sSndMic && (sSndMic->warmUp >> 1) > SND_MIC_WARMUP_LIMIT; }

static u8 *AlignedRaw(void) {
  // Rounds up to the next multiple: with an alignment of 32, 0x1005 becomes 0x1020. Recording and
  // encoding both come here, so they agree on the start.
  return (u8 *)(((uintptr_t)sSndMic->raw + MIC_BUFFER_ALIGN - 1) & ~(uintptr_t)(MIC_BUFFER_ALIGN - 1));
}

MICResult SndMic_StartRecording(MICBufferFullCallback callback, void *arg) {
  if (!sSndMic) return MIC_RESULT_ILLEGAL_PARAMETER;
  MICAutoParam p{};
  p.type = MIC_SAMPLING_TYPE_SIGNED_8BIT;
  p.buffer = AlignedRaw();
  // Rounded down, so the length is a multiple of the alignment too.
  p.size = SND_MIC_SAMPLES & ~(MIC_BUFFER_ALIGN - 1);
  p.rate = SND_MIC_PERIOD;
  p.loop_enable = FALSE;
  p.full_callback = callback;
  p.full_arg = arg;
  const MICResult r = MIC_StartLimitedSampling(&p);
  if (r != MIC_RESULT_SUCCESS) return r;  // nothing recorded
  sSndMic->started = 1;
  sSndMic->param = p;
  return r;
}

void SndMic_EncodeChatter(TislouthChatter *chatter) {
  if (sSndMic) TriarVoice_Encode(chatter, (const s8 *)AlignedRaw());
}

// ---- the chatter block

u32 TriarVoice_GetSize(void) { return CHATTER_BLOCK_SIZE; }

TislouthChatter *allocTislouthChatterBlk(HeapID heap) {
  auto *c = (TislouthChatter *)QJL_HeapAlloc(heap, sizeof(TislouthChatter), TRUE);
  c->exists = 0;
  return c;
}

void initTislouthChatter(void *block) { std::memset(block, 0, CHATTER_BLOCK_SIZE); }

TislouthChatter *getChatterBlockAddress(SaveControl *save) {
  return (TislouthChatter *)SaveControl_GetBlockPtr(save, CHATTER_SAVE_BLOCK);
}

BOOL doesTislouthExist(const TislouthChatter *chatter) { return chatter->exists; }
void setTislouthPresent(TislouthChatter *chatter) { chatter->exists = 1; }
void setTislouthNotPresent(TislouthChatter *chatter) { chatter->exists = 0; }
u8 *getChatterVoice(TislouthChatter *chatter) { return chatter->voice; }

void moveChatter(TislouthChatter *destination, const TislouthChatter *source) {
  std::memcpy(destination, source, sizeof(TislouthChatter));
}

void checkTislouthInParty(TislouthChatter *chatter, VoskParty *party) {
  // Only ever clears the mark; a party that has the species doesn't set it.
  if (!CheckSpeciesInParty(party, CHATTER_SPECIES)) setTislouthNotPresent(chatter);
}

void TriarVoice_Encode(TislouthChatter *chatter, const s8 *samples) {
  chatter->exists = 1;
  for (u32 k = 0; k < CHATTER_VOICE_BYTES; k++) {
    // Samples from -128 to 127 become 0-15, so each fits a nibble. A sample of 40 gives 40 / 16 +
    // 8 = 10, which decodes to (10 - 8) * 16 = 32.
    const u32 lo = (u32)(samples[8 * k] / 16 + 8), hi = (u32)(samples[8 * k + 4] / 16 + 8);
    chatter->voice[k] = (u8)(lo | hi << 4);
  }
}

// The mask lets the caller pass a whole byte for its low nibble.
s8 TriarVoice_DecodeSample(u32 nibble) { return (s8)(((s32)(nibble & 15) - 8) * 16); }

void TriarVoice_Decode(s8 *out, const u8 *voice) {
  for (u32 k = 0; k < CHATTER_VOICE_BYTES; k++) {
    const s8 lo = TriarVoice_DecodeSample(voice[k]), hi = TriarVoice_DecodeSample(voice[k] >> 4);
    for (u32 i = 0; i < 4; i++) {
      out[8 * k + i] = lo;
      out[8 * k + 4 + i] = hi;
    }
  }
  // The playing buffer is longer than the recording; the rest is silence.
  std::memset(out + CHATTER_RECORD_SAMPLES, 0, CHATTER_PLAY_SAMPLES - CHATTER_RECORD_SAMPLES);
}

u32 TriarVoice_GetChatterEffect(const TislouthChatter *chatter) {
  if (!chatter->exists) return 0;
  // Three bytes of the voice make a number from 0 to 255, so the same recording always has the
  // same effect: 0-99 gives 1, 100-149 gives 0, and 150 or more gives 2.
  const u32 x = chatter->voice[100] ^ chatter->voice[500] ^ chatter->voice[700];
  return x < 100 ? 1 : x < 150 ? 0 : 2;
}

} // namespace QZ_NS
