// The unattended drivers in the whole program: a configuration script that
// takes a shot, records and quits, and touch mode's forced window.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "resethost_run.h"

// Its own scope: the cases of a test program compile in batches.
namespace drivers_test {
namespace {
// A plain substring search: dots and brackets in the expected lines stand for themselves, unlike
// in an EXPECT_EXIT pattern.
bool Has(const std::string &s, const std::string &what) { return s.find(what) != std::string::npos; }

// Goes through the whole folder and keeps the last match readdir gives. That order isn't sorted,
// so the result is definite only when one name has the prefix. Empty if nothing matches or the
// folder can't be opened.
std::string FirstNamed(const std::string &dir, const std::string &prefix) {
  std::string found;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name).rfind(prefix, 0) == 0) found = e->d_name;
    closedir(d);
  }
  return found;
}

TEST(DriversE2e, AScriptTakesAShotRecordsAndQuits) {
  const std::string dir = GameFolder();
  // Semicolons separate the script's steps and commas the settings within one. The recording is
  // directed into the game folder, where FirstNamed looks for it below.
  ChildResult r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_CFGSCRIPT=p10:shot=first,diagrec=1;p40:wobble=1;p150:quit=1",
                           "QZPORT_DIAGREC_DIR=" + dir},
                          dir);
  const std::string &o = r.out;
  EXPECT_EQ(r.Code(), 0) << o;
  // The unknown key must be reported without stopping the script: the quit step after it still has
  // to run.
  EXPECT_TRUE(Has(o, "cfgscript: unknown key 'wobble' (ignored)\n")) << o;
  EXPECT_TRUE(Has(o, "cfgscript: quit at f")) << o;
  EXPECT_FALSE(Has(o, "cfgscript: p150")) << o;
  EXPECT_TRUE(Has(o, "qzport: diagrec: 1 s from the next present (after a 1 s settle)\n")) << o;
  EXPECT_TRUE(Has(o, "qzport: diagrec: qzdiag-")) << o;
  std::ifstream png(dir + "/first.png", std::ios::binary);
  // Zeroed, so a missing or short picture fails the comparison instead of comparing stray bytes. A
  // PNG file begins with the byte 0x89 and then the letters, hence sig + 1.
  char sig[4] = {};
  png.read(sig, 4);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  const std::string rec = FirstNamed(dir, "qzdiag-");
  ASSERT_FALSE(rec.empty()) << o;
  std::ifstream f(dir + "/" + rec, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Two tags are checked, at offsets 0 and 8; the four bytes between them are left unchecked.
  EXPECT_EQ(file.substr(0, 4), "QZDG");
  EXPECT_EQ(file.substr(8, 4), "MANI");

}

TEST(DriversE2e, ABenchmarkStepMeasuresFourSecondsAndItsTableEndsTheRun) {
  const std::string dir = GameFolder();
  ChildResult r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_CFGSCRIPT=p10:bench=e2e-step;p1:speed=2;p1:quit=1"}, dir);
  const std::string &o = r.out;
  EXPECT_EQ(r.Code(), 0) << o;
  // The leading newline ties the match to the start of a line, and the run of spaces is the
  // table's column padding, so a changed layout fails here.
  const size_t row = o.find("\nbench: e2e-step             vcore 1x ");
  ASSERT_NE(row, std::string::npos) << o;
  EXPECT_NE(o.find("bench: table\nbench: step "), std::string::npos) << o;
  // The speed step waited for the benchmark's four seconds.
  const size_t speed = o.find("cfgscript: p1 (now f");
  ASSERT_NE(speed, std::string::npos) << o;
  // Positions in the output stand for time: the speed step's line must come after the benchmark's
  // row.
  EXPECT_GT(speed, row) << o;
}

TEST(DriversE2e, TheSwitchTestPassesAndFindsALeak) {
  const std::string dir = GameFolder();
  // Two entries and "/30" give the "2 steps of 30 frames" expected below.
  ChildResult r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_SWITCH_TEST=vcore:1,vcore:1/30", "QZPORT_SWITCH_START=10"}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_TRUE(Has(r.out, "switch-test: 2 steps of 30 frames\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "switch-test step 1: vcore:1 -> vcore drew 256x384 (want 256x384), render ")) << r.out;
  EXPECT_TRUE(Has(r.out, "switch-test: PASS\n")) << r.out;
  // Read before the second run, which uses the same folder, so this is the passing run's report.
  std::ifstream report(dir + "/switch_test.txt");
  const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(Has(text, "switch-test: PASS\n")) << text;
  EXPECT_TRUE(Has(text, "    mem ")) << text;

  // The same test again with a leak added on purpose. It must now end with 1, which shows that the
  // memory check can fail and that the pass above means something.
  r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_SWITCH_TEST=vcore:1,vcore:1/30", "QZPORT_SWITCH_START=10",
               "QZPORT_SWITCH_LEAK=200"},
              dir);
  EXPECT_EQ(r.Code(), 1) << r.out;
  EXPECT_TRUE(Has(r.out, "MB resident, no earlier step at 1x or more held over ")) << r.out;
  EXPECT_TRUE(Has(r.out, "switch-test: FAIL\n")) << r.out;
}

TEST(DriversE2e, TheLookTestRunsFourOptionsAndComparesWithItsReferences) {
  const std::string dir = GameFolder();
  ChildResult r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_LOOK_TEST=dot,line,edge,filter,dot", "QZPORT_LOOK_START=10",
                           "QZPORT_LOOK_NOFLIP=1"},
                          dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  // The 98304 pixels are 256 * 384, the picture at 1x.
  EXPECT_TRUE(Has(r.out, "look-test: dot effect=-2 (noise=0 flip=0 back=0) of 98304 px (vcore, 256x384, edge marking "))
      << r.out;
  std::ifstream ref(dir + "/look_ref_filter_vcore_256x384.raw", std::ios::binary | std::ios::ate);
  // Opened at its end, so tellg gives the size: 256 * 384 * 4 = 393216 bytes, four per pixel. A
  // file that isn't there gives -1 and fails too.
  EXPECT_EQ((long)ref.tellg(), 256L * 384 * 4);
  // Must run in the same folder, where the first run left its reference pictures. The dot line of
  // the first run shows effect=-2; with the references there, the line option's effect is expected
  // to be 0.
  r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_LOOK_TEST=dot,line,edge,filter,dot", "QZPORT_LOOK_START=10"}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  std::ifstream f(dir + "/look_test.txt");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t lines = 0;
  // Counts newlines, so the last line must end with one for four to come out.
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 4u) << text;  // the fifth option is left out
  EXPECT_TRUE(Has(text, "look-test: line effect=0 (noise=0 flip=0 back=0) of 98304 px (vcore, 256x384")) << text;
}

TEST(DriversE2e, TouchModeForcesItsWindowAndLaysOutTheControls) {
  const std::string dir = GameFolder();
  // No script quits this run; the exit frame does.
  ChildResult r = RunHost({"QZPORT_HIDDEN=1", "QZPORT_TOUCH=390x844", "QZPORT_EXIT_FRAME=20"}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  // The figures fit together: the screens begin at 62, the same as the safe area's top inset, and
  // 365 by 548 keeps the 256 by 384 shape, as 365 * 1.5 = 547.5.
  EXPECT_TRUE(Has(r.out, "qzport: touch layout 390x844 portrait, safe area 0 62 0 34, screens 12 62 365 548\n"))
      << r.out;
}
}  // namespace
}  // namespace drivers_test
