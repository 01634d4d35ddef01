// The tower's challenge record over the kit's continued game: made and
// dropped by the tower's scripts, a saved challenge taken up again (or
// refused), the team chosen, the tower's generator and the opponents drawn
// from the kit's pools.
#include "f/battle_tower.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "f/application.h"
#include "f/battle_frontier.h"
#include "f/battle_frontier_app.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskzuv.h"
#include "f/message_bank.h"
#include "f/script.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"

#include "field_road.h"
#include "frontier_ops.h"
#include "link_fakes.h"
#include "party_menu_player.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_battle_tower_test {
// The context the field's link commands were last given.
void *gFieldLinkContext;
}  // namespace f_battle_tower_test
extern "C" void __real__ZN3kov17CommFieldCmd_InitEPv(void *);
extern "C" void __wrap__ZN3kov17CommFieldCmd_InitEPv(void *context) {
  f_battle_tower_test::gFieldLinkContext = context;
  __real__ZN3kov17CommFieldCmd_InitEPv(context);
}

namespace f_battle_tower_test {

using fkit::FieldScript;

class TowerRecord : public ftest::SavedScriptTest {
 protected:
  static BattleTower *Live() { return (BattleTower *)sFieldSystem->battleTowerWork; }
  static BattleTowerSave *Block() { return SaveData_GetBattleTowerSave(Save()); }
  static void SetField(u32 member, u32 value) { BattleTowerSave_SetField(Block(), member, &value); }
  // A saved single-battle challenge at its fourth battle.
  static void SaveChallenge() {
    SetField(TOWER_FIELD_MODE, 0);
    SetField(TOWER_FIELD_NEXT_OPPONENT, 4);
    SetField(TOWER_FIELD_WORD, 0x1234);
    const u8 slots[4] = {2, 0, 1, 0xFF};
    BattleTowerSave_SetField(Block(), TOWER_FIELD_PARTY_SLOTS, slots);
    u16 ids[BATTLE_TOWER_OPPONENTS];
    for (u32 i = 0; i < BATTLE_TOWER_OPPONENTS; i++) ids[i] = i < 6 ? (u16)(1 + i) : i == 6 ? 181 : 0xFFFF;
    BattleTowerSave_SetField(Block(), TOWER_FIELD_TRAINERS_MET, ids);
  }
};

// The start command puts a new record of the mode in the field system's
// one pointer and starts the tower save block anew; the free command drops
// it and the field heap is as before.
TEST_F(TowerRecord, TheStartCommandMakesTheFieldsRecordAndTheFreeCommandDropsIt) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("SetBattleTowerNull").Cmd("InitBattleTower", {0, 1}).Cmd("End"),
                                         FieldScript().Cmd("FreeBattleTower").Cmd("End")}));
  ASSERT_TRUE(Continue());
  SetField(TOWER_FIELD_NEXT_OPPONENT, 5);
  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ASSERT_TRUE(RunAgain(2000));
  const BattleTower *t = Live();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->magic, (u32)BATTLE_TOWER_MAGIC);
  EXPECT_EQ(t->heapId, (u32)HEAP_FIELD);
  EXPECT_EQ(t->challengeMode, 1);
  EXPECT_EQ(t->partySize, 4);
  EXPECT_EQ(t->nextOpponentNum, 1);
  EXPECT_EQ(t->winsThisSession, 0);
  for (u8 s : t->selectedPartySlots) EXPECT_EQ(s, 0xFF);
  for (u16 id : t->opponentIds) EXPECT_EQ(id, 0xFFFF);
  EXPECT_EQ(t->towerSave, Block());
  EXPECT_EQ(BattleTowerSave_GetField(Block(), TOWER_FIELD_MODE, nullptr), 1u);
  EXPECT_EQ(BattleTowerSave_GetField(Block(), TOWER_FIELD_NEXT_OPPONENT, nullptr), 0u) << "the block starts anew";
  ASSERT_TRUE(RunAgain(2001));
  EXPECT_EQ(Live(), nullptr);
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), before);
}

// A resume takes the mode, battle, team, opponents and seed from the save
// block (the script's mode is not used) and counts the battles already won.
TEST_F(TowerRecord, AResumedChallengeComesBackFromTheSaveBlock) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("InitBattleTower", {1, 3}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  SaveChallenge();
  BattleTowerSave_RecordSave(Block(), TRUE);
  ASSERT_TRUE(RunAgain(2000));
  const BattleTower *t = Live();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->challengeMode, 0);
  EXPECT_EQ(t->partySize, 3);
  EXPECT_EQ(t->nextOpponentNum, 4);
  EXPECT_EQ(t->winsThisSession, 3);
  EXPECT_EQ(t->seed, 0x1234u);
  EXPECT_EQ(t->selectedPartySlots[0], 2);
  EXPECT_EQ(t->selectedPartySlots[3], 0xFF);
  EXPECT_EQ(t->opponentIds[6], 181);
  EXPECT_EQ(t->opponentIds[7], 0xFFFF);
  EXPECT_FALSE(BattleTowerSave_HasSaved(Block())) << "the saved-challenge bit is cleared";
}

// A saved challenge with a field out of range is not taken up: one line
// names the field and a new challenge of the script's mode starts.
TEST_F(TowerRecord, ASavedChallengeOutOfRangeStartsANewOne) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("InitBattleTower", {1, 1}).Cmd("FreeBattleTower").Cmd("End")}));
  ASSERT_TRUE(Continue());
  const struct {
    const char *field;
    u32 member, value;
  } cases[] = {{"mode", TOWER_FIELD_MODE, 7},
               {"next opponent", TOWER_FIELD_NEXT_OPPONENT, 0},
               {"next opponent", TOWER_FIELD_NEXT_OPPONENT, 9},
               {"party slots", TOWER_FIELD_PARTY_SLOTS, 0},
               {"opponent ids", TOWER_FIELD_TRAINERS_MET, 0},
               {"partner id", TOWER_FIELD_PARTNER_INDEX, 5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    SaveChallenge();
    if (c.member == TOWER_FIELD_PARTY_SLOTS) {
      const u8 slots[4] = {0, 1, 6, 0xFF};  // the kit's party has three
      BattleTowerSave_SetField(Block(), c.member, slots);
    } else if (c.member == TOWER_FIELD_TRAINERS_MET) {
      u16 ids[BATTLE_TOWER_OPPONENTS];
      BattleTowerSave_GetField(Block(), c.member, ids);
      ids[2] = 90;  // in no pool
      BattleTowerSave_SetField(Block(), c.member, ids);
    } else if (c.member == TOWER_FIELD_PARTNER_INDEX) {
      SetField(TOWER_FIELD_MODE, BATTLE_TOWER_MODE_MULTI);
      SetField(c.member, c.value);
    } else {
      SetField(c.member, c.value);
    }
    testing::internal::CaptureStderr();
    const bool ran = RunAgain(2000);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ran);
    EXPECT_NE(err.find(std::string("saved challenge's ") + c.field + " is out of range"), std::string::npos) << err;
    EXPECT_EQ(BattleTowerSave_GetField(Block(), TOWER_FIELD_MODE, nullptr), 1u) << "new, in the script's mode";
    EXPECT_EQ(BattleTowerSave_GetField(Block(), TOWER_FIELD_NEXT_OPPONENT, nullptr), 0u);
  }
}

// A running streak (the online record's bit mode + 8) carries the mode's
// latest streak and room count into the record; the tower wins so far are
// noted; the mode that keeps no records takes neither.
TEST_F(TowerRecord, AContinuedStreakCarriesItsStreakAndRoom) {
  ASSERT_TRUE(Continue());
  WifiBattleTowerRecord *online = SaveData_GetWifiBattleTowerRecord(Save());
  BattleFrontier *frontier = SaveData_GetBattleFrontier(Save());
  GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), 29, 40);
  for (u32 mode : {0u, 1u, 5u}) {
    SCOPED_TRACE(mode);
    WifiBattleTowerRecord_SetRoomNum(online, mode, 3);
    if (mode != 5) BattleFrontierSave_SetStat(frontier, BattleFrontierStats_GetTowerLatestStreakIndex((u8)mode), 255, 12);
    for (bool continues : {false, true}) {
      WifiBattleTowerRecord_UpdateBitFlag(online, mode + 8, continues ? TOWER_OP_SET : TOWER_OP_RESET);
      BattleTower *t = BattleTower_Init(Save(), 0, (u16)mode);
      ASSERT_NE(t, nullptr);
      const bool carried = continues && mode != 5;
      EXPECT_EQ(t->curStreak, carried ? 12 : 0) << continues;
      EXPECT_EQ(t->roomNum, carried ? 3 : 0) << continues;
      EXPECT_EQ(t->earlierTowerWins, mode == 5 ? 0u : 40u);
      // The seed: the room's when the streak goes on, else a fresh day's;
      // the block keeps it either way.
      const u16 first = BattleTower_SetRngSeeds(t, Save());
      EXPECT_EQ(first, (u16)(t->seed / 65535));
      EXPECT_EQ(BattleTowerSave_GetField(Block(), TOWER_FIELD_WORD, nullptr), t->seed);
      BattleTower_Free(t);
    }
  }
}

// The tower's draw divides by 65535 (not a shift): a seed stepping to
// 0xFFFFFFFF gives 65537, kept to 1, not 0xFFFF.
TEST_F(TowerRecord, TheTowersDrawDividesBy65535) {
  ASSERT_TRUE(Continue());
  BattleTower *t = BattleTower_Init(Save(), 0, 0);
  ASSERT_NE(t, nullptr);
  u32 inverse = 48828125u;  // of the multiplier, mod 2^32
  for (int i = 0; i < 5; i++) inverse *= 2 - 48828125u * inverse;
  t->seed = (0xFFFFFFFFu - 1) * inverse;
  EXPECT_EQ(BattleTower_GetRandom(t), 1);
  EXPECT_EQ(t->seed, 0xFFFFFFFFu);
  BattleTower_Free(t);
}

// The set's opponents from the kit's pools: bosses 305 and 306 closing the
// third and seventh single sets, the boss pool closing other sets, pool 7
// for every battle from the eighth set on, room 256 as set 0; no repeat
// within a set, and the same seed gives the same set.
TEST_F(TowerRecord, TheSetsOpponentsComeFromTheirPoolsWithoutRepeats) {
  ASSERT_TRUE(Continue());
  const struct {
    u16 mode, room;
    u16 lowest, highest;   // the regular battles' pool
    u16 bossLow, bossHigh; // the last battle's
  } cases[] = {{0, 0, 1, 20, 181, 185},     {0, 2, 41, 60, 305, 305},   {0, 6, 121, 140, 306, 306},
               {1, 2, 41, 60, 191, 195},    {0, 7, 141, 180, 141, 180}, {1, 30, 141, 180, 141, 180},
               {0, 256, 1, 20, 181, 185},   {2, 1, 21, 40, 186, 190}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " room " << c.room);
    std::vector<u16> first;
    for (int round = 0; round < 2; round++) {
      BattleTower *t = BattleTower_Init(Save(), 0, c.mode);
      ASSERT_NE(t, nullptr);
      t->roomNum = c.room;
      t->seed = 0xC0FFEE;
      BattleTower_PickOpponentTrainers(t, Save());
      const u32 count = c.mode == 2 ? 14 : 7;
      std::vector<u16> ids(t->opponentIds, t->opponentIds + count);
      EXPECT_EQ(std::set<u16>(ids.begin(), ids.end()).size(), count) << "no repeat";
      for (u32 i = 0; i < count; i++) {
        const bool last = (c.mode == 2 ? i / 2 : i) == 6;
        EXPECT_GE(ids[i], last ? c.bossLow : c.lowest) << i;
        EXPECT_LE(ids[i], last ? c.bossHigh : c.highest) << i;
      }
      if (c.mode != 2) {
        EXPECT_EQ(t->opponentIds[7], 0xFFFF);
      }
      if (round == 0) {
        first = ids;
      } else {
        EXPECT_EQ(ids, first) << "same seed, same set";
      }
      BattleTower_Free(t);
    }
  }
}

// A pool smaller than its share of the set: set 4's three trainers fill
// three battles and then repeat, and set 5's one boss closes a multi set
// twice; the pick ends either way.
TEST_F(TowerRecord, APoolSmallerThanTheSetRepeatsIdsAndEnds) {
  ASSERT_TRUE(Continue());
  BattleTower *t = BattleTower_Init(Save(), 0, 0);
  ASSERT_NE(t, nullptr);
  t->roomNum = 4;
  BattleTower_PickOpponentTrainers(t, Save());
  EXPECT_EQ(std::set<u16>(t->opponentIds, t->opponentIds + 3), (std::set<u16>{200, 201, 202}));
  for (u32 i = 3; i < 6; i++) EXPECT_TRUE(t->opponentIds[i] >= 200 && t->opponentIds[i] <= 202) << i;
  BattleTower_Free(t);
  t = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_MULTI);
  ASSERT_NE(t, nullptr);
  t->roomNum = 5;
  BattleTower_PickOpponentTrainers(t, Save());
  EXPECT_EQ(t->opponentIds[12], 250);
  EXPECT_EQ(t->opponentIds[13], 250);
  BattleTower_Free(t);
}

// The party menu's choice (1-based positions in choice order) becomes the
// team; a cancel keeps none; the menu's record is freed either way. The
// duplicate check then finds a repeated species before a repeated item.
TEST_F(TowerRecord, TheChosenTeamIsKeptAndCheckedForDuplicates) {
  ASSERT_TRUE(Continue());
  Party *party = SaveData_GetParty(Save());
  Party_InitWithCapacity(party, 6);
  ftest::FillParty(party, 4, 4, HEAP_FIELD);
  BattleTower *t = BattleTower_Init(Save(), 0, 0);
  ASSERT_NE(t, nullptr);
  const auto choose = [&](u8 slot, std::vector<u8> order) {
    auto *args = (PartyMenuArgs *)Heap_Alloc(HEAP_FIELD, sizeof(PartyMenuArgs));
    std::memset(args, 0, sizeof *args);
    args->slot = slot;
    std::copy(order.begin(), order.end(), args->selectionOrder);
    void *cell = args;
    const BOOL chosen = BattleTower_StorePartySelectionResults(t, &cell, Save());
    EXPECT_EQ(cell, nullptr);
    return chosen;
  };
  EXPECT_FALSE(choose(PARTY_MENU_SLOT_CANCEL, {1, 2, 3}));
  EXPECT_EQ(t->selectedPartySlots[0], 0xFF);
  ASSERT_TRUE(choose(PARTY_MENU_SLOT_CONFIRM, {3, 1, 4}));
  EXPECT_EQ(t->selectedPartySlots[0], 2);
  EXPECT_EQ(t->selectedPartySlots[1], 0);
  EXPECT_EQ(t->selectedPartySlots[2], 3);
  EXPECT_EQ(t->selectedSpecies[0], 3);
  EXPECT_EQ(t->selectedSpecies[2], 4);
  EXPECT_EQ(BattleTower_CheckDuplicateSpeciesAndHeldItems(t, Save()), 0u);
  const auto set = [&](s32 slot, u32 id, u32 value) {
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, slot), id, &value);
  };
  set(0, VOSKEL_VALUE_HELD_ITEM, 4), set(3, VOSKEL_VALUE_HELD_ITEM, 4);
  EXPECT_EQ(BattleTower_CheckDuplicateSpeciesAndHeldItems(t, Save()), 2u);
  set(3, VOSKEL_VALUE_SPECIES, 3);
  EXPECT_EQ(BattleTower_CheckDuplicateSpeciesAndHeldItems(t, Save()), 1u) << "the species decides first";
  BattleTower_Free(t);
}

// The tower's generated trainers from the kit's trainer and set archives.
// The frontier's battle flow after a won battle: a win more, the next
// opponent, and the tower's generator a step on except in the online
// multi mode (which draws from the engine's); the boss's result in its
// two bits, the other flags kept.
TEST_F(TowerRecord, AWonBattleCountsOnAndTheBossResultKeepsTheOtherFlags) {
  ASSERT_TRUE(Continue());
  for (u16 mode : {0, 2, 6}) {
    SCOPED_TRACE(mode);
    BattleTower *t = BattleTower_Init(Save(), 0, mode);
    t->seed = 0x1234;
    EXPECT_EQ(BattleTower_IncrementCurrentBattle(t), 2);
    EXPECT_EQ(BattleTower_IncrementCurrentBattle(t), 3);
    EXPECT_EQ(t->winsThisSession, 2);
    EXPECT_EQ(t->seed, mode == 6 ? 0x1234u : BattleTower_RngNext(BattleTower_RngNext(0x1234)));
    t->flags = 0xF9;
    BattleTower_SetBeatLoukrev(t, 2);
    EXPECT_EQ(BattleTower_GetBeatLoukrev(t), 2);
    EXPECT_EQ(t->flags, 0xFD);
    BattleTower_SetBeatLoukrev(t, 0);
    EXPECT_EQ(t->flags, 0xF9);
    BattleTower_Free(t);
  }
}

class TowerTrainers : public TowerRecord {
 protected:
  void SetUp() override {
    TowerRecord::SetUp();
    for (u32 a : {178u, 179u}) UseKitFile(PathOf(a).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    ASSERT_TRUE(Continue());
    tower_ = BattleTower_Init(Save(), 0, 0);
    ASSERT_NE(tower_, nullptr);
    tower_->seed = 0xBEEF;
  }
  void TearDown() override {
    BattleTower_Free(tower_);
    TowerRecord::TearDown();
  }
  static u32 Iv(const FrontierVoskelData &z, u32 stat) { return z.ivsAndFlags >> (5 * stat) & 31; }
  BattleTower *tower_ = nullptr;
};

// The same seed gives the same team; its species differ; every drawn
// personality has the set's nature and is not shiny for the owner; the
// trainer's class, name (cut to fit), marker and message come with it.
TEST_F(TowerTrainers, TheSameSeedGivesTheSameTeam) {
  FrontierTrainerData a, b;
  BattleTowerPartnerSeeds seeds = {};
  EXPECT_FALSE(BattleTower_InitStatTrainer(tower_, &a, 150, 4, nullptr, nullptr, &seeds, HEAP_FIELD));
  tower_->seed = 0xBEEF;
  EXPECT_FALSE(BattleTower_InitStatTrainer(tower_, &b, 150, 4, nullptr, nullptr, nullptr, HEAP_FIELD));
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.trainerId, 150);
  EXPECT_EQ(a.trainerClass, fkit::KitTowerTrainerClass(150));
  std::vector<u16> name = romfix::FCodes("TOWER15");
  name.push_back(0xFFFF);
  EXPECT_EQ(std::vector<u16>(a.name, a.name + 8), name) << "cut to fit, terminated";
  EXPECT_EQ(a.introduction.type, 0xFFFF);
  EXPECT_EQ(a.introduction.id, 450);
  std::set<u16> species;
  for (const FrontierVoskelData &z : a.voskels) {
    species.insert(z.speciesAndForm & 0x7FF);
    const u32 set = (z.speciesAndForm & 0x7FF) - 1;  // the kit's sets of trainer 150 hold species set + 1
    EXPECT_EQ(Voskel_GetNatureOf(z.personality), set % 25);
    EXPECT_FALSE(Voskel_IsPersonalityShiny(z.otId, z.personality));
    EXPECT_EQ(z.otId, a.voskels[0].otId);
    EXPECT_EQ(z.item, fkit::KitTowerSetItem(set));
    for (u32 stat = 0; stat < 6; stat++) EXPECT_EQ(Iv(z, stat), 12u);
    EXPECT_EQ(z.language, 2);
  }
  EXPECT_EQ(species.size(), 4u);
  EXPECT_EQ(seeds.otId, a.voskels[0].otId);
  EXPECT_EQ(seeds.personalities[1], a.voskels[1].personality);
}

// Every stat of a trainer's creatures takes the value of its id's band.
TEST_F(TowerTrainers, IndividualValuesGoByTrainerId) {
  const struct {
    u16 id;
    u8 iv;
  } cases[] = {{0, 3}, {99, 3}, {100, 6}, {119, 6}, {120, 9}, {199, 18}, {219, 21}, {220, 31}, {306, 31}};
  for (const auto &c : cases) EXPECT_EQ(BattleTower_GetIVsFromTrainerID(c.id), c.iv) << c.id;
}

// A creature from its set: two flagged stats get 255 each, three 170 each;
// move 218 leaves no friendship; an odd personality takes the second
// ability when the species has one; a given personality is kept (no draw).
TEST_F(TowerTrainers, ACreatureTakesItsSetsEffortFriendshipAndAbility) {
  FrontierVoskelData z;
  const u32 seed = tower_->seed;
  EXPECT_EQ(InitFrontierVoskel(tower_, &z, 0, 7, 0x1001, 31, 0, FALSE, HEAP_FIELD), 0x1001u);
  EXPECT_EQ(tower_->seed, seed) << "no draw";
  EXPECT_EQ(std::vector<u8>(z.evs, z.evs + 6), (std::vector<u8>{255, 255, 0, 0, 0, 0}));
  EXPECT_EQ(z.friendship, 255);
  const u32 second = SpeciesData_GetSpeciesValue(1, SPECIES_DATA_ABILITY_2);
  EXPECT_EQ(z.ability, second ? second : SpeciesData_GetSpeciesValue(1, SPECIES_DATA_ABILITY_1));
  InitFrontierVoskel(tower_, &z, 1, 7, 0x1000, 31, 0, FALSE, HEAP_FIELD);
  EXPECT_EQ(std::vector<u8>(z.evs, z.evs + 6), (std::vector<u8>{170, 170, 170, 0, 0, 0}));
  EXPECT_EQ(z.ability, SpeciesData_GetSpeciesValue(2, SPECIES_DATA_ABILITY_1));
  InitFrontierVoskel(tower_, &z, 5, 7, 0x1000, 31, 2, TRUE, HEAP_FIELD);
  EXPECT_EQ(z.friendship, 0);
  EXPECT_EQ(z.item, fkit::kKitTowerReservedItems[2]);
  // A set naming a nature no personality has reads as empty, with a line,
  // and the personality draw ends.
  testing::internal::CaptureStderr();
  InitFrontierVoskel(tower_, &z, fkit::kKitTowerBadNatureSet, 7, 0, 31, 0, FALSE, HEAP_FIELD);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("creature set 24: nature 30 past 24"), std::string::npos) << err;
  EXPECT_EQ(z.speciesAndForm, 0);
}

// After 50 item conflicts the items are no longer tested: the trainer's
// creatures hold the reserved items of their positions, species still
// distinct; excluded species and items are never drawn.
TEST_F(TowerTrainers, ItemConflictsEndInTheReservedItemsAndExclusionsHold) {
  FrontierTrainerData t;
  EXPECT_TRUE(BattleTower_InitStatTrainer(tower_, &t, fkit::kKitTowerSharedItemTrainer, 4, nullptr, nullptr, nullptr,
                                          HEAP_FIELD));
  std::set<u16> species;
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(t.voskels[i].item, fkit::kKitTowerReservedItems[i]);
    species.insert(t.voskels[i].speciesAndForm);
  }
  EXPECT_EQ(species.size(), 4u);
  // Trainer 150's sets: species 7-12 with items 16-21.
  const u16 noSpecies[3] = {7, 8, 0}, noItems[3] = {19, 0, 0};
  for (u32 seed : {1u, 2u, 3u, 4u}) {
    tower_->seed = seed;
    EXPECT_FALSE(BattleTower_InitStatTrainer(tower_, &t, 150, 3, noSpecies, noItems, nullptr, HEAP_FIELD));
    for (u32 i = 0; i < 3; i++) {
      const u16 sp = t.voskels[i].speciesAndForm & 0x7FF;
      EXPECT_TRUE(sp != 7 && sp != 8 && t.voskels[i].item != 19) << sp;
    }
  }
}

// A trainer without sets, or whose member stops inside its header, builds
// no creature (one line for the cut member) and the draw ends.
TEST_F(TowerTrainers, ATrainerWithoutSetsBuildsNoCreature) {
  for (u16 id : {fkit::kKitTowerNoSetTrainer, fkit::kKitTowerCutTrainer}) {
    FrontierTrainerData t;
    std::memset(&t, 0xAA, sizeof t);
    testing::internal::CaptureStderr();
    BattleTower_InitStatTrainer(tower_, &t, id, 3, nullptr, nullptr, nullptr, HEAP_FIELD);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.voskels[0].speciesAndForm, 0) << id;
    EXPECT_EQ(err.find("header") != std::string::npos, id == fkit::kKitTowerCutTrainer) << err;
  }
}

// The five tower partners leave out the chosen team's species; a partner
// rebuilt from its seeds has the same first two creatures, with no draw.
TEST_F(TowerTrainers, PartnersAreBuiltAndRebuiltFromTheirSeeds) {
  tower_->partySize = 2;
  tower_->selectedSpecies[0] = 1, tower_->selectedSpecies[1] = 2;
  BattleTower_InitAllStatTrainers(tower_);
  for (u32 p = 0; p < BATTLE_TOWER_PARTNERS; p++) {
    const FrontierTrainerData &partner = tower_->trainers[2 + p];
    EXPECT_EQ(partner.trainerId, 300 + p);
    for (u32 i = 0; i < 2; i++) {
      const u16 sp = partner.voskels[i].speciesAndForm & 0x7FF;
      EXPECT_TRUE(sp != 1 && sp != 2 && sp != 0) << sp;
    }
    EXPECT_EQ(partner.voskels[2].speciesAndForm, 0) << "party size creatures";
    FrontierTrainerData again;
    const u32 seed = tower_->seed;
    BattleTower_RestoreStatTrainer(tower_, &again, (u16)(300 + p), tower_->partnerReservedItems[p],
                                   &tower_->partnerSeeds[p], HEAP_FIELD);
    EXPECT_EQ(tower_->seed, seed);
    EXPECT_EQ(std::memcmp(again.voskels, partner.voskels, 2 * sizeof(FrontierVoskelData)), 0) << p;
  }
}

// A resumed multi challenge rebuilds its saved partner's creatures and
// keeps its seeds and reserved-items flag in the partner's slots.
TEST_F(TowerTrainers, AResumedMultiChallengeRebuildsItsPartner) {
  tower_->partySize = 2;
  BattleTower_InitAllStatTrainers(tower_);
  SaveChallenge();
  SetField(TOWER_FIELD_MODE, BATTLE_TOWER_MODE_MULTI);
  SetField(TOWER_FIELD_PARTNER_INDEX, 3);
  SetField(TOWER_FIELD_FLAG, 0);
  BattleTowerSave_SetField(Block(), TOWER_FIELD_PARTNER, &tower_->partnerSeeds[3]);
  BattleTower *resumed = BattleTower_Init(Save(), 1, 0);
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(resumed->flags >> 5, 3);
  EXPECT_EQ(std::memcmp(&resumed->partnerSeeds[3], &tower_->partnerSeeds[3], sizeof(BattleTowerPartnerSeeds)), 0);
  EXPECT_EQ(resumed->trainers[5].trainerId, 303);
  EXPECT_EQ(std::memcmp(resumed->trainers[5].voskels, tower_->trainers[5].voskels, 2 * sizeof(FrontierVoskelData)), 0);
  BattleTower_Free(resumed);
}

// A trainer's class names its overworld figure; a class missing from the
// table's first 63 entries (the last is not searched) is figure 3.
TEST_F(TowerTrainers, TrainerClassesNameTheirFigures) {
  EXPECT_EQ(BattleTower_GetObjectIDFromTrainerClass(0), 100);
  EXPECT_EQ(BattleTower_GetObjectIDFromTrainerClass(62), 162);
  EXPECT_EQ(BattleTower_GetObjectIDFromTrainerClass(65), 3);
  EXPECT_EQ(BattleTower_GetObjectIDFromTrainerClass(69), 3);
  BattleTower_InitStatTrainer(tower_, &tower_->trainers[1], 141, 1, nullptr, nullptr, nullptr, HEAP_FIELD);
  EXPECT_EQ(BattleTower_GetObjectIDFromOpponentID(tower_, 1), 100 + fkit::KitTowerTrainerClass(141));
}

// The tower's link messages between two records: player data names the
// shared species (bit 0 the first chosen, bit 1 the second) and makes the
// partner a link partner (gender + 5); trainers are taken on the child only;
// either side's retire ends both. A message failing its checks is dropped
// with one line and changes nothing.
TEST_F(TowerRecord, LinkMessagesCarryTheChallengeAndBadOnesAreDropped) {
  ASSERT_TRUE(Continue());
  ftest::LinkComm link;
  ftest::gLinkComm = &link;
  BattleTower *partner = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_LINK_MULTI);
  BattleTower *own = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_LINK_MULTI);
  ASSERT_TRUE(partner && own);
  sFieldSystem->battleTowerWork = own;
  partner->selectedSpecies[0] = 25, partner->selectedSpecies[1] = 7;
  own->selectedSpecies[0] = 7, own->selectedSpecies[1] = 8;
  WifiBattleTowerRecord_SetRoomNum(SaveData_GetWifiBattleTowerRecord(Save()), 3, 9);
  BattleTower_SendPlayerData(partner, Save());
  EXPECT_EQ(BattleTower_ReceivePlayerData(sFieldSystem, partner->sendBuffer), 1);
  EXPECT_EQ(own->partnerSpecies[0], 25);
  EXPECT_EQ(own->partnerRoomNum, 9);
  EXPECT_EQ(own->flags >> 5, own->partnerGender + 5);
  const struct {
    u32 at;
    u16 value;
    const char *why;
  } bad[] = {{0, 2, "gender past 1"}, {2, 0, "species outside 1-493"}, {4, 494, "species outside 1-493"}};
  for (const auto &b : bad) {
    u8 message[BATTLE_TOWER_LINK_BYTES];
    std::memcpy(message, partner->sendBuffer, sizeof message);
    std::memcpy(message + b.at, &b.value, 2);
    own->partnerSpecies[0] = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(BattleTower_ReceivePlayerData(sFieldSystem, message), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("link command 62 from 1 dropped: ") + b.why), std::string::npos) << err;
    EXPECT_EQ(own->partnerSpecies[0], 0) << b.why;
  }
  partner->roomNum = 1;
  BattleTower_PickOpponentTrainers(partner, Save());
  BattleTower_SendTrainers(partner);
  EXPECT_EQ(BattleTower_ReceiveTrainers(sFieldSystem, partner->sendBuffer), 0) << "the parent keeps its own";
  EXPECT_EQ(own->opponentIds[0], 0xFFFF);
  link.netId = 1;
  u8 message[BATTLE_TOWER_LINK_BYTES];
  std::memcpy(message, partner->sendBuffer, sizeof message);
  message[26] = 90, message[27] = 0;  // in no pool
  testing::internal::CaptureStderr();
  EXPECT_EQ(BattleTower_ReceiveTrainers(sFieldSystem, message), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("link command 63 from 0 dropped"), std::string::npos);
  EXPECT_EQ(own->opponentIds[0], 0xFFFF);
  EXPECT_EQ(BattleTower_ReceiveTrainers(sFieldSystem, partner->sendBuffer), 1);
  EXPECT_EQ(std::memcmp(own->opponentIds, partner->opponentIds, sizeof own->opponentIds), 0);
  BattleTower_SendShouldRetire(partner, 0);
  EXPECT_EQ(BattleTower_ReceiveShouldRetire(sFieldSystem, partner->sendBuffer), 0);
  BattleTower_SendShouldRetire(own, 1);
  EXPECT_EQ(BattleTower_ReceiveShouldRetire(sFieldSystem, partner->sendBuffer), 1) << "its own retire";
  ftest::gLinkComm = nullptr;
  sFieldSystem->battleTowerWork = nullptr;
  BattleTower_Free(partner);
  BattleTower_Free(own);
}

// The send command builds the message of its kind and sends it as the
// kind's link command; a send the link refuses leaves 0 for the script to
// try again, a kind past 2 sends nothing.
TEST_F(TowerRecord, TheScriptsSendTheTowerMessagesAsTheirLinkCommands) {
  const u16 v = 0x4001;
  ASSERT_TRUE(Continue());
  ftest::LinkComm link;
  ftest::gLinkComm = &link;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitBattleTower", {0, BATTLE_TOWER_MODE_LINK_MULTI})
                                             .Cmd("CallBattleTowerFunction", {52, 0, v})
                                             .Cmd("BattleTower_SendCommMessage", {1, 0, v + 1})
                                             .Cmd("BattleTower_SendCommMessage", {2, 1, v + 2})
                                             .Cmd("End"),
                                         FieldScript()
                                             .Cmd("SetVarFromValue", {v + 3, 9})
                                             .Cmd("BattleTower_SendCommMessage", {0, 0, v + 3})
                                             .Cmd("SetVarFromValue", {v + 4, 9})
                                             .Cmd("BattleTower_SendCommMessage", {3, 0, v + 4})
                                             .Cmd("FreeBattleTower")
                                             .Cmd("End")}));
  ASSERT_TRUE(RunAgain(2000));
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(*Var(v + 1), 1);
  EXPECT_EQ(*Var(v + 2), 1);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0].first, 63) << "the opponents";
  ASSERT_EQ(link.sent[0].second.size(), (size_t)BATTLE_TOWER_LINK_BYTES);
  EXPECT_EQ(std::memcmp(link.sent[0].second.data(), Live()->opponentIds, sizeof Live()->opponentIds), 0);
  EXPECT_EQ(link.sent[1].first, 64) << "the retire decision";
  EXPECT_EQ(link.sent[1].second[0], 1);
  EXPECT_TRUE(Live()->flags & 8) << "retire asked";
  link.sendOK = false;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunAgain(2001));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(v + 3), 0) << "refused";
  EXPECT_EQ(*Var(v + 4), 0);
  EXPECT_NE(err.find("no message of kind 3 to send"), std::string::npos) << err;
  EXPECT_EQ(link.sent.size(), 2u);
  ftest::gLinkComm = nullptr;
}

// The reply command holds the script until the link's handlers report the
// awaited kind's reply: state 1 for the opponents, 2 for the others; then
// the state is cleared and the variable takes the value received.
TEST_F(TowerRecord, TheScriptWaitsForThePartnersReplyOfItsKind) {
  const u16 v = 0x4001;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitBattleTower", {0, BATTLE_TOWER_MODE_LINK_MULTI})
                                             .Cmd("1E2", {1, v})
                                             .Cmd("SetVarFromValue", {v + 1, 1})
                                             .Cmd("1E2", {0, v + 2})
                                             .Cmd("SetVarFromValue", {v + 3, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  const auto passes = [](u32 n) {
    for (u32 f = 0; f < n; f++) MainLoopPass();
  };
  passes(5);
  BattleTower *t = Live();
  ASSERT_NE(t, nullptr);
  t->receiveState = 2, t->receivedValue = 77;
  passes(5);
  EXPECT_EQ(*Var(v + 1), 0) << "a reply of another kind is not the one awaited";
  t->receiveState = 1;
  passes(5);
  EXPECT_EQ(*Var(v), 77);
  EXPECT_EQ(*Var(v + 1), 1);
  EXPECT_EQ(t->receiveState, 0);
  EXPECT_EQ(*Var(v + 3), 0) << "waiting for the player data";
  t->receiveState = 2, t->receivedValue = 3;
  passes(5);
  EXPECT_EQ(*Var(v + 2), 3);
  EXPECT_EQ(*Var(v + 3), 1);
  EXPECT_EQ(sFieldSystem->task, nullptr);
}

// The lobbies' link check: each player's message is sent as the lobby's
// link command with its own species; once both are in, the castle answers
// a bit for each of its species the partner also chose, the hall 1 for
// another species. A short message, or one after the check, is dropped.
TEST_F(TowerRecord, TheLobbiesCheckThePartnersSpeciesOverTheLink) {
  const u16 v = 0x4001;
  struct Case {
    const char *command;
    std::vector<u16> own;
    std::vector<u16> partner;
    int linkCommand;
    u16 answer;
  } cases[] = {
      {"CheckBattleCastlePartnerUsesDifferentSpecies", {25, 7}, {7, 25}, 133, 3},
      {"CheckBattleArcadePartnerUsesDifferentSpecies", {25, 7}, {1, 7}, 134, 2},
      {"CheckBattleHallPartnerUsesDifferentSpecies", {25}, {25}, 132, 0},
      {"CheckBattleHallPartnerUsesDifferentSpecies", {25}, {4}, 132, 1},
  };
  ASSERT_TRUE(Continue());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<romfix::ScriptArg> operands(c.own.begin(), c.own.end());
    operands.push_back(v);
    ASSERT_TRUE(ftest::WriteCommonScripts(
        {FieldScript().Cmd(c.command, operands).Cmd("SetVarFromValue", {v + 1, 1}).Cmd("End")}));
    *Var(v) = 9, *Var(v + 1) = 0;
    ftest::LinkComm link;
    link.netId = 1;
    ftest::gLinkComm = &link;
    ftest::gLink = ftest::LinkFake();
    ftest::gLink.on = true, ftest::gLink.connected = 2;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    for (u32 f = 0; f < 5; f++) MainLoopPass();
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].first, c.linkCommand);
    std::vector<u8> mine = link.sent[0].second;
    ASSERT_EQ(mine.size(), c.own.size() == 1 ? 16u : 24u);
    EXPECT_EQ(std::memcmp(mine.data() + 4, c.own.data(), c.own.size() * 2), 0);
    void *check = gFieldLinkContext;
    ASSERT_NE(check, nullptr);
    // The partner's message reaches the check through the field's table.
    ASSERT_NE(link.table, nullptr);
    EXPECT_EQ(link.context, check);
    const auto receive = link.table[c.linkCommand - 22].recv;
    std::vector<u8> theirs(mine.size());
    std::memcpy(theirs.data() + 4, c.partner.data(), c.partner.size() * 2);
    testing::internal::CaptureStderr();
    receive(0, 4, theirs.data(), check);
    receive(1, (int)mine.size(), mine.data(), check);
    for (u32 f = 0; f < 3; f++) MainLoopPass();
    EXPECT_EQ(*Var(v + 1), 0) << "one message is not both";
    receive(0, (int)theirs.size(), theirs.data(), check);
    for (u32 f = 0; f < 3; f++) MainLoopPass();
    EXPECT_EQ(*Var(v), c.answer);
    EXPECT_EQ(*Var(v + 1), 1);
    EXPECT_EQ(sFieldSystem->task, nullptr);
    receive(0, (int)theirs.size(), theirs.data(), check);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string from0 = "link command " + std::to_string(c.linkCommand) + " from 0 dropped: ";
    EXPECT_NE(err.find(from0 + "shorter than the check's message"), std::string::npos) << err;
    EXPECT_NE(err.find(from0 + "no species check of this lobby runs"), std::string::npos) << err;
    ftest::gLinkComm = nullptr;
    ftest::gLink = ftest::LinkFake();
  }
}

// A partner who leaves ends the check through the link's error path
// instead of waiting for a message that cannot come.
TEST_F(TowerRecord, TheLobbiesLinkCheckEndsWhenThePartnerLeaves) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("CheckBattleHallPartnerUsesDifferentSpecies", {25, 0x4001})
                                             .Cmd("SetVarFromValue", {0x4002, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  ftest::gCommErrors.clear();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunAgain(2000)) << "no link: the partner is not there";
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_EQ(ftest::gCommErrors, std::vector<u32>{1});
  EXPECT_NE(err.find("the partner left"), std::string::npos) << err;
}

// The chosen three go into the online record's team slot in choice order,
// each as its frontier form.
TEST_F(TowerTrainers, TheChosenTeamIsCopiedToTheOnlineRecord) {
  Party *party = SaveData_GetParty(Save());
  Party_InitWithCapacity(party, 6);
  ftest::FillParty(party, 3, 3, HEAP_FIELD);
  const u8 slots[3] = {2, 0, 1};
  std::memcpy(tower_->selectedPartySlots, slots, 3);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  SaveTeamToTowerRecord(tower_, Save(), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  FrontierVoskelData team[3];
  WifiBattleTowerRecord_GetTeam(SaveData_GetWifiBattleTowerRecord(Save()), 1, team);
  for (u32 i = 0; i < 3; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, slots[i]);
    EXPECT_EQ(team[i].speciesAndForm & 0x7FF, Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr)) << i;
    EXPECT_EQ(team[i].personality, Voskel_GetValue(zuz, VOSKEL_VALUE_PERSONALITY, nullptr)) << i;
    EXPECT_EQ(team[i].moves[0], Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1, nullptr)) << i;
    EXPECT_EQ(team[i].ivsAndFlags, Voskel_GetValue(zuz, VOSKEL_VALUE_COMBINED_IVS, nullptr)) << i;
  }
}

// The banned species the player has seen, in ban-list order from slot 1,
// and their count; slot 0 the number.
TEST_F(TowerTrainers, TheSeenBannedSpeciesAreNamedInListOrder) {
  Voskzuv *index = SaveData_GetVoskzuv(Save());
  Voskel *zuz = Voskel_New(HEAP_FIELD);
  for (u16 species : {490, 482}) {
    Voskel_InitWith(zuz, species, 20, 10, TRUE, 1, OTID_SET, 1);
    Voskzuv_Encounter(index, zuz);
  }
  Heap_Free(zuz);
  std::vector<u16> seen;  // the kit's save may have seen some already
  for (u32 i = 0; i < 18; i++)
    if (Voskzuv_HasSeenSpecies(index, Voskel_GetBattleFrontierBanlistEntry(i)))
      seen.push_back(Voskel_GetBattleFrontierBanlistEntry(i));
  ASSERT_GE(seen.size(), 2u);
  u8 count = 99;
  StringTemplate *t = BattleFrontier_MakeSeenBanlistSpeciesMsg(Save(), 3, 0, 0, &count);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(count, seen.size());
  for (u32 slot = 1; slot <= seen.size(); slot++) {
    String *name = MessageUtil_SpeciesName(seen[slot - 1], HEAP_FIELD);
    EXPECT_EQ(String_Compare(t->args[slot].string, name), 0u) << slot;
    String_Free(name);
  }
  StringTemplate_Free(t);
}

// A challenge's end over the kit's save: streak statistics, rooms, game
// records, points, ribbons and the online rank.
class TowerResults : public TowerRecord {
 protected:
  void SetUp() override {
    TowerRecord::SetUp();
    ASSERT_TRUE(Continue());
    for (u32 id : {15u, 29u}) GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), id, 0);
  }
  static u16 Stat(u32 id) { return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(Save()), id, 255); }
  static WifiBattleTowerRecord *Online() { return SaveData_GetWifiBattleTowerRecord(Save()); }
  static u32 Record(u32 id) { return GameRecords_GetRecordValue(SaveData_GetGameRecords(Save()), id); }
};

// A lost double set: the best rises to the session's streak only when
// higher, the latest is the session's, the streak mark and room are
// cleared, the session's wins and one challenge are counted.
TEST_F(TowerResults, ALostSetStoresTheStreakAndEndsIt) {
  const struct {
    u16 oldBest, streak, wins, best;
  } cases[] = {{20, 10, 3, 20}, {5, 10, 3, 13}, {9990, 9990, 20, 9999}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.oldBest);
    BattleFrontierSave_SetStat(SaveData_GetBattleFrontier(Save()), 2, 255, c.oldBest);
    WifiBattleTowerRecord_SetRoomNum(Online(), 1, 4);
    WifiBattleTowerRecord_UpdateBitFlag(Online(), 9, TOWER_OP_SET);
    BattleTower *t = BattleTower_Init(Save(), 0, 1);
    t->curStreak = c.streak, t->winsThisSession = (u8)c.wins;
    const u32 wins = Record(29), challenges = Record(15);
    BattleTower_UpdateGameRecords(t, Save());
    EXPECT_EQ(Stat(2), c.best);
    EXPECT_EQ(Stat(3), std::min(c.streak + c.wins, 9999));
    EXPECT_FALSE(WifiBattleTowerRecord_UpdateBitFlag(Online(), 9, TOWER_OP_READ));
    EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(Online(), 1, TOWER_OP_READ), 0);
    EXPECT_EQ(Record(29), wins + c.wins);
    EXPECT_EQ(Record(15), challenges + 1);
    BattleTower_Free(t);
  }
}

// A won single set: latest and best take the session's streak, the streak
// goes on, seven wins and a room more; then the room's points, the boss's
// 20 whatever the room, and 9995 + 10 stopping at 9999.
TEST_F(TowerResults, AWonSetCarriesTheStreakOnAndGivesItsPoints) {
  WifiBattleTowerRecord_SetRoomNum(Online(), 0, 2);
  BattleTower *t = BattleTower_Init(Save(), 0, 0);
  t->curStreak = 14, t->winsThisSession = 7;
  const u32 wins = Record(29);
  BattleTower_UpdateGameRecordsAndJournal(t, Save(), nullptr);
  EXPECT_EQ(Stat(1), 21);
  EXPECT_GE(Stat(0), 21);
  EXPECT_TRUE(WifiBattleTowerRecord_UpdateBitFlag(Online(), 8, TOWER_OP_READ));
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(Online(), 0, TOWER_OP_READ), 3);
  EXPECT_EQ(Record(29), wins + 7);
  const struct {
    u16 mode, room;
    u8 boss;
    u16 points;
  } cases[] = {{0, 3, 0, fkit::kKitTowerSoloPoints[3]}, {0, 3, 1, 20}, {1, 9, 2, 20}, {2, 7, 0, 7},
               {3, 6, 0, fkit::kKitTowerLinkPoints[6]}, {3, 7, 0, 18}, {6, 5, 0, fkit::kKitTowerLinkPoints[5]}, {5, 3, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " room " << c.room);
    BattleTower *u = BattleTower_Init(Save(), 0, c.mode);
    WifiBattleTowerRecord_SetRoomNum(Online(), c.mode, c.room);
    u->flags = (u8)(c.boss << 1);
    WifiBattleTowerRecord_UpdateBattlePoints(Online(), 100, TOWER_OP_SET);
    EXPECT_EQ(BattleTower_GiveBattlePointsReward(u), c.points);
    EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(Online(), 0, TOWER_OP_READ), 100 + c.points);
    BattleTower_Free(u);
  }
  WifiBattleTowerRecord_UpdateBattlePoints(Online(), 9995, TOWER_OP_SET);
  WifiBattleTowerRecord_SetRoomNum(Online(), 0, 9);
  t->flags = 0;
  EXPECT_EQ(BattleTower_GiveBattlePointsReward(t), 7);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(Online(), 0, TOWER_OP_READ), 9999);
  BattleTower_Free(t);
}

// The online rank: a win at 10 raises nothing but earns the ribbon, a win
// reaching 5 earns it too; losses lower a rank once they reach its count,
// never below 1.
TEST_F(TowerResults, TheOnlineRankRisesAndFalls) {
  BattleTower *t = BattleTower_Init(Save(), 0, 4);
  const auto setRank = [](u32 rank) {
    while (WifiBattleTowerRecord_UpdateRank(Online(), TOWER_OP_READ) > rank) WifiBattleTowerRecord_UpdateRank(Online(), TOWER_OP_DECREASE);
    while (WifiBattleTowerRecord_UpdateRank(Online(), TOWER_OP_READ) < rank) WifiBattleTowerRecord_UpdateRank(Online(), TOWER_OP_INCREASE);
    WifiBattleTowerRecord_UpdateLossStreak(Online(), TOWER_OP_RESET);
  };
  setRank(10);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 1), 0);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 0), 10);
  EXPECT_TRUE(t->flags & 0x10);
  t->flags = 0;
  setRank(4);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 1), 1);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 0), 5);
  EXPECT_TRUE(t->flags & 0x10);
  setRank(3);
  for (u32 i = 1; i < fkit::kKitTowerDemotionLosses[2]; i++) EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 2), 0);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 2), 1);
  EXPECT_EQ(BattleTower_WifiRankOperation(nullptr, Save(), 0), 2);
  setRank(1);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 2), 0);
  EXPECT_EQ(BattleTower_WifiRankOperation(t, Save(), 0), 1);
  BattleTower_Free(t);
}

// A suspension save comes back whole through a resume, the multi partner's
// seeds with it.
TEST_F(TowerResults, ASuspensionSaveResumesTheSameChallenge) {
  BattleTower *t = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_MULTI);
  t->nextOpponentNum = 5, t->seed = 0xABCDEF;
  t->selectedPartySlots[0] = 1, t->selectedPartySlots[1] = 0;
  t->roomNum = 1;
  BattleTower_PickOpponentTrainers(t, Save());
  t->flags = 2 << 5;
  t->partnerSeeds[2] = {77, {3, 4}, {5, 6}};
  BattleTower_Save(t);
  EXPECT_TRUE(BattleTower_CheckRunInProgress(Block()));
  BattleTower *r = BattleTower_Init(Save(), 1, 0);
  EXPECT_EQ(r->challengeMode, BATTLE_TOWER_MODE_MULTI);
  EXPECT_EQ(r->nextOpponentNum, 5);
  EXPECT_EQ(r->seed, t->seed);
  EXPECT_EQ(std::memcmp(r->selectedPartySlots, t->selectedPartySlots, 4), 0);
  EXPECT_EQ(std::memcmp(r->opponentIds, t->opponentIds, sizeof r->opponentIds), 0);
  EXPECT_EQ(r->flags >> 5, 2);
  EXPECT_EQ(r->partnerSeeds[2].otId, 77u);
  BattleTower_Free(r);
  BattleTower_Free(t);
}

// Ribbons go to the chosen creatures lacking them, once: the boss's in
// single battles only; the fifty-win ribbon never in single battles.
TEST_F(TowerResults, RibbonsGoOnceToTheChosenCreatures) {
  BattleTower *t = BattleTower_Init(Save(), 0, 0);
  t->selectedPartySlots[0] = 0, t->selectedPartySlots[1] = 1, t->selectedPartySlots[2] = 2;
  t->flags = 1 << 1 | 0x10;
  EXPECT_TRUE(BattleTower_GiveBeatTycoonRibbon(t, Save()));
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(Save()), 0), 26, nullptr), 1u);
  EXPECT_FALSE(BattleTower_GiveBeatTycoonRibbon(t, Save())) << "already held";
  EXPECT_FALSE(BattleTower_TryGive50WinsRibbons(t, Save()));
  t->challengeMode = 1;
  EXPECT_FALSE(BattleTower_GiveBeatTycoonRibbon(t, Save()));
  EXPECT_TRUE(BattleTower_TryGive50WinsRibbons(t, Save()));
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(Save()), 1), 28, nullptr), 1u);
  BattleTower_Free(t);
}

// The tower function command over the field's record: answers into the
// script's variable; function 1 with no count takes the record's party
// size; without a record only the functions that need none run (100 says
// so), the others answer 0 with one line.
TEST_F(TowerRecord, TowerFunctionsRunThroughTheScript) {
  const u16 v = 0x4001;
  FieldScript script;
  script.Cmd("InitBattleTower", {0, 1});
  for (auto [function, arg, var] : std::vector<std::tuple<u16, u16, u16>>{
           {43, 0, v}, {100, 0, v + 1}, {1, 0, v + 2}, {1, 1, v + 3}, {50, 3, v + 4}, {51, 0, v + 4}, {52, 0, v + 5}}) {
    script.Cmd("CallBattleTowerFunction", {function, arg, var});
  }
  script.Cmd("FreeBattleTower").Cmd("SetVarFromValue", {v + 7, 9});
  script.Cmd("CallBattleTowerFunction", {100, 0, v + 6}).Cmd("CallBattleTowerFunction", {43, 0, v + 7}).Cmd("End");
  testing::internal::CaptureStderr();
  const bool ran = Run({script}, 2000);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ran);
  EXPECT_EQ(*Var(v), 1) << "the mode";
  EXPECT_EQ(*Var(v + 1), 0) << "a record";
  EXPECT_EQ(*Var(v + 2), 0) << "four asked, of the kit's party of three";
  EXPECT_EQ(*Var(v + 3), 1) << "one asked";
  EXPECT_EQ(*Var(v + 4), 3) << "the partner id set";
  EXPECT_EQ(*Var(v + 6), 1) << "no record";
  EXPECT_EQ(*Var(v + 7), 0);
  EXPECT_NE(err.find("function 43 needs a challenge record"), std::string::npos) << err;
  EXPECT_EQ(Live(), nullptr);
}

// Battle points, their window open: a gift stops at 9999 and counts in
// full in game record 68; a removal stops at 0 and counts in full in 69;
// the check compares; the window closes and gives its blocks back.
TEST_F(TowerRecord, BattlePointsGiveRemoveAndCheck) {
  const u16 v = 0x4001;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("ShowBattlePoints", {1, 1})
                                             .Cmd("GiveBattlePoints", {20})
                                             .Cmd("UpdateBPDisplay")
                                             .Cmd("GetBattlePoints", {v})
                                             .Cmd("CheckBattlePoints", {9999, v + 1})
                                             .Cmd("RemoveBattlePoints", {10000})
                                             .Cmd("GetBattlePoints", {v + 2})
                                             .Cmd("CheckBattlePoints", {1, v + 3})
                                             .Cmd("HideBattlePoints")
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(Save()), 9990, TOWER_OP_SET);
  GameRecords *records = SaveData_GetGameRecords(Save());
  GameRecords_SetRecordValue(records, 68, 0), GameRecords_SetRecordValue(records, 69, 0);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  const bool ran = RunAgain(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ran);
  EXPECT_EQ(err.find("used before it was opened"), std::string::npos) << err;
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the window given back";
  EXPECT_EQ(*Var(v), 9999);
  EXPECT_EQ(*Var(v + 1), 1);
  EXPECT_EQ(*Var(v + 2), 0);
  EXPECT_EQ(*Var(v + 3), 0);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 68), 20u);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 69), 10000u);
}

// The downloaded data's match indices and list; the banned species
// message prints over the script, which goes on once it has, and with the
// window closed its template is given back.
TEST_F(TowerRecord, DownloadedMatchesAndTheBannedSpeciesMessage) {
  const u16 v = 0x4001;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("GetBattleTowerMatchIndices", {v, v + 1})
                                             .Cmd("BattleTower_CheckHasMatchListData", {v + 2})
                                             .Cmd("MessageSeenBanlistSpecies", {0, 3, 0, 0})
                                             .Cmd("CloseMessage")
                                             .Cmd("SetVarFromValue", {v + 3, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  WifiBattleTowerDownloadData *data = SaveData_GetWifiBattleTowerDownloadData(Save());
  data->matchFirst = 4, data->matchSecond = 6, data->hasMatchList = 1;
  const u32 free = HeapExp_FndGetTotalFreeSize(4);
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(v), 4);
  EXPECT_EQ(*Var(v + 1), 6);
  EXPECT_EQ(*Var(v + 2), 1);
  EXPECT_EQ(*Var(v + 3), 1);
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(4), free);
}

}  // namespace f_battle_tower_test

namespace f_battle_tower_test {

// A challenge as the tower's scripts run it on the kit's field: the lobby
// starts it, the team is chosen through the party menu, the set's seed and
// opponents drawn and the challenge saved; after a save and a reload the
// lobby takes it up again, the frontier's tower scene fights the set (its
// flow answering every battle won) and the won set is recorded and saved.
class TowerChallenge : public TowerRecord {
 protected:
  static constexpr u16 kEligible = 0x4001, kChosen = 0x4002, kDuplicates = 0x4003, kSeed = 0x4004,
                       kSaved = 0x4005, kSeven = 0x4006, kMode = 0x4007;
  void SetUp() override {
    TowerRecord::SetUp();
    UseKitFile(fkit::kBaseSpeciesPath);
    UseKitFile(PathOf(fkit::kFrontierScriptArchive).c_str());  // the scenes' scripts
    for (u32 a : ftest::PartyMenuArchives()) UseKitFile(PathOf(a).c_str());
    for (const char *list : fkit::kPartyMenuResourceLists) UseKitFile(list);
  }
  static std::vector<FieldScript> Scripts() {
    FieldScript start, resume;
    start.Cmd("SetBattleTowerNull").Cmd("InitBattleTower", {0, 0});
    for (auto [function, var] : std::vector<std::pair<u16, u16>>{
             {1, kEligible}, {30, 0}, {31, kChosen}, {32, kDuplicates}, {57, kSeed}, {52, 0}, {39, 0}})
      start.Cmd("CallBattleTowerFunction", {function, 0, var});
    start.Cmd("FreeBattleTower").Cmd("End");
    resume.Cmd("CallBattleTowerFunction", {4, 0, kSaved})
        .Cmd("SetBattleTowerNull")
        .Cmd("InitBattleTower", {1, 1})
        .Cmd("CallBattleTowerFunction", {43, 0, kMode})
        .Cmd("LaunchBattleFrontierScene", {5})
        .Cmd("CallBattleTowerFunction", {35, 0, kSeven})
        .Cmd("CallBattleTowerFunction", {38, 0, 0})
        .Cmd("FreeBattleTower")
        .Cmd("End");
    return {start, resume};
  }
  // Runs script `id` until the field has no task, the player at the party
  // menu; `watch` sees the live record each pass.
  static bool Play(u16 id, ftest::PartyMenuPlayer *player, const std::function<void(const BattleTower &)> &watch) {
    ScriptManager_Set(sFieldSystem, id, nullptr);
    u32 met = 0;
    bool up = false;
    for (u32 f = 0; f < 3000; f++) {
      const bool played = ftest::PlayFieldsPartyMenu(player, Press, &met, &up);
      MainLoopPass();
      if (played) Press(0), s_tpData = {};
      if (Live()) watch(*Live());
      if (!sFieldSystem->task) return true;
    }
    return false;
  }
  static void SaveAndReload() {
    SaveData_SetFullSaveRequired();
    ASSERT_EQ(SaveData_Save(Save()), SAVE_DONE);
    KovatSaveReload();
  }
  static u16 Stat(u32 id) { return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(Save()), id, 255); }
};

TEST_F(TowerChallenge, TheLobbyStartsSavesResumesAndRecordsAWonSet) {
  std::vector<u16> sets[2];
  for (u32 run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    if (run) TearDown(), SetUp();  // the same game again: the same seed
    ASSERT_TRUE(ftest::WriteCommonScripts(Scripts()));
    ASSERT_TRUE(Continue());
    // The kit's party (species 1, an egg, species 4) and species 1-3.
    ftest::FillParty(SaveData_GetParty(Save()), 3, 3, HEAP_FIELD);
    GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), 29, 40);  // the kit's is at its cap
    ftest::PartyMenuPlayer player;
    player.Pick(0).Entry(PARTY_ACTION_ENTER).Pick(4).Entry(PARTY_ACTION_ENTER).Pick(2).Entry(PARTY_ACTION_ENTER).Confirm();
    ASSERT_TRUE(Play(2000, &player, [](const BattleTower &) {}));
    EXPECT_EQ(Live(), nullptr);
    EXPECT_EQ(*Var(kEligible), 1);
    EXPECT_EQ(*Var(kChosen), 1);
    EXPECT_EQ(*Var(kDuplicates), 0);
    // What the suspension save holds: the team in choice order, the set's
    // seven opponents from room 0's pools (none twice), the seed.
    BattleTower saved = {};
    BattleTowerSave_GetField(Block(), TOWER_FIELD_PARTY_SLOTS, saved.selectedPartySlots);
    BattleTowerSave_GetField(Block(), TOWER_FIELD_TRAINERS_MET, saved.opponentIds);
    saved.seed = BattleTowerSave_GetField(Block(), TOWER_FIELD_WORD, nullptr);
    EXPECT_EQ(std::vector<u8>(saved.selectedPartySlots, saved.selectedPartySlots + 4), (std::vector<u8>{0, 4, 2, 0xFF}));
    EXPECT_NE(saved.seed, 0u);
    std::vector<u16> ids(saved.opponentIds, saved.opponentIds + BATTLE_TOWER_SET_BATTLES);
    for (u32 i = 0; i < ids.size(); i++) {
      const auto &pool = i < 6 ? fkit::kKitTowerPools[0] : fkit::kKitTowerBossPools[0];
      EXPECT_TRUE(ids[i] >= pool[0] && ids[i] <= pool[1]) << i << ": " << ids[i];
    }
    EXPECT_EQ(std::set<u16>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(saved.opponentIds[BATTLE_TOWER_SET_BATTLES], 0xFFFF);
    sets[run] = ids;
    EXPECT_TRUE(BattleTower_CheckRunInProgress(Block()));

    SaveAndReload();
    BattleTower resumed = {}, last = {};
    ASSERT_TRUE(Play(2001, nullptr, [&](const BattleTower &t) {
      if (!resumed.magic) resumed = t;
      last = t;
    }));
    EXPECT_EQ(*Var(kSaved), 1) << "the suspended challenge was in the save";
    EXPECT_EQ(*Var(kMode), BATTLE_TOWER_MODE_SINGLE) << "the saved mode, not the script's";
    EXPECT_EQ(resumed.seed, saved.seed);
    EXPECT_EQ(std::memcmp(resumed.opponentIds, saved.opponentIds, sizeof saved.opponentIds), 0);
    EXPECT_EQ(std::memcmp(resumed.selectedPartySlots, saved.selectedPartySlots, 4), 0);
    EXPECT_EQ(*Var(kSeven), 1) << "the frontier's flow won the set";
    u32 seed = saved.seed;
    for (u32 i = 0; i < BATTLE_TOWER_SET_BATTLES; i++) seed = BattleTower_RngNext(seed);
    EXPECT_EQ(last.seed, seed) << "a step a battle won";
    EXPECT_EQ(last.winsThisSession, 7);
    EXPECT_EQ(last.nextOpponentNum, 8);
    EXPECT_EQ(Live(), nullptr);
    // The won set: latest and best streak 7, the streak goes on in room 1,
    // seven more tower wins; all of it in the save.
    SaveAndReload();
    EXPECT_EQ(Stat(1), 7);
    EXPECT_EQ(Stat(0), 7);
    WifiBattleTowerRecord *online = SaveData_GetWifiBattleTowerRecord(Save());
    EXPECT_TRUE(WifiBattleTowerRecord_UpdateBitFlag(online, 8, TOWER_OP_READ));
    EXPECT_EQ(WifiBattleTowerRecord_UpdateRoomNum(online, 0, TOWER_OP_READ), 1);
    EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(Save()), 29), 47u);
  }
  EXPECT_EQ(sets[0], sets[1]) << "the same seed, the same set";
}

// The scene command hands the frontier the field's challenge record only
// for the tower's two scenes; the scene runs as the field's task and the
// script goes on once it has ended, its record given back.
TEST_F(TowerChallenge, OnlyTheTowersScenesRunOnTheChallengeRecord) {
  for (u8 scene : {3, 5, 6}) {
    SCOPED_TRACE(scene);
    if (scene != 3) TearDown(), SetUp();
    ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                               .Cmd("InitBattleTower", {0, 0})
                                               .Cmd("LaunchBattleFrontierScene", {scene})
                                               .Cmd("CallBattleTowerFunction", {35, 0, kSeven})
                                               .Cmd("FreeBattleTower")
                                               .Cmd("End")}));
    ASSERT_TRUE(Continue());
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    FrontierFieldData seen = {};
    const BattleTower *live = nullptr;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    for (u32 f = 0; f < 200 && sFieldSystem->task; f++) {
      Press(f % 2 ? (u32)PAD_BUTTON_B : 0u);  // B ends a scene with no script
      MainLoopPass();
      if (Live()) live = Live();
      ApplicationManager *child = sFieldSystem->processManager->child;
      if (child && child->appTemplate.init == gBattleFrontierAppTemplate.init && !seen.saveData)
        seen = *(const FrontierFieldData *)ApplicationManager_Args(child);
    }
    Press(0);
    ASSERT_EQ(sFieldSystem->task, nullptr);
    ASSERT_NE(seen.saveData, nullptr) << "the frontier ran";
    EXPECT_EQ(seen.sceneID, scene);
    EXPECT_EQ(seen.facility, scene == 3 ? nullptr : live);
    EXPECT_EQ(seen.mapHeaderID, (u32)sFieldSystem->location->mapId);
    EXPECT_EQ(seen.saveData, sFieldSystem->saveData);
    EXPECT_EQ(seen.options, SaveData_GetOptions(sFieldSystem->saveData));
    EXPECT_EQ(seen.bagCursor, sFieldSystem->bagCursor);
    EXPECT_EQ(seen.journal, sFieldSystem->journalEntry);
    ASSERT_NE(sFieldSystem->battleSubscreenSettings, nullptr);
    EXPECT_EQ(seen.fieldRecord, sFieldSystem->battleSubscreenSettings);
    EXPECT_EQ(seen.fieldSystem, nullptr) << "only the online selector is given the field";
    EXPECT_EQ(*Var(kSeven), scene != 3) << "only the tower's scenes fight the set";
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the scene's record given back";
  }
}

}  // namespace f_battle_tower_test
