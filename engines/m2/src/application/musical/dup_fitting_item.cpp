// The dressing room's props: the owned props with their normal and taken
// materials, the ring's order, the item lists and the drawn prop nodes.
#include "m2/dup_fitting.h"

#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"

#include "m2/billboard_actor.h"
#include "m2/g3d_object.h"
#include "m2/musical_draw.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"

namespace QZ_NS {

namespace {

enum : u32 {
  // The ids run from 0 to 249, so 999 less an id stays between 750 and 999. A prop's id therefore
  // can't lift its sort key into the next tier of 1000.
  OWNED_PROPS = 250,  // ids asked of the save
  TIER_STEP = 1000,
  KEY_ID_BASE = 999,
};

// The node's centre: its position, less the prop's offset turned by the
// drawing's rotation when the drawing uses the offset.
void Centre(const DupFittingItemNode *node, s32 *cx, s32 *cy) {
  *cx = node->x;
  *cy = node->y;
  // Without a drawing, or with the offset switched off, the stored position is already the centre.
  if (!node->draw || !MusItemDraw_GetUseOffset(node->draw)) return;
  MusItemOffset off;
  MusItemDraw_GetItemOffset(node->draw, &off);
  const u16 angle = MusItemDraw_GetRotation(node->draw);
  // Sine and cosine are fixed point with 4096 as one, so the turned offset is divided by 4096 to
  // return to dots.
  const s32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  *cx -= (off.x * c - off.y * s) / 4096;
  *cy -= (off.x * s + off.y * c) / 4096;
}

// Each 5-bit channel shifted right by 3.
void Darken(u8 *palette, u32 bytes) {
  // Colours are 16-bit little-endian and handled a byte at a time; testing i + 1 keeps an odd byte
  // count from reading past the end. White, 0x7FFF, becomes 3 in each channel, 0x0C63, and bit 15
  // is dropped.
  for (u32 i = 0; i + 1 < bytes; i += 2) {
    const u32 c = (u32)palette[i] | (u32)palette[i + 1] << 8;
    const u32 r = (c & 31) >> 3, g = ((c >> 5) & 31) >> 3, b = ((c >> 10) & 31) >> 3;
    const u32 d = r | g << 5 | b << 10;
    palette[i] = (u8)d;
    palette[i + 1] = (u8)(d >> 8);
  }
}

// Builds both looks of a prop from one texture in VRAM and two palettes. The normal material uses
// the palette uploaded with the resource, the taken one a darkened copy in its own palette space.
// If the load or the upload fails, neither material field is written.
void MakeMaterials(DupFitting *work, DupFittingEntry *e) {
  QJL_G3DRes *res = MusItemDraw_LoadTexResource(e->prop);
  if (!res) return;
  G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  if (tex && QJL_G3DResUploadTexData(res)) {
    const u32 texKey = QJL_G3DResGetTexVRAMHandle(res);
    const u32 plttKey = QJL_G3DResGetPltVRAMHandle(res);
    // plttSize counts units of 8 bytes.
    const u32 plttBytes = (u32)tex->plttSize << 3;
    const u32 taken = QVS_GfdAllocPlttVram(plttBytes, FALSE, 0);
    const MusItemEntry *item = MusItemData_GetItem(MusItemDraw_GetItemData(work->itemDraw), e->prop);
    const u8 code = (u8)MusItemData_GetTexSize(item);
    u16 w = 0, h = 0;
    BillboardActor_GetTexDimensions(code, &w, &h);
    e->normalMaterial = BillboardActorScene_AddMaterialExistTex(work->scene, texKey, plttKey, 0, code, (u8)w, (u8)h);
    // The normal palette has been uploaded by now, so darkening the copy in main memory doesn't
    // change it.
    if (u8 *palette = (u8 *)QJL_G3DResGetTexPaletteData(res)) Darken(palette, plttBytes);
    // The texture block must let go of its first palette key and take the new one before the load,
    // or the dark colours would overwrite the normal palette.
    QVS_G3dPlttReleasePlttKey(tex);
    QVS_G3dPlttSetPlttKey(tex, taken);
    QVS_G3dPlttLoad(tex, TRUE);
    e->takenMaterial = BillboardActorScene_AddMaterialExistTex(work->scene, texKey, taken, 0, code, (u8)w, (u8)h);
  }
  QJL_G3DResFree(res);
}

} // namespace

// ---- lists

DupFittingItemList *DupFittingItemList_Create(HeapID heap, u16 capacity) {
  // Only the heap and capacity are set here. The add methods rely on head, tail and count starting
  // at zero from the allocation.
  DupFittingItemList *list = (DupFittingItemList *)QJL_HeapAlloc(heap, sizeof(DupFittingItemList), TRUE);
  list->heapId = heap;
  list->capacity = capacity;
  return list;
}

// Frees the list alone; nodes still linked in it are not deleted.
void DupFittingItemList_Free(DupFittingItemList *list) { QJL_HeapFree(list); }

// The link lives in the node itself, so a node can be in one list at a time and must be removed
// before it is added elsewhere. A full list ignores the call and the node stays with the caller.
void DupFittingItemList_AddTail(DupFittingItemList *list, DupFittingItemNode *node) {
  if (list->count >= list->capacity) return;
  node->next = nullptr;
  if (list->tail) list->tail->next = node;
  else list->head = node;
  list->tail = node;
  list->count++;
}

void DupFittingItemList_AddHead(DupFittingItemList *list, DupFittingItemNode *node) {
  if (list->count >= list->capacity) return;
  node->next = list->head;
  list->head = node;
  // The first node of an empty list is its tail as well as its head.
  if (!list->tail) list->tail = node;
  list->count++;
}

// Walks from the head to find the previous node, since links run one way. A node that isn't in the
// list changes nothing, which lets Unlink try several lists in turn.
void DupFittingItemList_Remove(DupFittingItemList *list, DupFittingItemNode *node) {
  DupFittingItemNode *prev = nullptr;
  for (DupFittingItemNode *n = list->head; n; prev = n, n = n->next) {
    if (n != node) continue;
    if (prev) prev->next = n->next;
    else list->head = n->next;
    // Removing the only node leaves prev null, so head and tail both end up null.
    if (list->tail == n) list->tail = prev;
    n->next = nullptr;
    list->count--;
    return;
  }
}

DupFittingItemNode *DupFittingItemList_GetHead(const DupFittingItemList *list) { return list->head; }
u16 DupFittingItemList_GetCount(const DupFittingItemList *list) { return list->count; }
BOOL DupFittingItemList_IsFull(const DupFittingItemList *list) { return list->count == list->capacity; }

// ---- nodes

DupFittingItemNode *DupFittingItemNode_Create(HeapID heap, MusItemDrawSys *itemDraw, DupFittingEntry *entry,
                                              const VEC_Vec *pos) {
  // The position goes to the drawing only. The caller sets the node's own x and y, in dots, and
  // its scale.
  DupFittingItemNode *node = (DupFittingItemNode *)QJL_HeapAlloc(heap, sizeof(DupFittingItemNode), TRUE);
  node->entry = entry;
  node->draw = MusItemDraw_AddItemWithMaterial(itemDraw, entry->prop, (u16)entry->normalMaterial, pos);
  node->next = nullptr;
  node->frames = 0;
  node->equipPos = DUP_FITTING_EQUIP_NONE;
  return node;
}

// The node must be out of its list first, as UpdateMoves does, because the list would keep a link
// to freed memory.
void DupFittingItemNode_Delete(DupFittingItemNode *node, MusItemDrawSys *itemDraw) {
  if (node->draw) MusItemDraw_DelItem(itemDraw, node->draw);
  QJL_HeapFree(node);
}

// Puts on the normal material even when the entry is taken; DupFitting_RefreshRingMaterials
// chooses between the two.
void DupFittingItemNode_ChangeEntry(DupFittingItemNode *node, MusItemDrawSys *itemDraw, DupFittingEntry *entry) {
  node->entry = entry;
  if (node->draw) MusItemDraw_ChangeItem(itemDraw, node->draw, entry->prop, (u16)entry->normalMaterial);
}

DupFittingItemNode *DupFittingItemNode_GetNext(const DupFittingItemNode *node) { return node->next; }
DupFittingEntry *DupFittingItemNode_GetEntry(const DupFittingItemNode *node) { return node->entry; }
// UpdateCarousel records here the entry a ring node should show next. The shown entry and its
// drawing stay as they are until ChangeEntry is called.
void DupFittingItemNode_SetNextEntry(DupFittingItemNode *node, DupFittingEntry *entry) { node->nextEntry = entry; }
DupFittingEntry *DupFittingItemNode_GetNextEntry(const DupFittingItemNode *node) { return node->nextEntry; }
MusItemDrawWork *DupFittingItemNode_GetDraw(const DupFittingItemNode *node) { return node->draw; }
void DupFittingItemNode_SetPos(DupFittingItemNode *node, s32 x, s32 y) {
  // Changes the stored dots only; the drawing doesn't move until its own position is set.
  node->x = x;
  node->y = y;
}
void DupFittingItemNode_GetPos(const DupFittingItemNode *node, s32 *x, s32 *y) {
  *x = node->x;
  *y = node->y;
}
void DupFittingItemNode_SetOrigin(DupFittingItemNode *node, s32 x, s32 y) {
  node->originX = x;
  node->originY = y;
}
void DupFittingItemNode_GetOrigin(const DupFittingItemNode *node, s32 *x, s32 *y) {
  *x = node->originX;
  *y = node->originY;
}
// For a prop going back to the ring, this is the size it shrinks to by the end of its move.
void DupFittingItemNode_SetBaseScale(DupFittingItemNode *node, s32 scale) { node->baseScale = scale; }
s32 DupFittingItemNode_GetBaseScale(const DupFittingItemNode *node) { return node->baseScale; }
void DupFittingItemNode_SetScale(DupFittingItemNode *node, s32 scale) { node->scale = scale; }
s32 DupFittingItemNode_GetScale(const DupFittingItemNode *node) { return node->scale; }
// Frames left in a move, counted down by UpdateMoves; zero means the prop is at rest.
void DupFittingItemNode_SetFrames(DupFittingItemNode *node, u16 frames) { node->frames = frames; }
u16 DupFittingItemNode_GetFrames(const DupFittingItemNode *node) { return node->frames; }
void DupFittingItemNode_SetEquipPos(DupFittingItemNode *node, s32 position) { node->equipPos = position; }
s32 DupFittingItemNode_GetEquipPos(const DupFittingItemNode *node) { return node->equipPos; }

// Tests a square about the centre with its edges included, so the reach is the same in both axes.
BOOL DupFittingItemNode_IsAtPoint(const DupFittingItemNode *node, s32 x, s32 y) {
  s32 cx, cy;
  Centre(node, &cx, &cy);
  const s32 dx = x - cx, dy = y - cy;
  return dx >= -(s32)DUP_FITTING_HIT_DOTS && dx <= (s32)DUP_FITTING_HIT_DOTS && dy >= -(s32)DUP_FITTING_HIT_DOTS &&
         dy <= (s32)DUP_FITTING_HIT_DOTS;
}

u32 DupFittingItemNode_GetDistanceSq(const DupFittingItemNode *node, s32 x, s32 y) {
  s32 cx, cy;
  Centre(node, &cx, &cy);
  // Each difference is narrowed to 16 bits, so a square is at most 2^30 and the sum fits in 32
  // unsigned bits.
  const s32 dx = (s16)(x - cx), dy = (s16)(y - cy);
  return (u32)(dx * dx) + (u32)(dy * dy);
}

// ---- the inventory and the ring's order

void DupFitting_InitInventory(DupFitting *work, MusicalSave *save) {
  u16 n = 0;
  for (u32 p = 0; p < OWNED_PROPS && n < DUP_FITTING_ENTRIES; p++) {
    // Without a save no id passes and the inventory is empty. Ids are scanned upward, so entries
    // are in id order with no id twice.
    if (!save || !MusicalSave_HasProp(save, p)) continue;
    DupFittingEntry &e = work->entries[n++];
    e.prop = (u16)p;
    e.taken = 0;
    e.isNew = MusicalSave_IsPropNew(save, p) ? 1 : 0;
  }
  work->count = n;
  for (u32 i = n; i < DUP_FITTING_ENTRIES; i++) {
    work->entries[i].prop = DUP_FITTING_NO_PROP;
    work->entries[i].taken = 0;
  }
  // The draw system has to exist before the materials and the sort, since both read the item data
  // through it.
  work->itemDraw = MusItemDraw_InitSystem(work->scene, DUP_FITTING_DRAW_MAX, work->heapId);
  for (u32 i = 0; i < n; i++) MakeMaterials(work, &work->entries[i]);
  DupFitting_SortEntries(work, DUP_FITTING_GROUP_ALL, 0);
}

// A higher key comes earlier. Props of the group's category get tier 5, others wearable in the
// group 3 and the rest 1, with one more for a new prop. A new prop 10 of the category scores 6 *
// 1000 + 999 - 10 = 6989, and lower ids win within a tier.
u32 DupFitting_GetSortKey(const DupFitting *work, const DupFittingEntry *entry, u32 group) {
  const MusItemEntry *item = MusItemData_GetItem(MusItemDraw_GetItemData(work->itemDraw), entry->prop);
  u32 tier;
  if (MusItemData_IsCategoryOfGroup(item, group)) tier = 5;
  else if (MusItemData_CanEquipInGroup(item, group)) tier = 3;
  else tier = 1;
  if (entry->isNew) tier++;
  return tier * TIER_STEP + KEY_ID_BASE - entry->prop;
}

void DupFitting_SortEntries(DupFitting *work, u32 group, u32 start) {
  const u32 n = work->count;
  // Leaves before the remainders below would divide by zero.
  if (n == 0) return;
  // Refills the order from the entries, so an earlier filter leaves no trace.
  for (u32 i = 0; i < n; i++) work->sorted[(i + start) % n] = &work->entries[i];
  // A selection sort on a circle: rank i belongs at (start + i) % n. With five props and a start
  // of 3, the best goes to index 3, then 4, 0, 1 and 2. Any start works because of the remainder.
  for (u32 i = 0; i < n; i++) {
    const u32 p = (start + i) % n;
    u32 best = p;
    u32 bestKey = DupFitting_GetSortKey(work, work->sorted[p], group);
    for (u32 j = i + 1; j < n; j++) {
      const u32 q = (start + j) % n;
      const u32 key = DupFitting_GetSortKey(work, work->sorted[q], group);
      if (key > bestKey) {
        best = q;
        bestKey = key;
      }
    }
    if (best != p) {
      DupFittingEntry *t = work->sorted[p];
      work->sorted[p] = work->sorted[best];
      work->sorted[best] = t;
    }
  }
}

} // namespace QZ_NS
