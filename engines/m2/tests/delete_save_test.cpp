// The save deletion from the title: Up + Select + B opens it, two yes
// answers erase the card (main copies, every extra image's range, the
// outside stores and the radar record) and restart the machine into a start
// menu without a continue; a no, B, or A at once (the cursor starts on no)
// give the title back with the card untouched; a failing card write gives
// its line and the restart still comes. The debug start menu's questions,
// their wrap, touch and the continue's shorter run.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "m2_text.h"
#include "romfix/romfix.h"

#include "m2/arc.h"
#include "m2/config.h"
#include "m2/delete_save.h"
#include "m2/fade.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/new_game.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/wipe.h"

namespace delete_save_test {

using namespace QZ_NS;

int gStep = -1;            // the running deletion's step
int gTitles;               // titles that replaced it
StartMenuWork *gMenu;      // the running start menu's work
DebugGameStartWork *gDebug;  // the running debug menu's work
u8 gLangSeen = 0xFF;       // the message language while the first question is asked

int DeleteSaveMain(QJL_Proc *p, int *s, void *a, void *w) {
  gStep = *s;
  if (*s == 3) gLangSeen = QJL_MsgDataGetDefaultLangID();
  return DeleteSave_Main(p, s, a, w);
}
int TitleBack(QJL_Proc *, int *, void *, void *) {
  gTitles++;
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
int StartMenuMain(QJL_Proc *p, int *s, void *a, void *w) {
  gMenu = (StartMenuWork *)w;
  return StartMenu_Main(p, s, a, w);
}
int DebugMain(QJL_Proc *p, int *s, void *a, void *w) {
  gDebug = (DebugGameStartWork *)w;
  return DebugGameStart_Main(p, s, a, w);
}

void NoError(int) {}

romfix::Bytes ReadSave() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}
void WriteSave(const romfix::Bytes &b) {
  std::ofstream f("save.bin", std::ios::binary | std::ios::trunc);
  f.write((const char *)b.data(), (std::streamsize)b.size());
}

// A byte range of the card.
struct Range {
  const char *what;
  u32 at, size;
};

class DeleteSave : public m2test::M2Test {
 protected:
  static constexpr HeapID kSaveHeap = 7;
  static constexpr u32 kOutsideAt = 0x7E000, kOutsideSize = 2816, kRadarAt = 0x7F000, kRadarSize = 152;
  void SetUp() override {
    M2Test::SetUp();
    m2test::gCardResult = 0;
    gStep = -1;
    gTitles = 0;
    gMenu = nullptr;
    gDebug = nullptr;
    gLangSeen = 0xFF;
    m2test::gResetFrom.clear();
  }
  void TearDown() override {
    m2test::gCardResult = 0;
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // The kit's saved game on the card, with every range the deletion erases
  // marked so that an erase left out shows.
  void CardWithEverything() {
    std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    romfix::Bytes b = ReadSave();
    ASSERT_EQ(b.size(), 0x80000u);
    for (const Range &r : Erased())
      if (r.what[0] != 'm') std::fill(b.begin() + r.at, b.begin() + r.at + r.size, 0x5A);
    WriteSave(b);
  }
  // What the deletion erases: the main copies, every extra image, the
  // outside stores (to 0xFF) and the radar record (to zero, listed apart).
  static std::vector<Range> Erased() {
    std::vector<Range> r = {{"main copy 1", save_block_data.copy1, save_block_data.area},
                            {"outside stores", kOutsideAt, kOutsideSize}};
    for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++)
      if (SaveBlocks_ExtraDescIsUsable(id)) r.push_back({"extra", sv_extra_blk_data[id].copy1, sv_extra_blk_data[id].area});
    return r;
  }
  void Boot() {
    Heaps();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/2/6", "a/1/6/2", "a/1/5/8", "a/0/3/0", "a/0/3/4"})
      UseKitArchive(a);
    ASSERT_TRUE(m2test::WriteWaitIconArchive());  // the erasure's wait icon
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_OvlManagerInit(0, 20, 4, 4);
    m2test::QuietInput();
    initTableArea(0);
    mainBackupSystemInit(kSaveHeap, NoError, NoError);
    SaveControl_Create(kSaveHeap);
    sWork = &frame_;
    VBlankTasks(&frame_);
    QJL_FadeCreate(0);
    QJL_TextRndInit(0);  // as the game's start makes it
    GCTX_ProcMgrInit(0);
    DELETE_SAVE_PROC_FUNCTIONS.main = DeleteSaveMain;
  }
  // One frame with the keys held, as the game's frame runs it.
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool running = GCTX_ProcMgrUpdate() != 0;
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return running;
  }
  // Frames until the deletion reaches `step`; false when it never does.
  bool UntilStep(int step, int limit = 600) {
    for (int n = 0; n < limit; n++) {
      if (gStep == step) return true;
      if (!Frame()) return false;
    }
    return gStep == step;
  }
  // The yes/no dialog takes keys after its first 20 frames.
  void Answer(const std::vector<u32> &keys) {
    for (int n = 0; n < 24; n++) Frame();
    for (u32 k : keys) {
      Frame(k);
      Frame();
    }
  }
  // Both yes answers and the erasure; true when it ended in the restart.
  bool AnswerYesTwice() {
    if (!UntilStep(3)) return false;
    Answer({KEY_UP, KEY_A});
    if (!UntilStep(5)) return false;
    Answer({KEY_UP});
    try {
      for (int n = 0; n < 600; n++) Frame(n == 0 ? (u32)KEY_A : 0u);
    } catch (const m2test::Terminated &) {
      return true;
    }
    return false;
  }
  // The start menu over the card as it is now; its first entry.
  u8 StartMenuFirstEntry() {
    SaveControl_Free();
    SaveControl_Create(kSaveHeap);
    menu_ = {StartMenu_Init, StartMenuMain, StartMenu_Exit};
    GCTX_ProcMgrInit(0);
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &menu_, nullptr);
    for (int n = 0; n < 4; n++) Frame();
    return gMenu ? StartMenu_GetItems(gMenu)[0] : 0xFF;
  }
  QJL_FrameWork frame_{};
  PROC_FUNCTIONS menu_{}, title_{};
};

TEST_F(DeleteSave, UpSelectBOnTheTitleAndTwoYesAnswersEraseTheCardAndRestartWithoutAContinue) {
  CardWithEverything();
  Boot();
  const romfix::Bytes before = ReadSave();
  ASSERT_EQ(SaveControl_IsDataAlreadyPresent(SaveControlWork), 1u) << "the saved game loads";
  QJL_MsgDataSetDefaultLangID(1);
  title_ = TITLE_PROC_FUNCTIONS;
  GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &title_, nullptr);
  for (int n = 0; n < 200 && gStep < 0; n++) Frame(n > 120 ? (u32)(KEY_UP | KEY_SELECT | KEY_B) : 0u);
  ASSERT_GE(gStep, 0) << "the title opens the deletion";
  m2test::HoldKeys(0);
  ASSERT_TRUE(AnswerYesTwice());
  EXPECT_EQ(m2test::gResetFrom, "DeleteSave_Delete");
  EXPECT_EQ(gLangSeen, 0) << "the questions are asked in language 0";
  const romfix::Bytes after = ReadSave();
  ASSERT_EQ(after.size(), before.size());
  for (const Range &r : Erased()) {
    SCOPED_TRACE(r.what);
    ASSERT_LE(r.at + r.size, after.size());
    EXPECT_TRUE(std::all_of(after.begin() + r.at, after.begin() + r.at + r.size, [](u8 v) { return v == 0xFF; }));
  }
  EXPECT_TRUE(std::all_of(after.begin() + kRadarAt, after.begin() + kRadarAt + kRadarSize, [](u8 v) { return v == 0; }));
  // The copy 2 footer goes too, so neither copy loads.
  EXPECT_EQ(StartMenuFirstEntry(), START_MENU_NEW_GAME) << "no continue after the restart";
}

TEST_F(DeleteSave, ANoBOrAnAAtOnceGivesTheTitleBackWithTheCardUntouchedAndTheLanguageRestored) {
  struct Case {
    const char *what;
    std::vector<u32> first, second;  // the answers; none for the second when the first says no
  } cases[] = {
      {"A at once on the first", {KEY_A}, {}},
      {"B on the first", {KEY_B}, {}},
      {"yes, then A at once", {KEY_UP, KEY_A}, {KEY_A}},
      {"yes, then B", {KEY_UP, KEY_A}, {KEY_B}},
      {"yes, then yes and back to no", {KEY_UP, KEY_A}, {KEY_UP, KEY_DOWN, KEY_A}},
  };
  CardWithEverything();
  Boot();
  const romfix::Bytes before = ReadSave();
  TITLE_PROC_FUNCTIONS = {TitleBack, Ends, Ends};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gStep = -1;
    gTitles = 0;
    QJL_MsgDataSetDefaultLangID(1);
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &DELETE_SAVE_PROC_FUNCTIONS, nullptr);
    ASSERT_TRUE(UntilStep(3));
    Answer(c.first);
    if (!c.second.empty()) {
      ASSERT_TRUE(UntilStep(5));
      Answer(c.second);
    }
    for (int n = 0; n < 100 && Frame(); n++) {
    }
    EXPECT_EQ(gStep, 8);
    EXPECT_EQ(gTitles, 1);
    EXPECT_EQ(QJL_MsgDataGetDefaultLangID(), 1);
    EXPECT_TRUE(ReadSave() == before);
    EXPECT_TRUE(m2test::gResetFrom.empty());
  }
}

TEST_F(DeleteSave, AFailingCardWriteGivesItsLineAndTheMachineStillRestarts) {
  CardWithEverything();
  Boot();
  GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &DELETE_SAVE_PROC_FUNCTIONS, nullptr);
  ASSERT_TRUE(UntilStep(3));
  Answer({KEY_UP, KEY_A});
  ASSERT_TRUE(UntilStep(5));
  Answer({KEY_UP});
  m2test::gCardResult = 6;  // every write fails
  testing::internal::CaptureStderr();
  bool restarted = false;
  try {
    for (int n = 0; n < 600; n++) Frame(n == 0 ? (u32)KEY_A : 0u);
  } catch (const m2test::Terminated &) {
    restarted = true;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  m2test::gCardResult = 0;
  EXPECT_TRUE(restarted);
  EXPECT_EQ(m2test::gResetFrom, "DeleteSave_Delete");
  for (const char *line : {"qzport: the save deletion could not erase the main save\n",
                           "qzport: the save deletion could not erase the companion radar data\n"})
    EXPECT_NE(err.find(line), std::string::npos) << line << err;
  u32 usable = 0;
  for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++) {
    if (!SaveBlocks_ExtraDescIsUsable(id)) continue;
    usable++;
    const std::string line = "could not erase extra block " + std::to_string(id) + "\n";
    EXPECT_NE(err.find(line), std::string::npos) << line;
  }
  EXPECT_GT(usable, 0u);
}

// ---------------------------------------------------------------- the debug start menu

class DebugStart : public DeleteSave {
 protected:
  void Open(ContinueWork *work) {
    if (!booted_) Boot();
    booted_ = true;
    debug_ = {DebugGameStart_Init, DebugMain, DebugGameStart_Exit};
    GCTX_ProcMgrQueueProc(-1, &debug_, work);
    for (int n = 0; n < 4 && !gDebug; n++) Frame();
    ASSERT_TRUE(gDebug);
  }
  // Waits out the fade, presses the keys a frame each; the question after.
  u32 Press(const std::vector<u32> &keys) {
    for (u32 k : keys) {
      Frame(k);
      Frame();
    }
    return gDebug ? DebugGameStart_GetQuestion(gDebug) : 99;
  }
  // Frames until the menu has ended; false when it never does.
  bool RunOut() {
    for (int n = 0; n < 200; n++)
      if (!Frame()) return true;
    return false;
  }
  PROC_FUNCTIONS debug_{};
  bool booted_ = false;
};

TEST_F(DebugStart, ANewGamesWorkAsksAllThreeQuestionsAndUpAndDownWrap) {
  struct Case {
    const char *what;
    std::vector<u32> text, gender, hub;
    u32 kanji, sex, hubOn;
  } cases[] = {
      {"A at once", {KEY_A}, {KEY_A}, {KEY_A}, 0, 0, 1},
      {"Down, then A", {KEY_DOWN, KEY_A}, {KEY_DOWN, KEY_A}, {KEY_DOWN, KEY_A}, 1, 1, 0},
      {"Up wraps to the second", {KEY_UP, KEY_A}, {KEY_UP, KEY_A}, {KEY_UP, KEY_A}, 1, 1, 0},
      {"Down twice comes back", {KEY_DOWN, KEY_DOWN, KEY_A}, {KEY_UP, KEY_DOWN, KEY_A}, {KEY_DOWN, KEY_UP, KEY_A}, 0,
       0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    u16 config = 0x0201;
    PlayerInfo player{};
    ContinueWork work{0, &config, &player, nullptr};
    gDebug = nullptr;
    Open(&work);
    ASSERT_TRUE(gDebug);
    EXPECT_EQ(DebugGameStart_GetQuestion(gDebug), 0u);
    EXPECT_EQ(DebugGameStart_GetChoice(gDebug), 0u) << "the first answer is highlighted";
    EXPECT_EQ(Press(c.text), 1u);
    EXPECT_EQ(DebugGameStart_GetChoice(gDebug), 0u) << "a new question starts on its first answer";
    EXPECT_EQ(Press(c.gender), 2u);
    EXPECT_EQ(Press(c.hub), 3u);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(Config_GetKanji(&config), c.kanji);
    EXPECT_EQ(getTrainerGender(&player), c.sex);
    EXPECT_EQ(Config_GetHaloxOn(&config), c.hubOn);
  }
}

TEST_F(DebugStart, AContinuesWorkAsksOnlyTheTouchHubAndATouchOutsideBothAnswersDoesNothing) {
  u16 config = 0x0201;
  ContinueWork work{1, &config, nullptr, nullptr};
  Open(&work);
  ASSERT_TRUE(gDebug);
  EXPECT_EQ(DebugGameStart_GetQuestion(gDebug), 2u);
  // The highlight pulses while the question is up.
  const u16 first = DebugGameStart_GetCursorColour(gDebug);
  for (int n = 0; n < 16; n++) Frame();
  EXPECT_NE(DebugGameStart_GetCursorColour(gDebug), first);
  m2test::TouchAt(4, 4);
  Frame();
  m2test::TouchAt(-1, 0);
  Frame();
  EXPECT_EQ(DebugGameStart_GetQuestion(gDebug), 2u) << "a touch outside both answers";
  // Inside the second answer's rectangle (rows 128-143).
  m2test::TouchAt(100, 135);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_EQ(DebugGameStart_GetQuestion(gDebug), 3u);
  ASSERT_TRUE(RunOut());
  EXPECT_EQ(Config_GetHaloxOn(&config), 0u);
}

} // namespace delete_save_test
