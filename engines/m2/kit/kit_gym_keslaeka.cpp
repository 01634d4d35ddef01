// Engine M2's kit: the statue gym's zone (310): its five objects, the
// stages, plates and fog, the move rows and their curves (archive 160),
// and the zone's scripts.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

// Curve files 0 and 1 (members 0 and 1): 31 frames, x (file 0) or z
// (file 1) one unit a frame from 0, y 1.
std::vector<romfix::File> GymKeslaekaArchives() {
  std::vector<Bytes> members;
  for (uint32_t file = 0; file < 2; file++) {
    std::vector<float> v;
    for (uint32_t f = 0; f <= 30; f++)
      for (float x : {file == 0 ? (float)f : 0.0f, 1.0f, file == 1 ? (float)f : 0.0f}) v.push_back(x);
    members.push_back(romfix::G3dCurve(31, false, false, true, v));
  }
  return {{ArchivePath(160), romfix::Varc(members)}};
}

// Stage entry i is stage i. Moves: up (direction 0) along curve 0 (file
// 0, frames 0 to 20), down along curve 1 (20 back to 0, with the thud),
// across along curves 2 (file 1, 0 to 10) and 3 (10 back to 0). The move
// up from column 2 of tier 0 carries actor 3 along curve 0 too; tier 1's
// moves across name curve 4, whose file lies past the table.
void GymKeslaekaTables(std::vector<Table> &t) {
  t.push_back({"gym_keslaeka_sGymKeslaekaResources", "u32*2,u16*2,u32", GymSceneResources(21)});
  t.push_back({"gym_keslaeka_sStatueAnimations", "u16*2", U16s({1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6})});
  t.push_back({"gym_keslaeka_sPlatformAnimations", "u16*2", U16s({1, 1})});
  for (const char *n : {"B", "C", "D"})
    t.push_back({std::string("gym_keslaeka_sDragon") + n + "Animations", "u16*2", U16s({1, 1, 1, 2, 1, 3})});
  Bytes actors;
  for (uint16_t count : {6, 1, 3, 3, 3}) {
    Bytes row = GymSceneActors(1, count);
    actors.insert(actors.end(), row.begin(), row.end());
  }
  t.push_back({"gym_keslaeka_sGymKeslaekaActors", "u16*4,ptr,u16*4", actors});
  t.push_back({"gym_keslaeka_sGymKeslaekaSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 5)});
  Bytes offsets;
  for (uint32_t i = 0; i < 5; i++)
    for (uint32_t v : {0u, 0u, i << 16}) Add32(offsets, v);
  t.push_back({"gym_keslaeka_sObjectOffsets", "fx32*3", offsets});
  Bytes stages;
  for (uint32_t i = 0; i < 24; i++) Add32(stages, i);
  t.push_back({"gym_keslaeka_sStages", "u32", stages});
  Bytes plates;
  for (uint32_t i = 0; i < 12; i++) {
    for (uint8_t v : {uint8_t(i), uint8_t(1), uint8_t(1), uint8_t(1)}) plates.push_back(v);
    Add32(plates, (i + 1) << 12);
  }
  t.push_back({"gym_keslaeka_sPlates", "u8*4,s32", plates});
  Bytes fog;
  for (uint8_t i = 0; i < 32; i++) fog.push_back((uint8_t)(4 * i));
  t.push_back({"gym_keslaeka_sFogTable", "u8", fog});
  Bytes steps;
  for (uint32_t tier = 0; tier < 4; tier++)
    for (uint32_t column = 0; column < 3; column++)
      for (uint32_t dir = 0; dir < 4; dir++) {
        const bool carries = tier == 0 && column == 2 && dir == 0;
        const uint32_t curve = tier == 1 && dir >= 2 ? 4 : dir;
        for (uint32_t v : {curve, 1u, 0u, carries ? 3u : 0u, 0u, 0u}) Add16(steps, (uint16_t)v);
        for (uint32_t v : {carries ? 1u : 0u, 0u, dir == 1 ? 1u : 0u}) Add32(steps, v);
      }
  t.push_back({"gym_keslaeka_move_sGymKeslaekaSteps", "u16*6,u32*3", steps});
  Bytes curves;
  auto curve = [&curves](uint8_t file, uint32_t start, uint32_t end) {
    for (uint8_t v : {file, uint8_t(0), uint8_t(0), uint8_t(0)}) curves.push_back(v);
    Add32(curves, start);
    Add32(curves, end);
  };
  curve(0, 0, 20);
  curve(0, 20, 0);
  curve(1, 0, 10);
  curve(1, 10, 0);
  curve(9, 0, 10);
  for (uint32_t i = 5; i < 32; i++) curve(0, 0, 20);
  t.push_back({"gym_keslaeka_move_sCurves", "u8*4,u32*2", curves});
  t.push_back({"gym_keslaeka_move_sCurveFiles", "u32", Words({0, 1, 0, 0, 0, 0, 0, 0})});
}

// The zone's scripts (file 1310): 1-4 move in directions 0-3, 5 a move
// in direction 4, 6-8 press buttons 0, 1 and 5, 9 refreshes the stage
// values, 10 frees the gym heap and 11 makes it again.
Bytes GymKeslaekaZoneScripts() {
  std::vector<Script> entries(11);
  for (uint16_t d = 0; d < 5; d++) entries[d] = Script().Cmd("KeslaekaGymCallMove", {d}).Cmd("VMHalt");
  entries[5] = Script().Cmd("KeslaekaGymCallButton", {0}).Cmd("VMHalt");
  entries[6] = Script().Cmd("KeslaekaGymCallButton", {1}).Cmd("VMHalt");
  entries[7] = Script().Cmd("KeslaekaGymCallButton", {5}).Cmd("VMHalt");
  entries[8] = Script().Cmd("KeslaekaGymRefreshVars").Cmd("VMHalt");
  entries[9] = Script().Cmd("KeslaekaGymFreeHeap").Cmd("VMHalt");
  entries[10] = Script().Cmd("KeslaekaGymCreateHeap").Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit
