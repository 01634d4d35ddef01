// Capture replay: loading refuses broken files with their message, reads the
// INFO keys, and a replayed scene gives the same frames as the same inputs
// handed to a live core.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acore_fixture.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"

namespace {

using acore_test::CoreTest;
using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first, whatever the host's own byte order.
void Le(Bytes &b, uint64_t v, int n) {
  for (int i = 0; i < n; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// Builds a capture in memory: an 8-byte header with the version at byte 4, then chunks in the
// order they are added. Each method returns the builder so that calls chain. Nothing is checked,
// which lets the tests build broken files.
struct Acs {
  Bytes b{'A', 'C', 'S', 'T', 1, 0, 0, 0};
  // A chunk is a four-letter tag, a 32-bit size and the payload. A claim of 0 or more replaces the
  // size without changing the payload. The size leaves out the zeros that pad the file to a
  // multiple of 4: a 3-byte payload says 3 and takes 4.
  Acs &Chunk(const char *tag, const Bytes &payload, int64_t claim = -1) {
    b.insert(b.end(), tag, tag + 4);
    Le(b, claim >= 0 ? uint64_t(claim) : payload.size(), 4);
    b.insert(b.end(), payload.begin(), payload.end());
    while (b.size() % 4) b.push_back(0);
    return *this;
  }
  Acs &Info(const std::string &s) { return Chunk("INFO", Bytes(s.begin(), s.end())); }
  // Timed chunks begin their payload with a 64-bit time, which counts in the chunk's size.
  Acs &Timed(const char *tag, uint64_t t, Bytes rest = {}) {
    Bytes p;
    Le(p, t, 8);
    p.insert(p.end(), rest.begin(), rest.end());
    return Chunk(tag, p);
  }
  // After the time come a zero word, the command count and five words a command. Here claim
  // replaces the count alone, so the chunk's own size stays right and just the commands fall
  // short.
  Acs &Cmds(uint64_t t, const std::vector<acore_test::Cmd> &c, int64_t claim = -1) {
    Bytes p;
    Le(p, 0, 4);
    Le(p, claim >= 0 ? uint64_t(claim) : c.size(), 4);
    for (const auto &k : c)
      for (uint32_t w : {k.id, k.a0, k.a1, k.a2, k.a3}) Le(p, w, 4);
    return Timed("CMDS", t, p);
  }
  Acs &Mem(uint64_t t, uint32_t at, const Bytes &data) {
    Bytes p;
    Le(p, at, 4);
    p.insert(p.end(), data.begin(), data.end());
    return Timed("MEM ", t, p);
  }
};

class Replay : public CoreTest {
 protected:
  // Returns the loader's message when it refuses the bytes, or an empty string when it accepts
  // them.
  std::string Load(const Bytes &b) {
    char m[128] = "";
    return acore_load_acs_mem(a, b.data(), b.size(), m, sizeof m) ? m : "";
  }
};

TEST_F(Replay, BrokenFilesAreRefusedWithTheirMessage) {
  Acs v2;
  v2.b[4] = 2;
  Acs past;
  // The payload has 12 bytes but the chunk says 400.
  past.Chunk("MEM ", Bytes(12), 400);
  const struct {
    const char *what;
    Bytes file;
    std::string message;
  } cases[] = {
      {"version 2", v2.b, "not an ACST v1 stream"},
      {"too short", Bytes{'A', 'C', 'S'}, "not an ACST v1 stream"},
      {"commands that don't fit", Acs().Cmds(0, {{25, 1}}, 3).b, "CMDS at 0x8: 3 commands don't fit"},
      {"registers that don't fit", Acs().Timed("REGS", 0, Bytes{9, 0, 0, 0}).b, "REGS at 0x8: 9 writes don't fit"},
      {"past the end", past.b, "chunk MEM  at 0x8 runs past the end"},
      {"back in time", Acs().Timed("WAKE", 100).Timed("WAKE", 100).Timed("WAKE", 99).b,
       "chunk WAKE at 0x28 goes back in time"},
  };
  // A message gives the offset of the chunk's tag. Each WAKE takes 16 bytes after the 8-byte
  // header, so the third is at 0x28. Its time 99 is refused, while the second WAKE may repeat the
  // time 100.
  for (const auto &c : cases) EXPECT_EQ(Load(c.file), c.message) << c.what;
  char m[300];
  EXPECT_EQ(acore_load_acs(a, "/nonexistent/x.acs", m, sizeof m), 1);
  EXPECT_STREQ(m, "can't open /nonexistent/x.acs");
}

TEST_F(Replay, TheBareHeaderLoadsWithNothingToRender) {
  EXPECT_EQ(Load(Acs().b), "");
  EXPECT_EQ(acore_end(a), 0u);
  acore_render_all(a);
  // Starts at 1 so that the 0 below must come from acore_pcm.
  size_t n = 1;
  acore_pcm(a, &n);
  EXPECT_EQ(n, 0u);
}

TEST_F(Replay, InfoKeysAndUnknownChunks) {
  Acs f;
  f.Chunk("XYZW", Bytes{1, 2, 3}).Info("lag_p=0x10\nmode=hw\nsphase=010\n").Timed("END ", 5000);
  ASSERT_EQ(Load(f.b), "");
  // A key must match whole: lag is just the start of lag_p.
  EXPECT_EQ(acore_info(a, "lag"), nullptr);
  ASSERT_NE(acore_info(a, "lag_p"), nullptr);
  EXPECT_STREQ(acore_info(a, "lag_p"), "0x10");
  EXPECT_EQ(a->tick_lag, 16u);
  // Numbers follow C's prefixes: 010 is octal and gives 8, as 0x10 above gives 16.
  EXPECT_EQ(a->sample_phase, 8u);
  EXPECT_EQ(a->driver_on, 0);
  EXPECT_EQ(a->regs[0x505 - 0x400], 0);
  EXPECT_EQ(acore_end(a), 5000u);
}

TEST_F(Replay, RegisterWritesPlayWithoutTheDriver) {
  // A PCM8 channel looping a square wave, written as recorded registers.
  Bytes wave(64);
  for (int i = 0; i < 64; i++) wave[i] = i < 32 ? 0x40 : 0xC0;
  Bytes regs;
  auto w = [&](uint32_t at, uint32_t v, uint32_t size) {
    Le(regs, at, 4);
    Le(regs, v, 4);
    Le(regs, size, 4);
  };
  w(0x4000500, 0x807F, 2);
  w(0x4000404, acore_test::kData, 4);
  w(0x4000408, 0xFE00, 2);
  w(0x400040A, 0, 2);
  w(0x400040C, 16, 4);
  // The control word comes last because its top bit starts the channel, which needs its source,
  // timer and length by then. The length of 16 words covers the 64 bytes of the wave.
  w(0x4000400, 0x8800007F | 0x40 << 16, 4);
  Bytes p;
  Le(p, 6, 4);
  p.insert(p.end(), regs.begin(), regs.end());
  Acs f;
  f.Info("mode=hw\n").Mem(0, acore_test::kData, wave).Timed("REGS", 1000, p).Timed("END ", 200000);
  ASSERT_EQ(Load(f.b), "");
  acore_render_all(a);
  size_t n = 0;
  const int16_t *pcm = acore_pcm(a, &n);
  ASSERT_GT(n, 100u);
  int loud = 0;
  for (size_t i = 0; i < n; i++) loud += pcm[2 * i] != 0;
  EXPECT_GT(loud, 50);
}

TEST_F(Replay, AReplayedSceneEqualsTheLiveRun) {
  // A shared work, a master volume, a channel set up from memory, wakes, and
  // a memory copy changing the samples halfway.
  Bytes wave(128);
  for (int i = 0; i < 128; i++) wave[i] = uint8_t(i * 7);
  Bytes wave2(128, 0x30);
  const std::vector<acore_test::Cmd> first = {{29, acore_test::kShared}, {25, 127}};
  const std::vector<acore_test::Cmd> second = {
      {14, 3 | 0x200u << 16, acore_test::kData, 127u << 24 | 32, 0x0100u << 16 | 1u << 24}, {12, 1u << 3}};
  // The end is three video frames of 560190 cycles, in step with frames=3 in the INFO text.
  const uint64_t t1 = 20000, t2 = 300000, t3 = 700000, end = 3 * 560190;
  Acs f;
  f.Info("source=qzport acapture\nmode=driver\nframes=3\nfrom=0\ntick0=0\n")
      .Mem(0, acore_test::kData, wave)
      .Cmds(t1, first)
      .Timed("WAKE", t1)
      .Cmds(t2, second)
      .Timed("WAKE", t2)
      .Mem(t3, acore_test::kData, wave2)
      .Timed("END ", end);
  ASSERT_EQ(Load(f.b), "");
  acore_render_all(a);
  size_t n = 0;
  const int16_t *pcm = acore_pcm(a, &n);
  std::vector<int16_t> replayed(pcm, pcm + 2 * n);

  acore *live = acore_create();
  ASSERT_NE(live, nullptr);
  const acore_tables t = acore_test::SyntheticTables();
  acore_set_tables(live, &t);
  acore_set_live(live);
  // The mask turns the address into an offset within the core's 4 MiB of memory.
  auto put = [&](const Bytes &b) { memcpy(acore_mem(live) + (acore_test::kData & 0x3FFFFF), b.data(), b.size()); };
  // Queues a list and asks for a wake at the same time, as each CMDS chunk is followed by a WAKE
  // of equal time in the capture.
  auto queue = [&](const std::vector<acore_test::Cmd> &c) {
    std::vector<acore_cmd> v(c.size());
    for (size_t i = 0; i < c.size(); i++) {
      const uint32_t w[5] = {c[i].id, c[i].a0, c[i].a1, c[i].a2, c[i].a3};
      memcpy(v[i], w, sizeof w);
    }
    acore_queue_list(live, v.data(), uint32_t(v.size()));
    acore_request_wake(live);
  };
  put(wave);
  // The core runs up to each input's time before the input is given, so that it takes effect at
  // the same cycle as in the replay.
  acore_run(live, t1);
  queue(first);
  acore_run(live, t2);
  queue(second);
  acore_run(live, t3);
  put(wave2);
  acore_run(live, end);
  size_t ln = 0;
  const int16_t *lp = acore_pcm(live, &ln);
  // Copied before acore_destroy, since the samples belong to the core. The count is in frames,
  // each with a left and a right sample.
  std::vector<int16_t> lived(lp, lp + 2 * ln);
  acore_destroy(live);
  ASSERT_EQ(lived.size(), replayed.size());
  EXPECT_EQ(lived, replayed);
  // Two silent runs would be equal too, so the scene must also have samples other than 0.
  int loud = 0;
  for (int16_t s : replayed) loud += s != 0;
  EXPECT_GT(loud, 100) << "the scene should sound";
}

// The offline tool: exit 1 with the load's message, or a WAV of the frames.
TEST(AcoreRender, WritesTheReplayOrSaysWhyNot) {
  const TempFolder dir("acore_render");
  const std::string in = dir / "render_in.acs", out = dir / "render_out.wav", err = dir / "render_err.txt";
  auto write = [](const std::string &path, const Bytes &b) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
  };
  // Runs the tool through the shell with its error output sent to a file. Returns the exit code,
  // or -1 if the tool did not exit normally.
  auto run = [&] {
    const std::string cmd = BuildFile(ACORE_RENDER, "the offline renderer (acore_render)") + " " + in + " " + out + " 2>" + err;
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  // Gives -1 for a file that can't be opened, which tells a missing file from an empty one.
  auto size = [](const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return -1L;
    fseek(f, 0, SEEK_END);
    const long n = ftell(f);
    fclose(f);
    return n;
  };
  remove(out.c_str());
  write(in, Acs().b);
  EXPECT_EQ(run(), 0);
  // A capture with nothing to render still gives a WAV, of the 44-byte header alone.
  EXPECT_EQ(size(out), 44);
  // Without this the file of the first run would remain and hide whether the refused load wrote
  // one.
  remove(out.c_str());
  Acs v2;
  v2.b[4] = 2;
  write(in, v2.b);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(size(out), -1);
  FILE *f = fopen(err.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[200] = "";
  fgets(line, sizeof line, f);
  fclose(f);
  EXPECT_STREQ(line, "acore_render: not an ACST v1 stream\n");
}

}  // namespace
