// The battle subway's blocks. Downloaded trainers and leaders come from
// the network, so their indexes are checked before use.
#include "m2/subway_save.h"

#include <cstring>

#include "m2/heap.h"
#include "m2/save_blocks.h"

namespace QZ_NS {

// Reads and updates the subway's play data, scores and downloaded online data. Play data packs its
// small settings into one 16-bit word, reached through item numbers, and collects the round and
// online battle figures from which the online score is computed. Score functions check the mode
// before indexing their arrays and mostly saturate at their limits. The online block keeps one bit
// per rank and room under a single shared date, plus raw trainer and leader records that are
// copied in whole and converted when read.
enum : u32 {
  BIT_PARTNER = 1u << 0,
  BIT_REST_SAVE = 1u << 1,
  MODE_SHIFT = 2,
  MODE_MASK = 0xFu << MODE_SHIFT,
  PARTNER_INDEX_SHIFT = 6,
  PARTNER_INDEX_MASK = 0x7u << PARTNER_INDEX_SHIFT,
  BIT_OWN_PARTY = 1u << 9,
  BIT_WIFI_CHALLENGE = 1u << 10,
  SCORE_FLAG_BITS = 11,
  WIFI_RANK_MAX = 10,
  STAGE_INC_LIMIT = 0xFFFD,
  TRAINER_NAME_AT = 180,
  TRAINER_CLASS_AT = 213,
  TRAINER_SENTENCES_AT = 214,
  LEADER_ID_AT = 20,
};

// ---------------------------------------------------------------- play data

u32 BSubwayPlayData_GetSize(void) { return sizeof(BSubwayPlayData); }
void BSubwayPlayData_Init(void *block) { std::memset(block, 0, sizeof(BSubwayPlayData)); }

void BSubwayPlayData_SetSaveFlag(BSubwayPlayData *data, BOOL flag) {
  data->bits = (u16)(flag ? data->bits | BIT_REST_SAVE : data->bits & ~BIT_REST_SAVE);
}
BOOL BSubwayPlayData_GetSaveFlag(const BSubwayPlayData *data) { return (data->bits & BIT_REST_SAVE) != 0; }

// Single values come back as the result, while the three array items are copied to out and return
// 0. Out is not touched for single values or unknown items.
u32 BSubwayPlayData_GetData(const BSubwayPlayData *data, u32 item, void *out) {
  switch (item) {
  // Bits 2 to 5 hold the mode: a word of 0x14 gives mode 5.
  case BSWPLAY_MODE: return (data->bits & MODE_MASK) >> MODE_SHIFT;
  case BSWPLAY_ROUND: return data->round;
  case BSWPLAY_WIFI_FAINTED: return data->wifiFainted;
  case BSWPLAY_WIFI_TURNS: return data->wifiTurns;
  case BSWPLAY_WIFI_HP_LOST: return data->wifiHpLost;
  case BSWPLAY_MEMBERS: std::memcpy(out, data->members, sizeof data->members); return 0;
  case BSWPLAY_PARTNER_DATA: std::memcpy(out, data->partner, sizeof data->partner); return 0;
  case BSWPLAY_PARTNER: return data->bits & BIT_PARTNER;
  case BSWPLAY_OPPONENTS: std::memcpy(out, data->opponents, sizeof data->opponents); return 0;
  case BSWPLAY_PARTNER_INDEX: return (data->bits & PARTNER_INDEX_MASK) >> PARTNER_INDEX_SHIFT;
  case BSWPLAY_OWN_PARTY: return (data->bits & BIT_OWN_PARTY) != 0;
  case BSWPLAY_WIFI_CHALLENGE: return (data->bits & BIT_WIFI_CHALLENGE) != 0;
  default: return 0;
  }
}

// The mask is applied after the shift, so a value too large for its field loses its high bits and
// cannot spill into a neighbour: mode 17 is stored as 1.
static void SetBits(BSubwayPlayData *data, u32 mask, u32 shift, u32 value) {
  data->bits = (u16)((data->bits & ~mask) | ((value << shift) & mask));
}

// At least one byte is read from in, even for an unknown item, so it must not be null. Array items
// need a source as large as the whole field.
void BSubwayPlayData_SetData(BSubwayPlayData *data, u32 item, const void *in) {
  u8 b = 0;
  u16 w = 0;
  std::memcpy(&b, in, 1);
  // Two bytes are read just for the 16-bit items, because the source of the others may be a single
  // byte.
  if (item == BSWPLAY_WIFI_TURNS || item == BSWPLAY_WIFI_HP_LOST) std::memcpy(&w, in, 2);
  switch (item) {
  case BSWPLAY_MODE: SetBits(data, MODE_MASK, MODE_SHIFT, b); break;
  case BSWPLAY_ROUND: data->round = b; break;
  case BSWPLAY_WIFI_FAINTED: data->wifiFainted = b; break;
  case BSWPLAY_WIFI_TURNS: data->wifiTurns = w; break;
  case BSWPLAY_WIFI_HP_LOST: data->wifiHpLost = w; break;
  case BSWPLAY_MEMBERS: std::memcpy(data->members, in, sizeof data->members); break;
  case BSWPLAY_PARTNER_DATA: std::memcpy(data->partner, in, sizeof data->partner); break;
  // Reduced to 0 or 1 first; a raw 2 would be masked away and count as off.
  case BSWPLAY_PARTNER: SetBits(data, BIT_PARTNER, 0, b ? 1 : 0); break;
  case BSWPLAY_OPPONENTS: std::memcpy(data->opponents, in, sizeof data->opponents); break;
  case BSWPLAY_PARTNER_INDEX: SetBits(data, PARTNER_INDEX_MASK, PARTNER_INDEX_SHIFT, b); break;
  case BSWPLAY_OWN_PARTY: SetBits(data, BIT_OWN_PARTY, 9, b ? 1 : 0); break;
  case BSWPLAY_WIFI_CHALLENGE: SetBits(data, BIT_WIFI_CHALLENGE, 10, b ? 1 : 0); break;
  default: break;
  }
}

void BSubwayPlayData_ResetRound(BSubwayPlayData *data) { data->round = 0; }
void BSubwayPlayData_IncRound(BSubwayPlayData *data) {
  // Stays at 255, since wrapping to 0 would look like a fresh start.
  if (data->round != 255) data->round++;
}
u32 BSubwayPlayData_GetRound(const BSubwayPlayData *data) { return data->round; }

// A sum that reaches its limit is not clamped but discarded, leaving the old value: 250 fainted
// plus 5 stays 250, while plus 4 gives 254. Each figure is tested separately, so one can be
// skipped while the others grow.
void BSubwayPlayData_AddWifiRecord(BSubwayPlayData *data, u32 fainted, u32 turns, u32 hpLost) {
  if (data->wifiFainted + fainted < 255) data->wifiFainted = (u8)(data->wifiFainted + fainted);
  if (data->wifiTurns + turns < 65535) data->wifiTurns = (u16)(data->wifiTurns + turns);
  if (data->wifiHpLost + hpLost <= 65534) data->wifiHpLost = (u16)(data->wifiHpLost + hpLost);
}

// ---------------------------------------------------------------- scores

u32 BSubwayScoreData_GetSize(void) { return sizeof(BSubwayScoreData); }
// The online rank starts at 1, the lowest value BSubwayScoreData_DecWifiRank goes down to.
void BSubwayScoreData_Init(void *block) {
  std::memset(block, 0, sizeof(BSubwayScoreData));
  ((BSubwayScoreData *)block)->wifiRank = 1;
}

void BSubwayScoreData_AddBattlePoints(BSubwayScoreData *score, u32 n) {
  const u32 sum = score->battlePoints + n;
  // n is tested on its own because the sum can wrap. With 5 points and n at 0xFFFFFFFF the sum is
  // 4, yet the result is the maximum.
  score->battlePoints = (u16)(n < 10000 && sum < 10000 ? sum : BSUBWAY_BATTLE_POINTS_MAX);
}
void BSubwayScoreData_SubBattlePoints(BSubwayScoreData *score, u32 n) {
  // Compared before subtracting, so spending more than is held ends at 0.
  score->battlePoints = (u16)(n > score->battlePoints ? 0 : score->battlePoints - n);
}
u32 BSubwayScoreData_GetBattlePoints(const BSubwayScoreData *score) { return score->battlePoints; }

u32 BSubwayScoreData_GetModeIndex(u32 mode) { return mode; }
// The mode indexes the score arrays directly, so this check stands before those accesses.
static bool IsMode(u32 mode) { return BSubwayScoreData_GetModeIndex(mode) < BSUBWAY_MODES; }

u32 BSubwayScoreData_GetStreak(const BSubwayScoreData *score, u32 mode) { return IsMode(mode) ? score->streak[mode] : 0; }
void BSubwayScoreData_SetStreak(BSubwayScoreData *score, u32 mode, u32 n) {
  if (IsMode(mode)) score->streak[mode] = (u16)n;
}
u32 BSubwayScoreData_GetMaxStreak(const BSubwayScoreData *score, u32 mode) {
  return IsMode(mode) ? score->maxStreak[mode] : 0;
}
// Raises the record or leaves it, whereas BSubwayScoreData_SetStreak may also lower its value.
void BSubwayScoreData_UpdateMaxStreak(BSubwayScoreData *score, u32 mode, u32 n) {
  if (IsMode(mode) && n > score->maxStreak[mode]) score->maxStreak[mode] = (u16)n;
}

void BSubwayScoreData_ResetStage(BSubwayScoreData *score, u32 mode) {
  if (IsMode(mode)) score->stage[mode] = 0;
}
// Stages are stored one higher than they are reported, so that 0 can mean no stage. Starting
// stores 1, which BSubwayScoreData_GetStage reports as 0.
void BSubwayScoreData_StartStage(BSubwayScoreData *score, u32 mode) {
  if (IsMode(mode)) score->stage[mode] = 1;
}
BOOL BSubwayScoreData_HasStage(const BSubwayScoreData *score, u32 mode) { return IsMode(mode) && score->stage[mode] != 0; }
void BSubwayScoreData_IncStage(BSubwayScoreData *score, u32 mode) {
  // The last step goes from 0xFFFD to 0xFFFE, and after that the stage stays put.
  if (IsMode(mode) && score->stage[mode] <= STAGE_INC_LIMIT) score->stage[mode]++;
}
// Returns 0 both for no stage and for the first one; BSubwayScoreData_HasStage tells them apart.
u32 BSubwayScoreData_GetStage(const BSubwayScoreData *score, u32 mode) {
  return IsMode(mode) && score->stage[mode] != 0 ? score->stage[mode] - 1u : 0;
}

// Op 0 tests, 1 sets and 2 clears the bit. Just the test gives a meaningful result; the other ops
// return 0, as does a bit above 10.
u32 BSubwayScoreData_SetFlag(BSubwayScoreData *score, u32 bit, u32 op) {
  if (bit >= SCORE_FLAG_BITS) return 0;
  const u32 mask = 1u << bit;
  switch (op) {
  case 0: return (score->flags & mask) != 0;
  case 1: score->flags |= mask; break;
  case 2: score->flags &= ~mask; break;
  default: break;
  }
  return 0;
}

// Together with the decrement this keeps the rank between 1 and 10.
void BSubwayScoreData_IncWifiRank(BSubwayScoreData *score) {
  if (score->wifiRank < WIFI_RANK_MAX) score->wifiRank++;
}
void BSubwayScoreData_DecWifiRank(BSubwayScoreData *score) {
  if (score->wifiRank > 1) score->wifiRank--;
}
u32 BSubwayScoreData_GetWifiRank(const BSubwayScoreData *score) { return score->wifiRank; }

// Flag bit 0 marks a count in progress. Event 2 ends it and zeroes the count, event 3 adds a loss,
// and other events just return the count.
u32 BSubwayScoreData_SetWifiLoseCount(BSubwayScoreData *score, u32 event) {
  if (event == 2) {
    score->flags &= ~1u;
    score->wifiLoseCount = 0;
  } else if (event == 3) {
    // Without the flag the count restarts at 1, whatever number was left there.
    if (!(score->flags & 1u)) {
      score->flags |= 1u;
      score->wifiLoseCount = 1;
    } else if (score->wifiLoseCount != 255) {
      score->wifiLoseCount++;
    }
  }
  return score->wifiLoseCount;
}

// Kind 0 picks one store and any other value the second, and the caller's buffer must hold
// BSUBWAY_TEAM_SIZE bytes.
void BSubwayScoreData_SetTeam(BSubwayScoreData *score, u32 kind, const void *team) {
  std::memcpy(kind ? score->teamNonzero : score->teamZero, team, BSUBWAY_TEAM_SIZE);
}
void BSubwayScoreData_GetTeam(const BSubwayScoreData *score, u32 kind, void *team) {
  std::memcpy(team, kind ? score->teamNonzero : score->teamZero, BSUBWAY_TEAM_SIZE);
}

// Round 8 with 20 turns, 2 fainted and 400 HP lost has a penalty of 240, so a is 710, b is 600 /
// 30 = 20, and the score is 7000 + 730 = 7730. The round must be at least 1, because one is
// subtracted from it.
void BSubwayScoreData_CalcWifiScore(BSubwayScoreData *score, const BSubwayPlayData *play) {
  const u16 penalty = (u16)(10 * play->wifiTurns + 20 * play->wifiFainted);
  const u16 a = (u16)(penalty <= 950 ? 950 - penalty : 0);
  // Gives 33 points at most, for no HP lost, and still 1 at 970.
  const u16 b = (u16)(play->wifiHpLost <= 970 ? (1000 - play->wifiHpLost) / 30 : 0);
  score->wifiScore = (u16)((u16)(play->round - 1) * 1000 + a + b);
}
u32 BSubwayScoreData_GetWifiScore(const BSubwayScoreData *score) { return score->wifiScore; }
// The turn and HP parts add up to 983 at most, so they never carry into the thousands and the
// division gives back the rounds: 7730 gives 7.
u32 BSubwayScoreData_GetWifiScoreRounds(const BSubwayScoreData *score) { return score->wifiScore / 1000u; }

// ---------------------------------------------------------------- online data

u32 BSubwayWifiData_GetSize(void) { return sizeof(BSubwayWifiData); }
void BSubwayWifiData_Init(void *block) { std::memset(block, 0, sizeof(BSubwayWifiData)); }

// Rank and room both count from 1. Rank 1, room 1 is bit 0, and rank 2, room 1 follows the whole
// of rank 1 at bit BSUBWAY_ROOMS. The outputs are not set when the result is false.
static bool RoomBit(u32 rank, u32 room, u32 *byte, u8 *mask) {
  if (rank < 1 || rank > BSUBWAY_RANKS || room < 1 || room > BSUBWAY_ROOMS) return false;
  const u32 bit = (rank - 1) * BSUBWAY_ROOMS + (room - 1);
  *byte = bit / 8;
  *mask = (u8)(1u << (bit & 7));
  return true;
}

void BSubwayWifiData_SetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date) {
  u32 byte;
  u8 mask;
  if (!RoomBit(rank, room, &byte, &mask)) return;
  data->roomFlags[byte] |= mask;
  // One date serves every flag, so setting one room restamps them all.
  data->date = date;
}

// The block is not const because a lookup may clear it. A rank or room out of range returns before
// the date is looked at, so it clears nothing.
BOOL BSubwayWifiData_GetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date) {
  u32 byte;
  u8 mask;
  if (!RoomBit(rank, room, &byte, &mask)) return FALSE;
  // The flags hold for one day: any newer date clears them all.
  const u32 stored = data->date;
  if ((stored >> 24) < (date >> 24) || (stored >> 16 & 0xFF) < (date >> 16 & 0xFF) ||
      (stored >> 8 & 0xFF) < (date >> 8 & 0xFF)) {
    std::memset(data->roomFlags, 0, sizeof data->roomFlags);
    data->date = 0;
    return FALSE;
  }
  return (data->roomFlags[byte] & mask) != 0;
}

// Copies the full size of the players field, so the source must hold every trainer, including
// unused ones.
void BSubwayWifiData_SetPlayers(BSubwayWifiData *data, const void *trainers, u32 rank, u32 room) {
  std::memcpy(data->players, trainers, sizeof data->players);
  data->hasPlayers = 1;
  data->playerRank = (u8)rank;
  data->playerRoom = (u8)room;
}
void BSubwayWifiData_SetLeaders(BSubwayWifiData *data, const void *leaders, u32 rank, u32 room) {
  std::memcpy(data->leaders, leaders, sizeof data->leaders);
  data->hasLeaders = 1;
  data->leaderRank = (u8)rank;
  data->leaderRoom = (u8)room;
}
BOOL BSubwayWifiData_HasPlayers(const BSubwayWifiData *data) { return data->hasPlayers != 0; }
BOOL BSubwayWifiData_HasLeaders(const BSubwayWifiData *data) { return data->hasLeaders != 0; }
u32 BSubwayWifiData_GetPlayerRank(const BSubwayWifiData *data) { return data->playerRank; }
u32 BSubwayWifiData_GetPlayerRoom(const BSubwayWifiData *data) { return data->playerRoom; }
u32 BSubwayWifiData_GetLeaderRank(const BSubwayWifiData *data) { return data->leaderRank; }
u32 BSubwayWifiData_GetLeaderRoom(const BSubwayWifiData *data) { return data->leaderRoom; }

// Converts a downloaded record to the layout the caller expects: id at 0, class at 4, name at 8,
// sentences at 24 and team at 48. Out must hold 48 + BSUBWAY_TEAM_SIZE bytes, of which 6 and 7 are
// not written. An index out of range leaves it untouched.
void BSubwayWifiData_GetTrainer(const BSubwayWifiData *data, void *out, u32 index) {
  if (index >= BSUBWAY_WIFI_TRAINERS) return;
  const u8 *t = data->players[index];
  u8 *r = (u8 *)out;
  // Every downloaded trainer gets this same id, so it cannot be used to tell them apart.
  const u32 id = 0xFFFF;
  const u16 trainerClass = t[TRAINER_CLASS_AT];
  std::memcpy(r + 0, &id, 4);
  std::memcpy(r + 4, &trainerClass, 2);
  std::memcpy(r + 8, t + TRAINER_NAME_AT, 16);
  std::memcpy(r + 24, t + TRAINER_SENTENCES_AT, 24);
  std::memcpy(r + 48, t, BSUBWAY_TEAM_SIZE);
}

// The copy belongs to the caller, who has to free it; later downloads do not change it.
void *BSubwayWifiData_AllocLeaders(const BSubwayWifiData *data, HeapID heap) {
  void *copy = QJL_HeapAlloc(heap, sizeof data->leaders, FALSE);
  std::memcpy(copy, data->leaders, sizeof data->leaders);
  return copy;
}

// An entry counts as used if either of its first two bytes is nonzero. The loop does not stop at
// an empty entry, so gaps are allowed.
u32 BSubwayWifiLeader_CountList(const void *list) {
  const u8 *p = (const u8 *)list;
  u32 n = 0;
  for (u32 i = 0; i < BSUBWAY_WIFI_LEADERS; i++)
    if (p[i * BSUBWAY_LEADER_SIZE] | p[i * BSUBWAY_LEADER_SIZE + 1]) n++;
  return n;
}

u32 BSubwayWifiLeader_GetID(const void *entry) {
  const u8 *p = (const u8 *)entry + LEADER_ID_AT;
  // Assembled byte by byte, low byte first, so the entry needs no alignment: 34 12 00 00 in hex
  // gives 0x1234.
  return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

} // namespace QZ_NS
