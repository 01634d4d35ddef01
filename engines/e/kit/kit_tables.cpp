// The values of engine E's ROM tables and files, by name.
#include "ekit.h"

#include <iterator>

namespace ekit {

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

std::vector<Table> Tables(uint32_t edition) {
  std::vector<Table> t;
  Bytes heaps;
  for (const auto &h : kHeaps) Add32(heaps, h[0]), Add32(heaps, h[1]);
  t.push_back({"heap_sDefaultHeapSpec", "u32", heaps});
  Bytes hours(std::begin(kTimeOfDayByHour), std::end(kTimeOfDayByHour));
  if (edition == 1) hours[23] = kFrostvaneHour23;
  t.push_back({"qjx_rtc_sTimeOfDayByHour", "u8", hours});
  Bytes days;
  for (uint16_t d : kDaysBeforeMonth) days.push_back((uint8_t)d), days.push_back((uint8_t)(d >> 8));
  t.push_back({"qjx_rtc_sQJX_DaysPerMonth", "u16", days});
  Bytes paths;
  for (uint32_t n = 0; n < kArchives; n++) {
    const std::string p = ArchivePath(n);
    paths.insert(paths.end(), p.begin(), p.end());
    paths.push_back(0);
  }
  paths.resize(kArchivePathText, 0);
  t.push_back({"varc_sVarcFileListText", "u8", paths});
  Bytes b;
  for (uint32_t id : kBattleOvls[edition]) Add32(b, id);
  t.push_back({"qzgame_battleOvls", "u32", b});
  AddSoundTables(&t);
  return t;
}

std::vector<romfix::File> Files(uint32_t edition) {
  std::vector<romfix::File> f;
  // Archive 0: a few members, one empty.
  const uint32_t seed = kEditions[edition].seed;
  f.push_back({ArchivePath(0), romfix::Varc({romfix::Noise(seed + 2, 64), {}, romfix::Noise(seed + 3, 100)})});
  AddSoundFiles(&f);
  return f;
}

} // namespace ekit
