// The mail tool's records and the mail writer: what the records carry, what
// a saved mail from outside becomes, when a mail counts as finished, and
// the writer run by keys through its real mail screen and sentence input.
// The mailbox run by keys over a saved mailbox block: its pages, reading,
// erasing (the stationery back to the bag, or not when the bag is full),
// giving through the real party list, and what a damaged block lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_mail_record.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "script_builder.h"

#include "m2/bag_save.h"
#include "m2/cl_act.h"
#include "m2/mailbox.h"
#include "m2/scrcmd_proc.h"
#include "m2/vosk_list.h"
#include "m2/vsk_data.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_system.h"
#include "m2/script_event.h"
#include "m2/game_data.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/g2d_io.h"
#include "m2/palette_fade.h"
#include "m2/win_frame.h"
#include "m2/key.h"
#include "m2/qms_draw.h"
#include "m2/mail.h"
#include "m2/mail_sys.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace mail_sys_test {

using namespace QZ_NS;

constexpr u32 kMailField = 167;
constexpr int kFrames = 900;

MailData Mail(const m2kit::MailBytes &b) {
  MailData m;
  std::memcpy(&m, b.data(), sizeof m);
  return m;
}

// Whether layer `layer`'s characters from `tile` hold member `member` of the
// message-box archive, and whether `colours` are its first palette's.
bool MailFrameCharsAt(u32 layer, u32 tile, u32 member) {
  G2dCharacterData *c = nullptr;
  void *file = QJL_G2DIOReadBGVCGR(SYSMSGBOX_ARCHIVE, member, FALSE, &c, 0);
  const u8 *at = (const u8 *)QJL_BGSysGetBGCharAddress(layer);
  const bool same = file && c && at && std::memcmp(at + tile * 32, c->pRawData, c->szByte) == 0;
  if (file) QJL_HeapFree(file);
  return same;
}
bool MailFramePaletteIs(const u16 *colours, u32 member) {
  G2dPaletteData *p = nullptr;
  void *file = QJL_G2DIOReadVCLR(SYSMSGBOX_ARCHIVE, member, &p, 0);
  const bool same = file && p && std::memcmp(colours, p->pRawData, 32) == 0;
  if (file) QJL_HeapFree(file);
  return same;
}

class MailTool : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/1/5/3", "a/0/2/3", "a/0/4/2", "a/0/0/7", "a/0/0/5", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    GCTX_HIDSetUsingTouch(FALSE);
    gd_ = GSYS_GetGameData(&sys_);
    PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    CreatureGameSystemTest::TearDown();
  }
  PartyVsk *Creature() { return VoskParty_GetVsk(GameData_GetParty(gd_), 0); }
  MailData Held() {
    MailData m;
    VoskParty_GetParam(Creature(), kMailField, &m);
    return m;
  }
  u32 MailsWritten() {
    return RecordGet((RecordBlock *)GameData_GetRecords(gd_), MAIL_PLAY_RECORD);
  }

  // The writer under a process manager of its own, one game frame at a time.
  void Start(MailToolParam *p) {
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &MAILSYS_PROC_FUNCTIONS, p);
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return on;
  }
  MailSysWork *Writer() { return mgr_ && mgr_->current ? (MailSysWork *)mgr_->current->work : nullptr; }
  QJL_Proc *Child() {
    MailSysWork *w = Writer();
    return w && w->procs ? w->procs->current : nullptr;
  }
  MailSysScreen *Screen() {
    QJL_Proc *c = Child();
    return c && c->funcs.main == MailSys_EditMain ? (MailSysScreen *)c->work : nullptr;
  }
  QMSInputWork *Input() {
    QJL_Proc *c = Child();
    if (!c || c->funcs.main != QMSInput_Main || !c->work) return nullptr;
    QMSInputWork *w = (QMSInputWork *)c->work;
    return w->mainProc && !w->subProc ? w : nullptr;
  }
  bool Until(const std::function<bool()> &done) {
    for (int f = 0; f < kFrames; f++) {
      if (done()) return true;
      if (!Frame()) return done();
    }
    return done();
  }
  // The mail screen taking keys in its phase.
  bool ScreenReady() { return Until([&] { return Screen() && Screen()->state == 3; }); }
  // A key on the mail screen, then frames until it takes keys again or
  // has closed.
  void PressScreen(u32 key) {
    Frame(key);
    Frame();
  }
  // A key in the sentence input, then frames until its view is idle.
  void PressInput(u32 key) {
    Frame(key);
    for (int f = 0, idle = 0; f < kFrames && idle < 4; f++) {
      Frame();
      QJL_Proc *c = Child();
      const bool input = c && c->funcs.main == QMSInput_Main && c->work;
      const QMSInputWork *w = input ? (QMSInputWork *)c->work : nullptr;
      const bool busy = w && (w->subProc || !QMSIView_WaitCommandAll(w->view));
      idle = busy ? 0 : idle + 1;
    }
  }
  bool RunOut() {
    for (int f = 0; f < kFrames; f++)
      if (!Frame()) return true;
    return false;
  }
  // Whether anything was printed into the screen's window `i`.
  bool Inked(u32 i) {
    BmpWin *w = Screen()->windows[i];
    const QJL_Bitmap *b = w ? BmpWin_GetBitmap(w) : nullptr;
    if (!b) return false;
    const u8 *px = QJL_BitmapGetPixelData(b);
    for (u32 n = 0; n < QJL_BitmapCalcPixelDataSize(b); n++)
      if (px[n]) return true;
    return false;
  }

  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
};

TEST_F(MailTool, TheRecordsCarryTheMailTheirCallerAsksFor) {
  PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  MailToolParam *write = MailTool_CreateWriteParam(gd_, MAIL_SOURCE_FIELD, 3, 7, 4);
  EXPECT_EQ(write->mode, MAIL_MODE_WRITE);
  EXPECT_EQ(write->source, (u32)MAIL_SOURCE_FIELD);
  EXPECT_EQ(write->partyPos, 3);
  EXPECT_EQ(write->design, 7);
  EXPECT_EQ(write->written, 0u);
  EXPECT_EQ(write->mailBox, MailBox_GetFromGameData(gd_));
  EXPECT_EQ(write->mail->design, (u8)MAIL_DESIGN_NONE) << "the design comes with the finished write";
  EXPECT_EQ(write->mail->trainerId, getIDAsUInt(player));
  EXPECT_EQ(0, std::memcmp(write->mail->name, GetPlayerName(player), sizeof write->mail->name));
  EXPECT_FALSE(MailTool_GiveMail(write, Creature())) << "an unwritten mail is not given";
  MailTool_FreeParam(write);

  const m2kit::MailBytes held = m2kit::KitMail(4, 77, 1, {1, 2}, 0x0123);
  VoskParty_SetParam(Creature(), kMailField, held.data());
  MailToolParam *view = MailTool_CreateVoskelViewParam(gd_, Creature(), 4);
  EXPECT_EQ(view->mode, MAIL_MODE_VIEW);
  EXPECT_EQ(0, std::memcmp(view->mail, held.data(), sizeof(MailData)));
  MailTool_FreeParam(view);

  MailToolParam *item = MailTool_CreateItemViewParam(gd_, 9, 4);
  EXPECT_EQ(item->mail->design, 9);
  EXPECT_FALSE(QMSData_IsNotEmpty((const QMSData *)item->mail->sentences[0]));
  MailTool_FreeParam(item);
  EXPECT_EQ(MailTool_IsWritten(nullptr), 0u);
}

// A saved mail is outside input: a design past the stationery shows as
// design 0, and words past the tables are only drawn empty.
TEST_F(MailTool, AMailFromOutsideIsReadWithinItsTables) {
  MailToolParam *item = MailTool_CreateItemViewParam(gd_, 200, 4);
  EXPECT_EQ(item->mail->design, 0);
  MailTool_FreeParam(item);

  m2kit::MailBytes bad = m2kit::KitMail(40, 5, 0, {1}, 0x7FF0);
  bad[32 + 4] = 0xF0, bad[32 + 5] = 0x7F;  // sentence 0's word past the words
  VoskParty_SetParam(Creature(), kMailField, bad.data());
  MailToolParam *view = MailTool_CreateVoskelViewParam(gd_, Creature(), 4);
  Start(view);
  ASSERT_TRUE(ScreenReady());
  EXPECT_EQ(Screen()->edit->design, 0) << "design 40 is shown as design 0";
  EXPECT_EQ(Screen()->buttons[0], nullptr) << "a view has no buttons";
  for (int f = 0; f < 30; f++) Frame();
  EXPECT_TRUE(Inked(5)) << "the writer's name";
  PressScreen(KEY_B);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(view->written, 0u);
  MailTool_FreeParam(view);
}

TEST_F(MailTool, AMailIsFinishedOnceItsPresetsAreFilledAndSomethingIsWritten) {
  struct Case {
    u8 design;
    std::vector<QMSData> sentences;
    bool incomplete;
  };
  const QMSData none = {0xFFFF, 0, {0xFFFF, 0xFFFF}};
  const QMSData free1 = {0, 0, {0xFFFF, 0xFFFF}};
  const QMSData p1 = {5, 1, {0xFFFF, 0xFFFF}}, p1done = {5, 1, {12, 0xFFFF}};
  const QMSData p2half = {5, 2, {12, 0xFFFF}}, p2done = {5, 2, {12, 13}};
  const QMSData p4done = {5, 4, {14, 0xFFFF}};
  const Case cases[] = {
      {0, {none, none, none}, true},                // nothing written
      {0, {none, free1, none}, false},              // one free sentence
      {4, {p1done, p2done, none}, true},            // presets full, no free one
      {4, {p1done, p2half, free1}, true},           // a blank left in a preset
      {4, {p1done, p2done, free1}, false},
      {2, {p1done, p2done, none}, false},           // the third preset has no word
      {3, {p1done, p2done, p4done}, false},         // three presets need no free one
      {3, {p1, p2done, p4done}, true},
      {5, {none, none, none}, false},               // word-less presets
  };
  for (const Case &c : cases) {
    MailSysEdit e{};
    e.design = c.design;
    for (u32 i = 0; i < 3; i++) e.sentences[i] = c.sentences[i];
    MailSys_InitPresets(&e);
    EXPECT_EQ(MailSys_IsIncomplete(&e, 4), c.incomplete) << "design " << (int)c.design;
  }
  // The presets fill empty sentences only; the flags follow the design.
  MailSysEdit e{};
  e.design = 4;
  e.sentences[0] = none, e.sentences[1] = free1, e.sentences[2] = none;
  MailSys_InitPresets(&e);
  EXPECT_EQ(e.sentences[0].type, 5);
  EXPECT_EQ(e.sentences[0].id, 1);
  EXPECT_EQ(e.sentences[1].type, 0) << "a written sentence keeps its place";
  EXPECT_EQ(e.presetFlags[0] + 2 * e.presetFlags[1] + 4 * e.presetFlags[2], 3);
}

// B always asks whether to stop; yes leaves the mail unwritten.
TEST_F(MailTool, QuittingTheWriteLeavesNothingWritten) {
  MailToolParam *p = MailTool_CreateWriteParam(gd_, MAIL_SOURCE_FIELD, 0, 2, 4);
  Start(p);
  ASSERT_TRUE(ScreenReady());
  ASSERT_NE(Screen()->buttons[0], nullptr) << "a write has its two buttons";
  for (int f = 0; f < 30; f++) Frame();
  EXPECT_FALSE(Inked(5)) << "no name while writing";
  EXPECT_FALSE(Inked(4)) << "no stamp word yet";
  EXPECT_TRUE(Inked(1)) << "design 2's preset sentence";
  EXPECT_FALSE(QMSDraw_IsDrawn(Screen()->qmsDraw, 3));
  PressScreen(KEY_DOWN);
  PressScreen(KEY_B);
  EXPECT_EQ(Screen()->phase, 3u);
  EXPECT_EQ(Screen()->cursor, MAIL_CURSOR_QUIT);
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->menu; }));
  PressScreen(KEY_A);  // yes
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(p->written, 0u);
  EXPECT_FALSE(MailTool_GiveMail(p, Creature()));
  EXPECT_EQ(MailsWritten(), 0u);
  MailTool_FreeParam(p);
}

// Finish on an empty mail only notices; a cancelled sentence input changes
// nothing and brings the screen back on the same item.
TEST_F(MailTool, AnIncompleteFinishAndACancelledInputChangeNothing) {
  MailToolParam *p = MailTool_CreateWriteParam(gd_, MAIL_SOURCE_FIELD, 0, 0, 4);
  Start(p);
  ASSERT_TRUE(ScreenReady());
  PressScreen(KEY_START);
  EXPECT_EQ(Screen()->cursor, MAIL_CURSOR_FINISH);
  PressScreen(KEY_A);
  EXPECT_EQ(Screen()->phase, 2u) << "the notice";
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->subStep == 2 && MailView_IsMessageDone(Screen()); }));
  PressScreen(KEY_A);
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->phase == 1; }));

  for (int n = 0; n < 3; n++) PressScreen(KEY_UP);  // from the finish button to sentence 1
  EXPECT_EQ(Screen()->cursor, 1);
  PressScreen(KEY_A);
  ASSERT_TRUE(Until([&] { return Input() != nullptr; })) << "the sentence input opens";
  EXPECT_EQ(Input()->inputMode, (u32)QMSI_MODE_SENTENCE);
  PressInput(KEY_B);
  ASSERT_TRUE(ScreenReady()) << "the mail screen again";
  EXPECT_EQ(Screen()->cursor, 1);
  EXPECT_FALSE(QMSData_IsNotEmpty(&Screen()->edit->sentences[1]));
  PressScreen(KEY_B);
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->menu; }));
  PressScreen(KEY_A);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(p->written, 0u);
  MailTool_FreeParam(p);
}

// A key in touch mode only brings key mode back; the next one acts. A touch
// on a sentence's rectangle opens the input for it.
TEST_F(MailTool, TouchAndKeysShareTheScreen) {
  MailToolParam *p = MailTool_CreateWriteParam(gd_, MAIL_SOURCE_FIELD, 0, 0, 4);
  Start(p);
  ASSERT_TRUE(ScreenReady());
  m2test::TouchAt(4, 4);  // outside every rectangle
  Frame();
  m2test::TouchAt(-1, 0);
  Frame();
  ASSERT_TRUE(Screen()->touchMode);
  PressScreen(KEY_DOWN);
  EXPECT_FALSE(Screen()->touchMode);
  EXPECT_EQ(Screen()->cursor, 0) << "the switching key does nothing more";
  PressScreen(KEY_DOWN);
  EXPECT_EQ(Screen()->cursor, 1);
  m2test::TouchAt(100, 110);  // sentence 2
  Frame();
  m2test::TouchAt(-1, 0);
  ASSERT_TRUE(Until([&] { return Input() != nullptr; }));
  EXPECT_EQ(Writer()->edit->item, 2);
  PressInput(KEY_B);
  ASSERT_TRUE(ScreenReady());
  EXPECT_EQ(Screen()->cursor, 2);
  PressScreen(KEY_B);
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->menu; }));
  PressScreen(KEY_A);
  EXPECT_TRUE(RunOut());
  MailTool_FreeParam(p);
}

// The message window's two frame styles: their characters on layer 0 from 1
// and 13 and their palettes as fade palettes 4 and 6, beside the design's.
TEST_F(MailTool, TheScreenCarriesTheMessageBoxFrames) {
  MailToolParam *p = MailTool_CreateWriteParam(gd_, MAIL_SOURCE_FIELD, 0, 0, 4);
  Start(p);
  ASSERT_TRUE(ScreenReady());
  EXPECT_TRUE(MailFrameCharsAt(0, 1, 8));
  EXPECT_TRUE(MailFrameCharsAt(0, 13, 10));
  const u16 *fade = PaletteFade_GetUnfadedBuffer(Screen()->fade, 0);
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(MailFramePaletteIs(fade + 64, GetSysMsgBoxPaletteDatID(0)));
  EXPECT_TRUE(MailFramePaletteIs(fade + 96, GetSysMsgBoxPaletteDatID(1)));
  EXPECT_FALSE(MailFramePaletteIs(fade + 64, GetSysMsgBoxPaletteDatID(1))) << "the styles' palettes differ";
  PressScreen(KEY_B);  // the quit question shows in the framed window
  ASSERT_TRUE(Until([&] { return Screen() && Screen()->menu; }));
  EXPECT_TRUE(MailFrameCharsAt(0, 1, 8)) << "nothing drawn over the frame";
  PressScreen(KEY_A);
  EXPECT_TRUE(RunOut());
  MailTool_FreeParam(p);
}

// The sentence drawer's sprites show: objects are on for both screens in
// the view and in the write.
TEST_F(MailTool, TheMailScreensShowTheirObjects) {
  GameData *gd = gd_;
  for (bool write : {false, true}) {
    SCOPED_TRACE(write);
    MailToolParam *p = write ? MailTool_CreateWriteParam(gd, MAIL_SOURCE_FIELD, 0, 2, 4)
                             : MailTool_CreateItemViewParam(gd, 2, 4);
    Start(p);
    ASSERT_TRUE(ScreenReady());
    EXPECT_NE(QJL_BGSysGetEnabledBGsA() & PLANE_OBJ, 0u);
    EXPECT_NE(QJL_BGSysGetEnabledBGsB() & PLANE_OBJ, 0u);
    if (write) {
      PressScreen(KEY_B);
      ASSERT_TRUE(Until([&] { return Screen() && Screen()->menu; }));
      PressScreen(KEY_A);
    } else {
      PressScreen(KEY_A);
    }
    EXPECT_TRUE(RunOut());
    MailTool_FreeParam(p);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

} // namespace mail_sys_test

namespace vosk_list_test {
extern bool gRealList;
}

namespace mailbox_test {

using namespace QZ_NS;

constexpr u32 kMailField = 167, kItemField = 6;
constexpr int kFrames = 1200;
enum : u32 { SELECT = 9, READ = 15, WAIT_MESSAGE = 3, WAIT_YES_NO = 4, WAIT_MENU = 14, WAIT_CHILD = 7 };

class Mailbox : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/1/5/3", "a/0/2/3", "a/0/4/2", "a/0/0/7", "a/0/0/5", "a/0/8/2", "a/0/8/7", "a/0/2/5",
                          "a/0/1/6", "a/0/2/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    GCTX_HIDSetUsingTouch(FALSE);
    vosk_list_test::gRealList = true;
    gd_ = GSYS_GetGameData(&sys_);
    for (u16 species : {1, 4}) {
      PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0, 0);
      VoskParty_AddVsk(GameData_GetParty(gd_), c);
      QJL_HeapFree(c);
    }
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    vosk_list_test::gRealList = false;
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    CreatureGameSystemTest::TearDown();
  }
  MailData *Box() { return MailBox_GetFromGameData(gd_); }
  void Fill(const m2kit::MailBytes &block) { std::memcpy(Box(), block.data(), 20 * sizeof(MailData)); }
  BagSaveData *Bag() { return GameData_GetBag(gd_); }
  u32 Held(u32 i, u32 p) { return VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), i), p, nullptr); }

  void Start() {
    param_ = {gd_, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &MAILBOX_PROC_FUNCTIONS, &param_);
  }
  // One game frame: the mailbox's own manager, or the game system running
  // the script that opened it.
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    bool on;
    if (mgr_) {
      on = QJL_ProcMgrUpdate(mgr_) != 0;
    } else {
      GSYS_Update(&sys_);
      on = GSYS_GetNowEvent(&sys_) != nullptr;
    }
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return on;
  }
  MailBoxWork *W() {
    if (mgr_) return mgr_->current ? (MailBoxWork *)mgr_->current->work : nullptr;
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    return p && p->funcs.main == MailBox_Main && p->state == PROC_STATE_MAIN ? (MailBoxWork *)p->work : nullptr;
  }
  bool In(u32 state) { return W() && W()->state == state; }
  bool Until(const std::function<bool()> &done) {
    for (int f = 0; f < kFrames; f++) {
      if (done()) return true;
      if (!Frame()) return done();
    }
    return done();
  }
  bool At(u32 state) { return Until([&] { return In(state); }); }
  void Press(u32 key) {
    Frame(key);
    Frame();
  }
  // A message printed out, then A when it waits for one.
  bool Through(u32 next) {
    if (!At(WAIT_MESSAGE)) return false;
    if (!Until([&] { return !In(WAIT_MESSAGE) || MailBox_IsMessageDone(W()); })) return false;
    if (In(WAIT_MESSAGE) && W()->screen->messageWait != 0) Frame(KEY_A);
    return In(next) || W()->nextState == next || At(next);
  }
  // The menu of the chosen mail's frame at list position `pos`: item `item`.
  bool Choose(u32 pos, u32 item) {
    for (u32 i = 0; i < pos / 2; i++) Press(KEY_DOWN);
    if (pos % 2) Press(KEY_RIGHT);
    Press(KEY_A);
    if (!At(WAIT_MENU)) return false;
    for (u32 i = 0; i < item; i++) Press(KEY_DOWN);
    Press(KEY_A);
    return true;
  }
  bool Visible(u32 sprite) {
    ClActor *a = W()->screen->sprites[sprite];
    return a && ClActor_IsVisible(a);
  }
  // The real party list: A until it has given what it was asked to and ended.
  bool ThroughPartyList() {
    if (!At(WAIT_CHILD)) return false;
    for (int f = 0; f < kFrames && In(WAIT_CHILD); f++) Frame(f % 8 == 0 ? (u32)KEY_A : 0u);
    return At(SELECT);
  }
  bool RunOut() {
    for (int f = 0; f < kFrames; f++)
      if (!Frame()) return true;
    return false;
  }

  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  MailboxParam param_{};
};

// Ten mails make one page with both arrows hidden; the eleventh shows the
// next-page arrow; a design past the stationery is not listed.
TEST_F(Mailbox, ItListsTheValidMailsTenToAPage) {
  struct Case {
    u32 mails;
    u16 count, lastPage;
    bool next;
  };
  for (const Case &c : {Case{0, 0, 0, false}, Case{10, 10, 0, false}, Case{11, 11, 1, true}}) {
    SCOPED_TRACE(c.mails);
    Fill(m2kit::KitMailBox(c.mails));
    Start();
    ASSERT_TRUE(At(SELECT));
    MailBoxScreen *s = W()->screen;
    EXPECT_EQ(s->mailCount, c.count);
    EXPECT_EQ(s->lastPage, c.lastPage);
    EXPECT_FALSE(Visible(0));
    EXPECT_EQ(Visible(1), c.next);
    Press(KEY_X);
    EXPECT_TRUE(RunOut());
    EXPECT_EQ(param_.result, 1u) << "X closes";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  m2kit::MailBytes block = m2kit::KitMailBox(3);
  block[56 + 7] = 12;  // slot 1's design past the stationery
  Fill(block);
  Start();
  ASSERT_TRUE(At(SELECT));
  EXPECT_EQ(W()->screen->mailCount, 2);
  EXPECT_EQ(W()->screen->list[0], 0);
  EXPECT_EQ(W()->screen->list[1], 2);
  EXPECT_EQ(W()->screen->list[2], MAILBOX_LIST_END);
  Press(KEY_B);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(param_.result, 0u) << "B returns";
}

// The list's screen: the message-box frame on layer 0 at 994 with palette
// 13, and every sprite resource, the UI archive's included.
TEST_F(Mailbox, TheScreenLoadsItsFrameAndSpriteResources) {
  Fill(m2kit::KitMailBox(11));
  Start();
  ASSERT_TRUE(At(SELECT));
  EXPECT_TRUE(mail_sys_test::MailFrameCharsAt(0, 994, 8));
  EXPECT_TRUE(mail_sys_test::MailFramePaletteIs((const u16 *)s_HW_BG_PLTT + 13 * 16, GetSysMsgBoxPaletteDatID(0)));
  const MailBoxScreen *s = W()->screen;
  for (u32 i : {0u, 1u, 2u, 3u, 4u}) EXPECT_GE(s->spriteChars[i], 0) << "characters " << i;
  for (u32 i : {0u, 1u, 2u}) {
    EXPECT_GE(s->spritePalettes[i], 0) << "palette " << i;
    EXPECT_GE(s->spriteCells[i], 0) << "cells " << i;
  }
  EXPECT_EQ(std::memcmp(s->framePatternA, s->framePatternB, 32), 0);
  EXPECT_EQ(s->framePatternA[0], 0x88) << "the ninth character of member 38";
  Press(KEY_X);
  EXPECT_TRUE(RunOut());
}

// The mail read has a word and a stamp past the word tables, as a damaged
// save may hold: they are drawn as the sentence drawer's blanks.
TEST_F(Mailbox, AMailIsReadAndTheListComesBack) {
  m2kit::MailBytes block = m2kit::KitMailBox(3);
  block[56 + 30] = 0xF0, block[56 + 31] = 0x7F;  // slot 1's stamp
  block[56 + 32 + 2] = 2;                          // its first sentence takes a word
  block[56 + 32 + 4] = 0xF0, block[56 + 32 + 5] = 0x7F;
  Fill(block);
  Start();
  ASSERT_TRUE(At(SELECT));
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_A);  // position 4 holds no mail
  EXPECT_TRUE(In(SELECT));
  Press(KEY_UP);
  Press(KEY_UP);
  ASSERT_TRUE(Choose(1, 0));
  ASSERT_TRUE(At(READ));
  EXPECT_EQ(W()->mailSlot, 1);
  Press(KEY_X);
  EXPECT_TRUE(In(READ)) << "X closes only the list";
  Press(KEY_B);
  ASSERT_TRUE(At(SELECT));
  EXPECT_EQ(W()->cursorPos, 1);
  Press(KEY_X);
  EXPECT_TRUE(RunOut());
  EXPECT_EQ(param_.result, 1u);
}

// Erasing the only mail of page 1 puts the list on page 0 at position 0;
// the stationery goes back to the bag, and a bag without room for it does
// not stop the erasure.
TEST_F(Mailbox, ErasingAMailReturnsItsStationeryWhenTheBagHasRoom) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full);
    Fill(m2kit::KitMailBox(11));
    const u16 item = (u16)QVL_ItemGetMailItemID(10 % 12);
    BagSave_SubItem(Bag(), item, (u16)BagSave_GetItemCountByID(Bag(), item));
    if (full) BagSave_AddItem(Bag(), item, (u16)QVL_ItemGetMaxStorageCount(item));
    const u32 before = BagSave_GetItemCountByID(Bag(), item);
    Start();
    ASSERT_TRUE(At(SELECT));
    m2test::TouchAt(30, 180);  // the next-page arrow
    Frame();
    m2test::TouchAt(-1, 0);
    ASSERT_TRUE(At(SELECT));
    ASSERT_EQ(W()->page, 1);
    ASSERT_TRUE(Choose(0, 1));
    ASSERT_TRUE(Through(17 /* ask */));
    ASSERT_TRUE(At(WAIT_YES_NO));
    Press(KEY_A);  // yes
    ASSERT_TRUE(Through(18));
    EXPECT_EQ(W()->page, 0);
    EXPECT_EQ(W()->cursorPos, 0);
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(MailData_IsValid(&Box()[10])) << "the save's slot is cleared";
    EXPECT_EQ(BagSave_GetItemCountByID(Bag(), item), full ? before : before + 1);
    EXPECT_EQ((W()->partyPosBagFull & MAILBOX_BAG_FULL) != 0, full);
    ASSERT_TRUE(Through(19));
    ASSERT_TRUE(At(WAIT_YES_NO));
    Press(KEY_DOWN);
    Press(KEY_A);  // no stationery for a creature
    ASSERT_TRUE(At(WAIT_MESSAGE));
    Until([&] { return MailBox_IsMessageDone(W()); });
    EXPECT_EQ(W()->screen->messageWait, 1);
    Press(KEY_A);
    ASSERT_TRUE(At(SELECT));
    EXPECT_EQ(W()->screen->mailCount, 10);
    Press(KEY_X);
    EXPECT_TRUE(RunOut());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// Give moves the mail from the mailbox to the creature the party list
// picks, with its stationery as the held item.
TEST_F(Mailbox, GivingAMailMovesItToTheChosenCreature) {
  const m2kit::MailBytes box = m2kit::KitMailBox(3);
  Fill(box);
  const m2kit::MailBytes second(box.begin() + 56, box.begin() + 112);
  Start();
  ASSERT_TRUE(At(SELECT));
  ASSERT_TRUE(Choose(1, 2));
  ASSERT_TRUE(ThroughPartyList());
  EXPECT_EQ(Held(0, kItemField), QVL_ItemGetMailItemID(1));
  MailData held;
  VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 0), kMailField, &held);
  EXPECT_EQ(0, std::memcmp(&held, second.data(), sizeof held));
  EXPECT_FALSE(MailData_IsValid(&Box()[1]));
  EXPECT_EQ(W()->screen->mailCount, 2);
  Press(KEY_X);
  EXPECT_TRUE(RunOut());
}


// A rebuilt list after the party list starts the layers that load no
// characters of their own with a blank first character, whatever the
// screen before left there.
TEST_F(Mailbox, TheRebuiltScreenBlanksTheFirstCharacterOfItsBareLayers) {
  Fill(m2kit::KitMailBox(3));
  Start();
  ASSERT_TRUE(At(SELECT));
  const u32 bareLayers[] = {0, 4, 5, 6};
  for (u32 l : bareLayers) std::memset(QJL_BGSysGetBGCharAddress(l), 0x5A, QJL_BGSysGetBGBytesPerTile(l));
  ASSERT_TRUE(Choose(1, 2));
  ASSERT_TRUE(ThroughPartyList());
  for (u32 l : bareLayers) {
    const u8 *c = (const u8 *)QJL_BGSysGetBGCharAddress(l);
    const u32 n = QJL_BGSysGetBGBytesPerTile(l);
    ASSERT_GT(n, 0u) << l;
    EXPECT_EQ(std::count(c, c + n, 0), (long)n) << "layer " << l;
  }
  Press(KEY_X);
  EXPECT_TRUE(RunOut());
}

// After an erasure, yes to the stationery question opens the party list; a
// creature holding nothing gets a new mail from the writer, which takes
// the stationery from the bag, and the list then hands it over. A write
// that is quit gives nothing and takes no stationery.
TEST_F(Mailbox, TheErasedStationeryBecomesANewMailForACreature) {
  for (bool finish : {true, false}) {
    SCOPED_TRACE(finish);
    Fill(m2kit::KitMailBox(6));
    const u16 item = (u16)QVL_ItemGetMailItemID(5);
    const u32 before = BagSave_GetItemCountByID(Bag(), item);
    Start();
    ASSERT_TRUE(At(SELECT));
    ASSERT_TRUE(Choose(5, 1));  // slot 5, design 5: presets without words
    ASSERT_TRUE(Through(17));
    ASSERT_TRUE(At(WAIT_YES_NO));
    Press(KEY_A);
    ASSERT_TRUE(Through(18));
    ASSERT_TRUE(Through(19));
    ASSERT_TRUE(At(WAIT_YES_NO));
    Press(KEY_A);  // give stationery
    ASSERT_TRUE(At(WAIT_CHILD));
    EXPECT_EQ(W()->screen, nullptr) << "the screen is torn down while the list runs";
    auto writer = [&]() -> MailSysWork * {
      QJL_Proc *p = W() && W()->procManager ? W()->procManager->current : nullptr;
      return p && p->funcs.main == MailSys_ProcMain && p->work ? (MailSysWork *)p->work : nullptr;
    };
    auto screen = [&]() -> MailSysScreen * {
      QJL_Proc *c = writer() && writer()->procs ? writer()->procs->current : nullptr;
      MailSysScreen *s = c && c->work && c->funcs.main == MailSys_EditMain ? (MailSysScreen *)c->work : nullptr;
      return s && s->state == 3 ? s : nullptr;
    };
    // A on creature 0, holding nothing: the list leaves to write a mail.
    ASSERT_TRUE(Until([&] {
      if (!screen()) Frame(W() && W()->state == WAIT_CHILD && !writer() ? (u32)KEY_A : 0u);
      return screen() != nullptr;
    }));
    EXPECT_EQ(W()->childKind, 2u);
    EXPECT_EQ(screen()->edit->design, 5);
    if (finish) {
      Press(KEY_START);
      Press(KEY_A);
    } else {
      Press(KEY_B);
      ASSERT_TRUE(Until([&] { return screen() && screen()->menu; }));
      Press(KEY_A);
    }
    ASSERT_TRUE(Until([&] { return !writer() && W()->state != WAIT_CHILD; }));
    EXPECT_EQ(W()->written, finish ? 1u : 0u);
    if (finish) {
      ASSERT_TRUE(Until([&] { return W()->childKind == 3u; })) << "the list once more, handing the stationery over";
      ASSERT_TRUE(ThroughPartyList());
      MailData held;
      VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 0), kMailField, &held);
      EXPECT_EQ(held.design, 5);
      EXPECT_EQ(Held(0, kItemField), item);
      EXPECT_EQ(BagSave_GetItemCountByID(Bag(), item), before) << "back to the bag, then onto the creature";
    } else {
      ASSERT_TRUE(Through(26)) << "the declined ending";
      ASSERT_TRUE(At(SELECT));
      EXPECT_EQ(Held(0, kItemField), 0u);
      EXPECT_EQ(BagSave_GetItemCountByID(Bag(), item), before + 1);
    }
    EXPECT_FALSE(MailData_IsValid(&Box()[5]));
    EXPECT_EQ(W()->screen->mailCount, 5);
    Press(KEY_X);
    EXPECT_TRUE(RunOut());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    const u32 nothing = 0;
    VoskParty_SetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 0), kItemField, &nothing);
  }
}


// The script command opens the mailbox of eleven mails: the second page is
// reached and a mail read, one erased (its stationery back to the bag) and
// one given through the party list; X closes it and the script's variable
// says so; the saved mailbox and party follow.
TEST_F(Mailbox, TheScriptCommandRunsTheMailboxToItsClose) {
  constexpr u16 kVar = 0x4001, kSeen = 0x4002;
  m2kit::Script script;
  script.Cmd("CallMailbox", {kVar}).Cmd("WorkSet", {kSeen, 1}).Cmd("VMHalt");
  std::vector<romfix::Bytes> members(1235);
  members[1234] = m2kit::ScriptFile({script});
  std::filesystem::create_directories("a/0/5");
  ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  const m2kit::MailBytes box = m2kit::KitMailBox(11);
  Fill(box);
  EventWork *work = GameData_GetEventWork(gd_);
  *EventWork_GetWkPtr(work, kVar) = 0xEEEE;
  const u16 item0 = (u16)QVL_ItemGetMailItemID(0);
  const u32 before = BagSave_GetItemCountByID(Bag(), item0);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2000, nullptr));
  ASSERT_TRUE(At(SELECT)) << "the command opens the mailbox";
  EXPECT_TRUE(Visible(1));
  EXPECT_TRUE(mail_sys_test::MailFrameCharsAt(0, 994, 8)) << "its message window's frame";
  m2test::TouchAt(30, 180);  // the next page
  Frame();
  m2test::TouchAt(-1, 0);
  ASSERT_TRUE(At(SELECT));
  EXPECT_EQ(W()->page, 1);
  ASSERT_TRUE(Choose(0, 0));  // read slot 10
  ASSERT_TRUE(At(READ));
  EXPECT_EQ(W()->mailSlot, 10);
  Press(KEY_A);
  ASSERT_TRUE(At(SELECT));
  m2test::TouchAt(10, 180);  // the previous page
  Frame();
  m2test::TouchAt(-1, 0);
  ASSERT_TRUE(At(SELECT));
  ASSERT_EQ(W()->page, 0);
  for (int i = 0; i < 3; i++) Press(KEY_UP);  // back to position 0
  ASSERT_TRUE(Choose(0, 1));  // erase slot 0
  ASSERT_TRUE(Through(17));
  ASSERT_TRUE(At(WAIT_YES_NO));
  Press(KEY_A);
  ASSERT_TRUE(Through(18));
  ASSERT_TRUE(Through(19));
  ASSERT_TRUE(At(WAIT_YES_NO));
  Press(KEY_DOWN);
  Press(KEY_A);
  ASSERT_TRUE(Through(26));
  ASSERT_TRUE(At(SELECT));
  EXPECT_EQ(BagSave_GetItemCountByID(Bag(), item0), before + 1);
  ASSERT_TRUE(Choose(0, 2));  // give slot 1, now first on the list
  ASSERT_TRUE(ThroughPartyList());
  EXPECT_EQ(W()->screen->mailCount, 9);
  Press(KEY_X);
  for (int f = 0; f < kFrames && GSYS_GetNowEvent(&sys_); f++) Frame();
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  EXPECT_EQ(*EventWork_GetWkPtr(work, kVar), 1) << "closed by X";
  EXPECT_EQ(*EventWork_GetWkPtr(work, kSeen), 1);
  // The save: slots 0 and 1 emptied, the rest kept; creature 0 holds slot 1's mail.
  EXPECT_FALSE(MailData_IsValid(&Box()[0]));
  EXPECT_FALSE(MailData_IsValid(&Box()[1]));
  for (u32 n = 2; n < 11; n++) EXPECT_EQ(std::memcmp(&Box()[n], &box[56 * n], 56), 0) << n;
  MailData held;
  VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 0), kMailField, &held);
  EXPECT_EQ(std::memcmp(&held, &box[56], 56), 0);
}

} // namespace mailbox_test
