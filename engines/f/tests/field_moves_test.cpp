// The party menu's field-move checks in building B: the link rooms refuse
// everything, the badge comes before the place, surfing and the partner
// answer their own codes; the snapshot takes the weather.
#include "f/field_moves.h"

#include "f/map_object.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/start_menu.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

#include "field_checks_fixture.h"

using namespace QZ_NS;
using ftest::gAvatar;

namespace f_field_moves_test {

// Runs the field-move checks on contexts built by hand, then tests the snapshot that fills such a
// context from the saved weather. The fixture stands the player on open floor and gives the field
// a map object manager; the tests then change the map load type, badges, avatar state and system
// flags. The checks read those when they are called, so one context can give different answers as
// a test goes on, and the order of the steps matters.
constexpr u16 kAllBits = 0x1FD;

class FieldMovesTest : public ftest::FieldChecksTest {
 protected:
  void SetUp() override {
    FieldChecksTest::SetUp();
    Floor({});
    Stand(10, 10, 1);
    fieldSystem_->mapObjMan = MapObjectMan_New(fieldSystem_, MAP_OBJECTS_FIELD, MAP_OBJECTS_TASK_PRIORITY);
  }
  void TearDown() override {
    // The objects go before their manager, and both before the base teardown; the pointer is
    // cleared so that nothing later reaches the freed manager.
    MapObjectMan_DeleteAll(fieldSystem_->mapObjMan);
    MapObjectMan_Delete(fieldSystem_->mapObjMan);
    fieldSystem_->mapObjMan = nullptr;
    FieldChecksTest::TearDown();
  }
  void Badges() {
    for (u32 b = 0; b < 8; b++) TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(save_), b);
  }
  // Sets the usable bits directly, so a test chooses what the place allows without arranging
  // tiles, objects or weather. The other fields stay zero.
  FieldMoveContext Context(u16 bits) {
    FieldMoveContext c = {};
    c.fieldSystem = fieldSystem_;
    c.mapId = fkit::kMapB;
    c.usableMoves = bits;
    return c;
  }
  VarsFlags *Flags() { return SaveData_GetVarsFlags(save_); }
};

const FieldMoveCheck kChecks[] = {FieldMoves_CheckCut,      FieldMoves_CheckSurf,       FieldMoves_CheckStrength,
                                  FieldMoves_CheckDefog,    FieldMoves_CheckRockSmash,  FieldMoves_CheckWaterfall,
                                  FieldMoves_CheckRockClimb, FieldMoves_CheckFlash,     FieldMoves_CheckSweetScent,
                                  FieldMoves_CheckChatter,  FieldMoves_CheckFly,        FieldMoves_CheckTeleport,
                                  FieldMoves_CheckDig};

TEST_F(FieldMovesTest, TheLinkRoomsRefuseEveryMove) {
  // With every badge held and kAllBits set, neither a missing badge nor the place can explain the
  // refusal, which leaves the load type.
  Badges();
  for (u32 load : {2u, 3u}) {
    fieldSystem_->mapLoadType = load;
    const FieldMoveContext c = Context(kAllBits);
    for (FieldMoveCheck check : kChecks) EXPECT_EQ(check(&c), FIELD_MOVE_NOT_HERE) << load;
  }
}

// The moves that ask a badge and the snapshot, in the order of their lines.
TEST_F(FieldMovesTest, BadgeThenPlaceThenSurfingAndPartner) {
  const FieldMoveContext none = Context(0), all = Context(kAllBits);
  const FieldMoveCheck badged[] = {FieldMoves_CheckCut,       FieldMoves_CheckSurf,      FieldMoves_CheckStrength,
                                   FieldMoves_CheckDefog,     FieldMoves_CheckRockSmash, FieldMoves_CheckWaterfall,
                                   FieldMoves_CheckRockClimb};
  for (FieldMoveCheck check : badged) EXPECT_EQ(check(&all), FIELD_MOVE_NO_BADGE);
  EXPECT_EQ(FieldMoves_CheckFlash(&none), FIELD_MOVE_NOT_HERE);
  EXPECT_EQ(FieldMoves_CheckFlash(&all), FIELD_MOVE_USABLE);

  gAvatar.state = 2;  // surfing: badge 3 missing still answers the badge
  EXPECT_EQ(FieldMoves_CheckSurf(&all), FIELD_MOVE_NO_BADGE);
  Badges();
  // No bit is set here, yet the answer is surfing and not the place: Surf tests the avatar state
  // before the usable bits.
  EXPECT_EQ(FieldMoves_CheckSurf(&none), FIELD_MOVE_SURFING);
  EXPECT_EQ(FieldMoves_CheckRockSmash(&all), FIELD_MOVE_NOT_HERE) << "a rock in front, but surfing";
  // Back on foot, or the loop below would still get the surfing answers.
  gAvatar.state = 0;
  for (FieldMoveCheck check : badged) {
    EXPECT_EQ(check(&none), FIELD_MOVE_NOT_HERE);
    EXPECT_EQ(check(&all), FIELD_MOVE_USABLE);
  }
  SystemFlag_SetHasPartner(Flags());
  // The partner flag stays set from here on. Surf and Rock Climb heed it once their place is
  // right, while Cut ignores it.
  EXPECT_EQ(FieldMoves_CheckSurf(&none), FIELD_MOVE_NOT_HERE) << "the place before the partner";
  EXPECT_EQ(FieldMoves_CheckSurf(&all), FIELD_MOVE_PARTNER);
  EXPECT_EQ(FieldMoves_CheckRockClimb(&all), FIELD_MOVE_PARTNER);
  EXPECT_EQ(FieldMoves_CheckCut(&all), FIELD_MOVE_USABLE);

  // These two pass with no usable bit set; of the two, the park flag below stops only Sweet Scent.
  EXPECT_EQ(FieldMoves_CheckSweetScent(&none), FIELD_MOVE_USABLE);
  EXPECT_EQ(FieldMoves_CheckChatter(&none), FIELD_MOVE_USABLE);
  SystemFlag_SetInOmbrisk(Flags());
  EXPECT_EQ(FieldMoves_CheckSweetScent(&none), FIELD_MOVE_NOT_HERE);
  EXPECT_EQ(FieldMoves_CheckChatter(&none), FIELD_MOVE_USABLE);
}

// Fog and darkness come from the saved weather; nothing in front on an
// open floor: no target.
TEST_F(FieldMovesTest, TheSnapshotTakesTheWeather) {
  const struct {
    u16 weather, bits;
  } cases[] = {{0, 0}, {14, 1 << 4}, {16, 1 << 8}};
  for (const auto &w : cases) {
    FieldOverworldState_SetWeather(SaveData_GetFieldOverworldState(save_), w.weather);
    FieldMoveContext c = {};
    // Starting from all ones shows that the snapshot replaces the old bits: weather 14 must leave
    // just 0x10, 16 just 0x100, and 0 nothing.
    c.usableMoves = 0xFFFF;
    FieldMoves_SetUsableMoves(fieldSystem_, &c);
    EXPECT_EQ(c.usableMoves, w.bits) << w.weather;
    EXPECT_EQ(c.fieldSystem, fieldSystem_);
    EXPECT_EQ(c.target, nullptr);
  }
}

}  // namespace f_field_moves_test
