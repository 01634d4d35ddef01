// The field effect system: up to 25 kinds of shared effect resources loaded
// by kind id, and up to 94 live effect objects, each run by a task of the
// system's own task manager with a 164-byte work area and the four
// callbacks of its kind's task table.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

// Separates what a kind of effect shares from what one running effect owns. Loading a kind runs
// the create callback of its row and keeps the returned data in a handle, where the kind's code
// finds it again by id. Starting an effect takes a slot, copies the callback table into it and
// gives it a task, which then works on the slot's own work area. The order is therefore manager,
// task manager, kinds, then objects, and a kind has to stay loaded while objects use its data.
struct Field;
struct FieldG3DObjSystem;
struct QJL_ArcTool;
struct QJL_G3DRes;
struct QJL_TCB;
struct QJL_TCBMgr;
struct FieldEffects;
struct FldEffTask;

enum : u32 {
  // Real ids run from 0 to 24, so 25 can mark a free handle without clashing with a kind.
  FIELD_EFFECT_KINDS = 25,  // also the free handle's id
  FIELD_EFFECT_OBJECTS = 94,
  FIELD_EFFECT_WORK_SIZE = 164,
  FIELD_EFFECT_ARCHIVE = 74,
};

// The kind ids, by their row of the table of kinds.
enum : u32 {
  // Zero is a real kind, so a zeroed handle would read as holding this one; free handles need
  // FIELD_EFFECT_KINDS written into their id.
  FLDEFF_KIND_SHADOW = 0,
  FLDEFF_KIND_DUST = 1,
  FLDEFF_KIND_GRASS = 2,
  FLDEFF_KIND_SURF_VOSKEL = 3,
  FLDEFF_KIND_EMOTION_BUBBLE = 4,
  FLDEFF_KIND_FOOTMARK = 5,
  FLDEFF_KIND_REFLECT = 6,
  FLDEFF_KIND_RIPPLE = 7,
  FLDEFF_KIND_SURF_SPLASH = 8,
  FLDEFF_KIND_ROCK_SMASH = 9,
  FLDEFF_KIND_ELECTRIC = 10,
  FLDEFF_KIND_CUT = 11,
  FLDEFF_KIND_FISHING = 12,
  FLDEFF_KIND_BTRAIN = 13,
  FLDEFF_KIND_HIDE = 14,
  FLDEFF_KIND_BUBBLE = 15,
  FLDEFF_KIND_SPLASH = 16,
  FLDEFF_KIND_LEAVES = 17,
  FLDEFF_KIND_FES_SPARKLE = 18,
};

// An object's callbacks, copied from its kind's task table when it is made.
typedef void (*FldEffTaskFunc)(FldEffTask *task, void *work);
struct FldEffTaskVTable {
  // Since nothing reads this, it does not protect the slot: each kind has to make sure itself that
  // its work structure fits in FIELD_EFFECT_WORK_SIZE bytes.
  u32 workSize;  // copied, never read
  FldEffTaskFunc init;
  FldEffTaskFunc exit;
  FldEffTaskFunc update;
  FldEffTaskFunc draw;
};

// A row of the table of kinds: its create callback makes the kind's data.
typedef void *(*FieldEffectCreateFunc)(FieldEffects *effects, HeapID heap);
typedef void (*FieldEffectDeleteFunc)(FieldEffects *effects, void *data);
// The data is opaque to the manager: del receives as void * what create returned, so both
// callbacks of a row must agree on its type.
struct FieldEffectVTable {
  u32 id;
  FieldEffectCreateFunc create;
  FieldEffectDeleteFunc del;
};
extern FieldEffectVTable FIELD_EFFECT_VTABLES[FIELD_EFFECT_KINDS];

struct FieldEffectHandle {
  u32 id;  // FIELD_EFFECT_KINDS when free
  void *data;
};

struct FldEffStore;

// One object slot.
struct FldEffTask {
  u32 inUse;
  u32 mode;
  void *param;  // the start's record, only while init runs
  VEC_Vec pos;
  // Kinds lay their own structures, pointers included, over these bytes. With 8-byte pointers the
  // fields before it end at 4 + 4 + 8 + 12 = 28, which would misalign them; alignas moves the
  // start to 32. The callback table comes next, so a work structure that is too large would
  // overwrite it.
  alignas(8) u8 work[FIELD_EFFECT_WORK_SIZE];
  FldEffTaskVTable vtable;
  // Leads from a slot back to the whole system through store->owner, which is why the object
  // functions need only the slot.
  FldEffStore *store;
  QJL_TCB *task;
};

struct FldEffStore {
  u32 count;
  HeapID heap;
  FldEffTask *slots;
  QJL_TCBMgr *tcbMgr;
  FieldEffects *owner;
};

struct FieldEffects {
  u32 handleCount;
  HeapID heap;
  Field *field;
  QJL_ArcTool *arc;
  FieldEffectHandle *handles;
  u16 taskCapacity;
  u8 season;
  u8 exterior;
  void *taskMemory;
  QJL_TCBMgr *tcbMgr;
  FldEffStore *store;
  const u8 *luminance;
};

// ---- the manager
FieldEffects *FieldEffects_Create(Field *field, u32 handleCount, HeapID heap);
// Objects run as tasks of this manager, so it has to exist before the first
// FieldEffects_TCBCreate.
void FieldEffects_TCBManagerInit(FieldEffects *effects, u32 taskCount);
void FieldEffects_SetLuminanceTable(FieldEffects *effects, const u8 *table);
// Takes no table of its own, so FieldEffects_SetLuminanceTable has to come first.
void FieldEffects_ApplyLuminanceTable(FieldEffects *effects, QJL_G3DRes *res);
// The length comes from count, not from an end mark, as 0 is a valid id: shadow and grass are
// passed as {0, 2} with a count of 2.
void FieldEffects_Load(FieldEffects *effects, const u32 *ids, u32 count);
// A handle holds only an id and a pointer, with no count of users, so end the objects that use
// this kind's data before freeing it.
void FieldEffects_FreeEffect(FieldEffects *effects, u32 id);
BOOL FieldEffects_IsLoaded(FieldEffects *effects, u32 id);
void *FieldEffects_GetHandleData(FieldEffects *effects, u32 id);
void FieldEffects_Update(FieldEffects *effects);
void FieldEffects_Draw(FieldEffects *effects);
void FieldEffects_Free(FieldEffects *effects);
Field *FieldEffects_GetField(FieldEffects *effects);
FieldG3DObjSystem *FieldEffects_GetFieldMapData(FieldEffects *effects);
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *effects);
u32 FieldEffects_GetSeason(FieldEffects *effects);
BOOL FieldEffects_GetAreaIsExterior(FieldEffects *effects);

// ---- objects
FldEffTask *FieldEffects_TCBCreate(FieldEffects *effects, const FldEffTaskVTable *vtable, const VEC_Vec *pos, u32 mode,
                                   void *param, u32 priority);
// Slots are reused and carry no serial number, so drop every pointer to the effect afterwards; it
// may later point to a different object.
void FieldEffects_DeleteObject(FldEffTask *effect);
void FieldEffects_UpdateObject(FldEffTask *effect);
u32 FieldEffects_GetObjectMode(FldEffTask *effect);
// Useful only inside init. Whatever update or draw will need has to be copied into the work area
// there.
void *FieldEffects_GetObjectParam(FldEffTask *effect);
void FieldEffects_GetObjectPos(FldEffTask *effect, VEC_Vec *out);
void FieldEffects_SetObjectPos(FldEffTask *effect, const VEC_Vec *position);
// Points into the slot itself, so it is valid only as long as the object lives.
void *FieldEffects_GetObjectWork(FldEffTask *effect);

// ---- the kinds' create and delete callbacks, by row
void *FieldEffect_Shadow_Create(FieldEffects *effects, HeapID heap);
void FieldEffect_Shadow_Free(FieldEffects *effects, void *data);
// Despite its name this starts no effect: it is the create callback of row 1, dust, and returns
// that kind's data.
void *playSmokeEffect(FieldEffects *effects, HeapID heap);
void freeSmokeEffect(FieldEffects *effects, void *data);
void *loadGrassEffects(FieldEffects *effects, HeapID heap);
void freeGrassEffects(FieldEffects *effects, void *data);
void *FldeffSurfVoskel_Create(FieldEffects *effects, HeapID heap);
void FldeffSurfVoskel_Delete(FieldEffects *effects, void *data);
void *FldeffEmotionBubble_Create(FieldEffects *effects, HeapID heap);
void FldeffEmotionBubble_Delete(FieldEffects *effects, void *data);
void *Footmark_Init(FieldEffects *effects, HeapID heap);
void Footmark_Delete(FieldEffects *effects, void *data);
void *FldeffReflect_Create(FieldEffects *effects, HeapID heap);
void FldeffReflect_Delete(FieldEffects *effects, void *data);
void *FldeffRipple_Create(FieldEffects *effects, HeapID heap);
void FldeffRipple_Delete(FieldEffects *effects, void *data);
void *FldeffSurfVoskelSplash_Create(FieldEffects *effects, HeapID heap);
void FldeffSurfVoskelSplash_Delete(FieldEffects *effects, void *data);
void *FldeffRockSmash_Create(FieldEffects *effects, HeapID heap);
void FldeffRockSmash_Delete(FieldEffects *effects, void *data);
// The pairs follow the rows, so this one, between rock smash (9) and cut (11), is row 10, and
// D06Electric_Delete receives the data made here.
void *StoneTask_Create(FieldEffects *effects, HeapID heap);
void D06Electric_Delete(FieldEffects *effects, void *data);
void *FldeffCut_Create(FieldEffects *effects, HeapID heap);
void FldeffCut_Delete(FieldEffects *effects, void *data);
void *FldeffFishing_Create(FieldEffects *effects, HeapID heap);
void FldeffFishing_Delete(FieldEffects *effects, void *data);
void *FieldEffect_BTrain_Create(FieldEffects *effects, HeapID heap);
void FieldEffect_BTrain_Free(FieldEffects *effects, void *data);
void *Hide_CreateResources(FieldEffects *effects, HeapID heap);
void Hide_DeleteResources(FieldEffects *effects, void *data);
void *FldeffBubble_CreateRes(FieldEffects *effects, HeapID heap);
void FldeffBubble_DeleteRes(FieldEffects *effects, void *data);
void *FldeffSplash_CreateModelRes(FieldEffects *effects, HeapID heap);
void FldeffSplash_DeleteModelRes(FieldEffects *effects, void *data);
void *FldeffFesSparkle_Create(FieldEffects *effects, HeapID heap);
void FldeffFesSparkle_Delete(FieldEffects *effects, void *data);
void *EncountTask_CreateGrass(FieldEffects *effects, HeapID heap);
void *EncountTask_CreateReallyTallGrass(FieldEffects *effects, HeapID heap);
void *EncountTask_CreateDustCloud(FieldEffects *effects, HeapID heap);
void *EncountTask_CreateWater0(FieldEffects *effects, HeapID heap);
void *EncountTask_CreateWater1(FieldEffects *effects, HeapID heap);
void *EncountTask_CreateFlyingShadow(FieldEffects *effects, HeapID heap);
// Serves the six EncountTask creates above but is not told which one made the data, so their data
// must share a layout that it can free.
void EncountTask_Delete(FieldEffects *effects, void *data);

} // namespace QZ_NS
