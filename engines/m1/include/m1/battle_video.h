// The battle video frame: the online login, the battle recorder and the
// logout, run one after another on a process manager of its own.
#pragma once
#include "base/qz_types.h"
#include "m1/proc.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  BATTLE_VIDEO_HEAP = 91,
  BATTLE_VIDEO_HEAP_SIZE = 2048,
  BATTLE_VIDEO_LOGIN_OVERLAY = 115,
  BATTLE_VIDEO_RECORDER_OVERLAY = 187,
  BATTLE_VIDEO_LOGIN_MODE = 33,
  BR_RESULT_CONNECTION_FAILED = 2,
};

// What the field's event hands over.
struct BattleVideoParam {
  GameData *gameData;
  u32 value;
};

// What the battle recorder is given; it may leave a result.
struct BrMainParam {
  u32 mode;
  GameData *gameData;
  void *onlineUser;
  u32 result;
};

struct BattleVideoWork {
  BattleVideoParam *param;
  u32 leave;      // the login's result: non-zero leaves
  u32 retry;      // the recorder's last pass ended with a failed connection
  u32 busy;       // the online connection is kept up
  u32 step;
  QJL_ProcMgr *inner;
  alignas(8) u8 area[64];
};

extern PROC_FUNCTIONS BATTLE_VIDEO_PROC_FUNCTIONS;
int BattleVideo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleVideo_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleVideo_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The battle recorder's process (overlay 187).
int BrMain_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int BrMain_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int BrMain_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

}  // namespace QZ_NS
