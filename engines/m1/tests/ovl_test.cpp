// The overlay manager over the kit's overlay table: regions, collisions by
// range (touching, overlapping, enclosing, the same id), full regions, and
// the assertion reports, which go to the installed callback.
#include <string>
#include <vector>

#include "host/ovl.h"
#include "m1_test.h"
#include "m1/assert.h"
#include "m1/ovl.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

const HEAP_SETUP kOvlRows[ROOT_HEAPS] = {{0x10000, 0}, {0x10000, 0}};

struct Report {
  std::string file;
  int line;
  u32 value;
};
std::vector<Report> gReports;

// The callback is a plain function pointer, so reports gather in a global. The text argument is
// dropped, and the file name is copied into a string.
void Record(const char *file, int line, const char *, u32 value) { gReports.push_back({file, line, value}); }

std::vector<int> Lines() {
  std::vector<int> l;
  for (auto &r : gReports) l.push_back(r.line);
  return l;
}

class Ovl : public M1Test {
 protected:
  // The host's record of loaded overlays is cleared before the manager starts with empty lists of
  // 16, 4 and 4 entries for regions 0, 1 and 2.
  void SetUp() override {
    M1Test::SetUp();
    Heaps(kOvlRows);
    PortOvl_Reset();
    QJL_OvlManagerInit(0, 16, 4, 4);
    gReports.clear();
    QJL_DebugSetAssertFailCallback(Record);
  }
};

TEST_F(Ovl, RegionsFollowTheLoadAddress) {
  struct {
    s32 id;
    u32 region;
  } cases[] = {{10, 0}, {7, 1}, {8, 1}, {9, 2}, {12, 2}, {236, 0}, {237, 0}};
  // Ids 236 and 237 both answer region 0, the second though it lies past the table. An unknown
  // region counts 0 entries, yet asking for its list gives that of region 0.
  for (auto &c : cases) EXPECT_EQ(QJL_OvlGetMemoryRegion(c.id), c.region) << c.id;
  EXPECT_EQ(QJL_OvlGetListCount(0), 16u);
  EXPECT_EQ(QJL_OvlGetListCount(2), 4u);
  EXPECT_EQ(QJL_OvlGetListCount(3), 0u);
  EXPECT_EQ(QJL_OvlGetList(7), QJL_OvlGetList(0));
}

TEST_F(Ovl, RangesThatTouchLoadTogetherOthersAreRefusedAtLine330) {
  struct {
    s32 first, second;
    bool secondLoads;
  } pairs[] = {{1, 2, true}, {3, 4, false}, {5, 6, false}, {6, 5, false}, {10, 10, false}, {7, 8, true}};
  for (auto &p : pairs) {
    SCOPED_TRACE(p.first * 1000 + p.second);
    gReports.clear();
    ASSERT_TRUE(QJL_OvlLoad(p.first));
    EXPECT_EQ(QJL_OvlLoad(p.second), p.secondLoads);
    // In the pair 10, 10 the second load is refused, but the overlay is still there from the
    // first.
    EXPECT_EQ(PortOvl_IsLoaded((u32)p.second), p.secondLoads || p.first == p.second);
    EXPECT_EQ(Lines(), p.secondLoads ? std::vector<int>{} : std::vector<int>{330});
    if (!gReports.empty()) {
      EXPECT_EQ(gReports[0].file, "ovl.c");  // the kit's name of the unit
    }
    // Unloading a refused second would, for the pair 10, 10, take the first one away.
    if (p.secondLoads) QJL_OvlUnload(p.second);
    QJL_OvlUnload(p.first);
    EXPECT_FALSE(PortOvl_IsLoaded((u32)p.first));
    // Once the first is gone the second loads.
    EXPECT_TRUE(QJL_OvlLoad(p.second));
    QJL_OvlUnload(p.second);
  }
}

TEST_F(Ovl, TheSeventeenthMainOverlayIsRefusedAtLine267) {
  // Ids 13 to 28 fill the sixteen entries without colliding, so the next refusal comes from the
  // full list at 267, not from the range check at 330. Unloading 20 then shows that a gap in the
  // middle is used again.
  for (s32 id = 13; id < 13 + 16; id++) ASSERT_TRUE(QJL_OvlLoad(id)) << id;
  EXPECT_FALSE(QJL_OvlLoad(40));
  EXPECT_FALSE(PortOvl_IsLoaded(40));
  EXPECT_EQ(Lines(), std::vector<int>{267});
  QJL_OvlUnload(20);
  EXPECT_TRUE(QJL_OvlLoad(40));
}

TEST_F(Ovl, NoneUnknownAndNotLoadedIdsChangeNothing) {
  EXPECT_TRUE(QJL_OvlLoad(-1));
  EXPECT_FALSE(QJL_OvlLoad(237));  // past the table: no report
  QJL_OvlUnload(10);               // not loaded: the host is not asked
  QJL_OvlUnload(-1);
  EXPECT_TRUE(gReports.empty());
  // The manager has no entry for this overlay, so its unload leaves the host's copy alone.
  ASSERT_EQ(FS_LoadOverlay(0, 10), 1);  // loaded behind the manager's back
  QJL_OvlUnload(10);
  EXPECT_TRUE(PortOvl_IsLoaded(10));
}

// Runs without the fixture, so it clears the reports itself. Of four failures the middle two are
// recorded; the plain call reports value 0, the extended one its own.
TEST(M1Assert, ReportsGoToTheCallbackOnlyWhileOneIsSet) {
  gReports.clear();
  QJL_DebugSetAssertFailCallback(nullptr);
  QJL_DebugAssertFail("a.c", 1, "x");
  QJL_DebugSetAssertFailCallback(Record);
  QJL_DebugAssertFail("b.c", 2, "y");
  QJL_DebugAssertFailEx("c.c", 3, "z", 77);
  QJL_DebugSetAssertFailCallback(nullptr);
  QJL_DebugAssertFail("d.c", 4, "w");
  ASSERT_EQ(gReports.size(), 2u);
  EXPECT_EQ(gReports[0].file, "b.c");
  EXPECT_EQ(gReports[0].value, 0u);
  EXPECT_EQ(gReports[1].line, 3);
  EXPECT_EQ(gReports[1].value, 77u);
}

} // namespace
