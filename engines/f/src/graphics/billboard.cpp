// Billboard lists: pools of animated 3D billboards, each either streaming its
// current frame's image into its own texture VRAM or pointing its materials
// at images the caller placed in VRAM, all drawn by the registry in one pass.
#include "f/billboard.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "gfd/gfd_vram.h"
#include "hw/g3sim.h"

#include "f/easy3d.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

// Keeps one array of lists, each a fixed pool of records with a stack of free ones and a circular
// chain of live ones in draw order. BillboardLists_Create must come first, since BillboardList_New
// only claims an unused slot of that array; BillboardList_Append then takes a record, fills it and
// links it. Each frame the caller steps the animation, and BillboardLists_Draw walks the chains,
// binding keys, drawing and releasing again for one billboard at a time. The record's frame is
// fx32 (4096 per frame), and its whole part picks the image and palette through the graphics
// sequence.
QZ_MACHBSS static BillboardList *sBillboardLists;
QZ_MACHBSS static s32 sBillboardListCount;

// ---------------------------------------------------------------- sequences

void BillboardGfxSequence_SetData(const void *data, BillboardGfxSequence *seq) {
  // The data is a 32-bit count n, then n 16-bit start frames, n image indices and n palette
  // indices of one byte each. For n = 3 the starts lie at byte 4, the images at 10, the palettes
  // at 13, and the whole takes 16 bytes. The sequence only points into the data, which must
  // outlive it.
  if (!data || !seq) {
    ErrorHandling_AssertFail();
    return;
  }
  const u8 *p = (const u8 *)data;
  const u32 n = G3dRd32(p);
  seq->count = n;
  seq->frameStarts = (const u16 *)(p + 4);
  seq->texIndices = p + 4 + 2 * (size_t)n;
  seq->plttIndices = p + 4 + 3 * (size_t)n;
}

// Leaves an empty sequence behind whenever the data is refused, so a lookup in it still answers 0.
BOOL BillboardGfxSequence_SetDataWithSize(const void *data, u32 size, BillboardGfxSequence *seq) {
  if (!seq) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  *seq = {};
  // The product is taken in 64 bits because a count of 0x40000000 times 4 would wrap to 0 in 32
  // bits and pass the check.
  if (!data || size < 4 || 4 + 4 * (u64)G3dRd32(data) > size) return FALSE;
  BillboardGfxSequence_SetData(data, seq);
  return TRUE;
}

// An empty sequence has no entry 0 to fall back on: it answers 0.
u16 BillboardGfxSequence_GetTexPlttIndexAt(const BillboardGfxSequence *seq, u16 frameNumber) {
  if (!seq || seq->count == 0) return 0;
  // Finds the last entry whose start is not after the frame, which needs the starts in ascending
  // order. With starts 0, 4, 8, frame 5 stops at entry 1 and frame 100 stays on entry 2. A frame
  // before the first start still gets entry 0.
  u32 i = 0;
  while (i < seq->count - 1 && G3dRd16(&seq->frameStarts[i + 1]) <= frameNumber) i++;
  // The image index sits in the low byte and the palette index in the high byte: image 3 with
  // palette 1 gives 0x0103.
  return (u16)(seq->texIndices[i] | seq->plttIndices[i] << 8);
}

// ---------------------------------------------------------------- records

static void ResetBillboard(Billboard *b) {
  std::memset(b, 0, sizeof *b);
  // 4096 is 1.0 in fx32, so a fresh record has unit scale rather than the zero left by the memset.
  b->scale = {4096, 4096, 4096};
}

// Inserts before the sentinel, that is at the tail, so billboards are drawn in the order they were
// appended.
static void Link(BillboardList *list, Billboard *b) {
  b->prev = list->sentinel.prev;
  b->next = &list->sentinel;
  list->sentinel.prev->next = b;
  list->sentinel.prev = b;
}

// The sentinel is an ordinary neighbour here, so removing the first, last or sole billboard needs
// no special case.
static void Unlink(Billboard *b) {
  if (b->prev) b->prev->next = b->next;
  if (b->next) b->next->prev = b->prev;
  b->next = b->prev = nullptr;
}

// Each pointer is tested, so this also cleans up a list whose setup failed halfway. The final
// memset clears inUse, which makes the slot available to BillboardList_New again.
static void FreeListBlocks(BillboardList *list) {
  if (list->billboards) Heap_Free(list->billboards);
  if (list->freeBillboards) Heap_Free(list->freeBillboards);
  if (list->allocator) Heap_Free(list->allocator);
  if (list->vramTransfer) BillboardListVRAMTransfer_Free(list->vramTransfer);
  std::memset(list, 0, sizeof *list);
}

// ---------------------------------------------------------------- registry

s32 BillboardLists_Create(s32 count, u32 heapID) {
  if (sBillboardLists) {
    // A second registry would lose every list of the first.
    ErrorHandling_AssertFail();
    // The answer is the existing registry's size, not the count asked for.
    return sBillboardListCount;
  }
  if (count < 0) count = 0;
  // A count of 0 still allocates one element, so a null result can only mean failure.
  BillboardList *lists = (BillboardList *)Heap_Alloc(heapID, (u32)(sizeof(BillboardList) * (count ? count : 1)));
  if (!lists) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // Zeroed slots have inUse at 0, which is how BillboardList_New recognises a free one.
  std::memset(lists, 0, sizeof(BillboardList) * (count ? count : 1));
  sBillboardLists = lists;
  sBillboardListCount = count;
  return count;
}

void BillboardLists_Delete(void) {
  if (!sBillboardLists) return;
  // Lists go before the array that holds them; BillboardList_Delete passes over slots not in use.
  for (s32 i = 0; i < sBillboardListCount; i++) BillboardList_Delete(&sBillboardLists[i]);
  Heap_Free(sBillboardLists);
  sBillboardLists = nullptr;
  sBillboardListCount = 0;
}

static void DrawList(BillboardList *list);

s32 BillboardLists_Draw(void) {
  for (s32 i = 0; i < sBillboardListCount; i++) {
    BillboardList *list = &sBillboardLists[i];
    if (list->active == 1) DrawList(list);
    // Moves a pending redraw from 1 to 2 once a pass has gone by, even for a list that is not
    // active. BillboardList_ResetRedraw clears only phase 2, so a deletion stays reported until a
    // draw has followed it.
    if (list->redrawPhase == 1) list->redrawPhase = 2;
  }
  return sBillboardListCount;
}

// ---------------------------------------------------------------- lists

BillboardList *BillboardList_New(const BillboardListSetup *setup) {
  if (!setup) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  BillboardList *list = nullptr;
  for (s32 i = 0; i < sBillboardListCount && !list; i++)
    if (!sBillboardLists[i].inUse) list = &sBillboardLists[i];
  if (!list) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const s32 capacity = setup->capacity > 0 ? setup->capacity : 0;
  const u32 heapID = (u32)setup->heapID;
  // Clearing first leaves null pointers for FreeListBlocks if one of the allocations below fails.
  std::memset(list, 0, sizeof *list);
  list->inUse = 1;
  list->active = 1;
  list->capacity = capacity;
  list->billboards = (Billboard *)Heap_Alloc(heapID, (u32)(sizeof(Billboard) * (capacity ? capacity : 1)));
  list->freeBillboards = (Billboard **)Heap_Alloc(heapID, (u32)(sizeof(Billboard *) * (capacity ? capacity : 1)));
  list->allocator = (FndAllocator *)Heap_Alloc(heapID, sizeof(FndAllocator));
  list->vramTransfer = BillboardListVRAMTransfer_New((u32)capacity, heapID);
  if (!list->billboards || !list->freeBillboards || !list->allocator || !list->vramTransfer) {
    ErrorHandling_AssertFail();
    FreeListBlocks(list);
    return nullptr;
  }
  ResetBillboard(&list->sentinel);
  // An empty chain is the sentinel pointing at itself both ways, so linking needs no null checks.
  list->sentinel.next = list->sentinel.prev = &list->sentinel;
  for (s32 i = 0; i < capacity; i++) {
    ResetBillboard(&list->billboards[i]);
    // freeBillboards works as a stack indexed by used: entries from used up to capacity are free,
    // and those below used have been handed out.
    list->freeBillboards[i] = &list->billboards[i];
  }
  list->used = 0;
  HeapExp_FndInitAllocator(list->allocator, heapID, 4);
  return list;
}

BOOL BillboardList_DeleteAll(BillboardList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (!list->inUse) return TRUE;
  Billboard *b = list->sentinel.next;
  while (b && b != &list->sentinel) {
    // The next link is read first because Billboard_Delete wipes the record.
    Billboard *next = b->next;
    Billboard_Delete(b);
    b = next;
  }
  return TRUE;
}

BOOL BillboardList_Delete(BillboardList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (!list->inUse) return TRUE;
  // The billboards must go first: deleting them touches the pools, the free stack and the
  // transfers that FreeListBlocks then releases.
  BillboardList_DeleteAll(list);
  FreeListBlocks(list);
  return TRUE;
}

BOOL BillboardList_IsRedrawing(const BillboardList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return list->redrawPhase != 0;
}

void BillboardList_ResetRedraw(BillboardList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  if (list->redrawPhase == 2) list->redrawPhase = 0;
}

// ---------------------------------------------------------------- billboards

// 0 without allocating for a size of 0; a failed allocation is reported.
static u32 AllocTex(u32 size, BOOL is4x4) {
  if (!size) return 0;
  const u32 key = QVS_GfdAllocTexVram(size, is4x4, 0);
  if (!key) ErrorHandling_AssertFail();
  return key;
}

// Palette counterpart of AllocTex: a size of 0 gives key 0 without allocating. Bit 15 of the
// halfword at byte 32 of the texture block is passed on as the allocation's is4 choice.
static u32 AllocPltt(const G3dTextureBlock *texture) {
  const u32 size = QVS_G3dPlttGetRequiredSize(texture);
  if (!size) return 0;
  const BOOL is4 = (G3dRd16((const u8 *)texture + 32) >> 15) & 1;
  const u32 key = QVS_GfdAllocPlttVram(size, is4, 0);
  if (!key) ErrorHandling_AssertFail();
  return key;
}

// Gives a record taken by Append back to the pool.
static void GiveBack(BillboardList *list, Billboard *b) {
  ResetBillboard(b);
  // The count drops before the store, so the record lands on top of the stack and is the next one
  // Append hands out.
  list->used--;
  list->freeBillboards[list->used] = b;
}

// Answers null without a report when the list is full, and with one when the resources hold no
// model. The record is linked only once its state is final, so the refusal path has nothing to
// unlink.
Billboard *BillboardList_Append(const BillboardSetup *setup) {
  if (!setup || !setup->list) return nullptr;
  BillboardList *list = setup->list;
  if (!list->inUse || list->used >= list->capacity) return nullptr;
  Billboard *b = list->freeBillboards[list->used++];
  SIM_G3TagDrop(b);  // a reused record is a new object to the in-between pictures
  b->list = list;
  b->position = setup->position;
  b->scale = setup->scale;
  b->animNum = 0;
  b->drawFlag = 1;
  // While this state lasts, Billboard_Delete refuses the record, since it is not yet in the chain.
  b->state = BILLBOARD_STATE_ADDING;

  const BillboardResources *res = setup->resources;
  const G3dRes *file = res ? (const G3dRes *)res->modelFile : nullptr;
  // Null resources or a null file fall through to a null model, so the check below catches them
  // and res can be used freely after it.
  b->modelSet = file ? QVS_G3dGetMdlSet(file) : nullptr;
  b->model = b->modelSet ? QVS_G3dGetMdlByIdx(b->modelSet, 0) : nullptr;
  if (!b->model) {
    // Nothing to draw: a file without a model is refused.
    ErrorHandling_AssertFail();
    GiveBack(list, b);
    return nullptr;
  }
  b->texture = QVS_G3dGetTex(file);
  QVS_G3dRenderObjInit(&b->renderObj, b->model);
  b->animTexture = res->animTexture;
  b->gfxSeq = res->gfxSeq;
  b->frame = 0;

  // A zero texKey chooses the mode: the billboard then allocates its own VRAM and gets a transfer
  // to fill it. Any other value means the caller's keys are used as they are and remain the
  // caller's to free.
  if (res->texKey == 0) {
    b->texKey = AllocTex(QVS_G3dTexGetRequiredSize(b->texture), FALSE);
    b->tex4x4Key = AllocTex(QVS_G3dTex4x4GetRequiredSize(b->texture), TRUE);
    b->plttKey = b->texture ? AllocPltt(b->texture) : 0;
    // The transfer gets the address of the record's own gfxSeq, so that field and the frame must
    // be set before this call.
    b->vramTransfer = BillboardListVRAMTransfer_NewBillboardTransfer(list->vramTransfer, &b->gfxSeq, b->animTexture,
                                                                     b->texKey, b->plttKey, b->frame);
    b->state = BILLBOARD_STATE_OWN_VRAM;
  } else {
    b->texKey = res->texKey;
    b->tex4x4Key = res->tex4x4Key;
    b->plttKey = res->plttKey;
    b->vramTransfer = nullptr;
    b->state = BILLBOARD_STATE_SHARED_VRAM;
  }
  Link(list, b);
  b->anims = res->anims;
  b->animNum = 0;
  b->frame = 0;
  return b;
}

// Returns the VRAM the billboard owns, takes it out of the chain and puts its record back on the
// free stack. A record already free answers FALSE without a report.
BOOL Billboard_Delete(Billboard *billboard) {
  if (!billboard || billboard->state == BILLBOARD_STATE_ADDING) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (billboard->state == BILLBOARD_STATE_FREE) return FALSE;
  // Read the list now, because GiveBack zeroes the record and this pointer with it.
  BillboardList *list = billboard->list;
  Unlink(billboard);
  // Only keys allocated by Append are freed; in the shared state they belong to the caller, and
  // other billboards may still use them.
  if (billboard->state == BILLBOARD_STATE_OWN_VRAM) {
    if (billboard->texKey) QVS_GfdFreeTexVram(billboard->texKey);
    if (billboard->tex4x4Key) QVS_GfdFreeTexVram(billboard->tex4x4Key);
    if (billboard->plttKey) QVS_GfdFreePlttVram(billboard->plttKey);
  }
  BillboardVRAMTransfer_Reset(billboard->vramTransfer);
  billboard->vramTransfer = nullptr;
  if (list->used != 0) GiveBack(list, billboard);
  // Starts the redraw cycle that BillboardLists_Draw and BillboardList_ResetRedraw carry on.
  list->redrawPhase = 1;
  return TRUE;
}

void BillboardResources_Set(BillboardResources *res, void *modelFile, G3dTextureBlock *animTexture,
                            const BillboardAnimRange *anims, const BillboardGfxSequence *gfxSeq, u32 texKey,
                            u32 tex4x4Key, u32 plttKey) {
  if (!res) {
    ErrorHandling_AssertFail();
    return;
  }
  res->modelFile = modelFile;
  res->animTexture = animTexture;
  res->anims = anims;
  // The sequence struct is copied, but its pointers still lead into the caller's data. A null
  // sequence becomes an empty one, which always picks image 0 and palette 0.
  res->gfxSeq = gfxSeq ? *gfxSeq : BillboardGfxSequence{};
  res->texKey = texKey;
  res->tex4x4Key = tex4x4Key;
  res->plttKey = plttKey;
}

void BillboardResources_SetWithoutKeys(BillboardResources *res, void *modelFile, G3dTextureBlock *animTexture,
                                       const BillboardAnimRange *anims, const BillboardGfxSequence *gfxSeq) {
  // Zero keys make BillboardList_Append allocate VRAM for each billboard made from these
  // resources.
  BillboardResources_Set(res, modelFile, animTexture, anims, gfxSeq, 0, 0, 0);
}

// ---------------------------------------------------------------- accessors

static bool Guard(const Billboard *billboard) {
  if (billboard) return true;
  ErrorHandling_AssertFail();
  return false;
}

void Billboard_SetPos(Billboard *billboard, const VEC_Vec *vec) {
  // A null vector is ignored without a report, unlike a null billboard.
  if (Guard(billboard) && vec) billboard->position = *vec;
}
const VEC_Vec *Billboard_GetPos(const Billboard *billboard) {
  return Guard(billboard) ? &billboard->position : nullptr;
}
void Billboard_SetScale(Billboard *billboard, const VEC_Vec *vec) {
  if (Guard(billboard) && vec) billboard->scale = *vec;
}
const VEC_Vec *Billboard_GetScale(const Billboard *billboard) {
  return Guard(billboard) ? &billboard->scale : nullptr;
}
void Billboard_SetRotMatrix(Billboard *billboard, const MTX_Mtx33 *mtx) {
  // Only the pointer is kept, so the matrix must live as long as it is set here. Null makes
  // DrawList use the identity.
  if (Guard(billboard)) billboard->rotation = mtx;
}
const MTX_Mtx33 *Billboard_GetRotMatrix(const Billboard *billboard) {
  return Guard(billboard) ? billboard->rotation : nullptr;
}
void Billboard_SetDrawFlag(Billboard *billboard, u8 flag) {
  if (Guard(billboard)) billboard->drawFlag = flag;
}
u8 Billboard_GetDrawFlag(const Billboard *billboard) { return Guard(billboard) ? billboard->drawFlag : 0; }
void Billboard_SetAnimNum(Billboard *billboard, u16 n) {
  // The frame is left alone; if it falls outside the new range, the next Billboard_AdvanceAnim
  // moves it to that range's start.
  if (Guard(billboard)) billboard->animNum = n;
}
u16 Billboard_GetAnimNum(const Billboard *billboard) { return Guard(billboard) ? billboard->animNum : 0; }

// The current range's start and end in fx32 (false without a table).
static bool Range(const Billboard *billboard, s32 *start, s32 *end, u32 *stopAtEnd) {
  // The table holds whole frames, so frame 3 becomes 12288.
  if (!billboard->anims) return false;
  const BillboardAnimRange &r = billboard->anims[billboard->animNum];
  *start = (s32)(r.startFrame * 4096);
  *end = (s32)(r.endFrame * 4096);
  *stopAtEnd = r.stopAtEnd;
  return true;
}

// Answers TRUE only when a step runs past the end of a range that stops there. With range 2 to 5
// (8192 to 20480), frame 20000 plus 4096 is 24096: a stopping range holds at 20480 and answers
// TRUE, a looping one goes back to 8192 and drops the overshoot.
BOOL Billboard_AdvanceAnim(Billboard *billboard, FX_fx32 step) {
  s32 s, e;
  u32 stop;
  if (!Guard(billboard) || !Range(billboard, &s, &e, &stop)) return FALSE;
  const s32 f = (s32)billboard->frame;
  // A frame outside the range is set to the start, and the step is not applied in that call.
  if (f < s || f > e) {
    billboard->frame = (u32)s;
    return FALSE;
  }
  // Adding as unsigned avoids signed overflow, which is undefined in C++.
  const s32 n = (s32)((u32)f + (u32)step);
  // Landing exactly on the end still answers FALSE; it takes a further positive step to report the
  // stop.
  if (n <= e) {
    billboard->frame = (u32)n;
    return FALSE;
  }
  if (!stop) {
    billboard->frame = (u32)s;
    return FALSE;
  }
  billboard->frame = (u32)e;
  return TRUE;
}

void Billboard_SetFrameNum(Billboard *billboard, u32 frame) {
  if (Guard(billboard)) billboard->frame = frame;
}
u32 Billboard_GetFrameNum(const Billboard *billboard) { return Guard(billboard) ? billboard->frame : 0; }

// Takes an fx32 frame counted from the range's start: with a start of 2, a frame of 4096 is stored
// as 8192 + 4096 = 12288. Billboard_GetAnimFrameNum does the reverse.
void Billboard_SetAnimFrameNum(Billboard *billboard, u32 frame) {
  if (!Guard(billboard) || !billboard->anims) return;
  billboard->frame = billboard->anims[billboard->animNum].startFrame * 4096 + frame;
}

u32 Billboard_GetAnimFrameNum(const Billboard *billboard) {
  if (!Guard(billboard) || !billboard->anims) return 0;
  return billboard->frame - billboard->anims[billboard->animNum].startFrame * 4096;
}

G3dModel *Billboard_GetModel(const Billboard *billboard) { return Guard(billboard) ? billboard->model : nullptr; }
G3dModel *Billboard_GetModel2(const Billboard *billboard) { return billboard->model; }
G3dTextureBlock *Billboard_GetTexture(const Billboard *billboard) { return billboard->texture; }
QVS_G3dRenderObj *Billboard_GetRenderObj(Billboard *billboard) { return &billboard->renderObj; }
u8 Billboard_GetState(const Billboard *billboard) { return Guard(billboard) ? billboard->state : 0; }

// DrawList runs the callback just before drawing the billboard, and only while its draw flag is 1.
void Billboard_SetCallback(Billboard *billboard, BillboardCallback fn, void *data) {
  billboard->callback = fn;
  billboard->callbackData = data;
}

void Billboard_TryRequestVRAMTransfer(Billboard *billboard) {
  // Billboards on shared VRAM have no transfer to request.
  if (billboard->state == BILLBOARD_STATE_OWN_VRAM)
    BillboardVRAMTransfer_Request(billboard->vramTransfer, billboard->frame);
}

// ---------------------------------------------------------------- drawing

struct BillboardBindEntry {
  // Counts bytes from the start of the material block to a list of num one-byte material indices.
  u16 ofsList;
  u8 num;
  u8 flag;
};

// Adds base to every material a bound entry of the binding dictionary at
// ofsDict lists; add answers false (and changes nothing) when the sum would
// leave the field.
template <class Add>
static void ForBoundMaterials(G3dMaterialBlock *mb, u16 ofsDict, Add add) {
  const u8 *d = (const u8 *)mb + ofsDict;
  // The dictionary's offset comes from the model file, so the header is checked to lie within the
  // block before numEntry is read.
  if (!g3di::In(mb, d, 8, "its bindings lie past its end", alignof(G3dNameDict))) return;
  const G3dNameDict *dict = (const G3dNameDict *)d;
  for (u32 i = 0; i < dict->numEntry; i++) {
    const void *ep = QVS_G3dGetResDataByIdx(dict, i);
    if (!ep || !g3di::In(mb, ep, sizeof(BillboardBindEntry), "a binding lies past its end")) return;
    BillboardBindEntry e;
    // Copied out rather than read through a cast, so the entry's alignment does not matter.
    std::memcpy(&e, ep, sizeof e);
    // Entries without bit 0 are not bound, so their materials hold no address to add to.
    if (!(e.flag & 1)) continue;
    const u8 *list = (const u8 *)mb + e.ofsList;
    if (!g3di::In(mb, list, e.num, "a binding's material list lies past its end")) continue;
    for (u32 j = 0; j < e.num; j++)
      if (G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(mb, list[j])) add(mat);
  }
}

// Moves the bound materials on to the current frame's image and palette. The offsets are added to
// what the materials already hold, so this must run after the bind and just once per bind; a
// second run would add them twice.
static void UpdateTexPlttAddressesForCurrentFrame(Billboard *b) {
  // The shift drops the 12 fraction bits: a frame of 20000 looks up frame 4.
  const u16 x = BillboardGfxSequence_GetTexPlttIndexAt(&b->gfxSeq, (u16)(b->frame >> 12));
  const u32 t = x & 0xFF, p = x >> 8;
  G3dMaterialBlock *mb = QVS_G3dGetMat(b->model);
  if (!mb || !b->animTexture) return;
  if (const void *entry = QVS_G3dGetTexDataByIdx(b->animTexture, t)) {
    // The low 16 bits are the image's offset within the texture block's data; the bits above
    // describe the image and must not be added.
    const u32 base = G3dRd32(entry) & 0xFFFF;
    ForBoundMaterials(mb, mb->ofsDictTexToMatList, [base](G3dMaterialData *mat) {
      // A carry would run into the image's size and format bits.
      if ((mat->texImageParam & 0xFFFF) + base > 0xFFFF) {
        ErrorHandling_AssertFail();
        return;
      }
      mat->texImageParam += base;
    });
  } else {
    ErrorHandling_AssertFail();
  }
  if (const void *entry = QVS_G3dGetPlttDataByIdx(b->animTexture, p)) {
    const u16 ofs = G3dRd16(entry), flag = G3dRd16((const u8 *)entry + 2);
    // The offset is halved unless bit 0 of the flag is set, so 0x10 becomes 8 or stays 0x10.
    const u32 base = (flag & 1) ? ofs : (u32)(ofs >> 1);
    ForBoundMaterials(mb, mb->ofsDictPlttToMatList, [base](G3dMaterialData *mat) {
      // The palette base is a 13-bit field, so a larger sum is refused and the material keeps its
      // old base.
      if ((mat->texPlttBase & 0x1FFFu) + base > 0x1FFF) {
        ErrorHandling_AssertFail();
        return;
      }
      mat->texPlttBase = (u16)(mat->texPlttBase + base);
    });
  } else {
    ErrorHandling_AssertFail();
  }
}

// The tag carries the image and palette indices along with the ids of list and billboard, so a
// change of image changes the tag.
static void PortG3Tag_Billboard(const BillboardList *list, const Billboard *b) {
  const u32 extra = b->gfxSeq.count ? BillboardGfxSequence_GetTexPlttIndexAt(&b->gfxSeq, (u16)(b->frame >> 12)) : 0;
  SIM_G3Tag(SIM_G3TagId(list) | 0x1000000u, SIM_G3TagId(b), extra);
}

static void DrawList(BillboardList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  MTX_Mtx33 identity;
  MTX_Identity33_(&identity);
  Billboard *b = list->sentinel.next;
  while (b && b != &list->sentinel) {
    // Saved before the callback, since deleting the billboard there would clear its own next link.
    Billboard *next = b->next;
    if (b->drawFlag == 1) {
      if (b->callback) b->callback(b, b->callbackData);
      // The callback may have deleted it.
      if (b->state == BILLBOARD_STATE_OWN_VRAM || b->state == BILLBOARD_STATE_SHARED_VRAM) {
        // The billboard survived, so its link is read again: the callback may have appended or
        // deleted a neighbour.
        next = b->next;
        if (b->texture) {
          // The keys are set just before the bind because billboards made from one model file
          // share its texture block and materials. The release after drawing lets the next one
          // bind its own keys.
          QVS_G3dTexSetTexKey(b->texture, b->texKey, b->tex4x4Key);
          QVS_G3dPlttSetPlttKey(b->texture, b->plttKey);
          if (b->modelSet) QVS_G3dBindMdlSet(b->modelSet, b->texture);
        }
        // Shared VRAM holds all the images, so the materials are shifted to the current one; a
        // billboard with its own VRAM asks for the current image to be copied in instead.
        if (b->state == BILLBOARD_STATE_SHARED_VRAM)
          UpdateTexPlttAddressesForCurrentFrame(b);
        else
          Billboard_TryRequestVRAMTransfer(b);
        if (SIM_G3TagOn) PortG3Tag_Billboard(list, b);
        Easy3D_DrawRenderObj(&b->renderObj, &b->position, b->rotation ? b->rotation : &identity, &b->scale);
        if (b->modelSet) QVS_G3dReleaseMdlSet(b->modelSet);
        if (b->texture) {
          u32 texKey, tex4x4Key;
          QVS_G3dTexReleaseTexKey(b->texture, &texKey, &tex4x4Key);
          QVS_G3dPlttReleasePlttKey(b->texture);
        }
      }
    }
    b = next;
  }
  // Clears the tag so that whatever is drawn after this list does not carry the last billboard's.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
