// Fuzz entry of the records the gift receivers and the subway link take
// from other machines: the input is a run of 100-byte distribution beacons,
// each also offered as an infrared command and as a subway command.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/bsubway_comm.h"
#include "m2/delivery.h"
#include "m2/random.h"

using namespace QZ_NS;

// The two receivers and the subway work are set up once per input, so each beacon meets the state
// the earlier ones left and the order of records in the input matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  static u8 out[DELIVERY_IRC_BUFFER + 16];
  DeliverySetup setup;
  std::memset(&setup, 0, sizeof setup);
  setup.deliveryId = 9;
  setup.entries[0] = {DELIVERY_BEACON_MAX_DATA, out, 2, 0x800000};
  setup.entryCount = 1;
  DeliveryBeacon *beacons = DeliveryBeacon_Init(&setup);
  DeliveryBeacon_RecvStart(beacons);
  DeliveryIrc *irc = DeliveryIrc_Init(&setup);
  DeliveryIrc_RecvStart(irc);
  static BSubwayScrWork subway;
  // The work is static and would otherwise carry one input's state into the next.
  std::memset(&subway, 0, sizeof subway);
  constexpr size_t kBeacon = DELIVERY_BEACON_SIZE;
  u32 slot = 0;
  // A short last piece still gets a round: 250 bytes give three, with n = 100, 100 and 50. Input
  // past 64 beacons is ignored.
  for (size_t at = 0; at < size && at < 64 * kBeacon; at += kBeacon, slot++) {
    // Zeroed each round because DeliveryBeacon_RecvBeacon is given no length; after a short piece
    // it finds zeros, while the command readers are told n.
    u8 beacon[kBeacon] = {};
    const size_t n = size - at < kBeacon ? size - at : kBeacon;
    std::memcpy(beacon, data + at, n);
    DeliveryBeacon_RecvBeacon(beacons, slot % DELIVERY_BEACON_SLOTS, beacon);
    DeliveryBeacon_IsReceiveDone(beacons);
    DeliveryIrc_RecvHeader(1, (s32)n, beacon, irc, nullptr);
    DeliveryIrc_RecvWanted(1, (s32)n, beacon, irc, nullptr);
    DeliveryIrc_RecvNoData(1, (s32)n, beacon, irc, nullptr);
    DeliveryIrc_RecvData(1, (s32)n, beacon, irc, nullptr);
    // The mode comes from the same first byte the readers below get as payload, so the input picks
    // both together.
    BSubwayComm_SetRecvMode(&subway, beacon[0]);
    BSubwayComm_RecvMembers(1, (s32)n, beacon, &subway, nullptr);
    BSubwayComm_RecvTrainers(1, (s32)n, beacon, &subway, nullptr);
    BSubwayComm_RecvRetire(1, (s32)n, beacon, &subway, nullptr);
    BSubwayComm_RecvPlayerInfo(1, (s32)n, beacon, &subway, nullptr);
    BSubwayComm_RecvPlayMode(1, (s32)n, beacon, &subway, nullptr);
    BSubwayComm_RecvCommand5(1, (s32)n, beacon, &subway, nullptr);
    u16 result;
    BSubwayComm_CheckRecv(&subway, &result);
  }
  // Both receivers were set up from the local setup and its static buffer, which outlive these
  // calls.
  DeliveryIrc_End(irc);
  DeliveryBeacon_End(beacons);
  return 0;
}
