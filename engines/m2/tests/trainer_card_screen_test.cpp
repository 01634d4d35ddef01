// The trainer card screen, its signature and the badge case: opened from
// the field on the kit's saved game, and run alone over crafted cards as
// another machine might send them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_hw.h"
#include "host/ovl.h"
#include "rtc/rtc.h"

#include "m2/badge_view.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/tcb.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/qms_draw.h"
#include "m2/qms_input.h"
#include "m2/qms_select.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/time_sig_save.h"
#include "m2/trainer_card.h"
#include "m2/trainer_card_sys.h"
#include "m2/trcard_screen.h"
#include "m2/wipe.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "kit_trainer_card_record.h"
#include "m2_test.h"

namespace trainer_card_screen_test {

using namespace QZ_NS;

constexpr int kFrames = 400;  // ample for a wipe, a flip or a slide
constexpr int kSettle = 120;  // ample for a sentence screen's answer to a key (at most 45)
constexpr u32 kGreetingWindow = 5;

// The pixel's byte in the canvas, as the face layer's characters hold it.
u32 CanvasByte(u32 x, u32 y) { return x % 8 + y % 8 * 8 + y / 8 * 1536 + x / 8 * 64; }

// The packed signature of a canvas whose inked pixels are given.
std::vector<u8> PackedOf(const std::vector<std::pair<u32, u32>> &ink) {
  std::vector<u8> p(TRSIGN_PACKED_BYTES, 0);
  for (auto [x, y] : ink) p[CanvasByte(x, y) / 8] |= (u8)(1 << (CanvasByte(x, y) % 8));
  return p;
}

// The card's and the case's archives, the texts, the shared screens' and the
// sentence screens' graphics.
void UseCardArchives() {
  for (const char *a : {"a/0/0/2", "a/0/3/9", "a/0/4/0", "a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/4/2"}) {
    if (std::filesystem::exists(a)) continue;
    std::filesystem::create_directories(std::filesystem::path(a).parent_path());
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
  }
  QJL_TextRndInit(0);
}

// The H-blank task manager the system's start makes: the card's wipes run
// line by line.
void HBlankTasks(QJL_FrameWork *frame) {
  if (frame->hblank) return;
  frame->hblankMem = QJL_HeapAlloc(0, QJL_TCBMgrCalcAllocSize(4), FALSE);
  frame->hblank = QJL_TCBMgrCreate(4, frame->hblankMem);
}

s16 PaFor(FX_fx32 scale) { return (s16)(FX_Inv(scale) >> 4); }
s16 SubBg2Pa() { return (s16)GXi_Reg16(GX_REG_SUB + GX_REG_BG2PA); }

// ---------------------------------------------------------------- from the field

class CardFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    // The kit's saved game, in the case's own folder and read as a loaded save.
    std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(SaveControl_Reload(GameData_GetSaveControl(Gd())), (u32)SAVE_LOAD_OK);
    UseCardArchives();
    HBlankTasks(&frame_);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    std::filesystem::remove("save.bin");
    KitFieldProcess::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  TimeSigSave *Sig() { return getTimeSigBlkAddress(GameData_GetSaveControl(Gd())); }
  void Open() {
    field_ = Enter();
    ASSERT_NE(field_, nullptr);
    call_ = {};
    call_.system = &sys_;
    call_.field = field_;
    call_.firstApp = FPL_APP_TRAINER_CARD;
    call_.argument = -1;
    call_.outcome = -1;
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&call_, GAMESYS_EVENT_HEAP));
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  // Frames until the card is up (its heap there and its wipe done).
  bool UntilCardUp() {
    for (int n = 0; n < kFrames; n++) {
      Tick();
      if (QJL_HeapStatusCheck(TRCARD_SCREEN_HEAP) && QJL_WipeIsFinished() && !PortOvl_IsLoaded(BADGEVIEW_OVERLAY)) {
        Tick();  // the screen's first frame of input
        return true;
      }
    }
    return false;
  }
  // The card process's work, and the card screen's while it runs.
  TrainerCardSysWork *SysWork() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    return p && p->funcs.init == TrainerCardSys_Init ? (TrainerCardSysWork *)p->work : nullptr;
  }
  TrainerCardWork *Card() {
    TrainerCardSysWork *w = SysWork();
    QJL_Proc *p = w && w->screens ? w->screens->current : nullptr;
    return p && p->funcs.init == TrainerCard_Init ? (TrainerCardWork *)p->work : nullptr;
  }
  // The greeting window's pixels as the card drew them.
  std::vector<u8> GreetingPixels() {
    TrainerCardWork *w = Card();
    if (!w || !w->windows[kGreetingWindow]) return {};
    const QJL_Bitmap *b = BmpWin_GetBitmap(w->windows[kGreetingWindow]);
    const u8 *p = QJL_BitmapGetPixelData(b);
    return std::vector<u8>(p, p + QJL_BitmapGetWidth(b) * QJL_BitmapGetHeight(b) / 2);
  }
  // The select's list takes keys once its fade in is over and its plates
  // are printed.
  bool UntilSelectTakesKeys() {
    for (int n = 0; n < kFrames; n++) {
      Tick();
      if (QJL_HeapStatusCheck(QMSSELECT_HEAP) && !QJL_HeapStatusCheck(QMSI_HEAP) && !QJL_FadeIsRunning()) {
        Settle();
        return true;
      }
    }
    return false;
  }
  // A key for one frame, then frames enough for the screen's answer (a
  // slide, a blink or a menu's flash) to be over.
  void Press(u32 key) {
    Tick(key);
    Settle();
  }
  void Settle() {
    for (int n = 0; n < kSettle; n++) Tick();
  }
  bool UntilEnded() {
    for (int n = 0; n < kFrames && GSYS_CheckNowEvent(&sys_); n++) Tick();
    return !GSYS_CheckNowEvent(&sys_);
  }
  Field *field_ = nullptr;
  FieldProcLinkParam call_{};
};

// Left flips the card: a frame at scale 4157, then 4157 x cos(angle) a frame
// while the angle grows by 1024 until the scale reaches its floor of 128,
// the back loaded at the turn, and back down to 4096. A held stroke of ten
// frames then draws a line of the pen's 2 x 2 stamp, and B closes: the save
// holds the packed line.
TEST_F(CardFromTheField, FlipsDrawsAStrokeAndSavesItsBits) {
  Open();
  ASSERT_TRUE(UntilCardUp());
  const u16 *base = QJL_BGSysIsScrHeapExists(6);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base[0], 1) << "the front";
  EXPECT_EQ(std::count(Sig()->signature, Sig()->signature + TIME_SIG_WORDS, 0u), (long)TIME_SIG_WORDS);

  // The scales as the flip's formula gives them, one a frame.
  std::vector<FX_fx32> expected = {4157};
  s32 angle = 0;
  for (;;) {
    FX_fx32 s = (FX_fx32)(((s64)4157 * FX_CosIdx(angle)) >> 12);
    angle = angle + 1024 > 0x4000 ? 0x4000 : angle + 1024;
    if (s <= 128) {
      expected.push_back(128);
      break;
    }
    expected.push_back(s);
  }
  const size_t turn = expected.size();
  for (int held = 0; held < 3; held++) expected.push_back(128);  // the turn's three steps
  while (angle > 0) {
    angle = angle - 1024 < 0 ? 0 : angle - 1024;
    const FX_fx32 s = (FX_fx32)(((s64)4157 * FX_CosIdx(angle)) >> 12);
    expected.push_back(angle == 0 ? 4096 : s <= 128 ? 128 : s);
  }
  Tick(KEY_LEFT);
  std::vector<s16> seen;
  bool frontBeforeTurn = false, backAtTurn = false;
  for (size_t f = 0; f < expected.size(); f++) {
    Tick();
    seen.push_back(SubBg2Pa());
    if (f == turn - 1) frontBeforeTurn = QJL_BGSysIsScrHeapExists(6)[0] == 1;
    if (f == turn) backAtTurn = QJL_BGSysIsScrHeapExists(6)[0] == 2;
  }
  for (size_t f = 0; f < expected.size(); f++) EXPECT_EQ(seen[f], PaFor(expected[f])) << "frame " << f;
  EXPECT_TRUE(frontBeforeTurn);
  EXPECT_TRUE(backAtTurn) << "the back's screen is loaded at the turn";
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(6)[0], 2);

  // The stroke: y 100, x 60 to 105 by 5 a frame, held ten frames.
  for (int i = 0; i < 10; i++) {
    m2test::TouchAt(60 + 5 * i, 100);
    Tick();
  }
  m2test::TouchAt(-1, 0);
  Tick();
  Tick(KEY_B);
  ASSERT_TRUE(UntilEnded());
  // Canvas (x - 36, y - 90): the 2 x 2 stamps from x 24 to 69 ink x 24-70 on rows 10 and 11.
  std::vector<std::pair<u32, u32>> ink;
  for (u32 x = 24; x <= 70; x++) ink.push_back({x, 10}), ink.push_back({x, 11});
  const std::vector<u8> want = PackedOf(ink);
  EXPECT_EQ(std::memcmp(Sig()->signature, want.data(), want.size()), 0);
  // Bytes 218-259 hold the line, columns 24-63 whole and 64-70 in the last pair.
  const u8 *saved = (const u8 *)Sig()->signature;
  EXPECT_EQ(saved[218], 0xFF);
  EXPECT_EQ(saved[258], 0x7F);
  EXPECT_EQ(saved[217], 0);
  EXPECT_EQ(call_.outcome, FPL_RESULT_BACK_TO_MENU);
  Leave(GSYS_GetField(&sys_));
}

// A on the front opens the badge case; its A goes back to the card, whose B
// then closes everything.
TEST_F(CardFromTheField, AOpensTheBadgeCaseAndItsAReturnsToTheCard) {
  Open();
  ASSERT_TRUE(UntilCardUp());
  Tick(KEY_A);
  bool caseUp = false;
  for (int n = 0; n < kFrames && !caseUp; n++) {
    Tick();
    caseUp = PortOvl_IsLoaded(BADGEVIEW_OVERLAY) && QJL_WipeIsFinished();
  }
  ASSERT_TRUE(caseUp) << "the badge case opened";
  Tick();
  Tick(KEY_A);
  ASSERT_TRUE(UntilCardUp()) << "the card came back";
  EXPECT_FALSE(PortOvl_IsLoaded(BADGEVIEW_OVERLAY));
  Tick(KEY_B);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(call_.outcome, FPL_RESULT_BACK_TO_MENU);
  Leave(GSYS_GetField(&sys_));
}

// The greeting request on the front opens the sentence select over the
// kit save's two greetings; the new plate opens the sentence input for
// slot 2, whose sentence (a template and a word chosen by keys) the select
// then hands back: the card comes up showing it, and the save keeps it as
// the card's greeting, which the game's beacon then carries.
TEST_F(CardFromTheField, TheGreetingWrittenForTheNewPlateShowsOnTheCard) {
  GameBeaconSys_Create(0);
  Open();
  ASSERT_TRUE(UntilCardUp());
  QMSWordSave *words = getZuvBlkAddress(GameData_GetSaveControl(Gd()));
  ASSERT_TRUE(QMSData_IsComplete(QMSWordSave_GetSentence(words, 1), 0));
  ASSERT_FALSE(QMSData_IsComplete(QMSWordSave_GetSentence(words, 2), 0)) << "slot 2 is the new plate";
  const std::vector<u8> before = GreetingPixels();
  ASSERT_FALSE(before.empty());

  m2test::TouchAt(100, 70);  // the greeting's line
  Tick();
  m2test::TouchAt(-1, 0);
  ASSERT_TRUE(UntilSelectTakesKeys());
  Press(KEY_DOWN);  // the cursor comes up on plate 0
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_A);  // the new plate skips the menu
  bool input = false;
  for (int n = 0; n < kFrames && !input; n++) Tick(), input = QJL_HeapStatusCheck(QMSI_HEAP) != 0;
  ASSERT_TRUE(input) << "the sentence input opened";
  Settle();
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);  // sentence 4 of type 0: one slot
  Press(KEY_A);
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_RIGHT);
  Press(KEY_A);  // group 3's second word
  Press(KEY_START);
  Press(KEY_A);  // decide
  for (int n = 0; n < kFrames && QJL_HeapStatusCheck(QMSI_HEAP); n++) Tick();
  ASSERT_FALSE(QJL_HeapStatusCheck(QMSI_HEAP)) << "the input ended";
  QMSData want;
  QMSData_InitWithSentence(&want, 0, 4);
  want.words[0] = 601;
  EXPECT_TRUE(QMSData_Equals(QMSWordSave_GetSentence(words, 2), &want)) << "stored in slot 2";

  // Back on the list with the cursor kept on plate 2, now a sentence: its
  // menu's use hands the slot back.
  ASSERT_TRUE(UntilSelectTakesKeys());
  Press(KEY_A);
  for (int n = 0; n < kSettle; n++) Tick();
  Press(KEY_A);  // use
  ASSERT_TRUE(UntilCardUp()) << "the card came back";
  const TrainerCardSysWork *sys = SysWork();
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->greeting.cancel, 0u);
  EXPECT_EQ(sys->greeting.sentence, QMSWordSave_GetSentence(words, 2));
  QMSData saved;
  HaloxPhrases_Get(HaloxPhrases_GetBlock(GameData_GetSaveControl(Gd())), 0, &saved);
  EXPECT_TRUE(QMSData_Equals(&saved, &want)) << "the card's greeting in the save";
  GameBeaconHaloxRecord onAir;
  GameBeacon_GetHaloxRecord(&GameBeaconSys_GetSendSlot()->beacon, &onAir);
  EXPECT_EQ(onAir.code3, want.type);
  EXPECT_EQ(onAir.code5, want.id);
  EXPECT_EQ(onAir.word1, want.words[0]);
  EXPECT_EQ(onAir.word2, want.words[1]);
  EXPECT_EQ(GameBeaconSys_GetSendSlot()->changed, 1) << "due to be pushed into the wireless beacon";
  const TrainerCardWork *card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(std::memcmp(card->card->greeting, &want, sizeof want), 0);
  for (int n = 0; n < kFrames && !QMSDraw_IsPrintEnd(card->greeting); n++) Tick();
  EXPECT_TRUE(QMSDraw_IsDrawn(card->greeting, 0));
  const std::vector<u8> after = GreetingPixels();
  EXPECT_NE(after, before) << "the greeting's window shows the new sentence";
  EXPECT_NE(std::count(after.begin(), after.end(), 0), (long)after.size());

  Tick(KEY_B);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(call_.outcome, FPL_RESULT_BACK_TO_MENU);
  Leave(GSYS_GetField(&sys_));
}

// ---------------------------------------------------------------- the screen alone

class CardScreen : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    UseCardArchives();
    HBlankTasks(&frame_);
    m2test::TouchAt(-1, 0);
    m2test::HoldKeys(0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    m2test::gSounds.clear();
    GameSystemTest::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  TimeSigSave *Sig() { return getTimeSigBlkAddress(GameData_GetSaveControl(Gd())); }
  void Start(const m2kit::CardFields &f, bool editable, bool touch = false, s32 first = 0) {
    record_ = m2kit::TrainerCardRecord(f);
    param_ = {};
    param_.card = param_.card2 = (TrainerCardData *)record_.data();
    param_.gameData = Gd();
    param_.editable = editable ? 1 : 0;
    param_.first = (u32)first;
    GCTX_HIDSetUsingTouch(touch);
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &TRCARD_SCREEN_PROC_FUNCTIONS, &param_);
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return on;
  }
  TrainerCardWork *Work() { return mgr_->current ? (TrainerCardWork *)mgr_->current->work : nullptr; }
  bool UntilInput() {
    for (int n = 0; n < kFrames; n++) {
      if (!Frame()) return false;
      if (Work() && Work()->seq == TRCARD_SEQ_INPUT) return true;
    }
    return false;
  }
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  bool UntilEnded() {
    for (int n = 0; n < kFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  void Close() {
    m2test::TouchAt(-1, 0);
    Frame(KEY_B);
    EXPECT_TRUE(UntilEnded());
  }
  m2kit::CardFields Own(bool female = false) {
    m2kit::CardFields f;
    f.flags = (u8)((u32)TRCARD_FLAG_EDITABLE | (female ? (u32)TRCARD_FLAG_FEMALE : 0u));
    f.appearance = female ? 8 : 0;
    f.name = {'R', 'e', 'd', 0xFFFF};
    return f;
  }
  std::vector<u8> record_;
  TrainerCardParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// Cards from another machine: whatever their fields hold, the screen comes
// up, shows the stored time (the pointer left by the sender is never
// followed) and writes nothing into this machine's save.
TEST_F(CardScreen, ACraftedReceivedCardIsShownBoundedAndWritesNothingBack) {
  struct Case {
    const char *name;
    u8 stars, appearance;
    u32 personality;
    u8 edition;
  } cases[] = {
      {"all past their ranges", 9, 200, 40, 23},
      {"an unknown edition", 3, 15, 24, 99},
      {"a female appearance past the rows", 255, 16, 0xFFFFFFFF, 22},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(Sig(), 0x5A, sizeof(TimeSigSave));
    const TimeSigSave before = *Sig();
    const u8 viewBefore = PlayerInfo_GetUnionView(GetGameDataPlayerInfo(Gd()));
    m2kit::CardFields f;
    f.edition = c.edition;
    f.flags = (u8)((u32)TRCARD_FLAG_RECEIVED | (u32)TRCARD_FLAG_OTHER_PLAYER | (u32)TRCARD_FLAG_LIVE | (u32)TRCARD_FLAG_SIGNED);
    f.stars = c.stars;
    f.appearance = c.appearance;
    f.personality = c.personality;
    f.playTime = 0x41414141;
    f.hours = 321, f.minutes = 54;
    f.name = std::vector<u16>(8, 'A');  // no terminator
    f.avenue = std::vector<u16>(21, 'B');
    f.rowFlags = f.extraRowFlags = 0xFFFFFFFF;
    f.greeting[0] = 0x7777;  // no such sentence type
    f.medalCount = 3, f.medalRank = 200;
    f.signature = std::vector<u8>(TRSIGN_PACKED_BYTES, 0xA5);
    Start(f, false, true);
    ASSERT_TRUE(UntilInput());
    const TrainerCardData *card = Work()->card;
    u32 hours = 0, minutes = 0;
    TrainerCard_PlayTime(card, &hours, &minutes);
    EXPECT_EQ(hours, 321u);
    EXPECT_EQ(minutes, 54u);
    EXPECT_LE(TrainerCard_GetStars(card), 5u);
    EXPECT_LT(TrainerCard_GetAppearance(card), 16u);
    EXPECT_LT(Work()->personality, 25u);
    EXPECT_EQ(Work()->rowCount, 24);
    // The signature zones are ignored: a stroke draws nothing.
    for (int i = 0; i < 4; i++) m2test::TouchAt(60 + 10 * i, 100), Frame();
    m2test::TouchAt(-1, 0);
    Frame();
    Tap(215, 15);  // zone 3 of another player's card is the star: the medal viewer
    EXPECT_TRUE(UntilEnded());
    EXPECT_EQ(param_.answer, (u32)TRCARD_ANSWER_MEDALS);
    EXPECT_EQ(std::memcmp(Sig(), &before, sizeof before), 0) << "nothing written back";
    EXPECT_EQ(PlayerInfo_GetUnionView(GetGameDataPlayerInfo(Gd())), viewBefore);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

TEST_F(CardScreen, BoundedReadingsAndTheRankStar) {
  struct Case {
    u8 edition, rank, stars, view, flags;
    u32 personality;
    u32 shownRank, shownStars, shownView, shownPersonality;
  } cases[] = {
      {22, 5, 5, 7, 0, 24, 5, 5, 7, 24},
      {23, 5, 6, 16, TRCARD_FLAG_FEMALE, 25, 4, 5, 8, 0},
      {23, 3, 0, 200, 0, 40, 3, 0, 0, 0},
      {20, 4, 9, 15, TRCARD_FLAG_FEMALE, 0, 5, 5, 15, 0},
  };
  for (const Case &c : cases) {
    m2kit::CardFields f;
    f.edition = c.edition, f.medalRank = c.rank, f.stars = c.stars, f.appearance = c.view, f.flags = c.flags;
    f.personality = c.personality;
    const std::vector<u8> r = m2kit::TrainerCardRecord(f);
    const TrainerCardData *card = (const TrainerCardData *)r.data();
    EXPECT_EQ(TrainerCard_RankShown(card), c.shownRank) << (int)c.edition;
    EXPECT_EQ(TrainerCard_GetStars(card), c.shownStars);
    EXPECT_EQ(TrainerCard_GetAppearance(card), c.shownView);
    EXPECT_EQ(TrainerCard_GetPersonality(card), c.shownPersonality);
  }
  // A male card cycles appearances 0-7, a female one 8-15.
  for (bool female : {false, true}) {
    u32 id = female ? 8 : 0;
    std::vector<u32> cycle;
    for (int i = 0; i < 9; i++) cycle.push_back(id), id = TrainerCard_NextAppearance(id, female);
    const u32 first = female ? 8 : 0;
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(cycle[i], first + i);
    EXPECT_EQ(cycle[8], first);
  }
}

// The star: rank 5 plays entry 5 on an edition 22 card and entry 4 on an
// edition 23 card; with no medals it is hidden and its zone does nothing.
TEST_F(CardScreen, TheRankStarShowsByEditionAndOnlyWithMedals) {
  struct Case {
    u8 edition;
    u16 medals;
    s32 rank;
    bool shown;
  } cases[] = {{22, 4, 5, true}, {23, 4, 4, true}, {23, 0, 0, false}};
  for (const Case &c : cases) {
    m2kit::CardFields f = Own();
    f.edition = c.edition, f.medalCount = c.medals, f.medalRank = 5;
    Start(f, true, true);
    ASSERT_TRUE(UntilInput());
    EXPECT_EQ((Work()->flags & 1) != 0, c.shown) << (int)c.edition;
    if (c.shown) {
      EXPECT_EQ(Work()->rank, c.rank);
    }
    Tap(215, 15);  // the star
    if (c.shown) {
      EXPECT_TRUE(UntilEnded());
      EXPECT_EQ(param_.answer, (u32)TRCARD_ANSWER_MEDALS);
    } else {
      EXPECT_EQ(Work()->seq, TRCARD_SEQ_INPUT);
      Close();
    }
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// Touching the personality line 25 times comes round to the start; the
// appearance line turns a female card through 8-15. Both reach the save
// on an editable card.
TEST_F(CardScreen, PersonalityAndAppearanceCycleAndAreSaved) {
  m2kit::CardFields f = Own(true);
  f.personality = 23;
  Start(f, true, true);
  ASSERT_TRUE(UntilInput());
  Tap(60, 45);
  EXPECT_EQ(Work()->personality, 24u);
  Tap(60, 45);
  EXPECT_EQ(Work()->personality, 0u) << "after 24 comes 0";
  for (int i = 0; i < 3; i++) Tap(60, 45);
  std::vector<u32> views;
  for (int i = 0; i < 9; i++) {
    Tap(60, 30);
    views.push_back(Work()->card->unionView);
  }
  EXPECT_EQ(views[0], 9u);
  EXPECT_EQ(views[6], 15u);
  EXPECT_EQ(views[7], 8u);
  Close();
  EXPECT_EQ(TimeSigSave_GetPersonality(Sig()), 3u);
  EXPECT_TRUE(TimeSigSave_IsUnionViewChanged(Sig()));
  EXPECT_EQ(PlayerInfo_GetUnionView(GetGameDataPlayerInfo(Gd())), 9u);
}

// In touch mode a key is ignored while the screen is touched; once the touch
// is lifted the same key switches to keys and acts in that frame.
TEST_F(CardScreen, TouchAgainstKeysInOneFrame) {
  Start(Own(), true, true);
  ASSERT_TRUE(UntilInput());
  m2test::TouchAt(130, 120);  // nothing there on the front
  Frame(KEY_B);
  EXPECT_EQ(Work()->seq, TRCARD_SEQ_INPUT);
  EXPECT_EQ(Work()->touchMode, 1);
  Frame();
  m2test::TouchAt(-1, 0);
  Frame(KEY_B);
  EXPECT_EQ(Work()->touchMode, 0);
  EXPECT_EQ(Work()->seq, TRCARD_SEQ_BACK);
  EXPECT_TRUE(UntilEnded());
}

// A locked own card keeps its signature (written back as it was) but no
// appearance, personality or animation change reaches the save.
TEST_F(CardScreen, ALockedCardWritesOnlyItsSignature) {
  m2kit::CardFields f;
  f.flags = TRCARD_FLAG_SIGNED;
  f.personality = 3;
  f.signature = std::vector<u8>(TRSIGN_PACKED_BYTES, 0);
  f.signature[5] = 0x81;
  TimeSigSave_SetPersonality(Sig(), 7);
  Start(f, false, true, 2);
  ASSERT_TRUE(UntilInput());
  EXPECT_EQ(Work()->side, 1) << "opened on the back";
  EXPECT_EQ(param_.first, 0u);
  for (int i = 0; i < 4; i++) m2test::TouchAt(60 + 10 * i, 100), Frame();  // no drawing on a locked card
  Close();
  const u8 *saved = (const u8 *)TimeSigSave_GetSignature(Sig());
  EXPECT_EQ(saved[5], 0x81);
  EXPECT_EQ(saved[6], 0);
  EXPECT_EQ(TimeSigSave_GetPersonality(Sig()), 7u);
  EXPECT_FALSE(TimeSigSave_IsUnionViewChanged(Sig()));
}

// A single tap draws nothing; a stroke that leaves the release area stops
// until a new press inside the drawing area.
TEST_F(CardScreen, TapsAndStrokesLeavingTheReleaseArea) {
  Start(Own(), true, true, 2);
  ASSERT_TRUE(UntilInput());
  Tap(100, 120);
  for (u32 i = 0; i < TRSIGN_CANVAS_BYTES; i++) ASSERT_EQ(Work()->canvas[i], 0) << i;
  m2test::TouchAt(60, 100), Frame();
  m2test::TouchAt(70, 100), Frame();
  EXPECT_EQ(Work()->canvas[CanvasByte(30, 10)], TRSIGN_INK);
  m2test::TouchAt(70, 170), Frame();   // out of the release area
  m2test::TouchAt(120, 100), Frame();  // back inside, still held
  m2test::TouchAt(130, 100), Frame();
  EXPECT_EQ(Work()->canvas[CanvasByte(90, 10)], 0) << "no ink after leaving";
  m2test::TouchAt(-1, 0), Frame();
  m2test::TouchAt(120, 100), Frame();
  m2test::TouchAt(130, 100), Frame();
  EXPECT_EQ(Work()->canvas[CanvasByte(90, 10)], TRSIGN_INK) << "a new press draws again";
  Close();
}

// ---------------------------------------------------------------- the signature

TEST(TrainerCardSignature, PackAndUnpackKeepInkAndReadOddBytesAsInk) {
  std::vector<u8> canvas(TRSIGN_CANVAS_BYTES, 0), packed(TRSIGN_PACKED_BYTES), back(TRSIGN_CANVAS_BYTES);
  for (u32 i = 0; i < TRSIGN_CANVAS_BYTES; i += 7) canvas[i] = TRSIGN_INK;
  TrSign_Pack(canvas.data(), packed.data());
  TrSign_Unpack(packed.data(), back.data());
  EXPECT_EQ(back, canvas);
  for (u8 odd : {1, 3, 0x81, 0xFF}) {
    std::vector<u8> c(TRSIGN_CANVAS_BYTES, 2);  // even bytes are background
    c[9] = odd;
    TrSign_Pack(c.data(), packed.data());
    EXPECT_EQ(packed[1], 0x02) << (int)odd;
    TrSign_Unpack(packed.data(), back.data());
    EXPECT_EQ(back[9], TRSIGN_INK);
    EXPECT_EQ(back[8], 0);
  }
}

// Lines at and past each edge stamp only the canvas's own pixels, and the
// zoomed half keeps to its side of x 96.
TEST(TrainerCardSignature, StrokesAtTheEdgesAndAcrossTheZoomedHalf) {
  const u8 stamp[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  struct Case {
    const char *name;
    s32 x0, y0, x1, y1;
    BOOL zoomed;
    s32 half;
    u32 stamps;
  } cases[] = {
      {"left edge", -3, 0, -3, 63, FALSE, 0, 64},  {"right edge", 190, -5, 190, 70, FALSE, 0, 76},
      {"top edge", -10, -3, 200, -3, FALSE, 0, 211}, {"bottom edge", 0, 62, 191, 62, FALSE, 0, 192},
      {"far outside", -100, -100, -50, -60, FALSE, 0, 51}, {"across x 96, left half", 80, 20, 110, 20, TRUE, 0, 31},
      {"across x 96, right half", 80, 20, 110, 20, TRUE, 1, 31},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> canvas(TRSIGN_CANVAS_BYTES, 0);
    EXPECT_EQ(TrSign_Line(canvas.data(), c.x0, c.y0, c.x1, c.y1, stamp, c.zoomed, c.half), c.stamps);
    for (s32 y = 0; y < 64; y++)
      for (s32 x = 0; x < 192; x++) {
        bool inside = false;
        // Whether some stamp of the line covers (x, y).
        const s32 minX = std::min(c.x0, c.x1), maxX = std::max(c.x0, c.x1) + 3;
        const s32 minY = std::min(c.y0, c.y1), maxY = std::max(c.y0, c.y1) + 3;
        inside = x >= minX && x <= maxX && y >= minY && y <= maxY;
        if (c.zoomed) inside = inside && (c.half == 0 ? x < 96 : x >= 96);
        if (!inside) {
          ASSERT_EQ(canvas[CanvasByte((u32)x, (u32)y)], 0) << x << "," << y;
        }
      }
    if (c.zoomed) {
      EXPECT_EQ(canvas[CanvasByte(c.half == 0 ? 95 : 96, 20)], TRSIGN_INK);
    }
  }
}

// ---------------------------------------------------------------- the badge case

TEST(BadgeCasePolish, ElapsedWholeHoursAgeThePolishButAClockSetBackDoesNot) {
  struct Case {
    const char *name;
    s64 stored, now;
    s32 before, after;
  } cases[] = {
      {"ten hours", 1000, 1000 + 10 * 3600, 240, 220},
      {"a clock set back", 50000, 1000, 240, 240},
      {"just under an hour", 0, 3599, 240, 240},
      {"long ago", 0, 500LL * 3600, 240, 0},
      {"far in the past, no wrap", 0, 0x7FFFFFFFFFFLL, 240, 0},
  };
  for (const Case &c : cases) {
    s32 polish[BADGEVIEW_BADGES];
    for (s32 &p : polish) p = c.before;
    BadgeView_AgePolish(polish, c.stored, c.now);
    EXPECT_EQ(polish[0], c.after) << c.name;
    EXPECT_EQ(polish[7], c.after) << c.name;
  }
}

TEST(BadgeCaseMover, StepsInHundredthsAndStopsAtItsEnd) {
  BadgeViewMover m{};
  BadgeViewMover_Start(&m, -192, 0, 8);
  std::vector<s32> v;
  for (int i = 0; i < 9; i++) v.push_back(BadgeViewMover_Update(&m));
  EXPECT_EQ(v[0], -168);
  EXPECT_EQ(v[7], 0);
  EXPECT_EQ(v[8], 0);
  EXPECT_TRUE(m.flags & 2);
  BadgeViewMover idle{};
  BadgeViewMover_Start(&idle, 5, 10, 0);  // no frames: nothing changes
  EXPECT_EQ(idle.flags, 0);
}

class BadgeCase : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    UseCardArchives();
    HBlankTasks(&frame_);
    m2test::TouchAt(-1, 0);
    m2test::HoldKeys(0);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    GameSystemTest::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  TimeSigSave *Sig() { return getTimeSigBlkAddress(GameData_GetSaveControl(Gd())); }
  void Start() {
    param_ = {};
    param_.gameData = Gd();
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &BADGE_VIEW_PROC_FUNCTIONS, &param_);
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return on;
  }
  BadgeViewWork *Work() { return mgr_->current ? (BadgeViewWork *)mgr_->current->work : nullptr; }
  bool UntilMain() {
    for (int n = 0; n < kFrames; n++) {
      if (!Frame()) return false;
      if (Work() && Work()->seq == BADGEVIEW_SEQ_MAIN) return true;
    }
    return false;
  }
  bool UntilSettled() {
    for (int n = 0; n < kFrames; n++) {
      Frame();
      if (Work()->move == 10000) return true;
    }
    return false;
  }
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  bool UntilEnded() {
    for (int n = 0; n < kFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  TrainerCardParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// Three plates shown of eight; a badge opens its panel with one slide, a
// second badge replaces the text at once, B closes the panel and then the
// case; leaving stores the time and the aged polish.
TEST_F(BadgeCase, ThreePlatesAPanelAndBClosingItBeforeTheCase) {
  TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(Gd()));
  for (u32 b : {0u, 1u, 4u}) addBadge(info, b);
  for (u32 b = 0; b < 8; b++) TimeSigSave_SetBadgePolish(Sig(), b, 240);
  // Stored ten hours before the cached clock.
  RTC_Date d;
  RTC_Time t;
  RTC_GetCachedDateTime(&d, &t);
  const s64 now = RTC_ConvertDateTimeToSecond(&d, &t);
  const s64 then = now - 10 * 3600;
  saveSecondsTime(Sig(), (u32)(u64)then, (u32)((u64)then >> 32));
  Start();
  ASSERT_TRUE(UntilMain());
  u32 shown = 0;
  for (u32 b = 0; b < 8; b++) shown += Work()->obtained[b];
  EXPECT_EQ(shown, 3u);
  EXPECT_EQ(Work()->polish[0], 220);
  Tap(30, 30);  // badge 0
  EXPECT_EQ(Work()->touch, (s32)BADGEVIEW_TOUCH_BADGE);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(Work()->panelY, 0);
  Tap(95, 30);  // badge 1: the text at once, no new slide
  EXPECT_EQ(Work()->badge, 1);
  EXPECT_EQ(Work()->move, 10000);
  Tap(160, 30);  // badge 2 is not obtained: nothing
  EXPECT_EQ(Work()->badge, 1);
  Frame(KEY_B);  // B closes the panel, not the case
  EXPECT_EQ(Work()->touch, (s32)BADGEVIEW_TOUCH_NONE);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(Work()->seq, BADGEVIEW_SEQ_MAIN);
  Frame(KEY_B);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(param_.answer, 0u);
  EXPECT_EQ(param_.out, 0u);
  EXPECT_EQ(TimeSigSave_GetBadgePolish(Sig(), 0), 220u);
  EXPECT_EQ(loadSecondsTime(Sig()), now);
}

// With no badge the badge zones do nothing, a leader's place opens the
// leader panel without a model, and the panel's area closes it.
TEST_F(BadgeCase, WithoutBadgesOnlyTheLeadersPanelOpens) {
  Start();
  ASSERT_TRUE(UntilMain());
  Tap(30, 30);
  EXPECT_EQ(Work()->touch, (s32)BADGEVIEW_TOUCH_NONE);
  Tap(30, 105);  // leader 0
  EXPECT_EQ(Work()->touch, (s32)BADGEVIEW_TOUCH_LEADER);
  EXPECT_FALSE(Work()->flags & BADGEVIEW_FLAG_MODEL);
  ASSERT_TRUE(UntilSettled());
  EXPECT_FALSE(Work()->flags & BADGEVIEW_FLAG_PALETTE);
  Tap(100, 150);  // the panel's area
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(Work()->touch, (s32)BADGEVIEW_TOUCH_NONE);
  Frame(KEY_X);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(param_.out, 1u);
}

}  // namespace trainer_card_screen_test
