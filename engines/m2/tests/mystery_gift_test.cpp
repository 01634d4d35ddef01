// The mystery gift application as the start menu starts it, over the kit's
// texts and pictures: the top menu, the help pages, the full store's
// messages, the online road that ends at the failed login, and the reset
// the application ends with.
#include <cstring>
#include <filesystem>
#include <vector>
#include <string>

#include "battle_game_fixture.h"
#include "error_screen_keys.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "mystery_air.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "sim7/wmsp.h"
#include "kit_gift_record.h"
#include "kit_net.h"
#include "wm_radio.h"
#include "m2/rtc_cache.h"

#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/gift_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mystery_album.h"
#include "m2/mystery_gift.h"
#include "m2/mystery_net.h"
#include "m2/mystery_widgets.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/trainer_card.h"
#include "m2/snd.h"
#include "m2/wipe.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace mystery_gift_test {

using namespace QZ_NS;

MysteryWork *gWork;
int Spy(QJL_Proc *p, int *s, void *a, void *w) {
  gWork = (MysteryWork *)w;
  return MysteryProc_Main(p, s, a, w);
}
StartMenuWork *gMenu;
int MenuMain(QJL_Proc *p, int *s, void *a, void *w) {
  gMenu = (StartMenuWork *)w;
  const int done = StartMenu_Main(p, s, a, w);
  if (done) gMenu = nullptr;
  return done;
}
void NoError(int) {}

std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; s && i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}

class MysteryGiftRun : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gWork = nullptr;
    gMenu = nullptr;
    // The scripted radio as no case left it.
    net_wireless_test::gRadio = {};
  }
  void TearDown() override {
    m2test::gErrScreenPressIn = -1;
    if (locked_) PORT_GameUnlock();
    if (save_) SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // The game as the title leaves it, without a save or with the kit's.
  void Boot(bool saved) {
    if (save_) SaveControl_Free();
    save_ = nullptr;
    std::filesystem::remove("save.bin");
    if (saved) std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin");
    gWork = nullptr;
    gMenu = nullptr;
    if (booted_) {
      GCTX_ProcMgrInit(0);
      save_ = SaveControl_Create(7);
      TrainerGameInfo_SetStartMenuFlags(getTrainerGameInfoAddress(save_), 0x14);
      return;
    }
    booted_ = true;
    StartWithCreatureData();
    // The error screen's frames run the sound.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    locked_ = true;
    QJL_SndInit();
    for (const char *a : {"a/0/0/3", "a/0/0/4", "a/0/0/5", "a/0/0/7", "a/0/2/3", "a/0/3/0", "a/0/3/3", "a/0/3/4",
                          "a/0/1/2", "a/0/8/0", "a/0/8/1", "a/0/8/2", "a/0/8/7", "a/0/2/5", "a/1/4/9", "a/1/9/5"})
      if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
    QJL_OvlManagerInit(0, 20, 4, 4);
    hid_ = m2test::QuietInput();
    QJL_TextRndInit(0);
    initTableArea(0);
    mainBackupSystemInit(7, NoError, NoError);
    sWork = &frame_;
    VBlankTasks(&frame_);
    QJL_FadeCreate(0);
    QJL_NetErrInit(0);
    GCTX_ProcMgrInit(0);
    save_ = SaveControl_Create(7);
    TrainerGameInfo_SetStartMenuFlags(getTrainerGameInfoAddress(save_), 0x14);
    MYSTERY_GIFT_PROC_FUNCTIONS.main = Spy;
  }
  // One frame with these keys newly pressed; false once no process runs.
  bool Frame(u32 keys = 0) {
    // The error screen waits for a key of its own.
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    NetDefine_Update();
    QJL_NetErrUpdate();
    // The scripted radio answers the wireless manager's requests.
    net_wireless_test::RunRadio();
    if (paired_) {
      SIM_WmStep();
      m2pair::FrameWait();
    }
    const bool running = GCTX_ProcMgrUpdate() != 0;
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return running;
  }
  // From the start menu's list to the gift application's top menu.
  void Start(bool saved = false) {
    ASSERT_NO_FATAL_FAILURE(Boot(saved));
    menu_ = {StartMenu_Init, MenuMain, StartMenu_Exit};
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &menu_, nullptr);
    ASSERT_TRUE(Until([] { return gMenu && StartMenu_GetState(gMenu) == START_MENU_STATE_SELECT; }));
    const u8 *items = StartMenu_GetItems(gMenu);
    for (int i = 0; i < START_MENU_SLOTS && items[StartMenu_GetCursor(gMenu)] != START_MENU_MYSTERY_GIFT; i++) {
      Frame(KEY_DOWN);
      ASSERT_TRUE(Until([] { return StartMenu_GetState(gMenu) == START_MENU_STATE_SELECT; }));
    }
    Frame(KEY_A);
    ASSERT_TRUE(AtTop()) << "the top menu within the frames";
    EXPECT_EQ(Shown(), "G0");
  }
  template <class F> bool Until(F done, int limit = 3000) {
    for (int i = 0; i < limit; i++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool AtTop(int limit = 3000) {
    return Until([] { return gWork && gWork->seq->step == MysterySeq_Top && gWork->seq->state == 1 && gWork->list; },
                 limit);
  }
  bool InList() {
    return Until([] { return gWork->list != nullptr && (gWork->seq->state == 1 || gWork->seq->state == 2 ||
                                                       gWork->seq->state == 8); });
  }
  // The list's item chosen: the cursor moved down to it, then A.
  void Choose(u32 item) {
    ASSERT_TRUE(InList());
    while (gWork->list->cursor != item) Frame(KEY_DOWN);
    Frame(KEY_A);
  }
  // The message the window shows, once it is done; A to go on.
  std::string Message() {
    Frame();
    EXPECT_TRUE(Until([] { return gWork->msgWin && MysteryMsgWin_IsDone(gWork->msgWin); }));
    return Shown();
  }
  static std::string Shown() { return gWork && gWork->msgWin ? Ascii(gWork->msgWin->text) : ""; }
  void Answer(bool yes) {
    ASSERT_TRUE(Until([] { return gWork->yesNo != nullptr; }));
    for (int i = 0; i < 4; i++) Frame();
    if (!yes) Frame(KEY_DOWN);
    Frame(KEY_A);
  }
  void FillStore(u32 cards, bool delivered) {
    u8 card[MYSTERY_GIFT_CARD_SIZE] = {};
    card[MYSTERY_AT_KIND] = MYSTERY_KIND_ITEM;
    card[MYSTERY_AT_FLAGS] = delivered ? (u8)MYSTERY_CARD_DELIVERED : (u8)0;
    for (u32 i = 0; i < cards; i++) ASSERT_TRUE(MysteryGiftSave_AddCard(gWork->giftSave, card));
  }
  // The beacon road from the top menu: the kit's gift found (`air` runs
  // each frame until it is), taken and saved; the received scene plays and
  // the card's album opens. `card` is the card as kept, dated today.
  template <class Air> void TakeBeaconGift(Air air, u8 *card, int findFrames = 4000) {
    Choose(0);
    EXPECT_EQ(Message(), "G4");
    Frame(KEY_A);
    Answer(true);
    ASSERT_TRUE(Until([] { return gWork->seq->state == 8 && gWork->list; })) << "the method list";
    Choose(0);
    EXPECT_EQ(Message(), "G17");
    Frame(KEY_A);
    Answer(true);
    ASSERT_TRUE(Until([&] {
      air();
      return gWork->seq->step == MysterySeq_Receive && gWork->seq->state == 6;
    }, findFrames)) << "the gift found " << gWork->seq->state << " net " << MysteryNet_GetState(gWork->net) << " "
                    << (void *)gWork->seq->step << " " << Shown();
    EXPECT_EQ(Shown(), "G27");
    EXPECT_EQ(std::vector<u8>(gWork->gift, gWork->gift + MYSTERY_RECORD_SIZE), m2kit::GiftRecord());
    ASSERT_NE(gWork->cardWin, nullptr);
    Frame(KEY_A);
    EXPECT_EQ(Message(), "G31");
    Frame(KEY_A);
    Answer(true);
    ASSERT_TRUE(Until([] { return gWork->seq->step == MysterySeq_Received; }));
    ASSERT_TRUE(Until([] { return gWork->album && gWork->seq->state == 15; }, 6000)) << "the album opened";
    EXPECT_EQ(Shown(), "");
    ASSERT_TRUE(MysteryGiftSave_GetCard(gWork->giftSave, 0, card));
    RTC_Date d;
    RTC_GetCachedDate(&d);
    const u32 date = (d.year + 2000) << 16 | d.month << 8 | d.day;
    u32 kept;
    std::memcpy(&kept, card + MYSTERY_AT_DATE, 4);
    EXPECT_EQ(kept, date);
  }
  // The saved game read again holds `card` and its id as received.
  void ExpectKeptAfterReload(const u8 *card) {
    SaveControl_Free();
    save_ = SaveControl_Create(7);
    MysteryGiftSave *again = mysteryGiftBlock(save_, 1, 0);
    ASSERT_EQ(MysteryGiftSave_GetKind(again), MYSTERY_GIFT_KIND_MAIN);
    u8 reread[MYSTERY_GIFT_CARD_SIZE];
    ASSERT_TRUE(MysteryGiftSave_GetCard(again, 0, reread));
    EXPECT_EQ(std::memcmp(reread, card, MYSTERY_GIFT_CARD_SIZE), 0);
    EXPECT_TRUE(MysteryGiftSave_IsIdReceived(again, m2kit::kGiftId));
    MysteryGiftSave_Free(again);
  }
  SaveControl *save_ = nullptr;
  // One side of a pair: the host's link carries the radio.
  bool paired_ = false;
  bool booted_ = false;
  bool locked_ = false;
  QJL_HID *hid_ = nullptr;
  QJL_FrameWork frame_{};
  PROC_FUNCTIONS menu_{};
};

TEST_F(MysteryGiftRun, TheHelpPagesOpenFromTheTopMenuAndLeadBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Choose(2);
  ASSERT_TRUE(Until([] { return gWork->seq->step == MysterySeq_About && gWork->list; }));
  EXPECT_EQ(Shown(), "G47");
  for (u32 page = 0; page < 3; page++) {
    SCOPED_TRACE(page);
    Choose(page);
    EXPECT_EQ(Message(), "G" + std::to_string(53 + page));
    Frame(KEY_A);
    ASSERT_TRUE(Until([] { return gWork->list != nullptr; }));
    EXPECT_EQ(Shown(), "G47");
  }
  Choose(3);
  EXPECT_TRUE(AtTop());
}

// A full store whose cards all wait for delivery: the store's message, and
// the menu stays; with a delivered card the album is offered instead.
TEST_F(MysteryGiftRun, AFullStoreOfUndeliveredCardsRefusesAndADeliveredOneOffersTheAlbum) {
  struct Case {
    bool saved;
    bool delivered;
    const char *message;
  } cases[] = {{false, false, "G67"}, {true, false, "G58"}, {false, true, "G62"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_NO_FATAL_FAILURE(Start(c.saved));
    ASSERT_NO_FATAL_FAILURE(FillStore(MysteryGiftSave_GetCardMax(gWork->giftSave), c.delivered));
    EXPECT_EQ(MysteryGiftSave_GetKind(gWork->giftSave), c.saved ? MYSTERY_GIFT_KIND_MAIN : MYSTERY_GIFT_KIND_OUTSIDE);
    Choose(0);
    EXPECT_EQ(Message(), c.message);
    if (!c.delivered) {
      Frame(KEY_A);
      EXPECT_TRUE(AtTop());
      EXPECT_EQ(MysteryNet_GetState(gWork->net), MYSTERY_NET_IDLE) << "no scan begun";
    } else {
      Frame(KEY_A);
      Answer(false);
      EXPECT_TRUE(AtTop());
    }
    // Leave: the application ends with a reset.
    Choose(3);
    EXPECT_THROW(Until([] { return false; }), m2test::Terminated);
    EXPECT_EQ(m2test::gResetFrom, "MysteryProc_Exit");
  }
}

}  // namespace mystery_gift_test

namespace mystery_gift_test {

// The online road: receive, yes, the download chosen from the method list
// (no start question), the scan stopped, and the login, which offline
// fails; given up, the top menu comes back and nothing was received.
TEST_F(MysteryGiftRun, TheOnlineRoadEndsAtTheFailedLoginAndTheMenuReturns) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Choose(0);
  EXPECT_EQ(Message(), "G4");
  Frame(KEY_A);
  Answer(true);
  ASSERT_TRUE(Until([] { return gWork->seq->state == 8 && gWork->list; })) << "the method list";
  EXPECT_EQ(MysteryNet_GetState(gWork->net), MYSTERY_NET_WIRELESS_READY);
  Choose(1);
  ASSERT_TRUE(Until([] { return gWork->seq->step == MysterySeq_WifiLogin; }))
      << gWork->seq->state << " net " << MysteryNet_GetState(gWork->net) << " cursor "
      << (gWork->list ? gWork->list->cursor : 99);
  EXPECT_EQ(gWork->method, (s32)MYSTERY_METHOD_DOWNLOAD);
  EXPECT_EQ(MysteryNet_GetState(gWork->net), MYSTERY_NET_IDLE) << "the scan stopped first";
  // The login asks and is answered: A to its questions until the retry,
  // then B; the gift application comes back at its top menu.
  int frames = 0, answers = 0;
  u32 loginResult = 0;
  while (frames++ < 6000 && !(gWork->seq->step == MysterySeq_Top && gWork->seq->state == 1)) {
    if (gWork->login) loginResult = gWork->login->result;
    u32 keys = 0;
    if (frames % 40 == 0) keys = ++answers > 3 ? KEY_B : KEY_A;
    Frame(keys);
  }
  EXPECT_LT(frames, 6000);
  EXPECT_EQ(loginResult, 1u) << "the login ran and failed";
  EXPECT_EQ(gWork->login, nullptr) << "the parameter freed";
  EXPECT_NE(gWork->graphic, nullptr) << "the screens are made again";
  EXPECT_FALSE(QJL_NetIsInitialized());
  EXPECT_FALSE(MysteryGiftSave_HasAnyCard(gWork->giftSave));
}

}  // namespace mystery_gift_test

namespace mystery_gift_test {

// A distributor on air: the record's beacons, one after another.
struct Distributor {
  std::vector<m2kit::GiftBytes> chunks;
  u32 shown = 0;
  void Next() {
    m2kit::WirelessBeacon b;
    b.mac[5] = 9;
    b.ggid = m2kit::kGiftGgid;
    b.service = (u8)m2kit::kGiftDeliveryKind;
    b.payload = chunks[shown++ % chunks.size()];
    net_wireless_test::gRadio.parents = {m2kit::WirelessParentDesc(b)};
  }
};

// The beacon road from the top menu: the kit's gift is found, taken and
// saved; the received scene plays and the card's album opens; after the
// reset the saved game holds the card, dated, and its id as received.
TEST_F(MysteryGiftRun, ABeaconGiftIsTakenSavedAndShownAndTheSaveHoldsItAfterAReload) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  Distributor air{m2kit::GiftBeaconChunks(m2kit::GiftRecord())};
  air.Next();
  u8 card[MYSTERY_GIFT_CARD_SIZE];
  ASSERT_NO_FATAL_FAILURE(TakeBeaconGift([&] { air.Next(); }, card));
  m2test::gSounds.clear();
  Frame(KEY_A);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1356});
  EXPECT_THROW(Until([] { return false; }), m2test::Terminated);
  EXPECT_EQ(m2test::gResetFrom, "MysteryProc_Exit");
  ExpectKeptAfterReload(card);
}

}  // namespace mystery_gift_test

namespace mystery_gift_test {

class MysteryGiftRoads : public MysteryGiftRun {
 protected:
  // From the top menu to the beacon road's wait, with `air` on air while
  // it scans (none: nothing heard).
  void ToBeaconRoad(Distributor *air) {
    if (air) air->Next();
    Choose(0);
    ASSERT_EQ(Message(), "G4");
    Frame(KEY_A);
    Answer(true);
    ASSERT_TRUE(Until([] { return gWork->seq->state == 8 && gWork->list; }));
    Choose(0);
    ASSERT_EQ(Message(), "G17");
    Frame(KEY_A);
    Answer(true);
    ASSERT_TRUE(Until([] { return gWork->seq->step == MysterySeq_Receive && gWork->seq->state == 1; }));
  }
  // The beacons shown until the road leaves its wait.
  void Receive(Distributor *air) {
    ASSERT_TRUE(Until([&] {
      air->Next();
      return gWork->seq->state != 1;
    }, 4000));
  }
  // The message shown when the menu comes back, A answering each wait.
  std::string BackAtTop(std::vector<std::string> *seen) {
    for (int i = 0; i < 4000 && !(gWork->seq->step == MysterySeq_Top && gWork->seq->state == 1); i++) {
      const std::string m = Shown();
      if (gWork->msgWin && MysteryMsgWin_IsDone(gWork->msgWin) && (seen->empty() || seen->back() != m))
        seen->push_back(m);
      Frame(i % 20 == 19 ? (u32)KEY_A : 0u);
    }
    return Shown();
  }
};

// Each way the beacon road ends without a new card: the messages on the
// way back to the top menu, and the store left as it was.
TEST_F(MysteryGiftRoads, ARefusedCancelledRepeatedOrUnsavedGiftLeavesTheStoreAsItWas) {
  enum class Road { kSpecies650, kTwice, kCancel, kSaveFails };
  struct Case {
    Road road;
    std::vector<std::string> messages;
  } cases[] = {
      {Road::kSpecies650, {"G26", "G65"}},
      {Road::kTwice, {"G31", "G59"}},
      {Road::kCancel, {"G26", "G57", "G60"}},
      {Road::kSaveFails, {"G34", "G60"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.messages.back());
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const bool idBefore = MysteryGiftSave_IsIdReceived(gWork->giftSave, m2kit::kGiftId);
    m2kit::GiftBytes record = m2kit::GiftRecord();
    if (c.road == Road::kSpecies650) m2kit::GiftPut16(record, 26, 650);
    if (c.road == Road::kTwice) {
      record[MYSTERY_AT_FLAGS] |= 1;
      MysteryGiftSave_SetIdReceived(gWork->giftSave, m2kit::kGiftId);
    }
    m2kit::GiftSeal(record);
    Distributor air{m2kit::GiftBeaconChunks(record)};
    ASSERT_NO_FATAL_FAILURE(ToBeaconRoad(&air));
    std::vector<std::string> seen;
    if (c.road == Road::kCancel) {
      net_wireless_test::gRadio.parents.clear();
      for (int i = 0; i < 10; i++) Frame();
      Frame(KEY_B);
    } else {
      ASSERT_NO_FATAL_FAILURE(Receive(&air));
      if (c.road != Road::kSpecies650) {
        ASSERT_TRUE(Until([] { return gWork->seq->state == 6; }));
        Frame(KEY_A);
        Answer(true);
        if (c.road == Road::kSaveFails) {
          ASSERT_TRUE(Until([] { return gWork->seq->step == MysterySeq_Received && gWork->seq->state == 5; }));
          seen.push_back(Shown());
          // The card write fails, and its fault is reported without the
          // error screen's endless wait.
          svsys->writeError = NoError;
          m2test::gCardResult = 1;
        }
      }
    }
    const std::string last = BackAtTop(&seen);
    m2test::gCardResult = 0;
    EXPECT_EQ(seen, c.messages);
    EXPECT_TRUE(gWork->seq->step == MysterySeq_Top && gWork->seq->state == 1) << last;
    EXPECT_FALSE(MysteryGiftSave_HasAnyCard(gWork->giftSave));
    EXPECT_EQ(MysteryGiftSave_IsIdReceived(gWork->giftSave, m2kit::kGiftId), idBefore || c.road == Road::kTwice);
    EXPECT_EQ(gWork->cardWin, nullptr);
    EXPECT_EQ(MysteryNet_GetState(gWork->net), MYSTERY_NET_IDLE);
    Choose(3);
    EXPECT_THROW(Until([] { return false; }), m2test::Terminated);
  }
}

}  // namespace mystery_gift_test

namespace mystery_gift_test {

// The album from the top menu: the card view over the stored cards, its
// exit by B, and the top menu made again with its message window.
TEST_F(MysteryGiftRun, TheAlbumOpensFromTheTopMenuAndLeadsBack) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_NO_FATAL_FAILURE(FillStore(2, true));
  Choose(1);
  ASSERT_TRUE(Until([] { return gWork->cardView != nullptr && gWork->seq->state == 3; })) << "the card view";
  EXPECT_EQ(gWork->msgWin, nullptr) << "the view has the screen";
  EXPECT_EQ(gWork->list, nullptr);
  for (int i = 0; i < 10; i++) Frame();
  Frame(KEY_B);
  EXPECT_TRUE(AtTop());
  EXPECT_EQ(gWork->cardView, nullptr);
  EXPECT_NE(gWork->msgWin, nullptr);
  EXPECT_EQ(Shown(), "G0");
}

}  // namespace mystery_gift_test

namespace mystery_gift_test {

// The gift pair through the application: the child puts the kit's gift on
// air as a distributor until the parent is done; the parent goes from the
// start menu into the mystery gift application, takes the gift by its
// beacon road, saves it, sees its album open, and its saved game read again
// holds the card.
class MysteryGiftPair : public MysteryGiftRun {
 protected:
  void SetUp() override {
    MysteryGiftRun::SetUp();
    if (!*m2pair::Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    m2test::gRealRadio = true;
    paired_ = true;
  }
  // The parent is past the gift: the child may leave the air.
  static bool ParentPast() {
    const m2pair::ClockSlot *c = m2pair::ClockSlots();
    return !c || c[0].state.load() >= 2;
  }
  // This side's gtest failures end it as a failed side.
  void Check(const char *what) {
    if (HasFailure()) m2pair::Fail(what);
  }
};

TEST_F(MysteryGiftPair, DISABLED_Parent) {
  Start(true);
  Check("the top menu");
  m2pair::BringUpLink();
  m2pair::FramesUntil("the child's gift on air", [&] { Frame(); }, [] { return m2pair::ClockIsMember(1); }, 100000, 30000);
  u8 card[MYSTERY_GIFT_CARD_SIZE];
  TakeBeaconGift([] {}, card, 20000);
  Check("the beacon road");
  m2pair::Say("took, saved and shows the child's gift");
  m2pair::ClockPast(0);
  ExpectKeptAfterReload(card);
  Check("the saved game");
  m2pair::Say("its saved game holds the card");
  m2pair::Done();
}

TEST_F(MysteryGiftPair, DISABLED_Child) {
  Boot(false);
  Check("the boot");
  m2pair::BringUpLink();
  m2pair::AwaitOtherSide(25000);
  mystery_pair_test::PutOnAir({m2kit::GiftRecord()}, {60000}, ParentPast);
  if (!ParentPast()) m2pair::Fail("the parent never took the gift");
  m2pair::Done();
}

}  // namespace mystery_gift_test
