// Engine M2's kit: the endless dungeon's tables. Every area is 2 x 3 rooms
// with one template of two people per floor; trainers cover the areas by
// tens, three classes share each floor.
#include "m2_kit.h"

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

}  // namespace

void InfinityDungeonTables(std::vector<Table> &t) {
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
