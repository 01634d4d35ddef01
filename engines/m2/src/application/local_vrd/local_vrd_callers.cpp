// The five plain callers of the video-call device: the doctor, the rival,
// Drazheim, the support friend and the mother. Each fills a call with its
// greeting, topics and goodbye; the characteristic topics have the player
// show a party creature and comment on it.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/evolution.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Row counts of the tables below. They are also passed as the search limit, so a table and its
// count must change together.
enum : u32 { SPECIES_ROWS = 11, TRADE_ROWS = 11, ITEM_ROWS = 8, LEVEL_ITEM_ROWS = 2, LEVEL_MOVE_ROWS = 4 };
QZ_MACHDATA LocalVrdEvolutionMsg sLocalVrdSpeciesMsgs[SPECIES_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_callers_sLocalVrdSpeciesMsgs", sLocalVrdSpeciesMsgs, "u16*2")
QZ_MACHDATA LocalVrdEvolutionMsg sLocalVrdTradeItemMsgs[TRADE_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_callers_sLocalVrdTradeItemMsgs", sLocalVrdTradeItemMsgs, "u16*2")
QZ_MACHDATA LocalVrdEvolutionMsg sLocalVrdItemMsgs[ITEM_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_callers_sLocalVrdItemMsgs", sLocalVrdItemMsgs, "u16*2")
QZ_MACHDATA LocalVrdEvolutionMsg sLocalVrdLevelItemMsgs[LEVEL_ITEM_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_callers_sLocalVrdLevelItemMsgs", sLocalVrdLevelItemMsgs, "u16*2")
QZ_MACHDATA LocalVrdEvolutionMsg sLocalVrdLevelMoveMsgs[LEVEL_MOVE_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_callers_sLocalVrdLevelMoveMsgs", sLocalVrdLevelMoveMsgs, "u16*2")

namespace {
enum : u32 {
  MSG_ARC = 2,
  EVAL_ARC = 3,
  DOCTOR_FILE = 395,
  EVAL_FILE = 434,
  TYPES_FILE = 397,
  ABILITY_FILE = 396,
  PLACE_FILE = 394,
  // The P_ values are stored as the work's kind and passed to the call data's getters to pick this
  // person's message.
  P_DOCTOR = 0,
  P_RIVAL = 1,
  P_DRAZHEIM = 2,
  P_SUPPORT = 3,
  P_MOTHER = 4,
  F_SPECIES = 5,
  F_FRIENDSHIP = 9,
  F_ABILITY = 10,
  F_EFFORT = 13,
  F_TYPE_A = 174,
  F_TYPE_B = 175,
  TYPES = 17,
  // A full total of 510 leaves room for two values of 252, with 6 left over. EffortFollowUp builds
  // on that limit of two.
  EFFORT_FULL = 510,
  EFFORT_HIGH = 252,
  FLAG_CAUGHT_EVAL = 141,
  FLAG_SEEN_ALL = 136,
  FLAG_VELMORA = 137,
  FLAG_NATIONAL = 138,
  FLAG_EFFORT_TOPIC = 2400,
  PAUSE_FRAMES = 15,
  MSG_MILESTONE = 34,
};
// What a creature topic asks and where its answer comes from.
enum Topic : u32 { T_FRIENDSHIP, T_EFFORT, T_EVOLUTION, T_TYPES, T_ABILITY };
// In the order of Topic, which indexes it. The numbers are messages in the person's own talk file.
const u32 kQuestion[5] = {30, 38, 13, 23, 24};
} // namespace

static LocalVrdCallerWork *Work(void *w) { return (LocalVrdCallerWork *)w; }
static LocalVrdFace *Face(LocalVrdCallObjects *o) { return o->chara ? LocalVrdChara_GetFace(o->chara, 0) : nullptr; }
static QJL_MsgData *TalkFile(LocalVrdCallObjects *o) {
  return o->message ? LocalVrdMessage_GetTalkMsgData(o->message) : nullptr;
}
static void Say(LocalVrdCallObjects *o, QJL_MsgData *file, u32 message) {
  // Without a face nothing is said. Waited then reports TRUE at once, so the steps still run
  // through.
  if (LocalVrdFace *f = Face(o)) LocalVrdFace_Talk(f, file, message);
}
static BOOL Waited(LocalVrdCallObjects *o) {
  // Also drives the talk, so a waiting step must keep calling it until it returns TRUE.
  LocalVrdFace *f = Face(o);
  return !f || LocalVrdFace_UpdateTalk(f);
}
// A missing creature reads as 0 in each field, so the answers below need no null test of their
// own.
static u32 Param(PartyVsk *c, u32 field) { return c ? VoskParty_GetParam(c, field, nullptr) : 0; }

// ---------------------------------------------------------------- answers

u32 LocalVrdSupport_HappinessMsg(u32 f) {
  // Only the exact ends have their own message: 0 gives 31 and 255 gives 37. In between, the bands
  // start at 1, 50, 100, 150 and 200, so 199 gives 35 and 200 gives 36.
  if (f == 0) return 31;
  if (f < 50) return 32;
  if (f < 100) return 33;
  if (f < 150) return 34;
  if (f < 200) return 35;
  if (f < 255) return 36;
  return 37;
}

// Unordered pairs numbered row by row, {0,0} first.
u32 LocalVrdDrazheim_GetTypesMsg(u32 a, u32 b) {
  // Sorting the pair makes the order of the two types irrelevant. Row lo holds 17 - lo entries.
  // For (3, 1), lo is 1 and hi is 3: row 0 adds 17, then 3 - 1 adds 2, giving 19. The last pair,
  // (16, 16), is 152.
  const u32 lo = a < b ? a : b, hi = a < b ? b : a;
  u32 n = 0;
  for (u32 i = 0; i < lo; i++) n += TYPES - i;
  return n + hi - lo;
}

// Returns 1 and the first matching row's message. On a miss it returns 0 and leaves *out
// untouched.
u32 LocalVrdDoctor_FindEvolutionMsg(const LocalVrdEvolutionMsg *table, u32 rows, u32 key, u32 *out) {
  for (u32 i = 0; i < rows; i++)
    if (table[i].key == key) {
      *out = table[i].message;
      return 1;
    }
  return 0;
}

u32 LocalVrdDoctor_GetEvolutionMsg(QJL_ArcTool *evolution, u32 species) {
  u32 msg = 0;
  // The species table comes first, so a species listed there overrides whatever its evolution data
  // says.
  if (LocalVrdDoctor_FindEvolutionMsg(sLocalVrdSpeciesMsgs, SPECIES_ROWS, species, &msg)) return msg;
  // Only the species' first evolution entry is looked at. Without the archive both values are 0,
  // and the default case then returns message 0.
  const u32 method = evolution ? getEvolutionInfoParam(evolution, species, 0, 0) : 0;
  const u32 param = evolution ? getEvolutionInfoParam(evolution, species, 0, 1) : 0;
  const LocalVrdEvolutionMsg *table = nullptr;
  u32 rows = 0;
  switch (method) {
  case 6: table = sLocalVrdTradeItemMsgs, rows = TRADE_ROWS; break;
  case 8: table = sLocalVrdItemMsgs, rows = ITEM_ROWS; break;
  case 20: table = sLocalVrdLevelItemMsgs, rows = LEVEL_ITEM_ROWS; break;
  case 21: table = sLocalVrdLevelMoveMsgs, rows = LEVEL_MOVE_ROWS; break;
  // Methods without a table use their own number as the message, so the text file has to be laid
  // out by method number.
  default: return method;
  }
  // A listed method whose parameter is not in its table falls back to message 0.
  return LocalVrdDoctor_FindEvolutionMsg(table, rows, param, &msg) ? msg : 0;
}

void LocalVrdDoctor_EvaluateVoskzuv(VoskZuvSave *index, EventWork *events, HeapID heap, u32 *intro, u32 *message,
                                    u32 *count, u32 *jingle, u32 *milestone) {
  u32 kind;
  // Taken before the flag is tested, as it decides both whether the flag gets set and whether
  // there is a milestone.
  const BOOL seenAll = index && VoskZuv_IsSeenAllVelmora(index, heap);
  if (events && EventWork_FlagGet(events, FLAG_CAUGHT_EVAL)) {
    *intro = 2;
    kind = 3;
  } else {
    *intro = 1;
    kind = 2;
    // Takes effect from the next evaluation. The call that finds everything seen still uses intro
    // 1 and kind 2; later ones use intro 2 and kind 3.
    if (seenAll && events) EventWork_FlagSet(events, FLAG_CAUGHT_EVAL);
  }
  *message = *count = *jingle = 0;
  // The outputs were zeroed just above, so a missing index leaves them at 0 rather than undefined.
  if (index) VoskZuv_GetEvaluationParams(index, kind, heap, message, count, jingle);
  // These three flags are only read here. Each one silences its own milestone, so the extra
  // message is due when at least one goal is met and its flag is still clear.
  const BOOL flag136 = events && EventWork_FlagGet(events, FLAG_SEEN_ALL);
  const BOOL flag137 = events && EventWork_FlagGet(events, FLAG_VELMORA);
  const BOOL flag138 = events && EventWork_FlagGet(events, FLAG_NATIONAL);
  *milestone = (seenAll && !flag136) || (index && VoskZuv_IsCompleteVelmora(index, heap) && !flag137) ||
               (index && VoskZuv_IsCompleteNational(index) && !flag138);
}

// ---------------------------------------------------------------- message steps

static u32 MessageStep(LocalVrdPerson *p, LocalVrdCallObjects *o, void *work, u16 (*get)(const LocalVrdCallData *, u16),
                       BOOL bye) {
  // Shared by greeting, chat, extra and goodbye; get picks which message of the call data is said.
  // Returns 1 on the call after the wait has ended and 0 before that.
  LocalVrdCallerWork *w = Work(work);
  switch (w->subStep) {
  case 0:
    Say(o, TalkFile(o), o->callData ? get(o->callData, w->kind) : 0);
    w->subStep = 1;
    return 0;
  case 1:
    if (Waited(o)) w->subStep = 2;
    return 0;
  default:
    // The step counter is shared by all topics of this person, so it must be back at 0 before the
    // next one starts.
    w->subStep = 0;
    if (bye && p) LocalVrdPerson_End(p);
    return 1;
  }
}

u32 LocalVrdCaller_Greet(LocalVrdPerson *p, LocalVrdCallObjects *o, void *w) {
  return MessageStep(p, o, w, LocalVrdCallData_GetGreetingMsg, FALSE);
}
u32 LocalVrdCaller_Chat(LocalVrdPerson *p, LocalVrdCallObjects *o, void *w) {
  return MessageStep(p, o, w, LocalVrdCallData_GetChatMsg, FALSE);
}
u32 LocalVrdCaller_Extra(LocalVrdPerson *p, LocalVrdCallObjects *o, void *w) {
  return MessageStep(p, o, w, LocalVrdCallData_GetExtraMsg, FALSE);
}
// The only one of the four that ends the person, once the goodbye has been read.
u32 LocalVrdCaller_Bye(LocalVrdPerson *p, LocalVrdCallObjects *o, void *w) {
  return MessageStep(p, o, w, LocalVrdCallData_GetByeMsg, TRUE);
}

// ---------------------------------------------------------------- creature topics

// The second effort message: the high values' names into words 0 and 1.
static BOOL EffortFollowUp(LocalVrdCallerWork *w, LocalVrdCallObjects *o, PartyVsk *c) {
  // Names the values of 252 or more and says whether the total is full. Values of 252, 252 and 6
  // add up to 510 with two high, so message 42. A single 252 with a lower total gives 49. With no
  // high value it returns FALSE and says nothing.
  u32 sum = 0, high = 0;
  for (u32 i = 0; i < 6; i++) {
    const u32 v = Param(c, F_EFFORT + i);
    sum += v;
    if (v >= EFFORT_HIGH) {
      // Message 43 + i names value i. high is still the count before this one, so it serves as the
      // word slot, 0 and then 1.
      if (high < 2 && o->message) LocalVrdMessage_SetWord(o->message, TalkFile(o), 43 + i, high);
      high++;
    }
  }
  (void)w;
  if (high == 1) Say(o, TalkFile(o), sum == EFFORT_FULL ? 41 : 49);
  else if (high == 2) Say(o, TalkFile(o), sum == EFFORT_FULL ? 42 : 50);
  else return FALSE;
  return TRUE;
}

// Works out the message and the file it comes from. What files[0] and files[1] hold depends on the
// person, so a topic works only with the set-up function that opened its files.
static void Answer(LocalVrdCallerWork *w, LocalVrdCallObjects *o, Topic topic, PartyVsk *c) {
  QJL_MsgData *file = TalkFile(o);
  u32 msg = 0;
  switch (topic) {
  case T_FRIENDSHIP: msg = LocalVrdSupport_HappinessMsg(Param(c, F_FRIENDSHIP)); break;
  case T_EFFORT: {
    u32 sum = 0;
    for (u32 i = 0; i < 6; i++) sum += Param(c, F_EFFORT + i);
    // Tells only whether the total is full; the single values are left to EffortFollowUp in step
    // 8.
    msg = sum == EFFORT_FULL ? 40 : 39;
    break;
  }
  case T_EVOLUTION:
    file = w->files[0];
    msg = LocalVrdDoctor_GetEvolutionMsg(w->evolution, Param(c, F_SPECIES));
    break;
  case T_TYPES:
    file = w->files[0];
    msg = LocalVrdDrazheim_GetTypesMsg(Param(c, F_TYPE_A), Param(c, F_TYPE_B));
    break;
  case T_ABILITY:
    file = w->files[1];
    // The ability number is the message number itself.
    msg = Param(c, F_ABILITY);
    break;
  }
  // The names have to be in place before Say starts the text that may use them.
  if (o->message) {
    LocalVrdMessage_SetPlayerName(o->message, w->gameData);
    LocalVrdMessage_SetVoskelNickname(o->message, c, 1);
  }
  Say(o, file, msg);
}

// Asks, pauses, lets the player pick a creature and answers. It then returns to step 0 and asks
// again. The topic ends, with 1, only when the player backs out of the picker.
static u32 CreatureTopic(LocalVrdCallObjects *o, void *work, Topic topic) {
  LocalVrdCallerWork *w = Work(work);
  switch (w->subStep) {
  case 0:
    Say(o, TalkFile(o), kQuestion[topic]);
    w->subStep = 1;
    break;
  case 1:
    if (!Waited(o)) break;
    w->frames = 0;
    w->subStep = 2;
    break;
  case 2:
    // The old count is compared, so 16 must be reached first: the step passes on its 17th call.
    if (w->frames++ > PAUSE_FRAMES) w->subStep = 3;
    break;
  case 3:
    // The picker is created on the first round and reused on later ones, when it is restarted and
    // switched on again.
    if (!w->picker) {
      LocalVrdVoskSelectSetup s;
      std::memset(&s, 0, sizeof s);
      s.message = o->message;
      s.actorUnit = o->actorUnit;
      s.party = w->gameData ? GameData_GetParty(w->gameData) : nullptr;
      w->picker = LocalVrdVoskSelect_Create(&s, (HeapID)w->heapId);
    } else {
      LocalVrdVoskSelect_Restart(w->picker);
      LocalVrdVoskSelect_SetActive(w->picker, TRUE);
    }
    w->subStep = 4;
    break;
  case 4:
    LocalVrdVoskSelect_Main(w->picker);
    switch (LocalVrdVoskSelect_GetResult(w->picker)) {
    case 1:
      // Switched off but not freed, because steps 6 and 8 still read the chosen creature from it.
      LocalVrdVoskSelect_SetActive(w->picker, FALSE);
      w->subStep = 6;
      break;
    case 2: w->subStep = 5; break;
    default: break;
    }
    break;
  case 5:
    LocalVrdVoskSelect_Free(w->picker);
    // Cleared so that the next topic creates a new picker and LocalVrdCaller_Free does not free
    // this one twice.
    w->picker = nullptr;
    w->subStep = 0;
    return 1;
  case 6:
    Answer(w, o, topic, LocalVrdVoskSelect_GetVsk(w->picker));
    w->subStep = 7;
    break;
  case 7:
    if (!Waited(o)) break;
    // Only the effort topic has a second message; the others go straight back to the question.
    w->subStep = topic == T_EFFORT ? 8 : 0;
    break;
  case 8:
    w->subStep = EffortFollowUp(w, o, LocalVrdVoskSelect_GetVsk(w->picker)) ? 9 : 0;
    break;
  default:
    if (Waited(o)) w->subStep = 0;
    break;
  }
  return 0;
}

u32 LocalVrdSupport_Happiness(LocalVrdPerson *, LocalVrdCallObjects *o, void *w) {
  return CreatureTopic(o, w, T_FRIENDSHIP);
}
u32 LocalVrdSupport_EffortValues(LocalVrdPerson *, LocalVrdCallObjects *o, void *w) {
  return CreatureTopic(o, w, T_EFFORT);
}
u32 LocalVrdDoctor_Evolution(LocalVrdPerson *, LocalVrdCallObjects *o, void *w) {
  return CreatureTopic(o, w, T_EVOLUTION);
}
u32 LocalVrdDrazheim_Types(LocalVrdPerson *, LocalVrdCallObjects *o, void *w) { return CreatureTopic(o, w, T_TYPES); }
u32 LocalVrdDrazheim_Ability(LocalVrdPerson *, LocalVrdCallObjects *o, void *w) {
  return CreatureTopic(o, w, T_ABILITY);
}

// ---------------------------------------------------------------- the doctor's index, the mother's place

u32 LocalVrdDoctor_Voskzuv(LocalVrdPerson *, LocalVrdCallObjects *o, void *work) {
  // Plays the intro text, then a jingle with the text still open, then the evaluation, and last
  // the milestone message if one is due. Returns 1 when all of it is over.
  LocalVrdCallerWork *w = Work(work);
  LocalVrdFace *f = Face(o);
  switch (w->subStep) {
  case 0: {
    SaveControl *save = w->gameData ? GameData_GetSaveControl(w->gameData) : nullptr;
    u32 intro = 0, message = 0, count = 0, jingle = 0, milestone = 0;
    LocalVrdDoctor_EvaluateVoskzuv(save ? getVoskzuvSaveAddress(save) : nullptr,
                                   w->gameData ? GameData_GetEventWork(w->gameData) : nullptr, (HeapID)w->heapId,
                                   &intro, &message, &count, &jingle, &milestone);
    // Kept in the work because steps 2, 5 and 6 need them on later calls.
    w->evalMsg = (u16)message;
    w->count = (u16)count;
    w->jingle = (u16)jingle;
    w->milestone = milestone;
    if (o->message) LocalVrdMessage_SetNumber(o->message, count, 3, 0);
    // This text stays open after its last character until step 3 allows it to end, so it remains
    // on the screen during the jingle.
    if (f) LocalVrdFace_TalkKeyWait(f, w->files[1], intro);
    w->subStep = 1;
    break;
  }
  case 1:
    if (f) LocalVrdFace_UpdateTalk(f);
    // Without a message there is no text to wait for, so the step moves on.
    if (!o->message || LocalVrdMessage_IsTalkDone(o->message)) w->subStep = 2;
    break;
  case 2:
    // Saves the current music for the matching pop in step 3. Leaving between the two would lose
    // that balance.
    QJL_SndBGMPush();
    QJL_SndBGMPlay(w->jingle, 0xFFFF);
    w->subStep = 3;
    break;
  case 3:
    if (f) LocalVrdFace_UpdateTalk(f);
    // The break keeps the text open and the old music waiting until the jingle has ended.
    if (QJL_SndBGMIsPlaying()) break;
    if (o->message) LocalVrdMessage_AllowTalkEnd(o->message);
    QJL_SndBGMPop();
    w->subStep = 4;
    break;
  case 4:
    if (Waited(o)) w->subStep = 5;
    break;
  case 5:
    Say(o, w->files[1], w->evalMsg);
    w->subStep = 6;
    break;
  case 6:
    if (Waited(o)) w->subStep = w->milestone ? 7 : 9;
    break;
  case 7:
    if (f) LocalVrdFace_TalkKeyWait(f, TalkFile(o), MSG_MILESTONE);
    w->subStep = 8;
    break;
  case 8:
    // No jingle follows this text, so it may end as soon as it has been printed in full.
    if (o->message && LocalVrdMessage_IsTalkDone(o->message)) LocalVrdMessage_AllowTalkEnd(o->message);
    if (Waited(o)) w->subStep = 9;
    break;
  default: w->subStep = 0; return 1;
  }
  return 0;
}

u32 LocalVrdMother_Place(LocalVrdPerson *, LocalVrdCallObjects *o, void *work) {
  LocalVrdCallerWork *w = Work(work);
  switch (w->subStep) {
  case 0: {
    // Falls back to zone 0 when there is no game data or no location. The place name's number is
    // used directly as the message number in files[0].
    const u32 zone = w->gameData && w->gameData->nowLocation ? w->gameData->nowLocation->zone : 0;
    Say(o, w->files[0], ZoneData_GetPlaceNameID(zone));
    w->subStep = 1;
    break;
  }
  case 1:
    if (Waited(o)) w->subStep = 2;
    break;
  default: w->subStep = 0; return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- set-up and freeing

void LocalVrdCaller_Free(LocalVrdPerson *, LocalVrdCallObjects *, void *work) {
  LocalVrdCallerWork *w = Work(work);
  if (!w) return;
  // Still set if the call is dropped in the middle of a creature topic. The talk file handed to
  // the set-up is not held by the work and is not freed here.
  if (w->picker) LocalVrdVoskSelect_Free(w->picker);
  if (w->evolution) QJL_ArcToolFree(w->evolution);
  for (QJL_MsgData *f : w->files)
    if (f) QJL_MsgDataFree(f);
  QJL_HeapFree(w);
}

static LocalVrdCallerWork *Create(u32 kind, GameData *gameData, HeapID heap) {
  auto *w = (LocalVrdCallerWork *)QJL_HeapAlloc(heap, sizeof(LocalVrdCallerWork), TRUE);
  w->kind = (u16)kind;
  w->gameData = gameData;
  // Kept because the picker and the index evaluation need a heap long after set-up.
  w->heapId = (u16)heap;
  return w;
}

static QJL_MsgData *Open(u32 arc, u32 file, HeapID heap) { return QJL_MsgSysLoadData(MSG_LOAD_STREAMED, arc, file, heap); }

static void Fill(LocalVrdPersonSetup *s, LocalVrdCallerWork *w, QJL_MsgData *talk, u32 prompt,
                 std::initializer_list<std::pair<LocalVrdPersonStep, u32>> topics) {
  // Clears topicCount too, which the loop below counts up from 0. The set-up must therefore not be
  // filled in before this call.
  std::memset(s, 0, sizeof *s);
  s->work = w;
  s->greeting = LocalVrdCaller_Greet;
  s->free = LocalVrdCaller_Free;
  for (const auto &t : topics) {
    // Topics and labels run in parallel: a label's place in the menu is the place of its step
    // function. The list must fit both arrays.
    s->topics[s->topicCount] = t.first;
    s->labels[s->topicCount] = t.second;
    s->topicCount++;
  }
  s->prompt = prompt;
  s->msgData = talk;
}

void LocalVrdDoctor_Setup(LocalVrdPersonSetup *s, QJL_MsgData *talk, GameData *gd, HeapID heap) {
  LocalVrdCallerWork *w = Create(P_DOCTOR, gd, heap);
  // The slots are fixed by their readers: Answer takes the evolution text from files[0], and the
  // index topic takes its texts from files[1].
  w->files[0] = Open(MSG_ARC, DOCTOR_FILE, heap);
  w->files[1] = Open(EVAL_ARC, EVAL_FILE, heap);
  w->evolution = loadEvolutionFile(heap);
  Fill(s, w, talk, 14,
       {{LocalVrdCaller_Chat, 9}, {LocalVrdDoctor_Evolution, 10}, {LocalVrdDoctor_Voskzuv, 11}, {LocalVrdCaller_Bye, 12}});
}

void LocalVrdRival_Setup(LocalVrdPersonSetup *s, QJL_MsgData *talk, GameData *gd, HeapID heap) {
  // Opens no files, since chat, extra and goodbye all speak from the talk file.
  Fill(s, Create(P_RIVAL, gd, heap), talk, 18,
       {{LocalVrdCaller_Chat, 15}, {LocalVrdCaller_Extra, 16}, {LocalVrdCaller_Bye, 17}});
}

void LocalVrdDrazheim_Setup(LocalVrdPersonSetup *s, QJL_MsgData *talk, GameData *gd, HeapID heap) {
  LocalVrdCallerWork *w = Create(P_DRAZHEIM, gd, heap);
  // Type texts must go in slot 0 and ability texts in slot 1, as Answer expects.
  w->files[0] = Open(MSG_ARC, TYPES_FILE, heap);
  w->files[1] = Open(MSG_ARC, ABILITY_FILE, heap);
  Fill(s, w, talk, 25,
       {{LocalVrdCaller_Chat, 19}, {LocalVrdDrazheim_Types, 20}, {LocalVrdDrazheim_Ability, 21}, {LocalVrdCaller_Bye, 22}});
}

void LocalVrdSupport_Setup(LocalVrdPersonSetup *s, QJL_MsgData *talk, GameData *gd, HeapID heap) {
  LocalVrdCallerWork *w = Create(P_SUPPORT, gd, heap);
  EventWork *events = gd ? GameData_GetEventWork(gd) : nullptr;
  // The effort topic is offered only once its flag is set. Without game data the flag counts as
  // clear and the shorter menu is used.
  if (events && EventWork_FlagGet(events, FLAG_EFFORT_TOPIC))
    Fill(s, w, talk, 51,
         {{LocalVrdCaller_Chat, 26}, {LocalVrdSupport_Happiness, 27}, {LocalVrdSupport_EffortValues, 28},
          {LocalVrdCaller_Bye, 29}});
  else
    Fill(s, w, talk, 51, {{LocalVrdCaller_Chat, 26}, {LocalVrdSupport_Happiness, 27}, {LocalVrdCaller_Bye, 29}});
}

void LocalVrdMother_Setup(LocalVrdPersonSetup *s, LocalVrdMessage *message, QJL_MsgData *talk, GameData *gd,
                          HeapID heap) {
  LocalVrdCallerWork *w = Create(P_MOTHER, gd, heap);
  w->files[0] = Open(MSG_ARC, PLACE_FILE, heap);
  Fill(s, w, talk, 55, {{LocalVrdCaller_Chat, 52}, {LocalVrdMother_Place, 53}, {LocalVrdCaller_Bye, 54}});
  // Fills word 0 with the place name at set-up, before the greeting is said.
  if (message) LocalVrdMessage_SetPlaceName(message, gd, 0);
}

} // namespace QZ_NS
