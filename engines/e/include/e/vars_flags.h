// The story's flags and variables by name: the primitives over block 4's
// raw access, one accessor per flag or variable the field reads, and the
// small rules that compute a variable's value.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Gives the field one call per story fact, so callers name the fact and not its number. Flags and
// variables are both kept behind the VarsFlags block that nearly every call takes first. The
// primitives accept a raw number; the accessors after them settle the number themselves, some from
// an index, puzzle or destination the caller passes. Two of the rolls take the whole SaveData in
// place of the block.
struct SaveData;
struct VarsFlags;

// Flag and variable numbers are both plain u16 values, so the compiler can't catch one passed
// where the other belongs. The ranges tell them apart: flags here run from 0x6A to 0x9B0,
// variables from 0x4030 to 0x4077. A number is the key to saved state, so changing one makes
// existing saves answer with a different flag.
enum : u16 {
  FLAG_GOT_STARTER = 0x6A,
  FLAG_GOT_VOSKZUV = 0x6B,
  FLAG_WATCHED_CATCHING_TUTORIAL = 0x9A,
  FLAG_GOT_VOSKGEAR = 0x9C,
  FLAG_KRAFIAM_HIDEOUT_CLEARED = 0xCA,
  FLAG_ZOMASAV_MEET = 0xF9,
  FLAG_GOT_BAG = 0x11B,
  FLAG_UNK_960 = 0x960,
  FLAG_HAVE_FOLLOWER = 0x961,
  FLAG_STRENGTH_ACTIVE = 0x962,
  FLAG_GAME_CLEAR = 0x964,
  FLAG_SYS_STEP_TAKEN = 0x965,
  FLAG_UNK_966 = 0x966,
  FLAG_SYS_SAFARI = 0x967,
  FLAG_SYS_KRAFIAM_COSTUME = 0x969,
  FLAG_UNK_96A = 0x96A,
  // Read through an index by CheckFlag96BByIndex. Five numbers, 0x96B to 0x96F, come before the
  // next named flag at 0x970.
  FLAG_UNK_96B = 0x96B,
  FLAG_UNK_970 = 0x970,
  FLAG_SYS_OSKABEL = 0x971,
  FLAG_UNK_972 = 0x972,
  FLAG_SYS_FLASH = 0x973,
  FLAG_SYS_DEFOG = 0x974,
  FLAG_UNK_975 = 0x975,
  FLAG_SYS_MET_GRUSNA = 0x976,
  // Reached by puzzle number. Four numbers, 0x977 to 0x97A, come before 0x97B, which is a separate
  // flag.
  FLAG_SYS_FLIPRI_PUZZLE_GLOPRUX = 0x977,
  FLAG_UNK_97B = 0x97B,
  FLAG_SYS_SKAEVEZEI_WATERFALL_DISABLE = 0x981,
  FLAG_UNK_982 = 0x982,
  FLAG_SYS_MOMS_SAVINGS = 0x986,
  FLAG_UNK_996 = 0x996,
  FLAG_UNK_997 = 0x997,
  FLAG_UNK_99A = 0x99A,
  FLAG_UNK_99C = 0x99C,
  FLAG_UNK_99D = 0x99D,
  FLAG_SYS_SOLVED_LT_BRANNOC_GYM = 0x9A6,
  // A base, not a lone flag: Save_VarsFlags_FlypointFlagAction takes a destination besides the
  // action.
  FLAG_FLYPOINT_FIRST = 0x9B0,
};

enum : u16 {
  VAR_PLAYER_STARTER = 0x4030,
  VAR_NODRAES_PASSWORD_SET = 0x4033,
  VAR_KLOGRUKU_SIZE_RECORD = 0x4035,
  // Six variables, 0x4036 to 0x403B, fit between this one and the loto number; a longer run of
  // goals would write over the low half of that number.
  VAR_GOAL_B_FIRST = 0x4036,
  // The loto id is a u32 and a variable holds 16 bits, so it takes this pair. For example, id
  // 0x00012345 is 0x2345 here and 0x0001 in the high half. Writing one half alone leaves a mixed
  // id.
  VAR_LOTO_NUMBER_LO = 0x403C,
  VAR_LOTO_NUMBER_HI = 0x403D,
  VAR_MUFIRK_REPORT_LEVEL = 0x403E,
  VAR_FOLLOWER_TRAINER_NUM = 0x403F,
  VAR_UNK_4041 = 0x4041,
  VAR_UNK_4042 = 0x4042,
  // Two variables, 0x4043 and 0x4044, fit before the roamer status at 0x4045.
  VAR_GOAL_A_FIRST = 0x4043,
  VAR_ROAMER_MEGROUV_STATUS = 0x4045,
  VAR_FRIENDSHIP_STEPS = 0x404B,
  VAR_UNK_404C = 0x404C,
  // Five facilities have a print progress getter below, and five numbers, 0x404D to 0x4051, come
  // before VAR_UNK_4052; this is the one with a name.
  VAR_BATTLE_TOWER_PRINT_PROGRESS = 0x404D,
  VAR_UNK_4052 = 0x4052,
  VAR_UNK_4057 = 0x4057,
  VAR_SCENE_KRAFIAM_TAKEOVER = 0x4077,
};

// Flag actions: 0 clears, 1 sets, 2 tests.
enum : u32 { FLAG_ACTION_CLEAR = 0, FLAG_ACTION_SET = 1, FLAG_ACTION_CHECK = 2 };

// The primitives.
void SetScriptFlag(VarsFlags *block, u16 flag);
void ClearScriptFlag(VarsFlags *block, u16 flag);
BOOL CheckScriptFlag(VarsFlags *block, u16 flag);
// Folds set, clear and test into one call chosen by action, which lets accessors such as
// StrengthFlagAction offer all three through a single entry. The BOOL carries the flag's state for
// FLAG_ACTION_CHECK.
BOOL FlagAction(VarsFlags *block, u32 action, u16 flag);
BOOL SetScriptVar(VarsFlags *block, u16 var, u16 value);
// The u16 is the whole answer, so a failed read could not be told from a stored value;
// SetScriptVar has a BOOL beside the value it takes.
u16 GetScriptVar(VarsFlags *block, u16 var);
u16 GetOverriddenMapMusic(VarsFlags *block, u32 map);
// Takes no block, so the goal value depends on the index and not on the save passed around by the
// other goal calls.
u16 VarsFlags_GetGoalValueA(u32 index);
u16 VarsFlags_GetGoalValueB(u32 index);

// The named flags.
BOOL CheckGotStarter(VarsFlags *block);
BOOL CheckGotVoskzuv(VarsFlags *block);
BOOL CheckUnlockedVoskBallsInMarts(VarsFlags *block);
BOOL CheckGotVoskgear(VarsFlags *block);
BOOL CheckKrafiamHideoutCleared(VarsFlags *block);
BOOL CheckBattledZomasav(VarsFlags *block);
BOOL CheckGotMenuIconI(VarsFlags *block, u32 icon);
void SetFlag960(VarsFlags *block);
BOOL CheckFlag960(VarsFlags *block);
void Save_VarsFlags_SetHaveFollowerFlag(VarsFlags *block);
void Save_VarsFlags_ClearHaveFollowerFlag(VarsFlags *block);
BOOL Save_VarsFlags_CheckHaveFollower(VarsFlags *block);
BOOL StrengthFlagAction(VarsFlags *block, u32 action);
void SetGameClearFlag(VarsFlags *block);
BOOL CheckGameClearFlag(VarsFlags *block);
void Save_VarsFlags_SetStepTakenFlag(VarsFlags *block);
void Save_VarsFlags_ClearStepTakenFlag(VarsFlags *block);
BOOL Save_VarsFlags_CheckStepTakenFlag(VarsFlags *block);
void SetFlag966(VarsFlags *block);
void ClearFlag966(VarsFlags *block);
BOOL CheckFlag966(VarsFlags *block);
void Save_VarsFlags_SetSafariSysFlag(VarsFlags *block);
void Save_VarsFlags_ClearSafariSysFlag(VarsFlags *block);
BOOL Save_VarsFlags_CheckSafariSysFlag(VarsFlags *block);
void Save_VarsFlags_SetKrafiamCostumeFlag(VarsFlags *block);
void Save_VarsFlags_ClearKrafiamCostumeFlag(VarsFlags *block);
BOOL Save_VarsFlags_CheckKrafiamCostumeFlag(VarsFlags *block);
BOOL CheckFlag96A(VarsFlags *block);
BOOL CheckFlag96BByIndex(VarsFlags *block, u32 index);
void SetFlag970(VarsFlags *block);
void Save_VarsFlags_SetOskabelSysFlag(VarsFlags *block);
void Save_VarsFlags_ClearOskabelSysFlag(VarsFlags *block);
BOOL Save_VarsFlags_CheckOskabelSysFlag(VarsFlags *block);
void ClearFlag972(VarsFlags *block);
void SysFlagFlashSet(VarsFlags *block);
void SysFlagFlashClear(VarsFlags *block);
BOOL SysFlagFlashCheck(VarsFlags *block);
void SysFlagDefogSet(VarsFlags *block);
void SysFlagDefogClear(VarsFlags *block);
BOOL SysFlagDefogCheck(VarsFlags *block);
void SetFlag975(VarsFlags *block);
void ClearFlag975(VarsFlags *block);
BOOL CheckMetGrusna(VarsFlags *block);
void Save_VarsFlags_SetFlipriPuzzleFlag(VarsFlags *block, u32 puzzle);
BOOL Save_VarsFlags_CheckFlipriPuzzleFlag(VarsFlags *block, u32 puzzle);
BOOL EventFlagCheck_RematchGroup(VarsFlags *block, u32 group);
BOOL CheckDisabledSkaevezeiWaterfall(VarsFlags *block);
BOOL CheckFlag982(VarsFlags *block);
// The second argument is a BOOL and not a FLAG_ACTION value. Clear and set happen to agree with
// FALSE and TRUE, but passing FLAG_ACTION_CHECK, which is 2, is no test: nothing is returned, and
// the check below does that. ChangeFlag99D takes the same kind of argument.
void Save_VarsFlags_MomsSavingsFlagAction(VarsFlags *block, BOOL on);
BOOL Save_VarsFlags_MomsSavingsFlagCheck(VarsFlags *block);
BOOL Save_VarsFlags_CheckBugContestFlag(VarsFlags *block);
BOOL CheckFlag997(VarsFlags *block);
void SetFlag99A(VarsFlags *block);
void ClearFlag99A(VarsFlags *block);
BOOL CheckFlag99A(VarsFlags *block);
void SetFlag99C(VarsFlags *block);
void ChangeFlag99D(VarsFlags *block, BOOL on);
BOOL CheckSolvedLtBrannocGym(VarsFlags *block);
BOOL Save_VarsFlags_FlypointFlagAction(VarsFlags *block, u32 action, u32 destination);

// The named variables and their rules.
void Save_VarsFlags_SetStarter(VarsFlags *block, u16 species);
u16 Save_VarsFlags_GetStarter(VarsFlags *block);
// Has no setter here, and neither does the friend's species below; each is worked out from the
// block, where VAR_PLAYER_STARTER is the one starter variable named.
u16 GetOldRivalSpecies(VarsFlags *block);
u16 GetOldFriendStarterSpecies(VarsFlags *block);
// Takes no value from the caller, who reads the result back with the getter below.
void Save_VarsFlags_UpdateNodraesPasswordSet(VarsFlags *block);
u16 Save_VarsFlags_GetNodraesPasswordSet(VarsFlags *block);
u16 Save_VarsFlags_GetFishingCompetitionLengthRecord(VarsFlags *block);
void Save_VarsFlags_SetFishingCompetitionLengthRecord(VarsFlags *block, u16 length);
void VarsFlags_SetGoalReachedB(VarsFlags *block, u32 index);
void VarsFlags_ClearGoalB(VarsFlags *block, u32 index);
BOOL VarsFlags_IsGoalReachedB(VarsFlags *block, u32 index);
void Save_VarsFlags_SetLotoId(VarsFlags *block, u32 id);
u32 Save_VarsFlags_GetLotoId(VarsFlags *block);
void Save_VarsFlags_RollLotoId(VarsFlags *block);
// Needs the SaveData and not just its flags block, unlike Save_VarsFlags_RollLotoId;
// Save_VarsFlags_RollVar4041 does too.
void Save_LCRNGAdvanceLotoID(SaveData *save);
u16 Save_VarsFlags_GetMufirkReportLevel(VarsFlags *block);
void Save_VarsFlags_SetFollowerTrainerNum(VarsFlags *block, u16 trainer);
u16 Save_VarsFlags_GetFollowerTrainerNum(VarsFlags *block);
u16 Save_VarsFlags_GetVar4041(VarsFlags *block);
void Save_VarsFlags_SetVar4041(VarsFlags *block, u16 value);
void Save_VarsFlags_RollVar4041(SaveData *save);
u16 Save_VarsFlags_GetVar4042(VarsFlags *block);
void Save_VarsFlags_IncrementVar4042(VarsFlags *block);
void VarsFlags_SetGoalReachedA(VarsFlags *block, u32 index);
BOOL VarsFlags_IsGoalReachedA(VarsFlags *block, u32 index);
void VarsFlags_SetRoamerStatus(VarsFlags *block, u32 roamer, u16 value);
u16 Save_VarsFlags_GetFriendshipSteps(VarsFlags *block);
void Save_VarsFlags_SetFriendshipSteps(VarsFlags *block, u16 steps);
u16 Save_VarsFlags_GetVar404C(VarsFlags *block);
void Save_VarsFlags_SetVar404C(VarsFlags *block, u16 value);
u16 Save_VarsFlags_GetBattleTowerPrintProgress(VarsFlags *block);
u16 Save_VarsFlags_GetBattleFactoryPrintProgress(VarsFlags *block);
u16 Save_VarsFlags_GetBattleHallPrintProgress(VarsFlags *block);
u16 Save_VarsFlags_GetBattleCastlePrintProgress(VarsFlags *block);
u16 Save_VarsFlags_GetBattleArcadePrintProgress(VarsFlags *block);
u16 Save_VarsFlags_GetVar4052(VarsFlags *block);
u16 Save_VarsFlags_GetVar4057(VarsFlags *block);
void Save_VarsFlags_SetVar4057(VarsFlags *block, u16 value);
BOOL Save_VarsFlags_IsInKrafiamTakeover(VarsFlags *block);

} // namespace QZ_NS
