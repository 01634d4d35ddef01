// Battle recordings: one recorded, finished and written to a slot through
// the game's loop and loaded back; stored or received images from the
// fixture builder's recording writer checked before use; the header's
// fields and party layouts.
#include <cstring>
#include <vector>

#include "card/card.h"
#include "romfix/fsavefix.h"

#include "e/battle_recording.h"
#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/port.h"
#include "e/save_data.h"
#include "save_fixture.h"

using namespace QZ_NS;
using etest::Bytes;

namespace etest {
extern u32 gAsserts;
}

namespace e_battle_recording_test {

// A body with the magic and, per party, `count` creatures of `species`
// with one move `move`.
Bytes Body(u16 species, u16 move, u16 count = 3) {
  Bytes b(RECORDING_BODY_SIZE, 0);
  for (u32 p = 0; p < 4; p++) {
    u8 *party = b.data() + 4432 + p * 676;
    party[0] = 6, party[2] = (u8)count;
    for (u32 j = 0; j < 6; j++) {
      u8 *c = party + 4 + j * 112;
      c[6] = (u8)species, c[7] = (u8)(species >> 8);
      c[28] = (u8)move, c[29] = (u8)(move >> 8);
      c[48] = (u8)(j << 3);
    }
  }
  b[7266] = 0x81, b[7267] = 0xE2;
  return b;
}
Bytes Header() {
  Bytes h(100, 0);
  h[0] = 25, h[36] = 7, h[38] = 1, h[72] = 0x81, h[73] = 0xE2;
  return h;
}

class Recording : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    RegisterMainOverlay(-1, &etest::gActionApp);
    MainLoopPass();
    etest::gAsserts = 0;
  }
  void TearDown() override {
    if (sub_0202FC48()) sub_0202FC24();
    ETest::TearDown();
  }
  static void Pass(void (*action)()) {
    etest::gAppAction = action;
    MainLoopPass();
    EXPECT_EQ(etest::gAppAction, nullptr);
  }
};

u32 sStatus, sWrite;
void MakeChunks() { Save_WipeExtraChunks(SaveData_Get()); }
void Record() {
  sub_0202FBF0(SaveData_Get(), 3, &sStatus);
  for (u32 c = 0; c < 4; c++) sub_02030260(c, 100 + c, (u8)(0x40 + c));
  sub_0203049C(3, 400);
}
// The finish and write, a step a pass as a screen runs it.
u16 sStep, sSubStep;
void FinishStep() { sWrite = sub_0202FE14(SaveData_Get(), 14, 12000, 1, &sStep, &sSubStep); }
u32 sLoaded;
void StoreBadSpecies() {
  Bytes image = romfix::FRecordingImage(0, Bytes(128, 0), Header(), Body(496, 1));
  image.resize(image.size() + 16);  // room for the chunk's footer
  sWrite = sub_02027134(SaveData_Get(), image.data(), 1);
}
void Load() { sub_0202FC90(SaveData_Get(), 3, &sLoaded, nullptr, 1); }

TEST_F(Recording, ARecordingFinishedAndWrittenLoadsBackValid) {
  Pass(MakeChunks);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_NONE) << "a fresh slot";
  Pass(Record);
  ASSERT_TRUE(sub_0202FC48());
  EXPECT_EQ(sub_0202FC5C()->key, 0xFFFFFFFFu);
  EXPECT_FALSE(sub_020304B4()) << "a per-client value of 400";
  sStep = sSubStep = 0;
  u32 passes = 0;
  do {
    Pass(FinishStep);
  } while (++passes < 200 && sWrite != 2 && sWrite != 3);
  EXPECT_EQ(sWrite, 2u) << "the chunk, then the main save";
  const RecordedBattleHeader *h = sub_020307F8();
  EXPECT_EQ(sub_0203088C(h, 2, 0), 9999u);
  EXPECT_EQ(sub_0203088C(h, 3, 0), 14u);
  sub_0202FC24();

  VazSaveReload();
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_VALID);
  EXPECT_EQ(sub_0203027C(2, 102), 0x42);
  EXPECT_EQ(sub_0203027C(4, 0), 0) << "no client 4";
  const RecordedBattle *r = sub_0202FC5C();
  EXPECT_EQ(r->header.magic, RECORDING_MAGIC);

  // A byte of the stored body flipped in save.bin: the chunk's own check
  // fails the read.
  Bytes file = etest::ReadSave();
  const Bytes header(reinterpret_cast<const u8 *>(&r->header), reinterpret_cast<const u8 *>(&r->header) + 100);
  bool flipped = false;
  for (u32 half : {0u, 0x40000u})
    for (u32 sector = 35; sector < 64 && !flipped; sector++) {
      const u32 at = half + sector * 0x1000;
      if (at + 7504 <= file.size() && std::equal(header.begin(), header.end(), file.begin() + at + 132)) {
        file[at + 232 + 500] ^= 0x10;
        flipped = true;
      }
    }
  ASSERT_TRUE(flipped) << "the recording found in save.bin";
  etest::WriteSave(file);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_READ_FAILED);
  // A recording stored whole with a species past the table: invalid, kept
  // for the caller to free.
  Pass(StoreBadSpecies);
  EXPECT_EQ(sWrite, 2u);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_INVALID);
  EXPECT_TRUE(sub_0202FC48());
  u32 status;
  EXPECT_FALSE(sub_0202FD28(SaveData_Get(), 3, &status, 1));
  EXPECT_EQ(status, 1u) << "read well";
}

TEST_F(Recording, ReceivedRecordingsAreCheckedBeforeUse) {
  Pass(MakeChunks);
  Pass(Record);
  const Bytes profile(128, 0x11);
  struct Case {
    const char *name;
    Bytes body;
    bool headerCrc, bodyCrc;
    u32 status;
  } cases[] = {
      {"species 495", Body(495, 467), true, true, RECORDING_VALID},
      {"species 496", Body(496, 1), true, true, RECORDING_INVALID},
      {"move 468", Body(1, 468), true, true, RECORDING_INVALID},
      {"seven in a party", Body(1, 1, 7), true, true, RECORDING_INVALID},
      {"the header's CRC", Body(1, 1), false, true, RECORDING_INVALID},
      {"the body's CRC", Body(1, 1), true, false, RECORDING_INVALID},
  };
  for (const Case &c : cases) {
    const Bytes image = romfix::FRecordingImage(0, profile, Header(), c.body, c.headerCrc, c.bodyCrc);
    const auto *header = reinterpret_cast<const RecordedBattleHeader *>(image.data() + 132);
    EXPECT_EQ(sub_02030814(image.data() + 4, header, image.data() + 232, nullptr, SaveData_Get()), c.status) << c.name;
  }
  // The last valid one's fields, read through the header's getters.
  const Bytes image = romfix::FRecordingImage(0, profile, Header(), Body(495, 467));
  sub_02030814(image.data() + 4, reinterpret_cast<const RecordedBattleHeader *>(image.data() + 132), image.data() + 232,
               nullptr, SaveData_Get());
  EXPECT_EQ(sub_0202FC74()[0], 0x11);
  EXPECT_EQ(sub_0203088C(sub_020307F8(), 0, 0), 25u);
  EXPECT_EQ(sub_0203088C(sub_020307F8(), 2, 0), 7u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST(RecordingHeader, FieldsAndPartyLayouts) {
  RecordedBattleHeader h = {};
  h.species[0] = 494, h.species[1] = 493, h.number = 12000, h.mode = 40, h.forms[11] = 3;
  EXPECT_EQ(sub_0203088C(&h, 0, 0), 0u);
  EXPECT_EQ(sub_0203088C(&h, 0, 1), 493u);
  EXPECT_EQ(sub_0203088C(&h, 1, 11), 3u);
  EXPECT_EQ(sub_0203088C(&h, 2, 0), 9999u);
  EXPECT_EQ(sub_0203088C(&h, 3, 0), 0u);
  const u32 before = etest::gAsserts;
  EXPECT_EQ(sub_0203088C(&h, 0, 12), 0u);
  EXPECT_EQ(sub_0203088C(&h, 6, 0), 0u);
  EXPECT_EQ(etest::gAsserts, before + 2);
  for (u32 mode = 0; mode <= 33; mode++) {
    u32 np, nc;
    sub_0202FEB8(mode, &np, &nc);
    const bool four = mode == 14 || mode == 17 || mode == 20 || mode == 23 || mode == 26 || mode == 29 || mode == 32;
    EXPECT_EQ(np, four ? 4u : 2u) << mode;
    EXPECT_EQ(np * nc, 12u) << mode;
  }
}

} // namespace e_battle_recording_test
