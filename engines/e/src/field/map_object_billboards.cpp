// Textures are read a few a frame and the rest queued; their images go to
// VRAM at the vertical blank and their main-memory copies are dropped right
// after. Objects whose texture is not ready wait with their graphics
// pending until the billboard task makes their billboard.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"

#include "e/area_lights.h"
#include "e/field_effect_manager.h"
#include "e/field_map.h"
#include "e/field_reflections.h"
#include "e/heap.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/rom_table.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

// ObjectGfx_MemberOf searches these rows for a kind's model id to find the archive member to read.
// SwitchWithTemporary passes the result to ReadTail, which reads nothing for a negative member.
QZ_MACHDATA ObjectGfxMember ov01_02207294[OBJECT_GFX_MODEL_MEMBERS];
VAZ_ROM_TABLE("ov01_02207294", ov01_02207294, "u16*2")
QZ_MACHDATA ObjectGfxMember ov01_022072CC[OBJECT_GFX_ANIM_MEMBERS];
VAZ_ROM_TABLE("ov01_022072CC", ov01_022072CC, "u16*2")
QZ_MACHDATA ObjectBillboardKind ov01_02207318[OBJECT_GFX_BILLBOARD_KINDS];
VAZ_ROM_TABLE("ov01_02207318", ov01_02207318, "u8*4,u32")
// The kinds' frame sequence tables, by the kind's sequence table number.
QZ_MACHDATA static BillboardAnimSeq sSequenceTables[OBJECT_GFX_SEQUENCE_TABLES][OBJECT_GFX_SEQUENCES];
VAZ_ROM_TABLE("map_object_billboards_sSequenceTables", sSequenceTables, "s32*3")
QZ_MACHDATA static u32 ov01_02208B70[4];
VAZ_ROM_TABLE("ov01_02208B70", ov01_02208B70, "u32")
QZ_MACHDATA static u32 ov01_02208B80[4];
VAZ_ROM_TABLE("ov01_02208B80", ov01_02208B80, "u32")
QZ_MACHDATA static u32 ov01_02208B90[4];
VAZ_ROM_TABLE("ov01_02208B90", ov01_02208B90, "u32")
QZ_MACHDATA static VEC_Vec ov01_02208B64;
VAZ_ROM_TABLE("ov01_02208B64", ov01_02208B64, "s32*3")

namespace {

// In the 12-bit fixed point of FX_fx32, 0x6000 is 6.0. ov01_021FA3E8 adds it to the z of the
// object's position and leaves the object itself unchanged.
constexpr FX_fx32 BILLBOARD_Z_SHIFT = 0x6000;
// The first two are offsets added to the map object manager's own priority; PRIORITY_VBLANK is
// used as it stands, on the V-blank and V-wait queues.
enum : u32 { PRIORITY_LOAD = 1, PRIORITY_BILLBOARD = 2, PRIORITY_VBLANK = 255 };

FldObjSysLoadQueue *QueueOf(FldObjSys *s) { return s ? s->queue : nullptr; }

// A count of 0 still allocates one element, so a null result means only that the allocation
// failed. For example, count 0 with size 16 gives a cleared block of 16 bytes.
void *ClearedArray(u32 count, u32 size) {
  const u32 bytes = (count ? count : 1) * size;
  void *block = Heap_Alloc(HEAP_FIELD_MAP, bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

// A system without a billboard list counts as suspended too, so nothing is loaded before
// ov01_021FA2EC has made the list.
BOOL Suspended(FldObjSys *s) { return !s->billboards || sub_020238F8(s->billboards); }

// Reads the texture file of a model number and registers it.
void LoadNow(FldObjSys *s, u32 spriteId, s32 modelNo, u32 listFlag) {
  void *file = FldObjSys_ReadMModelFromVarc(s, (u32)modelNo, TRUE);
  // Ownership of the file passes on here: ov01_021FA61C frees it itself when it can't register the
  // texture.
  if (file) ov01_021FA61C(s, spriteId, file, listFlag);
  // A failed read is counted as well, so a missing file uses up its share of the frame's loads.
  s->queue->loadsThisFrame++;
}

// Spends what is left of the load budget on the queue, closes the gaps, then opens a new budget.
// Direct loads made by ov01_021FA470 since the last run share the counter: with two loads a frame
// and one already made directly, one queued load is done here. While suspended it returns before
// the reset, so the counter keeps its value.
void LoadTask(SysTask *, void *data) {
  auto *q = static_cast<FldObjSysLoadQueue *>(data);
  FldObjSys *s = q->system;
  if (Suspended(s)) return;
  for (u32 i = 0; i < q->capacity && q->loadsThisFrame < q->loadsPerFrame; i++) {
    FldObjSysModelLoad *e = &q->loads[i];
    if (!e->owner) continue;
    // The entry is copied because its slot is cleared before the load; by the time the texture is
    // registered, ov01_021FA524 no longer reports it as queued.
    const FldObjSysModelLoad load = *e;
    *e = {};
    LoadNow(s, load.spriteId, load.modelNo, load.listFlag);
  }
  // Each gap takes the next used entry after it, which keeps the order of requests: [-, -, C, D]
  // becomes [C, -, -, D], then [C, D, -, -]. ov01_021FA470 fills the first free slot, so a gap
  // left at the front would let a newer load overtake older ones. Writing i + 1 < capacity also
  // keeps a capacity of 0 from wrapping around.
  for (u32 i = 0; i + 1 < q->capacity; i++) {
    if (q->loads[i].owner) continue;
    for (u32 j = i + 1; j < q->capacity; j++) {
      if (!q->loads[j].owner) continue;
      q->loads[i] = q->loads[j];
      q->loads[j] = {};
      break;
    }
  }
  q->loadsThisFrame = 0;
}

// Sends the images of newly registered textures on their way to VRAM. An entry goes from state 0
// (registered) to 1 (handed over), and ReleaseTask then clears it. If uploadBusy is set, another
// function is changing the array; the entries keep state 0 and are taken at a later run.
void UploadTask(SysTask *, void *data) {
  auto *q = static_cast<FldObjSysLoadQueue *>(data);
  if (q->uploadBusy) return;
  for (u32 i = 0; i < q->capacity; i++) {
    FldObjSysUpload *u = &q->uploads[i];
    if (!u->manager || u->state != 0) continue;
    QJX3dGfxRawResMan_LoadObjTexById(u->manager, (s32)u->spriteId);
    u->state = 1;
  }
}

void ReleaseTask(SysTask *, void *data) {
  auto *q = static_cast<FldObjSysLoadQueue *>(data);
  // The copies go once the queued transfers have read them: a frame without
  // the field's V-blank callback (a save's) runs none.
  if (QJX_GetNumPendingVramTransferTasks() != 0) return;
  // Keeps UploadTask out of the array while entries are being freed and cleared.
  q->uploadBusy = 1;
  for (u32 i = 0; i < q->capacity; i++) {
    FldObjSysUpload *u = &q->uploads[i];
    // An entry still in state 0 has not been handed over, so its main-memory images are still
    // needed.
    if (!u->manager || u->state != 1) continue;
    QJX3dGfxRawResMan_FreeObjVramAndSecondaryHeaderById(u->manager, (s32)u->spriteId);
    *u = {};
  }
  q->uploadBusy = 0;
}

// A texture that is neither loaded nor queued (a sprite without a model
// number, a load cancelled) never comes: its object stays pending.
BOOL StillLoading(FldObjSys *s, u32 spriteId) {
  const u32 state = ov01_021F9DA4(s, spriteId);
  return state != OBJECT_GFX_RESIDENT && state != OBJECT_GFX_TEMPORARY;
}

// Completes the requests made by ov01_021FA75C once their texture is resident or temporary. The
// others keep their slot and are looked at again on the next run.
void BillboardTask(SysTask *, void *data) {
  auto *q = static_cast<FldObjSysLoadQueue *>(data);
  for (u32 i = 0; i < q->capacity; i++) {
    FldObjSysBillboardRequest *r = &q->requests[i];
    if (!r->object || StillLoading(q->system, r->spriteId)) continue;
    // The request is copied out so that its slot is already free when the object's draw functions
    // are called.
    const FldObjSysBillboardRequest request = *r;
    *r = {};
    Billboard *b = ov01_021F9528(request.object, request.spriteId);
    *request.dest = b;
    // The billboard pointer is stored before the pending flag is cleared, so an object that is no
    // longer pending has its result in place. This happens for a null billboard too.
    ov01_021FA2B8(request.object, FALSE);
    // An object whose drawing is suspended gets its resume function in place of the normal update.
    if (request.object->flags & MAP_OBJ_DRAW_SUSPENDED) request.object->draw.resume(request.object);
    else request.object->draw.update(request.object);
  }
}

// The kind row of a sprite; a sprite without a row, or a kind past the
// table, reads kind 0.
const ObjectBillboardKind *KindOf(u32 spriteId) {
  const auto *info = static_cast<const ObjectGfxInfo *>(ObjectEvent_GetGraphicsInfo(spriteId));
  // The kind is held in the bits of flags from bit 10 up: flags of 0x0C05 give 0x0C05 >> 10 = 3.
  u32 kind = info ? (u32)(info->flags >> 10) : 0;
  if (kind >= OBJECT_GFX_BILLBOARD_KINDS) {
    std::fprintf(stderr, "qzport: vaz: sprite %u's billboard kind %u is not one; kind 0 is used\n", spriteId, kind);
    kind = 0;
  }
  return &ov01_02207318[kind];
}

// ---------------------------------------------------------------- sprite switches

// The old look kept on a billboard of its own while the new graphics load.
struct ModelMapObjectTask {
  // The sprite being switched to, not the old one that the temporary billboard shows.
  u32 spriteId;
  // 0 while waiting for the graphics of spriteId, 1 once the object has moved on to yet another
  // sprite, SWITCH_FREEING when only the files are left.
  u32 state;
  // Owned by the switch and freed in FinishSwitch; each may be null.
  void *modelFile, *animFile, *textureFile;
  Billboard *billboard;
  // Kept inside the task because the billboard and its reflection are both made from this record's
  // address.
  BillboardResource record;
  MapObject *object;
  FieldAnimManager *reflection;
  SysTask *task;
};

void FreeIf(void *block) {
  if (block) Heap_Free(block);
}

// The switch's billboard is gone; its files wait for the task's next run.
constexpr u32 SWITCH_FREEING = 2;

// Takes down a switch at any stage, including one that was only partly set up. The reflection goes
// before the billboard it was made from, and both pointers are nulled so that a second call, in
// state SWITCH_FREEING, passes straight on to the files.
void FinishSwitch(ModelMapObjectTask *t, bool now = false) {
  if (t->reflection) ov01_021F1640(t->reflection), t->reflection = nullptr;
  if (t->billboard) sub_02023DA4(t->billboard), t->billboard = nullptr;
  // The billboard's queued copies read its texture file at the V-blank:
  // the files go once none is pending. The field map's end can't wait, so
  // it does the copies first.
  if (t->task && QJX_GetNumPendingVramTransferTasks() != 0) {
    if (!now) {
      t->state = SWITCH_FREEING;
      return;
    }
    QJX_RunVramTransferTasks();
  }
  FreeIf(t->modelFile), FreeIf(t->animFile), FreeIf(t->textureFile);
  // The task pointer is saved because t, which holds it, is freed first. Callers must not touch t
  // after a call that finishes.
  SysTask *task = t->task;
  Heap_Free(t);
  if (task) SysTask_Destroy(task);
}

// Keeps the temporary billboard up until the object's new graphics are ready, that is, until
// BillboardTask clears the pending flag. It also ends early if the object stops being active while
// in state 0.
void SwitchTask(SysTask *, void *data) {
  auto *t = static_cast<ModelMapObjectTask *>(data);
  MapObject *o = t->object;
  if (t->state == SWITCH_FREEING) {
    FinishSwitch(t);
    return;
  }
  if (t->state == 0) {
    if ((o->flags & MAP_OBJ_ACTIVE) && ov01_021FA2D4(o)) {
      // The object was given another sprite while still waiting. From here on only the pending
      // flag decides when the old look goes.
      if (o->spriteId != t->spriteId) t->state = 1;
      return;
    }
    FinishSwitch(t);
    return;
  }
  if (ov01_021FA2D4(o)) return;
  FinishSwitch(t);
}

// Passes now = true, so the switch is gone on return even if transfers were pending or it was
// already in SWITCH_FREEING.
void EndSwitch(SysTask *task, void *) { FinishSwitch(static_cast<ModelMapObjectTask *>(SysTask_GetData(task)), true); }

// Reads an archive 81 member whole at the tail of heap 4.
void *ReadTail(FldObjSys *s, s32 member) { return member < 0 ? nullptr : FldObjSys_ReadMModelFromVarc(s, (u32)member, FALSE); }

void SwitchPlainly(MapObject *o, u32 spriteId) {
  // The old id is read first, since ov01_021FA108 still needs it after the sprite is cleared and
  // MapObject_ChangeSpriteID sets the new one.
  const u32 old = o->spriteId;
  MapObject_ClearSprite(o);
  ov01_021FA108(o->manager, old, o);
  MapObject_ChangeSpriteID(o, spriteId);
}

// The temporary billboard: the old sprite's files read anew, the current
// billboard's sequence and frame; none (and a plain switch) when it can't
// be made.
BOOL SwitchWithTemporary(MapObject *o, Billboard *current, u32 spriteId) {
  FldObjSys *s = ov01_021FA3DC(o);
  auto *t = static_cast<ModelMapObjectTask *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(ModelMapObjectTask)));
  if (!t) {
    QJX_AssertFail();
    return FALSE;
  }
  // Every pointer starts null, which is what lets FinishSwitch clean up after a failure at any
  // later step.
  std::memset(t, 0, sizeof *t);
  t->spriteId = spriteId;
  t->object = o;
  const u32 old = o->spriteId;
  t->modelFile = ReadTail(s, ObjectGfx_MemberOf(ov01_02207294, OBJECT_GFX_MODEL_MEMBERS, ov01_021FA28C(old)));
  const s32 animMember = ObjectGfx_MemberOf(ov01_022072CC, OBJECT_GFX_ANIM_MEMBERS, ov01_021FA2A0(old));
  t->animFile = ReadTail(s, animMember);
  // An animation that fails the check is dropped and the switch goes on with an empty sequence.
  if (t->animFile &&
      !ObjectGfx_CheckAnimation(t->animFile, VARC_GetMemberSize(static_cast<VARC *>(o->manager->modelVarc), (u32)animMember))) {
    Heap_Free(t->animFile);
    t->animFile = nullptr;
  }
  s32 modelNo = GetMoveModelNoBySpriteId(old);
  if (modelNo < 0) {
    QJX_AssertFail();
    modelNo = 0;
  }
  t->textureFile = ReadTail(s, modelNo);
  BillboardGfxSequence sequence{};
  if (t->animFile) BillboardGfxSequence_SetData(t->animFile, &sequence);
  G3dTextureBlock *texture = t->textureFile ? QVS_G3dGetTex(static_cast<const G3dRes *>(t->textureFile)) : nullptr;
  sub_02023E2C(&t->record, t->modelFile, texture, ov01_021FA2AC(old), &sequence);
  if (t->modelFile) t->billboard = ov01_021FA31C(s->billboards, &t->record, &current->position);
  // The object has not been changed yet, so returning FALSE lets ov01_021FA930 do the plain switch
  // in its place.
  if (!t->billboard) {
    QJX_AssertFail();
    FinishSwitch(t);
    return FALSE;
  }
  G3dModel *model = sub_02023F90(t->billboard);
  // Fog is turned off on the temporary model, except for the player when the current billboard's
  // model has it on for material 0.
  const BOOL keepFog = o->id == MAP_OBJECT_ID_PLAYER && QVS_G3dMdlGetMdlFogEnableFlag(sub_02023F90(current), 0);
  if (model && !keepFog) QVS_G3dMdlSetMdlFogEnableFlagAll(model, FALSE);
  // These three pairs carry the current billboard's settings over, so the old look goes on without
  // a jump. This must come before SwitchPlainly, which clears the object's sprite.
  sub_02023EE0(t->billboard, sub_02023EF4(current));
  sub_02023F40(t->billboard, sub_02023F70(current));
  sub_02023F1C(t->billboard, sub_02023F30(current));
  sub_02023F04(t->billboard, 0);
  // ov01_021FA31C makes billboards hidden, so this one has to be shown explicitly.
  sub_02023EA4(t->billboard, 1);
  sub_02023FC0(t->billboard);
  if (o->flags & MAP_OBJ_REFLECTION) {
    // The tile to the south picks the reflection: a reflective tile gives the floor kind, a puddle
    // the puddle kind, and anything else water.
    const u8 south = MapObject_GetTileBehaviorInDirection(o, DIR_SOUTH);
    const u32 kind = MetatileBehavior_IsReflective(south) ? REFLECTION_FLOOR
                     : MetatileBehavior_IsPuddle(south)  ? REFLECTION_PUDDLE
                                                         : REFLECTION_WATER;
    if (FieldEffectManager *effects = ov01_021F146C(o))
      t->reflection = ov01_021FDE64(effects, &t->record, t->billboard, &t->billboard->position, kind,
                                    (u32)MapObject_GetPriorityPlusValue(o, 2));
  }
  SwitchPlainly(o, spriteId);
  t->task = SysTask_CreateOnVWaitQueue(SwitchTask, t, PRIORITY_VBLANK);
  if (!t->task) {
    QJX_AssertFail();
    // The object has already been switched, so the result is TRUE; FALSE would make ov01_021FA930
    // switch it a second time.
    FinishSwitch(t);
    return TRUE;
  }
  // The first run is made at once: if the new graphics are ready already, the temporary billboard
  // ends here. t may be freed by this call.
  SwitchTask(t->task, t);
  return TRUE;
}

} // namespace

// ---------------------------------------------------------------- kinds and flags

const ObjectBillboardKind *sub_021FA248(u32 spriteId) { return KindOf(spriteId); }
u32 ov01_021FA28C(u32 spriteId) { return KindOf(spriteId)->modelId; }
u32 ov01_021FA298(u32 spriteId) { return KindOf(spriteId)->modelId; }
u32 ov01_021FA2A0(u32 spriteId) { return KindOf(spriteId)->animId; }
const BillboardAnimSeq *ov01_021FA2AC(u32 spriteId) {
  // The remainder keeps the index inside the table whatever number the kind row holds.
  return sSequenceTables[KindOf(spriteId)->sequenceTable % OBJECT_GFX_SEQUENCE_TABLES];
}

void ov01_021FA2B8(MapObject *object, BOOL on) {
  if (on) object->flags |= MAP_OBJ_DRAW_PENDING;
  else object->flags &= ~MAP_OBJ_DRAW_PENDING;
}
BOOL ov01_021FA2D4(MapObject *object) { return (object->flags & MAP_OBJ_DRAW_PENDING) != 0; }

// The mask keeps the index within the four entries here and in the two functions below; a
// direction of 5 reads entry 1.
u32 ov01_021FA44C(u32 direction) { return ov01_02208B70[direction & 3]; }
u32 ov01_021FA458(u32 direction) { return ov01_02208B80[direction & 3]; }
u32 ov01_021FA464(u32 direction) { return ov01_02208B90[direction & 3]; }

// ---------------------------------------------------------------- billboards

void ov01_021FA2EC(FldObjSys *system, s32 capacity) {
  // A negative capacity makes a list of 0, while billboardCapacity keeps the number as it was
  // given.
  const BillboardListParams p{(u32)(capacity > 0 ? capacity : 0), HEAP_FIELD_MAP};
  system->billboards = sub_020237EC(&p);
  system->billboardCapacity = capacity;
}

void ov01_021FA314(BillboardList *list) { sub_02023874(list); }

// Adds a billboard to the list and leaves it hidden, so the caller must show it once it is set up.
// Returns null without a list or when none can be added.
Billboard *ov01_021FA31C(BillboardList *list, const BillboardResource *record, const VEC_Vec *position) {
  if (!list) return nullptr;
  const BillboardAddParams p{list, record, *position, ov01_02208B64};
  Billboard *b = sub_02023D44(&p);
  if (!b) return nullptr;
  sub_02023EA4(b, 0);
  sub_02023EE0(b, 0);
  sub_02023F1C(b, 0);
  ov01_021EA3B0(sub_02023F90(b));
  return b;
}

// Fills a billboard record from the shared stores: model and animation are found by the ids in the
// sprite's kind row, the texture by the sprite id itself. Without a registered texture the record
// is made with none; otherwise it uses the texture's VRAM keys.
void ov01_021FA370(FldObjSys *system, u32 spriteId, BillboardResource *record) {
  void *model = ov01_021FC5A4(system->modelStore, (s32)ov01_021FA28C(spriteId));
  const void *anim = ov01_021FC5A4(system->animStore, (s32)ov01_021FA2A0(spriteId));
  BillboardGfxSequence sequence{};
  if (anim) BillboardGfxSequence_SetData(anim, &sequence);
  QJX_3DGfxResObj *tex = QJX3dGfxRawResMan_GetObjById(system->textureManager, (s32)spriteId);
  if (!tex) {
    sub_02023E2C(record, model, nullptr, ov01_021FA2AC(spriteId), &sequence);
    return;
  }
  // The frames' dictionaries are read from the copy without images: the
  // complete file is freed once its images are in VRAM, and the record
  // outlives that.
  void *kept = tex->raw ? QJX2dGfxRawResObj_GetData(tex->raw) : nullptr;
  G3dTextureBlock *frames = kept ? QVS_G3dGetTex(static_cast<const G3dRes *>(kept)) : nullptr;
  sub_02023E04(record, model, frames, ov01_021FA2AC(spriteId), &sequence,
               QJX3dGfxRawResObj_GetTexKey(tex), QJX3dGfxRawResObj_GetTex4x4Key(tex),
               QJX3dGfxRawResObj_GetPlttKey(tex));
}

FldObjSys *ov01_021FA3DC(MapObject *object) { return FldObjSys_Of(object->manager); }

u32 ov01_021FA3E8(MapObject *object, Billboard *billboard) {
  VEC_Vec at;
  ov01_021F93AC(object, &at);
  at.z += BILLBOARD_Z_SHIFT;
  sub_02023E50(billboard, &at);
  return 0;
}

// Hides the billboard when the object is hidden, or while its height is still pending, unless
// MAP_OBJ_DRAW_NO_HEIGHT lets it be drawn without one.
void ov01_021FA40C(MapObject *object, Billboard *billboard) {
  BOOL drawn = !(object->flags & MAP_OBJ_HIDDEN);
  if ((object->flags & MAP_OBJ_HEIGHT_PENDING) && !(object->flags & MAP_OBJ_DRAW_NO_HEIGHT)) drawn = FALSE;
  sub_02023EA4(billboard, (u8)drawn);
}

void MapObject_PlaceSprite(MapObject *object, Billboard *sprite) {
  if (sprite) ov01_021FA3E8(object, sprite);
}
void MapObject_UpdateSpriteVisibility(MapObject *object, Billboard *sprite) {
  if (sprite) ov01_021FA40C(object, sprite);
}

// ---------------------------------------------------------------- the load queue

FldObjSysLoadQueue *ov01_021FA854(FldObjSys *system, u32 capacity, u32 loadsPerFrame) {
  auto *q = static_cast<FldObjSysLoadQueue *>(ClearedArray(1, sizeof(FldObjSysLoadQueue)));
  if (!q) {
    QJX_AssertFail();
    return nullptr;
  }
  q->capacity = (u16)capacity;
  q->loadsPerFrame = (u16)loadsPerFrame;
  q->system = system;
  q->requests = static_cast<FldObjSysBillboardRequest *>(ClearedArray(capacity, sizeof(FldObjSysBillboardRequest)));
  q->loads = static_cast<FldObjSysModelLoad *>(ClearedArray(capacity, sizeof(FldObjSysModelLoad)));
  q->uploads = static_cast<FldObjSysUpload *>(ClearedArray(capacity, sizeof(FldObjSysUpload)));
  // With a capacity of 0 every loop over the arrays does nothing, so the tasks can still be
  // created. Arrays that were allocated are freed later by ov01_021FA8F8.
  if (!q->requests || !q->loads || !q->uploads) {
    QJX_AssertFail();
    q->capacity = 0;
  }
  const u32 priority = (u32)system->manager->priority;
  q->loadTask = SysTask_CreateOnMainQueue(LoadTask, q, priority + PRIORITY_LOAD);
  q->billboardTask = SysTask_CreateOnMainQueue(BillboardTask, q, priority + PRIORITY_BILLBOARD);
  q->uploadTask = SysTask_CreateOnVBlankQueue(UploadTask, q, PRIORITY_VBLANK);
  q->releaseTask = SysTask_CreateOnVWaitQueue(ReleaseTask, q, PRIORITY_VBLANK);
  return q;
}

void ov01_021FA8F8(FldObjSys *system) {
  FldObjSysLoadQueue *q = system->queue;
  if (!q) return;
  // Stops UploadTask from walking the arrays during the teardown. The tasks are destroyed before
  // the blocks they read.
  q->uploadBusy = 1;
  for (SysTask *t : {q->loadTask, q->billboardTask, q->uploadTask, q->releaseTask})
    if (t) SysTask_Destroy(t);
  for (void *block : {(void *)q->requests, (void *)q->loads, (void *)q->uploads})
    if (block) Heap_Free(block);
  Heap_Free(q);
  system->queue = nullptr;
}

// Loads the texture at once while the frame's budget lasts, without waiting behind queued loads;
// otherwise it queues the load. TRUE means the load was carried out now, FALSE that it was queued
// or, with the queue full, dropped after an assertion.
BOOL ov01_021FA470(FldObjSys *system, u32 spriteId, s32 modelNo, u32 listFlag) {
  FldObjSysLoadQueue *q = system->queue;
  if (q->loadsThisFrame < q->loadsPerFrame && !Suspended(system)) {
    LoadNow(system, spriteId, modelNo, listFlag);
    return TRUE;
  }
  for (u32 i = 0; i < q->capacity; i++) {
    FldObjSysModelLoad *e = &q->loads[i];
    // A non-null owner, the texture manager, marks a slot as taken.
    if (e->owner) continue;
    *e = {modelNo, spriteId, listFlag, system->textureManager};
    return FALSE;
  }
  QJX_AssertFail();
  return FALSE;
}

// Cancels a load that has not started yet. One already made is no longer in this array and is not
// affected.
void ov01_021FA4F0(FldObjSys *system, u32 spriteId) {
  FldObjSysLoadQueue *q = QueueOf(system);
  for (u32 i = 0; q && i < q->capacity; i++) {
    if (q->loads[i].owner && q->loads[i].spriteId == spriteId) {
      q->loads[i] = {};
      return;
    }
  }
}

u32 ov01_021FA524(FldObjSys *system, u32 spriteId) {
  FldObjSysLoadQueue *q = QueueOf(system);
  for (u32 i = 0; q && i < q->capacity; i++) {
    const FldObjSysModelLoad &e = q->loads[i];
    // A nonzero listFlag means the texture was asked for as temporary, zero as resident.
    if (e.owner && e.spriteId == spriteId) return e.listFlag ? OBJECT_GFX_QUEUED_TEMPORARY : OBJECT_GFX_QUEUED_RESIDENT;
  }
  return OBJECT_GFX_UNKNOWN;
}

// Registers a texture file under its sprite id and queues its images for UploadTask. The file
// belongs to this function from the call on, so the caller must not free it, even on failure.
void ov01_021FA61C(FldObjSys *system, u32 spriteId, void *modelFile, u32 listFlag) {
  QJX_3DGfxResObj *obj =
      QJX3dGfxRawResMan_AllocObjAndKeys(system->textureManager, modelFile, (s32)spriteId, TRUE, HEAP_FIELD_MAP);
  if (!obj) {
    std::fprintf(stderr, "qzport: vaz: sprite %u's texture can't be registered; it is not drawn\n", spriteId);
    QJX_AssertFail();
    Heap_Free(modelFile);
    return;
  }
  FldObjSysLoadQueue *q = system->queue;
  // Without the flag UploadTask could meet a slot that is only half written.
  q->uploadBusy = 1;
  BOOL queued = FALSE;
  for (u32 i = 0; i < q->capacity && !queued; i++) {
    FldObjSysUpload *u = &q->uploads[i];
    if (u->manager) continue;
    *u = {0, spriteId, system->textureManager};
    queued = TRUE;
  }
  q->uploadBusy = 0;
  if (!queued) QJX_AssertFail();
  FldObjSys_AddTexture(system, spriteId, listFlag);
}

// Takes a texture out of the upload queue in either state, so that neither UploadTask nor
// ReleaseTask acts on its id afterwards.
void ov01_021FA6A4(FldObjSys *system, u32 spriteId) {
  FldObjSysLoadQueue *q = QueueOf(system);
  if (!q) return;
  q->uploadBusy = 1;
  for (u32 i = 0; i < q->capacity; i++) {
    if (q->uploads[i].manager && q->uploads[i].spriteId == spriteId) {
      q->uploads[i] = {};
      break;
    }
  }
  q->uploadBusy = 0;
}

// Books a billboard for an object whose texture is not ready. dest is nulled now and written by
// BillboardTask later, so it must stay valid until then or until ov01_021FA798 drops the request.
// With no free slot, neither dest nor the pending flag is touched.
void ov01_021FA75C(FldObjSys *system, MapObject *object, Billboard **dest, u32 spriteId) {
  FldObjSysLoadQueue *q = system->queue;
  for (u32 i = 0; i < q->capacity; i++) {
    FldObjSysBillboardRequest *r = &q->requests[i];
    if (r->object) continue;
    *r = {spriteId, object, dest};
    *dest = nullptr;
    ov01_021FA2B8(object, TRUE);
    return;
  }
  QJX_AssertFail();
}

void ov01_021FA930(MapObject *object, u32 spriteId) {
  // The camera sprite is let through without a model number; any other sprite lacking one is
  // refused and the object stays as it was.
  if (spriteId != MAP_OBJECT_SPRITE_CAMERA && GetMoveModelNoBySpriteId(spriteId) < 0) {
    std::fprintf(stderr, "qzport: vaz: sprite %u has no graphics; object %u keeps sprite %u\n", spriteId, object->id,
                 object->spriteId);
    return;
  }
  // A pending object has no finished billboard whose look could be kept, so it is switched
  // plainly.
  Billboard *current = ov01_021FA2D4(object) ? nullptr : ov01_021F72DC(object);
  if (current && SwitchWithTemporary(object, current, spriteId)) return;
  SwitchPlainly(object, spriteId);
}

// Ends the running switches in the V-wait queue, which are recognised by their task function,
// SwitchTask.
void ModelMapObjectTask_EndAll(void) { SysTaskQueue_ForEachWithFunc(gSystem.vWaitQueue, SwitchTask, EndSwitch); }

void ov01_021FA798(FldObjSys *system, MapObject *object) {
  FldObjSysLoadQueue *q = system->queue;
  // The loop does not stop at the first match, so no request is left through which BillboardTask
  // could still write to the object. The pending flag is left as it is.
  for (u32 i = 0; i < q->capacity; i++)
    if (q->requests[i].object == object) q->requests[i] = {};
}

} // namespace QZ_NS
