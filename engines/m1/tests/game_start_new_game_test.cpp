// The new game from the start menu in the running game: the start menu's
// entry function replaces it with the new-game procedure, which runs the
// intro and the name entry in its child manager with the music preloaded,
// sets the player up with the entered name and starts the game system as a
// new game; the game data then holds the new player. The first save is
// written behind the intro, never over a save already on the card.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "m1_sound_test.h"
#include "m1/game_data.h"
#include "m1/game_start.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/backup.h"
#include "m1/key.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_game_start_new_game_test {

// The sequences each preload was asked for, the real preload then run.
std::vector<std::vector<u16>> gPreloads;
extern "C" QJL_SndPreload *__real__ZN3kmv23QJL_SndBGMStack_PreloadEPKtj(const u16 *seqs, u32 count);
extern "C" QJL_SndPreload *__wrap__ZN3kmv23QJL_SndBGMStack_PreloadEPKtj(const u16 *seqs, u32 count) {
  gPreloads.emplace_back(seqs, seqs + count);
  return __real__ZN3kmv23QJL_SndBGMStack_PreloadEPKtj(seqs, count);
}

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

const std::vector<u32> kSizes = m1kit::GameSaveBlockSizes();

romfix::Bytes Card() {
  std::ifstream in("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(in), {});
}
romfix::Bytes CopyOf(const romfix::Bytes &card, u32 at) {
  if (card.size() < at + romfix::SaveUsed(kSizes)) return {};
  return romfix::Bytes(card.begin() + at, card.begin() + at + romfix::SaveUsed(kSizes));
}

class NewGameStart : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    gRun = NewGameRun{};
    gPreloads.clear();
  }
  // The start menu's new game run a pass at a time, `keysAt(pass)` held,
  // until the machine resets; what the reset said ("" when none came).
  template <typename Keys>
  std::string Run(int maxPasses, Keys keysAt) {
    m1test::ResetCaught::Seen().clear();
    StartUp();
    PortTest_EntryEvent = MakeEntry;
    GCTX_ProcMgrQueueProc(-1, &kMenu, nullptr);
    for (int pass = 1; pass <= maxPasses; pass++) {
      PressKeys(keysAt(pass));
      try {
        QJLAppMainLoopPass();
      } catch (const qztest::Terminated &) {
        return m1test::ResetCaught::Seen();
      }
    }
    return "";
  }
  std::string Run(int maxPasses) {
    return Run(maxPasses, [](int) { return 0u; });
  }
};

TEST_F(NewGameStart, RunsTheIntroAndTheNameEntryAndEntersTheGameWithTheNewPlayer) {
  ASSERT_EQ(Run(3000), "0 GameSystem_End");
  ASSERT_TRUE(gRun.entered);
  EXPECT_EQ(gRun.name, u"ABCDEFG");
  EXPECT_EQ(gRun.gender, 0u);
  EXPECT_LT(gRun.view, 8u) << "the first gender's link-room views are 0-7";
  // The name entry's list claims 40 of its 30 rows: its 30 fill the preload,
  // and the intro's music finds no room left.
  ASSERT_EQ(gPreloads.size(), 1u);
  ASSERT_EQ(gPreloads[0].size(), 30u);
  EXPECT_EQ(gPreloads[0][0], m1kit::kSndBgmA);
  EXPECT_EQ(gPreloads[0][29], m1kit::kSndBgmB);
  // The blank card got the first save in both copies, marked as made during
  // the intro (so a start-up offers no continue until the player saves).
  const romfix::Bytes card = Card();
  for (u32 at : {m1kit::kGameSaveCopy1, m1kit::kGameSaveCopy2}) {
    const romfix::Bytes copy = CopyOf(card, at);
    EXPECT_EQ(romfix::CheckSaveCopy(copy, kSizes, m1kit::kGameSaveMagic), "") << "copy at " << at;
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy[romfix::SaveOffsets(kSizes)[27] + 44], 1) << "the intro-save mark";
  }
}

TEST_F(NewGameStart, ACardHoldingASaveIsNotWrittenByAGameMerelyStarted) {
  // A continued game's save in both copies (blocks of zeros, not from the intro).
  std::vector<romfix::Bytes> blocks;
  for (u32 size : kSizes) blocks.emplace_back(size, 0);
  const romfix::Bytes copy = romfix::SaveCopy(kSizes, blocks, m1kit::kGameSaveMagic, 3);
  romfix::Bytes card(0x80000, 0xFF);
  std::copy(copy.begin(), copy.end(), card.begin() + m1kit::kGameSaveCopy1);
  std::copy(copy.begin(), copy.end(), card.begin() + m1kit::kGameSaveCopy2);
  ASSERT_TRUE(romfix::WriteFile("save.bin", card));
  const romfix::Bytes before = Card();
  ASSERT_EQ(Run(3000), "0 GameSystem_End");
  ASSERT_TRUE(gRun.entered);
  EXPECT_TRUE(Card() == before) << "the saved game is untouched";
}

TEST_F(NewGameStart, ASoftResetDuringTheFirstSaveCancelsItAndTheResetGoesThrough) {
  // The reset keys pressed while a write of the save holds the card.
  const std::string reset = Run(3000, [](int) { return getLockIDStatus() ? (u32)KEY_SOFT_RESET : 0u; });
  EXPECT_EQ(reset, "0 QJL_HIDDoSoftReset");
  EXPECT_FALSE(gRun.entered);
  EXPECT_FALSE(getLockIDStatus()) << "the card given back";
  const romfix::Bytes card = Card();
  EXPECT_NE(romfix::CheckSaveCopy(CopyOf(card, m1kit::kGameSaveCopy2), kSizes, m1kit::kGameSaveMagic), "")
      << "the save stopped before its second copy";
}

// The controller's pause waits for the card access under way; a paused save
// writes nothing until resumed; a finished one ignores pause and reset.
TEST_F(NewGameStart, ThePausedSaveWaitsAndTheFinishedOneIsLeftAlone) {
  StartUp();
  SaveControl *save = SaveControl_GetInstance();
  ASSERT_EQ(SaveControl_IsDataAlreadyPresent(save), 0u);
  SaveControlIntr *intr = SaveControlIntr_Create(1, save);
  EXPECT_EQ(SaveControlIntr_Update(intr), 0u) << "not started";
  SaveControlIntr_Resume(intr);
  EXPECT_EQ(intr->pauseRequest, 0) << "a resume while not paused only clears the request";
  SaveControlIntr_Start(intr);
  int steps = 0;
  while (!getLockIDStatus() && steps++ < 100) ASSERT_LT(SaveControlIntr_Update(intr), 2u);
  ASSERT_TRUE(getLockIDStatus()) << "a write under way";
  SaveControlIntr_Pause(intr);
  while (intr->state == SAVE_INTR_SAVING && steps++ < 10000) SaveControlIntr_Update(intr);
  ASSERT_EQ(intr->state, SAVE_INTR_PAUSED);
  EXPECT_FALSE(getLockIDStatus()) << "paused only once the access ended";
  EXPECT_TRUE(SaveControlIntr_IsPausedOrDone(intr));
  EXPECT_FALSE(SaveControlIntr_IsDone(intr));
  const u32 written = SaveControl_GetBytesWritten(save);
  for (int i = 0; i < 20; i++) EXPECT_EQ(SaveControlIntr_Update(intr), 0u);
  EXPECT_EQ(SaveControl_GetBytesWritten(save), written);
  SaveControlIntr_Resume(intr);
  u32 r = 0;
  do r = SaveControlIntr_Update(intr);
  while (r != 2 && r != 3 && steps++ < 100000);
  EXPECT_EQ(r, 2u);
  EXPECT_TRUE(SaveControlIntr_IsDone(intr));
  SaveControlIntr_Pause(intr);
  EXPECT_EQ(intr->pauseRequest, 0) << "ignored once finished";
  SaveControlIntr_OnSoftReset(intr);
  EXPECT_EQ(intr->disabled, 0) << "a reset after the save leaves it";
  EXPECT_EQ(SaveControlIntr_Update(intr), 2u);
  SaveControlIntr_Free(intr);
  const romfix::Bytes card = Card();
  EXPECT_EQ(romfix::CheckSaveCopy(CopyOf(card, m1kit::kGameSaveCopy1), kSizes, m1kit::kGameSaveMagic), "");
}

} // namespace m1_game_start_new_game_test
