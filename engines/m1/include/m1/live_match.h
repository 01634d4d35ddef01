// The live match record at the start of the match record block: this
// console's link address, four saturating counters and a ring of the last
// ten opponents.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  LIVE_MATCH_SIZE = 90,
  LIVE_MATCH_COUNTERS = 4,
  LIVE_MATCH_HISTORY = 10,
  LINK_ADDRESS_SIZE = 6,
};

struct LiveMatchOpponent {
  u8 address[LINK_ADDRESS_SIZE];
  u8 results[2];
};

struct LiveMatchRecord {
  u8 address[LINK_ADDRESS_SIZE];
  u8 counters[LIVE_MATCH_COUNTERS];
  LiveMatchOpponent history[LIVE_MATCH_HISTORY];
};
static_assert(sizeof(LiveMatchRecord) == LIVE_MATCH_SIZE, "the live match record");

void LiveMatchRecord_Init(LiveMatchRecord *record);
u32 LiveMatchRecord_GetCounter(const LiveMatchRecord *record, u32 i);
void LiveMatchRecord_AddCounter(LiveMatchRecord *record, u32 i, s32 delta);
void LiveMatchRecord_SetOpponent(LiveMatchRecord *record, u32 n, const u8 *address);
void LiveMatchRecord_SetOpponentResult(LiveMatchRecord *record, u32 n, u32 j, u32 value);
void LiveMatchRecord_GetOpponent(const LiveMatchRecord *record, u32 n, u8 *address);
BOOL LiveMatchRecord_HasMet(const LiveMatchRecord *record, const u8 *address);

}  // namespace QZ_NS
