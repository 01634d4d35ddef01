// The bottom screen kinds that need no save: the underground's resources
// resumed and paused, the communication screen done at once after its end,
// and a kind outside 1-4 a failed check that starts nothing and is done.
#include "f/bottom_screen.h"

#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"
#include "f/services.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::FieldMapModuleTest;

namespace f_bottom_screen_test {

class BottomScreens : public FieldMapModuleTest {};

TEST_F(BottomScreens, KindsWithoutTheWatchAndKindsOutsideTheTable) {
  struct Case {
    u32 kind;
    u32 resumes, pauses, asserts;
  } cases[] = {{BOTTOM_SCREEN_UNDERGROUND, 1, 1, 0}, {BOTTOM_SCREEN_COMM, 0, 0, 0}, {0, 0, 0, 3}, {5, 0, 0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    static FieldSystem fs;
    std::memset(&fs, 0, sizeof fs);
    fs.bottomScreen = c.kind;
    const u32 resumes = gFieldLeastUndergroundResumes, pauses = gFieldLeastUndergroundPauses;
    const u32 asserts = ftest::gAsserts;
    FieldSystem_InitBottomScreen(&fs);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), 0u) << "no unavailable screen";
    EXPECT_TRUE(FieldSystem_IsBottomScreenRunningDummy(&fs));
    FieldSystem_EndBottomScreen(&fs);
    EXPECT_TRUE(FieldSystem_IsBottomScreenDone(&fs)) << "done right after its end";
    EXPECT_EQ(gFieldLeastUndergroundResumes - resumes, c.resumes);
    EXPECT_EQ(gFieldLeastUndergroundPauses - pauses, c.pauses);
    EXPECT_EQ(ftest::gAsserts - asserts, c.asserts);
    EXPECT_EQ(fs.bottomScreenAppWork, nullptr);
    FieldSystem_SendVosktchEvent(&fs, 1, 1);  // no field map: dropped
  }
}

} // namespace f_bottom_screen_test
