// Where the move categories' icons lie in the contest graphics archive, and
// their sprites. A category past the five raises the assertion and reads
// the first row.
#include "f/contest_stage.h"
#include "f/services.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each category's character member and palette index.
QZ_MACHDATA static u32 sCategoryIconChars[CONTEST_CATEGORIES_SHOWN];
// The text declares five u32 entries, so it has to change together with CONTEST_CATEGORIES_SHOWN.
QZ_ASSET(QZ_GAME_CODE, "category_icons_sCategoryIconChars", sCategoryIconChars, "u32*5")
QZ_MACHDATA static u8 sCategoryIconPalettes[CONTEST_CATEGORIES_SHOWN];
QZ_ASSET(QZ_GAME_CODE, "category_icons_sCategoryIconPalettes", sCategoryIconPalettes, "u8*5")

namespace {

// One cell member and one animation member serve all categories; only the characters and the
// palette differ.
enum : u32 { CELL_MEMBER = 49, ANIM_MEMBER = 50 };

u32 Row(u32 category) {
  if (category < CONTEST_CATEGORIES_SHOWN) return category;
  ErrorHandling_AssertFail();
  // Reached if the assertion returns, and keeps both table reads within bounds.
  return 0;
}

}  // namespace

u32 Contest_GetContestGraphicsVarcID(void) { return CONTEST_GRAPHICS_ARCHIVE; }

u32 ContestCategoryIcon_GetCharMember(u32 category) { return sCategoryIconChars[Row(category)]; }

u32 ContestCategoryIcon_GetCellMember(void) { return CELL_MEMBER; }

u32 ContestCategoryIcon_GetAnimMember(void) { return ANIM_MEMBER; }

u32 ContestCategoryIcon_GetPaletteIndex(u32 category) { return sCategoryIconPalettes[Row(category)]; }

// Needed once for each category shown, under an id the caller picks and later gives to
// ContestCategoryIcon_FreeChars.
void ContestCategoryIcon_LoadChars(SpriteSystem *system, SpriteManager *manager, u32 vramType, u32 category,
                                   s32 id) {
  SpriteSystem_LoadCharResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, ContestCategoryIcon_GetCharMember(category),
                              TRUE, vramType, id);
}

// Needed only once however many categories are shown, since neither member depends on the
// category.
void ContestCategoryIcon_LoadCellsAndAnims(SpriteSystem *system, SpriteManager *manager, s32 cellId, s32 animId) {
  SpriteSystem_LoadCellResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, CELL_MEMBER, TRUE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, ANIM_MEMBER, TRUE, animId);
}

void ContestCategoryIcon_FreeChars(SpriteManager *manager, s32 id) { SpriteManager_UnloadCharObjById(manager, id); }

void ContestCategoryIcon_FreeCellsAndAnims(SpriteManager *manager, s32 cellId, s32 animId) {
  SpriteManager_UnloadCellObjById(manager, cellId);
  SpriteManager_UnloadAnimObjById(manager, animId);
}

ManagedSprite *ContestCategoryIcon_CreateSprite(SpriteSystem *system, SpriteManager *manager, u32 category,
                                                const SpriteTemplate *tmpl) {
  // The palette index is set on a copy, so the caller can use one template for several categories.
  SpriteTemplate t = *tmpl;
  t.plttIdx = (s32)ContestCategoryIcon_GetPaletteIndex(category);
  return SpriteSystem_NewSprite(system, manager, &t);
}

void ContestCategoryIcon_DeleteSprite(ManagedSprite *sprite) {
  // A null sprite is accepted, so callers may pass on a creation that failed.
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
}

}  // namespace QZ_NS
