// The shared forest's way in and out, and what they ask of the link layer.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct GameCommSys;
struct GameEvent;
struct GSYS;
struct ZoneSpawnInfo;

// Needs a live field to work from, so the return place must be taken before the field is closed.
void EventTessariWarp_CreateReturnLocation(ZoneSpawnInfo *out, Field *field);
GameEvent *EventTessariWarpIn_Create(GSYS *gsys, u16 zone, const VEC_Vec *position, u32 mode);
// Takes the place already packed as a ZoneSpawnInfo, plus the target that the shorter creator has
// no argument for.
GameEvent *EventTessariWarpIn_CreateCore(GSYS *gsys, Field *field, const ZoneSpawnInfo *dest, u32 mode, u32 target);
int EventTessariWarpIn_Callback(GameEvent *event, int *step, void *work);
GameEvent *EventTessariWarp_Create(GSYS *gsys, Field *field, const ZoneSpawnInfo *dest);
int EventTessariWarp_Callback(GameEvent *event, int *step, void *work);
GameEvent *EventTessariWarp_CreateOut(GSYS *gsys);

BOOL EventTessariWarpIn_CheckAllowed(GSYS *gsys);
void *IntrudeComm_GetWork(GameCommSys *comm);
BOOL IntrudeComm_IsBusy(void *work);
// 0 none, 1 inactive, 2 home, 3 visiting.
u32 IntrudeComm_GetLinkStatus(GameCommSys *comm);
// Both pointers are untyped, so swapping work and record compiles without a warning. The result
// has the same type as the index IntrudeComm_SetVisitTarget takes.
u32 IntrudeComm_GetTargetIndex(void *work, void *record);
void IntrudeComm_SetWarping(void *work, u32 flag);
void IntrudeComm_SetVisitTarget(void *work, u32 index);
void IntrudeComm_MarkSelfEntering(void *work, void *record);
void IntrudeComm_SetPlayerLook(void *work, GSYS *gsys, u32 a, u32 b, u32 c);

}  // namespace QZ_NS
