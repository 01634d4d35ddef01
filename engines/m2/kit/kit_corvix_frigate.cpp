// Engine M2's kit: the frigate's zones. Zone 600 runs the switch-panel
// room (gimmick 43), 601 the deck (45), 602 the switch lights (47); all
// three are grid maps on matrix 4 with entity file 4 and the frigate's
// script plug-in. Their scenes borrow the gym scenes' tiny models and
// 4-frame state animations.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

namespace {

Bytes CountedActors(std::initializer_list<std::pair<uint16_t, uint16_t>> runs) {
  Bytes actors;
  for (auto [rows, anims] : runs) {
    const Bytes b = GymSceneActors(rows, anims);
    actors.insert(actors.end(), b.begin(), b.end());
  }
  return actors;
}

// `n` placements: x = the row in units, z = `z` units, rotation row % 4.
Bytes Placements(uint32_t n, int32_t z) {
  Bytes b;
  for (uint32_t i = 0; i < n; i++) {
    const Bytes v = Vec((int32_t)i << 16, 0, z << 16);
    b.insert(b.end(), v.begin(), v.end());
    for (uint8_t c : {uint8_t(i % 4), uint8_t(0), uint8_t(0), uint8_t(0)}) b.push_back(c);
  }
  return b;
}

Bytes Vecs4(int32_t z) {
  Bytes b;
  for (int32_t k = 0; k < 4; k++) {
    const Bytes v = Vec(k << 16, 0, z << 16);
    b.insert(b.end(), v.begin(), v.end());
  }
  return b;
}

}  // namespace

bool CorvixFrigateZone(uint32_t z) { return z >= kFrigateZone && z <= kFrigateLightsZone; }

void CorvixFrigateGimmickRows(Bytes &rows) {
  for (auto [zone, gimmick] : std::initializer_list<std::pair<uint32_t, uint16_t>>{
           {kFrigateZone, 43}, {kFrigateDeckZone, 45}, {kFrigateLightsZone, 47}}) {
    Add32(rows, zone);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

// The links: rows 0 and 1 pair panels 0-1 and 3-4, row 4 pairs 6 with
// 9 and row 5 11 with 12; rows 2, 3 and 6-10 link panels 2, 5, 8, 10,
// 13, 14 and 15 to indicators 0, 1, 4, 5, 6, 7 and 8; rows 11-13 are
// empty. Panel 7 is in no row; indicators 2, 3 and 9-17 are named by no
// link. Panels 0, 1 and 8 start on. Panel i's area is column i, row 1
// when on and row 2 when off, one cell; off is -3.0 high, on -0.5.
void CorvixFrigateTables(std::vector<Table> &t) {
  const std::string u = "gimmick_corvix_frigate";
  t.push_back({u + "_sResources", "u32*2,u16*2,u32", GymSceneResources(18)});
  t.push_back({u + "_sActors", "u16*4,ptr,u16*4", CountedActors({{12, 2}, {42, 3}})});
  t.push_back({u + "_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 54)});
  for (const char *n : {"Switch", "GroupA", "GroupB"}) t.push_back({u + "_s" + n + "Animations", "u16*2", GymSceneStates(2)});
  for (const char *n : {"Panel", "Indicator", "FirstEffect", "SecondEffect"})
    t.push_back({u + "_s" + n + "Animations", "u16*2", GymSceneStates(3)});
  t.push_back({u + "_sPanelPlacements", "fx32*3,u8*4", Placements(16, 4)});
  t.push_back({u + "_sIndicatorPlacements", "fx32*3,u8*4", Placements(18, 6)});
  t.push_back({u + "_sPanelRotations", "u16*3", U16s({0, 0, 0, 0, 0x4000, 0, 0, 0x8000, 0, 0, 0xC000, 0})});
  t.push_back({u + "_sIndicatorRotations", "u16*3", U16s({0, 0, 0, 0x4000, 0, 0, 0, 0, 0x4000, 0, 0, 0})});
  t.push_back({u + "_sSwitchTranslations", "fx32*3", Vecs4(1)});
  t.push_back({u + "_sGroupATranslations", "fx32*3", Vecs4(2)});
  t.push_back({u + "_sGroupBTranslations", "fx32*3", Vecs4(3)});
  Bytes pairs;
  for (uint32_t v : {0u, 1u, 3u, 4u, 2u, 255u, 5u, 255u, 6u, 9u, 11u, 12u, 8u, 255u, 10u, 255u, 13u, 255u, 14u, 255u,
                     15u, 255u, 255u, 255u, 255u, 255u, 255u, 255u})
    Add32(pairs, v);
  t.push_back({u + "_sPanelPairs", "s32*2", pairs});
  t.push_back({u + "_sPanelIndicators", "s32", Words({0, 1, 99, 99, 4, 5, 6, 7, 8, 99, 99, 99})});
  Bytes on, off;
  for (uint8_t i = 0; i < 16; i++) {
    for (uint8_t v : {i, uint8_t(1), uint8_t(1), uint8_t(1)}) on.push_back(v);
    for (uint8_t v : {i, uint8_t(2), uint8_t(1), uint8_t(1)}) off.push_back(v);
  }
  t.push_back({u + "_sAreasOn", "u8*4", on});
  t.push_back({u + "_sAreasOff", "u8*4", off});
  t.push_back({u + "_sAreaValues", "s32", Words({(uint32_t)-0x30000, (uint32_t)-0x800, 0, 0})});
  t.push_back({u + "_sInitialPattern", "u8", Bytes{1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}});

  const std::string d = "gimmick_corvix_frigate_deck";
  t.push_back({d + "_sDeckResources", "u32*2,u16*2,u32", GymSceneResources(4)});
  t.push_back({d + "_sDeckActors", "u16*4,ptr,u16*4", GymSceneActors(2, 0)});
  t.push_back({d + "_sDeckSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 2)});
  t.push_back({d + "_sLightsResources", "u32*2,u16*2,u32", GymSceneResources(4)});
  t.push_back({d + "_sLightsActors", "u16*4,ptr,u16*4", GymSceneActors(8, 2)});
  t.push_back({d + "_sLightsSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 8)});
  t.push_back({d + "_sLightsAnimations", "u16*2", GymSceneStates(2)});
  t.push_back({d + "_sSwitchTranslations", "fx32*3", Vecs4(1)});
  t.push_back({d + "_sLightTranslations", "fx32*3", Vecs4(2)});
}

// The panel room (file 1600): 1-5 press switches 0-4; 6 and 7 set switch
// 1's lights to their first and second state; 8 and 9 play its group A
// and group B second animations; 10 the same four operations for index
// 4; 11 the lights room's operations; 12 halts. The lights room (1602): 1 and 2 show
// switch 1 second and first, 3 and 4 play switch 1's and light 1's second
// animations, 5 the same for index 4, 6 the panel room's operations, 7
// halts.
void CorvixFrigateZoneScripts(std::vector<Bytes> &scripts) {
  const std::string F = "CORVIX_FRIGATE_SCRIPT_COMMANDS";
  auto one = [&](const char *name, std::vector<ScriptArg> args) {
    return Script().PluginCmd(F, name, std::move(args)).Cmd("VMHalt");
  };
  auto panelOps = [&](uint16_t i) {
    return Script()
        .PluginCmd(F, "PressSwitch", {i})
        .PluginCmd(F, "SetLightsState", {i, 0})
        .PluginCmd(F, "SetLightsState", {i, 1})
        .PluginCmd(F, "PlayGroupASecond", {i})
        .PluginCmd(F, "PlayGroupBSecond", {i})
        .Cmd("VMHalt");
  };
  auto lightOps = [&](uint16_t i) {
    return Script()
        .PluginCmd(F, "SetSwitchLightState", {i, 1})
        .PluginCmd(F, "PlaySwitchAnim", {i})
        .PluginCmd(F, "PlaySwitchLightAnim", {i})
        .Cmd("VMHalt");
  };
  scripts[1000 + kFrigateZone] = ScriptFile(
      {one("PressSwitch", {0}), one("PressSwitch", {1}), one("PressSwitch", {2}), one("PressSwitch", {3}),
       one("PressSwitch", {4}), one("SetLightsState", {1, 0}), one("SetLightsState", {1, 1}),
       one("PlayGroupASecond", {1}), one("PlayGroupBSecond", {1}), panelOps(4), lightOps(0), Script().Cmd("VMHalt")});
  scripts[1000 + kFrigateLightsZone] =
      ScriptFile({one("SetSwitchLightState", {1, 1}), one("SetSwitchLightState", {1, 0}), one("PlaySwitchAnim", {1}),
                  one("PlaySwitchLightAnim", {1}), lightOps(4), panelOps(0), Script().Cmd("VMHalt")});
}

}  // namespace m2kit
