// Engine M2's kit: the battle view's small sprites. The party-ball rows
// (459-462) of the player's side come from the right at (136, 112) with
// their bar at (176, 112), the opponent's from the left at (104, 40) and
// (64, 40); the finger (487-490) idles in a loop of two frames (16 ticks,
// longer than the bag's opening wipe) and taps in a loop of eight, the last
// (frame 7, the lower screen's tap frame) held 4 ticks; the film studio's
// gauge and popup (554-557), whose popup sequence plays once.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes ClactS16s(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) Add16(b, (uint16_t)(int16_t)v);
  return b;
}

Bytes ClactChars(uint16_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, Bytes(32u * tiles, fill))});
}

Bytes ClactCell() {
  romfix::G2dCell cell;
  cell.objects.push_back({0, 0, 0});
  return romfix::G2dFile({romfix::G2dCebk({cell})});
}

Bytes ClactPalette(uint16_t colour) {
  return romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, colour))});
}

Bytes ClactSequences(uint32_t n, romfix::G2dSequence seq, std::initializer_list<std::pair<uint32_t, romfix::G2dSequence>> own = {}) {
  std::vector<romfix::G2dSequence> seqs(n, seq);
  for (const auto &o : own) seqs[o.first] = o.second;
  return romfix::G2dFile({romfix::G2dAbnk(seqs)});
}

} // namespace

// Ball states 0-3 start with sequences 0-3 (side 0) or 5-8 (side 1), the
// bars with 4 and 9; they land on 10 (silent), 12, 11 (silent) and 13.
void BattleClactTables(std::vector<Table> &t) {
  t.push_back({"btlv_bgauge_SIDE_POSITIONS", "s16", ClactS16s({136, 112, 176, 112, 104, 40, 64, 40})});
  t.push_back({"btlv_bgauge_BALL_SEQUENCES", "u32", Words({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13, 0})});
}

void BattleClactArchiveMembers(std::vector<Bytes> *members) {
  std::vector<Bytes> &m = *members;
  if (m.size() < 558) m.resize(558);
  const romfix::G2dSequence loop{2, 0, {{0, 4}, {0, 4}}};
  m[459] = ClactChars(1, 0x22);
  m[460] = ClactPalette(0x001F);
  m[461] = ClactCell();
  m[462] = ClactSequences(14, loop);
  m[487] = ClactChars(1, 0x33);
  m[488] = ClactPalette(0x03E0);
  m[489] = ClactCell();
  const romfix::G2dSequence tap{2, 0, {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 4}}};
  m[490] = ClactSequences(2, romfix::G2dSequence{2, 0, {{0, 8}, {0, 8}}}, {{1, tap}});
  m[554] = ClactPalette(0x7C00);
  m[555] = ClactChars(68, 0x44);
  m[556] = ClactCell();
  m[557] = ClactSequences(22, loop, {{20, romfix::G2dSequence{1, 0, {{0, 4}, {0, 4}}}}});
}

} // namespace m2kit
