// The field's actor system: 64 actor records that live as long as the game
// data, attached to a field while it runs, each with its own task, its
// movement code, its appearance and the boulders' resting places.
#include "m2/field_actor.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"

#include "m2/actor_save.h"
#include "m2/event_work.h"
#include "m2/field_actor_g3d.h"
#include "m2/field_actor_grid.h"
#include "m2/main.h"
#include "m2/rail_actor_anim.h"
#include "m2/save_blocks.h"

namespace QZ_NS {

// Runs a fixed pool of actor records, each moved and drawn by its own task. The pool lasts from
// FldActSys_Create to FldActSys_Free, while the task manager and data archive come with
// FldActSys_AttachField and go with FldActSys_DetachField. CreateNewActorByEntity fills the first
// free record, starting its movement only when a field is attached and its drawing only when
// drawing is ready. Between fields the actors are suspended and later woken, which gives them new
// tasks and resumes movement and drawing. The searches share NextActor, which passes over free
// records, and boulders read their last place from a save block.
QZ_MACHDATA ReloadableStrengthRock RELOADABLE_STRENGTH_ROCKS[RELOADABLE_STRENGTH_ROCK_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_actor_RELOADABLE_STRENGTH_ROCKS", RELOADABLE_STRENGTH_ROCKS, "u16*2,u32")

// The drawing kinds' sets, by model info byte 3: the billboard kinds, the
// vanish kind and the 3D object kind.
QZ_MACHDATA const FldActDrawFuncs *FIELD_ACTOR_MAIN_VTABLES[FLDACT_DRAW_KINDS] = {
    &FIELD_ACTOR_VTABLE_VANISH,           &FIELD_ACTOR_VTABLE_DIR_ANIME_1,     &FIELD_ACTOR_VTABLE_DIR_ANIME_B,
    &FIELD_ACTOR_VTABLE_DIR_ANIME_3,      &FIELD_ACTOR_VTABLE_DIR_ANIME_MOVING, &FIELD_ACTOR_VTABLE_DIR_ANIME_SIZED,
    &FIELD_ACTOR_VTABLE_TWO_FRAME,        &FIELD_ACTOR_VTABLE_THREE_FRAME,     &FIELD_ACTOR_VTABLE_POSITION_ONLY,
    &FIELD_ACTOR_VTABLE_WALK_ANIME,       &FIELD_ACTOR_VTABLE_WALKING,         &FIELD_ACTOR_VTABLE_WALKING,
    &FIELD_ACTOR_VTABLE_G3D_OBJ,          &FIELD_ACTOR_VTABLE_BILLBOARD_OFFSET, &FIELD_ACTOR_VTABLE_STATIC,
    &FIELD_ACTOR_VTABLE_DIR_ANIME_SIZED,  &FIELD_ACTOR_VTABLE_MULTI_PATTERN,   &FIELD_ACTOR_VTABLE_TWO_PATTERN,
    &FIELD_ACTOR_VTABLE_THREE_PATTERN,    &FIELD_ACTOR_VTABLE_WALK_ANIME_B,    &FIELD_ACTOR_VTABLE_DIR_ANIME_SIZED};
QZ_MACHDATA MoveCodeFuncs sMoveCodeNone = {0, MoveCodeNone_Init, MoveCodeNone_Move, MoveCodeNone_Delete,
                                                 MoveCodeNone_Return};

// The boulder block is three runs of 80 s16 values: x at 0 to 79, y at 80 to 159, z at 160 to 239,
// so slot 5 uses entries 5, 85 and 165. The MDL_BYTE values are byte positions in a model info
// record.
enum : u32 {
  ROCK_SLOTS = 80,
  ROCK_EMPTY = 0x7FFF,
  ROCK_Y_OFS = 80,
  ROCK_Z_OFS = 160,
  MDL_BYTE_DRAW_KIND = 3,
  MDL_BYTE_COLL_W = 11,
  MDL_BYTE_COLL_H = 12,
  MDL_BYTE_OFFSET = 13,
  MDL_BYTE_RESOURCES = 16,
  POS_KIND_GRID = 0,
  POS_KIND_RAIL = 1,
};

// One cell is 16 units of 4096, or 0x10000. 0x1E8000 becomes 0x1E800 after the shift and 30 after
// the division. The division rounds toward zero, so -0x8000 gives 0 and not -1.
static s16 WorldToGrid(FX_fx32 v) { return (s16)((v >> 4) / 4096); }

// ---------------------------------------------------------------- system

FldActSys *FldActSys_Create(HeapID heap, u32 count, void *block) {
  // The limit is cut down before the array is sized, so sys->limit is the true length of actors
  // and every loop over the pool may rely on it.
  if (count > FLDACT_LIMIT) count = FLDACT_LIMIT;
  FldActSys *sys = (FldActSys *)QJL_HeapAlloc(heap, sizeof(FldActSys), TRUE);
  sys->limit = (u16)count;
  sys->heapId = heap;
  sys->priority = FLDACT_TASK_PRIORITY;
  sys->reflectLights = 1;
  sys->rockSave = block;
  sys->mdlArc = QJL_ArcSysCreateFileHandle(NPC_MDL_ARCHIVE, heap);
  sys->actors = (FieldActor *)QJL_HeapAlloc(heap, count * sizeof(FieldActor), TRUE);
  sys->mdlCache = (u8 *)QJL_HeapAlloc(heap, NPC_MDL_CACHE_SIZE, TRUE);
  return sys;
}

// Releases only what FldActSys_Create took, and does nothing for a null system. The task manager,
// its memory and the data archive belong to the attachment, so FldActSys_DetachField has to come
// first.
void FldActSys_Free(FldActSys *sys) {
  if (!sys) return;
  QJL_ArcToolFree(sys->mdlArc);
  QJL_HeapFree(sys->mdlCache);
  QJL_HeapFree(sys->actors);
  QJL_HeapFree(sys);
}

void FldActSys_AttachField(FldActSys *sys, HeapID fieldHeap, GameData *gd, Field *field, FieldG3DMapper *mapper,
                           FieldNoGridMapper *railMapper, FieldColorPostFX *colorPostFX) {
  sys->fieldHeapId = fieldHeap;
  sys->gameData = gd;
  sys->field = field;
  sys->mapper = mapper;
  sys->railMapper = railMapper;
  sys->colorTable = colorPostFX;
  // Room for sys->limit tasks, one for each record. The memory comes from the field's heap and
  // must outlive the manager built in it.
  sys->tcbMemory = QJL_HeapAlloc(fieldHeap, QJL_TCBMgrCalcAllocSize(sys->limit), FALSE);
  sys->tcbMgr = QJL_TCBMgrCreate(sys->limit, sys->tcbMemory);
  sys->dataArc = QJL_ArcSysCreateFileHandle(FLDACT_DATA_ARCHIVE, fieldHeap);
  sys->flags |= FLDACTSYS_ATTACHED;
}

// Undoes FldActSys_AttachField but leaves the actor records in place. The manager goes before the
// memory it lives in, and each pointer is cleared after release so that a second call skips it.
void FldActSys_DetachField(FldActSys *sys) {
  FieldAcmdTCB_DeleteDrawSys(sys);
  sys->cameraYaw = nullptr;
  // Tasks die with their manager; an actor must not keep a task that is gone.
  for (u32 i = 0; i < sys->limit; i++) sys->actors[i].task = nullptr;
  if (sys->tcbMgr) QJL_TCBMgrDelete(sys->tcbMgr);
  sys->tcbMgr = nullptr;
  if (sys->tcbMemory) QJL_HeapFree(sys->tcbMemory);
  sys->tcbMemory = nullptr;
  if (sys->dataArc) QJL_ArcToolFree(sys->dataArc);
  sys->dataArc = nullptr;
  sys->flags &= ~FLDACTSYS_ATTACHED;
}

// Keeps the pointer and not the angle, so FldActSys_GetCameraAngle follows the camera as it turns.
// The pointed-to value must stay alive until FldActSys_DetachField clears the pointer; without one
// the angle reads as 0.
void FldActSys_InitDraw(FldActSys *sys, const u16 *cameraYaw) {
  sys->cameraYaw = cameraYaw;
  FldActSys_SetDrawInited(sys, TRUE);
}

void FldActSys_SetDrawInited(FldActSys *sys, BOOL on) {
  if (on) sys->flags |= FLDACTSYS_DRAW_INITED;
  else sys->flags &= ~FLDACTSYS_DRAW_INITED;
}

u16 FldActSys_GetCameraAngle(FldActSys *sys) { return sys->cameraYaw ? *sys->cameraYaw : 0; }

void FldActSys_Update(FldActSys *sys) {
  if (sys->tcbMgr) QJL_TCBMgrUpdate(sys->tcbMgr);
  FldActSys_UpdateResourceLoader(sys);
}

void FldActSys_FinishAsyncMatLoadSafe(FldActSys *sys) {
  if (sys->billboards) FldActSys_FinishAsyncMatLoad(sys);
}

void FldActSys_ForceFullSync(FldActSys *sys) {
  // Each round starts pending loads, waits for the vertical blank and then finishes the material
  // loads. FldActSys_Update also runs the actors' tasks, so actors may move on while this waits.
  while (FldActSys_IsAsyncLoadPending(sys)) {
    FldActSys_Update(sys);
    PORT_WaitIrq(1, OS_IE_V_BLANK);
    FldActSys_FinishAsyncMatLoadSafe(sys);
  }
}

u32 GetActorLimit(FldActSys *sys) { return sys->limit; }
u16 FldActSys_GetTaskPriority(FldActSys *sys) { return sys->priority; }
HeapID FldActSys_GetFieldHeapID(FldActSys *sys) { return sys->fieldHeapId; }
QJL_TCBMgr *GetMMSysTCBMgr(FldActSys *sys) { return sys->tcbMgr; }
QJL_ArcTool *GetMMSysDataArcHandle(FldActSys *sys) { return sys->dataArc; }
void FldActSys_BindFieldBillboardActor(FldActSys *sys, FldBillboardActorSys *b) { sys->billboards = b; }
FldBillboardActorSys *FldActSys_GetFieldBillboardActor(FldActSys *sys) { return sys->billboards; }
void FldActSys_BindActorG3DSystem(FldActSys *sys, FieldActorG3DSystem *g3d) { sys->g3d = g3d; }
FieldActorG3DSystem *FldActSys_GetActorG3DSystem(FldActSys *sys) { return sys->g3d; }
FieldG3DMapper *GetMMSysG3DMapper(FldActSys *sys) { return sys->mapper; }
FieldNoGridMapper *FldActSys_GetNoGridMapper(FldActSys *sys) { return sys->railMapper; }
Field *GetMMSysField(FldActSys *sys) { return sys->field; }
s32 FldActSys_GetReflectLights(FldActSys *sys) { return sys->reflectLights; }
void FldActSys_SetReflectLights(FldActSys *sys, s32 mask) { sys->reflectLights = mask; }
// True when at least one bit of the mask is set, not only when all of them are.
BOOL CheckMMSysFlag(FldActSys *sys, u32 mask) { return (sys->flags & mask) != 0; }
BOOL CheckActorMMSysFlag(FieldActor *actor, u32 mask) { return CheckMMSysFlag(actor->system, mask); }

// The flag is stored the other way round: a set bit means no shadows, so a system with no flags
// set draws them.
void FldActSys_SetShadowsEnabled(FldActSys *sys, BOOL on) {
  if (on) sys->flags &= ~FLDACTSYS_NO_SHADOWS;
  else sys->flags |= FLDACTSYS_NO_SHADOWS;
}
BOOL FldActSys_AreShadowsEnabled(FldActSys *sys) { return !(sys->flags & FLDACTSYS_NO_SHADOWS); }
void DisableAllActorsMovement(FldActSys *sys) {
  if (sys) sys->flags |= FLDACTSYS_MOVE_DISABLED;
}
void EnableAllActorsMovement(FldActSys *sys) {
  if (sys) sys->flags &= ~FLDACTSYS_MOVE_DISABLED;
}

// ---------------------------------------------------------------- model info cache

void FldActSys_ClearCache(FldActSys *sys) { std::memset(sys->mdlCache, 0, NPC_MDL_CACHE_SIZE); }

void LoadMModelSystemInfoCache(FldActSys *sys, u32 index) {
  // Clearing first makes the entry count 0, so an empty archive entry leaves an empty cache and
  // not the previous one.
  FldActSys_ClearCache(sys);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(NPC_MDL_CACHE_ARCHIVE, sys->heapId);
  u32 len = QJL_ArcToolGetDataLength(arc, index);
  if (len > NPC_MDL_CACHE_SIZE) {
    std::fprintf(stderr, "qzport: actor model cache %u is %u bytes, more than %u: the rest is left out\n",
                 (unsigned)index, (unsigned)len, (unsigned)NPC_MDL_CACHE_SIZE);
    len = NPC_MDL_CACHE_SIZE;
  }
  if (len) QJL_ArcToolReadRange(arc, index, 0, len, sys->mdlCache);
  QJL_ArcToolFree(arc);
}

// The block starts with the number of entries as a little-endian 16-bit value: bytes 0x05 0x01
// mean 261.
u32 GetMMSysMdlInfoCacheEntryCount(FldActSys *sys) { return (u32)(sys->mdlCache[0] | sys->mdlCache[1] << 8); }

// The cached record i, or none when it would lie past the block.
static const u8 *CacheRecord(FldActSys *sys, u32 i) {
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  if (i >= n) return nullptr;
  // Codes start at byte 2 and the records follow after the code list is rounded up to an even
  // count. With 5 entries the records start at 4 + 2 * 6 = 16, and with 4 at 4 + 2 * 4 = 12.
  const u32 at = 4 + 2 * ((n + 1) & ~1u) + i * NPC_MDL_INFO_SIZE;
  return at + NPC_MDL_INFO_SIZE <= NPC_MDL_CACHE_SIZE ? sys->mdlCache + at : nullptr;
}

static u16 CacheCode(FldActSys *sys, u32 i) {
  const u8 *p = sys->mdlCache + 2 + 2 * i;
  return (u16)(p[0] | p[1] << 8);
}

void GetMMSysMdlInfoCacheEntry(FldActSys *sys, u32 index, NPCMdlInfo *out) {
  // An index without a record leaves out as it was, so the caller has to fill it beforehand if it
  // needs a known value.
  if (const u8 *r = CacheRecord(sys, index)) std::memcpy(out->bytes, r, NPC_MDL_INFO_SIZE);
}

// Tries three sources from the quickest to the slowest: the cache block, a living actor with the
// same code, then the model archive. The first hit ends the search.
void GetNPCMdlInfoForOBJCODE(FldActSys *sys, u32 code, NPCMdlInfo *out) {
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  // A count at or above this bound skips the cache as a whole, and the search goes on with the
  // living actors.
  if (n < NPC_MDL_CACHE_SEARCHED) {
    for (u32 i = 0; i < n; i++) {
      if (CacheCode(sys, i) != code) continue;
      if (const u8 *r = CacheRecord(sys, i)) {
        std::memcpy(out->bytes, r, NPC_MDL_INFO_SIZE);
        return;
      }
    }
  }
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    if (a->objCode == code) {
      *out = a->mdlInfo;
      return;
    }
  }
  // From here the result is all zeros unless a whole record can be read, which also covers a
  // system without a model archive.
  std::memset(out->bytes, 0, NPC_MDL_INFO_SIZE);
  if (!sys->mdlArc) return;
  // A record past the file reads as the unknown code's.
  u32 index = GetIndexOfObjID(code);
  const u32 len = QJL_ArcToolGetDataLength(sys->mdlArc, 0);
  // The records follow a 4-byte header, and the sum is the end of the wanted one. In a file of
  // exactly two records, index 1 ends at len and is kept, while index 2 falls back to
  // OBJCODE_UNKNOWN.
  if (4 + NPC_MDL_INFO_SIZE * (index + 1) > len) index = OBJCODE_UNKNOWN;
  const u16 ofs = (u16)(4 + NPC_MDL_INFO_SIZE * index);
  if (ofs + NPC_MDL_INFO_SIZE <= len) QJL_ArcToolReadRange(sys->mdlArc, 0, ofs, NPC_MDL_INFO_SIZE, out->bytes);
}

// The code must lie in the work range, since its distance from OBJCODE_WORK_FIRST picks the work
// value that holds the real code. Without event work or without that value the answer is
// OBJCODE_UNKNOWN.
u32 GetWKOBJCODENPCOBJCODE(EventWork *work, u32 code) {
  if (!work) return OBJCODE_UNKNOWN;
  const u16 *v = EventWork_GetWkPtr(work, OBJCODE_WORK_VALUE + (code - OBJCODE_WORK_FIRST));
  return v ? (u32)*v : (u32)OBJCODE_UNKNOWN;
}

u32 ResolvePossibleWKOBJCODE(EventWork *work, u32 code) {
  if (code >= OBJCODE_WORK_FIRST && code <= OBJCODE_WORK_LAST) return GetWKOBJCODENPCOBJCODE(work, code);
  return code;
}

u32 EvType_GetSightType(u32 type) {
  // Types 4 to 8 and 11 to 13 count as type 1; the rest pass through unchanged, so 3, 9 and 10
  // stay themselves.
  if ((type >= 4 && type <= 8) || (type >= 11 && type <= 13)) return 1;
  return type;
}

// The model info of the actor's own code, without the slot answering for
// itself.
static void LoadInfoForNewActorModelID(FieldActor *a) {
  // The record already carries the new code but still the old model info. NextActor skips records
  // not in use, so dropping the bit for the call keeps the search from copying that old info back.
  a->status &= ~FLDACT_IN_USE;
  GetNPCMdlInfoForOBJCODE(a->system, a->objCode, &a->mdlInfo);
  a->status |= FLDACT_IN_USE;
}

static void TakeModelOffsets(FieldActor *a) {
  // The bytes are signed: 0xFF is an offset of -1, which CopyActorPosOffset turns into -4096.
  for (u32 i = 0; i < 3; i++) a->modelOffset[i] = (s8)a->mdlInfo.bytes[MDL_BYTE_OFFSET + i];
}

// ---------------------------------------------------------------- boulders

static s16 *RockSave(FldActSys *sys) { return (s16 *)sys->rockSave; }

// Finds the save slot for a zone and actor id. The table ends at the first row with 0xFFFF in
// either field, and a slot number of 80 or more counts as none, which keeps the callers inside the
// save block.
static u32 RockSlot(u32 zoneId, u32 actorId) {
  for (u32 r = 0; r < RELOADABLE_STRENGTH_ROCK_ROWS; r++) {
    const ReloadableStrengthRock &row = RELOADABLE_STRENGTH_ROCKS[r];
    if (row.zoneId == zoneId && row.actorId == actorId) {
      const u16 slot = (u16)row.slot;
      return slot < ROCK_SLOTS ? (u32)slot : (u32)STRENGTH_ROCK_SLOT_NONE;
    }
    if (row.zoneId == 0xFFFF || row.actorId == 0xFFFF) break;
  }
  return STRENGTH_ROCK_SLOT_NONE;
}

static u32 ActorRockSlot(FieldActor *a) {
  return IsNPCStrengthRock(a->objCode) ? RockSlot(a->zoneId, a->id) : STRENGTH_ROCK_SLOT_NONE;
}

static BOOL RockSlotFilled(const s16 *save, u32 slot) {
  // A slot is empty only when all three values are 0x7FFF, so one coordinate that happens to be
  // 0x7FFF does not hide a saved place.
  return !(save[slot] == ROCK_EMPTY && save[ROCK_Y_OFS + slot] == ROCK_EMPTY && save[ROCK_Z_OFS + slot] == ROCK_EMPTY);
}

// The saved resting place of a boulder actor, when it has one.
static BOOL LoadSaveDataStrengthRockPosition(FieldActor *a, s16 *x, s16 *y, s16 *z) {
  const u32 slot = ActorRockSlot(a);
  s16 *save = RockSave(a->system);
  // The slot and block are tested before RockSlotFilled, which indexes the block without a check.
  // On FALSE the three outputs are not written.
  if (slot == STRENGTH_ROCK_SLOT_NONE || !save || !RockSlotFilled(save, slot)) return FALSE;
  *x = save[slot];
  *y = save[ROCK_Y_OFS + slot];
  *z = save[ROCK_Z_OFS + slot];
  return TRUE;
}

BOOL IsNPCStrengthRock(u32 code) { return code == OBJCODE_STRENGTH_ROCK || (code >= 8195 && code <= 8197); }

// Stores whole cells, so the position within a cell is lost and InitActorZoneNPCGridPositon has to
// work out the height again. Actors that are not boulders, or have no table row, are ignored.
void SaveActorStrengthRockPosition(FieldActor *a) {
  const u32 slot = ActorRockSlot(a);
  s16 *save = RockSave(a->system);
  if (slot == STRENGTH_ROCK_SLOT_NONE || !save) return;
  save[slot] = WorldToGrid(a->wpos.x);
  save[ROCK_Y_OFS + slot] = WorldToGrid(a->wpos.y);
  save[ROCK_Z_OFS + slot] = WorldToGrid(a->wpos.z);
}

void ResetStrengthRockSaveDataPosition(void *block, u32 zoneId, u32 actorId) {
  const u32 slot = RockSlot(zoneId, actorId);
  if (slot == STRENGTH_ROCK_SLOT_NONE || !block) return;
  s16 *save = (s16 *)block;
  // All three values have to be set, since RockSlotFilled would take a partly reset slot for a
  // saved place.
  save[slot] = save[ROCK_Y_OFS + slot] = save[ROCK_Z_OFS + slot] = (s16)ROCK_EMPTY;
}

BOOL IsSavedStrengthRockAtPos(FldActSys *sys, const VEC_Vec *pos) {
  // Accepts a height difference below 0x20000, which is two cells. Only the first actor found
  // there is looked at, and it must be a boulder whose slot is filled.
  FieldActor *a = FindActorByGPos(sys, WorldToGrid(pos->x), WorldToGrid(pos->z), pos->y, 0x20000, FALSE);
  if (!a || !IsNPCStrengthRock(a->objCode)) return FALSE;
  const u32 slot = ActorRockSlot(a);
  return slot != STRENGTH_ROCK_SLOT_NONE && sys->rockSave && RockSlotFilled(RockSave(sys), slot);
}

u32 CountMovedStrengthRocks(FldActSys *sys) {
  if (!sys->rockSave) return 0;
  u32 n = 0;
  // Counts over the whole save block, so boulders of zones that are not loaded are included.
  for (u32 s = 0; s < ROCK_SLOTS; s++) n += RockSlotFilled(RockSave(sys), s) ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- tasks and movement codes

static void FldAct_UpdateMoveProc(FieldActor *a) {
  if (a->status & FLDACT_RAIL) RailActor_UpdateMove(a);
  else FldAct_UpdateMoveProcGrid(a);
}

static void FldAct_UpdateTask(QJL_TCB *, void *work) {
  FieldActor *a = (FieldActor *)work;
  FldAct_UpdateMoveProc(a);
  // The movement step may delete the actor, which zeroes the record along with its system pointer.
  // The in-use test must therefore stay in front of the system flag test.
  if ((a->status & FLDACT_IN_USE) && CheckActorMMSysFlag(a, FLDACTSYS_DRAW_INITED)) FieldAcmdTCB_DrawIfInitialized(a);
}

// Adds a task at the system's priority, one higher in number for the two follower codes and one
// lower for the player, which keeps these groups apart in the task order. The old task pointer is
// overwritten, so the actor must not have a task at this point. Without an attached field nothing
// is added.
static void FldAct_AddTask(FldActSys *sys, FieldActor *a) {
  if (!sys->tcbMgr) return;
  u32 priority = sys->priority;
  if (a->moveCode == MOVE_CODE_FOLLOW_PLAYER || a->moveCode == MOVE_CODE_FOLLOW_TRAINER) priority++;
  if (a->id == FLDACT_PLAYER_ID) priority--;
  a->task = QJL_TCBMgrAddTask(sys->tcbMgr, FldAct_UpdateTask, a, priority);
}

static void FldAct_RemoveTask(FieldActor *a) {
  if (a->task) QJL_TCBRemove(a->task);
  a->task = nullptr;
}

// A move code past the table, or the empty one, runs code 0's set.
static const MoveCodeFuncs *MoveFuncsOf(u32 code) {
  // Only the functions fall back; moveCode itself keeps the unknown value, and GetActorMoveCode
  // still reports it.
  const MoveCodeFuncs *f = code < FLDACT_MOVE_CODES ? ACTOR_MOVE_CODE_FUNCTION_TABLES[code] : nullptr;
  return f ? f : &sMoveCodeNone;
}

u16 GetActorMoveCode(FieldActor *a) { return a->moveCode; }

// Picks the functions and adds the task but does not start the movement; FldAct_InitMoveProc does
// that as the next step. The attribute and height bits mark both as out of date, and
// FldAct_CreateDraw recalculates an invalid height before drawing.
void FldAct_SetupMoveCode(FldActSys *sys, FieldActor *a) {
  a->moveFuncs = MoveFuncsOf(a->moveCode);
  FldAct_AddTask(sys, a);
  a->moveBits |= FLDACT_MV_START | FLDACT_MV_ATTR_INVALID | FLDACT_MV_HEIGHT_INVALID;
}

void FldAct_InitMoveProc(FldActSys *, FieldActor *a) {
  // The rail path marks the movement as started itself. DeleteActor runs the remove function only
  // for actors with that mark, and FldActSys_WakeUpAllActors uses it to avoid a second start.
  if (a->status & FLDACT_RAIL) {
    RailActor_InitMove(a);
    a->status |= FLDACT_MOVE_STARTED;
  } else {
    FldAct_InitMoveProcGrid(a);
  }
}

void FldAct_CallMoveInitProc(FieldActor *a) {
  if (a->moveFuncs && a->moveFuncs->init) a->moveFuncs->init(a);
}
void FldAct_CallMoveProc(FieldActor *a) {
  if (a->moveFuncs && a->moveFuncs->move) a->moveFuncs->move(a);
}
void FldAct_CallMoveReturnProc(FieldActor *a) {
  if (a->moveFuncs && a->moveFuncs->ret) a->moveFuncs->ret(a);
}
static void FldAct_CallMoveDeleteProc(FieldActor *a) {
  if (a->moveFuncs && a->moveFuncs->remove) a->moveFuncs->remove(a);
}

void MoveCodeNone_Init(FieldActor *) {}
void MoveCodeNone_Move(FieldActor *) {}
void MoveCodeNone_Delete(FieldActor *) {}
void MoveCodeNone_Return(FieldActor *) {}

// ---------------------------------------------------------------- drawing

static const FldActDrawFuncs *DrawFuncsOf(u32 kind) {
  return kind < FLDACT_DRAW_KINDS ? FIELD_ACTOR_MAIN_VTABLES[kind] : nullptr;
}

void FldAct_CreateDraw(FieldActor *a) {
  // Before drawing is ready this does nothing and leaves the created bit clear, so
  // FldActSys_WakeUpAllActors can make the drawing later.
  if (!CheckActorMMSysFlag(a, FLDACTSYS_DRAW_INITED)) return;
  if (a->moveBits & FLDACT_MV_HEIGHT_INVALID) CheckRecalcActorY(a);
  a->drawStatus = 0;
  // The draw status is reset even for an actor that already has its drawing, but init runs only
  // once until the bit is cleared.
  if (a->moveBits & FLDACT_MV_DRAW_CREATED) return;
  a->drawFuncs = DrawFuncsOf(a->mdlInfo.bytes[MDL_BYTE_DRAW_KIND]);
  if (a->drawFuncs && a->drawFuncs->init) a->drawFuncs->init(a);
  // Set even when the kind has no functions, so such an actor counts as done and is not tried
  // again.
  a->moveBits |= FLDACT_MV_DRAW_CREATED;
}

static void DrawDelete(FieldActor *a) {
  if (a->drawFuncs && a->drawFuncs->remove) a->drawFuncs->remove(a);
}

void FldAct_InvokeUpdateCallback(FieldActor *a) {
  if (a->drawFuncs && a->drawFuncs->draw) a->drawFuncs->draw(a);
}

u32 FldAct_GetBillboardActorIdx(FieldActor *a, u32 param) {
  // The answer 0 also stands for a drawing kind that has no index to give.
  return a->drawFuncs && a->drawFuncs->getBillboardActorIdx ? a->drawFuncs->getBillboardActorIdx(a, param) : 0;
}

// ---------------------------------------------------------------- creation

static void LoadZoneNPCParamsToActor(FieldActor *a, const ZoneNPC *e) {
  a->id = e->id;
  a->moveCode = e->movement;
  a->eventType = e->eventType;
  a->spawnFlag = e->spawnFlag;
  a->scriptId = e->script;
  a->defaultDir = e->direction;
  a->motionDir = (s16)e->direction;
  for (u32 i = 0; i < 3; i++) a->userParam[i] = (s16)e->param[i];
  a->areaW = (s16)e->areaWidth;
  a->areaH = (s16)e->areaHeight;
}

static void InitActorZoneNPCGridPositon(FieldActor *a, const ZoneNPC *e) {
  s16 x, y, z;
  s16 gx = (s16)e->x, gz = (s16)e->z;
  FX_fx32 wy = e->height;
  if (LoadSaveDataStrengthRockPosition(a, &x, &y, &z)) {
    const FX_fx32 wx = (FX_fx32)x << 16, wz = (FX_fx32)z << 16;
    // Turns the saved cell height back into a world height. A saved y of 0 gives 0 - 57344 + 65536
    // = 8192, or 2 units, for OBJCODE_STRENGTH_ROCK, and 0 - 106496 + 65536 = -40960, or -10
    // units, for the other boulder codes.
    wy = ((FX_fx32)y << 16) - (a->objCode == OBJCODE_STRENGTH_ROCK ? 14 : 26) * 4096 + (y <= 0 ? 65536 : 131072);
    gx = WorldToGrid(wx);
    gz = WorldToGrid(wz);
  }
  // The default place always comes from the zone entry, even for a moved boulder. The initial and
  // current places take the saved cell when there is one.
  a->defaultGPos[0] = (s16)e->x;
  a->defaultGPos[1] = WorldToGrid(e->height);
  a->defaultGPos[2] = (s16)e->z;
  a->gpos[0] = a->initGPos[0] = gx;
  a->gpos[1] = a->initGPos[1] = WorldToGrid(wy);
  a->gpos[2] = a->initGPos[2] = gz;
  ConvGXZToVector(gx, gz, &a->wpos);
  // Written after the conversion from grid x and z so that the height worked out above is the one
  // that stays.
  a->wpos.y = wy;
}

static void SetupNPCPosition(FieldActor *a, const ZoneNPC *e) {
  // A rail entry only gets its flag here, since its x, z and height fields hold rail values and
  // not a grid place; InitRailActor reads them later.
  if (e->form != POS_KIND_GRID) a->status |= FLDACT_RAIL;
  else InitActorZoneNPCGridPositon(a, e);
}

static void TakeFootprint(FieldActor *a) {
  // This one code takes its size from the entry's first two parameters and not from the model
  // info. Only the low byte counts and 0 becomes 1, so a parameter of 256 also gives a size of 1.
  if (a->objCode == OBJCODE_SIZED_FOOTPRINT) {
    const u8 w = (u8)a->userParam[0], h = (u8)a->userParam[1];
    a->collWidth = w ? w : 1;
    a->collHeight = h ? h : 1;
  } else {
    a->collWidth = a->mdlInfo.bytes[MDL_BYTE_COLL_W];
    a->collHeight = a->mdlInfo.bytes[MDL_BYTE_COLL_H];
  }
}

// Takes the first free record and returns null, with the count unchanged, when the pool is full.
// The order of the steps matters: zone, id and object code must be set before the model info and
// the boulder's saved place are looked up, and the parameters and model info before the footprint.
FieldActor *CreateNewActorByEntity(FldActSys *sys, const ZoneNPC *entry, u32 zoneId, EventWork *work) {
  const ZoneNPC e = *entry;
  FieldActor *a = nullptr;
  for (u32 i = 0; i < sys->limit && !a; i++)
    if (!(sys->actors[i].status & FLDACT_IN_USE)) a = &sys->actors[i];
  if (!a) {
    std::fprintf(stderr, "qzport: all %u actors are in use: person %u of zone %u not created\n", (unsigned)sys->limit,
                 (unsigned)e.id, (unsigned)zoneId);
    return nullptr;
  }
  a->system = sys;
  a->zoneId = (u16)zoneId;
  a->status = FLDACT_IN_USE;
  a->moveBits = FLDACT_MV_ATTR_INVALID | FLDACT_MV_HEIGHT_INVALID;
  // A wiped record holds command code 0, so this is needed to set it to FLDACT_NO_ACMD.
  FldAct_FreeAcmd(a);
  LoadZoneNPCParamsToActor(a, &e);
  a->objCode = (u16)ResolvePossibleWKOBJCODE(work, e.objCode);
  LoadInfoForNewActorModelID(a);
  TakeFootprint(a);
  TakeModelOffsets(a);
  SetupNPCPosition(a, &e);
  SetActorFaceDir(a, (s16)a->defaultDir);
  // LoadZoneNPCParamsToActor has already set the motion direction, so after this call the last and
  // current ones are both the default.
  SetActorMotionDir(a, (s16)a->defaultDir);
  s16 x, y, z;
  // A boulder put back at its saved place is marked to have no collision and no height
  // calculation, which keeps the height worked out from the save.
  if (LoadSaveDataStrengthRockPosition(a, &x, &y, &z)) a->status |= FLDACT_NO_COLLISION | FLDACT_NO_HEIGHT;
  // A rail person's place is parked first, so its movement code starts
  // from it (a walker's area and a patroller's turning point).
  if (e.form == POS_KIND_RAIL) InitRailActor(a, &e);
  // Without a field the record is only filled in. FldActSys_WakeUpAllActors gives it a task and
  // starts its movement once a field is attached.
  if (sys->flags & FLDACTSYS_ATTACHED) {
    FldAct_SetupMoveCode(sys, a);
    FldAct_InitMoveProc(sys, a);
  }
  if (sys->flags & FLDACTSYS_DRAW_INITED) FldAct_CreateDraw(a);
  sys->count++;
  return a;
}

FieldActor *CreateNewActorByEntityNoWKOBJCODE(FldActSys *sys, const ZoneNPC *entry, u32 zoneId) {
  // With no event work, an object code in the work range resolves to OBJCODE_UNKNOWN and not to a
  // stored code.
  return CreateNewActorByEntity(sys, entry, zoneId, nullptr);
}

void ZoneNPC_SetGridPos(ZoneNPC *e, u16 x, u16 z, s32 y) {
  e->form = POS_KIND_GRID;
  e->x = x;
  e->z = z;
  e->height = y;
}

// A rail place borrows the grid fields: the first two values go into x and z, the third into
// height. The casts keep it unsigned, so 0xFFFF is stored as 65535 and not -1.
void ZoneNPC_SetRailPos(ZoneNPC *e, u16 a, u16 b, u16 c) {
  e->form = POS_KIND_RAIL;
  e->x = a;
  e->z = b;
  e->height = (s32)(u32)c;
}

FieldActor *CreateNewActorByParam(FldActSys *sys, s32 x, s32 z, u32 dir, u32 id, u32 objCode, u32 moveCode,
                                  u32 zoneId) {
  // Fields not set below stay zero, among them script, spawn flag, event type, walking area and
  // user parameters.
  ZoneNPC e{};
  e.id = (u16)id;
  e.objCode = (u16)objCode;
  e.movement = (u16)moveCode;
  e.direction = (u16)dir;
  ZoneNPC_SetGridPos(&e, (u16)x, (u16)z, 0);
  return CreateNewActorByEntity(sys, &e, zoneId, nullptr);
}

static BOOL EntryShown(const ZoneNPC *e, EventWork *work) {
  // A set spawn flag hides the entry. Entries with FLDACT_NO_SCRIPT are shown whatever the flag
  // says, and without event work everything is shown.
  return e->script == FLDACT_NO_SCRIPT || !work || !EventWork_FlagGet(work, e->spawnFlag);
}

void SpawnAllZoneNPCs(FldActSys *sys, const ZoneNPC *entries, u32 zoneId, u32 count, EventWork *work) {
  for (u32 i = 0; i < count; i++)
    if (EntryShown(&entries[i], work)) CreateNewActorByEntity(sys, &entries[i], zoneId, work);
}

// Creates the first entry with this id whose spawn flag is clear. Entries with FLDACT_NO_SCRIPT
// are passed over here, unlike in SpawnAllZoneNPCs. Null means no such entry, a hidden one or a
// full pool.
FieldActor *SpawnZoneNPCByUID(FldActSys *sys, const ZoneNPC *entries, u32 zoneId, u32 count, EventWork *work, u32 id) {
  for (u32 i = 0; i < count; i++) {
    const ZoneNPC *e = &entries[i];
    if (e->script != FLDACT_NO_SCRIPT && e->id == id && (!work || !EventWork_FlagGet(work, e->spawnFlag)))
      return CreateNewActorByEntity(sys, e, zoneId, work);
  }
  return nullptr;
}

// ---------------------------------------------------------------- deletion, suspension

void DeleteActor(FieldActor *a) {
  FldActSys *sys = a->system;
  if (sys->flags & FLDACTSYS_DRAW_INITED) DrawDelete(a);
  if (a->status & FLDACT_MOVE_STARTED) {
    FldAct_CallMoveDeleteProc(a);
    FldAct_RemoveTask(a);
  }
  sys->count--;
  std::memset(a, 0, sizeof *a);
}

// Empties the whole pool, the player included. It runs no movement remove functions and leaves the
// tasks alone, so the tasks have to be gone already, as they are after FldActSys_DetachField.
void FldActSys_DeleteAllActors(FldActSys *sys) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    if (sys->flags & FLDACTSYS_DRAW_INITED) DrawDelete(a);
    sys->count--;
    std::memset(a, 0, sizeof *a);
  }
}

void DeleteAllActors(FldActSys *sys) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    // Spares the player and actors flagged to be kept. Deleting inside the loop works because
    // NextActor has already moved its index past this record.
    if ((a->status & FLDACT_KEEP_ON_SWAP) || a->id == FLDACT_PLAYER_ID) continue;
    DeleteActor(a);
  }
}

// Takes the tasks away and lets the drawing let go of what it holds, while the records and their
// started marks stay. The two pending bits tell FldActSys_WakeUpAllActors what to resume. Nothing
// happens when drawing was not ready.
void FldActSys_SuspendAllActors(FldActSys *sys) {
  if (!(sys->flags & FLDACTSYS_DRAW_INITED)) return;
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    FldAct_RemoveTask(a);
    if (a->drawFuncs && a->drawFuncs->suspend) a->drawFuncs->suspend(a);
    a->moveBits |= FLDACT_MV_RETURN_PENDING | FLDACT_MV_WAKEUP_PENDING;
  }
}

void FldActSys_WakeUpAllActors(FldActSys *sys) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    const u32 m = a->moveCode;
    // Adds a new task without removing an old one, so the actors must come here from a suspension
    // or a detached field.
    FldAct_SetupMoveCode(sys, a);
    if (!(a->status & FLDACT_MOVE_STARTED)) FldAct_InitMoveProc(sys, a);
    // Most codes resume their movement before the drawing is created or woken;
    // MOVE_CODE_HIDE_LEAVES waits for the last step of the loop.
    if (m != MOVE_CODE_HIDE_LEAVES && (a->moveBits & FLDACT_MV_RETURN_PENDING)) {
      FldAct_CallMoveReturnProc(a);
      a->moveBits &= ~FLDACT_MV_RETURN_PENDING;
    }
    if (!(a->moveBits & FLDACT_MV_DRAW_CREATED)) FldAct_CreateDraw(a);
    if (a->moveBits & FLDACT_MV_WAKEUP_PENDING) {
      if (a->drawFuncs && a->drawFuncs->wakeUp) a->drawFuncs->wakeUp(a);
      a->moveBits &= ~FLDACT_MV_WAKEUP_PENDING;
    }
    FldAct_ClearEffectFlags(a);
    // For this code the return function runs with the drawing already awake and after the effect
    // bits were cleared, so effect bits it sets are not lost.
    if (m == MOVE_CODE_HIDE_LEAVES && (a->moveBits & FLDACT_MV_RETURN_PENDING)) {
      FldAct_CallMoveReturnProc(a);
      a->moveBits &= ~FLDACT_MV_RETURN_PENDING;
    }
  }
}

// ---------------------------------------------------------------- lookup

// A field without its actor system yet has no actors to go through.
BOOL NextActor(FldActSys *sys, FieldActor **actor, u32 *index) {
  if (!sys) return FALSE;
  // The caller starts the index at 0 and passes it back untouched. It is left one past the record
  // returned, and at the limit once the pool is used up.
  for (; *index < sys->limit; (*index)++) {
    FieldActor *a = &sys->actors[*index];
    if (a->status & FLDACT_IN_USE) {
      (*index)++;
      *actor = a;
      return TRUE;
    }
  }
  return FALSE;
}

// Returns the first match in record order and passes over actors flagged FLDACT_NO_LOOKUP, even if
// their id fits. FindActorByMoveCode has no such exception.
FieldActor *FindFieldActor(FldActSys *sys, u32 id) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->id == id && !(a->status & FLDACT_NO_LOOKUP)) return a;
  return nullptr;
}

FieldActor *FindPlayerFieldActor(FldActSys *sys) { return FindFieldActor(sys, FLDACT_PLAYER_ID); }

FieldActor *FindActorByMoveCode(FldActSys *sys, u32 code) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->moveCode == code) return a;
  return nullptr;
}

u32 GetAllActorsOverGPos(FldActSys *sys, s32 x, s32 z, BOOL checkPrevious, ActorsOverGPos *list) {
  std::memset(list, 0, sizeof *list);
  FieldActor *a;
  u32 i = 0;
  // The count is tested first, so a full list ends the search without writing past it. Further
  // actors on the cell are dropped with no sign to the caller, and the order is that of the
  // records.
  while (list->count < FLDACT_OVER_GPOS_MAX && NextActor(sys, &a, &i))
    if (CheckActorVolumeOverGPos(a, x, z, checkPrevious)) list->actors[list->count++] = a;
  return list->count;
}

FieldActor *GetFirstActorOnGPos(FldActSys *sys, s32 x, s32 z, BOOL checkPrevious) {
  ActorsOverGPos list;
  return GetAllActorsOverGPos(sys, x, z, checkPrevious, &list) ? list.actors[0] : nullptr;
}

FieldActor *FindActorByGPos_(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 tolerance, BOOL checkPrevious,
                             FieldActor *excluded) {
  ActorsOverGPos list;
  GetAllActorsOverGPos(sys, x, z, checkPrevious, &list);
  for (u32 i = 0; i < list.count; i++) {
    FieldActor *a = list.actors[i];
    if (a == excluded) continue;
    // Subtracting in 64 bits keeps two far apart heights from overflowing. The limit itself does
    // not match: with a tolerance of 0x20000 a difference of 0x1FFFF is found and 0x20000 is not.
    const s64 d = (s64)a->wpos.y - y;
    if ((d < 0 ? -d : d) < tolerance) return a;
  }
  return nullptr;
}

FieldActor *FindActorByGPos(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 tolerance, BOOL checkPrevious) {
  return FindActorByGPos_(sys, x, z, y, tolerance, checkPrevious, nullptr);
}

// Tells whether some other actor uses the given code, which need not be the code of the actor
// passed in. FLDACT_NO_OBJCODE never counts as shared.
BOOL FldAct_CheckObjCodeShared(FieldActor *actor, u32 code) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(actor->system, &a, &i))
    if (a != actor && a->objCode != FLDACT_NO_OBJCODE && a->objCode == code) return TRUE;
  return FALSE;
}

// Writes three values: id, object code and zone. Records are reused, so a kept pointer alone
// cannot tell whether the same actor is still there; FldAct_CheckIdentity compares these values
// with the record. A changed id or object code also makes that check fail.
void FldAct_GetIdentity(FieldActor *a, u16 *out) {
  out[0] = a->id;
  out[1] = a->objCode;
  out[2] = a->zoneId;
}

BOOL FldAct_CheckIdentity(FieldActor *a, const u16 *id) {
  return (a->status & FLDACT_IN_USE) && a->id == id[0] && a->objCode == id[1] && a->zoneId == id[2];
}

// ---------------------------------------------------------------- flags

static void SetBit(u32 *word, u32 bit, BOOL on) {
  if (on) *word |= bit;
  else *word &= ~bit;
}

void SetActorFlag(FieldActor *a, u32 m) { a->status |= m; }
void ClearActorFlag(FieldActor *a, u32 m) { a->status &= ~m; }
BOOL CheckActorFlag(FieldActor *a, u32 m) { return (a->status & m) != 0; }
void SetActorMovementFlag(FieldActor *a, u32 m) { a->moveBits |= m; }
void ClearActorMovementFlag(FieldActor *a, u32 m) { a->moveBits &= ~m; }
BOOL CheckActorMovementFlag(FieldActor *a, u32 m) { return (a->moveBits & m) != 0; }
u32 GetActorMovementFlags(FieldActor *a) { return a->moveBits; }
// Like the other setters with this test, it takes only the value 1 as on; 2 clears the bit just as
// 0 does.
void SetActorHidden(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_HIDDEN, on == 1); }
BOOL IsActorHidden(FieldActor *a) { return CheckActorFlag(a, FLDACT_HIDDEN); }
void SetActorReflectionHidden(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_REFLECTION_HIDDEN, on == 1); }
BOOL IsActorReflectionHidden(FieldActor *a) { return CheckActorFlag(a, FLDACT_REFLECTION_HIDDEN); }
// The bit means no collision, so the test is reversed: every value except 1 turns collision off.
// SetActorFlag8000 is built the same way.
void SetActorCollisionEnabled(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_NO_COLLISION, on != 1); }
void SetActorFlag8000(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_PLAYER_PASSES, on != 1); }
void SetActorFlag256(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_NO_TALK, on == 1); }
BOOL IsActorFlag256Clear(FieldActor *a) { return !CheckActorFlag(a, FLDACT_NO_TALK); }
void FldAct_SetHeightCalcDisabled(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_NO_HEIGHT, on == 1); }
BOOL FldAct_IsHeightCalcDisabled(FieldActor *a) { return CheckActorFlag(a, FLDACT_NO_HEIGHT); }
void SetActorFlag32(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_KEEP_ON_SWAP, on == 1); }
void FldAct_SetMapAttrDisabled(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_NO_ATTR, on == 1); }
BOOL FldAct_IsMapAttrDisabled(FieldActor *a) { return CheckActorFlag(a, FLDACT_NO_ATTR); }
BOOL FldAct_CheckStatusBitAttrOffsetOff(FieldActor *a) { return CheckActorFlag(a, FLDACT_NO_ATTR_OFFSET); }
void FldAct_SetForceOffShadow(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_FORCE_NO_SHADOW, on == 1); }
BOOL FldAct_IsForceOffShadow(FieldActor *a) { return CheckActorFlag(a, FLDACT_FORCE_NO_SHADOW); }
void SetActorIsNonInteractibleFlag(FieldActor *a, u32 on) { SetBit(&a->status, FLDACT_NO_LOOKUP, on == 1); }
BOOL FldAct_IsInUse(FieldActor *a) { return CheckActorFlag(a, FLDACT_IN_USE); }
void FldAct_SetSplashed(FieldActor *a, u32 on) { SetBit(&a->moveBits, FLDACT_MV_SPLASHED, on == 1); }
BOOL FldAct_IsSplashed(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_SPLASHED); }
void FldAct_SetReflectingFlag(FieldActor *a, u32 on) { SetBit(&a->moveBits, FLDACT_MV_REFLECTING, on == 1); }
BOOL FldAct_CheckReflectingFlag(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_REFLECTING); }
void FldAct_SetIgnoreDisableAll(FieldActor *a, u32 on) { SetBit(&a->moveBits, FLDACT_MV_IGNORE_DISABLE_ALL, on == 1); }
void FldAct_SetMoveBitAttrEffectOff(FieldActor *a, u32 on) { SetBit(&a->moveBits, FLDACT_MV_NOT_SAVED, on == 1); }
void FldAct_SetLandingDustDisabled(FieldActor *a, u32 on) { SetBit(&a->moveBits, FLDACT_MV_NO_LANDING_DUST, on == 1); }
BOOL FldAct_IsLandingDustDisabled(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_NO_LANDING_DUST); }
void FldAct_SetMoving(FieldActor *a) { a->moveBits |= FLDACT_MV_WALKING; }
void FldAct_ClearMoving(FieldActor *a) { a->moveBits &= ~FLDACT_MV_WALKING; }
BOOL IsActorFlag16(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_WALKING); }
void FldAct_SetMoveStart(FieldActor *a) { a->moveBits |= FLDACT_MV_START; }
void FldAct_ClearMoveEnd(FieldActor *a) { a->moveBits &= ~FLDACT_MV_END; }
void DisableActorMovement(FieldActor *a) { a->moveBits |= FLDACT_MV_DISABLED; }
void EnableActorMovement(FieldActor *a) { a->moveBits &= ~FLDACT_MV_DISABLED; }
BOOL IsActorMovementDisabled(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_DISABLED); }
BOOL FldAct_IsDrawCreated(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_DRAW_CREATED); }
BOOL FldAct_CheckAcmdSet(FieldActor *a) { return CheckActorMovementFlag(a, FLDACT_MV_ACMD_SET); }
void FldAct_ClearEffectFlags(FieldActor *a) { a->moveBits &= ~FLDACT_MV_EFFECTS; }
BOOL FldAct_IsDrawReady(FieldActor *a) {
  return CheckActorMMSysFlag(a, FLDACTSYS_DRAW_INITED) && FldAct_IsDrawCreated(a);
}

// ---------------------------------------------------------------- identity, parameters, directions

u16 GetActorUID(FieldActor *a) { return a->id; }
u16 GetActorZoneID(FieldActor *a) { return a->zoneId; }
u16 FldAct_GetObjCode(FieldActor *a) { return a->objCode; }
void SetActorEvType(FieldActor *a, u16 t) { a->eventType = t; }
u16 GetActorEvType(FieldActor *a) { return a->eventType; }
u16 GetActorSpawnFlag(FieldActor *a) { return a->spawnFlag; }
void SetActorSCRID(FieldActor *a, u16 s) { a->scriptId = s; }
u16 FldAct_GetSCRID(FieldActor *a) { return a->scriptId; }
u16 GetDefaultActorDir(FieldActor *a) { return a->defaultDir; }
void SetActorAreaW(FieldActor *a, s16 w) { a->areaW = w; }
s16 GetActorWalkAreaW(FieldActor *a) { return a->areaW; }
void SetActorAreaH(FieldActor *a, s16 h) { a->areaH = h; }
s16 GetActorWalkAreaH(FieldActor *a) { return a->areaH; }
// Numbers past the third parameter are ignored here and read as 0 in GetActorUserParam. The value
// is cut to 16 bits.
void SetActorUserParam(FieldActor *a, s32 v, u32 n) {
  if (n < 3) a->userParam[n] = (s16)v;
}
s32 GetActorUserParam(FieldActor *a, u32 n) { return n < 3 ? a->userParam[n] : 0; }

void SetActorFaceDir(FieldActor *a, s32 d) {
  // The last direction is replaced on every call, so setting the same direction twice makes both
  // fields equal and forgets the earlier one.
  a->lastFaceDir = a->faceDir;
  a->faceDir = (s16)d;
}
void CheckSetActorFaceDir(FieldActor *a, s32 d) {
  if (!(a->status & FLDACT_FACE_LOCKED)) SetActorFaceDir(a, d);
}
void SetActorMotionDir(FieldActor *a, s32 d) {
  a->lastMotionDir = a->motionDir;
  a->motionDir = (s16)d;
}
// A locked face keeps its direction, but the motion direction still changes, so the actor can move
// one way while facing another.
void ChangeActorDirection(FieldActor *a, s32 d) {
  CheckSetActorFaceDir(a, d);
  SetActorMotionDir(a, d);
}
u32 GetActorFaceDir(FieldActor *a) { return a->faceDir; }
u32 GetActorLastFaceDir(FieldActor *a) { return a->lastFaceDir; }
u32 GetActorMotionDir(FieldActor *a) { return a->motionDir; }

// ---------------------------------------------------------------- positions

s32 GetActorDefaultGPosX(FieldActor *a) { return a->defaultGPos[0]; }
s32 GetActorDefaultGPosZ(FieldActor *a) { return a->defaultGPos[2]; }
const s16 *GetActorInitGPos(FieldActor *a) { return a->initGPos; }
s32 FldAct_GetInitGPosX(FieldActor *a) { return a->initGPos[0]; }
s32 FldAct_GetInitGPosY(FieldActor *a) { return a->initGPos[1]; }
s32 FldAct_GetInitGPosZ(FieldActor *a) { return a->initGPos[2]; }
void SetActorInitialGPosX(FieldActor *a, s32 v) { a->initGPos[0] = (s16)v; }
void SetActorInitialGPosY(FieldActor *a, s32 v) { a->initGPos[1] = (s16)v; }
void SetActorInitialGPosZ(FieldActor *a, s32 v) { a->initGPos[2] = (s16)v; }
const s16 *FldAct_GetGPos(FieldActor *a) { return a->gpos; }
s32 GetGPosX(FieldActor *a) { return a->gpos[0]; }
s32 FldAct_GetGPosY(FieldActor *a) { return a->gpos[1]; }
s32 GetGPosZ(FieldActor *a) { return a->gpos[2]; }
void SetActorGPosX(FieldActor *a, s32 v) { a->gpos[0] = (s16)v; }
void SetActorGPosY(FieldActor *a, s32 v) { a->gpos[1] = (s16)v; }
void SetActorGPosZ(FieldActor *a, s32 v) { a->gpos[2] = (s16)v; }
// The names are the game's: the second moves grid y, the third grid z.
void adjustXPos(FieldActor *a, s32 d) { a->gpos[0] = (s16)(a->gpos[0] + d); }
void adjustZPos(FieldActor *a, s32 d) { a->gpos[1] = (s16)(a->gpos[1] + d); }
void adjustYPos(FieldActor *a, s32 d) { a->gpos[2] = (s16)(a->gpos[2] + d); }
VEC_Vec *GetMModelWPosPtr(FieldActor *a) { return &a->wpos; }
void CopyActorWPos(FieldActor *a, VEC_Vec *out) { *out = a->wpos; }
void SetActorWPosValue(FieldActor *a, const VEC_Vec *p) { a->wpos = *p; }
FX_fx32 GetActorPosY(FieldActor *a) { return a->wpos.y; }
void CopyActorWPosOffset(FieldActor *a, VEC_Vec *out) { *out = a->wposOffset; }
void SetActorWPosOffset(FieldActor *a, const VEC_Vec *v) { a->wposOffset = *v; }
void FldAct_GetOuterDrawOffset(FieldActor *a, VEC_Vec *out) { *out = a->outerDrawOffset; }
void FldAct_SetOuterDrawOffset(FieldActor *a, const VEC_Vec *v) { a->outerDrawOffset = *v; }
void FldAct_GetAttrDrawOffset(FieldActor *a, VEC_Vec *out) { *out = a->attrDrawOffset; }
void FldAct_SetAttrDrawOffset(FieldActor *a, const VEC_Vec *v) { a->attrDrawOffset = *v; }
void CopyActorPosOffset(FieldActor *a, VEC_Vec *out) {
  out->x = a->modelOffset[0] * 4096;
  out->y = a->modelOffset[1] * 4096;
  out->z = a->modelOffset[2] * 4096;
}
u32 GetActorCollWidth(FieldActor *a) { return a->collWidth; }
u32 GetActorCollHeight(FieldActor *a) { return a->collHeight; }

// Places the actor anew: the grid place is derived from the world position, which is itself kept
// exactly. A y of 0x18000 gives grid 1 while the world height stays at 1.5 cells. The initial
// place moves along, the default place and motion direction do not, and a running command is
// dropped.
void SetActorWPosAll(FieldActor *a, const VEC_Vec *pos, u32 dir) {
  a->gpos[0] = WorldToGrid(pos->x);
  a->gpos[1] = WorldToGrid(pos->y);
  a->gpos[2] = WorldToGrid(pos->z);
  a->wpos = *pos;
  std::memcpy(a->initGPos, a->gpos, sizeof a->gpos);
  SetActorFaceDir(a, (s32)dir);
  FldAct_FreeAcmd(a);
  a->moveBits |= FLDACT_MV_START;
  a->moveBits &= ~(FLDACT_MV_WALKING | FLDACT_MV_END);
}

void SetActorGPos(FieldActor *a, s32 x, s32 y, s32 z, u32 dir) {
  VEC_Vec p;
  ConvGXZToVector(x, z, &p);
  // Set after the conversion so that the given height stands. A y of 2 becomes 0x20000, which
  // SetActorWPosAll turns back into 2.
  p.y = y << 16;
  SetActorWPosAll(a, &p, dir);
}

// ---------------------------------------------------------------- commands

void FldAct_SetAcmd(FieldActor *a, u16 code) {
  FldAct_SetLocalAcmd(a, code);
  a->moveBits |= FLDACT_MV_ACMD_SET;
}
void FldAct_SetLocalAcmd(FieldActor *a, u16 code) {
  a->acmdCode = code;
  a->acmdStep = 0;
  a->moveBits &= ~FLDACT_MV_ACMD_END;
}
BOOL FldAct_CheckAcmdEnd(FieldActor *a) {
  // Having no command counts as ended, so a caller may wait on this without knowing whether one
  // was given.
  return !(a->moveBits & FLDACT_MV_ACMD_SET) || (a->moveBits & FLDACT_MV_ACMD_END);
}
// Clears the command only once it has ended and otherwise changes nothing. The code and step stay
// as they were, whereas FldAct_FreeAcmd stops a command at any point and resets them too.
BOOL FldAct_EndAcmd(FieldActor *a) {
  if (!FldAct_CheckAcmdEnd(a)) return FALSE;
  a->moveBits &= ~(FLDACT_MV_ACMD_SET | FLDACT_MV_ACMD_END);
  return TRUE;
}
void FldAct_FreeAcmd(FieldActor *a) {
  a->moveBits &= ~(FLDACT_MV_ACMD_SET | FLDACT_MV_ACMD_END);
  a->acmdCode = FLDACT_NO_ACMD;
  a->acmdStep = 0;
}
BOOL IsAllActorAcmdFinished(FieldActor *a) {
  return (a->status & FLDACT_IN_USE) && !(a->moveBits & FLDACT_MV_WALKING) && FldAct_CheckAcmdEnd(a);
}
// Swaps the code alone; the step and the set and end bits carry over, unlike in
// FldAct_SetLocalAcmd.
void SetNextActorAcmd(FieldActor *a, u16 code) { a->acmdCode = code; }
u16 FldAct_GetAcmd(FieldActor *a) { return a->acmdCode; }
void FldAct_SetAcmdState(FieldActor *a, u16 step) { a->acmdStep = step; }
u16 FldAct_GetAcmdState(FieldActor *a) { return a->acmdStep; }
void FieldActor_NextAcmdState(FieldActor *a) { a->acmdStep++; }

// ---------------------------------------------------------------- drawing fields, tiles, work areas

void FldAct_SetDrawStatus(FieldActor *a, u16 s) { a->drawStatus = s; }
u16 FldAct_GetDrawStatus(FieldActor *a) { return a->drawStatus; }
FldBillboardActorSys *FldAct_GetFieldBillboardActor(FieldActor *a) { return a->system->billboards; }
NPCMdlInfo *GetActorMdlInfo(FieldActor *a) { return &a->mdlInfo; }
// This and the G3D accessor return the same address, so the drawing kind decides how the bytes are
// to be read.
u8 *GetNPCMdlInfoG2DRscGroup(NPCMdlInfo *info) { return info->bytes + MDL_BYTE_RESOURCES; }
u8 *GetNPCMdlInfoG3DRscGroup(NPCMdlInfo *info) { return info->bytes + MDL_BYTE_RESOURCES; }
u32 FldAct_GetShadowGroup(FieldActor *a) { return (a->status & FLDACT_FORCE_NO_SHADOW) ? 0 : a->shadowGroup; }
// While shadows are forced off a new group is stored as 0 and is not remembered. A group stored
// before the flag was set comes back when the flag is cleared, as long as nothing was set in
// between.
void FldAct_SetShadowGroup(FieldActor *a, u32 g) { a->shadowGroup = (a->status & FLDACT_FORCE_NO_SHADOW) ? 0 : (u8)g; }

void SetCachedTileUnderActor(FieldActor *a, u32 w) { a->tile = w; }
u32 GetCachedTileUnderActor(FieldActor *a) { return a->tile; }
void SetCachedOrigYTileUnderActor(FieldActor *a, u32 w) { a->origYTile = w; }
u32 GetCachedOrigYTileUnderActor(FieldActor *a) { return a->origYTile; }

// Clears at most the whole area, so too large an n cannot reach the neighbouring fields. Bytes
// after n keep their old values.
static u8 *Zeroed(u8 *area, u32 size, u32 n) {
  std::memset(area, 0, n < size ? n : size);
  return area;
}
u8 *GetNPCRailPosPtrAddr(FieldActor *a) { return a->moveWork; }
u8 *ClearActorPositionBlock(FieldActor *a, u32 n) { return Zeroed(a->moveWork, sizeof a->moveWork, n); }
u8 *FldAct_GetMoveSubProcWork(FieldActor *a) { return a->moveSubWork; }
u8 *FldAct_InitMoveSubProcWork(FieldActor *a, u32 n) { return Zeroed(a->moveSubWork, sizeof a->moveSubWork, n); }
u8 *FldAct_GetMoveCmdWork(FieldActor *a) { return a->cmdWork; }
u8 *FldAct_InitMoveCmdWork(FieldActor *a, u32 n) { return Zeroed(a->cmdWork, sizeof a->cmdWork, n); }
u8 *FldAct_GetBillboardActorWorkPtr(FieldActor *a) { return a->drawWork; }
u8 *FldAct_ResetBillboardActorWork(FieldActor *a, u32 n) { return Zeroed(a->drawWork, sizeof a->drawWork, n); }
FldActSys *GetActorMModelSystem(FieldActor *a) { return a->system; }

// ---------------------------------------------------------------- changing control and appearance

void FldAct_Transplant(FieldActor *a, const ZoneNPC *entry) {
  const ZoneNPC e = *entry;
  FldAct_CallMoveDeleteProc(a);
  LoadZoneNPCParamsToActor(a, &e);
  SetupNPCPosition(a, &e);
  a->moveFuncs = MoveFuncsOf(a->moveCode);
  if (e.form == POS_KIND_RAIL) InitRailActor(a, &e);
  FldAct_InitMoveProc(a->system, a);
}

// The old code's remove function runs before the functions are replaced. The task is kept with the
// priority it was added with, even when changing to or from a follower code.
void ChangeActorMoveCodeSeq(FieldActor *a, u32 code) {
  FldAct_CallMoveDeleteProc(a);
  a->moveCode = (u16)code;
  a->moveFuncs = MoveFuncsOf(code);
  FldAct_InitMoveProc(a->system, a);
}

// Takes a set directly and not from the table, and keeps the pointer, so the set must outlive its
// use. FldAct_SetupMoveCode looks the functions up again by moveCode, so after a wake-up this set
// is still in force only if the table holds it under funcs->code.
void FldAct_SetMoveCodeFuncs(FieldActor *a, const MoveCodeFuncs *funcs) {
  FldAct_CallMoveDeleteProc(a);
  a->moveCode = (u16)funcs->code;
  a->moveFuncs = funcs;
  FldAct_InitMoveProc(a->system, a);
}

void ChangeActorUID(FieldActor *a, u32 id) {
  a->id = (u16)id;
  a->moveBits |= FLDACT_MV_START;
  FldAct_ClearEffectFlags(a);
}

void FldAct_UpdateBlInfoForNewObjCode(FieldActor *a, u32 code) {
  // The drawing is removed first, while drawFuncs still belongs to the old model.
  if (CheckActorMMSysFlag(a, FLDACTSYS_DRAW_INITED) && (a->moveBits & FLDACT_MV_DRAW_CREATED)) DrawDelete(a);
  a->objCode = (u16)code;
  LoadInfoForNewActorModelID(a);
  a->collWidth = a->mdlInfo.bytes[MDL_BYTE_COLL_W];
  a->collHeight = a->mdlInfo.bytes[MDL_BYTE_COLL_H];
  TakeModelOffsets(a);
  // Without this FldAct_CreateDraw would return early and the new model would have no drawing. If
  // drawing is not ready, the clear bit makes FldActSys_WakeUpAllActors create it later.
  a->moveBits &= ~FLDACT_MV_DRAW_CREATED;
  a->moveBits |= FLDACT_MV_START;
  FldAct_ClearEffectFlags(a);
  FldAct_CreateDraw(a);
}

} // namespace QZ_NS
