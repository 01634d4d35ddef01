// The status screen's ribbon page through the real screen: the list of a
// creature's ribbons with each category's numbers, the scroll limits with
// 80 ribbons, the keys and the stylus in the detail, the glide, and the
// detail's name, text and icon.
#include <vector>

#include "vstatus_fixture.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/vsta_ribbon.h"
#include "m2/vstatus.h"

namespace vstatus_ribbon_test {

class VStatusRibbonPage : public m2test::VStatusScreenTest {
 protected:
  static std::vector<u32> Ribbons(std::vector<u32> numbers) {
    std::vector<u32> p;
    for (u32 r : numbers) p.push_back(QZ_NS::Ribbon_GetData(r, 0));  // the kit's flag of ribbon r
    return p;
  }
  QZ_NS::VStaRibbonWork *Page(QZ_NS::VStatusWork *w) { return w->ribbon; }
  static constexpr int kRowX = 40;
};

// No ribbons, a few and all 80: the list in ribbon order with numbers
// counted per category from the category's first, the scroll's limit, and
// a page with nothing on it ignores A.
TEST_F(VStatusRibbonPage, TheListCountsEachCategoryAndBoundsTheScroll) {
  using namespace QZ_NS;
  std::vector<u32> all;
  for (u32 r = 0; r < 80; r++) all.push_back(r);
  struct Case {
    std::vector<u32> ribbons;
    u32 maxScroll;
    std::vector<u8> numbers;  // of the first entries
  } cases[] = {{{}, 0, {}}, {{0, 2, 5, 7}, 0, {1, 10, 2, 11}}, {all, 1776, {1, 1, 10, 20, 30, 2, 2, 11}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ribbons.size() << " ribbons");
    Add(4, Ribbons(c.ribbons));
    VStatusParam p;
    Open(&p, (u8)(VoskParty_GetVskCount(GameData_GetParty(gd_)) - 1), VSTATUS_PAGE_RIBBON);
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    VStaRibbonWork *r = Page(w);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(w->shownPage, (u32)VSTATUS_PAGE_RIBBON);
    EXPECT_EQ(w->hasRibbon, c.ribbons.empty() ? 0u : 1u);
    ASSERT_EQ(r->ribbonCount, c.ribbons.size());
    for (size_t i = 0; i < c.numbers.size(); i++) {
      EXPECT_EQ(r->list[i].ribbon, c.ribbons[i]) << i;
      EXPECT_EQ(r->list[i].number, c.numbers[i]) << i;
    }
    VStaRibbon_Scroll(r, 24);
    for (int i = 0; i < 200; i++) VStaRibbon_Scroll(r, 24);
    EXPECT_EQ(r->scrollY, c.maxScroll);
    VStaRibbon_Scroll(r, -5000);
    EXPECT_EQ(r->scrollY, c.maxScroll > 24 ? c.maxScroll - 24 : 0u) << "a step is at most one row";
    r->scrollY = 0;
    Frame(KEY_A);
    EXPECT_EQ(w->inputEnabled, c.ribbons.empty() ? 1u : 0u) << "A opens the detail only with ribbons";
    if (!c.ribbons.empty()) {
      Frame(KEY_B);
      EXPECT_EQ(w->inputEnabled, 1u);
    }
    Frame(KEY_B);
    ASSERT_TRUE(Gone());
  }
}

// A ribbon number past the data reads as nothing.
TEST_F(VStatusRibbonPage, ARibbonPastTheDataReadsNothing) {
  using namespace QZ_NS;
  for (u32 field = 0; field <= 6; field++) EXPECT_EQ(Ribbon_GetData(80, field), 0u) << field;
  EXPECT_EQ(Ribbon_GetData(3, 6), 0u);
  EXPECT_EQ(Ribbon_GetData(3, 0), 28u) << "the kit's fourth ribbon flag";
  EXPECT_EQ(Ribbon_GetDescription(3), 83u);
  EXPECT_EQ(Ribbon_GetDescription(200), 0u);
}

// With 80 ribbons: A shows the first row's ribbon once its text is
// printed; Down walks the ring and scrolls the list to its end, where Down
// stops; Up comes back; B gives the input back.
TEST_F(VStatusRibbonPage, TheKeysWalkTheListToBothEndsInTheDetail) {
  using namespace QZ_NS;
  std::vector<u32> all;
  for (u32 r = 0; r < 80; r++) all.push_back(r);
  Add(4, Ribbons(all));
  VStatusParam p;
  Open(&p, 0, VSTATUS_PAGE_RIBBON);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  VStaRibbonWork *r = Page(w);
  Frame(KEY_A);
  EXPECT_EQ(r->selectedEntry, 0u);
  for (int f = 0; f < 30 && r->detailPending; f++) Lift();
  EXPECT_EQ(r->detailShown, 1u);
  EXPECT_NE(r->iconActor, nullptr) << "the icon on the upper screen";
  for (int i = 0; i < 100; i++) {
    Frame(KEY_DOWN);
    for (int f = 0; f < 2 || (f < 30 && r->detailPending); f++) Lift();
  }
  EXPECT_EQ(r->selectedEntry, 79u);
  EXPECT_EQ(r->scrollY, 1776u);
  for (int i = 0; i < 79; i++) {
    Frame(KEY_UP);
    for (int f = 0; f < 2 || (f < 30 && r->detailPending); f++) Lift();
  }
  EXPECT_EQ(r->selectedEntry, 0u);
  EXPECT_EQ(r->scrollY, 0u);
  Frame(KEY_UP);
  EXPECT_EQ(r->selectedEntry, 0u) << "Up on the first does nothing";
  Frame(KEY_B);
  EXPECT_EQ(w->inputEnabled, 1u);
  EXPECT_EQ(r->selectedEntry, (u8)VSTA_RIBBON_NONE);
  for (int f = 0; f < 3; f++) Lift();
  EXPECT_EQ(r->detailShown, 0u);
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
}

// The stylus: a touch on a row opens its detail, a drag scrolls by the
// stylus' travel, and after the lift the list glides on, slowing by one
// each frame until it stops.
TEST_F(VStatusRibbonPage, ADragScrollsAndTheListGlidesAfterTheLift) {
  using namespace QZ_NS;
  std::vector<u32> all;
  for (u32 r = 0; r < 80; r++) all.push_back(r);
  Add(4, Ribbons(all));
  VStatusParam p;
  Open(&p, 0, VSTATUS_PAGE_RIBBON);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  VStaRibbonWork *r = Page(w);
  Frame(0, kRowX, 8 + 24 * 2 + 4);  // the third row
  EXPECT_EQ(w->inputEnabled, 0u);
  EXPECT_EQ(r->selectedEntry, 2u);
  EXPECT_EQ(r->dragging, 1);
  for (int f = 0; f < 30 && r->detailPending; f++) Frame(0, kRowX, 60);
  int y = 60;
  for (int i = 0; i < 5; i++) Frame(0, kRowX, y -= 10);
  EXPECT_EQ(r->scrollY, 50u) << "the stylus travelled 50 pixels up";
  EXPECT_EQ(r->flingSpeed, 20);
  std::vector<u32> glide;
  for (int f = 0; f < 25; f++) {
    Lift();
    glide.push_back(r->scrollY);
  }
  EXPECT_EQ(r->flingSpeed, 0);
  EXPECT_EQ(r->dragging, 0);
  // 19/2 + 18/2 + ... + 0/2: 90 more pixels.
  EXPECT_EQ(glide[0], 59u);
  EXPECT_EQ(glide.back(), 140u);
  // Touching another row in the detail switches to it.
  const s32 rowY = VStaRibbon_GetRowY(r, 8);
  Frame(0, kRowX, rowY + 4);
  EXPECT_EQ(r->selectedEntry, r->rows[8].entry);
  Lift();
  Frame(KEY_B);
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
}

}  // namespace vstatus_ribbon_test
