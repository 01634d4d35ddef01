// The GPU bridge's diagnostics: every frame compared with the software
// core's, and asked-for frames written as pictures.
#pragma once
#include "base/qz_types.h"

struct vcore;
struct Gpu;
struct G07;

namespace gbridge {

// Copies a gathered frame (registers, line copies, VRAM, palettes, OAM and
// the 3D words) into another context; false when its word buffer cannot
// grow.
bool CopyFrame(vcore *dst, const vcore *src, u32 *wordCap);

// One frame composed on the GPU (256 x 384 RGBA, reduced to 1x) against the
// software core's drawing of the same state, into the folder `dir`. With
// `core` the 3D layers are compared too (the 3D drawn at scale 1).
void CheckFrame(const char *dir, const vcore *frame, const u8 *gpu, Gpu *core);

// Writes frame `frame` when QZPORT_GPU_SHOTS names it: from the 1x pixels
// repeated n x n, else read back from the composer.
void ShotMaybe(u32 frame, u32 capFirst, const u8 *pixels1x, int n, G07 *composer);

}  // namespace gbridge
