// The markers of map phenomena: six field effect kinds (19-24) holding the
// markers' looping models, and the effect object that shows one on its tile
// and plays its ambient sound, quieter the farther the player stands.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct EncSys;
struct FieldEffects;
struct FldEffTask;

enum : u32 {
  ENCOUNT_EFFECT_KIND_FIRST = 19,  // the field effect kind of marker kind 0
  ENCOUNT_MARKER_KINDS = 6,
  ENCOUNT_TILE_KINDS = 9,
  ENCOUNT_EFFECT_MAX_OBJS = 4,
  ENCOUNT_GRASS_VARIANTS = 3,
};

// A marker kind: its animation count, its flags (bits 0-2 model count, 3-5
// file step between variants, 6 variants by season, 7 by exterior area),
// its model and animation files in the field effect archive, its sound.
struct EncountEffectSpec {
  u8 animCount;
  u8 flags;
  u16 spare;
  u16 modelFile;
  u16 animFiles[3];
  u16 sound;
};
static_assert(sizeof(EncountEffectSpec) == 14, "the marker kind's record");

extern EncountEffectSpec ENCOUNT_EFFECT_SPECS[ENCOUNT_MARKER_KINDS];
extern u8 ENCOUNT_EFFECT_INDICES[ENCOUNT_TILE_KINDS];  // tile kind to marker kind

FldEffTask *EncountTask_Start(EncSys *sys, FieldEffects *effects, u16 x, u16 z, FX_fx32 height, u32 tileKind);
void EncountTask_SetPaused(FldEffTask *task, BOOL paused);
void EncountTask_SetDrawHidden(FldEffTask *task, BOOL hidden);
void *EncountTask_Create(FieldEffects *effects, HeapID heap, u32 markerKind);

} // namespace QZ_NS
