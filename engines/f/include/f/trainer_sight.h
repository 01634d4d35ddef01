// Trainer sight and approach: whether an undefeated trainer sees the
// player along its line, the encounter script it starts with the trainers
// that take part, the task that walks a trainer up to the player, and the
// look-around behaviours of trainer types 4, 5 and 6.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct PlayerAvatar;
struct SysTask;

enum : u32 {
  TRAINER_ENCOUNTER_SCRIPT = 3928,
  TRAINER_BATTLE_SINGLE = 0,
  TRAINER_BATTLE_DOUBLE = 1,
  TRAINER_BATTLE_TWO_TRAINERS = 2,
  TRAINER_APPROACH_PRIORITY = 255,
};

struct ApproachingTrainer {
  s32 distance;
  s32 direction;
  s32 scriptID;
  s32 trainerID;
  s32 doubleBattle;
  MapObject *trainer;
};

BOOL FieldSystem_CheckForTrainersWantingBattle(FieldSystem *fieldSystem, BOOL doubleBattlePossible);
s32 MapObject_GetDistanceToPlayer(MapObject *trainer, PlayerAvatar *playerAvatar, s32 direction, s32 range);
u32 MapObject_GetTrainerID(const MapObject *object);
BOOL FieldSystem_IsTrainerDefeated(FieldSystem *fieldSystem, MapObject *object);
SysTask *TrainerEncounter_StartApproachingTrainerTask(FieldSystem *fieldSystem, MapObject *trainer,
                                                      PlayerAvatar *playerAvatar, s32 direction, s32 distance,
                                                      s32 battleKind, s32 slot);
BOOL TrainerEncounter_IsApproachingTrainerTaskDone(SysTask *task);
void TrainerEncounter_FreeApproachingTrainerTask(SysTask *task);
void MapObject_InitTrainerTypeBehavior(MapObject *object);
BOOL MapObject_RunTrainerTypeBehavior(MapObject *object);

}  // namespace QZ_NS
