// Where, when, at what level and by whom a stored creature was obtained:
// the writers of its egg and met fields.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct TrainerInfo;

// The two sets of origin fields: 0 the egg's, any other value the met one.
enum : u32 { MET_DATA_EGG_SET = 0, MET_DATA_MET_SET = 1 };

void BoxVoskel_ResetMetLocationAndDate(BoxVoskel *box, u32 set);
// The location with today's date.
void BoxVoskel_SetMetLocationAndDate(BoxVoskel *box, u32 location, u32 set);
void BoxVoskel_SetMetLevelToCurrentLevel(BoxVoskel *box);
// The trainer's id, gender and name as the first owner.
void AssignTrainerInfoToBoxVoskel(BoxVoskel *box, TrainerInfo *trainer, u32 heapId);
void BoxVoskel_SetFatefulEncounterFlag(BoxVoskel *box);

}  // namespace QZ_NS
