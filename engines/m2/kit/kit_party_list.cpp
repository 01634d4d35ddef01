// Engine M2's kit: the party list's tables, graphics and texts. The lower
// screen's layers: 0 the message window (screen block 31), 1 the bottom bar
// and plate texts and 2 the plate frames (64 columns each, blocks 26-27 and
// 28-29), 3 the background (block 30, its characters at 48 KB); the upper
// layers 4-7 on blocks 31-28. Archive 75 holds one-palette files (the main
// background's 16 rows in file 6, the highlight rows 6-8 each in its own
// colour), small character sets, one-cell banks with looping sequences and
// 32 x 24 screens. The messages (file 178) are "P<n>".
#include <string>

#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

namespace {

Bytes ListLayer(uint32_t screenBytes, uint8_t screenSize, uint8_t screenBase, uint8_t charBase, uint32_t charArea,
                uint8_t priority) {
  Bytes h = Words({0, 0, screenBytes, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charArea);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

}  // namespace

// The highlight rows' colours as file 6 holds them: row r's colour k is
// 0x0421 * (r - 5) + k, so each row and colour can be told apart.
static uint16_t PartyListGlowBase(uint32_t row, uint32_t colour) { return (uint16_t)(0x0421 * (row - 5) + colour); }

void PartyListTables(std::vector<Table> &t) {
  t.push_back({"vosk_list_disp_sVramBanks", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"vosk_list_disp_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  const struct {
    uint32_t bytes;
    uint8_t size, screen, chars;
    uint32_t area;
    uint8_t priority;
  } layers[8] = {{0x800, 1, 31, 0, 0x4000, 0},  {0x1000, 2, 26, 1, 0x4000, 1}, {0x1000, 2, 28, 2, 0x4000, 2},
                 {0x800, 1, 30, 3, 0x1000, 3},  {0x800, 1, 31, 0, 0x4000, 0},  {0x800, 1, 30, 1, 0x4000, 1},
                 {0x800, 1, 29, 2, 0x4000, 2},  {0x800, 1, 28, 3, 0x2000, 3}};
  for (uint32_t n = 0; n < 8; n++) {
    const auto &l = layers[n];
    t.push_back({"vosk_list_disp_sBG" + std::to_string(n) + "Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32",
                 ListLayer(l.bytes, l.size, l.screen, l.chars, l.area, l.priority)});
  }
  t.push_back({"vosk_list_disp_sCameraPos", "s32", Words({0, 0, 0x10000})});
  t.push_back({"vosk_list_disp_sCameraUp", "s32", Words({0, 0x1000, 0})});
  t.push_back({"vosk_list_disp_sCameraTarget", "s32", Words({0, 0, 0})});
  // The pulse runs from near white to three mid greens.
  t.push_back({"vosk_list_disp_sGlowColours", "u16", U16s({0x7FF4, 0x7FFF, 0x7BE9, 0x03E0, 0x02A0, 0x0160})});
  // Menu item names are messages 100 + id; the yes/no menu is yes, no.
  t.push_back({"vosk_list_msg_sItemNames", "u32",
               Words({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
                      119, 120, 121, 122, 123})});
  t.push_back({"vosk_list_msg_sYesNoCodes", "u8", Bytes({14, 15, 16})});
  // Two columns of three plates, place 0 at the top left; frames of place
  // 0 and of the others in rows 0 and 6 of the frame screen.
  t.push_back({"vosk_list_plate_sPlatePos", "u8", Bytes({0, 0, 16, 1, 0, 7, 16, 8, 0, 14, 16, 15})});
  t.push_back({"vosk_list_plate_sPlateScreenPos", "u8", Bytes({0, 0, 0, 6})});
  // The form scenes' particles: rows 0-7 are members 27-34, one emitter
  // each. The fused creature's moves: 200-202 and 210-212 by form.
  Bytes particles;
  for (uint8_t row = 0; row < 8; row++) particles.push_back((uint8_t)(27 + row)), particles.push_back(1);
  t.push_back({"vosk_list_demo_sParticleResources", "u8", particles});
  t.push_back({"vosk_list_demo_sSnygyMoves", "u16", U16s({200, 201, 202, 210, 211, 212})});
  // The item sub-menu: give, take, move, cancel; the orb holder's: take,
  // move, cancel; the mail sub-menu: read, take mail, move, cancel.
  t.push_back({"vosk_list_act_sItemSubMenu", "u8", Bytes({9, 10, 22, 6, 16})});
  t.push_back({"vosk_list_act_sItemSubMenuOrb", "u8", Bytes({10, 22, 6, 16, 16})});
  t.push_back({"vosk_list_act_sMailSubMenu", "u8", Bytes({12, 13, 23, 6, 16})});
  t.push_back({"vosk_list_act_sHMMoves", "u16", U16s({15, 57, 127, 70, 19, 148, 100, 91, 230, 448, 291, 208, 135, 0})});
  // The level-up window's stats: maximum hit points and the five others.
  t.push_back({"vosk_list_item_sStatParams", "u16", U16s({161, 162, 163, 164, 165, 166})});
}

namespace {

// Writes one parameter of an item's party-use block (kind 1) where the
// item data reader finds it.
void SetItemParam(Bytes &r, uint32_t p, int32_t v) {
  const uint8_t b = (uint8_t)v;
  auto bit = [&r](uint32_t at, uint32_t n) { r[at + n / 8] |= (uint8_t)(1u << (n % 8)); };
  if (p == 14) r[12] = b;
  else if (p >= 18 && p <= 29) bit(16, p - 18);
  else if (p >= 37 && p <= 46) bit(20, 6 + (p - 37));
  else if (p >= 47 && p <= 51) bit(22, p - 47);
  else if (p >= 52 && p <= 57) r[23 + (p - 52)] = b;
  else if (p == 58 || p == 59) r[29 + (p - 58)] = b;
  else if (p >= 60 && p <= 62) r[31 + (p - 60)] = b;
}

}  // namespace

// Items 570-587 for the party's item use: parameter and value pairs over a
// cleared party-use block of kind 1 (586 of kind 2).
void PartyListKitItems(std::vector<Bytes> &records) {
  const std::vector<std::vector<std::pair<uint32_t, int32_t>>> items = {
      {{41, 1}, {58, 20}},                                   // 570 20 hit points
      {{26, 1}, {58, 254}},                                  // 571 revive to half
      {{26, 1}, {28, 1}},                                    // 572 revive that raises the level
      {{28, 1}},                                             // 573 a level
      {{37, 1}},                                             // 574 one PP-up
      {{38, 1}},                                             // 575 three PP-ups
      {{39, 1}, {59, 127}},                                  // 576 one move's PP to the maximum
      {{40, 1}, {59, 10}},                                   // 577 10 PP on every move
      {{43, 1}, {53, 10}, {49, 1}, {50, 1}, {51, 1}, {60, 5}, {61, 3}, {62, 2}},  // 578 attack effort
      {{43, 1}, {48, 1}, {53, 10}},                          // 579 attack effort past 100
      {{43, 1}, {53, -10}, {49, 1}, {50, 1}, {51, 1}, {60, 10}, {61, 5}, {62, 2}},  // 580 lowers attack effort
      {{42, 1}, {52, 10}},                                   // 581 hit-point effort
      {{18, 1}},                                             // 582 wakes
      {{18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}},         // 583 cures all
      {{49, 1}, {60, 5}},                                    // 584 friendship alone
      {{41, 1}, {58, 20}, {14, 2}},                          // 585 of another kind
      {{29, 1}},                                             // 586 evolves
      {{27, 1}, {58, 255}},                                  // 587 revives the whole party
  };
  for (uint32_t i = 0; i < items.size(); i++) {
    Bytes &r = records[570 + i];
    r[12] = 1;
    for (uint32_t b = 13; b < 34; b++) r[b] = 0;
    for (auto [p, v] : items[i]) SetItemParam(r, p, v);
  }
  // The list's own cases: a potion of 20 (used from the bag), a revive of the whole party to
  // half, and a healer whose kind shows no outcome.
  for (uint32_t item : {614u, 615u, 617u}) {
    Bytes &r = records[item];
    r[12] = 1;
    for (uint32_t i = 13; i < r.size(); i++) r[i] = 0;
  }
  records[614][10] = 1;     // parameter 6: the bag offers use
  records[573][10] = 1;     // the level item too
  records[614][21] = 0x04;  // parameter 41
  records[614][29] = 20;    // parameter 58
  records[615][17] = 0x02;  // parameter 27
  records[615][29] = 254;   // half the maximum
  records[617][17] = 0x10;  // parameter 30
  records[617][21] = 0x04;
  records[617][29] = 10;
}

// Move 299 has 4 power points: too few for a PP-up.
void PartyListKitMoves(std::vector<Bytes> &moves) { moves[299][5] = 4; }

Bytes PartyListArchive() {
  std::vector<Bytes> m(35);
  std::vector<uint16_t> main(256, 0x4210);
  for (uint32_t row = 6; row <= 8; row++)
    for (uint32_t k = 0; k < 16; k++) main[row * 16 + k] = PartyListGlowBase(row, k);
  m[6] = Palettes(main);
  m[0] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  m[4] = Palettes(std::vector<uint16_t>(48, 0x001F));
  m[5] = Palettes(std::vector<uint16_t>(144, 0x2108));
  m[8] = m[11] = ObjTiles(4, 2);
  m[12] = m[14] = m[15] = Tiles({0, 1, 2});
  m[19] = m[20] = Screen((uint16_t)1);
  m[18] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, 1))});
  m[22] = m[23] = OneCell(1, 0);
  m[25] = Sequences(4, {});
  m[26] = Sequences(4, {});
  // The battle layer's upper screen: its palettes, characters and the
  // partner screens of one and of three parties.
  m[1] = Palettes(std::vector<uint16_t>(32, 0x294A));
  m[9] = Tiles({0, 1});
  m[16] = m[17] = Screen((uint16_t)1);
  // The form scenes' particles: a short-lived emitter of a few particles.
  romfix::SplEmitterDef burst;
  burst.flags = 1u << 14;  // one shot
  burst.emitterLife = 4;
  burst.particleLife = 3;
  for (uint32_t row = 0; row < 8; row++) m[27 + row] = romfix::SplResource({burst}, {});
  return romfix::Varc(m);
}

romfix::Bytes PartyListMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 200; n++) {
    const std::string s = "P" + std::to_string(n);
    texts.push_back(std::vector<uint16_t>(s.begin(), s.end()));
  }
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
