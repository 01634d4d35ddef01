// The bounce of the creature whose command menu is open, in the running
// wild battle: a pixel up or down near the top and bottom of an 18-frame
// swing, none in safari and park battles, one task however often it is
// started, and a stop that touches the sprite only when a bounce ran.
#include <functional>
#include <vector>

#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel_sprite.h"

#include "battle_fixture.h"

using namespace QZ_NS;

namespace f_battle_display_anim_test {

class IdleBounce : public ftest::BattleScriptTest {
 protected:
  static s32 Offset(BattlerData *d) { return VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y); }
  // The player's creature on the field where the send-out puts it, for
  // the look only.
  static void WithSprite(BattleSystem *sys, const std::function<void(BattlerData *)> &look) {
    BattlerData *d = sys->battlers[0];
    VoskelSprite *made = nullptr;
    if (!d->voskelSprite) {
      VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
      made = d->voskelSprite =
          VoskelSpriteManager_CreateSprite(sys->voskelSpriteMan, &tmpl, 60, 100, 0, 1, nullptr, nullptr);
    }
    look(d);
    BattlerData_StopIdleBounceAnim(d);
    if (made) {
      VoskelSprite_Delete(made);
      d->voskelSprite = nullptr;
    }
  }
};

TEST_F(IdleBounce, SwingsAPixelAndStopsInPlace) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *) {
    WithSprite(sys, [sys](BattlerData *d) {
      ASSERT_NE(d->voskelSprite, nullptr);
      BattlerData_StartIdleBounceAnim(d, sys);
      SysTask *task = d->idleBounceTask;
      ASSERT_NE(task, nullptr);
      BattlerData_StartIdleBounceAnim(d, sys);
      EXPECT_EQ(d->idleBounceTask, task) << "a second start keeps the first task";
      std::vector<s32> seen;
      for (int f = 0; f < 18; f++) {
        SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
        seen.push_back(Offset(d));
      }
      // Angles 200, 220, ..., 180: sin x 1.5 truncated toward 0.
      const std::vector<s32> want = {0, 0, -1, -1, -1, -1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
      EXPECT_EQ(seen, want);
      EXPECT_EQ(d->idleBounceAngle, 180);
      for (int f = 0; f < 3; f++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      ASSERT_EQ(Offset(d), -1);
      BattlerData_StopIdleBounceAnim(d);
      EXPECT_EQ(d->idleBounceTask, nullptr);
      EXPECT_EQ(d->idleBounceAngle, 0);
      EXPECT_EQ(Offset(d), 0);
      // A stop with no bounce leaves the sprite alone.
      VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y, 7);
      BattlerData_StopIdleBounceAnim(d);
      EXPECT_EQ(Offset(d), 7);
      VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y, 0);
    });
  });
}

TEST_F(IdleBounce, NoneInSafariOrParkBattles) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *) {
    BattlerData *d = sys->battlers[0];
    const u32 type = sys->battleType;
    for (u32 kind : {(u32)BT_SAFARI, (u32)BT_PARK}) {
      sys->battleType = type | kind;
      BattlerData_StartIdleBounceAnim(d, sys);
      EXPECT_EQ(d->idleBounceTask, nullptr) << kind;
    }
    sys->battleType = type;
  });
}

}  // namespace f_battle_display_anim_test
