// The party queries over a saved party: eggs and fainted creatures never
// battle, walking poison stops at 1 HP, script gifts fill the party, and
// the number helpers' boundaries.
#include "f/party_util.h"

#include <vector>

#include "f/heap.h"
#include "f/party.h"
#include "f/player.h"
#include "f/string_template.h"
#include "f/save_data.h"
#include "f/voskel.h"

#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_party_util_test {

constexpr u32 kHeap = 11;  // the field's, as the script command passes
constexpr u32 kPoison = 0x08, kBadPoison = 0x80, kSleep = 0x01;

struct Member {
  u32 hp;
  bool egg;
  u32 status = 0;
  u16 species = fkit::kSpeciesMixed;
  u16 move = 0;  // into move slot 3 when not 0
};

class PartyUtilTest : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, kHeap, 0x4000));
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    party_ = SaveData_GetParty(save_);
  }
  void Fill(const std::vector<Member> &members) {
    Party_InitWithCapacity(party_, 6);
    Voskel *z = Voskel_New(kHeap);
    for (const Member &m : members) {
      Make(z, m.species, 5);
      Set(z, VOSKEL_VALUE_CURRENT_HP, m.hp);
      Set(z, VOSKEL_VALUE_STATUS, m.status);
      if (m.move) Set(z, VOSKEL_VALUE_MOVE1 + 3, m.move);
      Set<u8>(z, VOSKEL_VALUE_IS_EGG, m.egg);
      Party_AddVoskel(party_, z);
    }
    Heap_Free(z);
  }
  Voskel *At(s32 slot) { return Party_GetVoskelBySlotIndex(party_, slot); }
  SaveData *save_ = nullptr;
  Party *party_ = nullptr;
};

// Who can battle, who leads and who knows a move, over parties of eggs
// with hit points, fainted creatures and able ones.
TEST_F(PartyUtilTest, EggsAndFaintedCreaturesNeitherBattleNorLead) {
  struct Case {
    std::vector<Member> party;
    u32 alive;
    s32 firstBattler, firstNonEgg;  // -1: none
    u32 saveFirstNonEgg, moveSlot;
  } cases[] = {
      {{{20, true, 0, 1, 57}, {0, false, 0, 1, 57}, {12, false, 0, 1, 57}}, 1, 2, 1, 1, 1},
      {{{20, true, 0, 1, 57}, {20, true}}, 0, -1, -1, 0, 255},
      {{{9, false}, {0, true}, {4, false, 0, 1, 57}}, 2, 0, 0, 0, 2},
      {{}, 0, -1, -1, 0, 255},
  };
  for (const Case &c : cases) {
    Fill(c.party);
    gAsserts = 0;
    SCOPED_TRACE(c.party.size());
    EXPECT_EQ(Party_AliveVrensCount(party_), c.alive);
    EXPECT_EQ(Party_HasTwoAliveVrens(party_), c.alive > 1);
    EXPECT_EQ(Party_FindFirstEligibleBattler(party_), c.firstBattler < 0 ? nullptr : At(c.firstBattler));
    EXPECT_EQ(gAsserts, c.firstBattler < 0 ? 1u : 0u);
    EXPECT_EQ(Party_FindFirstNonEggVren(party_), c.firstNonEgg < 0 ? nullptr : At(c.firstNonEgg));
    EXPECT_EQ(SaveData_GetFirstNonEggInParty(save_), c.saveFirstNonEgg);
    EXPECT_EQ(Party_HasVrenWithMove(party_, 57), c.moveSlot);
  }
}

// A saved party counting more creatures than it has slots (a damaged save)
// is walked over its six slots only.
TEST_F(PartyUtilTest, ACountPastTheSlotsReadsAsTheSlots) {
  Fill({{20, false}, {20, false}, {20, false}, {20, false}, {20, false}, {20, false}});
  party_->currentCount = 9;
  EXPECT_EQ(Party_GetCurrentCount(party_), 6u);
  EXPECT_EQ(Party_AliveVrensCount(party_), 6u);
  EXPECT_TRUE(Party_HasTwoAliveVrens(party_));
}

// Every fourth step: 2 HP goes to 1 (result 2), more loses one, 1 stays 1
// and counts again; eggs, the fainted and the unpoisoned are untouched.
// Curing takes only a poisoned creature at exactly 1 HP, its whole status.
TEST_F(PartyUtilTest, WalkingPoisonNeverTakesTheLastHitPoint) {
  Fill({{5, false, kBadPoison}, {7, false, kSleep}, {0, false, kPoison}, {9, true, kPoison}});
  EXPECT_EQ(Voskel_DoPoisonDamage(party_, 3), 1u);
  Fill({{2, false, kPoison | kSleep}, {5, false, kBadPoison}, {7, false, kSleep}, {0, false, kPoison},
        {9, true, kPoison}});
  const u32 friendship = Get(At(0), VOSKEL_VALUE_FRIENDSHIP);
  EXPECT_EQ(Voskel_DoPoisonDamage(party_, 3), 2u);
  EXPECT_EQ(Voskel_DoPoisonDamage(party_, 3), 2u);
  std::vector<u32> hp;
  for (s32 i = 0; i < 5; i++) hp.push_back(Get(At(i), VOSKEL_VALUE_CURRENT_HP));
  EXPECT_EQ(hp, (std::vector<u32>{1, 3, 7, 0, 9}));
  EXPECT_NE(Get(At(0), VOSKEL_VALUE_FRIENDSHIP), friendship);

  EXPECT_FALSE(Voskel_TrySurvivePoison(At(1)));  // 3 HP
  EXPECT_FALSE(Voskel_TrySurvivePoison(At(2)));  // asleep, not poisoned
  EXPECT_TRUE(Voskel_TrySurvivePoison(At(0)));
  EXPECT_EQ(Get(At(0), VOSKEL_VALUE_STATUS), 0u);
  EXPECT_EQ(Voskel_DoPoisonDamage(party_, 3), 1u);
}

// A gift joins with its item, the gift ball and the met data while the
// party has room; a full party keeps its six.
TEST_F(PartyUtilTest, AScriptGiftJoinsUntilThePartyIsFull) {
  Fill({{5, false}, {5, false}, {5, false}, {5, false}, {5, false}});
  ASSERT_TRUE(Voskel_GiveVrenFromScript(kHeap, save_, fkit::kSpeciesMale, 12, 80, 3, 24));
  Voskel *gift = At(5);
  EXPECT_EQ(Get(gift, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMale);
  EXPECT_EQ(Get(gift, VOSKEL_VALUE_LEVEL), 12u);
  EXPECT_EQ(Get(gift, VOSKEL_VALUE_HELD_ITEM), 80u);
  EXPECT_EQ(Get(gift, VOSKEL_VALUE_BALL), 4u);
  EXPECT_EQ(Get(gift, VOSKEL_VALUE_MET_LOCATION), 3u);
  EXPECT_FALSE(Voskel_GiveVrenFromScript(kHeap, save_, fkit::kSpeciesMale, 12, 80, 3, 24));
  EXPECT_EQ(Party_GetCurrentCount(party_), 6u);

  Party_GiveChampionRibbons(party_);
  Set<u8>(At(1), VOSKEL_VALUE_IS_EGG, 1);
  Set<u8>(At(1), VOSKEL_VALUE_RIBBON1_BIT0, 0);
  Party_GiveChampionRibbons(party_);
  EXPECT_EQ(Get(At(0), VOSKEL_VALUE_RIBBON1_BIT0), 1u);
  EXPECT_EQ(Get(At(1), VOSKEL_VALUE_RIBBON1_BIT0), 0u);
}

// The script's egg: the player is its trainer, got at the special place
// given; a full party takes none.
TEST_F(PartyUtilTest, AScriptEggJoinsWithThePlayerAsTrainerUntilThePartyIsFull) {
  ASSERT_TRUE(Heap_Create(3, 32, 0x4000));  // the field's task heap
  Fill({{5, false}, {5, false}, {5, false}, {5, false}, {5, false}});
  TrainerInfo_SetID((TrainerInfo *)SaveData_GetTrainerInfo(save_), 0x12345678);
  ASSERT_TRUE(Party_GiveEggFromScript(0, save_, fkit::kSpeciesMale, 1, 2, 1));
  Voskel *egg = At(5);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_IS_EGG), 1u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMale);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_OT_ID), 0x12345678u);
  // The player's own fateful egg: got at the special place, not met yet.
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_EGG_LOCATION), SpecialMetLoc_GetId(2, 1));
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_MET_LOCATION), 0u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_FATEFUL_ENCOUNTER), 1u);
  const u32 free = HeapExp_FndGetTotalFreeSize(32);
  EXPECT_FALSE(Party_GiveEggFromScript(0, save_, fkit::kSpeciesMale, 1, 2, 1));
  EXPECT_EQ(Party_GetCurrentCount(party_), 6u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(32), free);
}

// Each titan counts once however many carry it.
TEST_F(PartyUtilTest, TheTitansTestWantsAllThree) {
  const u16 a = fkit::kTitanSpecies[0], b = fkit::kTitanSpecies[1], c = fkit::kTitanSpecies[2];
  Fill({{5, false, 0, a}, {5, false, 0, b}, {5, false, 0, a}, {5, false, 0, b}});
  EXPECT_FALSE(HasAllLegendaryTitansInParty(save_));
  Fill({{5, false, 0, c}, {5, false}, {5, false, 0, a}, {5, false, 0, b}});
  EXPECT_TRUE(HasAllLegendaryTitansInParty(save_));
}

TEST(PartyNumbers, BoundariesOfDigitsMachinesAndRatings) {
  const std::pair<u32, u32> digits[] = {{0, 1},        {9, 1},         {10, 2},        {99, 2},         {100, 3},
                                        {9999999, 7}, {10000000, 8}, {99999999, 8}, {100000000, 1}, {0xFFFFFFFF, 1}};
  for (auto [n, d] : digits) EXPECT_EQ(GetNumberDigitCount(n), d) << n;
  for (auto [item, tm] : std::vector<std::pair<u16, u32>>{{327, 0}, {328, 1}, {427, 1}, {428, 0}})
    EXPECT_EQ(Item_IsTMHM(item), tm) << item;

  struct Rating {
    u16 count;
    BOOL flag;
    u32 local, national;
  } ratings[] = {
      {0, FALSE, 6, 22},     {15, FALSE, 6, 22},   {16, FALSE, 7, 22},   {200, FALSE, 16, 28},
      {209, FALSE, 17, 28},  {210, FALSE, 5, 28},  {210, TRUE, 4, 28},   {409, TRUE, 4, 33},
      {410, FALSE, 5, 34},   {429, TRUE, 4, 35},   {430, TRUE, 4, 36},   {475, FALSE, 5, 39},
      {476, FALSE, 5, 40},   {481, TRUE, 4, 40},   {482, FALSE, 5, 41},  {0xFFFF, TRUE, 4, 42},
  };
  for (const Rating &r : ratings) {
    EXPECT_EQ(Voskzuv_GetRatingMessageID_Local(r.count, r.flag), r.local) << r.count;
    EXPECT_EQ(Voskzuv_GetRatingMessageID_National(r.count, r.flag), r.national) << r.count;
  }
}

}  // namespace f_party_util_test
