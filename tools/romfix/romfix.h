// Synthetic ROM images for tests: deterministic bytes, never game data.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <array>
#include <vector>

namespace romfix {

using Bytes = std::vector<uint8_t>;

// Deterministic pseudo-random bytes for a seed.
Bytes Noise(uint32_t seed, size_t n);
// Compressible bytes (runs and repeats) for a seed: the backward LZ shrinks them.
Bytes Compressible(uint32_t seed, size_t n);

// The console's backward LZ: compresses `tail` after an unchanged `head`.
// The block is head ‖ reverse(R) ‖ pad ‖ u32 (CL | hdr<<24) ‖ u32 extra.
// Empty when the tail does not shrink (extra would not be above 0).
Bytes BlzEncode(const Bytes &head, const Bytes &tail);

struct File {
  std::string path;   // ROM path with '/', e.g. "a/0/0/0", "dir/Sub/File.TXT"
  Bytes data;
};

struct Overlay {
  uint32_t ramAddr = 0x02100000;
  uint32_t ramSize = 0;        // 0: the data's (decoded) size
  uint32_t bssSize = 0;
  Bytes data;                  // the overlay's decoded bytes
  bool compressed = false;     // stored as a backward-LZ block (whole file)
  uint32_t fileIdHigh = 0;     // upper 16 bits of the file id word (ignored by readers)
};

struct Spec {
  std::string title = "SYNTHETIC";
  std::string code = "KXAO";   // 4 letters
  uint32_t seed = 1;

  Bytes arm9;                      // the main program as the console loads it (decoded)
  uint32_t arm9Load = 0x02000000;
  bool arm9Param = true;           // carry the module-parameter record
  uint32_t arm9ParamOffset = 0x800; // its offset p (4-aligned, 28 <= p < 0x8000)
  size_t arm9Compressed = 0;       // 0: plain; else the first N bytes are a backward-LZ
                                   // block whose unchanged head holds the record
  Bytes arm7;
  uint32_t arm7Load = 0x02380000;

  std::vector<Overlay> overlays;   // ids 0..n-1, file ids 0..n-1
  std::vector<File> files;         // the named tree; directories follow from the paths
  int bannerVersion = 1;           // 0: no banner; else 1, 2, 3 or 0x103 (fixes the size)
  int bannerVersionWord = -1;      // >= 0: store this version word instead (a fault: 0, 4)
  bool untrimmed = false;          // pad with 0xFF to the chip capacity

  // Fault knobs.
  bool titleUnterminated = false;  // 12 title characters, no NUL
  int capacityCodeDelta = 0;       // negative: a chip smaller than the image (a small
                                   // image gets unused bytes before the signature block)
  bool badHeaderCrc = false;
  uint32_t overlayTableSize = 0;   // nonzero: store this size instead of 32 * n
  // Fault entries go into the root list after the regular ones, in this order:
  // rawNames, the cycles, the nesting, the wrap, the twin; then the 0x80 byte and one file.
  std::vector<std::pair<std::string, Bytes>> rawNames; // root files with any name bytes
                                   // (an empty name: a 0x80 entry of an empty directory)
  bool typeByte80MidList = false;  // a 0x80 entry (empty-named directory), then "after80"
  int dirCycle = 0;                // bit 0: "cycle1" lists itself as "self";
                                   // bit 1: "cycle2/inner" lists its parent as "up"
  int nestDepth = 0;               // a chain "n1/n2/.../nN" with the file "leaf" at its bottom
  bool firstIdWrap = false;        // "wrap": first file id 0xFFFF, files "w0" (0xFFFF) and "w1" (0)
  bool sharedList = false;         // "twin": a root directory whose table entry (list and first id)
                                   // is that of the first directory holding files
  bool fatEndBeforeStart = false;  // the first named file's (id n) FAT entry has end < start
  bool fatBeyondImage = false;     // the second named file's (id n+1) FAT entry runs past the image
  size_t truncateTo = 0;           // nonzero: cut the finished image to this size
};

struct Image {
  Bytes rom;                           // the image bytes
  // Expected extraction: ROM path -> bytes, for the regular tree (spec.files and
  // "wrap"). Entries of the name, 0x80, cycle and nesting knobs and files whose FAT
  // entry is broken or lies past the image are left out: readers differ on them.
  std::map<std::string, Bytes> files;
  Bytes headerBin;                     // expected header.bin (the first 512 bytes)
  std::string sha1;                    // padded SHA-1, 40 lower-case hex characters
};

// Throws std::invalid_argument for a spec it can't build (e.g. data that
// doesn't compress where compression is asked for).
Image Build(const Spec &spec);

// Canonical fixtures.
Spec Newer();     // KXAO, a/0/0/0, a/0/0/1, dir/Sub/File.TXT; 2 overlays, one compressed; banner v1
Spec Older();     // KXEE, no a/0/0/0
Spec Hostile();   // every fault knob that keeps the image readable
Spec ManyFiles(); // Newer's header, 10,000 files of 64 to 320 bytes in 100 folders (for benchmarks)

// An archive in the engines' VARC layout: a 16-byte header whose u16 at 12
// is its size H; at H the allocation table block (u32 size F at H + 4, u16
// member count at H + 8, then one {u32 start, u32 end} a member, relative to
// the member data); at H + F the name block (u32 size T at H + F + 4, no
// names); at H + F + T the image block, whose data starts 8 bytes in.
// Members are 4-aligned, the gaps filled with 0xFF.
Bytes Varc(const std::vector<Bytes> &members);

// An egg-move list of engines M1 and M2 (one archive member a species): a
// u16 count, then that many u16 move ids.
Bytes EggMoveList(const std::vector<uint16_t> &moves);

// Engine M2's mart stock files, one list of goods a stock data id: items is
// the archive of u16 item ids, one member a data id; counts is the archive
// whose member 0 holds one u8 item count a data id.
struct MartStock {
  Bytes items, counts;
};
MartStock MartStockFiles(const std::vector<std::vector<uint16_t>> &marts);
// A 3D cut-in's scene template of engines M1 and M2 (36 bytes): the
// particle file and a spare u16, two emitter delays, two model files, two
// object delays, four animation files of each object, the dim flag and the
// key row, all u16 (0xFFFF: none).
struct SceneTemplate {
  uint16_t particle = 0xFFFF;
  std::array<uint16_t, 2> emitterDelay{}, model{0xFFFF, 0xFFFF}, objectDelay{};
  std::array<std::array<uint16_t, 4>, 2> anims{{{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}};
  uint16_t dim = 0, row = 0;
};
Bytes SceneTemplateFile(const SceneTemplate &t);

// A 3D cut-in's picture conversions of engines M1 and M2: a count byte and
// three spare ones (the second is the battle cut-in's text flag), then
// 48-byte entries: texture and palette names (16 characters in 20 bytes
// each), then resource, character file, palette file, palette offset,
// width, height, stride and first tile (u8 each).
struct PictureConversion {
  std::string texture, palette;
  uint8_t resource = 0, characterFile = 0, paletteFile = 0, paletteOffset = 0;
  uint8_t width = 0, height = 0, stride = 0, first = 0;
};
// count < 0: the number of entries.
Bytes PictureConversions(const std::vector<PictureConversion> &entries, int count = -1, uint8_t textFlag = 0);

// A message file's scrambler: message i's 16-bit key starts at
// i * mul + add (engine M2) or (i + add) * mul (engine M1, addFirst) and
// turns left by rot bits after each character.
struct MessageKey {
  uint16_t mul, add;
  uint32_t rot;
  bool addFirst;
};
MessageKey M2MessageKey();  // the constants of base/qz_formats.h
MessageKey M1MessageKey();

// A message file of engines M1 and M2: texts[l][i] is message i of
// language l, without its terminator (every language has the same count).
// Each text gets its terminator and is scrambled with the engine's key;
// entries keep attribute 0.
Bytes MessageFile(const std::vector<std::vector<std::vector<uint16_t>>> &texts, const MessageKey &key = M2MessageKey());

// The 2,608-byte built-in system font of engines M1 and M2 (288 glyphs of
// 8 one-bit rows, their widths, line height 8) and its printer's 16
// punctuation rows ({character, pad, u16 print code}).
Bytes SystemFont();
Bytes SystemFontPunctuation();

// An LZ stream of the engines' decoder made of literal blocks only,
// padded to 4 bytes.
Bytes LzLiterals(const Bytes &plain);

// A proportional font of engines M1 and M2: 2-bit glyph cells (pixels
// row by row, values 0-3), a width table and a chain of character maps.
struct FontGlyph {
  uint8_t left = 0, width = 0, advance = 0;
  std::vector<uint8_t> pixels;  // cellHeight x cellWidth
};
struct FontMap {
  uint16_t first = 0, last = 0, method = 0;
  std::vector<uint16_t> data;  // 0: {base}; 1: one glyph a code; 2: {count, code, glyph, ...}
};
struct FontSpec {
  uint8_t lineHeight = 0, defaultAdvance = 0, cellWidth = 0, cellHeight = 0;
  std::vector<FontGlyph> glyphs;
  uint8_t common[3] = {};
  std::vector<uint8_t> classes;  // per glyph, 0-3
  int8_t hash[512] = {};
  std::vector<std::vector<std::pair<uint16_t, uint8_t>>> groups;
  std::vector<FontMap> maps;
};
Bytes Font(const FontSpec &spec);
// A 3D curve of engine M2: u32 frame count, three flags (scale, rotation,
// translation present), a pad byte, then per frame the present channels in
// that order, three 32-bit floats each. `values` holds them frame by frame.
Bytes G3dCurve(uint32_t frames, bool scale, bool rotation, bool translation, const std::vector<float> &values);

// A 2D resource file of the console middleware: a 16-byte header (u32
// signature, u16 0xFEFF, u16 version, u32 file size, u16 header size 16,
// u16 block count), then blocks of u32 kind (read as a little-endian word,
// so "CHAR" stands reversed), u32 size with its header, and data padded
// to 4. Offsets inside a block's data count from that data.
struct G2dBlock {
  uint32_t kind = 0;
  Bytes data;
};
Bytes G2dFile(const std::vector<G2dBlock> &blocks, uint32_t signature = 0);
// Characters: u16 height, u16 width in tiles, u32 pixel format (3: 16
// colours, 4: 256), u32 mapping, u32 character format, u32 size, u32
// offset of the pixels (28), u32 0, the pixels.
G2dBlock G2dChar(uint16_t height, uint16_t width, uint32_t format, const Bytes &pixels);
// Palette: u32 format (3 or 4), u32 extended, u32 size, u32 offset (16), colours.
G2dBlock G2dPltt(uint32_t format, const std::vector<uint16_t> &colours, uint32_t extended = 0);
// `tiles` 4-bit tiles of a pattern: tile t has colour (t + seed) % 15 + 1
// in its pixel (x, y) when x + y + t is odd, 0 elsewhere (frames, arrows,
// pictures that show where each tile went).
Bytes PatternTiles(uint32_t tiles, uint32_t seed);
inline uint8_t PatternTilePixel(uint32_t tile, uint32_t seed, uint32_t x, uint32_t y) {
  return (x + y + tile) % 2 ? (uint8_t)((tile + seed) % 15 + 1) : 0;
}
// A palette file of 16 colours base, base + 1, ...
Bytes Palette16(uint16_t base);
// Palette compression: u16 count, u16 0, u32 offset of the numbers (8), u16 numbers.
G2dBlock G2dPcmp(const std::vector<uint16_t> &palettes);
// Screen: u16 width and height in pixels, u16 colour mode, u16 format, u32
// size of the entries in bytes, the 16-bit entries.
G2dBlock G2dScrn(uint16_t width, uint16_t height, uint16_t colourMode, const std::vector<uint16_t> &entries);

// Cells: u16 count, u16 bank attribute (bit 0: rectangles), u32 offset of
// the cells (24), u32 mapping, u32 transfer table, u32 names, u32 user
// block (all 0); the cells (u16 object count, u16 attribute, u32 offset of
// its objects after the cell array, then with rectangles s16 max x, max y,
// min x, min y); the objects, three u16 attributes each.
struct G2dCell {
  uint16_t attr = 0;
  std::vector<std::array<uint16_t, 3>> objects;
  std::array<int16_t, 4> rect{};
};
G2dBlock G2dCebk(const std::vector<G2dCell> &cells, bool rects = false);
// Animations: u16 sequence count, u16 frame total, u32 offsets of the
// sequences (24), the frames and the elements, u32 0, u32 0; sequences of
// u16 frame count, u16 loop start, u32 element kind, u32 play mode, u32
// offset of its frames; frames of u32 element offset, u16 duration, u16 0;
// elements of u16 cell (or multi-cell) index padded to 4 (kind 0), or with
// u16 0, s16 x, s16 y after it (kind 2, index and translation).
struct G2dAnimFrame {
  uint16_t cell = 0;
  uint16_t duration = 1;
  int16_t x = 0, y = 0;
};
struct G2dSequence {
  uint32_t mode = 1;  // 1 forward, 2 forward loop, 3 back and forth, 4 back and forth looping
  uint16_t loopStart = 0;
  std::vector<G2dAnimFrame> frames;
  uint32_t kind = 0;
};
G2dBlock G2dAbnk(const std::vector<G2dSequence> &sequences);
// Multi-cells: u16 count, u16 0, u32 offset of the multi-cells (20), u32
// offset of the nodes, u32 0, u32 0; multi-cells of u16 node count, u16
// cell animation count, u32 offset of its nodes from the first node;
// nodes of u16 sequence, s16 x, s16 y, u16 attribute (bits 0-3 play mode,
// bits 8-15 the shared cell animation).
struct G2dMcNode {
  uint16_t sequence = 0;
  int16_t x = 0, y = 0;
  uint16_t attr = 0;
};
struct G2dMultiCell {
  uint16_t cellAnims = 0;
  std::vector<G2dMcNode> nodes;
};
G2dBlock G2dMcbk(const std::vector<G2dMultiCell> &multiCells);

// The cell data of an engine M1 or M2 multi-cell sprite: u32 record count, u16 width,
// height, x offset and y offset, 48-byte records (parts A and B: x, y,
// width, height, s, t as fixed point with 12 fraction bits), then u8 idle
// node count, u8 stop-cell flags and the idle node numbers.
Bytes McssQuads(const std::vector<std::array<int32_t, 12>> &records, const std::array<uint16_t, 4> &sizes = {},
                const std::vector<uint8_t> &idleNodes = {}, uint8_t stopFlags = 0);

// The quad table of an engine M2 musical sprite: u32 cell count, 56-byte
// cells (quads A and B: x, y, width, height, s, t as fixed point with 12
// fraction bits; eight marker numbers, 0xFF ending them), then the 20-byte
// markers (u32 0, u32 kind, s32 x, s32 y, s32 angle step).
struct MusicalQuadCell {
  std::array<int32_t, 12> quads{};
  std::vector<uint8_t> markers;
};
struct MusicalMarker {
  uint32_t kind = 0;
  int32_t x = 0, y = 0, step = 0;
};
Bytes MusicalMcssQuads(const std::vector<MusicalQuadCell> &cells, const std::vector<MusicalMarker> &markers);

// Writes bytes to a file (temporary name, then moved); false on failure.
bool WriteFile(const std::string &path, const Bytes &data);

// The header's CRC-16 (reflected 0xA001, initial 0xFFFF, no final XOR).
uint16_t Crc16(const uint8_t *p, size_t n);
// Decodes a backward-LZ block with the program's own decoder; `ok` tells
// whether it decoded (the result is empty when not).
Bytes Unblz(const Bytes &block, bool *ok = nullptr);

// The block save image of engines M1 and M2, one copy: block i's data (its
// size rounded up to 4) in a slot rounded up to 256 bytes with a trailer
// {u16 write counter, u16 CRC} after the data, then the CRC array (u16 per
// block, padded to 4 bytes) and a 16-byte footer {u32 save counter, u32 used
// size, u32 magic, u16 reserved, u16 CRC of the array}. CRCs are
// CRC-16/CCITT-FALSE.
uint16_t CrcCcitt(const uint8_t *p, size_t n);
std::vector<uint32_t> SaveOffsets(const std::vector<uint32_t> &sizes);
uint32_t SaveUsed(const std::vector<uint32_t> &sizes);
// One consistent copy, `used` bytes long; missing block data stays zero.
Bytes SaveCopy(const std::vector<uint32_t> &sizes, const std::vector<Bytes> &blocks, uint32_t magic,
               uint32_t counter, uint16_t writeCounter = 1);
// What is wrong with one copy (first fault), empty when it is consistent.
std::string CheckSaveCopy(const Bytes &copy, const std::vector<uint32_t> &sizes, uint32_t magic);

// One command of the network layer's stream: number and size big-endian,
// the destination mask, then the payload.
Bytes NetCommand(uint16_t command, uint8_t mask, const Bytes &payload);
// A packet of `size` bytes carrying `payload` (a stream, or a piece of one):
// CRC, length (flag 8 from 256 on), sender's connect bits, flags (1 a start,
// 2 a continuation, 0xFF empty), sequence, then the payload and zeros.
Bytes NetPacket(size_t size, const Bytes &payload, uint8_t sequence, uint8_t flags = 1, uint8_t connectBits = 1);

// A parent as a wireless scan hears it: the wireless manager's 192-byte
// description (MAC at 4, channel at 54, game info at 64) whose user part,
// at 80, is a game beacon: CRC-16 over bytes 2 to 111, group id, service,
// a zero byte, machines, entry closed and up to 104 bytes of game data.
struct WirelessBeacon {
  uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
  uint16_t channel = 1;
  uint16_t ggid = 0;
  uint8_t service = 0;
  uint8_t machines = 1;
  size_t userSize = 112;  // the user part's length as the description gives it
  std::vector<uint8_t> payload;
  bool badCrc = false;
};
Bytes WirelessParentDesc(const WirelessBeacon &b);

// Little-endian helpers for tests that patch images.
void Put32(Bytes &b, size_t off, uint32_t v);
uint32_t Get32(const Bytes &b, size_t off);

} // namespace romfix
