// Save block 27: the TV broadcast, the player's own segments and those
// received from other players by record mixing, what the current programme
// has shown, and the data areas the field's segments are built from.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  TV_SEGMENT_CONTENT = 40,
  TV_OWN_SEGMENTS = 4,
  TV_SHOWN_SEGMENTS = 4,
  TV_MAX_SHOWINGS = 3,
  TV_SENDER_NAME_LENGTH = 8,
  // The top bit of a byte: an 8-bit instance id can carry it and still have seven bits for an
  // index, more than the longest received list of 16 needs.
  TV_INSTANCE_RECEIVED = 0x80,
};

// The two unused bytes put date on a 4-byte boundary: 1 + 1 + 2 + 4 + 40 = 48. Moving or resizing
// a member changes how existing save data is read.
struct TVSegment {
  u8 id;
  u8 timesShown;
  u8 unused[2];
  // Year 9, month 3, day 14, weekday 6 packs as 0x09030E06. With the year on top, plain integer
  // comparison orders two dates.
  u32 date;  // year 24-31, month 16-23, day 8-15, day of the week 0-7
  u8 content[TV_SEGMENT_CONTENT];
};
static_assert(sizeof(TVSegment) == 48, "the segment record's layout");

// The sender takes 24 bytes (4 + 4 + 16), so the embedded segment starts at offset 24, still
// 4-byte aligned.
struct TVReceivedSegment {
  u32 trainerId;
  u8 gender;
  u8 version;
  u8 language;
  u8 unused;
  u16 name[TV_SENDER_NAME_LENGTH];
  TVSegment segment;
};
static_assert(sizeof(TVReceivedSegment) == 72, "the received segment's layout");

// The size adds up as 12 bytes of progress, 576 of own segments, 2304 of received ones and 124 of
// data areas. Both sets of lists run 2, 3, 1, so a category number can't serve as an offset into
// them.
struct TVBroadcast {
  u8 shown[TV_SHOWN_SEGMENTS];
  // Signed, so taking off more minutes than remain gives a negative value, not a huge count.
  s32 minutesLeft;
  u8 finished;
  u8 unused[3];
  TVSegment own2[TV_OWN_SEGMENTS];
  TVSegment own3[TV_OWN_SEGMENTS];
  TVSegment own1[TV_OWN_SEGMENTS];
  TVReceivedSegment received2[16];
  TVReceivedSegment received3[8];
  TVReceivedSegment received1[8];
  u8 showcasedVoskel[10];
  // Starts at offset 2902, which is not a multiple of 4, so a record with 32-bit members can't be
  // laid directly over it.
  u8 squareSegment[36];
  u8 treatCorner[2];
  u8 towerCorner[4];
  u8 safariGame[8];
  u8 frontierSingle[30];
  u8 frontierMulti[22];
  u8 battlePoints[8];
  u8 tradeStation[4];
};
static_assert(sizeof(TVBroadcast) == 3016, "the TV block's layout");

u32 TVBroadcast_SaveSize(void);
void TVBroadcast_Init(void *block);
void sub_0202E2EC(TVBroadcast *tv);
void TVBroadcast_ClearWatchProgress(TVBroadcast *tv);
void TVBroadcast_UpdateProgramTimeSlot(TVBroadcast *tv, int minutesPassed, int minuteOfHour);
void TVBroadcast_SetProgramFinished(TVBroadcast *tv, u8 flag);
BOOL TVBroadcast_IsProgramFinished(const TVBroadcast *tv);
void TVBroadcast_SetPlayedSegment(TVBroadcast *tv, u8 instanceId);
BOOL TVBroadcast_IsPlayedSegment(const TVBroadcast *tv, u8 instanceId);
int TVBroadcast_CountPlayedSegments(const TVBroadcast *tv);
// No length is passed with the content; a segment has room for 40 bytes of it.
BOOL TVBroadcast_SaveSegmentData(TVBroadcast *tv, int category, u8 segmentId, const void *content);
int sub_0202E614(TVBroadcast *tv, int category, u8 segmentId, BOOL ownList, BOOL shown, u8 *out);
BOOL sub_0202E6B0(TVBroadcast *tv, int category, u8 segmentId);
TVSegment *sub_0202E768(TVBroadcast *tv, int category, u8 instanceId);
// Null (with one line) for a received record that is damaged.
TVReceivedSegment *sub_0202E794(TVBroadcast *tv, int category, u8 instanceId);
BOOL sub_0202E7C0(u8 instanceId);
u8 sub_0202E7D0(u8 n);

const u16 *sub_0202E4C8(const TVReceivedSegment *received);
u8 sub_0202E4CC(const TVReceivedSegment *received);
u8 sub_0202E4D0(const TVReceivedSegment *received);
TVSegment *sub_0202E4D4(TVReceivedSegment *received);
TVSegment *sub_0202E4D8(TVSegment *segment);
u8 sub_0202E55C(const TVSegment *segment);
u8 *sub_0202E574(TVSegment *segment);
void sub_0202E560(TVSegment *segment);

void *TVBroadcast_GetShowcasedVoskel(TVBroadcast *tv);
void *sub_0202E7E4(TVBroadcast *tv);
void *sub_0202E7F0(TVBroadcast *tv);
void *sub_0202E7FC(TVBroadcast *tv);
void *TVBroadcast_GetSafariGameData(TVBroadcast *tv);
void *sub_0202E810(TVBroadcast *tv);
void *sub_0202E81C(TVBroadcast *tv);
void *TVBroadcast_GetBattlePointData(TVBroadcast *tv);
void *TVBroadcast_GetQXTData(TVBroadcast *tv);

} // namespace QZ_NS
