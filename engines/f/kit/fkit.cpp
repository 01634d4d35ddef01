// The synthetic kit of engine F: a ROM image of Ferrion whose main program
// holds every ROM table the engine registers, the map of those tables, a
// game folder (header.bin, the extracted tree, the image) and a library
// root with the edition's folder. The values live in kit_tables.cpp, by the
// table's name.
//   fkit <out-dir>
#include <stdexcept>
#include <string>
#include <vector>

#include "fkit.h"
#include "romfix/kitfix.h"

namespace fkit {
namespace {

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x80000;  // room for the tables past the sine table
constexpr uint32_t kSubSize = 0x1000;
constexpr uint32_t kTablesAt = 0x1000;       // the engine's tables in the main program
constexpr uint32_t kSinCosAt = 0x10000;      // the SDK's sine and cosine table
constexpr uint32_t kDecibelAt = 0x14000;     // the sound middleware's decibel table
constexpr uint32_t kDayOfYearAt = 0x15000;   // the SDK's month table
constexpr uint32_t kAtanAt = 0x15400;        // and its arctangent table
constexpr uint32_t kMoreTablesAt = 0x16000;  // the tables past the sine table's place
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in the second program
constexpr uint32_t kAdpcmTablesAt = 0x600;   // and the sound unit's ADPCM tables

// Overlay addresses: one page each, except a few pairs that touch, overlap
// or enclose one another for the region cases, and a few in the
// instruction (region 1) and data (region 2) memories. The field's
// extension overlay (6) takes the page past the others, beside the field
// map's (5), and 224 takes its place inside 5.
romfix::Overlay OverlayOf(uint32_t id) {
  romfix::Overlay o = romfix::KitOverlay(id, kSeed + 0x100);
  switch (id) {
  case 6: o.ramAddr = romfix::KitOverlay(kOverlays, 0).ramAddr; break;
  case 224: o.ramAddr = romfix::KitOverlay(6, 0).ramAddr; break;
  case 7: o.ramAddr = 0x01FF8000; break;  // region 1
  case 8: o.ramAddr = 0x01FF9000; break;  // region 1, after 7
  case 9: o.ramAddr = 0x027E0000; break;  // region 2
  case 222: o.ramAddr = 0xFFFFFC00; break;  // runs past the top of memory
  case 223: o.ramAddr = 0xFFFFFD00; break;  // inside 222
  default: break;
  }
  return o;
}

void Build(const std::string &outDir) {
  romfix::Spec s;
  s.title = kTitle;
  s.code = kCode;
  s.seed = kSeed;
  s.arm9 = romfix::Noise(kSeed, kMainSize);
  s.arm9Load = kMainLoad;
  s.arm7 = romfix::Noise(kSeed + 1, kSubSize);
  std::string map = std::string("# Engine F's kit: the ROM tables of ") + kCode + "\ngame " + kCode + "\n";
  // The sound driver's and the sound unit's tables in the second program,
  // and the middleware's decibel table in the main program.
  map += romfix::SndDriverTableRows(&s.arm7, kDriverTablesAt, kAdpcmTablesAt);
  map += romfix::SndDecibelTableRow(&s.arm9, kDecibelAt);
  uint32_t at = kTablesAt;
  for (const Table &t : Tables()) {
    if (at <= kSinCosAt && at + t.bytes.size() + 16 > kSinCosAt) at = kMoreTablesAt;
    if (at + t.bytes.size() > kMainSize) throw std::runtime_error("the tables don't fit the main program");
    at = romfix::PutTableRow(&s.arm9, kMainLoad, at, t.name, t.layout, t.bytes, &map);
  }
  if (at > kSinCosAt && at < kMoreTablesAt) throw std::runtime_error("the tables run into the sine table");
  // The SDK's sine table: the wipes' tangents read it.
  map += romfix::SinCosTable(&s.arm9, kSinCosAt);
  // And its month table: the clock's dates and day numbers read it.
  map += romfix::DayOfYearTable(&s.arm9, kDayOfYearAt);
  // And its arctangent table: the storage box's dials read touch angles.
  map += romfix::AtanIdxTable(&s.arm9, kAtanAt);
  for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id));
  for (const romfix::File &f : Files()) s.files.push_back(f);
  romfix::WriteKitEdition(outDir, kCode, kFolder, romfix::Build(s), map);
  // The saved game beside the edition, for the cases that continue it.
  if (!romfix::WriteFile(outDir + "/" + kSavedGamePath, KitSavedGame()) ||
      !romfix::WriteFile(outDir + "/" + kClearSavedGamePath, KitSavedGame(0)) ||
      !romfix::WriteFile(outDir + "/" + kWatchSavedGamePath, KitSavedGame(kSavedGameWeather, true)) ||
      !romfix::WriteFile(outDir + "/" + kJournalSavedGamePath, KitSavedGame(kSavedGameWeather, false, true)) ||
      !romfix::WriteFile(outDir + "/" + kHallOfFameSavedGamePath, KitHallOfFameSavedGame()))
    throw std::runtime_error("the saved game can't be written");
}

} // namespace
} // namespace fkit

int main(int argc, char **argv) { return romfix::KitMain(argc, argv, "fkit", fkit::Build); }
