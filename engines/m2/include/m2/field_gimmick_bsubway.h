// The battle train's zones: one gimmick for ten rows that keeps the train
// effect of the facility's scripts and, in zone 75, jolts the whole map as
// in a running train.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FldeffBtrain;
struct GameSystem;

enum : u32 {
  BSUBWAY_GIMMICK_ZONES = 10,
  BSUBWAY_SHAKE_ZONE = 75,
  BSUBWAY_SHAKE_WAITS = 4,
  BSUBWAY_TRAIN_EFFECT = 13,
};

// Kept in the gimmick state's user area while the player stays in the zone.
struct FieldGimmickBSubwayWork {
  u16 row;
  u16 gimmickId;
  u32 zone;
  u16 heapId;
  GameSystem *system;
  Field *field;
  void *kind;  // the train block or the shake state
};

struct BSubwayTrainBlock {
  FldeffBtrain *effect;
};

struct BSubwayShakeState {
  u8 stop;
  u8 phase;
  u8 waitIndex;
  s32 waitCounter;
  s32 offset;
};

void FieldGimmickBSubway_Setup(Field *field);
void FieldGimmickBSubway_End(Field *field);
void FieldGimmickBSubway_Move(Field *field);

}  // namespace QZ_NS
