// The battle recording: the header built from the recorded creatures, the
// scrambled body, and the slots saved and loaded through the extra images.
#include <cstring>

#include "m2_test.h"
#include "m2/battle_rec.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class BattleRec : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    freeVSPlayerBlkClearPtr();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  static u8 *Entry(u32 client, u32 k) {
    return (u8 *)BattleRec_GetBody() + 3132 + 676 * client + 112 * k;
  }
  static void SetEntry(u32 client, u32 k, u16 species, u8 byte48) {
    u8 *e = Entry(client, k);
    std::memcpy(e + 6, &species, 2);
    e[48] = byte48;
  }
  // Finishes the current recording into a slot, one step a frame.
  u32 Finish(u32 modeIndex, u32 value, u32 slot, void (*between)() = nullptr) {
    u16 state = 0, substate = 0;
    u32 r = BattleRec_FinishAndSaveSlot(gd_, 0, modeIndex, value, slot, &state, &substate);
    if (between) between();
    for (int i = 0; i < 2000 && r != 2 && r != 3; i++)
      r = BattleRec_FinishAndSaveSlot(gd_, 0, modeIndex, value, slot, &state, &substate);
    return r;
  }
  SaveControl *save_;
  GameData *gd_;
};

TEST_F(BattleRec, TheHeaderSummarisesTheRecordedCreatures) {
  u16 state = 0, substate = 0;
  EXPECT_EQ(BattleRec_FinishAndSaveSlot(gd_, 0, 0, 0, 0, &state, &substate), 3u);  // no current buffer
  BattleRec_Init(0);
  EXPECT_FALSE(BattleRec_HasVideo());
  // Mode index 0: two clients of six; index 17: four of three.
  SetEntry(0, 0, 25, 0xFA);  // bits 3-7 = 31, bit 1 set
  SetEntry(0, 1, 26, 0);
  u32 skip = 1u << 30;
  std::memcpy(Entry(0, 1) + 44, &skip, 4);  // left out, yet its place is used up
  SetEntry(1, 0, 700, 0x08);
  SetEntry(1, 5, 33, 0);
  SetEntry(2, 0, 44, 0);  // a third client: not in a two-client mode
  u16 bits = 4;
  std::memcpy(Entry(1, 5) + 4, &bits, 2);
  u8 body[6108];
  std::memcpy(body, BattleRec_GetBody(), sizeof body);
  ASSERT_EQ(state, 0);
  EXPECT_EQ(BattleRec_FinishAndSaveSlot(gd_, 0, 0, 12345, 0, &state, &substate), 0u);
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(BattleRec_HasVideo());
  BattleRecHeader *h = BattleRec_GetHeader();
  EXPECT_EQ(h->species[0], 25);
  EXPECT_EQ(h->creatureBits[0], 0x9F);
  EXPECT_EQ(h->species[1], 0);
  EXPECT_EQ(h->species[6], 700);
  EXPECT_EQ(h->species[11], 0);
  EXPECT_EQ(h->marker, 0xE281);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 6), 0u);  // species 650 and up read 0
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 1, 0), 0x1Fu);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 6, 0), 1u);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 2, 0), 9999u);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 3, 0), 0u);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 7, 0), 100u);
  EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 12), 0u);
  EXPECT_EQ(h->crc, getCRC16(h, 56));
  // The body is stored scrambled; descrambling gives it back.
  EXPECT_NE(std::memcmp(body, BattleRec_GetBody(), 6000), 0);
  BattleRec_DecryptBody();
  EXPECT_EQ(std::memcmp(body, BattleRec_GetBody(), 6000), 0);

  clearVSPlayer();
  SetEntry(3, 2, 77, 0);
  state = 0;
  BattleRec_FinishAndSaveSlot(gd_, 0, 17, 5, 0, &state, &substate);
  EXPECT_EQ(BattleRec_GetHeader()->species[11], 77);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 3, 0), 17u);
  u32 clients, creatures;
  BattleRec_GetModeCounts(3 * 17 + 1, &clients, &creatures);
  EXPECT_EQ(clients * 10 + creatures, 43u);
  BattleRec_GetModeCounts(3 * 20 + 1, &clients, &creatures);
  EXPECT_EQ(clients * 10 + creatures, 26u);
  EXPECT_TRUE(BattleRec_IsVersionSupported(0x164));
  EXPECT_FALSE(BattleRec_IsVersionSupported(101));
}

TEST_F(BattleRec, SlotsLoadAsTheirRecordingsWere) {
  u32 result = 9;
  BattleRec_LoadToCurrent(save_, 0, &result, 2);
  EXPECT_EQ(result, 0u);  // never saved
  EXPECT_FALSE(BattleRec_IsSlotValid(save_, 0, &result, 2));
  EXPECT_EQ(result, 0u);

  SetEntry(0, 0, 25, 0);
  ((u8 *)BattleRec_GetBody())[10] = 0x5A;
  ASSERT_EQ(Finish(0, 7, 2), 2u);
  void *video = BattleRec_LoadVideo(save_, 0, &result, 2);
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(((u8 *)video + 196)[10], 0x5A);
  EXPECT_EQ(BattleRec_GetVideoHeader(video)->species[0], 25);
  BattleRec_FreeVideo(video);
  EXPECT_TRUE(BattleRec_IsSlotValid(save_, 0, &result, 2));
  EXPECT_EQ(result, 1u);
  BattleRec_FreeVideo(BattleRec_LoadVideo(save_, 0, &result, 9));  // slot numbers past 3 use image 0
  EXPECT_EQ(result, 0u);

  // A header changed after finishing: recorded, but its checksum fails.
  BattleRec_Init(0);
  ASSERT_EQ(Finish(0, 7, 1, [] { BattleRec_GetHeader()->value = 8; }), 2u);
  BattleRec_LoadToCurrent(save_, 0, &result, 1);
  EXPECT_EQ(result, 2u);
  EXPECT_FALSE(BattleRec_IsSlotValid(save_, 0, &result, 1));
  EXPECT_EQ(result, 2u);
  // A body checksum changed after finishing: the body descrambles with the
  // wrong seed, its marker garbled too, yet the header says it was recorded.
  BattleRec_Init(0);
  ASSERT_EQ(Finish(0, 7, 3, [] { ((u8 *)BattleRec_GetBody())[6108] ^= 0x40; }), 2u);
  BattleRec_LoadToCurrent(save_, 0, &result, 3);
  EXPECT_EQ(result, 2u);
  // A recording without its header marker is nothing recorded.
  BattleRec_Init(0);
  ASSERT_EQ(Finish(0, 7, 0, [] { BattleRec_GetHeader()->marker = 0; }), 2u);
  BattleRec_LoadToCurrent(save_, 0, &result, 0);
  EXPECT_EQ(result, 0u);
}

TEST_F(BattleRec, ADownloadedRecordingIsStoredDescrambled) {
  BattleRec_Init(0);
  u8 profile[128], header[68] = {}, body[6112] = {};
  std::memset(profile, 0x11, sizeof profile);
  body[0] = 0x42;
  body[6108] = 0x34;  // its checksum seeds the scrambling
  body[6109] = 0x12;
  u8 scrambled[6112];
  std::memcpy(scrambled, body, sizeof body);
  decryptData(scrambled, 6108, 0x1234 + ((~0x1234u) << 16));
  header[43] = 100;
  BattleRec_StoreDownloaded(profile, header, scrambled);
  EXPECT_EQ(((u8 *)getVSPlayerAllocation())[127], 0x11);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 7, 0), 100u);
  EXPECT_EQ(((u8 *)BattleRec_GetBody())[0], 0x42);
}

} // namespace
