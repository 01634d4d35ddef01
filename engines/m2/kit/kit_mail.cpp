// Engine M2's kit: the mail writer and the mailbox. Their tables, the mail
// archive (153) with the least graphics the two screens load, their texts
// (message files 70 and 71), and mail records and a mailbox block for the
// saved game.
#include "m2_kit.h"
#include "kit_mail_record.h"

#include <cstring>

namespace m2kit {

namespace {

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A text layer header: screen block, character block, priority, and a
// character room of 32 KB.
Bytes Layer(uint8_t screen, uint8_t chars, uint8_t priority, uint32_t room = 0x8000) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screen, chars}) h.push_back(b);
  Add32(h, room);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

}  // namespace

// Presets by design (255 free): design 2 fixes sentence 0 to the one-word
// sentence 1, sentence 1 to the two-word sentence 2 and sentence 2 to the
// word-less sentence 0; design 3 fixes all three (words 1, 2 and 1);
// design 4 fixes the first two as design 2 and leaves the third free;
// design 5 fixes all three to word-less sentences; the rest are free.
// Type 5's sentence n has n % 3 words.
void MailTables(std::vector<Table> &t) {
  Bytes presets;
  for (uint32_t d = 0; d < 12; d++) {
    uint8_t row[3] = {255, 255, 255};
    if (d == 2) row[0] = 1, row[1] = 2, row[2] = 0;
    if (d == 4) row[0] = 1, row[1] = 2;
    if (d == 3) row[0] = 1, row[1] = 2, row[2] = 4;
    if (d == 5) row[0] = 0, row[1] = 3, row[2] = 6;
    presets.insert(presets.end(), row, row + 3);
  }
  t.push_back({"mail_sys_sMailSysPresetSentences", "u8", presets});
  // Sentences 0-2 at y 24, 64 and 104, the stamp, quit, finish; terminator.
  Bytes rects;
  AddRect(rects, 24, 55, 24, 231);
  AddRect(rects, 64, 95, 24, 231);
  AddRect(rects, 104, 135, 24, 231);
  AddRect(rects, 152, 167, 64, 151);
  AddRect(rects, 168, 191, 168, 247);
  AddRect(rects, 144, 167, 168, 247);
  AddRect(rects, 255, 0, 0, 0);
  t.push_back({"mail_sys_sMailSysTouchRects", "u8", rects});
  Bytes layers;
  for (const Bytes &l : {Layer(31, 0, 0), Layer(30, 1, 1), Layer(29, 2, 2), Layer(28, 3, 3), Layer(31, 0, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t.push_back({"mail_view_sMailViewLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  const Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  t.push_back({"mail_view_MailSys_VRAMConfig", "s32*12", vram});
  t.push_back({"mailbox_screen_MailBox_VRAMConfig", "s32*12", vram});

  // The children: the states after rows 1 and 2 are the ones the flow needs.
  Bytes children;
  for (uint32_t after : {0u, 20u, 23u, 0u}) {
    Add32(children, 0);
    Add32(children, 0);
    Add32(children, after);
  }
  t.push_back({"mailbox_sChildProcs", "ptr*2,u32", children});
  Bytes boxLayers;
  const uint8_t l[8][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {28, 3, 3},
                           {31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {28, 3, 3}};
  // Lower layer 0's windows end below the message-box frame at character 994.
  for (const auto &r : l) {
    const Bytes h = Layer(r[0], r[1], r[2], &r == &l[0] ? 994 * 32 : 0x8000);
    boxLayers.insert(boxLayers.end(), h.begin(), h.end());
  }
  t.push_back({"mailbox_screen_sMailBoxLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", boxLayers});
  // Windows: 0, 1 spares; 2-21 the labels of the ten frames of a page
  // (12 x 2 tiles in the frame); 22 the middle frame's; 23, 24 unused; 25
  // the message window; 26 the title; 27-29 the sentences, 30 the stamp,
  // 31 the name (upper screen).
  Bytes windows;
  auto window = [&windows](uint32_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t palette) {
    Add32(windows, layer);
    for (uint8_t v : {x, y, w, h, palette, (uint8_t)0, (uint8_t)0, (uint8_t)0}) windows.push_back(v);
  };
  window(0, 0, 0, 1, 1, 15);
  window(4, 0, 0, 1, 1, 15);
  for (uint32_t i = 0; i < 20; i++) window(1, (uint8_t)(i % 2 ? 18 : 2), (uint8_t)(1 + 4 * (i % 10 / 2)), 12, 2, 14);
  window(1, 5, 8, 12, 2, 14);
  window(0, 0, 0, 0, 0, 0);
  window(0, 0, 0, 0, 0, 0);
  window(0, 2, 19, 27, 4, 15);
  window(0, 1, 0, 14, 2, 15);
  for (uint8_t i = 0; i < 3; i++) window(4, 3, (uint8_t)(3 + 5 * i), 26, 4, 15);
  window(4, 8, 19, 11, 2, 15);
  window(4, 21, 19, 8, 2, 15);
  t.push_back({"mailbox_screen_sWindowTemplates", "u32,u8*8", windows});
  // Sprites: the arrows, the cursor, the return button, three spares, the
  // close button, all from the mail archive's resources (3, 1, 1).
  Bytes actors;
  const int16_t pos[8][2] = {{8, 176}, {32, 176}, {8, 8}, {232, 176}, {0, 0}, {0, 0}, {0, 0}, {208, 176}};
  for (uint32_t n = 0; n < 8; n++) {
    Bytes a(52, 0);
    a[0] = (uint8_t)pos[n][0], a[1] = (uint8_t)(pos[n][0] >> 8);
    a[2] = (uint8_t)pos[n][1], a[3] = (uint8_t)(pos[n][1] >> 8);
    a[20] = 3, a[24] = 1, a[28] = 1;
    a[44] = 0;
    actors.insert(actors.end(), a.begin(), a.end());
  }
  t.push_back({"mailbox_screen_mb_obj_sActorTemplate", "s16*2,u8*2,u16,u8*8,u32*4,u8*20", actors});
  Bytes buttons;
  AddRect(buttons, 168, 191, 0, 23);
  AddRect(buttons, 168, 191, 24, 47);
  AddRect(buttons, 168, 191, 224, 255);
  AddRect(buttons, 168, 191, 200, 223);
  AddRect(buttons, 255, 0, 0, 0);
  t.push_back({"mailbox_screen_mb_ui_sButtonRects", "u8", buttons});
  Bytes back;
  AddRect(back, 168, 191, 224, 255);
  AddRect(back, 255, 0, 0, 0);
  t.push_back({"mailbox_screen_mb_ui_sReturnRects", "u8", back});
  // Ten frames in two columns (up/down by two, left/right by one), the
  // return button at 10; then the end.
  Bytes cursor;
  for (uint32_t i = 0; i < 10; i++) {
    const uint32_t x = (i % 2) * 128 + 16, y = (i / 2) * 32 + 16;
    for (uint32_t v : {x, y, 0u, 0u}) cursor.push_back((uint8_t)v);
    for (uint32_t v : {i < 2 ? i : i - 2, i > 7 ? 10 : i + 2, i % 2 ? i - 1 : i, i % 2 ? i : i + 1})
      cursor.push_back((uint8_t)v);
    for (uint32_t v : {y - 16, y + 15, x - 16, x + 111}) cursor.push_back((uint8_t)v);
  }
  for (uint32_t v : {232u, 180u, 0u, 0u, 8u, 10u, 10u, 10u, 168u, 191u, 224u, 255u}) cursor.push_back((uint8_t)v);
  t.push_back({"mailbox_screen_mb_ui_sCursorData", "u8", cursor});
  Bytes setup;
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)192}) Add16(setup, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) setup.push_back(v);
  Add32(setup, 32);
  for (uint16_t v : {(uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)0, (uint16_t)0}) Add16(setup, v);
  t.push_back({"mailbox_screen_sClActSetup", "s16*4,u8*4,u32,u16*6", setup});
  // Read, erase, give, quit; yes, no.
  t.push_back({"MailBox_CreateMenuResources.menuItems", "u32", Words({1, 0, 2, 1, 3, 2, 4, 3})});
  t.push_back({"MailBox_CreateMenuResources.yesNoItems", "u32", Words({5, 0, 6, 1})});
}

// Archive 153: palettes 0-11, characters 12-23 and screens 24-35 of the
// twelve designs, the write overlay (36), the list's screen (37),
// characters (38, nine tiles for the frame pattern) and palette (39), the
// frame's map (40), the upper screen (41-43) and the sprites: characters
// (44), cells (45) with fifteen sequences of which 8 and 9 (the buttons'
// presses) play once (46), and their palette (47).
Bytes MailArchive() {
  std::vector<Bytes> m(48);
  std::vector<uint16_t> colours(16 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x21);
  for (uint32_t d = 0; d < 12; d++) {
    m[d] = Palettes(colours);
    m[12 + d] = Tiles({0, (uint8_t)(1 + d % 15)});
    m[24 + d] = Screen(1);
  }
  m[36] = m[37] = m[41] = Screen(1);
  m[38] = Tiles({0, 1, 2, 3, 4, 5, 6, 7, 8});
  m[39] = m[43] = m[47] = Palettes(colours);
  m[40] = Screen(2);
  m[42] = Tiles({0, 1});
  m[44] = LzLiterals(ObjTiles(4, 1));
  m[45] = OneCell(1, 0);
  m[46] = Sequences(15, {8, 9});
  return romfix::Varc(m);
}

// The shared UI archive's palette at member 0, the mailbox's item symbol's.
void MailUiMembers(std::vector<Bytes> &m) {
  if (m.empty()) m.resize(1);
  m[0] = Palettes({0, 0x4210, 0x2108});
}

// File 70 (the mailbox): 0 the title, 9 "What of <word 0>'s mail?", 10-14
// the erase question, erased, give question and the two endings; the menu
// items 1-4 and yes/no 5, 6. File 71 (the mail screen): 0 finish, 1 quit,
// 2 the incomplete notice, 3 the quit question, 4 yes, 5 no.
void MailMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> box(15);
  for (uint32_t i = 0; i < box.size(); i++) box[i] = Ascii("B" + std::to_string(i));
  box[0] = Ascii("Mailbox");
  box[1] = Ascii("Read"), box[2] = Ascii("Erase"), box[3] = Ascii("Give"), box[4] = Ascii("Quit");
  box[5] = Ascii("Yes"), box[6] = Ascii("No");
  box[9] = Ascii("Mail of ");
  for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, (uint16_t)0}) box[9].push_back(c);
  box[10] = Ascii("Erase it?"), box[11] = Ascii("Erased."), box[12] = Ascii("Give stationery?");
  box[13] = Ascii("Back."), box[14] = Ascii("The bag is full.");
  members[70] = romfix::MessageFile({box});
  members[71] = romfix::MessageFile(
      {{Ascii("Finish"), Ascii("Quit"), Ascii("Not finished."), Ascii("Stop writing?"), Ascii("Yes"), Ascii("No")}});
}

}  // namespace m2kit
