// What the tower dungeon's plug-in uses of the dungeon gimmick: its walls,
// layout queries, person scripts and the room, floor, door, machine, lift
// and battle events.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;
struct InfinityDungeon;
struct ScriptWork;

InfinityDungeon *InfinityDungeonGimmick_GetDungeon(Field *field);
u32 InfinityDungeon_GetVersion(InfinityDungeon *dungeon);
void InfinityDungeon_CreateCurrentWalls(InfinityDungeon *dungeon);
u32 InfinityDungeon_GetGoalFloor(InfinityDungeon *dungeon);
BOOL InfinityDungeon_IsBelowGoal(InfinityDungeon *dungeon);
u32 InfinityDungeon_CountTrainers(InfinityDungeon *dungeon);
u32 InfinityDungeon_GetTrainerId(InfinityDungeon *dungeon, u8 place);
BOOL InfinityDungeon_IsTargetSlot(InfinityDungeon *dungeon, u8 place);
u32 InfinityDungeon_GetCurrentRoomKind(InfinityDungeon *dungeon);
u32 InfinityDungeon_GetRoomNpcCount(u32 roomKind);
u16 InfinityDungeon_GetNpcScript(InfinityDungeon *dungeon, u16 objCode, u8 place);
u16 InfinityDungeon_GetNpcScriptByResult(InfinityDungeon *dungeon, u16 objCode, u16 outcome);
u32 InfinityDungeon_FindSpecialTrainer(u16 trainer);
// The dungeon's two stored 16-bit run values (0 and 1).
u16 InfinityDungeon_GetRunValue(InfinityDungeon *dungeon, u32 which);

// The room and floor changes are called on the script work itself.
void InfinityDungeonGimmick_CallRoomChange(ScriptWork *work, GameSystem *system, InfinityDungeon *dungeon, u16 a,
                                           u16 c, u16 b);
void InfinityDungeonGimmick_CallFloorChange(ScriptWork *work, GameSystem *system, InfinityDungeon *dungeon,
                                            u16 floor);
GameEvent *InfinityDungeonGimmick_CreateDoorEvent(GameSystem *system, Field *field, u16 b, u16 a);
GameEvent *InfinityDungeonGimmick_CreateMachineEvent(GameSystem *system, Field *field);
GameEvent *InfinityDungeonGimmick_CreateLiftEvent(GameSystem *system, Field *field);
GameEvent *InfinityDungeon_CreateBattleEvent(GameSystem *system, InfinityDungeon *dungeon, u8 place);

}  // namespace QZ_NS
