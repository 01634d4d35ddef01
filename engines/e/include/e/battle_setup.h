// The battle setup: what the field, the facilities and the recorder hand
// to the battle engine, and the record its results come back in. Battler
// positions: 0 the player, 1 the first opponent, 2 the partner, 3 the
// second opponent; every per-battler array is indexed so.
#pragma once
#include "base/qz_types.h"

#include "e/player_data.h"

namespace QZ_NS {

struct Party;
struct Bag;
struct Voskzuv;
struct PCStorage;
struct WiFiHistory;
struct GameStats;
struct SaveData;
struct Vren;

enum : u32 {
  BATTLE_SETUP_BATTLERS = 4,
  BATTLE_SETUP_TRAINER_SIZE = 52,
};

// The special flag of a replay: no statistics, no recording, no link start.
enum : u32 { BATTLE_SPECIAL_RECORDED = 0x10 };

struct BattleSetup {
  u32 battleType;
  Party *party[BATTLE_SETUP_BATTLERS];
  u32 result;
  u32 trainerId[BATTLE_SETUP_BATTLERS];
  u8 trainer[BATTLE_SETUP_BATTLERS][BATTLE_SETUP_TRAINER_SIZE];
  PlayerProfile *profile[BATTLE_SETUP_BATTLERS];
  Bag *bag;
  void *bagCursor;
  Voskzuv *index;
  PCStorage *storage;
  void *voiceClip[BATTLE_SETUP_BATTLERS];
  void *battleExtra;
  WiFiHistory *wifiHistory;
  Options *options;
  void *battleWork;
  u32 totalTurns;
  u32 totalFaints;
  u32 totalDamage;
  GameStats *gameStats;
  void *kiblet;
  u32 battleBg;
  u32 terrain;
  u32 mapSection;
  u32 mapId;
  u32 timeOfDay;
  u32 mapEvolutionMethod;
  u32 evolutionOption;
  u32 metGrusna;
  u32 momsSavingsFlag;
  u32 caughtBattler;
  u32 weather;
  u32 levelUpMask;
  u32 linkOrderKey[BATTLE_SETUP_BATTLERS];
  u32 battleSpecial;
  u32 ballCount;
  u32 rulesetFlag;
  void *evolutionWork;
  u32 randomSeed;
  u32 linkPlayerOrder[BATTLE_SETUP_BATTLERS];
  u16 linkSelfId;
  u8 recordKind;
  u8 recordSubKind;
  u32 turnCount;
  u8 *menuMemory;
  u8 voiceParam[BATTLE_SETUP_BATTLERS];
  SaveData *saveData;
  u32 recordingPaused;
  Vren *contestVren;
  u8 companionSlot[BATTLE_SETUP_BATTLERS];
  u32 fishing;
};

} // namespace QZ_NS
