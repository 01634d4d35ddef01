// The forest catch's return on its own manager: each outcome's changes to
// the saved game, the catch into the party, a box or nowhere, the naming
// and its record, and heap 139 made and gone.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/box_save.h"
#include "m2/event_vsc_return.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_registration.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace event_vsc_return_test {
namespace {

// Parameter ids for the creature getters. The species comes back as the return value with a null
// buffer, while the two names are written into the string buffer passed last.
enum : u32 { P_SPECIES = 5, P_NICKNAME = 115, P_TRAINER_NAME = 141 };

struct VscReturnSeen {
  u32 registrations = 0;
  VoskzuvRegistParam registration{};
  std::vector<u16> boxMessage;
  u32 answer = 0;
  u32 nameEntries = 0;
  bool cancel = false;
  const char *name = nullptr;
};
// The process callbacks are plain functions with no way to reach the fixture, so they go through
// this pointer; SetUp aims it at seen_ before anything runs.
VscReturnSeen *gVscSeen;

// Copies just the counted characters, so the result compares directly with VscAscii, which adds no
// terminator either.
std::vector<u16> VscChars(QJL_StrBuf *s) {
  const u16 *c = QJL_StrBufGetStringPtr(s);
  return std::vector<u16>(c, c + QJL_StrBufGetCharCount(s));
}
std::vector<u16> VscAscii(const char *s) { return std::vector<u16>(s, s + std::strlen(s)); }

// The parameter is copied before the nickname answer is written into it, so the copy shows what
// the event handed over. The message text is copied out while the screen runs; afterwards the
// cases only compare the kept pointer with null.
int VscRecordRegistration(QJL_Proc *, int *, void *param, void *) {
  auto *r = (VoskzuvRegistParam *)param;
  gVscSeen->registrations++;
  gVscSeen->registration = *r;
  if (r->boxMessage) gVscSeen->boxMessage = VscChars(r->boxMessage);
  r->wantsNickname = gVscSeen->answer;
  return 1;
}
int VscEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// The name is written even when the entry is cancelled, so the cancelled row shows that the event
// ignores the buffer then. The length passed includes the terminator: "Zed" gives 4. The case must
// have set a name, since null would reach strlen.
int VscEnterName(QJL_Proc *, int *, void *param, void *) {
  auto *p = (NameEntryParam *)param;
  gVscSeen->nameEntries++;
  p->cancelled = gVscSeen->cancel;
  std::vector<u16> chars = VscAscii(gVscSeen->name);
  chars.push_back(QJL_StrBufGetTerminator());
  QJL_StrBufCopyString(p->name, chars.data(), (u32)chars.size());
  return 1;
}

class VscReturn : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/1/9");
    UseKitArchive("a/1/5/1");
    gd_ = StartGameData();
    party_ = GameData_GetParty(gd_);
    VoskParty_InitCore(party_, PARTY_SLOTS);
    gVscSeen = &seen_;
    // The screens' answers as the case sets them; their own runs have their cases.
    VOSKZUV_REGISTRATION_PROC_FUNCTIONS = {VscRecordRegistration, VscEnds, VscEnds};
    NAME_ENTRY_PROC_FUNCTIONS = {VscEnterName, VscEnds, VscEnds};
    // Species 3 is the one the cases look up in the index, the party and the boxes.
    creature_ = VoskParty_NewVsk(3, 5, 1, 0, 0, 0);
  }
  // The creature stays the fixture's through every run: one case may pass it to several, and it is
  // freed once here.
  void TearDown() override {
    QJL_HeapFree(creature_);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Adds one creature n times and then frees it, which relies on the party keeping copies. Its
  // species is 29, not the 3 under test.
  void Fill(u32 n) {
    PartyVsk *c = VoskParty_NewVsk(29, 20, 1, 0, 0, 0);
    for (u32 i = 0; i < n; i++) VoskParty_AddVsk(party_, c);
    QJL_HeapFree(c);
  }
  BoxSaveAccessor *Boxes() { return GameData_GetBoxSaveAccessor(gd_); }
  u32 Boxed() { return howManyTotalVosksAreInBoxes(Boxes()); }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), r); }
  VoskZuvSave *Index() { return GameData_GetVoskzuv(gd_); }
  // Runs the process to its end through the caller's record; the frames it took.
  int Run(u32 outcome) {
    EventVscReturnParam *param = EventVscReturn_CreateParam(gd_, outcome, creature_, 0);
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &EVENT_VSC_RETURN_PROC_FUNCTIONS, param);
    int frames = 0;
    // The update that returns 0 is not counted, so a process that ends on its first update gives
    // 0. One that never ends gives 100, which is why the cases assert a result below 100.
    while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < 100) {
    }
    // The manager goes first, because its process was handed the parameter.
    QJL_ProcMgrFree(mgr);
    EventVscReturn_FreeParam(param);
    return frames;
  }
  GameData *gd_ = nullptr;
  VoskParty *party_ = nullptr;
  PartyVsk *creature_ = nullptr;
  VscReturnSeen seen_;
};

TEST_F(VscReturn, NothingChangesNothingAndALeftCreatureIsOnlySeen) {
  Fill(1);
  // The left creature comes last because its seen mark stays in the saved game; any earlier and
  // the other outcomes would find species 3 already seen.
  for (u32 outcome : {(u32)VSC_RETURN_NOTHING, 3u, (u32)VSC_RETURN_LEFT}) {
    SCOPED_TRACE(outcome);
    const u32 caughtA = Record(7), caughtB = Record(84);
    ASSERT_LT(Run(outcome), 100);
    EXPECT_EQ(seen_.registrations, 0u);
    EXPECT_EQ(VoskParty_GetVskCount(party_), 1u);
    EXPECT_EQ(Boxed(), 0u);
    EXPECT_EQ(Record(7), caughtA);
    EXPECT_EQ(Record(84), caughtB);
    EXPECT_EQ(VoskZuv_IsSeen(Index(), 3), outcome == VSC_RETURN_LEFT);
    EXPECT_FALSE(VoskZuv_IsCaught(Index(), 3));
    EXPECT_FALSE(QJL_HeapStatusCheck(VSC_RETURN_HEAP)) << "heap 139 is gone";
  }
}

TEST_F(VscReturn, ACatchJoinsThePartyWithThePlayersNameCountedAndRegistered) {
  Fill(1);
  std::vector<u16> kay = VscAscii("Kay");
  kay.push_back(QJL_StrBufGetTerminator());
  copyTrainerName(GetGameDataPlayerInfo(gd_), kay.data());
  const u32 caughtA = Record(7), caughtB = Record(84);
  ASSERT_LT(Run(VSC_RETURN_CAUGHT), 100);
  ASSERT_EQ(VoskParty_GetVskCount(party_), 2u);
  // Slot 0 holds the creature from Fill, so the catch is in slot 1.
  PartyVsk *c = VoskParty_GetVsk(party_, 1);
  EXPECT_EQ(VoskParty_GetParam(c, P_SPECIES, nullptr), 3u);
  QJL_StrBuf *trainer = QJL_StrBufCreate(16, 0);
  VoskParty_GetParam(c, P_TRAINER_NAME, trainer);
  EXPECT_EQ(VscChars(trainer), VscAscii("Kay"));
  QJL_StrBufFree(trainer);
  EXPECT_EQ(Record(7), caughtA + 1);
  EXPECT_EQ(Record(84), caughtB + 1);
  EXPECT_EQ(seen_.registrations, 1u);
  EXPECT_EQ(seen_.registration.alreadyCaught, 0u);
  // The screen is given the caller's own creature, not the party's copy.
  EXPECT_EQ(seen_.registration.creature, creature_);
  EXPECT_EQ(seen_.registration.boxMessage, nullptr) << "a party with room";
  EXPECT_EQ(seen_.nameEntries, 0u) << "no nickname asked";
  EXPECT_TRUE(VoskZuv_IsCaught(Index(), 3));
  EXPECT_EQ(Boxed(), 0u);

  // The species is caught now, although the index marks it before the screen runs either way.
  ASSERT_LT(Run(VSC_RETURN_CAUGHT), 100);
  EXPECT_EQ(seen_.registration.alreadyCaught, 1u);
  // One from Fill and one from each of the two runs.
  EXPECT_EQ(VoskParty_GetVskCount(party_), 3u);
}

TEST_F(VscReturn, AFullPartySendsTheCatchToABoxWithItsMessageOrNowhereWhenTheBoxesAreFull) {
  Fill(PARTY_SLOTS);
  // The last opened box decides where the catch goes: box 3, whose first slot is free, so it is
  // looked up at slot 0 below.
  saveLastOpenedBoxIdx(Boxes(), 3);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2411);
  ASSERT_LT(Run(VSC_RETURN_CAUGHT), 100);
  EXPECT_EQ(VoskParty_GetVskCount(party_), (u32)PARTY_SLOTS);
  EXPECT_EQ(Boxed(), 1u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(Boxes(), 3, 0, P_SPECIES, nullptr), 3u);
  EXPECT_EQ(seen_.registration.boxNumber, 3u);
  EXPECT_EQ(seen_.boxMessage, VscAscii("To box B")) << "message 178 with flag 2411";

  while (BoxSaveAccessor_GetAvailableBoxCount(Boxes()) < BOX_COUNT) BoxSaveAccessor_UnlockMoreBoxes(Boxes());
  // Every slot of every box is taken once all boxes are unlocked, leaving the next catch no place
  // at all.
  for (u32 b = 0; b < BOX_COUNT; b++)
    for (u32 s = 0; s < BOX_SLOTS; s++) BoxSaveAccessor_SetVsk(Boxes(), b, s, VoskParty_GetBoxVsk(creature_));
  // Without this reset the count and the message of the first run would still be there, and the
  // checks below would not speak for the second run alone.
  seen_ = {};
  ASSERT_LT(Run(VSC_RETURN_CAUGHT), 100);
  EXPECT_EQ(seen_.registrations, 1u) << "still registered in the index";
  EXPECT_EQ(seen_.registration.boxMessage, nullptr);
  EXPECT_EQ(VoskParty_GetVskCount(party_), (u32)PARTY_SLOTS);
  EXPECT_EQ(Boxed(), (u32)(BOX_COUNT * BOX_SLOTS));
  EXPECT_FALSE(QJL_HeapStatusCheck(VSC_RETURN_HEAP));
}

TEST_F(VscReturn, ANewNicknameCountsOnceAndACancelOrTheSameNameLeavesTheRecord) {
  struct Row {
    const char *what;
    const char *before;  // the nickname the creature bears; null: the species' own
    bool cancel;
    u32 counted;
    const char *kept;  // afterwards; null: the species' own
  } rows[] = {
      {"a new name", nullptr, false, 1, "Zed"},
      {"cancelled", nullptr, true, 0, nullptr},
      {"the same name again", "Zed", false, 0, "Zed"},
  };
  // The species' own name is read before the loop, since the rows rename the creature; it serves
  // both to restore the nickname and as the expected result.
  QJL_StrBuf *own = QJL_StrBufCreate(32, 0);
  VoskParty_GetParam(creature_, P_NICKNAME, own);
  const std::vector<u16> ownName = VscChars(own);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    if (r.before) {
      std::vector<u16> chars = VscAscii(r.before);
      chars.push_back(QJL_StrBufGetTerminator());
      QJL_StrBuf *before = QJL_StrBufCreate(32, 0);
      QJL_StrBufCopyString(before, chars.data(), (u32)chars.size());
      VoskParty_SetParam(creature_, P_NICKNAME, before);
      QJL_StrBufFree(before);
    } else {
      VoskParty_SetParam(creature_, P_NICKNAME, own);
    }
    // Emptying the party puts each row's catch in slot 0 and keeps the count at 1.
    VoskParty_InitCore(party_, PARTY_SLOTS);
    seen_ = {};
    seen_.answer = 1;
    seen_.cancel = r.cancel;
    seen_.name = "Zed";
    const u32 named = Record(30);
    ASSERT_LT(Run(VSC_RETURN_CAUGHT), 100);
    EXPECT_EQ(seen_.nameEntries, 1u);
    // Only a real change counts: from the species' own name to "Zed" adds 1, while "Zed" entered
    // over "Zed" adds 0, although the name screen ran and was not cancelled.
    EXPECT_EQ(Record(30), named + r.counted);
    ASSERT_EQ(VoskParty_GetVskCount(party_), 1u);
    QJL_StrBuf *name = QJL_StrBufCreate(32, 0);
    VoskParty_GetParam(VoskParty_GetVsk(party_, 0), P_NICKNAME, name);
    EXPECT_EQ(VscChars(name), r.kept ? VscAscii(r.kept) : ownName);
    QJL_StrBufFree(name);
    EXPECT_FALSE(QJL_HeapStatusCheck(VSC_RETURN_HEAP));
  }
  QJL_StrBufFree(own);
}

} // namespace
} // namespace event_vsc_return_test
