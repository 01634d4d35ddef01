// The microphone front end of the talking-bird voice recorder.
#include "m1/snd_mic.h"

#include <cstdint>

#include "pm/pm.h"
#include "base/machine_mem.h"

namespace QZ_NS {

enum : u32 { MIC_AMP_GAIN = 2 };

QZ_MACHBSS static SndMic *sSndMic;

// The sound extension's input filter of the later model does nothing here:
// the set-up leaves it out.
SndMic *setupMic(HeapID heap) {
  auto *m = (SndMic *)QJL_HeapAllocate(heap, sizeof(SndMic), TRUE, __FILE_NAME__, __LINE__);
  m->raw = (u8 *)QJL_HeapAllocate(heap, SND_MIC_RAW_SIZE, TRUE, __FILE_NAME__, __LINE__);
  PM_SetAmp(PM_AMP_ON);
  PM_SetAmpGain((PMAmpGain)MIC_AMP_GAIN);
  m->counter = 1;
  MIC_Init();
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

void SndMic_AddCount(u32 frames) {
  if (!sSndMic || !(sSndMic->counter & 1) || SndMic_IsOverLimit()) return;
  sSndMic->counter += frames << 1;
}

BOOL SndMic_IsOverLimit(void) { return sSndMic && sSndMic->counter > SND_MIC_COUNT_LIMIT; }

static u8 *AlignedRaw(void) {
  return (u8 *)(((uintptr_t)sSndMic->raw + MIC_BUFFER_ALIGN - 1) & ~(uintptr_t)(MIC_BUFFER_ALIGN - 1));
}

MICResult SndMic_StartRecording(MICBufferFullCallback callback, void *arg) {
  if (!sSndMic) return MIC_RESULT_ILLEGAL_PARAMETER;
  MICAutoParam p{};
  p.type = MIC_SAMPLING_TYPE_SIGNED_8BIT;
  p.buffer = AlignedRaw();
  p.size = SND_MIC_SAMPLES & ~(MIC_BUFFER_ALIGN - 1);
  p.rate = SND_MIC_RATE;
  p.loop_enable = FALSE;
  p.full_callback = callback;
  p.full_arg = arg;
  const MICResult r = MIC_StartLimitedSampling(&p);
  // A refused start records nothing: the flag stays as it was.
  if (r != MIC_RESULT_SUCCESS) return r;
  sSndMic->recording = 1;
  sSndMic->param = p;
  return r;
}

void SndMic_EncodeChatter(TislouthChatter *record) {
  if (sSndMic) TriarVoice_Encode(record, (const s8 *)AlignedRaw());
}

} // namespace QZ_NS
