// Engine M2's kit: the cruise's cabin tables and the first gyms' zones
// and tables.
#include "m2_kit.h"

namespace m2kit {

// Cabins 0-14: side A is 0 on even cabins, side B on every third. The
// first cabin is one of 0-5, the starboard list 6-12, the port list
// 7-14. Occupant words are 100s (objects), 200s (types), 300s and 400s
// (extras) for trainers, 500s for the other trainer set, 600s for pairs
// and 700s for passengers, plus the row.
void GymATables(std::vector<Table> &t) {
  Bytes sides;
  for (uint32_t c = 0; c < 15; c++) {
    Add32(sides, c % 2);
    Add32(sides, c % 3 ? 1 : 0);
  }
  t.push_back({"pleasure_boat_rooms_sRoomSides", "s32*2", sides});
  Bytes trainers, alt, pairs, people;
  for (uint32_t r = 0; r < 10; r++) {
    for (uint32_t w : {100 + r, 200 + r, 300 + r, 400 + r}) Add32(trainers, w);
    for (uint32_t w : {500 + r, 510 + r, 520 + r, 530 + r}) Add32(alt, w);
  }
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t w : {600 + r, 610 + r, 620 + r}) Add32(pairs, w);
  for (uint32_t r = 0; r < 15; r++)
    for (uint32_t w : {700 + r, 720 + r, 740 + r}) Add32(people, w);
  t.push_back({"pleasure_boat_rooms_sTrainers", "u32*4", trainers});
  t.push_back({"pleasure_boat_rooms_sTrainersAlt", "u32*4", alt});
  t.push_back({"pleasure_boat_rooms_sPairs", "u32*3", pairs});
  t.push_back({"pleasure_boat_rooms_sPeople", "u32*3", people});
  t.push_back({"pleasure_boat_rooms_sPortRooms", "u8", Bytes{7, 8, 9, 10, 11, 12, 13, 14}});
  t.push_back({"pleasure_boat_rooms_sFirstRooms", "u8", Bytes{0, 1, 2, 3, 4, 5}});
  t.push_back({"pleasure_boat_rooms_sStarboardRooms", "u8", Bytes{6, 7, 8, 9, 10, 11, 12}});
}

}  // namespace m2kit
