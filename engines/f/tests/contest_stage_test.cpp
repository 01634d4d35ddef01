// What the contest stages share: the contest overlay brings in its three
// companions, the categories' icons from the contest graphics archive, the
// stage sprites' resources (a -1 id skipped), the six turning sprites, the
// judges' names and the main screen's flash sequences.
#include "f/contest_stage.h"

#include <string>
#include <vector>

#include "gx/gx_disp.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/window.h"
#include "f/brightness.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "fkit.h"
#include "host/ovl.h"
#include "romfix/fmsgfix.h"
#include "sprite_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}
namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

namespace f_contest_stage_test {

constexpr u32 kHeap = 0;
constexpr u16 kFlashSound = 1528;

// Fixture that brings up only the task manager by itself. A test that needs sprites calls
// StartSprites first and StopSprites last, after deleting its own sprites and unloading their
// resources, because both live in the system and manager that StopSprites frees.
class ContestStage : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    UseKitFile("a/0/4/6");
    ftest::gAsserts = 0;
    f_storage_box_test::gEffects.clear();
    // The task manager is built inside this vector's storage, so the vector has to be sized before
    // the init call and must not be resized while tasks still run.
    mainTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, mainTasks_.data());
  }
  void StartSprites() {
    VramTransfer_New(32, kHeap);
    system_ = SpriteSystem_Alloc(kHeap);
    ASSERT_NE(system_, nullptr);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(system_, &oam, &chars, 8));
    manager_ = SpriteManager_New(system_);
    ASSERT_TRUE(SpriteSystem_InitSprites(system_, manager_, 16));
    // The icon test loads two character resources (33014 and 33015) and two cell resources (33002
    // and 33012) at the same time, so the capacity for those kinds cannot go below two.
    const SpriteResourceCapacities caps{{4, 2, 2, 2, 0, 0}};
    ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system_, manager_, &caps));
  }
  void StopSprites() {
    SpriteSystem_FreeResourcesAndManager(system_, manager_);
    SpriteSystem_Free(system_);
    VramTransfer_Free();
  }
  // One frame: the tasks, then the brightness controllers.
  u32 Frames(u32 n) {
    // Flashes are counted by their sound, not by looking at the screen: the result is how many
    // times effect 1528 was logged during the n frames.
    u32 flashes = 0;
    for (u32 i = 0; i < n; i++) {
      // Clearing the log at the start of a frame keeps an effect from being counted again on the
      // next one, and drops whatever was logged before the call.
      f_storage_box_test::gEffects.clear();
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      BrightnessController_Update();
      for (u16 e : f_storage_box_test::gEffects) flashes += e == kFlashSound;
    }
    return flashes;
  }
  std::vector<u8> mainTasks_;
  SpriteSystem *system_ = nullptr;
  SpriteManager *manager_ = nullptr;
};

TEST_F(ContestStage, LoadingTheContestOverlayLoadsTheBattleAndDressUpOverlays) {
  ASSERT_TRUE(Overlay_LoadByID(17, OVERLAY_LOAD_NO_INIT_ASYNC));  // as an application loads it
  for (u32 id : {11u, 12u, 22u}) EXPECT_TRUE(PortOvl_IsLoaded(id)) << id;
  // The three companions are unloaded by their own ids, ahead of the overlay that brought them in,
  // and the next check wants all four gone.
  for (s32 id : {22, 12, 11, 17}) Overlay_UnloadByID(id);
  for (u32 id : {11u, 12u, 17u, 22u}) EXPECT_FALSE(PortOvl_IsLoaded(id)) << id;
}

TEST_F(ContestStage, CategoryIconsReadTheirRowsAndACategoryPastFourReadsRowZero) {
  EXPECT_EQ(Contest_GetContestGraphicsVarcID(), 46u);
  EXPECT_EQ(ContestCategoryIcon_GetCellMember(), 49u);
  EXPECT_EQ(ContestCategoryIcon_GetAnimMember(), 50u);
  for (u32 c = 0; c < 5; c++) {
    EXPECT_EQ(ContestCategoryIcon_GetCharMember(c), fkit::kKitContestIconChars + c);
    // Five categories share three palettes, so categories 0 to 4 give 0, 1, 2, 0, 1.
    EXPECT_EQ(ContestCategoryIcon_GetPaletteIndex(c), c % 3);
  }
  // The count is still zero after the valid categories, so the 2 expected below comes from the two
  // bad lookups alone: one assertion apiece, with row zero still returned.
  EXPECT_EQ(ftest::gAsserts, 0u);
  EXPECT_EQ(ContestCategoryIcon_GetCharMember(5), fkit::kKitContestIconChars);
  EXPECT_EQ(ContestCategoryIcon_GetPaletteIndex(0xFFFFFFFF), 0u);
  EXPECT_EQ(ftest::gAsserts, 2u);
}

TEST_F(ContestStage, TwoMovesOfOneCategoryLoadItsIconTwiceAndEachSpriteTakesTheCategorysPalette) {
  StartSprites();
  PaletteData *palettes = PaletteData_New(kHeap);
  PaletteData_AllocBuffer(palettes, PLTTBUF_MAIN_OBJ, 0x200, kHeap);
  // The stage set's colours and cells; its characters and animations skipped.
  ContestSprite_LoadResources(system_, manager_, palettes, -1, 33001, 33002, -1);
  // Loading the palette must also fill the unfaded buffer, which is why the buffer is allocated
  // before the resources are loaded.
  EXPECT_EQ(PaletteData_GetUnfadedBuffer(palettes, PLTTBUF_MAIN_OBJ)[1], 0x6301);
  ContestCategoryIcon_LoadCellsAndAnims(system_, manager_, 33012, 33012);
  ContestCategoryIcon_LoadChars(system_, manager_, G2D_VRAM_TYPE_2DMAIN, 4, 33014);
  ContestCategoryIcon_LoadChars(system_, manager_, G2D_VRAM_TYPE_2DMAIN, 4, 33015);
  // The loader chooses where the palette lands, so the test asks for the place instead of assuming
  // one. A negative answer means not found, and it would turn into a huge number in the u32 cast
  // below.
  const s32 offset = SpriteManager_FindPlttResourceOffset(manager_, 33001, G2D_VRAM_TYPE_2DMAIN);
  ASSERT_GE(offset, 0);
  for (s32 ch : {33014, 33015}) {
    const SpriteTemplate t{40, 50, 0, 0, 0, 0, G2D_VRAM_TYPE_2DMAIN, {ch, 33001, 33012, 33012, -1, -1}, 1, 0};
    ManagedSprite *icon = ContestCategoryIcon_CreateSprite(system_, manager_, 4, &t);
    ASSERT_NE(icon, nullptr) << ch;
    // Category 4 has palette index 4 % 3 = 1, so its icon sits one palette past the start of
    // resource 33001, whichever character id it was made from.
    EXPECT_EQ(Sprite_GetExplicitPalette(icon->sprite), (u32)offset + 1) << ch;
    ContestCategoryIcon_DeleteSprite(icon);
  }
  ContestCategoryIcon_FreeChars(manager_, 33014);
  ContestCategoryIcon_FreeChars(manager_, 33015);
  ContestCategoryIcon_FreeCellsAndAnims(manager_, 33012, 33012);
  // The unload call gets the same ids as the load call, -1s included, so the kinds that were
  // skipped on loading are skipped here too.
  ContestSprite_UnloadResources(manager_, -1, 33001, 33002, -1);
  EXPECT_EQ(ftest::gAsserts, 0u);
  PaletteData_FreeBuffer(palettes, PLTTBUF_MAIN_OBJ);
  PaletteData_Free(palettes);
  StopSprites();
}

TEST_F(ContestStage, TheSpinnersSitAtTheirRowsAndTurnByTheirStepsUntilDeleted) {
  StartSprites();
  PaletteData *palettes = PaletteData_New(kHeap);
  PaletteData_AllocBuffer(palettes, PLTTBUF_MAIN_OBJ, 0x200, kHeap);
  ContestSprite_LoadResources(system_, manager_, palettes, 33003, 33003, 33003, 33003);
  ContestSpinners group;
  ContestSpinners_Create(&group, system_, manager_, 33003, 33003, 33003, 33003, 0, 1, G2D_VRAM_TYPE_2DMAIN, 100);
  ASSERT_NE(group.task, nullptr);
  for (u32 n = 0; n < CONTEST_SPINNERS; n++) {
    ASSERT_NE(group.sprites[n], nullptr) << n;
    s16 x, y;
    ManagedSprite_GetPositionXY(group.sprites[n], &x, &y);
    EXPECT_EQ(x, fkit::KitContestSpinnerX(n));
    EXPECT_EQ(y, fkit::KitContestSpinnerY(n));
    EXPECT_EQ(ManagedSprite_GetActiveAnim(group.sprites[n]), n % 2);
  }
  // The rotation moves one step per frame, so three frames give three steps. The expected value is
  // cut to 16 bits because the angle wraps at 65536, which also makes a negative step compare
  // correctly.
  Frames(3);
  for (u32 n = 0; n < CONTEST_SPINNERS; n++)
    EXPECT_EQ(Sprite_GetAffineZRotation(group.sprites[n]->sprite), (u16)(3 * fkit::KitContestSpinnerStep(n))) << n;
  ContestSpinners_Delete(&group);
  EXPECT_EQ(group.task, nullptr);
  // One more frame after the delete would show a task that was still turning the deleted sprites.
  Frames(1);
  EXPECT_EQ(ftest::gAsserts, 0u);
  PaletteData_FreeBuffer(palettes, PLTTBUF_MAIN_OBJ);
  PaletteData_Free(palettes);
  StopSprites();
}

TEST_F(ContestStage, AJudgesNameIsItsEntryOfTheJudgeBank) {
  UseKitFile("a/0/2/6");
  for (u32 judge : {0u, 41u}) {
    // The returned string belongs to the caller, which frees it below.
    String *name = Contest_GetJudgeName(judge, kHeap);
    ASSERT_NE(name, nullptr);
    String *expected = String_Init(16, kHeap);
    const std::vector<u16> codes = romfix::FCodes(("JD" + std::to_string(judge)).c_str());
    for (u16 c : codes) String_AppendChar(expected, c);
    EXPECT_EQ(String_Compare(name, expected), 0) << judge;
    String_Free(expected);
    String_Free(name);
  }
}

TEST_F(ContestStage, AFlashSequenceFlashesAfterEachCountAndRepeatsOrRunsUntilDeleted) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  // Static storage keeps the list valid for as long as a sequence may read it.
  static const u16 kFrames[2] = {2, 3};
  ContestFlash *flash = ContestFlash_Start(kHeap, this, kFrames, 2, 1, 100);
  ASSERT_NE(flash, nullptr);
  // The first flash once the count passes 2, on the third frame.
  EXPECT_EQ(Frames(2), 0u);
  EXPECT_EQ(Frames(1), 1u);
  // The query takes no handle, so it can still be asked once the sequence has freed itself and the
  // flash pointer no longer points at anything.
  EXPECT_FALSE(ContestFlash_IsDone());
  // Two entries, once more: four flashes, then the sequence frees itself.
  EXPECT_EQ(Frames(200), 3u);
  EXPECT_TRUE(ContestFlash_IsDone());
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // 255 repeats never end by themselves.
  flash = ContestFlash_Start(kHeap, this, kFrames, 2, CONTEST_FLASH_ENDLESS, 100);
  ASSERT_NE(flash, nullptr);
  // This is a lower bound, not an exact count: 20 flashes in 400 frames is one per 20 frames, and
  // the waits of 2 and 3 leave the rest for the flash itself.
  EXPECT_GE(Frames(400), 20u);
  // An endless sequence has to be deleted by its owner. The two finite ones in this test are not,
  // since they free themselves.
  ContestFlash_Delete(flash);
  EXPECT_EQ(Frames(50), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // An empty list ends at once.
  flash = ContestFlash_Start(kHeap, this, kFrames, 0, 0, 100);
  EXPECT_EQ(Frames(3), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(ContestStage, ATextSpriteTakesItsWidthInTilesAndIsCentredOnItsX) {
  UseKitFile("a/0/1/4");
  UseKitFile("a/0/3/5");
  GX_SetOBJVRamModeChar(0x100010);
  StartSprites();
  PaletteData *palettes = PaletteData_New(kHeap);
  PaletteData_AllocBuffer(palettes, PLTTBUF_MAIN_OBJ, 0x200, kHeap);
  // Only the palette is loaded, because the text sprite gets its characters from the string drawn
  // for it.
  ContestSprite_LoadResources(system_, manager_, palettes, -1, 33001, -1, -1);
  Fonts_Init();
  Font_InitManager(FONT_SYSTEM, kHeap);
  BgConfig *bg = BgConfig_New(kHeap);
  FontOAMManager *texts = FontOAMManager_New(2, kHeap);
  ASSERT_NE(texts, nullptr);
  String *string = String_Init(16, kHeap);
  for (u16 c : romfix::FCodes("JUDGE NAME")) String_AppendChar(string, c);
  const s32 width = (s32)Font_CalcStringWidth(FONT_SYSTEM, string, 0);
  ASSERT_GT(width, 0);
  // Measured after the string and the managers exist, so the later comparison covers just what the
  // text sprite allocates and gives back.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);

  ContestText text;
  // With TRUE the x of 128 is the middle of the text; the last call in this test passes FALSE and
  // x is then the left edge.
  ContestText_CreateSprite(kHeap, bg, manager_, texts, &text, string, FONT_SYSTEM, 0x010200, 2, 33001, 128, 40, TRUE,
                           1, 3);
  ASSERT_NE(text.sprite, nullptr);
  EXPECT_EQ(text.width, width);
  // The window the text was cut from: its width rounded up to whole tiles.
  Window window{};
  // A width of 64 pixels gives 8 tiles and 65 gives 9. This window is used for its size alone and
  // is never drawn to.
  window.width = (u8)((width + 7) / 8), window.height = 2;
  EXPECT_EQ(text.range.size, FontOAM_CalcCharSize(&window, 1, kHeap));
  s32 x, y;
  FontOAM_GetXY(text.sprite, &x, &y);
  // The halving rounds down, so a text 61 pixels wide would start at 128 - 30 = 98.
  EXPECT_EQ(x, 128 - width / 2);
  // The sprite sits 8 pixels above the y asked for, half of its two-tile height: 40 becomes 32
  // here and 100 becomes 92 below.
  EXPECT_EQ(y, 32);
  // One text may be made of several hardware sprites, and a palette offset missed on one of them
  // would show part of the text in other colours.
  for (s32 i = 0; i < text.sprite->count; i++)
    EXPECT_EQ(Sprite_GetExplicitPaletteOffset(text.sprite->cells[i].sprite), 2u) << i;
  ContestText_SetPosition(&text, 10, 100, FALSE);
  FontOAM_GetXY(text.sprite, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 92);
  ContestText_DeleteSprite(&text);
  EXPECT_EQ(text.sprite, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  EXPECT_EQ(ftest::gAsserts, 0u);

  String_Free(string);
  FontOAMManager_Free(texts);
  Heap_Free(bg);
  PaletteData_FreeBuffer(palettes, PLTTBUF_MAIN_OBJ);
  PaletteData_Free(palettes);
  StopSprites();
}

TEST_F(ContestStage, TheCursorsCornersFrameTheRectAndShowUntilHidden) {
  UseKitFile("a/0/2/7");
  StartSprites();
  PaletteData *palettes = PaletteData_New(kHeap);
  PaletteData_AllocBuffer(palettes, PLTTBUF_SUB_OBJ, 0x200, kHeap);
  // Taken before the resources are loaded, so the final check covers both the cursor and its
  // resources.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  ContestCursor_LoadResources(system_, manager_, palettes, 33021, 33009, 33016, 33016);
  ContestCursor *cursor = ContestCursor_New(system_, manager_, kHeap, 33021, 33009, 33016, 33016, 5, 0);
  ASSERT_NE(cursor, nullptr);
  for (ManagedSprite *s : cursor->sprites) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(ManagedSprite_GetDrawFlag(s));
  }
  // The lower screen lies one screen height, 192 pixels, further down in sprite space; the shift
  // turns that into fixed point with 12 fraction bits.
  constexpr s32 kOffset = 192 << 12;
  ContestCursor_SetRect(cursor, 40, 40, 20, 60, kOffset);  // no width: corners 0/1 and 2/3 meet
  // The rect's arguments run left, right, top, bottom, and the corners go top pair first, then
  // bottom pair. With left equal to right, the animation number is what still tells the two
  // corners of a pair apart.
  const s16 want[4][2] = {{40, 20}, {40, 20}, {40, 60}, {40, 60}};
  for (u32 i = 0; i < 4; i++) {
    s16 x, y;
    // The position is read back with the offset that was used to set it, so the values compare
    // directly with the rect's screen coordinates.
    ManagedSprite_GetPositionXYWithSubscreenOffset(cursor->sprites[i]->sprite, &x, &y, kOffset);
    EXPECT_EQ(x, want[i][0]) << i;
    EXPECT_EQ(y, want[i][1]) << i;
    EXPECT_EQ(ManagedSprite_GetActiveAnim(cursor->sprites[i]), i);
    EXPECT_TRUE(ManagedSprite_GetDrawFlag(cursor->sprites[i]));
  }
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(cursor->sprites[4])) << "the fifth is left alone";
  Frames(3);
  ContestCursor_Hide(cursor);
  for (ManagedSprite *s : cursor->sprites) EXPECT_FALSE(ManagedSprite_GetDrawFlag(s));
  Frames(2);
  // The cursor goes before its resources, since its sprites are built on them.
  ContestCursor_Free(cursor);
  ContestCursor_UnloadResources(manager_, 33021, 33009, 33016, 33016);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  EXPECT_EQ(ftest::gAsserts, 0u);
  PaletteData_FreeBuffer(palettes, PLTTBUF_SUB_OBJ);
  PaletteData_Free(palettes);
  StopSprites();
}

}  // namespace f_contest_stage_test
