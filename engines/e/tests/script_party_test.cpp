// The party creature commands on the kit's continued game (species A at
// level 10 knowing moves 2-5, B at level 7 knowing move 11): gifts up to a
// full party, friendship with its modifiers, searches and counts, slots
// and indexes past their ranges, mail, and the prize rows.
#include "e/map_header.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/ribbons.h"
#include "e/save_data.h"
#include "e/voskel.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_party_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083, kE = 0x4084;

// Both readers and writers reach the party through the save on each call, so no creature pointer
// is held over a script run that may add or remove members.
class ScriptParty : public etest::ScriptCommands {
 protected:
  Party *ThePartyOf() { return SaveArray_Party_Get(fs_->saveData); }
  Vren *Member(u32 slot) { return Party_GetVrenByIndex(ThePartyOf(), slot); }
  u32 Get(u32 slot, u32 field) { return GetVrenData(Member(slot), field, nullptr); }
  // SetVrenData takes the value by address, so this serves number fields of up to 32 bits and not
  // text such as a nickname.
  void Put(u32 slot, u32 field, u32 value) { SetVrenData(Member(slot), field, &value); }
};

TEST_F(ScriptParty, FriendshipGainsItsModifiersOnlyWhenSomethingIsAdded) {
  // A creature whose met place equals this section earns one extra point; here + 1 stands for
  // having been met elsewhere.
  const u32 here = MapHeader_GetMapSec((u32)fs_->location->mapId);
  // A gain of 10 on 100 gives 110, ball 11 makes it 111 and being met here 112. From 250 the same
  // 12 points would reach 262 and stop at 255. A gain of 0 earns no modifier. A loss ignores them:
  // 200 - 30 is 170, and 20 - 30 stops at 0.
  const struct {
    u32 friendship, ball, metAt;
    Script script;
    u32 want;
  } cases[] = {
      {100, 4, here + 1, Script().Cmd("VrenAddFriendship", {10, 0}), 110},
      {100, 11, here + 1, Script().Cmd("VrenAddFriendship", {10, 0}), 111},
      {100, 11, here, Script().Cmd("VrenAddFriendship", {10, 0}), 112},
      {250, 11, here, Script().Cmd("VrenAddFriendship", {10, 0}), 255},
      {100, 11, here, Script().Cmd("VrenAddFriendship", {0, 0}), 100},
      {20, 11, here, Script().Cmd("VrenSubtractFriendship", {30, 0}), 0},
      {200, 11, here, Script().Cmd("VrenSubtractFriendship", {30, 0}), 170},
  };
  for (const auto &c : cases) {
    // The trace number names the row: 100 wanting 112 shows as 10112, and no two rows share a
    // number.
    SCOPED_TRACE(c.friendship * 100 + c.want);
    // The same creature serves each row, so all three fields are set again before the script runs.
    Put(0, VREN_FRIENDSHIP, c.friendship);
    Put(0, VREN_BALL, c.ball);
    Put(0, VREN_EGG_LOCATION2, c.metAt);
    Run(Script(c.script).Cmd("VrenGetFriendship", {kA, 0}).Cmd("End"));
    EXPECT_EQ(Get(0, VREN_FRIENDSHIP), c.want);
    EXPECT_EQ(Var(kA), c.want);
  }
}

TEST_F(ScriptParty, SearchesAndCountsOverTheParty) {
  // Creature A holds move 4 and creature B holds move 11 as its only move, which gives the answers
  // 1 for the slot, the check and the count. A failed search answers 6, one more than the last
  // possible slot.
  Run(Script()
          .Cmd("GetPartyCount", {kA})
          .Cmd("GetPartySlotWithMove", {kB, 11})
          .Cmd("GetPartySlotWithMove", {kC, 99})
          .Cmd("VrenHasMove", {kD, 4, 0})
          .Cmd("CountVrenMoves", {kE, 1})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 2);
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Var(kC), 6) << "no creature knows it";
  EXPECT_EQ(Var(kD), 1);
  EXPECT_EQ(Var(kE), 1);

  Put(1, VREN_HP, 0);
  // PartyVrenIsMine below takes its slot from kD, which still holds 1 from the move check, so it
  // is set back to slot 0 first.
  SetVar(kD, 0);
  // A first owner whose id shares the low half with the player's counts as
  // the player's own.
  PlayerProfile_SetTrainerID(Save_PlayerData_GetProfile(fs_->saveData), ekit::kKitOtId + 0x30000);
  Run(Script()
          .Cmd("CountAliveVrens", {kA, 0})
          .Cmd("PartyVrenIsMine", {kD, kB})
          .Cmd("GetPartySlotWithSpecies", {kC, ekit::kSpeciesB})
          .Cmd("GetPartyLeadAlive", {kE})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 0) << "the only healthy creature is the one left out";
  EXPECT_EQ(Var(kB), 0) << "the player's own";
  EXPECT_EQ(Var(kC), 1);
  // Slot 0 still has HP while slot 1 was put at 0.
  EXPECT_EQ(Var(kE), 0);

  // Species 0 asks whether two creatures share a species.
  Run(Script().Cmd("CountPartyVrensOfSpecies", {kA, 0}).Cmd("GiveVren", {ekit::kSpeciesA, 5, 0, 0, 0, kB}).Cmd("CountPartyVrensOfSpecies", {kC, 0}).Cmd("CountPartyVrensOfSpecies", {kD, ekit::kSpeciesA}).Cmd("End"));
  // The first count sees one A and one B and finds no pair. After the gift of a second A the same
  // question answers 1, and asking for species A itself counts 2.
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Var(kC), 1);
  EXPECT_EQ(Var(kD), 2);
}

TEST_F(ScriptParty, GiftsStopAtAFullPartyAndEggsAreCountedApart) {
  // The egg lands in slot 2 behind the two creatures, so the party is three strong with one egg.
  Run(Script()
          .Cmd("GiveEgg", {ekit::kSpeciesA, 0})
          .Cmd("PartyCountEgg", {kA})
          .Cmd("PartyCountNotEgg", {kB})
          .Cmd("GetPartyVrenSpecies", {2, kC})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 2);
  EXPECT_EQ(Var(kC), 0) << "an egg's species reads 0";
  // Three more gifts take the party from 3 to its limit of 6.
  for (u32 i = 0; i < 3; i++) Run(Script().Cmd("GiveVren", {ekit::kSpeciesB, 3, 0, 0, 0, kD}).Cmd("End"));
  EXPECT_EQ(Party_GetCount(ThePartyOf()), 6u);
  // An accepted gift writes 1, so the 0 read from kD below is the refusal. The egg command has no
  // result variable, and only the unchanged count shows that it was refused.
  Run(Script().Cmd("GiveVren", {ekit::kSpeciesB, 3, 0, 0, 0, kD}).Cmd("GiveEgg", {ekit::kSpeciesA, 0}).Cmd("End"));
  EXPECT_EQ(Var(kD), 0);
  EXPECT_EQ(Party_GetCount(ThePartyOf()), 6u);
  // Slot 2 is the egg's. The egg count falling to 0 shows that the right member left, and 6 - 1
  // leaves 5.
  Run(Script().Cmd("ReturnLoanVren", {2}).Cmd("PartyCountEgg", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Party_GetCount(ThePartyOf()), 5u);
}

TEST_F(ScriptParty, SlotsAndIndexesPastTheirRangesReadZeroAndChangeNothing) {
  // Starting from 7 proves that the commands wrote the zeros read below, as an untouched variable
  // would still hold 7.
  SetVar(kA, 7), SetVar(kB, 7), SetVar(kC, 7);
  testing::internal::CaptureStderr();
  // Each argument is the first one out of range: slot 2 of a party of two, move 4 of 0-3 and
  // contest value 6 of 0-5.
  Run(Script()
          .Cmd("VrenGetFriendship", {kA, 2})
          .Cmd("SetVrenMove", {0, 4, 33})
          .Cmd("VrenGetMove", {kB, 0, 4})
          .Cmd("VrenAddContestValue", {0, 6, 50})
          .Cmd("VrenGetContestValue", {0, 6, kC})
          .Cmd("ReturnLoanVren", {2})
          .Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 0);
  EXPECT_EQ(Party_GetCount(ThePartyOf()), 2u);
  // Creature A's last move is still 5, so the write to index 4 did not land on its neighbour.
  EXPECT_EQ(Get(0, VREN_MOVE1 + 3), 5u);
  EXPECT_NE(err.find("party slot 2 is past the party's 2"), std::string::npos) << err;

  // Contest value 5 at its top keeps every value where it is; below it a
  // raise stops at 255.
  Put(0, VREN_CONTEST1 + 5, 255);
  Put(0, VREN_CONTEST1 + 1, 10);
  Run(Script().Cmd("VrenAddContestValue", {0, 1, 50}).Cmd("End"));
  EXPECT_EQ(Get(0, VREN_CONTEST1 + 1), 10u);
  Put(0, VREN_CONTEST1 + 5, 254);
  // With value 5 at 254 the first raise takes value 1 from 10 to 60. The second would take value 5
  // to 304 and stops at 255. The third then finds value 5 at its top and leaves value 1 at 60.
  Run(Script().Cmd("VrenAddContestValue", {0, 1, 50}).Cmd("VrenAddContestValue", {0, 5, 50}).Cmd("VrenAddContestValue", {0, 1, 50}).Cmd("End"));
  EXPECT_EQ(Get(0, VREN_CONTEST1 + 5), 255u);
  EXPECT_EQ(Get(0, VREN_CONTEST1 + 1), 60u);
}

TEST_F(ScriptParty, MailIsTakenOnlyFromAMailItemAndPrizesReadTheirRows) {
  Put(0, VREN_HELD_ITEM, 50);
  Put(1, VREN_HELD_ITEM, 137);
  // Item 137 passes the mail check and item 50 does not, so only slot 1 is emptied. The search for
  // 137 comes last, when no member holds it any more.
  Run(Script()
          .Cmd("LuloCheck", {kA, 0, 0})
          .Cmd("LuloCheck", {kB, 1, 0})
          .Cmd("VrenGiveMail", {0})
          .Cmd("VrenGiveMail", {1})
          .Cmd("VrenHasItem", {137, kC})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Get(0, VREN_HELD_ITEM), 50u);
  EXPECT_EQ(Get(1, VREN_HELD_ITEM), 0u);
  EXPECT_EQ(Var(kC), 0);

  // Row 18 is the last one, its price 18 steps of 100 above the first; row 19 is the first past
  // the end.
  Run(Script().Cmd("GetQKKvPrizeItemIDAndCost", {18, kA, kB}).Cmd("GetQKKvPrizeItemIDAndCost", {19, kC, kD}).Cmd("End"));
  EXPECT_EQ(Var(kA), ekit::kGameCornerPrizeItem0 + 18);
  EXPECT_EQ(Var(kB), ekit::kGameCornerPrice0 + 1800);
  EXPECT_EQ(Var(kC), 0) << "a row past the table";
  EXPECT_EQ(Var(kD), 0);
}

// Ribbons through their table's fields: a party count takes each ribbon
// once and leaves eggs out; a ribbon past the table has no field, so it
// reads 0 and writes nothing (least of all the personality, field 0).
TEST_F(ScriptParty, RibbonsAreHeldByTheirFieldsAndCountedOnceOverTheParty) {
  const u32 personality = Get(1, 0);
  testing::internal::CaptureStderr();
  // Slot 0 receives ribbons 3 and 70, slot 1 receives 3 and 40, and 80 is refused.
  Run(Script()
          .Cmd("GiveRibbon", {0, 3})
          .Cmd("GiveRibbon", {0, 70})
          .Cmd("GiveRibbon", {1, 3})
          .Cmd("GiveRibbon", {1, 40})
          .Cmd("GiveRibbon", {1, 80})
          .Cmd("VrenHasRibbon", {kA, 0, 70})
          .Cmd("VrenHasRibbon", {kB, 0, 40})
          .Cmd("VrenGetRibbonCount", {kC, 1})
          .Cmd("GetPartyRibbonCount", {kD})
          .Cmd("VrenHasRibbon", {kE, 1, 80})
          .Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 2) << "ribbon 80 was not given";
  EXPECT_EQ(Var(kD), 3) << "ribbons 3, 40 and 70, 3 once";
  EXPECT_EQ(Var(kE), 0);
  // Reading the field directly checks the gift without relying on VrenHasRibbon.
  EXPECT_EQ(Get(0, sRibbonInfo[70].field), 1u);
  EXPECT_EQ(Get(1, 0), personality);
  EXPECT_NE(err.find("ribbon 80 has no field"), std::string::npos) << err;

  // An egg's ribbons are its own, never the party's.
  Put(1, VREN_IS_EGG, 1);
  // Without creature B the party is left with ribbons 3 and 70 from slot 0, while B's own count
  // still gives 3 and 40.
  Run(Script().Cmd("GetPartyRibbonCount", {kD}).Cmd("VrenGetRibbonCount", {kC, 1}).Cmd("End"));
  EXPECT_EQ(Var(kD), 2);
  EXPECT_EQ(Var(kC), 2);
}

} // namespace e_script_party_test
