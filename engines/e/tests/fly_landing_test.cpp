// The Fly landing on the kit's continued game: the trainer's palette by
// the player's gender, the player hidden while the bird flies and shown
// again, the task done only after the camera's return, its memory back.
#include "e/fly_landing.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/sys_task.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

namespace e_fly_landing_test {

class FlyLandingRun : public etest::ContinuedOnMapA {};

TEST_F(FlyLandingRun, TheTrainersPaletteFollowsTheGenderAndThePlayerShowsAtTheEnd) {
  etest::CopyKitArchives({ekit::kFlyArchive});
  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  for (const u32 gender : {0u, 1u}) {
    SCOPED_TRACE(gender);
    const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
    etest::gAsserts = 0;
    SysTask *task = FieldTask_FlyLanding_InitTask(fs_, gender);
    ASSERT_NE(task, nullptr);
    auto *w = static_cast<FlyLanding *>(SysTask_GetData(task));
    u32 passes = 0, hidden = 0;
    bool femalePalette = false;
    while (!FlyLanding_IsAnimFinished(task) && passes < 600) {
      MainLoopPass(), passes++;
      hidden += MapObject_CheckVisible(player) ? 1 : 0;
      if (w->resources.slots[1])
        for (u32 i = 0; i < w->resources.capacity[1]; i++) femalePalette = femalePalette || w->resources.slots[1][i].id == 1;
    }
    ASSERT_TRUE(FlyLanding_IsAnimFinished(task));
    EXPECT_EQ(femalePalette, gender == 1) << "only a female player loads the second palette";
    EXPECT_GE(hidden, 30u);
    EXPECT_FALSE(MapObject_CheckVisible(player)) << "shown again";
    FlyLanding_EndTask(task);
    MainLoopPass();
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
    EXPECT_EQ(etest::gAsserts, 0u);
  }
}

} // namespace e_fly_landing_test
