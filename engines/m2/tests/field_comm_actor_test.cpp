// The linked players' actors on the kit's walk zone: they follow their
// status records with the walk, dash and standing animations, are found by
// tile and height, and are not deleted twice.
#include "kit_field_fixture.h"

#include "m2/field_actor.h"
#include "m2/field_comm_actor.h"
#include "m2/fieldmap.h"

using namespace QZ_NS;

// Its own scope: the cases of a test program compile in batches.
namespace field_comm_actor_test {
namespace {

constexpr FX_fx32 kUnit = 4096;

struct Remote {
  s16 dir = 1;
  VEC_Vec pos{};
  s32 hidden = 0;
};

class CommActors : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    sys_ = FldCommActSys_Create(3, Field_GetActorSystem(field_), kFieldHeap, 1);
  }
  void TearDown() override {
    if (sys_) FldCommActSys_Free(sys_);
    KitFieldTest::TearDown();
  }
  static VEC_Vec Tile(s32 x, s32 z, s32 y = 0) {
    VEC_Vec v = Centre(x, z);
    v.y = y * kTile;
    return v;
  }
  FieldActor *Add(u32 id, u16 objCode, Remote &r) {
    FldCommActEntry *e = FldCommActSys_CreateActor(sys_, id, objCode, &r.dir, &r.pos, &r.hidden);
    return e ? e->actor : nullptr;
  }
  // The actors move on every other frame.
  void Tick() {
    ASSERT_FALSE(Frame(0));
    ASSERT_FALSE(Frame(0));
  }
  FldCommActSys *sys_ = nullptr;
};

TEST_F(CommActors, AnActorWalksDashesOrStandsAsItsRecordMovesAndHidesOnRequest) {
  struct Case {
    u16 objCode;
    FX_fx32 step;
    u16 status;
  } cases[] = {{231, 2 * kUnit, 3}, {231, 4 * kUnit, 10}, {240, 5 * kUnit, 10}, {100, 4 * kUnit, 3}, {231, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.objCode);
    Remote r;
    r.pos = Tile(6, 6);
    FieldActor *a = Add(7, c.objCode, r);
    ASSERT_NE(a, nullptr);
    Tick();
    r.pos.x += c.step;
    r.dir = 3;
    Tick();
    VEC_Vec now;
    CopyActorWPos(a, &now);
    EXPECT_EQ(now.x, r.pos.x);
    EXPECT_EQ(GetActorFaceDir(a), 3u);
    EXPECT_EQ(FldAct_GetDrawStatus(a), c.status) << c.step;
    EXPECT_FALSE(IsActorHidden(a));
    r.hidden = 1;
    Tick();
    EXPECT_TRUE(IsActorHidden(a));
    FldCommActSys_DeleteActor(sys_, 7);
  }
}

TEST_F(CommActors, FindingGoesOnPastDeletedEntriesAndWantsTheExactHeight) {
  Remote a, b, c;
  a.pos = Tile(6, 6);
  b.pos = Tile(8, 6);
  c.pos = Tile(10, 6, 1);
  ASSERT_NE(Add(10, 100, a), nullptr);
  ASSERT_NE(Add(11, 100, b), nullptr);
  ASSERT_NE(Add(12, 100, c), nullptr);
  Remote d;
  EXPECT_EQ(FldCommActSys_CreateActor(sys_, 13, 100, &d.dir, &d.pos, nullptr), nullptr);  // all three in use
  Tick();

  FldCommActSys_DeleteActor(sys_, 10);
  u32 id = 0, cursor = 0;
  EXPECT_FALSE(FldCommActSys_FindActor(sys_, 6, 0, 6, &id, &cursor));
  cursor = 0;
  ASSERT_TRUE(FldCommActSys_FindActor(sys_, 8, 0, 6, &id, &cursor));
  EXPECT_EQ(id, 11u);
  EXPECT_EQ(cursor, 2u);
  EXPECT_FALSE(FldCommActSys_FindActor(sys_, 8, 0, 6, &id, &cursor));  // goes on after it
  cursor = 0;
  EXPECT_FALSE(FldCommActSys_FindActor(sys_, 10, 0, 6, &id, &cursor));  // one unit higher
  cursor = 0;
  EXPECT_TRUE(FldCommActSys_FindActor(sys_, 10, 1, 6, &id, &cursor));
  EXPECT_EQ(id, 12u);
  cursor = 3;
  EXPECT_FALSE(FldCommActSys_FindActor(sys_, 8, 0, 6, &id, &cursor));
}

TEST_F(CommActors, AnActorTheActorSystemDeletedIsNotDeletedAgain) {
  Remote a;
  a.pos = Tile(6, 6);
  FieldActor *actor = Add(3, 100, a);
  ASSERT_NE(actor, nullptr);
  DeleteActor(actor);
  EXPECT_EQ(sys_->entries[0].deleted, 1);
  FldCommActSys_Free(sys_);  // would delete a freed actor
  sys_ = nullptr;
  Tick();
}

} // namespace
}  // namespace field_comm_actor_test
