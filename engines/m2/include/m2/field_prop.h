// Map props: the area's bundle of building models with one shared animated
// instance a resource, the holders of every placement in the chunks, and
// handles that lend one prop an instance of its own.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "m2/field_chunk.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AreaData;
struct FieldColorPostFX;
struct FieldG3DMapper;
struct FieldPropSystem;

// Resource ids run to 511 and index a table of bytes in FieldPropSystem, so the none mark 128 fits
// a byte and real resource indices have to stay below it. Seven handle ids counted up from 0xFFF0
// end at 0xFFF6, clear of 0xFFFF, which doorResId uses for none.
enum : u32 {
  FIELD_PROP_RECORD_SIZE = 16,
  FIELD_PROP_HOLDERS = 288,
  FIELD_PROP_HANDLES = 7,
  FIELD_PROP_RES_IDS = 512,
  FIELD_PROP_ANMS = 4,
  FIELD_PROP_DAY_PARTS = 5,
  FIELD_PROP_DOOR_SOUND_ROWS = 6,
  FIELD_PROP_RAW_TYPES = 16,
  FIELD_PROP_SEARCH_MAX = 32,
  FIELD_PROP_HANDLE_ID_BASE = 0xFFF0,
  FIELD_PROP_RES_NONE = 128,
};

// Animation states.
enum : u32 {
  // Zero is the stopped state, so a cleared states array reads as four stopped slots.
  FIELD_PROP_ANM_STOPPED = 0,
  FIELD_PROP_ANM_LOOP = 1,
  FIELD_PROP_ANM_PAUSED = 2,
  FIELD_PROP_ANM_ONCE = 3,
  FIELD_PROP_ANM_BACKWARD = 4,
};

// Dynamic controller commands.
enum : u32 {
  // Commands and states are numbered differently: loop is command 2 but state 1, and stop is
  // command 4 but state 0. Both travel as u32, so the compiler won't notice one passed for the
  // other.
  FIELD_PROP_CMD_PLAY = 0,
  FIELD_PROP_CMD_PLAY_BACKWARD = 1,
  FIELD_PROP_CMD_LOOP = 2,
  FIELD_PROP_CMD_PAUSE = 3,
  FIELD_PROP_CMD_STOP = 4,
};

// 20 bytes: four single bytes, then four offsets. The offsets count from the header's own address,
// so a copy of the header can't be used to reach the animations.
struct FieldPropResAnmHeader {
  u8 kind;  // controller 0-3
  u8 pad1;
  u8 perSet;
  u8 pad3;
  // Zero would be the header itself, so an absent animation needs 0xFFFFFFFF. Test for it before
  // adding the offset to the header's address.
  u32 offsets[FIELD_PROP_ANMS];  // from this header; 0xFFFFFFFF none
};

// Laid over the bytes of the bundle: three u16 and three s16 make 12 bytes, the padding brings
// that to 16, and the 20-byte animation header follows.
struct FieldPropResInfo {
  u16 resId;
  u16 rawType;
  u16 doorResId;  // 0xFFFF none
  s16 doorX, doorY, doorZ;
  u8 pad[4];
  FieldPropResAnmHeader anm;
};
// A field added or widened here would shift each value read after it, since the layout belongs to
// the loaded data; 16 + 20 = 36 must hold.
static_assert(sizeof(FieldPropResInfo) == 36, "a prop resource info record");

// Holding the current and the previous reading side by side is what lets a change of day part be
// noticed. FieldPropRTCState_HasDayPartChanged takes the clock as const, so it reports what the
// last update found and doesn't look for a change itself.
struct FieldPropRTCState {
  u32 current;
  u32 previous;
  u32 changed;
  u8 anmIndex;
  u8 season;
};

// Shared by the instances made from it. The info pointer leads into the bundle, so the bundle has
// to stay loaded as long as a resource is in use.
struct FieldPropResource {
  const FieldPropResInfo *info;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *anmRes[FIELD_PROP_ANMS];
};

// The actor belongs to the instance, the resource is borrowed. Slot numbers agree across the
// arrays: states[2] is the state of res->anmRes[2], whose data offsets[2] of the animation header
// locates.
struct FieldPropResInstance {
  QJL_G3DActor *actor;
  FieldPropResource *res;
  u32 states[FIELD_PROP_ANMS];
};

// The chunk pointer doubles as the in-use mark, so a holder must have its chunk cleared to return
// to the pool, and a walk over the pool has to skip holders without one.
struct FieldChunkPropHolder {
  FieldChunk *chunk;  // none: free
  s32 keptIndex;
  // An index into the system's instances, not a pointer. Holders of the same resource share one,
  // so an animation command given through a holder shows on every prop that shares it.
  s16 instanceIndex;
  s16 visible;
  FieldChunkPropInstance *instance;
};

// The instance is embedded rather than pointed to, so its animation states change without touching
// the shared instance. FieldPropSystem_CreateHandleNew is given a resource id and a transform but
// no holder, so code that reads the holder must allow for none.
struct FieldPropHandle {
  FieldPropSystem *system;
  // Calls that take no set, such as FieldPropHandle_IsCurrentAnmIdle, depend on this value.
  s32 currentSet;
  FieldChunkPropHolder *holder;
  FieldPropResInstance instance;
  VEC_Vec trans;
  VEC_Vec scale;
  MTX_Mtx33 rotate;
};

// Holders and handle slots are fixed arrays: 288 holders serve all the chunks together, not each
// one, and at most 7 handles can be registered at a time.
struct FieldPropSystem {
  s32 heapId;
  FieldG3DMapper *mapper;
  FieldPropRTCState clock;
  u8 *bundle;
  u32 bundleLength;
  u32 resCount;
  u8 resIds[FIELD_PROP_RES_IDS];
  FieldPropResBank bank;
  u32 resourceCount;
  FieldPropResource *resources;
  QJL_G3DRes *textures;
  u32 instanceCount;
  FieldPropResInstance *instances;
  FieldPropHandle *handles[FIELD_PROP_HANDLES];
  FieldChunkPropHolder holders[FIELD_PROP_HOLDERS];
};

// A rectangle of the search: x and z bounds, inclusive.
struct FieldPropSearchArea {
  // As the bounds are inclusive, minX equal to maxX still matches a prop exactly on that line.
  // There is no y bound, so props at different heights over the same spot both match. In fx32,
  // 16.0 is 0x10000.
  FX_fx32 minX, maxX, minZ, maxZ;
};

// A controller kind's operations.
struct FieldPropAnmController {
  // init and update are given the system and can therefore consult its clock; execCommand sees the
  // instance alone.
  void (*init)(FieldPropResInstance *instance, FieldPropSystem *system);
  void (*update)(FieldPropResInstance *instance, FieldPropSystem *system);
  void (*execCommand)(FieldPropResInstance *instance, u32 set, u32 command);
};

extern u8 FIELD_PROP_ANM_IDX_FOR_DAY_PART[FIELD_PROP_DAY_PARTS];
extern u16 DOOR_SOUND_ID_LUT[FIELD_PROP_DOOR_SOUND_ROWS][5];
// Indexed by a raw type, which is stored as u16 and can exceed the table; values from 16 up have
// no entry.
extern u8 FIELD_PROP_TYPE_CONV[FIELD_PROP_RAW_TYPES];
// One row for each controller kind 0-3 of the animation header.
extern FieldPropAnmController FIELD_PROP_ANMCNT_VTABLES[4];

FieldPropSystem *FieldPropSystem_Create(HeapID heap, FieldG3DMapper *mapper, u32 season);
void FieldPropSystem_Free(FieldPropSystem *system);
void FieldPropSystem_LoadArea(FieldPropSystem *system, u32 zone, AreaData *area, FieldColorPostFX *colorPostEffect);
void FieldPropSystem_Update(FieldPropSystem *system);
void FieldPropSystem_DrawAllHandles(FieldPropSystem *system);
FieldPropResBank *FieldPropSystem_GetResBank(FieldPropSystem *system);

// Chunk side. The prop list's records (16 bytes each) placed in the chunk;
// the number of instances made.
u32 FieldPropSystem_InstantiateProps(FieldPropSystem *system, FieldChunk *chunk, const u8 *records, u32 count);
FieldChunkPropHolder *FieldPropSystem_InstantiateFromInfo(FieldPropSystem *system, FieldChunk *chunk,
                                                          const FieldChunkPropInstance *instance, s32 index);
FieldChunkPropHolder *FieldPropSystem_LinkPropToChunk(FieldPropSystem *system, FieldChunk *chunk,
                                                      const FieldChunkPropInstance *instance, s32 index);
void FieldPropSystem_UnlinkChunk(FieldPropSystem *system, FieldChunk *chunk);
void FieldPropSystem_ReleaseChunkPropHolders(FieldPropSystem *system, FieldChunk *chunk);
void FieldPropSystem_ReleaseChunkPropHolder(FieldPropSystem *system, FieldChunkPropHolder *holder);
void FieldChunkPropHolder_Release(FieldChunkPropHolder *holder);

// Lookup.
u32 FieldPropSystem_ConvResIDToIndex(const FieldPropSystem *system, u32 id);
// Takes a resource id, while FieldPropSystem_GetResInfo takes an index into the bundle. Both are
// u32, so a mix-up compiles; FieldPropSystem_ConvResIDToIndex leads from one to the other.
const FieldPropResInfo *FieldPropSystem_FindResInfo(const FieldPropSystem *system, u32 id);
const FieldPropResInfo *FieldPropSystem_GetResInfo(const FieldPropSystem *system, u32 index);
const FieldPropResInfo *FieldPropResBundle_GetResInfo(const u8 *bundle, u32 length, u32 index);
void *FieldPropResBundle_GetModelData(u8 *bundle, u32 length, u32 index);
const FieldPropResAnmHeader *FieldPropResInfo_GetAnmHeader(const FieldPropResInfo *info);
u32 FieldPropResAnmHeader_GetAnmCount(const FieldPropResAnmHeader *header);
u32 FieldPropResInfo_GetTypeConv(const FieldPropResInfo *info);

// Placed props.
FieldChunkPropHolder **FieldPropSystem_FindPropsInArea(FieldPropSystem *system, const FieldPropSearchArea *area,
                                                        u32 propType, u32 *count);
FieldChunkPropHolder *FieldPropSystem_FindProp(FieldPropSystem *system, u32 propType,
                                               const FieldPropSearchArea *area);
FieldChunkPropHolder *FieldPropSystem_FindPropAtPos(FieldPropSystem *system, u32 propType, const VEC_Vec *pos);
void FieldPropSearchArea_Set(FieldPropSearchArea *area, const VEC_Vec *pos);
BOOL FieldPropAreaBounds_Contains(const FieldPropSearchArea *area, const VEC_Vec *pos);
u32 FieldChunkPropHolder_GetPropType(const FieldPropSystem *system, const FieldChunkPropHolder *holder);
s32 FieldChunkPropHolder_GetResIndex(const FieldChunkPropHolder *holder);
void FieldChunkPropHolder_GetPosAbs(const FieldChunkPropHolder *holder, VEC_Vec *out);
void FieldChunkPropHolder_SetVisible(FieldChunkPropHolder *holder, BOOL visible);
void FieldChunkPropHolder_ChangeResID(FieldPropSystem *system, FieldChunkPropHolder *holder, u32 id);
// The system is passed along because the holder keeps just an index, and the instances it refers
// to live in the system.
void FieldChunkPropHolder_CallAnmCmd(FieldPropSystem *system, FieldChunkPropHolder *holder, u32 set, u32 command);

// Handles.
FieldPropHandle *FieldPropSystem_CreateHandleAtPos(FieldPropSystem *system, u32 propType, const VEC_Vec *pos);
FieldPropHandle *FieldPropSystem_CreateHandleFromExisting(FieldPropSystem *system, FieldChunkPropHolder *holder);
FieldPropHandle *FieldPropSystem_CreateHandleNew(FieldPropSystem *system, u32 resId, const QJL_G3DObjStatus *transform);
void FieldPropHandle_Free(FieldPropHandle *handle);
// The BOOL matters: with 7 slots in the system, registering can fail.
BOOL FieldPropSystem_RegistHandle(FieldPropSystem *system, FieldPropHandle *handle);
void FieldPropSystem_DeleteHandle(FieldPropSystem *system, FieldPropHandle *handle);
FieldPropHandle *FieldPropSystem_FindHandleByID(FieldPropSystem *system, u32 id);
u32 FieldPropSystem_GetHandleID(const FieldPropSystem *system, const FieldPropHandle *handle);
void FieldPropHandle_Draw(FieldPropHandle *handle);
void FieldPropHandle_CallAnmCmd(FieldPropHandle *handle, u32 set, u32 command);
void FieldPropHandle_CallAnmCmdSilent(FieldPropHandle *handle, u32 command);
BOOL FieldPropHandle_IsCurrentAnmIdle(const FieldPropHandle *handle);
BOOL FieldPropHandle_IsAnmIdle(const FieldPropHandle *handle, u32 anmIndex);
BOOL FieldPropHandle_IsAnmFinished(FieldPropHandle *handle);
u32 FieldPropHandle_GetPropType(const FieldPropHandle *handle);
BOOL FieldPropHandle_GetAnimSoundIDCore(const FieldPropHandle *handle, u32 set, u16 *out);
BOOL FieldPropHandle_GetAnimSoundID(const FieldPropHandle *handle, u16 *out);
BOOL FieldPropHandle_IsAnimSoundFinished(const FieldPropHandle *handle);

// Instances and their animation.
void FieldPropResInstance_CallAnmCmd(FieldPropResInstance *instance, u32 set, u32 command);
void FieldPropResInstance_Init(FieldPropResInstance *instance, FieldPropResource *res, QJL_G3DRes *textures,
                               FieldPropSystem *system);
void FieldPropResInstance_Free(FieldPropResInstance *instance);
void FieldPropResInstance_AnmStopAll(FieldPropResInstance *instance);
// Takes one of the animation states, not a command, and a slot from 0 to 3.
void FieldPropResInstance_AnmSetPlay(FieldPropResInstance *instance, u32 slot, u32 state);
void FieldPropResInstance_AnmSetPlayLoop(FieldPropResInstance *instance, u32 slot);
void FieldPropResInstance_AnmSetPlayInv(FieldPropResInstance *instance, u32 slot);
void FieldPropResInstance_AnmSetPause(FieldPropResInstance *instance, u32 slot);
BOOL FieldPropResInstance_IsAnmIdle(const FieldPropResInstance *instance, u32 slot);
void FieldPropRTCState_Init(FieldPropRTCState *clock, u32 season);
void FieldPropRTCState_Update(FieldPropRTCState *clock);
BOOL FieldPropRTCState_HasDayPartChanged(const FieldPropRTCState *clock);
u8 FieldPropRTCState_GetPlayAnmIndex(const FieldPropRTCState *clock);

} // namespace QZ_NS
