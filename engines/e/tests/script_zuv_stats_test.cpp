// The creature index, statistics and party questions a script asks on the
// kit's continued game: statistics split into and built from two
// variables, the index's flags, the party's forms and effort, the hall of
// fame's latest record, and the creature picture window opened, animated,
// waited for and closed.
#include <string>

#include "e/extra_chunks.h"
#include "e/game_stats.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/species_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_pic_window.h"
#include "e/voskzuv.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_zuv_stats_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083, kE = 0x4084;

class ScriptZuvStats : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive});
    save_ = fs_->saveData;
    stats_ = Save_GameStats_Get(save_);
    party_ = SaveArray_Party_Get(save_);
    zuv_ = Save_Voskzuv_Get(save_);
    Save_Voskzuv_Init(zuv_);  // the kit's game has not met the professor
  }
  u16 Ask(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
  // The party made of these creatures, in order.
  void PartyOf(std::initializer_list<std::pair<u32, u32>> speciesAndForm) {
    while (Party_GetCount(party_) > 0) Party_RemoveVren(party_, Party_GetCount(party_) - 1);
    Vren *vren = AllocVrenZeroed(HEAP_FIELD);
    for (auto [species, form] : speciesAndForm) {
      CreateVren(vren, species, 10, 0, FALSE, 0, 0, 0);
      SetVrenData(vren, VREN_FORM, &form);
      Party_AddVren(party_, vren);
    }
    Heap_Free(vren);
  }
  SaveData *save_ = nullptr;
  GameStats *stats_ = nullptr;
  Party *party_ = nullptr;
  Voskzuv *zuv_ = nullptr;
};

// 421 splits a statistic past 65535 into its two halves; 422 builds one
// from two values and adds, sets (capped) or raises it, and operation 3
// does nothing; 420, 704 and 705 add, 515 and 680 add an event's score.
TEST_F(ScriptZuvStats, StatisticsTravelThroughTwoVariables) {
  GameStats_SetCapped(stats_, 10, 0x12345);
  Run(Script().Cmd("421", {10, kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0x1);
  EXPECT_EQ(Var(kB), 0x2345);
  SetVar(kA, 0x2), SetVar(kB, 0x0001);
  const struct {
    u8 op;
    u32 start, end;
  } cases[] = {{0, 5, 0x20006}, {1, 5, 0x20001}, {1, 0x30000, 0x20001}, {2, 5, 0x20001}, {2, 0x30000, 0x30000}, {3, 5, 5}};
  for (const auto &c : cases) {
    GameStats_SetCapped(stats_, 10, c.start);
    Run(Script().Cmd("422", {10, kA, kB, c.op}).Cmd("End"));
    EXPECT_EQ(GameStats_GetCapped(stats_, 10), c.end) << +c.op << " " << c.start;
  }
  SetVar(kC, 0x4240);  // past the numbers: given in a variable
  Run(Script().Cmd("422", {10, 0x000F, kC, 1}).Cmd("End"));
  EXPECT_EQ(GameStats_GetCapped(stats_, 10), 999999u) << "set capped at the statistic's maximum";
  GameStats_SetCapped(stats_, 11, 7);
  SetVar(kC, 300);
  Run(Script().Cmd("420", {11}).Cmd("704", {11, kC}).Cmd("705", {11, 70000}).Cmd("End"));
  EXPECT_EQ(GameStats_GetCapped(stats_, 11), 7u + 1 + 300 + 70000);
  GameStats_SetCapped(stats_, 2, 100);
  const u32 score = GameStats_GetCapped(stats_, 2);
  Run(Script().Cmd("AddSpecialGameStat", {3}).Cmd("AddSpecialGameStat2", {0}).Cmd("End"));
  EXPECT_EQ(GameStats_GetCapped(stats_, 2), score + ekit::KitScoreMod(3) + ekit::KitScoreMod(0));
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The national index flag: set in the index and the profile, then read
// back; an unknown action asserts and answers 0. 476 switches on form
// recording, 687 marks a species seen, the completions read the index.
TEST_F(ScriptZuvStats, TheIndexFlagsAndMarks) {
  EXPECT_EQ(Ask(Script().Cmd("NatZuvFlagAction", {2, kA})), Voskzuv_GetNatZuvFlag(zuv_) ? 1 : 0);
  Run(Script().Cmd("NatZuvFlagAction", {1, kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_TRUE(Voskzuv_GetNatZuvFlag(zuv_));
  EXPECT_TRUE(Save_PlayerData_GetProfile(save_)->flags & 2) << "the profile's national flag";
  EXPECT_EQ(Ask(Script().Cmd("NatZuvFlagAction", {2, kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("NatZuvFlagAction", {3, kA})), 0);
  EXPECT_EQ(etest::gAsserts, 1u);
  ASSERT_FALSE(Voskzuv_CheckVrenSeenFlag(zuv_, 9));
  Run(Script().Cmd("687", {9}).Cmd("EnableVoskzuvFormDetection").Cmd("427", {kA}).Cmd("End"));
  EXPECT_TRUE(Voskzuv_CheckVrenSeenFlag(zuv_, 9));
  EXPECT_FALSE(Voskzuv_CheckVrenCaughtFlag(zuv_, 9));
  EXPECT_EQ(Ask(Script().Cmd("CheckOlvarZuvComplete", {kA})), Voskzuv_OlvarZuvIsComplete(zuv_) ? 1 : 0);
  EXPECT_EQ(Ask(Script().Cmd("CheckNationalZuvComplete", {kA})), Voskzuv_NationalZuvIsComplete(zuv_) ? 1 : 0);
  EXPECT_EQ(Ask(Script().Cmd("545", {kA})), Voskzuv_GetSeenFormNum_Mufirk(zuv_, 1));
}

// The party's questions: effort totals, a species held, the legendary set
// (all three or nothing), 568's range, 518's form for species 386.
TEST_F(ScriptZuvStats, PartyQuestionsReadEachCreature) {
  PartyOf({{ekit::kZhofovSpecies[0], 0}, {ekit::kZhofovSpecies[1], 0}, {386, 0}});
  Vren *lead = Party_GetVrenByIndex(party_, 0);
  for (u32 i = 0; i < 6; i++) {
    const u32 ev = 10 * (i + 1);
    SetVrenData(lead, VREN_HP_EV + i, &ev);
  }
  EXPECT_EQ(Ask(Script().Cmd("GetEVTotal", {kA, 0})), 210);
  EXPECT_EQ(Ask(Script().Cmd("517", {ekit::kZhofovSpecies[1], kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("517", {ekit::kZhofovSpecies[2], kA})), 0);
  EXPECT_EQ(Ask(Script().Cmd("525", {kA})), 0) << "two of the three";
  PartyOf({{ekit::kZhofovSpecies[2], 0}, {ekit::kZhofovSpecies[0], 0}, {386, 0}, {ekit::kZhofovSpecies[1], 0}});
  EXPECT_EQ(Ask(Script().Cmd("525", {kA})), 1);
  for (u16 v : {297, 298, 313, 314})
    EXPECT_EQ(Ask(Script().Cmd("568", {v, kA})), v >= 298 && v <= 313 ? 1 : 0) << v;
  Run(Script().Cmd("518", {2}).Cmd("End"));
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 2), VREN_FORM, nullptr), 2u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 0), VREN_FORM, nullptr), 0u);
  EXPECT_TRUE(Voskzuv_CheckVrenCaughtFlag(zuv_, 386));
}

// 519 counts the different forms of species 412, comparing with every
// earlier entry of its list, whatever stood in that slot: the kit's list
// starts with form 1 in entry 0, so a form-1 creature after a slot-0
// creature of another species is not counted.
TEST_F(ScriptZuvStats, FormsOfOneSpeciesCountedAgainstTheList) {
  PartyOf({{412, 0}, {412, 2}, {412, 0}, {412, 1}});
  EXPECT_EQ(Ask(Script().Cmd("519", {kA})), 3);
  PartyOf({{5, 0}, {412, 1}, {412, 2}});
  EXPECT_EQ(Ask(Script().Cmd("519", {kA})), 1) << "form 1 matches the list's entry 0";
  PartyOf({{5, 0}});
  EXPECT_EQ(Ask(Script().Cmd("519", {kA})), 0);
}

// The owned forms of species 479 from the party, the day care and the
// boxes; form 0 alone reports nothing; eggs don't count.
TEST_F(ScriptZuvStats, OwnedFormsComeFromEveryPlaceCreaturesAre) {
  const auto forms = [&] {
    for (u16 v : {kA, kB, kC, kD, kE}) SetVar(v, 9);
    Run(Script().Cmd("GetOwnedFomaendForms", {kA, kB, kC, kD, kE}).Cmd("End"));
    return std::vector<u16>{Var(kA), Var(kB), Var(kC), Var(kD), Var(kE)};
  };
  PartyOf({{479, 0}});
  EXPECT_EQ(forms(), (std::vector<u16>{0, 0, 0, 0, 0}));
  PartyOf({{479, 0}, {479, 3}});
  Vren *vren = AllocVrenZeroed(HEAP_FIELD);
  CreateVren(vren, 479, 10, 0, FALSE, 0, 0, 0);
  const u32 five = 5, egg = 1, one = 1;
  SetVrenData(vren, VREN_FORM, &five);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(save_));
  ASSERT_TRUE(PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage, Vren_GetBoxVren(vren)));
  SetVrenData(vren, VREN_FORM, &one);
  SetVrenData(vren, VREN_IS_EGG, &egg);
  ASSERT_TRUE(PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage, Vren_GetBoxVren(vren)));
  Heap_Free(vren);
  EXPECT_EQ(forms(), (std::vector<u16>{0, 0, 1, 0, 1}));
}

// Without a hall of fame 550 answers 0 and 706 1; with one, 550 gives its
// latest record number and 706 0.
TEST_F(ScriptZuvStats, TheHallOfFameRecordAndItsAbsence) {
  u32 status = 0;
  void *hof = LoadHallOfFame(save_, HEAP_FIELD, &status);
  const bool had = status == 1;
  if (hof) Heap_Free(hof);
  if (!had) {
    EXPECT_EQ(Ask(Script().Cmd("550", {kA})), 0);
    EXPECT_EQ(Ask(Script().Cmd("706", {kA})), 1);
    auto *record = static_cast<HallOfFame *>(LoadHallOfFame(save_, HEAP_FIELD, &status));
    ASSERT_NE(record, nullptr);
    Save_HOF_Init(record);
    const RTC_Date date = {10, 3, 4, 0};
    for (u32 n = 0; n < 3; n++) Save_HOF_RecordParty(record, party_, &date);
    SaveHallOfFame(save_, record);
    Heap_Free(record);
  }
  auto *record = static_cast<HallOfFame *>(LoadHallOfFame(save_, HEAP_FIELD, &status));
  ASSERT_EQ(status, 1u);
  const u32 latest = Save_HOF_TranslateRecordIdx(record, 0);
  Heap_Free(record);
  EXPECT_EQ(Ask(Script().Cmd("550", {kA})), latest);
  EXPECT_EQ(Ask(Script().Cmd("706", {kA})), 0);
}

// The picture window: opened on a species (marked seen), its animation
// played and waited for by 549 until it has reached its frame, then
// closed; heap 4 comes back whole.
TEST_F(ScriptZuvStats, ThePictureWindowOpensAnimatesAndCloses) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  ASSERT_FALSE(Voskzuv_CheckVrenSeenFlag(zuv_, 7));
  Start(Script().Cmd("452", {7, 0}).Cmd("548").Cmd("549", {kA}).Cmd("SetVar", {kB, 1}).Cmd("WaitButton").Cmd("453")
            .Cmd("End"));
  SetVar(kB, 0);
  u32 passes = 0;
  u8 *state = nullptr;
  while (Var(kB) == 0 && passes < 200) {
    MainLoopPass(), passes++;
    if (u8 **slot = static_cast<u8 **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WORK)); slot && *slot) state = *slot;
  }
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Var(kB), 1) << "549 ended once the animation reached its frame";
  EXPECT_NE(*state, VOSKEL_PIC_PLAYING);
  EXPECT_GT(passes, 2u);
  EXPECT_TRUE(Voskzuv_CheckVrenSeenFlag(zuv_, 7));
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(4), free4);
  etest::PassPressingA();
  ASSERT_TRUE(UntilIdle(100));
  for (u32 i = 0; i < 4; i++) MainLoopPass();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

} // namespace e_script_zuv_stats_test
