/*
 * Turns structs of field data into the bytes of map headers, matrices, events, encounters,
 * television, trade and contest records. Most functions start an empty Bytes and append fields
 * through P8, P16 and P32, so the order of the statements is the file layout and moving one shifts
 * what follows. They share no state and need no order of calls. Larger files nest the smaller
 * writers: the events member embeds object event records, while land data and the contest archive
 * end in FLandData and Varc.
 */
#include "romfix/ffieldfix.h"

#include "romfix/ffieldmapfix.h"

namespace romfix {

namespace {
void P8(Bytes &b, uint32_t v) { b.push_back((uint8_t)v); }
// Low byte first, and P8 keeps just eight bits, so 0x1234 becomes 34 12 and anything above bit 15
// is dropped.
void P16(Bytes &b, uint32_t v) {
  P8(b, v);
  P8(b, v >> 8);
}
void P32(Bytes &b, uint32_t v) {
  P16(b, v);
  P16(b, v >> 16);
}
} // namespace

Bytes FMapHeaderRecord(const FMapHeader &h) {
  Bytes b;
  P8(b, h.areaData);
  P8(b, h.preloadedObjects);
  for (uint16_t v : {h.matrix, h.scripts, h.initScripts, h.messages, h.dayMusic, h.nightMusic, h.wildEncounters, h.events})
    P16(b, v);
  for (uint8_t v : {h.labelText, h.labelWindow, h.weather, h.camera}) P8(b, v);
  // Bits 0-6 take the map type, 7-11 the battle background, 12 bike, 14 escape rope and 15 fly;
  // bit 13 stays 0. The masks keep a large value out of its neighbour's bits. Map type 2,
  // background 3 and fly give 2 | 0x180 | 0x8000 = 0x8182.
  P16(b, (h.mapType & 0x7Fu) | (h.battleBg & 0x1Fu) << 7 | (h.bike ? 1u << 12 : 0) | (h.escapeRope ? 1u << 14 : 0) |
             (h.fly ? 1u << 15 : 0));
  return b;
}

Bytes FMatrixMember(const FMatrix &m) {
  Bytes b;
  P8(b, m.width);
  P8(b, m.height);
  // Presence of the optional blocks follows from the vectors being non-empty. No block length is
  // written, so the caller must supply width * height cells for each block present.
  P8(b, m.headerIds.empty() ? 0 : 1);
  P8(b, m.altitudes.empty() ? 0 : 1);
  // One byte holds the length, so the prefix must not exceed 255 characters.
  P8(b, (uint32_t)m.prefix.size());
  b.insert(b.end(), m.prefix.begin(), m.prefix.end());
  for (uint16_t v : m.headerIds) P16(b, v);
  b.insert(b.end(), m.altitudes.begin(), m.altitudes.end());
  for (uint16_t v : m.landDataIds) P16(b, v);
  return b;
}

Bytes FObjectEventRecord(const FObjectEvent &o) {
  Bytes b;
  for (uint16_t v : {o.localId, o.graphics, o.movementType, o.trainerType, o.hiddenFlag, o.script}) P16(b, v);
  P16(b, (uint16_t)o.direction);
  for (uint16_t v : o.data) P16(b, v);
  P16(b, (uint16_t)o.rangeX);
  P16(b, (uint16_t)o.rangeZ);
  P16(b, o.x);
  P16(b, o.z);
  P32(b, (uint32_t)o.y);
  return b;
}

Bytes FWildEncountersMember(const FWildEncounters &w) {
  Bytes b;
  // Writes one 44-byte block: the rate, then five 8-byte slots whose two zero bytes put the
  // species on a 4-byte boundary.
  auto slots = [&](uint32_t rate, const FWildSlot *s) {
    P32(b, rate);
    for (int i = 0; i < 5; i++) P8(b, s[i].levelA), P8(b, s[i].levelB), P16(b, 0), P32(b, s[i].species);
  };
  P32(b, w.grassRate);
  for (int i = 0; i < 12; i++) P32(b, w.grassLevel[i]), P32(b, w.grassSpecies[i]);
  for (uint32_t v : w.swarm) P32(b, v);
  for (uint32_t v : w.day) P32(b, v);
  for (uint32_t v : w.night) P32(b, v);
  for (uint32_t v : w.radar) P32(b, v);
  P32(b, w.form422), P32(b, w.form423);
  // These zero bytes fill offsets 148 to 159, so the letter set lands at 160.
  b.resize(b.size() + 12, 0);
  P32(b, w.letterSet);
  for (const auto &pair : w.dualSlots) P32(b, pair[0]), P32(b, pair[1]);
  slots(w.waterRate, w.water);
  // A zero gap as long as one rate-and-slots block (4 + 5 * 8) puts the rods at offset 292; three
  // blocks of 44 then end the record at 424.
  b.resize(b.size() + 44, 0);
  for (int r = 0; r < 3; r++) slots(w.rodRate[r], w.rods[r]);
  return b;
}

Bytes FFishingTilesMember(const std::vector<std::vector<uint16_t>> &sections) {
  Bytes b;
  P32(b, (uint32_t)sections.size());
  // All the counts come before any code, so sections of 2 and 3 codes give the words 2, 2, 3 and
  // then five codes in one run.
  for (const auto &s : sections) P32(b, (uint32_t)s.size());
  for (const auto &s : sections)
    for (uint16_t code : s) P16(b, code);
  return b;
}

Bytes FEventsMember(const FEvents &e) {
  Bytes b;
  // Each of the four lists has its own count, written even for an empty list, so a map without
  // events is 16 zero bytes.
  P32(b, (uint32_t)e.bg.size());
  for (const FBgEvent &g : e.bg) {
    P16(b, g.script);
    P16(b, g.type);
    P32(b, (uint32_t)g.x);
    P32(b, (uint32_t)g.z);
    P32(b, (uint32_t)g.height);
    P16(b, g.facing);
    // Brings the record to 20 bytes.
    P16(b, 0);
  }
  P32(b, (uint32_t)e.objects.size());
  for (const FObjectEvent &o : e.objects) {
    const Bytes r = FObjectEventRecord(o);
    b.insert(b.end(), r.begin(), r.end());
  }
  P32(b, (uint32_t)e.warps.size());
  for (const FWarpEvent &w : e.warps) {
    for (uint16_t v : {w.x, w.z, w.destMap, w.destWarp}) P16(b, v);
    P32(b, 0);
  }
  P32(b, (uint32_t)e.coords.size());
  for (const FCoordEvent &c : e.coords) {
    // The zero between length and value is part of the 16-byte record. Its cast is needed because
    // a braced list in a range for must have a single element type.
    for (uint16_t v : {c.script, c.x, c.z, c.width, c.length, (uint16_t)0, c.value, c.var}) P16(b, v);
  }
  return b;
}

// The other three sections stay empty, so the result is the 16-byte head and 2048 bytes of
// attributes.
Bytes FLandDataMember(const std::vector<uint16_t> &attributes) { return FLandData({attributes, {}, {}, {}}); }

Bytes FTownMapDescriptionFile(const std::vector<FTownMapDescription> &entries, int64_t count) {
  Bytes b;
  // A count of zero or more changes just this word: three entries with count 5 write 5 and still
  // three records.
  P32(b, count < 0 ? (uint32_t)entries.size() : (uint32_t)count);
  for (const FTownMapDescription &e : entries) b.insert(b.end(), {e.kind1, e.id1, e.kind2, e.id2});
  return b;
}

Bytes FTownMapBlockFile(const std::vector<FTownMapBlock> &blocks, int64_t count) {
  Bytes b;
  P32(b, count < 0 ? (uint32_t)blocks.size() : (uint32_t)count);
  for (const FTownMapBlock &k : blocks)
    for (uint16_t v : {k.x, k.z, k.signpostKind, k.signpostGraphic, k.landmarkText, k.infoText, k.landmarkX, k.landmarkY,
                       k.infoX, k.infoY, k.requiredHidden, k.index})
      P16(b, v);
  return b;
}

// No count is written, so the number of rows shows only in the length: 96 rows make 672 bytes.
Bytes FTVScheduleMember(const std::vector<std::array<uint8_t, 7>> &rows) {
  Bytes b;
  for (const auto &r : rows) b.insert(b.end(), r.begin(), r.end());
  return b;
}

Bytes FTVProgramsMember(const std::vector<FTVProgram> &programs) {
  Bytes b;
  for (const FTVProgram &p : programs) {
    // The zero fill ends a short segment list. Eleven segments fill the record and leave no
    // closing zero, and further ones are dropped.
    Bytes record(12, 0);
    record[0] = p.type;
    for (size_t i = 0; i < p.segments.size() && i < 11; i++) record[1 + i] = p.segments[i];
    b.insert(b.end(), record.begin(), record.end());
  }
  return b;
}

Bytes FNPCTradeRecord(const FNPCTrade &t) {
  Bytes b;
  auto put = [&b](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
  };
  put(t.species);
  for (uint32_t v : t.ivs) put(v);
  // This zero word, like the one after otGender, holds a place in the 80-byte record; without it
  // the later fields would move up by four bytes.
  put(0);
  put(t.otId);
  for (uint32_t v : t.conditions) put(v);
  for (uint32_t v : {t.personality, t.heldItem, t.otGender, 0u, t.language, t.requestedSpecies}) put(v);
  return b;
}

Bytes FVizuRididMapInfoFile(const std::vector<FVizuRididMapInfo> &entries, int64_t count) {
  Bytes b;
  P32(b, count < 0 ? (uint32_t)entries.size() : (uint32_t)count);
  for (const FVizuRididMapInfo &e : entries) {
    P32(b, e.mapId);
    // The casts give the list one element type and keep the low 16 bits of a signed offset, so -1
    // is stored as FF FF.
    for (uint32_t v : {(uint32_t)e.file, (uint32_t)(uint16_t)e.x, (uint32_t)(uint16_t)e.y, (uint32_t)(uint16_t)e.z})
      P16(b, v);
  }
  return b;
}

namespace {

void PBounds(Bytes &b, const FVizuRididBounds &r) {
  for (int16_t v : {r.x, r.y, r.z, r.width, r.height, r.depth}) P16(b, (uint16_t)v);
}

}  // namespace

Bytes FVizuRididMapFileMember(const FVizuRididMapFile &m) {
  // Sections are built apart because the head states their sizes ahead of the data. One that is
  // skipped stays at zero bytes, without even a count.
  Bytes sections[4];
  if (!m.platforms.empty()) {
    P32(sections[0], (uint32_t)m.platforms.size());
    for (const FVizuRididPlatform &p : m.platforms) {
      P16(sections[0], (uint16_t)p.kind), P16(sections[0], p.attributes);
      PBounds(sections[0], p.bounds);
      P16(sections[0], p.gridWidth), P16(sections[0], p.gridHeight);
    }
  }
  if (!m.jumps.empty()) {
    P32(sections[1], (uint32_t)m.jumps.size());
    for (const FVizuRididJump &j : m.jumps) {
      P16(sections[1], j.handler), P16(sections[1], (uint16_t)j.direction), P32(sections[1], 0);
      PBounds(sections[1], j.bounds);
      for (int16_t v : {j.distance[0], j.distance[1], j.distance[2], j.rotation, j.frames}) P16(sections[1], (uint16_t)v);
      for (uint16_t v : {j.axis, j.inverted, j.facing, j.landedKind, j.landedIndex}) P16(sections[1], v);
    }
  }
  if (!m.cameras.empty()) {
    P32(sections[2], (uint32_t)m.cameras.size());
    for (const FVizuRididCameraRegion &c : m.cameras) {
      PBounds(sections[2], c.bounds);
      for (uint16_t v : c.angle) P16(sections[2], v);
      P16(sections[2], (uint16_t)c.direction), P32(sections[2], (uint32_t)c.frames);
    }
  }
  // hasGhosts forces the 12-byte head for a section with no props or triggers; otherwise such a
  // section has size 0.
  if (m.hasGhosts || !m.ghosts.empty() || !m.triggers.empty()) {
    P32(sections[3], (uint32_t)m.ghosts.size()), P32(sections[3], (uint32_t)m.triggers.size());
    P32(sections[3], m.ghostsShown);
    for (const FVizuRididGhostProp &g : m.ghosts) {
      P32(sections[3], g.group);
      for (uint32_t v : {(uint32_t)g.kind, (uint32_t)(uint16_t)g.x, (uint32_t)(uint16_t)g.y, (uint32_t)(uint16_t)g.z})
        P16(sections[3], v);
    }
    for (const FVizuRididGhostTrigger &t : m.triggers) {
      P32(sections[3], t.group), P16(sections[3], (uint16_t)t.direction), P16(sections[3], (uint16_t)t.show);
      PBounds(sections[3], t.bounds);
    }
  }
  Bytes b;
  P32(b, 0);
  // A stated size replaces only the number in the head; the section's bytes are still written in
  // full. The head is 20 bytes, the leading word and four sizes, so the first section starts at
  // offset 20.
  for (uint32_t i = 0; i < 4; i++) P32(b, m.sizes[i] == -1 ? (uint32_t)sections[i].size() : (uint32_t)m.sizes[i]);
  for (const Bytes &s : sections) b.insert(b.end(), s.begin(), s.end());
  return b;
}

uint16_t FContestOpponentFlags(uint32_t rank, uint32_t category, uint32_t availability, bool practice, bool fixed,
                               uint32_t gender, uint32_t flash) {
  // The category sets a single bit from bit 3 up, so it must be 0 to 4: a 5 would land on the
  // fixed bit. Rank 2, category 1, availability 1 and practice give 2 | 0x10 | 0x400 | 0x200 =
  // 0x612.
  return (uint16_t)((rank & 7) | 1u << (3 + category) | (fixed ? 1u << 8 : 0) | (practice ? 1u << 9 : 0) |
                    (availability & 3) << 10 | (gender & 3) << 12 | (flash & 3) << 14);
}

Bytes FContestArchive(const std::vector<FContestOpponent> &opponents, const std::vector<FContestJudge> &judges,
                      const std::vector<FContestDress> &dresses) {
  const auto put16 = [](Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  Bytes o, j, d;
  for (const FContestOpponent &r : opponents) {
    const size_t at = o.size();
    // Eight zero bytes open the record, and the fields below add 40 to reach 48.
    o.resize(at + 8, 0);
    put16(o, r.gfx), put16(o, 0);
    for (uint16_t m : r.moves) put16(o, m);
    put16(o, r.species), put16(o, r.nickname), put16(o, r.trainerName);
    o.insert(o.end(), r.conditions, r.conditions + 6);
    put16(o, r.flags);
    o.insert(o.end(), r.dress, r.dress + 12);
    o.push_back(r.fame), o.push_back(0);
  }
  for (const FContestJudge &r : judges) put16(j, r.name), put16(j, 0), put16(j, r.flags), put16(j, 0);
  for (const FContestDress &r : dresses) {
    // Twenty 4-byte places are always written, the unused ones zero, so the record stays at 84
    // bytes. The count byte below takes the list's own size, so the list must keep to 20.
    Bytes place(80, 0);
    for (size_t p = 0; p < r.placements.size() && p < 20; p++)
      for (size_t k = 0; k < 4; k++) place[4 * p + k] = r.placements[p][k];
    d.insert(d.end(), place.begin(), place.end());
    d.push_back((uint8_t)r.placements.size()), d.push_back(r.layer), d.push_back(r.setting), d.push_back(0);
  }
  return Varc({o, j, d});
}

} // namespace romfix
