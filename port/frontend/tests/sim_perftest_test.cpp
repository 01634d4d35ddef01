// The performance test's start, progress, abort and restore, and the pad
// test script's timed steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "testsupport/capture.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "cfgscript.h"
#include "frontend.h"
#include "perftest.h"
#include "testsupport/temp_folder.h"

// Drives the performance test and the pad script by hand: the cases pass in frame numbers
// themselves and compare settings, button masks and captured stderr. The performance test moves on
// when SIM_CfgScript runs with a new count in SIM_SYS_VBLANK_COUNT, while PadTestScript takes the
// frame as its argument. Both work on process-wide state, which is why reset calls surround the
// steps and why the frame numbers within a case only rise.
void SIM_Config_LoadDefaults(SIM_Config *cfg);

namespace {
TEST(PerfTest, StartsOnceRestoresOnAbortAndWritesTheFileThen) {
  SIM_Config_LoadDefaults(&s_SIM_config);
  simfe::CfgScriptResetForTests();
  simfe::PerfTestResetForTests();
  const std::string dir = NewTempDir("perftest");
  // The restore writes the settings file, so the path points into a fresh temporary folder, where
  // first its absence and then its presence can be checked.
  std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s/sim_config.ini", dir.c_str());
  SIM_Config &c = s_SIM_config;
  // Renderer 1 and resolution 5 differ from the first row's 2 and 2, so the checks can tell an
  // applied row, and later the restore, from values that never moved.
  c.Renderer = 1, c.Resolution = 5, c.Antialiasing = 3, c.FrameSkip = 2, c.GameSpeed = 2, c.FrameRate = 1;
  c.FrameRateRestore = 2, c.SmoothMotion = 1, c.Renderer3D = 1;
  // c refers to the live settings, so the values to compare with after the abort have to be a
  // copy.
  const SIM_Config before = c;
  CaptureStderr();
  SIM_PerfTestStart();
  SIM_PerfTestStart();
  int done = -1, total = -1;
  EXPECT_EQ(SIM_PerfTestProgress(&done, &total), 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(total, 27);
  EXPECT_EQ(s_SIM_configNoSave, 1);
  // The first row's settings.
  for (u32 f = 1; f <= 3; f++) {
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, f);
    SIM_CfgScript();
  }
  EXPECT_EQ(c.Renderer, 2);
  EXPECT_EQ(c.Resolution, 2);
  EXPECT_EQ(access(qzport_sim_config_path, F_OK), -1) << "nothing written during the test";
  SIM_PerfTestAbort("a test");
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("perftest: start (renderer 1 resolution 5 antialias 3 speed 2 framerate 1 frameskip 2 smooth 1 "
                     "renderer3d fast)\nperftest: already running\n"), std::string::npos) << err;
  // The second search starts one character past the first hit, so finding nothing means the
  // refusal was logged only once.
  EXPECT_EQ(err.find("already running", err.find("already running") + 1), std::string::npos);
  EXPECT_NE(err.find("perftest: aborted (a test); settings restored\n"), std::string::npos) << err;
  EXPECT_EQ(SIM_PerfTestProgress(nullptr, nullptr), 0);
  EXPECT_EQ(s_SIM_configNoSave, 0);
  EXPECT_EQ(access(qzport_sim_config_path, F_OK), 0) << "the restore writes the file";
  EXPECT_EQ(c.Renderer, before.Renderer);
  EXPECT_EQ(c.Resolution, before.Resolution);
  EXPECT_EQ(c.Antialiasing, before.Antialiasing);
  EXPECT_EQ(c.FrameSkip, before.FrameSkip);
  EXPECT_EQ(c.GameSpeed, before.GameSpeed);
  EXPECT_EQ(c.FrameRate, before.FrameRate);
  EXPECT_EQ(c.FrameRateRestore, before.FrameRateRestore);
  EXPECT_EQ(c.SmoothMotion, before.SmoothMotion);
  EXPECT_EQ(c.Renderer3D, before.Renderer3D);
  EXPECT_EQ(SIM_PassTiming(), 0);
  // The rest of the preset was dropped.
  CaptureStderr();
  // The count goes on from 3, where the first loop stopped, and gives any step still queued almost
  // 400 frames to come due and print.
  for (u32 f = 4; f < 400; f++) {
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, f);
    SIM_CfgScript();
  }
  EXPECT_EQ(CapturedStderr(), "");
  s_SIM_configNoSave = 1;
  simfe::CfgScriptResetForTests();
}

// QZPORT_VPAD=f100:key3 f105:attach f106:down0 f107:detach f110:key19 f120:bogus f130:key1 x f140:key2
TEST(PadScript, StepsRunAtTheirFramesAndAMalformedOneEndsTheScript) {
  simfe::InputResetForTests();
  CaptureStderr();
  simfe::PadTestScript(99);
  EXPECT_EQ(simfe::PadSrc(0), 0u);
  simfe::PadTestScript(100);
  EXPECT_EQ(simfe::PadSrc(0), 1u << 3);
  // One call catches up on the steps of frames 105, 106 and 107. The log carries the frame of the
  // call, 109, not the step's own.
  simfe::PadTestScript(109);
  simfe::PadTestScript(110);
  // 19 is 16 + 3: the low four bits name button 3 and the 16 turns the press into a release.
  EXPECT_EQ(simfe::PadSrc(0), 0u) << "key19 releases button 3";
  // Frame 200 is past every remaining step: bogus is logged without ending the script, key1
  // presses button 1, and the lone x stops it before key2.
  simfe::PadTestScript(200);
  EXPECT_EQ(simfe::PadSrc(0), 1u << 1) << "the step after the malformed one never runs";
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: vpad frame 100 key 3 pad "), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: vpad frame 109 down 0 pad "), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: vpad frame 110 key 19 pad "), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: vpad frame 200 bogus 0 pad "), std::string::npos) << err;
  EXPECT_NE(err.find(" srcs 002 000 000\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("key 2"), std::string::npos) << err;
  simfe::InputResetForTests();
}

// A second attach replaces the virtual pad: after the detach none is left.
TEST(PadScript, ASecondAttachReplacesThePad) {
  simfe::InputResetForTests();
  // Joysticks already connected count too, so the checks compare with this number instead of zero.
  const int before = SDL_NumJoysticks();
  CaptureStderr();
  simfe::PadScriptSet("f0:attach f1:attach f2:detach");
  simfe::PadTestScript(1);
  const int attached = SDL_NumJoysticks();
  simfe::PadTestScript(2);
  CapturedStderr();
  if (attached == before) GTEST_SKIP() << "this SDL attaches no virtual pad";
  EXPECT_EQ(attached, before + 1) << "one pad, not two";
  EXPECT_EQ(SDL_NumJoysticks(), before);
  simfe::PadScriptResetForTests();
  simfe::InputResetForTests();
}

// "key" names buttons 0-11 through its value's low four bits: 12-15, which
// a negative value also gives, press nothing.
TEST(PadScript, AKeyPastTheTwelveButtonsPressesNothing) {
  simfe::InputResetForTests();
  const u16 before = SIM_Read<u16>(s_ioreg9, 0x130);
  CaptureStderr();
  // The low four bits of -4 are 12 and those of -1 are 15. The valid key3 one frame later shows
  // that the script survives such values.
  simfe::PadScriptSet("f0:key-4 f0:key12 f0:key15 f0:key-1 f1:key3");
  simfe::PadTestScript(0);
  EXPECT_EQ(simfe::PadSrc(0), 0u);
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, 0x130), before);
  simfe::PadTestScript(1);
  EXPECT_EQ(simfe::PadSrc(0), 1u << 3);
  CapturedStderr();
  simfe::PadScriptResetForTests();
  simfe::InputResetForTests();
}

// The pad script's text is not set here. Steps that run print a line, as the cases above show, so
// an empty capture means that none ran.
TEST(PadScriptNone, ATextThatIsNoStepIsIgnored) {
  CaptureStderr();
  for (u32 f = 0; f < 300; f += 50) simfe::PadTestScript(f);
  EXPECT_EQ(CapturedStderr(), "");
}
}  // namespace
