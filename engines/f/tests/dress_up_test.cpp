// The dress-up overlay's shared pieces: pixel tests on pictures, the
// dressed creature's margins, hit rectangle and touches, and the tilemap
// loader's uploads, alternation and slide.
#include "f/dress_up.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "g2d/g2d_data.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/sprite.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/software_sprite.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "fkit.h"
#include "screen_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace f_dress_up_test {

// A linear 4-bit picture of w x h tiles whose opaque pixels (colour 3)
// fill columns x0..x1 and rows y0..y1.
struct Picture {
  // A tile takes 32 bytes at 4 bits a pixel. Two pixels share a byte, the even column in the low
  // half: in a picture 2 tiles wide, (3, 5) is pixel 3 + 5 * 16 = 83, so byte 41, high half. The
  // default ends of -1 run neither loop and leave the picture clear. Bounds are not checked, so x1
  // must stay below w * 8 and y1 below h * 8.
  Picture(u16 w, u16 h, s32 x0 = 0, s32 x1 = -1, s32 y0 = 0, s32 y1 = -1) : bytes(w * h * 32u) {
    for (s32 y = y0; y <= y1; y++)
      for (s32 x = x0; x <= x1; x++) bytes[(x + y * w * 8) / 2] |= (u8)(3 << (4 * (x & 1)));
    // The height comes before the width in this header. It points into this object's own bytes, so
    // the Picture must outlive each use of data, and a copy's header would still point at the
    // original's pixels.
    data = {h, w, 3, 0, 0, (u32)bytes.size(), bytes.data()};
  }
  Bytes bytes;
  G2dCharacterData data;
};

TEST(DressUpPixels, APixelIsItsColourAndOutsideThePictureIsTwo) {
  Picture p(2, 1, 3, 3, 5, 5);  // 16 x 8, one pixel at (3, 5)
  struct Case {
    s32 x, y;
    u32 colour, want;
  } cases[] = {{3, 5, 3, 1}, {3, 5, 0, 0}, {4, 5, 0, 1}, {15, 7, 0, 1}, {16, 0, 0, 2}, {0, 8, 0, 2},
               {-1, 0, 0, 2}, {0, -1, 0, 2}};
  for (const Case &c : cases) EXPECT_EQ(CharacterData_PixelEquals(&p.data, c.x, c.y, c.colour), c.want) << c.x << "," << c.y;
  // A header claiming more tiles than the data holds reads no pixel past it.
  p.data.szByte = 32;
  // 32 bytes hold 64 pixels, which is four rows of 16. Pixel (15, 7) is number 127, in byte 63 and
  // past the end, while (15, 3) is number 63, in byte 31, the last one there.
  EXPECT_EQ(CharacterData_PixelEquals(&p.data, 15, 7, 0), 2u);
  EXPECT_EQ(CharacterData_PixelEquals(&p.data, 15, 3, 0), 1u);
  EXPECT_EQ(CharacterData_PixelEquals(nullptr, 0, 0, 0), 2u);
}

TEST(DressUpPixels, MarginsMeasureTheOpaqueBoxOrTheFirstColumn) {
  Picture p(20, 10, 20, 59, 10, 79);
  // The picture is 160 x 80 and holds two frames of 80 x 80 side by side. Left and top are the
  // first opaque column and row, 20 and 10. Right and bottom are 80 less the last opaque column
  // and row: 80 - 59 = 21 and 80 - 79 = 1. They are therefore one more than the number of clear
  // columns or rows on that side.
  const DressUpCreatureMargins m = DressUpCreature_MeasureOpaqueBox(&p.data);
  EXPECT_EQ((std::vector<int>{m.left, m.right, m.top, m.bottom}), (std::vector<int>{20, 21, 10, 1}));
  EXPECT_EQ(DressUpCreature_FindFirstOpaqueColumn(&p.data), 20u);
  // The second frame's pixels (x 80 and on) are no part of the creature.
  Picture empty(20, 10, 80, 159, 0, 79);
  // With nothing opaque in the first frame, the box measurement falls back to 40 on each side, the
  // middle of the frame, while the column search answers 80, the frame's full width.
  const DressUpCreatureMargins e = DressUpCreature_MeasureOpaqueBox(&empty.data);
  EXPECT_EQ((std::vector<int>{e.left, e.right, e.top, e.bottom}), (std::vector<int>{40, 40, 40, 40}));
  EXPECT_EQ(DressUpCreature_FindFirstOpaqueColumn(&empty.data), 80u);
}

TEST(DressUpPixels, TheHitRectangleStaysOnTheScreen) {
  struct Case {
    s32 x, y;
    u8 top, bottom, left, right;
  } cases[] = {{192, 56, 16, 96, 152, 232}, {20, 180, 140, 191, 0, 60}, {240, 10, 0, 50, 200, 255},
               {216, 152, 112, 191, 176, 255}};
  for (const Case &c : cases) {
    TouchScreenHitTable r;
    // The last two arguments are half sizes. Around (192, 56) the rectangle spans 152..232 and
    // 16..96. Around (20, 180) it would span -20..60 and 140..220 and is cut to 0..60 and
    // 140..191. The fields are bytes, so an edge left uncut would wrap round to the other side of
    // the screen.
    DressUpCreature_SetHitRect(&r, c.x, c.y, 40, 40);
    EXPECT_EQ((std::vector<int>{r.rect.top, r.rect.bottom, r.rect.left, r.rect.right}),
              (std::vector<int>{c.top, c.bottom, c.left, c.right}))
        << c.x << "," << c.y;
  }
}

class DressUpCreatureTest : public ftest::VoskelTest {
 protected:
  // The sprite manager must exist before a test creates the dressed creature, because
  // DressUpCreature_Create makes its sprite through it. The creature made here is form-dependent
  // in species and has level 10.
  void SetUp() override {
    VoskelTest::SetUp();
    Heaps();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
    manager_ = VoskelSpriteManager_New(0);
    ASSERT_NE(manager_, nullptr);
    z_ = Voskel_New(0);
    Make(z_, fkit::kSpeciesForms, 10);
  }
  // The touch state is global, so a stylus left down would reach the next test. The sprite goes
  // before the manager that made it, and deleting clears record_.sprite, so a test that has
  // already deleted its creature is not deleted twice here.
  void TearDown() override {
    std::memset(&gSystem.touchX, 0, sizeof gSystem.touchX);
    gSystem.touchHeld = 0;
    if (record_.sprite) DressUpCreature_Delete(&record_);
    VoskelSpriteManager_Free(manager_);
    Heap_Free(z_);
    VoskelTest::TearDown();
  }
  // The creature's picture archive with `plain` (linear 4-bit, 160 x 80)
  // as the member its template names.
  void WritePicture(const Bytes &plain) {
    // The template is built only to learn which archive and member the creature's picture is read
    // from. This has to run before DressUpCreature_Create, which measures the margins from that
    // member.
    VoskelSpriteTemplate t;
    Voskel_BuildSpriteTemplateQK(&t, z_, 2);
    // The list is just long enough for the picture to be its last member. The ones before it are
    // palettes that only keep the numbering right.
    std::vector<Bytes> members(t.character + 1u, romfix::Palette16(0));
    members[t.character] = romfix::FVoskPicture(plain, 0x2468, t.archive == 165 || t.archive == 166);
    WriteArchive(t.archive, members);
  }
  // The bytes are returned by value, so they remain valid after the local Picture is gone.
  static Bytes Box(s32 x0, s32 x1, s32 y0, s32 y1) {
    Picture p(20, 10, x0, x1, y0, y1);
    return p.bytes;
  }
  // This sets a held stylus without a fresh press; the creature's touch checks go by the held
  // state.
  static void Hold(u16 x, u16 y) {
    gSystem.touchX = x;
    gSystem.touchY = y;
    gSystem.touchHeld = 1;
  }
  VoskelSpriteManager *manager_ = nullptr;
  Voskel *z_ = nullptr;
  DressUpCreature record_ = {};
  // No test fills this itself: it is handed to DressUpCreature_Create and afterwards to
  // DressUpCreature_LoadPixels, which needs it to find the same picture again.
  VoskelSpriteTemplate tmpl_ = {};
};

TEST_F(DressUpCreatureTest, CreatedAtTheStagesPointWithMarginsByMode) {
  WritePicture(Box(20, 59, 10, 79));
  // The symmetric mode uses the first opaque column for both sides and the species' own vertical
  // offset for top and bottom. The picture's real right and bottom margins are 21 and 1, so the
  // two modes cannot be mistaken for each other.
  const u8 yOffset = Voskel_QKSpriteYOffset(z_, 2);
  struct Case {
    u32 mode;
    std::vector<int> margins;
  } cases[] = {{DRESS_UP_MARGINS_OPAQUE_BOX, {20, 21, 10, 1}},
               {DRESS_UP_MARGINS_SYMMETRIC, {20, 20, yOffset, yOffset}}};
  for (const Case &c : cases) {
    DressUpCreature_Create(&record_, manager_, z_, &tmpl_, 0, c.mode);
    ASSERT_NE(record_.sprite, nullptr);
    const DressUpCreatureMargins m = DressUpCreature_GetMargins(&record_);
    EXPECT_EQ((std::vector<int>{m.left, m.right, m.top, m.bottom}), c.margins) << c.mode;
    s32 x, y;
    DressUpCreature_GetPosition(&record_, &x, &y);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 56);
    // The rectangle reaches 40 pixels each way from the stage's point: 56 - 40 = 16 at the top and
    // 192 + 40 = 232 at the right.
    EXPECT_EQ(record_.hitRect.rect.top, 16);
    EXPECT_EQ(record_.hitRect.rect.right, 232);
    EXPECT_EQ(record_.creature, z_);
    // The same record is used for the next mode, so its sprite has to be released within the loop.
    DressUpCreature_Delete(&record_);
    EXPECT_EQ(record_.sprite, nullptr);
  }
}

TEST_F(DressUpCreatureTest, OnlyAnOpaquePixelUnderTheStylusPicksTheCreatureUp) {
  WritePicture(Box(20, 59, 10, 79));
  DressUpCreature_Create(&record_, manager_, z_, &tmpl_, 0, DRESS_UP_MARGINS_OPAQUE_BOX);
  DressUpCreature_SetPosition(&record_, 100, 100);  // picture from (60, 60)
  Picture pic(20, 10, 20, 59, 10, 79);
  struct Case {
    u16 x, y;
    BOOL held, hit;
    s32 dx, dy;
  } cases[] = {{80, 70, TRUE, TRUE, 20, 10},  {79, 70, TRUE, FALSE, 19, 10}, {119, 139, TRUE, TRUE, 59, 79},
               {120, 70, TRUE, FALSE, 60, 10}, {141, 70, FALSE, FALSE, -1, -1}};
  for (const Case &c : cases) {
    // The touch is decided in two steps. The 80 x 80 rectangle decides whether the creature is
    // held at all and whether dx and dy are written; the pixel then decides the hit. At (79, 70)
    // the offset (19, 10) is written, but column 19 is clear, so there is no hit. At (141, 70) the
    // stylus is past the rectangle's right edge of 140 and the offsets keep their -1.
    Hold(c.x, c.y);
    s32 dx = -1, dy = -1;
    EXPECT_EQ(DressUpCreature_IsTouchHeld(&record_), c.held) << c.x;
    EXPECT_EQ(DressUpCreature_CheckTouch(&record_, &dx, &dy, &pic.data), c.hit) << c.x;
    EXPECT_EQ(dx, c.dx) << c.x;
    EXPECT_EQ(dy, c.dy) << c.x;
    EXPECT_EQ(DressUpCreature_HitsPoint(&record_, c.x, c.y, &pic.data), c.hit) << c.x;
  }
  gSystem.touchHeld = 0;
  s32 dx = -1, dy = -1;
  EXPECT_FALSE(DressUpCreature_CheckTouch(&record_, &dx, &dy, &pic.data));
  EXPECT_EQ(dx, -1);
  // Priorities are signed, and a negative one must come back unchanged.
  DressUpCreature_SetPriority(&record_, -20);
  EXPECT_EQ(DressUpCreature_GetPriority(&record_), -20);
}

TEST_F(DressUpCreatureTest, ANonPictureMemberLeavesTheWholeBoxAsMargins) {
  VoskelSpriteTemplate t;
  Voskel_BuildSpriteTemplateQK(&t, z_, 2);
  // Every member is a palette here, the one the template names as the creature's picture included.
  WriteArchive(t.archive, std::vector<Bytes>(t.character + 1u, romfix::Palette16(0)));
  testing::internal::CaptureStderr();
  // Creation reports the bad member on the error stream but still completes. With no pixels to
  // search, the first opaque column counts as 80, and the symmetric mode repeats it on the right.
  DressUpCreature_Create(&record_, manager_, z_, &tmpl_, 0, DRESS_UP_MARGINS_SYMMETRIC);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is no creature picture"), std::string::npos) << err;
  const DressUpCreatureMargins m = DressUpCreature_GetMargins(&record_);
  EXPECT_EQ(m.left, 80);
  EXPECT_EQ(m.right, 80);
}

// ---------------------------------------------------------------- tilemaps

class DressUpTilemapTest : public ftest::ScreenTest {
 protected:
  // These are the member numbers of the small archive that SetUp writes; the templates and the
  // alternation name their data by them.
  static constexpr u32 kTilemap = 3, kTiles = 1, kPalette = 2, kAltScreen = 4;
  void SetUp() override {
    ScreenTest::SetUp();
    const GraphicsModes modes = {1, 0, 0, 0};
    SetAllGraphicsModes(&modes);
    config_ = BgConfig_New(kHeap);
    // Layer 3 belongs to the main engine and layer 4 to the sub engine, so the tests can check
    // that a load reaches the right one. A buffer of 0x800 bytes is 32 x 32 entries of two bytes.
    for (u8 layer : {u8(3), u8(4)}) {
      BgTemplate t = {};
      t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
      Bg_InitFromTemplate(config_, layer, &t, 0);
    }
    // Screens of 2 x 2 tiles: entries 0x3001.. (palette bits set, flip bit
    // in the last) and the alternative's 0x0010..
    std::filesystem::create_directories("a/0/2");
    std::vector<Bytes> members(5);
    members[0] = romfix::Palette16(0);
    members[kTiles] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, romfix::PatternTiles(2, 0))});
    members[kPalette] = romfix::Palette16(0x100);
    // An entry holds the tile number in its low ten bits, the two flip bits at 0x0C00 and the
    // palette in the top four. 0x3001 is tile 1 in palette 3, and 0x0C04 is tile 4 flipped both
    // ways in palette 0.
    members[kTilemap] = romfix::G2dFile({romfix::G2dScrn(16, 16, 0, {0x3001, 0x3002, 0x3003, 0x0C04})});
    members[kAltScreen] = romfix::G2dFile({romfix::G2dScrn(16, 16, 0, {0x10, 0x11, 0x12, 0x13})});
    ASSERT_TRUE(romfix::WriteFile("a/0/2/5", romfix::Varc(members)));
  }
  // The layers' buffers are released through the configuration, so it has to be freed after them.
  void TearDown() override {
    for (u8 layer : {u8(3), u8(4)}) Bg_FreeTilemapBuffer(config_, layer);
    Heap_Free(config_);
    ScreenTest::TearDown();
  }
  // The position is in pixels. The numbers after the layer include palette slot 2 and tile offset
  // 16, which is why entry 0x3001 is drawn as 0x2011: palette 2, tile 1 + 16 = 17.
  BgTilemapTemplate Template(u32 layer, s32 x, s32 y) const {
    return {config_, DRESS_UP_ARCHIVE, kTiles, kPalette, kTilemap, x, y, layer, 1, 2, 16, kHeap};
  }
  // This reads the layer's buffer in main memory, 32 entries to a row, so a change shows here
  // without waiting for an upload.
  u16 Entry(u32 layer, u32 x, u32 y) const { return ((const u16 *)Bg_GetTilemapBuffer(config_, (u8)layer))[y * 32 + x]; }
  BgConfig *config_ = nullptr;
};

TEST_F(DressUpTilemapTest, TheScreenTakesTheOffsetWholeThenThePaletteAndUploadsWaitForTheBlank) {
  for (u32 layer : {3u, 4u}) {
    SCOPED_TRACE(layer);
    // Both engines' palettes are cleared on every pass. The pass for layer 3 fills the main
    // engine's, and that would fail the check on the other engine in the pass for layer 4.
    std::memset(s_HW_BG_PLTT, 0, sizeof s_HW_BG_PLTT);
    std::memset(s_HW_DB_BG_PLTT, 0, sizeof s_HW_DB_BG_PLTT);
    BgTilemap record = {};
    const BgTilemapTemplate t = Template(layer, 17, 9);  // tile (2, 1)
    // Pixels become tiles by whole division, so (17, 9) gives tile (2, 1) and the remainder of one
    // pixel is dropped.
    BgTilemap_Show(&record, &t);
    EXPECT_EQ(record.x, 2);
    EXPECT_EQ(record.y, 1);
    EXPECT_EQ(record.width, 2u);
    EXPECT_EQ(record.height, 2u);
    EXPECT_EQ(Entry(layer, 2, 1), 0x2011);
    EXPECT_EQ(Entry(layer, 3, 2), 0x2C14) << "flip bits kept, palette replaced";
    u16 colour;
    // A 16-colour palette is 32 bytes, so slot 2 begins at byte 64.
    std::memcpy(&colour, (layer < 4 ? s_HW_BG_PLTT : s_HW_DB_BG_PLTT) + 64, 2);
    EXPECT_EQ(colour, 0) << "not before the blank";
    AfterVBlank();
    // The second colour of the slot is read now: the kit's palette counts up from 0x100, so it is
    // 0x101.
    std::memcpy(&colour, (layer < 4 ? s_HW_BG_PLTT : s_HW_DB_BG_PLTT) + 64 + 2, 2);
    EXPECT_EQ(colour, 0x101);
    std::memcpy(&colour, (layer < 4 ? s_HW_DB_BG_PLTT : s_HW_BG_PLTT) + 64 + 2, 2);
    EXPECT_EQ(colour, 0) << "the other engine's palette untouched";
    // Clearing removes the drawn entries and detaches the record from the configuration.
    BgTilemap_Clear(&record);
    EXPECT_EQ(Entry(layer, 2, 1), 0);
    EXPECT_EQ(record.bgConfig, nullptr);
  }
}

TEST_F(DressUpTilemapTest, TheStagesBackdropIsDrawnFromItsThreeMembersOnLayerTwo) {
  BgTemplate bt = {};
  bt.bufferSize = 0x800, bt.screenSize = 1, bt.screenBase = 30;
  // Layer 2 is set up by this test alone, so its buffer is released at the end here and not in
  // TearDown, which covers only layers 3 and 4.
  Bg_InitFromTemplate(config_, 2, &bt, 0);
  // Backdrop 1: tiles, palette and screen in members 138, 139 and 140.
  std::vector<Bytes> members(141, romfix::Palette16(0));
  members[138] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, romfix::PatternTiles(2, 0))});
  members[139] = romfix::Palette16(0x100);
  members[140] = romfix::G2dFile({romfix::G2dScrn(16, 16, 0, {0x3001, 0x3002, 0x3003, 0x0C04})});
  ASSERT_TRUE(romfix::WriteFile("a/0/2/5", romfix::Varc(members)));
  DressUpNodePool nodes = {};
  // One node is enough, because the stage itself takes one for its creature and no accessory is
  // added.
  DressUpNodePool_Init(&nodes, 1, kHeap);
  // Drawing a backdrop uses only the background configuration, so the sprite-related fields stay
  // null. The node pool is still needed by DressStage_Init.
  const DressStageTemplate st{nullptr, nullptr, nullptr, nullptr, nullptr, config_, nullptr, &nodes, 10};
  DressStage stage;
  DressStage_Init(&stage, &st);
  DressStage_DrawBackdrop(&stage, 1, kHeap);
  EXPECT_EQ(stage.backdropId, 1u);
  EXPECT_EQ(stage.backdrop.x, 17);
  EXPECT_EQ(stage.backdrop.y, 2);
  // The backdrop goes to palette 13 with no tile offset: 0x3001 becomes 0xD001, and the flipped
  // 0x0C04 at the far corner becomes 0xDC04.
  EXPECT_EQ(Entry(2, 17, 2), 0xD001);
  EXPECT_EQ(Entry(2, 18, 3), 0xDC04);
  // Number 18 names no backdrop. The request is refused and the one on the stage stays recorded.
  DressStage_DrawBackdrop(&stage, 18, kHeap);
  EXPECT_EQ(stage.backdropId, 1u);
  // The backdrop is cleared while layer 2 still has its buffer. Freeing the stage then gives the
  // creature's node back to the pool, which must outlive the stage.
  DressStage_ClearBackdrop(&stage);
  EXPECT_EQ(Entry(2, 17, 2), 0);
  DressStage_Free(&stage);
  EXPECT_EQ(nodes.nodes[0].object, nullptr);
  DressUpNodePool_Free(&nodes);
  Bg_FreeTilemapBuffer(config_, 2);
}

TEST_F(DressUpTilemapTest, AnAlternationSwitchesOnTheSeventeenthStep) {
  BgTilemap record = {};
  const BgTilemapTemplate t = Template(3, 0, 0);
  BgTilemap_Show(&record, &t);
  BgAlternation alt;
  // The alternative screen shares the tiles, palette and tile offset already loaded, so its entry
  // 0x10 is drawn as 0x2020: palette 2, tile 0x10 + 16.
  const BgAlternationSettings s = {&record, kAltScreen, 16, kHeap};
  BgAlternation_Init(&alt, &s);
  std::vector<u16> seen;
  for (u32 step = 1; step <= 34; step++) {
    BgAlternation_Step(&alt, 1);
    // The samples sit on either side of both switches. With a period of 16 the screen is still the
    // first at step 16, changes at 17, holds through 33 and changes back at 34.
    if (step == 16 || step == 17 || step == 33 || step == 34) seen.push_back(Entry(3, 0, 0));
  }
  EXPECT_EQ(seen, (std::vector<u16>{0x2011, 0x2020, 0x2020, 0x2011}));
  // Seventeen frames passed in a single step cause one switch, just as seventeen steps of one do.
  BgAlternation_Step(&alt, 17);
  EXPECT_EQ(Entry(3, 0, 0), 0x2020);
  // Ending while the alternative is shown puts the first screen back and lets go of the tilemap.
  BgAlternation_End(&alt);
  EXPECT_EQ(Entry(3, 0, 0), 0x2011);
  EXPECT_EQ(alt.tilemap, nullptr);
  // The uploads queued by BgTilemap_Show wait for a blank, so one is run before TearDown releases
  // what the layers use.
  AfterVBlank();
}

TEST_F(DressUpTilemapTest, ASlideDrawsDisplacedThenRedrawsInPlaceWithTheOldScroll) {
  // The slide finishes in a task, so a task manager is needed, along with heaps 13 and 14, which
  // are created for this test only.
  gSystem.mainTaskMgr = SysTaskManager_Init(8, Heap_Alloc(kHeap, SysTaskManager_GetRequiredSize(8)));
  ASSERT_TRUE(Heap_Create(0, 13, 0x1000));
  ASSERT_TRUE(Heap_Create(0, 14, 0x4000));
  // A scroll of 7 is set beforehand so that the last check can tell a restored scroll from one
  // left at zero.
  Bg_SetOffset(config_, 3, BG_OP_SET_Y, 7);
  BgTilemap record = {};
  BgTilemapTemplate t = Template(3, 0, 129);
  BOOL done = FALSE;
  // The template asks for pixel row 129, which is tile row 16, and the slide of 129 first draws it
  // at row 0. The caller's own template is changed on the way: its tile offset becomes 128 and its
  // palette slot 5. Entry 0x3001 is then drawn as 0x5081, palette 5 and tile 1 + 128 = 129.
  BgTilemap_StartSlide(&record, &t, 0, 129, 0, &done);
  EXPECT_EQ(t.charOffset, 128u);
  EXPECT_EQ(t.paletteSlot, 5u);
  EXPECT_EQ(Entry(3, 0, 0), 0x5081) << "row 0 with the second tile area and palette 5";
  EXPECT_FALSE(done);
  // One run of the tasks completes this slide, redraws the screen at row 16 with tile offset 16
  // and palette 2, and raises the flag.
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_TRUE(done);
  EXPECT_EQ(Entry(3, 0, 16), 0x2011) << "in place with its own offset";
  EXPECT_EQ(record.y, 16);
  // The scroll change is scheduled, so the layer's offset reads 7 again only once the scheduled
  // updates have run.
  Bg_RunScheduledUpdates(config_);
  EXPECT_EQ(Bg_GetYOffset(config_, 3), 7);
  AfterVBlank();
  Heap_Destroy(14);
  Heap_Destroy(13);
}

}  // namespace f_dress_up_test

namespace f_storage_box_test {
// This is the record of played sound effects that the tests share. It is declared by hand in its
// own namespace, so the name and type here must match the definition.
extern std::vector<u16> gEffects;
}

namespace f_dress_up_test {

using f_storage_box_test::gEffects;

// ---------------------------------------------------------------- the panel

class DressUpButtonsTest : public ftest::VoskelTest {
 protected:
  // The heaps, kit files and fonts have to be ready before the graphics, and the graphics before
  // the buttons, whose sprites and label are made from them.
  void SetUp() override {
    VoskelTest::SetUp();
    Heaps();
    for (const char *f : {"a/0/2/5", "a/0/3/5", "a/0/1/4", "data/sprite/default_anim.bin"}) UseKitFile(f);
    ASSERT_TRUE(Heap_Create(0, DRESS_UP_HEAP_WORK, 0x8000));
    ASSERT_TRUE(Heap_Create(0, DRESS_UP_HEAP, 0x30000));
    Fonts_Init();
    DressUpGraphics_InitLayersOnly(&gfx_);
    ASSERT_NE(gfx_.spriteList, nullptr);
    DressUpButtons_Init(&buttons_, &gfx_);
    // Every button reports its press to the same list, so calls_ shows both which buttons answered
    // and in what order.
    for (u32 i = 0; i < DRESS_UP_BUTTONS; i++)
      DressUpButtons_SetCallback(&buttons_, i, Record, &calls_, TOUCH_BUTTON_PRESSED);
    // This comes last so that a test sees only the sounds it causes itself.
    gEffects.clear();
  }
  // The stylus is lifted first, because the touch state is global. The rest is released in the
  // reverse order of SetUp.
  void TearDown() override {
    Lift();
    DressUpButtons_Free(&buttons_, &gfx_);
    DressUpGraphics_FreeLayersOnly(&gfx_);
    Heap_Destroy(DRESS_UP_HEAP);
    Heap_Destroy(DRESS_UP_HEAP_WORK);
    VoskelTest::TearDown();
  }
  // arg is the pointer given to DressUpButtons_SetCallback and must be a list of this exact type.
  static void Record(DressUpButton *button, void *arg) { ((std::vector<DressUpButton *> *)arg)->push_back(button); }
  // One frame of the panel with the stylus at (x, y), just put down or held.
  void Frame(u16 x, u16 y, bool first) {
    // A press is signalled on the first frame only; passing false stands for the same touch
    // continuing.
    gSystem.touchX = x, gSystem.touchY = y, gSystem.touchHeld = 1, gSystem.touchPressed = first ? 1 : 0;
    DressUpButtons_Update(&buttons_);
  }
  void Lift() {
    gSystem.touchHeld = gSystem.touchPressed = 0;
    // TearDown runs even when SetUp stopped at a failed assertion, and the buttons may then have
    // no touch handler to update.
    if (buttons_.touch) DressUpButtons_Update(&buttons_);
  }
  u16 FrameOf(u32 i) const { return Sprite_GetAnimFrame(buttons_.buttons[i].sprite); }
  s32 LabelY() const {
    s32 x = 0, y = 0;
    if (buttons_.buttons[DRESS_UP_BUTTON_DONE].label) FontOAM_GetXY(buttons_.buttons[DRESS_UP_BUTTON_DONE].label, &x, &y);
    return y;
  }
  // 99 stands for a label that is missing or has no cells, so that case fails a comparison instead
  // of reading a cell that is not there.
  u32 LabelPalette() const {
    const FontOAM *label = buttons_.buttons[DRESS_UP_BUTTON_DONE].label;
    return label && label->count ? Sprite_GetExplicitPalette(label->cells[0].sprite) : 99;
  }
  DressUpGraphics gfx_ = {};
  DressUpButtons buttons_ = {};
  std::vector<DressUpButton *> calls_;
};

TEST_F(DressUpButtonsTest, TheTabsShowWhichIsChosenAndAnswerAtThePress) {
  for (u32 i = 0; i < DRESS_UP_BUTTONS; i++) ASSERT_NE(buttons_.buttons[i].sprite, nullptr) << i;
  ASSERT_NE(buttons_.buttons[DRESS_UP_BUTTON_DONE].label, nullptr);
  // Frame 2 is the chosen look right after creation. A reset settles the same tab to frame 1, the
  // look a chosen tab also has after the stylus is lifted.
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_ACCESSORY_TAB), 2);
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_BACKDROP_TAB), 0);
  DressUpButtons_Reset(&buttons_);
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_ACCESSORY_TAB), 1);
  // The backdrop tab: frame 1 and its sound at the press, the callback on
  // that frame; held frame 2; lifted frame 1.
  Frame(150, 170, true);
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_BACKDROP_TAB), 1);
  // Choosing one tab takes the other back to frame 0.
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_ACCESSORY_TAB), 0);
  EXPECT_EQ(gEffects, (std::vector<u16>{1661}));
  EXPECT_EQ(calls_, (std::vector<DressUpButton *>{&buttons_.buttons[DRESS_UP_BUTTON_BACKDROP_TAB]}));
  Frame(150, 170, false);
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_BACKDROP_TAB), 2);
  Lift();
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_BACKDROP_TAB), 1);
  // Neither holding nor lifting called the callback again.
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(DressUpButtonsTest, AnArrowSlidOffGoesBackWithoutAnotherCall) {
  Frame(60, 160, true);  // the next-page arrow
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_NEXT_PAGE), 1);
  EXPECT_EQ(gEffects, (std::vector<u16>{1665}));
  Frame(60, 160, false);
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_NEXT_PAGE), 2);
  Frame(60, 100, false);  // slid off, still touching
  // Leaving the button returns it to frame 0 even though the stylus is still down. The lift that
  // follows happens outside and adds no call.
  EXPECT_EQ(FrameOf(DRESS_UP_BUTTON_NEXT_PAGE), 0);
  Lift();
  EXPECT_EQ(calls_, (std::vector<DressUpButton *>{&buttons_.buttons[DRESS_UP_BUTTON_NEXT_PAGE]}));
  // A button set to answer its release calls only then.
  DressUpButtons_SetCallback(&buttons_, DRESS_UP_BUTTON_PREVIOUS_PAGE, Record, &calls_, TOUCH_BUTTON_RELEASED);
  Frame(20, 160, true);
  // The count is still the one from the next-page arrow: pressing this button has not called back
  // yet.
  EXPECT_EQ(calls_.size(), 1u);
  Lift();
  EXPECT_EQ(calls_.back(), &buttons_.buttons[DRESS_UP_BUTTON_PREVIOUS_PAGE]);
}

TEST_F(DressUpButtonsTest, TheDoneLabelSinksWhenPressedAndItsColourWaitsForAReset) {
  DressUpButtons_Reset(&buttons_);
  EXPECT_EQ(LabelY(), 19);
  EXPECT_EQ(LabelPalette(), 3u);
  Frame(255, 170, true);  // the right edge, stored as 0, still takes the touch
  EXPECT_EQ(calls_, (std::vector<DressUpButton *>{&buttons_.buttons[DRESS_UP_BUTTON_DONE]}));
  EXPECT_EQ(gEffects, (std::vector<u16>{1506}));
  // The label's offset goes from 19 to 15 while the button is down and its palette from 3 to 4.
  // The lift restores only the offset; the palette needs DressUpButtons_Reset.
  EXPECT_EQ(LabelY(), 15);
  EXPECT_EQ(LabelPalette(), 4u);
  Lift();
  EXPECT_EQ(LabelY(), 19);
  EXPECT_EQ(LabelPalette(), 4u);
  DressUpButtons_Reset(&buttons_);
  EXPECT_EQ(LabelPalette(), 3u);
  // The panel slides with its label.
  const VEC_Vec before = *Sprite_GetPosition(buttons_.buttons[DRESS_UP_BUTTON_DONE].sprite);
  DressUpButtons_Move(&buttons_, 0, 8);
  // Sprite positions have 12 fraction bits, so a move of 8 pixels adds 8 * 4096.
  EXPECT_EQ(Sprite_GetPosition(buttons_.buttons[DRESS_UP_BUTTON_DONE].sprite)->y, before.y + 8 * 4096);
  EXPECT_EQ(LabelY(), 19) << "its offset from the button stays";
  Frame(183, 170, true);
  EXPECT_EQ(calls_.size(), 1u) << "left of the done button";
}

}  // namespace f_dress_up_test

namespace f_dress_up_test {

class DressUpDisplayTest : public ftest::ScreenTest {};

// Taking texture and palette memory between the two snapshots gives FreeDisplay something to undo.
// Were nothing allocated, the states would match even if freeing did no work.
TEST_F(DressUpDisplayTest, TheStageTakesTheLowerScreenAndGivesItBackWithTheFrameVramEmpty) {
  DressUpGraphics_InitDisplay();
  EXPECT_EQ(GX_GetDispSelect(), 0u) << "main engine below";
  // 31 sets all five plane bits, the four backgrounds and the sprites; after freeing, none is left
  // on.
  EXPECT_EQ(GXLayers_EngineAGetLayers(), 31u);
  GfdFrmTexVramState texEmpty;
  GfdFrmPlttVramState plttEmpty;
  QVS_GfdGetFrmTexVramState(&texEmpty);
  QVS_GfdGetFrmPlttVramState(&plttEmpty);
  EXPECT_NE(QVS_GfdGetTexKeySize(QVS_GfdAllocFrmTexVram(0x2000, FALSE, 0)), 0u);
  EXPECT_NE(QVS_GfdGetPlttKeySize(QVS_GfdAllocFrmPlttVram(0x20, FALSE, 1)), 0u);
  DressUpGraphics_FreeDisplay();
  EXPECT_EQ(GX_GetDispSelect(), 1u) << "main engine back above";
  EXPECT_EQ(gSystem.mainScreenOnBottom, 0);
  EXPECT_EQ(GXLayers_EngineAGetLayers(), 0u);
  GfdFrmTexVramState tex;
  GfdFrmPlttVramState pltt;
  QVS_GfdGetFrmTexVramState(&tex);
  QVS_GfdGetFrmPlttVramState(&pltt);
  EXPECT_EQ(std::memcmp(&tex, &texEmpty, sizeof tex), 0);
  EXPECT_EQ(std::memcmp(&pltt, &plttEmpty, sizeof pltt), 0);
}

TEST_F(DressUpDisplayTest, TheDragWindowKeepsTheStageOverThePanel) {
  DressUpGraphics_EnableDragWindow();
  // The window's left and top edges lie inside it and its right and bottom ones outside. Within it
  // all five planes show; outside, mask 18 = 16 + 2 leaves the sprites and background 1.
  EXPECT_EQ(WindowRect(0, 0), (ftest::Rect{10, 18, 246, 143}));
  EXPECT_EQ(InsideMask(0, 0), 31u);
  EXPECT_EQ(OutsideMask(0), 18u);
  EXPECT_EQ(VisibleWindows(0), 1u);
  DressUpGraphics_DisableDragWindow();
  EXPECT_EQ(VisibleWindows(0), 0u);
}

}  // namespace f_dress_up_test

namespace f_dress_up_test {

class DressUpGraphicsTest : public DressUpCreatureTest {
 protected:
  // The display comes before DressUpGraphics_Init, which loads into the video memory set up there.
  // TearDown goes the other way and destroys the two heaps only after both have been freed.
  void SetUp() override {
    DressUpCreatureTest::SetUp();
    for (const char *f : {"a/0/2/5", "a/0/3/5", "data/sprite/default_anim.bin"}) UseKitFile(f);
    ASSERT_TRUE(Heap_Create(0, DRESS_UP_HEAP_WORK, 0x8000));
    ASSERT_TRUE(Heap_Create(0, DRESS_UP_HEAP, 0x30000));
    DressUpGraphics_InitDisplay();
    DressUpGraphics_Init(&gfx_);
  }
  void TearDown() override {
    DressUpGraphics_Free(&gfx_);
    DressUpGraphics_FreeDisplay();
    Heap_Destroy(DRESS_UP_HEAP);
    Heap_Destroy(DRESS_UP_HEAP_WORK);
    DressUpCreatureTest::TearDown();
  }
  DressUpGraphics gfx_ = {};
};

TEST_F(DressUpGraphicsTest, EveryPictureAndPaletteGoesToTextureMemoryOnceAndThePixelsStay) {
  ASSERT_NE(gfx_.softwareSprites, nullptr);
  ASSERT_NE(gfx_.accessoryData, nullptr);
  EXPECT_TRUE(gfx_.hasCreatureSprites);
  DressUpPictures set = {};
  DressUpGraphics_LoadPictures(&gfx_, &set);
  DressUpGraphics_LoadSoftwareSpriteResources(&gfx_, &set);
  // The loaded set is freed before anything is checked, so each table entry and pixel below must
  // stand without it.
  DressUpPictures_Free(&set);
  EXPECT_EQ(gfx_.charCount, 118u);
  EXPECT_EQ(gfx_.paletteCount, 19u);
  for (u32 i = 0; i < 118; i++) EXPECT_NE(gfx_.charTable[i], nullptr) << i;
  for (u32 i = 0; i < 19; i++) EXPECT_NE(gfx_.paletteTable[i], nullptr) << i;
  // The unpacked pictures outlive the set: accessory 5's top-left pixel is
  // clear, the next one colour 6; backdrop 2's thumbnail is 32 wide.
  EXPECT_EQ(CharacterData_PixelEquals(gfx_.pictures[5], 0, 0, 0), 1u);
  EXPECT_EQ(CharacterData_PixelEquals(gfx_.pictures[5], 1, 0, 6), 1u);
  // Picture 5 is 16 pixels wide, so column 16 is outside and answers 2, not a mismatch of colour.
  EXPECT_EQ(CharacterData_PixelEquals(gfx_.pictures[5], 16, 0, 6), 2u);
  EXPECT_EQ(CharacterData_PixelEquals(gfx_.pictures[102], 31, 31, 3), 1u);
  // Freeing empties the tables and the counts as well.
  DressUpGraphics_FreeSoftwareSpriteResources(&gfx_);
  EXPECT_EQ(gfx_.charCount, 0u);
  EXPECT_EQ(gfx_.charTable[0], nullptr);
}

TEST_F(DressUpGraphicsTest, TheCreaturesPixelsGoToTheLastSlotUnscrambled) {
  WritePicture(Box(20, 59, 10, 79));
  DressUpCreature_Create(&record_, manager_, z_, &tmpl_, 0, DRESS_UP_MARGINS_OPAQUE_BOX);
  // This relies on the template used by DressUpCreature_Create just before, so the order of the
  // two calls matters.
  DressUpCreature_LoadPixels(&gfx_, &tmpl_);
  const G2dCharacterData *pic = gfx_.pictures[DRESS_UP_PICTURE_CREATURE];
  ASSERT_NE(pic, nullptr);
  // The creature is centred on (192, 56) and its picture starts 40 pixels up and left, at (152,
  // 16). The box's first opaque pixel is then at (172, 26), and the touch one column to the left
  // must miss.
  Hold(192 - 40 + 20, 56 - 40 + 10);  // the box's top-left pixel
  s32 dx, dy;
  EXPECT_TRUE(DressUpCreature_CheckTouch(&record_, &dx, &dy, pic));
  Hold(192 - 40 + 19, 56 - 40 + 10);
  EXPECT_FALSE(DressUpCreature_CheckTouch(&record_, &dx, &dy, pic));
}

}  // namespace f_dress_up_test

namespace f_dress_up_test {

TEST_F(DressUpButtonsTest, ASpriteFromY512DownShowsOnTheUpperScreen) {
  for (u32 screen : {(u32)G2D_VRAM_TYPE_2DSUB}) {
    ASSERT_TRUE(DressUpGraphics_AddCharResource(&gfx_, gfx_.archive, 107, FALSE, screen, 10));
    ASSERT_TRUE(DressUpGraphics_AddPaletteResource(&gfx_, gfx_.archive, 104, FALSE, screen, 1, 10));
  }
  ASSERT_NE(DressUpGraphics_AddCellResource(&gfx_, gfx_.archive, 106, FALSE, 10), nullptr);
  ASSERT_NE(DressUpGraphics_AddAnimResource(&gfx_, gfx_.archive, 105, FALSE, 10), nullptr);
  // The upper screen begins at y 512 in the sprite list's space, so 530 is row 18 there.
  Sprite *s = DressUpGraphics_AddSprite(&gfx_, 10, 40, 530, 0, G2D_VRAM_TYPE_2DSUB);
  ASSERT_NE(s, nullptr);
  // The object memory is cleared so that the attributes read below come from this update alone.
  // The list is built first and copied out by the blank's handler, so the two calls cannot be
  // swapped.
  std::memset(s_HW_DB_OAM, 0, GX_OAM_SIZE);
  DressUpGraphics_UpdateSpriteList(&gfx_);
  DressUpGraphics_VBlankLayersOnly(&gfx_);
  // The kit's cell is a 16 x 16 object centred on the sprite: 18 - 8.
  EXPECT_EQ(SIM_Read<u16>(s_HW_DB_OAM, 0) & 0xFF, 10);
  // The horizontal position takes nine bits: 40 less half the object's width, 40 - 8 = 32.
  EXPECT_EQ(SIM_Read<u16>(s_HW_DB_OAM, 2) & 0x1FF, 32);
  // The sprite goes first because it draws from the four resources removed after it.
  Sprite_Delete(s);
  DressUpGraphics_RemoveCellResource(&gfx_, 10);
  DressUpGraphics_RemoveAnimResource(&gfx_, 10);
  DressUpGraphics_RemoveCharResource(&gfx_, 10);
  DressUpGraphics_RemovePaletteResource(&gfx_, 10);
  EXPECT_EQ(SpriteResourceCollection_Find(gfx_.resources[2], 10), nullptr);
}

}  // namespace f_dress_up_test

namespace f_dress_up_test {

TEST_F(DressUpCreatureTest, ThePhotoTakesTheCreaturesPlaceAndDepthKeptInItsBytes) {
  WritePicture(Box(20, 59, 10, 79));
  DressUpCreature_Create(&record_, manager_, z_, &tmpl_, 0, DRESS_UP_MARGINS_OPAQUE_BOX);
  DressUpPhoto *photo = DressUpPhoto_New(0);
  ASSERT_NE(photo, nullptr);
  struct Case {
    s32 x, y, priority;
    u32 wantX, wantY;
    s32 wantPriority;
  } cases[] = {{120, 80, 5, 120, 80, 5}, {255, 0, -127, 255, 0, -127}, {300, 260, -200, 255, 255, -127}};
  for (const Case &c : cases) {
    DressUpCreature_SetPosition(&record_, c.x, c.y);
    DressUpCreature_SetPriority(&record_, c.priority);
    // The error stream is captured for each case separately, since only the one with values out of
    // range may report.
    testing::internal::CaptureStderr();
    sub_02029FAC(photo, z_, &record_);
    const std::string err = testing::internal::GetCapturedStderr();
    // Positions are kept from 0 to 255 and the priority no lower than -127. The last case's (300,
    // 260, -200) is therefore stored as (255, 255, -127), with a message.
    EXPECT_EQ(PhotoVoskel_GetXPos(&photo->vren), c.wantX) << c.x;
    EXPECT_EQ(PhotoVoskel_GetYPos(&photo->vren), c.wantY) << c.x;
    EXPECT_EQ(PhotoVoskel_GetPriority(&photo->vren), c.wantPriority) << c.x;
    EXPECT_EQ(err.find("kept in range") != std::string::npos, c.x > 255) << err;
  }
  EXPECT_EQ(PhotoVoskel_GetSpecies(&photo->vren), fkit::kSpeciesForms);
  // The photo belongs to the caller of DressUpPhoto_New.
  Heap_Free(photo);
}

}  // namespace f_dress_up_test

namespace f_dress_up_test {

// A stage of limit 3 over a creature sprite and 16, 32 and 64 pixel square
// accessory pictures (ids 1, 0 and 2; every other id shows the 32 one).
class DressStageTest : public DressUpCreatureTest {
 protected:
  // The texture and palette memory managers must be running before any software sprite data is
  // loaded. The stage comes last, as it takes pointers to the tables, pools and managers made
  // before it.
  void SetUp() override {
    DressUpCreatureTest::SetUp();
    QVS_GfdInitFrmTexVramManager(1, TRUE);
    QVS_GfdInitFrmPlttVramManager(0x2000, TRUE);
    const SoftwareSpriteManagerTemplate t{24, 3, 1, 0};
    sprites_ = SoftwareSpriteManager_New(&t);
    ASSERT_NE(sprites_, nullptr);
    // These are sides in tiles of 8 pixels, so the pictures are 16, 32 and 64 pixels square.
    // Filling them with 0x11 gives every pixel colour 1.
    static const u16 tiles[3] = {2, 4, 8};
    for (u32 i = 0; i < 3; i++) {
      pixels_[i].assign(tiles[i] * tiles[i] * 32u, 0x11);
      // The header points into pixels_, so both are members and live as long as the sprites made
      // from them.
      chars_[i] = {tiles[i], tiles[i], 3, 0, 0, (u32)pixels_[i].size(), pixels_[i].data()};
      const SoftwareSpriteCharsTemplate ct{sprites_, &chars_[i]};
      loaded_[i] = SoftwareSprite_LoadChars(&ct);
      ASSERT_NE(loaded_[i], nullptr);
    }
    colours_.assign(16, 0x1234);
    pltt_ = {3, 0, 32, colours_.data()};
    const SoftwareSpritePaletteTemplate pt{sprites_, &pltt_, 1};
    palette_ = SoftwareSprite_LoadPalette(&pt);
    for (u32 id = 0; id < DRESS_UP_ACCESSORY_KINDS; id++) table_[id] = loaded_[1];
    table_[1] = loaded_[0];
    table_[2] = loaded_[2];
    items_ = DressUpItemPool_New(20, 0);
    // 21 nodes serve the 20 accessories the item pool can hold and the creature.
    DressUpNodePool_Init(&nodes_, 21, 0);
    const DressStageTemplate st{sprites_, table_, &palette_, slots_, manager_, nullptr, items_, &nodes_, 3};
    DressStage_Init(&stage_, &st);
    pictures_[DRESS_UP_PICTURE_CREATURE] = &creaturePic_.data;
  }
  // The stage returns its items and nodes first, so both pools must still exist. Pictures and
  // palettes are released next, and the manager that holds them last.
  void TearDown() override {
    DressStage_Free(&stage_);
    DressUpNodePool_Free(&nodes_);
    DressUpItemPool_Free(items_);
    SoftwareSpriteManager_FreeAllChars(sprites_);
    SoftwareSpriteManager_FreeAllPalettes(sprites_);
    SoftwareSpriteManager_Free(sprites_);
    DressUpCreatureTest::TearDown();
  }
  // The creature at (100, 100): its opaque pixels fill x 80..119, y 70..139.
  void MakeCreature() {
    WritePicture(Box(20, 59, 10, 79));
    DressStage_CreateCreatureAt(&stage_, z_, &tmpl_, 100, 100, 0, 0);
    ASSERT_NE(stage_.creature.sprite, nullptr);
  }
  // This makes an accessory and its node without putting it into either list or counting it
  // against the stage's limit. The id indexes table_ and so must be a valid kind. The result is
  // null when no item could be made.
  DressUpNode *Accessory(s32 id, s32 x, s32 y) {
    const DressUpItemTemplate t{items_, sprites_, table_[id], palette_, x, y, id, 0};
    DressUpItem *item = DressUpItem_New(&t);
    return item ? DressUpNodePool_Take(&nodes_, item, DRESS_UP_NODE_ACCESSORY) : nullptr;
  }
  // The lists are circular with the head as a marker that carries no object, so the walk ends on
  // returning to it. The creature is shown as -1, which no accessory id uses.
  static std::vector<s32> Ids(const DressUpNode *head) {
    std::vector<s32> out;
    for (const DressUpNode *n = head->next; n != head; n = n->next)
      out.push_back(n->kind == DRESS_UP_NODE_CREATURE ? -1 : ((const DressUpItem *)n->object)->id);
    return out;
  }
  SoftwareSpriteManager *sprites_ = nullptr;
  Bytes pixels_[3];
  G2dCharacterData chars_[3] = {};
  SoftwareSpriteChars *loaded_[3] = {};
  std::vector<u16> colours_;
  G2dPaletteData pltt_ = {};
  SoftwareSpritePalette *palette_ = nullptr;
  SoftwareSpriteChars *table_[DRESS_UP_ACCESSORY_KINDS] = {};
  u8 slots_[DRESS_UP_ACCESSORY_KINDS] = {};
  DressUpItemPool *items_ = nullptr;
  DressUpNodePool nodes_ = {};
  DressStage stage_ = {};
  // The box must match the one MakeCreature writes, because hits are tested on these pixels while
  // the sprite's margins come from the written picture.
  Picture creaturePic_{20, 10, 20, 59, 10, 79};
  G2dCharacterData *pictures_[DRESS_UP_PICTURE_SLOTS] = {};
};

TEST_F(DressStageTest, AccessoriesGoFirstInTheLooseListUpToTheLimitWithMarginsBySize) {
  ASSERT_EQ(Ids(&stage_.attached), std::vector<s32>{-1});
  EXPECT_EQ(stage_.attached.next->object, &stage_.creature);
  struct Case {
    s32 id, x, y;
    DressUpBox box;
    s32 cx, cy;
  } cases[] = {{1, 140, 20, {20, 36, 140, 156}, 148, 28},
               {0, 150, 30, {40, 52, 160, 172}, 166, 46},
               {2, 160, 40, {60, 84, 180, 204}, 192, 72}};
  for (const Case &c : cases) {
    ASSERT_TRUE(DressStage_AddAccessory(&stage_, c.id, c.x, c.y, -5));
    const DressUpNode *n = stage_.loose.next;
    // The margin depends on the picture's size: 0 for 16 pixels, 10 for 32 and 20 for 64. The
    // 32-pixel one at (150, 30) has its box from 150 + 10 = 160 to 150 + 32 - 10 = 172 across. The
    // centre ignores the margin and is half the size from the corner, here (166, 46).
    const DressUpBox b = DressUpNode_GetOpaqueBox(n);
    EXPECT_EQ((std::vector<s32>{b.top, b.bottom, b.left, b.right}),
              (std::vector<s32>{c.box.top, c.box.bottom, c.box.left, c.box.right}))
        << c.id;
    s32 x, y;
    DressUpNode_GetCentre(n, &x, &y);
    EXPECT_EQ(x, c.cx);
    EXPECT_EQ(y, c.cy);
    EXPECT_EQ(DressUpNode_GetPriority(n), -5);
  }
  // Each accessory is put at the front, so the ids read back in reverse order of adding.
  EXPECT_EQ(Ids(&stage_.loose), (std::vector<s32>{2, 0, 1}));
  EXPECT_EQ(DressStage_GetCount(&stage_), 3);
  EXPECT_FALSE(DressStage_AddAccessory(&stage_, 4, 150, 30, 0));
  // The refusal at the limit happens without using up an item.
  EXPECT_EQ(items_->slots[3].sprite, nullptr);
  // TearDown frees the stage again, so freeing one that is already empty has to be harmless.
  DressStage_Free(&stage_);
  for (s32 i = 0; i < nodes_.count; i++) EXPECT_EQ(nodes_.nodes[i].object, nullptr) << i;
}

TEST_F(DressStageTest, AnAccessoryIsPickedOnlyByAnOpaquePixelInTheUnevenWindow) {
  // A 32 x 32 picture at (140, 40) with one opaque pixel at (10, 12).
  Picture pic(4, 4, 10, 10, 12, 12);
  pictures_[0] = &pic.data;
  ASSERT_TRUE(DressStage_AddAccessory(&stage_, 0, 140, 40, 0));
  const DressUpNode *n = stage_.loose.next;
  struct Case {
    u16 x, y;
    BOOL hit;
    s32 dx, dy;
  } cases[] = {{147, 49, TRUE, 7, 9},    {146, 52, FALSE, 6, 12}, {154, 56, TRUE, 14, 16}, {155, 52, FALSE, 15, 12},
               {150, 57, FALSE, 10, 17}, {150, 48, FALSE, 10, 8}, {139, 52, FALSE, -7, -7}};
  for (const Case &c : cases) {
    Hold(c.x, c.y);
    s32 dx = -7, dy = -7;
    // The opaque pixel is at (150, 52) on the screen. A touch counts when that pixel lies from 4
    // before it to 3 after it on both axes, so x 147 to 154 hits while 146 and 155 miss. A miss
    // inside the picture still writes the offsets; (139, 52) is outside and leaves them at -7.
    EXPECT_EQ(DressUpNode_CheckTouch(n, &dx, &dy, pictures_), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(dx, c.dx) << c.x;
    EXPECT_EQ(dy, c.dy) << c.y;
    s32 fx = -7, fy = -7;
    EXPECT_EQ(DressStage_FindTouchedNode(&stage_, &fx, &fy, pictures_), c.hit ? n : nullptr);
  }
  // The picture covers x 140..171 and y 40..71, so 172 is the first column outside.
  EXPECT_TRUE(DressUpNode_ContainsPoint(n, 171, 71));
  EXPECT_FALSE(DressUpNode_ContainsPoint(n, 172, 71));
  Hold(150, 50);
  // An x of -1 asks about the stylus instead of the given point, here held at (150, 50).
  EXPECT_TRUE(DressUpNode_ContainsPoint(n, -1, 0));
}

TEST_F(DressStageTest, APlacedAccessoryJoinsTheCreatureWhenASamplePointLiesOnItsPixels) {
  MakeCreature();
  s32 x, y;
  DressUpNode_GetPosition(stage_.attached.next, &x, &y);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 60);
  DressUpNode *on = Accessory(3, 60, 110);    // box x 70..82: only its right column is on the creature
  DressUpNode *off = Accessory(4, 150, 100);  // box x 160..172: beside it
  DressUpNode *third = Accessory(5, 90, 40);  // box y 50..62: above it
  ASSERT_TRUE(on && off && third);
  EXPECT_TRUE(DressStage_TryAddNode(&stage_, on, pictures_));
  EXPECT_TRUE(DressStage_TryAddNode(&stage_, off, pictures_));
  EXPECT_TRUE(DressStage_TryAddNode(&stage_, third, pictures_));
  // The joined accessory goes in front of the creature within its group, so it is drawn over it.
  EXPECT_EQ(Ids(&stage_.attached), (std::vector<s32>{3, -1}));
  EXPECT_EQ(Ids(&stage_.loose), (std::vector<s32>{5, 4}));
  DressUpNode *full = Accessory(6, 90, 90);
  // The limit of 3 counts accessories in both lists together, one attached and two loose, and
  // leaves the creature out.
  EXPECT_FALSE(DressStage_TryAddNode(&stage_, full, pictures_));
  EXPECT_EQ(DressStage_GetCount(&stage_), 3);
  // Drawing order: the creature group from -1 down, the loose ones 8 lower.
  DressStage_UpdatePriorities(&stage_);
  EXPECT_EQ(DressUpNode_GetPriority(on), -1);
  EXPECT_EQ(DressUpCreature_GetPriority(&stage_.creature), -2);
  // The attached group used -1 and -2. The next value, -3, less 8 gives -11 for the first loose
  // one, and the count continues down from there.
  EXPECT_EQ(DressUpNode_GetPriority(third), -11);
  EXPECT_EQ(DressUpNode_GetPriority(off), -12);
  DressStage_OffsetPriorities(&stage_, 4);
  EXPECT_EQ(DressUpCreature_GetPriority(&stage_.creature), 2);
  EXPECT_EQ(DressUpNode_GetPriority(off), -8);
  // Moving the creature's group leaves the loose ones where they are.
  DressStage_MoveAttached(&stage_, 5, -3);
  DressStage_GetCreaturePosition(&stage_, &x, &y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 97);
  DressUpNode_GetPosition(on, &x, &y);
  EXPECT_EQ(x, 65);
  EXPECT_EQ(y, 107);
  // The arguments are a starting point and a destination. From (10, 10) to (0, 20) shifts by (-10,
  // 10), which takes the loose accessory from (150, 100) to (140, 110).
  DressStage_Relocate(&stage_, 10, 10, 0, 20);
  DressUpNode_GetPosition(off, &x, &y);
  EXPECT_EQ(x, 140);
  EXPECT_EQ(y, 110);
  DressStage_RemoveNode(&stage_, off);
  EXPECT_EQ(DressStage_GetCount(&stage_), 2);
  EXPECT_EQ(Ids(&stage_.loose), std::vector<s32>{5});
  // No backdrop was drawn and the stage has no background configuration, so clearing must cope
  // with an empty record.
  DressStage_ClearBackdrop(&stage_);
}

TEST_F(DressStageTest, TheGroupsCorrectionIsTheFirstLargestOfItsAccessories) {
  DressUpNode *creature = stage_.attached.next;
  // The creature is taken out so that the group is empty; the correction must then be written as
  // zero, not left at the 1 it started with.
  DressUpNode_Unlink(creature);
  s32 dx = 1, dy = 1;
  DressStage_GetAttachedCorrection(&stage_, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  struct Case {
    s32 x, y, dx, dy;
  } cases[] = {{120, 100, 8, 0}, {226, 5, -2, 3}, {110, 125, 18, -4}, {100, 110, 28, 0}};
  for (const Case &c : cases) {
    DressUpNode *n = Accessory(0, c.x, c.y);  // box x+10..x+22, y+10..y+22
    ASSERT_NE(n, nullptr);
    // The correction is the shift that brings the box back into x 138..246 and y 18..143. At (226,
    // 5) the box is x 236..248 and y 15..27, which gives 246 - 248 = -2 and 18 - 15 = 3.
    DressUpNode_GetStageCorrection(n, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.x;
    EXPECT_EQ(dy, c.dy) << c.x;
    // Appending does not apply the stage's limit of 3: all four accessories join, and the fourth
    // supplies the 28 found below.
    DressStage_AppendAttached(&stage_, n);
  }
  // x: 28 is the largest; y: -4 and 3 differ, the first 4-sized one stays.
  DressStage_GetAttachedCorrection(&stage_, &dx, &dy);
  EXPECT_EQ(dx, 28);
  EXPECT_EQ(dy, -4);
  DressStage_AppendAttached(&stage_, creature);
  EXPECT_EQ(stage_.attached.prev, creature);
  EXPECT_TRUE(DressStage_ContainsPoint(&stage_, 138, 18));
  // The left and top edges belong to the stage, the right and bottom ones do not: 245 and 142 are
  // the last column and row inside.
  EXPECT_TRUE(DressStage_ContainsPoint(&stage_, 245, 142));
  EXPECT_FALSE(DressStage_ContainsPoint(&stage_, 246, 142));
  EXPECT_FALSE(DressStage_ContainsPoint(&stage_, 200, 143));
}

TEST_F(DressStageTest, TheFashionCountsHoldEachAccessoryAndTheBackdropsInTheOrderObtained) {
  FashionCase fc = {};
  // 18 marks a backdrop not yet obtained; zero would mean the first one obtained.
  std::memset(fc.backdrops, 18, sizeof fc.backdrops);
  FashionCase_AddAccessory(&fc, 3, 4);
  FashionCase_AddAccessory(&fc, 70, 1);
  FashionCase_AddBackdrop(&fc, 5);
  FashionCase_AddBackdrop(&fc, 2);
  fc.backdrops[9] = 200;  // a garbled order is left off the shelf
  s32 counts[FASHION_COUNT_WORDS];
  // The words start out as rubbish, so an entry that loading left unwritten would show in the
  // checks.
  std::memset(counts, 0x55, sizeof counts);
  FashionCounts_Load(&fc, counts);
  EXPECT_EQ(FashionCounts_GetAccessoryCount(counts, 3), 4);
  EXPECT_EQ(FashionCounts_GetAccessoryCount(counts, 70), 1);
  EXPECT_EQ(FashionCounts_GetAccessoryCount(counts, 4), 0);
  // The case stores an order for each backdrop, and the loaded counts turn that round into a
  // backdrop for each position. Backdrop 5 was obtained first and so stands at position 0. A
  // position with nothing in it holds 18, and a backdrop that is not found answers 18 too.
  EXPECT_EQ(FashionCounts_GetBackdropAt(counts, 0), 5);
  EXPECT_EQ(FashionCounts_GetBackdropAt(counts, 1), 2);
  for (u32 p = 2; p < 18; p++) EXPECT_EQ(FashionCounts_GetBackdropAt(counts, p), 18) << p;
  EXPECT_EQ(FashionCounts_FindBackdropPosition(counts, 2), 1u);
  EXPECT_EQ(FashionCounts_FindBackdropPosition(counts, 9), 18u);
}

TEST_F(DressStageTest, TheColourDimsEveryAccessoryAndTheCreatureAndBadIdsAddNothing) {
  MakeCreature();
  ASSERT_TRUE(DressStage_AddAccessory(&stage_, 7, 150, 30, 0));
  DressUpNode *n = stage_.loose.next;
  // One accessory is moved into the creature's group by hand, so that the colour has to reach both
  // lists.
  DressUpNode_Unlink(n);
  DressStage_AppendAttached(&stage_, n);
  ASSERT_TRUE(DressStage_AddAccessory(&stage_, 8, 160, 30, 0));
  DressStage_SetColour(&stage_, (u16)(9 << 10 | 10 << 5 | 4));
  for (const DressUpItem *item : {(const DressUpItem *)n->object, (const DressUpItem *)stage_.loose.next->object})
    EXPECT_EQ(item->sprite->color, (u16)(9 << 10 | 10 << 5 | 4)) << item->id;
  // The colour packs five bits each of blue, green and red from the top down, and the creature's
  // sprite receives them as three separate attributes: 9, 10 and 4.
  EXPECT_EQ(VoskelSprite_GetAttribute(stage_.creature.sprite, 24), 9);
  EXPECT_EQ(VoskelSprite_GetAttribute(stage_.creature.sprite, 25), 10);
  EXPECT_EQ(VoskelSprite_GetAttribute(stage_.creature.sprite, 26), 4);
  EXPECT_FALSE(DressStage_AddAccessory(&stage_, 100, 150, 30, 0));
  EXPECT_FALSE(DressStage_AddAccessory(&stage_, -1, 150, 30, 0));
  EXPECT_EQ(DressStage_GetCount(&stage_), 2);
  // The two valid accessories hold the first two slots; the refused ids took no third.
  EXPECT_EQ(items_->slots[2].sprite, nullptr);
  // A node without an object reports position 0 and cannot be touched, so callers need not check
  // for one first.
  DressUpNode stray = {nullptr, 2, nullptr, nullptr};
  s32 x = 5, y = 5;
  DressUpNode_GetPosition(&stray, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(DressUpNode_CheckTouch(&stray, &x, &y, pictures_));
}

}  // namespace f_dress_up_test
