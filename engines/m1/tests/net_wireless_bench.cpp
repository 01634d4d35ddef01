// A scan step's beacon work: 16 heard parent descriptions through the
// wireless pipe's checks (check bytes over 110 bytes each), as every scan
// result that hears a full room of parents costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "m1/net_whpipe.h"
#include "m1/std.h"
#include "romfix/romfix.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace net_wireless_bench {

using namespace QZ_NS;

void CheckSixteenHeardBeacons(benchmark::State &state) {
  arc_bench::Prepare();
  initTableArea(0);
  std::vector<romfix::Bytes> heard;
  for (uint8_t i = 0; i < 16; i++) {
    romfix::WirelessBeacon b;  // no net system runs: game id and service 0
    b.mac[5] = i;
    b.payload = {i, 0x55};
    heard.push_back(romfix::WirelessParentDesc(b));
  }
  u32 accepted = 0;
  for (auto _ : state)
    for (const romfix::Bytes &d : heard) accepted += NetWhpipe_CheckBeacon(d.data());
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(CheckSixteenHeardBeacons);

} // namespace net_wireless_bench
