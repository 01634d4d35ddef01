// The game-clear save: a plain screen that says the game is being saved,
// records the clear and the champions' team, saves the game and the hall of
// fame, says whether that worked and fades out.
#pragma once
#include "base/qz_types.h"

#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct GameData;
struct PlayerInfo;
struct GameClearSaveParam;

enum : u32 {
  GAME_CLEAR_SAVE_HEAP = 84,
  GAME_CLEAR_SAVE_HEAP_SIZE = 0x40000,
  GAME_CLEAR_SAVE_BANK = 41,
  GAME_CLEAR_SAVE_CHARS = 1024,
  GAME_CLEAR_SAVE_TASKS = 10,
  GAME_CLEAR_SAVE_MESSAGE_STATE = 13,
  GAME_CLEAR_SAVE_HOLD_FRAMES = 120,
  RECORD_CLEAR_PLAY_TIME = 2,
  RECORD_CLEARS = 71,
};

struct GameClearSaveWork {
  u16 heapId;
  u16 bank;
  GameData *gameData;
  PlayerInfo *playerInfo;
  QJL_StrBuf *string;
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  BmpWin *window;
  PrintStream *printer;
  QJL_TCBExMgr *tasks;
  AppPrintsysCommon advance;
  WaitIcon *waitIcon;
  u32 saved;
  u32 teamRegistered;
  u32 blockSaved;
  u32 overSave;
  u32 nextState;
  u32 frames;
};

int GameClearSave_Init(QJL_Proc *proc, int *sequence, void *param, void *work);
int GameClearSave_Main(QJL_Proc *proc, int *sequence, void *param, void *work);
int GameClearSave_Exit(QJL_Proc *proc, int *sequence, void *param, void *work);

void GameClearSave_Setup(GameClearSaveWork *work);
void GameClearSave_InitBGs(HeapID heap);
void GameClearSave_FreeBGs(void);
void GameClearSave_PrintMessage(GameClearSaveWork *work, u32 message, s32 x, s32 y);
void GameClearSave_SetFirstClearTime(GameClearSaveWork *work);
void GameClearSave_SetClearPlayTime(GameClearSaveWork *work);
void GameClearSave_CountClear(GameClearSaveWork *work);
void GameClearSave_RegisterTeam(GameClearSaveWork *work);
void GameClearSave_FreeBlocks(GameClearSaveWork *work);
void GameClearSave_Free(GameClearSaveWork *work);

} // namespace QZ_NS
