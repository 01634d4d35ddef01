// The status screen over the game system's party, queued with a parameter
// of the case's own and driven frame by frame with keys and the stylus.
#pragma once
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

namespace m2test {

class VStatusPartyTest : public CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/7/7", "a/0/8/2", "a/0/0/7", "a/0/0/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
  }
  // A party creature of this species and level; personality `pid`.
  QZ_NS::PartyVsk *Add(u16 species, u16 level, u64 pid = 0) {
    using namespace QZ_NS;
    PartyVsk *c = VoskParty_NewVsk(species, level, 1, 0, pid, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    VoskParty *party = GameData_GetParty(gd_);
    return VoskParty_GetVsk(party, (u32)VoskParty_GetVskCount(party) - 1);
  }
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    HoldKeys(keys);
    TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    HoldKeys(0);
    TouchAt(-1, 0);
    GCTX_HIDUpdate();
  }
  QZ_NS::VStatusWork *Screen() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work) return (VStatusWork *)p->work;
    return nullptr;
  }
  // Frames until the screen takes input; null when it never does.
  QZ_NS::VStatusWork *Ready() {
    for (int f = 0; f < 300; f++) {
      QZ_NS::VStatusWork *w = Screen();
      if (w && w->state == QZ_NS::VSTATUS_STATE_RUNNING && !w->redrawing) return w;
      Frame();
    }
    return nullptr;
  }
  // Frames until the screen has gone, counted; -1 when it stays.
  int Gone() {
    for (int f = 0; f < 300; f++) {
      if (!sys_.procMgr || !sys_.procMgr->current) return f;
      Frame();
    }
    return -1;
  }
  void Open(QZ_NS::VStatusParam *p, u8 count, u8 index, u8 mode = QZ_NS::VSTATUS_MODE_NORMAL, u8 page = 0,
            u16 learnMove = 0) {
    using namespace QZ_NS;
    *p = {};
    p->source = GameData_GetParty(gd_);
    p->gameData = gd_;
    p->sourceKind = VSTATUS_SOURCE_PARTY;
    p->count = count;
    p->index = index;
    p->mode = mode;
    p->startPage = page;
    p->learnMove = learnMove;
    p->result = 7;
    p->forgetSlot = 9;
    GSYS_QueueProc(&sys_, VSTATUS_OVERLAY_ID, &VSTATUS_PROC_FUNCTIONS, p);
  }
  QZ_NS::GameData *gd_ = nullptr;
};

} // namespace m2test
