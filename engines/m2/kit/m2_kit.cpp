// The synthetic kit of engine M2: for each edition a ROM image whose main
// program holds every ROM table this engine registers, the map of those
// tables, a game folder (header.bin, the extracted tree, the image) and a
// library root with both editions' folders. Every value lives here, by the
// table's name.
//   m2kit <out-dir>
#include <cmath>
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
constexpr uint32_t kMainSize = 0xC000;
constexpr uint32_t kSinCosAt = 0x8000;  // the SDK's sine and cosine table in it
constexpr uint32_t kSubSize = 0x1000;     // the second program
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in it
constexpr uint32_t kMiddlewareAt = 0x7F00;  // the sound middleware's decibel table in the main program
constexpr uint32_t kTablesAt = 0x1000;  // the first table's offset in the main program
constexpr uint32_t kOverlays = 344;
constexpr uint32_t kArchives = 308;
constexpr uint32_t kMessageArchive = 2;
constexpr uint32_t kFontArchive = 23;
constexpr uint32_t kMonthFile = 480;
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

// The save descriptors: the main image where the host's check expects it,
// and the extra images packed after its second copy, clear of the outside
// stores at 0x7E000. There is no room for every extra image twice: only the
// battle examination and image 20 keep a second copy.
Bytes SaveDescriptor(uint32_t count, uint32_t copy1, uint32_t copy2, uint32_t area, uint32_t magic) {
  Bytes b;
  for (uint32_t v : {0u, count, copy1, copy2, area, magic}) Add32(b, v);  // the table pointer is the program's
  return b;
}
Bytes MainSaveDescriptor() { return SaveDescriptor(73, 0, 0x26000, 0x26000, 0x31053527); }
Bytes ExtraSaveDescriptors() {
  static const uint32_t kUsed[21] = {0x1914, 0x1914, 0x1914, 0x1914, 0x2714, 0x614, 0x17D14,
                                     0x6314, 0x1614, 0x514,  0x514,  0x514,  0x514, 0x514,
                                     0x514,  0x514,  0x514,  0x1314, 0x1314, 0x1314, 0x114};
  Bytes b;
  uint32_t at = 0x4C000;
  for (uint32_t id = 0; id < 21; id++) {
    uint32_t area = (kUsed[id] + 0xFF) & ~0xFFu;
    bool two = id == 5 || id == 20;
    Bytes d = SaveDescriptor(1, at, two ? at + area : at, area, 0x31053527);
    b.insert(b.end(), d.begin(), d.end());
    at += two ? 2 * area : area;
  }
  return b;
}

// The main image's 73 block sizes, in block order.
const std::vector<uint32_t> kMainBlocks = {
    992,  4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080,
    4080, 4080, 4080, 4080, 4080, 4080, 2540, 1332, 176,  168,  4920, 1988, 3412, 146,  1624, 2708, 428,  1004, 92,
    480,  168,  1120, 5120, 676,  224,  844,  1246, 248,  764,  148,  860,  468,  480,  240,  436,  1244, 52,   60,
    428,  2960, 172,  2128, 644,  16,   168,  364,  128,  252,  5800, 1174, 96,   252,  996,  240};

// A new game saved once: both copies whole in an otherwise erased file,
// the trainer record's region and edition set, every other block zero.
Bytes SavedNewGame(uint8_t edition) {
  std::vector<Bytes> blocks(kMainBlocks.size());
  blocks[27] = Bytes(176, 0);
  blocks[27][4 + 26] = 2;
  blocks[27][4 + 27] = edition;
  Bytes file(0x80000, 0xFF);
  const Bytes copy = romfix::SaveCopy(kMainBlocks, blocks, 0x31053527, 1);
  if (copy.size() != 0x25FA4) throw std::runtime_error("the main image's used size changed");
  for (uint32_t at : {0u, 0x26000u}) std::copy(copy.begin(), copy.end(), file.begin() + at);
  return file;
}

// The area manager's byte tables follow from their definitions: free units
// at a byte's top (from bit 7 down), at its bottom, and its longest free run.
std::vector<Table> AreaTables() {
  Bytes top, bottom, longest;
  for (uint32_t v = 0; v < 256; v++) {
    uint8_t t = 0, b = 0, run = 0, best = 0;
    while (t < 8 && !(v & (0x80u >> t))) t++;
    while (b < 8 && !(v & (1u << b))) b++;
    for (int i = 0; i < 8; i++) {
      run = (v & (1u << i)) ? 0 : uint8_t(run + 1);
      if (run > best) best = run;
    }
    top.push_back(t);
    bottom.push_back(b);
    longest.push_back(best);
  }
  return {{"area_man_sEightMinusLastOneBit", "u8", top},
          {"area_man_sFirstOneBit", "u8", bottom},
          {"area_man_sMaxContinuousZeroBits", "u8", longest}};
}

// The unaccented letter of each code 0xC0-0xFF (the Latin-1 letters), 0
// where there is none.
Bytes AccentTable() {
  const char *plain = "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
  Bytes b(plain, plain + 64);
  return b;
}

// The characters of packed codes 0x100-0x131.
Bytes PackedCharTable() {
  Bytes b;
  for (uint32_t i = 0; i < 50; i++) {
    b.push_back((uint8_t)(0x10 + i));
    b.push_back(0x30);
  }
  return b;
}

// The message archive's files: 0 in two languages, 1 and 5 in one, the
// month names at 480; the files between are empty.
std::vector<uint16_t> Text(const char *ascii) { return std::vector<uint16_t>(ascii, ascii + std::strlen(ascii)); }

Bytes MessageArchive() {
  std::vector<std::vector<uint16_t>> first = {Text("Hello"), {0x48, 0xFFFE, 0x49}, {}, Text("Hello"),
                                               Text("0123456789A")};
  std::vector<std::vector<uint16_t>> second = {Text("Salut"), Text("L2"), {}, Text("Salut"), Text("9876543210Z")};
  std::vector<romfix::Bytes> members = {romfix::MessageFile({first, second}),
                                        romfix::MessageFile({{Text("Only"), Text("One")}})};
  members.resize(kMonthFile);  // files the kit leaves empty
  members[5] = romfix::MessageFile({{Text("Read"), Text("No answer"), Text("Write")}});  // the save-error screen's
  std::vector<std::vector<uint16_t>> months;
  for (const char *m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
    months.push_back(Text(m));
  members.push_back(romfix::MessageFile({months}));
  return romfix::Varc(members);
}

// The built-in system font: 288 glyphs of 8 rows after a 16-byte header
// (glyphs at 16, widths after them, height 8 at byte 13). Glyph g has a
// bar over its top row (0xFC), 0x84 in rows 1-6 and g's low byte in row 7;
// it is 6 pixels wide, glyph 0 is 8.
Bytes SystemFont() {
  constexpr uint32_t kGlyphs = 288, kAt = 16;
  Bytes b(kAt + 9 * kGlyphs, 0);
  b[0] = kAt;
  b[4] = (uint8_t)(kAt + 8 * kGlyphs);
  b[5] = (uint8_t)((kAt + 8 * kGlyphs) >> 8);
  b[13] = 8;
  for (uint32_t g = 0; g < kGlyphs; g++) {
    for (uint32_t r = 0; r < 8; r++) b[kAt + 8 * g + r] = r == 0 ? 0xFC : r == 7 ? (uint8_t)g : 0x84;
    b[kAt + 8 * kGlyphs + g] = g == 0 ? 8 : 6;
  }
  if (b.size() != 2608) throw std::runtime_error("the system font's size changed");
  return b;
}

// ASCII characters outside the printer's ranges: {character, print code}
// with a pad byte; line break, tab, half tab, then glyphs.
Bytes SpecialChars() {
  static const struct {
    uint8_t ch;
    uint16_t code;
  } kRows[16] = {{'\n', 1}, {'\t', 2}, {' ', 3},    {':', 259}, {';', 260}, {'<', 261}, {'=', 262}, {'>', 263},
                 {'?', 264}, {'@', 265}, {'[', 266}, {']', 267}, {'_', 268}, {'~', 269}, {'|', 270}, {'^', 271}};
  Bytes b;
  for (const auto &r : kRows) {
    b.push_back(r.ch);
    b.push_back(0);
    b.push_back((uint8_t)r.code);
    b.push_back((uint8_t)(r.code >> 8));
  }
  return b;
}

// Four 2-bit pixels (leftmost on top) as four 4-bit ones (leftmost lowest)
// in the start-up colours: 1 letter, 2 shadow, 0 background.
Bytes ColourShuffle() {
  const uint8_t colour[4] = {0, 1, 2, 0};
  Bytes b;
  for (uint32_t v = 0; v < 256; v++) {
    uint32_t e = 0;
    for (uint32_t px = 0; px < 4; px++) e |= (uint32_t)colour[(v >> (6 - 2 * px)) & 3] << (4 * px);
    b.push_back((uint8_t)e);
    b.push_back((uint8_t)(e >> 8));
  }
  return b;
}

// The kit's font, member 0 of the font archive: cells of 8 x 16, line
// height 16. Glyph 0 is blank, glyphs 1-95 are ASCII 0x20-0x7E, 96 and 97
// the scan map's 0x110 and 0x120 (the scan map runs 0x100-0x1FF), 98 and 99
// the table map's 0x3000-0x3001. Pixel (x, y) of glyph g is (g + x + y) % 4;
// glyph 41 ('H') instead has a letter-coloured top row and a shadow column
// on its left. Its advance comes from its class g % 4: classes 0-2 advance
// 5, 6 and 7; class 3 has 9 from the hash when g % 8 is 3, and otherwise
// the first overflow group, which holds 10 for g % 16 == 7 and nothing for
// the rest (the default advance 8).
romfix::Bytes KitFont() {
  romfix::FontSpec f;
  f.lineHeight = 16;
  f.defaultAdvance = 8;
  f.cellWidth = 8;
  f.cellHeight = 16;
  f.common[0] = 5;
  f.common[1] = 6;
  f.common[2] = 7;
  f.groups.resize(1);
  for (uint32_t g = 0; g < 100; g++) {
    romfix::FontGlyph glyph;
    glyph.left = (uint8_t)(g % 2);
    glyph.width = 6;
    glyph.advance = g % 4 < 3 ? f.common[g % 4] : g % 8 == 3 ? 9 : g % 16 == 7 ? 10 : 8;  // as the table
    for (uint32_t y = 0; y < 16; y++)
      for (uint32_t x = 0; x < 8; x++)
        glyph.pixels.push_back(g == 0 ? 0 : g == 41 ? (y == 0 ? 1 : x == 0 ? 2 : 0) : (uint8_t)((g + x + y) % 4));
    f.glyphs.push_back(glyph);
    f.classes.push_back((uint8_t)(g % 4));
    if (g % 4 == 3) f.hash[g] = g % 8 == 3 ? 9 : -1;
    if (g % 16 == 7) f.groups[0].push_back({(uint16_t)g, 10});
  }
  f.maps.push_back({0x20, 0x7E, 0, {1}});
  f.maps.push_back({0x100, 0x1FF, 2, {2, 0x110, 96, 0x120, 97}});
  f.maps.push_back({0x3000, 0x3001, 1, {98, 99}});
  return romfix::Font(f);
}

// Number formatting: the full-width digit row (0xA2-0xAB, overflow 0xE2),
// the ASCII row (overflow '?'), the place values by digit count; the
// questionnaire's answer counts and message ids.
std::vector<Table> WordSetTables() {
  Bytes mono, ascii, tens, counts, ids;
  for (uint32_t i = 0; i < 16; i++) {
    uint16_t m = i < 10 ? (uint16_t)(0xA2 + i) : i == 10 ? 0xE2 : 0;
    uint16_t a = i < 10 ? (uint16_t)('0' + i) : i == 10 ? '?' : 0;
    mono.push_back((uint8_t)m);
    mono.push_back((uint8_t)(m >> 8));
    ascii.push_back((uint8_t)a);
    ascii.push_back((uint8_t)(a >> 8));
  }
  uint32_t p = 0;
  for (uint32_t d = 0; d < 11; d++, p = p ? p * 10 : 1) Add32(tens, p);
  for (uint32_t q = 0; q < 30; q++) {
    counts.push_back((uint8_t)(q % 5 + 2));
    for (uint32_t a = 0; a < 17; a++) ids.push_back((uint8_t)(q * 17 + a));
  }
  return {{"wordset_mono_0_9_Q", "u16", mono},
          {"wordset_ascii_0_9_Q", "u16", ascii},
          {"wordset_tenExponents", "u32", tens},
          {"wordset_sAnswerMsgIdCounts", "u8", counts},
          {"wordset_sAnswerMsgIds", "u8", ids}};
}

// VRAM banks A-I: {bank bit, KB}.
Bytes VramBankSizes() {
  static const uint32_t kKb[9] = {128, 128, 128, 128, 64, 16, 16, 32, 16};
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) {
    Add32(b, 1u << i);
    Add32(b, kKb[i]);
  }
  return b;
}

// OBJ character mapping modes and their unit: one-dimensional 32, 64, 128
// and 256 KB, then two-dimensional.
Bytes ObjMappingBoundaries() {
  static const uint32_t kRows[5][2] = {{0x10, 32}, {0x100010, 64}, {0x200010, 128}, {0x300010, 256}, {0, 32}};
  Bytes b;
  for (const auto &r : kRows) {
    Add32(b, r[0]);
    Add32(b, r[1]);
  }
  return b;
}

// Nature n raises stat n / 5 and lowers stat n % 5; equal ones change none.
Bytes NatureTable() {
  Bytes b;
  for (int n = 0; n < 25; n++)
    for (int c = 0; c < 5; c++) b.push_back(n / 5 == n % 5 ? 0 : c == n / 5 ? 1 : c == n % 5 ? 0xFF : 0);
  return b;
}

// The records' maximum kinds and the maxima by kind: the 32-bit records take
// kinds 0-3, the 16-bit ones 4 and 5; records 70 and 166 have kinds past the
// maxima, so they stay 0.
Bytes RecordMaxKinds() {
  Bytes b;
  for (uint32_t r = 0; r < 167; r++) b.push_back(r == 70 ? 6 : r == 166 ? 7 : r < 71 ? r % 4 : 4 + r % 2);
  return b;
}

Bytes RecordMaxima() {
  Bytes b;
  for (uint32_t v : {999999999u, 9999999u, 999999u, 99999u, 9999u, 65535u}) Add32(b, v);
  return b;
}

// {best, today} of the five daily records.
Bytes DailyRecords() {
  Bytes b;
  for (uint16_t r : {10, 11, 12, 13, 14, 15, 16, 17, 80, 81}) {
    b.push_back((uint8_t)r);
    b.push_back((uint8_t)(r >> 8));
  }
  return b;
}

// Friendship changes for 0-99, 100-199 and 200-255, per event.
Bytes FriendshipDeltas() {
  static const int8_t kRows[8][3] = {{5, 3, 2}, {5, 3, 2}, {1, 1, 0}, {3, 2, 1}, {1, 1, 1}, {-1, -1, -1}, {-5, -5, -10}, {-10, -10, -20}};
  Bytes b;
  for (const auto &r : kRows)
    for (int8_t d : r) b.push_back((uint8_t)d);
  return b;
}

// {character file, palette file} pairs counting up from `first`.
Bytes FilePairs(uint32_t count, uint16_t first) {
  Bytes b;
  for (uint32_t i = 0; i < count; i++)
    for (uint16_t v : {uint16_t(first + 2 * i), uint16_t(first + 2 * i + 1)}) {
      b.push_back((uint8_t)v);
      b.push_back((uint8_t)(v >> 8));
    }
  return b;
}

// A curve's rotation keys in degrees (fx32 over 4096), 360 to the turn,
// 65536 angle units to the turn; the camera looks down -z with +y above.
Bytes CurveCameraConstants() {
  Bytes b;
  for (float f : {4096.0f, 360.0f, 65536.0f}) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Add32(b, w);
  }
  for (int32_t v : {0, 0, -4096, 0, 4096, 0}) Add32(b, (uint32_t)v);
  return b;
}

// The 3D system's defaults: a perspective of aspect 4:3 (its angle is set
// at creation), one white light from above, a camera on the Z axis.
Bytes G3DSysProjection() {
  Bytes b;
  for (int32_t v : {0, 0, 0, 5461, 0, 4096, 0x400000, 0}) Add32(b, (uint32_t)v);
  return b;
}
Bytes G3DSysLight() { return Bytes{0x00, 0x00, 0x01, 0xF0, 0x00, 0x00, 0xFF, 0x7F}; }
Bytes G3DSysLookAt() {
  Bytes b;
  for (int32_t v : {0, 0, 0x40000, 0, 4096, 0, 0, 0, 0}) Add32(b, (uint32_t)v);
  return b;
}

// The screen texture's prototype: a texture file of one 256 x 256
// direct-colour texture of 0x18000 bytes whose image lies in VRAM, so the
// file ends after its names.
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
  put16(20 + 12, 0x3000);  // 0x18000 bytes in 8-byte units
  put32(20 + 20, 124);     // the image: past the file, never read
  b[20 + 60 + 1] = 1;      // the names: one entry
  put16(20 + 60 + 6, 16);
  b[20 + 60 + 8 + 1] = 1;  // the tree: the root leads to node 1, entry 0
  put16(20 + 60 + 16, 8);
  put16(20 + 60 + 18, 12);
  put32(20 + 60 + 20, (7u << 26) | (5u << 23) | (5u << 20));
  std::memcpy(&b[20 + 60 + 28], "capture", 7);
  return b;
}

Bytes Vec(int32_t x, int32_t y, int32_t z) {
  Bytes b;
  for (int32_t v : {x, y, z}) Add32(b, (uint32_t)v);
  return b;
}

// Banks A-D with the capture destinations 0-3 at their starts.
Bytes CaptureBanks() {
  Bytes b;
  for (uint32_t i = 0; i < 4; i++) {
    Add32(b, 1u << i);
    Add32(b, i);
    Add32(b, 0);  // the program's address
  }
  return b;
}

// The billboard actors' tables: texture formats by index (format 3, 16
// colours, at index 0); size codes by exponent; quad corners by geometry
// origin (row 0 a unit quad round the position); and the default scene.
std::vector<Table> BillboardTables() {
  Bytes formats, sizes, quads, config;
  for (uint32_t f : {3u, 2u, 4u, 1u, 6u, 7u, 3u, 3u}) Add32(formats, f);
  for (uint32_t n = 0; n < 8; n++) {
    Add32(sizes, n);
    Add32(sizes, n);
  }
  for (int row = 0; row < 9; row++) {
    const int16_t v[4] = {4096, -4096, -4096, 4096};
    for (int16_t x : v) {
      quads.push_back((uint8_t)x);
      quads.push_back((uint8_t)(x >> 8));
    }
  }
  auto add16 = [&](uint16_t v) { config.push_back((uint8_t)v), config.push_back((uint8_t)(v >> 8)); };
  add16(4), add16(8);
  for (int32_t v : {4096, 4096, 4096}) Add32(config, (uint32_t)v);
  add16(0x7FFF), add16(0x7FFF), add16(0), add16(0);
  config.insert(config.end(), {1, 0, 0, 0});
  return {{"billboard_actor_BILLBOARD_ACTOR_PIXEL_FORMATS", "u32", formats},
          {"billboard_actor_ACTOR_BB_SIZETBL", "u32*2", sizes},
          {"billboard_actor_BILLBOARD_ACTOR_GEOM_QUADS", "fx16*4", quads},
          {"billboard_actor_BILLBOARD_ACTOR_DEFAULT_CONFIG", "u16*2,fx32*3,u16*4,u8*4", config}};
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
  t.push_back({"save_blocks_save_block_data", "ptr,u32*5", MainSaveDescriptor()});
  t.push_back({"save_blocks_sv_extra_blk_data", "ptr,u32*5", ExtraSaveDescriptors()});
  for (Table &a : AreaTables()) t.push_back(a);
  t.push_back({"strbuf_Aaaaaa", "u8", AccentTable()});
  t.push_back({"strbuf_SPECIAL_COMPRESSED_CHAR_TABLE", "u16", PackedCharTable()});
  t.push_back({"text_print_sDefaultFont", "u8", SystemFont()});
  t.push_back({"text_print_sSpecialChars", "u8,u16", SpecialChars()});
  t.push_back({"font_TEXT_COLOR_SHUFFLE_LUT", "u16", ColourShuffle()});
  t.push_back({"font_BIT_COUNT_TO_BIT_MASK", "u8", Bytes{0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF}});
  for (Table &w : WordSetTables()) t.push_back(w);
  t.push_back({"vram_man_sVRAMBankSizes", "u32*2", VramBankSizes()});
  t.push_back({"vram_man_sObjTileMappingBoundaries", "u32*2", ObjMappingBoundaries()});
  t.push_back({"vsk_util_natureStat", "s8", NatureTable()});
  t.push_back({"vsk_util_stat_nature_adjust", "s8", NatureTable()});
  t.push_back({"record_sRecordMaxKind", "u8", RecordMaxKinds()});
  t.push_back({"record_nines", "u32", RecordMaxima()});
  t.push_back({"record_sRecordMoves", "u16*2", DailyRecords()});
  Bytes slots;
  for (uint8_t n = 0; n < 16; n++) slots.push_back(1 + n % 3);  // creature, item ball, hidden item
  t.push_back({"misc_save_slot_type", "u8", slots});
  t.push_back({"friendship_sFriendshipDeltas", "s8", FriendshipDeltas()});
  t.push_back({"friendship_ITEM_GRAPHICS_CHARS_AND_PALETTES", "u16*2", FilePairs(640, 1021)});
  t.push_back({"friendship_LIST_ITEM_GRAPHICS", "u16*2", FilePairs(46, 3000)});
  t.push_back({"g3d_curve_sCameraConstants", "u32*3,fx32*6", CurveCameraConstants()});
  t.push_back({"blink_pal_anm_sBlinkPattern", "u8", Bytes{1, 0, 0, 1}});  // on, off, off, on
  t.push_back({"g3d_sys_DEFAULT_CAMERA_PROJECTION", "s32,fx32*7", G3DSysProjection()});
  t.push_back({"g3d_sys_DEFAULT_GX_LIGHT", "fx16*3,u16", G3DSysLight()});
  t.push_back({"g3d_sys_DEFAULT_LOOKAT", "fx32*9", G3DSysLookAt()});
  Bytes views;  // trainer type 60 + view, class name id 100 + view, class 40 + view
  for (uint8_t v = 0; v < 16; v++)
    for (uint8_t b : {uint8_t(60 + v), uint8_t(0), uint8_t(100 + v), uint8_t(40 + v)}) views.push_back(b);
  t.push_back({"player_info_sUnionViews", "u16,u8*2", views});
  Bytes picks;  // the secret call zones: 15 zone ids from 20 on
  for (uint16_t i = 0; i < 15; i++) picks.insert(picks.end(), {uint8_t(20 + 7 * i), 0});
  t.push_back({"game_data_sPickValues", "u16", picks});
  t.push_back({"g3d_dual_CAPTURE_TEX_RESHEADER", "u8", CaptureTexHeader()});
  t.push_back({"g3d_dual_SCREEN_CAPTURE_BANK_INFO", "u32*2,ptr", CaptureBanks()});
  t.push_back({"g3d_dual_sHeadlessEye", "fx32*3", Vec(0, 0x8000, 0x40000)});
  t.push_back({"g3d_dual_sHeadlessUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraPos", "fx32*3", Vec(0, 0, 0x40000)});
  t.push_back({"particle_sDefaultCameraUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraTarget", "fx32*3", Vec(0, 0, 0)});
  t.push_back({"particle_sUnitScale", "fx32*3", Vec(4096, 4096, 4096)});
  for (Table &b : BillboardTables()) t.push_back(b);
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

// The SDK's sine table, 4096 pairs of sine and cosine with 12 fraction
// bits, in the main program: the affine layers' matrices read it.
std::string SinCosTable(Bytes *arm9) {
  for (uint32_t i = 0; i < 4096; i++) {
    double a = i * 2 * M_PI / 4096;
    int16_t v[2] = {(int16_t)std::trunc(std::sin(a) * 4096), (int16_t)std::trunc(std::cos(a) * 4096)};
    std::memcpy(arm9->data() + kSinCosAt + 4 * i, v, 4);
  }
  char row[96];
  std::snprintf(row, sizeof row, "copy FX_SinCosTable_ %u -1 0x%X\n", 4096u * 4, kSinCosAt);
  return row;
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
    map += SinCosTable(&s.arm9);
    uint32_t at = kTablesAt;
    for (const Table &t : TablesOf(e)) {
      std::memcpy(s.arm9.data() + at, t.bytes.data(), t.bytes.size());
      char row[200];
      std::snprintf(row, sizeof row, "row %s -1 0x%08X 0x%08X %s\n", t.name.c_str(), kMainLoad + at,
                    kMainLoad + at + (uint32_t)t.bytes.size(), t.layout.c_str());
      map += row;
      at = (at + (uint32_t)t.bytes.size() + 15) & ~15u;
    }
    if (at > kMiddlewareAt) throw std::runtime_error("the kit's tables run into the decibel table");
    if (at > kSinCosAt) throw std::runtime_error("the tables don't fit the main program");
    for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, e.seed + 0x100));
    s.files = {{ArchivePath(0), ArchiveZero(e.seed + 2)},
               {ArchivePath(kMessageArchive), MessageArchive()},
               {ArchivePath(kFontArchive), romfix::Varc({KitFont()})}};
    romfix::Image img = romfix::Build(s);
    std::string code = e.code;
    if (!romfix::WriteFile((out / (code + ".vhx")).string(), img.rom) || !WriteText(out / (code + ".map"), map))
      throw std::runtime_error("can't write into " + out.string());
    WriteFolder(out / "game" / code, img, code + ".vhx");
    if (!romfix::WriteFile((out / (code + "-saved.bin")).string(), SavedNewGame(code == "KXCO" ? 23 : 22)))
      throw std::runtime_error("can't write the saved game");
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
