// One side of a pair whose players battle in the colosseum, everything on
// the game system's own field process over the host's wireless manager and
// link: both enter the union room as the game does, the child talks to the
// parent's figure and offers a two-player battle from the rule menu, the
// parent accepts, the union command warps both into the colosseum, where
// they gather, step onto the two standing spots, get ready and choose their
// teams in the party list; the colosseum's battle fights the linked battle
// (both players press A every other frame), shows its result, and the room
// opens again; the sound library plays the music and its fades. The parent
// then walks onto an exit spot and says yes to leaving, the child follows
// as it sees it leave, and the colosseum's end warps both back into the
// union room. Each side tells every turn's HP losses as its client was
// sent them, the winner, the result screen it showed, and where it came
// back. Run by tests/pair/run_pair.sh (case "union_colosseum_battle").

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "btl_kit_party.h"
#include "kit_field_process.h"
#include "m2_text.h"
#include "net_pair_side.h"
#include "pair_battle_log.h"
#include "real_radio.h"
#include "sound_system_fixture.h"
#include "union_pair.h"
#include "sim7/wmsp.h"
#include "m2/battle_proc.h"
#include "m2/brightness.h"
#include "m2/btl_main.h"
#include "m2/colosseum.h"
#include "m2/event_mapchange.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/union_actor.h"
#include "m2/union_main.h"
#include "m2/union_situ.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace net_pair_colosseum_test {

using namespace QZ_NS;
using namespace m2pair;

// A whole battle's messages and waits, on a loaded machine too.
constexpr int kWaitMs = 150000;
constexpr u32 kFrames = 200000;
constexpr u16 kColosseumZone = 150;
enum : u8 {
  STEP_ROOM = 0,
  STEP_ASKING = 5,
  STEP_ASKED = 6,
  STEP_MENU = 7,
  STEP_OFFERED = 9,
  STEP_RULES = 10,
  STEP_WARP = 15,
  STEP_WALK = 42,
  STEP_SEAT = 43,
  STEP_QUIT = 49,
  STEP_END = 50,
};
struct Tile {
  s32 x, z;
};
// The kit's colosseum: machine m warps onto (5 + m, 9); the standing spots
// are (10, 10) and (12, 10), the exit spots (4-8, 15). Each machine's way
// onto its spot and, once it has stepped off it (left from the first, right
// from the second), onto an exit spot, crossing neither the other's way nor
// the other spot.
const std::vector<Tile> kToSpot[2] = {{{5, 10}, {10, 10}}, {{12, 9}, {12, 10}}};
const std::vector<Tile> kToExit[2] = {{{9, 15}, {8, 15}}, {{13, 9}, {7, 9}, {7, 15}}};

class NetPairColosseumBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    for (const char *a : m2test::kKitBattleArchives)
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    // The room's figures, windows and fonts, the rules, the battle's view
    // and screens, the party list's graphics.
    for (const char *a : {"a/0/8/8", "a/0/2/3", "a/0/0/5", "a/1/0/6", "a/0/1/1", "a/0/6/5", "a/0/6/6", "a/0/7/5",
                          "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    for (const char *a : {"a/1/7/8", "a/1/8/5", "a/2/8/7"})
      if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
    UseBagScreens();
    if (!m2test::WriteWaitIconArchive()) Fail("no wait icon archive");
    QVL_PersonalInit(0);
    PassPower_Init();
    QJL_FadeCreate(0);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    vosk_list_test::gRealList = true;
    gd_ = GSYS_GetGameData(&sys_);
    // The parent's kit lead against the child's one slow creature at
    // level 3.
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_InitCore(party, PARTY_SLOTS);
    if (IsParent()) {
      m2test::GiveKitBattleParty(gd_);
    } else {
      PartyVsk *c = VoskParty_NewVsk(3, 3, OwnTrainerId(), 0, 100, 0);
      VoskParty_SetMove(c, 281, 0);
      for (u32 slot = 1; slot < 4; slot++) VoskParty_SetMove(c, 0, slot);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
    NameUnionTrainer(gd_);
    m2test::StartBeaconSearchServices(&sys_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    // The game plays its music, fanfares and fades: the sound library runs.
    m2test::StartSoundLibrary();
    AwaitOtherSide(kWaitMs);
    comm_ = GSYS_GetGameCommSystem(&sys_);
  }
  void TearDown() override {
    vosk_list_test::gRealList = false;
    KitFieldProcess::TearDown();
  }
  // One frame of the main loop: the keys, the layer, the radio, the game
  // system with its events, processes and communication, the screens.
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    BrightnessController_Update();
    QJL_VBlankUpdate();
    QJL_SndUpdate();
    FrameWait();
    frames_++;
  }
  // The keys held through one field frame (two of the main loop), then let go.
  void Press(u32 keys) {
    Frame(keys);
    Frame(keys);
    Frame();
    Frame();
  }
  template <class F> void Until(const char *what, F done, u32 keys = 0) {
    const auto start = std::chrono::steady_clock::now();
    for (u32 n = 0; !done(); n++) {
      if (n >= kFrames || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs)) {
        const UnionSituation *s = W() ? &W()->situ : nullptr;
        Fail(std::string("no ") + what + " within " + std::to_string(n) + " frames" +
             (s ? " (step " + std::to_string(s->step) + ", phase " + std::to_string(s->phase) + ", sequence " +
                      std::to_string(s->seq) + ", command " + std::to_string(W()->command.command) + ", zone " +
                      std::to_string(GSYS_GetField(&sys_) ? GSYS_GetField(&sys_)->zoneId : 9999) + ")"
                : std::string()));
      }
      Frame(keys && n % 8 < 2 ? keys : 0u);
    }
  }
  UnionWork *W() { return (UnionWork *)GameCommSys_GetWork(comm_); }
  bool At(u8 step) { return W() && W()->situ.step == step && W()->situ.phase == UNION_PHASE_RUN; }
  // The room's field is up, no event runs.
  bool FieldIdle(u16 zone) {
    Field *f = GSYS_GetField(&sys_);
    return f && f->zoneId == zone && Field_CheckMapLoadFinished(f) && !GSYS_CheckNowEvent(&sys_);
  }
  FieldActor *Player() { return FieldPlayer_GetActor(Field_GetPlayer(GSYS_GetField(&sys_))); }
  // Walks the player by keys through the tiles, each one row or column on
  // from the one before.
  void Walk(const std::vector<Tile> &path) {
    for (const Tile &t : path) {
      if (!GSYS_GetField(&sys_) || !At(STEP_WALK)) Fail("the walk was cut short at step " + std::to_string(W()->situ.step));
      const bool alongX = GetGPosX(Player()) != t.x;
      const auto at = [&] { return alongX ? GetGPosX(Player()) : GetGPosZ(Player()); };
      const s32 to = alongX ? t.x : t.z;
      for (u32 n = 0; at() != to; n++) {
        if (n > 2000)
          Fail("the player does not reach (" + std::to_string(t.x) + ", " + std::to_string(t.z) + ") from (" +
               std::to_string(GetGPosX(Player())) + ", " + std::to_string(GetGPosZ(Player())) + "), step " +
               std::to_string(W()->situ.step));
        Frame(alongX ? (at() < to ? KEY_RIGHT : KEY_LEFT) : (at() < to ? KEY_DOWN : KEY_UP));
      }
      for (int i = 0; i < 40; i++) Frame();  // the step ends
    }
  }
  VoskListWork *List() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VOSKLIST_PROC_FUNCTIONS.main && p->work) return (VoskListWork *)p->work;
    return nullptr;
  }
  void EnterRoom();
  void Meet();
  void ChooseTeam();
  void Side();
  GameData *gd_ = nullptr;
  GameCommSys *comm_ = nullptr;
  u32 frames_ = 0;
};

// From the kit's field into the union room through the game's warp, which
// boots the room's communication.
void NetPairColosseumBattle::EnterRoom() {
  Field *f = Enter();
  if (!f) Fail("the field does not open");
  GSYS_SetNowEvent(&sys_, EventUnionRoomWarp_Create(&sys_, f));
  Until("the union room", [&] { return FieldIdle(UNION_ROOM_ZONE) && At(STEP_ROOM); });
  Say("walks about the union room");
}

// The child stands before the parent's figure and talks to it; an ask that
// a loaded machine lets run out is asked again.
void NetPairColosseumBattle::Meet() {
  Until("other side's figure", [&] { return UnionOther(W()) != nullptr; });
  if (IsParent()) return;
  for (int attempt = 0;; attempt++) {
    const UnionBeaconEntry *e = UnionOther(W());
    if (!e) Fail("the other side's entry went");
    const u32 id = UnionOneself_GetActorId(e, 0);
    Until("the other side's figure walking in", [&] { return UnionOneself_CanTalkTo(W(), id); });
    Field *field = GSYS_GetField(&sys_);
    FieldActor *figure = FindFieldActor(Field_GetActorSystem(field), id);
    if (!figure) Fail("no figure");
    StandBefore(field, figure);
    Press(KEY_A);
    Until("the ask", [&] { return W()->situ.step == STEP_ASKING || At(STEP_MENU); });
    Until("the main menu", [&] {
      return (At(STEP_MENU) && W()->situ.seq == 3) || (At(STEP_ROOM) && W()->situ.prevStep == STEP_ASKING);
    }, KEY_A);
    if (At(STEP_MENU)) break;
    if (attempt == 2) Fail("three asks ran out");
    Say("asks again");
  }
  Say("asked and linked as the choosing side");
}

// The party list of the colosseum: the first creature entered, then the
// confirm button; every question answered yes.
void NetPairColosseumBattle::ChooseTeam() {
  Until("the party list", [&] { return List() && List()->seq == 2; });
  for (int i = 0; i < 20; i++) Frame();
  Press(KEY_A);
  Until("the creature's menu", [&] { return List()->seq == 6 && List()->menu->taskMenu; });
  for (int i = 0; i < 10; i++) Frame();
  VoskListMenu *m = List()->menu;
  u32 at = 0;
  while (at < m->count && m->ids[at] != 20) at++;
  if (at == m->count) Fail("the creature's menu has no entry line");
  for (u32 i = 0; i < at; i++) Press(KEY_DOWN);
  Press(KEY_A);
  Until("the entered creature", [&] { return List()->seq == 2; });
  for (int i = 0; i < 10 && List()->cursor != (s32)VOSK_LIST_POS_CONFIRM; i++) Press(KEY_DOWN);
  if (List()->cursor != (s32)VOSK_LIST_POS_CONFIRM) Fail("the cursor does not reach the confirm button");
  Press(KEY_A);
  Until("the list's end", [&] { return List() == nullptr; }, KEY_A);
  Say("entered its first creature in the party list");
}

void NetPairColosseumBattle::Side() {
  EnterRoom();
  Meet();
  // The child picks a two-player battle in the rule menu (the players
  // page, then start on the two-player page: code 4); the parent accepts.
  if (!IsParent()) {
    for (int i = 0; i < 20; i++) Frame();
    Press(KEY_DOWN);  // the rule menu's line
    Press(KEY_A);
    Until("the rule menu", [&] { return At(STEP_RULES) && W()->situ.seq == 2; });
    for (int i = 0; i < 40; i++) Frame();
    Press(KEY_A);  // two players
    Until("the two-player page", [&] { return W()->situ.seq == 2 && W()->situ.stepValue == 1; });
    for (int i = 0; i < 40; i++) Frame();
    for (u32 k : {(u32)KEY_DOWN, (u32)KEY_DOWN, (u32)KEY_DOWN, (u32)KEY_A}) Press(k);
    Until("the offer sent", [&] { return W()->situ.step == 8; });
    if (W()->situ.group.activity != 4) Fail("offered " + std::to_string(W()->situ.group.activity));
    Say("offered battle 4");
  } else {
    Until("being asked", [&] { return At(STEP_ASKED); });
    Until("the battle's offer", [&] { return At(STEP_OFFERED) && W()->situ.seq == 4; }, KEY_A);
    Say("was offered battle " + std::to_string(W()->situ.group.activity));
  }
  Until("the warp", [&] { return W()->situ.step == STEP_WARP; }, KEY_A);
  Until("the colosseum's walk", [&] { return At(STEP_WALK) && FieldIdle(kColosseumZone); });
  const u32 own = QJL_NetGetHandleNetId(NetHandle_GetOwn());
  Say("walks about the colosseum at (" + std::to_string(GetGPosX(Player())) + ", " +
      std::to_string(GetGPosZ(Player())) + ")");
  // Each onto its standing spot: the parent the first, the child the second.
  Walk(kToSpot[own & 1]);
  Until("the claimed spot", [&] { return W()->situ.step > STEP_SEAT && W()->situ.step != STEP_END; });
  Say("stands on spot " + std::to_string(own & 1));
  // The party, the others' readiness, the parties and the positions, the
  // list message, then the battle command.
  Until("the battle list", [&] { return W()->command.command == UNION_CMD_COLOSSEUM; }, KEY_A);
  ChooseTeam();
  KeepBattleQueues(own);
  bool battled = false, resultShown = false;
  u32 shownResult = 99, f = 0;
  Until("the battle's end", [&] {
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) battled = true;
    const UnionBattleListParam *bp = (const UnionBattleListParam *)W()->commandParam;
    if (QJL_Proc *sub = LinkedBattleSubProc(sys_.procMgr);
        sub && sub->funcs.init == CommBtlDemoProc.init && bp && bp->players &&
        bp->players->demoType == BATTLE_DEMO_RESULT_SINGLE) {
      resultShown = true;
      shownResult = bp->players->result;
    }
    Frame(battled ? (f++ % 2 ? (u32)KEY_A : 0u) : 0u);
    return W()->command.command != UNION_CMD_COLOSSEUM && FieldIdle(kColosseumZone);
  });
  BattleClient_SetRecvHook(nullptr);
  if (!battled) Fail("no battle was fought");
  Say("fought the battle as client " + std::to_string(own));
  SayTurnLosses();
  const s32 winner = shownResult == BATTLE_RESULT_WON ? (s32)own : shownResult == BATTLE_RESULT_LOST ? (s32)(own ^ 1) : -1;
  Say("the battle's winner: client " + std::to_string(winner));
  if (resultShown)
    Say(std::string("showed the result screen as the ") + (shownResult == BATTLE_RESULT_WON ? "winner" :
                                                          shownResult == BATTLE_RESULT_LOST ? "loser" : "other"));
  for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
    if (QJL_HeapStatusCheck((HeapID)h)) Fail("heap " + std::to_string(h) + " is left");
  Until("walking about the colosseum again", [&] { return At(STEP_WALK); });
  Say("walks about the colosseum after the battle");
  // The parent walks onto an exit spot and says yes to leaving; the child
  // stays, and its colosseum ends as it sees the other leave.
  if (IsParent()) {
    Walk(kToExit[own & 1]);
    Until("the quit question", [&] { return W()->situ.step == STEP_QUIT; });
    Until("the colosseum's end", [&] { return W()->situ.step == STEP_END; }, KEY_A);
    Say("left the colosseum by its exit");
  } else {
    Until("the colosseum's end", [&] { return W()->situ.step == STEP_END; });
    Say("saw the other leave and left the colosseum");
  }
  Until("the union room again", [&] { return At(STEP_ROOM) && FieldIdle(UNION_ROOM_ZONE); });
  if (W()->colosseum) Fail("the colosseum is left");
  Say("came back to the union room at (" + std::to_string(GetGPosX(Player())) + ", " +
      std::to_string(GetGPosZ(Player())) + ")");
  GameCommSys_ExitReq(comm_);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm_) == 0; });
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairColosseumBattle, DISABLED_Parent) { Side(); }
TEST_F(NetPairColosseumBattle, DISABLED_Child) { Side(); }

}  // namespace net_pair_colosseum_test
