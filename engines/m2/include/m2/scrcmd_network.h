// The link, hub screen, stadium and tower commands' own operations.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldScriptEnv;
struct GameData;
struct VM;

enum : u32 { STADIUM_TRAINER_COUNT = 132 };

// One person of the stadium: the two keys the scripts select it by.
struct StadiumTrainer {
  u16 firstKey;
  u16 secondKey;
  u16 model;
  u16 trainer;
};
static_assert(sizeof(StadiumTrainer) == 8, "a stadium trainer entry");

// The first entry with both keys, or 0.
u32 FindStadiumTrainerIndex(const StadiumTrainer *table, u16 firstKey, u16 secondKey);
int ScriptNative_WaitGameCommDisconnect(VM *vm, FieldScriptEnv *env);

}  // namespace QZ_NS
