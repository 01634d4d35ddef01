/*
 * Runs the VHX extractor on images built in memory and compares the folder it leaves, its return
 * value and its printed log with the bytes of the image. Extract() carries each run on a built
 * image: it writes the image, enters the output folder, captures stdout around the call and goes
 * back. Slurp, Range, Tree and Count turn files, image ranges, folders and logs into values that
 * can be compared. The tests share no folder, but they do share the process's working directory,
 * which must be restored after each run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "romfix/romfix.h"
#include "hw/sim_vhx.h"
#include "testsupport/temp_folder.h"
#include "testsupport/capture.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder, removed when the program ends.
std::string TempDir() { return NewTempDir("vhx"); }

// A file that can't be opened gives empty bytes, the same as an empty file. Comparing with
// non-empty data therefore also proves that the file exists.
romfix::Bytes Slurp(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}

// There is no bounds check: at + n must not exceed the size of b.
romfix::Bytes Range(const romfix::Bytes &b, size_t at, size_t n) {
  return romfix::Bytes(b.begin() + at, b.begin() + at + n);
}

// Lists files and directories alike, by path relative to root. A set makes two listings comparable
// whatever order the file system returns them in.
std::set<std::string> Tree(const fs::path &root) {
  std::set<std::string> s;
  for (const auto &e : fs::recursive_directory_iterator(root)) s.insert(fs::relative(e.path(), root).string());
  return s;
}

struct Outcome {
  int result;
  std::string log;
};

// Extracts `image` (written into `romDir`, by default beside the folder) with
// `folder` as the working directory.
Outcome Extract(const romfix::Bytes &image, const fs::path &folder, fs::path romDir = {}) {
  // The folder has to exist before it can become the working directory. This is why even a first
  // extraction logs that the output path already exists.
  fs::create_directories(folder);
  // By default the image goes into the parent, so it never shows up in Tree(folder). A caller that
  // checks the parent for stray files passes another romDir.
  const std::string rom = (romDir.empty() ? folder.parent_path() : romDir) / "image.vhx";
  EXPECT_TRUE(romfix::WriteFile(rom, image));
  const fs::path back = fs::current_path();
  fs::current_path(folder);
  CaptureStdout();
  Outcome r;
  r.result = SIM_VHXExtract(rom);
  r.log = CapturedStdout();
  fs::current_path(back);
  return r;
}

// The search resumes one character after each match, so overlapping matches would count too. The
// needles used here can't overlap themselves.
size_t Count(const std::string &hay, const std::string &needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) n++;
  return n;
}

TEST(SimVhx, WritesTheFullLayoutInOrder) {
  const romfix::Image img = romfix::Build(romfix::Newer());
  const romfix::Bytes &rom = img.rom;
  const fs::path out = fs::path(TempDir()) / "game";
  Outcome r = Extract(rom, out);
  ASSERT_EQ(r.result, 0) << r.log;

  EXPECT_EQ(Slurp(out / "header.bin"), Range(rom, 0, 0x4000));
  // off and size are places in the header, not the values themselves: for arm9.bin the word at
  // 0x20 holds the offset in the image and the word at 0x2C the length.
  const struct { const char *name; u32 off, size; } pieces[] = {
      {"arm9.bin", 0x20, 0x2C}, {"arm7.bin", 0x30, 0x3C}, {"arm9ovt.bin", 0x50, 0x54},
      {"fnt.bin", 0x40, 0x44},  {"fat.bin", 0x48, 0x4C},
  };
  for (const auto &p : pieces)
    EXPECT_EQ(Slurp(out / p.name), Range(rom, romfix::Get32(rom, p.off), romfix::Get32(rom, p.size))) << p.name;
  // An ARM7 overlay table of zero length still gets its file. file_size throws when the file is
  // missing, so this checks existence as well as size.
  EXPECT_EQ(fs::file_size(out / "arm7ovt.bin"), 0u);
  // The header gives only the start of the banner and of the signature; their lengths, 0x840 and
  // 0x88, aren't read from the header here.
  EXPECT_EQ(Slurp(out / "banner.bin"), Range(rom, romfix::Get32(rom, 0x68), 0x840));
  EXPECT_EQ(Slurp(out / "rsasig.bin"), Range(rom, romfix::Get32(rom, 0x80), 0x88));
  const u32 fat = romfix::Get32(rom, 0x48);
  for (int id = 0; id < 2; id++) {
    // An allocation entry is 8 bytes, the start and then the end, with the end not included. For
    // id 1 the start is at fat + 8 and the end at fat + 12.
    const u32 s = romfix::Get32(rom, fat + 8 * id), e = romfix::Get32(rom, fat + 8 * id + 4);
    EXPECT_EQ(Slurp(out / "overlay9" / ("overlay9_" + std::to_string(id) + ".bin")), Range(rom, s, e - s));
  }
  EXPECT_TRUE(fs::is_directory(out / "overlay7"));
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(out / path), data) << path;

  const char *order[] = {"[I]  Reading VHX file ", "[I]  Creating directories", "[I]  Extracting ROM header ",
                         "[I]  Extracting ARM9 binary ", "[I]  Extracting ARM7 binary ",
                         "[I]  Extracting ARM9 Overlay Table ", "[I]  Extracting ARM7 Overlay Table ",
                         "[I]  Extracting Icon / Title ", "[I]  Extracting File Name Table ",
                         "[I]  Extracting File Allocation Table ", "[I]  Extracting RSA signature ",
                         "[I]  Extracting ARM9 Overlays", "[I]  Extracting ARM7 Overlays",
                         "[I]  Extracting Data files", "[I]  Done\n"};
  // Each search starts where the previous line was found, so a line printed too early counts as
  // missing. A missing line leaves the position alone, and the later lines are still checked.
  size_t at = 0;
  for (const char *line : order) {
    size_t next = r.log.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << "\n" << r.log;
    if (next != std::string::npos) at = next;
  }
  EXPECT_NE(r.log.find("[W]  Filesystem output path " + out.string() + " already exists, extracting missing files\n"),
            std::string::npos);
}

TEST(SimVhx, IsAdditive) {
  const romfix::Bytes rom = romfix::Build(romfix::Newer()).rom;
  const fs::path out = fs::path(TempDir()) / "game";
  ASSERT_EQ(Extract(rom, out).result, 0);
  const std::set<std::string> full = Tree(out);

  // Over a complete folder: nothing is written, one warning per file, overlay and directory.
  { std::ofstream(out / "arm9.bin", std::ios::trunc) << "mine"; }
  Outcome again = Extract(rom, out);
  EXPECT_EQ(again.result, 0) << again.log;
  // The replaced content differs from the image in both bytes and length, so this shows that an
  // existing file is kept by name alone, without comparing or completing it.
  EXPECT_EQ(Slurp(out / "arm9.bin"), romfix::Bytes({'m', 'i', 'n', 'e'}));
  EXPECT_EQ(Count(again.log, "[I]  Extracting ROM header"), 0u);
  // The nine pieces are the header, both binaries, both overlay tables, the banner, the name
  // table, the allocation table and the signature.
  EXPECT_EQ(Count(again.log, "[W]  File "), 9u + 3u) << again.log;  // nine pieces, three data files
  EXPECT_EQ(Count(again.log, "[W]  ARM9 Overlay "), 2u);
  EXPECT_EQ(Count(again.log, "[W]  Directory "), 5u);  // a, a/0, a/0/0, dir, dir/Sub

  // One overlay deleted comes back, and only it.
  fs::remove(out / "overlay9" / "overlay9_1.bin");
  Outcome third = Extract(rom, out);
  EXPECT_EQ(third.result, 0);
  // Equal trees show that the deleted overlay is back and that nothing else appeared. The single
  // overlay warning below belongs to overlay 0, which was still there.
  EXPECT_EQ(Tree(out), full);
  EXPECT_EQ(Count(third.log, "[W]  ARM9 Overlay "), 1u);
  EXPECT_EQ(Slurp(out / "arm9.bin"), romfix::Bytes({'m', 'i', 'n', 'e'}));
}

TEST(SimVhx, BannerSizeFollowsItsVersion) {
  // A version of 0 must leave an empty banner.bin, not a missing one. Versions 2, 3 and 0x103 each
  // have their own size, while the version words 0 and 4 in the last two rows match no known size
  // and fall back to 0x840 with a warning, without failing the extraction.
  const struct { int version, word; size_t size; const char *line; } cases[] = {
      {0, -1, 0, "[I]  No Icon / Title found\n"},
      {2, -1, 0x940, nullptr},
      {3, -1, 0xA40, nullptr},
      {0x103, -1, 0x23C0, nullptr},
      {1, 0, 0x840, "[W]  Invalid Icon / Title ID, defaulting to 0x840\n"},
      {1, 4, 0x840, "[W]  Invalid Icon / Title ID, defaulting to 0x840\n"},
  };
  for (const auto &c : cases) {
    romfix::Spec s = romfix::Older();
    s.bannerVersion = c.version;
    s.bannerVersionWord = c.word;
    const fs::path out = fs::path(TempDir()) / "game";
    Outcome r = Extract(romfix::Build(s).rom, out);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(fs::file_size(out / "banner.bin"), c.size) << c.version << "/" << c.word;
    if (c.line) {
      EXPECT_NE(r.log.find(c.line), std::string::npos) << r.log;
    }
  }
}

TEST(SimVhx, OverlayTableSizesAndFileIds) {
  // 70 bytes: two entries, the last 6 bytes ignored; the second entry's file id
  // word carries 0xABCD in its upper half.
  romfix::Spec s = romfix::Newer();
  // Only the lower half of the word is the file id. If the upper half counted, the id would be at
  // least 0xABCD0000, far past the allocation table, and the second overlay couldn't be written.
  s.overlays[1].fileIdHigh = 0xABCD;
  s.overlayTableSize = 70;
  const fs::path out = fs::path(TempDir()) / "game";
  ASSERT_EQ(Extract(romfix::Build(s).rom, out).result, 0);
  EXPECT_EQ(Tree(out / "overlay9"), (std::set<std::string>{"overlay9_0.bin", "overlay9_1.bin"}));

  // An entry takes 32 bytes, so a table of 31 bytes holds no whole entry and must behave like an
  // empty one: success, with an overlay folder that has nothing in it.
  for (u32 size : {0u, 31u}) {
    romfix::Spec none = romfix::Newer();
    none.overlays.clear();
    none.overlayTableSize = size;
    const fs::path o = fs::path(TempDir()) / "game";
    Outcome r = Extract(romfix::Build(none).rom, o);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_TRUE(fs::is_directory(o / "overlay9"));
    EXPECT_TRUE(fs::is_empty(o / "overlay9"));
  }
}

TEST(SimVhx, HostileNamesNeverLeaveTheFolder) {
  // The hostile image as built holds a 0x80 type byte in its root list; the
  // second form drops that entry.
  for (bool with80 : {true, false}) {
    romfix::Spec s = romfix::Hostile();
    s.rawNames.push_back({"Voskel Morvane.vhx", romfix::Noise(7, 16)});
    s.rawNames.push_back({"backups", romfix::Noise(8, 16)});
    if (!with80) {
      // In this spec the entry with the empty name is the one behind the 0x80 byte, so both the
      // entry and its flag have to go.
      std::erase_if(s.rawNames, [](const auto &n) { return n.first.empty(); });
      s.typeByte80MidList = false;
    }
    const romfix::Image img = romfix::Build(s);
    // The game folder sits in a sentinel folder that must hold nothing else.
    const fs::path top = TempDir(), sentinel = fs::path(top) / "sentinel", out = sentinel / "Voskel Morvane";
    Outcome r = Extract(img.rom, out, top);
    EXPECT_EQ(r.result, -1) << r.log;
    EXPECT_EQ(Tree(top).count("x"), 0u);
    for (const auto &e : fs::directory_iterator(top))
      EXPECT_TRUE(e.path().filename() == "image.vhx" || e.path() == sentinel) << e.path();
    for (const auto &e : fs::directory_iterator(sentinel)) EXPECT_EQ(e.path(), out);
    for (const char *bad : {"save.bin", "backups", "Voskel Morvane.vhx", "a\\b", "c:d", "x"})
      EXPECT_FALSE(fs::exists(fs::symlink_status(out / bad))) << bad;
    EXPECT_NE(r.log.find("[E]  Skipping the file \"../x\" in "), std::string::npos) << r.log;
    // The closing line is printed only when nothing was refused, so it must be absent here.
    EXPECT_EQ(r.log.find("[I]  Done"), std::string::npos);
    if (with80) {
      EXPECT_NE(r.log.find("[W]  FNT identifier 0x80 detected (reserved), skipping dir node\n"), std::string::npos);
      // The reserved byte makes the walk give up the root list, so the files and the nested
      // folders checked below can't be expected in this form.
      continue;
    }
    for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(out / path), data) << path;
    // Two directories lead back to one already listed. Each is reported once and not entered
    // again, which is what ends the walk on a cycle.
    EXPECT_EQ(Count(r.log, "is listed again, skipping it"), 2u) << r.log;
    EXPECT_TRUE(fs::exists(out / "cycle2" / "inner"));
    // Sixteen levels are walked, as in every walk: n17 is made, nothing below it.
    std::string deep = "n1";
    for (int i = 2; i <= 17; i++) deep += "/n" + std::to_string(i);
    EXPECT_TRUE(fs::is_directory(out / deep));
    EXPECT_TRUE(fs::is_empty(out / deep));
  }
}

TEST(SimVhx, RefusesBadInputAndRangesOutsideTheImage) {
  const fs::path dir = TempDir();
  {
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    CaptureStdout();
    EXPECT_EQ(SIM_VHXExtract((dir / "none.vhx").string()), -1);
    std::string log = CapturedStdout();
    // The whole log is compared, so this also proves that nothing else was printed before the
    // refusal.
    EXPECT_EQ(log, "[E]  VHX input file " + (dir / "none.vhx").string() + " is not a valid file\n");
    // One byte above 1 GiB (a sparse file) is refused before it is read.
    const fs::path big = dir / "big.vhx";
    { std::ofstream(big) << ""; }
    fs::resize_file(big, 0x40000001);
    CaptureStdout();
    EXPECT_EQ(SIM_VHXExtract(big.string()), -1);
    log = CapturedStdout();
    EXPECT_EQ(log, "[E]  VHX input file " + big.string() + " is larger than 1GB\n");
    fs::current_path(back);
  }
  romfix::Bytes rom = romfix::Build(romfix::Newer()).rom;

  // An image shorter than its 0x4000-byte header.
  Outcome small = Extract(Range(rom, 0, 0x3000), dir / "small");
  EXPECT_EQ(small.result, -1);
  EXPECT_NE(small.log.find("[E]  header.bin: bytes 0x0-0x4000 lie outside the image (0x3000 bytes)"),
            std::string::npos)
      << small.log;
  EXPECT_FALSE(fs::exists(dir / "small" / "header.bin"));

  // A program size past the end: the pieces before it stay.
  romfix::Bytes bad = rom;
  // 0x3C is the header word with the ARM7 binary's size. ARM9 is extracted before it, so arm9.bin
  // must exist while arm7.bin must not.
  romfix::Put32(bad, 0x3C, 0x7FFFFFFF);
  Outcome r = Extract(bad, dir / "bad");
  EXPECT_EQ(r.result, -1);
  EXPECT_NE(r.log.find("[E]  arm7.bin: bytes "), std::string::npos) << r.log;
  EXPECT_TRUE(fs::exists(dir / "bad" / "arm9.bin"));
  EXPECT_FALSE(fs::exists(dir / "bad" / "arm7.bin"));

  // Broken allocation entries of data files are left out, the rest written.
  romfix::Spec s = romfix::Newer();
  s.fatEndBeforeStart = true;
  s.fatBeyondImage = true;
  const romfix::Image img = romfix::Build(s);
  Outcome f = Extract(img.rom, dir / "fat");
  EXPECT_EQ(f.result, -1);
  // One message for each of the two broken entries. They make the result -1, but the walk goes on
  // to the remaining files.
  EXPECT_EQ(Count(f.log, "lie outside the image"), 2u) << f.log;
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(dir / "fat" / path), data) << path;
}

TEST(SimVhxDeathTest, AFolderThatCantBeMadeEndsTheProgram) {
  const romfix::Bytes rom = romfix::Build(romfix::Newer()).rom;
  const fs::path out = fs::path(TempDir()) / "game";
  fs::create_directories(out);
  { std::ofstream(out / "dir") << "a file where a folder must go"; }
  // The extraction runs in a child process, so its exit and its change of working directory don't
  // reach this one. An exit status keeps 8 bits, so exit(-1) is seen as 255. The empty pattern
  // accepts whatever is on stderr.
  EXPECT_EXIT(Extract(rom, out), testing::ExitedWithCode(255), "");
}

}  // namespace
