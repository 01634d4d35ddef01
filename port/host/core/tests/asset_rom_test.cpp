#include "hw/asset_rom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"
#include <unistd.h>

using romfix::Bytes;
using romfix::Get32;
using romfix::Put32;

namespace {

// A backward-LZ block by hand: `stream` in read order (flag bytes and items),
// stored reversed after the head, then the footer.
Bytes Block(const Bytes &head, const Bytes &stream, uint32_t hdr, uint32_t extra) {
  Bytes b = head;
  b.insert(b.end(), stream.rbegin(), stream.rend());
  b.resize(b.size() + hdr - 8, 0xFF);
  size_t at = b.size();
  b.resize(at + 8);
  Put32(b, at, (uint32_t)(stream.size() + hdr) | hdr << 24);
  Put32(b, at + 4, extra);
  return b;
}

using romfix::Unblz;

TEST(Unblz, DecodesLiteralsReferencesAndStoredBlocks) {
  const Bytes head = {'H', 'E', 'A', 'D'};
  Bytes stored = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0};
  stored.resize(16, 0);  // extra length 0 in the last word
  // Literals x y z (read from the end), then distance 3 length 18: "xyz" six times more.
  Bytes repeat = {0x10, 'z', 'y', 'x', 0xF0, 0x00};
  Bytes expect = head;
  for (int i = 0; i < 7; i++) expect.insert(expect.end(), {'x', 'y', 'z'});
  struct Case {
    const char *what;
    Bytes in, out;
  } cases[] = {
      {"extra 0 is a copy", stored, stored},
      {"distance 3, length 18", Block(head, repeat, 8, 21 - 14), expect},
      {"header of 11", Block(head, repeat, 11, 21 - 17), expect},
      // Output full before the stream ends: the reference stops early.
      {"stops when full", Block({}, {0x10, 'c', 'b', 'a', 0xF0, 0x00}, 8, 1), Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = false;
    Bytes out = Unblz(c.in, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(Unblz, AnInputThatRunsOutStillGivesTheFullSize) {
  // The stream ends before a flag byte, a literal or a reference's second
  // byte; the bytes it never produced stay zero.
  struct Case {
    Bytes stream;
    uint32_t extra;
  } cases[] = {{{0x00, 'q', 'p'}, 12}, {{0x40, 'q', 0xF0}, 12}, {{0x00, 'q'}, 8}};
  for (const Case &c : cases) {
    Bytes in = Block({}, c.stream, 8, c.extra);
    bool ok = false;
    Bytes out = Unblz(in, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(out.size(), in.size() + c.extra);
    EXPECT_EQ(out.back(), 'q');
    EXPECT_EQ(out[0], 0);
  }
}

TEST(Unblz, RefusesBadBlocks) {
  const Bytes head(32, 'h');
  auto withWord = [](Bytes b, size_t fromEnd, uint32_t v) {
    Put32(b, b.size() - fromEnd, v);
    return b;
  };
  Bytes good = Block({}, {0x10, 'c', 'b', 'a', 0xF0, 0x00}, 8, 7);
  struct Case {
    const char *what;
    Bytes in;
  } cases[] = {
      {"7 bytes", Bytes{1, 2, 3, 0, 0, 0, 1}},
      {"header of 7", withWord(good, 8, 14 | 7u << 24)},
      {"header of 12", withWord(good, 8, 14 | 12u << 24)},
      {"compressed length below the header", withWord(good, 8, 7 | 8u << 24)},
      {"compressed length beyond the block", withWord(good, 8, 15 | 8u << 24)},
      // A reference before anything was produced, with a head it might reach.
      {"reference into nothing", Block(head, {0x80, 0x00, 0x00}, 8, 8)},
      // Two literals, then distance 3: one byte too far.
      {"distance one past the produced bytes", Block({}, {0x20, 'a', 'b', 0x00, 0x00}, 8, 20)},
      {"an extra no block can produce", withWord(good, 4, 0xFFFFFF00u)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = true;
    Unblz(c.in, &ok);
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(QzAsset_Unblz(nullptr, 100, nullptr), nullptr);
  // The bound itself: distance 3 after exactly three bytes is fine.
  bool ok = false;
  Unblz(Block({}, {0x10, 'a', 'b', 'c', 0x00, 0x00}, 8, 20), &ok);
  EXPECT_TRUE(ok);
}

// ---- the reader ----

class RomFile {
 public:
  explicit RomFile(const Bytes &rom) {
    static int serial = 0;
    static const std::string dir = NewTempDir("asset_rom");
    path_ = dir + "/" + std::to_string(serial++) + ".vhx";
    EXPECT_TRUE(romfix::WriteFile(path_, rom));
  }
  ~RomFile() { std::remove(path_.c_str()); }
  const char *path() const { return path_.c_str(); }

 private:
  std::string path_;
};

struct Reader {
  QzRomReader *r = new QzRomReader;
  bool open;
  explicit Reader(const RomFile &f) : open(QzRom_Open(r, f.path())) {}
  ~Reader() {
    if (open) QzRom_Close(r);
    delete r;
  }
  Bytes Get(int module, u32 *addr = nullptr) {
    u32 size = 0;
    const u8 *m = Module(r, module, addr, &size);
    return m ? Bytes(m, m + size) : Bytes{};
  }
  bool Has(int module) { return Module(r, module, nullptr, nullptr) != nullptr; }
};

// The main program as the builder stores it patched with its record.
Bytes LoadedMain(const romfix::Spec &s) {
  Bytes b = s.arm9;
  uint32_t p = s.arm9ParamOffset;
  Put32(b, p, 0xDEC00621);
  Put32(b, p + 4, 0x2106C0DE);
  Put32(b, p - 8, 0);
  return b;
}

TEST(RomReader, OpenNeedsTheWholeHeader) {
  romfix::Image img = romfix::Build(romfix::Older());
  for (size_t size : {0, 1, 511}) {
    RomFile f(Bytes(img.rom.begin(), img.rom.begin() + size));
    Reader r(f);
    EXPECT_FALSE(r.open) << size;
  }
  RomFile f(Bytes(img.rom.begin(), img.rom.begin() + 512));
  Reader r(f);
  ASSERT_TRUE(r.open);
  EXPECT_EQ(r.r->fileSize, 512u);
  EXPECT_EQ(memcmp(r.r->header, img.rom.data(), 512), 0);
  EXPECT_FALSE(r.Has(-1));  // its ranges lie beyond the file

  QzRomReader missing;
  EXPECT_FALSE(QzRom_Open(&missing, (TempRoot() + "/no such file.vhx").c_str()));
}

TEST(RomReader, MainProgramPlainCompressedOrWithoutRecord) {
  romfix::Spec plain = romfix::Older();  // record with compressed end 0
  romfix::Spec packed = romfix::Newer(); // compressed head, then the rest unchanged
  romfix::Spec bare = romfix::Older();
  bare.arm9Param = false;
  for (const romfix::Spec *s : {&plain, &bare}) {
    RomFile f(romfix::Build(*s).rom);
    Reader r(f);
    ASSERT_TRUE(r.open);
    u32 addr = 0;
    EXPECT_EQ(r.Get(-1, &addr), s == &bare ? s->arm9 : LoadedMain(*s));
    EXPECT_EQ(addr, s->arm9Load);
  }
  // The decoded program keeps its compressed end in the record.
  RomFile f(romfix::Build(packed).rom);
  Reader r(f);
  u32 addr = 0;
  Bytes m = r.Get(-1, &addr);
  EXPECT_EQ(addr, packed.arm9Load);
  ASSERT_EQ(m.size(), packed.arm9.size());
  EXPECT_NE(Get32(m, packed.arm9ParamOffset - 8), 0u);
  Put32(m, packed.arm9ParamOffset - 8, 0);
  EXPECT_EQ(m, LoadedMain(packed));
}

TEST(RomReader, ModulesAreKeptAndRangesAreChecked) {
  romfix::Image img = romfix::Build(romfix::Newer());
  RomFile f(img.rom);
  Reader r(f);
  ASSERT_TRUE(r.open);
  const u8 *first = Module(r.r, 1, nullptr, nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(Module(r.r, 1, nullptr, nullptr), first);
  for (int bad : {-3, 2, 511, 512, 100000}) EXPECT_FALSE(r.Has(bad)) << bad;
}

// Faults patched into the "newer" image: each leaves the named module missing.
TEST(RomReader, BrokenTablesGiveMissingModules) {
  const romfix::Image base = romfix::Build(romfix::Newer());
  const uint32_t ovt = Get32(base.rom, 0x50), fat = Get32(base.rom, 0x48);
  const uint32_t arm9 = Get32(base.rom, 0x20), p = romfix::Newer().arm9ParamOffset;
  struct Case {
    const char *what;
    std::function<void(Bytes &)> patch;
    int module;      // missing after the patch
    int stillThere;  // still loads
  } cases[] = {
      {"overlay table too small", [&](Bytes &b) { Put32(b, 0x54, 63); }, 1, 0},
      {"overlay table empty", [&](Bytes &b) { Put32(b, 0x54, 0); }, 0, -2},
      {"row id mismatch", [&](Bytes &b) { Put32(b, ovt + 32, 7); }, 1, 0},
      {"FAT end below start", [&](Bytes &b) { Put32(b, fat + 4, Get32(b, fat) - 1); }, 0, 1},
      {"FAT end beyond the file", [&](Bytes &b) { Put32(b, fat + 12, (uint32_t)b.size() + 1); }, 1, 0},
      {"FAT start beyond the file", [&](Bytes &b) { Put32(b, fat + 8, 0xFFFFFFF0u), Put32(b, fat + 12, 0xFFFFFFF8u); }, 1, 0},
      {"FAT beyond the file", [&](Bytes &b) { Put32(b, 0x48, 0xFFFFFFF8u); }, 0, -1},
      {"overlay table beyond the file", [&](Bytes &b) { Put32(b, 0x50, (uint32_t)b.size() - 16); }, 0, -1},
      {"huge main program", [&](Bytes &b) { Put32(b, 0x2C, 0xFFFFFFF0u); }, -1, -2},
      {"main program beyond the file", [&](Bytes &b) { Put32(b, 0x20, (uint32_t)b.size() - 4); }, -1, 0},
      {"huge second program", [&](Bytes &b) { Put32(b, 0x3C, 0xFFFFFFFFu); }, -2, -1},
      {"bad compressed main", [&](Bytes &b) {
         // The block's header length byte sits 5 bytes before its end.
         uint32_t end = Get32(b, arm9 + p - 8) - 0x02000000;
         b[arm9 + end - 5] = 12;
       }, -1, 0},
      {"bad compressed overlay", [&](Bytes &b) { b[Get32(b, fat + 12) - 5] = 7; }, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Bytes rom = base.rom;
    c.patch(rom);
    RomFile f(rom);
    Reader r(f);
    ASSERT_TRUE(r.open);
    EXPECT_FALSE(r.Has(c.module));
    EXPECT_FALSE(r.Has(c.module));  // a failed load stays failed
    EXPECT_TRUE(r.Has(c.stillThere));
  }
}

TEST(RomReader, OverlaysPlainCompressedAndOddTables) {
  romfix::Spec s = romfix::Newer();
  s.overlays[0].fileIdHigh = 0x1234;  // not part of the id
  s.overlays[1].ramAddr = 0x02180000;
  s.overlayTableSize = 70;
  RomFile f(romfix::Build(s).rom);
  Reader r(f);
  ASSERT_TRUE(r.open);
  for (int k = 0; k < 2; k++) {
    u32 addr = 0;
    EXPECT_EQ(r.Get(k, &addr), s.overlays[k].data) << k;
    EXPECT_EQ(addr, s.overlays[k].ramAddr);
  }

  // A compressed length of 0 decodes the whole file.
  romfix::Image img = romfix::Build(romfix::Newer());
  Put32(img.rom, Get32(img.rom, 0x50) + 32 + 28, 0x01000000);
  RomFile g(img.rom);
  Reader r2(g);
  EXPECT_EQ(r2.Get(1), romfix::Newer().overlays[1].data);
}

TEST(RomReader, ATruncatedImageKeepsWhatItHolds) {
  romfix::Spec s = romfix::Newer();
  romfix::Image whole = romfix::Build(s);
  // Cut inside overlay 1's file: the programs and overlay 0 are whole.
  uint32_t fat = Get32(whole.rom, 0x48);
  s.truncateTo = Get32(whole.rom, fat + 12) - 1;
  RomFile f(romfix::Build(s).rom);
  Reader r(f);
  ASSERT_TRUE(r.open);
  EXPECT_EQ(r.Get(-1).size(), s.arm9.size());
  EXPECT_EQ(r.Get(-2), s.arm7);
  EXPECT_EQ(r.Get(0), s.overlays[0].data);
  EXPECT_FALSE(r.Has(1));
}

TEST(ReadAt, ZeroSizeAndShortReads) {
  Bytes data = romfix::Noise(3, 100);
  RomFile f(data);
  FILE *file = fopen(f.path(), "rb");
  ASSERT_NE(file, nullptr);
  u8 *b = ReadAt(file, 10, 0);
  EXPECT_NE(b, nullptr);
  free(b);
  b = ReadAt(file, 90, 10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Bytes(b, b + 10), Bytes(data.begin() + 90, data.end()));
  free(b);
  EXPECT_EQ(ReadAt(file, 91, 10), nullptr);
  EXPECT_EQ(ReadAt(file, ~0ull, 1), nullptr);
  fclose(file);
}

}  // namespace
