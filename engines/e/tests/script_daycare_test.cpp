// The day care's commands run as map A's script on the kit's continued
// game: a creature put in and taken out with its price and growth, the
// egg's state, the yard's two walking objects, and a creature made ready
// for storage with its orb going back to the bag.
#include <string>

#include "e/bag.h"
#include "e/breeding.h"
#include "e/daycare.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/species_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/walking_companion.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_daycare_test {

constexpr u16 kA = 0x4080, kB = 0x4081;

class ScriptDaycare : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive,
                            ekit::kMoveArchive});
    daycare_ = Save_Daycare_Get(fs_->saveData);
    party_ = SaveArray_Party_Get(fs_->saveData);
  }
  // A party creature of `species` at `level` added at the end; its slot.
  u32 Add(u32 species, u32 level) {
    Vren *vren = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(vren, species, level, 0, FALSE, 0, 0, 0);
    EXPECT_TRUE(Party_AddVren(party_, vren));
    Heap_Free(vren);
    return Party_GetCount(party_) - 1;
  }
  u16 Ask(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
  u32 Species(u32 place) {
    return GetBoxVrenData(DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare_, place)), BOX_VREN_SPECIES, nullptr);
  }
  // The party cut to its lead.
  void LeadOnly() {
    while (Party_GetCount(party_) > 1) Party_RemoveVren(party_, Party_GetCount(party_) - 1);
  }
  Daycare *daycare_ = nullptr;
  Party *party_ = nullptr;
};

// In and out: one creature stored is state 2, two are 3; the price of one
// that gained no level is 100 (the kit names species 0-11), each level gained adds 100; 372 with only
// place 0 names place 0's; the withdrawal gives the species and compacts.
TEST_F(ScriptDaycare, CreaturesGoInAndComeOutWithTheirPriceAndGrowth) {
  LeadOnly();
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 0);
  const u32 slot = Add(ekit::kSpeciesA, 5);
  const u32 exp = 1000;  // level 10 of the kit's growth rate 0
  SetVrenData(Party_GetVrenByIndex(party_, slot), VREN_EXPERIENCE, &exp);
  CalcVrenLevelAndStats(Party_GetVrenByIndex(party_, slot));
  Run(Script().Cmd("PutVrenInDaycare", {(u16)slot}).Cmd("End"));
  EXPECT_EQ(Party_GetCount(party_), 1u);
  EXPECT_EQ(Species(0), ekit::kSpeciesA);
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 2);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareWithdrawCost", {kA, 0})), 100);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareVrenGrowth", {kA, 0})), 0);
  EXPECT_EQ(Ask(Script().Cmd("GetTailDaycareVrenSpeciesAndNick", {kA})), ekit::kSpeciesA);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareVrenGrowth", {kA, 1})), 0) << "an empty place";

  DaycareVren *place0 = Save_Daycare_GetVrenX(daycare_, 0);
  DaycareVren_AddSteps(place0, 800);  // 1800 experience: level 12
  const u32 grown = DaycareVren_CalcLevelGrowth(place0);
  ASSERT_EQ(grown, 2u);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareWithdrawCost", {kA, 0})), 100 + 100 * grown);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareVrenGrowth", {kA, 0})), grown);
  Run(Script().Cmd("BufferDaycareVrenStats", {0, 1, 2, 0}).Cmd("BufferDaycareVrenNicks").Cmd("End"));

  Run(Script().Cmd("PutVrenInDaycare", {(u16)Add(7, 10)}).Cmd("End"));
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 3);
  EXPECT_EQ(Ask(Script().Cmd("GetTailDaycareVrenSpeciesAndNick", {kA})), 7);
  EXPECT_EQ(Ask(Script().Cmd("RetrieveDaycareVren", {kA, 0})), ekit::kSpeciesA);
  EXPECT_EQ(Party_GetCount(party_), 2u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 1), VREN_LEVEL, nullptr), 12u);
  EXPECT_EQ(Species(0), 7u) << "place 0 filled first";
  EXPECT_EQ(Species(1), 0u);
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 2);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// What would lose a creature is refused with a line: taking into a full
// party, putting into a full day care, a place past 1, a party slot past
// the party, an empty place.
TEST_F(ScriptDaycare, NothingIsLostOnAFullPartyOrAFullDaycare) {
  LeadOnly();
  while (Party_GetCount(party_) < 3) Add(16, 3);
  Run(Script().Cmd("PutVrenInDaycare", {1}).Cmd("PutVrenInDaycare", {1}).Cmd("End"));
  ASSERT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 3);
  const u32 count = Party_GetCount(party_);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("PutVrenInDaycare", {0}).Cmd("PutVrenInDaycare", {9}).Cmd("End"));
  EXPECT_EQ(Party_GetCount(party_), count);
  while (Party_GetCount(party_) < 6) Add(16, 3);
  EXPECT_EQ(Ask(Script().Cmd("RetrieveDaycareVren", {kA, 0})), 0xBEEF);
  EXPECT_EQ(Ask(Script().Cmd("RetrieveDaycareVren", {kA, 2})), 0xBEEF);
  EXPECT_EQ(Ask(Script().Cmd("BufferDaycareWithdrawCost", {kA, 7})), 0xBEEF);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 373 puts a creature into a full day care"), std::string::npos) << err;
  EXPECT_NE(err.find("command 373 puts in a party slot past the party"), std::string::npos) << err;
  EXPECT_NE(err.find("command 361 takes a creature into a full party"), std::string::npos) << err;
  EXPECT_NE(err.find("command 361 names a day-care place past 1"), std::string::npos) << err;
  EXPECT_NE(err.find("command 367 names a day-care place past 1"), std::string::npos) << err;
  EXPECT_EQ(Species(0), 16u);
  EXPECT_EQ(Species(1), 16u);
  Party_RemoveVren(party_, 5);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("RetrieveDaycareVren", {kA, 1}).Cmd("RetrieveDaycareVren", {kB, 1}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 361 takes from an empty day-care place"), std::string::npos);
  EXPECT_EQ(Var(kA), 16);
  EXPECT_EQ(Party_GetCount(party_), 6u);
}

// A waiting egg is state 1 even with two creatures stored; reset clears it.
TEST_F(ScriptDaycare, AWaitingEggComesFirst) {
  LeadOnly();
  while (Party_GetCount(party_) < 3) Add(16, 3);
  Run(Script().Cmd("PutVrenInDaycare", {1}).Cmd("PutVrenInDaycare", {1}).Cmd("End"));
  EXPECT_EQ(Ask(Script().Cmd("CheckDaycareEgg", {kA})), 0);
  Save_Daycare_SetEggPID(daycare_, 0x12345678);
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("CheckDaycareEgg", {kA})), 1);
  Run(Script().Cmd("ResetDaycareEgg").Cmd("End"));
  EXPECT_EQ(Save_Daycare_GetEggPID(daycare_), 0u);
  EXPECT_EQ(Save_Daycare_GetEggCycleCounter(daycare_), 0u);
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareState", {kA})), 3);
  EXPECT_EQ(Ask(Script().Cmd("GetDaycareCompatibility", {kA})), Save_Daycare_CalcCompatibility(daycare_));
}

// The yard shows the stored creatures as objects 250 (8, 5) and 251
// (10, 9) with their companion sprites; rebuilt, an empty day care shows
// none. (The kit draws the companion's first sprite.)
TEST_F(ScriptDaycare, TheYardShowsTheStoredCreatures) {
  LeadOnly();
  u32 species = 1;
  while (FollowVren_GetSpriteID(species, 0, 0) != ekit::kObjectCompanionSprite ||
         FollowVren_GetSpriteID(species, 0, 1) != ekit::kObjectCompanionSprite)
    ASSERT_LT(++species, 494u);
  while (Party_GetCount(party_) < 3) Add(species, 3);
  Run(Script().Cmd("PutVrenInDaycare", {1}).Cmd("UpdateDaycareVrenObjects").Cmd("End"));
  MapObjectManager *objects = fs_->mapObjectManager;
  MapObject *first = MapObjectManager_GetFirstActiveObjectByID(objects, 250);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(objects, 251), nullptr);
  EXPECT_EQ(MapObject_GetXCoord(first), 8);
  EXPECT_EQ(MapObject_GetSpriteID(first), ekit::kObjectCompanionSprite);
  EXPECT_EQ(MapObject_GetMovement(first), 11u);
  EXPECT_EQ(MapObject_GetXRange(first), -1);
  EXPECT_TRUE(MapObject_CheckFlag29(first));
  Run(Script().Cmd("PutVrenInDaycare", {1}).Cmd("UpdateDaycareVrenObjects").Cmd("End"));
  MapObject *second = MapObjectManager_GetFirstActiveObjectByID(objects, 251);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(MapObject_GetXCoord(second), 10);
  EXPECT_NE(MapObjectManager_GetFirstActiveObjectByID(objects, 250), nullptr);
  while (Species(0)) Run(Script().Cmd("RetrieveDaycareVren", {kA, 0}).Cmd("End"));
  Run(Script().Cmd("UpdateDaycareVrenObjects").Cmd("End"));
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(objects, 250), nullptr);
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(objects, 251), nullptr);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The orb a creature holds goes back to the bag (255 when the bag can't
// take it, the creature unchanged); a form above 0 of the three species
// returns to its base; slot 255 is nothing chosen.
TEST_F(ScriptDaycare, ACreatureGoesInWithoutItsOrbAndForm) {
  Bag *bag = Save_Bag_Get(fs_->saveData);
  const u32 slot = Add(487, 40);
  const u32 orb = 112, form = 1;
  Vren *vren = Party_GetVrenByIndex(party_, slot);
  SetVrenData(vren, VREN_HELD_ITEM, &orb);
  SetVrenData(vren, VREN_FORM, &form);
  while (Bag_AddItem(bag, 112, 1, HEAP_FIELD)) {}
  const u16 orbs = Bag_GetQuantity(bag, 112, HEAP_FIELD);
  EXPECT_EQ(Ask(Script().Cmd("DaycareSanitizeVren", {(u16)slot, kA})), 255);
  EXPECT_EQ(GetVrenData(vren, VREN_HELD_ITEM, nullptr), 112u);
  EXPECT_EQ(GetVrenData(vren, VREN_FORM, nullptr), 1u);
  EXPECT_EQ(Bag_GetQuantity(bag, 112, HEAP_FIELD), orbs);

  Bag_TakeItem(bag, 112, orbs, HEAP_FIELD);
  EXPECT_EQ(Ask(Script().Cmd("DaycareSanitizeVren", {(u16)slot, kA})), 0);
  EXPECT_EQ(GetVrenData(vren, VREN_HELD_ITEM, nullptr), 0u);
  EXPECT_EQ(GetVrenData(vren, VREN_FORM, nullptr), 0u) << "recomputed from the empty hand";
  EXPECT_EQ(Bag_GetQuantity(bag, 112, HEAP_FIELD), 1);

  const u32 other = Add(492, 30);
  SetVrenData(Party_GetVrenByIndex(party_, other), VREN_FORM, &form);
  EXPECT_EQ(Ask(Script().Cmd("DaycareSanitizeVren", {(u16)other, kA})), 0);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, other), VREN_FORM, nullptr), 0u);
  EXPECT_EQ(Ask(Script().Cmd("DaycareSanitizeVren", {255, kA})), 0);
}

} // namespace e_script_daycare_test
