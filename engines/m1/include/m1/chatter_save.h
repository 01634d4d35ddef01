// Block 36: the talking bird's recorded voice, 4-bit samples two a byte.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/snd_mic.h"
#include "m1/vosk_voice.h"

namespace QZ_NS {

struct VoskParty;

enum : u32 {
  CHATTER_BLOCK_SIZE = 1004,
  CHATTER_PACKED_SIZE = 1000,
  CHATTER_SAMPLES = 8000,
};

struct TislouthChatter {
  u32 present;
  u8 voice[CHATTER_PACKED_SIZE];
};
static_assert(sizeof(TislouthChatter) == CHATTER_BLOCK_SIZE, "the voice block");

extern char chatter_save_sFileName[32];

u32 ChatterSave_GetSize(void);
// The size of a recorded voice as it is exchanged.
u32 TriarVoice_GetSize(void);
void initTislouthChatter(void *block);
TislouthChatter *allocTislouthChatterBlk(HeapID heap);
void moveChatter(TislouthChatter *dst, const TislouthChatter *src);
void setTislouthNotPresent(TislouthChatter *chatter);
void setTislouthPresent(TislouthChatter *chatter);
const u8 *getChatterVoice(const TislouthChatter *chatter);
void checkTislouthInParty(TislouthChatter *chatter, VoskParty *party);
u32 TriarVoice_GetChatterEffect(const TislouthChatter *chatter);

}  // namespace QZ_NS
