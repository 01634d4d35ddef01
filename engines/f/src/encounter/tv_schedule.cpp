// The television's schedule and segment choice. The schedule and program
// records come from archive 126 and are checked as read: a program the
// schedule names outside 1-9, a record past its member, a type above 5 or
// a segment id its type has none of is no program or no segment, with one
// line naming the member and field.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/field_system.h"
#include "f/math_util.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/tv_broadcast.h"
#include "f/tv_schedule.h"
#include "f/tv_segment.h"
#include "f/varc.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

namespace QZ_NS {

// Row id - 1 belongs to program id. Entries 0 to 2 follow the time of day, 3 and 4 depend on
// whether a segment has been played yet, and 5 and 6 answer kinds 2 and 3.
QZ_MACHDATA static u16 sProgramFramingMessages[TV_PROGRAMS][TV_FRAMING_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "tv_schedule_sProgramFramingMessages", sProgramFramingMessages, "u16*7")
QZ_MACHDATA static u8 sTVCommercialMessageUnlockConditions[TV_COMMERCIALS];
// Entry i holds the condition number that TVCommercial_IsEligible tests for commercial i.
QZ_ASSET(QZ_GAME_CODE, "tv_schedule_sTVCommercialMessageUnlockConditions", sTVCommercialMessageUnlockConditions,
         "u8")

namespace {
constexpr u32 SCHEDULE_MEMBER = 0, PROGRAMS_MEMBER = 1, PROGRAM_TYPE_MAX = 5;

// The type and segments mean something only when id is not 0; a refused program comes back zeroed.
struct Program {
  u32 id;    // 0: none
  u32 type;
  // The first count entries are filled, without gaps.
  u8 segments[TV_PROGRAM_SEGMENTS];
  u32 count;
};
}  // namespace

static TVBroadcast *BroadcastOf(FieldSystem *fieldSystem) {
  return (TVBroadcast *)SaveData_GetTVBroadcast(fieldSystem->saveData);
}

// It only prints; the caller must still return its own "none". What a and b stand for depends on
// the text passed in what.
static void Refuse(u32 member, const char *what, u32 a, u32 b) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the TV schedule's member %u: %s (%u, %u)\n", member, what, a, b);
}

// The program id on the air now, or 0.
static u32 TVBroadcast_GetScheduledProgramID(void) {
  RTC_Date date;
  RTC_Time time;
  GetCurrentDateTime(&date, &time);
  // Shifts the week so that day 1 is column 0 and day 0 falls in the last of the seven columns: (0
  // + 6) % 7 = 6.
  const u32 column = (date.week + 6) % TV_SCHEDULE_DAYS;
  // Rows are quarter hours counted from 5:00, so the small hours belong to the end of the column.
  // 5:00 gives 24 % 24 * 4 + 0 = 0, 18:40 gives 13 * 4 + 2 = 54 and 4:59 gives 23 * 4 + 3 = 95.
  const u32 row = (time.hour + 19) % 24 * 4 + time.minute / 15;
  if (VARC_GetMemberSizeByIndexPair(TV_SCHEDULE_ARCHIVE, SCHEDULE_MEMBER) < TV_SCHEDULE_ROWS * TV_SCHEDULE_DAYS) {
    Refuse(SCHEDULE_MEMBER, "shorter than its rows; no program at row, column", row, column);
    return 0;
  }
  // One byte per cell, stored row by row. Starting from 0 means a read that fills nothing is
  // refused by the range test below.
  u8 id = 0;
  VARC_ReadFromMemberByIndexPair(&id, TV_SCHEDULE_ARCHIVE, SCHEDULE_MEMBER, row * TV_SCHEDULE_DAYS + column, 1);
  if (id < 1 || id > TV_PROGRAMS) {
    ErrorHandling_AssertFail();
    Refuse(SCHEDULE_MEMBER, "a program id outside 1-9; no program at row, column", row, column);
    return 0;
  }
  return id;
}

// The scheduled program's type and segment ids; its id is 0 when none is
// on the air.
static Program ScheduledProgram(void) {
  Program p{};
  const u32 id = TVBroadcast_GetScheduledProgramID();
  if (id == 0) return p;
  u8 record[TV_PROGRAM_RECORD];
  // Ids count from 1, so record id ends at id * TV_PROGRAM_RECORD and starts one record earlier,
  // where the read below begins.
  if (VARC_GetMemberSizeByIndexPair(TV_SCHEDULE_ARCHIVE, PROGRAMS_MEMBER) < id * TV_PROGRAM_RECORD) {
    Refuse(PROGRAMS_MEMBER, "ends before the program's record; no program", id, 0);
    return p;
  }
  VARC_ReadFromMemberByIndexPair(record, TV_SCHEDULE_ARCHIVE, PROGRAMS_MEMBER, (id - 1) * TV_PROGRAM_RECORD,
                                 TV_PROGRAM_RECORD);
  if (record[0] > PROGRAM_TYPE_MAX) {
    ErrorHandling_AssertFail();
    Refuse(PROGRAMS_MEMBER, "a program type above 5; no program", id, record[0]);
    return p;
  }
  // The id is set only after the size and type checks, so the early returns above still hand back
  // id 0.
  p.id = id, p.type = record[0];
  // Byte 0 is the type and the segment ids follow it; a 0 ends a list that does not fill the
  // record.
  for (u32 i = 0; i < TV_PROGRAM_SEGMENTS && record[1 + i] != 0; i++) {
    if (!TVSegment_HasSegment(p.type, record[1 + i])) {
      Refuse(PROGRAMS_MEMBER, "a segment id its type has none of; skipped", id, record[1 + i]);
      continue;
    }
    // count advances only for accepted ids, so a skipped one leaves no hole: ids 4, refused, 7
    // become 4, 7 with a count of 2.
    p.segments[p.count++] = record[1 + i];
  }
  return p;
}

// Gives 0 once the program is marked finished, 2 before its first segment, 1 when exactly
// TV_SHOWN_SEGMENTS have been played and 3 for other counts.
u32 TVBroadcast_GetPendingBroadcastType(FieldSystem *fieldSystem) {
  const TVBroadcast *tv = BroadcastOf(fieldSystem);
  if (TVBroadcast_IsProgramFinished(tv)) return 0;
  const int shown = TVBroadcast_CountPlayedSegments(tv);
  return shown == 0 ? 2 : shown == (int)TV_SHOWN_SEGMENTS ? 1 : 3;
}

// Kind 1 looks at the played count, which TVBroadcast_LoadSegmentMessage raises by marking its
// segment. To get the first-segment text, ask before loading that segment.
u32 TVBroadcast_GetProgramFramingMessage(FieldSystem *fieldSystem, u32 kind) {
  const u32 id = TVBroadcast_GetScheduledProgramID();
  if (id == 0) return 0;
  const u16 *row = sProgramFramingMessages[id - 1];
  switch (kind) {
    case 1: return TVBroadcast_CountPlayedSegments(BroadcastOf(fieldSystem)) == 0 ? row[3] : row[4];
    case 2: return row[5];
    case 3: return row[6];
    // An unknown kind asserts and is then answered like kind 0, with the time-of-day message.
    default: ErrorHandling_AssertFail(); [[fallthrough]];
    case 0: {
      const u32 phase = GetTimeOfDay();
      return phase == 0 ? row[0] : phase == 1 ? row[1] : row[2];
    }
  }
}

// Candidates of the program's origin and history, in segment-list order;
// past the list's 16 entries the rest are dropped.
static u32 TVBroadcast_GetPendingSegments(FieldSystem *fieldSystem, const Program &p, BOOL own, BOOL seenBefore,
                                          u8 *pending) {
  TVBroadcast *tv = BroadcastOf(fieldSystem);
  u32 n = 0, dropped = 0;
  for (u32 i = 0; i < p.count; i++) {
    if (p.type == TV_TYPE_TARSK_NOW || p.type == TV_TYPE_VARIETY_HOUR) {
      // These two types take their ids straight from the program record, with no stored instances
      // to search. They therefore answer only the own, not-seen-before request; answering the
      // others too would offer the same ids again.
      if (!own || seenBefore || TVBroadcast_IsPlayedSegment(tv, p.segments[i])) continue;
      if (n < TV_PENDING_SEGMENTS) pending[n++] = p.segments[i];
      else dropped++;
      continue;
    }
    u8 found[TV_PENDING_SEGMENTS];
    const int count = sub_0202E614(tv, (int)p.type, p.segments[i], own, seenBefore, found);
    for (int k = 0; k < count; k++) {
      if (n < TV_PENDING_SEGMENTS) pending[n++] = found[k];
      else dropped++;
    }
  }
  if (dropped)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the TV program %u has %u candidates past 16; dropped\n", p.id,
                 dropped);
  return n;
}

static void TVBroadcast_ExcludeIneligibleSegments(FieldSystem *fieldSystem, u32 type, u8 *pending) {
  // A refused entry is zeroed in place and the loop moves on to the next one, so the stop at 0 is
  // met only at the end of the original list. Each episode is built for its one test and freed
  // before the next.
  for (u32 i = 0; i < TV_PENDING_SEGMENTS && pending[i] != 0; i++) {
    TVEpisode *episode = TVEpisode_New(fieldSystem, type, pending[i]);
    if (!TVSegment_IsEligible(type, fieldSystem, episode)) pending[i] = 0;
    TVEpisode_Free(episode);
  }
}

// Up to the first empty entry, as the eligibility pass left them.
static void TVBroadcast_ExcludePlayedSegments(FieldSystem *fieldSystem, u8 *pending) {
  const TVBroadcast *tv = BroadcastOf(fieldSystem);
  for (u32 i = 0; i < TV_PENDING_SEGMENTS && pending[i] != 0; i++)
    if (TVBroadcast_IsPlayedSegment(tv, pending[i])) pending[i] = 0;
}

static u8 TVBroadcast_RandomPendingSegment(const u8 *pending) {
  u8 gathered[TV_PROGRAM_SEGMENTS];
  u32 n = 0;
  // Earlier passes leave zeros between candidates. Closing them up keeps the draw from landing on
  // an empty entry: 5, 0, 9 becomes 5, 9 and the draw is taken modulo 2.
  for (u32 i = 0; i < TV_PROGRAM_SEGMENTS; i++)
    if (pending[i] != 0) gathered[n++] = pending[i];
  if (n == 0) return 0;
  // A lone candidate is returned without drawing, so the random sequence does not advance.
  return n == 1 ? gathered[0] : gathered[MTRNG_Next() % n];
}

u8 ov6_022468B0(FieldSystem *fieldSystem, BOOL own, BOOL seenBefore) {
  const Program p = ScheduledProgram();
  if (p.id == 0) return 0;
  // The zeros behind the last candidate end the list for the two exclusion passes.
  u8 pending[TV_PENDING_SEGMENTS] = {};
  if (TVBroadcast_GetPendingSegments(fieldSystem, p, own, seenBefore, pending) == 0) return 0;
  TVBroadcast_ExcludeIneligibleSegments(fieldSystem, p.type, pending);
  TVBroadcast_ExcludePlayedSegments(fieldSystem, pending);
  return TVBroadcast_RandomPendingSegment(pending);
}

// Tries others' unseen segments, then the player's own unseen ones, and turns to those seen before
// only when both are empty. Each try reads the clock and schedule afresh. A result of 0 means no
// try found a segment.
u8 TVBroadcast_GetNextSegmentID(FieldSystem *fieldSystem) {
  static constexpr BOOL kOrder[4][2] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
  for (const auto &[own, seen] : kOrder)
    if (const u8 id = ov6_022468B0(fieldSystem, own, seen)) return id;
  return 0;
}

BOOL TVBroadcast_LoadSegmentMessage(FieldSystem *fieldSystem, StringTemplate *strTemplate, u8 segmentId, u16 *bankId,
                                    u16 *messageId) {
  TVBroadcast *tv = BroadcastOf(fieldSystem);
  // Marking comes first and does not depend on a program being on the air. From here on the
  // segment counts as played and the exclusion pass drops it.
  TVBroadcast_SetPlayedSegment(tv, segmentId);
  const Program p = ScheduledProgram();
  TVEpisode *episode = TVEpisode_New(fieldSystem, p.type, segmentId);
  TVEpisode_IncrementTimesPlayed(episode);
  u32 bank = 0;
  // With no program on the air both outputs are 0, yet the function still returns TRUE, so the
  // caller must look at the message and not at the result.
  const u32 message = p.id ? TVSegment_LoadMessage(p.type, fieldSystem, strTemplate, episode, &bank) : 0;
  *bankId = (u16)bank;
  *messageId = (u16)message;
  TVEpisode_Free(episode);
  return TRUE;
}

// After this TVBroadcast_GetPendingBroadcastType answers 0.
void FieldSystem_SetTVProgramFinished(FieldSystem *fieldSystem) {
  TVBroadcast_SetProgramFinished(BroadcastOf(fieldSystem), 1);
}

static BOOL TVCommercial_IsEligible(u32 condition, FieldSystem *fieldSystem) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
  // Uses the check operation, so asking about a zone is not meant to record an arrival there.
  auto arrived = [vars](u32 zone) { return SystemFlag_HandleFirstArrivalToZone(vars, SYSTEM_FLAG_OP_CHECK, zone); };
  switch (condition) {
    case 0: return TRUE;
    case 1: return arrived(2);
    case 2: return arrived(7);
    case 3: return arrived(9);
    case 4: return arrived(10);
    case 5: return arrived(11);
    case 6: return arrived(17);
    case 7: return TrainerInfo_BadgeCount((const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData)) > 4;
    case 8: return Voskzuv_LocalZuvCompleted(SaveData_GetVoskzuv(fieldSystem->saveData));
    case 9: return Voskzuv_IsObtained(SaveData_GetVoskzuv(fieldSystem->saveData));
    case 10: return SystemFlag_CheckGameCompleted(vars);
    default: return FALSE;  // 11, never; a number past the conditions as well
  }
}

// The commercials whose condition holds, in order.
static u32 TVCommercial_GetUnlockedMessages(FieldSystem *fieldSystem, u8 *unlocked) {
  BOOL holds[TV_COMMERCIAL_CONDITIONS];
  // Each condition is worked out once, as several commercials can share one.
  for (u32 c = 0; c < TV_COMMERCIAL_CONDITIONS; c++) holds[c] = TVCommercial_IsEligible(c, fieldSystem);
  u32 n = 0;
  for (u32 i = 0; i < TV_COMMERCIALS; i++) {
    const u8 c = sTVCommercialMessageUnlockConditions[i];
    // The range test must come before the look-up, or a table number past the conditions would
    // read outside holds.
    if (c < TV_COMMERCIAL_CONDITIONS && holds[c]) unlocked[n++] = (u8)i;
  }
  return n;
}

u32 TVBroadcast_GetProgramCommercialMessage(FieldSystem *fieldSystem) {
  u8 unlocked[TV_COMMERCIALS];
  const u32 n = TVCommercial_GetUnlockedMessages(fieldSystem, unlocked);
  // The empty case must be caught before the draw, since a remainder by 0 is undefined.
  return n == 0 ? 0 : unlocked[MTRNG_Next() % n];
}

}  // namespace QZ_NS
