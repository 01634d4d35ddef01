// What every engine's synthetic kit writes alike: the SDK's and the sound
// driver's constant tables with their map rows, the engine's tables laid out
// in the main program, the overlays' pages, the game folders and the kit
// program's command line.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// The SDK's sine table at `at` of the main program, 4096 pairs of sine and
// cosine with 12 fraction bits; returns its map row.
std::string SinCosTable(Bytes *arm9, uint32_t at);
// The SDK's arctangent table at `at`: 129 angles for the ratios 0-1 in
// 128ths; returns its map row.
std::string AtanIdxTable(Bytes *arm9, uint32_t at);
// The SDK's month table (the days before each month of a 365-day year,
// twelve u32) at `at` of the main program; returns its map row.
std::string DayOfYearTable(Bytes *arm9, uint32_t at);

// The sound driver's tables (SndSyntheticTables) at `driverAt` of the second
// program and the sound unit's ADPCM tables at `adpcmAt`, which the host's
// driver reads from machine data; returns their map rows. Throws
// std::runtime_error when they overlap or don't fit.
std::string SndDriverTableRows(Bytes *arm7, uint32_t driverAt, uint32_t adpcmAt);
// The sound middleware's decibel table at `at` of the main program; returns
// its map row.
std::string SndDecibelTableRow(Bytes *arm9, uint32_t at);

// A table's bytes at `at` of the main program loaded at `load`, and its row
// appended to `map`; returns where the next table goes (16-aligned).
uint32_t PutTableRow(Bytes *arm9, uint32_t load, uint32_t at, const std::string &name, const std::string &layout,
                     const Bytes &bytes, std::string *map);

// Overlay `id` on its own page of 0x400 bytes and 0x100 of BSS from
// 0x02100000, its data seeded with seed + id; except 1, which ends where 2
// begins, 3, which overlaps 4, and 5, which encloses 6.
Overlay KitOverlay(uint32_t id, uint32_t seed);

// Archive n's path in the engines' file trees: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n);

// The engines' archive path table: `count` slots of 8 bytes, slot n
// holding ArchivePath(n) cut to 7 characters and its NUL.
Bytes ArchivePathSlots(uint32_t count);
// A root heap table of engines M1 and M2: one row of u32 size, u32 arena 0
// a heap.
Bytes HeapSetupRows(const uint32_t (&sizes)[2]);

// The area manager's byte tables of engines M1 and M2, as their
// definitions give them: free units at a byte's start (from bit 7 down), at
// its end, and its longest free run; then the n most and the n least
// significant bits of a byte, n = 0 to 8.
struct AreaManLookups {
  Bytes eightMinusLastOneBit, firstOneBit, maxContinuousZeroBits, bitCountMasks, activeBits;
};
AreaManLookups AreaManTables();
// The VRAM manager's tables of engines M1 and M2: banks A-I as {bank bit,
// KB}, and the sprite character mapping modes as {display control value,
// unit bytes}.
Bytes VramBankSizeRows();
Bytes ObjMappingBoundaryRows();

// An edition's image, map and digest into out (<code>.vhx, .map, .sha1),
// its game folder at out/game/<code> and its library folder at
// out/root/<folder>; throws std::runtime_error when it can't write.
void WriteKitEdition(const std::string &out, const std::string &code, const std::string &folder, const Image &img,
                     const std::string &map);

// Writes text to a file (temporary name, then moved); false on failure.
bool WriteText(const std::string &path, const std::string &text);
// The extracted tree, header.bin and the image (named romName) into a game
// folder; throws std::runtime_error when it can't write.
void WriteGameFolder(const std::string &dir, const Image &img, const std::string &romName);


// A kit program's main: `<name> OUT-DIR` makes the folder and builds into it;
// a failure is told on standard error and exits 1.
int KitMain(int argc, char **argv, const char *name, void (*build)(const std::string &out));

// The tables of the studio library's 3D layer that engines M1 and M2 share
// byte for byte: the 3D system's default projection (perspective, aspect
// 4:3; the angle is set at creation), light (white, from above) and camera
// (on the Z axis); the screen texture's prototype (a texture file of one
// 256 x 256 direct-colour texture of 0x18000 bytes whose image lies in
// VRAM, so the file ends after its names) and the capture banks (A-D with
// the capture destinations 0-3 at their starts, the address the program's);
// the billboards' texture formats by index (format 3, 16 colours, at index
// 0), size codes by exponent, quad corners by geometry origin (row 0 a unit
// quad round the position, row 2 one standing on it) and the default scene.
struct G3dKitTables {
  Bytes projection, light, lookAt, captureHeader, captureBanks;
  Bytes pixelFormats, sizeCodes, geomQuads, sceneConfig;
};
G3dKitTables G3dTables();

// The interactive sound's archives, by their numbers: the BGM info's
// records {music, type}; city units for zones 10 about (0, 0, 0) and 11
// about (100, 0, 0), key distances 40 to 2 farthest first with volumes 0 to
// 127; zone descriptions {zone, audible, silent, frames} 20 {0x00FF,
// 0xFF00, 4}, 21 {0x0F0F, 0xF0F0, 4}, 22 {0x00FF, 0xFF00, 8}; dungeons 30
// and 31 with their pitch and tempo by season; two switch sets (switch i on
// track i): music A fading 10 frames in zones 40 and 41, music B fading 0
// in zone 42; one 3D configuration silencing tracks 4-7 of its music.
struct IssKit {
  uint32_t infoArc = 0, cityArc = 0, zoneArc = 0, dungeonArc = 0, switchArc = 0, sound3dArc = 0;
  std::vector<std::pair<uint16_t, uint8_t>> types;
  uint32_t switchBgmA = 0, switchBgmB = 0, sound3dBgm = 0;
};
std::vector<File> IssArchives(const IssKit &kit);

} // namespace romfix
