// The new game from the start menu in the running game: the start menu's
// entry function replaces it with the new-game procedure, which runs the
// intro and the name entry in its child manager with the music preloaded,
// sets the player up with the entered name and starts the game system as a
// new game; the game data then holds the new player.
#include <string>

#include "m1_sound_test.h"
#include "m1/game_data.h"
#include "m1/game_start.h"
#include "m1/player_info.h"
#include "m1/save_control.h"

using namespace QZ_NS;

namespace m1_game_start_new_game_test {

struct NewGameRun {
  std::u16string name;
  u32 gender = 9, view = 99;
  BOOL entered = FALSE;
};
NewGameRun gRun;

// The start menu as it will end: the player chose the new game.
int MenuMain(QJL_Proc *, int *, void *, void *) {
  GameStart_NewGame();
  return 1;
}
int MenuStep(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS kMenu = {MenuStep, MenuMain, MenuStep};

int Entry(GameEvent *, int *, void *) {
  PlayerInfo *info = SaveControl_GetPlayerInfo(SaveControl_GetInstance());
  const u16 *name = GetPlayerName(info);
  for (u32 i = 0; i < PLAYER_NAME_MAX && name[i] != 0xFFFF && name[i]; i++) gRun.name.push_back((char16_t)name[i]);
  gRun.gender = getTrainerGender(info);
  gRun.view = PlayerInfo_GetUnionView(info);
  gRun.entered = TRUE;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, Entry, 0); }

class NewGameStart : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    gRun = NewGameRun{};
  }
};

TEST_F(NewGameStart, RunsTheIntroAndTheNameEntryAndEntersTheGameWithTheNewPlayer) {
  m1test::ResetCaught::Seen().clear();
  StartUp();
  PortTest_EntryEvent = MakeEntry;
  GCTX_ProcMgrQueueProc(-1, &kMenu, nullptr);
  bool ended = false;
  for (int pass = 1; pass <= 300 && !ended; pass++) {
    try {
      QJLAppMainLoopPass();
    } catch (const qztest::Terminated &) {
      ended = true;
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  ASSERT_TRUE(gRun.entered);
  EXPECT_EQ(gRun.name, u"ABCDEFG");
  EXPECT_EQ(gRun.gender, 0u);
  EXPECT_LT(gRun.view, 8u) << "the first gender's link-room views are 0-7";
}

} // namespace m1_game_start_new_game_test
