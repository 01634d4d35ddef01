// Fuzz entry of the walking companion's reaction data: the input's first
// two bytes give the length n of a rules member; the next n bytes are both
// the general member and the map section's of archive 222, the rest is
// reaction 1 of archive 223. A talk's choice reads each member only up to
// its region and answers a reaction id that fits its 10 bits; the reaction
// loads no more than its record and counts at most five steps; the field
// heap gets every block back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "romfix/romfix.h"

#include "e/field_system.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e_fuzz_script.h"

using namespace QZ_NS;

namespace {
constexpr const char *ENTRY = "companion_rules_fuzz";
constexpr u32 MAP = 0;
constexpr char RULES[] = "rules.varc", REACTIONS[] = "reactions.varc";
SaveData *sSave;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = efuzz::StartScriptField(ENTRY, "qz_e_companion_rules_fuzz");
  efuzz::CreateFieldHeaps(ENTRY);
  // The path table names only the two archives the input fills.
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXFE", "varc_sVarcFileListText", &size);
  if (!text || size < 2 * FOLLOW_VREN_RULE_ARCHIVE + sizeof RULES + sizeof REACTIONS) efuzz::Stop(ENTRY, "no path table");
  std::memset(text, 0, size);
  for (u32 id = 0; id < FOLLOW_VREN_RULE_ARCHIVE; id++) text[2 * id] = 'x';
  std::memcpy(text + 2 * FOLLOW_VREN_RULE_ARCHIVE, RULES, sizeof RULES);
  std::memcpy(text + 2 * FOLLOW_VREN_RULE_ARCHIVE + sizeof RULES, REACTIONS, sizeof REACTIONS);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 0x4000) return 0;
  Once();
  const size_t n = data[0] | data[1] << 8;
  if (n > size - 2) return 0;
  const romfix::Bytes rules(data + 2, data + 2 + n), reaction(data + 2 + n, data + size);
  std::vector<romfix::Bytes> ruleMembers(MapHeader_GetMapSec(MAP) + 2u);
  ruleMembers[0] = ruleMembers.back() = rules;
  if (!romfix::WriteFile(RULES, romfix::Varc(ruleMembers)) || !romfix::WriteFile(REACTIONS, romfix::Varc({reaction})))
    efuzz::Stop(ENTRY, "can't write the archives");
  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  efuzz::BareField field(sSave);
  FollowVrenInteractWork *work = FollowVrenInteractWork_New(HEAP_FIELD);
  if (!work) efuzz::Stop(ENTRY, "no work");
  field.fs.fieldExtWork = work;
  if (FollowVren_ChooseReaction(&field.fs) > 1023) __builtin_trap();
  FollowVrenInteract_LoadReaction(work, 1);
  if ((work->steps >> 4) > FOLLOW_VREN_STEPS || (work->steps & 0xF) != 0) __builtin_trap();
  FollowVrenInteractWork_Delete(work);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != before) __builtin_trap();
  return 0;
}
