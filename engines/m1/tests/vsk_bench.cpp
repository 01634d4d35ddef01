// Creature records: twenty parameters read one by one (each read opens and
// closes the record) against the same twenty inside one bracket.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "testsupport/build_files.h"
#include "romfix/vskfix.h"
#include "m1/vsk.h"

namespace vsk_bench {

using namespace QZ_NS;

// The kit's tables (the block order among them) and a record of the
// fixture builder.
BoxVsk Record() {
  static bool done = false;
  if (!done) {
    done = true;
    const std::string rom = BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + "/KXAO.vhx";
    PORT_AssetSetRom("KXAO", rom.c_str());
    if (PORT_AssetsLoad("KXAO") != 1) std::abort();
  }
  romfix::VskFields f;
  f.personality = 0x1234E5A7;
  f.species = 1, f.exp = 1000, f.friendship = 70;
  const romfix::Bytes b = romfix::VskRecord(f, romfix::M1VskStream());
  BoxVsk r;
  std::memcpy(&r, b.data(), sizeof r);
  return r;
}

void TwentyReadsOneByOne(benchmark::State &state) {
  BoxVsk r = Record();
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 id = 5; id < 25; id++) sum += QVL_VskGetParam(&r, id, nullptr);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(TwentyReadsOneByOne);

void TwentyReadsInOneBracket(benchmark::State &state) {
  BoxVsk r = Record();
  for (auto _ : state) {
    const BOOL token = QVL_VskDecrypt(&r);
    u32 sum = 0;
    for (u32 id = 5; id < 25; id++) sum += QVL_VskGetParam(&r, id, nullptr);
    QVL_VskReEncrypt(&r, token);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(TwentyReadsInOneBracket);

} // namespace vsk_bench
