// Engine M2's kit: the zone gimmicks of the charged stones and the battle
// train. Zone 532 (row 1 of the stone tables) and zone 534 (in no row, so
// served by row 0) run gimmick 13 on matrix 4's walking ground, where the
// electric rocks stand at (26, 26) and (28, 23) and a blocked tile at
// (25, 28). The train's zones: 75 (gimmick 16, the jolting row 7 of the
// zone table), 538 (gimmick 17, row 0) and 540 (gimmick 31, in no row);
// every wait between jolts is 1 frame. The bridges: zone 542 runs the
// Klotebynd bridge (gimmick 1, archive 148), zone 544 the Lykrezem bridge
// (gimmick 11, archive 128), their scenes borrowing the gym scenes' models.
// The scene-model zones 546-556 run gimmicks 14, 15, 50, 53, 55 and 56
// with scenes of the gym scenes' 4-frame state animations; zones 558
// (Naskiar's splash, gimmick 54) and 560 (GC6, gimmick 52) have the league
// rooms' actor 0 on tile (6, 6).
#include <utility>

#include "kit_gym_scenes.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Tiles(std::initializer_list<std::initializer_list<uint32_t>> tiles) {
  Bytes b;
  for (auto t : tiles)
    for (uint32_t v : t) Add32(b, v);
  return b;
}

}  // namespace

bool ZoneGimmickZone(uint32_t z) {
  return z == kStoneZone || z == kStoneRow0Zone || z == kTrainShakeZone || z == kTrainZone || z == kTrainMissingZone ||
         z == kKlotebyndZone || z == kLykrezemZone ||
         (z >= kSceneZoneFirst && z <= kSceneZoneFirst + 10 && z % 2 == 0) || SceneEffectZone(z);
}

bool SceneEffectZone(uint32_t z) { return z == kNaskiarSceneZone || z == kGC6Zone; }

void ZoneGimmickRows(Bytes &rows) {
  for (auto [z, gimmick] : std::initializer_list<std::pair<uint32_t, uint16_t>>{
           {kStoneZone, 13}, {kStoneRow0Zone, 13}, {kTrainShakeZone, 16}, {kTrainZone, 17}, {kTrainMissingZone, 31},
           {kKlotebyndZone, 1}, {kLykrezemZone, 11}, {kSceneZoneFirst, 14}, {kSceneZoneFirst + 2, 15},
           {kSceneZoneFirst + 4, 50}, {kSceneZoneFirst + 6, 53}, {kSceneZoneFirst + 8, 55}, {kSceneZoneFirst + 10, 56},
           {kNaskiarSceneZone, 54}, {kGC6Zone, 52}}) {
    Add32(rows, z);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

// Zone 532's stones: 0 three free tiles west of the rock at (26, 26), 1
// before the wall at (25, 28), 2 behind stone 3, 3 with open floor south,
// 4 touching the rock at (28, 23). Mark 0 lies west of stone 0's pusher at
// (21, 26); the others along row 31. Row 0 (zone 534's) fills its lists:
// 12 stones along row 20, 14 marks along row 22; row 2 is zone 536's.
void ZoneGimmickTables(std::vector<Table> &t) {
  const std::string u = "gimmick_d06";
  Bytes stones, marks;
  auto row = [](Bytes &b, uint32_t zone, uint32_t count) {
    Add32(b, zone);
    Add32(b, count);
    Add32(b, 0);  // the program's list
  };
  row(stones, 999, 12), row(stones, kStoneZone, 5), row(stones, 536, 3);
  row(marks, 999, 14), row(marks, kStoneZone, 11), row(marks, 536, 11);
  t.push_back({u + "_sStoneTables", "u32*2,ptr", stones});
  t.push_back({u + "_sMarkTables", "u32*2,ptr", marks});
  Bytes row0Stones, row0Marks, zone3Marks;
  for (uint32_t i = 0; i < 12; i++) {
    const Bytes s = Tiles({{i, 0, 20}});
    row0Stones.insert(row0Stones.end(), s.begin(), s.end());
  }
  for (uint32_t i = 0; i < 14; i++) {
    const Bytes m = Tiles({{i, 0, 22}});
    row0Marks.insert(row0Marks.end(), m.begin(), m.end());
  }
  zone3Marks = Tiles({{20, 0, 26}});
  for (uint32_t i = 0; i < 10; i++) {
    const Bytes m = Tiles({{20 + i, 0, 31}});
    zone3Marks.insert(zone3Marks.end(), m.begin(), m.end());
  }
  t.push_back({u + "_sStonesZone2", "u32", row0Stones});
  t.push_back({u + "_sMarksZone2", "u32", row0Marks});
  t.push_back({u + "_sStonesZone3", "u32", Tiles({{22, 0, 26}, {22, 0, 28}, {22, 0, 30}, {24, 0, 30}, {28, 0, 24}})});
  t.push_back({u + "_sMarksZone3", "u32", zone3Marks});
  t.push_back({u + "_sStonesZone4", "u32", Tiles({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}})});
  Bytes zone4Marks;
  for (uint32_t i = 0; i < 11; i++) {
    const Bytes m = Tiles({{i, 0, 2}});
    zone4Marks.insert(zone4Marks.end(), m.begin(), m.end());
  }
  t.push_back({u + "_sMarksZone4", "u32", zone4Marks});

  Bytes zones;
  for (uint32_t row = 0; row < 10; row++) {
    Add32(zones, row == 0 ? kTrainZone : row == 7 ? kTrainShakeZone : 600 + row);
    Add32(zones, row == 0 ? 17 : row == 7 ? 16 : 18);
  }
  t.push_back({"field_gimmick_bsubway_sZoneGimmicks", "u32", zones});
  t.push_back({"field_gimmick_bsubway_sShakeWaits", "s32", Words({1, 1, 1, 1})});

  const std::string b = "bridge_traffic";
  for (const char *name : {"Klotebynd", "Lykrezem"}) {
    const bool k = name[0] == 'K';
    t.push_back({b + "_s" + name + "Resources", "u32*2,u16*2,u32", GymSceneResources(4)});
    Bytes actors = GymSceneActors(k ? 4 : 2, 0);
    if (k) {
      const Bytes last = GymSceneActors(1, 1);
      actors.insert(actors.end(), last.begin(), last.end());
    }
    t.push_back({b + "_s" + name + "Actors", "u16*4,ptr,u16*4", actors});
    t.push_back({b + "_s" + name + "SceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, k ? 5 : 2)});
  }
  t.push_back({b + "_sKlotebyndAnimations", "u16*2", U16s({2, 0})});
  t.push_back({b + "_sKlotebyndWaitFiles", "u32", Words({2, 4, 7, 9, 13})});
  t.push_back({b + "_sLykrezemWaitFiles", "u32", Words({5, 6})});
  // Eye heights in whole units, the multiplier the tracks' full volume.
  t.push_back({b + "_sBGMHeightDivisor", "u32", Floats({4096.0f})});
  t.push_back({b + "_sBGMVolumeMultiplier", "u32", Floats({127.0f})});

  // Each model's animations: the gym scenes' two state animations, then
  // the first again.
  const std::string m = "scene_model_gimmicks";
  auto scene = [&](const char *name, std::initializer_list<uint16_t> counts) {
    t.push_back({m + "_s" + name + "Resources", "u32*2,u16*2,u32", GymSceneResources(4)});
    Bytes actors, anims;
    for (uint16_t n : counts) {
      const Bytes a = GymSceneActors(1, n);
      actors.insert(actors.end(), a.begin(), a.end());
      for (uint16_t i = 0; i < 3; i++) {
        Add16(anims, 2);
        Add16(anims, (uint16_t)(i % 2));
      }
    }
    t.push_back({m + "_s" + name + "Actors", "u16*4,ptr,u16*4", actors});
    t.push_back({m + "_s" + name + "Animations", "u16*2", anims});
    t.push_back({m + "_s" + name + "SceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, (uint16_t)counts.size())});
  };
  scene("Statue", {1, 1, 2, 2, 2, 2});
  scene("Lift", {1, 2});
  scene("Oszwick", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  scene("Roglife", {1, 1, 1, 1});
  scene("Ruins", {1, 0, 0, 0, 0});
  scene("Center", {3});
  Bytes places;
  for (int32_t i = 0; i < 7; i++) {
    const Bytes v = Vec(i << 16, 0, 0);
    places.insert(places.end(), v.begin(), v.end());
  }
  t.push_back({m + "_sStatueActorPositions", "fx32*3", Bytes(places.begin(), places.begin() + 72)});
  t.push_back({m + "_sLiftActorPositions", "fx32*3", Bytes(places.begin(), places.begin() + 24)});
  t.push_back({m + "_sOszwickPositions", "fx32*3", places});
  t.push_back({m + "_sOszwickAnimationCounts", "u32", Words({1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1})});
  t.push_back({m + "_sRoglifeAnimationCounts", "u32", Words({1, 1, 1, 1})});
  t.push_back({m + "_sRoglifeBGHeader", "s32*2,u32*2,u8*4,u32,u8*4,s32", Bytes(32, 0)});
  t.push_back({m + "_sCenterBGHeader", "s32*2,u32*2,u8*4,u32,u8*4,s32", Bytes(32, 0)});

  // Naskiar's splash and GC6's models, two animations each; the leap's
  // arc rises n * (22 - n) / 4 units above its start and ends level.
  const std::string e = "scene_effects";
  for (const char *name : {"Naskiar", "GC6"}) {
    const uint32_t models = name[0] == 'N' ? 1 : 4;
    t.push_back({e + "_s" + name + "Resources", "u32*2,u16*2,u32", GymSceneResources(4)});
    t.push_back({e + "_s" + name + "Actors", "u16*4,ptr,u16*4", GymSceneActors(models, 2)});
    Bytes anims;
    for (uint32_t i = 0; i < 2 * models; i++) {
      Add16(anims, 2);
      Add16(anims, (uint16_t)(i % 2));
    }
    t.push_back({e + "_s" + name + "Animations", "u16*2", anims});
    t.push_back({e + "_s" + name + "SceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, (uint16_t)models)});
  }
  Bytes arc;
  for (uint32_t n = 0; n < 24; n++) Add32(arc, n <= 22 ? n * (22 - n) * 1024 : 0);
  t.push_back({e + "_sJumpHeights", "fx32", arc});
  t.push_back({e + "_sAnimationCounts", "u32", Words({2, 2, 2, 2})});
}

// A curve of `frames` frames moving one unit east a frame, `z` units south.
Bytes BridgeCurve(uint32_t frames, float z) {
  std::vector<float> v;
  for (uint32_t f = 0; f < frames; f++)
    for (float x : {(float)f, 0.0f, z}) v.push_back(x);
  return romfix::G3dCurve(frames, false, false, true, v);
}

// Archive 148: 0 the BGM parameters (tracks 0-3, heights 10.0 to 20.0);
// 1, 6 and 12 the units' range 100 and volume 127; the curves 3, 5, 8, 10
// and 11 of 4, 10, 4, 10 and 6 frames; the wait ranges 2 (3-5 frames), 4,
// 7, 9 and 13 (2 frames each). Archive 128: units 1 and 2, curves 3 and 4
// (4 frames), waits 5 and 6 (1-2 frames).
std::vector<romfix::File> ZoneGimmickArchives() {
  Bytes bgm = U16s({0x000F, 0});
  const Bytes heights = Floats({10.0f, 20.0f});
  bgm.insert(bgm.end(), heights.begin(), heights.end());
  const Bytes unit = Words({100, 127});
  const Bytes two = Words({2, 2});
  std::vector<Bytes> k = {bgm, unit, Words({3, 5}), BridgeCurve(4, 0), two, BridgeCurve(10, 1), unit,
                          two, BridgeCurve(4, 2), two, BridgeCurve(10, 3), BridgeCurve(6, 4), unit, two};
  std::vector<Bytes> l = {Bytes(4, 0), unit, unit, BridgeCurve(4, 0), BridgeCurve(4, 1), Words({1, 2}),
                          Words({1, 2})};
  return {{ArchivePath(148), romfix::Varc(k)}, {ArchivePath(128), romfix::Varc(l)}};
}

}  // namespace m2kit
