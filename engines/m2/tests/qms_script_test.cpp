// The sentence input opened by the phrase-select script command in a field
// script: keys build a greeting sentence, which the script's work values and
// the greeting's save slot receive; a cancelled run stores nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "script_builder.h"

#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace {
// The flags of the last parameter record freed, as its caller left it.
struct FreedParam {
  bool seen;
  u8 canceled, changed;
} gFreed;
}  // namespace

extern "C" void __real__ZN3kav14QMSIParam_FreeEPNS_9QMSIParamE(QZ_NS::QMSIParam *);
extern "C" void __wrap__ZN3kav14QMSIParam_FreeEPNS_9QMSIParamE(QZ_NS::QMSIParam *p) {
  gFreed = {true, p->canceled, p->changed};
  __real__ZN3kav14QMSIParam_FreeEPNS_9QMSIParamE(p);
}

namespace qms_script_test {

using namespace QZ_NS;

constexpr int kFrames = 600;  // enough for any wipe or transition
constexpr u16 kFirst = 0x4001, kSecond = 0x4002, kDone = 0x4003, kSeen = 0x4004;
constexpr u32 kGreetingSlot = 1;  // the command's mode 0

class QmsScript : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    GCTX_HIDSetUsingTouch(FALSE);
    // The view's graphics and font, and the renderer the game starts at boot.
    for (const char *a : {"a/0/4/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    // The greeting mode, then the script copies what it was told.
    m2kit::Script s;
    s.Cmd("CallPhraseSelect", {0, kFirst, kSecond, kDone}).Cmd("WorkSet", {kSeen, kDone}).Cmd("VMHalt");
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({s});
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  }
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), id); }
  QMSData Greeting() {
    QMSData q{};
    HaloxPhrases_Get(HaloxPhrases_GetBlock(GameData_GetSaveControl(GSYS_GetGameData(&sys_))), kGreetingSlot, &q);
    return q;
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();  // the view's effects and the fades run at the V-blank
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The input's work once it takes keys (its fade-in over), else null.
  QMSInputWork *Input() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    if (!p || p->funcs.init != QMSInput_Init || !p->work) return nullptr;
    QMSInputWork *w = (QMSInputWork *)p->work;
    return w->mainProc && !w->subProc ? w : nullptr;
  }
  // Starts the script and runs it into the input.
  void StartScript() {
    gFreed = {};
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2000, nullptr));
    for (int f = 0; f < kFrames && !Input(); f++) Frame();
    ASSERT_NE(Input(), nullptr) << "the command opens the sentence input";
  }
  // A key, then frames until the view has been idle for four of them: the
  // input takes no key while its view's commands run.
  void Press(u32 key) {
    Frame(key);
    for (int f = 0, idle = 0; f < kFrames && idle < 4; f++) {
      Frame();
      QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
      const bool input = p && p->funcs.init == QMSInput_Init && p->work;
      const QMSInputWork *w = input ? (QMSInputWork *)p->work : nullptr;
      const bool busy = w && (w->subProc || !QMSIView_WaitCommandAll(w->view));
      idle = busy ? 0 : idle + 1;
    }
  }
  // Frames until the script has ended.
  bool RunOut() {
    for (int f = 0; f < kFrames; f++) {
      if (!GSYS_GetNowEvent(&sys_)) return true;
      Frame();
    }
    return false;
  }
};

TEST_F(QmsScript, TheScriptGetsTheSentenceBuiltByKeysAndACancelledRunStoresNothing) {
  const QMSData start = Greeting();
  ASSERT_EQ(start.type, 1);
  ASSERT_EQ(start.id, 0);
  Wk(kFirst) = Wk(kSecond) = Wk(kSeen) = 0xEEEE;
  StartScript();
  EXPECT_EQ(Input()->inputMode, (u32)QMSI_MODE_SENTENCE);
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);  // sentence 2 of the type: two slots
  Press(KEY_A);
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_RIGHT);
  Press(KEY_A);  // slot 0: group 3's second word
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_SELECT);  // initials
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_A);  // S
  Press(KEY_RIGHT);
  Press(KEY_A);  // T
  Press(KEY_START);
  Press(KEY_A);  // the first match
  Press(KEY_START);
  Press(KEY_A);  // decide
  ASSERT_TRUE(RunOut());
  ASSERT_TRUE(gFreed.seen);
  EXPECT_EQ(gFreed.canceled, 0);
  EXPECT_EQ(gFreed.changed, 1);
  EXPECT_EQ(Wk(kFirst), 601);
  EXPECT_EQ(Wk(kSecond), 205) << "the first word of S, T";
  EXPECT_EQ(Wk(kDone), 1);
  EXPECT_EQ(Wk(kSeen), 1) << "the script went on with the answer";
  const QMSData stored = Greeting();
  EXPECT_EQ(stored.type, 1);
  EXPECT_EQ(stored.id, 2);
  EXPECT_EQ(stored.words[0], 601);
  EXPECT_EQ(stored.words[1], 205);

  // Again, changed and then cancelled: the slot and the values stay.
  Wk(kFirst) = Wk(kSecond) = Wk(kSeen) = 0xEEEE;
  StartScript();
  Press(KEY_RIGHT);
  Press(KEY_B);
  ASSERT_TRUE(RunOut());
  ASSERT_TRUE(gFreed.seen);
  EXPECT_EQ(gFreed.canceled, 1);
  EXPECT_EQ(Wk(kFirst), 0xEEEE);
  EXPECT_EQ(Wk(kSecond), 0xEEEE);
  EXPECT_EQ(Wk(kDone), 0);
  EXPECT_EQ(Wk(kSeen), 0);
  const QMSData kept = Greeting();
  EXPECT_EQ(std::memcmp(&kept, &stored, sizeof kept), 0);
}

} // namespace qms_script_test
