// Trainer sight: after each of the player's steps an unbeaten trainer whose
// straight line reaches the player engages, alone, with its pair or beside
// a second trainer; the approach task walks each one up to the player.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct MapObjectManager;
struct PlayerAvatar;
struct SysTask;

enum : u32 {
  TRAINER_ENGAGE_SCRIPT = 3739,
  TRAINER_APPROACH_PRIORITY = 255,
};

// Battle kinds of an engaged-trainer slot.
enum : u32 {
  TRAINER_BATTLE_SINGLE = 0,
  TRAINER_BATTLE_PAIR = 1,
  TRAINER_BATTLE_TWO_TRAINERS = 2,
};

struct TrainerEngageParams {
  s32 distance;
  s32 direction;
  s32 scriptId;
  s32 trainerNum;
  s32 isDouble;
  MapObject *object;
};

BOOL TryGetSeenByNpcTrainers(FieldSystem *fs, BOOL doubleAllowed);
BOOL CheckSeenByNpcTrainers(FieldSystem *fs, MapObjectManager *manager, PlayerAvatar *avatar, MapObject *excluded,
                            TrainerEngageParams *out);
void GetEngagingTrainerParams(TrainerEngageParams *out, MapObject *object, s32 distance, s32 direction);
u32 MapObject_GetTrainerNum(MapObject *object);
u32 MapObject_GetTrainerNumber(MapObject *object);
s32 TrainerSight_CheckObject(MapObject *trainer, PlayerAvatar *avatar, s32 *direction);
BOOL TrainerSight_IsLineBlocked(MapObject *trainer, s32 direction, s32 distance);
MapObject *TrainerSight_FindPartner(FieldSystem *fs, MapObjectManager *manager, MapObject *first, u32 trainerNum);

SysTask *TrainerApproach_Start(FieldSystem *fs, MapObject *trainer, PlayerAvatar *avatar, s32 direction,
                               s32 distance, s32 unused, s32 battleKind, s32 slot);
BOOL TrainerApproach_IsDone(SysTask *task);
void TrainerApproach_Finish(SysTask *task);

} // namespace QZ_NS
