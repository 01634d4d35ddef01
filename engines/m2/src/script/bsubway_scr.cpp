// The battle subway's challenge work. One ride at a time: the work lives on
// heap 4 from the create command to the free command and is reached through
// the game data. A ride saved in the middle is rebuilt from the play data.
#include "m2/bsubway_scr.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include <cstring>

#include "m2/battle_box.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Rows 0-5 by line, row 6 by online rank; ten columns each.
QZ_MACHDATA static u8 sBattlePointRewards[BSUBWAY_REWARD_ROWS * BSUBWAY_REWARD_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "bsubway_scr_sBattlePointRewards", sBattlePointRewards, "u8")
// Consecutive online losses that cost a rank, by rank - 1.
QZ_MACHDATA static u8 sWifiRankLoseLimits[BSUBWAY_RANKS];
QZ_ASSET(QZ_GAME_CODE, "bsubway_scr_sWifiRankLoseLimits", sWifiRankLoseLimits, "u8")
QZ_MACHDATA u16 sTable7008[BSUBWAY_MODES];
QZ_ASSET(QZ_GAME_CODE, "bsubway_scr_sTable7008", sTable7008, "u16")

enum : u32 {
  // Save block numbers handed to SaveControl_GetBlockPtr. The work and BsubwayScr_ResetSavedPlay
  // must use the same ones, since both reach the same play and score data.
  BLOCK_SUBWAY_PLAY = 56,
  BLOCK_SUBWAY_SCORE = 57,
  BLOCK_SUBWAY_WIFI = 58,
  RECORD_BATTLE_POINTS = 33,
  TEAM_SINGLE = 1,  // the score data's first team
  TEAM_ONLINE = 0,
  MODE_SINGLE = 0,
  MODE_ONLINE = 4,
  LIST_END_EXIT = 7,
  LIST_END_RETURN = 8,
  // First of a run of trainer numbers: partner index i is number base + i, so index 2 on the base
  // of 303 is 305.
  PARTNER_BASE_MALE = 303,
  PARTNER_BASE_FEMALE = 300,
  REWARD_ONLINE_ROW = 6,
  REWARD_ONLINE_FALLBACK = 5,
  REWARD_FIXED_SUPER = 30,
  REWARD_FIXED_NORMAL = 10,
};

// Creature parameters the packed record takes.
enum : u32 {
  VP_PID = 0,
  VP_SPECIES = 5,
  VP_ITEM = 6,
  VP_TRAINER_ID = 7,
  VP_FRIENDSHIP = 9,
  VP_ABILITY = 10,
  VP_LANGUAGE = 12,
  // First of six consecutive parameters, read as VP_EFFORT + 0 to 5. VP_MOVE and VP_PP_UP likewise
  // start runs of four.
  VP_EFFORT = 13,
  VP_MOVE = 54,
  VP_PP_UP = 62,
  VP_FORM = 111,
  VP_NICKNAME = 116,
  VP_IVS = 172,
};

// Reward table row by mode. Modes 2 and 3 share row 4, modes 7 and 8 share row 5, and the super
// modes 5-8 land on the odd rows.
static const u8 kRewardRows[BSUBWAY_MODES] = {0, 2, 4, 4, 6, 1, 3, 5, 5};

BOOL BsubwayScr_IsMultiMode(u32 mode) { return mode == 2 || mode == 3 || mode == 7 || mode == 8; }
BOOL BsubwayScr_IsPartnerMode(u32 mode) { return mode == 2 || mode == 7; }
BOOL BsubwayScr_IsSuperMode(u32 mode) { return mode >= 5 && mode <= 8; }

// Members the player brings in a mode. An unknown mode gives 0, which makes the loops bounded by
// memberNum do nothing.
u32 BsubwayScr_GetMemberNum(u32 mode) {
  switch (mode) {
  case 0: case 4: case 5: return 3;
  case 1: case 6: return 4;
  case 2: case 3: case 7: case 8: return 2;
  default: return 0;
  }
}

// Writes the low 16 bits, low byte first whatever the host's byte order: 0x1234 is stored as 0x34,
// 0x12.
static void Put16(u8 *b, u32 at, u32 v) {
  b[at] = (u8)v;
  b[at + 1] = (u8)(v >> 8);
}
static void Put32(u8 *b, u32 at, u32 v) {
  for (u32 i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
}

// The party creature behind member slot i, or none for an empty slot.
static PartyVsk *MemberVsk(BSubwayScrWork *work, u32 i) {
  // The 0xFF that BsubwayScr_CreateWork puts in unchosen slots fails the range test below and so
  // counts as empty.
  VoskParty *party = BsubwayScr_GetParty(work);
  const u32 pos = work->memberPos[i];
  if (!party || pos >= PARTY_SLOTS) return nullptr;
  return VoskParty_GetVsk(party, pos);
}

// Caches species and item for slot i. BsubwayScr_CreatePartners passes these arrays on as its
// exclusion lists, so they must be refreshed whenever memberPos changes; an empty slot is cached
// as 0.
static void ReadMember(BSubwayScrWork *work, u32 i) {
  PartyVsk *c = MemberVsk(work, i);
  work->memberSpecies[i] = c ? (u16)VoskParty_GetParam(c, VP_SPECIES, nullptr) : 0;
  work->memberItems[i] = c ? (u16)VoskParty_GetParam(c, VP_ITEM, nullptr) : 0;
}


// Allocates the work, ties it to the save blocks and registers it with the game data. With resume
// set, the mode argument is ignored and the saved one is used; otherwise the play data is reset
// for a new ride in the given mode. BsubwayScr_DeleteWork must end its life.
BSubwayScrWork *BsubwayScr_CreateWork(GameSystem *system, u32 resume, u32 mode) {
  GameData *gd = GSYS_GetGameData(system);
  SaveControl *save = GameData_GetSaveControl(gd);
  auto *work = (BSubwayScrWork *)QJL_HeapAlloc(BSUBWAY_WORK_HEAP, sizeof(BSubwayScrWork), TRUE);
  work->check = BSUBWAY_WORK_CHECK;
  work->heapId = BSUBWAY_WORK_HEAP;
  work->gameData = gd;
  work->playerSex = getTrainerGender(GetGameDataPlayerInfo(gd));
  work->playData = (BSubwayPlayData *)SaveControl_GetBlockPtr(save, BLOCK_SUBWAY_PLAY);
  work->scoreData = (BSubwayScoreData *)SaveControl_GetBlockPtr(save, BLOCK_SUBWAY_SCORE);
  work->wifiData = (BSubwayWifiData *)SaveControl_GetBlockPtr(save, BLOCK_SUBWAY_WIFI);
  BSubwayPlayData *play = work->playData;
  // Lowered as soon as the ride is taken up, in both branches; BsubwayScr_SaveRestPlayData and
  // BsubwayScr_SavePlayDataMembers raise it again.
  BSubwayPlayData_SetSaveFlag(play, FALSE);
  GameData_SetBSubwayScrWork(gd, work);

  if (resume) {
    work->mode = (u8)BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
    work->memberNum = (u8)BsubwayScr_GetMemberNum(work->mode);
    // With the own-party flag set, BsubwayScr_GetParty answers with partyCopy, so the copy has to
    // be rebuilt before members are looked up.
    if (BSubwayPlayData_GetData(play, BSWPLAY_OWN_PARTY, nullptr)) BsubwayScr_LoadPartyCopy(work);
    BSubwayPlayData_GetData(play, BSWPLAY_MEMBERS, work->memberPos);
    BSubwayPlayData_GetData(play, BSWPLAY_OPPONENTS, work->trainerNos);
    if (BsubwayScr_IsPartnerMode(work->mode)) {
      const u32 saved = BSubwayPlayData_GetData(play, BSWPLAY_PARTNER_INDEX, nullptr);
      // The partner index shares flags with the stage latch and the reward bits, so just its own
      // field is replaced. The shift binds tighter than the mask, which keeps a large saved value
      // out of the neighbouring bits.
      work->flags = (u16)((work->flags & ~BSWSTATE_PARTNER_MASK) | (saved << BSWSTATE_PARTNER_SHIFT & BSWSTATE_PARTNER_MASK));
      const u32 index = BSubwayWork_PartnerIndex(work);
      // The saved summary holds the partner's earlier picks; BsubwayScr_CreatePartnerVrens
      // rebuilds from it instead of drawing a new team.
      BSubwayPlayData_GetData(play, BSWPLAY_PARTNER_DATA, work->partnerSummaries[index]);
      const u32 base = work->playerSex == 0 ? PARTNER_BASE_MALE : PARTNER_BASE_FEMALE;
      BsubwayScr_CreatePartnerVrens(work, &work->partners[index], base + index,
                                    BSubwayPlayData_GetData(play, BSWPLAY_PARTNER, nullptr),
                                    work->partnerSummaries[index], BSUBWAY_WORK_HEAP);
    }
    // A resumed ride derives its win count from stage and round, while a new ride takes the stored
    // streak.
    if (BSubwayScoreData_HasStage(work->scoreData, work->mode))
      BsubwayScr_SetWinCountFromRound(work, BSubwayScoreData_GetStage(work->scoreData, work->mode),
                                      BSubwayPlayData_GetRound(play));
  } else {
    work->mode = (u8)mode;
    work->memberNum = (u8)BsubwayScr_GetMemberNum(mode);
    // 0xFF marks a member slot as not chosen and -1 a trainer number as not drawn.
    std::memset(work->memberPos, 0xFF, sizeof work->memberPos);
    for (s16 &n : work->trainerNos) n = -1;
    BSubwayPlayData_Init(play);
    BSubwayPlayData_ResetRound(play);
    if (BSubwayScoreData_HasStage(work->scoreData, mode))
      work->winCount = (u16)BSubwayScoreData_GetStreak(work->scoreData, mode);
    // BSubwayPlayData_SetData takes a pointer, so the u32 mode is narrowed to a byte first. This
    // must follow BSubwayPlayData_Init, or the reset could undo it.
    const u8 m = (u8)mode;
    BSubwayPlayData_SetData(play, BSWPLAY_MODE, &m);
  }
  return work;
}

// Frees what the work owns, the party copy and the battle set-up, before the wipe clears their
// pointers. The save blocks and game data are borrowed and stay. A null work still has the game
// data's pointer cleared.
void BsubwayScr_DeleteWork(GameSystem *system, BSubwayScrWork *work) {
  if (work) {
    if (work->partyCopy) QJL_HeapFree(work->partyCopy);
    if (work->setup) BtlSetup_Free(work->setup);
    std::memset(work, 0, sizeof *work);
    QJL_HeapFree(work);
  }
  GameData_SetBSubwayScrWork(GSYS_GetGameData(system), nullptr);
}

// Drops the pointer without freeing the work; whoever holds the work must still release it.
void BsubwayScr_ClearWorkPtr(GameSystem *system) { GameData_SetBSubwayScrWork(GSYS_GetGameData(system), nullptr); }

// Chooses the party that memberPos indexes: the battle box copy when the own-party flag is set,
// else the game data's party. The result can be null, which MemberVsk and
// BsubwayScr_CreateBtlSetup check for.
VoskParty *BsubwayScr_GetParty(BSubwayScrWork *work) {
  if (work->playData && BSubwayPlayData_GetData(work->playData, BSWPLAY_OWN_PARTY, nullptr)) return work->partyCopy;
  return work->gameData ? GameData_GetParty(work->gameData) : nullptr;
}

void BsubwayScr_LoadPartyCopy(BSubwayScrWork *work) {
  // The old copy goes first, so loading twice doesn't leak; pointers into the former copy are
  // invalid afterwards.
  if (work->partyCopy) QJL_HeapFree(work->partyCopy);
  work->partyCopy = convertBoxedVoskSetToParty(getBattleBox(GameData_GetSaveControl(work->gameData)), BSUBWAY_WORK_HEAP);
}

// Restores positions from the play data and then refreshes the species and item caches, which
// resuming in BsubwayScr_CreateWork leaves unfilled.
void BsubwayScr_LoadMembers(BSubwayScrWork *work) {
  work->memberNum = (u8)BsubwayScr_GetMemberNum(work->mode);
  BSubwayPlayData_GetData(work->playData, BSWPLAY_MEMBERS, work->memberPos);
  for (u32 i = 0; i < work->memberNum; i++) ReadMember(work, i);
}

// Takes the list's picks into the work and returns 1. On a cancel or one of the two leaving codes
// it returns 0 and the earlier members stay untouched.
u32 BsubwayScr_SetSelectedMembers(BSubwayScrWork *work) {
  if (work->listCancel || work->listEndCode == LIST_END_EXIT || work->listEndCode == LIST_END_RETURN) return 0;
  for (u32 i = 0; i < work->memberNum; i++) {
    u32 pos = work->listChosen[i];
    // Picks count from 1: pick 3 becomes position 2. A pick beyond the party falls back to the
    // first slot, and a pick of 0 wraps to 255, which reads as empty.
    if (pos > PARTY_SLOTS) pos = 1;
    work->memberPos[i] = (u8)(pos - 1);
    ReadMember(work, i);
  }
  return 1;
}

// Stores the three values BsubwayScr_CreateWork reads back for a partner ride: index, summary and
// relaxed flag. Other modes leave the fields alone.
static void SavePartner(BSubwayScrWork *work) {
  if (!BsubwayScr_IsPartnerMode(work->mode)) return;
  const u32 index = BSubwayWork_PartnerIndex(work);
  const u8 i = (u8)index, relaxed = work->partnerRelaxed[index];
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER_INDEX, &i);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER_DATA, work->partnerSummaries[index]);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER, &relaxed);
}

// Saves a ride in the middle: the round in the play data is kept and the drawn opponents are
// stored, so that the same trainers follow after resuming.
void BsubwayScr_SaveRestPlayData(BSubwayScrWork *work) {
  BSubwayPlayData *play = work->playData;
  BSubwayPlayData_SetData(play, BSWPLAY_MODE, &work->mode);
  BSubwayPlayData_SetData(play, BSWPLAY_MEMBERS, work->memberPos);
  BSubwayPlayData_SetData(play, BSWPLAY_OPPONENTS, work->trainerNos);
  BSubwayPlayData_SetSaveFlag(play, TRUE);
  SavePartner(work);
}

// Saves at the start of a stage: unlike BsubwayScr_SaveRestPlayData it resets the round and
// doesn't write the opponents.
void BsubwayScr_SavePlayDataMembers(BSubwayScrWork *work) {
  BSubwayPlayData *play = work->playData;
  BSubwayPlayData_SetData(play, BSWPLAY_MODE, &work->mode);
  BSubwayPlayData_ResetRound(play);
  BSubwayPlayData_SetData(play, BSWPLAY_MEMBERS, work->memberPos);
  BSubwayPlayData_SetSaveFlag(play, TRUE);
  SavePartner(work);
}

// Works straight on the save blocks, so it needs no challenge work. The mode is read before the
// resets because it selects which stage is cleared, and it is returned to the caller.
u32 BsubwayScr_ResetSavedPlay(GameSystem *system) {
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(system));
  auto *play = (BSubwayPlayData *)SaveControl_GetBlockPtr(save, BLOCK_SUBWAY_PLAY);
  auto *score = (BSubwayScoreData *)SaveControl_GetBlockPtr(save, BLOCK_SUBWAY_SCORE);
  const u32 mode = BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
  BSubwayPlayData_ResetRound(play);
  BSubwayScoreData_ResetStage(score, mode);
  return mode;
}

// Moves a partner ride to the matching mode with two players: 2 becomes 3 and 7 becomes 8, while
// other modes become 0. The win count is reloaded because streaks are kept by mode.
void BsubwayScr_ChangeCommMultiMode(BSubwayScrWork *work) {
  work->mode = work->mode == 2 ? 3 : work->mode == 7 ? 8 : 0;
  BSubwayPlayData_SetData(work->playData, BSWPLAY_MODE, &work->mode);
  work->winCount = BSubwayScoreData_HasStage(work->scoreData, work->mode)
                       ? (u16)BSubwayScoreData_GetStreak(work->scoreData, work->mode)
                       : 0;
}

void BsubwayScr_SetWinCount(BSubwayScrWork *work, u32 count) { work->winCount = (u16)count; }
void BsubwayScr_ClearWinCount(BSubwayScrWork *work) { work->winCount = 0; }
u32 BsubwayScr_GetWinCount(BSubwayScrWork *work) { return work->winCount; }
void BsubwayScr_IncWinCount(BSubwayScrWork *work) {
  // Stops at the ceiling, since a u16 that wrapped to 0 would lose the streak and send the stage
  // number back to 0.
  if (work->winCount != BSUBWAY_WIN_SATURATED) work->winCount++;
}

void BsubwayScr_SetWinCountFromRound(BSubwayScrWork *work, u32 stage, u32 round) {
  // Widened to 64 bits so that a huge stage can't overflow before the cap is applied. Stage 2,
  // round 3 gives 2 * BSUBWAY_ROUNDS + 3.
  const u64 count = (u64)stage * BSUBWAY_ROUNDS + round;
  work->winCount = (u16)(count > BSUBWAY_WIN_SATURATED ? (u64)BSUBWAY_WIN_SATURATED : count);
}

// Reverses BsubwayScr_SetWinCountFromRound: the division drops the round and leaves the stage,
// counted from 0.
u32 BsubwayScr_GetStageNo(u32 winCount) { return winCount / BSUBWAY_ROUNDS; }

// Once the round reaches BSUBWAY_ROUNDS the answer is latched, so it stays 1 after
// BsubwayScr_SetClearScore resets the round. BsubwayScr_ClearStateBits lifts the latch.
u32 BsubwayScr_IsWinMax(BSubwayScrWork *work) {
  if (work->flags & BSWSTATE_STAGE_LATCH) return 1;
  if (BSubwayPlayData_GetRound(work->playData) >= BSUBWAY_ROUNDS) {
    work->flags |= BSWSTATE_STAGE_LATCH;
    return 1;
  }
  return 0;
}

void BsubwayScr_ClearStateBits(BSubwayScrWork *work) {
  // The partner index lives in the same word and must survive, so the two fields are masked out
  // instead of zeroing flags.
  work->flags &= (u16) ~(BSWSTATE_STAGE_LATCH | BSWSTATE_REWARD_MASK);
}

void BsubwayScr_SetLoseScore(GameSystem *, BSubwayScrWork *work) {
  BSubwayScoreData *score = work->scoreData;
  BSubwayScoreData_SetStreak(score, work->mode, work->winCount);
  BSubwayScoreData_UpdateMaxStreak(score, work->mode, work->winCount);
  // Must come before the round is reset: in the online mode it reads the round to work out the
  // score.
  BsubwayScr_SaveRecordParty(work);
  BSubwayScoreData_ResetStage(score, work->mode);
  BSubwayPlayData_ResetRound(work->playData);
}

// Records a cleared stage. BsubwayScr_AddBattlePoints reads the stage after this increment and
// subtracts 1, so the first cleared stage pays from column 0.
void BsubwayScr_SetClearScore(BSubwayScrWork *work, GameSystem *) {
  BSubwayScoreData *score = work->scoreData;
  BSubwayScoreData_SetStreak(score, work->mode, work->winCount);
  BSubwayScoreData_UpdateMaxStreak(score, work->mode, work->winCount);
  BSubwayScoreData_IncStage(score, work->mode);
  BsubwayScr_SaveRecordParty(work);
  BSubwayPlayData_ResetRound(work->playData);
}

// Packs one creature into BSUBWAY_PACKED_VREN bytes, multi-byte numbers low byte first. The buffer
// is zeroed first, so bytes that no field covers are 0.
void BsubwayScr_PackBattleVren(PartyVsk *c, u8 *out) {
  std::memset(out, 0, BSUBWAY_PACKED_VREN);
  const u32 species = VoskParty_GetParam(c, VP_SPECIES, nullptr);
  const u32 form = VoskParty_GetParam(c, VP_FORM, nullptr);
  // Species takes the low 11 bits and form the high 5: species 25 in form 1 is 25 + 2048 = 2073.
  Put16(out, 0, (species & 0x7FF) | (form & 0x1F) << 11);
  Put16(out, 2, VoskParty_GetParam(c, VP_ITEM, nullptr));
  u32 ppUps = 0;
  for (u32 m = 0; m < 4; m++) {
    Put16(out, 4 + 2 * m, VoskParty_GetParam(c, VP_MOVE + m, nullptr));
    // Two bits a move, the first move lowest: 3, 0, 1, 2 packs to 3 + 16 + 128 = 147.
    ppUps |= (VoskParty_GetParam(c, VP_PP_UP + m, nullptr) & 3) << (2 * m);
  }
  Put32(out, 12, VoskParty_GetParam(c, VP_TRAINER_ID, nullptr));
  Put32(out, 16, VoskParty_GetParam(c, VP_PID, nullptr));
  Put32(out, 20, VoskParty_GetParam(c, VP_IVS, nullptr) & 0x3FFFFFFF);
  for (u32 e = 0; e < 6; e++) out[24 + e] = (u8)VoskParty_GetParam(c, VP_EFFORT + e, nullptr);
  out[30] = (u8)ppUps;
  out[31] = (u8)VoskParty_GetParam(c, VP_LANGUAGE, nullptr);
  out[32] = (u8)VoskParty_GetParam(c, VP_ABILITY, nullptr);
  out[33] = (u8)VoskParty_GetParam(c, VP_FRIENDSHIP, nullptr);
  // Zeroed beforehand, so characters the getter doesn't write are stored as 0.
  u16 name[VSK_NAME_CHARS] = {};
  VoskParty_GetParam(c, VP_NICKNAME, name);
  std::memcpy(out + 34, name, sizeof name);
}

// Stores the team in the score data for modes 0 and 4, both with three members; other modes return
// at once. An empty slot remains all zeros.
void BsubwayScr_SaveRecordParty(BSubwayScrWork *work) {
  if (work->mode != MODE_SINGLE && work->mode != MODE_ONLINE) return;
  u8 team[BSUBWAY_TEAM_SIZE];
  std::memset(team, 0, sizeof team);
  for (u32 i = 0; i < 3; i++) {
    PartyVsk *c = MemberVsk(work, i);
    if (c) BsubwayScr_PackBattleVren(c, team + i * BSUBWAY_PACKED_VREN);
  }
  if (work->mode == MODE_SINGLE) {
    BSubwayScoreData_SetTeam(work->scoreData, TEAM_SINGLE, team);
  } else {
    BSubwayScoreData_SetTeam(work->scoreData, TEAM_ONLINE, team);
    BSubwayPlayData_SetData(work->playData, BSWPLAY_MODE, &work->mode);
    // The round is advanced by one in the play data because the score is calculated from there.
    // Both callers reset the round right afterwards, so the raised value doesn't last.
    const u8 round = (u8)(BSubwayPlayData_GetRound(work->playData) + 1);
    BSubwayPlayData_SetData(work->playData, BSWPLAY_ROUND, &round);
    BSubwayScoreData_CalcWifiScore(work->scoreData, work->playData);
  }
  std::memset(team, 0, sizeof team);
}

// Keeps a column inside the ten of a reward row.
static u32 Clamp09(s32 v) { return v < 0 ? 0 : v > 9 ? 9 : (u32)v; }

// Pays the reward for a stage and returns it: by rank for an online challenge, a fixed sum when
// reward bits are set, else by mode and stage.
u32 BsubwayScr_AddBattlePoints(BSubwayScrWork *work) {
  BSubwayScoreData *score = work->scoreData;
  u32 reward;
  if (work->mode == MODE_ONLINE) {
    reward = BSubwayPlayData_GetData(work->playData, BSWPLAY_WIFI_CHALLENGE, nullptr)
                 ? sBattlePointRewards[(u32)REWARD_ONLINE_ROW * BSUBWAY_REWARD_COLUMNS +
                                       Clamp09((s32)BSubwayScoreData_GetWifiRank(score))]
                 : (u32)REWARD_ONLINE_FALLBACK;
  } else if (work->flags & BSWSTATE_REWARD_MASK) {
    reward = BsubwayScr_IsSuperMode(work->mode) ? REWARD_FIXED_SUPER : REWARD_FIXED_NORMAL;
  } else {
    const u32 row = work->mode < BSUBWAY_MODES ? kRewardRows[work->mode] : 0;
    // Stage 1 is column 0 and stage 12 would be 11, clamped to 9. Stage 0 gives -1, clamped to 0.
    const s32 column = (s32)BSubwayScoreData_GetStage(score, work->mode) - 1;
    reward = sBattlePointRewards[row * BSUBWAY_REWARD_COLUMNS + Clamp09(column)];
  }
  // A table entry of 0 still pays one point.
  if (reward == 0) reward = 1;
  BSubwayScoreData_AddBattlePoints(score, reward);
  RecordAdd((RecordBlock *)GameData_GetRecords(work->gameData), RECORD_BATTLE_POINTS, reward);
  return reward;
}

// Kind 0 returns the rank itself, whereas kinds 3 and 4 return 1 if the rank moved and 0 if it
// didn't, so callers must read the result by kind.
u32 BsubwayScr_UpdateStageRank(BSubwayScoreData *score, GameSystem *, u32 kind) {
  const u32 rank = BSubwayScoreData_GetWifiRank(score);
  switch (kind) {
  case 0: return rank;
  case 3:
    // Set before the rank test, so it takes effect at the top rank too.
    BSubwayScoreData_SetFlag(score, 0, 2);
    if (rank >= BSUBWAY_RANKS) return 0;
    BSubwayScoreData_IncWifiRank(score);
    return 1;
  case 4: {
    // Called before the rank test, so the loss count is updated even at rank 1, where no rank can
    // be lost.
    const u32 count = BSubwayScoreData_SetWifiLoseCount(score, 3);
    if (rank <= 1) return 0;
    // Rank is at least 2 here, so the index is at least 1; the upper clamp keeps an oversized rank
    // inside the table. With a limit of 3, a count of 2 keeps the rank and 3 lowers it.
    const u32 limit = sWifiRankLoseLimits[(rank > BSUBWAY_RANKS ? BSUBWAY_RANKS : rank) - 1];
    if (count < limit) return 0;
    BSubwayScoreData_DecWifiRank(score);
    BSubwayScoreData_SetWifiLoseCount(score, 2);
    return 1;
  }
  default: return 0;
  }
}

void *BsubwayScr_GetNameInputEncounterWork(BSubwayScrWork *work) { return work->nameInputWork; }

} // namespace QZ_NS
