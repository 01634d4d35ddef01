// Engine M2's kit: the league's elite rooms and champion room. Zones 303,
// 323, 399, 363 and 364 (the league plug-in's zones, on matrix 4 with
// entity file 4: actor 0 on tile (6, 6)) run gimmicks 39, 40, 41, 42 and
// 46. Their scenes borrow the gym scenes' archive: every animation is a
// 4-frame state animation except the champion room's models 2 and 4's
// first, the 16-frame boarding.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

namespace {

// Actor rows of the first model, with the given animation counts.
Bytes Actors(std::initializer_list<uint16_t> counts) {
  Bytes actors;
  for (uint16_t n : counts) {
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    for (uint16_t v : {n, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  return actors;
}

Bytes Vecs(std::initializer_list<int32_t> v) {
  Bytes b;
  for (int32_t x : v) Add32(b, (uint32_t)x);
  return b;
}

void Scene(std::vector<Table> &t, const std::string &unit, const std::string &prefix, uint32_t resources,
           std::initializer_list<uint16_t> counts, const char *resName = "Resources") {
  t.push_back({unit + "_s" + prefix + resName, "u32*2,u16*2,u32", GymSceneResources(resources)});
  t.push_back({unit + "_s" + prefix + "Actors", "u16*4,ptr,u16*4", Actors(counts)});
  t.push_back({unit + "_s" + prefix + "SceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, (uint16_t)counts.size())});
}

}  // namespace

bool LeagueRoomZone(uint32_t z) {
  for (uint32_t r : kLeagueRoomZones)
    if (z == r) return true;
  return false;
}

void LeagueRoomGimmickRows(Bytes &rows) {
  const uint16_t gimmicks[5] = {39, 40, 41, 42, 46};
  for (uint32_t i = 0; i < 5; i++) {
    Add32(rows, kLeagueRoomZones[i]);
    Add16(rows, gimmicks[i]);
    Add16(rows, 0);
  }
}

// Actor 0 of the rooms, a plain walker without a script.
Bytes LeagueRoomEntities() {
  Bytes f = {0, 0, 0, 0, 0, 1, 0, 0};
  Bytes p = U16s({0, 3, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 6, 6, 0, 0});
  f.insert(f.end(), p.begin(), p.end());
  return f;
}

// The first room's models 2-5 stand 1-4 units east; the second room's
// groups are models 1-3 and 4-6, model m at (m, 0, 2) units.
void LeagueRoomTables(std::vector<Table> &t) {
  const std::string a = "league_elite_rooms_a";
  Scene(t, a, "Kiabria", 51, {8, 9, 9, 9, 9, 9, 6, 2, 6, 4}, "Resources_raw");
  t.push_back({a + "_sKiabriaModel0Animations", "u16*2", GymSceneStates(8)});
  t.push_back({a + "_sKiabriaModel1Animations", "u16*2", GymSceneStates(9)});
  t.push_back({a + "_sKiabriaModelFrom2Animations", "u16*2", GymSceneStates(9)});
  t.push_back({a + "_sKiabriaModel6Animations", "u16*2", GymSceneStates(6)});
  t.push_back({a + "_sKiabriaModel7Animations", "u16*2", GymSceneStates(2)});
  t.push_back({a + "_sKiabriaModel8Animations", "u16*2", GymSceneStates(6)});
  t.push_back({a + "_sKiabriaModel9Animations", "u16*2", GymSceneStates(4)});
  t.push_back({a + "_sKiabriaModelOffsets", "fx32*3",
               Vecs({0x10000, 0, 0, 0x20000, 0, 0, 0x30000, 0, 0, 0x40000, 0, 0})});
  Scene(t, a, "Bryslyzul", 8, {2, 4, 4, 4, 4, 4, 4});
  t.push_back({a + "_sBryslyzulModel0Animations", "u16*2", GymSceneStates(2)});
  t.push_back({a + "_sBryslyzulGroupAnimations", "u16*2", GymSceneStates(4)});
  Bytes positions;
  for (int32_t m = 1; m <= 6; m++) {
    const Bytes v = Vecs({m << 16, 0, 2 << 16});
    positions.insert(positions.end(), v.begin(), v.end());
  }
  t.push_back({a + "_sBryslyzulModelPositions", "fx32*3", positions});
  t.push_back({a + "_sBryslyzulGroupFirstModels", "u32", Words({1, 4})});
  t.push_back({a + "_sBryslyzulGroupLastModels", "u32", Words({3, 6})});

  const std::string b = "league_elite_rooms_b";
  Scene(t, b, "Dorvek", 8, {2, 3, 0, 2});
  t.push_back({b + "_sDorvekModel0Animations", "u16*2", GymSceneStates(2)});
  t.push_back({b + "_sDorvekModel1Animations", "u16*2", GymSceneStates(3)});
  t.push_back({b + "_sDorvekModel3Animations", "u16*2", GymSceneStates(2)});
  Scene(t, b, "Krybrern", 22, {3, 5, 1, 3, 2, 2}, "Resources_raw");
  t.push_back({b + "_sKrybrernAnimations", "u16*2", GymSceneStates(30)});

  const std::string c = "league_champion_room";
  Scene(t, c, "", 8, {0, 2, 3, 3, 2});
  Bytes anims;
  for (uint32_t row = 0; row < 15; row++) {
    const bool boarding = row == 6 || row == 12;  // models 2 and 4, animation 0
    Add16(anims, boarding ? 1 : 2);
    Add16(anims, (uint16_t)(boarding ? 0 : row % 2));
  }
  t.push_back({c + "_sAnimations", "u16*2", anims});
}

// The rooms' scripts. First room (file 1303): 1 the model-8 event, 2-4
// play models from index 0, 4 and 5, 5 the room change with wait 0, 6
// models 6 and 9, 7 the other rooms' operations. Second (1323): 1-3 play
// groups 0, 1 and 2, 4 model 0's animation 1. Third (1399): 1 model 0, 2
// model 3's second animation, 3 model 1, 4 the platform. Fourth (1363):
// 1 models 3 and 4, 2 model 5, 3 the model-1 event, 4 model 0, 5-7 drop
// actor 0 at 16 and 4000, actor 9. Champion (1364): 1 the change, 2 the
// opening, 3 the open word, 4-6 shadows of actor 0 off and on, actor 9's
// off.
void LeagueRoomZoneScripts(std::vector<Bytes> &scripts) {
  const std::string L = "VOSKEL_LEAGUE_SCRIPT_COMMANDS";
  auto one = [&](const char *name, std::vector<ScriptArg> args = {}) {
    return Script().PluginCmd(L, name, std::move(args)).Cmd("VMHalt");
  };
  scripts[1000 + kLeagueRoomZones[0]] = ScriptFile(
      {one("CallKiabriaModel8Event"), one("PlayKiabriaModel", {0}), one("PlayKiabriaModel", {4}),
       one("PlayKiabriaModel", {5}), one("CallKiabriaRoomChangeEvent", {0}), one("CallKiabriaModels6And9Event"),
       Script()
           .PluginCmd(L, "PlayDorvekModel0")
           .PluginCmd(L, "CallDorvekPlatformEvent")
           .PluginCmd(L, "PlayBryslyzulGroup", {0})
           .PluginCmd(L, "PlayKrybrernModels34Or5", {1})
           .PluginCmd(L, "CallChampionChangeEvent")
           .PluginCmd(L, "SetChampionRoomOpen")
           .Cmd("VMHalt")});
  scripts[1000 + kLeagueRoomZones[1]] =
      ScriptFile({one("PlayBryslyzulGroup", {0}), one("PlayBryslyzulGroup", {1}), one("PlayBryslyzulGroup", {2}),
                  one("PlayBryslyzulModel0Animation", {1})});
  scripts[1000 + kLeagueRoomZones[2]] = ScriptFile({one("PlayDorvekModel0"), one("PlayDorvekModel3Animation", {1}),
                                                    one("PlayDorvekModel1"), one("CallDorvekPlatformEvent")});
  scripts[1000 + kLeagueRoomZones[3]] =
      ScriptFile({one("PlayKrybrernModels34Or5", {0}), one("PlayKrybrernModels34Or5", {1}),
                  one("CallKrybrernModel1Event"), one("PlayKrybrernModel0"), one("DropKrybrernActor", {0, 16}),
                  one("DropKrybrernActor", {0, 4000}), one("DropKrybrernActor", {9, 16})});
  scripts[1000 + kLeagueRoomZones[4]] =
      ScriptFile({one("CallChampionChangeEvent"), one("CallChampionOpenEvent"), one("SetChampionRoomOpen"),
                  one("HideChampionActorShadow", {0}), one("ShowChampionActorShadow", {0}),
                  one("HideChampionActorShadow", {9})});
}

}  // namespace m2kit
