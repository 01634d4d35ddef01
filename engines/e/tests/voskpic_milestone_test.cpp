// A picture screen through the engine's own start-up and loop: the picture
// is drawn each pass as its quad, its frame animation moves on while drawn,
// and its texture and palettes are uploaded at the pass's vertical blank.
#include <filesystem>
#include <vector>

#include "card/card.h"

#include "e_test.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/voskpic.h"
#include "g3_seen.h"
#include "e/voskpic_script.h"
#include "ekit.h"

using namespace QZ_NS;


namespace e_voskpic_milestone_test {

struct PictureScreen {
  VoskpicManager *manager;
  Voskpic *picture;
  u32 passes, uploads;
  bool done;
};
PictureScreen sPic;

void PictureVBlank(void *) {
  if (sPic.manager->charUpload || sPic.manager->plttUpload) sPic.uploads++;
  VoskpicManager_HandleLoadImgAndOrPltt(sPic.manager);
}

BOOL PicInit(OverlayManager *, u32 *) {
  sPic = {};
  sPic.manager = VoskpicManager_Create(0);
  const VoskpicTemplate t = {ekit::kPictureArchive, ekit::kShadowImage, ekit::kPicturePalette, 0, 0, 0};
  const u8 script[40] = {0, 2, 0, 0, 1, 2, 6, 0, (u8)-1};
  sPic.picture = VoskpicManager_CreateVoskpic(sPic.manager, &t, 128, 96, 0, 1, script, nullptr);
  Voskpic_SetAttr(sPic.picture, 12, 128);
  Voskpic_SetAttr(sPic.picture, 13, 128);
  Voskpic_StartAnim(sPic.picture, 0);
  Main_SetVBlankIntrCB(PictureVBlank, nullptr);
  return TRUE;
}

BOOL PicMain(OverlayManager *, u32 *) {
  VoskpicManager_DrawAll(sPic.manager);
  return ++sPic.passes >= 8 || sPic.done;
}

BOOL PicExit(OverlayManager *, u32 *) {
  Main_SetVBlankIntrCB(nullptr, nullptr);
  VoskpicManager_Delete(sPic.manager);
  return TRUE;
}

OverlayManagerTemplate sPicApp = {PicInit, PicMain, PicExit, -1};

// A screen whose picture plays motion script 1 from the archive, drawn
// each pass.
struct ScriptScreen {
  VoskpicManager *manager;
  Voskpic *picture;
  VoskpicScriptSystem *scripts;
  std::vector<int> xs, ys;
};
ScriptScreen sScr;

BOOL ScrInit(OverlayManager *, u32 *) {
  sScr = {};
  sScr.manager = VoskpicManager_Create(0);
  const VoskpicTemplate t = {ekit::kPictureArchive, ekit::kShadowImage, ekit::kPicturePalette, 0, 0, 0};
  sScr.picture = VoskpicManager_CreateVoskpic(sScr.manager, &t, 100, 80, 0, 1, nullptr, nullptr);
  sScr.scripts = sub_02016EDC(0, 1, 1);
  const VoskpicScriptParams p = {1, 0, 0};
  sub_02016F40(sScr.scripts, sScr.picture, &p, 0);
  return TRUE;
}

BOOL ScrMain(OverlayManager *, u32 *) {
  VoskpicManager_DrawAll(sScr.manager);
  sScr.xs.push_back(Voskpic_GetAttr(sScr.picture, 0));
  sScr.ys.push_back(Voskpic_GetAttr(sScr.picture, 1));
  return sub_02017068(sScr.scripts, 0);
}

BOOL ScrExit(OverlayManager *, u32 *) {
  sub_02016F2C(sScr.scripts);
  VoskpicManager_Delete(sScr.manager);
  return TRUE;
}

OverlayManagerTemplate sScrApp = {ScrInit, ScrMain, ScrExit, -1};

class PictureMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    for (u32 archive : {ekit::kPictureArchive, ekit::kScriptArchive}) {
      const std::string path = ekit::ArchivePath(archive);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    }
    VantorStartUp();
  }
};

TEST_F(PictureMilestone, APictureIsDrawnAnimatedAndUploadedThroughTheLoop) {
  RegisterMainOverlay(-1, &sPicApp);
  MainLoopPass();  // the intro's end: the screen starts
  std::vector<int> frames, sizes;
  for (int i = 0; i < 6; i++) {
    etest::G3Messages().clear();
    MainLoopPass();
    frames.push_back(sPic.picture->frame);
    for (size_t n = 1; n < etest::G3Messages().size(); n++)
      if (etest::G3Messages()[n].type == 11 && etest::G3Messages()[n - 1].type == 12)
        sizes.push_back((int)etest::G3Messages()[n].words[0] >> 12);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(sizes, (std::vector<int>(6, 40)));
  EXPECT_EQ(sPic.uploads, 2u);  // the shadow at creation, then the first drawing's image and palettes
  EXPECT_EQ(sPic.manager->charUpload, 0);
  EXPECT_FALSE(Voskpic_IsAnimActive(sPic.picture));
  while (gMainLoop.manager) MainLoopPass();
}

TEST_F(PictureMilestone, APicturesScriptFromTheArchiveMovesItThroughTheLoop) {
  RegisterMainOverlay(-1, &sScrApp);
  std::vector<int> quadX;
  MainLoopPass();  // the intro's end: the screen starts
  for (int i = 0; i < 8 && gMainLoop.manager; i++) {
    etest::G3Messages().clear();
    MainLoopPass();
    for (size_t n = 1; n < etest::G3Messages().size(); n++)
      if (etest::G3Messages()[n].type == 11 && etest::G3Messages()[n - 1].type == 12)
        quadX.push_back((int)etest::G3Messages()[n - 1].words[0] >> 12);
  }
  // The screen reads the picture after its script's step of the pass
  // before: 10 right, then 10 down, then back where it started.
  ASSERT_GE(sScr.xs.size(), 3u);
  EXPECT_EQ(std::vector<int>(sScr.xs.end() - 3, sScr.xs.end()), (std::vector<int>{110, 110, 100}));
  EXPECT_EQ(std::vector<int>(sScr.ys.end() - 3, sScr.ys.end()), (std::vector<int>{80, 90, 80}));
  EXPECT_FALSE(gMainLoop.manager);
  EXPECT_EQ(quadX, (std::vector<int>{70, 70, 60}));  // the quad's left edge, 40 left of its centre
}

} // namespace e_voskpic_milestone_test
