// The trial house's battles and results: each battle from the chosen team
// and the facility trainers, the battle statistics gathered for the final
// rating, and the award screen.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_inst.h"

namespace QZ_NS {

struct BtlSetup;
struct Field;
struct GameEvent;
struct GameSystem;
struct VoskParty;

enum : u32 {
  QUIRROW_TOTALS = 12,
  QUIRROW_OVL_AWARD = 313,
  QUIRROW_LIST_TYPE = 23,
  QUIRROW_REG_SINGLE = 20,
  QUIRROW_REG_DOUBLE = 21,
};

// The running totals, in this order.
enum : u32 {
  QT_TURNS, QT_SWITCHES, QT_PLAYER_NO_EFFECT, QT_PLAYER_SUPER, QT_PLAYER_NOT_VERY, QT_FOE_NO_EFFECT,
  QT_FOE_NOT_VERY, QT_WINS, QT_OPPONENTS_FAINTED, QT_OWN_FAINTED, QT_HP_PERCENT, QT_MOVES_USED,
};

// The parts of the trial house work its events use.
struct QuirrowWork {
  BtlInstTrainer trainers[2];
  u32 memberCount;
  VoskParty *team;
  u32 mode;
  u16 totals[QUIRROW_TOTALS];
};

struct QuirrowAwardParam {
  u32 playerSex;
  void *save;
  u32 valueA;
  u32 valueB;
};

GameEvent *CallQuirrowTeamSelect(GameSystem *system, QuirrowWork *work, u32 regulation, BOOL useBattleBox, u16 *result);
BOOL CallQuirrowTeamSelect_Callback(GameEvent *event, int *seq, void *work);
GameEvent *CallQuirrowBattle(GameSystem *system, QuirrowWork *work);
void SyncQuirrowWkStatsFromBattle(QuirrowWork *work, BtlSetup *setup);
GameEvent *CallQuirrowResults(GameSystem *system, u32 valueA, u32 valueB);

// ---- services of other units the trial house calls
GameEvent *CreateQuirrowBattleEvent(GameSystem *system, Field *field, BtlSetup *setup);
int KwAward_Init(struct QJL_Proc *proc, int *seq, void *param, void *work);
int KwAward_Main(struct QJL_Proc *proc, int *seq, void *param, void *work);
int KwAward_Exit(struct QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
