#include "romfix/ffieldmapfix.h"

namespace romfix {

namespace {

void P32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

void Line(Bytes &b, const std::string &text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back('\r');
  b.push_back('\n');
}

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
    for (const auto &l : t.lights) Line(b, l[0] == 1 ? Fields(l.data(), 7) : Fields(l.data(), 1));
    for (const auto &m : t.materials) Line(b, Fields(m.data(), 3));
    Line(b, "");
  }
  if (endLine) Line(b, "EOF");
  return b;
}

Bytes FPropAnimationList(bool hasAnimations, uint8_t flags, bool bicycleSlope, const std::vector<int32_t> &ids) {
  Bytes b = {(uint8_t)(hasAnimations ? 1 : 0), flags, (uint8_t)(bicycleSlope ? 1 : 0), 0};
  for (size_t i = 0; i < 4; i++) P32(b, (uint32_t)(i < ids.size() ? ids[i] : -1));
  return b;
}

} // namespace romfix
