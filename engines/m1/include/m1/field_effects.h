// The field's effect manager: the resources of effect kinds in a small
// handle table, one handle a loaded kind, and the effect objects in a fixed
// pool run by the manager's own task manager.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Pointers to these are all this header needs, so it works from bare names and does not pull in
// their definitions.
struct Field;
struct FieldEffects;
struct FieldG3DObjSystem;
struct FieldTerrainEffectTCB;

// Kind ids run 0 to 23, so FLDEFF_NONE at 24 is one past the last and cannot clash with a real
// kind. 24 handles are enough to hold one of each kind at the same time.
enum : u32 {
  FIELD_EFFECT_KINDS = 24,
  FLDEFF_NONE = 24,  // a free handle
  FIELD_EFFECT_WORK_SIZE = 164,
  FIELD_EFFECT_ARCHIVE = 75,
  FIELD_EFFECT_HANDLES = 24,
  FIELD_EFFECT_TASKS = 94,
  FIELD_EFFECT_START_LIST_MAX = 20,
};

// Ids 18 to 23 have no names of their own beyond the first: that leaves six ids, as many as the
// EncountTask_Create functions declared below. The values are ids that table rows and handles
// carry, so renumbering one means changing the kind table with it.
enum FieldEffectKind : u32 {
  FLDEFF_SHADOW = 0,
  FLDEFF_DUST = 1,
  FLDEFF_GRASS = 2,
  FLDEFF_SURF = 3,
  FLDEFF_EMOTION = 4,
  FLDEFF_FOOTMARK = 5,
  FLDEFF_REFLECT = 6,
  FLDEFF_RIPPLE = 7,
  FLDEFF_SWAMP = 8,
  FLDEFF_SURF_SPLASH = 9,
  FLDEFF_ROCK_SMASH = 10,
  FLDEFF_ELECTRIC = 11,
  FLDEFF_CUT = 12,
  FLDEFF_FISHING = 13,
  FLDEFF_BTRAIN = 14,
  FLDEFF_HIDE = 15,
  FLDEFF_BUBBLE = 16,
  FLDEFF_SPLASH = 17,
  FLDEFF_ENCOUNT_FIRST = 18,
};

// All four callbacks of an object share this form. The work pointer is untyped, so each callback
// must cast it to the same struct whose size its header gives.
typedef void (*FieldEffectObjFunc)(FieldTerrainEffectTCB *object, void *work);
// The returned block is what a handle keeps for the kind, and what the matching free function gets
// back as its second argument.
typedef void *(*FieldEffectCreateFunc)(FieldEffects *manager, HeapID heap);
typedef void (*FieldEffectFreeFunc)(FieldEffects *manager, void *block);

// One per object kind; the work size comes with the ROM.
struct FieldEffectObjHeader {
  // Checked against the 164-byte work area of the pool objects: 164 still fits, 165 is refused.
  u32 workSize;
  // The delete callback comes second, before update and draw. Headers filled by position depend on
  // this order, and as all four have one type the compiler will not notice a swap.
  FieldEffectObjFunc init, del, update, draw;
};

// Ties an id to the pair of functions that make and release its resources. Both must agree on the
// layout of the block, since it passes between them as a void pointer.
struct FieldEffectVTable {
  u32 id;
  FieldEffectCreateFunc create;
  FieldEffectFreeFunc free;
};

// An empty handle holds FLDEFF_NONE and not 0, because 0 is FLDEFF_SHADOW. A table that was merely
// zeroed would read as full of loaded shadows, so the ids have to be set to 24 before use.
struct FieldEffectHandle {
  u32 id;
  void *block;
};

// The pool: count is the length of the objects array, and the task manager is handed in at
// creation, so it must exist first.
struct FieldEffectTCBStore {
  u32 count;
  u16 heap;
  FieldTerrainEffectTCB *objects;
  QJL_TCBMgr *tcbMgr;
};

// One pool slot. The work area and the header lie inside it by value, so starting an object needs
// no separate block for either.
struct FieldTerrainEffectTCB {
  u32 inUse;
  u32 mode;
  const void *param;  // the starter's, valid during the init callback only
  VEC_Vec pos;
  // A byte array alone has an alignment of 1. The explicit 8 lets a work struct with pointers or
  // 64-bit members be laid over it. Where pointers take 8 bytes such structs grow, while the 164
  // bytes stay the same.
  alignas(8) u8 work[FIELD_EFFECT_WORK_SIZE];
  FieldEffectObjHeader header;
  // The way back to the pool and its task manager for functions that are given just the object,
  // such as FieldEffects_DeleteObject.
  FieldEffectTCBStore *store;
  QJL_TCB *task;
};

// Joins two separate parts: the handles with the kinds' shared resources, and the store with the
// running objects. handleCount bounds the first and taskCount belongs to the second.
struct FieldEffects {
  u32 handleCount;
  u16 heap;
  Field *field;
  QJL_ArcTool *arc;
  FieldEffectHandle *handles;
  u16 taskCount;
  u8 season;
  u8 exterior;
  void *taskMemory;
  QJL_TCBMgr *tcbMgr;
  FieldEffectTCBStore *store;
  // A pointer and not a copy, so the table has to stay alive for as long as textures may be run
  // through it.
  const u8 *luminance;
};

// The first count entries of ids are the valid ones, at most 20. The pair has the shape that
// FieldEffects_Load takes as its last two arguments.
struct FieldEffectStartList {
  u32 count;
  u32 ids[FIELD_EFFECT_START_LIST_MAX];
};

extern FieldEffectVTable FIELD_EFFECT_VTABLES[FIELD_EFFECT_KINDS];
extern FieldEffectStartList FIELD_EFFECT_START_LIST;
extern VEC_Vec FIELD_EFFECT_BB_SCALE;
extern char field_effects_sFileName[32];

FieldEffects *FieldEffects_Create(Field *field, u32 handleCount, HeapID heap);
void FieldEffects_InitEffectBuffer(FieldEffects *manager);
// A step apart from FieldEffects_Create, which takes no task count. The object pool depends on it,
// so it belongs before the first FieldEffects_TCBCreate.
void FieldEffects_TCBManagerInit(FieldEffects *manager, u32 taskCount);
FieldEffectTCBStore *FieldEffectTCBStore_Create(HeapID heap, QJL_TCBMgr *tcbMgr, u32 count);
void FieldEffects_SetLuminanceTable(FieldEffects *manager, const u8 *table);
void FieldEffects_ApplyLuminanceTable(FieldEffects *manager, QJL_G3DRes *texture);
// A kind already loaded, an id no row carries, or no free handle: refused with a line.
void FieldEffects_Load(FieldEffects *manager, const u32 *ids, u32 count);
// Pointers earlier obtained from FieldEffects_GetHandleData for this kind are stale afterwards.
void FieldEffects_FreeEffect(FieldEffects *manager, u32 id);
BOOL FieldEffects_IsLoaded(FieldEffects *manager, u32 id);
void *FieldEffects_GetHandleData(FieldEffects *manager, u32 id);
FieldEffectHandle *FieldEffects_GetHandleByID(FieldEffects *manager, u32 id);
const FieldEffectVTable *FieldEffects_GetVTable(u32 id);
void FieldEffects_Update(FieldEffects *manager);
void FieldEffects_Draw(FieldEffects *manager);
void FieldEffects_Free(FieldEffects *manager);

Field *FieldEffects_GetField(FieldEffects *manager);
FieldG3DObjSystem *FieldEffects_GetG3DObjSystem(FieldEffects *manager);
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *manager);
u32 FieldEffects_GetSeason(FieldEffects *manager);
BOOL FieldEffects_GetAreaIsExterior(FieldEffects *manager);

// Objects. A header asking for more than the work area starts nothing.
FieldTerrainEffectTCB *FieldEffects_TCBCreate(FieldEffects *manager, const FieldEffectObjHeader *header,
                                              const VEC_Vec *position, u32 mode, const void *param, u32 priority);
// The same start request as FieldEffects_TCBCreate, but aimed at a store directly, without a
// manager. mode and param are for the object's callbacks to read back through the getters below.
FieldTerrainEffectTCB *FieldTerrainEffectTCB_Create(FieldEffectTCBStore *store, const FieldEffectObjHeader *header,
                                                    const VEC_Vec *position, u32 mode, const void *param,
                                                    u32 priority);
void FieldEffects_DeleteObject(FieldTerrainEffectTCB *object);
u32 FieldEffects_GetObjectMode(FieldTerrainEffectTCB *object);
// Meant for the init callback. What later callbacks need from it must be copied into the work area
// there, as the starter's data may be gone by then.
const void *FieldEffects_GetObjectParam(FieldTerrainEffectTCB *object);
void FieldEffects_GetObjectPos(FieldTerrainEffectTCB *object, VEC_Vec *out);
void FieldEffects_SetObjectPos(FieldTerrainEffectTCB *object, const VEC_Vec *position);
// Points into the pool slot itself, so it must not be kept once the object is deleted: the slot
// can then serve another object.
void *FieldEffects_GetObjectWork(FieldTerrainEffectTCB *object);

// The kinds' resource functions, the rows of the kind table.
void *FieldEffect_Shadow_Create(FieldEffects *manager, HeapID heap);
void FieldEffect_Shadow_Free(FieldEffects *manager, void *block);
// Has the create form in spite of its name: it returns a resource block, and the function after it
// takes that block back.
void *playSmokeEffect(FieldEffects *manager, HeapID heap);
void freeSmokeEffect(FieldEffects *manager, void *block);
void *loadGrassEffects(FieldEffects *manager, HeapID heap);
void freeGrassEffects(FieldEffects *manager, void *block);
void *FldeffSurfVoskel_Create(FieldEffects *manager, HeapID heap);
void FldeffSurfVoskel_Delete(FieldEffects *manager, void *block);
void *FldeffEmotionBubble_Create(FieldEffects *manager, HeapID heap);
void FldeffEmotionBubble_Delete(FieldEffects *manager, void *block);
void *Footmark_Init(FieldEffects *manager, HeapID heap);
void Footmark_Delete(FieldEffects *manager, void *block);
void *FldeffReflect_Create(FieldEffects *manager, HeapID heap);
void FldeffReflect_Delete(FieldEffects *manager, void *block);
void *FldeffRipple_Create(FieldEffects *manager, HeapID heap);
void FldeffRipple_Delete(FieldEffects *manager, void *block);
void *FldeffSwamp_Create(FieldEffects *manager, HeapID heap);
void FldeffSwamp_Delete(FieldEffects *manager, void *block);
void *FldeffSurfVoskelSplash_Create(FieldEffects *manager, HeapID heap);
void FldeffSurfVoskelSplash_Delete(FieldEffects *manager, void *block);
void *FldeffRockSmash_Create(FieldEffects *manager, HeapID heap);
void FldeffRockSmash_Delete(FieldEffects *manager, void *block);
void *StoneTask_Create(FieldEffects *manager, HeapID heap);
// The partner of StoneTask_Create, though the names differ. The pairs are declared in the order of
// FieldEffectKind, which puts these two at FLDEFF_ELECTRIC.
void D06Electric_Delete(FieldEffects *manager, void *block);
void *FldeffCut_Create(FieldEffects *manager, HeapID heap);
void FldeffCut_Delete(FieldEffects *manager, void *block);
void *FldeffFishing_Create(FieldEffects *manager, HeapID heap);
void FldeffFishing_Delete(FieldEffects *manager, void *block);
void *FieldEffect_BTrain_Create(FieldEffects *manager, HeapID heap);
void FieldEffect_BTrain_Free(FieldEffects *manager, void *block);
void *Hide_CreateResources(FieldEffects *manager, HeapID heap);
void Hide_DeleteResources(FieldEffects *manager, void *block);
void *FldeffBubble_CreateRes(FieldEffects *manager, HeapID heap);
void FldeffBubble_DeleteRes(FieldEffects *manager, void *block);
void *FldeffSplash_CreateModelRes(FieldEffects *manager, HeapID heap);
void FldeffSplash_DeleteModelRes(FieldEffects *manager, void *block);
void *EncountTask_CreateGrass(FieldEffects *manager, HeapID heap);
void *EncountTask_CreateReallyTallGrass(FieldEffects *manager, HeapID heap);
void *EncountTask_CreateDustCloud(FieldEffects *manager, HeapID heap);
void *EncountTask_CreateWater0(FieldEffects *manager, HeapID heap);
void *EncountTask_CreateWater1(FieldEffects *manager, HeapID heap);
void *EncountTask_CreateFlyingShadow(FieldEffects *manager, HeapID heap);
// The one free function for all six creators above, so their blocks must be such that it can
// release them without being told the kind.
void EncountTask_Delete(FieldEffects *manager, void *block);

}  // namespace QZ_NS
