// The GPU bridge's failure states: errors in a row, the dead stretch and its
// retry, and a failed start that lasts until the renderer settings change.
#include <gtest/gtest.h>

#include <string>

#include "../gpu_fail.h"
#include "testsupport/capture.h"

using namespace gbridge;

namespace {

int Count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST(GpuFail, FirstAndThirdErrorAreSaidThenDeadForAStretch) {
  FailState f{};
  int init = 1;
  ASSERT_TRUE(FailBegin(f, 0, true, &init));
  CaptureStdout();
  for (int i = 0; i < 5; i++) FailCount(f, "error line\n");
  std::string out = CapturedStdout();
  EXPECT_EQ(Count(out, "error line"), 2) << out;
  EXPECT_EQ(f.dead, 1);

  CaptureStdout();
  int refused = 0;
  for (int i = 0; i < kDeadFrames - 1; i++) refused += !FailBegin(f, 0, true, &init);
  EXPECT_EQ(refused, kDeadFrames - 1);
  EXPECT_TRUE(FailBegin(f, 0, true, &init));
  out = CapturedStdout();
  EXPECT_EQ(out, "qzport: Renderer=gpu: trying the GPU path again\n");
  EXPECT_EQ(f.errors, 0);
  // The count starts over: the next error is said again.
  CaptureStdout();
  FailCount(f, "again\n");
  EXPECT_EQ(CapturedStdout(), "again\n");
}

TEST(GpuFail, ASuccessfulFrameInBetweenKeepsThePathAlive) {
  FailState f{};
  CaptureStdout();
  FailCount(f, "e\n");
  FailCount(f, "e\n");
  f.errors = 0; // a frame with 3D drawn without error
  FailCount(f, "e\n");
  FailCount(f, "e\n");
  const std::string out = CapturedStdout();
  EXPECT_EQ(f.dead, 0);
  EXPECT_EQ(Count(out, "e\n"), 2);
}

TEST(GpuFail, AFailedStartLastsUntilTheSerialChanges) {
  FailState f{};
  int init = 1;
  ASSERT_TRUE(FailBegin(f, 7, false, &init));
  init = 1;
  CaptureStdout();
  FailFatal(f, "qzport: Renderer=gpu: %s; vcore draws\n", "GL function glViewport missing");
  EXPECT_EQ(CapturedStdout(), "qzport: Renderer=gpu: GL function glViewport missing; vcore draws\n");
  for (int i = 0; i < 2 * kDeadFrames; i++) ASSERT_FALSE(FailBegin(f, 7, false, &init));
  EXPECT_EQ(init, 1);
  // New renderer settings: tried again, the entry points resolved again
  // since no renderer exists.
  EXPECT_TRUE(FailBegin(f, 8, false, &init));
  EXPECT_EQ(init, 0);
  EXPECT_EQ(f.fatal, 0);
  // With a renderer the entry points stay.
  init = 1;
  EXPECT_TRUE(FailBegin(f, 9, true, &init));
  EXPECT_EQ(init, 1);
}

TEST(GpuFail, ALostContextForgetsEveryFailure) {
  FailState f{};
  CaptureStdout();
  for (int i = 0; i < 3; i++) FailCount(f, "e\n");
  FailFatal(f, "%s\n", "x");
  CapturedStdout();
  FailClear(f);
  int init = 1;
  EXPECT_TRUE(FailBegin(f, 0, true, &init));
  EXPECT_EQ(f.errors, 0);
}

}  // namespace
