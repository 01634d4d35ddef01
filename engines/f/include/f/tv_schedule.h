// The television's schedule: the program on the air by the game clock's
// weekday and quarter hour, its framing messages, the next segment to show
// (others' news before the player's own, unseen before seen) and the
// commercials between segments.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct StringTemplate;

enum : u32 {
  TV_SCHEDULE_ARCHIVE = 126,
  TV_SCHEDULE_ROWS = 96,
  TV_SCHEDULE_DAYS = 7,
  TV_PROGRAMS = 9,
  TV_PROGRAM_RECORD = 12,
  TV_PROGRAM_SEGMENTS = 11,
  TV_PENDING_SEGMENTS = 16,
  TV_FRAMING_MESSAGES = 7,
  TV_COMMERCIALS = 35,
  TV_COMMERCIAL_CONDITIONS = 12,
};

u32 TVBroadcast_GetPendingBroadcastType(FieldSystem *fieldSystem);
u32 TVBroadcast_GetProgramFramingMessage(FieldSystem *fieldSystem, u32 kind);
u8 TVBroadcast_GetNextSegmentID(FieldSystem *fieldSystem);
u8 ov6_022468B0(FieldSystem *fieldSystem, BOOL own, BOOL seenBefore);
BOOL TVBroadcast_LoadSegmentMessage(FieldSystem *fieldSystem, StringTemplate *strTemplate, u8 segmentId, u16 *bankId,
                                    u16 *messageId);
void FieldSystem_SetTVProgramFinished(FieldSystem *fieldSystem);
u32 TVBroadcast_GetProgramCommercialMessage(FieldSystem *fieldSystem);

}  // namespace QZ_NS
