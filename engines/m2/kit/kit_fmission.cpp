// Engine M2's kit: the festival mission application's tables. The score
// bonus pays a sixteenth of the points above 1000, an eighth of those from
// 500, a quarter from 200, a half from 100 and all of the first 100.
#include "m2_kit.h"

namespace m2kit {

namespace {

// Windows 0-9 on lower layer 0 and 10-20 on upper layer 4, 14 x 2 tiles in
// two columns; in result mode window 21 is the message window on layer 5.
Bytes WindowList(uint32_t count, uint32_t size) {
  Bytes b;
  for (uint32_t i = 0; i < count; i++) {
    if (i == 21) {
      b.insert(b.end(), {5, 2, 19, 27, 4, 8});
      continue;
    }
    const uint8_t layer = i < 10 ? 0 : 4;
    b.insert(b.end(), {layer, (uint8_t)(i % 2 * 16), (uint8_t)(i % 10 / 2 * 3 + 1), 14, 2, 8});
  }
  b.push_back(255);
  b.resize(size, 0);
  return b;
}

}  // namespace

void FMissionTables(std::vector<Table> &t) {
  t.push_back({"fmission_logf_app_sFMissionLogFAppBonuses", "s32*2",
               Words({1000, 0x100, 500, 0x200, 200, 0x400, 100, 0x800, 0, 0x1000})});
  // Unit kind k: number with unit 20 + k, ticker line 30 + k.
  Bytes units;
  for (uint32_t k = 0; k < 8; k++)
    for (uint32_t v : {0u, 20 + k, 30 + k, 0u}) units.insert(units.end(), {(uint8_t)v, (uint8_t)(v >> 8)});
  t.push_back({"fmission_app_sFMissionAppUnitTexts", "u16*4", units});
  const uint16_t end = 0xFFFF;
  t.push_back({"fmission_app_sFMissionAppLabels", "s16*2", U16s({70, 1, 72, 2, end, 0})});
  t.push_back({"fmission_app_sFMissionAppRankingWindows", "s16", U16s({8, 9, 10, 11, 13, 14, 15, end})});
  t.push_back({"fmission_app_sFMissionAppJingles", "u16", U16s({1400, 1401, 1402})});
  // Five steps a second apart.
  t.push_back({"fmission_app_sFMissionAppTimeline", "s16", U16s({30, 60, 90, 120, 150, end})});
  t.push_back({"fmission_app_draw_sFMissionAppDrawLevelSequences", "u16", U16s({10, 11, 12, 13, 14, 15, 16, 16})});
  // The return icon at the lower screen's right bottom corner.
  t.push_back({"fmission_app_draw_sFMissionAppDrawTouchRects", "u8*4", Bytes{168, 191, 224, 255, 255, 0, 0, 0}});
  t.push_back({"fmission_app_draw_sFMissionAppDrawMessages", "u16", U16s({90, 91, 92, 93, 94, 95, 96, 97, 98})});
  // The graphics set: eight text layers, the sprites on both screens.
  t.push_back({"fmission_app_draw_sFMissionAppVRAMConfig", "s32",
               Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"fmission_app_draw_sFMissionAppLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({"fmission_app_draw_sFMissionAppBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", TextLayerSetups()});
  Bytes clact;
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)256}) Add16(clact, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(v);
  Add32(clact, 32);
  for (uint16_t v : {(uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)0, (uint16_t)0, (uint16_t)0}) Add16(clact, v);
  t.push_back({"fmission_app_draw_sFMissionAppClActSetup", "s16*4,u8*4,u32,u16*6", clact});
  // The idle 3D: a camera 64 units in front, white lights from above.
  t.push_back({"fmission_app_draw_sFMissionAppCameraPosition", "fx32*3", Words({0, 0, 0x40000})});
  t.push_back({"fmission_app_draw_sFMissionAppCameraUp", "fx32*3", Words({0, 0x1000, 0})});
  t.push_back({"fmission_app_draw_sFMissionAppCameraTarget", "fx32*3", Words({0, 0, 0})});
  t.push_back({"fmission_app_draw_sFMissionAppLights", "s16*3,u16",
               U16s({0, 0xF001, 0, 0x7FFF, 0, 0xF001, 0, 0x7FFF, 0, 0xF001, 0, 0x7FFF, 0, 0xF001, 0, 0x7FFF})});
  // No pictures of their own: every list ends at once.
  Bytes none(32, 0);
  none[0] = 255;
  t.push_back({"fmission_app_draw_sFMissionAppDrawMissionPalettes", "u8*4", none});
  t.push_back({"fmission_app_draw_sFMissionAppDrawResultPalettes", "u8*4", none});
  t.push_back({"fmission_app_draw_sFMissionAppDrawChars", "u8*4", none});
  Bytes screens(36, 0);
  screens[0] = 255;
  t.push_back({"fmission_app_draw_sFMissionAppScreens", "u8*4", screens});
  t.push_back({"fmission_app_draw_sFMissionAppMissionWindows", "u8", WindowList(19, 116)});
  t.push_back({"fmission_app_draw_sFMissionAppResultWindows", "u8", WindowList(22, 140)});
  // Sprites: the mode's in slots 0-2 (members 0-3 of archive 270, which the
  // kit leaves out), the badge's in 6-8; the return icon on the touch bar's.
  t.push_back({"fmission_app_draw_sFMissionAppDrawSpriteFiles", "u16",
               U16s({0, 0, 0, 1, 1, 1, 2, 2, 3, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 6, 2, 1, 5, 7, 6, 8, 7})});
  t.push_back({"fmission_app_draw_sFMissionAppDrawActorGroups", "u16",
               U16s({0, 1, 2, 20, 0, 3, 4, 5, 2, 1, 6, 7, 8, 1, 2})});
  auto actorRows = [](uint32_t count, uint32_t size, uint8_t shown) {
    Bytes b;
    for (uint32_t i = 0; i < count; i++)
      b.insert(b.end(), {(uint8_t)i, 0, 1, shown, 0, 1, (uint8_t)(i % 14), 0});
    b.push_back(255);
    b.resize(size, 0);
    return b;
  };
  t.push_back({"fmission_app_draw_sFMissionAppMissionActors", "u8", actorRows(12, 104, 0)});
  t.push_back({"fmission_app_draw_sFMissionAppResultActors", "u8", actorRows(13, 112, 0)});
  t.push_back({"fmission_app_draw_sFMissionAppReturnActors", "u8", actorRows(2, 24, 1)});
  t.push_back({"fmission_app_draw_sFMissionAppBadgeActors", "u8", actorRows(1, 16, 0)});
}

} // namespace m2kit
