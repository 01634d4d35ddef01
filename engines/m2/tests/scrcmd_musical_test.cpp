// The musical commands on a new game's musical record: the prop-kind
// questions and the ranking words, the running show's answers, gifts and
// props, the photo viewer and dress-up room events; the link command's
// work, its waits, the partners' editions, the menus and the match.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "host/ovl.h"
#include "plugin_script_fix.h"
#include "scrcmd_fix.h"
#include "script_builder.h"
#include "m2/text_rnd.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/musical_event.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/scrcmd.h"
#include "m2/mus_comm.h"
#include "m2/scrcmd_musical.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "shared_fakes.h"

using namespace QZ_NS;

namespace m2test {
// The value -1 leaves the entry menu to the other answers; from 0 up it is returned by each menu
// update, even while gL is off. It has external linkage so that code outside this file can set it.
int gEntryMenuOutcome = -1;
} // namespace m2test

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_musical_test {
namespace {

// With on set, the wrapped link functions below answer from this record or note their calls in it,
// so the cases need no real communication. The fixtures start each case with a fresh one.
struct LinkFakes {
  bool on = false;
  PlayerInfo partners[MUSICAL_PARTNERS]{};
  bool present[MUSICAL_PARTNERS]{};
  std::vector<u32> sent;
  BOOL reached = FALSE;
  u32 menuAnswer = 0;
  int roleUpdates = 0;
  int registered = 0;
} gL;

}  // namespace

extern "C" PlayerInfo *__real__ZN3kav21MusComm_GetPlayerInfoEPvj(void *, u32);
// The index is checked before the arrays are read, and an absent partner comes back as null, as a
// slot without a player would.
extern "C" PlayerInfo *__wrap__ZN3kav21MusComm_GetPlayerInfoEPvj(void *comm, u32 i) {
  if (!gL.on) return __real__ZN3kav21MusComm_GetPlayerInfoEPvj(comm, i);
  return i < MUSICAL_PARTNERS && gL.present[i] ? &gL.partners[i] : nullptr;
}
extern "C" void __real__ZN3kav18MusComm_SendTimingEPvj(void *, u32);
extern "C" void __wrap__ZN3kav18MusComm_SendTimingEPvj(void *comm, u32 timing) {
  if (gL.on) gL.sent.push_back(timing);
  else __real__ZN3kav18MusComm_SendTimingEPvj(comm, timing);
}
extern "C" BOOL __real__ZN3kav23MusComm_IsTimingReachedEPvj(void *, u32);
extern "C" BOOL __wrap__ZN3kav23MusComm_IsTimingReachedEPvj(void *comm, u32 timing) {
  return gL.on ? gL.reached : __real__ZN3kav23MusComm_IsTimingReachedEPvj(comm, timing);
}
extern "C" void __real__ZN3kav18MusComm_UpdateRoleEPv(void *);
extern "C" void __wrap__ZN3kav18MusComm_UpdateRoleEPv(void *comm) {
  if (gL.on) gL.roleUpdates++;
  else __real__ZN3kav18MusComm_UpdateRoleEPv(comm);
}
extern "C" u32 __real__ZN3kav20CommEntryMenu_UpdateEPNS_13CommEntryMenuE(CommEntryMenu *);
// gEntryMenuOutcome is looked at first and so wins over gL.menuAnswer; the real update runs only
// when neither is in use.
extern "C" u32 __wrap__ZN3kav20CommEntryMenu_UpdateEPNS_13CommEntryMenuE(CommEntryMenu *menu) {
  if (m2test::gEntryMenuOutcome >= 0) return (u32)m2test::gEntryMenuOutcome;
  return gL.on ? gL.menuAnswer : __real__ZN3kav20CommEntryMenu_UpdateEPNS_13CommEntryMenuE(menu);
}
extern "C" void __real__ZN3kav24MusComm_RegisterCommandsEPv(void *);
extern "C" void __wrap__ZN3kav24MusComm_RegisterCommandsEPv(void *comm) {
  if (gL.on) gL.registered++;
  else __real__ZN3kav24MusComm_RegisterCommandsEPv(comm);
}

// The participant chooser's arguments as the command hands them over, and
// whether its overlay was loaded then.
namespace {
MusicalVoskSelectArgs gSelectArgs;
bool gSelectOverlay;
}  // namespace
extern "C" GameEvent *__real__ZN3kav29EventMusicalVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *, void *);
// This one only looks on: the real event is still created, so the chooser's own course and its end
// can be checked as well.
extern "C" GameEvent *__wrap__ZN3kav29EventMusicalVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *system, void *args) {
  if (gL.on) {
    // A copy is kept and not the pointer, so a case can still read the arguments after the command
    // has returned.
    gSelectArgs = *(MusicalVoskSelectArgs *)args;
    gSelectOverlay = PortOvl_IsLoaded(20);
  }
  return __real__ZN3kav29EventMusicalVoskSelect_CreateEPNS_10GameSystemEPv(system, args);
}

namespace {

constexpr u16 kVar = 0x4000;

class MusicalCommands : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    ScriptCommandTest::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    block_ = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_));
    // The whole record is replaced before it is switched on, which drops timings and counters from
    // the case before.
    gL = LinkFakes{};
    gL.on = true;
  }
  void TearDown() override {
    gL.on = false;
    // Cases that free the link work themselves leave null here. One still there has to be freed
    // while gd_, which holds it, is alive.
    if (MusicalCommWork *w = Work()) MusicalCommWork_Free(gd_, w);
    EndScriptRun();
    ScriptCommandTest::TearDown();
  }
  // Runs one command written by name, as a script holds it.
  u32 Exec(VMCmdFunc cmd, const char *name, std::vector<m2kit::ScriptArg> args) {
    // The builder encodes each argument at the width the named command reads. Its first two bytes
    // are the command number, which is cut off because the command is called directly and finds
    // only its arguments.
    const std::vector<uint8_t> bytes = m2kit::Script().Cmd(name, args).Bytes();
    return m2test::RunCommandBytes(vm_, env_, code_, cmd, std::vector<u8>(bytes.begin() + 2, bytes.end()));  // past the number
  }
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetWkAddr(work_, gd_, id); }
  u16 Info(u8 mode, u16 value = 0) {
    // Modes that write nothing leave this value, and the cases rely on that to tell them from an
    // answer of 0.
    Var() = 0xBEEF;
    Exec(Scrcmd_Musical_MusicalGetInfo, "MusicalGetInfo", {mode, value, kVar});
    return Var();
  }
  u16 Gift(u16 index, u8 mode) {
    Var() = 0xBEEF;
    Exec(Scrcmd_Musical_MusicalGetAudienceGift, "MusicalGetAudienceGift", {index, mode, kVar});
    return Var();
  }
  // The result is the command's own: in the cases below, 1 means it has set up a wait in the VM's
  // nativeCallback, and 0 that the script goes on at once.
  u32 Comm(u16 mode, u16 value = 0) { return Run(Scrcmd_Musical_MusicalComm, {mode, value, 0, kVar}); }
  u16 CommAnswer(u16 mode) {
    Var() = 0xBEEF;
    Comm(mode);
    return Var();
  }
  void Counts(std::initializer_list<u32> counts) {
    u32 k = 0;
    for (u32 c : counts) MusicalSave_SetPropKindCount(block_, k++, c);
  }
  std::string Slot(u32 slot) {
    const u16 *chars = QJL_StrBufGetStringPtr(ScriptWork_GetWordSet(work_)->slots[slot].text);
    std::string s;
    // The text ends at 0xFFFF, and the limit of 64 keeps the loop finite if that mark is missing.
    // Characters are narrowed to char, so this suits plain ASCII words only.
    for (u32 i = 0; chars[i] != 0xFFFF && i < 64; i++) s += (char)chars[i];
    return s;
  }
  MusicalCommWork *Work() { return (MusicalCommWork *)GameData_GetMusicalCommWork(gd_); }
  // A running show that has had a link error.
  void RunningShow(u32 netError) {
    std::memset(&show_, 0, sizeof show_);
    show_.ownPos = 2;
    // The two tables are filled differently, so that reading the wrong one shows: position 3 holds
    // entry 3 - 3 = 0, and ranking 1 holds (1 + 1) % 4 = 2.
    for (u8 p = 0; p < 4; p++) {
      show_.positions[p] = (u8)(3 - p);
      show_.ranking[p] = (u8)((p + 1) % 4);
    }
    show_.netError = netError;
    // The link work must have been made with Comm(0) before this. It gets only a pointer, so show_
    // is a member of the fixture and outlives the work.
    Work()->link.event = &show_;
  }
  MusicalSave *block_ = nullptr;
  MusicalEventWork show_{};
  MusCommWork linkWork_{};  // the link's work as its boot leaves it
};

// ---------------------------------------------------------------- the record

TEST_F(MusicalCommands, PropKindQuestionsFollowTheirWalks) {
  struct Case {
    std::initializer_list<u32> counts;
    // The value 4 stands for no kind. most is 4 when the highest count is shared; fewest takes the
    // last of equal lowest kinds; firstMost takes the first of equal highest ones, if any count is
    // above 0. second is the kind the leader displaced on the walk: 4, 3, 2, 1 displaces none and
    // gives 4, while 3, 3, 1, 5 goes from kind 0 to kind 3 and gives 0.
    u16 most, fewest, firstMost, second, any;
  };
  const Case cases[] = {
      {{4, 3, 2, 1}, 0, 3, 0, 4, 1},
      {{1, 2, 3, 4}, 3, 0, 3, 2, 1},
      {{2, 2, 2, 2}, 4, 3, 0, 4, 1},
      {{0, 0, 0, 0}, 4, 3, 4, 4, 0},
      {{3, 3, 1, 5}, 3, 2, 3, 0, 1},
      {{2, 2, 0, 0}, 4, 3, 0, 4, 1},
  };
  for (const Case &c : cases) {
    Counts(c.counts);
    SCOPED_TRACE(testing::Message() << "counts " << *c.counts.begin() << "," << c.counts.begin()[1] << ","
                                    << c.counts.begin()[2] << "," << c.counts.begin()[3]);
    EXPECT_EQ(Info(3), c.most);
    EXPECT_EQ(Info(8), c.fewest);
    EXPECT_EQ(Info(9), c.firstMost);
    EXPECT_EQ(Info(10), c.second);
    EXPECT_EQ(Info(6), c.any);
  }
}

TEST_F(MusicalCommands, RecordQuestionsAndThePartyAnswerFromTheSave) {
  MusicalSave_IncShowCount(block_);
  MusicalSave_IncShowCount(block_);
  MusicalSave_IncWinCount(block_);
  MusicalSave_SetLastPoints(block_, 201);
  EXPECT_EQ(Info(0), 2);
  EXPECT_EQ(Info(1), 1);
  EXPECT_EQ(Info(2), 201);
  EXPECT_EQ(Info(5, 0x1203), 0xBEEF) << "setting the program writes nothing";
  EXPECT_EQ(Info(4), 0x03) << "the program's low 8 bits";
  EXPECT_EQ(Info(7), 0);
  const u32 bits = 1u << 18;
  // Setting one bit of the photo's first four bytes is enough for mode 7 to take the photo as
  // there.
  std::memcpy(MusicalSave_GetShot(block_), &bits, 4);
  EXPECT_EQ(Info(7), 1) << "a photo's date bits";
  MusicalSave_ClearEquips(block_);
  EXPECT_EQ(Info(13), 0);
  // Byte 6 * 7 = 42 belongs to the last worn item, so a search that stopped early would still
  // answer 0.
  MusicalSave_GetEquips(block_)[6 * 7] = 3;
  EXPECT_EQ(Info(13), 1) << "the last worn item counts";
  EXPECT_EQ(Info(15, 99), 0);
  MusicalSave_AddProp(block_, 99);
  EXPECT_EQ(Info(15, 99), 1);
  EXPECT_EQ(Info(14), 0);
  for (u8 mode : {16, 20, 29}) EXPECT_EQ(Info(mode), 0xBEEF) << "mode " << (int)mode << " writes nothing";
  // The party: two creatures, a slot past them cannot join.
  for (int i = 0; i < 2; i++) {
    PartyVsk *c = VoskParty_NewVsk(25, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  EXPECT_EQ(Info(11), 2);
  EXPECT_EQ(Info(12, 1), 1);
  // Slots count from 0, so with two creatures slot 1 is the last that can join and slot 2 is
  // already outside the party.
  EXPECT_EQ(Info(12, 2), 0);
}

TEST_F(MusicalCommands, ShowQuestionsNeedTheLinkWorkAndARunningShow) {
  EXPECT_EQ(Info(30), 0) << "no work";
  EXPECT_EQ(Info(34), 0) << "no work: 0 even for a mode without a question";
  // The link work is checked before the mode: without it mode 34 answers 0, while the loop at the
  // end, with a show running, finds that the same mode writes nothing.
  Comm(0);
  EXPECT_EQ(Info(30), 0) << "no show";
  EXPECT_EQ(Info(37, 1), 0) << "no show";
  RunningShow(0);
  EXPECT_EQ(Info(30), 2);
  EXPECT_EQ(Info(35, 3), 0) << "position 3 is entry 0";
  EXPECT_EQ(Info(37, 1), 2);
  EXPECT_EQ(Info(31), 0) << "nobody on stage yet";
  for (u8 mode : {34, 40, 255}) EXPECT_EQ(Info(mode), 0xBEEF) << "mode " << (int)mode;
}

TEST_F(MusicalCommands, TheKindRankingAndTheNameFillTheirSlots) {
  struct Case {
    std::initializer_list<u32> counts;
    const char *words[3];
  };
  const Case cases[] = {
      {{2, 2, 2, 2}, {"K9", "K8", "K5"}},
      {{4, 3, 2, 1}, {"K4", "K5", "K7"}},
      {{3, 1, 1, 0}, {"K4", "K8", "K7"}},
      {{2, 0, 0, 0}, {"K4", "K8", "K5"}},
      {{1, 3, 3, 0}, {"K5", "K6", "K7"}},  // equal counts keep their kind order
  };
  for (const Case &c : cases) {
    Counts(c.counts);
    // The three words go to slots 0, 1 and 2 although 5 is passed as the slot. K4 to K7 name kinds
    // 0 to 3, so counts of 4, 3, 2 and 1 give kind 0, kind 1 and, as the last word, kind 3.
    Exec(Scrcmd_Musical_WordSetMusicalInfo, "WordSetMusicalInfo", {7, 5, 0});
    for (u32 s = 0; s < 3; s++) EXPECT_EQ(Slot(s), c.words[s]) << "slot " << s << " for " << c.words[0];
  }
  Exec(Scrcmd_Musical_WordSetMusicalInfo, "WordSetMusicalInfo", {4, 3, 2});
  EXPECT_EQ(Slot(3), "K6");
  u16 *name = const_cast<u16 *>(MusicalSave_GetName(block_));
  // Each unit of the name field is filled, so no end mark is left and only the field's size can
  // stop the copying.
  for (u32 i = 0; i < MUSICAL_TITLE_CHARS; i++) name[i] = (u16)('a' + i % 26);
  Exec(Scrcmd_Musical_WordSetMusicalInfo, "WordSetMusicalInfo", {0, 4, 0});
  EXPECT_EQ(Slot(4).size(), (size_t)MUSICAL_TITLE_CHARS) << "an unended name stops at its field";
  EXPECT_EQ(Slot(4).substr(0, 3), "abc");
  Exec(Scrcmd_Musical_WordSetMusicalInfo, "WordSetMusicalInfo", {2, 4, 0});
  EXPECT_EQ(Slot(4).substr(0, 3), "abc") << "no show: the title leaves the slot";
}

TEST_F(MusicalCommands, GiftsAndPropsActOnTheSave) {
  const u16 values[] = {24, 15, 45, 12, 0, 0xBEEF};
  for (u8 kind = 0; kind < 6; kind++) {
    // Byte 0 of a gift is its kind, which picks the answer; kind 5 has none and leaves the
    // variable.
    MusicalSave_GetAudienceGift(block_, 1)[0] = kind;
    EXPECT_EQ(Gift(1, 0), values[kind]) << "kind " << (int)kind;
  }
  EXPECT_EQ(Gift(2, 1), 7);
  EXPECT_EQ(Gift(2, 2), 17);
  u8 *gift = MusicalSave_GetAudienceGift(block_, 3);
  gift[1] = 1;
  // Bytes 2 and 3 form one number with the low byte first, so 0x34 and 0x12 read back as 0x1234 in
  // mode 4.
  gift[2] = 0x34;
  gift[3] = 0x12;
  EXPECT_EQ(Gift(3, 3), 1);
  EXPECT_EQ(Gift(3, 4), 0x1234);
  EXPECT_EQ(Gift(3, 5), 0xBEEF);
  Exec(Scrcmd_Musical_MusicalClearAudienceGift, "MusicalClearAudienceGift", {3});
  EXPECT_EQ(gift[1], 0);
  EXPECT_EQ(gift[2], 0x34) << "only the gift byte";

  Exec(Scrcmd_Musical_MusicalIsPropOwned, "MusicalIsPropOwned", {77, kVar});
  EXPECT_EQ(Var(), 0);
  Exec(Scrcmd_Musical_MusicalAddProp, "MusicalAddProp", {77});
  Exec(Scrcmd_Musical_MusicalIsPropOwned, "MusicalIsPropOwned", {77, kVar});
  EXPECT_EQ(Var(), 1);
  Exec(Scrcmd_Musical_MusicalGetOwnedPropCount, "MusicalGetOwnedPropCount", {kVar});
  // One prop is owned, yet the answer is 0: the command does not return a number but says whether
  // all props are owned, as the 1 after the loop shows.
  EXPECT_EQ(Var(), 0);
  for (u16 p = 0; p < MUSICAL_PROPS; p++) Exec(Scrcmd_Musical_MusicalAddProp, "MusicalAddProp", {p});
  Exec(Scrcmd_Musical_MusicalGetOwnedPropCount, "MusicalGetOwnedPropCount", {kVar});
  EXPECT_EQ(Var(), 1) << "all 100 owned";
}

// ---------------------------------------------------------------- the events

BOOL ShowEnds(GameEvent *, int *, void *) { return TRUE; }

TEST_F(MusicalCommands, TheShowCallEventQuitsAndFreesTheLinkWork) {
  for (u32 linked : {0u, 1u}) {
    Comm(0);
    MusicalCommWork *work = Work();
    // A link has to be present for the quitting step to have something to clear; the pointer is
    // checked for null after the second call.
    work->link.comm = &linkWork_;
    GameEvent *show = GameEvent_Create(&sys_, nullptr, ShowEnds, 4);
    GameEvent *call = GameEvent_Create(&sys_, nullptr, MusicalCallEvent_Callback, sizeof(MusicalCallEventWork));
    MusicalCallEventWork *w = (MusicalCallEventWork *)GameEvent_GetData(call);
    *w = {show, work, linked};
    int seq = 0;
    // The callback is called by hand with its own step counter: the first call starts the show,
    // the second quits the link, the third is still busy, and the fourth frees the work and ends
    // the event.
    EXPECT_FALSE(MusicalCallEvent_Callback(call, &seq, w));
    EXPECT_EQ(GameEvent_GetReturnEvent(show), call) << "the show runs first";
    EXPECT_FALSE(MusicalCallEvent_Callback(call, &seq, w));
    EXPECT_EQ(work->link.comm, nullptr) << "the link is quit";
    EXPECT_FALSE(MusicalCallEvent_Callback(call, &seq, w));
    EXPECT_TRUE(MusicalCallEvent_Callback(call, &seq, w)) << "linked " << linked;
    EXPECT_EQ(Work(), nullptr) << "the work is freed";
    // No event loop runs these two events, so nothing else would free them.
    GameEvent_Free(show);
    GameEvent_Free(call);
  }
  EXPECT_FALSE(PortOvl_IsLoaded(MUSICAL_COMM_OVL_FIRST));
  // A show started without a link work ends the same way, with nothing to free.
  GameEvent *show = GameEvent_Create(&sys_, nullptr, ShowEnds, 4);
  GameEvent *call = GameEvent_Create(&sys_, nullptr, MusicalCallEvent_Callback, sizeof(MusicalCallEventWork));
  MusicalCallEventWork *w = (MusicalCallEventWork *)GameEvent_GetData(call);
  *w = {show, nullptr, 0};
  int seq = 0, calls = 1;
  while (!MusicalCallEvent_Callback(call, &seq, w) && calls < 10) calls++;
  // The four steps are the same as with a link work; the bound of 10 only keeps a callback that
  // never ends from hanging the test.
  EXPECT_EQ(calls, 4);
  GameEvent_Free(show);
  GameEvent_Free(call);
}

// ---------------------------------------------------------------- the link

TEST_F(MusicalCommands, TheLinkWorkIsMadeOnceAndFreedWithItsOverlays) {
  EXPECT_EQ(CommAnswer(20), 0) << "no work";
  EXPECT_EQ(Comm(1), 0u) << "freeing no work does nothing";
  Comm(0);
  MusicalCommWork *work = Work();
  ASSERT_NE(work, nullptr);
  EXPECT_TRUE(PortOvl_IsLoaded(MUSICAL_COMM_OVL_FIRST));
  EXPECT_TRUE(PortOvl_IsLoaded(MUSICAL_COMM_OVL_SECOND));
  // Had the second create replaced the work, pointers already taken to it, like the one in this
  // case, would be stale.
  Comm(0);
  EXPECT_EQ(Work(), work) << "a second create keeps the one work";
  EXPECT_EQ(CommAnswer(20), 0) << "no communication yet";
  EXPECT_EQ(CommAnswer(19), 0);
  work->link.comm = &linkWork_;
  // Mode 20 looks only at whether the link has a communication, so a zeroed linkWork_ is enough
  // for an answer of 1.
  EXPECT_EQ(CommAnswer(20), 1);
  RunningShow(1);
  EXPECT_EQ(CommAnswer(19), 1) << "the show's link error";
  Comm(1);
  EXPECT_EQ(Work(), nullptr);
  EXPECT_FALSE(PortOvl_IsLoaded(MUSICAL_COMM_OVL_FIRST));
  EXPECT_FALSE(PortOvl_IsLoaded(MUSICAL_COMM_OVL_SECOND));
}

TEST_F(MusicalCommands, NetworkErrorModesReadTheWorksMark) {
  for (u16 mode : {21, 22}) EXPECT_EQ(CommAnswer(mode), 0) << "no work, no error";
  Comm(0);
  // One mark in the match call feeds both modes, and setting it by hand stands for an error
  // without touching the system's own pending state.
  Work()->match.call.error = 1;
  for (u16 mode : {21, 22}) EXPECT_EQ(CommAnswer(mode), 1) << "mode " << mode;
  EXPECT_FALSE(GSYS_IsNetErrorPending(&sys_)) << "only a network layer error is marked pending";
}

TEST_F(MusicalCommands, TimingOneFortyTwoIsNotSentWhileANewEditionIsLinked) {
  Comm(0);
  Work()->link.comm = &linkWork_;
  // Partners 0 and 2 are absent, so the edition check has to step over null entries to reach
  // partner 3.
  gL.present[1] = gL.present[3] = true;
  PlayerInfo_SetVersion(&gL.partners[1], 23);
  // Edition 21 is what holds timing 142 back: once this partner becomes 22 below, the same command
  // sends it. Timing 141 is sent in spite of it.
  PlayerInfo_SetVersion(&gL.partners[3], 21);
  EXPECT_EQ(Comm(14, 142), 0u) << "no wait";
  EXPECT_TRUE(gL.sent.empty());
  EXPECT_EQ(Comm(14, 141), 1u) << "other timings go regardless";
  EXPECT_EQ(gL.sent, std::vector<u32>{141});
  EXPECT_EQ(Work()->timing, 141);
  ASSERT_EQ(vm_->nativeCallback, ScriptNative_MusicalTimingWait);
  // The VM polls the callback: 0 keeps the script waiting, and 1 lets it go on, here once the
  // partners have reached the timing.
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0);
  gL.reached = TRUE;
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  PlayerInfo_SetVersion(&gL.partners[3], 22);
  EXPECT_EQ(Comm(14, 142), 1u) << "editions 22 and 23 take part";
  EXPECT_EQ(gL.sent.back(), 142u);
}

TEST_F(MusicalCommands, WaitsStartOnlyWithACommunicationAndEndOnTheShowsError) {
  Comm(0);
  for (u16 mode : {14, 15, 17}) EXPECT_EQ(Comm(mode, 5), 0u) << "no communication: mode " << mode;
  Work()->link.comm = &linkWork_;
  gL.reached = FALSE;
  EXPECT_EQ(Comm(14, 5), 1u);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0);
  RunningShow(1);
  // The timing is still not reached at this point, so only the show's error can have ended the
  // wait; otherwise the script would wait for partners that are gone.
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1) << "the error ends the wait";
  for (u16 mode : {14, 15, 17}) EXPECT_EQ(Comm(mode, 5), 0u) << "an error stands: mode " << mode;
  // Unlike modes 14, 15 and 17, the wait for the link's boot is set up even with an error
  // standing, and it goes on because the zeroed work never booted.
  EXPECT_EQ(Comm(16), 1u);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0) << "the link has not booted";
  // Mode 11 takes the link away at once, and its callback then finds nothing left to wait for.
  EXPECT_EQ(Comm(11), 1u);
  EXPECT_EQ(Work()->link.comm, nullptr) << "quit";
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
}

TEST_F(MusicalCommands, TheLeaderMenusWriteTheirAnswers) {
  Comm(0);
  struct Case {
    u16 mode;
    u32 answer;
    u16 written;
    int roles;
  };
  // Answer 1 writes 0 in mode 12 and 3 in mode 13, and it alone updates the role. Answer 2 writes
  // 1 or 4, and answer 4 writes 2 in both modes.
  const Case cases[] = {{12, 1, 0, 1}, {12, 2, 1, 0}, {12, 4, 2, 0}, {13, 1, 3, 1}, {13, 2, 4, 0}, {13, 4, 2, 0}};
  for (const Case &c : cases) {
    gL.roleUpdates = 0;
    Var() = 0xBEEF;
    EXPECT_EQ(Comm(c.mode), 1u);
    gL.menuAnswer = 3;
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0) << "answer 3 keeps the menu";
    gL.menuAnswer = 0;
    // Answers 0 and 3 both keep the wait going and must not touch the variable, which still holds
    // 0xBEEF after them.
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0);
    EXPECT_EQ(Var(), 0xBEEF);
    gL.menuAnswer = c.answer;
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
    EXPECT_EQ(Var(), c.written) << "mode " << c.mode << " answer " << c.answer;
    EXPECT_EQ(gL.roleUpdates, c.roles);
  }
}

// ---------------------------------------------------------------- the applications

void *gAppParam;
int gAppFrames;
// It has to stay 0 for the other applications, because AppInit takes the parameter for a match
// call whenever it is set.
u32 gMatchAnswer;  // the match mode the match application leaves, 0 to leave it
int AppInit(QJL_Proc *, int *, void *param, void *) {
  // Only the pointer is kept, and the command's events free some of these parameters at the end,
  // so the cases copy the fields they need while the application runs.
  gAppParam = param;
  if (gMatchAnswer) ((IrcMatchCall *)param)->mode = gMatchAnswer;
  return 1;
}
// The application ends on its third frame, which lets a case see that the event really waits for
// it.
int AppMain(QJL_Proc *, int *, void *, void *) { return ++gAppFrames >= 3; }
int AppExit(QJL_Proc *, int *, void *, void *) { return 1; }
// The holder event stays current under the commands' events until the tear-down sets this.
BOOL gRelease;
BOOL HolderEnds(GameEvent *, int *, void *) { return gRelease; }

// The applications the commands start, run by the game system under a
// script run's event that holds them.
class MusicalApps : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // as the game's start makes it: the party list prints its plates
    gd_ = GSYS_GetGameData(&sys_);
    for (PROC_FUNCTIONS *f : Apps()) {
      saved_.push_back(*f);
      *f = {AppInit, AppMain, AppExit};
    }
    gAppParam = nullptr;
    gAppFrames = 0;
    gMatchAnswer = 0;
    gL = LinkFakes{};
    gL.on = true;
    parent_ = GameEvent_Create(&sys_, nullptr, HolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
    // A single creature makes party slot 0 valid and slot 1 the first one past the party.
    PartyVsk *c = VoskParty_NewVsk(25, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  void TearDown() override {
    gL.on = false;
    if (MusicalCommWork *w = (MusicalCommWork *)GameData_GetMusicalCommWork(gd_)) MusicalCommWork_Free(gd_, w);
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    // The script parts are freed first; then the holder may end, and frames run until no event is
    // left, so the system is not taken down with an event still on it.
    gRelease = TRUE;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gRelease = FALSE;
    u32 i = 0;
    for (PROC_FUNCTIONS *f : Apps()) *f = saved_[i++];
    CreatureGameSystemTest::TearDown();
  }
  static std::vector<PROC_FUNCTIONS *> Apps() {
    return {&MUSICAL_DRESSUP_PROC_FUNCTIONS, &MUSICAL_SHOT_PROC_FUNCTIONS, &IRCBATTLEMATCH_PROC_FUNCTIONS};
  }
  u32 Exec(VMCmdFunc cmd, const char *name, std::vector<m2kit::ScriptArg> args) {
    const std::vector<uint8_t> bytes = m2kit::Script().Cmd(name, args).Bytes();
    return m2test::RunCommandBytes(vm_, env_, code_, cmd, std::vector<u8>(bytes.begin() + 2, bytes.end()));
  }
  // Frames until every event the command started has ended; `frame` looks on after each.
  bool AwaitEvents(const std::function<void()> &frame = [] {}) {
    for (int n = 0; n < 300; n++) {
      // The commands' events are stacked on the holder, so they have all ended once the holder is
      // current again. Running out of 300 frames counts as a failure.
      if (GSYS_GetNowEvent(&sys_) == parent_) return true;
      GSYS_Update(&sys_);
      QJL_WipeMain();  // the transitions' fades and wipes run on
      QJL_FadeUpdate();
      frame();
    }
    return false;
  }
  u16 &Var() { return *ScriptWork_GetWkAddr(work_, gd_, kVar); }
  GameData *gd_ = nullptr;
  GameEvent *parent_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
  std::vector<PROC_FUNCTIONS> saved_;
};

TEST_F(MusicalApps, TheDressUpRoomGetsTheParticipantAndTheSaveAndLeavesNothingBehind) {
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  // comm starts as a non-null pointer, so the null checked later must have been read from the
  // application's parameter.
  void *save = nullptr, *comm = &save;
  Exec(Scrcmd_Musical_MusicalCallDressUp, "MusicalCallDressUp", {0});
  ASSERT_TRUE(AwaitEvents([&] {
    // The fields are taken on the first frame that has a parameter; a look after the events have
    // ended would read freed memory.
    if (gAppParam && !save) {
      save = ((MusicalDressUpParam *)gAppParam)->save;
      comm = ((MusicalDressUpParam *)gAppParam)->comm;
    }
  }));
  EXPECT_EQ(save, getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_)));
  EXPECT_EQ(comm, nullptr);
  EXPECT_EQ(gAppFrames, 3) << "the event waits for the room";
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the participant and the parameter are freed";
  EXPECT_EQ(GSYS_GetField(&sys_), &standInField_) << "the field stays";
  gAppParam = nullptr;
  // Slot 1 is empty, so gAppParam, cleared just before, must stay null.
  Exec(Scrcmd_Musical_MusicalCallDressUp, "MusicalCallDressUp", {1});
  EXPECT_TRUE(AwaitEvents());
  EXPECT_EQ(gAppParam, nullptr) << "a slot past the party opens no room";
}

TEST_F(MusicalApps, ThePhotoViewerShowsTheSavedPhotoAndFreesItsParameter) {
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  MusicalShotParam seen{};
  // The value 0xFF marks that nothing has been seen yet, so the parameter is copied once, while it
  // is still allocated.
  seen.mode = 0xFF;
  Exec(Scrcmd_Musical_MusicalCall, "MusicalCall", {0, 2});
  ASSERT_TRUE(AwaitEvents([&] {
    if (gAppParam && seen.mode == 0xFF) seen = *(const MusicalShotParam *)gAppParam;
  }));
  EXPECT_EQ(seen.mode, 0u);
  EXPECT_EQ(seen.loadOvl211, 1u);
  EXPECT_EQ(seen.loadOvl210, 1u);
  EXPECT_EQ(seen.save, nullptr);
  EXPECT_EQ(seen.comm, nullptr);
  EXPECT_EQ((void *)seen.shot, MusicalSave_GetShot(getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_))));
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the parameter and its holder are freed";
}

TEST_F(MusicalApps, TheParticipantChooserGetsBothVariablesAndTheScriptWorkInItsOverlay) {
  Exec(Scrcmd_Musical_MusicalSelectVosk, "MusicalSelectVosk", {kVar, kVar + 1});
  // The chooser gets the addresses of the script variables themselves, so its choice can go
  // straight into them.
  EXPECT_EQ(gSelectArgs.first, &Var());
  EXPECT_EQ(gSelectArgs.second, ScriptWork_GetWkAddr(work_, gd_, kVar + 1));
  EXPECT_EQ(gSelectArgs.scriptWork, work_);
  EXPECT_TRUE(gSelectOverlay);
  ASSERT_TRUE(AwaitEvents());
  EXPECT_FALSE(PortOvl_IsLoaded(20)) << "the overlay goes with the event";
}

TEST_F(MusicalApps, TheInfraredMatchAnswersByTheModeTheApplicationLeaves) {
  for (u32 answer : {12u, 13u, 0u}) {
    Exec(Scrcmd_Musical_MusicalComm, "MusicalComm", {0, 0, 0, kVar});
    MusicalCommWork *work = (MusicalCommWork *)GameData_GetMusicalCommWork(gd_);
    // An old error is left in the call on purpose; the command has to clear it before it starts
    // the application.
    work->match.call.error = 1;
    gMatchAnswer = answer;
    gL.registered = 0;
    gAppParam = nullptr;
    Var() = 0xBEEF;
    // The measure is taken after the link work was made, so it covers only what the match itself
    // allocates.
    const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
    Exec(Scrcmd_Musical_MusicalComm, "MusicalComm", {18, 1, 0, kVar});
    EXPECT_EQ(work->match.call.gameData, gd_);
    EXPECT_EQ(work->match.call.mode, 10u) << "value 1 asks for mode 10";
    EXPECT_EQ(work->match.call.error, 0);
    ASSERT_TRUE(AwaitEvents());
    EXPECT_EQ(gAppParam, &work->match);
    // Mode 10 is what was asked for. An application that leaves it so, with gMatchAnswer 0, counts
    // as a match and gives 1; a change to 12 or 13 gives 0 and registers no commands.
    EXPECT_EQ(Var(), answer ? 0 : 1) << "left in mode " << answer;
    EXPECT_EQ(gL.registered, answer ? 0 : 1) << "the commands are registered after a match only";
    EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the read-back record is freed";
    // The work is freed each round, so the next create makes a new one and does not keep this
    // round's mode.
    Exec(Scrcmd_Musical_MusicalComm, "MusicalComm", {1, 0, 0, kVar});
  }
}

}  // namespace

// ---------------------------------------------------------------- the show from a script

class MusicalShowCall : public m2test::PluginScriptTest {};

TEST_F(MusicalShowCall, TheShowEndsTheScriptAndStartsAfterIt) {
  Wk(kVar) = 0xBEEF;
  ASSERT_TRUE(Run(m2kit::Script()
                      .Cmd("MusicalComm", {0, 0, 0, kVar})
                      .Cmd("MusicalCall", {0, 0})
                      .Cmd("MusicalGetInfo", {0, 0, kVar})
                      .Cmd("VMHalt"),
                  3) == false);
  EXPECT_EQ(Wk(kVar), 0xBEEF) << "no command after the show runs";
  GameEvent *call = GSYS_GetNowEvent(&sys_);
  while (call && call->callback != MusicalCallEvent_Callback) call = GameEvent_GetReturnEvent(call);
  ASSERT_NE(call, nullptr) << "the show's call event replaced the script";
  // The call event has nothing to return to, so the script does not resume when the show ends.
  EXPECT_EQ(GameEvent_GetReturnEvent(call), nullptr);
  MusicalCallEventWork *w = (MusicalCallEventWork *)GameEvent_GetData(call);
  EXPECT_EQ(w->work, GameData_GetMusicalCommWork(gd_));
  EXPECT_EQ(w->linked, 0u);
  EXPECT_EQ(((MusicalCommWork *)w->work)->link.event, GameEvent_GetData(w->show)) << "the work knows its show";
  // The show never runs to its end here, so the call event does not reach its freeing step and the
  // work is freed by hand.
  MusicalCommWork_Free(gd_, w->work);
}
}  // namespace scrcmd_musical_test
