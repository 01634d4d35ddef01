/*
 * Tests the builder of synthetic ROM images from the outside: specs are built, then read back and
 * compared with what went in. Two independent readers do this, a small walker of the file name and
 * allocation tables here and the ROM reader for programs and overlays. The compressor is checked
 * against its decoder and against bytes worked out by hand. Further tests cover save copies, table
 * map rows and the letter face.
 */
#include "romfix/romfix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hw/asset_rom.h"
#include "romfix/kitfix.h"
#include "romfix/letters.h"
#include "testsupport/temp_folder.h"

using romfix::Bytes;
using romfix::Get32;

namespace {

uint32_t Get16(const Bytes &b, size_t off) { return b[off] | b[off + 1] << 8; }


Bytes Concat(const Bytes &a, const Bytes &b) {
  Bytes c = a;
  c.insert(c.end(), b.begin(), b.end());
  return c;
}


// ---- backward-LZ encoder ----

TEST(BlzEncode, RoundTripsThroughTheDecoder) {
  Bytes period3;
  for (int i = 0; i < 3000; i++) period3.push_back((uint8_t)("xyz"[i % 3]));
  struct Case {
    const char *what;
    Bytes head, tail;
  } cases[] = {
      {"short tail", {}, romfix::Compressible(1, 24)},
      {"odd head", romfix::Noise(2, 5), romfix::Compressible(3, 1000)},
      {"record-sized head", romfix::Noise(4, 0x808), romfix::Compressible(5, 0x4000)},
      {"long distances", {}, romfix::Compressible(6, 300000)},
      {"one byte value", romfix::Noise(7, 3), Bytes(20000, 0)},
      {"period 3", {}, period3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Bytes block = romfix::BlzEncode(c.head, c.tail);
    ASSERT_FALSE(block.empty());
    // An encoder that merely stored its input would still pass the round trip, so the block must
    // also come out smaller than head and tail together.
    EXPECT_LT(block.size(), c.head.size() + c.tail.size());
    EXPECT_EQ(block.size() % 4, 0u);
    // The footer's first word starts 8 bytes from the end, low byte first, so its top byte lies 5
    // from the end. It counts the footer's 8 bytes plus 0 to 3 of padding, hence 8 to 11.
    uint32_t hdr = block[block.size() - 5];
    EXPECT_GE(hdr, 8u);
    EXPECT_LE(hdr, 11u);
    // The head is stored as it is at the front of the block; only the tail is compressed.
    EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), block.begin()));
    EXPECT_EQ(romfix::Unblz(block), Concat(c.head, c.tail));
  }
}

// Pins the exact bytes for "abc" seven times over. Coding runs from the end: 'c', 'b' and 'a' are
// literals, and one reference covers the other 18 of the 21 bytes. Its length nibble 0xF means 15
// + 3 = 18, and its distance field 0 means 0 + 3 = 3.
TEST(BlzEncode, PeriodThreeGivesAReferenceOfDistanceThreeAndLengthEighteen) {
  Bytes tail;
  for (int i = 0; i < 21; i++) tail.push_back((uint8_t)('a' + i % 3));
  Bytes block = romfix::BlzEncode({}, tail);
  ASSERT_FALSE(block.empty());
  // Read order: flag 0x10 (three literals, then a reference), 'c' 'b' 'a', 0xF0 0x00;
  // stored reversed, before 2 bytes of padding and the 8-byte footer.
  Bytes expect = {0x00, 0xF0, 'a', 'b', 'c', 0x10};
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 6), expect);
  // The low 24 bits hold the whole compressed length, 6 bytes of data and 10 of padding and
  // footer; the top byte holds those 10 alone.
  EXPECT_EQ(Get32(block, 8), (6u + 10u) | 10u << 24);
  // The last word is the growth on unpacking: 21 bytes come out of a 16-byte block, so 5.
  EXPECT_EQ(Get32(block, 12), 21u - 16u);
  EXPECT_EQ(romfix::Unblz(block), tail);
}

// An empty result is the encoder's way of saying that compression doesn't pay, both for noise and
// for an empty tail. Callers have to check for it before using the block.
TEST(BlzEncode, DataThatDoesNotShrinkGivesNothing) {
  EXPECT_TRUE(romfix::BlzEncode({}, romfix::Noise(9, 4096)).empty());
  EXPECT_TRUE(romfix::BlzEncode(romfix::Noise(9, 16), {}).empty());
}

// ---- a small reader of the image's file system ----

struct Walked {
  std::map<std::string, std::pair<uint32_t, uint32_t>> files;  // path -> FAT start, end
  std::map<std::string, uint32_t> dirs;                        // path -> directory id
  std::map<std::string, uint32_t> ids;                         // path -> file id
};

// Lists one directory and descends into its subdirectories. The low 12 bits of an id pick an
// 8-byte entry, which gives the offset of the name list and the first file id; files then take
// consecutive ids. A failed assertion leaves only the current call, so the walk goes on in the
// parent directory.
void WalkDir(const Bytes &rom, uint32_t dirId, const std::string &prefix, int depth, Walked &w) {
  const uint32_t fnt = Get32(rom, 0x40), fntSize = Get32(rom, 0x44), fat = Get32(rom, 0x48);
  ASSERT_LT(8 * (dirId & 0xFFF), fntSize);
  uint32_t p = fnt + Get32(rom, fnt + 8 * (dirId & 0xFFF));
  uint32_t id = Get16(rom, fnt + 8 * (dirId & 0xFFF) + 4);
  for (;;) {
    ASSERT_LT(p, fnt + fntSize);
    uint8_t t = rom[p++];
    if (t == 0) return;
    // The low 7 bits of the type byte are the name's length and the top bit marks a directory,
    // whose 16-bit id follows the name. So 0x83 is a directory with a three-letter name.
    std::string name(rom.begin() + p, rom.begin() + p + (t & 0x7F));
    p += t & 0x7F;
    if (t & 0x80) {
      uint32_t sub = Get16(rom, p);
      p += 2;
      w.dirs[prefix + name] = sub;
      // The hostile image has directories that contain themselves, so depth is what ends the walk.
      // The limit must stay above the twenty nested levels that image also has.
      if (depth < 24) WalkDir(rom, sub, prefix + name + "/", depth + 1, w);
    } else {
      w.ids[prefix + name] = id;
      w.files[prefix + name] = {Get32(rom, fat + 8 * id), Get32(rom, fat + 8 * id + 4)};
      // Ids are 16 bits wide, so the file after 0xFFFF gets id 0.
      id = (id + 1) & 0xFFFF;
    }
  }
}

// Directory ids start at 0xF000, which is the root.
Walked Walk(const Bytes &rom) {
  Walked w;
  WalkDir(rom, 0xF000, "", 0, w);
  return w;
}

Bytes Range(const Bytes &rom, std::pair<uint32_t, uint32_t> r) {
  // A reversed range or one past the image gives no bytes, so a broken table entry shows up as a
  // failed comparison and not as a read out of bounds.
  if (r.second < r.first || r.second > rom.size()) return {};
  return Bytes(rom.begin() + r.first, rom.begin() + r.second);
}

// A file in the program's temporary folder, which goes when the program ends.
std::string TempPath(const std::string &name) {
  // The static makes the folder on the first call, and later calls share it.
  static const std::string dir = NewTempDir("romfix");
  return dir + "/" + name;
}

// The header every image carries, whatever its knobs.
void CheckHeader(const romfix::Spec &spec, const romfix::Image &img) {
  const Bytes &rom = img.rom;
  EXPECT_EQ(std::string(rom.begin() + 0x0C, rom.begin() + 0x10), spec.code);
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(romfix::Crc16(check, sizeof check), 0x4B37);  // the CRC's check value
  // The CRC covers the 350 bytes before its own field, since 350 is 0x15E.
  EXPECT_EQ(Get16(rom, 0x15E), romfix::Crc16(rom.data(), 350));
  // Offsets of the programs, tables and banner, and the used size, are word aligned. An absent
  // part with offset 0 passes too.
  for (size_t field : {0x20, 0x30, 0x40, 0x48, 0x50, 0x68, 0x80}) EXPECT_EQ(Get32(rom, field) % 4, 0u) << field;
  EXPECT_EQ(Get32(rom, 0x24), Get32(rom, 0x28));
  EXPECT_EQ(Get32(rom, 0x34), Get32(rom, 0x38));
  EXPECT_EQ(Get32(rom, 0x4C) % 8, 0u);
  size_t capacity = (size_t)0x20000 << (rom[0x14] & 15);
  EXPECT_GE(capacity, rom.size());
  // Code 0 is the smallest chip, 128 KiB, so there is no smaller one to rule out. With code 2, 512
  // KiB, the image has to be larger than 256 KiB.
  if (rom[0x14] & 15) {
    EXPECT_LT(capacity / 2, rom.size());  // the smallest chip that holds it
  }
  EXPECT_EQ(rom.size(), Get32(rom, 0x80) + 0x88u);
  EXPECT_EQ(img.headerBin, Bytes(rom.begin(), rom.begin() + 512));
  EXPECT_EQ(img.sha1.size(), 40u);
  // The root's parent field holds the directory count, and overlays stay out of the tree.
  const uint32_t fnt = Get32(rom, 0x40);
  // The root's first file id equals the overlay count, which leaves the ids below it to the
  // overlays.
  EXPECT_EQ(Get16(rom, fnt + 4), spec.overlays.size());
  // The first name list starts right behind the directory entries of 8 bytes each: three
  // directories put it at 24.
  EXPECT_EQ(Get16(rom, fnt + 6) * 8u, Get32(rom, fnt));
}

// Every overlay, both programs, through the ROM reader.
void CheckModules(const romfix::Spec &spec, const romfix::Image &img, const std::string &name) {
  std::string path = TempPath(name + ".vhx");
  ASSERT_TRUE(romfix::WriteFile(path, img.rom));
  QzRomReader *r = new QzRomReader;
  ASSERT_TRUE(QzRom_Open(r, path.c_str()));
  u32 addr = 0, size = 0;
  // Index -1 asks for the main program, -2 for the second processor's, and 0 upwards for the
  // overlays. What comes back is already unpacked, so it compares directly with the spec's plain
  // data.
  const u8 *m = Module(r, -1, &addr, &size);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(addr, spec.arm9Load);
  ASSERT_EQ(size, spec.arm9.size());
  Bytes arm9(m, m + size);
  uint32_t p = spec.arm9ParamOffset;
  // The builder writes these two marker words over the spec's bytes, the second being the first
  // with its bytes reversed. That is why the comparison with the spec starts 8 bytes later.
  EXPECT_EQ(Get32(arm9, p), 0xDEC00621u);
  EXPECT_EQ(Get32(arm9, p + 4), 0x2106C0DEu);
  EXPECT_TRUE(std::equal(arm9.begin() + p + 8, arm9.end(), spec.arm9.begin() + p + 8));
  m = Module(r, -2, &addr, &size);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Bytes(m, m + size), spec.arm7);
  for (size_t k = 0; k < spec.overlays.size(); k++) {
    m = Module(r, (int)k, &addr, &size);
    ASSERT_NE(m, nullptr) << k;
    EXPECT_EQ(Bytes(m, m + size), spec.overlays[k].data) << k;
    EXPECT_EQ(addr, spec.overlays[k].ramAddr);
  }
  QzRom_Close(r);
  delete r;
  std::remove(path.c_str());
}

// ---- canonical fixtures ----

TEST(Fixtures, NewerAndOlderHaveTheirTreesAndModules) {
  struct Case {
    const char *name;
    romfix::Spec spec;
    std::vector<std::string> files;
  } cases[] = {
      {"newer", romfix::Newer(), {"a/0/0/0", "a/0/0/1", "dir/Sub/File.TXT"}},
      {"older", romfix::Older(), {"a/0/0/1", "dir/Sub/File.TXT"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    romfix::Image img = romfix::Build(c.spec);
    CheckHeader(c.spec, img);
    Walked w = Walk(img.rom);
    std::vector<std::string> walked, expected;
    for (const auto &f : w.files) walked.push_back(f.first);
    for (const auto &f : img.files) expected.push_back(f.first);
    // The maps iterate in byte order of the paths, so the lists in the cases must be sorted that
    // way, not in the order the spec adds files.
    EXPECT_EQ(walked, c.files);
    EXPECT_EQ(expected, c.files);
    for (const romfix::File &f : c.spec.files) {
      EXPECT_EQ(Range(img.rom, w.files[f.path]), f.data) << f.path;
      EXPECT_EQ(img.files[f.path], f.data) << f.path;
    }
    CheckModules(c.spec, img, c.name);
  }
  romfix::Spec newer = romfix::Newer();
  // Guards the fixture itself: without a compressed program and one overlay of each sort, the
  // module checks above would no longer exercise unpacking.
  EXPECT_NE(newer.arm9Compressed, 0u);
  EXPECT_TRUE(newer.overlays[1].compressed && !newer.overlays[0].compressed);
  romfix::Image img = romfix::Build(newer);
  EXPECT_EQ(Get16(img.rom, Get32(img.rom, 0x68)), 1u);
  // The stored main program is its compressed block (ending where the record says) and the rest.
  uint32_t end = Get32(img.rom, Get32(img.rom, 0x20) + newer.arm9ParamOffset - 8);
  EXPECT_GT(end, newer.arm9Load);
  EXPECT_LT(end - newer.arm9Load, Get32(img.rom, 0x2C));
  // What is stored behind the block is the part left uncompressed. A program of 0x5000 bytes with
  // 0x4000 compressed has 0x1000 bytes there.
  EXPECT_EQ(Get32(img.rom, 0x2C) - (end - newer.arm9Load), newer.arm9.size() - newer.arm9Compressed);
}

TEST(Fixtures, HostileCarriesEveryReadableFault) {
  romfix::Spec spec = romfix::Hostile();
  romfix::Image img = romfix::Build(spec);
  const Bytes &rom = img.rom;
  CheckHeader(spec, img);
  CheckModules(spec, img, "hostile");  // the table of 70 bytes and the high file id still load

  EXPECT_NE(rom[11], 0);  // an unterminated title
  // An overlay entry takes 32 bytes, so 70 is two entries and 6 bytes over.
  EXPECT_EQ(Get32(rom, 0x54), 70u);
  // The second overlay's file id is 1, with stray bits in the upper half of the word. A reader has
  // to use the low 16 bits alone.
  EXPECT_EQ(Get32(rom, Get32(rom, 0x50) + 32 + 24), 1u | 0xABCDu << 16);
  EXPECT_EQ(Get16(rom, Get32(rom, 0x68)), 4u);

  Walked w = Walk(rom);
  for (const auto &[name, data] : spec.rawNames) {
    if (name.empty()) continue;
    ASSERT_TRUE(w.files.count(name)) << name;
    EXPECT_EQ(Range(rom, w.files[name]), data) << name;
    // These names exist in the image but are left out of the list of files a reader is expected to
    // deliver.
    EXPECT_FALSE(img.files.count(name)) << name;
  }
  // Type 0x80 is a directory with a name of length zero, so its path at the root is empty. Finding
  // the file behind it shows that the walk kept its place.
  EXPECT_TRUE(w.dirs.count(""));  // the 0x80 type bytes
  EXPECT_TRUE(w.files.count("after80"));
  EXPECT_EQ(w.dirs["cycle1/self"], w.dirs["cycle1"]);
  EXPECT_EQ(w.dirs["cycle2/inner/up"], w.dirs["cycle2"]);
  std::string deep;
  for (int i = 1; i <= 20; i++) deep += "n" + std::to_string(i) + "/";
  EXPECT_TRUE(w.files.count(deep + "leaf"));

  // The wrap: ids 0xFFFF and 0, the second file being overlay 0's bytes.
  EXPECT_EQ(w.ids["wrap/w0"], 0xFFFFu);
  EXPECT_EQ(w.ids["wrap/w1"], 0u);
  // The wrap needs an entry for every 16-bit id, 65536 of 8 bytes each.
  EXPECT_EQ(Get32(rom, 0x4C), 8u * 0x10000);
  EXPECT_EQ(img.files["wrap/w1"], spec.overlays[0].data);
  EXPECT_EQ(Range(rom, w.files["wrap/w0"]), img.files["wrap/w0"]);

  // Broken FAT entries are the first two named files, and not expected.
  EXPECT_EQ(w.ids["end_before_start"], 2u);
  EXPECT_LT(w.files["end_before_start"].second, w.files["end_before_start"].first);
  EXPECT_GT(w.files["beyond_image"].second, rom.size());
  std::vector<std::string> expected;
  for (const auto &f : img.files) expected.push_back(f.first);
  // Capitals sort before small letters, so "UPPER" leads.
  EXPECT_EQ(expected, (std::vector<std::string>{"UPPER/Mixed.Bin", "a/0/0/0", "dir/Sub/File.TXT", "wrap/w0", "wrap/w1"}));
  for (const auto &[path, data] : img.files) EXPECT_EQ(Range(rom, w.files[path]), data) << path;
}

// ---- the padded digest ----

TEST(Fixtures, PaddedDigestIsTheSameTrimmedOrNotAndMatchesSha1sum) {
  romfix::Spec spec = romfix::Newer();
  romfix::Image trimmed = romfix::Build(spec);
  spec.untrimmed = true;
  romfix::Image untrimmed = romfix::Build(spec);
  // Untrimmed, the file fills its chip exactly, with 0xFF behind the image.
  ASSERT_EQ(untrimmed.rom.size(), (size_t)0x20000 << (untrimmed.rom[0x14] & 15));
  EXPECT_LT(trimmed.rom.size(), untrimmed.rom.size());
  EXPECT_TRUE(std::equal(trimmed.rom.begin(), trimmed.rom.end(), untrimmed.rom.begin()));
  EXPECT_EQ(untrimmed.rom.back(), 0xFF);
  // The digest is taken over the padded form, so a trimmed image has the same digest as the full
  // one. Below, the system's own tool confirms this on the untrimmed file.
  EXPECT_EQ(trimmed.sha1, untrimmed.sha1);
  EXPECT_NE(trimmed.sha1, romfix::Build(romfix::Older()).sha1);

  std::string path = TempPath("untrimmed.vhx");
  ASSERT_TRUE(romfix::WriteFile(path, untrimmed.rom));
  FILE *p = popen(("sha1sum '" + path + "' 2>/dev/null").c_str(), "r");
  char line[128] = {0};
  bool got = p && fgets(line, sizeof line, p);
  if (p) pclose(p);
  std::remove(path.c_str());
  // Without output from the tool there is nothing to compare, so the test is skipped, not failed.
  if (!got) GTEST_SKIP() << "no sha1sum here";
  EXPECT_EQ(std::string(line, 40), untrimmed.sha1);
}

// ---- header knobs ----

TEST(Knobs, HeaderAndLayoutFaults) {
  // Each case changes one knob on a fresh copy of the same base, so faults can't add up. The
  // lambdas capture nothing, which lets them convert to the plain function pointers of the table.
  romfix::Spec base = romfix::Older();
  struct Case {
    const char *what;
    void (*set)(romfix::Spec &);
    bool (*check)(const romfix::Image &);
  } cases[] = {
      {"bad CRC", [](romfix::Spec &s) { s.badHeaderCrc = true; },
       [](const romfix::Image &i) { return Get16(i.rom, 0x15E) != romfix::Crc16(i.rom.data(), 350); }},
      {"chip smaller than the image", [](romfix::Spec &s) { s.capacityCodeDelta = -1; },
       [](const romfix::Image &i) {
         return ((size_t)0x20000 << (i.rom[0x14] & 15)) < i.rom.size() &&
                Get16(i.rom, 0x15E) == romfix::Crc16(i.rom.data(), 350);
       }},
      {"unterminated title", [](romfix::Spec &s) { s.titleUnterminated = true; },
       [](const romfix::Image &i) { return std::string(i.rom.begin(), i.rom.begin() + 12) == "SYNTH OLDERX"; }},
      {"no banner", [](romfix::Spec &s) { s.bannerVersion = 0; },
       [](const romfix::Image &i) { return Get32(i.rom, 0x68) == 0; }},
      {"banner 0x103", [](romfix::Spec &s) { s.bannerVersion = 0x103; },
       [](const romfix::Image &i) {
         uint32_t b = Get32(i.rom, 0x68);
         return Get16(i.rom, b) == 0x103 && Get32(i.rom, 0x80) >= b + 0x23C0;
       }},
      {"banner word 0", [](romfix::Spec &s) { s.bannerVersionWord = 0; },
       [](const romfix::Image &i) { return Get32(i.rom, 0x68) != 0 && Get16(i.rom, Get32(i.rom, 0x68)) == 0; }},
      {"cut below the header's ranges", [](romfix::Spec &s) { s.truncateTo = 0x3000; },
       [](const romfix::Image &i) { return i.rom.size() == 0x3000 && i.files.empty() && i.headerBin.size() == 512; }},
      {"511 bytes", [](romfix::Spec &s) { s.truncateTo = 511; },
       [](const romfix::Image &i) { return i.rom.size() == 511 && i.headerBin.size() == 511; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    romfix::Spec s = base;
    c.set(s);
    romfix::Image img = romfix::Build(s);
    EXPECT_TRUE(c.check(img));
  }
  // A cut through the file data drops only the files past it.
  romfix::Image whole = romfix::Build(base);
  Walked w = Walk(whole.rom);
  romfix::Spec s = base;
  // One byte short of the file's end is enough to drop it, as only files wholly inside the image
  // are expected.
  s.truncateTo = w.files["dir/Sub/File.TXT"].second - 1;
  romfix::Image cut = romfix::Build(s);
  EXPECT_EQ(cut.files.size(), 1u);
  EXPECT_TRUE(cut.files.count("a/0/0/1"));
}

// A spec is refused by an exception, not built into something else. Each attempt starts again from
// the older fixture, since a fault left over from the one before would throw by itself and hide a
// missing check.
TEST(Knobs, SpecsThatCannotBeBuiltAreRefused) {
  romfix::Spec s = romfix::Older();
  s.arm9Compressed = 0x2000;
  s.arm9 = romfix::Noise(1, 0x3000);  // doesn't compress
  EXPECT_THROW(romfix::Build(s), std::invalid_argument);
  s = romfix::Older();
  s.arm9.resize(0x804);  // the record doesn't fit
  EXPECT_THROW(romfix::Build(s), std::invalid_argument);
  s = romfix::Older();
  s.files.push_back(s.files[0]);
  EXPECT_THROW(romfix::Build(s), std::invalid_argument);
}

}  // namespace

// Flips one bit at a time in a good copy and expects the checker to name the part that broke. The
// blocks of 10, 300 and 5 bytes take 256, 512 and 256.
TEST(SaveImage, TheCheckerFindsEachFaultOfACopy) {
  const std::vector<uint32_t> sizes = {10, 300, 5};
  Bytes good = romfix::SaveCopy(sizes, {Bytes(12, 7)}, 0x31053527, 3);
  EXPECT_EQ(good.size(), 256u + 512u + 256u + 8u + 16u);
  EXPECT_EQ(romfix::CheckSaveCopy(good, sizes, 0x31053527), "");
  // The published check value of this CRC when it starts from 0xFFFF.
  EXPECT_EQ(romfix::CrcCcitt(reinterpret_cast<const uint8_t *>("123456789"), 9), 0x29B1);
  struct Case {
    size_t at;
    const char *fault;
  } cases[] = {{3, "block 0's trailer CRC is wrong"},
               {good.size() - 12, "the footer's used size is wrong"},
               {good.size() - 8, "the footer's magic is wrong"},
               {good.size() - 1, "the footer's array CRC is wrong"}};
  for (const Case &c : cases) {
    Bytes b = good;
    b[c.at] ^= 1;
    EXPECT_EQ(romfix::CheckSaveCopy(b, sizes, 0x31053527), c.fault) << c.at;
  }
  // A copy far too short must give some message; which one is left open.
  EXPECT_NE(romfix::CheckSaveCopy(Bytes(10, 0), sizes, 0x31053527), "");
}

// A table's map row keeps its whole layout, however long, so the next row
// starts on a line of its own.
TEST(TableRows, ALongLayoutStaysWholeOnItsLine) {
  // Forty repeats of 17 characters and the last 3 make 683, far longer than an ordinary row.
  std::string layout;
  for (int i = 0; i < 40; i++) layout += "s32*2,u32*2,u8*4,";
  layout += "u32";
  Bytes arm9(64, 0);
  std::string map;
  const uint32_t next = romfix::PutTableRow(&arm9, 0x02000000, 0, "unit_sTable", layout, Bytes(20, 7), &map);
  romfix::PutTableRow(&arm9, 0x02000000, next, "unit_sNext", "u8", Bytes(4, 1), &map);
  // The 20 bytes end at 0x14, but the next table starts at 0x20. The map gives the end of the
  // data, without the gap.
  EXPECT_EQ(next, 32u);
  EXPECT_EQ(map, "row unit_sTable -1 0x02000000 0x02000014 " + layout + "\nrow unit_sNext -1 0x02000020 0x02000024 u8\n");
}

// The face's letters: every printable one but the space has ink, and no
// two look alike; codes outside the face draw nothing.
TEST(Letters, EachCharacterIsItsOwnShape) {
  std::vector<std::string> shapes;
  for (uint32_t c = 0x20; c <= 0x7F; c++) {
    std::string ink;
    for (int y = 0; y < romfix::kLetterHeight; y++)
      for (int x = 0; x < romfix::kLetterWidth; x++) ink += romfix::LetterInk(c, x, y) ? '#' : '.';
    // Blank and space must go together: a blank letter fails, and so does a space with ink.
    EXPECT_EQ(ink.find('#') == std::string::npos, c == 0x20) << c;
    for (size_t i = 0; i < shapes.size(); i++) EXPECT_NE(ink, shapes[i]) << c << " looks like " << 0x20 + i;
    shapes.push_back(ink);
  }
  // The loops run one pixel past the cell to the right and below, so coordinates outside it are
  // tried as well.
  for (uint32_t c : {0x00u, 0x1Fu, 0x80u, 0x3000u})
    for (int y = 0; y <= romfix::kLetterHeight; y++)
      for (int x = 0; x <= romfix::kLetterWidth; x++) EXPECT_EQ(romfix::LetterPixel(c, x, y), 0) << c;
}
