// The map's terrain animations: one transform animation all chunk models
// share, and texture patterns swapped into the map textures' video memory.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/field_g3d_mapper.h"
#include "m2/g3d_object.h"

struct QVS_G3dRenderObj;
struct G3dModel;

namespace QZ_NS {

enum : u32 {
  TERRAIN_ANM_HAS_SRT = 0x00FF,    // low byte of the set-up flags
  TERRAIN_ANM_HAS_PATTERNS = 256,  // flags at or above it
  TERRAIN_PAT_SLOTS = 16,
  TERRAIN_PAT_TARGETS = 16,
  TERRAIN_SRT_OBJ_BYTES = 256,
  TERRAIN_CHUNK_BOUND = 1,
};

// The set-up record's first contents (the archive ids), from the ROM.
extern FieldTerrainAnimatorSetup GND_ANIME_WK;

// A parsed pattern controller: its keys, and each target's first key.
struct QJBTPController {
  const u16 *keyFrames;
  const u8 *texIndices;
  const u8 *secondIndices;
  const u8 *firstKeys;
  u32 keyCount;
  u32 targetCount;
  u32 frameCount;
};

struct FieldTerrainSRTAnimatorChunkState {
  u32 flags;
  alignas(8) u8 anmObj[TERRAIN_SRT_OBJ_BYTES];
  void *anim;
};

struct FieldTerrainSRTAnimator {
  FieldTerrainSRTAnimatorChunkState *states;
  u32 count;
  QJL_G3DRes *file;
  FX_fx32 frame;
};

struct FieldTerrainTexPatAnimation {
  u32 firstUpdate;
  u16 value[TERRAIN_PAT_TARGETS];
  s32 dest[TERRAIN_PAT_TARGETS];
  u32 size[TERRAIN_PAT_TARGETS];
  FX_fx32 counter[TERRAIN_PAT_TARGETS];
  u32 targetCount;
  QJL_G3DRes *mapTextures;
  const void *controllerFile;
  QJBTPController controller;
  QJL_G3DRes patternTextures;
  const u8 *packEnd;
};

struct FieldTerrainTexPatAnimator {
  FieldTerrainTexPatAnimation slots[TERRAIN_PAT_SLOTS];
  u8 *pack;
  u32 packLength;
};

struct FieldTerrainAnimator {
  u32 enabled;
  FX_fx32 speed;
  FieldTerrainSRTAnimator srt;
  FieldTerrainTexPatAnimator pat;
  HeapID heap;
};

BOOL QJBTPController_LoadFile(QJBTPController *out, const void *file, u32 length);
u32 QJBTPController_GetTargetCount(const QJBTPController *c);
u32 QJBTPController_GetFrameCount(const QJBTPController *c);
u16 QJBTPController_GetValue(const QJBTPController *c, u32 target, u32 frame);
u32 QJBTPController_GetLastTargetKeyFrame(const QJBTPController *c, u32 target);

BOOL FieldTerrainTexPatAnimation_HasData(const FieldTerrainTexPatAnimation *a);
void FieldTerrainTexPatAnimation_Update(FieldTerrainTexPatAnimation *a, FX_fx32 step);

} // namespace QZ_NS
