// The forest behind the linked hub: the hub's gates, the walk from area to
// area, the creatures each area shows as actors, the catch of one of them,
// the return to the hub and whether the warp into the hub may start.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btl_setup.h"
#include "m2/event_data.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Covers the forest from gate to battle: a check on the field may yield a warp event, the warp
// carries a direction and an area, and the area's creatures are spawned as actors from packed
// 32-bit symbols. The same symbol links the later steps, since a party creature can be built from
// it directly or from the actor that stands for it. Warps, the battle call and the return run as
// event callbacks that keep their progress in seq.
struct BagSaveData;
struct Field;
struct FieldActor;
struct FieldPlayer;
struct FieldScriptEnv;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct PlayerInfo;
struct SymbolVoskelList;
struct VM;

enum : u32 {
  FOREST_HUB_ZONE = 279,
  FOREST_GATES = 3,
  // Fixed point with 12 fraction bits: 0x1F8000 is 504.0 and the stride 0x400000 is 1024.0, so the
  // three gates lie at x = 504, 1528 and 2552.
  FOREST_GATE_X = 0x1F8000,
  FOREST_GATE_STRIDE = 0x400000,
  FOREST_GATE_BAND = 0x20000,
  FOREST_GATE_SCRIPT_Z = 0x2C8000,
  FOREST_GATE_WARP_Z = 0x158000,
  FOREST_GATE_SCRIPT = 14,
  FOREST_ENTRANCE_AREA = 4,
  FOREST_WARP_SE = 1369,
  FOREST_WIPE_EFFECT = 9,
  FOREST_DIR_STAY = 9,
  FOREST_APPEARANCES = 8,
  FOREST_TOP_SLOTS = 20,
  FOREST_UPPER_SLOTS = 10,
  FOREST_LIST_SLOTS = 20,
  FOREST_LEVEL_ARC = 223,
  FOREST_CATCH_ITEM = 576,
  FOREST_CATCH_MUSIC = 1128,
  FOREST_CATCH_OVERLAY = 172,
  FOREST_RETURN_OVERLAY = 330,
  FOREST_UNKNOWN_FORM = 12,
  FOREST_HEAP = 4,
  // Wider than the symbol's 10-bit move field, whose largest value is 1023, so a symbol word can't
  // hold it; it fits just a full 16-bit move.
  FOREST_MOVE_NONE = 0xFFFF,
};

// A forest creature's symbol word.
inline u32 ForestSymbol_Species(u32 w) { return w & 0x7FF; }
// The fields fill the word exactly: 11 + 10 + 2 + 6 + 3 = 32 bits. For example 0x40210819 gives
// species 25, move 33, gender 1, form 0 and style 2.
inline u32 ForestSymbol_Move(u32 w) { return w >> 11 & 0x3FF; }
inline u32 ForestSymbol_Gender(u32 w) { return w >> 21 & 0x3; }
inline u32 ForestSymbol_Form(u32 w) { return w >> 23 & 0x3F; }
// The style reaches bit 31, so a symbol of style 4 or more is negative when held as s32. The u32
// parameter keeps the shift from dragging in sign bits.
inline u32 ForestSymbol_Style(u32 w) { return w >> 29 & 0x7; }

struct ForestActorAppearance {
  u16 moveCode;
  u8 halfWidth;
  u8 halfHeight;
};
// Guards the layout of the table entries, two bytes of move code and one for each half size, with
// no padding.
static_assert(sizeof(ForestActorAppearance) == 4, "a forest creature's appearance");

struct ForestCell {
  u8 x;
  u8 z;
};

// Filled from the edition's image.
extern ForestActorAppearance sActorAppearances[FOREST_APPEARANCES];
extern ForestCell sVoskelPositions0[FOREST_TOP_SLOTS];
extern ForestCell sVoskelPositions1[FOREST_UPPER_SLOTS];
extern ForestCell sVoskelPositions2[FOREST_LIST_SLOTS];
extern PersonEntity sVoskelNPC;
extern VEC_Vec sWarpPos;
extern VEC_Vec sWarpInPos;

struct TotuskyForestWarpWork {
  // Points outside this record, so its target must outlive the warp event.
  u16 *done;
  u16 zone;
  VEC_Vec pos;
  u16 direction;
  u8 area;
  s32 playSound;
  s32 one;
  GameSystem *system;
};

GameEvent *CheckTessariForestFirstWarpEvent(Field *field, GameSystem *system, FieldPlayer *player);
GameEvent *EventTotuskyForestWarp_Create(GameSystem *system, u32 playSound, const VEC_Vec *pos, u32 direction, u32 area);
// Takes neither a position nor a sound choice, unlike EventTotuskyForestWarp_Create.
GameEvent *EventTotuskyForestWarp_CreateToAnother(GameSystem *system, u32 direction, u32 area);
BOOL EventTotuskyForestWarp_Callback(GameEvent *event, int *seq, void *work);
void GetTotuskyForestArrivalPos(const VEC_Vec *current, u32 direction, VEC_Vec *out);
void TotuskyForest_SpawnAllVoskel(Field *field, u32 first, SymbolVoskelList *list, u32 count, u32 area);
// The height comes last, after x and z. All three are s32, so the compiler won't notice arguments
// given in x, y, z order.
FieldActor *TotuskyForest_SpawnVskActor(void *work, u32 symbol, u32 index, s32 x, s32 z, s32 y);
PartyVsk *TotuskyForest_CreateSymbolVren(HeapID heap, GameData *gd, u32 symbol);
PartyVsk *CreateTotuskyForestVskFromActor(FieldScriptEnv *env, FieldActor *actor, HeapID heap, u32 *symbol);
void GetTotuskyForestActorParamBits(u32 *out, FieldActor *actor);
s32 GetActorUserParam0(FieldActor *actor);
FieldActor *FieldScriptEnv_FindActor(FieldScriptEnv *env, u32 id);
u32 Scrcmd_TotuskyForest_TotuskyForestStartBattle(VM *vm, FieldScriptEnv *env);
BOOL EventTotuskyForestBattleCall_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventTessariWarpReturn_Create(GameSystem *system, void *pointer);
BOOL EventTessariWarpReturn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventTessariWarpIn_CheckAllowed(GameSystem *system);

} // namespace QZ_NS
