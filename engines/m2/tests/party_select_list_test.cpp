// The party select list in the kit's running field: the preview follows
// the cursor (only that team's icons, a held item's icon, no level for an
// egg), the cancel row hides everything, and the chosen row comes back
// with whether its team fails.
#include "hid_frames.h"
#include "kit_field_fixture.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/party_select_list.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"

namespace party_select_list_test {

using namespace QZ_NS;

class PartySelect : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/0/2", "a/0/0/7", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    Open(0, 4, 4);
    FieldG2D_Prepare3DSurface(field_);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    hid_ = m2test::QuietInput();
    // Team 0: a holder of item 17 and a plain creature; team 1: an egg.
    for (VoskParty *&p : teams_) p = VoskParty_Create(kFieldHeap);
    const u32 item = 17, egg = 1;
    PartyVsk *c = VoskParty_NewVsk(1, 12, 0, VSK_IVS_RANDOM, VSK_PID_RANDOM, kFieldHeap);
    VoskParty_SetParam(c, 6, &item);
    VoskParty_AddVsk(teams_[0], c);
    QJL_HeapFree(c);
    c = VoskParty_NewVsk(2, 30, 0, VSK_IVS_RANDOM, VSK_PID_RANDOM, kFieldHeap);
    VoskParty_AddVsk(teams_[0], c);
    QJL_HeapFree(c);
    c = VoskParty_NewVsk(3, 5, 0, VSK_IVS_RANDOM, VSK_PID_RANDOM, kFieldHeap);
    VoskParty_SetParam(c, 76, &egg);
    VoskParty_AddVsk(teams_[1], c);
    QJL_HeapFree(c);
  }
  void TearDown() override {
    for (VoskParty *p : teams_) QJL_HeapFree(p);
    KitFieldTest::TearDown();
  }
  // One frame of the list with this key pressed; true once it finished.
  bool Frame(PartySelectList *l, u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool done = PartySelectList_Main(l);
    MsgBGPrinter_Main(Field_GetMsgBGSys(field_));
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return done;
  }
  // Frames until the menu takes keys (or the list ends).
  void Settle(PartySelectList *l) {
    for (int f = 0; f < 120; f++) Frame(l);
  }
  static bool Shown(ClActor *a) { return a && ClActor_IsVisible(a); }
  static u32 ShownIcons(PartySelectList *l, u32 team) {
    u32 n = 0;
    for (u32 i = 0; i < 6; i++) n += Shown(PartySelectList_GetIcon(l, team, i));
    return n;
  }

  // The preview's pixels in the first creature's column (x 0-39, the
  // gender mark's and the level's lines) unlike its far corner's.
  static u32 FirstColumnInk(PartySelectList *l) {
    BmpWin *w = PartySelectList_GetPreview(l);
    if (!w) return 0;
    const QJL_Bitmap *b = BmpWin_GetBitmap(w);
    auto at = [b](u32 x, u32 y) {
      const u8 *tile = b->pixels + ((y / 8) * (b->width / 8) + x / 8) * 32;
      const u8 two = tile[(y % 8) * 4 + (x % 8) / 2];
      return (u32)(x % 2 ? two >> 4 : two & 15);
    };
    const u32 back = at(b->width - 1, 0);
    u32 n = 0;
    for (u32 y = 16; y < 48; y++)
      for (u32 x = 0; x < 40; x++) n += at(x, y) != back;
    return n;
  }

  QJL_HID *hid_ = nullptr;
  VoskParty *teams_[2] = {};
};

TEST_F(PartySelect, ThePreviewFollowsTheCursorAndCancelHidesIt) {
  PartySelectList *l = PartySelectList_Create(field_, teams_[0], teams_[1], FALSE, FALSE, kFieldHeap);
  ASSERT_NE(l, nullptr);
  // Both teams' icons exist, hidden; only the holder has an item icon.
  ASSERT_NE(PartySelectList_GetIcon(l, 0, 0), nullptr);
  ASSERT_NE(PartySelectList_GetIcon(l, 0, 1), nullptr);
  ASSERT_NE(PartySelectList_GetIcon(l, 1, 0), nullptr) << "an egg gets its icon";
  EXPECT_EQ(PartySelectList_GetIcon(l, 0, 2), nullptr) << "no creature, no icon";
  ASSERT_NE(PartySelectList_GetItemIcon(l, 0, 0), nullptr);
  EXPECT_EQ(PartySelectList_GetItemIcon(l, 0, 1), nullptr);
  EXPECT_EQ(ShownIcons(l, 0) + ShownIcons(l, 1), 0u);
  s16 x, y;
  ClActor_GetPos(PartySelectList_GetIcon(l, 0, 1), &x, &y);
  EXPECT_EQ(x, 64);
  ClActor_GetPos(PartySelectList_GetItemIcon(l, 0, 0), &x, &y);
  EXPECT_EQ(x, 32);
  Settle(l);
  // Row 0: the party's two icons and the held item's.
  EXPECT_EQ(ShownIcons(l, 0), 2u);
  EXPECT_EQ(ShownIcons(l, 1), 0u);
  EXPECT_TRUE(Shown(PartySelectList_GetItemIcon(l, 0, 0)));
  EXPECT_GT(FirstColumnInk(l), 0u) << "the first creature's level and mark";
  for (int f = 0; f < 10; f++) Frame(l, f == 0 ? (u32)KEY_DOWN : 0u);
  EXPECT_EQ(FirstColumnInk(l), 0u) << "an egg shows no level and no mark";
  EXPECT_EQ(ShownIcons(l, 0), 0u);
  EXPECT_EQ(ShownIcons(l, 1), 1u);
  EXPECT_FALSE(Shown(PartySelectList_GetItemIcon(l, 0, 0)));
  for (int f = 0; f < 10; f++) Frame(l, f == 0 ? (u32)KEY_DOWN : 0u);
  EXPECT_EQ(ShownIcons(l, 0) + ShownIcons(l, 1), 0u) << "the cancel row shows no team";
  bool done = false;
  for (int f = 0; f < 10 && !done; f++) done = Frame(l, f == 0 ? (u32)KEY_A : 0u);
  ASSERT_TRUE(done);
  BOOL fails = TRUE;
  EXPECT_EQ(PartySelectList_Delete(l, &fails), 2);
  EXPECT_FALSE(fails);
}

TEST_F(PartySelect, TheChosenRowSaysWhetherItsTeamFails) {
  struct Case {
    u32 downs, key;
    BOOL team0Fails, team1Fails;
    s32 row;
    BOOL fails;
  } cases[] = {{0, KEY_A, FALSE, TRUE, 0, FALSE}, {0, KEY_A, TRUE, FALSE, 0, TRUE}, {1, KEY_A, FALSE, TRUE, 1, TRUE},
               {1, KEY_B, TRUE, TRUE, 2, FALSE}, {2, KEY_A, TRUE, TRUE, 2, FALSE}};
  for (const Case &c : cases) {
    const u16 blocks = QJL_HeapGetAllocationCount(kFieldHeap);
    PartySelectList *l = PartySelectList_Create(field_, teams_[0], teams_[1], c.team0Fails, c.team1Fails, kFieldHeap);
    Settle(l);
    for (u32 d = 0; d < c.downs; d++)
      for (int f = 0; f < 10; f++) Frame(l, f == 0 ? (u32)KEY_DOWN : 0u);
    bool done = false;
    for (int f = 0; f < 10 && !done; f++) done = Frame(l, f == 0 ? c.key : 0u);
    ASSERT_TRUE(done) << c.downs << " " << c.key;
    BOOL fails = 2;
    EXPECT_EQ(PartySelectList_Delete(l, &fails), c.row) << c.downs << " " << c.key;
    EXPECT_EQ(fails, c.fails) << c.downs << " " << c.key;
    EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), blocks) << "everything freed";
  }
}

// Without a field's message system there is nothing to ask through: the
// list ends at once as cancelled.
TEST_F(PartySelect, WithoutAFieldTheListIsCancelledAtOnce) {
  PartySelectList *l = PartySelectList_Create(nullptr, teams_[0], teams_[1], TRUE, TRUE, kFieldHeap);
  EXPECT_TRUE(PartySelectList_Main(l));
  BOOL fails = TRUE;
  EXPECT_EQ(PartySelectList_Delete(l, &fails), 2);
  EXPECT_FALSE(fails);
}

} // namespace party_select_list_test
