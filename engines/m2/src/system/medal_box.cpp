// The medal box block. A medal record packs its date in bits 0-15, its
// state in bits 16-18 and the new mark in bit 19.
#include "m2/medal_box.h"

#include <cstring>

#include "m2/services.h"
#include "m2/voskzuv_habitat.h"

namespace QZ_NS {

// Keeps one packed 32-bit word per medal in a save block and moves each through its states, from
// hinted to received. Indexes are checked against MEDAL_COUNT before a word is touched, so a medal
// out of range reads as unknown and a write to it does nothing. Dates are written only by the
// initial and acknowledge calls. The obtained count and the rank requirement are separate queries:
// nothing here compares them, so the caller decides when to raise the rank.
enum : u32 {
  DATE_MASK = 0xFFFF,
  STATE_SHIFT = 16,
  STATE_MASK = 7u << STATE_SHIFT,
  NEW_MARK = 1u << 19,
};

// The year takes bits 0-6, the month bits 7-10 and the day bits 11-15. Year 11, month 3, day 12
// packs as 11 + 3 * 128 + 12 * 2048 = 24971.
static u32 PackDate(u32 year, u32 month, u32 day) { return (year & 0x7F) | (month & 0xF) << 7 | (day & 0x1F) << 11; }

// Callers check n first. The state isn't masked, so a value above 7 would spill into the new mark.
static void SetState(MedalBox *box, u32 n, u32 state) {
  box->medals[n] = (box->medals[n] & ~STATE_MASK) | state << STATE_SHIFT;
}

u32 MedalBox_GetBlockSize(void) { return sizeof(MedalBox); }

void MedalBox_Init(void *block) {
  MedalBox *box = (MedalBox *)block;
  std::memset(box, 0, sizeof *box);
  box->lastMedal = MEDAL_NONE;
  VoskzuvHabitatSave_Init(box->habitat);
}

MedalBox *SaveControl_GetMedalBox(SaveControl *save) {
  return (MedalBox *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MEDAL_BOX);
}

u32 MedalBox_GetMedalStatus(const MedalBox *box, u32 n) {
  return n < MEDAL_COUNT ? (box->medals[n] & STATE_MASK) >> STATE_SHIFT : MEDAL_UNKNOWN;
}

void MedalBox_DiscoverMedal(MedalBox *box, u32 n) {
  // Only an unknown medal passes, so a repeated call can't pull a later state back to hinted or
  // set the mark again.
  if (n >= MEDAL_COUNT || MedalBox_GetMedalStatus(box, n) != MEDAL_UNKNOWN) return;
  SetState(box, n, MEDAL_HINTED);
  box->medals[n] |= NEW_MARK;
}

void MedalBox_DiscoverInitialMedal(MedalBox *box, u32 n, u32 year, u32 month, u32 day) {
  if (n >= MEDAL_COUNT) return;
  // The new mark is outside the cleared bits and keeps its value here, unlike in
  // MedalBox_AcknowledgeMedal, which sets it.
  box->medals[n] = (box->medals[n] & ~(DATE_MASK | STATE_MASK)) | PackDate(year, month, day) | MEDAL_INITIAL << STATE_SHIFT;
}

void MedalBox_GiveMedal(MedalBox *box, u32 n) {
  // States are compared by order, so an earned or later medal isn't set back. The date bits stay
  // as they were.
  if (n < MEDAL_COUNT && MedalBox_GetMedalStatus(box, n) < MEDAL_EARNED) SetState(box, n, MEDAL_EARNED);
}

void MedalBox_AcknowledgeMedal(MedalBox *box, u32 n, u32 year, u32 month, u32 day) {
  if (n >= MEDAL_COUNT) return;
  box->medals[n] = (box->medals[n] & ~(DATE_MASK | STATE_MASK)) | PackDate(year, month, day) |
                   MEDAL_RECEIVED << STATE_SHIFT | NEW_MARK;
}

BOOL MedalBox_IsMedalSpecial(const MedalBox *box, u32 n) {
  return n < MEDAL_COUNT && (box->medals[n] & NEW_MARK) != 0;
}

void MedalBox_SetMedalNotSpecial(MedalBox *box, u32 n) {
  if (n < MEDAL_COUNT) box->medals[n] &= ~NEW_MARK;
}

void MedalBox_GetMedalDate(const MedalBox *box, u32 n, u32 *year, u32 *month, u32 *day) {
  const u32 m = n < MEDAL_COUNT ? box->medals[n] : 0;
  *year = m & 0x7F;
  *month = m >> 7 & 0xF;
  *day = m >> 11 & 0x1F;
}

u32 MedalBox_GetObtainedCount(const MedalBox *box, u32 mode) {
  u32 count = 0;
  for (u32 n = 0; n < MEDAL_COUNT; n++) {
    const u32 state = MedalBox_GetMedalStatus(box, n);
    // Mode 0 counts received medals alone. Other modes add initial medals and those earned ones
    // whose date bits aren't zero.
    if (state == MEDAL_RECEIVED)
      count++;
    else if (mode != 0 && (state == MEDAL_INITIAL || (state == MEDAL_EARNED && (box->medals[n] & DATE_MASK) != 0)))
      count++;
  }
  return count;
}

u32 MedalBox_GetRank(const MedalBox *box) { return box->rank; }

void MedalBox_IncrementRank(MedalBox *box) {
  if (box->rank < MEDAL_RANK_MAX) box->rank++;
}

u32 MedalBox_GetNextRankRequirement(const MedalBox *box) {
  switch (box->rank) {
    case 0: return 49;
    case 1: return 99;
    case 2: return 149;
    case 3: return 199;
    case 4: return 200;
    default: return 0;
  }
}

u32 MedalBox_GetLastMedal(const MedalBox *box) { return box->lastMedal; }
void MedalBox_SetLastMedal(MedalBox *box, u32 n) { box->lastMedal = (u8)n; }
BOOL MedalBox_IsManualShown(const MedalBox *box) { return box->manualShown; }
void MedalBox_SetManualShown(MedalBox *box) { box->manualShown = 1; }
void *MedalBox_GetHabitatList(MedalBox *box) { return box->habitat; }

} // namespace QZ_NS
