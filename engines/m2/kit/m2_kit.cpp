// The synthetic kit of engine M2: for each edition a ROM image whose main
// program holds every ROM table this engine registers, the map of those
// tables, a game folder (header.bin, the extracted tree, the image) and a
// library root with both editions' folders. Every value lives here, by the
// table's name.
//   m2kit <out-dir>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "romfix/sndfix.h"

namespace {

namespace fs = std::filesystem;
using romfix::Bytes;

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x4000;
constexpr uint32_t kSubSize = 0x1000;     // the second program
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in it
constexpr uint32_t kMiddlewareAt = 0x3800;  // the sound middleware's decibel table in the main program
constexpr uint32_t kTablesAt = 0x1000;  // the first table's offset in the main program
constexpr uint32_t kOverlays = 344;
constexpr uint32_t kArchives = 308;
constexpr uint32_t kOverlayBase = 0x02100000;
constexpr uint32_t kOverlayStride = 0x1000;
constexpr uint32_t kOverlaySize = 0x400;
constexpr uint32_t kOverlayBss = 0x100;

struct Edition {
  const char *code;
  const char *title;
  const char *folder;  // the launcher's folder name
  uint32_t seed;
  uint32_t heapQvt[2], heapQvw[2];  // root sizes, doubled by the engine
  uint32_t battleOvls[3];           // the row's last battle overlay, the two non-battle ones
};

const Edition kEditions[] = {
    {"KXCO", "SYNTH M2 KAV", "Voskel Morvane 2", 0x4B415600, {0x80000, 0x100000}, {0x60000, 0xC0000}, {166, 300, 301}},
    {"KXDO", "SYNTH M2 KEV", "Voskel Lunvane 2", 0x4B455600, {0x80000, 0x100000}, {0x60000, 0xC0000}, {165, 302, 303}},
};

// The common year's days before each month.
const uint16_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Archive n's path: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

// Overlay addresses: one page each, except a few pairs that touch, overlap
// or enclose one another for the collision cases, and one each in the
// instruction and data tightly-coupled memories. 12 and 27 meet nothing.
romfix::Overlay OverlayOf(uint32_t id, uint32_t seed) {
  romfix::Overlay o;
  o.ramAddr = kOverlayBase + id * kOverlayStride;
  o.ramSize = kOverlaySize;
  o.bssSize = kOverlayBss;
  o.data = romfix::Noise(seed + id, 16);
  switch (id) {
  case 1: o.ramAddr = kOverlayBase + 2 * kOverlayStride - kOverlaySize - kOverlayBss; break;  // ends where 2 begins
  case 3: o.ramAddr = kOverlayBase + 4 * kOverlayStride - 0x80; break;                        // overlaps 4
  case 5:  // encloses 6
    o.ramAddr = kOverlayBase + 6 * kOverlayStride - 0x100;
    o.ramSize = 0x800;
    break;
  case 7: o.ramAddr = 0x01FF8000; break;  // instruction memory
  case 8: o.ramAddr = 0x027E0000; break;  // data memory
  default: break;
  }
  return o;
}

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

std::vector<Table> TablesOf(const Edition &e) {
  std::vector<Table> t;
  Bytes qvt, qvw, paths, days, remaps, battle;
  for (int i = 0; i < 2; i++) {
    Add32(qvt, e.heapQvt[i]);
    Add32(qvt, 0);
    Add32(qvw, e.heapQvw[i]);
    Add32(qvw, 0);
  }
  for (uint32_t n = 0; n < kArchives; n++) {
    std::string p = ArchivePath(n);
    Bytes slot(8, 0);
    std::memcpy(slot.data(), p.data(), p.size() < 7 ? p.size() : 7);
    paths.insert(paths.end(), slot.begin(), slot.end());
  }
  for (uint16_t d : kDaysBeforeMonth) {
    days.push_back((uint8_t)d);
    days.push_back((uint8_t)(d >> 8));
  }
  // Starts with kind 0: nothing is remapped. The entries behind it (never
  // walked) carry values, so a fill is seen.
  for (uint32_t i = 0; i < 5; i++) {
    Add32(remaps, i ? 0x0200u >> (i - 1) : 0x0200u);  // keys A
    Add32(remaps, 0x0001u << i);                       // keys B
    for (uint8_t b : {uint8_t(i ? 1 + (i - 1) % 3 : 0), uint8_t(0), uint8_t(0), uint8_t(0)}) remaps.push_back(b);
  }
  for (uint32_t v : e.battleOvls) Add32(battle, v);
  t.push_back({"main_HEAP_SETUP_QVT", "u32", qvt});
  t.push_back({"main_HEAP_SETUP_QVW", "u32", qvw});
  t.push_back({"main_VARC_PATH_LIST", "u8", paths});
  t.push_back({"rtc_cache_sDaysBeforeMonth", "u16", days});
  t.push_back({"config_sKeyRemaps", "u32*2,u8*4", remaps});
  t.push_back({"qzgame_battleOvls", "u32", battle});
  return t;
}

// The second processor driver's tables, which the host's driver reads from
// machine data: placed in the second program, copied by the fill.
std::string DriverTables(Bytes *arm7) {
  const Bytes b = romfix::SndDriverTableBytes(romfix::SndSyntheticTables());
  std::memcpy(arm7->data() + kDriverTablesAt, b.data(), b.size());
  struct Item {
    const char *symbol;
    uint32_t size;
  };
  static const Item kItems[] = {{"SNDi_DecibelSquareTable", 256}, {"SNDi_VolumeTable", 724}, {"SNDi_SinTable", 33},
                                {"SNDi_AttackTable", 19},         {"SNDi_ChannelAllocOrder", 16}, {"SNDi_RandomSeed", 4}};
  std::string map;
  uint32_t at = kDriverTablesAt;
  for (const Item &i : kItems) {
    char row[160];
    std::snprintf(row, sizeof row, "copy %s %u -2 0x%X\n", i.symbol, i.size, at);
    map += row;
    at += i.size;
  }
  if (at != kDriverTablesAt + b.size()) throw std::runtime_error("the driver tables' layout changed");
  return map;
}

// The sound middleware's decibel table, which it reads from machine data:
// placed in the main program, copied by the fill.
std::string MiddlewareTables(Bytes *arm9) {
  const romfix::SndTables t = romfix::SndSyntheticTables();
  for (size_t i = 0; i < t.decibel.size(); i++) {
    const uint16_t v = (uint16_t)t.decibel[i];
    (*arm9)[kMiddlewareAt + 2 * i] = (uint8_t)v;
    (*arm9)[kMiddlewareAt + 2 * i + 1] = (uint8_t)(v >> 8);
  }
  char row[80];
  std::snprintf(row, sizeof row, "copy SNDi_DecibelTable %u -1 0x%X\n", (unsigned)(2 * t.decibel.size()), kMiddlewareAt);
  return row;
}

// Archive 0: a few members, so the game's folder has a file tree.
Bytes ArchiveZero(uint32_t seed) { return romfix::Varc({romfix::Noise(seed, 64), {}, romfix::Noise(seed + 1, 100)}); }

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

void Build(const fs::path &out) {
  for (const Edition &e : kEditions) {
    romfix::Spec s;
    s.title = e.title;
    s.code = e.code;
    s.seed = e.seed;
    s.arm9 = romfix::Noise(e.seed, kMainSize);
    s.arm9Load = kMainLoad;
    s.arm7 = romfix::Noise(e.seed + 1, kSubSize);
    std::string map = std::string("# Engine M2's kit: the ROM tables of ") + e.code + "\ngame " + e.code + "\n";
    map += DriverTables(&s.arm7);
    map += MiddlewareTables(&s.arm9);
    uint32_t at = kTablesAt;
    for (const Table &t : TablesOf(e)) {
      std::memcpy(s.arm9.data() + at, t.bytes.data(), t.bytes.size());
      char row[200];
      std::snprintf(row, sizeof row, "row %s -1 0x%08X 0x%08X %s\n", t.name.c_str(), kMainLoad + at,
                    kMainLoad + at + (uint32_t)t.bytes.size(), t.layout.c_str());
      map += row;
      at = (at + (uint32_t)t.bytes.size() + 15) & ~15u;
    }
    if (at > kMainSize) throw std::runtime_error("the tables don't fit the main program");
    for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, e.seed + 0x100));
    s.files = {{ArchivePath(0), ArchiveZero(e.seed + 2)}};
    romfix::Image img = romfix::Build(s);
    std::string code = e.code;
    if (!romfix::WriteFile((out / (code + ".vhx")).string(), img.rom) || !WriteText(out / (code + ".map"), map))
      throw std::runtime_error("can't write into " + out.string());
    WriteFolder(out / "game" / code, img, code + ".vhx");
    WriteFolder(out / "root" / e.folder, img, std::string(e.folder) + ".vhx");
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: m2kit OUT-DIR\n");
    return 1;
  }
  try {
    fs::create_directories(argv[1]);
    Build(argv[1]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "m2kit: %s\n", e.what());
    return 1;
  }
  return 0;
}
