// Treat sprites: the manager loads archive 88's shared tiles, cells and
// animations once and one palette per slot; each treat sprite takes a free
// slot and tints it with its kind's palette.
#include "f/treat_sprites.h"

#include <cstring>

#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_build.h"
#include "f/sprite_transfer.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Runs a pool of coloured sprites that share one set of tiles, cells and animations and differ
// only by palette. Creating the manager builds the sprite list and resource collections, loads the
// archive into them, and then sets up a zeroed table of slots. Creating a sprite claims a slot,
// rewrites the palette resource that belongs to it, and builds the sprite from the shared ids plus
// that slot's palette id. Changing a sprite's kind rewrites the same palette, and freeing the
// sprite gives the slot back. Sprites must be freed before their manager, because the slot table
// and heap record they use belong to it.
constexpr FX_fx32 FX32_ONE = 4096;
constexpr u32 KINDS = 4;  // tiles, palettes, cells, animations
constexpr u32 VRAM_MAIN = 1, VRAM_SUB = 2;

// Modes 1 and 2 pick their own request; any other value, 0 included, falls back to the plain one.
BOOL RequestTiles(SpriteResource *tiles, u32 transferMode) {
  if (transferMode == 1) return SpriteTransfer_RequestCharAtEnd(tiles);
  if (transferMode == 2) return SpriteTransfer_RequestCharAtEndWithHardwareMappingType(tiles);
  return SpriteTransfer_RequestChar(tiles);
}

// A list of `count` empty entries, filled as resources load.
SpriteResourceList *EmptyList(s32 count, u32 heapID) {
  // The entries are nulled and the count is set to the full length at once, so Keep can store by
  // index in any order and an entry whose load failed stays null.
  SpriteResourceList *list = SpriteResourceList_New(count, heapID);
  if (!list) return nullptr;
  for (s32 i = 0; i < count; i++) list->resources[i] = nullptr;
  list->count = count;
  return list;
}

// The loop index doubles as the resource kind, so counts must stay in the order tiles, palettes,
// cells, animations. paletteSlots has to be set before this runs, since it sizes the palette
// collection and list.
void InitSprites(SkaskandSpriteManager *m) {
  m->spriteList = SpriteList_InitRendering(m->spriteCapacity, &m->renderer, m->heapID);
  const s32 counts[KINDS] = {1, m->paletteSlots, 1, 1};
  for (u32 k = 0; k < KINDS; k++) {
    m->collections[k] = SpriteResourceCollection_New(counts[k], k, m->heapID);
    m->lists[k] = EmptyList(counts[k], m->heapID);
  }
}

// Stores a loaded resource in its list's first entry free; a resource that
// did not load is an assertion.
SpriteResource *Keep(SkaskandSpriteManager *m, u32 kind, s32 entry, SpriteResource *r) {
  if (!r) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // A missing list or an entry past its end skips the storing, but the resource is still returned
  // so that the caller can request its transfer.
  if (m->lists[kind] && entry < m->lists[kind]->count) m->lists[kind]->resources[entry] = r;
  return r;
}

// Needs the collections from InitSprites; a kind whose collection could not be made is passed
// over. Only tiles and palettes are requested for transfer, while cells and animations are just
// loaded.
void LoadResources(SkaskandSpriteManager *m) {
  VARC *archive = VARC_ctor(TREAT_SPRITE_ARCHIVE, m->heapID);
  if (!archive) {
    ErrorHandling_AssertFail();
    return;
  }
  SpriteResourceCollection **c = m->collections;
  const s32 id = TREAT_SPRITE_RESOURCE_ID;
  if (c[SPRITE_RESOURCE_CHAR]) {
    SpriteResource *tiles = Keep(m, SPRITE_RESOURCE_CHAR, 0,
                                 SpriteResourceCollection_AddTilesFrom(c[SPRITE_RESOURCE_CHAR], archive,
                                                                       TREAT_SPRITE_MEMBER_TILES, FALSE, id,
                                                                       m->vramType, m->heapID));
    if (tiles && !RequestTiles(tiles, m->transferMode)) ErrorHandling_AssertFail();
  }
  if (c[SPRITE_RESOURCE_CELL])
    Keep(m, SPRITE_RESOURCE_CELL, 0,
         SpriteResourceCollection_AddFrom(c[SPRITE_RESOURCE_CELL], archive, TREAT_SPRITE_MEMBER_CELLS, FALSE, id,
                                          SPRITE_RESOURCE_CELL, m->heapID));
  if (c[SPRITE_RESOURCE_ANIM])
    Keep(m, SPRITE_RESOURCE_ANIM, 0,
         SpriteResourceCollection_AddFrom(c[SPRITE_RESOURCE_ANIM], archive, TREAT_SPRITE_MEMBER_ANIMS, FALSE, id,
                                          SPRITE_RESOURCE_ANIM, m->heapID));
  // The same start palette is loaded once per slot under consecutive ids: three slots give id, id
  // + 1 and id + 2. Separate resources are what let Tint recolour one sprite without touching the
  // others.
  for (s32 i = 0; i < m->paletteSlots && c[SPRITE_RESOURCE_PALETTE]; i++) {
    SpriteResource *pltt = Keep(m, SPRITE_RESOURCE_PALETTE, i,
                                SpriteResourceCollection_AddPaletteFrom(c[SPRITE_RESOURCE_PALETTE], archive,
                                                                        TREAT_SPRITE_MEMBER_START_PALETTE, FALSE,
                                                                        id + i, m->vramType, 1, m->heapID));
    if (pltt && !SpriteTransfer_RequestPlttWholeRange(pltt)) ErrorHandling_AssertFail();
  }
  VARC_dtor(archive);
}

// The sprite list goes before the resources, because its sprites draw from them. Pointers are
// nulled as they are released.
void FreeResources(SkaskandSpriteManager *m) {
  if (m->slotStates) Heap_Free(m->slotStates);
  m->slotStates = nullptr;
  if (m->spriteList) SpriteList_Delete(m->spriteList);
  m->spriteList = nullptr;
  SpriteBuild_FreeKinds(m->lists, m->collections, (s32)KINDS);
}

// Uses the same id arithmetic as the loading loop, so slot 2 finds the palette loaded under the
// base id plus 2. Returns null without a palette collection.
SpriteResource *SlotPalette(SkaskandSpriteManager *m, s16 slot) {
  SpriteResourceCollection *pltts = m->collections[SPRITE_RESOURCE_PALETTE];
  return pltts ? SpriteResourceCollection_Find(pltts, TREAT_SPRITE_RESOURCE_ID + slot) : nullptr;
}

void Tint(SkaskandSpriteManager *m, s16 slot, u32 kind) {
  SpriteResource *pltt = SlotPalette(m, slot);
  if (!pltt) {
    ErrorHandling_AssertFail();
    return;
  }
  // The kind is an offset from the first kind's member, so kind 3 reads the third member after it.
  // The resource is changed in place and keeps its id, so sprites built on that id need no
  // rebuilding.
  SpriteResourceCollection_ModifyPalette(m->collections[SPRITE_RESOURCE_PALETTE], pltt, TREAT_SPRITE_ARCHIVE,
                                         TREAT_SPRITE_MEMBER_FIRST_KIND + kind, FALSE, m->heapID);
  SpriteTransfer_ReplacePlttData(pltt);
}

// Finds the lowest unused slot and marks it used in the same step, so a caller that fails
// afterwards must clear the slot again. With slots 0 and 1 taken it fills slot 2 and returns 2;
// with none left it returns -1.
s16 GetAvailableIndex(SkaskandSpriteManager *m, u32 kind) {
  for (s16 i = 0; i < (s16)m->paletteSlots; i++) {
    SkaskandSpriteSlot *s = &m->slotStates[i];
    if (s->used) continue;
    *s = {1, (u8)kind, i};
    return i;
  }
  return -1;
}

} // namespace

SkaskandSpriteManager *SkaskandSpriteManager_New(u32 heapID, u32 spriteCapacity, u32 paletteSlots, u32 vramType,
                                                 u32 transferMode) {
  auto *m = (SkaskandSpriteManager *)Heap_Alloc(heapID, sizeof(SkaskandSpriteManager));
  if (!m) return nullptr;
  // Zeroing first leaves null in every pointer that a later step fails to fill, which the checks
  // in the other functions rely on.
  std::memset(m, 0, sizeof *m);
  m->heapID = heapID;
  m->transferMode = transferMode;
  // Sprite palette memory holds sixteen palettes: more slots could never be sent.
  m->paletteSlots = (u16)(spriteCapacity > TREAT_SPRITE_MAX_SLOTS || paletteSlots > TREAT_SPRITE_MAX_SLOTS
                              ? TREAT_SPRITE_MAX_SLOTS
                              : paletteSlots);
  m->spriteCapacity = (u16)spriteCapacity;
  m->vramType = (u16)vramType;
  // Both calls read fields set above: the slot count, the capacity, the VRAM type and the transfer
  // mode.
  InitSprites(m);
  LoadResources(m);
  // At least one entry is allocated even for zero slots, so the size is never zero.
  // GetAvailableIndex stops at paletteSlots and so doesn't hand out that spare entry.
  const u32 states = sizeof(SkaskandSpriteSlot) * (m->paletteSlots ? m->paletteSlots : 1u);
  m->slotStates = (SkaskandSpriteSlot *)Heap_Alloc(heapID, states);
  // Zero means unused. If this allocation failed the manager is still returned, but
  // SkaskandSprite_New then asserts and returns null.
  if (m->slotStates) std::memset(m->slotStates, 0, states);
  return m;
}

void SkaskandSpriteManager_Free(SkaskandSpriteManager *manager) {
  if (!manager) return;
  FreeResources(manager);
  std::memset(manager, 0, sizeof *manager);
  Heap_Free(manager);
}

void SkaskandSpriteManager_DrawSprites(SkaskandSpriteManager *manager) {
  if (manager && manager->spriteList) SpriteList_Update(manager->spriteList);
}

SkaskandSprite *SkaskandSprite_New(SkaskandSpriteManager *manager, u32 kind, s16 x, s16 y, s16 z,
                                   u32 resourcePriority, u32 drawPriority, u32 onSubScreen) {
  if (!manager || !manager->slotStates) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // From here the slot is claimed, so the allocation failure below has to release it.
  const s16 slot = GetAvailableIndex(manager, kind);
  if (slot < 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  auto *sprite = (SkaskandSprite *)Heap_Alloc(manager->heapID, sizeof(SkaskandSprite));
  ManagedSprite *holder = SpriteBuild_NewManagedRecord(manager->heapID);
  // Both allocations are tested together; whichever one succeeded is released before the slot is
  // cleared.
  if (!sprite || !holder) {
    if (sprite) Heap_Free(sprite);
    if (holder) Sprite_DeleteAndFreeResources(holder);
    manager->slotStates[slot] = {};
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(sprite, 0, sizeof *sprite);
  sprite->paletteSlot = slot;
  sprite->holder = holder;
  holder->vramTransfer = 0;
  // The slot may still hold the colours of its previous sprite, so it is tinted before the new
  // sprite is built.
  Tint(manager, slot, kind);
  SpriteResourceCollection **c = manager->collections;
  const s32 id = TREAT_SPRITE_RESOURCE_ID;
  // Only the palette id depends on the slot; the other three ids are shared by all treat sprites.
  // The two -1 ids and the null collections stand for resource kinds not used here.
  SpriteResourcesHeader_Init(holder->header, id, id + slot, id, id, -1, -1, FALSE, (u8)resourcePriority, c[0], c[1],
                             c[2], c[3], nullptr, nullptr);
  const u32 screen = onSubScreen ? VRAM_SUB : VRAM_MAIN;
  const VEC_Vec scale = {FX32_ONE, FX32_ONE, FX32_ONE};
  if (SpriteBuild_Buildable(holder->header))
    holder->sprite = SpriteBuild_AddAffine(manager->spriteList, holder->header, SpriteBuild_Position(x, y, z, (s32)screen),
                                           scale, (s32)drawPriority, (s32)screen, manager->heapID);
  // The caller still gets a record here, with its slot claimed, and must release it through
  // SkaskandSprite_Free.
  if (!holder->sprite) {
    ErrorHandling_AssertFail();
    return sprite;
  }
  Sprite_SetAnim(holder->sprite, 0);
  // The palette's place can differ between the two screens, so it is asked for the screen the
  // sprite is on. A negative answer leaves the sprite's palette as it was built.
  const s32 offset = SpriteTransfer_GetPlttOffset(SlotPalette(manager, slot), screen);
  if (offset >= 0) Sprite_SetExplicitPalette(holder->sprite, (u32)offset);
  return sprite;
}

void SkaskandSprite_UpdateType(SkaskandSpriteManager *manager, SkaskandSprite *sprite, u32 kind) {
  if (!manager || !sprite) return;
  Tint(manager, sprite->paletteSlot, kind);
}

// Clearing the slot makes it available to GetAvailableIndex. Its palette resource stays loaded,
// and the next sprite to take the slot tints it anew.
void SkaskandSprite_Free(SkaskandSpriteManager *manager, SkaskandSprite *sprite) {
  if (!manager || !sprite) return;
  Sprite_DeleteAndFreeResources(sprite->holder);
  if (manager->slotStates) manager->slotStates[sprite->paletteSlot] = {};
  Heap_Free(sprite);
}

} // namespace QZ_NS
