// Fuzz entry of the side features' records that come from other machines:
// the input is a received stage program (its title is read), and the same
// bytes serve as a received gift, subway downloads and trade visitors.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/gift_save.h"
#include "m2/musical_save.h"
#include "m2/random.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/subway_save.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);  // the CRC table
  if (size > MUSICAL_DIST_SIZE) size = MUSICAL_DIST_SIZE;
  std::vector<u8> program(data, data + size);
  MusicalSave musical;
  MusicalSave_Init(&musical);
  MusicalDist_ReadTitle(&musical, program.data(), (u32)program.size(), 0);

  std::vector<u8> padded(program);
  padded.resize(sizeof(BSubwayWifiData), 0);  // longer than a received gift
  static_assert(sizeof(BSubwayWifiData) > MYSTERY_GIFT_RECV_SIZE);
  MysteryGiftRecvData_CheckCRC(padded.data());

  BSubwayWifiData wifi;
  std::memcpy(&wifi, padded.data(), sizeof wifi);
  u8 trainer[FACILITY_TRAINER_SIZE];
  for (u32 i = 0; i <= BSUBWAY_WIFI_TRAINERS; i++) BSubwayWifiData_GetTrainer(&wifi, trainer, i);
  BSubwayWifiLeader_CountList(wifi.leaders);
  for (const auto &l : wifi.leaders) BSubwayWifiLeader_GetID(l);

  static RuderEdazuSurvey survey;
  RuderEdazu_InitSurveySave(&survey);
  for (size_t at = 0; at + sizeof(RuderEdazuVisitor) <= size && at < 64 * sizeof(RuderEdazuVisitor);
       at += sizeof(RuderEdazuVisitor)) {
    RuderEdazuVisitor v;
    std::memcpy(&v, data + at, sizeof v);
    RuderEdazuSurvey_RegisterTrade(&survey, &v);
    RuderEdazu_SetRegionState(&survey, v.info.country, v.info.province, v.bits);
  }
  return 0;
}
