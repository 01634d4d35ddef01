// qzgen: maps, the row sets' source, and the ROM-fill table of a linked
// program. The program examined is this test itself: a PIE linked with the
// machine-memory script, whose qzfl section the table is then written into.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "host/asset.h"
#include "core/asset_fill.h"
#include "hw/asset_rom.h"
#include "base/machine_mem.h"
#include "qzgen/qzgen.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"
#include "testsupport/capture.h"

namespace qzgentest {
// Runs qzgen in process against a small ROM built by romfix, from map parsing through generated
// row source to the ROM-fill table and the command line. Rom() builds the image once, and
// ModuleBytes() reads its modules back so expected bytes come from the same file qzgen reads. The
// test program's own ELF and its live sections serve as the linked program.
// TheTableFillsThisProgram writes the table into the running image and loads the assets, so from
// then on the probe arrays hold ROM bytes in this process.
QZ_MACHDATA u8 gProbe[64];
} // namespace qzgentest
extern "C" {
// A const array at namespace scope has internal linkage by default, even inside extern "C" braces.
// Declaring it extern first gives it an external, unmangled symbol that a map can name as
// gProbeConst.
extern const u8 gProbeConst[32];
// Byte 0 is set and lies outside the copy to bytes 2 to 7, so it can show that the fill leaves its
// neighbours alone.
QZ_ROFILL const u8 gProbeConst[32] = {1};
u8 gPlain[16];  // not in any region
}

namespace {

using qzgen::Map;

// A temporary folder, removed when the test program ends.
std::string Dir() {
  // Made on the first call and shared by later ones, so paths built from it agree between tests.
  static const std::string d = NewTempDir("qzgen");
  return d;
}

// The sizes set the limits the tests probe: the main module is 0x8000 bytes, module -2 is 0x1000,
// and the single overlay, module 0, is 0x800. Shrinking one can push a valid row or copy out of
// range.
romfix::Spec Spec(const char *code) {
  romfix::Spec s;
  s.code = code;
  s.arm9 = romfix::Compressible(11, 0x8000);
  s.arm9Compressed = 0x4000;
  s.arm7 = romfix::Noise(12, 0x1000);
  romfix::Overlay o;
  o.data = romfix::Noise(13, 0x800);
  s.overlays = {o};
  s.bannerVersion = 0;
  return s;
}

// The image is written once and its path reused. A failure aborts because gtest's ASSERT macros
// need a function that returns void, and no later test could work without the file.
std::string Rom() {
  static std::string p = [] {
    std::string path = Dir() + "/g.vhx";
    if (!romfix::WriteFile(path, romfix::Build(Spec("KXAO")).rom)) abort();
    return path;
  }();
  return p;
}

// The bytes are copied out before the reader is closed, so the result doesn't depend on the
// reader's storage.
romfix::Bytes ModuleBytes(int module) {
  QzRomReader r;
  EXPECT_TRUE(QzRom_Open(&r, Rom().c_str()));
  u32 a, n;
  const u8 *p = Module(&r, module, &a, &n);
  romfix::Bytes b(p, p + n);
  QzRom_Close(&r);
  return b;
}

// Uses EXPECT since it returns a value: a map that fails to parse is reported with its error and
// the caller still runs on. The name t.map is what the error texts in later tests begin with.
Map Parse(const std::string &text) {
  Map m;
  std::string err;
  EXPECT_TRUE(qzgen::ParseMap("t.map", text, &m, &err)) << err;
  return m;
}

TEST(QzgenMap, ReadsItsItems) {
  Map m = Parse("# rows and copies\n"
                "game KXAO\n"
                "row unit.gTable -1 0x02009000 0x02009010 w32,u16*2  # a comment\n"
                "\n"
                "copy kav::gTable+0x10 8 3 0x40 shared\n"
                "copy (anonymous namespace)::gX 4 -2 16\n");
  EXPECT_EQ(m.code, "KXAO");
  ASSERT_EQ(m.rows.size(), 1u);
  EXPECT_EQ(m.rows[0].name, "unit.gTable");
  EXPECT_EQ(m.rows[0].module, -1);
  EXPECT_EQ(m.rows[0].start, 0x02009000u);
  EXPECT_EQ(m.rows[0].end, 0x02009010u);
  EXPECT_EQ(m.rows[0].layout, "w32,u16*2");
  ASSERT_EQ(m.copies.size(), 2u);
  EXPECT_EQ(m.copies[0].symbol, "kav::gTable");
  EXPECT_EQ(m.copies[0].offset, 16);
  EXPECT_EQ(m.copies[0].length, 8u);
  EXPECT_EQ(m.copies[0].module, 3);
  EXPECT_EQ(m.copies[0].src, 0x40u);
  EXPECT_TRUE(m.copies[0].shared);
  // The symbol contains a space, so the copy line can't be read by taking the symbol up to the
  // first blank.
  EXPECT_EQ(m.copies[1].symbol, "(anonymous namespace)::gX");
  EXPECT_EQ(m.copies[1].offset, 0);
  // Comment and blank lines count towards the line number: the game line is 2, the row 3, the
  // blank 4 and the copies 5 and 6.
  EXPECT_EQ(m.copies[1].line, 6);
  EXPECT_FALSE(m.copies[1].shared);
}

// The error texts are compared whole, so rewording a message in the parser means changing it here
// too. Several values sit just outside their range: modules -3 and 512 against -2 to 511, and
// 0x100000000 against 32 bits.
TEST(QzgenMap, RejectsBadLines) {
  const struct {
    const char *text, *error;
  } cases[] = {
      {"row a -1 0x0 0x4 u8\n", "t.map: no game line"},
      {"game KXAO\ngame KXBO\n", "t.map:2: a second game line (one edition a map)"},
      {"game KXA\n", "t.map:1: expected: game <CODE> (four letters)"},
      {"game KXAO\nrow a -3 0x0 0x4 u8\n", "t.map:2: module: -1, -2 or an overlay id 0-511"},
      {"game KXAO\nrow a 512 0x0 0x4 u8\n", "t.map:2: module: -1, -2 or an overlay id 0-511"},
      {"game KXAO\nrow a -1 0x0 0x4\n", "t.map:2: expected: row <name> <module> <start> <end> <layout>"},
      {"game KXAO\nrow a -1 0x8 0x4 u8\n", "t.map:2: end is below start"},
      {"game KXAO\nrow a -1 0x0 0x100000000 u8\n", "t.map:2: start and end: 32-bit addresses"},
      {"game KXAO\nrow a -1 zz 0x4 u8\n", "t.map:2: start and end: 32-bit addresses"},
      {"game KXAO\ncopy s 4 -1\n",
       "t.map:2: expected: copy <symbol>[+<offset>] <length> <module> <srcoffset> [shared]"},
      {"game KXAO\ncopy s -4 -1 0\n", "t.map:2: length: a number"},
      {"game KXAO\nlink s\n", "t.map:2: unknown item (game, row or copy)"},
  };
  for (const auto &c : cases) {
    Map m;
    std::string err;
    EXPECT_FALSE(qzgen::ParseMap("t.map", c.text, &m, &err)) << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
}

TEST(QzgenRows, WritesTheRowSetsAndTheirHash) {
  // Address 0x02006000 is offset 0x6000 of the main module and 0x02100000 is offset 0 of the
  // overlay, which is where the expected hash takes its bytes.
  romfix::Bytes main = ModuleBytes(-1), ov = ModuleBytes(0);
  qzgen::Pair p{Parse("game KXAO\n"
                      "row u.a -1 0x02006000 0x02006010 u8\n"
                      "row u.b -2 0x02380000 0x02380010 u8\n"  // not hashed
                      "row \"q\\ 0 0x02100000 0x02100008 n8,u8*4\n"),
                Rom()};
  std::string src, err;
  ASSERT_TRUE(qzgen::RowsSource({p}, &src, &err)) << err;
  // The hash runs on from row to row in map order, 16 bytes of u.a and then 8 of the overlay row.
  // The row of module -2 is left out of it but still counts among the 3 rows.
  u64 h = QzFnv1a(QzFnv1a(QZ_FNV_BASIS, &main[0x6000], 16), &ov[0], 8);
  char line[128];
  snprintf(line, sizeof line, "  {\"KXAO\", sRows0, 3, 0x%016llxull},\n", (unsigned long long)h);
  EXPECT_NE(src.find(line), std::string::npos) << src;
  EXPECT_NE(src.find("  {\"u.a\", -1, 0x02006000u, 0x02006010u, \"u8\"},\n"), std::string::npos) << src;
  // The row name is a quote, q and a backslash, so both special characters must come out escaped
  // for the generated source to compile.
  EXPECT_NE(src.find("  {\"\\\"q\\\\\", 0, 0x02100000u, 0x02100008u, \"n8,u8*4\"},\n"), std::string::npos) << src;
  EXPECT_NE(src.find("  {nullptr, nullptr, 0, 0},\n};\n"), std::string::npos) << src;

  // The overlay ends at 0x02100800, so this row runs four bytes past it. The last field, 9, is the
  // line number the error must show.
  p.map.rows.push_back({"u.far", 0, 0x02100000, 0x02100804, "u8", 9});
  EXPECT_FALSE(qzgen::RowsSource({p}, &src, &err));
  EXPECT_EQ(err, "t.map:9: row u.far: bytes 02100000-02100804 are not inside module 0 of " + Rom());
  // The bad row is taken off again so that the next failure can come only from the repeated game
  // code.
  p.map.rows.pop_back();
  EXPECT_FALSE(qzgen::RowsSource({p, p}, &src, &err));
  EXPECT_EQ(err, "t.map: game KXAO has another map already");
}

TEST(QzgenElf, FindsSymbolsAndSectionsOfThisPie) {
  qzgen::Elf elf;
  std::string err;
  ASSERT_TRUE(qzgen::ReadElf("/proc/self/exe", &elf, &err)) << err;
  ASSERT_TRUE(elf.sections.count("qzfl"));
  const qzgen::Section &t = elf.sections["qzfl"];
  EXPECT_EQ(t.size, (u64)(__qz_qzfl_end - __qz_qzfl_start));
  // Link-time addresses differ from run-time ones by the load bias only.
  auto rel = [&](const char *name) {
    // A name can stand for several addresses, so the test first requires exactly one before it
    // uses the address.
    EXPECT_EQ(elf.symbols[name].size(), 1u) << name;
    return (s64)(elf.symbols[name].at(0) - t.addr);
  };
  EXPECT_EQ(rel("qzgentest::gProbe"), (s64)((uintptr_t)qzgentest::gProbe - (uintptr_t)__qz_qzfl_start));
  EXPECT_EQ(rel("gProbeConst"), (s64)((uintptr_t)gProbeConst - (uintptr_t)__qz_qzfl_start));
  EXPECT_EQ(elf.sections["machdata"].addr - t.addr, (u64)((uintptr_t)__qz_machdata_start - (uintptr_t)__qz_qzfl_start));
  EXPECT_FALSE(qzgen::ReadElf(Rom(), &elf, &err));
  EXPECT_EQ(err, Rom() + ": not an ELF file");
}

TEST(QzgenQzfl, TheTableFillsThisProgram) {
  qzgen::Elf elf;
  std::string err;
  ASSERT_TRUE(qzgen::ReadElf("/proc/self/exe", &elf, &err)) << err;
  qzgen::Pair p{Parse("game KXAO\n"
                      "copy qzgentest::gProbe+4 8 -1 0x5000\n"
                      "copy gProbeConst+2 6 0 0x10 shared\n"
                      "copy qzgentest::gProbe+20 4 -2 0x100\n"),
                Rom()};
  qzfl::Bytes blob;
  ASSERT_TRUE(qzgen::QzflBlob(elf, {p}, &blob, &err)) << err;
  // The blob must have the size of the whole reserved section, since it is copied over the section
  // as it is.
  ASSERT_EQ(blob.size(), (size_t)(__qz_qzfl_end - __qz_qzfl_start));

  // What the post-link step does to the file, done to the running image.
  long page = sysconf(_SC_PAGESIZE);
  // mprotect needs a page-aligned start. With 0x1000-byte pages, a section from 0x5010 to 0x6020
  // gives lo 0x5000 and a span of 0x1020 rounded up to 0x2000.
  uintptr_t lo = (uintptr_t)__qz_qzfl_start & ~(uintptr_t)(page - 1);
  size_t span = ((uintptr_t)__qz_qzfl_end - lo + page - 1) & ~(size_t)(page - 1);
  ASSERT_EQ(mprotect((void *)lo, span, PROT_READ | PROT_WRITE), 0);
  // The table is const to the program: a store the compiler can trace back to
  // it may be dropped, so write through a pointer it can't see through.
  u8 *table = (u8 *)__qz_qzfl_start;
  asm("" : "+r"(table));
  memcpy(table, blob.data(), blob.size());
  ASSERT_EQ(mprotect((void *)lo, span, PROT_READ), 0);

  PORT_AssetTestReset(nullptr, nullptr, 0);
  PORT_AssetSetRom("KXAO", Rom().c_str());
  // Capturing starts before the load because the summary line is printed during it; the table must
  // already be in place by then.
  CaptureStdout();
  ASSERT_EQ(PORT_AssetsLoad("KXAO"), 1);
  // The three copies of the map are 8, 6 and 4 bytes, 18 in all.
  EXPECT_NE(CapturedStdout().find("the image's data 18 bytes in 3 copies"), std::string::npos);
  romfix::Bytes main = ModuleBytes(-1), ov = ModuleBytes(0), arm7 = ModuleBytes(-2);
  EXPECT_EQ(romfix::Bytes(qzgentest::gProbe + 4, qzgentest::gProbe + 12), romfix::Bytes(&main[0x5000], &main[0x5008]));
  EXPECT_EQ(romfix::Bytes(qzgentest::gProbe + 20, qzgentest::gProbe + 24), romfix::Bytes(&arm7[0x100], &arm7[0x104]));
  // The compiler knows the initial values of a const array and may use them in place of a load.
  // Reading through volatile makes it fetch the bytes the fill wrote.
  const volatile u8 *c = gProbeConst;
  for (int i = 0; i < 6; i++) EXPECT_EQ(c[2 + i], ov[0x10 + i]);
  EXPECT_EQ(c[0], 1);
}

TEST(QzgenQzfl, RejectsCopiesItCantPlace) {
  qzgen::Elf elf;
  std::string err;
  ASSERT_TRUE(qzgen::ReadElf("/proc/self/exe", &elf, &err)) << err;
  const struct {
    const char *copy, *error;
  } cases[] = {
      {"copy nowhere::gX 4 -1 0", "t.map:2: copy to nowhere::gX: no such symbol in the program"},
      {"copy gPlain 4 -1 0", "t.map:2: copy to gPlain+0 (4 bytes): not inside machdata, ovldata or qzrofill"},
      {"copy qzgentest::gProbe+0x2000000 4 -1 0",
       "t.map:2: copy to qzgentest::gProbe+33554432 (4 bytes): not inside machdata, ovldata or qzrofill"},
      {"copy qzgentest::gProbe 8 0 0x7fc", "t.map:2: copy to qzgentest::gProbe: bytes 0x7fc+0x8 are not inside module 0 of "},
      {"copy qzgentest::gProbe 8 5 0", "t.map:2: copy to qzgentest::gProbe: bytes 0+0x8 are not inside module 5 of "},
  };
  for (const auto &c : cases) {
    qzgen::Pair p{Parse(std::string("game KXAO\n") + c.copy + "\n"), Rom()};
    qzfl::Bytes blob;
    EXPECT_FALSE(qzgen::QzflBlob(elf, {p}, &blob, &err)) << c.copy;
    // Only the start is compared, because the last two messages go on with text that the table
    // leaves out.
    EXPECT_EQ(err.substr(0, strlen(c.error)), c.error) << c.copy;
  }
  // A table larger than the reserved section.
  elf.sections["qzfl"].size = 40;
  qzgen::Pair p{Parse("game KXAO\ncopy qzgentest::gProbe 4 -1 0\n"), Rom()};
  qzfl::Bytes blob;
  EXPECT_FALSE(qzgen::QzflBlob(elf, {p}, &blob, &err));
  EXPECT_EQ(err.substr(0, 25), "the ROM-fill table takes ");
  EXPECT_NE(err.find(" bytes, more than the 40 the program reserves (raise QZPORT_QZFL_SIZE)"), std::string::npos);
  elf.sections.erase("qzfl");
  EXPECT_FALSE(qzgen::QzflBlob(elf, {p}, &blob, &err));
}

// Pins the exit codes: 0 for success, 2 when a needed argument is absent, 1 when the map file
// can't be read. The count passed to Main must match each array's length.
TEST(QzgenCli, WritesItsOutputOrFails) {
  std::string map = Dir() + "/cli.map", out = Dir() + "/rows.cpp";
  ASSERT_TRUE(romfix::WriteFile(map, romfix::Bytes{'g', 'a', 'm', 'e', ' ', 'K', 'X', 'A', 'O', '\n'}));
  std::string r = Rom();
  const char *ok[] = {"qzgen", "rows", "--out", out.c_str(), "--map", map.c_str(), "--rom", r.c_str()};
  EXPECT_EQ(qzgen::Main(8, (char **)ok), 0);
  EXPECT_EQ(access(out.c_str(), R_OK), 0);
  // No temporary file may be left beside the output after a successful run.
  EXPECT_NE(access((out + ".tmp").c_str(), F_OK), 0);
  const char *unpaired[] = {"qzgen", "rows", "--out", out.c_str(), "--map", map.c_str()};
  EXPECT_EQ(qzgen::Main(6, (char **)unpaired), 2);
  const char *noElf[] = {"qzgen", "qzfl", "--out", out.c_str(), "--map", map.c_str(), "--rom", r.c_str()};
  EXPECT_EQ(qzgen::Main(8, (char **)noElf), 2);
  std::string missing = Dir() + "/none.map";
  const char *bad[] = {"qzgen", "rows", "--out", out.c_str(), "--map", missing.c_str(), "--rom", r.c_str()};
  EXPECT_EQ(qzgen::Main(8, (char **)bad), 1);
}

} // namespace
