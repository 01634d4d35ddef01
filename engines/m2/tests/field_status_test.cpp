// The field status flags: cleared at creation, each kept to its width.
#include "m2_test.h"
#include "m2/field_status.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Sets the flags of a fresh status block, some with values wider than their fields, and reads back
// what was kept.
class FieldStatusFlags : public M2Test {};

TEST_F(FieldStatusFlags, BusyReturnsThePreviousValueAndFieldsKeepTheirWidths) {
  Heaps();
  FieldStatus *s = FieldStatus_Create(0);
  EXPECT_EQ(FieldStatus_GetReserveScript(s), 0);
  EXPECT_EQ(FieldStatus_SetBusyFlag(s, 1), 0);
  // The setter returns the old value, 1; of 0x100 only the low byte, 0, is kept.
  EXPECT_EQ(FieldStatus_SetBusyFlag(s, 0x100), 1);
  EXPECT_EQ(FieldStatus_GetBusyFlag(s), 0);
  FieldStatus_SetFlashPerms(s, 0x12345);
  EXPECT_EQ(FieldStatus_GetFlashPerms(s), 0x2345);
  // These five are set before the first is read back, so a write spilling into another of them
  // would show.
  FieldStatus_SetInLinkedWorld(s, -3);
  FieldStatus_SetNewLoadFlag(s, 0x101);
  FieldStatus_SetContinueFlag(s, 1);
  FieldStatus_SetFlashUsed(s, 2);
  FieldStatus_ReserveScript(s, 0x10007);
  EXPECT_EQ(FieldStatus_GetInLinkedWorld(s), -3);
  EXPECT_EQ(FieldStatus_GetNewLoadFlag(s), 1);
  EXPECT_EQ(FieldStatus_CheckContinueFlag(s), 1);
  EXPECT_EQ(FieldStatus_CheckFlashUsed(s), 2);
  EXPECT_EQ(FieldStatus_GetReserveScript(s), 7);
  FieldStatus_Free(s);
}

} // namespace
