// The field's actors: 64 records owned by the game data (people, objects and
// the player), attached to a field while it runs, each with its own task,
// movement code, appearance and work blocks.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Holds the actor records, the system that owns them and the calls that work on both. A ZoneNPC
// entry is turned into an FldActor in the system's array; the record points back to its system, to
// its task and to two function sets, one for movement and one for drawing. Those sets are shared,
// so what differs from actor to actor lives in the record and its work blocks. Flags sit in three
// separate words: the system's flags, the actor's status and its moveFlags. The system also holds
// pointers that belong to a running field, so they are usable only while one is attached.
struct Field;
struct GameData;
struct FieldG3DMapper;
struct FieldNoGridMapper;
struct FldActor;
struct FldActSys;
struct EventWork;

enum : u32 {
  FLDACT_PLAYER_ID = 255,
  // This and FLDACT_NO_SCRIPT fill all 16 bits of the u16 fields they are compared with. Compare
  // with the constant and not with -1: a u16 holding 0xFFFF widens to 65535, which is not equal to
  // the int -1.
  FLDACT_NO_OBJCODE = 0xFFFF,
  FLDACT_NO_SCRIPT = 0xFFFF,
  // The mark for no command is 255 and not -1, although the record's acmd field is signed.
  FLDACT_NO_ACMD = 255,
  FLDACT_TASK_PRIORITY = 128,
  FLDACT_MOVE_CODES = 86,
  // This is the length of FLDACT_DRAW_FUNCS, so a draw type is a valid index from 0 to 15 only,
  // while the model information byte it comes from could hold up to 255.
  FLDACT_DRAW_KINDS = 16,
  FLDACT_OVER_GPOS_MAX = 16,
  FLDACT_USER_PARAMS = 3,
  NPC_MDL_INFO_SIZE = 28,
  // This is 28 records of NPC_MDL_INFO_SIZE, 28 * 28 = 784. Record i starts at byte 28 * i, so the
  // last, 27, covers bytes 756 to 783. A change to the record size has to be carried over here.
  NPC_MDL_CACHE_SIZE = 784,
  NPC_MDL_CACHE_SEARCHED = 26,  // a count of this or more is not searched
  NPC_MDL_ARCHIVE = 48,
  FLDACT_DATA_ARCHIVE = 49,
  NPC_MDL_CACHE_ARCHIVE = 58,
  MOVE_CODE_FOLLOW_A = 48,
  MOVE_CODE_FOLLOW_B = 50,
};

// System flags.
enum : u32 {
  FLDACTSYS_DRAW_INITED = 1u << 0,
  // The sense is inverted: a set bit means shadows are off, so a zeroed flag word has them on.
  FLDACTSYS_NO_SHADOWS = 1u << 3,
  FLDACTSYS_ATTACHED = 1u << 4,
};

// Actor flags.
enum : u32 {
  // These bits belong to FldActor::status. They are plain u32 values that overlap the movement
  // flags, for example FLDACT_MOVE_STARTED and FLDACT_MV_DRAW_CREATED are both 2, so a mask handed
  // to the wrong flag function still compiles and touches an unrelated state.
  FLDACT_IN_USE = 1u << 0,
  FLDACT_MOVE_STARTED = 1u << 1,
  FLDACT_HIDDEN = 1u << 2,
  FLDACT_FACE_LOCKED = 1u << 3,
  FLDACT_ANIME_PAUSED = 1u << 4,
  FLDACT_KEEP_ON_SWAP = 1u << 5,
  // Like the other NO_ bits, this one switches something off when set, so a record with a cleared
  // status takes part in collision, height and attribute handling.
  FLDACT_NO_COLLISION = 1u << 7,
  FLDACT_NO_HEIGHT = 1u << 9,
  FLDACT_NO_ATTR = 1u << 10,
  FLDACT_NO_ATTR_OFFSET = 1u << 12,
  FLDACT_RAIL = 1u << 13,
};

// Movement flags.
enum : u32 {
  // These bits belong to FldActor::moveFlags and not to status.
  FLDACT_MV_SUSPENDED = 1u << 0,
  FLDACT_MV_DRAW_CREATED = 1u << 1,
  FLDACT_MV_DRAW_SUSPENDED = 1u << 2,
  FLDACT_MV_DISABLED = 1u << 3,
  FLDACT_MV_MOVING = 1u << 4,
  // Start and end have a bit each, apart from FLDACT_MV_MOVING, so the first and last moment of a
  // step can be told from the time in between. Jumps and commands have end bits of their own too.
  FLDACT_MV_START = 1u << 5,
  FLDACT_MV_END = 1u << 6,
  FLDACT_MV_JUMP_START = 1u << 7,
  FLDACT_MV_JUMP_END = 1u << 8,
  FLDACT_MV_ACMD_SET = 1u << 9,
  FLDACT_MV_ACMD_END = 1u << 10,
  FLDACT_MV_TERRAIN_REFRESH = 1u << 11,
  FLDACT_MV_HEIGHT_REFRESH = 1u << 12,
  FLDACT_MV_SHADOW = 1u << 14,
  FLDACT_MV_SHADOW_HIDDEN = 1u << 15,
  FLDACT_MV_REFLECTING = 1u << 17,
  FLDACT_MV_SPLASHED = 1u << 18,
  FLDACT_MV_IGNORE_DISABLE_ALL = 1u << 19,
  FLDACT_MV_ATTR_EFFECT_OFF = 1u << 20,
  FLDACT_MV_NO_LANDING_DUST = 1u << 21,
  // The mask comes to 0x4000 + 0x8000 + 0x20000 + 0x40000 = 0x6C000. Bit 16 is not part of it, and
  // neither are the switches FLDACT_MV_ATTR_EFFECT_OFF and FLDACT_MV_NO_LANDING_DUST. A new effect
  // state that should be dropped with the others has to be added here.
  FLDACT_MV_EFFECTS = FLDACT_MV_SHADOW | FLDACT_MV_SHADOW_HIDDEN | FLDACT_MV_REFLECTING | FLDACT_MV_SPLASHED,
};

// Byte 3 the draw type, 11 and 12 the collision size, 13-15 the position
// offset, from 16 the resource group; the rest is the draw side's.
struct NPCMdlInfo {
  // Kept as raw bytes, so the struct itself asks for no alignment. Code that reads 16-bit values
  // out of it depends on where the record is placed.
  u8 bytes[NPC_MDL_INFO_SIZE];
};
enum : u32 {
  NPC_MDL_DRAW_TYPE = 3,
  NPC_MDL_COLL_W = 11,
  NPC_MDL_COLL_H = 12,
  // Three bytes, one per axis, which the actor keeps as s8. They have to be read as signed: 0xFE
  // means -2 and not 254.
  NPC_MDL_POS_OFFSET = 13,
  // The group runs from here to the end of the record, 28 - 16 = 12 bytes. Read as the 3D kind's
  // five s16s it uses bytes 16 to 25.
  NPC_MDL_RSC_GROUP = 16,
};

// One movement code's behaviour. Actors hold a const pointer to such a set, so several may share
// it and nothing about a single actor can be stored here.
struct MoveCodeFuncs {
  u32 code;
  void (*init)(FldActor *actor, u32 value);
  // Takes no value, unlike the other three, so whatever init was told has to be kept in the actor
  // if the later calls need it.
  void (*move)(FldActor *actor);
  void (*remove)(FldActor *actor, u32 value);
  void (*ret)(FldActor *actor, u32 value);
};

// The drawing counterpart of MoveCodeFuncs, chosen by the model's draw type and not by the
// movement code. Either set can therefore be exchanged while the other stays.
struct FldActDrawFuncs {
  void (*onCreate)(FldActor *actor);
  void (*update)(FldActor *actor);
  void (*remove)(FldActor *actor);
  void (*suspend)(FldActor *actor);
  void (*wakeUp)(FldActor *actor, u32 value);
  u16 (*getBlActIdx)(FldActor *actor, u32 value);
};

// One actor's whole state. The record is held by value in the system's array, so its address stays
// the same while the array lives, but a slot can be taken by another actor later. A pointer kept
// across frames needs its identity checked.
struct FldActor {
  u32 status;
  u32 moveFlags;
  u16 uniqueId;
  u16 zoneId;
  // The model information, collision size, position offset and draw functions further down all
  // follow from this code. Writing this field alone would leave them describing the previous
  // model.
  u16 objCode;
  u16 moveCode;
  u16 eventType;
  u16 spawnFlag;
  u16 scriptId;
  u16 defaultDir;
  s16 facingDir;
  s16 motionDir;
  s16 lastFaceDir;
  s16 lastMotionDir;
  // Zone entries carry these as u16 and the record keeps them as s16, so 0xFFFF in the data reads
  // back as -1. SetActorUserParam takes an s32, of which only 16 bits fit. The index runs from 0
  // to 2.
  s16 params[FLDACT_USER_PARAMS];
  s16 acmd;
  s16 acmdState;
  s16 anmStatus;
  // Signed here but u16 in the zone entry, so an entry value of 0xFFFF becomes -1 and not a very
  // wide area.
  s16 walkWidth;
  s16 walkHeight;
  // Three tile positions are kept side by side: the default one, the initial one and the current
  // one. Each coordinate is an s16 while the setters take s32, so values outside -32768 to 32767
  // do not survive.
  s16 defaultGrid[3];
  s16 initialGrid[3];
  s16 currentGrid[3];
  VEC_Vec wpos;
  // The offsets are stored apart from wpos, so an actor can be shown displaced without its world
  // position changing. Code that needs the displaced place has to add them itself or ask for the
  // sum.
  VEC_Vec wposOffset;
  VEC_Vec outerDrawOffset;
  VEC_Vec attrDrawOffset;
  u32 cachedTile;
  u32 cachedTileInitial;
  // The actor's own copies of the values that model information bytes 11 to 15 provide, so they
  // can be read without going back to mdlInfo.
  u8 collisionWidth;
  u8 collisionHeight;
  s8 posOffset[3];
  QJL_TCB *task;
  FldActSys *system;
  const MoveCodeFuncs *moveFuncs;
  const FldActDrawFuncs *drawFuncs;
  // The four work blocks are raw bytes whose users lay their own structs over them. They follow
  // pointers and have sizes of 32, 16, 16 and 32, which keeps each one aligned for word access. A
  // small field inserted between them would break that.
  u8 posBlock[32];
  u8 moveSubProcWork[16];
  u8 moveCmdWork[16];
  u8 blActWork[32];
  // A full copy and not a pointer into the cache, so clearing the cache leaves the actor's
  // information intact.
  NPCMdlInfo mdlInfo;
};

struct FldActSys {
  u32 flags;
  // FldActSys_Create takes the capacity as a u32 but it is kept in 16 bits, so 65535 is the most
  // it can express.
  u16 capacity;
  s16 liveCount;
  // Two heaps with different lifetimes: this one serves the system, fieldHeap comes with the
  // attached field. Memory from fieldHeap must not be relied on after that field has gone.
  u16 heap;
  u16 fieldHeap;
  u16 taskPriority;
  QJL_ArcTool *dataArc;
  QJL_ArcTool *configArc;
  FldActor *actors;
  void *tcbWork;
  QJL_TCBMgr *tcbMgr;
  void *billboardActor;
  void *g3dSystem;
  void *saveArea;  // the strength rocks' saved places
  GameData *gameData;
  FieldG3DMapper *mapper;
  FieldNoGridMapper *noGridMapper;
  Field *field;
  // A pointer and not a copy, so a reader sees the angle as it is now. The u16 it points to has to
  // outlive its use here.
  const u16 *cameraAngle;
  u8 *mdlCache;
  u32 loadedCount;
};

// A zone's person or object as its event data lists it (36 bytes): position
// kind 0 places it on the grid, 1 on a rail (bytes 28-35 the rail position).
struct ZoneNPC {
  u16 uniqueId, objCode, moveCode, eventType, spawnFlag, scriptId, dir;
  u16 params[FLDACT_USER_PARAMS];
  u16 walkWidth, walkHeight;
  // Decides how the last eight bytes are read. For a rail entry gx, gz and y are not a grid
  // position, so check this before using them.
  u32 posKind;
  u16 gx, gz;
  // A fixed-point height, where 4096 is 1.0, while gx and gz beside it are whole tiles.
  FX_fx32 y;
};
// Entries are read straight from event data and stepped through as an array, so the layout must
// stay exact: ten u16s with the parameters, two for the walk area, 24 bytes in all, then 4 for
// posKind, 4 for gx and gz and 4 for y.
static_assert(sizeof(ZoneNPC) == 36);

// Which zone's rock keeps its pushed place in which save slot.
struct ReloadableStrengthRock {
  // The zone and the unique id form the key together, as a unique id alone does not name the zone.
  u16 zoneId, uniqueId, slot;
};
enum : u32 {
  STRENGTH_ROCK_SLOTS = 30,
  // Equal to the number of slots, so it is one past the last valid slot, 29. A test for slot <
  // STRENGTH_ROCK_SLOTS rejects it along with other bad values; using it as an index would go past
  // the end.
  STRENGTH_ROCK_NO_SLOT = 30,
  // More rows than slots, so the rows cannot all have a valid slot of their own. A slot number by
  // itself need not tell which rock it belongs to.
  RELOADABLE_STRENGTH_ROCK_ROWS = 36,
  // The range up to OBJCODE_WORK_LAST spans 177 - 162 + 1 = 16 codes. These are resolved through
  // EventWork to the code that is really worn.
  OBJCODE_WORK_FIRST = 162,
  OBJCODE_WORK_LAST = 177,
  OBJCODE_WORK_VALUE = 0x4020,
  OBJCODE_UNKNOWN = 10,
  OBJCODE_SIZED = 185,
  OBJCODE_STRENGTH_ROCK = 109,
  ZONE_NPC_GRID = 0,
  ZONE_NPC_RAIL = 1,
};
extern ReloadableStrengthRock RELOADABLE_STRENGTH_ROCKS[RELOADABLE_STRENGTH_ROCK_ROWS];

// The system.
FldActSys *FldActSys_Create(HeapID heap, u32 capacity, void *saveArea);
void FldActSys_Free(FldActSys *sys);
void FldActSys_AttachField(FldActSys *sys, HeapID fieldHeap, GameData *gd, Field *field, FieldG3DMapper *mapper,
                           FieldNoGridMapper *noGridMapper);
void FldActSys_DetachField(FldActSys *sys);
void FldActSys_FreeFieldResources(FldActSys *sys);
void FieldAcmdTCB_DeleteDrawSys(FldActSys *sys);
// The system has a pointer field for this angle, so pass storage that lasts as long as drawing
// does and not a local variable.
void FldActSys_InitDraw(FldActSys *sys, const u16 *cameraAngle);
void FldActSys_SetDrawInited(FldActSys *sys, BOOL on);
BOOL FldActSys_IsDrawInited(FldActSys *sys);
u16 FldActSys_GetCameraAngle(FldActSys *sys);
void FldActSys_BindFieldBlAct(FldActSys *sys, void *billboardActor);
void *FldActSys_GetFieldBillboardActor(FldActSys *sys);
void FldActSys_BindActorG3DSystem(FldActSys *sys, void *g3dSystem);
void *FldActSys_GetFieldBlAct(FldActSys *sys);
u32 GetActorLimit(FldActSys *sys);
u16 FldActSys_GetTaskPriority(FldActSys *sys);
HeapID FldActSys_GetFieldHeapID(FldActSys *sys);
QJL_TCBMgr *GetMMSysTCBMgr(FldActSys *sys);
QJL_ArcTool *GetMMSysDataArcHandle(FldActSys *sys);
FieldG3DMapper *GetMMSysG3DMapper(FldActSys *sys);
FieldNoGridMapper *FldActSys_GetNoGridMapper(FldActSys *sys);
Field *GetMMSysField(FldActSys *sys);
void IncrementMMSysActorCount(FldActSys *sys);
void FldActSys_DecrementActorCount(FldActSys *sys);
void FldActSys_SetFlag(FldActSys *sys, u32 mask);
void ClearMMSysFlag(FldActSys *sys, u32 mask);
u32 CheckMMSysFlag(FldActSys *sys, u32 mask);
u32 CheckActorMMSysFlag(FldActor *actor, u32 mask);
void FldActSys_SetShadowsEnabled(FldActSys *sys, BOOL on);
BOOL FldActSys_AreShadowsEnabled(FldActSys *sys);
void FldActSys_Update(FldActSys *sys);
void FldActSys_FinishAsyncMatLoadSafe(FldActSys *sys);
void FldActSys_ForceFullSync(FldActSys *sys);
// The system has no cursor field, so the position of the walk is in the caller's index. Each loop
// needs its own actor and index variables, also when loops are nested.
BOOL NextActor(FldActSys *sys, FldActor **actor, u32 *index);
FldActor *GetPtrToFirstFreeActorSlot(FldActSys *sys);
void FldActSys_SuspendAllActors(FldActSys *sys);
void FldActSys_WakeUpAllActors(FldActSys *sys);
void FldActSys_DeleteAllActors(FldActSys *sys);
void DeleteAllActors(FldActSys *sys);
void DeleteActor(FldActor *actor);
void DisableAllActorsMovement(FldActSys *sys);
void EnableAllActorsMovement(FldActSys *sys);
void LoadMModelSystemInfoCache(FldActSys *sys, u32 fileId);
void FldActSys_ClearCache(FldActSys *sys);
u32 GetMMSysMdlInfoCacheEntryCount(FldActSys *sys);
void GetMMSysMdlInfoCacheEntry(FldActSys *sys, u32 index, NPCMdlInfo *out);
void GetNPCMdlInfoForOBJCODE(FldActSys *sys, u16 objCode, NPCMdlInfo *out);

// The actor's task and its life.
void FldAct_AddTask(FldActSys *sys, FldActor *actor);
void RemoveActorTCB(FldActor *actor);
void FldAct_Update(FldActor *actor);
void FldAct_SetupMoveCode(FldActor *actor);
void FldAct_InitMoveProc(FldActor *actor);
void FldAct_Reset(FldActor *actor);

// Identity.
u16 GetActorUID(FldActor *actor);
void SetMMDLActorUID(FldActor *actor, u16 id);
u16 GetActorZoneID(FldActor *actor);
void SetActorZoneID(FldActor *actor, u16 zone);
u16 FldAct_GetObjCode(FldActor *actor);
void FldAct_SetObjCode(FldActor *actor, u16 code);
u16 GetActorMoveCode(FldActor *actor);
void SetActorMoveCode(FldActor *actor, u16 code);
u16 GetActorEvType(FldActor *actor);
void SetActorEvType(FldActor *actor, u16 type);
u16 GetActorSpawnFlag(FldActor *actor);
void SetActorSpawnFlag(FldActor *actor, u16 flag);
u16 FldAct_GetSCRID(FldActor *actor);
void SetActorSCRID(FldActor *actor, u16 id);
BOOL GetActorSCRIDIsMinusOne(FldActor *actor);

// Directions.
u16 GetDefaultActorDir(FldActor *actor);
void SetActorFaceDir(FldActor *actor, s32 dir);
void CheckSetActorFaceDir(FldActor *actor, s32 dir);
s32 GetActorFaceDir(FldActor *actor);
s32 GetActorLastFaceDir(FldActor *actor);
void SetActorMotionDir(FldActor *actor, s32 dir);
s32 GetActorMotionDir(FldActor *actor);
void ChangeActorDirection(FldActor *actor, s32 dir);
void SetAllActorDirToDefault(FldActor *actor);
void SetActorUserParam(FldActor *actor, s32 value, u32 index);
s32 GetActorUserParam(FldActor *actor, u32 index);

// Walk area and grid.
void SetActorAreaW(FldActor *actor, s32 width);
void SetActorAreaH(FldActor *actor, s32 height);
s32 GetActorWalkAreaW(FldActor *actor);
s32 GetActorWalkAreaH(FldActor *actor);
s32 GetActorDefaultGPosX(FldActor *actor);
s32 GetActorDefaultGPosZ(FldActor *actor);
void SetActorDefaultGPosX(FldActor *actor, s32 v);
void SetActorDefaultGPosY(FldActor *actor, s32 v);
void SetActorDefaultGPosZ(FldActor *actor, s32 v);
s32 FldAct_GetInitGPosX(FldActor *actor);
s32 FldAct_GetInitGPosY(FldActor *actor);
s32 FldAct_GetInitGPosZ(FldActor *actor);
void SetActorInitialGPosX(FldActor *actor, s32 v);
void SetActorInitialGPosY(FldActor *actor, s32 v);
void SetActorInitialGPosZ(FldActor *actor, s32 v);
s32 GetGPosX(FldActor *actor);
s32 FldAct_GetGPosY(FldActor *actor);
s32 GetGPosZ(FldActor *actor);
void SetActorGPosX(FldActor *actor, s32 v);
void SetActorGPosY(FldActor *actor, s32 v);
void SetActorGPosZ(FldActor *actor, s32 v);
void FldAct_GetGPos(FldActor *actor, s32 *x, s32 *y, s32 *z);
void adjustXPos(FldActor *actor, s32 amount);
void adjustYPos(FldActor *actor, s32 amount);
void adjustZPos(FldActor *actor, s32 amount);

// World positions and offsets.
VEC_Vec *GetMModelWPosPtr(FldActor *actor);
void CopyActorWPos(FldActor *actor, VEC_Vec *out);
void SetActorWPosValue(FldActor *actor, const VEC_Vec *pos);
FX_fx32 GetActorPosY(FldActor *actor);
void CopyActorWPosOffset(FldActor *actor, VEC_Vec *out);
void SetActorWPosOffset(FldActor *actor, const VEC_Vec *v);
void FldAct_GetOuterDrawOffset(FldActor *actor, VEC_Vec *out);
void FldAct_SetOuterDrawOffset(FldActor *actor, const VEC_Vec *v);
void FldAct_GetAttrDrawOffset(FldActor *actor, VEC_Vec *out);
void FldAct_SetAttrDrawOffset(FldActor *actor, const VEC_Vec *v);
void CopyActorPosOffset(FldActor *actor, VEC_Vec *out);
void CopyActorPosAllAdd(FldActor *actor, VEC_Vec *out);
void SetActorWPosAll(FldActor *actor, const VEC_Vec *pos, s32 faceDir);
void SetActorGPos(FldActor *actor, s32 x, s32 y, s32 z, s32 faceDir);

// Tiles and collision size.
void SetCachedTileUnderActor(FldActor *actor, u32 tile);
u32 GetCachedTileUnderActor(FldActor *actor);
void SetCachedOrigYTileUnderActor(FldActor *actor, u32 tile);
u32 GetCachedOrigYTileUnderActor(FldActor *actor);
u32 GetActorCollWidth(FldActor *actor);
u32 GetActorCollHeight(FldActor *actor);

// Commands and drawing.
s32 FldAct_GetAcmd(FldActor *actor);
void SetNextActorAcmd(FldActor *actor, s32 acmd);
s32 FldAct_GetAcmdState(FldActor *actor);
void FldAct_SetAcmdState(FldActor *actor, s32 state);
void FieldActor_NextAcmdState(FldActor *actor);
void FldAct_SetAnmStatus(FldActor *actor, s32 status);
s32 FldAct_GetAnmStatus(FldActor *actor);
void *FldAct_GetFieldBlAct(FldActor *actor);
FldActSys *GetActorMModelSystem(FldActor *actor);
NPCMdlInfo *GetActorMdlInfo(FldActor *actor);
void *GetNPCMdlInfoG2DRscGroup(NPCMdlInfo *info);
void *GetNPCMdlInfoG3DRscGroup(NPCMdlInfo *info);

// Work blocks.
void *GetNPCRailPosPtrAddr(FldActor *actor);
// Here and in the other work block calls, size is a byte count that has to fit the block: 32 for
// the position block, 16 for moveSubProcWork and moveCmdWork, 32 for blActWork. A larger size
// would run into the next field of the record.
void *ClearActorPositionBlock(FldActor *actor, u32 size);
void *FldAct_InitMoveSubProcWork(FldActor *actor, u32 size);
void *FldAct_GetMoveSubProcWork(FldActor *actor);
void *FldAct_InitMoveCmdWork(FldActor *actor, u32 size);
void *FldAct_GetMoveCmdWork(FldActor *actor);
void *FldAct_ResetBlActWork(FldActor *actor, u32 size);
void *FldAct_GetBlActWorkPtr(FldActor *actor);

// The function sets.
const MoveCodeFuncs *GetMoveCodeExecutorFunction(u32 code);
void UpdateActorMoveCodeExecutor(FldActor *actor);
// The four MoveCodeNone functions have the signatures of the four MoveCodeFuncs members, so they
// can fill a set whose code has nothing to do.
void MoveCodeNone_Init(FldActor *actor, u32 value);
void MoveCodeNone_Move(FldActor *actor);
void MoveCodeNone_Delete(FldActor *actor, u32 value);
void MoveCodeNone_Return(FldActor *actor, u32 value);
const FldActDrawFuncs *FldAct_GetMainVTableAddr(u32 drawType);
void FldAct_LoadVTable(FldActor *actor);
void FldAct_CallMoveInitProc(FldActor *actor, u32 value);
void FldAct_CallMoveProc(FldActor *actor);
void FldAct_CallMoveDeleteProc(FldActor *actor, u32 value);
void FldAct_CallMoveReturnProc(FldActor *actor, u32 value);
void FldAct_InvokeOnCreateCallback(FldActor *actor);
void FldAct_InvokeUpdateCallback(FldActor *actor);
void FldAct_InvokeDeleteCallback(FldActor *actor);
void FldAct_InvokeSuspendCallback(FldActor *actor);
void FldAct_InvokeWakeUpCallback(FldActor *actor, u32 value);
u16 FldAct_GetBlActIdx(FldActor *actor, u32 value);

// Flags.
void SetActorFlag(FldActor *actor, u32 mask);
void ClearActorFlag(FldActor *actor, u32 mask);
// The result is a u32 and not a BOOL. Test it for nonzero and do not compare it with TRUE, since a
// mask may have any bit or several.
u32 CheckActorFlag(FldActor *actor, u32 mask);
void SetActorMovementFlag(FldActor *actor, u32 mask);
void ClearActorMovementFlag(FldActor *actor, u32 mask);
u32 CheckActorMovementFlag(FldActor *actor, u32 mask);
u32 GetActorMovementFlags(FldActor *actor);
BOOL FldAct_IsInUse(FldActor *actor);
BOOL IsActorHidden(FldActor *actor);
void SetActorHidden(FldActor *actor, BOOL on);
// Takes the positive sense, while the stored flag is FLDACT_NO_COLLISION. The height and attribute
// setters below take the disabled sense instead, so TRUE does not mean the same for all of them.
void SetActorCollisionEnabled(FldActor *actor, BOOL on);
void FldAct_SetHeightCalcDisabled(FldActor *actor, BOOL on);
BOOL FldAct_IsHeightCalcDisabled(FldActor *actor);
void SetActorFlag32(FldActor *actor, BOOL on);
void FldAct_SetMapAttrDisabled(FldActor *actor, BOOL on);
BOOL FldAct_IsMapAttrDisabled(FldActor *actor);
BOOL FldAct_CheckStatusBitAttrOffsetOff(FldActor *actor);
BOOL FldAct_IsDrawCreated(FldActor *actor);
void FldAct_SetDrawCreated(FldActor *actor);
void FldAct_ClearDrawCreated(FldActor *actor);
void DisableActorMovement(FldActor *actor);
void EnableActorMovement(FldActor *actor);
BOOL IsActorMovementDisabled(FldActor *actor);
void FldAct_SetMoving(FldActor *actor);
void FldAct_ClearMoving(FldActor *actor);
BOOL IsActorFlag16(FldActor *actor);
void FldAct_SetMoveStart(FldActor *actor);
void FldAct_ClearMoveEnd(FldActor *actor);
BOOL FldAct_CheckAcmdSet(FldActor *actor);
void FldAct_SetReflectingFlag(FldActor *actor, BOOL on);
BOOL FldAct_CheckReflectingFlag(FldActor *actor);
void FldAct_SetSplashed(FldActor *actor, BOOL on);
BOOL FldAct_IsSplashed(FldActor *actor);
void FldAct_SetIgnoreDisableAll(FldActor *actor, BOOL on);
BOOL isBit19Set(FldActor *actor);
void FldAct_SetMoveBitAttrEffectOff(FldActor *actor, BOOL on);
void FldAct_SetLandingDustDisabled(FldActor *actor, BOOL on);
BOOL FldAct_IsLandingDustDisabled(FldActor *actor);
void FldAct_ClearEffectFlags(FldActor *actor);
BOOL FldAct_IsDrawReady(FldActor *actor);
BOOL FieldAcmdTCB_CheckAnimePaused(FldActor *actor);

// Appearance and movement changes.
void LoadInfoForNewActorModelID(FldActSys *sys, u16 objCode, FldActor *actor);
void FldAct_UpdateBlInfoForNewObjCode(FldActor *actor, u16 objCode);
void FldAct_RefreshTerrainEffects(FldActor *actor);
void FldAct_CreateDraw(FldActor *actor);
void ChangeActorMoveCodeSeq(FldActor *actor, u16 moveCode);

// Identity checks and queries.
void FldAct_GetIdentity(FldActor *actor, u16 *out);
BOOL FldAct_CheckIdentity(FldActor *actor, const u16 *identity);
FldActor *FindFieldActor(FldActSys *sys, u16 uniqueId);
FldActor *FindPlayerFieldActor(FldActSys *sys);
FldActor *FindActorByMoveCode(FldActSys *sys, u16 code);
// Has room for 16 actors, fewer than the system's 64, so code that fills it has to stop at
// FLDACT_OVER_GPOS_MAX. Only the first count entries are meaningful.
struct FldActorList {
  u32 count;
  FldActor *actors[FLDACT_OVER_GPOS_MAX];
};
u32 GetAllActorsOverGPos(FldActSys *sys, s32 x, s32 z, BOOL withInitial, FldActorList *out);
FldActor *GetFirstActorOnGPos(FldActSys *sys, s32 x, s32 z, BOOL withInitial);
// Here x and z are tiles, but y and range are fixed point: a range of two units is passed as 8192
// and not as 2.
FldActor *FindActorByGPos(FldActSys *sys, s32 x, s32 z, FX_fx32 y, FX_fx32 range, BOOL withInitial);
BOOL FldAct_CheckObjCodeShared(FldActor *actor, u16 objCode);
u32 EvType_GetSightType(u32 eventType);

// Creation from zone data and the strength rocks' saved places.
FldActor *CreateNewActorByEntity(FldActSys *sys, const ZoneNPC *entry, u16 zoneId, EventWork *work);
// Takes no EventWork, which ResolvePossibleWKOBJCODE needs, so entries with a code from 162 to 177
// belong with CreateNewActorByEntity instead.
FldActor *CreateNewActorByEntityNoWKOBJCODE(FldActSys *sys, const ZoneNPC *entry, u16 zoneId);
FldActor *CreateNewActorByParam(FldActSys *sys, s32 gx, s32 gz, u32 dir, u16 uniqueId, u16 objCode, u16 moveCode,
                                u16 zoneId);
void SpawnAllZoneNPCs(FldActSys *sys, const ZoneNPC *entries, u16 zoneId, u32 count, EventWork *work);
FldActor *SpawnZoneNPCByUID(FldActSys *sys, const ZoneNPC *entries, u16 zoneId, u32 count, EventWork *work,
                            u16 uniqueId);
BOOL IsNPCSCRID0xFFFF(const ZoneNPC *entry);
BOOL CheckNPCSpawnFlag(EventWork *work, u16 flag);
u16 ResolvePossibleWKOBJCODE(EventWork *work, u16 code);
u16 GetWKOBJCODENPCOBJCODE(EventWork *work, u16 code);
void InitNewActor(FldActor *actor, FldActSys *sys, u16 zoneId);
void LoadZoneNPCParamsToMMDL(FldActor *actor, const ZoneNPC *entry);
void LoadActorParamsByZoneNPC(FldActor *actor, const ZoneNPC *entry, EventWork *work, FldActSys *sys);
void SetupNPCPositionBasic(FldActor *actor, const ZoneNPC *entry);
void InitActorZoneNPCGridPositon(FldActor *actor, const ZoneNPC *entry);
void SetupActorOnRailIfRail(FldActor *actor, const ZoneNPC *entry);
// The entry is not const here, unlike in the creation calls: this is for changing an entry's place
// before it is used.
void ZoneNPC_SetGridPos(ZoneNPC *entry, u16 gx, u16 gz, FX_fx32 y);
void FldAct_Transplant(FldActor *actor, const ZoneNPC *entry);
BOOL IsNPCStrengthRock(u16 objCode);
u32 GetStrengthRockSaveDataPositionSlotID(u16 zoneId, u16 uniqueId);
u32 GetActorSaveDataPositionSlotID(FldActor *actor);
BOOL IsStrengthRockLastPositionInSaveData(FldActSys *sys, u32 slot);
BOOL IsActorLastPositionInSaveData(FldActor *actor);
// The BOOL tells whether there was a place to load, so look at it before using the vector.
BOOL LoadSaveDataStrengthRockPosition(FldActor *actor, VEC_Vec *out);
void SaveActorStrengthRockPosition(FldActor *actor);
BOOL IsSavedStrengthRockAtPos(FldActSys *sys, const VEC_Vec *pos);

// Neighbours these call.
void InitRailActor(FldActor *actor, const ZoneNPC *entry);
void SetActorInitedPositionRail(FldActor *actor, const void *railPos);
BOOL CheckActorVolumeOverGPos(FldActor *actor, s32 x, s32 z, BOOL withInitial);
void FldAct_FreeAcmd(FldActor *actor);
BOOL CheckRecalcActorY(FldActor *actor);
void FldAct_InitMoveProcGrid(FldActor *actor, u32 value);
void FldAct_UpdateMoveProcGrid(FldActor *actor);
void RailActor_InitMove(FldActor *actor, u32 value);
void RailActor_UpdateMove(FldActor *actor);
void FldBillboardActor_Exit(FldActSys *sys);
void FieldActorG3DSystem_Delete(FldActSys *sys);
struct BlActSys;
struct FieldG3DObjSystem;
void FldActSys_InitBillboardActor(FldActSys *sys, BlActSys *billboards, u32 resources);
void FldActSys_LoadCachedBillboardActor(FldActSys *sys);
void FldActSys_LoadStaticBillboardActor(FldActSys *sys, u16 objCode);
void FieldActorG3DSystem_Create(FldActSys *sys, FieldG3DObjSystem *objects);
void FldActSys_UpdateResourceLoader(FldActSys *sys);
void FldActSys_FinishAsyncMatLoad(FldActSys *sys);
BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys);

// The draw kinds by model information byte 3.
extern const FldActDrawFuncs *FLDACT_DRAW_FUNCS[FLDACT_DRAW_KINDS];
extern char field_actor_sFileName[32];

}  // namespace QZ_NS
