// A move's own background on layer 3 for the length of its animation: the
// switch and the restore, each a task with a cross-blend, a fade through
// black or white, or neither, and the scroll or wave it may start.
#pragma once
#include "base/qz_types.h"

#include "f/battle_anim_system.h"

namespace QZ_NS {

struct BgConfig;
struct CustomBgScrollContext;
struct SysTask;

enum : u32 {
  BATTLE_ANIM_BGS = 58,
  BATTLE_ANIM_BG_COLUMNS = 5,
  BATTLE_ANIM_BG_WAVE_BANDS = 16,
};

struct BattleBgSwitch {
  u8 state;
  u8 evNew;
  u8 evOld;
  u8 evNewTarget;
  u8 evOldTarget;
  u8 brightFade;
  s32 background;
  s32 mode;
  u32 flags;
  s32 vars[BATTLE_ANIM_SCRIPT_VARS];
  u16 startedAnims;
  BattleAnimSystem *system;
};

struct BattleBgWaveBand {
  s16 firstLine;
  s16 endLine;
  s16 speed;
  s16 offset;
  s32 baseValue;
};

struct BattleBgWaveBands {
  BattleBgWaveBand bands[BATTLE_ANIM_BG_WAVE_BANDS];
  CustomBgScrollContext *scroll;
};

struct BattleBgAnim {
  BgConfig *bgConfig;
  s16 x, y;
  s16 dx, dy;
  s32 layer;
  s32 stop;
  BattleBgWaveBands *bands;
};

u32 BattleAnimSystem_GetBgVarcMemberIndex(u32 background, u32 column);
BattleBgSwitch *BattleAnimSystem_CreateBgSwitch(BattleAnimSystem *system);
void BattleBgSwitchTask_Start(SysTask *task, void *record);
void BattleBgSwitch_SetBg(BattleBgSwitch *record, BattleAnimSystem *system, u32 layer, u32 background);
void BattleBgSwitch_ApplyFlags(BattleBgSwitch *record);
BOOL BattleBgSwitch_IsFlagSet(u32 flags, u32 value);
BOOL BattleBgSwitch_ShouldBeReversed(BattleBgSwitch *record, BattleAnimSystem *system, u32 variable);
// Ends a switch or restore still running, as it stands.
void BattleAnimSystem_StopBgSwitch(BattleAnimSystem *system);
// Asks the running scroll or wave to end on its next run.
void BattleAnimSystem_CancelBgAnim(BattleAnimSystem *system);

}  // namespace QZ_NS
