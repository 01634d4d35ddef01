// The field's sprite manager. Everything it loads is recorded in its own
// per-kind object lists, so that a release gives back every resource and
// transfer task; a resource id already held is never loaded twice.
#include "e/field_sprite_manager.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

// These values index the managers, the object lists, the resDat members and the counts alike, so
// their order is fixed by that data. The two multi kinds come last so that a manager without them
// can simply stop at four.
enum : u32 { KIND_CHAR = 0, KIND_PLTT = 1, KIND_CELL = 2, KIND_ANIM = 3, KIND_MULTI_CELL = 4, KIND_MULTI_ANIM = 5 };
// In resDat the header table's member follows the six kinds, at index 6.
enum : u32 { RES_DAT_HEADERS = SPRITE_RES_TYPES, DISPLAY_LOWER = 2 };

constexpr FX_fx32 kFxOne = 4096;
// Positions are fixed point with 4096 as one pixel. The lower screen's sprites lie 192 pixels
// further down in the same space.
constexpr FX_fx32 kLowerScreenY = 192 * kFxOne;

// The heap id is kept because later loads and sprites allocate from it, so an init function must
// run before any of them.
void InitSpriteList(FieldSpriteManager *m, u32 spriteCount, u32 heapId) {
  m->spriteList = G2dRenderer_Init((s32)spriteCount, &m->renderer, heapId);
  m->heapId = (u16)heapId;
}

// The kind's manager when it holds no object of that id yet.
SpriteResourceCollection *FreshId(FieldSpriteManager *m, u32 kind, s32 resId) {
  // A null manager, a kind past kindCount and an empty slot all end up as null here and are
  // refused together with an id already in use.
  SpriteResourceCollection *c = m && kind < m->kindCount ? m->managers[kind] : nullptr;
  if (!c || SpriteResourceCollection_Find(c, resId)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": field sprite resource %d of kind %u refused\n", (int)resId,
                 (unsigned)kind);
    QJX_AssertFail();
    return nullptr;
  }
  return c;
}

// Stores the object or, when its list is full, gives it back at once.
BOOL Keep(FieldSpriteManager *m, u32 kind, QJX2DGfxResObj *obj) {
  // On FALSE the object has been destroyed, so the caller must not touch it again.
  if (TryAddSpriteResourceToObjList(m->objLists[kind], obj)) return TRUE;
  QJX_AssertFail();
  DestroySingle2DGfxResObj(m->managers[kind], obj);
  return FALSE;
}

// A load that found nothing is a failed check.
QJX2DGfxResObj *Loaded(QJX2DGfxResObj *obj) {
  // The null is passed on, so each caller still has to test the result.
  if (!obj) QJX_AssertFail();
  return obj;
}

FX_fx32 LowerOffset(u32 display) { return display == DISPLAY_LOWER ? kLowerScreenY : 0; }

// Takes things down in the reverse order of their use: sprites, then the headers they were made
// from, then transfer tasks while their objects are still listed, then lists before managers.
// Every pointer is tested and then cleared, so a half-built manager can be released and a second
// release finds nothing to do.
void Release(FieldSpriteManager *m) {
  if (m->spriteList) SpriteList_Delete(m->spriteList);
  m->spriteList = nullptr;
  if (m->headerList) SpriteResourceHeaderList_Destroy(m->headerList);
  m->headerList = nullptr;
  if (m->objLists[KIND_CHAR]) SpriteTransfer_DeleteAllCharTransferTasks(m->objLists[KIND_CHAR]);
  if (m->objLists[KIND_PLTT]) SpriteTransfer_DeleteAllPlttTransferTasks(m->objLists[KIND_PLTT]);
  for (u32 k = 0; k < SPRITE_RES_TYPES; k++) {
    if (m->objLists[k]) Delete2DGfxResObjList(m->objLists[k]);
    if (m->managers[k]) Destroy2DGfxResObjMan(m->managers[k]);
    m->objLists[k] = nullptr;
    m->managers[k] = nullptr;
  }
}

} // namespace

// The scale of sprites made from the header list.
QZ_MACHDATA static VEC_Vec sFieldSpriteScale;
VAZ_ROM_TABLE("field_sprite_manager_sFieldSpriteScale", sFieldSpriteScale, "s32*3");

// Builds everything from archive members named in resDat: one resource list for each kind, then
// the sprite header table. With four kinds, slots 4 and 5 are not written, so the manager must
// come in zeroed for Release to read them.
void FieldSpriteManager_InitWithResDat(FieldSpriteManager *m, const u16 *resDat, u32 spriteCount, u32 heapId) {
  if (!m || !resDat) {
    QJX_AssertFail();
    return;
  }
  InitSpriteList(m, spriteCount, heapId);
  // The marker in the multi-cell place means that neither multi kind exists; both are then
  // skipped.
  m->kindCount = resDat[KIND_MULTI_CELL] == SPRITE_NO_MULTICELL ? 4 : 6;
  VARC *varc = VARC_New(SPRITE_LIST_ARCHIVE, heapId);
  if (!varc) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no sprite resource list archive\n");
    return;
  }
  QJX2DGfxResHeader headers[SPRITE_RES_TYPES];
  // A kind whose member is empty or finds no memory is skipped in the loop below and keeps this
  // zeroed header.
  std::memset(headers, 0, sizeof headers);
  for (u32 k = 0; k < m->kindCount; k++) {
    const u32 size = VARC_GetMemberSize(varc, resDat[k]);
    void *data = size ? Heap_AllocAtEnd(heapId, size) : nullptr;
    if (!data) continue;
    VARC_ReadWholeMember(varc, resDat[k], data);
    QJX2DGfxResHeader_InitSized(data, size, &headers[k], heapId);
    // The raw member is freed at once, so the header must not keep pointers into it. It was taken
    // from the heap's end, away from the blocks that stay.
    Heap_Free(data);
  }
  for (u32 k = 0; k < m->kindCount; k++)
    m->managers[k] = Create2DGfxResObjMan(QJX2dGfxResHeader_GetNumObjects(&headers[k]), k, heapId);
  // Each list is made with room for all the objects its header names, and the load then fills the
  // manager and the list together.
  for (u32 k = 0; k < m->kindCount; k++) {
    m->objLists[k] = Create2DGfxResObjList(QJX2dGfxResHeader_GetNumObjects(&headers[k]), heapId);
    LoadAll2DGfxResObjsFromHeader(m->managers[k], &headers[k], m->objLists[k], heapId);
  }
  // Only now are the headers no longer needed, as the loads above read them.
  for (QJX2DGfxResHeader &h : headers) QJX2DGfxResHeader_Reset(&h);
  SpriteTransfer_CreateAllCharTransferTasks_AllocAtEnd(m->objLists[KIND_CHAR]);
  SpriteTransfer_CreateAllPlttTransferTasks(m->objLists[KIND_PLTT]);
  const u32 size = VARC_GetMemberSize(varc, resDat[RES_DAT_HEADERS]);
  // Without a table headerList is not set, and FieldSpriteManager_CreateSprite needs it.
  void *table = size ? Heap_AllocAtEnd(heapId, size) : nullptr;
  if (table) {
    VARC_ReadWholeMember(varc, resDat[RES_DAT_HEADERS], table);
    // Built after the loads, because it is given the managers that hold the resources.
    m->headerList = SpriteResourceHeaderList_CreateSized(
        table, size, heapId, m->managers[KIND_CHAR], m->managers[KIND_PLTT], m->managers[KIND_CELL],
        m->managers[KIND_ANIM], m->managers[KIND_MULTI_CELL], m->managers[KIND_MULTI_ANIM]);
    Heap_Free(table);
  }
  VARC_Delete(varc);
}

// Makes room for resources that the Add functions load one by one. No header list is made, so
// sprites come from FieldSpriteManager_CreateManagedSprite, which builds its own header.
void FieldSpriteManager_InitEmptyResLists(FieldSpriteManager *m, const u8 *counts, u32 spriteCount, u32 heapId) {
  if (!m || !counts) {
    QJX_AssertFail();
    return;
  }
  InitSpriteList(m, spriteCount, heapId);
  // Both multi counts must be non-zero: 2 and 0 still gives four kinds, and the 2 is ignored.
  m->kindCount = counts[KIND_MULTI_CELL] && counts[KIND_MULTI_ANIM] ? 6 : 4;
  for (u32 k = m->kindCount; k < SPRITE_RES_TYPES; k++) m->managers[k] = nullptr, m->objLists[k] = nullptr;
  for (u32 k = 0; k < m->kindCount; k++) {
    m->managers[k] = Create2DGfxResObjMan(counts[k], k, heapId);
    m->objLists[k] = nullptr;
    // A count of zero leaves a manager without a list, which Release allows for.
    if (!counts[k]) continue;
    m->objLists[k] = Create2DGfxResObjList(counts[k], heapId);  // every slot empty
  }
}

// FALSE means that nothing was kept: the id was refused, the load failed or the list was full.
BOOL FieldSpriteManager_AddCharRes(FieldSpriteManager *m, u32 archive, u32 member, BOOL compressed, u32 vramType,
                                   s32 resId) {
  SpriteResourceCollection *c = FreshId(m, KIND_CHAR, resId);
  if (!c) return FALSE;
  QJX2DGfxResObj *obj = Loaded(AddCharResObjFromVarc(c, archive, member, compressed, resId, vramType, m->heapId));
  if (!obj) return FALSE;
  // Kept first: a resource no list took has no transfer task left behind.
  if (!Keep(m, KIND_CHAR, obj)) return FALSE;
  SpriteTransfer_CreateCharTransferTask_AllocAtEnd(obj);
  return TRUE;
}

// Returns where the palette landed in the given VRAM type, or FIELD_SPRITE_NO_PALETTE_SLOT for any
// failure. Callers must compare with that value, not with zero, since zero is a valid place.
u8 FieldSpriteManager_AddPlttRes(FieldSpriteManager *m, u32 archive, u32 member, BOOL compressed, u32 palettes,
                                 u32 vramType, s32 resId) {
  SpriteResourceCollection *c = FreshId(m, KIND_PLTT, resId);
  if (!c) return FIELD_SPRITE_NO_PALETTE_SLOT;
  QJX2DGfxResObj *obj =
      Loaded(AddPlttResObjFromVarc(c, archive, member, compressed, resId, vramType, palettes, m->heapId));
  if (!obj) return FIELD_SPRITE_NO_PALETTE_SLOT;
  if (!Keep(m, KIND_PLTT, obj)) return FIELD_SPRITE_NO_PALETTE_SLOT;
  // A palette that finds no room stays listed, so that it is freed with the rest.
  if (!SpriteTransfer_CreatePlttTransferTask(obj)) QJX_AssertFail();
  const s32 location = SpriteTransfer_GetPlttOffset(obj, vramType);
  return location < 0 ? (u8)FIELD_SPRITE_NO_PALETTE_SLOT : (u8)location;
}

// Cells and animations share this path. They get no transfer task, so being kept in the list is
// the last step.
static BOOL AddBank(FieldSpriteManager *m, u32 kind, u32 archive, u32 member, BOOL compressed, s32 resId) {
  SpriteResourceCollection *c = FreshId(m, kind, resId);
  if (!c) return FALSE;
  QJX2DGfxResObj *obj = Loaded(AddCellOrAnimResObjFromVarc(c, archive, member, compressed, resId, kind, m->heapId));
  if (!obj) return FALSE;
  return Keep(m, kind, obj);
}

BOOL FieldSpriteManager_AddCellRes(FieldSpriteManager *m, u32 archive, u32 member, BOOL compressed, s32 resId) {
  return AddBank(m, KIND_CELL, archive, member, compressed, resId);
}

BOOL FieldSpriteManager_AddAnimRes(FieldSpriteManager *m, u32 archive, u32 member, BOOL compressed, s32 resId) {
  return AddBank(m, KIND_ANIM, archive, member, compressed, resId);
}

Sprite *FieldSpriteManager_CreateSprite(FieldSpriteManager *m, const FieldSpriteTemplate *tmpl) {
  // The index is checked from both sides: with 3 headers, 0 to 2 pass, while 3 and -1 are refused.
  if (!m || !tmpl || !m->headerList || tmpl->headerIndex < 0 || tmpl->headerIndex >= m->headerList->count) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no field sprite header %d\n", tmpl ? (int)tmpl->headerIndex : -1);
    QJX_AssertFail();
    return nullptr;
  }
  const AffineSpriteCreateTemplate t = {
      m->spriteList,
      &m->headerList->headers[tmpl->headerIndex],
      {tmpl->x * kFxOne, tmpl->y * kFxOne + LowerOffset(tmpl->display), tmpl->z * kFxOne},
      sFieldSpriteScale,
      0,
      (s32)tmpl->priority,
      tmpl->display,
      m->heapId};
  Sprite *sprite = Sprite_CreateAffine(&t);
  if (!sprite) {
    QJX_AssertFail();
    return nullptr;
  }
  Sprite_SetAnimCtrlSeq(sprite, tmpl->animSeq);
  // Only the value 1 keeps the sprite's own palette; any other value applies the template's.
  if (tmpl->keepPalette != 1) Sprite_SetPalIndexRespectVramOffset(sprite, tmpl->palette);
  return sprite;
}

// A multi-cell id stands only when the manager keeps six kinds and holds it.
static s32 HeldMultiId(const FieldSpriteManager *m, u32 kind, s32 id) {
  // Returning -1 marks the resource as absent in the header, so an id that was never loaded is not
  // looked up later.
  if (m->kindCount != SPRITE_RES_TYPES || id == -1 || !m->managers[kind]) return -1;
  return SpriteResourceCollection_Find(m->managers[kind], id) ? id : -1;
}

// Makes a sprite from resource ids, with a header of its own instead of one from the header list.
// The manager keeps no record of the result, so the caller owns it.
ManagedSprite *FieldSpriteManager_CreateManagedSprite(FieldSpriteManager *m, const SpriteTemplate *tmpl) {
  if (!m || !tmpl) {
    QJX_AssertFail();
    return nullptr;
  }
  auto *ms = static_cast<ManagedSprite *>(Heap_Alloc(m->heapId, sizeof(ManagedSprite)));
  auto *header = static_cast<SpriteResourcesHeader *>(Heap_Alloc(m->heapId, sizeof(SpriteResourcesHeader)));
  auto *list = static_cast<SpriteResourceHeaderList *>(Heap_Alloc(m->heapId, sizeof(SpriteResourceHeaderList)));
  // If any of the three blocks is missing, those that were obtained are given back before leaving.
  if (!ms || !header || !list) {
    if (ms) Heap_Free(ms);
    if (header) Heap_Free(header);
    if (list) Heap_Free(list);
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(ms, 0, sizeof *ms);
  // The header now belongs to the list: the failure path below destroys the list and does not free
  // the header separately.
  list->headers = header;
  list->count = 1;
  const s32 multiCell = HeldMultiId(m, KIND_MULTI_CELL, tmpl->resIds[KIND_MULTI_CELL]);
  const s32 multiAnim = HeldMultiId(m, KIND_MULTI_ANIM, tmpl->resIds[KIND_MULTI_ANIM]);
  // Must be filled before Sprite_CreateAffine, whose template points at it. The ids should already
  // have been added to the managers.
  CreateSpriteResourcesHeader(header, tmpl->resIds[KIND_CHAR], tmpl->resIds[KIND_PLTT], tmpl->resIds[KIND_CELL],
                              tmpl->resIds[KIND_ANIM], multiCell, multiAnim, (u32)tmpl->vramTransfer,
                              (u32)tmpl->bgPriority, m->managers[KIND_CHAR], m->managers[KIND_PLTT],
                              m->managers[KIND_CELL], m->managers[KIND_ANIM], m->managers[KIND_MULTI_CELL],
                              m->managers[KIND_MULTI_ANIM]);
  ms->header = header;
  ms->headerList = list;
  ms->vramTransfer = tmpl->vramTransfer;
  const AffineSpriteCreateTemplate t = {
      m->spriteList,
      header,
      {tmpl->x * kFxOne, tmpl->y * kFxOne + LowerOffset(tmpl->vramType), tmpl->z * kFxOne},
      {kFxOne, kFxOne, kFxOne},
      0,
      tmpl->drawPriority,
      tmpl->vramType,
      m->heapId};
  ms->sprite = Sprite_CreateAffine(&t);
  if (!ms->sprite) {
    // Nothing of a sprite that could not be made is kept.
    QJX_AssertFail();
    SpriteResourceHeaderList_Destroy(list);
    Heap_Free(ms);
    return nullptr;
  }
  // The template's palette is counted from the one the sprite was given: a base of 3 and a plttIdx
  // of 2 select 5. The base must therefore be read before the override is set.
  const u32 palette = Sprite_GetPalIndex(ms->sprite);
  Sprite_SetAnimCtrlSeq(ms->sprite, tmpl->animIdx);
  Sprite_SetPaletteOverride(ms->sprite, palette + (u32)tmpl->plttIdx);
  return ms;
}

// Both release functions do the same work, because Release tests for each part and passes over a
// header list that was never made.
void FieldSpriteManager_ReleaseWithResDat(FieldSpriteManager *m) {
  if (m) Release(m);
}

void FieldSpriteManager_ReleaseWithoutResDat(FieldSpriteManager *m) {
  if (m) Release(m);
}

} // namespace QZ_NS
