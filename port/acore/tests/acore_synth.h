// The sound core's tables filled from the synthetic sound tables, for tests
// and test tools. `square` takes the driver's decibel-square table (what the
// host hands the core) in place of the plain decibel table.
#pragma once
#include <cstring>

#include "acore/acore.h"
#include "romfix/sndfix.h"

namespace acore_test {

inline acore_tables SyntheticTables(bool square = false) {
  romfix::SndTables s = romfix::SndSyntheticTables();
  acore_tables t;
  memcpy(t.decibel, square ? s.decibelSquare.data() : s.decibel.data(), sizeof t.decibel);
  memcpy(t.volume, s.volume.data(), sizeof t.volume);
  memcpy(t.sine, s.sine.data(), sizeof t.sine);
  memcpy(t.attack, s.attack.data(), sizeof t.attack);
  memcpy(t.alloc_order, s.allocOrder.data(), sizeof t.alloc_order);
  memcpy(t.adpcm_step, s.adpcmStep.data(), sizeof t.adpcm_step);
  memcpy(t.adpcm_index, s.adpcmIndex.data(), sizeof t.adpcm_index);
  memcpy(t.divider_shift, s.dividerShift.data(), sizeof t.divider_shift);
  return t;
}

}  // namespace acore_test
