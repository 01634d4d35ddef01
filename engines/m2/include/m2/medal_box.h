// The medal box block: the state and date of every medal, the medal rank,
// the box application's last medal and manual flag, and room for the
// creature index's habitat record.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_BLOCK_MEDAL_BOX = 68,
  MEDAL_COUNT = 255,
  MEDAL_NONE = 255,
  MEDAL_RANK_MAX = 4,
  VOSKZUV_HABITAT_SIZE = 150,
};

// A medal's state.
enum : u32 {
  MEDAL_UNKNOWN = 0,
  MEDAL_HINTED = 1,
  MEDAL_INITIAL = 2,
  MEDAL_EARNED = 3,
  MEDAL_RECEIVED = 4,
};

struct __attribute__((packed)) MedalBox {
  u32 medals[MEDAL_COUNT];
  u8 lastMedal;
  u8 rank;
  u8 manualShown;
  u8 unused;
  u8 habitat[VOSKZUV_HABITAT_SIZE];
};
static_assert(sizeof(MedalBox) == 1174 && offsetof(MedalBox, habitat) == 1024, "the medal box");

u32 MedalBox_GetBlockSize(void);
void MedalBox_Init(void *block);
MedalBox *SaveControl_GetMedalBox(SaveControl *save);
u32 MedalBox_GetMedalStatus(const MedalBox *box, u32 n);
void MedalBox_DiscoverMedal(MedalBox *box, u32 n);
void MedalBox_DiscoverInitialMedal(MedalBox *box, u32 n, u32 year, u32 month, u32 day);
void MedalBox_GiveMedal(MedalBox *box, u32 n);
void MedalBox_AcknowledgeMedal(MedalBox *box, u32 n, u32 year, u32 month, u32 day);
BOOL MedalBox_IsMedalSpecial(const MedalBox *box, u32 n);
void MedalBox_SetMedalNotSpecial(MedalBox *box, u32 n);
void MedalBox_GetMedalDate(const MedalBox *box, u32 n, u32 *year, u32 *month, u32 *day);
u32 MedalBox_GetObtainedCount(const MedalBox *box, u32 mode);
u32 MedalBox_GetRank(const MedalBox *box);
void MedalBox_IncrementRank(MedalBox *box);
u32 MedalBox_GetNextRankRequirement(const MedalBox *box);
u32 MedalBox_GetLastMedal(const MedalBox *box);
void MedalBox_SetLastMedal(MedalBox *box, u32 n);
BOOL MedalBox_IsManualShown(const MedalBox *box);
void MedalBox_SetManualShown(MedalBox *box);
void *MedalBox_GetHabitatList(MedalBox *box);

} // namespace QZ_NS
