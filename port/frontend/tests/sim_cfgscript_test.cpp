// The configuration script: timed steps, relative steps waiting for a
// benchmark, a load while steps are pending, the keys' value rules, bad
// steps and items, and the quit that ends the process.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/capture.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "cfgscript.h"
#include "frontend/pace.h"
#include "testsupport/child_process.h"

// Runs the configuration script against a frame counter written into simulated memory and a clock
// moved by hand, so nothing waits for real time. Cases load a script and call Step, which sets the
// frame, makes one script pass and returns what went to stderr; they then compare that text and
// the fields of the global s_SIM_config. Frames go up within a case, because steps come due by
// frame, while a benchmark ends only when sNow has moved on by its length. Script state is global
// and is reset around each case. The quit case needs a child process, since its script ends the
// process it runs in.
void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

namespace {
// Nanoseconds. No case resets it, so cases add to it instead of assigning a time, and it never
// runs backwards between them.
u64 sNow = 5'000'000'000ull;
u64 Clock() { return sNow; }

class CfgScript : public ::testing::Test {
 protected:
  void SetUp() override {
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    simfe::PaceNow = Clock;
    // Steps still pending from an earlier case would otherwise run among those of the next one.
    simfe::CfgScriptResetForTests();
    At(0);
  }
  void TearDown() override { simfe::CfgScriptResetForTests(); }
  // The script takes its current frame from this word, the "now fN" of its lines, so a case can
  // jump to a frame without any vertical blank.
  static void At(u32 frame) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, frame); }
  // Runs the script at the frame; what it printed.
  static std::string Step(u32 frame) {
    At(frame);
    CaptureStderr();
    SIM_CfgScript();
    return CapturedStderr();
  }
};

TEST_F(CfgScript, AbsoluteAndRelativeStepsRunWhenDue) {
  SIM_CfgScriptLoad("f100:resolution=3;p30:metrics=detailed,padpanel=1");
  // f100 is an absolute frame. p30 counts from the frame where the step before it ran, so it is
  // due at 100 + 30 = 130 and stays silent at 129.
  EXPECT_EQ(Step(99), "");
  EXPECT_EQ(Step(100), "cfgscript: f100 (now f100) resolution=3\n");
  EXPECT_EQ(s_SIM_config.Resolution, 3);
  EXPECT_EQ(Step(129), "");
  EXPECT_EQ(Step(130), "cfgscript: p30 (now f130) metrics=detailed,padpanel=1\n");
  // The one word "detailed" sets two fields, ShowMetrics and OverlayDetail.
  EXPECT_EQ(s_SIM_config.ShowMetrics, 1);
  EXPECT_EQ(s_SIM_config.OverlayDetail, 1);
  EXPECT_EQ(s_SIM_config.ShowInputPanel, 1);
  EXPECT_EQ(Step(500), "");
}

TEST_F(CfgScript, ARelativeStepWaitsWhileABenchmarkRuns) {
  SIM_CfgScriptLoad("f10:bench=one;p5:smooth=1");
  Step(10);
  EXPECT_EQ(SIM_BenchRunning(), 1);
  // Frame 100 is far past 10 + 5, so only the running benchmark holds the step back.
  EXPECT_EQ(Step(100), "");  // 4 s of benchmark: the count has not begun
  sNow += 4'000'000'001ull;
  EXPECT_EQ(SIM_BenchRunning(), 0);
  // Only the script's own prefix is ruled out, as the first pass after a benchmark may print its
  // result row.
  EXPECT_EQ(Step(101).find("cfgscript:"), std::string::npos);
  // Counted from the last frame that saw the benchmark.
  EXPECT_EQ(Step(104), "");
  // Frame 100 was the last to see the benchmark, so the step is due at 100 + 5. Frame 101 came
  // after the end and does not move the base.
  EXPECT_EQ(Step(105), "cfgscript: p5 (now f105) smooth=1\n");
}

TEST_F(CfgScript, ABenchmarkWritesItsRowAndTheRestoreItsTable) {
  SIM_CfgScriptLoad("f1:bench=steady;p5:restore=1");
  Step(1);
  sNow += 4'000'000'000ull;
  const std::string row = Step(2);
  EXPECT_EQ(row.find("bench: table"), std::string::npos) << row;
  // rfind with position 0 tests for a prefix: the column header must open the output.
  EXPECT_EQ(row.rfind("bench: step                 renderer      speed x  pres/s", 0), 0u) << row;
  EXPECT_NE(row.find("\nbench: steady               "), std::string::npos) << row;
  // Frame 7 is late enough whether the five frames count from 1 or from 2.
  const std::string end = Step(7);
  EXPECT_NE(end.find("bench: table\nbench: step "), std::string::npos) << end;
  EXPECT_NE(end.find("\nbench: steady "), std::string::npos) << end;
  EXPECT_NE(end.find("perftest: settings restored\n"), std::string::npos) << end;
  // The table was emptied: a second restore prints none.
  SIM_CfgScriptLoad("f8:restore=1");
  EXPECT_EQ(Step(8).find("bench: table"), std::string::npos);
}

// With pass timing on, a step's row is followed by the mean pass times of
// the frames timed; with simulated drawables, by their waits.
TEST_F(CfgScript, ABenchmarkStepReportsItsPassesAndDrawables) {
  SIM_CfgScriptLoad("f1:passes=1,bench=timed");
  Step(1);
  // Two CPU samples give the means (1+3)/2 = 2, (2+4)/2 = 3 and (3+5)/2 = 4. The single GPU sample
  // is printed as it stands.
  SIM_PassCpu(1.0, 2.0, 3.0);
  SIM_PassCpu(3.0, 4.0, 5.0);
  SIM_PassGpu(0.5, 1.5, 0.25, 0, 2.0);
  // Four calls make the base of the percentages. Bit 0 is set in 1 and 3, so A is 2 of 4, 50%; bit
  // 1 is set in 3 alone, so B is 25%.
  SIM_Pass2DSkip(1);
  SIM_Pass2DSkip(3);
  SIM_Pass2DSkip(0);
  SIM_Pass2DSkip(0);
  sNow += 4'000'000'000ull;
  const std::string row = Step(2);
  EXPECT_NE(row.find("\npasses: timed                1 frames: CPU half geometry 2.00, span records 3.00, 2D 4.00 "
                     "(skipped A 50%, B 25%); GPU (glFinish after each) uploads 0.50, R 1.50, E+P 0.25, SMAA 0.00, "
                     "compose 2.00 ms\n"),
            std::string::npos)
      << row;
  EXPECT_EQ(row.find("drawables:"), std::string::npos) << "none simulated: " << row;
  // The script switched pass timing on; left on, it could add a passes line to a later case's row.
  SIM_PassTimingSet(0);
}

// Its own process with QZPORT_PANELHZ (the drawable count is read once).
class CfgScriptDrawables : public CfgScript {};
TEST_F(CfgScriptDrawables, AStepReportsTheDrawablesWaits) {
  if (!getenv("QZPORT_PANELHZ")) GTEST_SKIP() << "needs its own process with QZPORT_PANELHZ=60";
  // Must be set before the first use of the count in this process, because later changes are not
  // seen.
  setenv("QZPORT_DRAWABLES", "3", 1);
  SIM_CfgScriptLoad("f1:bench=shown");
  Step(1);
  sNow += 4'000'000'000ull;
  const std::string row = Step(2);
  EXPECT_NE(row.find("\ndrawables: shown                3, waits 0.0/s, 0.0 ms/s\n"), std::string::npos) << row;
  EXPECT_EQ(row.find("passes:"), std::string::npos) << "pass timing off: " << row;
}

TEST_F(CfgScript, ALoadWhileStepsArePendingRunsBeforeTheRest) {
  SIM_CfgScriptLoad("f10:texsmooth=1;f20:texsmooth=2;f30:smooth=1");
  Step(10);
  SIM_CfgScriptLoad("f0:fadespeed=2");
  // Both f20 and the late f0 are due at this frame. The step already pending goes first, and the
  // new one does not have to wait behind f30.
  const std::string at20 = Step(20);
  EXPECT_EQ(at20, "cfgscript: f20 (now f20) texsmooth=2\ncfgscript: f0 (now f20) fadespeed=2\n");
  EXPECT_EQ(Step(30), "cfgscript: f30 (now f30) smooth=1\n");
  // All run: a new load starts a fresh list.
  SIM_CfgScriptLoad("f31:smooth=0");
  EXPECT_EQ(Step(31), "cfgscript: f31 (now f31) smooth=0\n");
}

TEST_F(CfgScript, KeysHoldTheirValuesToTheirRanges) {
  const struct {
    const char *item;
    // A pointer to member lets one loop check different fields. Numbers out of range go to a limit
    // (resolution=12 gives 8), while words can reach values numbers cannot: antialias=4 gives 2
    // but antialias=edges gives 4.
    const u8 SIM_Config::*field;
    int want;
  } cases[] = {
      {"antialias=4", &SIM_Config::Antialiasing, 2},   {"antialias=edges", &SIM_Config::Antialiasing, 4},
      {"antialias=lite", &SIM_Config::Antialiasing, 5}, {"antialias=3", &SIM_Config::Antialiasing, 3},
      {"antialias=0", &SIM_Config::Antialiasing, 1},   {"resolution=abc", &SIM_Config::Resolution, 1},
      {"resolution=12", &SIM_Config::Resolution, 8},   {"texsmooth=9", &SIM_Config::TextureSmoothing, 2},
      {"perfexp=0x1f", &SIM_Config::PerfExperiments, 15}, {"walkspeed=3", &SIM_Config::WalkSpeed, 2},
      {"runspeed=9", &SIM_Config::RunSpeed, 4},        {"surfspeed=0", &SIM_Config::SurfSpeed, 1},
      {"battlespeed=7", &SIM_Config::BattleSpeed, 4},  {"textspeed=-2", &SIM_Config::TextSpeed, 0},
      {"frameskip=auto", &SIM_Config::FrameSkip, 255}, {"frameskip=5", &SIM_Config::FrameSkip, 3},
      {"renderer=gpu", &SIM_Config::Renderer, 2},      {"renderer=other", &SIM_Config::Renderer, 0},
      {"renderer3d=fast", &SIM_Config::Renderer3D, 1}, {"soundquality=2", &SIM_Config::SoundQuality, 1},
      {"framerate=monitor", &SIM_Config::FrameRate, 2}, {"framerate=144", &SIM_Config::FrameRate, 1},
  };
  // Each item gets a frame of its own, 1 to 22, so its list has run out before the next load and
  // f100 below still lies ahead.
  u32 f = 1;
  for (const auto &c : cases) {
    SIM_CfgScriptLoad((std::string("f") + std::to_string(f) + ":" + c.item).c_str());
    Step(f++);
    EXPECT_EQ(s_SIM_config.*c.field, c.want) << c.item;
  }
  s_SIM_config.FrameRate = 1;
  SIM_CfgScriptLoad("f100:framerate=unlimited");
  Step(100);
  EXPECT_EQ(s_SIM_config.FrameRate, 3);
  // Choosing unlimited keeps the rate it replaces, here the 1 set above, so that it can be put
  // back.
  EXPECT_EQ(s_SIM_config.FrameRateRestore, 1);
}

TEST_F(CfgScript, BadStepsAndItemsAreSkippedOrNamed) {
  const std::string big(300, 'x');
  CaptureStderr();
  SIM_CfgScriptLoad(("f1:smooth=1;x5:smooth=1;f7smooth=1;f2:" + big + ";f3:nothing,wobble=2,ablate=r+gpu+zz").c_str());
  const std::string load = CapturedStderr();
  // x5 has no known prefix and f7smooth=1 no colon, so both drop without a word. The length counts
  // the items alone, 300 and not 303, while the quote is cut at 40 characters with the "f2:"
  // included.
  EXPECT_EQ(load, "cfgscript: step 'f2:" + std::string(37, 'x') + "...' is 300 characters, over 255: skipped\n");
  EXPECT_EQ(Step(1), "cfgscript: f1 (now f1) smooth=1\n");
  // Complaints about items come before the step's own line, and the good items still apply. The
  // mask has two bits for r and gpu; zz adds none.
  EXPECT_EQ(Step(3), "cfgscript: 'nothing' is not key=value (ignored)\ncfgscript: unknown key 'wobble' (ignored)\n"
                     "cfgscript: ablate mask 0x21 (r+gpu+zz)\ncfgscript: f3 (now f3) nothing,wobble=2,ablate=r+gpu+zz\n");
}

TEST_F(CfgScript, QuitEndsTheProcessBeforeItsLine) {
  const ChildResult r = RunChild([] {
    SIM_CfgScriptLoad("f100:resolution=3;p1:quit=1");
    for (u32 f = 99; f < 200; f++) {
      SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, f);
      SIM_CfgScript();
    }
    // Reached only if the quit did not end the process, so status 3 means failure.
    std::_Exit(3);
  });
  EXPECT_TRUE(r.Exited(0)) << r.Code();
  EXPECT_NE(r.err.find("cfgscript: f100 (now f100) resolution=3\ncfgscript: quit at f101\n"), std::string::npos)
      << r.err;
  // A step's line is printed after its items have run, so a step that quits never gets to print
  // one.
  EXPECT_EQ(r.err.find("cfgscript: p1"), std::string::npos) << r.err;
}
}  // namespace
