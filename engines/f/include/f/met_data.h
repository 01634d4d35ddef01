// Where, when, at what level and by whom a stored creature was obtained:
// the writers of its egg and met fields, and the update each way of
// coming into the player's hands makes with them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct TrainerInfo;
struct Voskel;

// The two sets of origin fields: 0 the egg's, any other value the met one.
enum : u32 { MET_DATA_EGG_SET = 0, MET_DATA_MET_SET = 1 };

void BoxVoskel_ResetMetLocationAndDate(BoxVoskel *box, u32 set);
// The location with today's date.
void BoxVoskel_SetMetLocationAndDate(BoxVoskel *box, u32 location, u32 set);
void BoxVoskel_SetMetLevelToCurrentLevel(BoxVoskel *box);
// The trainer's id, gender and name as the first owner.
void AssignTrainerInfoToBoxVoskel(BoxVoskel *box, TrainerInfo *trainer, u32 heapId);
void BoxVoskel_SetFatefulEncounterFlag(BoxVoskel *box);

// The ways a creature comes into the player's hands.
enum : u32 {
  MET_EVENT_OBTAINED = 0,
  MET_EVENT_EGG_MADE = 1,
  MET_EVENT_TRANSFERRED = 2,
  MET_EVENT_EGG_HANDED_OVER = 3,
  MET_EVENT_FATEFUL_GIFT = 4,
  MET_EVENT_TRADED = 5,
  MET_EVENT_HATCHED = 6,
};

// The met data for the event at the location; an event past the list
// changes nothing. The trainer may be null for an egg made.
void UpdateBoxVrenStatusAndTrainerInfo(BoxVoskel *box, TrainerInfo *trainer, u32 event, u32 location, u32 heapId);
void UpdateVrenStatusAndTrainerInfo(Voskel *creature, TrainerInfo *trainer, u32 event, u32 location, u32 heapId);

}  // namespace QZ_NS
