// The detail's form page, opened by the field's menu on the index's detail
// (start mode 5) over the kit's saved index with each case's seen variants:
// the entries gathered for a species (one, both colours, both sexes, forms,
// a list past 64), the slide of the single view and the shown variant it
// records, the comparison opened, swapped and closed, the compared entry
// stepped by the form bar and picked on the slider, playing and turning
// the sprites, and the return to the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/mcss.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_form.h"
#include "m2_test.h"
#include "voskzuv_fixture.h"

namespace voskzuv_detail_form_test {

using namespace QZ_NS;

// The kit's bars (y 168): General return 204; the form bar's next entry 64,
// previous entry 8, select 36, return 204. The places' x: single view 128,
// before a slide from the left 64 or the right 192, compared 96 and 176.
constexpr int kBarY = 170, kReturnX = 204, kFormNextX = 64, kFormPrevX = 8, kSelectX = 36;
constexpr float kSingleX = 128, kRightX = 192, kCurX = 96, kOtherX = 176;
constexpr u16 kSliderSound = 1605;

struct Variant {
  u32 sex, rare, form;
};

// Species 1: both sexes, species 2 male only, species 3 three forms and no
// sex.
void SetVariants(VoskZuvSave *z, u32 species, const std::vector<Variant> &seen, Variant shown) {
  for (auto &bits : z->seenBits) bits[(species - 1) / 8] &= (u8)~(1u << ((species - 1) % 8));
  std::memset(z->formSeenBits, 0, sizeof z->formSeenBits);
  const s32 first = getIndexVoskelWithForms(species);
  for (const Variant &v : seen) {
    if (first >= 0) {
      const u32 k = (u32)first + v.form;
      z->formSeenBits[v.rare][k / 8] |= (u8)(1u << (k % 8));
      m2test::Seen(z, species);
    } else {
      VoskZuv_SetSeenSex(z, species, v.sex, v.rare);
    }
  }
  addToZuv(z, species, shown.sex, shown.rare, shown.form);
}

bool Played(u16 sound) {
  return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), sound) != m2test::gSounds.end();
}

class FormPage : public m2test::VoskzuvFieldCall {
 protected:
  VoskzuvDetailFormWork *Page() {
    VoskzuvDetailWork *d = Detail();
    if (!d || !d->page || d->page->funcs != &VOSKZUV_DETAIL_FORM_PROC_FUNCS) return nullptr;
    return (VoskzuvDetailFormWork *)d->page->work;
  }
  // Frames until the page takes input in `mode` with no press or motion.
  VoskzuvDetailFormWork *UntilInput(u32 mode = VOSKZUV_DETAIL_FORM_SINGLE) {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      VoskzuvDetailFormWork *w = Page();
      if (w && Detail()->page->seq == 5 && w->mode == mode && w->inputEnabled && !w->selectRunning &&
          w->pressedButton == VOSKZUV_DETAIL_FORM_NO_BUTTON && w->slideState == VOSKZUV_DETAIL_FORM_SLIDE_IDLE &&
          Detail()->touchbar->active && !Detail()->touchbar->bar->lock)
        return w;
      Frame();
    }
    return nullptr;
  }
  VoskzuvDetailFormWork *OpenOn(u32 species) {
    VoskZuv_SetLastSpecies(Save(), species);
    Call(5);
    return UntilInput();
  }
  // Species 1 seen as male, male in the variant colour and female.
  VoskzuvDetailFormWork *OpenThree() {
    SetVariants(Save(), 1, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, 0});
    return OpenOn(1);
  }
  static float X(const VoskzuvDetailFormWork *w, u32 slot) {
    VoskzuvDetailFormPlace p{-1, -1, -1};
    VoskzuvDetailForm_GetSpritePosF32(w, slot, &p);
    return p.x;
  }
  VoskzuvDetailFormWork *Compare(VoskzuvDetailFormWork *w) {
    Press(KEY_A);
    return UntilInput(VOSKZUV_DETAIL_FORM_COMPARING) == w ? w : nullptr;
  }
  // The form bar's return closes the comparison; X then closes the index.
  bool CloseFromComparison(VoskzuvDetailFormWork *w) {
    Touch(kReturnX + 4, kBarY);
    return UntilInput() == w && CloseAll();
  }
  Variant Shown(u32 species) {
    Variant v{};
    VoskZuv_GetShownSexRareForm(Save(), species, &v.sex, &v.rare, &v.form, VOSKZUV_DETAIL_HEAP);
    return v;
  }
};

// The entries of a species in list order; the counts on the page.
TEST_F(FormPage, GathersTheSeenVariantsInListOrder) {
  struct Entry {
    u32 kind, colour, group;
  };
  struct Case {
    const char *name;
    u32 species;
    std::vector<Variant> seen;
    Variant shown;
    std::vector<Entry> entries;
    u16 cur, groups, colours;
  } cases[] = {
      {"one entry", 2, {{0, 0, 0}}, {0, 0, 0}, {{1, 1, 0}}, 0, 1, 0},
      {"both colours, normal first", 1, {{0, 0, 0}, {0, 1, 0}}, {0, 1, 0}, {{1, 1, 0}, {1, 2, 0}}, 1, 1, 1},
      {"both sexes", 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 1, 0}, {{1, 1, 0}, {1, 1, 1}, {1, 2, 1}}, 2, 2, 1},
      {"three forms, one in both colours", 3, {{2, 0, 0}, {2, 0, 1}, {2, 1, 1}, {2, 0, 2}}, {2, 0, 2},
       {{2, 1, 0}, {2, 1, 1}, {2, 2, 1}, {2, 1, 2}}, 3, 3, 1},
      {"the shown variant counts unseen", 1, {{0, 0, 0}}, {1, 0, 0}, {{1, 1, 0}, {1, 1, 1}}, 1, 2, 0},
      {"a shown sex the species lacks, nothing seen", 2, {}, {1, 0, 0}, {{1, 1, 0}}, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m2test::LoadKitIndex(gd_);
    SetVariants(Save(), c.species, c.seen, c.shown);
    VoskzuvDetailFormWork *w = OpenOn(c.species);
    ASSERT_NE(w, nullptr) << "the form page never took input";
    ASSERT_EQ(w->entryCount, c.entries.size());
    for (size_t i = 0; i < c.entries.size(); i++) {
      EXPECT_EQ(w->entries[i].kind, c.entries[i].kind) << i;
      EXPECT_EQ(w->entries[i].colour, c.entries[i].colour) << i;
      EXPECT_EQ(w->entries[i].group, c.entries[i].group) << i;
    }
    EXPECT_EQ(w->curEntry, c.cur);
    EXPECT_EQ(w->nextEntry, (c.cur + 1) % c.entries.size());
    EXPECT_EQ(w->groupCount, c.groups);
    EXPECT_EQ(w->colourCount, c.colours);
    const bool arrows = c.entries.size() > 1;
    for (u32 b : {VOSKZUV_DETAIL_FORM_ARROW_NEXT, VOSKZUV_DETAIL_FORM_ARROW_PREV})
      EXPECT_EQ(ClActor_IsVisible(w->buttons[b].actor), arrows) << b;
    ASSERT_TRUE(CloseAll());
  }
}

// A form list longer than the page's list keeps the first 64 variants.
TEST_F(FormPage, AChainPast64EntriesIsCapped) {
  u32 size = 0;
  auto *rows = (u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "voskzuv_savedata_voskelFormList", &size);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows[0], 3u) << "species 3's row comes first";
  rows[1] = 40;
  VoskZuvSave *z = Save();
  std::memset(z->formSeenBits, 0xFF, sizeof z->formSeenBits);
  addToZuv(z, 3, 2, 0, 0);
  VoskzuvDetailFormWork *w = OpenOn(3);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->entryCount, VOSKZUV_DETAIL_FORM_ENTRIES);
  EXPECT_EQ(w->curEntry, 0u);
  EXPECT_EQ(w->entries[63].form, 31u);
  EXPECT_EQ(w->entries[63].colour, (u32)VOSKZUV_DETAIL_FORM_RARE);
  ASSERT_TRUE(CloseAll());
}

// One entry: A and a touch above the bar open nothing; the arrows are
// hidden and the bar's return leaves the detail for the list.
TEST_F(FormPage, OneEntryOpensNothingAndReturnGoesToTheList) {
  SetVariants(Save(), 2, {{0, 0, 0}}, {0, 0, 0});
  VoskzuvDetailFormWork *w = OpenOn(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Detail()->page->funcs, &VOSKZUV_DETAIL_FORM_PROC_FUNCS);
  EXPECT_EQ(((VoskzuvDetailParam *)Index()->subParam)->page, 4u);
  Press(KEY_A);
  Touch(128, 100);
  for (int n = 0; n < 4; n++) Frame();
  EXPECT_EQ(w->mode, (u32)VOSKZUV_DETAIL_FORM_SINGLE);
  Touch(kReturnX + 4, kBarY);
  EXPECT_EQ(UntilDetailEnds(), 2u);
  ASSERT_TRUE(UntilList());
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP));
  ASSERT_TRUE(CloseAll());
}

// L slides the following entry in from the right, 2 pixels a frame, and
// records it as shown; R slides the preceding one in from the left.
TEST_F(FormPage, ArrowsSlideToAnotherEntryAndRecordIt) {
  VoskzuvDetailFormWork *w = OpenThree();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->sprites[0].mcss, nullptr);
  EXPECT_EQ(X(w, 0), kSingleX);
  Frame(KEY_L);
  EXPECT_EQ(w->mode, (u32)VOSKZUV_DETAIL_FORM_SLIDING);
  EXPECT_EQ(w->nextEntry, 1u);
  ASSERT_NE(w->sprites[2].mcss, nullptr);
  const float start = X(w, 2);
  EXPECT_LT(start, kRightX) << "the first frame moved it";
  Frame();
  EXPECT_FLOAT_EQ(X(w, 2), start - 2);
  ASSERT_EQ(UntilInput(), w);
  EXPECT_EQ(w->curEntry, 1u);
  EXPECT_EQ(X(w, 0), kSingleX);
  EXPECT_EQ(w->nextEntry, 2u);
  const Variant s = Shown(1);
  EXPECT_EQ(s.sex, 0u);
  EXPECT_EQ(s.rare, 1u) << "the variant colour is shown now";

  Frame(KEY_R);
  EXPECT_EQ(w->slideDir, 0u);
  EXPECT_EQ(w->nextEntry, 0u);
  ASSERT_EQ(UntilInput(), w);
  EXPECT_EQ(w->curEntry, 0u);
  EXPECT_EQ(Shown(1).rare, 0u);
  ASSERT_TRUE(CloseAll());
}

// A opens the comparison: both sprites move to their places, the form bar
// comes, and the slider shows over the two other entries. The form bar's
// entry arrows step the compared entry past the chosen one; select swaps
// them in 32 frames and unlocks the bar only after both the swap and the
// press; return closes the comparison.
TEST_F(FormPage, TheComparisonOpensStepsSwapsAndCloses) {
  VoskzuvDetailFormWork *w = OpenThree();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Compare(w), w);
  EXPECT_EQ(X(w, 0), kCurX);
  EXPECT_EQ(X(w, 2), kOtherX);
  EXPECT_EQ(Detail()->touchbar->type, (u32)VOSKZUV_DETAIL_TOUCHBAR_FORM);
  EXPECT_TRUE(ClActor_IsVisible(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB]));
  s16 x = 0, y = 0;
  ClActor_GetPos(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB], &x, &y);
  EXPECT_EQ(x, 156);
  EXPECT_EQ(y, 48);
  EXPECT_FALSE(ClActor_IsVisible(w->buttons[VOSKZUV_DETAIL_FORM_ARROW_NEXT].actor));

  struct Step {
    int x;
    u16 next;
    s16 knob;
  } steps[] = {{kFormNextX, 2, 220}, {kFormNextX, 1, 156}, {kFormPrevX, 2, 220}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.x);
    Touch(s.x + 4, kBarY);
    ASSERT_EQ(UntilInput(VOSKZUV_DETAIL_FORM_COMPARING), w);
    EXPECT_EQ(w->nextEntry, s.next);
    EXPECT_NE(w->nextEntry, w->curEntry);
    ClActor_GetPos(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB], &x, &y);
    EXPECT_EQ(x, s.knob);
  }

  Touch(kSelectX + 4, kBarY);
  int frames = 0;
  while (w->mode != VOSKZUV_DETAIL_FORM_SWAPPING && frames++ < 8) Frame();
  ASSERT_EQ(w->mode, (u32)VOSKZUV_DETAIL_FORM_SWAPPING);
  frames = 0;
  bool lockedAfterTheDecision = false;
  while (w->mode == VOSKZUV_DETAIL_FORM_SWAPPING && frames < 64) {
    Frame();
    frames++;
    if (w->mode == VOSKZUV_DETAIL_FORM_SWAPPING && w->selectDecided)
      lockedAfterTheDecision = Detail()->touchbar->bar->lock != 0;
  }
  EXPECT_EQ(frames, 32) << "the swap's frames";
  EXPECT_TRUE(lockedAfterTheDecision) << "the press ended first; the bar waits for the swap";
  EXPECT_EQ(w->curEntry, 2u);
  EXPECT_EQ(w->nextEntry, 0u);
  EXPECT_EQ(X(w, 0), kCurX);
  EXPECT_EQ(X(w, 2), kOtherX);
  const Variant s = Shown(1);
  EXPECT_EQ(s.sex, 1u) << "the female is shown now";
  ASSERT_EQ(UntilInput(VOSKZUV_DETAIL_FORM_COMPARING), w);
  EXPECT_EQ(w->selectPending, 0u);

  Touch(kReturnX + 4, kBarY);
  ASSERT_EQ(UntilInput(), w);
  EXPECT_EQ(X(w, 0), kSingleX);
  EXPECT_EQ(Detail()->touchbar->type, (u32)VOSKZUV_DETAIL_TOUCHBAR_GENERAL);
  EXPECT_TRUE(ClActor_IsVisible(w->buttons[VOSKZUV_DETAIL_FORM_ARROW_NEXT].actor));
  ASSERT_TRUE(CloseAll());
}

// In the comparison the form bar's species arrows skip creatures with
// fewer than two entries, and do nothing when no other has two.
TEST_F(FormPage, ComparingStepsOnlyToCreaturesWithTwoEntries) {
  constexpr int kNextSpeciesX = 120;
  struct Case {
    const char *name;
    bool fourHasTwo;
    u16 species;
  } cases[] = {{"none has two", false, 1}, {"species 4 has two", true, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m2test::LoadKitIndex(gd_);
    if (c.fourHasTwo) VoskZuv_SetSeenSex(Save(), 4, 0, TRUE);
    VoskzuvDetailFormWork *w = OpenThree();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Compare(w), w);
    Touch(kNextSpeciesX + 4, kBarY);
    ASSERT_EQ(UntilInput(VOSKZUV_DETAIL_FORM_COMPARING), w);
    EXPECT_EQ(VoskzuvDetailCommon_GetSpecies(Detail()->common), c.species);
    EXPECT_EQ(w->entryCount, c.fourHasTwo ? 2u : 3u);
    ASSERT_TRUE(CloseFromComparison(w));
  }
}

// With two entries the form bar's entry arrows do nothing.
TEST_F(FormPage, EntryArrowsNeedThreeEntries) {
  SetVariants(Save(), 1, {{0, 0, 0}, {0, 1, 0}}, {0, 0, 0});
  VoskzuvDetailFormWork *w = OpenOn(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Compare(w), w);
  EXPECT_FALSE(ClActor_IsVisible(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB])) << "no slider for one other entry";
  for (int x : {kFormNextX, kFormPrevX}) {
    Touch(x + 4, kBarY);
    ASSERT_EQ(UntilInput(VOSKZUV_DETAIL_FORM_COMPARING), w);
    EXPECT_EQ(w->nextEntry, 1u);
  }
  ASSERT_TRUE(CloseFromComparison(w));
}

// The slider: three entries make two spans; 156 picks the first other
// entry and 220 the second, a drag past the track keeps the knob at 220,
// and a touch at x 232 or y 64 starts nothing.
TEST_F(FormPage, TheSliderPicksTheComparedEntry) {
  s32 start = 0, mid = 0, end = 0;
  const s32 spans[3][3] = {{156, 156, 177}, {177, 187, 199}, {199, 220, 221}};
  for (u32 i = 0; i < 3; i++) {
    VoskzuvDetailForm_GetSliderSpan(3, i, &start, &mid, &end);
    EXPECT_EQ(start, spans[i][0]) << i;
    EXPECT_EQ(mid, spans[i][1]) << i;
    EXPECT_EQ(end, spans[i][2]) << i;
  }
  VoskzuvDetailFormWork *w = OpenThree();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Compare(w), w);
  ASSERT_EQ(w->nextEntry, 1u);
  for (auto [x, y] : {std::pair{232, 48}, std::pair{180, 64}}) {
    Touch(x, y);
    EXPECT_FALSE(w->dragging) << x << ", " << y;
  }
  m2test::gSounds.clear();
  Frame(0, 220, 48);
  EXPECT_TRUE(w->dragging);
  EXPECT_EQ(w->nextEntry, 2u);
  EXPECT_TRUE(Played(kSliderSound));
  EXPECT_FALSE(Detail()->touchbar->active);
  Frame(0, 250, 50);
  s16 x = 0, y = 0;
  ClActor_GetPos(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB], &x, &y);
  EXPECT_EQ(x, 220);
  EXPECT_EQ(w->nextEntry, 2u);
  Frame(0, 156, 50);
  EXPECT_EQ(w->nextEntry, 1u);
  ClActor_GetPos(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB], &x, &y);
  EXPECT_EQ(x, 156);
  Frame();
  EXPECT_FALSE(w->dragging);
  EXPECT_TRUE(Detail()->touchbar->active);
  ASSERT_TRUE(CloseFromComparison(w));
}

// Play makes every sprite of both entries and runs each animation twice,
// to rest paused; Select turns to the back views.
TEST_F(FormPage, PlayRunsTwiceAndSelectTurns) {
  VoskzuvDetailFormWork *w = OpenThree();
  ASSERT_NE(w, nullptr);
  Frame(KEY_START);
  for (u32 slot = 0; slot < 4; slot++) EXPECT_NE(w->sprites[slot].mcss, nullptr) << slot;
  EXPECT_FALSE(MCSS_IsPaused(w->sprites[0].mcss));
  for (int n = 0; n < m2test::kBattleFrames && !MCSS_IsPaused(w->sprites[0].mcss); n++) Frame();
  EXPECT_TRUE(MCSS_IsPaused(w->sprites[0].mcss));
  EXPECT_EQ(w->sprites[0].anim->plays, 2u);
  ASSERT_EQ(UntilInput(), w);
  Frame(KEY_SELECT);
  EXPECT_EQ(w->facingFront, 0u);
  EXPECT_TRUE(MCSS_IsHidden(w->sprites[0].mcss));
  EXPECT_FALSE(MCSS_IsHidden(w->sprites[1].mcss));
  // Species 1's back view has its own places, 8 further right.
  EXPECT_EQ(X(w, 1), kSingleX + 8);
  ASSERT_TRUE(CloseAll());
}

}  // namespace voskzuv_detail_form_test
