// The synthetic kit of engine E: for each edition (Emberoak, Frostvane) a
// ROM image whose main program holds every ROM table the engine registers,
// the map of those tables and a game folder (header.bin, the extracted
// tree, the image); one library root with both editions' folders; and the
// fuzz seeds its writers make (seeds/<entry>/).
//   ekit <out-dir>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ekit.h"
#include "romfix/kitfix.h"

namespace fs = std::filesystem;

namespace ekit {
namespace {

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x20000;
constexpr uint32_t kSubSize = 0x1000;
constexpr uint32_t kTablesAt = 0x1000;       // the engine's tables in the main program
constexpr uint32_t kSinCosAt = 0x1C000;      // the SDK's sine and cosine table, the main program's last 16 KB
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in the second program
constexpr uint32_t kAdpcmTablesAt = 0x600;   // and the sound unit's ADPCM tables
constexpr uint32_t kItcmStart = 0x01000000, kDtcmStart = 0x027E0000;

// One page each, but a few pairs that touch, overlap or enclose one another
// (the fixture builder's), two in each tightly coupled memory (the last one
// ending on the region's last address) and two at the top of memory.
romfix::Overlay OverlayOf(uint32_t id, uint32_t seed) {
  romfix::Overlay o = romfix::KitOverlay(id, seed + 0x100);
  if (id == kItcmOverlays[0]) o.ramAddr = kItcmStart;
  if (id == kItcmOverlays[1]) o.ramAddr = kItcmStart + 0x1000;
  if (id == kDtcmOverlays[0]) o.ramAddr = kDtcmStart;
  if (id == kDtcmOverlays[1]) o.ramAddr = kDtcmStart + 0x4000;
  if (id == kTopOverlay) o.ramAddr = 0xFFFFFC00;
  if (id == kInsideTopOverlay) o.ramAddr = 0xFFFFFD00;
  return o;
}

void BuildEdition(const fs::path &out, uint32_t e) {
  const Edition &ed = kEditions[e];
  romfix::Spec s;
  s.title = ed.title;
  s.code = ed.code;
  s.seed = ed.seed;
  s.arm9 = romfix::Noise(ed.seed, kMainSize);
  s.arm9Load = kMainLoad;
  s.arm7 = romfix::Noise(ed.seed + 1, kSubSize);
  std::string map = std::string("# Engine E's kit: the ROM tables of ") + ed.code + "\ngame " + ed.code + "\n";
  map += romfix::SndDriverTableRows(&s.arm7, kDriverTablesAt, kAdpcmTablesAt);
  uint32_t at = kTablesAt;
  for (const Table &t : Tables(e)) {
    if (at + t.bytes.size() > kMainSize) throw std::runtime_error("the tables don't fit the main program");
    at = romfix::PutTableRow(&s.arm9, kMainLoad, at, t.name, t.layout, t.bytes, &map);
  }
  if (at > kSinCosAt) throw std::runtime_error("the tables run into the sine table");
  map += romfix::SinCosTable(&s.arm9, kSinCosAt);
  for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, ed.seed));
  for (const romfix::File &f : Files(e)) s.files.push_back(f);
  romfix::Image img = romfix::Build(s);
  romfix::WriteKitEdition(out.string(), ed.code, ed.folder, img, map);
}

void Build(const std::string &outDir) {
  for (uint32_t e = 0; e < 2; e++) BuildEdition(fs::path(outDir), e);
  const fs::path seeds = fs::path(outDir) / "seeds" / "e_records";
  fs::create_directories(seeds);
  for (const Seed &s : RecordsSeeds())
    if (!romfix::WriteFile((seeds / s.name).string(), s.bytes))
      throw std::runtime_error("can't write the seed " + s.name);
  const fs::path eventSeeds = fs::path(outDir) / "seeds" / "e_mapevents";
  fs::create_directories(eventSeeds);
  for (const Seed &s : MapEventsSeeds())
    if (!romfix::WriteFile((eventSeeds / s.name).string(), s.bytes))
      throw std::runtime_error("can't write the seed " + s.name);
  for (const auto &[entry, list] : {std::pair<const char *, std::vector<Seed>>{"e_voskel", VoskelSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_trainer", TrainerSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_daycare", DaycareSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_bag", BagSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_mapobjsave", MapObjectsSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_terrain", TerrainSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_script", ScriptSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_fieldcmds", FieldCmdsSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_encounters", EncountersSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_area", AreaSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_landdata", LandDataSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_lights", LightsSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_texanim", TexAnimSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_photo", PhotoSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_fieldlink", FieldLinkSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_script_link", ScriptLinkSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_phonebook", PhoneBookSeeds()},
                                     std::pair<const char *, std::vector<Seed>>{"e_companion_rules", CompanionRulesSeeds()}}) {
    const fs::path dir = fs::path(outDir) / "seeds" / entry;
    fs::create_directories(dir);
    for (const Seed &s : list)
      if (!romfix::WriteFile((dir / s.name).string(), s.bytes)) throw std::runtime_error("can't write the seed " + s.name);
  }
  const fs::path saveSeeds = fs::path(outDir) / "seeds" / "e_save";
  fs::create_directories(saveSeeds);
  Bytes filled = FilledSaveFile();
  filled.resize(kFilledSeedBytes);
  if (!romfix::WriteFile((saveSeeds / "filled_game").string(), filled))
    throw std::runtime_error("can't write the seed filled_game");
}

} // namespace
} // namespace ekit

int main(int argc, char **argv) { return romfix::KitMain(argc, argv, "ekit", ekit::Build); }
