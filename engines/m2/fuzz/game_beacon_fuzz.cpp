// Fuzz entry of the game beacons heard from other machines: the input is a
// run of 96-byte records, each given to the beacon system's log, and every
// logged record read back through the readers and the viewer's table.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/game_beacon.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The system is made once, as the game makes it; its log runs on across inputs.
  static bool created;
  if (!created) {
    m2fuzz::Heaps();
    GameBeaconSys_Create(0);
    created = true;
  }
  GameBeaconInfoTable *table = GameBeaconInfoTable_Alloc(0);
  QJL_StrBuf *text = QJL_StrBufCreate(33, 0);
  if (!table || !text) return 0;
  for (size_t at = 0; at < size && at < 64 * GAME_BEACON_SIZE; at += GAME_BEACON_SIZE) {
    GameBeacon b;
    std::memset(&b, 0, sizeof b);
    std::memcpy(&b, data + at, size - at < GAME_BEACON_SIZE ? size - at : (size_t)GAME_BEACON_SIZE);
    GameBeacon_IsInvalid(&b);
    if (!GameBeaconSys_Receive(&b)) continue;
    u8 time[2];
    u32 cursor = 0;
    for (u32 slot; (slot = GameBeaconSys_GetNextNew(&cursor)) != GAME_BEACON_NONE;) {
      const GameBeacon *e = GameBeaconSys_GetLog(slot, time);
      if (!e) continue;
      GameBeacon_GetName(e, text);
      GameBeacon_GetGreeting(e, text);
      GameBeacon_GetNickname(e, text);
      GameBeacon_GetMessage(e, text);
      GameBeacon_GetTextMessage(e, text);
      u32 kind, round, zone;
      GameBeacon_GetTournamentRound(e, &kind, &round);
      GameBeacon_GetZoneAndNumber(e, &zone);
      BOOL isNew;
      GameBeaconInfoTable_RingAdd(table, e, (u16)(time[1] << 8 | time[0]), &isNew);
      GameBeaconInfoTable_Add(table, e, time, TRUE);
    }
  }
  QJL_StrBufFree(text);
  QJL_HeapFree(table);
  return 0;
}
