// The field's actors: 64 fixed records (people, objects, boulders, the
// player) owned by the game data, each with a task, a movement code, an
// optional action command, an appearance and cached tile attributes.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "m2/arc.h"
#include "m2/event_data.h"
#include "m2/field_acmd.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FldActSys;
struct GameData;
struct EventWork;
struct FieldG3DMapper;
struct FieldNoGridMapper;
struct FieldColorPostFX;
struct FldBillboardActorSys;
struct FieldActorG3DSystem;
struct MapTerrainBuf;

using FldAct = FieldActor;
// A zone's person entry, as the event data holds it.
using ZoneNPC = PersonEntity;

enum : u32 {
  FLDACT_LIMIT = 64,
  // An id to compare with the actor's id field, not a slot: the 64 records run from 0 to 63, so
  // 255 used as an index would lie far past the end of the array.
  FLDACT_PLAYER_ID = 255,
  FLDACT_NO_OBJCODE = 0xFFFF,
  FLDACT_NO_SCRIPT = 0xFFFF,
  // The same value as ACMD_NONE. It cannot clash with a real command, since the command tables
  // stop at code 223 (ACMD_TABLE_SIZE is 224), and 253 and 254 already serve as list terminators.
  FLDACT_NO_ACMD = 255,
  FLDACT_TASK_PRIORITY = 128,
  // Sizes ACTOR_MOVE_CODE_FUNCTION_TABLES, so valid codes are 0 to 85. A new code needs both this
  // count and a table row.
  FLDACT_MOVE_CODES = 86,
  FLDACT_DRAW_KINDS = 21,
  FLDACT_OVER_GPOS_MAX = 16,
  NPC_MDL_INFO_SIZE = 28,
  // 784 bytes equal 28 entries of NPC_MDL_INFO_SIZE (28 x 28). The product is written out, so a
  // change of the entry size must be carried over here by hand.
  NPC_MDL_CACHE_SIZE = 784,
  NPC_MDL_CACHE_SEARCHED = 26,  // a cache with this many or more is not searched
  NPC_MDL_ARCHIVE = 47,
  NPC_MDL_CACHE_ARCHIVE = 57,
  FLDACT_DATA_ARCHIVE = 48,
  OBJCODE_WORK_FIRST = 162,
  // Inclusive, as the name says: 162 to 177 are sixteen codes, so a range test needs <= at this
  // end.
  OBJCODE_WORK_LAST = 177,
  OBJCODE_WORK_VALUE = 0x4020,
  OBJCODE_UNKNOWN = 10,
  OBJCODE_SIZED_FOOTPRINT = 185,
  OBJCODE_STRENGTH_ROCK = 109,
  STRENGTH_ROCK_SLOT_NONE = 80,
  RELOADABLE_STRENGTH_ROCK_ROWS = 27,
  MOVE_CODE_FOLLOW_PLAYER = 48,
  MOVE_CODE_FOLLOW_TRAINER = 50,
  MOVE_CODE_HIDE_FIRST = 51,
  MOVE_CODE_HIDE_LAST = 54,
  // Lies outside the run of 51 to 54, so a test against MOVE_CODE_HIDE_FIRST and
  // MOVE_CODE_HIDE_LAST alone does not catch it. It is also the highest index the 86-entry
  // function table can take.
  MOVE_CODE_HIDE_LEAVES = 85,
};

// System flags.
enum : u32 {
  FLDACTSYS_DRAW_INITED = 1u << 0,
  // Kept in the negative, while FldActSys_SetShadowsEnabled and FldActSys_AreShadowsEnabled speak
  // in the positive: a flags word of zero means that shadows are on.
  FLDACTSYS_NO_SHADOWS = 1u << 3,
  FLDACTSYS_ATTACHED = 1u << 4,
  FLDACTSYS_MOVE_DISABLED = 1u << 5,
};

// Actor status flags.
enum : u32 {
  // These values belong to FieldActor::status only. The move bits below reuse the same bit
  // positions with other meanings, and both sets are plain u32 constants, so the compiler does not
  // catch a mask used on the wrong word.
  FLDACT_IN_USE = 1u << 0,
  FLDACT_MOVE_STARTED = 1u << 1,
  FLDACT_HIDDEN = 1u << 2,
  FLDACT_FACE_LOCKED = 1u << 3,
  FLDACT_ANIME_PAUSED = 1u << 4,
  FLDACT_KEEP_ON_SWAP = 1u << 5,
  FLDACT_NO_COLLISION = 1u << 7,
  FLDACT_NO_TALK = 1u << 8,
  FLDACT_NO_HEIGHT = 1u << 9,
  FLDACT_NO_ATTR = 1u << 10,
  FLDACT_NO_LOOKUP = 1u << 11,
  FLDACT_NO_ATTR_OFFSET = 1u << 12,
  FLDACT_RAIL = 1u << 13,
  FLDACT_REFLECTION_HIDDEN = 1u << 14,
  FLDACT_PLAYER_PASSES = 1u << 15,
  FLDACT_FORCE_NO_SHADOW = 1u << 16,
};

// Actor move bits.
enum : u32 {
  FLDACT_MV_RETURN_PENDING = 1u << 0,
  FLDACT_MV_DRAW_CREATED = 1u << 1,
  FLDACT_MV_WAKEUP_PENDING = 1u << 2,
  FLDACT_MV_DISABLED = 1u << 3,
  FLDACT_MV_WALKING = 1u << 4,
  FLDACT_MV_START = 1u << 5,
  FLDACT_MV_END = 1u << 6,
  FLDACT_MV_JUMP_START = 1u << 7,
  FLDACT_MV_JUMP_END = 1u << 8,
  FLDACT_MV_ACMD_SET = 1u << 9,
  FLDACT_MV_ACMD_END = 1u << 10,
  FLDACT_MV_ATTR_INVALID = 1u << 11,
  FLDACT_MV_HEIGHT_INVALID = 1u << 12,
  FLDACT_MV_SHADOW = 1u << 14,
  FLDACT_MV_SHADOW_HIDDEN = 1u << 15,
  FLDACT_MV_REFLECTING = 1u << 17,
  FLDACT_MV_SPLASHED = 1u << 18,
  FLDACT_MV_IGNORE_DISABLE_ALL = 1u << 19,
  FLDACT_MV_NOT_SAVED = 1u << 20,
  FLDACT_MV_NO_LANDING_DUST = 1u << 21,
  // Bits 14, 15, 17 and 18, which makes 0x6C000. Bit 16 is left out, so clearing with this mask
  // leaves it as it was.
  FLDACT_MV_EFFECTS = FLDACT_MV_SHADOW | FLDACT_MV_SHADOW_HIDDEN | FLDACT_MV_REFLECTING | FLDACT_MV_SPLASHED,
};

// Held as raw bytes, so the struct has an alignment of 1 and can be copied by plain assignment.
// Its two resource groups are reached through GetNPCMdlInfoG2DRscGroup and
// GetNPCMdlInfoG3DRscGroup.
struct NPCMdlInfo {
  u8 bytes[NPC_MDL_INFO_SIZE];
};

// The behaviour of one movement code as a set of callbacks. An actor points to its set through
// moveFuncs, and the FldAct_CallMove functions go through that pointer, so changing the code of a
// live actor means changing the set as well as moveCode.
struct MoveCodeFuncs {
  u32 code;
  void (*init)(FieldActor *actor);
  void (*move)(FieldActor *actor);
  void (*remove)(FieldActor *actor);
  void (*ret)(FieldActor *actor);
};

// The drawing counterpart of MoveCodeFuncs, reached through the actor's drawFuncs. Suspend and
// wakeUp are separate from remove and init, so the drawing can be put aside and taken up again
// while the actor itself lives on.
struct FldActDrawFuncs {
  void (*init)(FieldActor *actor);
  void (*draw)(FieldActor *actor);
  void (*remove)(FieldActor *actor);
  void (*suspend)(FieldActor *actor);
  void (*wakeUp)(FieldActor *actor);
  u32 (*getBillboardActorIdx)(FieldActor *actor, u32 param);
};

// One slot of the fixed actor array. It holds live pointers to its task, system and function sets,
// so its bytes are meaningful only while those exist, and its size depends on the platform's
// pointer size. The tile position (gpos, initGPos) and the world position (wpos) are stored
// separately: code that writes one of them directly must bring the other into step itself.
struct FieldActor {
  u32 status;
  u32 moveBits;
  u16 id;
  u16 zoneId;
  u16 objCode;
  u16 moveCode;
  u16 eventType;
  u16 spawnFlag;
  u16 scriptId;
  u16 defaultDir;
  // Signed here, but GetActorFaceDir returns u32, so a stored -1 would reach the caller as
  // 0xFFFFFFFF and not as a small direction number.
  s16 faceDir;
  s16 motionDir;
  s16 lastFaceDir;
  s16 lastMotionDir;
  // Three slots, so the n of the accessors may be 0 to 2. They pass s32 values but the storage is
  // s16: 40000 would come back as -25536.
  s16 userParam[3];
  u16 acmdCode;
  // Position within the row of steps that acmdCode selects. The pair belongs together, as
  // FldAct_ExecAcmd takes both; a step left over from another command could point beyond the end
  // of a shorter row.
  u16 acmdStep;
  u16 drawStatus;
  s16 areaW;
  s16 areaH;
  s16 defaultGPos[3];
  s16 initGPos[3];  // the tile before the current step
  s16 gpos[3];
  // In FX_fx32 fixed point, where 4096 stands for 1.0. The three offsets that follow are kept
  // apart from it, so a displaced drawing does not alter where the actor stands.
  VEC_Vec wpos;
  VEC_Vec wposOffset;
  VEC_Vec outerDrawOffset;
  VEC_Vec attrDrawOffset;
  u32 tile;
  u32 origYTile;
  u8 collWidth;
  u8 collHeight;
  s8 modelOffset[3];
  u8 shadowGroup;
  QJL_TCB *task;
  FldActSys *system;
  // Points to a shared set that the actor does not own. Nothing may be written through it or freed
  // with the actor.
  const MoveCodeFuncs *moveFuncs;
  const FldActDrawFuncs *drawFuncs;
  // The start of four adjacent scratch areas whose layout depends on the code using them. A
  // structure laid over this one must fit 16 bytes, or it runs into moveSubWork. As the areas
  // follow a pointer and are 16, 16, 16 and 32 bytes long, each starts on a pointer boundary; an
  // odd size here would break that for the later ones.
  u8 moveWork[16];
  u8 moveSubWork[16];
  u8 cmdWork[16];
  u8 drawWork[32];
  NPCMdlInfo mdlInfo;
};

// State shared by all actors, with two lifetimes mixed. The array and its heap come with
// FldActSys_Create, whereas the field heap, field, mappers and drawing systems are supplied later,
// by FldActSys_AttachField, FldActSys_InitDraw and the Bind functions. Code that may run without a
// field must check FLDACTSYS_ATTACHED or FLDACTSYS_DRAW_INITED before using those.
struct FldActSys {
  u32 flags;
  u16 limit;
  s16 count;
  HeapID heapId;
  HeapID fieldHeapId;
  u16 priority;
  s32 reflectLights;
  QJL_ArcTool *dataArc;
  QJL_ArcTool *mdlArc;
  FieldActor *actors;
  void *tcbMemory;
  QJL_TCBMgr *tcbMgr;
  FldBillboardActorSys *billboards;
  FieldActorG3DSystem *g3d;
  // Untyped, like the block that ResetStrengthRockSaveDataPosition takes. That function can
  // therefore work on the saved data without an actor system.
  void *rockSave;
  GameData *gameData;
  FieldG3DMapper *mapper;
  FieldNoGridMapper *railMapper;
  Field *field;
  // A pointer and not a copy, so that a turn of the camera is seen without another call. What it
  // points to must stay valid as long as drawing is active.
  const u16 *cameraYaw;
  void *colorTable;
  u8 *mdlCache;
};

// Room for 16 results although 64 actors can exist, so whoever fills it must stop at
// FLDACT_OVER_GPOS_MAX. Read only the first count entries.
struct ActorsOverGPos {
  u32 count;
  FieldActor *actors[FLDACT_OVER_GPOS_MAX];
};

// The rows of boulders that come back in their holes (the ROM's).
struct ReloadableStrengthRock {
  // Zone and actor id form the key together, because an actor id on its own does not tell the
  // zones apart. ResetStrengthRockSaveDataPosition names a boulder by the same pair.
  u16 zoneId;
  u16 actorId;
  u32 slot;
};
extern ReloadableStrengthRock RELOADABLE_STRENGTH_ROCKS[RELOADABLE_STRENGTH_ROCK_ROWS];

// The movement codes' function sets and the drawing kinds' sets.
extern const MoveCodeFuncs *ACTOR_MOVE_CODE_FUNCTION_TABLES[FLDACT_MOVE_CODES];
extern const FldActDrawFuncs *FIELD_ACTOR_MAIN_VTABLES[FLDACT_DRAW_KINDS];
extern MoveCodeFuncs sMoveCodeNone;

// System.
FldActSys *FldActSys_Create(HeapID heap, u32 actors, void *block);
void FldActSys_Free(FldActSys *sys);
// Comes after FldActSys_Create and before FldActSys_InitDraw. It brings a second heap, so what is
// made for the field can go with FldActSys_DetachField while the actor records stay.
void FldActSys_AttachField(FldActSys *sys, HeapID fieldHeap, GameData *gd, Field *field, FieldG3DMapper *mapper,
                           FieldNoGridMapper *railMapper, FieldColorPostFX *colorPostFX);
void FldActSys_DetachField(FldActSys *sys);
void FldActSys_InitDraw(FldActSys *sys, const u16 *cameraYaw);
void FldActSys_SetDrawInited(FldActSys *sys, BOOL on);
u16 FldActSys_GetCameraAngle(FldActSys *sys);
void FldActSys_Update(FldActSys *sys);
void FldActSys_FinishAsyncMatLoadSafe(FldActSys *sys);
void FldActSys_ForceFullSync(FldActSys *sys);
void FldActSys_SuspendAllActors(FldActSys *sys);
void FldActSys_WakeUpAllActors(FldActSys *sys);
void FldActSys_DeleteAllActors(FldActSys *sys);
void DeleteAllActors(FldActSys *sys);
void FldActSys_ClearCache(FldActSys *sys);
void LoadMModelSystemInfoCache(FldActSys *sys, u32 index);
u32 GetMMSysMdlInfoCacheEntryCount(FldActSys *sys);
void GetMMSysMdlInfoCacheEntry(FldActSys *sys, u32 index, NPCMdlInfo *out);
void FldActSys_SetShadowsEnabled(FldActSys *sys, BOOL on);
BOOL FldActSys_AreShadowsEnabled(FldActSys *sys);
void DisableAllActorsMovement(FldActSys *sys);
void EnableAllActorsMovement(FldActSys *sys);
u32 GetActorLimit(FldActSys *sys);
u16 FldActSys_GetTaskPriority(FldActSys *sys);
HeapID FldActSys_GetFieldHeapID(FldActSys *sys);
QJL_TCBMgr *GetMMSysTCBMgr(FldActSys *sys);
QJL_ArcTool *GetMMSysDataArcHandle(FldActSys *sys);
void FldActSys_BindFieldBillboardActor(FldActSys *sys, FldBillboardActorSys *billboards);
FldBillboardActorSys *FldActSys_GetFieldBillboardActor(FldActSys *sys);
void FldActSys_BindActorG3DSystem(FldActSys *sys, FieldActorG3DSystem *g3d);
FieldActorG3DSystem *FldActSys_GetActorG3DSystem(FldActSys *sys);
FieldG3DMapper *GetMMSysG3DMapper(FldActSys *sys);
FieldNoGridMapper *FldActSys_GetNoGridMapper(FldActSys *sys);
Field *GetMMSysField(FldActSys *sys);
s32 FldActSys_GetReflectLights(FldActSys *sys);
void FldActSys_SetReflectLights(FldActSys *sys, s32 mask);
BOOL CheckMMSysFlag(FldActSys *sys, u32 mask);
BOOL CheckActorMMSysFlag(FieldActor *actor, u32 mask);

// Creation and deletion.
FieldActor *CreateNewActorByEntity(FldActSys *sys, const ZoneNPC *entry, u32 zoneId, EventWork *work);
// Takes no EventWork, so an object code from 162 to 177 cannot be looked up here. Use it for
// entries whose code is already a concrete one.
FieldActor *CreateNewActorByEntityNoWKOBJCODE(FldActSys *sys, const ZoneNPC *entry, u32 zoneId);
FieldActor *CreateNewActorByParam(FldActSys *sys, s32 x, s32 z, u32 dir, u32 id, u32 objCode, u32 moveCode,
                                  u32 zoneId);
void SpawnAllZoneNPCs(FldActSys *sys, const ZoneNPC *entries, u32 zoneId, u32 count, EventWork *work);
FieldActor *SpawnZoneNPCByUID(FldActSys *sys, const ZoneNPC *entries, u32 zoneId, u32 count, EventWork *work, u32 id);
void DeleteActor(FieldActor *actor);
// Mind the order: the height comes last here, as x, z, y, while SetActorGPos takes x, y, z. The
// types convert silently, so swapped arguments compile.
void ZoneNPC_SetGridPos(ZoneNPC *entry, u16 x, u16 z, s32 y);
void ZoneNPC_SetRailPos(ZoneNPC *entry, u16 a, u16 b, u16 c);

// Lookup.
BOOL NextActor(FldActSys *sys, FieldActor **actor, u32 *index);
FieldActor *FindFieldActor(FldActSys *sys, u32 id);
FieldActor *FindPlayerFieldActor(FldActSys *sys);
FieldActor *FindActorByMoveCode(FldActSys *sys, u32 code);
// With checkPrevious the tile in initGPos counts as well as the one in gpos. An actor stepping
// from x 10 to x 11 is then found on both tiles, which keeps another actor from entering the tile
// it is still leaving.
u32 GetAllActorsOverGPos(FldActSys *sys, s32 x, s32 z, BOOL checkPrevious, ActorsOverGPos *list);
FieldActor *GetFirstActorOnGPos(FldActSys *sys, s32 x, s32 z, BOOL checkPrevious);
// Height and tolerance are fixed point, so a tolerance of one unit is 4096; a plain 1 would mean
// 1/4096. The excluded actor lets a caller search around itself without finding itself.
FieldActor *FindActorByGPos_(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 tolerance, BOOL checkPrevious,
                             FieldActor *excluded);
FieldActor *FindActorByGPos(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 tolerance, BOOL checkPrevious);
BOOL FldAct_CheckObjCodeShared(FieldActor *actor, u32 code);
void FldAct_GetIdentity(FieldActor *actor, u16 *out);
// Records are reused, so a kept pointer may later lead to a different person. Take the identity
// with FldAct_GetIdentity while the actor is known, and compare it here before relying on the
// pointer again.
BOOL FldAct_CheckIdentity(FieldActor *actor, const u16 *identity);

// Flags.
void SetActorFlag(FieldActor *actor, u32 mask);
void ClearActorFlag(FieldActor *actor, u32 mask);
BOOL CheckActorFlag(FieldActor *actor, u32 mask);
// Works on moveBits, so pass FLDACT_MV_ masks only. FLDACT_HIDDEN given here by mistake has the
// value 4 and would set FLDACT_MV_WAKEUP_PENDING.
void SetActorMovementFlag(FieldActor *actor, u32 mask);
void ClearActorMovementFlag(FieldActor *actor, u32 mask);
BOOL CheckActorMovementFlag(FieldActor *actor, u32 mask);
u32 GetActorMovementFlags(FieldActor *actor);
void SetActorHidden(FieldActor *actor, u32 on);
BOOL IsActorHidden(FieldActor *actor);
void SetActorReflectionHidden(FieldActor *actor, u32 on);
BOOL IsActorReflectionHidden(FieldActor *actor);
// The status bit is FLDACT_NO_COLLISION, the opposite sense of this argument: enabling collision
// means clearing the bit.
void SetActorCollisionEnabled(FieldActor *actor, u32 on);
// 0x8000 is bit 15, FLDACT_PLAYER_PASSES in the status word.
void SetActorFlag8000(FieldActor *actor, u32 on);
// 256 is bit 8, FLDACT_NO_TALK in the status word. The query below asks the reverse, so its TRUE
// means the bit is off.
void SetActorFlag256(FieldActor *actor, u32 on);
BOOL IsActorFlag256Clear(FieldActor *actor);
void FldAct_SetHeightCalcDisabled(FieldActor *actor, u32 on);
BOOL FldAct_IsHeightCalcDisabled(FieldActor *actor);
// 32 is bit 5, FLDACT_KEEP_ON_SWAP in the status word.
void SetActorFlag32(FieldActor *actor, u32 on);
void FldAct_SetMapAttrDisabled(FieldActor *actor, u32 on);
BOOL FldAct_IsMapAttrDisabled(FieldActor *actor);
BOOL FldAct_CheckStatusBitAttrOffsetOff(FieldActor *actor);
void FldAct_SetForceOffShadow(FieldActor *actor, u32 on);
BOOL FldAct_IsForceOffShadow(FieldActor *actor);
void SetActorIsNonInteractibleFlag(FieldActor *actor, u32 on);
BOOL FldAct_IsInUse(FieldActor *actor);
void FldAct_SetSplashed(FieldActor *actor, u32 on);
BOOL FldAct_IsSplashed(FieldActor *actor);
void FldAct_SetReflectingFlag(FieldActor *actor, u32 on);
BOOL FldAct_CheckReflectingFlag(FieldActor *actor);
void FldAct_SetIgnoreDisableAll(FieldActor *actor, u32 on);
void FldAct_SetMoveBitAttrEffectOff(FieldActor *actor, u32 on);
void FldAct_SetLandingDustDisabled(FieldActor *actor, u32 on);
BOOL FldAct_IsLandingDustDisabled(FieldActor *actor);
void FldAct_SetMoving(FieldActor *actor);
void FldAct_ClearMoving(FieldActor *actor);
// 16 is bit 4, which has a meaning in both words: FLDACT_ANIME_PAUSED in status and
// FLDACT_MV_WALKING in moveBits.
BOOL IsActorFlag16(FieldActor *actor);
void FldAct_SetMoveStart(FieldActor *actor);
void FldAct_ClearMoveEnd(FieldActor *actor);
void DisableActorMovement(FieldActor *actor);
void EnableActorMovement(FieldActor *actor);
BOOL IsActorMovementDisabled(FieldActor *actor);
BOOL FldAct_IsDrawCreated(FieldActor *actor);
BOOL FldAct_CheckAcmdSet(FieldActor *actor);
void FldAct_ClearEffectFlags(FieldActor *actor);
BOOL FldAct_IsDrawReady(FieldActor *actor);

// Identity and parameters.
u16 GetActorUID(FieldActor *actor);
u16 GetActorZoneID(FieldActor *actor);
u16 FldAct_GetObjCode(FieldActor *actor);
void SetActorEvType(FieldActor *actor, u16 type);
u16 GetActorEvType(FieldActor *actor);
u16 GetActorSpawnFlag(FieldActor *actor);
void SetActorSCRID(FieldActor *actor, u16 script);
u16 FldAct_GetSCRID(FieldActor *actor);
u16 GetDefaultActorDir(FieldActor *actor);
void SetActorAreaW(FieldActor *actor, s16 w);
s16 GetActorWalkAreaW(FieldActor *actor);
void SetActorAreaH(FieldActor *actor, s16 h);
s16 GetActorWalkAreaH(FieldActor *actor);
void SetActorUserParam(FieldActor *actor, s32 value, u32 n);
s32 GetActorUserParam(FieldActor *actor, u32 n);

// Directions.
void SetActorFaceDir(FieldActor *actor, s32 dir);
void CheckSetActorFaceDir(FieldActor *actor, s32 dir);
void SetActorMotionDir(FieldActor *actor, s32 dir);
void ChangeActorDirection(FieldActor *actor, s32 dir);
u32 GetActorFaceDir(FieldActor *actor);
u32 GetActorLastFaceDir(FieldActor *actor);
u32 GetActorMotionDir(FieldActor *actor);

// Positions.
s32 GetActorDefaultGPosX(FieldActor *actor);
s32 GetActorDefaultGPosZ(FieldActor *actor);
const s16 *GetActorInitGPos(FieldActor *actor);
s32 FldAct_GetInitGPosX(FieldActor *actor);
s32 FldAct_GetInitGPosY(FieldActor *actor);
s32 FldAct_GetInitGPosZ(FieldActor *actor);
void SetActorInitialGPosX(FieldActor *actor, s32 v);
void SetActorInitialGPosY(FieldActor *actor, s32 v);
void SetActorInitialGPosZ(FieldActor *actor, s32 v);
const s16 *FldAct_GetGPos(FieldActor *actor);
s32 GetGPosX(FieldActor *actor);
s32 FldAct_GetGPosY(FieldActor *actor);
s32 GetGPosZ(FieldActor *actor);
void SetActorGPosX(FieldActor *actor, s32 v);
void SetActorGPosY(FieldActor *actor, s32 v);
void SetActorGPosZ(FieldActor *actor, s32 v);
void adjustXPos(FieldActor *actor, s32 d);
void adjustZPos(FieldActor *actor, s32 d);
void adjustYPos(FieldActor *actor, s32 d);
// The pointer is not const, so a write through it moves the world position alone; gpos, initGPos
// and the cached tiles do not follow.
VEC_Vec *GetMModelWPosPtr(FieldActor *actor);
void CopyActorWPos(FieldActor *actor, VEC_Vec *out);
void SetActorWPosValue(FieldActor *actor, const VEC_Vec *pos);
FX_fx32 GetActorPosY(FieldActor *actor);
void CopyActorWPosOffset(FieldActor *actor, VEC_Vec *out);
void SetActorWPosOffset(FieldActor *actor, const VEC_Vec *v);
void FldAct_GetOuterDrawOffset(FieldActor *actor, VEC_Vec *out);
void FldAct_SetOuterDrawOffset(FieldActor *actor, const VEC_Vec *v);
void FldAct_GetAttrDrawOffset(FieldActor *actor, VEC_Vec *out);
void FldAct_SetAttrDrawOffset(FieldActor *actor, const VEC_Vec *v);
void CopyActorPosOffset(FieldActor *actor, VEC_Vec *out);
u32 GetActorCollWidth(FieldActor *actor);
u32 GetActorCollHeight(FieldActor *actor);
void SetActorWPosAll(FieldActor *actor, const VEC_Vec *pos, u32 dir);
void SetActorGPos(FieldActor *actor, s32 x, s32 y, s32 z, u32 dir);

// Commands.
void FldAct_SetAcmd(FieldActor *actor, u16 code);
void FldAct_SetLocalAcmd(FieldActor *actor, u16 code);
BOOL FldAct_CheckAcmdEnd(FieldActor *actor);
BOOL FldAct_EndAcmd(FieldActor *actor);
void FldAct_FreeAcmd(FieldActor *actor);
BOOL IsAllActorAcmdFinished(FieldActor *actor);
void SetNextActorAcmd(FieldActor *actor, u16 code);
u16 FldAct_GetAcmd(FieldActor *actor);
void FldAct_SetAcmdState(FieldActor *actor, u16 step);
u16 FldAct_GetAcmdState(FieldActor *actor);
void FieldActor_NextAcmdState(FieldActor *actor);

// Drawing.
void FldAct_SetDrawStatus(FieldActor *actor, u16 status);
u16 FldAct_GetDrawStatus(FieldActor *actor);
void FldAct_InvokeUpdateCallback(FieldActor *actor);
u32 FldAct_GetBillboardActorIdx(FieldActor *actor, u32 param);
FldBillboardActorSys *FldAct_GetFieldBillboardActor(FieldActor *actor);
NPCMdlInfo *GetActorMdlInfo(FieldActor *actor);
u8 *GetNPCMdlInfoG2DRscGroup(NPCMdlInfo *info);
u8 *GetNPCMdlInfoG3DRscGroup(NPCMdlInfo *info);
u32 FldAct_GetShadowGroup(FieldActor *actor);
void FldAct_SetShadowGroup(FieldActor *actor, u32 group);
void FldAct_CreateDraw(FieldActor *actor);

// Tile cache.
void SetCachedTileUnderActor(FieldActor *actor, u32 word);
u32 GetCachedTileUnderActor(FieldActor *actor);
void SetCachedOrigYTileUnderActor(FieldActor *actor, u32 word);
u32 GetCachedOrigYTileUnderActor(FieldActor *actor);

// Work areas.
u8 *GetNPCRailPosPtrAddr(FieldActor *actor);
// The n asked for must not exceed the size of the area behind it: 16 bytes for the three movement
// and command areas, 32 for the drawing area.
u8 *ClearActorPositionBlock(FieldActor *actor, u32 n);
u8 *FldAct_GetMoveSubProcWork(FieldActor *actor);
u8 *FldAct_InitMoveSubProcWork(FieldActor *actor, u32 n);
u8 *FldAct_GetMoveCmdWork(FieldActor *actor);
u8 *FldAct_InitMoveCmdWork(FieldActor *actor, u32 n);
u8 *FldAct_GetBillboardActorWorkPtr(FieldActor *actor);
u8 *FldAct_ResetBillboardActorWork(FieldActor *actor, u32 n);
FldActSys *GetActorMModelSystem(FieldActor *actor);

// Movement code.
u16 GetActorMoveCode(FieldActor *actor);
void FldAct_SetupMoveCode(FldActSys *sys, FieldActor *actor);
void FldAct_InitMoveProc(FldActSys *sys, FieldActor *actor);
void FldAct_CallMoveInitProc(FieldActor *actor);
void FldAct_CallMoveProc(FieldActor *actor);
void FldAct_CallMoveReturnProc(FieldActor *actor);
// The code must be below FLDACT_MOVE_CODES, as it selects an entry of the function table.
void ChangeActorMoveCodeSeq(FieldActor *actor, u32 code);
void FldAct_SetMoveCodeFuncs(FieldActor *actor, const MoveCodeFuncs *funcs);
void FldAct_Transplant(FieldActor *actor, const ZoneNPC *entry);
// FindFieldActor looks actors up by id, so the new id should not already be in use in the system;
// otherwise one of the two actors would hide the other.
void ChangeActorUID(FieldActor *actor, u32 id);
void MoveCodeNone_Init(FieldActor *actor);
void MoveCodeNone_Move(FieldActor *actor);
void MoveCodeNone_Delete(FieldActor *actor);
void MoveCodeNone_Return(FieldActor *actor);

// Appearance.
void GetNPCMdlInfoForOBJCODE(FldActSys *sys, u32 code, NPCMdlInfo *out);
void FldAct_UpdateBlInfoForNewObjCode(FieldActor *actor, u32 code);
// Needed because a code from OBJCODE_WORK_FIRST to OBJCODE_WORK_LAST stands for a value held in
// the event work and names no appearance itself. Resolve it before asking for model information.
u32 ResolvePossibleWKOBJCODE(EventWork *work, u32 code);
u32 GetWKOBJCODENPCOBJCODE(EventWork *work, u32 code);
u32 EvType_GetSightType(u32 type);

// Boulders.
BOOL IsNPCStrengthRock(u32 code);
void SaveActorStrengthRockPosition(FieldActor *actor);
BOOL IsSavedStrengthRockAtPos(FldActSys *sys, const VEC_Vec *pos);
void ResetStrengthRockSaveDataPosition(void *block, u32 zoneId, u32 actorId);
u32 CountMovedStrengthRocks(FldActSys *sys);

// The grid movement and collision of actors.
void FldAct_InitMoveProcGrid(FieldActor *actor);
void FldAct_UpdateMoveProcGrid(FieldActor *actor);
BOOL FldAct_CanRunMoveProc(FieldActor *actor);
void FldAct_StopAcmdWalkCodes(FieldActor *actor);
BOOL CheckRecalcActorY(FieldActor *actor);
BOOL FldAct_CacheTerrainInfo(FieldActor *actor);
BOOL GetTerrainAtPosByActor(FieldActor *actor, const VEC_Vec *pos, MapTerrainBuf *out);
// The answer arrives through out and the BOOL tells whether there is one, so use out only after
// TRUE.
BOOL GetTileTypeAtPosByActor(FieldActor *actor, const VEC_Vec *pos, u32 *out);
BOOL GetHeightFromMap(FieldActor *actor, const VEC_Vec *pos, FX_fx32 *out);
u32 FldAct_GetTileTypeInDir(FieldActor *actor, u32 dir);
// Returns a mask of the ACTOR_COLL_ bits, so several obstacles can be reported at once: 6 means
// tiles and another actor together, and 0 means that nothing blocks the way. Test single bits with
// & and not with ==.
u32 ActorRouteCollCheckCore(FieldActor *actor, const VEC_Vec *pos, s32 x, s32 y, s32 z, u32 dir);
u32 ActorRouteCollCheck(FieldActor *actor, s32 x, s32 y, s32 z, u32 dir);
u32 ActorRouteCollCheckOneTileInDir(FieldActor *actor, u32 dir);
BOOL IsGPosOutsideActorWalkArea(FieldActor *actor, s32 x, s32 z);
BOOL CheckBlockedCollPathToPosition(FieldActor *actor, u32 dir, const VEC_Vec *target);
BOOL CheckActorNewPosOtherActorCollision(FieldActor *actor, s32 x, s32 y, s32 z);
BOOL CheckAreaOverActor(FieldActor *actor, const s16 *gpos, s32 x0, s32 x1, s32 z0, s32 z1);
BOOL CheckActorVolumeOverGPos(FieldActor *actor, s32 x, s32 z, BOOL checkPrevious);
void FldAct_MoveWPosInDir(FieldActor *actor, u32 dir, FX_fx32 amount);
void FldAct_AddWPos(FieldActor *actor, const VEC_Vec *v);
// Once both tiles are equal, a search with checkPrevious finds the actor on its present tile only.
void SetActorInitialGPosToNowGPos(FieldActor *actor);
void FldAct_StepGPosInDir(FieldActor *actor, u32 dir);
BOOL FldAct_IsNearPlayer(FieldActor *actor);

// Collision bits.
enum : u32 {
  ACTOR_COLL_WALK_AREA = 1,
  ACTOR_COLL_TILES = 2,
  ACTOR_COLL_ACTOR = 4,
  ACTOR_COLL_HEIGHT = 8,
  ACTOR_COLL_BOUNDS = 16,
  // Not a bit of the mask but a fixed-point height: 0x14000 is 81920, and 81920 / 4096 is 20
  // units. As the enumeration is unsigned, comparing it directly with a negative FX_fx32
  // difference turns that into a huge number, so take the absolute value first.
  ACTOR_COLL_HEIGHT_LIMIT = 0x14000,
};

// The rail start position an actor keeps until the rail side takes it.
enum : u32 { RAIL_START_MARKER = 0xEFEFEFEF };
void SetRailActorFlag(FieldActor *actor);
void InitRailActor(FieldActor *actor, const ZoneNPC *entry);
void SetActorInitPositionRail(FieldActor *actor, const RailLocation *location);
// Counterpart of SetActorInitPositionRail. The result must be checked, since an actor without a
// stored start position has nothing to put into out.
BOOL GetActorInitPositionRail(FieldActor *actor, RailLocation *out);

// What the actors ask of the field's other parts.
BOOL FieldG3DMapper_GetTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *out);
BOOL FieldG3DMapper_IsPosOutOfBounds(FieldG3DMapper *mapper, const VEC_Vec *pos);
void FieldActorMovecode_InitEventTypeProcThunk(FieldActor *actor);
BOOL FieldActorMovecode_UpdateEventTypeProc(FieldActor *actor);
void ActorTerrainEffect_ApplyOnSet(FieldActor *actor);
void ActorTerrainEffect_ApplyAll(FieldActor *actor);
void ActorTerrainEffect_ApplyJumpStart(FieldActor *actor);
void ActorTerrainEffect_ApplyJumpEnd(FieldActor *actor);
void ActorTerrainEffect_ApplyMoveEnd(FieldActor *actor);
// With RailActor_UpdateMove, the rail counterpart of FldAct_InitMoveProcGrid and
// FldAct_UpdateMoveProcGrid. Actors on rails carry FLDACT_RAIL and hold a RailLocation in place of
// a tile position.
void RailActor_InitMove(FieldActor *actor);
void RailActor_UpdateMove(FieldActor *actor);
// Differs by two letters from SetActorInitPositionRail above and has the same parameters, so a
// mix-up compiles without a warning.
void SetActorInitedPositionRail(FieldActor *actor, const RailLocation *location);
void FldActSys_UpdateResourceLoader(FldActSys *sys);
void FldActSys_FinishAsyncMatLoad(FldActSys *sys);
BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys);

} // namespace QZ_NS
