// A wild battle whole, from the kit's grass patch back to the field: the
// encounter the walk meets, the battle process with its view and entry
// sequence, the player's choices on the view's pages, the ball on turn 3
// and the caught creature in the party afterwards.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "battle_seed_pin.h"
#include "btl_server_support.h"
#include "btl_view_log.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "name_entry_driver.h"
#include "m2/brightness.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/field_encount.h"
#include "m2/field_player.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}

// The exit fade's answer, wrapped for the battle cases.
extern bool gFadeSet;
extern BOOL gFading;

namespace QZ_NS {
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
extern u32 gBtlvPageOpened[6];
} // namespace QZ_NS

namespace btl_wild_battle_test {

using namespace QZ_NS;

enum : u32 {
  P_SPECIES = 5,
  P_ABILITY = 10,
  P_STATUS = 157,
  P_HP = 160,
  P_MAX_HP = 161,
  P_DEFENSE = 163,
  P_SP_DEFENSE = 166,
  BALL = 625,        // the kit's ball, of no multiplier of its own
  COMMAND_PAGE = 0,
  MOVE_PAGE = 1,
  BAG_PAGE = 4,
  FIGHT = 1,
  ITEMS = 2,
};

class WildBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    if (!std::filesystem::exists("a/1/2/7")) UseKitArchive("a/1/2/7");
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(&sys_));
    QJL_ArcToolFree(ed->encounterArc);
    ed->encounterArc = QJL_ArcSysCreateFileHandle(127, GAMESYS_HEAP);
    PassPower_Init();
    QJL_TextRndInit(0);
    m2test::StartMusicStack();
    m2test::gQuietRing = true;
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    m2test::gPin = false;
    m2test::gQuietRing = false;
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
  // Zone 0 with the player on the grass patch's west end (8, 20), facing east.
  Field *EnterOnThePatch() {
    FieldMapControl_LoadZone(&sys_, 0);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = 0;
    request.direction = 3;
    request.pos = {(8 << 16) + (8 << 12), 0, (20 << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  s32 X() {
    s32 x, y, z;
    FieldPlayer_GetGPos(Field_GetPlayer(GSYS_GetField(&sys_)), &x, &y, &z);
    return x;
  }
  // One tile in the direction, the generator pinned; false once an event took over.
  bool StepTo(u32 key, s32 toX) {
    for (int f = 0; f < 60; f++) {
      m2test::HoldKeys(key);
      GCTX_HIDUpdate();
      PortGame_PinLC();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
      if (X() == toX) break;
    }
    m2test::HoldKeys(0);
    for (int f = 0; f < 40; f++) {
      GCTX_HIDUpdate();
      PortGame_PinLC();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
    }
    return true;
  }
  // Back and forth along the patch until the wild battle call starts.
  WildBattleCallWork *WalkUntilBattle() {
    s32 x = X(), dx = 1;
    for (int step = 0; step < 40; step++) {
      if (x + dx < 8 || x + dx > 11) dx = -dx;
      x += dx;
      if (StepTo(dx > 0 ? KEY_RIGHT : KEY_LEFT, x)) continue;
      for (GameEvent *e = GSYS_GetNowEvent(&sys_); e; e = e->returnEvent)
        if (e->callback == EventWildBattleCall_Callback) return (WildBattleCallWork *)e->work;
      return nullptr;
    }
    return nullptr;
  }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  static void Answer(u32 page, std::initializer_list<s32> answers) {
    for (s32 a : answers) gBtlvPageAnswers[page][gBtlvPageAnswerCount[page]++] = a;
  }
  // What the player presses or touches this frame, by the pages opened so
  // far; A every other frame otherwise, for the messages. Turn 1: A on the
  // command page (the cursor starts on fight), then on the move page right
  // until its raise is surely over, then A: the second move. Turn 2: A for
  // fight, then a touch on the second move's tile and no key. Turn 3's
  // command is queued meanwhile.
  struct Script {
    u32 keys;
    int x, y;
  };
  Script Input(int frame) {
    const u32 commands = gBtlvPageOpened[COMMAND_PAGE], movePages = gBtlvPageOpened[MOVE_PAGE];
    const bool beat = frame % 2 != 0;
    if (movePages == 0 || movePages != commands) return {beat ? (u32)KEY_A : 0u, -1, 0};
    if (movePageFrame_[movePages] < 0) movePageFrame_[movePages] = frame;
    if (movePages == 2) {
      if (!gBtlvPageAnswerCount[COMMAND_PAGE]) Answer(COMMAND_PAGE, {ITEMS});
      return {0, beat ? 192 : -1, 32};
    }
    if (frame - movePageFrame_[1] < 40) return {beat ? (u32)KEY_RIGHT : 0u, -1, 0};
    return {beat ? (u32)KEY_A : 0u, -1, 0};
  }
  int movePageFrame_[3] = {-1, -1, -1};  // the frame each move page opened
};

// The walk meets species 292 at level 8 (the grass walk's case works it
// out). The foe is paralysed and has 400 of 999 HP, so the lead's two hits
// leave it standing; the lead (species 1 at level 10) is made sturdy. On
// turns 1 and 2 the player fights with the second move, picked on the
// lower screen's pages by keys, then by a touch; on turn 3 it throws the
// kit's ball. By hand, the capture value is (3 x 999 - 2 x HP) x
// 255 / (3 x 999), at least 186 with the foe at full HP, times 1.5 for the
// paralysis: past the sure line of 255, so the ball shakes three times and
// catches without a roll (with no creature caught yet, no critical throw).
TEST_F(WildBattle, FromTheGrassTwoFightsWithTheSecondMoveAndABallThatCatches) {
  Field *field = EnterOnThePatch();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  {
    PartyVsk *lead = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
    Set(lead, P_ABILITY, 3);  // an ability that sets no encounter flag
    VoskParty_SetMove(lead, 280, 0);
    VoskParty_SetMove(lead, 281, 1);
    for (u32 p : {P_MAX_HP, P_HP, P_DEFENSE, P_SP_DEFENSE}) Set(lead, p, 999);
    VoskParty_AddVsk(party, lead);
    QJL_HeapFree(lead);
  }
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  VoskParty_SetupMetData(VoskParty_GetVsk(party, 0), 0, GetGameDataPlayerInfo(gd), 0, 0);
  WildBattleCallWork *w = WalkUntilBattle();
  ASSERT_NE(w, nullptr) << "a wild battle call within 40 steps";
  ASSERT_EQ(VoskParty_GetVskCount(w->setup->parties[1]), 1u);
  PartyVsk *foe = VoskParty_GetVsk(w->setup->parties[1], 0);
  ASSERT_EQ(VoskParty_GetParam(foe, P_SPECIES, nullptr), 292u);
  Set(foe, P_STATUS, 1);  // paralysed
  Set(foe, P_ABILITY, 200);  // the kit's Intimidate
  Set(foe, P_MAX_HP, 999);
  Set(foe, P_HP, 400);
  Answer(BAG_PAGE, {BALL});
  // The catch's registration screen: the index's graphics, form chains and
  // footprints; the script's A presses carry it to its question's yes.
  for (const char *a : {"a/1/5/7", "a/0/9/7", "a/1/6/5", "a/2/2/9"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  m2test::gPinned = {7, 0x5D588B656C078965ull, 0x269EC3ull};
  m2test::gPin = true;
  gBtlClientLogLength = 0;
  gBtlvCallCount = 0;
  m2test::View() = {};
  m2test::View().on = true;
  int frames = 0;
  auto frame = [&](u32 keys, int x, int y) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    BrightnessController_Update();  // the frame's step, as the game's loop runs it
    QJL_VBlankUpdate();
    frames++;
  };
  // The nickname entry after the catch takes the name as it comes.
  m2test::NameEntryDriver nickname{[&](u32 keys) { frame(keys, -1, 0); },
                                [&] { return m2test::NameEntryUnder(sys_.procMgr); }};
  while (GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames) {
    if (nickname.find()) {
      if (!nickname.Finish()) break;
      continue;
    }
    const Script s = Input(frames);
    frame(s.keys, s.x, s.y);
  }
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  const m2test::ViewLog seen = m2test::View();
  m2test::View() = {};
  ASSERT_LT(frames, m2test::kBattleFrames);

  // The entry, up to the first command page: the window hidden, the foe's
  // appearance (its position effect, the encounter message, its gauge), the
  // player's send-out (its two effects, its message, its gauge), then the
  // foe's Intimidate in its window at view 1 lowering the lead's attack, and the
  // question's text printed at once for the command page.
  struct Call {
    std::string name;
    u32 a;
    bool operator==(const Call &o) const { return name == o.name && a == o.a; }
  };
  std::vector<Call> entry;
  for (u32 i = 0; i < gBtlvCallCount && i < 256; i++) {
    if (std::string(gBtlvCalls[i]) == "BtlvScd_StartCommandSelect") break;
    entry.push_back({gBtlvCalls[i], gBtlvCallArgs[i][0]});
  }
  const std::vector<Call> kEntry{{"BtlvScu_StartMsgWinHide", 0}, {"BtlvEffect_StartPos", 1},
                                 {"BtlvScu_StartMsg", 80},       {"BtlvScu_ShowGauge", 1},
                                 {"BtlvScu_StartMsgWinHide", 0}, {"BtlvEffect_Start", 562},
                                 {"BtlvEffect_Start", 564},      {"BtlvScu_StartMsg", 80},
                                 {"BtlvScu_StartMsgWinHide", 0}, {"BtlvScu_ShowGauge", 0},
                                 {"BtlvScu_StartAbilityWinShow", 1}, {"BtlvEffect_StartPos", 0},
                                 {"BtlvScu_StartMsg", 80},       {"BtlvScu_StartAbilityWinHide", 1},
                                 {"BtlvScu_PrintMsgAtOnce", 0}};
  ASSERT_EQ(entry.size(), kEntry.size());
  for (u32 i = 0; i < entry.size(); i++) EXPECT_TRUE(entry[i] == kEntry[i]) << i << ": " << entry[i].name;
  // Intimidate: inside the foe's window (above), the stat-down effect plays
  // at the lead's position.
  EXPECT_NE(std::find(seen.seen.begin(), seen.seen.end(), "pos 0 610"), seen.seen.end());
  // The encounter message is the standard file's wild one, 1, naming the foe.
  ASSERT_FALSE(seen.printed.empty());
  EXPECT_EQ(seen.printed[0], u"M1");
  EXPECT_NE(std::find(seen.seen.begin(), seen.seen.end(), "msg 1 12 0 0"), seen.seen.end());
  // The foe's announcement reaches the window in its wild variant (move 165
  // x 3 + 1 of the move file; the kit's wild creature has no name).
  EXPECT_NE(std::find(seen.printed.begin(), seen.printed.end(), u"U496 "), seen.printed.end());
  // The player's, too: move 281 x 3 in its own variant, on turns 1 and 2.
  EXPECT_EQ(std::count(seen.printed.begin(), seen.printed.end(), u"U843 "), 2);

  // Per turn, the player's moves and the balls thrown, as the server sent them.
  std::vector<std::vector<u32>> moves(1), balls(1);
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    if (c.cmd == SVCMD_SELECT_ACTION) moves.emplace_back(), balls.emplace_back();
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size())) {
      if (q.cmd == 89 && q.args.size() == 2 && q.args[0] == 0) moves.back().push_back(q.args[1]);
      if (q.cmd == 70) balls.back() = q.args;
    }
  }
  ASSERT_EQ(moves.size(), 4u) << "three turns";
  EXPECT_EQ(moves[1], std::vector<u32>{281}) << "turn 1: the second move";
  EXPECT_EQ(moves[2], std::vector<u32>{281}) << "turn 2";
  EXPECT_TRUE(moves[3].empty()) << "turn 3: the ball instead";
  EXPECT_EQ(balls[3], (std::vector<u32>{1, 3, 1, 1, 0, BALL})) << "at position 1: three shakes, caught, new, not critical";

  // The field again, the caught creature in the party.
  ASSERT_EQ(VoskParty_GetVskCount(party), 2u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), P_SPECIES, nullptr), 292u);
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

} // namespace btl_wild_battle_test
