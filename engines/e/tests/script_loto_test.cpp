// The lottery commands run as map A's script on the kit's continued game:
// the digit matcher, the best match in the party and the boxes (the party
// wins ties, eggs never count), and the drawn number.
#include <array>

#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_loto_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class ScriptLoto : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    party_ = SaveArray_Party_Get(fs_->saveData);
    storage_ = static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs_->saveData));
    while (Party_GetCount(party_)) Party_RemoveVren(party_, 0);
    for (u32 box = 0; box < PC_BOXES; box++)
      for (u32 slot = 0; slot < PC_BOX_SLOTS; slot++) PCStorage_DeleteBoxVrenByIndexPair(storage_, (s32)box, slot);
  }
  void Make(Vren *vren, u32 trainerId, bool egg) {
    CreateVren(vren, ekit::kSpeciesA, 5, 0, FALSE, 0, 0, 0);
    SetVrenData(vren, VREN_OT_ID, &trainerId);
    const u32 e = egg ? 1 : 0;
    SetVrenData(vren, VREN_IS_EGG, &e);
  }
  void InParty(u32 trainerId, bool egg = false) {
    Vren *vren = AllocVrenZeroed(HEAP_FIELD);
    Make(vren, trainerId, egg);
    Party_AddVren(party_, vren);
    Heap_Free(vren);
  }
  void InBox(u32 box, u32 slot, u32 trainerId, bool egg = false) {
    Vren *vren = AllocVrenZeroed(HEAP_FIELD);
    Make(vren, trainerId, egg);
    PCStorage_PlaceVrenInBoxByIndexPair(storage_, (s32)box, slot, Vren_GetBoxVren(vren));
    Heap_Free(vren);
  }
  std::array<u16, 3> Search(u16 number) {
    for (u16 v : {kA, kB, kC}) SetVar(v, 9);
    Run(Script().Cmd("LotoIDSearch", {kA, kB, kC, number}).Cmd("End"));
    return {Var(kA), Var(kB), Var(kC)};
  }
  Party *party_ = nullptr;
  PCStorage *storage_ = nullptr;
};

TEST_F(ScriptLoto, DigitsMatchFromTheUnitsUpToFive) {
  const struct {
    u16 a, b;
    u32 digits;
  } cases[] = {{7, 10007, 4}, {5, 5, 5}, {12345, 12345, 5}, {12345, 2345, 4}, {12345, 12346, 0}, {100, 200, 2}, {0, 0, 5}};
  for (const auto &c : cases) EXPECT_EQ(LotoId_CountDigitsMatched(c.a, c.b), c.digits) << c.a << " " << c.b;
}

// Nothing matched: (0, 0, 0). A box match beats a shorter party one; an
// equal one reports the party; the first of equals wins; eggs don't count;
// trainer ids are compared by their low 16 bits.
TEST_F(ScriptLoto, ThePartyWinsTiesAndEggsNeverCount) {
  InParty(11111);
  EXPECT_EQ(Search(22222), (std::array<u16, 3>{0, 0, 0}));
  InParty(40345);
  InParty(50345);
  InBox(2, 4, 90345);
  EXPECT_EQ(Search(12345), (std::array<u16, 3>{1, 3, 0})) << "3 digits each: the party's first";
  InBox(3, 1, 0x10000 + 2345);  // low half 2345: 4 digits
  EXPECT_EQ(Search(12345), (std::array<u16, 3>{3 * 30 + 1, 4, 1}));
  InParty(12345, true);
  InBox(0, 0, 12345, true);
  EXPECT_EQ(Search(12345), (std::array<u16, 3>{3 * 30 + 1, 4, 1})) << "the eggs' five digits ignored";
}

// 505 draws (second << 16) | first; 503 reads its low half.
TEST_F(ScriptLoto, TheDrawnNumberIsReadByItsLowHalf) {
  SetLCRNGSeed(77);
  const u16 first = LCRandom(), second = LCRandom();
  SetLCRNGSeed(77);
  Run(Script().Cmd("LotoIDSet").Cmd("LotoIDGet", {kA}).Cmd("End"));
  EXPECT_EQ(Save_VarsFlags_GetLotoId(Save_VarsFlags_Get(fs_->saveData)), (u32)second << 16 | first);
  EXPECT_EQ(Var(kA), first);
}

} // namespace e_script_loto_test
