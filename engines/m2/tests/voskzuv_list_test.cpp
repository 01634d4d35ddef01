// The creature index's list screen, run by the index as the field's menu
// calls it over the kit's saved index: where the cursor starts, scrolling by
// keys and the scroll bar, choosing a species for the detail, touched rows,
// the mode buttons, closing and backing out, the icons' top edge and the
// upper screen's blend gradient line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "hw/sim_frame.h"

#include "battle_game_fixture.h"
#include "m2/field_proc_link.h"
#include "m2/frame_list.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_info.h"
#include "m2/voskzuv_info.h"
#include "m2/voskzuv_list.h"
#include "m2/cl_act.h"
#include "m2/msgdata.h"
#include "m2_test.h"
#include "voskzuv_fixture.h"

namespace voskzuv_list_test {

using namespace QZ_NS;

// The index's states the cases watch: waiting on the detail's process.
constexpr u32 kWaiting = 0, kAfterDetail = 6;

bool Played(u16 sound) {
  return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), sound) != m2test::gSounds.end();
}

class VoskzuvList : public m2test::VoskzuvFieldCall {
 protected:
  // Calls the index and waits for the list's input; the save edited first.
  void Open() {
    Call();
    ASSERT_TRUE(UntilList()) << "the list never took input";
  }
  // Frames until the list is back at rest in its list step.
  void Settle() {
    for (int n = 0; n < 64; n++) {
      VoskzuvListWork *l = List();
      if (l && l->seq == VOSKZUV_LIST_SEQ_LIST && l->frameList->mode == FRAMELIST_WAIT) return;
      Frame();
    }
    ADD_FAILURE() << "the list never came to rest";
  }
  u32 SelectedSpecies() {
    VoskzuvListWork *l = List();
    return (u32)FrameList_GetValue(l->frameList, FrameList_GetSelected(l->frameList)) & 0xFFFF;
  }
  // Frames until the detail is queued; its record then.
  VoskzuvDetailParam *UntilDetail() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      VoskzuvWork *w = Index();
      if (w && w->state == kWaiting && w->nextState == kAfterDetail) return (VoskzuvDetailParam *)w->subParam;
      Frame();
    }
    return nullptr;
  }
  // Frames until the list has left its list step for good: the result it
  // wrote, the button it waited for and that button's sequence.
  struct Ending {
    u32 result = 99, actor = 0, sequence = 0;
  };
  Ending UntilListEnds() {
    Ending e;
    for (int n = 0; n < m2test::kBattleFrames && List(); n++) {
      VoskzuvListWork *l = List();
      if (l->seq == VOSKZUV_LIST_SEQ_BUTTON_ANM && e.actor == 0) {
        e.actor = l->buttonAnm >> 1;
        e.sequence = VoskzuvListObj_GetAnm(l, e.actor);
      }
      if (l->seq == VOSKZUV_LIST_SEQ_EXIT) {
        e.result = l->param->result;
        break;
      }
      Frame();
    }
    return e;
  }
  // Species 1 to `last` in the national list, 1-10 known as the kit has
  // them unless `only` names the known ones.
  void NationalTo(u32 last, std::vector<u32> only = {}) {
    if (!only.empty()) {
      m2test::Unseen(Save());
      for (u32 s : only) m2test::Seen(Save(), s);
    }
    m2test::Seen(Save(), last);
  }
};

// The kit's index: ten rows, the cursor on species 3's. Down and A play the
// choice and open the detail on its info page at species 4, R shows the
// entry in another language and the return button ends the detail; the list
// comes back on species 4, and X closes the index and the menu with it.
TEST_F(VoskzuvList, ChoosingAKnownSpeciesOpensItsDetailAndXCloses) {
  Open();
  VoskzuvListWork *l = List();
  EXPECT_EQ(l->param->count, 10u);
  EXPECT_EQ(l->shownRows, 7u);
  EXPECT_EQ(FrameList_GetScroll(l->frameList), 0u);
  EXPECT_EQ(FrameList_GetCursor(l->frameList), 2u);
  EXPECT_EQ(SelectedSpecies(), 3u);
  EXPECT_TRUE(VoskzuvListObj_IsVisible(l, VOSKZUV_LIST_ACT_STAND)) << "a known species stands";
  EXPECT_TRUE(VoskzuvListObj_IsVisible(l, VOSKZUV_LIST_ACT_KNOB));

  Press(KEY_DOWN);
  Settle();
  EXPECT_EQ(SelectedSpecies(), 4u);
  m2test::gSounds.clear();
  Frame(KEY_A);
  Frame();
  l = List();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->seq, VOSKZUV_LIST_SEQ_DECIDE);
  EXPECT_EQ(l->param->result, 3u);
  EXPECT_TRUE(Played(1356));
  EXPECT_EQ(VoskZuv_GetLastSpecies(Save()), 4u);

  VoskzuvDetailParam *d = UntilDetail();
  ASSERT_NE(d, nullptr) << "the detail was never started";
  EXPECT_EQ(d->page, 1u);
  ASSERT_LT(d->index, d->count);
  EXPECT_EQ(d->list[d->index], 4u);
  EXPECT_TRUE(QJL_HeapStatusCheck(VOSKZUV_HEAP));
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_LIST_HEAP)) << "the list's heap goes with it";

  // The info page shows species 4's entry: its picture and the game
  // language's texts from the page's own message files.
  VoskzuvDetailInfoWork *info = UntilInfoInput();
  ASSERT_NE(info, nullptr) << "the info page never took input";
  EXPECT_TRUE(QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP));
  VoskzuvInfo *game = info->mainDisplay;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->species, 4u);
  ASSERT_NE(game->sprites[game->spriteSlot], nullptr);
  EXPECT_TRUE(ClActor_IsVisible(game->sprites[game->spriteSlot]));
  EXPECT_GE(game->spriteChars[game->spriteSlot], 0);
  ASSERT_NE(info->msgCategory, nullptr);
  EXPECT_EQ(game->msgCategory, info->msgCategory);
  EXPECT_EQ(info->msgCategory->datId, 464u);
  EXPECT_EQ(info->msgHeight->datId, 451u);
  EXPECT_EQ(info->msgWeight->datId, 471u);
  EXPECT_TRUE(info->langDisplay->hidden);
  // The name block (name and category) and the height and weight.
  const std::vector<u8> gameName = m2test::Pixels(game->windows[1]), gameSize = m2test::Pixels(game->windows[2]);
  EXPECT_NE(gameName, std::vector<u8>(gameName.size(), 0));

  // R picks the first language species 4 has; the upper display shows it.
  Press(KEY_R);
  EXPECT_EQ(info->pickedButton, 0u);
  ASSERT_EQ(UntilInfoInput(), info);
  EXPECT_FALSE(info->langDisplay->hidden);
  EXPECT_EQ(info->langDisplay->species, 4u);
  EXPECT_NE(m2test::Pixels(info->langDisplay->windows[1]), gameName) << "that language's name and category";
  EXPECT_NE(m2test::Pixels(info->langDisplay->windows[2]), gameSize) << "and its height and weight";

  // The return button (B) ends the detail with result 2.
  Press(KEY_B);
  EXPECT_EQ(UntilDetailEnds(), 2u);

  ASSERT_TRUE(UntilList());
  EXPECT_EQ(SelectedSpecies(), 4u);
  m2test::gSounds.clear();
  Press(KEY_X);
  const Ending e = UntilListEnds();
  EXPECT_EQ(e.result, 1u);
  EXPECT_EQ(e.actor, VOSKZUV_LIST_ACT_CLOSE);
  EXPECT_TRUE(Played(1366));
  for (int n = 0; Calling() && n < m2test::kBattleFrames; n++) Frame();
  ASSERT_FALSE(Calling()) << "the call never ended";
  EXPECT_EQ(call_.outcome, FPL_RESULT_CLOSE_MENU) << "the index leaves with exitToField 1";
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_HEAP));
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_LIST_HEAP));
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP));
}

// Thirty rows: Down past the last shown row scrolls one, Right pages with
// the page-down button pressed, R and L jump to the end and the top with
// the page buttons marked unusable there, and the scroll bar's foot scrolls
// to the end.
TEST_F(VoskzuvList, ScrollsByKeysAndByTheScrollBar) {
  NationalTo(30);
  Open();
  VoskzuvListWork *l = List();
  ASSERT_EQ(l->param->count, 30u);
  for (int i = 0; i < 5; i++) {
    Press(KEY_DOWN);
    Settle();
  }
  EXPECT_EQ(FrameList_GetScroll(l->frameList), 1u);
  EXPECT_EQ(FrameList_GetCursor(l->frameList), 6u);
  EXPECT_EQ(SelectedSpecies(), 8u);

  Frame(KEY_RIGHT);
  EXPECT_EQ(l->seq, VOSKZUV_LIST_SEQ_LIST_SCROLL);
  EXPECT_EQ(l->buttonAnm >> 1, VOSKZUV_LIST_ACT_PAGE_DOWN);
  EXPECT_EQ(VoskzuvListObj_GetAnm(l, VOSKZUV_LIST_ACT_PAGE_DOWN), 13u);
  Frame();
  Settle();
  EXPECT_EQ(FrameList_GetScroll(l->frameList), 8u);

  struct Jump {
    u32 key, scroll, cursor, species, button, unusable;
  } jumps[] = {{KEY_R, 23, 6, 30, VOSKZUV_LIST_ACT_PAGE_DOWN, 19}, {KEY_L, 0, 0, 1, VOSKZUV_LIST_ACT_PAGE_UP, 18}};
  for (const Jump &j : jumps) {
    SCOPED_TRACE(j.key);
    Press(j.key);
    Settle();
    EXPECT_EQ(FrameList_GetScroll(l->frameList), j.scroll);
    EXPECT_EQ(FrameList_GetCursor(l->frameList), j.cursor);
    EXPECT_EQ(SelectedSpecies(), j.species);
    EXPECT_EQ(VoskzuvListObj_GetAnm(l, j.button), j.unusable);
  }

  s16 x, top, y;
  VoskzuvListObj_GetPos(l, VOSKZUV_LIST_ACT_KNOB, &x, &top, 0);
  // Held on the bar's foot, then dragged below it.
  Frame(0, 248, 159);
  for (int n = 0; n < 40; n++) Frame(0, 248, 170);
  Frame();
  Settle();
  EXPECT_EQ(FrameList_GetScroll(l->frameList), 23u) << "the bar's foot is the list's end";
  VoskzuvListObj_GetPos(l, VOSKZUV_LIST_ACT_KNOB, &x, &y, 0);
  EXPECT_EQ(x, 252);
  EXPECT_GT(y, top) << "the knob follows";
  EXPECT_LE(y, 156);
  ASSERT_TRUE(CloseAll());
}

// The cursor's first row by where the last species stands: the third of 30
// on row 3; the 20th on the top row; the 28th with the list at its end,
// entry 24 on top; and a list of 7 shows every row with no scroll bar.
struct StartCase {
  const char *name;
  u32 last;
  std::vector<u32> known;
  u32 count, scroll, cursor;
  bool bar;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class VoskzuvListStart : public VoskzuvList, public testing::WithParamInterface<StartCase> {};

TEST_P(VoskzuvListStart, TheCursorStartsOnTheLastSpecies) {
  const StartCase &c = GetParam();
  NationalTo(c.count, c.known);
  m2test::Seen(Save(), c.last);
  VoskZuv_SetLastSpecies(Save(), c.last);
  Open();
  VoskzuvListWork *l = List();
  EXPECT_EQ(l->param->count, c.count);
  EXPECT_EQ(l->shownRows, std::min(c.count, 7u));
  EXPECT_EQ(FrameList_GetScroll(l->frameList), c.scroll);
  EXPECT_EQ(FrameList_GetCursor(l->frameList), c.cursor);
  EXPECT_EQ(SelectedSpecies(), c.last);
  EXPECT_EQ(VoskzuvListObj_IsVisible(l, VOSKZUV_LIST_ACT_KNOB), c.bar);
  EXPECT_EQ(VoskzuvListObj_IsVisible(l, VOSKZUV_LIST_ACT_RAIL), c.bar);
  ASSERT_TRUE(CloseAll());
}

INSTANTIATE_TEST_SUITE_P(Rows, VoskzuvListStart,
                         testing::Values(StartCase{"third_of_30", 3, {}, 30, 0, 2, true},
                                         StartCase{"twentieth_of_30", 20, {}, 30, 19, 0, true},
                                         StartCase{"twenty_eighth_of_30", 28, {}, 30, 23, 4, true},
                                         StartCase{"third_of_7", 3, {1, 2, 3}, 7, 0, 2, false}),
                         [](const testing::TestParamInfo<StartCase> &i) { return std::string(i.param.name); });

// Three rows, species 3 the only known one: touching row 5, past the list's
// end, does nothing, nor does touching or pressing A on an unseen row;
// touching row 3 chooses species 3.
TEST_F(VoskzuvList, OnlyAKnownRowIsChosenByTouch) {
  NationalTo(3, {3});
  Open();
  VoskzuvListWork *l = List();
  ASSERT_EQ(l->param->count, 3u);
  EXPECT_FALSE(VoskzuvListObj_IsVisible(l, VOSKZUV_LIST_ACT_KNOB));
  struct Inert {
    const char *name;
    u32 key;
    int row;  // touched, from 1; 0 for the key
  } inert[] = {{"row 5 touched", 0, 5}, {"row 1 touched, unseen", 0, 1}, {"A on row 2, unseen", KEY_A, 0}};
  for (const Inert &c : inert) {
    SCOPED_TRACE(c.name);
    if (c.key == KEY_A) {
      // The first key after a touch only brings the cursor back.
      for (int n = 0; n < 3 && FrameList_GetCursor(l->frameList) != 1; n++) {
        Press(KEY_UP);
        Settle();
      }
      ASSERT_EQ(FrameList_GetCursor(l->frameList), 1u);
      Press(KEY_A);
    } else {
      Touch(120, 24 * c.row - 12);
    }
    for (int n = 0; n < 8; n++) Frame();
    EXPECT_EQ(l->seq, VOSKZUV_LIST_SEQ_LIST);
    EXPECT_EQ(l->param->result, 0u);
    EXPECT_EQ(VoskZuv_GetLastSpecies(Save()), 3u);
  }
  Touch(120, 24 * 3 - 12);
  EXPECT_EQ(l->seq, VOSKZUV_LIST_SEQ_DECIDE);
  EXPECT_EQ(l->param->result, 3u);
  EXPECT_EQ(FrameList_GetCursor(l->frameList), 2u);
  VoskzuvDetailParam *d = UntilDetail();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->list[d->index], 3u);
  ASSERT_TRUE(CloseAll());
}

// Icons leave at the top edge: one moved to y -15 stays, at -16 it goes.
TEST_F(VoskzuvList, AnIconAtTheTopEdgeIsHiddenAtMinusSixteen) {
  Open();
  VoskzuvListWork *l = List();
  u32 top = 0;
  for (u32 a = VOSKZUV_LIST_ACT_ICON_MAIN; a < VOSKZUV_LIST_ACT_ICON_SUB; a++) {
    s16 x, y;
    VoskzuvListObj_GetPos(l, a, &x, &y, 0);
    if (VoskzuvListObj_IsVisible(l, a) && y == 8) top = a;
  }
  ASSERT_NE(top, 0u) << "row 1's icon at y 8";
  VoskzuvListObj_ScrollIcons(l, -23);
  EXPECT_TRUE(VoskzuvListObj_IsVisible(l, top)) << "at -15";
  VoskzuvListObj_ScrollIcons(l, -1);
  EXPECT_FALSE(VoskzuvListObj_IsVisible(l, top)) << "at -16";
  ASSERT_TRUE(CloseAll());
}

// The upper screen's blend by scan line: the coefficients the H-blank
// writes for the line about to be drawn; the V-blank's lines prepare line 0.
u16 LineBlend(int vcount) {
  SIM_VCountPin(vcount);
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  QJL_HBlankTCBUpdate();
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  SIM_VCountPin(-1);
  return GXi_Reg16(GX_REG_SUB + GX_REG_BLDALPHA);
}

TEST_F(VoskzuvList, TheUpperScreensBlendGrowsDownTheLines) {
  Open();
  struct Line {
    u32 line, first, second;
  } lines[] = {{0, 4, 12},   {71, 4, 12},  {72, 6, 10},  {95, 6, 10},  {96, 8, 8},   {119, 8, 8},
               {120, 9, 7},  {143, 9, 7},  {144, 10, 6}, {167, 10, 6}, {168, 11, 5}, {191, 11, 5}};
  for (const Line &c : lines)
    EXPECT_EQ(LineBlend(c.line == 0 ? 191 : (int)c.line - 1), c.first | c.second << 8) << "line " << c.line;
  for (int vblank : {192, 230, 262}) EXPECT_EQ(LineBlend(vblank), 4 | 12 << 8) << "count " << vblank;
  ASSERT_TRUE(CloseAll());
}

// The mode inputs with the habitat list enabled: Select changes the mode by
// the one in force; the three mode buttons set theirs; each waits for its
// button before the list ends with its result. Refused ones do nothing.
struct ModeCase {
  const char *name;
  bool national;
  bool habitat;
  u32 mode;
  u32 key;
  int touchX;  // on the bar, or -1
  u32 result, newMode, actor, sequence;  // result 99: refused
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class VoskzuvListMode : public VoskzuvList, public testing::WithParamInterface<ModeCase> {};

TEST_P(VoskzuvListMode, TheModeInputsSetTheModeAndTheResult) {
  const ModeCase &c = GetParam();
  if (c.national) VoskZuv_SetNationalObtained(Save());
  if (c.habitat) VoskZuv_EnableHabitatList(Save());
  m2test::SetMode(Save(), c.mode);
  Open();
  m2test::gSounds.clear();
  if (c.touchX >= 0) Touch(c.touchX, 180);
  else Press(c.key);
  if (c.result == 99) {
    for (int n = 0; n < 8; n++) Frame();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->seq, VOSKZUV_LIST_SEQ_LIST);
    EXPECT_EQ(VoskZuv_GetMode(Save()), c.mode);
  } else {
    const Ending e = UntilListEnds();
    EXPECT_EQ(e.result, c.result);
    EXPECT_EQ(e.actor, c.actor);
    EXPECT_EQ(e.sequence, c.sequence);
    EXPECT_EQ(VoskZuv_GetMode(Save()), c.newMode);
    EXPECT_TRUE(Played(1356));
  }
  ASSERT_TRUE(CloseAll());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, VoskzuvListMode,
    testing::Values(ModeCase{"select_national_to_habitat", true, true, 1, KEY_SELECT, -1, 5, 2, 11, 5},
                    ModeCase{"select_regional_to_national", true, true, 0, KEY_SELECT, -1, 2, 1, 11, 5},
                    ModeCase{"select_regional_to_habitat", false, true, 0, KEY_SELECT, -1, 5, 2, 11, 5},
                    ModeCase{"select_without_habitat_list", true, false, 1, KEY_SELECT, -1, 99, 1, 0, 0},
                    ModeCase{"regional_button", true, true, 1, 0, 140, 2, 0, 3, 42},
                    ModeCase{"national_button", true, true, 0, 0, 164, 2, 1, 4, 42},
                    ModeCase{"habitat_button", true, true, 1, 0, 188, 5, 2, 5, 42},
                    ModeCase{"regional_button_in_regional_mode", true, true, 0, 0, 140, 99, 0, 0, 0},
                    ModeCase{"national_button_without_national", false, true, 0, 0, 164, 99, 0, 0, 0}),
    [](const testing::TestParamInfo<ModeCase> &i) { return std::string(i.param.name); });

// Leaving the list: X and the close button close the index and the menu;
// B and the back button go back to the menu. Each waits for its button's
// press to end, and the index leaves no heap behind.
struct LeaveCase {
  const char *name;
  u32 key;
  int x, y;
  u32 result, actor, sequence;
  u16 sound;
  s32 outcome;
};

void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.name; }

class VoskzuvListLeave : public VoskzuvList, public testing::WithParamInterface<LeaveCase> {};

TEST_P(VoskzuvListLeave, TheListEndsAfterItsButton) {
  const LeaveCase &c = GetParam();
  Open();
  m2test::gSounds.clear();
  if (c.x >= 0) Touch(c.x, c.y);
  else Press(c.key);
  const Ending e = UntilListEnds();
  EXPECT_EQ(e.result, c.result);
  EXPECT_EQ(e.actor, c.actor);
  EXPECT_EQ(e.sequence, c.sequence);
  EXPECT_TRUE(Played(c.sound));
  for (int n = 0; Calling() && n < m2test::kBattleFrames; n++) Frame();
  ASSERT_FALSE(Calling()) << "the call never ended";
  EXPECT_EQ(call_.outcome, c.outcome);
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_HEAP));
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_LIST_HEAP));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, VoskzuvListLeave,
    testing::Values(LeaveCase{"x", KEY_X, -1, 0, 1, 7, 8, 1366, FPL_RESULT_CLOSE_MENU},
                    LeaveCase{"close_button", 0, 232, 180, 1, 7, 8, 1366, FPL_RESULT_CLOSE_MENU},
                    LeaveCase{"b", KEY_B, -1, 0, 0, 6, 9, 1361, FPL_RESULT_BACK_TO_MENU},
                    LeaveCase{"back_button", 0, 212, 184, 0, 6, 9, 1361, FPL_RESULT_BACK_TO_MENU}),
    [](const testing::TestParamInfo<LeaveCase> &i) { return std::string(i.param.name); });

}  // namespace voskzuv_list_test
