// The trade station's own-deposit and partner screens as their Init draws
// them: which information window each line lands in, the wish, and the
// creature's picture in the information actor's characters.
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hid_frames.h"
#include "m2/bitmap.h"
#include "kit_world_trade_record.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_wifi.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"
#include "m2/world_trade_upload.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace world_trade_screens_test {
namespace {

// Whether a window's 4-bit bitmap holds anything but colour 0 between
// columns from and to.
bool WtScrInked(BmpWin *win, u32 from = 0, u32 to = 256) {
  if (!win) return false;
  const QJL_Bitmap *b = BmpWin_GetBitmap(win);
  const u8 *px = QJL_BitmapGetPixelData(b);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  for (u32 x = from; x < to && x < w; x++)
    for (u32 y = 0; y < h; y++) {
      const u8 byte = px[((y / 8) * (w / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      if ((x & 1 ? byte >> 4 : byte & 15) != 0) return true;
    }
  return false;
}

constexpr u32 kPictureAt = 16256, kPictureBytes = 4608;

class WtScreens : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    LoadSave();
    UseBagScreens();
    for (const char *a : {"a/1/9/5", "a/0/9/5", "a/0/9/7", "a/0/0/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    saved_ = sys_.procMgr;
    sys_.procMgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    event_ = EventWorldTrade_Create(&sys_, nullptr, 0);
    call_ = ((WorldTradeEventWork *)GameEvent_GetData(event_))->call;
  }
  void TearDown() override {
    GameEvent_Free(event_);
    if (!sys_.procMgr->current) QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  // The save the system starts on, before the station's field event.
  virtual void LoadSave() {}
  void Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    QJL_ProcMgrUpdate(sys_.procMgr);
    QJL_WipeMain();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
  }
  // The station started by its field event, `screen` put in place of the
  // first with what `before` gives the work, its Init and fade run.
  WorldTradeWork *Start(u32 screen, u32 mode, const std::function<void(WorldTradeWork *)> &before) {
    QJL_ProcMgrQueueProc(sys_.procMgr, WIFI_WORLD_TRADE_OVERLAY, &WORLDTRADE_PROC_FUNCTIONS, &call_);
    Frame();
    WorldTradeWork *w = WorldTrade_GetWork();
    if (!w) return nullptr;
    before(w);
    w->sub_process = (s32)screen;
    WorldTrade_SubProcessChange(w, screen, mode);
    std::memset((u8 *)G2_GetOBJCharPtr() + kPictureAt, 0, kPictureBytes);
    Frame();
    for (int i = 0; i < 100 && !QJL_WipeIsFinished(); i++) QJL_WipeMain();
    for (int i = 0; i < 4; i++) Frame();  // the queued prints drawn
    return w;
  }
  static bool PictureIs(u8 value) {
    const u8 *p = (const u8 *)G2_GetOBJCharPtr() + kPictureAt;
    for (u32 i = 0; i < kPictureBytes; i++)
      if (p[i] != value) return false;
    return true;
  }
  GameEvent *event_ = nullptr;
  WorldTradeCall call_{};
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *saved_ = nullptr;
};

// The own deposit: the summary in windows 16-22 (the held item's name in
// 21 only when it holds one), the owner and first owner in 23-24 and
// 28-29, the wish in 25-27; the creature's picture is transferred.
class WtScreensOwn : public WtScreens, public testing::WithParamInterface<u32> {};

TEST_P(WtScreensOwn, PrintsEachLineInItsWindowAndTransfersThePicture) {
  {
    const u32 item = GetParam();
    PartyVsk kept{};
    VoskParty_CreateVsk(&kept, 1, 20, 0x1234, 0, 0x900);
    VoskParty_SetParam(&kept, 6, &item);
    WorldTradeData_SetVsk((WorldTradeData *)call_.worldTrade, &kept);
    WorldTradeData_SetFlag((WorldTradeData *)call_.worldTrade, 1);
    WorldTradeWork *w = Start(WT_SUB_MYVOSK, 3, [](WorldTradeWork *w) {
      w->upload_data.post_simple = {1, 1, 20};
      w->upload_data.want_simple = {25, 1, 11, 20, 0};
      const u16 name[] = {'H', 'H', 0xFFFF};
      std::memcpy(w->upload_data.trainer_name, name, sizeof name);
    });
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->sub_process, (s32)WT_SUB_MYVOSK);
    for (u32 i : {16u, 17u, 18u, 19u, 20u, 22u, 23u, 24u, 25u, 26u, 27u, 28u})
      EXPECT_TRUE(WtScrInked(w->wins[i])) << "window " << i << (w->wins[i] ? "" : " (none)");
    EXPECT_EQ(WtScrInked(w->wins[21]), item != 0) << "the held item's line";
    EXPECT_TRUE(WtScrInked(w->wins[26], 70, 100)) << "the wished sex";
    EXPECT_TRUE(PictureIs(0x66)) << "the front picture at its place";
    ASSERT_NE(w->info_actor, nullptr);
    // The wireless icon is on the lower screen, whichever engine shows there.
    const u32 select = GX_GetDispSelect();
    GX_SetDispSelect(1);
    EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_SUB) << "on the lower screen";
    GX_SetDispSelect(select);
    // B leaves for the title; the windows and the actor go with the screen.
    Frame(KEY_B);
    for (int f = 0; f < 40 && w->sub_process == (s32)WT_SUB_MYVOSK; f++) Frame();
    EXPECT_EQ(w->sub_process, (s32)WT_SUB_TITLE);
    EXPECT_EQ(w->wins[21], nullptr);
    EXPECT_EQ(w->info_actor, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(WtScr, WtScreensOwn, testing::Values(1u, 0u));

// The partner screen shows the result on show: its wish without a sex for
// the two species named by their sex, and after a switch the new result's.
TEST_F(WtScreens, ThePartnerScreenPrintsTheShownResultsWishAndReprintsItOnASwitch) {
  WorldTradeWork *w = Start(WT_SUB_PARTNER, 17, [](WorldTradeWork *w) {
    const u16 wanted[3] = {25, 29, 32};
    for (u32 i = 0; i < 3; i++) {
      XvwTrData &r = w->search_results[i];
      PartyVsk theirs{};
      VoskParty_CreateVsk(&theirs, 1, 30, 0x777, 0, 0x42 + i);
      std::memcpy(r.vsk, &theirs, sizeof r.vsk);
      r.post_simple = {1, 2, 30};
      r.want_simple = {wanted[i], 1, 11, 20, 0};
      r.country = 1;
      const u16 name[] = {'H', 0xFFFF};
      std::memcpy(r.trainer_name, name, sizeof name);
    }
    w->search_result_count = 3;
    w->search_result_index = 0;
    WorldTrade_SubLcdActorAdd(w);  // the hall, as the title makes it
  });
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->sub_process, (s32)WT_SUB_PARTNER);
  // No held item, no first owner's name: windows 21 and 26 stay empty.
  for (u32 i = 16; i < 32; i++) {
    if (i == 21 || i == 26) continue;
    EXPECT_TRUE(WtScrInked(w->wins[i])) << "window " << i << (w->wins[i] ? "" : " (none)");
  }
  EXPECT_TRUE(WtScrInked(w->wins[31], 73, 104)) << "species 25's wished sex";
  EXPECT_TRUE(WtScrInked(w->wins[31], 104, 120)) << "the level range";
  EXPECT_TRUE(PictureIs(0x66));
  ASSERT_NE(w->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR], nullptr);
  EXPECT_TRUE(ClActor_IsVisible(w->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR])) << "the figure on show is marked";
  if (ClActor *m = w->sublcd_actors[WT_SUBLCD_RETURN]) {
    EXPECT_FALSE(ClActor_IsVisible(m)) << "no return marker here";
  }
  // The main screen moves up and the wireless icon with it: on the upper
  // screen, whichever engine shows there.
  EXPECT_EQ(GX_GetDispSelect(), 1);
  EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_MAIN);
  GX_SetDispSelect(0);
  EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_SUB) << "on the upper screen";
  GX_SetDispSelect(1);
  for (u32 to : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "result " << to);
    w->sub_seq = 1;
    Frame(KEY_RIGHT);
    EXPECT_EQ(w->search_result_index, (s32)to);
    for (int f = 0; f < 60 && !(w->sub_process == (s32)WT_SUB_PARTNER && w->sub_seq == 1 && !w->partner_switch &&
                                 QJL_WipeIsFinished());
         f++)
      Frame();
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_TRUE(WtScrInked(w->wins[31], 0, 40)) << "the wished species";
    EXPECT_FALSE(WtScrInked(w->wins[31], 73, 104)) << "no sex for a species named by it";
    EXPECT_TRUE(WtScrInked(w->wins[0])) << "the buttons stay through the switch";
    EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_MAIN) << "the icon stays up";
    EXPECT_TRUE(ClActor_IsVisible(w->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR])) << "on the new result";
  }
  // Leaving for the search: the icon is back on the lower screen.
  w->sub_seq = 1;
  Frame(KEY_B);
  for (int f = 0; f < 60 && w->sub_process == (s32)WT_SUB_PARTNER; f++) Frame();
  EXPECT_EQ(w->sub_process, (s32)WT_SUB_SEARCH);
  if (ClActor *c = w->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR]) {
    EXPECT_FALSE(ClActor_IsVisible(c)) << "the cursor goes with the screen";
  }
  GX_SetDispSelect(0);
  EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_MAIN) << "on the lower screen";
}

// A partner's record from the service whose creature bytes are garbage:
// its picture and palette are looked up without reading past any file.
TEST_F(WtScreens, AGarbledServiceRecordIsShownWithinItsTables) {
  WorldTradeWork *w = Start(WT_SUB_PARTNER, 17, [](WorldTradeWork *w) {
    XvwTrData &r = w->search_results[0];
    std::memset(&r, 0xFF, sizeof r);
    r.post_simple = {0xFFFF, 9, 255};
    r.want_simple = {0xFFFF, 9, 255, 255, 0};
    w->search_result_count = 1;
    w->search_result_index = 0;
  });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->sub_process, (s32)WT_SUB_PARTNER);
  EXPECT_FALSE(WtScrInked(w->wins[31], 73, 104)) << "a sex past the marks prints none";
}


// The kit's saved game with a deposit: loaded through the real save, the
// station's field event hands the loaded block to the station, and the
// own-deposit screen shows the kit's creature with the service's copy of
// its record (reading it back needs the online service; the kit's record
// stands in for the reply).
class WtScreensKitDeposit : public WtScreens {
 protected:
  void SetUp() override {
    // A save.bin left by an earlier case is put back afterwards.
    if (std::filesystem::exists("save.bin")) {
      std::filesystem::copy_file("save.bin", "save.bin.before", std::filesystem::copy_options::overwrite_existing);
      hadSave_ = true;
    }
    WtScreens::SetUp();
  }
  void LoadSave() override {
    GSYS_SetField(&sys_, nullptr);
    GSYS_Free(&sys_);
    SaveControl_Free();
    std::filesystem::copy_file(m2test::Kit("/KXCO-deposit.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    SaveControl_Create(7);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    GSYS_SetField(&sys_, &standInField_);
  }
  void TearDown() override {
    WtScreens::TearDown();
    std::filesystem::remove("save.bin");
    if (hadSave_) std::filesystem::rename("save.bin.before", "save.bin");
  }
  bool hadSave_ = false;
};

TEST_F(WtScreensKitDeposit, TheLoadedDepositIsShownOnTheOwnDepositScreen) {
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(SaveControl_GetErrors(save), 0u);
  const m2kit::KitVsk kit = m2kit::KitDepositedVsk();
  const m2kit::KitTradeRecord record = m2kit::KitDepositRecord();
  ASSERT_EQ(call_.worldTrade, SaveControl_GetWorldTradeData(save)) << "the station gets the loaded block";
  EXPECT_EQ(WorldTradeData_GetFlag((WorldTradeData *)call_.worldTrade), 1u) << "deposited";

  WorldTradeWork *w = Start(WT_SUB_MYVOSK, 3, [&](WorldTradeWork *work) {
    const m2kit::TradeBytes bytes = m2kit::KitTradeRecordImage(record);
    std::memcpy(&work->upload_data, bytes.data(), sizeof work->upload_data);
  });
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->sub_process, (s32)WT_SUB_MYVOSK);

  // The creature on show is the saved one: the kit's species, level, item.
  PartyVsk *shown = WorldTradeData_GetVskPtr((WorldTradeData *)w->param->worldTrade);
  EXPECT_EQ(VoskParty_GetParam(shown, 5, nullptr), kit.species);
  EXPECT_EQ(VoskParty_GetParam(shown, 158, nullptr), kit.level);
  EXPECT_EQ(VoskParty_GetParam(shown, 6, nullptr), kit.item);
  EXPECT_EQ(w->upload_data.want_simple.species, record.wish.species);
  // Name, species, level, the held item (the kit's holds one), the owner,
  // and the wish's species and levels; the wish is for either sex, so its
  // sex column stays empty.
  for (u32 i : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u, 27u})
    EXPECT_TRUE(WtScrInked(w->wins[i])) << "window " << i << (w->wins[i] ? "" : " (none)");
  EXPECT_FALSE(WtScrInked(w->wins[26], 70, 100)) << "no wished sex";
  EXPECT_TRUE(PictureIs(0x66)) << "the creature's front picture";
}

}  // namespace
}  // namespace world_trade_screens_test
