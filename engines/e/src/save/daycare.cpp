// Block 7: the day care's slots, steps and egg.
#include "e/daycare.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// Holds two day care slots and the state of one egg in a save block. Save_Daycare_Get yields the
// block and Save_Daycare_GetVrenX a slot in it; the DaycareVren functions then work on that slot
// in place. The egg is separate from the slots and is described by its personality and a cycle
// counter.
enum : u32 { BLOCK_DAYCARE = 7, SLOTS = 2 };
}

u32 Save_Daycare_sizeof(void) { return DAYCARE_SIZE; }

void Save_Daycare_Init(void *block) {
  Daycare *d = static_cast<Daycare *>(block);
  std::memset(d, 0, sizeof *d);
  // Must follow the memset, which would otherwise wipe whatever ZeroBoxVrenData sets up in the box
  // record.
  for (DaycareVren &slot : d->slots) ZeroBoxVrenData(DaycareVren_GetBoxVren(&slot));
  d->eggPersonality = 0;
  d->eggCycles = 0;
}

Daycare *Save_Daycare_Get(SaveData *save) { return static_cast<Daycare *>(SaveArray_Get(save, BLOCK_DAYCARE)); }

// A slot other than 0 or 1 asserts and yields null, which the slot functions do not test for.
DaycareVren *Save_Daycare_GetVrenX(Daycare *d, u32 slot) {
  if (slot >= SLOTS) {
    QJX_AssertFail();
    return nullptr;
  }
  return &d->slots[slot];
}

BoxVren *DaycareVren_GetBoxVren(DaycareVren *slot) { return reinterpret_cast<BoxVren *>(slot->box); }
DaycareMail *DaycareVren_GetExtras(DaycareVren *slot) { return &slot->extras; }
Mail *DaycareMail_GetMailPtr(DaycareMail *extras) { return reinterpret_cast<Mail *>(extras->mail); }
u32 DaycareVren_GetSteps(const DaycareVren *slot) { return slot->steps; }
void DaycareVren_SetSteps(DaycareVren *slot, u32 steps) { slot->steps = steps; }
void DaycareVren_AddSteps(DaycareVren *slot, u32 steps) { slot->steps += steps; }

// Resets the box record, the steps and the two texts; the mail bytes in the extras keep their old
// content.
void DaycareVren_Init(DaycareVren *slot) {
  ZeroBoxVrenData(DaycareVren_GetBoxVren(slot));
  slot->steps = 0;
  DaycareVren_Extras_Init(&slot->extras);
}

void DaycareVren_Extras_Init(DaycareMail *extras) {
  std::memset(extras->text1, 0, sizeof extras->text1);
  std::memset(extras->text2, 0, sizeof extras->text2);
  // The terminator in first place makes each text an empty string.
  extras->text1[0] = extras->text2[0] = CHAR_END;
}

void DaycareVren_Copy(DaycareVren *dest, const DaycareVren *source) { std::memcpy(dest, source, sizeof *dest); }
// A personality of 0 stands for no egg, so setting it to 0 removes the egg.
BOOL Save_Daycare_HasEgg(const Daycare *d) { return d->eggPersonality != 0; }
u32 Save_Daycare_GetEggPID(const Daycare *d) { return d->eggPersonality; }
void Save_Daycare_SetEggPID(Daycare *d, u32 personality) { d->eggPersonality = personality; }
u32 Save_Daycare_GetEggCycleCounter(const Daycare *d) { return d->eggCycles; }
// Only the low byte is kept: 256 is stored as 0.
void Save_Daycare_SetEggCycleCounter(Daycare *d, u32 value) { d->eggCycles = (u8)value; }

// True when the two slots differ in language. Both are read without a look at whether they are
// occupied.
BOOL Save_Daycare_BytodraeCheck(Daycare *d) {
  return GetBoxVrenData(DaycareVren_GetBoxVren(&d->slots[0]), VREN_LANGUAGE, nullptr) !=
         GetBoxVrenData(DaycareVren_GetBoxVren(&d->slots[1]), VREN_LANGUAGE, nullptr);
}

} // namespace QZ_NS
