// The engine table registry and the ROM fill driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "host/asset.h"
#include "asset_testing.h"
#include "testsupport/capture.h"

using namespace assettest;
using romfix::Bytes;

namespace {

u8 gImage[256];  // bytes the fill table copies

const u32 kMain = 0x02000000;

class LoadTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    sDir = new std::string(TempDir());
    WriteRom(*sDir, "kxao.vhx", SmallSpec("KXAO", 3));
    WriteRom(*sDir, "kxfe.vhx", SmallSpec("KXFE", 5));
    WriteRom(*sDir, "kxge.vhx", SmallSpec("KXGE", 6));
  }
  static std::string Rom(const std::string &code) {
    std::string n = code;
    for (char &ch : n) ch = (char)tolower(ch);
    return n + ".vhx";  // found in the working folder by its bare name
  }
  // A module's bytes in the image of `code`.
  static const Bytes &Mod(const std::string &code, int module) {
    static std::map<std::pair<std::string, int>, Bytes> cache;
    auto key = std::make_pair(code, module);
    if (!cache.count(key)) cache[key] = ModuleBytes(*sDir + "/" + Rom(code), module);
    return cache[key];
  }
  static Bytes Main(const std::string &code, u32 start, u32 end) {
    const Bytes &m = Mod(code, -1);
    return Bytes(m.begin() + (start - kMain), m.begin() + (end - kMain));
  }

  void SetUp() override {
    ASSERT_EQ(chdir(sDir->c_str()), 0);
    unsetenv("QZPORT_ROM");
    unsetenv("QZPORT_ASSET_LOG");
    unsetenv("QZPORT_ASSET_DUMP");
    buf.assign(1 << 16, 0);
    memset(gImage, 0, sizeof gImage);
    Install();
  }
  void TearDown() override { PORT_AssetTestReset(nullptr, nullptr, 0); }

  // Adds a row set for `code`; its hash is taken from the code's image unless given.
  void Rows(const char *code, std::vector<QzAssetRow> rows, const u64 *hash = nullptr) {
    u64 h = QZ_FNV_BASIS;
    for (const QzAssetRow &r : rows) {
      if (r.module == -2 || hash) continue;
      u32 addr = 0;
      Bytes m = ModuleBytes(*sDir + "/" + Rom(code), r.module, &addr);
      h = Fnv(m, r.start - addr, r.end - r.start, h);
    }
    rowStore.push_back(std::move(rows));
    games.push_back({code, rowStore.back().data(), (i32)rowStore.back().size(), hash ? *hash : h});
  }
  // A fill table record for `code`: copies into gImage from the code's image.
  void Copies(const char *code, std::vector<qzfl::Copy> copies, bool badHash = false) {
    u64 h = QZ_FNV_BASIS;
    for (const qzfl::Copy &c : copies) {
      const Bytes &m = Mod(code, c.module);
      if (c.src + c.length <= m.size()) h = Fnv(m, c.src, c.length, h);
    }
    for (qzfl::Copy &c : copies) c.dest = (int64_t)((uintptr_t)gImage + c.dest - (uintptr_t)buf.data());
    records.push_back({code, copies, badHash ? h ^ 1 : h});
  }
  // Puts the row sets and the fill table in place; drops the registrations.
  void Install(size_t cut = 0) {
    std::vector<QzAssetGame> g = games;
    g.push_back({nullptr, nullptr, 0, 0});
    installed = g;
    const u8 *table = nullptr;
    size_t size = 0;
    if (!records.empty()) {
      Bytes t = qzfl::Build({{(int64_t)((uintptr_t)gImage - (uintptr_t)buf.data()), sizeof gImage, 6}}, records);
      memcpy(buf.data(), t.data(), t.size());
      table = buf.data();
      size = t.size() - cut;
    }
    PORT_AssetTestReset(installed.data(), table, size);
  }
  // Runs a load in a child process that must end with this failure.
  void ExpectFail(const char *code, const std::string &message) {
    ChildResult e = RunChild([&] { PORT_AssetsLoad(code); });
    EXPECT_EQ(e.Code(), 1);
    EXPECT_EQ(e.out, "qzport: " + message + "\n");
    EXPECT_EQ(e.err, "qzport: " + message + "\n");
  }

  static std::string *sDir;
  std::deque<std::vector<QzAssetRow>> rowStore;
  std::vector<QzAssetGame> games, installed;
  std::vector<qzfl::Game> records;
  Bytes buf;
};
std::string *LoadTest::sDir;

struct Table {
  std::string name;
  Bytes host;
};

TEST_F(LoadTest, ConvertsEachLayoutToTheHostsFields) {
  struct Case {
    const char *layout;   // the registration's; null: the row's ("u32")
    u32 consoleBytes;
    size_t hostSize;
    std::function<Bytes(const Bytes &c, Bytes h)> expect;
  } cases[] = {
      {"w32,u16*2,u32", 24, 32,
       [](const Bytes &c, Bytes h) {  // console stride 12, host stride 16
         for (int e = 0; e < 2; e++) {
           memcpy(&h[16 * e], &c[12 * e], 4);  // the low half; the high half keeps its bytes
           memcpy(&h[16 * e + 8], &c[12 * e + 4], 8);
         }
         return h;
       }},
      {"n8", 12, 3,
       [](const Bytes &c, Bytes h) {
         for (int e = 0; e < 3; e++) h[e] = c[4 * e];
         return h;
       }},
      {"u16*4,ptr,u16", 32, 48,
       [](const Bytes &c, Bytes h) {  // console stride 16, host stride 24; the pointer keeps the host's value
         for (int e = 0; e < 2; e++) {
           memcpy(&h[24 * e], &c[16 * e], 8);
           memcpy(&h[24 * e + 16], &c[16 * e + 12], 2);
         }
         return h;
       }},
      {"n8,u8*4", 16, 10,
       [](const Bytes &c, Bytes h) {
         for (int e = 0; e < 2; e++) {
           h[5 * e] = c[8 * e];
           memcpy(&h[5 * e + 1], &c[8 * e + 4], 4);
         }
         return h;
       }},
      {"u8,w32,n8", 24, 48,
       [](const Bytes &c, Bytes h) {  // each side aligns to its own widths: host offsets 0, 8, 16
         for (int e = 0; e < 2; e++) {
           h[24 * e] = c[12 * e];
           memcpy(&h[24 * e + 8], &c[12 * e + 4], 4);
           h[24 * e + 16] = c[12 * e + 8];
         }
         return h;
       }},
      {"u16,u8[3=BG_MAIN_TEXT]*2", 12, 20,  // same widths: copied whole, the rest kept
       [](const Bytes &c, Bytes h) {
         memcpy(h.data(), c.data(), 12);
         return h;
       }},
      {nullptr, 8, 8, [](const Bytes &c, Bytes) { return c; }},
  };
  std::vector<QzAssetRow> rows;
  std::deque<Table> tables;
  u32 at = kMain + 0x9000;
  for (const Case &c : cases) {
    tables.push_back({"t." + std::to_string(tables.size()), Bytes(c.hostSize, 0xAB)});
    rows.push_back({tables.back().name.c_str(), -1, at, at + c.consoleBytes, "u32"});
    at += 0x100;
  }
  Rows("KXAO", rows);
  Install();
  for (size_t i = 0; i < tables.size(); i++)
    PORT_AssetAdd("KXAO", tables[i].name.c_str(), tables[i].host.data(), (u32)tables[i].host.size(),
                  cases[i].layout);
  CaptureStdout();
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 1);
  EXPECT_THAT(CapturedStdout(), testing::StartsWith("assets: KXAO: 7 tables, 169 bytes, the image's data 0 bytes "
                                                       "in 0 copies, from kxao.vhx in "));
  for (size_t i = 0; i < tables.size(); i++) {
    SCOPED_TRACE(cases[i].layout ? cases[i].layout : "(the row's)");
    const QzAssetRow &r = rows[i];
    EXPECT_EQ(tables[i].host, cases[i].expect(Main("KXAO", r.start, r.end), Bytes(cases[i].hostSize, 0xAB)));
  }
}

TEST_F(LoadTest, BadLayoutsAndSizesEndTheStart) {
  struct Case {
    const char *layout;
    u32 consoleBytes, hostSize;
  } cases[] = {
      {"w32,u16*2,u32", 24, 31}, {"w32,u16*2,u32", 24, 48}, {"u32", 6, 8},     {"u32", 8, 4},
      {"", 8, 8},                {"u64", 8, 8},             {"u8 x", 8, 8},    {"u8,", 8, 8},
      {"u8*", 8, 8},             {"u8*0", 8, 8},            {"u8[3", 8, 8},    {"u8;u16", 8, 8},
      {"u8*257", 257, 257},      {"u8*200,u16*57", 314, 314},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layout);
    games.clear();
    rowStore.clear();
    u32 start = kMain + 0x9000, end = start + c.consoleBytes;
    Rows("KXAO", {{"t.bad", -1, start, end, "u8"}});
    Install();
    Bytes host(c.hostSize);
    PORT_AssetAdd("KXAO", "t.bad", host.data(), c.hostSize, c.layout);
    char m[256];
    snprintf(m, sizeof m, "asset t.bad: kxao.vhx has no module -1 bytes %08x-%08x of the table's %u (a ROM of "
             "another revision?)", start, end, c.hostSize);
    ExpectFail("KXAO", m);
  }
  // 256 fields are allowed.
  games.clear();
  rowStore.clear();
  Rows("KXAO", {{"t.ok", -1, kMain + 0x9000, kMain + 0x9000 + 256, "u8"}});
  Install();
  Bytes host(256);
  PORT_AssetAdd("KXAO", "t.ok", host.data(), 256, "u8*128,u8*128");
  CaptureStdout();
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 1);
  CapturedStdout();
}

TEST_F(LoadTest, LogsDumpsAndSummarises) {
  std::string dump = *sDir + "/dump.txt";
  remove(dump.c_str());
  u32 s = kMain + 0x9000;
  Rows("KXAO", {{"t.words", -1, s, s + 4, "u16*2"}, {"t.wide", 0, 0x02100010, 0x02100018, "w32,u32"}});
  Copies("KXAO", {{0, 8, -1, 0x9100, false}, {16, 4, 1, 0x20, true}});
  Install();
  Bytes words(4), wide(16, 0);
  PORT_AssetAdd("KXAO", "t.words", words.data(), 4, nullptr);
  PORT_AssetAdd("KXAO", "t.wide", wide.data(), 16, nullptr);
  PORT_AssetAdd("KXBO", "t.other", wide.data(), 16, nullptr);  // another edition's: left alone
  setenv("QZPORT_ASSET_LOG", "1", 1);
  setenv("QZPORT_ASSET_DUMP", dump.c_str(), 1);
  CaptureStdout();
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 1);
  std::string out = CapturedStdout();
  char l1[128], l2[128];
  snprintf(l1, sizeof l1, "asset: t.words module -1 %08x-%08x -> %p (4 bytes)\n", s, s + 4, (void *)words.data());
  snprintf(l2, sizeof l2, "asset: t.wide module 0 02100010-02100018 -> %p (16 bytes)\n", (void *)wide.data());
  std::string head = std::string(l1) + l2 +
                     "assets: KXAO: 2 tables, 20 bytes, the image's data 12 bytes in 2 copies, from kxao.vhx in ";
  ASSERT_THAT(out, testing::StartsWith(head));
  EXPECT_THAT(out.substr(head.size()), testing::MatchesRegex("[0-9]+\\.[0-9] ms\n"));
  auto hex = [](const Bytes &b) {
    std::string h;
    char x[3];
    for (u8 v : b) snprintf(x, 3, "%02x", v), h += x;
    return h;
  };
  EXPECT_EQ(ReadText(dump), "KXAO t.words u16*2 " + hex(words) + "\nKXAO t.wide w32,u32 " + hex(wide) + "\n");
  EXPECT_EQ(Bytes(gImage, gImage + 8), Main("KXAO", kMain + 0x9100, kMain + 0x9108));
  EXPECT_EQ(Bytes(gImage + 16, gImage + 20), Bytes(&Mod("KXAO", 1)[0x20], &Mod("KXAO", 1)[0x24]));
}

TEST_F(LoadTest, EmberoakThenFrostvaneThenEmberoakAgain) {
  u32 s = kMain + 0x9000;
  Rows("KXFE", {{"e.table", -1, s, s + 64, "u8"}});
  Rows("KXGE", {{"e.table", -1, s, s + 64, "u8"}});
  Copies("KXFE", {{0, 8, -1, 0x9100, true}, {16, 8, 0, 0x10, false}});
  Copies("KXGE", {{0, 8, -1, 0x9100, true}, {32, 8, 1, 0x20, false}});
  Install();
  u8 shared[64];
  PORT_AssetAdd("KXFE", "e.table", shared, 64, nullptr);
  PORT_AssetAdd("KXGE", "e.table", shared, 64, nullptr);

  CaptureStdout();
  ASSERT_EQ(PORT_AssetsLoad("KXFE"), 1);
  EXPECT_THAT(CapturedStdout(), testing::StartsWith("assets: KXFE: 1 tables, 64 bytes, the image's data 16 bytes "
                                                       "in 2 copies, from kxfe.vhx in "));
  EXPECT_EQ(Bytes(shared, shared + 64), Main("KXFE", s, s + 64));
  EXPECT_EQ(Bytes(gImage, gImage + 8), Main("KXFE", kMain + 0x9100, kMain + 0x9108));
  memset(gImage, 0xEE, 8);

  CaptureStdout();
  ASSERT_EQ(PORT_AssetsLoad("KXGE"), 1);
  std::string out = CapturedStdout();
  EXPECT_THAT(out, testing::StartsWith("assets: KXGE: 1 tables, 64 bytes, the image's data 16 bytes in 2 copies"));
  EXPECT_THAT(out, testing::EndsWith(" ms\n"));
  EXPECT_EQ(Bytes(shared, shared + 64), Main("KXGE", s, s + 64));
  EXPECT_EQ(Bytes(gImage, gImage + 8), Bytes(8, 0xEE));  // shared copies are made once
  EXPECT_EQ(Bytes(gImage + 32, gImage + 40), Bytes(&Mod("KXGE", 1)[0x20], &Mod("KXGE", 1)[0x28]));

  gImage[16] = 0x55;
  CaptureStdout();
  ASSERT_EQ(PORT_AssetsLoad("KXFE"), 1);
  EXPECT_THAT(CapturedStdout(),
              testing::MatchesRegex("assets: KXFE: 1 tables, 64 bytes, the image's data 0 bytes in 0 copies, from "
                                    "kxfe.vhx in [0-9.]+ ms \\(the rows again: another game's filled them since\\)\n"));
  EXPECT_EQ(Bytes(shared, shared + 64), Main("KXFE", s, s + 64));
  EXPECT_EQ(gImage[16], 0x55);  // no copies again

  // The same edition again after a reset: nothing to do, nothing written.
  shared[0] ^= 0xFF;
  CaptureStdout();
  EXPECT_EQ(PORT_AssetsLoad("KXFE"), 1);
  EXPECT_EQ(CapturedStdout(), "");
  EXPECT_NE(shared[0], Main("KXFE", s, s + 1)[0]);
}

TEST_F(LoadTest, NothingForTheCode) {
  EXPECT_EQ(PORT_AssetsLoad(nullptr), 0);
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 0);
  // 16,384 registrations are allowed.
  u8 t;
  for (int i = 0; i < 0x4000; i++) PORT_AssetAdd("KXZZ", "t", &t, 1, nullptr);
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 0);
  // A fill record without registered tables, as for an edition with no row set.
  Copies("KXAO", {{0, 4, -1, 0x9100, false}});
  Install();
  CaptureStdout();
  EXPECT_EQ(PORT_AssetsLoad("KXAO"), 1);
  EXPECT_THAT(CapturedStdout(), testing::StartsWith("assets: KXAO: 0 tables, 0 bytes, the image's data 4 bytes"));
}

TEST_F(LoadTest, FailuresEndTheStartWithOneLine) {
  u32 s = kMain + 0x9000;
  u8 t[64];
  const u32 mainEnd = kMain + (u32)Mod("KXAO", -1).size();
  char m[512];
  const u64 basis = QZ_FNV_BASIS;  // rows that can't be hashed
  {
    SCOPED_TRACE("REG_MAX");
    for (int i = 0; i < 0x4001; i++) PORT_AssetAdd("KXAO", "t", t, 1, nullptr);
    ExpectFail("KXAO", "asset_load: more tables than REG_MAX");
  }
  {
    SCOPED_TRACE("not in the rows");
    Rows("KXAO", {{"t.a", -1, s, s + 4, "u8"}});
    Install();
    PORT_AssetAdd("KXAO", "t.a", t, 4, nullptr);
    PORT_AssetAdd("KXAO", "t.missing", t, 4, nullptr);
    ExpectFail("KXAO", "asset t.missing: not in KXAO's rows");
  }
  {
    SCOPED_TRACE("no row set");
    PORT_AssetAdd("KXBO", "t.a", t, 4, nullptr);
    ExpectFail("KXBO", "asset_load: no rows for game KXBO");
  }
  {
    SCOPED_TRACE("no ROM");
    Rows("KXBO", {});
    Install();
    PORT_AssetAdd("KXBO", "t.a", t, 4, nullptr);
    ExpectFail("KXBO", "the game's data is read from its ROM at start, and no ROM with the game code KXBO was found "
                       "(the launcher's copy, QZPORT_ROM or a .vhx in the working directory)");
  }
  {
    // A ROM path over the limit is said to be one, never a missing ROM.
    SCOPED_TRACE("a ROM path that doesn't fit");
    Rows("KXBO", {});
    Install();
    PORT_AssetAdd("KXBO", "t.a", t, 4, nullptr);
    PORT_AssetSetRom("KXBO", ("/" + std::string(PORT_ROM_PATH_MAX, 'r') + ".vhx").c_str());
    EXPECT_TRUE(PORT_AssetRomPathTooLong("KXBO"));
    EXPECT_FALSE(PORT_AssetRomPathTooLong("KXCO"));
    ExpectFail("KXBO", "the game's data is read from its ROM at start, and the path of KXBO's ROM is too long (1023 "
                       "characters at most): path too long");
  }
  {
    SCOPED_TRACE("a ROM shorter than its header");
    Bytes head(100, 0);
    memcpy(&head[12], "KXCO", 4);
    ASSERT_TRUE(romfix::WriteFile(*sDir + "/short.vhx", head));
    Rows("KXCO", {});
    Install();
    PORT_AssetAdd("KXCO", "t.a", t, 4, nullptr);
    ExpectFail("KXCO", "short.vhx: can't read its header");
  }
  games.clear();
  rowStore.clear();
  {
    SCOPED_TRACE("a row past its module, hashed");
    Rows("KXAO", {{"t.a", -1, mainEnd - 4, mainEnd + 4, "u8"}}, &basis);
    Install();
    PORT_AssetAdd("KXAO", "t.a", t, 8, nullptr);
    snprintf(m, sizeof m, "asset t.a: kxao.vhx has no module -1 bytes %08x-%08x (a ROM of another revision?)",
             mainEnd - 4, mainEnd + 4);
    ExpectFail("KXAO", m);
  }
  games.clear();
  rowStore.clear();
  {
    SCOPED_TRACE("a missing overlay");
    Rows("KXAO", {{"t.a", 9, 0x02100000, 0x02100004, "u8"}}, &basis);
    Install();
    PORT_AssetAdd("KXAO", "t.a", t, 4, nullptr);
    ExpectFail("KXAO", "asset t.a: kxao.vhx has no module 9 bytes 02100000-02100004 (a ROM of another revision?)");
  }
  games.clear();
  rowStore.clear();
  {
    SCOPED_TRACE("a row of the second program past its end (not hashed)");
    Rows("KXAO", {{"t.a", -2, 0x02380000 + 0x1FFC, 0x02380000 + 0x2004, "u8"}});
    Install();
    PORT_AssetAdd("KXAO", "t.a", t, 8, nullptr);
    ExpectFail("KXAO", "asset t.a: kxao.vhx has no module -2 bytes 02381ffc-02382004 of the table's 8 (a ROM of "
                       "another revision?)");
  }
  games.clear();
  rowStore.clear();
  {
    SCOPED_TRACE("the rows' hash");
    u64 wrong = 0x0123456789abcdefull;
    Rows("KXAO", {{"t.a", -1, s, s + 4, "u8"}}, &wrong);
    Install();
    PORT_AssetAdd("KXAO", "t.a", t, 4, nullptr);
    u64 right = Fnv(Main("KXAO", s, s + 4), 0, 4);
    snprintf(m, sizeof m, "kxao.vhx: the ROM's data is not the data this build was made for (its KXAO rows' bytes "
             "hash to %016llx, not 0123456789abcdef: a ROM of another revision?)", (unsigned long long)right);
    ExpectFail("KXAO", m);
  }
  games.clear();
  rowStore.clear();
  {
    SCOPED_TRACE("the image's hash");
    Copies("KXAO", {{0, 4, -1, 0x9100, false}}, true);
    Install();
    ExpectFail("KXAO", "kxao.vhx: the ROM's data is not the data this build was made for (a ROM of another revision?)");
  }
  {
    SCOPED_TRACE("another game's fill records only");
    PORT_AssetAdd("KXFE", "t.a", t, 4, nullptr);
    ExpectFail("KXFE", "this build's game data was filled from other games' ROMs only, not KXFE's: it can't play "
                       "this game (build it with every built game's ROM, or with none)");
  }
  records.clear();
  {
    SCOPED_TRACE("a fill table cut short");
    Copies("KXAO", {{0, 4, -1, 0x9100, false}, {4, 4, -1, 0x9100 + 4000, false}});
    Install(1);
    ExpectFail("KXAO", "kxao.vhx: rom fill: the table of KXAO is cut short");
  }
  records.clear();
  {
    SCOPED_TRACE("a copy outside its regions");
    Copies("KXAO", {{sizeof gImage - 2, 4, -1, 0x9100, false}});
    Install();
    snprintf(m, sizeof m, "kxao.vhx: rom fill: a copy to %p is outside its regions", (void *)(gImage + sizeof gImage - 2));
    ExpectFail("KXAO", m);
  }
}

TEST_F(LoadTest, FindRomLooksInSlotsThenQzportRomThenTheFolder) {
  std::string other = TempDir();
  Bytes rom = romfix::Build(SmallSpec("KXDO", 9)).rom;
  std::string inSlot = other + "/slot.vhx", inEnv = other + "/env.vhx";
  ASSERT_TRUE(romfix::WriteFile(inSlot, rom));
  ASSERT_TRUE(romfix::WriteFile(inEnv, rom));
  ASSERT_TRUE(romfix::WriteFile(*sDir + "/here.VHX", rom));
  ASSERT_TRUE(romfix::WriteFile(other + "/short", Bytes(15, 0)));
  char out[1024];

  PORT_AssetSetRom("KXDO", (other + "/short").c_str());  // the slot's file must carry the code
  setenv("QZPORT_ROM", inEnv.c_str(), 1);
  ASSERT_TRUE(FindRom("KXDO", out, sizeof out));
  EXPECT_EQ(std::string(out), inEnv);
  PORT_AssetSetRom("KXDO", inSlot.c_str());  // the same code takes its slot again
  ASSERT_TRUE(FindRom("KXDO", out, sizeof out));
  EXPECT_EQ(std::string(out), inSlot);
  ASSERT_TRUE(FindRom("KXDO", out, inSlot.size()));  // a path that doesn't fit is passed over
  EXPECT_EQ(std::string(out), inEnv);

  Install();  // forget the slots; a ninth code is not remembered
  const char *codes[] = {"KYA0", "KYA1", "KYA2", "KYA3", "KYA4", "KYA5", "KYA6", "KYA7"};
  for (const char *c : codes) PORT_AssetSetRom(c, inSlot.c_str());
  PORT_AssetSetRom("KXDO", inSlot.c_str());
  ASSERT_TRUE(FindRom("KXDO", out, sizeof out));
  EXPECT_EQ(std::string(out), inEnv);
  setenv("QZPORT_ROM", "", 1);
  ASSERT_TRUE(FindRom("KXDO", out, sizeof out));
  EXPECT_EQ(std::string(out), "here.VHX");
  remove((*sDir + "/here.VHX").c_str());
  EXPECT_FALSE(FindRom("KXDO", out, sizeof out));

  Install();
  // A path of 1024 characters is not kept: cut to 1023 it would name another file.
  std::string pad(1023 - inSlot.size(), '/');
  PORT_AssetSetRom("KXDO", (pad + inSlot + "x").c_str());
  EXPECT_FALSE(FindRom("KXDO", out, sizeof out));
  PORT_AssetSetRom("KXDO", (pad + inSlot).c_str());
  ASSERT_TRUE(FindRom("KXDO", out, sizeof out));
  EXPECT_EQ(strlen(out), 1023u);
  EXPECT_FALSE(RomHasCode((other + "/short").c_str(), "KXDO"));
  EXPECT_TRUE(RomHasCode(inSlot.c_str(), "KXDOxx"));  // the first four characters count
}

// Bytes read by this process so far (all reads, from /proc/self/io).
u64 BytesRead() {
  std::ifstream f("/proc/self/io");
  for (std::string line; std::getline(f, line);)
    if (line.compare(0, 7, "rchar: ") == 0) return std::stoull(line.substr(7));
  return 0;
}

TEST_F(LoadTest, ReadsEachModuleOnce) {
  // Hundreds of rows in every module cost one read of each.
  std::vector<QzAssetRow> rows;
  std::deque<std::string> names;
  const struct {
    int module;
    u32 addr, size;
  } mods[] = {{-1, kMain, 0x10000}, {-2, 0x02380000, 0x2000}, {0, 0x02100000, 0x1000}, {1, 0x02110000, 0x3000}};
  for (int i = 0; i < 800; i++) {
    const auto &md = mods[i % 4];
    u32 at = md.addr + (u32)(i / 4) * 16 % (md.size - 16);
    names.push_back("t." + std::to_string(i));
    rows.push_back({names.back().c_str(), md.module, at, at + 16, "u8"});
  }
  Rows("KXAO", rows);
  Install();
  std::vector<Bytes> host(rows.size(), Bytes(16));
  for (size_t i = 0; i < rows.size(); i++) PORT_AssetAdd("KXAO", rows[i].name, host[i].data(), 16, nullptr);
  size_t romSize = romfix::Build(SmallSpec("KXAO", 3)).rom.size();
  u64 before = BytesRead();
  CaptureStdout();
  ASSERT_EQ(PORT_AssetsLoad("KXAO"), 1);
  CapturedStdout();
  EXPECT_LT(BytesRead() - before, romSize + 64 * 1024);
  const Bytes &ov1 = Mod("KXAO", 1);
  EXPECT_EQ(host[799], Bytes(&ov1[rows[799].start - 0x02110000], &ov1[rows[799].end - 0x02110000]));
}

} // namespace
