// The berry tag over the field: a field task fills the bag with berries,
// opens the tag through the field's launcher as the bag's flow does, and
// reads the list position back; the engine's start and frame loop run it
// and the frame hook holds the player's keys.
#include <algorithm>
#include <functional>
#include <vector>

#include "f/bag.h"
#include "f/berry_tag.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/save_data.h"
#include "f/services.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "fkit.h"
#include "g3_seen.h"
#include "field_child_fixture.h"

using namespace QZ_NS;

namespace f_berry_tag_test {

struct Env {
  std::vector<u8> berries;  // berry numbers in the bag
  u8 shown = 0;
  u8 scroll = 0, cursor = 0;
  BerryTagData *data = nullptr;
  bool ended = false;
};
Env gEnv;

BOOL TagTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    Bag *bag = SaveData_GetBag(fs->saveData);
    gEnv.data = BerryTagData_Alloc(HEAP_FIELD);
    BerryTagData_Add(gEnv.data, Item_ForBerryNumber(gEnv.shown), TRUE);
    for (u8 b : gEnv.berries) {
      Bag_TryAddItem(bag, Item_ForBerryNumber(b), 2, HEAP_FIELD);
      BerryTagData_Add(gEnv.data, Item_ForBerryNumber(b), FALSE);
    }
    BerryTagData_SetScroll(gEnv.data, gEnv.scroll, gEnv.cursor, (u8)(gEnv.berries.size() + 3));
    FieldSystem_OpenBerryTag(fs, gEnv.data);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gEnv.ended = true;
  return TRUE;
}

BerryTag *Running(int **state) {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != BerryTag_Init || child->state != 2 || !child->data) return nullptr;
  *state = &child->subState;
  return (BerryTag *)child->data;
}

// The player: the keys to hold in the tag's state; the finger, each frame.
using Player = std::function<u32(BerryTag *, int state)>;

class BerryTagScreen : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    for (u32 archive : {26u, 53u, 68u}) UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gEnv = Env{};
    states.clear();
  }
  void Run(const Player &player, const std::function<void(BerryTag *, int, TP_Point *)> &finger = nullptr) {
    PlayOverTheField(
        TagTask, &gEnv, &gEnv.ended,
        [&](u32) -> u32 {
          int *state = nullptr;
          BerryTag *tag = Running(&state);
          if (!tag) return 0;
          states.push_back(*state);
          if (finger) finger(tag, *state, &s_tpData);
          return player(tag, *state);
        },
        [] { s_tpData = {}; });
  }
  // How many frames in a row the tag stood in each state.
  std::vector<std::pair<int, u32>> Runs() const {
    std::vector<std::pair<int, u32>> r;
    for (int s : states)
      if (r.empty() || r.back().first != s)
        r.push_back({s, 1});
      else
        r.back().second++;
    return r;
  }
  std::vector<int> states;
};

// The corner the kit's berry gives: its flavour's point on the kit's
// bounds, the centre's base.
VEC_Fx16 KitCorner(u32 corner, u32 berry) {
  static const int kFlavour[16] = {0, 1, 2, -1, 4, 0, -1, 3, 4, -1, 2, 3, -1, 1, 2, 3};
  const auto b = fkit::KitBerryTagBounds(corner);
  const int f = kFlavour[corner];
  const int v = f < 0 ? 0 : fkit::KitBerryFlavours(berry)[f];
  if (v == 255) return {b[0], b[1], b[2]};
  return {(FX_fx16)(b[3] + v * b[6]), (FX_fx16)(b[4] + v * b[7]), (FX_fx16)(b[5] + v * b[8])};
}

// Up and down step through the listed berries, nine frames of cross-fade
// each, moving the bag's list; up on the lowest and down on the highest
// change nothing; B ends, the list position kept in the argument record.
TEST_F(BerryTagScreen, StepsThroughTheBagsBerriesAndMovesTheList) {
  gEnv.berries = {0, 2, 5};
  gEnv.shown = 2;
  gEnv.scroll = 0, gEnv.cursor = 5;
  // Down (to 5), down (nothing), up (to 2), up (to 0), up (nothing), B.
  const std::vector<u32> script = {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_UP, PAD_KEY_UP, PAD_KEY_UP, PAD_BUTTON_B};
  size_t next = 0;
  u32 wait = 0;
  std::vector<u8> shownAtInput;
  Run([&](BerryTag *tag, int state) -> u32 {
    if (state != BERRY_TAG_STATE_INPUT || next >= script.size()) return 0;
    // A few frames between presses, so a held key is one step.
    if (wait++ < 3) return 0;
    wait = 0;
    shownAtInput.push_back(tag->args->shownFirst);
    return script[next++];
  });
  ASSERT_TRUE(gEnv.ended);
  EXPECT_EQ(shownAtInput, (std::vector<u8>{2, 5, 5, 2, 0, 0}));
  EXPECT_EQ(gEnv.data->shownFirst, 0);
  // Down on row 5 with 6 rows moves the cursor (scroll + 9 is not below the
  // row count); both ups move it back.
  EXPECT_EQ(gEnv.data->scrollOffset, 0);
  EXPECT_EQ(gEnv.data->cursorPos, 4);
  u32 changes = 0;
  for (auto [s, n] : Runs())
    if (s == BERRY_TAG_STATE_CHANGE) {
      EXPECT_EQ(n, 9u);
      changes++;
    }
  EXPECT_EQ(changes, 3u);
  EXPECT_EQ(states.back(), BERRY_TAG_STATE_FADE_OUT);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BERRY_TAG), 0u);  // the heap is gone
  Heap_Free(gEnv.data);
}

// The list scrolls when the cursor stands on row 5 (down) or 3 (up) while
// there is more of it; a touch ends the tag.
TEST_F(BerryTagScreen, TheListScrollsPastRowsThreeAndFiveAndATouchEnds) {
  gEnv.berries = {1, 2, 3, 4, 6, 7, 8, 9};  // 11 rows
  gEnv.shown = 1;
  gEnv.scroll = 1, gEnv.cursor = 5;
  u32 step = 0, wait = 0;
  std::vector<std::pair<u8, u8>> positions;
  Run(
      [&](BerryTag *tag, int state) -> u32 {
        if (state != BERRY_TAG_STATE_INPUT || step >= 4 || wait++ < 3) return 0;
        wait = 0;
        positions.push_back({tag->args->scrollOffset, tag->args->cursorPos});
        return step++ < 2 ? PAD_KEY_DOWN : PAD_KEY_UP;
      },
      [&](BerryTag *, int state, TP_Point *touch) {
        if (state == BERRY_TAG_STATE_INPUT && step == 4 && wait++ > 3) *touch = {100, 100, 1, TP_VALIDITY_VALID};
      });
  ASSERT_TRUE(gEnv.ended);
  // Down: scroll 1 -> 2 (1 + 9 < 11), then 2 + 9 = 11 moves the cursor to
  // 6; up from 6 moves it to 5, then to 4 (row 3 is where scrolling back
  // starts).
  EXPECT_EQ(positions, (std::vector<std::pair<u8, u8>>{{1, 5}, {2, 5}, {2, 6}, {2, 5}}));
  EXPECT_EQ(gEnv.data->scrollOffset, 2);
  EXPECT_EQ(gEnv.data->cursorPos, 4);
  EXPECT_EQ(gEnv.data->shownFirst, 1);
  Heap_Free(gEnv.data);
}

// Holding down steps one berry every ten frames (one of input, nine of
// cross-fade), the bag's cursor moving with each step.
TEST_F(BerryTagScreen, HoldingDownStepsEveryTenFrames) {
  gEnv.berries = {0, 1, 2, 3};
  gEnv.shown = 0;
  gEnv.scroll = 0, gEnv.cursor = 3;
  std::vector<u32> changesAt;
  u32 frame = 0;
  int last = -1;
  Run([&](BerryTag *tag, int state) -> u32 {
    frame++;
    if (state == BERRY_TAG_STATE_CHANGE && last != BERRY_TAG_STATE_CHANGE) changesAt.push_back(frame);
    last = state;
    if (state == BERRY_TAG_STATE_FADE_OUT) return 0;
    return tag->args->shownFirst == 3 && state == BERRY_TAG_STATE_INPUT ? (u32)PAD_BUTTON_B : (u32)PAD_KEY_DOWN;
  });
  ASSERT_TRUE(gEnv.ended);
  ASSERT_EQ(changesAt.size(), 3u);
  EXPECT_EQ(changesAt[1] - changesAt[0], 10u);
  EXPECT_EQ(changesAt[2] - changesAt[1], 10u);
  EXPECT_EQ(gEnv.data->cursorPos, 6);
  EXPECT_EQ(gEnv.data->scrollOffset, 0);
  Heap_Free(gEnv.data);
}

// The graph grows from the origin to the berry's shape in four drawn
// frames and morphs to the next berry's the same way: three quarter steps
// and a snap onto the corners the bounds and flavours give.
TEST_F(BerryTagScreen, TheGraphReachesEachBerrysShape) {
  gEnv.berries = {0, 2};
  gEnv.shown = 0;
  std::vector<VEC_Fx16> afterOpen, afterChange;
  std::vector<ftest::G3Seen> drawn;
  u32 phase = 0, wait = 0;
  Run([&](BerryTag *tag, int state) -> u32 {
    if (state != BERRY_TAG_STATE_INPUT) return 0;
    if (phase == 0) {
      afterOpen.assign(tag->corners, tag->corners + BERRY_TAG_CORNERS);
      phase = 1;
      return PAD_KEY_DOWN;
    }
    if (phase == 1 && wait++ > 3) {
      afterChange.assign(tag->corners, tag->corners + BERRY_TAG_CORNERS);
      ftest::G3SeenMessages().clear();
      phase = 2;
      return 0;
    }
    if (phase == 2) {
      drawn = ftest::G3SeenMessages();
      phase = 3;
      return PAD_BUTTON_B;
    }
    return 0;
  });
  ASSERT_TRUE(gEnv.ended);
  ASSERT_EQ(afterOpen.size(), 16u);
  ASSERT_EQ(afterChange.size(), 16u);
  for (u32 i = 0; i < 16; i++) {
    const VEC_Fx16 a = KitCorner(i, 0), b = KitCorner(i, 2);
    EXPECT_EQ(afterOpen[i].x, a.x) << i;
    EXPECT_EQ(afterOpen[i].y, a.y) << i;
    EXPECT_EQ(afterChange[i].x, b.x) << i;
    EXPECT_EQ(afterChange[i].y, b.y) << i;
    EXPECT_EQ(afterChange[i].z, b.z) << i;
  }
  // A frame's graph: both faces, polygon id 18, alpha 24, one quad list of
  // the sixteen corners in the graph's green.
  std::vector<u32> attrs, colours;
  std::vector<VEC_Fx16> vertices;
  for (const ftest::G3Seen &m : drawn) {
    if (m.type == 28) attrs.push_back(m.words[0]);
    if (m.type == 18) colours.push_back(m.words[0]);
    if (m.type == 23)
      vertices.push_back({(FX_fx16)(m.words[0] & 0xFFFF), (FX_fx16)(m.words[0] >> 16), (FX_fx16)(m.words[1] & 0xFFFF)});
  }
  EXPECT_EQ(std::count(attrs.begin(), attrs.end(), 3u << 6 | 24u << 16 | 18u << 24), 1);
  EXPECT_EQ(colours, std::vector<u32>(16, 0x3FE8));
  ASSERT_EQ(vertices.size(), 16u);
  for (u32 i = 0; i < 16; i++) {
    EXPECT_EQ(vertices[i].x, afterChange[i].x) << i;
    EXPECT_EQ(vertices[i].y, afterChange[i].y) << i;
  }
  Heap_Free(gEnv.data);
}

// The quarter step rounds half away from zero; a corner's target is its
// base plus value times step, the full corner at 255.
TEST(BerryTagGraph, StepsRoundAndTargetsFollowTheBounds) {
  const struct {
    s16 from, to, step;
  } steps[] = {{0, 6, 2}, {0, 5, 1}, {0, -6, -2}, {0, -5, -1}, {100, 0, -25}, {0, 0, 0}, {-32768, 32767, 16384}};
  for (const auto &c : steps) {
    const VEC_Fx16 from = {c.from, 0, 0}, to = {c.to, 0, 0};
    VEC_Fx16 out;
    BerryTag_SetVecDifference(&from, &to, &out);
    EXPECT_EQ(out.x, c.step) << c.from << " -> " << c.to;
  }
  const BerryTagBounds bounds = {{7, 8, 9}, {-1, 2, 0}, {3, -2, 1}};
  VEC_Fx16 out;
  BerryTag_SetVecFromValue(&bounds, &out, 255);
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(out.z, 9);
  BerryTag_SetVecFromValue(&bounds, &out, 10);
  EXPECT_EQ(out.x, 29);
  EXPECT_EQ(out.y, -18);
  EXPECT_EQ(out.z, 10);
  // Size 254 shows 10 and 0; 20 shows 0 and 8.
  EXPECT_EQ(BerryTag_SizeTenths(254), 100u);
  EXPECT_EQ(BerryTag_SizeTenths(20), 8u);
}

// Firmness 0 shows the word of firmness 1; one past the five words shows
// the last (the window's pixels compared with a berry of firmness 1 and 5).
TEST_F(BerryTagScreen, FirmnessZeroReadsAsOneAndAboveFiveAsFive) {
  gEnv.berries = {1, 3, 4, 6};
  gEnv.shown = 1;
  std::vector<std::vector<u8>> word(64);
  u32 wait = 0;
  Run([&](BerryTag *tag, int state) -> u32 {
    if (state != BERRY_TAG_STATE_INPUT || wait++ < 3) return 0;
    wait = 0;
    const Window &w = tag->windows[10];
    const u8 *p = (const u8 *)w.pixels;
    word[tag->args->shownFirst].assign(p, p + w.width * w.height * 32);
    return tag->args->shownFirst == 6 ? PAD_BUTTON_B : PAD_KEY_DOWN;
  });
  ASSERT_TRUE(gEnv.ended);
  ASSERT_FALSE(word[1].empty());
  EXPECT_EQ(word[3], word[1]);
  EXPECT_EQ(word[4], word[6]);
  EXPECT_NE(word[1], word[6]);
  Heap_Free(gEnv.data);
}

}  // namespace f_berry_tag_test
