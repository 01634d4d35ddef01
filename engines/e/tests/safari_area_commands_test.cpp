// The safari area's commands run as map A's script on the kit's continued
// game: the park challenge's checks of the party creature, the play time
// recorded in minutes, and the flag-driven props skipped when absent.
#include <cstring>
#include <string>

#include "e/coins_card.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/safari_area_commands.h"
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

// 822 with nobody linked: the exchange ends with one line, the player's
// and the partner's sets as they were, its work freed.
TEST_F(SafariCommands, TheLayoutExchangeWithoutAPartnerEnds) {
  SafariZone *z = Save_SafariZone_Get(fs_->saveData);
  SafariAreaSet own, partner;
  SafariZone_CopyAreaSet(z, 0, &own);
  SafariZone_CopyAreaSet(z, 1, &partner);
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("822").Cmd("SetVar", {kA, 4}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the safari layout exchange has no partner"), std::string::npos);
  EXPECT_EQ(Var(kA), 4);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
  EXPECT_EQ(std::memcmp(SafariZone_GetAreaSet(z, 0), &own, sizeof own), 0);
  EXPECT_EQ(std::memcmp(SafariZone_GetAreaSet(z, 1), &partner, sizeof partner), 0);
}

// A received set is dropped whole, with a line naming the command and the
// sender, when an area counts past 30 objects, an id is 24 or more, a tile
// lies outside the block, its size is not a set's, or the sender has no
// profile; the player's own sends are ignored; buffers exist for link ids
// 0 and 1 only.
TEST_F(SafariCommands, AReceivedLayoutIsCheckedWhole) {
  SafariZone *z = Save_SafariZone_Get(fs_->saveData);
  SafariLinkWork work{};
  work.safari = z;
  SafariAreaSet good{};
  good.areas[2].count = 2;
  good.areas[2].objects[0][0] = 23, good.areas[2].objects[0][1] = 31, good.areas[2].objects[0][3] = 31;
  good.areas[2].objects[1][0] = 4;
  EXPECT_TRUE(SafariLink_AreaSetIsSound(&good));
  const auto with = [&](auto change) {
    SafariAreaSet s = good;
    change(s);
    return s;
  };
  const SafariAreaSet bad[] = {with([](SafariAreaSet &s) { s.areas[5].count = 31; }),
                               with([](SafariAreaSet &s) { s.areas[2].objects[1][0] = 24; }),
                               with([](SafariAreaSet &s) { s.areas[2].objects[1][1] = 32; }),
                               with([](SafariAreaSet &s) { s.areas[2].objects[1][3] = 200; })};
  SafariAreaSet before;
  SafariZone_CopyAreaSet(z, 1, &before);
  for (const SafariAreaSet &b : bad) {
    EXPECT_FALSE(SafariLink_AreaSetIsSound(&b));
    testing::internal::CaptureStderr();
    SafariAreaSet copy = b;
    SafariLink_RecvAreaSet(1, sizeof copy, &copy, &work);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("link command 22 from player 1"), std::string::npos);
  }
  testing::internal::CaptureStderr();
  SafariAreaSet copy = good;
  SafariLink_RecvAreaSet(1, 100, &copy, &work);
  SafariLink_RecvAreaSet(1, sizeof copy, &copy, &work);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("player 1 is not an area set"), std::string::npos) << err;
  EXPECT_NE(err.find("player 1 holds no sender's profile"), std::string::npos) << err;
  SafariLink_RecvAreaSet(0, sizeof copy, &copy, &work);  // our own: ignored, no line
  EXPECT_EQ(std::memcmp(SafariZone_GetAreaSet(z, 1), &before, sizeof before), 0);
  EXPECT_EQ(SafariLink_GetRecvBuffer(0, &work), work.received[0]);
  EXPECT_EQ(SafariLink_GetRecvBuffer(1, &work), work.received[1]);
  EXPECT_EQ(SafariLink_GetRecvBuffer(2, &work), nullptr);
  EXPECT_EQ(SafariLink_GetAreaSetSize(), 744u);
  EXPECT_EQ(etest::gAsserts, 1u);
}

} // namespace e_safari_area_commands_test
