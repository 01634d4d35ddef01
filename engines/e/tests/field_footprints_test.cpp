// Footprints on the running field of map A: walking east over the sand
// leaves prints that fade and end, drawn by the 3D recorder; the print a
// type and a turn take; the surf mount of a game continued while surfing;
// and the fruit tree's puff with its shared resources.
#include <algorithm>
#include <vector>

#include "g3d/g3d_mdl.h"

#include "continued_field.h"
#include "e/field_effect_manager.h"
#include "e/field_footprints.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/resource_slot_store.h"
#include "e/system.h"
#include "g3_seen.h"

using namespace QZ_NS;

namespace e_field_footprints_test {

// The live effects whose work is of the given size and passes `is`.
template <typename W, typename P>
static std::vector<W *> Live(FieldEffectManager *m, P is) {
  // The result follows slot order, which need not be the order in which the effects were made, so
  // front() is not surely the oldest.
  std::vector<W *> out;
  for (u32 i = 0; i < m->effects->capacity; i++) {
    FieldAnimManager *e = &m->effects->slots[i];
    if (!FieldAnimManager_IsInUse(e)) continue;
    auto *w = static_cast<W *>(FieldAnimManager_GetContext(e));
    if (is(w)) out.push_back(w);
  }
  return out;
}

// The manager, renderer and player are borrowed from the running field; the fixture frees none of
// them.
class Footprints : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    m_ = fs_->fieldEffects;
    r_ = static_cast<FootprintRenderer *>(ov01_021F1450(m_, FOOTPRINT_RENDERER_KIND));
    player_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
    ASSERT_TRUE(m_ && r_ && player_);
  }
  std::vector<Footprint *> Prints() {
    const void *lo = &r_->a, *hi = &r_->b + 1;
    // A work counts as a print when its model points into the renderer's two sets. The range is
    // half open, from the start of set a to one past set b, and relies on b lying after a in the
    // renderer.
    return Live<Footprint>(m_, [&](Footprint *w) { return (const void *)w->model >= lo && (const void *)w->model < hi; });
  }
  // Goes from a work back to its effect by comparing context pointers, because the position is
  // read through the effect. Gives null when no slot matches.
  FieldAnimManager *EffectOf(const void *work) {
    for (u32 i = 0; i < m_->effects->capacity; i++)
      if (FieldAnimManager_GetContext(&m_->effects->slots[i]) == work) return &m_->effects->slots[i];
    return nullptr;
  }
  FieldEffectManager *m_ = nullptr;
  FootprintRenderer *r_ = nullptr;
  MapObject *player_ = nullptr;
};

TEST_F(Footprints, TheRendererHoldsTwentyPrintsWithTheirShapes) {
  for (FootprintPrints *set : {&r_->a, &r_->b})
    for (u32 i = 0; i < FOOTPRINT_PRINTS; i++) {
      EXPECT_NE(set->models[i].model, nullptr) << i;
      EXPECT_EQ(set->objects[i].resMdl, set->models[i].model) << i;
    }
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Footprints, WalkingEastOverTheSandLeavesPrintsThatFadeAndEnd) {
  ASSERT_EQ(player_->x, 7);
  std::vector<Footprint *> seen;
  // The sand ends at kSandX + kSandTiles - 1, so the walk stops on the second plain tile, when
  // each sand tile has been left behind. The 200 passes only bound a walk that gets stuck.
  for (int i = 0; i < 200 && player_->x < ekit::kSandX + ekit::kSandTiles + 1; i++) {
    etest::Press(PAD_KEY_RIGHT);
    MainLoopPass();
    // Prints are gathered on every pass because early ones may end before the walk does. The
    // addresses in seen serve for counting only and must not be read later, as their effects may
    // be gone.
    for (Footprint *w : Prints())
      if (std::find(seen.begin(), seen.end(), w) == seen.end()) seen.push_back(w);
  }
  etest::Press(0);
  ASSERT_EQ(player_->x, ekit::kSandX + ekit::kSandTiles + 1);
  // One print for each sand tile left, none for the plain ones.
  EXPECT_EQ(seen.size(), (size_t)ekit::kSandTiles);
  std::vector<Footprint *> live = Prints();
  ASSERT_FALSE(live.empty());
  Footprint *first = live.front();
  EXPECT_EQ(first->type, 0);
  EXPECT_EQ(first->model, &r_->a.models[DIR_EAST]) << "set A at the facing";
  VEC_Vec at;
  FieldAnimManager_GetPosition(EffectOf(first), &at);
  const bool onFirst = at.x == ekit::kSandX * 0x10000 + 0x8000;
  // Whether the first sand tile's print is still alive depends on timing, so the second tile is
  // accepted too. A tile is 0x10000 wide and 0x8000 reaches its centre.
  EXPECT_TRUE(onFirst || at.x == (ekit::kSandX + 1) * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, ekit::kFeatureRowZ * 0x10000 + 0x8000 + 0x1000);
  EXPECT_EQ(at.y, MapObject_GetPositionVectorYCoord(player_) - 0x8000);
  // The live prints are drawn, each at its own alpha.
  const size_t withPrints = etest::ListWordsOfOnePass();
  // The prints facing east share one model, so after a pass it holds the alpha of the last one
  // drawn, which is why back() is compared. Prints() is called afresh because the measured pass
  // moved the effects on.
  EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(Prints().back()->model->model, 0), Prints().back()->alpha);
  // Sixty passes are more than the 32 frames a print lives.
  for (int i = 0; i < 60 && !Prints().empty(); i++) MainLoopPass();
  EXPECT_TRUE(Prints().empty());
  EXPECT_LT(etest::ListWordsOfOnePass(), withPrints) << "nothing of them is drawn after";
}

TEST_F(Footprints, APrintsLifeIsSixteenFramesThenSixteenFades) {
  FieldAnimManager *e = ov01_021FE3C4(player_);
  ASSERT_NE(e, nullptr);
  auto *w = static_cast<Footprint *>(FieldAnimManager_GetContext(e));
  std::vector<s32> alphas;
  while (FieldAnimManager_IsInUse(e) && alphas.size() < 64) {
    // Alpha is read before each pass, so entry 0 is the value at creation. Entries 0 to 16 are 31,
    // entry 17 is 29 and entry 31 is 31 - 2 * 15 = 1; another step would go below zero, and the
    // print has ended by then.
    alphas.push_back(w->alpha);
    MainLoopPass();
  }
  ASSERT_EQ(alphas.size(), 32u);
  for (size_t i = 0; i < 32; i++) EXPECT_EQ(alphas[i], i <= 16 ? 31 : 31 - 2 * (s32)(i - 16)) << i;
}

TEST_F(Footprints, TheTypeAndTheTurnChooseThePrint) {
  // Types 0 and 1 take set a, types 2 to 4 set b. Types 1 and 3 look at the turn as well: type 1
  // from north to west takes the turn print of that pair, while east to east is no turn and takes
  // the plain east print. The other types use the facing alone.
  struct {
    u32 type;
    s32 previous, facing;
    bool setA;
    u32 print;
  } cases[] = {
      {0, DIR_NORTH, DIR_WEST, true, DIR_WEST},
      {1, DIR_NORTH, DIR_WEST, true, ekit::KitTurnPrint(DIR_NORTH, DIR_WEST)},
      {1, DIR_EAST, DIR_EAST, true, DIR_EAST},
      {3, DIR_SOUTH, DIR_EAST, false, ekit::KitTurnPrint(DIR_SOUTH, DIR_EAST)},
      {2, DIR_SOUTH, DIR_EAST, false, DIR_EAST},
      {4, DIR_SOUTH, DIR_NORTH, false, DIR_NORTH},
  };
  for (const auto &c : cases) {
    player_->prevFacing = c.previous;
    player_->facing = c.facing;
    FootprintPrints *set = c.setA ? &r_->a : &r_->b;
    // The two lookups must agree on the index: one gives the model and the other the render object
    // that draws it.
    EXPECT_EQ(ov01_021FE35C(r_, c.type, player_), &set->models[c.print]) << c.type << " " << c.previous;
    EXPECT_EQ(ov01_021FE2DC(r_, c.type, player_), &set->objects[c.print]) << c.type;
  }
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(ov01_021FE35C(r_, 5, player_), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u) << "a type past 4";
  EXPECT_EQ(ov01_021FE3F8(player_, 5), nullptr);
  // Types 2 and 3 lie lower and nearer; a hidden object leaves none.
  player_->prevX = 3, player_->prevZ = 4;
  // The print goes to the tile the object came from, not the one it stands on: prevX 3 gives x
  // 0x38000, and prevZ 4 gives 0x48000 less 0x2000, which is 0x46000.
  FieldAnimManager *e = ov01_021FE3DC(player_);
  ASSERT_NE(e, nullptr);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  EXPECT_EQ(at.x, 3 * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, 4 * 0x10000 + 0x8000 - 0x2000);
  EXPECT_EQ(at.y, MapObject_GetPositionVectorYCoord(player_) - 0xA000);
  player_->flags |= MAP_OBJ_HIDDEN;
  EXPECT_EQ(ov01_021FE3C4(player_), nullptr);
  EXPECT_EQ(ov01_021FE3F4(player_), nullptr);
}

// The fruit tree's puff: five passes; two at once load their resources
// once, and the last one to end frees them.
TEST_F(Footprints, TwoPuffsShareOneLoadFreedWhenTheSecondEnds) {
  auto *r = static_cast<PuffRenderer *>(ov01_021F1450(m_, PUFF_RENDERER_KIND));
  ASSERT_NE(r, nullptr);
  BillboardList *list = m_->resources->billboards;
  // Taken before any puff exists, so the end of the test can show that both billboards were given
  // back.
  const u32 used = list->used;
  FieldAnimManager *one = ov01_021FE66C(player_);
  // This pass puts the first puff one update ahead, so it ends while the second still plays.
  MainLoopPass();
  FieldAnimManager *two = ov01_021FE66C(player_);
  ASSERT_TRUE(one && two);
  EXPECT_TRUE(r->loaded);
  EXPECT_EQ(r->active, 2);
  EXPECT_EQ(list->used, used + 2);
  VEC_Vec drawn, at;
  ov01_021F93AC(player_, &drawn);
  FieldAnimManager_GetPosition(one, &at);
  EXPECT_EQ(at.z, drawn.z + 0x8000);
  auto *w = static_cast<Puff *>(FieldAnimManager_GetContext(one));
  // Counts only the passes from here on. The first puff has already had one, so the expected total
  // of 32 means 31 here.
  u32 frames = 0;
  for (; frames < 200 && FieldAnimManager_IsInUse(one); frames++) {
    MainLoopPass();
    // The work is read only while its effect is in use, since the pass just run may have ended it.
    if (FieldAnimManager_IsInUse(one)) {
      EXPECT_LT(w->pass, (u32)PUFF_PASSES);
    }
  }
  // Frames 0-8 at the passes' speeds of 1, 2, 1, 2 and 4 frames a pass,
  // each pass one update past its last frame; one update ran before.
  EXPECT_EQ(1 + frames, 9u + 5 + 9 + 5 + 3 + 1);
  EXPECT_FALSE(FieldAnimManager_IsInUse(one));
  EXPECT_TRUE(r->loaded) << "the second still plays";
  EXPECT_EQ(r->active, 1);
  for (int i = 0; i < 200 && FieldAnimManager_IsInUse(two); i++) MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(two));
  // The resources go when active falls from 1 to 0; freeing them at the first puff's end would
  // take them from under the second.
  EXPECT_FALSE(r->loaded);
  EXPECT_EQ(r->active, 0);
  EXPECT_EQ(list->used, used);
  for (u32 i = 0; i < m_->resources->setCapacity; i++) EXPECT_NE(m_->resources->slots[i].id, (u32)PUFF_SET);
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(ov01_021FC5A4(m_->resources->models, PUFF_MODEL_KEY), nullptr) << "its model went too";
}

// A game continued while surfing: the player rides the mount, bobbing.
class SurfMountOnWater : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, ekit::kWaterX, ekit::kFeatureRowZ, DIR_SOUTH};
    // The callback replaces block 5 of the save before the game continues, with the same location
    // as at, so that position and field data agree.
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) {
      g.blocks[5] = romfix::ELocalFieldDataBlock({at.mapId, at.warpId, at.x, at.z, at.direction}, {0, 0, 2});
    }));
    // The field system is that of the continued game, so it is fetched only after the continue.
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
    avatar_ = fs_->playerAvatar;
    player_ = PlayerAvatar_GetMapObject(avatar_);
    ASSERT_TRUE(avatar_ && player_);
  }
  FieldSystem *fs_ = nullptr;
  PlayerAvatar *avatar_ = nullptr;
  MapObject *player_ = nullptr;
};

TEST_F(SurfMountOnWater, TheMountBobsUnderThePlayerAndIsDrawn) {
  ASSERT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
  auto *e = static_cast<FieldAnimManager *>(PlayerAvatar_GetUnk34(avatar_));
  ASSERT_NE(e, nullptr);
  auto *w = static_cast<SurfMount *>(FieldAnimManager_GetContext(e));
  EXPECT_TRUE(w->follow);
  // Up from 1.0 to 4.0 in twelve frames, down again in twelve.
  while (w->bob != 0x1000 || w->bobSpeed != 0x400) MainLoopPass();
  std::vector<FX_fx32> bobs;
  // The wait above stops at the lowest point with the speed upward, so 24 passes cover one whole
  // cycle: 0x1000 + 12 * 0x400 = 0x4000 at index 11, and 0x1000 again at index 23.
  for (int i = 0; i < 24; i++) {
    MainLoopPass();
    bobs.push_back(w->bob);
  }
  EXPECT_EQ(bobs[11], 0x4000);
  EXPECT_EQ(bobs[23], 0x1000);
  EXPECT_EQ(*std::max_element(bobs.begin(), bobs.end()), 0x4000);
  VEC_Vec offset, pos, at;
  MapObject_CopySpriteOffset(player_, &offset);
  // The cycle has just closed with bob at 0x1000, so the rider's offset is 0x5000 and the mount
  // itself lies exactly at the player's height.
  EXPECT_EQ(offset.y, w->bob + 0x4000) << "the rider sits on the mount";
  EXPECT_EQ(offset.z, 0x4000);
  MapObject_CopyPositionVector(player_, &pos);
  FieldAnimManager_GetPosition(e, &at);
  EXPECT_EQ(at.y, pos.y + w->bob - 0x1000);
  EXPECT_EQ(w->drawnFacing, (s32)DIR_SOUTH);
  const u32 draws = w->draws;
  // Measuring runs a pass of its own, which is why the draw count rises by one.
  const size_t with = etest::ListWordsOfOnePass();
  EXPECT_EQ(w->draws, draws + 1);
  // Back to walking: the mount goes and the rider's offset with it.
  Field_PlayerAvatar_OrrTransitionFlags(avatar_, 1u << 0);
  // The call before only sets the flag; the change of state, and with it the end of the mount,
  // happens here.
  Field_PlayerAvatar_ApplyTransitionFlags(avatar_);
  EXPECT_FALSE(FieldAnimManager_IsInUse(e));
  MapObject_CopySpriteOffset(player_, &offset);
  EXPECT_EQ(offset.y, 0);
  EXPECT_LT(etest::ListWordsOfOnePass(), with) << "the mount's model no longer drawn";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(SurfMountOnWater, AMountPutDownStaysUntilItFollows) {
  VEC_Vec pos;
  MapObject_CopyPositionVector(player_, &pos);
  // The last argument makes a mount that does not follow: it keeps tile 3, 4 and its own west
  // facing although the player faces south elsewhere.
  auto *e = static_cast<FieldAnimManager *>(ov01_021FE7DC(player_, 3, 4, DIR_WEST, 0));
  ASSERT_NE(e, nullptr);
  auto *w = static_cast<SurfMount *>(FieldAnimManager_GetContext(e));
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  EXPECT_EQ(at.x, 3 * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, 4 * 0x10000 + 0x8000);
  for (int i = 0; i < 5; i++) MainLoopPass();
  EXPECT_EQ(w->bob, 0x1000) << "no bob while it doesn't follow";
  EXPECT_EQ(w->drawnFacing, (s32)DIR_WEST);
  VEC_Vec still;
  FieldAnimManager_GetPosition(e, &still);
  EXPECT_EQ(still.x, at.x);
  ov01_021FE9F4(e, TRUE);
  MainLoopPass();
  // The first pass after following is switched on adds one step of 0x400 to the resting 0x1000.
  EXPECT_EQ(w->bob, 0x1400);
  FieldAnimManager_GetPosition(e, &still);
  EXPECT_EQ(still.x, pos.x) << "it follows its object";
  EXPECT_EQ(w->drawnFacing, MapObject_GetFacingDirection(player_));
  // This mount was made by the test beside the avatar's own, so the test ends it itself.
  ov01_021F1640(e);
}

} // namespace e_field_footprints_test
