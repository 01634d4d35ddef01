// A billboard screen through the engine's own start-up and loop: a list
// holds one own-VRAM billboard of the kit's model, animation texture and
// frame sequence, steps its frame each pass and is drawn; the copies the
// vertical blank carries out change at the sequence's first frames.
#include <filesystem>
#include <vector>

#include "card/card.h"

#include "e_test.h"
#include "vram_copies.h"
#include "e/billboard.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/qjx_3d_vram.h"
#include "e/varc.h"
#include "e/vram_transfer.h"
#include "ekit.h"

using namespace QZ_NS;


namespace e_billboard_milestone_test {

using etest::VramCopies;

struct BillboardScreen {
  QJX_3DVramMan *vram;
  void *model, *frames, *sequenceData;
  BillboardGfxSequence sequence;
  BillboardList *list;
  Billboard *billboard;
  u32 passes;
  std::vector<std::pair<u32, u8>> copies;  // pass, first source byte
};
BillboardScreen sScreen;
const BillboardAnimSeq kTable[1] = {{0, 11, 0}};

void ScreenVBlank(void *) { QJX_RunVramTransferTasks(); }

BOOL ScreenInit(OverlayManager *, u32 *) {
  sScreen = {};
  sScreen.vram = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
  QJX_CreateVramTransferManager(16, 0);
  sScreen.model = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardModel, 0);
  sScreen.frames = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardFrames, 0);
  sScreen.sequenceData = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardSequence, 0);
  BillboardGfxSequence_SetData(sScreen.sequenceData, &sScreen.sequence);
  BillboardLists_Create(1, 0);
  const BillboardListParams p{4, 0};
  sScreen.list = sub_020237EC(&p);
  BillboardResource r;
  sub_02023E2C(&r, sScreen.model, QVS_G3dGetTex((const G3dRes *)sScreen.frames), kTable, &sScreen.sequence);
  const BillboardAddParams a{sScreen.list, &r, {0, 0, 0}, {4096, 4096, 4096}};
  sScreen.billboard = sub_02023D44(&a);
  Main_SetVBlankIntrCB(ScreenVBlank, nullptr);
  return TRUE;
}

BOOL ScreenMain(OverlayManager *, u32 *) {
  if (!sScreen.billboard) return TRUE;
  for (const auto &c : VramCopies())
    if (c.kind == 0) sScreen.copies.push_back({sScreen.passes, *(const u8 *)c.src});
  VramCopies().clear();
  sub_02023F04(sScreen.billboard, 4096);
  BillboardLists_Draw();
  return ++sScreen.passes >= 10;
}

BOOL ScreenExit(OverlayManager *, u32 *) {
  Main_SetVBlankIntrCB(nullptr, nullptr);
  BillboardLists_Delete();
  QJX_DestroyVramTransferManager();
  for (void *b : {sScreen.model, sScreen.frames, sScreen.sequenceData})
    if (b) Heap_Free(b);
  QJX_3DVramMan_Delete(sScreen.vram);
  return TRUE;
}

OverlayManagerTemplate sScreenApp = {ScreenInit, ScreenMain, ScreenExit, -1};

class BillboardMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    const std::string path = ekit::ArchivePath(ekit::kBillboardArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    VantorStartUp();
    VramCopies().clear();
  }
};

TEST_F(BillboardMilestone, TheKitsSequenceChangesTheImageAtItsFirstFrames) {
  RegisterMainOverlay(-1, &sScreenApp);
  MainLoopPass();  // the screen starts
  for (int i = 0; i < 20 && gMainLoop.manager; i++) MainLoopPass();
  EXPECT_FALSE(gMainLoop.manager);
  ASSERT_NE(sScreen.billboard, nullptr);
  // Queued at the add (seen in the first pass), then by the draws of frames
  // 4 and 8 (passes 4 and 8, seen in the passes after).
  EXPECT_EQ(sScreen.copies, (std::vector<std::pair<u32, u8>>{{0, 0xA0}, {4, 0xA1}, {8, 0xA2}}));
}

} // namespace e_billboard_milestone_test
