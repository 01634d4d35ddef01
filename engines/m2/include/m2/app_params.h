// Parameter records of applications the game data layer prepares (the bag,
// the code input), the link partner's support record, and the battle video
// shell that chains login, the battle video application and logout.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameData;
struct BagCursor;
struct BagSaveData;
struct QJL_StrBuf;

enum : u32 {
  BAG_PARAM_OPTIONAL_BYTES = 32,
  CODE_IN_GROUPS = 4,
  SUPPORT_NONE = 0,
  SUPPORT_HEAL_HALF = 1,
  SUPPORT_HEAL_ALL = 2,
  SUPPORT_USED = 3,
  BATTLE_VIDEO_HEAP = 91,
  BATTLE_VIDEO_HEAP_SIZE = 2048,
  BATTLE_VIDEO_WORK_SIZE = 464,
  BATTLE_VIDEO_RELOGIN = 2,
};

struct BagParam {
  GameData *gameData;
  void *trainerData;
  PlayerInfo *playerInfo;
  BagCursor *cursor;
  u32 freeSpaceFilter;
  BagSaveData *bag;
  u8 optional[BAG_PARAM_OPTIONAL_BYTES];
  u32 mode;
  u32 cycling;
  u32 subscreen6;
  u32 result;  // written by the bag at its end: the result code
  u32 item;    // and the chosen item, 0 for none
};
static_assert(offsetof(BagParam, optional) == 48 && offsetof(BagParam, result) == 92 && offsetof(BagParam, item) == 96,
              "the bag parameter");

struct CodeInParam {
  u32 mode;
  u32 characters;
  u32 groups[CODE_IN_GROUPS];
  u32 unset;
  u32 number;
  QJL_StrBuf *result;
};
static_assert(sizeof(CodeInParam) == 40, "the code input parameter");

struct CommPlayerSupport {
  u32 kind;
  u32 kindAtUse;
  u32 kindAtEnd;
  PlayerInfo supporter;
  PlayerInfo usedSupporter;
};
static_assert(sizeof(CommPlayerSupport) == 76, "the link partner support record");

// The battle video shell's parameter from the field's battle video event.
struct BattleVideoParam {
  GameData *gameData;
  u32 mode;
};

// The shell's work; the applications it runs are handed a reference to it
// and write their result into its first word.
struct BattleVideoWork {
  u32 result;
  u32 state;
  u32 connected;
  BattleVideoParam *param;
  QJL_ProcMgr *procs;
  u8 subParam[64];
};
static_assert(sizeof(BattleVideoWork) <= BATTLE_VIDEO_WORK_SIZE, "the battle video work");

BagParam *BagParam_Create(GameData *gd, const void *optional, u32 mode, HeapID heap);
CodeInParam *CodeInParam_Create(HeapID heap, u32 mode, u32 number, u32 characters, const u32 *groups);
void CodeInParam_Free(CodeInParam *param);

CommPlayerSupport *CommPlayerSupport_Create(HeapID heap);
void CommPlayerSupport_Free(CommPlayerSupport *support);
void CommPlayerSupport_Init(CommPlayerSupport *support);
PlayerInfo *CommPlayerSupport_GetSupporter(CommPlayerSupport *support);
u32 CommPlayerSupport_GetType(CommPlayerSupport *support);
void CommPlayerSupport_SetUsed(CommPlayerSupport *support);
void CommPlayerSupport_EndBattle(CommPlayerSupport *support);

int BattleVideo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleVideo_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleVideo_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS BATTLE_VIDEO_PROC_FUNCTIONS;

// The login and logout processes' parameters: display kind, screen
// choice, the online service, the token to fetch, the entry mode and the
// music; the login's result and the callback run before it ends.
struct WifiLoginMessage;
typedef s32 (*WifiLoginCallback)(WifiLoginMessage *message, void *userData);
struct WifiLoginParam {
  GameData *gameData;
  u32 kind;
  u32 variant;
  u32 service;
  u32 unread;
  void *token;
  u32 entryMode;
  u32 keepMusic;
  u32 result;  // 0: logged in
  WifiLoginCallback callback;
  void *userData;
};
static_assert(offsetof(WifiLoginParam, token) == 24 && offsetof(WifiLoginParam, result) == 40,
              "the login's token and result words");
struct WifiLogoutParam {
  GameData *gameData;
  u32 kind;
  u32 variant;
  u32 keepMusic;
  u32 wipeFlags;  // 0 is taken as 6
};

// Of the online applications and the battle video application.
extern PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS;
u32 BagCursor_GetFreeSpaceFilter(BagCursor *cursor);

} // namespace QZ_NS
