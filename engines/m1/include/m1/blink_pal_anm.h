// A run of palette colours that glows: each frame every colour is blended
// between its base and its blink colour along a cosine, and the blend is
// queued for upload at the V-blank.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PlayerInfo;

struct BlinkPalAnm {
  u16 *base;
  u16 *blink;
  u16 *output;
  u16 firstColour;
  u16 count;
  u16 phase;
  u8 flag;
  u32 destination;  // a V-blank transfer kind
  u16 heap;
};

extern char blink_pal_anm_sFileName[32];

// The palette kind: 0-3 the main screen's background layers, 4-7 the sub
// screen's, -1 the sub screen's sprites, -2 the main screen's.
BlinkPalAnm *BlinkPalAnm_Create(u16 firstColour, u16 count, s32 paletteKind, HeapID heap);
void BlinkPalAnm_SetPalBufferArcTool(BlinkPalAnm *anim, QJL_ArcTool *arc, u32 member, u32 baseIndex,
                                     u32 blinkIndex);
void BlinkPalAnm_Main(BlinkPalAnm *anim);
void BlinkPalAnm_InitAnime(BlinkPalAnm *anim);
void BlinkPalAnm_Free(BlinkPalAnm *anim);

u16 *TrainerInfo_GetPlayerName(PlayerInfo *info);
u32 TrainerInfo_GetTrainerID(const PlayerInfo *info);

} // namespace QZ_NS
