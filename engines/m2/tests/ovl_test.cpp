// The overlay manager over the kit's overlay table: regions, slots and
// collisions.
#include "m2_test.h"
#include "m2/assert.h"
#include "m2/ovl.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Loads and unloads overlays by id and checks which loads are refused. A refusal shows twice:
// QJL_OvlLoad returns false, and the assert callback raises this count. SetUp zeroes it, so each
// test counts its own asserts.
int gAsserts;
void CountAssert(const char *, int, const char *) { gAsserts++; }

class Ovl : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  // Looks through the slots of the overlay's own region; a slot counts when it is marked loaded
  // and holds the id.
  static bool Loaded(s32 id) {
    QJL_OvlSlot *l = QJL_OvlGetList(QJL_OvlGetMemoryRegion(id));
    for (u32 i = 0; i < QJL_OvlGetListCount(QJL_OvlGetMemoryRegion(id)); i++)
      if (l[i].loaded && l[i].id == id) return true;
    return false;
  }
};

TEST_F(Ovl, NoOverlayLoadsAtOnceAndUnloadsToNothing) {
  EXPECT_TRUE(QJL_OvlLoad(-1));
  QJL_OvlUnload(-1);
  EXPECT_EQ(gAsserts, 0);
}

TEST_F(Ovl, RegionsFollowTheConsoleAddresses) {
  EXPECT_EQ(QJL_OvlGetMemoryRegion(12), OVL_REGION_MAIN);
  EXPECT_EQ(QJL_OvlGetMemoryRegion(7), OVL_REGION_ITCM);
  EXPECT_EQ(QJL_OvlGetMemoryRegion(8), OVL_REGION_DTCM);
  EXPECT_TRUE(QJL_OvlLoad(8));
  EXPECT_TRUE(Loaded(8));
  EXPECT_TRUE(PortOvl_IsLoaded(8));
}

TEST_F(Ovl, RangesThatTouchLoadAndOnesThatMeetCollide) {
  EXPECT_TRUE(QJL_OvlLoad(2));
  EXPECT_TRUE(QJL_OvlLoad(1));  // ends where 2 begins
  EXPECT_EQ(gAsserts, 0);
  EXPECT_TRUE(QJL_OvlLoad(4));
  EXPECT_FALSE(QJL_OvlLoad(3));  // overlaps 4
  EXPECT_TRUE(QJL_OvlLoad(6));
  EXPECT_FALSE(QJL_OvlLoad(5));  // encloses 6
  EXPECT_FALSE(QJL_OvlLoad(6));  // already loaded: collides with itself
  // One assert for each refused load: 3, 5 and the second 6.
  EXPECT_EQ(gAsserts, 3);
  EXPECT_FALSE(Loaded(3));
  EXPECT_FALSE(Loaded(5));
}

TEST_F(Ovl, TheTwentyFirstInMainMemoryIsRefused) {
  // Ids 20 to 39 take all 20 main memory slots given to QJL_OvlManagerInit.
  for (s32 id = 20; id < 40; id++) ASSERT_TRUE(QJL_OvlLoad(id)) << id;
  EXPECT_FALSE(QJL_OvlLoad(40));
  EXPECT_EQ(gAsserts, 1);
  // Freeing a slot in the middle is enough for 40 to load.
  QJL_OvlUnload(25);
  EXPECT_TRUE(QJL_OvlLoad(40));
}

TEST_F(Ovl, UnloadingOneNotLoadedChangesNothing) {
  ASSERT_TRUE(QJL_OvlLoad(12));
  // 27 was not loaded here, so 12 must stay in place.
  QJL_OvlUnload(27);
  EXPECT_TRUE(Loaded(12));
  EXPECT_TRUE(PortOvl_IsLoaded(12));
  QJL_OvlUnload(12);
  EXPECT_FALSE(Loaded(12));
  EXPECT_FALSE(PortOvl_IsLoaded(12));
}

} // namespace
