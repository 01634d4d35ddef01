// Block 39, the pedometer accessory's pairing: the creature sent, the last
// link's state, the courses, the totals, the connection count, the one-time
// gift and ten pairing words.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Keeps the walking accessory's data in a fixed block of the save. Code gets the block with
// Save_Voskwalker_Get and hands it to the other calls, which read or change one part at a time.
// The stored creature is held as plain bytes, so this header needs no knowledge of its layout,
// only of its size.
struct SaveData;

enum : u32 { VOSKWALKER_SIZE = 308, VOSKWALKER_BOX_VREN = 136, VOSKWALKER_WORDS = 10, VOSKWALKER_POINTS_MAX = 9999999 };

struct Voskwalker {
  u16 linkState;
  u16 linkStateArg;
  u8 boxVren[VOSKWALKER_BOX_VREN];
  u8 zero1[108];
  u16 lastLinkValue;
  u16 giftReceived;
  u32 pairingWords[VOSKWALKER_WORDS];
  u16 connectionCount;
  u8 zero2[2];
  u32 stepTotal;
  u32 pointTotal;
  u32 unlockedCourses;
};
static_assert(sizeof(Voskwalker) == VOSKWALKER_SIZE);

Voskwalker *Save_Voskwalker_Get(SaveData *save);
void sub_02032624(Voskwalker *block);
void Voskwalker_UnlockCourse(Voskwalker *block, u32 course);
BOOL Voskwalker_CourseIsUnlocked(const Voskwalker *block, u32 course);
void Voskwalker_SetBoxVren(Voskwalker *block, const void *boxVren);
void Voskwalker_ClearBoxVren(Voskwalker *block);
// The destination must have room for VOSKWALKER_BOX_VREN, 136 bytes, as a void pointer tells
// nothing of its size. Check the result before using what it points to.
BOOL Voskwalker_TryGetBoxVren(const Voskwalker *block, void *out);
void sub_02032688(const Voskwalker *block, u16 *state, u16 *arg);
void sub_020326A4(Voskwalker *block, u16 state, u16 arg);
u16 sub_0203263C(const Voskwalker *block);
void sub_02032644(Voskwalker *block);
void sub_02032650(Voskwalker *block, u32 stepTotal, u32 points);
void sub_02032674(const Voskwalker *block, u32 *stepTotal, u32 *points);
u16 sub_02032718(const Voskwalker *block);
void sub_02032720(Voskwalker *block, u16 value);
u16 sub_02032764(const Voskwalker *block);
void sub_0203276C(Voskwalker *block);
u32 *sub_02032728(Voskwalker *block);

} // namespace QZ_NS
