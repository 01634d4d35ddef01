// The field's billboard actor manager: between the actor system and the
// billboard system. Materials are shared by every actor of an object code;
// new codes are read one a frame and uploaded only at the finishing call, so
// that a crowd of new actors does not stall a frame.
#include "m2/field_billboard_actor.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"
#include "m2/main.h"

namespace QZ_NS {

// Gives field actors their billboards from a material cache keyed by object code. An actor whose
// code is cached gets a billboard at once; otherwise a reservation keeps the address of its index
// and a load request is queued. FldActSys_UpdateResourceLoader serves reservations, then reads
// from the queue, then advances swaps, and FldActSys_FinishAsyncMatLoad turns read resources into
// cached materials. A queued code therefore needs an update, a finish and another update before
// its billboard exists. Cache, queue, reservations and swaps all belong to one
// FldBillboardActorSys bound to the actor system.
QZ_MACHDATA FldBillboardScale BILLBOARD_SCALES[FLDBB_SIZE_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_BILLBOARD_SCALES", BILLBOARD_SCALES, "fx16*2")
QZ_MACHDATA FldBillboardTexSize ACTOR_BILLBOARD_SIZES_INT[FLDBB_SIZE_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_ACTOR_BILLBOARD_SIZES_INT", ACTOR_BILLBOARD_SIZES_INT, "s16*2")
QZ_MACHDATA u8 ACTOR_TEXTURE_ATLAS_SIZE_BITS[FLDBB_FORMAT_INDEXES];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_ACTOR_TEXTURE_ATLAS_SIZE_BITS", ACTOR_TEXTURE_ATLAS_SIZE_BITS, "u8")
QZ_MACHDATA VEC_Vec BILLBOARD_ACTOR_SCENE_SCALE;
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_BILLBOARD_ACTOR_SCENE_SCALE", BILLBOARD_ACTOR_SCENE_SCALE, "fx32*3")

// Each set's animations: step lists of a fixed length, the program's
// pointers to them in the set rows.
#define FLDBB_SET(n)                                                                         \
  QZ_MACHDATA BillboardActorStep sBillboardSet##n##Animations[FLDBB_SET_ANIMS][FLDBB_ANIM_STEPS]; \
  QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_sBillboardSet" #n "Animations", sBillboardSet##n##Animations, "u16*2")
FLDBB_SET(1)
FLDBB_SET(2)
FLDBB_SET(3)
FLDBB_SET(4)
FLDBB_SET(5)
FLDBB_SET(6)
FLDBB_SET(7)
FLDBB_SET(8)
FLDBB_SET(9)
FLDBB_SET(10)
FLDBB_SET(11)
FLDBB_SET(12)
FLDBB_SET(13)
FLDBB_SET(14)
FLDBB_SET(15)
FLDBB_SET(16)
FLDBB_SET(17)
FLDBB_SET(18)
FLDBB_SET(19)
FLDBB_SET(20)
FLDBB_SET(21)
FLDBB_SET(22)
FLDBB_SET(23)
FLDBB_SET(24)
FLDBB_SET(25)
FLDBB_SET(26)
FLDBB_SET(27)
FLDBB_SET(28)
FLDBB_SET(29)
FLDBB_SET(30)
FLDBB_SET(31)
FLDBB_SET(32)
FLDBB_SET(33)
#undef FLDBB_SET

// The step-list pointers of each set, built from the set tables.
QZ_MACHBSS static const BillboardActorStep *sAnimPointers[FLDBB_ANIM_SETS][FLDBB_SET_ANIMS];
// A lone end command, which SetAnims puts in place of a list that could run past its room.
QZ_MACHDATA static BillboardActorStep sEndOnly[1] = {{BB_CMD_END, 0}};

#define FLDBB_ROW(n) {sAnimPointers[n], 0}
// Each row points at its set's line of sAnimPointers, which SetAnims fills on use. Set 0 has no
// animations, and a row whose count is 0 counts as empty too.
QZ_MACHDATA FldBillboardAnimSet FIELD_BILLBOARD_ANIM_SETS[FLDBB_ANIM_SETS] = {
    {nullptr, 0},  FLDBB_ROW(1),  FLDBB_ROW(2),  FLDBB_ROW(3),  FLDBB_ROW(4),  FLDBB_ROW(5),  FLDBB_ROW(6),
    FLDBB_ROW(7),  FLDBB_ROW(8),  FLDBB_ROW(9),  FLDBB_ROW(10), FLDBB_ROW(11), FLDBB_ROW(12), FLDBB_ROW(13),
    FLDBB_ROW(14), FLDBB_ROW(15), FLDBB_ROW(16), FLDBB_ROW(17), FLDBB_ROW(18), FLDBB_ROW(19), FLDBB_ROW(20),
    FLDBB_ROW(21), FLDBB_ROW(22), FLDBB_ROW(23), FLDBB_ROW(24), FLDBB_ROW(25), FLDBB_ROW(26), FLDBB_ROW(27),
    FLDBB_ROW(28), FLDBB_ROW(29), FLDBB_ROW(30), FLDBB_ROW(31), FLDBB_ROW(32), FLDBB_ROW(33)};
#undef FLDBB_ROW
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_FIELD_BILLBOARD_ANIM_SETS", FIELD_BILLBOARD_ANIM_SETS, "ptr,u32")

static BillboardActorStep (*SetSteps(u32 set))[FLDBB_ANIM_STEPS] {
  // Each set is an array of its own, so a switch maps the number to the table. Unknown sets give
  // null, which SetAnims relies on.
  switch (set) {
#define FLDBB_CASE(n) \
  case n: return sBillboardSet##n##Animations;
    FLDBB_CASE(1) FLDBB_CASE(2) FLDBB_CASE(3) FLDBB_CASE(4) FLDBB_CASE(5) FLDBB_CASE(6) FLDBB_CASE(7)
    FLDBB_CASE(8) FLDBB_CASE(9) FLDBB_CASE(10) FLDBB_CASE(11) FLDBB_CASE(12) FLDBB_CASE(13) FLDBB_CASE(14)
    FLDBB_CASE(15) FLDBB_CASE(16) FLDBB_CASE(17) FLDBB_CASE(18) FLDBB_CASE(19) FLDBB_CASE(20) FLDBB_CASE(21)
    FLDBB_CASE(22) FLDBB_CASE(23) FLDBB_CASE(24) FLDBB_CASE(25) FLDBB_CASE(26) FLDBB_CASE(27) FLDBB_CASE(28)
    FLDBB_CASE(29) FLDBB_CASE(30) FLDBB_CASE(31) FLDBB_CASE(32) FLDBB_CASE(33)
#undef FLDBB_CASE
  default: return nullptr;
  }
}

// The MDL_BYTE values are positions in the bytes of NPCMdlInfo. Bytes 0 and 1 hold the object code
// and bytes 16 and 17 the resource number, both low byte first.
enum : u32 {
  MDL_BYTE_SIZE_CLASS = 7,
  MDL_BYTE_FORMAT = 8,
  MDL_BYTE_ANIM_SET = 9,
  BB_ALPHA = 31,
  FIELD_LIGHT_MASK = 1,  // light 0
  PIXEL_FORMAT = 0,      // the actors' textures share the first format
};

// The animations of a set, or none; a count past the set's room is cut.
static const BillboardActorStep *const *SetAnims(u32 set, u16 *count) {
  *count = 0;
  // The range test protects the row lookup below. The count is already 0 here, so a caller sees no
  // animations.
  if (set == 0 || set >= FLDBB_ANIM_SETS || !SetSteps(set)) return nullptr;
  FldBillboardAnimSet &row = FIELD_BILLBOARD_ANIM_SETS[set];
  const u32 n = row.count < FLDBB_SET_ANIMS ? row.count : FLDBB_SET_ANIMS;
  if (n == 0) return nullptr;
  // The pointers are rebuilt at each call. The test below ignores the top two bits of the last
  // record's code: 0xC005 is compared as 5.
  BillboardActorStep (*steps)[FLDBB_ANIM_STEPS] = SetSteps(set);
  // A list whose last record is no command would run past its room: it
  // stands still instead.
  for (u32 i = 0; i < n; i++)
    sAnimPointers[set][i] = (steps[i][FLDBB_ANIM_STEPS - 1].code & 0x3FFF) >= BB_CMD_GOTO ? steps[i] : sEndOnly;
  *count = (u16)n;
  // The array is static and shared by every billboard of the set, so it stays valid after the call
  // and nobody frees it.
  return sAnimPointers[set];
}

static FldBillboardActorSys *Manager(FldActSys *sys) { return sys ? FldActSys_GetFieldBillboardActor(sys) : nullptr; }

// Codes are compared as signed 16-bit values, so callers cast first: 0x9000 is looked up as
// -28672. Looking up -1 finds nothing, because -1 marks a free entry.
static FldBillboardCacheEntry *CacheEntry(FldBillboardActorSys *m, s32 code) {
  for (s32 i = 0; i < m->cacheCount; i++)
    if (m->cache[i].objCode != -1 && m->cache[i].objCode == code) return &m->cache[i];
  return nullptr;
}

// Joins two bytes, low one first: 0x34 and 0x12 give 0x1234.
static u32 ModelResource(const NPCMdlInfo *info) {
  return (u32)(u16)(info->bytes[16] | info->bytes[17] << 8);
}

// ---------------------------------------------------------------- creation

void FldActSys_InitBillboardActor(FldActSys *sys, BillboardActorSys *billboards, u32 capacity) {
  const HeapID heap = FldActSys_GetFieldHeapID(sys);
  FldBillboardActorSys *m = (FldBillboardActorSys *)QJL_HeapAlloc(heap, sizeof(FldBillboardActorSys), TRUE);
  m->capacity = (u16)capacity;
  m->billboards = billboards;
  m->actors = sys;
  FldActSys_BindFieldBillboardActor(sys, m);
  m->cacheCount = (s32)capacity;
  m->cache = (FldBillboardCacheEntry *)QJL_HeapAlloc(heap, capacity * sizeof(FldBillboardCacheEntry), TRUE);
  // An object code of -1, not 0, marks an entry as free.
  for (u32 i = 0; i < capacity; i++) m->cache[i] = {-1, -1, 0};
  FldBillboardLoader &l = m->loader;
  l.active = 1;
  l.requestCount = (u16)capacity;
  // With a single read slot, an update reads at most one resource, and none while the last one
  // still waits for FldActSys_FinishAsyncMatLoad.
  l.readCount = 1;
  // There is one reservation slot for each actor the system allows.
  l.pendingCount = (u16)GetActorLimit(sys);
  l.requests = (FldBillboardLoadRequest *)QJL_HeapAlloc(heap, l.requestCount * sizeof(FldBillboardLoadRequest), TRUE);
  // A zeroed request would look like a queued object code 0, so each must be set to -1.
  for (u32 i = 0; i < l.requestCount; i++) l.requests[i].objCode = -1;
  l.reads = (FldBillboardReadSlot *)QJL_HeapAlloc(heap, l.readCount * sizeof(FldBillboardReadSlot), TRUE);
  // At least one element is allocated even when the actor limit is 0; pendingCount itself stays 0,
  // so the loops skip it.
  l.pending = (FldBillboardPending *)QJL_HeapAlloc(heap, (l.pendingCount ? l.pendingCount : 1) * sizeof(FldBillboardPending), TRUE);
  for (u32 i = 0; i < FLDBB_SWAPS; i++) m->swaps[i] = {nullptr, FLDBB_NONE, FLDACT_NO_OBJCODE, -1};
  if (billboards) {
    BillboardActorScene *scene = BillboardActorSys_GetScene(billboards);
    BillboardActorScene_SetScale(scene, &BILLBOARD_ACTOR_SCENE_SCALE);
    const u8 base = 0;
    BillboardActorScene_SetBasePolyID(scene, &base);
  }
}

// ---------------------------------------------------------------- materials

// Uploads a resource's texture and records its material; the resource is
// freed either way. A full cache or a failed upload loads nothing.
static void LoadMaterial(FldBillboardActorSys *m, QJL_G3DRes *res, s16 code, u8 sizeClass, u8 format, u32 flags) {
  FldBillboardCacheEntry *slot = nullptr;
  for (s32 i = 0; i < m->cacheCount && !slot; i++)
    if (m->cache[i].objCode == -1) slot = &m->cache[i];
  // Size class and format index the tables used below, so they are checked before anything is
  // uploaded.
  if (!slot || !m->billboards || sizeClass >= FLDBB_SIZE_CLASSES || format >= FLDBB_FORMAT_INDEXES) {
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: %s\n", code,
                 !slot ? "the material cache is full" : "its model info is out of range");
    QJL_G3DResFree(res);
    return;
  }
  if (!QJL_G3DResUploadTexData(res)) {
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: its texture cannot be uploaded\n", code);
    QJL_G3DResFree(res);
    return;
  }
  // The texture and palette keys come out of the resource, so it is freed only after the scene
  // material has been made from them.
  const G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  BillboardActorScene *scene = BillboardActorSys_GetScene(m->billboards);
  // The scene answers 0 when it is full, which names a material in use.
  bool sceneRoom = false;
  for (u32 i = 0; i < scene->setup.materialMax && !sceneRoom; i++)
    sceneRoom = scene->materials[i].format == BB_MATERIAL_FREE_FORMAT;
  if (!sceneRoom) {
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: no material free\n", code);
    QJL_G3DResFreeTexData(res);
    QJL_G3DResFree(res);
    return;
  }
  const FldBillboardTexSize &size = ACTOR_BILLBOARD_SIZES_INT[sizeClass];
  const u16 material = BillboardActorScene_AddMaterialExistTex(scene, tex->texKey, tex->plttKey, PIXEL_FORMAT,
                                                               ACTOR_TEXTURE_ATLAS_SIZE_BITS[format],
                                                               (u8)size.width, (u8)size.height);
  const u16 texMat = BillboardActorSys_AddTexMat(m->billboards, material, nullptr);
  QJL_G3DResFree(res);
  // The scene material is handed back here, and the cache entry stays free, so a later load of the
  // code can try again.
  if (texMat == BB_NONE) {
    BillboardActorScene_FreeMaterialVram(scene, material);
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: no texture material free\n", code);
    return;
  }
  *slot = {code, (s16)texMat, (u16)flags};
}

// On failure this logs and returns null. Callers then add no cache entry, and the code stays
// unloaded.
static QJL_G3DRes *ReadResource(FldActSys *sys, u32 resource) {
  QJL_ArcTool *arc = GetMMSysDataArcHandle(sys);
  QJL_G3DRes *res = arc ? QJL_G3DSysReadArcToolResource(arc, resource) : nullptr;
  if (!res)
    std::fprintf(stderr, "qzport: billboard resource %u of archive %u cannot be read\n", (unsigned)resource,
                 (unsigned)FLDACT_DATA_ARCHIVE);
  return res;
}

// Reads and uploads within the call, past the queue. A code that is already cached returns early,
// so repeated loads cost nothing and use no second entry.
static void LoadNow(FldBillboardActorSys *m, const NPCMdlInfo *info, u32 flags) {
  const s16 code = (s16)(info->bytes[0] | info->bytes[1] << 8);
  if (CacheEntry(m, code)) return;
  if (QJL_G3DRes *res = ReadResource(m->actors, ModelResource(info)))
    LoadMaterial(m, res, code, info->bytes[MDL_BYTE_SIZE_CLASS], info->bytes[MDL_BYTE_FORMAT], flags);
}

void FldActSys_LoadCachedBillboardActor(FldActSys *sys) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m) return;
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  for (u32 i = 0; i < n; i++) {
    NPCMdlInfo info{};
    GetMMSysMdlInfoCacheEntry(sys, i, &info);
    // Flags of 0 leave out FLDBB_ON_DEMAND, so the material stays until FldBillboardActor_Exit
    // even when no actor uses it.
    LoadNow(m, &info, 0);
  }
}

void FldActSys_LoadStaticBillboardActor(FldActSys *sys, u16 code) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m) return;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys, code, &info);
  LoadNow(m, &info, 0);
}

// Frees an on-demand material when no other actor wears its code.
static void UnbindObjCode(FldBillboardActorSys *m, FieldActor *actor, u32 code, BOOL always) {
  // The code passes through s16 to match how the cache stores it.
  FldBillboardCacheEntry *e = CacheEntry(m, (s32)(s16)code);
  if (!e) return;
  // Materials loaded without the on-demand flag survive here unless always is set. Teardown sets
  // it and passes no actor, which skips the sharing test.
  if (!always && (!(e->flags & FLDBB_ON_DEMAND) || (actor && FldAct_CheckObjCodeShared(actor, code)))) return;
  const u16 texMat = (u16)e->material;
  // The scene material is looked up first, because the texture material that leads to it is freed
  // on the next line.
  const u16 material = BillboardActorSys_GetTexMatMaterial(m->billboards, texMat);
  BillboardActorSys_FreeTexMat(m->billboards, texMat);
  BillboardActorScene_FreeMaterialVram(BillboardActorSys_GetScene(m->billboards), material);
  *e = {-1, -1, 0};
}

// ---------------------------------------------------------------- billboards

void FieldBillboardActor_ActorCallback(BillboardActorSys *, u16, void *work) {
  ((FldBillboardActorSys *)work)->entryHook |= 1;
}

// Creates one hidden billboard on a cached material and returns its index, or FLDBB_NONE when the
// size class is out of range or the billboard system has no room.
static u16 AddBillboard(FldBillboardActorSys *m, const FldBillboardCacheEntry *e, u8 sizeClass, u8 animSet,
                        const VEC_Vec *pos, u32 lightMask) {
  if (!m->billboards || sizeClass >= FLDBB_SIZE_CLASSES) return FLDBB_NONE;
  BillboardActorRequest r{};
  r.texMatOffset = (u16)e->material;
  r.scaleX = BILLBOARD_SCALES[sizeClass].width;
  r.scaleY = BILLBOARD_SCALES[sizeClass].height;
  r.alpha = BB_ALPHA;
  r.visible = 0;
  r.lightMask = lightMask;
  r.position = *pos;
  r.callback = FieldBillboardActor_ActorCallback;
  r.userData = m;
  const u16 index = BillboardActorSys_ExecActorRequests(m->billboards, m->materialBase, &r, 1, 0);
  if (index == BB_NONE) return FLDBB_NONE;
  u16 count = 0;
  // A set without animations still leaves a valid billboard; it just has none started.
  if (const BillboardActorStep *const *anims = SetAnims(animSet, &count)) {
    BillboardActorSys_SetActorAnims(m->billboards, index, anims, count);
    BillboardActorSys_SetActorAnim(m->billboards, index, 0);
    BillboardActorSys_SetActorAnimating(m->billboards, index, 1);
  }
  return index;
}

// Position and model info are read when the billboard is made, so an actor that moved while
// waiting appears where it is now.
static u16 AddForActor(FldBillboardActorSys *m, FieldActor *actor, const FldBillboardCacheEntry *e) {
  const NPCMdlInfo *info = GetActorMdlInfo(actor);
  VEC_Vec pos;
  CopyActorPosAllAdd(actor, &pos);
  return AddBillboard(m, e, info->bytes[MDL_BYTE_SIZE_CLASS], info->bytes[MDL_BYTE_ANIM_SET], &pos, FIELD_LIGHT_MASK);
}

// Looks in both the queue and the read slots, so several actors waiting for one code cause a
// single read. A read slot counts only while it holds a resource, since a cleared slot has object
// code 0.
static BOOL CheckAsyncLoading(FldBillboardActorSys *m, s16 code) {
  const FldBillboardLoader &l = m->loader;
  for (u32 i = 0; i < l.requestCount; i++)
    if (l.requests[i].objCode == code) return TRUE;
  for (u32 i = 0; i < l.readCount; i++)
    if (l.reads[i].resource && l.reads[i].objCode == code) return TRUE;
  return FALSE;
}

// TRUE means the request was answered now, though the index may still be FLDBB_NONE if no
// billboard could be made. After FALSE with a reservation, the loader writes through the index
// pointer later, so it must stay valid until then or until the reservation is deleted.
BOOL FldBillboardActor_AddFieldActorOrReserve(FieldActor *actor, u16 *index) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(actor);
  *index = FLDBB_NONE;
  if (!m) return FALSE;
  const u16 code = FldAct_GetObjCode(actor);
  if (const FldBillboardCacheEntry *e = CacheEntry(m, (s16)code)) {
    *index = AddForActor(m, actor, e);
    return TRUE;
  }
  FldBillboardLoader &l = m->loader;
  FldBillboardPending *p = nullptr;
  // A null index pointer marks a free reservation.
  for (u32 i = 0; i < l.pendingCount && !p; i++)
    if (!l.pending[i].index) p = &l.pending[i];
  if (!p) return FALSE;
  const NPCMdlInfo *info = GetActorMdlInfo(actor);
  *p = FldBillboardPending{};
  p->index = index;
  p->actor = actor;
  p->objCode = (s16)code;
  p->sizeClass = info->bytes[MDL_BYTE_SIZE_CLASS];
  p->formatIndex = info->bytes[MDL_BYTE_FORMAT];
  p->animSet = info->bytes[MDL_BYTE_ANIM_SET];
  if (!CheckAsyncLoading(m, (s16)code)) {
    for (u32 i = 0; i < l.requestCount; i++) {
      FldBillboardLoadRequest &r = l.requests[i];
      if (r.objCode != -1) continue;
      // The on-demand flag lets this material be freed once the last actor with the code is gone.
      r = {(s16)code, (s16)ModelResource(info), p->sizeClass, p->formatIndex, FLDBB_ON_DEMAND};
      break;
    }
  }
  p->waiting = 1;
  return FALSE;
}

// Cancels the queued or read material of a code no other reservation wants.
static void CancelLoad(FldBillboardActorSys *m, FldBillboardPending *self) {
  FldBillboardLoader &l = m->loader;
  for (u32 i = 0; i < l.pendingCount; i++) {
    const FldBillboardPending &p = l.pending[i];
    // Another actor still waiting for the code keeps the load alive, and nothing is cancelled.
    if (&p != self && p.index && p.actor != self->actor && p.objCode == self->objCode) return;
  }
  for (u32 i = 0; i < l.requestCount; i++) {
    FldBillboardLoadRequest &r = l.requests[i];
    if (r.objCode == self->objCode && (r.flags & FLDBB_ON_DEMAND)) r = FldBillboardLoadRequest{-1, 0, 0, 0, 0};
  }
  for (u32 i = 0; i < l.readCount; i++) {
    FldBillboardReadSlot &s = l.reads[i];
    // A resource already read but not yet uploaded belongs to its slot, so it is freed here before
    // the slot is cleared.
    if (s.resource && s.objCode == self->objCode && (s.flags & FLDBB_ON_DEMAND)) {
      QJL_G3DResFree(s.resource);
      s = FldBillboardReadSlot{};
    }
  }
}

void FldBillboardActor_DeleteFieldActor(FieldActor *actor, u16 index) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(actor);
  if (!m) return;
  // Without an index the actor may still hold a reservation. It must go, or the loader would later
  // write through a stale pointer.
  if (index == FLDBB_NONE) {
    FldBillboardLoader &l = m->loader;
    for (u32 i = 0; i < l.pendingCount; i++) {
      FldBillboardPending &p = l.pending[i];
      if (!p.index || p.actor != actor) continue;
      p.waiting = 0;
      CancelLoad(m, &p);
      p = FldBillboardPending{};
    }
    return;
  }
  // While a swap is under way the old billboard stays on screen, and AdvanceSwap or
  // FldAct_SwapObjCode deletes it later.
  for (const FldBillboardSwap &s : m->swaps)
    if (s.actor == actor && s.oldIndex == index) return;  // the swap deletes it
  UnbindObjCode(m, actor, FldAct_GetObjCode(actor), FALSE);
  BillboardActorSys_DeleteActors(m->billboards, index, 1);
}

static u16 BillboardOf(FieldActor *actor) {
  if (!actor->drawFuncs || !actor->drawFuncs->getBillboardActorIdx) return FLDBB_NONE;
  return (u16)FldAct_GetBillboardActorIdx(actor, 0);
}

// Changes an actor's object code without a gap in its display. If the new material is not cached,
// the old billboard is kept in a swap record until the new one exists.
void FldAct_SwapObjCode(FieldActor *actor, u16 code) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(actor);
  if (!m || CacheEntry(m, (s16)code)) {
    FldAct_UpdateBlInfoForNewObjCode(actor, code);
    return;
  }
  const u16 old = BillboardOf(actor);
  FldBillboardSwap *s = nullptr;
  for (u32 i = 0; i < FLDBB_SWAPS && !s; i++)
    if (!m->swaps[i].actor) s = &m->swaps[i];
  // With no billboard to keep or no free swap record, the change is made plainly.
  if (old == FLDBB_NONE || !s) {
    FldAct_UpdateBlInfoForNewObjCode(actor, code);
    return;
  }
  *s = {actor, old, FldAct_GetObjCode(actor), (s16)code};
  // The swap is recorded before this call so that a delete of the old billboard from here on finds
  // the record and leaves it standing.
  FldAct_UpdateBlInfoForNewObjCode(actor, code);
  // If the actor already has its new billboard, the swap is finished at once instead of in the
  // loader's update.
  if (BillboardOf(actor) != FLDBB_NONE) {
    UnbindObjCode(m, actor, s->oldObjCode, FALSE);
    BillboardActorSys_DeleteActors(m->billboards, s->oldIndex, 1);
    *s = {nullptr, FLDBB_NONE, FLDACT_NO_OBJCODE, -1};
  }
}

static void AdvanceSwap(FldBillboardActorSys *m, FldBillboardSwap &s) {
  FieldActor *a = s.actor;
  const u16 now = BillboardOf(a);
  if (now != FLDBB_NONE) FldAct_SyncLights(m->billboards, a, nullptr);
  if (FldAct_IsInUse(a)) {
    // The new billboard is not there yet, so the old one stays for another update.
    if (now == FLDBB_NONE) return;
    // If the actor has gone back to its old code, the material is still in use and must be kept.
    if (s.oldObjCode != FldAct_GetObjCode(a)) UnbindObjCode(m, a, s.oldObjCode, FALSE);
  } else {
    // An actor no longer in use will get no new billboard, so the swap ends without waiting for
    // one.
    UnbindObjCode(m, a, s.oldObjCode, FALSE);
  }
  BillboardActorSys_DeleteActors(m->billboards, s.oldIndex, 1);
  s = {nullptr, FLDBB_NONE, FLDACT_NO_OBJCODE, -1};
}

BOOL FldBillboardActor_AddActorPosOrReserve(FldActSys *sys, const NPCMdlInfo *info, FldBillboardPosRecord *record,
                                            const VEC_Vec *pos, FldBillboardCallback callback, void *work,
                                            u32 lightMask) {
  FldBillboardActorSys *m = Manager(sys);
  // The record is reset first, so every failure leaves it at FLDBB_NONE, which
  // FldBillboardActor_DeleteActorPos accepts.
  record->flags = 0;
  record->index = FLDBB_NONE;
  const s16 code = (s16)(info->bytes[0] | info->bytes[1] << 8);
  const FldBillboardCacheEntry *e = m ? CacheEntry(m, code) : nullptr;
  // A code that is not cached gets no billboard: reflections follow their
  // actor, whose own billboard waits for the material.
  if (!e) return FALSE;
  record->index = AddBillboard(m, e, info->bytes[MDL_BYTE_SIZE_CLASS], info->bytes[MDL_BYTE_ANIM_SET], pos, lightMask);
  if (record->index == FLDBB_NONE) return FALSE;
  if (callback) callback(record->index, work);
  return TRUE;
}

// The index is reset after the delete, so a second call on the same record deletes nothing.
void FldBillboardActor_DeleteActorPos(FldActSys *sys, FldBillboardPosRecord *record) {
  FldBillboardActorSys *m = Manager(sys);
  if (m && record->index != FLDBB_NONE) BillboardActorSys_DeleteActors(m->billboards, record->index, 1);
  record->flags = 0;
  record->index = FLDBB_NONE;
}

// ---------------------------------------------------------------- the loader's frame

void FldActSys_UpdateResourceLoader(FldActSys *sys) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m) return;
  FldBillboardLoader &l = m->loader;
  // Reservations are served before any reading, from materials cached by earlier calls. Those
  // whose code is not cached keep waiting.
  for (u32 i = 0; i < l.pendingCount; i++) {
    FldBillboardPending &p = l.pending[i];
    if (!p.index || !p.waiting) continue;
    const FldBillboardCacheEntry *e = CacheEntry(m, p.objCode);
    if (!e) continue;
    p.waiting = 0;
    // A reservation without an actor uses the position, size class and animation set stored in it.
    const u16 index = p.actor ? AddForActor(m, p.actor, e) : AddBillboard(m, e, p.sizeClass, p.animSet, &p.pos, FIELD_LIGHT_MASK);
    *p.index = index;
    if (p.callback) p.callback(index, p.work);
    FieldActor *actor = p.actor;
    // The reservation is cleared before the actor's callback runs, so the callback finds the slot
    // free if it reserves again.
    p = FldBillboardPending{};
    if (actor) FldAct_InvokeUpdateCallback(actor);
  }
  u32 read = 0;
  for (u32 i = 0; i < l.requestCount && read < l.readCount; i++) {
    FldBillboardLoadRequest &r = l.requests[i];
    if (r.objCode == -1) continue;
    FldBillboardReadSlot *slot = nullptr;
    for (u32 k = 0; k < l.readCount && !slot; k++)
      if (!l.reads[k].resource) slot = &l.reads[k];
    // The slot still holds a resource that has not been finished, so reading stops and the queue
    // stays as it is.
    if (!slot) break;
    if (QJL_G3DRes *res = ReadResource(sys, (u16)r.resource))
      *slot = {1, r.flags, r.objCode, r.sizeClass, r.formatIndex, res};
    // The request is dropped even when the read failed, and it still counts as this update's read,
    // so a bad resource cannot block the queue.
    r = FldBillboardLoadRequest{-1, 0, 0, 0, 0};
    read++;
  }
  if (read) {
    // Closes the gaps and keeps the order, so older requests are read first: codes -1, 5, 8 become
    // 5, 8, -1.
    u32 to = 0;
    for (u32 i = 0; i < l.requestCount; i++)
      if (l.requests[i].objCode != -1) l.requests[to++] = l.requests[i];
    for (; to < l.requestCount; to++) l.requests[to] = FldBillboardLoadRequest{-1, 0, 0, 0, 0};
  }
  for (FldBillboardSwap &s : m->swaps)
    if (s.actor) AdvanceSwap(m, s);
  // The flag therefore tells whether the actor callback has run since the end of the last update.
  m->entryHook = 0;
}

void FldActSys_FinishAsyncMatLoad(FldActSys *sys) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m || !m->loader.active) return;
  FldBillboardLoader &l = m->loader;
  for (u32 i = 0; i < l.readCount; i++) {
    FldBillboardReadSlot &s = l.reads[i];
    if (!s.resource || !s.ready) continue;
    s.ready = 0;
    // The code may have been loaded directly since it was read. LoadMaterial frees the resource
    // itself, so only the other branch has to.
    if (!CacheEntry(m, s.objCode)) LoadMaterial(m, s.resource, s.objCode, s.sizeClass, s.formatIndex, s.flags);
    else QJL_G3DResFree(s.resource);
    s = FldBillboardReadSlot{};
  }
}

// Reports queued and read resources only. It can return FALSE while a reservation still waits for
// the next update to make its billboard.
BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m || !m->loader.active) return FALSE;
  const FldBillboardLoader &l = m->loader;
  for (u32 i = 0; i < l.requestCount; i++)
    if (l.requests[i].objCode != -1) return TRUE;
  for (u32 i = 0; i < l.readCount; i++)
    if (l.reads[i].resource) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- queries and teardown

void FldBillboardActor_GetActorSize(FieldActor *actor, FX_fx16 *width, FX_fx16 *height) {
  // A size class outside the table gives a size of 0 by 0.
  const u8 c = GetActorMdlInfo(actor)->bytes[MDL_BYTE_SIZE_CLASS];
  *width = c < FLDBB_SIZE_CLASSES ? BILLBOARD_SCALES[c].width : 0;
  *height = c < FLDBB_SIZE_CLASSES ? BILLBOARD_SCALES[c].height : 0;
}

BillboardActorSys *FieldBillboardActor_GetBillboardActorSys(FldBillboardActorSys *m) {
  return m ? m->billboards : nullptr;
}

u8 FldBillboardActor_GetEntryHookFlag(FieldActor *actor) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(actor);
  return m ? m->entryHook : 0;
}

void FldBillboardActor_Exit(FldActSys *sys) {
  FldBillboardActorSys *m = Manager(sys);
  if (!m) return;
  // A billboard held by an unfinished swap is known only to its swap record, so it is deleted
  // here.
  for (FldBillboardSwap &s : m->swaps)
    if (s.actor) BillboardActorSys_DeleteActors(m->billboards, s.oldIndex, 1);
  FldBillboardLoader &l = m->loader;
  for (u32 i = 0; i < l.readCount; i++)
    if (l.reads[i].resource) QJL_G3DResFree(l.reads[i].resource);
  QJL_HeapFree(l.requests);
  QJL_HeapFree(l.reads);
  QJL_HeapFree(l.pending);
  l.active = 0;
  // Materials are freed before the cache array, which holds the only record of them.
  for (s32 i = 0; i < m->cacheCount; i++)
    if (m->cache[i].objCode != -1) UnbindObjCode(m, nullptr, (u16)m->cache[i].objCode, TRUE);
  QJL_HeapFree(m->cache);
  QJL_HeapFree(m);
  // Unbinding makes later lookups return null, so the other entry points do nothing after
  // teardown.
  FldActSys_BindFieldBillboardActor(sys, nullptr);
}

// The drawn position is the world position plus four separate offsets. A working copy is summed,
// and out is written only at the end.
void CopyActorPosAllAdd(FieldActor *actor, VEC_Vec *out) {
  VEC_Vec p, v;
  CopyActorWPos(actor, &p);
  CopyActorWPosOffset(actor, &v);
  VEC_Add(&p, &v, &p);
  FldAct_GetOuterDrawOffset(actor, &v);
  VEC_Add(&p, &v, &p);
  FldAct_GetAttrDrawOffset(actor, &v);
  VEC_Add(&p, &v, &p);
  CopyActorPosOffset(actor, &v);
  VEC_Add(&p, &v, &p);
  *out = p;
}

void FieldAcmdSyncBillboardPos(FieldActor *actor) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(actor);
  const u16 index = BillboardOf(actor);
  if (!m || !m->billboards || index == FLDBB_NONE) return;
  VEC_Vec p;
  CopyActorPosAllAdd(actor, &p);
  // The field's own height offset is added only here, not by CopyActorPosAllAdd, so a new
  // billboard lacks it until its first sync.
  p.y += Field_GetActorYOffset(GetMMSysField(actor->system));
  // The index belongs to the billboard actor system, so it is turned into the scene's own actor
  // before the position is set.
  BillboardActorScene_SetActorPos(BillboardActorSys_GetScene(m->billboards),
                                  BillboardActorSys_GetSceneActor(m->billboards, index), &p);
}

} // namespace QZ_NS
