// The survey commands: the running question and its answers in the trainer
// record, the player's own answers in the survey block, the survey rank,
// and what of them goes out in the beacon.
#include <cstring>

#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/survey_save.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 {
  // Fills every answer slot when the survey is cleared, while the question itself is set to 0.
  SURVEY_NO_ANSWER = 255,
  SURVEY_RANK_MAX = 5,
  SURVEY_NOTICE = 0,
  // Used both as the size asked of GameEvent_Create and as the bound in the assertion on
  // SurveyTextWork, so the record cannot outgrow its allocation unnoticed.
  SURVEY_TEXT_WORK_SIZE = 64,
};

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(GD(env)); }
static TrainerGameInfo *Info(FieldScriptEnv *env) { return getTrainerGameInfoAddress(Save(env)); }
// Tolerates a null variable pointer, and keeps only the low 16 bits of the value.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// Returns null when the event cannot be made; the caller tests for that before handing it to the
// script work.
GameEvent *SurveyTextEvent_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, SurveyTextEvent_Run, SURVEY_TEXT_WORK_SIZE);
  if (event) SurveyTextWork_Init(event->work, system);
  return event;
}

// ---------------------------------------------------------------- the rank message

namespace {

enum : u32 {
  RANK_MSG_ARC = 3,
  RANK_MSG_FILE = 51,
  RANK_MSG_FIRST = 377,
  RANK_WIN_X = 1,
  RANK_WIN_Y = 1,
  RANK_WIN_WIDTH = 30,
  RANK_WIN_HEIGHT_PLAIN = 4,
  RANK_WIN_HEIGHT_RANKED = 8,
  RANK_TEXT_X = 8,
  RANK_TEXT_CHARS = 256,
  RANK_COUNT_DIGITS = 5,
  // A mask with bits 0, 1 and 4 to 7 set. A key on bit 2 or 3 does not close the message.
  RANK_CLOSE_KEYS = 0xF3,
};

// The window, message data and word set are created in step 0 of SurveyTextEvent_Run and released
// in its last step. The other pointers are borrowed from the game system or the field and are not
// freed here.
struct SurveyTextWork {
  HeapID heap;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  MsgBGPrinter *printer;
  MsgWin *window;
  QJL_MsgData *msg;
  QJL_WordSet *words;
};
static_assert(sizeof(SurveyTextWork) <= SURVEY_TEXT_WORK_SIZE, "the rank message's work");

} // namespace

void SurveyTextWork_Init(void *work, GameSystem *system) {
  SurveyTextWork *w = (SurveyTextWork *)work;
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->field = GSYS_GetField(system);
  // Without a field there is no field heap to ask for, so the game system's heap is used for the
  // message's allocations.
  w->heap = w->field ? Field_GetHeapID(w->field) : (HeapID)GAMESYS_HEAP;
  w->printer = Field_GetMsgBGSys(w->field);
}

// Step 0 builds and prints the window, step 1 waits for its transfer, step 2 waits for a closing
// key, and the last step tears everything down and returns TRUE. Each step returns FALSE after
// setting the next, so the stages fall in separate calls.
BOOL SurveyTextEvent_Run(GameEvent *, int *seq, void *work) {
  SurveyTextWork *w = (SurveyTextWork *)work;
  switch (*seq) {
    case 0: {
      TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData));
      u32 rank = TrainerGameInfo_GetSurveyRank(info);
      if (rank > SURVEY_RANK_MAX) rank = SURVEY_RANK_MAX;  // past the table reads the top rank
      w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, RANK_MSG_ARC, RANK_MSG_FILE, w->heap);
      // Rank 0 gets a window 4 high and ranks 1 to 5 one 8 high. The window is created with the
      // message data, which therefore stays loaded until the window is deleted.
      w->window = FieldMsgBG_CreateMoneyWin(w->printer, w->msg, RANK_WIN_X, RANK_WIN_Y, RANK_WIN_WIDTH,
                                            rank == 0 ? RANK_WIN_HEIGHT_PLAIN : RANK_WIN_HEIGHT_RANKED);
      w->words = QJL_WordSetSystemCreateDefault(w->heap);
      // The message text picks its words by index, so the order is fixed: 0 is the player's name,
      // 1 the passers-by, 2 the thanked count, the numbers with five digits.
      copyVarForText(w->words, 0, GetGameDataPlayerInfo(w->gameData)->name);
      WordSetNumber(w->words, 1, (s32)info->passersBy, RANK_COUNT_DIGITS, 0, TRUE);
      WordSetNumber(w->words, 2, (s32)TrainerCard_GetThankedCount(info), RANK_COUNT_DIGITS, 0, TRUE);
      QJL_StrBuf *raw = QJL_StrBufCreate(RANK_TEXT_CHARS, w->heap);
      QJL_StrBuf *text = QJL_StrBufCreate(RANK_TEXT_CHARS, w->heap);
      // One message per rank, in a row: rank 0 loads 377 and rank 5 loads 382. Without the clamp
      // above, a rank of 6 would load 383, outside the set.
      QJL_MsgDataLoadStrbuf(w->msg, RANK_MSG_FIRST + rank, raw);
      // Needs two buffers, since the loaded text is the pattern and the expanded text is written
      // elsewhere. Both are temporary and no later step uses them.
      QJL_WordSetFormatStrbuf(w->words, text, raw);
      MsgBGPrinter_MsgWinPrintStr(w->window, RANK_TEXT_X, 0, text);
      QJL_StrBufFree(text);
      QJL_StrBufFree(raw);
      MsgBGPrinter_QueueMsgWinScreen(w->window);
      *seq = 1;
      return FALSE;
    }
    case 1:
      // Keys are not looked at until the transfer is done, so the message cannot be closed before
      // it has been shown.
      if (MsgBGPrinter_IsMsgWinTransDone(w->window)) *seq = 2;
      return FALSE;
    case 2:
      if (GCTX_HIDGetPressedKeys() & RANK_CLOSE_KEYS) *seq = 3;
      return FALSE;
    default:
      // The cleared window is queued for the screen while it still exists, then deleted; the
      // message data it was made with goes last.
      MsgBGPrinter_ClearMsgWin(w->window);
      MsgBGPrinter_QueueMsgWinScreen(w->window);
      QJL_WordSetSystemFree(w->words);
      MsgBGPrinter_DeleteMsgWin(w->window);
      QJL_MsgDataFree(w->msg);
      w->words = nullptr;
      w->window = nullptr;
      w->msg = nullptr;
      return TRUE;
  }
}

// The answer given most, by the total and today's counts together; the
// first of equal answers wins, and answer 0 even when none was heard.
static u32 PopularOptionMsgID(SurveySave *block, u32 question) {
  const u32 count = GetSurveyAnswerMsgIDCount(question);
  // Starting below zero lets a sum of 0 win, which is how the first answer is chosen when nobody
  // has answered. With sums 3, 5, 5 the second answer is kept, since the test is strictly greater.
  // A question with no answers at all returns 0.
  s32 best = -1;
  u32 msg = 0;
  for (u32 i = 0; i < count; i++) {
    // The counters number the answers from 1, while GetSurveyAnswerMsgID numbers them from 0;
    // hence i + 1 here and plain i below.
    const s32 sum = (s32)(SurveySave_GetTotalAnswerCount(block, question, i + 1) +
                          SurveySave_GetTodayAnswerCount(block, question, i + 1));
    if (sum > best) {
      best = sum;
      msg = GetSurveyAnswerMsgID(question, i);
    }
  }
  return msg;
}

u32 Scrcmd_Survey_SurveyStart(VM *vm, FieldScriptEnv *env) {
  const u16 question = ScriptReadAny(vm, env);
  u16 answers[CARD_SURVEY_ANSWERS];
  // All operands are read before the record is touched, in the order the script stores them: the
  // question, then the answers.
  for (u16 &a : answers) a = ScriptReadAny(vm, env);
  TrainerGameInfo *info = Info(env);
  TrainerGameInfo_SetSurveyQuestion(info, question);
  for (u32 i = 0; i < CARD_SURVEY_ANSWERS; i++) {
    TrainerGameInfo_SetSurveyAnswer(info, i, answers[i]);
    // The counts belong to the previous question, so each one starts again from 0 with its new
    // answer.
    TrainerGameInfo_SetSurveyCount(info, i, 0);
  }
  setSecondsCurrentTimeInTrainerCard(info, RTC_ConvertSecondsCached());
  return SCRCMD_CONTINUE;
}

// Resets the question and answers and withdraws the beacon notice. The counts and the start time
// are left alone; SurveyStart overwrites them.
u32 Scrcmd_Survey_SurveyClear(VM *, FieldScriptEnv *env) {
  TrainerGameInfo *info = Info(env);
  TrainerGameInfo_SetSurveyQuestion(info, 0);
  for (u32 i = 0; i < CARD_SURVEY_ANSWERS; i++) TrainerGameInfo_SetSurveyAnswer(info, i, SURVEY_NO_ANSWER);
  GameBeaconSys_ClearNotice(SURVEY_NOTICE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyGetCurrentQuestionID(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), TrainerGameInfo_GetSurveyQuestion(Info(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyGetCurrentAnswerIDs(VM *vm, FieldScriptEnv *env) {
  u16 *vars[CARD_SURVEY_ANSWERS];
  // Every variable operand is consumed before the first store, so the script position is right
  // whatever the record holds.
  for (u16 *&v : vars) v = ScriptReadVar(vm, env);
  TrainerGameInfo *info = Info(env);
  for (u32 i = 0; i < CARD_SURVEY_ANSWERS; i++) Store(vars[i], TrainerGameInfo_GetSurveyAnswer(info, i));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyGetPopularOptionMsgID(VM *vm, FieldScriptEnv *env) {
  const u16 question = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, PopularOptionMsgID(SurveySave_Get(Save(env)), question));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyGetTime(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), detectLengthSinceLastSession(Save(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyWriteOwnAnswer(VM *vm, FieldScriptEnv *env) {
  const u16 question = ScriptReadAny(vm, env);
  const u16 answer = ScriptReadAny(vm, env);
  u8 *own = SurveySave_GetOwnAnswers(SurveySave_Get(Save(env)));
  // Written before the answers are given to the beacon, so the set sent out already includes the
  // new one.
  SurveySave_WriteAnswer(own, question, answer);
  GameBeaconSys_SetSurveyAnswers(own);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyShowRankMessage(VM *, FieldScriptEnv *env) {
  GameEvent *event = SurveyTextEvent_Create(FieldScriptEnv_GetGameSystem(env));
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// Gives the stored rank as it is, without the clamp that the rank message applies.
u32 Scrcmd_Survey_SurveyGetRank(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), TrainerGameInfo_GetSurveyRank(Info(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyRaiseRank(VM *, FieldScriptEnv *env) {
  TrainerGameInfo *info = Info(env);
  const u32 rank = TrainerGameInfo_GetSurveyRank(info);
  // The rank stops at 5: from 4 it becomes 5, and from 5 neither the record nor the beacon is
  // touched. Both receive the same new value, which keeps what is sent out in step with the save.
  if (rank < SURVEY_RANK_MAX) {
    TrainerGameInfo_SetSurveyRank(info, rank + 1);
    GameBeaconSys_SetSurveyRank(rank + 1);
  }
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
