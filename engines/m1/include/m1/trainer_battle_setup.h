// What a battle keeps of one trainer side: who it is, its class, how it
// fights, the items it holds and its name.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/qms_data.h"

namespace QZ_NS {

struct QJL_StrBuf;

enum : u32 { TRAINER_NAME_CHARS = 16 };

struct TrainerBattleSetup {
  u32 trainerId;
  u32 trainerClass;
  u32 aiFlags;
  u16 items[4];
  QJL_StrBuf *name;
  QMSData sentences[2];
};

TrainerBattleSetup *TrainerBattleSetup_Create(HeapID heap);
void TrainerBattleSetup_Free(TrainerBattleSetup *setup);
void TrainerUtil_LoadTrainer(u32 trainer, TrainerBattleSetup *setup, HeapID heap);

} // namespace QZ_NS
