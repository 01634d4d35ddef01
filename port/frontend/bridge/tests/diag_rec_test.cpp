// The diagnostic recorder: its states and refusals, the page-diff keys,
// the file's chunks as a small walker reads them, two recordings in one
// second, an unwritable folder and a quit during a write.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "bridge/diag_rec.h"
#include "bridge_scene.h"
#include "fake_frontend.h"
#include "frontend/pace.h"

// Its own scope: the cases of a test program compile in batches.
namespace diag_rec_test {
namespace {
// The tag keeps its four raw characters, so "LOG " and "KEY " must be compared with their trailing
// space; data holds the payload without its padding.
struct Chunk {
  std::string tag;
  std::vector<u8> data;
};

// The tests' reader: magic, version, then tag, length, payload, padding.
bool Walk(const std::string &path, std::vector<Chunk> *out) {
  // A file that can't be opened reads as empty and fails the size test below, so a missing
  // recording gives false rather than an empty list.
  std::ifstream f(path, std::ios::binary);
  std::vector<u8> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 8 || std::memcmp(b.data(), "QZDG", 4) != 0) return false;
  u32 v;
  std::memcpy(&v, &b[4], 4);
  if (v != 1) return false;
  size_t at = 8;
  while (at < b.size()) {
    if (b.size() - at < 8) return false;
    u32 n;
    std::memcpy(&n, &b[at + 4], 4);
    // Subtracting on the left keeps a huge length from wrapping the sum, so a cut-off payload is
    // refused before the copy reads past the buffer.
    if (b.size() - at - 8 < n) return false;
    out->push_back({std::string((const char *)&b[at], 4), std::vector<u8>(b.begin() + at + 8, b.begin() + at + 8 + n)});
    // Payloads are padded to four bytes: a length of 5 adds 3, a length of 8 adds 0 thanks to the
    // outer modulo.
    at += 8 + n + (4 - n % 4) % 4;
  }
  // The last chunk's padding must be present too; without it the position ends beyond the file's
  // size and the walk fails.
  return at == b.size();
}

std::string sDone;
int sDoneCalls;
void Done(const char *path) {
  // A null path is stored as "(null)", which tells a failed write from a callback that has not
  // run, where the string is still empty.
  sDone = path ? path : "(null)";
  sDoneCalls++;
}

// Each region has its own fill value. The view holds pointers into these vectors, so a test may
// edit bytes after taking it and the next key sees them, but must not resize a vector or let the
// view outlive this object.
struct Video {
  std::vector<u8> io = std::vector<u8>(kQzDiagIo9, 1), iob = std::vector<u8>(kQzDiagIo9b, 2),
                  pltt = std::vector<u8>(kQzDiagPltt, 3), oam = std::vector<u8>(kQzDiagOam, 4),
                  vram = std::vector<u8>(kQzDiagVram, 5);
  std::vector<u32> words = {7, 8, 9};
  QzDiagVideo View() const {
    return QzDiagVideo{io.data(), iob.data(), pltt.data(), oam.data(), vram.data(), words.data(), (u32)words.size()};
  }
};

class DiagRec : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.emplace("diagrec").path();
    setenv("QZPORT_DIAGREC_DIR", dir.c_str(), 1);
    sDone.clear();
    sDoneCalls = 0;
  }
  void TearDown() override {
    // The flush comes before the folder is removed, so that a recording a test left open or still
    // being written is finished while its folder exists.
    qzport_diagrec_flush();
    temp.reset();
    unsetenv("QZPORT_DIAGREC_DIR");
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
      while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') out.push_back(e->d_name);
      closedir(d);
    }
    return out;
  }
  // Into recording: a first present, then one a second later.
  u64 Record(double seconds) {
    EXPECT_EQ(qzport_diagrec_start(seconds, Done), 1);
    // The taps use made-up times on the pacing clock: the first begins the settle and the second,
    // exactly 1,000,000,000 ns later, begins the recording without the test having to sleep. The
    // returned start therefore lies about a second ahead of the real clock.
    const u64 now = SIM_PaceNowNs();
    qzdiag::DrTap(0, now, 1, 0, 0, 0, now, now, 0, now, 0);
    EXPECT_EQ(qzport_diagrec_left(), -1);
    qzdiag::DrTap(0, now + 1000000000ull, 2, 0, 0, 0, 0, 0, -5, 0, 0);
    EXPECT_EQ(qzport_diagrec_state(), 2);
    return now + 1000000000ull;
  }
  std::optional<TempFolder> temp;
  std::string dir;
};

TEST_F(DiagRec, StatesRefusalsAndTheCap) {
  EXPECT_EQ(qzport_diagrec_left(), 0);
  EXPECT_EQ(qzport_diagrec_start(0, nullptr), 0);
  EXPECT_EQ(qzport_diagrec_start(-1, nullptr), 0);
  CaptureStderr();
  // 200 seconds is accepted but cut to 120, as both the message here and the manifest's seconds
  // line below show.
  ASSERT_EQ(qzport_diagrec_start(200, Done), 1);
  EXPECT_EQ(CapturedStderr(),
            "qzport: diagrec: 120 s from the next present (after a 1 s settle)\n");
  EXPECT_EQ(qzport_diagrec_start(5, nullptr), 0);  // settling
  EXPECT_EQ(qzport_diagrec_left(), -1);
  const u64 now = SIM_PaceNowNs();
  qzdiag::DrTap(0, now, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  // One nanosecond short of the settle second still counts as waiting, so the time left stays -1;
  // the tap after it, at the full second, starts the recording.
  qzdiag::DrTap(0, now + 999999999ull, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(qzport_diagrec_left(), -1);
  qzdiag::DrTap(0, now + 1000000000ull, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  // t0 lies a second ahead of the clock: 121 whole seconds and a bit.
  EXPECT_GE(qzport_diagrec_left(), 120);
  EXPECT_LE(qzport_diagrec_left(), 122);
  EXPECT_EQ(qzport_diagrec_start(5, nullptr), 0);  // recording
  CaptureStderr();
  qzport_diagrec_flush();
  const std::string err = CapturedStderr();
  EXPECT_EQ(qzport_diagrec_state(), 0);
  ASSERT_EQ(sDoneCalls, 1);
  std::vector<Chunk> c;
  ASSERT_TRUE(Walk(sDone, &c));
  ASSERT_GE(c.size(), 2u);
  const std::string mani(c[0].data.begin(), c[0].data.end());
  EXPECT_EQ(c[0].tag, "MANI");
  EXPECT_NE(mani.find("\nseconds=120\n"), std::string::npos) << mani;
  // Three presents were tapped, but just the one that ended the settle is counted.
  EXPECT_NE(mani.find("\npresents=1\n"), std::string::npos) << mani;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(mani.rfind("format=qzdiag 1 (port/bridge/diag_rec; tools/diagrec)\nbuild=\nstart=", 0), 0u);
  EXPECT_NE(mani.find("io9=1792\nio9b=112\npltt=2048\noam=2048\nvram=671744\npage=4096\n"), std::string::npos);
  EXPECT_NE(err.find("qzport: diagrec: " + sDone.substr(dir.size() + 1) + ": 0.0 MB, 0 keyframes, 1 presents (" + dir +
                     ")\n"), std::string::npos) << err;
}

TEST_F(DiagRec, KeysStoreTheChangedPagesAgainstTheReference) {
  Video v;
  const QzDiagVideo view = v.View();
  EXPECT_EQ(qzport_diagrec_key(&view, 1, 0, 0, 0, 0), -1);  // not recording
  Record(5);
  EXPECT_EQ(qzport_diagrec_key(&view, 10, 1, 2, 3, 0), 0);
  // The first key has no reference and stores the whole video memory: 671744 / 4096 = 164 pages.
  EXPECT_EQ(qzdiag::LastKeyPages(), 164);
  EXPECT_EQ(qzport_diagrec_key(&view, 11, 0, 0, 0, 1), 1);
  EXPECT_EQ(qzdiag::LastKeyPages(), 0);
  // One flipped bit is enough to store its whole page. The two edits fall in the middle of page 5
  // and on the first byte of page 163, the last one, so the end of the range is covered.
  v.vram[5 * 4096 + 17] ^= 1;
  v.vram[163 * 4096] ^= 1;
  EXPECT_EQ(qzport_diagrec_key(&view, 12, 0, 0, 0, 1), 2);
  EXPECT_EQ(qzdiag::LastKeyPages(), 2);
  QzDiagTick t{};
  t.id = 12, t.ipN = 2, t.blend[0] = 0.25f, t.blend[1] = 0.75f, t.blendBits = 0x3;
  qzport_diagrec_tick(&t);
  qzport_diagrec_flush();
  std::vector<Chunk> c;
  ASSERT_TRUE(Walk(sDone, &c));
  // The manifest, the log, then the three keys in the order they were taken, which is why key k is
  // chunk 2 + k below.
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[1].tag, "LOG ");
  const std::string log(c[1].data.begin(), c[1].data.end());
  EXPECT_EQ(log.rfind("# T id t nominal serial", 0), 0u);
  // The tick names key 2 on base 1 and carries the last key's size.
  EXPECT_NE(log.find(" 2 1 0 0 0 0 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 3 0.2500 0.7500\n"), std::string::npos) << log;
  // This is the present that started the recording: the 2 is the value Record passed to its second
  // tap, and the -5 passed there appears as -1.
  EXPECT_NE(log.find("\nP 0 0 2 0 0 0 0 0 -1 0 0 0 0 0 0 0\n"), std::string::npos) << log;
  const u32 pages[3] = {164, 0, 2};
  // Each key builds on the one before it, and -1 marks the first, which has none.
  const s32 bases[3] = {-1, 0, 1};
  for (int k = 0; k < 3; k++) {
    const Chunk &key = c[2 + k];
    EXPECT_EQ(key.tag, "KEY ");
    s32 head[8];
    std::memcpy(head, key.data.data(), 32);
    EXPECT_EQ(head[0], k);
    EXPECT_EQ((u32)head[6], pages[k]);
    EXPECT_EQ(head[7], bases[k]);
    EXPECT_EQ(head[5], 3);
    // 6032 is the 32-byte head plus the 6000 bytes of registers, palettes and OAM (1792 + 112 +
    // 2048 + 2048). Then come a 16-bit number per stored page, rounded up to four bytes, the pages
    // themselves and the three words. Key 2 gives 6032 + 4 + 8192 + 12 = 14240.
    EXPECT_EQ(key.data.size(), 6032 + ((2 * pages[k] + 3) & ~3u) + 4096 * pages[k] + 4 * 3) << k;
  }
  u16 list[2];
  // The page numbers follow the 32-byte head directly, in ascending order.
  std::memcpy(list, c[4].data.data() + 32, 4);
  EXPECT_EQ(list[0], 5);
  EXPECT_EQ(list[1], 163);
}

TEST_F(DiagRec, TheBridgeFeedsAKeyAndATickForEachPicture) {
  fakefe::settings = fakefe::Settings{};
  // Releasing the bridge first makes it start afresh, so pictures from an earlier case can't reach
  // this recording.
  fakefe::hooks.idle[1]();
  bridgescene::Scene();
  Record(5);
  for (int i = 0; i < 3; i++) {
    bridgescene::Frame(bridgescene::kRed);
    int w = 0, h = 0;
    fakefe::frame(&w, &h);
  }
  EXPECT_EQ(qzdiag::LastKeyPages(), 0) << "an unchanged picture continues the last key with no pages";
  qzport_diagrec_flush();
  fakefe::hooks.idle[1]();
  std::vector<Chunk> c;
  ASSERT_TRUE(Walk(sDone, &c));
  ASSERT_EQ(c.size(), 5u);
  s32 head[8];
  std::memcpy(head, c[2].data.data(), 32);
  EXPECT_EQ(head[6], 164);
  std::memcpy(head, c[3].data.data(), 32);
  EXPECT_EQ(head[7], 0) << "the second key's base is the first";
  const std::string log(c[1].data.begin(), c[1].data.end());
  size_t ticks = 0;
  // The newline in the pattern limits the count to lines that begin with T; the header line, which
  // starts with "# T", is not counted.
  for (size_t at = log.find("\nT "); at != std::string::npos; at = log.find("\nT ", at + 1)) ticks++;
  EXPECT_EQ(ticks, 3u) << log;
}

// The software bridge's tick lines: the nominal time on the recorder's own
// pacing clock (a tick 5 ms after the start reads 5000 us) and the schedule
// of the tick's in-between slots.
TEST_F(DiagRec, TheBridgesTicksAreOnThePacingClockWithTheirSchedule) {
  fakefe::settings = fakefe::Settings{};
  fakefe::hooks.idle[1]();
  bridgescene::Scene();
  const u64 t0 = Record(5);
  // Two slots, a first tick 5 ms after the recording's start and a 16 ms period should give
  // nominal times of 5000, 21000 and 37000 us, with 2 in the last field read from each line.
  fakefe::settings.slots = 2;
  fakefe::settings.tickNs = t0 + 5000000;
  fakefe::settings.periodNs = 16000000;
  for (int i = 0; i < 3; i++) {
    bridgescene::Frame(i & 1 ? bridgescene::kRed : bridgescene::kGreen);
    int w = 0, h = 0;
    fakefe::frame(&w, &h);
  }
  qzport_diagrec_flush();
  fakefe::hooks.idle[1]();
  std::vector<Chunk> c;
  ASSERT_TRUE(Walk(sDone, &c));
  ASSERT_GE(c.size(), 2u);
  const std::string log(c[1].data.begin(), c[1].data.end());
  std::vector<std::vector<long long>> ticks;
  for (size_t at = log.find("\nT "); at != std::string::npos; at = log.find("\nT ", at + 1)) {
    std::vector<long long> f(9);
    // The offset of 3 skips the newline, the T and the space, so f[0] is the id and f[2] the
    // nominal time.
    ASSERT_EQ(std::sscanf(log.c_str() + at + 3, "%lld %lld %lld %lld %lld %lld %lld %lld", &f[0], &f[1], &f[2], &f[3],
                          &f[4], &f[5], &f[6], &f[7]),
              8)
        << log;
    ticks.push_back(f);
  }
  ASSERT_EQ(ticks.size(), 3u) << log;
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(ticks[i][2], 5000 + 16000 * i) << "nominal, tick " << i << ":\n" << log;
    EXPECT_EQ(ticks[i][7], 2) << "ipN, tick " << i;
  }
  EXPECT_EQ(ticks[0][6], 1) << "the scene's frames end in a swap";
}

TEST_F(DiagRec, TwoRecordingsInOneSecondGiveTwoFiles) {
  Record(1);
  qzport_diagrec_flush();
  const std::string first = sDone;
  Record(1);
  qzport_diagrec_flush();
  EXPECT_NE(sDone, first);
  EXPECT_EQ(Files().size(), 2u);
  const std::string a = first.substr(dir.size() + 1), b = sDone.substr(dir.size() + 1);
  // The suffix is expected only if both names share their first 22 characters. When the second
  // turns over between the recordings the names differ by themselves, so the case can't depend on
  // when it runs.
  if (a.substr(0, 22) == b.substr(0, 22)) {
    EXPECT_EQ(b.substr(22), "-2.qzdiag") << a << " " << b;
  }
}

TEST_F(DiagRec, AnUnwritableFolderSaysSoAndGoesIdle) {
  setenv("QZPORT_DIAGREC_DIR", (dir + "/missing").c_str(), 1);
  // Starting and recording succeed although the folder is missing; the failure shows up only when
  // the flush writes the file.
  Record(1);
  CaptureStderr();
  qzport_diagrec_flush();
  const std::string err = CapturedStderr();
  EXPECT_EQ(sDone, "(null)");
  EXPECT_EQ(qzport_diagrec_state(), 0);
  EXPECT_NE(std::string(qzport_diagrec_message()).find(" could not be written"), std::string::npos);
  EXPECT_NE(err.find(" could not be written (" + dir + "/missing)\n"), std::string::npos) << err;
  EXPECT_EQ(qzport_diagrec_start(1, nullptr), 1);  // idle again
}

TEST_F(DiagRec, TheEndAtAPresentWritesOnItsOwnThreadAndAQuitWaitsForIt) {
  Video v;
  const u64 t0 = Record(1);
  const QzDiagVideo view = v.View();
  for (int i = 0; i < 20; i++) {
    v.vram[(size_t)i * 4096] ^= 1;
    qzport_diagrec_key(&view, (u32)i, 0, 0, 0, 1);
  }
  qzdiag::DrTap(0, t0 + 1000000000ull, 3, 0, 0, 0, 0, 0, 0, 0, 0);
  // The recording lasts one second, so this present ends it. The writing thread may still be busy
  // (state 3) or already done (state 0), hence a check that rules out only state 2 and a refusal
  // tested just while writing.
  EXPECT_NE(qzport_diagrec_state(), 2);
  if (qzport_diagrec_state() == 3) {
    EXPECT_EQ(qzport_diagrec_start(1, nullptr), 0);  // writing
  }
  qzport_diagrec_flush();
  EXPECT_EQ(qzport_diagrec_state(), 0);
  // The flush waits for the write already under way and does not report it a second time.
  ASSERT_EQ(sDoneCalls, 1);
  std::vector<Chunk> c;
  ASSERT_TRUE(Walk(sDone, &c));
  // The manifest, the log and the 20 keys: none was lost to the quit.
  EXPECT_EQ(c.size(), 22u);
}
}  // namespace
}  // namespace diag_rec_test
