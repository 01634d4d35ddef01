// The map's animated textures: each entry of archive 139's list names a
// texture of the area's map set and a frame sequence; the frames' pixels
// are copied over that texture's VRAM as their times run out.
#pragma once
#include "base/qz_types.h"

struct G3dTextureBlock;

namespace QZ_NS {

struct VARC;

enum : u32 {
  ARCHIVE_TEXTURE_ANIMATIONS = 139,
  FIELD_TEXTURE_SLOTS = 16,
  FIELD_TEXTURE_PAIRS = 18,
  FIELD_TEXTURE_NAME = 16,
  FIELD_TEXTURE_END = 0xFF,
};

// One 52-byte entry of the list (after its u32 count).
struct FieldTextureEntry {
  char name[FIELD_TEXTURE_NAME];
  u8 sequence[FIELD_TEXTURE_PAIRS][2];  // {texture index, frames}
};
static_assert(sizeof(FieldTextureEntry) == 52);

struct FieldTextureSlot {
  u32 vramAddress;
  u32 size;
  G3dTextureBlock *textures;
  void *frameFile;  // none: a free slot
  u32 frameFileSize;
  const FieldTextureEntry *entry;
  u16 frame;
  u16 counter;
};

struct FieldTextureManager {
  void *listFile;
  const FieldTextureEntry *list;
  u32 count;
  FieldTextureSlot slots[FIELD_TEXTURE_SLOTS];
  s32 stopped;
};

// On heap 4, every slot free.
FieldTextureManager *FieldTextureManager_Init(void);
// Loads each entry whose texture the set has; the number loaded.
u32 FieldTextureManager_LoadTexture(FieldTextureManager *manager, G3dTextureBlock *mapTexture);
// The slot index entry `index` took, or -1.
s32 ov01_021EB058(FieldTextureManager *manager, G3dTextureBlock *mapTexture, u32 index, VARC *archive);
// The per-frame step (none, or stopped: nothing).
void FieldTextureManager_Free(FieldTextureManager *manager);
// Gives back one slot's frame file; then all, and the list.
void ov01_021EB18C(FieldTextureManager *manager, u32 slot);
void FieldTextureManager_FreeAllSlots(FieldTextureManager *manager);
void FieldTextureManager_Destroy(FieldTextureManager *manager);
// Stops the animation for the manager's life.
void ov01_021EB1E8(FieldTextureManager *manager);

} // namespace QZ_NS
