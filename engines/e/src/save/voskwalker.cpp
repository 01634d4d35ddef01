// Block 39, the game's side of the pedometer accessory's pairing.
#include "e/voskwalker.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_VOSKWALKER = 39, COURSES = 32, FIRST_COURSES = 0x3 };
}

u32 Voskwalker_sizeof(void) { return VOSKWALKER_SIZE; }

// Courses 0 and 1 are open from the start, as the first mask is 0x3; the rest of the block starts
// at 0.
void Voskwalker_Init(void *block) {
  Voskwalker *w = static_cast<Voskwalker *>(block);
  std::memset(w, 0, sizeof *w);
  w->unlockedCourses = FIRST_COURSES;
}

Voskwalker *Save_Voskwalker_Get(SaveData *save) { return static_cast<Voskwalker *>(SaveArray_Get(save, BLOCK_VOSKWALKER)); }

// Resets the pairing but keeps the unlocked courses. They are read before the clear because they
// lie inside the block being wiped.
void sub_02032624(Voskwalker *block) {
  const u32 courses = block->unlockedCourses;
  std::memset(block, 0, sizeof *block);
  block->unlockedCourses = courses;
}

void Voskwalker_UnlockCourse(Voskwalker *block, u32 course) {
  if (course >= COURSES) QJX_AssertFail();
  // The remainder keeps the shift below 32, the width of the mask, since a larger shift is
  // undefined in C++.
  block->unlockedCourses |= 1u << (course % COURSES);
}

BOOL Voskwalker_CourseIsUnlocked(const Voskwalker *block, u32 course) {
  return course < COURSES && ((block->unlockedCourses >> course) & 1);
}

void Voskwalker_SetBoxVren(Voskwalker *block, const void *boxVren) { std::memcpy(block->boxVren, boxVren, VOSKWALKER_BOX_VREN); }
void Voskwalker_ClearBoxVren(Voskwalker *block) { std::memset(block->boxVren, 0, VOSKWALKER_BOX_VREN); }

// There is no separate flag for a stored creature: one byte other than 0 means it is there. After
// Voskwalker_ClearBoxVren this returns FALSE and leaves the output untouched.
BOOL Voskwalker_TryGetBoxVren(const Voskwalker *block, void *out) {
  for (u8 b : block->boxVren)
    if (b) {
      std::memcpy(out, block->boxVren, VOSKWALKER_BOX_VREN);
      return TRUE;
    }
  return FALSE;
}

// Without a block: asserted, the outputs left alone.
void sub_02032688(const Voskwalker *block, u16 *state, u16 *arg) {
  if (!block) {
    QJX_AssertFail();
    return;
  }
  *state = block->linkState;
  *arg = block->linkStateArg;
}

void sub_020326A4(Voskwalker *block, u16 state, u16 arg) {
  if (!block) {
    QJX_AssertFail();
    return;
  }
  block->linkState = state;
  block->linkStateArg = arg;
}

u16 sub_0203263C(const Voskwalker *block) { return block->connectionCount; }
void sub_02032644(Voskwalker *block) { block->connectionCount++; }

// The step total is replaced, while the points are added to those already held.
void sub_02032650(Voskwalker *block, u32 stepTotal, u32 points) {
  block->stepTotal = stepTotal;
  // Summed in 64 bits, so a large amount can't wrap past 32 bits and slip under the cap.
  const u64 sum = (u64)block->pointTotal + points;
  block->pointTotal = (u32)(sum > VOSKWALKER_POINTS_MAX ? (u64)VOSKWALKER_POINTS_MAX : sum);
}

void sub_02032674(const Voskwalker *block, u32 *stepTotal, u32 *points) {
  *stepTotal = block->stepTotal;
  *points = block->pointTotal;
}

u16 sub_02032718(const Voskwalker *block) { return block->lastLinkValue; }
void sub_02032720(Voskwalker *block, u16 value) { block->lastLinkValue = value; }
u16 sub_02032764(const Voskwalker *block) { return block->giftReceived; }
void sub_0203276C(Voskwalker *block) { block->giftReceived = 1; }
// Hands out the words inside the block itself, so writing through the pointer changes the save
// data.
u32 *sub_02032728(Voskwalker *block) { return block->pairingWords; }

} // namespace QZ_NS
