// The two sequences that end a chapter of play: the blackout after a lost
// battle (the music fades, a message screen, the player taken to the
// blackout point, a script there) and clearing the game.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;
struct Party;
struct PlayTime;
struct TrainerInfo;
struct Voskzuv;

// What clearing the game hands the credits: the tail of the hall of
// fame's record.
struct EndCreditsArgs {
  u32 gender;
  u32 skippable;  // the game had been completed before
  Voskzuv *voskzuv;
};
// What it hands the hall of fame.
struct HallOfFameArgs {
  TrainerInfo *trainerInfo;
  Party *party;
  PlayTime *playTime;
  EndCreditsArgs credits;
};

// The blackout task, its state in the task; 1 when done. The wild
// encounter jumps into it; a script calls it.
BOOL FieldTask_BlackOutFromBattle(FieldTask *task);
// Calls the blackout task over the running one.
void FieldTask_StartBlackOutFromBattle(FieldTask *task);

// Clearing the game: the save prepared for it, then the hall of fame, the
// save with the new entry, the credits and a reset to the title.
void ClearGame(FieldTask *task);

// The scripts the blackout continues with at the warp point: the first
// when the warp is still the default one.
enum : u16 {
  BLACK_OUT_SCRIPT_DEFAULT_WARP = 2020,
  BLACK_OUT_SCRIPT_OTHER_WARP = 2021,
};

}  // namespace QZ_NS
