// Fuzz entry of what the online subway takes from its services: the input
// is a downloaded room (cut or zero-filled to its 2,700 bytes), checked and
// kept in an online subway block under a rank and room taken from its first
// two bytes; then the same bytes as the validation service's answer to the
// creature check, read on both passes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "m2/country.h"
#include "m2/subway_save.h"
#include "m2/wifi_bsubway.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static WifiBSubwayRoom room;
  static BSubwayWifiData block;
  std::memset(&room, 0, sizeof room);
  std::memset(&block, 0, sizeof block);
  if (size) std::memcpy(room.data, data, size < sizeof room.data ? size : sizeof room.data);
  room.rank = size > 0 ? data[0] % 16 : 0;
  room.number = size > 1 ? data[1] : 0;
  WifiBSubwayRoom_FixData(&room);
  WifiBSubwayRoom_SavePlayers(&room, &block);
  WifiBSubwayRoom_SaveLeaders(&room, &block);
  // Every kept place is a place for its record's region code.
  for (u32 i = 0; i < BSUBWAY_WIFI_TRAINERS; i++) {
    const u8 *p = block.players[i];
    if (!Country_IsValidPlace(p[198], p[199], p[197])) std::abort();
  }
  for (u32 i = 0; i < BSUBWAY_WIFI_LEADERS; i++) {
    const u8 *l = block.leaders[i];
    if (!Country_IsValidPlace(l[18], l[19], l[17])) std::abort();
  }
  (void)BSubwayWifiData_GetRoomFlag(&block, room.rank, room.number, 0);

  static WifiBSubwayUpload upload;
  static u8 answer[QHTTPRAP_OWN_ANSWER_SIZE];
  std::memset(answer, 0, sizeof answer);
  if (size) std::memcpy(answer, data, size < sizeof answer ? size : sizeof answer);
  for (BOOL second : {FALSE, TRUE}) {
    std::memset(&upload, 0, sizeof upload);
    WifiBSubwayError error{};
    const u32 r = WifiBSubwayUpload_ReadCheckAnswer(&upload, &error, answer, second);
    if (r != 1 && r != 2) std::abort();
  }
  return 0;
}
