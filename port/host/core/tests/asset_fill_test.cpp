// The ROM-fill table: its copy streams, protections and failures.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "core/asset_fill.h"
#include "asset_testing.h"
#include "base/machine_mem.h"
#include "testsupport/death.h"

using namespace assettest;
using romfix::Bytes;

namespace {

u8 gWritable[512];

class FillTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    sDir = new std::string(TempDir());
    sRom = new std::string(WriteRom(*sDir, "fill.vhx", SmallSpec("KXAO", 3)));
    for (int m = -2; m < 2; m++) sMod[m + 2] = new Bytes(ModuleBytes(*sRom, m));
  }
  static const Bytes &Mod(int module) { return *sMod[module + 2]; }

  void SetUp() override {
    ASSERT_TRUE(QzRom_Open(&reader, sRom->c_str()));
    buf.assign(1 << 16, 0);
    memset(gWritable, 0, sizeof gWritable);
  }
  void TearDown() override {
    QzRom_Close(&reader);
    FillTestReset(nullptr, 0);
  }

  int64_t Rel(const void *p) const { return (int64_t)((uintptr_t)p - (uintptr_t)buf.data()); }
  qzfl::Copy At(const void *dest, uint64_t length, int module, int64_t src, bool shared = false) const {
    return {Rel(dest), length, module, src, shared};
  }
  // The hash a record must carry for its copies.
  static uint64_t HashOf(const std::vector<qzfl::Copy> &copies) {
    uint64_t h = QZ_FNV_BASIS;
    for (const qzfl::Copy &c : copies)
      if (c.module < 2 && c.src >= 0 && c.src + c.length <= Mod(c.module).size())  // else it fails before
        h = Fnv(Mod(c.module), (size_t)c.src, c.length, h);
    return h;
  }
  static qzfl::Game Game(const std::string &code, std::vector<qzfl::Copy> copies) {
    uint64_t h = HashOf(copies);
    return {code, std::move(copies), h};
  }
  // Puts the table in place of the program's; `cut` bytes off its end.
  void Use(const std::vector<qzfl::Region> &regions, const std::vector<qzfl::Game> &games, size_t cut = 0) {
    Bytes t = qzfl::Build(regions, games);
    ASSERT_LE(t.size(), buf.size());
    memcpy(buf.data(), t.data(), t.size());
    FillTestReset(buf.data(), t.size() - cut);
  }
  int Run(const char *code, std::string *msg) {
    char m[256] = "";
    int ok = FillImage(&reader, code, &bytes, &copies, m, sizeof m);
    *msg = m;
    return ok;
  }

  static std::string *sDir, *sRom;
  static Bytes *sMod[4];
  QzRomReader reader;
  Bytes buf;  // the table, at a fixed place so regions can be relative to it
  u64 bytes = 0;
  u32 copies = 0;
};
std::string *FillTest::sDir, *FillTest::sRom;
Bytes *FillTest::sMod[4];

std::string Ptr(const void *p) {
  char s[32];
  snprintf(s, sizeof s, "%p", p);
  return s;
}

TEST(FillVar, DecodesAndRejects) {
  for (uint64_t v : {0ull, 1ull, 127ull, 128ull, 300ull, 1ull << 35, 1ull << 63, ~0ull}) {
    Bytes b;
    qzfl::PutVar(b, v);
    const u8 *p = b.data();
    u64 got = 0;
    ASSERT_TRUE(FillVar(&p, b.data() + b.size(), &got)) << v;
    EXPECT_EQ(got, v);
    EXPECT_EQ(p, b.data() + b.size());
    p = b.data();
    EXPECT_FALSE(FillVar(&p, b.data() + b.size() - 1, &got)) << "cut " << v;
  }
  Bytes eleven(10, 0x80);
  eleven.push_back(0);
  const u8 *p = eleven.data();
  u64 got;
  EXPECT_FALSE(FillVar(&p, eleven.data() + eleven.size(), &got));
  for (int64_t v : {0ll, 1ll, -1ll, -4096ll, (long long)INT64_MAX, (long long)INT64_MIN})
    EXPECT_EQ(FillZig(qzfl::Zig(v)), v);
}

TEST_F(FillTest, CopiesEveryModuleAndRestoresEachPagesProtection) {
  Pages ro(2 * 4096, PROT_READ), rx(4096, PROT_READ | PROT_EXEC);
  std::vector<qzfl::Copy> c = {
      At(gWritable, 40, -1, 0x9000),     At(ro.p + 10, 16, -2, 0x100), At(ro.p + 4090, 12, 0, 0x20),
      At(rx.p + 100, 20, 1, 0x2000),     At(gWritable + 64, 8, -1, 0x40),
  };
  Use({{Rel(gWritable), sizeof gWritable, 6}, {Rel(ro.p), (uint32_t)ro.n, 4}, {Rel(rx.p), 4096, 4}},
      {Game("KXAO", c)});
  std::string msg;
  ASSERT_TRUE(Run("KXAO", &msg)) << msg;
  EXPECT_EQ(bytes, 96u);
  EXPECT_EQ(copies, 5u);
  EXPECT_EQ(Bytes(gWritable, gWritable + 40), Bytes(&Mod(-1)[0x9000], &Mod(-1)[0x9000 + 40]));
  EXPECT_EQ(Bytes(ro.p + 10, ro.p + 26), Bytes(&Mod(-2)[0x100], &Mod(-2)[0x110]));
  EXPECT_EQ(Bytes(ro.p + 4090, ro.p + 4102), Bytes(&Mod(0)[0x20], &Mod(0)[0x2C]));
  EXPECT_EQ(Bytes(rx.p + 100, rx.p + 120), Bytes(&Mod(1)[0x2000], &Mod(1)[0x2014]));
  EXPECT_EQ(Bytes(gWritable + 64, gWritable + 72), Bytes(&Mod(-1)[0x40], &Mod(-1)[0x48]));
  EXPECT_EQ(PermsAt(ro.p), "r--p");
  EXPECT_EQ(PermsAt(ro.p + 4096), "r--p");
  EXPECT_EQ(PermsAt(rx.p), "r-xp");
  EXPECT_EQ(PermsAt(gWritable), "rw-p");
  EXPECT_EXIT(
      {
        *(volatile u8 *)(ro.p + 4096) = 1;
        exit(0);
      },
      KilledByFault{SIGSEGV}, "");
}

TEST_F(FillTest, SecondEditionSkipsSharedCopiesButHashesThem) {
  std::vector<qzfl::Copy> first = {At(gWritable + 100, 8, -1, 0x9100, true), At(gWritable + 200, 8, 0, 0x10)};
  std::vector<qzfl::Copy> second = {At(gWritable + 100, 8, -1, 0x9100, true), At(gWritable + 300, 8, 1, 0x10)};
  Use({{Rel(gWritable), sizeof gWritable, 6}}, {Game("KXFE", first), Game("KXGE", second)});
  std::string msg;
  ASSERT_TRUE(Run("KXFE", &msg)) << msg;
  EXPECT_EQ(gWritable[200], Mod(0)[0x10]);
  memset(gWritable + 100, 0xEE, 8);
  ASSERT_TRUE(Run("KXGE", &msg)) << msg;
  EXPECT_EQ(bytes, 16u);
  EXPECT_EQ(Bytes(gWritable + 100, gWritable + 108), Bytes(8, 0xEE));
  EXPECT_EQ(Bytes(gWritable + 300, gWritable + 308), Bytes(&Mod(1)[0x10], &Mod(1)[0x18]));
}

TEST_F(FillTest, NoRecordForTheCodeIsSuccessWithNothingDone) {
  Use({{Rel(gWritable), sizeof gWritable, 6}}, {Game("KXAO", {At(gWritable, 8, -1, 0x9000)})});
  EXPECT_EQ(FillGameCount(), 1u);
  EXPECT_FALSE(FillHasGame("KXBO"));
  std::string msg;
  EXPECT_TRUE(Run("KXBO", &msg));
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(gWritable[0], 0);
}

TEST_F(FillTest, TheProgramsOwnTableIsEmptyAndReserved) {
  FillTestReset(nullptr, 0);
  EXPECT_EQ(memcmp(__qz_qzfl_start, "QZFL\1\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  EXPECT_EQ((uintptr_t)__qz_qzfl_start % 4096, 0u);
  EXPECT_GE((size_t)(__qz_qzfl_end - __qz_qzfl_start), 4096u);
  EXPECT_EQ(FillGameCount(), 0u);
  std::string msg;
  EXPECT_TRUE(Run("KXAO", &msg));
  EXPECT_EQ(bytes, 0u);
}

// Every failure gives its message and leaves the read-only pages read-only.
TEST_F(FillTest, FailuresNameTheirCause) {
  Pages ro(2 * 4096, PROT_READ);
  // An unmapped page: it can't be made writable.
  u8 *hole = (u8 *)mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(hole, MAP_FAILED);
  munmap(hole, 4096);
  std::vector<qzfl::Region> two = {{Rel(gWritable), sizeof gWritable, 6},
                                   {Rel(ro.p), 4096, 4},
                                   {Rel(ro.p + 4096), 4096, 4}};
  const size_t mainSize = Mod(-1).size();
  char hex[32];
  snprintf(hex, sizeof hex, "%zx", mainSize - 4);
  struct Case {
    const char *what;
    std::vector<qzfl::Region> regions;
    std::vector<qzfl::Copy> copies;
    size_t cut;
    bool badHash;
    std::string message;
  } cases[] = {
      {"stream cut inside a number", two, {At(ro.p, 8, -1, 0x9000), At(ro.p + 8, 300, -1, 0x93F0)}, 1, false,
       "rom fill: the table of KXAO is cut short"},
      {"destination straddles two regions", two, {At(ro.p + 4092, 8, -1, 0x9000)}, 0, false,
       "rom fill: a copy to " + Ptr(ro.p + 4092) + " is outside its regions"},
      {"destination runs past its region", two, {At(gWritable + 508, 8, -1, 0x9000)}, 0, false,
       "rom fill: a copy to " + Ptr(gWritable + 508) + " is outside its regions"},
      {"missing overlay", two, {At(ro.p, 16, 5, 0)}, 0, false,
       "the ROM has no module 7 bytes 0+10 (a ROM of another revision?)"},
      {"source past the module's end", two, {At(ro.p, 8, -1, (int64_t)mainSize - 4)}, 0, false,
       std::string("the ROM has no module 0 bytes ") + hex + "+8 (a ROM of another revision?)"},
      {"negative source", two, {At(ro.p, 8, 1, -4)}, 0, false,
       "the ROM has no module 3 bytes fffffffffffffffc+8 (a ROM of another revision?)"},
      {"hash mismatch", two, {At(ro.p, 8, -1, 0x9000)}, 0, true,
       "the ROM's data is not the data this build was made for (a ROM of another revision?)"},
      {"17 regions", std::vector<qzfl::Region>(17, {Rel(gWritable), 8, 6}), {}, 0, false, "rom fill: 17 regions"},
      {"a region that can't be made writable", {{Rel(ro.p), 4096, 4}, {Rel(hole), 4096, 4}}, {}, 0, false,
       "rom fill: can't make 4096 bytes at " + Ptr(hole) + " writable"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qzfl::Game g = Game("KXAO", c.copies);
    if (c.badHash) g.hash ^= 1;
    Use(c.regions, {g}, c.cut);
    std::string msg;
    EXPECT_FALSE(Run("KXAO", &msg));
    EXPECT_EQ(msg, c.message);
    EXPECT_EQ(PermsAt(ro.p), "r--p");
    EXPECT_EQ(PermsAt(ro.p + 4096), "r--p");
  }
  // After the cut stream, too, a write to the read-only pages faults.
  Use(two, {Game("KXAO", {At(ro.p, 8, -1, 0x9000)})}, 1);
  std::string msg;
  ASSERT_FALSE(Run("KXAO", &msg));
  EXPECT_EXIT(
      {
        *(volatile u8 *)ro.p = 1;
        exit(0);
      },
      KilledByFault{SIGSEGV}, "");
}

TEST_F(FillTest, MessageIsCutToTheBuffer) {
  Use({}, {Game("KXAO", {At(gWritable, 8, -1, 0x9000)})});
  char m[10];
  EXPECT_FALSE(FillImage(&reader, "KXAO", &bytes, &copies, m, sizeof m));
  EXPECT_STREQ(m, "rom fill:");
}

} // namespace
