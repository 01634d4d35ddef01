// The battle subway's challenge work: made on heap 4 by the create command
// and reached through the game data, rebuilt from the play data when a
// saved ride resumes; streaks, stages, battle points and the online rank
// kept in the score data.
#include "m1/bsubway_scr.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/battle_box.h"
#include "m1/btl_setup.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/subway_save.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Rows 0-5 by mode and stage, row 6 by online rank.
QZ_MACHDATA static u8 sBattlePoints[BSUBWAY_POINT_ROWS * BSUBWAY_POINT_COLUMNS];
// The array has no initialiser here, so its numbers come from the named asset. An entry of 0 still
// pays one point, see AddBattlePoints.
QZ_ASSET(QZ_GAME_CODE, "bsubway_scr_sBattlePoints", sBattlePoints, "u8")
// The losses in a row that cost a rank, by rank - 1.
QZ_MACHDATA static u8 sRankLossLimits[BSUBWAY_RANKS];
// UpdateStageRank reads entry rank - 1, so rank 2 uses entry 1. Entry 0 is not reached, as rank 1
// cannot drop.
QZ_ASSET(QZ_GAME_CODE, "bsubway_scr_sRankLossLimits", sRankLossLimits, "u8")

namespace {

enum : u32 {
  BLOCK_PLAY = 57,
  BLOCK_SCORE = 58,
  BLOCK_WIFI = 59,
  MODE_SINGLE = 0,
  MODE_ONLINE = 4,
  // In the member list 1 to 6 are party entries, while 7 and 8 end the selection without a choice.
  LIST_EXIT = 7,
  LIST_RETURN = 8,
  // The partner's number is base plus index: for a player of gender 0, index 1 gives 304; for
  // gender 1 it gives 301.
  PARTNER_BASE_GENDER0 = 303,
  PARTNER_BASE_GENDER1 = 300,
  ONLINE_ROW = 6,
  ONLINE_FALLBACK = 5,
  FLAT_SUPER = 30,
  FLAT_NORMAL = 10,
  TEAM_BYTES = 3 * BTL_INST_VSK_SIZE,
};

// Normal modes take the even rows and super modes the odd ones; modes 2 and 3 share row 4, modes 7
// and 8 row 5. Mode 4 has row 6, which AddBattlePoints reaches by its own branch.
constexpr u8 kPointRows[BSUBWAY_MODES] = {0, 2, 4, 4, 6, 1, 3, 5, 5};

// In these two modes the partner comes from work->partners. Modes 3 and 8 are their linked
// counterparts, see ChangeCommMultiMode.
BOOL IsPartnerMode(u32 mode) { return mode == 2 || mode == 7; }

PartyVsk *Member(BSubwayScrWork *work, u32 i) {
  VoskParty *party = BsubwayScr_GetParty(work);
  const u32 pos = work->memberPos[i];
  // An empty slot holds 0xFF, which is past any party count, so it ends here as null together with
  // positions the current party does not have.
  if (!party || pos >= (u32)VoskParty_GetVskCount(party)) return nullptr;
  return VoskParty_GetVsk(party, (s32)pos);
}

void ReadMember(BSubwayScrWork *work, u32 i) {
  PartyVsk *c = Member(work, i);
  // Parameter 5 is the species and 6 the held item; an empty slot reads as 0 for both.
  work->memberSpecies[i] = c ? (u16)VoskParty_GetParam(c, 5, nullptr) : 0;
  work->memberItems[i] = c ? (u16)VoskParty_GetParam(c, 6, nullptr) : 0;
}

void SavePartner(BSubwayScrWork *work) {
  if (!IsPartnerMode(work->mode)) return;
  const u32 index = BSubwayWork_PartnerIndex(work);
  // The state field can hold more than the partners array has entries, for example the 5 or 6 that
  // RecvMembers stores, so the index is checked before it is used.
  if (index >= BSUBWAY_PARTNERS) return;
  const u8 i = (u8)index, fixed = work->partnerFixed[index];
  // Index, seed and fixed flag are what a resumed ride needs to build the same partner again in
  // CreateWork. Only the chosen partner is stored.
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER_INDEX, &i);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER_SEED, &work->partnerSeeds[index]);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_PARTNER_FIXED, &fixed);
}

void StreakFromScore(BSubwayScrWork *work) {
  // The streak counts on only while the score data holds a stage for this mode; otherwise it
  // starts from 0.
  work->winCount = BSubwayScoreData_HasStage(work->scoreData, work->mode)
                       ? (u16)BSubwayScoreData_GetStreak(work->scoreData, work->mode)
                       : 0;
}

void PutMode(BSubwayScrWork *work) { BSubwayPlayData_SetData(work->playData, BSWPLAY_MODE, &work->mode); }

}  // namespace

u32 BsubwayScr_GetMemberNum(u32 mode) {
  static constexpr u8 kMembers[BSUBWAY_MODES] = {3, 4, 2, 2, 3, 3, 4, 2, 2};
  return mode < BSUBWAY_MODES ? kMembers[mode] : 0;
}
BOOL BsubwayScr_IsMultiMode(u32 mode) { return mode == 2 || mode == 3 || mode == 7 || mode == 8; }
// Each super mode is its normal mode plus 5, so 0 to 3 become 5 to 8. Mode 4, the online one, has
// no super form.
BOOL BsubwayScr_IsSuperMode(u32 mode) { return mode >= 5 && mode <= 8; }
u32 BSubwayWork_PartnerIndex(const BSubwayScrWork *work) {
  // The result is the raw field and may lie past BSUBWAY_PARTNERS; callers that index with it must
  // check it first.
  return (work->state & BSWSTATE_PARTNER) >> BSWSTATE_PARTNER_SHIFT;
}

// ---------------------------------------------------------------- the work

BSubwayScrWork *BsubwayScr_CreateWork(GSYS *gsys, BOOL resume, u16 mode) {
  GameData *gd = GSYS_GetGameData(gsys);
  SaveControl *save = GameData_GetSaveControl(gd);
  auto *work = (BSubwayScrWork *)QJL_HeapAllocate(BSUBWAY_HEAP, sizeof(BSubwayScrWork), TRUE, __FILE_NAME__, __LINE__);
  work->tag = BSUBWAY_WORK_TAG;
  work->heapId = BSUBWAY_HEAP;
  work->gameData = gd;
  work->playerGender = (u8)getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(gd));
  work->playData = (BSubwayPlayData *)SaveControl_GetBlockPtr(save, BLOCK_PLAY);
  work->scoreData = (BSubwayScoreData *)SaveControl_GetBlockPtr(save, BLOCK_SCORE);
  work->wifiData = (BSubwayWifiData *)SaveControl_GetBlockPtr(save, BLOCK_WIFI);
  BSubwayPlayData *play = work->playData;
  // The save flag is taken off as soon as a ride begins or resumes; SaveRestPlayData and
  // SavePlayDataMembers put it back.
  BSubwayPlayData_SetSaveFlag(play, FALSE);
  GameData_SetBSubwayScrWork(gd, work);
  // Trainer numbers start at -1 and member positions at 0xFF, since 0 would be a real party
  // position. The resume path below writes the saved values over them.
  for (s16 &n : work->trainerNos) n = -1;
  std::memset(work->memberPos, 0xFF, sizeof work->memberPos);

  if (!resume) {
    work->mode = (u8)mode;
    work->memberCount = (u8)BsubwayScr_GetMemberNum(mode);
    BSubwayPlayData_Init(play);
    BSubwayPlayData_ResetRound(play);
    StreakFromScore(work);
    PutMode(work);
    return work;
  }
  // A saved mode past the nine resumes nothing: the ride starts in mode 0.
  const u32 saved = BSubwayPlayData_GetData(play, BSWPLAY_MODE, nullptr);
  work->mode = (u8)(saved < BSUBWAY_MODES ? saved : 0);
  work->memberCount = (u8)BsubwayScr_GetMemberNum(work->mode);
  // The copy must exist before any member is read, because GetParty returns it instead of the
  // normal party while the battle box flag is set.
  if (BSubwayPlayData_GetData(play, BSWPLAY_BATTLE_BOX, nullptr)) BsubwayScr_LoadPartyCopy(work);
  BSubwayPlayData_GetData(play, BSWPLAY_MEMBERS, work->memberPos);
  // Positions past the party's six read as empty.
  for (u8 &p : work->memberPos)
    if (p > 5) p = 0xFF;
  BSubwayPlayData_GetData(play, BSWPLAY_TRAINERS, work->trainerNos);
  if (IsPartnerMode(work->mode)) {
    const u32 index = BSubwayPlayData_GetData(play, BSWPLAY_PARTNER_INDEX, nullptr);
    // The shift binds tighter than the mask, so the index is moved into place first and then cut
    // to its field. The other state bits are kept.
    work->state = (u16)((work->state & ~BSWSTATE_PARTNER) | (index << BSWSTATE_PARTNER_SHIFT & BSWSTATE_PARTNER));
    if (index < BSUBWAY_PARTNERS) {
      BSubwayPlayData_GetData(play, BSWPLAY_PARTNER_SEED, &work->partnerSeeds[index]);
      work->partnerFixed[index] = (u8)BSubwayPlayData_GetData(play, BSWPLAY_PARTNER_FIXED, nullptr);
      const u32 base = work->playerGender == 0 ? PARTNER_BASE_GENDER0 : PARTNER_BASE_GENDER1;
      // The saved seed and fixed flag go in, and the seed is passed by pointer. Both were read
      // just above, so this call cannot move ahead of those reads.
      BsubwayScr_CreatePartnerVrens(work, &work->partners[index], base + index, work->partnerFixed[index],
                                    &work->partnerSeeds[index], BSUBWAY_HEAP);
    }
  }
  // The win count is not saved as such but worked out again from the finished stages and the
  // battles won in the current round. Without a stage it is left alone.
  if (BSubwayScoreData_HasStage(work->scoreData, work->mode))
    BsubwayScr_SetWinCountFromRound(work, BSubwayScoreData_GetStage(work->scoreData, work->mode),
                                    BSubwayPlayData_GetRound(play));
  return work;
}

void BsubwayScr_DeleteWork(GSYS *gsys, BSubwayScrWork *work) {
  if (work) {
    // The owned blocks are freed first, because the memset wipes the pointers to them.
    if (work->partyCopy) QJL_HeapFree(work->partyCopy);
    if (work->setup) BtlSetup_Free(work->setup);
    std::memset(work, 0, sizeof *work);
    QJL_HeapFree(work);
  }
  // The game data's pointer is cleared even when work is null, so nothing can reach a freed work
  // through it.
  GameData_SetBSubwayScrWork(GSYS_GetGameData(gsys), nullptr);
}

// This only drops the pointer. The work and what it owns are not freed, so whoever still holds it
// must do that.
void BsubwayScr_ClearWorkPtr(GSYS *gsys) { GameData_SetBSubwayScrWork(GSYS_GetGameData(gsys), nullptr); }

VoskParty *BsubwayScr_GetParty(BSubwayScrWork *work) {
  // The battle box flag in the play data decides on each call, so the result can change when the
  // flag does. The box copy belongs to the work and must not be freed by the caller.
  if (BSubwayPlayData_GetData(work->playData, BSWPLAY_BATTLE_BOX, nullptr)) return work->partyCopy;
  return (VoskParty *)GameData_GetParty(work->gameData);
}

void BsubwayScr_LoadPartyCopy(BSubwayScrWork *work) {
  // Loading again replaces the older copy, so party and member pointers taken from it are dead
  // after this call.
  if (work->partyCopy) QJL_HeapFree(work->partyCopy);
  work->partyCopy = convertBoxedVoskSetToParty(getBattleBox(GameData_GetSaveControl(work->gameData)), BSUBWAY_HEAP);
}

// ---------------------------------------------------------------- the streak

u32 BsubwayScr_GetWinCount(BSubwayScrWork *work) { return work->winCount; }
void BsubwayScr_SetWinCount(BSubwayScrWork *work, u32 count) { work->winCount = (u16)count; }
void BsubwayScr_ClearWinCount(BSubwayScrWork *work) { work->winCount = 0; }
void BsubwayScr_IncWinCount(BSubwayScrWork *work) {
  // The count stops at BSUBWAY_WIN_MAX instead of wrapping to 0.
  if (work->winCount != BSUBWAY_WIN_MAX) work->winCount++;
}
void BsubwayScr_SetWinCountFromRound(BSubwayScrWork *work, u32 stage, u32 battle) {
  // The product is taken in 64 bits so that a large stage cannot wrap before the limit is applied.
  // Stage 2 and battle 3 give two full sets of battles plus 3.
  const u64 count = (u64)stage * BSUBWAY_BATTLES + battle;
  work->winCount = (u16)(count > BSUBWAY_WIN_MAX ? (u64)BSUBWAY_WIN_MAX : count);
}
// Integer division gives the number of full sets won, so the stage stays 0 until BSUBWAY_BATTLES
// wins are reached.
u32 BsubwayScr_GetStageNo(u32 winCount) { return winCount / BSUBWAY_BATTLES; }

// ---------------------------------------------------------------- members and the play data

void BsubwayScr_SaveRestPlayData(BSubwayScrWork *work) {
  // Saves a ride in the middle of a set: the round is kept and the trainer numbers are written, so
  // that CreateWork can pick up at the same battle.
  PutMode(work);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_MEMBERS, work->memberPos);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_TRAINERS, work->trainerNos);
  BSubwayPlayData_SetSaveFlag(work->playData, TRUE);
  SavePartner(work);
}

void BsubwayScr_SavePlayDataMembers(BSubwayScrWork *work) {
  PutMode(work);
  // Here the set starts afresh: unlike SaveRestPlayData, this resets the round and does not write
  // the trainer numbers.
  BSubwayPlayData_ResetRound(work->playData);
  BSubwayPlayData_SetData(work->playData, BSWPLAY_MEMBERS, work->memberPos);
  BSubwayPlayData_SetSaveFlag(work->playData, TRUE);
  SavePartner(work);
}

void BsubwayScr_LoadMembers(BSubwayScrWork *work) {
  work->memberCount = (u8)BsubwayScr_GetMemberNum(work->mode);
  BSubwayPlayData_GetData(work->playData, BSWPLAY_MEMBERS, work->memberPos);
  // The species and items come from the party GetParty picks at this moment, so a battle box copy
  // has to be loaded before this runs.
  for (u32 i = 0; i < work->memberCount; i++) ReadMember(work, i);
}

u32 BsubwayScr_SetSelectedMembers(BSubwayScrWork *work) {
  // A cancelled or left list returns 0 and changes nothing, so the earlier positions stay in
  // force.
  if (work->selectionCancel || work->selectionExit == LIST_EXIT || work->selectionExit == LIST_RETURN) return 0;
  for (u32 i = 0; i < work->memberCount && i < BSUBWAY_MEMBERS; i++) {
    // An entry past the party's six is its first creature; so is an
    // unexpected 0.
    u32 entry = work->selection[i];
    if (entry > 6 || entry == 0) entry = 1;
    // List entries count from 1 and positions from 0, so entry 3 is stored as position 2.
    work->memberPos[i] = (u8)(entry - 1);
    ReadMember(work, i);
  }
  return 1;
}

u32 BsubwayScr_IsWinMax(BSubwayScrWork *work) {
  // The bit makes the answer stick: once a set is done this stays 1 even after the round is reset,
  // until ClearStateBits takes it off.
  if (work->state & BSWSTATE_SET_DONE) return 1;
  if (BSubwayPlayData_GetRound(work->playData) >= BSUBWAY_BATTLES) {
    work->state |= BSWSTATE_SET_DONE;
    return 1;
  }
  return 0;
}

void BsubwayScr_ClearStateBits(BSubwayScrWork *work) {
  // Only these two bits go; the retire answer and the partner field survive.
  work->state &= (u16)~(BSWSTATE_SET_DONE | BSWSTATE_FLAT_POINTS);
}

void BsubwayScr_ChangeCommMultiMode(BSubwayScrWork *work) {
  work->mode = work->mode == 2 ? 3 : work->mode == 7 ? 8 : 0;
  PutMode(work);
  // Streaks are kept by mode, so the count has to be read again once the mode has changed.
  StreakFromScore(work);
}

u32 BsubwayScr_ResetSavedPlay(BSubwayScrWork *work) {
  // The mode comes from the play data, not from work->mode, and is read before the reset. The
  // caller gets it back to know which ride was ended.
  const u32 mode = BSubwayPlayData_GetData(work->playData, BSWPLAY_MODE, nullptr);
  BSubwayPlayData_ResetRound(work->playData);
  BSubwayScoreData_ResetStage(work->scoreData, mode);
  return mode;
}

// ---------------------------------------------------------------- scores

void BsubwayScr_SetLoseScore(BSubwayScrWork *work) {
  BSubwayScoreData_SetStreak(work->scoreData, work->mode, work->winCount);
  BSubwayScoreData_UpdateBestStreak(work->scoreData, work->mode, work->winCount);
  // The record is saved before ResetRound, because SaveRecordParty takes the number of battles
  // from the round.
  BsubwayScr_SaveRecordParty(work);
  BSubwayScoreData_ResetStage(work->scoreData, work->mode);
  BSubwayPlayData_ResetRound(work->playData);
}

void BsubwayScr_SetClearScore(BSubwayScrWork *work) {
  BSubwayScoreData_SetStreak(work->scoreData, work->mode, work->winCount);
  BSubwayScoreData_UpdateBestStreak(work->scoreData, work->mode, work->winCount);
  // AddBattlePoints uses the stage minus 1 as its column, so it fits a stage already raised here:
  // after the first cleared set the stage is 1 and column 0 is read.
  BSubwayScoreData_IncStage(work->scoreData, work->mode);
  BsubwayScr_SaveRecordParty(work);
  BSubwayPlayData_ResetRound(work->playData);
}

void BsubwayScr_PackBattleVren(PartyVsk *c, BtlInstVoskel *out) {
  // Clearing the whole record first keeps stale memory out of any byte that is not set below.
  std::memset(out, 0, sizeof *out);
  const auto get = [c](u32 id) { return VoskParty_GetParam(c, id, nullptr); };
  // Species sits in the low 11 bits and form in the 5 above them: species 25 with form 2 packs to
  // 25 + 2 * 2048 = 4121.
  out->speciesForm = (u16)((get(5) & 0x7FF) | (get(111) & 0x1F) << 11);
  out->item = (u16)get(6);
  u32 ppUps = 0;
  for (u32 m = 0; m < 4; m++) {
    out->moves[m] = (u16)get(54 + m);
    // Two bits for each move, the first move lowest: the counts 3, 0, 1, 0 pack to 3 + 16 = 19.
    ppUps |= (get(62 + m) & 3) << (2 * m);
  }
  out->ppUps = (u8)ppUps;
  out->trainerId = get(7);
  out->personality = get(0);
  // Only the low 30 bits are kept; the top two of the parameter are dropped.
  out->ivs = get(172) & 0x3FFFFFFF;
  for (u32 e = 0; e < 6; e++) out->effort[e] = (u8)get(13 + e);
  out->param12 = (u8)get(12);
  out->ability = (u8)get(10);
  out->friendship = (u8)get(9);
  // The buffer has one character more than a full name, which leaves room for a terminator. The
  // record takes only as much as its nickname field holds.
  u16 name[VSK_NAME_CHARS + 1] = {};
  VoskParty_GetParam(c, 116, name);
  std::memcpy(out->nickname, name, sizeof out->nickname);
}

void BsubwayScr_SaveMemberParty(BSubwayScrWork *work, u32 slot) {
  // A short-lived block from the tail of the heap. Its size and the loop below both assume three
  // members, which is what modes 0 and 4 use.
  auto *team = (BtlInstVoskel *)QJL_HeapAllocate((HeapID)(work->heapId | HEAPID_TAIL), TEAM_BYTES, TRUE,
                                                 __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < 3; i++)
    if (PartyVsk *c = Member(work, i)) BsubwayScr_PackBattleVren(c, &team[i]);
  BSubwayScoreData_SetTeam(work->scoreData, slot == 0, team);
  std::memset(team, 0, TEAM_BYTES);
  QJL_HeapFree(team);
}

void BsubwayScr_SaveRecordParty(BSubwayScrWork *work) {
  // Only modes 0 and 4 keep a team on record; the other modes pass through without effect.
  if (work->mode == MODE_SINGLE) {
    BsubwayScr_SaveMemberParty(work, 0);
  } else if (work->mode == MODE_ONLINE) {
    BsubwayScr_SaveMemberParty(work, 1);
    PutMode(work);
    // The stored number is the round plus 1, so round 4 is written as 5. It and the mode must be
    // in the play data before CalcWifiScore is given that data.
    const u8 won = (u8)(BSubwayPlayData_GetRound(work->playData) + 1);
    BSubwayPlayData_SetData(work->playData, BSWPLAY_WON, &won);
    BSubwayScoreData_CalcWifiScore(work->scoreData, work->playData);
  }
}

// Keeps a column inside the ten from 0 to 9: stage 0 gives -1 and so column 0, and a rank of 12
// gives column 9.
static u32 Clamp09(s32 v) { return v < 0 ? 0u : v > 9 ? 9u : (u32)v; }

u32 BsubwayScr_AddBattlePoints(BSubwayScrWork *work) {
  BSubwayScoreData *score = work->scoreData;
  u32 amount;
  if (work->mode == MODE_ONLINE) {
    // The rank row is used only when the rank check in the play data is 1; otherwise the ride pays
    // a fixed 5.
    amount = BSubwayPlayData_GetData(work->playData, BSWPLAY_RANK_CHECK, nullptr) == 1
                 ? sBattlePoints[(u32)ONLINE_ROW * BSUBWAY_POINT_COLUMNS + Clamp09((s32)BSubwayScoreData_GetWifiRank(score))]
                 : (u32)ONLINE_FALLBACK;
  } else {
    const u32 column = Clamp09((s32)BSubwayScoreData_GetStage(score, work->mode) - 1);
    // The state bit replaces the table with 30 points in super modes and 10 in the others. Without
    // it, mode 5 at stage 3 reads row 1, column 2.
    if (work->state & BSWSTATE_FLAT_POINTS) amount = BsubwayScr_IsSuperMode(work->mode) ? FLAT_SUPER : FLAT_NORMAL;
    else amount = sBattlePoints[(work->mode < BSUBWAY_MODES ? kPointRows[work->mode] : 0) * BSUBWAY_POINT_COLUMNS + column];
  }
  // A finished ride pays at least one point, even where the table holds 0.
  if (amount == 0) amount = 1;
  BSubwayScoreData_AddBattlePoints(score, amount);
  return amount;
}

u16 BsubwayScr_UpdateStageRank(BSubwayScoreData *score, GSYS *, u32 kind) {
  const u32 rank = BSubwayScoreData_GetWifiRank(score);
  // Kind 0 returns the rank itself. Kinds 3 and 4 return 1 only when the rank went up or down, so
  // the meaning of the result depends on the kind.
  switch (kind) {
    case 0: return (u16)rank;
    case 3:
      // The flag is set before the limit is tested, so it is also set at the top rank, where 0 is
      // returned.
      BSubwayScoreData_SetFlag(score, 0, 2);
      if (rank >= BSUBWAY_RANKS) return 0;
      BSubwayScoreData_IncWifiRank(score);
      return 1;
    case 4: {
      // This call comes before the rank test and so also runs at rank 1, where no drop can follow.
      const u32 losses = BSubwayScoreData_SetWifiLoseCount(score, 3);
      if (rank <= 1) return 0;
      // At rank 3 the losses are held against entry 2, and fewer than that keep the rank. A rank
      // past the last one uses the last entry.
      if (losses < sRankLossLimits[(rank > BSUBWAY_RANKS ? BSUBWAY_RANKS : rank) - 1]) return 0;
      BSubwayScoreData_DecWifiRank(score);
      BSubwayScoreData_SetWifiLoseCount(score, 2);
      return 1;
    }
    default: return 0;
  }
}

// ---------------------------------------------------------------- battles

BtlSetup *BsubwayScr_CreateBtlSetup(BSubwayScrWork *work, GSYS *gsys) {
  // The battle party is built in the order of selection, not of the party, and empty slots are
  // left out.
  VoskParty *party = VoskParty_Create((HeapID)(work->heapId | HEAPID_TAIL));
  for (u32 i = 0; i < work->memberCount; i++)
    if (PartyVsk *c = Member(work, i)) VoskParty_AddVsk(party, c);
  const u32 index = BSubwayWork_PartnerIndex(work);
  // Other modes, and an index past the array, pass null for the partner.
  const BtlInstTrainer *partner =
      IsPartnerMode(work->mode) && index < BSUBWAY_PARTNERS ? &work->partners[index] : nullptr;
  BtlSetup *setup = SetupQuirrowBattle(gsys, party, work->mode, work->opponents, partner, work->memberCount);
  // The temporary party is gone once the setup is made, so the setup may not rely on it. The setup
  // is only returned; DeleteWork frees the one in work->setup.
  QJL_HeapFree(party);
  return setup;
}

// This is the very buffer SetSendData fills, so the two uses overwrite each other and must not
// overlap in time.
void *BsubwayScr_GetNameInputEncounterWork(BSubwayScrWork *work) { return work->sendBuffer; }

}  // namespace QZ_NS
