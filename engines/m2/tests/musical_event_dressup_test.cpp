// The musical from its script command: the show's call event runs the
// musical event, whose chain opens the real dressing room; touches dress the
// player's creature, and the stage receives it dressed.
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "script_builder.h"
#include "sound_system_fixture.h"
#include "m2/dup_fitting.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/musical_draw.h"
#include "m2/musical_event.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace musical_event_dressup_test {
namespace {

constexpr u16 kMusEvDressVar = 0x4000;

// What the stage was handed: the player's creature as it came out of the
// dressing room.
struct StageSeen {
  bool started = false;
  MusicalEquip equips[MUSICAL_EQUIPS]{};
};
StageSeen gMusEvStageSeen;

int MusEvStageInit(QJL_Proc *, int *, void *param, void *) {
  gMusEvStageSeen.started = true;
  const MusicalStageParam *stage = (const MusicalStageParam *)param;
  for (MusicalVoskParam *v : stage->performers)
    if (v && v->kind == MUSICAL_VOSK_PLAYER) std::memcpy(gMusEvStageSeen.equips, v->equips, sizeof v->equips);
  return 1;
}
int MusEvEnds(QJL_Proc *, int *, void *, void *) { return 1; }

class MusicalFromScript : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/0/4/4", "a/0/4/5", "a/0/5/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::StartSoundLibrary();  // the dressing room's music fades with the sound layer's frame
    if (HasFatalFailure()) return;
    sound_ = true;
    m2test::QuietInput();
    // The stage and the photo have their own cases through the show.
    MUSICAL_STAGE_PROC_FUNCTIONS = {MusEvStageInit, MusEvEnds, MusEvEnds};
    MUSICAL_SHOT_PROC_FUNCTIONS = {MusEvEnds, MusEvEnds, MusEvEnds};
    gMusEvStageSeen = StageSeen{};
    gd_ = GSYS_GetGameData(&sys_);
    PartyVsk *c = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);  // the kit's musical creature
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    save_ = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_));
    std::memset(save_->props, 0, sizeof save_->props);  // the kit's twelve props only
    for (u32 p = 0; p < 12; p++) MusicalSave_AddProp(save_, p);
    MusicalSave_SetDressingRoomVisited(save_, TRUE);
    // The hall's script: make the musical's work, then call the show.
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({m2kit::Script()
                                           .Cmd("MusicalComm", {0, 0, 0, kMusEvDressVar})
                                           .Cmd("MusicalCall", {0, 0})
                                           .Cmd("VMHalt")});
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  }
  void TearDown() override {
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  // One frame of the game with the finger at (x, y), or lifted for a negative x.
  void Step(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    QJL_WipeMain();
    GSYS_Update(&sys_);
    QJL_SndUpdate();
    QJL_FadeUpdate();
    if (QJL_TCBMgr *vblank = QJL_VBlankGetTCBMgr()) QJL_TCBMgrUpdate(vblank);
  }
  // The dressing room's record while its application runs.
  DupFitting *Room() {
    QJL_Proc *proc = sys_.procMgr ? sys_.procMgr->current : nullptr;
    if (!proc || !proc->work || proc->funcs.init != MUSICAL_DRESSUP_PROC_FUNCTIONS.init) return nullptr;
    return ((DupFitting **)proc->work)[2];
  }
  // The largest free ring node at half size or more in the ring band whose
  // prop fits a valid equip position; that position as a screen point.
  static DupFittingItemNode *WearableOnRing(DupFitting *w, int *x, int *y, u32 *position) {
    DupFittingItemNode *best = nullptr;
    for (DupFittingItemNode *n = w->ringList->head; n; n = n->next) {
      if (n->scale < 2048 || !n->entry || n->entry->taken || n->entry->prop == DUP_FITTING_NO_PROP ||
          DupFitting_GetZone(n->x, n->y) != DUP_FITTING_ZONE_RING || (best && n->scale <= best->scale))
        continue;
      for (u32 e = 0; e < MUSICAL_EQUIPS; e++) {
        const MusVoskEquipPos *p = MusVoskDraw_GetEquipPos(w->vosk, e);
        if (!p->valid || !MusItemDraw_ItemCanEquipPos(w->itemDraw, n->entry->prop, e)) continue;
        *x = 128 + (p->pos.x + p->offsetX) / 4096;
        *y = 96 + (p->pos.y + p->offsetY) / 4096;
        *position = e;
        best = n;
        break;
      }
    }
    return best;
  }
  GameData *gd_ = nullptr;
  MusicalSave *save_ = nullptr;
  bool sound_ = false;
};

TEST_F(MusicalFromScript, TheScriptsShowOpensTheDressingRoomAndTheStageGetsTheDressedCreature) {
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2000, nullptr));
  DupFitting *w = nullptr;
  for (int n = 0; n < 600 && !(w && w->state == DUP_FITTING_STATE_DRESSING); n++) {
    Step();
    w = Room();
  }
  ASSERT_NE(w, nullptr) << "the show's chain never opened the dressing room";
  ASSERT_EQ(w->state, (u32)DUP_FITTING_STATE_DRESSING);
  EXPECT_EQ(w->param->save, save_) << "the dressing room works on the game's own musical block";
  ASSERT_NE(w->param->vosk, nullptr);
  EXPECT_EQ(w->param->vosk->species, 1u) << "the party's creature";
  for (int n = 0; n < 40; n++) Step();  // the automatic turn settles
  // One prop off the ring onto the creature: the ring turned by drags until
  // a wearable prop is in front, then carried to its position.
  int x = 0, y = 0;
  u32 position = 0;
  DupFittingItemNode *node = nullptr;
  for (int turn = 0; turn < 14 && !(node = WearableOnRing(w, &x, &y, &position)); turn++) {
    for (int i = 0; i <= 6; i++) Step(96 + 10 * i, 124);
    for (int i = 0; i < 40; i++) Step();
  }
  ASSERT_NE(node, nullptr) << "no wearable prop on the ring";
  const u16 prop = node->entry->prop;
  const int x0 = node->x, y0 = node->y;
  Step(x0, y0);
  for (int i = 1; i <= 6; i++) Step(x0 + (128 - x0) * i / 6, y0 + (90 - y0) * i / 6);
  for (int i = 1; i <= 8; i++) Step(128 + (x - 128) * i / 8, 90 + (y - 90) * i / 8);
  Step(x, y);
  for (int i = 0; i < 12; i++) Step();
  ASSERT_EQ(DupFittingItemList_GetCount(w->wornList), 1u) << "the prop is worn";
  // The finish button, the slide, the left button confirms; then the show
  // goes on to the stage and back to the hall.
  Step(128, 170);
  Step();
  for (int n = 0; n < 40 && w->state != DUP_FITTING_STATE_CONFIRM; n++) Step();
  ASSERT_EQ(w->state, (u32)DUP_FITTING_STATE_CONFIRM);
  Step(20, 150);
  for (int n = 0; n < 3000 && GSYS_CheckNowEvent(&sys_); n++) Step();
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the show ended";
  ASSERT_TRUE(gMusEvStageSeen.started) << "the stage ran after the dressing room";
  EXPECT_EQ(gMusEvStageSeen.equips[position].prop, prop) << "the stage's player wears the prop where it was put";
  u32 worn = 0;
  for (const MusicalEquip &e : gMusEvStageSeen.equips) worn += e.prop != MUSICAL_NO_PROP ? 1 : 0;
  EXPECT_EQ(worn, 1u);
  const u8 *list = MusicalSave_GetEquips(save_);
  EXPECT_EQ(list[0], position) << "the save keeps the outfit";
  EXPECT_EQ((u16)(list[2] | list[3] << 8), prop);
  EXPECT_EQ(MusicalSave_GetShowCount(save_), 1u);
  EXPECT_EQ(RecordGet((RecordBlock *)GameData_GetRecords(gd_), 114), 1u) << "the show is recorded";
  EXPECT_EQ(GameData_GetMusicalCommWork(gd_), nullptr) << "the call event freed the musical's work";
  if (Field *hall = GSYS_GetField(&sys_)) {
    ASSERT_TRUE(RunEvent(EventFieldCloseKeepSound_Create(&sys_, hall)));
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1) << "the show, its work and the dressing room are gone";
}

}  // namespace
}  // namespace musical_event_dressup_test
