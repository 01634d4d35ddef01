// The kit zone's field with its printer, the lower screen's controller and
// what the field menu reads: the field process's second heap, the
// field-menu archive, the common UI archive and the message archive; the hub
// on and no festival mission, so nothing forces a mode.
#pragma once

#include "printer_field_fixture.h"

#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/link_festival.h"
#include "m2/wipe.h"

namespace m2test {

class SubscreenFieldTest : public PrinterFieldTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    PrinterFieldTest::SetUp();
    if (QJL_HeapGetSize(SUBSCREEN_MENU_WORK_HEAP) == 0) QJL_HeapCreateChild(1, SUBSCREEN_MENU_WORK_HEAP, 0xF000);
    GameData *gd = GSYS_GetGameData(&sys_);
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(gd), TRUE);
    GSYS_SetHaloxOn(&sys_, TRUE);
    GameData_SetHaloxPowerRequest(gd, 0);
    fest_ = GSYS_GetLinkFestival(&sys_);
    ASSERT_NE(fest_, nullptr);
    SetMission(false);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/7/0", "a/0/8/2", "a/0/0/2", "a/0/4/9"}));
    sub_ = Field_GetSubscreen(field_);
    ASSERT_NE(sub_, nullptr);
  }
  void SetMission(bool on) { fest_->config.mission = on ? 1u : (u32)QZ_NS::FEST_NO_MISSION; }
  // One frame as the main loop runs it: the field, the wipes, the V-blank.
  void Tick(u32 keys = 0) {
    EXPECT_FALSE(Frame(keys));
    QZ_NS::QJL_WipeMain();
    QZ_NS::QJL_VBlankUpdate();
  }
  QZ_NS::LinkFestival *fest_ = nullptr;
  QZ_NS::FieldSubscreen *sub_ = nullptr;
};

} // namespace m2test
