// Engine M2's kit: the link application's frame (7 layers: main BG0 the
// windows, BG1 the list, BG2 the picture, BG3 the background; sub BG0 the
// info window, BG2 the picture, BG3 the background), its widget templates,
// the music it keeps ready, archive 277 (palettes 0-2, characters 3-5,
// screens 6-12, cells 13 and animations 14) and message file 67 of
// archive 2.
#include <string>

#include "kit_net.h"
#include "kit_radar_area.h"
#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

namespace {

constexpr uint32_t kArchive = 277;

std::vector<uint16_t> KeySystemText(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void KeySystemTables(std::vector<Table> &t) {
  // Main BG on banks A and B, sub BG on C, sprites on E and D.
  t.push_back({"app_graphic_sKeySystemVRAMConfig", "s32*12", Words({0x03, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"app_graphic_sKeySystemLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  struct Row {
    uint32_t layer;
    uint8_t screen, chars, priority;
  };
  // The window layers (main BG0, sub BG0) hold 32 KB of characters: the info
  // window alone takes 28 x 20 of them.
  for (const Row &r : {Row{0, 31, 0, 0}, Row{1, 30, 2, 1}, Row{2, 29, 4, 2}, Row{3, 28, 5, 3}, Row{4, 31, 0, 0},
                       Row{6, 29, 2, 2}, Row{7, 28, 4, 3}}) {
    Add32(layers, r.layer);
    Bytes h = LayerSetup(r.screen, r.chars, r.priority);
    if (r.layer == 0 || r.layer == 4) Put16(h, 20, 0x8000);
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sKeySystemBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sKeySystemClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  Bytes surfaces;
  for (uint32_t screen : {0u, 1u}) {
    for (uint32_t v : {0u, 256u | 192u << 16}) Add32(surfaces, v);
    Add32(surfaces, screen);
    Add32(surfaces, 1);
  }
  t.push_back({"app_graphic_sKeySystemSurfaceSetups", "s16*4,u32*2", surfaces});
  t.push_back({"app_graphic_sKeySystemCameraPosition", "s32*3", Words({0, 0, 0x40000})});
  t.push_back({"app_graphic_sKeySystemCameraUpVector", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"app_graphic_sKeySystemCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
    lights.insert(lights.end(), l.begin(), l.end());
  }
  t.push_back({"app_graphic_sKeySystemLights", "s16*3,u16", lights});
  // The small menu: rows of 16 pixels, labels at 12, text 1 on 15 with shadow 2.
  Bytes h = Words({0, 0, 0});
  for (uint32_t v : {0u, 0u}) Add16(h, (uint16_t)v);
  for (uint8_t b : {(uint8_t)12, (uint8_t)12, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, (uint16_t)(4 << 3));
  Add32(h, 0);
  for (uint32_t v : {8u, 16u}) Add16(h, (uint16_t)v);
  h.resize(96, 0);
  t.push_back({"key_system_ui_sMenuListHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", h});
  // The memory list: rows of 5 characters on main BG1, text at 2,1.
  Bytes setup;
  for (uint8_t v : {1, 255, 0, 0, 32, 5, 2, 1, 26, 2, 1, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 12);
  Add16(setup, 2);
  setup.push_back(0);
  setup.push_back(4);
  setup.resize(44, 0);
  t.push_back({"key_system_ui_sScrollListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  Bytes touch;
  for (uint8_t v : {255, 0, 0, 0}) touch.push_back(v);
  Add32(touch, 0);
  touch.resize(64, 0);
  t.push_back({"key_system_ui_sScrollListTouch", "u8*4,s32", touch});
  t.push_back({"key_system_sPreloadedSeqs", "u32", Words({1225, 1226})});
  // The key exchange's link: local wireless, two consoles, its own group,
  // base 0x37 (its one command, 14080).
  Bytes net(8 + 15 * 4, 0);
  net[4] = 1;
  for (uint32_t v : {0u, 0u, 0x0A37u}) Add32(net, v);
  for (uint16_t v : {(uint16_t)1, kBeaconSearchNetHeap, (uint16_t)0, (uint16_t)0, (uint16_t)240, (uint16_t)0})
    Add16(net, v);
  for (uint8_t v : {2, 64, 0, 0, 0, 0, 0, 0x37}) net.push_back(v);
  Add32(net, 0);
  Add16(net, 192);
  Add16(net, 0);
  t.push_back({"key_system_net_sNetInitData", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", net});
  // The radar transfer: level 5 + 5 per badge (the tenth entry unused);
  // the legends are the radar's special creatures 481, 483 and 485.
  t.push_back({"tirvel_data_sLevelsByBadges", "u32", Words({5, 10, 15, 20, 25, 30, 35, 40, 45, 50})});
  t.push_back({"tirvel_data_sLegends", "u32", Words({kRadarLegends[0], kRadarLegends[1], kRadarLegends[2]})});
  // The key animation: the key drops in from above the top and leaves to the
  // right; the plate rises from below the screen and sinks back.
  t.push_back({"key_system_key_sKeyPalettes", "u8", {0, 1, 2, 3, 3, 0, 0, 0}});
  struct Path {
    const char *name;
    int32_t x, y;
  };
  for (const Path &p : {Path{"sShowInStart", 128, -32}, Path{"sShowInEnd", 128, 80}, Path{"sShowOutStart", 128, 80},
                        Path{"sShowOutEnd", 128, -32}, Path{"sPlateUpStart", 128, 224}, Path{"sPlateUpEnd", 128, 152},
                        Path{"sKeyInStart", 128, -32}, Path{"sKeyInEnd", 128, 98}, Path{"sKeyOutStart", 128, 98},
                        Path{"sKeyOutEnd", 160, 98}, Path{"sPlateDownStart", 128, 152},
                        Path{"sPlateDownEnd", 128, 224}})
    t.push_back({std::string("key_system_key_") + p.name, "s32*2", Words({(uint32_t)p.x, (uint32_t)p.y})});
  t.push_back({"key_system_key_sEffectPos", "s16*2", U16s({128, 98})});
  Bytes plate = U16s({64, 144, 0});
  plate.push_back(0);
  plate.push_back(1);
  t.push_back({"key_system_key_sPlateTextSetup", "s16*2,u16,u8*2", plate});
  // The key flow's messages, row 0 Lunvane 2 and row 1 Morvane 2 (see KeySystemMessageFiles).
  t.push_back({"key_system_flow_sKeyNameMsgs", "u16", U16s({150, 151, 152, 153, 154, 155, 156, 157, 158, 159})});
  t.push_back({"key_system_flow_sKeyUnlockedMsgs", "u16", U16s({76, 77, 78, 79, 80, 86, 87, 88, 89, 90})});
  t.push_back({"key_system_flow_sKeyEnabledMsgs", "u16", U16s({91, 92, 93, 103, 104})});
  t.push_back({"key_system_flow_sTagNames", "u8", {'K', 'E', 'Y', 0, 'S', 'E', 'T', 0}});
  t.push_back({"key_system_flow_sSendKeyNameMsgs", "u16", U16s({140, 141, 142, 143, 144, 145, 146, 147, 148, 149})});
  t.push_back({"key_system_flow_sHeldKeyNameMsgs", "u16", U16s({130, 131, 132, 133, 134, 135, 136, 137, 138, 139})});
  t.push_back({"key_system_flow_sReceivedKeyNameMsgs", "u16", U16s({160, 163, 164, 165, 166, 160, 163, 164, 165, 166})});
  // A header, then rows of three characters' pitch for the keys.
  auto keyTemplates = [](uint32_t count, uint32_t header) {
    Bytes b;
    for (uint32_t i = 0; i < count; i++) {
      const Bytes r = U16s({i ? 4u : 1u, i ? 1 + 3 * i : 1u, i ? 24u : 30u, 2});
      b.insert(b.end(), r.begin(), r.end());
      Add32(b, i ? 0 : header);
    }
    return b;
  };
  t.push_back({"key_system_flow_sSendTemplates", "u16*4,u32", keyTemplates(5, 105)});
  t.push_back({"key_system_flow_sKeysHeldTemplates", "u16*4,u32", keyTemplates(8, 106)});
  t.push_back({"key_system_flow_sSaveFailedMsg", "u16", U16s({179})});
}

// Message 0 the opening line, 22 the wireless-off line's place in file 67
// left plain, 65/66 yes and no, 69-71 and 162 the top menu's entries, 72-75
// their notes, 84 the title, 161 the broken-save message.
void KeySystemMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 67) members.resize(68);
  std::vector<std::vector<uint16_t>> texts(170);
  for (size_t i = 0; i < texts.size(); i++) texts[i] = KeySystemText("L" + std::to_string(i));
  texts[65] = KeySystemText("Yes");
  texts[66] = KeySystemText("No");
  texts[69] = KeySystemText("Keys");
  texts[70] = KeySystemText("Memory link");
  texts[71] = KeySystemText("Leave");
  texts[84] = KeySystemText("Link");
  texts[161] = KeySystemText("The save is broken.");
  texts[162] = KeySystemText("Radar transfer");
  // The radar transfer's lines, 163-177: each its number; 166 names the
  // legend in word slot 0.
  texts.resize(180);
  for (size_t i = 163; i < 178; i++) texts[i] = KeySystemText("R" + std::to_string(i));
  texts[166] = {'R', '1', '6', '6', ' ', 0xF000, 0x0100, 0x0001, 0x0000};
  // 56 the flows' saved line; their save-failed lines after the radar's:
  // 178 the memory link's, 179 the key flow's.
  texts[56] = KeySystemText("Saved.");
  texts[178] = KeySystemText("The memories could not be saved.");
  texts[179] = KeySystemText("The keys could not be saved.");
  members[67] = romfix::MessageFile({texts});
}

romfix::File KeySystemArchive() {
  std::vector<Bytes> m(15);
  // Five looks of 16 colours: row r in shades of r.
  std::vector<uint16_t> looks(80);
  for (uint32_t i = 0; i < looks.size(); i++) looks[i] = (uint16_t)((i / 16) * 0x0421 + (i % 16)) & 0x7FFF;
  m[0] = Palettes(looks);
  // Rows 1 (steady, red) and 2 (dim, blue) of the highlight.
  std::vector<uint16_t> rows(48, 0);
  for (uint32_t i = 16; i < 32; i++) rows[i] = 0x001F;
  for (uint32_t i = 32; i < 48; i++) rows[i] = 0x7C00;
  m[1] = Palettes(rows);
  m[2] = Palettes(std::vector<uint16_t>(64, 0x7FFF));
  m[3] = Tiles({0, 1});
  m[4] = Tiles({0, 2});
  m[5] = ObjTiles(4, 1);
  for (uint32_t s = 6; s <= 12; s++) m[s] = Screen((uint16_t)(s - 6));
  m[13] = OneCell(0, 0);
  m[14] = Sequences(16, {8, 9, 10, 11, 12});  // the key animation's once-only sequences
  // Member 15: the radar transfer's particles, the three emitters its
  // legend scene starts.
  m.resize(16);
  romfix::SplEmitterDef spark;
  spark.particleLife = 20;
  romfix::SplTextureDef texture;
  texture.param = 3 | 1u << 4 | 1u << 8;
  texture.image.assign(64, 1);
  texture.palette.assign(8, 0);
  m[15] = romfix::SplResource({spark, spark, spark}, {texture});
  return {ArchivePath(kArchive), romfix::Varc(m)};
}

}  // namespace m2kit
