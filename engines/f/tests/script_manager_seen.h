// What the script manager's wraps saw (trainer_sight_test.cpp defines
// them): the scripts started and the approaching-trainer slots filled.
#pragma once
#include <vector>

#include "base/qz_types.h"

namespace QZ_NS {
struct MapObject;
}

namespace ftest {

struct ApproachSlotSeen {
  QZ_NS::MapObject *trainer;
  s32 distance, direction;
  u32 script, trainerId, kind, slot;
};
extern std::vector<u32> gScriptsStarted;
extern std::vector<ApproachSlotSeen> gApproachSlots;

}  // namespace ftest
