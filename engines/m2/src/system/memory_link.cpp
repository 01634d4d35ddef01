// The memory link record. A received record comes from another machine:
// it carries no counts or indexes, and every number a caller passes is
// checked against the record's fixed sizes.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/memory_link.h"

#include <cstring>

#include "m2/musical_save.h"

namespace QZ_NS {

// Stores what another machine's save supplied and merges an incoming record into it. mergeData
// does the comparing for both public paths: MemoryLinkSave_CanMerge runs it without applying, to
// learn which kinds would change, and MemoryLinkSave_Merge runs it with apply set and compares the
// unlocked conditions before and after. The three kinds (flags with values, props, creatures) each
// have a supplier entry, stamped with the sender when a merge changes that kind. Merge doesn't ask
// CanMerge itself, so a caller that cares about mixed senders must do so first.
enum : u32 {
  KIND_FLAGS = 0,
  KIND_PROPS = 1,
  KIND_CREATURES = 2,
  LINKED_CONDITION = 6,
};

QZ_MACHDATA static u32 sMemoryConditions[MEMORY_CONDITIONS];
QZ_MACHDATA static u16 sMemoryEventWorks[MEMORY_CONDITIONS];
QZ_ASSET(QZ_GAME_CODE, "memory_link_sMemoryConditions", sMemoryConditions, "u32")
QZ_ASSET(QZ_GAME_CODE, "memory_link_sMemoryEventWorks", sMemoryEventWorks, "u16")

void zero476Bytes(MemoryLinkRecord *record) { std::memset(record, 0, sizeof *record); }

// A flag out of range reads as clear. Flag 10 is bit 2 of byte 1.
static bool FlagOf(const MemoryLinkBody &b, u32 n) { return n < MEMORY_FLAGS && (b.flags[n / 8] >> (n % 8) & 1) != 0; }

BOOL MemoryLinkSave_IsMemoryFlagSet(const MemoryLinkRecord *record, u32 n) { return FlagOf(record->body, n); }

void setFlag(MemoryLinkRecord *record, u32 n, BOOL on) {
  if (n >= MEMORY_FLAGS) return;
  u8 &b = record->body.flags[n / 8];
  b = (u8)(on ? b | 1u << (n % 8) : b & ~(1u << (n % 8)));
}

u32 MemoryLinkSave_GetVar(const MemoryLinkRecord *record, u32 n) { return n < MEMORY_VALUES ? record->body.values[n] : 0; }
void setVar(MemoryLinkRecord *record, u32 n, u32 value) {
  if (n < MEMORY_VALUES) record->body.values[n] = (u16)value;
}

BOOL MemoryLinkSave_IsPlayerLinked(const MemoryLinkRecord *record, u32 n) {
  return n < MEMORY_KINDS && record->suppliers[n].linked != 0;
}
u32 MemoryLinkSave_GetPlayerGender(const MemoryLinkRecord *record, u32 n) {
  return n < MEMORY_KINDS ? record->suppliers[n].sex : 0;
}
const u16 *MemoryLinkSave_GetPlayerName(const MemoryLinkRecord *record, u32 n) {
  // A kind out of range falls back to the first supplier, so the caller gets a name pointer in
  // every case.
  return record->suppliers[n < MEMORY_KINDS ? n : 0].name;
}

BOOL MemoryLinkSave_CheckMemoryCondition(const MemoryLinkRecord *record, u32 n) {
  if (n >= MEMORY_CONDITIONS) return FALSE;
  // For this one condition the table entry is a supplier kind; for the others it is a flag number.
  if (n == LINKED_CONDITION) return MemoryLinkSave_IsPlayerLinked(record, sMemoryConditions[n]);
  return MemoryLinkSave_IsMemoryFlagSet(record, sMemoryConditions[n]);
}

// Bit n of the result stands for condition n, so MEMORY_CONDITIONS can't exceed 32.
u32 getUnlockedMemories(const MemoryLinkRecord *record) {
  u32 bits = 0;
  for (u32 n = 0; n < MEMORY_CONDITIONS; n++)
    if (MemoryLinkSave_CheckMemoryCondition(record, n)) bits |= 1u << n;
  return bits;
}

u32 MemoryLink_GetMemoryEventWork(u32 n) { return n < MEMORY_CONDITIONS ? sMemoryEventWorks[n] : 0; }

u32 mergeData(MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control, BOOL apply) {
  const MemoryLinkBody &src = incoming->body;
  MemoryLinkBody &dst = record->body;
  u32 changed = 0;
  for (u32 n = 0; n < MEMORY_FLAGS; n++) {
    // Flags are only added: one that is clear in the source keeps its state in the record.
    if (!FlagOf(src, n)) continue;
    if (!FlagOf(dst, n)) changed |= 1u << KIND_FLAGS;
    if (apply) setFlag(record, n, TRUE);
  }
  for (u32 n = 0; n < MEMORY_VALUES; n++) {
    // A zero in value 1 doesn't replace the stored one. Zeros in the other values do.
    if (n == 1 && src.values[1] == 0) continue;
    if (src.values[n] == dst.values[n]) continue;
    // Only filling a zero counts as a change. A stored 5 replaced by 7 is copied, but by itself it
    // doesn't give the kind a new supplier. The test has to come before the copy, which overwrites
    // the old value.
    if (dst.values[n] == 0) changed |= 1u << KIND_FLAGS;
    if (apply) dst.values[n] = src.values[n];
  }
  const MusicalSave *musical = getAddressOfMusicalDataInfo(control);
  // The props are compared with the player's own musical save, not with the record. They are taken
  // while that save's downloaded-props value is 0, if they differ from the player's or the player
  // already has every prop.
  if (src.musical[1] != 0 && MusicalSave_GetDownloadedProps(musical) == 0 &&
      (std::memcmp(src.props, MusicalSave_GetProps(musical), MEMORY_PROP_BYTES) != 0 || MusicalSave_HasAllProps(musical))) {
    changed |= 1u << KIND_PROPS;
    if (apply) {
      std::memcpy(dst.musical, src.musical, sizeof dst.musical);
      std::memcpy(dst.props, src.props, sizeof dst.props);
    }
  }
  // Creature data counts only when the source has flag 0 set.
  if (FlagOf(src, 0) && std::memcmp(src.creatures, dst.creatures, sizeof dst.creatures) != 0) {
    changed |= 1u << KIND_CREATURES;
    if (apply) std::memcpy(dst.creatures, src.creatures, sizeof dst.creatures);
  }
  if (apply)
    for (u32 k = 0; k < MEMORY_KINDS; k++) {
      // With changed = 5 (binary 101), kinds 0 and 2 take the new sender and kind 1 keeps its
      // supplier.
      if (!(changed >> k & 1)) continue;
      record->suppliers[k] = incoming->sender;
      // Set after the copy, which brings along whatever linked value the sender's entry held.
      record->suppliers[k].linked = 1;
    }
  return changed;
}

static bool SameSender(const MemorySupplier &a, const MemorySupplier &b) {
  // The whole name array is compared, including places after a terminator. The linked field is
  // left out because it is no part of who the sender is.
  return a.trainerId == b.trainerId && std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.sex == b.sex &&
         a.identity == b.identity;
}

BOOL MemoryLinkSave_CanMerge(const MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control) {
  // mergeData needs a writable record, so the trial run gets a copy while the caller's record
  // stays const.
  MemoryLinkRecord probe = *record;
  const u32 changed = mergeData(&probe, incoming, control, FALSE);
  bool anyLinked = false;
  for (const MemorySupplier &s : record->suppliers) anyLinked |= s.linked != 0;
  // A record without a supplier accepts any sender.
  if (!anyLinked) return TRUE;
  for (u32 k = 0; k < MEMORY_KINDS; k++) {
    const MemorySupplier &s = record->suppliers[k];
    // A merge is refused only where a kind that would change is already linked to a different
    // sender. Kinds that stay the same don't matter.
    if ((changed >> k & 1) && s.linked && !SameSender(s, incoming->sender)) return FALSE;
  }
  return TRUE;
}

BOOL MemoryLinkSave_Merge(MemoryLinkRecord *record, const MemoryLinkIncoming *incoming, SaveControl *control) {
  const u32 before = getUnlockedMemories(record);
  mergeData(record, incoming, control, TRUE);
  // Keeps just the bits that were clear before. A merge that copies data but unlocks nothing new
  // returns FALSE.
  return (getUnlockedMemories(record) & ~before) != 0;
}

uintptr_t MemoryLinkSave_GetValue(MemoryLinkRecord *record, u32 kind, void *out) {
  MemoryLinkBody &b = record->body;
  if (kind == 0) return b.musical[0];
  if (kind == 1) return b.musical[1];
  // Kinds 2 to 7 copy creature parts 0 to 5. Here out must point to a buffer of
  // MEMORY_CREATURE_PART bytes, while the supplier and prop kinds below accept a null out.
  if (kind >= 2 && kind <= 7) {
    std::memcpy(out, b.creatures[kind - 2], MEMORY_CREATURE_PART);
    return 0;
  }
  if (kind >= 8 && kind <= 10) {
    // Kinds 8 to 10 are suppliers 0 to 2. The returned pointer refers into the record, so it is
    // valid only as long as the record is.
    MemorySupplier *s = &record->suppliers[kind - 8];
    if (out) std::memcpy(out, s, sizeof *s);
    return (uintptr_t)s;
  }
  if (kind == 11) {
    if (out) std::memcpy(out, b.props, sizeof b.props);
    return (uintptr_t)b.props;
  }
  return 0;
}

} // namespace QZ_NS
