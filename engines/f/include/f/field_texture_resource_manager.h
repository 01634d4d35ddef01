// The field map's texture animations: the global table of archive 155
// names the textures it animates; those the area's map texture set holds
// (16 at most) swap their image in VRAM frame by frame.
#pragma once
#include "base/qz_types.h"

struct G3dTextureBlock;

namespace QZ_NS {

enum : u32 {
  FIELD_TEXTURE_ANIMATION_ARCHIVE = 155,
  FIELD_TEXTURE_ANIMATION_SLOTS = 16,
  FIELD_TEXTURE_ANIMATION_PAIRS = 18,
  FIELD_TEXTURE_ANIMATION_END = 255,
};

// One row of the table: the texture's 16-byte resource name, then pairs
// of frame index and duration ended by frame 255.
struct FieldTextureAnimation {
  char name[16];
  u8 sequence[FIELD_TEXTURE_ANIMATION_PAIRS][2];
};
static_assert(sizeof(FieldTextureAnimation) == 52);

struct FieldTextureAnimationSlot {
  u32 destination;
  s32 size;
  G3dTextureBlock *frames;
  void *animationFile;  // null: the slot is free
  const FieldTextureAnimation *entry;
  u16 step;
  u16 timer;
  u32 animationFileSize;
};

struct FieldTextureResourceManager {
  void *tableFile;
  const u8 *table;
  u32 count;  // the table's rows that lie inside its member
  FieldTextureAnimationSlot slots[FIELD_TEXTURE_ANIMATION_SLOTS];
};

FieldTextureResourceManager *TextureResourceManager_Create(void);
// The number of animations taken for this map texture set.
u32 TextureResourceManager_LoadTexture(FieldTextureResourceManager *manager, G3dTextureBlock *mapTexture);
// The per-frame step: a frame that ends queues the next frame's image.
void TextureResourceManager_Free(FieldTextureResourceManager *manager);
void TextureResourceManager_FreeSlot(FieldTextureResourceManager *manager, u32 index);
void TextureResourceManager_FreeAllSlots(FieldTextureResourceManager *manager);
void TextureResourceManager_Destroy(FieldTextureResourceManager *manager);

}  // namespace QZ_NS
