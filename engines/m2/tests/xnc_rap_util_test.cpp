// The online utility's two roads (back to the field, or a reset) and the
// error window: its picture, the soft-reset keys as the only way on, and
// the host's exit frame still ending a run that sits on it.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gx/gx_hw.h"
#include "hw/sim_hw.h"
#include "hid_frames.h"
#include "testsupport/child_process.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/wih_xnc.h"
#include "m2/xnc_rap_util.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class XncRapUtil : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    setupDownloadPlayConfig(0);  // as the game's start does
    m2test::HoldKeys(0);
    m2test::gResetFrom.clear();
  }
  int Step(QJL_ProcFunc f) {
    int seq = 0;
    return f(&proc_, &seq, nullptr, nullptr);
  }
  QJL_Proc proc_{};
};

TEST_F(XncRapUtil, FromTheFieldItPassesInOneFrameAndGivesItsHeapBack) {
  const PROC_FUNCTIONS &f = XNC_UTILITY_PROC_FUNCTIONS;
  // Twice over: a heap 15 left behind would fail the second creation.
  for (int round = 0; round < 2; round++) {
    EXPECT_EQ(Step(f.init), 1);
    EXPECT_EQ(Step(f.main), 1);
    EXPECT_EQ(Step(f.end), 1);
  }
  EXPECT_TRUE(m2test::gResetFrom.empty());
}

TEST_F(XncRapUtil, FromTheStartMenuItEndsInAReset) {
  const PROC_FUNCTIONS &f = XNC_UTILITY_RESET_PROC_FUNCTIONS;
  EXPECT_EQ(f.init, XNC_UTILITY_PROC_FUNCTIONS.init);
  EXPECT_EQ(Step(f.init), 1);
  EXPECT_EQ(Step(f.main), 1);
  EXPECT_THROW(Step(f.end), m2test::Terminated);
  EXPECT_EQ(m2test::gResetFrom, "XncRapUtil_ResetProcExit");
}

TEST_F(XncRapUtil, TheErrorWindowShowsItsPictureUntilTheSoftResetKeys) {
  StartWithCreatureData();  // the archives open
  UseKitArchive("a/0/2/2");
  std::memset(s_HW_BG_PLTT, 0xAA, GX_PLTT_SIZE);
  m2test::HoldKeys(KEY_SOFT_RESET);
  EXPECT_THROW(ErrorWindowScreen_Show(), m2test::Terminated);
  EXPECT_EQ(m2test::gResetFrom, "QJL_HIDDoSoftRes");
  // The picture's 128 colours: colour 0 black, the others red.
  u16 c[256];
  std::memcpy(c, s_HW_BG_PLTT, sizeof c);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 0x001F);
  EXPECT_EQ(c[127], 0x001F);
  // Only layer 2 of the main screen shows.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & 0xF, PLANE_BG2);
}

// Any other key leaves the window standing; the host's exit frame still
// ends the run there with 0.
TEST(XncRapUtilErrorWindow, OtherKeysDoNothingAndTheExitFrameEndsTheRun) {
  if (std::getenv("ERROR_WINDOW_CHILD")) GTEST_SKIP();
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const char *base = std::getenv("TMPDIR");
  std::string dir = std::string(base && *base ? base : "/tmp") + "/qzerrwin-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const ChildResult r = RunProgram(self,
                                   {"QZPORT_EXIT_FRAME=40", "ERROR_WINDOW_CHILD=1", "GTEST_ALSO_RUN_DISABLED_TESTS=1",
                                    "TMPDIR=" + dir, "GTEST_FILTER=XncRapUtilChild.DISABLED_ShowsTheErrorWindow"},
                                   "/");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_TRUE(r.Exited(0)) << r.Code() << "\n" << r.out;
  EXPECT_NE(r.out.find("the communication error window"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("qzport: exit-frame 40"), std::string::npos) << r.out;
}

class XncRapUtilChild : public XncRapUtil {};
TEST_F(XncRapUtilChild, DISABLED_ShowsTheErrorWindow) {
  m2test::HoldKeys(KEY_A | KEY_B | KEY_START | KEY_L);
  ErrorWindowScreen_Show();
  ADD_FAILURE() << "the error window returned";
}

} // namespace
