// The battle subway's three blocks: the run in progress (56), the scores
// and saved teams (57) and the online room flags and downloaded trainers (58).
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Lays out three fixed-size save records for the battle subway and declares the calls that read
// and change them. Results of a run gather in the play data, BSubwayScoreData_CalcWifiScore takes
// that data to work out a score, and the score record keeps the longer-lived points, streaks and
// teams. The online record stands apart, with room flags and one downloaded set of trainers and
// leaders. Sizes and key offsets are asserted because the records are saved as they lie in memory.
struct SaveControl;

enum : u32 {
  BSUBWAY_MODES = 9,
  BSUBWAY_TEAM_SIZE = 180,
  BSUBWAY_WIFI_TRAINERS = 7,
  BSUBWAY_WIFI_LEADERS = 30,
  BSUBWAY_TRAINER_SIZE = 240,
  BSUBWAY_LEADER_SIZE = 34,
  BSUBWAY_RANKS = 10,
  BSUBWAY_ROOMS = 200,
  BSUBWAY_BATTLE_POINTS_MAX = 9999,
  FACILITY_TRAINER_SIZE = 288,
};

// The play data's items.
enum : u32 {
  // These numbers are the item argument of BSubwayPlayData_GetData and SetData, not byte offsets:
  // item 8 is the opponents, which start at byte 12.
  BSWPLAY_MODE = 0,
  BSWPLAY_ROUND = 1,
  BSWPLAY_WIFI_FAINTED = 2,
  BSWPLAY_WIFI_TURNS = 3,
  BSWPLAY_WIFI_HP_LOST = 4,
  BSWPLAY_MEMBERS = 5,
  BSWPLAY_PARTNER_DATA = 6,
  BSWPLAY_PARTNER = 7,
  BSWPLAY_OPPONENTS = 8,
  BSWPLAY_PARTNER_INDEX = 9,
  BSWPLAY_OWN_PARTY = 10,
  BSWPLAY_WIFI_CHALLENGE = 11,
};

// Eight bytes of counters, then 4 + 28 + 20 bytes, which gives 60 and puts partner at byte 40. The
// mode has no field of its own.
struct BSubwayPlayData {
  u16 bits;
  u8 round;
  u8 wifiFainted;
  u16 wifiTurns;
  u16 wifiHpLost;
  u8 members[4];
  u8 opponents[28];
  u8 partner[20];
};
static_assert(sizeof(BSubwayPlayData) == 60 && offsetof(BSubwayPlayData, partner) == 40, "the subway's play data");

struct BSubwayScoreData {
  u16 battlePoints;
  u8 wifiLoseCount;
  u8 wifiRank;
  u32 flags;
  // The three tables run parallel, with one entry per mode index, 0 to 8.
  u16 streak[BSUBWAY_MODES];
  u16 maxStreak[BSUBWAY_MODES];
  u16 stage[BSUBWAY_MODES];
  u16 wifiScore;
  // Keeps the teams at byte 68: 8 bytes of header, 54 for the three tables and 2 for wifiScore
  // make 64, and these 4 fill the gap.
  u8 unused[4];
  u8 teamNonzero[BSUBWAY_TEAM_SIZE];
  u8 teamZero[BSUBWAY_TEAM_SIZE];
};
static_assert(sizeof(BSubwayScoreData) == 428 && offsetof(BSubwayScoreData, teamNonzero) == 68,
              "the subway's scores");

struct BSubwayWifiData {
  u32 date;
  // One bit per room: 10 ranks of 200 rooms are 2000 bits, or 250 bytes.
  u8 roomFlags[250];
  u8 hasPlayers, hasLeaders;
  u8 playerRoom, playerRank;
  u8 leaderRoom, leaderRank;
  u8 players[BSUBWAY_WIFI_TRAINERS][BSUBWAY_TRAINER_SIZE];
  u8 leaders[BSUBWAY_WIFI_LEADERS][BSUBWAY_LEADER_SIZE];
};
static_assert(sizeof(BSubwayWifiData) == 2960 && offsetof(BSubwayWifiData, leaders) == 1940,
              "the subway's online data");

void BSubwayPlayData_SetSaveFlag(BSubwayPlayData *data, BOOL flag);
BOOL BSubwayPlayData_GetSaveFlag(const BSubwayPlayData *data);
// Answers go back through the return value or through out, so the caller must know which an item
// uses and give out enough room.
u32 BSubwayPlayData_GetData(const BSubwayPlayData *data, u32 item, void *out);
void BSubwayPlayData_SetData(BSubwayPlayData *data, u32 item, const void *in);
void BSubwayPlayData_ResetRound(BSubwayPlayData *data);
void BSubwayPlayData_IncRound(BSubwayPlayData *data);
u32 BSubwayPlayData_GetRound(const BSubwayPlayData *data);
// The arguments are u32 but the fields are narrower: wifiFainted holds at most 255, wifiTurns and
// wifiHpLost at most 65535.
void BSubwayPlayData_AddWifiRecord(BSubwayPlayData *data, u32 fainted, u32 turns, u32 hpLost);

void BSubwayScoreData_AddBattlePoints(BSubwayScoreData *score, u32 n);
void BSubwayScoreData_SubBattlePoints(BSubwayScoreData *score, u32 n);
u32 BSubwayScoreData_GetBattlePoints(const BSubwayScoreData *score);
u32 BSubwayScoreData_GetModeIndex(u32 mode);
u32 BSubwayScoreData_GetStreak(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_SetStreak(BSubwayScoreData *score, u32 mode, u32 n);
u32 BSubwayScoreData_GetMaxStreak(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_UpdateMaxStreak(BSubwayScoreData *score, u32 mode, u32 n);
void BSubwayScoreData_ResetStage(BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_StartStage(BSubwayScoreData *score, u32 mode);
BOOL BSubwayScoreData_HasStage(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_IncStage(BSubwayScoreData *score, u32 mode);
u32 BSubwayScoreData_GetStage(const BSubwayScoreData *score, u32 mode);
u32 BSubwayScoreData_SetFlag(BSubwayScoreData *score, u32 bit, u32 op);
void BSubwayScoreData_IncWifiRank(BSubwayScoreData *score);
void BSubwayScoreData_DecWifiRank(BSubwayScoreData *score);
u32 BSubwayScoreData_GetWifiRank(const BSubwayScoreData *score);
u32 BSubwayScoreData_SetWifiLoseCount(BSubwayScoreData *score, u32 event);
// The team is an untyped pointer to BSUBWAY_TEAM_SIZE bytes, so the compiler cannot catch a
// shorter buffer; the same holds for BSubwayScoreData_GetTeam.
void BSubwayScoreData_SetTeam(BSubwayScoreData *score, u32 kind, const void *team);
void BSubwayScoreData_GetTeam(const BSubwayScoreData *score, u32 kind, void *team);
void BSubwayScoreData_CalcWifiScore(BSubwayScoreData *score, const BSubwayPlayData *play);
u32 BSubwayScoreData_GetWifiScore(const BSubwayScoreData *score);
u32 BSubwayScoreData_GetWifiScoreRounds(const BSubwayScoreData *score);

void BSubwayWifiData_SetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date);
// The record has a single date for its flags, so it can describe the rooms of one date at a time.
// Unlike the other getters, this one takes a non-const record and so may change it.
BOOL BSubwayWifiData_GetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date);
void BSubwayWifiData_SetPlayers(BSubwayWifiData *data, const void *trainers, u32 rank, u32 room);
void BSubwayWifiData_SetLeaders(BSubwayWifiData *data, const void *leaders, u32 rank, u32 room);
BOOL BSubwayWifiData_HasPlayers(const BSubwayWifiData *data);
BOOL BSubwayWifiData_HasLeaders(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetPlayerRank(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetPlayerRoom(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetLeaderRank(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetLeaderRoom(const BSubwayWifiData *data);
void BSubwayWifiData_GetTrainer(const BSubwayWifiData *data, void *out, u32 index);
// The result comes from the given heap and is the caller's to free; the stored leaders take 30 x
// 34 = 1020 bytes.
void *BSubwayWifiData_AllocLeaders(const BSubwayWifiData *data, HeapID heap);
u32 BSubwayWifiLeader_CountList(const void *list);
u32 BSubwayWifiLeader_GetID(const void *entry);

} // namespace QZ_NS
