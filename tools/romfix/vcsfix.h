// Synthetic ".vcs" video-state captures for tests: a frame's register
// images, VRAM, palettes, OAM and H-blank DMA records laid out as chunks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

struct VcsChunk {
  std::string tag;  // four characters
  Bytes data;
};

// One H-blank DMA record: 192 lines of n bytes from register byte `first`.
struct VcsHdma {
  uint8_t engine = 0, first = 0, n = 0;
  Bytes lines;  // 192 x n bytes, line 0 first
};

// A frame state in the file's blocks, all zero to begin with.
struct VcsState {
  Bytes io = Bytes(0x700, 0);     // engine A registers 0x000-0x6FF
  Bytes iob = Bytes(0x70, 0);     // engine B registers 0x1000-0x106F
  Bytes vram = Bytes(0xA4000, 0); // banks A-I
  Bytes pltt = Bytes(0x800, 0);
  Bytes oam = Bytes(0x800, 0);
  std::vector<uint32_t> gx;
  std::string info;
  std::vector<VcsHdma> hdma;

  // Registers of engine 0 (A) or 1 (B) at their offset in the engine's image.
  void Reg16(int engine, uint32_t off, uint16_t v);
  void Reg32(int engine, uint32_t off, uint32_t v);
  // Palette entry: area 0 A backgrounds, 1 A objects, 2 B backgrounds, 3 B objects.
  void Pal(int area, uint32_t index, uint16_t bgr555);
  // One OAM entry of an engine.
  void Obj(int engine, uint32_t index, uint16_t a0, uint16_t a1, uint16_t a2);
  // Bytes into VRAM at an offset of the banks' block.
  void Vram(uint32_t off, const Bytes &b);
  void Vram16(uint32_t off, uint16_t v);
};

// The bank offsets of the banks' block, A to I.
extern const uint32_t kVcsBank[9];

// One chunk as the file holds it: tag, u32 length, data, zero padding to 4.
Bytes VcsChunkBytes(const std::string &tag, const Bytes &data);
// "VCST", the version, then the chunks in the given order.
Bytes VcsImage(const std::vector<VcsChunk> &chunks, uint32_t version = 1);
// The state's chunks in the writer's order (HDMA only when it has records).
std::vector<VcsChunk> VcsChunks(const VcsState &s);
Bytes VcsFromState(const VcsState &s);
Bytes VcsHdmaRecord(const VcsHdma &h);

}  // namespace romfix
