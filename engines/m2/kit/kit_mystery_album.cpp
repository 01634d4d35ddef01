// Engine M2's kit: mystery gift's screens. The widgets' layers, cell-actor
// set-up, choice and list; the card album's shake and text rows; the card
// view's grid; the gift graphics (archive 33), the gift texts (message file
// 100) and five gift cards for the gift store.
#include "kit_lz.h"
#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

namespace {

// A layer's header: its screen size (1 for 32 x 32 tiles, 3 for 64 x 32),
// screen and character bases and priority.
Bytes Header(uint8_t size, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, size == 3 ? 0x1000u : 0x800u, 0});
  for (uint8_t b : {size, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

// A text row: tile rectangle, message, no text, alignment, offsets, colour.
void TextRow(Bytes &b, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint32_t msg, uint32_t align = 0) {
  for (uint8_t v : {x, y, w, h}) b.push_back(v);
  Add32(b, msg);
  Add32(b, 0);  // the program's text
  Add32(b, align);
  Add16(b, 0);
  Add16(b, 0);
  Add16(b, 1088);
  Add16(b, 0);
}

void PrintRow(Bytes &b, uint32_t enabled, uint32_t msg) {
  Add32(b, enabled);
  Add32(b, msg);
  Add32(b, 0);
  Add32(b, 0);
  Add16(b, 0);
  Add16(b, 0);
  Add16(b, 1088);
  Add16(b, 0);
}

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

void Word(std::vector<uint16_t> &t, uint16_t slot) {
  for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, slot}) t.push_back(c);
}

// A gift card: kind, flags, description index, date, title.
Bytes Card(uint8_t kind, uint8_t flags, uint8_t text, const std::string &title) {
  Bytes c(204, 0);
  const uint32_t date = 2026u << 16 | 12u << 8 | 19u;
  for (uint32_t i = 0; i < 4; i++) c[172 + i] = (uint8_t)(date >> (8 * i));
  c[178] = text;
  c[179] = kind;
  c[180] = flags;
  for (uint32_t i = 0; i < 36; i++) {
    Put16(c, 96 + 2 * i, i < title.size() ? (uint16_t)title[i] : 0xFFFF);
  }
  return c;
}

// A creature card's own values: species 1 at level 30 from a named trainer.
void Creature(Bytes &c, bool egg) {
  Put16(c, 0, 0xF00D);
  Put16(c, 2, 0x0BAD);
  Put16(c, 8, 0x1234);
  Put16(c, 10, 0xCAFE);
  Put16(c, 26, 1);
  c[52] = 3;
  for (uint32_t i = 0; i < 6; i++) c[67 + i] = (uint8_t)(1 + i);
  c[91] = 30;
  c[92] = egg ? 1 : 0;
  const char *trainer = "Dee";
  for (uint32_t i = 0; i < 8; i++) Put16(c, 74 + 2 * i, i < 3 ? (uint16_t)trainer[i] : 0xFFFF);
  const char *name = "Gift";
  for (uint32_t i = 0; i < 11; i++) Put16(c, 30 + 2 * i, i < 4 ? (uint16_t)name[i] : 0xFFFF);
  Put16(c, 56, 3003);
  Put16(c, 58, 3002);
}

}  // namespace

void MysteryAlbumTables(std::vector<Table> &t) {
  const std::string w = "mystery_widgets_", a = "mystery_album_", v = "mystery_card_view_";
  t.push_back({w + "sVRAMConfig", "s32*12", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({w + "sLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Layers 0-3 above (2 and 3 are 64 tiles wide), 4, 6 and 7 below.
  Bytes bgs;
  const struct {
    uint32_t layer;
    uint8_t size, screen, chars, priority;
    uint32_t shown;
  } rows[7] = {{0, 1, 31, 0, 0, 1}, {1, 1, 30, 1, 1, 1}, {2, 3, 28, 2, 2, 0}, {3, 3, 26, 3, 3, 1},
               {4, 1, 31, 0, 0, 1}, {6, 1, 30, 1, 1, 1}, {7, 1, 29, 2, 3, 1}};
  for (const auto &r : rows) {
    Add32(bgs, r.layer);
    const Bytes h = Header(r.size, r.screen, r.chars, r.priority);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);
    Add32(bgs, r.shown);
  }
  t.push_back({w + "sBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", bgs});
  Bytes clact;
  for (uint32_t v16 : {0u, 0u, 0u, 192u}) Add16(clact, (uint16_t)v16);
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint32_t v16 : {64u, 64u, 64u, 0u, 0u, 0u}) Add16(clact, (uint16_t)v16);
  t.push_back({w + "sClActSetup", "s16*4,u8*4,u32,u16*6", clact});
  Bytes surfaces;
  for (uint32_t s = 0; s < 2; s++) {
    for (uint32_t v16 : {0u, s * 192u, 256u, 192u}) Add16(surfaces, (uint16_t)v16);
    Add32(surfaces, s);
    Add32(surfaces, 0);
  }
  t.push_back({w + "sSurfaceSetups", "s16*4,u32*2", surfaces});
  t.push_back({w + "sCameraPosition", "fx32*3", Vec(0, 0, 0x10000)});
  t.push_back({w + "sCameraUpVector", "fx32*3", Vec(0, 0x1000, 0)});
  t.push_back({w + "sCameraTarget", "fx32*3", Vec(0, 0, 0)});
  Bytes lights;
  for (uint32_t i = 0; i < 4; i++) {
    for (uint32_t v16 : {0u, 0u, 0xF000u}) Add16(lights, (uint16_t)v16);
    Add16(lights, 0x7FFF);
  }
  t.push_back({w + "sLights", "s16*3,u16", lights});
  t.push_back({w + "sYesNoWindow", "u8", Bytes{8, 23}});
  Bytes list;
  for (uint8_t i = 0; i < 4; i++) TextRow(list, 4, (uint8_t)(4 + 3 * i), 20, 2, 0);
  t.push_back({w + "sListTextLayouts", "u8*4,u32,ptr,u32,s16*2,u16", list});
  Bytes cursor;
  for (int32_t i = 0; i < 4; i++) {
    Add32(cursor, 24);
    Add32(cursor, (uint32_t)(40 + 24 * i));
  }
  t.push_back({w + "sListCursorPositions", "s32", cursor});
  Bytes h = Words({0, 0, 0});
  for (uint32_t v16 : {0u, 0u}) Add16(h, (uint16_t)v16);
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, (uint16_t)(0 << 3));
  Add32(h, 0);
  for (uint32_t v16 : {8u, 16u}) Add16(h, (uint16_t)v16);
  for (int i = 0; i < 4; i++) Add32(h, 0);
  h.resize(96, 0);
  t.push_back({w + "sYesNoHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", h});

  // The shake: ten steps of 2 frames around the rest place, back on the
  // eleventh at once.
  Bytes shake;
  const int32_t dx[11] = {4, -4, 4, -4, 2, -2, 2, -2, 1, -1, 0};
  for (int32_t x : dx) {
    Add32(shake, (uint32_t)(184 + x));
    Add32(shake, (uint32_t)(112 - (x < 0 ? -x : x)));
  }
  t.push_back({a + "sShakePositions", "s32", shake});
  t.push_back({a + "sShakeFrames", "s8", Bytes{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}});
  t.push_back({a + "sCardBgPalettes", "u32", Words({0, 0, 1, 2, 2})});
  Bytes detail, print;
  for (uint8_t i = 0; i < 5; i++) TextRow(detail, 1, (uint8_t)(2 + 3 * i), 30, 2, 0);
  t.push_back({a + "sDetailTextLayouts", "u8*4,u32,ptr,u32,s16*2,u16", detail});
  for (uint32_t i = 0; i < 5; i++) PrintRow(print, 1, i == 0 ? 76 : i == 3 ? 77 : 0);
  t.push_back({a + "sAlbumPrintItems", "u32*2,ptr,u32,s16*2,u16", print});

  // The grid: frames 12 x 7 tiles at columns 3 and 17, rows 3 and 12; the
  // dates below them; the icons inside.
  Bytes grid;
  for (uint32_t p = 0; p < 4; p++) {
    const uint8_t x = p % 2 ? 17 : 3, y = p / 2 ? 12 : 3;
    for (uint8_t b : {x, y, (uint8_t)(x + 1), (uint8_t)(y + 7)}) grid.push_back(b);
    Add16(grid, (uint16_t)(x * 8 + 16));
    Add16(grid, (uint16_t)(y * 8 + 16));
  }
  t.push_back({v + "sCardPositions", "u8*4,s16*2", grid});
  t.push_back({v + "sCardPalettes", "u32", Words({3, 4, 5, 6, 7, 3, 3, 3})});
  t.push_back({v + "sBgPalTypes", "u8", Bytes{0, 4}});
  Bytes texts, empty;
  TextRow(texts, 1, 0, 20, 2, 20);
  TextRow(texts, 1, 20, 12, 2, 21);
  TextRow(texts, 20, 20, 10, 2, 22);
  TextRow(empty, 1, 0, 20, 2, 23);
  TextRow(empty, 1, 20, 12, 2, 24);
  t.push_back({v + "sAlbumTexts", "u8*4,u32,ptr,u32,s16*2,u16", texts});
  t.push_back({v + "sAlbumEmptyTexts", "u8*4,u32,ptr,u32,s16*2,u16", empty});
  // The received card's window on the lower screen: title, then text.
  Bytes cardWin;
  TextRow(cardWin, 2, 2, 28, 2, 0);
  TextRow(cardWin, 2, 6, 28, 12, 0);
  t.push_back({"mystery_gift_sCardWinTexts", "u8*4,u32,ptr,u32,s16*2,u16", cardWin});
}

// Archive 33: object palettes (0), BG palettes (1), the other gifts' icon
// palette (3), the detail's background lines (4), the cursor's and icons'
// characters (9, 12), the BG characters (10, 13), the screens (17-19, 26,
// 27) and the cursor's and icon's cells (32, 33) and sequences (35, 36);
// the receive effect's background rows (2) and its particles (38); download
// play's start-menu art (40-42).
romfix::File MysteryGiftArchive() {
  std::vector<Bytes> m(39);
  std::vector<uint16_t> colours(16 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x21 + 1);
  m[0] = m[1] = m[3] = m[4] = Palettes(colours);
  m[9] = ObjTiles(4, 1);
  m[12] = ObjTiles(16, 2);
  m[10] = m[13] = Tiles({0, 1, 2});
  for (uint32_t s : {17u, 18u, 19u, 26u, 27u}) m[s] = Screen(0);
  m[32] = m[33] = OneCell(1, 0);
  m[35] = Sequences(12, {});
  m[36] = Sequences(1, {});
  DownloadPlayTitleArt(m);  // download play's start-menu art shares the archive
  m[2] = Palettes(colours);
  romfix::SplEmitterDef spark;
  spark.particleLife = 20;
  romfix::SplTextureDef texture;
  texture.param = 3 | 1u << 4 | 1u << 8;
  texture.image.assign(64, 1);
  texture.palette.assign(8, 0);
  m[38] = romfix::SplResource({spark, spark, spark}, {texture});
  // The application's own: its BG palettes (6, 7), the stars' palette (8),
  // BG characters (11, 15), the stars' characters (16), the card window's,
  // received, list and back screens (21, 28-31), the stars' cells (34) and
  // sequences (37).
  if (m.size() < 38) m.resize(38);
  m[6] = m[7] = m[8] = Palettes(colours);
  m[11] = m[15] = Tiles({0, 1, 2});
  m[16] = ObjTiles(4, 3);
  for (uint32_t s : {21u, 28u, 29u, 30u, 31u}) m[s] = Screen(1);
  m[34] = OneCell(1, 0);
  m[37] = Sequences(11, {});
  return {ArchivePath(33), romfix::Varc(m)};
}

// Species 1's front picture as one 96 x 96 cell (member 20 of the creature
// pictures); its palette is the battle's (38).
void MysteryAlbumPictures(std::vector<Bytes> &m) {
  if (m.size() < 40) m.resize(40);
  m[20] = LzLiterals(romfix::G2dFile({romfix::G2dChar(12, 12, 3, Bytes(144 * 32, 0x66))}));
}

// Message file 100: "G<n>", the page "<0>/<1>", the card's date
// "<0>.<1>.<2>", the received date "On <0>.<1>.<2>".
void MysteryGiftMessageFile(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> texts;
  for (uint32_t n = 0; n < 340; n++) texts.push_back(Ascii("G" + std::to_string(n)));
  texts[71].clear();
  Word(texts[71], 0);
  texts[71].push_back('/');
  Word(texts[71], 1);
  texts[72].clear();
  texts[75] = Ascii("On ");
  for (auto *d : {&texts[72], &texts[75]}) {
    Word(*d, 0);
    d->push_back('.');
    Word(*d, 1);
    d->push_back('.');
    Word(*d, 2);
  }
  if (members.size() <= 100) members.resize(101);
  members[100] = romfix::MessageFile({texts});
}

// Five cards in store order: a creature, a delivered item, a delivered
// other gift, an egg, and a delivered creature whose title fills its 36
// characters with no end.
Bytes GiftCards() {
  std::vector<Bytes> cards = {Card(1, 0, 0, "Sun gift"), Card(2, 2, 1, "Ball gift"),
                              Card(3, 2, 2, "Badge"), Card(1, 0, 3, "Egg"),
                              Card(1, 2, 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789Q")};
  Creature(cards[0], false);
  Creature(cards[3], true);
  Creature(cards[4], false);
  Put16(cards[1], 0, 1);  // item 1
  Bytes out;
  for (const Bytes &c : cards) out.insert(out.end(), c.begin(), c.end());
  return out;
}

}  // namespace m2kit
