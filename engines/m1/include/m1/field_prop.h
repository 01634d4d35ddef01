// The map's props: one resource bundle and texture set an area, one shared
// animated actor a resource kind, the chunk holders through which single
// placed props are found, hidden and re-skinned, and handles that lift a
// prop out to animate on its own.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/field_chunk.h"
#include "m1/field_g3d_mapper.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

struct AreaData;

enum : u32 {
  FIELD_PROP_RES_IDS = 400,
  FIELD_PROP_HOLDERS = 288,
  FIELD_PROP_HANDLES = 7,
  FIELD_PROP_ANMS = 4,
  FIELD_PROP_DAY_PERIODS = 5,
  FIELD_PROP_TYPES = 16,
  FIELD_PROP_SOUND_ROWS = 6,
  FIELD_PROP_SEARCH_MAX = 32,
  FIELD_PROP_HANDLE_ID = 0xFFF0,
  FIELD_PROP_PLACEMENT_SIZE = 16,
  FIELD_PROP_RES_EMPTY = 0x80,
};

// Slot states of an instance.
enum : u32 {
  FIELD_PROP_ANM_STOPPED = 0,
  FIELD_PROP_ANM_LOOP = 1,
  FIELD_PROP_ANM_HELD = 2,
  FIELD_PROP_ANM_FORWARD = 3,
  FIELD_PROP_ANM_BACKWARD = 4,
};

// Commands of the dynamic kind.
enum : u32 {
  FIELD_PROP_CMD_PLAY = 0,
  FIELD_PROP_CMD_PLAY_BACKWARD = 1,
  FIELD_PROP_CMD_PLAY_LOOP = 2,
  FIELD_PROP_CMD_PAUSE = 3,
  FIELD_PROP_CMD_STOP = 4,
};

// The animation header: bytes 16-35 of a resource info record.
struct FieldPropResAnmHeader {
  u8 kind;
  u8 unused0;
  u8 perSet;
  u8 unused1;
  u32 offsets[FIELD_PROP_ANMS];  // from the header; 0xFFFFFFFF: none
};

// A resource info record as the bundle holds it.
struct FieldPropResInfo {
  u16 resId;
  u16 propType;
  u16 doorResId;  // 0xFFFF: no door
  s16 doorX, doorY, doorZ;
  u32 unused;
  FieldPropResAnmHeader anm;
};
static_assert(sizeof(FieldPropResInfo) == 36, "a resource info record");

// A resource's files bound from the bundle; its valid animations first.
struct FieldPropResource {
  const FieldPropResInfo *info;
  QJL_G3DRes *mdlRes, *anmRes[FIELD_PROP_ANMS];
};

// An animated actor of a resource and the state of each of its slots.
struct FieldPropResInstance {
  QJL_G3DActor *actor;  // none: a resource without a model
  FieldPropResource *res;
  u32 anmStates[FIELD_PROP_ANMS];
};

struct FieldPropRTCState {
  u32 current;
  u32 previous;
  u32 changed;
  u8 playAnm;
  u8 season;
};

struct FieldChunkPropHolder {
  FieldChunk *chunk;
  u32 savedIndex;  // 0xFFFFFFFF while shown
  u16 slot;
  s16 visible;
  FieldChunkPropInstance *instance;
};

struct FieldPropSystem;

struct FieldPropHandle {
  FieldPropSystem *system;
  s32 currentSet;
  FieldChunkPropHolder *holder;
  FieldPropResInstance instance;
  QJL_G3DObjStatus status;
};

struct FieldPropSearchArea {
  FX_fx32 minZ, maxZ, minX, maxX;
};

struct FieldPropSystem {
  s16 heapId;
  FieldG3DMapper *mapper;
  FieldPropRTCState rtc;
  u8 *bundle;
  u32 bundleLength;
  u8 resIds[FIELD_PROP_RES_IDS];
  u16 resCount;
  FieldPropResBank bank;  // what every chunk draws its props with
  FieldPropResource *resources;
  QJL_G3DRes *textures;
  u32 instanceCount;  // the resource count once they are made
  FieldPropResInstance *instances;
  FieldPropHandle *handles[FIELD_PROP_HANDLES];
  FieldChunkPropHolder holders[FIELD_PROP_HOLDERS];  // chunk none: free
};

// The area's bundle and textures, in the order a map load runs them.
void FieldPropSystem_LoadArea(FieldPropSystem *system, u32 zone, const AreaData *area, const u8 *luminanceTable);
u32 FieldPropSystem_GetBundleIndexForArea(u32 area);
void FieldPropSystem_LoadResBundle(FieldPropSystem *system, u32 arc, u32 member);
void FieldPropSystem_LoadTextures(FieldPropSystem *system, u32 arc, u32 member, const u8 *luminanceTable);
// Unknown ids show the default resource.
void FieldPropSystem_BuildResIDLUT(FieldPropSystem *system, u32 defaultId);
void FieldPropSystem_InitResources(FieldPropSystem *system);
void FieldPropSystem_InstantiateResources(FieldPropSystem *system, FieldPropResBank *bank);
// An own actor for `res` (none when it has no model), its controller started.
void FieldPropResInstance_Init(FieldPropSystem *system, FieldPropResInstance *instance, FieldPropResource *res);
void FieldPropResInstance_Free(FieldPropResInstance *instance);

// Reads of the bundle: a record or file it doesn't hold whole is none.
const FieldPropResInfo *FieldPropResBundle_GetResInfo(const u8 *bundle, u32 length, u32 index);
void *FieldPropResBundle_GetModelData(u8 *bundle, u32 length, u32 index);
const FieldPropResAnmHeader *FieldPropResInfo_GetAnmHeader(const FieldPropResInfo *info);
u32 FieldPropResAnmHeader_GetAnmCount(const FieldPropResAnmHeader *header);
// Types of 16 and more convert to 0.
u32 FieldPropResInfo_GetTypeConv(const FieldPropResInfo *info);
// Ids of 400 and more read as 0; an empty entry as resource 0.
u32 FieldPropSystem_ConvResIDToIndex(const FieldPropSystem *system, u32 id);
const FieldPropResInfo *FieldPropSystem_FindResInfo(const FieldPropSystem *system, u32 id);
const FieldPropResInfo *FieldPropSystem_GetResInfo(const FieldPropSystem *system, u32 index);

// Placing: a prop with a door takes the next slot too; with all holders
// in use a prop is dropped.
FieldChunkPropHolder *FieldPropSystem_InstantiateFromInfo(FieldPropSystem *system, FieldChunk *chunk,
                                                          const u8 *placement, s32 slot);
BOOL FieldPropSystem_CheckCreateDoorReq(const FieldPropSystem *system, u32 id, VEC_Vec *offset, u32 *index);
FieldChunkPropHolder *FieldPropSystem_LinkPropToChunk(FieldPropSystem *system, FieldChunk *chunk,
                                                      const FieldChunkPropInstance *request, s32 slot);
// Releasing frees the chunk's slot, shown or hidden.
void FieldPropSystem_ReleaseChunkPropHolder(FieldPropSystem *system, FieldChunkPropHolder *holder);
void FieldPropSystem_ReleaseChunkPropHolders(FieldPropSystem *system, FieldChunk *chunk);
void FieldChunkPropHolder_Release(FieldChunkPropHolder *holder);

// One placed prop. Animating it animates every prop of its resource.
u32 FieldChunkPropHolder_GetResIndex(const FieldChunkPropHolder *holder);
void FieldChunkPropHolder_SetVisible(FieldChunkPropHolder *holder, BOOL visible);
void FieldChunkPropHolder_ChangeResID(FieldPropSystem *system, FieldChunkPropHolder *holder, u32 id);
void FieldChunkPropHolder_GetPosAbs(const FieldChunkPropHolder *holder, VEC_Vec *out);
u32 FieldChunkPropHolder_GetPropType(const FieldPropSystem *system, const FieldChunkPropHolder *holder);
void FieldChunkPropHolder_CallAnmCmd(FieldPropSystem *system, FieldChunkPropHolder *holder, u32 set, u32 command);
BOOL FieldChunkPropHolder_GetAnmFrame(FieldPropSystem *system, FieldChunkPropHolder *holder, u32 slot, FX_fx32 *out);

// The day period props follow; the first update after Init reports a change.
void FieldPropRTCState_Init(FieldPropRTCState *state, u32 season);
void FieldPropRTCState_Update(FieldPropRTCState *state);
BOOL FieldPropRTCState_HasDayPartChanged(const FieldPropRTCState *state);
u8 FieldPropRTCState_GetPlayAnmIndex(const FieldPropRTCState *state);

// An instance's slots. Sets of 4 and more (low byte) act on set 0.
void FieldPropResInstance_CallAnmCmd(FieldPropResInstance *instance, u32 set, u32 command);
void FieldPropResInstance_AnmStopAll(FieldPropResInstance *instance);
// Each slot of the set from frame 0 once, from its end backwards, or looped.
void FieldPropResInstance_AnmSetPlay(FieldPropResInstance *instance, u32 set);
void FieldPropResInstance_AnmSetPlayInv(FieldPropResInstance *instance, u32 set);
void FieldPropResInstance_AnmSetPlayLoop(FieldPropResInstance *instance, u32 set);
// Pausing leaves a stopped slot stopped.
void FieldPropResInstance_AnmSetPause(FieldPropResInstance *instance, u32 set);
BOOL FieldPropResInstance_IsAnmIdle(const FieldPropResInstance *instance, u32 slot);
BOOL FieldPropResInstance_GetAnmFrame(const FieldPropResInstance *instance, u32 slot, FX_fx32 *out);
// The controller's frame step, for an instance with an actor.
void FieldPropSystem_UpdateResInstance(FieldPropSystem *system, FieldPropResInstance *instance);

// Handle slots: ids 0xFFF0-0xFFF6; an eighth handle is made but not
// registered, so never drawn nor found.
BOOL FieldPropSystem_RegistHandle(FieldPropSystem *system, FieldPropHandle *handle);
void FieldPropSystem_DeleteHandle(FieldPropSystem *system, FieldPropHandle *handle);
FieldPropHandle *FieldPropSystem_FindHandleByID(const FieldPropSystem *system, u32 id);
u32 FieldPropSystem_GetHandleID(const FieldPropSystem *system, const FieldPropHandle *handle);

// Lifting hides the placed prop until the handle is freed. A hidden prop
// (index -1, say one lifted already) is refused: none.
FieldPropHandle *FieldPropSystem_CreateHandleFromExisting(FieldPropSystem *system, FieldChunkPropHolder *holder);
FieldPropHandle *FieldPropSystem_CreateHandleAtPos(FieldPropSystem *system, u32 type, const VEC_Vec *pos);
// A handle of no placed prop, drawn as `status` says.
FieldPropHandle *FieldPropSystem_CreateHandleNew(FieldPropSystem *system, u32 resId, const QJL_G3DObjStatus *status);
void FieldPropHandle_Free(FieldPropHandle *handle);
void FieldPropHandle_Draw(FieldPropHandle *handle);

// A handle's animation: the command sets the current set, the silent one
// keeps it.
void FieldPropHandle_CallAnmCmd(FieldPropHandle *handle, u32 set, u32 command);
void FieldPropHandle_CallAnmCmdSilent(FieldPropHandle *handle, u32 command);
// No handle answers finished; a finished set is paused where it stands.
BOOL FieldPropHandle_IsAnmFinished(FieldPropHandle *handle);
BOOL FieldPropHandle_CheckAnmIdle(FieldPropHandle *handle, u32 slot);
// Stopped or paused; false for no handle.
BOOL FieldPropHandle_IsAnmIdle(const FieldPropHandle *handle, u32 slot);
BOOL FieldPropHandle_IsCurrentAnmIdle(const FieldPropHandle *handle);
// The raw type (0 for no handle).
u32 FieldPropHandle_GetPropType(const FieldPropHandle *handle);
// The sound a set plays by the door table: out 0 and false for a type the
// table lacks or a set of 4 and more.
BOOL FieldPropHandle_GetAnimSoundIDCore(const FieldPropHandle *handle, u32 set, u16 *out);
BOOL FieldPropHandle_GetAnimSoundID(const FieldPropHandle *handle, u16 *out);
// True while that sound still plays; false without one.
BOOL FieldPropHandle_IsAnimSoundFinished(const FieldPropHandle *handle);

// Search in holder order, not by distance; at most 32 matches, the rest
// dropped. The caller frees the array.
// 32 units either side in x, 48 in z.
void FieldPropSearchArea_Set(FieldPropSearchArea *area, const VEC_Vec *pos);
// Type 0 takes every prop.
FieldChunkPropHolder **FieldPropSystem_FindPropsInArea(FieldPropSystem *system, const FieldPropSearchArea *area,
                                                        u32 type, u32 *count);
// The first match, or none.
FieldChunkPropHolder *FieldPropSystem_FindProp(FieldPropSystem *system, u32 type, const FieldPropSearchArea *area);
FieldChunkPropHolder *FieldPropSystem_FindPropAtPos(FieldPropSystem *system, u32 type, const VEC_Vec *pos);

} // namespace QZ_NS
