// Fuzz entry of the saved seal case and the party's capsule numbers: the
// input is the seal case's bytes, then six creatures' capsule numbers,
// then two capsules to swap. Whatever they hold, a row names a creature
// of the party that wears that very capsule, and once the rows are
// refreshed no capsule without seals has a wearer; the seals placed from a
// capsule are kinds of the case and survive being stored back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/capsule.h"
#include "f/voskel.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "capsules_fuzz: %s\n", what);
  std::abort();
}

void Check(CapsuleManager *record, const char *when) {
  for (u32 i = 0; i < SEAL_CAPSULES; i++) {
    const s32 slot = record->rows[i].partySlot;
    if (slot == (s32)CAPSULE_NO_SLOT) continue;
    if (slot < 0 || slot >= record->args->partyCount) Stop(when);
    if (Voskel_GetValue(record->args->party[slot], VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr) != i + 1) Stop(when);
    if (!CapsuleManager_AnySealsOnCapsule(record->rows[i].capsule)) Stop("a capsule without seals keeps its wearer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SealCase seals;
  static Voskel party[6];
  static CapsuleMenuArgs args;
  static CapsuleManager record;
  std::memset(&seals, 0, sizeof seals);
  if (size) std::memcpy(&seals, data, std::min(size, sizeof seals));  // an empty input may come as null
  size_t at = sizeof seals;
  args = CapsuleMenuArgs{};
  args.sealCase = &seals;
  args.partyCount = 6;
  for (u32 i = 0; i < 6; i++) {
    Voskel_Init(&party[i]);
    const u8 number = at < size ? data[at++] : 0;
    Voskel_SetValue(&party[i], VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
    args.party[i] = &party[i];
  }
  std::memset(&record, 0, sizeof record);
  record.args = &args;
  record.sealCounts = seals.stock;
  CapsuleManager_InitCapsuleRows(&record);
  CapsuleGraphics_SetCapsuleSpriteAnim(&record);
  Check(&record, "a row names a creature that wears another capsule");
  const s32 a = (at < size ? data[at++] : 0) % SEAL_CAPSULES, b = (at < size ? data[at++] : 0) % SEAL_CAPSULES;
  CapsuleGraphics_SwapCapsules(&record, a, b);
  Check(&record, "a swap left a row and its wearer apart");
  for (u32 i = 0; i < SEAL_CAPSULES; i++) CapsuleManager_CapsuleSelectionField(&record, (s32)i);
  // The seals of capsule a as the editor places them (no sprites here):
  // only kinds of the case, the list's pages too, and storing them back in
  // draw order keeps every one.
  record.cursorCapsules[0] = a;
  record.draggedSeal = CAPSULE_NO_SLOT;
  SealPlacement_UpdateSealsFromCapsule(&record);
  u32 kinds[SEAL_KINDS + 1] = {};
  for (const SealPlacementEntry &e : record.sealEntries) {
    if (e.active ? e.seal == 0 || e.seal > SEAL_KINDS : e.seal != 0) Stop("an entry holds no kind of the case");
    kinds[e.seal]++;
  }
  CapsuleManager_GetSealCounts(&record);
  for (u32 page = 0; page <= 10; page++) {
    CapsuleGraphics_PopulateSealPage(&record, page);
    for (u8 s : record.pageSeals)
      if (s > SEAL_KINDS) Stop("a page lists a kind past the case's");
  }
  record.sealsChanged = 1;
  SealPlacement_UpdateSeals(&record);
  SealPlacement_LoadCapsuleSeals(&record);
  for (const BallSeal &s : seals.capsules[a].seals)
    if (s.type > SEAL_KINDS || kinds[s.type]-- == 0) Stop("storing the capsule lost or made a seal");
  return 0;
}
