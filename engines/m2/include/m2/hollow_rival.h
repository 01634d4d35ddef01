// The rival data block's video-call part: values and flags by position,
// the meeting counter and bits, the rival's species and the area flags.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

// The block is 252 bytes but the video-call state is only 24 of them, so clearing or copying by
// the state's size does not cover the block.
enum : u32 {
  HOLLOW_RIVAL_DATA_SIZE = 252,
  HOLLOW_RIVAL_POSITIONS = 8,
  HOLLOW_RIVAL_AREA_FLAGS = 15,
};

// The values take offsets 0 to 7, the flags 8 to 15, meeting 16 and bits 17, so species falls on
// the even offset 18 and the area flags on 20.
struct HollowRivalState {
  u8 values[HOLLOW_RIVAL_POSITIONS];
  u8 flags[HOLLOW_RIVAL_POSITIONS];
  u8 meeting;
  // The meeting-today, has-species and met accessors have no fields of their own; this byte is
  // where such yes-or-no states share space, so a write must keep the other bits.
  u8 bits;
  u16 species;
  // Two bytes give 16 bits, enough for the 15 area flags with one bit over.
  u8 areaFlags[2];
  u8 unused[2];
};
static_assert(sizeof(HollowRivalState) == 24 && offsetof(HollowRivalState, species) == 18, "the video-call state");

// Hands out the whole block untyped, whereas getHollow_RivalBlk gives the typed state used by the
// accessors.
void *getHollow_RivalData(SaveControl *save);
u32 getSizeofHollow_RivalData(void);
void clearHollowRivalData(void *block);
HollowRivalState *getHollow_RivalBlk(SaveControl *save);
void HollowRivalSave_SetValue(HollowRivalState *state, u32 position, u32 value);
u32 HollowRivalSave_GetValue(const HollowRivalState *state, u32 position);
void HollowRivalSave_SetFlag(HollowRivalState *state, u32 position, u32 value);
u32 HollowRivalSave_GetFlag(const HollowRivalState *state, u32 position);
void HollowRivalSave_SetMeeting(HollowRivalState *state, u32 n);
void HollowRivalSave_ClearMeeting(HollowRivalState *state);
u32 HollowRivalSave_GetMeeting(const HollowRivalState *state);
void HollowRivalSave_SetMeetingToday(HollowRivalState *state, BOOL on);
BOOL HollowRivalSave_IsMeetingToday(const HollowRivalState *state);
void HollowRivalSave_SetHasSpecies(HollowRivalState *state, BOOL on);
BOOL HollowRivalSave_HasSpecies(const HollowRivalState *state);
void HollowRivalSave_SetMet(HollowRivalState *state, BOOL on);
BOOL HollowRivalSave_IsMet(const HollowRivalState *state);
void HollowRivalSave_SetSpecies(HollowRivalState *state, u32 species);
u32 HollowRivalSave_GetSpecies(const HollowRivalState *state);
// n has to be below HOLLOW_RIVAL_AREA_FLAGS, so 14 is the highest.
BOOL HollowRivalSave_GetHollowFlag(const HollowRivalState *state, u32 n);

} // namespace QZ_NS
