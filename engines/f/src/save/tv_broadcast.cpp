// The TV broadcast block: own segments stored and replaced by their
// showings, segments received from other players, the programme's slot and
// what it has shown, and the segment data areas.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/tv_broadcast.h"

namespace QZ_NS {

namespace {
// CHAR_END closes a name held in 16-bit units. PROGRAMME_MINUTES divides the hour into four slots,
// starting at minutes 0, 15, 30 and 45.
constexpr u32 BLOCK_TV_BROADCAST = 27, CHAR_END = 0xFFFF, PROGRAMME_MINUTES = 15;

// One category's arrays, borrowed from the TVBroadcast. The own list holds TV_OWN_SEGMENTS entries
// in each category, so only the received length is carried here.
struct Lists {
  TVSegment *own;
  TVReceivedSegment *received;
  u32 receivedCount;
};
} // namespace

// Each method here that writes a field ends by calling this, directly or through
// TVBroadcast_ClearWatchProgress. A new writer must do the same, or the block's checksum is not
// set for its change. The getters that hand out pointers do not call it.
static void Changed(void) { SaveData_SetChecksum(BLOCK_TV_BROADCAST); }

// The category's lists; categories other than 1-3 are a caller error.
static bool ListsOf(TVBroadcast *tv, int category, Lists *out) {
  switch (category) {
  case 1: *out = {tv->own1, tv->received1, 8}; return true;
  case 2: *out = {tv->own2, tv->received2, 16}; return true;
  case 3: *out = {tv->own3, tv->received3, 8}; return true;
  default: ErrorHandling_AssertFail(); return false;
  }
}

// Received records come from other players: one whose sender's name has no
// end within its field, or shown more often than a segment can be, is
// dropped.
static bool ReceivedIsSound(const TVReceivedSegment &r, int category, u32 slot) {
  // The field has room for a name without its end mark, so the whole field is searched here before
  // a reader that runs up to the mark is given the name.
  bool ended = false;
  for (u16 c : r.name) ended = ended || c == CHAR_END;
  const char *fault = !ended ? "has no end to its sender's name"
                      : r.segment.timesShown > TV_MAX_SHOWINGS ? "is shown past three times"
                                                               : nullptr;
  if (!fault) return true;
  // Dropped means left out of the result: the record is const here and stays in its slot, so it is
  // reported again on the next lookup.
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received TV segment (category %d, slot %u) %s; dropped\n",
               category, slot, fault);
  return false;
}

u32 TVBroadcast_SaveSize(void) { return sizeof(TVBroadcast); }

// Zero is the empty state throughout: id 0 is a free segment, 0 in shown is a free entry, and
// minutesLeft 0 makes the next time slot update start a new programme.
void TVBroadcast_Init(void *block) {
  std::memset(block, 0, sizeof(TVBroadcast));
  Changed();
}

void TVBroadcast_ClearWatchProgress(TVBroadcast *tv) {
  tv->finished = 0;
  std::memset(tv->shown, 0, sizeof tv->shown);
  Changed();
}

// Empties the own lists and leaves the received ones alone. The last call also sets the checksum
// for the three memsets.
void sub_0202E2EC(TVBroadcast *tv) {
  std::memset(tv->own1, 0, sizeof tv->own1);
  std::memset(tv->own2, 0, sizeof tv->own2);
  std::memset(tv->own3, 0, sizeof tv->own3);
  TVBroadcast_ClearWatchProgress(tv);
}

// Counts the current programme down, or starts the next one once its minutes are used up. With 8
// left, 5 passed leaves 3, while 8 passed starts a new programme and clears what was shown.
void TVBroadcast_UpdateProgramTimeSlot(TVBroadcast *tv, int minutesPassed, int minuteOfHour) {
  if (minutesPassed < tv->minutesLeft) {
    tv->minutesLeft -= minutesPassed;
    Changed();
    return;
  }
  // The new programme is aligned to the quarter hour, not given a full 15 minutes: at minute 37,
  // into is 7 and 8 minutes remain. A negative remainder is brought back into 0-14, so the result
  // stays within 1-15.
  const int into = minuteOfHour % (int)PROGRAMME_MINUTES;
  tv->minutesLeft = (int)PROGRAMME_MINUTES - (into < 0 ? into + (int)PROGRAMME_MINUTES : into);
  TVBroadcast_ClearWatchProgress(tv);
}

void TVBroadcast_SetProgramFinished(TVBroadcast *tv, u8 flag) {
  tv->finished = flag;
  Changed();
}
BOOL TVBroadcast_IsProgramFinished(const TVBroadcast *tv) { return tv->finished; }

// Takes the first free entry without looking for a duplicate, so playing the same instance twice
// uses two entries. A full list is a caller error and changes nothing.
void TVBroadcast_SetPlayedSegment(TVBroadcast *tv, u8 instanceId) {
  for (u8 &s : tv->shown)
    if (s == 0) {
      s = instanceId;
      Changed();
      return;
    }
  ErrorHandling_AssertFail();
}

// The test against 0 keeps free entries from matching an instanceId of 0.
BOOL TVBroadcast_IsPlayedSegment(const TVBroadcast *tv, u8 instanceId) {
  for (u8 s : tv->shown)
    if (s != 0 && s == instanceId) return TRUE;
  return FALSE;
}

int TVBroadcast_CountPlayedSegments(const TVBroadcast *tv) {
  int n = 0;
  for (u8 s : tv->shown) n += s != 0;
  return n;
}

// Packs the date one byte per field, year on top and weekday at the bottom: year 7, month 3, day
// 9, week 5 gives 0x07030905.
static u32 DateWord(void) {
  RTC_Date d;
  GetCurrentDate(&d);
  return (d.year & 0xFF) << 24 | (d.month & 0xFF) << 16 | (d.day & 0xFF) << 8 | (d.week & 0xFF);
}

// The slot a new segment of the id goes to, or null when it is refused.
static TVSegment *SlotFor(TVSegment *own, u8 segmentId) {
  // An id already held decides the matter at once: its slot is reused when its showings are used
  // up, otherwise the new segment is refused. This keeps an id from being stored in two slots.
  for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
    if (own[i].id == segmentId) return own[i].timesShown >= TV_MAX_SHOWINGS ? &own[i] : nullptr;
  for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
    if (own[i].id == 0) return &own[i];
  // Worn-out segments are overwritten only when no slot is free, so they last as long as there is
  // room.
  for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
    if (own[i].timesShown >= TV_MAX_SHOWINGS) return &own[i];
  return nullptr;
}

// Content must point to at least TV_SEGMENT_CONTENT bytes, as that many are copied whatever the
// segment. A refusal returns FALSE before anything is written.
BOOL TVBroadcast_SaveSegmentData(TVBroadcast *tv, int category, u8 segmentId, const void *content) {
  Lists l;
  if (!ListsOf(tv, category, &l)) return FALSE;
  TVSegment *slot = SlotFor(l.own, segmentId);
  if (!slot) return FALSE;
  slot->id = segmentId;
  slot->timesShown = 0;
  slot->unused[0] = slot->unused[1] = 0;
  slot->date = DateWord();
  std::memcpy(slot->content, content, TV_SEGMENT_CONTENT);
  Changed();
  return TRUE;
}

// Writes the matching instance ids to out and returns how many. The out array needs room for the
// whole list, up to 16 in category 2. Ids are slot + 1, so 0 stays free to mean none, and received
// ones also carry TV_INSTANCE_RECEIVED: slot 2 of that list gives 3 with the bit set.
int sub_0202E614(TVBroadcast *tv, int category, u8 segmentId, BOOL ownList, BOOL shown, u8 *out) {
  Lists l;
  if (!ListsOf(tv, category, &l)) return 0;
  int n = 0;
  if (ownList) {
    for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
      if (l.own[i].id == segmentId && (l.own[i].timesShown != 0) == (shown != 0)) out[n++] = (u8)(i + 1);
    return n;
  }
  for (u32 i = 0; i < l.receivedCount; i++) {
    const TVReceivedSegment &r = l.received[i];
    if (r.segment.id != segmentId || (r.segment.timesShown != 0) != (shown != 0)) continue;
    if (ReceivedIsSound(r, category, i)) out[n++] = sub_0202E7D0((u8)(i + 1));
  }
  return n;
}

// Tells beforehand whether TVBroadcast_SaveSegmentData would find a slot, without writing. It
// follows the rules of SlotFor, and the two must be changed together.
BOOL sub_0202E6B0(TVBroadcast *tv, int category, u8 segmentId) {
  Lists l;
  if (!ListsOf(tv, category, &l)) return FALSE;
  bool held = false;
  for (u32 i = 0; i < TV_OWN_SEGMENTS; i++) {
    if (l.own[i].id != segmentId) continue;
    if (l.own[i].timesShown == 0) return FALSE;
    if (l.own[i].timesShown >= TV_MAX_SHOWINGS) return TRUE;
    held = true;
  }
  // The id is held and partly shown, so free slots elsewhere do not help.
  if (held) return FALSE;
  for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
    if (l.own[i].id == 0 || l.own[i].timesShown >= TV_MAX_SHOWINGS) return TRUE;
  return FALSE;
}

TVSegment *sub_0202E768(TVBroadcast *tv, int category, u8 instanceId) {
  Lists l;
  if (!ListsOf(tv, category, &l)) return nullptr;
  if (!sub_0202E7C0(instanceId) || instanceId == 0 || instanceId > TV_OWN_SEGMENTS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &l.own[instanceId - 1];
}

TVReceivedSegment *sub_0202E794(TVBroadcast *tv, int category, u8 instanceId) {
  Lists l;
  if (!ListsOf(tv, category, &l)) return nullptr;
  // The list bit is removed first to get the 1-based slot. Slot 0 must be refused before the
  // subtraction below, which would wrap.
  const u32 slot = (u32)(instanceId & ~TV_INSTANCE_RECEIVED);
  if (sub_0202E7C0(instanceId) || slot == 0 || slot > l.receivedCount) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  TVReceivedSegment &r = l.received[slot - 1];
  return ReceivedIsSound(r, category, slot - 1) ? &r : nullptr;
}

BOOL sub_0202E7C0(u8 instanceId) { return (instanceId & TV_INSTANCE_RECEIVED) == 0; }
u8 sub_0202E7D0(u8 n) { return (u8)(n | TV_INSTANCE_RECEIVED); }

const u16 *sub_0202E4C8(const TVReceivedSegment *received) { return received->name; }
u8 sub_0202E4CC(const TVReceivedSegment *received) { return received->language; }
u8 sub_0202E4D0(const TVReceivedSegment *received) { return received->version; }
TVSegment *sub_0202E4D4(TVReceivedSegment *received) { return &received->segment; }
TVSegment *sub_0202E4D8(TVSegment *segment) { return segment; }
u8 sub_0202E55C(const TVSegment *segment) { return segment->id; }
u8 *sub_0202E574(TVSegment *segment) { return segment->content; }
// Stops at TV_MAX_SHOWINGS, the count at which SlotFor may replace an own segment and past which
// ReceivedIsSound rejects a received one.
void sub_0202E560(TVSegment *segment) {
  if (segment->timesShown < TV_MAX_SHOWINGS) segment->timesShown++;
  Changed();
}

void *TVBroadcast_GetShowcasedVoskel(TVBroadcast *tv) { return tv->showcasedVoskel; }
void *sub_0202E7E4(TVBroadcast *tv) { return tv->squareSegment; }
void *sub_0202E7F0(TVBroadcast *tv) { return tv->treatCorner; }
void *sub_0202E7FC(TVBroadcast *tv) { return tv->towerCorner; }
void *TVBroadcast_GetSafariGameData(TVBroadcast *tv) { return tv->safariGame; }
void *sub_0202E810(TVBroadcast *tv) { return tv->frontierSingle; }
void *sub_0202E81C(TVBroadcast *tv) { return tv->frontierMulti; }
void *TVBroadcast_GetBattlePointData(TVBroadcast *tv) { return tv->battlePoints; }
void *TVBroadcast_GetQXTData(TVBroadcast *tv) { return tv->tradeStation; }

} // namespace QZ_NS
