// The battle subway's three blocks: the run in progress (57), the score
// with battle points, streaks, stages, online rank and two teams (58), and
// the online data with downloaded trainers, leaders and the day's room
// marks (59). Modes, ranks, rooms, bits and trainer indexes past their
// rows read 0 and change nothing.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Lays out three save blocks and declares the calls that work on them. Each block is sized and set
// up as untyped memory by its GetSize and Init pair, then handled through its struct. Data crosses
// from the run to the score in CalcWifiScore, which reads the play block and takes the score block
// as writable. Downloads enter the online block as raw bytes through SetPlayers and SetLeaders,
// and GetTrainer hands one back as a BSubwayTrainer. Sizes and key offsets of the score and online
// structs are asserted, so a changed field that moves them stops the build.
struct SaveControl;

enum : u32 {
  BSUBWAY_PLAY_SIZE = 60,
  BSUBWAY_SCORE_SIZE = 428,
  BSUBWAY_WIFI_SIZE = 2960,
  BSUBWAY_MODES = 9,
  BSUBWAY_TEAM_SIZE = 180,
  BSUBWAY_RANKS = 10,
  BSUBWAY_ROOMS = 200,
  BSUBWAY_PLAYERS = 7,
  BSUBWAY_PLAYER_SIZE = 240,
  BSUBWAY_LEADERS = 30,
  BSUBWAY_LEADER_SIZE = 34,
  BSUBWAY_LEADERS_SIZE = BSUBWAY_LEADERS * BSUBWAY_LEADER_SIZE,
  BSUBWAY_PLAYERS_SIZE = BSUBWAY_PLAYERS * BSUBWAY_PLAYER_SIZE,
};

// No fields are named here: values go in and out by id through GetData and SetData, so the layout
// is not visible to callers.
struct BSubwayPlayData {
  u8 bytes[BSUBWAY_PLAY_SIZE];
};
struct BSubwayScoreData {
  u16 battlePoints;
  u8 wifiLoseCount;
  u8 wifiRank;
  u32 flags;
  u16 streak[BSUBWAY_MODES];
  u16 bestStreak[BSUBWAY_MODES];
  u16 stage[BSUBWAY_MODES];
  u16 wifiScore;
  // These bytes hold teams at offset 68: 8 bytes up to streak, 54 for three tables of nine u16, 2
  // for wifiScore, then these 4.
  u8 reserved[4];
  u8 teams[2][BSUBWAY_TEAM_SIZE];  // [0] for a true flag, [1] for false
};
static_assert(sizeof(BSubwayScoreData) == BSUBWAY_SCORE_SIZE && offsetof(BSubwayScoreData, teams) == 68, "the score");
struct BSubwayWifiData {
  u32 date;
  // 250 bytes are 2000 bits, exactly one for each pair of 10 ranks and 200 rooms.
  u8 rooms[250];
  u8 hasPlayers;
  u8 hasLeaders;
  // Trainers and leaders each keep their own room and rank, since the two lists are set by
  // separate calls and may come from different rooms.
  u8 playerRoom;
  u8 playerRank;
  u8 leaderRoom;
  u8 leaderRank;
  u8 players[BSUBWAY_PLAYERS][BSUBWAY_PLAYER_SIZE];
  // An entry is 34 bytes, so odd ones start off a 4-byte boundary: entry 1 lies at 1940 + 34 =
  // 1974. Wider values in it need care when read.
  u8 leaders[BSUBWAY_LEADERS][BSUBWAY_LEADER_SIZE];
};
static_assert(sizeof(BSubwayWifiData) == BSUBWAY_WIFI_SIZE && offsetof(BSubwayWifiData, leaders) == 1940, "online");

// A downloaded trainer as the subway's battles take it.
struct BSubwayTrainer {
  u32 id;
  u16 appearance;
  // Keeps name at offset 8; a u8 array needs no alignment, so without these bytes it would slide
  // to 6.
  u8 unused[2];
  u8 name[16];
  u8 sentences[3][8];
  u8 party[BSUBWAY_TEAM_SIZE];
};
static_assert(sizeof(BSubwayTrainer) == 228, "a subway trainer");

u32 BSubwayPlayData_GetSize(void);
void BSubwayPlayData_Init(void *block);
u32 BSubwayScoreData_GetSize(void);
void BSubwayScoreData_Init(void *block);
u32 BSubwayWifiData_GetSize(void);
void BSubwayWifiData_Init(void *block);

// The pointer carries no size, so the caller must bring a buffer that fits the id asked for.
u32 BSubwayPlayData_GetData(const BSubwayPlayData *data, u32 id, void *out);
void BSubwayPlayData_SetData(BSubwayPlayData *data, u32 id, const void *in);
void BSubwayPlayData_SetSaveFlag(BSubwayPlayData *data, BOOL on);
BOOL BSubwayPlayData_GetSaveFlag(const BSubwayPlayData *data);
u32 BSubwayPlayData_GetRound(const BSubwayPlayData *data);
void BSubwayPlayData_ResetRound(BSubwayPlayData *data);
void BSubwayPlayData_IncRound(BSubwayPlayData *data);
void BSubwayPlayData_AddWifiRecord(BSubwayPlayData *data, u8 a, u8 b, u16 c);

u32 BSubwayScoreData_GetModeIndex(u32 mode);
// The amount is 32 bits wide but the total is stored in 16, so it can hold 65535 at most.
void BSubwayScoreData_AddBattlePoints(BSubwayScoreData *score, u32 n);
void BSubwayScoreData_SubBattlePoints(BSubwayScoreData *score, u32 n);
u32 BSubwayScoreData_GetBattlePoints(const BSubwayScoreData *score);
u32 BSubwayScoreData_GetStreak(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_SetStreak(BSubwayScoreData *score, u32 mode, u32 n);
u32 BSubwayScoreData_GetBestStreak(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_UpdateBestStreak(BSubwayScoreData *score, u32 mode, u32 n);
void BSubwayScoreData_ResetStage(BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_StartStage(BSubwayScoreData *score, u32 mode);
BOOL BSubwayScoreData_HasStage(const BSubwayScoreData *score, u32 mode);
void BSubwayScoreData_IncStage(BSubwayScoreData *score, u32 mode);
u32 BSubwayScoreData_GetStage(const BSubwayScoreData *score, u32 mode);
u32 BSubwayScoreData_SetFlag(BSubwayScoreData *score, u32 bit, u32 op);
void BSubwayScoreData_IncWifiRank(BSubwayScoreData *score);
void BSubwayScoreData_DecWifiRank(BSubwayScoreData *score);
u32 BSubwayScoreData_GetWifiRank(const BSubwayScoreData *score);
u32 BSubwayScoreData_SetWifiLoseCount(BSubwayScoreData *score, u32 op);
void BSubwayScoreData_SetTeam(BSubwayScoreData *score, BOOL which, const void *team);
void BSubwayScoreData_GetTeam(const BSubwayScoreData *score, BOOL which, void *team);
// Run this before GetWifiScore, which sees only the score block and so cannot take account of a
// newer run.
void BSubwayScoreData_CalcWifiScore(BSubwayScoreData *score, const BSubwayPlayData *play);
u32 BSubwayScoreData_GetWifiScore(const BSubwayScoreData *score);
u32 BSubwayScoreData_GetWifiScoreRounds(const BSubwayScoreData *score);

void BSubwayWifiData_SetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 date);
BOOL BSubwayWifiData_GetRoomFlag(BSubwayWifiData *data, u32 rank, u32 room, u32 today);
// Both dates are plain u32, so swapped arguments compile without a warning; today comes first.
BOOL BSubwayWifiData_IsDateAfter(u32 today, u32 stored);
void BSubwayWifiData_ClearRoomFlags(BSubwayWifiData *data);
void BSubwayWifiData_SetPlayers(BSubwayWifiData *data, const void *trainers, u32 rank, u32 room);
BOOL BSubwayWifiData_HasPlayers(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetPlayerRank(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetPlayerRoom(const BSubwayWifiData *data);
void BSubwayWifiData_SetLeaders(BSubwayWifiData *data, const void *list, u32 rank, u32 room);
BOOL BSubwayWifiData_HasLeaders(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetLeaderRank(const BSubwayWifiData *data);
u32 BSubwayWifiData_GetLeaderRoom(const BSubwayWifiData *data);
u8 *BSubwayWifiData_AllocLeaders(const BSubwayWifiData *data, HeapID heap);
void BSubwayWifiData_GetTrainer(const BSubwayWifiData *data, BSubwayTrainer *out, u32 index);
u32 BSubwayWifiLeader_CountList(const u8 *list);
u32 BSubwayWifiLeader_GetID(const u8 *entry);

}  // namespace QZ_NS
