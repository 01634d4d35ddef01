// A whole fill at the real scale: 2,786 registered tables over 50 modules,
// 1,400 image copies, a compressed 4 MB main program.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstring>
#include <deque>

#include "host/asset.h"
#include "asset_testing.h"
#include "testsupport/capture.h"

using namespace assettest;
using romfix::Bytes;

namespace {

u8 gImage[64 * 1024];  // writable destinations of the copies

struct LayoutKind {
  const char *text;
  u32 console, host;  // strides
};
const LayoutKind kLayouts[] = {
    {"u8", 1, 1}, {"u32", 4, 4}, {"u16*4,ptr,u16", 16, 24}, {"w32,u16*2,u32", 12, 16}, {"n8,u8*4", 8, 5},
};

struct Fixture {
  std::string rom;
  std::deque<std::string> names;
  std::vector<QzAssetRow> rows;
  std::vector<QzAssetGame> games;
  std::vector<u32> hostSize, hostAt;
  Bytes host;
  Bytes table;
  Pages readOnly{16 * 1024, PROT_READ};

  Fixture() {
    romfix::Spec s;
    s.code = "KXFE";
    s.arm9 = romfix::Compressible(1, 4 << 20);
    s.arm9Compressed = s.arm9.size();
    s.arm7 = romfix::Noise(2, 128 * 1024);
    for (int i = 0; i < 48; i++) {
      romfix::Overlay o;
      o.ramAddr = 0x02200000;
      size_t n = 16 * 1024 + (size_t)(i % 4) * 16 * 1024;
      o.compressed = i % 2;
      o.data = o.compressed ? romfix::Compressible(100 + i, n) : romfix::Noise(100 + i, n);
      s.overlays.push_back(o);
    }
    s.bannerVersion = 0;
    rom = WriteRom(TempDir(), "bench.vhx", s);

    // Modules: -1 (4 MB), -2, and the 48 overlays; half the rows in the main program.
    std::vector<Bytes> mods;
    std::vector<u32> addrs;
    for (int m = -2; m < 48; m++) {
      u32 a = 0;
      mods.push_back(ModuleBytes(rom, m, &a));
      addrs.push_back(a);
    }
    auto mod = [&](int m) -> const Bytes & { return mods[m + 2]; };
    u64 h = QZ_FNV_BASIS;
    u32 cursor[50] = {};
    u32 total = 0;
    for (int i = 0; i < 2786; i++) {
      int m = i % 2 ? -1 : (i / 2) % 50 - 2;
      const LayoutKind &l = kLayouts[i % 5];
      u32 elements = 1 + (u32)(i * 7919 % 40);
      u32 bytes = elements * l.console;
      u32 &at = cursor[m + 2];
      if (at + bytes > mod(m).size()) at = 0;
      names.push_back("unit" + std::to_string(i / 10) + ".gTable" + std::to_string(i));
      rows.push_back({names.back().c_str(), m, addrs[m + 2] + at, addrs[m + 2] + at + bytes, l.text});
      if (m != -2) h = QzFnv1a(h, mod(m).data() + at, bytes);
      at += bytes;
      hostAt.push_back(total);
      hostSize.push_back(elements * l.host);
      total += elements * l.host;
    }
    host.assign(total, 0);
    games = {{"KXFE", rows.data(), (i32)rows.size(), h}, {nullptr, nullptr, 0, 0}};

    // 1,400 copies of 22 bytes on average, a tenth of them into read-only pages.
    table.assign(1 << 16, 0);
    auto rel = [&](const void *p) { return (int64_t)((uintptr_t)p - (uintptr_t)table.data()); };
    qzfl::Game g{"KXFE", {}, QZ_FNV_BASIS};
    u32 dest = 0, ro = 0;
    for (int i = 0; i < 1400; i++) {
      int m = i % 3 == 0 ? -1 : i % 50 - 2;
      u64 len = 4 + (u64)(i * 31 % 37);
      u64 src = (u64)(i * 104729) % (mod(m).size() - len);
      u8 *to = i % 10 == 0 ? readOnly.p + (ro += (u32)len) - len : gImage + (dest += (u32)len) - len;
      g.copies.push_back({rel(to), len, m, (int64_t)src, i % 2 == 0});
      g.hash = QzFnv1a(g.hash, mod(m).data() + src, len);
    }
    Bytes t = qzfl::Build({{rel(gImage), sizeof gImage, 6}, {rel(readOnly.p), (uint32_t)readOnly.n, 4}}, {g});
    memcpy(table.data(), t.data(), t.size());
    table.resize(t.size());
  }

  void Prepare() {
    PORT_AssetTestReset(games.data(), table.data(), table.size());
    PORT_AssetSetRom("KXFE", rom.c_str());
    for (size_t i = 0; i < rows.size(); i++)
      PORT_AssetAdd("KXFE", rows[i].name, host.data() + hostAt[i], hostSize[i], nullptr);
  }
};

void BM_AssetsLoad(benchmark::State &state) {
  static Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.Prepare();
    state.ResumeTiming();
    int ok;
    {
      QuietStdout quiet;  // the summary line of every load
      ok = PORT_AssetsLoad("KXFE");
    }
    if (!ok) state.SkipWithError("the load did nothing");
  }
  state.counters["tables"] = (double)f.rows.size();
}
BENCHMARK(BM_AssetsLoad)->Unit(benchmark::kMillisecond);

} // namespace
