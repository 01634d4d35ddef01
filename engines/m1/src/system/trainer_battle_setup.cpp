// A trainer side of a battle, filled from the trainer's data record and
// its name in the trainer name file.
#include "m1/trainer_battle_setup.h"

#include <cstring>

#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/strbuf.h"
#include "m1/trainer_data.h"

namespace QZ_NS {

TrainerBattleSetup *TrainerBattleSetup_Create(HeapID heap) {
  auto *s = (TrainerBattleSetup *)QJL_HeapAllocate(heap, sizeof(TrainerBattleSetup), TRUE, __FILE_NAME__, __LINE__);
  s->name = QJL_StrBufCreate(TRAINER_NAME_CHARS, heap);
  return s;
}

void TrainerBattleSetup_Free(TrainerBattleSetup *setup) {
  QJL_StrBufFree(setup->name);
  QJL_HeapFree(setup);
}

// A trainer the name file doesn't hold gets an empty name.
void TrainerUtil_LoadTrainer(u32 trainer, TrainerBattleSetup *setup, HeapID heap) {
  auto *data = (TrainerData *)QJL_HeapAllocate(heap, sizeof(TrainerData), FALSE, __FILE_NAME__, __LINE__);
  TrainerData_ReadTrainerData(trainer, data);
  setup->trainerId = trainer;
  setup->trainerClass = data->trainerClass;
  setup->aiFlags = data->aiFlags;
  std::memcpy(setup->items, data->items, sizeof setup->items);
  QJL_MsgData *names = MSG_TRAINER_NAMES < QJL_ArcSysGetDataMax(ARC_MESSAGES)
                           ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_TRAINER_NAMES, heap)
                           : nullptr;
  if (names) {
    QJL_MsgDataLoadStrbuf(names, trainer, setup->name);
    QJL_MsgDataFree(names);
  } else {
    QJL_StrBufClear(setup->name);
  }
  QMSData_Clear(&setup->sentences[0]);
  QMSData_Clear(&setup->sentences[1]);
  QJL_HeapFree(data);
}

} // namespace QZ_NS
