// The name entry screen run as its process and typed on with keys: the
// names it takes and hands back, the ones it refuses with their message,
// the unchanged name, and the pilot's password typed once in mode 11.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "name_entry_driver.h"
#include "host/pilot.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/name_entry.h"
#include "m2/new_game.h"
#include "m2/pilot_map.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/strbuf.h"
#include "m2/main.h"
#include "m2/text_rnd.h"

namespace name_entry_test {

using namespace QZ_NS;

std::string Text(const QJL_StrBuf *s) {
  std::string t;
  for (u32 i = 0; i < QJL_StrBufGetCharCount(s); i++) t += (char)s->chars[i];
  return t;
}

class NameEntry : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/2/0", "a/2/1/6", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    gZuraRizorNamePassword = 0;
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) NameEntryParam_Free(param_);
    gZuraRizorNamePassword = 0;
    sPortMapGsys = nullptr;
    m2test::QuietInput();
    CreatureGameSystemTest::TearDown();
  }
  // Queues the screen in this mode over an initial name.
  void Open(u32 mode, const char *initial = "", u32 maximum = 7) {
    QJL_StrBuf *s = QJL_StrBufCreate(NAME_ENTRY_BUFFER, GAMESYS_EVENT_HEAP);
    std::vector<u16> chars;
    for (const char *c = initial; *c; c++) chars.push_back((u8)*c);
    chars.push_back(QJL_StrBufGetTerminator());
    QJL_StrBufLoadString(s, chars.data());
    param_ = setupNameEntry(GAMESYS_EVENT_HEAP, mode, 0, 0, maximum, s, nullptr);
    QJL_StrBufFree(s);
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &NAME_ENTRY_PROC_FUNCTIONS, param_);
  }
  void Frame(u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(mgr_);
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
  }
  m2test::NameEntryDriver Driver() {
    return {[this](u32 keys) { Frame(keys); }, [this] { return m2test::NameEntryUnder(mgr_); }};
  }
  bool TypeText(m2test::NameEntryDriver &d, const char *text) {
    for (const char *c = text; *c; c++)
      if (!d.Type((u8)*c)) return false;
    return true;
  }
  QJL_ProcMgr *mgr_ = nullptr;
  NameEntryParam *param_ = nullptr;
};

TEST_F(NameEntry, TypedNamesComeBackAndTheUnchangedOneIsCancelled) {
  const struct {
    u32 mode;
    const char *initial, *typed, *result;
    s32 cancelled;
  } cases[] = {
      {NAME_ENTRY_MODE_PLAYER, "", "AB", "AB", 0},
      {NAME_ENTRY_MODE_RIVAL, "AB", "", "AB", 1},    // confirmed as it was
      {NAME_ENTRY_MODE_BOX, "", "", "", 1},          // empty where a name is not needed
      {NAME_ENTRY_MODE_BOX, "AB", "C", "ABC", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.initial + "+" + c.typed);
    Open(c.mode, c.initial);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    ASSERT_TRUE(TypeText(d, c.typed));
    ASSERT_TRUE(d.Confirm());
    EXPECT_EQ(Text(param_->name), c.result);
    EXPECT_EQ(param_->cancelled, c.cancelled);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    NameEntryParam_Free(param_);
    param_ = nullptr;
  }
}

TEST_F(NameEntry, RefusedNamesStayWithTheirMessage) {
  const struct {
    u32 mode;
    const char *typed;
    const char *message;  // "" for a refusal without one
  } cases[] = {
      {NAME_ENTRY_MODE_PLAYER, "", "No name"},
      {NAME_ENTRY_MODE_BOX, "12345", "Too many digits"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    Open(c.mode, "", 10);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    NameEntryWork *w = d.find();
    if (*c.typed) {
      // The digits are on the third keyboard: Select twice, then its slide.
      d.Press(KEY_SELECT);
      for (int i = 0; i < 200 && w->keyboard.type != 2; i++) d.Press(i % 20 == 0 ? (u32)KEY_SELECT : 0u);
      for (int i = 0; i < 200 && w->keyboard.state != KEY_STATE_INPUT; i++) d.Press(0);
      ASSERT_EQ(w->keyboard.type, 2u);
      ASSERT_TRUE(TypeText(d, c.typed));
    }
    m2test::gSounds.clear();
    EXPECT_FALSE(d.Confirm(20)) << "the screen stays";
    EXPECT_TRUE(w->errorShown);
    EXPECT_EQ(Text(w->message.text), c.message);
    EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 1367), m2test::gSounds.end());
    // A key other than A brings the prompt back.
    d.Press(KEY_B);
    d.Press(0);
    EXPECT_FALSE(w->errorShown);
    EXPECT_EQ(Text(w->message.text), "Name " + std::to_string(c.mode));
    // Emptied, and a letter where one is needed, the screen ends.
    for (int i = 0; i < 10 && w->box.length; i++) d.Press(KEY_B);
    ASSERT_TRUE(d.Finish());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    NameEntryParam_Free(param_);
    param_ = nullptr;
  }
}

TEST_F(NameEntry, ThePilotTypesTheScriptsPasswordOnceInModeEleven) {
  sPortMapGsys = &sys_;
  *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), 0x400A) = 1;
  gZuraRizorNamePassword = 1;
  testing::internal::CaptureStderr();
  Open(NAME_ENTRY_MODE_PASSWORD, "", 10);
  Frame(0);  // init
  EXPECT_EQ(gZuraRizorNameIn, 1);
  Frame(0);  // the first main frame types it
  NameEntryWork *w = m2test::NameEntryUnder(mgr_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->box.length, 6u);
  for (int i = 0; i < 5; i++) Frame(0);
  EXPECT_EQ(w->box.length, 6u) << "once only";
  m2test::NameEntryDriver d = Driver();
  ASSERT_TRUE(d.Confirm());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Text(param_->name), "SESAME");
  EXPECT_EQ(param_->cancelled, 0);
  EXPECT_EQ(gZuraRizorNameIn, 0);
  auto count = [&](const std::string &line) {
    size_t n = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(count("pilot: Pk:pw typed message 1, 6 letters\n"), 1u) << err;
  EXPECT_EQ(count("pilot: Pk:pw result cancelled 0, 6 letters\n"), 1u) << err;
}

}  // namespace name_entry_test
