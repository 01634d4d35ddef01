// The contest effect table and its lookups.
#include "f/contest_effect.h"

#include "base/machine_mem.h"

#include "f/services.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
constexpr u32 SELECTOR_ENTRIES = 5, SUMMARY_FIRST_DESCRIPTION = 45;

struct ContestEffectEntry {
  u16 message;
  u8 value;
  u8 spare;
};

// Two u16 and two u8 make 6 bytes, and five entries of 4 bytes add 20, which gives the 26 asserted
// below without padding.
struct ContestEffect {
  u16 firstMessage;
  u16 secondMessage;
  u8 appeal;
  u8 applicationValue;
  ContestEffectEntry entries[SELECTOR_ENTRIES];
};
static_assert(sizeof(ContestEffect) == 26, "a row of the edition's table");

// Each lookup indexes through this: an effect past the table asserts and, if the assert returns,
// reads row 0 instead of memory behind the table.
u32 Checked(u32 effect) {
  if (effect < CONTEST_EFFECT_COUNT) return effect;
  ErrorHandling_AssertFail();
  return 0;
}
}  // namespace

// Filled from the ROM.
QZ_MACHDATA static ContestEffect sContestEffects[CONTEST_EFFECT_COUNT];
// The layout string follows ContestEffect field by field, with one u16,u8*2 group per entry, so a
// change to the struct or to SELECTOR_ENTRIES needs the same change here.
QZ_ASSET(QZ_GAME_CODE, "contest_effect_sContestEffects", sContestEffects,
         "u16*2,u8*2,u16,u8*2,u16,u8*2,u16,u8*2,u16,u8*2,u16,u8*2")

u8 sub_02095734(u32 effect) { return sContestEffects[Checked(effect)].appeal; }

void Contest_LoadTwoLineContestEffectMessages(u32 effect, u16 *firstMessage, u16 *secondMessage) {
  const ContestEffect &row = sContestEffects[Checked(effect)];
  *firstMessage = row.firstMessage;
  *secondMessage = row.secondMessage;
}

void Contest_GetEffectMessageForType(u32 effect, u32 selector, u16 *message, u8 *value) {
  const ContestEffect &row = sContestEffects[Checked(effect)];
  // Selectors 1 to 4 pick their own entry; 0 and all larger values fall back to entry 0, so
  // selector 7 reads entries[0].
  const ContestEffectEntry &entry = row.entries[selector >= 1 && selector < SELECTOR_ENTRIES ? selector : 0];
  *message = entry.message;
  *value = entry.value;
}

// Effect 3 gives message 48.
u32 sub_0209577C(u32 effect) { return Checked(effect) + SUMMARY_FIRST_DESCRIPTION; }

}  // namespace QZ_NS
