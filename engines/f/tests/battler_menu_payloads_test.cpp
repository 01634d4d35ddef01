// The menus' payloads as the battle's emitters send them: the bytes on the
// wire, the reply buffer emptied first, and what the answering battler's
// request then holds; the gender shown for the species whose genders are
// in their names; the bag's watched opponent by battle type; the health
// box's and gauges' values, and a transformed battler's looks.
#include <cstring>
#include <string>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/species_data.h"

#include "battle_fixture.h"

using namespace QZ_NS;

namespace f_battler_menu_payloads_test {

class BattlerMenuPayloads : public ftest::BattleScriptTest {
 protected:
  // The payload of the frame an emitter writes at the ring's write index;
  // the frame is then taken off unread, and its command off the queue.
  template <typename Send>
  static std::vector<u8> Sent(BattleSystem *sys, Send send) {
    const u16 at = sys->clientWriteIndex;
    send();
    const u8 *frame = sys->clientMessages + at;
    EXPECT_EQ(frame[0], BTL_MSG_COMMAND);
    std::vector<u8> payload(frame + BATTLE_MSG_HEADER, frame + BATTLE_MSG_HEADER + (frame[2] | frame[3] << 8));
    BattleIO_DequeueVal(sys->battleCtx, 0, frame[1], payload[0]);
    sys->clientReadIndex = sys->clientWriteIndex;
    return payload;
  }
  static u32 Half(const std::vector<u8> &p, u32 at) { return p[at] | p[at + 1] << 8; }
  // The player's party grown to four: the lead, an egg, a poisoned member
  // and one without HP.
  static Party *FourMembers(BattleSystem *sys) {
    Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Make(z, fkit::kSpeciesMixed, 5);
    for (int i = 0; i < 3; i++) Party_AddVoskel(party, z);
    Heap_Free(z);
    const u32 yes = 1, poisoned = 8, none = 0;
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_IS_EGG, &yes);
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 2), VOSKEL_VALUE_STATUS, &poisoned);
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 3), VOSKEL_VALUE_CURRENT_HP, &none);
    return party;
  }
};

// The target menu's entries: without HP only "no HP"; species 29 and 32
// show no gender unless named; the battler's gender otherwise.
TEST_F(BattlerMenuPayloads, TheTargetMenuShowsHPAndTheGenderShown) {
  struct Case {
    u16 species;
    bool named;
    u8 gender;
    u8 flags;  // the entry's bits 0-1 and the has-HP bit
  } const cases[] = {
      {29, false, 1, 2 | 4}, {32, false, 0, 2 | 4}, {29, true, 1, 1 | 4}, {32, true, 0, 0 | 4}, {30, false, 1, 1 | 4},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    std::memset(ctx->ioBuffer[0], 0xAA, 4);
    for (const Case &c : cases) {
      BattleVren &foe = ctx->battlers[1];
      foe.species = c.species, foe.genders = c.gender;
      foe.ivs = c.named ? 1u << 31 : 0;
      foe.curHP = 7, foe.maxHP = 300, foe.status = 8;
      ctx->partySlot[1] = 2;
      ctx->battlers[0].curHP = 0;
      const std::vector<u8> p = Sent(sys, [&] { BattleCommand_EmitShowTargetSelectMenu(sys, ctx, 512, 0); });
      ASSERT_EQ(p.size(), 36u);
      EXPECT_EQ(p[0], BTLIO_TARGET_MENU);
      EXPECT_EQ(p[1], 1) << "a single battle's chooser is the last";
      EXPECT_EQ(Half(p, 2), 512u);
      EXPECT_EQ(std::vector<u8>(p.begin() + 4, p.begin() + 12), (std::vector<u8>{0, 0, 2, 0, 0, 0, 0, 0}))
          << "no HP: nothing but the kind";
      EXPECT_EQ(std::vector<u8>(p.begin() + 12, p.begin() + 20), (std::vector<u8>{2, c.flags, 3, 0, 7, 0, 44, 1}))
          << c.species << " " << c.named;
      EXPECT_EQ(ctx->ioBuffer[0][0], 0) << "the reply waited for is emptied";
    }
  });
}

// The bag's fields 1-3 watch battler 1 in a wild battle, the one present
// of 1 and 3 in type 74, and no one in a trainer battle; the item-block
// turns come from the effect counters.
TEST_F(BattlerMenuPayloads, TheBagWatchesTheOpponentItsBattleTypeNames) {
  struct Case {
    u32 type;
    u8 absent;
    u8 fields[3];
  } const cases[] = {
      {0, 0, {0, 0, 1}},        // wild: battler 1 behind a substitute
      {BT_TRAINER, 0, {0, 0, 0}},
      {74, 0, {1, 0, 1}},       // both present: battler 1 watched
      {74, 2, {0, 1, 0}},       // battler 1 absent: battler 3, semi-invulnerable
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 keptType = sys->battleType;
    ctx->battlers[1].volatileStatus = 1u << 24, ctx->battlers[1].moveEffectsMask = 0;
    ctx->battlers[3].volatileStatus = 1u << 24, ctx->battlers[3].moveEffectsMask = 0x40;
    ctx->battlers[2].moveEffects.bits = 5ull << 51;
    for (const Case &c : cases) {
      sys->battleType = c.type, ctx->absentMask = c.absent;
      const std::vector<u8> p = Sent(sys, [&] { BattleController_EmitShowBagMenu(sys, ctx, 0); });
      ASSERT_EQ(p.size(), 36u);
      EXPECT_EQ(std::vector<u8>(p.begin() + 1, p.begin() + 4), std::vector<u8>(c.fields, c.fields + 3)) << c.type;
      EXPECT_EQ(p[34], 5);
      EXPECT_EQ(0, std::memcmp(p.data() + 8, ctx->partyOrder, 24));
    }
    sys->battleType = keptType, ctx->absentMask = 0;
  });
}

// The move, party and yes/no menus' payloads: the battler's moves with
// their PP and maximum, the list mode, partner's choice and trapping, the
// prompt, type and values.
TEST_F(BattlerMenuPayloads, TheMoveThePartyAndTheYesNoMenusCarryTheirValues) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren &v = ctx->battlers[0];
    const std::vector<u8> move = Sent(sys, [&] { BattleController_EmitShowMoveSelectMenu(sys, ctx, 0); });
    ASSERT_EQ(move.size(), 20u);
    EXPECT_EQ(Half(move, 4), v.moves[0]);
    EXPECT_EQ(move[12], v.pp[0]);
    EXPECT_EQ(move[16], MoveTable_CalcMaxPP(v.moves[0], v.ppUps[0]));

    const std::vector<u8> party = Sent(sys, [&] { BattleController_EmitShowPartyMenu(sys, ctx, 0, 1, 3, 6); });
    ASSERT_EQ(party.size(), 40u);
    EXPECT_EQ(std::vector<u8>(party.begin(), party.begin() + 4), (std::vector<u8>{BTLIO_SHOW_PARTY_MENU, 0, 1, 6}));
    EXPECT_EQ(party[32], 3);

    const std::vector<u8> yesNo = Sent(sys, [&] { BattleController_EmitShowYesNoMenu(sys, ctx, 0, 868, 5, 33, 1); });
    EXPECT_EQ(yesNo, (std::vector<u8>{BTLIO_YES_NO_MENU, 5, 0x64, 3, 33, 0, 0, 0, 1, 0, 0, 0}));
  });
}

// The health box and HP gauge: level, HP, the status index, the gender
// shown (none for an unnamed species 29), the experience within the level
// and to the next; the fainting sequence draws a transformed battler with
// the looks it copied; the lead message names only the battle's battlers.
TEST_F(BattlerMenuPayloads, TheBoxesAndGaugesCarryWhatTheyShow) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    v.species = 29, v.ivs = 0, v.genders = 1, v.level = 5, v.curHP = 7, v.maxHP = 20, v.status = 0;
    v.exp = Voskel_GetSpeciesBaseExpAt(29, 5) + 3;
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, ctx->partySlot[0]);
    const u32 species = 29, level = 5;
    Voskel_SetValue(z, VOSKEL_VALUE_SPECIES, &species);
    Voskel_SetValue(z, VOSKEL_VALUE_LEVEL, &level);
    const u32 span = Voskel_GetSpeciesBaseExpAt(29, 6) - Voskel_GetSpeciesBaseExpAt(29, 5);
    auto word = [](const std::vector<u8> &p, u32 at) { return (u32)(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | p[at + 3] << 24); };

    const std::vector<u8> box = Sent(sys, [&] { BattleController_EmitSlideHealthBoxIn(sys, ctx, 0, 4); });
    ASSERT_EQ(box.size(), 24u);
    EXPECT_EQ(box[1], 5);
    EXPECT_EQ(Half(box, 2), 7u);
    EXPECT_EQ(Half(box, 4), 20u);
    EXPECT_EQ((box[7] >> 5) & 3, 2) << "no gender shown";
    EXPECT_EQ(word(box, 8), 3u);
    EXPECT_EQ(word(box, 12), span);
    EXPECT_EQ(box[20], 4);

    ctx->hpChange = -5;
    const std::vector<u8> gauge = Sent(sys, [&] { BattleController_EmitUpdateHPGauge(sys, ctx, 0); });
    ASSERT_EQ(gauge.size(), 20u);
    EXPECT_EQ(gauge[7], 2);
    EXPECT_EQ(word(gauge, 8), (u32)-5);
    EXPECT_EQ(word(gauge, 12), 3u);
    v.ivs = 1u << 31;
    EXPECT_EQ(Sent(sys, [&] { BattleController_EmitUpdateHPGauge(sys, ctx, 0); })[7], 1) << "named: its own";

    v.volatileStatus = 1u << 21, v.moveEffects.transformedGender = 0, v.moveEffects.transformedPersonality = 0x1234;
    v.personality = 0x9999;
    const std::vector<u8> faint = Sent(sys, [&] { BattleController_EmitPlayFaintingSequence(sys, ctx, 0); });
    ASSERT_EQ(faint.size(), 48u);
    EXPECT_EQ(faint[1], 0);
    EXPECT_EQ(word(faint, 4), 0x1234u);
    EXPECT_EQ(faint[10], 1) << "transformed";
    EXPECT_EQ(faint[12 + 8], 0) << "its appearance entry's gender";
    EXPECT_EQ(word(faint, 12 + 20), 0x1234u);
    v.volatileStatus = 0;

    ctx->partySlot[1] = 3, ctx->partySlot[2] = 4;
    const std::vector<u8> lead = Sent(sys, [&] { BattleController_EmitLeadVrenMessage(sys, ctx, 0); });
    EXPECT_EQ(lead, (std::vector<u8>{BTLIO_LEAD_VREN_MESSAGE, 0, 0, 0, ctx->partySlot[0], 3, 0, 0}));
    ctx->partySlot[1] = 0, ctx->partySlot[2] = 0;
  });
}

// The party gauge's balls in the owner's party order: an egg is skipped
// and the members after it move up, an order entry past the party reads
// as empty, and only as many entries as members are walked; 1 HP and no
// status, 3 with one, 2 no HP.
TEST_F(BattlerMenuPayloads, ThePartyGaugeSkipsEggsAndEntriesPastTheParty) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = FourMembers(sys);
    ASSERT_EQ(Party_GetCurrentCount(party), 4);
    struct Case {
      u8 order[6];
      u8 balls[6];
    } const cases[] = {
        {{0, 1, 2, 3, 4, 5}, {1, 3, 2, 0, 0, 0}},
        {{9, 0, 1, 2, 3, 5}, {1, 3, 0, 0, 0, 0}},  // four entries walked, the first empty
        {{3, 2, 0, 1, 4, 5}, {2, 3, 1, 0, 0, 0}},
    };
    for (const Case &c : cases) {
      std::memcpy(ctx->partyOrder[0], c.order, 6);
      const std::vector<u8> gauge = Sent(sys, [&] { BattleController_EmitShowPartyGauge(sys, 0); });
      std::vector<u8> want{BTLIO_SHOW_PARTY_GAUGE, 0};
      want.insert(want.end(), c.balls, c.balls + 6);
      EXPECT_EQ(gauge, want) << (int)c.order[0];
    }
  });
}

// Outside a recorded link battle the forfeit and result commands carry no
// recorded inputs; the result carries the battle's result mask.
TEST_F(BattlerMenuPayloads, TheForfeitAndResultCarryNoInputsOutsideARecordedLink) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    sys->recordedCount[0] = 3;
    const u32 kept = sys->resultMask;
    sys->resultMask = 2;
    const std::vector<u8> forfeit = Sent(sys, [&] { BattleController_EmitForfeitMessage(sys); });
    const std::vector<u8> result = Sent(sys, [&] { BattleController_EmitSubmitResult(sys); });
    sys->resultMask = kept, sys->recordedCount[0] = 0;
    std::vector<u8> want(32, 0);
    want[0] = BTLIO_FORFEIT_MESSAGE;
    EXPECT_EQ(forfeit, want);
    want.assign(36, 0);
    want[0] = BTLIO_SUBMIT_RESULT, want[4] = 2;
    EXPECT_EQ(result, want);
  });
}

// The move and effect animations' request: the move's power from its
// record unless the context overrides it, the weather none while an
// ability cancels it, the attacker's substitute and transformed marks,
// every battler's looks and effect masks; the restore and refresh carry
// only the looks; without a context the request has the move, battlers,
// effect and terrain alone.
TEST_F(BattlerMenuPayloads, TheAnimationsCarryTheMoveTheWeatherAndTheLooks) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    auto word = [](const std::vector<u8> &p, u32 at) { return (u32)(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | p[at + 3] << 24); };
    constexpr u32 kMove = 33;
    const u8 keptPower = ctx->ai.moveTable[kMove].power;
    ctx->ai.moveTable[kMove].power = 40;
    ctx->attacker = 0, ctx->defender = 1, ctx->damage = 12, ctx->scriptParam = 3, ctx->fieldFlags = 0x3 | 0x100;
    BattleVren &a = ctx->battlers[0];
    a.friendship = 70, a.volatileStatus = 1u << 24, a.moveEffectsMask = 0x80;
    ctx->battlers[1].species = 30, ctx->battlers[1].personality = 0xABCD;
    const u32 keptAbility = a.ability;
    struct Case {
      u32 movePower, ability;
      u16 power;
      u32 weather;
    } const cases[] = {{0, 0, 40, 0x3}, {90, 0, 90, 0x3}, {0, 13, 40, 0}, {0, 76, 40, 0}};
    for (const Case &c : cases) {
      ctx->movePower = c.movePower, a.ability = (u8)c.ability;
      const std::vector<u8> p = Sent(sys, [&] { BattleController_EmitPlayMoveAnimation(sys, ctx, kMove); });
      ASSERT_EQ(p.size(), 88u);
      EXPECT_EQ(p[0], BTLIO_MOVE_ANIMATION);
      EXPECT_EQ(Half(p, 2), kMove);
      EXPECT_EQ(word(p, 4), 12u);
      EXPECT_EQ(Half(p, 8), c.power) << c.movePower;
      EXPECT_EQ(Half(p, 10), 3u);
      EXPECT_EQ(Half(p, 12), 70u);
      EXPECT_EQ(Half(p, 14), 1u) << "behind a substitute";
      EXPECT_EQ(word(p, 16), c.weather) << c.ability;
      EXPECT_EQ(Half(p, 20), 0u);
      EXPECT_EQ(Half(p, 22), 1u);
      EXPECT_EQ(Half(p, 24 + 2), 30u) << "battler 1's species";
      EXPECT_EQ(word(p, 24 + 20 + 4), 0xABCDu);
      EXPECT_EQ(word(p, 60), 0x80u);
      EXPECT_EQ(word(p, 76), 0u);
      EXPECT_EQ(word(p, 84), BattleSystem_GetTerrain(sys));
    }
    ctx->movePower = 0, a.ability = (u8)keptAbility;

    const std::vector<u8> effect = Sent(sys, [&] { BattleController_EmitPlayStatusEffect(sys, ctx, 1, 9); });
    EXPECT_EQ(std::vector<u8>(effect.begin() + 20, effect.begin() + 24), (std::vector<u8>{1, 0, 1, 0}));
    EXPECT_EQ(word(effect, 76), 1u);
    EXPECT_EQ(word(effect, 80), 9u);

    for (u8 command : {(u8)BTLIO_RESTORE_SPRITE, (u8)BTLIO_REFRESH_SPRITE}) {
      const std::vector<u8> looks = Sent(sys, [&] {
        command == BTLIO_RESTORE_SPRITE ? BattleController_EmitRestoreSprite(sys, ctx, 0)
                                        : BattleController_EmitRefreshSprite(sys, ctx, 0);
      });
      ASSERT_EQ(looks.size(), 88u);
      std::vector<u8> want(88, 0);
      want[0] = command;
      std::copy(looks.begin() + 24, looks.begin() + 60, want.begin() + 24);
      EXPECT_EQ(looks, want) << (int)command << ": nothing but the looks";
      EXPECT_EQ(Half(looks, 24 + 2), 30u);
    }

    u8 bare[88];
    std::memset(bare, 0xEE, sizeof bare);
    BattleController_SetMoveAnimation(sys, nullptr, (MoveAnimation *)bare, 1, 7, 2, 3, 5);
    std::vector<u8> want(88, 0);
    want[0] = BTLIO_MOVE_ANIMATION, want[2] = 5, want[20] = 2, want[22] = 3, want[76] = 1, want[80] = 7;
    want[84] = (u8)BattleSystem_GetTerrain(sys);
    EXPECT_EQ(std::vector<u8>(bare, bare + 88), want);
    ctx->ai.moveTable[kMove].power = keptPower;
    a.volatileStatus = 0, a.moveEffectsMask = 0, ctx->fieldFlags = 0;
  });
}

// The refreshed gauge is the health box's first 20 bytes; the weather form
// carries the form and the looks a transformed battler shows.
TEST_F(BattlerMenuPayloads, TheRefreshedGaugeAndTheWeatherFormCarryWhatTheyShow) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    v.curHP = 9, v.maxHP = 21;
    const std::vector<u8> box = Sent(sys, [&] { BattleController_EmitSlideHealthBoxIn(sys, ctx, 0, 8); });
    const std::vector<u8> gauge = Sent(sys, [&] { BattleController_EmitRefreshHPGauge(sys, ctx, 0); });
    ASSERT_EQ(gauge.size(), 20u);
    EXPECT_EQ(gauge[0], BTLIO_REFRESH_HP_GAUGE);
    EXPECT_EQ(std::vector<u8>(gauge.begin() + 1, gauge.end()), std::vector<u8>(box.begin() + 1, box.begin() + 20));
    const u16 at = sys->clientWriteIndex;
    BattleController_EmitRefreshHPGauge(sys, ctx, 3);
    EXPECT_EQ(sys->clientWriteIndex, at) << "a battler the single battle doesn't have";

    v.species = 351, v.formShiny = 2 | 0x20, v.genders = 1, v.personality = 0x55;
    v.volatileStatus = 1u << 21, v.moveEffects.transformedGender = 0, v.moveEffects.transformedPersonality = 0x77;
    const std::vector<u8> form = Sent(sys, [&] { BattleController_EmitChangeWeatherForm(sys, 0); });
    v.volatileStatus = 0;
    EXPECT_EQ(form, (std::vector<u8>{BTLIO_CHANGE_WEATHER_FORM, 2, 351 & 0xFF, 351 >> 8, 0, 1, 0, 0, 0x77, 0, 0, 0}));
  });
}

// The link's wait notice is sent only in a recorded link battle; the run's
// line always, to battler 0, with a bit for each battler that chose to run.
TEST_F(BattlerMenuPayloads, TheLinkWaitGoesOnlyToARecordedLinkAndTheRunNamesWhoRan) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u16 at = sys->clientWriteIndex;
    BattleController_EmitPrintLinkWaitMessage(sys, 0);
    EXPECT_EQ(sys->clientWriteIndex, at) << "no link: nothing sent";
    const u32 kept = ctx->actions[0].state;
    ctx->actions[0].state = BCS_FLEE_COMMAND, ctx->actions[1].state = 0;
    const std::vector<u8> run = Sent(sys, [&] { BattleController_EmitEscapeMessage(sys, ctx); });
    ctx->actions[0].state = kept;
    std::vector<u8> want(32, 0);
    want[0] = BTLIO_ESCAPE_MESSAGE, want[1] = 1;
    EXPECT_EQ(run, want);
  });
}

// A menu task that waits: the case reads its request, then ends it.
static void Held(SysTask *, void *) {}

// Each menu's request holds what its payload carried: the command menu
// shows no experience for a member without HP whatever was sent; the
// target menu copies only the battle's battlers; the bag gets its records
// with an empty party list; the party menu answers for the battler named,
// unless the battle has none such; the yes/no value is cut to 16 bits.
// A battler whose kind has no task for a menu has it done at once.
TEST_F(BattlerMenuPayloads, EachMenusRequestHoldsWhatItsPayloadCarried) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattlerData *data = sys->battlers[0];
    const BattlerData kept = *data;
    data->commandSelectionTask = data->moveSelectTask = data->targetSelectTask = Held;
    data->bagMenuTask = data->partyMenuTask = data->yesNoMenuTask = Held;
    // The request the command started, taken off the task list.
    auto run = [&](const std::vector<u8> &payload) -> void * {
      std::memset(data->commandBuffer, 0, sizeof data->commandBuffer);
      std::memcpy(data->commandBuffer, payload.data(), payload.size());
      BattleSystem_ExecuteBattlerCommand(sys, data);
      EXPECT_EQ(data->commandBuffer[0], 0) << "the buffer is free at once";
      SysTaskManager *man = gSystem.mainTaskMgr;
      for (SysTask *t = man->sentinel.next; t != &man->sentinel; t = t->next)
        if (t->callback == Held) {
          void *r = t->param;
          SysTask_Done(t);
          return r;
        }
      ADD_FAILURE() << "no task for command " << (int)payload[0];
      return nullptr;
    };

    auto *command = (CommandSelectionRequest *)run({BTLIO_COMMAND_MENU, 3, 10, 20, 30, 40, 50, 60,  // exp
                                                    1, 2, 3, 2, 0, 1,                           // own balls
                                                    1, 1, 3, 0, 0, 0,                           // the foe's
                                                    33, 0, 0x10, 1, 0, 0, 0, 0,                 // moves
                                                    35, 9, 0, 0, 35, 40, 0, 0,                  // PP, max PP
                                                    44, 0, 0x2C, 1, 3, 6});
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->battleSystem, sys);
    EXPECT_EQ(command->healthBox, BattlerData_GetHealthBox(data));
    EXPECT_EQ(command->commandId, BTLIO_COMMAND_MENU);
    EXPECT_EQ(command->partySlot, 3);
    EXPECT_EQ(std::vector<u8>(command->expPercent, command->expPercent + 6), (std::vector<u8>{10, 0, 30, 0, 50, 60}));
    EXPECT_EQ(command->opponentBallStatus[2], 3);
    EXPECT_EQ(command->moves[1], 0x110);
    EXPECT_EQ(command->pp[1], 9);
    EXPECT_EQ(command->maxPP[1], 40);
    EXPECT_EQ(command->hp, 44);
    EXPECT_EQ(command->maxHP, 300);
    EXPECT_EQ(command->conditionKind, 3);
    EXPECT_EQ(command->disabledBattlers, 6);
    EXPECT_EQ(command->battlerType, data->battlerType);
    Heap_Free(command);

    auto *move = (MoveSelectRequest *)run({BTLIO_MOVE_MENU, 2, 0x0A, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->invalidMoves, 0x0A);
    EXPECT_EQ(move->moves[3], 4);
    EXPECT_EQ(move->pp[0], 5);
    EXPECT_EQ(move->maxPP[3], 12);
    EXPECT_EQ(move->partySlot, 2);
    Heap_Free(move);

    std::vector<u8> target = {BTLIO_TARGET_MENU, 1, 0, 2};
    for (u8 b = 0; b < 4; b++) target.insert(target.end(), {b, 4, 1, 0, (u8)(10 + b), 0, 50, 0});
    auto *targets = (TargetSelectRequest *)run(target);
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->range, 512);
    EXPECT_EQ(targets->lastChooser, 1);
    EXPECT_EQ(targets->entries[1].hp, 11);
    EXPECT_EQ(targets->entries[1].maxHP, 50);
    EXPECT_EQ(targets->entries[2].hp, 0) << "a single battle has two battlers";
    Heap_Free(targets);

    std::vector<u8> bag(36, 0);
    bag[0] = BTLIO_BAG_MENU, bag[1] = 1, bag[3] = 1, bag[4] = 2, bag[9] = 5, bag[33] = 3;
    auto *bagRequest = (BagMenuRequest *)run(bag);
    ASSERT_NE(bagRequest, nullptr);
    EXPECT_EQ(bagRequest->bothOpponentsPresent, 1);
    EXPECT_EQ(bagRequest->opponentBehindSubstitute, 1);
    EXPECT_EQ(bagRequest->partyOrder[1], 5);
    EXPECT_EQ(bagRequest->itemBlockTurns[1], 3);
    ASSERT_NE(bagRequest->record, nullptr);
    EXPECT_EQ(bagRequest->record->partySlots[0], 2);
    ASSERT_NE(bagRequest->record->party, nullptr);
    ASSERT_NE(bagRequest->record->party->party, nullptr);
    EXPECT_EQ(Party_GetCurrentCount(bagRequest->record->party->party), 0u);
    BagMenuRequest_FreeRecord(bagRequest);
    Heap_Free(bagRequest);

    for (const auto &[named, answers] : {std::pair<u8, u8>{1, 1}, {9, 0}}) {
      auto *party = (PartyMenuRequest *)run({BTLIO_SHOW_PARTY_MENU, named, 2, 6, 1, 2, 3, 4});
      ASSERT_NE(party, nullptr);
      EXPECT_EQ(party->battler, answers) << (int)named;
      EXPECT_EQ(party->listMode, 2);
      EXPECT_EQ(party->partnerChoice, 6);
      EXPECT_EQ(party->partySlots[3], 4);
      Heap_Free(party);
    }

    auto *yesNo = (YesNoMenuRequest *)run({BTLIO_YES_NO_MENU, 5, 0x64, 3, 0x45, 0x23, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_NE(yesNo, nullptr);
    EXPECT_EQ(yesNo->menuType, 5);
    EXPECT_EQ(yesNo->promptMessage, 868u);
    EXPECT_EQ(yesNo->param, 0x2345);
    EXPECT_EQ(yesNo->param2, -1);
    Heap_Free(yesNo);

    data->yesNoMenuTask = nullptr;
    const u16 at = sys->serverWriteIndex;
    data->commandBuffer[0] = BTLIO_YES_NO_MENU;
    BattleSystem_ExecuteBattlerCommand(sys, data);
    const u8 *frame = sys->serverMessages + at;
    EXPECT_EQ(frame[0], BTL_MSG_COMMAND_DONE) << "no task: done at once";
    EXPECT_EQ(frame[BATTLE_MSG_HEADER], BTLIO_YES_NO_MENU);
    sys->serverReadIndex = sys->serverWriteIndex;
    *data = kept;
  });
}

// With no room left in the battle heap for a menu's request, each of the
// six menus is done at once with one line: the battle is not left waiting.
TEST_F(BattlerMenuPayloads, AMenuWithNoRoomForItsRequestIsDoneAtOnce) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattlerData *data = sys->battlers[0];
    std::vector<void *> taken;
    for (u32 size = 1u << 20; size >= 4; size /= 2)
      while (void *p = Heap_Alloc(HEAP_BATTLE, size)) taken.push_back(p);
    for (u8 command = BTLIO_COMMAND_MENU; command <= BTLIO_YES_NO_MENU; command++) {
      const u16 at = sys->serverWriteIndex;
      std::memset(data->commandBuffer, 0, sizeof data->commandBuffer);
      data->commandBuffer[0] = command;
      testing::internal::CaptureStderr();
      BattleSystem_ExecuteBattlerCommand(sys, data);
      const std::string err = testing::internal::GetCapturedStderr();
      const u8 *frame = sys->serverMessages + at;
      EXPECT_EQ(frame[0], BTL_MSG_COMMAND_DONE) << (int)command;
      EXPECT_EQ(frame[BATTLE_MSG_HEADER], command);
      sys->serverReadIndex = sys->serverWriteIndex;
      const std::string line = "command " + std::to_string(command) + ": no room for its menu: done at once";
      const size_t found = err.find(line);
      EXPECT_NE(found, std::string::npos) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    for (void *p : taken) Heap_Free(p);
  });
}

// The command menu's payload: the own party's experience and balls in its
// order (an egg skipped, the members after it moving up), none of the
// experience in a link, safari, facility or park battle; the foe's balls;
// the battler's moves with their PP and maximum; HP whose low 16 bits are
// 0 read as none; the absent battlers and those that can't choose.
TEST_F(BattlerMenuPayloads, TheCommandMenuCarriesThePartyTheFoesBallsAndTheBattlersState) {
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = FourMembers(sys);
    // The lead a quarter of the way to its next level.
    Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
    const u32 base = Voskel_GetSpeciesBaseExpAt(fkit::kSpeciesMixed, 5);
    const u32 span = Voskel_GetSpeciesBaseExpAt(fkit::kSpeciesMixed, 6) - base, exp = base + span / 4;
    Voskel_SetValue(lead, VOSKEL_VALUE_EXPERIENCE, &exp);
    const u8 quarter = (u8)(span / 4 * 100 / span);
    for (u8 i = 0; i < 6; i++) ctx->partyOrder[0][i] = i;

    BattleVren &v = ctx->battlers[0];
    v.moves[0] = 33, v.moves[1] = 0x110, v.pp[0] = 35, v.pp[1] = 9, v.ppUps[0] = 0;
    v.curHP = 0x10000, v.maxHP = 300, v.status = 0;
    ctx->absentMask = 0x04;
    ctx->battlers[1].volatileStatus = 0x400000;  // recharging: no choice
    u8 payload[COMMAND_SELECTION_DATA_BYTES];
    std::memset(payload, 0xAA, sizeof payload);
    CommandSelectionData_New(sys, ctx, payload, 0, 2);
    EXPECT_EQ(payload[0], BTLIO_COMMAND_MENU);
    EXPECT_EQ(payload[1], 2);
    EXPECT_EQ(std::vector<u8>(payload + 2, payload + 8), (std::vector<u8>{quarter, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<u8>(payload + 8, payload + 14), (std::vector<u8>{1, 3, 2, 0, 0, 0}));
    EXPECT_EQ(std::vector<u8>(payload + 14, payload + 20), (std::vector<u8>{1, 0, 0, 0, 0, 0})) << "the wild foe";
    EXPECT_EQ(payload[20] | payload[21] << 8, 33);
    EXPECT_EQ(payload[22] | payload[23] << 8, 0x110);
    EXPECT_EQ(payload[29], 9);
    EXPECT_EQ(payload[32], MoveTable_CalcMaxPP(33, 0));
    EXPECT_EQ(payload[36] | payload[37] << 8, 0) << "HP's low 16 bits";
    EXPECT_EQ(payload[38] | payload[39] << 8, 300);
    EXPECT_EQ(payload[40], 2) << "read as no HP";
    EXPECT_EQ(payload[41], 0x04 | 0x02) << "absent, and recharging";
    EXPECT_EQ(payload[42], 0) << "the rest zero";

    v.curHP = 7, v.status = 8;
    ctx->absentMask = 0, ctx->battlers[1].volatileStatus = 0;
    const u32 keptType = sys->battleType;
    for (u32 type : {(u32)BT_LINK, (u32)BT_SAFARI, (u32)(BT_FACILITY | BT_TRAINER), (u32)BT_PARK}) {
      sys->battleType = type;
      CommandSelectionData_New(sys, ctx, payload, 0, 0);
      EXPECT_EQ(payload[2], 0) << "no experience in type " << type;
      EXPECT_EQ(payload[8], 1) << type;
      EXPECT_EQ(payload[40], 3) << "HP and a status";
      EXPECT_EQ(payload[41], 0);
    }
    sys->battleType = keptType;
  });
}

// Against two trainers the command menu shows each foe's party, three
// balls each, the first from the foe of type 3 and the rest from type 5;
// a player's creature of a double battle shows the side's one party.
TEST_F(BattlerMenuPayloads, AgainstTwoFoesTheCommandMenuShowsBothPartiesThreeBallsEach) {
  InDoubleBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ASSERT_EQ(BattleSystem_GetMaxBattlers(sys), 4);
    const u32 keptType = sys->battleType;
    sys->battleType = BT_TRAINER | BT_DOUBLE | BT_TWO_FOES;
    const u32 first = BattleSystem_GetBattlerOfType(sys, 3), second = BattleSystem_GetBattlerOfType(sys, 5);
    const u32 none = 0;
    Voskel_SetValue(Party_GetVoskelBySlotIndex(BattleSystem_GetParty(sys, second), 0), VOSKEL_VALUE_CURRENT_HP, &none);
    u8 payload[COMMAND_SELECTION_DATA_BYTES];
    CommandSelectionData_New(sys, ctx, payload, 2, 1);
    std::vector<u8> want(6, 0);
    const u32 counts[2] = {(u32)BattleSystem_GetPartyCount(sys, first), (u32)BattleSystem_GetPartyCount(sys, second)};
    for (u32 i = 0; i < counts[0] && i < 3; i++) want[i] = 1;
    for (u32 i = 0; i < counts[1] && i < 3; i++) want[3 + i] = i == 0 ? 2 : 1;
    ASSERT_GT(counts[0], 0u);
    ASSERT_GT(counts[1], 0u);
    EXPECT_EQ(std::vector<u8>(payload + 14, payload + 20), want);
    EXPECT_EQ(std::vector<u8>(payload + 8, payload + 10), (std::vector<u8>{1, 1})) << "the side's two creatures";
    sys->battleType = keptType;
  });
}

}  // namespace f_battler_menu_payloads_test
