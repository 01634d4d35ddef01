// The trainer card over the field: the start menu's half (a field task on
// the field application's stack) fills the own card, opens it through the
// engine's start and frame loop, and saves the polish once it has ended.
// The player flips the card (pressing A again while it turns), flips it
// back and closes it with B. Besides, a partner's card as this machine
// shows it, the signature's pixels and the pictures' members.
#include "f/trainer_card.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/system.h"

#include "f_frames.h"
#include "field_road.h"
#include "font_fixture.h"
#include "romfix/fsavefix.h"

using namespace QZ_NS;

namespace f_trainer_card_test {


struct Road {
  bool launched = false, ended = false;
  u32 flips = 0, pressesDuringFlip = 0;
  std::vector<FX_fx32> scales;
  bool backShownAfterFlip = false, backTextDrawn = false, frontTextDrawn = false, signatureDrawn = false;
  bool frontAgain = false, closing = false;
  u32 savedPolish[TRAINER_CARD_BADGES] = {};
  u32 recordPolish[TRAINER_CARD_BADGES] = {};
  u32 step = 0;
};
Road gRoad;
TrainerCase *gRecord;
// The card's kind: the own card from the start menu, or one shown with
// no live time and two leader faces covered.
bool gStill = false;
struct StillCard {
  bool seen = false, noIndexLine = false, facesCovered = false, neverBlinked = true, storedTime = false;
};
StillCard gStillCard;

bool Drawn(const Window &w) {
  const u8 *p = (const u8 *)w.pixels;
  if (!p) return false;
  for (u32 i = 0; i < (u32)w.width * w.height * 32u; i++)
    if (p[i]) return true;
  return false;
}

// The start menu's half: the own card (badges and live play time), opened,
// and its polish saved once it has ended.
BOOL CardTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 2);
    gRecord = TrainerCase_New(HEAP_FIELD);
    if (gStill) TrainerCase_Init(0, 0, 0x81, TRAINER_CARD_OWN_PICTURE, fs, gRecord);
    else TrainerCase_Init(1, 1, 0, TRAINER_CARD_OWN_PICTURE, fs, gRecord);
    FieldSystem_OpenTrainerCase(fs, gRecord);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  TrainerCase_SaveBadgePolish(fs, gRecord);
  const u32 *saved = TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(fs->saveData));
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) gRoad.savedPolish[b] = saved[b], gRoad.recordPolish[b] = gRecord->badges[b];
  TrainerCase_Free(gRecord);
  gRoad.ended = true;
  return TRUE;
}

ApplicationManager *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  return child && child->appTemplate.init == TrainerCaseApp_Init && child->state == 2 && child->data ? child : nullptr;
}

class TrainerCard : public ftest::FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    gRoad = Road{};
  }
  // One frame of the player: A to flip (and again while it turns), A to
  // flip back, then B.
  static u32 Answer() {
    ApplicationManager *m = Running();
    if (!m) return 0;
    TrainerCaseApp *app = (TrainerCaseApp *)m->data;
    const int state = m->subState;
    if (gStill) {
      if (state != 1) return 0;
      const u32 i = gRoad.step++;
      if (app->blinkCounter != 0) gStillCard.neverBlinked = false;
      if (i < 40) return 0;
      gStillCard.seen = true;
      gStillCard.noIndexLine = !Drawn(app->windows[3]) && Drawn(app->windows[2]);
      gStillCard.storedTime = Drawn(app->windows[5]);
      const u8 *cover = (const u8 *)Bg_GetTilemapBuffer(app->bgConfig, 3);
      gStillCard.facesCovered = cover && cover[4 * 32 + 3] == 186 && cover[(7 + 4 + 4) * 32 + 3 * 7 + 3 + 4] == 186 + 16 * 4 + 4 &&
                                cover[4 * 32 + 7 + 3] != 186;
      return PAD_BUTTON_B;
    }
    if (state == 3) {
      gRoad.scales.push_back(app->flipScaleX);
      gRoad.pressesDuringFlip++;
      return gRoad.pressesDuringFlip % 3 == 0 ? (u32)PAD_BUTTON_A : 0u;
    }
    if (state != 1) return 0;
    const u32 i = gRoad.step++;
    if (i == 0) {
      gRoad.frontTextDrawn = Drawn(app->windows[1]) && Drawn(app->windows[5]);
      gRoad.flips++;
      return PAD_BUTTON_A;
    }
    if (i == 1) {
      gRoad.backShownAfterFlip = app->backShown;
      gRoad.backTextDrawn = Drawn(app->windows[7]) && Drawn(app->windows[9]) && !Drawn(app->windows[1]);
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 7);
      gRoad.signatureDrawn = map && map[14 * 32 + 4] == 1 && map[21 * 32 + 27] == 192;
      gRoad.flips++;
      return PAD_BUTTON_A;
    }
    if (i == 2) {
      gRoad.frontAgain = !app->backShown && Drawn(app->windows[1]) && !Drawn(app->windows[7]);
      gRoad.closing = true;
      return PAD_BUTTON_B;
    }
    return 0;
  }
  void Run() {
    ftest::RunOverTheField(CardTask, nullptr, 600, gRoad.ended, gRoad.launched, [](u32) { return Answer(); }, Press);
  }
};

TEST_F(TrainerCard, TheStartMenuOpensTheOwnCardWhichFlipsAndClosesAndItsPolishIsSaved) {
  Run();
  ASSERT_TRUE(gRoad.launched);
  ASSERT_TRUE(gRoad.ended) << "the card did not close; frames " << ftest::gFrames;
  EXPECT_TRUE(gRoad.frontTextDrawn);
  EXPECT_TRUE(gRoad.backShownAfterFlip);
  EXPECT_TRUE(gRoad.backTextDrawn);
  EXPECT_TRUE(gRoad.signatureDrawn);
  EXPECT_TRUE(gRoad.frontAgain);
  EXPECT_TRUE(gRoad.closing);
  // Two flips, each 8 frames of folding, the swap, 7 of unfolding (the
  // sub-state 0 frame first); A pressed while turning flipped nothing more.
  const std::vector<FX_fx32> one = {0,    4224, 4192, 4128, 4000, 3744, 3232, 2208, 160,
                                    36,   36,   2084, 3108, 3620, 3876, 4004, 4068};
  ASSERT_EQ(gRoad.scales.size(), 2 * one.size());
  for (u32 f = 1; f < one.size(); f++) {
    EXPECT_EQ(gRoad.scales[f], one[f]) << f;
    EXPECT_EQ(gRoad.scales[one.size() + f], one[f]) << f;
  }
  EXPECT_EQ(gRoad.flips, 2u);
  // The saved case holds the record's counters; badge 2 is obtained.
  EXPECT_EQ(gRoad.recordPolish[2] & 1, 1u);
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) EXPECT_EQ(gRoad.savedPolish[b], gRoad.recordPolish[b] >> 1) << b;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_TRAINER_CARD), 0u);  // the heap is gone
}

TEST_F(TrainerCard, ACardWithoutLiveTimeOrIndexShowsTheStoredTimeAndItsCoveredFaces) {
  gStill = true;
  gStillCard = StillCard{};
  Run();
  gStill = false;
  ASSERT_TRUE(gRoad.ended);
  ASSERT_TRUE(gStillCard.seen);
  EXPECT_TRUE(gStillCard.noIndexLine);
  EXPECT_TRUE(gStillCard.storedTime);
  EXPECT_TRUE(gStillCard.neverBlinked);
  EXPECT_TRUE(gStillCard.facesCovered);
}

TEST(TrainerCardRecord, APartnersCardIsHeldToWhatThisMachineCanShow) {
  struct Case {
    u16 received;
    u8 flags, appearance, level;
    u32 badge;
    u8 wantFlags, wantAppearance, wantLevel;
    u32 wantBadge;
  } cases[] = {
      // Received: no live time, no touchable badges; 16 the own picture.
      {1, 0xF, 16, 6, 250u << 1 | 1, 0xC, 255, 0, 199u << 1 | 1},
      {1, 0x3, 15, 5, 199u << 1, 0x0, 15, 5, 199u << 1},
      {1, 0x0, 255, 0, 200u << 1, 0x0, 255, 0, 199u << 1},
      // The own card is left as the field filled it.
      {0, 0xF, 16, 6, 250u << 1 | 1, 0xF, 16, 6, 250u << 1 | 1},
  };
  for (const Case &c : cases) {
    TrainerCase r{};
    r.received = c.received, r.flags = c.flags, r.appearance = c.appearance, r.cardLevel = c.level;
    r.badges[3] = c.badge;
    r.playTime = (PlayTime *)&r;  // another machine's pointer
    TrainerCase_BoundReceived(&r);
    EXPECT_EQ(r.flags, c.wantFlags) << c.received << " " << (int)c.appearance;
    EXPECT_EQ(r.appearance, c.wantAppearance) << (int)c.appearance;
    EXPECT_EQ(r.cardLevel, c.wantLevel);
    EXPECT_EQ(r.badges[3], c.wantBadge);
    EXPECT_EQ(r.playTime == nullptr, c.received != 0);
  }
}

TEST(TrainerCardRecord, ARecordFromTheLinkReadsAsTheBuilderWroteIt) {
  romfix::FTrainerCase w;
  w.name = {0x12B, 0x12C};
  w.pointer = 0x1234567890ull, w.money = 999999, w.seen = 151, w.score = 77, w.idLow = 4321;
  w.playHours = 999, w.hallHour = 23, w.playMinutes = 59, w.startMonth = 12, w.hallMonth = 0, w.hallMinute = 7;
  w.links[0] = 999999, w.links[3] = 99999, w.badges[7] = 1 | 190 << 1;
  w.signature.assign(1536, 0xA5);
  const romfix::Bytes b = romfix::FTrainerCaseRecord(w);
  ASSERT_EQ(b.size(), sizeof(TrainerCase));
  TrainerCase r;
  std::memcpy(&r, b.data(), sizeof r);
  EXPECT_EQ(r.name[0], 0x12B);
  EXPECT_EQ(r.name[2], 0xFFFF);
  EXPECT_EQ(r.money, 999999u);
  EXPECT_EQ(r.seenCount, 151u);
  EXPECT_EQ(r.score, 77u);
  EXPECT_EQ(r.trainerIdLow, 4321);
  EXPECT_EQ(r.playHours, 999);
  EXPECT_EQ(r.hallOfFameHour, 23);
  EXPECT_EQ(r.playMinutes, 59);
  EXPECT_EQ(r.startMonth, 12);
  EXPECT_EQ(r.hallOfFameMinute, 7);
  EXPECT_EQ(r.linkTotal, 999999u);
  EXPECT_EQ(r.linkSubtotal, 99999u);
  EXPECT_EQ(r.badges[7], 1u | 190u << 1);
  EXPECT_EQ(r.signature[1535], 0xA5);
  EXPECT_EQ(r.received, 1);
  u16 sum = 0;
  for (u32 i = 0; i < offsetof(TrainerCase, checksum); i++) sum ^= b[i];
  EXPECT_EQ(r.checksum, sum);
  TrainerCase_BoundReceived(&r);
  EXPECT_EQ(r.playTime, nullptr);
}

TEST(TrainerCardRecord, TheSignatureIsOneByteAPixelTileByTile) {
  static u8 signature[TRAINER_CARD_SIGNATURE_BYTES] = {};
  static u8 pixels[TRAINER_CARD_SIGNATURE_PIXELS];
  signature[0] = 0x01;            // tile 0, row 0, column 0
  signature[8 * 5 + 3] = 0x80;    // tile 5, row 3, column 7
  signature[8 * 191 + 7] = 0x42;  // the last tile, row 7, columns 1 and 6
  TrainerCase_ConvertSignature1BppTo8Bpp(signature, pixels);
  u32 ink = 0;
  for (u8 p : pixels) ink += p;
  EXPECT_EQ(ink, 4u);
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[64 * 5 + 8 * 3 + 7], 1);
  EXPECT_EQ(pixels[64 * 191 + 8 * 7 + 1], 1);
  EXPECT_EQ(pixels[64 * 191 + 8 * 7 + 6], 1);
}

TEST(TrainerCardRecord, TheColoursComeFromTheLevelAndTheVersion) {
  TrainerCase r{};
  r.cardLevel = 4;
  EXPECT_EQ(TrainerCase_CardPaletteMember(&r), 6u);  // without the index
  r.flags = TRAINER_CASE_HAS_VOSKZUV;
  EXPECT_EQ(TrainerCase_CardPaletteMember(&r), 4u);
  const u32 members[][2] = {{7, 11}, {8, 12}, {10, 7}, {11, 8}, {12, 10}, {9, 9}, {0, 9}, {255, 9}};
  for (const auto &m : members) EXPECT_EQ(TrainerCase_CasePaletteMember(m[0]), m[1]) << m[0];
}

// The union room's exchange, as its script command starts it from a field
// task, four times over: a partner's case that arrives sound is shown (and
// closed with B); one with a wrong checksum, an appearance past the table
// or a name without its end is dropped and no card opens.
enum Damage { NONE, CHECKSUM, APPEARANCE, NAME, EXCHANGES };
struct UnionRoad {
  bool launched = false, ended = false;
  u32 exchange = 0;
  bool cardSeen[EXCHANGES] = {};
};
UnionRoad gUnion;
TrainerCase gPartner;

void MakePartner(Damage damage) {
  std::memset(&gPartner, 0, sizeof gPartner);
  gPartner.gameVersion = 12, gPartner.appearance = damage == APPEARANCE ? 16 : 3;
  const u16 bob[4] = {0x42, 0x4F, 0x42, 0xFFFF};
  std::memcpy(gPartner.name, bob, sizeof bob);
  if (damage == NAME)
    for (u16 &c : gPartner.name) c = 0x41;
  u8 sum = 0;
  for (u32 i = 0; i < offsetof(TrainerCase, checksum); i++) sum ^= ((const u8 *)&gPartner)[i];
  gPartner.checksum = (u16)(damage == CHECKSUM ? sum ^ 1 : sum);
}

BOOL UnionRoomTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state == EXCHANGES) {
    gUnion.ended = true;
    return TRUE;
  }
  gUnion.exchange = *state;
  MakePartner((Damage)*state);
  (*state)++;
  TrainerCase_OpenUnionRoomCase(FieldTask_GetFieldSystem(task));
  return FALSE;
}

TEST_F(TrainerCard, TheUnionRoomShowsASoundPartnersCaseAndDropsADamagedOne) {
  gFieldLeastUnionRoomPartner = &gPartner;
  ftest::RunOverTheField(UnionRoomTask, nullptr, 1200, gUnion.ended, gUnion.launched, [](u32 frame) -> u32 {
    ApplicationManager *card = Running();
    if (!card) return 0;
    gUnion.cardSeen[gUnion.exchange] = true;
    return card->subState == 1 && frame % 2 ? (u32)PAD_BUTTON_B : 0u;
  }, Press);
  gFieldLeastUnionRoomPartner = nullptr;
  ASSERT_TRUE(gUnion.ended);
  EXPECT_TRUE(gUnion.cardSeen[NONE]);
  EXPECT_FALSE(gUnion.cardSeen[CHECKSUM]);
  EXPECT_FALSE(gUnion.cardSeen[APPEARANCE]);
  EXPECT_FALSE(gUnion.cardSeen[NAME]);
}

}  // namespace f_trainer_card_test
