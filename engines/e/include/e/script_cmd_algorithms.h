// What the field overlay's deciding commands share: the tutors' moves and
// the creature's learnable ones, the stat judge, the hidden-power type.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct Vren;

// A tutor record is a set of 52 bits, one for each tutor move.
enum : u32 { TUTOR_MOVES = 52, TUTOR_RECORDS = 505, TUTOR_RECORD_SIZE = 8, TUTOR_PATH_BYTES = 40, TUTOR_PAGE = 6 };
enum : u32 { TUTOR_FILE_SIZE = TUTOR_RECORDS * TUTOR_RECORD_SIZE, NO_HIDDEN_POWER = 0xFFFF };

struct TutorMove {
  u16 move;
  u8 price, tutor;
};
static_assert(sizeof(TutorMove) == 4);

// The tutor record of a species in a form: the forms of five species have
// their own after the species' records.
u32 TutorLearnsetRecord(u32 species, u32 form);
// How many of the tutor's moves the creature can learn and doesn't know, in
// ascending entry order into `out` (TUTOR_MOVES entries) when given.
u32 GetLearnableTutorMoves(Vren *vren, u32 tutor, u8 *out);
// The price of a tutor's move, 0 (and a failed check) for one no tutor has.
u32 GetTutorMovePrice(u16 move);
// The number of pages of the tutor's list for `count` moves.
u32 TutorMovePageCount(u32 count);

// The six individual values judged: their total, the best stat's message
// and the best value; ties name the next stat each time.
void JudgeStats(FieldSystem *fs, Vren *vren, u16 *total, u16 *bestStatMessage, u16 *bestValue);

// The hidden-power type (NO_HIDDEN_POWER for species that have none) and
// its power.
u32 GetVrenHiddenPowerType(Vren *vren);
u32 GetVrenHiddenPowerPower(Vren *vren);

// A card-flip machine's luck in a room, the same all day: 1 or 2 for the
// machines the day's draw marks, 0 for the rest, 3 past the room's.
u32 GetCardFlipLuck(FieldSystem *fs, u32 machine, u32 room);

} // namespace QZ_NS
