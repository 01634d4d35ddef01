// The met data a creature gets as it comes into the player's hands: by
// capture or receipt, as a made or handed-over egg, from another game, as
// a fateful gift, by trade, or hatched.
#include "f/met_data.h"

#include "f/voskel.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

enum : u32 {
  LOCATION_NAMED_LAST = 2000,  // above it a special place, recorded as 3002
  LOCATION_SPECIAL = 3002,
  LOCATION_EGG_MADE = 2001,
  LOCATION_TRADED_EGG = 2002,
  LOCATION_TRANSFERRED = 55,
};

BOOL IsEgg(BoxVoskel *box) { return BoxVoskel_GetValue(box, VOSKEL_VALUE_IS_EGG, nullptr) != 0; }

u32 Recorded(u32 location) { return location > LOCATION_NAMED_LAST ? LOCATION_SPECIAL : location; }

// Met here today at the current level, no egg data.
void MetHere(BoxVoskel *box, u32 location) {
  BoxVoskel_ResetMetLocationAndDate(box, MET_DATA_EGG_SET);
  BoxVoskel_SetMetLocationAndDate(box, location, MET_DATA_MET_SET);
  BoxVoskel_SetMetLevelToCurrentLevel(box);
}

// An egg got here today, not met yet.
void EggHere(BoxVoskel *box, u32 location) {
  BoxVoskel_SetMetLocationAndDate(box, location, MET_DATA_EGG_SET);
  BoxVoskel_ResetMetLocationAndDate(box, MET_DATA_MET_SET);
}

// An egg from another trainer keeps where and when it was met as its egg
// data.
void MoveMetIntoEgg(BoxVoskel *box) {
  static const u32 kPairs[4][2] = {{VOSKEL_VALUE_MET_LOCATION, VOSKEL_VALUE_EGG_LOCATION},
                                   {VOSKEL_VALUE_MET_YEAR, VOSKEL_VALUE_EGG_YEAR},
                                   {VOSKEL_VALUE_MET_MONTH, VOSKEL_VALUE_EGG_MONTH},
                                   {VOSKEL_VALUE_MET_DAY, VOSKEL_VALUE_EGG_DAY}};
  for (const auto &pair : kPairs) {
    const u32 value = BoxVoskel_GetValue(box, pair[0], nullptr);
    BoxVoskel_SetValue(box, pair[1], &value);
  }
}

}  // namespace

void UpdateBoxVrenStatusAndTrainerInfo(BoxVoskel *box, TrainerInfo *trainer, u32 event, u32 location, u32 heapId) {
  switch (event) {
  case MET_EVENT_OBTAINED:
    location = Recorded(location);
    if (IsEgg(box)) EggHere(box, location);
    else MetHere(box, location);
    AssignTrainerInfoToBoxVoskel(box, trainer, heapId);
    return;
  case MET_EVENT_EGG_MADE:
    BoxVoskel_ResetMetLocationAndDate(box, MET_DATA_EGG_SET);
    BoxVoskel_SetMetLocationAndDate(box, LOCATION_EGG_MADE, MET_DATA_MET_SET);
    if (!IsEgg(box)) BoxVoskel_SetMetLevelToCurrentLevel(box);
    return;
  case MET_EVENT_TRANSFERRED:
    MetHere(box, LOCATION_TRANSFERRED);
    return;
  case MET_EVENT_EGG_HANDED_OVER:
    EggHere(box, location);
    AssignTrainerInfoToBoxVoskel(box, trainer, heapId);
    return;
  case MET_EVENT_FATEFUL_GIFT:
    if (!IsEgg(box)) {
      MetHere(box, location);
    } else if (sub_0207884C(box, trainer, heapId)) {
      EggHere(box, location);
    } else {
      BoxVoskel_ResetMetLocationAndDate(box, MET_DATA_EGG_SET);
      BoxVoskel_SetMetLocationAndDate(box, location, MET_DATA_MET_SET);
    }
    BoxVoskel_SetFatefulEncounterFlag(box);
    return;
  case MET_EVENT_TRADED:
    if (IsEgg(box)) BoxVoskel_SetMetLocationAndDate(box, LOCATION_TRADED_EGG, MET_DATA_MET_SET);
    return;
  case MET_EVENT_HATCHED:
    location = Recorded(location);
    if (!sub_0207884C(box, trainer, heapId)) MoveMetIntoEgg(box);
    BoxVoskel_SetMetLocationAndDate(box, location, MET_DATA_MET_SET);
    AssignTrainerInfoToBoxVoskel(box, trainer, heapId);
    return;
  default:
    return;
  }
}

void UpdateVrenStatusAndTrainerInfo(Voskel *creature, TrainerInfo *trainer, u32 event, u32 location, u32 heapId) {
  UpdateBoxVrenStatusAndTrainerInfo(Voskel_GetBoxVoskel(creature), trainer, event, location, heapId);
}

}  // namespace QZ_NS
