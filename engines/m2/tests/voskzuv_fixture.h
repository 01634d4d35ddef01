// The creature index over the kit's saved index (1-10 seen, 1-4 caught,
// national mode, last species 3): the files it reads, the save block put
// into the running game and small edits of it, and the index called from
// row 1 of the field's application list with the game system running.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2_kit.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_info.h"
#include "m2/voskzuv_list.h"
#include "m2/wipe.h"

namespace m2test {

// What the index reads: the habitat files, the search data, the regional
// numbers, the screens' graphics, messages and font.
inline void UseIndexFiles() {
  for (const char *a : {"a/2/9/6", "a/0/9/7", "a/0/1/6", "a/1/5/7", "a/0/0/7", "a/0/2/3", "a/0/0/2", "a/0/8/2",
                        "a/0/0/4", "a/1/6/5", "a/2/2/9", "a/1/7/6", "a/0/8/4", "a/0/8/5"}) {
    std::filesystem::create_directories(std::filesystem::path(a).parent_path());
    if (!std::filesystem::exists(a)) std::filesystem::copy_file(Kit("/game/KXCO/") + a, a);
  }
}

inline void LoadKitIndex(QZ_NS::GameData *gd) {
  std::ifstream in(Kit("/KXCO-voskzuv.bin"), std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(b.size(), sizeof(QZ_NS::VoskZuvSave));
  std::memcpy(QZ_NS::GameData_GetVoskzuv(gd), b.data(), b.size());
}

inline void SetMode(QZ_NS::VoskZuvSave *z, u32 raw) { z->flags = (z->flags & ~(3u << 10)) | raw << 10; }
inline void Seen(QZ_NS::VoskZuvSave *z, u32 s) { z->seenBits[0][(s - 1) / 8] |= (u8)(1u << ((s - 1) % 8)); }
inline void Unseen(QZ_NS::VoskZuvSave *z) {
  std::memset(z->seenBits, 0, sizeof z->seenBits);
  std::memset(z->caughtBits, 0, sizeof z->caughtBits);
}

// A text window's pixels, to compare what two displays printed.
inline std::vector<u8> Pixels(const QZ_NS::BmpWin *w) {
  if (!w) return {};
  const QZ_NS::QJL_Bitmap *b = QZ_NS::BmpWin_GetBitmap(w);
  return std::vector<u8>(b->pixels, b->pixels + QZ_NS::QJL_BitmapCalcPixelDataSize(b));
}

// The index as the field's menu calls it, frame by frame with keys and
// touch; the index's and the list screen's work while they run.
class VoskzuvFieldCall : public KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    UseIndexFiles();
    QZ_NS::QJL_TextRndInitColorIndexLUT();
    QZ_NS::QJL_TextRndInit(0);
    field_ = Enter();
    gd_ = QZ_NS::GSYS_GetGameData(&sys_);
    LoadKitIndex(gd_);
  }
  QZ_NS::VoskZuvSave *Save() { return QZ_NS::GameData_GetVoskzuv(gd_); }
  // Row 1 of the application list with its argument (1: the list).
  void Call(s32 argument = 1) {
    call_ = {};
    call_.system = &sys_;
    call_.field = field_;
    call_.firstApp = QZ_NS::FPL_APP_VOSKZUV;
    call_.argument = argument;
    call_.outcome = -1;
    QZ_NS::GSYS_SetNowEvent(&sys_, QZ_NS::EventFieldAppCall_Create(&call_, QZ_NS::GAMESYS_EVENT_HEAP));
  }
  bool Calling() { return QZ_NS::GSYS_CheckNowEvent(&sys_); }
  // One frame of the game with these keys held and the finger at x, y
  // (lifted when x is negative).
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    HoldKeys(keys);
    TouchAt(x, y);
    QZ_NS::GCTX_HIDUpdate();
    QZ_NS::GSYS_Update(&sys_);
    QZ_NS::QJL_WipeMain();
    QZ_NS::QJL_FadeUpdate();
    QZ_NS::QJL_VBlankUpdate();
  }
  // A press: one frame down, one up.
  void Press(u32 keys) {
    Frame(keys);
    Frame();
  }
  void Touch(int x, int y) {
    Frame(0, x, y);
    Frame();
  }
  static QZ_NS::QJL_Proc *Running(QZ_NS::QJL_ProcMgr *mgr, const QZ_NS::PROC_FUNCTIONS &funcs) {
    for (QZ_NS::QJL_Proc *p = mgr ? mgr->current : nullptr; p; p = p->parent)
      if (p->funcs.init == funcs.init && p->state == QZ_NS::PROC_STATE_MAIN) return p;
    return nullptr;
  }
  QZ_NS::VoskzuvWork *Index() {
    QZ_NS::QJL_Proc *p = Running(sys_.procMgr, QZ_NS::VOSKZUV_PROC_FUNCTIONS);
    return p ? (QZ_NS::VoskzuvWork *)p->work : nullptr;
  }
  QZ_NS::VoskzuvListWork *List() {
    QZ_NS::VoskzuvWork *w = Index();
    QZ_NS::QJL_Proc *p = w ? Running(w->procMgr, QZ_NS::VoskzuvList_ProcFunctions) : nullptr;
    return p ? (QZ_NS::VoskzuvListWork *)p->work : nullptr;
  }
  QZ_NS::VoskzuvDetailWork *Detail() {
    QZ_NS::VoskzuvWork *w = Index();
    QZ_NS::QJL_Proc *p = w ? Running(w->procMgr, QZ_NS::VOSKZUV_DETAIL_PROC_FUNCTIONS) : nullptr;
    return p ? (QZ_NS::VoskzuvDetailWork *)p->work : nullptr;
  }
  // The info page's work while it is the detail's page.
  QZ_NS::VoskzuvDetailInfoWork *InfoPage() {
    QZ_NS::VoskzuvDetailWork *d = Detail();
    if (!d || !d->page || d->page->funcs != &QZ_NS::VOSKZUV_DETAIL_INFO_PROC_FUNCS) return nullptr;
    return (QZ_NS::VoskzuvDetailInfoWork *)d->page->work;
  }
  // Frames until the info page takes input with no press running.
  QZ_NS::VoskzuvDetailInfoWork *UntilInfoInput() {
    for (int n = 0; n < kBattleFrames; n++) {
      QZ_NS::VoskzuvDetailWork *d = Detail();
      QZ_NS::VoskzuvDetailInfoWork *i = InfoPage();
      if (i && d->page->seq == 3 && i->pressedButton == QZ_NS::VOSKZUV_DETAIL_INFO_NONE) return i;
      Frame();
    }
    return nullptr;
  }
  // Frames while the detail runs; the result it left on its last frame.
  u32 UntilDetailEnds() {
    u32 result = 99;
    for (int n = 0; n < kBattleFrames && Detail(); n++) {
      result = ((QZ_NS::VoskzuvDetailParam *)Index()->subParam)->result;
      Frame();
    }
    return Detail() ? 99 : result;
  }
  // Frames until the list screen takes input; false when it never does.
  bool UntilList() {
    for (int n = 0; n < kBattleFrames; n++) {
      if (QZ_NS::VoskzuvListWork *l = List(); l && l->seq == QZ_NS::VOSKZUV_LIST_SEQ_LIST) return true;
      Frame();
    }
    return false;
  }
  // X now and then until the call has ended; false when it never does.
  bool CloseAll() {
    for (int n = 0; Calling() && n < kBattleFrames; n++) Frame(n % 8 == 7 ? (u32)QZ_NS::KEY_X : 0u);
    return !Calling();
  }
  QZ_NS::Field *field_ = nullptr;
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::FieldProcLinkParam call_{};
};

}  // namespace m2test
