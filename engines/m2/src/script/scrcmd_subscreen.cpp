// Small base commands: the lower screen's mode for a scene, two sentence
// words checked against a pair, the quiz, the creature picture, the lower
// screen's warning, the player's records and the television's message
// numbers; and the field sound's look-ups of its ambient sounds.
#include "m2/misc_save.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/dide_dovuvi.h"
#include "m2/ev_time.h"
#include "m2/field_script.h"
#include "m2/field_menu.h"
#include "m2/field_vosk_disp.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/record.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_msg.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 {
  SUBSCREEN_MODES = 4,
  AMBIENT_SOUNDS = 22,
  QUIZ_ANSWERS = 31,
  SUB_EVENT_SUBSCREEN = 8,
  // The quiz.
  QUIZ_BIRTHDAY_QUESTION = 52,
  QUIZ_BIRTHDAY_MESSAGE = 83,
  QUIZ_BIRTHDAY_ANSWER = 30,
  // The draw gives 0 to 29 at most, so questions run from 22 to 51 and messages from 53 to 82. The
  // birthday's 52, 83 and answer 30 come right after these ranges; changing a count means moving
  // them and resizing the answer table.
  QUIZ_EXTENDED = 30,
  QUIZ_ORDINARY = 22,
  QUIZ_QUESTION_BASE = 22,
  QUIZ_MESSAGE_BASE = 53,
  // The warning.
  WARNING_BG = 2,
  WARNING_FILL_MODE = 17,
  WARNING_MSG_ARC = 2,
  WARNING_MSG_FILE = 25,
  WARNING_MSG = 3,
  WARNING_TEXT_CHARS = 180,
  WARNING_PALETTE = 14,
  WARNING_FRAME_PALETTE = 13,
  WARNING_CHAR_OFFSET = 64,
  WARNING_COLOUR = 15,
  // The television.
  TV_WORD_PLAYER = 0,
  TV_WORD_RIVAL_SPECIES = 1,
  TV_WORD_PARTNER = 3,
  TV_EGGS_ONLY_SPECIES = 573,
  P_SPECIES = 5,
  P_IS_EGG = 76,
  // Commercials take 180 to 187, right after the highest programme number, 179.
  COMMERCIAL_BASE = 180,
  COMMERCIALS = 8,
};

// The lower-screen modes a script may ask for.
QZ_MACHDATA u32 SCRIPTED_SUBSCREEN_LUT[SUBSCREEN_MODES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_subscreen_SCRIPTED_SUBSCREEN_LUT", SCRIPTED_SUBSCREEN_LUT, "u32")

// The field's ambient sounds: sound id, looped (1).
QZ_MACHDATA u32 FIELD_AMBIENT_SOUNDS[AMBIENT_SOUNDS][2];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_subscreen_FIELD_AMBIENT_SOUNDS", FIELD_AMBIENT_SOUNDS, "u32*2")

// The quiz's answers: the ordinary questions', then the birthday question's.
QZ_MACHDATA u16 PEP_QUIZ_ANSWERS[QUIZ_ANSWERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_subscreen_PEP_QUIZ_ANSWERS", PEP_QUIZ_ANSWERS, "u16")

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(GD(env)); }

// Accepts a null variable and then drops the value; otherwise only the low 16 bits are kept.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// The script waits even when there is no event to call.
static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- ambient sounds

static const u32 *AmbientRow(u32 id) {
  // A plain search in table order: the first row with the id wins, and an unknown id gives null,
  // which both look-ups below rely on.
  for (const auto &row : FIELD_AMBIENT_SOUNDS)
    if (row[0] == id) return row;
  return nullptr;
}

BOOL FieldAmbience_CheckSoundID(u32 id) { return AmbientRow(id) != nullptr; }

// An unknown id counts as not looped, as does any second value other than 1.
BOOL FieldAmbience_IsLooped(u32 id) {
  const u32 *row = AmbientRow(id);
  return row && row[1] == 1;
}

// ---------------------------------------------------------------- the lower screen

// No subscreen (no field) is always ready and takes no request.
static BOOL Ready(FieldSubscreen *sub) { return sub == nullptr || FieldSubscreen_IsReady(sub); }

static void Request(FieldSubscreen *sub, u32 mode) {
  if (sub) FieldSubscreen_ReqChange(sub, mode);
}

// Waits until the subscreen is ready, asks for the mode, then waits until it is ready again, which
// marks the end of the change. Without a subscreen it still takes two calls: the first only
// advances seq, the second finishes.
BOOL EventFieldSubscreenChange_Callback(GameEvent *, int *seq, void *work) {
  auto *w = (SubscreenChangeWork *)work;
  // Guards both steps: no request is made during an earlier change, and the event does not end
  // during its own.
  if (!Ready(w->subscreen)) return FALSE;
  if (*seq == 0) {
    Request(w->subscreen, w->mode);
    *seq = 1;
    return FALSE;
  }
  return TRUE;
}

GameEvent *EventFieldSubscreenChange_Create(GameSystem *system, u32 mode) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldSubscreenChange_Callback, sizeof(SubscreenChangeWork));
  auto *w = (SubscreenChangeWork *)GameEvent_GetData(event);
  // The subscreen is looked up once, here, and the callback uses this pointer throughout, so the
  // field must last as long as the event.
  w->subscreen = Field_GetSubscreen(GSYS_GetField(system));
  w->mode = mode;
  return event;
}

// The same two steps as the change event, with mode 0 as the target, but the subscreen is looked
// up again on each call. A missing work record or game system counts as having no subscreen.
BOOL FieldScriptSubEventFinish_Subscreen(void *data, u32 *step) {
  auto *w = (FieldScriptSubEventFinishWork *)data;
  FieldSubscreen *sub = w && w->gameSystem ? Field_GetSubscreen(GSYS_GetField(w->gameSystem)) : nullptr;
  if (!Ready(sub)) return FALSE;
  if (*step == 0) {
    Request(sub, 0);
    FieldScriptSubEvent_Unregister(SUB_EVENT_SUBSCREEN);
    *step = 1;
    return FALSE;
  }
  return TRUE;
}

u32 Scrcmd_Field_FieldSubscreenChange(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  // An index of 4 or more falls back to mode 0, the mode FieldSubscreenReturn also asks for,
  // instead of reading past the table.
  const u32 mode = index < SUBSCREEN_MODES ? SCRIPTED_SUBSCREEN_LUT[index] : 0;
  CallEvent(env, EventFieldSubscreenChange_Create(FieldScriptEnv_GetGameSystem(env), mode));
  // Registered until FieldSubscreenReturn runs; if the script ends before that, the finish
  // function above puts mode 0 back.
  FieldScriptSubEvent_Register(SUB_EVENT_SUBSCREEN);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Field_FieldSubscreenReturn(VM *, FieldScriptEnv *env) {
  CallEvent(env, EventFieldSubscreenChange_Create(FieldScriptEnv_GetGameSystem(env), 0));
  FieldScriptSubEvent_Unregister(SUB_EVENT_SUBSCREEN);
  return SCRCMD_WAIT;
}

u32 Scrcmd_VoskDisp_HaloxControlWarning(VM *vm, FieldScriptEnv *env) {
  const u16 show = VM_Read16(vm);
  if (show == 0) {
    // Hiding clears columns 0 to 31 and rows 0 to 11. The window covers columns 1 to 30 and rows 1
    // to 10, so the area takes in one cell around it for the frame.
    QJL_BGSysFillScrArea(WARNING_BG, 0, 0, 0, 32, 12, WARNING_FILL_MODE);
    QJL_BGSysQueueScrLoad(WARNING_BG);
    return SCRCMD_CONTINUE;
  }
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  // The result may be null, so each later use and the release test it first.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)WARNING_MSG_ARC, WARNING_MSG_FILE, heap);
  BmpWin *window = BmpWin_CreateStatic(WARNING_BG, 1, 1, 30, 10, WARNING_PALETTE, WARNING_CHAR_OFFSET);
  // The layer's characters already taken: nothing to show it in.
  if (window == nullptr) {
    if (msg) QJL_MsgDataFree(msg);
    return SCRCMD_CONTINUE;
  }
  QJL_BitmapFill(BmpWin_GetBitmap(window), WARNING_COLOUR);
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
  BmpWin_MakeFrameScreen(window, 1, WARNING_FRAME_PALETTE);
  QJL_StrBuf *text = QJL_StrBufCreate(WARNING_TEXT_CHARS, heap);
  // A missing text file or line prints nothing.
  if (msg && WARNING_MSG < QJL_MsgDataGetLineCount(msg)) QJL_MsgDataLoadStrbuf(msg, WARNING_MSG, text);
  // Without a font the window still appears, filled but with no text.
  if (QJL_Font *font = MsgBGPrinter_GetFont(FieldScriptEnv_GetMsgBGSys(env)))
    QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(window), 0, 0, text, font);
  // The text went into the bitmap after the first flush, so the characters have to be sent again
  // or the window would show only its fill.
  BmpWin_FlushChar(window);
  QJL_BGSysQueueScrLoad(WARNING_BG);
  // The window is only needed for drawing and is not kept for later. That is why the hide branch
  // clears the screen area itself and has no window to free.
  BmpWin_Free(window);
  QJL_StrBufFree(text);
  if (msg) QJL_MsgDataFree(msg);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- words and the quiz

u32 Scrcmd_Field_CheckQmsWordPair(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  // Only the low 11 bits name the word: 0x0DC0 becomes 0x05C0, which is 1472, the first word of
  // kind 1.
  const u16 first = ScriptReadAny(vm, env) & 0x7FF;
  const u16 second = ScriptReadAny(vm, env) & 0x7FF;
  u16 *result = ScriptReadVar(vm, env);
  u16 pair[2];
  if (kind == 1) {
    pair[0] = 1472;
    pair[1] = 1659;
  } else if (kind == 2) {
    pair[0] = 1636;
    pair[1] = 1719;
  } else {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // Position matters: the first word is held against the first of the pair and the second against
  // the second, so the right words in swapped places are not matched that way.
  Store(result, QMSWord_AreEquivalent(first, pair[0]) && QMSWord_AreEquivalent(second, pair[1]) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PepQuiz_PepQuizGenerate(VM *vm, FieldScriptEnv *env) {
  const u16 extended = ScriptReadAny(vm, env);
  u16 *question = ScriptReadVar(vm, env);
  u16 *message = ScriptReadVar(vm, env);
  u16 *answer = ScriptReadVar(vm, env);
  GameData *gd = GD(env);
  const AdventureData *adventure = getSaveAdventureDataBlk(Save(env));
  // On the birthday the fixed question replaces the draw, whatever the script asked for. Without
  // adventure data the test is skipped and a question is drawn.
  if (adventure && GameData_GetMonth(gd) == getOSBirthdayMonth(adventure) &&
      GameData_GetDay(gd) == getOSBirthdayDay(adventure)) {
    Store(question, QUIZ_BIRTHDAY_QUESTION);
    Store(message, QUIZ_BIRTHDAY_MESSAGE);
    Store(answer, PEP_QUIZ_ANSWERS[QUIZ_BIRTHDAY_ANSWER]);
    return SCRCMD_CONTINUE;
  }
  // One draw picks all three values, which keeps them in step: n = 5 gives question 27, message 58
  // and the answer at index 5. The ordinary quiz uses only the first 22 questions.
  const u32 n = QJL_RandomLC(extended ? QUIZ_EXTENDED : QUIZ_ORDINARY);
  Store(question, n + QUIZ_QUESTION_BASE);
  Store(message, n + QUIZ_MESSAGE_BASE);
  Store(answer, PEP_QUIZ_ANSWERS[n]);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the creature picture and one-shot gifts

u32 Scrcmd_VoskDisp_CallVoskelPreview(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 form = ScriptReadAny(vm, env);
  const u16 sex = ScriptReadAny(vm, env);
  const u16 shiny = ScriptReadAny(vm, env);
  GameEvent *event = GameEvent_Create(FieldScriptEnv_GetGameSystem(env), nullptr, EventFieldVoskDisp_Callback,
                                      sizeof(FieldVoskDispWork));
  auto *w = (FieldVoskDispWork *)GameEvent_GetData(event);
  // Cleared before the two initialisers run, so that whatever they leave unset starts as zero.
  std::memset(w, 0, sizeof *w);
  EventFieldVoskDisp_InitBmpWin(w);
  EventFieldVoskDisp_InitClAct(w, species, form, sex, shiny, 0);
  return CallEvent(env, event);
}

u32 Scrcmd_VoskDisp_IsOneShotVZObtained(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, isOneShotVZObtained(getTrainerCardData_wrapper(Save(env)), id, GetGameDataPlayerInfo(GD(env))) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- records

static RecordBlock *Records(FieldScriptEnv *env) { return (RecordBlock *)GameData_GetRecords(GD(env)); }

u32 Scrcmd_VoskDisp_RecordAdd(VM *vm, FieldScriptEnv *env) {
  const u16 record = ScriptReadAny(vm, env);
  const u16 amount = ScriptReadAny(vm, env);
  RecordAdd(Records(env), record, amount);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskDisp_RecordGet(VM *vm, FieldScriptEnv *env) {
  const u16 record = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, RecordGet(Records(env), record));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskDisp_DideDovuviRecordActivity(VM *vm, FieldScriptEnv *) {
  DideDovuvi_RecordActivity(VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- television

// The first party creature that is not an egg, or the stand-in species.
static u32 PartnerSpecies(GameData *gd) {
  VoskParty *party = GameData_GetParty(gd);
  const u32 count = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < count; i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (v && !VoskParty_GetParam(v, P_IS_EGG, nullptr)) return VoskParty_GetParam(v, P_SPECIES, nullptr);
  }
  return TV_EGGS_ONLY_SPECIES;
}

u32 Scrcmd_VoskDisp_TVGenProgramMsgID(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  GameData *gd = GD(env);
  const HollowRivalState *rival = getHollow_RivalBlk(Save(env));
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  // The words are set before the programme is chosen, so whichever message comes up finds them
  // ready. Without a word set a number is still produced.
  if (QJL_WordSet *words = work ? ScriptWork_GetWordSet(work) : nullptr) {
    copyVarForText(words, TV_WORD_PLAYER, GetGameDataPlayerInfo(gd)->name);
    WordSet_LoadSpeciesName(words, TV_WORD_PARTNER, PartnerSpecies(gd));
    if (HollowRivalSave_HasSpecies(rival))
      WordSet_LoadSpeciesName(words, TV_WORD_RIVAL_SPECIES, HollowRivalSave_GetSpecies(rival));
  }
  // Kind 1 gives 50 to 99 and kind 2 gives 100 to 179; a kind other than 0, 1 or 2 leaves message
  // 0.
  u32 msg = 0;
  if (kind == 1) {
    msg = 50 + QJL_RandomLC(50);
  } else if (kind == 2) {
    msg = 100 + QJL_RandomLC(80);
  } else if (kind == 0) {
    const u32 d = QJL_RandomLC(36);
    // Draws 0 to 21 are message numbers as they stand. Draws 22 to 35 become an offset of 0 to 13
    // on a base chosen by the trainer's gender: 36 to 49 for gender 0, otherwise 22 to 35. A draw
    // of 25 thus gives 39 or 25.
    if (d < 22) {
      msg = d;
    } else {
      u32 e = d - 22;
      const u32 base = getTrainerGender(GetGameDataPlayerInfo(gd)) == 0 ? 36 : 22;
      // The rival's programmes follow what the player has seen of the rival.
      if (d == 32 || d == 33) e = HollowRivalSave_IsMet(rival) ? 11 : 10;
      // Two draws share each rival programme, and the state of the save picks which message they
      // show. For gender 0, draw 34 or 35 gives 49 once a species is stored and 48 before that.
      if (d == 34 || d == 35) e = HollowRivalSave_HasSpecies(rival) ? 13 : 12;
      msg = base + e;
    }
  }
  Store(result, msg);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskDisp_TVCheckCommercial(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The draw runs from 0 to 99, so kind 0 gets a commercial 20 times in 100 and other kinds 10
  // times.
  Store(result, QJL_RandomLC(100) < (kind ? 10u : 20u) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskDisp_TVGenCommercialMsgID(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), COMMERCIAL_BASE + QJL_RandomLC(COMMERCIALS));
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
