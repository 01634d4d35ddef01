// The storage box used for a whole session through the PC script command,
// one session per mode: creatures carried by keys, by touch as a range and
// dragged out of the party, the summary, the box search, the name entry and
// a wallpaper around them, a release, and the continue question closing
// the box; the save's box and party bytes are checked at each step. Also the
// screens the sub-applications' returns restore.
#include <cstring>
#include <filesystem>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "name_entry_driver.h"
#include "scrcmd_fix.h"
#include "m2/bag_save.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/box_search.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace box2_chain_test {

constexpr int kArrange = 17, kMove = 21, kRange = 36, kPartyView = 27, kWithdraw = 54;
constexpr int kBoxMenu = 106, kWallpapers = 113;
constexpr u32 kSearchDimPalette = 3;

class Box2Chain : public m2test::Box2ScriptTest {
 protected:
  Box2Chain() {
    liftTouch_ = true;
    vblank_ = true;
  }
  // The party as the save holds it.
  std::vector<u8> PartyBytes() {
    using namespace QZ_NS;
    const u8 *p = (const u8 *)GameData_GetParty(gd_);
    return std::vector<u8>(p, p + sizeof(VoskParty));
  }
  // Every tray's bytes but the listed slots are as they were.
  void ExpectOnlyChanged(const std::vector<std::vector<u8>> &before, std::initializer_list<std::pair<u32, u32>> changed) {
    for (u32 box = 0; box < 2; box++)
      for (u32 slot = 0; slot < QZ_NS::BOX2_TRAY_SLOTS; slot++) {
        bool listed = false;
        for (auto c : changed) listed = listed || (c.first == box && c.second == slot);
        if (!listed) {
          EXPECT_EQ(Record(box, slot), before[box * 30 + slot]) << box << "/" << slot;
        }
      }
  }
  std::vector<std::vector<u8>> Trays() {
    std::vector<std::vector<u8>> t;
    for (u32 box = 0; box < 2; box++)
      for (u32 slot = 0; slot < QZ_NS::BOX2_TRAY_SLOTS; slot++) t.push_back(Record(box, slot));
    return t;
  }
  // The box search running as the box's child, and its step.
  QZ_NS::BoxSearchWork *Search() {
    QZ_NS::QJL_Proc *p = w_->procMgr ? w_->procMgr->current : nullptr;
    if (!p || p->funcs.main != QZ_NS::BOX_SEARCH_PROC_FUNCTIONS.main || p->seq != 1) return nullptr;
    return (QZ_NS::BoxSearchWork *)p->work;
  }
  bool SearchAt(int step) {
    for (int f = 0; f < 600; f++) {
      if (Search() && Search()->seq == step) return true;
      Frame();
    }
    return false;
  }
  void SearchDown(int n) {
    for (int i = 0; i < n; i++) {
      Frame(QZ_NS::KEY_DOWN);
      for (int f = 0; f < 12; f++) Frame();
    }
  }
  // Species caught in the index, so that the search lists their letters.
  void Catch(u16 last) {
    using namespace QZ_NS;
    for (u16 s = 1; s <= last; s++) {
      BoxVsk c;
      QVL_CreateVsk(&c, s, 10, 1, 0, 0x100 + s);
      addVskToZuv(GameData_GetVoskzuv(gd_), &c);
    }
  }
  u32 IconPalette(u32 pos) { return QZ_NS::ClActor_GetPalette(Sprite(pos)); }
  // A point of the main screen over tray slot `slot`.
  void OverSlot(u32 slot, int *px, int *py) {
    for (int y = 0; y < 192; y += 2)
      for (int x = 0; x < 256; x += 2)
        if (QZ_NS::Box2Main_TrayVoskPutAreaCheck(x, y) == slot) {
          *px = x + 4;
          *py = y + 4;
          return;
        }
    FAIL() << "no point over slot " << slot;
  }
  std::vector<u16> BoxName(u32 box) {
    using namespace QZ_NS;
    QJL_StrBuf *s = QJL_StrBufCreate(20, GAMESYS_EVENT_HEAP);
    loadBoxNameToStrbuf(GameData_GetBoxSaveAccessor(gd_), box, s);
    const u16 *c = QJL_StrBufGetStringPtr(s);
    std::vector<u16> out(c, c + QJL_StrBufGetCharCount(s));
    QJL_StrBufFree(s);
    return out;
  }
};

TEST_F(Box2Chain, AnArrangeSessionCarriesSearchesRenamesSummarisesAndReleasesThenClosesOnTheQuestion) {
  using namespace QZ_NS;
  for (u16 s : {1, 7, 2}) AddParty(s);
  Store(0, 0, 4);
  Store(0, 5, 2);
  for (u32 s : {8u, 9u, 14u, 15u}) Store(0, s, (u16)(10 + s % 6));
  Catch(15);
  Var() = 99;
  Open(BOX2_MODE_ARRANGE, kArrange);

  // 1. Slot 0 of tray 0 carried by keys into tray 1.
  {
    const auto before = Trays();
    const std::vector<u8> carried = Record(0, 0);
    Frame(KEY_A);
    ASSERT_TRUE(RunTo(kArrange));
    KeyTo(KEY_A, kMove);
    KeyTo(KEY_R, kMove);
    ASSERT_EQ(w_->tray, 1u);
    // Put down on slot 3 of tray 1 by the stylus.
    const u8 dest = 3;
    Tap(dest);
    ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
    EXPECT_EQ(w_->holdState, 0u);
    EXPECT_EQ(Record(1, dest), carried);
    EXPECT_EQ(Species(0, 0), 0u);
    ExpectOnlyChanged(before, {{0, 0}, {1, dest}});
    KeyTo(KEY_L, kArrange);
    ASSERT_EQ(w_->tray, 0u);
  }

  // 2. The summary from the creature's menu comes back with the menu on
  // screen at once and the cursor on its summary entry.
  {
    const auto before = Trays();
    TouchTo(5, kArrange);
    ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
    SummaryTo(37, kArrange);
    EXPECT_TRUE(Box2Frame_IsMenuIn(w_->app->frames)) << "not sliding";
    EXPECT_EQ(CursorPos(), 37u);
    EXPECT_EQ(w_->cursorPos, 5u);
    EXPECT_EQ(w_->tray, 0u);
    EXPECT_EQ(Trays(), before);
    KeyTo(KEY_B, kArrange);
    EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  }

  // 3. START opens the search; species 2 chosen by its letter and START
  // again dims every other creature of the tray.
  {
    Frame(KEY_START);
    ASSERT_TRUE(SearchAt(1));
    Frame(KEY_A);
    ASSERT_TRUE(SearchAt(4));
    SearchDown(1);
    Frame(KEY_A);
    ASSERT_TRUE(SearchAt(10));
    SearchDown(1);
    Frame(KEY_A);
    ASSERT_TRUE(SearchAt(1));
    Frame(KEY_START);
    ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
    EXPECT_EQ(w_->search.species, 2u);
    EXPECT_EQ(w_->search.enabled, 1u);
    EXPECT_NE(IconPalette(5), kSearchDimPalette) << "the species searched for";
    for (u32 s : {8u, 9u, 14u, 15u}) EXPECT_EQ(IconPalette(s), kSearchDimPalette) << s;
    EXPECT_EQ(w_->holdState, 0u);
  }

  // 4. The name entry from the box menu leaves the name and comes back with
  // the cursor on the tray name; a wallpaper from the same menu.
  {
    const auto name = BoxName(0);
    TouchTo(30, kBoxMenu);
    Touch(2);
    m2test::NameEntryDriver entry{[this](u32 keys) { Frame(keys); },
                                  [this] { return m2test::NameEntryUnder(Work() ? Work()->procMgr : nullptr); }};
    ASSERT_TRUE(entry.AwaitScreen());
    ASSERT_TRUE(entry.Confirm());
    ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
    EXPECT_EQ(CursorPos(), 30u);
    EXPECT_EQ(BoxName(0), name);
    EXPECT_EQ(w_->summaryButton, BOX2_BUTTON_HIDDEN) << "the buttons reset";
    BoxSaveAccessor_SetFlags(GameData_GetBoxSaveAccessor(gd_), 0);
    TouchTo(30, kBoxMenu);
    TouchTo(1, kWallpapers);
    TouchTo(2, kWallpapers);
    TouchTo(3, kWallpapers);
    EXPECT_EQ(getBoxNumFromIdx(GameData_GetBoxSaveAccessor(gd_), 0), 6u);
    KeyTo(KEY_B, kWallpapers);
    KeyTo(KEY_B, kArrange);
  }

  // 5. A 2 x 2 range marked and carried by touch from slots 8-15 to 20-27.
  {
    const auto before = Trays();
    Touch(44);
    Frame();
    ASSERT_TRUE(RunTo(kRange)) << "step " << Step();
    Touch(8);
    Touch(15);
    Frame();
    ASSERT_EQ(Box2Main_GetRangeCount(w_->app), 4u);
    int x = 0, y = 0;
    Centre(20, &x, &y);
    Touch(8);
    for (int f = 0; f < 4; f++) Frame(0, x, y);
    Frame();
    ASSERT_TRUE(RunTo(kRange)) << "step " << Step();
    const u32 from[] = {8, 9, 14, 15}, to[] = {20, 21, 26, 27};
    for (u32 i = 0; i < 4; i++) {
      EXPECT_EQ(Record(0, to[i]), before[from[i]]) << to[i];
      EXPECT_EQ(Species(0, from[i]), 0u) << from[i];
    }
    ExpectOnlyChanged(before, {{0, 8}, {0, 9}, {0, 14}, {0, 15}, {0, 20}, {0, 21}, {0, 26}, {0, 27}});
    Frame(KEY_B);
    ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
  }

  // 6. The second party creature dragged out of the party view into slot 16,
  // past the left party frame so the frame makes way.
  {
    const auto before = Trays();
    Tap(33);
    ASSERT_TRUE(RunTo(kPartyView)) << "step " << Step();
    int x = 0, y = 0;
    OverSlot(16, &x, &y);
    Touch(1);
    liftTouch_ = false;
    const u8 *r = CursorMove_GetData(w_->app->cursorMove, 1)->rect;
    for (int f = 0; f < 30; f++) Frame(0, (r[2] + r[3]) / 2 + (x - (r[2] + r[3]) / 2) * f / 29, (r[0] + r[1]) / 2 + (y - (r[0] + r[1]) / 2) * f / 29);
    for (int f = 0; f < 20; f++) Frame(0, x, y);
    liftTouch_ = true;
    Frame();
    for (int f = 0; f < 60; f++) Frame();
    ASSERT_EQ(PartyCount(), 2u);
    EXPECT_EQ(PartySpecies(0), 1u);
    EXPECT_EQ(PartySpecies(1), 2u);
    EXPECT_EQ(Species(0, 16), 7u);
    ExpectOnlyChanged(before, {{0, 16}});
    if (Step() == kPartyView) KeyTo(KEY_B, kArrange);
    ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
  }

  // 7. The searched-for creature released from its menu.
  {
    const auto before = Trays();
    const auto party = PartyBytes();
    TouchTo(5, kArrange);
    TouchTo(40, BOX2_STEP_YES_NO);
    SayYes();
    for (int i = 0; i < 2; i++) {
      ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
      Frame(KEY_A);
    }
    ASSERT_TRUE(RunTo(kArrange));
    EXPECT_EQ(Species(0, 5), 0u);
    ExpectOnlyChanged(before, {{0, 5}});
    EXPECT_EQ(PartyBytes(), party);
  }

  // 8. B asks whether to go on; no closes the box with 0.
  const auto trays = Trays();
  const auto party = PartyBytes();
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(BOX2_STEP_YES_NO));
  Frame(KEY_DOWN);
  Frame(KEY_A);
  ASSERT_TRUE(AwaitScript());
  EXPECT_EQ(Var(), 0u);
  EXPECT_EQ(Trays(), trays);
  EXPECT_EQ(PartyBytes(), party);
}

TEST_F(Box2Chain, AWithdrawSessionComesBackFromTheSummaryToTheMenuAndTakesACreature) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 3, 4);
  const std::vector<u8> taken = Record(0, 3);
  Var() = 99;
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  TouchTo(3, kWithdraw);
  SummaryTo(36, kWithdraw);
  EXPECT_TRUE(Box2Frame_IsMenuIn(w_->app->frames)) << "on screen at once";
  EXPECT_EQ(CursorPos(), 36u) << "on the summary entry";
  EXPECT_EQ(w_->cursorPos, 3u);
  EXPECT_EQ(PartyCount(), 1u);
  TouchTo(35, kWithdraw);
  for (int f = 0; f < 60 && PartyCount() == 1; f++) Frame();
  ASSERT_EQ(PartyCount(), 2u);
  EXPECT_EQ(PartySpecies(1), 4u);
  EXPECT_EQ(Species(0, 3), 0u);
  EXPECT_EQ(std::memcmp(VoskParty_GetBoxVsk(VoskParty_GetVsk(GameData_GetParty(gd_), 1)), taken.data(), 8), 0)
      << "the stored record's head moves as it was";
  ASSERT_TRUE(RunTo(kWithdraw));
  Frame(KEY_X);
  ASSERT_TRUE(AwaitScript());
  EXPECT_EQ(Var(), 1u);
}

// The search leaves a creature taken from another tray in the hand; it is
// then put down where the cursor is.
TEST_F(Box2Chain, TheSearchKeepsACreatureHeldFromAnotherTray) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  const std::vector<u8> carried = Record(0, 0);
  Open(BOX2_MODE_ARRANGE, kArrange);
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(kArrange));
  KeyTo(KEY_A, kMove);
  KeyTo(KEY_R, kMove);
  const u8 at = CursorPos();
  Frame(KEY_START);
  ASSERT_TRUE(SearchAt(1)) << "step " << Step();
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(kMove)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->getTray, 0u);
  EXPECT_EQ(w_->tray, 1u);
  EXPECT_EQ(CursorPos(), at);
  EXPECT_TRUE(Box2Obj_IsVisible(w_->app, w_->app->iconActorAtPos[BOX2_HAND_POS])) << "the hand shows the creature";
  s16 hx, hy, ix, iy;
  Box2Obj_GetPos(w_->app, BOX2_OBJ_HAND, &hx, &hy, 0);
  SpritePos(BOX2_HAND_POS, &ix, &iy);
  EXPECT_EQ(ix, hx);
  EXPECT_EQ(iy, hy + 4);
  const u8 dest = 3;
  Tap(dest);
  ASSERT_TRUE(RunTo(kArrange)) << "step " << Step();
  EXPECT_EQ(Record(1, dest), carried);
  EXPECT_EQ(Species(0, 0), 0u);
}

} // namespace box2_chain_test
