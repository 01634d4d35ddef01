// The city block's parts the game data keeps or reads in place, and the
// random-match counters, which stay inside 16 bits.
#include <cstring>

#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/misc_save.h"

namespace QZ_NS {

// Copies the city state in and out of its block, hands out pointers into that block, and keeps a
// table of 16-bit counters whose reads and writes share one range check.
void CitySave_StoreCityState(void *block, const u8 *state) { std::memcpy(block, state, CITY_STATE_SIZE); }
void CitySave_LoadCityState(void *block, u8 *state) { std::memcpy(state, block, CITY_STATE_SIZE); }
u8 *CitySave_GetMyCity(void *block) { return (u8 *)block + CITY_MY_CITY_AT; }
u8 *CitySave_GetCityValue(void *block) { return (u8 *)block + CITY_VALUE_AT; }

// Rows lie 6 bytes apart and columns 2, so row 2, column 1 is at byte 14. Null means outside the
// table: reads then give 0 and writes do nothing.
static u8 *Counter(const void *record, u32 row, u32 column) {
  if (row >= RND_MATCH_ROWS || column >= RND_MATCH_COLUMNS) return nullptr;
  return (u8 *)record + 6 * row + 2 * column;
}
void RndMatchData_Init(void *record) { std::memset(record, 0, RND_MATCH_SIZE); }
u32 RndMatchData_GetParam(const void *record, u32 row, u32 column) {
  u16 v = 0;
  if (const u8 *at = Counter(record, row, column)) std::memcpy(&v, at, 2);
  return v;
}
void RndMatchData_SetParam(void *record, u32 row, u32 column, s32 value) {
  // Clamps before narrowing, so 70000 is stored as 65535 and -1 as 0.
  const u16 v = (u16)(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
  if (u8 *at = Counter(record, row, column)) std::memcpy(at, &v, 2);
}
void RndMatchData_IncParam(void *record, u32 row, u32 column) {
  const u32 v = RndMatchData_GetParam(record, row, column);
  // A counter at 65535 stays there.
  if (v < 0xFFFF) RndMatchData_SetParam(record, row, column, (s32)v + 1);
}

}  // namespace QZ_NS
