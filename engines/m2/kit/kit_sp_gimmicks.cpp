// Engine M2's kit: zones 606-613 for the story zones' model gimmicks (grid
// maps on matrix 4 without people). Zone 606 runs the festival levels
// (gimmick 29), zone 607 the passing vehicles (25), zone 608 DT9's
// release and throw (58), zone 609 the town's model (32), zone 610 the
// special creature's models (26), zone 611 its staged effect (57). Their
// scenes
// borrow the gym scenes' archive. Zones 564 (the chase, 28) and 565 (the
// swap, 27) are grid zones on matrix 4 with two people each.
#include <tuple>

#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

bool SpVoskPeopleZone(uint32_t z) { return z == kSpVoskChaseZone || z == kSpVoskSwapZone; }
bool SpGimmickZone(uint32_t z) { return (z >= kSpGimmickZoneFirst && z <= kSpGimmickZoneLast) || SpVoskPeopleZone(z); }

// Person 1 at (6, 6), always there; person 2 at (8, 6), script 5, hidden
// while the swap's flag is set.
Bytes SpVoskPeopleEntities() {
  Bytes f = {0, 0, 0, 0, 0, 2, 0, 0};
  for (Bytes p : {U16s({1, 3, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 6, 6, 0, 0}),
                  U16s({2, 3, 0, 0, kSpVoskSwapFlag, 5, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 8, 6, 0, 0})})
    f.insert(f.end(), p.begin(), p.end());
  return f;
}

// The chase zone: 1 chases person 1, waits, hides the effect model and
// drops the person; 2 does the same with the missing person 9. The swap zone: 1 shows person 2's flag
// cleared and swaps person 1 for person 2; 2 swaps the missing person 9.
void SpVoskZoneScripts(std::vector<Bytes> &scripts) {
  const std::string P = "PLUGIN_16_SCRIPT_COMMANDS";
  auto chase = [&](uint16_t id) {
    return Script()
        .PluginCmd(P, "StartChase", {id})
        .PluginCmd(P, "WaitChase")
        .PluginCmd(P, "HideActor2")
        .PluginCmd(P, "DropActor")
        .Cmd("VMHalt");
  };
  scripts[1000 + kSpVoskChaseZone] = ScriptFile({chase(1), chase(9)});
  scripts[1000 + kSpVoskSwapZone] = ScriptFile(
      {Script().Cmd("FlagReset", {kSpVoskSwapFlag}).Cmd("StartSwapNpcEvent", {1, 2}).Cmd("VMHalt"),
       Script().Cmd("StartSwapNpcEvent", {9, 2}).Cmd("VMHalt")});
}

// Archive 305's member 3: the chase's path, 900 frames of translation only,
// a sixteenth of a unit east a frame and 4 units up all the way.
Bytes SpVoskPathArchive() {
  std::vector<float> path;
  for (int f = 0; f < 900; f++)
    for (float v : {(float)f / 16.0f, 4.0f, 0.0f}) path.push_back(v);
  std::vector<Bytes> members(8);
  members[3] = romfix::G3dCurve(900, false, false, true, path);
  return romfix::Varc(members);
}

void SpGimmickRows(Bytes &rows) {
  for (auto [zone, gimmick] :
       std::initializer_list<std::pair<uint32_t, uint16_t>>{
           {kRotadaLevelsZone, 29}, {kPassingVehiclesZone, 25}, {kDT9Zone, 58}, {kStezhoZone, 32}, {kSpVoskZone, 26},
           {kSpVoskFormZone, 57}, {kSpVoskChaseZone, 28}, {kSpVoskSwapZone, 27}}) {
    Add32(rows, zone);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

// The festival levels: models 0-9 without animations, the effects 10-13
// with 2, 1, 3 and 1 of the 4-frame state animations.
void SpGimmickTables(std::vector<Table> &t) {
  const std::string r = "gimmick_rotada_levels";
  const uint16_t counts[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 3, 1};
  Bytes actors, anims;
  for (uint16_t n : counts) {
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    for (uint16_t v : {n, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  for (uint32_t i = 0; i < 12; i++) {
    Add16(anims, 2);
    Add16(anims, (uint16_t)(i % 2));
  }
  t.push_back({r + "_sResources", "u32*2,u16*2,u32", GymSceneResources(8)});
  t.push_back({r + "_sActors", "u16*4,ptr,u16*4", actors});
  t.push_back({r + "_sAnimations", "u16*2", anims});
  t.push_back({r + "_sRotadaLevelsSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 14)});
  t.push_back({r + "_sAnimationCounts", "s32", Words({2, 1, 3, 1})});
  // The vehicles: 12 models without animations.
  const std::string v = "passing_vehicles";
  t.push_back({v + "_sResources", "u32*2,u16*2,u32", GymSceneResources(8)});
  t.push_back({v + "_sActors", "u16*4,ptr,u16*4", GymSceneActors(12, 0)});
  t.push_back({v + "_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 12)});
  // DT9: the release effect's four animations are the 120-frame paths
  // (resource 1), the thrown object's a path and two 4-frame states; the town's
  // model a path and the boarding (16 frames).
  const std::string d = "gimmick_dt9";
  auto list = [](std::initializer_list<std::pair<uint16_t, uint16_t>> rows) {
    Bytes b;
    for (auto [res, index] : rows) {
      Add16(b, res);
      Add16(b, index);
    }
    return b;
  };
  for (const char *res : {"_sDT9Resources", "_sStezhoResources"})
    t.push_back({d + res, "u32*2,u16*2,u32", GymSceneResources(8)});
  Bytes dt9Actors = GymSceneActors(1, 4), thrown = GymSceneActors(1, 3);
  dt9Actors.insert(dt9Actors.end(), thrown.begin(), thrown.end());
  t.push_back({d + "_sDT9Actors", "u16*4,ptr,u16*4", dt9Actors});
  t.push_back({d + "_sReleaseAnimations", "u16*2", list({{1, 1}, {1, 2}, {1, 3}, {1, 4}})});
  t.push_back({d + "_sThrownAnimations", "u16*2", list({{1, 5}, {2, 0}, {2, 1}})});
  t.push_back({d + "_sSceneSetupMorvane2", "ptr,u16*4,ptr,u16*4", GymScene(3, 2)});
  t.push_back({d + "_sSceneSetupLunvane2", "ptr,u16*4,ptr,u16*4", GymScene(3, 2)});
  t.push_back({d + "_sStezhoActors", "u16*4,ptr,u16*4", GymSceneActors(1, 2)});
  t.push_back({d + "_sStezhoAnimations", "u16*2", list({{1, 1}, {1, 0}})});
  t.push_back({d + "_sDaySceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 1)});
  t.push_back({d + "_sNightSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 1)});
  // The special creature's two models: a 120-frame path and two states each.
  const std::string v2 = "sp_vosk_gimmick";
  t.push_back({v2 + "_sSceneAResources", "u32*2,u16*2,u32", GymSceneResources(8)});
  t.push_back({v2 + "_sSceneAActors", "u16*4,ptr,u16*4", GymSceneActors(2, 3)});
  t.push_back({v2 + "_sSceneAAnimations", "u16*2", list({{1, 1}, {2, 0}, {2, 1}, {1, 2}, {2, 0}, {2, 1}})});
  t.push_back({v2 + "_sSceneA", "ptr,u16*4,ptr,u16*4", GymScene(3, 2)});
  // The chase's and the swap's: models 0 and 1 as the first scene's; the
  // effect model 2 a 120-frame path and one (chase) or two (swap) states.
  Bytes bActors = GymSceneActors(2, 3), bAnims = list({{1, 1}, {2, 0}, {2, 1}, {1, 2}, {2, 0}, {2, 1}});
  Bytes cActors = bActors, cAnims = bAnims;
  const Bytes bModel2 = GymSceneActors(1, 2), cModel2 = GymSceneActors(1, 3);
  bActors.insert(bActors.end(), bModel2.begin(), bModel2.end());
  cActors.insert(cActors.end(), cModel2.begin(), cModel2.end());
  const Bytes bEffect = list({{1, 3}, {2, 0}}), cEffect = list({{1, 3}, {2, 0}, {2, 1}});
  bAnims.insert(bAnims.end(), bEffect.begin(), bEffect.end());
  cAnims.insert(cAnims.end(), cEffect.begin(), cEffect.end());
  for (auto [s, actors, anims] : {std::tuple{"B", bActors, bAnims}, std::tuple{"C", cActors, cAnims}}) {
    const std::string n = v2 + "_sScene" + s;
    t.push_back({n + "Resources", "u32*2,u16*2,u32", GymSceneResources(8)});
    t.push_back({n + "Actors", "u16*4,ptr,u16*4", actors});
    t.push_back({n + "Animations", "u16*2", anims});
    t.push_back({n, "ptr,u16*4,ptr,u16*4", GymScene(3, 3)});
  }
  // The staged effect: models 0-5 at (m, 0, 2) units, model 2 with two
  // animations and models 3-5 with seven, all 4-frame states.
  const uint16_t dCounts[6] = {0, 0, 2, 7, 7, 7};
  Bytes dActors, dAnims, dPositions;
  for (uint32_t m = 0; m < 6; m++) {
    for (int i = 0; i < 4; i++) Add16(dActors, 0);
    Add32(dActors, 0);  // the program's pointer
    for (uint16_t v : {dCounts[m], uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(dActors, v);
    for (uint32_t a = 0; a < 7; a++) {
      Add16(dAnims, 2);
      Add16(dAnims, (uint16_t)(a % 2));
    }
    for (uint32_t v : {m << 16, 0u, 2u << 16}) Add32(dPositions, v);
  }
  t.push_back({v2 + "_sSceneDResources", "u32*2,u16*2,u32", GymSceneResources(8)});
  t.push_back({v2 + "_sSceneDActors", "u16*4,ptr,u16*4", dActors});
  t.push_back({v2 + "_sSceneDAnimations", "u16*2", dAnims});
  t.push_back({v2 + "_sSceneD", "ptr,u16*4,ptr,u16*4", GymScene(3, 6)});
  t.push_back({v2 + "_sActorPositions", "s32*3", dPositions});
  t.push_back({v2 + "_sActorAnimCounts", "s32", Words({0, 0, 2, 7, 7, 7})});
}

}  // namespace m2kit
