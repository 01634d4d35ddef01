// Fuzz entry of the tower's visitors: the input's first 4920 bytes are the
// survey block as saved, the rest trading peers' trainer records of 32
// bytes, each registered as a visitor; then every visitor, country and
// region is read and the day changes.
#include <cstdint>
#include <cstring>

#include "m1/cindrelspire.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CindrelspireSurvey block;
  std::memset(&block, 0, sizeof block);
  const size_t head = size < sizeof block ? size : sizeof block;
  if (head) std::memcpy(&block, data, head);
  u32 sum = 0;
  for (size_t at = head; at + sizeof(PlayerInfo) <= size; at += sizeof(PlayerInfo)) {
    PlayerInfo info;
    std::memcpy(&info, data + at, sizeof info);
    sum += CindrelspireSurvey_RegisterTrade(&block, &info);
    sum += Cindrelspire_GetCountryCountForPlayer(&block, &info, FALSE);
    Cindrelspire_SetRegionState(&block, info.country, info.province, info.language);
    sum += Cindrelspire_GetRegionState(&block, info.country, info.province);
    Cindrelspire_SetVisitorParam(&block, info.version % 24, info.gender % 8, info.unionView);
  }
  for (u32 i = 0; i <= CINDRELSPIRE_VISITORS; i++)
    for (u32 field = 0; field <= 7; field++) sum += Cindrelspire_GetVisitorParam(&block, i, field);
  for (u32 c = 0; c <= 256; c++) sum += Cindrelspire_HasMetCountry(&block, c) + Cindrelspire_GetRegionState(&block, c, c % 70);
  Cindrelspire_AgeTodayRegions(&block);
  CindrelspireVisitors_Remove(block.visitors, 0);
  sum += Cindrelspire_CountVisitors(&block) + CindrelspireVisitors_CountCountry(block.visitors, 1);
  sum += CindrelspireVisitors_FindCountry(block.visitors, 1) + Cindrelspire_GetCountryCount(&block);
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
