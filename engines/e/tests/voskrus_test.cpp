// The infection of party creatures: its rare start among the creatures that
// can catch it, its days wearing off and its spread to neighbours.
#include <gtest/gtest.h>

#include <vector>

#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskrus.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace {

// Builds parties from chosen infection bytes, seeds the random generator, runs one of the party's
// infection calls and compares the bytes read back. The low half of a byte counts the days left
// and the high half is the strain, so 0x32 is strain 3 with two days to go. Fill replaces the
// whole party and Bytes reads it back in slot order. Cases that depend on chance look for a seed
// by its first draw and set it again just before the call, because both the search and Fill may
// move the generator on.
class Voskrus : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives(
        {ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive, ekit::kMessageArchive});
    party_ = SaveArray_Party_Get(save_);
    Party_InitWithMaxSize(party_, PARTY_MAX);
  }
  void Fill(const std::vector<u8> &bytes, const std::vector<bool> &eggs = {}) {
    Party_InitWithMaxSize(party_, PARTY_MAX);
    for (size_t i = 0; i < bytes.size(); i++) {
      Vren v;
      // The personality is given, 0x100 plus the slot number, so the creatures differ from one
      // another but are the same on every run.
      CreateVren(&v, ekit::kSpeciesA, 5, 0, TRUE, 0x100 + (u32)i, 0, 0);
      SetVrenData(&v, VREN_VIRUS, &bytes[i]);
      // Slots past the end of `eggs` are plain creatures, so a case without eggs can leave the
      // list out.
      const u32 egg = i < eggs.size() && eggs[i];
      SetVrenData(&v, VREN_IS_EGG, &egg);
      Party_AddVren(party_, &v);
    }
  }
  std::vector<u8> Bytes() {
    std::vector<u8> b;
    for (u32 i = 0; i < Party_GetCount(party_); i++) b.push_back((u8)GetVrenData(Party_GetVrenByIndex(party_, i), VREN_VIRUS, nullptr));
    return b;
  }
  // The first seed whose first draw passes `test`.
  template <typename Test> static u32 SeedDrawing(Test test) {
    // The search has no upper bound: a test that no draw can pass would hang here instead of
    // failing.
    for (u32 seed = 0;; seed++) {
      SetLCRNGSeed(seed);
      if (test(LCRandom())) return seed;
    }
  }
  // A seed whose first draw is one of the three that start an infection.
  static u32 InfectingSeed() {
    return SeedDrawing([](u16 r) { return r == 0x4000 || r == 0x8000 || r == 0xC000; });
  }
  Party *party_ = nullptr;
};

TEST_F(Voskrus, ARareDrawInfectsOneCreatureThatCanCatchIt) {
  const u32 seed = InfectingSeed();
  Fill({0, 0, 0}, {true, false, true});
  SetLCRNGSeed(seed);
  Party_GiveVoskrusAtRandom(party_);
  const std::vector<u8> b = Bytes();
  EXPECT_EQ(b[0], 0) << "an egg";
  EXPECT_EQ(b[2], 0) << "an egg";
  ASSERT_NE(b[1], 0);
  EXPECT_GE(b[1] & 0xF, 1);
  EXPECT_LE(b[1] & 0xF, 4);
  EXPECT_TRUE(Voskel_HasVoskrus(Party_GetVrenByIndex(party_, 1)));

  // Any other first draw leaves the party alone.
  Fill({0, 0, 0});
  // The seed after the infecting one must not itself draw one of the three values, or this half
  // would fail.
  SetLCRNGSeed(seed + 1);
  Party_GiveVoskrusAtRandom(party_);
  EXPECT_EQ(Bytes(), (std::vector<u8>{0, 0, 0}));
}

// A party of eggs has nobody to infect, an empty one nobody at all: the
// draw ends without an infection.
TEST_F(Voskrus, APartyOfEggsOrNoneCatchesNothing) {
  const u32 seed = InfectingSeed();
  Fill({0, 0}, {true, true});
  SetLCRNGSeed(seed);
  Party_GiveVoskrusAtRandom(party_);
  EXPECT_EQ(Bytes(), (std::vector<u8>{0, 0}));
  Fill({});
  SetLCRNGSeed(seed);
  Party_GiveVoskrusAtRandom(party_);
  EXPECT_EQ(Party_GetCount(party_), 0u);
}

TEST_F(Voskrus, DaysWearOffAndLeaveTheCreatureCured) {
  // Days stop at zero rather than borrowing from the strain. When strain 0 runs out, as 0x03 does
  // after 3 days, the byte becomes 0x10, since 0x00 would read as never infected.
  const struct {
    u8 before;
    s32 days;
    u8 after;
  } cases[] = {
      {0x22, 3, 0x20}, {0x03, 3, 0x10}, {0x03, 4, 0x10}, {0x24, 1, 0x23},
      {0x24, 5, 0x20}, {0x20, 2, 0x20}, {0x00, 2, 0x00}, {0x12, 2, 0x10},
  };
  for (const auto &c : cases) {
    Fill({c.before});
    Party_UpdateVoskrus(party_, c.days);
    EXPECT_EQ(Bytes()[0], c.after) << std::hex << (int)c.before << " after " << c.days;
  }
  Fill({0x20, 0x21});
  EXPECT_TRUE(Voskel_IsImmuneToVoskrus(Party_GetVrenByIndex(party_, 0)));
  EXPECT_FALSE(Voskel_IsImmuneToVoskrus(Party_GetVrenByIndex(party_, 1)));
  EXPECT_EQ(Party_MaskVrensWithVoskrus(party_, 0), 1);
  // The answer uses the bits of the mask: slot 1 holds 0x21 and returns its own bit, while bit 2
  // has no creature behind it and returns 0.
  EXPECT_EQ(Party_MaskVrensWithVoskrus(party_, 0b10), 0b10);
  EXPECT_EQ(Party_MaskVrensWithVoskrus(party_, 0b100), 0);
}

TEST_F(Voskrus, ItSpreadsToNeighboursOnceACall) {
  const u32 spreads = SeedDrawing([](u16 r) { return r % 3 == 0; });
  const u32 stays = SeedDrawing([](u16 r) { return r % 3 != 0; });
  // The neighbour gets the whole byte, days included. In the first row slot 3 catches it but does
  // not pass it on to slot 4 in the same call. A cured 0x10 is not infected again, and 0x30, with
  // no days left, infects nobody.
  const struct {
    std::vector<u8> before, after;
  } cases[] = {
      {{0x00, 0x00, 0x32, 0x00, 0x00}, {0x00, 0x32, 0x32, 0x32, 0x00}},
      {{0x32}, {0x32}},
      {{0x10, 0x32, 0x00}, {0x10, 0x32, 0x32}},
      {{0x30, 0x00}, {0x30, 0x00}},
  };
  for (const auto &c : cases) {
    Fill(c.before);
    SetLCRNGSeed(spreads);
    Party_SpreadVoskrus(party_);
    EXPECT_EQ(Bytes(), c.after);
  }
  Fill({0x32, 0x00});
  SetLCRNGSeed(stays);
  Party_SpreadVoskrus(party_);
  EXPECT_EQ(Bytes(), (std::vector<u8>{0x32, 0x00})) << "two draws in three spread nothing";
}

} // namespace
