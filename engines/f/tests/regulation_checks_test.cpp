// Regulation checks: each eligibility rule at its bound, the selection's
// result codes in their order, and the party check's duplicates and team
// search.
#include <cstring>
#include <vector>

#include "f/battle_regulation.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/regulation_checks.h"
#include "f/services.h"
#include "f/voskel_icon.h"
#include "f/voskzuv_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_regulation_checks_test {

constexpr u32 kCheckHeap = 0;
// A set bit permits the thing and a clear bit refuses it; 0x0F permits all four.
constexpr u8 kEvolvedOK = 0x01, kBannedOK = 0x02, kSameSpeciesOK = 0x04, kSameItemOK = 0x08;

// Gives the tests a regulation that starts with no limit but level 100, height and weight tables
// they can edit by species, an empty party, and one creature reused for building and checking.
class RegulationChecks : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // Sized before data() is taken, since table_ points into the vectors. Tests change single
    // elements and must not resize them.
    heights_.assign(fkit::kSpeciesMembers, 0);
    weights_.assign(fkit::kSpeciesMembers, 0);
    table_.heights = heights_.data();
    table_.weights = weights_.data();
    party_ = Party_New(kCheckHeap);
    zuz_ = Voskel_New(kCheckHeap);
    ASSERT_NE(party_, nullptr);
    ASSERT_NE(zuz_, nullptr);
    // Zero means no limit for height, weight and total level, so a test sets just the limits it is
    // about.
    std::memset(&reg_, 0, sizeof reg_);
    reg_.count = 1, reg_.maxLevel = 100, reg_.flags = kEvolvedOK | kBannedOK | kSameSpeciesOK | kSameItemOK;
  }
  void TearDown() override {
    Heap_Free(zuz_);
    Heap_Free(party_);
    VoskelTest::TearDown();
  }
  // Appends a creature to the party.
  void Add(u32 species, u32 level, u16 item = 0) {
    // The same creature is rebuilt for every addition, so party slots stay distinct because the
    // party holds its own copy.
    Make(zuz_, species, level);
    Set(zuz_, VOSKEL_VALUE_HELD_ITEM, item);
    ASSERT_TRUE(Party_AddVoskel(party_, zuz_));
  }
  bool Eligible(u32 species, u32 level) {
    Make(zuz_, species, level);
    return BattleRegulation_ValidateVoskel(&reg_, zuz_, &table_);
  }
  // A pick is a party slot plus one, and 0 is an empty place. At most six picks fit.
  int Select(std::initializer_list<u8> picks) {
    u8 sel[6] = {};
    u32 i = 0;
    for (u8 p : picks) sel[i++] = p;
    return BattleRegulation_ValidatePartySelection(&reg_, party_, &table_, sel);
  }
  std::vector<s32> heights_, weights_;
  HeightWeightData table_ = {};
  BattleRegulation reg_;
  Party *party_ = nullptr;
  Voskel *zuz_ = nullptr;
};

TEST_F(RegulationChecks, WithoutARegulationEverythingPasses) {
  Make(zuz_, fkit::kSpeciesForms, 100);
  // An egg is refused under any regulation tried here, which makes it a good sign that null skips
  // the rules.
  Set(zuz_, VOSKEL_VALUE_IS_EGG, (u8)1);
  EXPECT_TRUE(BattleRegulation_ValidateVoskel(nullptr, zuz_, &table_));
  Add(fkit::kSpeciesMixed, 50);
  // The same slot three times, which a real regulation would have several reasons to refuse.
  const u8 sel[6] = {1, 1, 1, 0, 0, 0};
  EXPECT_EQ(BattleRegulation_ValidatePartySelection(nullptr, party_, &table_, sel), REGULATION_OK);
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(nullptr, party_, &table_), REGULATION_OK);
}

TEST_F(RegulationChecks, EachEligibilityRuleAtItsBound) {
  // The species names do not matter here: kSpeciesMale serves as the evolved one and kSpeciesForms
  // as the banned one.
  const u32 mixed = fkit::kSpeciesMixed, evolved = fkit::kSpeciesMale, banned = fkit::kSpeciesForms;
  // A negative height or weight limit is a maximum and a positive one a minimum, both inclusive.
  // Height compares as it stands, while the weight limit is multiplied by 10 first: 10 admits 100
  // and refuses 99.
  struct Case {
    const char *what;
    u32 species, level;
    s8 height, weight;
    u8 flags;
    s32 h, w;
    bool eligible;
  } const kCases[] = {
      {"at the level cap", mixed, 50, 0, 0, 0x0F, 0, 0, true},
      {"one above the cap", mixed, 51, 0, 0, 0x0F, 0, 0, false},
      {"evolved, allowed", evolved, 10, 0, 0, 0x0F, 0, 0, true},
      {"evolved, refused", evolved, 10, 0, 0, 0x0F & ~kEvolvedOK, 0, 0, false},
      {"base species, evolved refused", mixed, 10, 0, 0, 0x0F & ~kEvolvedOK, 0, 0, true},
      {"max height 20, height 21", mixed, 10, -20, 0, 0x0F, 21, 0, false},
      {"max height 20, height 20", mixed, 10, -20, 0, 0x0F, 20, 0, true},
      {"min height 20, height 19", mixed, 10, 20, 0, 0x0F, 19, 0, false},
      {"min height 20, height 20", mixed, 10, 20, 0, 0x0F, 20, 0, true},
      {"min weight 10 (100), weight 99", mixed, 10, 0, 10, 0x0F, 0, 99, false},
      {"min weight 10 (100), weight 100", mixed, 10, 0, 10, 0x0F, 0, 100, true},
      {"max weight 10 (100), weight 101", mixed, 10, 0, -10, 0x0F, 0, 101, false},
      {"banned, allowed", banned, 10, 0, 0, 0x0F, 0, 0, true},
      {"banned, refused", banned, 10, 0, 0, 0x0F & ~kBannedOK, 0, 0, false},
  };
  for (const Case &c : kCases) {
    // Limits, flags and the species' sizes are set anew for each row, so no row depends on the one
    // before.
    reg_.maxLevel = 50, reg_.height = c.height, reg_.weight = c.weight, reg_.flags = c.flags;
    heights_[c.species] = c.h, weights_[c.species] = c.w;
    EXPECT_EQ(Eligible(c.species, c.level), c.eligible) << c.what;
  }
  Make(zuz_, mixed, 10);
  // The last row left no size limits, and this species at level 10 is neither evolved nor banned,
  // so the egg flag alone causes the refusal.
  Set(zuz_, VOSKEL_VALUE_IS_EGG, (u8)1);
  EXPECT_FALSE(BattleRegulation_ValidateVoskel(&reg_, zuz_, &table_)) << "an egg";
}

TEST_F(RegulationChecks, SelectionCodesInTheirOrder) {
  // Both "same" bits are clear, so shared species and shared items are refused.
  reg_.count = 2, reg_.maxLevel = 50, reg_.flags = kEvolvedOK | kBannedOK;
  Add(fkit::kSpeciesMixed, 30);        // slot 0
  Add(fkit::kSpeciesMixed, 40);        // slot 1, same species
  Add(fkit::kSpeciesMale, 30, 50);     // slot 2
  Add(fkit::kSpeciesForms, 30, 50);    // slot 3, same item as 2
  Add(fkit::kSpeciesForms, 60);        // slot 4, above the cap
  Add(fkit::kSpeciesMale, 20);         // slot 5, no item like slot 0
  // Pick 5 is the level 60 creature, yet the answer is the count: three picks where two are
  // wanted.
  EXPECT_EQ(Select({1, 5, 3}), REGULATION_WRONG_COUNT);  // before any creature is looked at
  EXPECT_EQ(Select({5, 1}), REGULATION_INELIGIBLE);
  EXPECT_EQ(Select({1, 9}), REGULATION_INELIGIBLE);        // no creature in that slot
  // Slots 0 and 1 also share having no item, but that is no clash, so the species is what is
  // reported.
  EXPECT_EQ(Select({1, 2}), REGULATION_SAME_SPECIES);
  EXPECT_EQ(Select({3, 4}), REGULATION_SAME_ITEM);
  EXPECT_EQ(Select({1, 3}), REGULATION_OK);
  // Empty places between picks are passed over and do not end the selection; picks 6 and 1 make
  // the two wanted.
  EXPECT_EQ(Select({0, 6, 0, 1}), REGULATION_OK);          // two without items never clash on item 0
  reg_.maxTotalLevel = 69;
  // Slots 1 and 2 have levels 40 and 30, one over the limit of 69.
  EXPECT_EQ(Select({2, 3}), REGULATION_TOTAL_LEVEL);     // 70, checked before the species
  // Slots 0 and 2 total 60, within the limit.
  EXPECT_EQ(Select({1, 3}), REGULATION_OK);
  // With both bits set and the total limit lifted, the two pairs refused above pass.
  reg_.flags |= kSameSpeciesOK | kSameItemOK, reg_.maxTotalLevel = 0;
  EXPECT_EQ(Select({1, 2}), REGULATION_OK);
  EXPECT_EQ(Select({3, 4}), REGULATION_OK);
}

TEST_F(RegulationChecks, PartyCheckKeepsTheLowerOfTwinsAndSearchesATeam) {
  // Of two of one species at 50 and 30 the 30 stays: a team of one within
  // 40 levels exists only through it.
  reg_.flags = kEvolvedOK | kBannedOK;
  Add(fkit::kSpeciesMixed, 50);
  Add(fkit::kSpeciesMixed, 30);
  reg_.maxTotalLevel = 40;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_OK);
  // Even the lower twin at 30 is now over the limit, so no team of one exists.
  reg_.maxTotalLevel = 29;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_TOTAL_LEVEL);
  // With shared species refused, the two leave one candidate for two places, so the count fails.
  // Permitting them below makes both count.
  reg_.count = 2, reg_.maxTotalLevel = 0;  // the twins count once
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_WRONG_COUNT);
  reg_.flags |= kSameSpeciesOK;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_OK);

  // Candidates of 60, 50, 50 and 40, three to bring, and an ineligible 90.
  Party_InitWithCapacity(party_, 6);
  // All are one species, which works because kSameSpeciesOK was set above. The 90 is over the cap
  // of 80 and never becomes a candidate.
  for (u32 level : {60u, 90u, 50u, 50u, 40u}) Add(fkit::kSpeciesMixed, level);
  reg_.count = 3, reg_.maxLevel = 80, reg_.maxTotalLevel = 150;
  // The first three candidates total 160, over the limit, so the check has to try other
  // combinations before it finds this one.
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_OK);  // 60 + 50 + 40
  reg_.maxTotalLevel = 140;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_OK);  // 50 + 50 + 40
  // The three lowest total 140, so at 139 no team of three fits.
  reg_.maxTotalLevel = 139;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_TOTAL_LEVEL);
  // Four candidates are left without the 90, too few for five places, whatever their levels.
  reg_.count = 5, reg_.maxTotalLevel = 0;
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, &table_), REGULATION_WRONG_COUNT);
}

// The limits read the index data archive the set-up chose, as the party
// menu loads it.
TEST_F(RegulationChecks, SizeAndWeightLimitsReadTheIndexData) {
  UseKitFile(PathOf(fkit::kIndexDataArchive).c_str());
  // The set-up picks the archive, so it comes after the kit file is in place and before the load.
  Voskzuv_SetupRikrukouth(1);
  HeightWeightData *data = HeightWeightData_Load(kCheckHeap);
  ASSERT_NE(data, nullptr);
  const u32 small = fkit::kSpeciesMixed, large = fkit::kSpeciesMale;
  // The two species must lie on opposite sides of both limits, 4 for height and 30 for weight, or
  // the results below would prove nothing.
  ASSERT_LT(fkit::KitHeight(fkit::kIndexDataArchive, small), 4);
  ASSERT_GT(fkit::KitHeight(fkit::kIndexDataArchive, large), 4);
  ASSERT_LT(fkit::KitWeight(fkit::kIndexDataArchive, small), 30);
  ASSERT_GT(fkit::KitWeight(fkit::kIndexDataArchive, large), 30);
  Add(small, 30);
  Add(large, 30);
  u8 sel[6] = {1};
  const u8 second[6] = {2};
  reg_.height = -4;  // at most 4
  EXPECT_EQ(BattleRegulation_ValidatePartySelection(&reg_, party_, data, sel), REGULATION_OK);
  EXPECT_EQ(BattleRegulation_ValidatePartySelection(&reg_, party_, data, second), REGULATION_INELIGIBLE);
  // The limit of 3 is multiplied by 10, so the answers swap: the small species is now too light
  // and the large one passes.
  reg_.height = 0, reg_.weight = 3;  // at least 30
  EXPECT_EQ(BattleRegulation_ValidatePartySelection(&reg_, party_, data, sel), REGULATION_INELIGIBLE);
  EXPECT_EQ(BattleRegulation_ValidatePartySelection(&reg_, party_, data, second), REGULATION_OK);
  // One eligible creature is enough with a count of 1, so the small one does not fail the party.
  EXPECT_EQ(BattleRegulation_SelectValidVoskel(&reg_, party_, data), REGULATION_OK);
  HeightWeightData_Free(data);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_regulation_checks_test
