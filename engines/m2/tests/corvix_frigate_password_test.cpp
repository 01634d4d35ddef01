// The frigate's password door on a running game system: the word meant for
// the player's trainer id, typed on the real name entry screen from the
// script command; and the check's answers for the texts the screen hands
// back (letter case and accents aside, no prefix, no extension, cancelled).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "name_entry_driver.h"
#include "scrcmd_fix.h"
#include "m2/corvix_frigate_password.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/field_script.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_helpers.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/wipe.h"

namespace corvix_frigate_password_test {

using namespace QZ_NS;

namespace {

constexpr u16 kAnswerVar = 0x8000;

bool gReleaseHolder;
BOOL PasswordHolderEnds(GameEvent *, int *, void *) { return gReleaseHolder; }

class FrigatePassword : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    UseKitArchive("a/1/2/0");
    gd_ = GSYS_GetGameData(&sys_);
    // The script's own event holds the events its commands start.
    holder_ = GameEvent_Create(&sys_, nullptr, PasswordHolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(holder_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, holder_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, holder_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void TearDown() override {
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    gReleaseHolder = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gReleaseHolder = false;
    CreatureGameSystemTest::TearDown();
  }
  void SetTrainerId(u32 id) { GetGameDataPlayerInfo(gd_)->id = id; }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
  }
  u16 &Var(u16 id) { return *ScriptWork_GetLocalWork(work_, id); }

  GameData *gd_ = nullptr;
  GameEvent *holder_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

std::vector<u16> Chars(std::initializer_list<u16> chars) {
  std::vector<u16> v(chars);
  v.push_back(CHAR_EOM);
  return v;
}

std::vector<u16> Chars(const char *ascii) {
  std::vector<u16> v(ascii, ascii + std::strlen(ascii));
  v.push_back(CHAR_EOM);
  return v;
}

// The script asks for the word's index, then the player types that word on
// the screen the door opens; the answer comes back once the screen is gone.
TEST_F(FrigatePassword, TheScriptsDoorTakesTheWordTypedOnTheNameEntryScreen) {
  SetTrainerId(0x12345608);  // low byte 8: word 3
  m2test::RunCommand(vm_, env_, code_, Scrcmd_CorvixFrigate_GetPasswordIndex, {0x8001});
  EXPECT_EQ(Var(0x8001), 3);
  Var(kAnswerVar) = 7;
  EXPECT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_CorvixFrigate_EnterPassword, {kAnswerVar}), SCRCMD_WAIT);
  m2test::NameEntryDriver entry{[this](u32 keys) { Frame(keys); },
                                [this] { return m2test::NameEntryUnder(sys_.procMgr); }};
  ASSERT_TRUE(entry.AwaitScreen());
  EXPECT_EQ(entry.find()->param->mode, (u32)CORVIX_PASSWORD_NAME_MODE);
  EXPECT_EQ(entry.find()->param->maxLength, (u32)CORVIX_PASSWORD_CHARS);
  for (char c : std::string("HAVEN")) ASSERT_TRUE(entry.Type((u16)c)) << c;
  ASSERT_TRUE(entry.Confirm());
  for (int n = 0; n < 300 && GSYS_GetNowEvent(&sys_) != holder_; n++) Frame();
  ASSERT_EQ(GSYS_GetNowEvent(&sys_), holder_) << "the door's event has ended";
  EXPECT_EQ(Var(kAnswerVar), 1);
}

// The event's last steps on what the screen handed back: the kit's words
// are OPEN, SESAME, \xC9CRIN, HAVEN and TIDE.
TEST_F(FrigatePassword, TheCheckIgnoresCaseAndAccentsButNotLengthAndACancelIsNo) {
  const struct {
    const char *name;
    u32 id;
    std::vector<u16> typed;
    s32 cancelled;
    u16 answer;
  } cases[] = {
      {"the word", 0x03, Chars("HAVEN"), 0, 1},
      {"low bytes 3 and 8 share their word", 0x0108, Chars("HAVEN"), 0, 1},
      {"lower case", 0x08, Chars("haven"), 0, 1},
      {"without its accent, in lower case", 0x02, Chars("ecrin"), 0, 1},
      {"an accent the word lacks", 0x04, Chars({'T', 0xCD, 'D', 'E'}), 0, 1},
      {"a prefix", 0x02, Chars("ECRI"), 0, 0},
      {"an extension", 0x02, Chars("ECRINS"), 0, 0},
      {"another player's word", 0x01, Chars("OPEN"), 0, 0},
      {"cancelled, though right", 0x00, Chars("OPEN"), 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetTrainerId(c.id);
    u16 answer = 7;
    GameEvent *event = CorvixFrigate_CreatePasswordEvent(&sys_, &answer);
    ASSERT_NE(event, nullptr);
    auto *w = (CorvixPasswordWork *)GameEvent_GetData(event);
    ASSERT_NE(w->param, nullptr);
    EXPECT_EQ(w->playerInfo, GetGameDataPlayerInfo(gd_));
    EXPECT_EQ(w->heap, CORVIX_PASSWORD_HEAP);
    QJL_StrBufCopyString(w->param->name, c.typed.data(), (u32)c.typed.size());
    w->param->cancelled = c.cancelled;
    int seq = 1;  // the screen has run
    EXPECT_FALSE(CorvixFrigate_PasswordEvent(event, &seq, w));
    EXPECT_EQ(w->param, nullptr) << "the parameter is freed";
    EXPECT_TRUE(CorvixFrigate_PasswordEvent(event, &seq, w));
    GameEvent_Free(event);
    EXPECT_EQ(answer, c.answer);
  }
}

// No result variable: the check writes nothing anywhere.
TEST_F(FrigatePassword, WithoutAResultVariableNothingIsWritten) {
  GameEvent *event = CorvixFrigate_CreatePasswordEvent(&sys_, nullptr);
  auto *w = (CorvixPasswordWork *)GameEvent_GetData(event);
  const u32 blocks = QJL_HeapGetAllocationCount(CORVIX_PASSWORD_HEAP);
  CorvixFrigate_CheckPassword(w, w->param);
  EXPECT_EQ(QJL_HeapGetAllocationCount(CORVIX_PASSWORD_HEAP), blocks) << "no word was loaded";
  NameEntryParam_Free(w->param);
  GameEvent_Free(event);
}

}  // namespace
}  // namespace corvix_frigate_password_test
