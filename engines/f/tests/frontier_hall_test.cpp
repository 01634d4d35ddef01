// The battle hall through a scene the field enters: new challenges that go
// on with their stored type ranks or start them at 0, the ranks raised,
// capped and saved, the battle points of a round, a resumed double
// challenge restored from the save and rested again.
#include <vector>

#include "f/battle_frontier.h"
#include "f/battle_hall.h"
#include "f/frontier_stats.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/field_system.h"
#include "frontier_fixture.h"

namespace f_frontier_hall_test {

using namespace QZ_NS;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000;
constexpr u8 kScene = fkit::kFrontierMessageScene;
constexpr u32 kRanks0 = 37;  // cells 0 and 1 of a single challenge

class FrontierHall : public ftest::FrontierSceneTest {
 protected:
  static BattleFrontier *Frontier() { return SaveData_GetBattleFrontier(Save()); }
  static u16 Stat(u32 id) { return BattleFrontierSave_GetStat(Frontier(), id, 255); }
  static void SetStat(u32 id, u32 v) { BattleFrontierSave_SetStat(Frontier(), id, 255, v); }
  static void SetCleared(u32 type, BOOL on) {
    BattleHallStreakFlags_SetFlag(BattleHallStreakFlags_Get(Save()), 5, type, on);
  }
  static BOOL Cleared(u32 type) { return BattleHallStreakFlags_GetFlag(BattleHallStreakFlags_Get(Save()), 5, type); }
  // The save party: one creature per level, species 1, 2, ...
  static void GiveParty(const std::vector<u8> &levels) {
    Party *party = SaveData_GetParty(Save());
    Party_Init(party);
    Voskel *zuz = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < levels.size(); i++) {
      Voskel_InitWith(zuz, (u16)(1 + i), levels[i], 10, TRUE, 1, OTID_SET, 1);
      Party_AddVoskel(party, zuz);
    }
    Heap_Free(zuz);
  }
  // Function `fn` with its value put into system variable `to`.
  static void Fn(FrontierScript &s, u8 fn, u16 to, u8 p1 = 0) {
    s.Cmd("CallBattleHallFunction", {fn, p1, 0, L0}).Cmd("SetSystemVar", {to, L0});
  }
  static void Do(FrontierScript &s, u8 fn, u8 p1 = 0) { s.Cmd("CallBattleHallFunction", {fn, p1, 0, L0}); }
};

// A single challenge after a cleared round at streak 49: the stored ranks
// and streak go on, rank 10 rises no further, the 50th battle is the
// leader's and earns 20; completing the round stores streak, flag, ranks
// and species.
TEST_F(FrontierHall, ANewChallengeAfterAClearedRoundGoesOnWithItsRanks) {
  FrontierScript s;
  s.Cmd("InitBattleHall", {0, 0, 1, 0});
  Fn(s, 4, 0x4001);
  Fn(s, 19, 0x4002);
  Fn(s, 33, 0x4003);
  Do(s, 28);
  Fn(s, 33, 0x4004);
  Fn(s, 37, 0x4005);
  Do(s, 5);
  Fn(s, 34, 0x4006);
  Fn(s, 15, 0x4007);
  Do(s, 22);
  Fn(s, 19, 0x4008);
  Fn(s, 9, 0x4009);
  s.Cmd("SetVarFromValue", {L0, 0x1234}).Cmd("CallBattleHallFunction", {6, 0, 0, L0});
  s.Cmd("SetSystemVar", {0x400A, L0}).Cmd("FreeBattleHall").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  GiveParty({30, 40});
  SetCleared(0, TRUE);
  SetStat(BattleFrontierStats_GetHallLatestStreakIndex(0), 49);
  SetStat(kRanks0, 0x3A);
  ASSERT_GT(PlayScene(nullptr), 0u);
  EXPECT_EQ(*Var(0x4001), 49);
  EXPECT_EQ(*Var(0x4002), 4) << "49 / 10";
  EXPECT_EQ(*Var(0x4003), 10);
  EXPECT_EQ(*Var(0x4004), 10) << "rank 10 is the top";
  EXPECT_EQ(*Var(0x4005), 1) << "the 50th battle is a leader's";
  EXPECT_EQ(*Var(0x4006), 20) << "a single challenge at streak 50";
  EXPECT_EQ(*Var(0x4007), 2) << "the creature at party slot 1";
  EXPECT_EQ(*Var(0x4008), 5);
  EXPECT_EQ(*Var(0x4009), 1);
  EXPECT_EQ(*Var(0x400A), 0x1234) << "function 6 leaves the variable";
  EXPECT_EQ(Stat(BattleFrontierStats_GetHallLatestStreakIndex(0)), 50);
  EXPECT_EQ(Stat(BattleFrontierStats_GetHallCurrentStreakIndex(0)), 50);
  EXPECT_EQ(Stat(BattleFrontierStats_GetHallLatestSpeciesIndex(0)), 2);
  EXPECT_EQ(Stat(kRanks0), 0x3A);
  EXPECT_TRUE(Cleared(0));
  EXPECT_EQ(BattleHallSave_GetMember(BattleHallSave_Get(Save()), 1, 0, 0), 0u);
}

// Without a cleared round the stored ranks go to 0 at once; ranks won are
// lost again on a loss. A multi challenge with a local partner then starts
// every cell at 9 and earns 12 whatever its rounds.
TEST_F(FrontierHall, ANewChallengeWithoutAClearedRoundStartsAtRankZero) {
  FrontierScript s;
  s.Cmd("InitBattleHall", {0, 0, 0, 0});
  Fn(s, 33, 0x4001);
  Do(s, 28);
  Do(s, 28);
  Fn(s, 33, 0x4002);
  Do(s, 21);
  Fn(s, 33, 0x4003);
  s.Cmd("FreeBattleHall").Cmd("InitBattleHall", {0, 2, 0, 0});
  Fn(s, 33, 0x4004);
  Fn(s, 34, 0x4005);
  Fn(s, 19, 0x4006);
  Fn(s, 37, 0x4007);
  Do(s, 35);
  Fn(s, 33, 0x4008);
  s.Cmd("FreeBattleHall").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  GiveParty({30});
  SetCleared(0, FALSE);
  SetStat(BattleFrontierStats_GetHallLatestStreakIndex(0), 49);
  SetStat(BattleFrontierStats_GetHallCurrentStreakIndex(0), 49);
  SetStat(kRanks0, 0x3A);
  SetStat(61, 0x11);
  ASSERT_GT(PlayScene(nullptr), 0u);
  EXPECT_EQ(*Var(0x4001), 0);
  EXPECT_EQ(*Var(0x4002), 2);
  EXPECT_EQ(*Var(0x4003), 0) << "a loss resets the ranks";
  EXPECT_EQ(Stat(kRanks0), 0);
  EXPECT_EQ(Stat(BattleFrontierStats_GetHallCurrentStreakIndex(0)), 0);
  EXPECT_EQ(*Var(0x4004), 9);
  EXPECT_EQ(*Var(0x4005), 12);
  EXPECT_EQ(*Var(0x4006), 10);
  EXPECT_EQ(*Var(0x4007), 0) << "no leader outside a single challenge";
  EXPECT_EQ(*Var(0x4008), 9);
}

// A double challenge resting at battle 4, every cell but the last at rank
// 10: it resumes from the block (set ids past 255 whole), the cap brings
// cells 0-16 to 9 and leaves cell 17, resting saves them all; the level
// root is the larger creature's.
TEST_F(FrontierHall, AResumedDoubleChallengeIsCappedAndRested) {
  FrontierScript s;
  s.Cmd("InitBattleHall", {1, 0, 0, 0});
  Fn(s, 17, 0x4001);
  Fn(s, 23, 0x4002);
  Fn(s, 14, 0x4003);
  Do(s, 35);
  Fn(s, 33, 0x4004);
  Do(s, 36);
  Do(s, 10);
  s.Cmd("WaitTime", {1, 0x8001}).Cmd("FreeBattleHall").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  GiveParty({16, 25, 7});
  BattleHallSave *block = BattleHallSave_Get(Save());
  BattleHallSave_Init(block);
  BattleHallSave_SetMember(block, 0, 0, 0, 1);
  BattleHallSave_SetMember(block, 1, 0, 0, 4);
  for (u32 i = 0; i < 20; i++) {
    BattleHallSave_SetMember(block, 2, i, 0, 300 + i);
    BattleHallSave_SetMember(block, 4, i, 0, 0x300 + i);
  }
  BattleHallSave_SetMember(block, 3, 0, 0, 2);
  BattleHallSave_SetMember(block, 3, 1, 0, 1);
  BattleHallSave_RecordSave(block, TRUE);
  for (u32 k = 0; k < 8; k++) SetStat(49 + k, 0xAA);
  SetStat(49 + 8, 0x4A);
  FX_fx32 root = 0;
  ASSERT_GT(PlayScene(nullptr,
                      [&](BattleFrontierApp *f) {
                        if (auto *h = f ? (BattleHall *)BattleFrontier_GetFacilityStruct(f) : nullptr)
                          root = h->levelRoot;
                      }),
            0u);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 4);
  EXPECT_EQ(*Var(0x4003), 5);
  EXPECT_EQ(*Var(0x4004), 9);
  EXPECT_EQ(root, 5 << 12) << "the square root of 25";
  for (u32 k = 0; k < 8; k++) EXPECT_EQ(Stat(49 + k), 0x99) << k;
  EXPECT_EQ(Stat(49 + 8), 0x49) << "cell 17 keeps its rank";
  EXPECT_EQ(BattleHallSave_GetMember(block, 1, 0, 0), 5u);
  for (u32 i = 0; i < 20; i++) {
    EXPECT_EQ(BattleHallSave_GetMember(block, 2, i, 0), 300 + i);
    EXPECT_EQ(BattleHallSave_GetMember(block, 4, i, 0), 0x300 + i);
  }
  EXPECT_EQ(BattleHallSave_GetMember(block, 3, 0, 0), 2u);
  EXPECT_EQ(BattleHallSave_GetMember(block, 3, 1, 0), 1u);
}

}  // namespace f_frontier_hall_test

namespace f_frontier_hall_test {

// A single challenge's creature gets its kept held item back; its win
// record is written once for a streak and not again for the same one; an
// online multi challenge has no win record; no battle fought reads as not
// won.
TEST_F(FrontierHall, HeldItemsComeBackAndTheWinRecordIsWrittenOnce) {
  FrontierScript s;
  s.Cmd("SaveDataExtraInit").Cmd("InitBattleHall", {0, 0, 0, 0});
  s.Cmd("BattleHall_UpdateWinRecord", {L0}).Cmd("SetSystemVar", {0x4001, L0});
  s.Cmd("BattleHall_UpdateWinRecord", {L0}).Cmd("SetSystemVar", {0x4002, L0});
  s.Cmd("BattleHall_CheckWonBattle", {L0}).Cmd("SetSystemVar", {0x4003, L0});
  s.Cmd("SetSystemVar", {0x4004, 7}).Cmd("WaitTime", {2, 0x8001});
  s.Cmd("CallBattleHallFunction", {27, 0, 0, L0});
  s.Cmd("FreeBattleHall").Cmd("InitBattleHall", {0, 3, 0, 0});
  s.Cmd("SetVarFromValue", {L0, 0x1234});
  s.Cmd("BattleHall_UpdateWinRecord", {L0}).Cmd("SetSystemVar", {0x4005, L0});
  s.Cmd("FreeBattleHall").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  GiveParty({30});
  const u32 item = 45;
  Voskel *first = Party_GetVoskelBySlotIndex(SaveData_GetParty(Save()), 0);
  Voskel_SetValue(first, VOSKEL_VALUE_HELD_ITEM, &item);
  SetStat(BattleFrontierStats_GetHallCurrentStreakIndex(0), 6);
  SetStat(BattleFrontierStats_GetHallLatestSpeciesIndex(0), 1);
  bool took = false;
  ASSERT_GT(PlayScene(nullptr,
                      [&](BattleFrontierApp *) {
                        if (!took && *Var(0x4004) == 7) {
                          const u32 none = 0;
                          Voskel_SetValue(first, VOSKEL_VALUE_HELD_ITEM, &none);
                          took = true;
                        }
                      }),
            0u);
  EXPECT_TRUE(took);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 0) << "the same streak again";
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(Voskel_GetValue(first, VOSKEL_VALUE_HELD_ITEM, nullptr), item);
  EXPECT_EQ(*Var(0x4005), 0) << "no win record online";
}

}  // namespace f_frontier_hall_test
