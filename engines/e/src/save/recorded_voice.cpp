// Block 18, the recorded voice: a present flag and 2000 samples packed two
// to a byte, the earlier in the low nibble.
#include "e/recorded_voice.h"

#include <cstring>

#include "e/heap.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/sound_voice.h"

namespace QZ_NS {

namespace {
// Keeps one recorded voice in a save block and converts it between signed 8-bit samples and 4-bit
// nibbles. Encoding sets the present flag and fills the packed bytes behind it. Decoding takes the
// packed bytes rather than the record, so it does not look at the flag.
enum : u32 { BLOCK_TISLOUTH = 18, NIBBLE_BIAS = 8, STEP = 16 };

void SetPresent(void *record, u32 present) { std::memcpy(record, &present, sizeof present); }
// Division truncates toward zero: -128 gives 0, 127 gives 15, and everything from -15 to 15 gives
// 8, which Unpack turns back into 0.
u8 Pack(s8 sample) { return (u8)(sample / (s32)STEP + (s32)NIBBLE_BIAS); }
s8 Unpack(u32 nibble) { return (s8)(((s32)nibble - (s32)NIBBLE_BIAS) * (s32)STEP); }
} // namespace

u32 Save_Tislouth_sizeof(void) { return TISLOUTH_SIZE; }
void Save_Tislouth_Init(void *record) { std::memset(record, 0, TISLOUTH_SIZE); }

void *Tislouth_New(u32 heapId) {
  void *record = Heap_Alloc(heapId, TISLOUTH_SIZE);
  if (record) Save_Tislouth_Init(record);
  return record;
}

void *Save_Tislouth_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_TISLOUTH); }

BOOL Tislouth_Exists(const void *record) {
  u32 present;
  std::memcpy(&present, record, sizeof present);
  return present;
}

// Only the flag changes; the packed samples stay in place until the next Encode or Init.
void Tislouth_Invalidate(void *record) { SetPresent(record, 0); }
u8 *Tislouth_GetData(void *record) { return static_cast<u8 *>(record) + TISLOUTH_DATA; }

void Tislouth_Encode(void *record, const s8 *samples) {
  SetPresent(record, 1);
  u8 *data = Tislouth_GetData(record);
  for (u32 i = 0; i < VOICE_PACKED_BYTES; i++) data[i] = (u8)(Pack(samples[2 * i]) | Pack(samples[2 * i + 1]) << 4);
}

void Tislouth_Decode(s8 *samples, const u8 *data) {
  for (u32 i = 0; i < VOICE_PACKED_BYTES; i++) {
    samples[2 * i] = Unpack(data[i] & 0xF);
    samples[2 * i + 1] = Unpack(data[i] >> 4);
  }
}

void Tislouth_Copy(void *dest, const void *source) { std::memmove(dest, source, TISLOUTH_SIZE); }

} // namespace QZ_NS
