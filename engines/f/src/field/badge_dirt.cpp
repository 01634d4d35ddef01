// Badge polish fades with the days: each held badge loses 10 a day, down
// to fully dull (0).
#include "f/field_clock.h"

#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"

namespace QZ_NS {

void TrainerCase_AccumulateBadgeDirt(SaveData *save, s32 days) {
  if (days <= 0) return;
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  u32 *badges = TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(save));
  for (u32 b = 0; b < TRAINER_CASE_BADGES; b++) {
    if (!TrainerInfo_HasBadge(info, b)) continue;
    s32 p = TrainerCaseSaveDataBadge_GetPolish(b, badges);
    if (p >= 200) {
      ErrorHandling_AssertFail();
      p = 0;
    } else if (p > 0) {
      p -= 10 * days;
    }
    TrainerCaseSaveDataBadge_SetPolish(b, (u8)(p < 0 ? 0 : p), badges);
  }
}

}  // namespace QZ_NS
