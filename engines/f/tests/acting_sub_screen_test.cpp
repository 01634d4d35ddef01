// The acting stage's lower screen: pages, the move and judge buttons by
// touch and by the key cursor, refused and empty move slots, the press
// animation and the colour flash.
#include <memory>
#include <vector>

#include "f/acting_competition.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/contest_stage.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "g2d/g2d_proxy.h"
#include "f/voskel.h"
#include "fkit.h"
#include "gx/gx_vram.h"
#include "qvssnd/qvssnd_testing.h"
#include "f/sound_system.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace ftest {
// Every test here ends by expecting this count to be 0, so an assertion raised anywhere in the
// pages, the input or the animation fails the test even when the visible results are right.
extern u32 gAsserts;
}
namespace f_storage_box_test {
// The list outlives a single test, so SetUp clears it before the screen is built and Sounds()
// counts from there.
extern std::vector<u16> gEffects;
}

namespace f_acting_sub_screen_test {

constexpr u16 kCursorSound = 1500;

// The fixture builds the graphics the screen draws with, then drives it by hand: SetPage draws a
// page, Touch or Keys makes one input read, and Frames runs the tasks that carry the press
// animation. Nothing advances between those calls, so a test can look at the state after each
// single frame.
class ActingSubScreenTest : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (const char *f : {"a/0/4/5", "a/0/4/6", "a/0/2/7", "a/0/3/5", "a/0/1/4", "data/sprite/default_anim.bin"}) UseKitFile(f);
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    SoundSystem_Init(&cry_, &options_);
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetBankForSubBG(GX_VRAM_C);
    GX_SetBankForSubOBJ(GX_VRAM_D);
    Fonts_Init();
    // The fonts are loaded before ACTING_HEAP exists, so they stay out of the free size measured
    // below and are released separately at the end of TearDown.
    for (u32 font : {0u, 2u}) Font_InitManager(font, 0);  // the labels', on the system heap
    ASSERT_TRUE(Heap_Create(0, ACTING_HEAP, 0x20000));
    // Taken while the heap is still empty. Whatever is allocated from ACTING_HEAP after this line
    // must be given back before TearDown compares the two sizes.
    free_ = HeapExp_FndGetTotalFreeSize(ACTING_HEAP);
    // The task manager is built inside this vector's storage, so the vector must keep its size and
    // stay alive for as long as gSystem points at it.
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    afterBlank_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, afterBlank_.data());
    f_storage_box_test::gEffects.clear();
    contest_ = std::make_unique<Contest>();
    Make(&contest_->voskel[0], fkit::kSpeciesMixed, 10);
    // Slots 0 to 2 get three consecutive kit moves and slot 3 gets move 0, which the screen treats
    // as empty; the tests rely on this layout.
    for (u32 s = 0; s < 4; s++) SetMove(s, s < 3 ? fkit::kKitActingMoves + s : 0);  // slot 3 empty
    g_.palettes = PaletteData_New(ACTING_HEAP);
    // Walks the buffer slots by value, both ends included, and TearDown frees the same range. The
    // 0x200 bytes are 256 colours of two bytes, that is 16 rows of 16, which is how SubColour
    // indexes them.
    for (u32 slot = PLTTBUF_MAIN_BG; slot <= PLTTBUF_SUB_OBJ; slot++)
      PaletteData_AllocBuffer(g_.palettes, slot, 0x200, ACTING_HEAP);
    g_.bgConfig = BgConfig_New(ACTING_HEAP);
    VramTransfer_New(16, ACTING_HEAP);
    g_.spriteSystem = SpriteSystem_Alloc(ACTING_HEAP);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{16, 0x10000, 0x10000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(g_.spriteSystem, &oam, &chars, 16));
    g_.spriteManager = SpriteManager_New(g_.spriteSystem);
    ASSERT_TRUE(SpriteSystem_InitSprites(g_.spriteSystem, g_.spriteManager, 64));
    const SpriteResourceCapacities caps{{16, 8, 16, 16, 0, 0}};
    ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(g_.spriteSystem, g_.spriteManager, &caps));
    // The lower screen's sprite resources as the stage loads them.
    for (const auto &p : {std::pair<u32, s32>{4, 33007}, {9, 33008}})
      SpriteSystem_LoadPaletteBuffer(g_.palettes, PLTTBUF_SUB_OBJ, g_.spriteSystem, g_.spriteManager,
                                     CONTEST_GRAPHICS_ARCHIVE, p.first, FALSE, p.first == 4 ? 3 : 1, G2D_VRAM_TYPE_2DSUB,
                                     p.second);
    ContestCategoryIcon_LoadCellsAndAnims(g_.spriteSystem, g_.spriteManager, 33012, 33012);
    // Loads four tile resources under consecutive ids, 33014 to 33017.
    for (u32 s = 0; s < 4; s++)
      ContestCategoryIcon_LoadChars(g_.spriteSystem, g_.spriteManager, G2D_VRAM_TYPE_2DSUB, 0, 33014 + (s32)s);
    // The archive is needed just for the two loads below. It sits on ACTING_HEAP, so leaving it
    // open would upset the free size check in TearDown.
    VARC *sprites = VARC_ctor(CONTEST_GRAPHICS_ARCHIVE, ACTING_HEAP);
    ActingTouch_LoadHeadJudgeResources(g_.spriteSystem, g_.spriteManager, sprites);
    ActingTouch_LoadAppealHeartResources(g_.spriteSystem, g_.spriteManager, sprites);
    VARC_dtor(sprites);
    g_.rows = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 204, ACTING_HEAP);
    g_.descriptions = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 210, ACTING_HEAP);
    // The screen works on the fixture's own contest, graphics and progress objects. That is why a
    // test can change the category, the head judge or last turn's moves later and see the change
    // at the next SetPage.
    screen_ = ActingSubScreen_New(contest_.get(), &g_, &progress_);
    ASSERT_NE(screen_, nullptr);
    ActingSubScreen_InitBgLayers(g_.bgConfig);
    // The moves are read back from the voskel, so what the screen is given matches what SetMove
    // stored, the empty slot included.
    u16 moves[4];
    for (u32 s = 0; s < 4; s++) moves[s] = (u16)Voskel_GetValue(&contest_->voskel[0], VOSKEL_VALUE_MOVE1 + s, nullptr);
    ActingSubScreen_SetMoves(screen_, moves);
    ASSERT_NE(screen_->cursor, nullptr);
  }
  void TearDown() override {
    // Things go in roughly the reverse order of SetUp: the screen and its layers while the
    // background config, palettes and sprite manager still exist, then the sprite manager before
    // its system, and the config last.
    ActingSubScreen_FreeBgLayers(g_.bgConfig);
    ActingSubScreen_Free(screen_);
    for (MessageLoader *l : {g_.rows, g_.descriptions}) MessageLoader_Free(l);
    SpriteSystem_FreeResourcesAndManager(g_.spriteSystem, g_.spriteManager);
    SpriteSystem_Free(g_.spriteSystem);
    VramTransfer_Free();
    for (u32 slot = PLTTBUF_MAIN_BG; slot <= PLTTBUF_SUB_OBJ; slot++) PaletteData_FreeBuffer(g_.palettes, slot);
    PaletteData_Free(g_.palettes);
    Heap_Free(g_.bgConfig);
    // Must come after the last release into this heap and before the heap itself is destroyed.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), free_) << "everything freed";
    Heap_Destroy(ACTING_HEAP);
    // Both managers live in the fixture's vectors, which die with the fixture, so the global
    // pointers must not outlast them.
    gSystem.mainTaskMgr = nullptr, gSystem.postVBlankTaskMgr = nullptr;
    for (u32 font : {0u, 2u}) Font_Free(font);
    // gSystem is shared between tests; input left set here would be read as a press by the next
    // one.
    gSystem.touchPressed = 0, gSystem.pressedKeys = 0;
    qvssndtest::UseDriver();
    VoskelTest::TearDown();
  }
  // The four move values are consecutive, so slot 3 is VOSKEL_VALUE_MOVE1 + 3. The value is passed
  // by address.
  void SetMove(u32 slot, u32 move) {
    Voskel_SetValue(&contest_->voskel[0], VOSKEL_VALUE_MOVE1 + slot, &move);
  }
  // One frame's input read with a fresh touch on `r`, or with `keys`.
  s32 Touch(fkit::KitRect r) {
    // Aims at the middle of the rectangle, clear of its edges.
    gSystem.touchX = (u16)((r.left + r.right) / 2), gSystem.touchY = (u16)((r.top + r.bottom) / 2);
    // The touch is up for exactly one read and cleared again, so it counts as a fresh press and
    // the next read doesn't see it. The result is the chosen button's number, or -1 for none.
    gSystem.touchPressed = 1;
    const s32 got = ActingSubScreen_ReadInput(screen_);
    gSystem.touchPressed = 0;
    return got;
  }
  s32 Keys(u32 keys) {
    gSystem.pressedKeys = keys;
    const s32 got = ActingSubScreen_ReadInput(screen_);
    gSystem.pressedKeys = 0;
    return got;
  }
  // Runs the main task queue only: no input is read and the queue for after the blank is not run.
  // A press takes three of these frames to finish.
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  }
  // The map is 32 entries wide, so tile (20, 3) is entry 3 * 32 + 20 = 116.
  u16 Layer4(u32 tx, u32 ty) { return ((const u16 *)Bg_GetTilemapBuffer(g_.bgConfig, BG_LAYER_SUB_0))[ty * 32 + tx]; }
  // The unfaded buffer holds the colours as loaded for the page, the faded one what the flash
  // makes of them. Row 5, colour 3 is entry 5 * 16 + 3 = 83 in either.
  u16 SubColour(u32 row, u32 i, bool faded) {
    const u16 *b = faded ? PaletteData_GetFadedBuffer(g_.palettes, PLTTBUF_SUB_BG)
                         : PaletteData_GetUnfadedBuffer(g_.palettes, PLTTBUF_SUB_BG);
    return b[row * 16 + i];
  }
  // The cursor's first corner, or (-1, -1) while hidden.
  std::pair<s16, s16> Cursor() {
    ManagedSprite *s = screen_->cursor->sprites[0];
    // Positions are reported only for a drawn cursor, so tests can check for hiding by comparing
    // with -1.
    if (!ManagedSprite_GetDrawFlag(s)) return {-1, -1};
    s16 x, y;
    ManagedSprite_GetPositionXYWithSubscreenOffset(s->sprite, &x, &y, 0x110000);
    return {x, y};
  }
  // Counts the cursor's sound since SetUp and passes over other effects, so button sounds don't
  // disturb the totals.
  static u32 Sounds() {
    u32 n = 0;
    for (u16 e : f_storage_box_test::gEffects) n += e == kCursorSound;
    return n;
  }
  std::vector<u8> tasks_, afterBlank_;
  std::unique_ptr<Contest> contest_;
  ActingProgress progress_ = {};
  ActingGraphics g_ = {};
  ActingSubScreen *screen_ = nullptr;
  u32 free_ = 0;
  TislouthCry cry_ = {};
  Options options_ = 0;
};

// Page switches copy the preloaded maps into the shown layers and the
// page's palette; a touch on a move button chooses it, draws the button's
// pressed then released tiles and flashes its row towards white and back;
// the judge page gives the judge or 3 for back.
TEST_F(ActingSubScreenTest, TouchesChooseAMoveAndAJudgeAndTheButtonAnimates) {
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, FALSE, 0);
  EXPECT_EQ(Layer4(20, 3), 3) << "map 2 (all 3) on layer 4";
  EXPECT_EQ(((const u16 *)Bg_GetTilemapBuffer(g_.bgConfig, BG_LAYER_SUB_0 + 1))[0], 5) << "map 4 on layer 5";
  EXPECT_EQ(SubColour(0, 1, false), 0x1001) << "the first palette";
  EXPECT_EQ(Touch({0, 10, 0, 10}), -1) << "outside every button";
  // Move slots use palette rows 4 to 7, so row 5 belongs to slot 1, the button pressed next. Its
  // colour is sampled before the touch as the baseline for the flash.
  const u16 plain = SubColour(5, 3, true);
  EXPECT_EQ(Touch(fkit::KitActingMoveRect(1)), 1);
  // The choice is returned by the read itself, while the animation is still to run; a caller has
  // to wait for idle separately.
  EXPECT_FALSE(ActingSubScreen_IsIdle(screen_));
  const fkit::KitRect r = fkit::KitActingMoveRect(1);
  // One tile in from the button's top left corner, in units of 8 pixels.
  const u32 tx = r.left / 8u + 1, ty = r.top / 8u + 1;
  std::vector<u16> faded;
  Frames(1);
  EXPECT_EQ(Layer4(tx, ty), 0xC0 + 3) << "pressed";
  faded.push_back(SubColour(5, 3, true));
  Frames(1);
  EXPECT_EQ(Layer4(tx, ty), 0x80 + 3) << "released";
  faded.push_back(SubColour(5, 3, true));
  Frames(1);
  // The third frame is the last of the press: the colour must be back and the screen idle by now.
  faded.push_back(SubColour(5, 3, true));
  EXPECT_TRUE(ActingSubScreen_IsIdle(screen_));
  EXPECT_NE(faded[0], plain);
  EXPECT_NE(faded[1], faded[0]);
  EXPECT_EQ(faded[2], plain) << "back to its colours";
  // Row 6 is slot 2's, next to the pressed one. Its faded and unfaded colours still agree, so the
  // flash stayed within a single row.
  EXPECT_EQ(SubColour(6, 3, true), SubColour(6, 3, false)) << "other rows untouched";

  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_JUDGES, FALSE, 0);
  EXPECT_EQ(SubColour(0, 1, false), 0x2001) << "the second palette";
  // The page is set once and pressed three times, so its buttons must keep answering after a
  // finished press.
  for (u32 j : {2u, 0u, (u32)ACTING_JUDGE_BACK}) {
    EXPECT_EQ(Touch(fkit::KitActingJudgeRect(j)), (s32)j);
    Frames(3);
    EXPECT_TRUE(ActingSubScreen_IsIdle(screen_)) << j;
  }
  // Set before SetPage, since the page picks its colours when it is drawn.
  contest_->category = 2;
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_TITLE, FALSE, 0);
  EXPECT_EQ(Touch(fkit::KitActingMoveRect(0)), -1) << "the title page has no buttons";
  // Row 2 is entries 32 to 47. Checking its first and last colour here and entry 48 below pins
  // both the start and the end of the category's colours: for category 2 they run from 0x4020 to
  // 0x402F.
  for (u32 i : {0u, 15u}) EXPECT_EQ(SubColour(2, i, false), 0x4000 + 2 * 16 + i) << "the category's colours";
  EXPECT_EQ(SubColour(3, 0, false), 0x1000 + 48) << "the page's own from colour 48";
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// Last turn's move shows in the disabled colours and can't be chosen
// unless it is the carried repeatable move; an empty slot likewise.
TEST_F(ActingSubScreenTest, LastTurnsMoveAndAnEmptySlotAreRefused) {
  // Entry 128 is the first colour of row 8, just past the four slots' rows. The page copies this
  // colour into the row of a refused slot.
  const u16 disabled = screen_->pagePalettes[1][128];
  progress_.lastTurnMoves[0] = (u16)(fkit::kKitActingMoves + 0);
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, FALSE, 0);
  // This holds the repeated move's slot and not the empty one: further down it is -1 although slot
  // 3 is still empty. Empty slots are refused by a separate test in the screen.
  EXPECT_EQ(screen_->disabledSlot, 0);
  EXPECT_EQ(SubColour(4, 0, false), disabled) << "slot 0 refused";
  EXPECT_EQ(SubColour(7, 0, false), disabled) << "slot 3 empty";
  EXPECT_NE(SubColour(5, 0, false), disabled);
  EXPECT_EQ(Touch(fkit::KitActingMoveRect(0)), -1);
  EXPECT_EQ(Touch(fkit::KitActingMoveRect(3)), -1);
  EXPECT_TRUE(ActingSubScreen_IsIdle(screen_)) << "nothing animates";
  // Last turn's move is left as it was, so the carried move alone must lift the refusal.
  progress_.lastResult.carry[0] = fkit::kKitActingMoves + 0;  // may be repeated
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, TRUE, 0);
  EXPECT_EQ(screen_->disabledSlot, -1);
  EXPECT_EQ(Touch(fkit::KitActingMoveRect(0)), 0);
  Frames(3);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// The keys: the first press after a touch only shows the cursor (with
// its sound); directions move it (skipping what isn't a button), A
// chooses; B does nothing on the moves and is back on the judges; after a
// choice by key the next page shows the cursor at once and silently; a
// cursor saved on an empty slot starts at the first.
TEST_F(ActingSubScreenTest, TheKeyCursorWalksTheGridsAndChooses) {
  // The cursor's first corner sprite sits 8 pixels in from the button's top left, and Cursor()
  // reports that same sprite.
  const auto corner = [](fkit::KitRect r) { return std::pair<s16, s16>{(s16)(r.left + 8), (s16)(r.top + 8)}; };
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, FALSE, 0);
  EXPECT_EQ(Keys(0), -1);
  EXPECT_EQ(Cursor().first, -1) << "no key yet";
  // If this press also moved the cursor, it would stand on slot 1 instead of slot 0.
  EXPECT_EQ(Keys(PAD_KEY_RIGHT), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingMoveRect(0))) << "the first press only shows it";
  EXPECT_EQ(Sounds(), 1u);
  EXPECT_EQ(Keys(PAD_KEY_RIGHT), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingMoveRect(1)));
  EXPECT_EQ(Keys(PAD_KEY_RIGHT), -1) << "at the edge";
  // Two sounds so far: one for showing the cursor and one for the step from slot 0 to slot 1.
  EXPECT_EQ(Sounds(), 2u) << "a move that didn't move is silent";
  EXPECT_EQ(Keys(PAD_BUTTON_B), -1) << "B on the moves";
  EXPECT_EQ(Keys(PAD_BUTTON_A), 1);
  EXPECT_EQ(Cursor().first, -1) << "hidden by the choice";
  Frames(3);

  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_JUDGES, FALSE, 0);
  // The total already includes the sounds from the moves page, so silence is checked against this
  // value.
  const u32 before = Sounds();
  EXPECT_EQ(Keys(0), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingJudgeRect(0))) << "at once after a key choice";
  EXPECT_EQ(Sounds(), before) << "and silently";
  EXPECT_EQ(Keys(PAD_KEY_DOWN), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingJudgeRect(ACTING_JUDGE_BACK)));
  EXPECT_EQ(Keys(PAD_KEY_RIGHT), -1) << "the back button spans the row";
  EXPECT_EQ(Cursor(), corner(fkit::KitActingJudgeRect(ACTING_JUDGE_BACK)));
  // B gives the same value as choosing the back button, so callers handle one result for both.
  EXPECT_EQ(Keys(PAD_BUTTON_B), (s32)ACTING_JUDGE_BACK);
  Frames(3);

  // The saved position is a column and a row in a grid two wide: column 1, row 1 is slot 1 + 1 * 2
  // = 3.
  screen_->savedMove[0] = 1, screen_->savedMove[1] = 1;  // slot 3: empty
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, FALSE, 0);
  EXPECT_EQ(Keys(0), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingMoveRect(0))) << "from an empty slot to the first";
  // Down goes from slot 0 to 2 and Right from 2 to 3. An empty slot can't be the starting place,
  // but the cursor may still walk onto it.
  EXPECT_EQ(Keys(PAD_KEY_DOWN), -1);
  EXPECT_EQ(Keys(PAD_KEY_RIGHT), -1);
  EXPECT_EQ(Cursor(), corner(fkit::KitActingMoveRect(3)));
  EXPECT_EQ(Keys(PAD_BUTTON_A), -1) << "an empty slot isn't chosen";
  // The refused press left the cursor shown and in place, so Left steps from slot 3 to 2 and A
  // then chooses 2.
  EXPECT_EQ(Keys(PAD_KEY_LEFT), -1);
  EXPECT_EQ(Keys(PAD_BUTTON_A), 2);
  Frames(3);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// The pages' labels and sprites: each move's name and effect lines at
// their places with its category's button colours, icon and a heart each
// ten appeal points (an empty slot none); the judges' names, the way back
// and the head judge's marker; the title's two lines. A pressed button's
// label rises 2 pixels, comes down 1, and the page's objects go when the
// press ends.
TEST_F(ActingSubScreenTest, PagesShowTheirLabelsIconsHeartsAndMarker) {
  // Gives (-1, -1) for a label that has no sprite, which is what the empty slot's three lines must
  // show.
  const auto labelAt = [&](u32 n) {
    s32 x = -1, y = -1;
    if (screen_->labels[n].sprite) FontOAM_GetXY(screen_->labels[n].sprite, &x, &y);
    return std::pair<s32, s32>{x, y};
  };
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_MOVES, FALSE, 0);
  for (u32 slot = 0; slot < 4; slot++) {
    for (u32 line = 0; line < 3; line++) {
      // Labels are stored line by line, four slots to a line: slot 2's second line is label 2 + 4
      // * 1 = 6.
      const u32 n = slot + 4 * line;
      const std::pair<s32, s32> want =
          slot < 3 ? std::pair<s32, s32>{fkit::KitActingLabelX(n), fkit::KitActingLabelY(n) + 264} : std::pair<s32, s32>{-1, -1};
      EXPECT_EQ(labelAt(n), want) << "slot " << slot << " line " << line;
    }
    EXPECT_EQ(screen_->icons[slot] != nullptr, slot < 3) << slot;
    u32 hearts = 0;
    // Unused heart places are null, so counting the others gives the number shown.
    for (ManagedSprite *h : screen_->hearts[slot]) hearts += h != nullptr;
    EXPECT_EQ(hearts, slot < 3 ? 1u : 0u) << "appeal 10 + effect: one heart";
    if (slot < 3) {
      const u32 category = MoveTable_LoadParam(fkit::kKitActingMoves + slot, MOVEATTRIBUTE_CONTEST_TYPE);
      EXPECT_EQ(SubColour(slot + 4, 2, false), fkit::KitActingCategoryColour(category, 2)) << slot;
    }
  }
  s16 hx, hy;
  ManagedSprite_GetPositionXYWithSubscreenOffset(screen_->hearts[1][0]->sprite, &hx, &hy, 0x110000);
  EXPECT_EQ(hx, fkit::KitActingSubHeartX(1));
  EXPECT_EQ(hy, fkit::KitActingSubHeartY(1));
  // Label 1 is slot 1's first line, its name. Both offsets below are measured from this resting
  // place: 2 up, then 1 up.
  const std::pair<s32, s32> name = labelAt(1);
  Touch(fkit::KitActingMoveRect(1));
  Frames(1);
  EXPECT_EQ(labelAt(1).second, name.second - 2) << "pressed: up 2";
  Frames(1);
  EXPECT_EQ(labelAt(1).second, name.second - 1) << "released: down 1";
  Frames(1);
  EXPECT_EQ(screen_->labels[1].sprite, nullptr) << "the press ends the page's objects";
  // Slot 0 wasn't the one pressed, so its missing icon shows that the whole page is cleared and
  // not just the chosen button.
  EXPECT_EQ(screen_->icons[0], nullptr);

  contest_->mainJudgeSlot = 2;
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_JUDGES, FALSE, 0);
  for (u32 j = 0; j < 4; j++) EXPECT_NE(screen_->labels[j].sprite, nullptr) << j;
  ASSERT_NE(screen_->marker, nullptr);
  ManagedSprite_GetPositionXYWithSubscreenOffset(screen_->marker->sprite, &hx, &hy, 0x110000);
  // The marker moves 88 pixels for each judge slot: slot 2 gives 88 * 2 + 40 = 216.
  EXPECT_EQ(hx, 88 * 2 + 40);
  EXPECT_EQ(hy, 96);
  s16 before;
  ManagedSprite_GetPositionXYWithSubscreenOffset(screen_->marker->sprite, &hx, &before, 0x110000);
  Touch(fkit::KitActingJudgeRect(2));
  Frames(1);
  ManagedSprite_GetPositionXYWithSubscreenOffset(screen_->marker->sprite, &hx, &hy, 0x110000);
  EXPECT_EQ(hy, before - 2) << "the head judge's marker goes with his name";
  // Completes the three frames of the press before the page changes.
  Frames(2);
  ActingSubScreen_SetPage(screen_, ACTING_SUB_PAGE_TITLE, FALSE, 0);
  EXPECT_NE(screen_->labels[0].sprite, nullptr);
  EXPECT_NE(screen_->labels[1].sprite, nullptr);
  EXPECT_EQ(screen_->labels[2].sprite, nullptr);
  EXPECT_EQ(screen_->marker, nullptr) << "a page switch clears the last page's objects";
  EXPECT_EQ(ftest::gAsserts, 0u);
}

}  // namespace f_acting_sub_screen_test
