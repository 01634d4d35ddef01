// The test host program end to end: a fake edition whose tables and bytes
// come from a fixture ROM through the build's generator, run in a game
// folder; and the real program's default settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hw/asset_rom.h"
#include "testsupport/build_files.h"
#include "testsupport/child_process.h"
#include "testsupport/host_folder.h"

namespace {

// Puts a space before each byte's two digits, so {0x0a, 0xff} becomes " 0a ff" and the result can
// follow a label directly.
std::string Hex(const u8 *p, size_t n) {
  std::string s;
  // One space, two digits and the terminating nul fill these four bytes exactly.
  char b[4];
  for (size_t i = 0; i < n; i++) {
    std::snprintf(b, sizeof b, " %02x", p[i]);
    s += b;
  }
  return s;
}

class FakeHost : public testing::Test {
protected:
  void SetUp() override {
    rom = HostReadFile(BuildFile(FIXTURE, "the fixture ROM").c_str());
    // The flip test starts its search at offset 0x4000, so a smaller image would put that iterator
    // past the end.
    ASSERT_GT(rom.size(), 0x4000u);
    ASSERT_TRUE(QzRom_Open(&reader, BuildFile(FIXTURE, "the fixture ROM").c_str()));
    main9 = Module(&reader, -1, &addr9, &size9);
    main7 = Module(&reader, -2, &addr7, &size7);
    ovl1 = Module(&reader, 1, &addrOvl, &sizeOvl);
    ASSERT_TRUE(main9 && main7 && ovl1);
  }
  void TearDown() override { QzRom_Close(&reader); }

  // The expected dump lines of the fake's entry.
  std::string Expected() const {
    // The lines are joined into one string and looked up as a whole: the program must print them
    // in this order with nothing in between.
    std::string s = "fake: entry KXAO\n";
    s += "fake: words" + Hex(main9 + 0x9000, 24) + "\n";
    // Each element grows from 12 console bytes to 16 host bytes. Element 1 is read at 0xA00C and
    // lands at 16..19 and 24..31; bytes 20..23 are the widened field's upper half and stay zero.
    u8 wide[32] = {};
    for (int e = 0; e < 2; e++) {
      const u8 *c = main9 + 0xA000 + 12 * e;
      std::memcpy(wide + 16 * e, c, 4);          // w32: low half
      std::memcpy(wide + 16 * e + 8, c + 4, 8);  // u16, u16, u32
    }
    s += "fake: wide" + Hex(wide, 32) + "\n";
    u8 list[25];
    // Each element shrinks from 8 bytes to 5: byte 0 and bytes 4..7 are kept, bytes 1..3 dropped.
    // Element 2 is read at 0x110 and fills list[10] to list[14].
    for (int e = 0; e < 5; e++) {
      const u8 *c = main7 + 0x100 + 8 * e;
      list[5 * e] = c[0];
      std::memcpy(list + 5 * e + 1, c + 4, 4);
    }
    s += "fake: list" + Hex(list, 25) + "\n";
    s += "fake: bytes" + Hex(ovl1 + 0x20, 16) + "\n";
    // The 16 ROM bytes land at offset 8, and the 8 bytes on either side must still be zero.
    u8 cst[32] = {};
    std::memcpy(cst + 8, main9 + 0xB000, 16);
    s += "fake: const" + Hex(cst, 32) + "\n";
    return s;
  }

  romfix::Bytes rom;
  // Zeroed here because googletest calls TearDown even when an assertion in SetUp fails before the
  // reader is opened.
  QzRomReader reader{};
  const u8 *main9 = nullptr, *main7 = nullptr, *ovl1 = nullptr;
  u32 addr9 = 0, size9 = 0, addr7 = 0, size7 = 0, addrOvl = 0, sizeOvl = 0;
};

TEST_F(FakeHost, FillsTheTablesFromTheRomAndEntersTheGame) {
  std::string dir = HostGameFolder(rom, "qzfake");
  ChildResult r = RunProgram(BuildFile(FAKEHOST, "the fake host program"), {"QZPORT_DIR=" + dir}, dir);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find(Expected()), std::string::npos) << r.out << "\nexpected:\n" << Expected();
  // The 81 bytes count host sizes: 24 for the words, 32 for the wide table and 25 for the list.
  EXPECT_NE(r.out.find("assets: KXAO: 3 tables, 81 bytes, the image's data 32 bytes in 2 copies, from fixture.vhx in "),
            std::string::npos)
      << r.out;
}

TEST_F(FakeHost, AOneByteChangeInTheRomEndsTheStart) {
  struct Flip {
    size_t at;          // offset in the decoded module
    bool main;          // main program, else overlay 1
    const char *message;
  } flips[] = {
      {0x9004, true, "rows' bytes hash to "},
      {0x20, false, "the ROM's data is not the data this build was made for (a ROM of another revision?)"},
  };
  for (const Flip &f : flips) {
    // The bytes lie in the main program's plain part or in the stored
    // overlay: find them in the image by content.
    const u8 *src = f.main ? main9 + f.at : ovl1 + f.at;
    // A new copy for each case, so a run sees one changed byte and not the earlier case's as well.
    romfix::Bytes bad = rom;
    // Eight bytes are compared to find the place, and the first match is taken. The XOR below then
    // changes just the first of them.
    auto it = std::search(bad.begin() + 0x4000, bad.end(), src, src + 8);
    ASSERT_NE(it, bad.end()) << "the fixture must store these bytes plainly";
    *it ^= 0x5A;
    std::string dir = HostGameFolder(bad, "qzfake");
    ChildResult r = RunProgram(BuildFile(FAKEHOST, "the fake host program"), {"QZPORT_DIR=" + dir}, dir);
    EXPECT_EQ(r.Code(), 1) << r.out;
    EXPECT_NE(r.out.find(f.message), std::string::npos) << r.out;
    // The message alone isn't enough: the check must stop the program before the game's entry
    // prints its first line.
    EXPECT_EQ(r.out.find("fake: entry"), std::string::npos) << r.out;
  }
}

TEST(RealProgram, WritesTheDefaultSettingsFileAndRunsTheLauncherScript) {
  std::string root = NewTempDir("qzfake");
  ChildResult r = RunProgram(BuildFile(QZPORT_BIN, "the program (qzport)"), {"QZPORT_ROOT=" + root, "QZPORT_LCTEST=list"}, root);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("lctest: 0 failed\n"), std::string::npos) << r.out;
  std::ifstream f(root + "/sim_config.ini");
  std::stringstream ss;
  ss << f.rdbuf();
  // The whole file is compared, so key order, the blank line and the last newline count too. A
  // changed default must be changed here as well.
  EXPECT_EQ(ss.str(),
            "; qz-port's defaults (port/src/main_start); delete this file for them again\n"
            "[General]\nRenderer=auto\nResolution=1\nSound=acore\nFullScreen=false\nMasterVolume=127\n"
            "ScreenLayout=vertical\nSwapScreens=false\nFrameRate=60\n\n[PAD]\n"
            "AKey=120\nBKey=122\nXKey=115\nYKey=97\nUpKey=1073741906\nDownKey=1073741905\nLeftKey=1073741904\n"
            "RightKey=1073741903\nLKey=113\nRKey=119\nStartKey=13\nSelectKey=1073742053\nGUIKey=96\n"
            "FrameCapToggleKey=9\nFrameCapKey=32\n");
}

} // namespace
