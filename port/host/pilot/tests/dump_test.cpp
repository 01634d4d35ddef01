// The map dump of a fixture map, short and full, against checked-in text;
// its folder, its list limits and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "pilot_toy.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"
#include "text_map.h"

namespace {

// Runs the map dump on a small text map and compares the files and messages it leaves. Fixture
// fills the shared gText and installs the adapter, and DumpIn then sets the environment and writes
// a dump whose name carries a counter and the reason. Both steps run in a child process, which
// keeps the counter and the environment of one case out of the next. The parent reads the files
// back once the child has ended.
std::string Slurp(const std::string &path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Zones are squares of 32 cells, four to a row: cell 40,70 gives 100 + 1 + 2 * 4 = 109. Negative
// cells have no zone.
s32 FixtureZoneAt(s32 x, s32 z) { return x < 0 || z < 0 ? -1 : 100 + x / 32 + z / 32 * 4; }

// Only the fill and zone hooks are set, so these dumps have to manage with the rest null.
const ZuraRizorAdapter kFixture = {"text", TextFill, FixtureZoneAt, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

void Fixture() {
  PortMap_Forget();
  gText = {};
  gText.rows = {
      "##########",
      "#........#",
      "#..,,,...#",
      "#..,,,...#",
      "#....~~..#",
      "#....~~..#",
      "####.#####",
  };
  gText.zone = 3;
  gText.px = 4;
  gText.pz = 5;
  ZuraRizorActor a = {};
  a.uid = 7;
  a.x = 2;
  a.z = 1;
  a.fromX = 2;
  a.fromZ = 1;
  a.code = 12;
  a.sees = 2;
  a.facing = 1;
  a.sight = 3;
  gText.actors = {a};
  // Clears the first actor's facing, sight and code, which the second would otherwise inherit.
  a = {};
  a.uid = 8;
  a.x = 7;
  a.z = 3;
  a.hasY = 1;
  a.y = 2;  // another layer
  a.w = 2;
  a.h = 2;
  gText.actors.push_back(a);
  // The first warp lies in the gap of the bottom wall, just below the player. The second, at
  // 30,30, is outside the ten by seven cells.
  gText.warps = {{4, 6, 1, 1, 0, 0, 9, 2, 2, 3}, {30, 30, 0, 0, 0, 0, 11, 0, 0, 12}};
  gText.triggers = {{7, 1, 2, 1, 0, 0, 5, 0x4001, 3, 0, 1}, {1, 1, 0, 1, 0, 0, 6, 0, 0, 0, 0}};
  gText.bgs = {{8, 5, 0, 0, 40, 1, 0}};
  ZuraRizorMap_SetAdapter(&kFixture);
}

std::string DumpIn(const TempFolder &dir, const char *full, const char *why = "md") {
  setenv("QZPORT_MAPDUMP", dir.path().c_str(), 1);
  // Unsetting matters when one child dumps twice: the earlier call's value would still be in
  // force.
  if (full) setenv("QZPORT_MAPDUMP_FULL", full, 1);
  else unsetenv("QZPORT_MAPDUMP_FULL");
  EXPECT_EQ(ZuraRizorMap_Dump("KAV", why, 77), 1);
  return dir.path();
}

std::string Golden(const char *name) { return Slurp(BuildFile(QZPORT_PILOT_DATA, "the pilot's expected dumps") + "/" + name); }

// Dumps count from 01 in each process: every case dumps in a child.
void InChild(const std::function<void()> &body) {
  ChildResult r = RunChild(body);
  EXPECT_TRUE(r.Exited(0)) << r.err;
}

TEST(Dump, ShortAndFullDumpsOfTheFixture) {
  TempFolder dir("dump");
  InChild([&] {
    Fixture();
    ZuraRizorMap_SetTargets("G:8,2 G:npc:7 Py");
    // Both dumps come from one child, so the counter gives them 01 and 02, and the reason ends the
    // name.
    DumpIn(dir, "0");
    DumpIn(dir, "yes", "hang");
  });
  EXPECT_EQ(Slurp(dir / "mapdump-01-md.txt"), Golden("dump-short.txt"));
  EXPECT_EQ(Slurp(dir / "mapdump-02-hang.txt"), Golden("dump-full.txt"));
}

TEST(Dump, TwentyWarpsListTwelveAndNameTheRest) {
  TempFolder dir("dump");
  InChild([&] {
    Fixture();
    gText.warps.clear();
    // Warp i leads to zone 200 + i. Twelve are listed, 0 to 11, so the names of the rest start at
    // D12>z212.
    for (int i = 0; i < 20; i++) gText.warps.push_back({1 + i % 8, 1 + i / 8, 1, 1, 0, 0, 200 + i, 0, 0, 3});
    DumpIn(dir, "");
  });
  std::string d = Slurp(dir / "mapdump-01-md.txt");
  EXPECT_NE(d.find("warps (20, 12 shown):\n"), std::string::npos) << d;
  EXPECT_NE(d.find("  not shown: D12>z212 D13>z213 D14>z214 D15>z215 D16>z216 D17>z217 D18>z218 D19>z219\n"),
            std::string::npos)
      << d;
}

TEST(Dump, TheFolderComesFromTheShotsWithoutASlash) {
  TempFolder dir("shots");
  ChildResult r = RunChild([&] {
    Fixture();
    // A value without a slash is no folder, so the dump goes to the part of QZPORT_SHOTS before
    // the comma, or to the current folder when that is unset.
    setenv("QZPORT_MAPDUMP", "1", 1);
    setenv("QZPORT_SHOTS", (dir.path() + ",png").c_str(), 1);
    _exit(ZuraRizorMap_Dump("KAV", "md", 1) == 1 ? 0 : 1);
  });
  EXPECT_TRUE(r.Exited(0)) << r.err;
  EXPECT_EQ(r.err, "pilot: map dump " + (dir / "mapdump-01-md.txt") + "\n");
  // The child ends with _exit: the folder is the parent's, so it goes.
  TempFolder here("dot");
  ChildResult dot = RunChild([&] {
    Fixture();
    // Status 3 tells a failed change of folder from a failed dump, which gives 1.
    if (chdir(here.path().c_str()) != 0) _exit(3);
    setenv("QZPORT_MAPDUMP", "1", 1);
    unsetenv("QZPORT_SHOTS");
    // The file is read inside the child because the relative path holds only after its chdir.
    _exit(ZuraRizorMap_Dump("KAV", "md", 1) == 1 && !Slurp("mapdump-01-md.txt").empty() ? 0 : 1);
  });
  EXPECT_TRUE(dot.Exited(0)) << dot.err;
  EXPECT_EQ(dot.err, "pilot: map dump ./mapdump-01-md.txt\n");
}

TEST(Dump, FailuresWriteNothingAndSaySo) {
  // A single name of 600 characters is longer than common file systems allow.
  const std::string longFolder = TempRoot() + "/" + std::string(600, 'x');
  ChildResult r = RunChild([&] {
    Fixture();
    setenv("QZPORT_MAPDUMP", "/nonexistent/folder", 1);
    int a = ZuraRizorMap_Dump("KAV", "md", 1);
    setenv("QZPORT_MAPDUMP", longFolder.c_str(), 1);
    int b = ZuraRizorMap_Dump("KAV", "md", 1);
    ZuraRizorMap_SetAdapter(nullptr);
    int c = ZuraRizorMap_Dump("KAV", "hang", 1);
    _exit(a == 0 && b == 0 && c == 0 ? 0 : 1);
  });
  EXPECT_TRUE(r.Exited(0)) << r.err;
  // Each failure returns 0 and prints one line. The overlong folder is named without a file,
  // unlike the missing one.
  EXPECT_EQ(r.err, "pilot: map dump: cannot write /nonexistent/folder/mapdump-01-md.txt\n"
                   "pilot: map dump: cannot write " + longFolder + "\n"
                   "pilot: map dump (hang): no map adapter for this engine\n");
}

TEST(Dump, TheMdTokenAndTheEndOfAFailedRunWriteDumps) {
  TempFolder dir("md");
  // Md writes the first dump. Wr is still waiting when the five frames run out, and the failed run
  // then writes the second with "timeout" as its reason.
  ChildResult r = RunToy("Md W3 Wr", {{"QZPORT_MAPDUMP", dir.path()}, {"QZPORT_PILOT_TIMEOUT", "5"}}, [](Toy &) {
    Fixture();
  });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_NE(r.err.find("pilot: map dump " + (dir / "mapdump-01-md.txt") + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("pilot: map dump " + (dir / "mapdump-02-timeout.txt") + "\n"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(Dump, HeightTablesOnlyWithFourNumbers) {
  TempFolder dir("heights");
  InChild([&] {
    Fixture();
    setenv("QZPORT_MAPDUMP_H", "3,4,5", 1);
    DumpIn(dir, nullptr);
    // The four numbers are x and z of one corner, then of the other: x 3 to 5, z 4 to 5. The three
    // numbers before gave no table at all.
    setenv("QZPORT_MAPDUMP_H", "3,4,5,5", 1);
    DumpIn(dir, nullptr);
  });
  EXPECT_EQ(Slurp(dir / "mapdump-01-md.txt").find("heights"), std::string::npos);
  std::string d = Slurp(dir / "mapdump-02-md.txt");
  // The pass digit adds 1 for up, 2 for down, 4 for left and 8 for right. Cell 3,5 has a wall
  // below and gets 15 - 2 = d; cell 4,4 has water to its right and gets 15 - 8 = 7; the water
  // itself gets 0.
  EXPECT_NE(d.find("heights (x 3..5, z 4..5; the height in 1/16 tiles, then the cell's kind):\n"
                   "          3    4    5\n"
                   "    4    0.   0.   0~\n"
                   "    5    0.   0.   0~\n"
                   "classes (tile class hex, pass bits u d l r as a digit 0-15):\n"
                   "            3      4      5\n"
                   "    4  0019/f. 0020/7. 0027/0~\n"
                   "    5  001a/d. 0021/7. 0028/0~\n"),
            std::string::npos)
      << d;
}

}  // namespace
