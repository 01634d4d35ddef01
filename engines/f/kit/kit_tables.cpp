// The values of engine F's ROM tables, by the table's name.
#include <array>
#include <string>

#include "fkit.h"
#include "kit_fieldmap.h"
#include "kit_sound.h"

#include "romfix/battle_script_writer.h"
#include "romfix/kitfix.h"
#include "romfix/splfix.h"
#include "romfix/sndfix.h"

namespace fkit {

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
void Add16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

namespace {

Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Add32(b, v);
  return b;
}

// Text in a field of `size` bytes, NUL-padded.
Bytes Text(const std::string &text, size_t size) {
  Bytes b(text.begin(), text.end());
  b.resize(size, 0);
  return b;
}

// An application template: three step functions (the program's) and the
// overlay id.
Bytes AppTemplate(uint32_t overlay) { return Words({0, 0, 0, overlay}); }

// One record per screen fade kind, its family's layout at the start of 64
// bytes. Even kinds cover the picture, odd kinds reveal it.
Bytes WipeParams() {
  Bytes all;
  for (uint32_t kind = 0; kind < kWipeKinds; kind++) {
    Bytes r;
    const bool cover = kind % 2 == 0;
    auto rect = [&](Bytes &b, std::initializer_list<uint8_t> from, std::initializer_list<uint8_t> to, uint8_t flag) {
      b.insert(b.end(), cover ? from : to);
      b.insert(b.end(), cover ? to : from);
      b.insert(b.end(), {0, 63, 32, flag});
    };
    auto lines = [&](Bytes &b) {
      Add16(b, 1);
      Add16(b, cover ? 1 : 0);
      b.insert(b.end(), {0, 192});
      Add16(b, 1);
    };
    auto angles = [&](uint16_t from, uint16_t to) {
      Add16(r, cover ? from : to);
      Add16(r, cover ? to : from);
    };
    switch (kind) {
      case 6: case 7: case 12: case 13: case 22: case 23: case 24: case 25: case 38: case 39:
        rect(r, {0, 0, 255, 192}, {128, 96, 128, 96}, cover);
        break;
      case 14: case 15:
        rect(r, {0, 0, 128, 192}, {0, 0, 0, 192}, cover);
        rect(r, {128, 0, 255, 192}, {255, 0, 255, 192}, cover);
        break;
      case 16: case 17: case 18: case 19: case 36: case 37:
        angles(200, 0);
        Add16(r, 128);
        Add16(r, 96);
        r.insert(r.end(), {0, 63, 32, (uint8_t)cover});
        break;
      case 20: case 21: case 26: case 27:
        angles(16000, 0);
        r.insert(r.end(), {0, 63, 32, (uint8_t)cover});
        break;
      case 28: case 29:
        for (uint8_t band = 0; band < 4; band++) r.insert(r.end(), {0, (uint8_t)(48 * band), 255, (uint8_t)(48 * band + 48)});
        for (uint8_t band = 0; band < 4; band++) r.insert(r.end(), {128, (uint8_t)(48 * band), 128, (uint8_t)(48 * band + 48)});
        break;
      case 32: case 33: case 34: case 35:
        angles(0, 32766);
        r.insert(r.end(), {63, 32});
        Add16(r, cover);
        break;
      case 40: case 41:
        rect(r, {0, 0, 255, 192}, {64, 48, 192, 144}, 0);
        Add32(r, 0x800);  // half the steps for the rectangle
        lines(r);
        break;
      case 0: case 1:
        break;  // the brightness fades have no record
      default:
        lines(r);
        break;
    }
    r.resize(kWipeRecord, 0);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

} // namespace

std::vector<Table> Tables() {
  std::vector<Table> t;
  {
    Bytes b;
    for (const auto &h : kHeaps) Add32(b, h[0]), Add32(b, h[1]);
    t.push_back({"heap_sHeapInitParams", "u32", b});
  }
  // Battler types: the player's side even, the first slots 2 and 3.
  // The link battle's waiting screen: a 32 x 32 text layer, its tiles
  // after the frame's.
  Bytes linkLayer;
  Add32(linkLayer, 0), Add32(linkLayer, 0), Add32(linkLayer, 0x800), Add32(linkLayer, 0);
  linkLayer.insert(linkLayer.end(), {0, 0, 7, 0, 0, 0, 0, 0});
  Add32(linkLayer, 0);
  // The screens' buffer sizes; the battle's lower screen takes entry 6.
  {
    Bytes sizes;
    for (uint16_t v : kAppSizes) Add16(sizes, v);
    t.push_back({"app_helpers_sAppSizes", "u16", sizes});
  }
  t.push_back({"battle_main_sLinkCommBgTemplate", "s32*2,u32*2,u8*8,u32", linkLayer});
  {
    // The battle's lower screen: four 32 x 32 text layers over one tile
    // block, the menus' seven screens, no background's own palettes, and
    // each menu's screens and priorities on layers 4-7.
    Bytes layers;
    for (uint8_t i = 0; i < 4; i++) {
      Add32(layers, 0), Add32(layers, 0), Add32(layers, 0x800), Add32(layers, 0);
      layers.insert(layers.end(), {0, 0, (uint8_t)(i + 4), 1, 0, i, 0, 0});
      Add32(layers, 0);
    }
    t.push_back({"battle_subscreen_sSubscreenBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
    Bytes screens;
    for (uint16_t i = 0; i < 7; i++) Add16(screens, kKitSubscreenScreens[i]);
    t.push_back({"battle_subscreen_sBgScreenVarcIndices", "u16", screens});
    t.push_back({"battle_subscreen_sSubscreenBgPlttIndices", "u16", Bytes(23 * 4, 0xFF)});
    Bytes menus;
    for (const auto &row : kKitBattleMenuLayers) {
      menus.insert(menus.end(), {0, 0, 0, 0});
      for (uint16_t v : row) Add16(menus, v);
      menus.insert(menus.end(), {0, 0, 0, 0});
    }
    t.push_back({"battle_subscreen_sBattleMenuConfigs", "u8*4,u16*8,u8*4", menus});
  }
  {
    // The lower screen's menus: rectangles {top, bottom, left, right}
    // ending with top 0xFF, results and slot bytes by button, keypad grids,
    // press offsets and tile rectangles, and the target slots by layout.
    const std::string n = "battle_subscreen_input_";
    using Rects = std::vector<std::array<uint8_t, 4>>;
    auto all = [](const auto &a) { return Rects(std::begin(a), std::end(a)); };
    auto rects = [](const Rects &list) {
      Bytes b;
      for (const auto &r : list) b.insert(b.end(), r.begin(), r.end());
      b.insert(b.end(), {0xFF, 0, 0, 0});
      return b;
    };
    auto ints = [](std::initializer_list<int32_t> list) {
      Bytes b;
      for (int32_t v : list) Add32(b, (uint32_t)v);
      return b;
    };
    t.push_back({n + "sActionMenuTouchRects", "u8", rects(all(kKitActionMenuRects))});
    t.push_back({n + "sFirstBattleMenuTouchRects", "u8", rects({kKitActionMenuRects[0]})});
    t.push_back({n + "sWendmoorMenuTouchRects", "u8", rects(all(kKitActionMenuRects))});
    t.push_back({n + "sMoveSelectMenuTouchRects", "u8", rects(all(kKitMoveMenuRects))});
    t.push_back({n + "sTargetSelectMenuTouchRects", "u8", rects(all(kKitTargetMenuRects))});
    t.push_back({n + "sYesNoMenuTouchRects", "u8", rects(all(kKitYesNoMenuRects))});
    t.push_back({n + "sStopMenuTouchRects", "u8", rects({kKitStopMenuRect})});
    t.push_back({n + "sActionMenuButtonResults", "s32", ints({1, 2, 3, 4})});
    t.push_back({n + "sFightRunButtonResults", "s32", ints({1, 2, 3, 4})});
    t.push_back({n + "sMoveSelectButtonResults", "s32", ints({255, 1, 2, 3, 4})});
    t.push_back({n + "sTargetSelectButtonResults", "s32", ints({1, 2, 3, 4, 255})});
    t.push_back({n + "sYesNoButtonResults", "s32", ints({1, 255})});
    t.push_back({n + "sStopMenuButtonResults", "s32", ints({1})});
    t.push_back({n + "Unused_ov16_02270A08", "u8", {0, 1, 2, 3}});
    t.push_back({n + "sFightRunButtonSlots", "u8", {0, 1, 2, 3}});
    t.push_back({n + "sMoveSelectButtonSlots", "u8", {0, 1, 2, 3, 4}});
    t.push_back({n + "sTargetSelectButtonSlots", "u8", {0, 1, 2, 3, 4}});
    t.push_back({n + "sYesNoButtonSlots", "u8", {0, 1}});
    t.push_back({n + "sStopMenuButtonSlots", "u8", {0}});
    t.push_back({n + "sBattleMenuButtonLayout", "u8", {0, 0, 0, 1, 3, 2}});
    t.push_back({n + "vidArozMenuButtonLayout", "u8", {0, 3}});
    t.push_back({n + "sMoveMenuButtonLayout", "u8", {1, 2, 3, 4, 0, 0}});
    t.push_back({n + "sSelectTargetMenuButtonLayout", "u8", {3, 1, 0, 2, 4, 4}});
    t.push_back({n + "sYesNoMenuButtonLayout", "u8", {0, 1}});
    // A press shows the button's tiles shifted by one row of the sheet
    // (step 2), then half way (step 1); rectangles in tiles from the
    // buttons' rectangles.
    auto press = [&](const std::string &table, const Rects &list) {
      Bytes frames, tiles;
      for (const auto &r : list) {
        for (uint16_t v : {0, 32, 64}) Add16(frames, v);
        tiles.insert(tiles.end(), {(uint8_t)(r[0] / 8), (uint8_t)((r[1] - 1) / 8), (uint8_t)(r[2] / 8),
                                   (uint8_t)((r[3] - 1) / 8)});
      }
      t.push_back({n + "s" + table + "PressKeyframes", "s16", frames});
      t.push_back({n + "s" + table + "PressTilemapRects", "u8", tiles});
    };
    press("MenuButton", all(kKitActionMenuRects));
    press("MoveButton", {kKitMoveMenuRects[1], kKitMoveMenuRects[2], kKitMoveMenuRects[3], kKitMoveMenuRects[4],
                         kKitMoveMenuRects[0]});
    press("TargetSelectButton", all(kKitTargetMenuRects));
    press("YesNoButton", {kKitYesNoMenuRects[1], kKitYesNoMenuRects[0]});
    press("StopButton", {kKitStopMenuRect});
    Bytes slots;
    for (const auto &row : kKitTargetSlotFlags) slots.insert(slots.end(), row, row + 4);
    t.push_back({n + "sMoveTargetSlotFlags", "u8", slots});
    // The cursor's and the hand's sprites: the lower screen, priority 0.
    Bytes sprite;
    for (int i = 0; i < 4; i++) Add16(sprite, 0);
    Add32(sprite, 0), Add32(sprite, 0), Add32(sprite, 2);
    for (int i = 0; i < 6; i++) Add32(sprite, (uint32_t)-1);
    Add32(sprite, 0), Add32(sprite, 0);
    // The menus' drawing: PP counts and labels, type icons by move slot,
    // the grey tiles of empty slots and unavailable targets (the buttons'
    // tile rectangles), target names and icons, the stop messages.
    const std::string d = "battle_subscreen_draw_";
    auto points = [](std::initializer_list<std::array<int16_t, 2>> list) {
      Bytes b;
      for (const auto &p : list) Add16(b, (uint16_t)p[0]), Add16(b, (uint16_t)p[1]);
      return b;
    };
    t.push_back({d + "sMoveSlotPPCountPositions", "s16", points({{88, 60}, {216, 60}, {88, 124}, {216, 124}})});
    t.push_back({d + "sMoveSlotPPLabelPositions", "s16", points({{64, 60}, {192, 60}, {64, 124}, {192, 124}})});
    t.push_back({d + "sMoveTypeIconPositions", "s16", points({{24, 64}, {152, 64}, {24, 128}, {152, 128}})});
    // The type and creature icons on the lower screen: each its character
    // resource (the menu sets it), the palette and the cells and animations
    // the sub-screen loaded (20020 and 20017, 20022 and 20021).
    auto icon = [](uint32_t palette, uint32_t cells) {
      Bytes b;
      for (int i = 0; i < 4; i++) Add16(b, 0);
      Add32(b, 0), Add32(b, 0), Add32(b, 2);
      for (uint32_t r : {(uint32_t)-1, palette, cells, cells, (uint32_t)-1, (uint32_t)-1}) Add32(b, r);
      Add32(b, 0), Add32(b, 0);
      return b;
    };
    t.push_back({d + "sMoveTypeIconTemplate", "s16*3,u16,s32*11", icon(20020, 20017)});
    t.push_back({d + "sVoskIconTemplate", "s16*3,u16,s32*11", icon(20022, 20021)});
    Bytes grey, greyRects;
    for (int i = 1; i <= 4; i++) {
      Add16(grey, 128);
      const auto &r = kKitMoveMenuRects[i];
      greyRects.insert(greyRects.end(), {(uint8_t)(r[0] / 8), (uint8_t)((r[1] - 1) / 8), (uint8_t)(r[2] / 8),
                                         (uint8_t)((r[3] - 1) / 8)});
    }
    t.push_back({d + "sEmptyMoveSlotTileOffsets", "s16", grey});
    t.push_back({d + "sEmptyMoveSlotTilemapRects", "u8", greyRects});
    Bytes names = points({{64, 112}, {192, 48}, {192, 112}, {64, 48}, {128, 178}});
    names.insert(names.end(), {8, 9, 10, 11});
    t.push_back({d + "sTargetSelectNamePositions", "s16*10,u8*4", names});
    t.push_back({d + "sTargetSelectIconPositions", "s16", points({{24, 120}, {152, 56}, {152, 120}, {24, 56}})});
    Bytes clear, clearRects;
    for (int i = 0; i < 4; i++) {
      Add16(clear, 128);
      const auto &r = kKitTargetMenuRects[i];
      clearRects.insert(clearRects.end(), {(uint8_t)(r[0] / 8), (uint8_t)((r[1] - 1) / 8), (uint8_t)(r[2] / 8),
                                           (uint8_t)((r[3] - 1) / 8)});
    }
    t.push_back({d + "sClearMenuSlotTileOffsets", "s16", clear});
    t.push_back({d + "sClearMenuSlotTilemapRects", "u8", clearRects});
    Bytes stops;
    for (uint16_t id : {1261, 1262, 1263, 1264, 1265, 1266}) Add16(stops, id);
    t.push_back({d + "sStopRecordingMessages", "u16", stops});
    t.push_back({"battle_cursor_sCursorRendererSpriteTemplate", "s16*3,u16,s32*11", sprite});
    t.push_back({"battle_cursor_sIndicatorSpriteTemplate", "s16*3,u16,s32*11", sprite});
  }
  {
    // The battle screen: a 3D layer under text layers 1 and 2 and the
    // 256-colour background on layer 3, its tiles 64 KiB in.
    Bytes modes = Words({1, 0, 0, 1});
    t.push_back({"battle_screen_sBattleGraphicsModes", "u32*4", modes});
    Bytes layers;
    const uint8_t rows[3][4] = {{0, 0, 1, 0}, {1, 0, 2, 1}, {2, 1, 4, 3}};
    for (const auto &r : rows) {
      Add32(layers, 0), Add32(layers, 0), Add32(layers, 0x800), Add32(layers, 0);
      layers.insert(layers.end(), {0, r[1], r[0], r[2], 0, r[3], 0, 0});
      Add32(layers, 0);
    }
    t.push_back({"battle_screen_sBattleBgTemplates", "s32*2,u32*2,u8*8,u32", layers});
    t.push_back({"battle_screen_sBattleBgTemplatesAfterNaming", "s32*2,u32*2,u8*8,u32", layers});
    t.push_back({"battle_screen_sBattleOamTemplate", "s32*8", Words({0, 128, 0, 32, 0, 128, 0, 32})});
    t.push_back({"battle_screen_sBattleCharTemplate", "s32,u32*4", Words({32, 0x10000, 0x4000, 0x200010, 0x200010})});
    t.push_back({"battle_screen_sBattleSpriteCapacities", "s32*6", Words({64, 32, 64, 64, 0, 0})});
    Bytes colours;
    for (uint32_t i = 0; i < kKitBattleBackgrounds * 3; i++) Add32(colours, KitBattleBackgroundColour(i));
    t.push_back({"battle_screen_sBackgroundColors", "u32", colours});
  }
  {
    // What the gathering abilities find: common finds by band + position,
    // the rare two by band + 0 or 1, the honey's chance by band.
    t.push_back({"btlcmd_items_sCommonPickupRate", "u8",
                 Bytes(std::begin(kKitPickupRate), std::end(kKitPickupRate))});
    Bytes common, rare;
    for (uint32_t i = 0; i < 18; i++) Add16(common, (uint16_t)(kKitPickupCommonFirst + i));
    for (uint32_t i = 0; i < 11; i++) Add16(rare, (uint16_t)(kKitPickupRareFirst + i));
    t.push_back({"btlcmd_items_sCommonPickupItems", "u16", common});
    t.push_back({"btlcmd_items_sRarePickupItems", "u16", rare});
    t.push_back({"btlcmd_items_sHoneyGatherRate", "u8",
                 Bytes(std::begin(kKitHoneyGatherRate), std::end(kKitHoneyGatherRate))});
  }
  t.push_back({"battle_system_sSingleBattleBattlerTypes", "u8", {0, 1}});
  t.push_back({"battle_system_sDoubleBattleBattlerTypes", "u8", {2, 3, 4, 5}});
  t.push_back({"battle_system_sLinkSingleBattleBattlerTypes", "u8", {0, 1, 1, 0}});
  t.push_back({"battle_system_sLinkDoubleBattleBattlerTypes", "u8", {2, 3, 4, 5, 3, 2, 5, 4}});
  t.push_back({"battle_system_BattleSystem_CalcMoneyPenalty_badgeMul", "u8", {2, 4, 6, 9, 12, 16, 20, 25, 30}});
  {
    // The intro's fade colour by background (white, the caves' black, the
    // rest a blue), and its first flash's particle member by terrain (5-25,
    // the second the one after it).
    Bytes targets;
    for (u32 bg = 0; bg < 24; bg++) Add32(targets, bg == 0 ? 0x7FFF : bg == 1 ? 0 : 0x7E00 | bg);
    t.push_back({"battle_display_sFadeTargets", "u32", targets});
    Bytes flashes;
    for (u32 terrain = 0; terrain < 24; terrain++) flashes.push_back((u8)KitTerrainFlashMember(terrain));
    t.push_back({"battle_display_sTerrainFlashAnimIDs", "u8", flashes});
  }
  {
    // The balls' colours: each its own, 0 none.
    Bytes colors;
    for (u32 ball = 0; ball < 17; ball++) Add16(colors, ball ? 0x0400 * (ball % 8) | 0x1F : 0);
    t.push_back({"battle_display_voskel_sFadeColors", "u16", colors});
    // Where creatures and trainers are made, by battler type (the ground
    // of each side starts at entries 0 and 1), and where they stand.
    const int16_t made[8][3] = {{256, 112, 0}, {-64, 60, 0}, {256, 112, 0}, {-64, 56, 0},
                                {256, 116, 0}, {-64, 62, 0}, {0, 0, 0},    {0, 0, 0}};
    const int16_t stand[8][2] = {{64, 64}, {192, 192}, {40, 40}, {216, 216}, {80, 80}, {160, 160}, {0, 0}, {0, 0}};
    Bytes coords, xs;
    for (const auto &c : made)
      for (int16_t v : c) Add16(coords, (uint16_t)v);
    for (const auto &c : stand)
      for (int16_t v : c) Add16(xs, (uint16_t)v);
    t.push_back({"battle_display_voskel_gEncounterCoords", "s16", coords});
    t.push_back({"battle_display_voskel_gBattlerEncounterX", "s16", xs});
    // A trainer sliding back in starts off screen on its side.
    Bytes slideIn;
    for (int16_t v : {-40, 112, 0, 296, 56, 0}) Add16(slideIn, (uint16_t)v);
    t.push_back({"battle_display_trainer_gSlideTrainerInCoords", "s16", slideIn});
    // The thrown ball beside the trainer on the throw's frames 0-3 (the
    // last two not placed), by back picture.
    Bytes offsets;
    for (u32 pic = 0; pic < 10; pic++)
      for (u32 f = 0; f < 6; f++) {
        Add16(offsets, f < 4 ? (uint16_t)(int16_t)(4 * f - 8) : 0x7FFF);
        Add16(offsets, f < 4 ? (uint16_t)(int16_t)(-2 * (s32)f) : 0);
      }
    t.push_back({"battle_display_trainer_sTrainerThrowBallOffsets", "s16", offsets});
  }
  // The send-out ball's throw by battler type.
  t.push_back({"battler_data_sBallThrowTypes", "u8", {1, 2, 3, 4, 5, 6}});
  // The safari flee rate's {numerator, denominator} by escape count.
  t.push_back({"battler_tasks_sFleeRateMultipliers", "u8",
               {1, 1, 3, 4, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 11, 1, 12, 1, 13, 1, 14, 1, 16}});
  t.push_back({"battle_system_sLink2vs2BattleBattlerTypes", "u8", {2, 3, 4, 5, 3, 2, 5, 4, 4, 5, 2, 3, 5, 4, 3, 2}});
  {
    // The type chart: attacking type, defending type, tenths; the Ghost
    // immunities after the separator, then the end. The rest stays 0.
    Bytes chart;
    for (const auto &e : kKitTypeChart) chart.insert(chart.end(), e, e + 3);
    chart.resize(112 * 3, 0);
    t.push_back({"battle_type_chart_sTypeMatchupMultipliers", "u8", chart});
  }
  {
    // One item type boost in the searched part, one past it; the rest
    // match no hold effect.
    Bytes boosts(80, 255);
    boosts[0] = kKitTypeBoostHoldEffect, boosts[1] = 12;
    boosts[2] = kKitTypeBoostHoldEffect, boosts[3] = 12;
    boosts[66] = kKitLateBoostHoldEffect, boosts[67] = 11;
    t.push_back({"battle_damage_sTypeBoostingItems", "u8", boosts});
    Bytes punches;
    for (uint16_t m : kKitPunchingMoves) Add16(punches, m);
    t.push_back({"battle_damage_sPunchingMoves", "u16", punches});
    Bytes stages;
    for (const auto &r : kKitStatStageRatios) stages.push_back(r[0]), stages.push_back(r[1]);
    t.push_back({"battle_damage_sStatStageBoosts", "u8", stages});
    t.push_back({"battle_damage_sCriticalStageRates", "u8", {16, 8, 4, 3, 2}});
    // Gauge pixels (of 64) and the power they give, rising by pixels.
    t.push_back({"btlcmd_moves_sHPPixelsToFlailPower", "u8", {1, 200, 5, 150, 12, 100, 21, 80, 42, 40, 64, 20}});
    t.push_back({"battle_speed_order_sSpeedHalvingItemEffects", "u8", {108, 109, 110, 111, 112, 113, 114, 116}});
    Bytes hits;
    for (const auto &r : kKitHitRateRatios) hits.push_back(r[0]), hits.push_back(r[1]);
    t.push_back({"battle_move_checks_HitRateByStage", "u8", hits});
    const auto words16 = [](const auto &list) {
      Bytes b;
      for (auto v : list) Add16(b, (uint16_t)v);
      return b;
    };
    t.push_back({"battle_shared_rules_sCannotMetronomeMoves", "u16", words16(kKitCannotMetronomeMoves)});
    t.push_back({"battle_shared_rules_sCannotEncoreMoves", "u16", words16(kKitCannotEncoreMoves)});
    t.push_back({"battle_shared_rules_sCannotMeFirstMoves", "u16", words16(kKitCannotMeFirstMoves)});
    // A protection by chain length: sure, then a half, a quarter, an eighth.
    // Weight limits and the power up to each, then the end pair.
    t.push_back({"btlcmd_power_sWeightToPower", "u16",
                 words16(std::initializer_list<uint16_t>{99, 20, 249, 40, 499, 60, 999, 80, 1999, 100, 0xFFFF, 120})});
    t.push_back({"btlcmd_power_sCurrentPPScaledPower", "u8", {200, 80, 60, 50, 40}});
    // By terrain 0..12: Camouflage's type, the called move, its side effect.
    t.push_back({"btlcmd_field_sTerrainCamouflageType", "u8", {12, 4, 5, 11, 11, 15, 0, 4, 5, 0, 0, 0, 0}});
    t.push_back({"btlcmd_field_sTerrainMove", "u16",
                 words16(std::initializer_list<uint16_t>{75, 89, 157, 56, 56, 59, 129, 89, 157, 129, 129, 129, 129})});
    {
      Bytes effects;
      for (uint32_t e : {2u, 24u, 8u, 25u, 25u, 6u, 3u, 24u, 8u, 3u, 3u, 3u, 3u}) Add32(effects, e);
      t.push_back({"btlcmd_field_sTerrainSideEffect", "u32", effects});
    }
    t.push_back({"btlcmd_field_sProtectSuccessRate", "u16", words16(std::initializer_list<uint16_t>{0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF})});
    Bytes shown, subscripts;
    for (int32_t e : kKitEffectsAlwaysShown) Add32(shown, (uint32_t)e);
    t.push_back({"battle_shared_rules_sEffectsAlwaysShown", "s32", shown});
    t.push_back({"battle_move_usability_sMovesAffectedByGravity", "u16", words16(kKitGravityMoves)});
    t.push_back({"battle_move_usability_sMovesAffectedByHealBlock", "u16", words16(kKitHealBlockMoves)});
    t.push_back({"battle_abilities_sSoundMoves", "u16", words16(kKitSoundMoves)});
    t.push_back({"battle_switch_in_sMovesCannotTriggerAnticipation", "u16",
                 words16(kKitMovesCannotTriggerAnticipation)});
    for (uint32_t n = 0; n < kKitSideEffectSubscripts; n++) Add32(subscripts, KitSideEffectSubscript(n));
    t.push_back({"battle_side_effects_sSideEffectSubscripts", "u32", subscripts});
    // The level-up panel's rows: HP, Attack, Defense, Special Attack,
    // Special Defense, Speed (creature fields 164-169), named 0-5.
    // Great, Ultra, plain and Safari Balls' modifiers in tenths; the Safari
    // Ball's rate ratios from stage 0 (the hardest) to 12.
    t.push_back({"battle_catch_sBasicBallMod", "u8", {kKitBallMods[0], kKitBallMods[1], kKitBallMods[2], kKitBallMods[3]}});
    Bytes safari;
    for (const auto &r : kKitSafariCatchRates) safari.push_back(r[0]), safari.push_back(r[1]);
    t.push_back({"battle_catch_sSafariCatchRate", "u8", safari});
    t.push_back({"battle_exp_task_sStatsBeforeLevelUp", "u16", words16(kKitLevelUpPanelStats)});
    t.push_back({"battle_exp_task_sStatsAfterLevelUp", "u16", words16(kKitLevelUpPanelStats)});
    t.push_back({"battle_exp_task_sStatsShown", "u16", words16(kKitLevelUpPanelStats)});
    t.push_back({"battle_exp_task_sStatNames", "u16", words16(std::vector<uint16_t>{0, 1, 2, 3, 4, 5})});
    // The trainer AI's scripts and tables.
    Bytes ai;
    for (uint32_t w : KitAIScripts().Table()) Add32(ai, w);
    t.push_back({"ai_script_gTrainerAITable", "u32", ai});
    Bytes alt = words16(kKitAltPowerEffects), none = words16(kKitNoDamageCalcEffects), weights;
    alt.resize(32, 0), none.resize(32, 0);
    for (const auto &r : kKitWeightToPower) Add16(weights, r[0]), Add16(weights, r[1]);
    weights.resize(32, 0);
    t.push_back({"ai_damage_sAltPowerMoveEffects", "u16", alt});
    t.push_back({"ai_damage_sNoDamageCalcMoveEffects", "u16", none});
    t.push_back({"ai_damage_sWeightToPower", "u16*2", weights});
  }
  {
    Bytes b;
    for (uint32_t n = 0; n < kArchives; n++) {
      std::string p = ArchivePath(n);
      b.insert(b.end(), p.begin(), p.end());
      b.push_back(0);
    }
    b.resize(kArchivePathText, 0);
    t.push_back({"varc_sVarcPathText", "u8", b});
  }
  {
    // Days before each month in a year without 29 February.
    Bytes b;
    for (uint16_t d : {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334}) Add16(b, d);
    t.push_back({"rtc_sMonthStart", "u16", b});
  }
  {
    // By hour: 4-9 morning (0), 10-16 day (1), 17-19 evening (2), 20-1 night
    // (3), 2-3 late night (4).
    Bytes b;
    for (int h = 0; h < 24; h++)
      b.push_back(h >= 4 && h <= 9 ? 0 : h >= 10 && h <= 16 ? 1 : h >= 17 && h <= 19 ? 2 : h >= 2 && h <= 3 ? 4 : 3);
    t.push_back({"rtc_sTimeOfDay", "u8", b});
  }
  // The clock's last instant: 2099-12-31 (a Thursday) 23:59:59.
  t.push_back({"rtc_sLastInstant", "u32", Words({99, 12, 31, 4, 23, 59, 59})});
  // MT19937: the matrix constant, and the index of a generator never seeded.
  t.push_back({"math_sMTRNGXor", "u32", Words({0, 0x9908B0DF})});
  t.push_back({"math_sMTRNGIndex", "u32", Words({625})});
  {
    // What each sound scene loads: {kind, first, second}; kind 1 groups,
    // 2 a bank and its waves, 3 a group and the minigame's sequences.
    static const uint16_t kScenes[69][3] = {
      {0, 0, 0},
      {1, 1, 0},
      {1, 2, 0},
      {1, 13, 0},
      {1, 1, 0},
      {1, 2, 0},
      {1, 11, 0},
      {1, 9, 0},
      {1, 1, 0},
      {1, 1, 0},
      {1, 1, 0},
      {1, 1, 0},
      {1, 14, 0},
      {1, 2, 0},
      {1, 14, 0},
      {1, 1, 0},
      {1, 1, 8},
      {1, 1, 0},
      {1, 2, 0},
      {3, 1, 0},
      {1, 1, 0},
      {2, 770, 0},
      {1, 1, 0},
      {1, 1, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {1, 3, 0},
      {1, 5, 0},
      {1, 9, 0},
      {1, 10, 0},
      {2, 759, 0},
      {1, 12, 0},
      {1, 7, 0},
      {1, 8, 0},
      {1, 15, 0},
      {1, 3, 0},
      {1, 5, 0},
      {1, 15, 0},
      {1, 4, 0},
      {2, 767, 0},
      {2, 766, 0},
      {1, 6, 0},
      {2, 759, 0},
      {2, 769, 0}};
    Bytes b;
    for (const auto &r : kScenes) Add16(b, r[0]), Add16(b, r[1]), Add16(b, r[2]);
    t.push_back({"sound_bgm_sSceneSoundData", "u16*3", b});
    Bytes m;
    for (uint16_t q : {1399, 1401, 1403, 1398, 1404, 1406, 1616, 1386, 1826, 1387, 1388, 1389, 1391, 1598, 1603, 1394, 1385})
      Add16(m, q);
    t.push_back({"sound_bgm_sMinigameSequences", "u16", m});
    Bytes f, n;
    for (uint16_t q : {701, 703}) Add16(f, q);
    for (uint16_t q : {1150, 1152}) Add16(n, q);
    t.push_back({"sound_bgm_sFieldMusicBanks", "u16", f});
    t.push_back({"sound_bgm_sMusicNumbers", "u16", n});
  }
  t.push_back({"sound_system_sArcPath", "u8", Text(kSoundArchivePath, 32)});
  // Zero-crossing run lengths for the level bars, shortest first.
  t.push_back({"sound_waveout_sCrossingsToAmplitudeMapping", "u8", Bytes{2, 3, 4, 6, 8, 10, 13, 16, 20}});
  t.push_back({"sprite_sDefaultAnimPath", "u8", Text(kSpriteAnimPath, 32)});
  {
    // The particle systems' own camera: 16 units back and 8 up, looking at the origin.
    Bytes pos, up, target;
    for (int32_t v : {0, 8 * 4096, 16 * 4096}) Add32(pos, (uint32_t)v);
    for (int32_t v : {0, 4096, 0}) Add32(up, (uint32_t)v);
    for (int32_t v : {0, 0, 0}) Add32(target, (uint32_t)v);
    t.push_back({"particle_system_sParticleSystemDefaultCameraPos", "s32*3", pos});
    t.push_back({"particle_system_sParticleSystemDefaultCameraUp", "s32*3", up});
    t.push_back({"particle_system_sParticleSystemDefaultCameraTarget", "s32*3", target});
  }
  {
    // The simple models' unit scale and identity rotation.
    Bytes ones, identity;
    for (int i = 0; i < 3; i++) Add32(ones, 4096);
    for (int i = 0; i < 9; i++) Add32(identity, i % 4 == 0 ? 4096u : 0u);
    t.push_back({"simple3d_sVecOnes", "s32*3", ones});
    t.push_back({"simple3d_sIdentity", "s32*9", identity});
  }
  {
    // The particles' reference for the flat shapes' axes: up.
    Bytes b;
    for (uint16_t v : {0, 4096, 0}) Add16(b, v);
    t.push_back({"spl_emitter_sUpVector", "s16*3", b});
  }
  t.push_back({"screen_fade_sWipeParams", "u8", WipeParams()});
  // A window row's width in tiles for each screen-size code.
  t.push_back({"window_sScreenSizeToTilemapWidth", "u8", Bytes{16, 32, 32, 64, 64, 128}});
  // The first applications carry no overlay of their own: their callers
  // load overlay 77 or 57 for them.
  for (const char *name : {"main_sOpeningCutsceneAppTemplate", "title_screen_gTitleScreenAppTemplate",
                           "main_sGameStartLoadSaveAppTemplate", "game_start_gGameStartPraeskIntroAppTemplate",
                           "game_start_gGameStartNewSaveAppTemplate"})
    t.push_back({name, "ptr*3,u32", AppTemplate(0xFFFFFFFF)});
  {
    // The digit codes of the two character sets (entries 10-15 unused).
    Bytes jp, en;
    for (uint16_t d = 0; d < 16; d++) Add16(jp, d < 10 ? 162 + d : 0), Add16(en, d < 10 ? 289 + d : 0);
    t.push_back({"string_String_FormatInt_sDigits_JP", "u16", jp});
    t.push_back({"string_String_FormatInt_sDigits_EN", "u16", en});
    t.push_back({"string_String_FormatU64_sDigits_JP", "u16", jp});
    t.push_back({"string_String_FormatU64_sDigits_EN", "u16", en});
  }
  {
    // Rows {id, region, size function, init function}: the functions are
    // the program's.
    Bytes b;
    for (uint32_t id = 0; id < kSaveBlocks; id++) Add32(b, id), Add32(b, id == kSaveBoxesBlock), Add32(b, 0), Add32(b, 0);
    t.push_back({"save_table_gSaveTable", "u32*2,ptr*2", b});
    t.push_back({"save_table_gSaveTableSize", "u32", Words({kSaveBlocks})});
    Bytes e;
    for (uint32_t id = 0; id < kExtraAreas; id++) Add32(e, id), Add32(e, kExtraFirstSector[id]), Add32(e, 0), Add32(e, 0);
    t.push_back({"save_table_gExtraSaveTable", "u32*2,ptr*2", e});
    t.push_back({"save_table_gExtraSaveTableSize", "u32", Words({kExtraAreas})});
  }
  {
    Bytes b;
    for (uint32_t id : kBattleOvls) Add32(b, id);
    t.push_back({"qzgame_battleOvls", "u32", b});
  }
  AddVoskelTables(&t);
  AddTextTables(&t);
  AddSpriteTables(&t);
  AddFontTables(&t);
  AddSaveTables(&t);
  AddFieldTables(&t);
  AddScriptTables(&t);
  AddFrontierTables(&t);
  AddFieldMapTables(&t);
  AddEncounterTables(&t);
  AddFieldWindowTables(&t);
  {
    Bytes rows, entries(512, 0);
    uint32_t at = 0;
    for (uint32_t r = 0; r < 19; r++) {
      rows.push_back((uint8_t)(r == 0 ? 0 : 100 + r));
      rows.push_back((uint8_t)r);
      Add16(rows, (uint16_t)(r == 0 ? kGlobeCountryBank : 710 + r));
      Add32(rows, KitGlobeRegions(r));
      for (uint32_t k = 0; k < KitGlobeRegions(r); k++) entries[at++] = r == 0 ? kGlobeCountries[k] : (uint8_t)(r * 10 + k + 1);
    }
    t.push_back({"nythiav_locations_sCountryStateData", "u8*2,u16,u32", rows});
    t.push_back({"nythiav_locations_sLocationEntries", "u8", entries});
  }
  AddTitleTables(&t);
  AddBagTables(&t);
  AddBerryTagTables(&t);
  AddTreatCaseTables(&t);
  AddContestTables(&t);
  AddCommTables(&t);
  AddJournalTables(&t);
  AddCapsuleTables(&t);
  AddCookingTables(&t);
  AddAppTables(&t);
  AddVosktchTables(&t);
  AddBoxTables(&t);
  AddBattleDisplayTables(&t);
  AddBattlePartyTables(&t);
  AddBattleBagTables(&t);
  AddBattleAnimTables(&t);
  AddEasyChatTables(&t);
  AddPartyMenuTables(&t);
  AddOptionsMenuTables(&t);
  AddMailTables(&t);
  AddNamingScreenTables(&t);
  AddSignatureTables(&t);
  AddSummaryTables(&t);
  // The bag list's pocket capacities; the mail pocket's byte is above its
  // 12 slots in the bag block, so the smaller one must win.
  t.push_back({"bag_sPocketSizes", "u8", Bytes{165, 40, 15, 100, 64, kBagMailTableSize, 30, 50}});
  return t;
}

Bytes SpriteDefaultAnim() {
  romfix::G2dSequence a{2, 0, {{0, 1}, {1, 1}}}, b{2, 0, {{2, 2}, {3, 2}, {2, 2}}};
  return romfix::G2dFile({romfix::G2dAbnk({a, b})});
}

Bytes ParticleFile() {
  romfix::SplEmitterDef a;
  a.flags = 1;  // a sphere surface
  a.radius = 8192;
  a.emissionCount = 0x1800;
  a.particleLife = 20;
  a.scaleAnm = {0, 0x10, 0, 0x10, 0, 0x08, 64, 192, 0, 0, 0, 0};  // 1.0, 1.0, 0.5
  a.alphaAnm = {0xFF, 0x7F, 0, 0, 0, 200, 0, 0};                  // 31, 31, 31; out from 200
  a.gravity = {0, 0, 0xC0, 0xFF, 0, 0, 0, 0};                     // y -64
  a.random = {0x40, 0, 0x40, 0, 0x40, 0, 4, 0};                   // every 4 frames
  romfix::SplEmitterDef b;
  b.flags = 1u << 16 | 2;  // children; a circle edge
  b.radius = 4096;
  b.texture = 1;
  b.colorAnm = {0x1F, 0, 0x00, 0x7C, 5, 10, 15, 0, 4, 0, 0, 0};  // red to blue, interpolated
  b.child = {0x01, 0, 0, 0, 0x00, 0x08, 8, 0, 64, 31, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0};
  b.convergence = {0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0};
  romfix::SplTextureDef t0{2 | 1u << 4 | 1u << 8, Bytes(64, 0x1B), Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
  romfix::SplTextureDef t1{2 | 1u << 4 | 1u << 8 | 1u << 17, {}, Bytes{0xFF, 0x7F, 0x00, 0x00, 0x1F, 0x00, 0x1F, 0x7C}};
  return romfix::SplResource({a, b}, {t0, t1});
}

std::string ArchivePath(uint32_t n) { return romfix::ArchivePath(n); }

// The battle's scripts. Archive 0, by move: its first three members are
// plain bytes of 64, 0 and 100 (the script machine's and the archive
// reader's cases read them as they are); each kit move a battle fights
// with goes to the script of its effect (one of them first set to strike
// twice), but for one that lowers its target's Attack a stage, a
// substitute and one changing its user's form; every other member is
// empty.
// Archive 30, by effect: effect 0, a plain hit, works out a critical hit
// and the damage. Archive 1, the subscripts: 0 brings both sides' first
// creatures in, the foe's first; 2 takes the damage off the health bar and
// marks a faint; 11 throws the ball the bag chose, 275 a park's ball; 83 shows the faint; 26
// plays the burn's animation on the burned battler (and takes no HP); 267
// uses the trainer's HP item and shows its gain; 104 the turn end's weather
// on each battler; 198 an HP berry's gain; 273 the sandstorm of the map;
// 276 pays the experience owed, if any; 9, the player's switch, calls the
// creature back and sends the chosen one out; 10 and 231 ask each side
// whose battler fainted for its next creature and send it out; 3 says the
// player got away (and out of a wild battle ends it escaped); 90, after a
// hit on a substitute, shows the creature again once the doll is gone;
// every other one ends at once.
void AddBattleScriptFiles(std::vector<romfix::File> *f) {
  using Script = romfix::BattleScriptWriter;
  std::vector<Bytes> moves(kKitBattleMoveMembers);
  moves[0] = romfix::Noise(kSeed + 2, 64);
  moves[2] = romfix::Noise(kSeed + 3, 100);
  for (uint32_t m : kKitBattleMoves) moves[m] = Script().Op("GoToEffectScript").Op("End").Bytes();
  moves[kKitFireMove] = Script().Op("GoToEffectScript").Op("End").Bytes();
  moves[kKitTwiceStrikingMove] =
      Script().Op("SetMultiHit", {kKitTwiceStrikingHits, 0}).Op("GoToEffectScript").Op("End").Bytes();
  // The move's own effect on its target, kind 1, whatever the stage was.
  moves[kKitAttackLoweringMove] = Script()
                                      .Op("UpdateVarFromVar", {kKitScriptSet, kKitVarEffectTarget, kKitVarDefender})
                                      .Op("UpdateVar", {kKitScriptSet, kKitVarEffectKind, 1})
                                      .Op("UpdateVar", {kKitScriptSet, kKitVarEffectId, kKitEffectLowerAttack})
                                      .Op("ChangeStatStage", {"done", "done", "done"})
                                      .Label("done")
                                      .Op("End")
                                      .Bytes();
  moves[kKitSubstituteMove] =
      Script()
          .Op("TrySubstitute", {"failed"})
          .Op("UpdateHealthBarValue", {kKitBattlerAttacker})
          .Op("UpdateHealthBar", {kKitBattlerAttacker})
          .Op("UpdateVrenData", {kKitScriptSetBits, kKitBattlerAttacker, kKitParamVolatile, kKitVolatileSubstitute})
          .Op("RefreshSprite", {kKitBattlerAttacker})
          .Label("failed")
          .Op("End")
          .Bytes();
  moves[kKitFormChangingMove] = Script()
                                    .Op("UpdateVrenData", {kKitScriptSet, kKitBattlerAttacker, kKitParamForm, 1})
                                    .Op("ChangeForm", {kKitBattlerAttacker})
                                    .Op("GoToEffectScript")
                                    .Op("End")
                                    .Bytes();
  f->push_back({ArchivePath(0), romfix::Varc(moves)});
  f->push_back({ArchivePath(30), romfix::Varc({Script().Op("CalcCrit").Op("CalcDamage").Op("End").Bytes()})});
  std::vector<Bytes> subs(kKitBattleSubscripts, Script().Op("End").Bytes());
  subs[kKitSubscriptSwitch] = Script()
                                  .Op("PrintRecallMessage", {kKitBattlerSwitching})
                                  .Op("Wait")
                                  .Op("RecallVoskel", {kKitBattlerSwitching})
                                  .Op("Wait")
                                  .Op("SwitchAndUpdateVren", {kKitBattlerSwitching})
                                  .Op("PrintSendOutMessage", {kKitBattlerSwitching})
                                  .Op("Wait")
                                  .Op("VoskelSendOut", {kKitBattlerSwitching})
                                  .Op("Wait")
                                  .Op("End")
                                  .Bytes();
  // A battle's opening: the intro; in a wild battle the foe set on its
  // terrain and its appearance announced, then the player's creature sent
  // out; in a trainer battle both sides' trainers slide in, the foe's
  // announced, each slides off letting its creature's ball go; then the
  // ground patches are baked into the background.
  subs[kKitSubscriptEncounter] = Script()
                                     .Op("PlayEncounterAnimation")
                                     .Op("CompareVarToValue", {kKitCompareAnyBits, kKitVarBattleType, 1, "trainer"})
                                     .Op("SetVoskelEncounter", {kKitBattlerEnemySide})
                                     .Op("Wait")
                                     .Op("PrintEncounterMessage", {kKitBattlerEnemySide})
                                     .Op("Wait")
                                     .Op("VoskelSlideIn", {kKitBattlerEnemySide})
                                     .Label("player")
                                     .Op("PrintFirstSendOutMessage", {kKitBattlerPlayerSide})
                                     .Op("Wait")
                                     .Op("VoskelSendOut", {kKitBattlerPlayerSide})
                                     .Op("Wait")
                                     .Op("SetBattleBackground")
                                     .Op("Wait")
                                     .Op("End")
                                     .Label("trainer")
                                     .Op("SetTrainerEncounter", {kKitBattlerEnemySide})
                                     .Op("SetTrainerEncounter", {kKitBattlerPlayerSide})
                                     .Op("Wait")
                                     .Op("PrintEncounterMessage", {kKitBattlerEnemySide})
                                     .Op("Wait")
                                     .Op("ThrowVoskball", {kKitBattlerEnemySide, 0})
                                     .Op("PrintFirstSendOutMessage", {kKitBattlerEnemySide})
                                     .Op("Wait")
                                     .Op("VoskelSlideIn", {kKitBattlerEnemySide})
                                     .Op("ThrowVoskball", {kKitBattlerPlayerSide, 0})
                                     .Op("GoTo", {"player"})
                                     .Bytes();
  subs[kKitSubscriptHit] = Script()
                               .Op("UpdateHealthBarValue", {kKitBattlerScripted})
                               .Op("TryFaintVren", {kKitBattlerScripted})
                               .Op("End")
                               .Bytes();
  subs[kKitSubscriptFaint] = Script().Op("PlayFaintAnimation").Op("End").Bytes();
  subs[kKitSubscriptBurn] =
      Script().Op("PlayBattleAnimation", {kKitBattlerScripted, kKitBurnAnimation}).Op("Wait").Op("End").Bytes();
  subs[kKitSubscriptWin] = Script()
                               .Op("CompareVarToValue", {kKitCompareAnyBits, kKitVarBattleType, kKitBattleTypeLink, "end"})
                               .Op("CompareVarToValue", {kKitCompareAnyBits, kKitVarBattleType, 1, "trainer"})
                               .Label("end")
                               .Op("End")
                               .Label("trainer")
                               .Op("PayPrizeMoney")
                               .Op("End")
                               .Bytes();
  subs[kKitSubscriptReplace] = subs[kKitSubscriptReplaceMaySwitch] =
      Script()
          .Op("ShowParty")
          .Op("WaitVrenSelection")
          .Label("next")
          .Op("GoToIfAnySwitches", {"one"})
          .Op("End")
          .Label("one")
          .Op("SwitchAndUpdateVren", {kKitBattlerSwitching})
          .Op("PrintSendOutMessage", {kKitBattlerSwitching})
          .Op("Wait")
          .Op("VoskelSendOut", {kKitBattlerSwitching})
          .Op("Wait")
          .Op("GoTo", {"next"})
          .Bytes();
  subs[kKitSubscriptExperience] =
      Script().Op("CalcExpGain", {"none"}).Op("StartGetExpTask").Op("WaitGetExpTask").Label("none").Op("End").Bytes();
  subs[kKitSubscriptTrainerHPItem] =
      Script()
          .Op("UseBagItem", {kKitBattlerAttacker})
          .Op("UpdateVrenDataFromVar", {kKitScriptGet, kKitBattlerAttacker, kKitParamItemHPRecovery, kKitVarHPChange})
          .Op("UpdateHealthBarValue", {kKitBattlerAttacker})
          .Op("UpdateHealthBar", {kKitBattlerAttacker})
          .Op("End")
          .Bytes();
  subs[kKitSubscriptWeather] =
      Script()
          .Op("UpdateVar", {kKitScriptSet, kKitVarSpeedOrderIndex, 0})
          .Label("next")
          .Op("GetVrenBySpeedOrder", {kKitVarScriptBattler})
          .Op("EndOfTurnWeatherEffect", {kKitBattlerScripted})
          .Op("CompareVarToValue", {kKitCompareEqual, kKitVarHPChange, 0, "unhurt"})
          .Op("UpdateHealthBarValue", {kKitBattlerScripted})
          .Op("UpdateHealthBar", {kKitBattlerScripted})
          .Op("TryFaintVren", {kKitBattlerScripted})
          .Label("unhurt")
          .Op("UpdateVar", {kKitScriptAdd, kKitVarSpeedOrderIndex, 1})
          .Op("GoToIfValidVren", {kKitVarSpeedOrderIndex, "next"})
          .Op("End")
          .Bytes();
  subs[kKitSubscriptFieldSandstorm] =
      Script().Op("UpdateVar", {kKitScriptSetBits, kKitVarFieldFlags, kKitFieldSandstorm}).Op("End").Bytes();
  subs[kKitSubscriptBerryHP] = Script()
                                   .Op("UpdateHealthBarValue", {kKitBattlerScripted})
                                   .Op("UpdateHealthBar", {kKitBattlerScripted})
                                   .Op("UpdateVrenData", {kKitScriptSet, kKitBattlerScripted, kKitParamHeldItem, 0})
                                   .Op("End")
                                   .Bytes();
  subs[kKitSubscriptEscaped] = Script()
                                   .Op("CompareVarToValue", {kKitCompareAnyBits, kKitVarBattleType, kKitBattleTypeLink, "link"})
                                   .Op("PrintMessage", {kKitEscapedMessage, 0})
                                   .Op("Wait")
                                   .Op("UpdateVar", {kKitScriptSet, kKitVarBattleResult, kKitResultEscaped})
                                   .Op("End")
                                   .Label("link")
                                   .Op("PrintEscapeMessage")
                                   .Op("Wait")
                                   .Op("End")
                                   .Bytes();
  subs[kKitSubscriptSubstitute] = Script()
                                      .Op("CompareVrenDataToValue", {kKitCompareAnyBits, kKitBattlerScripted,
                                                                     kKitParamVolatile, kKitVolatileSubstitute, "kept"})
                                      .Op("RestoreSprite", {kKitBattlerScripted})
                                      .Label("kept")
                                      .Op("End")
                                      .Bytes();
  subs[kKitSubscriptThrowBall] = subs[kKitSubscriptParkBall] =
      Script().Op("StartCatchVrenTask", {0}).Op("WaitCatchVrenTask").Op("End").Bytes();
  f->push_back({ArchivePath(1), romfix::Varc(subs)});
}

std::vector<romfix::File> Files() {
  std::vector<romfix::File> f;
  AddBattleScriptFiles(&f);
  AddBattleScreenFiles(&f);
  AddBattleAnimFiles(&f);
  f.push_back({kSoundArchivePath, SoundArchive()});
  f.push_back({kSpriteAnimPath, SpriteDefaultAnim()});
  f.push_back({kParticlePath, ParticleFile()});
  AddVoskelFiles(&f);
  AddTextFiles(&f);
  AddSpriteFiles(&f);
  AddFontFiles(&f);
  AddFieldFiles(&f);
  AddScriptFiles(&f);
  AddFrontierFiles(&f);
  AddFieldMapFiles(&f);
  AddTitleFiles(&f);
  AddAppFiles(&f);
  AddCapsuleFiles(&f);
  AddVosktchFiles(&f);
  AddNamingScreenFiles(&f);
  AddSignatureFiles(&f);
  return f;
}

} // namespace fkit
