// The Wi-Fi notes: typed friend codes read and registered, the friend table
// and the information page's stepping, and the whole application run as its
// process: mode select, the friend list,
// registering a typed name and code through the real name entry and code
// input, renaming and deleting, the own code page and the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "hid_frames.h"
#include "name_entry_driver.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/code_input.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/name_entry.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifi_list.h"
#include "m2/wifi_note.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"
#include "romfix/romfix.h"
#include "xnc/xnc_offline.h"

namespace wifi_note_test {

using namespace QZ_NS;

constexpr s32 kOwnProfile = 777;

QJL_StrBuf *Str(const std::vector<u16> &chars, HeapID heap = 0) {
  QJL_StrBuf *s = QJL_StrBufCreate(64, heap);
  std::vector<u16> c = chars;
  c.push_back(QJL_StrBufGetTerminator());
  QJL_StrBufLoadString(s, c.data());
  return s;
}
std::vector<u16> Ascii(const std::string &t) { return std::vector<u16>(t.begin(), t.end()); }
std::vector<u16> Decimal(u64 v) {
  std::string s = std::to_string(v);
  while (s.size() < 12) s = "0" + s;
  return Ascii(s);
}
std::string Name(WifiList *list, u32 slot) {
  std::string s;
  for (u16 c : list->desc[slot].name) {
    if (c == QJL_StrBufGetTerminator()) break;
    s += (char)c;
  }
  return s;
}

// The notes over a new save, without a game system: the notes' heap and
// the name entry's both fit the application heap only as they do in the
// game, with the field and its heaps gone.
class WifiNote : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    SaveControl_Create(7);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    QJL_OvlManagerInit(0, 20, 4, 4);
    gd_ = GameData_Create(0);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/2/0", "a/2/1/6", "a/0/2/3", "a/1/1/9", "a/0/3/1", "a/0/4/8", "a/0/8/2", "a/0/0/7",
                          "a/0/5/0", "a/0/8/3", "a/0/0/5", "a/0/5/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    StubUserData *u = (StubUserData *)WifiList_GetMyUserData(List());
    XNC_CreateUserData(u);
    u->profileId = kOwnProfile;
    gameCode_ = u->gameCode;
  }
  void TearDown() override {
    if (mgr_) {
      for (int i = 0; i < 2000 && mgr_->current; i++) Frame(i % 2 ? (u32)KEY_X : 0u);
      QJL_ProcMgrFree(mgr_);
    }
    m2test::QuietInput();
    GameData_Free(gd_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  GameData *Data() { return gd_; }
  WifiList *List() { return SaveControl_GetWifiList(GameData_GetSaveControl(gd_)); }
  u64 Key(s32 profile) { return StubXnc_MakeFriendKey(profile, gameCode_); }
  // A friend as a meeting leaves it (gender 0 or 1) or as a typed code does (2).
  void AddFriend(u32 slot, const char *name, u32 gender, s32 profile) {
    if (gender == 2) XNC_CreateFriendKeyToken(WifiList_GetFriendData(List(), slot), Key(profile));
    else {
      u8 *fd = (u8 *)WifiList_GetFriendData(List(), slot);
      std::memset(fd, 0, WIFILIST_FRIEND_DATA_SIZE);
      const u32 id = (u32)profile;
      std::memcpy(fd + 4, &id, 4);
      StubXnc_SetDataType(fd, 3);
    }
    QJL_StrBuf *s = Str(Ascii(name));
    WifiList_StoreFriendName(List(), slot, s);
    QJL_StrBufFree(s);
    WifiList_SetFriendParam(List(), slot, WIFILIST_GENDER, gender);
    ASSERT_TRUE(WifiList_IsFriendValid(List(), slot));
  }

  void Open() {
    param_ = {Data(), -1, {}};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &WIFI_NOTE_PROC_FUNCTIONS, &param_);
  }
  WifiNoteWork *W() {
    return mgr_ && mgr_->current && mgr_->current->funcs.main == WIFI_NOTE_PROC_FUNCTIONS.main
               ? (WifiNoteWork *)mgr_->current->work
               : nullptr;
  }
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  // Frames until `done`; false when it never holds.
  bool Until(const std::function<bool()> &done, int frames = 600) {
    for (int i = 0; i < frames; i++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool At(u32 mode, u32 step) {
    WifiNoteWork *w = W();
    return w && mgr_->current->seq == 0 && w->mode == (s32)mode && w->data.step == step;
  }
  // One frame with the keys, then frames until the mode is at the step.
  // A key pressed for one frame and let go for the next.
  void Tap(u32 keys) {
    Frame(keys);
    Frame();
  }
  bool Press(u32 keys, u32 mode, u32 step, int frames = 600) {
    Tap(keys);
    const bool ok = Until([&] { return At(mode, step); }, frames);
    if (!ok) ADD_FAILURE() << "at mode " << (W() ? W()->mode : -1) << " step " << (W() ? W()->data.step : -1);
    return ok;
  }
  bool Running() { return mgr_->current != nullptr; }

  m2test::NameEntryDriver Names() {
    return {[this](u32 keys) { Frame(keys); },
            [this] { return W() && W()->codeIn.procs ? m2test::NameEntryUnder(W()->codeIn.procs) : nullptr; }};
  }
  CodeInWork *CodeIn() {
    WifiNoteWork *w = W();
    QJL_Proc *p = w && w->codeIn.procs ? w->codeIn.procs->current : nullptr;
    return p && p->funcs.main == CODEIN_PROC_FUNCTIONS.main && p->work ? (CodeInWork *)p->work : nullptr;
  }
  void CodeSettle() {
    for (int i = 0; i < 120; i++) {
      CodeInWork *c = CodeIn();
      if (!c || (c->state == (s32)CODEIN_STATE_INPUT && c->stateStep == 1 && c->pendingAction == CODEIN_ACTION_NONE))
        return;
      Frame();
    }
  }
  // The kit's keypad, walked with the pad as the code input's own cases do.
  void TypeCode(const std::string &digits) {
    ASSERT_TRUE(Until([&] { return CodeIn() != nullptr; }));
    CodeSettle();
    Tap(KEY_RIGHT);  // the first key while touching only shows the cursor
    CodeSettle();
    for (char ch : digits) {
      const u32 key = (u32)(ch - '0');
      const s16 row = key >= 1 && key <= 5 ? 0 : 1;
      const s16 column = key >= 1 && key <= 5 ? (s16)(key - 1) : key == 0 ? 4 : (s16)(key - 6);
      for (int i = 0; i < 6 && CodeIn()->keyCursor.row != row; i++)
        Tap(CodeIn()->keyCursor.row > row ? KEY_UP : KEY_DOWN), CodeSettle();
      for (int i = 0; i < 8 && CodeIn()->keyCursor.column != column; i++)
        Tap(CodeIn()->keyCursor.column > column ? KEY_LEFT : KEY_RIGHT), CodeSettle();
      ASSERT_EQ(CodeIn()->keyCursor.row, row);
      ASSERT_EQ(CodeIn()->keyCursor.column, column);
      Tap(KEY_A);
      CodeSettle();
    }
    Tap(KEY_A);  // the cursor waits on OK
  }
  // From the mode select screen: register a friend with this name and code,
  // answering the question with `yes`.
  void Register(const char *name, const std::string &digits, bool yes = true) {
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
    for (int i = 0; i < 3; i++) ASSERT_TRUE(Press(KEY_UP, WIFI_NOTE_MODE_SELECT, 3));
    ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_SELECT, 3));
    Frame(KEY_A);
    m2test::NameEntryDriver d = Names();
    ASSERT_TRUE(d.AwaitScreen());
    for (const char *c = name; *c; c++) ASSERT_TRUE(d.Type((u8)*c));
    ASSERT_TRUE(d.Confirm());
    TypeCode(digits);
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 10) || At(WIFI_NOTE_MODE_SELECT, 11); }, 900))
        << "at mode " << W()->mode << " step " << (int)W()->data.step << " code input "
        << (CodeIn() ? CodeIn()->state : -1);
    if (At(WIFI_NOTE_MODE_SELECT, 10)) {
      // The menu takes its keys once its text is up.
      for (int i = 0; i < 30; i++) Frame();
      if (!yes) Tap(KEY_DOWN);
      Tap(KEY_A);
    }
  }

  GameData *gd_ = nullptr;
  QJL_FrameWork frame_{};
  u32 gameCode_ = 0;
  WifiNoteParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// ---------------------------------------------------------------- the code rules

TEST_F(WifiNote, ATypedCodeIsReadDigitByDigitUpToTheMaximum) {
  std::vector<u16> wide;
  for (char c : std::string("123456789012")) wide.push_back((u16)(0xFF10 + (c - '0')));
  QJL_StrBuf *mono = QJL_StrBufCreate(4, 0), *gameDigits = QJL_StrBufCreate(16, 0);
  for (s32 v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}) {
    QJL_WordSetFormatNumber(mono, v, 1, NUMBER_ZEROS, FALSE);
    QJL_StrBufConcat(gameDigits, mono);
  }
  std::vector<u16> game(gameDigits->chars, gameDigits->chars + QJL_StrBufGetCharCount(gameDigits));
  QJL_StrBufFree(mono);
  QJL_StrBufFree(gameDigits);
  struct Case {
    const char *name;
    std::vector<u16> text;
    BOOL ok;
    u64 value;
  } cases[] = {
      {"half-width", Ascii("123456789012"), TRUE, 123456789012ull},
      {"full-width", wide, TRUE, 123456789012ull},
      {"the code input's own digits", game, TRUE, 123456789012ull},
      {"leading zeros", Ascii("000000000042"), TRUE, 42},
      {"empty", {}, TRUE, 0},
      {"a letter", Ascii("1234A6789012"), FALSE, 0},
      {"thirteen digits", Ascii("1234567890123"), FALSE, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QJL_StrBuf *s = Str(c.text);
    BOOL ok = 2;
    const u64 v = WifiNote_StrToFriendKey(s, &ok);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
    QJL_StrBufFree(s);
  }
}

TEST_F(WifiNote, RegisteringACodeRefusesBadOwnAndKnownCodesAndWritesOnlyAGoodOne) {
  AddFriend(0, "Met", 0, 41);
  AddFriend(1, "Known", 2, 42);
  WifiNoteData data;
  WifiNoteData_Init(&data, Data(), 0);
  QJL_StrBuf *name = Str(Ascii("Newbie"));
  struct Case {
    const char *name;
    std::vector<u16> code;
    u32 result;
  } cases[] = {
      {"a letter", Ascii("12345678901A"), WIFI_NOTE_ADD_BAD_CODE},
      {"not a code of this game", Decimal(Key(43) + (1ull << 32)), WIFI_NOTE_ADD_BAD_CODE},
      {"the player's own", Decimal(Key(kOwnProfile)), WIFI_NOTE_ADD_BAD_CODE},
      {"already registered", Decimal(Key(42)), WIFI_NOTE_ADD_KNOWN},
  };
  std::vector<u8> before((u8 *)List(), (u8 *)List() + sizeof(WifiList));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QJL_StrBuf *code = Str(c.code);
    EXPECT_EQ(WifiNoteData_AddFriend(&data, code, name), c.result);
    EXPECT_EQ(std::memcmp(before.data(), List(), sizeof(WifiList)), 0) << "nothing written";
    QJL_StrBufFree(code);
  }
  WifiList_AddFriendRecord(List(), 2, 7, 0, 0);  // a record the slot keeps
  QJL_StrBuf *good = Str(Decimal(Key(43)));
  EXPECT_EQ(WifiNoteData_AddFriend(&data, good, name), WIFI_NOTE_ADD_OK);
  EXPECT_TRUE(WifiList_IsFriendValid(List(), 2));
  EXPECT_EQ(XNC_GetFriendKey(WifiList_GetFriendData(List(), 2)), Key(43));
  EXPECT_EQ(WifiList_GetFriendParam(List(), 2, WIFILIST_GENDER), 2u);
  EXPECT_EQ(WifiList_GetFriendParam(List(), 2, WIFILIST_WON), 7u);
  EXPECT_EQ(Name(List(), 2), "Newbie");
  QJL_StrBufFree(good);
  QJL_StrBufFree(name);
  WifiNoteData_Exit(&data);
}

TEST_F(WifiNote, TheFriendTableNumbersMetFriendsAndSteppingSkipsCodeOnlyOnes) {
  AddFriend(0, "A", 0, 1);
  AddFriend(1, "B", 2, 2);
  AddFriend(3, "C", 1, 3);  // slot 2 stays empty
  AddFriend(4, "D", 2, 4);
  WifiNoteData data;
  WifiNoteData_Init(&data, Data(), 0);
  WifiNoteData_MakeFriends(&data);
  EXPECT_EQ(data.friends.count, 4u);
  EXPECT_EQ(data.friends.metCount, 2u);
  EXPECT_EQ(std::vector<u8>(data.friends.slot, data.friends.slot + 4), (std::vector<u8>{0, 1, 3, 4}));
  EXPECT_EQ(std::vector<u8>(data.friends.metNumber, data.friends.metNumber + 4), (std::vector<u8>{0, 255, 1, 255}));
  data.friendPos = 0;
  EXPECT_TRUE(WifiNoteData_MoveFriend(&data, 1));
  EXPECT_EQ(data.friendPos, 2) << "past the friend known by code";
  EXPECT_TRUE(WifiNoteData_MoveFriend(&data, 1));
  EXPECT_EQ(data.friendPos, 0) << "wrapping past the end";
  EXPECT_TRUE(WifiNoteData_MoveFriend(&data, 0));
  EXPECT_EQ(data.friendPos, 2) << "backward, wrapping past the start";
  // With one met friend there is nowhere to go, either way.
  WifiList_SetFriendParam(List(), 3, WIFILIST_GENDER, 2);
  WifiNoteData_MakeFriends(&data);
  data.friendPos = 0;
  for (u32 dir : {0u, 1u}) {
    EXPECT_FALSE(WifiNoteData_CanMoveFriend(&data, dir));
    EXPECT_FALSE(WifiNoteData_MoveFriend(&data, dir));
    EXPECT_EQ(data.friendPos, 0);
  }
  WifiNoteData_Exit(&data);
}

// ---------------------------------------------------------------- the application

TEST_F(WifiNote, ReturnAndExitEndWithTheirResultsAndModesPauseFourFrames) {
  struct Case {
    const char *name;
    std::vector<u32> keys;  // from the mode select screen
    s32 result;
  } cases[] = {
      {"return", {KEY_B}, 0},
      {"exit", {KEY_X}, 1},
      {"the friend list's exit", {KEY_A, KEY_X}, 1},
      {"the friend list's return, then return", {KEY_A, KEY_B, KEY_B}, 0},
      {"the own code page's exit", {KEY_DOWN, KEY_DOWN, KEY_A, KEY_X}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
    for (u32 k : c.keys) {
      Tap(k);
      ASSERT_TRUE(Until([&] {
        return !Running() || At(WIFI_NOTE_MODE_SELECT, 3) || At(WIFI_NOTE_MODE_LIST, 2) ||
               At(WIFI_NOTE_MODE_MY_CODE, 1);
      })) << "key " << k << " at mode " << W()->mode << " step " << (int)W()->data.step;
    }
    ASSERT_TRUE(Until([&] { return !Running(); }));
    EXPECT_EQ(param_.result, c.result);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  // Between the mode select screen and the list no mode runs for 4 frames.
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return mgr_->current->seq == 1; }));
  int paused = 0;
  while (mgr_->current->seq == 1 && paused < 10) {
    EXPECT_EQ(W()->mode, (s32)WIFI_NOTE_MODE_LIST);
    EXPECT_EQ(W()->data.step, 0);
    Frame();
    paused++;
  }
  EXPECT_EQ(paused, 4);
}

TEST_F(WifiNote, AFullRosterRefusesRegisteringButTheListAndOwnCodeStillOpen) {
  for (u32 s = 0; s < WIFILIST_FRIEND_MAX; s++) AddFriend(s, "F", s % 3, 100 + (s32)s);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_SELECT, 3));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 11); }));
  EXPECT_NE(W()->draw.stream, nullptr) << "message 58 is up";
  ASSERT_TRUE(Until([&] { return W()->draw.stream == nullptr; }));
  EXPECT_EQ(W()->data.touch, 0);
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_SELECT, 3)) << "pressed on, back to the buttons";
  ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_MY_CODE, 1));
  ASSERT_TRUE(Press(KEY_B, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_UP, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_UP, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  EXPECT_EQ(W()->data.friends.count, 32u);
}

TEST_F(WifiNote, TheListsCursorWrapsInItsColumnAndTurnsPagesAtTheSides) {
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  WifiNoteFriendList &l = W()->friendList;
  struct Step {
    u32 key;
    s16 page, cursor;
  } steps[] = {
      {KEY_UP, 0, 3},     // 0 wraps to 3
      {KEY_DOWN, 0, 0},   // and back
      {KEY_RIGHT, 0, 4},  // into the right column
      {KEY_UP, 0, 7},     // 4 wraps to 7
      {KEY_DOWN, 0, 4},   // 7 wraps to 4... via 7 -> 4
      {KEY_RIGHT, 1, 0},  // from the right column: the next page, the left column
      {KEY_LEFT, 0, 4},   // from the left column: the page before, the right column
      {KEY_LEFT, 0, 0},
      {KEY_L, 3, 0},      // page 0 back to 3, the cursor stays
      {KEY_R, 0, 0},      // and forward round to 0
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(Press(s.key, WIFI_NOTE_MODE_LIST, 2));
    EXPECT_EQ(l.page, s.page);
    EXPECT_EQ(l.cursor, s.cursor);
  }
  // With no friends every place is empty: choosing one does nothing.
  Frame(KEY_A);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_TRUE(At(WIFI_NOTE_MODE_LIST, 2));
}

TEST_F(WifiNote, ATypedFriendIsRegisteredRenamedAndDeletedThroughTheRealScreens) {
  AddFriend(0, "Met", 1, 51);
  Open();
  // A code with a wrong check: message 56, nothing written.
  char bad[16];
  std::snprintf(bad, sizeof bad, "%012llu", (unsigned long long)(Key(52) + (1ull << 32)));
  std::vector<u8> before((u8 *)List(), (u8 *)List() + sizeof(WifiList));
  Register("Q", bad, true);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 11); }));
  EXPECT_EQ(std::memcmp(before.data(), List(), sizeof(WifiList)), 0);
  ASSERT_TRUE(Until([&] { return W()->draw.stream == nullptr; }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_SELECT, 3));
  // A good one, answered yes: slot 1 holds it, known by code.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%012llu", (unsigned long long)Key(52));
  Register("Zed", digits);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(WifiList_IsFriendValid(List(), 1));
  EXPECT_EQ(XNC_GetFriendKey(WifiList_GetFriendData(List(), 1)), Key(52));
  EXPECT_EQ(Name(List(), 1), "Zed");
  EXPECT_EQ(WifiList_GetFriendParam(List(), 1, WIFILIST_GENDER), 2u);
  // The same code again: message 59, nothing written.
  before.assign((u8 *)List(), (u8 *)List() + sizeof(WifiList));
  Register("Zed", digits);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 11); }));
  EXPECT_EQ(std::memcmp(before.data(), List(), sizeof(WifiList)), 0);
  ASSERT_TRUE(Until([&] { return W()->draw.stream == nullptr; }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_SELECT, 3));

  // The list: the code-only friend on place 1; rename it (the second row).
  for (int i = 0; i < 3; i++) ASSERT_TRUE(Press(KEY_UP, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  EXPECT_EQ(W()->friendList.menuKind, 1) << "the menu of a friend known by code";
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_DOWN);
  Frame();
  Frame(KEY_A);
  m2test::NameEntryDriver d = Names();
  ASSERT_TRUE(d.AwaitScreen());
  ASSERT_TRUE(d.Type('y'));
  ASSERT_TRUE(d.Confirm());
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 2); }, 900));
  EXPECT_EQ(Name(List(), 1), "Zedy") << "the stored name was the entry's starting text";
  EXPECT_EQ(W()->friendList.cursor, 1) << "the cursor survives the renaming";

  // Delete it (the third row), answering yes: the save's later slots shift down.
  AddFriend(2, "Last", 0, 53);
  Frame(KEY_B);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_LIST, 2));  // the list opens on place 0 again
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_DOWN);
  Frame();
  Frame(KEY_DOWN);
  Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 19); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 2); }));
  EXPECT_EQ(Name(List(), 0), "Met");
  EXPECT_EQ(Name(List(), 1), "Last");
  EXPECT_FALSE(WifiList_IsFriendValid(List(), 2));
  EXPECT_EQ(W()->data.friends.count, 2u);
  Frame(KEY_X);
  ASSERT_TRUE(Until([&] { return !Running(); }));
  EXPECT_EQ(param_.result, 1);
}

TEST_F(WifiNote, TheInformationPageStepsOnlyBetweenMetFriends) {
  AddFriend(0, "A", 0, 1);
  AddFriend(1, "B", 2, 2);
  AddFriend(2, "C", 1, 3);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  EXPECT_EQ(W()->friendList.menuKind, 0);
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);  // the first row: the information page
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
  EXPECT_EQ(W()->data.friendPos, 0);
  // Down moves at once to the next met friend, past the one known by code.
  m2test::HoldKeys(KEY_DOWN);
  Frame(KEY_DOWN);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
  EXPECT_EQ(W()->data.friendPos, 2);
  EXPECT_EQ(W()->friendInfo.moved, 1);
  Frame(KEY_B);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 2); }));
  EXPECT_EQ(W()->friendList.cursor, 2) << "the list opens on the friend last shown";
}

TEST_F(WifiNote, APageSlides256PixelsOver25FramesOnceItsNamesArePrinted) {
  for (u32 s = 0; s < 10; s++) AddFriend(s, "Fr", s % 2, 200 + (s32)s);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_R);
  ASSERT_EQ(W()->friendList.page, 1) << "the page is set when the turn is asked for";
  std::vector<s32> offsets;
  int frames = 0;
  for (; frames < 200 && !At(WIFI_NOTE_MODE_LIST, 2); frames++) {
    Frame();
    offsets.push_back(QJL_BGSysGet()->layers[3].scrollX);
  }
  EXPECT_GE(frames, 25);
  EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), 256) << "24 x 256 / 24 at the last slide frame";
  EXPECT_EQ(QJL_BGSysGet()->layers[2].scrollX, 0) << "both layers back at 0";
  EXPECT_EQ(QJL_BGSysGet()->layers[3].scrollX, 0);
  // Backward from page 1 by the left side of the left column.
  ASSERT_TRUE(Press(KEY_LEFT, WIFI_NOTE_MODE_LIST, 2));
  EXPECT_EQ(W()->friendList.page, 0);
  EXPECT_EQ(W()->friendList.cursor, 4);
}

TEST_F(WifiNote, HoldingDownMovesAtOnceThenWaitsForEachPageAndFourFrames) {
  for (u32 s = 0; s < 3; s++) AddFriend(s, "M", s % 2, 300 + (s32)s);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
  std::vector<int> movedAt;
  u8 pos = W()->data.friendPos;
  for (int f = 0; f < 80 && movedAt.size() < 3; f++) {
    Frame(KEY_DOWN);
    if (W()->data.friendPos != pos) movedAt.push_back(f), pos = W()->data.friendPos;
  }
  ASSERT_EQ(movedAt.size(), 3u);
  EXPECT_EQ(movedAt[0], 0) << "the first press moves in its own frame";
  // The pause between modes (4), the page set up and printed, then the
  // arrow's 4 frames.
  EXPECT_GE(movedAt[1] - movedAt[0], 9);
  EXPECT_EQ(movedAt[2] - movedAt[1], movedAt[1] - movedAt[0]);
  EXPECT_EQ(pos, 0) << "round the roster of three";
}

// The notes' own backgrounds: both screens' BG palettes from archive 62's
// first member, and its screens on main layer 0 and sub layer 4.
TEST_F(WifiNote, TheBackgroundsOfArchive62AreLoadedOnBothScreens) {
  UseKitArchive("a/0/6/2");
  Open();
  ASSERT_TRUE(Until([&] { return W() && W()->draw.built; }));
  for (int i = 0; i < 4; i++) Frame();
  for (const u8 *pltt : {s_HW_BG_PLTT, s_HW_DB_BG_PLTT}) {
    u16 c[96];
    std::memcpy(c, pltt, sizeof c);
    for (u32 i = 0; i < 96; i++) ASSERT_EQ(c[i], 0x100 + i) << i;
  }
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[5 * 32 + 7], 1 | 1 << 12);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(4)[20 * 32 + 30], 2 | 2 << 12);
  // The mode select's buttons: the first one selected (palette 3), the
  // others in palette 1, the tiles between them as the screen has them.
  ASSERT_TRUE(Until([&] { return At(0, 3); }));
  const u16 *buttons = QJL_BGSysIsScrHeapExists(2);
  EXPECT_EQ(buttons[5 * 32 + 2], 2 | 3 << 12);
  EXPECT_EQ(buttons[10 * 32 + 29], 2 | 1 << 12);
  EXPECT_EQ(buttons[9 * 32 + 2], 2) << "between the buttons";
}

}  // namespace wifi_note_test

namespace wifi_note_test {

// Shown sprites of the lower screen's OAM at their (x, y).
std::vector<std::pair<int, int>> ShownSprites() {
  std::vector<std::pair<int, int>> v;
  for (u32 i = 0; i < 128; i++) {
    u16 a0, a1;
    std::memcpy(&a0, s_HW_OAM + i * 8, 2);
    std::memcpy(&a1, s_HW_OAM + i * 8 + 2, 2);
    if ((a0 & 0x3FF) == 192 || (a0 & 0x300) == 0x200) continue;
    v.push_back({a1 & 0x1FF, a0 & 0xFF});
  }
  std::sort(v.begin(), v.end());
  return v;
}

class WifiNoteGraphics : public WifiNote {
 protected:
  void SetUp() override {
    WifiNote::SetUp();
    UseKitArchive("a/0/6/2");
    QVS_GfdInitVramTransferManager(tasks_, 32);
  }
  void TearDown() override {
    WifiNote::TearDown();
    QVS_GfdClearVramTransferManagerTask();
  }
  // A frame with its vertical blank's queued uploads.
  void Blank(u32 keys = 0) {
    Frame(keys);
    QVS_GfdDoVramTransfer();
  }
  u16 MainBgColour(u32 i) {
    u16 c;
    std::memcpy(&c, s_HW_BG_PLTT + i * 2, 2);
    return c;
  }
  GfdVramTransferTask tasks_[32];
};

// The touch bar: the return and exit buttons shown (16 x 16 cells centred
// on their set-ups), the arrows hidden; the return's press plays once and
// the notes end only after it.
TEST_F(WifiNoteGraphics, TheTouchBarShowsReturnAndExitAndTheReturnsPressEndsTheNotes) {
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  Frame();
  const std::vector<std::pair<int, int>> want = {{200, 172}, {232, 172}};
  EXPECT_EQ(ShownSprites(), want);
  ClActor *ret = W()->draw.bar[WIFI_NOTE_BAR_RETURN];
  ASSERT_NE(ret, nullptr);
  EXPECT_FALSE(ClActor_IsVisible(W()->draw.bar[WIFI_NOTE_BAR_DOWN]));
  EXPECT_FALSE(ClActor_IsVisible(W()->draw.bar[WIFI_NOTE_BAR_UP]));
  Frame(KEY_B);
  EXPECT_EQ(ClActor_GetSequence(ret), WIFI_NOTE_SEQ_RETURN);
  int frames = 0;
  while (Running() && frames < 100) {
    if (W()) {
      EXPECT_TRUE(W()->mode == (s32)WIFI_NOTE_MODE_SELECT || !ClActor_IsAnimActive(ret));
    }
    Frame(), frames++;
  }
  EXPECT_FALSE(Running());
  EXPECT_GE(frames, 2) << "the press's frames before the end";
  EXPECT_EQ(param_.result, 0);
}

// The kept screens and the selected button's glow: colours 48-63 of the
// main BG palette pulse between 32-47 and 48-63 of member 0, and deciding
// restarts the pulse.
TEST_F(WifiNoteGraphics, TheKeptScreensAreReadAndTheSelectedButtonGlows) {
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  for (u32 i = 0; i < 2; i++) {
    const u8 *s = (const u8 *)WifiNoteDraw_GetScreen(&W()->draw, i);
    ASSERT_NE(s, nullptr) << i;
    u16 first;
    std::memcpy(&first, s + 12, 2);
    EXPECT_EQ(first, (u16)((i + 1) | 1 << 12)) << i;
  }
  std::vector<u16> seen;
  for (int f = 0; f < 40; f++) {
    Blank();
    seen.push_back(MainBgColour(48));
  }
  const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end());
  EXPECT_LT(*lo, *hi) << "the colour moves";
  for (u16 c : seen) {
    EXPECT_EQ(c & ~0x1Fu, 0x120u) << std::hex << c;  // only red, between 0 and 16
    EXPECT_LE(c & 0x1F, 16u);
  }
  EXPECT_EQ(MainBgColour(47), 0x100 + 47) << "the glow stays in its 16 colours";
}

// The friend list's page: its background from the kept screen on BG 2, a
// frame sprite on every place that shows no met friend (who shows an
// appearance instead), the page marker
// blinking and following the page, and the page contents' sprites sliding
// with the layers.
TEST_F(WifiNoteGraphics, TheListDrawsFramesAndItsMarkerAndSlidesItsSpritesWithThePage) {
  AddFriend(0, "Met", 0, 401);
  AddFriend(1, "Code", 2, 402);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame();
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(2)[0], 1 | 1 << 12) << "the page background outside the places";
  const WifiNoteFriendList &fl = W()->friendList;
  EXPECT_EQ(fl.areas[0].frames[0], nullptr) << "a met friend has no frame";
  EXPECT_NE(fl.areas[0].chars[0], nullptr) << "but its appearance";
  for (u32 i = 1; i < 8; i++) {
    EXPECT_NE(fl.areas[0].frames[i], nullptr) << i;
    EXPECT_EQ(fl.areas[0].chars[i], nullptr) << i;
  }
  const std::vector<std::pair<int, int>> shown = ShownSprites();
  auto has = [&](int x, int y) { return std::find(shown.begin(), shown.end(), std::make_pair(x, y)) != shown.end(); };
  EXPECT_EQ(shown.size(), 2u + 1u + 7u + 1u) << "the touch bar, the marker, seven frames and the met friend";
  EXPECT_TRUE(has(8, 7 * 8 + 8)) << "place 1's frame";
  EXPECT_FALSE(has(8, 3 * 8 + 8)) << "place 0 shows its friend";
  ASSERT_NE(fl.marker, nullptr);
  EXPECT_EQ(ClActor_GetSequence(fl.marker), 2);
  // The marker's colours pulse between member 2's 0-15 and 16-31.
  std::vector<u16> seen;
  for (int f = 0; f < 30; f++) {
    Blank();
    u16 c;
    std::memcpy(&c, s_HW_OBJ_PLTT + 16 * 2, 2);
    seen.push_back(c);
  }
  EXPECT_LT(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
  for (u16 c : seen) EXPECT_EQ(c & ~0x1Fu, 0x200u) << std::hex << c;
  // Forward: the marker is on page 1 at once; the surface follows BG 2.
  Frame(KEY_R);
  EXPECT_EQ(ClActor_GetSequence(fl.marker), 3);
  bool moved = false;
  for (int f = 0; f < 200 && !At(WIFI_NOTE_MODE_LIST, 2); f++) {
    Frame();
    s16 pos[2];
    ClActRenderer_GetSurfacePos(W()->draw.renderer, 0, pos);
    if (pos[0] != 0) {
      moved = true;
      EXPECT_EQ(pos[0], QJL_BGSysGet()->layers[2].scrollX);
    }
  }
  EXPECT_TRUE(moved);
  s16 pos[2];
  ClActRenderer_GetSurfacePos(W()->draw.renderer, 0, pos);
  EXPECT_EQ(pos[0], 0) << "back at its set-up place";
  for (u32 i = 0; i < 8; i++) {
    EXPECT_EQ(fl.areas[1].frames[i], nullptr) << "the right-hand page lost its sprites";
    EXPECT_NE(fl.areas[0].frames[i], nullptr) << "page 1 is empty: frames everywhere";
  }
}

// Deleting: the erase sprite plays over the cursor's place through the
// sprite window (inside it BG 0-2 only), the friend is removed when its
// animation stops, and the window is switched off again.
TEST_F(WifiNoteGraphics, DeletingPlaysTheEraseSpriteThroughTheSpriteWindow) {
  AddFriend(0, "Gone", 0, 501);
  AddFriend(1, "Kept", 1, 502);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  for (int i = 0; i < 30; i++) Frame();
  Tap(KEY_DOWN);
  Tap(KEY_DOWN);
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 19); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 21); }, 60));
  ClActor *eraser = W()->friendList.eraser;
  ASSERT_NE(eraser, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(eraser));
  EXPECT_EQ(ClActor_GetSequence(eraser), 1);
  s16 x, y;
  ClActor_GetPos(eraser, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 3 * 8 - 4) << "place 0";
  EXPECT_EQ(GX_GetVisibleWnd(), 4u);
  EXPECT_EQ(G2_GetWndOBJInsidePlane(), (u32)(PLANE_BG0 | PLANE_BG1 | PLANE_BG2));
  EXPECT_TRUE(WifiList_IsFriendValid(List(), 1)) << "not removed while the effect plays";
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 2); }, 60));
  EXPECT_EQ(Name(List(), 0), "Kept");
  EXPECT_FALSE(WifiList_IsFriendValid(List(), 1));
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  EXPECT_FALSE(ClActor_IsVisible(eraser));
}

// The information page's arrows: live with another met friend, inactive
// with none, pressed when a move is asked for, hidden back on the list.
TEST_F(WifiNoteGraphics, TheInformationPagesArrowsShowWhetherAnotherMetFriendExists) {
  struct Case {
    u32 met;
    u16 down, up;
  } cases[] = {{2, 2, 3}, {1, 16, 17}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.met);
    for (u32 s = 0; s < c.met; s++) AddFriend(s, "F", s % 2, 600 + (s32)s);
    AddFriend(c.met, "Code", 2, 650);
    Open();
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
    ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
    Frame(KEY_A);
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
    for (int i = 0; i < 30; i++) Frame();
    Frame(KEY_A);
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2) && PrintQueue_IsEmpty(W()->draw.printQueue); }));
    ClActor *down = W()->draw.bar[WIFI_NOTE_BAR_DOWN], *up = W()->draw.bar[WIFI_NOTE_BAR_UP];
    ASSERT_TRUE(down && up);
    EXPECT_TRUE(ClActor_IsVisible(down) && ClActor_IsVisible(up));
    EXPECT_EQ(ClActor_GetSequence(down), c.down);
    EXPECT_EQ(ClActor_GetSequence(up), c.up);
    Frame(KEY_DOWN);
    EXPECT_EQ(ClActor_GetSequence(down), c.met > 1 ? 10 : 16);
    ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
    ASSERT_TRUE(Press(KEY_B, WIFI_NOTE_MODE_LIST, 2));
    EXPECT_FALSE(ClActor_IsVisible(down) || ClActor_IsVisible(up));
    Frame(KEY_X);
    ASSERT_TRUE(Until([&] { return !Running(); }));
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    for (u32 s = 0; s <= c.met; s++) WifiList_RemoveFriend(List(), 0);
  }
}

// The own code page copies screen file 6 whole into BG 2 and clears it on
// leaving.
TEST_F(WifiNoteGraphics, TheOwnCodePageShowsItsScreen) {
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  Tap(KEY_DOWN);
  ASSERT_TRUE(Press(KEY_DOWN, WIFI_NOTE_MODE_SELECT, 3));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_MY_CODE, 1));
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(2)[23 * 32 + 31], 2 | 2 << 12);
  ASSERT_TRUE(Press(KEY_B, WIFI_NOTE_MODE_SELECT, 3));
  EXPECT_NE(QJL_BGSysIsScrHeapExists(2)[23 * 32 + 31], 2 | 2 << 12);
}

// The information page's screens: its first over BG 0 and its second on
// BG 2; leaving for the list puts its third (the main background) back.
TEST_F(WifiNoteGraphics, TheInformationPageCopiesItsScreensAndPutsTheMainBackgroundBack) {
  AddFriend(0, "F", 0, 700);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[5 * 32 + 7], 2 | 1 << 12);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(2)[23 * 32 + 31], 1 | 3 << 12);
  ASSERT_TRUE(Press(KEY_B, WIFI_NOTE_MODE_LIST, 2));
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[5 * 32 + 7], 1 | 1 << 12);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(2)[0], 1 | 1 << 12) << "the list's page background again";
}

// The wireless icon goes on screen 1, the upper one: offline no icon is up,
// so the choice shows in the next icon made, on the sub engine because the
// notes put the main engine on the lower screen.
TEST_F(WifiNoteGraphics, TheWirelessIconIsPlacedOnTheUpperScreen) {
  std::vector<u16> colours(16, 0x1F);
  ASSERT_TRUE(romfix::WriteFile("a/0/0/0", romfix::Varc({romfix::Bytes{}, romfix::G2dFile({romfix::G2dPltt(3, colours)}),
                                                          romfix::G2dFile({romfix::G2dChar(2, 2, 3, romfix::Bytes(128, 0x22))}),
                                                          romfix::Bytes{},
                                                          romfix::G2dFile({romfix::G2dChar(2, 2, 3, romfix::Bytes(128, 0x44))})})));
  WmIcon_SetScreen(FALSE, 0);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  WmIcon *icon = WmIcon_Create(0, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->screenChoice, WMICON_UPPER);
  EXPECT_EQ(WmIcon_GetEngine(), (u32)WMICON_ENGINE_SUB);
  WmIcon_Delete();
}

// The information page's clearing: windows on BG 3 (area 0's the first,
// areas 1 and 2 sharing the second) with their areas' groups; stepping to
// another friend blanks every area's 32 x 24 tiles of BG 3 and the title.
TEST_F(WifiNoteGraphics, SteppingToAnotherFriendClearsTheInformationPagesAreas) {
  AddFriend(0, "A", 0, 710);
  AddFriend(1, "B", 1, 711);
  Open();
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_SELECT, 3); }));
  ASSERT_TRUE(Press(KEY_A, WIFI_NOTE_MODE_LIST, 2));
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_LIST, 8); }));
  for (int i = 0; i < 30; i++) Frame();
  Frame(KEY_A);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2) && PrintQueue_IsEmpty(W()->draw.printQueue); }));
  const WifiNoteFriendInfo &fi = W()->friendInfo;
  // The kit's BG 3 holds 512 characters: only the first 26 x 18 window fits.
  ASSERT_NE(fi.clearWindows[0], nullptr);
  EXPECT_EQ(BmpWin_GetPosX(fi.clearWindows[0]), 2);
  EXPECT_EQ(BmpWin_GetPosY(fi.clearWindows[0]), 1);
  EXPECT_EQ(BmpWin_GetSizeX(fi.clearWindows[0]), 26);
  EXPECT_EQ(BmpWin_GetSizeY(fi.clearWindows[0]), 18);
  EXPECT_EQ(fi.areas[0].window, fi.clearWindows[0]);
  EXPECT_EQ(fi.areas[1].window, fi.clearWindows[1]);
  EXPECT_EQ(fi.areas[2].window, fi.clearWindows[1]);
  EXPECT_EQ(fi.areas[2].x, -32);
  EXPECT_EQ(fi.areas[1].charOffset, 1 + 26 * 18);
  EXPECT_EQ(fi.areas[0].windowCount, 10);
  // Tiles left on BG 3 in both pages' areas (and one outside them).
  const u8 size = QJL_BGSysGet()->layers[3].screenSize;
  u16 *bg3 = QJL_BGSysIsScrHeapExists(3);
  auto at = [&](u8 x, u8 y) -> u16 & { return bg3[QJL_BGSysConvCoordsToTileIndex(x, y, size)]; };
  at(5, 5) = at(31, 23) = at(40, 10) = at(3, 28) = 7;
  Frame(KEY_DOWN);
  ASSERT_TRUE(Until([&] { return At(WIFI_NOTE_MODE_INFO, 2); }));
  EXPECT_EQ(W()->data.friendPos, 1u);
  EXPECT_EQ(at(5, 5), 0);
  EXPECT_EQ(at(31, 23), 0);
  EXPECT_EQ(at(40, 10), 0);
  EXPECT_EQ(at(3, 28), 7) << "below the areas";
  EXPECT_NE(W()->friendInfo.clearWindows[0], nullptr) << "made again for the next friend";
}

}  // namespace wifi_note_test
