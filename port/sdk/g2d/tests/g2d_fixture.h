// Builds 2D resource files byte by byte from the file layout: a header, then
// blocks of (kind, size, data). Offsets inside block data are written by
// hand here, independent of the unpacking code.
#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/qz_types.h"
#include "fx/fx_trig.h"

namespace g2dfix {

// The sine table is ROM data the start-up fills; tests fill it themselves.
inline void FillSinCos() {
  for (int i = 0; i < 4096; i++) {
    double a = i * 2 * M_PI / 4096;
    FX_SinCosTable_[i * 2] = (FX_fx16)std::trunc(std::sin(a) * 4096);
    FX_SinCosTable_[i * 2 + 1] = (FX_fx16)std::trunc(std::cos(a) * 4096);
  }
}

struct Bytes {
  std::vector<u8> v;
  size_t size() const { return v.size(); }
  Bytes &U8(u32 x) {
    v.push_back((u8)x);
    return *this;
  }
  Bytes &U16(u32 x) { return U8(x).U8(x >> 8); }
  Bytes &U32(u32 x) { return U16(x).U16(x >> 16); }
  Bytes &Raw(const std::vector<u8> &b) {
    v.insert(v.end(), b.begin(), b.end());
    return *this;
  }
  Bytes &Pad4() {
    while (v.size() % 4) v.push_back(0);
    return *this;
  }
  void Put32(size_t at, u32 x) {
    for (int i = 0; i < 4; i++) v[at + i] = (u8)(x >> (8 * i));
  }
};

// A loaded file: 4-byte aligned, as the engines hold it.
struct File {
  std::vector<u32> words;
  size_t size = 0;
  void *data() { return words.data(); }
  u8 *bytes() { return (u8 *)words.data(); }
};

struct Block {
  u32 kind;
  Bytes data;
};

inline u32 Kind(const char (&c)[5]) {
  return ((u32)(u8)c[0] << 24) | ((u32)(u8)c[1] << 16) | ((u32)(u8)c[2] << 8) | (u8)c[3];
}

// Blocks stand one after another from byte 16.
inline File Build(const std::vector<Block> &blocks, u32 signature = 0, u16 version = 0) {
  Bytes f;
  f.U32(signature).U16(0xFEFF).U16(version).U32(0).U16(16).U16((u16)blocks.size());
  for (const Block &b : blocks) {
    Bytes d = b.data;
    d.Pad4();
    f.U32(b.kind).U32((u32)d.size() + 8).Raw(d.v);
  }
  File out;
  out.size = f.size();
  out.words.resize((f.size() + 3) / 4 + 1);
  std::memcpy(out.words.data(), f.v.data(), f.size());
  return out;
}

inline Block Char(u16 h, u16 w, u32 fmt, u32 mapping, const std::vector<u8> &pixels) {
  Bytes d;
  d.U16(h).U16(w).U32(fmt).U32(mapping).U32(0).U32((u32)pixels.size()).U32(28).U32(0).Raw(pixels);
  return {Kind("CHAR"), d};
}

inline Block Pltt(u32 fmt, u32 extended, const std::vector<u8> &colours) {
  Bytes d;
  d.U32(fmt).U32(extended).U32((u32)colours.size()).U32(16).Raw(colours);
  return {Kind("PLTT"), d};
}

inline Block Pcmp(const std::vector<u16> &table) {
  Bytes d;
  d.U16((u16)table.size()).U16(0xBEEF).U32(8);
  for (u16 t : table) d.U16(t);
  return {Kind("PCMP"), d};
}

inline Block Scrn(const std::vector<u8> &data) { return {Kind("SCRN"), Bytes{data}}; }

struct Cell {
  u16 attr;
  std::vector<std::array<u16, 3>> objs;
  std::array<s16, 4> rect{};  // bounding-rectangle banks only
};

struct CellBankOpts {
  bool br = false;
  std::vector<std::array<u32, 2>> transfers;  // per cell: offset, size
  u32 transferMax = 0;
  std::vector<std::vector<u32>> userAttrs;  // per item: attribute words
  u32 userKind = 0x55434154;
};

inline Block Cebk(const std::vector<Cell> &cells, const CellBankOpts &o = {}) {
  Bytes d;
  d.U16((u16)cells.size()).U16(o.br ? 1 : 0).U32(24).U32(0).U32(0).U32(0).U32(0);
  u32 oam = 0;
  for (const Cell &c : cells) {
    d.U16((u16)c.objs.size()).U16(c.attr).U32(oam);
    if (o.br)
      for (s16 r : c.rect) d.U16((u16)r);
    oam += (u32)c.objs.size() * 6;
  }
  for (const Cell &c : cells)
    for (auto &ob : c.objs) d.U16(ob[0]).U16(ob[1]).U16(ob[2]);
  d.Pad4();
  if (!o.transfers.empty()) {
    d.Put32(12, (u32)d.size());
    d.U32(o.transferMax).U32(8);
    for (auto &t : o.transfers) d.U32(t[0]).U32(t[1]);
  }
  if (!o.userAttrs.empty()) {
    d.Put32(20, (u32)d.size());
    const size_t ud = d.size();
    d.U32(o.userKind).U32(0);
    d.U16((u16)o.userAttrs.size()).U16((u16)o.userAttrs[0].size()).U32(8);
    u32 at = 8 + 4 * (u32)o.userAttrs.size();
    for (auto &a : o.userAttrs) {
      d.U32(at);
      at += 4 * (u32)a.size();
    }
    for (auto &a : o.userAttrs)
      for (u32 w : a) d.U32(w);
    d.Put32(ud + 4, (u32)(d.size() - ud));
  }
  return {Kind("CEBK"), d};
}

struct Frame {
  std::vector<u8> element;
  u16 duration;
};

struct Seq {
  u32 type;
  u32 mode;
  u16 loopStart;
  std::vector<Frame> frames;
};

inline std::vector<u8> Idx(u16 i) { return {(u8)i, (u8)(i >> 8)}; }
inline std::vector<u8> IdxT(u16 i, s16 x, s16 y) {
  return {(u8)i, (u8)(i >> 8), 0, 0, (u8)x, (u8)((u16)x >> 8), (u8)y, (u8)((u16)y >> 8)};
}
inline std::vector<u8> IdxSRT(u16 i, u16 rot, s32 sx, s32 sy, s16 x, s16 y) {
  Bytes b;
  b.U16(i).U16(rot).U32((u32)sx).U32((u32)sy).U16((u16)x).U16((u16)y);
  return b.v;
}

// frameAttrs[s][f]: the attribute words of frame f of sequence s.
inline Block Abnk(const std::vector<Seq> &seqs, const std::vector<std::vector<std::vector<u32>>> &frameAttrs = {}) {
  Bytes d;
  u32 total = 0;
  for (auto &s : seqs) total += (u32)s.frames.size();
  d.U16((u16)seqs.size()).U16((u16)total).U32(0).U32(0).U32(0).U32(0).U32(0);
  d.Put32(4, (u32)d.size());
  u32 frameOff = 0;
  for (auto &s : seqs) {
    d.U16((u16)s.frames.size()).U16(s.loopStart).U32(s.type).U32(s.mode).U32(frameOff);
    frameOff += 8 * (u32)s.frames.size();
  }
  d.Put32(8, (u32)d.size());
  u32 elemOff = 0;
  for (auto &s : seqs)
    for (auto &f : s.frames) {
      d.U32(elemOff).U16(f.duration).U16(0);
      elemOff += ((u32)f.element.size() + 3) & ~3u;
    }
  d.Put32(12, (u32)d.size());
  for (auto &s : seqs)
    for (auto &f : s.frames) d.Raw(f.element).Pad4();
  if (!frameAttrs.empty()) {
    d.Put32(20, (u32)d.size());
    const size_t ud = d.size();
    d.U32(0x55414154).U32(0);
    const size_t bank = d.size();
    d.U16((u16)frameAttrs.size()).U16(1).U32(8);
    // Sequence attributes, then each sequence's frame-attribute offsets,
    // then the words; offsets count from the attribute bank.
    size_t seqAt = d.size();
    for (size_t s = 0; s < frameAttrs.size(); s++) d.U16((u16)frameAttrs[s].size()).U16(0).U32(0).U32(0);
    for (size_t s = 0; s < frameAttrs.size(); s++) {
      d.Put32(seqAt + 12 * s + 8, (u32)(d.size() - bank));
      for (size_t f = 0; f < frameAttrs[s].size(); f++) d.U32(0);
    }
    for (size_t s = 0; s < frameAttrs.size(); s++) {
      d.Put32(seqAt + 12 * s + 4, (u32)(d.size() - bank));
      d.U32(0x5EC0 + (u32)s);
      size_t offs = seqAt + 12 * frameAttrs.size();
      for (size_t k = 0; k < s; k++) offs += 4 * frameAttrs[k].size();
      for (size_t f = 0; f < frameAttrs[s].size(); f++) {
        d.Put32(offs + 4 * f, (u32)(d.size() - bank));
        for (u32 w : frameAttrs[s][f]) d.U32(w);
      }
    }
    d.Put32(ud + 4, (u32)(d.size() - ud));
  }
  return {Kind("ABNK"), d};
}

struct Node {
  u16 seq;
  s16 x, y;
  u16 attr;
};

inline Block Mcbk(const std::vector<std::pair<u16, std::vector<Node>>> &mcs) {
  Bytes d;
  d.U16((u16)mcs.size()).U16(0).U32(20).U32(0).U32(0).U32(0);
  u32 nodeOff = 0;
  for (auto &m : mcs) {
    d.U16((u16)m.second.size()).U16(m.first).U32(nodeOff);
    nodeOff += 8 * (u32)m.second.size();
  }
  d.Put32(8, (u32)d.size());
  for (auto &m : mcs)
    for (auto &n : m.second) d.U16(n.seq).U16((u16)n.x).U16((u16)n.y).U16(n.attr);
  return {Kind("MCBK"), d};
}

// A font file: FINF, a glyph block, two width blocks and one map block, all
// chained by offsets from the file start to their data.
inline File Font(u16 version, u32 signature = 0x56465452) {
  // Block data starts: FINF at 16 + 8 = 24 (20 bytes), glyph block at 52
  // (16 bytes), width blocks at 76 and 96 (12 bytes each: 8 fixed + 4
  // widths), map block at 116 (16 bytes: 12 fixed + 4).
  Bytes finf;
  finf.U8(1).U8(18).U16(7).U8(2).U8(3).U8(4).U8(0x55).U32(52).U32(76).U32(116);
  Bytes glyph;
  for (int i = 0; i < 16; i++) glyph.U8(0xA0 + i);
  Bytes w1;
  w1.U16(0).U16(1).U32(96).U8(9).U8(8).U8(7).U8(6);
  Bytes w2;
  w2.U16(2).U16(3).U32(0).U8(5).U8(4).U8(3).U8(2);
  Bytes map;
  map.U16(0x20).U16(0x7E).U16(0).U16(0).U32(0).U16(0x1234).U16(0x5678);
  return Build({{Kind("FINF"), finf}, {Kind("FGLY"), glyph}, {Kind("FWID"), w1}, {Kind("FWID"), w2},
                {Kind("FMAP"), map}},
               signature, version);
}

}  // namespace g2dfix
