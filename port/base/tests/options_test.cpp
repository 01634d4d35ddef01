// The program's options: what each kind gives for each value, that a value
// is logged once however often it is read, and that a test's setenv is seen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/options.h"
#include "testsupport/capture.h"

namespace {
const char *kName = "QZPORT_OPTIONS_TEST";

void Put(const char *value) {
  if (value) setenv(kName, value, 1);
  else unsetenv(kName);
}

// The test support turns the options' lines off; these cases are about them.
class Options : public ::testing::Test {
 protected:
  void SetUp() override { QzOptionsLog(true); }
  void TearDown() override { QzOptionsLog(false); }
};
}  // namespace

TEST_F(Options, TextAndFlagGiveTheValueAndLogItOnce) {
  Put(nullptr);
  CaptureStderr();
  EXPECT_EQ(QzOptionText(kName), nullptr);
  EXPECT_FALSE(QzOptionFlag(kName));
  Put("");
  EXPECT_TRUE(QzOptionFlag(kName));  // empty is set
  Put("a/b:c");
  const char *first = QzOptionText(kName);
  for (int i = 0; i < 3; i++) EXPECT_STREQ(QzOptionText(kName), "a/b:c");
  Put("d");
  EXPECT_STREQ(QzOptionText(kName), "d");
  EXPECT_STREQ(first, "a/b:c");  // what a reader was handed stays valid
  EXPECT_EQ(CapturedStderr(), "qzport: option QZPORT_OPTIONS_TEST=\n"
                              "qzport: option QZPORT_OPTIONS_TEST=a/b:c\n"
                              "qzport: option QZPORT_OPTIONS_TEST=d\n");
  Put(nullptr);
}

TEST_F(Options, IntegerInBoundsOrTheDefaultWithWhy) {
  struct Case {
    const char *value;
    long want;
    const char *log;
  } cases[] = {
      {nullptr, 7, ""},
      {"3", 3, "qzport: option QZPORT_OPTIONS_TEST=3\n"},
      {"-2", -2, "qzport: option QZPORT_OPTIONS_TEST=-2\n"},
      {"010", 10, "qzport: option QZPORT_OPTIONS_TEST=10\n"},
      {" 3", 7, "qzport: option QZPORT_OPTIONS_TEST= 3 is not a number: 7 is used\n"},
      {"0x10", 7, "qzport: option QZPORT_OPTIONS_TEST=0x10 is not a number: 7 is used\n"},
      {"+3", 7, "qzport: option QZPORT_OPTIONS_TEST=+3 is not a number: 7 is used\n"},
      {"", 7, "qzport: option QZPORT_OPTIONS_TEST= is not a number: 7 is used\n"},
      {"abc", 7, "qzport: option QZPORT_OPTIONS_TEST=abc is not a number: 7 is used\n"},
      {"4x", 7, "qzport: option QZPORT_OPTIONS_TEST=4x is not a number: 7 is used\n"},
      {"99999999999999999999", 7, "qzport: option QZPORT_OPTIONS_TEST=99999999999999999999 is not a number: 7 is used\n"},
      {"17", 7, "qzport: option QZPORT_OPTIONS_TEST=17 is out of bounds (-2..16): 7 is used\n"},
      {"-3", 7, "qzport: option QZPORT_OPTIONS_TEST=-3 is out of bounds (-2..16): 7 is used\n"},
  };
  for (const Case &c : cases) {
    Put(c.value);
    CaptureStderr();
    EXPECT_EQ(QzOptionInt(kName, 7, -2, 16), c.want) << (c.value ? c.value : "unset");
    EXPECT_EQ(QzOptionInt(kName, 7, -2, 16), c.want);
    EXPECT_EQ(CapturedStderr(), c.log);
  }
  Put(nullptr);
}

TEST_F(Options, SetReachesTheEnvironmentAndTheReaders) {
  QzOptionSet(kName, "5");
  EXPECT_STREQ(std::getenv(kName), "5");
  EXPECT_EQ(QzOptionInt(kName, 0, 0, 9), 5);
  QzOptionSet(kName, nullptr);
  EXPECT_EQ(std::getenv(kName), nullptr);
  EXPECT_FALSE(QzOptionFlag(kName));
}

// Readers on several threads while the cache is reset under them (the thread
// sanitizer's case).
TEST_F(Options, ReadersAndResetsOnManyThreads) {
  Put("1");
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; i++)
    readers.emplace_back([&] {
      while (!stop.load())
        if (QzOptionInt(kName, 1, 1, 1) != 1 || !QzOptionFlag(kName)) bad++;
    });
  for (int i = 0; i < 2000; i++) QzOptionsReset();
  stop = true;
  for (std::thread &t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
  Put(nullptr);
}
