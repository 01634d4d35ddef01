// The creature index's page frame: switchers starting the first entry a
// request matches, the frame's one switcher at a time in the order of the
// slots, page switches that leave slots without a page exited, the
// updaters' refusals, and what the index remembers when it ends.
#include <vector>

#include <gtest/gtest.h>

#include "gfd/gfd_vram.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "f/char_transfer.h"
#include "host/asset.h"

#include "f/field_app_launchers.h"
#include "f/font.h"
#include "f/gx_layers.h"
#include "f/pltt_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_area.h"
#include "f/voskzuv_area_sub.h"
#include "f/voskzuv_info.h"
#include "f/voskzuv_info_sub.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_list_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_info.h"
#include "f/voskzuv_text.h"
#include "f/font_oam.h"
#include "f/sprite.h"
#include "f/voskel_sprite.h"
#include "f/brightness.h"
#include "f/sound_system.h"
#include "qvssnd/qvssnd_testing.h"
#include <cstring>
#include "f/voskzuv_cry.h"
#include "f/voskzuv_cry_sub.h"
#include "f/voskzuv_size.h"
#include "f/voskzuv_forms.h"
#include "f/voskel_icon.h"
#include "f/software_sprite.h"
#include "f/sound_effects.h"
#include "f/sound_waveout.h"
#include "f/voskzuv_display.h"
#include "f/bg_config.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "romfix/romfix.h"
#include "romfix/fmsgfix.h"
#include "f/voskzuv_text.h"
#include "f/font_oam.h"
#include "f/sprite.h"
#include "index_display_fixture.h"
#include "voskzuv_app_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_voskzuv_main_test {

// This heap id goes to the switchers, updaters, strings and text calls made below. The leave test
// also measures the free size of this heap, so an allocation that a page fails to give back shows
// up there as a difference.
constexpr u32 kHeap = 0;

// Transitions that note their slot and finish on their second call.
std::vector<u32> gRuns;
// The args field carries a small number cast to a pointer, so it is turned back into a number and
// must not be dereferenced. Starting from step 0, the first call raises the step to 1 and returns
// false, and the second raises it to 2 and returns true. A started entry therefore leaves exactly
// two notes in gRuns.
BOOL Noted(VoskzuvTransitionStep *record) {
  gRuns.push_back((u32)(uintptr_t)record->args);
  return ++record->step >= 2;
}

// Adds a clean gRuns to the app fixture. The list, entry and page fixtures further down derive
// from this one, so their SetUp and TearDown overrides have to call the parent's for this to hold.
class VoskzuvFrame : public ftest::VoskzuvAppTest {
 protected:
  void SetUp() override {
    VoskzuvAppTest::SetUp();
    // gRuns is a global of the test program, so notes from an earlier case would still be in it
    // without this.
    gRuns.clear();
  }
};

TEST_F(VoskzuvFrame, ASwitcherStartsTheFirstEntryTheRequestMatchesInItsFrame) {
  VoskzuvSwitcher *s = VoskzuvSwitcher_New(kHeap);
  // The masks overlap the request on purpose. The request 2 | 4 is 6, which meets mask 4 (6 & 4 =
  // 4) as well as mask 3 (6 & 3 = 2), so the table order alone decides that the entry noting 1
  // starts.
  VoskzuvTransition table[2] = {{4, Noted, {0, (void *)1}}, {3, Noted, {0, (void *)2}}};
  // A stale step of 7 makes the reset visible. Without it, Noted would count to 8 and finish on
  // its first call, and the switcher would no longer be switching two lines below.
  table[0].record.step = table[1].record.step = 7;
  VoskzuvSwitcher_SetTransitions(s, table, 2);
  VoskzuvSwitcher_Update(s, 2 | 4);
  EXPECT_EQ(gRuns, (std::vector<u32>{1})) << "the first in table order, its step reset and taken";
  EXPECT_TRUE(VoskzuvSwitcher_IsSwitching(s));
  // Request 1 would match the second entry's mask 3. The update advances the entry already running
  // instead, which finishes on this second call.
  VoskzuvSwitcher_Update(s, 1);  // busy: the request waits for nothing
  EXPECT_EQ(gRuns, (std::vector<u32>{1, 1}));
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(s));
  // An idle update with no request bits would start the second entry if the switcher had stored
  // the earlier request. The note count staying at 2 shows that it did not.
  VoskzuvSwitcher_Update(s, 0);
  EXPECT_EQ(gRuns.size(), 2u);
  // A page whose table is empty raises bits to no effect.
  VoskzuvSwitcher_SetTransitions(s, table, 0);
  // The table pointer is still valid here and the count is 0, so even a request with all 32 bits
  // set finds no entry to match.
  VoskzuvSwitcher_Update(s, 0xFFFFFFFF);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(s));
  EXPECT_EQ(gRuns.size(), 2u);
  VoskzuvSwitcher_Free(s);
}

// Gives the four slots the same mask and a transition that notes its own slot number, then raises
// requests on several slots in one frame. The slot number that turns up in gRuns is the one the
// frame let run.
TEST_F(VoskzuvFrame, OneSwitcherRunsAtATimeInTheOrderTwoZeroThreeOne) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  ASSERT_FALSE(Frames(app, kListUp));
  // The expected states are 2 on slots 0 and 1, where the list's pages run, and 5 on slots 2 and
  // 3, which the list leaves without a page. The same four numbers are the check for being back on
  // the list in the later cases.
  ASSERT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5})) << "the list pages on their slots";
  VoskzuvTransition tables[VOSKZUV_SLOTS];
  for (u32 slot = 0; slot < VOSKZUV_SLOTS; slot++) {
    tables[slot] = {1, Noted, {0, (void *)(uintptr_t)slot}};
    VoskzuvSwitcher_SetTransitions(app->switcher[slot], &tables[slot], 1);
  }
  struct Round {
    // Each round leaves out the winner of the round before, so the whole order can be read from
    // the winners: 2 beats 0, 1 and 3; then 0 beats 1 and 3; then 3 beats 1; and 1 runs when it is
    // alone.
    std::vector<u32> requests, winner;
  } rounds[] = {{{0, 1, 2, 3}, {2}}, {{0, 1, 3}, {0}}, {{1, 3}, {3}}, {{1}, {1}}};
  for (const Round &r : rounds) {
    gRuns.clear();
    for (u32 slot : r.requests) app->request[slot] = 1;
    // A single frame gives the winner its first call, so gRuns holds one number. A second slot
    // starting in the same frame would add another.
    ASSERT_FALSE(Frames(app, 1));
    EXPECT_EQ(gRuns, r.winner);
    // The next frame the pages see the switch, and the other requests are gone.
    ASSERT_FALSE(Frames(app, 1));
    // The mark is set on all four updaters, not just on the one whose slot is switching, and it is
    // cleared again once the switch is over.
    for (const VoskzuvUpdater *u : app->updater) EXPECT_EQ(u->dataMan.unchanged, 1);
    EXPECT_EQ(gRuns, (std::vector<u32>{r.winner[0], r.winner[0]}));
    // Two more frames would be enough for a losing slot to start if its request had been kept. No
    // new note means the request has to be raised again.
    ASSERT_FALSE(Frames(app, 2));
    EXPECT_EQ(gRuns.size(), 2u) << "a request that met a busy switcher is dropped";
    for (const VoskzuvUpdater *u : app->updater) EXPECT_EQ(u->dataMan.unchanged, 0);
  }
  // Takes the noting tables off the four switchers before the app is asked to end, so the leaving
  // request on slot 0 cannot start Noted.
  for (u32 slot = 0; slot < VOSKZUV_SLOTS; slot++) VoskzuvSwitcher_SetTransitions(app->switcher[slot], nullptr, 0);
  // This is the way out used by many cases below. Slot 0 gets the list page's third transition as
  // its whole table, and request 4 then matches it. It ends the app whatever page runs on slot 0,
  // because the table installed by that page is replaced. Frames returns true when the app has
  // ended, and app must not be used after that.
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// Drives the switchers by writing request words directly, without keys. It goes from the list to
// the entry, back to the list and out of the app, and checks the four slot states at each stop.
TEST_F(VoskzuvFrame, TheEntryFillsFourSlotsAndTheListEmptiesTheFrameSlots) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  ASSERT_FALSE(Frames(app, kListUp));
  // The list page's table: mask 2 opens the entry on all four slots.
  *VoskzuvMain_GetUpperPageRequest(app) = 2;
  ASSERT_FALSE(Frames(app, 1));
  // After one frame the switch has begun and not finished. The slot states are therefore compared
  // only after the kEntryUp frames that follow.
  EXPECT_TRUE(VoskzuvSwitcher_IsSwitching(VoskzuvMain_GetUpperPageSwitcher(app)));
  ASSERT_FALSE(Frames(app, kEntryUp));
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 2, 2}));
  // Which page a slot runs is recognised by its data functions, since the updater holds the
  // function pointers of the page it was populated with. Later helpers use the same comparison
  // before they cast a slot's work pointer.
  EXPECT_EQ(app->updater[2]->dataFuncs[0], app->upperScreens[5].dataFuncs[0]);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(VoskzuvMain_GetUpperPageSwitcher(app)));
  // Back to the list: the entry's frame and tabs stop.
  VoskzuvSwitcher_SetTransitions(app->switcher[2], &app->listTransition, 1);
  *VoskzuvMain_GetUpperFrameRequest(app) = 1;
  // The wait is the sum of two counts because the entry's pages must first leave their slots and
  // the list's pages then come up.
  ASSERT_FALSE(Frames(app, kEntryLeft + kListUp));
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  // The list page has put its own table of five transitions back on the upper page slot. Without
  // that, the request 4 below would have nothing to match.
  EXPECT_EQ(VoskzuvMain_GetUpperPageSwitcher(app)->count, 5);
  EXPECT_EQ(gAsserts, 0u);
  // B on the list leaves.
  *VoskzuvMain_GetUpperPageRequest(app) = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// Asserts are counted, not fatal, in these tests, so one case can run through several refusals.
// The expected count goes up with each step: 1, 2, 4 and finally 7.
TEST_F(VoskzuvFrame, UpdatersRefuseWhatTheirStateOrStepsCannotRun) {
  VoskzuvUpdater *u = VoskzuvUpdater_New(kHeap);
  ASSERT_EQ(u->state, VOSKZUV_UPDATER_EXITED);
  // An updater that has exited reports both of its halves as done, so a slot without a page does
  // not hold up a caller waiting for it.
  EXPECT_TRUE(VoskzuvUpdater_UpdateData(u));
  EXPECT_TRUE(VoskzuvUpdater_UpdateGraphics(u));
  // A page without step functions: asserted, nothing run, no state moved.
  const VoskzuvPageSetup empty = {nullptr, nullptr, nullptr, nullptr};
  // Populating accepts the null functions and moves the state on to data init. The refusal comes
  // from the data update, which asserts and leaves the state where it was.
  VoskzuvUpdater_PopulateUpdater(u, &empty);
  EXPECT_EQ(u->state, VOSKZUV_UPDATER_DATA_INIT);
  EXPECT_FALSE(VoskzuvUpdater_UpdateData(u));
  EXPECT_EQ(u->state, VOSKZUV_UPDATER_DATA_INIT);
  EXPECT_EQ(gAsserts, 1u);
  // Populating a page that has not exited is refused.
  VoskzuvUpdater_PopulateUpdater(u, &empty);
  EXPECT_EQ(gAsserts, 2u);
  // 9 is no state the updater knows. The data update and the graphics update each assert once for
  // it, which takes the count from 2 to 4.
  u->state = 9;
  VoskzuvUpdater_UpdateData(u);
  VoskzuvUpdater_UpdateGraphics(u);
  EXPECT_EQ(gAsserts, 4u);
  VoskzuvUpdater_Free(u);

  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  // The highest valid indices are 9 for upper screens and 7 for touch screens. One past each gives
  // null and an assert, and so does a null app, which brings the count to 7.
  EXPECT_EQ(VoskzuvMain_GetUpperScreen(app, 9), &app->upperScreens[9]);
  EXPECT_EQ(VoskzuvMain_GetTouchScreen(app, 7), &app->touchScreens[7]);
  EXPECT_EQ(VoskzuvMain_GetUpperScreen(app, 10), nullptr);
  EXPECT_EQ(VoskzuvMain_GetTouchScreen(app, 8), nullptr);
  EXPECT_EQ(VoskzuvMain_GetSortData(nullptr), nullptr);
  EXPECT_EQ(gAsserts, 7u);
  *VoskzuvMain_GetUpperPageRequest(app) = 0;
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// The round without the national index has to come first, because obtaining it changes index_ and
// nothing in the loop takes it back.
TEST_F(VoskzuvFrame, LeavingKeepsTheSpeciesAndTheBootModeOnlyWithTheNationalIndex) {
  for (const bool national : {false, true}) {
    if (national) Voskzuv_ObtainNationalZuv(index_);
    // The memory starts each round in national mode. The default mode read back in the first round
    // is therefore something the leaving app wrote, not a leftover.
    VoskzuvMemory_SetBootMode(memory_, VOSKZUV_BOOT_NATIONAL);
    // Measured before the app is made and compared after it has ended, so the app, its pages and
    // its tables must all have been freed in between.
    const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
    VoskzuvApp *app = NewApp();
    ASSERT_NE(app, nullptr);
    // The species is set in the app's own sort data, not in the memory. Reading 25 from the memory
    // afterwards shows that leaving copied it over.
    VoskzuvSort_SetCurrentSpecies(&app->sortData, 25);
    VoskzuvSort_SetBootMode(&app->sortData, VOSKZUV_BOOT_NATIONAL);
    ASSERT_FALSE(Frames(app, kListUp));
    *VoskzuvMain_GetUpperPageRequest(app) = 4;
    ASSERT_TRUE(Frames(app, kListLeft));
    EXPECT_EQ(VoskzuvMemory_GetCurrentSpecies(memory_), 25u) << national;
    EXPECT_EQ(VoskzuvMemory_GetBootMode(memory_), national ? (u32)VOSKZUV_BOOT_NATIONAL : (u32)VOSKZUV_BOOT_DEFAULT);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free) << "every record, table and argument given back";
  }
}

// ---------------------------------------------------------------- shared graphics

TEST_F(VoskzuvFrame, StepsRoundDownAndBlendsApplyEveryValueOnce) {
  VoskzuvTransformation t;
  // Value A goes from 10 to 20 and value B from 10 to 0, both in three steps. The first call
  // applies step 0, so the start value is seen once, and the fourth call reaches the end and
  // returns true. The fifth shows that further calls stay at the end.
  VoskzuvGraphics_InitTransformation(&t, 10, 20, 10, 0, 3);
  std::vector<s32> a, b;
  std::vector<BOOL> done;
  for (u32 i = 0; i < 5; i++) {
    done.push_back(VoskzuvGraphics_TakeTransformStep(&t));
    a.push_back(t.currentA), b.push_back(t.currentB);
  }
  EXPECT_EQ(a, (std::vector<s32>{10, 13, 16, 20, 20}));
  // After one step B is 10 + floor(-10 / 3) = 10 - 4 = 6, and after two it is 10 + floor(-20 / 3)
  // = 10 - 7 = 3. Division that truncates would give 7 and 4.
  EXPECT_EQ(b, (std::vector<s32>{10, 6, 3, 0, 0})) << "thirds of -10 round toward minus infinity";
  EXPECT_EQ(done, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE, TRUE}));

  VoskzuvBlendTransition blend;
  // The screen's value runs from -16 to 0 and the sprites' from 0 to 16, in four steps. The second
  // plane mask is given as 0x02 and stored as 0x22, so bit 0x20 is added by the init function.
  VoskzuvGraphics_InitBlendTransition(&blend, 4, -16, 0, 0, 16, 0x01, 0x02, 0);
  EXPECT_EQ(blend.secondPlanes, 0x22) << "the backdrop is always blended";
  std::vector<s32> seen;
  done.clear();
  for (u32 i = 0; i < 6; i++) {
    // The value is read before the step is taken, as a frame would do it. The fourth step brings
    // the value to 0 but still returns false, and the fifth returns true, so the final value is
    // shown once before the blend counts as done.
    seen.push_back(VoskzuvGraphics_BlendScreen(&blend));
    done.push_back(VoskzuvGraphics_TakeBlendTransitionStep(&blend));
  }
  EXPECT_EQ(seen, (std::vector<s32>{-16, -12, -8, -4, 0, 0}));
  EXPECT_EQ(done, (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE, TRUE, TRUE}));
  EXPECT_EQ(VoskzuvGraphics_BlendSprites(&blend), 16);
  // 260 modulo 256 leaves 4, so a step count of 256 or more comes out shorter than asked.
  VoskzuvGraphics_InitBlendTransition(&blend, 260, 0, 4, 0, 0, 1, 0, 1);
  EXPECT_EQ(blend.steps, 4) << "steps are taken modulo 256";
}

// The cursor is moved by a task of the main task manager, so this case runs the tasks directly and
// counts in task runs instead of app frames.
TEST_F(VoskzuvFrame, TheCursorGlidesOnceToATargetAndPulsesUnlessFixed) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  for (Sprite *corner : g->cursor.corners) ASSERT_NE(corner, nullptr);
  EXPECT_FALSE(VoskzuvGraphics_GetDrawCursor(&g->cursor));
  VoskzuvGraphics_SetCursorPosAndSize(g, 40, 50, 20, 10);
  // The x position goes from 40 to 100 in three steps of 20. The first run shows the start value,
  // which is why the list of positions begins with 40.
  VoskzuvGraphics_TransformCursor(g, 100, 80, 32, 16);
  ASSERT_TRUE(g->cursorMove.active);
  std::vector<s32> xs;
  for (u32 f = 0; f < 5; f++) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    xs.push_back(g->cursor.x);
    if (f == 1) {
      // Asking for the target already being approached must leave the glide alone. If it restarted
      // at 60, the positions 80 and 100 would not follow on the next two runs.
      VoskzuvGraphics_TransformCursor(g, 100, 80, 32, 16);  // the same target: nothing restarts
    }
  }
  EXPECT_EQ(xs, (std::vector<s32>{40, 60, 80, 100, 100}));
  EXPECT_EQ(g->cursor.width, 32);
  EXPECT_FALSE(g->cursorMove.active);
  // The pulse widens the corners by up to 3 pixels; fixed, it stays.
  VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 1);
  const s32 counter = g->cursor.pulseCounter;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(g->cursor.pulseCounter, counter);
  // Positions are fixed point with 4096 to the pixel, and the cursor's x and y are its centre. The
  // left corner lies half of the width 32 to the left, at 84. The y of the lower corner is the
  // centre 80 plus half of the height 16, with another 192 added.
  EXPECT_EQ(Sprite_GetPosition(g->cursor.corners[0])->x, (100 - 16) * 4096);
  EXPECT_EQ(Sprite_GetPosition(g->cursor.corners[3])->y, (80 + 8 + 192) * 4096);
  VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 0);
  // Letting the cursor pulse again restarts the counter at 0, so the 24 runs below end on a known
  // count.
  EXPECT_EQ(g->cursor.pulseCounter, 0);
  for (u32 f = 0; f < 24; f++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  // At counter 24 the width is 32 + 3 = 35. Halved in whole numbers that is 17, so the right
  // corner stands at 117.
  EXPECT_EQ(Sprite_GetPosition(g->cursor.corners[1])->x, (100 + (32 + 3) / 2) * 4096) << "counter 24: 3 wider";
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  VoskzuvApp *gone = app;
  VoskzuvSwitcher_SetTransitions(gone->switcher[0], &gone->upperScreens[0].transitions[2], 1);
  gone->request[0] = 4;
  EXPECT_TRUE(Frames(gone, 10));
}

// Calls the label update three times with the same species: twice with the same numbering and once
// with another. The first repeat has to keep the very same text objects.
TEST_F(VoskzuvFrame, TheLabelsTextIsRemadeOnlyForAnotherSpeciesOrNumbering) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  ASSERT_NE(VoskzuvGraphics_GetNameTag(g), nullptr);
  ASSERT_NE(VoskzuvGraphics_GetCaughtIcon(g), nullptr);
  EXPECT_EQ(Sprite_GetActiveAnim(g->label.caughtIcon), 1u);
  EXPECT_EQ(VoskzuvGraphics_GetSpeciesLabelSpriteResource(g, 4), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, 15, 2);
  ASSERT_NE(window, nullptr);
  const VoskzuvTextSetup setup = {g->textManager, window, nullptr, VoskzuvGraphics_GetNameTag(g), -64, -8, 0, 0, 1,
                                  (s32)kHeap};
  // The first setup has no palette proxy. This copy gets one, and it is the copy that all three
  // updates are given.
  VoskzuvTextSetup withPalette = setup;
  G2dPaletteProxy palette;
  QVS_G2dInitImagePaletteProxy(&palette);
  withPalette.paletteProxy = &palette;
  VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(g, &withPalette, 0, 25, 1);
  VoskzuvTextData *first = g->label.text;
  ASSERT_NE(first, nullptr);
  FontOAM *firstText = first->fontOAM;
  VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(g, &withPalette, 0, 25, 1);
  EXPECT_EQ(g->label.text, first);
  // The label's text record and the sprite text inside it are compared by address, so a rebuilt
  // text put into the same record would be noticed too.
  EXPECT_EQ(g->label.text->fontOAM, firstText) << "the same species and numbering keep the text";
  VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(g, &withPalette, 0, 25, 0);
  // Checks the remembered numbering instead of comparing addresses, because a text that was freed
  // and made again may land at the same address.
  EXPECT_EQ(g->label.lastNumbering, 0);
  ASSERT_NE(g->label.text, nullptr);
  VoskzuvTextManager_FreeWindow(window);
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// ---------------------------------------------------------------- shared displays

// A 15 x 2 window with `number` (or the text for none) at 22 and the
// species' name at 49, printed by hand.
// A number's digits are the digit set's codes; any other text its own.
std::vector<u8> NameWindowByHand(VoskzuvTextManager *m, const std::string &number, u32 species, bool digitSet) {
  Window *w = VoskzuvTextManager_NewWindow(m, 15, 2);
  // The digit codes are looked up by name in the asset data, so the expected picture is made from
  // the same digit set as the real one and does not copy the codes here.
  const u16 *digits = (const u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "string_String_FormatInt_sDigits_EN", nullptr);
  std::vector<u16> codes;
  // With digitSet on, a character from 0 to 9 is replaced by its code from the table. The text for
  // a missing number was read out of a message and already consists of character codes, so the
  // caller turns the replacement off for it.
  for (char c : number) codes.push_back(digitSet && c >= '0' && c <= '9' ? digits[c - '0'] : (u16)c);
  // CHAR_EOS ends the text. String_CopyChars gets no length, so the list has to carry its own end.
  codes.push_back(CHAR_EOS);
  String *n = String_Init(32, kHeap), *name = MessageUtil_SpeciesName(species, kHeap);
  String_CopyChars(n, codes.data());
  Text_AddPrinterWithParamsAndColor(w, FONT_SUBSCREEN, n, 22, 0, TEXT_SPEED_NO_TRANSFER, 0x030201, nullptr);
  Text_AddPrinterWithParamsAndColor(w, FONT_SUBSCREEN, name, 49, 0, TEXT_SPEED_NO_TRANSFER, 0x030201, nullptr);
  // A window of 15 x 2 tiles at 32 bytes a tile takes 960 bytes. They are copied into a vector
  // before the window is freed, so the caller can compare them afterwards.
  std::vector<u8> pixels((u8 *)w->pixels, (u8 *)w->pixels + 15 * 2 * 32);
  String_Free(n), String_Free(name);
  VoskzuvTextManager_FreeWindow(w);
  return pixels;
}

// Compares whole windows pixel by pixel with ones printed by hand. This covers the digits, the
// leading zero of 025, the species' name and both text positions at once.
TEST_F(VoskzuvFrame, NumbersShowThreeDigitsOrTheNoNumberText) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  VoskzuvTextManager *m = VoskzuvMain_GetGraphicData(app)->textManager;
  String *none = VoskzuvMain_GetMessage(VOSKZUV_NO_NUMBER_MESSAGE, kHeap);
  ASSERT_NE(none, nullptr);
  std::string noneText;
  for (const u16 *c = String_GetData(none); *c != CHAR_EOS; c++) noneText += (char)*c;
  String_Free(none);
  struct Case {
    bool national;
    u32 species;
    std::string number;
  } cases[] = {{true, 25, "025"}, {false, 25, "025"}, {true, 400, "400"}, {false, 377, noneText}};
  for (const Case &c : cases) {
    Window *w = c.national ? VoskzuvMain_DisplayNameNumberNational(m, kHeap, c.species)
                           : VoskzuvMain_DisplayNameNumberLocal(m, kHeap, c.species);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::vector<u8>((u8 *)w->pixels, (u8 *)w->pixels + 15 * 2 * 32),
              NameWindowByHand(m, c.number, c.species, c.species != 377))
        << c.species << (c.national ? " national" : " regional");
    VoskzuvTextManager_FreeWindow(w);
  }
  EXPECT_EQ(gAsserts, 0u) << "377 may lack a regional number";
  // Both 377 and 400 show the text for a missing number in the regional numbering. The difference
  // lies in the assert: 377 passes quietly and 400 is reported, though its window is still made.
  Window *w = VoskzuvMain_DisplayNameNumberLocal(m, kHeap, 400);
  EXPECT_EQ(gAsserts, 1u) << "400 may not";
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::vector<u8>((u8 *)w->pixels, (u8 *)w->pixels + 15 * 2 * 32), NameWindowByHand(m, noneText, 400, false))
      << "and shows the text for none all the same";
  VoskzuvTextManager_FreeWindow(w);
  app->request[0] = 0;
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

TEST_F(VoskzuvFrame, FormSpritesShowOnlyFormsAndGendersSeen) {
  // Two letters seen; the four-form species' first slot empty; species 1
  // seen in one gender.
  index_->seen[(201 - 1) / 8] |= 1 << ((201 - 1) % 8);
  index_->seen[(386 - 1) / 8] |= 1 << ((386 - 1) % 8);
  index_->mufirkForms[0] = 3, index_->mufirkForms[1] = 5;
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  // Two letters were seen, so the valid form indices are 0 and 1. Index 3 gives -1 and leaves the
  // sprite slot alone, while index 1 gives the stored letter 5.
  EXPECT_EQ(VoskzuvMain_DisplayMufirkSprite(g, sort, 2, 10, 20, 3, 1), -1);
  EXPECT_EQ(VoskzuvGraphics_GetVoskelSprite(g, 1), nullptr) << "nothing shown, the slot as it was";
  EXPECT_EQ(VoskzuvMain_DisplayMufirkSprite(g, sort, 2, 10, 20, 1, 1), 5);
  EXPECT_NE(VoskzuvGraphics_GetVoskelSprite(g, 1), nullptr);
  // An empty first form slot is answered with 15, not with -1. A caller that tests for -1 alone
  // would miss it, and here too no sprite is made.
  EXPECT_EQ(VoskzuvMain_DisplayFlybrouSprite(g, sort, 2, 10, 20, 0, 2), 15);
  EXPECT_EQ(VoskzuvGraphics_GetVoskelSprite(g, 2), nullptr);
  // Asking for the second gender of species 1 fails, and asking for the first with otherwise the
  // same arguments works. It is the gender that decides, not the species or the sprite slot.
  EXPECT_EQ(VoskzuvMain_DisplaySpeciesSprite(g, sort, 1, 2, 0, 0, 1, 3), -1) << "no second gender seen";
  EXPECT_NE(VoskzuvMain_DisplaySpeciesSprite(g, sort, 1, 2, 0, 0, 0, 3), -1);
  EXPECT_EQ(VoskzuvMain_DisplayRikrukouthSprite(g, sort, 2, 0, 0, 0, 0), -1) << "never seen";
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

TEST_F(VoskzuvFrame, TheLoadingShuttersCloseInStepsAndEndOnTheNextCall) {
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  BgConfig *bg = VoskzuvMain_GetGraphicData(app)->bgConfig;
  std::vector<u16> source(32 * 32);
  // Every cell gets a different value, cell i holding i + 1, so a value found in the tilemap tells
  // which source row and column it came from.
  for (u32 i = 0; i < source.size(); i++) source[i] = (u16)(i + 1);
  Bg_FillTilemap(bg, 6, 0x3000);
  VoskzuvLoadingScreen shutters;
  // The two shutters grow from 0 to 12 rows and from 0 to 40 rows in two steps. The first three
  // calls draw steps 0, 1 and 2, and the fourth draws nothing new and returns true.
  VoskzuvMain_SetLoadingScreenParams(&shutters, bg, 6, source.data(), 0, 12, 0, 40, 2);
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(bg, 6);
  ASSERT_NE(map, nullptr);
  std::vector<BOOL> done;
  for (u32 call = 0; call < 4; call++) {
    done.push_back(VoskzuvMain_LoadingScreenMove(&shutters));
    if (call == 0) {
      EXPECT_EQ(map[0], 0x3000) << "emptied, the palette kept";
      EXPECT_EQ(map[31 * 32], 0x3000) << "rows past the visible 24 untouched";
    }
    if (call == 1) {
      // At step 1 the top shutter has 0 + 12 / 2 = 6 rows, which are source rows 26 to 31. The
      // bottom one has 40 / 2 = 20 rows and starts at row 32 - 20 = 12. Rows 6 to 11 lie between
      // them and must have tile number 0, held in the low ten bits of a cell.
      EXPECT_EQ(map[0], source[26 * 32]) << "the top shutter: the source's last 6 rows";
      EXPECT_EQ(map[5 * 32 + 7], source[31 * 32 + 7]);
      EXPECT_EQ(map[6 * 32] & 0x3FF, 0);
      EXPECT_EQ(map[12 * 32], source[0]) << "the bottom one: its first 20 rows from row 12";
      EXPECT_EQ(map[31 * 32 + 3], source[19 * 32 + 3]);
    }
    if (call == 2) {
      // At step 2 the top shutter has 12 rows, so the map begins with source row 32 - 12 = 20. The
      // bottom one would have 40 rows, more than the map's 32.
      EXPECT_EQ(map[0], source[20 * 32]);
      EXPECT_EQ(map[23 * 32] & 0x3FF, 0) << "a shutter past 32 rows draws nothing";
    }
  }
  EXPECT_EQ(done, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE}));
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

TEST_F(VoskzuvFrame, TheSpeciesLabelShowsTheCaughtIconOnlyForCaughtEntries) {
  index_->caught[0] = 1;  // species 1
  index_->seen[0] |= 1 << 3;  // species 4, seen only
  VoskzuvApp *app = NewApp();
  ASSERT_NE(app, nullptr);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  ASSERT_EQ(VoskzuvSort_StatusIndexToCaughtStatus(sort, 0)->species, 1);
  // Takes an index into the status list, not a species, and a position in fixed point. Index 0 is
  // species 1, as checked one line above, and index 1 is species 4.
  VoskzuvMain_EntryNameNumber(g, sort, kHeap, 0, 100 * 4096, 40 * 4096);
  EXPECT_EQ(Sprite_GetPosition(g->label.nameTag)->x, 100 * 4096);
  // The caught icon stands 54 pixels to the left of the name tag: 100 - 54 = 46 here, and 120 - 54
  // = 66 after the label is moved below.
  EXPECT_EQ(Sprite_GetPosition(g->label.caughtIcon)->x, 46 * 4096);
  EXPECT_TRUE(Sprite_GetDrawFlag(g->label.caughtIcon));
  ASSERT_NE(g->label.text, nullptr);
  EXPECT_EQ(g->label.lastSpecies, 1);
  VoskzuvMain_EntryNameNumber(g, sort, kHeap, 1, 100 * 4096, 40 * 4096);
  EXPECT_FALSE(Sprite_GetDrawFlag(g->label.caughtIcon));
  EXPECT_EQ(g->label.lastSpecies, 4);
  // This function takes whole pixels, whereas the call that fills the label takes positions
  // multiplied by 4096.
  VoskzuvMain_SetSpeciesLabelPos(g, 120, 60);
  EXPECT_EQ(Sprite_GetPosition(g->label.caughtIcon)->x, 66 * 4096);
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// ---------------------------------------------------------------- the list

class VoskzuvListPage : public VoskzuvFrame {
 protected:
  void SetUp() override {
    VoskzuvFrame::SetUp();
    std::memset(index_->seen, 0xFF, 62);  // every species
    // The key state lives in the global gSystem and outlasts a case, so it is cleared both before
    // and after one.
    gSystem.heldKeys = gSystem.pressedKeys = 0;
  }
  void TearDown() override {
    gSystem.heldKeys = gSystem.pressedKeys = 0;
    VoskzuvFrame::TearDown();
  }
  // Gives null both when the app cannot be made and when it ends while coming up, so the callers
  // need just one check.
  VoskzuvApp *Running() {
    VoskzuvApp *app = NewApp();
    if (app && Frames(app, kListUp + 1)) return nullptr;  // and the list's first frame
    return app;
  }
  // Reads the data kept with the screen, not the work of the slot. It can therefore be read while
  // another page runs on slot 0, which the search and entry cases rely on.
  static VoskzuvListMainData *List(VoskzuvApp *app) { return (VoskzuvListMainData *)app->upperScreens[0].data; }
  // A key pressed for one frame.
  static void Press(VoskzuvApp *app, u32 key) {
    // The key counts as pressed for a single frame and the held keys are not touched. Where the
    // list acts on a button one frame later, the caller has to run that further frame itself.
    gSystem.pressedKeys = key;
    Frames(app, 1);
    gSystem.pressedKeys = 0;
  }
  // Call this with the full list running. Over a search result B returns to the full list instead
  // of ending the app, and the final check would fail.
  static void Leave(VoskzuvApp *app) {
    gSystem.heldKeys = 0;
    Press(app, PAD_BUTTON_B);
    EXPECT_TRUE(Frames(app, kListLeft));
  }
};

TEST_F(VoskzuvListPage, HeldDownSpeedsUpAfterTheFourthEighthSixteenthAndTwentyEighthStep) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  // The 29 gaps compared below need 30 steps down from the first entry, so the list must be long
  // enough that its end does not stop the scrolling.
  ASSERT_GT(VoskzuvSort_NumDisplayed(sort), 60);
  ASSERT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 0);
  gSystem.heldKeys = PAD_KEY_DOWN;
  std::vector<s32> gaps;
  s32 last = 0, at = VoskzuvSort_CurrentDisplayIndex(sort);
  for (s32 f = 1; f <= 200 && gaps.size() < 30; f++) {
    Frames(app, 1);
    if (VoskzuvSort_CurrentDisplayIndex(sort) != at) {
      at = VoskzuvSort_CurrentDisplayIndex(sort);
      // Frames are counted from 1, so a last of 0 can mean that no step has been seen yet. The
      // first step just sets the starting point and gives no gap.
      if (last) gaps.push_back(f - last);
      last = f;
    }
  }
  // 640 frames' worth at 60, 96, 153, 244 and 390 a frame.
  std::vector<s32> want = {11, 11, 11, 11, 7, 7, 7, 7};
  // A step is 640 long, so its gap in frames is 640 divided by the speed, rounded up: 640 / 60
  // gives 11, 640 / 96 gives 7, 640 / 153 gives 5, 640 / 244 gives 3 and 640 / 390 gives 2. The
  // speed grows by 1.6 each time with the fraction dropped, as in 60 to 96 to 153. The groups of
  // 4, 4, 8 and 12 gaps end at steps 4, 8, 16 and 28.
  want.insert(want.end(), 8, 5);
  want.insert(want.end(), 12, 3);
  want.push_back(2);
  ASSERT_GE(gaps.size(), want.size());
  EXPECT_EQ(std::vector<s32>(gaps.begin(), gaps.begin() + (long)want.size()), want);
  // Let go: the scroll stops at the next entry and the speed is back at rest.
  gSystem.heldKeys = 0;
  // At the top speed a step takes two frames, so four are enough to finish the one under way and
  // come to rest.
  Frames(app, 4);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE);
  EXPECT_EQ(((VoskzuvListScroll *)app->updater[0]->dataMan.work)->speed, VOSKZUV_LIST_SPEED);
  Leave(app);
}

// Checks both ends of the list with a held key and with page jumps. The move state has to be idle
// again each time, so a refused step does not leave the list waiting for a scroll that never runs.
TEST_F(VoskzuvListPage, StepsStopAtTheEndsAndPageJumpsTakeFive) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  const s32 lastRow = VoskzuvSort_NumDisplayed(sort) - 1;
  gSystem.heldKeys = PAD_KEY_UP;  // at the first entry
  Frames(app, 3);
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 0);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE);
  gSystem.heldKeys = 0;
  Press(app, PAD_KEY_RIGHT);
  Frames(app, 6);
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 5) << "five entries in five frames";
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE);
  // Three rows from the end, a jump ends on the last one.
  VoskzuvSort_SetCurrentValues(sort, lastRow - 3);
  Press(app, PAD_KEY_RIGHT);
  // Six frames after the press are one more than the five steps need, so a sixth step would be
  // noticed.
  Frames(app, 6);
  // The jump started at lastRow - 3 and asked for five steps. It stops after the three that exist
  // and does not wrap round.
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), lastRow);
  gSystem.heldKeys = PAD_KEY_DOWN;
  Frames(app, 3);
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), lastRow);
  EXPECT_EQ(List(app)->moveState, VOSKZUV_LIST_IDLE);
  Leave(app);
}

TEST_F(VoskzuvListPage, ButtonsAreActedOnAFrameLaterOneAtATime) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  // Select without the national index, X and Select during a search result:
  // nothing.
  Press(app, PAD_BUTTON_SELECT);
  // The button is read in the frame of the press and acted on in the next, so a check straight
  // after Press would prove nothing.
  Frames(app, 1);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[0]));
  ASSERT_TRUE(SearchEverything(app));
  ASSERT_EQ(sort->filtered, 1);
  for (u32 key : {(u32)PAD_BUTTON_X, (u32)PAD_BUTTON_SELECT}) {
    Press(app, key);
    Frames(app, 1);
    EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[0])) << key;
  }
  // B in a result returns to the full list with the same species.
  const s32 species = VoskzuvSort_CurrentSpecies(sort);
  Press(app, PAD_BUTTON_B);
  Frames(app, 1);
  ASSERT_TRUE(VoskzuvSwitcher_IsSwitching(app->switcher[0]));
  // The switcher's current entry shows which of the list's transitions was chosen: mask 16 returns
  // from a result to the full list, and mask 2 opens the entry further down.
  EXPECT_EQ(app->switcher[0]->current->mask, 16u);
  // The filter is already off when the switch starts, not when the list has come up again, and the
  // species was carried over into the full order.
  EXPECT_EQ(sort->filtered, 0);
  EXPECT_EQ(VoskzuvSort_CurrentSpecies(sort), species);
  Frames(app, kListLeft + kListUp);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  // A opens the entry.
  Press(app, PAD_BUTTON_A);
  Frames(app, 1);
  ASSERT_TRUE(VoskzuvSwitcher_IsSwitching(app->switcher[0]));
  EXPECT_EQ(app->switcher[0]->current->mask, 2u);
  EXPECT_EQ(List(app)->spriteCarried, 1);
  Frames(app, kEntryUp);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 2, 2}));
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// X over the full list leaves for the search with the shutters closing and
// the upper screen fading to dark, the search's screens taking the first
// two slots. A search that finds something comes back by the list's
// shutters-only road, without the fade.
TEST_F(VoskzuvListPage, XLeavesForTheSearchThroughTheFade) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  Press(app, PAD_BUTTON_X);
  Frames(app, 1);
  ASSERT_TRUE(VoskzuvSwitcher_IsSwitching(app->switcher[0]));
  EXPECT_EQ(app->switcher[0]->current->mask, 1u);
  EXPECT_EQ(List(app)->skipFade, 0);
  Frames(app, 1);
  // The list's display record is still the slot's graphics work while the list is leaving. It has
  // to be read here, before the search page takes over the slot.
  const auto *v = (const VoskzuvListDisplay *)app->updater[0]->graphicsMan.work;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->leaving, 1);
  EXPECT_EQ(v->skipFade, 0);
  EXPECT_EQ(v->loadingScreen.topStart + v->loadingScreen.topDelta, 0) << "the shutters close fully";
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN)) << "the fade runs";
  Frames(app, kListLeft + kListUp);
  // The search takes slots 0 and 1, recognised by their running data functions. The second
  // function of each page is compared here, where other cases compare the first.
  EXPECT_EQ(app->updater[0]->dataFuncs[1], app->upperScreens[1].dataFuncs[1]) << "the search runs";
  EXPECT_EQ(app->updater[1]->dataFuncs[1], app->touchScreens[1].dataFuncs[1]);
  EXPECT_EQ(List(app)->fromSearch, 0);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[0])) << "nothing asks for the list again";
  // The search's button: after the sequence the list comes back at once.
  Frames(app, 1);
  Touch(app, 210, 176, true);
  Touch(app, 210, 176, false);
  Lift(app);
  u32 f = 0;
  while (List(app)->fromSearch == 0 && f++ < 60) Frames(app, 1);
  ASSERT_EQ(List(app)->fromSearch, 1);
  // Both conditions are needed. The slot may already have the list's functions while the page is
  // still being set up, and the checks below want the list running.
  const auto listRuns = [&] {
    return app->updater[0]->dataFuncs[1] == app->upperScreens[0].dataFuncs[1] &&
           app->updater[0]->state == VOSKZUV_UPDATER_RUNNING;
  };
  for (f = 0; f < 40 && !listRuns(); f++) {
    Frames(app, 1);
    // Checked in every frame of the way back, since a short fade could begin and end between two
    // single checks.
    EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN)) << "no fade on the way back";
  }
  ASSERT_TRUE(listRuns());
  EXPECT_EQ(List(app)->skipFade, 1);
  EXPECT_EQ(VoskzuvMain_GetSortData(app)->filtered, 1);
  Frames(app, 1);
  EXPECT_EQ(List(app)->fromSearch, 0) << "taken in the list's first frame";
  EXPECT_EQ(gAsserts, 0u);
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

TEST_F(VoskzuvListPage, ABlankRowOpensNothing) {
  std::memset(index_->seen, 0, 62);
  // The first and third of the region's order (the kit's lists step by 37).
  index_->seen[0] = 0x01;
  // Species 75 is bit 2 of byte 9. With steps of 37 the regional order begins 1, 38, 75, so the
  // unseen species 38 leaves a blank row between two seen ones.
  index_->seen[(75 - 1) / 8] |= 1 << ((75 - 1) % 8);
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  // Stays at -1 if no row is blank. The ASSERT_GE below then stops the case before the value is
  // used as a row.
  s32 blank = -1;
  for (s32 i = 0; i < VoskzuvSort_NumDisplayed(sort) && blank < 0; i++)
    if (VoskzuvSort_DisplayIndexToStatusIndex(sort, i) == (s32)VOSKZUV_BLANK_ROW) blank = i;
  ASSERT_GE(blank, 0) << "a number between the two not seen";
  VoskzuvSort_SetCurrentValues(sort, blank);
  Press(app, PAD_BUTTON_A);
  Frames(app, 1);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[0]));
  Leave(app);
}

// ---------------------------------------------------------------- the list's display

const VoskzuvListDisplay *Wheel(VoskzuvApp *app) { return (const VoskzuvListDisplay *)app->updater[0]->graphicsMan.work; }

// The nine rows form a ring, and row k of the picture is sprite (head + k) % 9. A step moves head
// by one and refills a single sprite instead of moving nine labels along. Row 4 is the middle one
// and shows the current entry.
TEST_F(VoskzuvListPage, TheWheelTurnsARowAStepAndItsRowsSlideBetweenPositions) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  const VoskzuvListDisplay *w = Wheel(app);
  ASSERT_NE(w, nullptr);
  const s32 n = VoskzuvSort_NumDisplayed(sort);
  EXPECT_EQ(w->head, 0);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    EXPECT_EQ(Sprite_GetDrawFlag(w->rows[k]), k >= 4 ? 1 : 0) << "the rows above the first entry stay hidden";
    EXPECT_EQ(w->labels[k] != nullptr, k >= 4) << k;
  }
  // One frame of Down: the ring turns, the new bottom slot gets entry 5's
  // label and every row is 60 of 640 on its way up.
  gSystem.heldKeys = PAD_KEY_DOWN;
  Frames(app, 1);
  gSystem.heldKeys = 0;
  // The current entry changes at the start of the step, not at its end. The counter then runs down
  // from 640, and one frame at speed 60 leaves 580.
  ASSERT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 1);
  ASSERT_EQ(List(app)->scrollCounter, 580);
  EXPECT_EQ(w->head, 1);
  // With head at 1, sprite 0 is row (1 + 8) % 9, the bottom one. The middle row shows entry 1, so
  // the bottom row four further down shows entry 5.
  EXPECT_NE(w->labels[0], nullptr);
  EXPECT_EQ(Sprite_GetDrawFlag(w->rows[(1 + 3) % 9]), 1) << "entry 0 moved up to row 3";
  EXPECT_EQ(Sprite_GetDrawFlag(w->rows[(1 + 2) % 9]), 0);
  const struct {
    // Priority and palette depend on the distance from the middle row. The middle has priority 32
    // and palette 0, and the priority grows by 2 with every row away from it, so rows 0 and 8 both
    // have 40 and palette 9.
    s32 k, priority, palette;
  } rows[] = {{0, 40, 9}, {2, 36, 8}, {3, 34, 7}, {4, 32, 0}, {5, 34, 7}, {8, 40, 9}};
  for (const auto &r : rows) {
    const Sprite *row = w->rows[(1 + r.k) % 9];
    // At rest row k stands on position k + 1. After a step down it slides there from position k +
    // 2, so the bottom row comes in from position 10, one past the nine resting places.
    const s32 from = r.k + 2, to = r.k + 1;
    const VEC_Vec *at = Sprite_GetPosition(row);
    // The product is taken in 64 bits, because a distance in fixed point times 60 could outgrow 32
    // bits. Dividing by 640 gives the part of the way covered after one frame.
    EXPECT_EQ(at->x, VoskzuvListMain_RowX(from) + (s32)((s64)(VoskzuvListMain_RowX(to) - VoskzuvListMain_RowX(from)) * 60 / 640)) << r.k;
    EXPECT_EQ(at->y, VoskzuvListMain_RowY(from) + (s32)((s64)(VoskzuvListMain_RowY(to) - VoskzuvListMain_RowY(from)) * 60 / 640)) << r.k;
    EXPECT_EQ(Sprite_GetPriority(row), (u32)r.priority) << r.k;
    EXPECT_EQ(Sprite_GetExplicitPaletteOffset(row), (u32)r.palette) << r.k;
  }
  // The thumb starts at y 58 and has 54 pixels of travel shared among the n entries, so entry 1 is
  // one n-th of that travel down.
  EXPECT_EQ(Sprite_GetPosition(w->scrollThumb)->y, 58 * 4096 + 54 * 4096 / n) << "the thumb a step down";
  const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
  ASSERT_NE(creature, nullptr);
  // Full opacity is 31, and after 60 of 640 the value is 31 * 60 / 640 = 2, with the fraction
  // dropped.
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_ALPHA), 31 * 60 / 640) << "the new entry fades in";
  // At rest the rows stand on positions 1-9 and the sprite is opaque.
  Frames(app, 12);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++)
    EXPECT_EQ(Sprite_GetPosition(w->rows[(1 + k) % 9])->y, VoskzuvListMain_RowY(k + 1)) << k;
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_ALPHA), 31);
  // Up turns it back.
  gSystem.heldKeys = PAD_KEY_UP;
  Frames(app, 1);
  gSystem.heldKeys = 0;
  EXPECT_EQ(w->head, 0);
  EXPECT_EQ(w->labels[0], nullptr) << "the slot that came round to the top, above entry 0, has no label";
  EXPECT_EQ(Sprite_GetDrawFlag(w->rows[0]), 0);
  Frames(app, 12);
  Leave(app);
}

TEST_F(VoskzuvListPage, ABlankRowShowsThePlaceholderAndAShortListOnlyItsRows) {
  std::memset(index_->seen, 0, 62);
  std::memset(index_->caught, 0, 62);
  index_->seen[0] = index_->caught[0] = 0x01;  // species 1, caught
  index_->seen[(75 - 1) / 8] |= 1 << ((75 - 1) % 8);
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  const VoskzuvListDisplay *w = Wheel(app);
  ASSERT_NE(w, nullptr);
  const s32 n = VoskzuvSort_NumDisplayed(sort);
  ASSERT_EQ(n, 3) << "species 1, a blank row, species 75";
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    // Three entries with the first in the middle fill rows 4, 5 and 6. The rows below the last
    // entry stay hidden just like those above the first.
    EXPECT_EQ(Sprite_GetDrawFlag(w->rows[k]), k >= 4 && k < 7 ? 1 : 0) << k;
    EXPECT_EQ(Sprite_GetDrawFlag(w->caughtMarks[k]), k == 4 ? 1 : 0) << "only the caught entry is marked";
  }
  EXPECT_EQ(Sprite_GetDrawFlag(w->placeholder), 0);
  // Onto the blank row: the placeholder instead of a creature, no mark.
  gSystem.heldKeys = PAD_KEY_DOWN;
  Frames(app, 1);
  gSystem.heldKeys = 0;
  Frames(app, 12);
  ASSERT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 1);
  EXPECT_EQ(Sprite_GetDrawFlag(w->placeholder), 1);
  const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
  ASSERT_NE(creature, nullptr);
  // The creature's sprite is hidden, not deleted, so it still has to exist while the placeholder
  // stands in its place.
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_HIDE), 1);
  EXPECT_EQ(Sprite_GetDrawFlag(w->caughtMarks[(w->head + 4) % 9]), 0);
  EXPECT_NE(w->labels[(w->head + 4) % 9], nullptr) << "its number and the blank name";
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// The list hands its creature sprite and name label to the entry instead of making new ones. This
// case checks the places the entry's description expects them at, 48, 72 for the creature and 172,
// 32 for the label.
TEST_F(VoskzuvListPage, OpeningTheEntryCarriesTheSpriteAndLabelToTheirPlaces) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  Press(app, PAD_BUTTON_A);
  Frames(app, kEntryUp);
  ASSERT_EQ(States(app), (std::vector<s32>{2, 2, 2, 2}));
  EXPECT_EQ(app->updater[0]->dataFuncs[0], app->upperScreens[2].dataFuncs[0]) << "the description runs";
  const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(g, 0);
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_X), 48);
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_Y), 72);
  const Sprite *tag = VoskzuvGraphics_GetNameTag(g);
  EXPECT_EQ(Sprite_GetDrawFlag(tag), 1);
  EXPECT_EQ(Sprite_GetPosition(tag)->x, 172 * 4096);
  EXPECT_EQ(Sprite_GetPosition(tag)->y, 32 * 4096);
  EXPECT_EQ(gAsserts, 0u);
  VoskzuvSwitcher_SetTransitions(app->switcher[0], &app->upperScreens[0].transitions[2], 1);
  app->request[0] = 4;
  EXPECT_TRUE(Frames(app, kListLeft));
}

// ---------------------------------------------------------------- the entry's frame

EntryMainData *Entry(VoskzuvApp *app) { return (EntryMainData *)app->upperScreens[5].data; }

// Calls the page change directly from the description and compares the return value, the request
// bit and the current page. A refused change must leave all three as they were, with no request
// bit behind.
TEST_F(VoskzuvListPage, PagesChangeOnlyWhenTheyMayAndSayHowTheOldOneLeaves) {
  const struct {
    // The rows pair a refusal with the one condition that lifts it. The size page is refused for a
    // species only seen and allowed for a caught one, and the forms page of a caught species is
    // refused until form detection is on.
    bool caught, forms;
    s32 newPage;
    bool changed;
    u32 request;
  } cases[] = {
      {false, false, ENTRY_PAGE_AREA, true, 8},  {false, false, ENTRY_PAGE_CRY, true, 16},
      {false, false, ENTRY_PAGE_SIZE, false, 0}, {true, false, ENTRY_PAGE_SIZE, true, 32},
      {true, false, ENTRY_PAGE_FORMS, false, 0}, {true, true, ENTRY_PAGE_FORMS, true, 256},
  };
  for (const auto &c : cases) {
    std::memset(index_->caught, c.caught ? 0xFF : 0, 62);
    index_->formDetection = c.forms ? 1 : 0;
    VoskzuvApp *app = Running();
    ASSERT_NE(app, nullptr);
    EntryMainData *e = Entry(app);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->currentPage, ENTRY_PAGE_DESCRIPTION);
    EXPECT_EQ(EntryMain_ChangePage(e, c.newPage, ENTRY_PAGE_DESCRIPTION), c.changed) << c.newPage;
    EXPECT_EQ(*e->request, c.request) << c.newPage;
    EXPECT_EQ(e->currentPage, c.changed ? c.newPage : ENTRY_PAGE_DESCRIPTION) << c.newPage;
    *e->request = 0;
    Leave(app);
  }
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  EXPECT_FALSE(EntryMain_ChangePage(Entry(app), 5, 0));
  // The old page is checked as well as the new one, so the valid new page 0 with an old page of -1
  // is refused with an assert of its own.
  EXPECT_FALSE(EntryMain_ChangePage(Entry(app), 0, -1));
  EXPECT_EQ(gAsserts, 2u) << "a page past the five";
  Leave(app);
}

TEST_F(VoskzuvListPage, LeavingFromTheFirstThreePagesCarriesTheCreatureToTheList) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  EntryMainData *e = Entry(app);
  for (s32 page = 0; page < ENTRY_PAGES; page++) {
    e->currentPage = page;
    e->pageSwitch = 1;
    // 7 is neither of the values the function writes, so a 0 or a 1 read back must come from this
    // call.
    List(app)->spriteCarried = 7;
    EntryMain_LeaveToList(e);
    EXPECT_EQ(*e->request, 2u);
    EXPECT_EQ(e->pageSwitch, 0);
    // Pages 0 to 2, the description, the area and the cry, hand their creature to the list. After
    // the size and forms pages the list has to make its own.
    EXPECT_EQ(List(app)->spriteCarried, page < 3 ? 1 : 0) << page;
    EXPECT_EQ(e->spriteCarried, page < 3 ? 1 : 0) << page;
    *e->request = 0;
  }
  e->currentPage = 0;
  Leave(app);
}

TEST_F(VoskzuvListPage, TheEntryShowsItsPageTitleOpensOnTheDescriptionAndClosesToTheList) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  Press(app, PAD_BUTTON_A);
  Frames(app, kEntryUp);
  ASSERT_EQ(States(app), (std::vector<s32>{2, 2, 2, 2}));
  EntryMainData *e = Entry(app);
  EXPECT_EQ(e->pageSwitch, 1) << "open";
  EXPECT_TRUE(EntryMain_IsPageSwitch(&app->upperScreens[5]));
  const EntryMainGraphics *v = (const EntryMainGraphics *)app->updater[2]->graphicsMan.work;
  ASSERT_NE(v, nullptr);
  // Collects the pages whose title is visible. A title counts when its text exists, has at least
  // one cell and the first cell's sprite is drawn. Comparing the whole list also catches two
  // titles shown at once.
  const auto shown = [v]() {
    std::vector<s32> pages;
    for (s32 p = 0; p < ENTRY_PAGES; p++)
      if (const FontOAM *f = v->titles[p] ? v->titles[p]->fontOAM : nullptr)
        if (f->count > 0 && f->cells[0].sprite && Sprite_GetDrawFlag(f->cells[0].sprite)) pages.push_back(p);
    return pages;
  };
  EXPECT_EQ(shown(), (std::vector<s32>{ENTRY_PAGE_DESCRIPTION}));
  EXPECT_TRUE(VoskzuvGraphics_BlendTransitionComplete(&VoskzuvMain_GetGraphicData(app)->mainBlend));
  // The title follows the page in the next graphics frame.
  ASSERT_TRUE(EntryMain_ChangePage(e, ENTRY_PAGE_CRY, ENTRY_PAGE_DESCRIPTION));
  Frames(app, 1);
  EXPECT_EQ(shown(), (std::vector<s32>{ENTRY_PAGE_CRY}));
  // The page change runs on slot 2's switcher. Waiting with a limit makes a switch that hangs fail
  // at the checks below instead of looping for ever.
  for (u32 f = 0; f < 20 && VoskzuvSwitcher_IsSwitching(app->switcher[2]); f++) Frames(app, 1);
  // Closing from the cry page: the list brings the creature in.
  EntryMain_LeaveToList(e);
  // One frame more than the two waits, so that the list has also run its first frame.
  Frames(app, kEntryLeft + kListUp + 1);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(List(app)->spriteCarried, 1);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_DESCRIPTION) << "the next entry opens on its description";
  EXPECT_EQ(app->updater[2]->graphicsMan.work, nullptr);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// ---------------------------------------------------------------- the entry's tabs

class VoskzuvEntryTabs : public VoskzuvListPage {
 protected:
  // The entry opened by A on the list, the keys' state past a first press.
  VoskzuvApp *Opened() {
    VoskzuvApp *app = Running();
    if (!app) return nullptr;
    Press(app, PAD_BUTTON_A);
    Frames(app, kEntryUp);
    if (States(app) != std::vector<s32>{2, 2, 2, 2}) return nullptr;
    // The first key pressed only brings the key cursor back and is not acted on. Spending it here
    // lets the cases count their own presses from the description tab.
    Press(app, PAD_KEY_UP);
    return app;
  }
  static EntrySubState *Tabs(VoskzuvApp *app) { return (EntrySubState *)app->updater[3]->dataMan.work; }
  static EntrySubData *TabData(VoskzuvApp *app) { return (EntrySubData *)app->touchScreens[3].data; }
  void TearDown() override {
    // Clears the touch state, which is global like the keys, so that a case that stops early
    // leaves no finger on the screen for the next one.
    gSystem.touchHeld = gSystem.touchPressed = 0;
    VoskzuvListPage::TearDown();
  }
};

// The columns are the five pages 0 to 4 and the back tab at 5. Without form detection the cursor
// goes from 3 straight to 5, and at 5 another Right stays where it is, so the fifth press shows no
// wrap to the front.
TEST_F(VoskzuvEntryTabs, RightWalksTheTabsPassingTheFormsTabWithoutFormDetection) {
  for (const bool forms : {false, true}) {
    index_->formDetection = forms ? 1 : 0;
    VoskzuvApp *app = Opened();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(VoskzuvSort_KeyInputState(VoskzuvMain_GetSortData(app)), 2);
    std::vector<s32> columns;
    for (u32 i = 0; i < 5; i++) {
      Press(app, PAD_KEY_RIGHT);
      columns.push_back(Tabs(app)->panel->column);
    }
    EXPECT_EQ(columns, forms ? (std::vector<s32>{1, 2, 3, 4, 5}) : (std::vector<s32>{1, 2, 3, 5, 5})) << forms;
    Press(app, PAD_BUTTON_B);
    Frames(app, kEntryLeft + kListUp);
    Leave(app);
  }
}

TEST_F(VoskzuvEntryTabs, KeyAOpensAPageOnlyWhenAllowedAndBGoesBackFromAnyPage) {
  VoskzuvApp *app = Opened();
  ASSERT_NE(app, nullptr);
  EntryMainData *e = Entry(app);
  // The cry tab: the page changes and the tabs wait for it.
  Press(app, PAD_KEY_RIGHT);
  Press(app, PAD_KEY_RIGHT);
  Press(app, PAD_BUTTON_A);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_CRY);
  // While the page switches, ready is 0. The case waits for it to return to 1 before it presses
  // the next key.
  EXPECT_EQ(TabData(app)->ready, 0);
  EXPECT_EQ(TabData(app)->tabState[ENTRY_PAGE_CRY], 2);
  for (u32 f = 0; f < 20 && VoskzuvSwitcher_IsSwitching(app->switcher[2]); f++) Frames(app, 1);
  Frames(app, 1);
  EXPECT_EQ(TabData(app)->ready, 1) << "once the page has switched";
  // The size tab of a species only seen: nothing.
  Press(app, PAD_KEY_RIGHT);
  Press(app, PAD_BUTTON_A);
  Frames(app, 1);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_CRY);
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(app->switcher[2]));
  // Down gives the page the keys (not on the description); Up takes them back.
  Press(app, PAD_KEY_DOWN);
  EXPECT_TRUE(EntrySub_HasPageFocus(&app->touchScreens[3]));
  Press(app, PAD_KEY_RIGHT);
  // After Down the Right key belongs to the page, so the column stays on the size tab, where the
  // refused A left it.
  EXPECT_EQ(Tabs(app)->panel->column, ENTRY_PAGE_SIZE) << "the tabs ignore the keys meanwhile";
  // B closes the entry even while the page has the focus.
  Press(app, PAD_BUTTON_B);
  EXPECT_EQ(TabData(app)->exiting, 1);
  Frames(app, kEntryLeft + kListUp);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(List(app)->spriteCarried, 1) << "the cry page carries its creature";
  Leave(app);
}

TEST_F(VoskzuvEntryTabs, HoldingATabChangesThePageOnItsSecondFrameAndRefusesOncePerTouch) {
  VoskzuvApp *app = Opened();
  ASSERT_NE(app, nullptr);
  EntryMainData *e = Entry(app);
  // The area tab: pressed, then held.
  Touch(app, 68, 24, true);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_DESCRIPTION) << "not on the press";
  // The second touch call is a finger held down, not a new press, and it is this frame that
  // changes the page.
  Touch(app, 68, 24, false);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_AREA);
  EXPECT_EQ(Tabs(app)->panel->column, ENTRY_PAGE_AREA);
  Lift(app);
  EXPECT_EQ(VoskzuvSort_KeyInputState(VoskzuvMain_GetSortData(app)), 0) << "a touch hides the key cursor";
  Frames(app, kEntryLeft);
  for (u32 f = 0; f < 20 && VoskzuvSwitcher_IsSwitching(app->switcher[2]); f++) Frames(app, 1);
  // Holding the size tab of a species only seen: one refusal a touch.
  Touch(app, 148, 24, true);
  // The tab is held for three frames and the latch is set by the refusal, so holding on does not
  // refuse again in every frame.
  for (u32 f = 0; f < 3; f++) Touch(app, 148, 24, false);
  EXPECT_EQ(e->currentPage, ENTRY_PAGE_AREA);
  EXPECT_EQ(Tabs(app)->refusalLatch, 1);
  Lift(app);
  // The back tab closes the entry.
  Touch(app, 228, 24, true);
  Touch(app, 228, 24, false);
  Lift(app);
  Frames(app, kEntryLeft + kListUp);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// ---------------------------------------------------------------- the area page

class VoskzuvAreaPage : public VoskzuvEntryTabs {
 protected:
  // The entry opened and its area tab held until the page has come in.
  VoskzuvApp *OnArea() {
    VoskzuvApp *app = Opened();
    if (!app) return nullptr;
    Touch(app, 68, 24, true);
    Touch(app, 68, 24, false);
    Lift(app);
    // Both conditions are waited for, because the switcher may be idle while the new page on slot
    // 0 is still being set up. The function check below then makes sure that it is the area page.
    for (u32 f = 0; f < 40 && (VoskzuvSwitcher_IsSwitching(app->switcher[2]) || app->updater[0]->state != 2); f++)
      Frames(app, 1);
    if (app->updater[0]->dataFuncs[0] != app->upperScreens[6].dataFuncs[0]) return nullptr;
    return app;
  }
  // Closes by the back tab instead of B, which works whether the tabs or the page have the keys.
  // It ends on the list, so Leave can follow.
  static void Close(VoskzuvApp *app) {
    Touch(app, 228, 24, true);
    Touch(app, 228, 24, false);
    Lift(app);
    Frames(app, kEntryLeft + kListUp);
  }
  static const VoskzuvAreaDisplay *Shown(VoskzuvApp *app) {
    return (const VoskzuvAreaDisplay *)app->updater[0]->graphicsMan.work;
  }
  static const VoskzuvAreaEncounters *Loaded(VoskzuvApp *app) {
    return (const VoskzuvAreaEncounters *)app->updater[0]->dataMan.work;
  }
  // The places of a kit list (its closing entry left out) not in `out`.
  static s32 Places(u32 kind, u32 species, const std::vector<u32> &out) {
    s32 n = 0;
    const std::vector<u32> places = fkit::KitEncounterPlaces(kind, species);
    // Written as i + 1 < size so that an empty list gives no round at all. With size() - 1 the
    // unsigned value would wrap to a huge number.
    for (size_t i = 0; i + 1 < places.size(); i++)
      n += std::find(out.begin(), out.end(), places[i]) == out.end();
    return n;
  }
  static std::vector<u32> Listed(u32 kind, u32 species) {
    std::vector<u32> v = fkit::KitEncounterPlaces(kind, species);
    v.pop_back();
    return v;
  }
  // Works out the expected counts from the kit's lists. Kinds 0 to 2 are dungeons by time and 3
  // the special ones; kinds 5 to 7 are fields by time and 8 the special ones. For time 1 that
  // means kinds 6 and 8 for fields and 1 and 3 for dungeons.
  static void ExpectPlaces(VoskzuvApp *app, s32 time, bool revealed) {
    const VoskzuvAreaDisplay *v = Shown(app);
    const u32 species = (u32)VoskzuvSort_CurrentSpecies(VoskzuvMain_GetSortData(app));
    // Takes the first place of species 1 in the day's list as the hidden one. When hidden places
    // are revealed the set holds just 0, so the lines below can use its first element in both
    // cases.
    const std::vector<u32> hiddenField = {revealed ? 0u : fkit::KitEncounterPlaces(6, 1)[0]};
    const std::vector<u32> hiddenDungeon = {revealed ? 0u : fkit::KitEncounterPlaces(1, 1)[0]};
    // A special place already listed for the time of day must not be counted twice, so the time's
    // own places join the hidden one in the set to leave out.
    std::vector<u32> notSpecialField = Listed(5 + (u32)time, species), notSpecialDungeon = Listed((u32)time, species);
    notSpecialField.push_back(hiddenField[0]), notSpecialDungeon.push_back(hiddenDungeon[0]);
    EXPECT_EQ(v->timeFieldCount, Places(5 + (u32)time, species, hiddenField)) << time;
    EXPECT_EQ(v->specialFieldCount, Places(8, species, notSpecialField)) << time;
    EXPECT_EQ(v->timeDungeonCount, Places((u32)time, species, hiddenDungeon)) << time;
    EXPECT_EQ(v->specialDungeonCount, Places(3, species, notSpecialDungeon)) << time;
    // Only dungeons have marks. The fields are drawn as cells of the map, which is why the cells
    // are counted separately below.
    EXPECT_EQ(v->markCount, v->timeDungeonCount + v->specialDungeonCount);
    EXPECT_GT(v->timeFieldCount + v->timeDungeonCount, 0) << "the kit's species lives somewhere";
    u32 cells = 0;
    for (u8 c : v->timeCells) cells += c != 0;
    EXPECT_GT(cells, 0u);
  }
};

TEST_F(VoskzuvAreaPage, TheMapShowsTheSpeciesPlacesAtTheTimeLeavingHiddenPlacesOutAndReloadsOnAChange) {
  VoskzuvApp *app = OnArea();
  ASSERT_NE(app, nullptr);
  VoskzuvScreen *area = &app->upperScreens[6];
  EXPECT_EQ(VoskzuvAreaMain_GetTimeOfDay(area), 1) << "period 1 is the day";
  ASSERT_NE(Shown(app), nullptr);
  ASSERT_NE(Loaded(app), nullptr);
  EXPECT_EQ(Loaded(app)->hiddenFieldCount, 1u);
  EXPECT_EQ(Loaded(app)->hiddenDungeonCount, 1u);
  ExpectPlaces(app, 1, false);
  const VoskzuvAreaDisplay *v = Shown(app);
  EXPECT_FALSE(Sprite_GetDrawFlag(v->habitatNotice)) << "places are known";
  // Fields and marks take turns: the marks come up within the next 32 frames.
  ASSERT_GT(v->markCount, 0);
  bool marks = false;
  // Runs until the first mark is drawn, for 70 frames at most, since the halves change after 32
  // frames and the case may begin anywhere in a turn.
  for (u32 f = 0; f < 70 && !marks; f++) Frames(app, 1), marks = Sprite_GetDrawFlag(v->marks[0]);
  EXPECT_TRUE(marks);
  EXPECT_EQ(v->blinkPhase, 1);
  // The touch screen's time change reloads the lists and redraws the map.
  VoskzuvAreaMain_SetTimeOfDay(area, 2);
  // One frame is enough for the data half to load the new lists and the graphics half to draw
  // them, so both remembered times already say 2.
  Frames(app, 1);
  EXPECT_EQ(Loaded(app)->loadedTime, 2);
  EXPECT_EQ(Shown(app)->shownTime, 2);
  ExpectPlaces(app, 2, false);
  // A time past night is refused.
  gAsserts = 0;
  VoskzuvAreaMain_SetTimeOfDay(area, 3);
  EXPECT_EQ(gAsserts, 1u);
  // The refused time is not stored, and the page keeps the valid one it had.
  EXPECT_EQ(VoskzuvAreaMain_GetTimeOfDay(area), 2);
  gAsserts = 0;
  // The back tab closes the entry; leaving gives everything back.
  Close(app);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(List(app)->spriteCarried, 1) << "the area page carries its creature";
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

TEST_F(VoskzuvAreaPage, RevealedHiddenPlacesAreShownAndTheMorningIsPeriodZero) {
  // The time and the hidden places are set before the app is made, so the page comes in with them
  // and no reload is involved.
  timeOfDay_ = 0;
  for (u8 &h : hiddenLocations_) h = 1;
  VoskzuvApp *app = OnArea();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(VoskzuvAreaMain_GetTimeOfDay(&app->upperScreens[6]), 0);
  EXPECT_EQ(Loaded(app)->hiddenFieldCount, 0u);
  EXPECT_EQ(Loaded(app)->hiddenFields, nullptr) << "an empty list is not allocated";
  ExpectPlaces(app, 0, true);
  Close(app);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

TEST_F(VoskzuvAreaPage, ASpeciesMetNowhereShowsTheNoticeAndAnEmptyMapThatStillBlinks) {
  // Species 132 alone seen, left off the kit's regional list, opened from
  // the national one.
  std::memset(index_->seen, 0, sizeof index_->seen);
  // Species 132 is bit 3 of byte 16. This replaces the whole seen list, so no other species can be
  // opened by mistake.
  index_->seen[(132 - 1) / 8] = (u8)(1 << ((132 - 1) % 8));
  Voskzuv_ObtainNationalZuv(index_);
  VoskzuvMemory_SetBootMode(memory_, VOSKZUV_BOOT_NATIONAL);
  // The list opens on the species remembered from the last visit, so the case needs no scrolling
  // to reach 132. The check below makes sure it did.
  VoskzuvMemory_SetCurrentSpecies(memory_, 132);
  VoskzuvApp *app = OnArea();
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(VoskzuvSort_CurrentSpecies(VoskzuvMain_GetSortData(app)), 132);
  const VoskzuvAreaDisplay *v = Shown(app);
  EXPECT_EQ(v->timeFieldCount + v->specialFieldCount + v->timeDungeonCount + v->specialDungeonCount, 0);
  EXPECT_EQ(v->markCount, 0);
  for (u8 c : v->timeCells) ASSERT_EQ(c, 0);
  EXPECT_TRUE(Sprite_GetDrawFlag(v->habitatNotice));
  // The two empty halves still take turns.
  std::vector<s32> phases;
  for (u32 f = 0; f < 70; f++) {
    Frames(app, 1);
    // Notes a phase only when it changes. Three notes within 70 frames mean at least two changes,
    // so both empty halves had their turn.
    if (phases.empty() || phases.back() != v->blinkPhase) phases.push_back(v->blinkPhase);
  }
  EXPECT_GE(phases.size(), 3u);
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

// ---------------------------------------------------------------- the area page's touch screen

class VoskzuvAreaTouch : public VoskzuvAreaPage {
 protected:
  static const VoskzuvAreaSelector *Selector(VoskzuvApp *app) {
    return (const VoskzuvAreaSelector *)app->updater[1]->dataMan.work;
  }
  static s32 Time(VoskzuvApp *app) { return VoskzuvAreaMain_GetTimeOfDay(&app->upperScreens[6]); }
  // Colour 0 of the touch screen's time line.
  static u16 TimeColour() {
    u16 c;
    std::memcpy(&c, s_HW_DB_BG_PLTT + 2 * 32, 2);
    return c;
  }
};

TEST_F(VoskzuvAreaTouch, DraggingTheSelectorPicksTheTimeByItsColumnInsideTheArch) {
  VoskzuvApp *app = OnArea();
  ASSERT_NE(app, nullptr);
  const VoskzuvAreaSelector *s = Selector(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Time(app), 1);
  EXPECT_EQ(std::make_pair(s->x, s->y), std::make_pair(128, 96)) << "on the day's place";
  // A touch outside the selector's circle starts no drag.
  Touch(app, 128 + 32, 96, true);
  Touch(app, 100, 96, false);
  EXPECT_EQ(s->dragging, 0);
  Lift(app);
  // Grabbed 4 pixels right of its centre and dragged.
  Touch(app, 132, 96, true);
  EXPECT_EQ(s->dragging, 1);
  EXPECT_TRUE(EntrySub_HasPageFocus(&app->touchScreens[3])) << "a grab gives the page the keys";
  const struct {
    s32 x, y;  // where the selector's centre is dragged
    // The time changes between x 84 and 85 and is night at 170. The x is kept between 24 and 246
    // and the y does not go above 64. The lowest y depends on the column: 133 in the middle at x
    // 128, but 180 at the sides, so the same touch height of 250 ends in different places.
    s32 time, atX, atY;
  } drags[] = {{84, 96, 0, 84, 96},     {85, 96, 1, 85, 96},      {170, 96, 2, 170, 96},
               {128, 250, 1, 128, 133}, {10, 250, 0, 24, 180},    {250, 10, 2, 246, 64},
               {40, 250, 0, 40, 180}};
  for (const auto &d : drags) {
    Touch(app, (u32)(d.x + 4), (u32)d.y, false);
    EXPECT_EQ(Time(app), d.time) << d.x << "," << d.y;
    EXPECT_EQ(std::make_pair(s->x, s->y), std::make_pair(d.atX, d.atY)) << d.x << "," << d.y;
  }
  // Between the sides and the middle the floor rises along the arch.
  Touch(app, 64, 250, false);
  // This touch puts the centre at x 60, between the side floor of 180 and the middle floor of 133.
  // The selector must therefore stop somewhere between the two.
  EXPECT_GT(s->y, 132);
  EXPECT_LT(s->y, 180);
  // The area page reloads its lists for the dragged time in the next frame.
  Frames(app, 1);
  EXPECT_EQ(Loaded(app)->loadedTime, 0);
  EXPECT_EQ(Shown(app)->shownTime, 0);
  Lift(app);
  EXPECT_EQ(s->dragging, 0);
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

TEST_F(VoskzuvAreaTouch, KeysMoveTheSelectorOnlyWithThePagesFocusAndStopAtMorningAndNight) {
  VoskzuvApp *app = OnArea();
  ASSERT_NE(app, nullptr);
  const VoskzuvAreaSelector *s = Selector(app);
  ASSERT_NE(s, nullptr);
  // The first press after the touches only wakes the key cursor and the second belongs to the
  // tabs, so neither reaches the selector.
  Press(app, PAD_KEY_LEFT);
  Press(app, PAD_KEY_LEFT);
  EXPECT_EQ(Time(app), 1) << "the tabs have the keys";
  Press(app, PAD_KEY_DOWN);
  ASSERT_TRUE(EntrySub_HasPageFocus(&app->touchScreens[3]));
  ASSERT_EQ(VoskzuvSort_KeyInputState(VoskzuvMain_GetSortData(app)), 2);
  // Left at morning and Right at night are each pressed once more than needed, to show that the
  // selection stops there. A is not a direction and leaves the time alone.
  const std::pair<u32, s32> keys[] = {{PAD_KEY_LEFT, 0}, {PAD_KEY_LEFT, 0}, {PAD_KEY_RIGHT, 1},
                                      {PAD_KEY_RIGHT, 2}, {PAD_KEY_RIGHT, 2}, {PAD_BUTTON_A, 2}};
  // With the keys the selector jumps to one fixed place for each time, indexed here by morning 0,
  // day 1 and night 2.
  constexpr std::pair<s32, s32> kPlaces[3] = {{32, 128}, {128, 96}, {224, 128}};
  for (const auto &[key, time] : keys) {
    Press(app, key);
    EXPECT_EQ(Time(app), time) << key;
    EXPECT_EQ(std::make_pair(s->x, s->y), kPlaces[time]) << key;
  }
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

TEST_F(VoskzuvAreaTouch, TheTimeColourPassesAShadeOfTheOldAndOneOfTheNewPalette) {
  VoskzuvApp *app = Opened();
  ASSERT_NE(app, nullptr);
  // The page comes in from the morning palette to the day's.
  std::vector<u16> seen;
  const auto note = [&]() {
    // Notes the colour only when it differs from the last one, so the list shows the order of the
    // palettes and not how long each one stayed.
    if (seen.empty() || seen.back() != TimeColour()) seen.push_back(TimeColour());
  };
  Touch(app, 68, 24, true);
  Touch(app, 68, 24, false);
  Lift(app);
  for (u32 f = 0; f < 40; f++) Frames(app, 1), note();
  // Colours from before the page came in may stand at the front of the list. At least three are
  // needed before the last three are compared.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<u16>(seen.end() - 3, seen.end()),
            (std::vector<u16>{fkit::KitAreaTimeColour(0, 2, 0), fkit::KitAreaTimeColour(1, 1, 0),
                              fkit::KitAreaTimeColour(1, 0, 0)}));
  // Day to night: the day's second shade, night's first, then night.
  seen.clear();
  Touch(app, 128, 96, true);
  // The selector is grabbed at its very centre, so its x becomes 200, past the night's border at
  // 170. The colour is noted straight after this frame because the first shade would be gone in a
  // later one.
  Touch(app, 200, 96, false), note();
  Lift(app), note();
  for (u32 f = 0; f < 4; f++) Frames(app, 1), note();
  EXPECT_EQ(seen, (std::vector<u16>{fkit::KitAreaTimeColour(1, 2, 0), fkit::KitAreaTimeColour(2, 1, 0),
                                    fkit::KitAreaTimeColour(2, 0, 0)}));
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

// ---------------------------------------------------------------- the description's touch screen

class VoskzuvDescriptionTouch : public VoskzuvEntryTabs {
 protected:
  // Species `species` met in the first foreign language of the list (and
  // every seen species caught: only a caught one has foreign texts).
  void MetAbroad(u16 species) {
    for (u16 seen : fkit::kIndexSeen) index_->caught[(seen - 1) / 8] |= (u8)(1 << ((seen - 1) % 8));
    index_->languageDetection = 1;
    // The language list is indexed by the species number itself, unlike the caught bits above,
    // which start at species - 1. Each language has one bit, at the place its index gives.
    index_->languages[species] |= (u8)(1u << VoskzuvLanguage_LanguageToIndex(VoskzuvText_ForeignLanguage(0)));
  }
  // Gives null unless slot 1 really runs the description's touch page, since the slot's work has
  // another type on other pages.
  static const InfoSubState *Touch2(VoskzuvApp *app) {
    return app->updater[1]->dataFuncs[0] == app->touchScreens[2].dataFuncs[0]
               ? (const InfoSubState *)app->updater[1]->dataMan.work
               : nullptr;
  }
  static const InfoSubGraphics *Buttons(VoskzuvApp *app) {
    return (const InfoSubGraphics *)app->updater[1]->graphicsMan.work;
  }
  static bool Upper(VoskzuvApp *app, u32 screen) {
    return app->updater[0]->dataFuncs[0] == app->upperScreens[screen].dataFuncs[0];
  }
  static void Tap(VoskzuvApp *app, u32 x, u32 y) {
    Touch(app, x, y, true);
    Touch(app, x, y, false);
    Lift(app);
    Settle(app);
  }
  // Frames until both page slots have switched.
  static void Settle(VoskzuvApp *app) {
    // The first frame lets the request be taken up. Without it the switchers would still be idle
    // and the loop would end before the switch had begun.
    Frames(app, 1);
    for (u32 f = 0; f < 40 && (VoskzuvSwitcher_IsSwitching(app->switcher[0]) ||
                               VoskzuvSwitcher_IsSwitching(app->switcher[1]) || app->updater[0]->state != 2);
         f++)
      Frames(app, 1);
  }
  static s32 Species(VoskzuvApp *app) { return VoskzuvSort_CurrentSpecies(VoskzuvMain_GetSortData(app)); }
};

TEST_F(VoskzuvDescriptionTouch, ALanguageButtonSwapsInTheForeignDescriptionAndTheOwnOneBringsItBack) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const u16 species = (u16)Species(app);
  // The first run is only there to learn which species the list opens on. The app is closed before
  // the index changes, and the second one is then made with the new language data.
  Leave(app);
  MetAbroad(species);
  app = Opened();
  ASSERT_NE(app, nullptr);
  const InfoSubState *s = Touch2(app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->languageMask, 1 | 2) << "the own language and the first foreign one";
  const InfoSubGraphics *v = Buttons(app);
  ASSERT_NE(v, nullptr);
  // Buttons 2 and up belong to the languages, button b to bit b - 2 of the mask. With the mask at
  // 3, buttons 2 and 3 are drawn and the rest stay hidden.
  for (u32 b = 2; b < INFO_SUB_BUTTONS; b++) EXPECT_EQ(Sprite_GetDrawFlag(v->buttons[b]), b <= 3) << b;
  // The first foreign language's button.
  Tap(app, 68, 176);
  EXPECT_EQ(Touch2(app)->shownLanguage, 1);
  ASSERT_TRUE(Upper(app, 4));
  const InfoMainForeignData *f = (const InfoMainForeignData *)app->upperScreens[4].data;
  // The foreign page on screen 4 is told which language to show through its own data, which holds
  // the language's code and not its index.
  EXPECT_EQ(f->language, (s32)VoskzuvText_ForeignLanguage(0));
  const InfoMainGraphics *page = (const InfoMainGraphics *)app->updater[0]->graphicsMan.work;
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->categoryBox, nullptr);
  EXPECT_EQ(page->footprint, nullptr) << "no footprint or types abroad";
  const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_X), 48) << "the creature stays";
  // The shown language's button again: nothing.
  const u32 request = *VoskzuvMain_GetTouchPageRequest(app);
  // Neither the language nor the request word may change, so a second tap on the shown language
  // does not load the page again.
  Tap(app, 68, 176);
  EXPECT_EQ(Touch2(app)->shownLanguage, 1);
  EXPECT_EQ(*VoskzuvMain_GetTouchPageRequest(app), request);
  // The own language's button brings the description back.
  Tap(app, 28, 176);
  EXPECT_EQ(Touch2(app)->shownLanguage, 0);
  EXPECT_TRUE(Upper(app, 2));
  EXPECT_EQ(gAsserts, 0u);
  Press(app, PAD_BUTTON_B);
  Frames(app, kEntryLeft + kListUp);
  Leave(app);
}

TEST_F(VoskzuvDescriptionTouch, DownStepsToTheNextSpeciesInItsOwnLanguageAndUpOnTheFirstDoesNothing) {
  VoskzuvApp *app = Running();
  ASSERT_NE(app, nullptr);
  const u16 first = (u16)Species(app);
  Leave(app);
  index_->languageDetection = 1;
  MetAbroad(first);
  app = Opened();
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(Species(app), first);
  // Up on the first entry: no step.
  Press(app, PAD_KEY_UP);
  Frames(app, 2);
  EXPECT_EQ(Species(app), first);
  // Abroad, then Down: the next species opens in the own language, its
  // buttons as it was met (nowhere else).
  Tap(app, 68, 176);
  ASSERT_TRUE(Upper(app, 4));
  Press(app, PAD_KEY_DOWN);
  Settle(app);
  EXPECT_NE(Species(app), first);
  EXPECT_TRUE(Upper(app, 2));
  EXPECT_EQ(Touch2(app)->shownLanguage, 0);
  // The mask belongs to the new species, which was met in no foreign language. It was read again
  // and not kept from the one before.
  EXPECT_EQ(Touch2(app)->languageMask, 0);
  Frames(app, 1);
  for (u32 b = 2; b < INFO_SUB_BUTTONS; b++) EXPECT_FALSE(Sprite_GetDrawFlag(Buttons(app)->buttons[b])) << b;
  // (The next entry's species has no data in the kit: its loaders report.)
  Press(app, PAD_BUTTON_B);
  Frames(app, kEntryLeft + kListUp);
  Leave(app);
}

// ---------------------------------------------------------------- the description

TEST_F(VoskzuvEntryTabs, TheDescriptionShowsFootprintAndTypesOnlyForACaughtSpecies) {
  // The same visit is made with species only seen and then with all of them caught. The category
  // box and label exist both times, so the page looks complete even without a footprint and types.
  for (const bool caught : {false, true}) {
    std::memset(index_->caught, caught ? 0xFF : 0, 62);
    VoskzuvApp *app = Opened();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->updater[0]->dataFuncs[0], app->upperScreens[2].dataFuncs[0]);
    const InfoMainGraphics *v = (const InfoMainGraphics *)app->updater[0]->graphicsMan.work;
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->categoryBox, nullptr);
    EXPECT_NE(v->categoryLabel, nullptr) << "the category, the placeholder's when only seen";
    EXPECT_EQ(v->footprint != nullptr, caught);
    EXPECT_EQ(v->typeIcons[0] != nullptr, caught);
    const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_X), 48);
    EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_HIDE), 0);
    EXPECT_EQ(gAsserts, 0u) << caught;
    Press(app, PAD_BUTTON_B);
    Frames(app, kEntryLeft + kListUp);
    Leave(app);
  }
  // Two types of one icon show one; a type past the table shows icon 0.
  const struct {
    u32 type, anim;
  } types[] = {{0, 0}, {7, 7}, {9, 7}, {14, 15}, {17, 12}, {18, 0}, {255, 0}};
  // Types 7 and 9 share icon 7. Type 17 is the last one with an entry of its own, and 18 and 255
  // fall back to icon 0 instead of reading past the table.
  for (const auto &t : types) EXPECT_EQ(VoskzuvGraphics_GetAnimIDfromType(t.type), t.anim) << t.type;
}

// The cry page: 90 meter sprites hidden, the trace a flat line at y 151
// scrolling 4 pixels a frame while no cry plays; the meters' dots and peak
// fall as the page's frames step them; B closes the entry from the page.
TEST_F(VoskzuvEntryTabs, TheCryPageScrollsAFlatTraceAndItsMetersFall) {
  VoskzuvApp *app = Opened();
  ASSERT_NE(app, nullptr);
  Press(app, PAD_KEY_RIGHT);
  Press(app, PAD_KEY_RIGHT);
  Press(app, PAD_BUTTON_A);
  for (u32 f = 0; f < 20 && VoskzuvSwitcher_IsSwitching(app->switcher[2]); f++) Frames(app, 1);
  ASSERT_EQ(Entry(app)->currentPage, ENTRY_PAGE_CRY);
  CryMainGraphicsState *v = (CryMainGraphicsState *)app->updater[0]->graphicsMan.work;
  ASSERT_NE(v, nullptr);
  u32 made = 0, shown = 0;
  for (const CryMeterColumn &c : v->meters) {
    // Counts the dots that exist and those drawn in one pass. The existing sprites must come to 90
    // in all columns together, and none of them may be visible.
    for (const CryMeterDot &d : c.dots) made += d.sprite != nullptr, shown += d.sprite && Sprite_GetDrawFlag(d.sprite);
    made += c.peak.sprite != nullptr, shown += c.peak.sprite && Sprite_GetDrawFlag(c.peak.sprite);
  }
  EXPECT_EQ(made, 90u);
  EXPECT_EQ(shown, 0u) << "no cry: the meters stay empty";
  const Window &w = VoskzuvMain_GetGraphicData(app)->window;
  EXPECT_EQ(w.palette, 9);
  const auto pixel = [&](u32 x, u32 y) {
    // The window holds tiles of 8 x 8 pixels, two pixels to a byte, 4 bytes a row and 32 bytes a
    // tile. With a width of 32, pixel 9, 10 is in tile 33, at byte 33 * 32 + 2 * 4 = 1064. An odd
    // x is the high half of the byte.
    const u8 b = ((const u8 *)w.pixels)[((y / 8) * w.width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? b >> 4 : b & 15;
  };
  const s32 scroll = v->scroll;
  Frames(app, 3);
  // Three frames at 4 pixels each make 12, and the position wraps at 256, the width of the layer.
  EXPECT_EQ(v->scroll, (scroll + 12) % 256);
  EXPECT_EQ(Bg_GetXOffset(VoskzuvMain_GetGraphicData(app)->bgConfig, 1), v->scroll);
  u32 line = 0, off = 0;
  // Looks at the band from y 119 to 182. Pixels of colour 6 on row 151 count as the line, and any
  // other pixel that is not 0 counts as off. A flat trace gives one line pixel for each of the 256
  // columns.
  for (u32 x = 0; x < 256; x++)
    for (u32 y = 119; y <= 182; y++) (pixel(x, y) == 6 ? (y == 151 ? line : off) : off) += pixel(x, y) != 0;
  EXPECT_EQ(line, 256u);
  EXPECT_EQ(off, 0u);
  // Three dots of the first column lit once: dot i for 2i + 1 frames; the
  // peak at the third dot holds 17 frames past the last, then falls a dot
  // a frame and goes.
  u8 levels[CRY_METER_COLUMNS] = {3};
  std::vector<u32> lit(3, 0);
  std::vector<s32> peakY;
  for (u32 f = 0; f < 26; f++) {
    // The meters are stepped by direct calls and not by app frames, so the page cannot feed in
    // levels of its own between two steps.
    CryMain_UpdateMeters(v, levels);
    levels[0] = 0;
    for (u32 i = 0; i < 3; i++) lit[i] += Sprite_GetDrawFlag(v->meters[0].dots[i].sprite) != 0;
    Sprite *peak = v->meters[0].peak.sprite;
    peakY.push_back(Sprite_GetDrawFlag(peak) ? Sprite_GetPosition(peak)->y / 4096 : -1);
  }
  EXPECT_EQ(lit, (std::vector<u32>{1, 3, 5}));
  // The peak stays at y 72 for 21 calls, then stands 8 pixels lower in each of the next three and
  // is hidden in the last two. That makes 26 entries, one for each pass of the loop.
  std::vector<s32> expected(21, 72);
  for (s32 y : {80, 88, 96, -1, -1}) expected.push_back(y);
  EXPECT_EQ(peakY, expected);
  Press(app, PAD_BUTTON_B);
  Frames(app, kEntryLeft + kListUp);
  EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// ---------------------------------------------------------------- the cry player

class VoskzuvCryPlayer : public VoskzuvEntryTabs {
 protected:
  // The filter's capture thread lives on once started, as on the machine; it
  // is parked as a reset parks it, before the next case puts back the memory
  // it waits on.
  void TearDown() override {
    // The depth of the game lock is noted before the threads are parked and reset. Afterwards it
    // is brought back by unlocking or locking until it matches, so the parent's teardown runs with
    // the lock as it was.
    const int depth = PORT_GameLockDepth();
    PORT_ThreadsPark(nullptr);
    PORT_ThreadsReset();
    while (PORT_GameLockDepth() > depth) PORT_GameUnlock();
    while (PORT_GameLockDepth() < depth) PORT_GameLock();
    VoskzuvEntryTabs::TearDown();
  }
  // The entry opened and its cry tab chosen until the page has come in.
  VoskzuvApp *OnCry() {
    VoskzuvApp *app = Opened();
    if (!app) return nullptr;
    Press(app, PAD_KEY_RIGHT);
    Press(app, PAD_KEY_RIGHT);
    Press(app, PAD_BUTTON_A);
    for (u32 f = 0; f < 20 && VoskzuvSwitcher_IsSwitching(app->switcher[2]); f++) Frames(app, 1);
    // A further frame after the switch, so that the player page has run before its state is handed
    // out.
    Frames(app, 1);
    return Player(app) ? app : nullptr;
  }
  static CrySubState *Player(VoskzuvApp *app) {
    // Null unless slot 1 runs the cry player. OnCry uses this as its check that the page really
    // came in.
    return app->updater[1]->dataFuncs[0] == app->touchScreens[5].dataFuncs[0]
               ? (CrySubState *)app->updater[1]->dataMan.work
               : nullptr;
  }
  static void Tap(VoskzuvApp *app, u32 x, u32 y) {
    Touch(app, x, y, true);
    Touch(app, x, y, false);
    Lift(app);
  }
  static void Close(VoskzuvApp *app) {
    Press(app, PAD_BUTTON_B);
    Frames(app, kEntryLeft + kListUp);
  }
};

// A touch landing on the ring while nothing plays stays inert to its end;
// with a cry playing the ring sets the echo (or the pan past the switch),
// its low part bends the pitch down, and a lift resets all three. The
// upper screen reads the pitch the player applies.
TEST_F(VoskzuvCryPlayer, TheRingBendsAndPansOnlyAPlayingCryAndALiftResetsIt) {
  VoskzuvApp *app = OnCry();
  ASSERT_NE(app, nullptr);
  CrySubState *s = Player(app);
  Tap(app, 230, 166);  // the loop button: the player stays on between repetitions
  ASSERT_EQ(s->loop, 1);
  Touch(app, 215, 100, true);
  // The finger slides from the ring onto the play button. Because the touch began on the ring with
  // no cry playing, it is locked until the finger lifts and does not press the button either.
  Touch(app, 180, 131, false);
  EXPECT_EQ(s->ringLocked, 1);
  EXPECT_EQ(s->playing, 0) << "the play button under a touch that began on the ring";
  Lift(app);
  Tap(app, 180, 131);
  ASSERT_EQ(s->playing, 1);
  Touch(app, 215, 100, true);
  EXPECT_EQ(s->ringLocked, 0);
  Touch(app, 215, 100, false);
  // The echo grows with the column from x 107 on: 127 * 108 / 144 = 95 at x 215.
  EXPECT_EQ(s->echoVolume, 127 * (215 - 107) / 144);
  EXPECT_EQ(s->ballActive, 1);
  Touch(app, 215, 140, false);
  // Lower on the ring the touch bends the pitch instead, and the ball is no longer active.
  EXPECT_EQ(s->pitch, -1536);
  EXPECT_EQ(s->ballActive, 0);
  // The upper screen's getter is read after another frame, in which the player applies the pitch
  // that the touch set.
  Frames(app, 1);
  EXPECT_EQ(CrySub_GetPitch(&app->touchScreens[5]), -1536);
  Lift(app);
  EXPECT_EQ(s->pitch, 0);
  EXPECT_EQ(s->echoVolume, 0);
  // The switch dragged 12 pixels right: the ring pans; a touch on the
  // switch stops the cry.
  Touch(app, 40, 67, true);
  EXPECT_EQ(s->playing, 0);
  Touch(app, 51, 67, false);
  // At 11 pixels from the grab the switch has not moved over. The twelfth pixel moves it.
  EXPECT_EQ(s->switchPosition, 0);
  Touch(app, 52, 67, false);
  EXPECT_EQ(s->switchPosition, 1);
  Lift(app);
  Tap(app, 180, 131);
  ASSERT_EQ(s->playing, 1);
  // The values fit 127 * (x - 179) / 72 rounded down: 245 gives 116, the middle 179 gives 0, 178
  // gives -2 and 115 gives -113. Rounding down is why one pixel to the left already gives -2.
  for (const auto &c : {std::pair<s32, s32>{245, 116}, {179, 0}, {178, -2}, {115, -113}}) {
    Touch(app, (u32)c.first, 100, true);
    Touch(app, (u32)c.first, 100, false);
    EXPECT_EQ(s->pan, c.second) << c.first;
    Lift(app);
    EXPECT_EQ(s->pan, 0);
  }
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

// With the loop on the cry comes back 10 frames after each end until the
// play button stops it; A plays only once Down has given the page the keys.
TEST_F(VoskzuvCryPlayer, TheLoopRepeatsTheCryTenFramesAfterItEndsAndAWaitsForThePagesFocus) {
  VoskzuvApp *app = OnCry();
  ASSERT_NE(app, nullptr);
  CrySubState *s = Player(app);
  Press(app, PAD_BUTTON_A);
  EXPECT_EQ(s->playing, 0) << "the tabs hold the keys";
  Press(app, PAD_KEY_DOWN);
  ASSERT_TRUE(EntrySub_HasPageFocus(&app->touchScreens[3]));
  // Tapping the loop button hides the key cursor again, so the next A is used up to bring it back
  // and only the second A plays the cry.
  Tap(app, 230, 166);
  ASSERT_EQ(s->loop, 1);
  // The first key since the touch brings the keys back.
  Press(app, PAD_BUTTON_A);
  EXPECT_EQ(s->playing, 0);
  Press(app, PAD_BUTTON_A);
  ASSERT_EQ(s->playing, 1);
  // Until the cry sounds and ends, then the gap's frames.
  for (u32 f = 0; f < 60 && !Sound_IsVoskelCryPlaying(); f++) Frames(app, 1);
  for (u32 f = 0; f < 600 && Sound_IsVoskelCryPlaying(); f++) Frames(app, 1);
  ASSERT_FALSE(Sound_IsVoskelCryPlaying());
  u32 gap = 0;
  for (; gap < 20 && !Sound_IsVoskelCryPlaying(); gap++) Frames(app, 1);
  EXPECT_EQ(gap, 10u);
  EXPECT_EQ(s->playing, 1);
  // The play button stops the loop's cry.
  Tap(app, 180, 131);
  EXPECT_EQ(s->playing, 0);
  // 30 frames are three times the gap between repetitions, so a loop that was still on would be
  // heard again by then.
  Frames(app, 30);
  EXPECT_FALSE(Sound_IsVoskelCryPlaying());
  EXPECT_EQ(gAsserts, 0u);
  Close(app);
  Leave(app);
}

// The dial has 88 positions: 80 + 10 gives 2, and 5 - 10 gives 83. Positions 33 to 55 are the dead
// arc. A move that would enter or jump over it stops at the edge it came from, 32 going forwards
// and 56 going backwards, so 31 + 25 ends at 32 and not at 56.
TEST(CryDial, AMoveNeverStopsInsideTheDeadArc) {
  const struct {
    s32 position, length, turned;
  } cases[] = {{0, 10, 10},  {30, 2, 32},  {30, 3, 32},  {31, 25, 32}, {60, -4, 56},
               {57, -1, 56}, {5, -10, 83}, {80, 10, 2},  {56, 1, 57},  {32, -1, 31}};
  for (const auto &c : cases)
    EXPECT_EQ(CrySub_TurnDial(c.position, c.length), c.turned) << c.position << " " << c.length;
}

// Quarter turns of the dial (14 positions on its circle): forwards the
// filter, at 0 no effect, backwards the reverb; a turn back across the dead
// arc stops at its edge; leaving the page stops the effect still running.
TEST_F(VoskzuvCryPlayer, TheDialAddsAFilterOrAReverbThatEndsAtZeroOrWithThePage) {
  VoskzuvApp *app = OnCry();
  ASSERT_NE(app, nullptr);
  CrySubState *s = Player(app);
  // Presses at the first point and drags through the rest. It does not lift the finger, so the
  // caller can check the effect while the dial is still held.
  const auto turn = [&](std::initializer_list<std::pair<u32, u32>> points) {
    bool first = true;
    for (const auto &p : points) Touch(app, p.first, p.second, first), first = false;
  };
  turn({{65, 157}, {51, 171}, {37, 157}});
  // Two quarter turns of 14 positions each make 28, which gives a magnitude of 7.
  EXPECT_EQ(s->dialPosition, 28);
  EXPECT_EQ(s->dialMagnitude, 7);
  EXPECT_EQ(s->effect, CRY_SUB_EFFECT_FILTER);
  EXPECT_TRUE(Sound_IsCaptureActive());
  Lift(app);
  EXPECT_EQ(s->dialPosition, 28);
  turn({{37, 157}, {51, 171}, {65, 157}});
  EXPECT_EQ(s->dialPosition, 0);
  EXPECT_EQ(s->effect, CRY_SUB_EFFECT_NONE);
  EXPECT_FALSE(Sound_IsCaptureActive());
  Lift(app);
  turn({{65, 157}, {51, 143}});
  // A quarter turn back from 0 wraps to 88 - 14 = 74, on the reverb's side of the dial.
  EXPECT_EQ(s->dialPosition, 74);
  EXPECT_EQ(s->effect, CRY_SUB_EFFECT_REVERB);
  turn({{37, 157}, {51, 171}});
  // Two more quarter turns back would lead to 74 - 28 = 46, which lies in the dead arc, so the
  // dial stays at 56 and the reverb goes on.
  EXPECT_EQ(s->dialPosition, 56) << "stopped at the dead arc's edge";
  EXPECT_EQ(s->effect, CRY_SUB_EFFECT_REVERB);
  ASSERT_TRUE(Sound_IsCaptureActive());
  Lift(app);
  // The reverb is still running when the entry closes, so the inactive capture below is the page's
  // own doing as it leaves.
  Close(app);
  EXPECT_FALSE(Sound_IsCaptureActive());
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// ---------------------------------------------------------------- the size page

class VoskzuvSizePage : public VoskzuvCryPlayer {
 protected:
  void SetUp() override {
    VoskzuvCryPlayer::SetUp();
    UseKitFile(PathOf(VOSK_ICON_ARCHIVE).c_str());  // the weight page's creature icon
  }
  // A caught entry opened and its size tab chosen until the page is in.
  VoskzuvApp *OnSize() {
    // The size page is refused for a species that is only seen, so the caught bits must be set
    // before the entry opens and its tab is tried.
    std::memset(index_->caught, 0xFF, 62);
    VoskzuvApp *app = Opened();
    if (!app) return nullptr;
    for (u32 i = 0; i < 3; i++) Press(app, PAD_KEY_RIGHT);
    Press(app, PAD_BUTTON_A);
    Settle(app);
    return Buttons(app) ? app : nullptr;
  }
  static void Settle(VoskzuvApp *app) {
    Frames(app, 1);
    for (u32 f = 0; f < 40 && (VoskzuvSwitcher_IsSwitching(app->switcher[0]) ||
                               VoskzuvSwitcher_IsSwitching(app->switcher[1]) ||
                               VoskzuvSwitcher_IsSwitching(app->switcher[2]) || app->updater[0]->state != 2);
         f++)
      Frames(app, 1);
  }
  static SizeCheckSubState *Buttons(VoskzuvApp *app) {
    return app->updater[1]->dataFuncs[0] == app->touchScreens[6].dataFuncs[0]
               ? (SizeCheckSubState *)app->updater[1]->dataMan.work
               : nullptr;
  }
  static bool Upper(VoskzuvApp *app, u32 screen) {
    return app->updater[0]->dataFuncs[0] == app->upperScreens[screen].dataFuncs[0];
  }
  // The entry closed: its pages take their steps out, then the list's
  // first frame.
  static void Close(VoskzuvApp *app) {
    VoskzuvCryPlayer::Close(app);
    // Coming back from this page can take longer than the fixed wait. The loop goes on until the
    // list's data half has left state 0, so the B pressed by Leave is not lost.
    for (u32 f = 0; f < 20 && app->updater[0]->dataMan.state == 0; f++) Frames(app, 1);
  }
  static s32 Comparison(u32 member) {
    return fkit::KitIndexComparison(Voskzuv_Data_VARC_Index(), member, 1);
  }
};

// The silhouette and the trainer stand where the comparison data puts
// them, at its scales, the trainer's look by gender; the weight button
// asks for the weight comparison once, and A (past a first key press
// since the touch) takes the other button back to the heights.
TEST_F(VoskzuvSizePage, TheHeightsStandByTheDataAndTheButtonsSwapTheComparison) {
  for (const u32 gender : {0u, 1u}) {
    TrainerInfo_SetGender((TrainerInfo *)SaveData_GetTrainerInfo(save_), gender);
    VoskzuvApp *app = OnSize();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(Upper(app, 8));
    const HeightCheckMainGraphics *v = (const HeightCheckMainGraphics *)app->updater[0]->graphicsMan.work;
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->trainer, nullptr);
    // Positions and scales of the female trainer's members when she plays.
    const u32 pos = gender ? 7 : 9, scale = gender ? 3 : 5;
    EXPECT_EQ(Sprite_GetPosition(v->trainer)->x / 4096, 168);
    EXPECT_EQ(Sprite_GetPosition(v->trainer)->y / 4096, 88 + Comparison(pos));
    // The comparison's scale has 256 for natural size and the sprite's affine scale has 4096,
    // hence the factor of 16. The creature's scale attribute below takes the value as it is.
    EXPECT_EQ(Sprite_GetAffineScale(v->trainer)->x, HeightCheckMain_Scale(Comparison(scale)) * 16);
    EXPECT_EQ(Sprite_GetActiveAnim(v->trainer), gender ? 6u : 5u);
    const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_X), 88);
    EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_Y), 88 + Comparison(pos + 1));
    EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_SCALE_X),
              HeightCheckMain_Scale(Comparison(scale + 1)));
    SizeCheckSubState *s = Buttons(app);
    EXPECT_EQ(s->data->selected, 0u);
    EXPECT_EQ(s->buttonState[0], 1u) << "the chosen button";
    // The shown comparison's button: no request.
    const u32 request = *VoskzuvMain_GetTouchPageRequest(app);
    Touch(app, 68, 120, true);
    Touch(app, 68, 120, false);
    EXPECT_EQ(*VoskzuvMain_GetTouchPageRequest(app), request);
    Lift(app);
    // The weight button.
    Touch(app, 188, 120, true);
    Touch(app, 188, 120, false);
    Lift(app);
    Settle(app);
    // Only the upper screen's page changes with the comparison. The touch page and its state stay,
    // so s remains valid after the switch.
    EXPECT_EQ(Buttons(app), s) << "the touch page stays";
    EXPECT_EQ(s->data->selected, 1u);
    EXPECT_TRUE(Upper(app, 9));
    EXPECT_TRUE(EntrySub_HasPageFocus(&app->touchScreens[3])) << "a touch gives the page the keys";
    // A: the first press since the touch only brings the keys back.
    Press(app, PAD_BUTTON_A);
    EXPECT_EQ(s->data->selected, 1u);
    Press(app, PAD_BUTTON_A);
    EXPECT_EQ(s->data->selected, 0u);
    Settle(app);
    EXPECT_TRUE(Upper(app, 8));
    EXPECT_NE(((const HeightCheckMainGraphics *)app->updater[0]->graphicsMan.work)->trainer, nullptr);
    EXPECT_EQ(gAsserts, 0u) << gender;
    Close(app);
    EXPECT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
    Leave(app);
  }
}

TEST_F(VoskzuvSizePage, TheWeightsDifferenceChoosesTheFirstRowReachingItOrTheLast) {
  const struct {
    s32 weight, gender;
    u32 difference, heavier;
  } weights[] = {{380, 0, 0, 1}, {379, 0, 1, 0}, {340, 1, 0, 1}, {339, 1, 1, 0}, {0, 1, 340, 0}, {1000, 0, 620, 1}};
  // The trainer weighs 380 for gender 0 and 340 for gender 1, in the units of the weight argument.
  // The creature counts as the heavier one on equal weights, and 1000 against 380 gives 620.
  for (const auto &w : weights) {
    // 9 is no possible answer, so the check below shows that the function wrote the value in each
    // case.
    u32 heavier = 9;
    EXPECT_EQ(WeightCheckMain_Compare(w.weight, w.gender, &heavier), w.difference) << w.weight;
    EXPECT_EQ(heavier, w.heavier) << w.weight;
  }
  // The kit's thresholds run 0, 10 ... 160.
  const struct {
    u32 difference, row;
  } rows[] = {{0, 0}, {10, 1}, {11, 2}, {159, 16}, {160, 16}, {161, 16}, {0xFFFFFFFF, 16}};
  const WeightTiltRow *first = WeightCheckMain_TiltRow(0);
  // Rows are compared by their distance from the first one. The row is the first whose threshold
  // is at least the difference, so 10 is row 1 and 11 already row 2. Past 160 there is none left
  // and the last row, 16, is used.
  for (const auto &r : rows) EXPECT_EQ(WeightCheckMain_TiltRow(r.difference) - first, (ptrdiff_t)r.row) << r.difference;
}

// The kit's species outweighs the trainer past every threshold: the last
// row's tilt lowers the creature's pan and raises the trainer's, whose
// figure then hops and shakes back to its place; leaving the page in the
// middle of a move ends it first.
TEST_F(VoskzuvSizePage, TheBalanceTipsTowardTheHeavierCreatureAndTheRaisedFigureHops) {
  VoskzuvApp *app = OnSize();
  ASSERT_NE(app, nullptr);
  Touch(app, 188, 120, true);
  Touch(app, 188, 120, false);
  Lift(app);
  Settle(app);
  ASSERT_TRUE(Upper(app, 9));
  const WeightCheckMainState *s = (const WeightCheckMainState *)app->updater[0]->dataMan.work;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->heavier, 1u);
  WeightCheckMainGraphicState *v = (WeightCheckMainGraphicState *)app->updater[0]->graphicsMan.work;
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->row, WeightCheckMain_TiltRow(0xFFFFFFFF));
  ASSERT_NE(v->beam, nullptr);
  EXPECT_TRUE(v->beam->visible);
  // Screen y grows downwards, so the highest point of the hop is the smallest y. The start value
  // is below any place on the screen.
  s32 highest = 1000;
  for (u32 f = 0; f < 300 && v->state != 7; f++) {
    Frames(app, 1);
    // The balance is moved by a task of the main task manager, which has to be run in addition to
    // the app's frame.
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    if (v->state == 6) highest = std::min(highest, (s32)(Sprite_GetPosition(v->sprites[WEIGHT_FIGURE])->y / 4096));
  }
  ASSERT_EQ(v->state, 7);
  // The beam turns by the negated tilt angle, wrapped to 16 bits as rotations are.
  EXPECT_EQ(v->beam->rotation, (u16)-(s32)(u16)v->row->tiltAngle);
  const VEC_Vec figure = *Sprite_GetPosition(v->sprites[WEIGHT_FIGURE]);
  const VEC_Vec icon = *Sprite_GetPosition(v->sprites[WEIGHT_ICON]);
  EXPECT_LT(figure.y / 4096, 64) << "the trainer's side rises";
  EXPECT_GT(icon.y / 4096, 64) << "the creature's side sinks";
  // The figure and the icon stand at equal distances left and right of x 128, so their x positions
  // add up to twice the pivot's.
  EXPECT_EQ(figure.x + icon.x, 2 * 128 * 4096) << "about the pivot";
  EXPECT_LT(highest, figure.y / 4096) << "the figure hopped";
  // Again, leaving while the balance moves.
  Touch(app, 68, 120, true);
  Touch(app, 68, 120, false);
  Lift(app);
  Settle(app);
  Touch(app, 188, 120, true);
  Touch(app, 188, 120, false);
  Lift(app);
  // Waits just until the weight page runs and no longer, so that the move is still under way when
  // the entry is closed.
  for (u32 f = 0; f < 40 && !(Upper(app, 9) && app->updater[0]->state == 2); f++) Frames(app, 1);
  // The earlier pointer belonged to the weight page that has since closed, so the work must be
  // fetched again.
  v = (WeightCheckMainGraphicState *)app->updater[0]->graphicsMan.work;
  ASSERT_NE(v, nullptr);
  for (u32 f = 0; f < 4; f++) Frames(app, 1), SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(v->done, 0) << "a move under way";
  Close(app);
  // Runs the tasks after the page has gone. A balance task left behind would still be working on
  // the page's freed state here.
  for (u32 f = 0; f < 4; f++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(gAsserts, 0u);
  Leave(app);
}

// The forms page of species 1 (of both genders): with only one gender
// seen, one view, no arrow and a button that changes nothing; with both,
// a touch slides the other in (17 frames), presses during the slide are
// lost, and holding on wraps back to the first.
TEST_F(VoskzuvSizePage, TheFormsPageSlidesThroughTheSeenGendersOnlyBetweenSlides) {
  for (const bool both : {false, true}) {
    index_->formDetection = 1;
    index_->firstGender[0] = 0;
    // Two equal genders mean that just one was seen, so the second is set to 1 only in the round
    // with both.
    index_->secondGender[0] = both ? 1 : 0;
    VoskzuvApp *app = Opened();
    ASSERT_NE(app, nullptr);
    for (u32 i = 0; i < 4; i++) Press(app, PAD_KEY_RIGHT);
    Press(app, PAD_BUTTON_A);
    Settle(app);
    ASSERT_TRUE(Upper(app, 3));
    const FormMainData *d = (const FormMainData *)app->upperScreens[3].data;
    const FormMainDisplay *v = (const FormMainDisplay *)app->updater[0]->graphicsMan.work;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(d->category, both ? 0 : 1);
    EXPECT_EQ(d->formCount, both ? 2 : 1);
    ASSERT_NE(v->arrow, nullptr);
    EXPECT_EQ(Sprite_GetDrawFlag(v->arrow) != 0, both);
    VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
    EXPECT_EQ(VoskelSprite_GetAttribute(VoskzuvGraphics_GetVoskelSprite(g, 0), VOSKEL_SPRITE_ATTR_X), 76);
    EXPECT_EQ(VoskelSprite_GetAttribute(VoskzuvGraphics_GetVoskelSprite(g, 1), VOSKEL_SPRITE_ATTR_X), 180);
    std::vector<s32> shown;
    Touch(app, 128, 144, true);
    for (u32 f = 0; f < 40; f++) {
      Touch(app, 128, 144, false);
      // Notes the form only when it changes. With two views the first held frame already moves to
      // 1, and 40 frames of holding leave time for the turns to 0 and back to 1.
      if (shown.empty() || shown.back() != d->formIndex) shown.push_back(d->formIndex);
      if (both && f == 5) {
        EXPECT_EQ(((const FormMainGraphics *)app->upperScreens[3].graphics)->busy, 1);
      }
    }
    Lift(app);
    EXPECT_EQ(shown, both ? (std::vector<s32>{1, 0, 1}) : (std::vector<s32>{0})) << both;
    // Lets the last slide finish. It takes 17 frames, and the display's own index catches up with
    // the data's only when the slide is over.
    for (u32 f = 0; f < 20; f++) Frames(app, 1);
    EXPECT_EQ(v->shownIndex, d->formIndex);
    // With both genders the second view's front sprite, number 2, now stands at x 76, where sprite
    // 0 stood at the start.
    EXPECT_EQ(VoskelSprite_GetAttribute(VoskzuvGraphics_GetVoskelSprite(g, both ? 2 : 0), VOSKEL_SPRITE_ATTR_X), 76)
        << "the shown front stands at the first frame";
    EXPECT_EQ(gAsserts, 0u) << both;
    Close(app);
    Leave(app);
  }
}

TEST(HeightScale, NaturalAt256AndForNoValue) {
  const struct {
    s32 value, scale;
  } cases[] = {{256, 256}, {512, 128}, {128, 512}, {5001, 13}, {0, 256}, {-40, 256}};
  // The scale is 65536 / value with the fraction dropped: 512 gives 128, 128 gives 512 and 5001
  // gives 13. A value of 0 or below counts as natural size, which also avoids dividing by 0.
  for (const auto &c : cases) EXPECT_EQ(HeightCheckMain_Scale(c.value), c.scale) << c.value;
}

TEST(CryTrace, SamplesGiveSignedHeightsOf32Pixels) {
  const struct {
    u8 sample;
    s32 height;
  } cases[] = {{0x00, 0}, {0x01, 0}, {0x04, 1}, {0x7F, 32}, {0x80, -32}, {0xC0, -16}, {0xFF, 0}};
  // The sample is a signed byte and its height a quarter of it, rounded to the nearest: 0x7F is
  // 127 and gives 32, 0x80 is -128 and gives -32, and 0xFF is -1 and gives 0.
  for (const auto &c : cases) EXPECT_EQ(CryMain_SampleAmplitude(c.sample), c.height) << (u32)c.sample;
}

TEST(CryTrace, TheLoudestSamplesStayInsideTheBandAndPositionsPastTheWaveDrawFlat) {
  std::vector<u8> tiles(256 * 192 / 2, 0);
  Window w;
  Window_Init(&w);
  // The window is set up by hand over a buffer for 32 x 24 tiles, so the drawing can be tested
  // without the app. The vector owns the pixels and must outlive the window.
  w.width = 32, w.height = 24, w.pixels = tiles.data();
  const auto pixel = [&](u32 x, u32 y) {
    const u8 b = tiles[((y / 8) * 32 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? b >> 4 : b & 15;
  };
  const auto column = [&](u32 x) {
    std::vector<u32> rows;
    for (u32 y = 0; y < 192; y++)
      if (pixel(x, y)) rows.push_back(y);
    return rows;
  };
  CryMainGraphicsState v{};
  const u8 wave[8] = {0x7F, 0x7F, 0x7F, 0x7F, 0x80, 0x80, 0x80, 0x80};
  // The scroll moves to 4, so the columns are 252-255; positions 0, 1, 2, 3.
  CryMain_DrawTraceColumns(&w, &v, wave, 8, 4);
  const std::vector<u32> first = column(252);
  ASSERT_EQ(first.size(), 32u);
  // The first column runs from the baseline at 151 down to the new height. 151 + 32 would be 183,
  // one row below the band, so the line stops at 182 and is 32 pixels long.
  EXPECT_EQ(first.front(), 151u);
  EXPECT_EQ(first.back(), 182u);
  EXPECT_EQ(column(253), (std::vector<u32>{182})) << "the lowest row of the band, not the one below";
  // The height remembered for the next column is the true 32, not the one cut to the band.
  EXPECT_EQ(v.previousAmplitude, 32);
  // Positions 4-7 are the lowest samples: the line climbs to the band's top.
  CryMain_DrawTraceColumns(&w, &v, wave, 8, 8);
  // The line climbs from the bottom of the band, 182, to 151 - 32 = 119, so the column that joins
  // the two fills all 64 rows.
  EXPECT_EQ(column(0).size(), 64u);
  EXPECT_EQ(column(0).front(), 119u);
  // Positions 8-11 lie past the wave: back to the baseline, then flat.
  CryMain_DrawTraceColumns(&w, &v, wave, 8, 12);
  EXPECT_EQ(column(4).front(), 119u);
  for (u32 x = 5; x < 8; x++) EXPECT_EQ(column(x), (std::vector<u32>{151})) << x;
}

TEST_F(VoskzuvEntryTabs, OpeningAsksForTheCryOnceAndClosingSlidesTheCreatureToTheList) {
  VoskzuvApp *app = Opened();
  ASSERT_NE(app, nullptr);
  const InfoMainData *info = (const InfoMainData *)app->upperScreens[2].data;
  EXPECT_EQ(info->playCry, 0) << "played on the first running frame";
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  EXPECT_EQ(VoskzuvSort_GetCurrentSpecies(sort), (u16)VoskzuvSort_CurrentSpecies(sort));
  Press(app, PAD_BUTTON_B);
  Frames(app, kEntryLeft + kListUp);
  ASSERT_EQ(States(app), (std::vector<s32>{2, 2, 5, 5}));
  // The entry's description moves the creature back from 48, 72 to the list's place at 56, 80
  // before it leaves, and the list takes it over there.
  EXPECT_EQ(info->targetX, 56);
  EXPECT_EQ(info->targetY, 80);
  const VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(VoskzuvMain_GetGraphicData(app), 0);
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_X), 56);
  EXPECT_EQ(VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_Y), 80);
  // The next entry asks again.
  Press(app, PAD_BUTTON_A);
  // Stops in the middle of the opening, while the entry's frame is setting up its graphics. Later
  // the page would have run its first frame and cleared the request for the cry.
  for (u32 f = 0; f < kEntryUp && app->updater[2]->state != VOSKZUV_UPDATER_GRAPHICS_INIT; f++) Frames(app, 1);
  EXPECT_EQ(info->playCry, 1) << "while the entry opens";
  Frames(app, kEntryUp);
  EXPECT_EQ(info->playCry, 0);
  EXPECT_EQ(gAsserts, 0u);
  Press(app, PAD_BUTTON_B);
  Frames(app, kEntryLeft + kListUp);
  Leave(app);
}

TEST_F(VoskzuvListPage, TheSpeedUpStaysBelowAStepsLength) {
  // The exponent is shared data looked up by name. Its changes reach the function under test and
  // outlast the case, so it is set back to 0 at the end.
  s32 *exponent = (s32 *)PORT_AssetTestFind(QZ_GAME_CODE, "voskzuv_list_sAccelerationExponent", nullptr);
  ASSERT_NE(exponent, nullptr);
  const struct {
    s32 exponent;
    float factor;
  } cases[] = {{0, 1.6f}, {-1, 1.0f}, {-200, 1.0f}, {1, 1.8f}, {200, 1.8f}};
  for (const auto &c : cases) {
    *exponent = c.exponent;
    // An exponent of 0 gives the normal 1.6, anything below it 1.0 and anything above it 1.8, and
    // values as far off as 200 change nothing more. The check does not stop the case on a failure,
    // so the exponent is always put back.
    EXPECT_FLOAT_EQ(VoskzuvListMain_AccelerationFactor(), c.factor) << c.exponent;
  }
  *exponent = 0;
}

}  // namespace f_voskzuv_main_test
