// The name entry screen run as its process and typed on with keys: the
// names it takes and hands back, the ones it refuses with their message,
// the unchanged name, the icon of each kind with the creature's gender
// label, the ID mode, the presets the icon and the selectors load, the talk
// after a nickname, and the pilot's password typed once in mode 11.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_hw.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "name_entry_driver.h"
#include "host/pilot.h"
#include "m2/beacon_status.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/box_save.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_ui_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/name_entry.h"
#include "m2/new_game.h"
#include "m2/halox_save.h"
#include "m2/pilot_map.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/strbuf.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"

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
    for (const char *a : {"a/1/2/0", "a/2/1/6", "a/0/2/3", "a/1/1/9", "a/0/3/1", "a/0/4/8", "a/0/8/2", "a/0/0/7",
                          "a/0/5/0", "a/0/8/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    gZuraRizorNamePassword = 0;
  }
  void TearDown() override {
    if (speciesNames_) QJL_MsgDataFree(speciesNames_);
    if (speciesNames_) g_QVLSpeciesNamesResident = nullptr;
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) NameEntryParam_Free(param_);
    gZuraRizorNamePassword = 0;
    sPortMapGsys = nullptr;
    m2test::QuietInput();
    CreatureGameSystemTest::TearDown();
  }
  // Queues the screen in this mode over an initial name.
  void Open(u32 mode, const char *initial = "", u32 maximum = 7, u16 number = 0, u16 formAndGender = 0) {
    QJL_StrBuf *s = QJL_StrBufCreate(NAME_ENTRY_BUFFER, GAMESYS_EVENT_HEAP);
    std::vector<u16> chars;
    for (const char *c = initial; *c; c++) chars.push_back((u8)*c);
    chars.push_back(QJL_StrBufGetTerminator());
    QJL_StrBufLoadString(s, chars.data());
    param_ = setupNameEntry(GAMESYS_EVENT_HEAP, mode, number, formAndGender, maximum, s, nullptr);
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
  void Close() {
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    NameEntryParam_Free(param_);
    param_ = nullptr;
  }
  // Queues the screen over a caller's own parameter.
  void OpenWith(NameEntryParam *p) {
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &NAME_ENTRY_PROC_FUNCTIONS, p);
  }
  // Frames until the fade-in is over and the screen takes input.
  void AwaitInput() {
    for (int i = 0; i < 30 && !QJL_FadeIsRunning(); i++) Frame(0);
    for (int i = 0; i < 120 && QJL_FadeIsRunning(); i++) Frame(0);
    Frame(0);
  }
  // A new touch at (x, y) for one frame, then the finger lifted.
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    Frame(0);
    m2test::TouchAt(-1, 0);
    Frame(0);
  }
  // The species names as the game keeps them resident.
  void LoadSpeciesNames() {
    speciesNames_ = g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 90, 0);
  }
  QJL_ProcMgr *mgr_ = nullptr;
  NameEntryParam *param_ = nullptr;
  QJL_MsgData *speciesNames_ = nullptr;
};

std::string Chars(const u16 *c, u32 limit) {
  std::string t;
  for (u32 i = 0; i < limit && c[i] != 0xFFFF; i++) t += (char)c[i];
  return t;
}

std::vector<u16> Eom(const char *text) {
  std::vector<u16> t;
  for (const char *c = text; *c; c++) t.push_back((u8)*c);
  t.push_back(0xFFFF);
  return t;
}

bool Played(u32 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }

// Colour k of the icon's palette row, where the screen puts the icon's own.
u16 IconColour(u32 k) {
  u16 c;
  std::memcpy(&c, s_HW_OBJ_PLTT + 8 * 32 + 2 * k, 2);
  return c;
}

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

TEST_F(NameEntry, EachIconKindShowsItsOwnResources) {
  // The kit's looks: the model icons' textures fill colour 1, 2 or 3 (blue,
  // red, green); the friends' icon i is colour i % 14 + 1 over palette row
  // 3 for icon 0; creature icon file n is colour n % 14 + 1 (species 25's
  // file 58, species 29's female file 67, the default's 8); the box's and
  // the generic icon are archive 119's; the avenue's is colour 7 of its own.
  const u16 kGrey = 0x4210, kBox = 0x1234;
  const struct {
    u32 mode;
    u16 number, formAndGender;
    u16 sequence;
    u8 fill;       // the icon's first character byte
    u16 colour;    // the palette row's colour of that fill
    const char *label;  // the gender label's text, "" for none
    const char *line;   // a line the screen writes, "" for none
  } cases[] = {
      {NAME_ENTRY_MODE_PLAYER, 0, 0, 0, 0x11, 0x7C00, "", ""},
      {NAME_ENTRY_MODE_PLAYER, 1, 0, 0, 0x22, 0x001F, "", ""},  // the female model
      {NAME_ENTRY_MODE_RIVAL, 0, 0, 0, 0x33, 0x03E0, "", ""},
      {NAME_ENTRY_MODE_FRIEND, 0, 0, 0, 0x11, 0x0103, "", ""},
      {NAME_ENTRY_MODE_FRIEND, 5, 0, 0, 0x66, 0x0102, "", ""},
      {NAME_ENTRY_MODE_FRIEND, 20, 0, 0, 0x11, 0x0103, "", "trainer icon 20 is past the table"},
      {NAME_ENTRY_MODE_FRIEND, 0xFFFF, 0, 5, 0x11, kBox, "", ""},
      {NAME_ENTRY_MODE_BOX, 0, 0, 2, 0x11, kBox, "", ""},
      {NAME_ENTRY_MODE_PASSWORD, 0, 0, 5, 0x11, kBox, "", ""},
      {NAME_ENTRY_MODE_CREATURE, 25, 0x000, 1, 0x33, kGrey, "M", ""},
      {NAME_ENTRY_MODE_CREATURE, 29, 0x100, 1, 0xCC, kGrey, "F", ""},
      {NAME_ENTRY_MODE_CREATURE, 25, 0x200, 1, 0x33, kGrey, "", ""},
      {NAME_ENTRY_MODE_CREATURE, 25, 0x700, 1, 0x33, kGrey, "", "gender 7 is none of the three"},
      {NAME_ENTRY_MODE_CREATURE, 700, 0x000, 1, 0x11, kGrey, "M", "species 700 is past the table"},
      {NAME_ENTRY_MODE_SPECIES_WORD, 25, 0x000, 1, 0x33, kGrey, "", ""},
      {NAME_ENTRY_MODE_AVENUE, 0, 0, 0, 0x77, 0x2D6B, "", ""},  // archive 83's members 11-14
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.number) + " " + std::to_string(c.formAndGender));
    testing::internal::CaptureStderr();
    Open(c.mode, "", 7, c.number, c.formAndGender);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    for (int i = 0; i < 4; i++) d.Press(0);
    NameEntryWork *w = d.find();
    const std::string err = testing::internal::GetCapturedStderr();
    const NameEntryIcon &ic = w->icon;
    ASSERT_NE(ic.actor, nullptr) << err;
    EXPECT_TRUE(ClActor_IsVisible(ic.actor));
    EXPECT_EQ(ic.actor->sequence, c.sequence);
    const u8 *chars = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)ic.chars, FALSE);
    EXPECT_EQ(chars[0], c.fill);
    EXPECT_EQ(IconColour(c.fill & 15), c.colour);
    if (c.mode == NAME_ENTRY_MODE_CREATURE || c.mode == NAME_ENTRY_MODE_SPECIES_WORD) {
      const u32 species = c.number < 650 ? c.number : 0, gender = std::min(c.formAndGender >> 8, 2);
      EXPECT_EQ(ClActor_GetPalette(ic.actor), VoskIcon_GetPalette(species, 0, gender, 0));
    }
    s16 x, y;
    ClActor_GetPos(ic.actor, &x, &y);
    EXPECT_EQ(y, c.mode == NAME_ENTRY_MODE_AVENUE ? 28 : 20) << "the avenue icon stands lower";
    if (*c.label) {
      ASSERT_NE(ic.label.sprite, nullptr);
      EXPECT_EQ(Text(ic.label.text), c.label);
      EXPECT_FALSE(ic.label.pending) << "sent once drawn";
      const u8 *label = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)ic.label.sprite->chars[0], FALSE);
      EXPECT_TRUE(std::any_of(label, label + 4 * 32, [](u8 b) { return b != 0; })) << "the text reached the sprite";
    } else {
      EXPECT_EQ(ic.label.sprite, nullptr);
    }
    if (*c.line) EXPECT_NE(err.find(c.line), std::string::npos) << err;
    else EXPECT_EQ(err.find("qzport: name entry"), std::string::npos) << err;
    ASSERT_TRUE(d.Finish());
    Close();
  }
}

// The ID mode: three letters are refused with its message, the switch key
// with the refusal sound; an empty box is taken as cancelled and a whole
// ID comes back upper-cased.
TEST_F(NameEntry, TheIdModeChecksLocksAndUpperCases) {
  const struct {
    const char *initial, *typed, *result;
    s32 cancelled;
  } taken[] = {
      {"", "", "", 1},
      {"abcdefghjk", "", "ABCDEFGHJK", 0},
  };
  for (const auto &c : taken) {
    SCOPED_TRACE(c.initial);
    Open(NAME_ENTRY_MODE_GAME_SYNC_ID, c.initial, 10);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    ASSERT_TRUE(d.Confirm());
    EXPECT_EQ(Text(param_->name), c.result);
    EXPECT_EQ(param_->cancelled, c.cancelled);
    Close();
  }
  Open(NAME_ENTRY_MODE_GAME_SYNC_ID, "", 10);
  m2test::NameEntryDriver d = Driver();
  ASSERT_TRUE(d.AwaitScreen());
  NameEntryWork *w = d.find();
  ASSERT_TRUE(TypeText(d, "ABC"));
  m2test::gSounds.clear();
  for (int i = 0; i < 3; i++) d.Press(KEY_SELECT);
  for (int i = 0; i < 30; i++) d.Press(0);
  EXPECT_EQ(w->keyboard.type, 0u) << "the switch keys are locked";
  EXPECT_TRUE(Played(1367));
  EXPECT_FALSE(d.Confirm(20));
  EXPECT_EQ(Text(w->message.text), "Bad ID");
  for (int i = 0; i < 5 && w->box.length; i++) d.Press(KEY_B);
  ASSERT_TRUE(d.Confirm());
}

// A tap on the icon loads the mode's preset once its bounce is over: the
// species name (cut at the maximum) or the initial name in mode 1, nothing
// (an emptied box) in mode 0.
TEST_F(NameEntry, TheIconTapLoadsTheModesPreset) {
  LoadSpeciesNames();
  QJL_StrBuf *species = QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, 25);
  const std::string name = Text(species);
  QJL_StrBufFree(species);
  ASSERT_GT(name.size(), 2u);
  const struct {
    u32 mode;
    const char *initial, *typed;
    u32 maximum;
    std::string box;
  } cases[] = {
      {NAME_ENTRY_MODE_CREATURE, "", "", 10, name.substr(0, 10)},
      {NAME_ENTRY_MODE_CREATURE, "", "", 2, name.substr(0, 2)},
      {NAME_ENTRY_MODE_CREATURE, "AB", "C", 10, "AB"},
      {NAME_ENTRY_MODE_PLAYER, "", "AB", 7, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.initial + "+" + c.typed + " max " + std::to_string(c.maximum));
    Open(c.mode, c.initial, c.maximum, 25);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    ASSERT_TRUE(TypeText(d, c.typed));
    AwaitInput();
    NameEntryWork *w = d.find();
    ASSERT_EQ(Chars(w->box.name, NAME_BOX_MAX), std::string(c.initial) + c.typed);
    m2test::gSounds.clear();
    Tap(w->icon.x, w->icon.baseY);
    // The bounce runs first: the box is as it was until it has ended.
    EXPECT_EQ(Chars(w->box.name, NAME_BOX_MAX), std::string(c.initial) + c.typed);
    for (int i = 0; i < 12; i++) Frame(0);
    EXPECT_EQ(Chars(w->box.name, NAME_BOX_MAX), c.box);
    EXPECT_TRUE(Played(1356));
    EXPECT_EQ(w->icon.tapState, 0u);
    if (c.box.empty()) {
      ASSERT_TRUE(d.Finish());
    } else {
      ASSERT_TRUE(d.Confirm());
      EXPECT_EQ(Text(param_->name), c.box);
    }
    Close();
  }
}

// The broadcast phrase's three selectors, over the parameter the phrase
// event makes: each loads its text, and OK names the preset unless a key
// was used after it, even when the text is the same again.
TEST_F(NameEntry, TheSelectorsLoadTheGreetingThanksAndHubName) {
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
  TrainerGameInfo *card = getTrainerGameInfoAddress(save);
  TrainerGameInfo_SetGreeting(card, Eom("Hi").data());
  TrainerGameInfo_SetThanks(card, Eom("Ta").data());
  QJL_StrBuf *hub = QJL_StrBufCreate(16, GAMESYS_EVENT_HEAP);
  QJL_StrBufLoadString(hub, Eom("Hub").data());
  HaloxName_Set(HaloxName_GetFromSave(save), hub);
  QJL_StrBufFree(hub);
  const struct {
    int x;
    bool typeAndDelete;
    const char *result;
    u32 preset;
  } cases[] = {
      {200, false, "Hi", 1},
      {217, false, "Ta", 2},
      {234, false, "Hub", 3},
      {234, true, "Hub", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.typeAndDelete ? " typed" : ""));
    GameEvent *event = EventPhraseInput_Create(&sys_, &standInField_, nullptr, 7, nullptr);
    NameEntryParam *p = ((PhraseInputWork *)GameEvent_GetData(event))->param;
    OpenWith(p);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    NameEntryWork *w = d.find();
    ASSERT_TRUE(TypeText(d, "Z"));
    m2test::gSounds.clear();
    Tap(c.x, 20);
    EXPECT_EQ(Chars(w->box.name, NAME_BOX_MAX), c.result) << "the box is cleared first";
    EXPECT_TRUE(Played(1356));
    if (c.typeAndDelete) {
      ASSERT_TRUE(TypeText(d, "A"));
      d.Press(KEY_B);
      ASSERT_EQ(Chars(w->box.name, NAME_BOX_MAX), c.result);
    }
    ASSERT_TRUE(d.Confirm());
    EXPECT_EQ(Text(p->name), c.result);
    EXPECT_EQ(p->chosenPreset, c.preset);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    NameEntryParam_Free(p);
    GameEvent_Free(event);
  }
}

// The greeting typed from the beacon view (kind 7) or the festival view
// (kind 14): the event's last step keeps its first 8 characters in the
// beacon status and raises the status's changed flag, which it was given
// as its result; a cancelled input keeps the greeting and the flag.
TEST_F(NameEntry, AGreetingTypedFromTheBeaconViewsIsKeptForThem) {
  BeaconStatus *status = GameData_GetBeaconStatus(GSYS_GetGameData(&sys_));
  const struct {
    s32 kind;
    const char *typed;
    const char *kept;
  } cases[] = {{7, "ABCDEFGHIJ", "ABCDEFGH"}, {14, "YO", "YO"}, {7, "", "YO"}};  // an empty box cancels
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.typed);
    u16 *changed = BeaconStatus_GetGreetingChanged(status);
    *changed = 0;
    GameEvent *event = EventPhraseInput_Create(&sys_, &standInField_, nullptr, c.kind, changed);
    auto *work = (PhraseInputWork *)GameEvent_GetData(event);
    OpenWith(work->param);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    ASSERT_TRUE(TypeText(d, c.typed));
    ASSERT_TRUE(d.Confirm());
    int state = 1;
    EventPhraseInput_Callback(event, &state, work);
    EXPECT_EQ(Text(BeaconStatus_GetGreeting(status)), c.kept);
    EXPECT_EQ(*changed, *c.typed ? 1 : 0);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    GameEvent_Free(event);
  }
}

// A nickname with an after-talk pattern: word 0 is the new name, or the
// creature's own nickname when the entry was cancelled, word 1 the box's
// name; the screen holds 60 frames once it is printed, then fades out.
TEST_F(NameEntry, TheAfterTalkNamesTheCreatureAndItsBox) {
  GameData *gd = GSYS_GetGameData(&sys_);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
  QJL_StrBuf *boxName = QJL_StrBufCreate(20, GAMESYS_EVENT_HEAP);
  loadBoxNameToStrbuf(boxes, 2, boxName);
  const std::string box = Text(boxName);
  QJL_StrBufFree(boxName);
  ASSERT_FALSE(box.empty());
  // "<word 0> to <word 1>"
  const u16 pattern[] = {0xF000, 0x0100, 1, 0, ' ', 't', 'o', ' ', 0xF000, 0x0100, 1, 1, 0xFFFF};
  QJL_StrBuf *talk = QJL_StrBufCreate(32, GAMESYS_EVENT_HEAP);
  QJL_StrBufLoadString(talk, pattern);
  constexpr u32 kNickname = 115;  // the creature's nickname parameter
  PartyVsk *creature = VoskParty_NewVsk(25, 5, 1, 0, 1, GAMESYS_EVENT_HEAP);
  QJL_StrBuf *own = QJL_StrBufCreate(16, GAMESYS_EVENT_HEAP);
  QJL_StrBufLoadString(own, Eom("Zap").data());
  VoskParty_SetParam(creature, kNickname, own);
  QJL_StrBufFree(own);
  const struct {
    const char *typed;
    std::string text;
    s32 cancelled;
  } cases[] = {
      {"REX", "REX to " + box, 0},
      {"", "Zap to " + box, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    param_ = voskelNameEntry(GAMESYS_EVENT_HEAP, creature, 10, nullptr, talk, boxes, 2, nullptr);
    OpenWith(param_);
    m2test::NameEntryDriver d = Driver();
    ASSERT_TRUE(d.AwaitScreen());
    NameEntryWork *w = d.find();
    ASSERT_TRUE(TypeText(d, c.typed));
    for (int i = 0; i < 100 && !w->talk.printer; i++) {
      u16 ch = 0;
      const bool onOk = KeyLayout_GetChar(&w->keyboard.layout, w->keyboard.cursor, &ch) == KEY_KIND_OK;
      d.Press(onOk ? KEY_A : KEY_START);
    }
    ASSERT_NE(w->talk.printer, nullptr) << "the talk starts on OK";
    EXPECT_EQ(param_->cancelled, c.cancelled);
    EXPECT_EQ(Text(w->message.text), c.text);
    int printing = 0;
    for (; printing < 600 && PrintStream_GetState(w->talk.printer) != STREAM_DONE; printing++) Frame(0);
    ASSERT_LT(printing, 600);
    for (int i = 0; i < 59; i++) {
      Frame(0);
      ASSERT_FALSE(QJL_FadeIsRunning()) << "held " << i;
    }
    int held = 0;
    for (; held < 10 && !QJL_FadeIsRunning(); held++) Frame(0);
    EXPECT_LT(held, 3) << "the fade follows the wait";
    for (int i = 0; i < 120 && m2test::NameEntryUnder(mgr_); i++) Frame(0);
    EXPECT_EQ(m2test::NameEntryUnder(mgr_), nullptr);
    EXPECT_EQ(Text(param_->name), c.typed);
    Close();
  }
  QJL_HeapFree(creature);
  QJL_StrBufFree(talk);
}

}  // namespace name_entry_test
