// Field animation managers: the small self-running field effects, each a
// slot of a fixed list with its own four operations, a context area and a
// tick task; the render pass draws the initialised ones.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct SysTask;
struct FieldAnimManager;
struct FieldAnimManagerList;

enum : u32 {
  FIELD_ANIM_CONTEXT = 256,
  FIELD_ANIM_IN_USE = 1u << 0,
  FIELD_ANIM_INITIALISED = 1u << 1,
};

typedef BOOL (*FieldAnimInitFunc)(FieldAnimManager *slot, void *context);
typedef void (*FieldAnimFunc)(FieldAnimManager *slot, void *context);

// What an effect supplies.
struct FieldAnimOps {
  u32 contextSize;
  FieldAnimInitFunc init;
  FieldAnimFunc exit;
  FieldAnimFunc tick;
  FieldAnimFunc render;
};

// The whole function set, with the two spare slots.
struct FieldAnimOpsEx {
  u32 contextSize;
  FieldAnimInitFunc init;
  FieldAnimFunc exit;
  FieldAnimFunc tick;
  FieldAnimFunc render;
  FieldAnimFunc spare1;
  FieldAnimFunc spare2;
};

struct FieldAnimManager {
  u32 flags;
  s32 userInt;
  void *userData;
  SysTask *task;
  FieldAnimManagerList *list;
  VEC_Vec position;
  alignas(8) u8 context[FIELD_ANIM_CONTEXT];  // effects keep pointers in it
  FieldAnimInitFunc init;
  FieldAnimFunc tick;
  FieldAnimFunc render;
  FieldAnimFunc exit;
  FieldAnimFunc spare1;
  FieldAnimFunc spare2;
};

struct FieldAnimManagerList {
  u32 capacity;
  u32 count;
  u32 heapId;
  FieldAnimManager *slots;
};

FieldAnimManagerList *FieldAnimManagerList_Create(u32 heapId, u32 capacity);
void FieldAnimManagerList_Free(FieldAnimManagerList *list);
FieldAnimManager *FieldAnimManager_Start(FieldAnimManagerList *list, const FieldAnimOps *ops, const VEC_Vec *position,
                                         s32 userInt, void *userData, u32 priority);
FieldAnimManager *FieldAnimManager_StartWithOps(FieldAnimManagerList *list, const FieldAnimOpsEx *ops,
                                                const VEC_Vec *position, s32 userInt, void *userData, u32 priority);
BOOL FieldAnimManager_IsInUse(FieldAnimManager *slot);
void FieldAnimManager_Finish(FieldAnimManager *slot);
void FieldAnimManagerList_FinishAll(FieldAnimManagerList *list);
void FieldAnimManagerList_RenderAll(FieldAnimManagerList *list);
void *FieldAnimManager_GetContext(FieldAnimManager *slot);
s32 FieldAnimManager_GetUserInt(FieldAnimManager *slot);
void *FieldAnimManager_GetUserData(FieldAnimManager *slot);
SysTask *FieldAnimManager_GetTask(FieldAnimManager *slot);
void FieldAnimManager_SetPosition(FieldAnimManager *slot, const VEC_Vec *position);
void FieldAnimManager_GetPosition(FieldAnimManager *slot, VEC_Vec *position);

} // namespace QZ_NS
