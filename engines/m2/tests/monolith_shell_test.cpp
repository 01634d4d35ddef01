// The monolith's shell on the real process manager: which screen processes
// run when the lower one asks for another screen, the close once both have
// ended behind the wipe, and the tutorial step of its end.
#include <string>
#include <vector>

#include "game_system_fixture.h"

#include "m2/text_rnd.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/monolith.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/wipe.h"

namespace monolith_shell_test {

using namespace QZ_NS;

// What the scripted screens did, frame by frame: "+U1" an upper process of
// screen 1 started, "-L0" the lower of screen 0 ended.
std::vector<std::string> gLog;
int gFrame;
// The screens the lower processes ask for, one per lower process in turn.
std::vector<u8> gRequests;

template <char Side, int Screen>
struct Scripted {
  static std::string Tag(char sign) { return std::string(1, sign) + Side + std::to_string(Screen); }
  static int Init(QJL_Proc *, int *, void *, void *) {
    gLog.push_back(std::to_string(gFrame) + Tag('+'));
    return 1;
  }
  // The lower ends on its second frame with its request; the upper when
  // told to.
  static int Main(QJL_Proc *, int *seq, void *param, void *) {
    MonolithCommon *c = (MonolithCommon *)param;
    if (Side == 'U') return c->endUpper != 0;
    if ((*seq)++ < 1) return 0;
    c->nextScreen = gRequests.empty() ? (u8)MONOLITH_SCREEN_END : gRequests.front();
    if (!gRequests.empty()) gRequests.erase(gRequests.begin());
    return 1;
  }
  // An upper's end takes three frames (it waits for its print jobs).
  static int Exit(QJL_Proc *, int *seq, void *, void *) {
    if (Side == 'U' && (*seq)++ < 2) return 0;
    gLog.push_back(std::to_string(gFrame) + Tag('-'));
    return 1;
  }
  static inline PROC_FUNCTIONS funcs = {Init, Main, Exit};
};

class MonolithShell : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the power names print
    for (const char *a : {"a/0/3/7", "a/0/3/8", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    std::copy(sMonolithScreens, sMonolithScreens + MONOLITH_SCREENS, saved_);
    // Screens 0 and 2 share the status screen, as the shell's table has it.
    sMonolithScreens[0] = {&Scripted<'U', 0>::funcs, &Scripted<'L', 0>::funcs};
    sMonolithScreens[1] = {&Scripted<'U', 1>::funcs, &Scripted<'L', 1>::funcs};
    sMonolithScreens[2] = {&Scripted<'U', 0>::funcs, &Scripted<'L', 2>::funcs};
    sMonolithScreens[3] = {&Scripted<'U', 3>::funcs, &Scripted<'L', 3>::funcs};
    gLog.clear();
    gFrame = 0;
    gRequests.clear();
    gd_ = GSYS_GetGameData(&sys_);
    link_ = getRudaRoziBlockAddress(GameData_GetSaveControl(gd_));
    for (u32 s = 0; s < RUDA_ROZI_PLAYER_SLOTS; s++) RudaRoziSave_SetPassPower(link_, PASSPOWER_NONE, s);
  }
  void TearDown() override {
    std::copy(saved_, saved_ + MONOLITH_SCREENS, sMonolithScreens);
    CreatureGameSystemTest::TearDown();
  }
  u16 *Tutorial() { return EventWork_GetWkPtr(GameData_GetEventWork(gd_), MONOLITH_TUTORIAL_WORK); }
  // Runs the shell to its end; the frames it took, or -1 when it did not end.
  int Run(int frames = 400) {
    MonolithParam param{};
    param.gameSystem = &sys_;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    QueueGameProc(mgr, -1, &MONOLITH_PROC_FUNCTIONS, &param);
    int ended = -1;
    for (gFrame = 0; gFrame < frames; gFrame++) {
      if (!QJL_ProcMgrUpdate(mgr)) {
        ended = gFrame;
        break;
      }
      QJL_WipeMain();
    }
    QJL_ProcMgrFree(mgr);
    return ended;
  }
  MonolithScreen saved_[MONOLITH_SCREENS];
  GameData *gd_ = nullptr;
  RudaRoziSave *link_ = nullptr;
};

TEST_F(MonolithShell, TheRecordsKeepTheStatusScreenAndThePassPowersReplaceIt) {
  gRequests = {MONOLITH_SCREEN_RECORDS, MONOLITH_SCREEN_TOP, MONOLITH_SCREEN_POWERS, MONOLITH_SCREEN_TOP};
  const u32 blocks = QJL_HeapGetAllocationCount(1);
  ASSERT_GE(Run(), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), blocks) << "the monolith's heap is gone with it";
  // Each frame steps the lower process first. The status screen runs on
  // from the top to the records and back; the pass-power list starts the
  // frame after the top has ended (a process takes a frame to start and
  // one to end), while the status screen's three-frame end
  // runs beside it, and the pass-power info the frame after that end. The
  // last top asks to close before the pass-power info's end is over, so no
  // status screen starts again.
  const std::vector<std::string> want = {"0+L0", "0+U0",  "3-L0",  "4+L2",  "7-L2",  "8+L0", "11-L0",
                                         "12+L1", "13-U0", "14+U1", "15-L1", "16+L0", "18-U1", "19-L0"};
  const int start = std::stoi(gLog.front());
  std::vector<std::string> got;
  for (const std::string &e : gLog) {
    const size_t at = e.find_first_of("+-");
    got.push_back(std::to_string(std::stoi(e) - start) + e.substr(at));
  }
  EXPECT_EQ(got, want);
}

TEST_F(MonolithShell, ItClosesOnlyOnceBothScreensHaveEndedAndTheWipeIsOver) {
  gRequests = {MONOLITH_SCREEN_END};
  const int ended = Run();
  ASSERT_GE(ended, 0);
  ASSERT_EQ(gLog.size(), 4u);
  const int upperEnds = std::stoi(gLog.back());
  EXPECT_EQ(gLog.back().substr(gLog.back().find('-')), "-U0");
  // The wipe out starts the frame after, and takes its 6 steps.
  EXPECT_GT(ended, upperEnds + 6);
  EXPECT_TRUE(QJL_WipeIsFinished());
}

TEST_F(MonolithShell, LeavingMovesTheTutorialOnOnlyFromEquipWithAPowerInASlot) {
  struct Case {
    u16 work;
    u8 slot2;  // slots 0 and 1 stay empty
    u16 want;
  } cases[] = {
      {MONOLITH_TUTORIAL_EQUIP, PASSPOWER_NONE, MONOLITH_TUTORIAL_EQUIP},
      {MONOLITH_TUTORIAL_EQUIP, 0, MONOLITH_TUTORIAL_EQUIPPED},
      {MONOLITH_TUTORIAL_EQUIP, 47, MONOLITH_TUTORIAL_EQUIP},  // an invalid power reads as empty
      {3, 5, 3},
      {MONOLITH_TUTORIAL_EQUIPPED, 5, MONOLITH_TUTORIAL_EQUIPPED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "work " << c.work << ", slot 2 " << (int)c.slot2);
    *Tutorial() = c.work;
    RudaRoziSave_SetPassPower(link_, c.slot2, 2);
    Monolith_AdvanceTutorial(&sys_);
    EXPECT_EQ(*Tutorial(), c.want);
  }
  // And through the shell's own end.
  *Tutorial() = MONOLITH_TUTORIAL_EQUIP;
  RudaRoziSave_SetPassPower(link_, 7, 0);
  gRequests = {MONOLITH_SCREEN_END};
  ASSERT_GE(Run(), 0);
  EXPECT_EQ(*Tutorial(), MONOLITH_TUTORIAL_EQUIPPED);
}

} // namespace monolith_shell_test
