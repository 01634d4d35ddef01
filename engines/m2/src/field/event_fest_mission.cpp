// The field events that take the player into and out of a festival mission.
// Each holds the same work: the mission texts, a word set, the pass power
// table and the field's actors frozen until the event exits.
#include "m2/event_fest_mission.h"

#include <cstring>

#include "m2/dide_dovuvi.h"
#include "m2/encount.h"
#include "m2/fes_gimmick.h"
#include "m2/fest_records.h"
#include "m2/field_actor.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_event_check.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/field_snd.h"
#include "m2/field_subscreen.h"
#include "m2/field_snd_event.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/medal_box.h"
#include "m2/msgdata.h"
#include "m2/pass_power.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Runs the festival events as step callbacks, each on its own Work block. A creator makes the
// event through NewEvent and fills in its details; the callback then moves *seq along until Finish
// frees the work and returns END. Messages, fades, music and field reloads are chained as events
// of their own, and the step that follows relies on them being over. The summary window is kept in
// Work between steps, so the step that opens it needs a later one to close it before Finish.
enum : u32 {
  EVENT_HEAP = 4,
  TEXT_HEAP = EVENT_HEAP | 0x8000,
  MSG_ARCHIVE = 3,
  MSG_FILE = 412,
  WORDS = 6,
  WORD_CHARS = 48,
  LINE_CHARS = 161,
  SYS_WIN_Y = 19,
  INFO_X = 1,
  INFO_Y = 1,
  INFO_W = 30,
  INFO_H = 20,
  MSG_OVER = 1,
  MSG_INFO = 2,
  MSG_RETIRE = 3,
  MSG_DISCONNECT = 4,
  MSG_MISSION_LINE = 8,
  MSG_TIME_MINUTES = 11,
  MSG_TIME_SECONDS = 12,
  MSG_FIRST_UNIT = 13,
  KEYS_AB = 3,
  KEYS_ANY = 0xF3,
  MISSION_MUSIC = 1323,
  MEDAL_HOSTED_10 = 225,
  MEDAL_HOSTED_50 = 226,
  MEDAL_JOINED_1 = 227,
  MEDAL_JOINED_10 = 228,
  AVENUE_ACTIVITY = 7,
  SE_JOIN = 1504,
  FIELD_EFFECT_OVER = 105,
  FESTIVAL_OVERLAY = 21,
  SUBSCREEN_HUB = 0,
  SUBSCREEN_MISSION = 10,
  MUSIC_FADE = 60,
};

// A callback returns WAIT to be called again, on the same step or the one Next moved to, and END
// once it is finished.
enum : BOOL { WAIT = 0, END = 1 };

// Owns the message data, word set, pass powers, texts and the two string buffers, which
// FestMissionEvent_Exit frees. The system, game data, field, printer, actors, gimmick and festival
// are borrowed. info is set only while the summary is open.
struct Work {
  u8 join;
  u16 heap;
  u16 textHeap;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  MsgBGPrinter *printer;
  InfoMsgWin *info;
  FldActSys *actors;
  FesGimmick *gimmick;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  PassPowerData *powers;
  LinkFestival *festival;
  FestMissionConfig config;
  FestMissionText *texts;
  u32 reason;
  u32 endKind;
  // line takes a message as loaded, expanded the same text with its words filled in. The next
  // message overwrites both.
  QJL_StrBuf *line;
  QJL_StrBuf *expanded;
};

struct MsgWork {
  MsgBGPrinter *printer;
  QJL_MsgData *msg;
  InfoSysWin *window;
  u16 number;
  // With 0 the window closes as soon as the text is done; with 1 a key press is needed as well.
  u8 wait;
};

// Bits 6 to 8 of extra, so 0 to 7. An extra of 0x80 gives 2, and FestMission_Print then prints
// message 13 + 2 = 15.
u32 UnitKind(const FestMissionConfig *c) { return c->extra >> 6 & 7; }
// Bits 49 to 62 of mission. The shift comes before the cast, because narrowing to 32 bits first
// would lose them.
u32 Target(const FestMissionConfig *c) { return (u32)(c->mission >> 49 & 0x3FFF); }

// Clears the work first, so a creator must store its parameters after this call, and what it
// leaves alone stays 0 or null. Without a field the printer, actors and gimmick are null. The
// actors stop as soon as the event is made, before its first step.
void FestMissionEvent_Init(Work *w, GameSystem *system) {
  std::memset(w, 0, sizeof *w);
  w->heap = EVENT_HEAP;
  w->textHeap = TEXT_HEAP;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->field = GSYS_GetField(system);
  w->printer = w->field ? Field_GetMsgBGSys(w->field) : nullptr;
  w->actors = w->field ? Field_GetActorSystem(w->field) : nullptr;
  w->gimmick = w->field ? Field_GetFesGimmick(w->field) : nullptr;
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, EVENT_HEAP);
  w->words = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, EVENT_HEAP);
  w->powers = PassPowerData_Create(EVENT_HEAP);
  w->festival = GSYS_GetLinkFestival(system);
  ClearFesMissionCfg(&w->config);
  w->texts = getTextFileForFestMissions(EVENT_HEAP);
  w->line = QJL_StrBufCreate(LINE_CHARS, EVENT_HEAP);
  w->expanded = QJL_StrBufCreate(LINE_CHARS, EVENT_HEAP);
  if (w->actors) DisableAllActorsMovement(w->actors);
}

// Frees what FestMissionEvent_Init made. It does not touch the summary window, so CloseSummary has
// to run before it.
void FestMissionEvent_Exit(Work *w) {
  QJL_StrBufFree(w->expanded);
  QJL_StrBufFree(w->line);
  QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  PassPowerData_Free(w->powers);
  FestivalText_Free(w->texts);
  w->expanded = w->line = nullptr;
  w->words = nullptr;
  w->msg = nullptr;
  w->powers = nullptr;
  w->texts = nullptr;
  if (w->actors) EnableAllActorsMovement(w->actors);
}

// The Work lives in the event's own data and is handed back through out, so the creator can fill
// it before the first step runs.
GameEvent *NewEvent(GameSystem *system, GameEventFunc callback, Work **out) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(Work));
  Work *w = (Work *)GameEvent_GetData(event);
  FestMissionEvent_Init(w, system);
  *out = w;
  return event;
}

void FestMission_PrintLine(Work *w, const QJL_StrBuf *text, u32 x, u32 line) {
  QJL_WordSetFormatStrbuf(w->words, w->expanded, text);
  MsgBGPrinter_InfoMsgWinPrintStr(w->info, (u16)x, (u16)(line * 16 + 8), w->expanded);
}

void PrintMessageLine(Work *w, u32 number, u32 x, u32 line) {
  // Without message data the buffer is cleared, or the text of an earlier call would be printed
  // again.
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, w->line);
  else QJL_StrBufClear(w->line);
  FestMission_PrintLine(w, w->line, x, line);
}

void FestMission_Print(Work *w) {
  const u32 seconds = FestMissionConfig_GetSecondsLeft(&w->config);
  QJL_StrBuf *text = QJL_StrBufCreate(LINE_CHARS, EVENT_HEAP);
  FestMission_GetMessage(w->texts, text, &w->config, w->textHeap);
  QJL_WordSetSetStrbuf(w->words, 0, text, 0, TRUE);
  PrintMessageLine(w, MSG_MISSION_LINE, 0, 0);
  FestMission_GetResultMessage(w->texts, text, &w->config, w->heap);
  FestMission_PrintLine(w, text, 0, 2);
  QJL_StrBufFree(text);
  WordSetNumber(w->words, 2, (s32)(seconds / 60), 4, NUMBER_LEFT, TRUE);
  WordSetNumber(w->words, 3, (s32)(seconds % 60), 2, NUMBER_LEFT, TRUE);
  WordSetNumber(w->words, 4, (s32)Target(&w->config), 4, NUMBER_LEFT, TRUE);
  // 150 seconds become 2 and 30 and choose message 11; 45 seconds become 0 and 45 and choose
  // message 12. Exactly 60 still counts as minutes.
  PrintMessageLine(w, seconds >= 60 ? MSG_TIME_MINUTES : MSG_TIME_SECONDS, 8, 7);
  // Kinds 0 to 7 choose messages 13 to 20, so those must keep their order in the message file.
  PrintMessageLine(w, MSG_FIRST_UNIT + UnitKind(&w->config), 8, 8);
}

// Prints from w->config once, so the configuration must be final by now; a later change does not
// reach the window.
void OpenSummary(Work *w) {
  w->info = MsgBGPrinter_CreateInfoMsgWin(w->printer, w->msg, INFO_X, INFO_Y, INFO_W, INFO_H);
  MsgBGPrinter_ClearInfoMsgWin(w->info);
  FestMission_Print(w);
}

// Does nothing when no window is open, and a second call finds info null.
void CloseSummary(Work *w) {
  if (!w->info) return;
  MsgBGPrinter_ClearInfoMsgWin(w->info);
  MsgBGPrinter_DeleteInfoMsgWin(w->info);
  w->info = nullptr;
}

void GiveMedal(Work *w, u32 medal) { MedalBox_GiveMedal(SaveControl_GetMedalBox(GameData_GetSaveControl(w->gameData)), medal); }

FestRecords *Records(Work *w) { return FestRecords_GetFromSave(GameData_GetSaveControl(w->gameData)); }

u32 PlayerZone(Work *w) { return PlayerState_GetZoneID(GameData_GetPlayerState(w->gameData)); }

// Still returns WAIT, so the next step runs in a later call and not directly after this one.
BOOL Next(int *seq) {
  ++*seq;
  return WAIT;
}

BOOL Finish(Work *w) {
  FestMissionEvent_Exit(w);
  return END;
}

// ---------------------------------------------------------------- one message

BOOL FestMissionMsg_Callback(GameEvent *, int *seq, void *work) {
  MsgWork *m = (MsgWork *)work;
  switch (*seq) {
  case 0:
    m->window = MsgBGPrinter_CreateInfoSysWin(m->printer, m->msg, SYS_WIN_Y);
    MsgBGPrinter_InfoSysWinPrintMsg(m->window, 0, 0, m->number);
    return Next(seq);
  case 1:
    // Called on each pass until it reports that the text is done. Without wait, the break skips
    // step 2 and closes the window at once.
    if (m->window && !MsgBGPrinter_InfoSysWinMain(m->window)) return WAIT;
    if (!m->wait) break;
    return Next(seq);
  case 2:
    // KEYS_ANY has bits 2 and 3 clear, so those two keys alone do not close the message.
    if (!(GCTX_HIDGetPressedKeys() & KEYS_ANY)) return WAIT;
    break;
  default: break;
  }
  if (m->window) MsgBGPrinter_DeleteInfoSysWin(m->window);
  m->window = nullptr;
  return END;
}

}  // namespace

// The caller only has to move to its next step after this. printer and msg are borrowed and must
// outlast the message, since the sub-event deletes nothing but the window it makes. number is cut
// to 16 bits.
void FestMissionMsg_Call(GameSystem *system, GameEvent *parent, MsgBGPrinter *printer, QJL_MsgData *msg, u32 number,
                         BOOL wait) {
  GameEvent *sub = GameEvent_Create(system, parent, FestMissionMsg_Callback, sizeof(MsgWork));
  MsgWork *m = (MsgWork *)GameEvent_GetData(sub);
  std::memset(m, 0, sizeof *m);
  m->printer = printer;
  m->msg = msg;
  m->number = (u16)number;
  m->wait = wait ? 1 : 0;
  GameEvent_ChainNext(parent, sub);
}

void FestMissionMsg_CallNoWait(GameSystem *system, GameEvent *parent, MsgBGPrinter *printer, QJL_MsgData *msg,
                               u32 number) {
  FestMissionMsg_Call(system, parent, printer, msg, number, FALSE);
}

// ---------------------------------------------------------------- start

namespace {

BOOL EventFestMissionStart_Callback(GameEvent *event, int *seq, void *work) {
  Work *w = (Work *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    if (w->join) {
      const u32 joined = FestRecords_AddJoined(Records(w));
      // The festival takes the mission first and its own copy is read back, so the offer removed
      // next and the summary printed below follow what the festival now holds, not what the
      // creator was given.
      LinkFestival_StartMission(w->festival, &w->config, TRUE);
      w->config = *GetFestMissionCfg(w->festival);
      FestMissionOffers_Remove(w->festival, &w->config);
      // A count of 10 asks for both medals in one go. The tests are "at least", so later missions
      // ask for them again.
      if (joined >= 1) GiveMedal(w, MEDAL_JOINED_1);
      if (joined >= 10) GiveMedal(w, MEDAL_JOINED_10);
      GameEvent_ChainNext(event, EventBGMPlay_Create(system, MISSION_MUSIC));
    } else {
      const u32 hosted = FestRecords_AddHosted(Records(w));
      if (hosted >= 10) GiveMedal(w, MEDAL_HOSTED_10);
      if (hosted >= 50) GiveMedal(w, MEDAL_HOSTED_50);
      // The host's music goes through EventMEPlay, which step 1 closes with EventPushBGMFinish.
      // The joining player gets ordinary BGM, so step 1 has to start the zone's music anew.
      GameEvent_ChainNext(event, EventMEPlay_Create(system, MISSION_MUSIC));
    }
    FestMissionLog_AddPlayer(LinkFestival_GetLog(w->festival), w->gameData, w->join);
    DideDovuvi_RecordActivity(AVENUE_ACTIVITY);
    LinkFestival_IsNewZoneFromOutside(w->festival, TownMap_GetMapZone(w->gameData, PlayerZone(w)));
    OpenSummary(w);
    return Next(seq);
  case 1:
    // The end of the mission music, not a key, closes the summary.
    if (QJL_SndBGMIsPlaying()) return WAIT;
    if (w->join)
      GameEvent_ChainNext(event, EventBGMPlay_Create(system, GetMapBGMIDByPlayerState2(w->gameData, PlayerZone(w),
                                                                                        GameData_GetSeason(w->gameData))));
    else GameEvent_ChainNext(event, EventPushBGMFinish_Create(system, 0, 6));
    return Next(seq);
  case 2:
    CloseSummary(w);
    if (w->gimmick) FesGimmick_StartMission(w->gimmick);
    FestMission_OnZoneEnter(system, PlayerZone(w));
    // The host keeps its field: step 6 is the default case, past the fade, close and reopening of
    // steps 3 to 5.
    if (!w->join) {
      *seq = 6;
      return WAIT;
    }
    QJL_SndSEPlay(SE_JOIN);
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(system, w->field, 1, 0));
    return Next(seq);
  case 3:
    // The encounter system and the subscreen are reached through the field that is about to close,
    // so they are handled before the close event is chained.
    if (w->field) {
      if (EncSys *enc = Field_GetEncountSystem(w->field)) EncountSystem_CancelPhenomenon(enc);
      FieldSubscreen_ChangeImm(Field_GetSubscreen(w->field), SUBSCREEN_MISSION);
    }
    GameEvent_ChainNext(event, CreateFieldCloseEvent(system, w->field));
    return Next(seq);
  case 4:
    GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
    return Next(seq);
  case 5:
    w->field = GSYS_GetField(system);  // the field was made again
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, w->field, 1, 0, 1, 0, 0));
    return Next(seq);
  default:
    // Started only after the reload, so the time spent on the fade and the reopening is not
    // counted. The host passes here too but starts no timer.
    if (w->join) LinkFestival_StartTimer(w->festival);
    return Finish(w);
  }
}

BOOL EventFestMissionMessage_Callback(GameEvent *event, int *seq, void *work) {
  Work *w = (Work *)work;
  switch (*seq) {
  case 0:
    // The reason picks the text: reason 1 prints message 5, reason 3 message 7.
    FestMissionMsg_Call(w->system, event, w->printer, w->msg, 4 + w->reason, TRUE);
    return Next(seq);
  default:
    // The creator has removed this offer once already; the second call also takes out one put back
    // while the message was up.
    FestMissionOffers_Remove(w->festival, &w->config);
    LinkFestival_AddRecord(w->festival, &w->config);
    return Finish(w);
  }
}

BOOL EventFestMissionInfo_Callback(GameEvent *event, int *seq, void *work) {
  Work *w = (Work *)work;
  switch (*seq) {
  case 0:
    // This message closes without a key, so its window is gone before the summary opens in the
    // next step.
    FestMissionMsg_CallNoWait(w->system, event, w->printer, w->msg, MSG_INFO);
    return Next(seq);
  case 1:
    OpenSummary(w);
    return Next(seq);
  case 2:
    if (!(GCTX_HIDGetPressedKeys() & KEYS_AB)) return WAIT;
    return Next(seq);
  default:
    CloseSummary(w);
    return Finish(w);
  }
}

BOOL EventFestMissionMenu_Callback(GameEvent *event, int *seq, void *work) {
  Work *w = (Work *)work;
  switch (*seq) {
  case 0:
    if (w->field) GameEvent_ChainNext(event, EventFieldEffect_Create(w->system, Field_Get3DCi(w->field), FIELD_EFFECT_OVER));
    return Next(seq);
  case 1:
    FestMissionMsg_CallNoWait(w->system, event, w->printer, w->msg, MSG_OVER);
    return Next(seq);
  case 2: {
    // The address of this local is passed on, so it must be read while the delegate is being
    // created; it is gone once the step returns.
    u32 mode = 1;
    GameEvent_ChainNext(event, GameEvent_CreateOverlayDelegate(w->system, FESTIVAL_OVERLAY, EventFestival_Create, &mode));
    return Next(seq);
  }
  default: return Finish(w);
  }
}

// Retire and disconnect: nothing here waits for another machine, so a
// member that is gone ends the mission like a retire.
BOOL EventFestMissionEnd_Callback(GameEvent *event, int *seq, void *work) {
  Work *w = (Work *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    // endKind decides nothing but this message; all later steps are the same for both kinds.
    FestMissionMsg_CallNoWait(system, event, w->printer, w->msg,
                              w->endKind == FEST_EVENT_END_DISCONNECT ? MSG_DISCONNECT : MSG_RETIRE);
    return Next(seq);
  case 1:
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(system, w->field, 1, 0));
    return Next(seq);
  case 2: {
    // The gimmick was taken from the field that step 3 closes, so it is ended before that.
    if (w->gimmick) FesGimmick_EndMission(w->gimmick);
    const s32 bgm = LinkFestival_GetNormalChangeBGMID(w->festival);
    // With -1 no change is chained and the current music plays on.
    if (bgm != -1) GameEvent_ChainNext(event, EventBGMChange_Create(system, bgm, MUSIC_FADE, MUSIC_FADE));
    return Next(seq);
  }
  case 3:
    GameEvent_ChainNext(event, CreateFieldCloseEvent(system, w->field));
    return Next(seq);
  case 4:
    GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system));
    return Next(seq);
  case 5:
    // The pointer from before the close is out of date, so the field is fetched again for the
    // subscreen and the transition.
    w->field = GSYS_GetField(system);
    if (w->field) FieldSubscreen_ChangeImm(Field_GetSubscreen(w->field), SUBSCREEN_HUB);
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, w->field, 1, 0, 1, 0, 0));
    return Next(seq);
  default:
    // Holds the event open until the field's sound system has nothing left to do.
    if (FieldSnd_IsBusy(GameData_GetFieldSoundSystem(w->gameData))) return WAIT;
    return Finish(w);
  }
}

GameEvent *NewEnd(GameSystem *system, u32 kind) {
  Work *w;
  GameEvent *event = NewEvent(system, EventFestMissionEnd_Callback, &w);
  w->endKind = kind;
  return event;
}

}  // namespace

GameEvent *EventFestMissionStart_Create(GameSystem *system, void *param) {
  Work *w;
  GameEvent *event = NewEvent(system, EventFestMissionStart_Callback, &w);
  const auto *p = (const FestMissionStartParam *)param;
  // Without a parameter the event runs as the host, with a cleared configuration.
  if (p) {
    std::memcpy(&w->config, &p->config, sizeof w->config);
    w->join = p->join ? 1 : 0;
  }
  return event;
}

GameEvent *EventFestMissionMessage_Create(GameSystem *system, void *param) {
  Work *w;
  GameEvent *event = NewEvent(system, EventFestMissionMessage_Callback, &w);
  const auto *p = (const FestMissionRefusalParam *)param;
  if (p) {
    std::memcpy(&w->config, &p->config, sizeof w->config);
    w->reason = p->reason;
  }
  // Done at once and not only when the message closes, so the refused offer is gone while the
  // event still waits for its turn.
  FestMissionOffers_Remove(w->festival, &w->config);
  return event;
}

GameEvent *EventFestMissionInfo_Create(GameSystem *system, void *config) {
  Work *w;
  GameEvent *event = NewEvent(system, EventFestMissionInfo_Callback, &w);
  if (config) std::memcpy(&w->config, config, sizeof w->config);
  return event;
}

GameEvent *EventFestMissionMenu_Create(GameSystem *system, void *field) {
  Work *w;
  GameEvent *event = NewEvent(system, EventFestMissionMenu_Callback, &w);
  // Replaces only the field; the printer, actors and gimmick stay those taken from the system's
  // field.
  if (field) w->field = (Field *)field;
  return event;
}

GameEvent *EventFestMissionRetire_Create(GameSystem *system, void *) { return NewEnd(system, FEST_EVENT_END_RETIRE); }

GameEvent *EventFestMissionDisconnect_Create(GameSystem *system, void *) {
  return NewEnd(system, FEST_EVENT_END_DISCONNECT);
}

} // namespace QZ_NS
