// The secret caller: an acquaintance that grows with each call. Its call
// count picks a stage, which decides how a call goes, which face shows,
// whether it can be called, how often the device rings and whether a call
// ends by arranging a meeting. Male players hear each message 78 on.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/survey_save.h"
#include "m2/wordset.h"

namespace QZ_NS {

enum : u32 { SECRET_QUESTIONS = 8, STARTER_TYPES = 4 };
// A row covers the call counts from lowest to highest, both ends included. The other five values
// are the codes that the getters below hand out.
QZ_MACHDATA LocalVrdSecretStage sLocalVrdSecretStages[LOCAL_VRD_SECRET_STAGES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_secret_sLocalVrdSecretStages", sLocalVrdSecretStages, "s32*2,u32*5")
QZ_MACHDATA u32 sLocalVrdSecretQuestions[SECRET_QUESTIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_secret_sLocalVrdSecretQuestions", sLocalVrdSecretQuestions, "u32")
QZ_MACHDATA u32 sLocalVrdStarterTypes[STARTER_TYPES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_secret_sLocalVrdStarterTypes", sLocalVrdStarterTypes, "u32")

namespace {
enum : u32 {
  MALE_OFFSET = 78,
  LABEL_CHAT = 56,
  LABEL_BYE = 57,
  MSG_MEETING_CHAT = 244,
  MSG_MEETING_BYE = 245,
  NAME_UNKNOWN = 8,
  NAME_FEMALE = 9,
  NAME_MALE = 10,
  STARTER_FILE = 398,
  STARTER_WORK = 16432,
  // BADGE_CALL and STARTER_CALL are call counts, not message ids: the chat held after 8 or 21
  // counted calls needs a word of its own.
  BADGE_CALL = 8,
  STARTER_CALL = 21,
  // Call types as the stage rows hold them. Setup gives TYPE_SHORT a single message, TYPE_WHOLE
  // and TYPE_WHOLE_TOO an uninterrupted call, and other values, TYPE_RANDOM among them, a greeting
  // with two topics to choose from.
  TYPE_SHORT = 2,
  TYPE_WHOLE = 1,
  TYPE_WHOLE_TOO = 4,
  TYPE_RANDOM = 3,
};
} // namespace

// A stage number past the table reads row 0 instead, so the getters accept an unchecked number.
static const LocalVrdSecretStage &Stage(u32 stage) {
  return sLocalVrdSecretStages[stage < LOCAL_VRD_SECRET_STAGES ? stage : 0];
}

u32 LocalVrdSecret_GetStage(u32 count) {
  // Past 50 calls the table is not searched: 51 and up give stage 9.
  if (count > 50) return 9;
  // The first row whose range holds the count wins, and a count found in no row falls to stage 0.
  // The bounds are signed, hence the cast; count is at most 50 here, so it cannot turn negative.
  for (u32 i = 0; i < LOCAL_VRD_SECRET_STAGES; i++)
    if (sLocalVrdSecretStages[i].lowest <= (s32)count && (s32)count <= sLocalVrdSecretStages[i].highest) return i;
  return 0;
}

u32 LocalVrdSecret_GetStageCallType(u32 stage) { return Stage(stage).callType; }
u32 LocalVrdSecret_GetStageFace(u32 stage) { return Stage(stage).face; }
// The meeting code. 0 arranges nothing; other values are stored when the call ends, 1 and 2 also
// mark the meeting as today's, and 2 replaces the chat message as well.
u32 LocalVrdSecret_GetStage10Of(u32 stage) { return Stage(stage).meeting; }
u32 LocalVrdSecret_GetStage0378(u32 stage) { return Stage(stage).callable; }
u32 LocalVrdSecret_GetStageRingCount(u32 stage) { return Stage(stage).rings; }
u32 LocalVrdSecret_GetStageCount(u32) { return LOCAL_VRD_SECRET_STAGES; }

// Nothing is cached: the stage follows the stored call count on each use, so TalkBye has to read
// its meeting code before it adds the call.
static u32 CurrentStage(const LocalVrdCallData *d) {
  return LocalVrdSecret_GetStage(LocalVrdCallData_GetCallCount(d, LOCAL_VRD_SECRET));
}

u32 LocalVrdSecret_GetFacePerson(const LocalVrdCallData *d) {
  const BOOL male = LocalVrdCallData_IsPlayerMale(d);
  // Codes 1 to 3 name a pair of persons, the male player's one number above the female player's:
  // code 2 gives 7 or 6. Other codes give 8 to both.
  switch (LocalVrdSecret_GetStageFace(CurrentStage(d))) {
  case 1: return male ? 10 : 9;
  case 2: return male ? 7 : 6;
  case 3: return male ? 12 : 11;
  default: return 8;
  }
}

u32 LocalVrdSecret_GetNameMsg(const LocalVrdCallData *d) {
  if (LocalVrdCallData_IsSecretUnknown(d)) return NAME_UNKNOWN;
  return LocalVrdCallData_IsPlayerMale(d) ? NAME_MALE : NAME_FEMALE;
}

u32 LocalVrdSecret_GetRingCount(const LocalVrdCallData *d) { return LocalVrdSecret_GetStageRingCount(CurrentStage(d)); }

u32 LocalVrdSecret_GetStage10(const LocalVrdCallData *d) {
  // While a meeting is marked for today the code is 0, so a further call arranges nothing and
  // keeps its plain messages.
  if (LocalVrdCallData_IsMeetingToday(d)) return 0;
  return LocalVrdSecret_GetStage10Of(CurrentStage(d));
}

// For a male player 244 becomes 322. Ids must come in without the offset, or it would be added
// twice.
static u32 Sex(const LocalVrdCallObjects *o, u32 message) {
  return LocalVrdCallData_IsPlayerMale(o->callData) ? message + MALE_OFFSET : message;
}

static LocalVrdFace *Face(LocalVrdCallObjects *o) { return o->chara ? LocalVrdChara_GetFace(o->chara, 0) : nullptr; }
static QJL_MsgData *TalkFile(LocalVrdCallObjects *o) {
  return o->message ? LocalVrdMessage_GetTalkMsgData(o->message) : nullptr;
}

// Says a message and waits for it: 1 once the talk is over.
static BOOL Say(LocalVrdCallObjects *o, u32 *counter, u32 message) {
  LocalVrdFace *f = Face(o);
  // Counter 0 starts the talk, 1 polls it, and 2 sets the counter back to 0 and reports the end,
  // so the same counter can serve the next part. The message is read at 0 alone. Without a face
  // the counter still advances, and TRUE comes on the third call.
  switch (*counter) {
  case 0:
    if (f) LocalVrdFace_Talk(f, TalkFile(o), message);
    ++*counter;
    return FALSE;
  case 1:
    if (f && !LocalVrdFace_UpdateTalk(f)) return FALSE;
    ++*counter;
    return FALSE;
  default: *counter = 0; return TRUE;
  }
}

// ---------------------------------------------------------------- the chat

static BOOL LocalVrdSecret_GetSurveyAnswer(LocalVrdSecret *s, u32 n, u32 *answerMsg) {
  if (n >= SECRET_QUESTIONS || !s->ownAnswers) return FALSE;
  const u32 q = sLocalVrdSecretQuestions[n];
  const u32 a = SurveySave_ReadAnswer(s->ownAnswers, q);
  // Stored answers start at 1, with 0 for none: an answer of 3 is looked up as 2. On FALSE
  // answerMsg keeps its old value.
  if (a == 0) return FALSE;
  *answerMsg = GetSurveyAnswerMsgID(q, a - 1);
  return TRUE;
}

static void LocalVrdSecret_SetWords(LocalVrdSecret *s, LocalVrdCallObjects *o, u32 n, BOOL answered, u32 answerMsg) {
  LocalVrdMessage *m = o->message;
  if (!m) return;
  LocalVrdMessage_SetPlayerName(m, s->gameData);
  if (n == BADGE_CALL) {
    LocalVrdMessage_SetNumber(m, LocalVrdCallData_GetBadgeCount(o->callData), 1, 1);
  } else if (n == STARTER_CALL) {
    // Missing event work counts as 0 and reads the first table entry; a value of 4 or more gives
    // type 0 without touching the table.
    const u16 *work = s->gameData && s->gameData->eventWork ? EventWork_GetWkPtr(s->gameData->eventWork, STARTER_WORK)
                                                            : nullptr;
    const u32 at = work ? *work : 0;
    const u32 type = at < STARTER_TYPES ? sLocalVrdStarterTypes[at] : 0;
    QJL_MsgData *file = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, STARTER_FILE,
                                           (HeapID)((u32)LOCAL_VRD_HEAP | (u32)HEAPID_TAIL));
    LocalVrdMessage_SetWord(m, file, type, 1);
    if (file) QJL_MsgDataFree(file);
  } else if (n < SECRET_QUESTIONS && answered) {
    loadQuestionnaireAnswerToStrbuf(m->words, 1, answerMsg);
  }
}

static u32 LocalVrdSecret_GetSurveyChatMsg(u32 chat, BOOL answered) { return answered ? chat : chat + 1; }

static u32 LocalVrdSecret_GetRandomChatMsg(void) {
  // A toss picks the group, then a second draw the message. With QJL_RandomLC(9) giving 0 to 8,
  // the ids run from 223 to 231 or from 233 to 241, and 232 is left out.
  if (QJL_RandomLC(2)) return 223 + QJL_RandomLC(9);
  return 233 + QJL_RandomLC(9);
}

// Without the male offset: the caller adds it.
u32 LocalVrdSecret_GetChatMsg(LocalVrdSecret *s, LocalVrdCallObjects *o) {
  const u32 n = LocalVrdCallData_GetCallCount(o->callData, LOCAL_VRD_SECRET);
  const u32 t = LocalVrdSecret_GetStageCallType(LocalVrdSecret_GetStage(n));
  const u32 k = LocalVrdSecret_GetStage10(o->callData);
  u32 answerMsg = 0;
  const BOOL answered = LocalVrdSecret_GetSurveyAnswer(s, n, &answerMsg);
  LocalVrdSecret_SetWords(s, o, n, answered, answerMsg);
  const u32 chat = LocalVrdCallData_GetChatMsg(o->callData, LOCAL_VRD_SECRET);
  // The order of these tests is their priority: meeting code 2 beats both the survey and the
  // random chat. Code 1 leaves the chat alone and changes just the goodbye.
  if (k == 2) return MSG_MEETING_CHAT;
  if (t == TYPE_WHOLE && n < SECRET_QUESTIONS) return LocalVrdSecret_GetSurveyChatMsg(chat, answered);
  if (t == TYPE_RANDOM) return LocalVrdSecret_GetRandomChatMsg();
  return chat;
}

// ---------------------------------------------------------------- the talk parts

static BOOL LocalVrdSecret_TalkGreeting(LocalVrdSecret *s, LocalVrdCallObjects *o, u32 *counter) {
  if (*counter == 0 && o->message) LocalVrdMessage_SetPlayerName(o->message, s->gameData);
  return Say(o, counter, Sex(o, LocalVrdCallData_GetGreetingMsg(o->callData, LOCAL_VRD_SECRET)));
}

static BOOL LocalVrdSecret_TalkChat(LocalVrdSecret *s, LocalVrdCallObjects *o, u32 *counter) {
  if (*counter == 0) {
    // Has to come before the message is picked, because GetChatMsg looks at the meeting state
    // through GetStage10.
    LocalVrdCallData_ClearMeetingIfMet(o->callData);
    // The message is picked once per call and kept, so hearing the chat again cannot draw another
    // random one.
    if (!s->chatted) s->chatMsg = LocalVrdSecret_GetChatMsg(s, o);
    s->chatted = 1;
  }
  return Say(o, counter, Sex(o, s->chatMsg));
}

static BOOL LocalVrdSecret_TalkBye(LocalVrdPerson *p, LocalVrdSecret *s, LocalVrdCallObjects *o, u32 *counter) {
  const u32 k = LocalVrdSecret_GetStage10(o->callData);
  u32 bye = LocalVrdCallData_GetByeMsg(o->callData, LOCAL_VRD_SECRET);
  // A meeting is announced only if the chat was heard; a call ended straight after the greeting
  // gets the plain goodbye.
  if ((k == 1 || k == 2) && s->chatted == 1) bye = MSG_MEETING_BYE;
  if (!Say(o, counter, Sex(o, bye))) return FALSE;
  // Without the chat the call is neither counted nor able to arrange a meeting, so the stage stays
  // where it was.
  if (s->chatted == 1) {
    if (k) LocalVrdCallData_SetMeeting(o->callData, k);
    if (k == 1 || k == 2) LocalVrdCallData_SetMeetingToday(o->callData);
    LocalVrdCallData_AddCall(o->callData, LOCAL_VRD_SECRET, LOCAL_VRD_SECRET_MAX_CALLS);
  }
  if (s->gameData) GameData_DrawSecretCallZones(s->gameData);
  LocalVrdPerson_End(p);
  return TRUE;
}

// ---------------------------------------------------------------- the steps

static u32 LocalVrdSecret_ShortCall(LocalVrdPerson *p, LocalVrdCallObjects *o, void *work) {
  auto *s = (LocalVrdSecret *)work;
  if (!Say(o, &s->step, Sex(o, LocalVrdCallData_GetChatMsg(o->callData, LOCAL_VRD_SECRET)))) return 0;
  LocalVrdCallData_AddCall(o->callData, LOCAL_VRD_SECRET, LOCAL_VRD_SECRET_MAX_CALLS);
  LocalVrdPerson_End(p);
  return 1;
}

// The step picks the part and subStep is the counter that Say drives. Say leaves subStep at 0 when
// a part ends, so the next one starts from its beginning. The goodbye has already ended the person
// by the time 1 is returned, one run later.
static u32 LocalVrdSecret_WholeCall(LocalVrdPerson *p, LocalVrdCallObjects *o, void *work) {
  auto *s = (LocalVrdSecret *)work;
  switch (s->step) {
  case 0:
    if (LocalVrdSecret_TalkGreeting(s, o, &s->subStep)) s->step++;
    return 0;
  case 1:
    if (LocalVrdSecret_TalkChat(s, o, &s->subStep)) s->step++;
    return 0;
  case 2:
    if (LocalVrdSecret_TalkBye(p, s, o, &s->subStep)) s->step++;
    return 0;
  default: s->step = 0; return 1;
  }
}

// Uses step itself as the counter of Say. It is back at 0 when the greeting ends, which the Chat
// and Bye topics rely on, as they share the field.
static u32 LocalVrdSecret_Greet(LocalVrdPerson *, LocalVrdCallObjects *o, void *work) {
  auto *s = (LocalVrdSecret *)work;
  return LocalVrdSecret_TalkGreeting(s, o, &s->step) ? 1 : 0;
}

// Choosing the chat leads on to the goodbye, so this topic ends the call and does not return to
// the choice.
static u32 LocalVrdSecret_Chat(LocalVrdPerson *p, LocalVrdCallObjects *o, void *work) {
  auto *s = (LocalVrdSecret *)work;
  switch (s->step) {
  case 0:
    if (LocalVrdSecret_TalkChat(s, o, &s->subStep)) s->step++;
    return 0;
  case 1:
    if (LocalVrdSecret_TalkBye(p, s, o, &s->subStep)) s->step++;
    return 0;
  default: s->step = 0; return 1;
  }
}

static u32 LocalVrdSecret_Bye(LocalVrdPerson *p, LocalVrdCallObjects *o, void *work) {
  auto *s = (LocalVrdSecret *)work;
  return LocalVrdSecret_TalkBye(p, s, o, &s->step) ? 1 : 0;
}

static void LocalVrdSecret_Free(LocalVrdPerson *, LocalVrdCallObjects *, void *work) {
  if (work) QJL_HeapFree(work);
}

void LocalVrdSecret_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData,
                          LocalVrdCallData *d, HeapID heap) {
  std::memset(setup, 0, sizeof *setup);
  auto *s = (LocalVrdSecret *)QJL_HeapAlloc(heap, sizeof(LocalVrdSecret), TRUE);
  s->gameData = gameData;
  s->heapId = (u16)heap;
  // Without game data the answers stay null, and GetSurveyAnswer then treats the questions as
  // unanswered.
  s->ownAnswers = gameData ? SurveySave_GetOwnAnswers(SurveySave_Get(GameData_GetSaveControl(gameData))) : nullptr;
  setup->work = s;
  setup->free = LocalVrdSecret_Free;
  switch (LocalVrdSecret_GetStageCallType(CurrentStage(d))) {
  case TYPE_SHORT: setup->greeting = LocalVrdSecret_ShortCall; break;
  case TYPE_WHOLE:
  case TYPE_WHOLE_TOO: setup->greeting = LocalVrdSecret_WholeCall; break;
  default: {
    setup->greeting = LocalVrdSecret_Greet;
    setup->topics[0] = LocalVrdSecret_Chat;
    setup->topics[1] = LocalVrdSecret_Bye;
    setup->labels[0] = LABEL_CHAT;
    setup->labels[1] = LABEL_BYE;
    setup->topicCount = 2;
    const u32 extra = LocalVrdCallData_GetExtraMsg(d, LOCAL_VRD_SECRET);
    // Setup has no call objects to pass to Sex, so the male offset is added by hand.
    setup->prompt = LocalVrdCallData_IsPlayerMale(d) ? extra + MALE_OFFSET : extra;
    setup->msgData = talkFile;
    break;
  }
  }
}

} // namespace QZ_NS
