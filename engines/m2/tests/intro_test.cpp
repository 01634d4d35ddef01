// The introduction as the new game runs it: the kit's first part greets,
// asks the gender in a menu and the name, and ends with its result; the
// part after the name plays its own script. Scripts are game data: a line
// outside what the data can hold ends the script with one line on standard
// error. Lines of a group start in one frame, and a wait of n finishes on
// its run n + 2.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "host/asset.h"
#include "kit_intro.h"
#include "m2_test.h"
#include "name_entry_driver.h"
#include "qvssnd/qvssnd_testing.h"

#include "m2/arc.h"
#include "m2/config.h"
#include "m2/font.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/intro.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/name_entry.h"
#include "m2/new_game.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/start_menu.h"
#include "m2/title.h"

namespace intro_test {

using QZ_NS::HeapID;
using QZ_NS::IntroParam;
using QZ_NS::PROC_FUNCTIONS;
using QZ_NS::QJL_Proc;

// Each run of the introduction: its mode and the result it left.
std::vector<std::pair<u32, u32>> gRuns;
PROC_FUNCTIONS gIntro;
int RecordingMain(QJL_Proc *p, int *s, void *param, void *w) {
  const int done = gIntro.main(p, s, param, w);
  auto *ip = (IntroParam *)param;
  if (done) gRuns.push_back({ip->introMode, ip->introResult});
  return done;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
int gGameStarts;
int GameStarts(QJL_Proc *, int *, void *, void *) {
  gGameStarts++;
  return 1;
}
PROC_FUNCTIONS gStarterProc;
int Starter(QJL_Proc *, int *, void *, void *) {
  QZ_NS::GameStart_NewGame();
  return 1;
}
void NoError(int) {}

// The name entry screen while it runs (its process functions wrapped), so
// that the new game's names are typed and confirmed.
QZ_NS::NameEntryWork *gEntryWork;
PROC_FUNCTIONS gEntryReal;
int EntryMain(QJL_Proc *p, int *s, void *param, void *w) {
  gEntryWork = (QZ_NS::NameEntryWork *)w;
  return gEntryReal.main(p, s, param, w);
}
int EntryExit(QJL_Proc *p, int *s, void *param, void *w) {
  gEntryWork = nullptr;
  return gEntryReal.end(p, s, param, w);
}

class Intro : public m2test::M2Test {
 protected:
  static constexpr HeapID kSaveHeap = 7;
  void SetUp() override {
    M2Test::SetUp();
    gRuns.clear();
    gGameStarts = 0;
    Heaps();
    for (const char *a : {"a/0/0/2", "a/0/0/3", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/6", "a/0/1/1", "a/1/2/0"})
      UseKitArchive(a);
    QZ_NS::QJL_TextRndInit(0);
    QZ_NS::BuildVarcPathTable();
    QZ_NS::QJL_ArcSysInit(QZ_NS::sVarcPaths, QZ_NS::ARC_COUNT);
    QZ_NS::QJL_OvlManagerInit(0, 20, 4, 4);
    hid_ = m2test::QuietInput();
    QZ_NS::initTableArea(0);
    QZ_NS::mainBackupSystemInit(kSaveHeap, NoError, NoError);
    save_ = QZ_NS::SaveControl_Create(kSaveHeap);
    QZ_NS::sWork = &frame_;
    VBlankTasks(&frame_);
    QZ_NS::MATH_InitRand32(&frame_.lc, 1);
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QZ_NS::QJL_SndInit();
    sound_ = true;
    QZ_NS::GCTX_ProcMgrInit(0);
    QZ_NS::GAMESYSTEM_PROC_FUNCTIONS = {GameStarts, Ends, Ends};
    gIntro = QZ_NS::INTRO_PROC_FUNCTIONS;
    QZ_NS::INTRO_PROC_FUNCTIONS.main = RecordingMain;
    gEntryWork = nullptr;
    gEntryReal = QZ_NS::NAME_ENTRY_PROC_FUNCTIONS;
    QZ_NS::NAME_ENTRY_PROC_FUNCTIONS.main = EntryMain;
    QZ_NS::NAME_ENTRY_PROC_FUNCTIONS.end = EntryExit;
  }
  void TearDown() override {
    if (sound_) {
      QZ_NS::StopLoadThread();
      PORT_GameUnlock();
      qvssndtest::UseDriver();
    }
    QZ_NS::SaveControl_Free();
    QZ_NS::sWork = nullptr;
    M2Test::TearDown();
  }
  // One frame's input and update; B every other frame answers a menu.
  void Input(int n, bool pressB) {
    m2test::HoldKeys(pressB && n % 2 ? (u32)QZ_NS::KEY_B : 0u);
    QZ_NS::QJL_HIDUpdate(hid_);
  }
  // The new game from the start menu's exit until no process runs.
  int RunNewGame() {
    gStarterProc = {Ends, Starter, Ends};
    QZ_NS::GCTX_ProcMgrQueueProc(QZ_NS::TITLE_OVERLAY, &gStarterProc, nullptr);
    int n = 0;
    bool ended = false;
    auto frame = [&](u32 keys) {
      m2test::HoldKeys(keys);
      QZ_NS::QJL_HIDUpdate(hid_);
      if (ended || n >= m2test::kBattleFrames) return;
      ended = QZ_NS::GCTX_ProcMgrUpdate() == 0;
      if (!ended) n++;
    };
    // Outside a name entry B every other frame answers a menu; a name
    // entry gets a letter when it needs one and is confirmed.
    m2test::NameEntryDriver entry{frame, [] { return gEntryWork; }};
    while (n < m2test::kBattleFrames && !ended) {
      if (gEntryWork) entry.Finish();
      else frame(n % 2 ? (u32)QZ_NS::KEY_B : 0u);
    }
    m2test::HoldKeys(0);
    return n;
  }
  // Script 1 replaced by the lines given.
  static void UseStartScript(const std::vector<m2kit::IntroLine> &lines) {
    u32 size = 0;
    void *table = PORT_AssetTestFind("KXCO", "intro_proc_sScriptStart", &size);
    ASSERT_NE(table, nullptr);
    const romfix::Bytes b = m2kit::IntroScript(lines);
    ASSERT_EQ(size, b.size());
    std::memcpy(table, b.data(), b.size());
  }
  // The introduction alone in mode 1, queued as the new game queues it; the
  // frames it ran.
  int RunIntro(IntroParam *param) {
    QZ_NS::QJL_ProcMgr *mgr = QZ_NS::QJL_ProcMgrCreate(QZ_NS::NEW_GAME_HEAP);
    QZ_NS::QJL_ProcMgrQueueProc(mgr, QZ_NS::INTRO_OVERLAY, &QZ_NS::INTRO_PROC_FUNCTIONS, param);
    int n = 0;
    for (; n < m2test::kBattleFrames; n++) {
      Input(n, false);
      if (QZ_NS::QJL_ProcMgrUpdate(mgr) == 0) break;
    }
    QZ_NS::QJL_ProcMgrFree(mgr);
    return n;
  }
  IntroParam Param() {
    IntroParam p{};
    p.playerInfo = QZ_NS::PlayerInfo_Create(QZ_NS::NEW_GAME_HEAP);
    p.config = QZ_NS::Config_Create(QZ_NS::NEW_GAME_HEAP);
    p.introMode = QZ_NS::INTRO_MODE_FIRST;
    p.rivalName = rival_;
    return p;
  }
  QZ_NS::SaveControl *save_ = nullptr;
  QZ_NS::QJL_HID *hid_ = nullptr;
  bool sound_ = false;
  QZ_NS::QJL_FrameWork frame_{};
  u16 rival_[8] = {'R', 0xFFFF};
};

TEST_F(Intro, TheNewGameRunsTheGreetingTheGenderMenuAndTheNamedScripts) {
  testing::internal::CaptureStderr();
  RunNewGame();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(gGameStarts, 1);
  // The first part's result is its own command's; the parts after the
  // names accept them, so each runs once.
  EXPECT_EQ(gRuns, (std::vector<std::pair<u32, u32>>{{1, 5}, {7, 2}, {10, 0}}));
  EXPECT_EQ(QZ_NS::getTrainerGender(QZ_NS::SaveControl_GetPlayerInfo(save_)), 1) << "the menu's second option";
  EXPECT_EQ(err.find("qzport: intro:"), std::string::npos) << err;
  EXPECT_EQ(QZ_NS::SaveControl_GetStatus(save_), 1u);
  EXPECT_TRUE(QZ_NS::TrainerDataSave_IsIntroSave(save_)) << "the background save ran to its end";
}

// Lines the data can't hold: each ends the script as the end command does,
// before the result line after it, with one line.
TEST_F(Intro, LinesOutsideTheDataEndTheScriptWithALine) {
  using L = m2kit::IntroLine;
  struct Case {
    const char *what;
    std::vector<L> lines;
    const char *line;
  } cases[] = {
      {"command 60", {{60}, {6, {9}}, {52}}, "command 60 "},
      {"a go-to to script 20", {{1, {20}}, {6, {9}}, {52}}, "go-to script 20 "},
      {"a go-to to itself", {{1, {1}}, {6, {9}}, {52}}, "go-to chain past 14 "},
      {"condition 1", {{4, {1}}, {6, {9}}, {6, {9}}, {6, {9}}, {52}}, "condition 1 "},
      {"word 2", {{20, {2, 0}}, {6, {9}}, {52}}, "word 2 "},
      {"the mode's script 20", {{2}, {6, {9}}, {52}}, "go-to script 20 "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(UseStartScript(c.lines));
    IntroParam p = Param();
    if (c.lines[0].command == 2) p.introMode = 20;
    testing::internal::CaptureStderr();
    const int frames = RunIntro(&p);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LT(frames, 10);
    EXPECT_EQ(p.introResult, 0u) << "no line after the refused one ran";
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    size_t lines = 0;
    for (size_t at = err.find("qzport: intro:"); at != std::string::npos; at = err.find("qzport: intro:", at + 1))
      lines++;
    EXPECT_EQ(lines, 1u) << err;
  }
}

// Frames against a plain result line: a group of three chained lines runs
// together, three unchained take a frame each, and a wait of n holds its
// group for n + 2 frames.
TEST_F(Intro, GroupsStartTogetherAndAWaitFinishesOnItsRunAfterTheCount) {
  using L = m2kit::IntroLine;
  auto frames = [&](const std::vector<L> &lines) {
    UseStartScript(lines);
    IntroParam p = Param();
    const int n = RunIntro(&p);
    EXPECT_EQ(p.introResult, 9u);
    return n;
  };
  const int plain = frames({{6, {9}}, {52}});
  struct Case {
    const char *what;
    std::vector<L> lines;
    int extra;
  } cases[] = {
      {"a group of three", {{6, {1}, true}, {6, {2}, true}, {6, {9}}, {52}}, 0},
      {"three groups of one", {{6, {1}}, {6, {2}}, {6, {9}}, {52}}, 2},
      {"a wait of 0", {{7, {0}}, {6, {9}}, {52}}, 2},
      {"a wait of 2", {{7, {2}}, {6, {9}}, {52}}, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frames(c.lines) - plain, c.extra);
  }
}

} // namespace intro_test
