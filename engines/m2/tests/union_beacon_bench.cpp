// The union room's beacon table taking ten heard beacons a frame, each with
// a full group of members (the room's busiest case: every new sender is
// weighed against every stored member), against copying the same beacons.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kit_net.h"
#include "m2/union_main.h"

namespace union_beacon_bench {

using namespace QZ_NS;

struct Heard {
  UnionBeacon beacon;
  u8 mac[6];
};

std::vector<Heard> TenBeacons() {
  std::vector<Heard> heard(10);
  for (u8 i = 0; i < 10; i++) {
    m2kit::UnionBeaconSpec spec;
    spec.counter = i;
    for (u8 m = 1; m < 5; m++) {
      spec.members[m].mac[0] = 6;
      spec.members[m].mac[4] = i;
      spec.members[m].mac[5] = m;
      spec.members[m].flags = UNION_MEMBER_VALID;
    }
    const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
    std::memcpy(heard[i].beacon.bytes, bytes.data(), UNION_BEACON_SIZE);
    const u8 mac[6] = {2, 0, 0, 0, 0x10, (u8)(0x30 + i)};
    std::memcpy(heard[i].mac, mac, 6);
  }
  return heard;
}

void BeaconTableWithTenBeacons(benchmark::State &state) {
  const std::vector<Heard> heard = TenBeacons();
  static UnionWork w;
  std::memset(&w, 0, sizeof w);
  u32 stored = 0;
  for (auto _ : state) {
    // Every third frame the table starts empty, so new senders are weighed too.
    if (++stored % 3 == 0) UnionComm_ClearBeacons(&w);
    for (const Heard &h : heard) UnionComm_AddBeacon(&w, &h.beacon, h.mac);
    for (UnionBeaconEntry &e : w.entries)
      if (e.life) e.life--;
    benchmark::DoNotOptimize(w.entries[9].life);
  }
  for (const UnionBeaconEntry &e : w.entries)
    if (!(UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID)) state.SkipWithError("a beacon was not stored");
}
BENCHMARK(BeaconTableWithTenBeacons);

// The same ten beacons copied into place.
void CopyTheSameBeacons(benchmark::State &state) {
  const std::vector<Heard> heard = TenBeacons();
  static UnionBeaconEntry entries[10];
  for (auto _ : state) {
    for (u32 i = 0; i < 10; i++) {
      entries[i].beacon = heard[i].beacon;
      std::memcpy(entries[i].mac, heard[i].mac, 6);
      entries[i].life = UNION_BEACON_LIFE;
    }
    benchmark::DoNotOptimize(entries[9].life);
  }
}
BENCHMARK(CopyTheSameBeacons);

} // namespace union_beacon_bench
