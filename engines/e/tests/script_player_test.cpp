// The player and story commands on the kit's continued game, and a talk
// through the field's own input: A at the person runs its script, which
// gives money and a creature, plays a sound, raises a friendship, checks
// and sets its flag and saves; the card holds it all after a reload.
#include <algorithm>

#include "e/bag.h"
#include "e/map_events.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/field_bgm.h"
#include "e/screen_fade.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_player_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083;

class ScriptPlayer : public etest::ScriptCommands {
 protected:
  LocalFieldData *Local() { return Save_LocalFieldData_Get(fs_->saveData); }
  PlayerProfile *Profile() { return Save_PlayerData_GetProfile(fs_->saveData); }
};

TEST_F(ScriptPlayer, PhoneNumbersStopBeforeContact75) {
  Run(Script()
          .Cmd("RegisterGearNumber", {74})
          .Cmd("RegisterGearNumber", {75})
          .Cmd("CheckRegisteredPhoneNumber", {74, kA})
          .Cmd("CheckRegisteredPhoneNumber", {75, kB})
          .Cmd("CheckRegisteredPhoneNumber", {73, kC})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 0);
}

TEST_F(ScriptPlayer, TheStarterTheSpawnAndTheWarpLocationAreKept) {
  for (const u32 gender : {0u, 1u}) {
    PlayerProfile_SetTrainerGender(Profile(), gender);
    Run(Script()
            .Cmd("SetStarterChoice", {152})
            .Cmd("GetStarterChoice", {kA})
            .Cmd("GetPlayerGender", {kB})
            .Cmd("GetFriendSprite", {kC})
            .Cmd("SetSpawn", {7})
            .Cmd("SetDynamicWarp", {ekit::kMapB, 2, 3, 6, 1})
            .Cmd("End"));
    EXPECT_EQ(Var(kA), 152);
    EXPECT_EQ(Var(kB), gender);
    EXPECT_EQ(Var(kC), gender == 1 ? 0 : 97);
  }
  EXPECT_EQ(LocalFieldData_GetBlackoutSpawn(Local()), 7);
  const Location *warp = LocalFieldData_GetDynamicWarp(Local());
  EXPECT_EQ(warp->mapId, ekit::kMapB);
  EXPECT_EQ(warp->warpId, 2);
  EXPECT_EQ(warp->x, 3);
  EXPECT_EQ(warp->z, 6);
  EXPECT_EQ(warp->direction, 1);
}

TEST_F(ScriptPlayer, TheSaveFileStateCountsTheChangedBoxes) {
  Run(Script().Cmd("GetSaveFileState", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 3) << "the player's own save, few boxes to write";
  PCStorage_SetAllBoxesModified(static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs_->saveData)));
  Run(Script().Cmd("GetSaveFileState", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 2);
}

TEST_F(ScriptPlayer, AFadeIsWaitedForAndTheScreensComeBack) {
  // To black over 4 steps of 2 frames, then back.
  SetVar(kA, 0);
  ASSERT_NO_FATAL_FAILURE(
      Start(Script().Cmd("FadeScreen", {4, 2, 0, 0}).Cmd("WaitFade").Cmd("SetVar", {kA, 1}).Cmd("FadeScreen", {4, 2, 1, 0}).Cmd("WaitFade").Cmd("End")));
  u32 passes = 0;
  while (Var(kA) == 0 && passes < 100) MainLoopPass(), passes++;
  EXPECT_GE(passes, 6u) << "the script waited for the fade";
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_TRUE(IsPaletteFadeFinished()) << "the second fade waited for too";
}

TEST_F(ScriptPlayer, TheBicycleCommandsSwitchTheMusicOverride) {
  Run(Script().Cmd("PlayerOnBikeSet", {1}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 1013);
  Run(Script().Cmd("PlayerOnBikeSet", {0}).Cmd("PlayerOnBikeCheck", {kA}).Cmd("GetPlayerState", {kB}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 0);
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), (u16)PlayerAvatar_GetState(fs_->playerAvatar));
}

TEST_F(ScriptPlayer, TheFlashWeatherIsKeptForTheMap) {
  Run(Script().Cmd("FlashEffect").Cmd("End"));
  EXPECT_EQ(LocalFieldData_GetWeatherType(Local()), 12);
}

TEST_F(ScriptPlayer, AWarpPutsThePlayerOnTheNewTile) {
  Run(Script().Cmd("SetVar", {kA, 5}).Cmd("Warp", {ekit::kMapA, 0, kA, 6, DIR_EAST}).Cmd("End"));
  ASSERT_NE(fs_->playerAvatar, nullptr);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 5);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 6);
  EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_EAST);
}

// A at the person, through the field's input and script task.
class PersonTalk : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    romfix::ESavedMapObject person;
    person.flags = MAP_OBJ_ACTIVE;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.script = ekit::kMapAPersonScript, person.facing = person.nextFacing = DIR_WEST;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    const Location at = {ekit::kMapA, -1, ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {person, SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
  }
  void Talk() {
    etest::Press(0);
    MainLoopPass();
    etest::Press(PAD_BUTTON_A);
    MainLoopPass();
    etest::Press(0);
    ASSERT_NE(fs_->task, nullptr) << "A at the person started nothing";
    ASSERT_TRUE(etest::UntilFieldIdle(400));
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  FieldSystem *fs_ = nullptr;
};

TEST_F(PersonTalk, APersonGivesMoneyAndACreatureOnceAndTheSaveKeepsThem) {
  constexpr u16 kGiven = 400;
  const Script person = Script()
                            .Cmd("LockAll")
                            .Cmd("FacePlayer")
                            .Cmd("CheckFlag", {kGiven})
                            .Cmd("GoToIf", {1, "again"})
                            .Cmd("PlaySE", {1500})
                            .Cmd("AddMoney", {500})
                            .Cmd("GiveItem", {4, 10, kA})
                            .Cmd("VrenAddFriendship", {10, 1})
                            .Cmd("GiveVren", {ekit::kSpeciesB, 5, 0, 0, 0, kB})
                            .Cmd("GiveBadge", {3})
                            .Cmd("SetFlag", {kGiven})
                            .Cmd("SaveGameNormal", {kD})
                            .Cmd("ReleaseAll")
                            .Cmd("End")
                            .Label("again")
                            .Cmd("AddVar", {kC, 1})
                            .Cmd("ReleaseAll")
                            .Cmd("End");
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("End"), person});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));

  SaveData *save = fs_->saveData;
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  Party *party = SaveArray_Party_Get(save);
  const u32 money = PlayerProfile_GetMoney(profile);
  const u32 friendship = GetVrenData(Party_GetVrenByIndex(party, 1), VREN_FRIENDSHIP, nullptr);
  e_field_system_test::sSoundsHeard.clear();
  ASSERT_NO_FATAL_FAILURE(Talk());

  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1500), 1);
  EXPECT_EQ(PlayerProfile_GetMoney(profile), money + 500);
  EXPECT_EQ(Var(kA), 1) << "the bag had room";
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Var(kD), 1) << "saved";
  ASSERT_EQ(Party_GetCount(party), 3u);
  EXPECT_GE(GetVrenData(Party_GetVrenByIndex(party, 1), VREN_FRIENDSHIP, nullptr), friendship + 10);
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, kGiven));

  // Talked to again, the flag sends the script past its gifts.
  ASSERT_NO_FATAL_FAILURE(Talk());
  EXPECT_EQ(Var(kC), 1);
  EXPECT_EQ(PlayerProfile_GetMoney(profile), money + 500);
  EXPECT_EQ(Party_GetCount(party), 3u);

  // What the first talk saved is what the card gives back.
  PlayerProfile_SetMoney(profile, 0);
  VazSaveReload();
  save = SaveData_Get();
  EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save)), money + 500);
  EXPECT_EQ(Party_GetCount(SaveArray_Party_Get(save)), 3u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(SaveArray_Party_Get(save), 2), BOX_VREN_SPECIES, nullptr), ekit::kSpeciesB);
  EXPECT_TRUE(PlayerProfile_TestBadgeFlag(Save_PlayerData_GetProfile(save), 3));
  EXPECT_TRUE(CheckScriptFlag(Save_VarsFlags_Get(save), kGiven));
  EXPECT_EQ(Bag_GetQuantity(Save_Bag_Get(save), 4, HEAP_FIELD), 10u) << "given once, kept by the save";
}

} // namespace e_script_player_test
