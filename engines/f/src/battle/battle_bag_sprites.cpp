// The bag screen's sprites: the six item icons placed per screen, the key
// cursor with each screen's button table, and the catching tutorial's
// pointing hand.
#include "base/machine_mem.h"
#include "f/battle_bag.h"
#include "f/battle_sprites.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/item.h"
#include "f/menu.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each screen's cursor positions, in the order of
// its buttons.
QZ_MACHDATA static GridMenuCursorPosition menuScreenCursorPositions[6];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_menuScreenCursorPositions", menuScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition pocketMenuScreenCursorPositions[9];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_pocketMenuScreenCursorPositions", pocketMenuScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition useItemScreenCursorPositions[2];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_useItemScreenCursorPositions", useItemScreenCursorPositions, "u8")
// Filled from the ROM: the sprite manager's resource room, each item
// icon's resources (characters, palette, cells, animations) and priority,
// the icons' places on the pocket screen and the pointing hand's on each
// screen.
QZ_MACHDATA static SpriteResourceCapacities sSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sSpriteCapacities", sSpriteCapacities, "s32*6")
QZ_MACHDATA static u32 sPocketItemSpriteResourcesAndPriority[BATTLE_BAG_ITEMS_PER_PAGE][5];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sPocketItemSpriteResourcesAndPriority", sPocketItemSpriteResourcesAndPriority,
         "u32")
QZ_MACHDATA static u32 sPocketItemSpritePositions[BATTLE_BAG_ITEMS_PER_PAGE][2];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sPocketItemSpritePositions", sPocketItemSpritePositions, "u32")
QZ_MACHDATA static u32 catchTutorialCursorPositions[BATTLE_BAG_SCREEN_COUNT][2];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_catchTutorialCursorPositions", catchTutorialCursorPositions, "u32")

namespace {

// Indexed by screen number, so the order must follow the screen constants: menu, pocket, use item.
QZ_MACHDATA const GridMenuCursorPosition *screenCursorPositions[BATTLE_BAG_SCREEN_COUNT] = {
    menuScreenCursorPositions, pocketMenuScreenCursorPositions, useItemScreenCursorPositions};

constexpr u32 kIconArchive = 16, kVramSub = 2, kSprites = 12, kRowColours = 16, kRowBytes = 32;
// Icon characters and palettes take one id for each sprite, 46263 to 46268 for the six icons, so
// the hand's characters start at 46269 and the cursor's at 46270. Cells and animations are shared
// by the icons under a single id, which leaves 46264 and 46265 free for the other two sets of
// cells.
constexpr s32 kIconChars = 46263, kIconPalettes = 46263, kIconCells = 46263, kIconAnims = 46263;
constexpr s32 kCursorChars = 46270, kCursorCells = 46265, kHandChars = 46269, kHandCells = 46264;
constexpr s16 kLastUsedX = 24, kLastUsedY = 178, kUseItemX = 40, kUseItemY = 44;
constexpr s16 kHandExitFrames = 60;

SpriteSystem *Sprites(BattleBag *bb) { return (SpriteSystem *)BattleSystem_GetSpriteSystem(bb->context->battleSystem); }

// Sprite `i` shows `item`'s icon in its own palette row at (x, y).
void ShowIcon(BattleBag *bb, u32 i, u16 item, s16 x, s16 y) {
  // Item 0 means an empty slot: the sprite is left as it is, and since
  // BattleBagSprites_SetupScreen hides every icon beforehand, it stays hidden.
  ManagedSprite *sprite = bb->itemSprites[i];
  SpriteSystem *sys = Sprites(bb);
  if (!sprite || !sys || !item) return;
  const u32 heap = bb->context->heapID;
  // Each sprite has its own character id, so replacing sprite 2's picture under 46265 leaves the
  // other five icons as they were.
  SpriteSystem_ReplaceCharResObj(sys, bb->spriteManager, kIconArchive, Item_FileID(item, 1), FALSE, kIconChars + (s32)i);
  // A negative row means none was given to this sprite, so the palette load is skipped. Otherwise
  // the row becomes a colour offset, 16 colours to a row: row 3 starts at colour 48, and 32 bytes
  // fill exactly that row at two bytes a colour.
  if (bb->paletteData && bb->itemPaletteRows[i] >= 0)
    PaletteData_LoadBufferFromFileStart(bb->paletteData, kIconArchive, Item_FileID(item, 2), heap, PLTTBUF_SUB_OBJ,
                                        kRowBytes, (u32)bb->itemPaletteRows[i] * kRowColours);
  ManagedSprite_SetPositionXYWithSubscreenOffset(sprite, x, y, SUBSCREEN_APP_OBJ_OFFSET);
  ManagedSprite_SetDrawFlag(sprite, TRUE);
}

// The item in `slot` of the shown page, none past the pocket's list.
const BattleBagItem *SlotEntry(BattleBag *bb, u32 slot) {
  // The lookup comes first so that an empty slot returns null before the list is indexed. The
  // index counts whole pages and then the slot: with six items to a page, page 2 and slot 3 give
  // entry 15.
  const u16 item = BattleBag_GetItem(bb, slot);
  if (!item) return nullptr;
  const u8 pocket = bb->currentPocket % BATTLE_POCKET_COUNT;
  return &bb->pocketItems[pocket][bb->context->pocketPage[pocket] * BATTLE_BAG_ITEMS_PER_PAGE + slot];
}

}  // namespace

void BattleBagSprites_InitializeSprites(BattleBag *battleBag) {
  // Set before the early returns, so ShowIcon never takes a leftover value for a real palette row
  // if the sprites can't be made.
  for (s8 &row : battleBag->itemPaletteRows) row = -1;
  SpriteSystem *sys = Sprites(battleBag);
  // An existing manager means the sprites are already made; making them again would lose the
  // pointers to the first set. BattleBagSprites_CleanupSprites clears the manager, after which
  // this can run again.
  if (!sys || battleBag->spriteManager) return;
  SpriteManager *man = SpriteManager_New(sys);
  if (!man) return;
  battleBag->spriteManager = man;
  const u32 heap = battleBag->context->heapID;
  PaletteData *pd = battleBag->paletteData;
  // The manager's sprite room and resource capacities are set up before the loads below, which
  // draw on them.
  SpriteSystem_InitSprites(sys, man, kSprites);
  SpriteSystem_InitManagerWithCapacities(sys, man, &sSpriteCapacities);
  // Item 1's graphics merely fill each icon's character and palette slots so the sprites can be
  // created; ShowIcon overwrites both with the real item's. The palette row returned here is kept
  // because ShowIcon needs it to know where to load.
  for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) {
    SpriteSystem_LoadCharResObj(sys, man, kIconArchive, Item_FileID(1, 1), FALSE, kVramSub, kIconChars + (s32)i);
    battleBag->itemPaletteRows[i] = SpriteSystem_LoadPaletteBuffer(pd, PLTTBUF_SUB_OBJ, sys, man, kIconArchive,
                                                                   Item_FileID(1, 2), FALSE, 1, kVramSub,
                                                                   kIconPalettes + (s32)i);
  }
  SpriteSystem_LoadCellResObj(sys, man, kIconArchive, Item_IconVCERFile(), FALSE, kIconCells);
  SpriteSystem_LoadAnimResObj(sys, man, kIconArchive, Item_IconVANRFile(), FALSE, kIconAnims);
  // The cursor's and the hand's resources go in under the same ids that CursorRenderer_New and
  // Indicator_New are given further down, so these loads must come before those calls.
  CursorRenderer_LoadResources(sys, man, pd, heap, kCursorChars, kCursorChars, kCursorCells, kCursorCells);
  Indicator_LoadResources(sys, man, heap, pd, kHandChars, kHandChars, kHandCells, kHandCells);
  for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) {
    // Columns 0 to 3 are the resource ids, in the order characters, palette, cells, animations,
    // and column 4 is the priority. The ids must match those loaded above.
    const u32 *r = sPocketItemSpriteResourcesAndPriority[i];
    SpriteTemplate t = {};
    t.priority = (s32)r[4];
    t.vramType = (s32)kVramSub;
    t.resources[0] = (s32)r[0], t.resources[1] = (s32)r[1], t.resources[2] = (s32)r[2], t.resources[3] = (s32)r[3];
    t.resources[4] = t.resources[5] = -1;
    battleBag->itemSprites[i] = KeepMadeSprite(SpriteSystem_NewSprite(sys, man, &t));
    // Icons start hidden; BattleBagSprites_SetupScreen turns on the ones a screen needs.
    if (battleBag->itemSprites[i]) ManagedSprite_SetDrawFlag(battleBag->itemSprites[i], FALSE);
  }
  if (battleBag->cursor)
    SetBattleSubMenuCursorSprites(battleBag->cursor, CursorRenderer_New(sys, man, heap, kCursorChars, kCursorChars,
                                                                        kCursorCells, kCursorCells, 0, 1));
  battleBag->indicator = Indicator_New(sys, man, heap, kHandChars, kHandChars, kHandCells, kHandCells, 0, 0);
}

// Takes down the renderer, the hand and the icons while their manager still exists, and frees the
// manager with its resources last. Each pointer is cleared as it goes, so a second call finds
// nothing left to free.
void BattleBagSprites_CleanupSprites(BattleBag *battleBag) {
  if (battleBag->cursor) {
    if (CursorRenderer *sprites = GetBattleSubMenuCursorSprites(battleBag->cursor)) CursorRenderer_Delete(sprites);
    // The cursor object itself is kept; it just loses its sprites, so that it doesn't hold a
    // pointer to the deleted renderer.
    SetBattleSubMenuCursorSprites(battleBag->cursor, nullptr);
  }
  if (battleBag->indicator) Indicator_Delete(battleBag->indicator);
  battleBag->indicator = nullptr;
  for (ManagedSprite *&sprite : battleBag->itemSprites) {
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    sprite = nullptr;
  }
  if (SpriteSystem *sys = Sprites(battleBag); sys && battleBag->spriteManager)
    SpriteSystem_FreeResourcesAndManager(sys, battleBag->spriteManager);
  battleBag->spriteManager = nullptr;
}

void BattleBagSprites_SetupScreen(BattleBag *battleBag, u8 screen) {
  // Everything is hidden first, so each case below has to show just its own icons and nothing is
  // left over from the previous screen. ButtonSprite also relies on this: on the menu, the first
  // icon shown is the last used item's.
  for (ManagedSprite *sprite : battleBag->itemSprites)
    if (sprite) ManagedSprite_SetDrawFlag(sprite, FALSE);
  BattleBagContext *c = battleBag->context;
  switch (screen) {
    case BATTLE_BAG_SCREEN_MENU:
      // Sprite 0 is reused here and on the use screen, so its picture, palette and position are
      // all set afresh each time.
      if (c->lastUsedItem) ShowIcon(battleBag, 0, c->lastUsedItem, kLastUsedX, kLastUsedY);
      break;
    case BATTLE_BAG_SCREEN_POCKET:
      // A slot past the end of the pocket's list gives no entry, so its icon stays hidden on a
      // page that isn't full.
      for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++)
        if (const BattleBagItem *e = SlotEntry(battleBag, i))
          ShowIcon(battleBag, i, e->item, (s16)sPocketItemSpritePositions[i][0], (s16)sPocketItemSpritePositions[i][1]);
      break;
    case BATTLE_BAG_SCREEN_USE_ITEM: {
      const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
      // The chosen slot is remembered per pocket and counted within the shown page, so
      // BattleBag_GetItem can take it directly; if it gives 0, no icon appears.
      ShowIcon(battleBag, 0, BattleBag_GetItem(battleBag, c->pocketSlot[pocket]), kUseItemX, kUseItemY);
      break;
    }
    default: break;
  }
}

void BattleBagSprites_SetupCatchTutorialCursor(BattleBag *battleBag, u8 screen) {
  Indicator *hand = battleBag->indicator;
  if (!hand) return;
  // Outside the tutorial, or for a screen number with no entry in the position table, the hand is
  // hidden instead of staying where the last screen put it.
  if (battleBag->context->isCatchTutorial != 1 || screen >= BATTLE_BAG_SCREEN_COUNT) {
    Indicator_Hide(hand);
    return;
  }
  Indicator_ShowOnSubscreen(hand, (s32)catchTutorialCursorPositions[screen][0],
                            (s32)catchTutorialCursorPositions[screen][1]);
  Indicator_SetExitTimer(hand, kHandExitFrames);
}

void BattleBagSprites_SetupCursor(BattleBag *battleBag, u8 screen) {
  BattleSubMenuCursor *cursor = battleBag->cursor;
  if (!cursor || screen >= BATTLE_BAG_SCREEN_COUNT) return;
  // The table goes in before the position, because the position set at the end is an index into
  // this screen's table.
  SetBattleSubMenuCursorPositions(cursor, screenCursorPositions[screen]);
  const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
  // The menu's first four buttons are the pockets, so the pocket number doubles as the cursor
  // index and the cursor returns to the pocket last opened. The pocket screen does the same with
  // the remembered slot: slot 4 puts it on the fifth item. The use screen starts on its first
  // button, Use.
  const u8 at = screen == BATTLE_BAG_SCREEN_MENU     ? battleBag->currentPocket
                : screen == BATTLE_BAG_SCREEN_POCKET ? battleBag->context->pocketSlot[pocket]
                                                     : 0;
  SetBattleSubMenuCursorCurrentPosition(cursor, at);
}

void BattleBagSprites_DisableCursor(BattleBag *battleBag) {
  BattleSubMenuCursor *cursor = battleBag->cursor;
  if (!cursor) return;
  SetBattleSubMenuCursorVisibility(cursor, 0);
  ResetBattleSubMenuCursorCurrentPosition(cursor);
  // The renderer's sprites are hidden by a call of their own, and only if it exists, since the
  // cursor can be without one before the sprites are made or after they are cleaned up.
  if (CursorRenderer *sprites = GetBattleSubMenuCursorSprites(cursor)) CursorRenderer_HideAllSprites(sprites);
}

}  // namespace QZ_NS
