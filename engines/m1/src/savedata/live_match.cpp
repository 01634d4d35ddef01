// The live match record. Counter 0 counts the matches and picks the next
// history slot, so the ring only searches as many slots as were filled.
#include "m1/live_match.h"

#include <cstring>

#include "os/os_system.h"

namespace QZ_NS {

// Keeps small saturating counters and a ring of opponents' addresses with two results each,
// starting from a cleared record that carries the console's own MAC address. Writing an opponent
// does not raise counter 0; the caller does that through LiveMatchRecord_AddCounter, and until
// then LiveMatchRecord_HasMet may not search that slot.
void LiveMatchRecord_Init(LiveMatchRecord *record) {
  std::memset(record, 0, sizeof *record);
  OS_GetMacAddress(record->address);
}
u32 LiveMatchRecord_GetCounter(const LiveMatchRecord *record, u32 i) {
  return i < LIVE_MATCH_COUNTERS ? record->counters[i] : 0;
}
void LiveMatchRecord_AddCounter(LiveMatchRecord *record, u32 i, s32 delta) {
  if (i >= LIVE_MATCH_COUNTERS) return;
  // The sum is made in a signed 32-bit value and then held to a byte: 250 + 10 stores 255 and 3 -
  // 5 stores 0.
  const s32 v = record->counters[i] + delta;
  record->counters[i] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
}
void LiveMatchRecord_SetOpponent(LiveMatchRecord *record, u32 n, const u8 *address) {
  // `n` may keep growing, since the remainder reuses the oldest slot.
  std::memcpy(record->history[n % LIVE_MATCH_HISTORY].address, address, LINK_ADDRESS_SIZE);
}
void LiveMatchRecord_SetOpponentResult(LiveMatchRecord *record, u32 n, u32 j, u32 value) {
  if (j < 2) record->history[n % LIVE_MATCH_HISTORY].results[j] = (u8)value;
}
void LiveMatchRecord_GetOpponent(const LiveMatchRecord *record, u32 n, u8 *address) {
  std::memcpy(address, record->history[n % LIVE_MATCH_HISTORY].address, LINK_ADDRESS_SIZE);
}
BOOL LiveMatchRecord_HasMet(const LiveMatchRecord *record, const u8 *address) {
  const u32 n = record->counters[0] < LIVE_MATCH_HISTORY ? record->counters[0] : (u32)LIVE_MATCH_HISTORY;
  for (u32 i = 0; i < n; i++)
    if (std::memcmp(record->history[i].address, address, LINK_ADDRESS_SIZE) == 0) return TRUE;
  return FALSE;
}

}  // namespace QZ_NS
