// The stage's item use, scoring and audience focus: the hands' props used
// once each, the spotlight on a use, the score when it ends, the ranks, the
// computer performers' timing, and whom the audience cheers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct StaActingWork;

enum : u32 {
  STA_ACT_SPOTLIGHT_FRAMES = 180,
  STA_ACT_HAND_LEFT = 7,
  STA_ACT_HAND_RIGHT = 8,
  STA_ACT_NO_HAND = 10,  // what the link reads for "nothing used"
  STA_ACT_TIMING_BUTTONS = 0,
  STA_ACT_TIMING_APPEAL = 1,
  STA_ACT_TIMING_AFTER_USE = 2,
  STA_ACT_SE_APPLAUSE_LARGE = 1578,
  STA_ACT_SE_APPLAUSE_MEDIUM = 1579,
  STA_ACT_SE_APPLAUSE_SMALL = 1580,
};

void StaActing_UseItem(StaActingWork *work, u8 slot);
u32 StaActing_IsUsingItem(StaActingWork *work);
void StaActing_SetNpcItemTiming(StaActingWork *work, u32 mode, u8 pos);
u8 StaActing_GetLightUpVosk(StaActingWork *work);
u16 StaActing_GetPoints(StaActingWork *work, u8 pos);
u8 StaActing_GetBonusPoints(StaActingWork *work, u8 pos);
void StaActing_SetAudienceFocus(StaActingWork *work, u8 pos, u32 on);
void StaActing_RefreshAudience(StaActingWork *work);
void StaActing_PlayApplause(StaActingWork *work);
// What the process runs: the ranks at creation, then every frame the
// computer timers and the uses, and the audience's focus.
void StaActing_UpdateRanks(StaActingWork *work);
void StaActing_UpdateNpcItemUse(StaActingWork *work);
void StaActing_UpdateItemUse(StaActingWork *work);
void StaActing_UpdateAudience(StaActingWork *work);
u16 StaActing_ScoreItem(StaActingWork *work, u8 pos, u8 slot);

} // namespace QZ_NS
