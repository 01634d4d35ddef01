// The lower screen on the continued field: the field map starts the manager
// with the saved application and a map change starts it again; a switch
// fades the lower screen out, tears the running application down, creates
// the asked one and fades in, requests made meanwhile are dropped; the
// running application's command word; and each bottom-screen kind's hooks.
#include <string>
#include <utility>
#include <vector>

#include "continued_field.h"
#include "e/bottom_screen_manager.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_transition.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/overlay_manager.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "ekit.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

// The applications' creations and teardowns, in order; the command menu
// (application 3) given a task and work of its own when a case asks, as
// the real one has.
namespace e_bottom_screen_test {
std::vector<std::string> sCalls;
bool sMenuHasWork;
void Note(const char *what, u32 app, const void *param = nullptr) {
  sCalls.push_back(std::string(what) + " " + std::to_string(app) + (param ? " with its parameter" : ""));
}
void MenuStep(SysTask *, void *) {}
} // namespace e_bottom_screen_test
using e_bottom_screen_test::Note;
#define WATCHED_APP(app, create, destroy)                                                                         \
  extern "C" SysTask *__real_##create(BgConfig *, u8 *, FieldSystem *, void *);                                 \
  extern "C" SysTask *__wrap_##create(BgConfig *bg, u8 *state, FieldSystem *fs, void *param) {                  \
    Note("create", app, param);                                                                                 \
    if (app == 3 && e_bottom_screen_test::sMenuHasWork)                                                         \
      return CreateSysTaskAndEnvironment(e_bottom_screen_test::MenuStep, sizeof(BottomScreenAppWork), 1, 4);   \
    return __real_##create(bg, state, fs, param);                                                               \
  }                                                                                                             \
  extern "C" void __real_##destroy(BgConfig *, SysTask *);                                                      \
  extern "C" void __wrap_##destroy(BgConfig *bg, SysTask *task) {                                               \
    Note("destroy", app);                                                                                       \
    if (app == 3 && task) DestroySysTaskAndEnvironment(task);                                                   \
    else __real_##destroy(bg, task);                                                                            \
  }
WATCHED_APP(0, _ZN3vaz13ov27_02259F80EPNS_8BgConfigEPhPNS_11FieldSystemEPv, _ZN3vaz13ov27_0225A19CEPNS_8BgConfigEPNS_7SysTaskE)
WATCHED_APP(3, _ZN3vaz13ov27_0225C250EPNS_8BgConfigEPhPNS_11FieldSystemEPv, _ZN3vaz13ov27_0225C398EPNS_8BgConfigEPNS_7SysTaskE)
WATCHED_APP(4, _ZN3vaz13ov28_0225D520EPNS_8BgConfigEPhPNS_11FieldSystemEPv, _ZN3vaz13ov28_0225D5ECEPNS_8BgConfigEPNS_7SysTaskE)

namespace e_bottom_screen_test {

namespace {
bool Loaded(s32 overlay) { return !CanOverlayBeLoaded(overlay); }
} // namespace

class LowerScreen : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    sCalls.clear();
    sMenuHasWork = false;
  }
  void TearDown() override {
    sMenuHasWork = false;
    ContinuedOnMapA::TearDown();
  }
  BottomScreenManager *Manager() {
    auto *task = static_cast<SysTask *>(fs_->bottomScreenSlot);
    return task ? static_cast<BottomScreenManager *>(SysTask_GetData(task)) : nullptr;
  }
};

// Map A's load mode runs the manager (kind 1) in overlay 27 with the main
// touch menu; the application a script saved is the one the next map's
// manager starts with, the old one's torn down.
TEST_F(LowerScreen, TheManagerStartsWithTheSavedApplicationOnEachMap) {
  EXPECT_EQ(fs_->bottomScreenKind, ekit::kMapLoadModeRows[0] & 0xF);
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(ov01_021F6B00(fs_), (u32)BOTTOM_SCREEN_MAIN_MENU);
  EXPECT_EQ(ov01_021F6B10(fs_), (u32)BOTTOM_SCREEN_READY);
  EXPECT_TRUE(Loaded(BOTTOM_SCREEN_MANAGER_OVERLAY));

  FieldSystem_SetBottomScreenAppId(fs_, 4);
  ASSERT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, DIR_NORTH, TRANSITION_PLAIN), nullptr);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(sCalls, (std::vector<std::string>{"destroy 0", "create 4"}));
  EXPECT_EQ(ov01_021F6B00(fs_), 4u);
  EXPECT_EQ(ov01_021F6B10(fs_), (u32)BOTTOM_SCREEN_READY);
  EXPECT_TRUE(Loaded(ekit::kBottomScreenAppOverlays[4]));
}

// A switch: the lower screen fades out over two steps, the running
// application is torn down and its overlay unloaded, the asked one's
// overlay loaded and it is created with the request's parameter, and the
// lower screen fades in; the manager takes requests again only then, and
// one made meanwhile changes neither the application nor the parameter.
// Asking for the application that runs goes through it all again; an
// application of no overlay loads and unloads none.
TEST_F(LowerScreen, ASwitchFadesTearsDownCreatesAndFadesInDroppingRequestsMeanwhile) {
  int param = 0, other = 0;
  ov01_021F6A9C(fs_, 4, &param);
  ASSERT_EQ(ov01_021F6B10(fs_), (u32)BOTTOM_SCREEN_SWITCH_ASKED);
  ov01_021F6A9C(fs_, 6, &other);
  EXPECT_EQ(Manager()->requested, 4u);
  EXPECT_EQ(Manager()->param, &param);
  std::vector<u32> states;
  for (u32 i = 0; i < 30 && ov01_021F6B10(fs_) != BOTTOM_SCREEN_READY; i++) {
    MainLoopPass();
    if (states.empty() || states.back() != ov01_021F6B10(fs_)) states.push_back(ov01_021F6B10(fs_));
    if (ov01_021F6B10(fs_) != BOTTOM_SCREEN_READY) ov01_021F6A9C(fs_, 6, &other);
  }
  EXPECT_EQ(states, (std::vector<u32>{3, 4, 5, 6, 7, 1}));
  EXPECT_EQ(sCalls, (std::vector<std::string>{"destroy 0", "create 4 with its parameter"}));
  EXPECT_EQ(ov01_021F6B00(fs_), 4u);
  EXPECT_EQ(Manager()->param, &param) << "kept for the next creation";
  EXPECT_TRUE(Loaded(ekit::kBottomScreenAppOverlays[4]));
  EXPECT_TRUE(IsPaletteFadeFinished());

  sCalls.clear();
  ASSERT_TRUE(etest::SwitchBottomScreen(4));
  EXPECT_EQ(sCalls, (std::vector<std::string>{"destroy 4", "create 4"})) << "the same application again";
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_COMMAND_MENU));
  EXPECT_FALSE(Loaded(ekit::kBottomScreenAppOverlays[4]));
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_MAIN_MENU));
  EXPECT_TRUE(Loaded(BOTTOM_SCREEN_MANAGER_OVERLAY)) << "the two applications of no overlay left the manager's";
}

// The command menu's work: a command and where its answer goes written to
// it, read back as its result word, and its menu slot; naming another
// application than the running one is a failed check. With no
// application task every query answers none.
TEST_F(LowerScreen, TheRunningApplicationTakesCommandsThroughItsWork) {
  EXPECT_EQ(ov01_021F6AEC(fs_), 0u) << "the least main menu has no work";
  EXPECT_EQ(ov01_021F6ABC(fs_, 0, 3, nullptr), nullptr);
  EXPECT_EQ(ov01_021F6B20(fs_), nullptr);
  sMenuHasWork = true;
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_COMMAND_MENU));
  u16 answer = 0;
  etest::gAsserts = 0;
  BottomScreenAppWork *work = ov01_021F6ABC(fs_, BOTTOM_SCREEN_COMMAND_MENU, 3, &answer);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(work->data, &answer);
  EXPECT_EQ(ov01_021F6AEC(fs_), 3u);
  work->command = 6;  // the menu's answer given
  EXPECT_EQ(ov01_021F6AEC(fs_), 6u);
  EXPECT_EQ(ov01_021F6B20(fs_), &work->menu);
  ov01_021F6ABC(fs_, BOTTOM_SCREEN_MAIN_MENU, 7, nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(work->command, 7u) << "still written";
  ASSERT_TRUE(etest::SwitchBottomScreen(BOTTOM_SCREEN_MAIN_MENU));
  EXPECT_EQ(sCalls.back(), "create 0");
}

// Each kind's hooks on a field system of its own: kinds 1 and 3 the
// manager in overlay 27, 2 and 5 nothing and done at once, 4 application 1
// run directly in overlay 27, 6 the photo viewer in overlay 19; the
// is-running hook answers true for all; a kind outside 1-6 is a failed
// check with a line and is done at once.
TEST_F(LowerScreen, EachKindsHooksSetUpAndTearDownItsOwn) {
  const struct {
    u32 kind;
    s32 overlay;
    bool slot;
  } cases[] = {{1, BOTTOM_SCREEN_MANAGER_OVERLAY, true}, {2, -1, false}, {3, BOTTOM_SCREEN_MANAGER_OVERLAY, true},
               {4, BOTTOM_SCREEN_MANAGER_OVERLAY, false}, {5, -1, false}, {6, BOTTOM_SCREEN_PHOTO_OVERLAY, false}};
  // The running field's own manager ended first, so overlay 27 is free.
  FieldSystem_EndBottomScreen(fs_);
  ASSERT_TRUE(FieldSystem_IsBottomScreenDone(fs_));
  ASSERT_FALSE(Loaded(BOTTOM_SCREEN_MANAGER_OVERLAY));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    FieldSystem other{};
    other.bgConfig = fs_->bgConfig;
    other.bottomScreenKind = c.kind;
    FieldSystem_InitBottomScreen(&other);
    EXPECT_EQ(other.bottomScreenSlot != nullptr, c.slot);
    if (c.overlay >= 0) {
      EXPECT_TRUE(Loaded(c.overlay));
    }
    EXPECT_TRUE(FieldSystem_IsBottomScreenRunningDummy(&other));
    FieldSystem_EndBottomScreen(&other);
    EXPECT_TRUE(FieldSystem_IsBottomScreenDone(&other));
    EXPECT_EQ(other.bottomScreenSlot, nullptr);
    if (c.overlay >= 0) {
      EXPECT_FALSE(Loaded(c.overlay));
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free);
  }
  testing::internal::CaptureStderr();
  for (u32 kind : {0u, 7u}) {
    FieldSystem other{};
    other.bottomScreenKind = kind;
    etest::gAsserts = 0;
    FieldSystem_InitBottomScreen(&other);
    EXPECT_TRUE(FieldSystem_IsBottomScreenRunningDummy(&other));
    EXPECT_TRUE(FieldSystem_IsBottomScreenDone(&other));
    EXPECT_EQ(etest::gAsserts, 3u) << kind;
  }
  const std::string line = "the lower screen stays as it is";
  const auto lines = etest::CheckLines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), 6u);
  for (const std::string &l : lines) EXPECT_NE(l.find(line), std::string::npos) << l;
  FieldSystem_InitBottomScreen(fs_);  // the field's own again for the teardown
}

} // namespace e_bottom_screen_test
