// The type and move category icons: lookups in the edition's index tables
// and thin loaders over the sprite system. An index past a table raises the
// assertion and reads as its first row, so a bad type from a record never
// reads past the table.
#include "f/type_icon.h"

#include "base/machine_mem.h"

#include "f/services.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
// One archive holds everything here. All icons share a single palette member with three palettes,
// one cell member and one animation member; only the character member differs by icon.
constexpr u32 ICON_ARCHIVE = 27, ICON_PALETTES = 74, ICON_CELLS = 242, ICON_ANIMS = 243, ICON_PALETTE_COUNT = 3;

// Valid indices are 0 to count - 1, so an index equal to count already fails. Execution goes on
// after the assertion, which is why a usable row must be returned.
u32 Checked(u32 index, u32 count) {
  if (index < count) return index;
  ErrorHandling_AssertFail();
  return 0;
}
}  // namespace

// Filled from the ROM: each type icon's character member and palette, and
// each category icon's character member.
QZ_MACHDATA static u32 sMoveTypeIconIndex[TYPE_ICON_COUNT];
QZ_ASSET(QZ_GAME_CODE, "type_icon_sMoveTypeIconIndex", sMoveTypeIconIndex, "u32")
QZ_MACHDATA static u8 sMoveTypeIconPaletteIndex[TYPE_ICON_COUNT];
QZ_ASSET(QZ_GAME_CODE, "type_icon_sMoveTypeIconPaletteIndex", sMoveTypeIconPaletteIndex, "u8")
QZ_MACHDATA static u32 sMoveCategoryIconIndex[CATEGORY_ICON_COUNT];
QZ_ASSET(QZ_GAME_CODE, "type_icon_sMoveCategoryIconIndex", sMoveCategoryIconIndex, "u32")

u32 TypeIcon_GetChar(u32 type) { return sMoveTypeIconIndex[Checked(type, TYPE_ICON_COUNT)]; }
// Gives the palette's number within the shared palette member, not an archive member.
u32 TypeIcon_GetPltt(u32 type) { return sMoveTypeIconPaletteIndex[Checked(type, TYPE_ICON_COUNT)]; }
// These four name the shared resources for callers that load them on their own; they match what
// the loaders below use.
u32 TypeIcon_GetPlttSrc(void) { return ICON_PALETTES; }
u32 TypeIcon_GetCell(void) { return ICON_CELLS; }
u32 TypeIcon_GetAnim(void) { return ICON_ANIMS; }
u32 TypeIcon_GetVARC(void) { return ICON_ARCHIVE; }
u32 CategoryIcon_GetChar(u32 category) { return sMoveCategoryIconIndex[Checked(category, CATEGORY_ICON_COUNT)]; }
// Physical and special share the first palette, status the second.
u32 CategoryIcon_GetPltt(u32 category) { return Checked(category, CATEGORY_ICON_COUNT) == 1 ? 1 : 0; }
u32 CategoryIcon_GetVARC(void) { return ICON_ARCHIVE; }

// The id names the loaded resource in the manager; pass the same one to TypeIcon_UnloadChar.
BOOL TypeIcon_LoadChar(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 type, s32 id) {
  return SpriteSystem_LoadCharResObj(system, manager, ICON_ARCHIVE, TypeIcon_GetChar(type), TRUE, vramType, id);
}

// One load serves every type, since the member carries all three palettes and each sprite picks
// its own.
s8 TypeIcon_LoadPlttSrc(SpriteSystem *system, SpriteManager *manager, u32 vramType, s32 id) {
  return SpriteSystem_LoadPlttResObj(system, manager, ICON_ARCHIVE, ICON_PALETTES, FALSE, ICON_PALETTE_COUNT, vramType,
                                     id);
}

// Loads the same palettes as TypeIcon_LoadPlttSrc, but by way of the given slot of the caller's
// palette buffer.
s8 TypeIcon_LoadPltt(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system, SpriteManager *manager,
                     u32 vramType, s32 id) {
  return SpriteSystem_LoadPaletteBuffer(paletteData, paletteSlot, system, manager, ICON_ARCHIVE, ICON_PALETTES, FALSE,
                                        ICON_PALETTE_COUNT, vramType, id);
}

// Loads two resources under separate ids. Neither depends on the type, so one pair does for all
// the icons.
void TypeIcon_LoadAnim(SpriteSystem *system, SpriteManager *manager, s32 cellId, s32 animId) {
  SpriteSystem_LoadCellResObj(system, manager, ICON_ARCHIVE, ICON_CELLS, TRUE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, ICON_ARCHIVE, ICON_ANIMS, TRUE, animId);
}

// Category icons differ from type icons only in the character member; there is no separate
// palette, cell or animation loader for them.
BOOL CategoryIcon_LoadChar(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 category, s32 id) {
  return SpriteSystem_LoadCharResObj(system, manager, ICON_ARCHIVE, CategoryIcon_GetChar(category), TRUE, vramType,
                                     id);
}

void TypeIcon_UnloadChar(SpriteManager *manager, s32 id) { SpriteManager_UnloadCharObjById(manager, id); }
void CategoryIcon_UnloadChar(SpriteManager *manager, s32 id) { SpriteManager_UnloadCharObjById(manager, id); }
void TypeIcon_UnloadPlttSrc(SpriteManager *manager, s32 id) { SpriteManager_UnloadPlttObjById(manager, id); }

// Takes both ids given to TypeIcon_LoadAnim, as cells and animations are registered separately.
void TypeIcon_UnloadAnim(SpriteManager *manager, s32 cellId, s32 animId) {
  SpriteManager_UnloadCellObjById(manager, cellId);
  SpriteManager_UnloadAnimObjById(manager, animId);
}

ManagedSprite *TypeIcon_NewTypeIconSprite(SpriteSystem *system, SpriteManager *manager, u32 type,
                                          const SpriteTemplate *tmpl) {
  // Works on a copy because the caller's template is const and may be reused for the next icon.
  SpriteTemplate own = *tmpl;
  // Overrides the template's palette with the type's. The type changes nothing else here, so the
  // matching character data must be loaded through TypeIcon_LoadChar.
  own.plttIdx = (s32)TypeIcon_GetPltt(type);
  return SpriteSystem_NewSprite(system, manager, &own);
}

void TypeIcon_DeleteSprite(ManagedSprite *sprite) { Sprite_DeleteAndFreeResources(sprite); }
void CategoryIcon_DeleteSprite(ManagedSprite *sprite) { Sprite_DeleteAndFreeResources(sprite); }

}  // namespace QZ_NS
