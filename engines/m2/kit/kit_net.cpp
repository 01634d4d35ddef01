// Engine M2's kit: the wireless pipe's connection modes (data sharing for a
// setup without MP mode, MP with it), the game beacon's tables (each
// type's format and icon, its priority and life on air, the avenue advert
// intervals, the special species and the thanked-count milestones) and the
// communication error screen's tables.
#include "kit_net.h"
#include "m2_kit.h"

namespace m2kit {

// Format of each beacon type below 60, as the record's readers expect it.
static uint8_t BeaconFormat(uint32_t type) {
  switch (type) {
  case 2: case 3: case 4: case 5: case 14: case 15: case 38: return 2;
  case 6: case 7: case 8: case 9: case 10: case 11: return 1;
  case 16: case 31: case 32: case 33: case 34: case 47: return 3;
  case 17: return 4;
  case 19: case 35: return 5;
  case 20: return 6;
  case 22: return 7;
  case 25: return 8;
  case 26: return 9;
  case 36: return 10;
  case 41: return 11;
  case 44: return 12;
  case 48: return 13;
  case 49: return 14;
  case 50: return 15;
  case 51: case 52: return 16;
  case 53: case 54: case 55: case 56: return 17;
  case 58: case 59: return 18;
  default: return 0;
  }
}

// Priority in the low byte, life on air in frames above it.
uint32_t BeaconTypeInfo(uint32_t type) {
  if (type == 0) return 0;
  uint32_t priority = 20;
  if (type == 1) priority = 1;
  else if (type >= 2 && type <= 5) priority = 10;
  else if (type >= 6 && type <= 11) priority = 30;
  else if (type >= 60) priority = 40;
  return kBeaconLife << 8 | priority;
}

void NetTables(std::vector<Table> &t) {
  t.push_back({"net_whpipe_sParentConnectModes", "u16", U16s({4, 0})});
  t.push_back({"net_whpipe_sChildConnectModes", "u16", U16s({5, 1})});
  Bytes formats;
  for (uint32_t type = 0; type < 60; type++) {
    formats.push_back(BeaconFormat(type));
    formats.push_back((uint8_t)(type % 12));
  }
  t.push_back({"game_beacon_sTypeFormats", "u8", formats});
  Bytes info;
  for (uint32_t type = 0; type < 104; type++) Add32(info, BeaconTypeInfo(type));
  t.push_back({"game_beacon_sys_sGameBeaconTypeInfo_raw", "u32", info});
  t.push_back({"game_beacon_sys_sAvenueAdIntervals", "u16", U16s({300, 300, 300, 300, 300, 300, 300})});
  Bytes special = U16Run(13, 480);
  Bytes last = U16Run(12, 638);
  special.insert(special.end(), last.begin(), last.end());
  t.push_back({"game_beacon_sys_sSpecialSpecies", "u16", special});
  t.push_back({"game_beacon_broadcast_sThankedCountMilestones", "u8", Bytes{1, 5, 10, 50, 100}});
  // The club's question to the called side: voice chat, video call, trade.
  Bytes ask;
  for (uint16_t v : {77, 78, 79}) Add16(ask, v);
  t.push_back({"wifi_p2p_match_nego_sAskGameModeMessages", "u16", ask});
  // {archive, characters, screen, palette} of the error and the assertion
  // backgrounds: the kit carries no such archive, so each read fails cleanly.
  Bytes bg;
  for (uint16_t v : {900, 0, 1, 2, 900, 3, 4, 5}) Add16(bg, v);
  t.push_back({"net_err_FATAL_ERROR_G2D_RESIDS", "u16", bg});
  // Online error messages by kind: the extended model's numbers are 100 higher.
  Bytes vqhy, plain;
  for (uint16_t k = 0; k < 16; k++) {
    Add16(vqhy, (uint16_t)(120 + k));
    Add16(plain, (uint16_t)(20 + k));
  }
  t.push_back({"net_err_sWifiErrorMessagesVQHy", "u16", vqhy});
  t.push_back({"net_err_sWifiErrorMessages", "u16", plain});
  // The beacon search's settings: local wireless, three machines, its group
  // and heaps; the callbacks are the program's.
  Bytes search(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, (uint32_t)kBeaconSearchGgid}) Add32(search, v);
  for (uint16_t v : {(uint16_t)1, kBeaconSearchNetHeap, (uint16_t)0, (uint16_t)0, (uint16_t)240, (uint16_t)0})
    Add16(search, v);
  for (uint8_t v : {3, 64, 0, 0, 0, 0, 0, (int)kBeaconSearchBase}) search.push_back(v);
  Add32(search, 0);
  Add16(search, 192);
  Add16(search, 0);
  t.push_back({"game_beacon_search_sGameBeaconSearchNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", search});
  // The Wi-Fi club's settings: online, two machines, the friend list's 32
  // slots; the callbacks and the online heap are the program's, and the
  // running layer keeps the heaps it was started with.
  Bytes club(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, 0u}) Add32(club, v);
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)240, (uint16_t)0}) Add16(club, v);
  for (uint8_t v : {2, 192, 32, 0, 0, 1, 0, 0}) club.push_back(v);
  Add32(club, 0);
  Add16(club, 192);
  Add16(club, 0);
  t.push_back({"wifi_p2p_match_sWifiP2PMatchNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", club});
  // What a friend faced says by what he offers: others, trade, video call,
  // voice chat, battle; recruiting, then busy.
  t.push_back({"wifi_p2p_match_sWifiP2PMatchRecruitMessages", "u32", Words({20, 21, 22, 23, 24})});
  t.push_back({"wifi_p2p_match_sWifiP2PMatchBusyMessages", "u32", Words({25, 26, 27, 28, 29})});
  // The union room's settings: local wireless, one parent and four children,
  // its group, the room's base and 22 command rows.
  Bytes room(8 + 15 * 4, 0);
  room[4] = 22;
  for (uint32_t v : {0u, 0u, (uint32_t)kUnionGgid}) Add32(room, v);
  for (uint16_t v : {(uint16_t)1, kBeaconSearchNetHeap, (uint16_t)0, (uint16_t)0, (uint16_t)240, (uint16_t)0})
    Add16(room, v);
  for (uint8_t v : {(int)kUnionMachines, 64, 0, 0, 0, 0, 0, (int)kUnionBase}) room.push_back(v);
  Add32(room, 0);
  Add16(room, 192);
  Add16(room, 0);
  t.push_back({"union_comm_UnionNetSetup", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", room});
  // The musical link's settings: local wireless, four machines, its group,
  // its base, nine command rows and, for the infrared road, its own heap.
  Bytes musical(8 + 15 * 4, 0);
  musical[4] = 9;
  for (uint32_t v : {0u, 0u, (uint32_t)kMusCommGgid}) Add32(musical, v);
  for (uint16_t v : {(uint16_t)1, kBeaconSearchNetHeap, (uint16_t)0, (uint16_t)91, (uint16_t)240, (uint16_t)0})
    Add16(musical, v);
  for (uint8_t v : {(int)kMusCommMachines, 64, 0, 0, 0, 0, 0, (int)kMusCommBase}) musical.push_back(v);
  Add32(musical, 0);
  Add16(musical, 192);
  Add16(musical, 0);
  t.push_back({"mus_comm_sMusCommInitData", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", musical});
  // The kinds' functions are the program's: no numbers to fill.
  t.push_back({"game_comm_sys_sGameCommFuncs", "ptr*7", Bytes(6 * 7 * 4, 0)});
}

}  // namespace m2kit
