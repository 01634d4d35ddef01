// The synthetic kit of engine M1: for each edition a ROM image whose main
// program holds every ROM table the engine registers, the map of those
// tables, a game folder (header.bin, the extracted tree, the image), a
// library root with both editions' folders and cards with the kit's saved
// game, on zone A's grid and on zone R's rail. The values live in
// kit_tables.cpp, by the table's name.
//   m1kit <out-dir>
#include <stdexcept>
#include <string>

#include "m1kit.h"
#include "romfix/kitfix.h"

namespace m1kit {
namespace {

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x30000;
constexpr uint32_t kSubSize = 0x1000;
constexpr uint32_t kTablesAt = 0x1000;       // the engine's tables in the main program
constexpr uint32_t kSinCosAt = 0x20000;      // the SDK's sine and cosine table
constexpr uint32_t kDecibelAt = 0x24000;     // the sound middleware's decibel table
constexpr uint32_t kDayOfYearAt = 0x25000;   // the SDK's month table
constexpr uint32_t kAtanAt = 0x26000;        // the SDK's arctangent table
constexpr uint32_t kMoreTablesAt = 0x28000;  // the engine's tables that the first region can't hold
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in the second program
constexpr uint32_t kAdpcmTablesAt = 0x600;   // and the sound unit's ADPCM tables

romfix::Overlay OverlayOf(uint32_t id, uint32_t seed) {
  romfix::Overlay o = romfix::KitOverlay(id, seed);
  switch (id) {
  case 7: o.ramAddr = 0x01FF8000; break;   // instruction memory
  case 8: o.ramAddr = 0x01FF9000; break;   // instruction memory, after 7
  case 9: o.ramAddr = 0x027E0000; break;   // data memory
  case 12: o.ramAddr = 0x027E1000; break;  // data memory, after 9
  default: break;
  }
  return o;
}

void Build(const std::string &outDir) {
  for (const Edition &e : kEditions) {
    romfix::Spec s;
    s.title = e.title;
    s.code = e.code;
    s.seed = e.seed;
    s.arm9 = romfix::Noise(e.seed, kMainSize);
    s.arm9Load = kMainLoad;
    s.arm7 = romfix::Noise(e.seed + 1, kSubSize);
    std::string map = std::string("# Engine M1's kit: the ROM tables of ") + e.code + "\ngame " + e.code + "\n";
    map += romfix::SndDriverTableRows(&s.arm7, kDriverTablesAt, kAdpcmTablesAt);
    map += romfix::SndDecibelTableRow(&s.arm9, kDecibelAt);
    map += romfix::SinCosTable(&s.arm9, kSinCosAt);
    map += romfix::AtanIdxTable(&s.arm9, kAtanAt);
    map += romfix::DayOfYearTable(&s.arm9, kDayOfYearAt);
    uint32_t at = kTablesAt;
    for (const Table &t : Tables(e)) {
      // The first region ends at the SDK's tables; the rest go after them.
      if (at < kSinCosAt && at + t.bytes.size() > kSinCosAt) at = kMoreTablesAt;
      if (at + t.bytes.size() > kMainSize) throw std::runtime_error("the tables run past the main program");
      at = romfix::PutTableRow(&s.arm9, kMainLoad, at, t.name, t.layout, t.bytes, &map);
    }
    for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, e.seed + 0x100));
    s.files = Files(e);
    romfix::WriteKitEdition(outDir, e.code, e.folder, romfix::Build(s), map);
    // The card of a saved game, for the cases that continue one.
    if (!romfix::WriteFile(outDir + "/" + e.code + "-saved.bin", KitSavedCard(KitSavedGame())))
      throw std::runtime_error(std::string("can't write ") + e.code + "'s saved game");
    if (!romfix::WriteFile(outDir + "/" + e.code + "-saved-rail.bin", KitSavedCard(KitSavedGameOnRail(kZoneR, 0, 1))))
      throw std::runtime_error(std::string("can't write ") + e.code + "'s saved game on the rails");
  }
}

} // namespace
} // namespace m1kit

int main(int argc, char **argv) { return romfix::KitMain(argc, argv, "m1kit", m1kit::Build); }
