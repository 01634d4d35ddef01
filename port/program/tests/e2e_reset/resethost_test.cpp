// The reset end to end: the fake edition runs in a game folder, changes
// machine memory, resets the system and checks the second boot; the frame
// exits, the sweep cap, the machine checks, the benchmark seed and the key
// script over the same program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "fake_picture.h"
#include "resethost_run.h"
#include "frontend/pace.h"
#include "testsupport/child_process.h"
#include "testsupport/host_folder.h"
#include "testsupport/text_shape.h"

namespace {

// Moves on by one character after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t Count(const std::string &s, const std::string &what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

bool Has(const std::string &s, const std::string &what) { return s.find(what) != std::string::npos; }

// The rest of the line after `head` when it is twelve words of four
// hexadecimal digits, each after a space; else empty.
std::string Words(const std::string &s, const std::string &head) {
  size_t at = s.find(head);
  if (at == std::string::npos) return "";
  at += head.size();
  size_t end = s.find('\n', at);
  std::string rest = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // Twelve words of a space and four digits make 60 characters, so a longer or shorter line is
  // rejected before the positions are looked at; spaces must then stand at 0, 5, 10 and so on.
  if (rest.size() != 12 * 5) return "";
  for (size_t i = 0; i < rest.size(); i++)
    if (i % 5 == 0 ? rest[i] != ' ' : !std::isxdigit((unsigned char)rest[i]) || std::isupper((unsigned char)rest[i]))
      return "";
  return rest;
}

bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// The check file's lines by their "boot frame" prefix.
std::map<std::string, std::string> CheckLines(const std::string &path) {
  std::map<std::string, std::string> lines;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream ss(line);
    std::string boot, frame;
    ss >> boot >> frame;
    // A repeated boot and frame pair keeps only its last line.
    lines[boot + " " + frame] = line;
  }
  return lines;
}

// Returns up to 16 characters after " name:", or an empty text when the name is absent. The
// leading space keeps a name from matching the tail of a longer one, as "data" would in
// "machdata:". The offset of 2 covers that space and the colon.
std::string Field(const std::string &line, const std::string &name) {
  size_t at = line.find(" " + name + ":");
  return at == std::string::npos ? "" : line.substr(at + name.size() + 2, 16);
}

// One run covers both boots: the fake edition resets at V-blank 5, and the frame count starts
// again. Checks fall on every tenth frame, dumps on frames 0 and 2, and the run ends at frame 30
// of the second boot.
TEST(ResetHost, TheSecondBootFindsTheMachineAsItWasAndTheScriptPlaysAgain) {
  std::string dir = GameFolder();
  ChildResult r = RunHost({"QZPORT_EXIT_FRAME=30", "QZPORT_MACHINE_CHECK=" + dir + "/check.txt",
                  "QZPORT_MACHINE_CHECK_EVERY=10", "QZPORT_MACHINE_DUMP=0,2", "QZPORT_BENCH_SEED=0",
                  "QZPORT_KEYS=start@f10#1", "QZPORT_OVL_LOG=1"},
                 dir);
  const std::string &o = r.out;
  EXPECT_EQ(r.Code(), 0) << o;
  EXPECT_TRUE(Has(o, "machine: range machdata at ")) << o;
  EXPECT_TRUE(Has(o, "machine: 14 ranges, ")) << o;  // the front end's five and the driver path's five sound ranges

  const std::string words0 = Words(o, "fake: boot 0 data 7 zero clean words");
  const std::string words1 = Words(o, "fake: boot 1 data 7 zero clean words");
  ASSERT_FALSE(words0.empty()) << o;
  ASSERT_FALSE(words1.empty()) << o;
  EXPECT_EQ(words0, words1) << "the filled table is not kept across the reset";
  // Two tables of zeroes would also be equal, so the comparison above means something only if the
  // table was filled.
  EXPECT_NE(words0, " 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000") << "nothing was filled";

  EXPECT_TRUE(Has(o, "fake: overlay 1 data 11 after a second load; initialisers: 1 of overlay 1, 0 stray")) << o;
  EXPECT_TRUE(HasShape(o, "ovl: [f0 t#] load ov001 (again) (data #, bss 16 bytes)")) << o;
  EXPECT_TRUE(Has(o, "qzport: the game reset the system (from DeleteSave_Delete): starting again")) << o;
  EXPECT_TRUE(Has(o, "machine: reset 1: parking the game's threads")) << o;
  EXPECT_TRUE(HasShape(o, "machine: reset 1 done in # ms (1 game files closed, # descriptors open; process: # MB "
                          "resident, # threads, "))
      << o;
  EXPECT_FALSE(Has(o, "did not come back")) << o;
  EXPECT_TRUE(Has(o, "fake: 16 game threads")) << o;
  // "#1": only after the first reset.
  EXPECT_EQ(Count(o, "fake: keys"), 2u) << o;
  // A pressed key clears its bit: start is 0x008, so 3ff becomes 3f7, and four frames later the
  // release brings 3ff back. These are the two "fake: keys" lines counted above.
  EXPECT_TRUE(Has(o, "fake: keys 3f7 at frame 10\nfake: keys 3ff at frame 14")) << o;
  // A reset forgets that the reseeding was done, so it happens once in each boot.
  EXPECT_EQ(Count(o, "benchpin: the generators reseeded at V-blank 0 (the LC too, the MT)"), 2u) << o;
  EXPECT_TRUE(Has(o, "qzport: exit-frame 30\n")) << o;
  EXPECT_TRUE(Has(o, "fake: header.bin open")) << o;
  EXPECT_TRUE(Has(o, "openfiles: now 0 peak 0")) << o << "the counters are machine memory";

  auto lines = CheckLines(dir + "/check.txt");
  for (const char *k : {"0 0", "1 0", "1 10", "1 20"}) EXPECT_TRUE(lines.count(k)) << k;
  // Frame 5 is no multiple of 10, and the run ends at frame 30 before a check line is written for
  // it.
  EXPECT_FALSE(lines.count("0 5") || lines.count("1 30"));
  for (const char *range : {"machdata", "ovldata", "ovlbss"}) {
    EXPECT_FALSE(Field(lines["0 0"], range).empty()) << lines["0 0"];
    // Equal fields at frame 0 of both boots show that the reset put these ranges back to their
    // first state, after the first boot had changed machine memory.
    EXPECT_EQ(Field(lines["0 0"], range), Field(lines["1 0"], range)) << range;
  }
  for (const char *f : {"dump0_0_machdata.bin", "dump0_2_ovlbss.bin", "dump1_2_machbss.bin"})
    EXPECT_TRUE(Exists(dir + "/" + f)) << f;
  // File names carry boot, frame and range; frame 1 is not in the dump list "0,2", so it leaves no
  // file.
  EXPECT_FALSE(Exists(dir + "/dump0_1_machdata.bin"));
}

TEST(ResetHost, AResetAskedForOnAPoolThreadStartsOnTheMainThread) {
  std::string dir = GameFolder();
  ChildResult r = RunHost({"FAKE_POOL_RESET=1", "QZPORT_EXIT_FRAME=8"}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  // The log names the function that asked for the reset, here one on a pool thread. The lines
  // after it show that the reset finished and the second boot ran on to its exit frame.
  EXPECT_TRUE(Has(r.out, "(from PoolThread): starting again")) << r.out;
  EXPECT_TRUE(Has(r.out, "machine: reset 1 done in ")) << r.out;
  EXPECT_FALSE(Has(r.out, "did not come back")) << r.out;
  EXPECT_TRUE(Has(r.out, "fake: boot 1 data 7")) << r.out;
  EXPECT_TRUE(Has(r.out, "qzport: exit-frame 8")) << r.out;
}

// No exit frame is set, so the sweep's cap alone must end the run, still with status 0.
TEST(ResetHost, ASweepCaseEndsTheRunAtItsCap) {
  std::string dir = GameFolder();
  ChildResult r = RunHost({"FAKE_SWEEP=1", "QZPORT_SWEEP_CASE_FRAMES=10", "QZPORT_MACHINE_CHECK=check.txt",
                  "QZPORT_MACHINE_DUMP=0"},
                 dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_TRUE(Has(r.out, "sweep: case 1 walk start at V-blank 3\n")) << r.out;
  // The case starts at V-blank 3 and may last 10 frames, hence the stop at 13. The empty "ovl="
  // says that no overlay is loaded then.
  EXPECT_TRUE(Has(r.out, "qzport: state: frame=13 ovl=\nsweep: case 1 cap 10 frames at V-blank 13\n")) << r.out;
  // A check path without a folder: check lines, but no dumps.
  EXPECT_TRUE(Exists(dir + "/check.txt"));
  EXPECT_FALSE(Exists(dir + "/dump0_0_machdata.bin"));
}

// The missing folder makes the check file impossible to open; this costs the check lines only, and
// the run still reaches its exit frame with status 0.
TEST(ResetHost, AnUnwritableCheckPathSaysSoAndTheGameRuns) {
  std::string dir = GameFolder();
  ChildResult r = RunHost({"QZPORT_MACHINE_CHECK=" + dir + "/no/such/check.txt", "QZPORT_EXIT_FRAME=3"}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_TRUE(Has(r.out, "machine: can't write the check file " + dir + "/no/such/check.txt: no check lines")) << r.out;
  EXPECT_TRUE(Has(r.out, "qzport: exit-frame 3")) << r.out;
}

} // namespace

namespace {
TEST(ResetHostPace, OneTickLineAndOnePresentPerHostFrame) {
  std::string dir = GameFolder();
  const std::string log = dir + "/present.log";
  ChildResult r = RunHost({"QZPORT_EXIT_FRAME=600", "QZPORT_PRESENTLOG=" + log, "QZPORT_PRESENTHASH=1"}, dir);
  ASSERT_EQ(r.Code(), 0) << r.out;
  EXPECT_EQ(Count(r.out, "qzport: GPU queue: fences "), 1u) << r.out;
  const auto t = LogLines(log, 'T'), p = LogLines(log, 'P');
  // The exit frame counts the V-blanks since the reset at V-blank 5, which
  // starts them again: 605 host frames.
  EXPECT_NEAR((double)t.size(), 605.0, 1.0);
  EXPECT_NEAR((double)p.size(), (double)t.size(), 1.0);
  // Every present carries the hash of the stand-in bridge's picture.
  std::map<std::string, int> hashes;
  // The hash is the sixth word of a present line. A line with fewer words would leave it empty and
  // add a second key, which the size check below catches.
  for (const std::string &line : p) {
    std::istringstream in(line);
    std::string f[6];
    for (auto &x : f) in >> x;
    hashes[f[5]]++;
  }
  EXPECT_EQ(hashes.size(), 1u);
  const std::vector<u8> pic = FakePicture();
  char want[17];
  // The log writes the hash as 16 lowercase hexadecimal digits with leading zeros, so the buffer
  // needs 17 characters with the terminator.
  std::snprintf(want, sizeof want, "%016llx", (unsigned long long)simfe::PresentHash(pic.data(), 256, 384));
  EXPECT_EQ(hashes.begin()->first, want);
}

TEST(ResetHostPace, TwiceTheRateGivesTwoPresentsPerTick) {
  std::string dir = GameFolder();
  const std::string log = dir + "/present.log";
  ChildResult r = RunHost({"QZPORT_EXIT_FRAME=120", "QZPORT_PRESENTLOG=" + log, "QZPORT_FRAMERATE=120"}, dir);
  ASSERT_EQ(r.Code(), 0) << r.out;
  const auto t = LogLines(log, 'T'), p = LogLines(log, 'P');
  // Exit frame 120 comes after the 5 V-blanks before the reset, so about 125 ticks and 250
  // presents are expected; the tolerance of 2 is one tick's worth of presents.
  EXPECT_NEAR((double)p.size(), 2.0 * (double)t.size(), 2.0);
}

// QZPORT_PANELHZ stands in for the display's own rate, so the result doesn't depend on the monitor
// of the machine that runs the test.
TEST(ResetHostPace, AMonitorRateOnASimulatedPanel) {
  std::string dir = GameFolder();
  const std::string log = dir + "/present.log";
  ChildResult r = RunHost({"QZPORT_EXIT_FRAME=120", "QZPORT_PRESENTLOG=" + log, "QZPORT_FRAMERATE=monitor",
                           "QZPORT_PANELHZ=60"},
                          dir);
  ASSERT_EQ(r.Code(), 0) << r.out;
  EXPECT_TRUE(Has(r.out, "qzport: the panel runs at 60 Hz: Monitor's presents follow it")) << r.out;
  // At least one S line must be in the log; their number is left open.
  EXPECT_GT(LogLines(log, 'S').size(), 0u);
}
}  // namespace
