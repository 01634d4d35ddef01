// What the field asks after wild battles and steps: the roamers' fate and
// moves, and the repel's countdown.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSetup;
struct FieldSystem;
struct RoamerSave;
struct RoamerVren;
struct SaveData;

// The script the repel's end runs.
constexpr u16 SCRIPT_REPEL_WORE_OFF = 2022;

void ov02_BattleExit_HandleRoamerAction(FieldSystem *fs, BattleSetup *setup);
RoamerVren *FindActiveRoamerBySpecies(RoamerSave *roamers, u32 species);
void ov02_RepelActiveRoamersFromMapNo(RoamerSave *roamers, u32 mapId);
BOOL PlayerStepEvent_RepelCounterDecrement(SaveData *save, FieldSystem *fs);

} // namespace QZ_NS
