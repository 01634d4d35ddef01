// The road into a new game through the game's own loop: the new game's
// application clears the save, the speech (a stand-in) passes, the state
// after it gives the trainer his id, clocks and welcome mail, and the field
// comes up in the player's room; saved there, a continue brings the same
// game back.
#include <string>
#include <vector>

#include "e/field_system.h"
#include "e/game_start.h"
#include "e/mail.h"
#include "e/math_util.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/vars_flags.h"
#include "e/voskwalker.h"
#include "continued_field.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_game_start_test {

class NewGame : public etest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    Folder();
    // A game already saved there: a new game keeps nothing of it.
    romfix::ESaveGame g = ekit::FilledSaveGame();
    g.blocks[5] = romfix::ELocalFieldDataBlock({ekit::kMapA, -1, 7, 9, DIR_SOUTH});
    etest::WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, 0);
    VantorStartUp();
    // No title or main menu yet: the case chooses the new game as the main
    // menu registers it, in the intro's place.
    gMainLoop.pendingTemplate = nullptr;
    RegisterMainOverlay(36, &ov36_App_MainMenu_SelectOption_NewGame);
    ASSERT_TRUE(etest::UntilFieldIdle(60)) << "the new game's field never came up";
  }
  static void Folder() {
    etest::CopyKitArchives({ekit::kMatrixArchive, ekit::kLandDataArchive, ekit::kEventsArchive,
                            ekit::kScriptHeaderArchive, ekit::kWildArchives[0], ekit::kWildArchives[1],
                            ekit::kMessageArchive});
  }
  // The game as its save holds it, after the field came up.
  struct Game {
    s32 map, x, z, facing;
    u32 money, trainerId;
    bool flag960;
    u16 fishing;
    std::vector<u16> mailAuthor;
  };
  static Game Now() {
    SaveData *save = SaveData_Get();
    PlayerProfile *profile = Save_PlayerData_GetProfile(save);
    const Location *at = sFieldSysPtr->location;
    const Mail *mail = Save_Mailbox_Get(save);
    std::vector<u16> author;
    for (u32 i = 0; i < 8 && mail->authorName[i] != 0xFFFF; i++) author.push_back(mail->authorName[i]);
    VarsFlags *flags = Save_VarsFlags_Get(save);
    return {at->mapId, at->x, at->z, at->direction, PlayerProfile_GetMoney(profile), PlayerProfile_GetTrainerID(profile),
            CheckFlag960(flags) != 0, GetScriptVar(flags, VAR_KLOGRUKU_SIZE_RECORD), author};
  }
};

TEST_F(NewGame, StartsInThePlayersRoomWithItsInitialStateAndContinuesTheSame) {
  ASSERT_NE(gMainLoop.manager, nullptr);
  EXPECT_EQ(gMainLoop.manager->init, Field_NewGame_AppInit);
  const Game g = Now();
  EXPECT_EQ(g.map, ekit::kPlayerRoom[0]);
  EXPECT_EQ(g.x, ekit::kPlayerRoom[2]);
  EXPECT_EQ(g.z, ekit::kPlayerRoom[3]);
  EXPECT_EQ(g.money, 3000u);
  EXPECT_TRUE(g.flag960);
  EXPECT_EQ(g.fishing, 56150);
  // The player on his tile in B, its person with him.
  PlayerAvatar *a = sFieldSysPtr->playerAvatar;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXCoord(a), ekit::kPlayerRoom[2]);
  EXPECT_EQ(PlayerAvatar_GetZCoord(a), ekit::kPlayerRoom[3]);
  EXPECT_NE(MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapBPersonId), nullptr);
  // The welcome mail: from the assistant of the other gender, its two
  // template messages and an empty third.
  SaveData *save = SaveData_Get();
  const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(save));
  const Mail *mail = Save_Mailbox_Get(save);
  EXPECT_EQ(g.mailAuthor, ekit::KitName(445, gender == 0 ? 1 : 0));
  EXPECT_EQ(mail->authorGender, gender == 0 ? 1 : 0);
  EXPECT_EQ(mail->type, 9);
  EXPECT_EQ(mail->authorId, 0u);
  for (u32 i = 0; i < 2; i++) {
    EXPECT_EQ(mail->sentences[i].msgBank, ekit::kWelcomeMailTemplates[i][0]) << i;
    EXPECT_EQ(mail->sentences[i].msgNo, ekit::kWelcomeMailTemplates[i][1]) << i;
  }
  EXPECT_FALSE(MailMsg_IsInit(&mail->sentences[2]));
  // The pedometer link's ten random words.
  const u32 *words = sub_02032728(Save_Voskwalker_Get(save));
  u32 drawn = 0;
  for (u32 i = 0; i < 10; i++) drawn += words[i] != 0;
  EXPECT_GE(drawn, 9u);

  // Saved there, and continued after a restart: the same game.
  FieldSystem_SyncMapObjectsToSave(sFieldSysPtr);
  ASSERT_EQ(SaveGameNormal(save), SAVE_WRITE_SAVED);
  const romfix::Bytes card = etest::ReadSave();
  SaveTest::TearDown();
  SaveTest::SetUp();
  Folder();
  etest::WriteSave(card);
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, 1);
  VantorStartUp();
  ASSERT_TRUE(etest::UntilFieldIdle(40)) << "the continue never came up";
  EXPECT_EQ(gMainLoop.manager->init, Field_Continue_AppInit);
  const Game again = Now();
  EXPECT_EQ(again.map, g.map);
  EXPECT_EQ(again.x, g.x);
  EXPECT_EQ(again.z, g.z);
  EXPECT_EQ(again.money, g.money);
  EXPECT_EQ(again.trainerId, g.trainerId);
  EXPECT_TRUE(again.flag960);
  EXPECT_EQ(again.fishing, g.fishing);
  EXPECT_EQ(again.mailAuthor, g.mailAuthor);
  EXPECT_EQ(PlayerAvatar_GetXCoord(sFieldSysPtr->playerAvatar), ekit::kPlayerRoom[2]);
  EXPECT_NE(MapObjectManager_GetFirstActiveObjectByID(sFieldSysPtr->mapObjectManager, ekit::kMapBPersonId), nullptr);
}

// The state after the speech: the trainer id only when asked for, the
// random draws in their order (the friend group's first, then the id).
TEST_F(NewGame, TheStateAfterTheSpeechSetsTheTrainerIdOnlyWhenAsked) {
  SaveData *save = SaveData_Get();
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  PlayerProfile_SetTrainerID(profile, 1234);
  SetMTRNGSeed(77);
  InitGameStateAfterKrothaSpeech_Internal(75, save, FALSE);
  EXPECT_EQ(PlayerProfile_GetTrainerID(profile), 1234u);
  SetMTRNGSeed(77);
  MTRandom();
  const u32 second = MTRandom();
  SetMTRNGSeed(77);
  InitGameStateAfterKrothaSpeech_Internal(75, save, TRUE);
  EXPECT_EQ(PlayerProfile_GetTrainerID(profile), second);
}

} // namespace e_game_start_test
