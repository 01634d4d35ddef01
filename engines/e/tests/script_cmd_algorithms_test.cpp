// The field overlay's deciding commands on the kit's continued game, run by
// the field's own script task: the tutors' records, pages and prices and a
// misshapen tutor file, the stat judge's rotation, hidden-power types, the
// party made fit for a link, random seals, athletics records, map objects
// raised to the player, the gifts, the letter forms and the weather pair.
#include <cstring>
#include <filesystem>

#include "host/asset.h"

#include "e/bag.h"
#include "e/bottom_screen_manager.h"
#include "e/bug_contest.h"
#include "e/message_format.h"
#include "e/string_util.h"
#include "e/dozaduvuro_save.h"
#include "e/friend_groups.h"
#include "e/fruit_drinks.h"
#include "e/math_util.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/script_cmd_algorithms.h"
#include "e/script_menu.h"
#include "e/seal_case.h"
#include "e/skabrubel_box.h"
#include "e/voskel.h"
#include "e/voskzuv.h"
#include "e/walking_companion.h"
#include "romfix/romfix.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_cmd_algorithms_test {
// Filled by the wrapped launcher below and emptied by the card flip case before its run, so an
// index into it is the order of the launches in that one script.
std::vector<u32> sLucks;
}
namespace e_bottom_screen_test {
// Defined with the lower-screen cases. TutorMenu raises it for its own cases and lowers it again.
extern bool sMenuHasWork;
}

// The linker's --wrap option sends calls of the launcher to the __wrap_ name and leaves the true
// function under __real_. Both names spell the mangled signature, namespace and parameter types
// included, so a change to the launcher's parameters has to be made in these names too, or the
// calls go past the recorder.
extern "C" void *__real__ZN3vaz20SlostyFlip_LaunchAppEPNS_11FieldSystemEj(FieldSystem *fs, u32 luck);
extern "C" void *__wrap__ZN3vaz20SlostyFlip_LaunchAppEPNS_11FieldSystemEj(FieldSystem *fs, u32 luck) {
  // Noted before the launch is passed on, so the application still runs as usual and the script
  // can carry on to RestoreOverworld.
  e_script_cmd_algorithms_test::sLucks.push_back(luck);
  return __real__ZN3vaz20SlostyFlip_LaunchAppEPNS_11FieldSystemEj(fs, luck);
}

namespace e_script_cmd_algorithms_test {

// Four variables in a row for the commands' answers. Cases often put a value such as 7 or 9 in
// first, so that an answer of 0 is seen to have been written.
constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083;

// Form 0 of species n uses record n - 1, so 25 gives 24. The extra forms follow from 493 on: form
// f of 386 is 492 + f, 413 form 2 is 497, 487 and 492 take 498 and 499, and form f of 479 is 499 +
// f up to form 5 at 504. Form 6 of 479 has no record of its own and falls back to the species'
// 478.
TEST(TutorRecords, FormsOfFiveSpeciesHaveTheirOwnRecordsAfterTheSpecies) {
  const struct {
    u32 species, form, record;
  } cases[] = {{25, 0, 24},   {1, 0, 0},     {386, 0, 385}, {386, 1, 493}, {386, 3, 495}, {413, 2, 497},
               {487, 1, 498}, {492, 1, 499}, {479, 1, 500}, {479, 3, 502}, {479, 5, 504}, {479, 6, 478}};
  for (const auto &c : cases) {
    EXPECT_EQ(TutorLearnsetRecord(c.species, c.form), c.record) << c.species << "/" << c.form;
  }
}

// Adds the tutors' file to the command fixture, with short ways to read and change the party and
// the seal case. The helpers fetch their pointers from the running game's save at each call, so a
// change made here is what the next script sees.
class ScriptAlgorithms : public etest::ScriptCommands {
 protected:
  // The base comes first, since it sets up the game these cases run in. The kit's file then goes
  // to the relative path the game reads. Overwriting matters because one case removes that file
  // and writes a misshapen one in its place.
  void SetUp() override {
    etest::ScriptCommands::SetUp();
    std::filesystem::path tutors = ekit::kTutorLearnsetPath;
    // copy_file makes no directories, so the parent has to exist before it.
    std::filesystem::create_directories(tutors.parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + tutors.string(), tutors,
                               std::filesystem::copy_options::overwrite_existing);
  }
  Party *ThePartyOf() { return SaveArray_Party_Get(fs_->saveData); }
  Vren *Member(u32 slot) { return Party_GetVrenByIndex(ThePartyOf(), slot); }
  u32 Get(u32 slot, u32 field) { return GetVrenData(Member(slot), field, nullptr); }
  // The setter takes the address of the value, which is why a by-value parameter is passed on by
  // pointer.
  void Put(u32 slot, u32 field, u32 value) { SetVrenData(Member(slot), field, &value); }
  // Relies on the six fields having consecutive numbers from VREN_HP_IV. The order is HP, attack,
  // defence, speed, special attack, special defence, which the judge's rotation and the
  // hidden-power bits both depend on.
  void PutIvs(u32 slot, const std::array<u32, 6> &ivs) {
    for (u32 s = 0; s < 6; s++) Put(slot, VREN_HP_IV + s, ivs[s]);
  }
  SealCase *Seals() { return Save_SealCase_Get(fs_->saveData); }
  // Every gift kind held `held` times, the kit's capsules counted.
  void HoldEverySeal(u32 held) {
    // The stock is indexed from 0 while kinds count from 1, hence the kind - 1 throughout. This is
    // the save's own array, so writes through it take effect at once.
    u8 *stock = SealCase_inventory_Get(Seals());
    for (u32 kind = 1; kind <= 77; kind++) {
      // The count covers the stock and the seals placed on capsules, so taking the stock away
      // leaves the placed ones.
      const u32 placed = SealCase_CountSealOccurrenceAnywhere(Seals(), kind) - stock[kind - 1];
      // With more placed than wanted, held - placed would wrap and the cast would store a wrong
      // stock. A failed ASSERT leaves just this helper, so callers wrap it in
      // ASSERT_NO_FATAL_FAILURE to stop as well.
      ASSERT_LE(placed, held) << kind;
      SealCaseInventory_SetSealQuantity(stock, kind - 1, (u8)(held - placed));
    }
  }
};

// Species A knows moves 2-5 and may learn every entry; tutor 0's entry 0
// is move 2. Species B learns entries 1 and 5, both tutor 1's.
TEST_F(ScriptAlgorithms, TutorsOfferWhatTheCreatureCanLearnAndDoesntKnowByPagesOfSix) {
  // Captured over the whole case and read once at the end, where the message about the slot past
  // the party is looked for. A second capture may not begin before this one is read.
  testing::internal::CaptureStderr();
  // 652 takes a party slot, a tutor and the variable for the page count. The counts fit moves / 6
  // + 1 for a list that isn't empty: 12 / 6 + 1 = 3, 13 / 6 + 1 = 3 and 2 / 6 + 1 = 1. An empty
  // list gives 0.
  Run(Script()
          .Cmd("652", {0, 0, kA})
          .Cmd("652", {0, 2, kB})
          .Cmd("652", {1, 1, kC})
          .Cmd("652", {1, 0, kD})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 3) << "12 moves: two full pages and the first again";
  EXPECT_EQ(Var(kB), 3) << "13 moves";
  EXPECT_EQ(Var(kC), 1) << "2 moves";
  EXPECT_EQ(Var(kD), 0);
  u8 list[TUTOR_MOVES];
  // The list holds entry numbers, not moves. Tutor 0's entries here go up in fours, 4 to 48, which
  // makes 12 once entry 0 is left out as already known.
  ASSERT_EQ(GetLearnableTutorMoves(Member(0), 0, list), 12u);
  EXPECT_EQ(list[0], 4) << "entry 0's move is known";
  EXPECT_EQ(list[11], 48);

  // 656 has no tutor operand: it answers for tutor 3 whether the creature in the slot can learn
  // anything there.
  Run(Script()
          .Cmd("656", {0, kA})
          .Cmd("656", {1, kB})
          .Cmd("TutorMoveGetPrice", {ekit::KitTutorMove(5), kC})
          .Cmd("TutorMoveGetPrice", {ekit::KitTutorMove(0), kD})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0) << "B learns nothing of tutor 3's";
  EXPECT_EQ(Var(kC), ekit::KitTutorPrice(5));
  EXPECT_EQ(Var(kD), ekit::KitTutorPrice(0));
  // A price that is found may itself count some asserts, so the first run measures that baseline.
  // The counter isn't cleared before the second run, which adds the same baseline and one more for
  // the unknown move: 2 * baseline + 1.
  etest::gAsserts = 0;
  Run(Script().Cmd("TutorMoveGetPrice", {ekit::KitTutorMove(5), kC}).Cmd("End"));
  const u32 baseline = etest::gAsserts;
  Run(Script().Cmd("TutorMoveGetPrice", {999, kC}).Cmd("End"));
  EXPECT_EQ(Var(kC), 0) << "no tutor teaches it";
  EXPECT_EQ(etest::gAsserts, 2 * baseline + 1) << "one failed check";

  // A species whose record would lie past the file's learns nothing.
  Put(1, BOX_VREN_SPECIES, 600);
  // Species 600 would use record 599, beyond 504, the last one the forms take. The second command
  // names slot 2 of a party of two, which is refused with a message and a page count of 0.
  Run(Script().Cmd("652", {1, 1, kC}).Cmd("652", {2, 1, kD}).Cmd("End"));
  EXPECT_EQ(Var(kC), 0);
  EXPECT_EQ(Var(kD), 0) << "a slot past the party";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("party slot 2 is past the party's 2"), std::string::npos);
}

// Both passes answer 0 pages; the message tells them apart. A file of the wrong size is reported
// with the expected 4040 bytes, a missing one gives no such message.
TEST_F(ScriptAlgorithms, ATutorFileOfAnotherSizeOrNoneGivesNoMoves) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    std::filesystem::remove(ekit::kTutorLearnsetPath);
    if (present) {
      // One byte short, with all bits set: a reader that ignored the size would find moves to
      // offer, so the 0 below shows that the file was turned down.
      ASSERT_TRUE(romfix::WriteFile(ekit::kTutorLearnsetPath, romfix::Bytes(TUTOR_FILE_SIZE - 1, 0xFF)));
    }
    testing::internal::CaptureStderr();
    Run(Script().Cmd("652", {0, 0, kA}).Cmd("End"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Var(kA), 0);
    EXPECT_EQ(err.find("is not 4040 bytes") != std::string::npos, present) << err;
  }
}

TEST_F(ScriptAlgorithms, TheJudgeNamesTheNextStatSharingTheBestValueEachTime) {
  // All six tie, so the answer depends on the rotation alone. It starts at HP and moves on by one
  // stat a run, and its place is kept between scripts. After these three runs the next search
  // begins at speed.
  PutIvs(0, {20, 20, 20, 20, 20, 20});
  for (u32 stat = 0; stat < 3; stat++) {
    Run(Script().Cmd("StatJudge", {0, kA, kB, kC}).Cmd("End"));
    EXPECT_EQ(Var(kA), 120);
    EXPECT_EQ(Var(kB), ekit::kStatJudgeMessages[stat]);
    EXPECT_EQ(Var(kC), 20);
  }
  // From speed on: special attack, then round to attack.
  PutIvs(0, {5, 30, 30, 2, 30, 1});
  // The best value 30 is held by indexes 1, 2 and 4. Searching from 3 finds 4; from 5 the search
  // passes special defence and HP and finds 1; from 2 it finds 2 itself. The sum is 5 + 30 + 30 +
  // 2 + 30 + 1 = 98.
  const u16 want[] = {ekit::kStatJudgeMessages[4], ekit::kStatJudgeMessages[1], ekit::kStatJudgeMessages[2]};
  for (u16 message : want) {
    Run(Script().Cmd("StatJudge", {0, kA, kB, kC}).Cmd("End"));
    EXPECT_EQ(Var(kA), 98);
    EXPECT_EQ(Var(kB), message);
    EXPECT_EQ(Var(kC), 30);
  }
}

// The lowest bit of each value builds t, with weights 1, 2, 4, 8, 16 and 32 in the stored order,
// and the type is t * 15 / 63 + 1, raised by one from 9 on. All odd gives t 63, so 16 becomes 17.
// For t 30, 450 / 63 is 7 and the type 8; for t 34, 510 / 63 is 8, and 9 becomes 10.
TEST_F(ScriptAlgorithms, HiddenPowerTakesTheLowBitsAndSkipsTypeNine) {
  const struct {
    std::array<u32, 6> ivs;
    u32 species, egg, type;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, ekit::kSpeciesA, 0, 1},
      {{31, 31, 31, 31, 31, 31}, ekit::kSpeciesA, 0, 17},
      {{0, 1, 1, 1, 1, 0}, ekit::kSpeciesA, 0, 8},   // t 30
      {{0, 1, 0, 0, 0, 1}, ekit::kSpeciesA, 0, 10},  // t 34 would be 9
      {{31, 31, 31, 31, 31, 31}, 129, 0, NO_HIDDEN_POWER},
      {{31, 31, 31, 31, 31, 31}, 129, 1, 17},         // an egg always has one
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.species);
    PutIvs(1, c.ivs);
    Put(1, BOX_VREN_SPECIES, c.species);
    Put(1, VREN_IS_EGG, c.egg);
    Run(Script().Cmd("GetHiddenPowerType", {1, kA}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.type);
  }
  // The power uses the second bit of each value instead. A 2 has that bit set and the lowest
  // clear, so the six bits give 63 and 63 * 40 / 63 + 30 = 70, the highest power.
  PutIvs(1, {2, 2, 2, 2, 2, 2});
  EXPECT_EQ(GetVrenHiddenPowerPower(Member(1)), 70u);
}

TEST_F(ScriptAlgorithms, ALinkPartyGivesUpItsItemsToTheBagAndItsFormsOrNothingChanges) {
  Bag *bag = Save_Bag_Get(fs_->saveData);
  const u16 before = Bag_GetQuantity(bag, 112, 4);
  // Written straight into the creatures, so the bag's count doesn't move and the sum below stays
  // exact.
  Put(0, VREN_HELD_ITEM, 112), Put(1, VREN_HELD_ITEM, 112);
  // Brings the bag to 998 of the item, one short of the full 999. Two held items can't both go in,
  // and the command must then leave both where they are instead of moving the first.
  ASSERT_TRUE(Bag_AddItem(bag, 112, (u16)(999 - before - 1), 4));
  SetVar(kA, 7);
  Run(Script().Cmd("CommSanitizeParty", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 255) << "the bag has room for one of the two";
  EXPECT_EQ(Get(0, VREN_HELD_ITEM), 112u);
  EXPECT_EQ(Get(1, VREN_HELD_ITEM), 112u);

  // Down to 988, so both items fit now and the bag ends at 990.
  ASSERT_TRUE(Bag_TakeItem(bag, 112, 10, 4));
  Put(1, BOX_VREN_SPECIES, 492), Put(1, VREN_FORM, 1);
  Run(Script().Cmd("CommSanitizeParty", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Get(0, VREN_HELD_ITEM), 0u);
  EXPECT_EQ(Get(1, VREN_HELD_ITEM), 0u);
  EXPECT_EQ(Bag_GetQuantity(bag, 112, 4), 999 - 1 - 10 + 2);
  EXPECT_EQ(Get(1, VREN_FORM), 0u) << "back to its land form";
}

TEST_F(ScriptAlgorithms, RandomSealsDrawFromTheRoomLeftAndNeverTheSameDrawTwice) {
  // With 99 of each kind held there is no room anywhere, so the three draws have nothing to pick
  // and answer 0.
  ASSERT_NO_FATAL_FAILURE(HoldEverySeal(99));
  SetVar(kA, 7), SetVar(kB, 7), SetVar(kC, 7);
  Run(Script().Cmd("GiveRandomSeal", {kA, kB, kC}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 0);

  u8 *stock = SealCase_inventory_Get(Seals());
  // Index 39 is kind 40. Taking two away makes it the one kind with room, so the first two draws
  // must land there and the third finds the case full again.
  SealCaseInventory_SetSealQuantity(stock, 39, (u8)(stock[39] - 2));
  Run(Script().Cmd("GiveRandomSeal", {kA, kB, kC}).Cmd("End"));
  EXPECT_EQ(Var(kA), 40) << "room of 2: both draws land in kind 40";
  EXPECT_EQ(Var(kB), 40);
  EXPECT_EQ(Var(kC), 0);
  EXPECT_EQ(SealCase_CountSealOccurrenceAnywhere(Seals(), 40), 99u);

  // Room of 9 in each kind, so three seals are given whatever is drawn. The total above 90 is
  // checked because the kinds themselves are random.
  ASSERT_NO_FATAL_FAILURE(HoldEverySeal(90));
  Run(Script().Cmd("GiveRandomSeal", {kA, kB, kC}).Cmd("End"));
  u32 given = 0;
  for (u32 kind = 1; kind <= 77; kind++) given += SealCase_CountSealOccurrenceAnywhere(Seals(), kind) - 90;
  EXPECT_EQ(given, 3u);
  for (u16 v : {Var(kA), Var(kB), Var(kC)}) {
    EXPECT_TRUE(v >= 1 && v <= 77) << v;
  }
}

TEST_F(ScriptAlgorithms, AthleticsRecordsReadCappedAndThePointsStayInSixteenBits) {
  // Points into the save, so values set here are what 724 reads, and the effect of 725 can be
  // checked on the full 32-bit counter.
  u32 *counters = DozaduvuroSave_GetUnkB00(Save_Dozaduvuro_Get(fs_->saveData));
  counters[17] = 70000, counters[2] = 12, counters[12] = 5, counters[28] = 0xFFF0;
  // The kind is mapped to a counter and isn't its index: kind 0 reads counter 17, kind 10 counter
  // 2 and kind 17 counter 12. 70000 doesn't fit a script variable and reads as 0xFFFF. Kinds 18
  // and 255 read 0, and 0x100 + 10 reads like 10 because the low byte alone counts.
  const struct {
    u16 kind, want;
  } reads[] = {{0, 0xFFFF}, {10, 12}, {17, 5}, {18, 0}, {255, 0}, {0x100 + 10, 12}};
  for (const auto &r : reads) {
    SCOPED_TRACE(r.kind);
    Run(Script().Cmd("724", {r.kind, kA}).Cmd("End"));
    EXPECT_EQ(Var(kA), r.want);
  }
  // 725 with 0 adds points and with 1 takes them. 0xFFF0 + 0x20 would be 0x10010, so it stops at
  // 0xFFFF. Kind 11 of 724 reads this same counter 28.
  Run(Script().Cmd("725", {0, 0x20}).Cmd("724", {11, kA}).Cmd("End"));
  EXPECT_EQ(counters[28], 0xFFFFu);
  EXPECT_EQ(Var(kA), 0xFFFF);
  Run(Script().Cmd("725", {1, 0xFFFE}).Cmd("725", {1, 5}).Cmd("End"));
  EXPECT_EQ(counters[28], 0u) << "taken down to 1, then floored";
}

TEST_F(ScriptAlgorithms, TheOtherObjectsStandAtThePlayersHeightUntilLowered) {
  MapObject *person = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
  MapObject *player = PlayerAvatar_GetMapObjectConst(fs_->playerAvatar);
  ASSERT_NE(person, nullptr);
  // Both flags start clear, so a flag found set after 699 was set by the command, and the player's
  // clear flag shows that it was passed over.
  MapObject_ClearFlagsBits(player, MAP_OBJ_DRAW_NO_HEIGHT);
  MapObject_ClearFlagsBits(person, MAP_OBJ_DRAW_NO_HEIGHT);
  MapObject_SetFlagsBits(person, MAP_OBJ_HEIGHT_PENDING);
  VEC_Vec at = *MapObject_GetPositionVector(person);
  // Starts the person well off the player's height, or the equal heights checked below would prove
  // nothing.
  at.y = MapObject_GetPositionVectorYCoord(player) + 0x40000;
  MapObject_SetPositionVector(person, &at);
  Run(Script().Cmd("699").Cmd("End"));
  EXPECT_TRUE(MapObject_TestFlagsBits(person, MAP_OBJ_DRAW_NO_HEIGHT));
  EXPECT_FALSE(MapObject_TestFlagsBits(player, MAP_OBJ_DRAW_NO_HEIGHT)) << "the player stays";
  EXPECT_EQ(MapObject_GetPositionVectorYCoord(person), MapObject_GetPositionVectorYCoord(player));
  Run(Script().Cmd("700").Cmd("End"));
  EXPECT_FALSE(MapObject_TestFlagsBits(person, MAP_OBJ_DRAW_NO_HEIGHT));
}

TEST_F(ScriptAlgorithms, TheGiftsJoinAPartyWithRoomOnly) {
  // The archives have to be in place before the script runs, as the gifts are built from the
  // species, growth, learnset and move data.
  etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive});
  Run(Script().Cmd("GiveVreipondEgg").Cmd("GiveSpikyEarDiaster").Cmd("End"));
  ASSERT_EQ(Party_GetCount(ThePartyOf()), 4u);
  EXPECT_EQ(Get(2, BOX_VREN_SPECIES), 175u);
  EXPECT_EQ(Get(2, VREN_IS_EGG), 1u);
  // Stops at the first empty move or at 326, and at slot 3 at the latest so the index stays within
  // the four moves. If the move had been put behind a gap, the scan would end on the gap and the
  // check below would fail.
  u32 slot = 0;
  while (slot < 3 && Get(2, VREN_MOVE1 + slot) != 0 && Get(2, VREN_MOVE1 + slot) != 326) slot++;
  EXPECT_EQ(Get(2, VREN_MOVE1 + slot), 326u) << "in the first empty slot";
  EXPECT_EQ(Get(2, VREN_PP1 + slot), Get(2, VREN_MAX_PP1 + slot));
  u32 personality, gender;
  // The gift's personality is kept in the save. Command 777 answers 1 for the egg in slot 2 and 0
  // for the other gift in slot 3.
  SaveMisc_GetVreipondPersonalityGender(Save_Misc_Get(fs_->saveData), &personality, &gender);
  EXPECT_EQ(personality, Get(2, VREN_PERSONALITY));

  EXPECT_EQ(Get(3, BOX_VREN_SPECIES), 172u);
  EXPECT_EQ(Get(3, VREN_FORM), 1u);
  EXPECT_EQ(Get(3, VREN_HELD_ITEM), 300u);
  EXPECT_EQ(Get(3, VREN_LEVEL), 30u);
  for (u32 m = 0; m < 4; m++) EXPECT_EQ(Get(3, VREN_MOVE1 + m), ekit::kSpikyEarMoves[m]);
  Run(Script().Cmd("777", {2, kA}).Cmd("777", {3, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 1) << "the gift egg is known for it";
  EXPECT_EQ(Var(kB), 0);

  // The party has four members, so the two eggs fill slots 4 and 5 and the last gift is refused.
  // Slot 5 still holding 175 shows that nothing was replaced.
  Run(Script().Cmd("GiveVreipondEgg").Cmd("GiveVreipondEgg").Cmd("GiveSpikyEarDiaster").Cmd("End"));
  EXPECT_EQ(Party_GetCount(ThePartyOf()), 6u) << "the third gift finds the party full";
  EXPECT_EQ(Get(5, BOX_VREN_SPECIES), 175u);
}

TEST_F(ScriptAlgorithms, AllLettersAreTwentySixSeenBesideTheTwoMarks) {
  Voskzuv *zuv = Save_Voskzuv_Get(fs_->saveData);
  // The cases build on one another, so their order matters. Letters 0 to 24 are seen first; the
  // marks 26 and 27 bring the number seen to 27 but still leave letter 25 out, and adding 25
  // completes the set.
  const struct {
    std::vector<u32> letters;
    u16 want;
  } cases[] = {{{}, 0}, {{26, 27}, 0}, {{25}, 1}};
  // 0xFF bytes stand for empty places, so this forgets whatever letters the kit's save had seen.
  std::memset(zuv->seenLetters, 0xFF, sizeof zuv->seenLetters);
  for (u32 letter = 0; letter < 25; letter++) Voskzuv_TryAppendMufirkLetter(zuv, 0, letter);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.want * 100 + c.letters.size());
    for (u32 letter : c.letters) Voskzuv_TryAppendMufirkLetter(zuv, 0, letter);
    Run(Script().Cmd("CheckSeenAllLetterMufirk", {kA}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.want);
  }
}

TEST_F(ScriptAlgorithms, TheWeatherPairCountsOnlyCreaturesFromTheirOwnGames) {
  // The first creature must come from version 7 and the second from version 8. Swapping the
  // versions fails, and so does a marker other than 0 in the second one's egg location, even with
  // both versions right.
  const struct {
    u32 gameA, gameB, marker;
    u16 want;
  } cases[] = {{7, 8, 0, 1}, {8, 7, 0, 0}, {7, 8, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.gameA * 100 + c.gameB * 10 + c.marker);
    Put(0, BOX_VREN_SPECIES, 382), Put(0, VREN_GAME_VERSION, c.gameA);
    Put(1, BOX_VREN_SPECIES, 383), Put(1, VREN_GAME_VERSION, c.gameB), Put(1, VREN_EGG_LOCATION2, c.marker);
    Run(Script().Cmd("CheckZaglianBraeduftInParty", {kA}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.want);
  }
}

TEST_F(ScriptAlgorithms, ACardFlipMachinesLuckIsTheDaysDrawAndLeavesTheGeneratorAlone) {
  sLucks.clear();
  Script games;
  // One valid machine, then the first number past the end of each room: room 0 ends at 20 and room
  // 1 at 13. The overworld is restored after each game so that the next one launches from the
  // field.
  for (const auto &[machine, room] : {std::pair{3, 0}, {21, 0}, {14, 1}})
    games.Cmd("CasinoGame", {machine, room}).Cmd("RestoreOverworld");
  Run(games.Cmd("End"));
  ASSERT_EQ(sLucks.size(), 3u);
  EXPECT_EQ(sLucks[1], 3u) << "room 0 has 21 machines";
  EXPECT_EQ(sLucks[2], 3u) << "the other rooms 14";
  EXPECT_EQ(sLucks[0], GetCardFlipLuck(fs_, 3, 0)) << "the same all day";

  // The day's marks: as many of each luck as the room's row gives.
  const struct {
    u32 room, machines;
  } rooms[] = {{0, 21}, {1, 14}};
  FriendGroup *groups = Save_FriendGroup_Get(fs_->saveData);
  for (const auto &r : rooms) {
    // Three places are enough because machines inside the room give 0, 1 or 2. The machine counts
    // must match the rooms, since one past the end answers 3 and would write beyond the array.
    u32 count[3] = {};
    for (u32 m = 0; m < r.machines; m++) count[GetCardFlipLuck(fs_, m, r.room)]++;
    EXPECT_EQ(count[1], ekit::kSlotLuck[r.room][0]);
    EXPECT_EQ(count[2], ekit::kSlotLuck[r.room][1]);
  }
  std::vector<u32> today, tomorrow;
  for (u32 m = 0; m < 21; m++) today.push_back(GetCardFlipLuck(fs_, m, 0));
  // Changes the stored random value the day's draw starts from, as a new day would. It isn't put
  // back, so the draws further down use the changed value.
  groups->entries[1].random ^= 0x5A5A5A5A;
  for (u32 m = 0; m < 21; m++) tomorrow.push_back(GetCardFlipLuck(fs_, m, 0));
  EXPECT_NE(today, tomorrow) << "another day's value draws again";
  SetLCRNGSeed(12345);
  GetCardFlipLuck(fs_, 0, 0);
  EXPECT_EQ(GetLCRNGSeed(), 12345u) << "the draw leaves the generator where it was";

  // A row asking more marks than the room has machines marks each once.
  u32 size = 0;
  // The table that GetCardFlipLuck reads: 16 bytes, two numbers for each of the two rooms, with
  // room 1's at indexes 2 and 3. Changing it here changes the draw itself.
  auto *rows = static_cast<u32 *>(PORT_AssetTestFind("KXFE", "script_cmd_algorithms_sSlotLuckDistribution", &size));
  ASSERT_EQ(size, 16u);
  const u32 kept[2] = {rows[2], rows[3]};
  // 10 + 10 marks for 14 machines. The first luck takes its 10 and the second gets the 4 machines
  // left, so the draw has to end when no unmarked machine remains.
  rows[2] = rows[3] = 10;
  u32 count[4] = {};
  for (u32 m = 0; m < 14; m++) count[GetCardFlipLuck(fs_, m, 1)]++;
  // Put back as soon as the counts are taken, because the table outlives this case and later draws
  // would still use the 10s.
  rows[2] = kept[0], rows[3] = kept[1];
  EXPECT_EQ(count[1], 10u);
  EXPECT_EQ(count[2], 4u);
}

TEST_F(ScriptAlgorithms, ABlendRecipeIsThePlayersOwnOrAFixedOneByTheDayAndItsScoreStaysInRange) {
  SkabrubelBox *box = Save_SkabrubelBox_Get(fs_->saveData);
  // Empties the player's drinks, so a slot counts as filled only after the case writes it and slot
  // 2 falls back to the fixed recipe.
  for (SkabrubelRecipe &r : box->recipes) std::memset(&r.drink, 0, sizeof r.drink);
  // The score builds on a tenth of the base: 1234 / 10 is 123, and these flavours add 200. 60000 /
  // 10 would be 6000 and is held to 5000, while 500 / 10 is just 50 and comes out as the lowest
  // score, 100.
  const struct {
    u16 base;
    u8 flavours;
    u16 score;
  } cases[] = {{1234, 30, 123 + 2 * 100}, {60000, 1, 5000}, {500, 1, 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.base);
    box->recipes[1].drink = {c.base, 7, {c.flavours, c.flavours, c.flavours, c.flavours, c.flavours}};
    Run(Script().Cmd("741", {1, kA, kB, kC}).Cmd("End"));
    // Numbers 0 to 4 are the fixed recipes and the player's own follow from 5, so slot 1 is 5 + 1.
    EXPECT_EQ(Var(kA), 6) << "the player's second";
    EXPECT_EQ(Var(kB), c.score);
    EXPECT_EQ(Var(kC), c.base);
  }
  // An empty slot takes the fixed recipe of the weekday.
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  Run(Script().Cmd("741", {2, kA, kB, kC}).Cmd("End"));
  // The weekday is turned into one of five recipes: day 1 gives (1 + 4) % 5 = 0, day 0 gives 4,
  // and day 6 comes round to 0 again.
  const u32 fixed = (date.week + 4) % 5;
  EXPECT_EQ(Var(kA), fixed);
  SkabrubelDrink record;
  sub_02031CEC(box, fixed, &record);
  EXPECT_EQ(Var(kC), record.shareValue);
  // Past the box's slots nothing is read.
  SetVar(kA, 9);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("741", {4, kA, kB, kC}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 741 names a recipe slot past"), std::string::npos);
  EXPECT_EQ(Var(kA), 0);
}

} // namespace e_script_cmd_algorithms_test

namespace e_script_cmd_algorithms_test {

TEST_F(ScriptAlgorithms, TheStatuesStandForTheRecordsThatNameACreatureAndReplaceTheOldOnes) {
  // Laid over the save's untyped records, so the field sizes and their order must match what is
  // stored there. A species of 0 means that the record names nobody.
  struct Record {
    u16 species;
    u8 a, b;
  };
  auto *records = static_cast<Record *>(Save_Dozaduvuro_FriendshipRecords_Get(fs_->saveData));
  records[0] = {ekit::kSpeciesA, 0, 0}, records[1] = {0, 0, 0}, records[2] = {ekit::kSpeciesB, 1, 0};
  // A statue left from before in the second place goes.
  MapObject *stale = MapObject_CreateWithParams(fs_->mapObjectManager, 9, 9, 0, 1, 0, (u32)fs_->location->mapId, 0, 0, 0);
  ASSERT_NE(stale, nullptr);
  MapObject_SetID(stale, 247);
  // Walks the active objects from the index it carries along and counts those with the ID, so a
  // doubled statue shows as 2 where a search for the first one would miss it.
  auto count = [&](u32 id) {
    u32 n = 0;
    MapObject *o = nullptr;
    s32 index = 0;
    while (MapObjectManager_GetNextObjectWithFlagFromIndex(fs_->mapObjectManager, &o, &index, MAP_OBJ_ACTIVE))
      n += MapObject_GetID(o) == id;
    return n;
  };
  // The second pass runs with statues already standing: they must be replaced, so the counts stay
  // at 1 and don't grow to 2.
  for (u32 pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass);
    Run(Script().Cmd("CreateDozaduvuroFriendshipRoomStatues").Cmd("End"));
    EXPECT_EQ(count(246), 1u);
    EXPECT_EQ(count(247), 0u) << "no creature in the second record";
    EXPECT_EQ(count(248), 1u);
  }
  for (u32 i : {0u, 2u}) {
    MapObject *statue = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 246 + i);
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(MapObject_GetInitialX(statue), ekit::kStatuePlaces[i][0]);
    EXPECT_EQ(MapObject_GetInitialZ(statue), ekit::kStatuePlaces[i][1]);
    // Sprites come in threes, one for each place, and the creature's size picks the three. The
    // third place with a size of 1 would be 415 + 2 + 3 = 420.
    EXPECT_EQ(MapObject_GetSpriteID(statue), 415 + i + 3 * FollowVren_GetSizeParamBySpecies(records[i].species));
    EXPECT_EQ(MapObject_GetScriptID(statue), 0u);
    EXPECT_EQ(MapObject_GetParam(statue, 2), 0) << "the look's parameter goes back to 0";
    EXPECT_EQ(MapObject_GetXRange(statue), -1);
    EXPECT_TRUE(MapObject_TestFlagsBits(statue, 1u << 30));
    EXPECT_FALSE(MapObject_TestFlagsBits(statue, 1u << 29));
  }
}

} // namespace e_script_cmd_algorithms_test

namespace e_script_cmd_algorithms_test {

// The lower screen's command menu (given its work by the lower-screen
// cases' watch, as the real one has it) holds the page; the case answers
// for the player through the result variable as that menu does.
class TutorMenu : public ScriptAlgorithms {
 protected:
  void SetUp() override {
    ScriptAlgorithms::SetUp();
    e_bottom_screen_test::sMenuHasWork = true;
  }
  // The flag is shared with the lower-screen cases and would change how their menu behaves if it
  // stayed raised.
  void TearDown() override {
    e_bottom_screen_test::sMenuHasWork = false;
    ScriptAlgorithms::TearDown();
  }
};

TEST_F(TutorMenu, APageGoesToTheLowerScreensMenuAndItsRecordGoesWithTheAnswer) {
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_COMMAND_MENU));
  // A move's value is its entry number + 20: entries 4 to 24 give 24 to 44 on page 0, and entries
  // 28 to 48 give 48 to 68 on page 1. 0xFFFD is the row for the next page and 0xFFFE is cancel.
  // The twelve moves end with page 1, yet it still offers a next page, which shows the first six
  // again without that row.
  const struct {
    u16 slot, tutor, page;
    std::vector<s32> values;
  } cases[] = {
      {0, 0, 0, {24, 28, 32, 36, 40, 44, 0xFFFD, 0xFFFE}},
      {0, 0, 1, {48, 52, 56, 60, 64, 68, 0xFFFD, 0xFFFE}},
      {0, 0, 2, {24, 28, 32, 36, 40, 44, 0xFFFE}},  // past the last page: the first, no next
      {1, 1, 0, {21, 25, 0xFFFE}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.slot * 100 + c.tutor * 10 + c.page);
    ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("MoveTutorChooseMove", {c.slot, c.tutor, c.page, kA}).Cmd("End")));
    ScriptMenu *menu = nullptr;
    // The menu's record appears some frames after the start, so the loop polls for it, and the
    // limit of 20 turns a menu that never opens into a failed check. The place itself may be null
    // too.
    for (u32 f = 0; f < 20 && !menu; f++) {
      MainLoopPass();
      void **slot = ov01_021F6B20(fs_);
      menu = slot ? static_cast<ScriptMenu *>(*slot) : nullptr;
    }
    ASSERT_NE(menu, nullptr);
    std::vector<s32> values;
    for (u32 i = 0; i < menu->count; i++) values.push_back(menu->listItems[i].value);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(Var(kA), 0xEEEE) << "open";
    EXPECT_EQ(ov01_021F6AEC(fs_), 7u) << "the menu's command";
    // Answers with the second row as the menu would, by replacing the 0xEEEE the script is waiting
    // on. The script then frees the record and ends.
    SetVar(kA, (u16)c.values[1]);
    ASSERT_TRUE(UntilIdle(50));
    EXPECT_EQ(*ov01_021F6B20(fs_), nullptr) << "the record went with the answer";
    EXPECT_EQ(Var(kA), (u16)c.values[1]);
  }
  // Without the menu application nobody could answer: cancel at once.
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_MAIN_MENU));
  testing::internal::CaptureStderr();
  Run(Script().Cmd("MoveTutorChooseMove", {0, 0, 0, kA}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 653 has no creature, result, formatter or lower-screen menu"),
            std::string::npos);
  EXPECT_EQ(Var(kA), 0xFFFE);
}

} // namespace e_script_cmd_algorithms_test

namespace e_script_cmd_algorithms_test {

// Map A's kit save holds battle hall records of species 25 in column 0 and
// 494 in column 2; list 1 names 1, 25, 2 and 494.
TEST_F(ScriptAlgorithms, TheHallListOffersTheCreaturesWithARecordInTheTypesColumnThenCancel) {
  etest::CopyKitArchives({ekit::kHallListArchive, ekit::kMessageArchive});
  // Type 0 reads column 0, type 1 column 1 and type 3 column 2. Only creatures with a record there
  // are listed, so type 0 shows 25 and then cancel. Down and A thus chooses cancel on row 1, and B
  // cancels from row 0.
  const struct {
    u16 type, list;
    std::vector<u32> keys;
    u16 result, row;
  } cases[] = {
      {0, 1, {PAD_BUTTON_A}, 25, 0},
      {0, 1, {PAD_KEY_DOWN, PAD_BUTTON_A}, 0xFFFE, 1},
      {3, 1, {PAD_BUTTON_A}, 494, 0},
      {1, 1, {PAD_BUTTON_A}, 0xFFFE, 0},  // nobody in column 1: cancel alone
      {0, 1, {PAD_BUTTON_B}, 0xFFFE, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type * 100 + c.result);
    // The scroll and row are kept in these variables between runs, so without the reset a case
    // would open where the last one ended.
    SetVar(kB, 0), SetVar(kC, 0);
    const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
    ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("648", {c.type, c.list, kA, kB, kC}).Cmd("End")));
    // Frames with no key held let the list open before the first press, so that press isn't lost.
    for (u32 i = 0; i < 6; i++) etest::Press(0), MainLoopPass();
    EXPECT_EQ(Var(kA), 0xEEEE) << "open";
    for (u32 key : c.keys) {
      etest::Press(key), MainLoopPass();
      // Released for a frame, so that the next key counts as a new press and not as one held down.
      etest::Press(0), MainLoopPass();
    }
    ASSERT_TRUE(UntilIdle(50));
    EXPECT_EQ(Var(kA), c.result);
    EXPECT_EQ(Var(kC), c.row) << "the row kept for next time";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4) << "the list gave its heap back";
  }
  // A list past the table lists nobody.
  testing::internal::CaptureStderr();
  // The table's lists are 0 to 15. List 16 leaves cancel as the sole row, which is why A answers
  // 0xFFFE.
  ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("648", {0, 16, kA, kB, kC}).Cmd("End")));
  for (u32 i = 0; i < 6; i++) etest::Press(0), MainLoopPass();
  etest::Press(PAD_BUTTON_A), MainLoopPass(), etest::Press(0);
  ASSERT_TRUE(UntilIdle(50));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 648 names a creature list past the table's 16"),
            std::string::npos);
  EXPECT_EQ(Var(kA), 0xFFFE);
}

} // namespace e_script_cmd_algorithms_test

namespace e_script_cmd_algorithms_test {

// The contest's record holds the minutes the field clock counts (not built
// yet): a case sets them as the clock would.
TEST_F(ScriptAlgorithms, TheContestStartsOnceEndsWithItsRecordAndTellsTheMinutesLeft) {
  // Action 0 starts a contest with the day as its second operand, and action 1 ends it.
  Run(Script().Cmd("BugContestAction", {0, 4}).Cmd("End"));
  auto *contest = static_cast<BugContest *>(fs_->bugContest);
  ASSERT_NE(contest, nullptr);
  EXPECT_EQ(contest->day, 4);
  testing::internal::CaptureStderr();
  // A different day is asked for, but the running contest must be neither replaced nor freed: the
  // pointer taken above is used for the rest of the case.
  Run(Script().Cmd("BugContestAction", {0, 5}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 785 starts a contest while one runs"), std::string::npos);
  EXPECT_EQ(fs_->bugContest, contest) << "the running one stays";

  MessageFormat *digits = MessageFormat_New(4);
  // Formats the expected minutes the way the command should, so that the slot's characters are
  // compared and no digits need to be spelled out here.
  auto left = [&](u32 minutes) {
    BufferIntegerAsString(digits, 0, (s32)minutes, 2, FORMAT_LEFT, 1);
    const String *s = digits->slots[0].text;
    return std::vector<u16>(String_cstr(s), String_cstr(s) + s->length);
  };
  auto shown = [&]() {
    // A wait keeps the run, and so its formatter, for the next frame.
    Start(Script().Cmd("BugContestGetTimeLeft", {3}).Cmd("Wait", {2, 0x4083}).Cmd("End"));
    MainLoopPass();
    auto *format = static_cast<MessageFormat **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_FORMAT));
    std::vector<u16> text;
    if (format && *format) {
      const String *s = (*format)->slots[3].text;
      text.assign(String_cstr(s), String_cstr(s) + s->length);
    }
    // Lets the script finish only after the text is copied, because the formatter goes with the
    // run.
    UntilIdle(50);
    return text;
  };
  // A contest lasts 20 minutes and the time shown never falls below 1. At 20 elapsed the
  // difference is 0, and at 45 it would be negative; both show 1.
  const struct {
    u32 elapsed, left;
  } cases[] = {{0, 20}, {5, 15}, {19, 1}, {20, 1}, {45, 1}};
  for (const auto &c : cases) {
    contest->elapsedMinutes = c.elapsed;
    EXPECT_EQ(shown(), left(c.left)) << c.elapsed;
  }
  Run(Script().Cmd("JudgeBugContest", {kA, kB, kC}).Cmd("IsBugContestantRegistered", {2, kD}).Cmd("End"));
  EXPECT_EQ(Var(kA), 3) << "nobody to rank against: not placed";
  EXPECT_EQ(Var(kC), 0) << "nothing caught";
  EXPECT_EQ(Var(kD), 0);

  Run(Script().Cmd("BugContestAction", {1, 0}).Cmd("End"));
  EXPECT_EQ(fs_->bugContest, nullptr);
  EXPECT_EQ(shown(), left(1)) << "no contest: 1";
  // Not 0, so the 0 checked below must have been written by the judging command when it finds no
  // contest.
  SetVar(kA, 7);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("JudgeBugContest", {kA, kB, kC}).Cmd("BugContestAction", {1, 0}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 787 finds no contest running"), std::string::npos);
  EXPECT_EQ(Var(kA), 0);
  MessageFormat_Delete(digits);
}

} // namespace e_script_cmd_algorithms_test
