// Object tags: three words put in front of an object's 3D commands so the
// in-between pictures can pair the same object across frames.
#include <cstdlib>
#include <unordered_map>

#include "hw/g3sim.h"
#include "hw/vcap.h"
#include "base/options.h"

namespace {

// A whole decimal number above 0 in QZPORT_VCAPTURE_TAGS keeps tagging on.
u8 ReadTagEnv() {
  const char *v = QzOptionText("QZPORT_VCAPTURE_TAGS");
  if (!v || !*v) return 0;
  char *end = nullptr;
  const unsigned long n = std::strtoul(v, &end, 10);
  return (*end == 0 && v[0] != '-' && v[0] != '+' && n > 0) ? 1 : 0;
}

// Host memory for the whole run, outside the machine snapshot.
std::unordered_map<u64, u32> &TagIds() {
  static std::unordered_map<u64, u32> ids = [] {
    std::unordered_map<u64, u32> m;
    m.max_load_factor(1.0f);
    return m;
  }();
  return ids;
}

u32 sTagLast;
const u8 sTagEnv = ReadTagEnv();

}  // namespace

extern "C" {

u32 SIM_G3TagOn = sTagEnv;

u32 SIM_G3TagEnable(u32 on) {
  SIM_G3TagOn = (on || sTagEnv) ? 1 : 0;
  return SIM_G3TagOn;
}

void SIM_G3Tag(u32 kindAndGroup, u32 object, u32 detail) {
  if (!SIM_G3TagOn) return;
  if (SIM_G3PendingHook) SIM_G3PendingHook();  // the tag lands after what is staged
  SIM_VCapTag(kindAndGroup, object, detail);
}

u32 SIM_G3TagId(const void *address) {
  if (!SIM_G3TagOn || !address) return 0;
  auto [it, added] = TagIds().try_emplace((u64)(uintptr_t)address, 0);
  if (added) {
    sTagLast = sTagLast % 0xFFFFFF + 1;
    it->second = sTagLast;
  }
  return it->second;
}

void SIM_G3TagDrop(const void *address) {
  if (SIM_G3TagOn && address) TagIds().erase((u64)(uintptr_t)address);
}

}  // extern "C"
