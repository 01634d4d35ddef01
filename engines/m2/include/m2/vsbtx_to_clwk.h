// One 16-colour texture of a 3D texture file shown on a cell actor: its
// texels cut into 8 x 8 characters in the actor's character slot and its
// first 16 colours as the actor's palette (or a palette fade's).
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"

namespace QZ_NS {

void VsbtxToClwk_LoadTexture(ClActor *actor, ARCID arcId, u32 fileId, u32 texIndex, u32 widthChars, u32 heightChars,
                             u32 charOffset, u32 vramType, HeapID heapId);
void VsbtxToClwk_LoadTextureEx(ClActor *actor, ARCID arcId, u32 fileId, u32 texIndex, u32 widthChars,
                               u32 heightChars, u32 charOffset, u32 vramType, PaletteFade *fade, u8 paletteNumber,
                               HeapID heapId);

} // namespace QZ_NS
