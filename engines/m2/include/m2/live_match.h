// The live competition record: this console's address, the match counters
// and the addresses of the last ten opponents.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  LIVE_MATCH_COUNTERS = 4,
  LIVE_MATCH_OPPONENTS = 10,
};

struct LiveMatchOpponent {
  u8 mac[6];
  u8 params[2];
};

struct LiveMatchData {
  u8 mac[6];
  u8 counts[LIVE_MATCH_COUNTERS];
  LiveMatchOpponent opponents[LIVE_MATCH_OPPONENTS];
};
static_assert(sizeof(LiveMatchData) == 90 && offsetof(LiveMatchData, opponents) == 10, "the live match record");

void LiveMatchData_Init(void *record);
u32 LiveMatchData_GetCount(const LiveMatchData *record, u32 n);
void LiveMatchData_AddCount(LiveMatchData *record, u32 n, s32 amount);
void LiveMatchData_SetOpponentMacAddress(LiveMatchData *record, u32 slot, const u8 *address);
void LiveMatchData_SetOpponentParam(LiveMatchData *record, u32 slot, u32 i, u32 value);
void getOpponentMacAddress(const LiveMatchData *record, u32 slot, u8 *out);
BOOL LiveMatchData_HasOpponent(const LiveMatchData *record, const u8 *address);

} // namespace QZ_NS
