// The storage box's item icons in item mode: three icon sprites on the top
// screen, each with a role (the previewed creature's item, that item
// leaving, the item in the cursor), loaded with an item's picture and
// colours when used, and their glides between the creature and the hand.
#include <cstring>

#include "base/machine_mem.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/sys_task.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"

#include "host/asset.h"

namespace QZ_NS {

// Keeps the item icons of item mode in a small pool of sprites, where a slot's role, not its
// index, says what the icon stands for. Showing an icon claims a free slot, loads the item's tiles
// and colours into that slot's video memory, places the sprite and only then draws it. Taking and
// giving swap roles at once and leave the movement to a VBlank task counted in activeMoves.
// Callers start a change and then poll the matching done function, and for leaving and shrinking
// icons it is that poll which hides the sprite and frees the slot.
struct ItemIconVramSlot {
  u32 charOffset;
  u32 palette;
};
// Indexed by the same slot number as sprites and roles. charOffset has to serve both the image
// proxy made in CreateSprites and the later tile loads, or a sprite would show another slot's
// picture.
QZ_MACHDATA static ItemIconVramSlot sItemIconVramSlots[BOX_ITEM_ICON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sItemIconVramSlots", sItemIconVramSlots, "u32*2")

namespace {

constexpr FX_fx32 FX_ONE = 4096;
// Whole pixels; multiplied by FX_ONE where it meets a fixed-point position, so 8 becomes 32768.
constexpr s32 CARRIED_DROP = 8;

enum : u32 {
  ITEM_ICON_ARCHIVE = 16,
  MOVE_FRAMES = 12,
  LIST_PRIORITY_CARRIED = 2,
  LIST_PRIORITY_PREVIEWED = 3,
};

// A slot moves between these values while its sprite lives on. Previewed, leaving and carried can
// all be present at once, which uses up the three slots.
enum : s32 {
  ROLE_FREE = 0,
  ROLE_PREVIEWED = 1,
  ROLE_LEAVING = 2,
  ROLE_CARRIED = 3,
};

// Passed unchanged to Sprite_SetAnim, so the order has to match the animation bank; a value
// inserted in the middle would shift the ones after it.
enum : u32 {
  ANIM_CARRIED,
  ANIM_APPEAR,
  ANIM_DISAPPEAR,
  ANIM_INTO_CURSOR,
  ANIM_ONTO_CREATURE,
  ANIM_SHRINK,
  ANIM_STILL,
};

// State of one glide, owned by its task. itemIcons and sprite are borrowed pointers that the task
// uses until its last run, so both have to outlive it.
struct ItemIconMove {
  BoxItemIconGraphics *itemIcons;
  Sprite *sprite;
  VEC_Vec current;
  VEC_Vec target;
  s32 stepX, stepY;
  s32 finalPriority;
  s32 frames;
  // 0 while the sprite travels, 1 while its animation plays out.
  s32 state;
};

// Returns the lowest slot with this role, or -1. Slots whose sprite was never created are passed
// over even when their role is free, so callers may use sprites[slot] for a result of 0 or more.
s32 FindSprite(const BoxItemIconGraphics *icons, s32 role) {
  for (s32 i = 0; i < (s32)BOX_ITEM_ICON_SLOTS; i++)
    if (icons->roles[i] == role && icons->sprites[i]) return i;
  return -1;
}

// Takes the slot but leaves it hidden; the caller still has to load, place and draw it.
s32 ClaimSprite(BoxItemIconGraphics *icons, s32 role) {
  const s32 slot = FindSprite(icons, ROLE_FREE);
  if (slot >= 0) icons->roles[slot] = role;
  return slot;
}

void SetSpriteRole(BoxItemIconGraphics *icons, s32 slot, s32 role) { icons->roles[slot] = role; }

// Hides the sprite without deleting it, so the next ClaimSprite can reuse it.
void FreeSlot(BoxItemIconGraphics *icons, s32 slot) {
  icons->roles[slot] = ROLE_FREE;
  Sprite_SetDrawFlag(icons->sprites[slot], 0);
}

void Play(BoxItemIconGraphics *icons, s32 slot, u32 animation) { Sprite_SetAnim(icons->sprites[slot], animation); }

BOOL Animates(const BoxItemIconGraphics *icons, s32 slot) { return Sprite_IsAnimated(icons->sprites[slot]); }

// Where the carried item sits: under the hand.
void CarriedPosition(BoxItemIconGraphics *icons, VEC_Vec *at, u32 *bgPriority) {
  BoxCursorGraphics_GetPosition(icons->cursorGraphics, at);
  at->y += CARRIED_DROP * FX_ONE;
  *bgPriority = BoxApp_GetCursorLocation(icons->boxAppMan) == CURSOR_IN_PARTY ? 1 : 2;
}

// Gives the icon's place on the creature under the cursor, in fixed point, with the same
// background priority as CarriedPosition: 1 in the party, 2 elsewhere. A glide between the two
// therefore needs no change of background priority.
void GetVrenItemIconPosition(BoxItemIconGraphics *icons, VEC_Vec *at, u32 *bgPriority) {
  BoxAppMan *app = icons->boxAppMan;
  s32 x, y;
  if (BoxApp_GetCursorLocation(app) == CURSOR_IN_PARTY) {
    BoxPartyGraphics_GetCursorSlotPosition(BoxGraphics_GetPartyGraphics(icons->boxGraphics),
                                           BoxApp_GetCursorPartyPosition(app), &x, &y);
    x += 10, y += 8;
    *bgPriority = 1;
  } else {
    // Box cells are 24 pixels apart. Column 2, row 1 with a zero compare offset gives x = 48 + 122
    // = 170 and y = 24 + 48 = 72.
    x = BoxGraphics_GetCompareModeXOffset(icons->boxGraphics) + 24 * (s32)BoxApp_GetCursorBoxCol(app) + 122;
    y = 24 * (s32)BoxApp_GetCursorBoxRow(app) + 48;
    *bgPriority = 2;
  }
  *at = {x * FX_ONE, y * FX_ONE, 0};
}

void Place(BoxItemIconGraphics *icons, s32 slot, const VEC_Vec &at, u32 bgPriority, u32 listPriority) {
  Sprite *sprite = icons->sprites[slot];
  Sprite_SetPosition(sprite, &at);
  Sprite_SetExplicitPriority(sprite, (u8)bgPriority);
  BoxGraphics_SetSpritePriority(sprite, listPriority);
}

// The item's own picture and colours into the slot's characters and palette.
void LoadItem(BoxItemIconGraphics *icons, s32 slot, u16 item) {
  const ItemIconVramSlot &v = sItemIconVramSlots[slot];
  Graphics_LoadObjectTiles(ITEM_ICON_ARCHIVE, Item_FileID(item, 1), DS_SCREEN_MAIN, v.charOffset, 0, FALSE,
                           HEAP_BOX_GRAPHICS);
  // A palette of 16 colours takes 32 bytes, so palette number 3 starts at byte 96. Loading just 32
  // bytes leaves the other slots' colours alone.
  Graphics_LoadPalette(ITEM_ICON_ARCHIVE, Item_FileID(item, 2), PAL_LOAD_MAIN_OBJ, 32 * v.palette, 32,
                       HEAP_BOX_GRAPHICS);
}

void LoadVrenItemIcon(BoxItemIconGraphics *icons, s32 slot, u16 item) {
  if (slot < 0) return;
  LoadItem(icons, slot, item);
  VEC_Vec at;
  u32 bgPriority;
  GetVrenItemIconPosition(icons, &at, &bgPriority);
  Place(icons, slot, at, bgPriority, LIST_PRIORITY_PREVIEWED);
}

// An item of 0 means nothing is held, and it is tested before a slot is claimed so that none stays
// taken for an empty hand. Drawing is switched on last, once picture, position and animation
// belong to the new item.
void ShowPreviewedVrenItem(BoxItemIconGraphics *icons, u32 animation) {
  const u16 item = BoxApp_GetPreviewedVrenHeldItem(icons->boxAppMan);
  if (!item) return;
  const s32 slot = ClaimSprite(icons, ROLE_PREVIEWED);
  if (slot < 0) return;  // all three in use: the item isn't shown
  LoadVrenItemIcon(icons, slot, item);
  Play(icons, slot, animation);
  Sprite_SetDrawFlag(icons->sprites[slot], 1);
}

void ShowCursorItem(BoxItemIconGraphics *icons) {
  const u16 item = BoxApp_GetCursorItem(icons->boxAppMan);
  if (!item) return;
  const s32 slot = ClaimSprite(icons, ROLE_CARRIED);
  if (slot < 0) return;
  LoadItem(icons, slot, item);
  VEC_Vec at;
  u32 bgPriority;
  CarriedPosition(icons, &at, &bgPriority);
  Place(icons, slot, at, bgPriority, LIST_PRIORITY_CARRIED);
  Play(icons, slot, ANIM_CARRIED);
  Sprite_SetDrawFlag(icons->sprites[slot], 1);
}

// Runs in two phases: the sprite moves until frames reaches 0, then the task waits for the
// animation. Only after both does it lower activeMoves, so the done functions also cover the
// animation.
void ItemIconMove_Task(SysTask *task, void *param) {
  ItemIconMove *m = (ItemIconMove *)param;
  if (m->state == 0) {
    if (m->frames > 0) {
      m->current.x += m->stepX;
      m->current.y += m->stepY;
      m->frames--;
      Sprite_SetPosition(m->sprite, &m->current);
    }
    if (m->frames > 0) return;
    // The steps were rounded down by integer division, so the last position is set exactly. A
    // distance of 100 pixels is 409600, giving 12 steps of 34133, which end 4 units short.
    Sprite_SetPosition(m->sprite, &m->target);
    m->state = 1;
    return;
  }
  if (Sprite_IsAnimated(m->sprite)) return;
  // The list priority changes only on arrival; during the glide the icon keeps the one it started
  // with.
  BoxGraphics_SetSpritePriority(m->sprite, (u32)m->finalPriority);
  m->itemIcons->activeMoves--;
  SysTask_Done(task);
  // The task is still running on this memory, so the free is deferred instead of done here.
  BoxGraphics_DeferFree(m, nullptr, nullptr);
}

// Glides the icon from wherever its sprite stands now to target in MOVE_FRAMES steps. If memory or
// the task can't be had, activeMoves is not raised, so a caller polling for the end isn't kept
// waiting.
void StartIconMove(BoxItemIconGraphics *icons, s32 slot, const VEC_Vec &target, s32 finalPriority) {
  ItemIconMove *m = (ItemIconMove *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(ItemIconMove));
  if (!m) return;  // the icon stays where it is
  m->itemIcons = icons;
  m->sprite = icons->sprites[slot];
  m->current = *Sprite_GetPosition(m->sprite);
  m->target = target;
  m->frames = MOVE_FRAMES;
  m->stepX = (target.x - m->current.x) / m->frames;
  m->stepY = (target.y - m->current.y) / m->frames;
  m->finalPriority = finalPriority;
  m->state = 0;
  if (!BoxGraphics_StartVBlankTask(ItemIconMove_Task, m, 0)) {
    Heap_Free(m);
    return;
  }
  icons->activeMoves++;
}

// The role changes before the glide, so lookups treat the icon as carried from this moment on.
void StartTake(BoxItemIconGraphics *icons, s32 slot) {
  SetSpriteRole(icons, slot, ROLE_CARRIED);
  Play(icons, slot, ANIM_INTO_CURSOR);
  VEC_Vec at;
  u32 bgPriority;
  CarriedPosition(icons, &at, &bgPriority);
  StartIconMove(icons, slot, at, LIST_PRIORITY_CARRIED);
}

void StartGive(BoxItemIconGraphics *icons, s32 slot) {
  SetSpriteRole(icons, slot, ROLE_PREVIEWED);
  Play(icons, slot, ANIM_ONTO_CREATURE);
  VEC_Vec at;
  u32 bgPriority;
  GetVrenItemIconPosition(icons, &at, &bgPriority);
  StartIconMove(icons, slot, at, LIST_PRIORITY_PREVIEWED);
}

// Seen the end of a leaving icon's animation: its slot is free again.
BOOL LeavingDone(BoxItemIconGraphics *icons) {
  const s32 slot = FindSprite(icons, ROLE_LEAVING);
  if (slot < 0) return TRUE;
  if (Animates(icons, slot)) return FALSE;
  FreeSlot(icons, slot);
  return TRUE;
}

// Giving up the previewed role lets the next creature's item claim another slot while this one is
// still fading. The slot stays taken until LeavingDone sees the animation end.
void StartLeaving(BoxItemIconGraphics *icons) {
  const s32 slot = FindSprite(icons, ROLE_PREVIEWED);
  if (slot < 0) return;
  SetSpriteRole(icons, slot, ROLE_LEAVING);
  Play(icons, slot, ANIM_DISAPPEAR);
}

// Leaves every sprite null outside item mode or when the banks or the character file are missing.
// FindSprite then finds nothing, and the other functions have no icon to act on.
void CreateSprites(BoxItemIconGraphics *icons) {
  for (u32 i = 0; i < BOX_ITEM_ICON_SLOTS; i++) icons->sprites[i] = nullptr, icons->roles[i] = ROLE_FREE;
  VrenIconHelper *helper = icons->iconHelper;
  if (!icons->enabled || !helper->itemCellBank || !helper->itemAnimBank) return;
  // Item 1's characters only map the slots; each item shown brings its own.
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharData(ITEM_ICON_ARCHIVE, Item_FileID(1, 1), FALSE, &chars, HEAP_BOX_GRAPHICS);
  if (!file) return;
  if (chars) {
    // The mapping type has to be set before the loads below, which read it from chars.
    chars->mappingType = GX_GetOBJVRamModeChar();
    for (u32 i = 0; i < BOX_ITEM_ICON_SLOTS; i++) {
      QVS_G2dInitImageProxy(&icons->imageProxies[i]);
      QVS_G2dLoadImage1DMapping(chars, sItemIconVramSlots[i].charOffset, G2D_VRAM_TYPE_2DMAIN, &icons->imageProxies[i]);
      SpriteResourcesHeader header;
      SpriteResourcesHeader_InitFromProxies(&header, &icons->imageProxies[i],
                                            BoxGraphics_GetImagePaletteProxy(icons->boxGraphics), helper->itemCellBank,
                                            helper->itemAnimBank, 0);
      Sprite *sprite = BoxGraphics_CreateSprite(icons->spriteList, &header, 0, 0, 0, G2D_VRAM_TYPE_2DMAIN);
      // A failed sprite leaves only its own slot empty; the others go on working.
      if (!sprite) continue;
      // The header gives all slots the same palette proxy, so each sprite is pointed at its own
      // palette here.
      Sprite_SetExplicitPalette(sprite, sItemIconVramSlots[i].palette);
      Sprite_SetDrawFlag(sprite, 0);
      Sprite_SetAffineOverwriteMode(sprite, 1);
      icons->sprites[i] = sprite;
    }
  }
  Heap_Free(file);
}

void DeleteSprites(BoxItemIconGraphics *icons) {
  for (Sprite *&sprite : icons->sprites) {
    if (sprite) Sprite_Delete(sprite);
    sprite = nullptr;
  }
}

}  // namespace

// Leaves *out null when memory runs out. TRUE means only that the struct exists, as it is returned
// even if CreateSprites made no sprites.
BOOL BoxItemIconGraphics_Init(BoxItemIconGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                              SpriteList *list) {
  BoxItemIconGraphics *icons = (BoxItemIconGraphics *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxItemIconGraphics));
  *out = icons;
  if (!icons) return FALSE;
  std::memset(icons, 0, sizeof *icons);
  icons->boxGraphics = graphics;
  icons->boxAppMan = app;
  icons->bgConfig = bgConfig;
  icons->spriteList = list;
  icons->iconHelper = BoxGraphics_GetVrenIconHelper(graphics);
  icons->cursorGraphics = BoxGraphics_GetCursorGraphics(graphics);
  icons->activeMoves = 0;
  // Slot 0 is a real slot, so the zero from memset can't stand for "none".
  icons->shrinkSlot = -1;
  // Has to be set before CreateSprites, which makes nothing when it is false.
  icons->enabled = BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS;
  CreateSprites(icons);
  return TRUE;
}

void BoxItemIconGraphics_Free(BoxItemIconGraphics *icons) {
  if (!icons) return;
  DeleteSprites(icons);
  Heap_Free(icons);
}

void BoxItemIconGraphics_ShowInitialIcons(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  ShowPreviewedVrenItem(icons, ANIM_STILL);
  ShowCursorItem(icons);
}

// The old icon must give up the previewed role first. In the other order two slots would share it,
// and StartLeaving could send off the new one.
void BoxItemIconGraphics_UpdatePreviewIcon(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  StartLeaving(icons);
  ShowPreviewedVrenItem(icons, ANIM_APPEAR);
}

// Besides answering, this frees the leaving slot, so it has to be polled until it returns TRUE. A
// new item that is still appearing holds that back.
BOOL BoxItemIconGraphics_IsPreviewUpdateDone(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return TRUE;
  const s32 shown = FindSprite(icons, ROLE_PREVIEWED);
  if (shown >= 0 && Animates(icons, shown)) return FALSE;
  return LeavingDone(icons);
}

void BoxItemIconGraphics_HidePreviewIcon(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  StartLeaving(icons);
}

BOOL BoxItemIconGraphics_IsPreviewIconHidden(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return TRUE;
  return LeavingDone(icons);
}

void BoxItemIconGraphics_StartTakeItem(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  const s32 slot = FindSprite(icons, ROLE_PREVIEWED);
  if (slot >= 0) StartTake(icons, slot);
}

void BoxItemIconGraphics_StartGiveItem(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  const s32 slot = FindSprite(icons, ROLE_CARRIED);
  if (slot >= 0) StartGive(icons, slot);
}

void BoxItemIconGraphics_StartSwapItems(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  // Both slots are looked up before any role changes: after StartGive two slots are previewed, and
  // a search could return the wrong one. Without both icons nothing moves.
  const s32 carried = FindSprite(icons, ROLE_CARRIED), previewed = FindSprite(icons, ROLE_PREVIEWED);
  if (carried < 0 || previewed < 0) return;
  StartGive(icons, carried);
  StartTake(icons, previewed);
}

// Take, give and swap share one counter, and a swap raises it to 2, so TRUE comes only when both
// icons have arrived. Outside item mode it stays 0.
BOOL BoxItemIconGraphics_IsTakeItemDone(BoxItemIconGraphics *icons) { return !icons || icons->activeMoves == 0; }
BOOL BoxItemIconGraphics_IsTakeItemDone2(BoxItemIconGraphics *icons) { return !icons || icons->activeMoves == 0; }
BOOL BoxItemIconGraphics_IsTakeItemDone3(BoxItemIconGraphics *icons) { return !icons || icons->activeMoves == 0; }

// The cursor's item goes before the creature's, the same choice as in BoxAppMan_PutAwayItemAction.
// The slot is remembered because its role doesn't tell later which icon is shrinking; with neither
// icon it becomes -1.
void BoxItemIconGraphics_StartShrinkItem(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled) return;
  s32 slot = FindSprite(icons, ROLE_CARRIED);
  if (slot >= 0) {
    Play(icons, slot, ANIM_SHRINK);
  } else if ((slot = FindSprite(icons, ROLE_PREVIEWED)) >= 0) {
    Play(icons, slot, ANIM_DISAPPEAR);
  }
  icons->shrinkSlot = slot;
}

BOOL BoxItemIconGraphics_IsShrinkItemDone(BoxItemIconGraphics *icons) {
  if (!icons || !icons->enabled || icons->shrinkSlot < 0) return TRUE;
  if (Animates(icons, icons->shrinkSlot)) return FALSE;
  FreeSlot(icons, icons->shrinkSlot);
  // Cleared so that a further poll can't free the slot again after a new item has claimed it.
  icons->shrinkSlot = -1;
  return TRUE;
}

// Takes the hand's position and adds the same drop as CarriedPosition, so the icon doesn't jump
// when a glide hands over to cursor movement.
void BoxItemIconGraphics_SetHeldIconPosition(BoxItemIconGraphics *icons, const VEC_Vec *position) {
  if (!icons || !icons->enabled) return;
  const s32 slot = FindSprite(icons, ROLE_CARRIED);
  if (slot < 0) return;
  const VEC_Vec at = {position->x, position->y + CARRIED_DROP * FX_ONE, position->z};
  Sprite_SetPosition(icons->sprites[slot], &at);
}

void BoxItemIconGraphics_SetHeldIconBgPriority(BoxItemIconGraphics *icons, u32 priority) {
  if (!icons || !icons->enabled) return;
  const s32 slot = FindSprite(icons, ROLE_CARRIED);
  if (slot >= 0) Sprite_SetExplicitPriority(icons->sprites[slot], (u8)priority);
}

}  // namespace QZ_NS
