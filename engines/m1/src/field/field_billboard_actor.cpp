// The field actors' billboards. A code's texture is read on one frame and
// uploaded at the vertical-blank finish, one code a frame, so that a crowd
// of new people does not stall the field; an actor whose code is not loaded
// yet gets its billboard on the first update after.
#include "m1/field_billboard_actor.h"
#include "m1/fieldmap_ctrl_hybrid.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "os/os_tick.h"

#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/heap.h"

namespace QZ_NS {

QZ_MACHDATA char field_billboard_actor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_sFileName", field_billboard_actor_sFileName, "u8")
QZ_MACHDATA FldBillboardSize BILLBOARD_SIZE_CLASSES[FLDBB_SIZE_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_BILLBOARD_SIZE_CLASSES", BILLBOARD_SIZE_CLASSES, "fx16*2,u8*4")

QZ_MACHDATA BlActAnimStep BILLBOARD_ANIMS[FLDBB_ANIM_SETS][FLDBB_SET_ANIMS][FLDBB_ANIM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_BILLBOARD_ANIMS", BILLBOARD_ANIMS, "u16*2")
QZ_MACHDATA u8 WALK_RESUME_STEPS[4];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_WALK_RESUME_STEPS", WALK_RESUME_STEPS, "u8")

namespace {

// Views run from 0 to 3, so NO_DIR matches none of them and the first Animate after an Acquire
// always sets an animation.
enum : u32 { BB_ALPHA = 31, BB_LIGHT_MASK = 1, NO_DIR = 8 };

// The step lists of each set as the billboard system takes them.
QZ_MACHBSS const BlActAnimStep *sAnimLists[FLDBB_ANIM_SETS][FLDBB_SET_ANIMS];
QZ_MACHDATA BlActAnimStep sStandStill[1] = {{BB_CMD_END, 0}};

// A list that ends in no command would run past its room: it stands still.
const BlActAnimStep *const *AnimLists(u32 set) {
  // Set 0 and sets out of range have no lists. Acquire then leaves the billboard without
  // animations, and DrawUpdate skips Animate for it.
  if (set == 0 || set >= FLDBB_ANIM_SETS) return nullptr;
  for (u32 i = 0; i < FLDBB_SET_ANIMS; i++) {
    const BlActAnimStep *steps = BILLBOARD_ANIMS[set][i];
    // Only the last step is tested, on the low 14 bits of its code, where values from BB_CMD_GOTO
    // up are commands. The lists sit in static memory and are shared by every actor using the set.
    sAnimLists[set][i] = (steps[FLDBB_ANIM_STEPS - 1].code & 0x3FFF) >= BB_CMD_GOTO ? steps : sStandStill;
  }
  return sAnimLists[set];
}

// Bytes 4-7 of the billboard work: what the last draw showed.
struct AnimState {
  u8 lastDir, lastStatus, resumeStep, stopDelay;
};
AnimState &StateOf(FldActor *actor) { return *(AnimState *)(void *)(actor->blActWork + 4); }

// Null when the system has no billboards, which callers have to expect.
FldBillboardActor *Of(FldActSys *sys) { return sys ? (FldBillboardActor *)sys->billboardActor : nullptr; }

// Low byte first: bytes 0x34, 0x12 give resource 0x1234.
u16 ModelResource(const NPCMdlInfo *info) {
  return (u16)(info->bytes[NPC_MDL_RSC_GROUP] | info->bytes[NPC_MDL_RSC_GROUP + 1] << 8);
}

// An objCode of -1 marks an empty entry, so asking for -1 finds nothing.
FldBillboardMaterial *Loaded(FldBillboardActor *m, s32 code) {
  for (u32 i = 0; i < m->capacity; i++)
    if (m->materials[i].objCode != -1 && m->materials[i].objCode == code) return &m->materials[i];
  return nullptr;
}

// Takes the resource whether it loads or not.
void Upload(FldBillboardActor *m, QJL_G3DRes *res, s32 code, u8 sizeClass, u8 format, BOOL onDemand) {
  // The checks run in order and the first that fails is the one reported. Space is needed twice,
  // in this cache and among the scene's materials. The size class is tested before it indexes
  // BILLBOARD_SIZE_CLASSES.
  FldBillboardMaterial *slot = nullptr;
  for (u32 i = 0; i < m->capacity && !slot; i++)
    if (m->materials[i].objCode == -1) slot = &m->materials[i];
  u16 sceneSlot = 0;
  const char *why = !slot                                    ? "the material cache is full"
                    : sizeClass >= FLDBB_SIZE_CLASSES       ? "its size class is out of range"
                    : !BlActScene_GetAvailMatSlotIdx(BlActSys_GetScene(m->billboards), &sceneSlot)
                        ? "no material is free"
                        : nullptr;
  // A refused code leaves no entry behind. DrawUpdate does not ask again by itself; the next
  // Acquire does.
  if (why) {
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: %s\n", (int)code, why);
    QJL_G3DResFree(res);
    return;
  }
  const FldBillboardSize &size = BILLBOARD_SIZE_CLASSES[sizeClass];
  const BlActMatLoadRequest r = {res, format, size.sizeCode, size.frameWidth, size.frameHeight, 0};
  *slot = {code, BlActSys_ExecMatLoadRequests(m->billboards, &r, 1), (u8)onDemand};
}

QJL_G3DRes *Read(FldActSys *sys, u16 resource) {
  QJL_ArcTool *arc = GetMMSysDataArcHandle(sys);
  // The archive, the range and the member's bytes are tested before reading, so a bad resource
  // number ends in a message and null.
  QJL_G3DRes *res = arc && resource < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, resource)
                            ? QJL_G3DSysReadArcToolResource(arc, resource)
                                                                      : nullptr;
  if (!res)
    std::fprintf(stderr, "qzport: billboard member %u of archive %u cannot be read\n", (unsigned)resource,
                 (unsigned)FLDACT_DATA_ARCHIVE);
  return res;
}

// Reads and uploads in one go. The FALSE marks the material as not loaded on demand, so Release
// keeps it even when nobody wears it.
void LoadNow(FldBillboardActor *m, s32 code, const NPCMdlInfo *info) {
  if (Loaded(m, code)) return;
  if (QJL_G3DRes *res = Read(m->actors, ModelResource(info)))
    Upload(m, res, code, info->bytes[FLDBB_MDL_SIZE_CLASS], info->bytes[FLDBB_MDL_FORMAT], FALSE);
}

void Request(FldBillboardActor *m, s32 code) {
  // The code being read has already left the queue, so it is checked separately to avoid a second
  // read.
  if (m->read.resource && m->read.objCode == code) return;
  for (u32 i = 0; i < m->capacity; i++) {
    // The queue is packed from entry 0 and the first -1 ends it, so a duplicate is found before a
    // free entry is reached. When all entries are taken the request is dropped.
    if (m->requests[i] == code) return;
    if (m->requests[i] == -1) {
      m->requests[i] = code;
      return;
    }
  }
}

// Bytes 0 and 1 of the billboard work hold the index, or FLDBB_NONE. Byte 2 is the sub pose value,
// and the animation state starts at byte 4, so writes here must stay within two bytes.
u16 &IndexOf(FldActor *actor) { return *(u16 *)(void *)actor->blActWork; }

// Suspended actors wear their code too: their wake-up takes it again.
BOOL Worn(FldBillboardActor *m, FldActor *self, s32 code) {
  // The actor being released still carries the code and has to be left out, or the material would
  // look worn forever.
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(m->actors, &a, &i))
    if (a != self && a->objCode == code && a->drawFuncs == &FLDACT_DRAW_BILLBOARD) return TRUE;
  return FALSE;
}

// Adds the actor's billboard when its code is loaded, else asks for it.
void Acquire(FldActor *actor) {
  FldBillboardActor *m = Of(actor->system);
  // Cleared first, so that every early return below leaves the actor plainly without a billboard.
  IndexOf(actor) = FLDBB_NONE;
  if (!m) return;
  const FldBillboardMaterial *mat = Loaded(m, actor->objCode);
  if (!mat) {
    Request(m, actor->objCode);
    return;
  }
  const u8 sizeClass = actor->mdlInfo.bytes[FLDBB_MDL_SIZE_CLASS];
  if (sizeClass >= FLDBB_SIZE_CLASSES) return;
  BlActActorRequest r{};
  r.texMatOffset = mat->texMat;
  r.scaleX = BILLBOARD_SIZE_CLASSES[sizeClass].scaleX;
  r.scaleY = BILLBOARD_SIZE_CLASSES[sizeClass].scaleY;
  r.alpha = BB_ALPHA;
  r.visible = !IsActorHidden(actor);
  r.lightMask = BB_LIGHT_MASK;
  CopyActorPosAllAdd(actor, &r.position);
  const u16 index = BlActSys_ExecActorRequests(m->billboards, 0, &r, 1, 0);
  IndexOf(actor) = index;
  // Resets the stride and any pending stop, since the new billboard shares nothing with what was
  // drawn before.
  StateOf(actor) = {NO_DIR, 0, 0, 0};
  if (index == FLDBB_NONE) return;
  if (const BlActAnimStep *const *lists = AnimLists(actor->mdlInfo.bytes[FLDBB_MDL_ANIM_SET])) {
    BlActSys_SetActorAnims(m->billboards, index, lists, FLDBB_SET_ANIMS);
    BlActSys_SetActorAnimating(m->billboards, index, 1);
  }
}

// Picks the animation for the view direction and draw status: a turn shows
// the new direction at once; a walker keeps his stride across steps, and
// stopping lets the walk run one frame more before the standing picture.
void Animate(BlActSys *bb, u16 index, FldActor *actor) {
  // Each status has four animations, one per view direction as seen through the camera: view 2
  // with status 1 asks for animation 2 + 4 = 6, before the wrap at FLDBB_SET_ANIMS.
  const u32 v = (u32)RotateDirByAngle(GetActorFaceDir(actor), FldActSys_GetCameraAngle(actor->system)) & 3;
  const u32 s = PortRail_AnimState(actor) & 0xFF;
  const u32 anim = (v + 4 * s) % FLDBB_SET_ANIMS;
  AnimState &st = StateOf(actor);
  // A stop was pending but the actor is moving again with the same status, so the stop is called
  // off and the walk runs on undisturbed.
  if (st.stopDelay && s == st.lastStatus) st.stopDelay = 0;
  if (v != st.lastDir) {
    // Takes over the status as well, so a stop or start that comes together with a turn is shown
    // at once, without the extra frame. The saved stride is dropped.
    st = {(u8)v, (u8)s, 0, st.stopDelay};
    BlActSys_SetActorAnim(bb, index, (u16)anim);
  } else if (s != st.lastStatus) {
    if (s != 0) {
      // Going from one moving status to another, steps 0 and 1 lead to step 2 and later ones to 0.
      // From standing, the step saved at the last stop is used.
      if (st.lastStatus != 0) st.resumeStep = BlActSys_GetActorStep(bb, index) < 2 ? 2 : 0;
      BlActSys_SetActorAnim(bb, index, (u16)anim);
      BlActSys_SetActorStep(bb, index, st.resumeStep);
      st.lastStatus = (u8)s;
      st.stopDelay = 0;
    } else if (!st.stopDelay) {
      // lastStatus stays as it was, so the next update still sees a change and, if the actor is
      // still at rest, reaches the branch below.
      st.stopDelay = 1;
    } else {
      // The step is read before the animation changes, then set again on the standing one. It also
      // picks where the next walk resumes; steps above 3 use entry 0, which keeps the index inside
      // the table.
      const u16 step = BlActSys_GetActorStep(bb, index);
      st.resumeStep = WALK_RESUME_STEPS[step > 3 ? 0 : step];
      BlActSys_SetActorAnim(bb, index, (u16)anim);
      BlActSys_SetActorStep(bb, index, step);
      st.lastStatus = 0;
      st.stopDelay = 0;
    }
  }
}

void Release(FldActor *actor, BOOL freeMaterial) {
  FldBillboardActor *m = Of(actor->system);
  const u16 index = IndexOf(actor);
  // The index is cleared before anything else, so a second release finds FLDBB_NONE and does
  // nothing.
  IndexOf(actor) = FLDBB_NONE;
  if (!m || index == FLDBB_NONE) return;
  BlActSys_DeleteActors(m->billboards, index, 1);
  FldBillboardMaterial *mat = Loaded(m, actor->objCode);
  // The billboard is deleted above before its material can go. The material is freed only if it
  // was loaded on demand and no other actor wears the code; suspending passes FALSE because the
  // wake-up will want it again.
  if (freeMaterial && mat && mat->onDemand && !Worn(m, actor, actor->objCode)) {
    BlActSys_FreeMaterials(m->billboards, mat->texMat, 1);
    *mat = {-1, 0, 0};
  }
}

void DrawCreate(FldActor *actor) { Acquire(actor); }

void DrawUpdate(FldActor *actor) {
  FldBillboardActor *m = Of(actor->system);
  if (!m) return;
  // Tried on each update until the code is loaded. Acquire can still fail after that, so the index
  // is checked again before use.
  if (IndexOf(actor) == FLDBB_NONE) {
    if (!Loaded(m, actor->objCode)) return;
    Acquire(actor);
    if (IndexOf(actor) == FLDBB_NONE) return;
  }
  const u16 index = IndexOf(actor);
  if (m->billboards->handles[index].anims) Animate(m->billboards, index, actor);
  BlActSys_SetActorVisible(m->billboards, index, !IsActorHidden(actor));
  VEC_Vec p;
  CopyActorPosAllAdd(actor, &p);
  BlActScene_SetActorPos(BlActSys_GetScene(m->billboards), BlActSys_GetSceneActor(m->billboards, index), &p);
}

void DrawDelete(FldActor *actor) { Release(actor, TRUE); }
void DrawSuspend(FldActor *actor) { Release(actor, FALSE); }
void DrawWakeUp(FldActor *actor, u32) { Acquire(actor); }
u16 DrawIndex(FldActor *actor, u32) { return IndexOf(actor); }

}  // namespace

// The address of this table also tells which actors wear billboards. Worn, BillboardsOf and the
// exit compare against it, because only for those actors does blActWork hold a billboard index.
QZ_MACHDATA FldActDrawFuncs FLDACT_DRAW_BILLBOARD = {DrawCreate, DrawUpdate, DrawDelete,
                                                     DrawSuspend, DrawWakeUp, DrawIndex};

u16 FldBillboardActor_GetIndex(FldActor *actor) { return IndexOf(actor); }
void FldAct_SetBlActSubPose(FldActor *actor, u8 value) { actor->blActWork[2] = value; }

void FldAct_ChangeBlActObjCode(FldActor *actor, u16 objCode) { FldAct_UpdateBlInfoForNewObjCode(actor, objCode); }

namespace {

enum : u16 { CODE_FLY_UP_A = 211, CODE_FLY_UP_B = 213, CODE_FLY_READY_A = 221, CODE_FLY_READY_B = 222, CODE_BALANCER = 123 };

BlActSys *BillboardsOf(FldActor *actor, u16 *index) {
  FldBillboardActor *m = Of(actor->system);
  *index = actor->drawFuncs == &FLDACT_DRAW_BILLBOARD ? IndexOf(actor) : (u16)FLDBB_NONE;
  // The index is always written, but means something only when the result is not null.
  return m && *index != FLDBB_NONE ? m->billboards : nullptr;
}

BOOL AnmStateOf(FldActor *actor, u16 a, u16 b, u16 *sequence, u16 *frame) {
  *sequence = *frame = 0;
  // Other object codes report TRUE with both values 0. FALSE is left for an actor with a matching
  // code that has no billboard at the moment.
  if (actor->objCode != a && actor->objCode != b) return TRUE;
  u16 index;
  BlActSys *bb = BillboardsOf(actor, &index);
  if (!bb) return FALSE;
  *sequence = BlActSys_GetActorAnim(bb, index);
  *frame = BlActSys_GetActorStep(bb, index);
  return TRUE;
}

}  // namespace

void RailActorAnim_GetBillboardActorAnime(FldActor *actor, u16 *anim, u16 *step) {
  u16 index;
  BlActSys *bb = actor ? BillboardsOf(actor, &index) : nullptr;
  *anim = bb ? BlActSys_GetActorAnim(bb, index) : 0;
  *step = bb ? BlActSys_GetActorStep(bb, index) : 0;
}

void RailActorAnim_SetBillboardActorAnime(FldActor *actor, u16 anim, u16 step) {
  u16 index;
  if (BlActSys *bb = actor ? BillboardsOf(actor, &index) : nullptr) {
    BlActSys_SetActorAnim(bb, index, anim);
    BlActSys_SetActorStep(bb, index, step);
  }
}

BOOL FldAct_GetFlyUpAnmState(FldActor *actor, u16 *sequence, u16 *frame) {
  return AnmStateOf(actor, CODE_FLY_UP_A, CODE_FLY_UP_B, sequence, frame);
}
BOOL FldAct_GetFlyReadyAnmState(FldActor *actor, u16 *sequence, u16 *frame) {
  return AnmStateOf(actor, CODE_FLY_READY_A, CODE_FLY_READY_B, sequence, frame);
}

BOOL FldAct_IsDrawAnimeReady(FldActor *actor) {
  // Every other code is ready at once. This one is ready only when its animation has come to its
  // end command, and without a billboard it is not ready.
  if (actor->objCode != CODE_BALANCER) return TRUE;
  u16 index, last = 0;
  BlActSys *bb = BillboardsOf(actor, &index);
  return bb && BlActSys_GetActorLastCmd(bb, index, &last) && last == BB_CMD_END;
}

void FldAct_ResetWalkAnime(FldActor *actor) {
  u16 index;
  if (actor->objCode != CODE_BALANCER) return;
  if (BlActSys *bb = BillboardsOf(actor, &index)) BlActSys_SetActorStep(bb, index, 0);
}

BOOL FldAct_ResumeBalanceAnime(FldActor *actor, u32 counter) {
  u16 index;
  BlActSys *bb = BillboardsOf(actor, &index);
  if (!bb) return FALSE;
  // Six frames a picture, then four, then two, held at the last.
  const u16 frame = counter < 24   ? (u16)(counter / 6)
                    : counter < 40 ? (u16)(4 + (counter - 24) / 4)
                    : counter < 48 ? (u16)(8 + (counter - 40) / 2)
                                   : 12;
  // The pieces meet without a jump: counter 23 gives 3 and 24 gives 4, 39 gives 7 and 40 gives 8,
  // 47 gives 11 and 48 onward stays at 12.
  if (BlActSys_GetActorStep(bb, index) != frame) BlActSys_SetActorStep(bb, index, frame);
  return TRUE;
}

BOOL PortRail_Step1FNow(FldActor *actor) {
  // The mark counts only during the vertical-blank count it was set for, so it expires without
  // being cleared.
  return gPortStep1FActor == actor && gPortStep1FVBlank == OS_GetVBlankCount();
}
u32 PortRail_AnimState(FldActor *actor) {
  const s32 status = FldAct_GetAnmStatus(actor);
  // The one-frame animation fills in only when the actor's own status is 0; any other status wins.
  return status == 0 && PortRail_Step1FNow(actor) ? gPortStep1FAnim : (u32)status;
}

void FldActSys_InitBillboardActor(FldActSys *sys, BlActSys *billboards, u32 resources) {
  // Nothing is bound in this case, so Of returns null and the functions here pass such a system
  // by.
  if (!billboards || !resources) return;
  const HeapID heap = FldActSys_GetFieldHeapID(sys);
  FldBillboardActor *m = (FldBillboardActor *)QJL_HeapAllocate(heap, sizeof(FldBillboardActor), TRUE,
                                                               field_billboard_actor_sFileName, __LINE__);
  m->billboards = billboards;
  m->actors = sys;
  m->capacity = (u16)resources;
  m->materials = (FldBillboardMaterial *)QJL_HeapAllocate(heap, resources * sizeof(FldBillboardMaterial), TRUE,
                                                          field_billboard_actor_sFileName, __LINE__);
  m->requests = (s32 *)QJL_HeapAllocate(heap, resources * sizeof(s32), TRUE, field_billboard_actor_sFileName,
                                        __LINE__);
  // Zeroed entries would read as object code 0, so both arrays are filled with the empty mark
  // before the manager is bound.
  for (u32 i = 0; i < resources; i++) {
    m->materials[i] = {-1, 0, 0};
    m->requests[i] = -1;
  }
  FldActSys_BindFieldBlAct(sys, m);
}

void FldActSys_LoadCachedBillboardActor(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m) return;
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  // The records do not name their codes: the cache's code list does, from byte 2.
  for (u32 i = 0; i < n && i < NPC_MDL_CACHE_SEARCHED; i++) {
    // Low byte first: entry 3 has its code in bytes 8 and 9.
    const u16 code = (u16)(sys->mdlCache[2 + 2 * i] | sys->mdlCache[3 + 2 * i] << 8);
    NPCMdlInfo info{};
    GetMMSysMdlInfoCacheEntry(sys, i, &info);
    if (code != FLDACT_NO_OBJCODE) LoadNow(m, code, &info);
  }
}

// Loaded now and kept while the field lives, whoever wears it.
void FldActSys_LoadStaticBillboardActor(FldActSys *sys, u16 objCode) {
  FldBillboardActor *m = Of(sys);
  if (!m) return;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys, objCode, &info);
  LoadNow(m, objCode, &info);
}

void FldActSys_UpdateResourceLoader(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  // One read at a time: nothing new starts until FldActSys_FinishAsyncMatLoad has taken the last
  // one out of m->read.
  if (!m || m->read.resource || m->requests[0] == -1) return;
  const s32 code = m->requests[0];
  // Closing the gap keeps the queue packed, which Request and the test of entry 0 depend on.
  for (u32 i = 1; i < m->capacity; i++) m->requests[i - 1] = m->requests[i];
  m->requests[m->capacity - 1] = -1;
  // The code may have been loaded directly while it waited. The request is used up either way, as
  // it is when the read below fails.
  if (Loaded(m, code)) return;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys, (u16)code, &info);
  if (QJL_G3DRes *res = Read(sys, ModelResource(&info)))
    m->read = {res, code, info.bytes[FLDBB_MDL_SIZE_CLASS], info.bytes[FLDBB_MDL_FORMAT]};
}

void FldActSys_FinishAsyncMatLoad(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m || !m->read.resource) return;
  const FldBillboardRead r = m->read;
  // Emptied before the upload, so the next read may start whether or not this one finds a place.
  m->read = {nullptr, -1, 0, 0};
  // A direct load may have come between the read and this call; the second copy is then freed
  // instead of taking another entry.
  if (Loaded(m, r.objCode))
    QJL_G3DResFree(r.resource);
  else
    Upload(m, r.resource, r.objCode, r.sizeClass, r.formatIndex, TRUE);
}

BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  return m && (m->read.resource || m->requests[0] != -1);
}

void FldBillboardActor_Exit(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m) return;
  // The actors let go of their billboards first, while the manager is still bound, since Release
  // finds it through the system. They keep the materials, which the loop below frees once each.
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->drawFuncs == &FLDACT_DRAW_BILLBOARD) Release(a, FALSE);
  if (m->read.resource) QJL_G3DResFree(m->read.resource);
  for (u32 k = 0; k < m->capacity; k++)
    if (m->materials[k].objCode != -1) BlActSys_FreeMaterials(m->billboards, m->materials[k].texMat, 1);
  QJL_HeapFree(m->requests);
  QJL_HeapFree(m->materials);
  QJL_HeapFree(m);
  // Unbound so that a later draw call on an actor finds no manager instead of freed memory.
  FldActSys_BindFieldBlAct(sys, nullptr);
}

} // namespace QZ_NS
