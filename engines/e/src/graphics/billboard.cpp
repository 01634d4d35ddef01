// Billboard lists. A list keeps its live billboards in a ring around a
// sentinel, in order of addition, and its spare records on a stack; each
// billboard draws its model with its own VRAM (filled by queued copies) or
// with shared VRAM (its materials pointed at the frame's image).
#include "e/billboard.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_draw_i.h"
#include "gfd/gfd_vram.h"
#include "hw/g3sim.h"

#include "e/heap.h"
#include "e/qjx_3d_render.h"
#include "e/system.h"

namespace QZ_NS {

// Runs pooled lists of billboards from set-up through drawing to teardown. One shared array of
// lists is allocated first; claiming a list gives it its records, free stack and transfers, and
// adding a billboard pops a record, fills it from a resource and links it for drawing. The draw
// pass runs the callback, lends the billboard's VRAM keys to its texture block, draws, and takes
// them back. A billboard's state tells who owns those keys, so it decides whether replacing or
// removing the billboard frees them. Removal returns the record to the stack and marks the list
// until a draw pass has gone by.
QZ_MACHBSS static BillboardList *sLists;
QZ_MACHBSS static u32 sListCount;

// Clears a record but carries frame and userData across the memset, so both survive removal and
// reuse. Callers with raw memory must set these two first. The scale becomes 4096 on each axis,
// which is 1.0 in fixed point with 12 fraction bits.
static void ResetRecord(Billboard *b) {
  const FX_fx32 frame = b->frame;
  void *userData = b->userData;
  std::memset(b, 0, sizeof *b);
  b->scale = {4096, 4096, 4096};
  b->frame = frame;
  b->userData = userData;
}

static void ResetList(BillboardList *list) {
  std::memset(list, 0, sizeof *list);
  ResetRecord(&list->head);
  // An empty ring is the sentinel pointing at itself both ways, which lets Link and the list walks
  // work without a special case for the first billboard.
  list->head.next = list->head.previous = &list->head;
}

void BillboardLists_Create(u32 count, u32 heapId) {
  if (sLists) {
    // A second system would lose every list of the first.
    QJX_AssertFail();
    return;
  }
  // A count of 0 still asks for one element, so a null result can only mean that the allocation
  // failed. The array then holds one list that sListCount keeps out of every loop.
  BillboardList *lists = (BillboardList *)Heap_Alloc(heapId, (u32)(sizeof(BillboardList) * (count ? count : 1)));
  if (!lists) {
    QJX_AssertFail();
    return;
  }
  for (u32 i = 0; i < count; i++) ResetList(&lists[i]);
  sLists = lists;
  sListCount = count;
}

void BillboardLists_Delete(void) {
  if (!sLists) return;
  // Lists that were never claimed pass through here too; sub_02023874 returns early for them.
  for (u32 i = 0; i < sListCount; i++) sub_02023874(&sLists[i]);
  Heap_Free(sLists);
  sLists = nullptr;
  sListCount = 0;
}

// Serves both teardown and a half-finished set-up, so each block is tested before it is freed. The
// closing ResetList clears inUse, which makes the slot available to sub_020237EC again.
static void FreeBlocks(BillboardList *list) {
  if (list->storage) Heap_Free(list->storage);
  if (list->freeStack) Heap_Free(list->freeStack);
  if (list->transfers) sub_020206C8(list->transfers);
  ResetList(list);
}

// Claims the first unused slot and allocates its blocks from the given heap. With no free slot, or
// when one of the three allocations fails, it asserts and returns null; in the latter case
// whatever was obtained is released and the slot is free again.
BillboardList *sub_020237EC(const BillboardListParams *params) {
  BillboardList *list = nullptr;
  for (u32 i = 0; i < sListCount && !list; i++)
    if (!sLists[i].inUse) list = &sLists[i];
  if (!list) {
    QJX_AssertFail();
    return nullptr;
  }
  const u32 capacity = params->capacity;
  ResetList(list);
  list->inUse = 1;
  list->drawEnabled = 1;
  list->capacity = capacity;
  list->storage = (Billboard *)Heap_Alloc(params->heapId, (u32)(sizeof(Billboard) * (capacity ? capacity : 1)));
  list->freeStack = (Billboard **)Heap_Alloc(params->heapId, (u32)(sizeof(Billboard *) * (capacity ? capacity : 1)));
  list->transfers = sub_0202068C(capacity, params->heapId);
  if (!list->storage || !list->freeStack || !list->transfers) {
    QJX_AssertFail();
    FreeBlocks(list);
    return nullptr;
  }
  for (u32 i = 0; i < capacity; i++) {
    // The storage is fresh heap memory and ResetRecord preserves these two fields, so without
    // these lines their garbage would be carried into the first use.
    list->storage[i].frame = 0;
    list->storage[i].userData = nullptr;
    ResetRecord(&list->storage[i]);
    // The stack holds spare records from index `used` up to capacity - 1. With capacity 4 and used
    // 2, slots 2 and 3 are spare: an add takes slot 2 and makes used 3, and the next removal
    // writes its record back to slot 2.
    list->freeStack[i] = &list->storage[i];
  }
  list->used = 0;
  return list;
}

BOOL sub_02023874(BillboardList *list) {
  if (!list) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!list->inUse) return TRUE;
  for (Billboard *b = list->head.next; b && b != &list->head;) {
    // The successor is read first because removal unlinks the record and clears its pointers. The
    // billboards must also go before FreeBlocks, since GiveBack writes to the free stack and the
    // records lie in the storage.
    Billboard *next = b->next;
    sub_02023DA4(b);
    b = next;
  }
  FreeBlocks(list);
  return TRUE;
}

// removalState is 0 at rest, 1 after a removal and 2 once BillboardLists_Draw has run since then.
// This reports both nonzero stages.
BOOL sub_020238F8(const BillboardList *list) { return list->removalState != 0; }

void sub_02023910(BillboardList *list) {
  // Only stage 2 is cleared, so a removal not yet followed by a draw pass stays pending however
  // often this is called.
  if (list->removalState == 2) list->removalState = 0;
}

void sub_02023E04(BillboardResource *resource, void *modelFile, G3dTextureBlock *animTexture,
                  const BillboardAnimSeq *animTable, const BillboardGfxSequence *sequence, u32 textureKey,
                  u32 texture4x4Key, u32 paletteKey) {
  resource->modelFile = modelFile;
  resource->animTexture = animTexture;
  resource->animTable = animTable;
  resource->sequence = *sequence;
  resource->textureKey = textureKey;
  resource->texture4x4Key = texture4x4Key;
  resource->paletteKey = paletteKey;
}

void sub_02023E2C(BillboardResource *resource, void *modelFile, G3dTextureBlock *animTexture,
                  const BillboardAnimSeq *animTable, const BillboardGfxSequence *sequence) {
  // A textureKey of 0 is what makes Assign allocate VRAM for the billboard itself; a nonzero key
  // selects shared VRAM.
  sub_02023E04(resource, modelFile, animTexture, animTable, sequence, 0, 0, 0);
}

static void Link(BillboardList *list, Billboard *b) {
  b->previous = list->head.previous;
  b->next = &list->head;
  list->head.previous->next = b;
  list->head.previous = b;
}

static void Unlink(Billboard *b) {
  if (b->previous) b->previous->next = b->next;
  if (b->next) b->next->previous = b->previous;
  b->next = b->previous = nullptr;
}

// For billboards in the own-VRAM state only: in the shared state the same fields hold keys
// supplied by the resource, which other users may still need. A key of 0 means nothing was
// allocated.
static void FreeOwnKeys(Billboard *b) {
  if (b->textureKey) QVS_GfdFreeTexVram(b->textureKey);
  if (b->texture4x4Key) QVS_GfdFreeTexVram(b->texture4x4Key);
  if (b->paletteKey) QVS_GfdFreePlttVram(b->paletteKey);
  b->textureKey = b->texture4x4Key = b->paletteKey = 0;
}

static void ReleaseTransfer(Billboard *b) {
  if (b->transfer) sub_02020738(b->transfer);
  b->transfer = nullptr;
}

// 0 without a block for a size of 0; a failed allocation asserts.
static u32 AllocTexture(u32 size, BOOL compressed) {
  if (!size) return 0;
  const u32 key = QVS_GfdAllocTexVram(size, compressed, 0);
  if (!key) QJX_AssertFail();
  return key;
}

// Returns 0 without asserting when there is no texture block or it needs no palette. Bit 15 of
// plttFlag is handed to the allocator as 0 or 1.
static u32 AllocPalette(const G3dTextureBlock *texture) {
  const u32 size = texture ? QVS_G3dPlttGetRequiredSize(texture) : 0;
  if (!size) return 0;
  const u32 key = QVS_GfdAllocPlttVram(size, (texture->plttFlag >> 15) & 1, 0);
  if (!key) QJX_AssertFail();
  return key;
}

// The model set, model 0 and texture block of the file; false without a
// model to draw.
static bool TakeModel(Billboard *b, const BillboardResource *resource) {
  const G3dRes *file = (const G3dRes *)resource->modelFile;
  G3dModelSet *set = file ? QVS_G3dGetMdlSet(file) : nullptr;
  G3dModel *model = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
  // Nothing in the billboard has been written up to here, so a failed call leaves its earlier
  // model and texture in place. A missing texture block is not a failure; b->texture is then null
  // and later code tests for it.
  if (!model) return false;
  b->modelSet = set;
  b->model = model;
  b->texture = QVS_G3dGetTex(file);
  QVS_G3dRenderObjInit(&b->renderObject, b->model);
  return true;
}

// Compares the required texture, 4x4 texture and palette sizes, all of which must match for
// existing VRAM to be reused. A missing block on either side counts as different.
static bool SameSizes(const G3dTextureBlock *a, const G3dTextureBlock *b) {
  return a && b && QVS_G3dTexGetRequiredSize(a) == QVS_G3dTexGetRequiredSize(b) &&
         QVS_G3dTex4x4GetRequiredSize(a) == QVS_G3dTex4x4GetRequiredSize(b) &&
         QVS_G3dPlttGetRequiredSize(a) == QVS_G3dPlttGetRequiredSize(b);
}

// Gives a billboard its first resource or replaces the current one, in either VRAM mode. The ring
// link is made only on the first assignment, while the state is still BILLBOARD_ADDING, so
// replacing a resource keeps the billboard's place in the drawing order.
static bool Assign(Billboard *b, const BillboardResource *resource) {
  // TakeModel overwrites b->texture, so the old block is kept here for the size comparison.
  G3dTextureBlock *previous = b->texture;
  ReleaseTransfer(b);
  if (resource->textureKey == 0) {
    if (!TakeModel(b, resource)) return false;
    // VRAM is kept only when the billboard already owns blocks of equal sizes. Coming from shared
    // VRAM it needs its own whatever the sizes, and the old keys are dropped unfreed because they
    // were not its property. A new billboard has no previous texture, so it allocates too.
    if (b->state == BILLBOARD_SHARED_VRAM || !SameSizes(previous, b->texture)) {
      if (b->state == BILLBOARD_OWN_VRAM) FreeOwnKeys(b);
      b->textureKey = AllocTexture(b->texture ? QVS_G3dTexGetRequiredSize(b->texture) : 0, FALSE);
      b->texture4x4Key = AllocTexture(b->texture ? QVS_G3dTex4x4GetRequiredSize(b->texture) : 0, TRUE);
      b->paletteKey = AllocPalette(b->texture);
    }
    b->animTexture = resource->animTexture;
    b->sequence = resource->sequence;
    // The transfer receives the keys, so it has to be made after they are settled; the previous
    // one was released at the top, before its VRAM could be freed.
    b->transfer = b->list->transfers ? sub_020206E0(b->list->transfers, &b->sequence, b->animTexture, b->textureKey,
                                                    b->paletteKey, b->frame)
                                     : nullptr;
    if (b->state == BILLBOARD_ADDING) Link(b->list, b);
    b->state = BILLBOARD_OWN_VRAM;
  } else {
    if (!TakeModel(b, resource)) return false;
    if (b->state == BILLBOARD_OWN_VRAM) FreeOwnKeys(b);
    b->textureKey = resource->textureKey;
    b->texture4x4Key = resource->texture4x4Key;
    b->paletteKey = resource->paletteKey;
    b->animTexture = resource->animTexture;
    b->sequence = resource->sequence;
    if (b->state == BILLBOARD_ADDING) Link(b->list, b);
    b->state = BILLBOARD_SHARED_VRAM;
  }
  b->animTable = resource->animTable;
  b->seqIndex = 0;
  b->frame = 0;
  return true;
}

// Undoes one pop from the free stack: the record is cleared, then stored in the slot just below
// the spare ones. A list with nothing in use is left alone, which keeps the index from wrapping
// below 0.
static void GiveBack(BillboardList *list, Billboard *b) {
  if (list->used == 0) return;
  ResetRecord(b);
  list->used--;
  list->freeStack[list->used] = b;
}

// Returns null quietly when the list is missing, unclaimed or full, but asserts when the resource
// is missing or has no model. The state is set to BILLBOARD_ADDING before Assign because that is
// what tells it to link the record.
Billboard *sub_02023D44(const BillboardAddParams *params) {
  BillboardList *list = params->list;
  if (!list || !list->inUse || list->used >= list->capacity) return nullptr;
  Billboard *b = list->freeStack[list->used++];
  SIM_G3TagDrop(b);  // a reused record is a new object to the in-between pictures
  b->list = list;
  b->position = params->position;
  b->scale = params->scale;
  b->seqIndex = 0;
  b->drawFlag = 1;
  b->state = BILLBOARD_ADDING;
  if (!params->resource || !Assign(b, params->resource)) {
    // A file without a model has nothing to draw: the record goes back.
    QJX_AssertFail();
    GiveBack(list, b);
    return nullptr;
  }
  return b;
}

BOOL sub_02023DA4(Billboard *billboard) {
  if (!billboard) {
    QJX_AssertFail();
    return FALSE;
  }
  if (billboard->state == BILLBOARD_FREE) return FALSE;
  // The owner is fetched now because GiveBack clears the record, and removalState still has to be
  // set afterwards.
  BillboardList *list = billboard->list;
  if (billboard->state == BILLBOARD_ADDING) {
    // Not linked yet: nothing to unlink, and no VRAM of its own.
    QJX_AssertFail();
  } else {
    Unlink(billboard);
    if (billboard->state == BILLBOARD_OWN_VRAM) FreeOwnKeys(billboard);
  }
  ReleaseTransfer(billboard);
  GiveBack(list, billboard);
  list->removalState = 1;
  return TRUE;
}

static bool Guard(const Billboard *billboard) {
  if (billboard) return true;
  QJX_AssertFail();
  return false;
}

// Swaps the resource of a live billboard. A null resource is ignored without an assertion, while
// one whose file has no model asserts.
void sub_02023EC8(Billboard *billboard, const BillboardResource *resource) {
  if (Guard(billboard) && resource && !Assign(billboard, resource)) QJX_AssertFail();
}

void sub_02023E50(Billboard *billboard, const VEC_Vec *position) {
  if (Guard(billboard)) billboard->position = *position;
}
void sub_02023E78(Billboard *billboard, const VEC_Vec *scale) {
  if (Guard(billboard)) billboard->scale = *scale;
}
const VEC_Vec *sub_02023E94(const Billboard *billboard) { return Guard(billboard) ? &billboard->scale : nullptr; }
Billboard *sub_02023E68(Billboard *billboard) {
  Guard(billboard);
  return billboard;
}
void sub_02023EA4(Billboard *billboard, u8 flag) {
  if (Guard(billboard)) billboard->drawFlag = flag;
}
u8 sub_02023EB8(const Billboard *billboard) { return Guard(billboard) ? billboard->drawFlag : 0; }
// Changes the sequence without touching the frame; a frame outside the new sequence's range is
// moved to its first frame by the next sub_02023F04.
void sub_02023EE0(Billboard *billboard, u16 index) {
  if (Guard(billboard)) billboard->seqIndex = index;
}
u16 sub_02023EF4(const Billboard *billboard) { return Guard(billboard) ? billboard->seqIndex : 0; }

// Advances the frame by a fixed-point step and returns TRUE only when a holding sequence would run
// past its last frame. For frames 2 to 5 the range is 8192 to 20480: from 16384 a step of 4096
// lands on 20480 and returns FALSE; the next goes past, stays at 20480 and returns TRUE. Without
// hold that step returns to 8192, dropping the excess. The sums are 64-bit so that they cannot
// overflow.
BOOL sub_02023F04(Billboard *billboard, FX_fx32 step) {
  if (!Guard(billboard) || !billboard->animTable) return FALSE;
  const BillboardAnimSeq &e = billboard->animTable[billboard->seqIndex];
  const s64 lo = (s64)e.firstFrame * 4096, hi = (s64)e.lastFrame * 4096, f = billboard->frame;
  // A frame outside the sequence, for instance after a change of index, snaps to the first frame,
  // and this call's step is not applied.
  if (f < lo || f > hi) {
    billboard->frame = (FX_fx32)lo;
    return FALSE;
  }
  const s64 n = f + step;
  if (n <= hi) {
    billboard->frame = (FX_fx32)n;
    return FALSE;
  }
  if (e.hold) {
    billboard->frame = (FX_fx32)hi;
    return TRUE;
  }
  billboard->frame = (FX_fx32)lo;
  return FALSE;
}

void sub_02023F1C(Billboard *billboard, FX_fx32 frame) {
  if (Guard(billboard)) billboard->frame = frame;
}
FX_fx32 sub_02023F30(const Billboard *billboard) { return Guard(billboard) ? billboard->frame : 0; }
// The offset counts from the first frame of the current sequence, in 1/4096 frames: with
// firstFrame 2, an offset of 4096 stores 12288, which is frame 3. Without a table nothing changes.
void sub_02023F40(Billboard *billboard, FX_fx32 offset) {
  if (Guard(billboard) && billboard->animTable)
    billboard->frame = billboard->animTable[billboard->seqIndex].firstFrame * 4096 + offset;
}
FX_fx32 sub_02023F70(const Billboard *billboard) {
  if (!Guard(billboard) || !billboard->animTable) return 0;
  return billboard->frame - billboard->animTable[billboard->seqIndex].firstFrame * 4096;
}
G3dModel *sub_02023F90(const Billboard *billboard) { return Guard(billboard) ? billboard->model : nullptr; }
G3dModel *sub_02023FDC(const Billboard *billboard) { return billboard->model; }
u32 sub_02023FA0(const Billboard *billboard) { return Guard(billboard) ? billboard->textureKey : 0; }
u32 sub_02023FB0(const Billboard *billboard) { return Guard(billboard) ? billboard->paletteKey : 0; }

// Hands the current frame to the billboard's transfer. Shared-VRAM billboards have none and are
// skipped, as they pick their image through the materials instead.
void sub_02023FC0(Billboard *billboard) {
  if (billboard->state == BILLBOARD_OWN_VRAM && billboard->transfer) sub_02020764(billboard->transfer, billboard->frame);
}

void sub_02023FE4(Billboard *billboard, BillboardCallback callback, void *userData) {
  billboard->callback = callback;
  billboard->userData = userData;
}

struct BindEntry {
  u16 ofsList;
  u8 num;
  u8 flag;
};

// Adds `base` to the field of every material a bound entry of the binding
// dictionary at ofsDict lists; a sum past the field asserts and is not made.
template <class Add> static void ForBoundMaterials(G3dMaterialBlock *mb, u16 ofsDict, Add add) {
  const u8 *d = (const u8 *)mb + ofsDict;
  if (!g3di::In(mb, d, 8, "its bindings lie past its end", alignof(G3dNameDict))) return;
  const G3dNameDict *dict = (const G3dNameDict *)d;
  for (u32 i = 0; i < dict->numEntry; i++) {
    const void *ep = QVS_G3dGetResDataByIdx(dict, i);
    // An entry outside the block ends the walk, whereas a bad material list further down skips
    // just that binding.
    if (!ep || !g3di::In(mb, ep, sizeof(BindEntry), "a binding lies past its end")) return;
    BindEntry e;
    // Copied out bytewise so that the read doesn't depend on the entry's alignment.
    std::memcpy(&e, ep, sizeof e);
    if (!(e.flag & 1)) continue;
    const u8 *list = (const u8 *)mb + e.ofsList;
    if (!g3di::In(mb, list, e.num, "a binding's material list lies past its end")) continue;
    for (u32 j = 0; j < e.num; j++)
      if (G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(mb, list[j])) add(mat);
  }
}

// The sequence lookup packs two indices: 0x0302 means texture 2 and palette 3. Their offsets are
// added to what binding wrote into the materials, so this must run after QVS_G3dBindMdlSet and
// before the draw.
static void PointMaterialsAtFrame(Billboard *b) {
  const u16 v = BillboardGfxSequence_GetTexPlttIndexAt(&b->sequence, (u16)(b->frame >> 12));
  G3dMaterialBlock *mb = QVS_G3dGetMat(b->model);
  if (!mb || !b->animTexture) return;
  if (const void *entry = QVS_G3dGetTexDataByIdx(b->animTexture, v & 0xFF)) {
    const u32 base = G3dRd32(entry) & 0xFFFF;
    ForBoundMaterials(mb, mb->ofsDictTexToMatList, [base](G3dMaterialData *mat) {
      // The VRAM offset fills the low 16 bits and other texture settings lie above it. A carry
      // would change those: 0xFFF0 + 0x20 gives 0x10010, so that sum is refused.
      if ((mat->texImageParam & 0xFFFF) + base > 0xFFFF) {
        QJX_AssertFail();
        return;
      }
      mat->texImageParam += base;
    });
  }
  if (const void *entry = QVS_G3dGetPlttDataByIdx(b->animTexture, v >> 8)) {
    const u16 ofs = G3dRd16(entry), flag = G3dRd16((const u8 *)entry + 2);
    // The hardware counts palette bases in 8-byte units for 4-colour textures and in 16-byte units
    // for other formats, so the offset is halved unless bit 0 of the flag is set: 0x40 becomes
    // 0x20.
    const u32 base = (flag & 1) ? ofs : (u32)(ofs >> 1);
    ForBoundMaterials(mb, mb->ofsDictPlttToMatList, [base](G3dMaterialData *mat) {
      if ((mat->texPlttBase & 0x1FFFu) + base > 0x1FFF) {
        QJX_AssertFail();
        return;
      }
      mat->texPlttBase = (u16)(mat->texPlttBase + base);
    });
  }
}

static void PortG3Tag_Billboard(const BillboardList *list, const Billboard *b) {
  // An empty sequence has no entry to look up, so its value is 0. Otherwise the value changes with
  // the picture shown, along with the list and billboard identifiers.
  const u32 v = b->sequence.count ? BillboardGfxSequence_GetTexPlttIndexAt(&b->sequence, (u16)(b->frame >> 12)) : 0;
  SIM_G3Tag(SIM_G3TagId(list) | 0x1000000u, SIM_G3TagId(b), v);
}

static void DrawList(BillboardList *list) {
  MTX_Mtx33 identity;
  MTX_Identity33_(&identity);
  for (Billboard *b = list->head.next; b && b != &list->head;) {
    Billboard *next = b->next;
    if (b->drawFlag == 1) {
      if (b->callback) b->callback(b, b->userData);
      // The callback may have removed it.
      if (b->state == BILLBOARD_OWN_VRAM || b->state == BILLBOARD_SHARED_VRAM) {
        // Read again because the callback may have changed the neighbours. If b was last and the
        // callback added a billboard, the earlier value is the sentinel and the new one would miss
        // this pass.
        next = b->next;
        if (b->texture) {
          // The texture block belongs to the model file, so the keys are set just for this draw
          // and released after it. That lets billboards using the same file draw from different
          // VRAM. Binding follows because it writes the addresses from these keys into the
          // materials.
          QVS_G3dTexSetTexKey(b->texture, b->textureKey, b->texture4x4Key);
          QVS_G3dPlttSetPlttKey(b->texture, b->paletteKey);
          QVS_G3dBindMdlSet(b->modelSet, b->texture);
        }
        if (b->state == BILLBOARD_SHARED_VRAM)
          PointMaterialsAtFrame(b);
        else
          sub_02023FC0(b);
        if (SIM_G3TagOn) PortG3Tag_Billboard(list, b);
        QJX3dRender_DrawModel(&b->renderObject, &b->position, b->rotation ? b->rotation : &identity, &b->scale);
        QVS_G3dReleaseMdlSet(b->modelSet);
        if (b->texture) {
          u32 texKey, tex4x4Key;
          // The returned keys are discarded; the billboard still holds its own copies for the next
          // draw and for freeing.
          QVS_G3dTexReleaseTexKey(b->texture, &texKey, &tex4x4Key);
          QVS_G3dPlttReleasePlttKey(b->texture);
        }
      }
    }
    b = next;
  }
  // Clears the tag so that later drawing isn't attributed to the last billboard.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

void BillboardLists_Draw(void) {
  for (u32 i = 0; i < sListCount; i++) {
    BillboardList *list = &sLists[i];
    if (list->drawEnabled == 1) DrawList(list);
    // Happens for lists with drawing switched off as well, so a wait on removalState can still
    // end.
    if (list->removalState == 1) list->removalState = 2;
  }
}

} // namespace QZ_NS
