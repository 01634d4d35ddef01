// One script run's shared state (ids, links to the game, text buffers and
// local work values), how script ids find their files, the zone set-up
// lists and the sub-event marks.
#pragma once
#include "base/qz_types.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct ScriptSubwork;
struct Field;
struct FieldActor;
struct MsgBGPrinter;

enum : u32 {
  SCRIPT_WORK_CHECK = 0x3643F,
  SCRIPT_LOCAL_FIRST = 0x8000,
  SCRIPT_LOCAL_COUNT = 100,
  SCRIPT_VARCOPY_FIRST = 0x8020,
  SCRIPT_VARCOPY_COUNT = 63,
  SCRIPT_PARENT_ACTOR_WK = 0x8011,
  SCRIPT_WORDSET_SLOTS = 28,
  SCRIPT_WORDSET_LENGTH = 64,
  SCRIPT_STRBUF_LENGTH = 1280,
  GLOBAL_SCRIPT_ROWS = 60,
  SCRIPT_SUB_EVENT_KINDS = 14,
  SCRIPT_ID_NONE = 0xFFFF,
  SCRIPT_TRAINER_STATES = 2,
  SCRIPT_TRAINER_STATE_BYTES = 40,
};

// Zone set-up list record kinds.
enum : u16 {
  ZONE_INIT_SCR_END = 0,
  ZONE_INIT_SCR_SCENE_CHANGE = 1,
  ZONE_INIT_SCR_INIT = 2,
  ZONE_INIT_SCR_NEW_LOAD = 3,
  ZONE_INIT_SCR_RELOAD = 4,
};

struct ScriptWork {
  u32 check;
  u16 scriptId;
  u16 heapId;
  FieldActor *parentActor;
  GameSystem *gameSystem;
  GameEvent *event;
  MsgBGPrinter *msgBgSys;
  Field *field;
  u32 reduced;
  u32 level;
  QJL_WordSet *wordSet;
  QJL_StrBuf *mainBuf;
  QJL_StrBuf *altBuf;
  void *signFont;
  void *userHeap;
  u8 seBits;
  // The trainers that spotted the player: each slot a sighting record and its
  // eye data's pointer, so aligned for pointers.
  alignas(void *) u8 trainerState[SCRIPT_TRAINER_STATES][SCRIPT_TRAINER_STATE_BYTES];
  u16 local[SCRIPT_LOCAL_COUNT];
  void *actorAnmProc;
  void *stadiumTrainers;
  ScriptSubwork *subwork;
};

// One row of the global script table: ids first..last use this file.
struct GlobalScriptRow {
  u16 firstId;
  u16 lastId;
  u16 scriptFile;
  u16 msgArc;
  u16 msgFile;
};

// What a script id resolves to.
struct ScriptFileRef {
  u32 index;
  u32 scriptFile;
  u32 msgArc;
  u32 msgFile;
};

ScriptWork *ScriptWork_Create(HeapID heap, GameSystem *gameSystem, GameEvent *event, u16 scriptId, u32 level);
void ScriptWork_Free(ScriptWork *work);
u16 *ScriptWork_GetWkAddr(ScriptWork *work, GameData *gameData, u16 id);
u16 ScriptWork_ResolveHybridValue(ScriptWork *work, u16 id);
BOOL ScriptWork_SetWkValue(ScriptWork *work, u16 id, u16 value);
u16 *ScriptWork_GetLocalWork(ScriptWork *work, u16 id);
void ScriptWork_SetParams(ScriptWork *work, u16 p0, u16 p1, u16 p2, u16 p3);
u16 *ScriptWork_CreateVarCopy(ScriptWork *work, HeapID heap);
void ScriptWork_RestoreVarCopy(ScriptWork *work, u16 *copy);

GameSystem *ScriptWork_GetGameSystem(ScriptWork *work);
GameEvent *ScriptWork_GetEvent(ScriptWork *work);
// Sets the actor that started the script; its id goes to local 0x8011.
void ScriptWork_SetParentActor(ScriptWork *work, FieldActor *actor);
FieldActor *ScriptWork_GetParentActor(ScriptWork *work);
// The field link taken afresh from the game system: the current field and,
// when there is one, its message background system.
void UpdateScriptFieldWk(ScriptWork *work);
Field *ScriptWork_GetFieldWork(ScriptWork *work);
// Trainer slot 0 or 1 of the script work (a ScriptWork), else none.
u8 *ScriptWork_GetTrainerState(void *work, u32 slot);
ScriptSubwork *ScriptWork_GetSubwork(ScriptWork *work);
QJL_WordSet *ScriptWork_GetWordSet(ScriptWork *work);
QJL_StrBuf *ScriptWork_GetMainStrBuf(ScriptWork *work);
QJL_StrBuf *ScriptWork_GetAltStrBuf(ScriptWork *work);
void ScriptWork_SetSignFont(ScriptWork *work, void *font);
void *ScriptWork_GetSignFont(ScriptWork *work);
u8 *ScriptWork_GetSEBitMask(ScriptWork *work);
u16 ScriptWork_GetSCRID(ScriptWork *work);
void **ScriptWork_GetUserHeapPtr(ScriptWork *work);
void *ScriptWork_GetUserHeap(ScriptWork *work);
void ScriptWork_FreeUserHeap(ScriptWork *work);
void ScriptWork_SetActorAnmProc(ScriptWork *work, void *proc);
void *ScriptWork_GetActorAnmProc(ScriptWork *work);
void ScriptWork_SetStadiumTrainers(ScriptWork *work, void *trainers);
void *ScriptWork_GetStadiumTrainers(ScriptWork *work);

BOOL FieldScript_IsVMFeatureSetReduced(u32 level);
// Clears the zone's own event state: flags 0-99 and work values 0x4000-0x401E.
void FieldScript_ResetMapLocalEvents(GameData *gameData);
BOOL FieldScript_CheckSCRID(u32 id);
ScriptFileRef FieldScript_ResolveSCRID(u32 zone, u32 id);

// Loads entry `index` of a script file (a table of u32 offsets, each
// counted from the byte after it, then byte code) into the machine, which
// keeps the data and its size. An offset or target outside the file loads
// nothing (one line naming the script) and answers FALSE.
BOOL FieldScript_LoadEntry(VM *vm, void *data, u32 size, u32 index, u32 scriptId);

// The zone set-up list between list and end: the script id of the next
// record of the kind at or after *at (*at moves past it), or none.
u16 FieldScript_GetInitSCRID(const u8 **at, const u8 *end, u16 kind);
// The scene-change script whose work value holds, or none.
u16 FieldScript_GetSceneChangeSCRID(GameData *gameData, const u8 *list, const u8 *end, u16 kind);

// What the script work reads of the field and its actors.
MsgBGPrinter *Field_GetMsgBGSys(Field *field);
u16 GetActorUID(FieldActor *actor);

void FieldScriptSubEvent_Register(u32 kind);
void FieldScriptSubEvent_Unregister(u32 kind);
BOOL FieldScriptSubEvent_IsRegistered(u32 kind);
void FieldScriptSubEvent_ResetAll(void);

} // namespace QZ_NS
