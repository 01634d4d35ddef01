// The Quirrow's trials on the continued game: the examination stored by
// the delivery's own write and read back as the work's state, opponents
// from the facility or from the examination, the trial battle through the
// facility's battle call, the score and its records, and the examination
// marked taken by the save task.
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/battle_box.h"
#include "m1/event_battle.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/quirrow.h"
#include "m1/record.h"
#include "m1/save_control.h"
#include "m1/std.h"
#include "m1/trainer_log.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_quirrow_test {

// An examination of five trainers whose trainer t has class 20 + t and
// creatures of species 10 + t.
std::vector<u8> Exam(bool twoOnTwo, u16 state = EXAM_RECEIVED, u16 species = 0) {
  // The buffer starts zeroed, so whatever isn't set below reads as 0. Trainers lie at its start;
  // title, state, id and checksum sit at fixed offsets behind them.
  std::vector<u8> b(QUIRROW_EXAM_SIZE, 0);
  auto *trainers = (BtlInstTrainer *)b.data();
  for (u32 t = 0; t < QUIRROW_EXAM_TRAINERS; t++) {
    trainers[t].id = 900 + t;
    trainers[t].trainerClass = (u16)(20 + t);
    // A non-zero species replaces 10 + t for every member of every trainer, which lets a case
    // spoil the whole examination with one value.
    for (BtlInstVoskel &v : trainers[t].members) v.speciesForm = (u16)(species ? species : 10 + t), v.moves[0] = 33;
  }
  std::memcpy(b.data() + 1440, "EXAM TITLE", 10);
  // The top bit of the id marks a two-on-two examination, giving 0x8007 instead of 7.
  const u16 id = (u16)(7 | (twoOnTwo ? 0x8000 : 0));
  std::memcpy(b.data() + 1474, &state, 2);
  std::memcpy(b.data() + 1476, &id, 2);
  // The checksum covers everything but its own two bytes at the end, so it has to be computed
  // after the state and id are in place.
  const u16 crc = getCRC16(b.data(), QUIRROW_EXAM_SIZE - 2);
  std::memcpy(b.data() + 1478, &crc, 2);
  return b;
}

// The cases work inside callbacks that receive the continued game's GSYS, because the work, its
// opponents and the save are all reached through it.
class QuirrowRun : public m1test::FieldRunTest {};

TEST_F(QuirrowRun, AnExaminationsStateAndItsTrainers) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        // A received examination gives 1 for single and 2 for two-on-two battles. One already used
        // gives 0, and so does a received one whose creatures are species 650.
        struct Case {
          bool twoOnTwo;
          u16 state, species;
          s32 expected;
        } cases[] = {{false, EXAM_RECEIVED, 0, 1}, {true, EXAM_RECEIVED, 0, 2}, {false, EXAM_USED, 0, 0},
                     {true, EXAM_RECEIVED, 650, 0}};
        for (const Case &c : cases) {
          ASSERT_TRUE(BattleExamination_Load(gd, Exam(c.twoOnTwo, c.state, c.species).data(), 4));
          QuirrowWk *work = CreateQuirrowWk(gsys);
          EXPECT_EQ(Quirrow_GetDeliveryState(gsys, work), c.expected) << c.twoOnTwo << " " << c.state;
          // The delete takes the address of the pointer and clears it, which is why each case can
          // create a fresh work.
          QuirrowWorkDelete(gsys, &work);
          EXPECT_EQ(work, nullptr);
        }
        ASSERT_TRUE(BattleExamination_Load(gd, Exam(false).data(), 4));
        QuirrowWk *work = CreateQuirrowWk(gsys);
        Quirrow_SetBattleMode(work, 7);
        EXPECT_EQ(work->memberCount, 3);
        Quirrow_SetBattleMode(work, 1);
        EXPECT_EQ(work->memberCount, 4);
        EXPECT_EQ(work->battleKind, 1);
        // With the flag at 1 opponents come from the stored examination. The number is a
        // zero-based trainer index, so 2 gives id 902 and the code 100 + class 22 = 122, while 5
        // and 9 fall back to id 900.
        Quirrow_SetSelectionFlag(work, 1);
        for (auto [n, id] : {std::pair{2u, 902u}, {5u, 900u}, {9u, 900u}}) {
          EXPECT_EQ(Quirrow_LoadTrainer(gsys, work, n), 100u + 20 + (id - 900)) << n;
          EXPECT_EQ(work->opponent.id, id) << "trainer 0 past the five";
        }
        // The facility's own trainers by trial.
        Quirrow_SetSelectionFlag(work, 0);
        Quirrow_SetBattleMode(work, 0);
        for (auto [n, first, last] : {std::tuple{1u, 110u, 159u}, {2u, 160u, 179u}, {3u, 240u, 269u},
                                      {4u, 270u, 299u}, {0u, 50u, 69u}})
          for (int draw = 0; draw < 5; draw++) {
            // The facility's trainer is drawn from a range, so five draws are checked against its
            // bounds. The table's numbers count from 0 and ids from 1: trial 1 must give ids 111
            // to 160. For id 111 the expected code is 101 + 110 % 7 = 106.
            const u32 code = Quirrow_LoadTrainer(gsys, work, n);
            EXPECT_GE(work->opponent.id, first + 1) << n;
            EXPECT_LE(work->opponent.id, last + 1) << n;
            EXPECT_EQ(code, 100u + 1 + (work->opponent.id - 1) % 7);
            EXPECT_NE(work->opponent.members[2].speciesForm, 0) << "three creatures";
          }
        QuirrowWorkDelete(gsys, &work);
      },
      0);
}

TEST_F(QuirrowRun, TheScoreItsRankAndTheRecords) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        ASSERT_TRUE(BattleExamination_Load(gd, Exam(false).data(), 4));
        QuirrowWk *work = CreateQuirrowWk(gsys);
        Quirrow_SetBattleMode(work, 0);
        for (u32 s : {29u, 32u, 1u}) {
          PartyVsk c;
          VoskParty_CreateVsk(&c, s, 50, 0x00010002, 0, 0x2000);
          VoskParty_AddVsk(work->party, &c);
        }
        // Emptying the block first makes both record slots start unset, so the slot state goes
        // from 0 here to 3 after the loop.
        auto *block = (QuirrowSave *)QuirrowSave_Get(GameData_GetSaveControl(gd));
        QuirrowSave_Init(block);
        EXPECT_EQ(Quirrow_GetRecordSlotsState(gsys), 0u);
        // The cases run in order on one save, so the card column carries over: 3900 in the fourth
        // case leaves the better 5500 of the third standing.
        struct Case {
          std::vector<std::pair<u32, u16>> stats;
          s32 examState;
          u16 score, rank;
          u32 card;
        } cases[] = {
            {{}, 0, 0, 0, 0},
            {{{QSTAT_WINS, 3}, {QSTAT_HP_PERCENT, 300}}, 0, 2800, 2, 2800},
            {{{QSTAT_WINS, 5}, {QSTAT_FOES_FAINTED, 15}, {QSTAT_TURNS, 20}}, 0, 5500, 5, 5500},
            {{{QSTAT_WINS, 5}, {QSTAT_TURNS, 60}}, 0, 3900, 3, 5500},
            {{{QSTAT_WINS, 20}}, 1, 9999, 6, 5500},  // 9999 is stored but not carded
        };
        for (const Case &c : cases) {
          // Statistics are wiped between cases, otherwise the wins and turns of the previous one
          // would count again.
          std::memset(work->stats, 0, sizeof work->stats);
          for (auto [at, v] : c.stats) work->stats[at] = v;
          work->examState = c.examState;
          // 99 is no expected result, so a rank or score that isn't written back shows up, even
          // where 0 is expected.
          u16 rank = 99, score = 99;
          QuirrowCalcPointScore(gsys, work, &rank, &score);
          EXPECT_EQ(score, c.score);
          EXPECT_EQ(rank, c.rank);
          // The facility's results go to record 0 and the examination's to record 1.
          const u8 *record = block->records[c.examState ? 1 : 0];
          EXPECT_EQ(record[0], 1);
          EXPECT_EQ(record[1], 0);
          // Two-byte values are stored low byte first: 2800 is 0x0AF0, so byte 2 holds 0xF0 and
          // byte 3 holds 0x0A. The species follow in party order, 4 bytes apart, with 29 at byte 4
          // and the third creature's 1 at byte 12.
          EXPECT_EQ(record[2] | record[3] << 8, c.score);
          EXPECT_EQ(record[4] | record[5] << 8, 29);
          EXPECT_EQ(record[12] | record[13] << 8, 1);
          EXPECT_EQ(RecordGetQuirrowPoints(GameData_GetRecords(gd)), c.card);
        }
        EXPECT_EQ(std::memcmp(block->title, "EXAM TITLE", 10), 0);
        EXPECT_EQ(Quirrow_GetRecordSlotsState(gsys), 3u);
        // The rank of the last case is recorded even though its score of 9999 was kept off the
        // card.
        EXPECT_EQ(RecordGetQuirrowRank(GameData_GetRecords(gd)), 6u);
        QuirrowWorkDelete(gsys, &work);
      },
      0);
}

// A trial battle through the facility's battle call, then the save task
// marks the examination taken.
TEST_F(QuirrowRun, ATrialBattleAndTheExaminationTaken) {
  // These variables are shared by reference between the two callbacks. system stays null until the
  // first one has run, which the per-frame callback uses to know that it must wait.
  GSYS *system = nullptr;
  QuirrowWk *work = nullptr;
  bool battled = false, saving = false, done = false;
  int frames = 0;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        GameData *gd = GSYS_GetGameData(gsys);
        ASSERT_TRUE(BattleExamination_Load(gd, Exam(false).data(), 4));
        work = CreateQuirrowWk(gsys);
        // The work hangs on the game data while the battle and save events run, and is deleted
        // through this same pointer at the end.
        gd->trialHouse = work;
        Quirrow_SetBattleMode(work, 0);
        for (u32 level : {70u, 50u, 5u}) {
          PartyVsk c;
          VoskParty_CreateVsk(&c, 29, level, 0x00010002, 0, 0x2000);
          VoskParty_AddVsk(work->party, &c);
        }
        // The flag has to be set before the trainer is loaded, as it decides where the opponent
        // comes from.
        Quirrow_SetSelectionFlag(work, 1);
        Quirrow_LoadTrainer(gsys, work, 1);
        GSYS_SetNowEvent(gsys, CallQuirrowBattle(gsys, work));
      },
      0,
      [&] {
        // Returning true ends the run. The steps are: wait for the battle event to appear, wait
        // until no event is left, start the save task, and finish once that has ended as well.
        if (!system || done) return done;
        // Latched with |=, because the battle call is in the event chain for only part of the run.
        battled |= m1test::InEventChain(system, EventBattleCall_Callback);
        // Gives up after 1000 frames with done still false, so a stuck event fails the asserts
        // below instead of looping forever.
        if (++frames > 1000) return true;
        if (GSYS_GetNowEvent(system)) return false;
        if (battled && !saving) {
          saving = true;
          GSYS_SetNowEvent(system, Quirrow_CreateSaveTask(system, work, 1));
          return false;
        }
        return done = saving;
      });
  ASSERT_TRUE(battled);
  ASSERT_TRUE(done);
  EXPECT_EQ(work->opponent.id, 901u) << "the examination's second trainer";
  // examState is a copy held by the work, so it must be loaded again to see what the save task did
  // to the examination.
  Quirrow_LoadDeliveryState(system, work);
  EXPECT_EQ(work->examState, 0) << "a taken examination is used no more";
  GameData *gd = GSYS_GetGameData(system);
  // Deleting through trialHouse clears the game data's pointer too; work must not be used after
  // this.
  QuirrowWorkDelete(system, (QuirrowWk **)&gd->trialHouse);
}

}  // namespace m1_quirrow_test
