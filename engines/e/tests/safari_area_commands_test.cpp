// The safari area's commands run as map A's script on the kit's continued
// game: the park challenge's checks of the party creature, the play time
// recorded in minutes, and the flag-driven props skipped when absent.
#include <string>

#include "e/coins_card.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_safari_area_commands_test {

constexpr u16 kA = 0x4080;

class SafariCommands : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  u16 Challenge(u8 which) {
    SetVar(kA, 0xBEEF);
    Run(Script().Cmd("CheckSafariZoneChallengeCompleted", {which, kA}).Cmd("End"));
    return Var(kA);
  }
  // The party cut to one creature of `species` met as `edit` says.
  Vren *OnlyCreature(u32 species) {
    Party *party = SaveArray_Party_Get(fs_->saveData);
    while (Party_GetCount(party)) Party_RemoveVren(party, 0);
    Vren *vren = AllocVrenZeroed(HEAP_FIELD);
    CreateVren(vren, species, 10, 0, FALSE, 0, 0, 0);
    const u32 trainer = PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs_->saveData));
    const u32 section = MapHeader_GetMapSec(357), none = 0;
    SetVrenData(vren, VREN_OT_ID, &trainer);
    SetVrenData(vren, VREN_MET_LOCATION2, &section);
    SetVrenData(vren, VREN_EGG_LOCATION2, &none);
    Party_AddVren(party, vren);
    Heap_Free(vren);
    return Party_GetVrenByIndex(party, 0);
  }
};

// A creature of the challenge's species the player caught in the park
// completes it; hatched from an egg, another trainer's, an egg, another
// species or another challenge do not.
TEST_F(SafariCommands, TheChallengeWantsTheSpeciesCaughtInThePark) {
  Vren *vren = OnlyCreature(74);
  EXPECT_EQ(Challenge(0), 1);
  EXPECT_EQ(Challenge(1), 0) << "challenge 1 wants 27";
  const u32 place = 9, other = 1, yes = 1;
  SetVrenData(vren, VREN_EGG_LOCATION2, &place);
  EXPECT_EQ(Challenge(0), 0) << "hatched";
  vren = OnlyCreature(74);
  const u32 trainer = PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs_->saveData)) ^ other;
  SetVrenData(vren, VREN_OT_ID, &trainer);
  EXPECT_EQ(Challenge(0), 0) << "another trainer's";
  vren = OnlyCreature(27);
  EXPECT_EQ(Challenge(1), 1);
  SetVrenData(vren, VREN_IS_EGG, &yes);
  EXPECT_EQ(Challenge(1), 0) << "an egg";
  EXPECT_EQ(Challenge(2), 0) << "past the two";
}

// The play time goes into the safari block as hours x 60 + minutes; the
// stand-ins answer no object in front and no room.
TEST_F(SafariCommands, ThePlayTimeIsRecordedInMinutes) {
  auto *time = static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(fs_->saveData));
  time->hours = 2, time->minutes = 5;
  Run(Script().Cmd("UpdateSafariZoneIGT").Cmd("End"));
  EXPECT_EQ(Save_SafariZone_Get(fs_->saveData)->playTimeMark, 125);
  SetVar(kA, 9);
  Run(Script().Cmd("719", {kA, 0x4081}).Cmd("721", {0x4082}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(0x4081), 255);
}

// The customiser's record is freed when it returns; the shop's stand-in
// leaves the result alone; a name goes into the formatter.
TEST_F(SafariCommands, TheCustomiserAndShopReturnToTheScript) {
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  SetVar(kA, 7);
  Run(Script().Cmd("716").Cmd("RestoreOverworld").Cmd("717", {kA}).Cmd("718", {0, 3}).Cmd("End"));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
  EXPECT_EQ(Var(kA), 7);
}

// Models absent from the field are skipped, each with the assertion.
TEST_F(SafariCommands, PropsNotOnTheFieldAreSkipped) {
  Run(Script().Cmd("710").Cmd("End"));
  EXPECT_EQ(etest::gAsserts, 3u);
}

} // namespace e_safari_area_commands_test
