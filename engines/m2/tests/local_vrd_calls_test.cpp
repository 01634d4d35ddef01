// The video-call device's call mode over the kit: the callers' answers, the
// ringing, the call list's marks, keys and scrolling, the creature picker,
// and a whole call from the list through a creature topic and goodbye.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2_test.h"
#include "../kit/m2_kit.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/local_vrd_parts.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"

namespace local_vrd_calls_test {

using namespace QZ_NS;

// Steps the call mode's parts frame by frame, with keys and touches written straight into the
// input work, and checks their state, frame counts and spoken texts. The fixture builds the
// graphic, message and character parts that the tests share. A test sets the input, calls the Main
// of the part under test, clears the input and mostly runs Frame(), which updates the shared
// parts. The early tests ask for single answers, the middle ones drive one part each, and the last
// ones follow whole conversations through menu, picker and goodbye.
class LocalVrdCalls : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // The kit's archive is used only where no file exists at that path. This has to come before
    // the parts below are created, as they may load from these archives.
    for (const char *a : {"a/1/3/2", "a/1/7/0", "a/2/3/4", "a/2/4/0", "a/0/2/3", "a/0/0/5", "a/0/8/2", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    // The global points into this fixture, so TearDown has to set it back to null before the
    // fixture goes away.
    sWork = &frame_;
    VBlankTasks(&frame_);
    hid_ = GCTX_HIDGetInstance();
    // This points at the saved block itself, so a test that writes flags or values through it
    // changes what the call mode reads.
    save_ = getHollow_RivalBlk(GameData_GetSaveControl(gd_));
    GCTX_HIDSetUsingTouch(FALSE);
    graphic_ = LocalVrdGraphic_Create(1, 0);
    message_ = LocalVrdMessage_Create(0);
    // The character part takes the actor unit and the message part, so those two are created first
    // and freed after it.
    const LocalVrdCharaSetup setup{LocalVrdGraphic_GetClActUnit(graphic_), GetGameDataPlayerInfo(gd_),
                                   getHollow_RivalData(GameData_GetSaveControl(gd_)), message_, 0};
    chara_ = LocalVrdChara_Create(&setup, 0);
  }
  void TearDown() override {
    Keys(0);
    LocalVrdChara_Free(chara_);
    LocalVrdMessage_Free(message_);
    LocalVrdGraphic_Free(graphic_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // The same keys are set as held and as newly typed, so each frame with keys counts as a new
  // press. They stay set until the next call, which is why tests follow with Keys(0).
  void Keys(u32 keys) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
  }
  void Touch(bool on, u16 x = 0, u16 y = 0) {
    QJL_HIDSetTouchPos(hid_, x, y, x, y);
    QJL_HIDSetTouchPressed(hid_, on, on);
  }
  void Frame() {
    LocalVrdMessage_Update(message_);
    LocalVrdChara_Update(chara_);
    LocalVrdGraphic_Update(graphic_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  // Parameter 9 takes the friendship and 76 the egg mark. The local creature is freed right after
  // it is added, so its pointer must not be used later.
  void AddCreature(u32 friendship, bool egg = false) {
    PartyVsk *c = VoskParty_NewVsk(25, 10, 1, 0, 0, 0);
    VoskParty_SetParam(c, 9, &friendship);
    const u32 e = egg ? 1 : 0;
    VoskParty_SetParam(c, 76, &e);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  // Each character is cut to one byte, which is enough for the plain texts compared here, such as
  // T33.
  std::string Text() const {
    std::string t;
    for (u32 i = 0; i < QJL_StrBufGetCharCount(message_->text); i++)
      t.push_back((char)QJL_StrBufGetStringPtr(message_->text)[i]);
    return t;
  }
  // Entry i gets label 30 + i, so List({1, 0, 1}) has labels 30, 31 and 32 with the middle one
  // disabled. The test frees the result.
  LocalVrdCallSelect *List(std::vector<u32> enabled) {
    LocalVrdCallSelectSetup s{};
    s.message = message_;
    s.actorUnit = LocalVrdGraphic_GetClActUnit(graphic_);
    s.names = LocalVrdMessage_GetMenuMsgData(message_);
    for (u32 i = 0; i < enabled.size(); i++) s.labels[i] = 30 + i, s.enabled[i] = enabled[i];
    s.count = (u32)enabled.size();
    return LocalVrdCallSelect_Create(&s, 0);
  }
  // Keys and touch are both cleared after Main, so a Touch() made before this call lasts for
  // exactly one step of the list.
  void ListFrame(LocalVrdCallSelect *l, u32 keys) {
    Keys(keys);
    LocalVrdCallSelect_Main(l);
    Keys(0);
    Touch(false);
    Frame();
  }
  GameData *gd_ = nullptr;
  QJL_FrameWork frame_{};
  QJL_HID *hid_ = nullptr;
  HollowRivalState *save_ = nullptr;
  LocalVrdGraphic *graphic_ = nullptr;
  LocalVrdMessage *message_ = nullptr;
  LocalVrdChara *chara_ = nullptr;
};

// ---------------------------------------------------------------- the callers' answers

TEST_F(LocalVrdCalls, FriendshipTypesAndEvolutionPickTheirMessages) {
  // The values sit on both sides of the steps: 49 gives 32 but 50 gives 33, and 254 gives 36 but
  // 255 gives 37.
  const std::pair<u32, u32> friendship[] = {{0, 31}, {49, 32}, {50, 33}, {199, 35}, {200, 36}, {254, 36}, {255, 37}};
  for (const auto &[value, msg] : friendship) EXPECT_EQ(LocalVrdSupport_HappinessMsg(value), msg) << value;
  struct Types {
    u32 a, b, msg;
  };
  // The expected numbers count unordered pairs of 17 types row by row. Row 0 takes 0 to 16, so 1,1
  // is 17 and 1,3 is 17 + 2 = 19; the last pair, 16,16, is 152.
  for (const Types &t : {Types{0, 0, 0}, Types{0, 1, 1}, Types{1, 1, 17}, Types{16, 16, 152}, Types{3, 1, 19}})
    EXPECT_EQ(LocalVrdDrazheim_GetTypesMsg(t.a, t.b), t.msg) << t.a << "," << t.b;
  EXPECT_EQ(LocalVrdDrazheim_GetTypesMsg(3, 1), LocalVrdDrazheim_GetTypesMsg(1, 3));
  // A listed species answers from its table whatever the evolution data says;
  // an unlisted one without evolution data answers method 0.
  EXPECT_EQ(LocalVrdDoctor_GetEvolutionMsg(nullptr, 27), 102u);
  EXPECT_EQ(LocalVrdDoctor_GetEvolutionMsg(nullptr, 400), 0u);
  // Key 5 is there twice, to show that the search stops at its first row. The return value tells
  // whether a row was found.
  const LocalVrdEvolutionMsg rows[] = {{5, 1}, {7, 2}, {5, 3}};
  u32 out = 99;
  EXPECT_EQ(LocalVrdDoctor_FindEvolutionMsg(rows, 3, 5, &out), 1u);
  EXPECT_EQ(out, 1u) << "the first matching row";
  EXPECT_EQ(LocalVrdDoctor_FindEvolutionMsg(rows, 3, 6, &out), 0u);
}

TEST_F(LocalVrdCalls, TheSupportFriendsEffortTopicNeedsFlag2400AndTheDoctorFlags141) {
  EventWork *events = GameData_GetEventWork(gd_);
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    if (flag) EventWork_FlagSet(events, 2400);
    LocalVrdPersonSetup s;
    LocalVrdSupport_Setup(&s, nullptr, gd_, 0);
    // The flag adds one topic ahead of goodbye, which moves from index 2 to index 3.
    EXPECT_EQ(s.topicCount, flag ? 4u : 3u);
    EXPECT_EQ(s.labels[s.topicCount - 1], 29u) << "goodbye is last";
    EXPECT_EQ(s.topics[s.topicCount - 1], LocalVrdCaller_Bye);
    EXPECT_EQ(s.prompt, 51u);
    // The set-up allocates work for the caller, so each pass hands it back through the set-up's
    // own free function.
    s.free(nullptr, nullptr, s.work);
  }
  u32 intro, msg, count, jingle, milestone;
  LocalVrdDoctor_EvaluateVoskzuv(nullptr, events, 0, &intro, &msg, &count, &jingle, &milestone);
  EXPECT_EQ(intro, 1u) << "before flag 141, the seen species";
  // Evaluating must not raise the flag by itself while species are still unseen, or the second
  // evaluation would prove nothing.
  EXPECT_FALSE(EventWork_FlagGet(events, 141)) << "not every regional species is seen";
  EventWork_FlagSet(events, 141);
  LocalVrdDoctor_EvaluateVoskzuv(nullptr, events, 0, &intro, &msg, &count, &jingle, &milestone);
  EXPECT_EQ(intro, 2u);
}

// ---------------------------------------------------------------- the ringing

TEST_F(LocalVrdCalls, RingsLast81FramesAndNoneOrOneGiveOneRing) {
  // Ring count and expected frames: 0 is treated as 1, so both take 81 frames, and 2 takes 2 * 81
  // = 162.
  for (const std::pair<u32, int> &c : {std::pair<u32, int>{0, 81}, {1, 81}, {2, 162}}) {
    SCOPED_TRACE(c.first);
    LocalVrdCalling calling;
    LocalVrdCalling_Init(&calling, message_, c.first, 0);
    int frames = 0;
    // The cap keeps a ringing that never finishes from hanging the test; the frame count check
    // then fails.
    while (!LocalVrdCalling_IsFinished(&calling) && frames < 1000) {
      LocalVrdCalling_Main(&calling);
      Frame();
      frames++;
    }
    EXPECT_EQ(frames, c.second);
    EXPECT_EQ(calling.ringsDone, c.first < 2 ? 1 : 2);
    LocalVrdCalling_Exit(&calling);
    EXPECT_EQ(calling.window, nullptr);
  }
}

// ---------------------------------------------------------------- the call list

TEST_F(LocalVrdCalls, AKeyMarkGoesToTheButtonATouchMarkStaysAndADisabledEntryNeverMarks) {
  LocalVrdCallSelect *l = List({1, 0, 1});
  LocalVrdCallList &list = l->list;
  // 0 is also the index of the first entry, so this answer alone can't show that nothing is
  // marked. The checks below look at the selected fields.
  EXPECT_EQ(LocalVrdCallSelect_GetSelected(l), 0u) << "nothing marked";
  // An entry without a mark actor passes too, since the fallback is the expected 3.
  EXPECT_EQ(list.items[1].mark ? ClActor_GetSequence(list.items[1].mark) : 3, 3) << "a disabled entry looks dimmed";
  // Touches off the entries hit nothing.
  for (const std::pair<u16, u16> &p : {std::pair<u16, u16>{8, 10}, {224, 10}, {100, 168}, {100, 3 * 32 + 4}}) {
    // The points lie left of the entries, right of them and below them. With rows 32 high, three
    // entries end at y 96, so 3 * 32 + 4 = 100 is just past the last one.
    Touch(true, p.first, p.second);
    ListFrame(l, 0);
    for (u32 i = 0; i < 3; i++) EXPECT_FALSE(list.items[i].selected) << p.first << "," << p.second;
  }
  GCTX_HIDSetUsingTouch(FALSE);
  // The list keeps an input mode of its own, so changing the device's setting is followed by a
  // reset that makes the list take it up.
  LocalVrdKeyTouch_Reset(l->keyTouch);
  list.cursor = 0;
  ListFrame(l, KEY_A);
  EXPECT_TRUE(list.items[0].selected);
  // In the frame of the mark the cursor is still on the entry; it goes to the button in the next
  // one.
  EXPECT_EQ(list.cursor, 0);
  ListFrame(l, 0);
  EXPECT_TRUE(list.button.shown) << "the call button replaces the prompt";
  EXPECT_EQ(list.items[2].bright, 0) << "the others dim";
  // The button has the position one past the last entry, here 3, so a cursor equal to count is
  // valid and must not be used as an index into the items.
  EXPECT_EQ(list.cursor, (s32)list.count) << "the key handling after a key mark is on the button";
  // Up from the first entry wraps to the button while it is shown.
  list.cursor = 0;
  ListFrame(l, KEY_UP);
  EXPECT_EQ(list.cursor, 3);
  // A disabled entry takes the cursor but not a mark.
  list.cursor = 1;
  ListFrame(l, KEY_A);
  EXPECT_FALSE(list.items[1].selected);
  EXPECT_TRUE(list.items[0].selected);
  // A touch on the third row marks it, clears the first and keeps the cursor there.
  GCTX_HIDSetUsingTouch(TRUE);
  LocalVrdKeyTouch_Reset(l->keyTouch);
  // y is 2 * 32 + 10 = 74, which falls in row 2.
  Touch(true, 100, 2 * 32 + 10);
  ListFrame(l, 0);
  EXPECT_TRUE(list.items[2].selected);
  EXPECT_FALSE(list.items[0].selected);
  EXPECT_EQ(list.cursor, 2);
  EXPECT_EQ(LocalVrdCallSelect_GetSelected(l), 2u);
  // Touching the mark again clears it.
  Touch(true, 100, 2 * 32 + 10);
  ListFrame(l, 0);
  // A second frame without input lets the list finish the change from the button back to the
  // prompt.
  ListFrame(l, 0);
  EXPECT_FALSE(list.button.shown) << "the prompt comes back";
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(list.items[i].bright, 1) << i;
  LocalVrdCallSelect_Free(l);
}

TEST_F(LocalVrdCalls, SixEntriesGlideToTheBottomIn15FramesAndFiveNeverScroll) {
  LocalVrdCallSelect *five = List({1, 1, 1, 1, 1});
  EXPECT_FALSE(five->list.bar.shown);
  // Six presses are one more than there are entries, so the cursor is also pushed past the end
  // without the list moving.
  for (int i = 0; i < 6; i++) ListFrame(five, KEY_DOWN);
  EXPECT_EQ(five->list.scroll, 0);
  LocalVrdCallSelect_Free(five);

  LocalVrdCallSelect *six = List({1, 1, 1, 1, 1, 1});
  EXPECT_TRUE(six->list.bar.shown);
  GCTX_HIDSetUsingTouch(FALSE);
  LocalVrdKeyTouch_Reset(six->keyTouch);
  ListFrame(six, 0);  // the key cursor's first draw glides to the top, already there
  // Five rows fit, so entry 4 is the last one in view and one more Down has to scroll.
  six->list.cursor = 4;
  ListFrame(six, KEY_DOWN);
  EXPECT_EQ(six->list.cursor, 5);
  int frames = 0;
  while (six->list.bar.scrolling && frames < 100) {
    // Keys are ignored while the list glides (its last step frees them again).
    ListFrame(six, frames < 14 ? (u32)KEY_UP : 0u);
    frames++;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(six->list.cursor, 5);
  ListFrame(six, 0);
  // Six rows less the five in view leave one row, 32 dots, to scroll.
  EXPECT_EQ(six->list.scroll, 32);
  LocalVrdCallSelect_Free(six);
}

TEST_F(LocalVrdCalls, AnEmptyListTakesOnlyTheReturnIcon) {
  LocalVrdCallSelect *l = List({});
  // With no entries, neither a mark nor a move may start anything, so the state stays 0.
  ListFrame(l, KEY_A | KEY_DOWN);
  EXPECT_EQ(l->state, 0);
  ListFrame(l, KEY_B);
  int frames = 0;
  while (!LocalVrdCallSelect_GetResult(l) && frames++ < 200) ListFrame(l, 0);
  EXPECT_EQ(LocalVrdCallSelect_GetResult(l), 2);
  LocalVrdCallSelect_Free(l);
}

// ---------------------------------------------------------------- the list the call mode builds

TEST_F(LocalVrdCalls, TheListTakesCallablePeopleAndNamesTheSecretCallerByGender) {
  // The last field chooses how the mode starts: 0 opens the list, while the incoming-call tests
  // pass 1.
  LocalVrdCallSetup setup{nullptr, gd_, chara_, message_, LocalVrdGraphic_GetClActUnit(graphic_), 0};
  LocalVrdCallMode *m = LocalVrdCallMode_Create(&setup, 0);
  // The flags put persons 1, 3 and 5 up for the list. Person 1 drops out again through the value
  // set below.
  save_->flags[1] = save_->flags[3] = 1;
  save_->values[1] = 4;  // the rival's count has no row: not callable
  save_->flags[5] = 1;
  // The secret caller's entry is enabled when its zone is the one the player is in, so the two are
  // made equal.
  gd_->secretCallZones[0] = gd_->nowLocation->zone;
  for (u8 sex : {0, 1}) {
    GetGameDataPlayerInfo(gd_)->sex = sex;
    LocalVrdCallSelectSetup s;
    LocalVrdCallMode_GetSelectSetup(m, &s);
    ASSERT_EQ(s.count, 2u);
    // Rows are not person numbers: with person 1 left out, row 0 is person 3 and row 1 is person
    // 5. The callees array does the mapping.
    EXPECT_EQ(m->callees[0], 3);
    EXPECT_EQ(s.labels[0], 33u);
    EXPECT_EQ(m->callees[1], 5);
    EXPECT_EQ(s.labels[1], sex ? 6u : 7u);
    EXPECT_EQ(s.enabled[1], 1u);
  }
  // Under parent zone 552 nobody is listed, callable or not.
  InitZoneDataSystem(0);
  ASSERT_TRUE(g_ZoneDataSystem);
  const u32 zone = gd_->nowLocation->zone;
  // This changes the loaded header in memory, so it has to come after the zone data is set up and
  // lasts until that is freed.
  ZoneData_GetHeaderCore(zone, FALSE)->parent = 552;
  LocalVrdCallSelectSetup s;
  LocalVrdCallMode_GetSelectSetup(m, &s);
  EXPECT_EQ(s.count, 0u);
  // The zone rule belongs to building the list. CanCall still says yes, so it can't stand in for
  // that rule.
  EXPECT_TRUE(LocalVrdCallData_CanCall(m->callData, 3));
  FreeZoneDataSystem();
  LocalVrdCallMode_Free(m);
}

TEST_F(LocalVrdCalls, AnIncomingCallWithoutARowEndsAtOnce) {
  save_->values[5] = m2kit::kLocalVrdSecretNoRow;
  LocalVrdCallSetup setup{nullptr, gd_, chara_, message_, LocalVrdGraphic_GetClActUnit(graphic_), 1};
  LocalVrdCallMode *m = LocalVrdCallMode_Create(&setup, 0);
  int frames = 0;
  while (!LocalVrdCallMode_Main(m) && frames++ < 100) Frame();
  EXPECT_LT(frames, 100);
  EXPECT_EQ(m->person, nullptr) << "nobody answered";
  // The count stays as it was, because no call took place.
  EXPECT_EQ(save_->values[5], m2kit::kLocalVrdSecretNoRow);
  LocalVrdCallMode_Free(m);
}

// ---------------------------------------------------------------- the creature picker

TEST_F(LocalVrdCalls, OneCreatureKeepsTheCursorAndAChoiceBlinks18Frames) {
  AddCreature(50);
  LocalVrdVoskSelectSetup s{message_, LocalVrdGraphic_GetClActUnit(graphic_), GameData_GetParty(gd_)};
  LocalVrdVoskSelect *p = LocalVrdVoskSelect_Create(&s, 0);
  // With a single creature there is nowhere else to go, so each direction has to end on slot 0.
  for (u32 k : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
    Keys(k);
    LocalVrdVoskSelect_Main(p);
    Keys(0);
    EXPECT_EQ(p->cursor, 0) << k;
  }
  Keys(KEY_A);
  LocalVrdVoskSelect_Main(p);
  Keys(0);
  EXPECT_EQ(p->state, 1);
  int frames = 0;
  while (!LocalVrdVoskSelect_GetResult(p) && frames < 100) LocalVrdVoskSelect_Main(p), frames++;
  // These are Main calls after the one that took the key, so the press itself is not among the 18.
  EXPECT_EQ(frames, 18);
  EXPECT_EQ(LocalVrdVoskSelect_GetResult(p), 1);
  EXPECT_EQ(LocalVrdVoskSelect_GetVsk(p), VoskParty_GetVsk(GameData_GetParty(gd_), 0));
  // Dimmed it does nothing; restarted and woken it chooses again.
  LocalVrdVoskSelect_SetActive(p, FALSE);
  LocalVrdVoskSelect_Restart(p);
  // The key stays set over both Main calls. The first ignores it because the picker is dimmed, the
  // second takes it, and only SetActive lies between them.
  Keys(KEY_A);
  LocalVrdVoskSelect_Main(p);
  EXPECT_EQ(p->state, 0);
  LocalVrdVoskSelect_SetActive(p, TRUE);
  LocalVrdVoskSelect_Main(p);
  Keys(0);
  EXPECT_EQ(p->state, 1);
  LocalVrdVoskSelect_Free(p);
}

TEST_F(LocalVrdCalls, AnEggCanBePointedAtButNotChosen) {
  AddCreature(10);
  // The egg goes in the middle, at index 1, with a normal creature on each side.
  AddCreature(10, true);
  AddCreature(10);
  LocalVrdVoskSelectSetup s{message_, LocalVrdGraphic_GetClActUnit(graphic_), GameData_GetParty(gd_)};
  LocalVrdVoskSelect *p = LocalVrdVoskSelect_Create(&s, 0);
  // Right to the egg, A chooses nothing.
  Keys(KEY_RIGHT);
  LocalVrdVoskSelect_Main(p);
  Keys(KEY_A);
  LocalVrdVoskSelect_Main(p);
  Keys(0);
  EXPECT_EQ(p->cursor, 1);
  EXPECT_EQ(p->state, 0);
  // Down in the egg's column, which has one row, stays; Right wraps over the count.
  Keys(KEY_DOWN);
  LocalVrdVoskSelect_Main(p);
  EXPECT_EQ(p->cursor, 1);
  // Right goes by index and not by row: from 1 to 2, and then over the count of 3 back to 0.
  Keys(KEY_RIGHT);
  LocalVrdVoskSelect_Main(p);
  Keys(KEY_RIGHT);
  LocalVrdVoskSelect_Main(p);
  Keys(0);
  EXPECT_EQ(p->cursor, 0);
  // A touched egg is rejected and its highlight goes after half a pulse.
  GCTX_HIDSetUsingTouch(TRUE);
  LocalVrdKeyTouch_Reset(p->keyTouch);
  // The point lies in the right column's first slot, which is index 1, the egg.
  Touch(true, 128 + 40, 8 + 20);
  LocalVrdVoskSelect_Main(p);
  Touch(false);
  EXPECT_EQ(p->cursor, 1);
  // A rejection has a field of its own, and the state stays 0, so the picker never enters the
  // choosing blink.
  EXPECT_EQ(p->rejected, 1);
  int frames = 0;
  while (p->rejected && frames < 100) LocalVrdVoskSelect_Main(p), frames++;
  EXPECT_EQ(frames, 31);
  EXPECT_EQ(p->state, 0);
  // An empty slot can't be touched.
  Touch(true, 128 + 40, 56 + 20);
  LocalVrdVoskSelect_Main(p);
  Touch(false);
  EXPECT_EQ(p->cursor, 1);
  LocalVrdVoskSelect_Free(p);
}

// ---------------------------------------------------------------- a whole call

TEST_F(LocalVrdCalls, TheSupportFriendRingsTwiceAnswersFriendship50With33AndGoodbyeRebuildsTheList) {
  AddCreature(50);
  // Only person 3 is put on the list, so the first entry is the support friend.
  save_->flags[3] = 1;
  LocalVrdCallSetup setup{nullptr, gd_, chara_, message_, LocalVrdGraphic_GetClActUnit(graphic_), 0};
  LocalVrdCallMode *m = LocalVrdCallMode_Create(&setup, 0);
  std::vector<std::string> talks;
  int ringing = 0, lists = 0, picks = 0, menus = 0;
  bool talking = false, hadList = false;
  for (int f = 0; f < 6000; f++) {
    // The keys are picked from the state before Main runs. Pressing on odd frames only leaves a
    // frame without keys between two presses.
    u32 keys = 0;
    // This counts the moments a list appears, not the frames it is open, by comparing with the
    // frame before.
    if (m->callList && !hadList) lists++;
    hadList = m->callList != nullptr;
    if (m->seq->step == LocalVrdCallMode_SeqCalling) ringing++;
    // The work exists only while somebody is on the line, so it is fetched again in every frame.
    auto *work = m->person ? (LocalVrdCallerWork *)m->person->setup.work : nullptr;
    if (m->callList && f % 2) {
      // First visit: mark, then the button. Second: leave.
      keys = lists == 1 ? KEY_A : KEY_B;
    } else if (work && work->picker && work->picker->active && work->picker->state == 0 && f % 2) {
      // A key in touch mode only switches to the keys.
      if (work->picker->keyTouch->mode == LOCAL_VRD_INPUT_TOUCH) keys = KEY_UP;
      else keys = picks++ == 0 ? KEY_A : KEY_B;
    } else if (m->person && m->person->menu && m->person->menu->state == 0 && f % 2) {
      // A fresh menu may be in touch mode, where the first key only switches over. That press is
      // not counted in menus, so the real choice is still made in the next turn.
      if (m->person->menu->keyTouch->mode == LOCAL_VRD_INPUT_TOUCH) keys = KEY_UP;
      else keys = menus++ == 0 ? (KEY_DOWN | KEY_A) : KEY_B;
    } else if (message_->stream && f % 2) {
      keys = KEY_A;
    }
    Keys(keys);
    const u32 done = LocalVrdCallMode_Main(m);
    Frame();
    Keys(0);
    if (done) break;
    // A text is noted once, in the frame its stream appears, and then not again until the stream
    // has gone.
    if (message_->stream && !talking) talks.push_back(Text());
    talking = message_->stream != nullptr;
  }
  EXPECT_TRUE(LocalVrdSeq_IsEnd(m->seq));
  EXPECT_EQ(ringing, 1 + 162 + 1) << "the window, two rings of 81 frames and the hand-over";
  EXPECT_EQ(lists, 2) << "the list is built again after the call";
  // T33 is the answer for friendship 50. B in the second picker leaves the question T30 for the
  // prompt T51, and B in the second menu brings the goodbye T3.
  const std::vector<std::string> want = {"T1", "T51", "T30", "T33", "T30", "T51", "T3"};
  EXPECT_EQ(talks, want) << "greeting, prompt, question, answer, question again, prompt, goodbye";
  LocalVrdCallMode_Free(m);
}

TEST_F(LocalVrdCalls, AnIncomingSecretCallCountsAndCloses) {
  save_->flags[5] = 1;
  save_->values[5] = 0;
  LocalVrdCallSetup setup{nullptr, gd_, chara_, message_, LocalVrdGraphic_GetClActUnit(graphic_), 1};
  LocalVrdCallMode *m = LocalVrdCallMode_Create(&setup, 0);
  int f = 0;
  for (; f < 3000; f++) {
    Keys(message_->stream && f % 2 ? (u32)KEY_A : 0u);
    // Checked in every frame, as an incoming call has to go to the person without passing through
    // the ringing step.
    EXPECT_NE(m->seq->step, LocalVrdCallMode_SeqCalling) << "no ringing";
    const u32 done = LocalVrdCallMode_Main(m);
    Frame();
    Keys(0);
    if (done) break;
  }
  EXPECT_LT(f, 3000);
  EXPECT_EQ(save_->values[5], 1) << "the secret caller's count rises";
  LocalVrdCallMode_Free(m);
}

TEST_F(LocalVrdCalls, FullEffortWithTwoHighValuesSays40Then42AndAsksAgain) {
  PartyVsk *c = VoskParty_NewVsk(25, 10, 1, 0, 0, 0);
  // The six values add up to 252 + 252 + 6 = 510, and two of them are high. They go into
  // parameters 13 to 18 in this order.
  const u32 effort[6] = {252, 252, 6, 0, 0, 0};
  for (u32 i = 0; i < 6; i++) VoskParty_SetParam(c, 13 + i, &effort[i]);
  VoskParty_AddVsk(GameData_GetParty(gd_), c);
  QJL_HeapFree(c);
  // Without this flag the effort topic is missing from the menu and the key sequence below would
  // choose something else.
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  save_->flags[3] = 1;
  // This test leaves out the call mode, so it builds the call data, the character and the person
  // that the mode would otherwise handle.
  LocalVrdCallData *data = LocalVrdCallData_Create(nullptr, gd_, 0);
  const LocalVrdFaceSlot slots[4] = {{3, 0, 3, 255}, {0, 0, 3, 255}, {0xFF, 0, 3, 255}, {0xFF, 0, 3, 255}};
  LocalVrdChara_Start(chara_, slots, 2);
  // The person is created only after the character reports ready; the cap of 100 frames keeps the
  // wait finite.
  for (int f = 0; f < 100 && !LocalVrdChara_IsReady(chara_); f++) Frame();
  const LocalVrdCallObjects objects = {message_, chara_, LocalVrdGraphic_GetClActUnit(graphic_), data};
  LocalVrdPersonSetup setup;
  LocalVrdSupport_Setup(&setup, LocalVrdMessage_GetTalkMsgData(message_), gd_, 0);
  LocalVrdPerson *p = LocalVrdPerson_Create(&setup, &objects, 0);
  auto *work = (LocalVrdCallerWork *)setup.work;
  std::vector<std::string> talks;
  int picks = 0, menus = 0;
  bool talking = false;
  for (int f = 0; f < 4000 && !LocalVrdPerson_IsEnd(p); f++) {
    u32 keys = 0;
    if (work->picker && work->picker->active && work->picker->state == 0 && f % 2) {
      if (work->picker->keyTouch->mode == LOCAL_VRD_INPUT_TOUCH) keys = KEY_UP;
      else keys = picks++ == 0 ? KEY_A : KEY_B;
    } else if (p->menu && p->menu->state == 0 && f % 2) {
      // The effort topic takes one Down more than friendship does in the whole call: first Down
      // alone, then Down with A. The next menu gets B for goodbye.
      if (p->menu->keyTouch->mode == LOCAL_VRD_INPUT_TOUCH) keys = KEY_UP;
      else keys = menus == 0 ? (u32)KEY_DOWN : menus == 1 ? (u32)(KEY_DOWN | KEY_A) : (u32)KEY_B, menus++;
    } else if (message_->stream && f % 2) {
      keys = KEY_A;
    }
    Keys(keys);
    LocalVrdPerson_Main(p);
    Frame();
    Keys(0);
    if (message_->stream && !talking) talks.push_back(Text());
    talking = message_->stream != nullptr;
  }
  EXPECT_TRUE(LocalVrdPerson_IsEnd(p));
  // T38 is the effort question, and the creature is answered with two texts, T40 and T42. T38 then
  // comes again until B leaves the picker.
  const std::vector<std::string> want = {"T1", "T51", "T38", "T40", "T42", "T38", "T51", "T3"};
  EXPECT_EQ(talks, want);
  LocalVrdPerson_Free(p);
  // The person was given this data through the objects, so it is freed after the person.
  LocalVrdCallData_Free(data);
}

} // namespace local_vrd_calls_test
