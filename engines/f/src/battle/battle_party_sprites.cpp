// The party screen's sprites (creature, status, held-item, capsule, type,
// category and contest icons), shown per screen and animated by what is
// left of each creature's HP; and its key cursor on each screen: the
// screen's button table, where the cursor starts, and hiding it when the
// screen is touched.
#include <algorithm>
#include <cstdlib>

#include "f/app_util.h"
#include "f/battle_party.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_subscreen.h"
#include "f/battle_sprites.h"
#include "f/battler_data.h"
#include "f/item.h"
#include "f/menu.h"
#include "f/move_table.h"
#include "f/party_menu.h"
#include "f/sprite_system.h"
#include "f/type_icon.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Filled from the ROM: each screen's cursor positions, in the order of
// its buttons.
QZ_MACHDATA static GridMenuCursorPosition sVoskelPartyScreenCursorPositions[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelPartyScreenCursorPositions", sVoskelPartyScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sSelectVoskelScreenCursorPositions[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectVoskelScreenCursorPositions", sSelectVoskelScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sVoskelSummaryScreenCursorPositions[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenCursorPositions", sVoskelSummaryScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sVoskelMovesScreenCursorPositions[8];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenCursorPositions", sVoskelMovesScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sMoveSummaryScreenCursorPositions[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenCursorPositions", sMoveSummaryScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sRestoreMovePPScreenCursorPositions[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sRestoreMovePPScreenCursorPositions", sRestoreMovePPScreenCursorPositions,
         "u8")
QZ_MACHDATA static GridMenuCursorPosition sLearnMoveScreenCursorPositions[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenCursorPositions", sLearnMoveScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sConfirmLearnMoveScreenCursorPositions[3];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenCursorPositions", sConfirmLearnMoveScreenCursorPositions,
         "u8")

namespace {

// The tables by screen; the contest views share the battle views'.
QZ_MACHDATA const GridMenuCursorPosition *sScreenCursorPositions[BATTLE_PARTY_SCREEN_COUNT] = {
    sVoskelPartyScreenCursorPositions,   sSelectVoskelScreenCursorPositions,
    sVoskelSummaryScreenCursorPositions, sVoskelMovesScreenCursorPositions,
    sMoveSummaryScreenCursorPositions,   sRestoreMovePPScreenCursorPositions,
    sLearnMoveScreenCursorPositions,     sConfirmLearnMoveScreenCursorPositions,
    sLearnMoveScreenCursorPositions,     sConfirmLearnMoveScreenCursorPositions,
};

}  // namespace

void BattlePartySprites_SetupCursor(BattleParty *battleParty, u8 screen) {
  BattleSubMenuCursor *cursor = battleParty->cursor;
  if (!cursor || screen >= BATTLE_PARTY_SCREEN_COUNT) return;
  BattlePartyContext *c = battleParty->context;
  // The position table is set first because the positions chosen below are indexes into it.
  SetBattleSubMenuCursorPositions(cursor, sScreenCursorPositions[screen]);
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      SetBattleSubMenuCursorCurrentPosition(cursor, c->selectedPartyIndex);
      // Back on the party screen, the places remembered for the deeper screens start over.
      battleParty->selectCursorPos = 0;
      c->selectedMoveSlot = 0;
      break;
    case BATTLE_PARTY_SCREEN_SELECT:
      // The selection screen reopens on the button last used there, but the move choice is
      // dropped.
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->selectCursorPos);
      c->selectedMoveSlot = 0;
      break;
    case BATTLE_PARTY_SCREEN_MOVES:
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY:
      // Both screens share selectedMoveSlot, so stepping from the list to one move and back keeps
      // the cursor on the same move.
      SetBattleSubMenuCursorCurrentPosition(cursor, c->selectedMoveSlot);
      break;
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
      // 0x7F enables all seven positions. 0x5F lacks bit 5, so position 5 can be reached only once
      // the contest hall has been visited.
      SetBattleSubMenuCursorEnabledPositionsMask(cursor, battleParty->visitedContestHall ? 0x7F : 0x5F);
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->learnCursorPos);
      break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST:
      // The same rule for three positions: 0x05 lacks bit 1, which leaves positions 0 and 2.
      SetBattleSubMenuCursorEnabledPositionsMask(cursor, battleParty->visitedContestHall ? 0x07 : 0x05);
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->confirmCursorPos);
      break;
    default:
      // The remaining screens, the summary and the PP choice, start on their first button.
      SetBattleSubMenuCursorCurrentPosition(cursor, 0);
      break;
  }
}

// The cursor is made invisible and loses its position, and its sprites are hidden as well when
// they have been made. SetupCursor gives it a table and a position again.
void BattlePartySprites_DisableCursor(BattleParty *battleParty) {
  BattleSubMenuCursor *cursor = battleParty->cursor;
  if (!cursor) return;
  SetBattleSubMenuCursorVisibility(cursor, 0);
  ResetBattleSubMenuCursorCurrentPosition(cursor);
  if (CursorRenderer *sprites = GetBattleSubMenuCursorSprites(cursor)) CursorRenderer_HideAllSprites(sprites);
}


// ---------------------------------------------------------------- sprites

// Filled from the ROM: each sprite's character, palette, cell and
// animation resources and its priority; the resource room; where the
// screens place their sprites ((x, y) pairs); and the sprites' Y offsets
// through a press (slot buttons, then the others).
struct BattlePartySpriteResources {
  // The first four are resource ids of the kinds that LoadResources loads; a sprite cannot be
  // built before its ids are loaded.
  u32 chars, palette, cells, anims, priority;
};
// Row i describes sprite i, so the rows follow the numbering of the SPRITE_ values below.
QZ_MACHDATA static BattlePartySpriteResources sBattlePartySpriteResourcesAndPriority[BATTLE_PARTY_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sBattlePartySpriteResourcesAndPriority", sBattlePartySpriteResourcesAndPriority,
         "u32")
QZ_MACHDATA static SpriteResourceCapacities sSpriteResourceCapacities;
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSpriteResourceCapacities", sSpriteResourceCapacities, "s32*6")
QZ_MACHDATA static u32 sVoskelPartyScreenVoskelSpritePositions[BATTLE_PARTY_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelPartyScreenVoskelSpritePositions", sVoskelPartyScreenVoskelSpritePositions,
         "u32")
QZ_MACHDATA static u32 sVoskelPartyScreenStatusEffectSpritePositions[BATTLE_PARTY_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelPartyScreenStatusEffectSpritePositions",
         sVoskelPartyScreenStatusEffectSpritePositions, "u32")
QZ_MACHDATA static u32 sVoskelSummaryScreenVoskelTypeSpritePositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenVoskelTypeSpritePositions",
         sVoskelSummaryScreenVoskelTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sVoskelMovesScreenVoskelTypeSpritePositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenVoskelTypeSpritePositions",
         sVoskelMovesScreenVoskelTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sVoskelMovesScreenMoveTypeSpritePositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenMoveTypeSpritePositions",
         sVoskelMovesScreenMoveTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sMoveSummaryScreenVoskelTypeSpritePositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenVoskelTypeSpritePositions",
         sMoveSummaryScreenVoskelTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sLearnMoveScreenVoskelTypeSpritePositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenVoskelTypeSpritePositions",
         sLearnMoveScreenVoskelTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sConfirmLearnMoveScreenVoskelTypeSpritePositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenVoskelTypeSpritePositions",
         sConfirmLearnMoveScreenVoskelTypeSpritePositions, "u32")
QZ_MACHDATA static u32 sLearnMoveScreenMoveTypeSpritePositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenMoveTypeSpritePositions", sLearnMoveScreenMoveTypeSpritePositions,
         "u32")
QZ_MACHDATA static s16 sPartyVoskelSpriteYPositions[3];
// There is one offset for each press state, 0 to 2, in this table and the next.
QZ_ASSET(QZ_GAME_CODE, "battle_party_sPartyVoskelSpriteYPositions", sPartyVoskelSpriteYPositions, "s16")
QZ_MACHDATA static s16 sSelectedVoskelSpriteYPositions[3];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectedVoskelSpriteYPositions", sSelectedVoskelSpriteYPositions, "s16")

namespace {

enum : u32 {
  // Each value is the first index of a run: held items 0 to 5, creature icons 7 to 12 and statuses
  // 13 to 18 go by party slot, as do the capsules from 32. The single large held item sits between
  // at 6.
  SPRITE_HELD_ITEM = 0, SPRITE_LARGE_HELD_ITEM = 6, SPRITE_ICON = 7, SPRITE_STATUS = 13, SPRITE_TYPE = 19,
  // Move types take 21 to 24, one for each move, with the move to learn right after at 25.
  // OffsetButtonSprites relies on those five being adjacent. The contest markers are 27 to 31.
  SPRITE_MOVE_TYPE = 21, SPRITE_LEARN_TYPE = 25, SPRITE_CATEGORY = 26, SPRITE_CONTEST = 27, SPRITE_CAPSULE = 32,
};
// Resource ids: the creature icons' characters by slot, the status,
// type and category characters, the held-item and contest markers'.
enum : s32 {
  // Ids need to differ only within one kind of resource. The six icon pictures use character ids
  // 45063 to 45068, while 45064 to 45068 also name palettes, cells and animations of other
  // sprites.
  RES_ICONS = 45063, RES_STATUS = 45064, RES_TYPES = 45065, RES_MARKERS = 45066, RES_CONTEST = 45067,
  // The type pictures run from 45070 to 45076, one for each type sprite, so category pictures
  // begin at 45077.
  RES_CURSOR = 45068, RES_STATUS_CHARS = 45069, RES_TYPE_CHARS = 45070, RES_CATEGORY_CHARS = 45077,
  RES_MARKER_CHARS = 45078, RES_CONTEST_CHARS = 45079, RES_CURSOR_CHARS = 45080,
};
// Seven type pictures cover two creature types, four moves and the move to learn. Three icon
// palettes and one status palette are loaded before the types' palettes, which agrees with the
// offset of 4.
constexpr u32 kVramSub = 2, kSpriteRoom = 43, kTypeChars = 7, kTypePaletteOffset = 4, kIconPalettes = 3;
constexpr u32 kPartyArchive = 72, kContestAnims = 24, kContestCells = 25, kContestChars = 26, kContestPalette = 27;
constexpr u32 kMarkerArchive = 20, kStatusArchive = 39;
constexpr u32 kStatusNone = 7, kStatusFainted = 6, kHPBarPixels = 48, kContestTypeParam = 11, kTypeParam = 3;
constexpr u32 kCategoryParam = 1;
constexpr u8 kMailAnim = 1, kItemAnim = 0, kCapsuleAnim = 2;

// The remainder keeps the index in range even when nothing is selected.
BattlePartyVoskel &Chosen(BattleParty *bp) { return bp->members[bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS]; }
// Null without a battle system; the callers check for it before they load or replace anything.
SpriteSystem *System(BattleParty *bp) {
  return bp->context->battleSystem ? (SpriteSystem *)BattleSystem_GetSpriteSystem(bp->context->battleSystem) : nullptr;
}

// Null for an index past the array and for a sprite that could not be made, so the helpers below
// can skip both quietly.
ManagedSprite *At(BattleParty *bp, u32 sprite) { return sprite < BATTLE_PARTY_SPRITES ? bp->sprites[sprite] : nullptr; }
// Placing a sprite also turns it on. SetupScreen hides everything first, so what a screen does not
// place stays hidden.
void Place(BattleParty *bp, u32 sprite, s32 x, s32 y) {
  if (ManagedSprite *s = At(bp, sprite)) {
    ManagedSprite_SetPositionXY(s, (s16)x, (s16)y);
    ManagedSprite_SetDrawFlag(s, TRUE);
  }
}
void PlaceAt(BattleParty *bp, u32 sprite, const u32 (&at)[2]) { Place(bp, sprite, (s32)at[0], (s32)at[1]); }

void ShowIcon(BattleParty *bp, u32 slot, s32 x, s32 y) { Place(bp, SPRITE_ICON + slot, x, y); }
void ShowStatus(BattleParty *bp, u32 slot, s32 x, s32 y) {
  const u32 status = bp->members[slot].statusIcon;
  // Without a status the sprite is left hidden. Otherwise the status code is itself the animation
  // number, and the fainted code 6 is shown like the others.
  if (status == kStatusNone) return;
  if (ManagedSprite *s = At(bp, SPRITE_STATUS + slot)) ManagedSprite_SetAnim(s, status);
  Place(bp, SPRITE_STATUS + slot, x, y);
}
// The sprite is passed apart from the slot because the summary shows the same item a second time,
// with the large sprite.
void ShowHeldItem(BattleParty *bp, u32 slot, u32 sprite, s32 x, s32 y) {
  const u16 item = bp->members[slot].heldItem;
  // Item 0 means that nothing is held, so no marker appears.
  if (!item) return;
  if (ManagedSprite *s = At(bp, sprite)) ManagedSprite_SetAnim(s, Item_IsMail(item) ? kMailAnim : kItemAnim);
  Place(bp, sprite, x, y);
}
void ShowCapsule(BattleParty *bp, u32 slot, s32 x, s32 y) {
  // Capsule id 0 means none, and the marker stays hidden.
  if (!bp->members[slot].ballCapsuleID) return;
  if (ManagedSprite *s = At(bp, SPRITE_CAPSULE + slot)) ManagedSprite_SetAnim(s, kCapsuleAnim);
  Place(bp, SPRITE_CAPSULE + slot, x, y);
}
// A creature's icon with its markers beside it, and its status.
void ShowCreature(BattleParty *bp, u32 slot, s32 x, s32 y, bool status) {
  ShowIcon(bp, slot, x, y);
  // The status has a fixed place at the top of the screen and does not follow x and y.
  if (status) ShowStatus(bp, slot, 198, 20);
  // The markers keep their distance from the icon: with the icon at (24, 12) the held item is at
  // (32, 20) and the capsule at (40, 20).
  ShowHeldItem(bp, slot, SPRITE_HELD_ITEM + slot, x + 8, y + 8);
  ShowCapsule(bp, slot, x + 16, y + 8);
}

// A type icon's picture and colours for `type`, shown at (x, y).
void SetTypeIcon(BattleParty *bp, u32 sprite, u32 type, s32 x, s32 y) {
  ManagedSprite *s = At(bp, sprite);
  SpriteSystem *sys = System(bp);
  // A type outside the icon table changes nothing, so a sprite that SetupScreen has hidden stays
  // hidden.
  if (!s || !sys || type >= TYPE_ICON_COUNT) return;
  // Each type sprite has its own picture, so replacing one leaves the others alone. Sprite 21 uses
  // id 45070 + 21 - 19 = 45072. This holds only for sprites 19 to 25; beyond them the id would
  // reach the category's picture.
  SpriteSystem_ReplaceCharResObj(sys, bp->spriteManager, TypeIcon_GetVARC(), TypeIcon_GetChar(type), TRUE,
                                 (s32)(RES_TYPE_CHARS + sprite - SPRITE_TYPE));
  // Types share a few palettes, and the offset skips those loaded ahead of them.
  ManagedSprite_SetExplicitPaletteOffset(s, TypeIcon_GetPltt(type) + kTypePaletteOffset);
  Place(bp, sprite, x, y);
}
void SetCategoryIcon(BattleParty *bp, u32 category, s32 x, s32 y) {
  ManagedSprite *s = At(bp, SPRITE_CATEGORY);
  SpriteSystem *sys = System(bp);
  // The same guard as for types: a category with no icon leaves the sprite as it was.
  if (!s || !sys || category >= CATEGORY_ICON_COUNT) return;
  SpriteSystem_ReplaceCharResObj(sys, bp->spriteManager, CategoryIcon_GetVARC(), CategoryIcon_GetChar(category), TRUE,
                                 RES_CATEGORY_CHARS);
  ManagedSprite_SetExplicitPaletteOffset(s, CategoryIcon_GetPltt(category) + kTypePaletteOffset);
  Place(bp, SPRITE_CATEGORY, x, y);
}
// The chosen creature's types; one icon when both are the same.
void ShowCreatureTypes(BattleParty *bp, const u32 (&at)[2][2]) {
  const BattlePartyVoskel &m = Chosen(bp);
  // The first type takes the first position even when it stands alone, and the second position
  // then stays empty.
  SetTypeIcon(bp, SPRITE_TYPE, m.type1, (s32)at[0][0], (s32)at[0][1]);
  if (m.type2 != m.type1) SetTypeIcon(bp, SPRITE_TYPE + 1, m.type2, (s32)at[1][0], (s32)at[1][1]);
}

// A move's icon type in the view on show: its type, or in the contest
// view its contest condition's icon after the types.
u32 MoveIconType(BattleParty *bp, u32 move, u32 battleType) {
  // The contest icons follow the type icons in one numbering, so the move's condition is added to
  // the first contest icon. battleType is used as given outside the contest view.
  return bp->contestView ? TYPE_ICON_CONTEST_FIRST + (u32)MoveTable_LoadParam(move, kContestTypeParam) : battleType;
}
u32 ChosenMove(BattleParty *bp) {
  // Slots 0 to 3 are known moves; above 3 the move to learn is meant, which is not among the
  // creature's moves.
  const u8 slot = bp->context->selectedMoveSlot;
  return slot > 3 ? bp->context->moveToLearn : Chosen(bp).moves[slot].move;
}
u32 ChosenMoveSprite(BattleParty *bp) {
  // The test must match the one in ChosenMove, so that a move is drawn with the sprite belonging
  // to its place in the list.
  const u8 slot = bp->context->selectedMoveSlot;
  return slot > 3 ? (u32)SPRITE_LEARN_TYPE : SPRITE_MOVE_TYPE + slot;
}

s32 CalculateContestStatSpriteCoord(u32 value, s32 end, s32 centre) {
  // The way from centre to end is scaled by (value + 44) / 300, rounded down. From centre 144 to
  // end 164, a value of 0 moves 2 pixels, 100 moves 9 and 255 moves 19, so a marker stands off the
  // centre at 0 and stops just short of the end.
  const s32 span = std::abs(end - centre) * (s32)(value + 44) / 300;
  // The span is a plain distance, so the side is chosen here; when end and centre agree the
  // coordinate does not move.
  return end < centre ? centre - span : end > centre ? centre + span : centre;
}

void ShowContestMarkers(BattleParty *bp) {
  // One ray for each contest stat, running from the centre out to the end point. The rays stand in
  // the order of contestStats, while the animation numbers do not follow that order.
  struct Ray {
    u8 anim;
    s16 endX, centreX, endY, centreY;
  };
  static const Ray kRays[5] = {
      {0, 144, 144, 2, 24}, {1, 164, 144, 16, 24}, {3, 156, 144, 41, 24}, {4, 131, 143, 41, 24}, {2, 123, 143, 16, 24}};
  const BattlePartyVoskel &m = Chosen(bp);
  for (u32 i = 0; i < 5; i++) {
    const Ray &r = kRays[i];
    if (ManagedSprite *s = At(bp, SPRITE_CONTEST + i)) ManagedSprite_SetAnim(s, r.anim);
    // Both coordinates use the same value, so the marker slides along its ray. For stat 1 at 100,
    // x is 144 + 9 = 153 and y is 24 - 3 = 21.
    Place(bp, SPRITE_CONTEST + i, CalculateContestStatSpriteCoord(m.contestStats[i], r.endX, r.centreX),
          CalculateContestStatSpriteCoord(m.contestStats[i], r.endY, r.centreY));
  }
}

// The icon's animation by the creature's state: fainted, a status, else
// by how much HP is left.
u32 IconAnim(const BattlePartyVoskel &m) {
  // Zero HP is tested first, so a fainted creature gets animation 0 whatever its status says.
  if (m.curHP == 0) return 0;
  // A fainted code next to HP above zero is not treated as an illness; the HP then decides.
  if (m.statusIcon != kStatusNone && m.statusIcon != kStatusFainted) return 5;
  // The colour is worked out for a bar of 48 pixels. The default takes what is left below yellow.
  switch (HealthBar_Color(m.curHP, m.maxHP, kHPBarPixels)) {
    case HEALTH_BAR_FULL: return 1;
    case HEALTH_BAR_GREEN: return 2;
    case HEALTH_BAR_YELLOW: return 3;
    default: return 4;
  }
}

// Everything the sprite table refers to has to be loaded here before a sprite is made. The order
// of the palette loads matters too, because the type and category icons count on the icon and
// status palettes coming first.
void LoadResources(BattleParty *bp, SpriteSystem *sys) {
  SpriteManager *man = bp->spriteManager;
  PaletteData *pd = bp->paletteData;
  const u32 heap = bp->context->heapID;
  SpriteSystem_LoadPaletteBuffer(pd, PLTTBUF_SUB_OBJ, sys, man, VOSK_ICON_ARCHIVE, VoskIconPalettesFileIndex(), FALSE,
                                 kIconPalettes, kVramSub, RES_ICONS);
  SpriteSystem_LoadCellResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIcon32KCellsFileIndex(), FALSE, RES_ICONS);
  SpriteSystem_LoadAnimResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIcon32KAnimationFileIndex(), FALSE, RES_ICONS);
  // Every slot loads a picture, with icon (0, 0, 0) for an empty one, because a sprite is built
  // for each slot and needs its character id to exist.
  for (u32 slot = 0; slot < BATTLE_PARTY_SLOTS; slot++) {
    const BattlePartyVoskel &m = bp->members[slot];
    const u32 member = m.species && m.creature ? Voskel_IconSpriteIndex(m.creature) : VoskIconSpriteIndex(0, 0, 0);
    SpriteSystem_LoadCharResObj(sys, man, VOSK_ICON_ARCHIVE, member, FALSE, kVramSub, (s32)(RES_ICONS + slot));
  }
  SpriteSystem_LoadPaletteBuffer(pd, PLTTBUF_SUB_OBJ, sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconPltt(),
                                 FALSE, 1, kVramSub, RES_STATUS);
  SpriteSystem_LoadCellResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconCell(), FALSE, RES_STATUS);
  SpriteSystem_LoadAnimResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconAnim(), FALSE, RES_STATUS);
  SpriteSystem_LoadCharResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconChar(), FALSE, kVramSub,
                              RES_STATUS_CHARS);
  TypeIcon_LoadPltt(pd, PLTTBUF_SUB_OBJ, sys, man, kVramSub, RES_TYPES);
  TypeIcon_LoadAnim(sys, man, RES_TYPES, RES_TYPES);
  // Type 0 only fills the place at first; SetTypeIcon replaces the picture once a real type is
  // known. The category picture below works the same way.
  for (u32 i = 0; i < kTypeChars; i++) TypeIcon_LoadChar(sys, man, kVramSub, 0, (s32)(RES_TYPE_CHARS + i));
  CategoryIcon_LoadChar(sys, man, kVramSub, 0, RES_CATEGORY_CHARS);
  SpriteSystem_LoadPaletteBuffer(pd, PLTTBUF_SUB_OBJ, sys, man, kMarkerArchive, sub_02081934(), FALSE, 1, kVramSub,
                                 RES_MARKERS);
  SpriteSystem_LoadCellResObj(sys, man, kMarkerArchive, sub_02081938(), FALSE, RES_MARKERS);
  SpriteSystem_LoadAnimResObj(sys, man, kMarkerArchive, sub_0208193C(), FALSE, RES_MARKERS);
  SpriteSystem_LoadCharResObj(sys, man, kMarkerArchive, sub_02081930(), FALSE, kVramSub, RES_MARKER_CHARS);
  SpriteSystem_LoadPaletteBuffer(pd, PLTTBUF_SUB_OBJ, sys, man, kPartyArchive, kContestPalette, FALSE, 1, kVramSub,
                                 RES_CONTEST);
  SpriteSystem_LoadCellResObj(sys, man, kPartyArchive, kContestCells, FALSE, RES_CONTEST);
  SpriteSystem_LoadAnimResObj(sys, man, kPartyArchive, kContestAnims, FALSE, RES_CONTEST);
  SpriteSystem_LoadCharResObj(sys, man, kPartyArchive, kContestChars, FALSE, kVramSub, RES_CONTEST_CHARS);
  // The cursor's resources are loaded whether or not there is a cursor, and CleanupSprites unloads
  // them on the same terms.
  CursorRenderer_LoadResources(sys, man, pd, heap, RES_CURSOR_CHARS, RES_CURSOR, RES_CURSOR, RES_CURSOR);
}

// The press's offset of the sprites on a button, by the state shown.
void OffsetSprite(BattleParty *bp, u32 sprite, s16 dy) {
  // The sprite moves from where it stands now, so calls add up until a screen places it afresh.
  if (ManagedSprite *s = At(bp, sprite)) ManagedSprite_OffsetPositionXY(s, 0, dy);
}

}  // namespace

void BattlePartySprites_InitializeSprites(BattleParty *bp) {
  SpriteSystem *sys = System(bp);
  // A manager that already exists means the sprites are made; a second call does nothing until
  // CleanupSprites has cleared it.
  if (!sys || bp->spriteManager) return;
  bp->spriteManager = SpriteManager_New(sys);
  if (!bp->spriteManager) return;
  // The manager needs its sprite room and its resource capacities before anything is loaded into
  // it.
  SpriteSystem_InitSprites(sys, bp->spriteManager, kSpriteRoom);
  SpriteSystem_InitManagerWithCapacities(sys, bp->spriteManager, &sSpriteResourceCapacities);
  LoadResources(bp, sys);
  for (u32 i = 0; i < BATTLE_PARTY_SPRITES; i++) {
    const BattlePartySpriteResources &r = sBattlePartySpriteResourcesAndPriority[i];
    SpriteTemplate t{};
    t.priority = (s32)r.priority;
    t.vramType = kVramSub;
    // The order is characters, palette, cells and animations, and -1 marks the two resource kinds
    // not used here.
    const s32 resources[SPRITE_RESOURCE_MAX] = {(s32)r.chars, (s32)r.palette, (s32)r.cells, (s32)r.anims, -1, -1};
    std::copy(resources, resources + SPRITE_RESOURCE_MAX, t.resources);
    bp->sprites[i] = KeepMadeSprite(SpriteSystem_NewSprite(sys, bp->spriteManager, &t));
    // Every sprite starts hidden; SetupScreen decides which ones appear. A sprite that could not
    // be made stays null in the array.
    if (bp->sprites[i]) ManagedSprite_SetDrawFlag(bp->sprites[i], FALSE);
  }
  for (u32 slot = 0; slot < BATTLE_PARTY_SLOTS; slot++) {
    const BattlePartyVoskel &m = bp->members[slot];
    ManagedSprite *icon = bp->sprites[SPRITE_ICON + slot];
    // Icons share three palettes, so the right one is picked by species, form and egg. This must
    // follow the creation of the sprites, and empty slots are passed over.
    if (m.species && icon) Sprite_SetExplicitPaletteOffsetAutoAdjust(icon->sprite, VoskIconPaletteIndex(m.species, m.form, m.isEgg));
  }
  if (bp->cursor) {
    // The renderer is handed to the cursor, and CleanupSprites takes it back from there to delete
    // it.
    CursorRenderer *c = CursorRenderer_New(sys, bp->spriteManager, bp->context->heapID, RES_CURSOR_CHARS, RES_CURSOR,
                                           RES_CURSOR, RES_CURSOR, 0, 1);
    SetBattleSubMenuCursorSprites(bp->cursor, c);
  }
}

void BattlePartySprites_CleanupSprites(BattleParty *bp) {
  // The loop variable is a reference, so the null is written into the array and no deleted sprite
  // can be reached later.
  for (ManagedSprite *&s : bp->sprites) {
    if (s) Sprite_DeleteAndFreeResources(s);
    s = nullptr;
  }
  // The renderer goes after the sprites but before the resources it draws from.
  if (bp->cursor) {
    if (CursorRenderer *c = GetBattleSubMenuCursorSprites(bp->cursor)) CursorRenderer_Delete(c);
    SetBattleSubMenuCursorSprites(bp->cursor, nullptr);
  }
  if (bp->spriteManager) {
    // The cursor's resources must be unloaded while the manager still exists.
    CursorRenderer_UnloadResources(bp->spriteManager, RES_CURSOR_CHARS, RES_CURSOR, RES_CURSOR, RES_CURSOR);
    if (SpriteSystem *sys = System(bp)) SpriteSystem_FreeResourcesAndManager(sys, bp->spriteManager);
  }
  // With the pointer cleared, InitializeSprites can build everything again.
  bp->spriteManager = nullptr;
}

void BattlePartySprites_SetupScreen(BattleParty *bp, u8 screen) {
  // All sprites are hidden first, so nothing of the previous screen remains and each case only has
  // to show what it needs.
  for (ManagedSprite *s : bp->sprites)
    if (s) ManagedSprite_SetDrawFlag(s, FALSE);
  const u32 slot = bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  const BattlePartyVoskel &m = Chosen(bp);
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      for (u32 i = 0; i < BATTLE_PARTY_SLOTS; i++) {
        // A slot without a species shows neither icon nor markers.
        if (!bp->members[i].species) continue;
        const s32 x = (s32)sVoskelPartyScreenVoskelSpritePositions[i][0];
        const s32 y = (s32)sVoskelPartyScreenVoskelSpritePositions[i][1];
        PlaceAt(bp, SPRITE_ICON + i, sVoskelPartyScreenVoskelSpritePositions[i]);
        const u32(&status)[2] = sVoskelPartyScreenStatusEffectSpritePositions[i];
        ShowStatus(bp, i, (s32)status[0], (s32)status[1]);
        // The markers use the same distances as in ShowCreature, but here each slot's status has
        // its own position from a table.
        ShowHeldItem(bp, i, SPRITE_HELD_ITEM + i, x + 8, y + 8);
        ShowCapsule(bp, i, x + 16, y + 8);
      }
      break;
    case BATTLE_PARTY_SCREEN_SELECT:
      // The icon sits in the middle on its button, with the markers again 8 and 16 pixels to the
      // right. No status is shown.
      ShowIcon(bp, slot, 128, 72);
      ShowHeldItem(bp, slot, SPRITE_HELD_ITEM + slot, 136, 80);
      ShowCapsule(bp, slot, 144, 80);
      break;
    case BATTLE_PARTY_SCREEN_SUMMARY:
      ShowCreature(bp, slot, 24, 12, true);
      ShowCreatureTypes(bp, sVoskelSummaryScreenVoskelTypeSpritePositions);
      // The item is shown twice here: small beside the icon and large at (20, 132).
      ShowHeldItem(bp, slot, SPRITE_LARGE_HELD_ITEM, 20, 132);
      break;
    case BATTLE_PARTY_SCREEN_MOVES:
      ShowCreature(bp, slot, 24, 12, true);
      ShowCreatureTypes(bp, sVoskelMovesScreenVoskelTypeSpritePositions);
      // Each known move has its own type sprite and position, and an empty move shows none.
      for (u32 i = 0; i < 4; i++)
        if (m.moves[i].move)
          SetTypeIcon(bp, SPRITE_MOVE_TYPE + i, m.moves[i].type, (s32)sVoskelMovesScreenMoveTypeSpritePositions[i][0],
                      (s32)sVoskelMovesScreenMoveTypeSpritePositions[i][1]);
      break;
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY: {
      ShowCreature(bp, slot, 24, 12, true);
      ShowCreatureTypes(bp, sMoveSummaryScreenVoskelTypeSpritePositions);
      // The slot is limited to 3, so a selection that means the move to learn reads the last move
      // here instead of running past the array.
      const BattlePartyMove &mv = m.moves[std::min<u32>(bp->context->selectedMoveSlot, 3)];
      // With no move, the creature and its types stay on show and only the move's icons are left
      // out.
      if (!mv.move) break;
      SetTypeIcon(bp, SPRITE_MOVE_TYPE + std::min<u32>(bp->context->selectedMoveSlot, 3), mv.type, 136, 48);
      SetCategoryIcon(bp, mv.category, 24, 88);
      break;
    }
    case BATTLE_PARTY_SCREEN_RESTORE_PP:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
      // The PP choice and the learning screen share one layout, without the status icon.
      ShowCreature(bp, slot, 24, 12, false);
      ShowCreatureTypes(bp, sLearnMoveScreenVoskelTypeSpritePositions);
      BattlePartySprites_DrawMovesSprites(bp);
      break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE: {
      ShowCreature(bp, slot, 24, 12, false);
      ShowCreatureTypes(bp, sConfirmLearnMoveScreenVoskelTypeSpritePositions);
      const u32 move = ChosenMove(bp);
      if (!move) break;
      // Type and category come from the move table, because the move to learn has no entry in the
      // creature's own list.
      SetTypeIcon(bp, ChosenMoveSprite(bp), (u32)MoveTable_LoadParam(move, kTypeParam), 136, 48);
      SetCategoryIcon(bp, (u32)MoveTable_LoadParam(move, kCategoryParam), 24, 88);
      break;
    }
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
      // The contest screens leave out the creature's types and show the five stat markers instead.
      ShowCreature(bp, slot, 24, 12, false);
      BattlePartySprites_DrawMovesSprites(bp);
      ShowContestMarkers(bp);
      break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST: {
      ShowCreature(bp, slot, 24, 12, false);
      const u32 move = ChosenMove(bp);
      // In the contest view MoveIconType swaps the type for the contest condition, and no category
      // icon is shown.
      if (move) SetTypeIcon(bp, ChosenMoveSprite(bp), MoveIconType(bp, move, (u32)MoveTable_LoadParam(move, kTypeParam)), 136, 72);
      ShowContestMarkers(bp);
      break;
    }
    default: break;
  }
}

// The positions are fixed and the icons follow contestView, so the view has to be set before this
// is called.
void BattlePartySprites_DrawMovesSprites(BattleParty *bp) {
  const BattlePartyVoskel &m = Chosen(bp);
  for (u32 i = 0; i < 4; i++) {
    const BattlePartyMove &mv = m.moves[i];
    if (!mv.move) continue;
    SetTypeIcon(bp, SPRITE_MOVE_TYPE + i, MoveIconType(bp, mv.move, mv.type),
                (s32)sLearnMoveScreenMoveTypeSpritePositions[i][0], (s32)sLearnMoveScreenMoveTypeSpritePositions[i][1]);
  }
  // Without a move to learn, as when PP are being restored, the fifth icon is not placed.
  if (const u32 move = bp->context->moveToLearn)
    SetTypeIcon(bp, SPRITE_LEARN_TYPE, MoveIconType(bp, move, (u32)MoveTable_LoadParam(move, kTypeParam)), 88, 176);
}

void BattlePartySprites_TickPartyVoskelSpriteAnimations(BattleParty *bp) {
  for (u32 slot = 0; slot < BATTLE_PARTY_SLOTS; slot++) {
    ManagedSprite *icon = bp->sprites[SPRITE_ICON + slot];
    // The HP here is the screen's copy, so during a count-up the icon's animation changes as the
    // number passes each limit.
    const BattlePartyVoskel &m = bp->members[slot];
    if (!icon || !m.species) continue;
    const u32 anim = IconAnim(m);
    // The animation is set only when it differs, so one already running simply goes on.
    if (ManagedSprite_GetActiveAnim(icon) != anim) ManagedSprite_SetAnim(icon, anim);
    ManagedSprite_TickNFrames(icon, 4096);
  }
}

void BattlePartySprites_HideCategoryIcon(BattleParty *bp) {
  if (ManagedSprite *s = At(bp, SPRITE_CATEGORY)) ManagedSprite_SetDrawFlag(s, FALSE);
}

void BattlePartySprites_OffsetButtonSprites(BattleParty *bp, u8 button, u8 state) {
  // The state is the index into the offset tables, which have three entries.
  if (state > 2) return;
  // Buttons below the slot count are the party screen's creatures, and each moves its own slot's
  // sprites.
  if (button < BATTLE_PARTY_SLOTS) {
    const s16 dy = sPartyVoskelSpriteYPositions[state];
    for (u32 sprite : {SPRITE_STATUS + button, SPRITE_HELD_ITEM + button, SPRITE_ICON + button}) OffsetSprite(bp, sprite, dy);
    return;
  }
  const s16 dy = sSelectedVoskelSpriteYPositions[state];
  // The other buttons concern the selected creature, so the slot comes from the selection and not
  // from the button.
  const u32 slot = bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  // Button 7 carries the creature on the selection screen, so its icon and held item move with it.
  if (button == 7) {
    OffsetSprite(bp, SPRITE_HELD_ITEM + slot, dy);
    OffsetSprite(bp, SPRITE_ICON + slot, dy);
  } else if (button >= 14 && button <= 17) {
    // Buttons 14 to 17 map to move type sprites 21 to 24; button 15 moves sprite 22.
    OffsetSprite(bp, SPRITE_MOVE_TYPE + button - 14, dy);
  } else if (button >= 19 && button <= 22) {
    // Buttons 19 to 22 are the PP screen's moves and use the same four sprites.
    OffsetSprite(bp, SPRITE_MOVE_TYPE + button - 19, dy);
  } else if (button >= 23 && button <= 27) {
    // This range has a fifth button: 27 gives sprite 21 + 27 - 23 = 25, the icon of the move to
    // learn.
    OffsetSprite(bp, SPRITE_MOVE_TYPE + button - 23, dy);
  }
}

}  // namespace QZ_NS
