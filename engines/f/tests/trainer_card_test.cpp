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
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "gx/gx_hw.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "f_test.h"
#include "field_road.h"
#include "font_fixture.h"
#include "window_seen.h"
#include "romfix/fsavefix.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

namespace f_trainer_card_test {

// The sound players the badge case's cases hold busy (bit p: player p).
u32 gBusyPlayers;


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
// The badge case's road: the cover opened from its button, badge 2 rubbed
// from side to side until it is clean, the case shut, the card closed.
bool gRubbing = false;
struct Rubbing {
  u32 phase = 0, frames = 0, startCounter = 0, endCounter = 0, startLevel = 0, startSparkles = 9;
  bool tapping = false, opened = false, buttonUp = false, cleanRow = false, firstSparkle = false, closedAgain = false;
};
Rubbing gRub;

bool Drawn(const Window &w) { return ftest::WindowDrawn(w); }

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
    if (gRubbing) return RubAnswer(app, state);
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
  static void Touch(u16 x, u16 y) { ::s_tpData = {x, y, 1, TP_VALIDITY_VALID}; }
  static void Lift() { ::s_tpData = {}; }
  // The case's button tapped once the card waits for input: down one
  // frame, up the next; then the next phase.
  static void TapButton(Rubbing &r, int state) {
    if (r.tapping) {
      Lift();
      r.tapping = false;
      r.phase++;
    } else if (state == 1) {
      Touch(128, 167);
      r.tapping = true;
    }
  }
  static u32 RubAnswer(TrainerCaseApp *app, int state) {
    Rubbing &r = gRub;
    const u32 counter = app->args->badges[2] >> 1;
    switch (r.phase) {
      case 0:
      case 3: TapButton(r, state); return 0;
      case 1:
        if (state != 1 || !app->caseOpen) return 0;
        r.opened = app->caseStep == 14;
        if (const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 2))
          r.buttonUp = map[19 * 32 + 14] == 128 && map[22 * 32 + 17] == 128 + 3 * 32 + 3;
        r.startCounter = counter, r.startLevel = TrainerCase_GetBadgePolishLevel(counter);
        r.startSparkles = (u32)Sprite_GetDrawFlag(app->spriteData.sparkles[0][2]) +
                          (u32)Sprite_GetDrawFlag(app->spriteData.sparkles[1][2]);
        r.phase = 2;
        [[fallthrough]];
      case 2: {
        if (counter < 170 && r.frames < 400) {
          Touch((u16)(r.frames % 2 ? 157 : 147), 48);  // badge 2, rubbed 10 pixels each way
          r.frames++;
          return 0;
        }
        r.endCounter = counter;
        const s32 at = SpriteTransfer_GetPlttOffset(app->spriteData.resources[1], 1);
        const u16 *row = (const u16 *)(s_HW_OBJ_PLTT + 32 * (at + 2));
        r.cleanRow = at >= 0 && row[5] == fkit::KitBadgeDirtColour(2, 0, 5);
        r.firstSparkle = Sprite_GetDrawFlag(app->spriteData.sparkles[0][2]) &&
                         !Sprite_GetDrawFlag(app->spriteData.sparkles[1][2]);
        Lift();
        r.phase = 3;
        return 0;
      }
      case 4:
        if (state != 1 || app->caseOpen) return 0;
        r.closedAgain = app->coverScale == 4096;
        r.phase = 5;
        return PAD_BUTTON_B;
      default: return 0;
    }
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

// The cover opens from its button; rubbing an obtained badge raises its
// counter a point for every threshold of rubs at its level, cleans its
// palette and shows its first sparkle at level 3; the cover shuts again and
// the counters reach the save.
TEST_F(TrainerCard, RubbingABadgePolishesItCleanAndThePolishIsSaved) {
  gRubbing = true;
  gRub = Rubbing{};
  Run();
  gRubbing = false;
  Lift();
  ASSERT_TRUE(gRoad.ended);
  ASSERT_TRUE(gRub.opened) << "open after the cover's fourteen steps";
  EXPECT_TRUE(gRub.buttonUp) << "pushed in and sprung back to its first picture";
  EXPECT_TRUE(gRub.closedAgain) << "shut again at full size";
  ASSERT_LT(gRub.startLevel, 3u) << "the kit's badge starts dirtier";
  EXPECT_EQ(gRub.startSparkles, 0u) << "no sparkle below level 3";
  EXPECT_EQ(gRub.endCounter, 170u);
  // The first touch chimes and the second starts the stroke; every frame
  // after rubs once: the thresholds of the levels on the way decide.
  u32 counter = gRub.startCounter, rubs = 0;
  for (u32 f = 2; f < gRub.frames; f++)
    if (++rubs >= fkit::kBadgePolishThresholds[TrainerCase_GetBadgePolishLevel(counter)]) rubs = 0, counter++;
  EXPECT_EQ(counter, 170u);
  EXPECT_TRUE(gRub.cleanRow);
  EXPECT_TRUE(gRub.firstSparkle);
  EXPECT_EQ(gRoad.savedPolish[2], 170u);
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

// The badge case's rules over a card record of the kit's tables.
class BadgeCase : public ftest::FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    std::memset(&app_, 0, sizeof app_);
    std::memset(&record_, 0, sizeof record_);
    app_.args = &record_;
    gBusyPlayers = 0;
    f_storage_box_test::gEffects.clear();
  }
  void TearDown() override {
    gBusyPlayers = 0;
    FTest::TearDown();
  }
  TrainerCaseApp app_;
  TrainerCase record_;
};

// A point needs the threshold's rubs at the counter's level; 199 is the
// top, where rubs no longer count.
TEST_F(BadgeCase, APointTakesTheLevelsRubsAndTheCounterStopsAt199) {
  struct Case {
    u32 counter, rubs, want, wantRubsLeft;
  } cases[] = {
      {0, 2, 1, 0},      // level 0: two rubs a point
      {0, 1, 0, 1},
      {139, 3, 140, 0},  // level 1: three
      {140, 3, 140, 3},  // level 2: four
      {189, 5, 190, 0},  // level 3: five
      {198, 6, 199, 0},  // level 4: six
      {199, 50, 199, 0},
  };
  for (const Case &c : cases) {
    record_.badges[5] = c.counter << 1 | 1;
    app_.rubCounters[5] = 0;
    for (u32 i = 0; i < c.rubs; i++) TrainerCase_PolishBadge(&app_, 5);
    EXPECT_EQ(record_.badges[5], c.want << 1 | 1) << c.counter << " " << c.rubs;
    EXPECT_EQ(app_.rubCounters[5], c.wantRubsLeft) << c.counter << " " << c.rubs;
  }
}

// Moves from (100, 100): a rub plays the stroke's sound and counts; a move
// past 40 in x counts nothing and keeps its direction, one past 40 in y (or
// under 3 both ways) clears the directions.
TEST_F(BadgeCase, OnlyMovesOfThreeToFortyPixelsRub) {
  struct Case {
    u16 x, y;
    bool rub;
    s8 wantX;
  } cases[] = {
      {110, 130, true, 0},  {100, 103, true, 0}, {100, 141, false, 0}, {141, 100, false, 1},
      {130, 141, false, 0}, {101, 101, false, 0}, {60, 100, true, 0},
  };
  record_.flags = TRAINER_CASE_BADGES_ACTIVE;
  record_.badges[0] = 120 << 1 | 1;
  for (const Case &c : cases) {
    f_storage_box_test::gEffects.clear();
    std::memset(app_.rubDirection, 0, sizeof app_.rubDirection);
    app_.rubDirection[2] = -1;
    app_.rubCounters[0] = 0;
    app_.touchedIndex = 1;
    app_.prevTouchX = 100, app_.prevTouchY = 100;
    gSystem.touchX = c.x, gSystem.touchY = c.y;
    TrainerCase_HandleBadgePolishing(&app_);
    EXPECT_EQ(app_.rubCounters[0], c.rub ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(f_storage_box_test::gEffects, c.rub ? std::vector<u16>{1682} : std::vector<u16>{}) << c.x << "," << c.y;
    EXPECT_EQ(app_.rubDirection[2], c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(app_.prevTouchX, c.x);
  }
  gSystem.touchX = gSystem.touchY = 0;
}

// A reversal of the stroke alternates the two polishing sounds.
TEST_F(BadgeCase, EachReversalAlternatesThePolishingSounds) {
  s8 dir[5] = {};
  auto stroke = [&](s8 x, s8 y) {
    dir[2] = x, dir[3] = y;
    TrainerCase_PlayPolishingSoundEffects(dir);
  };
  stroke(1, 1);    // a new stroke
  stroke(1, 1);    // on
  stroke(-1, 1);   // back in x
  stroke(-1, -1);  // back in y
  EXPECT_EQ(f_storage_box_test::gEffects,
            (std::vector<u16>{1682, (u16)fkit::kBadgePolishingSounds[1], (u16)fkit::kBadgePolishingSounds[0]}));
}

// Four badges use players 3-6; a fifth takes the least recently used one's;
// a badge still sounding starts again on its own player; a silent player's
// slot is free again.
TEST_F(BadgeCase, ChimesShareFourPlayersLeastRecentlyUsedFirst) {
  BadgeChimeSlot slots[4];
  TrainerCaseApp_InitBadgeChimeState(slots);
  auto chime = [&](u32 badge) {
    TrainerCase_PlayBadgeChime(slots, badge, 4);
    gBusyPlayers |= 1u << (slots[0].player + 3);
    return (u32)slots[0].player + 3;
  };
  std::vector<u32> players;
  for (u32 b : {0u, 1u, 2u, 3u}) players.push_back(chime(b));
  EXPECT_EQ(players, (std::vector<u32>{3, 4, 5, 6}));
  EXPECT_EQ(chime(4), 3u) << "badge 0's player, the least recently used";
  EXPECT_EQ(chime(2), 5u) << "still sounding: its own player";
  EXPECT_EQ(slots[0].badge, 2);
  EXPECT_EQ(slots[1].badge, 4);
  gBusyPlayers &= ~(1u << 4);  // badge 1's chime has ended
  EXPECT_EQ(chime(7), 4u);
}

}  // namespace f_trainer_card_test

extern "C" {
int __real__ZN3kov42Sound_GetNumberOfPlayingSequencesForPlayerEi(int);
int __wrap__ZN3kov42Sound_GetNumberOfPlayingSequencesForPlayerEi(int player) {
  if (f_trainer_card_test::gBusyPlayers) return (f_trainer_card_test::gBusyPlayers >> player) & 1;
  return __real__ZN3kov42Sound_GetNumberOfPlayingSequencesForPlayerEi(player);
}
}
