// The tower's field tasks called over a script's: choosing challengers
// through the party menu and the summary, the online tower without a
// login, a partner's data not yet there; the streak prizes by streak,
// prizes given and room; the seeds; the salon.
#include "f/battle_tower_field.h"
#include "f/battle_tower.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "f/application.h"
#include "f/battle_frontier.h"
#include "f/field_app_launchers.h"
#include "f/field_clock.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/underground.h"
#include "f/voskel_summary.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "field_fixture.h"
#include "party_menu_fixture.h"

using namespace QZ_NS;

namespace f_battle_tower_field_test {

std::function<void(FieldTask *)> gCall;
u32 gResumed = 0;

BOOL ScriptStep(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    *state = 1;
    gCall(task);
    return FALSE;
  }
  gResumed++;
  return TRUE;
}

class TowerTasks : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    gResumed = 0;
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  }
  void TearDown() override {
    gCall = nullptr;
    FieldSaveTest::TearDown();
  }
  void Start(std::function<void(FieldTask *)> call) {
    gCall = std::move(call);
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, ScriptStep, nullptr), nullptr);
  }
  // Frames until the script resumes (at most `limit`); the frames run.
  u32 RunOut(u32 limit = 50) {
    for (u32 f = 1; f <= limit; f++)
      if (FieldFrame()) return f;
    return 0;
  }
  u32 free_ = 0;
};

// The tower's choice over the running field: five of the kit's creatures
// in the party, then the call; the player at the party menu.
class TowerPartyMenu : public ftest::PartyMenuFieldFixture {
 protected:
  void TearDown() override {
    gCall = nullptr;
    PartyMenuFieldFixture::TearDown();
  }
  static BOOL Task(FieldTask *task) {
    FieldSystem *fs = FieldTask_GetFieldSystem(task);
    u32 *state = FieldTask_GetState(task);
    if (*state == 0) {
      ftest::FillParty(SaveData_GetParty(fs->saveData), 5, 5, HEAP_FIELD);
      gFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    }
    if (ScriptStep(task)) return gEnded = true, TRUE;
    return FALSE;
  }
  void Play(ftest::PartyMenuPlayer &player, std::function<void(FieldTask *)> call,
            const std::function<void()> &afterFrame = nullptr) {
    gCall = std::move(call);
    gEnded = false, gResumed = 0;
    PlayMenus(player, Task, nullptr, &gEnded, afterFrame);
  }
  static bool gEnded;
  static u32 gFree;
};
bool TowerPartyMenu::gEnded = false;
u32 TowerPartyMenu::gFree = 0;

// Cancelled at once: the record stays published, as the tower's command
// reads it, with the tower's mode, limits and the cursor on slot 0.
TEST_F(TowerPartyMenu, ACancelledPartyMenuEndsTheSelectionWithItsRecordPublished) {
  void *cell = nullptr;
  ftest::PartyMenuPlayer player;
  player.Back();
  BattleTower *tower = nullptr;
  Play(player, [&](FieldTask *t) {
    tower = BattleTower_Init(FieldTask_GetFieldSystem(t)->saveData, 0, BATTLE_TOWER_MODE_SINGLE);
    BattleTower_SelectVoskelFromPartyMenu(tower, t, &cell);
  });
  ASSERT_NE(tower, nullptr);
  BattleTower_Free(tower);
  ASSERT_TRUE(gEnded);
  EXPECT_EQ(gResumed, 1u);
  ASSERT_NE(cell, nullptr);
  const PartyMenuArgs *args = (const PartyMenuArgs *)cell;
  EXPECT_EQ(args->slot, 7);
  EXPECT_EQ(args->mode, 17);
  EXPECT_EQ(args->selectionCounts, 0x33);
  EXPECT_EQ(args->levelLimit, 100);
  EXPECT_EQ(args->party, SaveData_GetParty(sFieldSystem->saveData));
  Heap_Free(cell);
  // Nothing of the selection's is left (the field map, stopped and started
  // again around the menu, holds no more than it did).
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), gFree);
}

// A creature looked at (its ball touched): the summary opens on its slot
// over the party, and the party menu opens again with the cursor there;
// then two entrants entered and confirmed.
TEST_F(TowerPartyMenu, ASummaryVisitReopensThePartyMenuOnTheCreatureShown) {
  void *cell = nullptr;
  struct Opened {
    bool summary;
    u8 slot;
  };
  std::vector<Opened> opened;  // each child as it starts
  bool running = false;
  ftest::PartyMenuPlayer player;
  player.Touch(4).Pick(0).Entry(PARTY_ACTION_ENTER).Pick(1).Entry(PARTY_ACTION_ENTER).Confirm();
  Play(player, [&](FieldTask *t) { BattleTower_SelectVoskel(t, &cell, 17, 0, 2, 3, 50, 1); }, [&] {
    ApplicationManager *child = sFieldSystem->processManager->child;
    const bool started = child && !running;
    running = child != nullptr;
    if (!started) return;
    ASSERT_EQ(ApplicationManager_Args(child), cell) << "the running application's record is published";
    const bool summary = child->appTemplate.exit == gVoskelSummaryScreenApp.exit;
    opened.push_back({summary, summary ? ((VoskelSummary *)cell)->zuzIndex : ((PartyMenuArgs *)cell)->slot});
    // The sixth entrant chosen before the visit (as the menu writes it) is
    // handed to the menu opened after it, in the order's own bytes.
    if (!summary && opened.size() == 1) ((PartyMenuArgs *)cell)->selectionOrder[5] = 3;
    if (!summary && opened.size() == 3) {
      EXPECT_EQ(((PartyMenuArgs *)cell)->selectionOrder[5], 3);
      EXPECT_EQ(((PartyMenuArgs *)cell)->reserved, 0);
    }
    if (summary) {
      EXPECT_EQ(((VoskelSummary *)cell)->dataType, 1);
      EXPECT_EQ(((VoskelSummary *)cell)->zuzMax, Party_GetCurrentCount(SaveData_GetParty(sFieldSystem->saveData)));
    }
  });
  ASSERT_TRUE(gEnded);
  EXPECT_EQ(gResumed, 1u);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_FALSE(opened[0].summary);
  EXPECT_EQ(opened[0].slot, 1) << "the cursor given";
  EXPECT_TRUE(opened[1].summary);
  EXPECT_EQ(opened[1].slot, 4);
  EXPECT_FALSE(opened[2].summary);
  EXPECT_EQ(opened[2].slot, 4) << "back on the creature shown";
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(((PartyMenuArgs *)cell)->slot, 6) << "confirmed";
  EXPECT_EQ(((PartyMenuArgs *)cell)->selectionCounts, 0x32);
  EXPECT_EQ(((PartyMenuArgs *)cell)->levelLimit, 50);
  EXPECT_EQ(std::vector<u8>(((PartyMenuArgs *)cell)->selectionOrder, ((PartyMenuArgs *)cell)->selectionOrder + 3),
            (std::vector<u8>{1, 2, 0}));
  Heap_Free(cell);
  // Nothing of the selection's is left (the field map, stopped and started
  // again around the menu, holds no more than it did).
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), gFree);
}

TEST_F(TowerTasks, WithoutALoginTheOnlineTowerAnswersOneAndAPartnersDataIsAwaited) {
  constexpr u16 kVar = 0x4060, kOther = 0x4061;
  *FieldSystem_GetVarPointer(fieldSystem_, kOther) = 9;
  Start([&](FieldTask *t) { BattleTower_StartOnlineApplication(t, 2, kVar, 3); });
  EXPECT_GT(RunOut(), 0u);
  EXPECT_EQ(FieldSystem_TryGetVar(fieldSystem_, kVar), 1);
  EXPECT_EQ(manager_->child, nullptr) << "no application";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free_);

  gResumed = 0;
  Start([&](FieldTask *t) { BattleTower_StartReceivePartnerData(t, 1, kOther); });
  EXPECT_EQ(RunOut(20), 0u) << "nothing received: it waits";
  EXPECT_EQ(FieldSystem_TryGetVar(fieldSystem_, kOther), 9);
}

class TowerPrizes : public ftest::FieldSaveTest {
 protected:
  void Streak(u32 s) { BattleFrontierSave_SetStat(SaveData_GetBattleFrontier(save_), 0, 255, s); }
  void Room(bool room) {
    Underground *u = SaveData_GetUnderground(save_);
    std::memset(u->pcGoods, room ? 0 : 1, sizeof u->pcGoods);
  }
  void Bits(std::initializer_list<u32> bits) {
    WifiBattleTowerRecord *r = SaveData_GetWifiBattleTowerRecord(save_);
    for (u32 b = 0; b < 16; b++) WifiBattleTowerRecord_UpdateBitFlag(r, b, TOWER_OP_RESET);
    for (u32 b : bits) WifiBattleTowerRecord_UpdateBitFlag(r, b, TOWER_OP_SET);
  }
  bool Bit(u32 b) { return WifiBattleTowerRecord_UpdateBitFlag(SaveData_GetWifiBattleTowerRecord(save_), b, TOWER_OP_READ); }
};

TEST_F(TowerPrizes, EachStreakPrizeIsGivenOnceWithRoomAndRefusedOnceWithout) {
  const struct {
    const char *what;
    u32 streak;
    bool room;
    std::initializer_list<u32> given;
    u32 state, answer, setBit;
  } cases[] = {
      {"19", 19, true, {}, 0, 0, 99},
      {"20", 20, true, {}, 1, 1, 13},
      {"20, no room", 20, false, {}, 1, 4, 14},
      {"20, refused before", 20, false, {14}, 4, 4, 14},
      {"49 after the 20", 49, true, {13}, 0, 0, 99},
      {"50", 50, true, {13}, 2, 2, 0},
      {"60, no room", 60, false, {13}, 2, 4, 2},
      {"99 after the 50", 99, true, {13, 0}, 0, 0, 99},
      {"100", 100, true, {13, 0}, 3, 3, 1},
      {"150, refused before", 150, false, {13, 0, 3}, 6, 4, 3},
      {"all given", 500, true, {13, 0, 1}, 0, 0, 99},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Streak(c.streak);
    Room(c.room);
    Bits(c.given);
    EXPECT_EQ(BattleTower_GetStreakGoodsState(save_), c.state);
    EXPECT_EQ(BattleTower_TryGiveStreakGoods(save_), c.answer);
    if (c.setBit != 99) {
      EXPECT_TRUE(Bit(c.setBit));
    }
    u32 set = 0;
    for (u32 b = 0; b < 16; b++) set += Bit(b);
    EXPECT_EQ(set, c.given.size() + (c.setBit != 99 && std::find(c.given.begin(), c.given.end(), c.setBit) == c.given.end()));
  }
  // 20 with a full PC twice: 4 both times, the no-room bit set once.
  Streak(20), Room(false), Bits({});
  EXPECT_EQ(BattleTower_TryGiveStreakGoods(save_), 4u);
  EXPECT_EQ(BattleTower_TryGiveStreakGoods(save_), 4u);
  EXPECT_TRUE(Bit(14));
  EXPECT_EQ(BattleTower_GetStreakGoodsState(save_), 4u);
}

TEST_F(TowerPrizes, SeedsFollowTheTowersGeneratorsAndTheRoom) {
  RecordMixedRNG *mixed = SaveData_GetRecordMixedRNG(save_);
  const u32 rand = RecordMixedRNG_GetRand(mixed);
  WifiBattleTowerRecord *record = SaveData_GetWifiBattleTowerRecord(save_);
  BattleTowerSave *tower = SaveData_GetBattleTowerSave(save_);
  const u32 daily = BattleTower_InitDailySeed(save_);
  EXPECT_EQ(daily, rand * 1566083941u + 1);
  EXPECT_EQ(WifiBattleTowerRecord_GetRngState(record), daily);

  const u32 next = BattleTower_AdvanceDailySeed(save_);
  const u32 state = daily * 1566083941u + 1;
  EXPECT_EQ(WifiBattleTowerRecord_GetRngState(record), state);
  EXPECT_EQ(next, state * 48828125u + 1);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_WORD, nullptr), next);

  const u32 mode = BattleTowerSave_GetField(tower, TOWER_FIELD_MODE, nullptr);
  WifiBattleTowerRecord_SetRoomNum(record, mode, 0);
  EXPECT_EQ(BattleTower_SeedForRoom(save_), state * 48828125u + 1) << "room 0";
  WifiBattleTowerRecord_SetRoomNum(record, mode, 2);
  u32 x = state * 48828125u + 1;
  for (u32 i = 0; i < 48; i++) x = x * 48828125u + 1;
  EXPECT_EQ(BattleTower_SeedForRoom(save_), x);
  EXPECT_EQ(BattleTowerSave_GetField(tower, TOWER_FIELD_WORD, nullptr), x);
}

TEST_F(TowerPrizes, OnlyMap493IsTheSalon) {
  fieldSystem_->location->mapId = 493;
  EXPECT_TRUE(FieldSystem_IsInBattleTowerSalon(fieldSystem_));
  fieldSystem_->location->mapId = 492;
  EXPECT_FALSE(FieldSystem_IsInBattleTowerSalon(fieldSystem_));
}

}  // namespace f_battle_tower_field_test
