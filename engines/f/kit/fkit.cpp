// The synthetic kit of engine F: a ROM image of Ferrion whose main program
// holds every ROM table the engine registers, the map of those tables, a
// game folder (header.bin, the extracted tree, the image) and a library
// root with the edition's folder. The values live in kit_tables.cpp, by the
// table's name.
//   fkit <out-dir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fkit.h"
#include "romfix/sndfix.h"

namespace fs = std::filesystem;

namespace fkit {
namespace {

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x20000;
constexpr uint32_t kSubSize = 0x1000;
constexpr uint32_t kTablesAt = 0x1000;       // the engine's tables in the main program
constexpr uint32_t kSinCosAt = 0x10000;      // the SDK's sine and cosine table
constexpr uint32_t kDecibelAt = 0x14000;     // the sound middleware's decibel table
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in the second program
constexpr uint32_t kAdpcmTablesAt = 0x600;   // and the sound unit's ADPCM tables
constexpr uint32_t kOverlayBase = 0x02100000;
constexpr uint32_t kOverlayStride = 0x1000;
constexpr uint32_t kOverlaySize = 0x400;
constexpr uint32_t kOverlayBss = 0x100;

// Overlay addresses: one page each, except a few pairs that touch, overlap
// or enclose one another for the region cases, and a few in the
// instruction (region 1) and data (region 2) memories.
romfix::Overlay OverlayOf(uint32_t id) {
  romfix::Overlay o;
  o.ramAddr = kOverlayBase + id * kOverlayStride;
  o.ramSize = kOverlaySize;
  o.bssSize = kOverlayBss;
  o.data = romfix::Noise(kSeed + 0x100 + id, 16);
  switch (id) {
  case 1: o.ramAddr = kOverlayBase + 2 * kOverlayStride - kOverlaySize - kOverlayBss; break;  // ends where 2 begins
  case 3: o.ramAddr = kOverlayBase + 4 * kOverlayStride - 0x80; break;                        // overlaps 4
  case 5:  // encloses 6
    o.ramAddr = kOverlayBase + 6 * kOverlayStride - 0x100;
    o.ramSize = 0x800;
    break;
  case 7: o.ramAddr = 0x01FF8000; break;  // region 1
  case 8: o.ramAddr = 0x01FF9000; break;  // region 1, after 7
  case 9: o.ramAddr = 0x027E0000; break;  // region 2
  default: break;
  }
  return o;
}

// The sound driver's and the sound unit's tables in the second program, and
// the middleware's decibel table in the main program.
std::string SoundTables(Bytes *arm9, Bytes *arm7) {
  const romfix::SndTables t = romfix::SndSyntheticTables();
  const Bytes b = romfix::SndDriverTableBytes(t);
  std::memcpy(arm7->data() + kDriverTablesAt, b.data(), b.size());
  struct Item {
    const char *symbol;
    uint32_t size;
  };
  static const Item kItems[] = {{"SNDi_DecibelSquareTable", 256}, {"SNDi_VolumeTable", 724}, {"SNDi_SinTable", 33},
                                {"SNDi_AttackTable", 19},         {"SNDi_ChannelAllocOrder", 16}, {"SNDi_RandomSeed", 4}};
  std::string map;
  uint32_t at = kDriverTablesAt;
  char row[160];
  for (const Item &i : kItems) {
    std::snprintf(row, sizeof row, "copy %s %u -2 0x%X\n", i.symbol, i.size, at);
    map += row;
    at += i.size;
  }
  if (at != kDriverTablesAt + b.size()) throw std::runtime_error("the driver tables' layout changed");
  const Bytes adpcm = romfix::SndAdpcmTableBytes(t);
  if (at > kAdpcmTablesAt || kAdpcmTablesAt + adpcm.size() > arm7->size())
    throw std::runtime_error("the ADPCM tables don't fit the second program");
  std::memcpy(arm7->data() + kAdpcmTablesAt, adpcm.data(), adpcm.size());
  std::snprintf(row, sizeof row, "copy SNDi_AdpcmStepTable 178 -2 0x%X\ncopy SNDi_AdpcmIndexTable 8 -2 0x%X\n",
                kAdpcmTablesAt, kAdpcmTablesAt + 178);
  map += row;
  for (size_t i = 0; i < t.decibel.size(); i++) {
    const uint16_t v = (uint16_t)t.decibel[i];
    (*arm9)[kDecibelAt + 2 * i] = (uint8_t)v;
    (*arm9)[kDecibelAt + 2 * i + 1] = (uint8_t)(v >> 8);
  }
  std::snprintf(row, sizeof row, "copy SNDi_DecibelTable %u -1 0x%X\n", (unsigned)(2 * t.decibel.size()), kDecibelAt);
  return map + row;
}

bool WriteText(const fs::path &p, const std::string &text) {
  return romfix::WriteFile(p.string(), Bytes(text.begin(), text.end()));
}

// The extracted tree, header.bin and the image into a game folder.
void WriteFolder(const fs::path &dir, const romfix::Image &img, const std::string &romName) {
  fs::create_directories(dir);
  for (const auto &[path, data] : img.files) {
    fs::path p = dir / path;
    fs::create_directories(p.parent_path());
    if (!romfix::WriteFile(p.string(), data)) throw std::runtime_error("can't write " + p.string());
  }
  if (!romfix::WriteFile((dir / "header.bin").string(), img.headerBin) ||
      !romfix::WriteFile((dir / romName).string(), img.rom))
    throw std::runtime_error("can't write into " + dir.string());
}

// The SDK's sine table, 4096 pairs of sine and cosine with 12 fraction
// bits: the wipes' tangents read it.
std::string SinCosTable(romfix::Bytes *arm9) {
  for (uint32_t i = 0; i < 4096; i++) {
    const double a = i * 2 * M_PI / 4096;
    const int16_t v[2] = {(int16_t)std::trunc(std::sin(a) * 4096), (int16_t)std::trunc(std::cos(a) * 4096)};
    std::memcpy(arm9->data() + kSinCosAt + 4 * i, v, 4);
  }
  char row[96];
  std::snprintf(row, sizeof row, "copy FX_SinCosTable_ %u -1 0x%X\n", 4096u * 4, kSinCosAt);
  return row;
}

void Build(const fs::path &out) {
  romfix::Spec s;
  s.title = kTitle;
  s.code = kCode;
  s.seed = kSeed;
  s.arm9 = romfix::Noise(kSeed, kMainSize);
  s.arm9Load = kMainLoad;
  s.arm7 = romfix::Noise(kSeed + 1, kSubSize);
  std::string map = std::string("# Engine F's kit: the ROM tables of ") + kCode + "\ngame " + kCode + "\n";
  map += SoundTables(&s.arm9, &s.arm7);
  uint32_t at = kTablesAt;
  for (const Table &t : Tables()) {
    if (at + t.bytes.size() > kMainSize) throw std::runtime_error("the tables don't fit the main program");
    std::memcpy(s.arm9.data() + at, t.bytes.data(), t.bytes.size());
    char row[200];
    std::snprintf(row, sizeof row, "row %s -1 0x%08X 0x%08X %s\n", t.name.c_str(), kMainLoad + at,
                  kMainLoad + at + (uint32_t)t.bytes.size(), t.layout.c_str());
    map += row;
    at = (at + (uint32_t)t.bytes.size() + 15) & ~15u;
  }
  if (at > kSinCosAt) throw std::runtime_error("the tables run into the sine table");
  map += SinCosTable(&s.arm9);
  for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id));
  for (const romfix::File &f : Files()) s.files.push_back(f);
  romfix::Image img = romfix::Build(s);
  const std::string code = kCode;
  if (!romfix::WriteFile((out / (code + ".vhx")).string(), img.rom) || !WriteText(out / (code + ".map"), map))
    throw std::runtime_error("can't write into " + out.string());
  WriteFolder(out / "game" / code, img, code + ".vhx");
  WriteFolder(out / "root" / kFolder, img, std::string(kFolder) + ".vhx");
}

} // namespace
} // namespace fkit

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fkit OUT-DIR\n");
    return 1;
  }
  try {
    fs::create_directories(argv[1]);
    fkit::Build(argv[1]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "fkit: %s\n", e.what());
    return 1;
  }
  return 0;
}
