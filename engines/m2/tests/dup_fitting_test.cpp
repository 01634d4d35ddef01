// The dressing room's screen: dressed by touches through the dress-up
// application and kept in the save; the first visit's tutorial; going back
// from the confirmation; a linked musical waiting before it fades.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "sound_system_fixture.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/win_frame.h"
#include "m2/dup_fitting.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mus_comm.h"
#include "m2/musical_draw.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/save_blocks.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace dup_fitting_screen_test {
namespace {

constexpr HeapID kDupHeap = 3;
constexpr HeapID kDupScreenHeap = 45;

class DupFittingScreen : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/0/4/4", "a/0/4/5", "a/0/5/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HeapCreateChild(1, kDupHeap, 0x8000);
    initTableArea(kDupHeap);
    QJL_RandomUpdateMT(11);
    m2test::StartSoundLibrary();  // the music's fade runs with the sound layer's frame
    if (HasFatalFailure()) return;
    sound_ = true;
    m2test::QuietInput();
    m2test::gSounds.clear();
    save_ = (MusicalSave *)QJL_HeapAlloc(kDupHeap, sizeof(MusicalSave), TRUE);
    MusicalSave_Init(save_);
    std::memset(save_->props, 0, sizeof save_->props);  // the kit's twelve props only
    for (u32 p = 0; p < 12; p++) MusicalSave_AddProp(save_, p);
    MusicalSave_SetDressingRoomVisited(save_, TRUE);
    std::memset(&vosk_, 0, sizeof vosk_);
    vosk_.kind = MUSICAL_VOSK_PLAYER;
    vosk_.species = 1;
    for (MusicalEquip &e : vosk_.equips) e.prop = MUSICAL_NO_PROP;
    param_ = {nullptr, &vosk_, save_};
  }
  void TearDown() override {
    if (work_) End();
    if (save_) QJL_HeapFree(save_);
    if (sound_) m2test::EndSoundLibrary();
    M2Test::TearDown();
  }
  DupFitting *Start() {
    QJL_HeapCreateChild(1, kDupScreenHeap, 0x40000);
    work_ = (DupFitting *)DupFitting_Create(&param_, kDupScreenHeap);
    return work_;
  }
  void End() {
    DupFitting_Free(work_);
    work_ = nullptr;
    QJL_HeapDelete(kDupScreenHeap);
  }
  // One frame with the finger at (x, y), or lifted for a negative x.
  u32 Frame(int x = -1, int y = 0) {
    Touch(x, y);
    QJL_WipeMain();
    const u32 r = DupFitting_Main(work_);
    QJL_SndUpdate();
    if (QJL_TCBMgr *vblank = QJL_VBlankGetTCBMgr()) QJL_TCBMgrUpdate(vblank);
    return r;
  }
  static void Touch(int x, int y) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
  }
  bool Until(u32 state, int limit = 600) {
    for (int n = 0; n < limit; n++) {
      if (work_->state == state) return true;
      Frame();
    }
    return work_->state == state;
  }
  // The largest ring node at half size or more, not taken, whose prop may be worn at a valid
  // equip position of the creature other than `busy`; that position as a
  // screen point.
  DupFittingItemNode *Wearable(u32 busy, int *x, int *y, u32 *position) {
    DupFittingItemNode *best = nullptr;
    for (DupFittingItemNode *n = work_->ringList->head; n; n = n->next) {
      if (n->scale < 2048 || !n->entry || n->entry->taken || n->entry->prop == DUP_FITTING_NO_PROP ||
          DupFitting_GetZone(n->x, n->y) != DUP_FITTING_ZONE_RING || (best && n->scale <= best->scale))
        continue;
      for (u32 e = 0; e < MUSICAL_EQUIPS; e++) {
        const MusVoskEquipPos *p = MusVoskDraw_GetEquipPos(work_->vosk, e);
        if (e == busy || !p->valid || !MusItemDraw_ItemCanEquipPos(work_->itemDraw, n->entry->prop, e)) continue;
        *x = 128 + (p->pos.x + p->offsetX) / 4096;
        *y = 96 + (p->pos.y + p->offsetY) / 4096;
        *position = e;
        best = n;
        break;
      }
    }
    return best;
  }
  void Tap(int x, int y) {
    Frame(x, y);
    Frame();
  }
  MusicalSave *save_ = nullptr;
  MusicalVoskParam vosk_;
  MusicalDressUpParam param_;
  DupFitting *work_ = nullptr;
  bool sound_ = false;
};

TEST_F(DupFittingScreen, TouchesInTheDressUpApplicationDressTheCreatureAndKeepTheOutfit) {
  const u32 freeBefore = QJL_HeapGetFreeSize(1);
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(kDupHeap);
  QJL_ProcMgrQueueProc(mgr, -1, &MUSICAL_DRESSUP_PROC_FUNCTIONS, &param_);
  auto step = [&](int x = -1, int y = 0) {
    Touch(x, y);
    QJL_WipeMain();
    const int r = QJL_ProcMgrUpdate(mgr);
    QJL_SndUpdate();
    if (QJL_TCBMgr *vblank = QJL_VBlankGetTCBMgr()) QJL_TCBMgrUpdate(vblank);
    return r == 1;
  };
  // The application's work holds the screen's record behind the copy of the parameter.
  DupFitting *w = nullptr;
  for (int n = 0; n < 3 && !w; n++) {
    ASSERT_TRUE(step());
    if (mgr->current && mgr->current->work) w = ((DupFitting **)mgr->current->work)[2];
  }
  ASSERT_NE(w, nullptr);
  for (int n = 0; n < 300 && w->state != DUP_FITTING_STATE_DRESSING; n++) ASSERT_TRUE(step());
  ASSERT_EQ(w->state, (u32)DUP_FITTING_STATE_DRESSING) << "a later visit starts dressing at once";
  EXPECT_EQ(w->tutorial, 0u);
  for (int n = 0; n < 40; n++) step();  // the automatic turn settles, the window opens
  EXPECT_TRUE(w->windowOpen);
  work_ = w;
  // Two props pulled off the ring onto the creature.
  std::vector<u16> worn;
  u32 busy = DUP_FITTING_EQUIP_NONE;
  for (int k = 0; k < 2; k++) {
    int x = 0, y = 0;
    u32 position = 0;
    DupFittingItemNode *node = nullptr;
    // The ring turned a slot at a time by drags until a wearable prop is in front.
    for (int turn = 0; turn < 14 && !(node = Wearable(busy, &x, &y, &position)); turn++) {
      for (int i = 0; i <= 6; i++) step(96 + 10 * i, 124);
      for (int i = 0; i < 40; i++) step();
    }
    ASSERT_NE(node, nullptr) << "no wearable prop on the ring";
    busy = position;
    const u16 prop = node->entry->prop;
    const int x0 = node->x, y0 = node->y;
    // Straight in toward the creature off the ring, then to the position.
    step(x0, y0);
    for (int i = 1; i <= 6; i++) step(x0 + (128 - x0) * i / 6, y0 + (90 - y0) * i / 6);
    for (int i = 1; i <= 8; i++) step(128 + (x - 128) * i / 8, 90 + (y - 90) * i / 8);
    step(x, y);
    for (int i = 0; i < 12; i++) step();
    if (DupFittingItemList_GetCount(w->wornList) == (u16)(k + 1)) worn.push_back(prop);
  }
  ASSERT_EQ(worn.size(), 2u) << "both props are worn";
  // The finish button, the slide, then the left button confirms.
  step(128, 170);
  step();
  EXPECT_EQ(w->state, (u32)DUP_FITTING_STATE_SLIDE_OUT);
  for (int n = 0; n < 40 && w->state != DUP_FITTING_STATE_CONFIRM; n++) step();
  ASSERT_EQ(w->state, (u32)DUP_FITTING_STATE_CONFIRM);
  EXPECT_EQ(w->slide, 192);
  step(20, 150);
  EXPECT_EQ(w->state, (u32)DUP_FITTING_STATE_FINISH);
  int frames = 0;
  while (w->state == DUP_FITTING_STATE_FINISH && step()) frames++;
  EXPECT_EQ(frames, 61) << "alone, the fade starts after the finish's sixty frames";
  EXPECT_EQ(w->state, (u32)DUP_FITTING_STATE_FADE_OUT);
  work_ = nullptr;
  int left = 0;
  while (step() && left < 300) left++;
  ASSERT_LT(left, 300) << "the application never ended";
  QJL_ProcMgrFree(mgr);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), freeBefore) << "the dressing room's heap is gone";
  for (int ovl : {208, 209}) EXPECT_FALSE(PortOvl_IsLoaded(ovl)) << "overlay " << ovl;
  // The save lists the two props, most recently worn first, and the
  // participant wears them at the same positions.
  const u8 *list = MusicalSave_GetEquips(save_);
  for (u32 i = 0; i < 2; i++) {
    const u32 pos = list[i * 6];
    const u16 prop = (u16)(list[i * 6 + 2] | list[i * 6 + 3] << 8);
    EXPECT_EQ(prop, worn[1 - i]) << "entry " << i;
    ASSERT_LT(pos, MUSICAL_EQUIPS);
    EXPECT_EQ(vosk_.equips[pos].prop, prop);
    EXPECT_EQ(vosk_.equips[pos].order, i);
  }
  for (u32 i = 2; i < DUP_FITTING_SAVED_EQUIPS; i++) EXPECT_EQ(list[i * 6], DUP_FITTING_EQUIP_NONE) << "entry " << i;
  EXPECT_FALSE(MusicalSave_IsPropNew(save_, worn[0])) << "the new marks are cleared";
}

TEST_F(DupFittingScreen, TheFirstVisitRunsTheTutorialOnceWithoutReadingTheTouch) {
  MusicalSave_SetDressingRoomVisited(save_, FALSE);
  Start();
  EXPECT_TRUE(work_->firstVisit);
  EXPECT_TRUE(MusicalSave_GetDressingRoomVisited(save_)) << "the flag is set at once";
  ASSERT_TRUE(Until(DUP_FITTING_STATE_TUTORIAL, 300));
  const u32 slots = work_->tutorialSlots;
  EXPECT_EQ(slots, 4u) << "the first free sorted slot from 5, less one";
  // The finger on the finish button all along: the tutorial does not read it.
  int frames = 0;
  while (work_->state == DUP_FITTING_STATE_TUTORIAL && frames < 2000) {
    Frame(128, 170);
    frames++;
  }
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_DRESSING);
  EXPECT_EQ(frames, (int)(2 * slots * 15 + 4 * 30 + 2 * 60 + 1));
  EXPECT_EQ(work_->tutorial, 0u);
  EXPECT_EQ(work_->blinkCounter < 90, true);
  End();
  // The next visit has no tutorial.
  EXPECT_TRUE(MusicalSave_GetDressingRoomVisited(save_));
  Start();
  EXPECT_FALSE(work_->firstVisit);
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 300));
}

// The message window's frame: the system message box's characters on the
// message layer from character 128 and its palette in sub palette 12, as
// the window's frame screen names them.
TEST_F(DupFittingScreen, TheMessageWindowsFrameHasTheMessageBoxGraphics) {
  Start();
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 300));
  for (int n = 0; n < 40 && !work_->windowOpen; n++) Frame();
  ASSERT_TRUE(work_->windowOpen);
  ASSERT_NE(work_->window, nullptr);
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *colours = nullptr;
  void *charFile = QJL_G2DIOReadBGVCGR(SYSMSGBOX_ARCHIVE, 8, FALSE, &chars, kDupHeap);
  void *paletteFile = QJL_G2DIOReadVCLR(SYSMSGBOX_ARCHIVE, GetSysMsgBoxPaletteDatID(0), &colours, kDupHeap);
  ASSERT_TRUE(chars && colours);
  const u32 frameBytes = chars->szByte < 9 * 32 ? chars->szByte : 9 * 32;
  ASSERT_GT(frameBytes, 0u);
  const u8 *layer = (const u8 *)QJL_BGSysGetBGCharAddress(7);
  EXPECT_EQ(std::memcmp(layer + 128 * 32, chars->pRawData, frameBytes), 0) << "the frame's characters";
  EXPECT_EQ(std::memcmp(s_HW_DB_BG_PLTT + 12 * 32, colours->pRawData, 32), 0) << "the frame's palette";
  // The window's top left corner takes frame character 128 in palette 12.
  const u16 *screen = QJL_BGSysIsScrHeapExists(7);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen[18 * 32 + 0], 128 | 12 << 12);
  QJL_HeapFree(charFile);
  QJL_HeapFree(paletteFile);
}

// Only newly received props carry the blinking marker, drawn from the
// dressing room's own 256-colour marker texture.
TEST_F(DupFittingScreen, NewPropsBlinkTheirMarkerOnTheRing) {
  std::memset(save_->newProps, 0, sizeof save_->newProps);
  save_->newProps[0] = 1 << 3 | 1 << 7;
  Start();
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 300));
  for (int n = 0; n < 40; n++) Frame();
  const BillboardActorMaterial &mat = work_->scene->materials[work_->newMarkerMaterial];
  EXPECT_NE(mat.resource, nullptr) << "archive 45 member 25";
  EXPECT_EQ(mat.format, 4u) << "the marker texture is read in 256 colours";
  EXPECT_EQ(mat.texWidth, 32);
  EXPECT_EQ(mat.texHeight, 32);
  auto markedProps = [&] {
    std::vector<u16> props;
    u32 i = 0;
    for (DupFittingItemNode *n = work_->ringList->head; n && i < DUP_FITTING_RING_NODES; n = n->next, i++) {
      const DupFittingEntry *e = n->nextEntry ? n->nextEntry : n->entry;
      if (!BillboardActorScene_IsActorVisible(work_->scene, work_->newMarkers[i])) continue;
      EXPECT_EQ(BillboardActorScene_GetActorMaterial(work_->scene, work_->newMarkers[i]), work_->newMarkerMaterial);
      if (e && std::find(props.begin(), props.end(), e->prop) == props.end()) props.push_back(e->prop);
    }
    std::sort(props.begin(), props.end());
    return props;
  };
  for (int n = 0; n < 90 && work_->blinkCounter != 1; n++) Frame();
  ASSERT_EQ(work_->blinkCounter, 1);
  EXPECT_EQ(markedProps(), (std::vector<u16>{3, 7})) << "the blink's first half";
  for (int n = 0; n < 90 && work_->blinkCounter != 46; n++) Frame();
  ASSERT_EQ(work_->blinkCounter, 46);
  EXPECT_TRUE(markedProps().empty()) << "the blink's second half";
}

TEST_F(DupFittingScreen, GoingBackFromTheConfirmationThrowsAwayItsRotations) {
  Start();
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 300));
  for (int n = 0; n < 40; n++) Frame();
  Tap(128, 170);
  ASSERT_TRUE(Until(DUP_FITTING_STATE_CONFIRM, 60));
  vosk_.equips[0].angle = 700;  // as a turn in the confirmation leaves it
  vosk_.equips[5].angle = -20;
  Tap(240, 150);
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_SLIDE_BACK);
  for (const MusicalEquip &e : vosk_.equips) EXPECT_EQ(e.angle, 0);
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 60));
  EXPECT_EQ(work_->slide, 0);
  // A touch outside both buttons in the confirmation neither saves nor leaves.
  Tap(128, 170);
  ASSERT_TRUE(Until(DUP_FITTING_STATE_CONFIRM, 60));
  Tap(128, 100);
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_CONFIRM);
}

TEST_F(DupFittingScreen, LinkedTheScreenWaitsForItsTimingAndTheSoundBeforeFading) {
  MusCommWork comm{};
  MusicalProgramData program{};
  u8 music[8] = {};
  program.music = music;
  program.musicSize = MUS_COMM_SOUND_CHUNK + 1;
  comm.program = &program;
  param_.comm = &comm;
  Start();
  ASSERT_TRUE(Until(DUP_FITTING_STATE_DRESSING, 300));
  for (int n = 0; n < 40; n++) Frame();
  Tap(128, 170);
  ASSERT_TRUE(Until(DUP_FITTING_STATE_CONFIRM, 60));
  Frame(20, 150);
  ASSERT_EQ(work_->state, (u32)DUP_FITTING_STATE_FINISH);
  for (int n = 0; n < 60; n++) Frame();
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_FINISH);
  Frame();
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_WAIT_TIMING) << "linked, it sends timing 69 and waits";
  // Nobody else linked counts as the timing reached; half the sound is not enough.
  comm.soundChunks = 1;
  for (int n = 0; n < 20; n++) Frame();
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_WAIT_SOUND);
  EXPECT_FALSE(work_->finishing);
  comm.soundChunks = 2;
  Frame();
  EXPECT_EQ(work_->state, (u32)DUP_FITTING_STATE_FADE_OUT);
  int n = 0;
  while (Frame() != 2 && n < 200) n++;
  EXPECT_LT(n, 200);
}

}  // namespace
}  // namespace dup_fitting_screen_test
