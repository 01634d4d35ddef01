// The battlers' commands that act at once, sent by the battle's own
// emitters or as frames another machine could send, delivered and
// dispatched by the battle's pumping: each reported done once; the heal
// command's soundproof rule; the result from the parties' HP; recorded
// inputs past what a payload carries are none; the payloads' percent and
// tenths of HP, with nothing stored or no HP.
#include <cstring>
#include <string>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_io.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/btlcmd_moves.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battler_commands_test {

class BattlerCommands : public ftest::BattleScriptTest {
 protected:
  // The frames of a few battle steps: every command sent is dispatched
  // and its done taken.
  static void Pump(BattleSystem *sys) {
    for (int i = 0; i < 8; i++) Deliver(sys);
  }
  static void SendFrame(BattleSystem *sys, u32 battler, const std::vector<u8> &payload) {
    BattleIO_EnqueueVal(sys->battleCtx, 0, battler, payload[0]);
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, battler, payload.data(), (u32)payload.size());
  }
  static void SetStatus(Voskel *z, u32 status) { Voskel_SetValue(z, VOSKEL_VALUE_STATUS, &status); }
  static void SetHP(Voskel *z, u32 hp) { Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &hp); }
};

// Heal bell: with move 215 a member whose ability is 43 keeps its status,
// unless the user's ability is 104; any other move cures every member.
TEST_F(BattlerCommands, TheHealCommandSparesSoundproofMembersOfOneMove) {
  struct Case {
    u32 move, userAbility, memberAbility;
    bool cured;
  } const cases[] = {
      {215, 0, 43, false}, {215, 104, 43, true}, {215, 0, 44, true}, {216, 0, 43, true},
  };
  std::vector<u32> statusAfter;
  u32 asserts = 1;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    for (const Case &c : cases) {
      SetStatus(z, 0x8);
      Voskel_SetValue(z, VOSKEL_VALUE_ABILITY, &c.memberAbility);
      ctx->battlers[0].ability = (u8)c.userAbility;
      BattleController_EmitRefreshPartyStatus(sys, ctx, 0, c.move);
      Pump(sys);
      statusAfter.push_back(Voskel_GetValue(z, VOSKEL_VALUE_STATUS, nullptr));
      EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "reported done";
    }
    asserts = gAsserts;
  });
  ASSERT_EQ(statusAfter.size(), std::size(cases));
  for (size_t i = 0; i < statusAfter.size(); i++) EXPECT_EQ(statusAfter[i], cases[i].cured ? 0u : 0x8u) << i;
  EXPECT_EQ(asserts, 0u);
}

// What the battle changed goes back into the party creature: HP, status
// (its bits 8-11 and a fainted one's cleared), item, moves and PP but the
// kept slots; a transformed battler's moves stay out, a knocked-off item
// stays, and a slot past the party writes nothing. Sending takes the
// context's form and ability marks.
TEST_F(BattlerCommands, TheBattlersStateGoesBackIntoItsPartyCreature) {
  struct Case {
    const char *what;
    u32 volatileStatus, knockedOff, keptSlots;
    s32 hp;
    u32 status;
    bool movesWritten, itemWritten;
    u32 statusAfter;
  } const cases[] = {
      {"plain", 0, 0, 0, 7, 0xF08, true, true, 0x8},
      {"a mimicked slot kept", 0, 0, 2, 7, 0, true, true, 0},
      {"transformed", 1u << 21, 0, 0, 7, 0, false, true, 0},
      {"item knocked off", 0, 1, 0, 7, 0, true, false, 0},
      {"fainted", 0, 0, 0, 0, 0x40, true, true, 0},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    BattleVren &v = ctx->battlers[0];
    for (const Case &c : cases) {
      const u32 oldMove = 1, oldPP = 9, oldItem = 17;
      for (u32 i = 0; i < 2; i++) {
        Voskel_SetValue(z, VOSKEL_VALUE_MOVE1 + i, &oldMove);
        Voskel_SetValue(z, VOSKEL_VALUE_PP1 + i, &oldPP);
      }
      Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &oldItem);
      ctx->partySlot[0] = 0;
      v.moves[0] = 33, v.moves[1] = 45, v.pp[0] = 3, v.pp[1] = 4, v.heldItem = 0;
      v.curHP = c.hp, v.status = c.status, v.volatileStatus = c.volatileStatus;
      v.moveEffects.bits = (u64)c.keptSlots << 34;
      ctx->sideTimers[0] = (u64)c.knockedOff << 23;
      ctx->controlFlags2 |= 1u << 26;
      BattleController_EmitUpdatePartyVren(sys, ctx, 0);
      EXPECT_EQ(ctx->controlFlags2 & (3u << 26), 0u) << c.what;
      Pump(sys);
      EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << c.what << ": reported done";
      auto get = [z](u32 field) { return Voskel_GetValue(z, field, nullptr); };
      EXPECT_EQ(get(VOSKEL_VALUE_CURRENT_HP), (u32)c.hp) << c.what;
      EXPECT_EQ(get(VOSKEL_VALUE_STATUS), c.statusAfter) << c.what;
      EXPECT_EQ(get(VOSKEL_VALUE_HELD_ITEM), c.itemWritten ? 0u : oldItem) << c.what;
      EXPECT_EQ(get(VOSKEL_VALUE_MOVE1), c.movesWritten ? 33u : oldMove) << c.what;
      EXPECT_EQ(get(VOSKEL_VALUE_PP1), c.movesWritten ? 3u : oldPP) << c.what;
      const bool second = c.movesWritten && !(c.keptSlots & 2);
      EXPECT_EQ(get(VOSKEL_VALUE_MOVE2), second ? 45u : oldMove) << c.what;
      EXPECT_EQ(get(VOSKEL_VALUE_PP2), second ? 4u : oldPP) << c.what;
    }
    // Another machine's frame naming a slot past the party: nothing.
    const u32 hp = Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr);
    std::vector<u8> frame(44, 0);
    frame[0] = BTLIO_UPDATE_PARTY_VREN, frame[1] = 5, frame[2] = 99;
    SendFrame(sys, 0, frame);
    Pump(sys);
    EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "reported done";
    EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr), hp);
    v.volatileStatus = 0, v.moveEffects.bits = 0, ctx->sideTimers[0] = 0;
  });
}

// The creature's commands: deleting takes the sprite away; a flicker,
// with the creature hidden or shown, and the panel's slide are each
// reported done once.
TEST_F(BattlerCommands, TheCreaturesSpriteCommandsAreDoneOnce) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  u32 asserts = 1;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    VoskelSpriteManager *manager = VoskelSpriteManager_New(HEAP_BATTLE);
    VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
    BattlerData *data = sys->battlers[0];
    data->voskelSprite = VoskelSpriteManager_CreateSprite(manager, &tmpl, 64, 64, 0, 1, nullptr, nullptr);
    ASSERT_NE(data->voskelSprite, nullptr);
    for (s32 hidden : {1, 0}) {
      VoskelSprite_SetAttribute(data->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, hidden);
      BattleController_EmitFlickerBattlerSprite(sys, 0, 0);
      // Shown, it blinks for 17 frames first.
      for (int p = 0; p < (hidden ? 1 : 3); p++) Pump(sys);
      EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "flicker, hidden " << hidden;
    }
    BattleController_EmitSlideInPanel(sys, 0);
    Pump(sys);
    EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "panel";
    BattleController_EmitDeleteVoskel(sys, 0);
    Pump(sys);
    EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "delete";
    EXPECT_EQ(data->voskelSprite, nullptr);
    BattleController_EmitDeleteVoskel(sys, 0);
    Pump(sys);
    EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "delete with none";
    VoskelSpriteManager_Free(manager);
    asserts = gAsserts;
  });
  EXPECT_EQ(asserts, 0u);
}

// The result: 1 while the player's side has HP, 2 when only the other side
// has, 3 when neither; a facility battle takes the byte it is sent.
TEST_F(BattlerCommands, TheResultComesFromTheSidesHP) {
  struct Case {
    u32 ownHP, foeHP, type;
    u8 sent;
    u32 result;
  } const cases[] = {{5, 5, 0, 0, 1}, {0, 5, 0, 0, 2}, {0, 0, 0, 0, 3}, {5, 0, 0, 0, 1}, {5, 5, BT_FACILITY, 2, 2}};
  std::vector<u32> results;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    for (const Case &c : cases) {
      SetHP(BattleSystem_GetPartyVoskel(sys, 0, 0), c.ownHP);
      SetHP(BattleSystem_GetPartyVoskel(sys, 1, 0), c.foeHP);
      sys->battleType = type | c.type;
      std::vector<u8> p(36);
      p[0] = BTLIO_SUBMIT_RESULT, p[4] = c.sent;
      SendFrame(sys, 0, p);
      Pump(sys);
      results.push_back(BattleSystem_GetResultMask(sys));
      EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx));
    }
    sys->battleType = type;
    BattleSystem_SetResultMask(sys, 0);
  });
  ASSERT_EQ(results.size(), std::size(cases));
  for (size_t i = 0; i < results.size(); i++) EXPECT_EQ(results[i], cases[i].result) << i;
}

// A recorded-input count past its command's 27 (28 for the result) takes
// none, with one line; the command is still carried out and reported done.
TEST_F(BattlerCommands, RecordedInputsPastThePayloadAreNone) {
  std::string err;
  bool empty = false;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    testing::internal::CaptureStderr();
    for (u8 command : {(u8)BTLIO_LINK_WAIT_MESSAGE, (u8)60, (u8)61}) {
      std::vector<u8> p(32);
      p[0] = command, p[2] = 27;
      SendFrame(sys, 0, p);
      p[2] = 28;
      SendFrame(sys, 0, p);
    }
    std::vector<u8> result(36);
    result[0] = BTLIO_SUBMIT_RESULT, result[2] = 29;
    SendFrame(sys, 0, result);
    Pump(sys);
    err = testing::internal::GetCapturedStderr();
    empty = BattleIO_QueueIsEmpty(ctx);
    BattleSystem_SetResultMask(sys, 0);
  });
  EXPECT_TRUE(empty);
  for (const char *line : {"command 55 carries 28 recorded inputs (at most 27): none taken",
                           "command 60 carries 28 recorded inputs (at most 27): none taken",
                           "command 61 carries 28 recorded inputs (at most 27): none taken",
                           "command 65 carries 29 recorded inputs (at most 28): none taken"})
    EXPECT_EQ(qztest::CountOf(err, line), 1u) << line << "\n" << err;
  EXPECT_EQ(qztest::CountOf(err, "recorded inputs"), 4u) << "the counts within bounds pass";
}

// The recall message's percent lost and the send-out message's tenths of
// HP left, as the battle's emitters build them for battler 1.
TEST_F(BattlerCommands, ThePercentLostAndTheHPLeftNeverDivideByNothing) {
  struct Case {
    u16 stored;
    s32 hp;
    u32 maxHP;
    u16 lost, left;
  } const cases[] = {
      {0, 0, 20, 0, 1000},     // nothing stored, no HP
      {20, 20, 20, 0, 1000},   // lost nothing, full HP
      {20, 5, 20, 75, 250},
      {20, 1, 300, 95, 3},
  };
  std::vector<std::vector<u8>> sent;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      ctx->slot1EntryHp = c.stored;
      ctx->battlers[1].curHP = c.hp, ctx->battlers[1].maxHP = c.maxHP;
      for (bool recall : {true, false}) {
        const u16 at = sys->clientWriteIndex;
        if (recall)
          BattleController_EmitRecallMessage(sys, ctx, 1, 2);
        else
          BattleController_EmitSendOutMessage(sys, ctx, 1, 2);
        sent.emplace_back(sys->clientMessages + at, sys->clientMessages + at + 8);
        Pump(sys);
      }
    }
  });
  ASSERT_EQ(sent.size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    const std::vector<u8> &recall = sent[2 * i], &sendOut = sent[2 * i + 1];
    EXPECT_EQ(recall, (std::vector<u8>{BTL_MSG_COMMAND, 1, 4, 0, BTLIO_RECALL_MESSAGE, 2, (u8)cases[i].lost,
                                       (u8)(cases[i].lost >> 8)}))
        << i;
    EXPECT_EQ(sendOut, (std::vector<u8>{BTL_MSG_COMMAND, 1, 4, 0, BTLIO_SEND_OUT_MESSAGE, 2, (u8)cases[i].left,
                                        (u8)(cases[i].left >> 8)}))
        << i;
  }
}

// The weather's form: the creature's template and its height rebuilt for
// the new form, reported done; the lower screen's clearing blanks it only
// on the machine whose player drives the battler, and is reported done on
// every one.
TEST_F(BattlerCommands, TheWeatherFormRedrawsTheCreatureAndOnlyTheDriverClearsTheLowerScreen) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    BattlerData *data = BattleSystem_GetBattlerData(sys, 0);
    ASSERT_NE(data, nullptr);
    const u16 species = ctx->battlers[0].species;
    std::vector<u8> p(12);
    p[0] = BTLIO_CHANGE_WEATHER_FORM, p[1] = 1, p[2] = (u8)species, p[3] = (u8)(species >> 8), p[8] = 0x21;
    SendFrame(sys, 0, p);
    Pump(sys);
    EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << "no creature drawn yet: done all the same";
    if (VoskelSprite *sprite = data->voskelSprite) {
      VoskelSpriteTemplate want;
      BuildVoskelSpriteTemplate(&want, species, 0, 0, 0, 1, 0x21);
      const VoskelSpriteTemplate *got = VoskelSprite_GetTemplate(sprite);
      EXPECT_EQ(got->archive, want.archive);
      EXPECT_EQ(got->character, want.character);
      EXPECT_EQ(got->personality, 0x21u);
      const s32 type = BattleSystem_GetBattlerType(sys, 0);
      EXPECT_EQ(VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_Y),
                LoadVoskelSpriteYOffset(species, 0, 0, 1, 0x21) + gEncounterCoords[type][1]);
    }

    BattleSubscreen *screen = sys->touchScreen;
    ASSERT_NE(screen, nullptr);
    const u8 boot = data->bootState;
    for (u8 state : {(u8)BOOT_LINK, (u8)0}) {
      screen->currentMenu = 5;
      data->bootState = state;
      SendFrame(sys, 0, {(u8)BTLIO_CLEAR_TOUCH_SCREEN, 0, 0, 0});
      Pump(sys);
      EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx)) << (int)state;
      EXPECT_EQ(screen->currentMenu, state == 0 ? 0 : 5) << (int)state;
    }
    data->bootState = boot;
  });
}

}  // namespace f_battler_commands_test
