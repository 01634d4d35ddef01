// The trade's completion: the trade-end timeline after the scene's end, where
// the received creature goes, writing the trade into the game data (mail,
// the voice-record creature, eggs, forms, the medal, records) and the
// rollback an infrared save runs when it fails before its commit.
#include "m2/vosktrade_save.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "m2/box_save.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/mail.h"
#include "m2/medal_box.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/snd_mic.h"
#include "m2/text_rnd.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"

using namespace QZ_NS;

namespace {

// Drives the end of a trade in a running trade application and checks what it leaves in the game
// data. A test fills the party, calls Trade to start the application with a received creature and
// a chosen place, and then either lets the timeline run by frames or jumps to the registering step
// with Registered. VosktradeSave_ApplyTradeResult then writes at the stored place, and the backups
// it made are freed or restored. The tests share the fixture's game data, parameters and evolution
// party, so one that trades repeatedly must end and free each application before starting the
// next.
enum : u32 {
  P_SPECIES = 5,
  P_ITEM = 6,
  P_FRIENDSHIP = 9,
  VTSAVE_P_IS_EGG = 76,
  P_FORM = 111,
  P_EGG_PLACE = 149,
  P_MET_PLACE = 150,
  P_MAIL = 167,
  // From here on the values are an item number and two species numbers, no longer parameter ids.
  MAIL_ITEM = 137,
  VOICE = 441,
  FORMED = 492,
};

// Owns the application process and the evolution party; the game data belong to the game system of
// the base fixture. TearDown cleans up whatever a test leaves running, so a test may stop at a
// failed assertion.
class TradeSave : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    // A kit archive is used only where no file exists at that path yet.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/1/9"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    m2test::StartSoundLibrary();
    // Stays false after a fatal failure during set-up. The tests then skip, and TearDown does not
    // end a sound library that may not have started.
    sound_ = !HasFatalFailure();
  }
  void TearDown() override {
    if (proc_) {
      if (VoskelTradeWork *w = Running()) {
        // The backups go first, then the application is asked to end and gets up to 200 frames to
        // do so. The process is freed only after that, and the evolution party last, because
        // param_ still points to it.
        VosktradeSave_FreeBackups(w);
        VoskelTrade_FadeOutToEnd(w);
      }
      for (int i = 0; i < 200 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    if (evolveParty_) QJL_HeapFree(evolveParty_);
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }

  PartyVsk Creature(u16 species, bool egg = false) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    if (egg) {
      // VoskParty_SetParam takes the address of the value, so the number needs a variable of its
      // own.
      const u32 one = 1;
      VoskParty_SetParam(&c, VTSAVE_P_IS_EGG, &one);
    }
    return c;
  }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  void GiveMail(PartyVsk *c) {
    MailData *mail = CreateMailData(GAMESYS_HEAP);
    MailData_InitForPlayer(mail, 1, 0, gd_);
    // For this parameter the pointer is to the whole mail record, not to a number as in Set.
    VoskParty_SetParam(c, P_MAIL, mail);
    QJL_HeapFree(mail);
    // The mail item goes with the mail: the box test reads the item afterwards to tell whether the
    // mail was taken off.
    Set(c, P_ITEM, MAIL_ITEM);
  }
  void FillMailBox() {
    MailData *mail = CreateMailData(GAMESYS_HEAP);
    MailData_InitForPlayer(mail, 1, 0, gd_);
    // One record fills every place of mail box 0, so a received creature's mail finds no room
    // there.
    for (u32 i = 0; i < MAILBOX_MAILS; i++) MailBox_SetMail(MailBox_GetFromGameData(gd_), 0, i, mail);
    QJL_HeapFree(mail);
  }

  // The infrared trade (or another variant) running unlinked, its round
  // reached, with the partner's creature on side 1 and the own pick at
  // (box, slot).
  VoskelTradeWork *Trade(const PartyVsk &received, s32 box, s32 slot, s32 mode = TRADE_MODE_IRC) {
    // This overwrites evolveParty_ and, below, proc_. Before a second call the old ones must be
    // freed and done_ set back to FALSE, or Frame would never update the new process.
    evolveParty_ = VoskParty_Create(GAMESYS_HEAP);
    param_.gameData = gd_;
    param_.evolveParty = evolveParty_;
    const PROC_FUNCTIONS *funcs = mode == TRADE_MODE_QXT_NEGO ? &VOSKELTRADE_PROC_FUNCTIONS
                                  : mode == TRADE_MODE_UNION  ? &VOSKELTRADE_UNION_PROC_FUNCTIONS
                                                              : &VOSKELTRADE_IRC_PROC_FUNCTIONS;
    proc_ = QJL_ProcCreate(0, funcs, &param_, GAMESYS_HEAP);
    // The first frame has to run before the work is used. If the application has already ended by
    // then, Running gives null and so does Trade, which callers assert on.
    Frame();
    VoskelTradeWork *w = Running();
    if (!w) return nullptr;
    // In a negotiation the received creature is put on side 0, in the other modes on side 1.
    const u32 received_side = mode == TRADE_MODE_QXT_NEGO ? 0 : 1;
    std::memcpy(VoskelTrade_GetVsk(w, received_side), &received, sizeof received);
    if (mode == TRADE_MODE_QXT_NEGO) {
      w->peerCursorChoice = 4;  // offer 4 mod 3: own offer 1
      // Slots lie from index 0 and boxes from index 6, so offer 1 uses entries 1 and 7.
      w->offerSlots[1] = slot, w->offerSlots[6 + 1] = box;
    } else {
      // The party is addressed as the box after the last one, so -1 becomes boxCount. The stored
      // place uses the same numbering.
      w->chosenBox = box == -1 ? w->boxCount : box;
      w->chosenSlot = slot;
    }
    return w;
  }
  // The scene has ended and the received creature is registered.
  void Registered(VoskelTradeWork *w) {
    // Setting the state does not run the step; the frame after it does. That step fills
    // param_.storedBox and storedSlot, so it has to come before VosktradeSave_ApplyTradeResult.
    VoskelTrade_SetState(w, VosktradeSave_StepRegisterReceived);
    Frame();
  }

  void Frame() {
    GCTX_HIDUpdate();
    // Once the process reports its end it is not updated again, while input, wipe and vertical
    // blank go on.
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  // Null once the application has ended, so the work is not reached through a finished process.
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }
  // Runs frames until ok holds, the limit is reached or the application ends, and returns how many
  // ran. ok is tested before each frame, so the result is 0 if it holds already. With a condition
  // that is always false it simply runs the application out, for at most 300 frames.
  template <class F>
  int Until(F ok, int most = 300) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }

  GameData *gd_ = nullptr;
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  bool sound_ = false;
  // A member, not a local of Trade, because the application works on it through a pointer and the
  // tests read its result after the end.
  VoskelTradeParam param_{};
  VoskParty *evolveParty_ = nullptr;
};

// After the scene the messages run 6, 200, 270 and 420 frames; the creature
// is registered where the given one was, the music pops once for every
// push, and an unlinked trade starts a new round with the game data as
// they were.
TEST_F(TradeSave, TheEndTimelineRegistersTheCreatureAndStartsANewRound) {
  if (!sound_) GTEST_SKIP();
  PartyVsk mine = Creature(25);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskelTradeWork *w = Trade(Creature(4), -1, 0);
  ASSERT_NE(w, nullptr);
  VosktradeSave_ResetClactAndBeginEvent(w);
  EXPECT_EQ(w->step, VosktradeSave_StepEventMessage1);
  EXPECT_EQ(w->bgmPushCount, 1);
  const int toSecond = Until([&] { return w->step == VosktradeSave_StepWaitFade1; }, 600);
  EXPECT_GE(toSecond, 200);
  Until([&] { return w->step == VosktradeSave_StepAfterTrade; }, 600);
  EXPECT_EQ(w->bgmPushCount, 0);
  // Reaching StepAfterTrade only sets the step, so frames must follow before the stored place can
  // be read.
  Frame();
  Frame();
  EXPECT_EQ(param_.storedBox, w->boxCount);
  EXPECT_EQ(param_.storedSlot, 0);
  ASSERT_EQ(VoskParty_GetVskCount(evolveParty_), 1u);
  EXPECT_EQ(Get(VoskParty_GetVsk(evolveParty_, 0), P_SPECIES), 4u);
  Until([&] { return w->step == VoskelTrade_StepRestartNetSession; }, 600);
  EXPECT_EQ(w->step, VoskelTrade_StepRestartNetSession);
  EXPECT_FALSE(done_);
  EXPECT_EQ(w->tradeApplied, 0);
  EXPECT_EQ(Get(VoskParty_GetVsk(GameData_GetParty(gd_), 0), P_SPECIES), 25u) << "unlinked, nothing is written";
  Until([&] { return w->step == VoskelTrade_StepBrowseGrid; }, 600);
  EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid) << "the rebuilt band takes the next round";
}

// Only a boxed creature with mail shows the mail notice, for over 180 frames.
TEST_F(TradeSave, OnlyABoxedCreatureWithMailWaitsOnTheMailNotice) {
  if (!sound_) GTEST_SKIP();
  struct Case {
    bool boxed, mail, notice;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case &c : cases) {
    PartyVsk mine = Creature(25), received = Creature(4);
    VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
    if (c.mail) GiveMail(&received);
    VoskelTradeWork *w = Trade(received, c.boxed ? 0 : -1, 0);
    ASSERT_NE(w, nullptr);
    Registered(w);
    // Despite its name, this is the step in which the mail notice is waited on.
    EXPECT_EQ(w->step == VosktradeSave_StepWaitEvolutionMessage, c.notice) << c.boxed << c.mail;
    if (c.notice) {
      EXPECT_GE(Until([&] { return w->step != VosktradeSave_StepWaitEvolutionMessage; }), 180);
    }
    // Each pass ends its application and frees it, so that Trade can start afresh. The party is
    // emptied as well, which puts the next pass's creature in slot 0 again.
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
    VoskParty_InitCore(GameData_GetParty(gd_), 6);
  }
}

// A received creature that evolves by this trade ends the application with
// result 1 and the species for the caller's evolution; the save follows on
// the restart.
TEST_F(TradeSave, ATradeEvolutionEndsWithResult1) {
  if (!sound_) GTEST_SKIP();
  PartyVsk mine = Creature(616);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskelTradeWork *w = Trade(Creature(588), -1, 0);
  ASSERT_NE(w, nullptr);
  // Trade fills only the received side. The given creature is needed here too, as it is 588
  // received for 616 that evolves, into 589.
  std::memcpy(VoskelTrade_GetVsk(w, 0), &mine, sizeof mine);
  Registered(w);
  Until([] { return false; });
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, TRADE_RESULT_EVOLVE);
  EXPECT_EQ(param_.evolveSpecies, 589u);
  EXPECT_EQ(Get(VoskParty_GetVsk(GameData_GetParty(gd_), 0), P_SPECIES), 616u) << "nothing is written before the save";
}

// The summary names the received and the given creature, an egg as 650.
TEST_F(TradeSave, TheSummaryNamesAnEggAs650) {
  if (!sound_) GTEST_SKIP();
  VoskelTradeWork *w = Trade(Creature(4, true), -1, 0);
  ASSERT_NE(w, nullptr);
  PartyVsk given = Creature(25);
  std::memcpy(VoskelTrade_GetVsk(w, 0), &given, sizeof given);
  u8 record[VOSKELTRADE_SUMMARY_BYTES];
  VosktradeSave_BuildTradeSummary(w, record);
  // The species are stored low byte first: 650 is 0x028A, so byte 32 is 0x8A and byte 33 is 0x02.
  // The received creature comes first, the given one two bytes later.
  EXPECT_EQ(record[32] | record[33] << 8, (int)VOSKELTRADE_EGG_SUMMARY);
  EXPECT_EQ(record[34] | record[35] << 8, 25);
  EXPECT_EQ(std::memcmp(record, GetGameDataPlayerInfo(gd_), 32), 0);
  EXPECT_EQ(record[38] & 0xF8, 0);
  EXPECT_EQ(record[39], 0);
}

// Into a box: the mail goes into mail box 0 when it has room, else it stays.
TEST_F(TradeSave, ABoxedCreaturesMailGoesIntoTheMailBoxWhenThereIsRoom) {
  if (!sound_) GTEST_SKIP();
  for (bool full : {false, true}) {
    if (full)
      FillMailBox();
    else
      MailBox_Clear(MailBox_GetFromGameData(gd_));
    PartyVsk received = Creature(4);
    GiveMail(&received);
    VoskelTradeWork *w = Trade(received, 0, 3);
    ASSERT_NE(w, nullptr);
    Registered(w);
    VosktradeSave_ApplyTradeResult(w);
    BoxVsk *stored = BoxSaveAccessor_GetVsk(w->boxAccessor, 0, 3);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 0, 3, P_SPECIES, nullptr), 4u);
    // When the mail moves to the mail box the item goes from the creature as well; with a full box
    // it keeps both.
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 0, 3, P_ITEM, nullptr), full ? MAIL_ITEM : 0u) << full;
    if (!full) {
      EXPECT_TRUE(MailData_IsValid(MailBox_GetMail(MailBox_GetFromGameData(gd_), 0, 0)));
    }
    (void)stored;
    VosktradeSave_FreeBackups(w);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
}

// Into the party: healed, friendship 70, or an egg's met data of kind 6 at
// place 30003; species 492 arrives in form 0; the infrared record counts.
TEST_F(TradeSave, TheReceivedCreatureIsWrittenIntoThePartySlotOfTheGivenOne) {
  if (!sound_) GTEST_SKIP();
  struct Case {
    u16 species;
    bool egg;
    u32 form;
  } cases[] = {{4, false, 0}, {4, true, 0}, {FORMED, false, 1}};
  for (const Case &c : cases) {
    VoskParty_InitCore(GameData_GetParty(gd_), 6);
    PartyVsk a = Creature(25), b = Creature(7);
    VoskParty_AddVsk(GameData_GetParty(gd_), &a);
    VoskParty_AddVsk(GameData_GetParty(gd_), &b);
    PartyVsk received = Creature(c.species, c.egg);
    // Starting from 5 shows that the 70 was written by the trade. An egg keeps its 5.
    Set(&received, P_FRIENDSHIP, 5);
    if (c.form) Set(&received, P_FORM, c.form);
    VoskelTradeWork *w = Trade(received, -1, 1);
    ASSERT_NE(w, nullptr);
    Registered(w);
    RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
    // Read after the registering step, so the difference of 1 comes from applying the trade alone.
    const u32 before = RecordGet(records, 36);
    VosktradeSave_ApplyTradeResult(w);
    PartyVsk *got = VoskParty_GetVsk(GameData_GetParty(gd_), 1);
    EXPECT_EQ(Get(got, P_SPECIES), c.species);
    EXPECT_EQ(Get(got, P_FORM), 0u);
    EXPECT_EQ(Get(got, P_FRIENDSHIP), c.egg ? 5u : 70u) << c.species << c.egg;
    if (c.egg) {
      EXPECT_TRUE(Get(got, P_EGG_PLACE) == 30003 || Get(got, P_MET_PLACE) == 30003);
    }
    EXPECT_EQ(RecordGet(records, 36), before + 1);
    EXPECT_EQ(Get(VoskParty_GetVsk(GameData_GetParty(gd_), 0), P_SPECIES), 25u);
    VosktradeSave_FreeBackups(w);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
}

// Medal 165 only for a partner on an edition of the other name.
TEST_F(TradeSave, TheMedalComesFromAPartnerOfTheOtherEditionName) {
  if (!sound_) GTEST_SKIP();
  for (u8 version : {20, 21, 22, 23, 12}) {
    MedalBox *medals = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
    // The medals are cleared for each version, so one won in an earlier pass cannot count for this
    // one.
    std::memset(medals, 0, MedalBox_GetBlockSize());
    PartyVsk mine = Creature(25);
    VoskParty_InitCore(GameData_GetParty(gd_), 6);
    VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
    VoskelTradeWork *w = Trade(Creature(4), -1, 0);
    ASSERT_NE(w, nullptr);
    PlayerInfo_SetVersion(w->peerStatus, version);
    Registered(w);
    VosktradeSave_ApplyTradeResult(w);
    // For the edition with kIsMorvane2 set, versions 20 and 22 bring the medal, otherwise 21 and
    // 23. Version 12 brings it in neither.
    const bool other = kIsMorvane2 ? (version == 20 || version == 22) : (version == 21 || version == 23);
    EXPECT_EQ(MedalBox_GetMedalStatus(medals, VOSKTRADESAVE_MEDAL) != 0, other) << (int)version;
    VosktradeSave_FreeBackups(w);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
}

// The recorded cry is cleared only when the one member of species 441 goes.
TEST_F(TradeSave, TheRecordedCryGoesOnlyWithTheLastVoiceCreature) {
  if (!sound_) GTEST_SKIP();
  TislouthChatter *chatter = getChatterBlockAddress(GameData_GetSaveControl(gd_));
  // The cry is cleared in the first case alone. In the second another 441 stays behind, in the
  // third species 25 leaves from slot 1, and in the fourth there is no cry to clear.
  struct Case {
    u16 a, b;
    u32 slot;
    bool cry;
    u32 cleared;
  } cases[] = {{VOICE, 25, 0, true, 1}, {VOICE, VOICE, 0, true, 0}, {VOICE, 25, 1, true, 0}, {VOICE, 25, 0, false, 0}};
  // One application serves all cases, since the function gets the party and slot directly and the
  // trade is never applied.
  VoskelTradeWork *w = Trade(Creature(4), -1, 0);
  ASSERT_NE(w, nullptr);
  for (const Case &c : cases) {
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_InitCore(party, 6);
    PartyVsk a = Creature(c.a), b = Creature(c.b);
    VoskParty_AddVsk(party, &a);
    VoskParty_AddVsk(party, &b);
    if (c.cry)
      setTislouthPresent(chatter);
    else
      setTislouthNotPresent(chatter);
    EXPECT_EQ(VosktradeSave_ConsumeTriarVoice(w, party, c.slot), c.cleared) << c.a << c.b << c.slot << c.cry;
    EXPECT_EQ(doesTislouthExist(chatter) != 0, c.cry && !c.cleared);
  }
}

// A failed save before its commit puts everything back; after the commit
// (the save's callback) the trade stays.
TEST_F(TradeSave, ALinkErrorBeforeTheCommitRestoresTheGameDataAfterItNot) {
  if (!sound_) GTEST_SKIP();
  TislouthChatter *chatter = getChatterBlockAddress(GameData_GetSaveControl(gd_));
  for (bool committed : {false, true}) {
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_InitCore(party, 6);
    PartyVsk mine = Creature(VOICE);
    // The only 441 in the party, so giving it away clears the cry and the rollback has that to
    // bring back too.
    VoskParty_AddVsk(party, &mine);
    setTislouthPresent(chatter);
    PlayTime *clock = (PlayTime *)GameData_GetPlayTime(gd_);
    clock->lastSaved = 1234;
    VoskelTradeWork *w = Trade(Creature(4), -1, 0);
    ASSERT_NE(w, nullptr);
    w->peerStatus->id = 777;
    // Versions 23 and 22 are of the player's own edition name here, so this trade brings no medal.
    PlayerInfo_SetVersion(w->peerStatus, kIsMorvane2 ? 23 : 22);
    Registered(w);
    const u32 records = RecordGet((RecordBlock *)GameData_GetRecords(gd_), 36);
    const u32 met = KibletFriendList_CountPlayers(getKibletFriendListAddress(GameData_GetSaveControl(gd_)));
    VosktradeSave_ApplyTradeResult(w);
    EXPECT_FALSE(doesTislouthExist(chatter));
    clock->lastSaved = 9999;  // the save stamps its time
    // Freeing the backups stands for the save's commit. The restore is called in both passes, and
    // after the commit it finds no copies and changes nothing.
    if (committed) VosktradeSave_FreeBackups(w);
    VosktradeSave_RestoreBackups(w);
    EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), P_SPECIES), committed ? 4u : VOICE);
    EXPECT_EQ(doesTislouthExist(chatter) != 0, !committed);
    EXPECT_EQ(RecordGet((RecordBlock *)GameData_GetRecords(gd_), 36), committed ? records + 1 : records);
    EXPECT_EQ(KibletFriendList_CountPlayers(getKibletFriendListAddress(GameData_GetSaveControl(gd_))),
              committed ? met + 1 : met);
    EXPECT_EQ(clock->lastSaved, committed ? 9999u : 1234u);
    // Whether restored or freed, the backups leave null pointers behind, so a repeated clean-up
    // finds nothing.
    EXPECT_EQ(w->mailBackup, nullptr);
    EXPECT_EQ(w->partyBackup, nullptr);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
}

// A box copy is restored slot for slot; a negotiation trade keeps no copies
// and marks the trade applied; a stored place off the table writes nothing.
TEST_F(TradeSave, BoxRollbackNegotiationAndAnOffTablePlace) {
  if (!sound_) GTEST_SKIP();
  {
    VoskelTradeWork *w = Trade(Creature(4), 1, 2);
    ASSERT_NE(w, nullptr);
    Registered(w);
    VosktradeSave_ApplyTradeResult(w);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 1, 2, P_SPECIES, nullptr), 4u);
    VosktradeSave_RestoreBackups(w);
    // Slot 2 of box 1 was empty before the trade, so the restored species is 0.
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 1, 2, P_SPECIES, nullptr), 0u);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
  {
    VoskelTradeWork *w = Trade(Creature(4), 2, 5, TRADE_MODE_QXT_NEGO);
    ASSERT_NE(w, nullptr);
    Registered(w);
    // Box 2 and slot 5 come from own offer 1, which the partner's choice 4 selects as 4 mod 3.
    EXPECT_EQ(param_.storedBox, 2);
    EXPECT_EQ(param_.storedSlot, 5);
    VosktradeSave_ApplyTradeResult(w);
    EXPECT_EQ(w->tradeApplied, 1);
    EXPECT_EQ(w->mailBackup, nullptr);
    EXPECT_EQ(w->boxBackup, nullptr);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 2, 5, P_SPECIES, nullptr), 4u);
    VosktradeSave_RestoreBackups(w);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(w->boxAccessor, 2, 5, P_SPECIES, nullptr), 4u) << "nothing to roll back";
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr, done_ = FALSE;
    QJL_HeapFree(evolveParty_);
    evolveParty_ = nullptr;
  }
  {
    PartyVsk mine = Creature(25);
    VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
    // Party slots run from 0 to 5, so slot 6 is off the table. Nothing is written and no backup is
    // made; TearDown ends this last application.
    VoskelTradeWork *w = Trade(Creature(4), -1, 6);
    ASSERT_NE(w, nullptr);
    Registered(w);
    VosktradeSave_ApplyTradeResult(w);
    EXPECT_EQ(w->mailBackup, nullptr);
    EXPECT_EQ(Get(VoskParty_GetVsk(GameData_GetParty(gd_), 0), P_SPECIES), 25u);
  }
}

}  // namespace
