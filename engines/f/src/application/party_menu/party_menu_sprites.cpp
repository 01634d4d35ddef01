// The party menu's sprites: the cursors and buttons, each member's species
// icon, ball, status, held-item and seal icons, and the touch screen's
// press effect.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/field_app_launchers.h"
#include "f/item.h"
#include "f/menu.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the cursor, the switch cursor, the confirm and back
// buttons, six status icons, six held-item icons, six seal icons and the
// touch-press effect.
QZ_MACHDATA static SpriteTemplate sSpriteTemplates[PARTY_SPRITE_TEMPLATES];
// The row number is also the index into app->sprites, so the rows must stay in the order of the
// PARTY_SPRITE constants.
QZ_ASSET(QZ_GAME_CODE, "party_menu_sprites_sSpriteTemplates", sSpriteTemplates, "s16*3,u16,s32*11")
// Filled from the ROM: the resource description files loaded at start
// (characters, palettes, cells, animations, two unused kinds, headers).
QZ_MACHDATA static char sSpriteResourceList[SPRITE_RESOURCE_MAX + 1][32];
// Each path has 32 bytes. An empty one stands for a kind of resource that is not loaded.
QZ_ASSET(QZ_GAME_CODE, "party_menu_sprites_sSpriteResourceList", sSpriteResourceList, "u8")

namespace {

// Positions are fixed point with 12 fraction bits, so 4096 is one pixel and the lower screen
// starts 256 pixels down.
constexpr FX_fx32 FX32_ONE = 4096, SUB_SCREEN_OFFSET = 256 * FX32_ONE;
// The 35 sprites are the 23 of the template table, six balls and six species icons. Adding a
// sprite means raising this too.
constexpr s32 SPRITE_CAPACITY = 35, PALETTE_CAPACITY = 16;
constexpr RenderOamTemplate OAM = {0, 128, 0, 32, 0, 128, 0, 32};
// The ends of both screens' sprite memory kept for pictures placed there.
constexpr CharTransferTemplateWithModes CHARS = {32, 0x4000, 0x2000, 0x100010, 0x100010};
// The resources the code makes sprites of itself: the ball's, and the
// species icons' (their pictures at character slot + 4, the icon
// palettes from row 3).
constexpr s32 BALL_RESOURCE = 0, ICON_CHARS_FIRST = 4, ICON_PALETTE = 2, ICON_CELLS = 2, ICON_ANIMS = 2;
constexpr u32 ICON_PALETTE_ROW = 3, VRAM_MAIN = 1;
// A button's animation has its pressed look in bit 0, while bit 1 is kept as it was.
constexpr u32 ANIM_CLOSED = 0, ANIM_OPEN = 1, ANIM_MAIL = 1, ANIM_ITEM = 0, BUTTON_KEPT_BIT = 2;
constexpr u32 ICON_STILL = 0, ICON_STATUS = 5, EFFECT_LAST_FRAME = 2;
constexpr s16 ICON_SELECTED_SHIFT = 2, HELD_ITEM_OFFSET = 8, SEAL_OFFSET = 8, BACK_BUTTON_RAISE = 8;
constexpr s16 HOP_DOWN = 1, HOP_UP = -3;
// The cursor's two palettes: its own and the grey one a row on.
constexpr u32 CURSOR_PALETTE = 0, CURSOR_GREY_PALETTE = 1;

ManagedSprite *&Slot(PartyMenuApplication *app, u32 i) { return app->sprites[i]; }

// Gives either a complete sprite or null. A wrapper whose inner sprite could not be made is freed
// here, so code that has a non-null pointer may use its sprite field, as SetIconPalette does. The
// small helpers below accept null, so a sprite that failed to load is simply not drawn.
ManagedSprite *NewSprite(PartyMenuApplication *app, const SpriteTemplate &t) {
  if (!app->spriteSystem || !app->spriteManager) return nullptr;
  ManagedSprite *s = SpriteSystem_NewSprite(app->spriteSystem, app->spriteManager, &t);
  if (s && !s->sprite) {
    Sprite_DeleteAndFreeResources(s);
    return nullptr;
  }
  return s;
}

void Show(ManagedSprite *s, BOOL shown) {
  if (s) ManagedSprite_SetDrawFlag(s, shown);
}
void SetAnim(ManagedSprite *s, u32 anim) {
  if (s) ManagedSprite_SetAnim(s, anim);
}
void Place(ManagedSprite *s, s16 x, s16 y) {
  if (s) ManagedSprite_SetPositionXY(s, x, y);
}
// For sprites whose position is not kept in the member record: it is read back from the sprite and
// shifted.
void Move(ManagedSprite *s, s16 dx) {
  if (!s) return;
  s16 x, y;
  ManagedSprite_GetPositionXY(s, &x, &y);
  ManagedSprite_SetPositionXY(s, (s16)(x + dx), y);
}
// Takes the pointer by reference and nulls it, so freeing the same place twice does nothing the
// second time.
void Free(ManagedSprite *&s) {
  if (s) Sprite_DeleteAndFreeResources(s);
  s = nullptr;
}

BOOL IsLoaded(const PartyMenuApplication *app, u8 slot) { return slot < PARTY_MENU_SLOTS && app->members[slot].loaded; }

// Gives null when there is no table or the position is 8 or more, and callers then leave the
// cursor alone.
const GridMenuCursorPosition *CursorAt(const PartyMenuApplication *app, u8 position) {
  return app->cursorTable && position < 8 ? &app->cursorTable[position] : nullptr;
}

// The species icon's sprite of character slot + 4, still until the frame's
// update gives it its animation.
ManagedSprite *NewIcon(PartyMenuApplication *app, u8 slot, s16 x, s16 y) {
  SpriteTemplate t = {};
  t.x = x, t.y = y;
  t.priority = 0;
  t.vramType = VRAM_MAIN;
  // Each slot has its own picture, slot 2 using character resource 6, while palette, cells and
  // animations are shared. Replacing one slot's characters therefore changes that member's icon
  // only. The two -1 entries are resource kinds left unused.
  const s32 ids[SPRITE_RESOURCE_MAX] = {ICON_CHARS_FIRST + slot, ICON_PALETTE, ICON_CELLS, ICON_ANIMS, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.bgPriority = 1;
  return NewSprite(app, t);
}

void SetIconPalette(PartyMenuApplication *app, u8 slot, BOOL egg) {
  const PartyMenuMember &m = app->members[slot];
  // The icon palettes start at row 3, so palette index 1 is row 4.
  if (m.icon) Sprite_SetExplicitPalette(m.icon->sprite, VoskIconPaletteIndex(m.species, m.form, egg) + ICON_PALETTE_ROW);
}

}  // namespace

void PartyMenu_InitSpriteResources(PartyMenuApplication *app) {
  app->spriteSystem = SpriteSystem_Alloc(HEAP_PARTY_MENU);
  // Without a sprite system the menu carries on with no sprites: NewSprite and the icon loaders
  // test for it.
  if (!app->spriteSystem) return;
  SpriteSystem_Init(app->spriteSystem, &OAM, &CHARS, PALETTE_CAPACITY);
  ReserveVramForWirelessIconChars(VRAM_MAIN, CHARS.modeMain);
  ReserveSlotsForWirelessIconPalette(VRAM_MAIN);
  // The manager is made from the system, and the resources are loaded into both, so these steps
  // must keep this order and come before PartyMenu_InitSprites.
  app->spriteManager = SpriteManager_New(app->spriteSystem);
  SpriteSystem_InitSprites(app->spriteSystem, app->spriteManager, SPRITE_CAPACITY);
  // The same offset places the touch effect, so the two have to agree for it to appear where the
  // screen was touched.
  SetSubScreenViewRect(SpriteSystem_GetRenderer(app->spriteSystem), 0, SUB_SCREEN_OFFSET);
  SpriteResourceDataPaths paths{};
  for (u32 i = 0; i <= SPRITE_RESOURCE_MAX; i++) {
    // The last byte is forced to zero, so a path filling all 32 bytes still ends inside its row.
    sSpriteResourceList[i][31] = '\0';
    paths.asArray[i] = sSpriteResourceList[i][0] ? sSpriteResourceList[i] : nullptr;
  }
  SpriteSystem_LoadResourceDataFromFilepaths(app->spriteSystem, app->spriteManager, &paths);
}

void PartyMenu_InitSprites(PartyMenuApplication *app) {
  for (u32 i = 0; i < PARTY_SPRITE_TEMPLATES; i++) Slot(app, i) = NewSprite(app, sSpriteTemplates[i]);
  // The switch cursor and the touch effect stay hidden until a switch or a press calls for them.
  Show(Slot(app, PARTY_SPRITE_SWITCH_CURSOR), FALSE);
  Show(Slot(app, PARTY_SPRITE_TOUCH_EFFECT), FALSE);
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
    const SpriteTemplate &status = sSpriteTemplates[PARTY_SPRITE_STATUS_FIRST + slot];
    // The template's place is copied to the member because PartyMenu_MoveMemberSprites shifts the
    // stored position and places the sprite from it.
    app->members[slot].statusX = status.x, app->members[slot].statusY = status.y;
    PartyMenu_HideMemberIcons(app, slot);
  }
}

void PartyMenu_CleanupSprites(PartyMenuApplication *app) {
  // Sprites go first, then the manager that holds their resources, then the system. The pointers
  // are nulled at the end, so a later draw or second cleanup finds nothing to do.
  for (ManagedSprite *&s : app->sprites) Free(s);
  for (PartyMenuMember &m : app->members) Free(m.icon);
  if (!app->spriteSystem) return;
  if (app->spriteManager) SpriteSystem_FreeResourcesAndManager(app->spriteSystem, app->spriteManager);
  SpriteSystem_Free(app->spriteSystem);
  app->spriteSystem = nullptr;
  app->spriteManager = nullptr;
}

void PartyMenu_SetUpButtonSprites(PartyMenuApplication *app) {
  const u8 mode = app->args->mode;
  // Selection modes need both buttons, so they are left as the templates set them.
  if (PartyMenu_IsSelectionMode(mode)) return;
  Show(Slot(app, PARTY_SPRITE_CONFIRM), FALSE);
  ManagedSprite *back = Slot(app, PARTY_SPRITE_BACK);
  if (mode == PARTY_MENU_MODE_CHOOSE_NO_BACK || mode == PARTY_MENU_MODE_SPIN_TRADE) {
    Show(back, FALSE);
    return;
  }
  if (!back) return;
  ManagedSprite_SetAnim(back, ANIM_CLOSED);
  s16 x, y;
  ManagedSprite_GetPositionXY(back, &x, &y);
  // The raise is taken from the present position, so calling this twice would lift the button 16
  // pixels instead of 8.
  ManagedSprite_SetPositionXY(back, x, (s16)(y - BACK_BUTTON_RAISE));
}

void PartyMenu_DrawMemberSpeciesIcon(PartyMenuApplication *app, u8 slot, s16 x, s16 y, VARC *icons) {
  if (!IsLoaded(app, slot) || !app->spriteSystem) return;
  PartyMenuMember &m = app->members[slot];
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  if (!zuz) return;
  // With an open archive the slot's picture is replaced first; with null, the characters already
  // loaded for the slot are used.
  if (icons)
    SpriteSystem_ReplaceCharResObjFromOpenVarc(app->spriteSystem, app->spriteManager, icons,
                                               Voskel_IconSpriteIndex(zuz), FALSE, ICON_CHARS_FIRST + slot);
  // The old icon is freed before the new one is made, so redrawing a member does not use up the
  // sprite capacity.
  Free(m.icon);
  m.iconX = x, m.iconY = y;
  m.icon = NewIcon(app, slot, x, y);
  SetIconPalette(app, slot, m.isEgg);
}

// Changes the picture in place: the form is read again from the party and the slot's characters
// are replaced, while the sprite, its position and its animation stay. The form must be updated
// before the palette is set, since the palette depends on it. The palette is chosen as for a
// member that is not an egg.
void PartyMenu_LoadMemberSpeciesIcon(PartyMenuApplication *app, u8 slot) {
  if (!IsLoaded(app, slot) || !app->spriteSystem) return;
  Voskel *zuz = Party_GetVoskelBySlotIndex(app->args->party, slot);
  if (!zuz) return;
  PartyMenuMember &m = app->members[slot];
  m.form = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
  SpriteSystem_ReplaceCharResObj(app->spriteSystem, app->spriteManager, VOSK_ICON_ARCHIVE, Voskel_IconSpriteIndex(zuz),
                                 FALSE, ICON_CHARS_FIRST + slot);
  SetIconPalette(app, slot, FALSE);
}

void PartyMenu_DrawMemberVoskBall(PartyMenuApplication *app, u8 slot, s16 x, s16 y) {
  if (slot >= PARTY_MENU_SLOTS) return;
  // Balls are not in the template table. Each is made on the first call for its slot and reused
  // after that; if making it failed, the next call tries again.
  ManagedSprite *&ball = Slot(app, PARTY_SPRITE_BALL_FIRST + slot);
  if (!ball) {
    SpriteTemplate t = {};
    t.x = x, t.y = y;
    t.animIdx = ANIM_CLOSED;
    t.priority = 1;
    t.plttIdx = 0;
    t.vramType = VRAM_MAIN;
    const s32 ids[SPRITE_RESOURCE_MAX] = {BALL_RESOURCE, BALL_RESOURCE, BALL_RESOURCE, BALL_RESOURCE, -1, -1};
    std::memcpy(t.resources, ids, sizeof ids);
    t.bgPriority = 1;
    ball = NewSprite(app, t);
  }
  // Needed for a ball that already existed, which would otherwise stay at its former place.
  Place(ball, x, y);
  Show(ball, TRUE);
}

void PartyMenu_DrawMemberStatusCondition(PartyMenuApplication *app, u8 slot, u32 index) {
  if (slot >= PARTY_MENU_SLOTS) return;
  ManagedSprite *s = Slot(app, PARTY_SPRITE_STATUS_FIRST + slot);
  if (index == SUMMARY_STATUS_ICON_NONE) {
    Show(s, FALSE);
    return;
  }
  // The status index is also the animation number, so the icon set's animations must be in the
  // same order as the indices.
  SetAnim(s, index);
  Show(s, TRUE);
}

// Item 0 hides the icon. Otherwise one sprite serves both pictures, and the animation tells mail
// from other items.
void PartyMenu_DrawMemberHeldItem(PartyMenuApplication *app, u8 slot, u16 item) {
  if (slot >= PARTY_MENU_SLOTS) return;
  ManagedSprite *s = Slot(app, PARTY_SPRITE_HELD_ITEM_FIRST + slot);
  if (item == 0) {
    Show(s, FALSE);
    return;
  }
  SetAnim(s, Item_IsMail(item) ? ANIM_MAIL : ANIM_ITEM);
  Show(s, TRUE);
}

// Shows the mail picture without looking at the item.
void PartyMenu_DrawMemberMail(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  ManagedSprite *s = Slot(app, PARTY_SPRITE_HELD_ITEM_FIRST + slot);
  SetAnim(s, ANIM_MAIL);
  Show(s, TRUE);
}

void PartyMenu_AlignMemberHeldItem(PartyMenuApplication *app, u8 slot, s16 x, s16 y) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PartyMenuMember &m = app->members[slot];
  // The place is stored as well as set, since the seal is aligned from it and sliding moves it. An
  // anchor of 100, 40 puts the item at 108, 48.
  m.itemX = (s16)(x + HELD_ITEM_OFFSET), m.itemY = (s16)(y + HELD_ITEM_OFFSET);
  Place(Slot(app, PARTY_SPRITE_HELD_ITEM_FIRST + slot), m.itemX, m.itemY);
}

// Must follow PartyMenu_AlignMemberHeldItem, whose stored place it builds on: an item at x 108
// puts the seal at 116, on the same line.
void PartyMenu_AlignMemberBallSeal(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  const PartyMenuMember &m = app->members[slot];
  Place(Slot(app, PARTY_SPRITE_SEAL_FIRST + slot), (s16)(m.itemX + SEAL_OFFSET), m.itemY);
}

void PartyMenu_DrawMemberBallSeal(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  Show(Slot(app, PARTY_SPRITE_SEAL_FIRST + slot), app->members[slot].ballSeal != 0);
}

// Shows the seal without testing the member's ballSeal, unlike PartyMenu_DrawMemberBallSeal.
void PartyMenu_ShowMemberBallSeal(PartyMenuApplication *app, u8 slot) {
  if (slot < PARTY_MENU_SLOTS) Show(Slot(app, PARTY_SPRITE_SEAL_FIRST + slot), TRUE);
}

// The species icon and the ball are not touched.
void PartyMenu_HideMemberIcons(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  for (u32 first : {PARTY_SPRITE_STATUS_FIRST, PARTY_SPRITE_HELD_ITEM_FIRST, PARTY_SPRITE_SEAL_FIRST})
    Show(Slot(app, first + slot), FALSE);
}

void PartyMenu_UpdateMemberIcons(PartyMenuApplication *app) {
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
    PartyMenuMember &m = app->members[slot];
    if (!m.loaded || !m.icon) continue;
    const u32 anim = PartyMenu_MemberIconAnim(app, slot);
    // The animation is set only when it differs, so one already running is not set again on each
    // update.
    if (ManagedSprite_GetActiveAnim(m.icon) != anim) ManagedSprite_SetAnim(m.icon, anim);
    ManagedSprite_TickFrame(m.icon);
    s16 y = m.iconY;
    // The hop is added to the stored iconY, not to the sprite's last position, so it does not
    // build up. With iconY 50 the icon stands at 47 on frame 0 and at 51 on other frames. Only the
    // member under the cursor hops, and not while its icon is still or shows a status.
    if (slot == app->cursor && anim != ICON_STILL && anim != ICON_STATUS)
      y = (s16)(y + (ManagedSprite_GetAnimationFrame(m.icon) == 0 ? HOP_UP : HOP_DOWN));
    ManagedSprite_SetPositionXY(m.icon, m.iconX, y);
  }
}

void PartyMenu_DrawSprites(PartyMenuApplication *app) {
  if (app->spriteManager) SpriteSystem_DrawSprites(app->spriteManager);
}

void PartyMenu_UpdateCursor(PartyMenuApplication *app, u8 position, BOOL greyPalette) {
  PartyMenu_PlaceCursor(app, position);
  PartyMenu_SetCursorGrey(app, greyPalette);
}

void PartyMenu_PlaceCursor(PartyMenuApplication *app, u8 position) {
  ManagedSprite *cursor = Slot(app, PARTY_SPRITE_CURSOR);
  const GridMenuCursorPosition *at = CursorAt(app, position);
  if (!cursor || !at) return;
  // The buttons show their own pressed look, so the panel cursor is hidden there.
  if (position >= PARTY_MENU_SLOTS) {
    ManagedSprite_SetDrawFlag(cursor, FALSE);
    return;
  }
  // The cursor's shape depends on the panel it surrounds, so the animation is chosen by layout and
  // position before it is shown.
  ManagedSprite_SetAnim(cursor, PartyMenu_GetMemberPanelAnim(app->args->layoutType, position));
  ManagedSprite_SetPositionXY(cursor, at->firstX, at->firstY);
  ManagedSprite_SetDrawFlag(cursor, TRUE);
}

void PartyMenu_SetCursorGrey(PartyMenuApplication *app, BOOL grey) {
  ManagedSprite *cursor = Slot(app, PARTY_SPRITE_CURSOR);
  if (cursor) Sprite_SetExplicitPaletteWithOffset(cursor->sprite, grey ? CURSOR_GREY_PALETTE : CURSOR_PALETTE);
}

void PartyMenu_SelectPosition(PartyMenuApplication *app, u8 position, BOOL selected) {
  if (position == PARTY_MENU_POS_CONFIRM || position == PARTY_MENU_POS_BACK) {
    ManagedSprite *button = Slot(app, position == PARTY_MENU_POS_CONFIRM ? PARTY_SPRITE_CONFIRM : PARTY_SPRITE_BACK);
    if (button)
      ManagedSprite_SetAnim(button, (ManagedSprite_GetActiveAnim(button) & BUTTON_KEPT_BIT) | (selected ? 1u : 0u));
    return;
  }
  if (position >= PARTY_MENU_SLOTS) return;
  PartyMenuMember &m = app->members[position];
  if (m.loaded) {
    const s16 shift = selected ? ICON_SELECTED_SHIFT : (s16)-ICON_SELECTED_SHIFT;
    // The shift is relative, so each selection must be undone by one deselection: selecting twice
    // would leave the icon 4 pixels off. It goes into the stored position because
    // PartyMenu_UpdateMemberIcons places the icon from there.
    m.iconX = (s16)(m.iconX + shift), m.iconY = (s16)(m.iconY + shift);
    Place(m.icon, m.iconX, m.iconY);
    SetAnim(Slot(app, PARTY_SPRITE_BALL_FIRST + position), selected ? ANIM_OPEN : ANIM_CLOSED);
  }
  PartyMenu_UpdateSlotPalette(app, position);
}

void PartyMenu_ShowSwitchCursor(PartyMenuApplication *app, BOOL shown) {
  ManagedSprite *sw = Slot(app, PARTY_SPRITE_SWITCH_CURSOR), *cursor = Slot(app, PARTY_SPRITE_CURSOR);
  if (!sw) return;
  if (shown && cursor && app->cursor < PARTY_MENU_SLOTS) {
    s16 x, y;
    // The switch cursor takes the cursor's present place, so the cursor must already stand on the
    // member being moved. It uses the animations two further on: panel animation 1 gives 3.
    ManagedSprite_GetPositionXY(cursor, &x, &y);
    ManagedSprite_SetPositionXY(sw, x, y);
    ManagedSprite_SetAnim(sw, PartyMenu_GetMemberPanelAnim(app->args->layoutType, app->cursor) + 2u);
  }
  ManagedSprite_SetDrawFlag(sw, shown);
}

void PartyMenu_ShowCursor(PartyMenuApplication *app, BOOL shown) { Show(Slot(app, PARTY_SPRITE_CURSOR), shown); }

void PartyMenu_MoveMemberSprites(PartyMenuApplication *app, u8 slot, s16 dx) {
  if (slot >= PARTY_MENU_SLOTS) return;
  PartyMenuMember &m = app->members[slot];
  // Updating the stored positions keeps later placing in step: if only the sprite moved, the next
  // icon update would put it back. The seal and ball have no stored place, so Move shifts them
  // from where they are.
  m.iconX = (s16)(m.iconX + dx), m.statusX = (s16)(m.statusX + dx), m.itemX = (s16)(m.itemX + dx);
  Place(m.icon, m.iconX, m.iconY);
  Place(Slot(app, PARTY_SPRITE_STATUS_FIRST + slot), m.statusX, m.statusY);
  Place(Slot(app, PARTY_SPRITE_HELD_ITEM_FIRST + slot), m.itemX, m.itemY);
  Move(Slot(app, PARTY_SPRITE_SEAL_FIRST + slot), dx);
  Move(Slot(app, PARTY_SPRITE_BALL_FIRST + slot), dx);
}

// Puts the picture of the given zuz in the slot without making a new sprite, so the icon keeps its
// place and animation.
void PartyMenu_ShowMemberIconOf(PartyMenuApplication *app, u8 slot, Voskel *zuz) {
  if (!IsLoaded(app, slot) || !app->spriteSystem || !zuz) return;
  SpriteSystem_ReplaceCharResObj(app->spriteSystem, app->spriteManager, VOSK_ICON_ARCHIVE, Voskel_IconSpriteIndex(zuz),
                                 FALSE, ICON_CHARS_FIRST + slot);
  SetIconPalette(app, slot, app->members[slot].isEgg);
}

void PartyMenu_InitTouchButtonEffect(PartyMenuApplication *app, s16 x, s16 y) {
  ManagedSprite *s = Slot(app, PARTY_SPRITE_TOUCH_EFFECT);
  if (!s) return;
  // The offset carries the effect to the lower screen: y 96 is placed at 352. There is one effect
  // sprite, so a new press takes it over from an earlier one.
  ManagedSprite_SetPositionXYWithSubscreenOffset(s, x, y, SUB_SCREEN_OFFSET);
  ManagedSprite_SetAnim(s, 0);
  ManagedSprite_SetDrawFlag(s, TRUE);
}

void PartyMenu_TickTouchButtonEffect(PartyMenuApplication *app) {
  ManagedSprite *s = Slot(app, PARTY_SPRITE_TOUCH_EFFECT);
  // The draw flag also tells whether the effect is running, so an idle one costs no ticking.
  if (!s || !ManagedSprite_GetDrawFlag(s)) return;
  ManagedSprite_TickFrame(s);
  // The effect hides itself on reaching frame 2, and stays hidden until
  // PartyMenu_InitTouchButtonEffect shows it again.
  if (ManagedSprite_GetAnimationFrame(s) == EFFECT_LAST_FRAME) ManagedSprite_SetDrawFlag(s, FALSE);
}

}  // namespace QZ_NS
