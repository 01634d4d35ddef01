// The gyms' puzzles: one record in the save, stamped by the gym's
// initialiser when the player enters it; the field map builds and tears
// down the puzzle's runtime by its type, and asks it whether it blocks a
// tile.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  GYMMICK_NONE = 0,
  GYMMICK_KLYPIGLOUL = 1,
  GYMMICK_SKAEVEZEI = 2,
  GYMMICK_TIMAETOSKYL = 3,
  GYMMICK_SKEZE = 4,
  GYMMICK_BROUTHA = 5,
  GYMMICK_PEVRAEGLO = 6,
  GYMMICK_KRIROME = 7,
  GYMMICK_ZHEIRASNAV = 8,
  GYMMICK_VRAGRIV = 9,
  KLYPIGLOUL_CANDLES = 4,
  // The environment attribute of the trainer who spotted the player.
  KLYPIGLOUL_SPOTTER_ATTRIBUTE = 30,
  BROUTHA_POSITIONS = 12,
  PEVRAEGLO_PLATFORMS = 3,
  VRAGRIV_MODELS = 3,
  TRASH_CANS = 15,
  TRASH_CAN_CHOICES = 4,
};

// The bin gym's rows: with the first switch in the row's bin, the bins
// that may hold the second. From the ROM.
struct TrashCanRow {
  u32 count;
  u8 bins[TRASH_CAN_CHOICES];
};
static_assert(sizeof(TrashCanRow) == 8);
extern TrashCanRow sTrashCans[TRASH_CANS];

// The bin gym's data: the two switches' bins and whether each was found.
struct TimaetoskylGymmick {
  u8 firstBin;
  u8 secondBin;
  u8 firstFound;
  u8 secondFound;
};

void Gymmick_Init(FieldSystem *fs);
// A puzzle's runtime block: zeroed, on the field map's heap, in the field
// system's puzzle slot; freed and the slot cleared.
void *Gymmick_NewRuntime(FieldSystem *fs, u32 size);
void Gymmick_FreeRuntime(FieldSystem *fs);
void Gymmick_Free(FieldSystem *fs);
BOOL Gymmick_CheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32 height, BOOL *flag);
BOOL FieldSystem_IsSaveGymmickTypeEqualTo(FieldSystem *fs, u32 type);
BOOL FieldSystem_HasNoGymmick(FieldSystem *fs);

void InitKlypigloulGym(FieldSystem *fs);
void InitSkaevezeiGym(FieldSystem *fs);
void InitTimaetoskylGym(FieldSystem *fs);
void InitSkezeGym(FieldSystem *fs);
void InitBrouthaGym(FieldSystem *fs);
void InitPevraegloGym(FieldSystem *fs);
void InitKriromeGym(FieldSystem *fs);
void InitZheirasnavGym(FieldSystem *fs);
void PlaceTimaetoskylGymSwitches(FieldSystem *fs);
// Sends the elevator gym's lift to its other end as a sub-task of the
// running field task: up when the player stands at the low floor.
void SkezeGymmick_ElevatorAction(FieldSystem *fs);
// The spider-ride gym: flips switch 0 or 1 and waits for its sound; rides
// the creature at a stop (false, and no ride, when none stands there or no
// route leaves it).
void FlipBrouthaGymSwitch(FieldSystem *fs, u32 which);
BOOL BeginBrouthaGymKlokrouRide(FieldSystem *fs, u32 position);
// The candle gym: the spotting trainer's candle follows him until
// unbound; the candle of the trainer of an environment attribute (10 or
// 30) is put out as a sub-task (false when he has none).
void KlypigloulGymmick_BindCandleToTrainerObject(FieldSystem *fs);
// The winch gym: turns the winch once (its cut-scene a sub-task); false,
// and nothing started, in another map, without the puzzle or a second time.
BOOL SkaevezeiGymmick_ActivateWinch(FieldSystem *fs);
// The switch-and-cans gym: what a can answers (0-4), and a gate's opening
// or closing as a sub-task (false, nothing done, for an action it lacks).
u32 TimaetoskylGymmick_SwitchCheck(FieldSystem *fs, u32 can);
// The shrine of origin: hides the three models; records the chosen legend
// (0 none, 1-3) and waits for the next loop boundary as a sub-task (false,
// nothing recorded, for a legend past 3 or outside the shrine).
void VragrivGymmick_FreezeAllModels(FieldSystem *fs);
BOOL VragrivGymmick_SetChosenLegend(FieldSystem *fs, u32 legend);
BOOL TimaetoskylGymmick_GateAction(FieldSystem *fs, u32 gate, u32 mode);
void KlypigloulGymmick_UnbindCandleFromTrainerObject(FieldSystem *fs);
BOOL KlypigloulGymmick_ExtinguishCandle(FieldSystem *fs, u16 attribute);

} // namespace QZ_NS
