// Mystery gift's screens over the kit: the widgets' graphics set-up on the
// process's display layout, the gift texts, font, print queue and word set,
// the gift store of a new game, the kit's five gift cards, and frames with
// keys and touch.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hid_frames.h"
#include "m2_kit.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/gift_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mystery_album.h"
#include "m2/mystery_widgets.h"
#include "m2/print_queue.h"
#include "m2/save_control.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace m2test {

class MysteryScreen : public M2Test {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/0/3/3", "a/0/0/4", "a/0/0/7", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = StartGameData();
    graphic_ = MysteryGraphic_Create(1, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    msg_ = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARCHIVE, 100, 0);
    words_ = QJL_WordSetSystemCreateDefault(0);
    gifts_ = mysteryGiftBlock(GameData_GetSaveControl(gd_), 0, 0);
    GCTX_HIDSetUsingTouch(FALSE);
    gSounds.clear();
  }
  void TearDown() override {
    using namespace QZ_NS;
    MysteryGiftSave_Free(gifts_);
    QJL_WordSetSystemFree(words_);
    QJL_MsgDataFree(msg_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    MysteryGraphic_Delete(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The kit's cards in store order.
  static std::vector<QZ_NS::MysteryGiftCard> KitCards() {
    std::ifstream in(Kit("/KXCO-gift-cards.bin"), std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<QZ_NS::MysteryGiftCard> cards(b.size() / sizeof(QZ_NS::MysteryGiftCard));
    std::memcpy(cards.data(), b.data(), cards.size() * sizeof(QZ_NS::MysteryGiftCard));
    return cards;
  }
  void Store(std::initializer_list<u32> which) {
    const auto cards = KitCards();
    for (u32 i : which) ASSERT_TRUE(QZ_NS::MysteryGiftSave_AddCard(gifts_, cards.at(i).bytes));
  }
  // One frame's input: these keys newly pressed (auto-repeat aside), and the
  // finger down when touch is set.
  static void Input(u32 keys, bool touch = false) {
    HoldKeys(0);
    TouchAt(-1, 0);
    QZ_NS::QJL_HIDUpdate(QZ_NS::GCTX_HIDGetInstance());
    HoldKeys(keys);
    TouchAt(touch ? 128 : -1, 96);
    QZ_NS::QJL_HIDUpdate(QZ_NS::GCTX_HIDGetInstance());
  }
  void Print() {
    for (int i = 0; i < 1000 && !QZ_NS::PrintQueue_IsEmpty(queue_); i++) QZ_NS::PrintQueue_Main(queue_);
  }
  static void VBlank() { QZ_NS::QJL_TCBMgrUpdate(QZ_NS::QJL_VBlankGetTCBMgr()); }
  static std::vector<u8> Pixels(const QZ_NS::QJL_Bitmap *b) {
    if (!b) return {};
    return std::vector<u8>(b->pixels, b->pixels + QZ_NS::QJL_BitmapCalcPixelDataSize(b));
  }
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::MysteryGraphic *graphic_ = nullptr;
  QZ_NS::QJL_Font *font_ = nullptr;
  QZ_NS::PrintQueue *queue_ = nullptr;
  QZ_NS::QJL_MsgData *msg_ = nullptr;
  QZ_NS::QJL_WordSet *words_ = nullptr;
  QZ_NS::MysteryGiftSave *gifts_ = nullptr;
};

}  // namespace m2test
