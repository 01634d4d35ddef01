// The dress-up's items (accessory and backdrop pictures on software
// sprites), the nodes that put items or the creature into lists, the stage
// with its loose and attached lists, and the fashion counts the shelf is
// filled from. After a reported fault (full pool, missing item or sprite,
// wrong kind) an operation answers none and touches nothing through it.
#include <cstring>
#include <initializer_list>

#include "f/dress_up.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/services.h"
#include "f/software_sprite.h"
#include "f/system.h"
#include "f/voskel_sprite.h"
#include "g2d/g2d_data.h"

namespace QZ_NS {

namespace {

// The four edges are the stage's fixed screen rectangle. BACKDROP_PICTURES is where backdrop
// entries start in arrays that hold accessories first, both the pictures and the counts.
// NO_BACKDROP is one past the last valid backdrop id, so it doubles as the mark of an empty shelf
// place.
enum : s32 {
  STAGE_TOP = 18,
  STAGE_BOTTOM = 143,
  STAGE_LEFT = 138,
  STAGE_RIGHT = 246,
  CREATURE_HALF = (s32)DRESS_UP_CREATURE_SIZE / 2,
  BACKDROP_PICTURES = (s32)DRESS_UP_ACCESSORY_KINDS,
  NO_BACKDROP = (s32)DRESS_UP_BACKDROPS,
};

// The square pictures' transparent rims that do not count for attachment.
s32 Margin(s32 size) { return size == 32 ? 10 : size == 64 ? 20 : 0; }

TouchScreenHitTable ItemRect(const SoftwareSprite *s) {
  TouchScreenHitTable r;
  r.rect.top = (u8)s->y;
  r.rect.bottom = (u8)(s->y + s->height);
  r.rect.left = (u8)s->x;
  r.rect.right = (u8)(s->x + s->width);
  return r;
}

TouchScreenHitTable StageRect() {
  TouchScreenHitTable r;
  r.rect.top = STAGE_TOP;
  r.rect.bottom = STAGE_BOTTOM;
  r.rect.left = STAGE_LEFT;
  r.rect.right = STAGE_RIGHT;
  return r;
}

// Answers null for a creature or an unknown kind, so callers use it to tell items from the
// creature. It reads the node without a null check; the node operations call Known first for that.
DressUpItem *Item(const DressUpNode *node) {
  if (node->kind == DRESS_UP_NODE_ACCESSORY || node->kind == DRESS_UP_NODE_BACKDROP) return (DressUpItem *)node->object;
  return nullptr;
}

DressUpCreature *Creature(const DressUpNode *node) {
  return node->kind == DRESS_UP_NODE_CREATURE ? (DressUpCreature *)node->object : nullptr;
}

// A node of no known kind, or with nothing in it, is a caller's fault.
BOOL Known(const DressUpNode *node) {
  if (node && node->object && (Item(node) || Creature(node))) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

// The guard that the item operations go through. An item without a sprite is a free pool slot, so
// one that reaches this point is reported as a fault.
const SoftwareSprite *ItemSprite(const DressUpItem *item) {
  if (item && item->sprite) return item->sprite;
  ErrorHandling_AssertFail();
  return nullptr;
}

// The head is a sentinel in a ring: an empty list points at itself. Linking and unlinking
// therefore need no null checks at either end, and a walk stops when it is back at the head.
void ListInit(DressUpNode *head) {
  std::memset(head, 0, sizeof *head);
  head->next = head->prev = head;
}

// Samples a 4 by 4 grid over the node's opaque box and asks the creature's picture about each
// point. A 32-pixel item has 10-pixel margins, so its box spans 12 and the samples lie at offsets
// 10, 14, 18 and 22. A detail that falls between grid points is not seen.
BOOL Touches(const DressStage *stage, const DressUpNode *node, G2dCharacterData *const *pictures) {
  const DressUpBox b = DressUpNode_GetOpaqueBox(node);
  const u32 h = (u32)(b.bottom - b.top) / 3, w = (u32)(b.right - b.left) / 3;
  // The last sample is the box edge itself, not three times the step, so the rounding of the
  // division by 3 cannot pull the grid short of it.
  const s32 ys[4] = {b.top, b.top + (s32)h, b.top + 2 * (s32)h, b.bottom};
  const s32 xs[4] = {b.left, b.left + (s32)w, b.left + 2 * (s32)w, b.right};
  BOOL hit = FALSE;
  for (u32 k = 0; k < 16; k++)
    if (DressUpCreature_HitsPoint(&stage->creature, xs[k / 4], ys[k % 4], pictures[DRESS_UP_PICTURE_CREATURE]))
      hit = TRUE;
  return hit;
}

}  // namespace

// ---------------------------------------------------------------- items

DressUpItemPool *DressUpItemPool_New(s32 count, u32 heapID) {
  // A negative count is treated as zero, and at least one slot is allocated even then. The stored
  // count stays 0 in that case, so DressUpItem_New never hands out the spare slot.
  DressUpItemPool *pool = (DressUpItemPool *)Heap_Alloc(heapID, sizeof *pool);
  if (!pool) return nullptr;
  const s32 n = count > 0 ? count : 0;
  pool->slots = (DressUpItem *)Heap_Alloc(heapID, (u32)(sizeof(DressUpItem) * (n ? n : 1)));
  if (!pool->slots) {
    Heap_Free(pool);
    return nullptr;
  }
  // A null sprite is what marks a slot as free, so zeroing the slots makes the whole pool
  // available.
  std::memset(pool->slots, 0, sizeof(DressUpItem) * (n ? n : 1));
  pool->count = n;
  return pool;
}

// Releases the memory alone. Sprites that items still hold are not reset here.
void DressUpItemPool_Free(DressUpItemPool *pool) {
  if (!pool) return;
  Heap_Free(pool->slots);
  Heap_Free(pool);
}

// Takes the first slot without a sprite. A null pool skips the search and ends in the same report
// as a full one.
DressUpItem *DressUpItem_New(const DressUpItemTemplate *tmpl) {
  DressUpItemPool *pool = tmpl->pool;
  DressUpItem *item = nullptr;
  for (s32 i = 0; pool && i < pool->count && !item; i++)
    if (!pool->slots[i].sprite) item = &pool->slots[i];
  if (!item) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const SoftwareSpriteTemplate st = {
      tmpl->manager, tmpl->chars, tmpl->palette, (s16)tmpl->x, (s16)tmpl->y, 0, 31, 0, (u16)tmpl->paletteSlot};
  SoftwareSprite *sprite = SoftwareSprite_Load(&st);
  // The slot has not been written yet, so a failed load leaves it free. Storing the sprite below
  // is what claims it.
  if (!sprite) return nullptr;
  item->id = tmpl->id;
  item->sprite = sprite;
  return item;
}

void DressUpItem_GetPosition(const DressUpItem *item, s32 *x, s32 *y) {
  const SoftwareSprite *s = ItemSprite(item);
  *x = s ? s->x : 0;
  *y = s ? s->y : 0;
}

void DressUpItem_SetPosition(DressUpItem *item, s32 x, s32 y) {
  if (ItemSprite(item)) SoftwareSprite_SetPosition(item->sprite, (s16)x, (s16)y);
}

void DressUpItem_GetSize(const DressUpItem *item, s32 *width, s32 *height) {
  const SoftwareSprite *s = ItemSprite(item);
  *width = s ? s->width : 0;
  *height = s ? s->height : 0;
}

// Each axis is looked up by its own size: a 64 by 32 item gets 20 across and 10 down. A missing
// sprite gives size 0 and so margin 0.
void DressUpItem_GetMargins(const DressUpItem *item, s32 *x, s32 *y) {
  s32 w, h;
  DressUpItem_GetSize(item, &w, &h);
  *x = Margin(w);
  *y = Margin(h);
}

void DressUpItem_SetVisible(DressUpItem *item, u32 visible) {
  if (ItemSprite(item)) SoftwareSprite_SetVisible(item->sprite, visible);
}

void DressUpItem_SetPriority(DressUpItem *item, s32 priority) {
  if (ItemSprite(item)) SoftwareSprite_SetPriority(item->sprite, priority);
}

s32 DressUpItem_GetPriority(const DressUpItem *item) {
  const SoftwareSprite *s = ItemSprite(item);
  return s ? s->priority : 0;
}

BOOL DressUpItem_IsTouchHeld(const DressUpItem *item) {
  const SoftwareSprite *s = ItemSprite(item);
  if (!s) return FALSE;
  const TouchScreenHitTable r = ItemRect(s);
  return TouchScreen_LocationHeld(&r);
}

BOOL DressUpItem_ContainsPoint(const DressUpItem *item, s32 x, s32 y) {
  const SoftwareSprite *s = ItemSprite(item);
  // Negative coordinates are refused before the casts below, which would turn them into huge
  // unsigned values.
  if (!s || x < 0 || y < 0) return FALSE;
  const TouchScreenHitTable r = ItemRect(s);
  return TouchScreen_IsTouchInHitTable(&r, (u32)x, (u32)y);
}

// Succeeds when a pixel other than 0 lies in an 8 by 8 window around the stylus, so thin shapes
// are easier to pick up. The offsets run from the sprite's corner to the stylus and are written as
// soon as the rectangle is hit, even if the pixel test then fails.
BOOL DressUpItem_CheckTouch(const DressUpItem *item, s32 *xOffset, s32 *yOffset, const G2dCharacterData *picture) {
  if (!DressUpItem_IsTouchHeld(item)) return FALSE;
  *xOffset = (s32)gSystem.touchX - item->sprite->x;
  *yOffset = (s32)gSystem.touchY - item->sprite->y;
  // The window reaches 4 pixels up and left of the stylus, 3 down and right.
  for (s32 y = *yOffset - 4; y <= *yOffset + 3; y++) {
    // Near the top or left edge the window reaches outside the picture. With a touch at row 2 it
    // starts at row -2, and rows -2 and -1 are skipped.
    if (y < 0) continue;
    for (s32 x = *xOffset - 4; x <= *xOffset + 3; x++)
      if (x >= 0 && CharacterData_PixelEquals(picture, x, y, 0) == 0) return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- nodes and lists

void DressUpNodePool_Init(DressUpNodePool *pool, s32 count, u32 heapID) {
  const s32 n = count > 0 ? count : 0;
  pool->nodes = (DressUpNode *)Heap_Alloc(heapID, (u32)(sizeof(DressUpNode) * (n ? n : 1)));
  // After a failed allocation the count is 0, so DressUpNodePool_Take reports a full pool instead
  // of reading through a null array.
  pool->count = pool->nodes ? n : 0;
  if (pool->nodes) std::memset(pool->nodes, 0, sizeof(DressUpNode) * (n ? n : 1));
}

// Leaves the pool empty, so a second call does nothing. Lists that still link these nodes must be
// cleared before this, since clearing writes into the nodes.
void DressUpNodePool_Free(DressUpNodePool *pool) {
  if (pool->nodes) Heap_Free(pool->nodes);
  pool->nodes = nullptr;
  pool->count = 0;
}

// A node is free while its object is null, which is why a null object is refused: its node would
// still look free. The node comes back unlinked, and the caller puts it into a list.
DressUpNode *DressUpNodePool_Take(DressUpNodePool *pool, void *object, s32 kind) {
  for (s32 i = 0; object && i < pool->count; i++)
    if (!pool->nodes[i].object) {
      pool->nodes[i].object = object;
      pool->nodes[i].kind = kind;
      return &pool->nodes[i];
    }
  ErrorHandling_AssertFail();
  return nullptr;
}

// The node must not be in a list already. Passing a list's head puts it at the front; passing the
// head's prev puts it at the end.
void DressUpNode_InsertAfter(DressUpNode *node, DressUpNode *where) {
  node->prev = where;
  // The old successor is read here, before the last line overwrites where's next link.
  node->next = where->next;
  where->next->prev = node;
  where->next = node;
}

// The node keeps its own stale links and its object, so it stays taken in the pool. It has to be
// inserted again before it is unlinked a second time.
void DressUpNode_Unlink(DressUpNode *node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

void DressUpList_Clear(DressUpNode *head) {
  for (DressUpNode *n = head->next; n != head;) {
    // The successor is saved first because the memset wipes the links. That same memset clears the
    // object, which returns the node to its pool; the object itself is not released.
    DressUpNode *next = n->next;
    DressUpNode_Unlink(n);
    std::memset(n, 0, sizeof *n);
    n = next;
  }
}

void DressUpList_Move(DressUpNode *head, s32 dx, s32 dy) {
  for (DressUpNode *n = head->next; n != head; n = n->next) {
    s32 x, y;
    DressUpNode_GetPosition(n, &x, &y);
    DressUpNode_SetPosition(n, x + dx, y + dy);
  }
}

// Nodes are placed by their top left corner, while the creature is placed by its centre. Half the
// creature's size is taken off here and added back in DressUpNode_SetPosition, so lists can treat
// both kinds alike.
void DressUpNode_GetPosition(const DressUpNode *node, s32 *x, s32 *y) {
  *x = *y = 0;
  if (!Known(node)) return;
  if (Item(node)) return DressUpItem_GetPosition(Item(node), x, y);
  DressUpCreature_GetPosition(Creature(node), x, y);
  *x -= CREATURE_HALF;
  *y -= CREATURE_HALF;
}

void DressUpNode_SetPosition(DressUpNode *node, s32 x, s32 y) {
  if (!Known(node)) return;
  if (Item(node)) return DressUpItem_SetPosition(Item(node), x, y);
  DressUpCreature_SetPosition(Creature(node), x + CREATURE_HALF, y + CREATURE_HALF);
}

void DressUpNode_GetSize(const DressUpNode *node, s32 *width, s32 *height) {
  *width = *height = 0;
  if (!Known(node)) return;
  if (Item(node)) return DressUpItem_GetSize(Item(node), width, height);
  DressUpCreature_GetSize(width, height);
}

// An item's margins are the same on opposite sides, so two values fill all four. The creature
// supplies four separate ones.
void DressUpNode_GetMargins(const DressUpNode *node, s32 *left, s32 *right, s32 *top, s32 *bottom) {
  *left = *right = *top = *bottom = 0;
  if (!Known(node)) return;
  if (Item(node)) {
    DressUpItem_GetMargins(Item(node), left, top);
    *right = *left;
    *bottom = *top;
    return;
  }
  const DressUpCreatureMargins m = DressUpCreature_GetMargins(Creature(node));
  *left = m.left;
  *right = m.right;
  *top = m.top;
  *bottom = m.bottom;
}

void DressUpNode_SetPriority(DressUpNode *node, s32 priority) {
  if (!Known(node)) return;
  if (Item(node)) return DressUpItem_SetPriority(Item(node), priority);
  DressUpCreature_SetPriority(Creature(node), priority);
}

s32 DressUpNode_GetPriority(const DressUpNode *node) {
  if (!Known(node)) return 0;
  return Item(node) ? DressUpItem_GetPriority(Item(node)) : DressUpCreature_GetPriority(Creature(node));
}

// An x of -1 asks about the live touch instead of a given point, and y is then ignored.
BOOL DressUpNode_ContainsPoint(const DressUpNode *node, s32 x, s32 y) {
  if (!Known(node)) return FALSE;
  if (Item(node)) return x == -1 ? DressUpItem_IsTouchHeld(Item(node)) : DressUpItem_ContainsPoint(Item(node), x, y);
  return x == -1 ? DressUpCreature_IsTouchHeld(Creature(node)) : DressUpCreature_ContainsPoint(Creature(node), x, y);
}

BOOL DressUpNode_CheckTouch(const DressUpNode *node, s32 *xOffset, s32 *yOffset, G2dCharacterData *const *pictures) {
  if (!Known(node)) return FALSE;
  const DressUpItem *item = Item(node);
  if (!item) return DressUpCreature_CheckTouch(Creature(node), xOffset, yOffset, pictures[DRESS_UP_PICTURE_CREATURE]);
  // The picture array holds accessories first and backdrops after them, so backdrop 2 uses entry
  // BACKDROP_PICTURES + 2.
  const s32 slot = item->id + (node->kind == DRESS_UP_NODE_BACKDROP ? BACKDROP_PICTURES : 0);
  const s32 last = node->kind == DRESS_UP_NODE_BACKDROP ? BACKDROP_PICTURES + NO_BACKDROP : BACKDROP_PICTURES;
  // The id needs its own test for negatives: backdrop -1 would give slot BACKDROP_PICTURES - 1,
  // which is in range but belongs to an accessory.
  if (item->id < 0 || slot >= last) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return DressUpItem_CheckTouch(item, xOffset, yOffset, pictures[slot]);
}

// Shrinks the full square by its margins. A 32-pixel item at x 150, y 40 gives top 50, bottom 62,
// left 160 and right 172.
DressUpBox DressUpNode_GetOpaqueBox(const DressUpNode *node) {
  s32 x, y, w, h, l, r, t, b;
  DressUpNode_GetPosition(node, &x, &y);
  DressUpNode_GetSize(node, &w, &h);
  DressUpNode_GetMargins(node, &l, &r, &t, &b);
  return {y + t, y + h - b, x + l, x + w - r};
}

// This is the centre of the full square, not of the opaque box, with odd sizes rounded down.
void DressUpNode_GetCentre(const DressUpNode *node, s32 *x, s32 *y) {
  s32 w, h;
  DressUpNode_GetPosition(node, x, y);
  DressUpNode_GetSize(node, &w, &h);
  *x += w / 2;
  *y += h / 2;
}

// Gives the shift that brings the opaque box back onto the stage, or 0 on an axis where it already
// fits. A left edge at 130 gives 8; a right edge at 250 gives -4. If both sides stick out, the
// left or top edge decides.
void DressUpNode_GetStageCorrection(const DressUpNode *node, s32 *dx, s32 *dy) {
  const DressUpBox b = DressUpNode_GetOpaqueBox(node);
  *dx = b.left < STAGE_LEFT ? STAGE_LEFT - b.left : b.right > STAGE_RIGHT ? STAGE_RIGHT - b.right : 0;
  *dy = b.top < STAGE_TOP ? STAGE_TOP - b.top : b.bottom > STAGE_BOTTOM ? STAGE_BOTTOM - b.bottom : 0;
}

// ---------------------------------------------------------------- the stage

void DressStage_Init(DressStage *stage, const DressStageTemplate *tmpl) {
  std::memset(stage, 0, sizeof *stage);
  stage->nodePool = tmpl->nodePool;
  stage->manager = tmpl->manager;
  stage->charTable = tmpl->charTable;
  stage->paletteTable = tmpl->paletteTable;
  stage->paletteSlots = tmpl->paletteSlots;
  stage->creatureSprites = tmpl->creatureSprites;
  stage->bgConfig = tmpl->bgConfig;
  stage->itemPool = tmpl->itemPool;
  stage->limit = tmpl->limit;
  ListInit(&stage->loose);
  ListInit(&stage->attached);
  // The creature is a member of the stage, so its node can be taken before its sprite exists. It
  // goes into the attached list without raising the count, so it does not use up the limit.
  DressUpNode *node = DressUpNodePool_Take(stage->nodePool, &stage->creature, DRESS_UP_NODE_CREATURE);
  if (node) DressUpNode_InsertAfter(node, &stage->attached);
}

// Differs from the symmetric variant in the margin mode alone. The margins shape the creature's
// opaque box and so its stage correction.
void DressStage_CreateCreature(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl, u32 heapID) {
  DressUpCreature_Create(&stage->creature, stage->creatureSprites, creature, tmpl, heapID, DRESS_UP_MARGINS_OPAQUE_BOX);
}

void DressStage_CreateCreatureSymmetric(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl, u32 heapID) {
  DressUpCreature_Create(&stage->creature, stage->creatureSprites, creature, tmpl, heapID, DRESS_UP_MARGINS_SYMMETRIC);
}

// Here x and y are the creature's centre, unlike the corner that DressUpNode_SetPosition takes.
void DressStage_CreateCreatureAt(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl, s32 x, s32 y,
                                 s32 priority, u32 heapID) {
  DressStage_CreateCreature(stage, creature, tmpl, heapID);
  DressUpCreature_SetPriority(&stage->creature, priority);
  DressUpCreature_SetPosition(&stage->creature, x, y);
}

void DressStage_Free(DressStage *stage) {
  DressUpCreature_Delete(&stage->creature);
  // A zeroed stage has null links instead of rings, and walking those would read through null. The
  // test covers a stage that was cleared but not initialised.
  if (stage->loose.next) DressUpList_Clear(&stage->loose);
  if (stage->attached.next) DressUpList_Clear(&stage->attached);
  // The nodes are back in the shared pool by now, so that pool must outlive the stage. Items the
  // nodes held keep their sprites and their slots in the item pool.
  std::memset(stage, 0, sizeof *stage);
}

BOOL DressStage_AddAccessory(DressStage *stage, s32 id, s32 x, s32 y, s32 priority) {
  // A full stage is an ordinary refusal and is not reported, unlike a bad id. The id must be
  // checked before it indexes the character and palette slot tables below.
  if (stage->count >= stage->limit) return FALSE;
  if (id < 0 || id >= BACKDROP_PICTURES) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const DressUpItemTemplate t = {
      stage->itemPool, stage->manager, stage->charTable[id], stage->paletteTable[0], x, y, id, stage->paletteSlots[id]};
  DressUpItem *item = DressUpItem_New(&t);
  if (!item) return FALSE;
  DressUpNode *node = DressUpNodePool_Take(stage->nodePool, item, DRESS_UP_NODE_ACCESSORY);
  if (!node) {
    // The item goes back to its pool with its sprite.
    SoftwareSprite_Reset(item->sprite);
    std::memset(item, 0, sizeof *item);
    return FALSE;
  }
  DressUpItem_SetPriority(item, priority);
  // New accessories start at the front of the loose list; no attachment test is made here.
  DressUpNode_InsertAfter(node, &stage->loose);
  stage->count++;
  return TRUE;
}

// Takes a node that is not in a list and files it by contact with the creature. It goes to the
// front of its list, ahead of the creature when attached. On refusal the node stays unlinked and
// remains the caller's.
BOOL DressStage_TryAddNode(DressStage *stage, DressUpNode *node, G2dCharacterData *const *pictures) {
  if (stage->count >= stage->limit) return FALSE;
  DressUpNode_InsertAfter(node, Touches(stage, node, pictures) ? &stage->attached : &stage->loose);
  stage->count++;
  return TRUE;
}

// Works for either list, because unlinking needs no head. The node stays taken with its object, so
// it can be handed to DressStage_TryAddNode again.
void DressStage_RemoveNode(DressStage *stage, DressUpNode *node) {
  DressUpNode_Unlink(node);
  stage->count--;
}

// Links the node behind the last attached one; in an empty list the head's prev is the head
// itself. Neither the limit nor the count is involved.
void DressStage_AppendAttached(DressStage *stage, DressUpNode *node) {
  DressUpNode_InsertAfter(node, stage->attached.prev);
}

void DressStage_MoveAll(DressStage *stage, s32 dx, s32 dy) {
  DressUpList_Move(&stage->attached, dx, dy);
  DressUpList_Move(&stage->loose, dx, dy);
}

void DressStage_MoveAttached(DressStage *stage, s32 dx, s32 dy) { DressUpList_Move(&stage->attached, dx, dy); }

// Shifts everything by the difference between the two points: from x 10 to x 50 moves each node by
// -10 and then 50, 40 in all. Nodes keep their places relative to each other.
void DressStage_Relocate(DressStage *stage, s32 fromX, s32 fromY, s32 toX, s32 toY) {
  DressStage_MoveAll(stage, -fromX, -fromY);
  DressStage_MoveAll(stage, toX, toY);
}

void DressStage_UpdatePriorities(DressStage *stage) { DressStage_AssignPriorities(stage, -1); }

// Numbers fall from the front of the attached list to the end of the loose one, with a gap between
// the lists. With start -1 and three attached nodes, these get -1, -2 and -3, and the loose ones
// begin at -12.
void DressStage_AssignPriorities(DressStage *stage, s32 start) {
  s32 p = start;
  for (DressUpNode *n = stage->attached.next; n != &stage->attached; n = n->next) DressUpNode_SetPriority(n, p--);
  p -= 8;
  for (DressUpNode *n = stage->loose.next; n != &stage->loose; n = n->next) DressUpNode_SetPriority(n, p--);
}

// Adds the same amount to each node, so the order and the gap set by DressStage_AssignPriorities
// survive.
void DressStage_OffsetPriorities(DressStage *stage, s32 delta) {
  for (DressUpNode *head : {&stage->attached, &stage->loose})
    for (DressUpNode *n = head->next; n != head; n = n->next)
      DressUpNode_SetPriority(n, DressUpNode_GetPriority(n) + delta);
}

// The rectangle is fixed, so the stage argument plays no part in the answer.
BOOL DressStage_IsTouchHeld(const DressStage *) {
  const TouchScreenHitTable r = StageRect();
  return TouchScreen_LocationHeld(&r);
}

BOOL DressStage_ContainsPoint(const DressStage *, s32 x, s32 y) {
  const TouchScreenHitTable r = StageRect();
  return x >= 0 && y >= 0 && TouchScreen_IsTouchInHitTable(&r, (u32)x, (u32)y);
}

// Searches in the same order in which priorities are handed out, so where pictures overlap the
// front node wins. Use the offsets only when a node is returned, since a failed check may have
// written them too.
DressUpNode *DressStage_FindTouchedNode(DressStage *stage, s32 *xOffset, s32 *yOffset,
                                        G2dCharacterData *const *pictures) {
  for (DressUpNode *head : {&stage->attached, &stage->loose})
    for (DressUpNode *n = head->next; n != head; n = n->next)
      if (DressUpNode_CheckTouch(n, xOffset, yOffset, pictures)) return n;
  return nullptr;
}

void DressStage_DrawBackdrop(DressStage *stage, u32 backdrop, u32 heapID) {
  if (backdrop >= DRESS_UP_BACKDROPS) {
    ErrorHandling_AssertFail();
    return;
  }
  // Each backdrop owns a group of four consecutive archive entries, of which the first three are
  // used here. Backdrop 3 uses 146, 147 and 148.
  const BgTilemapTemplate t = {stage->bgConfig,
                               DRESS_UP_ARCHIVE,
                               134 + 4 * backdrop,
                               135 + 4 * backdrop,
                               136 + 4 * backdrop,
                               136,
                               16,
                               2,
                               1,
                               13,
                               0,
                               heapID};
  BgTilemap_Show(&stage->backdrop, &t);
  stage->backdropId = backdrop;
}

// backdropId keeps its last value, so it does not tell whether a backdrop is showing.
void DressStage_ClearBackdrop(DressStage *stage) { BgTilemap_Clear(&stage->backdrop); }

// Gives the creature's centre, without the corner adjustment that DressUpNode_GetPosition makes.
void DressStage_GetCreaturePosition(const DressStage *stage, s32 *x, s32 *y) {
  DressUpCreature_GetPosition(&stage->creature, x, y);
}

// Counts the nodes added under the limit; the creature node from DressStage_Init is not among
// them.
s32 DressStage_GetCount(const DressStage *stage) { return stage->count; }

// Finds one shift for the whole attached group by keeping, on each axis separately, the correction
// of largest size. Corrections of 5 and 8 give 8, which brings both pieces in. With opposite signs
// the larger wins, and on a tie the earlier node's value stays.
void DressStage_GetAttachedCorrection(const DressStage *stage, s32 *dx, s32 *dy) {
  *dx = *dy = 0;
  for (const DressUpNode *n = stage->attached.next; n != &stage->attached; n = n->next) {
    s32 cx, cy;
    DressUpNode_GetStageCorrection(n, &cx, &cy);
    if ((cx < 0 ? -cx : cx) > (*dx < 0 ? -*dx : *dx)) *dx = cx;
    if ((cy < 0 ? -cy : cy) > (*dy < 0 ? -*dy : *dy)) *dy = cy;
  }
}

void DressStage_SetColour(DressStage *stage, u16 colour) {
  for (DressUpNode *head : {&stage->attached, &stage->loose})
    for (DressUpNode *n = head->next; n != head; n = n->next) {
      // Items take the packed colour whole. The creature needs it split into five-bit parts with
      // red highest: 0x7C1F gives red 31, green 0 and blue 31. A creature without a sprite is
      // passed over silently, because its node is listed before the sprite is created.
      if (DressUpItem *item = Item(n)) {
        if (ItemSprite(item)) SoftwareSprite_SetDiffuse(item->sprite, colour);
      } else if (DressUpCreature *c = Creature(n); c && c->sprite) {
        VoskelSprite_SetAttribute(c->sprite, VOSKEL_SPRITE_ATTR_DIFFUSE_R, (colour >> 10) & 0x1F);
        VoskelSprite_SetAttribute(c->sprite, VOSKEL_SPRITE_ATTR_DIFFUSE_G, (colour >> 5) & 0x1F);
        VoskelSprite_SetAttribute(c->sprite, VOSKEL_SPRITE_ATTR_DIFFUSE_B, colour & 0x1F);
      }
    }
}

// ---------------------------------------------------------------- fashion counts

void FashionCounts_Load(const FashionCase *fashionCase, s32 *counts) {
  for (u32 id = 0; id < DRESS_UP_ACCESSORY_KINDS; id++)
    counts[id] = (s32)FashionCase_GetAccessoryCount(fashionCase, id);
  // Each position is marked empty first, because the saved order may leave some unfilled.
  for (u32 p = 0; p < DRESS_UP_BACKDROPS; p++) counts[BACKDROP_PICTURES + p] = NO_BACKDROP;
  for (u32 b = 0; b < DRESS_UP_BACKDROPS; b++) {
    // The order comes from the save: one beyond the shelf is left off it.
    const u32 s = FashionCase_GetBackdropCount(fashionCase, b);
    // The saved value is used as a position, so the table is inverted here: if backdrop 5 has
    // value 2, position 2 receives 5. When two backdrops claim one position, the higher id stays.
    if (s < DRESS_UP_BACKDROPS) counts[BACKDROP_PICTURES + s] = (s32)b;
  }
}

s32 FashionCounts_GetAccessoryCount(const s32 *counts, u32 id) {
  if (id < DRESS_UP_ACCESSORY_KINDS) return counts[id];
  ErrorHandling_AssertFail();
  return 0;
}

// NO_BACKDROP is the answer both for an empty place and, after a report, for a position outside
// the shelf.
s32 FashionCounts_GetBackdropAt(const s32 *counts, u32 position) {
  if (position < DRESS_UP_BACKDROPS) return counts[BACKDROP_PICTURES + position];
  ErrorHandling_AssertFail();
  return NO_BACKDROP;
}

// The reverse of FashionCounts_GetBackdropAt. DRESS_UP_BACKDROPS means the backdrop is not on the
// shelf, so check the result before using it as a position. Searching for NO_BACKDROP finds the
// first empty place.
u32 FashionCounts_FindBackdropPosition(const s32 *counts, u32 backdrop) {
  for (u32 p = 0; p < DRESS_UP_BACKDROPS; p++)
    if (counts[BACKDROP_PICTURES + p] == (s32)backdrop) return p;
  return DRESS_UP_BACKDROPS;
}

}  // namespace QZ_NS
