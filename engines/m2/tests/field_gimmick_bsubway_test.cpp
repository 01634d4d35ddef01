// The battle train's zones through the real field: zone 75 lifts and
// lowers the map in jolts between its waits and stops after a request; the
// other zones keep the facility's train effect.
#include <string>
#include <vector>

#include "gym_zone_fixture.h"
#include "m2_test.h"

#include "m2/bsubway_scr.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_gimmick_bsubway.h"

namespace field_gimmick_bsubway_test {

using namespace QZ_NS;

constexpr u32 kShakeZone = 75, kTrainZone = 538, kMissingZone = 540;
constexpr FX_fx32 ONE = 1 << 12;

class BattleTrain : public m2test::GymZone {
 protected:
  FieldGimmickBSubwayWork *Record() { return (FieldGimmickBSubwayWork *)UserWords(GimmickState_GetID(State())); }
  void *State() { return GameData_GetGimmickState(GSYS_GetGameData(&sys_)); }
  // The map's height offset in whole units over `n` field frames.
  std::string Heights(Field *field, int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
      Frames(1);
      VEC_Vec o;
      FieldG3DMapper_GetOriginOffset(Field_GetG3DMapper(field), &o);
      s += o.y == ONE ? '+' : o.y == -ONE ? '-' : o.y == 0 ? '0' : '?';
    }
    return s;
  }
};

// Waits of 1: one waiting frame, then up, down and back; after a stop the
// jolt under way finishes and no wait follows. A rebuilt field jolts again.
TEST_F(BattleTrain, Zone75JoltsEveryFourFramesUntilItIsStopped) {
  Field *field = EnterZone(kShakeZone);
  ASSERT_EQ(Record()->row, 7u);
  EXPECT_EQ(Record()->gimmickId, 16u);
  const std::string seen = Heights(field, 16);
  const size_t first = seen.find('+');
  ASSERT_NE(first, std::string::npos) << seen;
  EXPECT_EQ(seen.substr(first, 12), "+-00+-00+-00") << seen;

  // Stopped in the frame after the lift: the jolt ends, the map stays level.
  int waited = 0;
  while (Heights(field, 1) != "+" && waited < 8) waited++;
  ASSERT_LT(waited, 8);
  FieldGimmickBSubway_StopShake(field);
  EXPECT_EQ(Heights(field, 12), "-00000000000");
  EXPECT_EQ(FieldGimmickBSubway_GetTrainEffect(field), nullptr) << "the jolting row keeps no train";

  field = Reload(field);
  EXPECT_NE(Heights(field, 8).find("+-0"), std::string::npos) << "a fresh shake state after a rebuild";
}

// Zone 538 (row 0) and 540 (in no row, so row 0 with gimmick id 0) keep
// the train effect the script starts; a stop request there changes nothing.
TEST_F(BattleTrain, OtherZonesKeepTheTrainEffectAndIgnoreAStop) {
  for (u32 zone : {kTrainZone, kMissingZone}) {
    SCOPED_TRACE(zone);
    Field *field = EnterZone(zone);
    EXPECT_EQ(Record()->row, 0u);
    EXPECT_EQ(Record()->gimmickId, zone == kTrainZone ? 17u : 0u);
    EXPECT_EQ(FieldGimmickBSubway_GetTrainEffect(field), nullptr);
    const VEC_Vec at{8 * ONE, 0, 8 * ONE};
    FieldGimmickBSubway_StartTrainEffect(field, 0, &at);
    EXPECT_NE(FieldGimmickBSubway_GetTrainEffect(field), nullptr);
    auto *block = (BSubwayTrainBlock *)Record()->kind;
    const BSubwayTrainBlock before = *block;
    FieldGimmickBSubway_StopShake(field);
    EXPECT_EQ(block->effect, before.effect);
    EXPECT_EQ(Heights(field, 8), "00000000") << "no jolts outside zone 75";
    Leave(field);
  }
}

}  // namespace field_gimmick_bsubway_test
