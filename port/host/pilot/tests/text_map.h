// A test map adapter that fills the model from a text map.
#pragma once
#include <string>
#include <vector>

#include "host/pilot.h"

// The text map: rows of cell kinds with the map's tile (0, 0) at its first
// character; '*' is live floor marked as read from stored data. Tiles outside
// the text are not loaded ('?').
struct TextMap {
  std::vector<std::string> rows;
  u32 zone = 1;
  s32 px = 2, pz = 2;  // the player
  std::vector<ZuraRizorActor> actors;
  std::vector<ZuraRizorWarp> warps;
  std::vector<ZuraRizorTrigger> triggers;
  std::vector<ZuraRizorBg> bgs;
  void (*tweak)(ZuraRizorMap *) = nullptr;  // flags and heights before the memory runs
  u8 surfing = 0, bike = 0;
  s32 facing = -1;
};
inline TextMap gText;

inline bool Walk(char k) { return k == '.' || k == ',' || k == '*' || (k == '~' && gText.surfing); }

inline char At(s32 x, s32 z) {
  if (z < 0 || z >= (s32)gText.rows.size() || x < 0 || x >= (s32)gText.rows[z].size()) return '?';
  return gText.rows[z][x];
}

inline void TextFill(ZuraRizorMap *m) {
  static const int kDx[4] = {0, 0, -1, 1}, kDz[4] = {-1, 1, 0, 0};
  m->ok = 1;
  m->zone = gText.zone;
  m->matrixW = 2;
  m->matrixH = 2;
  m->x = gText.px;
  m->z = gText.pz;
  m->originX = gText.px - 64;
  m->originZ = gText.pz - 64;
  for (int r = 0; r < ZR_MAP_SIZE; r++)
    for (int c = 0; c < ZR_MAP_SIZE; c++) {
      s32 x = m->originX + c, z = m->originZ + r;
      ZuraRizorCell &cell = m->cells[r * ZR_MAP_SIZE + c];
      cell = {};
      char k = At(x, z);
      cell.kind = k == '*' ? '.' : k;
      cell.flags = k == '*' ? 0x0080 : 0;
      cell.tileClass = (u16)(x * 7 + z);
      if (k == '?') cell.pass = 0xF;  // not loaded: open
      for (int d = 0; d < 4; d++)
        if (Walk(k) && Walk(At(x + kDx[d], z + kDz[d]))) cell.pass |= (u8)(1 << d);
    }
  m->nActors = (s32)gText.actors.size();
  for (size_t i = 0; i < gText.actors.size(); i++) m->actors[i] = gText.actors[i];
  m->nWarps = (s32)gText.warps.size();
  for (size_t i = 0; i < gText.warps.size(); i++) m->warps[i] = gText.warps[i];
  m->nTriggers = (s32)gText.triggers.size();
  for (size_t i = 0; i < gText.triggers.size(); i++) m->triggers[i] = gText.triggers[i];
  m->nBgs = (s32)gText.bgs.size();
  for (size_t i = 0; i < gText.bgs.size(); i++) m->bgs[i] = gText.bgs[i];
  m->surfing = gText.surfing;
  m->facing = gText.facing;
  m->bike = gText.bike;
  m->onRail = 0;
  if (gText.tweak) gText.tweak(m);
  PortMap_OpenUnloaded(m);
}

inline const ZuraRizorAdapter kText = {"text", TextFill, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

inline ZuraRizorCell &CellOf(ZuraRizorMap *m, s32 x, s32 z) {
  return m->cells[(z - m->originZ) * ZR_MAP_SIZE + (x - m->originX)];
}

inline const ZuraRizorCell &Cell(const ZuraRizorMap *m, s32 x, s32 z) {
  return m->cells[(z - m->originZ) * ZR_MAP_SIZE + (x - m->originX)];
}

