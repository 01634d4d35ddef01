// A rod cast on the kit's continued game, through the game's loop: the
// field task asks for a bite, the cast plays, A inside the bite window
// hooks the creature and its battle starts; early, late or without a bite
// the message says so and the map moves again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "e/battle_setup.h"
#include "e/encounter.h"
#include "e/system.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fishing.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/weather.h"
#include "gx/gx_hw.h"
#include "e/main.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/roamers.h"
#include "e/sys_task.h"
#include "e/voskel.h"
#include "e/wild_encounter.h"
#include "continued_field.h"
#include "encounter_table.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

// The tile behaviours a case lays out (none: the map's own).
namespace e_field_system_test {
extern std::map<std::pair<s32, s32>, u8> sTiles;
}

// The messages read, as (bank, entry).
namespace e_fishing_test {
std::vector<std::pair<u32, u32>> sRead;
}
extern "C" void __real__ZN3vaz21ReadMsgDataIntoStringEPNS_7MsgDataEjPNS_6StringE(MsgData *, u32, String *);
extern "C" void __wrap__ZN3vaz21ReadMsgDataIntoStringEPNS_7MsgDataEjPNS_6StringE(MsgData *msg, u32 index,
                                                                                 String *dest) {
  if (msg) e_fishing_test::sRead.push_back({msg->memberId, index});
  __real__ZN3vaz21ReadMsgDataIntoStringEPNS_7MsgDataEjPNS_6StringE(msg, index, dest);
}

namespace e_fishing_test {
std::vector<u16> sQueued;
}
extern "C" void __real__ZN3vaz11QueueScriptEPNS_11TaskManagerEtPNS_9MapObjectEPt(TaskManager *, u16, MapObject *, u16 *);
extern "C" void __wrap__ZN3vaz11QueueScriptEPNS_11TaskManagerEtPNS_9MapObjectEPt(TaskManager *task, u16 script,
                                                                               MapObject *object, u16 *result) {
  e_fishing_test::sQueued.push_back(script);
  __real__ZN3vaz11QueueScriptEPNS_11TaskManagerEtPNS_9MapObjectEPt(task, script, object, result);
}

namespace e_fishing_test {

constexpr u32 kBank = 40;

class Fishing : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    Vren *lead = nullptr;
    ASSERT_NO_FATAL_FAILURE(lead = ContinueOnGrassWithAPlainLead());
    ASSERT_NE(lead, nullptr);
    fs_ = sFieldSysPtr;
    RoamerSave *roamers = Save_Roamers_Get(fs_->saveData);
    for (u32 i = 0; i < ROAMER_SLOTS; i++) SetRoamerData(Roamers_GetRoamVrenStats(roamers, i), ROAMER_ACTIVE, 0);
    // The kit's counts stand at their cap: these start afresh.
    for (u32 id : {11u, 101u}) GameStats_SetCapped(Save_GameStats_Get(fs_->saveData), id, 0);
    sRead.clear();
  }
  // Map A's rods bite at `rate` percent; its grass holds creatures when
  // `land` is set.
  void Rods(u8 rate, bool land = false) {
    ekit::EncounterTable table;
    if (land) {
      table.rates[0] = 40;
      for (u32 i = 0; i < 12; i++) {
        table.land[0][i] = table.land[1][i] = table.land[2][i] = (u16)ekit::kSpeciesA;
        table.landLevels[i] = 3;
      }
    }
    for (u32 rod = 0; rod < 3; rod++) {
      table.rates[3 + rod] = rate;
      for (auto &slot : table.rods[rod]) slot = {5, 5, (uint16_t)ekit::kSpeciesB};
    }
    for (u32 archive : ekit::kWildArchives)
      ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({ekit::EncounterTableBytes(table)})));
    Field_InitMapEvents(fs_, ekit::kMapA);
  }
  // Casts the rod as its use does: the field task over the rod's work.
  void Cast(u32 rod) {
    FishingTaskWork *w = CreateFishingRodTaskEnv(fs_, HEAP_FIELD, rod);
    ASSERT_NE(w, nullptr);
    FieldSystem_CreateTask(fs_, Task_OverworldFish, w);
  }
  FishingWork *Sequence() {
    if (!fs_->task || fs_->task->func != Task_OverworldFish) return nullptr;
    auto *w = static_cast<FishingTaskWork *>(TaskManager_GetEnvironment(fs_->task));
    return w->sequence ? static_cast<FishingWork *>(SysTask_GetData(w->sequence)) : nullptr;
  }
  // Passes until the sequence is in `state` (at most 300); false if never.
  bool Until(s32 state) {
    for (int i = 0; i < 300; i++) {
      if (FishingWork *s = Sequence(); s && s->state == state) return true;
      MainLoopPass();
    }
    return false;
  }
  void Pass(u32 keys) {
    etest::Press(keys);
    MainLoopPass();
    etest::Press(0);
  }
  // Reads the messages with A until the field task has gone (at most 600
  // passes); the passes it took.
  int ReadToTheEnd() {
    int i = 0;
    for (; i < 600 && fs_->task; i++) {
      if (fs_->task->func == Task_WildEncounter) sawBattle_ = true;
      Pass(i % 2 ? (u32)PAD_BUTTON_A : 0u);
    }
    return i;
  }
  u32 Stat(u32 id) { return GameStats_GetCapped(Save_GameStats_Get(fs_->saveData), id); }
  bool PlayerPaused() { return MapObject_CheckMovementPaused(fs_->playerAvatar->mapObject); }
  FieldSystem *fs_ = nullptr;
  bool sawBattle_ = false;
};

TEST_F(Fishing, AInsideTheBiteWindowHooksTheCreatureAndItsBattleStarts) {
  ASSERT_NO_FATAL_FAILURE(Rods(100));
  const u32 hooked = Stat(11), away = Stat(101);
  Cast(0);
  ASSERT_TRUE(Until(4));
  FishingWork *s = Sequence();
  EXPECT_TRUE(s->bite);
  const s32 wait = s->wait + 1;  // its first frame has passed
  EXPECT_TRUE(wait == 30 || wait == 60 || wait == 90 || wait == 120) << wait;
  EXPECT_GE(s->biteWindow, ekit::kBiteWindowBase[0]);
  EXPECT_EQ(MapObject_GetAnimCode(fs_->playerAvatar->mapObject), 1u) << "cast";
  ASSERT_TRUE(Until(5));
  EXPECT_EQ(MapObject_GetAnimCode(fs_->playerAvatar->mapObject), 2u) << "the bite";
  EXPECT_NE(Sequence()->mark, nullptr);
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(Until(8));
  EXPECT_EQ(sRead, (std::vector<std::pair<u32, u32>>{{kBank, 52}}));
  EXPECT_EQ(Sequence()->mark, nullptr) << "ended on the first frame of the reel";
  EXPECT_FALSE(Sequence()->hooked) << "only once the message is read";
  ReadToTheEnd();
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_TRUE(sawBattle_) << "the wild battle took the task over";
  EXPECT_EQ(Stat(11), hooked + 1);
  EXPECT_EQ(Stat(101), away);
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "back from the battle";
}

// Each way of coming home empty-handed: its message, the got-away count
// only for a creature that got away, the map moving again.
TEST_F(Fishing, EarlyLateOrNoBiteEachSaysSoAndTheMapMovesAgain) {
  struct Case {
    u8 rate;
    s32 pressInState;  // A once in this state (-1: never)
    u32 message, away;
  };
  const Case cases[] = {
      {100, 4, 51, 0},   // before the mark: too early
      {100, -1, 50, 1},  // the window runs out: it got away
      {0, -1, 49, 0},    // nothing bites
      {0, 13, 51, 0},    // A while nothing bites: too early
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << (int)c.rate << " press " << c.pressInState);
    ASSERT_NO_FATAL_FAILURE(Rods(c.rate));
    sRead.clear();
    const u32 away = Stat(101), hooked = Stat(11);
    Cast(1);
    if (c.pressInState >= 0) {
      ASSERT_TRUE(Until(c.pressInState));
      Pass(PAD_BUTTON_A);
    }
    ASSERT_TRUE(Until(14));
    ReadToTheEnd();
    EXPECT_EQ(fs_->task, nullptr);
    EXPECT_EQ(sRead, (std::vector<std::pair<u32, u32>>{{kBank, c.message}}));
    EXPECT_EQ(Stat(101), away + c.away);
    EXPECT_EQ(Stat(11), hooked);
    EXPECT_FALSE(sawBattle_);
    EXPECT_FALSE(PlayerPaused()) << "moving again";
    EXPECT_EQ(MapObject_GetAnimCode(fs_->playerAvatar->mapObject), 0u);
  }
}

// No bite: 120 frames from the one that set the wait (which counts the
// first) to the message.
TEST_F(Fishing, WithoutABiteTheMessageComesAfter120Frames) {
  ASSERT_NO_FATAL_FAILURE(Rods(0));
  Cast(2);
  ASSERT_TRUE(Until(13));
  int frames = 0;
  while (Sequence()->state == 13 && frames < 200) MainLoopPass(), frames++;
  EXPECT_EQ(frames + 1, 120);
  EXPECT_EQ(Sequence()->state, 14);
  EXPECT_EQ(sRead, (std::vector<std::pair<u32, u32>>{{kBank, 49}}));
  ReadToTheEnd();
}

TEST_F(Fishing, RodsNameTheirItemsAndAnUnknownRodIsTheOldOne) {
  etest::gAsserts = 0;
  EXPECT_EQ(ov01_021FCC00(0), 445);
  EXPECT_EQ(ov01_021FCC00(1), 446);
  EXPECT_EQ(ov01_021FCC00(2), 447);
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(ov01_021FCC00(3), 445);
  EXPECT_EQ(etest::gAsserts, 1u);
}

// The sweet scent from a field task, as the move's and the honey's uses
// start it: the tint fades in, and after its wait either a creature comes
// or the tint fades out and a script says nothing came; in a spoiling
// weather nothing shows and the weather's script follows.
class SweetScent : public Fishing {
 protected:
  void Start() {
    sQueued.clear();
    auto *w = static_cast<SweetScentWork *>(Heap_AllocAtEnd(HEAP_FIELD, GetHoneySweetScentWorkSize()));
    ASSERT_NE(w, nullptr);
    std::memset(w, 0, sizeof *w);
    FieldSystem_CreateTask(fs_, Task_HoneyOrSweetScent, w);
  }
  // Passes while the scent's task runs (at most `cap`), with the blend
  // weights after each.
  int While(int cap, std::vector<std::pair<int, int>> *weights = nullptr) {
    int i = 0;
    for (; i < cap && fs_->task && fs_->task->func == Task_HoneyOrSweetScent; i++) {
      MainLoopPass();
      const u16 alpha = GXi_Reg16(GX_REG_BLDALPHA);
      if (weights) weights->push_back({alpha & 0x1F, (alpha >> 8) & 0x1F});
    }
    return i;
  }
};

TEST_F(SweetScent, OnGrassTheTintFadesInWaitsAndACreatureComes) {
  ASSERT_NO_FATAL_FAILURE(Rods(0, true));
  Start();
  std::vector<std::pair<int, int>> weights;
  const int frames = While(200, &weights);
  ASSERT_NE(fs_->task, nullptr);
  EXPECT_EQ(fs_->task->func, Task_WildEncounter) << "the encounter took the task over";
  EXPECT_EQ(sQueued, std::vector<u16>{});
  // Two passes to start, then 20 updates up to 10 and 6.
  ASSERT_GE(weights.size(), 22u);
  EXPECT_EQ(weights[21], std::make_pair(10, 6));
  EXPECT_EQ(frames, 1 + 1 + 20 + 23 + 1) << "weather check, effect, fade, wait, encounter";
  for (int i = 0; i < 400 && fs_->task; i++) MainLoopPass();
  EXPECT_EQ(fs_->task, nullptr);
}

TEST_F(SweetScent, OffTheGrassItFadesOutAndSaysNothingCame) {
  ASSERT_NO_FATAL_FAILURE(Rods(0, true));
  // Every tile plain ground for this case.
  e_field_system_test::sTiles[{0, 0}] = 0;
  Start();
  std::vector<std::pair<int, int>> weights;
  While(200, &weights);
  EXPECT_EQ(sQueued, std::vector<u16>{2018});
  ASSERT_FALSE(weights.empty());
  EXPECT_NE(std::find(weights.begin(), weights.end(), std::make_pair(0, 16)), weights.end()) << "faded out";
  for (int i = 0; i < 400 && fs_->task; i++) Pass(i % 2 ? (u32)PAD_BUTTON_A : 0u);
  e_field_system_test::sTiles.clear();
}

TEST_F(SweetScent, ASpoilingWeatherShowsNothingAndQueuesItsScriptAfter21Steps) {
  ASSERT_NO_FATAL_FAILURE(Rods(0));
  const u32 saved[3] = {ov01_02208BC0[0], ov01_02208BC0[1], ov01_02208BC0[2]};
  ov01_02208BC0[1] = WeatherManager_GetWeather(fs_->mapData->weatherManager);
  Start();
  std::vector<std::pair<int, int>> weights;
  const int frames = While(200, &weights);
  for (int i = 0; i < 3; i++) ov01_02208BC0[i] = saved[i];
  EXPECT_EQ(sQueued, std::vector<u16>{2019});
  EXPECT_EQ(frames, 1 + 21) << "the check, then 21 steps until the script takes over";
  for (int i = 0; i < 400 && fs_->task; i++) Pass(i % 2 ? (u32)PAD_BUTTON_A : 0u);
}

} // namespace e_fishing_test
