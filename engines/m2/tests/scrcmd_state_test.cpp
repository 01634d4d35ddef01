// The game state, creature and item commands on a machine of their own:
// what they read from the save blocks and what they write back.
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/bag_save.h"
#include "m2/box_save.h"
#include "m2/config.h"
#include "m2/encount_save.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/scrcmd_state.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_state_test {
namespace {

// Calls the command functions one at a time through Run with a list of 16-bit operands, then
// checks the save blocks, the party or the local work values they changed. An operand of 0x8000 to
// 0x8002 names a local work value, and that is where a command leaves its answer. Tests often put
// an odd number such as 7, 9 or 77 there first, so that an answer of 0 is known to have been
// written. State lasts for the length of a test, so later calls and table rows often build on
// earlier ones.
constexpr u16 kVar = 0x8000;  // local work values the cases read back
constexpr u16 kVar2 = 0x8001;
constexpr u16 kVar3 = 0x8002;

// Var returns a reference, so a case can seed a work value and read it back through the same call.
// Party, Member and Card look their data up from the game data at each call, and Param and
// SetParam go through Member, so the slot they are given must hold a creature.
class ScrcmdState : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/0/3");
    UseKitArchive("a/2/0/5");
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  // Runs one command on 16-bit operands.
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  PartyVsk *Member(u32 slot) { return VoskParty_GetVsk(Party(), slot); }
  u32 Param(u32 slot, u32 p) { return VoskParty_GetParam(Member(slot), p, nullptr); }
  void SetParam(u32 slot, u32 p, u32 v) { VoskParty_SetParam(Member(slot), p, &v); }
  // A level-10 creature of the species given to the party; its slot.
  u32 Give(u16 species) {
    EXPECT_EQ(Run(Scrcmd_Voskel_VoskPartyAdd, {kVar, species, 0, 10}), 0u);
    EXPECT_EQ(Var(), 1);
    // The new creature is expected at the end of the party, so its slot is the new count less one:
    // 0 in an empty party, 1 after one egg.
    return VoskParty_GetVskCount(Party()) - 1;
  }
  TrainerGameInfo *Card() { return getTrainerCardData_wrapper(GameData_GetSaveControl(gd_)); }

};

// ---- game state

TEST_F(ScrcmdState, TeleportZonesOutsideOneTo82AreIgnored) {
  // The rows depend on their order: the first sets zone 5, and 0 and 83 must leave that 5
  // standing. 82 and 1 are the two ends of the accepted range.
  struct Case {
    u16 location;
    u16 expect;
  } cases[] = {{5, 5}, {0, 5}, {83, 5}, {82, 82}, {1, 1}};
  for (const Case &c : cases) {
    Run(Scrcmd_GameState_FieldSetTeleportZone, {c.location});
    EXPECT_EQ(GetReturnLocationIdx(gd_), c.expect) << c.location;
  }
}

TEST_F(ScrcmdState, TheKanjiToggleTwiceRestoresTheSetting) {
  void *options = SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), OPTIONS_BLOCK);
  // The setting is compared with its own earlier value, so the case holds whichever way it starts.
  const u32 before = Config_GetKanji(options);
  Run(Scrcmd_GameState_ConfigToggleKanji, {});
  Run(Scrcmd_GameState_ConfigGetKanji, {kVar});
  EXPECT_EQ(Var(), before ^ 1);
  Run(Scrcmd_GameState_ConfigToggleKanji, {});
  EXPECT_EQ(Config_GetKanji(options), before);
}

TEST_F(ScrcmdState, TheCreatureIndexRegistersSeenOnlyInModeZeroAndAnswersNoneForOtherModes) {
  VoskZuvSave *index = GameData_GetVoskzuv(gd_);
  Run(Scrcmd_GameState_VoskZuvRegist, {1, 4});  // mode 1 registers nothing
  EXPECT_FALSE(VoskZuv_IsSeen(index, 4));
  Run(Scrcmd_GameState_VoskZuvRegist, {0, 4});
  EXPECT_TRUE(VoskZuv_IsSeen(index, 4));
  // Species 4 is already seen here, so the 0 for modes 1 and 2 comes from the mode and not from a
  // missing entry.
  struct Case {
    u16 mode;
    u16 expect;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}};
  for (const Case &c : cases) {
    Var() = 7;
    Run(Scrcmd_GameState_VoskZuvIsRegist, {c.mode, 4, kVar});
    EXPECT_EQ(Var(), c.expect) << c.mode;
  }
  Var() = 7;
  Run(Scrcmd_GameState_VoskZuvGetCount, {3, kVar});
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdState, TheHallOfFameIsOpenedOnlyAfterTheChampionFlagAndFreedAgain) {
  Var() = 9;
  // The block count of heap 0 is taken before the command and compared after both calls, so a
  // block left behind on either path shows up.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  Run(Scrcmd_GameState_HOFCheckIntegrity, {kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
  // After it, a save without a hall of fame holds no team; the block is
  // freed again.
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  Var() = 9;
  Run(Scrcmd_GameState_HOFCheckIntegrity, {kVar});
  // This only shows that the 9 was replaced by 0 or 1; which of the two is left open.
  EXPECT_LE(Var(), 1);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

TEST_F(ScrcmdState, SeasonTrainersAndSoftResetGroupsPastTheirTablesReadNone) {
  Run(Scrcmd_GameState_SeasonTrainerGetObjCode, {2, kVar});
  EXPECT_EQ(Var(), 203);
  // Index 7 is the last that reads a trainer; index 8 reads 0 from both look-ups.
  Run(Scrcmd_GameState_SeasonTrainerGetTrainerID, {7, kVar});
  EXPECT_EQ(Var(), 8);
  Run(Scrcmd_GameState_SeasonTrainerGetObjCode, {8, kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_GameState_SeasonTrainerGetTrainerID, {8, kVar});
  EXPECT_EQ(Var(), 0);

  Run(Scrcmd_GameState_SetSoftResetBlocked, {0, 0});  // group 0: the low byte only
  EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(1));
  // Group 0 stays blocked through the next two calls, one with an unknown mode and one with group
  // 4, and mode 1 with group 0 then releases it. Each check therefore relies on the state left by
  // the call before.
  Run(Scrcmd_GameState_SetSoftResetBlocked, {2, 0});  // another mode does nothing
  EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(1));
  Run(Scrcmd_GameState_SetSoftResetBlocked, {1, 4});  // past the groups
  EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(1));
  Run(Scrcmd_GameState_SetSoftResetBlocked, {1, 0});
  EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(1));
}

TEST_F(ScrcmdState, StartMenuItemsAreUnlockedBeforeTheyAreSelected) {
  Run(Scrcmd_GameState_StartMenuUnlockItem, {2});
  Run(Scrcmd_GameState_StartMenuIsItemUnlocked, {2, kVar});
  Run(Scrcmd_GameState_StartMenuIsItemSelected, {2, kVar2});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Var(kVar2), 0);
  // Unlocking alone leaves the item unselected. The added flags 3 contain the bit the selected
  // query looks at.
  TrainerGameInfo_AddStartMenuItemFlags(Card(), 2, 3);
  Run(Scrcmd_GameState_StartMenuIsItemSelected, {2, kVar2});
  EXPECT_EQ(Var(kVar2), 1);
  Run(Scrcmd_GameState_StartMenuIsItemUnlocked, {3, kVar});
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdState, BadgesAndTheBattleLossStopTheMachine) {
  Run(Scrcmd_GameState_TrainerCardAddBadge, {3});
  Run(Scrcmd_GameState_TrainerCardHasBadge, {kVar, 3});
  Run(Scrcmd_GameState_TrainerCardGetBadgeCount, {kVar2});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Var(kVar2), 1);
  // Set to running first, so that the stopped state below can only come from the command.
  vm_->state = VM_STATE_RUNNING;
  EXPECT_EQ(Run(Scrcmd_GameState_CallTrainerLose, {}), 1u);
  EXPECT_EQ(vm_->state, VM_STATE_STOPPED);
}

// ---- creatures

TEST_F(ScrcmdState, EggsReadAsSpecies650AndAreNotFoundBySpecies) {
  Run(Scrcmd_Voskel_VoskPartyAddEgg, {kVar, 4, 0});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Voskel_VoskPartyGetSpecies, {kVar, 0});
  EXPECT_EQ(Var(), SPECIES_EGG);
  Run(Scrcmd_Voskel_VoskPartyIsEgg, {kVar, 0});
  EXPECT_EQ(Var(), 1);
  // The egg was made from species 4 and sits in slot 0, yet the search for 4 must fail and keep
  // this 9. A script must therefore read the found value before the slot.
  Var(kVar3) = 9;
  Run(Scrcmd_Voskel_VoskPartyFindBySpecies, {4, kVar2, kVar3});
  EXPECT_EQ(Var(kVar2), 0);
  EXPECT_EQ(Var(kVar3), 9);  // the slot is left alone
  Run(Scrcmd_Voskel_VoskPartyGetHappiness, {kVar, 0});
  EXPECT_EQ(Var(), 0);
  const u32 slot = Give(4);
  Run(Scrcmd_Voskel_VoskPartyFindBySpecies, {4, kVar2, kVar3});
  EXPECT_EQ(Var(kVar2), 1);
  EXPECT_EQ(Var(kVar3), slot);
  // One, not two: the egg of the same species is left out of the count.
  Run(Scrcmd_Voskel_VoskPartyGetCountBySpecies, {4, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Voskel_VoskPartyGetSpecies, {kVar, 5});  // no member
  EXPECT_EQ(Var(), 0);
}

// The story character's creature: its owner's id, the asked sex, the
// hidden ability from ability value 2, the nature, full friendship and the
// story bit; the same request gives the same personality.
TEST_F(ScrcmdState, TheStoryCharactersCreatureHasItsOwnerSexAbilityAndMarks) {
  // Ability value 2 gives ability 34 with the hidden mark set, while values 0 and 1 both give 65
  // for species 90 with the mark clear. The last two rows differ only in ability value and sex.
  struct Case {
    u16 species, level, nature, ability, gender;
    u32 sex, abilityId, hidden;
  } cases[] = {
      {1, 30, 7, 2, 1, 1, 34, 1},  // species 1 is mostly male: a female is asked for
      {90, 12, 20, 0, 0, 0, 65, 0},
      {90, 12, 20, 1, 1, 1, 65, 0},
  };
  const u32 slot = VoskParty_GetVskCount(Party());
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " ability " << c.ability << " gender " << c.gender);
    u32 pid[2];
    // Each request is made twice and the two personalities are compared after the loop. The
    // creature is removed at the end of each round, so the second one lands in the same slot and
    // the party does not fill up over the rows.
    for (u32 &p : pid) {
      Var() = 0;
      Run(Scrcmd_Voskel_VoskPartyAddOrlVosk, {kVar, c.species, c.level, c.nature, c.ability, c.gender});
      // Stops before the reads below, which need a member in the slot.
      ASSERT_EQ(Var(), 1);
      ASSERT_EQ(VoskParty_GetVskCount(Party()), slot + 1);
      p = Param(slot, 0);
      EXPECT_EQ(Param(slot, 7), VSK_QUORV_TRAINER_ID);
      EXPECT_EQ(Param(slot, 158), c.level);
      EXPECT_EQ(VoskParty_GetSex(Member(slot)), c.sex);
      EXPECT_EQ(Param(slot, 10), c.abilityId);
      EXPECT_EQ(Param(slot, 113), c.hidden);
      EXPECT_EQ(Param(slot, 112), c.nature);
      EXPECT_EQ(Param(slot, 9), 255u);
      EXPECT_EQ(Param(slot, 178), 1u);
      EXPECT_FALSE(QVL_UtilPIDIsRare(VSK_QUORV_TRAINER_ID, p));
      VoskParty_RemoveVsk(Party(), slot);
    }
    EXPECT_EQ(pid[0], pid[1]) << "a fixed personality";
  }
}

TEST_F(ScrcmdState, FriendshipIsSetAddedAndTakenWithinItsRange) {
  const u32 slot = Give(1);
  // Mode 0 sets, 1 adds, 2 takes away, and 3 changes nothing. Results are held to 0 to 255: 250 +
  // 10 gives 255, 5 - 10 gives 0, and setting 300 gives 255.
  struct Case {
    u16 start, amount, mode, expect;
  } cases[] = {{250, 10, 1, 255}, {5, 10, 2, 0}, {5, 3, 2, 2}, {10, 300, 0, 255},
               {10, 40, 0, 40},  {10, 40, 3, 10}, {100, 5, 1, 105}};
  for (const Case &c : cases) {
    SetParam(slot, 9, c.start);
    Run(Scrcmd_Voskel_VoskPartyAdjustHappiness, {(u16)slot, c.amount, c.mode});
    EXPECT_EQ(Param(slot, 9), c.expect) << c.start << " " << c.amount << " " << c.mode;
  }
}

TEST_F(ScrcmdState, DeletingAMoveMovesTheLaterOnesUpAndIndexFourLearnsNothing) {
  const u32 slot = Give(1);
  for (u32 i = 0; i < 4; i++) VoskParty_SetMove(Member(slot), 10 + i, i);
  // Moves are parameters 54 to 57 and their points 58 to 61, so 60 and 61 belong to the third and
  // fourth moves. They are kept here because the deletion must carry them along with their moves.
  const u32 pp3 = Param(slot, 60), pp4 = Param(slot, 61);
  Run(Scrcmd_Voskel_VoskPartyLearnMove, {(u16)slot, 4, 33});
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Param(slot, 54 + i), 10 + i);
  // Move 0 deletes the one at the given index: 10, 11, 12, 13 becomes 10, 12, 13, 0. The points
  // shift in step, so the third move's points end up at 59 and the last place is cleared.
  Run(Scrcmd_Voskel_VoskPartyLearnMove, {(u16)slot, 1, 0});
  EXPECT_EQ(Param(slot, 54), 10u);
  EXPECT_EQ(Param(slot, 55), 12u);
  EXPECT_EQ(Param(slot, 56), 13u);
  EXPECT_EQ(Param(slot, 57), 0u);
  EXPECT_EQ(Param(slot, 59), pp3);
  EXPECT_EQ(Param(slot, 60), pp4);
  EXPECT_EQ(Param(slot, 61), 0u);
  Run(Scrcmd_Voskel_VoskPartyGetMoveCount, {kVar, (u16)slot});
  EXPECT_EQ(Var(), 3);
  Run(Scrcmd_Voskel_VoskPartyLearnMove, {(u16)slot, 5, 33});  // taught as the last move
  EXPECT_EQ(Param(slot, 57), 33u);
  Run(Scrcmd_Voskel_VoskPartyHasMoveAny, {kVar, 33});
  EXPECT_EQ(Var(), slot);
  // Move 11 was deleted above. A move nobody knows answers 6, one past the last party slot, since
  // 0 is a valid slot.
  Run(Scrcmd_Voskel_VoskPartyHasMoveAny, {kVar, 11});
  EXPECT_EQ(Var(), 6);
}

TEST_F(ScrcmdState, TheFullPartyTakesNoMoreAndCountsItsFreePlaces) {
  // One egg and five hatched creatures fill the party. Mode 0 then counts 6 in all, mode 1 the 5
  // that are not eggs, mode 3 answers 1 and mode 5 the 0 free places; the unknown mode 9 also
  // answers 0.
  Run(Scrcmd_Voskel_VoskPartyAddEgg, {kVar, 1, 0});
  for (int i = 0; i < 5; i++) Give(1);
  struct Case {
    u16 mode, expect;
  } cases[] = {{0, 6}, {1, 5}, {3, 1}, {5, 0}, {9, 0}};
  for (const Case &c : cases) {
    Var() = 77;
    Run(Scrcmd_Voskel_VoskPartyGetCount, {kVar, c.mode});
    EXPECT_EQ(Var(), c.expect) << c.mode;
  }
  Run(Scrcmd_Voskel_VoskPartyAdd, {kVar, 1, 0, 5});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Voskel_VoskPartyAddEgg, {kVar, 1, 0});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 6u);
}

TEST_F(ScrcmdState, BoxesCountTheirFreePlacesUpTo720) {
  Run(Scrcmd_Voskel_BoxAddEx, {kVar, 1, 0, 5, 7, 7, 7, 0, 4});  // modes past 2 are drawn at random
  EXPECT_EQ(Var(), 1);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd_);
  PartyVsk *c = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
  // One creature is already in the boxes, so the loop starts at 1 and brings the total to 700.
  // Mode 5 then answers 720 - 700 = 20.
  for (int i = 1; i < 700; i++) BoxSaveAccessor_InsertVsk(boxes, VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  Run(Scrcmd_Voskel_BoxGetCount, {kVar, 5});
  EXPECT_EQ(Var(), 20);
  Run(Scrcmd_Voskel_BoxGetCount, {kVar, 0});
  EXPECT_EQ(Var(), 700);
  Run(Scrcmd_Voskel_BoxGetCount, {kVar, 4});
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdState, MoneyIsCappedAndNeverBelowZero) {
  Run(Scrcmd_Voskel_MoneySub, {60000});
  EXPECT_EQ(getCash(Card()), 0u);
  // 160 times 65535 is 10485600, enough to pass the cap of 9999999 from an empty purse.
  for (int i = 0; i < 160; i++) Run(Scrcmd_Voskel_MoneyAdd, {65535});
  EXPECT_EQ(getCash(Card()), 9999999u);
  Run(Scrcmd_Voskel_MoneyCheck, {kVar, 65535});
  EXPECT_EQ(Var(), 1);
}

TEST_F(ScrcmdState, ListedParametersAreReadAndIndividualValuesSetWithinTheirCap) {
  const u32 slot = Give(1);
  SetParam(slot, 9, 123);
  Run(Scrcmd_Voskel_VoskPartyGetParam, {kVar, (u16)slot, 9});
  EXPECT_EQ(Var(), 123);
  Run(Scrcmd_Voskel_VoskPartyGetParam, {kVar, (u16)slot, 5});  // not listed
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Voskel_VoskPartySetIV, {(u16)slot, 70, 31});
  EXPECT_EQ(Param(slot, 70), 31u);
  // 31 is the highest value taken; after a request for 32 the parameter still reads 31.
  Run(Scrcmd_Voskel_VoskPartySetIV, {(u16)slot, 70, 32});
  EXPECT_EQ(Param(slot, 70), 31u);
  Run(Scrcmd_Voskel_VoskPartyIsOriginGame, {kVar, (u16)slot});
  EXPECT_EQ(Var(), 1);
  // The origin check compares the owner's id, so a change of one is enough to make the creature
  // foreign.
  SetParam(slot, 7, Param(slot, 7) + 1);
  Run(Scrcmd_Voskel_VoskPartyIsOriginGame, {kVar, (u16)slot});
  EXPECT_EQ(Var(), 0);
  SetParam(slot, 149, 124);
  Run(Scrcmd_Voskel_VoskPartyIsFromLunvaneForest, {kVar, (u16)slot, 3});
  EXPECT_EQ(Var(), 1);
  // Place 3 matched the 124 set above. Index 9 falls back to place 0, which does not match it, so
  // the answer is 0.
  Run(Scrcmd_Voskel_VoskPartyIsFromLunvaneForest, {kVar, (u16)slot, 9});  // past the places: place 0
  EXPECT_EQ(Var(), 0);
}

// ---- items

TEST_F(ScrcmdState, TheBagTakesAndGivesItemsAndCountsEachMachineOnce) {
  Run(Scrcmd_Item_ItemAdd, {328, 5, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Item_ItemAdd, {330, 1, kVar});
  Run(Scrcmd_Item_ItemAdd, {20, 3, kVar});
  // Five of item 328 and one of item 330 count as 2, because kinds are counted and not copies.
  // Item 20 is no machine and adds nothing.
  Run(Scrcmd_Item_ItemGetTMCount, {kVar});
  EXPECT_EQ(Var(), 2);
  Run(Scrcmd_Item_ItemCheckAmount, {328, 6, kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Item_ItemSub, {328, 2, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Item_ItemGetCount, {328, kVar});
  EXPECT_EQ(Var(), 3);
  Run(Scrcmd_Item_ItemIsTMHM, {328, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Item_ItemIsTMHM, {20, kVar});
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdState, CollectorPricesAreTheFirstListedAndCutTo16BitsOnlyWhenWritten) {
  // Price 70000 does not fit a 16-bit work value, so the script reads 70000 - 65536 = 4464. An
  // item not priced in the group, or a group past the table, reads 0.
  struct Case {
    u16 item, group, expect;
  } cases[] = {{50, 0, 1000}, {51, 0, 70000 & 0xFFFF}, {53, 0, 0}, {60, 1, 500}, {50, 1, 0}, {50, 8, 0}};
  for (const Case &c : cases) {
    Var() = 9;
    Run(Scrcmd_Misc_ItemCollectorGetPrice, {c.item, c.group, kVar});
    EXPECT_EQ(Var(), c.expect) << c.item << " " << c.group;
  }
  TrainerGameInfo *card = Card();
  // The sale pays the full 70000 and not the shortened 4464 a script would read. Selling item 53,
  // whose price is 0, then leaves the money as it was.
  Run(Scrcmd_Misc_ItemCollectorSell, {51, 0});
  EXPECT_EQ(getCash(card), 70000u);
  Run(Scrcmd_Misc_ItemCollectorSell, {53, 0});
  EXPECT_EQ(getCash(card), 70000u);
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  Run(Scrcmd_Misc_ItemCollectorCheckGroup, {0, kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Item_ItemAdd, {52, 1, kVar2});
  Run(Scrcmd_Misc_ItemCollectorCheckGroup, {0, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Misc_ItemCollectorCheckGroup, {1, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks + 0);  // the lists are freed again
}

TEST_F(ScrcmdState, TheRepelIsRearmedOnlyOnceItHasRunOut) {
  EncountSave *save = SaveControl_GetEncountSave(GameData_GetSaveControl(gd_));
  BagSaveData *bag = GameData_GetBag(gd_);
  // Two are put in, so that a rearm shows as one taken and one left, while a refusal leaves both.
  BagSave_AddItem(bag, 77, 2);
  EncountSave_SetUsedRepelItemID(save, 77);
  EncountSave_SetRepelSteps(save, 3);
  Var() = 0;
  Run(Scrcmd_Encount_RepelRearm, {kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(BagSave_GetItemCountByID(bag, 77), 2u);
  EncountSave_SetRepelSteps(save, 0);
  Run(Scrcmd_Encount_RepelRearm, {kVar});
  EXPECT_EQ(Var(), 77);
  EXPECT_EQ(BagSave_GetItemCountByID(bag, 77), 1u);
  EncountSave_SetUsedRepelItemID(save, 78);  // not a repel
  // Cleared again, so that steps set by the rearm above cannot be the reason this one is refused.
  EncountSave_SetRepelSteps(save, 0);
  Var() = 0;
  Run(Scrcmd_Encount_RepelRearm, {kVar});
  EXPECT_EQ(Var(), 0);
}

} // namespace
}  // namespace scrcmd_state_test
