// Engine M2's kit: the battle match screens' tables and the name entry
// screens' set-up: eight 16-colour text layers over both screens, the sprite
// banks of the other screens, a sprite system of 128 slots.
#include "m2_kit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit_gift_record.h"
#include "kit_lz.h"

namespace m2kit {

namespace {

Bytes MatchBanks() { return Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10}); }

void ScreenTables(std::vector<Table> &t, const std::string &unit, const std::string &clactName, const Bytes &layers) {
  t.push_back({unit + "_sVRAMConfig", "s32", MatchBanks()});
  t.push_back({unit + "_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({unit + "_sBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({unit + "_" + clactName, "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
}

// The name entry's layers: the text layers, but the keyboard's labels on
// layer 3 stand in front of the key screens (layers 1 and 2), and their
// 26 x 15 tile window needs more than the 8 KB below the screens (from
// 56 KB on), so the layer takes its characters from 64 KB.
Bytes NameEntryLayerSetups() {
  constexpr size_t kLabels = 3 * 44, kCharBase = 23, kPriority = 29;
  Bytes layers = TextLayerSetups();
  layers[kLabels + kCharBase] = 4;
  layers[kLabels + kPriority] = 0;
  return layers;
}

}  // namespace

void BattleMatchTables(std::vector<Table> &t) {
  ScreenTables(t, "wifibattlematch_util", "sClActSetup", TextLayerSetups());
  ScreenTables(t, "name_input_data", "sClActSysSetup", NameEntryLayerSetups());
  t.push_back({"WifiBattleMatchRes_Update.sRows", "u8", Bytes{0, 2}});
  // The list menu: rows of 16 pixels, labels at 12, the cursor at 0, text 1
  // on 15 with shadow 2.
  Bytes h = Words({0, 0, 0});
  for (uint32_t v : {0u, 0u}) Add16(h, (uint16_t)v);
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, (uint16_t)(4 << 3));  // line gap 4
  Add32(h, 0);
  for (uint32_t v : {8u, 16u}) Add16(h, (uint16_t)v);
  h.resize(96, 0);
  t.push_back({"wifibattlematch_util_sMenuListHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", h});
  // The match filter: mod, rul and deb.
  Bytes filter(64, 0);
  const std::string f = "mod=%d and rul=%d and deb=%d";
  std::copy(f.begin(), f.end(), filter.begin());
  t.push_back({"wifibattlematch_net_sFilterFormat", "u8", filter});
  // The online database's field names: "f<n>" for the numbered ones, then
  // the lists' own, the record id, the team, the last login, the ring, the
  // player info, the profile id, the online id and the ring index.
  {
    std::vector<std::string> names;
    for (int n = 0; n <= 40; n++) names.push_back("f" + std::to_string(n));
    for (const char *n : {"la", "lb", "lc", "rid", "team", "login"}) names.push_back(n);
    for (int r = 0; r < 6; r++) names.push_back("ring" + std::to_string(r));
    for (const char *n : {"info", "pid", "gsid", "ridx"}) names.push_back(n);
    Bytes table(names.size() * 24, 0);
    for (size_t i = 0; i < names.size(); i++) std::copy(names[i].begin(), names[i].end(), table.begin() + i * 24);
    t.push_back({"wifibattlematch_net_sFieldNames", "u8", table});
  }
  {
    Bytes table(24, 0);
    const std::string v = "matchkit";
    std::copy(v.begin(), v.end(), table.begin());
    t.push_back({"wifibattlematch_net_sTableName", "u8", table});
  }
  // The regulation download's pass phrase and attribute.
  for (const char *n : {"sDownloadPassword", "sDownloadAttr"}) {
    Bytes text(32, 0);
    const std::string v = n[9] == 'P' ? "cupkit" : "cup";
    std::copy(v.begin(), v.end(), text.begin());
    t.push_back({std::string("wifibattlematch_net_") + n, "u8", text});
  }
  // The live link: infrared, two machines, its own heaps, the infrared time-out of the gift receiver.
  Bytes irc(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, 0u}) Add32(irc, v);
  for (uint16_t v : {(uint16_t)1, kGiftNetHeap, (uint16_t)0, kGiftIrcHeap, (uint16_t)0, (uint16_t)0}) Add16(irc, v);
  for (uint8_t v : {2, 128, 0, 0, 0, 3, 0, 0}) irc.push_back(v);
  Add32(irc, 120);
  Add16(irc, 0);
  Add16(irc, 0);
  // The cards: badge palettes 0-3 by look, and window rectangles in rows
  // of two tiles down the card, each 12 tiles wide.
  {
    Bytes starts;
    for (uint8_t look = 0; look < 16; look++) starts.push_back((uint8_t)(look % 4));
    t.push_back({"wifibattlematch_view_sBadgePaletteStarts", "u8", starts});
    auto rects = [](uint32_t rows) {
      Bytes b;
      for (uint32_t r = 0; r < rows; r++)
        for (uint8_t v : {(uint8_t)(1 + r % 2 * 14), (uint8_t)(1 + r / 2 * 2), (uint8_t)12, (uint8_t)2}) b.push_back(v);
      return b;
    };
    t.push_back({"wifibattlematch_view_sRankCardRects", "u8*4", rects(12)});
    t.push_back({"wifibattlematch_view_sWifiCardRects", "u8*4", rects(8)});
    t.push_back({"wifibattlematch_view_sLiveCardRects", "u8*4", rects(10)});
    t.push_back({"wifibattlematch_view_sPartnerCardRects", "u8*4", rects(8)});
  }
  t.push_back({"livebattlematch_irc_sLiveBattleMatchIrcNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", irc});
}

// Archive 134, the match screens' graphics: the BG palette (0: ten rows, row
// r's colours 0x0400 + r, row 9 white), the sprites' palette (1), the BG
// characters (2) and the sprites' (3), one cell (4) with ten looping
// sequences (11), and the screens 5-10, each filled with its own tile number.
Bytes BattleMatchArchive() {
  std::vector<Bytes> m(12);
  std::vector<uint16_t> rows(16 * 10);
  for (uint32_t i = 0; i < rows.size(); i++) rows[i] = (uint16_t)(i / 16 == 9 ? 0x7FFF : 0x0400 + i / 16);
  m[0] = Palettes(rows);
  m[1] = Palettes(std::vector<uint16_t>(16 * 3, 0x0210));
  m[2] = Tiles({0, 1, 2});
  m[3] = ObjTiles(4, 1);
  m[4] = OneCell(1, 0);
  for (uint16_t s = 5; s <= 10; s++) m[s] = Screen(s);
  m[11] = Sequences(10, {});
  return romfix::Varc(m);
}

}  // namespace m2kit

namespace m2kit {

// The battle recorder's tables. Menu 0 (offline): the own record (menu 1),
// the saved records (menu 2), the records (menu 3) and the exit;
// menu 2: the three saved records (screen 2, records 1 to 3) and back; menu
// 3: the subway records (screen 3), the random match records (screen 4) and
// back. Menus 1, 4, 5 and 10 reach the video and photo screens; the other
// menus hold one exit or back button each, enough to leave.
namespace {

Bytes BrButton(uint32_t x, uint32_t y, uint32_t menu, uint32_t msg, uint32_t action, uint32_t id, uint32_t value,
               uint32_t info, uint32_t infoMsg, uint32_t condition) {
  return U16s({x, y, menu, msg, 0, action, id, value, 0, info, infoMsg, condition});
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes &p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

}  // namespace

void BattleRecorderCoreTables(std::vector<Table> &t) {
  t.push_back({"br_res_sc_common_obj_plt", "u32", Words({64, 65, 66, 67, 68, 69, 70, 71})});
  t.push_back({"br_res_sc_common_bg_plt", "u32", Words({72, 73, 74, 75, 76, 77, 78, 79})});
  t.push_back({"br_res_sc_common_font_plt", "u32", Words({80, 81, 82, 83, 87, 88, 89, 90})});
  t.push_back({"br_res_sc_fade_color", "u32",
               Words({0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x03FF, 0x7C1F, 0x7FE0, 0x4210})});
  t.push_back({"br_res_sc_vram_bank", "s32", MatchBanks()});
  t.push_back({"br_res_sc_vram_bank_musical", "s32", MatchBanks()});
  t.push_back({"br_res_sc_bgsys_header", "s32", Words({1, 0, 0, 0})});
  const Bytes layers = TextLayerSetups();
  t.push_back({"br_res_sc_bgcnt_data", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2",
               Bytes(layers.begin(), layers.begin() + 7 * 44)});
  t.push_back({"br_res_sc_clsys_init", "s16*4,u8*4,u32,u16*6", ClActSetup(512)});
  t.push_back({"br_ball_sc_ball_pos_top", "s32", Words({128, (uint32_t)-16})});
  t.push_back({"br_ball_sc_ball_pos_below", "s32", Words({128, 208})});
  t.push_back({"br_ball_sc_ball_pos_above", "s32", Words({128, (uint32_t)-16})});
  t.push_back({"br_ball_sc_ball_pos_center", "s32", Words({128, 96})});
  t.push_back({"br_btn_sc_stack_pos", "s32", Words({48, 169, 48, 153, 48, 137, 48, 121})});
  const Bytes exitButton = BrButton(48, 160, 0, 4, 3, 0, 0, 0, 0, 0);
  const Bytes backButton = BrButton(48, 160, 0, 5, 2, 0, 0, 0, 0, 0);
  t.push_back({"br_btn_sc_btn_menu00", "u16",
               Join({BrButton(48, 40, 0, 0, 0, 1, 0, 1, 10, 1), BrButton(48, 80, 0, 1, 0, 2, 0, 0, 0, 0),
                     BrButton(48, 120, 0, 2, 0, 3, 0, 0, 0, 0), exitButton})});
  // Menu 1 (the own record): its view, its deletion, the saved records'
  // deletions (menu 4) and back.
  t.push_back({"br_btn_sc_btn_menu01", "u16",
               Join({BrButton(48, 40, 1, 0, 4, 2, 0, 0, 0, 1), BrButton(48, 80, 1, 12, 4, 9, 0, 0, 0, 1),
                     BrButton(48, 120, 1, 14, 0, 4, 0, 0, 0, 0), BrButton(48, 160, 1, 5, 2, 0, 0, 0, 0, 0)})});
  t.push_back({"br_btn_sc_btn_menu02", "u16",
               Join({BrButton(48, 40, 2, 6, 4, 2, 1, 1, 11, 2), BrButton(48, 80, 2, 7, 4, 2, 2, 1, 11, 3),
                     BrButton(48, 120, 2, 8, 4, 2, 3, 1, 11, 4), BrButton(48, 160, 2, 5, 2, 0, 0, 0, 0, 0)})});
  t.push_back({"br_btn_sc_btn_menu03", "u16",
               Join({BrButton(48, 40, 3, 9, 4, 3, 0, 0, 0, 0), BrButton(48, 80, 3, 3, 4, 4, 0, 0, 0, 0),
                     BrButton(48, 160, 3, 5, 2, 0, 0, 0, 0, 0)})});
  // Menu 4: the three saved records' deletions and back.
  t.push_back({"br_btn_sc_btn_menu04", "u16",
               Join({BrButton(48, 40, 4, 6, 4, 9, 1, 0, 0, 2), BrButton(48, 80, 4, 7, 4, 9, 2, 0, 0, 3),
                     BrButton(48, 120, 4, 8, 4, 9, 3, 0, 0, 4), BrButton(48, 160, 4, 5, 2, 0, 0, 0, 0, 0)})});
  // Menu 5 (online videos): the rankings (menu 7), the search, the number
  // input and the upload (menu 6) and the exit; menu 7: the three rankings
  // (screen 5, values 0-2) and back.
  t.push_back({"br_btn_sc_btn_menu05", "u16",
               Join({BrButton(48, 40, 5, 12, 0, 7, 0, 0, 0, 0), BrButton(48, 80, 5, 14, 0, 6, 0, 0, 0, 0),
                     BrButton(48, 160, 5, 4, 3, 0, 0, 0, 0, 0)})});
  t.push_back({"br_btn_sc_btn_menu06", "u16",
               Join({BrButton(48, 40, 6, 15, 4, 6, 0, 0, 0, 0), BrButton(48, 80, 6, 16, 4, 7, 0, 0, 0, 0),
                     BrButton(48, 120, 6, 20, 4, 8, 0, 0, 0, 1), BrButton(48, 160, 6, 5, 2, 0, 0, 0, 0, 0)})});
  t.push_back({"br_btn_sc_btn_menu07", "u16",
               Join({BrButton(48, 40, 7, 17, 4, 5, 0, 0, 0, 0), BrButton(48, 80, 7, 18, 4, 5, 1, 0, 0, 0),
                     BrButton(48, 120, 7, 19, 4, 5, 2, 0, 0, 0), BrButton(48, 160, 7, 5, 2, 0, 0, 0, 0, 0)})});
  t.push_back({"br_btn_sc_btn_menu08", "u16", Join({backButton, backButton})});
  t.push_back({"br_btn_sc_btn_menu09", "u16", Join({backButton, backButton})});
  // Menu 10 (the stage photos): the photo view, the own photo's send and
  // the exit.
  t.push_back({"br_btn_sc_btn_menu10", "u16",
               Join({BrButton(48, 40, 10, 16, 4, 11, 0, 0, 0, 0), BrButton(48, 80, 10, 17, 4, 12, 0, 0, 0, 5),
                     exitButton})});
  t.push_back({"br_btn_sc_btn_menu11", "u16", Join({backButton, backButton})});
  t.push_back({"br_start_menu_sBrMenuColors", "u32", Words({0, 2, 3, 4, 5, 6, 7})});
}


// Archive 137, the recorder's pictures: every sprite resource's characters,
// cells and animations; the colours' palettes (sprites 64-71, backgrounds
// 72-79 with colour 1 of palette 0 the colour's number, fonts 80-83 and
// 87-90); the background characters and screens, compressed as the
// recorder reads them (cells and animations are read as they are). Members
// it does not read are empty.
Bytes BattleRecorderArchive() {
  std::vector<Bytes> m(108);
  for (uint32_t c : {34u, 63u, 36u, 35u, 86u, 54u, 15u, 50u}) m[c] = LzLiterals(ObjTiles(4, 1));
  m[37] = ObjTiles(4, 1);
  for (uint32_t c : {9u, 61u, 21u, 7u, 85u, 52u, 16u, 48u, 41u}) m[c] = OneCell(1, 0);
  for (uint32_t a : {10u, 62u, 20u, 8u, 84u, 53u, 17u, 49u}) m[a] = Sequences(4, {});
  m[42] = Sequences(11, {});  // the battle points' digits 0-9 and their label
  for (uint32_t f : {19u, 51u}) m[f] = Palettes(std::vector<uint16_t>(16, 0x0210));
  for (uint16_t c = 0; c < 8; c++) {
    m[64 + c] = Palettes(std::vector<uint16_t>(16 * 14, (uint16_t)(0x0100 + c)));
    std::vector<uint16_t> bg(16 * 16, 0x0000);
    bg[1] = c;
    m[72 + c] = Palettes(bg);
    m[c < 4 ? 80 + c : 83 + c] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  }
  for (uint32_t c : {38u, 33u, 107u}) m[c] = LzLiterals(Tiles({0, 1, 2}));
  for (uint16_t s : {40, 2, 39, 26, 5, 45, 44, 43, 97, 99, 100, 101, 102, 98, 103, 106, 105, 104, 31, 29, 13, 14, 3,
                     6, 27, 30, 32, 28, 18, 47})
    m[s] = LzLiterals(Screen(s));
  return romfix::Varc(m);
}

}  // namespace m2kit

namespace m2kit {

// The battle record save question: its display (main BG1 the message
// window, BG2 the pictures of archive 185, BG3 the previous recording's and
// the timer's texts; sub BG0 the lower screen's picture; main BG0 the 3D
// scene), its four text windows on BG3 and its texts (file 3).
void BtlRecSelTables(std::vector<Table> &t) {
  t.push_back({"btl_rec_sel_sBtlRecSelVRAMConfig", "s32*12",
               Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x01, 0x20, 0x10, 0x10})});
  t.push_back({"btl_rec_sel_sBtlRecSelLCDConfig", "s32*4", Words({1, 0, 0, 1})});
  auto layer = [](uint32_t l, uint8_t screen, uint8_t chars) {
    Bytes r;
    Add32(r, l);
    const Bytes h = LayerSetup(screen, chars, 0);
    r.insert(r.end(), h.begin(), h.end());
    Add32(r, 0);  // text
    Add32(r, 1);  // shown
    return r;
  };
  Bytes main;
  for (const Bytes &r : {layer(1, 31, 0), layer(2, 30, 1), layer(3, 29, 2)}) main.insert(main.end(), r.begin(), r.end());
  t.push_back({"btl_rec_sel_sBtlRecSelBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", main});
  t.push_back({"btl_rec_sel_sBtlRecSelSubBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layer(4, 31, 0)});
  t.push_back({"btl_rec_sel_sBtlRecSelClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"btl_rec_sel_sBtlRecSelCameraPosition", "s32*3", Words({0, 0x8000, 0x40000})});
  t.push_back({"btl_rec_sel_sBtlRecSelCameraUpVector", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"btl_rec_sel_sBtlRecSelCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
    lights.insert(lights.end(), l.begin(), l.end());
  }
  t.push_back({"btl_rec_sel_sBtlRecSelLights", "s16*3,u16", lights});
  // Title and mode name across the top, the timer's label and number on the left.
  t.push_back({"btl_rec_sel_sTextWindows", "u8*6",
               Bytes{3, 12, 1, 19, 2, 0, 3, 12, 3, 19, 2, 0, 3, 1, 1, 8, 2, 0, 3, 1, 4, 6, 3, 0}});
}

// Archive 185: the main screen's colours (0: ten rows, row r's colours
// 0x0800 + r), its characters (1) and the timer's (2), the two sides' (3)
// and the four parties' (4) screens, each filled with its own tile number.
// The sub screen's picture is the lower screen's (archive 287, members 0-3).
std::vector<romfix::File> BtlRecSelArchives() {
  std::vector<Bytes> back(5);
  std::vector<uint16_t> rows(16 * 10);
  for (uint32_t i = 0; i < rows.size(); i++) rows[i] = (uint16_t)(0x0800 + i / 16);
  back[0] = Palettes(rows);
  back[1] = Tiles({0, 1, 2, 3, 4});
  for (uint16_t s = 2; s <= 4; s++) back[s] = Screen(s);
  return {{ArchivePath(185), romfix::Varc(back)}};
}

// Message file 3: "R<n>" for each id, the timer's number with word 1 at 18,
// the modes' names from 20.
void BtlRecSelMessageFile(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 20 + 41; n++) {
    const std::string s = (n >= 20 ? "M" + std::to_string(n - 20) : "R" + std::to_string(n));
    texts.emplace_back(s.begin(), s.end());
  }
  texts[18] = {0xF000, 0x0100, 1, 1};
  if (members.size() <= 3) members.resize(4);
  if (members[3].empty()) members[3] = romfix::MessageFile({texts});
}

}  // namespace m2kit
