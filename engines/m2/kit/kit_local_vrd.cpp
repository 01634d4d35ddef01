// Engine M2's kit: the video-call device. Its screens' tables, the faces'
// files (archive 132: person p's palette at p, its two pictures at 14 + 2p,
// the layouts' screens at 42 and 43, the shared eye and mouth sprites at
// 44-47, the backgrounds' palette at 48 and pictures at 49 + b + 7t, the
// weather objects at 70-73, the menu's palettes and characters at 121 and
// 122), the device's own graphics (archive 170), the call entry table
// (archive 240), three call scripts (archive 234) and the texts.
#include <string>
#include <utility>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A picture of 16 x 24 tiles of 256 colours, every byte the same.
Bytes Picture(uint8_t value) {
  return romfix::G2dFile({romfix::G2dChar(24, 16, 4, Bytes(kLocalVrdPictureBytes, value))});
}

Bytes ColourRun(uint32_t n, uint16_t first) {
  std::vector<uint16_t> c(n);
  for (uint32_t i = 0; i < n; i++) c[i] = (uint16_t)((first + i) & 0x7FFF);
  return Palettes(c);
}

Bytes CallEntry(int16_t person, int16_t count, uint16_t bgKind, uint16_t zone, uint16_t listed,
                std::initializer_list<uint16_t> messages) {
  Bytes b;
  Add16(b, (uint16_t)person);
  Add16(b, (uint16_t)count);
  for (uint16_t v : {bgKind, zone, listed}) Add16(b, v);
  for (uint16_t m : messages) Add16(b, m);
  Add16(b, 0);
  return b;
}

Bytes CallScript(std::initializer_list<uint8_t> persons, std::initializer_list<uint32_t> commands) {
  Bytes b(persons);
  for (int i = 0; i < 4; i++) Add16(b, 0);
  for (uint32_t c : commands) Add32(b, c);
  return b;
}

}  // namespace

// A command word: number, slot, parameter.
uint32_t LocalVrdCommand(uint8_t number, uint8_t slot, uint16_t param) {
  return number | (uint32_t)slot << 8 | (uint32_t)param << 16;
}

Bytes LocalVrdCallTable() {
  Bytes t;
  auto add = [&](const Bytes &row) { t.insert(t.end(), row.begin(), row.end()); };
  // The five plain callers: counts 0-3, listed, messages 1-4.
  for (int16_t p = 0; p < 5; p++)
    for (int16_t c = 0; c < 4; c++) add(CallEntry(p, c, 1, 0, 1, {1, 2, 3, 4}));
  // The secret caller, every count but the one without a row.
  for (int16_t c = 0; c <= 51; c++)
    if (c != (int16_t)kLocalVrdSecretNoRow) add(CallEntry(5, c, 2, 0, 1, {10, (uint16_t)(20 + c % 4), 14, 16}));
  return t;
}

std::vector<romfix::File> LocalVrdArchives() {
  std::vector<Bytes> faces(129);
  for (uint32_t p = 0; p < 14; p++) {
    faces[p] = ColourRun(256, (uint16_t)(p << 8));
    faces[14 + 2 * p] = Picture(kLocalVrdPersonPixel(p, 0));
    faces[15 + 2 * p] = Picture(kLocalVrdPersonPixel(p, 1));
  }
  faces[42] = faces[43] = Screen((uint16_t)1);
  faces[44] = ColourRun(16, 0x100);
  faces[45] = ObjTiles(4, 1);
  faces[46] = OneCell(1, 0);
  faces[47] = Sequences(2, {});
  faces[48] = ColourRun(256, 0x2000);
  for (uint32_t t = 0; t < 3; t++)
    for (uint32_t b = 0; b < 7; b++) faces[49 + b + 7 * t] = Picture(kLocalVrdBackgroundPixel(b, t));
  faces[70] = ColourRun(16, 0x300);
  faces[71] = ObjTiles(4, 2);
  faces[72] = OneCell(1, 0);
  faces[73] = Sequences(1, {});
  faces[121] = ColourRun(32, 0x40);
  faces[122] = ObjTiles(8, 3);
  // The creature picker: its three panel looks, panels, back palette and back.
  faces[123] = ColourRun(48, 0x900);
  faces[124] = ObjTiles(4, 6);
  faces[125] = Screen((uint16_t)1);
  faces[126] = ColourRun(16, 0xA00);
  faces[127] = ObjTiles(2, 7);
  faces[128] = Screen((uint16_t)1);
  for (Bytes &m : faces)
    if (m.empty()) m = ObjTiles(1, 0);

  std::vector<Bytes> device(28, ObjTiles(1, 0));
  device[0] = ColourRun(16, 0x500);
  device[3] = ColourRun(16, 0x600);
  device[6] = ColourRun(48, 0x700);
  device[7] = ColourRun(48, 0x800);
  device[8] = device[12] = ObjTiles(2, 4);
  device[13] = device[14] = Screen((uint16_t)1);
  device[21] = OneCell(1, 0);
  device[24] = Sequences(1, {});
  device[27] = ObjTiles(4, 5);

  // Script 1: two faces (the rival, the player); the rival says 1, a sound
  // is played and waited for. Script 2 ends at once. Script 3: four faces,
  // a wait of 2.
  std::vector<Bytes> scripts = {
      LzLiterals(CallScript({1, 0, 0xFF, 0xFF}, {LocalVrdCommand(1, 0, 0x101), LocalVrdCommand(3, 0, kLocalVrdScriptSe),
                                              LocalVrdCommand(4, 0, 0), 0})),
      LzLiterals(CallScript({1, 0, 0xFF, 0xFF}, {0})),
      LzLiterals(CallScript({1, 2, 3, 4}, {LocalVrdCommand(2, 0, 2), 0})),
  };
  return {{ArchivePath(132), romfix::Varc(faces)},
          {ArchivePath(170), romfix::Varc(device)},
          {ArchivePath(234), romfix::Varc(scripts)},
          {ArchivePath(240), romfix::Varc({LzLiterals(LocalVrdCallTable())})}};
}

void LocalVrdMessageFiles(std::vector<Bytes> &members) {
  // The talk texts "T<n>"; the secret caller's male forms lie 78 on.
  std::vector<std::vector<uint16_t>> talk;
  for (int n = 0; n < 330; n++) talk.push_back(Chars("T" + std::to_string(n)));
  members[384] = romfix::MessageFile({talk});
  // The scripts' texts "S<script>-<n>".
  for (int s = 1; s <= 3; s++) {
    std::vector<std::vector<uint16_t>> lines;
    for (int n = 0; n < 4; n++) lines.push_back(Chars("S" + std::to_string(s) + "-" + std::to_string(n)));
    members[384 + s] = romfix::MessageFile({lines});
  }
  // The names and labels "N<n>".
  std::vector<std::vector<uint16_t>> names;
  for (int n = 0; n < 60; n++) names.push_back(Chars("N" + std::to_string(n)));
  members[393] = romfix::MessageFile({names});
  std::vector<std::vector<uint16_t>> types;
  for (int n = 0; n < 8; n++) types.push_back(Chars("Type" + std::to_string(n)));
  members[398] = romfix::MessageFile({types});
  // The callers' own files: places "P<n>", abilities "A<n>", type pairs
  // "Y<n>" (all 153) and the doctor's answers "D<n>".
  const std::pair<int, std::string> own[] = {{394, "P"}, {396, "A"}, {397, "Y"}, {395, "D"}};
  for (const auto &[member, prefix] : own) {
    std::vector<std::vector<uint16_t>> lines;
    for (int n = 0; n < 160; n++) lines.push_back(Chars(prefix + std::to_string(n)));
    members[member] = romfix::MessageFile({lines});
  }
}

void LocalVrdTables(std::vector<Table> &t) {
  t.push_back({"local_vrd_graphic_sLocalVrdVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"local_vrd_graphic_sLocalVrdLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t screens[8] = {31, 30, 13, 14, 31, 30, 29, 28}, chars[8] = {0, 1, 4, 10, 0, 1, 2, 3};
  for (uint32_t f = 0; f < 8; f++) {
    Add32(layers, f);
    const Bytes h = LayerSetup(screens[f], chars[f], (uint8_t)(f % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"local_vrd_graphic_sLocalVrdBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"local_vrd_graphic_sLocalVrdClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"local_vrd_graphic_sLocalVrdKeyCursor", "u8", Bytes(128, 0x11)});
  Bytes bar;
  AddRect(bar, 168, 191, 224, 255);
  AddRect(bar, 0, 15, 0, 15);
  bar.push_back(0xFF);
  bar.resize(12, 0);
  t.push_back({"local_vrd_util_sLocalVrdReturnBarRects", "u8", bar});
  Bytes menu;
  for (uint8_t i = 0; i < 4; i++) AddRect(menu, (uint8_t)(8 * (5 * i + 2)), (uint8_t)(8 * (5 * i + 6) - 1), 32, 223);
  menu.push_back(0xFF);
  menu.resize(20, 0);
  t.push_back({"local_vrd_menu_sLocalVrdMenuRects", "u8", menu});
  Bytes persons;
  for (uint8_t p = 0; p < 14; p++)
    for (uint8_t b : {p, (uint8_t)(14 + 2 * p), (uint8_t)44}) persons.push_back(b);
  t.push_back({"local_vrd_chara_sLocalVrdPersonFiles", "u8", persons});
  Bytes backgrounds;
  for (uint32_t b = 0; b < 7; b++)
    for (uint32_t time = 0; time < 3; time++) {
      Add16(backgrounds, 48);
      Add16(backgrounds, (uint16_t)(49 + b + 7 * time));
    }
  t.push_back({"local_vrd_chara_sLocalVrdBackgroundFiles", "u16", backgrounds});
  Bytes objects;
  for (int o = 0; o < 3; o++)
    for (int layout = 0; layout < 2; layout++)
      for (uint8_t m : {70, 71, 72, 73}) objects.push_back(m);
  t.push_back({"local_vrd_chara_sLocalVrdObjectFiles", "u8", objects});
  t.push_back({"local_vrd_chara_sLocalVrdNamePositions", "u8", Bytes{1, 1, 17, 1, 1, 13, 17, 13}});
  t.push_back({"local_vrd_chara_sLocalVrdObjectPositions", "s16", U16s({64, 40, 192, 40, 64, 136, 192, 136})});
  t.push_back({"local_vrd_call_data_sLocalVrdSecretZones", "u32",
               Words({300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314})});
  // Stages: counts, call type, face, meeting, callable, rings.
  const uint32_t stages[10][7] = {{0, 0, 2, 0, 0, 1, 0},   {1, 2, 1, 1, 0, 1, 1},   {3, 5, 0, 2, 0, 1, 2},
                                  {6, 9, 3, 3, 0, 1, 0},   {10, 10, 0, 0, 1, 1, 1}, {11, 20, 4, 1, 0, 1, 2},
                                  {21, 30, 0, 2, 2, 1, 0}, {31, 40, 0, 3, 0, 1, 1}, {41, 49, 0, 0, 0, 0, 2},
                                  {50, 51, 0, 1, 0, 1, 0}};
  Bytes s;
  for (const auto &row : stages)
    for (uint32_t v : row) Add32(s, v);
  t.push_back({"local_vrd_secret_sLocalVrdSecretStages", "s32*2,u32*5", s});
  t.push_back({"local_vrd_secret_sLocalVrdSecretQuestions", "u32", Words({1, 2, 3, 4, 5, 6, 7, 8})});
  t.push_back({"local_vrd_secret_sLocalVrdStarterTypes", "u32", Words({1, 2, 3, 4})});
  // The creature picker: two columns of 128 x 48 panels above the bar.
  Bytes panels;
  for (uint8_t i = 0; i < 6; i++)
    AddRect(panels, (uint8_t)(8 + 48 * (i / 2)), (uint8_t)(8 + 48 * (i / 2) + 47), (uint8_t)(128 * (i % 2)),
            (uint8_t)(128 * (i % 2) + 127));
  panels.push_back(0xFF);
  panels.resize(28, 0);
  t.push_back({"local_vrd_vsk_select_sLocalVrdVoskSelectRects", "u8", panels});
  t.push_back({"local_vrd_vsk_select_sLocalVrdVoskSelectGrid", "u32", Words({0, 1, 2, 3, 4, 5})});
  t.push_back({"local_vrd_call_select_sLocalVrdCallItemCursorSequences", "u8", Bytes{0, 7}});
  t.push_back({"local_vrd_call_select_sLocalVrdCallItemPlateSequences", "u8", Bytes{0, 8}});
  // The call list's rows: person, label; the sixth stands for the secret caller.
  t.push_back({"local_vrd_call_mode_sLocalVrdCallPersons", "u16*2",
               U16s({0, 30, 1, 31, 2, 32, 3, 33, 4, 34, 5, 35})});
  t.push_back({"local_vrd_callers_sLocalVrdSpeciesMsgs", "u16*2",
               U16s({25, 100, 26, 101, 27, 102, 28, 103, 29, 104, 30, 105, 31, 106, 32, 107, 33, 108, 34, 109, 35, 110})});
  t.push_back({"local_vrd_callers_sLocalVrdTradeItemMsgs", "u16*2",
               U16s({1, 111, 2, 112, 3, 113, 4, 114, 5, 115, 6, 116, 7, 117, 8, 118, 9, 119, 10, 120, 11, 121})});
  t.push_back({"local_vrd_callers_sLocalVrdItemMsgs", "u16*2", U16s({80, 122, 81, 123, 82, 124, 83, 125, 84, 126, 85, 127, 86, 128, 87, 129})});
  t.push_back({"local_vrd_callers_sLocalVrdLevelItemMsgs", "u16*2", U16s({90, 130, 91, 131})});
  t.push_back({"local_vrd_callers_sLocalVrdLevelMoveMsgs", "u16*2", U16s({95, 132, 96, 133, 97, 134, 98, 135})});
}

}  // namespace m2kit
