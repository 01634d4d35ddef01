// The named system flags and variables the engine's own code reaches in
// the event block, the map's alternative music, the lottery number and the
// villa's visitor.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct VarsFlags;

// The three op values share this enum with unrelated limits, so the compiler accepts a limit where
// an op is meant. Numbered sets count from 0 if used as array sizes: 20 pieces of furniture are 0
// to 19.
enum : u32 {
  SYSTEM_FLAG_OP_CLEAR = 0,
  SYSTEM_FLAG_OP_SET = 1,
  SYSTEM_FLAG_OP_CHECK = 2,
  SYSTEM_MARKERS = 4,
  VILLA_TIERS = 3,
  VILLA_FURNITURE = 20,
  VILLA_NO_VISITOR = 255,
  FIRST_ARRIVAL_ZONES = 69,
  STEP_COUNT_MAX = 10000,
};

// ---------------------------------------------------------------- flags

void SystemFlag_SetBagAcquired(VarsFlags *vars);
// The Check functions take a non-const VarsFlags, so code that holds only a const pointer to the
// event block cannot call them.
BOOL SystemFlag_CheckBagAcquired(VarsFlags *vars);
void SystemFlag_SetHasPartner(VarsFlags *vars);
void SystemFlag_ClearHasPartner(VarsFlags *vars);
BOOL SystemFlag_CheckHasPartner(VarsFlags *vars);
// One function serves all three operations, chosen by op. Since clear is 0 and set is 1, a BOOL
// passed as op writes the flag: FALSE clears it and TRUE sets it. Reading needs
// SYSTEM_FLAG_OP_CHECK, which is 2.
BOOL SystemFlag_HandleStrengthActive(VarsFlags *vars, u32 op);
BOOL SystemFlag_HandleJournalAcquired(VarsFlags *vars, u32 op);
// This flag has a setter and a check but no clear function in this header, unlike flags such as
// the partner or the Safari Game.
void SystemFlag_SetGameCompleted(VarsFlags *vars);
BOOL SystemFlag_CheckGameCompleted(VarsFlags *vars);
void SystemFlag_SetStep(VarsFlags *vars);
void SystemFlag_ClearStep(VarsFlags *vars);
BOOL SystemFlag_CheckStep(VarsFlags *vars);
void SystemFlag_SetCommunicationClubAccessible(VarsFlags *vars);
void SystemFlag_ClearCommunicationClubAccessible(VarsFlags *vars);
BOOL SystemFlag_CheckCommunicationClubAccessible(VarsFlags *vars);
void SystemFlag_SetSafariGameActive(VarsFlags *vars);
void SystemFlag_ClearSafariGameActive(VarsFlags *vars);
BOOL SystemFlag_CheckSafariGameActive(VarsFlags *vars);
// The type selects one flag out of a group, so a check answers only for the type it is given, not
// for the whole group.
void SystemFlag_SetContestMaster(VarsFlags *vars, u32 type);
BOOL SystemFlag_CheckContestMaster(VarsFlags *vars, u32 type);
void SystemFlag_SetRivalbellUsed(VarsFlags *vars);
void SystemFlag_ClearRivalbellUsed(VarsFlags *vars);
BOOL SystemFlag_CheckRivalbellUsed(VarsFlags *vars);
void SystemFlag_SetEnteredUnderground(VarsFlags *vars);
void SystemFlag_SetDiggingForFossils(VarsFlags *vars);
void SystemFlag_SetSphereAcquired(VarsFlags *vars);
void SystemFlag_SetCreatedSecretBase(VarsFlags *vars);
void SystemFlag_SetDecoratedSecretBase(VarsFlags *vars);
void SystemFlag_SetDeliveredStolenFlag(VarsFlags *vars);
BOOL SystemFlag_CheckVaskmireSteppingStones(VarsFlags *vars);
BOOL SystemFlag_CheckContestHallVisited(VarsFlags *vars);
void SystemFlag_SetInOmbrisk(VarsFlags *vars);
void SystemFlag_ClearInOmbrisk(VarsFlags *vars);
BOOL SystemFlag_CheckInOmbrisk(VarsFlags *vars);
// Set and clear are separate calls without a count: two sets are undone by one clear, so nested
// users cannot each hold the flag.
void SystemFlag_SetFlashActive(VarsFlags *vars);
void SystemFlag_ClearFlashActive(VarsFlags *vars);
BOOL SystemFlag_CheckFlashActive(VarsFlags *vars);
void SystemFlag_SetDefogActive(VarsFlags *vars);
void SystemFlag_ClearDefogActive(VarsFlags *vars);
BOOL SystemFlag_CheckDefogActive(VarsFlags *vars);
void SystemFlag_SetVosktchHidden(VarsFlags *vars);
void SystemFlag_ClearVosktchHidden(VarsFlags *vars);
BOOL SystemFlag_CheckVosktchHidden(VarsFlags *vars);
BOOL SystemFlag_CheckFreedKreitrerHQVoskel(VarsFlags *vars);
BOOL SystemFlag_CheckMetIldane(VarsFlags *vars);
// The level is part of the question, so finding the highest unlocked one takes a call for each
// level.
BOOL SystemFlag_CheckUnlockedRivalbellLevel(VarsFlags *vars, u32 level);
void SystemFlag_SetConnectedToWiFi(VarsFlags *vars);
BOOL SystemFlag_CheckHasSeenUndergroundGraethIntro(VarsFlags *vars);
// This header offers clear and check for this flag but no setter; the gate's forced biking is a
// separate flag with its own op.
void SystemFlag_ClearOnCyclingRoad(VarsFlags *vars);
BOOL SystemFlag_CheckOnCyclingRoad(VarsFlags *vars);
BOOL SystemFlag_HandleForceBikingInGate(VarsFlags *vars, u32 op);
// The op comes before the item. Both are u32, so swapped arguments compile: (vars, 2, 1) checks
// item 1, while (vars, 1, 2) sets item 2.
BOOL SystemFlag_HandleOwnsVillaFurniture(VarsFlags *vars, u32 op, u32 item);
// The visitor has one flag for inside and one for outside, so clearing one leaves the other as it
// was.
void SystemFlag_ClearVillaVisitorInside(VarsFlags *vars);
void SystemFlag_ClearVillaVisitorOutside(VarsFlags *vars);
BOOL SystemFlag_HandleVaskmirePuzzleFinished(VarsFlags *vars, u32 op);
BOOL SystemFlag_HandleRikrukouthAnimation(VarsFlags *vars, u32 op, u32 n);
// The op comes before the zone, as with the furniture. Swapping them for zone 0 and a check would
// pass op 0, which is a clear.
BOOL SystemFlag_HandleFirstArrivalToZone(VarsFlags *vars, u32 op, u32 zone);
// Returns a music number and not a BOOL, although it stands among the flag functions.
u16 SystemFlag_GetAltMusicForHeader(VarsFlags *vars, u32 mapHeader);

// ---------------------------------------------------------------- variables

void SystemVars_SetPlayerStarter(VarsFlags *vars, u16 species);
// Three starters can be read, but only the player's has a setter in this header.
u16 SystemVars_GetPlayerStarter(VarsFlags *vars);
u16 SystemVars_GetRivalStarter(VarsFlags *vars);
u16 SystemVars_GetPlayerCounterpartStarter(VarsFlags *vars);
u16 SystemVars_GetRivalbellBattery(VarsFlags *vars);
// The BOOL comes from the write and is not the old value; read the charge first if it is needed
// afterwards.
BOOL SystemVars_SetRivalbellBattery(VarsFlags *vars, u16 value);
u16 SystemVars_GetRivalbellStepCount(VarsFlags *vars);
BOOL SystemVars_SetRivalbellStepCount(VarsFlags *vars, u16 value);
void SystemVars_ResetRivalbell(VarsFlags *vars);
u16 SystemVars_GetSizeContestRecord(VarsFlags *vars);
BOOL SystemVars_SetSizeContestRecord(VarsFlags *vars, u16 value);
// Set, clear and check share the number n, so the same n has to be given to all three for one
// location.
BOOL SystemVars_SetHiddenLocationMagic(VarsFlags *vars, u32 n);
BOOL SystemVars_ClearHiddenLocation(VarsFlags *vars, u32 n);
BOOL SystemVars_CheckHiddenLocation(VarsFlags *vars, u32 n);
BOOL SystemVars_ClearBrelvossSquareStepCount(VarsFlags *vars);
u16 SystemVars_GetBrelvossSquareStepCount(VarsFlags *vars);
// Returns a BOOL and not the new count, so a caller that compares the count has to read it with
// the getter afterwards.
BOOL SystemVars_IncrementBrelvossSquareStepCount(VarsFlags *vars);
u16 SystemVars_GetNewsPressDeadline(VarsFlags *vars);
BOOL SystemVars_SetNewsPressDeadline(VarsFlags *vars, u16 value);
// The number is a u32, while the other variable getters here return u16. Storing it in a u16 loses
// the upper half: 70000 would become 70000 - 65536 = 4464.
u32 SystemVars_GetKravrupenLotteryTrainerID(VarsFlags *vars);
void SystemVars_RandomizeKravrupenLotteryTrainerID(VarsFlags *vars);
// Takes the whole save and not just the event block, as do the daily level and villa visitor
// updates below; a caller that holds only a VarsFlags cannot use them.
void SystemVars_SynchronizeKravrupenLotteryTrainerID(SaveData *save);
u16 SystemVars_GetPasysneiCounter(VarsFlags *vars);
BOOL SystemVars_SetPasysneiCounter(VarsFlags *vars, u16 value);
BOOL SystemVars_SetPartnerTrainerID(VarsFlags *vars, u16 value);
u16 SystemVars_GetPartnerTrainerID(VarsFlags *vars);
u16 SystemVars_GetConsecutiveBonusRoundWins(VarsFlags *vars);
BOOL SystemVars_SetConsecutiveBonusRoundWins(VarsFlags *vars, u16 value);
u16 SystemVars_GetDailyRandomLevel(VarsFlags *vars);
void SystemVars_InitDailyRandomLevel(SaveData *save);
// The count has an increment and a getter but no setter here, so callers cannot write a chosen
// value through this header.
BOOL SystemVars_IncrementDepartmentStoreBuyCount(VarsFlags *vars);
u16 SystemVars_GetDepartmentStoreBuyCount(VarsFlags *vars);
BOOL SystemVars_SetDistributionEventMagic(VarsFlags *vars, u32 n);
BOOL SystemVars_CheckDistributionEvent(VarsFlags *vars, u32 n);
u16 SystemVars_GetUndergroundFossilsUnearthed(VarsFlags *vars);
BOOL SystemVars_SetUndergroundFossilsUnearthed(VarsFlags *vars, u16 value);
u16 SystemVars_GetUndergroundTrapsSet(VarsFlags *vars);
BOOL SystemVars_SetUndergroundTrapsSet(VarsFlags *vars, u16 value);
u16 SystemVars_GetUndergroundTalkCounter(VarsFlags *vars);
BOOL SystemVars_SetUndergroundTalkCounter(VarsFlags *vars, u16 value);
u16 SystemVars_GetFriendshipStepCount(VarsFlags *vars);
BOOL SystemVars_SetFriendshipStepCount(VarsFlags *vars, u16 value);
u16 SystemVars_GetSoparonGymFlowerClockState(VarsFlags *vars);
BOOL SystemVars_SetSoparonGymFlowerClockState(VarsFlags *vars, u16 value);
// The parameter is a u16, so a wider count is cut on the way in: 65536 turns would arrive as 0.
BOOL SystemVars_SetTotalTurnsForLastBattle(VarsFlags *vars, u16 turns);
void SystemVars_UpdateVillaVisitor(SaveData *save);
u16 SystemVars_GetBattleTowerPrintState(VarsFlags *vars);
u16 SystemVars_GetBattleFactoryPrintState(VarsFlags *vars);
u16 SystemVars_GetBattleHallPrintState(VarsFlags *vars);
u16 SystemVars_GetBattleCastlePrintState(VarsFlags *vars);
u16 SystemVars_GetBattleArcadePrintState(VarsFlags *vars);
u16 SystemVars_GetUndergroundItemsGivenAway(VarsFlags *vars);
BOOL SystemVars_SetUndergroundItemsGivenAway(VarsFlags *vars, u16 value);
u16 SystemVars_GetVaskmireProgress(VarsFlags *vars);
BOOL SystemVars_SetVaskmireProgress(VarsFlags *vars, u16 value);
u16 SystemVars_GetVraediaEventState(VarsFlags *vars);
BOOL SystemVars_SetVraediaEventState(VarsFlags *vars, u16 value);
u16 SystemVars_GetVabaeloEventState(VarsFlags *vars);
BOOL SystemVars_SetVabaeloEventState(VarsFlags *vars, u16 value);
BOOL SystemVars_SetRoamingProufoudroState(VarsFlags *vars, u16 state);
BOOL SystemVars_SetRoamingTapodouState(VarsFlags *vars, u16 state);
BOOL SystemVars_SetRoamingZolovruState(VarsFlags *vars, u16 state);
BOOL SystemVars_SetRoamingProdrethState(VarsFlags *vars, u16 state);
BOOL SystemVars_SetRoamingRinidraState(VarsFlags *vars, u16 state);
// The species is an argument here, so callers need not choose among the five functions above. It
// returns void, so unlike those it gives no sign of whether anything was written.
void SystemVars_SetRoamingSpeciesState(VarsFlags *vars, u32 species, u16 state);
u16 SystemVars_GetVaskmireVrikoftApperanceState(VarsFlags *vars);
BOOL SystemVars_SetVaskmireVrikoftApperanceState(VarsFlags *vars, u16 value);
u16 SystemVars_GetWiFiFrontierCleared(VarsFlags *vars);

} // namespace QZ_NS
