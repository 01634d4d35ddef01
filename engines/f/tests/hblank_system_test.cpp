// The horizontal-blank effects: two slots taken in order and run slot 0
// first from the engine's one callback, a third refused; a freed slot
// taken again while the other keeps running; stop and start keep the
// slots; starting over another owner's callback is a failed check, and
// deleting a system never started leaves that callback alone.
#include "f/hblank_system.h"

#include <string>

#include "f/system.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_hblank_system_test {

std::string gRan;
void Mark(HBlankTask *, void *data) { gRan += *(const char *)data; }
void OtherOwner(void *) {}

class HBlankEffects : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    gRan.clear();
    gAsserts = 0;
  }
  void TearDown() override {
    DisableHBlank();
    FieldSystemTest::TearDown();
  }
  // One horizontal blank, as the interrupt calls the installed callback.
  static void Line() {
    if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankCallbackData);
  }
};

TEST_F(HBlankEffects, TwoSlotsRunInOrderAndAFreedOneIsTakenAgain) {
  HBlankSystem *system = HBlankSystem_New(HEAP_FIELD);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->active, 0u);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr) << "not installed until started";
  HBlankSystem_Start(system);
  EXPECT_EQ(system->active, 1u);
  Line();
  EXPECT_EQ(gRan, "") << "free slots do nothing";
  const char a = 'a', b = 'b', c = 'c';
  HBlankTask *first = HBlankSystem_StartTask(system, Mark, (void *)&a);
  HBlankTask *second = HBlankSystem_StartTask(system, Mark, (void *)&b);
  EXPECT_EQ(first, &system->tasks[0]);
  EXPECT_EQ(second, &system->tasks[1]);
  EXPECT_EQ(HBlankSystem_StartTask(system, Mark, (void *)&c), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  Line();
  Line();
  EXPECT_EQ(gRan, "abab");
  HBlankTask_Delete(first);
  Line();
  EXPECT_EQ(HBlankSystem_StartTask(system, Mark, (void *)&c), first);
  Line();
  EXPECT_EQ(gRan, "ababbcb");
  // Stopped, nothing runs and the callback is free; started again, both
  // slots run as before.
  HBlankSystem_Stop(system);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  Line();
  HBlankSystem_Start(system);
  Line();
  EXPECT_EQ(gRan, "ababbcbcb");
  HBlankSystem_Delete(system);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  EXPECT_EQ(gAsserts, 1u);
  HBlankSystem_Delete(nullptr);
}

TEST_F(HBlankEffects, AnotherOwnersCallbackIsKeptByANewSystemAndRefusedByAStart) {
  ASSERT_TRUE(SetHBlankCallback(OtherOwner, nullptr));
  HBlankSystem *never = HBlankSystem_New(HEAP_FIELD);
  HBlankSystem_Delete(never);
  EXPECT_EQ(gSystem.hBlankCallback, OtherOwner);
  EXPECT_EQ(gAsserts, 0u);
  HBlankSystem *system = HBlankSystem_New(HEAP_FIELD);
  HBlankSystem_Start(system);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(system->active, 1u);
  EXPECT_EQ(gSystem.hBlankCallback, OtherOwner);
  HBlankSystem_Delete(system);
}

}  // namespace f_hblank_system_test
