// The field's save on the kit's continued game: the script's save command
// writes where the player stands now, a reload starts there, and a medium
// that refuses the write ends in the write-error screen, never a success.
#include <cstdio>
#include <string>

#include "card/card_backup.h"
#include "testsupport/capture.h"

#include "e/system.h"
#include "e/field_save.h"
#include "e/map_events.h"
#include "e/player_avatar.h"
#include "e/port.h"
#include "e/save_data.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_field_save_test {

constexpr u16 kSaved = 0x4080;

class FieldSave : public etest::ScriptCommands {
 protected:
  void WalkEastTo(s32 x) {
    for (u32 i = 0; i < 60 && PlayerAvatar_GetXCoord(fs_->playerAvatar) != x; i++) {
      etest::Press(PAD_KEY_RIGHT);
      MainLoopPass();
    }
    etest::Press(0);
    ASSERT_TRUE(UntilIdle(40));
    ASSERT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), x);
  }
};

TEST_F(FieldSave, TheSaveHoldsThePlayersPlaceAndFacingWithNoWarp) {
  ASSERT_NO_FATAL_FAILURE(WalkEastTo(9));
  fs_->location->warpId = 3;  // as an arrival through a warp leaves it
  Run(Script().Cmd("SaveGameNormal", {kSaved}).Cmd("End"));
  EXPECT_EQ(Var(kSaved), 1);
  EXPECT_EQ(fs_->location->x, 9);
  EXPECT_EQ(fs_->location->z, 9);
  EXPECT_EQ(fs_->location->warpId, -1);
  EXPECT_EQ(fs_->location->direction, (s32)DIR_EAST);

  VazSaveReload();
  const Location *at = LocalFieldData_GetCurrentPosition(Save_LocalFieldData_Get(SaveData_Get()));
  EXPECT_EQ(at->mapId, (s32)ekit::kMapA);
  EXPECT_EQ(at->x, 9) << "the card holds the place the player saved at";
  EXPECT_EQ(at->warpId, -1);
  EXPECT_EQ(at->direction, (s32)DIR_EAST);
}

TEST_F(FieldSave, ThePreparationSkipsMaps2And4And5) {
  const Location before = *fs_->location;
  for (const s32 map : {2, 3, 4, 5}) {
    SCOPED_TRACE(map);
    fs_->location->mapId = map;
    fs_->location->warpId = 7;
    ov01_021F4440(fs_);
    EXPECT_EQ(fs_->location->warpId, map == 3 ? -1 : 7);
  }
  *fs_->location = before;
}


TEST_F(FieldSave, AWriteTheMediumRefusesShowsTheWriteErrorScreen) {
  CARDi_PortOpenSave = etest::RefusingOpen;
  etest::gStopAtWait = true;
  testing::internal::CaptureStderr();
  EXPECT_THROW(Field_SaveGameNormal(fs_), etest::WaitStopped) << "the player is told, the game doesn't go on";
  etest::gStopAtWait = false;
  CARDi_PortOpenSave = std::fopen;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the save data could not be written (the save-write error screen"), std::string::npos) << err;
}

} // namespace e_field_save_test
