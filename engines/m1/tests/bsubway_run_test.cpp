// The battle subway on the continued game: a ride saved in the middle of a
// set resumes through the script commands, the next opponent is built, the
// battle runs through the facility's battle call with the members at level
// 50 and the win moves the streak and the play data on.
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/bsubway_scr.h"
#include "m1/btl_setup.h"
#include "m1/event_battle.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_player_core.h"
#include "m1/misc_save.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/field_event_check.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/script_work.h"
#include "m1/subway_save.h"
#include "m1/trainer_battle_setup.h"
#include "m1/vm.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_bsubway_run_test {

// Results go to kVar plus an offset, up to kVar + 6 (0x4016), so one script run can leave several
// answers side by side for Var to read afterwards.
constexpr u16 kVar = 0x4010;  // the script's result variables from here
// The saved set in battle order. With three wins on record index 3 is up next: trainer 17, whose
// record has id 18 and class 1 + 17 % 7 = 4.
constexpr s16 kSavedTrainers[7] = {3, 11, 5, 17, 8, 2, 61};

// A script's operands as the stream holds them.
struct Code {
  // Operands alone: RunScript calls the command functions itself, so no command number stands in
  // front of them.
  std::vector<u8> bytes;
  // Appends one operand low byte first: 0x4010 becomes 0x10, 0x40. Returning the object lets a
  // script be chained in the order its commands read it.
  Code &Half(u16 v) {
    bytes.push_back((u8)v), bytes.push_back((u8)(v >> 8));
    return *this;
  }
  // Writes four operands, eight bytes, for each sub-command whether it uses them or not. Leaving
  // one out would shift the operands of the commands after it, so unused ones are written as 0.
  Code &Tool(u16 sub, u16 p1 = 0, u16 p2 = 0, u16 result = 0) { return Half(sub).Half(p1).Half(p2).Half(result); }
};

// Drives the subway's script commands on a continued game. A test works mainly inside the callback
// of ContinueIntoTheField, where the game system is live: it builds the operands with Code, gives
// them to RunScript with the matching command functions and checks variables, work and save data.
// The work made by Scrcmd_Bsubway_CreateWork stays in the game data between runs until
// Scrcmd_Bsubway_FreeWork, so one ride can be spread over several calls.
class SubwayRun : public m1test::FieldRunTest {
 protected:
  // The saved game with a ride of mode 0 saved after three wins of the
  // second set.
  static std::vector<romfix::Bytes> SavedRide() {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &play = save[57];
    // With the block cleared first, nothing of an earlier ride is left and the bytes set below are
    // its whole state.
    std::fill(play.begin(), play.end(), 0);
    play[0] = 1 << 1;  // saved, mode 0
    play[2] = 3;
    // The members' party positions: 0, 1 and 2, then 0xFF for the unused fourth place.
    for (u32 i = 0; i < 4; i++) play[8 + i] = i < 3 ? (u8)i : 0xFF;
    // There are fourteen places because a multi line needs two trainers a battle. Mode 0 fills
    // seven, and the others hold -1, stored as 0xFFFF.
    for (u32 i = 0; i < 14; i++) m1test::SavePut16(play, 12 + 2 * i, (u16)(i < 7 ? kSavedTrainers[i] : -1));
    romfix::Bytes &score = save[58];
    score[3] = 1;                                            // online rank 1
    // The stage on record is one above the completed sets. The resumed streak is therefore (2 - 1)
    // * 7 + 3 = 10, the winCount expected below.
    m1test::SavePut16(score, offsetof(BSubwayScoreData, stage), 2);  // one set completed
    return save;
  }
  // Runs `commands` in order on a new script event of the field, as the
  // script would; the last one's answer.
  static u32 RunScript(GSYS *gsys, const Code &code, const std::vector<VMCmdFunc> &commands) {
    Field *field = (Field *)GSYS_GetField(gsys);
    GameEvent *script = EventScriptCall_Create(gsys, 0, nullptr, Field_GetHeapID(field));
    // As the current event, the script holds whatever a sub-command starts. The battle test looks
    // for the battle in this chain and takes a null current event as the end.
    GSYS_SetNowEvent(gsys, script);
    // The VM gets a bare pointer to the bytes, so they lie in storage that outlives the call. Each
    // run replaces the bytes of the one before.
    static std::vector<u8> bytes;
    bytes = code.bytes;
    const VMInitParam init{8, 8, {}, nullptr, 0, {}};
    VM *vm = VM_Create(Field_GetHeapID(field), &init);
    VM_LoadScript(vm, bytes.data());
    VM_SetScriptBounds(vm, bytes.data(), (u32)bytes.size());
    FieldScriptEnv env{EventScriptCall_GetWork(script)};
    u32 answer = 0;
    // All commands share one VM, so each reads on where the last one stopped. A nonzero answer
    // doesn't stop the loop: a command that makes the script wait has to come last, where its
    // answer is also the one returned. An empty list gives 0.
    for (VMCmdFunc f : commands) answer = f(vm, &env);
    VM_Free(vm);
    return answer;
  }
  static u16 Var(GSYS *gsys, u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(gsys)), id); }
};

TEST_F(SubwayRun, ASavedRideResumesAndItsNextBattleIsWon) {
  // Both callbacks share these: the first fills system and work, the poll sets battled and ended,
  // and the checks after the run rely on them.
  GSYS *system = nullptr;
  BSubwayScrWork *work = nullptr;
  bool battled = false, ended = false;
  int after = 0;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        auto *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys));
        VoskParty_InitCore(party, PARTY_SLOTS);
        // The levels lie above, at and below 50, so the set-up has to lower one member and raise
        // another. The fourth creature isn't among the saved positions and must stay out of the
        // battle.
        for (auto [species, level] : {std::pair{1u, 70u}, {2u, 50u}, {29u, 20u}, {32u, 30u}}) {
          PartyVsk c;
          VoskParty_CreateVsk(&c, species, level, 0x00010002, 0, 0x2000);
          VoskParty_AddVsk(party, &c);
        }
        Code code;
        code.Half(1).Half(0);  // resume, mode
        code.Tool(323).Tool(307).Tool(309);
        const u32 waits = RunScript(gsys, code,
                                    {Scrcmd_Bsubway_CreateWork, Scrcmd_Bsubway_Tool, Scrcmd_Bsubway_Tool,
                                     Scrcmd_Bsubway_Tool});
        EXPECT_EQ(waits, 1u) << "the script waits for the battle";
        work = (BSubwayScrWork *)GameData_GetBSubwayScrWork(GSYS_GetGameData(gsys));
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->mode, 0);
        EXPECT_EQ(work->winCount, 10) << "one completed set and three wins";
        for (u32 i = 0; i < 7; i++) EXPECT_EQ(work->trainerNos[i], kSavedTrainers[i]);
        EXPECT_EQ(work->memberSpecies[0], 1);
        EXPECT_EQ(work->memberSpecies[2], 29);
        EXPECT_EQ(work->opponents[0].id, (u32)kSavedTrainers[3] + 1) << "battle four's trainer";
      },
      0,
      [&] {
        // Before the first callback has run there is nothing to look at, so the answer is false;
        // once the battle has ended it stays true.
        if (!system || ended) return ended;
        // Seeing the battle once is enough and is kept. Without that, having no current event
        // after the battle would look the same as having none before it.
        battled |= m1test::InEventChain(system, EventBattleCall_Callback);
        // Polls are counted while an event still runs or the battle hasn't shown up. Poll 901
        // returns true with ended still false, so a hang becomes the failed assertion below rather
        // than an endless run.
        if (GSYS_GetNowEvent(system) || !battled) return ++after > 900;
        ended = true;
        return true;
      },
      SavedRide());
  ASSERT_TRUE(ended) << "the battle never ended";
  ASSERT_NE(work, nullptr);
  // The set-up stays with the work until the free sub-command.
  BtlSetup *setup = work->setup;
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_QUIRROW);
  VoskParty *own = setup->parties[BTL_CLIENT_PLAYER];
  ASSERT_EQ(VoskParty_GetVskCount(own), 3);
  // Param 158 is the level and param 5 the species. Members made at 70, 50 and 20 all read 50.
  for (s32 i = 0; i < 3; i++) EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, i), 158, nullptr), 50u) << i;
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, 0), 5, nullptr), 1u);
  VoskParty *their = setup->parties[BTL_CLIENT_OPPONENT];
  ASSERT_EQ(VoskParty_GetVskCount(their), 3);
  // The low eleven bits of speciesForm are the species, so the mask removes the form before
  // comparing.
  for (s32 i = 0; i < 3; i++)
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(their, i), 5, nullptr),
              (u32)(work->opponents[0].members[i].speciesForm & 0x7FF));
  const TrainerBattleSetup *t = setup->trainers[BTL_CLIENT_OPPONENT];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->trainerId, (u32)kSavedTrainers[3] + 1);
  EXPECT_EQ(t->trainerClass, 1u + kSavedTrainers[3] % 7);
  EXPECT_EQ(t->aiFlags, 135u);
  EXPECT_EQ(setup->trainers[BTL_CLIENT_PARTNER], nullptr);

  // The script reads the win, counts it and saves the rest.
  Code code;
  // Rows 332, 357 and 8 answer into variables. Rows 306 and 347 are given no result; the checks of
  // the work's set-up and of the save block cover what they leave behind.
  code.Tool(332, 0, 0, kVar).Tool(357, 0, 0, kVar + 1).Tool(306).Tool(8, 0, 0, kVar + 2).Tool(347);
  RunScript(system, code, std::vector<VMCmdFunc>(5, Scrcmd_Bsubway_Tool));
  EXPECT_EQ(Var(system, kVar), 1u) << "won";
  EXPECT_EQ(Var(system, kVar + 1), 11u) << "the streak goes on";
  // The answer is one above the wins in the set: three saved and one new make four, the round the
  // play data shows below.
  EXPECT_EQ(Var(system, kVar + 2), 5u) << "four won in the set";
  EXPECT_EQ(work->setup, nullptr);
  // This is the block SavedRide filled as save[57], so its round has gone from 3 to 4.
  auto *play = (BSubwayPlayData *)SaveControl_GetBlockPtr(GameData_GetSaveControl(GSYS_GetGameData(system)), 57);
  EXPECT_TRUE(BSubwayPlayData_GetSaveFlag(play));
  EXPECT_EQ(BSubwayPlayData_GetRound(play), 4u);
  // The command gets no operands, hence the empty stream. The checks through `work` have to come
  // before it.
  RunScript(system, Code{}, {Scrcmd_Bsubway_FreeWork});
  EXPECT_EQ(GameData_GetBSubwayScrWork(GSYS_GetGameData(system)), nullptr);
  // Without the work the work's sub-commands leave the variable alone.
  RunScript(system, Code{}.Tool(358, 0, 0, kVar), {Scrcmd_Bsubway_Tool});
  // The variable still holds the 1 of the win, so a 0 written by the row would show.
  EXPECT_EQ(Var(system, kVar), 1u);
}

// The set-up of a facility battle by mode, on the continued field.
TEST_F(SubwayRun, TheFacilitySetUpByMode) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        auto *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys));
        VoskParty_InitCore(party, PARTY_SLOTS);
        for (u32 level : {70u, 50u, 20u, 9u}) {
          PartyVsk c;
          VoskParty_CreateVsk(&c, 29, level, 0x00010002, 0, 0x2000);
          VoskParty_AddVsk(party, &c);
        }
        const u32 before = VoskParty_GetParam(VoskParty_GetVsk(party, 0), 158, nullptr);
        BtlInstTrainer records[3];
        // Trainers 6, 13 and 20 all leave 6 when divided by 7 and so share class 7, while their
        // ids 7, 14 and 21 tell which record landed in which place. Four members each cover the
        // largest count below.
        for (u32 i = 0; i < 3; i++) BtlInst_MakeRomTrainerAndTeam(&records[i], 6 + 7 * i, 4, nullptr, nullptr, nullptr, 0);
        ASSERT_EQ(records[0].trainerClass, m1kit::kGroup11Class);
        struct Case {
          u32 mode, count;
          bool phrases, wantPhrases, partner, second;  // the record's, the set-up's
          u32 multi;
        } cases[] = {
            {0, 3, false, false, false, false, BTL_MULTI_NONE},  // no phrases: cleared
            {5, 3, true, true, false, false, BTL_MULTI_NONE},    // phrases of its own
            {1, 4, false, false, false, false, BTL_MULTI_NONE},
            {2, 2, false, false, true, true, BTL_MULTI_PARTNER},
            {8, 2, false, false, false, true, BTL_MULTI_LINKED_VS_AI},
        };
        for (const Case &c : cases) {
          // The cases share the records, so both phrases are written or zeroed every time.
          // Otherwise the words of mode 5 would still be there when mode 1 runs.
          records[0].win[0] = c.phrases ? 0x1234 : 0;
          records[0].lose[3] = c.phrases ? 0x0042 : 0;
          // The third record is offered as partner in every mode, but it may appear in the set-up
          // for mode 2 alone.
          BtlSetup *setup = SetupQuirrowBattle(gsys, party, c.mode, records, &records[2], c.count);
          EXPECT_EQ(setup->competitor, (u32)BTL_COMPETITOR_QUIRROW) << c.mode;
          EXPECT_EQ(setup->multiMode, c.multi) << c.mode;
          EXPECT_EQ(setup->battleBgm, 1136) << "the first opponent's class is in group 11";
          EXPECT_NE(setup->recBuffer, nullptr);
          VoskParty *own = setup->parties[BTL_CLIENT_PLAYER];
          ASSERT_EQ(VoskParty_GetVskCount(own), (s32)c.count) << c.mode;
          for (s32 i = 0; i < (s32)c.count; i++)
            EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, i), 158, nullptr), 50u) << c.mode << " " << i;
          const TrainerBattleSetup *t = setup->trainers[BTL_CLIENT_OPPONENT];
          EXPECT_EQ(t->trainerId, records[0].id);
          EXPECT_EQ(t->aiFlags, 135u);
          const u8 *words = (const u8 *)t->sentences;
          bool any = false;
          for (u32 b = 0; b < sizeof t->sentences; b++) any |= words[b] != 0;
          EXPECT_EQ(any, c.wantPhrases) << c.mode;
          if (c.wantPhrases) {
            // A sentence takes four halves, eight bytes. win[0] = 0x1234 puts 0x34 at byte 0, and
            // lose[3] lies in the second sentence at byte 8 + 3 * 2 = 14.
            EXPECT_TRUE(words[0] == 0x34 && words[8 + 6] == 0x42) << c.mode;
          }
          EXPECT_EQ(VoskParty_GetVskCount(setup->parties[BTL_CLIENT_OPPONENT]), (s32)c.count);
          EXPECT_EQ(setup->trainers[BTL_CLIENT_PARTNER] != nullptr, c.partner) << c.mode;
          if (c.partner) {
            EXPECT_EQ(setup->trainers[BTL_CLIENT_PARTNER]->trainerId, records[2].id);
          }
          if (c.second) {
            EXPECT_EQ(setup->trainers[BTL_CLIENT_OPPONENT2]->trainerId, records[1].id) << c.mode;
            EXPECT_EQ(VoskParty_GetVskCount(setup->parties[BTL_CLIENT_OPPONENT2]), (s32)c.count);
          }
          BtlSetup_Free(setup);
        }
        EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 158, nullptr), before) << "the party itself is kept";
      },
      0);
}

// The script's own rows that need no work.
TEST_F(SubwayRun, RowsWithoutTheWork) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        auto *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(GSYS_GetGameData(gsys));
        // Above the limit on purpose: row 6 has to answer 9999. The stage of 5 below counts as
        // four completed sets in row 30.
        score->streak[6] = 12000;
        score->stage[2] = 5;
        *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(gsys)), kVar + 6) = 0xFFFF;
        Code code;
        code.Tool(0, 0, 0, kVar).Tool(6, 6, 0, kVar + 1).Tool(30, 2, 0, kVar + 2).Tool(38, 1, 0, kVar + 3);
        // Row 15 sets flag 3 before the second row 14 reads it. The variable of row 600 was filled
        // with 0xFFFF beforehand, so any write would be seen.
        code.Tool(14, 12, 0, kVar + 4).Tool(15, 3).Tool(14, 3, 0, kVar + 5).Tool(600, 0, 0, kVar + 6);
        EXPECT_EQ(RunScript(gsys, code, std::vector<VMCmdFunc>(8, Scrcmd_Bsubway_Tool)), 0u);
        EXPECT_EQ(Var(gsys, kVar), 0u) << "zone A boards nothing";
        EXPECT_EQ(Var(gsys, kVar + 1), 9999u);
        EXPECT_EQ(Var(gsys, kVar + 2), 4u);
        EXPECT_EQ(Var(gsys, kVar + 3), 0u);
        EXPECT_EQ(Var(gsys, kVar + 4), 1u) << "a flag number the map gives 11 reads 1";
        EXPECT_EQ(Var(gsys, kVar + 5), 1u);
        EXPECT_EQ(Var(gsys, kVar + 6), 0xFFFFu) << "an unknown row leaves the variable";
        // The return warp: here, then the boarding zone of the saved mode.
        GameData *gd = GSYS_GetGameData(gsys);
        const PlayerState *state = GSYS_GetPlayerState(gsys);
        RunScript(gsys, Code{}.Tool(4), {Scrcmd_Bsubway_Tool});
        // The pointer leads into the game data, so it is fetched once and also shows the warp that
        // row 322 sets later.
        auto *next = (const ZoneSpawnInfo *)GameData_GetNextZone(gd);
        EXPECT_EQ(next->zone, state->zoneId);
        EXPECT_TRUE(EventWork_FlagGet(GameData_GetEventWork(gd), 2406));
        RunScript(gsys, Code{}.Tool(5), {Scrcmd_Bsubway_Tool});
        EXPECT_FALSE(EventWork_FlagGet(GameData_GetEventWork(gd), 2406));
        // Row 5 has just cleared the flag, so the check below proves that row 322 raises it by
        // itself. The zone follows from the work's mode, here 7.
        RunScript(gsys, Code{}.Half(0).Half(7).Tool(322),
                  {Scrcmd_Bsubway_CreateWork, Scrcmd_Bsubway_Tool, Scrcmd_Bsubway_FreeWork});
        EXPECT_EQ(next->zone, m1kit::kBoardingZoneBase + 7);
        EXPECT_EQ(next->direction, 4);
        s32 at[3];
        std::memcpy(at, next->position, sizeof at);
        EXPECT_EQ(at[0], 7 * 32 + 8);
        EXPECT_EQ(at[2], 7 * 32 + 16);
        EXPECT_TRUE(EventWork_FlagGet(GameData_GetEventWork(gd), 2406));
        // The modes don't follow the order of the zones, so each pair is checked by itself.
        for (auto [zone, mode] : {std::pair{68u, 5u}, {69u, 1u}, {70u, 6u}, {71u, 2u}, {72u, 7u}, {73u, 4u}, {74u, 0u}})
          EXPECT_EQ(BSubway_GetZonePlayMode(zone), mode);
      },
      0);
}

// The train's passengers of the stage and the actor rows that read them.
TEST_F(SubwayRun, PassengersOfTheStage) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        auto *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(GSYS_GetGameData(gsys));
        score->stage[0] = 2;  // one set completed: stage 1
        Code code;
        code.Half(0).Half(0);
        // Row 329 places the passengers and has to run first, because the rows after it ask about
        // actors 128 and up.
        code.Tool(329).Tool(39, 128, 0, kVar).Tool(39, 129, 0, kVar + 1).Tool(40, 129, 0, kVar + 2);
        code.Tool(42, 129, 0, kVar + 3).Tool(42, 128, 0, kVar + 4).Tool(26, 129, 0, kVar + 5).Tool(25, 130, 0, kVar + 6);
        code.Tool(13, 128, 1).Tool(35, 129, 3);
        std::vector<VMCmdFunc> commands(11, Scrcmd_Bsubway_Tool);
        // The stream starts with the two operands of the create command, followed by ten rows:
        // eleven functions, the first one replaced.
        commands[0] = Scrcmd_Bsubway_CreateWork;
        RunScript(gsys, code, commands);
        EXPECT_EQ(Var(gsys, kVar), 0u) << "entry 1's value c is 0";
        EXPECT_EQ(Var(gsys, kVar + 1), 1u);
        EXPECT_EQ(Var(gsys, kVar + 2), m1kit::kKitPassengers[2][5]);
        EXPECT_EQ(Var(gsys, kVar + 3), m1kit::kKitPassengers[2][7]);
        EXPECT_EQ(Var(gsys, kVar + 4), 4u) << "an unavailable entry answers (0, 0, 4)";
        EXPECT_EQ(Var(gsys, kVar + 5), m1kit::kKitPassengers[2][5]);
        EXPECT_EQ(Var(gsys, kVar + 6), 0u) << "only two were placed";
        FldActSys *actors = Field_GetActorSystem((Field *)GSYS_GetField(gsys));
        FldActor *first = FindFieldActor(actors, 128), *second = FindFieldActor(actors, 129);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(FldAct_GetObjCode(first), 101);
        // User param 0 is the passenger's entry number. Entry 0 is passed over at this stage
        // without giving up its number, so actor 128 is entry 1 and actor 129 entry 2, which is
        // why the answers above come from kKitPassengers[2].
        EXPECT_EQ(GetActorUserParam(first, 0), 1) << "the stage-0 entry still took index 0";
        EXPECT_TRUE(IsActorHidden(first));
        EXPECT_EQ(GetActorFaceDir(second), 3);
        EXPECT_EQ(FldAct_GetSCRID(second), 5);
        RunScript(gsys, Code{}, {Scrcmd_Bsubway_FreeWork});
      },
      0);
}

// The linked partner's rows once its messages came, and the recording's
// state without a stored recording.
TEST_F(SubwayRun, ThePartnersRowsAndTheRecordingState) {
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        RunScript(gsys, Code{}.Half(0).Half(3), {Scrcmd_Bsubway_CreateWork});
        auto *work = (BSubwayScrWork *)GameData_GetBSubwayScrWork(gd);
        ASSERT_NE(work, nullptr);
        PlayerInfo partner;
        // Copying the player's own data gives the partner valid fields throughout; the new id then
        // makes it a different trainer.
        PlayerInfo_Copy((const PlayerInfo *)GetGameDataPlayerInfo(gd), &partner);
        setIDAsUInt(&partner, 0x00ABCDEF);
        // The receivers drop a payload that is too short, so the data goes to the front of a
        // zeroed buffer of full size.
        u8 info[BSUBWAY_SEND_SIZE] = {};
        std::memcpy(info, &partner, sizeof partner);
        BSubwayComm_RecvPlayerInfo(1, BSUBWAY_SEND_SIZE, info, work, nullptr);
        // Four halves, low byte first: gender 1, species 25 and 4, stage 2. The gender decides the
        // look row 412 answers, and the stage arrives in partnerStage.
        u8 members[BSUBWAY_SEND_SIZE] = {1, 0, 25, 0, 4, 0, 2, 0};
        BSubwayComm_RecvMembers(1, BSUBWAY_SEND_SIZE, members, work, nullptr);
        const u32 own = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(gd));
        Code code;
        code.Tool(410).Tool(411, 0, 0, kVar).Tool(412, 0, 0, kVar + 1).Tool(343).Tool(344, 0, 0, kVar + 2);
        code.Tool(407, 0, 0, kVar + 3);
        RunScript(gsys, code, std::vector<VMCmdFunc>(6, Scrcmd_Bsubway_Tool));
        EXPECT_TRUE(Misc_IsMetTrainer(getHollow_RivalData(GameData_GetSaveControl(gd)), 0x00ABCDEF));
        EXPECT_EQ(Var(gsys, kVar), FieldPlayer_GetObjCodeByForme(own, 0)) << "the parent shows its own look";
        EXPECT_EQ(Var(gsys, kVar + 1), FieldPlayer_GetObjCodeByForme(1, 0)) << "and the partner's other";
        EXPECT_EQ(Var(gsys, kVar + 2), 0u) << "no stored recording";
        EXPECT_EQ(Var(gsys, kVar + 3), 0u);
        EXPECT_EQ(work->partnerStage, 2);
        RunScript(gsys, Code{}, {Scrcmd_Bsubway_FreeWork});
      },
      0);
}

}  // namespace m1_bsubway_run_test
