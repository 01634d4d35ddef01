// The acting stage's link commands: the leader's sends, the receive
// handlers that start each machine's display task, and the leader's store
// of the players' choices. A leader's payload is peer data on a follower:
// one that doesn't hold what the stage can show is answered (so the leader
// goes on) and not shown.
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/voskel.h"

#include "base/machine_mem.h"

namespace QZ_NS {

namespace {

// Callers that check a payload without knowing its sender pass 254 here, so 254 in the log doesn't
// stand for a contestant. Only the choice handler passes a real slot, 0 to 3.
void Say(const char *what, u32 command, u32 sender) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: command %u from %u: %s\n", (unsigned)command,
               (unsigned)sender, what);
}

// The total counts the header too. A total at or below the header size gives 0, since the unsigned
// subtraction would otherwise wrap to a huge length and defeat the size checks built on this.
u32 PayloadLength(const ContestLinkHeader *h) {
  return h->totalSize > CONTEST_LINK_HEADER_SIZE ? h->totalSize - CONTEST_LINK_HEADER_SIZE : 0;
}

// The answer carries no data. Its arrival is what counts, because the leader's states hold until
// the expected machines have answered.
void Answer(ContestLink *link, const ContestLinkHeader *h) { ContestLink_SendResponse(link, h, nullptr, 0); }

// Starts a display task for the request with the payload's record, or
// answers at once when the record can't be made.
void StartTask(ActingCompetition *app, const ContestLinkHeader *h, const void *payload, SysTaskFunc task, u32 priority) {
  // The record belongs to the started task. It keeps its own copy of the request header, so the
  // task can still answer once this receive call has returned.
  ActingTaskRecord *r = (ActingTaskRecord *)Heap_Alloc(ACTING_HEAP, sizeof(ActingTaskRecord));
  if (!r) return Answer(&app->link, h);
  std::memset(r, 0, sizeof *r);
  r->app = app;
  r->request = *h;
  // The block is copied only when the length matches exactly. Plain commands pass a null payload,
  // and their record keeps a zeroed performance.
  if (payload && PayloadLength(h) == sizeof(ActingPerformance)) std::memcpy(&r->performance, payload, sizeof r->performance);
  // Without a running task nobody would free the record or answer the request, so both happen
  // here. Returning early also keeps the code below from touching the freed record.
  if (!SysTask_Start(task, r, priority)) {
    Heap_Free(r);
    Answer(&app->link, h);
    return;
  }
  // The creature walks on while the stage fades in, and off from the
  // stage's centre.
  if (h->command == ACTING_CMD_ENTER) {
    // The fade is handed the address of a field inside the record, so it starts only once the task
    // is known to run, and the record has to outlive the fade's use of it.
    ActingStage_StartStageFade(app, 0, &r->done);
    ActingStage_ClearMessageWindow(app);
  } else if (h->command == ACTING_CMD_LEAVE) {
    // Positions carry eight fraction bits: 216 becomes 55296 and 112 becomes 28672.
    r->x = 216 << 8, r->y = 112 << 8;
  }
}

// A command with a performance block: shown only when the block is whole
// and sound.
BOOL TakeBlock(ActingCompetition *app, const ContestLinkHeader *h, const void *payload) {
  // The length test has to come first. The soundness check reads a whole ActingPerformance through
  // the cast pointer, and a shorter payload would be read past its end.
  if (PayloadLength(h) == sizeof(ActingPerformance) &&
      ActingPerformance_IsSound((const ActingPerformance *)payload))
    return TRUE;
  Say("not a sound performance block; answered, not shown", h->command, 254);
  Answer(&app->link, h);
  return FALSE;
}

// The priority is set before the switch, so the caller gets a defined value for every command, and
// only the perform and choose cases replace it. A command without a display task gives nullptr.
SysTaskFunc TaskOf(u32 command, u32 *priority) {
  *priority = 30000;
  switch (command) {
  case ACTING_CMD_CHEER: return ActingTask_Cheer;
  case ACTING_CMD_ANNOUNCE: return ActingTask_Announce;
  case ACTING_CMD_ENTER: return ActingTask_Enter;
  case ACTING_CMD_LEAVE: return ActingTask_Leave;
  case ACTING_CMD_APPEAL_JUDGE: return ActingTask_AppealJudge;
  case ACTING_CMD_PERFORM: *priority = 5; return ActingTask_Perform;
  case ACTING_CMD_CHOOSE: *priority = 100; return ActingTask_Choose;
  case ACTING_CMD_ADD_HEARTS: return ActingTask_AddHearts;
  case ACTING_CMD_EFFECT_RESULT: return ActingTask_EffectResult;
  case ACTING_CMD_CARRY_RESULT: return ActingTask_CarryResult;
  case ACTING_CMD_JUDGE_VOLTAGE: return ActingTask_JudgeVoltage;
  // The leader sends the first of these after a timing 4 effect and the second after a timing 6
  // effect. Both are shown by the same task.
  case ACTING_CMD_TURN_EFFECT:
  case ACTING_CMD_TURN_EFFECT_2: return ActingTask_TurnEffect;
  case ACTING_CMD_JUDGE_GROUP: return ActingTask_JudgeGroup;
  case ACTING_CMD_TURN_MESSAGES: return ActingTask_TurnMessages;
  case ACTING_CMD_SCORE_COMMENT: return ActingTask_ScoreComment;
  case ACTING_CMD_MESSAGE: return ActingTask_Message;
  case ACTING_CMD_HEARTS_TO_PLATES: return ActingTask_HeartsToPlates;
  default: return nullptr;
  }
}

void ReceiveSync(ContestLink *link, void *, const ContestLinkHeader *h, const void *) { Answer(link, h); }

void RespondNothing(ContestLink *, void *, const ContestLinkHeader *, const void *const *, u32) {}

// This sets the end flag on the leader as well, and the leader's main loop waits for that flag
// before it fades out. The leader sends no answer, which is why its finish state expects one
// fewer.
void ReceiveFinish(ContestLink *link, void *work, const ContestLinkHeader *h, const void *) {
  ActingCompetition *app = (ActingCompetition *)work;
  app->endFlag = 1;
  if (!Contest_IsHost(app->contest)) Answer(link, h);
}

// Nothing is shown and no answer goes out, so a leader state must not wait for answers to a
// command that uses this handler.
void ReceiveNothing(ContestLink *, void *, const ContestLinkHeader *, const void *) {}

void ReceivePlainTask(ContestLink *, void *work, const ContestLinkHeader *h, const void *) {
  u32 priority;
  const SysTaskFunc task = TaskOf(h->command, &priority);
  StartTask((ActingCompetition *)work, h, nullptr, task, priority);
}

void ReceiveBlockTask(ContestLink *, void *work, const ContestLinkHeader *h, const void *payload) {
  ActingCompetition *app = (ActingCompetition *)work;
  // A refused block has already been answered inside TakeBlock. Answering again here would give
  // the leader two responses to one request.
  if (!TakeBlock(app, h, payload)) return;
  u32 priority;
  const SysTaskFunc task = TaskOf(h->command, &priority);
  StartTask(app, h, payload, task, priority);
}

void ReceiveProgress(ContestLink *, void *work, const ContestLinkHeader *h, const void *payload) {
  ActingCommand_ReceiveProgress((ActingCompetition *)work, h, payload);
}

}  // namespace

// Each row holds the send, the receive and the response handler of the command whose number is the
// row's position, so rows can't be reordered on their own. Row 8 is the one whose responses carry
// data to store: the players' choices.
QZ_MACHDATA static ContestLinkCommand sActingCompetitionCommands[ACTING_COMMAND_COUNT] = {
    {ActingCommand_SendPlain, ReceiveSync, RespondNothing},              // 0
    {ActingCommand_SendPlain, ReceiveFinish, nullptr},                   // 1
    {ActingCommand_SendPlain, ReceivePlainTask, nullptr},                // 2
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 3
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 4
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 5
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 6
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 7
    {ActingCommand_SendPlain, ReceivePlainTask, ActingCommand_StoreChoice},  // 8
    {ActingCommand_SendPerformance, ReceiveNothing, nullptr},            // 9
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 10
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 11
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 12
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 13
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 14
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 15
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 16
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 17
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 18
    {ActingCommand_SendProgress, ReceiveProgress, nullptr},              // 19
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 20
    {ActingCommand_SendPerformance, ReceiveBlockTask, nullptr},          // 21
};

void ActingStage_InitCommands(ActingCompetition *app) {
  // The link's identity is read from the contest, so app->contest must be set before this runs.
  const Contest *c = app->contest;
  const ContestLinkTemplate t = {sActingCompetitionCommands, ACTING_COMMAND_COUNT, c->playerId, c->isLink, c->hostId};
  ContestLink_Init(&app->link, &t);
}

void ActingCommand_SendPlain(ContestLink *link, void *, u32 command, void *) {
  ContestLink_SendRequest(link, CONTEST_LINK_ALL, command, nullptr, 0);
}

void ActingCommand_SendPerformance(ContestLink *link, void *, u32 command, void *argument) {
  // The size is fixed, so the argument must point to a whole ActingPerformance. Receivers compare
  // against the same size, so all machines need the same layout.
  ContestLink_SendRequest(link, CONTEST_LINK_ALL, command, argument, sizeof(ActingPerformance));
}

void ActingCommand_SendProgress(ContestLink *link, void *, u32 command, void *argument) {
  ContestLink_SendRequest(link, CONTEST_LINK_ALL, command, argument, sizeof(ActingProgress));
}

void ActingCommand_StoreChoice(ContestLink *, void *work, const ContestLinkHeader *h, const void *const *payloads,
                               u32 sender) {
  ActingCompetition *app = (ActingCompetition *)work;
  sender %= 4;
  s16 move = 0, judge = 0;
  const BOOL whole = PayloadLength(h) == 4;
  // A choice is four bytes, the move in the first two and the judge in the last two. Copying them
  // out avoids relying on the payload's alignment.
  if (whole) std::memcpy(&move, payloads[sender], 2), std::memcpy(&judge, (const u8 *)payloads[sender] + 2, 2);
  BOOL ownMove = FALSE;
  u16 first = 0;
  // The loop finds the first move the contestant may select now and checks whether the sent one is
  // among the selectable ones. A move he knows but can't select this turn counts as not his own.
  for (u32 s = 0; s < 4; s++) {
    const u32 m = Voskel_GetValue(&app->contest->voskel[sender], VOSKEL_VALUE_MOVE1 + s, nullptr);
    if (!ActingCompetition_IsMoveSelectable(&app->progress, sender, m)) continue;
    if (!first) first = (u16)m;
    // Going through u16 stops sign extension: a move of -1 is compared as 65535 and not as
    // 0xFFFFFFFF.
    ownMove = ownMove || (u32)(u16)move == m;
  }
  // A bad choice is replaced and not dropped, so the turn can go on. With no selectable move at
  // all, first is still 0 and move 0 is stored.
  if (!whole || !ownMove || judge < 0 || judge > 2) {
    Say("a choice past the contestant's moves or judges; his first move and judge 0 taken", h->command, sender);
    move = (s16)first, judge = 0;
  }
  app->progress.moves[sender] = (u16)move;
  app->progress.judges[sender] = (u8)judge;
}

void ActingCommand_ReceiveProgress(ActingCompetition *app, const ContestLinkHeader *h, const void *payload) {
  if (PayloadLength(h) == sizeof(ActingProgress) && ActingProgress_IsSound((const ActingProgress *)payload)) {
    // The whole record is replaced before the redraw calls, so that they work from the new order.
    // Both outcomes reach the single answer at the end.
    std::memcpy(&app->progress, payload, sizeof(ActingProgress));
    // The next turn starts on a clear panel in its new order.
    ActingStage_ClearAllHearts(app);
    ActingStage_ClearOrderIcons(app);
    ActingStage_PlaceNameTexts(app);
    ActingStage_ColorNamePlates(app);
  } else
    Say("not a sound progress record; answered, not taken", h->command, 254);
  Answer(&app->link, h);
}

void ActingStage_FillSummary(ActingCompetition *app, ActingSummary *out, u32 contestant) {
  contestant %= 4;
  // Clearing first leaves the fields not set below at zero, including the other contestant. The
  // progress must already hold this turn's move and judge.
  std::memset(out, 0, sizeof *out);
  out->subject = (u8)contestant;
  out->move = app->progress.moves[contestant];
  out->judge = app->progress.judges[contestant];
}

namespace {

BOOL SoundResult(const ActingResult &r) {
  for (const ActingContestantResult &e : r.contestants) {
    if (e.move > ACTING_MOVE_LIMIT || e.effect >= 24 || e.judge > 2 || e.summary.subject > 3 || e.summary.other > 3 ||
        e.summary.judge > 2 || e.summary.move > ACTING_MOVE_LIMIT || e.shownEffect >= 24 || e.variant > 4)
      return FALSE;
  }
  // Voltages are signed, so both ends are tested: 0 and 50 pass, -1 and 51 don't.
  for (u32 j = 0; j < 3; j++)
    if (r.voltage[j] < 0 || r.voltage[j] > 50 || r.stepStartVoltage[j] < 0 || r.stepStartVoltage[j] > 50) return FALSE;
  return TRUE;
}

BOOL SoundSummary(const ActingSummary &s) {
  return s.subject <= 3 && s.other <= 3 && s.move <= ACTING_MOVE_LIMIT && s.judge <= 2;
}

}  // namespace

BOOL ActingPerformance_IsSound(const ActingPerformance *p) {
  if (p->actor > 3 || p->position > 3 || p->judge > 2 || p->sameJudge > 1) return FALSE;
  if (p->messageRow >= ACTING_MESSAGE_ROWS || p->secondMessageRow >= ACTING_MESSAGE_ROWS || p->reactionJudge > 2)
    return FALSE;
  // The value 4 marks an empty slot, because the leader fills the member list with 4 before
  // entering a judge's contestants. A group of two might arrive as 3, 1, 4, 4.
  for (u8 c : p->reactionContestants)
    if (c > 4) return FALSE;
  return SoundResult(p->result) && SoundSummary(p->summaryA) && SoundSummary(p->summaryB);
}

BOOL ActingProgress_IsSound(const ActingProgress *p) {
  // The turn may also be 4, because the leader counts it up before sending the record that closes
  // the fourth turn.
  if (p->turn > 4 || p->position > 4) return FALSE;  // 4 once the turn's last has performed
  u32 seen = 0;
  // Each contestant sets his own bit, so only a full permutation gives 0xF. The order 2, 0, 3, 1
  // gives 4 + 1 + 8 + 2 = 15, while 0, 0, 1, 2 gives 7 and fails. An entry of 4 or more sets bit 4
  // and fails as well.
  for (u8 c : p->order) seen |= c < 4 ? 1u << c : 0x10u;
  if (seen != 0xF) return FALSE;
  for (u32 c = 0; c < 4; c++)
    if (p->moves[c] > ACTING_MOVE_LIMIT || p->lastTurnMoves[c] > ACTING_MOVE_LIMIT || p->judges[c] > 2) return FALSE;
  for (s8 v : p->voltage)
    if (v < 0 || v > 50) return FALSE;
  return SoundResult(p->lastResult);
}

}  // namespace QZ_NS
