// Engine M2's kit: the film studio's rules file (archive 269, member = the
// film), signed 16-bit values, little-endian: the film id at 0, the score
// multiplier at 4, the gauge maximum at 10, the planned turns at 12, the
// good-ending scene at 14, three turn events {turn, field} at 48, a scene's
// battle rule at 60-69, 20 lines before turns at 166 and 20 after at 206,
// then 12 scene records of 60 values at 248. Bytes the writer is not given
// (the film data other readers take at 16-47) are kept from the base.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace m2kit {

struct StudioSceneSpec {
  int16_t turn = -1, needsChoice = -1, kind = -1, value = -1, reactionRow = 0, points = 0;
  std::array<int16_t, 10> before{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int16_t, 10> after{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int16_t, 10> targets{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // {line, reply, move slot, field, points, unread}
  std::array<std::array<int16_t, 6>, 4> choices{{{-1, -1, -1, -1, 0, 0},
                                                 {-1, -1, -1, -1, 0, 0},
                                                 {-1, -1, -1, -1, 0, 0},
                                                 {-1, -1, -1, -1, 0, 0}}};
};

struct StudioRulesSpec {
  int16_t film = 0, multiplier = 1, gaugeMax = 10, plannedTurns = 8, goodScene = -1;
  std::array<std::array<int16_t, 2>, 3> turnEvents{{{-1, -1}, {-1, -1}, {-1, -1}}};
  // count, kind, species in shooting, species otherwise, move; kind -1 checks nothing
  std::array<int16_t, 5> rule{0, -1, 0, 0, 0};
  std::array<int16_t, 20> before{}, after{};
  std::vector<StudioSceneSpec> scenes;  // up to 12; the rest find nothing
  StudioRulesSpec() {
    before.fill(-1);
    after.fill(-1);
  }
};

inline constexpr uint32_t kStudioRulesSize = 248 + 12 * 120;

inline std::vector<uint8_t> StudioRulesFile(const StudioRulesSpec &r, std::vector<uint8_t> base = {}) {
  std::vector<uint8_t> b = std::move(base);
  b.resize(kStudioRulesSize, 0);
  auto put = [&b](uint32_t at, int16_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)((uint16_t)v >> 8);
  };
  put(0, r.film);
  put(4, r.multiplier);
  put(10, r.gaugeMax);
  put(12, r.plannedTurns);
  put(14, r.goodScene);
  for (uint32_t i = 0; i < 3; i++) {
    put(48 + 4 * i, r.turnEvents[i][0]);
    put(50 + 4 * i, r.turnEvents[i][1]);
  }
  for (uint32_t i = 0; i < 5; i++) put(60 + 2 * i, r.rule[i]);
  for (uint32_t i = 0; i < 20; i++) {
    put(166 + 2 * i, r.before[i]);
    put(206 + 2 * i, r.after[i]);
  }
  for (uint32_t s = 0; s < 12; s++) {
    const StudioSceneSpec empty;
    const StudioSceneSpec &c = s < r.scenes.size() ? r.scenes[s] : empty;
    const uint32_t at = 248 + 120 * s;
    uint32_t i = 0;
    auto value = [&](int16_t v) { put(at + 2 * i++, v); };
    for (int16_t v : {c.turn, c.needsChoice, c.kind, c.value, c.reactionRow, c.points}) value(v);
    for (int16_t v : c.before) value(v);
    for (int16_t v : c.after) value(v);
    for (int16_t v : c.targets) value(v);
    for (const auto &choice : c.choices)
      for (int16_t v : choice) value(v);
  }
  return b;
}

} // namespace m2kit
