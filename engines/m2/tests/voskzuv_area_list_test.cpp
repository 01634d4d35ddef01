// The area list, opened by the field's menu in the index's awards start
// mode over the kit's habitat table: the rows of the places the player
// knows, the cursor on the saved place, the scroll bar only past seven
// rows, the mark columns of a place's types, a place chosen opening its
// habitat screen, and back leaving with the place under the cursor saved.
#include <gtest/gtest.h>

#include <initializer_list>

#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_area_list.h"
#include "m2/voskzuv_habitat.h"
#include "m2/voskzuv_habitat_screen.h"
#include "m2_test.h"
#include "voskzuv_fixture.h"

namespace voskzuv_area_list_test {

using namespace QZ_NS;

constexpr u32 kFlag = 2300, kZone = 100;

class AreaList : public m2test::VoskzuvFieldCall {
 protected:
  VoskzuvHabitatSave *Save2() { return SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd_)); }
  VoskzuvAreaListWork *Screen() {
    VoskzuvWork *w = Index();
    QJL_Proc *p = w ? Running(w->procMgr, VoskzuvAreaList_ProcFunctions) : nullptr;
    return p ? (VoskzuvAreaListWork *)p->work : nullptr;
  }
  VoskzuvHabitatWork *Habitat() {
    VoskzuvWork *w = Index();
    QJL_Proc *p = w ? Running(w->procMgr, VoskzuvHabitat_ProcFunctions) : nullptr;
    return p ? (VoskzuvHabitatWork *)p->work : nullptr;
  }
  // Rows 0 to last known and type 2 unlocked, the save on zone `zone`; the
  // list once it takes input, else null.
  VoskzuvAreaListWork *Open(u32 last, u32 zone) {
    EventWork_FlagSet(GameData_GetEventWork(gd_), 2437);
    for (u32 r = 0; r <= last; r++) EventWork_FlagSet(GameData_GetEventWork(gd_), (u16)(kFlag + r));
    VoskzuvHabitatSave_SetZone(Save2(), zone);
    Call(7);
    return UntilList();
  }
  VoskzuvAreaListWork *UntilList() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (VoskzuvAreaListWork *w = Screen(); w && w->state == VOSKZUV_AREA_LIST_STATE_LIST &&
                                              w->listResult == FRAMELIST_NONE)
        return w;
      Frame();
    }
    return nullptr;
  }
  static bool Visible(VoskzuvAreaListWork *w, u32 a) {
    ClActor *x = VoskzuvAreaListView_GetActor(&w->view, a);
    return x && ClActor_IsVisible(x);
  }
};

// Seven rows fill one page without the bar; the cursor opens on the saved
// place's row; A chooses it: the habitat screen opens on that place in
// type 0. Ten rows with the saved place among the last seven show the last
// page with the cursor on it, the bar shown; Down moves the cursor, and
// back leaves with the row under the cursor saved.
TEST_F(AreaList, SevenRowsScrollingChoosingAndBack) {
  VoskzuvAreaListWork *w = Open(6, kZone + 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->areaCount, 7u);
  EXPECT_EQ(w->view.shownRows, 7);
  EXPECT_FALSE(Visible(w, VOSKZUV_AREA_LIST_ACT_BAR));
  EXPECT_EQ(VoskzuvAreaListView_GetListScroll(&w->view), 0u);
  EXPECT_EQ(VoskzuvAreaListView_GetListCursor(&w->view), 2u);
  Press(KEY_A);
  VoskzuvHabitatWork *h = nullptr;
  for (int n = 0; n < m2test::kBattleFrames && !(h = Habitat()); n++) Frame();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(VoskzuvHabitatSave_GetZone(Save2()), kZone + 2);
  EXPECT_EQ(VoskzuvHabitatSave_GetType(Save2()), 0u);
  EXPECT_EQ(VoskZuv_GetMode(Save()), (u32)VOSKZUV_MODE_HABITAT);
  EXPECT_TRUE(CloseAll());

  w = Open(9, kZone + 8);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->areaCount, 10u);
  EXPECT_TRUE(Visible(w, VOSKZUV_AREA_LIST_ACT_BAR));
  EXPECT_EQ(VoskzuvAreaListView_GetListScroll(&w->view), 3u);
  EXPECT_EQ(VoskzuvAreaListView_GetListCursor(&w->view), 5u);
  Press(KEY_DOWN);
  ASSERT_EQ(UntilList(), w);
  EXPECT_EQ(VoskzuvAreaListView_GetListScroll(&w->view) + VoskzuvAreaListView_GetListCursor(&w->view), 9u);
  Press(KEY_B);
  for (int n = 0; n < m2test::kBattleFrames && Calling(); n++) Frame();
  EXPECT_FALSE(Calling()) << "back ends the index";
  EXPECT_EQ(VoskzuvHabitatSave_GetZone(Save2()), kZone + 9);
}

// Columns fill from the right with the present and unlocked types, from
// type 2 down; an empty column reads 3. A touch on an empty column does
// nothing; one on a type decides that row.
TEST_F(AreaList, MarkColumnsHoldThePlacesTypes) {
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2439);
  VoskzuvAreaListWork *w = Open(2, kZone);
  ASSERT_NE(w, nullptr);
  struct Case {
    u32 row, columns[3];
  } cases[] = {{0, {3, 3, 0}}, {1, {3, 0, 1}}, {2, {3, 3, 2}}};
  for (const Case &c : cases)
    for (u32 col = 0; col < 3; col++)
      EXPECT_EQ(VoskzuvAreaList_GetMarkKind(w, c.row, col), c.columns[col]) << "row " << c.row << " column " << col;
  Touch(70, 24 + 4);  // row 1, column 0: empty
  for (int n = 0; n < 3; n++) Frame();
  EXPECT_EQ(w->state, (u32)VOSKZUV_AREA_LIST_STATE_LIST);
  Touch(102, 24 + 4);  // row 1, column 2: type 1
  EXPECT_EQ(w->state, (u32)VOSKZUV_AREA_LIST_STATE_DECIDE);
  EXPECT_EQ(VoskzuvAreaListView_GetListCursor(&w->view), 1u);
  EXPECT_TRUE(CloseAll());
}

}  // namespace voskzuv_area_list_test
