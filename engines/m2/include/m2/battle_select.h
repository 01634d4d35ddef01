// The link battle's team selection of the Wi-Fi club: the party list and
// the status screen in turn, then each machine's chosen team to the other.
#pragma once
#include "base/qz_types.h"
#include "m2/net_command.h"
#include "m2/proc.h"
#include "m2/vosk_list.h"
#include "m2/vstatus.h"

namespace QZ_NS {

struct GameData;
struct Regulation;
struct VoskParty;

enum : u32 {
  BATTLE_SELECT_HEAP = 4,
  BATTLE_SELECT_COMMAND = 0x2F00,
  BATTLE_SELECT_LIST_MODE = 26,
  BATTLE_SELECT_OVL_SYNC = 164,
  BATTLE_SELECT_OVL_LIST = 165,
  BATTLE_SELECT_OVL_STATUS = 207,
  BATTLE_SELECT_TIMING = 20,
  BATTLE_SELECT_TIMING_PAIR = 47,
  BATTLE_SELECT_MACHINES = 2,
  BATTLE_SELECT_SECOND = 60,  // V-blanks a second of the countdown
};

// Filled by the Wi-Fi club; the chosen team and the result go back into it.
struct BattleSelectParam {
  Regulation *regulation;
  VoskParty *own;
  u16 *partnerName;
  u8 partnerSex;
  VoskParty *partnerParty;
  GameData *gameData;
  u8 zero;
  VoskParty *battleParty;   // the chosen creatures, in the order chosen
  VoskParty *parties[BATTLE_SELECT_MACHINES];  // each machine's team, by net id
  u32 result;  // 0 ended normally, 1 by the online error check
};

struct BattleSelectWork {
  u32 step;
  VoskListParam list;
  VStatusParam status;
  u8 frames;  // the countdown's V-blanks towards the next second
  u32 lastVBlank;
  QJL_ProcMgr *procs;
  BattleSelectParam param;
  u16 heap;
  BattleSelectParam *caller;
  VoskParty *received[BATTLE_SELECT_MACHINES];  // where a team lands before it is checked
};

int BattleSelect_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleSelect_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleSelect_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void BattleSelect_SetupVoskList(BattleSelectWork *w);
void BattleSelect_UpdateCountdown(BattleSelectWork *w, u32 vblank);
void *BattleSelect_GetPartyBuffer(s32 netId, void *work, s32 size);
void BattleSelect_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);

extern NetCommandRow sBattleSelectNetCommands[1];
extern PROC_FUNCTIONS BATTLE_SELECT_PROC_FUNCTIONS;

} // namespace QZ_NS
