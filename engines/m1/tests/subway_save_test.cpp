// The battle subway's blocks over a new save: battle points at their ends,
// the online score, the day's room marks, the packed play values, the
// flags, the losses in a row, and a downloaded trainer.
#include <cstring>

#include "creature_test.h"
#include "m1/save_control.h"
#include "m1/subway_save.h"

using namespace QZ_NS;

namespace m1_subway_save_test {

// Drives three blocks of a new save through their access functions and, where a limit is hard to
// reach, by writing a field directly. The helpers fetch the play, score and online blocks by
// number; Play() is called afresh each time, so what one call stores is read through the next.
// Scoring links two blocks: counters gathered in the play block are turned into a result kept in
// the score block. Within a test the state carries over from step to step, so the order of the
// steps matters.
class Subway : public m1test::NewSaveTest {
 protected:
  BSubwayPlayData *Play() { return (BSubwayPlayData *)SaveControl_GetBlockPtr(save_, 57); }
  BSubwayScoreData *Score() { return (BSubwayScoreData *)SaveControl_GetBlockPtr(save_, 58); }
  BSubwayWifiData *Online() { return (BSubwayWifiData *)SaveControl_GetBlockPtr(save_, 59); }
};

TEST_F(Subway, PointsScoresAndCountersStopAtTheirEnds) {
  BSubwayScoreData *s = Score();
  EXPECT_EQ(BSubwayScoreData_GetWifiRank(s), 1u);
  // 6000 + 5000 = 11000 is held at 9999, and below, 50 - 100 is held at 0 instead of wrapping.
  BSubwayScoreData_AddBattlePoints(s, 6000);
  BSubwayScoreData_AddBattlePoints(s, 5000);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(s), 9999u);
  s->battlePoints = 50;
  BSubwayScoreData_SubBattlePoints(s, 100);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(s), 0u);

  struct Case {
    u8 round, a;
    u16 b, c;
    u32 score;
  } cases[] = {{3, 5, 20, 100, 2680}, {1, 5, 90, 980, 0}, {2, 0, 0, 970, 1000 + 950 + 1}};
  for (const Case &c : cases) {
    // Each case starts from cleared counters, since AddWifiRecord adds to what is there.
    BSubwayPlayData_Init(Play());
    BSubwayPlayData_SetData(Play(), 1, &c.round);
    BSubwayPlayData_AddWifiRecord(Play(), c.a, 0, 0);
    BSubwayPlayData_AddWifiRecord(Play(), 0, 0, c.c);
    // The second counter's argument is one byte, so larger values would go in steps of at most
    // 200. Here 20 and 90 take one call and 0 takes none.
    for (u16 left = c.b; left > 0; left -= left > 200 ? 200 : left) BSubwayPlayData_AddWifiRecord(Play(), 0, (u8)(left > 200 ? 200 : left), 0);
    BSubwayScoreData_CalcWifiScore(s, Play());
    EXPECT_EQ(BSubwayScoreData_GetWifiScore(s), c.score) << int(c.round);
  }
  EXPECT_EQ(BSubwayScoreData_GetWifiScoreRounds(s), 1u);
  // The last case left C at 970. 970 + 0xFFFE does not fit 16 bits, so that addition is dropped
  // whole and not cut to a maximum, while A goes from 0 to 254.
  BSubwayPlayData_AddWifiRecord(Play(), 254, 0, 0xFFFE);
  BSubwayPlayData_AddWifiRecord(Play(), 1, 0, 0);
  EXPECT_EQ(BSubwayPlayData_GetData(Play(), 2, nullptr), 254u) << "a sum reaching 255 leaves counter A";
  EXPECT_EQ(BSubwayPlayData_GetData(Play(), 4, nullptr), 970u);

  EXPECT_EQ(BSubwayScoreData_SetFlag(s, 11, 1), 0u);
  EXPECT_EQ(s->flags, 0u) << "bit 11 does nothing";
  BSubwayScoreData_SetFlag(s, 10, 1);
  // The return value is the flag's state before the call: 1 here, although the call clears it.
  EXPECT_EQ(BSubwayScoreData_SetFlag(s, 10, 0), 1u);
  s->wifiLoseCount = 254;
  s->flags |= 1;
  // Mode 3 counts up and stops at 255, so 254 takes one step and then stays. Mode 0 reads, and
  // mode 2 sets the count back to 0.
  for (int i = 0; i < 3; i++) BSubwayScoreData_SetWifiLoseCount(s, 3);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(s, 0), 255u);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(s, 2), 0u);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(s, 3), 1u);
  for (int i = 0; i < 12; i++) BSubwayScoreData_IncWifiRank(s);
  EXPECT_EQ(BSubwayScoreData_GetWifiRank(s), 10u);
  // The end is 0xFFFD, and a stage already above it is brought down by the increment.
  s->stage[2] = 0xFFFE;
  BSubwayScoreData_IncStage(s, 2);
  EXPECT_EQ(BSubwayScoreData_GetStage(s, 2), 0xFFFDu);
  BSubwayScoreData_SetStreak(s, 9, 4);
  EXPECT_EQ(BSubwayScoreData_GetStreak(s, 9), 0u) << "past the nine modes";
}

TEST_F(Subway, RoomMarksLastTheDayAndPlayValuesKeepTheirWidths) {
  BSubwayWifiData *w = Online();
  const u32 may20 = 11u << 24 | 5u << 16 | 20u << 8 | 5u, jun01 = 11u << 24 | 6u << 16 | 1u << 8 | 3u,
            apr25 = 11u << 24 | 4u << 16 | 25u << 8;
  // Both numbers count from 1: (10 - 1) * 200 + (200 - 1) = 1999, which is bit 7 of byte 249.
  BSubwayWifiData_SetRoomFlag(w, 10, 200, may20);
  BSubwayWifiData_SetRoomFlag(w, 0, 1, may20);
  BSubwayWifiData_SetRoomFlag(w, 1, 201, may20);
  EXPECT_EQ(w->rooms[249], 0x80) << "the last bit of the 2000";
  EXPECT_TRUE(BSubwayWifiData_GetRoomFlag(w, 10, 200, may20));
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, 11, 1, may20));
  // Reading has a side effect: a date from another day wipes the marks before the answer is given.
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, 10, 200, jun01));
  EXPECT_EQ(w->rooms[249], 0) << "all marks gone";
  BSubwayWifiData_SetRoomFlag(w, 3, 7, may20);
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, 3, 7, apr25)) << "a smaller month but a larger day also clears";

  BSubwayPlayData *p = Play();
  const u8 v0 = 0xFF, v9 = 0xFF, v7 = 1;
  BSubwayPlayData_SetData(p, 0, &v0);
  BSubwayPlayData_SetData(p, 9, &v9);
  BSubwayPlayData_SetData(p, 7, &v7);
  BSubwayPlayData_SetSaveFlag(p, TRUE);
  // Surplus bits are cut to the field's width: 0xFF becomes 15 in four bits and 7 in three, and
  // value 10 stays 0.
  EXPECT_EQ(BSubwayPlayData_GetData(p, 0, nullptr), 15u);
  EXPECT_EQ(BSubwayPlayData_GetData(p, 9, nullptr), 7u);
  EXPECT_EQ(BSubwayPlayData_GetData(p, 10, nullptr), 0u);
  EXPECT_TRUE(BSubwayPlayData_GetSaveFlag(p));
  // 1 + 2 + 60 + 448 = 511, so value 9 at bits 6 to 8 runs over into the second byte.
  EXPECT_EQ(p->bytes[0] | p->bytes[1] << 8, 1 | 2 | 15 << 2 | 7 << 6);
  const u8 eight[28] = {1, 2, 3};
  u8 out[28] = {};
  BSubwayPlayData_SetData(p, 8, eight);
  EXPECT_EQ(BSubwayPlayData_GetData(p, 8, out), 0u);
  EXPECT_EQ(std::memcmp(out, eight, 28), 0);
  EXPECT_EQ(p->bytes[12], 1);
  EXPECT_EQ(BSubwayPlayData_GetData(p, 12, nullptr), 0u);
  p->bytes[2] = 255;
  BSubwayPlayData_IncRound(p);
  EXPECT_EQ(BSubwayPlayData_GetRound(p), 255u);

  u8 trainers[BSUBWAY_PLAYERS_SIZE] = {};
  u8 *t6 = trainers + 6 * BSUBWAY_PLAYER_SIZE;
  // One marker byte for each part of record 6, the last of the seven. The sentences are 8 bytes
  // each, so the third starts at 214 + 16 = 230.
  t6[0] = 0x11, t6[180] = 'N', t6[213] = 42, t6[214] = 9, t6[230] = 8;
  BSubwayWifiData_SetPlayers(w, trainers, 4, 17);
  BSubwayTrainer tr;
  BSubwayWifiData_GetTrainer(w, &tr, 6);
  EXPECT_EQ(tr.id, 0xFFFFu);
  EXPECT_EQ(tr.appearance, 42);
  EXPECT_EQ(tr.name[0], 'N');
  EXPECT_EQ(tr.sentences[0][0], 9);
  EXPECT_EQ(tr.sentences[2][0], 8);
  EXPECT_EQ(tr.party[0], 0x11);
  BSubwayWifiData_GetTrainer(w, &tr, 7);
  EXPECT_EQ(tr.id, 0u) << "past the seven";
  u8 leaders[BSUBWAY_LEADERS_SIZE] = {};
  leaders[0] = 1, leaders[29 * BSUBWAY_LEADER_SIZE + 1] = 1;
  leaders[29 * BSUBWAY_LEADER_SIZE + 20] = 0x78, leaders[29 * BSUBWAY_LEADER_SIZE + 23] = 0x12;
  BSubwayWifiData_SetLeaders(w, leaders, 2, 3);
  u8 *copy = BSubwayWifiData_AllocLeaders(w, 0);
  EXPECT_EQ(BSubwayWifiLeader_CountList(copy), 2u);
  // The ID is read low byte first from offsets 20 to 23 of the record.
  EXPECT_EQ(BSubwayWifiLeader_GetID(copy + 29 * BSUBWAY_LEADER_SIZE), 0x12000078u);
  // The list is a heap copy that the caller has to free.
  QJL_HeapFree(copy);
  EXPECT_TRUE(BSubwayWifiData_HasLeaders(w));
  EXPECT_EQ(BSubwayWifiData_GetPlayerRoom(w), 17u);
}

}  // namespace m1_subway_save_test
