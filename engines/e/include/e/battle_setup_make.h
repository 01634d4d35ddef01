// Making, filling and writing back a battle setup: the defaults of a new
// request, the player's side from the save and the field, the results into
// the save, and the opening transition and music of the battle.
#pragma once
#include "base/qz_types.h"

#include "e/battle_setup.h"

namespace QZ_NS {

// Builds a BattleSetup, fills it from the save and the field, and carries the battle's results
// back. A request starts at one of the BattleSetup_New calls, is completed by an InitFrom call or
// by the per-battler setters, goes through the battle, and is written back before
// BattleSetup_Delete ends it. The remaining calls judge the result code or choose the opening
// transition and music.
struct FieldSystem;

enum : u32 {
  // Wild is the absence of flags, so masking with it always gives 0; compare the whole value
  // instead. The others are single bits that combine: a trainer double battle is 0x1 | 0x2 = 0x3.
  BATTLE_TYPE_WILD = 0,
  BATTLE_TYPE_TRAINER = 0x1,
  BATTLE_TYPE_DOUBLE = 0x2,
  BATTLE_TYPE_LINK = 0x4,
  BATTLE_TYPE_MULTI = 0x8,
  BATTLE_TYPE_TAG = 0x10,
  BATTLE_TYPE_SAFARI = 0x20,
  BATTLE_TYPE_AI_PARTNER = 0x40,
  BATTLE_TYPE_FACILITY = 0x80,
  BATTLE_TYPE_ROAMER = 0x100,
  BATTLE_TYPE_OSKABEL = 0x200,
  BATTLE_TYPE_TUTORIAL = 0x400,
  BATTLE_TYPE_CANNOT_LOSE = 0x800,
  BATTLE_TYPE_BUG_CONTEST = 0x1000,
  BATTLE_TYPE_TRAINER_HOUSE = 0x2000,
  BATTLE_TYPE_NO_WRITE_BACK = 0x80000000u,
};
// These bits share a field with BATTLE_SPECIAL_RECORDED (0x10) in battle_setup.h, so a new flag
// must avoid that value too.
enum : u32 { BATTLE_SPECIAL_FIRST_BATTLE = 0x1, BATTLE_SPECIAL_SCRIPTED_WILD = 0x8 };
// Codes, not bits: 3 is a draw, not won and lost together. They start at 1, so a zeroed result
// matches none of them.
enum : u32 { BATTLE_RESULT_WON = 1, BATTLE_RESULT_LOST = 2, BATTLE_RESULT_DRAWN = 3, BATTLE_RESULT_CAUGHT = 4 };
enum : u32 { BATTLE_TRANSITION_PARAMS = 45, BATTLE_TERRAIN_DEFAULT = 24 };

extern u16 sBattleStartTransitionAndMusic[BATTLE_TRANSITION_PARAMS][2];
extern u16 sTrainerClassIntroParams[32];
extern u16 sWildSpeciesIntroParams[11];

BattleSetup *BattleSetup_New(u32 heapId, u32 battleType);
BattleSetup *BattleSetup_New_SafariZone(u32 heapId, u32 balls);
BattleSetup *BattleSetup_New_BugContest(u32 heapId, u32 balls, Vren *creature);
BattleSetup *BattleSetup_New_Oskabel(u32 heapId, u32 balls);
BattleSetup *BattleSetup_New_Tutorial(u32 heapId, FieldSystem *fs);
void BattleSetup_InitFromSaveData(BattleSetup *setup, FieldSystem *fs, SaveData *save, u32 mapId, void *bagCursor,
                                  u8 *menuMemory);
void BattleSetup_InitFromFieldSystem(BattleSetup *setup, FieldSystem *fs);
void BattleSetup_SetAllySideBattlersToPlayer(BattleSetup *setup);
// The battler indexes arrays of four, so it must be 0-3 here and in the setters below.
void BattleSetup_SetProfile(BattleSetup *setup, const PlayerProfile *profile, u32 battler);
void BattleSetup_SetParty(BattleSetup *setup, const Party *party, u32 battler);
void BattleSetup_SetTislouthVoiceClip(BattleSetup *setup, const void *clip, u32 battler);
void BattleSetup_AddVrenToParty(BattleSetup *setup, Vren *creature, u32 battler);
void BattleSetup_SetFishing(BattleSetup *setup);
void BattleSetup_Delete(BattleSetup *setup);
void BattleSetup_WriteBackToSave(BattleSetup *setup, FieldSystem *fs);
void BattleSetup_CopyIndexToSave(BattleSetup *setup, FieldSystem *fs);
BOOL IsBattleResultWin(u32 result);
BOOL IsBattleResultStaticWildWin(u32 result);
BOOL IsBattleResultBaesiaCaught(u32 result);
u32 BattleSetup_GetTransitionAndMusicParam(const BattleSetup *setup);
u32 BattleStartGetTransition(u32 param, const BattleSetup *setup);
u32 BattleStartGetMusic(u32 param, const BattleSetup *setup);
u32 BattleSetup_GetWildTransitionEffect(const BattleSetup *setup);
u32 BattleSetup_GetWildBattleMusic(const BattleSetup *setup);
u32 NPCTrainerGetBattleIntroAndMusicParam(u32 trainerClass);
u32 WildVoskelGetBattleIntroAndMusicParam(Party *party, u32 mapId);

} // namespace QZ_NS
