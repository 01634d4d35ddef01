// The creature preview window, opened by a test screen as the field opens
// it, through the real start-up and frame loop: the frame's nine pieces in
// the tilemap and VRAM, the creature's two frames and palette over the
// sprite's own tiles and palette, animation 1 played once and restarted,
// and closing that erases exactly the box and gives the heap back.
#include <array>
#include <cstring>
#include <vector>

#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "f/char_transfer.h"
#include "f/character_sprite.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/pltt_transfer.h"
#include "f/sprite_system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f_frames.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_voskel_preview_test {

constexpr u32 kPreviewHeap = 3;
constexpr s32 kPreviewId = 89301;
constexpr u8 kBoxX = 5, kBoxY = 4, kBoxPalette = 3;
constexpr u16 kBoxTile = 100, kOutside = 0x0055;

enum class Step { kOpened, kPlaying, kReplay, kReplaying, kClosing, kDone };

struct PreviewScreen {
  bool fromRecord;
  Voskel creature;
  BgConfig *config;
  SpriteSystem *system;
  u8 *control;
  u32 freeBefore, freeAfter;
  Step step;
  u32 wait;
  std::vector<u16> openedMap, openedScreen, closedMap, closedScreen;
  std::vector<u8> tiles;
  std::vector<u16> colours;
  bool subObjShown;
  // Per application step while the animation plays: the control byte and
  // the cell shown (0 or 1) in OAM.
  std::vector<std::pair<u8, int>> played, replayed;
  bool taskLeftTransfers;
};
PreviewScreen gScreen;

std::vector<u16> ScreenEntries(const void *p) {
  const u16 *e = (const u16 *)p;
  return std::vector<u16>(e, e + 32 * 32);
}

u32 ImageAt() { return QVS_G2dGetImageLocation(CharTransfer_GetImageProxy(kPreviewId), G2D_VRAM_TYPE_2DMAIN); }

// The cell of the preview's object in the hardware OAM: 0, 1, or -1 when
// none is there.
int ShownCell() {
  const u32 base = ImageAt() / 128;
  for (u32 i = 0; i < 128; i++) {
    u16 a[3];
    std::memcpy(a, s_HW_OAM + 8 * i, sizeof a);
    if ((a[0] & 0x300) == 0x200) continue;  // hidden
    if ((a[0] & 0xFF) != kBoxY * 8 || (a[1] & 0x1FF) != kBoxX * 8) continue;
    if ((a[2] & 0x3FF) == base) return 0;
    if ((a[2] & 0x3FF) == base + 25) return 1;
  }
  return -1;
}

void PreviewVBlank(void *) {
  Bg_RunScheduledUpdates(gScreen.config);
  SpriteSystem_TransferOam();
}

int PreviewInit(ApplicationManager *, int *) {
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetBankForOBJ(GX_VRAM_B);
  const GraphicsModes modes = {1, 0, 0, 0};
  SetAllGraphicsModes(&modes);
  gScreen.config = BgConfig_New(kPreviewHeap);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  Bg_InitFromTemplate(gScreen.config, 0, &t, 0);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(gScreen.config, 0);
  for (u32 i = 0; i < 32 * 32; i++) map[i] = kOutside;
  Bg_CopyTilemapBufferToVRAM(gScreen.config, 0);
  gScreen.system = SpriteSystem_Alloc(kPreviewHeap);
  const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
  const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
  SpriteSystem_Init(gScreen.system, &oam, &chars, 8);
  SetVBlankCallback(PreviewVBlank, nullptr);
  gScreen.freeBefore = HeapExp_FndGetTotalFreeSize(kPreviewHeap);
  gScreen.control = gScreen.fromRecord
                        ? DrawVoskelPreviewFromStruct(gScreen.config, 0, kBoxX, kBoxY, kBoxPalette, kBoxTile,
                                                      &gScreen.creature, kPreviewHeap)
                        : DrawVoskelPreview(gScreen.config, 0, kBoxX, kBoxY, kBoxPalette, kBoxTile,
                                            (u16)fkit::kSpeciesMixed, 0, kPreviewHeap);
  gScreen.openedMap = ScreenEntries(Bg_GetTilemapBuffer(gScreen.config, 0));
  gScreen.openedScreen = ScreenEntries(G2_GetBG0ScrPtr());
  const u32 at = ImageAt();
  if (at != G2D_VRAM_ADDR_NONE) gScreen.tiles.assign(s_HW_OBJ_VRAM + at, s_HW_OBJ_VRAM + at + 6400);
  const u32 pal = QVS_G2dGetImagePaletteLocation(PlttTransfer_GetPaletteProxy(kPreviewId), G2D_VRAM_TYPE_2DMAIN);
  if (pal != G2D_VRAM_ADDR_NONE) {
    const u16 *c = (const u16 *)(s_HW_OBJ_PLTT + pal);
    gScreen.colours.assign(c, c + 16);
  }
  gScreen.subObjShown = ((GXi_DispCnt(GX_REG_SUB) >> 8) & 0x10) != 0;
  gScreen.step = Step::kOpened;
  return 1;
}

int PreviewMain(ApplicationManager *, int *) {
  PreviewScreen &s = gScreen;
  if (!s.control) return 1;
  switch (s.step) {
  case Step::kOpened:
    // A frame of the still animation first.
    if (++s.wait < 2) return 0;
    *s.control = VOSKEL_PREVIEW_PLAY;
    s.step = Step::kPlaying;
    return 0;
  case Step::kPlaying:
    s.played.push_back({*s.control, ShownCell()});
    if (*s.control == VOSKEL_PREVIEW_IDLE || s.played.size() > 20) {
      *s.control = VOSKEL_PREVIEW_PLAY;
      s.step = Step::kReplay;
    }
    return 0;
  case Step::kReplay:
    // Asked again one step into the animation: it starts over.
    *s.control = VOSKEL_PREVIEW_PLAY;
    s.step = Step::kReplaying;
    return 0;
  case Step::kReplaying:
    s.replayed.push_back({*s.control, ShownCell()});
    if (*s.control == VOSKEL_PREVIEW_IDLE || s.replayed.size() > 20) {
      *s.control = VOSKEL_PREVIEW_CLOSE;
      s.step = Step::kClosing;
    }
    return 0;
  case Step::kClosing:
    // The task closed in the last step; its tilemap reached VRAM at the
    // vertical blank.
    s.closedMap = ScreenEntries(Bg_GetTilemapBuffer(s.config, 0));
    s.closedScreen = ScreenEntries(G2_GetBG0ScrPtr());
    s.freeAfter = HeapExp_FndGetTotalFreeSize(kPreviewHeap);
    s.taskLeftTransfers = CharTransfer_HasTask(kPreviewId) || PlttTransfer_HasTask(kPreviewId);
    s.step = Step::kDone;
    return 1;
  default: return 1;
  }
}

int PreviewExit(ApplicationManager *, int *) {
  SetVBlankCallback(nullptr, nullptr);
  SpriteSystem_Free(gScreen.system);
  Bg_FreeTilemapBuffer(gScreen.config, 0);
  Heap_Free(gScreen.config);
  return 1;
}

ApplicationManagerTemplate gPreviewApp = {PreviewInit, PreviewMain, PreviewExit, -1};

class VoskelPreviewWindow : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 15u, 33u, 34u, 109u, 117u, 121u, 145u, 167u, 168u})
      UseKitFile(PathOf(archive).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    ftest::gFrames = 0;
    gScreen = PreviewScreen{};
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    FontFixture::TearDown();
  }
  void Run() {
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gPreviewApp);
    ftest::gFrameHook = [&](u32 frame) {
      if (gScreen.step == Step::kDone || frame > 400) throw ftest::Stop{};
    };
    try {
      for (;;) MainLoopPass();
    } catch (const ftest::Stop &) {
    }
    ftest::gFrameHook = nullptr;
  }
  // What the open box holds: the nine pieces around the 10 x 10 inside, of
  // the base tile plus their offsets in the box's palette.
  static std::vector<u16> BoxMap() {
    std::vector<u16> map(32 * 32, kOutside);
    for (int row = -1; row <= 10; row++)
      for (int col = -1; col <= 10; col++) {
        const int v = row < 0 ? 0 : row < 10 ? 1 : 2, h = col < 0 ? 0 : col < 10 ? 1 : 2;
        static const u16 offsets[3][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
        map[(kBoxY + row) * 32 + kBoxX + col] = (u16)((kBoxTile + offsets[v][h]) | kBoxPalette << 12);
      }
    return map;
  }
  // The picture's frame starting at tile column `left`, in the kit's pieces.
  static std::vector<u8> FrameTiles(u32 left) {
    std::vector<u8> out;
    for (const auto &p : fkit::kKitSpritePieces)
      for (s32 i = p[1]; i < p[1] + p[3]; i++)
        for (s32 j = p[0]; j < p[0] + p[2]; j++)
          for (u32 r = 0; r < 8; r++)
            for (u32 b = 0; b < 4; b++) out.push_back(fkit::KitPreviewPictureByte((i * 8 + r) * 80 + (left + j) * 4 + b));
    return out;
  }
  void Check() {
    ASSERT_EQ(gScreen.step, Step::kDone);
    EXPECT_EQ(gScreen.openedMap, BoxMap());
    EXPECT_EQ(gScreen.openedScreen, BoxMap()) << "copied to VRAM at once";
    std::vector<u8> tiles = FrameTiles(0), second = FrameTiles(10);
    tiles.insert(tiles.end(), second.begin(), second.end());
    EXPECT_EQ(gScreen.tiles, tiles);
    std::vector<u16> colours;
    for (u32 i = 0; i < 16; i++) colours.push_back(fkit::KitPreviewColour(i));
    EXPECT_EQ(gScreen.colours, colours);
    EXPECT_TRUE(gScreen.subObjShown);
    // Animation 1 once: control 3 while it plays, 0 in the step after the
    // task saw frame 6; the cells alternate as its frames do.
    const std::vector<std::pair<u8, int>> once = {{3, 1}, {3, 0}, {3, 1}, {3, 0}, {3, 1}, {3, 0}, {0, 1}};
    EXPECT_EQ(gScreen.played, once);
    std::vector<std::pair<u8, int>> again = once;
    EXPECT_EQ(gScreen.replayed, again) << "asked twice, the animation starts over";
    std::vector<u16> closed(32 * 32, kOutside);
    for (int row = -1; row <= 10; row++)
      for (int col = -1; col <= 10; col++) closed[(kBoxY + row) * 32 + kBoxX + col] = 0;
    EXPECT_EQ(gScreen.closedMap, closed) << "exactly the 12 x 12 box";
    EXPECT_EQ(gScreen.closedScreen, closed);
    EXPECT_EQ(gScreen.freeAfter, gScreen.freeBefore) << "everything given back";
    EXPECT_FALSE(gScreen.taskLeftTransfers);
  }
};

TEST_F(VoskelPreviewWindow, ASpeciesPreviewOpensPlaysAndCloses) {
  Run();
  Check();
}

TEST_F(VoskelPreviewWindow, ACreatureRecordsPreviewOpensPlaysAndCloses) {
  gScreen.fromRecord = true;
  Voskel_InitWith(&gScreen.creature, fkit::kSpeciesMixed, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  ASSERT_EQ(Voskel_GetValue(&gScreen.creature, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  Run();
  Check();
}

} // namespace f_voskel_preview_test
