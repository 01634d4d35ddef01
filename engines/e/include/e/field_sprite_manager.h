// The field's sprite manager: one set of 2D cell sprites with their own
// resource managers and lists, set up from a resource description of the
// sprite list archive or empty and filled one resource at a time. The
// caller owns the record and zeroes it.
#pragma once
#include "base/qz_types.h"

#include "e/g2d_renderer.h"
#include "e/gfx_res_collection.h"
#include "e/managed_sprite.h"
#include "e/sprite_list.h"
#include "e/sprite_system.h"
#include "e/sprite_transfer.h"

namespace QZ_NS {

struct FieldSpriteManager {
  SpriteList *spriteList;
  G2dRendererSet renderer;
  SpriteResourceHeaderList *headerList;  // only with a resource description
  SpriteResourceCollection *managers[SPRITE_RES_TYPES];
  QJX2DGfxResObjList *objLists[SPRITE_RES_TYPES];
  u16 kindCount;  // 4 or 6
  u16 heapId;
};

// A sprite from the header list.
struct FieldSpriteTemplate {
  s32 headerIndex;
  s16 x, y, z;
  u16 animSeq;
  u32 priority;
  u32 palette;
  u32 display;      // 1 main screen, 2 lower screen
  u32 keepPalette;  // 1: the header's palette
};

void FieldSpriteManager_InitWithResDat(FieldSpriteManager *manager, const u16 *resDat, u32 spriteCount, u32 heapId);
void FieldSpriteManager_InitEmptyResLists(FieldSpriteManager *manager, const u8 *counts, u32 spriteCount, u32 heapId);
BOOL FieldSpriteManager_AddCharRes(FieldSpriteManager *manager, u32 archive, u32 member, BOOL compressed, u32 vramType,
                                   s32 resId);
// The palette's slot on its screen, or FIELD_SPRITE_NO_PALETTE_SLOT.
enum : u8 { FIELD_SPRITE_NO_PALETTE_SLOT = 0xFF };
u8 FieldSpriteManager_AddPlttRes(FieldSpriteManager *manager, u32 archive, u32 member, BOOL compressed, u32 palettes,
                                 u32 vramType, s32 resId);
BOOL FieldSpriteManager_AddCellRes(FieldSpriteManager *manager, u32 archive, u32 member, BOOL compressed, s32 resId);
BOOL FieldSpriteManager_AddAnimRes(FieldSpriteManager *manager, u32 archive, u32 member, BOOL compressed, s32 resId);
Sprite *FieldSpriteManager_CreateSprite(FieldSpriteManager *manager, const FieldSpriteTemplate *tmpl);
ManagedSprite *FieldSpriteManager_CreateManagedSprite(FieldSpriteManager *manager, const SpriteTemplate *tmpl);
void FieldSpriteManager_ReleaseWithResDat(FieldSpriteManager *manager);
void FieldSpriteManager_ReleaseWithoutResDat(FieldSpriteManager *manager);

} // namespace QZ_NS
