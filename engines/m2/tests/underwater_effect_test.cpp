// The undersea ruins' overlay through the real field: the ruins' script
// starts the process, its actors loop their animations each frame, and a
// ROM work size too small for its references starts nothing.
#include <string>

#include "gym_zone_fixture.h"

#include "m2/field_async_proc.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/scrcmd_plugin_places.h"
#include "m2/underwater_effect.h"

namespace underwater_effect_test {

using namespace QZ_NS;

class Underwater : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    if (!std::filesystem::exists("a/1/8/7")) UseKitArchive("a/1/8/7");
  }
  UnderwaterEffectWork *Effect(Field *f) {
    FieldAsyncProcManager *m = Field_GetAsyncProcMgr(f);
    for (u32 i = 0; m && i < m->slotCount; i++)
      if (m->slots[i].updateTask && m->slots[i].desc == &UNDERWATER_EFFECT_PROC)
        return (UnderwaterEffectWork *)m->slots[i].work;
    return nullptr;
  }
  FX_fx32 Frame(QJL_G3DActor *a, u16 slot) {
    FX_fx32 f = -1;
    QJL_G3DActorGetAnmFrame(a, slot, &f);
    return f;
  }
};

TEST_F(Underwater, TheRuinsScriptStartsThreeActorsThatLoopTheirAnimations) {
  Field *f = EnterZone(605);
  ASSERT_GE(Script(1), 0);
  UnderwaterEffectWork *w = Effect(f);
  ASSERT_NE(w, nullptr);
  for (u32 i = 0; i < UNDERWATER_ACTORS; i++) ASSERT_NE(w->actors[i], nullptr) << i;
  for (QJL_G3DAnm *a : w->animations) ASSERT_NE(a, nullptr);
  // Actor 1's 4-frame animation wraps; actor 0's pair runs 8 frames.
  const FX_fx32 a0 = Frame(w->actors[0], 0), a1 = Frame(w->actors[1], 1);
  Frames(1);
  EXPECT_EQ(Frame(w->actors[0], 0), a0 + 0x1000);
  EXPECT_EQ(Frame(w->actors[0], 3), Frame(w->actors[0], 0)) << "both of actor 0's";
  EXPECT_EQ(Frame(w->actors[1], 1), (a1 + 0x1000) % (4 << 12));
  Frames(8);
  EXPECT_LT(Frame(w->actors[1], 1), 4 << 12) << "looping";
  EXPECT_LT(Frame(w->actors[2], 2), 6 << 12);
  Leave(f);
}

TEST_F(Underwater, AWorkSizeTooSmallForItsReferencesStartsNothing) {
  const u16 size = UNDERWATER_EFFECT_PROC.workSize;
  UNDERWATER_EFFECT_PROC.workSize = 16;  // as a ROM might have it
  Field *f = EnterZone(605);
  testing::internal::CaptureStderr();
  EXPECT_GE(Script(1), 0);
  Frames(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the underwater effect's work is 16 bytes"), std::string::npos) << err;
  Leave(f);
  UNDERWATER_EFFECT_PROC.workSize = size;
}

}  // namespace underwater_effect_test
