// Where the type and move category icons' graphics lie (archive 27's
// members by type or category) and their loading as sprite resources.
// Type indexes 0-17 are the types, 18-22 the contest categories.
#pragma once
#include "base/qz_types.h"

#include "f/sprite_system.h"

namespace QZ_NS {

constexpr u32 TYPE_ICON_COUNT = 23, CATEGORY_ICON_COUNT = 3, TYPE_ICON_CONTEST_FIRST = 18;

u32 TypeIcon_GetCell(void);
u32 TypeIcon_GetChar(u32 type);
u32 TypeIcon_GetPltt(u32 type);
u32 TypeIcon_GetPlttSrc(void);
u32 TypeIcon_GetVARC(void);
u32 TypeIcon_GetAnim(void);
u32 CategoryIcon_GetChar(u32 category);
u32 CategoryIcon_GetPltt(u32 category);
u32 CategoryIcon_GetVARC(void);

BOOL TypeIcon_LoadChar(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 type, s32 id);
s8 TypeIcon_LoadPlttSrc(SpriteSystem *system, SpriteManager *manager, u32 vramType, s32 id);
s8 TypeIcon_LoadPltt(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system, SpriteManager *manager,
                     u32 vramType, s32 id);
void TypeIcon_LoadAnim(SpriteSystem *system, SpriteManager *manager, s32 cellId, s32 animId);
BOOL CategoryIcon_LoadChar(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 category, s32 id);
void TypeIcon_UnloadChar(SpriteManager *manager, s32 id);
void CategoryIcon_UnloadChar(SpriteManager *manager, s32 id);
void TypeIcon_UnloadPlttSrc(SpriteManager *manager, s32 id);
void TypeIcon_UnloadAnim(SpriteManager *manager, s32 cellId, s32 animId);
ManagedSprite *TypeIcon_NewTypeIconSprite(SpriteSystem *system, SpriteManager *manager, u32 type,
                                          const SpriteTemplate *tmpl);
void TypeIcon_DeleteSprite(ManagedSprite *sprite);
void CategoryIcon_DeleteSprite(ManagedSprite *sprite);

}  // namespace QZ_NS
