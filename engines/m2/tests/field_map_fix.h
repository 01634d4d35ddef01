// Small map block files for the chunk and mapper cases: a header of the
// kind's offsets, level height maps whose tiles carry a chosen attribute,
// an optional prop list and a one-model section, padded to a chosen size.
#pragma once
#include <vector>

#include "g3d_resfix.h"
#include "romfix/romfix.h"

namespace mapfix {

using romfix::Bytes;

inline void Put16(Bytes &b, u32 v) {
  b.push_back((u8)v);
  b.push_back((u8)(v >> 8));
}
inline void Put32(Bytes &b, u32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set32(Bytes &b, size_t at, u32 v) {
  for (int i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
}
inline void Align4(Bytes &b) {
  while (b.size() & 3) b.push_back(0);
}

// A level height map of n × n tiles, every tile with the attribute.
inline void LevelMap(Bytes &b, u32 n, u32 attr) {
  Put16(b, n);
  Put16(b, n);
  for (u32 i = 0; i < n * n; i++) {
    Put16(b, 1);
    Put16(b, 0);
    Put32(b, attr);
  }
}

inline Bytes ModelSection() { return g3dfix::Bmd0({g3dfix::Model("blk", {"root"})}); }

struct Block {
  char kind[3] = "GC";
  u32 tiles = 2;         // per row
  u32 attr = 0;          // of layer 0; layer 1 has attr + 1
  u32 props = 0;         // records in the prop list
  bool model = true;
  size_t size = 0;       // padded to at least this
};

// Header offsets by kind: model, then the kind's maps, prop list, end; an
// unknown kind is laid out as GC.
inline Bytes BlockFile(const Block &k) {
  std::string kind(k.kind);
  if (kind != "JQ" && kind != "NG" && kind != "RD") kind = "GC";  // unknown kinds read as GC
  const u32 words = kind == "GC" ? 5 : kind == "NG" ? 3 : 4;
  Bytes f = {(u8)k.kind[0], (u8)k.kind[1], 0, 0};
  for (u32 i = 0; i < words; i++) Put32(f, 0);
  std::vector<u32> header;
  const u32 maps = kind == "GC" ? 2 : kind == "NG" ? 0 : 1;
  for (u32 m = 0; m < maps; m++) {
    header.push_back((u32)f.size());
    if (kind == "RD") {
      Put16(f, k.tiles);
      Put16(f, 0);
      for (u32 t = 0; t < k.tiles * k.tiles; t++) {
        for (int n : {0, 4096, 0, 0, 4096, 0}) Put16(f, (u16)n);
        Put32(f, 0);
        Put32(f, 0);
        Put32(f, k.attr);
      }
    } else {
      LevelMap(f, k.tiles, k.attr + m);
    }
  }
  const u32 list = (u32)f.size();
  if (k.props) {
    Put32(f, k.props);
    for (u32 i = 0; i < k.props; i++) {
      for (u32 v : {i * 4096, 0u, 0u}) Put32(f, v);
      Put16(f, 0);
      f.push_back(0);
      f.push_back((u8)i);
    }
  }
  const u32 end = (u32)f.size();
  Align4(f);
  const u32 model = (u32)f.size();
  if (k.model) {
    const Bytes m = ModelSection();
    f.insert(f.end(), m.begin(), m.end());
  }
  if (f.size() < k.size) f.resize(k.size, 0);
  Set32(f, 4, k.model ? model : (u32)f.size() + 64);
  for (u32 i = 0; i < header.size(); i++) Set32(f, 8 + 4 * i, header[i]);
  Set32(f, 8 + 4 * maps, list);
  Set32(f, 12 + 4 * maps, end);
  return f;
}

} // namespace mapfix
