// The naming screen over the field: a field task names what the case asks
// for as the hatching task does (the screen run as the field's child), the
// engine's start and frame loop run it and the player's keys and pen come
// one a ready frame (the screen reading its input), a frame with nothing
// between two.
#include "f/naming_screen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/system.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "fkit.h"
#include "naming_player.h"

using namespace QZ_NS;

namespace f_naming_screen_test {

struct Request {
  u32 kind = 0, species = 0, maxLength = 7;
  std::vector<u16> initial;
};
struct Named {
  u32 result = 99;
  std::vector<u16> text, raw;
  bool ended = false;
};
Request gRequest;
Named gNamed;

BOOL NamingTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  static NamingScreenArgs *args;
  if (*state == 0) {
    args = NamingScreenArgs_Init(HEAP_FIELD, gRequest.kind, gRequest.species, gRequest.maxLength,
                                 (Options *)SaveData_GetOptions(fs->saveData));
    std::vector<u16> initial = gRequest.initial;
    initial.push_back(NAMING_CHAR_END);
    String_CopyChars(args->text, initial.data());
    FieldTask_RunApplication(task, &gNamingScreenAppTemplate, args);
    *state = 1;
    return FALSE;
  }
  gNamed.result = args->result;
  gNamed.text.assign(String_GetData(args->text), String_GetData(args->text) + String_Length(args->text));
  for (u16 c : args->rawName) {
    if (c == NAMING_CHAR_END) break;
    gNamed.raw.push_back(c);
  }
  NamingScreenArgs_Free(args);
  gNamed.ended = true;
  return TRUE;
}

// A step of the player: its keys and pen for one frame, after a check of
// the screen as the step finds it.
struct Step {
  u32 keys = 0;
  TP_Point pen = {};
  std::function<void(NamingScreen *)> check = nullptr;
};

TP_Point Key(u32 row, u32 column) { return {(u16)(28 + 16 * column + 8), (u16)(88 + 19 * (row - 1) + 9), 1, TP_VALIDITY_VALID}; }
constexpr TP_Point kPageButton0 = {40, 70, 1, TP_VALIDITY_VALID};
constexpr TP_Point kOk = {210, 70, 1, TP_VALIDITY_VALID};

std::vector<u16> Codes(const char *s) { return std::vector<u16>(s, s + std::char_traits<char>::length(s)); }
std::vector<u16> Entry(const NamingScreen *s) { return std::vector<u16>(s->entry, s->entry + s->entryLength); }

class NamingScreenRoad : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    for (u32 archive : {12u, 19u, 26u, 31u}) UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gRequest = Request{};
    gNamed = Named{};
  }
  void TearDown() override {
    s_tpData = {};
    FieldChildFixture::TearDown();
  }
  static NamingScreen *Ready() {
    int *state = nullptr;
    NamingScreen *s = RunningChild<NamingScreen>(NamingScreen_Init, &state);
    return s && *state == 2 && s->keyboardState == 4 ? s : nullptr;
  }
  // Plays the steps, `watch` seeing the screen before every frame; true
  // when the screen ended.
  bool Play(const std::vector<Step> &steps, const std::function<void(NamingScreen *)> &watch = nullptr) {
    size_t at = 0;
    bool gap = false;
    PlayOverTheField(
        NamingTask, nullptr, &gNamed.ended,
        [&](u32) -> u32 {
          if (watch && sNamingScreenDummy) watch(sNamingScreenDummy);
          if (gap) return gap = false, 0u;
          NamingScreen *s = Ready();
          if (!s || at == steps.size()) return 0;
          const Step &step = steps[at++];
          if (step.check) step.check(s);
          s_tpData = step.pen;
          gap = true;
          return step.keys;
        },
        [] { s_tpData = {}; }, 2000);
    EXPECT_EQ(at, steps.size()) << "steps played";
    return gNamed.ended;
  }
};

// Keys move a cursor that the pen hides: the first direction or A after a
// touch only shows it where the touch left it; B deletes; START goes to OK.
TEST_F(NamingScreenRoad, ANameTypedByKeysAndPenIsTheText) {
  struct {
    s32 x = -1, y = -1;
    bool shown = true, hiddenAfterTouch = false, shownByA = false;
    std::vector<u16> afterA;
  } seen;
  ASSERT_TRUE(Play({
      {PAD_KEY_RIGHT, {}, [&](NamingScreen *s) { seen.shown = s->cursorByButton != 0; }},  // shows it only
      {PAD_KEY_RIGHT, {}, [&](NamingScreen *s) { seen.x = s->cursorX, seen.y = s->cursorY; }},
      {PAD_BUTTON_A},                                                                     // B
      {0, Key(2, 0), [&](NamingScreen *s) { EXPECT_EQ(Entry(s), Codes("B")); }},           // M
      {PAD_BUTTON_A, {}, [&](NamingScreen *s) { seen.hiddenAfterTouch = !s->cursorByButton; }},
      {0, Key(2, 1), [&](NamingScreen *s) {
         seen.afterA = Entry(s);
         seen.shownByA = s->cursorByButton && s->cursorX == 0 && s->cursorY == 2;
       }},  // N
      {PAD_KEY_DOWN, {}, [&](NamingScreen *s) { EXPECT_EQ(Entry(s), Codes("BMN")); }},
      {PAD_BUTTON_B, {}, [&](NamingScreen *s) {
         EXPECT_EQ(s->cursorX, 1) << "shown where the touch left it";
         EXPECT_EQ(s->cursorY, 2);
       }},
      {PAD_BUTTON_START, {}, [&](NamingScreen *s) {
         EXPECT_EQ(Entry(s), Codes("BM"));
         // The text cursor after the deleted character marks the next slot.
         for (u32 i = 0; i < s->maxLength; i++)
           EXPECT_EQ(Sprite_GetActiveAnim(s->textCursors[i]), i == 2 ? 44u : 43u) << i;
       }},
      {PAD_BUTTON_A, {}, [&](NamingScreen *s) {
         EXPECT_EQ(s->cursorX, 12);
         EXPECT_EQ(s->cursorY, 0);
       }},
  }));
  EXPECT_FALSE(seen.shown) << "the cursor starts hidden";
  EXPECT_EQ(seen.x, 0);
  EXPECT_EQ(seen.y, 1);
  EXPECT_TRUE(seen.hiddenAfterTouch);
  EXPECT_EQ(seen.afterA, Codes("BM")) << "A on a hidden cursor enters nothing";
  EXPECT_TRUE(seen.shownByA);
  EXPECT_EQ(gNamed.result, 0u);
  EXPECT_EQ(gNamed.text, Codes("BM"));
  EXPECT_EQ(gNamed.raw, Codes("BM"));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_NAMING_SCREEN), 0u) << "the heap is gone";
  EXPECT_EQ(sNamingScreenDummy, nullptr);
}

bool IsDefaultName(const std::vector<u16> &name, u32 first, u32 count) {
  MessageLoader *loader = MessageLoader_Init(1, 26, NAMING_SCREEN_NAMES_BANK, 0);
  String *s = String_Init(32, 0);
  bool found = false;
  for (u32 e = first; e < first + count && !found; e++) {
    MessageLoader_GetString(loader, e, s);
    found = s->size > 0 && std::vector<u16>(s->data, s->data + s->size) == name;
  }
  String_Free(s);
  MessageLoader_Free(loader);
  return found;
}

// What OK leaves: a new text; for the player and the rival a default name
// when nothing new was typed; for the others result 1 and the text as it
// came. Typing the initial text again is no change.
TEST_F(NamingScreenRoad, AnEmptyOrUnchangedEntryGivesTheKindsDefault) {
  const struct {
    const char *what;
    u32 kind, species;
    std::vector<u16> initial, typed;
    u32 result, firstDefault, defaults;  // defaults 0: the text is `want`
    std::vector<u16> want;
  } cases[] = {
      {"the player, first avatar", 0, 0, {}, {}, 0, 0, 18, {}},
      {"the player, second avatar", 0, 1, {}, {}, 0, 18, 18, {}},
      {"the rival", 3, 0, {}, {}, 0, 88, 2, {}},
      {"a nickname left empty", 1, 12, {}, {}, 1, 0, 0, {}},
      {"a box name typed again", 2, 0, Codes("BOX"), Codes("BOX"), 1, 0, 0, Codes("BOX")},
      {"a box name changed", 2, 0, Codes("BOX"), Codes("BOXA"), 0, 0, 0, Codes("BOXA")},
      {"a group name", 5, 0, {}, Codes("AB"), 0, 0, 0, Codes("AB")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    gRequest.kind = c.kind, gRequest.species = c.species, gRequest.initial = c.initial;
    ftest::NamingPlayer pen;
    pen.text = c.typed;
    PlayOverTheField(NamingTask, nullptr, &gNamed.ended, [&](u32) { return pen.Frame(), 0u; }, nullptr, 2000);
    ASSERT_TRUE(gNamed.ended);
    EXPECT_EQ(gNamed.result, c.result);
    if (c.defaults) {
      EXPECT_TRUE(IsDefaultName(gNamed.text, c.firstDefault, c.defaults));
      EXPECT_EQ(gNamed.raw, gNamed.text);
    } else {
      EXPECT_EQ(gNamed.text, c.want);
    }
  }
}

// SELECT cycles pages 0, 1, 2 in 14 frames each, the incoming layer
// sliding over the shown one; the digits page stays, its page buttons
// enter nothing.
TEST_F(NamingScreenRoad, SelectSlidesThePagesInAndTheDigitsPageStays) {
  std::vector<u32> pages, changeFrames;
  u32 changing = 0;
  const auto watch = [&](NamingScreen *s) {
    if (s->keyboardState < 4) changing++;
    else if (changing) changeFrames.push_back(changing), changing = 0;
  };
  const auto page = [&](NamingScreen *s) {
    pages.push_back(s->page);
    for (u32 r = 1; r < NAMING_SCREEN_ROWS; r++)
      for (u32 c = 0; c < NAMING_SCREEN_COLUMNS; c++)
        ASSERT_EQ(s->keys[r][c], fkit::KitNamingKey(s->page, r, c)) << s->page << " " << r << " " << c;
  };
  u32 backLayer = 9;
  ASSERT_TRUE(Play({{PAD_BUTTON_SELECT, {}, page},  // shows the cursor only
                    {PAD_BUTTON_SELECT, {}, page},
                    {PAD_BUTTON_SELECT, {}, page},
                    {PAD_BUTTON_SELECT, {}, [&](NamingScreen *s) { page(s), backLayer = s->backLayer; }},
                    {PAD_BUTTON_START, {}, page},
                    {PAD_BUTTON_A}},
                   watch));
  EXPECT_EQ(pages, (std::vector<u32>{0, 0, 1, 2, 0}));
  EXPECT_EQ(backLayer, 0u) << "two changes put the first key layer back behind";
  // Seen between frames: after the frame that starts it and 12 more, of
  // the 14 it takes.
  EXPECT_EQ(changeFrames, (std::vector<u32>{13, 13, 13}));

  TearDown();
  SetUp();
  gRequest.kind = 4;
  pages.clear(), changeFrames.clear();
  std::vector<u16> entry;
  ASSERT_TRUE(Play({{PAD_BUTTON_SELECT, {}, page},
                    {PAD_BUTTON_SELECT, {}, page},
                    {0, kPageButton0, page},
                    {0, Key(1, 7), page},
                    {0, kOk, [&](NamingScreen *s) { page(s), entry = Entry(s); }}},
                   watch));
  EXPECT_EQ(pages, (std::vector<u32>(5, 4)));
  EXPECT_TRUE(changeFrames.empty());
  EXPECT_EQ(entry, Codes("7"));
  EXPECT_EQ(gNamed.text, Codes("7"));
}

// The cursor's walk: wide buttons skip their other cells, empty cells are
// passed over (down over the empty row wraps to the home row), down from
// the home row onto an empty cell slides by the last sideways step (left
// from a button lands on the next one's nearer cell); with
// no sideways step yet it finds nothing in the page's cells and stays.
TEST_F(NamingScreenRoad, TheCursorSkipsWideButtonsAndEmptyCells) {
  std::vector<std::pair<s32, s32>> cells;
  const auto at = [&](NamingScreen *s) { cells.push_back({s->cursorX, s->cursorY}); };
  VEC_Vec onKey = {};
  ASSERT_TRUE(Play({{PAD_KEY_UP, {}, at},  // shows it only
                    {PAD_KEY_UP, {}, at},
                    {PAD_KEY_RIGHT, {}, at},
                    {PAD_KEY_RIGHT, {}, at},
                    {PAD_KEY_LEFT, {}, at},
                    {PAD_BUTTON_START, {}, at},
                    {PAD_KEY_DOWN, {}, at},
                    {PAD_KEY_RIGHT, {}, [&](NamingScreen *s) { at(s), onKey = *Sprite_GetPosition(s->keySprites[8]); }},
                    {PAD_KEY_DOWN, {}, at},
                    {PAD_KEY_DOWN, {}, at},
                    {PAD_KEY_DOWN, {}, at},
                    {PAD_KEY_DOWN, {}, at},
                    {PAD_BUTTON_START, {}, at},
                    {PAD_BUTTON_A, {}, at}}));
  const std::vector<std::pair<s32, s32>> want = {{0, 1},  {0, 1}, {0, 0}, {2, 0}, {4, 0}, {3, 0}, {12, 0},
                                                 {11, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 0}, {12, 0}};
  EXPECT_EQ(cells, want);
  EXPECT_EQ(onKey.x, (16 * 11 + 26) * 4096);
  EXPECT_EQ(onKey.y, (19 * 1 + 72) * 4096);

  TearDown();
  SetUp();
  cells.clear();
  gRequest.kind = 2;
  ASSERT_TRUE(Play({{PAD_BUTTON_START, {}, at}, {PAD_KEY_DOWN, {}, at}, {PAD_BUTTON_A, {}, at}}));
  EXPECT_EQ(cells, (std::vector<std::pair<s32, s32>>{{0, 1}, {12, 0}, {12, 0}}));
  EXPECT_EQ(gNamed.result, 1u) << "OK on the empty box name";
}

// On the page of the marks: the voiced mark turns a character into its
// second form and back (the second search), the semi-voiced one into its
// third, a character outside the table by the marks' pairs; a blank and a
// character the table lacks stay; R cycles a letter through its forms.
TEST_F(NamingScreenRoad, TheMarksAndTheCyclingKeyChangeTheLastCharacter) {
  gRequest.kind = 2, gRequest.maxLength = 10;
  std::vector<std::vector<u16>> entries;
  const auto seen = [&](NamingScreen *s) { entries.push_back(Entry(s)); };
  const TP_Point voiced = Key(2, 10), semiVoiced = Key(2, 11);
  ASSERT_TRUE(Play({{PAD_KEY_UP},
                    {PAD_KEY_UP},
                    {PAD_KEY_RIGHT},
                    {PAD_KEY_RIGHT},
                    {PAD_KEY_RIGHT},
                    {PAD_BUTTON_A},  // page 3
                    {0, Key(1, 6), [&](NamingScreen *s) { EXPECT_EQ(s->page, 3u); }},
                    {0, voiced, seen},
                    {0, voiced, seen},
                    {0, semiVoiced, seen},
                    {0, Key(2, 6), seen},
                    {0, semiVoiced, seen},
                    {0, semiVoiced, seen},
                    {0, voiced, seen},
                    {0, Key(3, 6), seen},
                    {0, voiced, seen},
                    {PAD_BUTTON_R, {}, seen},  // shows the cursor only
                    {PAD_BUTTON_R, {}, seen},
                    {0, Key(2, 12), seen},
                    {0, voiced, seen},
                    {0, kPageButton0, seen},
                    {0, Key(1, 0), seen},
                    {PAD_BUTTON_R, {}, seen},
                    {PAD_BUTTON_R, {}, seen},
                    {PAD_BUTTON_R, {}, seen},
                    {0, kOk, seen}}));
  const std::vector<u16> a = {206}, b = {246}, c = {206, 306}, d = {206, 366}, e = {206, 346};
  const std::vector<u16> f = {206, 346, 386}, g = {206, 346, 398}, h = {206, 346, 398, 1};
  std::vector<u16> i = h, j = h, k = h;
  i.push_back('A'), j.push_back('a'), k.push_back('A');
  const std::vector<std::vector<u16>> want = {a, b, a, a, c, d, c, e, f, g, g, g, h, h, h, i, i, j, k};
  EXPECT_EQ(entries, want);
  EXPECT_EQ(gNamed.text, k);
}

// A caller's length past the 19 characters the raw name holds is cut to
// 19; a full entry refuses more and puts the cursor on OK.
TEST_F(NamingScreenRoad, AFullEntryRefusesMoreAndALengthPastTheRoomIsCut) {
  gRequest.kind = 2, gRequest.maxLength = 40;
  // Twenty touches on A, then frames for the last press to play.
  std::vector<Step> steps(20, Step{0, Key(1, 0)});
  steps.resize(24);
  u32 room = 0, length = 0;
  s32 x = -1, y = -1;
  steps[23].check = [&](NamingScreen *s) { room = s->maxLength, length = s->entryLength, x = s->cursorX, y = s->cursorY; };
  steps.push_back({0, kOk});
  ASSERT_TRUE(Play(steps));
  EXPECT_EQ(room, 19u);
  EXPECT_EQ(length, 19u);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(gNamed.text, std::vector<u16>(19, 'A'));
  EXPECT_EQ(gNamed.raw, std::vector<u16>(19, 'A'));
}

}  // namespace f_naming_screen_test
