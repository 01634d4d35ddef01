// The field map's files of engine F: light set texts, and (as they come)
// the area's records, prop lists, material/shape tables, animation lists
// and the land data with props, a model and height plates.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// One template of a light set: until `endTime` (2-second units after
// midnight), four lights {enabled, red, green, blue, x, y, z} and the
// diffuse, ambient, specular and emission colours {red, green, blue}.
struct FLightTemplate {
  uint32_t endTime = 0;
  std::array<std::array<int32_t, 7>, 4> lights{};
  std::array<std::array<int32_t, 3>, 4> materials{};
};
// The text: ten lines a template ended by a carriage return and a line
// feed, then "EOF" when `endLine`.
Bytes FLightText(const std::vector<FLightTemplate> &templates, bool endLine = true);

// A prop model's 20-byte animation list: has-animations, flags (bit 0
// deferred loading, bit 1 deferred attachment), the bicycle slope byte and
// up to four animation ids, the rest -1.
Bytes FPropAnimationList(bool hasAnimations, uint8_t flags, bool bicycleSlope, const std::vector<int32_t> &ids);

// An area record: prop set, map texture set, a word not read, light set.
Bytes FAreaRecord(uint16_t propSet, uint16_t mapTextureSet, uint16_t lightSet);
// The texture animation table: the count, then per animation the
// texture's 16-byte name and 18 {frame, duration} pairs, the unused ones
// frame 255.
struct FTextureAnimation {
  std::string name;
  std::vector<std::array<uint8_t, 2>> frames;
};
Bytes FTextureAnimationTable(const std::vector<FTextureAnimation> &animations);
// A prop model list: the count, then the ids.
Bytes FPropModelList(const std::vector<uint16_t> &ids);
// The material/shape table: per model id {pair count, first pair}, then
// the {material, shape} pairs.
Bytes FMaterialShapeTable(const std::vector<std::array<uint16_t, 2>> &locators,
                          const std::vector<std::array<uint16_t, 2>> &pairs);
// One 48-byte prop record of a land data member.
struct FProp {
  uint32_t modelID = 0;
  std::array<int32_t, 3> position{}, rotation{}, scale{4096, 4096, 4096};
};
Bytes FPropRecords(const std::vector<FProp> &props);

// A height section: the magic, six counts, then points {x, z}, normals
// {x, y, z}, plane constants, plates {point A, point B, normal, constant},
// strips {scanline, plate count, first access entry} and the access list.
struct FHeightStrip {
  int32_t scanline;
  uint16_t count, first;
};
struct FHeights {
  std::vector<std::array<int32_t, 2>> points;
  std::vector<std::array<int32_t, 3>> normals;
  std::vector<int32_t> constants;
  std::vector<std::array<uint16_t, 4>> plates;
  std::vector<FHeightStrip> strips;
  std::vector<uint16_t> access;
};
Bytes FHeightSection(const FHeights &h);
// A land data member: the four section sizes, the 1024 attribute words
// (zero past those given), the props, the map model and the heights.
struct FLand {
  std::vector<uint16_t> attributes;
  Bytes props, model, heights;
};
Bytes FLandData(const FLand &d);

} // namespace romfix
