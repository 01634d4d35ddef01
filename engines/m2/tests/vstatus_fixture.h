// The status screen over the game system with a party the case builds,
// queued with a parameter of the case's own, driven frame by frame with
// keys and the stylus.
#pragma once
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

namespace m2test {

class VStatusScreenTest : public CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/7/7", "a/0/8/2", "a/0/0/7", "a/0/0/2", "a/0/2/3", "a/0/0/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
  }
  // Adds a creature of the species holding the kit's ribbons `ribbons`.
  QZ_NS::PartyVsk *Add(u16 species, const std::vector<u32> &ribbonParams = {}, u32 friendship = 0) {
    using namespace QZ_NS;
    PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    const u32 one = 1;
    for (u32 p : ribbonParams) VoskParty_SetParam(c, p, &one);
    VoskParty_SetParam(c, 9, &friendship);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    VoskParty *party = GameData_GetParty(gd_);
    return VoskParty_GetVsk(party, (u32)VoskParty_GetVskCount(party) - 1);
  }
  // One frame with these keys newly pressed and the stylus at (x, y).
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    HoldKeys(keys);
    TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    // The keys let go, the stylus where it is: the next key is a new press.
    HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The stylus lifted for a frame.
  void Lift() { Frame(0, -1, 0); }
  QZ_NS::VStatusWork *Screen() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work) return (VStatusWork *)p->work;
    return nullptr;
  }
  QZ_NS::VStatusWork *Ready() {
    for (int f = 0; f < 300; f++) {
      QZ_NS::VStatusWork *w = Screen();
      if (w && w->state == QZ_NS::VSTATUS_STATE_RUNNING && !w->redrawing) return w;
      Lift();
    }
    return nullptr;
  }
  bool Gone() {
    for (int f = 0; f < 300; f++) {
      if (!sys_.procMgr || !sys_.procMgr->current) return true;
      Lift();
    }
    return false;
  }
  void Open(QZ_NS::VStatusParam *p, u8 index, u8 startPage, u8 mode = QZ_NS::VSTATUS_MODE_NORMAL) {
    using namespace QZ_NS;
    *p = {};
    p->source = GameData_GetParty(gd_);
    p->gameData = gd_;
    p->sourceKind = VSTATUS_SOURCE_PARTY;
    p->count = (u8)VoskParty_GetVskCount(GameData_GetParty(gd_));
    p->index = index;
    p->startPage = startPage;
    p->mode = mode;
    GSYS_QueueProc(&sys_, VSTATUS_OVERLAY_ID, &VSTATUS_PROC_FUNCTIONS, p);
  }
  QZ_NS::GameData *gd_ = nullptr;
};

}  // namespace m2test
