// The storage box opened by the PC script command on a game system with the
// kit's creature data: the box's process and work, frames of keys and touch,
// the save's creatures put in and read back, and the box left by its leave
// button at the end.
#pragma once
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "gx/gx_hw.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/fade.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/vstatus.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace m2test {

class Box2ScriptTest : public CreatureGameSystemTest {
 protected:
  // The script variable the PC command answers in.
  static constexpr u16 kVar = 0x8000;

  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the renderer the box prints with
    for (const char *a : {"a/1/1/7", "a/0/0/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/2/5", "a/0/9/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = GSYS_GetGameData(&sys_);
    QuietInput();
    // The event the command runs under stays until the test lets it end.
    parent_ = GameEvent_Create(&sys_, nullptr, HolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void TearDown() override {
    using namespace QZ_NS;
    Leave();
    // The box's end answers in the script's variable: the script goes after.
    release_ = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    release_ = false;
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    QuietInput();
    CreatureGameSystemTest::TearDown();
  }
  // A box left open is left by its leave button.
  virtual void Leave() {
    for (int f = 0; f < 400 && Box(); f++) Frame(f % 2 ? 0u : (u32)QZ_NS::KEY_X);
  }

  void AddParty(u16 species) {
    using namespace QZ_NS;
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x200 + species, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  void Store(u32 box, u32 slot, u16 species) {
    using namespace QZ_NS;
    BoxVsk c;
    QVL_CreateVsk(&c, species, 10, 1, 0, 0x100 + slot);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot, &c));
  }
  u32 Species(u32 box, u32 slot) {
    using namespace QZ_NS;
    return BoxSaveAccessor_GetVskParam(GameData_GetBoxSaveAccessor(gd_), box, slot, BOX2_P_SPECIES, nullptr);
  }
  u32 PartyCount() { return QZ_NS::VoskParty_GetVskCount(QZ_NS::GameData_GetParty(gd_)); }
  u32 PartySpecies(u32 i) {
    using namespace QZ_NS;
    return VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), i), BOX2_P_SPECIES, nullptr);
  }

  // The box's process while it runs.
  QZ_NS::QJL_Proc *Box() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == BOX2_PROC_FUNCTIONS.main) return p;
    return nullptr;
  }
  QZ_NS::Box2SysWork *Work() { return Box() ? (QZ_NS::Box2SysWork *)Box()->work : nullptr; }
  int Step() { return Box() ? Box()->seq : -1; }
  u16 &Var() { return *QZ_NS::ScriptWork_GetLocalWork(work_, kVar); }

  // One frame with these keys newly pressed and the stylus at (x, y) (none
  // when x is negative). The stylus stays down until a frame lifts it,
  // unless liftTouch_ lifts it after each frame; vblank_ runs the V-blank's
  // tasks after each frame.
  virtual void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    HoldKeys(keys);
    TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    if (vblank_) QJL_VBlankUpdate();
    HoldKeys(0);
    if (liftTouch_) {
      TouchAt(-1, 0);
      GCTX_HIDUpdate();
    }
  }
  // Frames until the box stands at `step`, waiting for input; false when it never does.
  bool RunTo(int step, int frames = 400) {
    for (int f = 0; f < frames; f++) {
      if (Step() == step) return true;
      Frame();
    }
    return Step() == step;
  }
  // Runs the PC command in this mode; the box opens over the next frames.
  void Open(u16 mode) {
    using namespace QZ_NS;
    ASSERT_EQ(RunCommand(vm_, env_, code_, Scrcmd_ProcFld_CallPC, {kVar, mode}), SCRCMD_WAIT);
  }
  // Opens the box and runs it to its first waiting step.
  void Open(u16 mode, int home) {
    Open(mode);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunTo(home)) << "step " << Step();
    w_ = Work();
    ASSERT_NE(w_, nullptr);
  }
  // Frames until the box and the events the command started have ended.
  bool AwaitScript(int frames = 600) {
    for (int f = 0; f < frames; f++) {
      if (!Box() && QZ_NS::GSYS_GetNowEvent(&sys_) == parent_) return true;
      Frame();
      QZ_NS::QJL_FadeUpdate();
      QZ_NS::QJL_VBlankUpdate();
    }
    return false;
  }
  // The cursor's place in the shown cursor table.
  u8 CursorPos() { return QZ_NS::CursorMove_GetPos(Work()->app->cursorMove); }
  // Shown main-screen sprites.
  static u32 DrawnSprites() {
    u32 n = 0;
    for (u32 i = 0; i < 128; i++) {
      u16 attr0;
      std::memcpy(&attr0, s_HW_OAM + i * 8, 2);
      if ((attr0 & 0x300) != 0x200) n++;
    }
    return n;
  }

  // A stored record's bytes as the save holds them.
  std::vector<u8> Record(u32 box, u32 slot) {
    using namespace QZ_NS;
    const u8 *r = (const u8 *)BoxSaveAccessor_GetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot);
    return std::vector<u8>(r, r + sizeof(BoxVsk));
  }
  // Touches the middle of place `pos` of the shown cursor table.
  void Touch(u32 pos) {
    const u8 *r = QZ_NS::CursorMove_GetData(w_->app->cursorMove, pos)->rect;
    Frame(0, (r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
  }
  // A tap on a place of the shown cursor table: down one frame, up the next.
  void Tap(u32 place) {
    Touch(place);
    Frame();
  }
  void KeyTo(u32 key, int step) {
    Frame(key);
    ASSERT_TRUE(RunTo(step)) << "key " << key << ": step " << Step();
  }
  // Touches a place and runs to the step that waits for the next input.
  void TouchTo(u32 pos, int step) {
    Touch(pos);
    ASSERT_TRUE(RunTo(step)) << "place " << pos << ": step " << Step();
  }
  // The status screen the box runs as its child, once it takes input.
  QZ_NS::VStatusWork *Summary() {
    using namespace QZ_NS;
    QJL_ProcMgr *m = Work() ? Work()->procMgr : nullptr;
    QJL_Proc *p = m ? m->current : nullptr;
    if (!p || p->funcs.main != VSTATUS_PROC_FUNCTIONS.main || !p->work) return nullptr;
    VStatusWork *w = (VStatusWork *)p->work;
    return w->state == VSTATUS_STATE_RUNNING && !w->redrawing ? w : nullptr;
  }
  // Opens the summary from a place, leaves it with B and runs to the step.
  void SummaryTo(u32 pos, int step) {
    Touch(pos);
    bool shown = false;
    for (int f = 0; f < 600 && !shown; f++) {
      shown = Summary() != nullptr;
      if (!shown) Frame();
    }
    ASSERT_TRUE(shown) << "the summary from place " << pos;
    Frame(QZ_NS::KEY_B);
    ASSERT_TRUE(RunTo(step)) << "place " << pos << ": step " << Step();
  }
  // The release question starts on no: the first key leaves touch, up
  // reaches yes, A says it.
  void SayYes() {
    using namespace QZ_NS;
    Frame(KEY_UP);
    Frame(KEY_UP);
    Frame(KEY_A);
  }
  // The move flow's start: the creature at pos is in the hand.
  void Hold(u32 pos) {
    using namespace QZ_NS;
    w_->cursorPos = (u8)pos;
    w_->getTray = pos < BOX2_TRAY_SLOTS ? w_->tray : (u8)BOX2_TRAY_NONE;
    w_->holdState = 1;
    Box2Obj_PickUpRangeIcons(w_, pos, 1, 1);
    AllocVoskMoveWork(w_);
  }
  // Runs a frame function through the machine from the home step and counts
  // the frames until the machine is back there.
  int Play(QZ_NS::Box2FrameFunc fn, int home, int x = -1, int y = 0, int limit = 200) {
    using namespace QZ_NS;
    Box()->seq = (int)Box2Seq_RunVFunc(w_, fn, (u32)home);
    int n = 0;
    while (Step() != home && n < limit) {
      Frame(0, x, y);
      n++;
    }
    return n;
  }
  QZ_NS::ClActor *Sprite(u32 pos) { return w_->app->actors[w_->app->iconActorAtPos[pos]]; }
  void SpritePos(u32 pos, s16 *x, s16 *y) {
    QZ_NS::Box2Obj_GetPos(w_->app, w_->app->iconActorAtPos[pos], x, y, 0);
  }
  void ExpectAtHome(u32 pos, u32 layout = 0) {
    s16 x, y, hx, hy;
    SpritePos(pos, &x, &y);
    QZ_NS::Box2Obj_GetIconPos(pos, &hx, &hy, layout);
    EXPECT_EQ(x, hx) << pos;
    EXPECT_EQ(y, hy) << pos;
  }
  // A point no place of the shown cursor table covers.
  void FreePoint(int *px, int *py) {
    using namespace QZ_NS;
    const CursorMove *m = w_->app->cursorMove;
    for (int y = 4; y < 190; y += 6)
      for (int x = 4; x < 252; x += 6) {
        bool free = Box2Main_TrayVoskPutAreaCheck(x, y) == BOX2_POS_NONE;
        for (u32 i = 0; free && i < m->count; i++) {
          const u8 *r = CursorMove_GetData(m, i)->rect;
          if (y >= r[0] && y <= r[1] && x >= r[2] && x <= r[3]) free = false;
        }
        if (free) {
          *px = x;
          *py = y;
          return;
        }
      }
    FAIL() << "no free point";
  }
  void Centre(u32 tableIndex, int *x, int *y) {
    const u8 *r = QZ_NS::CursorMove_GetData(w_->app->cursorMove, tableIndex)->rect;
    *x = (r[2] + r[3]) / 2;
    *y = (r[0] + r[1]) / 2;
  }

  bool liftTouch_ = false;
  bool vblank_ = false;
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameEvent *parent_ = nullptr;
  QZ_NS::ScriptWork *work_ = nullptr;
  QZ_NS::FieldScriptEnv *env_ = nullptr;
  QZ_NS::VM *vm_ = nullptr;
  QZ_NS::Box2SysWork *w_ = nullptr;
  std::vector<u8> code_;

 private:
  static inline bool release_ = false;
  static BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return release_; }
};

}  // namespace m2test
