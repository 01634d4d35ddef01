// The continue and the new game run as processes over the card: the
// continue reloads the save, keeps the start menu's choices and starts the
// game system at the saved place; the new game writes its first save in
// steps behind the introduction and the name entries, or none over an
// existing save, and hands the game system a new game. The interruptible
// save's pause waits for the card, a failed write ends it as done with the
// intro-save mark put back, and a soft reset cancels it. A declined name
// goes back to its entry.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hid_frames.h"
#include "launcher/launcher_core.h"
#include "qvssnd/qvssnd_testing.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "name_entry_driver.h"
#include "romfix/romfix.h"

#include "m2/arc.h"
#include "m2/config.h"
#include "m2/font.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/name_entry.h"
#include "m2/new_game.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/start_menu.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/trainer_card.h"

namespace new_game_test {

using namespace QZ_NS;

// What the game system was started with, and how often.
GameSysProcData gStarted;
int gGameStarts;
int gDebugMenus;
// The new game's interruptible save, seen through the introduction's
// parameter, and the states it went through, one entry per change.
SaveControlIntr *gSaveIntr;
std::vector<int> gStates;
PROC_FUNCTIONS gIntro;  // the introduction as the build has it

int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
int GameStarts(QJL_Proc *, int *, void *param, void *) {
  gStarted = *(const GameSysProcData *)param;
  gGameStarts++;
  return 1;
}
int DebugMenu(QJL_Proc *, int *, void *, void *) {
  gDebugMenus++;
  return 1;
}
// The new game's exit frees the save that the introduction's parameter names.
PROC_FUNCTIONS gNewGame;
int NewGameExit(QJL_Proc *p, int *s, void *param, void *w) {
  gSaveIntr = nullptr;
  return gNewGame.end(p, s, param, w);
}
int IntroMain(QJL_Proc *p, int *s, void *param, void *w) {
  gSaveIntr = ((IntroParam *)param)->saveIntr;
  return gIntro.main(p, s, param, w);
}
// The introduction declining each name once, and the name entries seen:
// their mode and the first letter they start from.
std::vector<std::pair<u32, u16>> gEntries;
PROC_FUNCTIONS gNameEntry;
int gAsked[2];
int DecliningIntroMain(QJL_Proc *p, int *s, void *param, void *w) {
  IntroParam *ip = (IntroParam *)param;
  const int done = IntroMain(p, s, param, w);
  if (done && ip->introMode == INTRO_MODE_AFTER_PLAYER && gAsked[0]++ == 0) ip->introResult = 0;
  if (done && ip->introMode == INTRO_MODE_AFTER_RIVAL && gAsked[1]++ == 0) ip->introResult = 1;
  return done;
}
int TypingNameEntryInit(QJL_Proc *p, int *s, void *param, void *w) {
  NameEntryParam *np = (NameEntryParam *)param;
  u16 chars[4] = {};
  QJL_StrBufStoreString(np->name, chars, 4);
  gEntries.push_back({np->mode, chars[0]});
  const u16 typed[] = {'X', 'y', QJL_StrBufGetTerminator()};
  if (np->mode == 3) QJL_StrBufLoadString(np->name, typed);
  return gNameEntry.init(p, s, param, w);
}
// The name entry screen while it runs (its process functions wrapped), for
// the player's keys.
NameEntryWork *gEntryWork;
PROC_FUNCTIONS gEntryReal;
int EntryMain(QJL_Proc *p, int *s, void *param, void *w) {
  gEntryWork = (NameEntryWork *)w;
  return gEntryReal.main(p, s, param, w);
}
int EntryExit(QJL_Proc *p, int *s, void *param, void *w) {
  gEntryWork = nullptr;
  return gEntryReal.end(p, s, param, w);
}
void (*gStarter)(void);
// The start menu's exit: the starter replaces the running process.
int Starter(QJL_Proc *, int *, void *, void *) {
  gStarter();
  return 1;
}

void NoError(int) {}

romfix::Bytes ReadSave() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}

class StartGame : public m2test::M2Test {
 protected:
  static constexpr HeapID kSaveHeap = 7;
  void SetUp() override {
    M2Test::SetUp();
    m2test::gCardResult = 0;
    m2test::gOutsideLoads = 0;
    gGameStarts = gDebugMenus = 0;
    gStarted = {};
    gSaveIntr = nullptr;
    gStates.clear();
  }
  // The game as the start menu leaves it, over the card's save.bin.
  void Boot() {
    Heaps();
    UseKitArchive("a/0/0/2");  // the messages
    UseKitArchive("a/0/0/3");  // the new save's default texts
    // The introduction's font, frames, wait icon and particles, and the name
    // entry's keyboards.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/6", "a/0/1/1", "a/1/2/0"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_OvlManagerInit(0, 20, 4, 4);
    hid_ = QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(kSaveHeap, NoError, NoError);
    save_ = SaveControl_Create(kSaveHeap);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    // The sound library on its runner: the new game preloads its sounds.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    sound_ = true;
    GCTX_ProcMgrInit(0);
    GAMESYSTEM_PROC_FUNCTIONS = {GameStarts, Ends, Ends};
    DEBUG_GAME_START_PROC_FUNCTIONS = {DebugMenu, Ends, Ends};
    gIntro = INTRO_PROC_FUNCTIONS;
    INTRO_PROC_FUNCTIONS.main = IntroMain;
    gNewGame = NEW_GAME_PROC_FUNCTIONS;
    NEW_GAME_PROC_FUNCTIONS.end = NewGameExit;
    gEntryWork = nullptr;
    gEntryReal = NAME_ENTRY_PROC_FUNCTIONS;
    NAME_ENTRY_PROC_FUNCTIONS.main = EntryMain;
    NAME_ENTRY_PROC_FUNCTIONS.end = EntryExit;
  }
  void TearDown() override {
    m2test::gCardResult = 0;
    if (sound_) {
      StopLoadThread();
      PORT_GameUnlock();
      qvssndtest::UseDriver();
    }
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  static void UseKitSave() {
    std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Runs the start menu's exit with the starter, then frames until no
  // process runs; the frames taken. Outside a name entry B is pressed every
  // other frame, which answers the introduction's menu with its second
  // option; a name entry gets a letter when it needs one and is confirmed.
  int Run(void (*starter)(void), int limit = 20000) {
    gStarter = starter;
    starter_ = {Ends, Starter, Ends};
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &starter_, nullptr);
    int n = 0;
    bool ended = false;
    auto frame = [&](u32 keys) {
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      if (ended || n >= limit) return;
      ended = GCTX_ProcMgrUpdate() == 0;
      if (!ended) n++;
      if (gSaveIntr && (gStates.empty() || gStates.back() != gSaveIntr->saveState))
        gStates.push_back(gSaveIntr->saveState);
    };
    // A name entry gets a letter when it needs one and is confirmed.
    m2test::NameEntryDriver entry{frame, [] { return gEntryWork; }};
    while (n < limit && !ended) {
      if (!gEntryWork) {
        frame(n % 2 ? (u32)KEY_B : 0u);
        continue;
      }
      entry.Finish();
    }
    m2test::HoldKeys(0);
    return n;
  }
  std::vector<uint32_t> Sizes() const {
    std::vector<uint32_t> sizes;
    for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) sizes.push_back(getSizeOfSaveBlockData(save_->main->table, i));
    return sizes;
  }
  // The save control made again over the card as it is now.
  void Reopen() {
    SaveControl_Free();
    save_ = SaveControl_Create(kSaveHeap);
  }
  SaveControl *save_ = nullptr;
  QJL_HID *hid_ = nullptr;
  bool sound_ = false;
  QJL_FrameWork frame_{};
  PROC_FUNCTIONS starter_{};
};

TEST_F(StartGame, TheContinueReloadsTheSaveKeepsTheMenusChoicesAndStartsAtTheSavedPlace) {
  struct Case {
    const char *what;
    void (*starter)(void);
    u32 hub;  // the touch-hub option after
  } cases[] = {{"the hub off", GameStart_ContinueHaloxOff, 0}, {"the hub on", GameStart_ContinueHaloxOn, 1}};
  UseKitSave();
  ASSERT_NO_FATAL_FAILURE(Boot());
  const PlayerSave saved = *SaveControl_GetPlayerSave(save_);
  const u16 name0 = SaveControl_GetPlayerInfo(save_)->name[0];
  void *options = getTrainerDataBlkAddress(save_);
  TrainerGameInfo *info = getTrainerGameInfoAddress(save_);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gGameStarts = 0;
    // What the title and the start menu may have changed in memory.
    Config_SetHaloxOn(options, 1 - c.hub);
    TrainerGameInfo_SetStartMenuFlags(info, 0x34);
    TrainerGameInfo_SetKeyNotice(info, 1);
    SaveControl_GetPlayerInfo(save_)->name[0] = 'Z';
    SaveControl_GetPlayerSave(save_)->zoneId = 77;
    ASSERT_LT(Run(c.starter), 20);
    ASSERT_EQ(gGameStarts, 1);
    EXPECT_EQ(gStarted.mode, 1u) << "a continue";
    EXPECT_EQ(gStarted.zone, saved.zoneId);
    EXPECT_EQ(gStarted.pos.x, saved.pos.x);
    EXPECT_EQ(gStarted.pos.z, saved.pos.z);
    EXPECT_EQ(gStarted.dir, saved.rotation);
    EXPECT_EQ(SaveControl_GetPlayerInfo(save_)->name[0], name0) << "the save as stored";
    EXPECT_EQ(SaveControl_GetPlayerSave(save_)->zoneId, saved.zoneId);
    EXPECT_EQ(Config_GetHaloxOn(options), c.hub) << "the menu's hub choice";
    EXPECT_EQ(TrainerGameInfo_GetStartMenuFlags(info), 0x34u);
    EXPECT_EQ(TrainerGameInfo_GetKeyNotice(info), 1u);
  }
  EXPECT_EQ(gDebugMenus, 0);
}

TEST_F(StartGame, TheContinueAsksTheDebugStartMenuFirstOnlyWithParameterZero) {
  UseKitSave();
  ASSERT_NO_FATAL_FAILURE(Boot());
  static void (*const debugStart)(void) = [] {
    GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &CONTINUE_PROC_FUNCTIONS, nullptr);
  };
  ASSERT_LT(Run(debugStart), 20);
  EXPECT_EQ(gDebugMenus, 1);
  EXPECT_EQ(gGameStarts, 1) << "the game system after the menu";
}

TEST_F(StartGame, ANewGameWritesItsFirstSaveInStepsBehindTheIntroductionAndStartsTheGame) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_EQ(SaveControl_IsDataAlreadyPresent(save_), 0u);
  const int frames = Run(GameStart_NewGame);
  ASSERT_EQ(gGameStarts, 1);
  EXPECT_EQ(gStarted.mode, 0u) << "a new game";
  EXPECT_EQ(gStarted.zone, 0);
  EXPECT_EQ(gStarted.pos.x, 0);
  EXPECT_GT(frames, 50) << "the save takes its steps a frame at a time";
  // Started, paused for the player's name, resumed by the name entry,
  // paused again, and run to its end by the introduction's last part.
  // The introduction's first frames come before it starts the save.
  if (!gStates.empty() && gStates.front() == SAVE_INTR_IDLE) gStates.erase(gStates.begin());
  ASSERT_GE(gStates.size(), 4u);
  EXPECT_EQ(gStates.front(), SAVE_INTR_SAVING);
  EXPECT_EQ(gStates.back(), SAVE_INTR_DONE);
  int pauses = 0;
  for (int s : gStates) pauses += s == SAVE_INTR_PAUSED;
  EXPECT_GE(pauses, 1);
  // The card holds one whole copy; the launcher takes the file.
  const romfix::Bytes file = ReadSave();
  ASSERT_EQ(file.size(), 524288u);
  const std::vector<uint32_t> sizes = Sizes();
  const uint32_t used = romfix::SaveUsed(sizes);
  int whole = 0;
  for (u32 at : {0u, 0x26000u}) {
    romfix::Bytes copy(file.begin() + at, file.begin() + at + used);
    whole += romfix::CheckSaveCopy(copy, sizes, 0x31053527) == "";
  }
  EXPECT_GE(whole, 1);
  char message[256] = "";
  EXPECT_EQ(LC_CheckSaveFile(LC_GameByCode("KXCO"), "save.bin", message, sizeof message), 0) << message;
  // A save made in the introduction does not count as the player's: the
  // game is still new, and the mark says why.
  EXPECT_EQ(SaveControl_GetStatus(save_), 1u);
  EXPECT_TRUE(TrainerDataSave_IsIntroSave(save_));
  // The new player and the rival's default name are in the save data.
  EXPECT_EQ(PlayerInfo_GetVersion(SaveControl_GetPlayerInfo(save_)), 23u);
  const u16 *rival = ((MiscBlock *)getHollow_RivalData(save_))->rivalName;
  EXPECT_EQ(std::vector<u16>(rival, rival + 4), (std::vector<u16>{'R', 'y', 'v', 'o'}));
  EXPECT_EQ(m2test::gOutsideLoads, 2) << "read at start, then for the gifts of a game without a save";
  EXPECT_EQ(hid_->softReset, nullptr) << "the save's reset hook is gone";
}

TEST_F(StartGame, DecliningANameReturnsToItsEntryAndTheRivalsStartsFromTheDefaultAgain) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  gEntries.clear();
  gAsked[0] = gAsked[1] = 0;
  INTRO_PROC_FUNCTIONS.main = DecliningIntroMain;
  gNameEntry = NAME_ENTRY_PROC_FUNCTIONS;
  NAME_ENTRY_PROC_FUNCTIONS.init = TypingNameEntryInit;
  Run(GameStart_NewGame);
  ASSERT_EQ(gGameStarts, 1);
  const u16 empty = QJL_StrBufGetTerminator();
  // The declined player's name comes back into its box; the rival's entry
  // starts from the default each time.
  EXPECT_EQ(gEntries, (std::vector<std::pair<u32, u16>>{{0, empty}, {0, 'A'}, {3, 'R'}, {3, 'R'}}));
  const u16 *rival = ((MiscBlock *)getHollow_RivalData(save_))->rivalName;
  EXPECT_EQ(std::vector<u16>(rival, rival + 2), (std::vector<u16>{'X', 'y'})) << "the name typed last";
}

TEST_F(StartGame, ANewGameOverASaveWritesNothingAndImportsNothing) {
  UseKitSave();
  const romfix::Bytes before = ReadSave();
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_EQ(SaveControl_IsDataAlreadyPresent(save_), 1u);
  const int loadsAtStart = m2test::gOutsideLoads;
  ASSERT_LT(Run(GameStart_NewGame), 200) << "every wait for the save ends at once";
  ASSERT_EQ(gGameStarts, 1);
  EXPECT_EQ(gStarted.mode, 0u);
  ASSERT_FALSE(gStates.empty()) << "the save was never seen";
  EXPECT_EQ(gStates, std::vector<int>{SAVE_INTR_IDLE}) << "never started";
  EXPECT_TRUE(ReadSave() == before) << "the old save stays on the card";
  EXPECT_EQ(m2test::gOutsideLoads, loadsAtStart) << "no outside gifts or keys read";
}

TEST_F(StartGame, AFailedCardWriteEndsTheFirstSaveAsDoneWithTheMarkPutBack) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  m2test::gCardResult = 6;  // every write fails
  testing::internal::CaptureStderr();
  Run(GameStart_NewGame);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gGameStarts, 1) << "the game goes on";
  ASSERT_FALSE(gStates.empty());
  EXPECT_EQ(gStates.back(), SAVE_INTR_DONE);
  EXPECT_NE(err.find("the new game's first save could not be written"), std::string::npos) << err;
  EXPECT_FALSE(TrainerDataSave_IsIntroSave(save_)) << "no save made, none marked";
  EXPECT_EQ(SaveControl_GetStatus(save_), 1u);
  EXPECT_EQ(SaveControl_IsDataAlreadyPresent(save_), 0u);
}

// The interruptible save driven as the introduction drives it.
TEST_F(StartGame, APauseWaitsForTheCardAndDoneIgnoresResumeAndPause) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  SaveControl_InitNewGame(save_);
  SaveControlIntr *intr = SaveControlIntr_Create(1, save_);
  EXPECT_EQ(hid_->softReset, SaveControlIntr_OnSoftReset);
  EXPECT_FALSE(SaveControlIntr_IsPausedOrDone(intr)) << "idle";
  EXPECT_EQ(SaveControlIntr_Update(intr), 0u);
  SaveControlIntr_Start(intr);
  // Steps until a card write is in flight between two steps.
  int n = 0;
  while (n++ < 5000 && getLockIDStatus() == 0) SaveControlIntr_Update(intr);
  ASSERT_EQ(getLockIDStatus(), 1u) << "a write in flight";
  SaveControlIntr_Pause(intr);
  SaveControlIntr_Update(intr);
  EXPECT_EQ(intr->saveState, SAVE_INTR_SAVING) << "no pause while the card is busy";
  while (n++ < 5000 && intr->saveState == SAVE_INTR_SAVING) SaveControlIntr_Update(intr);
  ASSERT_EQ(intr->saveState, SAVE_INTR_PAUSED);
  EXPECT_EQ(getLockIDStatus(), 0u);
  EXPECT_TRUE(SaveControlIntr_IsPausedOrDone(intr));
  EXPECT_FALSE(SaveControlIntr_IsDone(intr));
  for (int i = 0; i < 3; i++) EXPECT_EQ(SaveControlIntr_Update(intr), 0u) << "it stays paused";
  SaveControlIntr_Resume(intr);
  u32 r = 0;
  while (n++ < 5000 && (r = SaveControlIntr_Update(intr)) != SAVE_STEP_DONE) {
  }
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  EXPECT_TRUE(SaveControlIntr_IsDone(intr));
  SaveControlIntr_Pause(intr);
  EXPECT_EQ(intr->pauseRequest, 0) << "a pause after done changes nothing";
  SaveControlIntr_Resume(intr);
  EXPECT_EQ(SaveControlIntr_Update(intr), (u32)SAVE_STEP_DONE);
  EXPECT_EQ(intr->saveState, SAVE_INTR_DONE);
  // A reset after done cancels nothing.
  SaveControlIntr_OnSoftReset(intr);
  EXPECT_EQ(intr->disabled, 0);
  SaveControlIntr_Free(intr);
  EXPECT_EQ(hid_->softReset, nullptr);
}

TEST_F(StartGame, ASoftResetCancelsTheSaveAndASavePresentDisablesIt) {
  struct Case {
    const char *what;
    bool savePresent;
  } cases[] = {{"a reset in the middle", false}, {"a save present", true}};
  ASSERT_NO_FATAL_FAILURE(Boot());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.savePresent) {
      UseKitSave();
      Reopen();
    } else {
      SaveControl_InitNewGame(save_);
    }
    const romfix::Bytes before = ReadSave();
    SaveControlIntr *intr = SaveControlIntr_Create(1, save_);
    EXPECT_EQ(intr->disabled, c.savePresent ? 1 : 0);
    EXPECT_EQ(hid_->softReset != nullptr, !c.savePresent) << "hooked only for a first save";
    SaveControlIntr_Start(intr);
    if (!c.savePresent) {
      for (int i = 0; i < 5; i++) SaveControlIntr_Update(intr);
      SaveControlIntr_OnSoftReset(intr);
      EXPECT_EQ(intr->disabled, 1);
      EXPECT_EQ(getLockIDStatus(), 0u) << "the write in flight is stopped";
    } else {
      EXPECT_EQ(intr->saveState, SAVE_INTR_IDLE) << "Start does nothing";
    }
    EXPECT_TRUE(SaveControlIntr_IsDone(intr));
    EXPECT_TRUE(SaveControlIntr_IsPausedOrDone(intr));
    EXPECT_EQ(SaveControlIntr_Update(intr), (u32)SAVE_STEP_DONE);
    if (c.savePresent) {
      EXPECT_TRUE(ReadSave() == before);
    }
    SaveControlIntr_Free(intr);
  }
}

} // namespace new_game_test
