// Fuzz entry of the records linked players send to the field scripts: the
// first byte picks the record (0: a safari area set), the second is the
// sender's link id, the rest the record as it arrived. An area set is
// taken only when it is 744 bytes that a layout can hold and the sender is
// known; whatever is dropped leaves the partner's set as it was.
#include <cstdint>
#include <cstring>

#include "e/safari_area_commands.h"
#include "e/safari_zone.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : uint8_t { RECORD_AREA_SET = 0 };

// The layout rules, told apart from the game's own.
bool Holdable(const SafariAreaSet &set) {
  for (const SafariArea &area : set.areas) {
    if (area.count > 30) return false;
    for (u32 i = 0; i < area.count; i++)
      if (area.objects[i][0] >= 24 || area.objects[i][1] > 31 || area.objects[i][3] > 31) return false;
  }
  return true;
}

void AreaSet(u32 sender, const uint8_t *data, size_t size) {
  static SafariZone zone;
  std::memset(&zone, 0x5A, sizeof zone);
  const SafariZone before = zone;
  SafariLinkWork work{};
  work.safari = &zone;
  std::vector<uint8_t> copy(data, data + size);
  if (size == sizeof(SafariAreaSet)) {
    SafariAreaSet set;
    std::memcpy(&set, data, sizeof set);
    if ((SafariLink_AreaSetIsSound(&set) != FALSE) != Holdable(set)) efuzz::Stop("script_link_fuzz", "a set judged wrongly");
  }
  SafariLink_RecvAreaSet(sender, (u32)size, copy.empty() ? nullptr : copy.data(), &work);
  // No sender's profile reaches this entry: every set is dropped.
  if (std::memcmp(&zone, &before, sizeof zone) != 0) efuzz::Stop("script_link_fuzz", "a dropped set changed the block");
  if (sender < 2 && SafariLink_GetRecvBuffer(sender, &work) != work.received[sender])
    efuzz::Stop("script_link_fuzz", "no buffer for a partner");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 0x1000) return 0;
  switch (data[0]) {
  case RECORD_AREA_SET: AreaSet(data[1], data + 2, size - 2); break;
  default: break;
  }
  return 0;
}
