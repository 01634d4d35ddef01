// The acting competition's work area and the records that travel as its
// link payloads (wire formats).
#pragma once
#include "base/qz_types.h"

#include "f/contest_link_messages.h"

namespace QZ_NS {

struct Contest;
struct G3DPipelineBuffers;
struct SysTask;

enum : u32 {
  ACTING_RESULT_SIZE = 200,
  ACTING_PROGRESS_SIZE = 248,
  ACTING_PERFORMANCE_SIZE = 244,
  ACTING_COMMAND_COUNT = 22,
};

struct ActingProgress {
  u8 turn;
  u8 order[4];
  u8 position;
  u16 moves[4];
  u8 judges[4];
  s16 totals[4];
  s16 lastTurnPoints[4];
  s8 voltage[3];
  u8 reserved37;
  u16 lastTurnMoves[4];
  u8 reserved46[2];
  u8 lastResult[ACTING_RESULT_SIZE];
};
static_assert(sizeof(ActingProgress) == ACTING_PROGRESS_SIZE, "the progress record");

struct ActingSummary {
  u8 subject;
  u8 other;
  u16 move;
  u8 value;
  u8 judge;
};
static_assert(sizeof(ActingSummary) == 6, "a summary");

struct ActingPerformance {
  u8 actor;
  u8 position;
  u8 judge;
  u8 sameJudge;
  u8 reserved4[12];
  u8 result[ACTING_RESULT_SIZE];
  ActingSummary summaryA;
  ActingSummary summaryB;
  u8 messageRow;
  u8 secondMessageRow;
  u8 holdFrames;
  u8 holdFlag;
  u8 reactionJudge;
  u8 reactionContestants[4];
  u8 reserved237[7];
};
static_assert(sizeof(ActingPerformance) == ACTING_PERFORMANCE_SIZE, "the performance record");

struct ActingStep {
  u16 subStep;
  s16 jumpTarget;
  s32 counter;
};

struct ActingCompetition {
  Contest *contest;
  SysTask *drawTask;
  G3DPipelineBuffers *pipeline3d;
  ActingProgress progress;
  ActingPerformance performance;
  u16 state;
  u8 drawEnabled;
  ContestLink link;
  ActingStep step;
  u8 endFlag;
};

}  // namespace QZ_NS
