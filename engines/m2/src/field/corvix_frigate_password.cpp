// The frigate's password door: the player types a word on the name entry
// screen and the script learns whether it was the word meant for this
// player. Beside it, the tournament's rental file ranges and battle points,
// and the script's wait for the end of a chase.
#include "m2/corvix_frigate_password.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/field_events.h"
#include "m2/field_name_entry.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/name_entry.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/trainer_card.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Runs the password door and answers several small script requests. The door's event opens the
// name entry screen, compares the typed name with a word chosen by the player's trainer ID, and
// writes 1 or 0 to the script's result. The tournament part picks a file range from the table
// declared here and pays out battle points. The last function is a wait that a script event polls.
QZ_MACHDATA ZalnRentalFiles corvix_frigate_password_sRentalFiles[ZALN_RENTAL_INDEXES];
QZ_ASSET(QZ_GAME_CODE, "corvix_frigate_password_sRentalFiles", corvix_frigate_password_sRentalFiles, "u16*4")

namespace {

enum : u32 { RECORD_BATTLE_POINTS = 33 };

enum : int { STEP_ENTRY = 0, STEP_CHECK = 1, STEP_DONE = 2 };

}  // namespace

// ---------------------------------------------------------------- the password door

u32 CorvixFrigate_GetPasswordIndex(PlayerInfo *info) {
  // Depends only on the ID's low byte, so a player has the same word each time. If there were 3
  // words, a low byte of 200 would give 200 % 3 = 2.
  const u32 low = getTrainerID(info) & 0xFF;
  return low % CORVIX_PASSWORD_WORDS;
}

// The result pointer is kept until the check step and so must stay valid until then; null is
// allowed and means no answer is written. The entry parameters are made here and freed by the
// event.
GameEvent *CorvixFrigate_CreatePasswordEvent(GameSystem *system, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, CorvixFrigate_PasswordEvent, CORVIX_PASSWORD_WORK_SIZE);
  auto *w = (CorvixPasswordWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->gameData = gd;
  w->gameInfo = getTrainerGameInfoAddress(GameData_GetSaveControl(gd));
  w->playerInfo = GetGameDataPlayerInfo(gd);
  w->field = GSYS_GetField(system);
  w->result = result;
  w->heap = CORVIX_PASSWORD_HEAP;
  // Comes last because it uses the heap and game info stored just above.
  w->param = setupNameEntry(w->heap, CORVIX_PASSWORD_NAME_MODE, 0, 0, CORVIX_PASSWORD_CHARS, nullptr, w->gameInfo);
  return event;
}

// The entry screen runs as a chained event, so STEP_CHECK finds the finished name in the
// parameters.
BOOL CorvixFrigate_PasswordEvent(GameEvent *event, int *seq, void *work) {
  auto *w = (CorvixPasswordWork *)work;
  switch (*seq) {
  case STEP_ENTRY:
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, w->field, NAME_ENTRY_APP_OVERLAY,
                                                                     &NAME_ENTRY_PROC_FUNCTIONS, w->param));
    *seq = STEP_CHECK;
    return FALSE;
  case STEP_CHECK:
    CorvixFrigate_CheckPassword(w, w->param);
    // Freed only after the check, which reads the typed name from it.
    NameEntryParam_Free(w->param);
    w->param = nullptr;
    *seq = STEP_DONE;
    return FALSE;
  default: return TRUE;
  }
}

void CorvixFrigate_CheckPassword(CorvixPasswordWork *work, NameEntryParam *param) {
  if (!work->result) return;
  if (!param || NameEntryParam_IsCanceled(param)) {
    *work->result = 0;
    return;
  }
  // Stays false if the message file or the word can't be loaded, so any failure counts as a wrong
  // password.
  BOOL same = FALSE;
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, CORVIX_PASSWORD_MSG_ARCHIVE,
                                            CORVIX_PASSWORD_MSG_FILE, work->heap)) {
    if (QJL_StrBuf *word = QJL_MsgDataLoadStrbufNew(msg, CorvixFrigate_GetPasswordIndex(work->playerInfo))) {
      // A missing name fails before the comparison, and accents don't matter in the match.
      same = param->name && QJL_StrBufCmpIgnoreAccents(param->name, word);
      QJL_StrBufFree(word);
    }
    QJL_MsgDataFree(msg);
  }
  *work->result = same ? 1 : 0;
}

// ---------------------------------------------------------------- the tournament

void ZalnParty_GetRentalFileRange(u32 tournament, u32 range, u16 *first, u16 *last) {
  // A range outside the table uses row 0. Each row holds two pairs of first and last, and one
  // tournament kind takes the second.
  const ZalnRentalFiles &row = corvix_frigate_password_sRentalFiles[range < ZALN_RENTAL_INDEXES ? range : 0];
  const u16 *pair = row.pairs[tournament == ZALN_RENTAL_SECOND_PAIR_KIND ? 1 : 0];
  *first = pair[0];
  *last = pair[1];
}

u32 Scrcmd_ZalnEntrance_AwardBattlePoints(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  ZalnSystem *s = ZalnCmd_GetSystem(gd);
  // Without a tournament system the award is 0. Only the low byte counts: 0x105 would pay 5
  // points.
  const u32 points = s ? ZalnMakeMatch_GetBattlePoints(s) & 0xFF : 0;
  // The points go both to the balance and to the running record, and a zero award touches neither.
  // The script variable is written in both cases.
  if (points) {
    BSubwayScoreData_AddBattlePoints((BSubwayScoreData *)GameData_GetBSubwayScoreData(gd), points);
    RecordAdd((RecordBlock *)GameData_GetRecords(gd), RECORD_BATTLE_POINTS, points);
  }
  if (var) *var = (u16)points;
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the chase

BOOL Plugin16_WaitChaseEvent(GameEvent *, int *, void *work) {
  // The event's work must begin with a Field pointer, as it is read directly from there. Only a
  // result of exactly 1 ends the wait.
  return SpVoskGimmick_IsChaseDone(*(Field **)work) == 1;
}

}  // namespace QZ_NS
