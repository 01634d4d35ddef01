// The field effect manager. Renderer kinds come from the ROM; a kind search
// stops at the end mark or at the table's own rows, whichever comes first.
#include "e/field_effect_manager.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"

#include "e/area_lights.h"
#include "e/field_ground_effects.h"
#include "e/field_marks.h"
#include "e/field_system.h"
#include "e/gfx_raw_res.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/resource_slot_store.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/simple_3d.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/tex_anim_transfer.h"
#include "e/varc.h"

namespace QZ_NS {

// Rows in kind order; the kind column comes from the ROM, the functions
// are the program's (kinds without a free function keep nothing to free;
// the free functions the kinds' own lists don't name have descriptive names).
QZ_MACHDATA FieldEffectRendererTemplate ov01_02208C5C[FIELD_EFFECT_RENDERER_KINDS + 1] = {
    {0, ov01_021FD41C, ov01_021FD440},   // shadows
    {1, ov01_021FDA14, ov01_021FDA30},   // reflections
    {2, ov01_021FE200, ov01_021FE220},   // footprints
    {3, ov01_02200858, ov01_02200874},   // an attached effect's model
    {4, ov01_021FE780, ov01_021FE79C},   // surf mount
    {5, ov01_021FEA0C, ov01_021FEA20},   // rock-climb mount
    {6, ov01_021FEC38, FieldEffect_FreeSplashKind},           // puddle splash
    {7, ov01_021FED9C, FieldEffect_FreeSplashKind},           // mud splash
    {8, ov01_021FEEEC, FieldEffect_FreeGroundBillboardKind},   // grass
    {9, ov01_022001E4, FieldEffect_FreeEmoteKind},            // marks over heads
    {10, ov01_021FF464, FieldEffect_FreeGroundBillboardKind},  // ripple
    {11, ov01_021FF6B0, FieldEffect_FreeGroundBillboardKind},  // landing dust
    {12, ov01_021FF854, FieldEffect_FreeGroundBillboardKind},  // very tall grass
    {13, ov01_021FFC0C, FieldEffect_FreeGroundBillboardKind},
    {14, ov01_021FFECC, FieldEffect_FreeAttachedModelKind},    // attached models
    {15, ov01_02200040, FieldEffect_FreeGroundBillboardKind},  // removal puff
    {16, ov01_021FE590, ov01_021FE5A4},  // fruit-tree puff
    {17, ov01_022031C0, nullptr},        // companion and darkness models
    {18, ov01_02203A18, nullptr},
    {19, ov01_02203E40, nullptr},
    {20, ov01_021FD1B8, ov01_021FD1CC},  // keyed map object models
    {21, ov01_022006A8, FieldEffect_FreeGimmickMarkerKind},    // a gimmick's marker
    {22, ov01_022051EC, nullptr},        // companion form change
    {FIELD_EFFECT_RENDERER_FREE, nullptr, nullptr},
};
VAZ_ROM_TABLE("ov01_02208C5C", ov01_02208C5C, "u32,ptr*2")

namespace {

constexpr VEC_Vec kBillboardScale = {4096, 4096, 4096};

const FieldEffectRendererTemplate *TemplateOf(u32 kind) {
  for (const FieldEffectRendererTemplate &row : ov01_02208C5C) {
    // The end mark is tested before the match, so asking for the mark itself finds nothing.
    if (row.kind == FIELD_EFFECT_RENDERER_FREE) break;
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

FieldEffectRendererSlot *SlotOf(FieldEffectManager *manager, u32 kind) {
  // Unused slots carry this same value, so without the check a search for it would return an empty
  // slot as if it were a loaded kind.
  if (kind == FIELD_EFFECT_RENDERER_FREE) return nullptr;
  for (u32 i = 0; i < manager->rendererCapacity; i++)
    if (manager->renderers[i].kind == kind) return &manager->renderers[i];
  return nullptr;
}

// Gives the first unused slot, or null when the manager is full.
FieldEffectRendererSlot *FreeSlot(FieldEffectManager *manager) {
  for (u32 i = 0; i < manager->rendererCapacity; i++)
    if (manager->renderers[i].kind == FIELD_EFFECT_RENDERER_FREE) return &manager->renderers[i];
  return nullptr;
}

// Asserts when the 3D resources were not set up but still returns null, so callers test the result
// before using it.
FieldEffect3DResources *Resources(FieldEffectManager *manager) {
  if (!manager || !manager->resources) QJX_AssertFail();
  return manager ? manager->resources : nullptr;
}

FieldEffectSetSlot *SetSlotOf(FieldEffect3DResources *r, u32 setId) {
  // The free mark would match an unused slot. The array itself can be missing when its allocation
  // failed.
  if (setId == FIELD_EFFECT_SET_FREE || !r->slots) return nullptr;
  for (u32 i = 0; i < r->setCapacity; i++)
    if (r->slots[i].id == setId) return &r->slots[i];
  return nullptr;
}

void Unlink(FieldEffectUpload *upload) {
  // Walks the links rather than the records, so removing the first upload needs no special case.
  for (FieldEffectUpload **at = &upload->resources->uploads; *at; at = &(*at)->next)
    if (*at == upload) {
      *at = upload->next;
      return;
    }
}

void UploadTask(SysTask *task, void *data) {
  auto *upload = static_cast<FieldEffectUpload *>(data);
  QJX3dGfxRawResMan_LoadObjTexById(upload->resources->textures, (s32)upload->textureId);
  // This flag is what ReleaseTask waits for.
  upload->uploaded = TRUE;
  // Cleared because the task ends here; DropUploads would otherwise destroy it a second time.
  upload->uploadTask = nullptr;
  SysTask_Destroy(task);
}

// After the wait that follows the upload: the image's main-memory copy goes,
// the keys stay.
void ReleaseTask(SysTask *task, void *data) {
  auto *upload = static_cast<FieldEffectUpload *>(data);
  // The two tasks sit on different queues, so this one may get its turn first. It then returns and
  // tries again on a later turn.
  if (!upload->uploaded) return;
  QJX_3DGfxResObj *obj = QJX3dGfxRawResMan_GetObjById(upload->resources->textures, (s32)upload->textureId);
  // Only a split object whose file is still held has something to give back here.
  if (obj && obj->split && !obj->fileReleased) QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(obj);
  // The record leaves the list before it is freed, so DropUploads can't meet a dead one.
  Unlink(upload);
  Heap_Free(upload);
  SysTask_Destroy(task);
}

// Uploads still waiting on their tasks go with a texture (or a manager)
// that goes before them.
void DropUploads(FieldEffect3DResources *r, bool all, u32 textureId) {
  // The link moves on only past records that are kept; after a removal it already leads to the
  // next one.
  for (FieldEffectUpload **at = &r->uploads; *at;) {
    FieldEffectUpload *upload = *at;
    if (!all && upload->textureId != textureId) {
      at = &upload->next;
      continue;
    }
    *at = upload->next;
    // Null once the upload has run, so just the tasks still pending are destroyed.
    if (upload->uploadTask) SysTask_Destroy(upload->uploadTask);
    if (upload->releaseTask) SysTask_Destroy(upload->releaseTask);
    Heap_Free(upload);
  }
}

void FreeResources(FieldEffectManager *manager) {
  FieldEffect3DResources *r = manager->resources;
  // Waiting tasks reach into the texture manager and the list kept in r, so they go before both.
  DropUploads(r, true, 0);
  // The checks let a set of resources that was only partly created be torn down by the same path.
  if (r->billboards) sub_02023874(r->billboards);
  if (r->slots) Heap_Free(r->slots);
  if (r->sets) Heap_Free(r->sets);
  if (r->models) ov01_021FC520(r->models);
  if (r->animations) ov01_021FC520(r->animations);
  if (r->textures) QJX3dGfxRawResMan_Destroy(r->textures);
  Heap_Free(r);
  manager->resources = nullptr;
}

} // namespace

// ---------------------------------------------------------------- life cycle

FieldEffectManager *FieldEffectManager_New(FieldSystem *fs, u32 rendererCapacity, u32 heapId) {
  auto *manager = static_cast<FieldEffectManager *>(Heap_Alloc(heapId, sizeof(FieldEffectManager)));
  if (!manager) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(manager, 0, sizeof *manager);
  manager->heapId = heapId;
  manager->fieldSystem = fs;
  // A capacity of 0 still allocates one slot, but the stored capacity stays 0, so no search looks
  // at it.
  manager->renderers = static_cast<FieldEffectRendererSlot *>(
      Heap_Alloc(heapId, (u32)sizeof(FieldEffectRendererSlot) * (rendererCapacity ? rendererCapacity : 1)));
  if (!manager->renderers) {
    QJX_AssertFail();
    Heap_Free(manager);
    return nullptr;
  }
  manager->rendererCapacity = rendererCapacity;
  // Clearing to zero would not do, because 0 is the kind of the shadow renderer; unused slots need
  // the free mark.
  for (u32 i = 0; i < rendererCapacity; i++) manager->renderers[i] = {FIELD_EFFECT_RENDERER_FREE, nullptr};
  // Opened after heapId is set, since the archive is created on that heap. The renderers' create
  // functions can read from it afterwards.
  ov01_021F147C(manager);
  return manager;
}

// Until this has run, ov01_021F1620 asserts and returns null, and rendering does nothing.
void FieldEffectManager_InitAnimManagerList(FieldEffectManager *manager, u32 capacity) {
  if (!manager) return;
  manager->effectCapacity = capacity;
  manager->effects = FieldAnimManagerList_Create(manager->heapId, capacity);
}

void ov01_021F1390(FieldEffectManager *manager, u32 heapId, u32 sets, u32 models, u32 animations, u32 textures,
                   u32 modelHeap, u32 animationHeap) {
  if (!manager) return;
  // Null is stored when the block can't be allocated, and the resource calls then assert and
  // return without doing anything.
  manager->resources = ov01_021F1648(manager, heapId, sets, models, animations, textures, modelHeap, animationHeap);
}

FieldEffect3DResources *ov01_021F1648(FieldEffectManager *manager, u32 heapId, u32 sets, u32 models, u32 animations,
                                      u32 textures, u32 modelHeap, u32 animationHeap) {
  // Filled with zero, so the upload list starts empty.
  auto *r = static_cast<FieldEffect3DResources *>(ov01_021F1430(manager, sizeof(FieldEffect3DResources), FALSE, 0));
  if (!r) return nullptr;
  r->heapId = heapId;
  // The four capacities are kept in 16 bits, while the stores for models, animations and textures
  // are created with the full values.
  r->setCapacity = (u16)sets;
  r->modelCapacity = (u16)models;
  r->animationCapacity = (u16)animations;
  r->textureCapacity = (u16)textures;
  r->models = ov01_021FC4C4(heapId, FIELD_EFFECT_MODEL_HEAP, modelHeap, (s32)models);
  r->animations = ov01_021FC4C4(heapId, FIELD_EFFECT_ANIMATION_HEAP, animationHeap, (s32)animations);
  r->textures = QJX3dGfxRawResMan_Create((s32)textures, heapId);
  // At least one element is allocated even when no sets are asked for.
  const u32 n = r->setCapacity ? r->setCapacity : 1;
  r->slots = static_cast<FieldEffectSetSlot *>(ov01_021F141C(manager, (u32)sizeof(FieldEffectSetSlot) * n, FALSE));
  r->sets = static_cast<BillboardResource *>(ov01_021F1430(manager, (u32)sizeof(BillboardResource) * n, FALSE, 0));
  if (!r->slots || !r->sets) {
    r->setCapacity = 0;  // no set can be registered
  } else {
    // Slot i is tied to sets[i] for good; registering a set only changes the slot's id and refills
    // that resource.
    for (u32 i = 0; i < r->setCapacity; i++) r->slots[i] = {FIELD_EFFECT_SET_FREE, &r->sets[i]};
  }
  // Uses the capacity as it stands after the check above, so it is 0 when the slot arrays could
  // not be allocated.
  const BillboardListParams p{r->setCapacity, manager->heapId};
  r->billboards = sub_020237EC(&p);
  return r;
}

void ov01_021F14F4(FieldEffectManager *manager, u32 kind) {
  const FieldEffectRendererTemplate *tmpl = TemplateOf(kind);
  FieldEffectRendererSlot *slot = FreeSlot(manager);
  // Without a slot the kind's graphics would load with nothing to free them.
  if (!tmpl || !slot) {
    QJX_AssertFail();
    return;
  }
  // A kind without a create function still takes its slot, with null data.
  void *data = tmpl->create ? tmpl->create(manager) : nullptr;
  *slot = {kind, data};
}

void ov01_021F13B0(FieldEffectManager *manager, u32 kind) {
  // A kind may be loaded once; a second slot for it would never be found, because searches stop at
  // the first.
  if (SlotOf(manager, kind)) {
    QJX_AssertFail();
    return;
  }
  ov01_021F14F4(manager, kind);
}

void FieldEffectManager_InitRenderers(FieldEffectManager *manager, const u8 *kinds) {
  if (!manager) return;
  // The list ends at the free mark. One without a mark is read for no more entries than there are
  // kinds.
  for (u32 i = 0; i < FIELD_EFFECT_RENDERER_KINDS && kinds[i] != FIELD_EFFECT_RENDERER_FREE; i++)
    ov01_021F13B0(manager, kinds[i]);
}

void FieldEffectManager_Render(FieldEffectManager *manager) {
  if (manager && manager->effects) FieldAnimManagerList_RenderAll(manager->effects);
}

void FieldEffectManager_Free(FieldEffectManager *manager) {
  if (!manager) return;
  // The objects' deletes may still reach their renderers.
  if (manager->effects) {
    FieldAnimManagerList_Free(manager->effects);
    manager->effects = nullptr;
  }
  for (u32 i = 0; i < manager->rendererCapacity; i++) {
    FieldEffectRendererSlot *slot = &manager->renderers[i];
    if (slot->kind == FIELD_EFFECT_RENDERER_FREE) continue;
    const FieldEffectRendererTemplate *tmpl = TemplateOf(slot->kind);
    // Runs while the 3D resources and the archive still exist, so a free function can still reach
    // them. Some kinds have none, and their data is simply let go.
    if (tmpl && tmpl->free) tmpl->free(slot->data);
    *slot = {FIELD_EFFECT_RENDERER_FREE, nullptr};
  }
  if (manager->resources) FreeResources(manager);
  // The archive is closed before the manager is freed, because its pointer is kept there.
  ov01_021F1490(manager);
  Heap_Free(manager->renderers);
  Heap_Free(manager);
}

// ---------------------------------------------------------------- effect objects

FieldAnimManager *ov01_021F1620(FieldEffectManager *manager, const FieldEffectTemplate *tmpl, const VEC_Vec *position,
                                s32 parameter, void *arguments, u32 priority) {
  // A missing manager, a missing effect list and a failed start end the same way, with an assert
  // and a null result.
  FieldAnimManager *object =
      manager && manager->effects
          ? FieldAnimManager_Start(manager->effects, tmpl, position, parameter, arguments, priority)
          : nullptr;
  if (!object) QJX_AssertFail();
  return object;
}

void ov01_021F1640(void *effect) { FieldAnimManager_Finish(static_cast<FieldAnimManager *>(effect)); }

// ---------------------------------------------------------------- lookups and memory

void *ov01_021F141C(FieldEffectManager *manager, u32 size, BOOL atEnd) {
  // The block's contents are undefined; ov01_021F1430 is the variant that fills it. On failure it
  // asserts and returns null, so callers need only the null test.
  void *block = atEnd ? Heap_AllocAtEnd(manager->heapId, size) : Heap_Alloc(manager->heapId, size);
  if (!block) QJX_AssertFail();
  return block;
}

void *ov01_021F1430(FieldEffectManager *manager, u32 size, BOOL atEnd, u8 fill) {
  void *block = ov01_021F141C(manager, size, atEnd);
  if (block) std::memset(block, fill, size);
  return block;
}

void ov01_021F1448(void *block) { Heap_Free(block); }

// Null can mean that the kind isn't loaded, which asserts, or that its create function returned
// null, which doesn't.
void *ov01_021F1450(FieldEffectManager *manager, u32 kind) {
  FieldEffectRendererSlot *slot = SlotOf(manager, kind);
  if (!slot) {
    QJX_AssertFail();
    return nullptr;
  }
  return slot->data;
}

FieldSystem *ov01_021F1468(FieldEffectManager *manager) { return manager->fieldSystem; }

FieldEffectManager *ov01_021F146C(MapObject *object) {
  // An object without a manager, or a manager without a field system, gives null instead of being
  // followed.
  FieldSystem *fs = object && object->manager ? MapObjectManager_GetFieldSystem(object->manager) : nullptr;
  return fs ? fs->fieldEffects : nullptr;
}

u32 ov01_021F1478(FieldEffectManager *manager) { return manager->heapId; }

void ov01_021F147C(FieldEffectManager *manager) {
  // Calling this again while the archive is open changes nothing.
  if (!manager->archive) manager->archive = VARC_New(FIELD_EFFECT_ARCHIVE, manager->heapId);
}

void ov01_021F1490(FieldEffectManager *manager) {
  if (manager->archive) VARC_Delete(manager->archive);
  // Cleared so that ov01_021F147C can open it again and the reads below see that it is closed.
  manager->archive = nullptr;
}

u32 ov01_021F149C(FieldEffectManager *manager, u32 member) {
  // Zero stands for a closed archive, which ov01_021F14B4 takes as a failure.
  return manager->archive ? VARC_GetMemberSize(manager->archive, member) : 0;
}

void ov01_021F14A8(FieldEffectManager *manager, u32 member, void *dest) {
  // The whole member is written, so dest must hold at least the size ov01_021F149C reports.
  if (manager->archive) VARC_ReadWholeMember(manager->archive, member, dest);
}

// Reads a member into a new block that the caller owns. The size is asked first, and a size of 0
// asserts before anything is allocated.
void *ov01_021F14B4(FieldEffectManager *manager, u32 member, BOOL atEnd) {
  const u32 size = ov01_021F149C(manager, member);
  if (!size) {
    QJX_AssertFail();
    return nullptr;
  }
  void *block = ov01_021F141C(manager, size, atEnd);
  if (block) ov01_021F14A8(manager, member, block);
  return block;
}

// ---------------------------------------------------------------- 3D resources

void *ov01_021F18D4(FieldEffectManager *manager, u32 key, u32 member) {
  FieldEffect3DResources *r = Resources(manager);
  return r ? ov01_021FC5CC(r->models, (s32)key, manager->archive, member, FALSE) : nullptr;
}

void *ov01_021F18F0(FieldEffectManager *manager, u32 key) {
  FieldEffect3DResources *r = Resources(manager);
  return r ? ov01_021FC5A4(r->models, (s32)key) : nullptr;
}

void ov01_021F18FC(FieldEffectManager *manager, u32 key) {
  if (FieldEffect3DResources *r = Resources(manager)) ov01_021FC588(r->models, (s32)key);
}

// Loads as ov01_021F18D4 does but into the animation store, so a model and an animation can use
// the same key number.
void *ov01_021F1908(FieldEffectManager *manager, u32 key, u32 member) {
  FieldEffect3DResources *r = Resources(manager);
  return r ? ov01_021FC5CC(r->animations, (s32)key, manager->archive, member, FALSE) : nullptr;
}

void ov01_021F1924(FieldEffectManager *manager, u32 key) {
  if (FieldEffect3DResources *r = Resources(manager)) ov01_021FC588(r->animations, (s32)key);
}

// Loads a texture file and queues its upload. The texture object exists at once, while its image
// reaches video memory when UploadTask runs and the main-memory copy goes later in ReleaseTask.
void ov01_021F1930(FieldEffectManager *manager, u32 textureId, u32 member, u32 flags) {
  FieldEffect3DResources *r = Resources(manager);
  if (!r) return;
  void *file = ov01_021F14B4(manager, member, TRUE);
  if (!file) return;
  if (!QJX3dGfxRawResMan_AllocObjAndKeys(r->textures, file, (s32)textureId, (u16)flags, manager->heapId)) {
    QJX_AssertFail();
    // No texture object took the file, so it is still this function's to free.
    Heap_Free(file);
    return;
  }
  auto *upload = static_cast<FieldEffectUpload *>(ov01_021F1430(manager, sizeof(FieldEffectUpload), TRUE, 0));
  if (!upload) return;
  upload->resources = r;
  upload->textureId = textureId;
  upload->next = r->uploads;
  // Linked before the tasks are made, so the record can be found and dropped if the texture is
  // freed while they wait.
  r->uploads = upload;
  upload->uploadTask = SysTask_CreateOnVBlankQueue(UploadTask, upload, FIELD_EFFECT_UPLOAD_PRIORITY);
  upload->releaseTask = SysTask_CreateOnVWaitQueue(ReleaseTask, upload, FIELD_EFFECT_UPLOAD_PRIORITY);
}

void ov01_021F1970(FieldEffectManager *manager, u32 textureId) {
  FieldEffect3DResources *r = Resources(manager);
  if (!r) return;
  // Must come first: the tasks look the texture up by its id, which the next call removes.
  DropUploads(r, false, textureId);
  QJX3dGfxRawResMan_FreeObjById(r->textures, (s32)textureId);
}

BillboardResource *ov01_021F1758(FieldEffectManager *manager, u32 setId, u32 modelKey, u32 animationKey,
                                 u32 textureId, u32 noKeys, const BillboardAnimSeq *frames) {
  FieldEffect3DResources *r = Resources(manager);
  if (!r) return nullptr;
  // An id already registered returns its set and ignores the other arguments; to build it anew,
  // release it first with ov01_021F18C8.
  if (FieldEffectSetSlot *existing = SetSlotOf(r, setId)) return existing->set;
  QJX_3DGfxResObj *tex = QJX3dGfxRawResMan_GetObjById(r->textures, (s32)textureId);
  FieldEffectSetSlot *slot = nullptr;
  // Takes the first unused slot. The free mark can't be used as an id, so the loop doesn't start
  // for it and the call fails below.
  for (u32 i = 0; i < r->setCapacity && !slot && setId != FIELD_EFFECT_SET_FREE; i++)
    if (r->slots[i].id == FIELD_EFFECT_SET_FREE) slot = &r->slots[i];
  if (!tex || !slot) {
    QJX_AssertFail();
    return nullptr;
  }
  void *model = ov01_021FC5A4(r->models, (s32)modelKey);
  const void *animation = ov01_021FC5A4(r->animations, (s32)animationKey);
  // Zeroed first, so a set without an animation passes an empty sequence.
  BillboardGfxSequence sequence{};
  if (animation) BillboardGfxSequence_SetData(animation, &sequence);
  // The copy without images: the complete file goes after its upload.
  void *kept = tex->raw ? QJX2dGfxRawResObj_GetData(tex->raw) : nullptr;
  G3dTextureBlock *texture = kept ? QVS_G3dGetTex(static_cast<const G3dRes *>(kept)) : nullptr;
  slot->id = setId;
  // Exactly 1 leaves the texture and palette keys out; other values pass the three keys of the
  // texture object.
  if (noKeys == 1)
    sub_02023E2C(slot->set, model, texture, frames, &sequence);
  else
    sub_02023E04(slot->set, model, texture, frames, &sequence, QJX3dGfxRawResObj_GetTexKey(tex),
                 QJX3dGfxRawResObj_GetTex4x4Key(tex), QJX3dGfxRawResObj_GetPlttKey(tex));
  return slot->set;
}

void ov01_021F18C8(FieldEffectManager *manager, u32 setId) {
  FieldEffect3DResources *r = Resources(manager);
  FieldEffectSetSlot *slot = r ? SetSlotOf(r, setId) : nullptr;
  if (!slot) {
    QJX_AssertFail();
    return;
  }
  // Only the id is given up. The next set registered in this slot refills the same
  // BillboardResource, so billboards still using it must be gone by then.
  slot->id = FIELD_EFFECT_SET_FREE;
}

Billboard *ov01_021F16EC(FieldEffectManager *manager, const BillboardResource *set, const VEC_Vec *position) {
  FieldEffect3DResources *r = Resources(manager);
  Billboard *b = nullptr;
  if (r && r->billboards && set) {
    // Without a position the billboard starts at the origin.
    const BillboardAddParams p{r->billboards, set, position ? *position : VEC_Vec{0, 0, 0}, kBillboardScale};
    b = sub_02023D44(&p);
  }
  if (!b) {
    QJX_AssertFail();
    return nullptr;
  }
  // The model is prepared only if the billboard has one; the billboard is returned either way.
  if (G3dModel *model = sub_02023F90(b)) {
    QVS_G3dMdlSetMdlFogEnableFlagAll(model, TRUE);
    ov01_021EA3B0(model);
  }
  return b;
}

// Adds a billboard by set id, so the set must have been registered through ov01_021F1758.
Billboard *ov01_021F1740(FieldEffectManager *manager, u32 setId, const VEC_Vec *position) {
  FieldEffect3DResources *r = Resources(manager);
  FieldEffectSetSlot *slot = r ? SetSlotOf(r, setId) : nullptr;
  if (!slot) {
    QJX_AssertFail();
    return nullptr;
  }
  return ov01_021F16EC(manager, slot->set, position);
}

// ---------------------------------------------------------------- simple 3D records

void ov01_021F19F4(FieldEffectManager *manager, Simple3DModel *model, u32 modelIndex, u32 member, BOOL atEnd) {
  Simple3D_LoadModelFromArchive(model, modelIndex, manager->archive, member, manager->heapId, atEnd);
  // Models that come without textures have nothing to bind.
  if (model->textures) Simple3D_BindTexturesOnVBlank(model);
}

// The three arrays run side by side and need count entries each. A model is loaded before its
// render object is created from it, and the first model of each member is used.
void FieldEffect_LoadModels(FieldEffectManager *manager, Simple3DModel *models, QVS_G3dRenderObj *objects,
                            const u32 *members, u32 count) {
  for (u32 i = 0; i < count; i++) {
    ov01_021F19F4(manager, &models[i], 0, members[i], FALSE);
    Simple3D_CreateRenderObject(&objects[i], &models[i]);
  }
}

// The record holds both the model and its render object; FieldEffectModel_Free gives it back.
FieldEffectModel *FieldEffectModel_New(FieldEffectManager *manager, u32 member) {
  auto *r = static_cast<FieldEffectModel *>(ov01_021F1430(manager, sizeof(FieldEffectModel), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  // The address of the single member serves as a list of one.
  FieldEffect_LoadModels(manager, &r->model, &r->object, &member, 1);
  return r;
}

void FieldEffectModel_Free(void *data) {
  auto *r = static_cast<FieldEffectModel *>(data);
  if (!r) return;
  // The model lies inside the record, so its own data must be freed before the record is.
  Simple3D_FreeModel(&r->model);
  ov01_021F1448(r);
}

void ov01_021F1A18(FieldEffectManager *manager, Simple3DAnim *anim, u32, u32 member, BOOL atEnd) {
  Simple3D_LoadAnimFromArchive(anim, manager->archive, member, manager->heapId, atEnd);
}

void ov01_021F1A34(FieldEffectManager *manager, Simple3DAnim *anim, const Simple3DModel *model,
                   const Simple3DAnim *source, u32) {
  // Takes over the source's file rather than reading the archive again, so the source must stay
  // loaded while this animation is in use. The animation object made next is its own.
  Simple3D_InitAnimShared(anim, source->file);
  Simple3D_CreateAnimObject(anim, model, manager->heapId);
  Simple3D_BindAnimObject(anim, model);
}

void ov01_021F1A48(FieldEffectManager *, QVS_G3dRenderObj *renderObj, G3dModel **model, void *file) {
  *model = nullptr;
  if (!file) {
    QJX_AssertFail();
    return;
  }
  // The call gets the address of this local copy, so the caller's file pointer can't change.
  G3dRes *res = static_cast<G3dRes *>(file);
  QJX3dRender_InitObjFromHeader(renderObj, model, &res);
}

// The file block belongs to the caller, who must keep it while the render object is used. On a
// failed load both the file and the model are null.
void ov01_021F1AB8(FieldEffectManager *manager, u32 member, BOOL atEnd, QVS_G3dRenderObj *renderObj,
                   G3dModel **model, void **file) {
  *file = ov01_021F14B4(manager, member, atEnd);
  ov01_021F1A48(manager, renderObj, model, *file);
}

// The texture must have been loaded under this id through ov01_021F1930; an unknown id asserts and
// gives null.
G3dTextureBlock *ov01_021F1AD4(FieldEffectManager *manager, u32 textureId) {
  FieldEffect3DResources *r = Resources(manager);
  QJX_3DGfxResObj *tex = r ? QJX3dGfxRawResMan_GetObjById(r->textures, (s32)textureId) : nullptr;
  if (!tex) {
    QJX_AssertFail();
    return nullptr;
  }
  return QJX3dGfxRawResObj_GetTex(tex);
}

} // namespace QZ_NS
