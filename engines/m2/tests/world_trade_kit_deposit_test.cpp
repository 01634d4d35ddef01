// The kit's saved game with a deposit: loaded through the real save, the
// station's field event hands the loaded block to the station, and the
// own-deposit screen shows the kit's creature with the service's copy of
// its record (what the station shows after reading it back, which needs the
// online service; the kit's record stands in for the reply).
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "gx/gx_g2.h"
#include "hid_frames.h"
#include "kit_world_trade_record.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/event_wifi.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace world_trade_kit_deposit_test {
namespace {

bool WtKitDepInked(BmpWin *win, u32 from = 0, u32 to = 256) {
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

constexpr u32 kWtKitDepPictureAt = 16256, kWtKitDepPictureBytes = 4608;

class WtKitDeposit : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    // The kit's saved game with a deposit is the save the system starts on;
    // a save.bin left by an earlier case is put back afterwards.
    if (std::filesystem::exists("save.bin")) {
      std::filesystem::copy_file("save.bin", "save.bin.before", std::filesystem::copy_options::overwrite_existing);
      hadSave_ = true;
    }
    CreatureGameSystemTest::SetUp();
    GSYS_SetField(&sys_, nullptr);
    GSYS_Free(&sys_);
    SaveControl_Free();
    std::filesystem::copy_file(m2test::Kit("/KXCO-deposit.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    SaveControl_Create(7);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    GSYS_SetField(&sys_, &standInField_);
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
  }
  void TearDown() override {
    if (event_) GameEvent_Free(event_);
    if (!sys_.procMgr->current) QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
    std::filesystem::remove("save.bin");
    if (hadSave_) std::filesystem::rename("save.bin.before", "save.bin");
  }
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
  static bool PictureIs(u8 value) {
    const u8 *p = (const u8 *)G2_GetOBJCharPtr() + kWtKitDepPictureAt;
    for (u32 i = 0; i < kWtKitDepPictureBytes; i++)
      if (p[i] != value) return false;
    return true;
  }
  GameEvent *event_ = nullptr;
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *saved_ = nullptr;
  bool hadSave_ = false;
};

TEST_F(WtKitDeposit, TheLoadedDepositIsShownOnTheOwnDepositScreen) {
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(SaveControl_GetErrors(save), 0u);
  const m2kit::KitVsk kit = m2kit::KitDepositedVsk();
  const m2kit::KitTradeRecord record = m2kit::KitDepositRecord();

  event_ = EventWorldTrade_Create(&sys_, nullptr, 0);
  WorldTradeCall *call = &((WorldTradeEventWork *)GameEvent_GetData(event_))->call;
  ASSERT_EQ(call->worldTrade, SaveControl_GetWorldTradeData(save)) << "the station gets the loaded block";
  EXPECT_EQ(WorldTradeData_GetFlag((WorldTradeData *)call->worldTrade), 1u) << "deposited";

  QJL_ProcMgrQueueProc(sys_.procMgr, WIFI_WORLD_TRADE_OVERLAY, &WORLDTRADE_PROC_FUNCTIONS, call);
  Frame();
  WorldTradeWork *w = WorldTrade_GetWork();
  ASSERT_NE(w, nullptr);
  const m2kit::TradeBytes bytes = m2kit::KitTradeRecordImage(record);
  std::memcpy(&w->upload_data, bytes.data(), sizeof w->upload_data);
  w->sub_process = (s32)WT_SUB_MYVOSK;
  WorldTrade_SubProcessChange(w, WT_SUB_MYVOSK, 3);
  std::memset((u8 *)G2_GetOBJCharPtr() + kWtKitDepPictureAt, 0, kWtKitDepPictureBytes);
  Frame();
  for (int i = 0; i < 100 && !QJL_WipeIsFinished(); i++) QJL_WipeMain();
  for (int i = 0; i < 4; i++) Frame();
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
    EXPECT_TRUE(WtKitDepInked(w->wins[i])) << "window " << i << (w->wins[i] ? "" : " (none)");
  EXPECT_FALSE(WtKitDepInked(w->wins[26], 70, 100)) << "no wished sex";
  EXPECT_TRUE(PictureIs(0x66)) << "the creature's front picture";
}

}  // namespace
}  // namespace world_trade_kit_deposit_test
