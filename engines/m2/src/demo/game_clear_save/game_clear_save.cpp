// The game-clear save scene: the message, the clear's records, the team in
// the hall of fame, the two saves one after the other, and the fade out.
#include "m2/game_clear_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/bg_sys.h"
#include "m2/demo_graphic.h"
#include "m2/edition.h"
#include "m2/ev_time.h"
#include "m2/event_game_clear.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_start.h"
#include "m2/hall_of_fame.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// The plain screen: its banks, display modes and one layer, from the ROM.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "game_clear_save_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "game_clear_save_sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static DemoGraphicBGSetup sBGSetup = {};
QZ_ASSET(QZ_GAME_CODE, "game_clear_save_sBGSetup", sBGSetup, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
// The sub screen's backdrop where it is not black.
QZ_MACHDATA static u16 sSubBackdropColour = 0;
QZ_ASSET(QZ_GAME_CODE, "game_clear_save_sSubBackdropColour", sSubBackdropColour, "u16")

namespace {
enum : u32 {
  HEAP_PARENT = 1,
  HEAP_BLOCK = 4,
  EXTRA_HALL_OF_FAME = 8,
  MESSAGES = 2,
  FONT_ARCHIVE = 23,
  FONT_FILE = 0,
  PALETTE_TEXT = 5,
  PALETTE_WINDOW = 7,
  PALETTE_ROW = 13,
  FRAME_PALETTE = 12,
  FRAME_CHAR = 1,
  LAYER = 0,
  CLEAR_COLOUR = 15,
  WAIT_FRAMES = 16,
  MSG_SAVING = 3,
  MSG_SAVED = 4,
  MSG_NOT_SAVED = 5,
  SE_SAVING = 1356,
  SE_SAVED = 1368,
  FADE_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  FADE_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
};
enum : u16 { WHITE = 0xFFFF, BLACK = 0 };

// The work keeps the heap id as a plain number, so this cast is needed wherever a library call
// wants a HeapID.
HeapID Heap(const GameClearSaveWork *w) { return (HeapID)w->heapId; }
// Both the fade in and the fade out use this, and it has to agree with the backdrops set in
// GameClearSave_InitBGs and state 1. Otherwise the screen would fade to one colour and show
// another at its edges.
u32 FadeMode() { return kIsMorvane2 ? FADE_BLACK : FADE_WHITE; }
RecordBlock *Records(GameClearSaveWork *w) { return (RecordBlock *)GameData_GetRecords(w->gameData); }
SaveControl *Save(GameClearSaveWork *w) { return GameData_GetSaveControl(w->gameData); }

void FillWindow(GameClearSaveWork *w) {
  if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), CLEAR_COLOUR);
}

// Prints a message and parks the state machine in the message state until the text has run. The
// state to go to afterwards waits in nextState, so a caller must not set *state itself after this
// call.
void ShowMessage(GameClearSaveWork *w, u32 message, u32 next, int *state) {
  GameClearSave_PrintMessage(w, message, 0, 0);
  if (w->window) {
    BmpWin_FlushChar(w->window);
    BmpWin_FlushMap(w->window);
  }
  QJL_BGSysQueueScrLoad(LAYER);
  w->nextState = next;
  *state = GAME_CLEAR_SAVE_MESSAGE_STATE;
}
} // namespace

// ---------------------------------------------------------------- the screen

void GameClearSave_InitBGs(HeapID heap) {
  QJL_BGSysCreate(heap);
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  QJL_BGSysCreateBG(sBGSetup.layer, &sBGSetup.header, 0);
  // Palette rows are 16 colours of 2 bytes, so row 13 starts at byte 13 * 32 = 416 and the load
  // fills just that row.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, PALETTE_WINDOW, G2DIO_PLTT_MAIN_BG, 0, PALETTE_ROW * 32, 32, heap);
  QJL_BGSysResetStdPalette(LAYER, kIsMorvane2 ? BLACK : WHITE);
  BmpWin_InitAllocator(heap);
}

void GameClearSave_FreeBGs(void) {
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void GameClearSave_Setup(GameClearSaveWork *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysSetDisplayLayout(1);
  ClearLCDCVram();
  GameClearSave_InitBGs(heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, FONT_FILE, FONT_STREAMED, FALSE, heap);
  // Goes to the same row 13 as the load in GameClearSave_InitBGs and takes its place, so it must
  // stay after that call.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, PALETTE_TEXT, G2DIO_PLTT_MAIN_BG, 0, PALETTE_ROW * 32, 32, heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MESSAGES, w->bank, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  LoadSysMsgBox(LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  w->window = BmpWin_CreateDynamic(LAYER, 2, 18, 27, 4, PALETTE_ROW, 1);
  // The printer and the waiting icon both run as tasks of this manager, so it has to exist before
  // the first message and outlive them both.
  w->tasks = QJL_TCBExMgrCreate(heap, heap, GAME_CLEAR_SAVE_TASKS, 4);
  w->string = QJL_StrBufCreate(GAME_CLEAR_SAVE_CHARS, heap);
}

// Loads the raw text, puts the player's name into word slot 0, expands the result into w->string
// and starts a printer on it. The printer works over later frames, which is why the expanded text
// lives in the work while the raw buffer can be freed at once.
void GameClearSave_PrintMessage(GameClearSaveWork *w, u32 message, s32 x, s32 y) {
  if (!w->window || !w->string) return;
  FillWindow(w);
  QJL_StrBuf *raw = QJL_StrBufCreate(GAME_CLEAR_SAVE_CHARS, Heap(w));
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, message, raw);
  if (w->words) {
    copyVarForText(w->words, 0, w->playerInfo->name);
    QJL_WordSetFormatStrbuf(w->words, w->string, raw);
  } else {
    QJL_StrBufCopy(w->string, raw);
  }
  // A finished message leaves its printer in place, so the second message has to delete the first
  // one's before it overwrites the pointer.
  if (w->printer) PrintStream_Delete(w->printer);
  w->printer = PrintStream_Create(w->window, x, y, w->string, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0, Heap(w),
                                  CLEAR_COLOUR);
  QJL_StrBufFree(raw);
  BmpWin_DrawFrame(w->window, 2, FRAME_CHAR, FRAME_PALETTE);
}

// ---------------------------------------------------------------- the records

void GameClearSave_SetFirstClearTime(GameClearSaveWork *w) {
  // A clear count of zero marks the first clear, so this must run before GameClearSave_CountClear
  // raises the count.
  if (RecordGet(Records(w), RECORD_CLEARS) == 0) setCurrentSeconds(w->gameData);
}

// Packs the time into one decimal number, two digits each for minutes and seconds. 12 h 34 m 56 s
// gives 120000 + 3400 + 56 = 123456.
void GameClearSave_SetClearPlayTime(GameClearSaveWork *w) {
  const void *t = GameData_GetPlayTime(w->gameData);
  RecordSet(Records(w), RECORD_CLEAR_PLAY_TIME,
            PlayTime_GetHours(t) * 10000 + PlayTime_GetMinutes(t) * 100 + PlayTime_GetSeconds(t));
}

void GameClearSave_CountClear(GameClearSaveWork *w) {
  if (!w->overSave) RecordAdd(Records(w), RECORD_CLEARS, 1);
}

// Adds the party with today's date to the hall-of-fame block and starts that block's own save.
// teamRegistered is set only at the end, so a block that could not be had leaves it at 0 and state
// 5 goes straight on to the main save.
void GameClearSave_RegisterTeam(GameClearSaveWork *w) {
  RTC_Date date{};
  RTC_GetDate(&date);
  SaveControl *save = Save(w);
  SaveControl_OpenExtraBlock(save, EXTRA_HALL_OF_FAME, (HeapID)HEAP_BLOCK);
  HallOfFameSave *block = (HallOfFameSave *)getAddressOfExtraSaveBlk(save, EXTRA_HALL_OF_FAME, 0);
  if (w->overSave) return;
  if (!block) {
    // Without its block the main save still runs; the team is not kept.
    freeIntermediateSaveExtraBlksAfterLoad(save, EXTRA_HALL_OF_FAME);
    return;
  }
  HallOfFameSave_AddTeam(block, GameData_GetParty(w->gameData), &date, (HeapID)HEAP_BLOCK);
  GameData_StartSaveBlock(w->gameData, EXTRA_HALL_OF_FAME);
  w->teamRegistered = 1;
}

// State 5 calls this once a frame: each call advances the block's save by a step, and the block is
// released only when that save has ended. blockSaved is set after a failure too, so it means
// "finished" and not "succeeded"; without that the scene would stay in state 5.
void GameClearSave_FreeBlocks(GameClearSaveWork *w) {
  if (w->overSave) return;
  const u32 r = GameData_UpdateSaveBlock(w->gameData, EXTRA_HALL_OF_FAME);
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return;
  freeIntermediateSaveExtraBlksAfterLoad(Save(w), EXTRA_HALL_OF_FAME);
  w->blockSaved = 1;
}

// ---------------------------------------------------------------- the process

void GameClearSave_Free(GameClearSaveWork *w) {
  // The printer and the icon go first because they use the task manager, the window, the string
  // and the font freed below. Each pointer is cleared after its release, which also stops
  // GameClearSave_Main from updating a manager that is gone.
  if (w->printer) PrintStream_Delete(w->printer);
  w->printer = nullptr;
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  w->waitIcon = nullptr;
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  w->tasks = nullptr;
  if (w->window) {
    BmpWin_ClearFrame(w->window, 0);
    BmpWin_Free(w->window);
  }
  w->window = nullptr;
  if (w->string) QJL_StrBufFree(w->string);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->string = nullptr;
  w->words = nullptr;
  w->msg = nullptr;
  QJL_BGSysReleaseBG(LAYER);
  if (w->font) QJL_FontFree(w->font);
  w->font = nullptr;
  GameClearSave_FreeBGs();
}

int GameClearSave_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(HEAP_PARENT, GAME_CLEAR_SAVE_HEAP, GAME_CLEAR_SAVE_HEAP_SIZE);
  GameClearSaveWork *w = (GameClearSaveWork *)QJL_ProcInitSubsystem(proc, sizeof(GameClearSaveWork),
                                                                     (HeapID)GAME_CLEAR_SAVE_HEAP);
  // Zeroed pointers and flags are relied on later: the null tests in GameClearSave_PrintMessage
  // and GameClearSave_Free, and teamRegistered, blockSaved, saved and frames all start from 0.
  std::memset(w, 0, sizeof *w);
  w->heapId = GAME_CLEAR_SAVE_HEAP;
  w->bank = GAME_CLEAR_SAVE_BANK;
  GameSystem *system = ((GameClearSaveParam *)param)->system;
  w->gameData = GSYS_GetGameData(system);
  w->playerInfo = GetGameDataPlayerInfo(w->gameData);
  // Read once and kept for the whole scene. When it is set, states 3 to 6 pass without writing
  // anything and state 7 shows MSG_NOT_SAVED.
  w->overSave = SaveControl_IsNewGameOverSave(Save(w));
  return 1;
}

// Runs one state per call and returns 1 when the scene is over. The normal path is 0 to 3, the
// saving message, 4 to 7, the result message, then 8 to 12. Since the states poll and never block,
// fades, text and both saves advance a frame at a time.
int GameClearSave_Main(QJL_Proc *, int *state, void *param, void *data) {
  GameClearSaveWork *w = (GameClearSaveWork *)data;
  const GameClearSaveParam *p = (const GameClearSaveParam *)param;
  int finished = 0;
  switch (*state) {
  case 0:
    GameClearSave_Setup(w);
    *state = 1;
    break;
  case 1: {
    G2_BlendNone();
    GX_SetVisiblePlane(1);
    const u16 backdrop = kIsMorvane2 ? (u16)BLACK : sSubBackdropColour;
    GXS_LoadBGPltt(&backdrop, 0, sizeof backdrop);
    // Goes from level 16, fully covered, to 0, the clear picture; state 9 uses the same numbers
    // the other way round.
    QJL_FadeSet(FadeMode(), 16, 0, 0);
    *state = 2;
    break;
  }
  case 2:
    if (!QJL_FadeIsRunning()) *state = 3;
    break;
  case 3:
    if (w->overSave) {
      *state = 4;
      break;
    }
    QJL_SndSEPlay(SE_SAVING);
    ShowMessage(w, MSG_SAVING, 4, state);
    // Only begins the main save. Its steps are taken in state 6, after the records are updated in
    // state 4 and the hall-of-fame block is finished in state 5.
    GameData_StartSave(w->gameData);
    break;
  case 4:
    if (!w->overSave) {
      // The first-clear time and the play time are recorded in mode 0 only, while the clear count
      // and the team are handled in the other modes as well. The first-clear test comes before the
      // count because it looks for a count of zero.
      if (p->mode == 0) {
        GameClearSave_SetFirstClearTime(w);
        GameClearSave_SetClearPlayTime(w);
      }
      GameClearSave_CountClear(w);
      GameClearSave_RegisterTeam(w);
    }
    w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->window, CLEAR_COLOUR, WAIT_FRAMES, Heap(w));
    *state = 5;
    break;
  case 5:
    if (w->overSave || !w->teamRegistered) {
      *state = 6;
      break;
    }
    GameClearSave_FreeBlocks(w);
    if (w->blockSaved) *state = 6;
    break;
  case 6: {
    if (w->overSave) {
      *state = 7;
      break;
    }
    // A result that is neither done nor failed leaves the state at 6, so the save gets its next
    // step on the next frame.
    const u32 r = GameData_UpdateSave(w->gameData);
    if (r == SAVE_STEP_DONE) {
      w->saved = 1;
      *state = 7;
    } else if (r == SAVE_STEP_FAILED) {
      w->saved = 0;
      *state = 7;
    }
    break;
  }
  case 7:
    // The icon was created on the message window, so it is removed before the result is printed
    // there.
    if (w->waitIcon) WaitIcon_Free(w->waitIcon);
    w->waitIcon = nullptr;
    if (w->overSave || !w->saved) {
      ShowMessage(w, MSG_NOT_SAVED, 8, state);
    } else {
      ShowMessage(w, MSG_SAVED, 8, state);
      QJL_SndSEPlay(SE_SAVED);
    }
    break;
  case 8:
    // The test comes before the increment and asks for more than the limit, so with frames
    // starting at 0 the state lasts GAME_CLEAR_SAVE_HOLD_FRAMES + 2 calls.
    if (w->frames > GAME_CLEAR_SAVE_HOLD_FRAMES) *state = 9;
    w->frames++;
    break;
  case 9:
    QJL_FadeSet(FadeMode(), 0, 16, 0);
    *state = 10;
    break;
  case 10:
    if (QJL_FadeIsRunning()) break;
    FillWindow(w);
    *state = 11;
    break;
  case 11:
    // Teardown waits for the fade out to end in state 10, so the layers vanish behind a covered
    // screen.
    GameClearSave_Free(w);
    *state = 12;
    break;
  case 12:
    finished = 1;
    break;
  case GAME_CLEAR_SAVE_MESSAGE_STATE:
    // nextState was set by ShowMessage; until the printer reports the end of the text the state
    // stays here.
    if (AppPrintsysCommon_Update(&w->advance, w->printer)) *state = (int)w->nextState;
    break;
  default:
    finished = 1;
    break;
  }
  // The waiting icon is one of the manager's tasks: it turns as they run.
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  return finished;
}

// The work lies in the scene's own heap, so it is released before that heap is deleted. What
// GameClearSave_Setup created has already gone in state 11.
int GameClearSave_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(GAME_CLEAR_SAVE_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS = {GameClearSave_Init, GameClearSave_Main,
                                                              GameClearSave_Exit};

} // namespace QZ_NS
