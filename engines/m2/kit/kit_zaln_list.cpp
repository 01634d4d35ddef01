// Engine M2's kit: the tournament's bracket screen. Three text windows on
// layer 1 (the two titles, the message window at the bottom), columns at
// rest at x 100 and 150 that slide out to 40 and 210, and its texts
// (message file 406): text n reads "T<n> <0>/<1>", stops for a key and ends
// with ".". Each mode's row of message numbers: mode 0 general 0, last 1,
// intro 2 and 3; mode 1 general 4, last 5; mode 2 general 6, last 7.
#include <string>

#include "m2_kit.h"
#include "kit_zaln_download.h"

namespace m2kit {

void ZalnListTables(std::vector<Table> &t) {
  // The downloaded tournaments' slots: extra blocks 17-19, part 0.
  Bytes slots;
  for (uint32_t id : {17u, 18u, 19u}) {
    Add32(slots, id);
    Add32(slots, 0);
  }
  t.push_back({"t_download_save_sTDownloadSaveBlocks", "u32*2", slots});
  // The world download's steps' overlays: login, logout, download screen,
  // tournament list (the rows' pointers stay the program's).
  Bytes steps;
  for (uint32_t ovl : {190u, 190u, 327u, 326u})
    for (uint32_t v : {ovl, 0u, 0u, 0u}) Add32(steps, v);
  t.push_back({"zaln_download_sZalnDownloadSteps", "u32,ptr*3", steps});
  Bytes windows = {1, 1, 1, 14, 2, 15, 1, 17, 1, 14, 2, 15, 1, 1, 19, 30, 4, 15, 255};
  windows.resize(32, 0);
  t.push_back({"zaln_list_sZalnListWindows", "u8", windows});
  Bytes res;
  for (uint16_t v : {5, 0, 0, 8, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}) Add16(res, v);
  t.push_back({"zaln_list_sZalnListObjRes", "u16", res});
  // Markers 0-7, panels 8-15, then the hidden bracket lines 16-21.
  Bytes actors;
  for (uint8_t i = 0; i < 22; i++)
    for (uint8_t b : {(uint8_t)(i < 8 ? 0 : i < 16 ? 2 : 9), (uint8_t)0, (uint8_t)1, (uint8_t)(i < 16 ? 1 : 0),
                      (uint8_t)0, (uint8_t)1, i, (uint8_t)0})
      actors.push_back(b);
  for (uint8_t i = 0; i < 2; i++)
    for (uint8_t b : {255, 0, 0, 0, 0, 0, 0, 0}) actors.push_back(b);
  t.push_back({"zaln_list_sZalnListActors", "u8", actors});
  Bytes names;
  for (uint8_t i = 0; i < 8; i++)
    for (uint8_t b : {(uint8_t)8, (uint8_t)2, (uint8_t)0, (uint8_t)1, (uint8_t)1, (uint8_t)0, (uint8_t)(24 + i),
                      (uint8_t)0})
      names.push_back(b);
  for (uint8_t i = 0; i < 2; i++)
    for (uint8_t b : {255, 0, 0, 0, 0, 0, 0, 0}) names.push_back(b);
  t.push_back({"zaln_list_sZalnListNames", "u8", names});
  Bytes trainers;
  for (uint8_t i = 0; i < 8; i++)
    for (uint8_t b : {(uint8_t)0, (uint8_t)0, (uint8_t)2, (uint8_t)(32 + i), (uint8_t)0, (uint8_t)0})
      trainers.push_back(b);
  for (uint8_t b : {255, 0, 0, 0, 0, 0}) trainers.push_back(b);
  t.push_back({"zaln_list_sZalnListTrainers", "u8", trainers});
  Bytes columns;
  for (uint16_t v : {100, 40, 150, 210}) Add16(columns, v);
  t.push_back({"zaln_list_sZalnListColumnX", "s16", columns});
  t.push_back({"zaln_list_sZalnListMessages", "u8", Bytes{0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 0, 0, 0, 0, 0, 0}});
  // Match k's line: at position index 40 + k, growing sequence 9 (side 0)
  // or 11 (side 1), complete 10 or 12; side 1 flips on axis 0.
  Bytes lines;
  for (uint16_t k = 0; k < 7; k++)
    for (uint16_t v : {(uint16_t)(40 + k), (uint16_t)2, (uint16_t)9, (uint16_t)10, (uint16_t)(40 + k), (uint16_t)4,
                       (uint16_t)11, (uint16_t)12})
      Add16(lines, v);
  Add16(lines, 0);
  Add16(lines, 0);
  t.push_back({"zaln_list_sZalnListLines", "s16", lines});
  t.push_back({"zaln_list_sZalnListVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"zaln_list_sZalnListLCDConfig", "s32*7", Words({1, 0, 0, 0, 0, 0, 0})});
  Bytes bgs;
  const uint8_t layers[7][4] = {{1, 31, 1, 0}, {2, 30, 2, 1}, {3, 29, 3, 2}, {5, 31, 1, 1},
                                {6, 30, 2, 2}, {255, 0, 0, 0}, {255, 0, 0, 0}};
  for (const auto &l : layers) {
    Add32(bgs, l[0]);
    const Bytes h = LayerSetup(l[1], l[2], l[3]);
    bgs.insert(bgs.end(), h.begin(), h.end());
    Add32(bgs, 0);
    Add32(bgs, 1);
  }
  t.push_back({"zaln_list_sZalnListBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", bgs});
  Bytes clact;
  for (uint16_t v : {0, 0, 0, 192}) Add16(clact, v);
  for (uint8_t b : {0, 128, 0, 128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {32, 32, 32, 0, 0, 0}) Add16(clact, v);
  t.push_back({"zaln_list_sZalnListClActSetup", "s16*4,u8*4,u32,u16*6", clact});
}

Bytes ZalnListMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (uint32_t n = 0; n < 40; n++) {
    std::string head = "T" + std::to_string(n) + " ";
    std::vector<uint16_t> s(head.begin(), head.end());
    for (uint16_t v : {0xF000, 0x0100, 1, 0, (int)'/', 0xF000, 0x0100, 1, 1, 0xF000, 0xBE01, 0, (int)'.'}) s.push_back(v);
    texts.push_back(s);
  }
  return romfix::MessageFile({texts});
}

// The download service's tournament file: record 0 for both editions,
// record 1 for Morvane 2 only, record 2 for Lunvane 2 only, record 3 with
// id 0, record 4 with a checksum one off, the rest empty.
Bytes TournamentFile() {
  std::vector<Bytes> records;
  for (int i = 0; i < 5; i++) {
    ZalnDownload d;
    d.editionKind = i == 0 ? 2 : i == 2 ? 0 : 1;
    d.state = 2;
    d.id = i == 3 ? 0 : (uint16_t)(40 + i);
    d.title = u"Kit cup";
    d.shortText = u"Short";
    d.longText = u"Long";
    d.species = {1, 2, 3};
    d.items = {1, 2};
    d.move = 33;
    d.style = 1;
    d.crcOk = i != 4;
    records.push_back(ZalnDownloadRecord(d));
  }
  return ZalnDownloadFile(records);
}

}  // namespace m2kit
