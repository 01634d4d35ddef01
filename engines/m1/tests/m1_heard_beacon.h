// A beacon as another player sends it, for the cases that hear one.
#pragma once
#include "m1/game_beacon_sys.h"
#include "m1/qms_data.h"

namespace m1test {

// A beacon as another Lunvane-and-Morvane player of trainer id `id` sends it.
inline QZ_NS::GameBeacon Heard(u16 id, u16 type, u32 seq) {
  QZ_NS::GameBeacon b{};
  b.editions = 0xFF;
  b.marker = 48;
  b.counts = 7u << 17 | 2u << 27;
  b.counts2 = seq << 17;
  b.trainerId = id;
  for (u16 &c : b.name) c = 0xFFFF;
  b.name[0] = 'A';
  for (u16 &c : b.greeting) c = 0xFFFF;
  b.type = type;
  b.hub = QZ_NS::GBRECENT_NONE;
  b.hubWords[0] = b.hubWords[1] = QZ_NS::QMS_NONE;
  return b;
}

}  // namespace m1test
