// Engine M2's kit: the endless dungeon's tables. Every area is 2 x 3 rooms
// with one template of two people per floor; trainers cover the areas by
// tens, three classes share each floor.
#include "kit_gym_scenes.h"
#include "kit_lz.h"
#include "m2_kit.h"
#include "script_builder.h"

#include <array>

namespace m2kit {

namespace {

void Template(Bytes &b, uint8_t people, int32_t kind) {
  b.push_back(0);
  b.push_back(people);
  Add16(b, 0);
  Add32(b, (uint32_t)kind);
  for (uint32_t k = 0; k < 4; k++) {
    Add16(b, k < people ? (uint16_t)k : 0);
    Add16(b, 0);
    Add32(b, 3 + 2 * k);
    Add32(b, 5);
  }
}

void Room(Bytes &b, uint8_t type, uint8_t kind, std::initializer_list<int32_t> doors, uint8_t index) {
  b.push_back(type);
  b.push_back(kind);
  Add16(b, 0);
  for (int32_t d : doors) Add32(b, (uint32_t)d);
  b.push_back(index);
  b.push_back(0);
  Add16(b, 0);
}

// The first floor of a new player: start, a room of type 1 at 2 (the
// target), the goal at 1 with type 0 below it.
Bytes FixedFloor(uint8_t mode) {
  Bytes b;
  for (uint8_t i = 0; i < 16; i++) {
    if (i == 0)
      Room(b, 19, 0, {0, 1, 1, 0}, i);
    else if (i == 1)
      Room(b, 19, 1, {0, 1, 0, 0}, i);
    else if (i == 2)
      Room(b, 1, 4, {0, 0, 0, 1}, i);
    else if (i == 5)
      Room(b, 0, 4, {1, 0, 0, 1}, i);
    else if (i == 9 && mode)
      Room(b, 2, 4, {1, 0, 0, 0}, i);
    else
      Room(b, 19, 4, {0, 0, 0, 0}, i);
  }
  return b;
}

// The dungeon's scene for either kind: the door (two 120-frame
// animations), the machine's two states (4 frames each) and the lift,
// with one animation for the own kind's and two for the other's.
void Scene(std::vector<Table> &t, const std::string &kind, uint16_t liftAnms) {
  const std::string p = "infinity_dungeon_gimmick_s" + kind + "Scene";
  t.push_back({p + "Res", "u32*2,u16*2,u32", GymSceneResources(4)});
  struct Anm {
    uint16_t res, index;
  };
  const std::vector<std::vector<Anm>> models = {
      {{1, 1}, {1, 2}}, {{2, 0}}, {{2, 0}, {2, 1}}, liftAnms == 1 ? std::vector<Anm>{{2, 1}} : std::vector<Anm>{{2, 0}, {2, 1}}};
  Bytes actors, lists;
  for (const std::vector<Anm> &m : models) {
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    for (uint16_t v : {(uint16_t)m.size(), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
    for (size_t i = 0; i < 2; i++) {
      Add16(lists, i < m.size() ? m[i].res : 0);
      Add16(lists, i < m.size() ? m[i].index : 0);
    }
  }
  t.push_back({p + "Actors", "u16*4,ptr,u16*4", actors});
  t.push_back({p + "Anms", "u16*2", lists});
  t.push_back({p, "ptr,u16*4,ptr,u16*4", GymScene(3, 4)});
}

// Grid positions: the arrival in a room of kind k moving in direction d
// is (2 + d, 0, 2 + k); the side rows stand at the up (8, 1), down
// (8, 14), index - 1 (1, 8) and index + 1 (14, 8) sides.
void DungeonGimmickTables(std::vector<Table> &t) {
  Scene(t, "Morvane", 1);
  Scene(t, "Lunvane", 2);
  Bytes placements;
  for (auto [zone, slot, x, z] : std::initializer_list<std::array<uint32_t, 4>>{
           {kDungeonRoomZone + 4, 0, 8, 2}, {kDungeonRoomZone, 0, 8, 3}, {kDungeonRoomZone + 2, 0, 8, 2},
           {kDungeonLeaveZone, 1, 4, 4}, {kDungeonLeaveZone, 2, 4, 4}, {kDungeonLeaveZone + 1, 1, 4, 4},
           {kDungeonLeaveZone + 1, 2, 4, 4}, {0xFFFF, 0, 0, 0}}) {
    Add16(placements, (uint16_t)zone);
    Add16(placements, (uint16_t)slot);
    for (uint32_t v : {x * 16, 0u, z * 16}) Add32(placements, v);
  }
  t.push_back({"infinity_dungeon_gimmick_sPlacements", "u16*2,s32*3", placements});
  t.push_back({"infinity_dungeon_gimmick_sMorvaneWallProps", "u16", U16s({101, 102, 103, 104})});
  t.push_back({"infinity_dungeon_gimmick_sLunvaneWallProps", "u16", U16s({111, 112, 113, 114})});
  for (const auto &[name, leave] : {std::pair<const char *, uint32_t>{"Morvane2", kDungeonLeaveZone},
                                    {"Lunvane2", kDungeonLeaveZone + 1}}) {
    Bytes zones;
    for (uint32_t k = 0; k < 5; k++) Add16(zones, (uint16_t)(kDungeonRoomZone + k));
    Add16(zones, (uint16_t)leave);
    t.push_back({std::string("infinity_dungeon_gimmick_s") + name + "Zones", "u16", zones});
    Bytes a, b;
    for (uint32_t k = 0; k < 6; k++)
      for (uint32_t d = 0; d < 5; d++) {
        for (uint32_t v : {2 + d, 0u, 2 + k}) Add32(a, v);
        const uint32_t side[5][2] = {{8, 1}, {8, 14}, {1, 8}, {14, 8}, {0, 0}};
        for (uint32_t v : {side[d][0], 0u, side[d][1]}) Add32(b, v);
      }
    t.push_back({std::string("infinity_dungeon_gimmick_sPos") + name + "A", "s32", a});
    t.push_back({std::string("infinity_dungeon_gimmick_sPos") + name + "B", "s32", b});
  }
  t.push_back({"infinity_dungeon_gimmick_sPos2c2c", "u32", Words({5, 0, 5})});
  t.push_back({"infinity_dungeon_gimmick_sPos2c20", "u32", Words({6, 0, 6})});
  t.push_back({"infinity_dungeon_gimmick_sPos2c38", "u32", Words({3, 0, 3, 4, 0, 4})});
  // Person rows: row i faces i % 4, has parameters 10 + i and 20 + i,
  // a 1 x 2 area and lines from 100 i.
  Bytes npcs;
  for (uint32_t i = 0; i < 21; i++) {
    for (uint32_t v : {0u, 1u, i % 4, 10 + i, 20 + i, 0u}) Add16(npcs, (uint16_t)v);
    Add32(npcs, 1);
    Add32(npcs, 2);
    Add16(npcs, (uint16_t)(100 * i));
    Add16(npcs, 0);
  }
  t.push_back({"infinity_dungeon_rooms_sNpcs", "u16*6,s32*2,u16*2", npcs});
  // Object codes 101-109 talk with hints 0-8 and messages 1-9; the rest of
  // the rows (codes 130 up) give the plain line with message 0.
  Bytes objScripts;
  for (uint32_t i = 0; i < 30; i++) {
    Add32(objScripts, i < 9 ? 101 + i : 130 + i);
    objScripts.push_back(uint8_t(i < 9 ? i : 8));
    objScripts.push_back(uint8_t(i < 9 ? i + 1 : 0));
    Add16(objScripts, 0);
  }
  t.push_back({"infinity_dungeon_rooms_sObjScripts", "s32,u8*4", objScripts});
  // Area a: levels 10 + 5a to 12 + 5a, strength 3a.
  Bytes levels, ivs;
  for (uint32_t a = 0; a < 10; a++) {
    Add16(levels, 10 + 5 * a);
    Add16(levels, 12 + 5 * a);
    ivs.push_back(uint8_t(3 * a));
  }
  t.push_back({"infinity_dungeon_rooms_sLevelRanges", "s16", levels});
  t.push_back({"infinity_dungeon_rooms_sIvs", "u8", ivs});
  // The special trainer's direction lines: 600 (or 700) + 8 x side.
  Bytes m2, l2;
  for (uint32_t side = 0; side < 8; side++) {
    Add32(m2, 600 + 8 * side);
    Add32(l2, 700 + 8 * side);
  }
  t.push_back({"infinity_dungeon_npc_sSpecialDirectionsMorvane2", "s32", m2});
  t.push_back({"infinity_dungeon_npc_sSpecialDirectionsLunvane2", "s32", l2});
  // The retire screen, a yes/no panel.
  YesNoPanelTables(t, {"infinity_dungeon_retire_sMessageBGSetup", "infinity_dungeon_retire_sMenuBGSetup",
                       "infinity_dungeon_retire_sFrameBGSetup", "infinity_dungeon_retire_sPlayerPaletteFiles",
                       "infinity_dungeon_retire_sMenuItems", "infinity_dungeon_retire_sMenuInit"});
}

}  // namespace

bool InfinityDungeonZone(uint32_t z) {
  return (z >= kDungeonRoomZone && z < kDungeonRoomZone + 5) || z == kDungeonLeaveZone || z == kDungeonLeaveZone + 1;
}

void InfinityDungeonGimmickRows(Bytes &rows) {
  for (uint32_t z = 0; z < 615; z++) {
    if (!InfinityDungeonZone(z)) continue;
    Add32(rows, z);
    Add16(rows, 35);
    Add16(rows, 0);
  }
}

// Every dungeon zone's scripts: 1-4 change room up, down, to index - 1
// and index + 1 with no transitions, 5 leaves the floor with fades, 6
// changes to the floor in work 0x4000, 7 builds the current walls, 8 and
// 9 open and close door slot 0, 10 runs the machine, 11 the lift, 12
// goes down with the map's own transitions, 13 puts the speaker's line
// into work 0x4001 and 14 starts the battle against the speaker.
Bytes InfinityDungeonZoneScripts() {
  constexpr const char *kTower = "MORVANE_TOWER_SCRIPT_COMMANDS";
  std::vector<Script> s;
  for (uint16_t d = 0; d < 4; d++) s.push_back(Script().PluginCmd(kTower, "ChangeRoom", {d, 0, 0}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "ChangeRoom", {4, 8, 8}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "ChangeFloor", {0x4000}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CreateWalls").Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CallDoorEvent", {0, 1}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CallDoorEvent", {0, 0}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CallMachineEvent").Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CallLiftEvent").Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "ChangeRoom", {1, 8, 8}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "GetNpcScript", {0x4001}).Cmd("VMHalt"));
  s.push_back(Script().PluginCmd(kTower, "CallBattleEvent").Cmd("VMHalt"));
  return ScriptFile(s);
}

// The dungeon's trainers (archive 262, trainer id + 1): trainer i is of
// class 1 + i % 3 and draws from candidates 0-2 of archive 261, creatures
// of species 1, 2 and 3.
std::vector<romfix::File> InfinityDungeonArchives() {
  std::vector<Bytes> trainers{LzLiterals(Bytes(4, 0))}, creatures;
  for (uint32_t i = 0; i < 660; i++) trainers.push_back(LzLiterals(U16s({1 + i % 3, 3, 0, 1, 2})));
  for (uint16_t species = 1; species <= 3; species++) {
    Bytes c = U16s({species, 33, 0, 0, 0});
    c.push_back(1);  // effort into the first stat
    c.push_back(5);  // nature
    for (uint16_t v : {0, 0}) Add16(c, v);
    creatures.push_back(c);
  }
  return {{ArchivePath(262), romfix::Varc(trainers)},
          {ArchivePath(261), romfix::Varc(creatures)}};
}

void InfinityDungeonTables(std::vector<Table> &t) {
  DungeonGimmickTables(t);
  // Trainer i: areas i / 64 .. i / 64 + 1, both kinds, class i % 3.
  Bytes trainers;
  for (uint32_t i = 0; i < 640; i++) {
    trainers.push_back(uint8_t(i / 64));
    trainers.push_back(uint8_t(i / 64 + 1));
    trainers.push_back(i % 5 == 4 ? uint8_t(i % 2 ? 22 : 23) : 0);
    trainers.push_back(uint8_t(i % 3));
  }
  t.push_back({"infinity_dungeon_rooms_sTrainers", "u8", trainers});
  Bytes shares(300, 0);
  for (uint32_t a = 0; a < 10; a++) {
    shares[a * 30 + 0] = 4;
    shares[a * 30 + 1] = 3;
    shares[a * 30 + 2] = 2;
  }
  t.push_back({"infinity_dungeon_rooms_sTrainerClassSharesMorvane2", "u8", shares});
  t.push_back({"infinity_dungeon_rooms_sTrainerClassSharesLunvane2", "u8", shares});
  // Each floor: types 0, 1 and 2 once, the rest of the rooms empty.
  Bytes counts(1000, 0);
  for (uint32_t row = 0; row < 50; row++) {
    counts[row * 20 + 0] = 1;
    counts[row * 20 + 1] = 1;
    counts[row * 20 + 2] = 1;
    counts[row * 20 + 19] = 1;
  }
  t.push_back({"infinity_dungeon_rooms_sRoomCountsMorvane2", "u8", counts});
  t.push_back({"infinity_dungeon_rooms_sRoomCountsLunvane2", "u8", counts});
  Bytes templates;
  for (uint32_t type = 0; type < 19; type++) Template(templates, type < 3 ? uint8_t(2 + type % 2) : 1, 4);
  t.push_back({"infinity_dungeon_rooms_sRoomTemplates", "u8*4,s32,u16*2,s32*2,u16*2,s32*2,u16*2,s32*2,u16*2,s32*2",
               templates});
  Bytes sizes;
  for (uint32_t a = 0; a < 10; a++) {
    Add32(sizes, 2);
    Add32(sizes, 3);
  }
  t.push_back({"infinity_dungeon_rooms_sSizes", "s32", sizes});
  const char *floors[] = {"sFloorMorvane2Mode0", "sFloorMorvane2Mode1", "sFloorLunvane2Mode0", "sFloorLunvane2Mode1"};
  for (uint32_t i = 0; i < 4; i++)
    t.push_back({std::string("infinity_dungeon_rooms_") + floors[i], "u8*4,s32*4,u8*4", FixedFloor(uint8_t(i % 2))});
  // Fixed trainers: 100 + slot, the special 640 (or 650) at slot 1.
  const char *lists[] = {"Morvane2", "Lunvane2"};
  for (uint32_t k = 0; k < 2; k++)
    for (uint32_t m = 0; m < 2; m++) {
      Bytes ids, specials;
      for (uint32_t s = 0; s < 32; s++) {
        Add16(ids, s == 1 ? uint16_t(640 + 10 * k) : uint16_t(100 + s));
        Add16(specials, s == 0 ? uint16_t(640 + 10 * k) : 0);
      }
      t.push_back({std::string("infinity_dungeon_rooms_s") + lists[k] + "Trainers" + char('0' + m), "u16", ids});
      t.push_back({std::string("infinity_dungeon_rooms_s") + lists[k] + "Specials" + char('0' + m), "u16", specials});
    }
  // Rewards: items 1..3 at 30/30/30 percent (10 left over) in every list.
  for (const char *rank : {"Rank0to4", "Rank5to8", "Rank9"}) {
    Bytes items(64, 0), weights(64, 0);
    for (uint32_t i = 0; i < 3; i++) {
      items[2 * i] = uint8_t(1 + i);
      weights[2 * i] = 30;
    }
    t.push_back({std::string("infinity_dungeon_rooms_sRewardItems") + rank, "u16", items});
    t.push_back({std::string("infinity_dungeon_rooms_sRewardWeights") + rank, "u16", weights});
  }
  t.push_back({"infinity_dungeon_rooms_sRewardCounts", "u16", U16s({3, 3, 3, 3, 3, 3, 3, 3, 3, 3})});
  t.push_back({"infinity_dungeon_rooms_sRewardRanks", "u8", Bytes{0, 0, 1, 1, 2, 2, 3, 3, 4, 5}});
}

}  // namespace m2kit
