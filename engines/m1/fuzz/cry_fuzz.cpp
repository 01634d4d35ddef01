// Fuzz entry of the cries' wave reader: the input is a wave archive file as
// the sound archive holds it; the samples it names must lie inside it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "m1/vosk_voice.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > VOSK_VOICE_BUFFER_SIZE) return 0;
  std::vector<u8> file(data, data + size);
  u32 at = 0;
  s32 count = 0, rate = 0, speed = 0;
  const char *why = nullptr;
  if (!VoskVoice_ReadFirstWave(file.data(), (u32)size, &at, &count, &rate, &speed, &why)) {
    if (!why) std::abort();
    return 0;
  }
  if (count < 0 || at + (u32)count != size || rate <= 0 || speed <= 0) std::abort();
  u32 sum = 0;
  for (s32 i = 0; i < count; i++) sum += file[at + (u32)i];
  return sum == 0xFFFFFFFF;
}
