// The lower screen's still panels through the running field: the no-hub
// picture (modes 3 and 5) and the world tournament's panel (mode 11) with
// the tournament's name centred, or empty windows without a tournament.
#include <cstring>
#include <filesystem>

#include "subscreen_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_subscreen.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/no_gear.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

namespace lower_panels_test {

using namespace QZ_NS;

// The leftmost drawn column of a 4-bit tiled bitmap, or -1.
int LeftmostColumn(const QJL_Bitmap *b) {
  const u8 *px = QJL_BitmapGetPixelData(b);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b), tilesAcross = w / 8;
  for (u32 x = 0; x < w; x++)
    for (u32 y = 0; y < h; y++) {
      const u8 byte = px[((y / 8) * tilesAcross + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      if ((x & 1 ? byte >> 4 : byte & 15) != 0) return (int)x;
    }
  return -1;
}

class LowerPanels : public m2test::SubscreenFieldTest {
 protected:
  void SetUp() override {
    SubscreenFieldTest::SetUp();
    // The field process's own heap, which the tournament's style names are read on.
    if (QJL_HeapGetSize(NO_GEAR_HEAP) == 0) QJL_HeapCreateChild(1, NO_GEAR_HEAP, 0x8000);
    for (const char *a : {"a/2/8/7", "a/2/4/5", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  void TearDown() override {
    void **slot = GameData_GetZalnSystemPtr(GSYS_GetGameData(&sys_));
    if (zaln_ && slot) *slot = nullptr;
    if (zaln_) ZalnSystem_Free(zaln_);
    SubscreenFieldTest::TearDown();
  }
  ZalnSubscreen *Zaln() { return (ZalnSubscreen *)sub_->work; }
  ZalnSystem *zaln_ = nullptr;
};

// Modes 3 and 5 show the no-hub picture on layers 4-6 with layer 6 on top
// of its own characters; leaving frees everything it took (the heap is
// the same after a round through the other mode).
TEST_F(LowerPanels, TheNoHubPanelShowsItsPictureAndLeavesNothingBehind) {
  u32 freeInMode3 = 0;
  for (u32 mode : {3u, 5u, 3u}) {
    SCOPED_TRACE(mode);
    FieldSubscreen_ChangeImm(sub_, mode);
    ASSERT_EQ(FieldSubscreen_GetScreenID(sub_), mode);
    NoGear *w = (NoGear *)sub_->work;
    ASSERT_NE(w, nullptr);
    for (u32 l : {4u, 5u, 6u}) EXPECT_NE(QJL_BGSysIsScrHeapExists(l), nullptr) << l;
    EXPECT_EQ(QJL_BGSysGetBGPriority(6), 3u);
    EXPECT_EQ(QJL_BGSysGetBGPriority(5), 1u);
    EXPECT_EQ(QJL_BGSysGetBGPriority(4), 2u);
    EXPECT_NE(w->layer6Chars >> 16, 0u) << "the picture's characters have their block";
    for (int i = 0; i < 3; i++) Tick();
    if (mode != 3) continue;
    if (freeInMode3 == 0) {
      freeInMode3 = QJL_HeapGetFreeSize(sub_->heapId);
    } else {
      EXPECT_EQ(QJL_HeapGetFreeSize(sub_->heapId), freeInMode3);
    }
  }
  FieldSubscreen_ChangeImm(sub_, 0);
}

// Without a tournament the panel's windows stay empty; with one, its name
// starts at x = 112 - width / 2 in window 0.
TEST_F(LowerPanels, TheTournamentPanelCentresTheTournamentsName) {
  FieldSubscreen_ChangeImm(sub_, 11);
  ASSERT_NE(Zaln(), nullptr);
  ASSERT_NE(Zaln()->windows[0], nullptr);
  ASSERT_NE(Zaln()->windows[1], nullptr);
  EXPECT_EQ(LeftmostColumn(BmpWin_GetBitmap(Zaln()->windows[0])), -1);
  EXPECT_EQ(LeftmostColumn(BmpWin_GetBitmap(Zaln()->windows[1])), -1);
  FieldSubscreen_ChangeImm(sub_, 0);

  zaln_ = ZalnSystem_Create(1, 0);
  ASSERT_NE(zaln_, nullptr);
  ZalnSystem_SetTournament(zaln_, ZALN_TOURNAMENT_DOWNLOAD);
  const u16 name[] = {'C', 'u', 'p', 'W', 0xFFFF};
  std::memcpy(zaln_->download.bytes + ZALN_DOWNLOAD_NAME, name, sizeof name);
  *GameData_GetZalnSystemPtr(GSYS_GetGameData(&sys_)) = zaln_;
  FieldSubscreen_ChangeImm(sub_, 11);
  ASSERT_NE(Zaln(), nullptr);
  ASSERT_NE(Zaln()->windows[0], nullptr);

  // Where the font starts the name's first letter when drawn at x 0.
  QJL_StrBuf *text = QJL_StrBufCreate(16, 1);
  QJL_StrBufLoadFixedString(text, name, 5);
  QJL_Font *font = QJL_FontCreate(23, 0, 0, 0, 1);
  const s32 width = (s32)QJL_FontGetBlockWidth(text, font, 0);
  ASSERT_GT(width, 0);
  QJL_Bitmap *probe = QJL_BitmapCreate(30, 2, 32, 1);
  QJL_TextRendererDrawToBitmapEx(probe, 0, 0, text, font, QJL_TextRndPackColour(15, 14, 0));
  const int bearing = LeftmostColumn(probe);
  ASSERT_GE(bearing, 0);
  EXPECT_EQ(LeftmostColumn(BmpWin_GetBitmap(Zaln()->windows[0])), 112 - width / 2 + bearing);
  QJL_BitmapFree(probe);
  QJL_FontFree(font);
  QJL_StrBufFree(text);
  FieldSubscreen_ChangeImm(sub_, 0);
}

}  // namespace lower_panels_test
