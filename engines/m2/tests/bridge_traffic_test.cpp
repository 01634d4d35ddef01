// The bridges through the real field: the kit's zones 542 and 544 run their
// objects along the kit's curves, park them for their waits, restart
// partners together and keep their places over a rebuild; the Klotebynd
// music follows its target in steps; the passing sound wants a descent of
// 100 units.
#include <algorithm>
#include <set>
#include <vector>

#include "gym_zone_fixture.h"
#include "m2_test.h"

#include "host/asset.h"

#include "m2/bridge_traffic.h"
#include "m2/field_camera.h"
#include "m2/field_sound_emitter.h"

namespace bridge_traffic_test {

using namespace QZ_NS;

constexpr u32 kKlotebynd = 542, kLykrezem = 544;
constexpr FX_fx32 ONE = 1 << 12;

class Bridges : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    for (const char *a : {"a/1/4/8", "a/1/2/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  template <typename W>
  W *Work(Field *f) {
    return (W *)Field_GetGimmickWorkBlock(f, 0);
  }
  static s32 Frame(FieldSoundEmitter *e) { return FieldSoundEmitter_GetAnimFrame(e) / ONE; }
};

// Object 0's curve has 4 frames and waits 3 to 5 frames at frame 0; object
// 1's runs 10 frames but restarts with object 0 every time.
TEST_F(Bridges, AnObjectWaitsBetweenItsBoundsAtTheStartAndItsPartnerRestartsWithIt) {
  Field *field = EnterZone(kKlotebynd);
  auto *w = Work<KlotebyndBridgeWork>(field);
  ASSERT_NE(w, nullptr);
  std::set<s32> waits;
  s32 parked = 0;
  bool partnerLate = false;
  for (int i = 0; i < 800; i++) {
    const s32 before = w->wait[0];
    Frames(1);
    if (w->wait[0] > 0) {
      EXPECT_EQ(Frame(w->emitters[0]), 0) << "parked at the start of its curve";
      if (before <= 0) waits.insert(w->wait[0]);
      parked++;
    }
    if (before == 1) partnerLate |= Frame(w->emitters[1]) != Frame(w->emitters[0]);
  }
  EXPECT_EQ(waits, (std::set<s32>{3, 4, 5})) << "the minimum and the maximum both come up";
  EXPECT_GT(parked, 0);
  EXPECT_FALSE(partnerLate) << "object 1 runs in step with object 0 after each restart";
}

// The end keeps each whole frame in the user words; the next set-up
// starts every object from its word.
TEST_F(Bridges, CurvePositionsSurviveARebuild) {
  for (u32 zone : {kKlotebynd, kLykrezem}) {
    SCOPED_TRACE(zone);
    Field *field = EnterZone(zone);
    Frames(3);
    const bool k = zone == kKlotebynd;
    auto emitters = [&](Field *f) {
      return k ? Work<KlotebyndBridgeWork>(f)->emitters : Work<LykrezemBridgeWork>(f)->emitters;
    };
    const u32 n = k ? KLOTEBYND_OBJECTS : LYKREZEM_OBJECTS;
    std::vector<s32> before;
    for (u32 i = 0; i < n; i++) before.push_back(Frame(emitters(field)[i]));
    Leave(field);
    const u32 *words = (const u32 *)UserWords(k ? KLOTEBYND_BRIDGE_GIMMICK : LYKREZEM_BRIDGE_GIMMICK);
    for (u32 i = 0; i < n; i++) EXPECT_EQ((s32)words[i], before[i]) << "object " << i;
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    field = GSYS_GetField(&sys_);
    if (k) {
      EXPECT_GT(Frame(emitters(field)[1]), before[1]) << "the 10-frame curve goes on from its word";
    }
    Leave(field);
  }
}

// The kit's heights 10.0 to 20.0 with eye heights in units: 0 up to the
// low height, 127 above the high one, the line between; a ROM divisor of 0
// gives the top of the clamp. The volume moves 16 a frame toward it.
TEST_F(Bridges, TheMusicFollowsTheCameraHeightInStepsOf16) {
  Field *field = EnterZone(kKlotebynd);
  auto *w = Work<KlotebyndBridgeWork>(field);
  ASSERT_NE(w, nullptr);
  struct Case {
    FX_fx32 y;
    s32 volume;
  };
  for (const Case c : {Case{5 * ONE, 0}, {10 * ONE, 0}, {15 * ONE, 63}, {20 * ONE, 127}, {30 * ONE, 127},
                       {-40 * ONE, 0}})
    EXPECT_EQ(KlotebyndBridge_GetTargetBGMVolume(w, c.y), c.volume) << c.y / ONE;
  u32 size = 0;
  auto *divisor = (float *)PORT_AssetTestFind("KXCO", "bridge_traffic_sBGMHeightDivisor", &size);
  ASSERT_EQ(size, 4u);
  *divisor = 0.0f;
  EXPECT_EQ(KlotebyndBridge_GetTargetBGMVolume(w, 5 * ONE), 127);
  EXPECT_EQ(KlotebyndBridge_GetTargetBGMVolume(w, -5 * ONE), 127);

  std::vector<s32> seen = {w->bgmVolume};
  for (int i = 0; i < 9; i++) {
    Frames(1);
    seen.push_back(w->bgmVolume);
  }
  for (size_t i = 1; i < seen.size(); i++)
    EXPECT_EQ(seen[i], std::min(seen[i - 1] + 16, 127)) << "frame " << i << ": never past the target";
  EXPECT_EQ(seen.back(), 127);
}

// The eye moving south across z 1884.0 (walking): a descent of 99 units
// since the oldest stored height plays nothing, one of 100 plays the sound.
TEST_F(Bridges, ThePassingSoundWantsADescentOf100Units) {
  Field *field = EnterZone(kKlotebynd);
  FieldCamera *camera = Field_GetCameraSystem(field);
  for (s32 descent : {99, 100}) {
    SCOPED_TRACE(descent);
    PassingSE s;
    PassingSE_Init(&s);
    m2test::gSounds.clear();
    const FX_fx32 zs[3] = {0x770000, 0x768000, 0x75B000};
    const FX_fx32 ys[3] = {(200 + descent) * ONE, 250 * ONE, 200 * ONE};
    for (int i = 0; i < 3; i++) {
      const VEC_Vec eye{0, ys[i], zs[i]};
      FieldCamera_CoordsSetEye(camera, &eye);
      PassingSE_Update(&s, camera, nullptr);
    }
    const bool played = std::count(m2test::gSounds.begin(), m2test::gSounds.end(), PASSING_SE_WALK) == 1;
    EXPECT_EQ(played, descent == 100);
    EXPECT_EQ(s.state, descent == 100 ? 1u : 0u);
  }
}

}  // namespace bridge_traffic_test
