// The player's client closing a battle: each exit command fed to a real
// client as the server sends it, the view's messages, trainer lines,
// effects and music seen at the view's seam in the order they start.
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "hid_frames.h"
#include "m2/btl_setup.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/vsk_data.h"
#include "btl_view_log.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/btl_string.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/pass_power.h"
#include "m2/qms_data.h"
#include "m2/save_control.h"

using namespace QZ_NS;


// The view operations the player's client calls, wrapped for every battle
// case: each is logged, then the real one runs; the questions answer as the
// case scripted.
namespace btl_client_exit_test {

// Drops the line while the log is off, so the wraps can stay linked in for cases that don't watch
// the view. Wraps that log do so before they call the real function, which gives the order of
// starts: a call made from inside another one is listed after its caller.
void See(const std::string &line) {
  if (m2test::View().on) m2test::View().seen.push_back(line);
}
std::string N(s64 v) { return std::to_string(v); }
std::string Param(const Btlv_StringParam *p) { return m2test::ViewParam(p); }

extern "C" {
void __real__ZN3kav20BtlvCore_StartMsgStdEPNS_8BtlvCoreEtPKi(BtlvCore *, u16, const s32 *);
// The linker's wrap option sends calls of the mangled name to the __wrap_ function and lets
// __real_ reach the original. The parameter types are part of the mangled name, so a changed
// signature needs both names here rewritten.
void __wrap__ZN3kav20BtlvCore_StartMsgStdEPNS_8BtlvCoreEtPKi(BtlvCore *core, u16 id, const s32 *args) {
  // Two arguments are read whatever the message uses, so args must hold at least two values. Id 58
  // with arguments 0 and 240 becomes "msg 58 0 240".
  See("msg " + N(id) + " " + N(args[0]) + " " + N(args[1]));
  // The count is above zero just while the real call runs, so whatever that call reaches can tell
  // it is inside a standard message. A count rather than a flag survives nesting.
  m2test::View().inStdMsg++;
  __real__ZN3kav20BtlvCore_StartMsgStdEPNS_8BtlvCoreEtPKi(core, id, args);
  m2test::View().inStdMsg--;
}
BOOL __real__ZN3kav24BtlvCore_StartMsgTrainerEPNS_8BtlvCoreEjj(BtlvCore *, u32, u32);
BOOL __wrap__ZN3kav24BtlvCore_StartMsgTrainerEPNS_8BtlvCoreEjj(BtlvCore *core, u32 trainer, u32 kind) {
  See("line " + N(trainer) + " " + N(kind));
  // The real call runs even when the case scripts the answer, so its effects on the view stay. Its
  // return value is used only with the log off.
  const BOOL shown = __real__ZN3kav24BtlvCore_StartMsgTrainerEPNS_8BtlvCoreEjj(core, trainer, kind);
  return m2test::View().on ? m2test::View().trainerLine : shown;
}
void __real__ZN3kav19BtlvCore_CopyMsgStrEPNS_8BtlvCoreEPKNS_10QJL_StrBufE(BtlvCore *, const QJL_StrBuf *);
void __wrap__ZN3kav19BtlvCore_CopyMsgStrEPNS_8BtlvCoreEPKNS_10QJL_StrBufE(BtlvCore *core, const QJL_StrBuf *s) {
  // The text is taken by its length, so no terminator is relied on.
  See("copy " + std::string(s->chars, s->chars + s->length));
  __real__ZN3kav19BtlvCore_CopyMsgStrEPNS_8BtlvCoreEPKNS_10QJL_StrBufE(core, s);
}
void __real__ZN3kav21BtlvCore_StartMadeMsgEPNS_8BtlvCoreE(BtlvCore *);
void __wrap__ZN3kav21BtlvCore_StartMadeMsgEPNS_8BtlvCoreE(BtlvCore *core) {
  See("made");
  __real__ZN3kav21BtlvCore_StartMadeMsgEPNS_8BtlvCoreE(core);
}
void __real__ZN3kav16BtlvEffect_StartEj(u32);
void __wrap__ZN3kav16BtlvEffect_StartEj(u32 effect) {
  // This second log gets the effect whether or not the view log is on.
  m2test::EffectStarted("BtlvEffect_Start", effect);
  See("effect " + N(effect));
  __real__ZN3kav16BtlvEffect_StartEj(effect);
}
void __real__ZN3kav21BtlvEffect_SetTrainerEjjiii(u32, u32, s32, s32, s32);
void __wrap__ZN3kav21BtlvEffect_SetTrainerEjjiii(u32 trainerClass, u32 slot, s32 x, s32 y, s32 z) {
  // A place is named only when the sprite is put somewhere of its own.
  const bool placed = x != 0 || y != 0 || z != 0;
  // One nonzero coordinate is enough to name all three: class 4 in slot 9 at 0, 0, 0 gives
  // "trainer 4 9", while 0, 0, 5 adds " at 0 0 5".
  See("trainer " + N(trainerClass) + " " + N(slot) + (placed ? " at " + N(x) + " " + N(y) + " " + N(z) : ""));
  __real__ZN3kav21BtlvEffect_SetTrainerEjjiii(trainerClass, slot, x, y, z);
}
BOOL __real__ZN3kav14QJL_SndBGMPlayEtt(u16, u16);
BOOL __wrap__ZN3kav14QJL_SndBGMPlayEtt(u16 seq, u16 mask) {
  See("bgm " + N(seq));
  return __real__ZN3kav14QJL_SndBGMPlayEtt(seq, mask);
}
void __real__ZN3kav17QJL_SndBGMFadeOutEt(u16);
void __wrap__ZN3kav17QJL_SndBGMFadeOutEt(u16 frames) {
  // QJL_FadeSet's wrap uses the same first word. This line has one number after it and that one
  // has four, so an expected "fade 30" can't match the other.
  See("fade " + N(frames));
  __real__ZN3kav17QJL_SndBGMFadeOutEt(frames);
}

void __real__ZN3kav25BtlvCore_StartMsgCallbackEPNS_8BtlvCoreEPKNS_16Btlv_StringParamEPFjjE(BtlvCore *,
                                                                                          const Btlv_StringParam *,
                                                                                          u32 (*)(u32));
void __wrap__ZN3kav25BtlvCore_StartMsgCallbackEPNS_8BtlvCoreEPKNS_16Btlv_StringParamEPFjjE(BtlvCore *core,
                                                                                          const Btlv_StringParam *p,
                                                                                          u32 (*callback)(u32)) {
  // The callback is told by its address. Any function other than the forget sound's is logged as "
  // callback", so a case can tell which one went with the message but not name a third.
  See("str " + Param(p) + " wait " + N(p->wait) +
      (callback == BattleClient_ForgetMoveSECallback ? " forget sound" : " callback"));
  __real__ZN3kav25BtlvCore_StartMsgCallbackEPNS_8BtlvCoreEPKNS_16Btlv_StringParamEPFjjE(core, p, callback);
}
void __real__ZN3kav18BtlvCore_ShowYesNoEPNS_8BtlvCoreEPKNS_16Btlv_StringParamES4_i(BtlvCore *,
                                                                                  const Btlv_StringParam *,
                                                                                  const Btlv_StringParam *, BOOL);
void __wrap__ZN3kav18BtlvCore_ShowYesNoEPNS_8BtlvCoreEPKNS_16Btlv_StringParamES4_i(BtlvCore *core,
                                                                                  const Btlv_StringParam *a,
                                                                                  const Btlv_StringParam *b,
                                                                                  BOOL cancel) {
  // The cancel flag goes on to the real call but isn't logged, so no case here notices a change of
  // it.
  See("yesno " + Param(a) + " / " + Param(b));
  __real__ZN3kav18BtlvCore_ShowYesNoEPNS_8BtlvCoreEPKNS_16Btlv_StringParamES4_i(core, a, b, cancel);
}
BOOL __real__ZN3kav18BtlvCore_PollYesNoEPNS_8BtlvCoreEPh(BtlvCore *, u8 *);
BOOL __wrap__ZN3kav18BtlvCore_PollYesNoEPNS_8BtlvCoreEPh(BtlvCore *core, u8 *answer) {
  m2test::ViewLog &v = m2test::View();
  // With the log on, the real poll is skipped and the question is answered on the first poll.
  // Answers are taken from the front of the queue, one for each question, and an empty queue
  // answers 1. In the forget dialogue 0 leads on to the forget screen and 1 to the question about
  // giving the move up.
  if (!v.on) return __real__ZN3kav18BtlvCore_PollYesNoEPNS_8BtlvCoreEPh(core, answer);
  *answer = v.answers.empty() ? 1 : v.answers.front();
  if (!v.answers.empty()) v.answers.pop_front();
  See("answer " + N(*answer));
  return TRUE;
}
void __real__ZN3kav30BtlvCore_StartForgetMoveSelectEPNS_8BtlvCoreEjj(BtlvCore *, u32, u32);
void __wrap__ZN3kav30BtlvCore_StartForgetMoveSelectEPNS_8BtlvCoreEjj(BtlvCore *core, u32 cursor, u32 move) {
  See("forget " + N(cursor) + " " + N(move));
  __real__ZN3kav30BtlvCore_StartForgetMoveSelectEPNS_8BtlvCoreEjj(core, cursor, move);
}
BOOL __real__ZN3kav29BtlvCore_WaitForgetMoveSelectEPNS_8BtlvCoreEPh(BtlvCore *, u8 *);
BOOL __wrap__ZN3kav29BtlvCore_WaitForgetMoveSelectEPNS_8BtlvCoreEPh(BtlvCore *core, u8 *slot) {
  m2test::ViewLog &v = m2test::View();
  // The scripted slot replaces the real wait, so the screen's own key handling doesn't decide
  // anything. Slots run from 0 to 3. An empty queue gives 4, which the client takes as leaving the
  // screen without a choice.
  if (!v.on) return __real__ZN3kav29BtlvCore_WaitForgetMoveSelectEPNS_8BtlvCoreEPh(core, slot);
  *slot = v.forgetSlots.empty() ? 4 : v.forgetSlots.front();
  if (!v.forgetSlots.empty()) v.forgetSlots.pop_front();
  See("slot " + N(*slot));
  return TRUE;
}
void __real__ZN3kav23BtlvCore_StartPosEffectEPNS_8BtlvCoreEjj(BtlvCore *, u32, u32);
void __wrap__ZN3kav23BtlvCore_StartPosEffectEPNS_8BtlvCoreEjj(BtlvCore *core, u32 view, u32 effect) {
  See("poseffect " + N(view) + " " + N(effect));
  __real__ZN3kav23BtlvCore_StartPosEffectEPNS_8BtlvCoreEjj(core, view, effect);
}
void __real__ZN3kav24BtlvCore_StartLevelUpWinEPNS_8BtlvCoreEPNS_10BattleVrenEPKt(BtlvCore *, BattleVren *,
                                                                                const u16 *);
void __wrap__ZN3kav24BtlvCore_StartLevelUpWinEPNS_8BtlvCoreEPNS_10BattleVrenEPKt(BtlvCore *core, BattleVren *v,
                                                                                const u16 *g) {
  // Just the first two values of the array are logged, the new level and the gain in hp, as in
  // "levelup 21 hp+3". The others reach the window unchecked.
  See("levelup " + N(g[0]) + " hp+" + N(g[1]));
  __real__ZN3kav24BtlvCore_StartLevelUpWinEPNS_8BtlvCoreEPNS_10BattleVrenEPKt(core, v, g);
}
void __real__ZN3kav23BtlvEffect_CalcGaugeExpEjjPNS_10BattleVrenE(u32, u32, BattleVren *);
void __wrap__ZN3kav23BtlvEffect_CalcGaugeExpEjjPNS_10BattleVrenE(u32 view, u32 exp, BattleVren *v) {
  // Both gauge wraps begin with "gauge" and the view position, so one prefix search finds them in
  // order. A number at the end is a part fill, "to level" a fill up to the next level.
  See("gauge " + N(view) + " " + N(exp));
  __real__ZN3kav23BtlvEffect_CalcGaugeExpEjjPNS_10BattleVrenE(view, exp, v);
}
void __real__ZN3kav30BtlvEffect_CalcGaugeExpLevelUpEjPNS_10BattleVrenE(u32, BattleVren *);
void __wrap__ZN3kav30BtlvEffect_CalcGaugeExpLevelUpEjPNS_10BattleVrenE(u32 view, BattleVren *v) {
  See("gauge " + N(view) + " to level");
  __real__ZN3kav30BtlvEffect_CalcGaugeExpLevelUpEjPNS_10BattleVrenE(view, v);
}
BOOL __real__ZN3kav26BtlvEffect_CheckGaugeExistEj(u32);
BOOL __wrap__ZN3kav26BtlvEffect_CheckGaugeExistEj(u32 view) {
  // The case decides whether a gauge stands. With the log on the real check isn't called, so the
  // client can be led down either path without a gauge being set up.
  return m2test::View().on ? m2test::View().gauge : __real__ZN3kav26BtlvEffect_CheckGaugeExistEj(view);
}
// The entry's upper-screen unit and effect system.
void __real__ZN3kav26BtlString_FormatStdMsgArgsEPNS_10QJL_StrBufEjPKi(QJL_StrBuf *, u32, const s32 *);
void __wrap__ZN3kav26BtlString_FormatStdMsgArgsEPNS_10QJL_StrBufEjPKi(QJL_StrBuf *out, u32 id, const s32 *args) {
  // This goes to a field of its own and not to the list, and it is written even with the log off.
  // Each call replaces the last text, so the field holds the latest message formatted. Three
  // arguments are read, one more than for the message start.
  m2test::View().formatted = N(id) + " " + N(args[0]) + " " + N(args[1]) + " " + N(args[2]);
  __real__ZN3kav26BtlString_FormatStdMsgArgsEPNS_10QJL_StrBufEjPKi(out, id, args);
}
// The sprite and position-effect lines come from the upper screen's wraps
// (btlv_scu_test.cpp), which feed this log too.
void __real__ZN3kav23BtlvEffect_AddBallGaugeEPKNS_16BtlvScuBallGaugeE(const BtlvScuBallGauge *);
void __wrap__ZN3kav23BtlvEffect_AddBallGaugeEPKNS_16BtlvScuBallGaugeE(const BtlvScuBallGauge *r) {
  // The side comes first, then one number for each entry of ballState in its stored order.
  std::string line = "balls " + N(r->side);
  for (u8 b : r->ballState) line += " " + N(b);
  See(line);
  __real__ZN3kav23BtlvEffect_AddBallGaugeEPKNS_16BtlvScuBallGaugeE(r);
}
void __real__ZN3kav23BtlvEffect_DelBallGaugeEj(u32);
void __wrap__ZN3kav23BtlvEffect_DelBallGaugeEj(u32 side) {
  See("noballs " + N(side));
  __real__ZN3kav23BtlvEffect_DelBallGaugeEj(side);
}
void __real__ZN3kav11QJL_FadeSetEjiii(u32, s32, s32, s32);
void __wrap__ZN3kav11QJL_FadeSetEjiii(u32 mode, s32 from, s32 to, s32 speed) {
  See("fade " + N(mode) + " " + N(from) + " " + N(to) + " " + N(speed));
  __real__ZN3kav11QJL_FadeSetEjiii(mode, from, to, speed);
}
} // extern "C"

// The money has to stay above what a loss costs, which the loss case asserts before it relies on
// it.
enum : u32 { WIN_BGM = 912, PLAYER_MONEY = 5000 };

using Seen = std::vector<std::string>;

// Feeds one exit command at a time to a player's client and compares the view's log with the
// expected lines. The battle type, the flags, the prize and the trainers are read from the shared
// setup and work, so a case sets those first, then calls Run.
class ClientExit : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    gd_ = StartGameData();
    setup_->gameData = gd_;
    KeyDataSave_SetMoney(getKeyDataBlkAddress(GameData_GetSaveControl(gd_)), PLAYER_MONEY);
    setup_->winBgm = WIN_BGM;
    // The player's party, the server's copy the lost money reads: levels 20 and 35.
    Add(0, 0, 1, 20, {40, 20, 20, 20, 20, 20}, 40);
    // This creature has no hp left but the higher level, so the expected loss holds only if
    // fainted members count too.
    Add(1, 6, 1, 35, {40, 20, 20, 20, 20, 20}, 0);
    AddBattleVrenToParty(&work_->serverCon.parties[0], work_->serverCon.vrens[0]);
    AddBattleVrenToParty(&work_->serverCon.parties[0], work_->serverCon.vrens[1]);
    AddOwn(0, 1, {40, 20, 20, 20, 20, 20}, 40);
    AddOwn(6, 3, {40, 20, 20, 20, 20, 20}, 40);
    for (u32 c = 1; c < 4; c += 2) {
      work_->trainers[c].trainerId = (u16)(10 + c);
      work_->trainers[c].trainerClass = (u16)(3 + c);
    }
    // Both sentences start empty for each trainer, so a facility trainer falls back to its stored
    // line unless the case fills one in.
    for (BtlTrainerData &t : work_->trainers) QMSData_Clear(&t.winMsg), QMSData_Clear(&t.loseMsg);
    BtlString_Init(work_.get(), 0, &work_->clientCon, 0);
    PassPower_Init();  // as the game starts: no power active
    gFadeSet = true;   // no sound layer runs here to count the fade down
    gFading = FALSE;
    // The log is emptied and switched on as the last step, so nothing done during set-up shows up
    // in a case's lines.
    m2test::View() = {};
    m2test::View().on = true;
  }
  void TearDown() override {
    // Switched off first, so calls made while things are taken down aren't logged.
    m2test::View().on = false;
    gFadeSet = false;
    BtlString_Exit();
    // Emptied ahead of the base's tear-down, which then finds no creatures in this table.
    for (BattleVren *&v : work_->serverCon.vrens) v = nullptr;
    BattleClientCase::TearDown();
    // Freed after the base has torn down, because the setup points to this game data until then.
    GameData_Free(gd_);
  }
  // May be called again between runs. The client of an earlier run is kept, so the new type and
  // flags take effect through the shared setup.
  void Type(u32 type, u32 flags = 0) {
    setup_->battleType = (u8)type;
    setup_->flags = flags;
  }
  // Two opposing trainers: clients 1 and 3 stand on the far side.
  void TwoFoes() {
    // The index is the position and the value the client standing there: positions 0 to 3 go to
    // clients 0 to 3. The last two hold 4, which equals the client count and so is no client's id.
    const u8 clients[6] = {0, 1, 2, 3, 4, 4};
    BtlMain_SetPositions(work_.get(), clients, 4);
  }
  // The exit command as the server sends it (the sender's client id and the
  // result), run to its end on the player's client; what the view saw.
  Seen Run(u32 command, u32 sender, u32 result) {
    // The client is made by the first run and reused by later ones in the same case. What it and
    // the work keep carries over, so a case that needs a fresh start resets it by hand.
    BattleClient *c = clients_.empty() ? MakeClient(0, CLIENT_KIND_PLAYER) : clients_[0];
    // Reset for each run, so a result found afterwards was stored by this run and not by the one
    // before.
    work_->result = BTL_RESULT_UNDECIDED;
    // Two 16-bit values, low byte first: sender 1 with a result r goes out as 1, 0, r, 0.
    Send(c, command, {(u8)sender, (u8)(sender >> 8), (u8)result, (u8)(result >> 8)});
    std::vector<u8> reply;
    // The client is stepped until it replies, and 40 steps bound a sequence that hangs. The check
    // below then fails but doesn't stop the case, so the lines seen so far are still compared.
    for (int frame = 0; frame < 40 && !Replied(c, &reply); frame++) BattleClient_Main(c);
    EXPECT_TRUE(Replied(c, &reply)) << "the sequence ends";
    // This is the whole log since it was last cleared, not just this run's part. A case that runs
    // twice clears it in between unless the first run logged nothing.
    return m2test::View().seen;
  }
  s32 Result() const { return work_->result; }
  GameData *gd_ = nullptr;
};

// Money by hand: 4 times the kit's lost-money row for no badges (what a
// party of level 1 loses) times the highest level of the player's whole
// party, 35, the fainted bench member's.
s32 LostMoney() { return 35 * BtlCalc_GetLostMoney(0, nullptr); }

TEST_F(ClientExit, AWonTrainerBattleBringsTheTrainerInForItsLineThenThePrize) {
  Type(BTL_KIND_TRAINER);
  // The prize and the bonus differ, so swapping them between messages 58 and 59 would show. Both
  // stand for money, and the prize is told first.
  work_->prizeMoney = 240;
  AddBonusMoney(work_.get(), 60);
  EXPECT_EQ(Run(ACMD_EXIT_TRAINER, 0, BTL_RES_WIN),
            (Seen{"bgm 912", "msg 44 1 0", "trainer 4 9", "effect 624", "line 11 1", "msg 58 0 240", "msg 59 0 60"}));
}

TEST_F(ClientExit, TwoTrainersEachStepInAndTheFirstLeavesForTheSecond) {
  Type(BTL_KIND_TRAINER);
  TwoFoes();
  work_->prizeMoney = 0;
  // The wrap returns this in place of the real answer, so the client goes on as if no line had
  // been shown. The "line" entries still appear, since they are logged when the line is asked for.
  m2test::View().trainerLine = FALSE;  // neither has a line: nothing waits for one
  EXPECT_EQ(Run(ACMD_EXIT_TRAINER, 0, BTL_RES_WIN),
            (Seen{"bgm 912", "msg 45 1 3", "trainer 4 9", "effect 624", "line 11 1", "effect 625", "trainer 6 9",
                  "effect 624", "line 13 1"}))
      << "no prize, no bonus: no money line";
}

TEST_F(ClientExit, ALostBattleShowsTheMoneyLostWhenThereIsAny) {
  struct Case {
    u32 command, type, money;
    Seen seen;
  };
  const s32 lost = LostMoney();
  // A loss of zero would leave the money line out, and one at or above the player's money could
  // not be told from losing everything. Either would make the table below prove less than it says.
  ASSERT_GT(lost, 0);
  ASSERT_LT(lost, (s32)PLAYER_MONEY);
  const std::string l = std::to_string(lost);
  // Messages 54 and 57 frame each loss. Between them comes 56 for a trainer battle or 55 for a
  // wild one, and with no money the middle line is missing.
  for (const Case &c : {
           Case{ACMD_EXIT_TRAINER, BTL_KIND_TRAINER, PLAYER_MONEY, {"msg 54 0 0", "msg 56 0 " + l, "msg 57 0 0"}},
           Case{ACMD_EXIT_TRAINER, BTL_KIND_TRAINER, 0, {"msg 54 0 0", "msg 57 0 0"}},
           Case{ACMD_EXIT_WILD_LOSE, BTL_KIND_WILD, PLAYER_MONEY, {"msg 54 0 0", "msg 55 0 " + l, "msg 57 0 0"}},
           Case{ACMD_EXIT_WILD_LOSE, BTL_KIND_WILD, 0, {"msg 54 0 0", "msg 57 0 0"}},
       }) {
    Type(c.type);
    KeyDataSave_SetMoney(getKeyDataBlkAddress(GameData_GetSaveControl(gd_)), c.money);
    // The cases share one work, so what an earlier run left in the flags is cleared before the
    // next.
    work_->flags = 0;
    m2test::View().seen.clear();
    EXPECT_EQ(Run(c.command, 0, BTL_RES_LOSE), c.seen) << "command " << c.command << ", money " << c.money;
  }
}

TEST_F(ClientExit, TheResultIsTurnedForAReportFromTheOtherSide) {
  Type(BTL_KIND_TRAINER);
  work_->prizeMoney = 100;
  EXPECT_EQ(Run(ACMD_EXIT_TRAINER, 1, BTL_RES_LOSE).at(1), "msg 44 1 0") << "the foe lost: the player won";
  EXPECT_EQ(GetBattleResultForClient(clients_[0]), (u32)BTL_RES_WIN);
  // The command is sent without running its sequence, as the result is worked out from the command
  // itself. Sender 2 is on the player's side, so the win isn't turned.
  Send(clients_[0], ACMD_EXIT_TRAINER, {2, 0, BTL_RES_WIN, 0});
  EXPECT_EQ(GetBattleResultForClient(clients_[0]), (u32)BTL_RES_WIN) << "an ally's report stands";
  Send(clients_[0], ACMD_EXIT_TRAINER, {1, 0, BTL_RES_DRAW, 0});
  EXPECT_EQ(GetBattleResultForClient(clients_[0]), (u32)BTL_RES_DRAW) << "a draw is nobody's";
}

TEST_F(ClientExit, ALossWithTheNoSceneFlagEndsAtOnce) {
  Type(BTL_KIND_TRAINER, EXIT_TYPE_NO_LOSS_SCENE);
  // The player has money here, so without the flag this loss would show messages 54, 56 and 57.
  EXPECT_EQ(Run(ACMD_EXIT_TRAINER, 0, BTL_RES_LOSE), Seen{});
}

TEST_F(ClientExit, AWildWinShowsOnlyTheBonusAndNotUnderFlag512) {
  Type(BTL_KIND_WILD);
  EXPECT_EQ(Run(ACMD_EXIT_WILD_WIN, 0, BTL_RES_WIN), Seen{}) << "no bonus";
  AddBonusMoney(work_.get(), 75);
  // No clearing is needed before this run, since the one above logged nothing.
  EXPECT_EQ(Run(ACMD_EXIT_WILD_WIN, 0, BTL_RES_WIN), (Seen{"msg 59 0 75"}));
  m2test::View().seen.clear();
  Type(BTL_KIND_WILD, EXIT_TYPE_NO_BONUS);
  // The bonus of 75 is still in place, so the flag alone keeps message 59 away.
  EXPECT_EQ(Run(ACMD_EXIT_WILD_WIN, 0, BTL_RES_WIN), Seen{});
}

TEST_F(ClientExit, AFacilityTrainerSaysItsOwnSentenceElseItsStoredLine) {
  Type(BTL_KIND_FACILITY);
  // The losing sentence is filled for a case the player wins: the trainer speaks from its own
  // side, for which the battle is lost.
  QMSData_InitWithSentence(&work_->trainers[1].loseMsg, 0, 1);
  // The expected text comes from the same sentence data, so the case doesn't depend on the
  // wording. The buffer is this case's to free, after the text is copied out.
  QJL_StrBuf *own = QMSData_ToString(&work_->trainers[1].loseMsg, 0);
  const std::string sentence(own->chars, own->chars + own->length);
  QJL_StrBufFree(own);
  ASSERT_FALSE(sentence.empty());
  EXPECT_EQ(Run(ACMD_EXIT_FACILITY, 0, BTL_RES_WIN),
            (Seen{"bgm 912", "trainer 4 9", "effect 624", "copy " + sentence, "made"}));
  EXPECT_EQ(Result(), BTL_RES_WIN) << "stored in the main module";

  // An empty sentence falls back to trainer 11's stored line for a win
  // (the kit's line 11 x 3 - 1); a trainer with neither says nothing.
  QMSData_Clear(&work_->trainers[1].loseMsg);
  m2test::View().seen.clear();
  EXPECT_EQ(Run(ACMD_EXIT_FACILITY, 0, BTL_RES_WIN), (Seen{"bgm 912", "trainer 4 9", "effect 624", "copy L32", "made"}));
  // With the id at 0 and the sentence still empty there is nothing to say, yet the music and the
  // trainer's entrance stay.
  work_->trainers[1].trainerId = 0;
  m2test::View().seen.clear();
  EXPECT_EQ(Run(ACMD_EXIT_FACILITY, 0, BTL_RES_WIN), (Seen{"bgm 912", "trainer 4 9", "effect 624"}));

  m2test::View().seen.clear();
  EXPECT_EQ(Run(ACMD_EXIT_FACILITY, 0, BTL_RES_DRAW), Seen{}) << "a draw shows nothing";
  EXPECT_EQ(Result(), BTL_RES_DRAW);
}

TEST_F(ClientExit, TwoFacilityTrainersEachSayTheirLine) {
  Type(BTL_KIND_FACILITY);
  TwoFoes();
  // No "bgm" line comes first, unlike for a win. Both sentences are empty from the set-up, so each
  // trainer uses its stored line, and effect 625 clears the slot between them.
  EXPECT_EQ(Run(ACMD_EXIT_FACILITY, 0, BTL_RES_LOSE),
            (Seen{"trainer 4 9", "effect 624", "copy L31", "made", "effect 625", "trainer 6 9", "effect 624",
                  "copy L37", "made"}))
      << "each trainer's line for a loss (11 x 3 - 2, 13 x 3 - 2)";
}

TEST_F(ClientExit, ALinkBattleNamesTheOpponentsAndItsMusicByResult) {
  struct Case {
    u32 result;
    bool multi;
    Seen seen;
  };
  Type(BTL_KIND_COMM);
  // The order of the table matters: the second foe and the multi mode, once set, stay for the rows
  // after them, so the rows that expect a single opponent's message come first. Two opponents use
  // the message one above the single one, 49 for 48 and 51 for 50.
  for (const Case &c : {
           Case{BTL_RES_WIN, false, {"msg 48 1 0", "bgm 912"}},
           Case{BTL_RES_LOSE, false, {"msg 50 1 0", "fade 30"}},
           Case{BTL_RES_DRAW, false, {"msg 52 1 0", "fade 30"}},
           Case{BTL_RES_WIN, true, {"msg 49 1 3", "bgm 912"}},
           Case{BTL_RES_LOSE, true, {"msg 51 1 3", "fade 30"}},
           Case{BTL_RES_RUN, false, {}},
       }) {
    if (c.multi) {
      TwoFoes();
      setup_->multiMode = 1;
    }
    m2test::View().seen.clear();
    EXPECT_EQ(Run(ACMD_EXIT_COMM, 0, c.result), c.seen) << "result " << c.result << (c.multi ? " multi" : "");
    EXPECT_EQ(Result(), (s32)c.result);
  }
}

TEST_F(ClientExit, TimeUpShowsItsMessageAndAPlaybackWithoutAViewNothing) {
  // This run also makes the client used below, so it has to come first.
  EXPECT_EQ(Run(ACMD_TIME_UP, 0, 0), (Seen{"msg 183 0 0"}));
  Type(BTL_KIND_TRAINER);
  BattleClient *c = clients_[0];
  u32 step = 0;
  m2test::View().seen.clear();
  // The playback functions are called directly, not through a command. Each reports that it is
  // finished on its first call, and the empty log shows that it did so without touching the view.
  EXPECT_TRUE(BattleClient_RecPlayExitTrainerBattle(c, &step));
  EXPECT_TRUE(BattleClient_RecPlayExitFacilityBattle(c, &step));
  EXPECT_TRUE(BattleClient_RecPlayExitCommBattle(c, &step));
  EXPECT_EQ(m2test::View().seen, Seen{});
}

// Whole battles through the battle process: the player's client ends them
// as the server's exit command says, its closing lines the last shown.
class ClientExitInBattle : public m2test::BattleGameTest {
 protected:
  void TearDown() override {
    m2test::View() = {};
    // Null when a case never called Battle. The setup is freed before the base's tear-down, as it
    // was loaded from the base's game data.
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  // A single battle of the type: the player's creature of species 1 and
  // the foe's of species 3, each at the level and hp given.
  void Battle(u32 type, u32 level, u32 hp, u32 foeLevel, u32 foeHp) {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    // Type, style and parties are set after the load, so the case's own values are the ones that
    // stand.
    setup_->battleType = (u8)type;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    const u32 levels[2] = {level, foeLevel}, hps[2] = {hp, foeHp};
    for (u32 c = 0; c < 2; c++) {
      setup_->parties[c] = VoskParty_Create(0);
      PartyVsk *v = VoskParty_NewVsk(c == 0 ? 1 : 3, (u16)levels[c], 1, 0, 0, 0);
      VoskParty_SetParam(v, 160, &hps[c]);
      VoskParty_AddVsk(setup_->parties[c], v);
      QJL_HeapFree(v);
    }
  }
  Seen Run() {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    m2test::View() = {};
    m2test::View().on = true;
    int frames = 0;
    do {
      // A is down on odd frames and up on even ones, so each odd frame is a new press. Holding it
      // throughout would count as one press and leave later waits standing.
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < 600);
    // The frame count goes up only while the process is still running, so a count below 600 means
    // that it ended by itself.
    QJL_ProcMgrFree(mgr);
    EXPECT_LT(frames, 600) << "the battle ends";
    Seen msgs;
    // Keeps just the standard messages. The effects, gauges and music of the fight are dropped, so
    // the closing lines can be compared directly.
    for (const std::string &line : m2test::View().seen)
      if (line.rfind("msg", 0) == 0) msgs.push_back(line);
    m2test::View() = {};
    return msgs;
  }
  BtlSetup *setup_ = nullptr;
};

TEST_F(ClientExitInBattle, ALostTrainerBattleEndsWithTheMoneyLine) {
  KeyDataSave_SetMoney(getKeyDataBlkAddress(GameData_GetSaveControl(gd_)), PLAYER_MONEY);
  // A level 5 creature with 1 hp against level 60 with 200 makes the loss as good as certain.
  Battle(BTL_KIND_TRAINER, 5, 1, 60, 200);
  const Seen msgs = Run();
  EXPECT_EQ(setup_->result, BTL_RES_LOSE);
  // The lost money by hand: the kit's row for no badges (4 x its
  // multiplier for level 1) times the player's highest level, 5.
  const std::string lost = std::to_string(5 * BtlCalc_GetLostMoney(0, nullptr));
  // Has to stop the case when it fails, because stepping back three from the end of a shorter list
  // is undefined.
  ASSERT_GE(msgs.size(), 3u);
  EXPECT_EQ(Seen(msgs.end() - 3, msgs.end()), (Seen{"msg 54 0 0", "msg 56 0 " + lost, "msg 57 0 0"}));
}

TEST_F(ClientExitInBattle, AWonWildBattleWithoutABonusEndsOnTheExperienceLine) {
  // The levels are turned round here: 30 with 100 hp against 2 with 1 hp.
  Battle(BTL_KIND_WILD, 30, 100, 2, 1);
  const Seen msgs = Run();
  EXPECT_EQ(setup_->result, BTL_RES_WIN);
  ASSERT_FALSE(msgs.empty());
  // The kit's lead counts as traded (another trainer id): message 43.
  EXPECT_EQ(msgs.back().rfind("msg 43 0 ", 0), 0u) << "the experience is the last line: a wild win without a bonus "
                                                      "adds none";
}

} // namespace btl_client_exit_test
