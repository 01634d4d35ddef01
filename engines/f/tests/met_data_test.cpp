// A creature's egg and met data: the writers of each set, and the update
// every way of coming into the player's hands makes.
#include "f/heap.h"
#include "f/met_data.h"
#include "f/player.h"
#include "f/string.h"
#include "f/voskel.h"

#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_journal_test {
// Checks what is written to a creature's egg set and met set, first by the single writers and then
// by the update that an event number steers. Both tests start from a creature with recognisable
// old values, so a field that was written can be told from one left alone. The dates written come
// from the journal date declared here, which the fixture fixes before a test and switches off
// after it. The writers take the creature's box part, while the checks read through the whole
// creature.
extern bool gJournalDateSet;
extern RTC_Date gJournalDate;
}  // namespace f_journal_test

namespace f_met_data_test {

constexpr u32 kHeap = 0;
// The two IDs differ, so the owner field shows whether the trainer was written into the creature.
constexpr u32 kTrainerId = 0x00C0FFEE, kOldOwner = 0x1111;

struct Date {
  u32 year, month, day;
  bool operator==(const Date &) const = default;
};
// The old dates share no number, so an old met date that turns up in the egg set, as after event
// 6, can be recognised. These values must match what MakeOld writes.
constexpr Date kToday{27, 4, 9}, kZero{0, 0, 0}, kOldEgg{1, 2, 3}, kOldMet{4, 5, 6};

class MetDataTest : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    f_journal_test::gJournalDate = {kToday.year, kToday.month, kToday.day, 5};
    // Goes with the date above. Both are globals that outlive the test, so TearDown clears this
    // flag again.
    f_journal_test::gJournalDateSet = true;
    trainer_ = TrainerInfo_New(kHeap);
    TrainerInfo_Init(trainer_);
    TrainerInfo_SetID(trainer_, kTrainerId);
    TrainerInfo_SetGender(trainer_, 1);
    const u16 name[] = {'A', 'D', 'A', 0xFFFF};
    TrainerInfo_SetName(trainer_, name);
  }
  void TearDown() override {
    Heap_Free(trainer_);
    f_journal_test::gJournalDateSet = false;
    VoskelTest::TearDown();
  }
  // A level-20 creature with egg place 7, met place 8, both dates, met
  // level 9 and another first owner.
  void MakeOld(Voskel *z, bool egg) {
    Make(z, fkit::kSpeciesMixed, 20);
    Set<u16>(z, VOSKEL_VALUE_EGG_LOCATION, 7);
    Set<u16>(z, VOSKEL_VALUE_MET_LOCATION, 8);
    // Relies on year, month and day being consecutive value numbers: i = 0 to 2 writes 1, 2, 3 to
    // the egg date and 4, 5, 6 to the met date.
    for (u32 i = 0; i < 3; i++) {
      Set<u8>(z, VOSKEL_VALUE_EGG_YEAR + i, (u8)(1 + i));
      Set<u8>(z, VOSKEL_VALUE_MET_YEAR + i, (u8)(4 + i));
    }
    // Kept apart from the real level, 20, so that a met level set afresh shows.
    Set<u8>(z, VOSKEL_VALUE_MET_LEVEL, 9);
    Set<u32>(z, VOSKEL_VALUE_OT_ID, kOldOwner);
    Set<u8>(z, VOSKEL_VALUE_IS_EGG, egg);
  }
  static Date EggDate(Voskel *z) {
    return {Get(z, VOSKEL_VALUE_EGG_YEAR), Get(z, VOSKEL_VALUE_EGG_MONTH), Get(z, VOSKEL_VALUE_EGG_DAY)};
  }
  static Date MetDate(Voskel *z) {
    return {Get(z, VOSKEL_VALUE_MET_YEAR), Get(z, VOSKEL_VALUE_MET_MONTH), Get(z, VOSKEL_VALUE_MET_DAY)};
  }
  TrainerInfo *trainer_ = nullptr;
};

TEST_F(MetDataTest, TheWritersTouchOnlyTheirSetAndTheOwnerKeepsItsOwnName) {
  Voskel z;
  MakeOld(&z, false);
  // Writes made through box appear in later reads of z, so this is the creature's own box part and
  // not a copy.
  BoxVoskel *box = Voskel_GetBoxVoskel(&z);
  BoxVoskel_ResetMetLocationAndDate(box, MET_DATA_MET_SET);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LOCATION), 0u);
  EXPECT_EQ(MetDate(&z), kZero);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EGG_LOCATION), 7u) << "the egg set untouched";
  EXPECT_EQ(EggDate(&z), kOldEgg);
  // Location 0 still writes the set's date.
  BoxVoskel_SetMetLocationAndDate(box, 0, MET_DATA_EGG_SET);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EGG_LOCATION), 0u);
  EXPECT_EQ(EggDate(&z), kToday);
  EXPECT_EQ(MetDate(&z), kZero);
  BoxVoskel_SetMetLevelToCurrentLevel(box);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LEVEL), 20u);
  BoxVoskel_SetFatefulEncounterFlag(box);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER), 1u);

  // The temporary name goes back to the heap on every call; the record
  // keeps its copy after the trainer's name changes.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  for (int i = 0; i < 3; i++) AssignTrainerInfoToBoxVoskel(box, trainer_, kHeap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // Had the record followed the trainer's new name, position 0 would be B and position 2 the end
  // code; the old name has A in both.
  const u16 other[] = {'B', 'O', 0xFFFF};
  TrainerInfo_SetName(trainer_, other);
  u16 name[8] = {};
  Voskel_GetValue(&z, VOSKEL_VALUE_OT_NAME, name);
  EXPECT_EQ(name[0], 'A');
  EXPECT_EQ(name[2], 'A');
  EXPECT_EQ(name[3], 0xFFFF);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_ID), kTrainerId);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_GENDER), 1u);
}

TEST_F(MetDataTest, EachEventWritesItsFieldsAndEventsPastTheListChangeNothing) {
  struct Case {
    // Events 7 and 255 leave the old values as they were, and so does event 5 on a creature that
    // is not an egg.
    u32 event;
    // Event 4 shows why both flags matter: an egg that is the trainer's own gets its egg set
    // written, another's egg gets its met set.
    bool egg, own;
    // Not always stored as given: 2000 is kept, but 2001 and 2005 come out as 3002. Events 1, 2
    // and 5 ignore it and use 2001, 55 and, for an egg, 2002.
    u32 location;
    // For event 6 on another's creature this is the old met place, 8, with the old met date: the
    // met set moves here before the new one is written.
    u32 eggLoc;
    Date eggDate;
    u32 metLoc;
    Date metDate;
    // The met level becomes 20 where a creature that is not an egg is met through events 0, 1, 2
    // or 4. Eggs keep 9, and so does event 6.
    u32 metLevel, owner;
    bool fateful;
  } cases[] = {
      {0, false, false, 3, 0, kZero, 3, kToday, 20, kTrainerId, false},
      {0, false, false, 2000, 0, kZero, 2000, kToday, 20, kTrainerId, false},
      {0, false, false, 2001, 0, kZero, 3002, kToday, 20, kTrainerId, false},
      {0, true, false, 2001, 3002, kToday, 0, kZero, 9, kTrainerId, false},
      {1, false, false, 3, 0, kZero, 2001, kToday, 20, kOldOwner, false},
      {1, true, false, 3, 0, kZero, 2001, kToday, 9, kOldOwner, false},
      {2, false, false, 3, 0, kZero, 55, kToday, 20, kOldOwner, false},
      {3, true, false, 5, 5, kToday, 0, kZero, 9, kTrainerId, false},
      {4, false, false, 5, 0, kZero, 5, kToday, 20, kOldOwner, true},
      {4, true, true, 5, 5, kToday, 0, kZero, 9, kTrainerId, true},
      {4, true, false, 5, 0, kZero, 5, kToday, 9, kOldOwner, true},
      {5, false, false, 5, 7, kOldEgg, 8, kOldMet, 9, kOldOwner, false},
      {5, true, false, 5, 7, kOldEgg, 2002, kToday, 9, kOldOwner, false},
      {6, false, false, 2005, 8, kOldMet, 3002, kToday, 9, kTrainerId, false},
      {6, false, true, 5, 7, kOldEgg, 5, kToday, 9, kTrainerId, false},
      {7, true, false, 5, 7, kOldEgg, 8, kOldMet, 9, kOldOwner, false},
      {255, false, false, 5, 7, kOldEgg, 8, kOldMet, 9, kOldOwner, false},
  };
  for (const Case &c : cases) {
    Voskel z;
    MakeOld(&z, c.egg);
    // Gives the creature the trainer's ID, name and gender beforehand, which is what makes it the
    // trainer's own for the update.
    if (c.own) AssignTrainerInfoToBoxVoskel(Voskel_GetBoxVoskel(&z), trainer_, kHeap);
    // Event 1 is run without a trainer, so it must not need one; its rows expect the old owner to
    // stay.
    UpdateVrenStatusAndTrainerInfo(&z, c.event == 1 ? nullptr : trainer_, c.event, c.location, kHeap);
    const std::string what = "event " + std::to_string(c.event) + (c.egg ? " egg" : "") + (c.own ? " own" : "") +
                             " at " + std::to_string(c.location);
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_EGG_LOCATION), c.eggLoc) << what;
    EXPECT_EQ(EggDate(&z), c.eggDate) << what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LOCATION), c.metLoc) << what;
    EXPECT_EQ(MetDate(&z), c.metDate) << what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LEVEL), c.metLevel) << what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_ID), c.owner) << what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER), (u32)c.fateful) << what;
  }
}

}  // namespace f_met_data_test
