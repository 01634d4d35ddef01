// The options application run by a process manager over the kit's texts
// and touch bar: choices stepped by keys and touched, the edges that change
// nothing but still sound, the buttons' ring, confirm and quit with and
// without the question, stereo and mono switched at once and restored, the
// save-before-link notice, and the close icon's flag.
#include <algorithm>
#include <ostream>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/config.h"
#include "m2/config_panel.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"

namespace options_panel_test {

using namespace QZ_NS;
using m2test::gSounds;

std::vector<BOOL> gStereo;  // every switch of the sound output, stereo TRUE

}  // namespace options_panel_test

// Only seen: the cases run no sound driver to take the command.
extern "C" void __wrap__ZN3kav16QJL_SndSetStereoEi(BOOL stereo) { options_panel_test::gStereo.push_back(stereo); }

namespace options_panel_test {

struct Opts {
  u32 speed, scene, style, sound, link;
  bool operator==(const Opts &) const = default;
};
std::ostream &operator<<(std::ostream &o, const Opts &v) {
  return o << "{" << v.speed << " " << v.scene << " " << v.style << " " << v.sound << " " << v.link << "}";
}

class OptionsPanel : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    config_ = getTrainerDataBlkAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
    Set({0, 0, 0, 0, 1});
    gSounds.clear();
    gStereo.clear();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    GameSystemTest::TearDown();
  }
  void Set(const Opts &o) {
    Config_SetTextSpeed(config_, o.speed);
    Config_SetBattleScene(config_, o.scene);
    Config_SetBattleStyle(config_, o.style);
    Config_SetSoundFlags(config_, o.sound);
    Config_SetSaveBeforeIR(config_, o.link);
  }
  Opts Saved() const {
    return {Config_GetTextSpeed(config_), Config_GetBattleScene(config_), Config_GetBattleStyle(config_),
            getSoundFlags(config_), Config_GetSaveBeforeIR(config_)};
  }
  // One frame with the keys held and the finger at (x, y) (lifted when x is
  // negative); false once the application has ended.
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    running_ = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return running_;
  }
  // A key pressed for a frame and let go for three.
  void Press(u32 keys) {
    Frame(keys);
    for (int i = 0; i < 3; i++) Frame();
  }
  void Touch(int x, int y) {
    Frame(0, x, y);
    for (int i = 0; i < 3; i++) Frame();
  }
  // Opened by keys, faded in, taking input.
  void Open() {
    GCTX_HIDSetUsingTouch(FALSE);
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &CONFIG_PANEL_PROC_FUNCTIONS, &param_);
    for (int i = 0; i < 60; i++) Frame();
    ASSERT_TRUE(running_);
    gSounds.clear();
    gStereo.clear();
  }
  // Idle frames until the application ends; false when it did not.
  bool RunOut(int frames = 120) {
    for (int i = 0; i < frames && running_; i++) Frame();
    return !running_;
  }
  // Left by B, answering no when asked.
  void Close() {
    Press(KEY_B);
    for (int i = 0; i < 40 && running_; i++) Frame();
    if (running_) {
      Press(KEY_DOWN);
      Press(KEY_A);
    }
    EXPECT_TRUE(RunOut());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  int Count(u16 se) const { return (int)std::count(gSounds.begin(), gSounds.end(), se); }

  void *config_ = nullptr;
  ConfigPanelParam param_{7, &sys_};
  QJL_ProcMgr *mgr_ = nullptr;
  bool running_ = false;
};

TEST_F(OptionsPanel, KeysStepTheChoicesIntoTheSaveAtOnceWithinTheirEdges) {
  struct Case {
    const char *name;
    Opts start;
    std::vector<u32> keys;
    Opts want;
    int cursorSounds;
  } cases[] = {
      {"left on the first choice", {0, 0, 0, 0, 1}, {KEY_LEFT}, {0, 0, 0, 0, 1}, 1},
      {"right on the last choice", {2, 1, 1, 1, 1}, {KEY_RIGHT, KEY_DOWN, KEY_RIGHT}, {2, 1, 1, 1, 1}, 3},
      {"one step", {0, 0, 0, 0, 1}, {KEY_RIGHT}, {1, 0, 0, 0, 1}, 1},
      {"three steps stop at the third choice", {0, 0, 0, 0, 1}, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, {2, 0, 0, 0, 1}, 3},
      {"row 2 and back", {0, 0, 0, 0, 1}, {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_LEFT}, {0, 0, 0, 0, 1}, 4},
      // Up on row 0 goes to the quit button, and up twice more to row 4.
      {"the ring upward", {0, 0, 0, 0, 1}, {KEY_UP, KEY_UP, KEY_UP, KEY_RIGHT}, {0, 0, 0, 0, 1}, 4},
      {"the ring to row 4", {0, 0, 0, 0, 0}, {KEY_UP, KEY_UP, KEY_UP, KEY_RIGHT}, {0, 0, 0, 0, 1}, 4},
      {"a value the row does not hold counts as its last", {3, 0, 0, 0, 1}, {KEY_LEFT}, {1, 0, 0, 0, 1}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.start);
    ASSERT_NO_FATAL_FAILURE(Open());
    for (u32 k : c.keys) Press(k);
    EXPECT_EQ(Saved(), c.want);
    EXPECT_EQ(Count(1352), c.cursorSounds);
    EXPECT_TRUE(running_);
    Close();
  }
}

TEST_F(OptionsPanel, ConfirmKeepsTheChangesAndQuitAsksOnlyWhenAValueDiffers) {
  struct Case {
    const char *name;
    std::vector<u32> keys;  // after the changes, until the application ends
    Opts want;
    int savedSounds;
  } cases[] = {
      // A on a row confirms.
      {"A on a row", {KEY_RIGHT, KEY_A}, {1, 0, 0, 0, 1}, 1},
      {"B, then yes", {KEY_RIGHT, KEY_B, KEY_A}, {1, 0, 0, 0, 1}, 1},
      {"B, then no", {KEY_RIGHT, KEY_B, KEY_DOWN, KEY_A}, {0, 0, 0, 0, 1}, 0},
      // Changed and changed back: no question.
      {"changed back, then B", {KEY_RIGHT, KEY_LEFT, KEY_B}, {0, 0, 0, 0, 1}, 0},
      {"the quit button, unchanged", {KEY_UP, KEY_A}, {0, 0, 0, 0, 1}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Set({0, 0, 0, 0, 1});
    ASSERT_NO_FATAL_FAILURE(Open());
    for (u32 k : c.keys) {
      Press(k);
      for (int i = 0; i < 40 && running_; i++) Frame();  // the flash and the question's print
    }
    EXPECT_TRUE(RunOut()) << "the application waits";
    EXPECT_EQ(Saved(), c.want);
    EXPECT_EQ(Count(1368), c.savedSounds);
    EXPECT_EQ(param_.closeFlag, 0u);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

TEST_F(OptionsPanel, TheSoundModeSwitchesAtOnceAndNoRestoresTheModeOfTheStart) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (u32 k : {KEY_DOWN, KEY_DOWN, KEY_DOWN}) Press(k);
  Press(KEY_RIGHT);
  EXPECT_EQ(Saved().sound, 1u);
  EXPECT_EQ(gStereo, std::vector<BOOL>{FALSE});
  Press(KEY_RIGHT);  // already mono: nothing changes, the mode is set again
  EXPECT_EQ(gStereo, (std::vector<BOOL>{FALSE, FALSE}));
  Press(KEY_B);
  for (int i = 0; i < 30; i++) Frame();
  Press(KEY_DOWN);
  Press(KEY_A);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(Saved().sound, 0u);
  EXPECT_EQ(gStereo.back(), TRUE);
}

TEST_F(OptionsPanel, TouchesSetAChoiceOrMoveToTheRowWithoutChangingIt) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Row 1's second choice (item 4), then row 3's (item 8): mono at once.
  Touch(170, 24 + 24 + 6);
  EXPECT_EQ(Saved(), (Opts{0, 1, 0, 0, 1}));
  EXPECT_TRUE(gStereo.empty());
  Touch(170, 24 + 72 + 6);
  EXPECT_EQ(Saved(), (Opts{0, 1, 0, 1, 1}));
  EXPECT_EQ(gStereo, std::vector<BOOL>{FALSE});
  // Row 2 outside its choices: the cursor goes there, nothing changes; the
  // first key only leaves touch mode, the second steps row 2.
  Touch(8, 24 + 48 + 6);
  EXPECT_EQ(Saved(), (Opts{0, 1, 0, 1, 1}));
  Press(KEY_RIGHT);
  EXPECT_EQ(Saved(), (Opts{0, 1, 0, 1, 1}));
  Press(KEY_RIGHT);
  EXPECT_EQ(Saved(), (Opts{0, 1, 1, 1, 1}));
  EXPECT_EQ(Count(1352), 4);
  // The confirm button's rectangle.
  Touch(120, 176);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(Count(1368), 1);
}

TEST_F(OptionsPanel, NoSaveBeforeALinkIsRefusedWithItsNoticeOverAnOldSave) {
  for (bool overOld : {false, true}) {
    SCOPED_TRACE(overOld ? "a new game over an old save" : "a saved game");
    SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
    save->status = overOld ? 1 : 0;
    save->dataPresent = overOld ? 1 : 0;
    Set({0, 0, 0, 0, 1});
    ASSERT_NO_FATAL_FAILURE(Open());
    for (u32 k : {KEY_UP, KEY_UP, KEY_UP}) Press(k);
    Frame(KEY_LEFT);
    EXPECT_EQ(Saved().link, 0u);  // the step itself is written
    EXPECT_EQ((QJL_BGSysGetEnabledBGsA() & PLANE_BG3) != 0, overOld) << "the notice's layer";
    for (int i = 0; i < 300; i++) Frame();
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & PLANE_BG3, 0u) << "the notice is gone once printed";
    Press(KEY_A);
    EXPECT_TRUE(RunOut());
    EXPECT_EQ(Saved().link, overOld ? 1u : 0u);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

TEST_F(OptionsPanel, TheCloseIconSetsTheCloseFlagAlsoAfterTheQuestion) {
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "after a change, answered yes" : "unchanged");
    Set({0, 0, 0, 0, 1});
    param_.closeFlag = 7;
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(param_.closeFlag, 0u) << "cleared at the start";
    if (changed) Press(KEY_RIGHT);
    Touch(84, 172);
    for (int i = 0; i < 40 && running_; i++) Frame();
    if (changed) {
      EXPECT_TRUE(running_) << "the question waits";
      Press(KEY_A);  // after the touch, the first key shows the menu's cursor
      EXPECT_TRUE(running_);
      Press(KEY_A);
    }
    EXPECT_TRUE(RunOut());
    EXPECT_EQ(param_.closeFlag, 1u);
    EXPECT_EQ(Saved().speed, changed ? 1u : 0u);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

}  // namespace options_panel_test
