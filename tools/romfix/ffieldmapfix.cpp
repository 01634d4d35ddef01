/*
 * Writes the parts of a field map: light texts, area and prop tables, texture animations, height
 * plates and land data. Except for the light text, the output is little-endian binary appended
 * field by field through P16 and P32. FPropRecords and FHeightSection return bytes that a caller
 * can place in FLand, and FLandData joins them behind a size table. Indices and offsets inside the
 * tables are written as given, so the caller must keep them consistent.
 */
#include "romfix/ffieldmapfix.h"

namespace romfix {

namespace {

void P32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

void P16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

void Line(Bytes &b, const std::string &text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back('\r');
  b.push_back('\n');
}

// Commas go between values only; the caller adds a trailing one where the format has it.
std::string Fields(const int32_t *v, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; i++) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

}  // namespace

Bytes FLightText(const std::vector<FLightTemplate> &templates, bool endLine) {
  Bytes b;
  for (const FLightTemplate &t : templates) {
    Line(b, std::to_string(t.endTime) + ",");
    // A light whose first value is 1 gets all seven numbers; any other is cut to that first value,
    // so a disabled one is the line "0".
    for (const auto &l : t.lights) Line(b, l[0] == 1 ? Fields(l.data(), 7) : Fields(l.data(), 1));
    for (const auto &m : t.materials) Line(b, Fields(m.data(), 3));
    // The blank line closes the template and is its tenth, after the time, four lights and four
    // colours.
    Line(b, "");
  }
  if (endLine) Line(b, "EOF");
  return b;
}

Bytes FPropAnimationList(bool hasAnimations, uint8_t flags, bool bicycleSlope, const std::vector<int32_t> &ids) {
  Bytes b = {(uint8_t)(hasAnimations ? 1 : 0), flags, (uint8_t)(bicycleSlope ? 1 : 0), 0};
  // Four ids are always written to keep the list at 20 bytes; ids past the fourth are dropped.
  for (size_t i = 0; i < 4; i++) P32(b, (uint32_t)(i < ids.size() ? ids[i] : -1));
  return b;
}

Bytes FAreaRecord(uint16_t propSet, uint16_t mapTextureSet, uint16_t lightSet) {
  Bytes b;
  for (uint16_t v : {propSet, mapTextureSet, (uint16_t)0, lightSet}) P16(b, v);
  return b;
}

Bytes FTextureAnimationTable(const std::vector<FTextureAnimation> &animations) {
  Bytes b;
  P32(b, (uint32_t)animations.size());
  for (const FTextureAnimation &a : animations) {
    // Names are zero-filled to 16 bytes and cut beyond that, so a 16-character name has no closing
    // zero.
    for (size_t i = 0; i < 16; i++) b.push_back(i < a.name.size() ? (uint8_t)a.name[i] : 0);
    for (size_t i = 0; i < 18; i++) {
      b.push_back(i < a.frames.size() ? a.frames[i][0] : 255);
      b.push_back(i < a.frames.size() ? a.frames[i][1] : 0);
    }
  }
  return b;
}

Bytes FPropModelList(const std::vector<uint16_t> &ids) {
  Bytes b;
  P16(b, (uint32_t)ids.size());
  for (uint16_t id : ids) P16(b, id);
  return b;
}

// Two models with 2 and 1 pairs need the locators {2, 0} and {1, 2}.
Bytes FMaterialShapeTable(const std::vector<std::array<uint16_t, 2>> &locators,
                          const std::vector<std::array<uint16_t, 2>> &pairs) {
  Bytes b;
  P16(b, (uint32_t)locators.size());
  P16(b, (uint32_t)pairs.size());
  for (const auto &l : locators) P16(b, l[0]), P16(b, l[1]);
  for (const auto &p : pairs) P16(b, p[0]), P16(b, p[1]);
  return b;
}

Bytes FPropRecords(const std::vector<FProp> &props) {
  Bytes b;
  for (const FProp &p : props) {
    P32(b, p.modelID);
    for (const auto *v : {&p.position, &p.rotation, &p.scale})
      for (int32_t c : *v) P32(b, (uint32_t)c);
    // Two zero words bring the record from 40 to 48 bytes.
    P32(b, 0), P32(b, 0);
  }
  return b;
}

Bytes FHeightSection(const FHeights &h) {
  Bytes b = {'B', 'D', 'H', 'C'};
  // The counts must keep the order of the arrays below, as no offsets are written.
  for (size_t n : {h.points.size(), h.normals.size(), h.constants.size(), h.plates.size(), h.strips.size(), h.access.size()})
    P16(b, (uint32_t)n);
  for (const auto &p : h.points) P32(b, (uint32_t)p[0]), P32(b, (uint32_t)p[1]);
  for (const auto &n : h.normals)
    for (int32_t c : n) P32(b, (uint32_t)c);
  for (int32_t c : h.constants) P32(b, (uint32_t)c);
  for (const auto &p : h.plates)
    for (uint16_t v : p) P16(b, v);
  for (const FHeightStrip &s : h.strips) P32(b, (uint32_t)s.scanline), P16(b, s.count), P16(b, s.first);
  for (uint16_t v : h.access) P16(b, v);
  return b;
}

Bytes FLandData(const FLand &d) {
  Bytes b;
  for (size_t n : {(size_t)2048, d.props.size(), d.model.size(), d.heights.size()}) P32(b, (uint32_t)n);
  // Always 1024 words, because the head states 2048 bytes whatever the vector's size; extra words
  // are dropped.
  for (uint32_t i = 0; i < 1024; i++) P16(b, i < d.attributes.size() ? d.attributes[i] : 0);
  for (const Bytes *part : {&d.props, &d.model, &d.heights}) b.insert(b.end(), part->begin(), part->end());
  return b;
}

} // namespace romfix
