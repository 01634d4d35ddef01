// The storage box's item mode through the PC script command: held items
// exchanged between creatures by keys and by the stylus, an item put back,
// mail and eggs refused, an item given to a party creature, exchanges inside
// the party view and an item taken into the bag, with the save's box, party
// and bag after each step.
#include <cstring>
#include <vector>

#include "box2_fixture.h"
#include "m2_test.h"
#include "m2/bag_save.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/game_data.h"
#include "m2/item_menu.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/vsk.h"

namespace box2_item_test {

constexpr u16 kItemA = 50, kItemB = 51, kMail = 137;

class Box2Item : public m2test::Box2ScriptTest {
 protected:
  void StoreWith(u32 box, u32 slot, u16 species, u16 item, bool egg = false) {
    using namespace QZ_NS;
    BoxVsk c;
    QVL_CreateVsk(&c, species, 10, 1, 0, 0x100 + slot);
    u32 v = item;
    QVL_VskSetParam(&c, BOX2_P_ITEM, &v);
    if (egg) {
      u32 one = 1;
      QVL_VskSetParam(&c, BOX2_P_EGG, &one);
    }
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot, &c));
  }
  void AddPartyWith(u16 species, u16 item) {
    using namespace QZ_NS;
    AddParty(species);
    u32 v = item;
    VoskParty *p = GameData_GetParty(gd_);
    VoskParty_SetParam(VoskParty_GetVsk(p, VoskParty_GetVskCount(p) - 1), BOX2_P_ITEM, &v);
  }
  u32 Item(u32 box, u32 slot) {
    using namespace QZ_NS;
    return BoxSaveAccessor_GetVskParam(GameData_GetBoxSaveAccessor(gd_), box, slot, BOX2_P_ITEM, nullptr);
  }
  u32 PartyItem(u32 i) {
    using namespace QZ_NS;
    return VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), i), BOX2_P_ITEM, nullptr);
  }
  u32 BagCount(u16 item) { return QZ_NS::BagSave_GetItemCountByID(QZ_NS::GameData_GetBag(gd_), item); }
  bool Heard(u16 se) {
    for (u16 s : m2test::gSounds)
      if (s == se) return true;
    return false;
  }
  void Press(u32 key, int step) {
    Frame(key);
    ASSERT_TRUE(RunTo(step)) << "step " << Step();
  }
  void ItemSpritePos(s16 *x, s16 *y) { QZ_NS::Box2Obj_GetPos(w_->app, QZ_NS::BOX2_OBJ_ITEM, x, y, 0); }
  void ExpectItemAt(u32 pos, u32 layout, int dx, int dy) {
    s16 x, y, hx, hy;
    ItemSpritePos(&x, &y);
    QZ_NS::Box2Obj_GetIconPos(pos, &hx, &hy, layout);
    EXPECT_EQ(x, hx + dx) << pos;
    EXPECT_EQ(y, hy + dy) << pos;
  }
  // A stylus drag: pressed at `from`, carried to `to`, held there, lifted.
  void Drag(int fx, int fy, int tx, int ty) {
    for (int f = 0; f < 8; f++) Frame(0, fx, fy);
    for (int f = 0; f < 60; f++) Frame(0, tx, ty);
    Frame();
  }
  // The middle of a party drop area of the frame at the right.
  static void PartyRightPoint(u32 index, int *x, int *y) {
    const QZ_NS::Box2Rect &r = QZ_NS::Box2Main_GetPartyPutArea(2)[index];
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
  }
  // The box is left by its leave button, an open menu closed first.
  void Close() {
    using namespace QZ_NS;
    for (int f = 0; f < 400 && Box(); f++) {
      const bool menu = Step() == 67 || Step() == 80 ? Box2Frame_IsMenuOnScreen(Work()->app->frames) : false;
      Frame(f % 2 ? 0u : menu ? (u32)KEY_B : (u32)KEY_X);
    }
    ASSERT_TRUE(AwaitScript()) << "step " << Step();
  }
  // The bag running as the box's child, in its list.
  QZ_NS::ItemMenuWork *BagList() {
    using namespace QZ_NS;
    QJL_Proc *p = Work() && Work()->procMgr ? Work()->procMgr->current : nullptr;
    if (!p || p->funcs.main != BAG_PROC_FUNCTIONS.main || !p->work) return nullptr;
    ItemMenuWork *m = (ItemMenuWork *)p->work;
    return m->state == ItemMenu_StateList ? m : nullptr;
  }
  bool RunToBag() {
    for (int f = 0; f < 600; f++) {
      if (BagList()) return true;
      Frame();
    }
    return false;
  }
  // The bag's cursor on `item` in its pocket.
  void BagCursorOn(u16 item) {
    using namespace QZ_NS;
    for (u32 pocket = 0; pocket < BAG_POCKET_NONE; pocket++) {
      u32 n = 0;
      BagItem *slots = BagSave_GetPocketItems(GameData_GetBag(gd_), pocket, &n);
      for (u32 i = 0; slots && i < n; i++)
        if (slots[i].id == item) {
          BagCursor_SetPocket(GameData_GetBagCursor(gd_), (u16)pocket);
          BagCursor_SetPocketPosition(GameData_GetBagCursor(gd_), pocket, (u16)i, 0);
          return;
        }
    }
    FAIL() << "item " << item << " is in no pocket";
  }
  std::vector<u8> BagBytes() {
    const u8 *b = (const u8 *)QZ_NS::GameData_GetBag(gd_);
    return std::vector<u8>(b, b + sizeof(QZ_NS::BagSaveData));
  }
  std::vector<u8> PartyRecord(u32 i) {
    const u8 *r = (const u8 *)QZ_NS::VoskParty_GetVsk(QZ_NS::GameData_GetParty(gd_), i);
    return std::vector<u8>(r, r + sizeof(QZ_NS::PartyVsk));
  }
  // Opens the item mode and the menu of tray slot 0 by keys.
  void OpenMenuOfFirst() {
    using namespace QZ_NS;
    Open(BOX2_MODE_ITEMS, 67);
    if (HasFatalFailure()) return;
    Press(KEY_A, 67);
  }
};

TEST_F(Box2Item, KeysExchangeTwoItemsAndPutOneBack) {
  using namespace QZ_NS;
  StoreWith(0, 0, 4, kItemA);
  StoreWith(0, 1, 7, kItemB);
  OpenMenuOfFirst();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(CursorPos(), 36u) << "a held item puts the cursor on the move entry";
  EXPECT_EQ(w_->app->heldItem, kItemA);
  EXPECT_TRUE(Box2Obj_IsVisible(w_->app, BOX2_OBJ_ITEM));
  ExpectItemAt(0, 0, 8, 8);

  // The move entry takes the item up under the hand.
  Press(KEY_A, 74);
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->app->heldItemPos, 0u);
  EXPECT_EQ(w_->getTray, 0u);
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames));

  // B puts it back under the cursor: the flight ends at the point plus (0, 4).
  Press(KEY_B, 67);
  ExpectItemAt(0, 2, 0, 4);
  EXPECT_EQ(Item(0, 0), kItemA);
  EXPECT_EQ(Item(0, 1), kItemB);
  EXPECT_EQ(w_->holdState, 0u);

  // Again, and dropped on the second creature: the two items change hands.
  Press(KEY_A, 67);
  Press(KEY_A, 74);
  Press(KEY_RIGHT, 74);
  ASSERT_EQ(CursorPos(), 1u);
  m2test::gSounds.clear();
  Press(KEY_A, 67);
  EXPECT_EQ(Item(0, 0), kItemB);
  EXPECT_EQ(Item(0, 1), kItemA);
  EXPECT_TRUE(Heard(1638)) << "the returned item is taken up";
  EXPECT_TRUE(Heard(1639));
  EXPECT_EQ(w_->app->heldItem, 0u);
  EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames)) << "the normal tool closes the move view after the drop";
}

TEST_F(Box2Item, TheBagEntryTakesTheItemAndRefusesMailAndEggs) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    u16 item;
    bool egg;
    bool taken;
  } cases[] = {{"an item", kItemA, false, true}, {"mail", kMail, false, false}, {"an egg", 0, true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StoreWith(0, 0, 4, c.item, c.egg);
    const u32 before = BagCount(c.item);
    OpenMenuOfFirst();
    ASSERT_FALSE(HasFatalFailure());
    if (c.item != 0) Press(KEY_RIGHT, 67);
    ASSERT_EQ(CursorPos(), 37u);
    m2test::gSounds.clear();
    Frame(KEY_A);
    if (c.taken) {
      ASSERT_TRUE(RunTo(BOX2_STEP_YES_NO));
      Press(KEY_A, BOX2_STEP_TRG_WAIT);
      EXPECT_EQ(w_->nextStep, 71u);
      EXPECT_EQ(Item(0, 0), 0u);
      EXPECT_EQ(BagCount(c.item), before + 1);
      Press(KEY_A, 67);
      EXPECT_EQ(w_->app->heldItem, 0u);
      EXPECT_FALSE(Box2Obj_IsVisible(w_->app, BOX2_OBJ_ITEM));
    } else {
      ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
      EXPECT_TRUE(Heard(1367));
      EXPECT_EQ(w_->nextStep, (u32)BOX2_STEP_OPEN_MENU);
      EXPECT_EQ(Item(0, 0), c.item);
      Press(KEY_A, 67);
      EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
    }
    Close();
  }
}

TEST_F(Box2Item, TheStylusCarriesAnItemAndRefusalsFlyItHome) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    u16 item, target;
    bool targetEgg, targetEmpty;
    bool swapped, mailMessage;
  } cases[] = {
      {"two items", kItemA, kItemB, false, false, true, false},
      {"onto an egg", kItemA, 0, true, false, false, false},
      {"onto an empty slot", kItemA, 0, false, true, false, false},
      {"onto mail", kItemA, kMail, false, false, false, false},
      {"mail away", kMail, kItemB, false, false, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StoreWith(0, 0, 4, c.item);
    if (!c.targetEmpty) StoreWith(0, 1, 7, c.target, c.targetEgg);
    Open(BOX2_MODE_ITEMS, 67);
    ASSERT_FALSE(HasFatalFailure());
    int fx, fy, tx, ty;
    Centre(0, &fx, &fy);
    Centre(1, &tx, &ty);
    m2test::gSounds.clear();
    Drag(fx, fy, tx, ty);
    if (c.mailMessage) {
      ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
      EXPECT_TRUE(Heard(1367));
      EXPECT_EQ(w_->nextStep, 78u);
      Press(KEY_A, 67);
    } else {
      ASSERT_TRUE(RunTo(67)) << "step " << Step();
    }
    EXPECT_EQ(Item(0, 0), c.swapped ? c.target : c.item);
    if (!c.targetEmpty) EXPECT_EQ(Item(0, 1), c.swapped ? c.item : c.target);
    else EXPECT_EQ(Species(0, 1), 0u);
    EXPECT_EQ(w_->app->moveWork, nullptr);
    EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames));
    Close();
    for (u32 s = 0; s < 2; s++) BoxSaveAccessor_ClearVsk(GameData_GetBoxSaveAccessor(gd_), 0, s);
  }
}

TEST_F(Box2Item, AnItemDroppedBackOnItsOwnerComesBackToItsMenu) {
  using namespace QZ_NS;
  StoreWith(0, 0, 4, kItemA);
  Open(BOX2_MODE_ITEMS, 67);
  ASSERT_FALSE(HasFatalFailure());
  int x, y;
  Centre(0, &x, &y);
  for (int f = 0; f < 20; f++) Frame(0, x, y);
  Frame();
  ASSERT_TRUE(RunTo(67));
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(CursorPos(), 36u);
  EXPECT_TRUE(Box2Obj_IsVisible(w_->app, BOX2_OBJ_ITEM));
  ExpectItemAt(0, 0, 8, 8);
  EXPECT_EQ(Item(0, 0), kItemA);
}

TEST_F(Box2Item, AnItemCarriedToThePartyIsGivenToAPartyCreature) {
  using namespace QZ_NS;
  AddPartyWith(1, 0);
  StoreWith(0, 0, 4, kItemA);
  Open(BOX2_MODE_ITEMS, 67);
  ASSERT_FALSE(HasFatalFailure());
  int fx, fy, tx, ty;
  Centre(0, &fx, &fy);
  PartyRightPoint(0, &tx, &ty);
  Drag(fx, fy, tx, ty);
  ASSERT_TRUE(RunTo(67)) << "step " << Step();
  EXPECT_EQ(PartyItem(0), kItemA);
  EXPECT_EQ(Item(0, 0), 0u);
  EXPECT_EQ(PartyCount(), 1u);
  EXPECT_EQ(Species(0, 0), 4u);
}

TEST_F(Box2Item, ThePartyViewExchangesItemsAndKeepsMailWithItsOwner) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    u16 first, second;
    bool swapped;
  } cases[] = {{"two items", kItemA, kItemB, true}, {"mail", kMail, kItemB, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    AddPartyWith(1, c.first);
    AddPartyWith(4, c.second);
    Open(BOX2_MODE_ITEMS, 67);
    ASSERT_FALSE(HasFatalFailure());
    int x, y;
    Centre(33, &x, &y);
    Frame(0, x, y);
    Frame();
    ASSERT_TRUE(RunTo(80)) << "step " << Step();
    int fx, fy, tx, ty;
    Centre(0, &fx, &fy);
    Centre(1, &tx, &ty);
    m2test::gSounds.clear();
    Drag(fx, fy, tx, ty);
    if (c.swapped) {
      ASSERT_TRUE(RunTo(80)) << "step " << Step();
      EXPECT_TRUE(Heard(1638));
      EXPECT_EQ(w_->app->moveWork, nullptr);
    } else {
      ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT)) << "step " << Step();
      EXPECT_TRUE(Heard(1367));
      EXPECT_EQ(w_->nextStep, (u32)BOX2_STEP_OPEN_MENU);
      Press(KEY_A, 80);
      EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
    }
    EXPECT_EQ(PartyItem(0), c.swapped ? c.second : c.first);
    EXPECT_EQ(PartyItem(1), c.swapped ? c.first : c.second);
    Close();
    while (PartyCount()) VoskParty_RemoveVsk(GameData_GetParty(gd_), 0);
  }
}

}  // namespace box2_item_test

namespace box2_item_test {

// The bag entry of a creature that holds nothing opens the real bag; its
// answer comes back on the rebuilt box: an item is given (the bag has one
// less), mail is refused with both left as they were, and a cancel brings
// back the two-entry menu. In the tray view and in the party view.
TEST_F(Box2Item, TheBagGivesAnItemToACreatureThatHoldsNothing) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    bool party;
    u16 item;  // chosen in the bag; 0 cancels it
    bool given;
  } cases[] = {
      {"an item, tray view", false, kItemA, true},
      {"an item, party view", true, kItemA, true},
      {"mail, tray view", false, kMail, false},
      {"mail, party view", true, kMail, false},
      {"cancelled, tray view", false, 0, false},
      {"cancelled, party view", true, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    AddPartyWith(1, 0);
    StoreWith(0, 0, 4, 0);
    ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd_), kItemA, 2));
    ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd_), kMail, 1));
    BagCursorOn(c.item != 0 ? c.item : kItemA);
    ASSERT_FALSE(HasFatalFailure());
    const int home = c.party ? 80 : 67;
    Open(BOX2_MODE_ITEMS, 67);
    ASSERT_FALSE(HasFatalFailure());
    if (c.party) {
      int x, y;
      Centre(33, &x, &y);
      Frame(0, x, y);
      Frame();
      ASSERT_TRUE(RunTo(80)) << "step " << Step();
      Press(KEY_A, 80);  // the first key only brings the cursor back
      Frame();
    }
    Press(KEY_A, home);
    ASSERT_EQ(CursorPos(), c.party ? 10u : 37u) << "the two-entry menu waits on the bag entry";
    const std::vector<u8> record = c.party ? PartyRecord(0) : Record(0, 0);
    const std::vector<u8> bag = BagBytes();
    const u32 countBefore = c.item != 0 ? BagCount(c.item) : 0;

    Frame(KEY_A);
    ASSERT_TRUE(RunToBag()) << "step " << Step();
    Frame(c.item != 0 ? (u32)KEY_A : (u32)KEY_B);
    if (c.item != 0) {
      ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT)) << "step " << Step();
      EXPECT_EQ(w_->subProcResult, (s16)c.item);
      EXPECT_EQ(w_->nextStep, 70u) << "the given-item message";
    } else {
      ASSERT_TRUE(RunTo(home)) << "step " << Step();
    }
    w_ = Work();
    const u32 held = c.party ? PartyItem(0) : Item(0, 0);
    EXPECT_EQ(held, c.given ? c.item : 0u);
    if (c.given) {
      EXPECT_EQ(BagCount(c.item), countBefore - 1);
      EXPECT_EQ(w_->app->heldItem, c.item);
      EXPECT_TRUE(Box2Obj_IsVisible(w_->app, BOX2_OBJ_ITEM)) << "the item shows above the creature";
      // Nothing else of the record changed.
      std::vector<u8> expected = record;
      u32 v = c.item;
      if (c.party) VoskParty_SetParam((PartyVsk *)(void *)expected.data(), BOX2_P_ITEM, &v);
      else QVL_VskSetParam((BoxVsk *)(void *)expected.data(), BOX2_P_ITEM, &v);
      EXPECT_EQ(c.party ? PartyRecord(0) : Record(0, 0), expected);
    } else {
      EXPECT_EQ(c.party ? PartyRecord(0) : Record(0, 0), record);
      EXPECT_EQ(BagBytes(), bag);
      EXPECT_EQ(w_->app->heldItem, 0u);
    }
    if (c.item == 0) {
      EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
      EXPECT_EQ(CursorPos(), c.party ? 10u : 37u);
    } else {
      Press(KEY_A, home);
    }
    if (!c.party) {
      EXPECT_EQ(Species(0, 0), 4u);
    }
    EXPECT_EQ(PartyCount(), 1u);
    Close();
    while (PartyCount()) VoskParty_RemoveVsk(GameData_GetParty(gd_), 0);
    BoxSaveAccessor_ClearVsk(GameData_GetBoxSaveAccessor(gd_), 0, 0);
    for (u16 it : {kItemA, kMail}) BagSave_SubItem(GameData_GetBag(gd_), it, (u16)BagCount(it));
  }
}

// An item carried by keys onto the next tray: B puts it back, the owner's
// tray scrolling back first; dropped on a creature there it is exchanged;
// mail never leaves its owner and no item goes onto mail.
TEST_F(Box2Item, AnItemCarriedToAnotherTrayIsExchangedThereOrFliesBackToItsTray) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    u16 owner, target;
    bool drop;  // else B
    bool swapped;
  } cases[] = {
      {"put back", kItemA, kItemB, false, false},
      {"two items", kItemA, kItemB, true, true},
      {"mail away", kMail, kItemB, true, false},
      {"onto mail", kItemA, kMail, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StoreWith(0, 0, 4, c.owner);
    // Wherever the cursor comes down on the next tray, a creature waits.
    for (u32 s = 0; s < 6; s++) StoreWith(1, s, (u16)(7 + s), c.target);
    std::vector<std::vector<u8>> next;
    for (u32 s = 0; s < 6; s++) next.push_back(Record(1, s));
    const std::vector<u8> owner = Record(0, 0);
    const u32 at = 3;
    if (c.drop) {
      // The stylus carries it over the right arrow until the next tray
      // shows, then onto slot 3 there.
      Open(BOX2_MODE_ITEMS, 67);
      ASSERT_FALSE(HasFatalFailure());
      int fx, fy, ax, ay, tx, ty;
      Centre(0, &fx, &fy);
      Centre(32, &ax, &ay);
      Centre(at, &tx, &ty);
      for (int f = 0; f < 8; f++) Frame(0, fx, fy);
      for (int f = 0; f < 200 && w_->tray != 1; f++) Frame(0, ax, ay);
      ASSERT_EQ(w_->tray, 1u);
      for (int f = 0; f < 60; f++) Frame(0, tx, ty);
      Frame();
    } else {
      OpenMenuOfFirst();
      ASSERT_FALSE(HasFatalFailure());
      Press(KEY_A, 74);
      ASSERT_EQ(w_->holdState, 1u);
      Frame();
      Press(KEY_R, 74);
      ASSERT_EQ(w_->tray, 1u);
      Frame();
      Frame(KEY_B);
    }
    for (int f = 0; f < 400 && Step() != 67 && Step() != BOX2_STEP_TRG_WAIT; f++) Frame();
    const bool message = Step() == BOX2_STEP_TRG_WAIT;
    EXPECT_EQ(message, c.owner == kMail) << "mail that may not move says so";
    if (message) {
      EXPECT_EQ(w_->nextStep, 78u);
      Press(KEY_A, 74);
      Frame(KEY_B);
    }
    ASSERT_TRUE(RunTo(67)) << "step " << Step();
    EXPECT_EQ(w_->app->moveWork, nullptr);
    EXPECT_EQ(w_->holdState, 0u);
    if (!c.drop) {
      EXPECT_EQ(w_->tray, 0u) << "the owner's tray came back";
    }
    EXPECT_EQ(Item(0, 0), c.swapped ? c.target : c.owner);
    for (u32 s = 0; s < 6; s++) {
      if (c.swapped && s == at) {
        EXPECT_EQ(Item(1, s), c.owner);
        EXPECT_EQ(Species(1, s), 7 + s);
      } else {
        EXPECT_EQ(Record(1, s), next[s]) << s;
      }
    }
    if (!c.swapped) {
      EXPECT_EQ(Record(0, 0), owner);
    }
    Close();
    BoxSaveAccessor_ClearVsk(GameData_GetBoxSaveAccessor(gd_), 0, 0);
    for (u32 s = 0; s < 6; s++) BoxSaveAccessor_ClearVsk(GameData_GetBoxSaveAccessor(gd_), 1, s);
    saveLastOpenedBoxIdx(GameData_GetBoxSaveAccessor(gd_), 0);  // the next case opens on the owner's tray
  }
}

// The quick tool chosen with the menu open takes the item up as the move
// view opens; chosen by Select without a menu the view opens empty-handed,
// and B leaves it again.
TEST_F(Box2Item, TheQuickToolOpensTheMoveViewWithOrWithoutTheItem) {
  using namespace QZ_NS;
  StoreWith(0, 0, 4, kItemA);
  StoreWith(0, 1, 7, kItemB);
  Open(BOX2_MODE_ITEMS, 67);
  ASSERT_FALSE(HasFatalFailure());

  // Select, no menu: nothing carried, the view stays open.
  Press(KEY_SELECT, 74);
  EXPECT_EQ(w_->moveMode & 0x0F, 1u);
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(w_->app->heldItem, 0u);
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames));
  // A takes the item up and a drop keeps the quick tool in the view.
  Press(KEY_A, 74);
  ASSERT_EQ(w_->holdState, 1u);
  Press(KEY_RIGHT, 74);
  Frame();
  Press(KEY_A, 74);
  for (int f = 0; f < 200 && w_->app->moveWork; f++) Frame();
  ASSERT_TRUE(RunTo(74));
  EXPECT_EQ(Item(0, 0), kItemB);
  EXPECT_EQ(Item(0, 1), kItemA);
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames)) << "the quick tool stays";
  // B with nothing carried leaves the view with the normal tool.
  Frame();
  Press(KEY_B, 67);
  EXPECT_EQ(w_->moveMode & 0x0F, 0u);
  EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames));

  // The quick tool button with the menu open: the item is in the hand at once.
  Frame();
  Press(KEY_A, 67);
  ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  Touch(40);
  Frame();
  ASSERT_TRUE(RunTo(74)) << "step " << Step();
  EXPECT_EQ(w_->moveMode & 0x0F, 1u);
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->app->heldItem, Item(0, CursorPos()));
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
}

// The bag entry of a party creature that holds an item takes it into the bag
// and comes back to the party view.
TEST_F(Box2Item, ThePartyViewTakesAnItemIntoTheBag) {
  using namespace QZ_NS;
  AddPartyWith(1, kItemA);
  const u32 before = BagCount(kItemA);
  std::vector<u8> expected = PartyRecord(0);
  u32 none = 0;
  VoskParty_SetParam((PartyVsk *)(void *)expected.data(), BOX2_P_ITEM, &none);
  Open(BOX2_MODE_ITEMS, 67);
  ASSERT_FALSE(HasFatalFailure());
  int x, y;
  Centre(33, &x, &y);
  Frame(0, x, y);
  Frame();
  ASSERT_TRUE(RunTo(80)) << "step " << Step();
  Press(KEY_A, 80);
  Frame();
  Press(KEY_A, 80);
  ASSERT_EQ(CursorPos(), 9u);
  Frame();
  Press(KEY_RIGHT, 80);
  ASSERT_EQ(CursorPos(), 10u);
  Frame();
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(BOX2_STEP_YES_NO)) << "step " << Step();
  Press(KEY_A, BOX2_STEP_TRG_WAIT);
  EXPECT_EQ(w_->nextStep, 71u);
  EXPECT_EQ(PartyRecord(0), expected);
  EXPECT_EQ(BagCount(kItemA), before + 1);
  Press(KEY_A, 80);
  EXPECT_TRUE(Box2Frame_IsPartyAtLeft(w_->app->frames));
  EXPECT_EQ(w_->app->heldItem, 0u);
  EXPECT_EQ(CursorPos(), 0u);
}

}  // namespace box2_item_test
