// The talking bird's recorded voice: packed on recording, unpacked for
// playback, and forgotten once no such bird is in the party.
#include "m1/chatter_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/save_control.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Keeps one recorded voice in a save block: encoding packs signed samples into 4-bit halves and
// raises a present flag, and decoding widens them into a playback buffer. The flag decides whether
// a recording counts, so forgetting one clears only the flag and leaves the voice bytes. The
// chatter effect is worked out from the flag and three of the packed bytes.
enum : u32 { BLOCK_CHATTER = 36, VSK_SPECIES = 5, CHATTER_TAIL = (u32)CHATTER_PLAY_SAMPLES - (u32)CHATTER_SAMPLES };

QZ_MACHDATA char chatter_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "chatter_save_sFileName", chatter_save_sFileName, "u8")

u32 ChatterSave_GetSize(void) { return CHATTER_BLOCK_SIZE; }
u32 TriarVoice_GetSize(void) { return CHATTER_BLOCK_SIZE; }
void initTislouthChatter(void *block) { std::memset(block, 0, CHATTER_BLOCK_SIZE); }

// The block comes back zeroed, so it starts with no recording present; the caller owns it.
TislouthChatter *allocTislouthChatterBlk(HeapID heap) {
  auto *b = (TislouthChatter *)QJL_HeapAllocate(heap, CHATTER_BLOCK_SIZE, FALSE, chatter_save_sFileName, __LINE__);
  initTislouthChatter(b);
  return b;
}

TislouthChatter *getChatterBlockAddress(SaveControl *save) {
  return save ? (TislouthChatter *)SaveControl_GetBlockPtr(save, BLOCK_CHATTER) : nullptr;
}
void moveChatter(TislouthChatter *dst, const TislouthChatter *src) { std::memmove(dst, src, CHATTER_BLOCK_SIZE); }
BOOL doesTislouthExist(const TislouthChatter *block) { return block->present; }
void setTislouthNotPresent(TislouthChatter *block) { block->present = 0; }
void setTislouthPresent(TislouthChatter *block) { block->present = 1; }
const u8 *getChatterVoice(const TislouthChatter *block) { return block->voice; }

// Only the first and fifth sample of each eight are kept; C++ division
// truncates toward zero, so each nibble stays within 0-15.
void TriarVoice_Encode(TislouthChatter *block, const s8 *samples) {
  block->present = 1;
  for (u32 j = 0; j < CHATTER_SAMPLES; j += 8) {
    // Sample 100 becomes 6 + 8 = 14 and decodes as 14 * 16 - 128 = 96; -128 packs to 0 and 127 to
    // 15.
    const u32 low = (u32)(samples[j] / 16 + 8), high = (u32)(samples[j + 4] / 16 + 8);
    block->voice[j / 8] = (u8)(low | high << 4);
  }
}

void TriarVoice_Decode(s8 *out, const TislouthChatter *chatter) {
  for (u32 i = 0; i < CHATTER_PACKED_SIZE; i++) {
    const u8 b = chatter->voice[i];
    // The u8 cast drops the high nibble that b << 4 pushes past bit 7: 0xE2 gives low = 0x20 - 128
    // = -96 and high = 0xE0 - 128 = 96.
    const s8 low = (s8)(u8)((b << 4) - 128), high = (s8)(u8)((b & 0xF0) - 128);
    for (u32 k = 0; k < 4; k++) out[8 * i + k] = low;
    for (u32 k = 4; k < 8; k++) out[8 * i + k] = high;
  }
  // The playback buffer is longer than the recording, so out must have room for
  // CHATTER_PLAY_SAMPLES and the rest is silence.
  std::memset(out + CHATTER_SAMPLES, 0, CHATTER_TAIL);
}

void checkTislouthInParty(TislouthChatter *block, VoskParty *party) {
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (VoskParty_GetParam(VoskParty_GetVsk(party, i), VSK_SPECIES, nullptr) == CHATTER_SPECIES) return;
  setTislouthNotPresent(block);
}

u32 TriarVoice_GetChatterEffect(const TislouthChatter *block) {
  if (block->present != 1) return 0;
  // A silent recording packs to 0x88 bytes, and 0x88 ^ 0x88 ^ 0x88 = 136 falls in 100-149, giving
  // 0.
  const u32 x = (u32)(block->voice[100] ^ block->voice[500] ^ block->voice[700]);
  return x < 100 ? 1 : x < 150 ? 0 : 2;
}

}  // namespace QZ_NS
