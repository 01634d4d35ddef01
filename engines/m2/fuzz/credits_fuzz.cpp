// Fuzz entry of the staff roll's credits file: the input is the file. Its
// pairs are noted and its records taken as the roll takes them, without
// screens, until the roll would end.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/staff_roll.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const u32 count = (u32)(size / STAFF_ROLL_RECORD_SIZE);
  std::vector<StaffRollRecord> records(count);
  if (count) std::memcpy(records.data(), data, count * STAFF_ROLL_RECORD_SIZE);
  static StaffRollWork w;
  std::memset(&w, 0, sizeof w);
  w.records = count ? records.data() : nullptr;
  w.recordCount = count;
  u16 firsts[STAFF_ROLL_PAIRS];
  w.pairCount = (u16)StaffRoll_NoteLinePairs(w.records, count, firsts, STAFF_ROLL_PAIRS);
  for (u32 p = 0; p < w.pairCount; p++) w.pairs[p].first = firsts[p];
  // Each frame takes at least one record, so the roll ends within the file's length.
  for (u32 frame = 0; frame <= count + 1 && w.subState != SRSUB_END; frame++) {
    w.subState = SRSUB_TAKE;
    StaffRoll_TakeRecords(&w);
    StaffRoll_Scroll(&w);
  }
  if (w.subState != SRSUB_END) std::abort();
  return 0;
}
