// The battlefield as the kit's wild battles from the field show it, the
// player answering on the lower screen: the ground patches slide in with
// the foe and are baked into the background at the opening's end, Run
// gets away; a substitute's doll shown and taken down, a form change
// redrawn; and a live link battle's turn over the stand-in link, the
// peer's answers handed over as its machine would send them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "link_alone.h"
#include "battle_fixture.h"
#include "battle_menu_player.h"
#include "f/comm_system.h"
#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_link.h"
#include "f/battle_recording.h"
#include "f/battle_terrain.h"
#include "f/battle_anim_picture.h"
#include "f/battle_display.h"
#include "f/voskel_sprite.h"
#include "f/battler_channel.h"
#include "f/sprite_system.h"
#include "fkit.h"
#include "gx/gx_hw.h"

using namespace QZ_NS;

namespace f_wild_encounter_road_test {
extern bool gCollectMessages;
extern std::vector<u32> gMessages;
}  // namespace f_wild_encounter_road_test

namespace f_battle_scenery_test {

using f_wild_encounter_road_test::gMessages;

constexpr u32 kBakedAt = 0x10000, kRowBytes = 2048, kTileBytes = 64;

class BattleScenery : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
    gMessages.clear();
    f_wild_encounter_road_test::gCollectMessages = true;
  }
  void TearDown() override {
    f_wild_encounter_road_test::gCollectMessages = false;
    BattleScriptTest::TearDown();
  }
  // The player's party: one creature of the first kind at level 10, the
  // fastest.
  Voskel *Lead(Voskel *z) {
    Party *party = SaveData_GetParty(save_);
    Party_InitWithCapacity(party, PARTY_SIZE_MAX);
    Make(z, fkit::kSpeciesMixed, 10);
    Party_AddVoskel(party, z);
    Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
    Set(lead, VOSKEL_VALUE_SPEED, 99);
    return lead;
  }
  // The lead, with `moves` when given, against a level-5 creature of the
  // second kind; the battle then runs from the field to its own end.
  void Fight(std::initializer_list<u32> moves, const std::function<void(Voskel *lead, Voskel *foe)> &shape) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel *lead = Lead(z);
    int slot = 0;
    for (u32 m : moves) {
      const u32 pp = fkit::KitMovePP(m);
      Voskel_SetValue(lead, VOSKEL_VALUE_MOVE1 + slot, &m);
      Voskel_SetValue(lead, VOSKEL_VALUE_PP1 + slot, &pp);
      slot++;
    }
    Voskel *foe = z;
    Make(foe, fkit::kSpeciesMale, 5);
    shape(lead, foe);
    // The battle's record takes the party as it is now.
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fieldSystem_);
    Party_AddVoskel(dto->parties[1], foe);
    Heap_Free(z);
    Encounter_NewVsWild(fieldSystem_, dto);
    ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
    f_battle_start_test::gAfterEachStep = nullptr;
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
  }
  static void Set(Voskel *z, int value, u32 v) { Voskel_SetValue(z, value, &v); }
  // Every battler command waiting in one of the battle's rings (the
  // battlers' side's, or the link's outgoing one): its battler, code and
  // payload.
  static void Waiting(BattleSystem *sys, bool outgoing,
                      const std::function<void(u32 battler, const u8 *payload, u32 n)> &each) {
    const u8 *ring = outgoing ? sys->serverMessages : sys->clientMessages;
    auto walk = [&](u32 at, u32 to) {
      while (at + BATTLE_MSG_HEADER <= to) {
        const u8 *frame = ring + at;
        if (frame[0] == BTL_MSG_COMMAND) each(frame[1], frame + BATTLE_MSG_HEADER, frame[2]);
        at += BATTLE_MSG_HEADER + frame[2];
      }
    };
    const u32 read = outgoing ? sys->serverReadIndex : sys->clientReadIndex;
    const u32 write = outgoing ? sys->serverWriteIndex : sys->clientWriteIndex;
    if (read <= write) {
      walk(read, write);
    } else {
      walk(read, outgoing ? sys->serverEndIndex : sys->clientEndIndex);
      walk(0, write);
    }
  }
};

// The patch's 4-bit pixel p of image byte i, baked: 112 + p, or what lay
// under it for 0.
u8 Baked(u8 under, u32 member, u32 i, u32 pixel) {
  const u8 b = fkit::TerrainImageByte(member, i);
  const u32 p = pixel & 1 ? b >> 4 : b & 0xF;
  return p ? (u8)(112 + p) : under;
}

// The foe's patch comes in from -64 8 pixels a frame to 192 on row 88
// with it; the opening's end bakes both patches into layer 3's tiles (the
// foe's into rows 20-27 from column 16, the player's into row 19 and rows
// 28-31) and removes them; Run then gets away with the kit's line and the
// battle ends escaped.
TEST_F(BattleScenery, ThePatchesSlideInAreBakedIntoTheBackgroundAndRunGetsAway) {
  const ftest::RunningBattleAnswers answers{4};  // Run
  std::vector<u8> under, baked;
  std::vector<s16> enemyX;
  std::vector<s16> enemyY;
  bool bothMade = false, gone = false;
  u32 kind = 99, result = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *, int) {
    Terrain *player = BattleSystem_GetTerrainForSide(sys, 0), *enemy = BattleSystem_GetTerrainForSide(sys, 1);
    if (under.empty()) {
      under.assign(s_HW_BG_VRAM + kBakedAt, s_HW_BG_VRAM + 2 * kBakedAt);
      bothMade = player->sprite && enemy->sprite;
      kind = enemy->terrain;
      EXPECT_EQ(kind, BattleSystem_GetTerrain(sys));
    }
    if (enemy->sprite) {
      s16 x, y;
      ManagedSprite_GetPositionXY(enemy->sprite, &x, &y);
      if (enemyX.empty() || enemyX.back() != x) enemyX.push_back(x), enemyY.push_back(y);
    } else if (baked.empty()) {
      baked.assign(s_HW_BG_VRAM + kBakedAt, s_HW_BG_VRAM + 2 * kBakedAt);
      gone = !player->sprite && !player->battleSys && !enemy->battleSys;
    }
    result = BattleSystem_GetResultMask(sys);
  };
  Fight({}, [](Voskel *, Voskel *) {});
  ASSERT_TRUE(bothMade);
  ASSERT_LT(kind, (u32)TERRAIN_KINDS);
  // Made at its template's place, then set at the foe's start and slid.
  const auto from = std::find(enemyX.begin(), enemyX.end(), (s16)-64);
  ASSERT_NE(from, enemyX.end());
  std::vector<s16> slide(from, enemyX.end()), expected;
  for (s16 x = -64; x <= 192; x += 8) expected.push_back(x);
  EXPECT_EQ(slide, expected);
  for (size_t i = (size_t)(from - enemyX.begin()); i < enemyY.size(); i++) EXPECT_EQ(enemyY[i], 88) << i;
  ASSERT_FALSE(baked.empty()) << "the opening baked the patches";
  EXPECT_TRUE(gone);
  const u32 playerMember = fkit::kTerrainPlayerChars + kind % 2, enemyMember = fkit::kTerrainEnemyChars + kind % 2;
  u32 wrong = 0, changed = 0;
  for (u32 row = 0; row < 32; row++)
    for (u32 column = 0; column < 32; column++)
      for (u32 pixel = 0; pixel < kTileBytes; pixel++) {
        const u32 at = row * kRowBytes + column * kTileBytes + pixel;
        u8 want = under[at];
        if (row >= 20 && row < 28 && column >= 16)
          want = Baked(under[at], enemyMember,
                       (row - 20) * 256 + (column - 16) * 32 + (column >= 24 ? 0x700 : 0) + pixel / 2, pixel);
        else if (row == 19)
          want = Baked(under[at], playerMember, column * 32 + pixel / 2, pixel);
        else if (row >= 28 && column < 24)
          want = Baked(under[at], playerMember, (row - 24) * 256 + column / 8 * 1024 + column % 8 * 32 + pixel / 2,
                       pixel);
        wrong += baked[at] != want;
        changed += baked[at] != under[at];
      }
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(changed, 1000u);
  EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), fkit::kKitEscapedMessage), gMessages.end());
  EXPECT_EQ(result, (u32)BR_ESCAPED);
}

// Turn 1 the lead puts up a substitute (a quarter of its 40 HP) and shows
// the doll at once; the foe's strong hit (its only move) breaks it, and
// the lead shows itself again, its HP untouched; its sprite and its
// battler's sprite data show the doll's picture between. Turn 2 its
// form-changing move redraws it in form 1 and wins.
TEST_F(BattleScenery, ASubstitutesDollIsShownAndTakenDownAndAFormChangeRedrawn) {
  const ftest::RunningBattleAnswers answers{1, 1, 1, 2};  // Fight, the first move; Fight, the second
  struct Picture {
    u32 archive, character, dataArchive, dataPalette;
    bool operator==(const Picture &) const = default;
  };
  std::vector<Picture> pictures;
  std::vector<u32> order;
  std::map<u32, std::vector<u8>> payloads;
  s32 hp = -1;
  u32 result = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    Waiting(sys, false, [&](u32 battler, const u8 *payload, u32 n) {
      const u32 code = payload[0];
      if (battler != 0 || (code != BTLIO_CHANGE_WEATHER_FORM && code != BTLIO_RESTORE_SPRITE &&
                           code != BTLIO_REFRESH_SPRITE) || payloads.count(code))
        return;
      order.push_back(code);
      payloads[code].assign(payload, payload + n);
    });
    hp = ctx->battlers[0].curHP;
    result = BattleSystem_GetResultMask(sys);
    // The lead's picture, each time it changes, as its sprite and its
    // battler's sprite data have it.
    if (VoskelSprite *lead = sys->battlers[0]->voskelSprite) {
      const VoskelSpriteTemplate *t = VoskelSprite_GetTemplate(lead);
      const VoskelSpriteData *entry = BattleSystem_GetVoskelSpriteDataByIndex(sys, 0);
      const Picture now{t->archive, t->character, entry->archive, entry->palette};
      if (pictures.empty() || !(pictures.back() == now)) pictures.push_back(now);
    }
  };
  Fight({fkit::kKitSubstituteMove, fkit::kKitFormChangingMove}, [](Voskel *lead, Voskel *foe) {
    for (int v : {VOSKEL_VALUE_MAX_HP, VOSKEL_VALUE_CURRENT_HP}) Set(lead, v, 40);
    Set(lead, VOSKEL_VALUE_ATTACK, 200);
    Set(lead, VOSKEL_VALUE_DEFENSE, 1);
    Set(foe, VOSKEL_VALUE_ATTACK, 255);
    for (int v : {VOSKEL_VALUE_MAX_HP, VOSKEL_VALUE_CURRENT_HP}) Set(foe, v, 5);
    // A wild creature draws among its moves: keep only the plain hit, so
    // the battle's clock-made seed can't pick one with no script.
    Set(foe, VOSKEL_VALUE_MOVE1, fkit::kKitBattleMoves[1]);
    Set(foe, VOSKEL_VALUE_PP1, fkit::KitMovePP(fkit::kKitBattleMoves[1]));
    for (int slot = 1; slot < 4; slot++) Set(foe, VOSKEL_VALUE_MOVE1 + slot, 0), Set(foe, VOSKEL_VALUE_PP1 + slot, 0);
  });
  EXPECT_EQ(order, (std::vector<u32>{BTLIO_REFRESH_SPRITE, BTLIO_RESTORE_SPRITE, BTLIO_CHANGE_WEATHER_FORM}));
  // The looks of all four battlers from byte 24: the lead's species and
  // form 0 while the doll comes and goes.
  for (u32 code : {BTLIO_REFRESH_SPRITE, BTLIO_RESTORE_SPRITE}) {
    const std::vector<u8> &p = payloads[code];
    ASSERT_GE(p.size(), 44u);
    EXPECT_EQ(p[24] | p[25] << 8, (int)fkit::kSpeciesMixed) << code;
    EXPECT_EQ(p[24 + 16], 0) << code;
  }
  const std::vector<u8> &form = payloads[BTLIO_CHANGE_WEATHER_FORM];
  ASSERT_GE(form.size(), 12u);
  EXPECT_EQ(form[1], 1) << "form 1";
  EXPECT_EQ(form[2] | form[3] << 8, (int)fkit::kSpeciesMixed);
  EXPECT_EQ(hp, 30) << "the doll took the hit";
  EXPECT_EQ(result, (u32)BR_WIN);
  // Its own picture, the doll's (the back of it, on the player's side),
  // then its own again.
  // The kit's species has no picture of form 1's own: its redraw shows the
  // same one.
  ASSERT_EQ(pictures.size(), 3u);
  const Picture &own = pictures[0], &doll = pictures[1], &back = pictures[2];
  EXPECT_EQ(doll.archive, (u32)BATTLER_PICTURE_DECOY_ARCHIVE);
  EXPECT_EQ(doll.character, (u32)BATTLER_PICTURE_DECOY_BACK);
  EXPECT_EQ(doll.dataArchive, (u32)BATTLER_PICTURE_DECOY_ARCHIVE);
  EXPECT_EQ(doll.dataPalette, (u32)BATTLER_PICTURE_DECOY_PALETTE);
  EXPECT_EQ(back, own) << "the creature again once the doll broke";
  EXPECT_EQ(own.dataArchive, own.archive) << "the battler's data follow its sprite";
}

// A live recorded link battle on net id 0 (this machine the server): the
// peer's battler answers Fight, handed over as command 23 from net id 1,
// and acknowledges the alert that it has no move (the stand-in link hands
// over no records of the peer's, so its place holds no creature); the
// player's Run goes out through the link's rings and back, is recorded in
// the player's stream, and the escape line's request carries it with the
// bit of the battler that ran. The side that ran loses, and the battle's
// stop ends the exchange.
TEST_F(BattleScenery, RunInALiveLinkBattleIsRecordedAndCarriedWithTheEscapeLine) {
  // The link as a machine alone: the battle installs its commands in its
  // heap and hears its own messages.
  ASSERT_NO_FATAL_FAILURE(ftest::LinkAlone());
  Voskel *z = Voskel_New(HEAP_FIELD);
  Lead(z);
  Heap_Free(z);
  const ftest::RunningBattleAnswers answers{4};  // Run
  std::vector<u32> handed;
  u32 waited = SELECT_START, result = 0, recorded = 0, server = 9;
  u8 firstInput = 0;
  std::vector<u8> escape;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    server = sys->isServer;
    // Once each time the peer's battler comes to wait: its command, its
    // move or the alert it has seen.
    const u32 state = ctx->selectState[1];
    if (state != waited && !ctx->ioBuffer[1][0] &&
        (state == SELECT_WAIT_COMMAND || state == SELECT_WAIT_MOVE || state == SELECT_WAIT_ALERT)) {
      const u8 reply[8] = {BTL_MSG_REPLY, 1, 4, 0, 1, 0, 0, 0};
      BattleLink_CommandTable()[(int)BATTLE_LINK_CMD_MESSAGE - (int)COMM_FIRST_USER_COMMAND].recv(1, sizeof reply,
                                                                                       (void *)reply, sys);
      handed.push_back(state);
    }
    waited = state;
    for (bool outgoing : {true, false})
      Waiting(sys, outgoing, [&](u32 battler, const u8 *payload, u32 n) {
        if (battler == 0 && payload[0] == BTLIO_ESCAPE_MESSAGE && escape.empty()) escape.assign(payload, payload + n);
      });
    result = BattleSystem_GetResultMask(sys);
    recorded = sys->recordedCount[0];
    if (BattleRecording_Exists()) firstInput = BattleRecording_Get()->body.streams[0][0];
  };
  Encounter_NewVsLinkWithRecording(fieldSystem_, nullptr, BT_TRAINER | BT_LINK);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  f_battle_start_test::gAfterEachStep = nullptr;
  EXPECT_EQ(server, 1u);
  ASSERT_FALSE(handed.empty());
  EXPECT_EQ(handed[0], (u32)SELECT_WAIT_COMMAND) << "the peer was asked for its command";
  EXPECT_GE(recorded, 1u);
  EXPECT_EQ(firstInput, 4) << "Run, in the player's stream";
  ASSERT_GE(escape.size(), 6u) << "the escape line was asked for";
  EXPECT_EQ(escape[1], 0x1) << "battler 0 ran";
  const u32 count = escape[2] | escape[3] << 8;
  ASSERT_GE(count, 3u);
  // The inputs packet: battler 0's group of its new inputs, Run among them.
  EXPECT_EQ(escape[4], 0);
  ASSERT_LE(4u + count, escape.size());
  EXPECT_NE(std::find(escape.begin() + 6, escape.begin() + 4 + count, 4), escape.begin() + 4 + count);
  EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), 781u), gMessages.end());
  EXPECT_EQ(result & 0x3F, (u32)BR_LOSS);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

}  // namespace f_battle_scenery_test
