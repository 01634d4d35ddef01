// What every engine's synthetic kit writes alike.
#include "romfix/kitfix.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "romfix/sndfix.h"

namespace fs = std::filesystem;

namespace romfix {

// The table goes in through memcpy with no bounds check, so arm9 must already reach at + 16384
// bytes. Entry i is i 4096ths of a turn, sine first: entry 1024, a quarter turn, holds 4096 and 0.
std::string SinCosTable(Bytes *arm9, uint32_t at) {
  for (uint32_t i = 0; i < 4096; i++) {
    const double a = i * 2 * M_PI / 4096;
    // The cut is toward zero, not to the nearest: entry 1 has a sine of 6.28, stored as 6, and a
    // cosine of 4095.995, stored as 4095. Rounding instead would change the table's bytes.
    const int16_t v[2] = {(int16_t)std::trunc(std::sin(a) * 4096), (int16_t)std::trunc(std::cos(a) * 4096)};
    std::memcpy(arm9->data() + at + 4 * i, v, 4);
  }
  char row[96];
  // Rows for the main program carry -1 and those for the second program -2; the address is the
  // offset within that program.
  std::snprintf(row, sizeof row, "copy FX_SinCosTable_ %u -1 0x%X\n", 4096u * 4, at);
  return row;
}

// Angles are in 65536ths of a turn, rounded to the nearest. The loop includes 128, so the ratio 1
// has its own entry: 45 degrees, 8192. That makes 129 entries, the count the row below must
// repeat.
std::string AtanIdxTable(Bytes *arm9, uint32_t at) {
  for (uint32_t i = 0; i <= 128; i++) {
    const int16_t v = (int16_t)std::lround(std::atan(i / 128.0) * 65536 / (2 * M_PI));
    std::memcpy(arm9->data() + at + 2 * i, &v, 2);
  }
  char row[96];
  std::snprintf(row, sizeof row, "copy FX_AtanIdxTable_ %u -1 0x%X\n", 129u * 2, at);
  return row;
}

// The values are running sums for a year with a 28-day February: March starts after 31 + 28 = 59
// days.
std::string DayOfYearTable(Bytes *arm9, uint32_t at) {
  static const uint32_t kDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  std::memcpy(arm9->data() + at, kDays, sizeof kDays);
  char row[96];
  std::snprintf(row, sizeof row, "copy sDayOfYear %u -1 0x%X\n", (unsigned)sizeof kDays, at);
  return row;
}

// The driver's tables are copied as one block and only then divided into rows, so kItems must
// follow the order in which SndDriverTableBytes lays them out. The sizes add up to 1052 bytes.
std::string SndDriverTableRows(Bytes *arm7, uint32_t driverAt, uint32_t adpcmAt) {
  const SndTables t = SndSyntheticTables();
  const Bytes b = SndDriverTableBytes(t);
  std::memcpy(arm7->data() + driverAt, b.data(), b.size());
  struct Item {
    const char *symbol;
    uint32_t size;
  };
  static const Item kItems[] = {{"SNDi_DecibelSquareTable", 256}, {"SNDi_VolumeTable", 724}, {"SNDi_SinTable", 33},
                                {"SNDi_AttackTable", 19},         {"SNDi_ChannelAllocOrder", 16}, {"SNDi_RandomSeed", 4}};
  std::string map;
  uint32_t at = driverAt;
  char row[160];
  for (const Item &i : kItems) {
    std::snprintf(row, sizeof row, "copy %s %u -2 0x%X\n", i.symbol, i.size, at);
    map += row;
    at += i.size;
  }
  // Only the total is compared: a table that grew would be caught here, but two that swapped
  // places would still pass, with rows naming the wrong bytes.
  if (at != driverAt + b.size()) throw std::runtime_error("the driver tables' layout changed");
  const Bytes adpcm = SndAdpcmTableBytes(t);
  // The ADPCM tables must come after the driver's block; starting exactly at its end is allowed.
  if (at > adpcmAt || adpcmAt + adpcm.size() > arm7->size())
    throw std::runtime_error("the ADPCM tables don't fit the second program");
  std::memcpy(arm7->data() + adpcmAt, adpcm.data(), adpcm.size());
  // The index table follows the 89 step sizes of two bytes each, hence the 178.
  std::snprintf(row, sizeof row, "copy SNDi_AdpcmStepTable 178 -2 0x%X\ncopy SNDi_AdpcmIndexTable 8 -2 0x%X\n",
                adpcmAt, adpcmAt + 178);
  return map + row;
}

std::string SndDecibelTableRow(Bytes *arm9, uint32_t at) {
  const SndTables t = SndSyntheticTables();
  for (size_t i = 0; i < t.decibel.size(); i++) {
    // The cast keeps the low 16 bits, so a negative level is stored in two's complement, low byte
    // first.
    const uint16_t v = (uint16_t)t.decibel[i];
    (*arm9)[at + 2 * i] = (uint8_t)v;
    (*arm9)[at + 2 * i + 1] = (uint8_t)(v >> 8);
  }
  char row[96];
  std::snprintf(row, sizeof row, "copy SNDi_DecibelTable %u -1 0x%X\n", (unsigned)(2 * t.decibel.size()), at);
  return row;
}

// The second address in the row is exclusive. With at = 0x100 and 20 bytes, the row runs from load
// + 0x100 to load + 0x114 and 0x120 is returned, which the caller passes as the next `at`. The
// program must already be large enough, since nothing here grows it.
uint32_t PutTableRow(Bytes *arm9, uint32_t load, uint32_t at, const std::string &name, const std::string &layout,
                     const Bytes &bytes, std::string *map) {
  std::memcpy(arm9->data() + at, bytes.data(), bytes.size());
  // The name and layout are any length: only the addresses go through a buffer.
  char span[40];
  std::snprintf(span, sizeof span, " -1 0x%08X 0x%08X ", load + at, load + at + (uint32_t)bytes.size());
  *map += "row " + name + span + layout + "\n";
  return (at + (uint32_t)bytes.size() + 15) & ~15u;
}

Overlay KitOverlay(uint32_t id, uint32_t seed) {
  constexpr uint32_t kBase = 0x02100000, kStride = 0x1000, kSize = 0x400, kBss = 0x100;
  Overlay o;
  o.ramAddr = kBase + id * kStride;
  o.ramSize = kSize;
  o.bssSize = kBss;
  o.data = Noise(seed + id, 16);
  // A page holds 0x500 bytes in use, 0x400 and the BSS. Overlay 1 moves up to 0x02101B00 so that
  // its BSS ends at 0x02102000, overlay 2's start. Overlay 3 starts 0x80 below overlay 4 and runs
  // into it. Overlay 5 spans 0x02105F00 to 0x02106800, round overlay 6's 0x02106000 to 0x02106500.
  switch (id) {
  case 1: o.ramAddr = kBase + 2 * kStride - kSize - kBss; break;
  case 3: o.ramAddr = kBase + 4 * kStride - 0x80; break;
  case 5:
    o.ramAddr = kBase + 6 * kStride - 0x100;
    o.ramSize = 0x800;
    break;
  default: break;
  }
  return o;
}

// Archive 57 becomes a/0/5/7 and 137 a/1/3/7. The first part is not reduced to one digit, so from
// 1000 on the path outgrows the seven characters of a slot.
std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

Bytes ArchivePathSlots(uint32_t count) {
  Bytes paths;
  for (uint32_t n = 0; n < count; n++) {
    const std::string p = ArchivePath(n);
    Bytes slot(8, 0);
    // At most seven characters are copied into the zeroed slot, so its eighth byte stays the NUL.
    std::memcpy(slot.data(), p.data(), p.size() < 7 ? p.size() : 7);
    paths.insert(paths.end(), slot.begin(), slot.end());
  }
  return paths;
}

Bytes HeapSetupRows(const uint32_t (&sizes)[2]) {
  Bytes b;
  for (uint32_t size : sizes)
    for (uint32_t v : {size, 0u})
      for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
  return b;
}

bool WriteText(const std::string &path, const std::string &text) {
  return WriteFile(path, Bytes(text.begin(), text.end()));
}

// The paths in img.files must be relative: joining an absolute one to `d` would drop the folder
// and write elsewhere. The filesystem calls throw too, and their error derives from
// std::runtime_error like the ones thrown here.
void WriteGameFolder(const std::string &dir, const Image &img, const std::string &romName) {
  const fs::path d(dir);
  fs::create_directories(d);
  for (const auto &[path, data] : img.files) {
    fs::path p = d / path;
    fs::create_directories(p.parent_path());
    if (!WriteFile(p.string(), data)) throw std::runtime_error("can't write " + p.string());
  }
  if (!WriteFile((d / "header.bin").string(), img.headerBin) || !WriteFile((d / romName).string(), img.rom))
    throw std::runtime_error("can't write into " + dir);
}

// Nothing here makes `out` before the first three files are written into it; KitMain does so
// before it calls the builder. A failure stops at once and leaves what was already written.
void WriteKitEdition(const std::string &out, const std::string &code, const std::string &folder, const Image &img,
                     const std::string &map) {
  const fs::path o(out);
  if (!WriteFile((o / (code + ".vhx")).string(), img.rom) || !WriteText((o / (code + ".map")).string(), map) ||
      !WriteText((o / (code + ".sha1")).string(), img.sha1 + "\n"))
    throw std::runtime_error("can't write into " + out);
  WriteGameFolder((o / "game" / code).string(), img, code + ".vhx");
  WriteGameFolder((o / "root" / folder).string(), img, folder + ".vhx");
}

int KitMain(int argc, char **argv, const char *name, void (*build)(const std::string &out)) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT-DIR\n", name);
    return 1;
  }
  // The builder returns nothing, so throwing is its way to report a failure. Making the folder is
  // inside the try as well, so a bad path ends in the same message and exit code.
  try {
    fs::create_directories(argv[1]);
    build(argv[1]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  return 0;
}

AreaManLookups AreaManTables() {
  AreaManLookups t;
  // For 0x10 the clear bits number 3 from the top and 4 from the bottom, and the longest run is 4.
  // For 0 the limits of 8 end both scans and all three tables hold 8.
  for (uint32_t v = 0; v < 256; v++) {
    uint8_t top = 0, bottom = 0, run = 0, best = 0;
    while (top < 8 && !(v & (0x80u >> top))) top++;
    while (bottom < 8 && !(v & (1u << bottom))) bottom++;
    for (int i = 0; i < 8; i++) {
      run = (v & (1u << i)) ? 0 : uint8_t(run + 1);
      if (run > best) best = run;
    }
    t.eightMinusLastOneBit.push_back(top);
    t.firstOneBit.push_back(bottom);
    t.maxContinuousZeroBits.push_back(best);
  }
  for (uint32_t n = 0; n <= 8; n++) {
    // The cast drops the bits still above the byte: for n = 3, 0xFF00 >> 3 is 0x1FE0, which leaves
    // 0xE0. The other table gets 0x07. Both have nine entries, so n = 8 gives 0xFF.
    t.bitCountMasks.push_back(uint8_t(0xFF00u >> n));
    t.activeBits.push_back(uint8_t((1u << n) - 1));
  }
  return t;
}

static void Append32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

Bytes VramBankSizeRows() {
  static const uint32_t kKb[9] = {128, 128, 128, 128, 64, 16, 16, 32, 16};
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) {
    Append32(b, 1u << i);
    Append32(b, kKb[i]);
  }
  return b;
}

// In the one-dimensional rows the unit is 32 shifted left by the control value's bits 20-21:
// 0x200010 gives 32 << 2 = 128.
Bytes ObjMappingBoundaryRows() {
  // One-dimensional 32, 64, 128 and 256 KB, then two-dimensional.
  static const uint32_t kRows[5][2] = {{0x10, 32}, {0x100010, 64}, {0x200010, 128}, {0x300010, 256}, {0, 32}};
  Bytes b;
  for (const auto &r : kRows) {
    Append32(b, r[0]);
    Append32(b, r[1]);
  }
  return b;
}

namespace {

void Push32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// Positions written as 20 + x are offsets x within the texture block, which fills the file from
// byte 20 to its end at 140. Bytes not set here stay zero, which also pads the name.
Bytes CaptureTexHeader() {
  Bytes b(140, 0);
  auto put16 = [&](size_t at, uint32_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
  std::memcpy(&b[0], "BTX0", 4);
  put16(4, 0xFEFF);
  put16(6, 1);
  put32(8, 140);
  put16(12, 16);
  put16(14, 1);
  put32(16, 20);           // the texture block
  std::memcpy(&b[20], "TEX0", 4);
  put32(24, 120);
  // 0x3000 units of 8 bytes are 0x18000 bytes, as much as 256 x 192 texels of two bytes.
  put16(20 + 12, 0x3000);  // 0x18000 bytes in 8-byte units
  put32(20 + 20, 124);     // the image: past the file, never read
  b[20 + 60 + 1] = 1;      // the names: one entry
  put16(20 + 60 + 6, 16);
  b[20 + 60 + 8 + 1] = 1;  // the tree: the root leads to node 1, entry 0
  put16(20 + 60 + 16, 8);
  put16(20 + 60 + 18, 12);
  // Format 7 is direct colour, and each size code of 5 stands for 8 << 5 = 256 texels.
  put32(20 + 60 + 20, (7u << 26) | (5u << 23) | (5u << 20));
  std::memcpy(&b[20 + 60 + 28], "capture", 7);
  return b;
}

} // namespace

G3dKitTables G3dTables() {
  G3dKitTables t;
  // Fixed point with 12 fraction bits: 5461 is 4/3, 4096 is 1 and 0x400000 is 1024.
  for (int32_t v : {0, 0, 0, 5461, 0, 4096, 0x400000, 0}) Push32(t.projection, (uint32_t)v);
  t.light = Bytes{0x00, 0x00, 0x01, 0xF0, 0x00, 0x00, 0xFF, 0x7F};
  for (int32_t v : {0, 0, 0x40000, 0, 4096, 0, 0, 0, 0}) Push32(t.lookAt, (uint32_t)v);
  t.captureHeader = CaptureTexHeader();
  for (uint32_t i = 0; i < 4; i++) {
    Push32(t.captureBanks, 1u << i);
    Push32(t.captureBanks, i);
    Push32(t.captureBanks, 0);  // the program's address
  }
  for (uint32_t f : {3u, 2u, 4u, 1u, 6u, 7u, 3u, 3u}) Push32(t.pixelFormats, f);
  for (uint32_t n = 0; n < 8; n++) {
    Push32(t.sizeCodes, n);
    Push32(t.sizeCodes, n);
  }
  for (int row = 0; row < 9; row++) {
    int16_t v[4] = {4096, -4096, -4096, 4096};
    // Both shapes are 8192 high; row 2 runs from 0 to 8192 instead of -4096 to 4096, so the quad
    // is moved up, not resized. The other rows repeat row 0.
    if (row == 2) v[0] = 8192, v[1] = 0;
    for (int16_t x : v) {
      t.geomQuads.push_back((uint8_t)x);
      t.geomQuads.push_back((uint8_t)(x >> 8));
    }
  }
  Bytes &c = t.sceneConfig;
  auto add16 = [&](uint16_t v) { c.push_back((uint8_t)v), c.push_back((uint8_t)(v >> 8)); };
  add16(256), add16(192);
  for (int32_t v : {4096, 4096, 4096}) Push32(c, (uint32_t)v);
  add16(0x7FFF), add16(0x7FFF), add16(0), add16(0);
  c.insert(c.end(), {1, 0, 0, 0});
  return t;
}

std::vector<File> IssArchives(const IssKit &k) {
  auto add16 = [](Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto add32 = [&](Bytes &b, uint32_t v) {
    add16(b, v);
    add16(b, v >> 16);
  };
  // The record count is a single byte, so at most 255 types fit. Records of three bytes follow
  // without padding.
  Bytes info{uint8_t(k.types.size())};
  for (auto [bgm, type] : k.types) {
    add16(info, bgm);
    info.push_back(type);
  }
  // A city unit takes 40 bytes: zone and a zero halfword, three position words, six volumes, then
  // the same six distances for each of the three axes.
  auto city = [&](uint16_t zone, int32_t x) {
    Bytes b;
    add16(b, zone);
    add16(b, 0);
    add32(b, (uint32_t)x), add32(b, 0), add32(b, 0);
    for (uint8_t v : {0, 20, 50, 80, 110, 127}) b.push_back(v);
    for (int axis = 0; axis < 3; axis++)
      for (uint8_t d : {40, 32, 24, 16, 8, 2}) b.push_back(d);
    return b;
  };
  auto zone = [&](uint16_t z, uint16_t on, uint16_t off, uint16_t frames) {
    Bytes b;
    for (uint16_t v : {z, on, off, frames}) add16(b, v);
    return b;
  };
  // The four pitches and four tempos end at byte 20 and zeros fill the record to 28. Everything
  // added is two bytes wide, so the loop meets 28 exactly.
  auto dungeon = [&](uint16_t z, std::initializer_list<int16_t> pitch, std::initializer_list<uint16_t> tempo) {
    Bytes b;
    add16(b, z);
    add16(b, 0);
    for (int16_t v : pitch) add16(b, (uint16_t)v);
    for (uint16_t v : tempo) add16(b, v);
    while (b.size() < 28) add16(b, 0);
    return b;
  };
  // Switch i gets the mask 1 << i, its own track. The zone count is one byte at offset 24, so the
  // zone numbers after it lie at odd offsets and must be read bytewise.
  auto set = [&](uint32_t bgm, uint16_t fade, std::initializer_list<uint16_t> zones) {
    Bytes b;
    add32(b, bgm);
    for (uint32_t i = 0; i < 9; i++) add16(b, (uint16_t)(1u << i));
    add16(b, fade);
    b.push_back((uint8_t)zones.size());
    for (uint16_t z : zones) add16(b, z);
    return b;
  };
  Bytes sound3d;
  add32(sound3d, k.sound3dBgm);
  // Bits 4-7 select the tracks to silence.
  add16(sound3d, 0x00F0);
  add16(sound3d, 0);
  return {{ArchivePath(k.infoArc), Varc({info})},
          {ArchivePath(k.cityArc), Varc({city(10, 0), city(11, 100)})},
          {ArchivePath(k.zoneArc),
           Varc({zone(20, 0x00FF, 0xFF00, 4), zone(21, 0x0F0F, 0xF0F0, 4), zone(22, 0x00FF, 0xFF00, 8)})},
          {ArchivePath(k.dungeonArc), Varc({dungeon(30, {0, 64, -64, 128}, {256, 240, 272, 200}),
                                            dungeon(31, {8, 16, 24, 32}, {250, 260, 270, 280})})},
          {ArchivePath(k.switchArc), Varc({set(k.switchBgmA, 10, {40, 41}), set(k.switchBgmB, 0, {42})})},
          {ArchivePath(k.sound3dArc), Varc({sound3d})}};
}

} // namespace romfix
