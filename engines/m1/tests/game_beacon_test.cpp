// The beacons in the running game: a continued save's field builds the
// player's own beacon from the save and changes it as things happen, and
// beacons heard from other players are checked and logged, a known sender
// replacing his own slot and the 31st new one the oldest.
#include <cstring>
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_heard_beacon.h"
#include "m1kit.h"
#include "m1/fieldmap.h"
#include "m1/game_beacon_sys.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/qms_data.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/survey_save.h"
#include "base/qz_formats.h"

using namespace QZ_NS;

namespace m1_game_beacon_test {

using m1test::Heard;

// The sequence is the five bits 17 to 21 of counts2, so it wraps from 31 to 0. The tests therefore
// compare steps modulo 32.
u32 Seq(const GameBeacon &b) { return (b.counts2 >> 17) & 31; }
// Ten bits, 17 to 26. The five bits above them are a separate value, read below as counts >> 27.
u32 Zone(const GameBeacon &b) { return (b.counts >> 17) & 0x3FF; }

class GameBeacons : public m1test::FieldRunTest {
 protected:
  // An ASSERT inside onField only leaves the callback, not the test body that called this helper.
  void OnTheField(const std::function<void(GSYS *)> &onField, int after = 0) {
    EXPECT_TRUE(ContinueIntoTheField(onField, after)) << "the field came up";
  }
  // Returns a copy taken at the time of the call, so a beacon fetched earlier does not follow
  // later sends. The checks below fetch it anew after each change.
  static GameBeacon Own() {
    GameBeacon b;
    GameBeaconSys_GetSendBeacon(&b);
    return b;
  }
};

TEST_F(GameBeacons, TheOwnBeaconComesFromTheSaveAndChangesAsThingsHappen) {
  OnTheField([](GSYS *gsys) {
    GameData *gd = GSYS_GetGameData(gsys);
    const auto *info = (const PlayerInfo *)GetGameDataPlayerInfo(gd);
    GameBeacon b = Own();
    EXPECT_EQ(b.editions, 0xFF);
    // The shift binds tighter than the bitwise or, so the gender lands in bit 7 and the marker is
    // 48 or 176.
    EXPECT_EQ(b.marker, 48 | (getTrainerGender(info) & 1) << 7);
    EXPECT_EQ(b.trainerId, (u16)getTrainerID(info));
    // The whole field is compared, so whatever follows the name's terminator must match as well.
    EXPECT_EQ(0, std::memcmp(b.name, info->name, sizeof b.name));
    EXPECT_EQ(Zone(b), PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
    EXPECT_EQ(b.status & 0x3F, 21u) << "Morvane's version";
    EXPECT_EQ(b.counts >> 27, 2u);
    EXPECT_EQ(b.type, GBTYPE_FRESH);
    EXPECT_EQ(b.hub & 0xFF, GBRECENT_NONE);
    // Kept as a baseline, because the sequence the beacon starts with is not fixed here.
    const u32 seq = Seq(b);

    // Sends each move the sequence on; a zone change does not.
    GameBeaconSys_SendCapture(m1kit::kBeaconFirstSpecialSpecies + 3);
    EXPECT_EQ(Own().type, GBTYPE_CAPTURE_SPECIAL);
    EXPECT_EQ(Own().param, m1kit::kBeaconFirstSpecialSpecies + 3);
    EXPECT_EQ(Seq(Own()), (seq + 1) % 32);
    GameBeaconSys_SendItemUse(17);  // a lower priority than a special capture
    EXPECT_EQ(Own().type, GBTYPE_CAPTURE_SPECIAL) << "refused";
    GameBeaconSys_SendPlayTime(30);  // the same priority
    EXPECT_EQ(Own().type, GBTYPE_PLAY_TIME);
    u32 hours;
    std::memcpy(&hours, Own().payload, 4);
    EXPECT_EQ(hours, 30u);
    // Two steps for three sends: the refused item use left the sequence alone as well as the type.
    // From 31, for example, the sequence would now be 1.
    EXPECT_EQ(Seq(Own()), (seq + 2) % 32);
    // Cleared by hand so that the 1 read next can only come from the zone change and not from the
    // sends before it.
    game_beacon_sys_sInstance->send.pending = 0;
    GameBeacon_SetZone(9, gd);
    EXPECT_EQ(game_beacon_sys_sInstance->send.pending, 1);
    EXPECT_EQ(Zone(Own()), 9u);
    EXPECT_EQ(Seq(Own()), (seq + 2) % 32);
  });
}

TEST_F(GameBeacons, HeardBeaconsAreCheckedBeforeTheyAreLogged) {
  OnTheField([](GSYS *) {
    // Read from the running game, so the addressed cases hold whatever id the save has. Adding 1
    // and casting to u16 still gives a different id at 65535, which becomes 0.
    const u16 own = Own().trainerId;
    const auto addressed = [](u16 to) {
      GameBeacon b = Heard(40, GBTYPE_ADDRESSED, 1);
      std::memcpy(b.payload + 18, &to, 2);
      return b;
    };
    // The refused word is taken from the same table as the accepted one, so being in the table is
    // not enough: the word has to fit the beacon's type.
    const auto distribution = [](u16 type, u32 word) {
      GameBeacon b = Heard(41, type, 1);
      std::memcpy(b.payload + 8, &word, 4);
      return b;
    };
    GameBeacon otherEdition = Heard(42, GBTYPE_CAPTURE_WILD, 1);
    otherEdition.editions = 0x01;  // Lunvane's bit only
    // The order of the cases matters. Senders 40 and 41 appear twice, refused first and accepted
    // later, so the later beacon still comes from a sender not yet in the log. The other way
    // round, the repeated sequence 1 could cause the refusal and hide the check being tested.
    struct Case {
      const char *what;
      GameBeacon beacon;
      BOOL logged;
    } cases[] = {
        {"another edition's", otherEdition, FALSE},
        {"type 0", Heard(43, GBTYPE_FRESH, 1), FALSE},
        {"type 51", Heard(44, 51, 1), FALSE},
        {"type 65535", Heard(45, 0xFFFF, 1), FALSE},
        {"addressed to another", addressed((u16)(own + 1)), FALSE},
        {"a wrong check word", distribution(GBTYPE_DISTRIBUTION_B, QZ_M1_BEACON_CHECKS[0]), FALSE},
        {"addressed to us", addressed(own), TRUE},
        {"a right check word", distribution(GBTYPE_DISTRIBUTION_D, QZ_M1_BEACON_CHECKS[3]), TRUE},
        {"type 49", Heard(46, 49, 1), TRUE},
    };
    u32 logged = 0;
    for (const Case &c : cases) {
      EXPECT_EQ(GameBeaconSys_Receive(&c.beacon), c.logged) << c.what;
      logged += c.logged ? 1 : 0;
      // Checked after each case, so a refused beacon that was counted anyway shows up at the case
      // that did it.
      EXPECT_EQ(GameBeaconSys_GetReceiveCount(), logged) << c.what;
    }

    // Texts end inside their fields; words that are no words are repaired.
    GameBeacon odd = Heard(47, GBTYPE_NICKNAME, 1);
    // Fills the field without a terminator, the longest name a beacon can carry.
    for (u16 &c : odd.name) c = 'B';
    odd.greeting[2] = 'C';
    // Puts the terminator before the 'D', which must come back as 0xFFFF while the text in front
    // of it ends where it did.
    odd.greeting[3] = 0xFFFF;
    odd.greeting[4] = 'D';
    odd.hubWords[0] = 0x7FE;
    // Must succeed before going on, since a refusal would make the newest receive number below
    // name another sender's beacon.
    ASSERT_TRUE(GameBeaconSys_Receive(&odd));
    // Receive numbers start at 0, so the newest is the count less one.
    const GameBeacon &kept = GameBeaconSys_GetRecent(GameBeaconSys_GetReceiveCount() - 1)->beacon;
    EXPECT_EQ(kept.name[6], 'B') << "a full name is kept";
    EXPECT_EQ(kept.greeting[4], 0xFFFF) << "nothing after the terminator";
    EXPECT_EQ(kept.hubWords[0], QMS_BAD_WORD);
    EXPECT_EQ(kept.hubWords[1], QMS_NONE);
  });
}

// Slots and receive numbers run together until the wrap: sender 100 is receive 0 in slot 0, sender
// 129 is receive 29 in slot 29, and sender 130 is receive 30, back in slot 0.
TEST_F(GameBeacons, AKnownSenderReplacesHisSlotAndTheThirtyFirstTakesTheOldest) {
  OnTheField(
      [](GSYS *) {
        GameBeaconSys *sys = game_beacon_sys_sInstance;
        GameBeacon a = Heard(100, GBTYPE_CAPTURE_WILD, 3);
        ASSERT_TRUE(GameBeaconSys_Receive(&a));
        EXPECT_FALSE(GameBeaconSys_Receive(&a)) << "the same sequence again";
        // Carries the new sequence 4, so it is refused for being idle and not as a repeat. The
        // item use below is accepted with the same 4, which shows that a refused beacon leaves the
        // sender's stored sequence alone.
        GameBeacon idle = Heard(100, GBTYPE_IDLE, 4);
        EXPECT_FALSE(GameBeaconSys_Receive(&idle)) << "an idle beacon from a known sender";
        // Clears slot 0's new bit, so that finding it set again below proves that the replacement
        // marked the slot.
        GameBeaconSys_ClearNew(0);
        a = Heard(100, GBTYPE_ITEM_USE, 4);
        ASSERT_TRUE(GameBeaconSys_Receive(&a));
        EXPECT_EQ(sys->log[0].beacon.type, GBTYPE_ITEM_USE) << "in place";
        EXPECT_EQ(sys->newBits, 1u);
        // Still 1 after two accepted beacons: replacing a known sender's slot does not use up a
        // receive number.
        EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);

        // Thirty new senders on top of sender 100 make 31 for 30 slots, so the last one has to
        // push out the oldest.
        for (u16 id = 101; id <= 130; id++) {
          GameBeacon b = Heard(id, GBTYPE_CAPTURE_WILD, 1);
          ASSERT_TRUE(GameBeaconSys_Receive(&b)) << id;
        }
        EXPECT_EQ(sys->used, 30);
        EXPECT_EQ(sys->newest, 0) << "the 31st sender took slot 0";
        EXPECT_EQ(sys->oldest, 1);
        EXPECT_EQ(sys->log[0].beacon.trainerId, 130);
        EXPECT_EQ(GameBeaconSys_GetAge(100), 0xFFFF) << "sender 100 is gone";
        // GetRecent takes a receive number, while GetLog below takes a slot. After the wrap the
        // two differ: sender 130 is receive 30 but sits in slot 0.
        EXPECT_EQ(GameBeaconSys_GetRecent(30)->beacon.trainerId, 130);
        EXPECT_EQ(GameBeaconSys_GetRecent(1)->beacon.trainerId, 101);
        EXPECT_EQ(GameBeaconSys_GetRecent(0), nullptr) << "older than 30 receives";
        EXPECT_EQ(GameBeaconSys_GetRecent(31), nullptr) << "the receive number equal to the total";
        // The iterator has to start at 0 and carries the position between calls. Slot 0 counts
        // once, for sender 130, which gives 30 and not 31.
        u32 iter = 0, seen = 0;
        while (GameBeaconSys_GetNextNew(&iter) != GAME_BEACON_NO_SLOT) seen++;
        EXPECT_EQ(seen, 30u);
        EXPECT_EQ(GameBeaconSys_GetLog(29)->beacon.trainerId, 129);
        EXPECT_EQ(GameBeaconSys_GetLog(30), nullptr);
      },
      3);
}

// The kit's save asks questions 1, 29 and 4 today (question 1's answer 1 is
// at its cap) and the player's own questions are 1 and 7.
TEST_F(GameBeacons, ANewSendersSurveyAnswersCountIntoTheDaysCountsAndThePlayersOwn) {
  OnTheField([](GSYS *gsys) {
    SaveControl *sc = GameData_GetSaveControl(GSYS_GetGameData(gsys));
    SurveySave *survey = SurveySave_GetBlock(sc);
    const TrainerGameInfo *info = getTrainerGameInfoAddress(sc);
    // Assigning status replaces the whole word, so these beacons carry the hours from bit 16 up
    // and zeros in the low bits.
    const auto answering = [](u16 id, u32 seq, u32 a1, u32 a4, u32 hours) {
      GameBeacon b = Heard(id, GBTYPE_CAPTURE_WILD, seq);
      SurveyQuestion_SetAnswer(b.survey, 1, a1);
      SurveyQuestion_SetAnswer(b.survey, 4, a4);
      b.status = hours << 16;
      return b;
    };
    EXPECT_EQ(GameBeaconSys_PopSurveyUpdated(), 0u);
    struct Case {
      const char *what;
      GameBeacon beacon;
      // Running totals after each case, not increments. Sender 60's second beacon is logged but
      // adds nothing, since a sender's answers count only when he is new. The last case raises
      // own0 to 2 while q1 stays 1: an answer at its cap no longer counts for the day but still
      // counts for the player. Its 0 hours raise q29 to 3 without touching bands 3 or 6.
      u32 q1, q1a2, q29, q29a3, q29a6, q4, own0;
    } cases[] = {
        // Question 4 has six answers: a 7 in its bits names none.
        {"answers 2 and past question 4's, 25 hours", answering(60, 1, 2, 7, 25), 1, 1, 1, 1, 0, 0, 1},
        {"the same sender again", answering(60, 2, 2, 3, 25), 1, 1, 1, 1, 0, 0, 1},
        {"no answer to 1, 200 hours", answering(61, 1, 0, 3, 200), 1, 1, 2, 1, 1, 1, 1},
        {"answer 1 at its cap", answering(62, 1, 1, 0, 0), 1, 1, 3, 1, 1, 1, 2},
    };
    for (const Case &c : cases) {
      ASSERT_TRUE(GameBeaconSys_Receive(&c.beacon)) << c.what;
      EXPECT_EQ(SurveySave_GetTodayQuestionCount(survey, 1), c.q1) << c.what;
      EXPECT_EQ(SurveySave_GetTodayAnswerCount(survey, 1, 2), c.q1a2) << c.what;
      EXPECT_EQ(SurveySave_GetTodayAnswerCount(survey, 1, 1), 99u) << c.what;
      EXPECT_EQ(SurveySave_GetTodayQuestionCount(survey, 29), c.q29) << c.what;
      EXPECT_EQ(SurveySave_GetTodayAnswerCount(survey, 29, 3), c.q29a3) << "25 hours: band 3; " << c.what;
      EXPECT_EQ(SurveySave_GetTodayAnswerCount(survey, 29, 6), c.q29a6) << "200 hours: the last of six; " << c.what;
      EXPECT_EQ(SurveySave_GetTodayQuestionCount(survey, 4), c.q4) << c.what;
      EXPECT_EQ(TrainerGameInfo_GetSurveyCount(info, 0), c.own0) << c.what;
      EXPECT_EQ(TrainerGameInfo_GetSurveyCount(info, 1), 0u) << "question 7 is not asked; " << c.what;
    }
    // This one is sender 61's. Sender 60 also answered 3, but in his second beacon, which was not
    // counted.
    EXPECT_EQ(SurveySave_GetTodayAnswerCount(survey, 4, 3), 1u);
    // Reading the flag clears it, so one pop answers for all the beacons above and the next finds
    // nothing.
    EXPECT_EQ(GameBeaconSys_PopSurveyUpdated(), 1u);
    EXPECT_EQ(GameBeaconSys_PopSurveyUpdated(), 0u);
  });
}

// The communication system's steps, with a mode whose hooks answer at once.
struct Finished {
  int calls = 0;
  BOOL again = FALSE;
};
// The argument is the pointer given with the exit request, which lets the test tell the two
// requests apart.
void OnFinish(void *arg, BOOL again) {
  auto *f = (Finished *)arg;
  f->calls++;
  f->again = again;
}

TEST_F(GameBeacons, AModeAskedToExitWhileStartingStopsOnItsFirstRunningFrame) {
  OnTheField([](GSYS *gsys) {
    GameCommSys *sys = GameCommSys_Create(((Field *)GSYS_GetField(gsys))->heapId, GSYS_GetGameData(gsys));
    ASSERT_NE(sys, nullptr);
    Finished first, second;
    GameCommSys_Boot(sys, GAMECOMM_LINK_ROOM, gsys);
    EXPECT_EQ(GameCommSys_BootCheck(sys), (BOOL)GAMECOMM_LINK_ROOM);
    // Requested before the first Main call. The mode still goes through its start and reaches the
    // update step, and leaves it on the next call.
    GameCommSys_ExitReqCallback(sys, OnFinish, &first);
    const u8 seqs[] = {GAMECOMM_SEQ_WAIT_INIT, GAMECOMM_SEQ_UPDATE, GAMECOMM_SEQ_EXIT, GAMECOMM_SEQ_WAIT_EXIT};
    for (u8 seq : seqs) {
      // Compared before Main runs, so it judges the step left by the previous call. Only the
      // update step counts as settled.
      EXPECT_EQ(GameCommSys_IsTransitioning(sys), sys->seq != GAMECOMM_SEQ_UPDATE);
      GameCommSys_Main(sys);
      EXPECT_EQ(sys->seq, seq);
    }
    GameCommSys_ExitReqCallback(sys, OnFinish, &second);  // again during the exit
    GameCommSys_Main(sys);
    EXPECT_EQ(GameCommSys_BootCheck(sys), (BOOL)GAMECOMM_NONE);
    EXPECT_EQ(sys->lastMode, GAMECOMM_LINK_ROOM);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.again, TRUE) << "the first callback learns of the second request";
    EXPECT_EQ(second.calls, 0);
    // This system was created by the test beside the game's own, so the test has to free it.
    FreeGameComm(sys);
  });
}

} // namespace m1_game_beacon_test

namespace m1_game_beacon_test {

using m1test::Heard;

// The game's own communication system keeps the linked players' status and
// a six-entry log of what they did, read back one entry at a time.
TEST_F(GameBeacons, TheLinkLogKeepsTheSixNewestEventsAndStatusChangesLogOnce) {
  OnTheField([](GSYS *gsys) {
    GameCommSys *sys = GSYS_GetGameCommSystem(gsys);
    GameData *gd = GSYS_GetGameData(gsys);
    // Any net id other than the player's own will do: 1, or 2 when the player himself is 1.
    const u32 own = GameData_GetNetID(gd), peer = own == 1 ? 2 : 1;
    auto *peerInfo = (PlayerInfo *)GameData_GetPlayerInfoByNetID(gd, peer);
    const u16 name[] = {'P', 'E', 'E', 'R', 0xFFFF, 0, 0, 0};
    std::memcpy(peerInfo->name, name, sizeof name);
    setTrainerGender(peerInfo, 1);
    GameCommSys_ClearLog(sys);

    // Of these three calls only the first leaves a log entry. The second changes just the value,
    // from 3 to 4, and the third moves zone and partner but is quiet. The status fields follow all
    // three.
    GameCommSys_SetPlayerStatus(sys, own, 20, peer, 3, FALSE);
    GameCommSys_SetPlayerStatus(sys, own, 20, peer, 4, FALSE);  // nothing changed
    GameCommSys_SetPlayerStatus(sys, own, 21, own, 4, TRUE);    // quiet
    EXPECT_EQ(sys->status[own].zone, 21);
    EXPECT_EQ(sys->status[own].previousZone, 20);
    EXPECT_EQ(sys->status[own].partner, own);
    EXPECT_EQ(sys->status[own].previousPartner, peer);
    EXPECT_EQ(sys->status[own].value, 4);
    GameCommLogRead read;
    ASSERT_TRUE(GameCommSys_ReadLog(sys, &read));
    EXPECT_EQ(read.kind, GAMECOMM_LOG_PARTNER_CHANGED);
    EXPECT_EQ(read.second->chars[0], 'P');
    EXPECT_EQ(read.flags[1], 1);
    EXPECT_EQ(read.flags[3], 1) << "the peer's gender";
    // Reading takes the entry out of the log, so a second read fails.
    EXPECT_FALSE(GameCommSys_ReadLog(sys, &read)) << "one entry only";

    // Seven events for six entries. Call 0 is dropped, so the mission entry of call 1 is now the
    // oldest and is read first, followed by the five of calls 2 to 6.
    for (u32 call = 0; call < 7; call++)
      if (call == 1) GameCommSys_LogMissionJoined(sys, own, peer);
      else GameCommSys_LogPlayerEvent(sys, own);
    std::vector<u16> kinds;
    while (GameCommSys_ReadLog(sys, &read)) kinds.push_back(read.kind);
    EXPECT_EQ(kinds, (std::vector<u16>{GAMECOMM_LOG_MISSION_JOINED, 31, 31, 31, 31, 31}));
  });
}

} // namespace m1_game_beacon_test
