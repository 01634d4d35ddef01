// Actor speech windows and the script's message windows on the kit's zone:
// which talk window and tail each position code takes, the tail's point
// beside the actor turned into the world by the camera, and end to end
// through the script machine: a talk window at the player's text speed
// with its page turned by A, a second message in the same balloon, a
// yes/no menu answered by B, the balloon gone five frames after closing,
// and a list menu's choice read back by the script.
#include <vector>

#include "host/pilot.h"
#include "host/speed.h"
#include "kit_field_fixture.h"
#include "printer_field_fixture.h"

#include "m2/actor_msg_win.h"
#include "m2/bmpwin.h"
#include "m2/event_work.h"
#include "m2/services.h"
#include "m2/field_actor.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/talk_msg_win.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/scrcmd.h"
#include "m2/text_rnd.h"

namespace actor_msg_win_test {

using namespace QZ_NS;

constexpr FX_fx32 kTileFx = 0x10000;

TEST(ActorMsgCodes, EachCodeTakesItsSlotAndFirstTail) {
  struct Case {
    u32 code;
    u16 slot;
    u32 tail;
  } cases[] = {{0, 1, 2}, {1, 0, 0}, {2, 1, 0}, {3, 0, 7}, {4, 1, 5}, {5, 0, 8}, {6, 1, 6}, {7, 0, 0}, {200, 0, 0}};
  for (const Case &c : cases) {
    u16 slot = 9;
    u32 tail = 9;
    ActorMsgWin_GetBalloonTailParams(c.code, &slot, &tail);
    EXPECT_EQ(slot, c.slot) << c.code;
    EXPECT_EQ(tail, c.tail) << c.code;
  }
}

class ActorMessages : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    savedSpeed_ = SIM_UISettingGet("textspeed");
    SIM_UISettingSet("textspeed", 1);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2", "a/0/0/3", "a/0/5/6"}));
    Tick(0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    SIM_UISettingSet("textspeed", savedSpeed_);  // the host's setting outlives the case
    KitFieldTest::TearDown();
  }
  int savedSpeed_ = 0;
  // One field frame with the keys held (two input frames at 30 a second),
  // then the game system's events; TRUE once they have all ended.
  bool Tick(u32 keys) {
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    EXPECT_FALSE(Field_CallRoutines(&sys_, field_));
    return GSYS_GetNowEvent(&sys_) && GSYS_UpdateEvents_game(&sys_);
  }
  u16 Work(u16 index) { return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), index); }
  const TalkMsgWinSlot &Talk(u32 i) const { return printer_->talkSlots[i]; }
};

TEST_F(ActorMessages, TheTailsPointIsTheTablesOffsetTurnedIntoTheWorld) {
  // Looking along -z the view's axes are the world's; from +x the view's
  // right is the world's -z.
  struct Case {
    VEC_Vec camera;
    u32 code;
    VEC_Vec offset;
  } cases[] = {
      {{0, 0, 10 * kTileFx}, 3, {2 * kTileFx, kTileFx, 0}},     // row 0, column 1
      {{0, 0, 10 * kTileFx}, 6, {3 * kTileFx, 2 * kTileFx, 0}},  // row 1, column 2
      {{0, 0, 10 * kTileFx}, 9, {kTileFx, kTileFx, 0}},          // 7 and above: row 0, column 0
      {{10 * kTileFx, 0, 0}, 3, {0, kTileFx, -2 * kTileFx}},
  };
  for (const Case &c : cases) {
    const VEC_Vec up{0, 4096, 0}, target{0, 0, 0}, at{0, 0, 0};
    QJL_G3DCamera *cam = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, 4096, 0x100000, 0, &c.camera, &up, &target,
                                             kFieldHeap);
    VEC_Vec offset{1, 1, 1};
    ActorMsgWin_GetBalloonOffset(&at, &offset, cam, nullptr, c.code);
    EXPECT_NEAR(offset.x, c.offset.x, 16) << c.code;
    EXPECT_NEAR(offset.y, c.offset.y, 16) << c.code;
    EXPECT_NEAR(offset.z, c.offset.z, 16) << c.code;
    QJL_G3DCameraFree(cam);
  }
}

TEST_F(ActorMessages, ByScreenZoneTheTailsPointFollowsWhereTheActorStands) {
  // The kit's camera looks across the map at the player, who stands at
  // (128, 128) on screen; a tile is about 66 pixels across there and a tile
  // up lies on the upper half. The probe is a unit over the actor.
  QJL_G3DCamera *cam = field_->g3dCamera;
  struct Case {
    s32 dx, dy;  // half tiles from the player
    u32 code;    // the code whose fixed entry is the zone's, or 0 for column 3
  } cases[] = {
      {0, 0, 6},   // lower half, x 128: row 1, column 2
      {-1, 0, 4},  // lower half, x about 95: row 1, column 1
      {0, 2, 5},   // upper half, x 128: row 0, column 2
      {3, 2, 0},   // upper half, x about 227: row 0, column 3
  };
  for (u32 i = 0; i < 4; i++) {
    const Case &c = cases[i];
    VEC_Vec p = field_->playerPos;
    p.x += c.dx * kTile / 2;
    p.y += c.dy * kTile / 2;
    VEC_Vec zone{}, fixed{};
    ActorMsgWin_GetBalloonOffset(&p, &zone, cam, nullptr, 0);
    if (c.code) {
      ActorMsgWin_GetBalloonOffset(&p, &fixed, cam, nullptr, c.code);
      EXPECT_EQ(zone.x, fixed.x) << i;
      EXPECT_EQ(zone.y, fixed.y) << i;
      EXPECT_EQ(zone.z, fixed.z) << i;
    } else {
      // Column 3 has no code: its entry (4 tiles right, 1 up) comes back
      // turned, as long as it was.
      EXPECT_NEAR(VEC_Mag(&zone), VEC_Mag(&ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE[0][3]), 512) << i;
    }
  }
}

TEST_F(ActorMessages, AMissingActorOpensNothingAndASecondMessageReusesTheBalloon) {
  FieldScriptSubEvent_ResetAll();
  ScriptWork *work = ScriptWork_Create(kFieldHeap, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{0, 5, 0, 0, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, kFieldHeap);
  VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
  VM *vm = VM_Create(kFieldHeap, &vp);
  QJL_StrBuf *text = QJL_StrBufCreate(8, kFieldHeap);
  QJL_StrBufAppend(text, 'H');
  vm->nativeCallback = nullptr;
  EXPECT_EQ(CallFieldActorMessageDispStrBuf(vm, env, text, 77, 0, 0), 0u);
  EXPECT_EQ(vm->nativeCallback, nullptr);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  for (const TalkMsgWinSlot &t : printer_->talkSlots) EXPECT_EQ(t.balloons, nullptr);

  // The player speaks at code 5: the top window with the right tail.
  EXPECT_EQ(CallFieldActorMessageDispStrBuf(vm, env, text, PLAYER_ACTOR_ID, 5, 0), 1u);
  EXPECT_EQ(vm->nativeCallback, ScriptNative_ActorMsgWinWait);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  EXPECT_EQ(getMapDisplayInfoPtr(env), &printer_->talkSlots[0]);
  EXPECT_EQ(ActorMsgWin_GetPosActual(env), 5);
  EXPECT_EQ(printer_->balloons->windows[0].tail, 8u);
  BmpWin *balloon = TalkMsgWin_GetBmpWin(printer_->balloons, 0);
  for (int i = 0; i < 12; i++) Tick(0);
  ASSERT_TRUE(TalkMsgWin_IsWindowShown(printer_->balloons, 0));
  EXPECT_EQ(CallFieldActorMessageDispStrBuf(vm, env, text, PLAYER_ACTOR_ID, 2, 0), 1u);
  EXPECT_EQ(TalkMsgWin_GetBmpWin(printer_->balloons, 0), balloon);  // printed in place
  EXPECT_EQ(printer_->talkSlots[1].balloons, nullptr);
  // A system message at position 0 after code 5 opens at the top.
  SystemMsgWin_Open(env, 0);
  EXPECT_EQ(BmpWin_GetPosY(MsgBGPrinter_GetInfoSysWinBmpWin((InfoSysWin *)getMapDisplayInfoPtr(env))), 1);
  SystemMsgWin_Close(env);
  MsgBGPrinter_ClearTalkWin(&printer_->talkSlots[0]);
  FieldScriptSubEvent_ResetAll();
  QJL_StrBufFree(text);
  VM_Free(vm);
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
}

TEST_F(ActorMessages, AutoAdvanceFollowsTheScriptAndTheKeyWaitBouncesTheCursor) {
  FieldScriptSubEvent_ResetAll();
  ScriptWork *work = ScriptWork_Create(kFieldHeap, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{0, 5, 0, 0, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, kFieldHeap);
  VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
  VM *vm = VM_Create(kFieldHeap, &vp);
  std::vector<u8> code;
  auto run = [&](VMCmdFunc cmd, std::vector<u8> operands) {
    code = operands;
    code.resize(code.size() + 8);
    vm->scriptData = code.data();
    vm->scriptSize = (u32)code.size();
    VM_LoadScript(vm, code.data());
    vm->nativeCallback = nullptr;
    return cmd(vm, env);
  };
  EXPECT_EQ(run(Scrcmd_Msg_MsgSetAutoscrolls, {1, 0}), 0u);
  EXPECT_EQ(printer_->input.autoMode, 1);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(9));
  FieldScriptSubEventFinishWork fin{&sys_, env, work, 0, 9, 15};
  EXPECT_TRUE(ActorMsgWin_CleanupAutoMode(&fin, &fin.step));
  EXPECT_EQ(printer_->input.autoMode, 0);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(9));
  run(Scrcmd_Msg_MsgSetAutoscrolls, {1, 0});
  run(Scrcmd_Msg_MsgSetAutoscrolls, {0, 0});
  EXPECT_EQ(printer_->input.autoMode, 0);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(9));

  // The key wait: over at once with no window; with a talk window open
  // its cursor bounces until A.
  EXPECT_EQ(run(Scrcmd_Msg_MsgWaitAdvance, {}), 1u);
  EXPECT_EQ(vm->nativeCallback(vm, env), 1);
  QJL_StrBuf *text = QJL_StrBufCreate(8, kFieldHeap);
  QJL_StrBufAppend(text, 'H');
  ASSERT_EQ(CallFieldActorMessageDispStrBuf(vm, env, text, PLAYER_ACTOR_ID, 1, 0), 1u);
  for (int i = 0; i < 12; i++) Tick(0);
  run(Scrcmd_Msg_MsgWaitAdvance, {});
  EXPECT_EQ(vm->nativeCallback(vm, env), 0);
  EXPECT_TRUE(MsgBGCursor_IsShown(&printer_->talkSlots[0].cursor));
  m2test::gSounds.clear();
  Tick(KEY_B);
  EXPECT_EQ(vm->nativeCallback(vm, env), 1);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{MSGBG_SE_ADVANCE}));
  // Closing every window waits for the balloon.
  EXPECT_EQ(run(Scrcmd_Msg_MsgWinCloseAll, {}), 1u);
  int frames = 0;
  while (!vm->nativeCallback(vm, env) && frames < 20) {
    Tick(0);
    frames++;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_ACTOR_MSG));
  QJL_StrBufFree(text);
  VM_Free(vm);
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
}

TEST_F(ActorMessages, AScriptsTalkWindowYesNoAndListRunByKeys) {
  GameEvent *ev = EventScriptCall_Create(&sys_, 2011, nullptr);
  ASSERT_NE(ev, nullptr);
  GSYS_SetNowEvent(&sys_, ev);
  // The balloon opens in the top slot (code 1) and prints at text speed 1.
  int frames = 0;
  while (!TalkMsgWin_IsWindowShown(printer_->balloons, 0) && frames < 40) {
    ASSERT_FALSE(Tick(0));
    frames++;
  }
  ASSERT_LT(frames, 40);
  EXPECT_EQ(Talk(0).balloons, printer_->balloons);
  BmpWin *balloon = TalkMsgWin_GetBmpWin(printer_->balloons, 0);
  EXPECT_EQ(BmpWin_GetBGIndex(balloon), MSGBG_TALK_LAYER);
  EXPECT_EQ(BmpWin_GetPosY(balloon), 1);
  PrintStream *stream = TalkMsgWin_GetPrintStream(printer_->balloons, 0);
  ASSERT_NE(stream, nullptr);
  for (frames = 0; frames < 60 && PrintStream_GetState(stream) != STREAM_WAITING; frames++) ASSERT_FALSE(Tick(0));
  ASSERT_EQ(PrintStream_GetState(stream), STREAM_WAITING);
  for (int i = 0; i < 20; i++) ASSERT_FALSE(Tick(0));  // the page stays until A
  EXPECT_EQ(PrintStream_GetState(stream), STREAM_WAITING);
  EXPECT_TRUE(MsgBGCursor_IsShown(&Talk(0).cursor));
  ASSERT_FALSE(Tick(KEY_A));
  ASSERT_FALSE(Tick(0));
  EXPECT_NE(PrintStream_GetState(stream), STREAM_WAITING);
  // The yes/no menu comes once the text is done.
  for (frames = 0; frames < 60 && gZuraRizorFieldYesNo == 0; frames++) ASSERT_FALSE(Tick(0));
  EXPECT_EQ(gZuraRizorFieldYesNo, 1);
  for (int i = 0; i < 12; i++) ASSERT_FALSE(Tick(0));
  EXPECT_EQ(gZuraRizorFieldYesNo, 3);
  ASSERT_FALSE(Tick(KEY_B));
  EXPECT_EQ(gZuraRizorFieldYesNo, 0);
  // The balloon closes; five frames on it is free.
  int closing = 0;
  while (!TalkMsgWin_IsWindowFree(printer_->balloons, 0) && closing < 20) {
    ASSERT_FALSE(Tick(0));
    closing++;
  }
  EXPECT_LE(closing, 6);
  EXPECT_EQ(Work(0x4020), 1);  // no
  // The list: down once, A; the script reads value 6.
  for (frames = 0; frames < 60 && gZuraRizorList == 0; frames++) ASSERT_FALSE(Tick(0));
  ASSERT_EQ(gZuraRizorList, 1);
  EXPECT_EQ(gZuraRizorListCount, 3);
  for (int i = 0; i < 12; i++) ASSERT_FALSE(Tick(0));
  ASSERT_FALSE(Tick(KEY_DOWN));
  ASSERT_FALSE(Tick(0));
  EXPECT_EQ(gZuraRizorListRow, 1);
  bool ended = false;
  ended = Tick(KEY_A);
  for (frames = 0; frames < 30 && !ended; frames++) ended = Tick(0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(gZuraRizorListResult, 6);
  EXPECT_EQ(Work(0x4021), 6);
}

} // namespace actor_msg_win_test
