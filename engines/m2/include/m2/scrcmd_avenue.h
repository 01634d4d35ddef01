// The avenue plug-in's resident texts, people, services and visits: what
// its commands share, and the pickers behind them that work on the saved
// residents alone.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/resort_field.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct Field;
struct FieldScriptEnv;
struct GameEvent;
struct GameSystem;

enum : u32 {
  AVENUE_MSG_ARC = 3,
  AVENUE_MSG_FILE = 609,
  AVENUE_FIXED_PERSON_FIRST = 148,  // actor id of fixed person 0
  AVENUE_RESIDENT_NONE = 0xFFFF,
};

// The people and the fixed people of whichever avenue map is on, or none.
ResortPeople *ResortCmd_GetPeople(Field *field);
ResortNPC *ResortCmd_GetNPC(Field *field);

// Picks the n-th resident (from 7 down, wrapping) whose answer field kind +
// 64 is set, fills words 0-2 with its name and two texts and answers that
// field; 0 and no words when there are not more than n of them.
u32 ResortCmd_SetOccupantWords(DideDovuviOccupants *residents, u32 kind, u32 n, QJL_WordSet *words, HeapID heap);
// Fills words about one resident and answers the message that tells it;
// FALSE (result not to be written) for selectors that pick nothing.
BOOL ResortCmd_DescribeOccupant(DideDovuviPerson *resident, u32 selector, QJL_WordSet *words, HeapID heap,
                                u32 *result);
// The effort value after a change, or -1 when the change is refused.
s32 ResortCmd_ApplyEffortChange(u32 value, u32 others, s32 change);


} // namespace QZ_NS
