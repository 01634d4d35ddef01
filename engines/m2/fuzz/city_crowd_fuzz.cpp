// Fuzz entry of the city crowd's archive: the input is a u16 (little-
// endian) length n, n bytes of zone list, a u16 length m, m bytes of zone
// configuration (members 0 and 1) and the rest the look table (member 6).
// The configuration is loaded for the list's first zones and for one it
// does not name, and each loaded configuration's look table and talk
// scripts are read as the passers-by's set-up reads them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/quentara_rush.h"

using namespace QZ_NS;

namespace {

romfix::Bytes Take(const uint8_t *&data, size_t &size) {
  uint32_t n = 0;
  if (size >= 2) {
    n = data[0] | data[1] << 8;
    data += 2;
    size -= 2;
  }
  if (n > size) n = (uint32_t)size;
  romfix::Bytes b(data, data + n);
  data += n;
  size -= n;
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const romfix::Bytes zones = Take(data, size), config = Take(data, size);
  const romfix::Bytes looks(data, data + size);
  const romfix::Bytes archive = romfix::Varc({config, config, {}, {}, {}, zones, looks});
  if (!m2fuzz::InputAsEveryArchive(archive.data(), archive.size(), 184)) std::abort();
  std::vector<uint32_t> tried = {0xFFFFFFFFu};
  for (size_t i = 0; i + 4 <= zones.size() && i < 16; i += 4) {
    uint32_t z;
    std::memcpy(&z, zones.data() + i, 4);
    tried.push_back(z);
  }
  const bool done = m2fuzz::UntilStopped([&] {
    for (uint32_t zone : tried) {
      QuentaraRushWork w{};
      if (!QuentaraRushConfig_Load(&w, zone, 0)) continue;
      if (w.config.laneCount > QUENTARA_RUSH_LANES || w.config.lookCount > QUENTARA_RUSH_LOOKS) std::abort();
      if (w.config.lookTable && w.config.lookRows * 16 > looks.size()) std::abort();
      QuentaraRushConfig_GetWalkAcmd(w.config.speed);
      if (w.config.lookTable) QJL_HeapFree((void *)w.config.lookTable);
    }
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "city_crowd_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
