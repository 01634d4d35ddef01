// The monolith's top menu on the running shell: the cursor it restarts on
// after each screen, the variants of the hub flag and the tutorial, and the
// keys that leave it; the record screen's way back.
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/text_rnd.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/monolith.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/wipe.h"

namespace monolith_top_test {

using namespace QZ_NS;

std::string gVisits;  // P for the pass-power list, M for the missions

// A lower screen that stands for the pass-power list (or the missions): it
// notes the visit and goes back to the top with the cursor it leaves.
template <char Tag, u8 Cursor>
struct Visit {
  static int Step(QJL_Proc *, int *, void *, void *) { return 1; }
  static int Main(QJL_Proc *, int *, void *param, void *) {
    MonolithCommon *c = (MonolithCommon *)param;
    gVisits += Tag;
    c->nextScreen = MONOLITH_SCREEN_TOP;
    c->shared->entry[MONOLITH_SH_TOP_CURSOR] = Cursor;
    return 1;
  }
  static inline PROC_FUNCTIONS funcs = {Step, Main, Step};
};

class MonolithTop : public m2test::CreatureGameSystemTest {
 protected:
  static constexpr u32 kHubOpen = 2438;
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the texts print
    for (const char *a : {"a/0/3/7", "a/0/3/8", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    std::copy(sMonolithScreens, sMonolithScreens + MONOLITH_SCREENS, saved_);
    sMonolithScreens[1].lower = &Visit<'P', 1>::funcs;
    sMonolithScreens[3].lower = &Visit<'M', 0>::funcs;
    gVisits.clear();
    m2test::QuietInput();
    ev_ = GameData_GetEventWork(GSYS_GetGameData(&sys_));
    EventWork_FlagSet(ev_, kHubOpen);
  }
  void TearDown() override {
    std::copy(saved_, saved_ + MONOLITH_SCREENS, sMonolithScreens);
    m2test::HoldKeys(0);
    CreatureGameSystemTest::TearDown();
  }
  // Runs the shell, pressing the keys in turn 30 frames apart; the frame it
  // ended on, or -1.
  int Run(const std::vector<u32> &keys) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    int ended = -1;
    for (int f = 0; f < 60 + 30 * (int)keys.size() + 100; f++) {
      const int k = f / 30 - 2;  // two quiet seconds while the screens start
      m2test::HoldKeys(f % 30 == 0 && k >= 0 && k < (int)keys.size() ? keys[k] : 0);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = f;
        break;
      }
      QJL_WipeMain();
    }
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  MonolithScreen saved_[MONOLITH_SCREENS];
  EventWork *ev_ = nullptr;
};

TEST_F(MonolithTop, TheCursorRestartsOnTheItemOfTheScreenItCameBackFrom) {
  // A on missions, again on missions (restart 0); down to the records, B
  // back and A there again (restart 2); up to the pass powers and A twice
  // (restart 1); B closes.
  const int ended = Run({KEY_A, KEY_A, KEY_DOWN, KEY_DOWN, KEY_A, KEY_B, KEY_A, KEY_B, KEY_UP, KEY_A, KEY_A, KEY_B});
  ASSERT_GE(ended, 0) << "B on the top leaves through the return button";
  EXPECT_EQ(gVisits, "MMPP");
}

TEST_F(MonolithTop, TheHubFlagAndTheTutorialChooseWhatCanBePicked) {
  struct Case {
    bool hubOpen;
    u16 tutorial;
    const char *want;  // after A on missions, then A on the pass powers
  } cases[] = {
      {true, 0, "MP"},
      {false, 0, "M"},    // before the hub opens: no pass powers
      {false, MONOLITH_TUTORIAL_EQUIP, "P"},  // the tutorial wins over the flag: pass powers only
      {true, MONOLITH_TUTORIAL_EQUIP, "P"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "hub " << c.hubOpen << ", tutorial " << c.tutorial);
    if (c.hubOpen) EventWork_FlagSet(ev_, kHubOpen);
    else EventWork_FlagReset(ev_, kHubOpen);
    *EventWork_GetWkPtr(ev_, MONOLITH_TUTORIAL_WORK) = c.tutorial;
    gVisits.clear();
    // The cursor stays on 0 after missions (or a refusal), so "down, A"
    // picks the pass powers.
    const int ended = Run({KEY_A, KEY_DOWN, KEY_A, KEY_B});
    ASSERT_GE(ended, 0);
    EXPECT_EQ(gVisits, c.want);
  }
}

} // namespace monolith_top_test
