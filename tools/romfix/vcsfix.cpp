/*
 * Builds state files for tests from a picture of the video hardware's memory. Setters write
 * registers, palette, objects and video memory into byte blocks; these become tagged chunks, which
 * are joined behind a short file header. A write outside its block throws, so a wrong offset in a
 * test shows at once.
 */
#include "romfix/vcsfix.h"

#include "hw/vcs_chunk.h"

#include <algorithm>
#include <stdexcept>

namespace romfix {

// Start offsets of nine banks laid end to end. The step to the next entry is a bank's size:
// 0x20000 for the first four, then 0x10000, 0x4000, 0x4000 and 0x8000.
const uint32_t kVcsBank[9] = {0x00000, 0x20000, 0x40000, 0x60000, 0x80000, 0x90000, 0x94000, 0x98000, 0xA0000};

namespace {
void put16(Bytes &b, size_t off, uint32_t v) {
  if (off + 2 > b.size()) throw std::out_of_range("vcsfix: write past the block");
  b[off] = (uint8_t)v;
  b[off + 1] = (uint8_t)(v >> 8);
}
Bytes &image(VcsState &s, int engine) { return engine ? s.iob : s.io; }
}  // namespace

void VcsState::Reg16(int engine, uint32_t off, uint16_t v) { put16(image(*this, engine), off, v); }
void VcsState::Reg32(int engine, uint32_t off, uint32_t v) {
  put16(image(*this, engine), off, v & 0xFFFF);
  put16(image(*this, engine), off + 2, v >> 16);
}
// Colours take 2 bytes and areas 0x200, so colour 3 of area 1 lands at 0x206.
void VcsState::Pal(int area, uint32_t index, uint16_t c) { put16(pltt, (uint32_t)area * 0x200 + index * 2, c); }
void VcsState::Obj(int engine, uint32_t index, uint16_t a0, uint16_t a1, uint16_t a2) {
  // Entries are 8 bytes apart but only 6 are written; the last two keep their value. Object 2 of
  // engine 1 is at 0x410.
  const uint32_t at = (uint32_t)engine * 0x400 + index * 8;
  put16(oam, at, a0);
  put16(oam, at + 2, a1);
  put16(oam, at + 4, a2);
}
void VcsState::Vram(uint32_t off, const Bytes &b) {
  if (off + b.size() > vram.size()) throw std::out_of_range("vcsfix: write past VRAM");
  std::copy(b.begin(), b.end(), vram.begin() + off);
}
void VcsState::Vram16(uint32_t off, uint16_t v) { put16(vram, off, v); }

Bytes VcsChunkBytes(const std::string &tag, const Bytes &data) {
  if (tag.size() != 4) throw std::invalid_argument("vcsfix: a tag has four characters");
  Bytes out(8);
  // The head carries the length without the padding, so a reader must work the padding out again
  // to find the next chunk.
  VcsChunkHead(tag.data(), (uint32_t)data.size(), out.data());
  out.insert(out.end(), data.begin(), data.end());
  out.resize(out.size() + VcsChunkPad((uint32_t)data.size()), 0);
  return out;
}

Bytes VcsImage(const std::vector<VcsChunk> &chunks, uint32_t version) {
  Bytes out = {'V', 'C', 'S', 'T', 0, 0, 0, 0};
  Put32(out, 4, version);
  for (const VcsChunk &c : chunks) {
    const Bytes b = VcsChunkBytes(c.tag, c.data);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

Bytes VcsHdmaRecord(const VcsHdma &h) {
  // One value of n bytes for each of 192 lines: n = 2 needs 384 bytes and gives a 388-byte record.
  if (h.lines.size() != 192u * h.n) throw std::invalid_argument("vcsfix: an HDMA record holds 192 x n bytes");
  Bytes out = {h.engine, h.first, h.n, 0};
  out.insert(out.end(), h.lines.begin(), h.lines.end());
  return out;
}

std::vector<VcsChunk> VcsChunks(const VcsState &s) {
  std::vector<VcsChunk> c;
  c.push_back({"INFO", Bytes(s.info.begin(), s.info.end())});
  c.push_back({"IO9 ", s.io});
  c.push_back({"IO9B", s.iob});
  c.push_back({"VRAM", s.vram});
  c.push_back({"PLTT", s.pltt});
  c.push_back({"OAM ", s.oam});
  Bytes gx(s.gx.size() * 4);
  for (size_t i = 0; i < s.gx.size(); i++) Put32(gx, i * 4, s.gx[i]);
  c.push_back({"GX3D", gx});
  // Without records the chunk is left out altogether; several records share one chunk, back to
  // back.
  if (!s.hdma.empty()) {
    Bytes h;
    for (const VcsHdma &r : s.hdma) {
      const Bytes b = VcsHdmaRecord(r);
      h.insert(h.end(), b.begin(), b.end());
    }
    c.push_back({"HDMA", h});
  }
  return c;
}

Bytes VcsFromState(const VcsState &s) { return VcsImage(VcsChunks(s)); }

}  // namespace romfix
