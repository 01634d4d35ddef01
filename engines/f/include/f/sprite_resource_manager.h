// A screen's bundle of 2D sprite machinery: a sprite list with its
// renderer, one resource collection per kind, and lists of what this
// bundle added so that exactly those VRAM transfers are cancelled again.
#pragma once
#include "base/qz_types.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/varc.h"

namespace QZ_NS {

struct SpriteResourceManager {
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourcesHeaderList *resourceHeaderList;
  SpriteResourceCollection *collections[SPRITE_RESOURCE_MAX];
  SpriteResourceList *resourceLists[SPRITE_RESOURCE_MAX];
  u16 typeCount;
  u16 heapID;
};

// A sprite from the manager's header list.
struct SpriteResourceManagerSpriteTemplate {
  s32 resourceHeaderIndex;
  s16 x;
  s16 y;
  s16 z;
  u16 animIdx;
  s32 priority;
  s32 plttOffset;
  s32 vramType;
};

// Seven ROM paths: the resource tables of kinds 0-5 (the multi-cell pair
// may be null) and the resource data file.
void SpriteResourceManager_Init(SpriteResourceManager *manager, const char *const *paths, s32 spriteCapacity,
                                u32 heapID);
void SpriteResourceManager_Free(SpriteResourceManager *manager);
void SpriteResourceManager_SetCapacities(SpriteResourceManager *manager, const s32 *capacities, s32 spriteCapacity,
                                         u32 heapID);
void SpriteResourceManager_Cleanup(SpriteResourceManager *manager);

BOOL SpriteResourceManager_AddTiles(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                    BOOL compressed, u32 screen, s32 id);
BOOL SpriteResourceManager_LoadTiles(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                     u32 screen, s32 id);
// The palette's first slot on that screen; -1 when it was not placed.
s8 SpriteResourceManager_AddPalette(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                    BOOL compressed, u32 paletteCount, u32 screen, s32 id);
s8 SpriteResourceManager_LoadPalette(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                     u32 paletteCount, u32 screen, s32 id);
BOOL SpriteResourceManager_AddCell(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                   BOOL compressed, s32 id);
BOOL SpriteResourceManager_LoadCell(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                    s32 id);
BOOL SpriteResourceManager_AddAnimation(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                        BOOL compressed, s32 id);
BOOL SpriteResourceManager_LoadAnimation(SpriteResourceManager *manager, VARC *archive, u32 memberIndex,
                                         BOOL compressed, s32 id);

Sprite *SpriteResourceManager_CreateSprite(SpriteResourceManager *manager,
                                           const SpriteResourceManagerSpriteTemplate *tmpl);
ManagedSprite *SpriteResourceManager_CreateManagedSprite(SpriteResourceManager *manager, const SpriteTemplate *tmpl);

} // namespace QZ_NS
