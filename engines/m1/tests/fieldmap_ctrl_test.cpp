// Map types over the kit's zone headers: each type's row, controller and
// field heap, and a map type past the rows reading the first.
#include "creature_test.h"
#include "m1/fieldmap_ctrl.h"

using namespace QZ_NS;

namespace m1_fieldmap_ctrl_test {

using FieldmapCtrl = m1test::ZoneDataTest;

TEST_F(FieldmapCtrl, MapTypesPickTheirRowControllerAndHeap) {
  struct Case {
    u32 zone, mapType, ctrlType, heapSize;
  };
  for (const Case &c : {Case{0, 0, FIELDMAP_CTRL_TYPE_GRID, 0x60000}, Case{1, 1, FIELDMAP_CTRL_TYPE_NOGRID, 0x61000},
                        Case{2, 2, FIELDMAP_CTRL_TYPE_NOGRID, 0x62000}, Case{3, 0, FIELDMAP_CTRL_TYPE_GRID, 0x60000}}) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(GetZoneMapType2(c.zone), c.mapType);
    EXPECT_EQ(GetZoneMapConfig(c.zone), &MAP_CONFIGS[c.mapType]);
    EXPECT_EQ(GetZoneFieldmapCtrlVTable(c.zone)->typeId, c.ctrlType);
    EXPECT_EQ(GetFieldmapZoneHeapSize(c.zone), c.heapSize);
  }
  // The ROM fills the rows but keeps the program's controllers and id lists.
  const u32 hybrid[] = {14, 18}, rail[] = {1, 2, 7, 8, 12};
  for (u32 t : hybrid) EXPECT_EQ(MAP_CONFIGS[t].ctrl, &FIELDMAP_CTRL_HYBRID) << t;
  for (u32 t : rail) EXPECT_EQ(MAP_CONFIGS[t].ctrl, &FIELDMAP_CTRL_NOGRID) << t;
  EXPECT_EQ(FIELDMAP_CTRL_HYBRID.typeId, 2u);
  for (const MapConfig &row : MAP_CONFIGS) {
    EXPECT_EQ(row.setup.chunkIds, nullptr);
    EXPECT_EQ(row.setup.chunkSize, 0x200000);
    EXPECT_EQ(row.setup.earlyDraw, 1u);
    EXPECT_EQ(row.fromMatrix, 1u);
  }
  EXPECT_EQ(MAP_CONFIGS[20].heapSize, 0x60000u + 20 * 0x1000);
}

TEST_F(FieldmapCtrl, MapTypePastTheRowsReadsTheFirstWithALine) {
  ASSERT_EQ(GetZoneMapType2(426), 25u);
  testing::internal::CaptureStderr();
  const MapConfig *row = GetZoneMapConfig(426);
  const u32 heap = GetFieldmapZoneHeapSize(426);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(row, &MAP_CONFIGS[0]);
  EXPECT_EQ(heap, MAP_CONFIGS[0].heapSize);
  EXPECT_NE(err.find("qzport: zone 426 has map type 25, past the 21 map configurations; using the first\n"),
            std::string::npos)
      << err;
}

}  // namespace m1_fieldmap_ctrl_test
