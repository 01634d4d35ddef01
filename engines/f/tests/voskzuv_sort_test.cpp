// The creature index's status and display lists over the case's own
// species lists: the plain number order with its blank rows, the sort
// orders and filters, an empty result keeping the lists, the lists' reads
// of odd members, the selections and steps, the opening's numbering and
// the key input state.
#include <vector>

#include <gtest/gtest.h>

#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/system.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_sort.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_voskzuv_sort_test {

// Builds a small archive of species lists, marks species straight in an index, sorts, and compares
// the two lists that come out. The status list has one entry per species kept; the display list
// has one number per row, either a position in the status list or kBlank. Put changes a list in
// members_, Sort writes the archive and runs the sort, and Species and Rows read the result from
// sort_. Marks stay set for the rest of a test, so a later sort builds on the earlier ones.
constexpr u32 kHeap = 0, kArchive = 194, kBlank = VOSKZUV_BLANK_ROW;

// Packs each species as two bytes, low byte first: 493 (0x01ED) becomes ED 01.
Bytes List(const std::vector<u16> &species) {
  Bytes b;
  for (u16 s : species) b.push_back((u8)s), b.push_back((u8)(s >> 8));
  return b;
}

// Species count from 1 and bits from 0, so 102 is bit 101: byte 12, bit 5. Species 0 has no bit
// and must not be passed.
void Mark(u8 *bits, u16 species) { bits[(species - 1) / 8] |= (u8)(1 << ((species - 1) % 8)); }

class VoskzuvSort : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    Voskzuv_SetupRikrukouth(0);
    // The size data's members, then every list holding only a species
    // nobody has seen (an empty member is a fault of its own).
    members_.assign(VOSKZUV_LIST_MEMBER, Bytes(494 * 4, 0));
    // resize fills only the new elements, so the size data in front stays as assigned. List n then
    // sits at VOSKZUV_LIST_MEMBER + n, which Put relies on.
    members_.resize(VOSKZUV_LIST_MEMBER + VOSKZUV_LIST_LAST + 1, List({493}));
    // The two numberings share no species, so a result shows by itself which of them was walked.
    Put(VOSKZUV_LIST_NATIONAL, {1, 2, 3, 4, 5, 6, 7, 8});
    Put(VOSKZUV_LIST_REGIONAL, {101, 102, 103, 104, 105, 106});
    index_ = Voskzuv_New(kHeap);
    ASSERT_NE(index_, nullptr);
    // The braces zero the whole struct, so lengths, selection and numbering start at 0 without
    // going through the opening function.
    sort_ = new VoskzuvSortData{};
    sort_->voskzuv = index_;
    gAsserts = 0;
  }
  // sort_ came from new and index_ from the program's heap, so each goes back its own way, before
  // the base fixture ends.
  void TearDown() override {
    delete sort_;
    Heap_Free(index_);
    VoskelTest::TearDown();
  }
  // Replaces the whole list in memory only; the sort sees it after the next Write.
  void Put(u32 list, const std::vector<u16> &species) { members_[VOSKZUV_LIST_MEMBER + list] = List(species); }
  void Write() { WriteArchive(kArchive, members_); }
  void See(std::initializer_list<u16> s) {
    for (u16 x : s) Mark(index_->seen, x);
  }
  // A caught species is marked seen as well, since the sorts expect both bits for a catch.
  void Catch(std::initializer_list<u16> s) {
    for (u16 x : s) Mark(index_->seen, x), Mark(index_->caught, x);
  }
  // Writes the archive first so that earlier Put calls count, and before the heap is measured so
  // that only the sort's own memory is compared. A criterion of 0 means none; the others count
  // from 1, so group 3 reads VOSKZUV_LIST_NAME_GROUPS + 2.
  BOOL Sort(u32 order, u32 group, u32 t1, u32 t2, u32 form, u32 national = 0) {
    Write();
    const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
    const BOOL ok = VoskzuvSort_SortUnfiltered(sort_, order, group, t1, t2, form, national, kHeap);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free) << "the work lists given back";
    return ok;
  }
  std::vector<s32> Species() const {
    std::vector<s32> v;
    for (s32 i = 0; i < sort_->statusLength; i++) v.push_back(sort_->status[i].species);
    return v;
  }
  // Each value is a position in Species(), or kBlank for a number whose species is unseen.
  std::vector<s32> Rows() const { return std::vector<s32>(sort_->display, sort_->display + sort_->displayLength); }
  std::vector<Bytes> members_;
  Voskzuv *index_ = nullptr;
  VoskzuvSortData *sort_ = nullptr;
};

TEST_F(VoskzuvSort, ThePlainNumberOrderShowsBlanksUpToTheLastSeen) {
  See({102});
  Catch({105});
  ASSERT_TRUE(Sort(0, 0, 0, 0, 0));
  EXPECT_EQ(Species(), (std::vector<s32>{102, 105}));
  EXPECT_EQ(sort_->status[0].caughtStatus, VOSKZUV_STATUS_SEEN);
  EXPECT_EQ(sort_->status[1].caughtStatus, VOSKZUV_STATUS_CAUGHT);
  // The regional list runs 101 to 106. 101, 103 and 104 are unseen and give blanks, 102 and 105
  // point at entries 0 and 1, and 106 gets no row because nothing seen follows it.
  EXPECT_EQ(Rows(), (std::vector<s32>{(s32)kBlank, 0, (s32)kBlank, (s32)kBlank, 1}));
  EXPECT_EQ(VoskzuvSort_NumEncountered(sort_), 2);
  EXPECT_EQ(VoskzuvSort_NumCaught(sort_), 1);
  // The national numbering walks list 0.
  See({3});
  ASSERT_TRUE(Sort(0, 0, 0, 0, 0, 1));
  // 102 and 105 are still marked, but list 0 does not hold them, so 3 stands alone at its third
  // row.
  EXPECT_EQ(Species(), (std::vector<s32>{3}));
  EXPECT_EQ(Rows(), (std::vector<s32>{(s32)kBlank, (s32)kBlank, 0}));
}

TEST_F(VoskzuvSort, AnOrderFollowsItsListAndFiltersKeepWhatTheirListsHold) {
  See({102, 103});
  Catch({104, 105});
  // Order 1: every seen species, in its list's order, no blanks.
  Put(VOSKZUV_LIST_ORDERS, {105, 104, 103, 102, 101});
  ASSERT_TRUE(Sort(1, 0, 0, 0, 0));
  // 101 is on the order's list but unseen, so it is dropped without a blank row.
  EXPECT_EQ(Species(), (std::vector<s32>{105, 104, 103, 102}));
  EXPECT_EQ(Rows(), (std::vector<s32>{0, 1, 2, 3}));
  // Orders 2-5 keep the caught only.
  Put(VOSKZUV_LIST_ORDERS + 3, {102, 104, 105});
  ASSERT_TRUE(Sort(4, 0, 0, 0, 0));
  // 102 is on the list too but only seen, so it goes.
  EXPECT_EQ(Species(), (std::vector<s32>{104, 105}));
  // Name group, two types (caught in both) and a body form, in current order.
  Put(VOSKZUV_LIST_NAME_GROUPS + 2, {103, 104, 105});
  ASSERT_TRUE(Sort(0, 3, 0, 0, 0));
  // 103 is only seen and still kept: a name group does not ask for a catch.
  EXPECT_EQ(Species(), (std::vector<s32>{103, 104, 105}));
  EXPECT_EQ(Rows(), (std::vector<s32>{0, 1, 2})) << "a criterion shows no blanks";
  Put(VOSKZUV_LIST_TYPES + 0, {102, 103, 104, 105});
  Put(VOSKZUV_LIST_TYPES + 16, {105, 103});
  ASSERT_TRUE(Sort(0, 0, 1, 17, 0));
  // 103 and 105 are on both type lists, but only 105 is caught.
  EXPECT_EQ(Species(), (std::vector<s32>{105}));
  Put(VOSKZUV_LIST_BODY_FORMS + 13, {102});
  ASSERT_TRUE(Sort(0, 0, 0, 0, 14));
  // A body form takes a species that is only seen, which is why the caught count below is 0.
  EXPECT_EQ(Species(), (std::vector<s32>{102}));
  EXPECT_EQ(VoskzuvSort_NumCaught(sort_), 0);
}

TEST_F(VoskzuvSort, AnEmptyResultReturnsZeroAndKeepsTheLists) {
  See({102, 105});
  ASSERT_TRUE(Sort(0, 0, 0, 0, 0));
  // One snapshot serves all the cases, because none of them may replace the lists.
  const std::vector<s32> species = Species(), rows = Rows();
  // 102 and 105 are seen but not caught, so order 2 and type 5 come out empty although their lists
  // hold both. Group 9 still has the 493 from SetUp, and body form 1 has the unseen 104.
  Put(VOSKZUV_LIST_ORDERS + 1, {102, 105});
  Put(VOSKZUV_LIST_TYPES + 4, {102, 105});
  Put(VOSKZUV_LIST_BODY_FORMS, {104});
  struct Case {
    u32 order, group, t1, t2, form;
    const char *what;
  } cases[] = {
      {2, 0, 0, 0, 0, "an order with nothing caught"},
      {0, 9, 0, 0, 0, "a name group holding none"},
      {0, 0, 5, 0, 0, "a type with nothing caught"},
      {0, 0, 0, 0, 1, "a body form holding none"},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(Sort(c.order, c.group, c.t1, c.t2, c.form)) << c.what;
    EXPECT_EQ(Species(), species) << c.what;
    EXPECT_EQ(Rows(), rows) << c.what;
    EXPECT_EQ(VoskzuvSort_NumEncountered(sort_), 2) << c.what;
  }
  // An empty result is an ordinary outcome and raises no failed check.
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(VoskzuvSort, ListsReadWithinTheirArraysAndKnownSpecies) {
  // Species 0 and past 493 are left out; a member longer than the arrays
  // is cut at 493 entries; a list id past 46 is empty.
  std::vector<u16> longList(600, 7);
  longList[0] = 0, longList[1] = 494, longList[2] = 0xFFFF, longList[3] = 493;
  Put(VOSKZUV_LIST_TYPES, longList);
  Write();
  // The extra entries hold a marker value that shows any write past the array.
  std::vector<u16> out(VOSKZUV_SORT_ENTRIES + 8, 0xABCD);
  // The first 493 entries are read; 0, 494 and 0xFFFF are dropped, leaving 493 once and 7 repeated
  // 489 times, 490 in all. Duplicates are kept.
  EXPECT_EQ(VoskzuvSort_LoadList(VOSKZUV_LIST_TYPES, out.data()), 490u);
  EXPECT_EQ(out[0], 493);
  EXPECT_EQ(out[1], 7);
  EXPECT_EQ(out[VOSKZUV_SORT_ENTRIES], 0xABCD) << "nothing written past the array";
  members_[VOSKZUV_LIST_MEMBER + 5] = Bytes{3, 0, 9};  // an odd byte left
  Write();
  // The first two bytes make species 3; the lone third byte is no entry and is ignored without a
  // failed check.
  EXPECT_EQ(VoskzuvSort_LoadList(5, out.data()), 1u);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(VoskzuvSort_LoadList(VOSKZUV_LIST_LAST + 1, out.data()), 0u);
  EXPECT_EQ(gAsserts, 1u);
  // A criterion past its lists is asserted and not used.
  See({102});
  gAsserts = 0;
  // The sort goes on as if no type were given, so 102 appears as in the plain order.
  EXPECT_TRUE(Sort(0, 0, 18, 0, 0));
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Species(), (std::vector<s32>{102}));
}

TEST_F(VoskzuvSort, TheKitsListsSortBothArchives) {
  See({4});
  Catch({1, 7, 38});
  for (u32 rikrukouth : {0u, 1u}) {
    Voskzuv_SetupRikrukouth(rikrukouth);
    // The file is looked up after the setup call, so the name asked for belongs to the value just
    // set.
    UseKitFile(PathOf(Voskzuv_Data_VARC_Index()).c_str());
    // Called directly because the Sort helper would first write members_ as the archive.
    ASSERT_TRUE(VoskzuvSort_SortUnfiltered(sort_, 0, 0, 0, 0, 0, 1, kHeap));
    EXPECT_EQ(Species(), (std::vector<s32>{1, 4, 7, 38}));
    // Species 38 is the last one seen, so the rows end there. Row 3 is species 4, entry 1 of the
    // status list, and row 4 is the unseen 5.
    EXPECT_EQ(VoskzuvSort_NumDisplayed(sort_), 38);
    EXPECT_EQ(sort_->display[3], 1);
    EXPECT_EQ(sort_->display[4], (s32)kBlank);
    // The regional order steps by 37: 1, 38, ..., 4 at row 120.
    ASSERT_TRUE(VoskzuvSort_SortUnfiltered(sort_, 0, 0, 0, 0, 0, 0, kHeap));
    // 7 is caught but the regional list does not hold it, so it drops out.
    EXPECT_EQ(Species(), (std::vector<s32>{1, 38, 4}));
    EXPECT_EQ(VoskzuvSort_NumDisplayed(sort_), 121);
    EXPECT_EQ(sort_->display[1], 1);
    EXPECT_EQ(sort_->display[2], (s32)kBlank);
    EXPECT_EQ(sort_->display[120], 2);
    // Type 2 (list 17) holds 1 of the caught 1, 7 and 38.
    ASSERT_TRUE(VoskzuvSort_SortUnfiltered(sort_, 0, 0, 2, 0, 0, 1, kHeap));
    EXPECT_EQ(Species(), (std::vector<s32>{1}));
  }
  EXPECT_EQ(gAsserts, 0u);
}

// With 102 and 105 seen there are two status entries and five rows: blank, 0, blank, blank, 1.
TEST_F(VoskzuvSort, StepsAndSelectionsKeepToTheLists) {
  See({102, 105});
  ASSERT_TRUE(Sort(0, 0, 0, 0, 0));
  // A step past either end is refused and leaves the selection where it was; it does not wrap
  // round.
  EXPECT_FALSE(VoskzuvSort_TakeStep_Loop(sort_, -1));
  EXPECT_EQ(VoskzuvSort_CurrentStatusIndex(sort_), 0);
  EXPECT_TRUE(VoskzuvSort_TakeStep_Loop(sort_, 1));
  EXPECT_FALSE(VoskzuvSort_TakeStep_Loop(sort_, 1));
  EXPECT_EQ(VoskzuvSort_CurrentStatusIndex(sort_), 1);
  // A blank row moves the row but keeps the status entry.
  EXPECT_TRUE(VoskzuvSort_SetCurrentValues(sort_, 2));
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort_), 2);
  EXPECT_EQ(VoskzuvSort_CurrentSpecies(sort_), 105);
  EXPECT_TRUE(VoskzuvSort_TakeStep(sort_, -1));
  EXPECT_EQ(VoskzuvSort_CurrentSpecies(sort_), 102);
  // Five further is past the last row and the last entry, and rows run 0 to 4, so both calls fail
  // and row 1 stays selected.
  EXPECT_FALSE(VoskzuvSort_TakeStep(sort_, 5));
  EXPECT_FALSE(VoskzuvSort_SetCurrentValues(sort_, 5));
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort_), 1);
  EXPECT_FALSE(VoskzuvSort_SetCurrentStatusIndexWithSpecies(sort_, 104));
  // A species not in the list gives the list's length, 2 here, so a caller must compare before
  // using it as an index.
  EXPECT_EQ(VoskzuvSort_SpeciesToStatusIndex(sort_, 104), 2);
  EXPECT_TRUE(VoskzuvSort_SetCurrentStatusIndexWithSpecies(sort_, 105));
  // Brings the row into line with the status entry just chosen: entry 1 is shown at row 4.
  VoskzuvSort_UpdateCurrentValues(sort_);
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort_), 4);
  EXPECT_EQ(VoskzuvSort_StatusIndexToCaughtStatus(sort_, 2), nullptr);
  EXPECT_EQ(VoskzuvSort_StatusIndexToCaughtStatus(sort_, 1)->species, 105);
}

TEST_F(VoskzuvSort, TheOpeningTakesItsNumberingAndRemembersAndGivesBack) {
  SaveData *save = SaveData_Init();
  gAsserts = 0;  // the case's clock is not set
  TrainerInfo *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  const u16 name[] = {0x0130, 0x0131, CHAR_EOS};
  TrainerInfo_SetName(trainer, name);
  TrainerInfo_SetGender(trainer, 1);
  // 2 and 5 are on the national list only and 102 on the regional only, so the selected species
  // tells the numbering.
  See({2, 5, 102});
  Write();
  struct Case {
    s32 bootMode;
    bool national;
    s32 expectNational;
  } cases[] = {{VOSKZUV_BOOT_NATIONAL, false, 1}, {VOSKZUV_BOOT_DEFAULT, false, 0}, {VOSKZUV_BOOT_DEFAULT, true, 1}};
  // The numbering changes only to what the index has.
  EXPECT_FALSE(VoskzuvSort_SetNational(sort_, 1));
  EXPECT_EQ(VoskzuvSort_IsNationalZuv(sort_), 0);
  EXPECT_TRUE(VoskzuvSort_SetNational(sort_, 0));
  for (const Case &c : cases) {
    // The index keeps the national numbering once obtained, so the case that needs it must come
    // last.
    if (c.national) Voskzuv_ObtainNationalZuv(index_);
    VoskzuvSortInit init = {index_, trainer, 2, {1, 0, 1, 0}, 5, c.bootMode};
    const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
    VoskzuvSort_DefaultVoskzuvSort(sort_, &init, kHeap);
    EXPECT_EQ(VoskzuvSort_IsNationalZuv(sort_), c.expectNational) << c.bootMode;
    // Booting in national mode shows that numbering without granting it: the first case is
    // national, yet this is still false.
    EXPECT_EQ(VoskzuvSort_CanUseNational(sort_, 1), c.national);
    EXPECT_EQ(VoskzuvSort_GetBootMode(sort_), c.bootMode);
    EXPECT_EQ(sort_->hiddenPlaces[2], 1);
    ASSERT_NE(VoskzuvSort_TrainerName(sort_), nullptr);
    EXPECT_EQ(String_Length(VoskzuvSort_TrainerName(sort_)), 2u);
    EXPECT_EQ(VoskzuvSort_TrainerGender(sort_), 1);
    EXPECT_NE(sort_->heightWeight, nullptr);
    // The remembered species is selected when the numbering lists it.
    EXPECT_EQ(VoskzuvSort_CurrentSpecies(sort_), c.expectNational ? 5 : 102);
    VoskzuvSort_VoskzuvStatusFreeHWData(sort_);
    // The single free call must return everything the opening took, so every pass starts with the
    // same heap.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(VoskzuvSort, TheKeyInputStateFollowsTouchesAndPresses) {
  struct Step {
    u16 touch;
    u32 keys;
    s32 state;
  } steps[] = {{0, PAD_BUTTON_A, 1}, {0, 0, 1}, {0, PAD_KEY_DOWN, 2}, {1, PAD_BUTTON_A, 0}, {0, PAD_BUTTON_B, 1}};
  // The steps share one state, so order matters: A sets 1, no key keeps it, Down sets 2, a touch
  // gives 0 even with A pressed, and B sets 1 again.
  sort_->keyInputState = 0;
  for (const Step &s : steps) {
    gSystem.touchPressed = s.touch;
    gSystem.pressedKeys = s.keys;
    VoskzuvSort_UpdateKeyInputState(sort_);
    EXPECT_EQ(VoskzuvSort_KeyInputState(sort_), s.state);
  }
  // gSystem outlives the test, so the input is cleared for whatever runs next.
  gSystem.touchPressed = 0, gSystem.pressedKeys = 0;
}

}  // namespace f_voskzuv_sort_test
