// Fuzz entry of the festival missions' beacons: the input is a run of
// 128-byte beacons from other machines. Each is checked, offered, logged,
// taken as a pass power and, while a mission runs, as a member's entry; the
// ticker's reader then copies the newest log entries, the log's count set
// from the input's last byte as a crafted log would hold it.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/fmission.h"
#include "m2/link_festival.h"
#include "m2/random.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  static LinkFestival work;
  std::memset(&work, 0, sizeof work);
  ClearFesMissionCfg(&work.config);
  work.current = &work.config;
  FestMissionRecord_Clear(&work.currentRecord);
  for (FestMissionOffer &o : work.offers.offers) FestMissionOffer_Clear(&o);
  FestMissionLog_Clear(&work.log);
  FestMissionPassPowers_Clear(&work.passPowers);
  constexpr size_t kBeacon = 128;
  for (size_t at = 0; at < size && at < 64 * kBeacon; at += kBeacon) {
    u8 beacon[kBeacon] = {};
    std::memcpy(beacon, data + at, size - at < kBeacon ? size - at : kBeacon);
    if (FestMission_IsBeaconInvalid(&work, beacon)) continue;
    FestMissionOffers_AddBeacon(&work, beacon);
    for (u32 mode = 0; mode < 3; mode++) FestMissionLog_AddBeacon(&work, beacon, mode, mode, mode == 1);
    FestMissionPassPowers_AddBeacon(&work.passPowers, beacon);
    FestMissionEntry entry;
    FestMissionEntry_Clear(&entry);
    if (!FestMissionConfig_FromBeacon(&entry.config, beacon)) continue;
    if (!isFesMissionAvailable(&work.config)) {
      FestMissionConfig_Start(&work.config, &entry.config, TRUE);
      continue;
    }
    std::memcpy(&entry.member, beacon + 16, sizeof entry.member);
    u32 score;
    LinkFestival_UpdateMember(&work, &entry, &score);
    u8 ranking[6];
    LinkFestival_GetRanking(&work, ranking);
    FestMissionConfig_AddSeconds(&work.config, LinkFestival_GetTotalScore(&work));
    FestMissionConfig_AddScore(&work.config, beacon[0], beacon[1], beacon[2]);
  }
  FestMissionOffers_DropExpired(&work);
  if (size > 0) work.log.count = data[size - 1];
  FMissionLogFApp *reader = FMissionLogFApp_Create(0);
  FMissionLogFApp_Read(&work.log, reader);
  FMissionLogFApp_Free(reader);
  return 0;
}
