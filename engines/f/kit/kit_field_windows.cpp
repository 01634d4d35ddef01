// The field's windows (their message ids and texts) and the touch
// projection's vectors.
#include "kit_fieldmap.h"

#include "romfix/fmsgfix.h"

namespace fkit {

namespace {

// The text followed by the template's slots.
std::vector<uint16_t> Slots(const char *text, std::initializer_list<uint16_t> slots, const char *between = " ") {
  std::vector<uint16_t> m = romfix::FCodes(text);
  bool first = true;
  for (uint16_t slot : slots) {
    if (!first)
      for (uint16_t c : romfix::FCodes(between)) m.push_back(c);
    first = false;
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back(slot);
  }
  return m;
}

}  // namespace

void AddFieldWindowTables(std::vector<Table> *t) {
  Bytes labels, values;
  for (uint32_t m = 0; m < 5; m++) Add32(labels, m);
  for (uint32_t m = 5; m < 9; m++) Add32(values, m);
  t->push_back({"save_info_window_sSaveInfoLabels", "u32", labels});
  t->push_back({"save_info_window_sSaveInfoValues", "u32", values});
  Bytes normal, ray;
  for (int32_t v : {0, 4096, 0}) Add32(normal, (uint32_t)v);
  for (int32_t v : {0, 0, -4096}) Add32(ray, (uint32_t)v);
  t->push_back({"touch_ground_projection_sGroundNormal", "s32*3", normal});
  t->push_back({"touch_ground_projection_sBaseRay", "s32*3", ray});
  Bytes emoteAnims, emoteSets;
  for (uint32_t v : {0u, 2u, 1u, 0u, 1u, 0u}) Add32(emoteAnims, v);
  for (uint32_t v : {1u, 12u}) Add32(emoteSets, v);
  t->push_back({"emote_bubble_sEmoteAnimations", "u32*3", emoteAnims});
  t->push_back({"emote_bubble_sEmoteSetIDs", "u32", emoteSets});
}

void AddFieldWindowTexts(std::vector<Bytes> *banks) {
  (*banks)[kSaveInfoBank] = romfix::FMessageBank({Slots("", {0}), romfix::FCodes("PLAYER"), romfix::FCodes("BADGES"),
                                                  romfix::FCodes("SEEN"), romfix::FCodes("TIME"), Slots("", {1}),
                                                  Slots("", {2}), Slots("", {3}), Slots("", {4, 5}, ":")});
}

}  // namespace fkit
