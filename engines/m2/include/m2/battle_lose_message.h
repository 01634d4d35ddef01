// The message after a lost battle: a black screen with one text that tells
// where the player is taken, until A or B is pressed.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct PlayerInfo;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;

enum : u32 { BATTLE_LOSE_MESSAGE_HEAP = 84, BATTLE_LOSE_MESSAGE_HEAP_SIZE = 0x40000 };

struct BattleLoseMessageWork {
  u16 heap;
  u32 notLeague;  // the return place is a healing centre other than the league's
  PlayerInfo *playerInfo;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  BmpWin *window;
  QJL_Font *font;
};

extern PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS;

int BattleLoseMessage_Init(QJL_Proc *proc, int *sequence, void *param, void *work);
int BattleLoseMessage_Main(QJL_Proc *proc, int *sequence, void *param, void *work);
int BattleLoseMessage_Exit(QJL_Proc *proc, int *sequence, void *param, void *work);

} // namespace QZ_NS
