// The recorder's video and photo screens reached through its menus: from
// the field, the own record's menu deletes a stored video after two Yes
// answers (No at either leaves it), the saved records' deletion menu the
// same for slot 2, and a failed write is not reported as a deletion; the
// online video mode's upload sends nothing when the own video no longer
// loads; the photo mode's send and a photo search end offline at the
// service's message, and the view's search goes back to the menu.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "kit_field_process.h"
#include "hid_frames.h"

#include "m2/app_params.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/br_bvsend.h"
#include "m2/br_core.h"
#include "m2/br_main.h"
#include "m2/br_musical.h"
#include "m2/br_record.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/musical_save.h"
#include "m2/qdz_rap.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/wipe.h"

namespace br_video_menus_test {

using namespace QZ_NS;

// Plays the recorder as a user would, by touches at screen positions, and follows it by the sounds
// it makes and by the sequence step its current screen is in. A test first puts a video or photo
// into the save, then opens the recorder from the field or in an online mode. TapUntil moves
// through the menus until the wanted sound is heard, and Waiting runs frames until a screen
// reaches a given step and counter. Work pointers are fetched anew after a screen change, and each
// recorder test leaves through the menus or lets a replay finish. The last test also compares what
// two runs of one battle sent the player's client.
enum : u16 { SE_VID_PROMPT = 1791, SE_VID_BUTTON = 1795, SE_VID_DISABLED = 1796 };

// The client's memory comes from the host's heap; the two unnamed arguments are ignored, and the
// free function below is its counterpart.
void *BrVideoMenusAlloc(s32, u32 size, s32) { return std::malloc(size); }
void BrVideoMenusFree(s32, void *block, u32) { std::free(block); }
// A global, because the save layer's callback is a plain function with no pointer to the fixture.
// SetUp sets it back to 0 for each test.
int gBrVideoMenusCardErrors;
void BrVideoMenusOnCardError(int) { ++gBrVideoMenusCardErrors; }

class RecorderVideoScreens : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/3/7", "a/0/0/2", "a/0/2/3", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    XNC_InitForProduction(nullptr, 0, BrVideoMenusAlloc, BrVideoMenusFree);
    GCTX_HIDSetUsingTouch(TRUE);
    m2test::TouchAt(-1, 0);
    gBrVideoMenusCardErrors = 0;
  }
  void TearDown() override {
    // A test that stopped early must not leave the card failing for the next one.
    m2test::gCardResult = 0;
    KitFieldProcess::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  // One frame. The input is read first, so a touch set just before Tick is seen by the processes
  // in that same frame.
  void Tick() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  // gSounds is a growing log, so callers compare two counts instead of asking whether a sound was
  // ever played.
  size_t Count(u16 se) const { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  bool TapUntil(int x, int y, u16 se, int frames = 900) {
    const size_t before = Count(se);
    for (int i = 0; i < frames; ++i) {
      // The finger is down in one frame of four, so each press is a new touch; a finger held down
      // would count as one touch and could come before the button is ready.
      m2test::TouchAt(i % 4 == 0 ? x : -1, y);
      Tick();
      if (Count(se) > before) {
        m2test::TouchAt(-1, 0);
        // One more frame without the finger, so that the next tap starts from a released screen.
        Tick();
        return true;
      }
    }
    m2test::TouchAt(-1, 0);
    return false;
  }
  void TouchOnce(int x, int y) {
    // One frame down and one frame up: a single touch, for places where a repeated tap could also
    // press something on the next screen.
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    Tick();
  }
  // Stores a recording into `slot` with the save layer's own writer.
  void StoreSlot(u32 slot) {
    BattleRec_Init(GAMESYS_HEAP);
    // The write goes on over many calls and keeps its progress in these two, so they start at 0
    // and live outside the loop.
    u16 state = 0, substate = 0;
    u32 r = 0;
    for (int i = 0; i < 2000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++)
      r = BattleRec_FinishAndSaveSlot(Gd(), GAMESYS_HEAP, 0, 7, slot, &state, &substate);
    ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
    freeVSPlayerBlkClearPtr();
  }
  u32 SlotStatus(u32 slot) {
    // Stays 9 if the check writes no status.
    u32 status = 9;
    BattleRec_IsSlotValid(GameData_GetSaveControl(Gd()), GAMESYS_HEAP, &status, slot);
    return status;
  }
  // Walks down the chain of child processes to the recorder's main process, known by its init
  // function, and takes the core from that process's own manager. The result is null while the
  // recorder is starting, while another process has the core's place and after it has ended, which
  // RecorderEnds relies on.
  BrCoreWork *Core() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child) {
      if (p->funcs.init != BR_MAIN_PROC_FUNCTIONS.init || !p->work) continue;
      QJL_Proc *core = ((BrMainWork *)p->work)->procSys.procMgr->current;
      return core && core->funcs.init == BR_CORE_PROC_FUNCTIONS.init ? (BrCoreWork *)core->work : nullptr;
    }
    return nullptr;
  }
  // The caller names the work type and the function table that belongs to it. The cast is right
  // only because the init function is compared first, and the main state is required so that a
  // screen still starting or already ending is not returned.
  template <typename Work>
  Work *Screen(const PROC_FUNCTIONS &funcs) {
    BrCoreWork *cw = Core();
    BrProcSys *screens = cw ? cw->procSys : nullptr;
    QJL_Proc *s = screens && screens->procMgr ? screens->procMgr->current : nullptr;
    return s && s->state == PROC_STATE_MAIN && s->funcs.init == funcs.init ? (Work *)s->work : nullptr;
  }
  // Frames until the screen runs `step` at `counter`; the online client's
  // thread is given time while it answers.
  template <typename Work>
  Work *Waiting(const PROC_FUNCTIONS &funcs, BrSeqFunc step, u32 counter, int frames = 20000) {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames; ++i) {
      // Looked up again in every frame, since a screen change replaces the work; a pointer from
      // before the wait may no longer be valid.
      Work *w = Screen<Work>(funcs);
      // The step alone is not enough: one step function runs through many counters, such as a
      // question, the write and the final message.
      if (w && w->seq->step == step && w->seq->counter == counter) return w;
      Tick();
      if (i > 300) PORT_Sleep(1);
    }
    return nullptr;
  }
  static std::string TextOf(const BrMsgWin *w) {
    // Tells a missing window from one with an empty text.
    if (!w) return "<none>";
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(w->str);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++) s += (char)c[i];
    return s;
  }
  bool OpenFromField() {
    // The field is entered once; when the recorder is opened again in the same test, the field
    // that is already there is used.
    Field *field = GSYS_GetField(&sys_) ? GSYS_GetField(&sys_) : Enter();
    if (!field) return false;
    // The event is given the address of r_, so it is a member and stays alive while the event
    // runs, after this function has returned.
    r_ = {};
    r_.system = &sys_;
    r_.field = field;
    r_.firstApp = FPL_APP_BATTLE_RECORDER;
    r_.argument = -1;
    r_.outcome = -1;
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r_, GAMESYS_EVENT_HEAP));
    return TapUntil(128, 96, SE_VID_PROMPT);
  }
  // The recorder in an online mode, as the battle video call starts it
  // after its login (which fails offline, so it is left out here).
  bool OpenOnline(u32 mode) {
    // A member for the same reason as r_: the queued process gets its address.
    main_ = {};
    main_.mode = mode;
    main_.gameData = Gd();
    GSYS_QueueProc(&sys_, -1, &BR_MAIN_PROC_FUNCTIONS, &main_);
    return TapUntil(128, 96, SE_VID_PROMPT);
  }
  bool RecorderEnds(int frames = 1500) {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames && Core(); ++i) Tick();
    // The core is gone before the processes around it, so a few more frames let those finish as
    // well.
    for (int i = 0; i < 60; ++i) Tick();
    return Core() == nullptr;
  }
  // Frames until the menu runs again after a screen (its After done).
  bool BackAtTheMenu(int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      // The finger is not lifted here, so a caller must have released it already, as TouchOnce and
      // TapUntil do.
      BrCoreWork *cw = Core();
      if (cw && cw->procSys->now.id == BR_SCREEN_MENU && cw->procSys->procMgr->current &&
          cw->procSys->procMgr->current->state == PROC_STATE_MAIN)
        return true;
      Tick();
    }
    return false;
  }
  // From the field's top menu to the own record's menu.
  void ToOwnMenu() { ASSERT_TRUE(TapUntil(100, 40, SE_VID_BUTTON)) << "the own record's menu"; }
  // Back from the own record's menu to the top menu, and out.
  void LeaveFromOwnMenu() {
    // Both buttons are at the same place. The first tap ends with its own sound, and the second
    // counts from there, so one press cannot pass for both.
    ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "menu 1's back";
    ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "the exit";
    ASSERT_TRUE(RecorderEnds());
  }
  FieldProcLinkParam r_{};
  BrMainParam main_{};
};

enum : int { kNo = 0, kYes = 1 };

TEST_F(RecorderVideoScreens, TheOwnVideoIsDeletedOnlyAfterTwoYesAnswers) {
  // The answers are given in order, and deleted tells whether the video should be gone afterwards.
  struct Case {
    const char *what;
    std::initializer_list<int> answers;
    bool deleted;
  };
  const Case cases[] = {
      {"no at the first question", {kNo}, false},
      {"no at the second question", {kYes, kNo}, false},
      {"yes twice", {kYes, kYes}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Stored anew for each case, so each one starts with a video in the own slot whatever the case
    // before it did.
    StoreSlot(0);
    ASSERT_TRUE(OpenFromField());
    ToOwnMenu();
    // A failed ASSERT inside a helper returns from the helper alone, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON)) << "menu 1's delete";
    BrBvDeleteWork *w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->param->slot, 0);
    EXPECT_EQ(TextOf(w->text).rfind("Replace ", 0), 0u);
    // "Replace " is 8 characters long, so a longer text means that something was filled in after
    // it.
    EXPECT_GT(TextOf(w->text).size(), 8u) << "the owner's name fills word 0";
    TouchOnce(128, 56);  // between the answers
    EXPECT_EQ(w->seq->counter, 0u);
    for (int a : c.answers) {
      // Counted for each answer, so a touch that pressed nothing, or pressed twice, fails at once.
      const size_t taps = Count(SE_VID_BUTTON);
      TouchOnce(a == kYes ? 60 : 180, 56);
      EXPECT_EQ(Count(SE_VID_BUTTON), taps + 1);
      // Counter 1 is the second question. After the second Yes the counter has moved on, so the
      // text is compared once.
      if (a == kYes && w->seq->counter == 1) {
        EXPECT_EQ(TextOf(w->text), "R322");
      }
    }
    if (c.deleted) {
      w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 8);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(TextOf(w->text), "R323");
      EXPECT_EQ(w->confirmWin[0], nullptr) << "the answers go with the question";
      w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 9);
      ASSERT_NE(w, nullptr);
      // This is the screen's own frame count, not the sequence's counter: it keeps the message
      // before this one on the screen for a while.
      EXPECT_GT(w->counter, 97u) << "message 324 never before 97 counted frames";
      EXPECT_EQ(TextOf(w->text), "R324");
      EXPECT_EQ(w->param->deleted, 1);
      // The result stays until a touch, which then closes the screen; w must not be used after
      // this.
      TouchOnce(100, 100);
    }
    ASSERT_TRUE(BackAtTheMenu());
    EXPECT_EQ(Core()->param->data->recInfo.present[0], c.deleted ? 0u : 1u) << "the summary follows the save";
    // Asks the save itself, as the summary checked above is a separate copy that could disagree
    // with it.
    EXPECT_EQ(SlotStatus(0), c.deleted ? (u32)BATTLE_REC_LOAD_NONE : (u32)BATTLE_REC_LOAD_OK);
    // Back at the own record's menu: its view is refused once deleted.
    EXPECT_TRUE(TapUntil(100, 40, c.deleted ? SE_VID_DISABLED : SE_VID_BUTTON));
    if (!c.deleted) {
      // A video that was kept can be viewed, so its screen opens and has to be left again before
      // the own record's menu can be.
      ASSERT_NE((Waiting<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS, BrRecord_SeqMain, 0)), nullptr);
      ASSERT_TRUE(TapUntil(120, 168, SE_VID_BUTTON));
    }
    LeaveFromOwnMenu();
    if (HasFatalFailure()) return;
    // The field's event must have ended before the next case starts another one.
    for (int i = 0; i < 600 && GSYS_CheckNowEvent(&sys_); ++i) Tick();
  }
}

TEST_F(RecorderVideoScreens, ASavedVideoIsDeletedFromTheSavedRecordsDeletionMenu) {
  // Slots 0 and 2 are filled and slot 1 is left empty, so the menu shows one row that refuses and
  // one that opens.
  StoreSlot(0);
  StoreSlot(2);
  ASSERT_TRUE(OpenFromField());
  ToOwnMenu();
  ASSERT_TRUE(TapUntil(100, 120, SE_VID_BUTTON)) << "menu 1's saved records' deletion";
  const size_t refused = Count(SE_VID_DISABLED);
  ASSERT_TRUE(TapUntil(100, 40, SE_VID_DISABLED)) << "slot 1 is empty";
  EXPECT_EQ(Count(SE_VID_DISABLED), refused + 1);
  ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON)) << "slot 2";
  BrBvDeleteWork *w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->slot, 2);
  // Yes to both questions, as in the own video's test.
  TouchOnce(60, 56);
  TouchOnce(60, 56);
  ASSERT_NE((Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 9)), nullptr);
  TouchOnce(100, 100);
  ASSERT_TRUE(BackAtTheMenu());
  EXPECT_EQ(SlotStatus(2), (u32)BATTLE_REC_LOAD_NONE);
  EXPECT_EQ(SlotStatus(0), (u32)BATTLE_REC_LOAD_OK) << "only the chosen slot";
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "menu 4's back";
  LeaveFromOwnMenu();
}

TEST_F(RecorderVideoScreens, AFailedDeletionWriteShowsItsMessageAndIsNotReportedAsDeleted) {
  StoreSlot(0);
  ASSERT_TRUE(OpenFromField());
  ToOwnMenu();
  ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON));
  BrBvDeleteWork *w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 0);
  ASSERT_NE(w, nullptr);
  // A failed write is this screen's to show, not the machine's error screen.
  SaveErrorCallback kept = svsys->writeError;
  // Replaced before the card starts to fail and put back before the first ASSERT that could leave
  // the test, so the changed callback cannot outlast it.
  svsys->writeError = BrVideoMenusOnCardError;
  // Set after the screen has opened, so that just the deletion meets the failing card.
  m2test::gCardResult = 6;
  TouchOnce(60, 56);
  TouchOnce(60, 56);
  w = Waiting<BrBvDeleteWork>(BR_BVDELETE_PROC_FUNCTIONS, BrBvDelete_SeqMain, 9);
  m2test::gCardResult = 0;
  svsys->writeError = kept;
  ASSERT_NE(w, nullptr);
  EXPECT_GT(gBrVideoMenusCardErrors, 0);
  // A failed deletion waits at counter 9 like a finished one, so the message and the deleted flag
  // tell the two apart.
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(BR_BVDELETE_MSG_FAILED));
  EXPECT_EQ(w->param->deleted, 0);
  TouchOnce(100, 100);
  ASSERT_TRUE(BackAtTheMenu());
  // What the card holds after a failed write is unsure; the summary is not
  // reloaded as after a deletion.
  EXPECT_EQ(Core()->param->data->recInfo.present[0], 1u);
  LeaveFromOwnMenu();
}

TEST_F(RecorderVideoScreens, AnOwnVideoThatNoLongerLoadsIsNotUploaded) {
  StoreSlot(0);
  ASSERT_TRUE(OpenOnline(1));
  // The summary saw the video; the card no longer holds it.
  BattleRecOv_StartDeleteVideo(Gd(), GAMESYS_HEAP, 0);
  u32 r = 0;
  for (int i = 0; i < 2000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++)
    r = BattleRecOv_DeleteVideoMain(Gd(), 0);
  // The deletion has to be complete before the menus are used, or the upload could still find the
  // video.
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON)) << "menu 5's search, number and upload menu";
  ASSERT_TRUE(TapUntil(100, 120, SE_VID_BUTTON)) << "menu 6's upload";
  BrBvSendWork *w = Waiting<BrBvSendWork>(BR_BVSEND_PROC_FUNCTIONS, BrBvSend_SeqFadeOut, 0);
  ASSERT_NE(w, nullptr) << "straight to the fade out";
  EXPECT_EQ(TextOf(w->text), "R111") << "no result is shown";
  EXPECT_TRUE(BrNet_IsRequestEnd(Core()->net));
  // A request that was never started also counts as ended, so the check above proves little
  // without the kind, which is still 0.
  EXPECT_EQ(Core()->net->kind, 0u) << "nothing was sent";
  ASSERT_TRUE(BackAtTheMenu());
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "back at menu 6, its back";
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "menu 5's exit";
  ASSERT_TRUE(RecorderEnds());
}

TEST(BrMusicalLookIndex, PagingWrapsAtBothEndsOverTheEntriesReceived) {
  const struct {
    u32 index;
    s32 direction;
    // {0, -1, 5, 4} goes from the first entry back to the last, and {4, 1, 5, 0} the other way
    // round. A single entry leads to itself, and an index beyond the count, 7 of 3, goes to 0.
    u32 count, next;
  } cases[] = {{0, -1, 1, 0}, {0, 1, 1, 0}, {0, -1, 5, 4}, {4, 1, 5, 0}, {2, 1, 5, 3}, {2, -1, 3, 1}, {7, 1, 3, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(BrMusicalLook_StepIndex(c.index, c.direction, c.count), c.next)
        << c.index << " " << c.direction << " " << c.count;
}

TEST_F(RecorderVideoScreens, ThePhotoSendShowsThePhotoBackReturnsAndSendEndsAtTheServicesMessage) {
  const u32 bits = 1u << 16;  // a photo is kept
  std::memcpy(MusicalSave_GetShot(getAddressOfMusicalDataInfo(GameData_GetSaveControl(Gd()))), &bits, 4);
  ASSERT_TRUE(OpenOnline(2));
  // Noted before the photo screen takes the palette, so the later check compares with what was
  // really there, loaded or not.
  const bool palette = Core()->res->commonPltt[0] != BR_RES_NONE;
  ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON)) << "menu 10's photo send";
  BrMusicalSendWork *w = Waiting<BrMusicalSendWork>(BR_MUSICAL_SEND_PROC_FUNCTIONS, BrMusicalSend_SeqTouch, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->photoShown, 1u);
  EXPECT_EQ(Core()->res->commonPltt[0], (u32)BR_RES_NONE) << "the photo takes the upper screen's palette";
  // The screen works on the photo inside the save data, not on a copy of it.
  EXPECT_EQ(w->shot, MusicalSave_GetShot(getAddressOfMusicalDataInfo(GameData_GetSaveControl(Gd()))));
  TouchOnce(60, 172);  // back
  ASSERT_TRUE(BackAtTheMenu());
  // The two ways out give the menu different fades: the bright one after back, the plain one after
  // a send, checked further down.
  EXPECT_EQ(((BrMenuParam *)Core()->procSys->now.work)->fadeKind, (u32)BR_FADE_KIND_BRIGHT_ALPHA);
  EXPECT_EQ(Core()->res->commonPltt[0] != BR_RES_NONE, palette) << "the upper screen gets its palette back";

  ASSERT_TRUE(TapUntil(100, 80, SE_VID_BUTTON));
  // The first work went with its screen, so it is fetched again.
  w = Waiting<BrMusicalSendWork>(BR_MUSICAL_SEND_PROC_FUNCTIONS, BrMusicalSend_SeqTouch, 0);
  ASSERT_NE(w, nullptr);
  TouchOnce(170, 172);  // send
  w = Waiting<BrMusicalSendWork>(BR_MUSICAL_SEND_PROC_FUNCTIONS, BrMusicalSend_SeqSend, 8);
  ASSERT_NE(w, nullptr);
  // The earlier message stays for more than 96 counted frames even though the offline answer may
  // come sooner.
  EXPECT_GT(w->counter, 96u);
  EXPECT_EQ(w->btn[0], nullptr) << "the buttons and the photo go before the upload";
  EXPECT_EQ(w->photoShown, 0u);
  EXPECT_EQ(Core()->net->kind, (u32)BR_NET_PHOTO_UPLOAD);
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(283 + VOSK_NET_ERR_TOKEN));
  TouchOnce(100, 100);
  ASSERT_TRUE(BackAtTheMenu());
  EXPECT_EQ(((BrMenuParam *)Core()->procSys->now.work)->fadeKind, (u32)BR_FADE_KIND_ALPHA) << "after a send";
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON)) << "back at menu 10, its exit";
  ASSERT_TRUE(RecorderEnds());
}

TEST_F(RecorderVideoScreens, APhotoSearchEndsOfflineAtTheServicesMessageAndTheSearchComesBack) {
  for (const char *a : {"a/0/9/7", "a/0/0/5"})  // the creatures' name order
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  VoskZuv_SetSeenSex(GameData_GetVoskzuv(Gd()), 2, 0, FALSE);
  ASSERT_TRUE(OpenOnline(2));
  ASSERT_TRUE(TapUntil(100, 40, SE_VID_BUTTON)) << "menu 10's photo view";
  BrMusicalLookWork *w = Waiting<BrMusicalLookWork>(BR_MUSICAL_LOOK_PROC_FUNCTIONS, BrMusicalLook_SeqSearch, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->search, nullptr);
  EXPECT_EQ(TextOf(w->text), "R44");
  // Letter group 0 (species 1-3), then its only row.
  for (int i = 0; i < 200 && w->search->state != BR_VOSKSEARCH_PAGE_LIST; ++i) {
    if (i % 20 == 0) TouchOnce(32, 40);
    Tick();
  }
  ASSERT_EQ(w->search->state, (u32)BR_VOSKSEARCH_PAGE_LIST);
  TouchOnce(60, 20);
  w = Waiting<BrMusicalLookWork>(BR_MUSICAL_LOOK_PROC_FUNCTIONS, BrMusicalLook_SeqDownload, 3);
  ASSERT_NE(w, nullptr);
  // The first row gave species 2, the one marked as seen above; the request below carries the same
  // number.
  EXPECT_EQ(w->species, 2u);
  EXPECT_EQ(w->search, nullptr) << "the search goes for the download";
  EXPECT_GT(w->counter, 96u);
  EXPECT_EQ(Core()->net->kind, (u32)BR_NET_PHOTO_DOWNLOAD);
  EXPECT_EQ(Core()->net->param[0], 2u);
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(283 + VOSK_NET_ERR_TOKEN));
  // Nothing was received, so there is no photo to page through and the touch below leads back to
  // the search.
  EXPECT_EQ(w->entryCount, 0);
  TouchOnce(100, 100);
  w = Waiting<BrMusicalLookWork>(BR_MUSICAL_LOOK_PROC_FUNCTIONS, BrMusicalLook_SeqSearch, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->search, nullptr) << "back to a new search";
  EXPECT_EQ(w->photoShown, 0u);
  ASSERT_TRUE(TapUntil(120, 168, SE_VID_BUTTON)) << "the search's back";
  ASSERT_TRUE(BackAtTheMenu());
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON));
  ASSERT_TRUE(RecorderEnds());
}

TEST_F(RecorderVideoScreens, ThePhotoViewOpensOnTheCreatureSearchWhoseBackReturns) {
  ASSERT_TRUE(OpenOnline(2));
  ASSERT_TRUE(TapUntil(100, 40, SE_VID_BUTTON)) << "menu 10's photo view";
  BrMusicalLookWork *w = Waiting<BrMusicalLookWork>(BR_MUSICAL_LOOK_PROC_FUNCTIONS, BrMusicalLook_SeqSearch, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->search, nullptr);
  EXPECT_EQ(TextOf(w->text), "R44");
  ASSERT_TRUE(TapUntil(120, 168, SE_VID_BUTTON)) << "the search's back";
  ASSERT_TRUE(BackAtTheMenu());
  ASSERT_TRUE(TapUntil(100, 160, SE_VID_BUTTON));
  ASSERT_TRUE(RecorderEnds());
}

}  // namespace br_video_menus_test

namespace br_video_menus_test {

// What a battle sent the player's client: its command packets, each turn's
// HP losses (command 1: target, amount) and the trainer's end report.
struct ClientSaw {
  std::vector<std::vector<u8>> packets;
  // Flat lists, one for each turn: losses (1, 12) and (0, 7) in one turn are kept as 1, 12, 0, 7.
  std::vector<std::vector<u32>> hpByTurn;
  std::vector<u8> report;
};
ClientSaw BrVideoMenusClientSaw() {
  ClientSaw saw;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    // An action request opens a new turn, so each loss decoded later goes to the turn in which it
    // happened.
    if (c.cmd == SVCMD_SELECT_ACTION) saw.hpByTurn.emplace_back();
    if (c.cmd == SVCMD_END_TRAINER) saw.report = c.data;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    saw.packets.push_back(c.data);
    // Packets sent before the first action request are kept above, but there is no turn yet to
    // book their losses to.
    if (saw.hpByTurn.empty()) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if (q.cmd == 1 && q.args.size() == 2) saw.hpByTurn.back().insert(saw.hpByTurn.back().end(), q.args.begin(), q.args.end());
  }
  return saw;
}

// The kit party's battle against the kit's trainer 10, fought through the
// battle process and kept in the own slot as the recording question keeps
// it; the recorder's own record view plays it: through the battle process
// again, the player's client is sent the same packets, the same HP losses
// each turn and the same end report, and the recorder comes back.
TEST_F(RecorderVideoScreens, AKitBattleKeptInTheOwnSlotReplaysFromTheRecorderAsFought) {
  for (const char *a : m2test::kKitBattleArchives)
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  m2test::StartMusicStack();
  gFadeSet = true;
  gFading = FALSE;
  m2test::GiveKitBattleParty(Gd());
  BtlSetup *s = m2test::NewKitTrainerBattle(Gd(), m2test::kKitBattleTrainer);
  // Empties the client's log, so that what is read after the battle belongs to this battle alone.
  // The same is done before the replay.
  gBtlClientLogLength = 0;
  // RunBattle gives the frames it took; reaching the limit means that the battle did not end.
  ASSERT_LT(m2test::RunBattle(s), m2test::kBattleFrames);
  ASSERT_EQ(s->result, BTL_RES_WIN);
  ASSERT_GT(s->recLength, 0u);
  // Copied out now, because the log is emptied again before the replay.
  const ClientSaw fought = BrVideoMenusClientSaw();
  ASSERT_GE(fought.hpByTurn.size(), 2u) << "a battle of several turns";
  // Makes sure that the comparison after the replay is not between two empty reports.
  ASSERT_EQ(fought.report.size(), 4u);
  BattleRec_Init(GAMESYS_HEAP);
  // The setup goes into the recording before it is written, so s is freed after the save is done.
  BattleRecTool_StoreSetup(s);
  u16 state = 0, substate = 0;
  u32 r = 0;
  for (int i = 0; i < 2000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++)
    r = BattleRec_FinishAndSaveSlot(Gd(), GAMESYS_HEAP, 0, 7, 0, &state, &substate);
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  freeVSPlayerBlkClearPtr();
  BtlSetup_Free(s);

  ASSERT_TRUE(OpenFromField());
  ToOwnMenu();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(TapUntil(100, 40, SE_VID_BUTTON)) << "the own record's view";
  ASSERT_NE((Waiting<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS, BrRecord_SeqMain, 0)), nullptr);
  gBtlClientLogLength = 0;
  TouchOnce(128, 88);  // play
  bool confirmed = false, replayed = false;
  for (int i = 0; i < m2test::kBattleFrames; i++) {
    BrRecordWork *v = Screen<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS);
    // Counter 6 is where the step waits for the answer. The flag keeps the test from answering a
    // second time while the game is being saved.
    if (!confirmed && v && v->seq->step == BrRecord_SeqConfirmPlay && v->seq->counter == 6) {
      TouchOnce(68, 56);  // yes: the game is saved, then the video plays
      confirmed = true;
      // TouchOnce has already run two frames.
      continue;
    }
    // The battle's own heap exists while the battle process runs, so it shows the start of the
    // replay and, once it is gone again, its end.
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) replayed = true;
    // Waits for the recorder as well, which has to be back after the battle.
    if (replayed && !QJL_HeapStatusCheck(BTL_HEAP_SYSTEM) && Core()) break;
    Tick();
  }
  ASSERT_TRUE(replayed) << "the battle process played the video";
  EXPECT_FALSE(QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) << "and ended";
  const ClientSaw played = BrVideoMenusClientSaw();
  EXPECT_EQ(played.report, fought.report) << "the end report's result";
  EXPECT_EQ(played.hpByTurn, fought.hpByTurn);
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(played.packets.size(), fought.packets.size());
  for (size_t i = 0; i < fought.packets.size(); i++) EXPECT_EQ(played.packets[i], fought.packets[i]) << "packet " << i;
  gFadeSet = false;
}

}  // namespace br_video_menus_test
