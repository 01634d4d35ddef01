// The live competition record.
#include "os/os_system.h"

#include "m2/live_match.h"

#include <cstring>

namespace QZ_NS {

// The record is cleared first, then given this machine's own address; the other order would wipe
// it.
void LiveMatchData_Init(void *record) {
  std::memset(record, 0, sizeof(LiveMatchData));
  OS_GetMacAddress(((LiveMatchData *)record)->mac);
}

u32 LiveMatchData_GetCount(const LiveMatchData *record, u32 n) {
  return n < LIVE_MATCH_COUNTERS ? record->counts[n] : 0;
}

// Worked out in 32 bits and then held to 0 to 255, so the byte never wraps: 250 plus 10 gives 255.
void LiveMatchData_AddCount(LiveMatchData *record, u32 n, s32 amount) {
  if (n >= LIVE_MATCH_COUNTERS) return;
  const s32 v = (s32)record->counts[n] + amount;
  record->counts[n] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Slots wrap, so a number past the last reuses an early slot.
void LiveMatchData_SetOpponentMacAddress(LiveMatchData *record, u32 slot, const u8 *address) {
  std::memcpy(record->opponents[slot % LIVE_MATCH_OPPONENTS].mac, address, 6);
}

void LiveMatchData_SetOpponentParam(LiveMatchData *record, u32 slot, u32 i, u32 value) {
  if (i < 2) record->opponents[slot % LIVE_MATCH_OPPONENTS].params[i] = (u8)value;
}

void getOpponentMacAddress(const LiveMatchData *record, u32 slot, u8 *out) {
  std::memcpy(out, record->opponents[slot % LIVE_MATCH_OPPONENTS].mac, 6);
}

BOOL LiveMatchData_HasOpponent(const LiveMatchData *record, const u8 *address) {
  // Counter 0 is taken as the number of opponents stored. Slots beyond it are not compared, so
  // their zeros cannot match an address.
  const u32 n = record->counts[0] < LIVE_MATCH_OPPONENTS ? (u32)record->counts[0] : (u32)LIVE_MATCH_OPPONENTS;
  for (u32 i = 0; i < n; i++)
    if (std::memcmp(record->opponents[i].mac, address, 6) == 0) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
