// The map's ground animations: one texture-transform animation every
// resident block shows at the same frame, and up to 16 texture patterns
// that swap map texture images in video memory at the vertical blank.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/field_g3d_mapper.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  TERRAIN_ANIM_SRT = 1 << 0,
  TERRAIN_ANIM_PATTERNS = 1 << 8,
  TERRAIN_PATTERN_SLOTS = 16,
  TERRAIN_SRT_OBJ_BYTES = 256,
  TERRAIN_SRT_BOUND = 1,
};

extern u16 TEXIMAGE_DIM_TO_PIXELS[8];
extern u8 TEX_FMT_PIXELS_PER_BYTE[8];

// A parsed pattern controller: every table lies inside its file.
struct QJBTPController {
  const u8 *keyFrames;  // u16 each, little-endian
  const u8 *texIndices;
  const u8 *plttIndices;
  const u8 *targetFirstKeys;
  u32 keyCount;
  u32 targetCount;
  u32 frameCount;
};

struct FieldTerrainSRTAnimatorChunkState {
  u8 flags;
  alignas(8) u8 anmObj[TERRAIN_SRT_OBJ_BYTES];
  void *anm;  // animation 0 of the file
};

// One state a block slot; all take the shared frame.
struct FieldTerrainSRTAnimator {
  QJL_G3DRes *file;  // none: the map has no transform animation
  FX_fx32 frame;
  u32 count;
  FieldTerrainSRTAnimatorChunkState *states;
};

struct FieldTerrainTexPatAnimation {
  u32 force;
  u16 *values;      // texture index low, palette index high
  s32 *vramAddrs;   // -1: no map texture of that name
  s32 *sizes;
  FX_fx32 *counters;
  u32 targetCount;
  QJL_G3DRes *mapTextures;
  const u8 *controllerFile;  // none: the slot is unused
  QJBTPController controller;
  QJL_G3DRes packTextures;   // the pack's texture file, in main memory
  const u8 *packEnd;
};

struct FieldTerrainAnimator {
  u32 enabled;
  FX_fx32 step;
  FieldTerrainSRTAnimator srt;
  FieldTerrainTexPatAnimation patterns[TERRAIN_PATTERN_SLOTS];
  u8 *pack;
  u32 packLength;
  HeapID heapId;
};

FieldTerrainAnimator *FieldTerrainAnimator_Create(const GndAnimeWork *work, QJL_G3DRes *mapTextures, HeapID heap);
void FieldTerrainAnimator_Free(FieldTerrainAnimator *animator);
void FieldTerrainAnimator_Update(FieldTerrainAnimator *animator);
FieldTerrainSRTAnimatorChunkState *FieldTerrainAnimator_GetChunkState(FieldTerrainAnimator *animator, u32 slot);
FieldTerrainSRTAnimatorChunkState *FieldTerrainSRTAnimator_GetChunkState(FieldTerrainSRTAnimator *srt, u32 slot);
void FieldTerrainSRTAnimatorChunkState_Bind(FieldTerrainSRTAnimatorChunkState *state, QJL_G3DRes *modelResource,
                                            QJL_G3DRes *textureResource, QVS_G3dRenderObj *renderObj);
void FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(FieldTerrainSRTAnimatorChunkState *state);
FX_fx32 FieldTerrainSRTAnimatorChunkState_SetFrame(FieldTerrainSRTAnimatorChunkState *state, FX_fx32 frame);

// False, the controller cleared, when a table passes the file's `length`
// or a target's keys are out of order.
BOOL QJBTPController_LoadFile(const void *file, u32 length, QJBTPController *controller);
u32 QJBTPController_GetTargetCount(const QJBTPController *controller);
u32 QJBTPController_GetFrameCount(const QJBTPController *controller);
u16 QJBTPController_GetValue(const QJBTPController *controller, u32 target, u32 frame);
u32 QJBTPController_GetLastTargetKeyFrame(const QJBTPController *controller, u32 target);

// Entry i's files, none when its offset lies outside the pack; `length`
// gets the bytes from there to the pack's end.
const u8 *FieldTerrainTexPatAnimationPack_GetQJBTP(const u8 *pack, u32 packLength, u32 i, u32 *length);
const u8 *FieldTerrainTexPatAnimationPack_GetVSBTX(const u8 *pack, u32 packLength, u32 i, u32 *length);
s32 FieldTerrainTexPatAnimation_MatchTextureVRAMAddress(QJL_G3DRes *mapTextures, QJL_G3DRes *packTextures, u32 index);
u32 FieldTerrainTexPatAnimation_GetTextureSize(QJL_G3DRes *packTextures, u32 index);
const void *FieldTerrainTexPatAnimation_GetTextureAddress(QJL_G3DRes *packTextures, u32 index);
BOOL FieldTerrainTexPatAnimation_HasData(const FieldTerrainTexPatAnimation *animation);
void FieldTerrainTexPatAnimation_Update(FieldTerrainTexPatAnimation *animation, FX_fx32 step);

}  // namespace QZ_NS
