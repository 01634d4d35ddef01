// The story's flags and variables by name, over block 4's raw access; the
// music a story flag puts on a map and the goal values come from the ROM.
#include "e/vars_flags.h"

#include "base/machine_mem.h"

#include "e/friend_groups.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// These are counts, not last indices: a valid index runs from 0 to the count less one.
enum : u32 {
  MUSIC_OVERRIDE_ROWS = 13,
  GOALS_A = 2,
  GOALS_B = 4,
  MENU_ICONS = 4,
  FLAGS_96B = 3,
  FLIPRI_PUZZLES = 4,
  FLYPOINTS = 38,
  ROAMERS = 4,
  PASSWORD_SETS = 30,
  VAR_4042_CAP = 10000,
};
constexpr u16 VAR_SCRIPT_FIRST = 0x4000, VAR_SCRIPT_END = 0x8000;
// The rival and friend functions below treat these three as a ring.
constexpr u16 SPECIES_A = 387, SPECIES_B = 390, SPECIES_C = 393;

struct MusicOverride {
  // The rows are filled from ROM as plain u16 values, so the fields must stay three u16 in this
  // order. Thirteen rows make 39 values.
  u16 map, flag, music;
};

// An index past its table is a program error: checked, then nothing done.
bool Indexed(u32 index, u32 count) {
  // Callers return their own neutral value when this is false, so a bad index neither reads past a
  // table nor reaches a neighbouring flag or variable.
  if (index < count) return true;
  QJX_AssertFail();
  return false;
}
} // namespace

// Row order matters: where several rows name the same map, the first one whose flag is set decides
// the music.
QZ_MACHDATA static MusicOverride sMusicOverrideMap[MUSIC_OVERRIDE_ROWS];
VAZ_ROM_TABLE("vars_flags_sMusicOverrideMap", sMusicOverrideMap, "u16")
QZ_MACHDATA static u16 sGoalValuesA[GOALS_A];
VAZ_ROM_TABLE("vars_flags_sGoalValuesA", sGoalValuesA, "u16")
QZ_MACHDATA static u16 sGoalValuesB[GOALS_B];
VAZ_ROM_TABLE("vars_flags_sGoalValuesB", sGoalValuesB, "u16")

void SetScriptFlag(VarsFlags *block, u16 flag) { Save_VarsFlags_SetFlagInArray(block, flag); }
void ClearScriptFlag(VarsFlags *block, u16 flag) { Save_VarsFlags_ClearFlagInArray(block, flag); }
// Turns any nonzero result of the raw access into TRUE, so callers may compare the result with
// TRUE.
BOOL CheckScriptFlag(VarsFlags *block, u16 flag) { return Save_VarsFlags_CheckFlagInArray(block, flag) ? TRUE : FALSE; }

// The result means something for FLAG_ACTION_CHECK alone. Clear and set return FALSE even though
// they did their work, and an unknown action asserts and changes nothing.
BOOL FlagAction(VarsFlags *block, u32 action, u16 flag) {
  switch (action) {
  case FLAG_ACTION_CLEAR: ClearScriptFlag(block, flag); return FALSE;
  case FLAG_ACTION_SET: SetScriptFlag(block, flag); return FALSE;
  case FLAG_ACTION_CHECK: return CheckScriptFlag(block, flag);
  default: QJX_AssertFail(); return FALSE;
  }
}

BOOL SetScriptVar(VarsFlags *block, u16 var, u16 value) {
  // A number below 0x4000 asserts here, whereas GetScriptVar makes no range test of its own.
  if (var < VAR_SCRIPT_FIRST || var > VAR_SCRIPT_END) {
    QJX_AssertFail();
    return FALSE;
  }
  // Numbers past the block's variables have no address: nothing written.
  u16 *slot = Save_VarsFlags_GetVarAddr(block, var);
  if (!slot) return FALSE;
  *slot = value;
  // TRUE means the value was stored. The setters in this file ignore the result, so a write that
  // finds no variable goes unnoticed by their callers.
  return TRUE;
}

u16 GetScriptVar(VarsFlags *block, u16 var) {
  const u16 *slot = Save_VarsFlags_GetVarAddr(block, var);
  // A variable without an address reads as 0, which can't be told from a stored 0.
  return slot ? *slot : 0;
}

// Returns 0 when no row for the map has its flag set, meaning the map keeps its own music.
u16 GetOverriddenMapMusic(VarsFlags *block, u32 map) {
  for (const MusicOverride &row : sMusicOverrideMap)
    if (row.map == map && CheckScriptFlag(block, row.flag)) return row.music;
  return 0;
}

u16 VarsFlags_GetGoalValueA(u32 index) {
  // The 0 for a bad index is a fallback, not a goal value; the goal functions below test the index
  // themselves before they use the result.
  if (!Indexed(index, GOALS_A)) return 0;
  return sGoalValuesA[index];
}

u16 VarsFlags_GetGoalValueB(u32 index) {
  if (!Indexed(index, GOALS_B)) return 0;
  return sGoalValuesB[index];
}

BOOL CheckGotStarter(VarsFlags *block) { return CheckScriptFlag(block, FLAG_GOT_STARTER); }
BOOL CheckGotVoskzuv(VarsFlags *block) { return CheckScriptFlag(block, FLAG_GOT_VOSKZUV); }
// There is no separate flag for the shops: having watched the catching tutorial is what unlocks
// them.
BOOL CheckUnlockedVoskBallsInMarts(VarsFlags *block) { return CheckScriptFlag(block, FLAG_WATCHED_CATCHING_TUTORIAL); }
BOOL CheckGotVoskgear(VarsFlags *block) { return CheckScriptFlag(block, FLAG_GOT_VOSKGEAR); }
BOOL CheckKrafiamHideoutCleared(VarsFlags *block) { return CheckScriptFlag(block, FLAG_KRAFIAM_HIDEOUT_CLEARED); }
BOOL CheckBattledZomasav(VarsFlags *block) { return CheckScriptFlag(block, FLAG_ZOMASAV_MEET); }

BOOL CheckGotMenuIconI(VarsFlags *block, u32 icon) {
  if (!Indexed(icon, MENU_ICONS)) return FALSE;
  // The icon flags are consecutive from FLAG_GOT_BAG, so icon 2 reads the flag two after it. The
  // order of the icons must follow the order of the flags.
  return CheckScriptFlag(block, (u16)(FLAG_GOT_BAG + icon));
}

void SetFlag960(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_960); }
BOOL CheckFlag960(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_960); }
void Save_VarsFlags_SetHaveFollowerFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_HAVE_FOLLOWER); }
void Save_VarsFlags_ClearHaveFollowerFlag(VarsFlags *block) { ClearScriptFlag(block, FLAG_HAVE_FOLLOWER); }
BOOL Save_VarsFlags_CheckHaveFollower(VarsFlags *block) { return CheckScriptFlag(block, FLAG_HAVE_FOLLOWER); }
// As with FlagAction, the result is useful just for a check.
BOOL StrengthFlagAction(VarsFlags *block, u32 action) { return FlagAction(block, action, FLAG_STRENGTH_ACTIVE); }
void SetGameClearFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_GAME_CLEAR); }
BOOL CheckGameClearFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_GAME_CLEAR); }
void Save_VarsFlags_SetStepTakenFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_STEP_TAKEN); }
void Save_VarsFlags_ClearStepTakenFlag(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_STEP_TAKEN); }
BOOL Save_VarsFlags_CheckStepTakenFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_STEP_TAKEN); }
void SetFlag966(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_966); }
void ClearFlag966(VarsFlags *block) { ClearScriptFlag(block, FLAG_UNK_966); }
BOOL CheckFlag966(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_966); }
void Save_VarsFlags_SetSafariSysFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_SAFARI); }
void Save_VarsFlags_ClearSafariSysFlag(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_SAFARI); }
BOOL Save_VarsFlags_CheckSafariSysFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_SAFARI); }
void Save_VarsFlags_SetKrafiamCostumeFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_KRAFIAM_COSTUME); }
void Save_VarsFlags_ClearKrafiamCostumeFlag(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_KRAFIAM_COSTUME); }
BOOL Save_VarsFlags_CheckKrafiamCostumeFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_KRAFIAM_COSTUME); }
BOOL CheckFlag96A(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_96A); }

BOOL CheckFlag96BByIndex(VarsFlags *block, u32 index) {
  // An index of 3 or more reads as clear without asserting, unlike CheckGotMenuIconI. The bound
  // stops the sum from reaching flags that belong to something else.
  return index < FLAGS_96B && CheckScriptFlag(block, (u16)(FLAG_UNK_96B + index));
}

void SetFlag970(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_970); }
void Save_VarsFlags_SetOskabelSysFlag(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_OSKABEL); }
void Save_VarsFlags_ClearOskabelSysFlag(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_OSKABEL); }
BOOL Save_VarsFlags_CheckOskabelSysFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_OSKABEL); }
void ClearFlag972(VarsFlags *block) { ClearScriptFlag(block, FLAG_UNK_972); }
void SysFlagFlashSet(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_FLASH); }
void SysFlagFlashClear(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_FLASH); }
BOOL SysFlagFlashCheck(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_FLASH); }
void SysFlagDefogSet(VarsFlags *block) { SetScriptFlag(block, FLAG_SYS_DEFOG); }
void SysFlagDefogClear(VarsFlags *block) { ClearScriptFlag(block, FLAG_SYS_DEFOG); }
BOOL SysFlagDefogCheck(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_DEFOG); }
void SetFlag975(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_975); }
void ClearFlag975(VarsFlags *block) { ClearScriptFlag(block, FLAG_UNK_975); }
BOOL CheckMetGrusna(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_MET_GRUSNA); }

void Save_VarsFlags_SetFlipriPuzzleFlag(VarsFlags *block, u32 puzzle) {
  // A puzzle number of 4 or more is ignored silently; 0 to 3 map to four consecutive flags.
  if (puzzle < FLIPRI_PUZZLES) SetScriptFlag(block, (u16)(FLAG_SYS_FLIPRI_PUZZLE_GLOPRUX + puzzle));
}

BOOL Save_VarsFlags_CheckFlipriPuzzleFlag(VarsFlags *block, u32 puzzle) {
  return puzzle < FLIPRI_PUZZLES && CheckScriptFlag(block, (u16)(FLAG_SYS_FLIPRI_PUZZLE_GLOPRUX + puzzle));
}

// Unbounded: a group past the saved flags reads clear at the raw access.
BOOL EventFlagCheck_RematchGroup(VarsFlags *block, u32 group) {
  return CheckScriptFlag(block, (u16)(FLAG_UNK_97B + group));
}

BOOL CheckDisabledSkaevezeiWaterfall(VarsFlags *block) {
  return CheckScriptFlag(block, FLAG_SYS_SKAEVEZEI_WATERFALL_DISABLE);
}
BOOL CheckFlag982(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_982); }

void Save_VarsFlags_MomsSavingsFlagAction(VarsFlags *block, BOOL on) {
  // Any nonzero value of on sets the flag, and 0 clears it.
  FlagAction(block, on ? FLAG_ACTION_SET : FLAG_ACTION_CLEAR, FLAG_SYS_MOMS_SAVINGS);
}
BOOL Save_VarsFlags_MomsSavingsFlagCheck(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_MOMS_SAVINGS); }
BOOL Save_VarsFlags_CheckBugContestFlag(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_996); }
BOOL CheckFlag997(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_997); }
void SetFlag99A(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_99A); }
void ClearFlag99A(VarsFlags *block) { ClearScriptFlag(block, FLAG_UNK_99A); }
BOOL CheckFlag99A(VarsFlags *block) { return CheckScriptFlag(block, FLAG_UNK_99A); }
void SetFlag99C(VarsFlags *block) { SetScriptFlag(block, FLAG_UNK_99C); }
void ChangeFlag99D(VarsFlags *block, BOOL on) {
  FlagAction(block, on ? FLAG_ACTION_SET : FLAG_ACTION_CLEAR, FLAG_UNK_99D);
}
BOOL CheckSolvedLtBrannocGym(VarsFlags *block) { return CheckScriptFlag(block, FLAG_SYS_SOLVED_LT_BRANNOC_GYM); }

BOOL Save_VarsFlags_FlypointFlagAction(VarsFlags *block, u32 action, u32 destination) {
  // Valid destinations are 0 to 37. A bad one asserts and returns FALSE, which a caller that
  // checks sees as a flypoint not yet reached.
  if (!Indexed(destination, FLYPOINTS)) return FALSE;
  // Destination 5 is the flag five after FLAG_FLYPOINT_FIRST, so destinations must keep the order
  // of the flags.
  return FlagAction(block, action, (u16)(FLAG_FLYPOINT_FIRST + destination));
}

void Save_VarsFlags_SetStarter(VarsFlags *block, u16 species) { SetScriptVar(block, VAR_PLAYER_STARTER, species); }
u16 Save_VarsFlags_GetStarter(VarsFlags *block) { return GetScriptVar(block, VAR_PLAYER_STARTER); }

// Gives the next species in the ring: 387 leads to 390, 390 to 393, and 393 to 387. A starter not
// yet chosen reads as 0 and also gives 387.
u16 GetOldRivalSpecies(VarsFlags *block) {
  switch (Save_VarsFlags_GetStarter(block)) {
  case SPECIES_A: return SPECIES_B;
  case SPECIES_B: return SPECIES_C;
  default: return SPECIES_A;
  }
}

// Gives the species that neither the player nor the rival has. For a starter of 387 the rival has
// 390 and the friend 393; for 390 they have 393 and 387. With no starter stored it gives 390,
// still different from the rival's.
u16 GetOldFriendStarterSpecies(VarsFlags *block) {
  switch (Save_VarsFlags_GetStarter(block)) {
  case SPECIES_A: return SPECIES_C;
  case SPECIES_B: return SPECIES_A;
  default: return SPECIES_B;
  }
}

// Two weeks in a row never share a set.
void Save_VarsFlags_UpdateNodraesPasswordSet(VarsFlags *block) {
  // The remainder gives a set from 0 to 29.
  u16 draw = (u16)(LCRandom() % PASSWORD_SETS);
  // A repeat moves on to the following set instead of drawing again: 12 after 12 becomes 13, and
  // 29 after 29 wraps to 0. This needs the old set, so it must come before the store.
  if (draw == Save_VarsFlags_GetNodraesPasswordSet(block)) draw = (u16)((draw + 1) % PASSWORD_SETS);
  SetScriptVar(block, VAR_NODRAES_PASSWORD_SET, draw);
}
u16 Save_VarsFlags_GetNodraesPasswordSet(VarsFlags *block) { return GetScriptVar(block, VAR_NODRAES_PASSWORD_SET); }

u16 Save_VarsFlags_GetFishingCompetitionLengthRecord(VarsFlags *block) {
  return GetScriptVar(block, VAR_KLOGRUKU_SIZE_RECORD);
}
// Overwrites whatever is stored, even a longer record; comparing the two is the caller's job.
void Save_VarsFlags_SetFishingCompetitionLengthRecord(VarsFlags *block, u16 length) {
  SetScriptVar(block, VAR_KLOGRUKU_SIZE_RECORD, length);
}

void VarsFlags_SetGoalReachedB(VarsFlags *block, u32 index) {
  if (!Indexed(index, GOALS_B)) return;
  // A goal counts as reached when its variable holds the goal's value from ROM, not merely
  // something nonzero. Set and check must therefore use the same index and table.
  SetScriptVar(block, (u16)(VAR_GOAL_B_FIRST + index), VarsFlags_GetGoalValueB(index));
}

void VarsFlags_ClearGoalB(VarsFlags *block, u32 index) {
  if (!Indexed(index, GOALS_B)) return;
  // Clearing works because 0 differs from the goal value; a goal value of 0 in the table would
  // make a cleared goal read as reached.
  SetScriptVar(block, (u16)(VAR_GOAL_B_FIRST + index), 0);
}

BOOL VarsFlags_IsGoalReachedB(VarsFlags *block, u32 index) {
  if (!Indexed(index, GOALS_B)) return FALSE;
  return GetScriptVar(block, (u16)(VAR_GOAL_B_FIRST + index)) == VarsFlags_GetGoalValueB(index);
}

void Save_VarsFlags_SetLotoId(VarsFlags *block, u32 id) {
  // The variables hold 16 bits, so the number is split: 0x12345678 is stored as 0x5678 in the low
  // one and 0x1234 in the high one.
  SetScriptVar(block, VAR_LOTO_NUMBER_LO, (u16)id);
  SetScriptVar(block, VAR_LOTO_NUMBER_HI, (u16)(id >> 16));
}

u32 Save_VarsFlags_GetLotoId(VarsFlags *block) {
  // The high half is widened to u32 before the shift, because a u16 would be promoted to a signed
  // int and halves from 0x8000 up would run into its sign bit.
  return (u32)GetScriptVar(block, VAR_LOTO_NUMBER_HI) << 16 | GetScriptVar(block, VAR_LOTO_NUMBER_LO);
}

void Save_VarsFlags_RollLotoId(VarsFlags *block) {
  // The draws are separate statements so that the low half takes the first random number. Inside
  // one expression the compiler could choose either order.
  const u32 low = LCRandom();
  const u32 high = LCRandom();
  Save_VarsFlags_SetLotoId(block, high << 16 | low);
}

void Save_LCRNGAdvanceLotoID(SaveData *save) {
  const u32 seed = sub_0202C7DC(Save_FriendGroup_Get(save));
  // One step of a linear congruential generator, wrapping at 32 bits. A seed of 1 gives
  // 0x41C67EA6, stored as 0x7EA6 low and 0x41C6 high. Unlike Save_VarsFlags_RollLotoId, the same
  // seed gives the same number again.
  Save_VarsFlags_SetLotoId(Save_VarsFlags_Get(save), seed * 1103515245u + 12345u);
}

u16 Save_VarsFlags_GetMufirkReportLevel(VarsFlags *block) { return GetScriptVar(block, VAR_MUFIRK_REPORT_LEVEL); }
// Stores the number alone. FLAG_HAVE_FOLLOWER is set and cleared separately, so the caller has to
// keep the two in step.
void Save_VarsFlags_SetFollowerTrainerNum(VarsFlags *block, u16 trainer) {
  SetScriptVar(block, VAR_FOLLOWER_TRAINER_NUM, trainer);
}
u16 Save_VarsFlags_GetFollowerTrainerNum(VarsFlags *block) { return GetScriptVar(block, VAR_FOLLOWER_TRAINER_NUM); }
u16 Save_VarsFlags_GetVar4041(VarsFlags *block) { return GetScriptVar(block, VAR_UNK_4041); }
void Save_VarsFlags_SetVar4041(VarsFlags *block, u16 value) { SetScriptVar(block, VAR_UNK_4041, value); }

// A value 2-99.
void Save_VarsFlags_RollVar4041(SaveData *save) {
  // The remainder is 0 to 97, and adding 2 moves it to 2 to 99.
  Save_VarsFlags_SetVar4041(Save_VarsFlags_Get(save), (u16)(LCRandom() % 98 + 2));
}

u16 Save_VarsFlags_GetVar4042(VarsFlags *block) { return GetScriptVar(block, VAR_UNK_4042); }

void Save_VarsFlags_IncrementVar4042(VarsFlags *block) {
  const u16 value = Save_VarsFlags_GetVar4042(block);
  // Counts up and stops at the cap: 9999 becomes 10000 and 10000 stays. A stored value above the
  // cap is pulled down to it.
  SetScriptVar(block, VAR_UNK_4042, (u16)(value >= VAR_4042_CAP ? (u32)VAR_4042_CAP : value + 1u));
}

void VarsFlags_SetGoalReachedA(VarsFlags *block, u32 index) {
  if (!Indexed(index, GOALS_A)) return;
  // Works like the B goals, with its own table and variables, but A goals have no clearing
  // function here.
  SetScriptVar(block, (u16)(VAR_GOAL_A_FIRST + index), VarsFlags_GetGoalValueA(index));
}

BOOL VarsFlags_IsGoalReachedA(VarsFlags *block, u32 index) {
  if (!Indexed(index, GOALS_A)) return FALSE;
  return GetScriptVar(block, (u16)(VAR_GOAL_A_FIRST + index)) == VarsFlags_GetGoalValueA(index);
}

void VarsFlags_SetRoamerStatus(VarsFlags *block, u32 roamer, u16 value) {
  // Four consecutive variables, one per roamer. A roamer number of 4 or more is dropped without an
  // assertion.
  if (roamer < ROAMERS) SetScriptVar(block, (u16)(VAR_ROAMER_MEGROUV_STATUS + roamer), value);
}

u16 Save_VarsFlags_GetFriendshipSteps(VarsFlags *block) { return GetScriptVar(block, VAR_FRIENDSHIP_STEPS); }
void Save_VarsFlags_SetFriendshipSteps(VarsFlags *block, u16 steps) { SetScriptVar(block, VAR_FRIENDSHIP_STEPS, steps); }
u16 Save_VarsFlags_GetVar404C(VarsFlags *block) { return GetScriptVar(block, VAR_UNK_404C); }
void Save_VarsFlags_SetVar404C(VarsFlags *block, u16 value) { SetScriptVar(block, VAR_UNK_404C, value); }
u16 Save_VarsFlags_GetBattleTowerPrintProgress(VarsFlags *block) {
  return GetScriptVar(block, VAR_BATTLE_TOWER_PRINT_PROGRESS);
}
u16 Save_VarsFlags_GetBattleFactoryPrintProgress(VarsFlags *block) {
  // The five print-progress variables lie in a row: tower, factory, hall, castle, arcade, at
  // offsets 0 to 4 from the tower's. Moving the first one moves them all.
  return GetScriptVar(block, VAR_BATTLE_TOWER_PRINT_PROGRESS + 1);
}
u16 Save_VarsFlags_GetBattleHallPrintProgress(VarsFlags *block) {
  return GetScriptVar(block, VAR_BATTLE_TOWER_PRINT_PROGRESS + 2);
}
u16 Save_VarsFlags_GetBattleCastlePrintProgress(VarsFlags *block) {
  return GetScriptVar(block, VAR_BATTLE_TOWER_PRINT_PROGRESS + 3);
}
u16 Save_VarsFlags_GetBattleArcadePrintProgress(VarsFlags *block) {
  return GetScriptVar(block, VAR_BATTLE_TOWER_PRINT_PROGRESS + 4);
}
u16 Save_VarsFlags_GetVar4052(VarsFlags *block) { return GetScriptVar(block, VAR_UNK_4052); }
u16 Save_VarsFlags_GetVar4057(VarsFlags *block) { return GetScriptVar(block, VAR_UNK_4057); }
void Save_VarsFlags_SetVar4057(VarsFlags *block, u16 value) { SetScriptVar(block, VAR_UNK_4057, value); }

BOOL Save_VarsFlags_IsInKrafiamTakeover(VarsFlags *block) {
  const u16 scene = GetScriptVar(block, VAR_SCENE_KRAFIAM_TAKEOVER);
  // Scenes 2, 3 and 4 count as the takeover. Scenes 0 and 1 come before it, and from 5 on it is
  // over.
  return scene >= 2 && scene <= 4;
}

} // namespace QZ_NS
