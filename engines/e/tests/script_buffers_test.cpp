// The formatter's slot fillers run as map A's script on the kit's continued
// game, the slots read while the script waits: names from the kit's banks
// with their operands read in full, numbers with their modes and digit
// counts, the store's floors and the capital letter.
#include <vector>

#include "e/message_format.h"
#include "e/string_util.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_buffers_test {

constexpr u16 kA = 0x4080;

class ScriptBuffers : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  // Slots 0-7 after `script`, read while the script waits after it.
  std::vector<std::vector<u16>> Slots(const Script &script) {
    std::vector<std::vector<u16>> slots;
    Start(Script(script).Cmd("SetVar", {kA, 1}).Cmd("Wait", {30, (u16)(kA + 2)}).Cmd("End"));
    for (u32 i = 0; i < 10 && Var(kA) != 1; i++) MainLoopPass();
    EXPECT_EQ(Var(kA), 1) << "the fillers never ended";
    auto *format = static_cast<MessageFormat **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_FORMAT));
    if (format && *format)
      for (u32 s = 0; s < 8; s++) {
        const String *text = (*format)->slots[s].text;
        slots.emplace_back(String_cstr(text), String_cstr(text) + text->length);
      }
    EXPECT_TRUE(UntilIdle(100));
    slots.resize(8);
    return slots;
  }
  static std::vector<u16> Digits(u32 value, u32 digits, u32 mode) {
    String *s = String_New(16, 4);
    String16_FormatInteger(s, (s32)value, digits, mode, 1);
    std::vector<u16> t(String_cstr(s), String_cstr(s) + s->length);
    String_Delete(s);
    return t;
  }
};

// Each filler reads all its operands: the next command's slot lands right.
TEST_F(ScriptBuffers, NamesFromTheirBanks) {
  SetVar(kA + 1, 5);
  const auto slots = Slots(Script()
                               .Cmd("BufferItemName", {0, 7})
                               .Cmd("BufferMoveName", {1, kA + 1})
                               .Cmd("BufferSpeciesName", {2, 3, 0x1234, 0x56})
                               .Cmd("BufferSpeciesNameIndef", {3, 4, 0x1234, 0x56})
                               .Cmd("208", {7, 9})
                               .Cmd("BufferTrainerName", {4, 2})
                               .Cmd("BufferItemName", {5, 1})
                               .Cmd("Capitalize", {5}));
  EXPECT_EQ(slots[0], ekit::KitName(222, 7));
  EXPECT_EQ(slots[1], ekit::KitName(ekit::kMoveBank, 5)) << "the move from a variable";
  EXPECT_EQ(slots[2], ekit::KitName(ekit::kSpeciesBank, 3));
  EXPECT_EQ(slots[3], ekit::KitName(238, 4));
  EXPECT_EQ(slots[4], ekit::KitName(729, 2));
  EXPECT_EQ(slots[5], ekit::KitName(222, 1)) << "the kit's names are capitals already";
  EXPECT_TRUE(slots[7].empty()) << "208 fills nothing";
}

// 198 of 0 is one digit; 541 in mode 2 with 3 digits gives 007, in mode 0
// the value's own digits; 661 in mode 0 of 100000000 or more passes one
// digit; 852's floor 0 and 1 and a floor past 6 as floor 0.
TEST_F(ScriptBuffers, NumbersAndFloors) {
  const auto slots = Slots(Script()
                               .Cmd("BufferInt", {0, 0})
                               .Cmd("BufferIntEx", {1, 7, 2, 3})
                               .Cmd("BufferIntEx", {2, 1234, 0, 1})
                               .Cmd("661", {3, 123456789u, 0, 9})
                               .Cmd("661", {4, 4321, 1, 6})
                               .Cmd("BufferDeptStoreFloorNo", {5, 0})
                               .Cmd("BufferDeptStoreFloorNo", {6, 1})
                               .Cmd("BufferDeptStoreFloorNo", {7, 9}));
  EXPECT_EQ(slots[0], Digits(0, 1, FORMAT_LEFT));
  EXPECT_EQ(slots[1], Digits(7, 3, FORMAT_ZEROES));
  EXPECT_EQ(slots[2], Digits(1234, 4, FORMAT_LEFT));
  EXPECT_EQ(slots[3], Digits(123456789, 1, FORMAT_LEFT));
  EXPECT_EQ(slots[4], Digits(4321, 6, FORMAT_SPACES));
  EXPECT_EQ(slots[5], ekit::KitCommonText(122));
  EXPECT_EQ(slots[6], ekit::KitCommonText(116));
  EXPECT_EQ(slots[7], slots[5]);
}

// 538 unlocks a new saying each time and names its word; once all 32 are
// unlocked 540 says so and 538 answers 0xFFFF, the slot kept.
TEST_F(ScriptBuffers, TrendySayingsUnlockUntilAll) {
  Run(Script().Cmd("540", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  std::vector<bool> seen(32);
  for (u32 i = 0; i < 32; i++) {
    Run(Script().Cmd("538", {kA, 0}).Cmd("End"));
    ASSERT_LT(Var(kA), 32);
    EXPECT_FALSE(seen[Var(kA)]) << "saying " << Var(kA) << " twice";
    seen[Var(kA)] = true;
  }
  const auto slots = Slots(Script().Cmd("BufferItemName", {0, 7}).Cmd("538", {(u16)(kA + 3), 0}).Cmd("540", {(u16)(kA + 4)}));
  EXPECT_EQ(Var(kA + 3), 0xFFFF);
  EXPECT_EQ(Var(kA + 4), 1);
  EXPECT_EQ(slots[0], ekit::KitName(222, 7)) << "the slot kept";
}

} // namespace e_script_buffers_test
