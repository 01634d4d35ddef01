// The battle subway's play, score and online blocks, stored as laid out;
// what the values mean belongs to the subway's events.
#include "m1/subway_save.h"

#include <cstring>
#include <initializer_list>

namespace QZ_NS {

// Manages three save blocks for a battle facility: the run in progress, the long-term scores and
// the downloaded online lists. The play block is raw bytes addressed by value id, with small
// fields packed into its first word. The score block keeps points, streaks, stages and a rank
// within limits, and takes its online score from the play block's round and counters. The online
// block holds one dated set of room flags beside player and leader lists, each with its own rank,
// room and presence mark.
enum : u32 {
  BP_MAX = 9999,
  STAGE_MAX = 0xFFFE,
  FLAG_BITS = 11,
  RANK_MIN = 1,
  LOSE_MAX = 255,
  ROUND_MAX = 255,
  COUNTER_A_LIMIT = 255,
  COUNTER_LIMIT = 0xFFFF,
  LOSING_BIT = 1,
  WIFI_TRAINER_ID = 0xFFFF,
};

// ---------------------------------------------------------------- play data

namespace {

// The packed word's fields by value id: {shift, width}; width 0 is none.
struct BitField {
  u8 shift, width;
};
// Id 7 is bit 0, id 0 bits 2 to 5, id 9 bits 6 to 8, and ids 10 and 11 are bits 9 and 10. The
// other ids are stored outside the word.
constexpr BitField kPlayBits[12] = {{2, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                    {0, 0}, {0, 1}, {0, 0}, {6, 3}, {9, 1}, {10, 1}};
// Bit 1 is the place the table leaves free, so no value id reaches it and the save flag has its
// own functions.
constexpr u32 SAVE_FLAG_SHIFT = 1;
// The byte ranges copied whole: id 5 at 8, 8 at 12, 6 at 40.
struct Range {
  u32 id, at, size;
};
// The ranges follow each other without gaps, from byte 8 up to byte 59.
constexpr Range kPlayRanges[3] = {{5, 8, 4}, {8, 12, 28}, {6, 40, 20}};

u16 Word(const BSubwayPlayData *d, u32 at) {
  u16 v;
  std::memcpy(&v, d->bytes + at, 2);
  return v;
}
void PutWord(BSubwayPlayData *d, u32 at, u16 v) { std::memcpy(d->bytes + at, &v, 2); }
// Null means the id is not a copied range and has to be handled as a single value.
const Range *RangeOf(u32 id) {
  for (const Range &r : kPlayRanges)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

u32 BSubwayPlayData_GetSize(void) { return BSUBWAY_PLAY_SIZE; }
void BSubwayPlayData_Init(void *block) { std::memset(block, 0, BSUBWAY_PLAY_SIZE); }
u32 BSubwayScoreData_GetSize(void) { return BSUBWAY_SCORE_SIZE; }
void BSubwayScoreData_Init(void *block) {
  // The rank is set after the clear because zero lies below the lowest rank, which
  // BSubwayScoreData_DecWifiRank never goes under.
  std::memset(block, 0, BSUBWAY_SCORE_SIZE);
  ((BSubwayScoreData *)block)->wifiRank = RANK_MIN;
}
u32 BSubwayWifiData_GetSize(void) { return BSUBWAY_WIFI_SIZE; }
void BSubwayWifiData_Init(void *block) { std::memset(block, 0, BSUBWAY_WIFI_SIZE); }

// Ranges are written to out and return 0; every other id returns its value and leaves out alone.
// Since an unknown id also returns 0, the result does not tell the cases apart.
u32 BSubwayPlayData_GetData(const BSubwayPlayData *data, u32 id, void *out) {
  if (const Range *r = RangeOf(id)) {
    std::memcpy(out, data->bytes + r->at, r->size);
    return 0;
  }
  switch (id) {
    case 1: return data->bytes[2];
    case 2: return data->bytes[3];
    case 3: return Word(data, 4);
    case 4: return Word(data, 6);
    default: break;
  }
  if (id >= 12 || kPlayBits[id].width == 0) return 0;
  // For id 9 a word of 0x0140 is shifted by 6 to 5, and the three-bit mask keeps 5.
  return Word(data, 0) >> kPlayBits[id].shift & ((1u << kPlayBits[id].width) - 1);
}
void BSubwayPlayData_SetData(BSubwayPlayData *data, u32 id, const void *in) {
  if (const Range *r = RangeOf(id)) {
    std::memcpy(data->bytes + r->at, in, r->size);
    return;
  }
  // Read before the id is examined, so in must point to at least one byte even for an id that
  // stores nothing.
  const u8 byte = *(const u8 *)in;
  u16 half;
  switch (id) {
    case 1: data->bytes[2] = byte; return;
    case 2: data->bytes[3] = byte; return;
    case 3:
    // These two ids need two readable bytes. Copying them avoids any demand on the alignment of
    // in.
    case 4: std::memcpy(&half, in, 2), PutWord(data, id == 3 ? 4 : 6, half); return;
    default: break;
  }
  if (id >= 12 || kPlayBits[id].width == 0) return;
  const u16 mask = (u16)(((1u << kPlayBits[id].width) - 1) << kPlayBits[id].shift);
  // The mask clears the old field and trims the new value so it cannot spill into its neighbours.
  // For id 9 the mask is 0x01C0, and a value of 9 is stored as 1.
  PutWord(data, 0, (u16)((Word(data, 0) & ~mask) | ((u32)byte << kPlayBits[id].shift & mask)));
}
void BSubwayPlayData_SetSaveFlag(BSubwayPlayData *data, BOOL on) {
  const u16 bit = 1u << SAVE_FLAG_SHIFT;
  PutWord(data, 0, (u16)(on ? Word(data, 0) | bit : Word(data, 0) & ~bit));
}
BOOL BSubwayPlayData_GetSaveFlag(const BSubwayPlayData *data) { return Word(data, 0) >> SAVE_FLAG_SHIFT & 1; }
u32 BSubwayPlayData_GetRound(const BSubwayPlayData *data) { return data->bytes[2]; }
void BSubwayPlayData_ResetRound(BSubwayPlayData *data) { data->bytes[2] = 0; }
void BSubwayPlayData_IncRound(BSubwayPlayData *data) {
  // Stops at 255; a further step would wrap the byte to round 0.
  if (data->bytes[2] != ROUND_MAX) data->bytes[2]++;
}
// Adds to the values with ids 2, 3 and 4. A sum that reaches the limit is discarded, not capped:
// 250 plus 5 leaves the byte at 250, while 250 plus 4 gives 254.
void BSubwayPlayData_AddWifiRecord(BSubwayPlayData *data, u8 a, u8 b, u16 c) {
  if ((u32)data->bytes[3] + a < COUNTER_A_LIMIT) data->bytes[3] = (u8)(data->bytes[3] + a);
  if ((u32)Word(data, 4) + b < COUNTER_LIMIT) PutWord(data, 4, (u16)(Word(data, 4) + b));
  if ((u32)Word(data, 6) + c < COUNTER_LIMIT) PutWord(data, 6, (u16)(Word(data, 6) + c));
}

// ---------------------------------------------------------------- score data

u32 BSubwayScoreData_GetModeIndex(u32 mode) { return mode; }
void BSubwayScoreData_AddBattlePoints(BSubwayScoreData *score, u32 n) {
  // Summed in 64 bits so that a large n cannot wrap past the cap: 9990 plus 20 ends as 9999.
  const u64 sum = (u64)score->battlePoints + n;
  score->battlePoints = (u16)(sum < BP_MAX + 1 ? sum : (u64)BP_MAX);
}
void BSubwayScoreData_SubBattlePoints(BSubwayScoreData *score, u32 n) {
  // The signed view reveals an overdraft: 5 minus 10 becomes -5 and is stored as 0. With points of
  // at most 9999 this holds for n up to 32768.
  const s16 left = (s16)(u16)(score->battlePoints - n);
  score->battlePoints = (u16)(left < 0 ? 0 : left);
}
u32 BSubwayScoreData_GetBattlePoints(const BSubwayScoreData *score) { return score->battlePoints; }

static BOOL Mode(u32 mode) { return mode < BSUBWAY_MODES; }
u32 BSubwayScoreData_GetStreak(const BSubwayScoreData *score, u32 mode) { return Mode(mode) ? score->streak[mode] : 0; }
void BSubwayScoreData_SetStreak(BSubwayScoreData *score, u32 mode, u32 n) {
  if (Mode(mode)) score->streak[mode] = (u16)n;
}
u32 BSubwayScoreData_GetBestStreak(const BSubwayScoreData *score, u32 mode) {
  return Mode(mode) ? score->bestStreak[mode] : 0;
}
void BSubwayScoreData_UpdateBestStreak(BSubwayScoreData *score, u32 mode, u32 n) {
  // Only ever raises the record; an equal or lower streak leaves it alone.
  if (Mode(mode) && n > score->bestStreak[mode]) score->bestStreak[mode] = (u16)n;
}
void BSubwayScoreData_ResetStage(BSubwayScoreData *score, u32 mode) {
  if (Mode(mode)) score->stage[mode] = 0;
}
void BSubwayScoreData_StartStage(BSubwayScoreData *score, u32 mode) {
  // Stages are stored one higher than they are reported, so 0 can mean none: a started stage holds
  // 1 and reads as 0. HasStage tells it from a missing one.
  if (Mode(mode)) score->stage[mode] = 1;
}
BOOL BSubwayScoreData_HasStage(const BSubwayScoreData *score, u32 mode) { return Mode(mode) && score->stage[mode] != 0; }
void BSubwayScoreData_IncStage(BSubwayScoreData *score, u32 mode) {
  // On a mode without a stage this has the effect of starting one, because 0 becomes 1.
  if (Mode(mode) && score->stage[mode] < STAGE_MAX) score->stage[mode]++;
}
u32 BSubwayScoreData_GetStage(const BSubwayScoreData *score, u32 mode) {
  return Mode(mode) && score->stage[mode] ? score->stage[mode] - 1u : 0u;
}
// Op 0 reads, 1 sets and 2 clears; the result carries information for op 0 alone. Bit 0 is the
// same bit the lose count uses as its running mark.
u32 BSubwayScoreData_SetFlag(BSubwayScoreData *score, u32 bit, u32 op) {
  if (bit >= FLAG_BITS) return 0;
  switch (op) {
    case 0: return score->flags >> bit & 1;
    case 1: score->flags |= 1u << bit; return 0;
    case 2: score->flags &= ~(1u << bit); return 0;
    default: return 0;
  }
}
void BSubwayScoreData_IncWifiRank(BSubwayScoreData *score) {
  if (score->wifiRank < BSUBWAY_RANKS) score->wifiRank++;
}
void BSubwayScoreData_DecWifiRank(BSubwayScoreData *score) {
  if (score->wifiRank > RANK_MIN) score->wifiRank--;
}
u32 BSubwayScoreData_GetWifiRank(const BSubwayScoreData *score) { return score->wifiRank; }
// Op 2 ends the series, op 3 counts one more, and anything else just reads the count.
u32 BSubwayScoreData_SetWifiLoseCount(BSubwayScoreData *score, u32 op) {
  if (op == 2) {
    score->flags &= ~(u32)LOSING_BIT;
    score->wifiLoseCount = 0;
  } else if (op == 3) {
    // The mark in flags decides whether a series is running. The first count after a reset writes
    // 1 regardless of the old number, and later ones add up to 255.
    if (!(score->flags & LOSING_BIT)) {
      score->flags |= LOSING_BIT;
      score->wifiLoseCount = 1;
    } else if (score->wifiLoseCount != LOSE_MAX) {
      score->wifiLoseCount++;
    }
  }
  return score->wifiLoseCount;
}
void BSubwayScoreData_SetTeam(BSubwayScoreData *score, BOOL which, const void *team) {
  // A true choice selects array entry 0 and a false one entry 1; BSubwayScoreData_GetTeam uses the
  // same swap.
  std::memcpy(score->teams[which ? 0 : 1], team, BSUBWAY_TEAM_SIZE);
}
void BSubwayScoreData_GetTeam(const BSubwayScoreData *score, BOOL which, void *team) {
  std::memcpy(team, score->teams[which ? 0 : 1], BSUBWAY_TEAM_SIZE);
}
// Needs a round of at least 1, as one is subtracted. Round 8 with counters 3, 20 and 400 gives a
// base of 7000, a load of 260 and so a bonus of 690, then 600 / 30 = 20: 7710 in all.
void BSubwayScoreData_CalcWifiScore(BSubwayScoreData *score, const BSubwayPlayData *play) {
  const u16 a = play->bytes[3], b = Word(play, 4), c = Word(play, 6);
  const u16 base = (u16)((BSubwayPlayData_GetRound(play) - 1) * 1000);
  const u16 load = (u16)(b * 10 + a * 20);
  // The guard keeps the subtraction from going below zero; a load of 950 or more earns nothing.
  const u16 bonus1 = load <= 950 ? (u16)(950 - load) : 0;
  const u16 bonus2 = c <= 970 ? (u16)((1000 - c) / 30) : 0;
  score->wifiScore = (u16)(base + bonus1 + bonus2);
}
u32 BSubwayScoreData_GetWifiScore(const BSubwayScoreData *score) { return score->wifiScore; }
// The bonuses reach 950 + 33 at most, so they never carry into the thousands and the division
// gives back the round less one.
u32 BSubwayScoreData_GetWifiScoreRounds(const BSubwayScoreData *score) { return score->wifiScore / 1000u; }

// ---------------------------------------------------------------- online data

static BOOL RoomBit(u32 rank, u32 room, u32 *bit) {
  // Ranks and rooms count from 1. Rank 1 room 1 is bit 0, and rank 2 room 1 is bit BSUBWAY_ROOMS.
  // On FALSE the bit is not written, so callers must leave first.
  if (rank < 1 || rank > BSUBWAY_RANKS || room < 1 || room > BSUBWAY_ROOMS) return FALSE;
  *bit = (rank - 1) * BSUBWAY_ROOMS + (room - 1);
  return TRUE;
}
void BSubwayWifiData_SetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date) {
  u32 bit;
  if (!RoomBit(rank, room, &bit)) return;
  data->rooms[bit / 8] |= (u8)(1u << (bit % 8));
  // A single date covers the whole flag table, so setting any room renews it for all of them.
  data->date = date;
}
BOOL BSubwayWifiData_IsDateAfter(u32 today, u32 stored) {
  for (u32 shift : {24u, 16u, 8u})
    if ((today >> shift & 0xFF) > (stored >> shift & 0xFF)) return TRUE;
  return FALSE;
}
void BSubwayWifiData_ClearRoomFlags(BSubwayWifiData *data) {
  std::memset(data->rooms, 0, sizeof data->rooms);
  data->date = 0;
}
BOOL BSubwayWifiData_GetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 today) {
  u32 bit;
  if (!RoomBit(rank, room, &bit)) return FALSE;
  // A stored date found to be outdated drops the flags of all rooms at once. This makes a query
  // write to the block, which is why data is not const.
  if (BSubwayWifiData_IsDateAfter(today, data->date)) {
    BSubwayWifiData_ClearRoomFlags(data);
    return FALSE;
  }
  return data->rooms[bit / 8] >> (bit % 8) & 1;
}
void BSubwayWifiData_SetPlayers(BSubwayWifiData *data, const void *trainers, u32 rank, u32 room) {
  // Copies a full list of BSUBWAY_PLAYERS_SIZE bytes, so the source must be that long even if
  // fewer players are present.
  std::memcpy(data->players, trainers, BSUBWAY_PLAYERS_SIZE);
  data->playerRank = (u8)rank, data->playerRoom = (u8)room, data->hasPlayers = 1;
}
BOOL BSubwayWifiData_HasPlayers(const BSubwayWifiData *data) { return data->hasPlayers; }
u32 BSubwayWifiData_GetPlayerRank(const BSubwayWifiData *data) { return data->playerRank; }
u32 BSubwayWifiData_GetPlayerRoom(const BSubwayWifiData *data) { return data->playerRoom; }
void BSubwayWifiData_SetLeaders(BSubwayWifiData *data, const void *list, u32 rank, u32 room) {
  // Leaders keep their own rank and room, so this list may belong to a different room than the
  // players.
  std::memcpy(data->leaders, list, BSUBWAY_LEADERS_SIZE);
  data->leaderRank = (u8)rank, data->leaderRoom = (u8)room, data->hasLeaders = 1;
}
BOOL BSubwayWifiData_HasLeaders(const BSubwayWifiData *data) { return data->hasLeaders; }
u32 BSubwayWifiData_GetLeaderRank(const BSubwayWifiData *data) { return data->leaderRank; }
u32 BSubwayWifiData_GetLeaderRoom(const BSubwayWifiData *data) { return data->leaderRoom; }
// The caller owns the copy and must free it; null comes back when the allocation fails.
u8 *BSubwayWifiData_AllocLeaders(const BSubwayWifiData *data, HeapID heap) {
  auto *list = (u8 *)QJL_HeapAllocate(heap, BSUBWAY_LEADERS_SIZE, TRUE, __FILE_NAME__, __LINE__);
  if (list) std::memcpy(list, data->leaders, BSUBWAY_LEADERS_SIZE);
  return list;
}
void BSubwayWifiData_GetTrainer(const BSubwayWifiData *data, BSubwayTrainer *out, u32 index) {
  // Cleared first, so an index past the list yields an all-zero trainer with id 0 and not stale
  // contents.
  std::memset(out, 0, sizeof *out);
  if (index >= BSUBWAY_PLAYERS) return;
  // The team fills the front of the record, the name starts at 180 and the appearance byte is 213,
  // directly before the sentences.
  const u8 *p = data->players[index];
  out->id = WIFI_TRAINER_ID;
  out->appearance = p[213];
  std::memcpy(out->name, p + 180, sizeof out->name);
  // Three sentences of 8 bytes each, at 214, 222 and 230.
  for (u32 s = 0; s < 3; s++) std::memcpy(out->sentences[s], p + 214 + 8 * s, 8);
  std::memcpy(out->party, p, BSUBWAY_TEAM_SIZE);
}
u32 BSubwayWifiLeader_CountList(const u8 *list) {
  u32 n = 0;
  // An entry counts when either of its first two bytes is nonzero. The whole list is scanned, so
  // entries after an empty one are counted too.
  for (u32 i = 0; i < BSUBWAY_LEADERS; i++) n += (list[i * BSUBWAY_LEADER_SIZE] | list[i * BSUBWAY_LEADER_SIZE + 1]) ? 1 : 0;
  return n;
}
u32 BSubwayWifiLeader_GetID(const u8 *entry) {
  // Bytes 20 to 23, lowest first, put together singly so that entry may have any alignment.
  return (u32)entry[20] | (u32)entry[21] << 8 | (u32)entry[22] << 16 | (u32)entry[23] << 24;
}

}  // namespace QZ_NS
