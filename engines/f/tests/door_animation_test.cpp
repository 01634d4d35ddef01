// The doors' sounds by model: most doors open with one sound and close
// silently, one opens with its own, and any other prop opens and closes
// with the plain pair.
#include "f/door_animation.h"

#include <gtest/gtest.h>

// Its own namespace: the batch's next units meet no names of the copy's.
namespace f_door_animation_test {
using namespace QZ_NS;

TEST(DoorAnimationSounds, TheModelPicksTheOpeningAndClosingSound) {
  const struct {
    u32 model, type;
    u16 open, close;
  } cases[] = {{70, 1, 1544, 0}, {75, 1, 1544, 0},   {298, 1, 1544, 0}, {427, 1, 1544, 0}, {456, 1, 1544, 0},
               {484, 1, 1544, 0}, {442, 2, 1492, 0}, {0, 0, 1541, 1543}, {71, 0, 1541, 1543}, {65535, 0, 1541, 1543}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(DoorAnimation_GetSoundEffectType(c.model), c.type);
    EXPECT_EQ(DoorAnimation_OpenSound(c.model), c.open);
    EXPECT_EQ(DoorAnimation_CloseSound(c.model), c.close);
  }
}

}  // namespace f_door_animation_test
