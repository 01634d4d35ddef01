// The creature index's size data: the set-up's archive and banks, a load of
// each gender's comparison data, the holder's misuse, members too short for
// the species, and the heights and weights alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "f/heap.h"
#include "f/voskel_icon.h"
#include "f/voskzuv_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_voskzuv_data_test {

// Heap that every holder here is made from, and the one whose free size is compared before and
// after each load test.
constexpr u32 kSizeHeap = 0;
// Little-endian appends for the case's own members.
void SizeDataAppend(Bytes &b, u32 v, u32 width) {
  // Lowest byte first: 593 (0x251) with width 4 appends 51 02 00 00.
  for (u32 i = 0; i < width; i++) b.push_back((u8)(v >> (8 * i)));
}

// The two archives Voskzuv_SetupRikrukouth chooses between: 75 for the arguments 1 and 3 used
// here, 194 for 0.
constexpr u32 kShadow = fkit::kIndexDataArchive, kPlain = fkit::kIndexDataArchivePlain;

class VoskzuvSizeData : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // Both archives are put in place so a case can switch between them with the set-up call alone.
    UseKitFile(PathOf(kShadow).c_str());
    UseKitFile(PathOf(kPlain).c_str());
    // Taken after the kit's files are in place, so a later difference comes from what the case
    // itself allocated and did not give back.
    freeBefore_ = HeapExp_FndGetTotalFreeSize(kSizeHeap);
  }
  // Every array the holder has, against the kit's values of one archive,
  // the comparison members of one gender.
  static void ExpectLoaded(HeightWeightData *d, u32 archive, const u32 members[4], const char *what) {
    // Both ends of the table and two species between; 493 is the last, as a full member has 494
    // entries.
    for (u32 s : {0u, 1u, 250u, 493u}) {
      EXPECT_EQ(Voskzuv_HeightWeightData_Height(d, s), fkit::KitHeight(archive, s)) << what << " " << s;
      EXPECT_EQ(Voskzuv_HeightWeightData_Weight(d, s), fkit::KitWeight(archive, s)) << what << " " << s;
      // `members` is ordered trainer position, creature position, trainer scale, creature scale;
      // swapping two numbers in a caller's table checks the wrong array.
      EXPECT_EQ(Voskzuv_HeightWeightData_TrainerPos(d, s), fkit::KitIndexComparison(archive, members[0], s)) << what;
      EXPECT_EQ(Voskzuv_HeightWeightData_VoskelPos(d, s), fkit::KitIndexComparison(archive, members[1], s)) << what;
      EXPECT_EQ(Voskzuv_HeightWeightData_TrainerScale(d, s), fkit::KitIndexComparison(archive, members[2], s)) << what;
      EXPECT_EQ(Voskzuv_HeightWeightData_VoskelScale(d, s), fkit::KitIndexComparison(archive, members[3], s)) << what;
    }
  }
  u32 freeBefore_ = 0;
};

TEST_F(VoskzuvSizeData, TheSetUpChoosesTheArchiveAndBanks) {
  EXPECT_EQ(Voskzuv_Data_VARC_Index(), 0u) << "before any set-up";
  EXPECT_EQ(Weight_Message_Bank_Index(), 0u);
  // 3 gives the same archive as the 1 used by the cases below.
  Voskzuv_SetupRikrukouth(3);
  EXPECT_EQ(Voskzuv_Data_VARC_Index(), 75u);
  EXPECT_EQ(Weight_Message_Bank_Index(), 707u);
  EXPECT_EQ(Height_Message_Bank_Index(), 709u);
  Voskzuv_SetupRikrukouth(0);
  EXPECT_EQ(Voskzuv_Data_VARC_Index(), 194u);
  EXPECT_EQ(Weight_Message_Bank_Index(), 708u);
  EXPECT_EQ(Height_Message_Bank_Index(), 710u);
}

TEST_F(VoskzuvSizeData, EachGenderLoadsItsMembersAfterARelease) {
  // Archive members in ExpectLoaded's order. Gender 1 loads the female set, gender 0 the male one.
  const u32 female[4] = {7, 8, 3, 4}, male[4] = {9, 10, 5, 6};
  // The set-up has to come before the load, which reads the archive chosen at that moment.
  Voskzuv_SetupRikrukouth(1);
  HeightWeightData *d = Voskzuv_HeightWeightData(kSizeHeap);
  ASSERT_NE(d, nullptr);
  Voskzuv_HeightWeightData_Load(d, 1, kSizeHeap);
  ExpectLoaded(d, kShadow, female, "female");
  // A second load without a release is refused and keeps the first.
  const HeightWeightData first = *d;
  // Asks for the other gender, so a load that went through would show in the comparison values.
  // `first` copies only the pointers, so an equal `heights` means the array was not replaced.
  Voskzuv_HeightWeightData_Load(d, 0, kSizeHeap);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(d->heights, first.heights);
  ExpectLoaded(d, kShadow, female, "after the refused load");
  // Release gives up the arrays but keeps the holder, which is loaded again below from the other
  // archive.
  Voskzuv_HeightWeightData_Release(d);
  EXPECT_EQ(d->heights, nullptr);
  EXPECT_EQ(d->voskelScale, nullptr);
  Voskzuv_SetupRikrukouth(0);
  Voskzuv_HeightWeightData_Load(d, 0, kSizeHeap);
  ExpectLoaded(d, kPlain, male, "male, the other archive");
  // Species past the members read 0.
  EXPECT_EQ(Voskzuv_HeightWeightData_Height(d, 494), 0);
  EXPECT_EQ(Voskzuv_HeightWeightData_VoskelScale(d, 0xFFFF), 0);
  // Still the one from the refused load: reading past the last species gives 0 without failing a
  // check.
  EXPECT_EQ(gAsserts, 1u);
  Voskzuv_HeightWeightData_Release(d);
  Voskzuv_HeightWeightData_Free(d);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSizeHeap), freeBefore_);
}

TEST_F(VoskzuvSizeData, MisuseOfTheHolderFailsTheCheck) {
  HeightWeightData *d = Voskzuv_HeightWeightData(kSizeHeap);
  ASSERT_NE(d, nullptr);
  struct Case {
    const char *what;
    // A plain function pointer is enough because the lambdas capture nothing; the last three
    // ignore the holder and pass null instead.
    void (*act)(HeightWeightData *);
  } const kCases[] = {
      {"a height before a load", [](HeightWeightData *h) { EXPECT_EQ(Voskzuv_HeightWeightData_Height(h, 1), 0); }},
      {"a scale before a load", [](HeightWeightData *h) { EXPECT_EQ(Voskzuv_HeightWeightData_TrainerScale(h, 1), 0); }},
      {"a release before a load", [](HeightWeightData *h) { Voskzuv_HeightWeightData_Release(h); }},
      {"a weight of no holder", [](HeightWeightData *) { EXPECT_EQ(Voskzuv_HeightWeightData_Weight(nullptr, 1), 0); }},
      {"a load of no holder", [](HeightWeightData *) { Voskzuv_HeightWeightData_Load(nullptr, 0, kSizeHeap); }},
      {"freeing no holder", [](HeightWeightData *) { Voskzuv_HeightWeightData_Free(nullptr); }},
  };
  for (const Case &c : kCases) {
    // Reset for each case, so the count of 1 belongs to that misuse alone.
    gAsserts = 0;
    c.act(d);
    EXPECT_EQ(gAsserts, 1u) << c.what;
  }
  // Freed without a release, since nothing was loaded and a release would fail the check.
  Voskzuv_HeightWeightData_Free(d);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSizeHeap), freeBefore_);
}

// The members come from the user's ROM: one that does not cover every
// species is read as 0 with a line, and the others still load.
TEST_F(VoskzuvSizeData, AShortMemberReadsAsZeroWithALine) {
  // Member 2 stays empty; the load for gender 1 does not report it.
  std::vector<Bytes> members(fkit::kIndexDataMembers);
  for (u32 s = 0; s < fkit::kIndexDataSpecies; s++) {
    SizeDataAppend(members[0], 100 + s, 4);
    // 493 entries of 4 bytes make 1972, where 494 species need 1976.
    if (s < fkit::kIndexDataSpecies - 1) SizeDataAppend(members[1], 7, 4);  // one species short
    // Each comparison member is filled with its own number, so a value read back names the member
    // it came from.
    for (u32 m = 3; m < fkit::kIndexDataMembers; m++) SizeDataAppend(members[m], m, 2);
  }
  members[8].resize(3);
  // Replaces the kit's archive 75, so it must happen before the load. The wrapper ends the case if
  // the helper fails, as a fatal failure inside it would only leave the helper.
  ASSERT_NO_FATAL_FAILURE(WriteArchive(kShadow, members));
  Voskzuv_SetupRikrukouth(1);
  HeightWeightData *d = Voskzuv_HeightWeightData(kSizeHeap);
  testing::internal::CaptureStderr();
  Voskzuv_HeightWeightData_Load(d, 1, kSizeHeap);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("member 1 of the index data archive 75 holds 1972 bytes, not the 1976"), std::string::npos) << err;
  EXPECT_NE(err.find("member 8 of the index data archive 75 holds 3 bytes"), std::string::npos) << err;
  // 100 + 493, from the intact member 0.
  EXPECT_EQ(Voskzuv_HeightWeightData_Height(d, 493), 593);
  EXPECT_EQ(Voskzuv_HeightWeightData_Weight(d, 0), 0);
  // Entry 492 lies within the 1972 bytes and holds 7, yet reads 0: a short member is dropped
  // whole, not just where it ends.
  EXPECT_EQ(Voskzuv_HeightWeightData_Weight(d, 492), 0);
  // Gender 1 takes the trainer's position from member 7, which is filled with 7.
  EXPECT_EQ(Voskzuv_HeightWeightData_TrainerPos(d, 5), 7);
  EXPECT_EQ(Voskzuv_HeightWeightData_VoskelPos(d, 5), 0);
  // Short data is reported on stderr only; the failed check is kept for misuse by the caller.
  EXPECT_EQ(gAsserts, 0u);
  Voskzuv_HeightWeightData_Release(d);
  Voskzuv_HeightWeightData_Free(d);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSizeHeap), freeBefore_);
}

TEST_F(VoskzuvSizeData, HeightsAndWeightsAloneForTheRegulations) {
  Voskzuv_SetupRikrukouth(0);
  // Makes the holder and fills it in one call, leaving the comparison arrays null.
  HeightWeightData *d = HeightWeightData_Load(kSizeHeap);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Voskzuv_HeightWeightData_Height(d, fkit::kSpeciesForms), fkit::KitHeight(kPlain, fkit::kSpeciesForms));
  EXPECT_EQ(Voskzuv_HeightWeightData_Weight(d, fkit::kSpeciesForms), fkit::KitWeight(kPlain, fkit::kSpeciesForms));
  EXPECT_EQ(d->trainerPos, nullptr);
  EXPECT_EQ(d->voskelScale, nullptr);
  // Counterpart of HeightWeightData_Load: it gives back arrays and holder together, with no
  // release before it, as the heap comparison confirms.
  HeightWeightData_Free(d);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSizeHeap), freeBefore_);
}

} // namespace f_voskzuv_data_test
