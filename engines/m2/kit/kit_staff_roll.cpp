// Engine M2's kit: the closing scenes. Archive 215 holds the credits (file
// 1), the end screen's picture (2, 3, 5), the logo sprite of each edition
// (6-9, 13-16), the last picture (10-12, 17-19), the text palette (20) and
// picture 0 of each sex in each edition (21-32). The credits text is message
// file 369, the lost battle's bank 42.
#include <cstring>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A character file padded to a multiple of 8 bytes: it is read in eighths.
Bytes Eighths(Bytes b) {
  b.resize((b.size() + 7) / 8 * 8, 0);
  return b;
}

Bytes PictureChars(uint8_t colour) { return Eighths(Tiles({0, colour, colour, colour})); }

// A 16-colour 256 x 256 text layer with its character area.
Bytes Header(uint8_t screenBase, uint8_t charBase, uint8_t priority, uint32_t charArea) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charArea);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

Bytes Banks() { return Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x03, 0x40, 0x10, 0x10}); }

}  // namespace

Bytes CreditsMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 8; n++) texts.push_back(Ascii("C" + std::to_string(n)));
  return romfix::MessageFile({texts});
}

// Messages 2 (to a healing centre) and 3 (elsewhere) name the player in word 1.
Bytes BattleLoseMessageFile() {
  const std::vector<uint16_t> w1 = {0xF000, 0x0100, 1, 1};
  std::vector<uint16_t> centre = Ascii("Centre "), home = Ascii("Home ");
  centre.insert(centre.end(), w1.begin(), w1.end());
  home.insert(home.end(), w1.begin(), w1.end());
  return romfix::MessageFile({{Ascii("L0"), Ascii("L1"), centre, home}});
}

romfix::File StaffRollArchive() { return StaffRollArchive(KitCredits()); }

romfix::File StaffRollArchive(const std::vector<CreditRecord> &credits) {
  std::vector<Bytes> m(33);
  m[1] = CreditsFile(credits);
  m[2] = Palettes(std::vector<uint16_t>(16, 0x1111));
  m[3] = Tiles({1, 2});
  m[5] = Screen(1);
  for (uint32_t logo : {6u, 13u}) {
    m[logo] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
    m[logo + 1] = ObjTiles(4, 1);
    m[logo + 2] = OneCell(1, 0);
    m[logo + 3] = Sequences(1, {});
  }
  for (uint32_t base : {12u, 19u, 23u, 26u, 29u, 32u}) {
    m[base - 2] = Palettes(std::vector<uint16_t>(16, (uint16_t)(0x0421 * (base % 31))));
    m[base - 1] = PictureChars((uint8_t)(1 + base % 15));
    m[base] = Screen(1);
  }
  m[20] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  return {ArchivePath(215), romfix::Varc(m)};
}

void ClosingSceneTables(std::vector<Table> &t) {
  t.push_back({"staff_roll_sStaffRollVRAMConfig", "s32", Banks()});
  t.push_back({"staff_roll_sStaffRollLCDConfig", "s32", Words({1, 0, 0, 0})});
  {
    // Main 1 and 3, main 0, sub 1 (32 x 32 tiles, so the text enters below
    // the screen) and sub 0; the text windows' characters fill their areas.
    Bytes h;
    for (Bytes one : {Header(30, 1, 1, 0x8000), Header(28, 0, 2, 0x4000), Header(31, 0, 3, 0x4000),
                      Header(15, 0, 1, 0x7000), Header(14, 0, 3, 0x4000)})
      h.insert(h.end(), one.begin(), one.end());
    t.push_back({"staff_roll_sStaffRollBGHeaders", "s32*2,u32*2,u8*4,u32,u8*4,s32", h});
  }
  t.push_back({"staff_roll_sLineColors", "u16", U16s({0x0420, 0x0820, 0x0C20, 0x1020, 0x1420, 0x1820, 0x1C20, 0x2020})});
  t.push_back({"the_end_sBackdropColor", "u16", U16s({0x7BDE})});
  t.push_back({"BattleLoseMessage_InitBGs.sVRAMConfig", "s32", Banks()});
  t.push_back({"BattleLoseMessage_InitBGs.sLCDConfig", "s32", Words({1, 0, 0, 0})});
  {
    Bytes row;
    Add32(row, 0);
    Bytes h = Header(31, 0, 0, 0x4000);
    row.insert(row.end(), h.begin(), h.end());
    Add32(row, 0);
    Add32(row, 1);
    t.push_back({"BattleLoseMessage_InitBGs.sBGSetup", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", row});
  }
}

}  // namespace m2kit
