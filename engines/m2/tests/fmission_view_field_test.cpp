// The mission view as the field's lower screen: entries the festival logs
// while the field runs reach the view's list, and the view's list and top
// stay with the festival when the view goes.
#include "subscreen_field_fixture.h"

#include "m2/fmission_view.h"
#include "m2/link_festival.h"

namespace fmission_view_field_test {

using namespace QZ_NS;

class MissionViewField : public m2test::SubscreenFieldTest {};

TEST_F(MissionViewField, EntriesLoggedWhileTheFieldRunsReachTheList) {
  SetMission(true);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  ASSERT_EQ(SUBSCREEN_FMISSION, FieldSubscreen_GetScreenID(sub_));
  ASSERT_NE(nullptr, sub_->work);
  for (u16 v = 1; v <= 3; v++) {
    FestMissionLogEntry e;
    FestMissionLogEntry_Clear(&e);
    // The first offers its pass power; with no dialogue on screen the view goes on.
    e.kind = v == 1 ? 15 : 3;
    e.value = v;
    FestMissionLog_Add(&fest_->log, &e);
  }
  // One entry, then the cool-down, then the next.
  for (int i = 0; i < 5; i++) Tick();
  EXPECT_EQ(1u, FMissionLogFV_GetCount(&fest_->viewLog));
  for (int i = 0; i < 600 && FMissionLogFV_GetCount(&fest_->viewLog) < 3; i++) Tick();
  EXPECT_EQ(3u, FMissionLogFV_GetCount(&fest_->viewLog));
  EXPECT_EQ(0u, FMissionLogFV_GetCount(&fest_->log));
  FestMissionLogEntry newest;
  ASSERT_TRUE(FMissionLogFV_GetEntry(&fest_->viewLog, &newest, 0));
  EXPECT_EQ(3, newest.value);
  FMissionView *view = (FMissionView *)sub_->work;
  for (int i = 0; i < 20 && view->seq != FMISSION_SEQ_MAIN; i++) Tick();
  EXPECT_EQ(FMISSION_SEQ_MAIN, view->seq);
  FieldSubscreen_ChangeImm(sub_, 0);
  EXPECT_EQ(3u, FMissionLogFV_GetCount(&fest_->viewLog));
  SetMission(false);
}

} // namespace fmission_view_field_test
