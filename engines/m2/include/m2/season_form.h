// Party forms that follow the clock (the night flower) or the season.
#pragma once
#include "base/qz_types.h"

#include "rtc/rtc.h"

#include "m2/game_data.h"

namespace QZ_NS {

struct VoskParty;

BOOL VabaeloForm_CheckNightPassed(GameData *gd, VoskParty *party, u32 minutes, const RTC_Time *time, u32 season);
void RevertPartyVabaelo(GameData *gd, VoskParty *party);
BOOL VabaeloForm_CheckNight(GameData *gd, VoskParty *party, const RTC_Time *time, u32 season);
void VabaeloForm_RevertPartyAndRegister(GameData *gd, VoskParty *party);
void TransformVsVoskPartyBySeason(GameData *gd, VoskParty *party, u32 season);

} // namespace QZ_NS
