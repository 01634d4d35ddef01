// The end of a lost battle: the player is carried to the last healing
// place, a message on a blank screen waits for a key, and a script there
// goes on; the lighter variant after a lost bug-contest battle. The game
// clear: the hall of fame, the save, the credits and a reset.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgTemplate;
struct FieldSystem;
struct GraphicsBanks;
struct GraphicsModes;
struct TaskManager;
struct WindowTemplate;
struct Party;
struct PlayerProfile;
struct PlayTime;

// What the hall-of-fame registration opens with.
struct RegisterHallOfFameArgs {
  PlayerProfile *profile;
  Party *party;
  PlayTime *playTime;
  u32 gender;
  u32 gameCleared;
};

// The scripts the blackout leaves to: at the home's spawn, elsewhere.
constexpr u16 SCRIPT_BLACKOUT_HOME = 2012, SCRIPT_BLACKOUT_ELSEWHERE = 2013;

// The message screen's window, VRAM banks, display modes and layer 3: from
// the ROM.
extern WindowTemplate sBlackoutWindowTemplate;
extern GraphicsBanks sBlackoutGraphicsBanks;
extern GraphicsModes sBlackoutGraphicsModes;
extern BgTemplate sBlackoutBgTemplate;
// The game clear's save screen: VRAM banks, display modes and layer 3.
extern GraphicsBanks sGameClearSaveBanksConfig;
extern GraphicsModes sGameClearSaveBgModeSet;
extern BgTemplate sGameClearSaveBgTemplate;

void CallTask_Blackout(TaskManager *task);
BOOL Task_Blackout(TaskManager *task);
BOOL Task_BugContestBlackout(TaskManager *task);
void Blackout_DrawMessage(FieldSystem *fs, TaskManager *task);
void CallTask_GameClear(TaskManager *task, u16 skipHallOfFame);
BOOL Task_GameClear(TaskManager *task);
void AddHallOfFameEntry(FieldSystem *fs, BOOL gameClearedBefore);

} // namespace QZ_NS
