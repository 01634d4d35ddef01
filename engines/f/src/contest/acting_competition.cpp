// The acting stage: four contestants perform in four turns. The leader's
// state machine decides everything and sends each event to every machine
// as a link command; every machine shows it and answers, and the leader
// goes on once the human machines have answered.
#include <cstring>

#include "f/acting_competition.h"
#include "f/application.h"
#include "f/battle_anim_system.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/contest_stage.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/varc.h"
#include "f/window.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "os/os_irq.h"

namespace QZ_NS {

// Filled from the ROM: the sprite system's render and transfer set-up and
// the manager's resource capacities.
QZ_MACHDATA static RenderOamTemplate sActingOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "acting_competition_sActingOamTemplate", sActingOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sActingCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "acting_competition_sActingCharTemplate", sActingCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sActingSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "acting_competition_sActingSpriteCapacities", sActingSpriteCapacities, "s32*6")
// Filled from the ROM: the graphics modes and the main layers 1-3.
QZ_MACHDATA static GraphicsModes sActingGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "acting_competition_sActingGraphicsModes", sActingGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sActingBgTemplates[3];
QZ_ASSET(QZ_GAME_CODE, "acting_competition_sActingBgTemplates", sActingBgTemplates, "s32*2,u32*2,u8*8,u32")

namespace {

enum : u32 { CONTEST_OVERLAY = 17, DRAW_TASK_PRIORITY = 60000, OPENING_WAIT = 120 };
enum : u32 { VRAM_TRANSFERS = 64, SPRITE_TRANSFERS = 32, SPRITES = 128, TOUCH_SAMPLES = 4 };
// These are what a state function returns to the main loop. STAY keeps the state and its step,
// NEXT and JUMP change the state and clear the step, and FINISH ends the stage only once the end
// flag is set.
enum : s32 { STAY, NEXT, JUMP, FINISH };
enum : u8 {
  ROW_NONE = 0,
  ROW_PERFORMS = 4,
  ROW_SAME_JUDGE = 5,
  ROW_ORDER_CHANGES = 42,
  ROW_OVER = 43,
  ROW_PRACTICE = 45,
};
// Indexed by how many contestants chose the judge, so a group of three shows row 8. Entry 0 isn't
// reached, because empty groups are skipped before the lookup.
constexpr u8 kJudgeGroupRows[5] = {0, 10, 7, 8, 9};

// FALSE means the command was not taken. Callers then leave their sub-step alone and try again on
// the next call.
BOOL Send(ActingCompetition *app, u32 command, void *payload) {
  return ContestLink_Send(&app->link, app, command, payload);
}
BOOL SendBlock(ActingCompetition *app, u32 command) { return Send(app, command, &app->performance); }
BOOL AllIn(ActingCompetition *app, u32 expected) {
  return ContestLink_AllResponded(&app->link, expected, app->contest->playerId, app->contest->hostId);
}
// The expected count is the number of human players, so contestants played by the computer are not
// waited for.
BOOL AllHumansIn(ActingCompetition *app) { return AllIn(app, app->contest->playerCount); }

// Sends `command` with the block, then waits for the answers: TRUE once
// both are done, the sub-step advancing through `first` and `first + 1`.
BOOL Exchange(ActingCompetition *app, ActingStep *step, u32 first, u32 command) {
  // With first = 4, an accepted send moves the sub-step to 5 and the complete set of answers moves
  // it to 6. TRUE comes back only on the call that reaches 6, so a caller has to use it there or
  // test the sub-step later. Send and wait never share a call, since the main loop runs the link
  // between them.
  if (step->subStep == first) {
    if (SendBlock(app, command)) step->subStep++;
    return FALSE;
  }
  if (step->subStep == first + 1 && AllHumansIn(app)) {
    step->subStep++;
    return TRUE;
  }
  return FALSE;
}

void Rows(ActingCompetition *app, u8 row, u8 second) {
  // The performance block is reused from one command to the next and not cleared, so a row stays
  // in it until it is overwritten. That is why states set the rows back to ROW_NONE after showing
  // them.
  app->performance.messageRow = row;
  app->performance.secondMessageRow = second;
}

void Message(ActingCompetition *app, u8 row) {
  Rows(app, row, ROW_NONE);
  app->performance.holdFrames = 0;
  app->performance.holdFlag = 0;
}

u32 Actor(ActingCompetition *app) { return app->performance.actor; }

void TakeActor(ActingCompetition *app, u32 position) {
  // The order maps a place in the turn to a contestant. With order 2, 0, 3, 1, position 2 gives
  // contestant 3. The position is stored as given, so callers pass 0 to 3.
  app->performance.actor = (u8)(app->progress.order[position % 4] % 4);
  app->performance.position = (u8)position;
}

}  // namespace

static s32 ActingCompetition_StateOpen(ActingCompetition *app, ActingStep *step) {
  if (step->subStep == 0) {
    // The wait applies only when gameCode0Players isn't zero. The counter is compared before it
    // goes up, so the values 0 to 119 hold the state for 120 calls and the next call goes on to
    // send.
    if (app->contest->gameCode0Players && step->counter++ < (s32)OPENING_WAIT) return STAY;
    step->subStep = 1;
  }
  if (step->subStep == 1) {
    if (Send(app, ACTING_CMD_CHEER, nullptr)) step->subStep = 2;
    return STAY;
  }
  return AllHumansIn(app) ? NEXT : STAY;
}

static s32 ActingCompetition_StatePracticeSync(ActingCompetition *app, ActingStep *step) {
  // Outside practice the state passes in one call and sends nothing. In practice, an empty message
  // makes the leader wait until the human machines have answered.
  if (!Contest_IsPracticeCompetition(app->contest->mode)) return NEXT;
  if (step->subStep == 0) Message(app, ROW_NONE);
  return Exchange(app, step, 0, ACTING_CMD_MESSAGE) ? NEXT : STAY;
}

static s32 ActingCompetition_StateIntroMessage(ActingCompetition *app, ActingStep *step) {
  if (step->subStep == 0) {
    const BOOL practice = Contest_IsPracticeCompetition(app->contest->mode);
    Message(app, practice ? (u8)ROW_PRACTICE : (u8)Contest_GetActingCompetitionMessageIntroAnnouncement(app->contest->category));
  }
  return Exchange(app, step, 0, ACTING_CMD_MESSAGE) ? NEXT : STAY;
}

// This does no work, but its place in the state table matters: the end of a turn jumps to index 3,
// which is this entry.
static s32 ActingCompetition_StateTurnStart(ActingCompetition *, ActingStep *) { return NEXT; }

static s32 ActingCompetition_StateChoose(ActingCompetition *app, ActingStep *step) {
  if (step->subStep == 0) {
    if (Send(app, ACTING_CMD_CHOOSE, nullptr)) step->subStep = 1;
    return STAY;
  }
  // The players' answers are stored by ActingCommand_StoreChoice, so the moves and judges in the
  // progress are complete for the humans only once all have answered.
  if (!AllHumansIn(app)) return STAY;
  ActingCpuChoices choices;
  // The chooser works on a copy that already holds the human choices. Only the slots from
  // playerCount up are copied back, so with two players slots 2 and 3 are taken and the human
  // choices can't be changed.
  std::memcpy(choices.moves, app->progress.moves, sizeof choices.moves);
  std::memcpy(choices.judges, app->progress.judges, sizeof choices.judges);
  ActingCpu_ChooseAll(app, &choices);
  for (u32 c = app->contest->playerCount; c < 4; c++) {
    app->progress.moves[c] = choices.moves[c];
    app->progress.judges[c] = choices.judges[c];
  }
  // This runs after all four choices are in place and before any contestant is selected to
  // perform.
  ActingCompetition_PrepareTurn(app);
  return NEXT;
}

static s32 ActingCompetition_StateSelectActor(ActingCompetition *app, ActingStep *) {
  const u32 position = app->progress.position % 4;
  TakeActor(app, position);
  const u32 actor = Actor(app);
  const u8 judge = app->progress.judges[actor];
  app->performance.judge = judge;
  app->performance.sameJudge = 0;
  // Only contestants earlier in the order count, so the first performer never has the flag set.
  // With order 0, 1, 2, 3 and judges 1, 0, 1, 2, the contestant at position 2 shares judge 1 with
  // the first and gets sameJudge = 1.
  for (u32 p = 0; p < position; p++)
    if (app->progress.judges[app->progress.order[p] % 4] == judge) app->performance.sameJudge = 1;
  ActingStage_FillSummary(app, &app->performance.summaryA, actor);
  ActingStage_FillSummary(app, &app->performance.summaryB, actor);
  return NEXT;
}

static s32 ActingCompetition_StateEnter(ActingCompetition *app, ActingStep *step) {
  return Exchange(app, step, 0, ACTING_CMD_ENTER) ? NEXT : STAY;
}

static s32 ActingCompetition_StateAppealJudge(ActingCompetition *app, ActingStep *step) {
  // Only the first row is cleared. The second is passed back to itself and so survives both before
  // and after the exchange.
  if (step->subStep == 0) Rows(app, ROW_NONE, app->performance.secondMessageRow);
  if (!Exchange(app, step, 0, ACTING_CMD_APPEAL_JUDGE)) return STAY;
  Rows(app, ROW_NONE, app->performance.secondMessageRow);
  return NEXT;
}

static s32 ActingCompetition_StatePerform(ActingCompetition *app, ActingStep *step) {
  // Preparation has its own sub-step so that a refused send, which is retried from sub-step 1,
  // doesn't prepare the result a second time.
  if (step->subStep == 0) {
    Rows(app, ROW_PERFORMS, app->performance.sameJudge ? ROW_SAME_JUDGE : ROW_NONE);
    ActingCompetition_PreparePerform(app, &app->performance.result, Actor(app));
    step->subStep = 1;
  }
  if (!Exchange(app, step, 1, ACTING_CMD_PERFORM)) return STAY;
  Rows(app, ROW_NONE, ROW_NONE);
  return NEXT;
}

static s32 ActingCompetition_StateAppeal(ActingCompetition *app, ActingStep *step) {
  ActingResult *r = &app->performance.result;
  const u32 actor = Actor(app), position = app->performance.position;
  // Each scoring step is worked out once, then sent and waited for.
  switch (step->subStep) {
  case 0:
    ActingCompetition_BeginAppeal(app, r);
    ActingCompetition_StepBaseAppeal(app, r, actor);
    step->subStep = 1;
    [[fallthrough]];
  case 1:
  case 2: Exchange(app, step, 1, ACTING_CMD_ADD_HEARTS); return STAY;
  case 3:
    ActingCompetition_StepEffects(app, r, actor, position);
    step->subStep = 4;
    [[fallthrough]];
  case 4:
  case 5: Exchange(app, step, 4, ACTING_CMD_EFFECT_RESULT); return STAY;
  case 6:
    ActingCompetition_StepCarry(app, r, actor);
    step->subStep = 7;
    [[fallthrough]];
  case 7:
  case 8: Exchange(app, step, 7, ACTING_CMD_CARRY_RESULT); return STAY;
  case 9:
    ActingCompetition_StepVoltage(app, r, actor);
    step->subStep = 10;
    [[fallthrough]];
  case 10:
  case 11: Exchange(app, step, 10, ACTING_CMD_JUDGE_VOLTAGE); return STAY;
  // Sub-step 12 is reached when the voltage result has been answered. Only then is the appeal
  // closed, so the four scoring steps all work on the same open result.
  default: ActingCompetition_EndAppeal(app, r); return NEXT;
  }
}

static s32 ActingCompetition_StateLeave(ActingCompetition *app, ActingStep *step) {
  return Exchange(app, step, 0, ACTING_CMD_LEAVE) ? NEXT : STAY;
}

static s32 ActingCompetition_StateNextActor(ActingCompetition *app, ActingStep *step) {
  // The position runs from 0 to 3 while contestants perform and is left at 4 after the last one.
  // The end of the turn sets it back to 0.
  app->progress.position++;
  if (app->progress.position < 4) {
    // Index 5 in the state table selects the next actor, so the choosing state before it isn't run
    // again within a turn.
    step->jumpTarget = 5;
    return JUMP;
  }
  return NEXT;
}

namespace {

// Sub-steps of the turn's after-effects: each loops over the positions
// with the step's counter.
enum : u16 { FX_TIMING4, FX_TIMING4_WAIT, FX_SHARES, FX_GROUPS, FX_GROUPS_WAIT, FX_TIMING5, FX_TIMING5_WAIT, FX_TIMING6,
             FX_TIMING6_WAIT, FX_DONE };

// The judges' groups, most chosen first (ties keep the lower judge first);
// the k-th judge and its contestants by position, or FALSE when nobody
// chose it.
BOOL JudgeGroup(ActingCompetition *app, u32 k, u8 *judge, u8 *members, u32 *count) {
  // A small bubble sort orders the judges by count, and the strict comparison leaves ties alone.
  // Judges 2, 0, 2, 1 give counts 1, 1, 2. Judge 2 moves to the front in two swaps, and 0 stays
  // ahead of 1, so the order is 2, 0, 1.
  u32 counts[3] = {}, byJudge[3] = {0, 1, 2};
  for (u32 c = 0; c < 4; c++) counts[app->progress.judges[c] % 3]++;
  for (u32 i = 0; i < 2; i++)
    for (u32 j = 2; j > i; j--)
      if (counts[byJudge[j]] > counts[byJudge[j - 1]]) {
        const u32 t = byJudge[j];
        byJudge[j] = byJudge[j - 1], byJudge[j - 1] = t;
      }
  *judge = (u8)byJudge[k];
  *count = 0;
  // All four bytes are set to 4, the mark of an empty slot, since contestants are numbered 0 to 3.
  // The soundness check accepts this value in the member list.
  std::memset(members, 4, 4);
  for (u32 p = 0; p < 4; p++) {
    const u8 c = app->progress.order[p] % 4;
    if (app->progress.judges[c] % 3 == *judge) members[(*count)++] = c;
  }
  // Empty judges sort last, so the first FALSE also means that no later group has members, and the
  // caller can stop there.
  return *count != 0;
}

}  // namespace

static s32 ActingCompetition_StateTurnEffects(ActingCompetition *app, ActingStep *step) {
  ActingResult *r = &app->performance.result;
  // A continue moves to the next position or phase within the same call. Only a send or an
  // unfinished wait gives control back, so positions without an effect cost no extra frames.
  for (;;) {
    // The counter is read again on each pass. It is a position during the timing phases and the
    // rank of a judge during the group phase.
    const u32 p = (u32)step->counter;
    switch (step->subStep) {
    case FX_TIMING4:
    case FX_TIMING5:
    case FX_TIMING6: {
      // After the fourth position the phases go from timing 4 to the shares and groups, then to
      // timing 5, timing 6 and the end.
      if (p >= 4) {
        step->counter = 0;
        step->subStep = step->subStep == FX_TIMING4 ? FX_SHARES : step->subStep == FX_TIMING5 ? FX_TIMING6 : FX_DONE;
        // The turn's points are saved once, after the last timing 5 effect and before the first
        // timing 6 effect can run.
        if (step->subStep == FX_TIMING6) ActingCompetition_SaveTurnPoints(r);
        continue;
      }
      // The actor and position go into the shared block before the effect is tried, so the command
      // sent afterwards already names the right contestant.
      TakeActor(app, p);
      BOOL applied;
      if (step->subStep == FX_TIMING4) applied = ActingCompetition_ApplyTiming4Effect(app, r, Actor(app), p);
      else if (step->subStep == FX_TIMING5) applied = ActingCompetition_ApplyTiming5Effect(app, r, Actor(app), p);
      else applied = ActingCompetition_ApplyTiming6Effect(app, r, Actor(app), p);
      if (!applied) {
        step->counter++;
        continue;
      }
      step->subStep++;
      continue;
    }
    case FX_TIMING4_WAIT:
    case FX_TIMING5_WAIT:
    case FX_TIMING6_WAIT: {
      // The command is sent once (the jump target marks it sent), then
      // waited for.
      const u32 command = step->subStep == FX_TIMING4_WAIT   ? ACTING_CMD_TURN_EFFECT
                          : step->subStep == FX_TIMING5_WAIT ? ACTING_CMD_TURN_MESSAGES
                                                             : ACTING_CMD_TURN_EFFECT_2;
      // Borrowing the jump target as a flag works because this state never returns JUMP. It has to
      // be zero again before the next wait, or that wait's command would be taken as sent.
      if (!step->jumpTarget) {
        if (!SendBlock(app, command)) return STAY;
        step->jumpTarget = 1;
        return STAY;
      }
      if (!AllHumansIn(app)) return STAY;
      step->jumpTarget = 0;
      if (command == ACTING_CMD_TURN_MESSAGES) Rows(app, ROW_NONE, ROW_NONE);
      // This returns to the timing step of the same phase, and the raised counter makes it try the
      // next position and not repeat the effect just shown.
      step->subStep--;
      step->counter++;
      continue;
    }
    case FX_SHARES:
      // The share bonuses are added for all four contestants at once, in a sub-step of their own,
      // so later retries of the group command can't add them twice.
      for (u32 c = 0; c < 4; c++) ActingCompetition_AddJudgeShareBonus(app, r, c);
      step->subStep = FX_GROUPS;
      step->counter = 0;
      continue;
    case FX_GROUPS: {
      u32 count;
      // Calling this again after a refused send is harmless: it derives the same group from
      // choices that don't change during this state.
      if (p >= 3 || !JudgeGroup(app, p, &app->performance.reactionJudge, app->performance.reactionContestants, &count)) {
        step->subStep = FX_TIMING5;
        step->counter = 0;
        continue;
      }
      Rows(app, kJudgeGroupRows[count], ROW_NONE);
      ActingStage_FillSummary(app, &app->performance.summaryA, Actor(app));
      ActingStage_FillSummary(app, &app->performance.summaryB, Actor(app));
      if (!SendBlock(app, ACTING_CMD_JUDGE_GROUP)) return STAY;
      step->subStep = FX_GROUPS_WAIT;
      return STAY;
    }
    case FX_GROUPS_WAIT:
      if (!AllHumansIn(app)) return STAY;
      Rows(app, ROW_NONE, ROW_NONE);
      step->subStep = FX_GROUPS;
      step->counter++;
      continue;
    default: return NEXT;
    }
  }
}

static s32 ActingCompetition_StateTurnShow(ActingCompetition *app, ActingStep *step) {
  // The first call only moves the sub-step on, so the score comment is sent one call later at the
  // earliest.
  if (step->subStep == 0) {
    step->subStep = 1;
    return STAY;
  }
  return Exchange(app, step, 1, ACTING_CMD_SCORE_COMMENT) ? NEXT : STAY;
}

static s32 ActingCompetition_StateTurnEnd(ActingCompetition *app, ActingStep *step) {
  ActingProgress &progress = app->progress;
  switch (step->subStep) {
  case 0:
  case 1: Exchange(app, step, 0, ACTING_CMD_HEARTS_TO_PLATES); return STAY;
  case 2: {
    u32 claims = 0;
    // Bits 4 and 5 of the flags are read as a number from 0 to 3, and anything but zero counts as
    // a claim. Flags of 0x20 give 2 and count, while 0x0F gives 0 and doesn't.
    for (const ActingContestantResult &e : app->performance.result.contestants) claims += (e.flags >> 4 & 3) != 0;
    // The turn hasn't been counted up yet, so it is 0 to 3 here. The order message is left out
    // after the last turn, and also when all four contestants have a claim. The command still goes
    // out then, with an empty row.
    Message(app, progress.turn <= 2 && claims < 4 ? ROW_ORDER_CHANGES : ROW_NONE);
    step->subStep = 3;
  }
    [[fallthrough]];
  case 3:
  case 4: Exchange(app, step, 3, ACTING_CMD_MESSAGE); return STAY;
  case 5:
    // These changes to the progress must happen exactly once per turn. They end by moving to
    // sub-step 6, so a refused send repeats only the send and doesn't add the points again.
    ActingCompetition_AddTurnPoints(app, &app->performance.result);
    ActingProgress_ComputeNextOrder(&progress);
    // This turn's moves are kept before the next choices overwrite them.
    std::memcpy(progress.lastTurnMoves, progress.moves, sizeof progress.moves);
    progress.turn++;
    step->subStep = 6;
    [[fallthrough]];
  case 6:
    // The record goes out with the turn already raised and the position still at 4, and the
    // followers' check allows both. A sound record replaces the follower's whole progress.
    if (Send(app, ACTING_CMD_PROGRESS, &progress)) step->subStep = 7;
    return STAY;
  default:
    if (!AllHumansIn(app)) return STAY;
    // Turns 0 to 3 are played. A raised value of 1 to 3 returns to the turn start at index 3, and
    // 4 goes to the finish at index 15.
    if (progress.turn < 4) {
      progress.position = 0;
      step->jumpTarget = 3;
    } else {
      step->jumpTarget = 15;
    }
    return JUMP;
  }
}

static s32 ActingCompetition_StateFinish(ActingCompetition *app, ActingStep *step) {
  Contest *contest = app->contest;
  switch (step->subStep) {
  case 0:
    // The scores are written into the contest itself, because the stage's own data is freed on
    // exit.
    for (u32 c = 0; c < 4; c++) contest->results[c].actingScore = app->progress.totals[c];
    Rows(app, ROW_OVER, ROW_NONE);
    step->subStep = 1;
    [[fallthrough]];
  case 1:
  case 2: Exchange(app, step, 1, ACTING_CMD_ANNOUNCE); return STAY;
  case 3:
    if (Send(app, ACTING_CMD_FINISH, nullptr)) step->subStep = 4;
    return STAY;
  default: {
    // The leader doesn't answer its own finish, nor do the participants
    // that can't.
    const s32 expected = (s32)contest->playerCount - contest->gameCode0Players - 1;
    // With four players of whom one counts in gameCode0Players, two answers are expected. The sum
    // is signed because one player who is also counted there gives -1, which is clamped to 0 and
    // not turned into a huge count.
    return AllIn(app, expected > 0 ? (u32)expected : 0) ? FINISH : STAY;
  }
  }
}

typedef s32 (*ActingState)(ActingCompetition *app, ActingStep *step);
// app->state indexes this table, and the jump targets 3, 5 and 15 are written as plain numbers in
// the states. Adding, removing or moving an entry means changing those numbers and the modulo in
// the main loop.
QZ_MACHDATA static ActingState sActingCompetitionStates[16] = {
    ActingCompetition_StateOpen,        ActingCompetition_StatePracticeSync, ActingCompetition_StateIntroMessage,
    ActingCompetition_StateTurnStart,   ActingCompetition_StateChoose,       ActingCompetition_StateSelectActor,
    ActingCompetition_StateEnter,       ActingCompetition_StateAppealJudge,  ActingCompetition_StatePerform,
    ActingCompetition_StateAppeal,      ActingCompetition_StateLeave,        ActingCompetition_StateNextActor,
    ActingCompetition_StateTurnEffects, ActingCompetition_StateTurnShow,     ActingCompetition_StateTurnEnd,
    ActingCompetition_StateFinish,
};

QZ_MACHDATA ApplicationManagerTemplate ActingCompetitionAppTemplate = {ActingCompetition_Init, ActingCompetition_Main,
                                                                    ActingCompetition_Exit, CONTEST_OVERLAY};

void ActingCompetition_SetUpOrder(ActingCompetition *app) {
  // The order and the link set-up both read app->contest, so it has to be assigned first. The
  // remainder keeps each entry usable as a contestant index.
  std::memcpy(app->progress.order, app->contest->entryOrder, 4);
  for (u8 &c : app->progress.order) c %= 4;
  ActingStage_InitCommands(app);
}

void ActingCompetition_DrawTask(SysTask *, void *param) {
  ActingCompetition *app = (ActingCompetition *)param;
  // Drawing is prepared here and the results are moved to the hardware in the V-blank callback.
  // The creature sprites are tested separately because their manager can be null.
  if (app->drawEnabled) {
    if (app->stage.creatureSprites) VoskelSpriteManager_DrawSprites(app->stage.creatureSprites);
    ParticleSystem_DrawAll();
    SpriteSystem_DrawSprites(app->graphics.spriteManager);
    SpriteSystem_UpdateTransfer();
    G3_RequestSwapBuffers(1, 0);
  }
  CommManager_DummyHook(ACTING_HEAP, app->graphics.bgConfig);
}

void ActingCompetition_VBlank(void *param) {
  ActingCompetition *app = (ActingCompetition *)param;
  // Graphics memory, sprite attributes and palettes are updated here because the screen isn't
  // being drawn during the blank.
  if (app->stage.creatureSprites) VoskelSpriteManager_UpdateCharAndPltt(app->stage.creatureSprites);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
  PaletteData_CommitFadedBuffers(app->graphics.palettes);
  Bg_RunScheduledUpdates(app->graphics.bgConfig);
  // The operating system's wait for the V-blank looks at this flag, so the handler has to set it
  // or a waiting thread would not see that the interrupt came.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

namespace {

enum : u32 {
  STAGE_ARCHIVE = CONTEST_STAGE_ARCHIVE,
  SPRITE_ARCHIVE = CONTEST_GRAPHICS_ARCHIVE,
  MESSAGE_ARCHIVE = 26,
  TEXT_SPRITES = 8,
  STRING_CHARS = 480,
  BACKDROP_TILES = 0x4000,
  OWN_PLATE_SWAP_ROW = 6,
  SUB_ICON_CHARS = 33014,
  SUB_ICON_CELLS = 33012,
  SUB_SCREEN_VIEW_Y = 0x110000,
};
enum : u8 { PLANE_BG0 = 1, PLANE_BG1 = 2, PLANE_BG2 = 4, PLANE_OBJ = 16 };
// The position in this list is the loader's index. The lower screen uses index 0 for its rows and
// index 2 for its descriptions, so the order matters.
constexpr u16 kLoaderBanks[ACTING_LOADERS] = {204, 205, 210, 211};

// Texture and palette space for the move animations' particles.
void ActingCompetition_ReserveParticleVram() {
  const GfdTexKey tex = QVS_GfdAllocTexVram(0x8000, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(128, FALSE, 0);
  // A key of zero means that the space could not be reserved.
  if (!tex || !pltt) ErrorHandling_AssertFail();
  ParticleSystem_ZeroAll();
}

void ClearVram() {
  std::memset(s_HW_BG_VRAM, 0, sizeof s_HW_BG_VRAM);
  std::memset(s_HW_DB_BG_VRAM, 0, sizeof s_HW_DB_BG_VRAM);
  std::memset(s_HW_OBJ_VRAM, 0, sizeof s_HW_OBJ_VRAM);
  std::memset(s_HW_DB_OBJ_VRAM, 0, sizeof s_HW_DB_OBJ_VRAM);
}

}  // namespace

// Hides the main layers, maps the VRAM banks and sets up the main layers
// 1-3 and the lower screen's four.
void ActingCompetition_SetUpBgLayers(BgConfig *bgConfig) {
  GXLayers_DisableEngineALayers();
  const GXBanks banks = {GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_H,    GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A | GX_VRAM_B, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  // The clear follows the bank mapping, so that it reaches the memory as the stage will use it,
  // and comes before the layers are set up and filled.
  ClearVram();
  SetAllGraphicsModes(&sActingGraphicsModes);
  for (u32 l = 0; l < 3; l++) {
    const u8 layer = (u8)(ACTING_LAYER_PANEL_BACK + l);
    Bg_InitFromTemplate(bgConfig, layer, &sActingBgTemplates[l], 0);
    Bg_ClearTilemap(bgConfig, layer);
    Bg_SetOffset(bgConfig, layer, BG_OP_SET_X, 0);
    Bg_SetOffset(bgConfig, layer, BG_OP_SET_Y, 0);
  }
  // Layer 0 isn't covered by the three templates, so it gets its priority and is switched on here.
  Bg_SetPriority(BG_LAYER_MAIN_0, 2);
  GXLayers_EngineAToggleLayers(PLANE_BG0, TRUE);
  ActingSubScreen_InitBgLayers(bgConfig);
}

void ActingCompetition_SetStageBackdrop(ActingCompetition *app, BOOL clear, BOOL show) {
  BgConfig *bg = app->graphics.bgConfig;
  if (!bg) return;
  // Clearing empties the plate layer and puts the panel in front, since a lower priority number is
  // nearer the viewer. Loading the backdrop reverses the two. The show argument has no effect when
  // clearing.
  if (clear) {
    Bg_ClearTilesRange(ACTING_LAYER_PLATES, BACKDROP_TILES, 0, ACTING_HEAP);
    Bg_ClearTilemap(bg, ACTING_LAYER_PLATES);
    Bg_SetPriority(ACTING_LAYER_PANEL_BACK, 0);
    Bg_SetPriority(ACTING_LAYER_PLATES, 1);
    return;
  }
  Graphics_LoadTilesToBgLayer(STAGE_ARCHIVE, 3, bg, ACTING_LAYER_PLATES, 0, BACKDROP_TILES, TRUE, ACTING_HEAP);
  Graphics_LoadTilemapToBgLayer(STAGE_ARCHIVE, 5, bg, ACTING_LAYER_PLATES, 0, 0, TRUE, ACTING_HEAP);
  Bg_SetPriority(ACTING_LAYER_PANEL_BACK, 1);
  Bg_SetPriority(ACTING_LAYER_PLATES, 0);
  // The tilemap has just been loaded again, so the plates are coloured after it and not before.
  ActingStage_ColorNamePlates(app);
  if (show) GXLayers_EngineAToggleLayers(PLANE_BG2, TRUE);
}

namespace {

// The stage's layers from archive 45, and the own contestant's plate
// colours swapped into palette row 6, where the stage keeps the colours
// it lights.
void ActingCompetition_LoadBgGraphics(ActingCompetition *app, VARC *archive) {
  BgConfig *bg = app->graphics.bgConfig;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 1, bg, ACTING_LAYER_STAGE, 0, 0, TRUE, ACTING_HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 2, bg, ACTING_LAYER_STAGE, 0, 0, TRUE, ACTING_HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 3, bg, ACTING_LAYER_PANEL_BACK, 0, 0, TRUE, ACTING_HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 4, bg, ACTING_LAYER_PANEL_BACK, 0, 0, TRUE, ACTING_HEAP);
  ActingCompetition_SetStageBackdrop(app, FALSE, FALSE);
  PaletteData_LoadBufferFromFileStart(app->graphics.palettes, STAGE_ARCHIVE, 30, ACTING_HEAP, PLTTBUF_MAIN_BG, 0, 0);
  const u32 own = ActingStage_PlatePaletteRow(app->contest->playerId % 4) % 16;
  // Both the unfaded and the faded buffer get the swap. With only one changed, the plate colours
  // would differ between the faded picture and its source. The palette load above has to come
  // first, as it would overwrite the swap.
  for (u32 which = 0; which < 2; which++) {
    u16 *colours = which ? PaletteData_GetFadedBuffer(app->graphics.palettes, PLTTBUF_MAIN_BG)
                         : PaletteData_GetUnfadedBuffer(app->graphics.palettes, PLTTBUF_MAIN_BG);
    if (!colours || own == OWN_PLATE_SWAP_ROW) continue;
    // A row is 16 colours, so row 6 starts at entry 96. If the own row is 3, entries 48 to 63
    // trade places with 96 to 111. When the own row is already 6 there is nothing to exchange.
    u16 swap[16];
    std::memcpy(swap, colours + 16 * OWN_PLATE_SWAP_ROW, sizeof swap);
    std::memcpy(colours + 16 * OWN_PLATE_SWAP_ROW, colours + 16 * own, sizeof swap);
    std::memcpy(colours + 16 * own, swap, sizeof swap);
  }
}

void ActingCompetition_AddMessageWindow(ActingCompetition *app) {
  app->stage.window = Window_New(ACTING_HEAP, 1);
  // If the window can't be made the pointer stays null, and the release code tests for that.
  if (app->stage.window)
    Window_Add(app->graphics.bgConfig, app->stage.window, ACTING_LAYER_PANEL_BACK, 11, 19, 20, 4, 13, 768);
}

void ActingCompetition_LoadMainSprites(ActingCompetition *app) {
  ActingGraphics *g = &app->graphics;
  // The identifiers 33001 and 33005 are used again in ActingCompetition_FreeMainSprites, so the
  // two functions have to be changed together.
  SpriteSystem_LoadPaletteBuffer(g->palettes, PLTTBUF_MAIN_OBJ, g->spriteSystem, g->spriteManager, SPRITE_ARCHIVE, 0,
                                 FALSE, 6, G2D_VRAM_TYPE_2DMAIN, 33001);
  SpriteSystem_LoadPaletteBuffer(g->palettes, PLTTBUF_MAIN_OBJ, g->spriteSystem, g->spriteManager, SPRITE_ARCHIVE, 9,
                                 FALSE, 1, G2D_VRAM_TYPE_2DMAIN, 33005);
  ActingStage_LoadOrderIconResources(app);
  ActingStage_CreateNameTexts(app);
  ActingStage_CreateJudges(app);
  ActingStage_CreateHeadJudgeMarker(app, app->contest->mainJudgeSlot);
  ActingStage_LoadReactionIconResources(app);
  ActingStage_CreateReactionIcon(app);
  ActingStage_LoadHeartResources(app);
  ActingStage_LoadVoltageResources(app);
}

void ActingCompetition_FreeMainSprites(ActingCompetition *app) {
  // Sprites are removed before the resources they draw from are unloaded.
  ActingStage_ClearAllHearts(app);
  ActingStage_ClearAllVoltage(app);
  ActingStage_ClearOrderIcons(app);
  ActingStage_UnloadOrderIconResources(app);
  ActingStage_FreeNameTexts(app);
  ActingStage_FreeJudges(app);
  ActingStage_FreeHeadJudgeMarker(app);
  ActingStage_FreeReactionIcon(app);
  ActingStage_UnloadReactionIconResources(app);
  ActingStage_UnloadHeartResources(app);
  ActingStage_UnloadVoltageResources(app);
  SpriteManager_UnloadPlttObjById(app->graphics.spriteManager, 33001);
  SpriteManager_UnloadPlttObjById(app->graphics.spriteManager, 33005);
}

// The lower screen's palettes and the category icons of the own
// creature's four moves.
void ActingCompetition_LoadSubSprites(ActingCompetition *app) {
  ActingGraphics *g = &app->graphics;
  VARC *archive = VARC_ctor(SPRITE_ARCHIVE, ACTING_HEAP);
  ActingTouch_LoadHeadJudgeResources(g->spriteSystem, g->spriteManager, archive);
  ActingTouch_LoadAppealHeartResources(g->spriteSystem, g->spriteManager, archive);
  // The open archive is needed only by the two loaders above. The palette calls below name the
  // archive themselves.
  if (archive) VARC_dtor(archive);
  SpriteSystem_LoadPaletteBuffer(g->palettes, PLTTBUF_SUB_OBJ, g->spriteSystem, g->spriteManager, SPRITE_ARCHIVE, 4,
                                 FALSE, 3, G2D_VRAM_TYPE_2DSUB, 33007);
  SpriteSystem_LoadPaletteBuffer(g->palettes, PLTTBUF_SUB_OBJ, g->spriteSystem, g->spriteManager, SPRITE_ARCHIVE, 9,
                                 FALSE, 1, G2D_VRAM_TYPE_2DSUB, 33008);
  ContestCategoryIcon_LoadCellsAndAnims(g->spriteSystem, g->spriteManager, SUB_ICON_CELLS, SUB_ICON_CELLS);
  Voskel *own = &app->contest->voskel[app->contest->playerId % 4];
  for (u32 s = 0; s < 4; s++) {
    const u32 move = Voskel_GetValue(own, VOSKEL_VALUE_MOVE1 + s, nullptr);
    // An empty move slot has move 0 and takes category 0 without a table lookup. Its icon is still
    // loaded, so that the release code can free all four identifiers without asking which slots
    // were used.
    const u32 category = move ? MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_TYPE) : 0;
    // The identifier belongs to the slot and not to the category, so the four icons use 33014 to
    // 33017 even when two moves share a category.
    ContestCategoryIcon_LoadChars(g->spriteSystem, g->spriteManager, G2D_VRAM_TYPE_2DSUB, category,
                                  SUB_ICON_CHARS + (s32)s);
  }
}

void ActingCompetition_FreeSubSprites(ActingCompetition *app) {
  SpriteManager *m = app->graphics.spriteManager;
  SpriteManager_UnloadPlttObjById(m, 33007);
  SpriteManager_UnloadPlttObjById(m, 33008);
  ActingTouch_UnloadHeadJudgeResources(m);
  ActingTouch_UnloadAppealHeartResources(m);
  ContestCategoryIcon_FreeCellsAndAnims(m, SUB_ICON_CELLS, SUB_ICON_CELLS);
  for (u32 s = 0; s < 4; s++) ContestCategoryIcon_FreeChars(m, SUB_ICON_CHARS + (s32)s);
}

// The palettes, the layers, the touch pad, the sprites, the messages, the
// stage's graphics and the lower screen with the own creature's moves.
void SetUpGraphics(ActingCompetition *app) {
  ActingGraphics *g = &app->graphics;
  ActingStage *st = &app->stage;
  g->palettes = PaletteData_New(ACTING_HEAP);
  PaletteData_SetAutoTransparent(g->palettes, TRUE);
  PaletteData_AllocBuffer(g->palettes, PLTTBUF_MAIN_BG, 0x200, ACTING_HEAP);
  PaletteData_AllocBuffer(g->palettes, PLTTBUF_SUB_BG, 0x200, ACTING_HEAP);
  PaletteData_AllocBuffer(g->palettes, PLTTBUF_MAIN_OBJ, 0x1C0, ACTING_HEAP);
  PaletteData_AllocBuffer(g->palettes, PLTTBUF_SUB_OBJ, 0x200, ACTING_HEAP);
  g->bgConfig = BgConfig_New(ACTING_HEAP);
  VramTransfer_New(VRAM_TRANSFERS, ACTING_HEAP);
  SetAutorepeat(4, 8);
  app->subScreen = ActingSubScreen_New(app->contest, g, &app->progress);
  ActingCompetition_SetUpBgLayers(g->bgConfig);
  EnableTouchPad();
  InitializeTouchPad(TOUCH_SAMPLES);
  Font_InitManager(FONT_SUBSCREEN, ACTING_HEAP);
  g->spriteSystem = SpriteSystem_Alloc(ACTING_HEAP);
  SpriteSystem_Init(g->spriteSystem, &sActingOamTemplate, &sActingCharTemplate, SPRITE_TRANSFERS);
  ReserveVramForWirelessIconChars(G2D_VRAM_TYPE_2DMAIN, sActingCharTemplate.modeMain);
  ReserveSlotsForWirelessIconPalette(G2D_VRAM_TYPE_2DMAIN);
  g->spriteManager = SpriteManager_New(g->spriteSystem);
  // The sprite manager is of no use without its sprites or its resource tables, so failing to get
  // either stops the program here.
  if (!SpriteSystem_InitSprites(g->spriteSystem, g->spriteManager, SPRITES)) ErrorHandling_AssertFail();
  if (!SpriteSystem_InitManagerWithCapacities(g->spriteSystem, g->spriteManager, &sActingSpriteCapacities))
    ErrorHandling_AssertFail();
  SetSubScreenViewRect(SpriteSystem_GetRenderer(g->spriteSystem), 0, SUB_SCREEN_VIEW_Y);
  st->creatureSprites = VoskelSpriteManager_New(ACTING_HEAP);
  ActingCompetition_ReserveParticleVram();
  st->anim = BattleAnimSystem_New(ACTING_HEAP);
  if (st->anim) BattleAnimSystem_SetIsContest(st->anim, 1);
  for (u32 n = 0; n < ACTING_LOADERS; n++)
    st->loaders[n] = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, kLoaderBanks[n], ACTING_HEAP);
  st->textManager = FontOAMManager_New(TEXT_SPRITES, ACTING_HEAP);
  st->strTemplate = StringTemplate_Default(ACTING_HEAP);
  st->string = String_Init(STRING_CHARS, ACTING_HEAP);
  // The application data was cleared to zero, so the state of having no printer is set explicitly.
  st->printerId = ACTING_NO_PRINTER;
  VARC *stage = VARC_ctor(STAGE_ARCHIVE, ACTING_HEAP);
  if (stage) {
    ActingCompetition_LoadBgGraphics(app, stage);
    VARC_dtor(stage);
  }
  ActingCompetition_AddMessageWindow(app);
  ActingCompetition_LoadMainSprites(app);
  ActingCompetition_LoadSubSprites(app);
  Voskel *own = &app->contest->voskel[app->contest->playerId % 4];
  u16 moves[4];
  for (u32 s = 0; s < 4; s++) moves[s] = (u16)Voskel_GetValue(own, VOSKEL_VALUE_MOVE1 + s, nullptr);
  // The lower screen was created with a pointer to these graphics before the loaders existed. Both
  // loaders are put in place before its moves and first page are set.
  g->rows = st->loaders[0];
  g->descriptions = st->loaders[2];
  ActingSubScreen_SetMoves(app->subScreen, moves);
  ActingSubScreen_SetPage(app->subScreen, ACTING_SUB_PAGE_TITLE, FALSE, 0);
}

void FreeGraphics(ActingCompetition *app) {
  ActingGraphics *g = &app->graphics;
  ActingStage *st = &app->stage;
  ParticleSystem_FreeAll();
  if (st->anim) BattleAnimSystem_Delete(st->anim);
  ActingCompetition_FreeMainSprites(app);
  // The lower screen's page objects go before the resources they show.
  ActingSubScreen_Free(app->subScreen);
  app->subScreen = nullptr;
  ActingCompetition_FreeSubSprites(app);
  if (st->window) {
    Window_Remove(st->window);
    Windows_Delete(st->window, 1);
  }
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1, FALSE);
  // These are the same three layers that ActingCompetition_SetUpBgLayers set up from the
  // templates.
  for (u32 l = 0; l < 3; l++) Bg_FreeTilemapBuffer(g->bgConfig, (u8)(ACTING_LAYER_PANEL_BACK + l));
  ActingSubScreen_FreeBgLayers(g->bgConfig);
  // The manager goes after the sprites and resources above, because their release calls still use
  // it.
  SpriteSystem_FreeResourcesAndManager(g->spriteSystem, g->spriteManager);
  SpriteSystem_Free(g->spriteSystem);
  VramTransfer_Free();
  ActingStage_FreeCreatureSprites(app);
  if (st->creatureSprites) VoskelSpriteManager_Free(st->creatureSprites);
  Font_Free(FONT_SUBSCREEN);
  if (st->textManager) FontOAMManager_Free(st->textManager);
  // The loop relies on the four palette slots having consecutive numbers, from the main background
  // to the lower screen's sprites.
  for (u32 slot = PLTTBUF_MAIN_BG; slot <= PLTTBUF_SUB_OBJ; slot++) PaletteData_FreeBuffer(g->palettes, slot);
  PaletteData_Free(g->palettes);
  if (st->string) String_Free(st->string);
  if (st->strTemplate) StringTemplate_Free(st->strTemplate);
  // The graphics' rows and descriptions point to two of these loaders and own nothing, so each
  // loader is freed once, here.
  for (MessageLoader *&l : st->loaders)
    if (l) MessageLoader_Free(l), l = nullptr;
  // The background configuration goes after the window and the layers that were released through
  // it.
  Heap_Free(g->bgConfig);
  DisableTouchPad();
  *g = {};
  *st = {};
}

}  // namespace

int ActingCompetition_Init(ApplicationManager *manager, int *) {
  // The old callback and the H-blank are switched off first, so no interrupt works on data that is
  // being replaced.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_BlendNone();
  G2S_BlendNone();
  // The heap has to exist before the application data, which is allocated from it.
  Heap_Create(3, ACTING_HEAP, ACTING_HEAP_SIZE);
  ActingCompetition *app =
      (ActingCompetition *)ApplicationManager_NewData(manager, sizeof(ActingCompetition), ACTING_HEAP);
  // The clear also sets the starting point: state 0, an empty step and no end flag.
  std::memset(app, 0, sizeof *app);
  Contest *contest = (Contest *)ApplicationManager_Args(manager);
  if (!contest) ErrorHandling_AssertFail();
  app->pipeline3d = ContestStage_Create3D(ACTING_HEAP);
  // The order, the link and the graphics set-up all read the contest through this pointer, so it
  // is set before they are called.
  app->contest = contest;
  contest->stageWork = app;
  contest->stageKind = CONTEST_STAGE_ACTING;
  ActingCompetition_SetUpOrder(app);
  SetUpGraphics(app);
  ActingStage_CreateCreatureSprites(app);
  NetworkIcon_Init();
  StartScreenFade(1, 31, 31, 0, 6, 1, ACTING_HEAP);
  app->drawTask = SysTask_Start(ActingCompetition_DrawTask, app, DRAW_TASK_PRIORITY);
  app->drawEnabled = 1;
  GXLayers_TurnBothDispOn();
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
  Sound_SetSceneAndPlayBGM(6, 1135, 1);
  SetLockTextWithAutoScroll(contest->isLink);
  // The callback is installed once the palettes, layers and sprite system exist, as it uses them
  // from its first call.
  SetVBlankCallback(ActingCompetition_VBlank, app);
  return 1;
}

int ActingCompetition_Main(ApplicationManager *manager, int *phase) {
  ActingCompetition *app = (ActingCompetition *)ApplicationManager_Data(manager);
  // The random number is advanced on each call in every phase, and the result isn't used here.
  Contest_GetRNGNext();
  switch (*phase) {
  case 0:
    if (IsScreenFadeDone()) *phase = 1;
    return 0;
  case 1: {
    const BOOL leads = Contest_IsHost(app->contest);
    // Only the leader runs the state table. Followers act on received commands alone, through the
    // link calls below.
    if (leads) {
      switch (sActingCompetitionStates[app->state % 16](app, &app->step)) {
      case NEXT:
        app->state++;
        // A cleared step lets the next state begin at sub-step 0 with its counter at 0. In the
        // jump case the target is read first, because it is part of the step.
        app->step = {};
        break;
      case JUMP:
        app->state = (u16)app->step.jumpTarget;
        app->step = {};
        break;
      case FINISH:
        // The finish state keeps returning FINISH until the leader's own receive handler has set
        // the flag, so the link calls below must go on running meanwhile.
        if (app->endFlag) {
          *phase = 2;
          app->step = {};
          StartScreenFade(2, 32, 32, 0, 6, 1, ACTING_HEAP);
          return 0;
        }
        break;
      default: break;
      }
    }
    // The link runs after the state, on leader and followers alike, so answers handled here are
    // seen by the state on the next call.
    ContestLink_Flush(&app->link);
    ContestLink_Dispatch(&app->link, app);
    // A follower waits for an idle link before it leaves, so that its answer to the finish command
    // isn't left behind while the leader is waiting for it.
    if (!leads && app->endFlag && ContestLink_IsIdle(&app->link)) {
      *phase = 2;
      StartScreenFade(2, 32, 32, 0, 6, 1, ACTING_HEAP);
    }
    return 0;
  }
  default: return app->endFlag && IsScreenFadeDone();
  }
}

int ActingCompetition_Exit(ApplicationManager *manager, int *) {
  ActingCompetition *app = (ActingCompetition *)ApplicationManager_Data(manager);
  FreeGraphics(app);
  if (app->drawTask) SysTask_Done(app->drawTask);
  ContestStage_Free3D(app->pipeline3d);
  // The contest outlives the stage, so its pointer to the stage data is cleared before that data
  // is freed.
  app->contest->stageWork = nullptr;
  ApplicationManager_FreeData(manager);
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  // The heap goes after the graphics, the 3D pipeline and the application data, which were all
  // allocated from it.
  Heap_Destroy(ACTING_HEAP);
  LockTextSpeed();
  NetworkIcon_Destroy();
  Overlay_UnloadByID(11);
  Overlay_UnloadByID(12);
  Overlay_UnloadByID(22);
  return 1;
}

}  // namespace QZ_NS
