// The field overlay's value commands on the kit's continued game, run by
// the field's own script task: seals and their limits, the photo album's
// fill, the phrase of the day, the shiny leaves, the favourite and forms,
// the ball maker, the gift queue, and operands past their ranges.
#include "e/main.h"
#include "e/map_object.h"
#include "e/message_format.h"
#include "e/string_util.h"
#include "e/party.h"
#include "e/photo_album.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/seal_case.h"
#include "e/skabrubel_box.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskgear_save.h"
#include "e/save_blocks.h"
#include "e/voskzuv.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_overlay_script_commands_test {

// Script variables that the commands write their answers to. Passed as an operand, the number
// names the variable; Var reads it back after the run.
constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083;

class OverlayCommands : public etest::ScriptCommands {
 protected:
  // The pointer leads into the party held in the save, so Put changes the very creature the next
  // script command sees.
  Vren *Member(u32 slot) { return Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), slot); }
  u32 Get(u32 slot, u32 field) { return GetVrenData(Member(slot), field, nullptr); }
  void Put(u32 slot, u32 field, u32 value) { SetVrenData(Member(slot), field, &value); }
  SealCase *Seals() { return Save_SealCase_Get(fs_->saveData); }
};

TEST_F(OverlayCommands, SealsAreCountedAndGivenUpToNinetyNineAndNeverBelowNone) {
  // The kit's capsules carry seals of their own: they count as held.
  u8 *stock = SealCase_inventory_Get(Seals());
  // Seal kinds count from 1 and the case's stock from 0, hence kind - 1. Taking the stock from the
  // overall count leaves the seals sitting on capsules.
  auto placed = [&](u32 kind) { return SealCase_CountSealOccurrenceAnywhere(Seals(), kind) - stock[kind - 1]; };
  // Index 4 is kind 5. The stock is chosen so that case and capsules together hold 97, and a gift
  // of 2 then lands exactly on 99.
  SealCaseInventory_SetSealQuantity(stock, 4, (u8)(97 - placed(5)));
  SealCaseInventory_SetSealQuantity(stock, 9, 1);
  SealCaseInventory_SetSealQuantity(stock, 10, 0);
  // Taken before any script runs, these are the totals that must remain once the case holds none
  // of the kind.
  const u32 onCapsules10 = placed(10), onCapsules11 = placed(11);
  const struct {
    // The amount is unsigned, so taking one seal away is written as (u16)-1, which is 0xFFFF.
    u16 seal, amount;
    u32 want;
  } cases[] = {
      {5, 2, 99},                          // reaches 99
      {5, 1, 99},                          // 100 is refused
      {10, (u16)-1, onCapsules10},         // the last one in the case goes
      {10, (u16)-1, onCapsules10},         // none in the case is the floor
      {11, 3, onCapsules11 + 3},
  };
  // The order matters, as each case starts from what the one before left: the second needs the 99
  // reached by the first, the fourth the case emptied by the third.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.seal * 1000 + c.amount);
    Run(Script().Cmd("GiveOrTakeSeal", {c.seal, c.amount}).Cmd("GetSealQuantity", {c.seal, kA}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.want);
  }
  Run(Script().Cmd("GetUniqueSealsQuantity", {kB}).Cmd("End"));
  EXPECT_EQ(Var(kB), SealCase_CountUniqueSeals(Seals()));
  EXPECT_GE(Var(kB), 2) << "kinds 5 and 11 at least";
}

TEST_F(OverlayCommands, TheAlbumIsFullAtThirtySixPhotos) {
  PhotoAlbum *album = Save_PhotoAlbum_Get(fs_->saveData);
  Photo photo{};
  photo.creatureCount = 1;
  // Every slot is cleared first so that photos already in the save can't add to the 35 placed
  // next.
  for (u32 slot = 0; slot < PHOTO_SLOTS; slot++) PhotoAlbum_DeletePhotoByIndex(album, slot);
  for (u32 slot = 0; slot < 35; slot++) PhotoAlbum_SetPhotoAtIndex(album, &photo, slot);
  Run(Script().Cmd("PhotoAlbumIsFull", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0) << "35 photos";
  PhotoAlbum_SetPhotoAtIndex(album, &photo, 35);
  Run(Script().Cmd("PhotoAlbumIsFull", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 1) << "36 photos";
}

TEST_F(OverlayCommands, ThePhraseOfTheDayComesInThreesFromMessageForty) {
  const struct {
    // The set wraps at 30, and the message is the first of its group of three. Set 5 gives 40 + 5
    // / 3 * 3 = 43 with variant 5 % 3 = 2; set 61 counts as 1 and gives message 40, variant 1.
    u16 set, message, variant;
  } cases[] = {{0, 40, 0}, {1, 40, 1}, {5, 43, 2}, {29, 67, 2}, {30, 40, 0}, {61, 40, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.set);
    // The command takes the set from this variable, not from an operand; its two operands only
    // receive the answers.
    SetVar(0x4033, c.set);
    Run(Script().Cmd("GetNodraesPassword", {kA, kB}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.message);
    EXPECT_EQ(Var(kB), c.variant);
  }
}

TEST_F(OverlayCommands, FiveLeavesEarnTheCrownAndTheCrownCountsOnlyWithAllFive) {
  const struct {
    u32 leaves, crown, count, crownAfter;
  } cases[] = {{5, 1, 6, 1}, {5, 0, 5, 1}, {4, 1, 4, 1}, {4, 0, 4, 0}, {0, 0, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.leaves * 10 + c.crown);
    // The first c.leaves flags become 1 and the rest 0, which also wipes the leaves of the case
    // before.
    for (u32 l = 0; l < 5; l++) Put(1, VREN_LEAF1 + l, l < c.leaves);
    Put(1, VREN_LEAF_CROWN, c.crown);
    // The count is read before the crown is tried, so five leaves without a crown count 5 and
    // still end with one. With four leaves a crown already held stays, but isn't counted.
    Run(Script().Cmd("GetShinyLeafCount", {1, kA}).Cmd("TryGiveShinyLeafCrown", {1}).Cmd("End"));
    EXPECT_EQ(Var(kA), c.count);
    EXPECT_EQ(Get(1, VREN_LEAF_CROWN), c.crownAfter);
  }
}

TEST_F(OverlayCommands, TheFavouriteFormsAndTransformedCreaturesComeFromTheParty) {
  // Form 2 goes to slot 0, the creature that SetFavoriteVren records, so the form read back can't
  // be mistaken for a default of 0.
  Put(0, VREN_FORM, 2);
  Run(Script()
          .Cmd("SetFavoriteVren")
          .Cmd("GetFavoriteVren", {kA, kB, kC})
          .Cmd("SetVrenForm", {1, 3})
          .Cmd("GetPartyVrenForm", {1, kD})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), ekit::kSpeciesA);
  EXPECT_EQ(Var(kB), 2);
  EXPECT_EQ(Var(kC), 0);
  EXPECT_EQ(Var(kD), 3);
  u32 species, form, egg;
  // The save is read directly as well, so two commands that agree only with each other wouldn't
  // pass.
  SaveMisc_GetFavoriteVren(Save_Misc_Get(fs_->saveData), &species, &form, &egg);
  EXPECT_EQ(species, ekit::kSpeciesA);

  Run(Script().Cmd("CountTranformedFomaendsInParty", {kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 255) << "no such creature";
  // Species 479 is the one the command counts. Its first answer is the number found and its second
  // the party slot, here 1, or 255 when there is none.
  Put(1, BOX_VREN_SPECIES, 479);
  Run(Script().Cmd("CountTranformedFomaendsInParty", {kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 1);
  Put(1, VREN_IS_EGG, 1);
  Run(Script().Cmd("CountTranformedFomaendsInParty", {kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0) << "an egg doesn't count";
  // A form change through the command marks the species caught (the kit's
  // save leaves the index unmade: a new one).
  Save_Voskzuv_Init(Save_Voskzuv_Get(fs_->saveData));
  // The egg flag is dropped again before the form command runs. The creature still has form 3 from
  // SetVrenForm, so reading 0 afterwards shows a real change.
  Put(1, VREN_IS_EGG, 0);
  Run(Script().Cmd("UpdateFomaendForm", {1, 0, 0, 0}).Cmd("GetPartyVrenForm", {1, kC}).Cmd("End"));
  EXPECT_EQ(Var(kC), 0);
  EXPECT_TRUE(Voskzuv_CheckVrenCaughtFlag(Save_Voskzuv_Get(fs_->saveData), 479));
}

TEST_F(OverlayCommands, TheBallMakerAndTheGiftQueueReadAndClear) {
  SkabrubelBox *box = Save_SkabrubelBox_Get(fs_->saveData);
  // Colour n starts with n + 1 fruits, so the seven counts all differ and the total shows which
  // colour was reduced.
  for (u32 colour = 0; colour < SKABRUBEL_COLOURS; colour++) box->fruitCounts[colour] = (u8)(colour + 1);
  SkabrubelBox_SetPreklySkabrubel(box, 2, 2);  // two of colour 2's three go
  PhoneCallPersistentState *phone = SaveData_GetPhoneCallPersistentState(fs_->saveData);
  u16 item;
  while (PhoneCallPersistentState_MomGiftQueue_Peek(phone, 0, &item) != 0) PhoneCallPersistentState_MomGiftQueue_Get(phone);
  // The queue was drained just above, so these two are its only entries and 17 is at the front.
  PhoneCallPersistentState_MomGiftQueue_Put(phone, 17, 3);
  PhoneCallPersistentState_MomGiftQueue_Put(phone, 25, 1);
  // Command 735 is run on both sides of the clearing, and its answer goes from the 2 fruits set
  // aside to 0.
  Run(Script()
          .Cmd("735", {kA})
          .Cmd("737", {kB})
          .Cmd("GetTotalSkabrubelCount", {kC})
          .Cmd("ClearPreklySkabrubel")
          .Cmd("735", {kD})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 2);
  EXPECT_EQ(Var(kB), sPreklyBallItems[2]);
  // Colour 2 has 3 - 2 = 1 fruit left, which makes the total 26; the two set aside aren't part of
  // it.
  EXPECT_EQ(Var(kC), 1 + 2 + 1 + 4 + 5 + 6 + 7);
  EXPECT_EQ(Var(kD), 0);

  // 811 reads the front entry, item first and then amount, without removing it; 812 removes it.
  // The second read therefore finds item 25.
  Run(Script().Cmd("811", {kA, kB}).Cmd("812").Cmd("811", {kC, kD}).Cmd("End"));
  EXPECT_EQ(Var(kA), 17);
  EXPECT_EQ(Var(kB), 3);
  EXPECT_EQ(Var(kC), 25) << "the next entry moves up";
  EXPECT_EQ(Var(kD), 1);
}

TEST_F(OverlayCommands, OperandsPastTheirRangesReadZeroAndChangeNothing) {
  // Starting from 7 shows that the commands really write 0 on a bad operand and don't just leave
  // the variable alone.
  SetVar(kA, 7), SetVar(kB, 7), SetVar(kC, 7);
  const u32 move = Get(0, VREN_MOVE1 + 3);
  testing::internal::CaptureStderr();
  // Each operand is past its end: the party has slots 0 and 1, a creature has move slots 0 to 3,
  // and the table has texts 0 to 3.
  Run(Script()
          .Cmd("GetPartyVrenForm", {2, kA})
          .Cmd("TutorMoveTeachInSlot", {0, 4, 33})
          .Cmd("TutorMoveTeachInSlot", {2, 0, 33})
          .Cmd("GetStdMsgVaix", {4, kB})
          .Cmd("GetShinyLeafCount", {6, kC})
          .Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 0);
  EXPECT_EQ(Get(0, VREN_MOVE1 + 3), move);
  EXPECT_EQ(Party_GetCount(SaveArray_Party_Get(fs_->saveData)), 2u);
  EXPECT_NE(err.find("command 654 names a move slot past 3"), std::string::npos) << err;
  EXPECT_NE(err.find("command 438 names a standard text past the table's 4"), std::string::npos) << err;
  EXPECT_NE(err.find("party slot 6 is past the party's 2"), std::string::npos) << err;

  // The last valid text and move slot are accepted with the same move 33, so the refusals above
  // came from the range and not from the move.
  Run(Script().Cmd("GetStdMsgVaix", {3, kB}).Cmd("TutorMoveTeachInSlot", {0, 3, 33}).Cmd("End"));
  EXPECT_EQ(Var(kB), ekit::kStdMsgVaix[3]);
  EXPECT_EQ(Get(0, VREN_MOVE1 + 3), 33u);
}

TEST_F(OverlayCommands, TheSeenIndexTheLearnsetAndTheSleepFlagAnswer) {
  // Command 742 looks moves up in the learnset archive, so the file has to be in place before the
  // script runs.
  etest::CopyKitArchives({ekit::kLearnsetArchive});
  Voskzuv *zuv = Save_Voskzuv_Get(fs_->saveData);
  Save_Voskzuv_Init(zuv);
  Voskzuv_SetVrenSeenFlag(zuv, Member(0));
  // gSystem is global and may carry flags from elsewhere; from zero, the check for exactly 8 shows
  // that the command sets that one bit.
  gSystem.sleepDisableFlags = 0;
  Run(Script()
          .Cmd("CheckVrenSeen", {ekit::kSpeciesA, kA})
          .Cmd("CheckVrenSeen", {400, kB})
          .Cmd("742", {0, 4, kC})
          .Cmd("742", {0, 11, kD})
          .Cmd("SysSetSleepFlag", {1})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 1) << "species A learns move 4 at level 10";
  EXPECT_EQ(Var(kD), 0) << "move 11 is species B's";
  EXPECT_EQ(gSystem.sleepDisableFlags, 8);
  Run(Script().Cmd("SysSetSleepFlag", {0}).Cmd("End"));
  EXPECT_EQ(gSystem.sleepDisableFlags, 0);
}

} // namespace e_overlay_script_commands_test

namespace e_overlay_script_commands_test {

struct Shake {
  u16 a, b, c, d;
};
// The wrappers below fill these lists. They live as long as the program, so a test that reads them
// clears them first.
std::vector<Shake> sShakes;
std::vector<std::pair<MapObject *, MapObject *>> sPairs;

} // namespace e_overlay_script_commands_test

extern "C" void __real__ZN3vaz16StartScreenShakeEPNS_11TaskManagerEtttt(TaskManager *, u16, u16, u16, u16);
// The linker's wrap option sends calls here, and the __real_ name reaches the function itself. The
// mangled name spells out the parameter types, so a changed signature needs both names changed
// too.
extern "C" void __wrap__ZN3vaz16StartScreenShakeEPNS_11TaskManagerEtttt(TaskManager *task, u16 a, u16 b, u16 c, u16 d) {
  e_overlay_script_commands_test::sShakes.push_back({a, b, c, d});
  __real__ZN3vaz16StartScreenShakeEPNS_11TaskManagerEtttt(task, a, b, c, d);
}
// This one only records its operands and doesn't pass the call on, so no fly-away is played and
// the field stays as it is.
extern "C" void __wrap__ZN3vaz20StartScriptedFlyAwayEPNS_11TaskManagerEPNS_9MapObjectES3_(TaskManager *, MapObject *first,
                                                                                        MapObject *second) {
  e_overlay_script_commands_test::sPairs.push_back({first, second});
}

namespace e_overlay_script_commands_test {

TEST_F(OverlayCommands, FieldTasksTakeTheirOperandsAndTheScriptGoesOnTheNextFrame) {
  sShakes.clear(), sPairs.clear();
  SetVar(kA, 5);
  // The script is only started here, so that the test can step the frames itself and look at the
  // variables between turns.
  ASSERT_NO_FATAL_FAILURE(Start(Script()
                                    .Cmd("ScreenShake", {kA, 2, 3, 4})
                                    .Cmd("SetVar", {kB, 1})
                                    .Cmd("709")
                                    .Cmd("SetVar", {kC, 1})
                                    .Cmd("775", {ekit::kMapAPersonId, MAP_OBJECT_ID_PLAYER})
                                    .Cmd("775", {ekit::kMapAPersonId, 99})
                                    .Cmd("End")));
  u32 frames = 0;
  while (Var(kB) == 0 && frames++ < 50) MainLoopPass();
  ASSERT_EQ(Var(kB), 1) << "the script never went past the shake";
  // This has to be checked before another pass: kB and 709 belong to the same turn, and kC is set
  // only when the script resumes.
  EXPECT_EQ(Var(kC), 0) << "709 ends the script's turn";
  // 709's picture flashes twice, 25 frames each, before the script goes on.
  u32 flashing = 0;
  while (Var(kC) == 0 && flashing++ < 200) MainLoopPass();
  EXPECT_EQ(Var(kC), 1);
  EXPECT_GE(flashing, 50u) << "the script waited for both flashes";
  // Capturing starts before the script is run to its end, so it catches the message of the second
  // 775, the one naming object 99.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(UntilIdle(50));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(sShakes.size(), 1u);
  EXPECT_EQ(sShakes[0].a, 5) << "a variable's value";
  EXPECT_EQ(sShakes[0].d, 4);
  // A pair is handed on only when both objects are found, so the call with 99 adds no entry.
  ASSERT_EQ(sPairs.size(), 1u) << "the second pair names nobody";
  EXPECT_EQ(sPairs[0].first, MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId));
  EXPECT_EQ(sPairs[0].second, MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER));
  EXPECT_NE(err.find("command 775 names a map object that isn't there"), std::string::npos) << err;
}

} // namespace e_overlay_script_commands_test

namespace e_overlay_script_commands_test {

TEST_F(OverlayCommands, ACourseNameGoesIntoTheScriptsSlotAndTheMultiBattleSetUpEndsTheTurn) {
  etest::CopyKitArchives({ekit::kMessageArchive});
  // The first operand is the message slot to fill and the second the course. Of 0x103 only the low
  // byte counts, which gives course 3.
  ASSERT_NO_FATAL_FAILURE(Start(Script()
                                    .Cmd("BufferDozaduvuroCourseName", {2, 0x103})
                                    .Cmd("BattleTowerSetUpMultiBattle")
                                    .Cmd("SetVar", {kA, 1})
                                    .Cmd("End")));
  auto *format = static_cast<MessageFormat **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_FORMAT));
  u32 frames = 0;
  // The format may not exist in the first frames, so both pointers are tested before the slot is
  // touched and the address is fetched again after each pass.
  while ((!format || !*format || (*format)->slots[2].text->length == 0) && frames++ < 50) {
    MainLoopPass();
    format = static_cast<MessageFormat **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_FORMAT));
  }
  ASSERT_TRUE(format && *format);
  // The text is compared while the script is still waiting, before UntilIdle lets it end.
  const String *slot = (*format)->slots[2].text;
  EXPECT_EQ(std::vector<u16>(String_cstr(slot), String_cstr(slot) + slot->length), ekit::KitName(313, 3))
      << "course 3: the low byte";
  // kA is set by the command right after the set-up, so 0 here and 1 once idle show that the
  // script paused and then went on.
  EXPECT_EQ(Var(kA), 0) << "the set-up ends the script's turn";
  ASSERT_TRUE(UntilIdle(50));
  EXPECT_EQ(Var(kA), 1);
}

} // namespace e_overlay_script_commands_test
