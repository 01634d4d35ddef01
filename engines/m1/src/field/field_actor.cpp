// The field's actor system and the actor record: 64 slots that live as long
// as the game data, attached to a field while it runs; each live actor owns
// a task whose priority orders the frame (command lists, the player, the
// others in creation order, then the two following codes).
#include "m1/field_actor.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m1/event_work.h"
#include "m1/field_actor_g3d.h"
#include "m1/field_billboard_actor.h"

namespace QZ_NS {

// Every heap allocation in this file passes this name together with its line number.
QZ_MACHDATA char field_actor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_actor_sFileName", field_actor_sFileName, "u8")

// By model information byte 3: billboards but for the 3D-object kind.
#define BB &FLDACT_DRAW_BILLBOARD
QZ_MACHDATA const FldActDrawFuncs *FLDACT_DRAW_FUNCS[FLDACT_DRAW_KINDS] = {
    BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, BB, &FIELD_ACTOR_VTABLE_G3D_OBJ, BB, BB, BB};
#undef BB
// Rows pair a zone and actor id with a save slot. GetStrengthRockSaveDataPositionSlotID scans them
// in order and stops early at a row whose zone or actor id is 0xFFFF.
QZ_MACHDATA ReloadableStrengthRock RELOADABLE_STRENGTH_ROCKS[RELOADABLE_STRENGTH_ROCK_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_RELOADABLE_STRENGTH_ROCKS", RELOADABLE_STRENGTH_ROCKS, nullptr)

namespace {

// The cache starts with a 16-bit record count, the object codes follow at byte 2, and the records
// come after the codes. TILE_SHIFT and TILE_CENTRE are in 20.12 fixed point, where one tile is
// 0x10000, or 16 units.
enum : u32 {
  ACTOR_TASK_PLAYER_BIAS = 1,
  CACHE_CODES_AT = 2,
  CACHE_RECORDS_AT = 4,
  ARC48_RECORDS_AT = 4,
  TILE_SHIFT = 16,
  TILE_CENTRE = 0x8000,
};

// World units to tiles: a shift by 4, then a division truncating toward zero.
s16 WorldToGrid(FX_fx32 v) { return (s16)((v >> 4) / 4096); }

// Reads low byte first, one byte at a time, so the address needs no alignment and the result does
// not depend on the host's byte order.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Sets the bits only when on is exactly 1. Any other value clears them, even a nonzero one such as
// 2, so a masked flag test must be reduced to 0 or 1 before it is passed in.
void SetOrClear(u32 *word, u32 mask, BOOL on) {
  if (on == 1)
    *word |= mask;
  else
    *word &= ~mask;
}

// Adapts the task callback signature: the work pointer is the actor that FldAct_AddTask handed to
// the manager.
void UpdateTask(QJL_TCB *, void *work) { FldAct_Update((FldActor *)work); }

// Records that fit both the buffer and the count.
u32 CacheUsableCount(FldActSys *sys) {
  // The count comes from the loaded data and is not bounded there, so it is limited here to the
  // whole records that lie inside the buffer. The code list is padded to an even length: 5 codes
  // put the first record at 4 + 2 * 6 = 16. If the codes alone fill the buffer, no record is
  // usable.
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  const u32 codesEnd = CACHE_RECORDS_AT + 2 * ((n + 1) & ~1u);
  if (codesEnd >= NPC_MDL_CACHE_SIZE) return 0;
  const u32 fit = (NPC_MDL_CACHE_SIZE - codesEnd) / NPC_MDL_INFO_SIZE;
  return n < fit ? n : fit;
}

// Does not check i, so callers must first hold it below CacheUsableCount. The offset formula has
// to stay the same as the one there, or the limit would guard different bytes.
const u8 *CacheRecord(FldActSys *sys, u32 i) {
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  return sys->mdlCache + CACHE_RECORDS_AT + 2 * ((n + 1) & ~1u) + i * NPC_MDL_INFO_SIZE;
}

} // namespace

// ---------------------------------------------------------------- the system
FldActSys *FldActSys_Create(HeapID heap, u32 capacity, void *saveArea) {
  // Everything allocated here comes from the long-lived heap and survives field changes.
  // GetPtrToFirstFreeActorSlot reads the status words with no other setup, so the slot array must
  // start out cleared.
  auto *sys = (FldActSys *)QJL_HeapAllocate(heap, sizeof(FldActSys), TRUE, field_actor_sFileName, __LINE__);
  sys->actors = (FldActor *)QJL_HeapAllocate(heap, capacity * sizeof(FldActor), TRUE, field_actor_sFileName, __LINE__);
  sys->capacity = (u16)capacity;
  sys->heap = heap;
  sys->saveArea = saveArea;
  sys->taskPriority = FLDACT_TASK_PRIORITY;
  // This handle stays open until FldActSys_Free, because GetNPCMdlInfoForOBJCODE can need a record
  // even when no field is attached.
  sys->configArc = QJL_ArcSysCreateFileHandle(NPC_MDL_ARCHIVE, heap);
  sys->mdlCache = (u8 *)QJL_HeapAllocate(heap, NPC_MDL_CACHE_SIZE, TRUE, field_actor_sFileName, __LINE__);
  return sys;
}

// Accepts null. It releases only what FldActSys_Create made; the task manager, its memory and the
// data archive belong to the field and have to go through FldActSys_DetachField before this. The
// system goes last because the other pointers are read from it.
void FldActSys_Free(FldActSys *sys) {
  if (!sys) return;
  QJL_ArcToolFree(sys->configArc);
  QJL_HeapFree(sys->mdlCache);
  QJL_HeapFree(sys->actors);
  QJL_HeapFree(sys);
}

void FldActSys_AttachField(FldActSys *sys, HeapID fieldHeap, GameData *gd, Field *field, FieldG3DMapper *mapper,
                           FieldNoGridMapper *noGridMapper) {
  // From here to detachment these are borrowed pointers: the system stores them but does not free
  // the field, the mapper or the game data.
  sys->fieldHeap = fieldHeap;
  sys->gameData = gd;
  sys->field = field;
  sys->mapper = mapper;
  sys->noGridMapper = noGridMapper;
  // The manager is sized by the slot count, so there is room for one task per slot. It works
  // inside this block, which must therefore outlive it.
  sys->tcbWork =
      QJL_HeapAllocate(fieldHeap, QJL_TCBMgrCalcAllocSize(sys->capacity), TRUE, field_actor_sFileName, __LINE__);
  sys->tcbMgr = QJL_TCBMgrCreate(sys->capacity, sys->tcbWork);
  sys->dataArc = QJL_ArcSysCreateFileHandle(FLDACT_DATA_ARCHIVE, fieldHeap);
  // CreateNewActorByEntity tests this bit to decide whether a new actor's movement starts at once,
  // so it is set only after the task manager exists.
  sys->flags |= FLDACTSYS_ATTACHED;
}

// Each pointer is cleared after its system is deleted, so a repeated call skips both deletions.
// Clearing the draw flag afterwards keeps FldAct_Update from invoking draw callbacks on systems
// that are gone.
void FieldAcmdTCB_DeleteDrawSys(FldActSys *sys) {
  if (sys->billboardActor) FldBillboardActor_Exit(sys);
  sys->billboardActor = nullptr;
  if (sys->g3dSystem) FieldActorG3DSystem_Delete(sys);
  sys->g3dSystem = nullptr;
  FldActSys_SetDrawInited(sys, FALSE);
}

// The tasks die with their manager, so no actor keeps one (a field closed
// before its draw began never suspended its actors).
void FldActSys_FreeFieldResources(FldActSys *sys) {
  for (u32 i = 0; i < sys->capacity; i++) sys->actors[i].task = nullptr;
  // The manager goes before the memory it runs in; the reverse order would have it deleted out of
  // a freed block. The null tests let this run when no field was attached.
  if (sys->tcbMgr) QJL_TCBMgrDelete(sys->tcbMgr);
  sys->tcbMgr = nullptr;
  if (sys->tcbWork) QJL_HeapFree(sys->tcbWork);
  sys->tcbWork = nullptr;
  if (sys->dataArc) QJL_ArcToolFree(sys->dataArc);
  sys->dataArc = nullptr;
  sys->flags &= ~FLDACTSYS_ATTACHED;
}

// Any suspension must come before this call, since FldActSys_SuspendAllActors does nothing once
// the draw flag is cleared. Draw systems go first, while the field's task manager and data archive
// still exist. The actors themselves stay in their slots.
void FldActSys_DetachField(FldActSys *sys) {
  FieldAcmdTCB_DeleteDrawSys(sys);
  // With no pointer stored, FldActSys_GetCameraAngle reports 0 instead of reading the old field's
  // camera.
  sys->cameraAngle = nullptr;
  // The rail mapper goes with the field: a rail actor deleted before the
  // next field gives its unit back to nobody.
  sys->noGridMapper = nullptr;
  FldActSys_FreeFieldResources(sys);
}

// Keeps the address and not the angle, so later reads follow the camera as it turns. The variable
// must stay valid until the field is detached.
void FldActSys_InitDraw(FldActSys *sys, const u16 *cameraAngle) {
  sys->cameraAngle = cameraAngle;
  sys->flags |= FLDACTSYS_DRAW_INITED;
}
void FldActSys_SetDrawInited(FldActSys *sys, BOOL on) { SetOrClear(&sys->flags, FLDACTSYS_DRAW_INITED, on); }
BOOL FldActSys_IsDrawInited(FldActSys *sys) { return (sys->flags & FLDACTSYS_DRAW_INITED) != 0; }
u16 FldActSys_GetCameraAngle(FldActSys *sys) { return sys->cameraAngle ? *sys->cameraAngle : 0; }
// FieldAcmdTCB_DeleteDrawSys later deletes whatever is bound here, and
// FldActSys_FinishAsyncMatLoadSafe acts only while this pointer is set.
void FldActSys_BindFieldBlAct(FldActSys *sys, void *billboardActor) { sys->billboardActor = billboardActor; }
void *FldActSys_GetFieldBillboardActor(FldActSys *sys) { return sys->billboardActor; }
void FldActSys_BindActorG3DSystem(FldActSys *sys, void *g3dSystem) { sys->g3dSystem = g3dSystem; }
// Returns the 3D system pointer, while FldAct_GetFieldBlAct, which takes an actor, returns the
// billboard pointer. The two are not interchangeable.
void *FldActSys_GetFieldBlAct(FldActSys *sys) { return sys->g3dSystem; }
u32 GetActorLimit(FldActSys *sys) { return sys->capacity; }
u16 FldActSys_GetTaskPriority(FldActSys *sys) { return sys->taskPriority; }
HeapID FldActSys_GetFieldHeapID(FldActSys *sys) { return sys->fieldHeap; }
QJL_TCBMgr *GetMMSysTCBMgr(FldActSys *sys) { return sys->tcbMgr; }
QJL_ArcTool *GetMMSysDataArcHandle(FldActSys *sys) { return sys->dataArc; }
FieldG3DMapper *GetMMSysG3DMapper(FldActSys *sys) { return sys->mapper; }
FieldNoGridMapper *FldActSys_GetNoGridMapper(FldActSys *sys) { return sys->noGridMapper; }
Field *GetMMSysField(FldActSys *sys) { return sys->field; }
// Only a plain counter; slots are taken and freed through FLDACT_IN_USE. CreateNewActorByEntity
// raises it once per actor, and both deletion paths lower it once.
void IncrementMMSysActorCount(FldActSys *sys) { sys->liveCount++; }
void FldActSys_DecrementActorCount(FldActSys *sys) { sys->liveCount--; }
void FldActSys_SetFlag(FldActSys *sys, u32 mask) { sys->flags |= mask; }
void ClearMMSysFlag(FldActSys *sys, u32 mask) { sys->flags &= ~mask; }
u32 CheckMMSysFlag(FldActSys *sys, u32 mask) { return sys->flags & mask; }
u32 CheckActorMMSysFlag(FldActor *actor, u32 mask) { return CheckMMSysFlag(actor->system, mask); }
// The stored bit means no shadows, so the argument is inverted. The inversion also reduces it to 0
// or 1, so any nonzero value enables shadows here, unlike the setters that hand their argument
// straight to SetOrClear.
void FldActSys_SetShadowsEnabled(FldActSys *sys, BOOL on) { SetOrClear(&sys->flags, FLDACTSYS_NO_SHADOWS, !on); }
BOOL FldActSys_AreShadowsEnabled(FldActSys *sys) { return !(sys->flags & FLDACTSYS_NO_SHADOWS); }

void FldActSys_Update(FldActSys *sys) {
  // The actor tasks run first, so the resource loader sees whatever they did in the same frame.
  // The loader also runs when no field is attached and there is no task manager.
  if (sys->tcbMgr) QJL_TCBMgrUpdate(sys->tcbMgr);
  FldActSys_UpdateResourceLoader(sys);
}

void FldActSys_FinishAsyncMatLoadSafe(FldActSys *sys) {
  if (sys->billboardActor) FldActSys_FinishAsyncMatLoad(sys);
}

// Each pass runs a whole actor update, waits for a vertical blank and then finishes material
// loads. The actors therefore really advance while this blocks, and a caller must be ready for
// them to move, or even to delete themselves.
void FldActSys_ForceFullSync(FldActSys *sys) {
  while (FldActSys_IsAsyncLoadPending(sys)) {
    FldActSys_Update(sys);
    OS_WaitInterrupt(TRUE, OS_IE_V_BLANK);
    FldActSys_FinishAsyncMatLoadSafe(sys);
  }
}

// Start with an index of 0 and pass the same index back each time. With slots 0 and 3 in use the
// calls return slot 0 and leave 1, return slot 3 and leave 4, then return FALSE. The index is
// already past the returned slot, so the loop body may delete that actor. One created during the
// walk is visited only if it lands in a later slot.
BOOL NextActor(FldActSys *sys, FldActor **actor, u32 *index) {
  for (; *index < sys->capacity; (*index)++) {
    FldActor *a = &sys->actors[*index];
    if (a->status & FLDACT_IN_USE) {
      *actor = a;
      (*index)++;
      return TRUE;
    }
  }
  // The actor pointer is left as it was, so after the loop it still holds the last actor found and
  // says nothing about whether a search succeeded.
  return FALSE;
}

// The lowest free slot is reused first, so slot order is not creation order once an actor has been
// deleted.
FldActor *GetPtrToFirstFreeActorSlot(FldActSys *sys) {
  for (u32 i = 0; i < sys->capacity; i++)
    if (!(sys->actors[i].status & FLDACT_IN_USE)) return &sys->actors[i];
  return nullptr;
}

void FldActSys_SuspendAllActors(FldActSys *sys) {
  // Before drawing is initialised the actors are left running and unflagged, so a later wake-up
  // will not treat them as suspended.
  if (!FldActSys_IsDrawInited(sys)) return;
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    // The task goes first so that no update can run on an actor whose drawing is suspended. The
    // two flags set below are what FldActSys_WakeUpAllActors reads to undo the movement half and
    // the drawing half separately.
    RemoveActorTCB(a);
    FldAct_InvokeSuspendCallback(a);
    a->moveFlags |= FLDACT_MV_SUSPENDED | FLDACT_MV_DRAW_SUSPENDED;
  }
}

// Serves both actors that were suspended and actors created while no field was attached. The flags
// on each actor pick the steps it needs, so one loop can start some and resume others.
void FldActSys_WakeUpAllActors(FldActSys *sys) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    // This adds a task without looking for an existing one, so the actors must have none at this
    // point. It also fetches the function set again, which the init and return callbacks below
    // depend on.
    FldAct_SetupMoveCode(a);
    if (!(a->status & FLDACT_MOVE_STARTED)) FldAct_InitMoveProc(a);
    if (a->moveFlags & FLDACT_MV_SUSPENDED) {
      // Resumes movement through the return callback, which lets the movement code carry on from
      // its stored work. The bit is cleared only afterwards, so the callback can still see it.
      FldAct_CallMoveReturnProc(a, 1);
      a->moveFlags &= ~FLDACT_MV_SUSPENDED;
    }
    // An actor without a drawing gets one here. If drawing is not initialised yet,
    // FldAct_CreateDraw returns early and the actor stays without one.
    if (!FldAct_IsDrawCreated(a)) FldAct_CreateDraw(a);
    if (a->moveFlags & FLDACT_MV_DRAW_SUSPENDED) {
      FldAct_InvokeWakeUpCallback(a, FLDACT_MV_DRAW_SUSPENDED);
      a->moveFlags &= ~FLDACT_MV_DRAW_SUSPENDED;
    }
    // Effect bits left from before the suspension must not carry over into the resumed field.
    FldAct_ClearEffectFlags(a);
  }
}

// Unlike DeleteActor, this calls no movement delete callback and removes no task, and it does not
// spare actors marked FLDACT_KEEP_ON_SWAP. Since the reset wipes the task pointers, the tasks must
// already be gone, as they are after a suspension or a detachment.
void FldActSys_DeleteAllActors(FldActSys *sys) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    if (FldActSys_IsDrawInited(sys)) FldAct_InvokeDeleteCallback(a);
    FldActSys_DecrementActorCount(sys);
    FldAct_Reset(a);
  }
}

// Actors marked FLDACT_KEEP_ON_SWAP survive. The others get the full DeleteActor treatment,
// including the movement callback and the removal of their task.
void DeleteAllActors(FldActSys *sys) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (!(a->status & FLDACT_KEEP_ON_SWAP)) DeleteActor(a);
}

// Callbacks come before the reset because they still need the actor's function sets, work blocks
// and system pointer. After the reset the slot is free, and the pointer may soon refer to a
// different actor; FldAct_CheckIdentity can tell the two apart.
void DeleteActor(FldActor *actor) {
  FldActSys *sys = actor->system;
  if (FldActSys_IsDrawInited(sys)) FldAct_InvokeDeleteCallback(actor);
  if (actor->status & FLDACT_MOVE_STARTED) {
    FldAct_CallMoveDeleteProc(actor, 2);
    RemoveActorTCB(actor);
  }
  FldActSys_DecrementActorCount(sys);
  FldAct_Reset(actor);
}

// Actors flagged FLDACT_MV_IGNORE_DISABLE_ALL keep moving. The flag is tested only here, so
// DisableActorMovement still stops such an actor.
void DisableAllActorsMovement(FldActSys *sys) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (!(a->moveFlags & FLDACT_MV_IGNORE_DISABLE_ALL)) a->moveFlags |= FLDACT_MV_DISABLED;
}

// One bit serves both the global and the single-actor disable, so this also releases an actor that
// DisableActorMovement had stopped on its own.
void EnableAllActorsMovement(FldActSys *sys) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) a->moveFlags &= ~FLDACT_MV_DISABLED;
}

// ---------------------------------------------------------------- model information
// The cache member is read only as far as its buffer reaches.
void LoadMModelSystemInfoCache(FldActSys *sys, u32 fileId) {
  // Clearing first makes the count 0 when the file id is out of range or the member is empty, and
  // lookups then fall through to the other sources. A member shorter than the buffer leaves zeros
  // behind its data.
  std::memset(sys->mdlCache, 0, NPC_MDL_CACHE_SIZE);
  // The handle is needed only within this function, so it is requested with the tail flag on the
  // long-lived heap and freed before returning.
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(NPC_MDL_CACHE_ARCHIVE, (HeapID)(sys->heap | HEAPID_TAIL));
  const u32 length = fileId < QJL_ArcToolGetDataMax(tool) ? QJL_ArcToolGetMemberBytes(tool, fileId) : 0;
  if (length) QJL_ArcToolReadRange(tool, fileId, 0, length < NPC_MDL_CACHE_SIZE ? length : (u32)NPC_MDL_CACHE_SIZE,
                                   sys->mdlCache);
  QJL_ArcToolFree(tool);
}

void FldActSys_ClearCache(FldActSys *sys) { std::memset(sys->mdlCache, 0, NPC_MDL_CACHE_SIZE); }

// This is the raw count from the data and can exceed what the buffer holds. Use CacheUsableCount
// before reading records.
u32 GetMMSysMdlInfoCacheEntryCount(FldActSys *sys) { return Read16(sys->mdlCache); }

void GetMMSysMdlInfoCacheEntry(FldActSys *sys, u32 index, NPCMdlInfo *out) {
  // An index past the usable records leaves out unchanged, so the caller should initialise it.
  if (index < CacheUsableCount(sys)) std::memcpy(out, CacheRecord(sys, index), NPC_MDL_INFO_SIZE);
}

// Looks in three places, cheapest first: the zone cache, a live actor that already has the code,
// then the archive table. If none has it, out is zeroed, so unlike the indexed getter this one
// always writes a result.
void GetNPCMdlInfoForOBJCODE(FldActSys *sys, u16 objCode, NPCMdlInfo *out) {
  // Compares the raw count, so a cache that claims this many entries or more is skipped completely
  // instead of being searched in part.
  if (GetMMSysMdlInfoCacheEntryCount(sys) < NPC_MDL_CACHE_SEARCHED) {
    const u32 n = CacheUsableCount(sys);
    for (u32 i = 0; i < n; i++) {
      // Codes and records are parallel arrays: the code at position i belongs to record i.
      if (Read16(sys->mdlCache + CACHE_CODES_AT + 2 * i) == objCode) {
        std::memcpy(out, CacheRecord(sys, i), NPC_MDL_INFO_SIZE);
        return;
      }
    }
  }
  // A live actor with the same code already carries the record, so copying it avoids an archive
  // read. An actor whose own record is being loaded has to be kept out of this walk.
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    if (a->objCode == objCode) {
      *out = a->mdlInfo;
      return;
    }
  }
  // A record past the table reads as an empty one.
  const u32 at = ARC48_RECORDS_AT + NPC_MDL_INFO_SIZE * GetIndexOfObjID(objCode);
  // Checks the whole record and not just its start, so a final partial record is refused too. The
  // member count is tested first because member 0 must exist before its size is asked for.
  if (QJL_ArcToolGetDataMax(sys->configArc) > 0 &&
      at + NPC_MDL_INFO_SIZE <= QJL_ArcToolGetMemberBytes(sys->configArc, 0)) {
    QJL_ArcToolReadRange(sys->configArc, 0, at, NPC_MDL_INFO_SIZE, out);
    return;
  }
  std::memset(out, 0, sizeof *out);
  std::fprintf(stderr, "qzport: actor models: archive 48 has no record for object code %u; none used\n", objCode);
}

// ---------------------------------------------------------------- the actor's task
void FldAct_AddTask(FldActSys *sys, FldActor *actor) {
  // Actors can exist with no field attached; they get their task later, when
  // FldActSys_WakeUpAllActors runs.
  if (!sys->tcbMgr) return;
  // With a base of p, the player gets p - 1, the two following codes get p + 1 and the rest get p.
  // The following codes are tested first, so they would win even for the player's id.
  u32 priority = sys->taskPriority;
  if (actor->moveCode == MOVE_CODE_FOLLOW_A || actor->moveCode == MOVE_CODE_FOLLOW_B)
    priority += 1;
  else if (actor->uniqueId == FLDACT_PLAYER_ID)
    priority -= ACTOR_TASK_PLAYER_BIAS;
  actor->task = QJL_TCBMgrAddTask(sys->tcbMgr, UpdateTask, actor, priority);
}

// Does nothing for an actor without a task. Clearing the pointer afterwards keeps a second call
// from removing the same task twice.
void RemoveActorTCB(FldActor *actor) {
  if (!actor->task) return;
  QJL_TCBRemove(actor->task);
  actor->task = nullptr;
}

// Movement runs before drawing, so the drawing shows this frame's position.
void FldAct_Update(FldActor *actor) {
  if (actor->status & FLDACT_RAIL)
    RailActor_UpdateMove(actor);
  else
    FldAct_UpdateMoveProcGrid(actor);
  // The movement code may have deleted its own actor. The reset record then has a null system
  // pointer, which the next line would follow.
  if (!(actor->status & FLDACT_IN_USE)) return;
  if (FldActSys_IsDrawInited(actor->system) && FldAct_IsDrawCreated(actor)) FldAct_InvokeUpdateCallback(actor);
}

// The actor's moveCode and uniqueId must be set already: the first selects the function set and
// both affect the task priority. The flags make the next movement update treat the actor as newly
// placed and refresh its terrain and height.
void FldAct_SetupMoveCode(FldActor *actor) {
  UpdateActorMoveCodeExecutor(actor);
  FldAct_AddTask(actor->system, actor);
  actor->moveFlags |= FLDACT_MV_START | FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH;
}

// FLDACT_RAIL must be settled before this call, since it alone decides whether the rail or the
// grid start-up runs.
void FldAct_InitMoveProc(FldActor *actor) {
  if (actor->status & FLDACT_RAIL)
    RailActor_InitMove(actor, 0);
  else
    FldAct_InitMoveProcGrid(actor, 0);
}

// An all-zero record is what a free slot looks like. Nothing is released here, so the task and the
// drawing have to be dealt with first.
void FldAct_Reset(FldActor *actor) { std::memset(actor, 0, sizeof *actor); }

// ---------------------------------------------------------------- identity
u16 GetActorUID(FldActor *actor) { return actor->uniqueId; }
void SetMMDLActorUID(FldActor *actor, u16 id) { actor->uniqueId = id; }
u16 GetActorZoneID(FldActor *actor) { return actor->zoneId; }
void SetActorZoneID(FldActor *actor, u16 zone) { actor->zoneId = zone; }
u16 FldAct_GetObjCode(FldActor *actor) { return actor->objCode; }
// Changes only the number. FldAct_UpdateBlInfoForNewObjCode also reloads the model record and
// rebuilds the drawing.
void FldAct_SetObjCode(FldActor *actor, u16 code) { actor->objCode = code; }
u16 GetActorMoveCode(FldActor *actor) { return actor->moveCode; }
// Changes only the number; the function set of the old code stays active until
// UpdateActorMoveCodeExecutor runs. ChangeActorMoveCodeSeq does the whole switch on a running
// actor.
void SetActorMoveCode(FldActor *actor, u16 code) { actor->moveCode = code; }
u16 GetActorEvType(FldActor *actor) { return actor->eventType; }
void SetActorEvType(FldActor *actor, u16 type) { actor->eventType = type; }
u16 GetActorSpawnFlag(FldActor *actor) { return actor->spawnFlag; }
void SetActorSpawnFlag(FldActor *actor, u16 flag) { actor->spawnFlag = flag; }
u16 FldAct_GetSCRID(FldActor *actor) { return actor->scriptId; }
void SetActorSCRID(FldActor *actor, u16 id) { actor->scriptId = id; }
BOOL GetActorSCRIDIsMinusOne(FldActor *actor) { return actor->scriptId == FLDACT_NO_SCRIPT; }

// ---------------------------------------------------------------- directions
u16 GetDefaultActorDir(FldActor *actor) { return actor->defaultDir; }
// Ignores the facing lock. The previous direction is kept for one call only: going from 2 to 1
// leaves 2 as the last direction, and setting 1 again makes both of them 1.
void SetActorFaceDir(FldActor *actor, s32 dir) {
  actor->lastFaceDir = actor->facingDir;
  actor->facingDir = (s16)dir;
}
// The only setter here that respects FLDACT_FACE_LOCKED. A locked actor keeps both its current and
// its last facing direction.
void CheckSetActorFaceDir(FldActor *actor, s32 dir) {
  if (!(actor->status & FLDACT_FACE_LOCKED)) SetActorFaceDir(actor, dir);
}
s32 GetActorFaceDir(FldActor *actor) { return actor->facingDir; }
s32 GetActorLastFaceDir(FldActor *actor) { return actor->lastFaceDir; }
void SetActorMotionDir(FldActor *actor, s32 dir) {
  actor->lastMotionDir = actor->motionDir;
  actor->motionDir = (s16)dir;
}
s32 GetActorMotionDir(FldActor *actor) { return actor->motionDir; }
// The motion direction changes even when facing is locked, so a locked actor can move one way
// while looking another.
void ChangeActorDirection(FldActor *actor, s32 dir) {
  CheckSetActorFaceDir(actor, dir);
  SetActorMotionDir(actor, dir);
}
// Goes around the facing lock on purpose of a full reset, and the former directions remain
// readable as the last ones.
void SetAllActorDirToDefault(FldActor *actor) {
  SetActorFaceDir(actor, actor->defaultDir);
  SetActorMotionDir(actor, actor->defaultDir);
}
void SetActorUserParam(FldActor *actor, s32 value, u32 index) {
  // An index past the array is ignored, and the getter answers 0 for it. Values are cut to 16
  // bits, so 0x12345 is stored as 0x2345.
  if (index < FLDACT_USER_PARAMS) actor->params[index] = (s16)value;
}
s32 GetActorUserParam(FldActor *actor, u32 index) { return index < FLDACT_USER_PARAMS ? actor->params[index] : 0; }

// ---------------------------------------------------------------- walk area and grid
void SetActorAreaW(FldActor *actor, s32 width) { actor->walkWidth = (s16)width; }
void SetActorAreaH(FldActor *actor, s32 height) { actor->walkHeight = (s16)height; }
s32 GetActorWalkAreaW(FldActor *actor) { return actor->walkWidth; }
s32 GetActorWalkAreaH(FldActor *actor) { return actor->walkHeight; }
// The default grid position is the one given by the zone entry. It stays there even when a saved
// position places the actor elsewhere.
s32 GetActorDefaultGPosX(FldActor *actor) { return actor->defaultGrid[0]; }
s32 GetActorDefaultGPosZ(FldActor *actor) { return actor->defaultGrid[2]; }
void SetActorDefaultGPosX(FldActor *actor, s32 v) { actor->defaultGrid[0] = (s16)v; }
void SetActorDefaultGPosY(FldActor *actor, s32 v) { actor->defaultGrid[1] = (s16)v; }
void SetActorDefaultGPosZ(FldActor *actor, s32 v) { actor->defaultGrid[2] = (s16)v; }
// The initial grid position is set together with the current one whenever an actor is placed, so
// the two are equal until one of them is changed separately.
s32 FldAct_GetInitGPosX(FldActor *actor) { return actor->initialGrid[0]; }
s32 FldAct_GetInitGPosY(FldActor *actor) { return actor->initialGrid[1]; }
s32 FldAct_GetInitGPosZ(FldActor *actor) { return actor->initialGrid[2]; }
void SetActorInitialGPosX(FldActor *actor, s32 v) { actor->initialGrid[0] = (s16)v; }
void SetActorInitialGPosY(FldActor *actor, s32 v) { actor->initialGrid[1] = (s16)v; }
void SetActorInitialGPosZ(FldActor *actor, s32 v) { actor->initialGrid[2] = (s16)v; }
s32 GetGPosX(FldActor *actor) { return actor->currentGrid[0]; }
s32 FldAct_GetGPosY(FldActor *actor) { return actor->currentGrid[1]; }
s32 GetGPosZ(FldActor *actor) { return actor->currentGrid[2]; }
// The grid setters leave the world position alone. Use SetActorGPos or SetActorWPosAll to move
// both together.
void SetActorGPosX(FldActor *actor, s32 v) { actor->currentGrid[0] = (s16)v; }
void SetActorGPosY(FldActor *actor, s32 v) { actor->currentGrid[1] = (s16)v; }
void SetActorGPosZ(FldActor *actor, s32 v) { actor->currentGrid[2] = (s16)v; }
void FldAct_GetGPos(FldActor *actor, s32 *x, s32 *y, s32 *z) {
  *x = actor->currentGrid[0];
  *y = actor->currentGrid[1];
  *z = actor->currentGrid[2];
}
// Steps the current grid position by whole tiles, negative amounts going back. The world position
// and the initial grid position do not follow.
void adjustXPos(FldActor *actor, s32 amount) { actor->currentGrid[0] = (s16)(actor->currentGrid[0] + amount); }
void adjustYPos(FldActor *actor, s32 amount) { actor->currentGrid[1] = (s16)(actor->currentGrid[1] + amount); }
void adjustZPos(FldActor *actor, s32 amount) { actor->currentGrid[2] = (s16)(actor->currentGrid[2] + amount); }

// ---------------------------------------------------------------- world positions
VEC_Vec *GetMModelWPosPtr(FldActor *actor) { return &actor->wpos; }
void CopyActorWPos(FldActor *actor, VEC_Vec *out) { *out = actor->wpos; }
// Sets the world position only; grid coordinates, facing and movement flags keep their values,
// which suits movement within a step.
void SetActorWPosValue(FldActor *actor, const VEC_Vec *pos) { actor->wpos = *pos; }
FX_fx32 GetActorPosY(FldActor *actor) { return actor->wpos.y; }
void CopyActorWPosOffset(FldActor *actor, VEC_Vec *out) { *out = actor->wposOffset; }
void SetActorWPosOffset(FldActor *actor, const VEC_Vec *v) { actor->wposOffset = *v; }
void FldAct_GetOuterDrawOffset(FldActor *actor, VEC_Vec *out) { *out = actor->outerDrawOffset; }
void FldAct_SetOuterDrawOffset(FldActor *actor, const VEC_Vec *v) { actor->outerDrawOffset = *v; }
void FldAct_GetAttrDrawOffset(FldActor *actor, VEC_Vec *out) { *out = actor->attrDrawOffset; }
void FldAct_SetAttrDrawOffset(FldActor *actor, const VEC_Vec *v) { actor->attrDrawOffset = *v; }
void CopyActorPosOffset(FldActor *actor, VEC_Vec *out) {
  // The model's offsets are whole units and are scaled to 20.12 fixed point: an offset of 3
  // becomes 3 * 4096 = 0x3000, or 3/16 of a tile.
  out->x = actor->posOffset[0] * 4096;
  out->y = actor->posOffset[1] * 4096;
  out->z = actor->posOffset[2] * 4096;
}
// Adds the world position and four separate offsets, so each effect can change its own offset
// without disturbing the others. The result is for output only; the actor's logical position is
// not altered.
void CopyActorPosAllAdd(FldActor *actor, VEC_Vec *out) {
  VEC_Vec offset;
  CopyActorPosOffset(actor, &offset);
  out->x = actor->wpos.x + actor->wposOffset.x + actor->outerDrawOffset.x + actor->attrDrawOffset.x + offset.x;
  out->y = actor->wpos.y + actor->wposOffset.y + actor->outerDrawOffset.y + actor->attrDrawOffset.y + offset.y;
  out->z = actor->wpos.z + actor->wposOffset.z + actor->outerDrawOffset.z + actor->attrDrawOffset.z + offset.z;
}

void SetActorWPosAll(FldActor *actor, const VEC_Vec *pos, s32 faceDir) {
  // Grid coordinates are derived from the position, so the two agree after the call: 0x58000 gives
  // 0x5800 after the shift, and dividing by 4096 gives tile 5.
  actor->currentGrid[0] = WorldToGrid(pos->x);
  actor->currentGrid[1] = WorldToGrid(pos->y);
  actor->currentGrid[2] = WorldToGrid(pos->z);
  actor->wpos = *pos;
  // The initial position has to follow as well, or tests that include it would still place the
  // actor on the tile it left.
  std::memcpy(actor->initialGrid, actor->currentGrid, sizeof actor->initialGrid);
  SetActorFaceDir(actor, faceDir);
  FldAct_FreeAcmd(actor);
  // A step in progress at the old place must not continue at the new one, so its moving and end
  // bits are dropped and the start bit makes the movement code begin afresh.
  actor->moveFlags |= FLDACT_MV_START;
  actor->moveFlags &= ~(FLDACT_MV_MOVING | FLDACT_MV_END);
}

void SetActorGPos(FldActor *actor, s32 x, s32 y, s32 z, s32 faceDir) {
  // X and Z land on the tile's centre and Y on its base: tile 5 gives 0x58000 in X, height 2 gives
  // 0x20000 in Y. The shift is done unsigned because shifting a negative signed value left is not
  // portable.
  const VEC_Vec pos = {(FX_fx32)(((u32)x << TILE_SHIFT) + TILE_CENTRE), (FX_fx32)((u32)y << TILE_SHIFT),
                       (FX_fx32)(((u32)z << TILE_SHIFT) + TILE_CENTRE)};
  SetActorWPosAll(actor, &pos, faceDir);
}

// ---------------------------------------------------------------- tiles, commands, drawing, work
void SetCachedTileUnderActor(FldActor *actor, u32 tile) { actor->cachedTile = tile; }
u32 GetCachedTileUnderActor(FldActor *actor) { return actor->cachedTile; }
void SetCachedOrigYTileUnderActor(FldActor *actor, u32 tile) { actor->cachedTileInitial = tile; }
u32 GetCachedOrigYTileUnderActor(FldActor *actor) { return actor->cachedTileInitial; }
u32 GetActorCollWidth(FldActor *actor) { return actor->collisionWidth; }
u32 GetActorCollHeight(FldActor *actor) { return actor->collisionHeight; }
s32 FldAct_GetAcmd(FldActor *actor) { return actor->acmd; }
// Only stores the command number; the command state and the related movement flags are not
// touched.
void SetNextActorAcmd(FldActor *actor, s32 acmd) { actor->acmd = (s16)acmd; }
s32 FldAct_GetAcmdState(FldActor *actor) { return actor->acmdState; }
void FldAct_SetAcmdState(FldActor *actor, s32 state) { actor->acmdState = (s16)state; }
void FieldActor_NextAcmdState(FldActor *actor) { actor->acmdState++; }
void FldAct_SetAnmStatus(FldActor *actor, s32 status) { actor->anmStatus = (s16)status; }
s32 FldAct_GetAnmStatus(FldActor *actor) { return actor->anmStatus; }
// Null whenever no billboard system is bound, which includes the time after the field's draw
// systems are deleted.
void *FldAct_GetFieldBlAct(FldActor *actor) { return actor->system->billboardActor; }
FldActSys *GetActorMModelSystem(FldActor *actor) { return actor->system; }
NPCMdlInfo *GetActorMdlInfo(FldActor *actor) { return &actor->mdlInfo; }
// This and the 3D getter below return the same address. The bytes there are shared by both kinds,
// so the record's draw type must decide how to read them.
void *GetNPCMdlInfoG2DRscGroup(NPCMdlInfo *info) { return info->bytes + NPC_MDL_RSC_GROUP; }
void *GetNPCMdlInfoG3DRscGroup(NPCMdlInfo *info) { return info->bytes + NPC_MDL_RSC_GROUP; }

static void *ClearBlock(u8 *block, u32 capacity, u32 size) {
  // Clears no more than the block holds, yet a size over the capacity is not reported, so the
  // caller's structure must fit. With a smaller size the rest of the block keeps its old bytes.
  std::memset(block, 0, size < capacity ? size : capacity);
  return block;
}
// Returns the block without clearing it, so movement code can pick up its stored state between
// frames. The matching clear function is for the start of use, and the same split holds for the
// other work blocks below.
void *GetNPCRailPosPtrAddr(FldActor *actor) { return actor->posBlock; }
void *ClearActorPositionBlock(FldActor *actor, u32 size) {
  return ClearBlock(actor->posBlock, sizeof actor->posBlock, size);
}
void *FldAct_InitMoveSubProcWork(FldActor *actor, u32 size) {
  return ClearBlock(actor->moveSubProcWork, sizeof actor->moveSubProcWork, size);
}
void *FldAct_GetMoveSubProcWork(FldActor *actor) { return actor->moveSubProcWork; }
void *FldAct_InitMoveCmdWork(FldActor *actor, u32 size) {
  return ClearBlock(actor->moveCmdWork, sizeof actor->moveCmdWork, size);
}
void *FldAct_GetMoveCmdWork(FldActor *actor) { return actor->moveCmdWork; }
void *FldAct_ResetBlActWork(FldActor *actor, u32 size) {
  return ClearBlock(actor->blActWork, sizeof actor->blActWork, size);
}
void *FldAct_GetBlActWorkPtr(FldActor *actor) { return actor->blActWork; }

// ---------------------------------------------------------------- the function sets
void MoveCodeNone_Init(FldActor *, u32) {}
void MoveCodeNone_Move(FldActor *) {}
void MoveCodeNone_Delete(FldActor *, u32) {}
void MoveCodeNone_Return(FldActor *, u32) {}

// Must follow every change of moveCode, or the callbacks of the old code would go on running with
// the new number.
void UpdateActorMoveCodeExecutor(FldActor *actor) { actor->moveFuncs = GetMoveCodeExecutorFunction(actor->moveCode); }

// A draw type past the table draws nothing.
const FldActDrawFuncs *FldAct_GetMainVTableAddr(u32 drawType) {
  // Only the low byte counts, so 0x10C is treated as 12, the entry of the 3D-object kind.
  drawType &= 0xFF;
  return drawType < FLDACT_DRAW_KINDS ? FLDACT_DRAW_FUNCS[drawType] : nullptr;
}
void FldAct_LoadVTable(FldActor *actor) {
  // Reads the model record, so that has to be loaded first. The result may be null, which the
  // invoke functions below accept.
  actor->drawFuncs = FldAct_GetMainVTableAddr(actor->mdlInfo.bytes[NPC_MDL_DRAW_TYPE]);
}

void FldAct_CallMoveInitProc(FldActor *actor, u32 value) {
  // Both the set and the entry may be null, so a code can leave out callbacks and an actor whose
  // set is not chosen yet is skipped.
  if (actor->moveFuncs && actor->moveFuncs->init) actor->moveFuncs->init(actor, value);
}
void FldAct_CallMoveProc(FldActor *actor) {
  if (actor->moveFuncs && actor->moveFuncs->move) actor->moveFuncs->move(actor);
}
// The value depends on the caller: DeleteActor passes 2, ChangeActorMoveCodeSeq passes the new
// movement code, and FldAct_Transplant passes a number made from the entry's address.
void FldAct_CallMoveDeleteProc(FldActor *actor, u32 value) {
  if (actor->moveFuncs && actor->moveFuncs->remove) actor->moveFuncs->remove(actor, value);
}
void FldAct_CallMoveReturnProc(FldActor *actor, u32 value) {
  if (actor->moveFuncs && actor->moveFuncs->ret) actor->moveFuncs->ret(actor, value);
}
void FldAct_InvokeOnCreateCallback(FldActor *actor) {
  if (actor->drawFuncs && actor->drawFuncs->onCreate) actor->drawFuncs->onCreate(actor);
}
void FldAct_InvokeUpdateCallback(FldActor *actor) {
  if (actor->drawFuncs && actor->drawFuncs->update) actor->drawFuncs->update(actor);
}
void FldAct_InvokeDeleteCallback(FldActor *actor) {
  if (actor->drawFuncs && actor->drawFuncs->remove) actor->drawFuncs->remove(actor);
}
void FldAct_InvokeSuspendCallback(FldActor *actor) {
  if (actor->drawFuncs && actor->drawFuncs->suspend) actor->drawFuncs->suspend(actor);
}
void FldAct_InvokeWakeUpCallback(FldActor *actor, u32 value) {
  if (actor->drawFuncs && actor->drawFuncs->wakeUp) actor->drawFuncs->wakeUp(actor, value);
}
u16 FldAct_GetBlActIdx(FldActor *actor, u32 value) {
  // A result of 0 can mean either index 0 or no callback, so it does not show that a drawing
  // exists.
  return actor->drawFuncs && actor->drawFuncs->getBlActIdx ? actor->drawFuncs->getBlActIdx(actor, value) : 0;
}

// ---------------------------------------------------------------- flags
void SetActorFlag(FldActor *actor, u32 mask) { actor->status |= mask; }
void ClearActorFlag(FldActor *actor, u32 mask) { actor->status &= ~mask; }
u32 CheckActorFlag(FldActor *actor, u32 mask) { return actor->status & mask; }
void SetActorMovementFlag(FldActor *actor, u32 mask) { actor->moveFlags |= mask; }
void ClearActorMovementFlag(FldActor *actor, u32 mask) { actor->moveFlags &= ~mask; }
u32 CheckActorMovementFlag(FldActor *actor, u32 mask) { return actor->moveFlags & mask; }
u32 GetActorMovementFlags(FldActor *actor) { return actor->moveFlags; }
BOOL FldAct_IsInUse(FldActor *actor) { return (actor->status & FLDACT_IN_USE) != 0; }
BOOL IsActorHidden(FldActor *actor) { return (actor->status & FLDACT_HIDDEN) != 0; }
void SetActorHidden(FldActor *actor, BOOL on) { SetOrClear(&actor->status, FLDACT_HIDDEN, on); }
// The stored bit means no collision, so the sense is inverted. Only exactly 1 enables collision;
// any other value turns it off.
void SetActorCollisionEnabled(FldActor *actor, BOOL on) { SetOrClear(&actor->status, FLDACT_NO_COLLISION, on != 1); }
void FldAct_SetHeightCalcDisabled(FldActor *actor, BOOL on) { SetOrClear(&actor->status, FLDACT_NO_HEIGHT, on); }
BOOL FldAct_IsHeightCalcDisabled(FldActor *actor) { return (actor->status & FLDACT_NO_HEIGHT) != 0; }
void SetActorFlag32(FldActor *actor, BOOL on) { SetOrClear(&actor->status, FLDACT_KEEP_ON_SWAP, on); }
void FldAct_SetMapAttrDisabled(FldActor *actor, BOOL on) { SetOrClear(&actor->status, FLDACT_NO_ATTR, on); }
BOOL FldAct_IsMapAttrDisabled(FldActor *actor) { return (actor->status & FLDACT_NO_ATTR) != 0; }
BOOL FldAct_CheckStatusBitAttrOffsetOff(FldActor *actor) { return (actor->status & FLDACT_NO_ATTR_OFFSET) != 0; }
BOOL FldAct_IsDrawCreated(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_DRAW_CREATED) != 0; }
void FldAct_SetDrawCreated(FldActor *actor) { actor->moveFlags |= FLDACT_MV_DRAW_CREATED; }
void FldAct_ClearDrawCreated(FldActor *actor) { actor->moveFlags &= ~FLDACT_MV_DRAW_CREATED; }
// Shares its bit with DisableAllActorsMovement, so a later EnableAllActorsMovement cancels this as
// well.
void DisableActorMovement(FldActor *actor) { actor->moveFlags |= FLDACT_MV_DISABLED; }
void EnableActorMovement(FldActor *actor) { actor->moveFlags &= ~FLDACT_MV_DISABLED; }
BOOL IsActorMovementDisabled(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_DISABLED) != 0; }
void FldAct_SetMoving(FldActor *actor) { actor->moveFlags |= FLDACT_MV_MOVING; }
void FldAct_ClearMoving(FldActor *actor) { actor->moveFlags &= ~FLDACT_MV_MOVING; }
BOOL IsActorFlag16(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_MOVING) != 0; }
void FldAct_SetMoveStart(FldActor *actor) { actor->moveFlags |= FLDACT_MV_START; }
void FldAct_ClearMoveEnd(FldActor *actor) { actor->moveFlags &= ~FLDACT_MV_END; }
BOOL FldAct_CheckAcmdSet(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_ACMD_SET) != 0; }
void FldAct_SetReflectingFlag(FldActor *actor, BOOL on) { SetOrClear(&actor->moveFlags, FLDACT_MV_REFLECTING, on); }
BOOL FldAct_CheckReflectingFlag(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_REFLECTING) != 0; }
void FldAct_SetSplashed(FldActor *actor, BOOL on) { SetOrClear(&actor->moveFlags, FLDACT_MV_SPLASHED, on); }
BOOL FldAct_IsSplashed(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_SPLASHED) != 0; }
void FldAct_SetIgnoreDisableAll(FldActor *actor, BOOL on) {
  SetOrClear(&actor->moveFlags, FLDACT_MV_IGNORE_DISABLE_ALL, on);
}
BOOL isBit19Set(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_IGNORE_DISABLE_ALL) != 0; }
void FldAct_SetMoveBitAttrEffectOff(FldActor *actor, BOOL on) {
  SetOrClear(&actor->moveFlags, FLDACT_MV_ATTR_EFFECT_OFF, on);
}
void FldAct_SetLandingDustDisabled(FldActor *actor, BOOL on) {
  SetOrClear(&actor->moveFlags, FLDACT_MV_NO_LANDING_DUST, on);
}
BOOL FldAct_IsLandingDustDisabled(FldActor *actor) { return (actor->moveFlags & FLDACT_MV_NO_LANDING_DUST) != 0; }
void FldAct_ClearEffectFlags(FldActor *actor) { actor->moveFlags &= ~FLDACT_MV_EFFECTS; }
// Both halves are needed: the system must have drawing initialised and this actor must have its
// own drawing. Draw callbacks that work on an existing drawing should be called only when this
// holds.
BOOL FldAct_IsDrawReady(FldActor *actor) {
  return FldActSys_IsDrawInited(actor->system) && FldAct_IsDrawCreated(actor);
}
BOOL FieldAcmdTCB_CheckAnimePaused(FldActor *actor) {
  // A disabled actor still animates while a command is set, so scripted commands can play during a
  // general stop. FLDACT_ANIME_PAUSED pauses it in either case.
  return ((actor->moveFlags & FLDACT_MV_DISABLED) && !(actor->moveFlags & FLDACT_MV_ACMD_SET)) ||
         (actor->status & FLDACT_ANIME_PAUSED);
}

// ---------------------------------------------------------------- appearance and movement changes
// Out of use while it looks, so the lookup does not find the actor itself.
void LoadInfoForNewActorModelID(FldActSys *sys, u16 objCode, FldActor *actor) {
  // Callers store the new object code before this, so an actor still in use would match its own
  // code and copy its old record back onto itself.
  actor->status &= ~FLDACT_IN_USE;
  GetNPCMdlInfoForOBJCODE(sys, objCode, &actor->mdlInfo);
  actor->status |= FLDACT_IN_USE;
}

void FldAct_RefreshTerrainEffects(FldActor *actor) {
  // The start bit makes the next movement update evaluate the ground again, and clearing the
  // effect bits lets effects be decided anew for the actor's present state.
  actor->moveFlags |= FLDACT_MV_START;
  FldAct_ClearEffectFlags(actor);
}

void FldAct_UpdateBlInfoForNewObjCode(FldActor *actor, u16 objCode) {
  // The old drawing has to go while drawFuncs and the model record still describe it; after the
  // reload they would belong to the new model.
  if (FldAct_IsDrawReady(actor)) FldAct_InvokeDeleteCallback(actor);
  actor->objCode = objCode;
  LoadInfoForNewActorModelID(actor->system, objCode, actor);
  actor->collisionWidth = actor->mdlInfo.bytes[NPC_MDL_COLL_W];
  actor->collisionHeight = actor->mdlInfo.bytes[NPC_MDL_COLL_H];
  std::memcpy(actor->posOffset, actor->mdlInfo.bytes + NPC_MDL_POS_OFFSET, sizeof actor->posOffset);
  // Without this FldAct_CreateDraw would take the drawing as present and return before building
  // the new one.
  FldAct_ClearDrawCreated(actor);
  FldAct_RefreshTerrainEffects(actor);
  FldAct_CreateDraw(actor);
}

void FldAct_CreateDraw(FldActor *actor) {
  // Nothing is lost by returning: the created bit stays clear, and FldActSys_WakeUpAllActors calls
  // this again for such actors.
  if (!FldActSys_IsDrawInited(actor->system)) return;
  // Height and animation status are refreshed even when the drawing already exists, because the
  // test for that comes after them. The height is settled first so a new drawing starts at the
  // right level.
  if (actor->moveFlags & FLDACT_MV_HEIGHT_REFRESH) CheckRecalcActorY(actor);
  actor->anmStatus = 0;
  if (FldAct_IsDrawCreated(actor)) return;
  FldAct_LoadVTable(actor);
  // The created bit is set only after the callback, so until it returns the actor does not count
  // as drawable.
  FldAct_InvokeOnCreateCallback(actor);
  FldAct_SetDrawCreated(actor);
}

void ChangeActorMoveCodeSeq(FldActor *actor, u16 moveCode) {
  // The old code's delete callback must run while its function set is still installed. It receives
  // the new code as its value. The task is kept, along with the priority it was given when it was
  // added.
  FldAct_CallMoveDeleteProc(actor, moveCode);
  actor->moveCode = moveCode;
  UpdateActorMoveCodeExecutor(actor);
  FldAct_InitMoveProc(actor);
}

// ---------------------------------------------------------------- identity and queries
void FldAct_GetIdentity(FldActor *actor, u16 *out) {
  // Fills three 16-bit values in the order that FldAct_CheckIdentity expects.
  out[0] = actor->uniqueId;
  out[1] = actor->objCode;
  out[2] = actor->zoneId;
}

// Slots are reused, so a stored actor pointer alone does not prove it is the same actor. Keep the
// identity beside the pointer and compare it before use; a freed slot fails at the first test.
BOOL FldAct_CheckIdentity(FldActor *actor, const u16 *identity) {
  return FldAct_IsInUse(actor) && actor->uniqueId == identity[0] && actor->objCode == identity[1] &&
         actor->zoneId == identity[2];
}

// The zone is not compared, so if two zones' actors share an id the one in the lower slot is
// returned.
FldActor *FindFieldActor(FldActSys *sys, u16 uniqueId) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->uniqueId == uniqueId) return a;
  return nullptr;
}

FldActor *FindPlayerFieldActor(FldActSys *sys) { return FindFieldActor(sys, FLDACT_PLAYER_ID); }

// Returns the match in the lowest slot when several actors use the same movement code.
FldActor *FindActorByMoveCode(FldActSys *sys, u16 code) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->moveCode == code) return a;
  return nullptr;
}

u32 GetAllActorsOverGPos(FldActSys *sys, s32 x, s32 z, BOOL withInitial, FldActorList *out) {
  // Clearing the list leaves the unused entries null. The search stops as soon as the list is
  // full, so further actors on the tile go unreported.
  std::memset(out, 0, sizeof *out);
  FldActor *a = nullptr;
  u32 i = 0;
  while (out->count < FLDACT_OVER_GPOS_MAX && NextActor(sys, &a, &i))
    if (CheckActorVolumeOverGPos(a, x, z, withInitial)) out->actors[out->count++] = a;
  return out->count;
}

FldActor *GetFirstActorOnGPos(FldActSys *sys, s32 x, s32 z, BOOL withInitial) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (CheckActorVolumeOverGPos(a, x, z, withInitial)) return a;
  return nullptr;
}

// Compares height as well as tile, which separates actors on a bridge from those beneath it. The
// range is exclusive: with 0x20000, a difference of 0x1FFFF matches and 0x20000 does not.
FldActor *FindActorByGPos(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 range, BOOL withInitial) {
  FldActor *a = nullptr;
  u32 i = 0, seen = 0;
  while (seen < FLDACT_OVER_GPOS_MAX && NextActor(sys, &a, &i)) {
    if (!CheckActorVolumeOverGPos(a, x, z, withInitial)) continue;
    // Counts only actors on the tile, whatever their height, so this examines no more candidates
    // than GetAllActorsOverGPos would list.
    seen++;
    const FX_fx32 d = a->wpos.y - y;
    if ((d < 0 ? -d : d) < range) return a;
  }
  return nullptr;
}

BOOL FldAct_CheckObjCodeShared(FldActor *actor, u16 objCode) {
  // The code for no object is never reported as shared, even if several actors carry it.
  if (objCode == FLDACT_NO_OBJCODE) return FALSE;
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(actor->system, &a, &i))
    if (a != actor && a->objCode == objCode) return TRUE;
  return FALSE;
}

u32 EvType_GetSightType(u32 eventType) {
  // Types 4 to 8 and 11 to 13 behave as type 1 for sight; the rest pass through, so 6 becomes 1
  // while 9 stays 9.
  if ((eventType >= 4 && eventType <= 8) || (eventType >= 11 && eventType <= 13)) return 1;
  return eventType;
}

// ---------------------------------------------------------------- creation from zone data
BOOL IsNPCSCRID0xFFFF(const ZoneNPC *entry) { return entry->scriptId == FLDACT_NO_SCRIPT; }
BOOL CheckNPCSpawnFlag(EventWork *work, u16 flag) { return EventWork_FlagGet(work, flag); }

u16 GetWKOBJCODENPCOBJCODE(EventWork *work, u16 code) {
  // Codes inside the work range are placeholders: the third one reads the third work value from
  // OBJCODE_WORK_VALUE on. The value found is returned as it is and not resolved again. Without
  // event work, a placeholder becomes OBJCODE_UNKNOWN.
  if (code < OBJCODE_WORK_FIRST || code > OBJCODE_WORK_LAST) return code;
  return work ? *EventWork_GetWkPtr(work, OBJCODE_WORK_VALUE + (code - OBJCODE_WORK_FIRST)) : (u16)OBJCODE_UNKNOWN;
}
u16 ResolvePossibleWKOBJCODE(EventWork *work, u16 code) { return GetWKOBJCODENPCOBJCODE(work, code); }

void InitNewActor(FldActor *actor, FldActSys *sys, u16 zoneId) {
  // Expects a reset slot, because flags are added to what is there. Setting the in-use bit makes
  // the actor visible to NextActor right away, before its other fields are filled in.
  actor->system = sys;
  actor->zoneId = zoneId;
  actor->status |= FLDACT_IN_USE;
  actor->moveFlags |= FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH;
  FldAct_FreeAcmd(actor);
}

void LoadZoneNPCParamsToMMDL(FldActor *actor, const ZoneNPC *entry) {
  // The object code is left out because it may first need resolving through event work. Only the
  // motion direction is set; on creation SetAllActorDirToDefault sets the facing afterwards.
  actor->uniqueId = entry->uniqueId;
  actor->moveCode = entry->moveCode;
  actor->eventType = entry->eventType;
  actor->spawnFlag = entry->spawnFlag;
  actor->scriptId = entry->scriptId;
  actor->defaultDir = entry->dir;
  SetActorMotionDir(actor, entry->dir);
  for (u32 i = 0; i < FLDACT_USER_PARAMS; i++) actor->params[i] = (s16)entry->params[i];
  actor->walkWidth = (s16)entry->walkWidth;
  actor->walkHeight = (s16)entry->walkHeight;
}

void InitActorZoneNPCGridPositon(FldActor *actor, const ZoneNPC *entry) {
  // Grid values in the entry are unsigned but hold signed tiles, so 0xFFFF is read as -1.
  s32 gx = (s16)entry->gx, gz = (s16)entry->gz;
  FX_fx32 y = entry->y;
  VEC_Vec saved;
  // The save slot is found by object code, zone and unique id, so all three must be set on the
  // actor before this. A saved rock replaces the entry's place, height included.
  if (LoadSaveDataStrengthRockPosition(actor, &saved)) {
    gx = WorldToGrid(saved.x);
    gz = WorldToGrid(saved.z);
    y = saved.y;
  }
  actor->wpos = {(FX_fx32)(((u32)gx << TILE_SHIFT) + TILE_CENTRE), y, (FX_fx32)(((u32)gz << TILE_SHIFT) + TILE_CENTRE)};
  // The default position still comes from the entry, while the current and initial positions below
  // use the saved place if there was one.
  actor->defaultGrid[0] = (s16)entry->gx;
  actor->defaultGrid[1] = WorldToGrid(entry->y);
  actor->defaultGrid[2] = (s16)entry->gz;
  actor->currentGrid[0] = (s16)gx;
  actor->currentGrid[1] = WorldToGrid(y);
  actor->currentGrid[2] = (s16)gz;
  std::memcpy(actor->initialGrid, actor->currentGrid, sizeof actor->initialGrid);
}

void SetupNPCPositionBasic(FldActor *actor, const ZoneNPC *entry) {
  // For a rail entry only the flag is set here; the place itself is worked out by
  // SetupActorOnRailIfRail. Other kinds leave the position untouched.
  if (entry->posKind == ZONE_NPC_RAIL)
    actor->status |= FLDACT_RAIL;
  else if (entry->posKind == ZONE_NPC_GRID)
    InitActorZoneNPCGridPositon(actor, entry);
}

void SetupActorOnRailIfRail(FldActor *actor, const ZoneNPC *entry) {
  // Does nothing for entries that are not on a rail, so callers need no test of their own.
  if (entry->posKind == ZONE_NPC_RAIL) InitRailActor(actor, entry);
}

void LoadActorParamsByZoneNPC(FldActor *actor, const ZoneNPC *entry, EventWork *work, FldActSys *sys) {
  // The order matters: the ids and the resolved object code must be in place before the position,
  // which may be looked up by them, and the model record before the collision size read from it.
  LoadZoneNPCParamsToMMDL(actor, entry);
  const u16 code = GetWKOBJCODENPCOBJCODE(work, entry->objCode);
  actor->objCode = code;
  LoadInfoForNewActorModelID(sys, code, actor);
  if (code == OBJCODE_SIZED) {
    // Actors of this code take their size from the first two parameters, low byte only, with 0
    // raised to 1. Parameters 3 and 0 give a size of 3 by 1, and 0x100 also counts as 0 and
    // becomes 1.
    const u8 w = (u8)entry->params[0], h = (u8)entry->params[1];
    actor->collisionWidth = w ? w : 1;
    actor->collisionHeight = h ? h : 1;
  } else {
    actor->collisionWidth = actor->mdlInfo.bytes[NPC_MDL_COLL_W];
    actor->collisionHeight = actor->mdlInfo.bytes[NPC_MDL_COLL_H];
  }
  std::memcpy(actor->posOffset, actor->mdlInfo.bytes + NPC_MDL_POS_OFFSET, sizeof actor->posOffset);
  SetupNPCPositionBasic(actor, entry);
}

// The callers keep the live count below the slot count; a full system
// creates nothing.
FldActor *CreateNewActorByEntity(FldActSys *sys, const ZoneNPC *entry, u16 zoneId, EventWork *work) {
  // Works from a copy, so the callbacks run during creation cannot affect it by changing the
  // caller's entry.
  const ZoneNPC record = *entry;
  FldActor *actor = GetPtrToFirstFreeActorSlot(sys);
  if (!actor) {
    std::fprintf(stderr, "qzport: actors: no free slot for actor %u of zone %u; not created\n", record.uniqueId, zoneId);
    return nullptr;
  }
  InitNewActor(actor, sys, zoneId);
  LoadActorParamsByZoneNPC(actor, &record, work, sys);
  SetAllActorDirToDefault(actor);
  // A rock with a saved position has already been moved into place, so it no longer collides and
  // keeps its saved height instead of having it recalculated.
  if (IsActorLastPositionInSaveData(actor)) actor->status |= FLDACT_NO_COLLISION | FLDACT_NO_HEIGHT;
  // On a live field a rail person's place is parked before its movement
  // code starts, so the code starts (and measures its walk area) there,
  // not at point 0.
  const bool live = (sys->flags & FLDACTSYS_ATTACHED) != 0;
  if (live) {
    SetupActorOnRailIfRail(actor, &record);
    FldAct_SetupMoveCode(actor);
    FldAct_InitMoveProc(actor);
  }
  // Drawing comes after the movement start, so it is created from the position and state that the
  // movement code has set up.
  if (sys->flags & FLDACTSYS_DRAW_INITED) FldAct_CreateDraw(actor);
  IncrementMMSysActorCount(sys);
  // With no field attached there is no task or movement to start yet; only the rail place is
  // recorded, and FldActSys_WakeUpAllActors starts the actor later.
  if (!live) SetupActorOnRailIfRail(actor, &record);
  return actor;
}

FldActor *CreateNewActorByEntityNoWKOBJCODE(FldActSys *sys, const ZoneNPC *entry, u16 zoneId) {
  // With no event work to read, an object code in the work range resolves to OBJCODE_UNKNOWN, so
  // pass a concrete code.
  return CreateNewActorByEntity(sys, entry, zoneId, nullptr);
}

FldActor *CreateNewActorByParam(FldActSys *sys, s32 gx, s32 gz, u32 dir, u16 uniqueId, u16 objCode, u16 moveCode,
                                u16 zoneId) {
  // Fields not given stay zero: the height, the walk area, the parameters, the spawn flag and the
  // script id, which is therefore 0 and not FLDACT_NO_SCRIPT.
  ZoneNPC record{};
  record.uniqueId = uniqueId;
  record.objCode = objCode;
  record.moveCode = moveCode;
  record.dir = (u16)dir;
  record.posKind = ZONE_NPC_GRID;
  record.gx = (u16)gx;
  record.gz = (u16)gz;
  return CreateNewActorByEntityNoWKOBJCODE(sys, &record, zoneId);
}

void SpawnAllZoneNPCs(FldActSys *sys, const ZoneNPC *entries, u16 zoneId, u32 count, EventWork *work) {
  // A set spawn flag keeps an actor away. Entries without a script ignore the flag and are created
  // each time.
  for (u32 i = 0; i < count; i++)
    if (IsNPCSCRID0xFFFF(&entries[i]) || !CheckNPCSpawnFlag(work, entries[i].spawnFlag))
      CreateNewActorByEntity(sys, &entries[i], zoneId, work);
}

FldActor *SpawnZoneNPCByUID(FldActSys *sys, const ZoneNPC *entries, u16 zoneId, u32 count, EventWork *work,
                            u16 uniqueId) {
  // Stricter than the zone spawn: an entry without a script is never created here, and a set spawn
  // flag also refuses it. A null result can therefore mean absent, refused or no free slot.
  for (u32 i = 0; i < count; i++) {
    const ZoneNPC *e = &entries[i];
    if (e->uniqueId == uniqueId && !IsNPCSCRID0xFFFF(e) && !CheckNPCSpawnFlag(work, e->spawnFlag))
      return CreateNewActorByEntity(sys, e, zoneId, work);
  }
  return nullptr;
}

// Edits the zone entry in place, so actors created from it afterwards start at this grid position,
// even if the entry was a rail one.
void ZoneNPC_SetGridPos(ZoneNPC *entry, u16 gx, u16 gz, FX_fx32 y) {
  entry->posKind = ZONE_NPC_GRID;
  entry->gx = gx;
  entry->gz = gz;
  entry->y = y;
}

void FldAct_Transplant(FldActor *actor, const ZoneNPC *entry) {
  // The old code cleans up before its parameters are overwritten. The value is the entry's address
  // cut to 32 bits, so it cannot be relied on as a pointer on a 64-bit host.
  FldAct_CallMoveDeleteProc(actor, (u32)(uintptr_t)entry);
  LoadZoneNPCParamsToMMDL(actor, entry);
  SetupNPCPositionBasic(actor, entry);
  // The new function set must be chosen before movement is initialised. Object code, model record,
  // drawing and task all stay as they were.
  UpdateActorMoveCodeExecutor(actor);
  FldAct_InitMoveProc(actor);
  SetupActorOnRailIfRail(actor, entry);
}

// ---------------------------------------------------------------- strength rocks
namespace {
// Each slot holds three fixed-point values, X, Y and Z, so slot 2 starts at the seventh value.
// Callers check the slot number and that a save area exists.
FX_fx32 *RockSlot(FldActSys *sys, u32 slot) { return (FX_fx32 *)sys->saveArea + 3 * slot; }
} // namespace

BOOL IsNPCStrengthRock(u16 objCode) { return objCode == OBJCODE_STRENGTH_ROCK || (objCode >= 8195 && objCode <= 8197); }

u32 GetStrengthRockSaveDataPositionSlotID(u16 zoneId, u16 uniqueId) {
  for (const ReloadableStrengthRock &r : RELOADABLE_STRENGTH_ROCKS) {
    // Ends the search at the first unused row, so rows placed after one are not reached.
    if (r.zoneId == 0xFFFF || r.uniqueId == 0xFFFF) break;
    // A slot number outside the save area is treated as no slot, which keeps it from indexing past
    // the stored positions.
    if (r.zoneId == zoneId && r.uniqueId == uniqueId) return r.slot < STRENGTH_ROCK_SLOTS ? (u32)r.slot : (u32)STRENGTH_ROCK_NO_SLOT;
  }
  return STRENGTH_ROCK_NO_SLOT;
}

u32 GetActorSaveDataPositionSlotID(FldActor *actor) {
  // Checking the object code first keeps another kind of actor with a matching zone and id from
  // claiming a rock's slot.
  if (!IsNPCStrengthRock(actor->objCode)) return STRENGTH_ROCK_NO_SLOT;
  return GetStrengthRockSaveDataPositionSlotID(actor->zoneId, actor->uniqueId);
}

BOOL IsStrengthRockLastPositionInSaveData(FldActSys *sys, u32 slot) {
  // Callers pass STRENGTH_ROCK_NO_SLOT straight in and rely on this range test to turn it away.
  if (slot >= STRENGTH_ROCK_SLOTS || !sys->saveArea) return FALSE;
  const FX_fx32 *p = RockSlot(sys, slot);
  // Only all three values at -1 mark an empty slot; a position with a single -1 still counts as
  // saved.
  return !(p[0] == -1 && p[1] == -1 && p[2] == -1);
}

BOOL IsActorLastPositionInSaveData(FldActor *actor) {
  return IsStrengthRockLastPositionInSaveData(actor->system, GetActorSaveDataPositionSlotID(actor));
}

BOOL LoadSaveDataStrengthRockPosition(FldActor *actor, VEC_Vec *out) {
  const u32 slot = GetActorSaveDataPositionSlotID(actor);
  // When nothing is saved, out is left unchanged and the caller keeps the position it had.
  if (!IsStrengthRockLastPositionInSaveData(actor->system, slot)) return FALSE;
  const FX_fx32 *p = RockSlot(actor->system, slot);
  *out = {p[0], p[1], p[2]};
  return TRUE;
}

void SaveActorStrengthRockPosition(FldActor *actor) {
  const u32 slot = GetActorSaveDataPositionSlotID(actor);
  // Actors without a slot are ignored, so this may be called for any actor. Once written, the
  // position is used the next time this rock is created from its zone entry.
  if (slot >= STRENGTH_ROCK_SLOTS || !actor->system->saveArea) return;
  FX_fx32 *p = RockSlot(actor->system, slot);
  p[0] = actor->wpos.x, p[1] = actor->wpos.y, p[2] = actor->wpos.z;
}

BOOL IsSavedStrengthRockAtPos(FldActSys *sys, const VEC_Vec *pos) {
  // Looks at the current tile only and accepts heights less than two tiles apart, since 0x20000 is
  // two tiles. Just the first actor found is tested for a saved position.
  FldActor *a = FindActorByGPos(sys, WorldToGrid(pos->x), WorldToGrid(pos->z), pos->y, 0x20000, FALSE);
  return a && IsActorLastPositionInSaveData(a);
}

} // namespace QZ_NS
