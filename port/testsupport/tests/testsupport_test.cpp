// The test support itself: folders leave nothing, children report how they
// ended, captures hold what was written, shapes reject what they should,
// the build's files are found beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/build_files.h"
#include "testsupport/capture.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"
#include "testsupport/text_shape.h"

namespace fs = std::filesystem;

TEST(TempFolder, GoesWithEverythingInItEvenFoldersWithoutRights) {
  std::string path;
  {
    TempFolder t("tstest");
    path = t.path();
    EXPECT_EQ(path.rfind(TempRoot() + "/tstest-", 0), 0u) << path;
    fs::create_directories(t / "a/b");
    std::ofstream(t / "a/b/f") << "x";
    // For an ordinary user, b can't be listed and a can't lose entries, so the folder goes only if
    // the destructor restores the rights first.
    ASSERT_EQ(chmod((t / "a/b").c_str(), 0), 0);
    ASSERT_EQ(chmod((t / "a").c_str(), 0500), 0);
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, AForkedChildLeavesItToItsMaker) {
  const std::string path = NewTempDir("tstest");
  // `exit` in the child runs the destructors of statics, the list of folders
  // to remove among them.
  ChildResult c = RunChild([] { std::exit(0); });
  EXPECT_TRUE(c.Exited(0));
  // The child's process id differs from the one the folder recorded, so its destructor returns
  // early.
  EXPECT_TRUE(fs::exists(path));
}

TEST(PictureFolder, KeptWhereTheVariableSaysElseTemporary) {
  const char *was = std::getenv("QZPORT_TEST_PICTURES");
  // Copied, since the text getenv points to may not outlive the changes below.
  const std::string before = was ? was : "";
  // The setenv and unsetenv of option_reset.cpp forget the kept options. Without that
  // PictureFolder would go on with the value it read first.
  unsetenv("QZPORT_TEST_PICTURES");
  const std::string temp = PictureFolder("tstest");
  EXPECT_EQ(temp.rfind(TempRoot() + "/qzpictures-tstest-", 0), 0u) << temp;
  EXPECT_TRUE(fs::is_directory(temp));
  EXPECT_EQ(PictureFolder("tstest"), temp) << "one folder a group";
  TempFolder keep("tstest");
  setenv("QZPORT_TEST_PICTURES", (keep / "shots").c_str(), 1);
  // Neither shots nor the group's folder exists yet, so both have to be made on the way.
  EXPECT_EQ(PictureFolder("tstest"), keep / "shots/tstest");
  EXPECT_TRUE(fs::is_directory(keep / "shots/tstest"));
  if (was) setenv("QZPORT_TEST_PICTURES", before.c_str(), 1);
  else unsetenv("QZPORT_TEST_PICTURES");
}

TEST(PictureFolder, AFileInTheWaySaysWhichFolder) {
  TempFolder keep("tstest");
  std::ofstream(keep / "f") << "x";
  // The statement runs in a child process, so neither the changed variable nor the exit with 2
  // reaches the other cases. The pattern is matched against the child's standard error.
  EXPECT_EXIT(
      {
        setenv("QZPORT_TEST_PICTURES", (keep / "f").c_str(), 1);
        PictureFolder("tstest");
      },
      ::testing::ExitedWithCode(2), "QZPORT_TEST_PICTURES: cannot make the folder .*/f/tstest: ");
}

TEST(RunChild, CollectsBothStreamsAndHowItEnded) {
  ChildResult ok = RunChild([] {
    std::printf("out");
    std::fprintf(stderr, "err");
  });
  // A body that simply returns counts as an exit with 0.
  EXPECT_TRUE(ok.Exited(0));
  EXPECT_EQ(ok.Code(), 0);
  EXPECT_EQ(ok.out, "out");
  EXPECT_EQ(ok.err, "err");
  ChildResult killed = RunChild([] { std::raise(SIGABRT); });
  EXPECT_TRUE(killed.Killed(SIGABRT));
  // A signal shows as its negated number, which keeps it apart from exit codes: SIGABRT is 6 on
  // Linux, so the code is -6.
  EXPECT_EQ(killed.Code(), -SIGABRT);
  ChildResult prog = RunProgram("/bin/sh", {}, TempRoot());
  EXPECT_TRUE(prog.Exited(0)) << prog.out;  // no script on standard input: ends at once
}

TEST(BuildFile, IsFoundFromTheProgramsFolderAndNamedWhenMissing) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  // The expected path has no "nowhere/..", and no such folder has to exist: the name is resolved
  // as text from the program's folder.
  EXPECT_EQ(BuildFile(("nowhere/../" + self.filename().string()).c_str(), "this program"), self.string());
  // A missing file ends the process with 2, hence the child.
  ChildResult missing = RunChild([] { BuildFile("no-such-kit", "the kit"); });
  EXPECT_TRUE(missing.Exited(2));
  const std::string says = "the kit is missing: nothing at " + (self.parent_path() / "no-such-kit").string();
  EXPECT_NE(missing.err.find(says), std::string::npos) << missing.err;
}

TEST(Capture, HoldsDescriptorAndStdioWrites) {
  CaptureStderr();
  std::fputs("one ", stderr);
  ASSERT_EQ(write(2, "two", 3), 3);
  // This reads without ending the capture, so the next call still returns the whole text. Only
  // that one ends it.
  EXPECT_EQ(CapturedStderrSoFar(), "one two");
  EXPECT_EQ(CapturedStderr(), "one two");
  EXPECT_EQ(CapturedStderr(), "") << "the capture has ended";
  CaptureStdout();
  std::printf("out");
  EXPECT_EQ(CapturedStdout(), "out");
}

// A sanitizer's report line, as its runtime prints one, when it has one.
extern "C" void __sanitizer_report_error_summary(const char *summary) __attribute__((weak));

TEST(Capture, LetsASanitizerReportReachTheRealStandardError) {
  // The symbol is weak: its address is null when no sanitizer runtime is linked in.
  if (!__sanitizer_report_error_summary) GTEST_SKIP() << "a build without a sanitizer's runtime";
  // Two ways out of the child keep the texts apart: the report has to pass the capture and arrive
  // in c.err, while the captured text is printed to standard output and arrives in c.out.
  ChildResult c = RunChild([] {
    CaptureStderr();
    __sanitizer_report_error_summary("qz report probe");
    std::fputs("captured", stderr);
    std::printf("[%s]", CapturedStderr().c_str());
  });
  EXPECT_TRUE(c.Exited(0));
  EXPECT_NE(c.err.find("qz report probe"), std::string::npos) << c.err;
  EXPECT_EQ(c.out, "[captured]") << "the capture holds the case's own text only";
}

TEST(HasShape, NumbersVaryTheRestMustMatch) {
  // The shape may start anywhere and text may follow it. Here # takes "2.5", as dots belong to a
  // run.
  EXPECT_TRUE(HasShape("x reset 1 done in 2.5 ms\n", "done in # ms"));
  // HasShape puts a newline before the text when the shape begins with one, so the first line
  // counts as a line's start too.
  EXPECT_TRUE(HasShape("sys: cpu 12 cores\n", "\nsys: cpu # cores"));
  EXPECT_TRUE(HasShape("a\nsys: 97% busy", "\nsys: #% busy"));
  EXPECT_FALSE(HasShape("done in  ms", "done in # ms")) << "a run has one digit at least";
  // The run takes the 2, then the shape wants a space and finds x.
  EXPECT_FALSE(HasShape("done in 2x ms", "done in # ms"));
  EXPECT_FALSE(HasShape("xsys: cpu 1 cores", "\nsys: cpu # cores")) << "only at a line's start";
  EXPECT_TRUE(HasShape("t12] load", "t#] load"));
  EXPECT_FALSE(HasShape("", "#"));
}
