// Glowing palette runs. The weight runs 4096 -> 0 -> 4096 over 64 frames,
// so a run starts at its blink colours and passes through its base ones.
#include "m1/blink_pal_anm.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m1/g2d_io.h"
#include "m1/player_info.h"

namespace QZ_NS {

// Fades a run of palette colours between two stored sets and queues the mix for transfer to
// palette memory. Create fixes the destination and run length, SetPalBufferArcTool loads both
// colour sets from one palette file, and each Main call advances the phase, mixes into the output
// buffer and registers the transfer. Until both sets exist Main does nothing.
QZ_MACHDATA char blink_pal_anm_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "blink_pal_anm_sFileName", blink_pal_anm_sFileName, "u8")

namespace {

static_assert(QVS_GFD_DST_2D_OBJ_PLTT_MAIN == 14 && QVS_GFD_DST_2D_BG_PLTT_MAIN == 15, "transfer kinds");

enum : u16 { PHASE_STEP = 1024 };

// -2 and -1 pick the object palettes of the main and sub screens, 0 to 3 the main background
// palette, and other values the sub one.
u32 Destination(s32 kind) {
  if (kind == -2) return QVS_GFD_DST_2D_OBJ_PLTT_MAIN;
  if (kind == -1) return QVS_GFD_DST_2D_OBJ_PLTT_SUB;
  return kind >= 0 && kind < 4 ? QVS_GFD_DST_2D_BG_PLTT_MAIN : QVS_GFD_DST_2D_BG_PLTT_SUB;
}

u16 *Colours(HeapID heap, u32 count) {
  // A run of zero colours still gets a 2-byte block, so null means a failed allocation.
  return (u16 *)QJL_HeapAllocate(heap, count ? count * 2 : 2, TRUE, blink_pal_anm_sFileName, __LINE__);
}

// count colours from index of the palette, as far as it holds them.
void CopyColours(u16 *to, const G2dPaletteData *palette, u32 index, u32 count) {
  std::memset(to, 0, count * 2);
  if (!palette || !palette->pRawData) return;
  const u32 held = palette->szByte / 2;
  if (index >= held) return;
  // With 16 colours held, index 14 and count 4, two are copied and the other two stay 0.
  const u32 n = held - index < count ? held - index : count;
  std::memcpy(to, (const u8 *)palette->pRawData + index * 2, n * 2);
}

s32 Channel(u16 colour, u32 shift) { return (colour >> shift) & 0x1F; }

} // namespace

BlinkPalAnm *BlinkPalAnm_Create(u16 firstColour, u16 count, s32 paletteKind, HeapID heap) {
  auto *a = (BlinkPalAnm *)QJL_HeapAllocate(heap, sizeof(BlinkPalAnm), TRUE, blink_pal_anm_sFileName, __LINE__);
  if (!a) return nullptr;
  a->output = Colours(heap, count);
  a->firstColour = firstColour;
  a->count = count;
  a->destination = Destination(paletteKind);
  a->heap = (u16)heap;
  return a;
}

void BlinkPalAnm_SetPalBufferArcTool(BlinkPalAnm *anim, QJL_ArcTool *arc, u32 member, u32 baseIndex,
                                     u32 blinkIndex) {
  const HeapID heap = (HeapID)anim->heap;
  // Buffers from an earlier call are reused, so loading another palette allocates no new colour
  // sets.
  if (!anim->base) anim->base = Colours(heap, anim->count);
  if (!anim->blink) anim->blink = Colours(heap, anim->count);
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLRArc(arc, member, &palette, heap);
  CopyColours(anim->base, palette, baseIndex, anim->count);
  CopyColours(anim->blink, palette, blinkIndex, anim->count);
  if (file) QJL_HeapFree(file);
}

void BlinkPalAnm_Main(BlinkPalAnm *anim) {
  if (!anim->base || !anim->blink) return;
  // The 16-bit phase wraps after 64 steps, closing the cycle without a test. It steps before the
  // weight is taken, so the first call is already one step past the start.
  anim->phase = (u16)(anim->phase + PHASE_STEP);
  // Maps the cosine's -4096..4096 to a weight of 0..4096.
  const s32 w = (FX_CosIdx(anim->phase) + 4096) / 2;
  for (u32 i = 0; i < anim->count; i++) {
    u16 out = 0;
    for (u32 shift = 0; shift <= 10; shift += 5) {
      const s32 from = Channel(anim->base[i], shift), to = Channel(anim->blink[i], shift);
      // Each 5-bit channel is mixed by itself: from 10 to 30 at weight 2048 gives 10 + (20 * 2048
      // >> 12) = 20. The shifts 0, 5 and 10 leave bit 15 clear.
      out = (u16)(out | ((from + ((to - from) * w >> 12)) & 0x1F) << shift);
    }
    anim->output[i] = out;
  }
  QVS_GfdRegisterNewVramTransferTask(anim->destination, anim->firstColour * 2u, anim->output, anim->count * 2u);
}

void BlinkPalAnm_InitAnime(BlinkPalAnm *anim) { anim->phase = 0; }

void BlinkPalAnm_Free(BlinkPalAnm *anim) {
  if (!anim) return;
  if (anim->base) QJL_HeapFree(anim->base);
  if (anim->blink) QJL_HeapFree(anim->blink);
  QJL_HeapFree(anim->output);
  QJL_HeapFree(anim);
}

u16 *TrainerInfo_GetPlayerName(PlayerInfo *info) { return GetPlayerName(info); }
u32 TrainerInfo_GetTrainerID(const PlayerInfo *info) { return getTrainerID(info); }

} // namespace QZ_NS
