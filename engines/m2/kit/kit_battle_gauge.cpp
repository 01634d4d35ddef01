// Engine M2's kit: the battle gauges and timer. Every box part is one row
// of 8 x 8 objects; the parts graphics' cell k is filled with the byte k,
// so a part's characters tell which cells a bar copied.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes GaugeS16s(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) Add16(b, (uint16_t)(int16_t)v);
  return b;
}

Bytes GaugeChars(uint16_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, Bytes(32u * tiles, fill))});
}

// One cell of a row of `tiles` 8 x 8 objects from character 0.
Bytes GaugeRow(uint16_t tiles) {
  romfix::G2dCell cell;
  for (uint16_t i = 0; i < tiles; i++)
    cell.objects.push_back({0, (uint16_t)(8 * i), (uint16_t)i});
  return romfix::G2dFile({romfix::G2dCebk({cell})});
}

// The box's cell: characters 0-31 four rows of 8 objects, 32-47 two more
// rows carrying on rows 0 and 1 to the right (the name's end, the marks
// and the level).
Bytes GaugeFrame() {
  romfix::G2dCell cell;
  for (uint16_t i = 0; i < 48; i++) {
    const uint16_t row = i < 32 ? i / 8 : (i - 32) / 8, col = i < 32 ? i % 8 : 8 + (i - 32) % 8;
    cell.objects.push_back({(uint16_t)(8 * row), (uint16_t)(8 * col), i});
  }
  return romfix::G2dFile({romfix::G2dCebk({cell})});
}

Bytes GaugeSequences(uint32_t n) {
  std::vector<romfix::G2dSequence> seqs(n, romfix::G2dSequence{2, 0, {{0, 4}}});
  return romfix::G2dFile({romfix::G2dAbnk(seqs)});
}

} // namespace

// Single: the player's box at (144, 120), the opponent's at (8, 24);
// double, triple and rotation rows of two or three down each side. A box
// leaves the screen 128 pixels outward. HP bar at (40, 18), below the
// name, status icon at (8, 16) of the frame on both sides. The flash fades
// each position's own palette; statuses 1-6 show sequences 1-6. The game's clock sits at the
// top left, the command's below it; warnings at 60 and 10 seconds.
void BattleGaugeTables(std::vector<Table> &t) {
  t.push_back({"btlv_gauge_sPositions", "s16",
               GaugeS16s({144, 120, 8, 24, 144, 104, 8, 16, 144, 136, 8, 48, 144, 168, 8, 80})});
  t.push_back({"btlv_gauge_sPositionsTriple", "s16",
               GaugeS16s({144, 120, 8, 24, 144, 96, 8, 8, 144, 128, 8, 40, 144, 160, 8, 72})});
  t.push_back({"btlv_gauge_sPositionsRotation", "s16",
               GaugeS16s({144, 120, 8, 24, 144, 104, 8, 16, 152, 136, 0, 48, 152, 168, 0, 80})});
  t.push_back({"btlv_gauge_sHiddenOffset", "s16", GaugeS16s({128, 0})});
  t.push_back({"btlv_gauge_sHpBarOffsets", "s16", GaugeS16s({40, 18, 40, 18})});
  t.push_back({"btlv_gauge_sStatusOffsets", "s16", GaugeS16s({8, 16, 8, 16})});
  t.push_back({"BtlvGauge_CreateActors.sPriorities", "u8", Bytes{10, 10, 20, 20, 30, 30, 40, 40}});
  t.push_back({"BtlvGauge_CreateActors.sPrioritiesTriple", "u8", Bytes{10, 10, 20, 20, 30, 30, 40, 40}});
  t.push_back({"BtlvGauge_CreateActors.sPrioritiesRotation", "u8", Bytes{10, 10, 20, 20, 30, 30, 40, 40}});
  t.push_back({"btlv_gauge_sFlashMasks", "u16", U16s({1, 2, 1, 2, 4, 8, 16, 32})});
  t.push_back({"btlv_gauge_sStatusSequences", "u16", U16s({0, 1, 2, 3, 4, 5, 6})});
  t.push_back({"btlv_timer_sInitialSequences", "s32", Words({0, 3, 3, 2, 3, 3, 1, 3, 3, 2, 3, 3})});
  t.push_back({"btlv_timer_sActorX", "s16", GaugeS16s({8, 24, 32, 40, 48, 56})});
  t.push_back({"btlv_timer_sRowY", "s16", GaugeS16s({8, 24})});
  t.push_back({"btlv_timer_sWarningTimes", "s32", Words({60, 10})});
}

// Archive 11's timer (427-429), gauge palettes (430-433), parts graphics
// (434) and box parts (435-458).
void BattleGaugeArchiveMembers(std::vector<Bytes> *members) {
  std::vector<Bytes> &m = *members;
  if (m.size() < 459) m.resize(459);
  m[427] = GaugeChars(1, 0x11);
  m[428] = GaugeRow(1);
  m[429] = GaugeSequences(26);
  // The boxes (colour 14) light, the names' letters (1) black over a grey
  // shadow (4), the bar's cells greens; the back row's boxes greyer.
  for (uint32_t f = 430; f <= 433; f++) {
    std::vector<uint16_t> colours = {0,      0x0000, 0x0200, 0x0200, 0x4A52, 0x03E0, 0x03E0, 0x03E0,
                                     0x03E0, 0x02E0, 0x02E0, 0x01C0, 0x01C0, 0x001F, 0x7BDE, 0x5294};
    if (f >= 432) colours[14] = 0x5EF7;
    m[f] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  Bytes parts;
  for (uint32_t k = 0; k < 62; k++) parts.insert(parts.end(), 32, (uint8_t)k);
  m[434] = romfix::G2dFile({romfix::G2dChar(1, 62, 3, parts)});
  for (uint32_t f : {435u, 438u, 441u, 444u}) {
    m[f] = GaugeChars(48, 0xEE);
    m[f + 1] = GaugeFrame();
    m[f + 2] = GaugeSequences(1);
  }
  m[447] = GaugeChars(6, 0xEE);
  m[448] = GaugeRow(6);
  m[449] = GaugeSequences(1);
  m[450] = GaugeChars(6, 0xEE);
  m[451] = GaugeRow(6);
  m[453] = GaugeChars(10, 0xEE);
  m[454] = GaugeRow(10);
  m[455] = GaugeSequences(1);
  m[456] = GaugeChars(7, 0xEE);
  m[457] = GaugeRow(7);
  m[458] = GaugeSequences(1);
}

} // namespace m2kit
