// The rival data block and its video-call state at offset 180.
#include "m2/hollow_rival.h"

#include <cstring>

#include "m2/misc_save.h"
#include "m2/services.h"

namespace QZ_NS {

// Accesses a small state record in the misc save block. getHollow_RivalBlk finds the record from
// the SaveControl, and the accessors then work directly on the pointer it returns. Three yes/no
// facts share the byte `bits`, one mask each. Positions and area numbers are checked against their
// limits before they index an array.
enum : u8 {
  MEETING_TODAY = 1,
  HAS_SPECIES = 2,
  MET = 4,
};

void *getHollow_RivalData(SaveControl *save) { return SaveControl_GetBlockPtr(save, SAVE_BLOCK_MISC); }
u32 getSizeofHollow_RivalData(void) { return HOLLOW_RIVAL_DATA_SIZE; }
// Zeroes a fixed HOLLOW_RIVAL_DATA_SIZE bytes, so the block passed in must be at least that long.
void clearHollowRivalData(void *block) { std::memset(block, 0, HOLLOW_RIVAL_DATA_SIZE); }

HollowRivalState *getHollow_RivalBlk(SaveControl *save) {
  return (HollowRivalState *)Misc_GetHollowRival((MiscBlock *)getHollow_RivalData(save));
}

// A position out of range is dropped, and the value keeps its low byte: 256 is stored as 0.
void HollowRivalSave_SetValue(HollowRivalState *state, u32 position, u32 value) {
  if (position < HOLLOW_RIVAL_POSITIONS) state->values[position] = (u8)value;
}
u32 HollowRivalSave_GetValue(const HollowRivalState *state, u32 position) {
  return position < HOLLOW_RIVAL_POSITIONS ? state->values[position] : 0;
}
void HollowRivalSave_SetFlag(HollowRivalState *state, u32 position, u32 value) {
  if (position < HOLLOW_RIVAL_POSITIONS) state->flags[position] = (u8)value;
}
u32 HollowRivalSave_GetFlag(const HollowRivalState *state, u32 position) {
  return position < HOLLOW_RIVAL_POSITIONS ? state->flags[position] : 0;
}

void HollowRivalSave_SetMeeting(HollowRivalState *state, u32 n) { state->meeting = (u8)n; }
void HollowRivalSave_ClearMeeting(HollowRivalState *state) { state->meeting = 0; }
u32 HollowRivalSave_GetMeeting(const HollowRivalState *state) { return state->meeting; }

// Changes one mask and keeps the others: bits 5 with HAS_SPECIES on becomes 7.
static void SetBit(HollowRivalState *state, u8 bit, BOOL on) {
  state->bits = on ? (u8)(state->bits | bit) : (u8)(state->bits & ~bit);
}

void HollowRivalSave_SetMeetingToday(HollowRivalState *state, BOOL on) { SetBit(state, MEETING_TODAY, on); }
BOOL HollowRivalSave_IsMeetingToday(const HollowRivalState *state) { return (state->bits & MEETING_TODAY) != 0; }
void HollowRivalSave_SetHasSpecies(HollowRivalState *state, BOOL on) { SetBit(state, HAS_SPECIES, on); }
BOOL HollowRivalSave_HasSpecies(const HollowRivalState *state) { return (state->bits & HAS_SPECIES) != 0; }
void HollowRivalSave_SetMet(HollowRivalState *state, BOOL on) { SetBit(state, MET, on); }
BOOL HollowRivalSave_IsMet(const HollowRivalState *state) { return (state->bits & MET) != 0; }
void HollowRivalSave_SetSpecies(HollowRivalState *state, u32 species) { state->species = (u16)species; }
u32 HollowRivalSave_GetSpecies(const HollowRivalState *state) { return state->species; }

BOOL HollowRivalSave_GetHollowFlag(const HollowRivalState *state, u32 n) {
  // The range check comes first, so a large n reads no memory. Flag 13 is bit 5 of byte 1.
  return n < HOLLOW_RIVAL_AREA_FLAGS && (state->areaFlags[n / 8] >> (n % 8) & 1) != 0;
}

} // namespace QZ_NS
