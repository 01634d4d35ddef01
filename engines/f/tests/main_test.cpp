// The main loop: the soft-reset keys, the application queue, the
// communication layer's error path, and the seeding of the generators.
#include "f_frames.h"
#include "system_fixture.h"

#include <cstdlib>
#include <random>

#include "testsupport/capture.h"
#include "os/tests/raise_vblank.h"

#include "f/main.h"
#include "f/math_util.h"
#include "f/rtc.h"
#include "f/system.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace {
// Battles and draws seed from the clock: a pinned one gives every case the
// same draws whatever day and hour the suite runs at. A case that needs a
// time of its own sets the host clock.
[[maybe_unused]] const int gPinnedClock = (setenv("QZPORT_BENCH_CLOCK", "2027-01-10T09:00:00", 0), 0);
}  // namespace

namespace ftest {
u32 gFrames;
std::function<void(u32)> gFrameHook;
u32 gResetType;
BOOL gWifi;
} // namespace ftest

extern "C" int __real__Z17PortKovat_WaitIrqij(int clear, OSIrqMask mask);
extern "C" int __wrap__Z17PortKovat_WaitIrqij(int clear, OSIrqMask mask) {
  if (!ftest::gFrameHook) return __real__Z17PortKovat_WaitIrqij(clear, mask);
  RaiseVBlankAsTheHostDoes();
  ftest::gFrameHook(++ftest::gFrames);
  return 1;
}
extern "C" [[noreturn]] void __wrap__Z16PORT_ResetSystemiPKc(int parameter, const char *from) {
  throw ftest::Reset{parameter, from};
}
extern "C" u32 __real__ZN3kov24CommManager_GetResetTypeEv(void);
extern "C" u32 __wrap__ZN3kov24CommManager_GetResetTypeEv(void) {
  return ftest::gResetType ? ftest::gResetType : __real__ZN3kov24CommManager_GetResetTypeEv();
}
extern "C" BOOL __wrap__ZN3kov29CommManager_IsConnectedToWifiEv(void) { return ftest::gWifi; }

namespace f_main_test {

class MainLoop : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    ftest::gResetType = 0;
    ftest::gWifi = FALSE;
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    // The communication manager's answers go with the case.
    ftest::gResetType = 0;
    ftest::gWifi = FALSE;
    SystemTest::TearDown();
  }
  // Runs the engine until a frame hook stops it or it resets; the reset's
  // caller, or empty.
  static std::string Run(u32 frames) {
    auto hook = ftest::gFrameHook;
    ftest::gFrameHook = [hook, frames](u32 f) {
      hook(f);
      if (f >= frames) throw ftest::Stop{};
    };
    try {
      VantorMain();
    } catch (const ftest::Reset &r) {
      return r.from;
    } catch (const ftest::Stop &) {
    }
    return "";
  }
};

// The keys reset on the iteration that reads them, before the application
// steps; the reset lock holds them off.
class ResetKeys : public MainLoop, public testing::WithParamInterface<u8> {};

TEST_P(ResetKeys, ResetAtOnceUnlessLocked) {
  const u8 lock = GetParam();
  gSystem.resetLock = lock;
  Press(PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT);
  const std::string from = Run(10);
  if (lock) {
    EXPECT_EQ(from, "");
    EXPECT_TRUE(PortOvl_IsLoaded(77));
  } else {
    EXPECT_EQ(from, "TrySystemReset");
    EXPECT_EQ(ftest::gFrames, 0u);
    EXPECT_FALSE(PortOvl_IsLoaded(77));
  }
}

INSTANTIATE_TEST_SUITE_P(Lock, ResetKeys, testing::Values(0, 4));

TEST_F(MainLoop, TheOpeningIsQueuedOnOverlay77) {
  EXPECT_EQ(Run(20), "");
  EXPECT_TRUE(PortOvl_IsLoaded(77));
  // Every wait of the loop counts a frame but the 20th, which the case
  // stops; the opening's first scene waits once more as it loads.
  EXPECT_EQ(gSystem.frameCounter, 18u);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 1u);
}

// The error number by reset type and connection kind; type 3 is always 3.
struct ErrorRow {
  u32 type;
  BOOL wifi;
  u32 error;
};
class ErrorNumbers : public MainLoop, public testing::WithParamInterface<ErrorRow> {};

TEST_P(ErrorNumbers, ByResetTypeAndConnection) {
  const ErrorRow &row = GetParam();
  ftest::gResetType = row.type;
  ftest::gWifi = row.wifi;
  CaptureStderr();
  EXPECT_EQ(Run(2), "");
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("the network error screen (error " + std::to_string(row.error) + ","), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, ErrorNumbers,
                         testing::Values(ErrorRow{3, FALSE, 3}, ErrorRow{3, TRUE, 3}, ErrorRow{1, TRUE, 5},
                                         ErrorRow{1, FALSE, 0}, ErrorRow{2, TRUE, 6}, ErrorRow{2, FALSE, 2}));

// A pressed during the error screen's first 30 frames is not the answer;
// the next press after them resets with the error's parameter.
TEST_F(MainLoop, TheErrorScreenTakesAOnlyAfter30Frames) {
  ftest::gResetType = 1;
  ftest::gFrameHook = [](u32 f) { Press(f == 5 || f == 40 ? (u32)PAD_BUTTON_A : 0u); };
  int parameter = -1;
  std::string from;
  try {
    VantorMain();
  } catch (const ftest::Reset &r) {
    from = r.from;
    parameter = r.parameter;
  }
  EXPECT_EQ(from, "TrySystemReset");
  EXPECT_EQ(parameter, 1);
  EXPECT_EQ(ftest::gFrames, 40u);
}

// Both generators get one seed from the cached clock and the frame count.
TEST_F(MainLoop, TheGeneratorsAreSeededFromTheClockAndTheFrame) {
  Heaps();
  InitRTC();
  RTC_Date d;
  RTC_Time t;
  GetCurrentDateTime(&d, &t);
  gSystem.frameCounter = 1234;
  InitRNG();
  const u32 seed = d.year + ((d.month * d.day) << 24) + (t.hour << 16) + ((t.minute + t.second) << 24) + 1234;
  EXPECT_EQ(LCRNG_GetSeed(), seed);
  std::mt19937 mt(seed);
  EXPECT_EQ(MTRNG_Next(), mt());
}

} // namespace f_main_test
