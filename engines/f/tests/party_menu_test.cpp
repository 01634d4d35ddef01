// The party menu: its member panel frames read from the graphics archive,
// and a member too small for them refused; the caller's record as the
// menu takes it.
#include "system_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gx/gx_vram.h"

#include "romfix/romfix.h"

#include "fkit.h"

#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/save_data.h"
#include "f/voskel_create.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "field_fixture.h"
#include "font_fixture.h"
#include "party_menu_fixture.h"
#include "voskel_fixture.h"
#include "romfix/fmsgfix.h"

using namespace QZ_NS;

namespace f_party_menu_test {

// The loader allocates from this heap and the fixture measures the same one, so the check for
// freed memory in Load() only works while both use it.
constexpr u32 kPanelHeap = 0;

// Takes the heap's free size once the heaps stand and compares every later load with it, the
// refused ones included.
class PartyPanels : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    free_ = HeapExp_FndGetTotalFreeSize(kPanelHeap);
  }
  // A path relative to the working directory. One case has the kit's archive put there, the other
  // writes an archive of its own under the same name.
  static std::string Path() { return "a/0/2/0"; }
  // The buffers are filled with 0xFFFF first, so an entry the loader leaves alone shows up. A
  // frame of zeros afterwards therefore means that the loader cleared it, not that it was zero
  // before.
  void Load() {
    for (auto *f : {&first_, &normal_, &empty_}) f->assign(PARTY_PANEL_TILES, 0xFFFF);
    PartyMenu_LoadMemberPanelTilemaps(kPanelHeap, first_.data(), normal_.data(), empty_.data());
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kPanelHeap), free_) << "the member is freed";
  }
  u32 free_ = 0;
  std::vector<u16> first_, normal_, empty_;
};

// The frames are stored row by row, entry row * PARTY_PANEL_WIDTH + column, with nothing between
// the rows. Band f of the screen belongs to frame f: the first member's, the normal one, the empty
// slot's.
TEST_F(PartyPanels, TheThreeFramesAreTheLeftHalvesOfTheScreensSixRowBands) {
  UseKitFile(Path().c_str());
  Load();
  const std::vector<u16> *frames[] = {&first_, &normal_, &empty_};
  for (u32 f = 0; f < 3; f++)
    for (u32 row = 0; row < PARTY_PANEL_HEIGHT; row++)
      for (u32 column = 0; column < PARTY_PANEL_WIDTH; column++)
        ASSERT_EQ((*frames[f])[row * PARTY_PANEL_WIDTH + column], fkit::kPartyPanelEntry(f, row, column))
            << f << " " << row << " " << column;
}

// Three bands of six rows need 18 rows: 256 x 136 pixels are 32 x 17 tiles, one row short. 128 x
// 144 pixels have the 18 rows but only 16 columns, and are refused although a frame takes just the
// left half of the screen.
TEST_F(PartyPanels, AMemberTooSmallOrMissingLeavesTheFramesEmpty) {
  // The archive is written by the case itself, so its directory has to exist before WriteFile is
  // called.
  std::filesystem::create_directories("a/0/2");
  struct Case {
    const char *what;
    uint16_t width, height;
  } cases[] = {{"17 rows", 256, 136}, {"16 columns", 128, 144}, {"missing", 0, 0}};
  for (const Case &c : cases) {
    std::vector<romfix::Bytes> members(fkit::kPartyMenuMembers);
    // With a width of 0 the member stays an empty byte string: the "missing" case is an archive
    // that has the entry but no data in it.
    if (c.width)
      members[fkit::kPartyPanelMember] = romfix::G2dFile(
          {romfix::G2dScrn(c.width, c.height, 0, std::vector<uint16_t>((c.width / 8) * (c.height / 8), 0x1234))});
    ASSERT_TRUE(romfix::WriteFile(Path(), romfix::Varc(members)));
    // The capture spans the load alone and is ended before the checks, so that the next case can
    // begin one of its own.
    testing::internal::CaptureStderr();
    Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("member panels are empty"), std::string::npos) << c.what << ": " << err;
    // Neither the 0xFFFF of Load() nor the 0x1234 of the undersized screen may be left: a refused
    // member gives frames that are zero throughout, not partly filled ones.
    EXPECT_EQ(first_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
    EXPECT_EQ(normal_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
    EXPECT_EQ(empty_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
  }
}

// The numbers follow the order of the test's name: characters 20, palette 21, cells 19, animations
// 18.
TEST(PartyMenuHeldItemIcon, NamesItsCharactersPaletteCellsAndAnimationsMembers) {
  EXPECT_EQ(sub_02081930(), 20u);
  EXPECT_EQ(sub_02081934(), 21u);
  EXPECT_EQ(sub_02081938(), 19u);
  EXPECT_EQ(sub_0208193C(), 18u);
}

}  // namespace f_party_menu_test

namespace f_party_menu_args_test {

// The caller's record as a field task hands it over, the menu started as
// the field's callers start it; what the caller reads back once it ended.
struct Case {
  // Label for the trace, so that a failure names its case.
  const char *what;
  // What the caller puts into the record before the menu starts. The want fields below are what it
  // must find there afterwards.
  u8 mode, slot, order[6], moveSlot;
  // Set for a mode the menu does not have: the player then gets no steps, and the exit code and
  // the message on stderr are expected to differ.
  bool endsAtOnce;
  u8 wantMode, wantSlot, wantOrder[6], wantMoveSlot;
};

// The record of the running case. The test frees it at the end of each case and sets it to null;
// TearDown() frees it when an assertion left the case early.
PartyMenuArgs *gArgs = nullptr;
// The task is a plain function and is started with a null environment, so the case reaches it
// through this pointer. It has to be set before PlayMenus() is called.
const Case *gCase = nullptr;
// Polled by PlayMenus() to learn that the task is over. It is reset for each case, or the next one
// would count as ended from its first frame.
bool gEnded = false;
u8 gSlot = 0, gExitCode = 0;

// Six of the kit's creatures in the party, then the menu on the case's
// record; its fields copied out once it has ended.
BOOL OpenTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  // The state is kept in the task, so the party is filled and the menu started once, on the first
  // call. Later calls go on to the wait below.
  if (*state == 0) {
    // With three kinds the six slots hold species 1, 2, 3, 1, 2, 3, each at level 20. A full party
    // makes every slot from 0 to 5 a valid one to start on.
    ftest::FillParty(SaveData_GetParty(fs->saveData), PARTY_MENU_SLOTS, 3, HEAP_FIELD);
    gArgs = PartyMenu_New(HEAP_FIELD, fs, 0, gCase->mode);
    // These fields are written straight into the finished record and before the menu starts, so
    // values out of range reach the menu's own checks.
    gArgs->slot = gCase->slot;
    std::memcpy(gArgs->selectionOrder, gCase->order, 6);
    gArgs->moveSlot = gCase->moveSlot;
    FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, gArgs);
    *state = 1;
    return FALSE;
  }
  // The flag is raised only when the application is gone, so the fields the test reads from the
  // record are final.
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gEnded = true;
  return TRUE;
}

class PartyMenuArguments : public ftest::PartyMenuFieldFixture {
 protected:
  // The record comes from the field's heap, so it is given back before the base class takes the
  // field down.
  void TearDown() override {
    if (gArgs) Heap_Free(gArgs);
    gArgs = nullptr;
    PartyMenuFieldFixture::TearDown();
  }
};

// A menu that runs starts its cursor on the slot it took and is left by
// a touch on that member's ball (the summary asked for).
TEST_F(PartyMenuArguments, OutOfRangeFieldsAreKeptInsideAndAnUnknownModeEndsCancelled) {
  // Slot 6 is past the last slot 5 and becomes 0. In the order the values 0 to 6 stand, so 7 and
  // 255 become 0 while the 1 keeps its place; move slot 5 becomes 4. The no cancel bit is taken
  // off the mode: 0xFF comes back as 127. An unknown mode keeps its number and ends with the slot
  // set to cancel, the order and the move slot as they were.
  const Case cases[] = {
      {"in range", PARTY_MENU_MODE_LINK_SELECTION, 5, {2, 6, 0, 0, 0, 0}, 3, false,
       PARTY_MENU_MODE_LINK_SELECTION, 5, {2, 6, 0, 0, 0, 0}, 3},
      {"out of range", PARTY_MENU_MODE_CASTLE_SELECTION, 6, {7, 1, 255, 0, 0, 0}, 5, false,
       PARTY_MENU_MODE_CASTLE_SELECTION, 0, {0, 1, 0, 0, 0, 0}, 4},
      {"no cancel", PARTY_MENU_MODE_TRADE | PARTY_MENU_MODE_NO_CANCEL, 2, {}, 4, false, PARTY_MENU_MODE_TRADE, 2, {}, 4},
      {"mode 24", 24, 2, {}, 0, true, 24, PARTY_MENU_SLOT_CANCEL, {}, 0},
      {"mode 127 with no cancel", 0xFF, 2, {}, 0, true, 127, PARTY_MENU_SLOT_CANCEL, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The first case, told by its address, uses the machine that was set up for the test. Each
    // later one takes it down and sets it up again, because the task fills the party anew and
    // would otherwise find the last case's creatures there.
    if (&c != cases) TearDown(), SetUp();  // the machine as it started
    gCase = &c, gEnded = false;
    ftest::PartyMenuPlayer player;
    // The ball touched is that of the slot expected after the correction: for the slot 6 handed
    // over, ball 0.
    if (!c.endsAtOnce) player.Touch(c.wantSlot);
    // 0xFF is no slot and stands for "not seen yet", so only the cursor of the first frame of main
    // input is kept.
    u8 firstCursor = 0xFF;
    testing::internal::CaptureStderr();
    PlayMenus(player, OpenTask, nullptr, &gEnded, [&] {
      u32 state = 0;
      const PartyMenuApplication *app = ftest::FieldsPartyMenu(sFieldSystem, &state);
      if (app && firstCursor == 0xFF && state == PARTY_MENU_STATE_MAIN_INPUT) firstCursor = app->cursor;
    });
    // The capture is ended ahead of the assertions: a failing one returns at once and would leave
    // it open.
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(gEnded);
    ASSERT_NE(gArgs, nullptr);
    EXPECT_EQ(gArgs->mode, c.wantMode);
    EXPECT_EQ(gArgs->slot, c.wantSlot);
    // A refused mode does not reach the main input, so there is no first cursor to compare.
    if (!c.endsAtOnce) {
      EXPECT_EQ(firstCursor, c.wantSlot);
    }
    EXPECT_EQ(std::vector<u8>(gArgs->selectionOrder, gArgs->selectionOrder + 6),
              std::vector<u8>(c.wantOrder, c.wantOrder + 6));
    EXPECT_EQ(gArgs->moveSlot, c.wantMoveSlot);
    // The touched ball opens the summary, which gives that exit code; the refused modes end with
    // the plain one although nothing was chosen.
    EXPECT_EQ(gArgs->exitCode, c.endsAtOnce ? PARTY_MENU_EXIT_DONE : PARTY_MENU_EXIT_SUMMARY);
    // The message has to appear in the refused cases and has to be absent in the others.
    EXPECT_EQ(err.find("the party menu has no mode") != std::string::npos, c.endsAtOnce) << err;
    Heap_Free(gArgs);
    // Without this the TearDown() of the next case would free the record a second time.
    gArgs = nullptr;
  }
}

}  // namespace f_party_menu_args_test

namespace f_party_menu_input_test {

// Whether the item revives the whole party matters for the two item modes alone: they then start
// in state 7 without a prompt instead of state 4 with message 32. The trade mode is given the flag
// as well and keeps state 1 and message 29.
TEST(PartyMenuModes, EachModesFirstStateAndPrompt) {
  constexpr s32 kGrey = PARTY_MENU_NO_PROMPT;
  const struct {
    u8 mode;
    bool revivesAll;
    u32 state;
    s32 prompt;
  } cases[] = {
      {PARTY_MENU_MODE_FIELD, false, 1, 29},
      {PARTY_MENU_MODE_LINK_SELECTION, false, 1, 34},
      {PARTY_MENU_MODE_USE_ITEM, false, 4, 32},
      {PARTY_MENU_MODE_USE_ITEM, true, 7, kGrey},
      {PARTY_MENU_MODE_EVOLUTION_ITEM, false, 4, 32},
      {PARTY_MENU_MODE_EVOLUTION_ITEM, true, 7, kGrey},
      {PARTY_MENU_MODE_TEACH_MACHINE, false, 21, 33},
      {PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN, false, 1, kGrey},
      {PARTY_MENU_MODE_GIVE_FROM_BAG, false, 8, 31},
      {PARTY_MENU_MODE_GIVE_ITEM, false, 16, kGrey},
      {PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG, false, 14, kGrey},
      {PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU, false, 14, kGrey},
      {PARTY_MENU_MODE_CONTEST, false, 1, 29},
      {PARTY_MENU_MODE_RECEIVE_MAIL, false, 1, 31},
      {PARTY_MENU_MODE_BALL_SEAL, false, 1, 34},
      {PARTY_MENU_MODE_TRADE, true, 1, 29},
      {PARTY_MENU_MODE_SPIN_TRADE, false, 1, 197},
      {PARTY_MENU_MODE_CASTLE_SELECTION, false, 1, 34},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(PartyMenu_FirstState(c.mode, c.revivesAll), c.state) << (int)c.mode << " " << c.revivesAll;
    EXPECT_EQ(PartyMenu_FirstPrompt(c.mode, c.revivesAll), c.prompt) << (int)c.mode << " " << c.revivesAll;
  }
}

// The kit's grid: slots in two columns of three, the back button under
// the right column, the confirm button above it in the selection modes.
struct Menu {
  // The application points at this record from Set() on, so a Menu must stay where it is: a copy
  // would still refer to the args of the first one.
  PartyMenuArgs args{};
  PartyMenuApplication app{};
  // Marks the first `members` slots as loaded and the rest as empty, whatever an earlier call
  // left. The cursor table is picked here from the mode and the layout, so changing args.mode
  // afterwards does not change the table.
  void Set(u32 members, u8 mode, u8 cursor, u8 lastPanel, u8 layoutType = 0) {
    args.mode = mode, args.layoutType = layoutType;
    app.args = &args;
    app.cursorTable = PartyMenu_CursorTable(mode, layoutType);
    for (u32 i = 0; i < PARTY_MENU_SLOTS; i++) app.members[i].loaded = i < members;
    app.cursor = cursor, app.lastPanel = lastPanel;
  }
};

// Background setup on heap 0 with a 32 x 32 text layer of either screen.
// A further layer is added to `config` when one is given.
BgConfig *TextLayer(u8 layer, u8 screenBase, u8 charBase, BgConfig *config = nullptr) {
  // Without a config the video memory banks and the modes of both screens are set and a new config
  // is made. With one, only the layer is added. The caller frees the tilemap buffer of each layer
  // and then the config.
  if (!config) {
    GX_SetBankForBG(GX_VRAM_A);
    GX_SetBankForSubBG(GX_VRAM_C);
    const GraphicsModes modes = {1, 1, 1, 0};
    SetAllGraphicsModes(&modes);
    config = BgConfig_New(0);
  }
  BgTemplate t = {};
  // 0x800 bytes are 32 x 32 entries of two bytes each.
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = screenBase, t.charBase = charBase;
  // A config that could not be made is passed on as null, which the caller has to check.
  if (config) Bg_InitFromTemplate(config, layer, &t, 0);
  return config;
}

// The numbers PartyMenu_CursorTarget() takes: 0 up, 1 down, 2 left, 3 right. The pad keys in
// PartyMenuPlayer::Toward() stand in the same order.
enum : u8 { kUp, kDown, kLeft, kRight };
constexpr u8 kBack = PARTY_MENU_POS_BACK, kConfirm = PARTY_MENU_POS_CONFIRM, kNone = PARTY_MENU_POS_NONE;

// The cursor cases work on a Menu on the stack alone and set up no heaps or layers.
class PartyMenuCursor : public ftest::FTest {};

// An empty slot is passed in the direction of the walk: with three members, down from 2 meets the
// empty 4 and goes on to back. From the back button the column is that of the last panel, even for
// left and odd for right: down with last panel 4 gives slot 0, with 3 slot 1. Up with last panel 1
// tries 5 and 3, both empty, and stops at 1. In the selection modes the confirm button does this
// upwards, and back goes up to confirm by the table.
TEST_F(PartyMenuCursor, TheDirectionPadPassesEmptySlotsAndLeavesAButtonByTheLastMember) {
  const struct Case {
    const char *what;
    u32 members;
    u8 mode, cursor, lastPanel, direction, want;
  } cases[] = {
      {"right along a row", 3, PARTY_MENU_MODE_FIELD, 0, 0, kRight, 1},
      {"down from slot 2 of three passes 4 to back", 3, PARTY_MENU_MODE_FIELD, 2, 0, kDown, kBack},
      {"down from slot 1 of three passes 3 and 5", 3, PARTY_MENU_MODE_FIELD, 1, 0, kDown, kBack},
      {"right from slot 2 to an empty 3 and on to nothing", 3, PARTY_MENU_MODE_FIELD, 2, 0, kRight, kNone},
      {"up from the top row", 6, PARTY_MENU_MODE_FIELD, 1, 0, kUp, kNone},
      {"back down by an even last member", 6, PARTY_MENU_MODE_FIELD, kBack, 4, kDown, 0},
      {"back down by an odd last member", 6, PARTY_MENU_MODE_FIELD, kBack, 3, kDown, 1},
      {"back up passes the empty slot 4", 3, PARTY_MENU_MODE_FIELD, kBack, 2, kUp, 2},
      {"back up by an odd last member", 3, PARTY_MENU_MODE_FIELD, kBack, 1, kUp, 1},
      {"back up in a selection follows the grid", 6, PARTY_MENU_MODE_LINK_SELECTION, kBack, 5, kUp, kConfirm},
      {"confirm up by the last member", 6, PARTY_MENU_MODE_HALL_SELECTION, kConfirm, 3, kUp, 5},
      {"confirm down", 6, PARTY_MENU_MODE_CASTLE_SELECTION, kConfirm, 3, kDown, kBack},
      {"slot 4 down to confirm in a selection", 6, PARTY_MENU_MODE_FRONTIER_SELECTION, 4, 0, kDown, kConfirm},
      {"back with no member loaded goes to slot 0", 0, PARTY_MENU_MODE_FIELD, kBack, 1, kDown, 0},
      {"back sideways leads nowhere", 6, PARTY_MENU_MODE_FIELD, kBack, 1, kLeft, kNone},
  };
  for (const Case &c : cases) {
    Menu m;
    m.Set(c.members, c.mode, c.cursor, c.lastPanel);
    EXPECT_EQ(PartyMenu_CursorTarget(&m.app, c.direction), c.want) << c.what;
  }
}

// The walk over empty slots must end for a table of any content. Right from 0 goes 1, 2, 1 and so
// on, all of them empty, so a walk without a limit would not return.
TEST_F(PartyMenuCursor, AGridOfEmptySlotsLeadingToEachOtherOrPastTheTableLeadsNowhere) {
  GridMenuCursorPosition table[8] = {};
  // All four directions start out as none, so the links set below are the only ones.
  for (GridMenuCursorPosition &p : table) p.up = p.down = p.left = p.right = kNone;
  table[0].right = 1, table[1].right = 2, table[2].right = 1;  // 1 and 2 empty, leading to each other
  table[0].down = 9;                                          // past the table
  table[3].up = 3;                                            // to itself
  Menu m;
  m.Set(1, PARTY_MENU_MODE_FIELD, 0, 0);
  // Slot 3 is loaded, so its link to itself is turned down for leading back to the start and not
  // for leading to an empty slot.
  m.app.members[3].loaded = 1;
  // Set() puts the menu's own table in, so the made-up one has to follow it.
  m.app.cursorTable = table;
  EXPECT_EQ(PartyMenu_CursorTarget(&m.app, kRight), kNone);
  EXPECT_EQ(PartyMenu_CursorTarget(&m.app, kDown), kNone);
  m.app.cursor = 3;
  EXPECT_EQ(PartyMenu_CursorTarget(&m.app, kUp), kNone);
}

// Slot 0 is wide in the normal layout and slot 1 becomes wide with layouts 1 and 2. Layout 2
// brings its own cursor table for whatever mode: the link selection and the spin trade get the
// same one.
TEST_F(PartyMenuCursor, TheLayoutPicksTheWidePanelsAndTheMultiBattleTableWinsOverTheMode) {
  const struct {
    u8 layoutType, slot, wide;
  } panels[] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {2, 2, 0}, {1, 5, 0}};
  for (const auto &p : panels)
    EXPECT_EQ(PartyMenu_GetMemberPanelAnim(p.layoutType, p.slot), p.wide) << (int)p.layoutType << " " << (int)p.slot;
  // The tables are compared by address. The set below has four entries only if the four pointers
  // differ, which also shows that layout 1 does not give the link selection's table to the spin
  // trade.
  const GridMenuCursorPosition *basic = PartyMenu_CursorTable(PARTY_MENU_MODE_FIELD, 0);
  const GridMenuCursorPosition *order = PartyMenu_CursorTable(PARTY_MENU_MODE_LINK_SELECTION, 0);
  const GridMenuCursorPosition *egg = PartyMenu_CursorTable(PARTY_MENU_MODE_SPIN_TRADE, 1);
  const GridMenuCursorPosition *multi = PartyMenu_CursorTable(PARTY_MENU_MODE_LINK_SELECTION, 2);
  EXPECT_EQ(PartyMenu_CursorTable(PARTY_MENU_MODE_CASTLE_SELECTION, 1), order);
  EXPECT_EQ(PartyMenu_CursorTable(PARTY_MENU_MODE_SPIN_TRADE, 2), multi);
  EXPECT_EQ(std::set<const void *>({basic, order, egg, multi}).size(), 4u);
  // One entry tells the two tables apart: below slot 4 lies confirm in the selection modes and
  // back in the plain ones.
  EXPECT_EQ(order[4].down, kConfirm) << "the selection table is the kit's";
  EXPECT_EQ(basic[4].down, kBack);
}

// The touch layer as the menu sets it: tile 0 empty, every button tile
// drawn in colour 1 except the top-left one of each look, left clear.
class PartyMenuTouch : public ftest::SystemTest {
 protected:
  // Each of the three looks has 25 tiles, from tile 5 on: 5 + 3 * 25 = 80, the count loaded here.
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    m_.app.bgConfig = TextLayer(4, 31, 0);
    ASSERT_NE(m_.app.bgConfig, nullptr);
    // A tile is 32 bytes of two pixels each, so 0x11 gives both pixels colour 1.
    std::vector<u8> tiles(80 * 32, 0x11);
    // Clears tiles 5, 30 and 55, the top-left tile of each look. The touch cases need a part of
    // the button without any drawn pixel.
    for (u32 look = 0; look < 3; look++) std::fill_n(tiles.begin() + (5 + 25 * look) * 32, 32, 0);
    std::fill_n(tiles.begin(), 32, 0);
    Bg_LoadTiles(m_.app.bgConfig, 4, tiles.data(), (u32)tiles.size(), 0);
    gSystem.touchPressed = 0;
  }
  // The touch lies in the global system record and would otherwise last into the next test. The
  // tilemap buffer is reached through the config, so it is freed before it.
  void TearDown() override {
    gSystem.touchPressed = 0;
    Bg_FreeTilemapBuffer(m_.app.bgConfig, 4);
    Heap_Free(m_.app.bgConfig);
    SystemTest::TearDown();
  }
  u16 Entry(u32 x, u32 y) const { return ((const u16 *)Bg_GetTilemapBuffer(m_.app.bgConfig, 4))[y * 32 + x]; }
  // One press that lasts for one query. It is taken back right away, so that a later query without
  // Touch() finds no press.
  s32 Touch(u32 x, u32 y) {
    gSystem.touchPressed = 1, gSystem.touchX = (u16)x, gSystem.touchY = (u16)y;
    const s32 slot = PartyMenu_GetTouchScreenPartyBallPressed(&m_.app);
    gSystem.touchPressed = 0;
    return slot;
  }
  f_party_menu_input_test::Menu m_;
};

// The second look is drawn over the first at the same place and has to replace all 25 entries. An
// entry is palette 1 in the top four bits and the tile below: for look 1, row 2, column 3 that is
// 5 + 25 + 10 + 3 = 43, so 0x102B.
TEST_F(PartyMenuTouch, AButtonsLooksAreItsTwentyFiveTilesAtItsPlace) {
  m_.Set(6, PARTY_MENU_MODE_FIELD, 0, 0);
  for (u8 look : {PARTY_TOUCH_BUTTON_PRESSED, PARTY_TOUCH_BUTTON_NORMAL}) {
    PartyMenu_DrawTouchButton(&m_.app, 3, look);
    const u32 x0 = fkit::kPartyBallButtonX(3), y0 = fkit::kPartyBallButtonY(3);
    for (u32 row = 0; row < 5; row++)
      for (u32 column = 0; column < 5; column++)
        ASSERT_EQ(Entry(x0 + column, y0 + row), (1 << 12) | (5 + 25 * look + 5 * row + column)) << row << column;
    // The tiles just left of the first row and just right of the last one stay empty, so no row is
    // drawn wider than five.
    EXPECT_EQ(Entry(x0 - 1, y0), 0u);
    EXPECT_EQ(Entry(x0 + 5, y0 + 4), 0u);
  }
  // A slot or a look out of range draws nothing. Ball 0's corner is read because the second call
  // names that ball.
  PartyMenu_DrawTouchButton(&m_.app, 6, 0);  // no such slot
  PartyMenu_DrawTouchButton(&m_.app, 0, 3);  // no such look
  EXPECT_EQ(Entry(fkit::kPartyBallButtonX(0), fkit::kPartyBallButtonY(0)), 0u);
}

// A touch counts by the pixel under it, not by the button's square. A ball is 40 pixels wide: +20
// is its centre, +39 its last pixel, +60 lies beyond it, and +3 falls into the top-left tile,
// which the fixture left clear.
TEST_F(PartyMenuTouch, ABallCountsOnItsDrawnPixelsOutsideTheTopScreenModes) {
  m_.Set(6, PARTY_MENU_MODE_FIELD, 0, 0);
  for (u8 slot = 0; slot < 6; slot++) PartyMenu_DrawTouchButton(&m_.app, slot, 0);
  const u32 x4 = fkit::kPartyBallButtonX(4) * 8, y4 = fkit::kPartyBallButtonY(4) * 8;
  const struct {
    const char *what;
    u8 mode;
    u32 x, y;
    s32 want;
  } cases[] = {
      {"the centre of ball 4", PARTY_MENU_MODE_FIELD, x4 + 20, y4 + 20, 4},
      {"a clear corner of ball 4", PARTY_MENU_MODE_FIELD, x4 + 3, y4 + 3, -1},
      {"beside the balls", PARTY_MENU_MODE_FIELD, x4 + 60, y4 + 20, -1},
      {"ball 1's last pixel", PARTY_MENU_MODE_TRADE, fkit::kPartyBallButtonX(1) * 8 + 39u, fkit::kPartyBallButtonY(1) * 8 + 39u,
       1},
      {"the item use keeps to the top screen", PARTY_MENU_MODE_USE_ITEM, x4 + 20, y4 + 20, -1},
      {"the mail choice keeps to the top screen", PARTY_MENU_MODE_RECEIVE_MAIL, x4 + 20, y4 + 20, -1},
  };
  for (const auto &c : cases) {
    // Only the mode changes between the cases, the buttons stay drawn: the item and mail modes
    // turn down a touch that hits ball 4 in the field mode.
    m_.args.mode = c.mode;
    EXPECT_EQ(Touch(c.x, c.y), c.want) << c.what;
  }
  m_.args.mode = PARTY_MENU_MODE_FIELD;
  EXPECT_EQ(PartyMenu_GetTouchScreenPartyBallPressed(&m_.app), -1) << "no press this frame";
}

// The panel lies at column 8, row 2 and is 16 x 6 tiles. Its contents move inside that area and
// are not drawn past its edge; at shift 16 nothing of them is left.
TEST_F(PartyMenuTouch, ASlidingPanelIsCutAtTheSideItLeavesBy) {
  std::vector<u16> saved(PARTY_PANEL_TILES);
  // The entries are distinct and none of them is 0, so a column shifted by one too many or too few
  // is told from the right one and from an empty place.
  for (u32 i = 0; i < saved.size(); i++) saved[i] = (u16)(0x100 + i);
  struct {
    u8 shift;
    bool right;
  } cases[] = {{0, true}, {3, true}, {3, false}, {15, false}, {16, true}};
  for (const auto &c : cases) {
    Bg_ClearTilemap(m_.app.bgConfig, 4);
    PartyMenu_DrawSlidingPanel(m_.app.bgConfig, 4, saved.data(), 8, 2, c.shift, c.right);
    for (u32 row = 0; row < 8; row++)
      for (u32 x = 0; x < 32; x++) {
        u16 want = 0;
        // Shift 3 to the right shows the panel's column 0 at x 11 and its column 12 at x 23, with
        // x 8 to 10 empty. To the left, x 8 shows column 3 and x 20 column 15, with x 21 to 23
        // empty.
        const s32 column = c.right ? (s32)x - 8 - c.shift : (s32)x - 8 + c.shift;
        const bool inside = x >= 8 && x < 24 && row >= 2 && row < 8;
        if (inside && column >= 0 && column < 16 && (c.right ? x >= 8u + c.shift : x < 24u - c.shift))
          want = saved[(row - 2) * 16 + column];
        // Every entry of the first eight rows is compared, so one drawn outside the panel's area
        // fails as well.
        ASSERT_EQ(Entry(x, row), want) << (int)c.shift << c.right << " " << x << "," << row;
      }
  }
}

}  // namespace f_party_menu_input_test

namespace f_party_menu_panels_test {

// Four creatures of the kit, the third fainted; each variant's colours
// marked with its number.
class PartyMenuPanels : public ftest::VoskelTest {
 protected:
  // One creature is made over and over and handed to the party each time. The party keeps its own
  // data of it, as the creature is freed once the four have joined.
  void SetUp() override {
    VoskelTest::SetUp();
    Heaps();
    party_ = Party_New(0);
    Voskel *zuz = Voskel_New(0);
    for (u32 i = 0; i < 4; i++) {
      Make(zuz, 1 + i, 10);
      // The HP is cleared before the creature joins the party, so that the party's third member is
      // the fainted one.
      if (i == 2) Set<u32>(zuz, VOSKEL_VALUE_CURRENT_HP, 0);
      Party_AddVoskel(party_, zuz);
    }
    Heap_Free(zuz);
    m_.args.party = party_;
    // The record is linked by hand because Set() is not called here. The application therefore has
    // no cursor table in these cases.
    m_.app.args = &m_.args;
    // Colour c of variant v is v << 8 | c, so a colour found in palette memory tells both its
    // variant and its place.
    for (u32 v = 0; v < PARTY_PANEL_VARIANTS; v++)
      for (u32 c = 0; c < 16; c++) m_.app.panelPalettes[v][c] = (u16)(v << 8 | c);
  }
  void TearDown() override {
    Heap_Free(party_);
    VoskelTest::TearDown();
  }
  Party *party_ = nullptr;
  f_party_menu_input_test::Menu m_;
};

// Fainting and the cursor together give a variant of their own, 6, as do the partner's panel and
// the cursor, 5. During a switch the chosen slot and the cursor's share one variant. The chosen
// slot lies in the low bits of the flags and counts only with the first-chosen bit: a bare 3
// leaves slot 3 normal. An empty slot takes the fainted colours.
TEST_F(PartyMenuPanels, ThePaletteFollowsTheCursorFaintingThePartnerAndTheSwitch) {
  const struct Case {
    const char *what;
    u8 layoutType, cursor, flags, slot, want;
  } cases[] = {
      {"normal", 0, 0, 0, 1, PARTY_PANEL_NORMAL},
      {"under the cursor", 0, 1, 0, 1, PARTY_PANEL_SELECTED},
      {"fainted", 0, 0, 0, 2, PARTY_PANEL_FAINTED},
      {"fainted under the cursor", 0, 2, 0, 2, 6},
      {"the partner's living member", 2, 0, 0, 3, PARTY_PANEL_PARTNER},
      {"the partner's member under the cursor", 2, 3, 0, 3, 5},
      {"the partner's fainted member", 2, 0, 0, 2, PARTY_PANEL_FAINTED},
      {"an odd slot of the two-leader layout", 1, 0, 0, 3, PARTY_PANEL_NORMAL},
      {"the slot chosen first for a switch", 0, 0, PARTY_MENU_FLAG_FIRST_CHOSEN | 3, 3, PARTY_PANEL_SWITCHING},
      {"the cursor while switching", 0, 2, PARTY_MENU_FLAG_FIRST_CHOSEN | 3, 2, PARTY_PANEL_SWITCHING},
      {"another slot while switching", 0, 2, PARTY_MENU_FLAG_FIRST_CHOSEN | 3, 1, PARTY_PANEL_NORMAL},
      {"a slot kept without the chosen bit", 0, 0, 3, 3, PARTY_PANEL_NORMAL},
      {"an empty slot", 0, 0, 0, 5, PARTY_PANEL_FAINTED},
  };
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  for (const Case &c : cases) {
    m_.args.layoutType = c.layoutType;
    m_.app.cursor = c.cursor, m_.app.flags = c.flags;
    EXPECT_EQ(PartyMenu_SlotPaletteVariant(&m_.app, c.slot), c.want) << c.what;
    PartyMenu_UpdateSlotPalette(&m_.app, c.slot);
    // Slot s has background palette s + 3, and only its colours 0 to 7 are written. The upper half
    // has to stay as it is: the HP bar keeps its colours 9 and 10 there.
    for (u32 colour = 0; colour < 16; colour++)
      ASSERT_EQ(pltt[(c.slot + 3) * 16 + colour], colour < 8 ? (c.want << 8 | colour) : 0u) << c.what << colour;
    // 512 bytes are the 16 palettes of 16 colours. They are cleared so that a colour left by one
    // case cannot pass for the next one's.
    std::memset((void *)s_HW_BG_PLTT, 0, 512);
  }
}

// The classes go by a bar of 48 pixels: above 24 is the upper class, and a fifth is 9.6, so 10
// still counts as above it and 9 does not. One point of 500 fills one pixel and is not taken for
// fainted. A status condition comes before the HP: burned at full HP gives 5, not 1.
TEST_F(PartyMenuPanels, TheIconStandsStillFaintedOrSwitchedAndElseShowsTheHPBarsColour) {
  const struct Case {
    const char *what;
    u16 cur, max, status;
    bool switching;
    u32 want;
  } cases[] = {
      {"full", 48, 48, SUMMARY_STATUS_ICON_NONE, false, 1},
      {"above half", 25, 48, SUMMARY_STATUS_ICON_NONE, false, 2},
      {"half", 24, 48, SUMMARY_STATUS_ICON_NONE, false, 3},
      {"above a fifth", 10, 48, SUMMARY_STATUS_ICON_NONE, false, 3},
      {"a fifth", 9, 48, SUMMARY_STATUS_ICON_NONE, false, 4},
      {"one point of 500", 1, 500, SUMMARY_STATUS_ICON_NONE, false, 4},
      {"fainted", 0, 48, SUMMARY_STATUS_ICON_FAINTED, false, 0},
      {"asleep", 30, 48, SUMMARY_STATUS_ICON_ASLEEP, false, 5},
      {"burned at full HP", 48, 48, SUMMARY_STATUS_ICON_BURNED, false, 5},
      {"being switched", 48, 48, SUMMARY_STATUS_ICON_NONE, true, 0},
  };
  for (const Case &c : cases) {
    PartyMenuMember &member = m_.app.members[4];
    member.curHP = c.cur, member.maxHP = c.max;
    // The gender bit lies in the same field as the status and is set in every case, so the status
    // has to be masked out before it is compared.
    member.statusBits = (u16)(PARTY_MEMBER_NO_GENDER_SYMBOL | c.status);
    m_.app.switchActive = c.switching;
    // Slot 4 is the second of the switched pair in all the cases. The pair counts only while the
    // switch is active, so the other cases are not affected by it.
    m_.app.switchSlot[0] = 1, m_.app.switchSlot[1] = 4;
    EXPECT_EQ(PartyMenu_MemberIconAnim(&m_.app, 4), c.want) << c.what;
  }
}

class PartyMenuFrames : public PartyMenuPanels {
 protected:
  // The first call makes the config with layer 2, the second adds layer 1 to it. The entries are
  // 0x100 * (frame + 1) + index, so each one tells its frame and its place and stays below the
  // palette bits.
  void SetUp() override {
    PartyMenuPanels::SetUp();
    m_.app.bgConfig = f_party_menu_input_test::TextLayer(2, 30, 1);
    f_party_menu_input_test::TextLayer(1, 29, 2, m_.app.bgConfig);
    for (u32 f = 0; f < 3; f++)
      for (u32 i = 0; i < PARTY_PANEL_TILES; i++) m_.app.panelFrames[f][i] = (u16)(0x100 * (f + 1) + i);
  }
  void TearDown() override {
    // Both buffers belong to layers of the one config and are freed before it.
    for (u8 layer : {1, 2}) Bg_FreeTilemapBuffer(m_.app.bgConfig, layer);
    Heap_Free(m_.app.bgConfig);
    PartyMenuPanels::TearDown();
  }
  u16 Entry(u8 layer, u32 x, u32 y) const {
    return ((const u16 *)Bg_GetTilemapBuffer(m_.app.bgConfig, layer))[y * 32 + x];
  }
  // The panel of a slot as drawn: each entry of the frame in the palette.
  void ExpectPanel(u8 slot, u32 frame, u16 palette, bool hpBarHidden, const char *what) {
    // The place is taken from the member as the draw call left it, so the panel has to be drawn
    // before this is called.
    const PartyMenuMember &m = m_.app.members[slot];
    for (u32 row = 0; row < 6; row++)
      for (u32 column = 0; column < 16; column++) {
        // The frame of the HP bar is row 3, columns 6 to 14. Hidden, those nine entries become
        // tile 23 in the panel's own palette and the rest of the panel stays.
        const bool hidden = hpBarHidden && row == 3 && column >= 6 && column < 15;
        const u16 tile = hidden ? 23 : m_.app.panelFrames[frame][row * 16 + column];
        ASSERT_EQ(Entry(2, m.panelX + column, m.panelY + row), tile | palette << 12) << what << " " << row << column;
      }
  }
};

TEST_F(PartyMenuFrames, APanelIsItsLayoutsFrameAtItsPlaceInItsPaletteWithTheHPBarFrameHiddenOrNot) {
  const struct Case {
    const char *what;
    u8 layoutType, slot;
    bool hide;
    u32 frame;
  } cases[] = {
      {"the first member's wide frame", 0, 0, false, 0}, {"slot 1 alone is normal", 0, 1, true, 1},
      {"slot 1 of two leaders is wide", 1, 1, false, 0}, {"slot 3 of the multi battle", 2, 3, true, 1},
      {"slot 3 of the normal layout", 0, 3, false, 1},
  };
  for (const Case &c : cases) {
    Bg_ClearTilemap(m_.app.bgConfig, 2);
    m_.args.layoutType = c.layoutType;
    DrawMemberPanel(&m_.app, c.slot, c.hide);
    // The place is checked against the kit's before ExpectPanel() relies on it. In the multi
    // battle layout the rows differ, so the kit is told of it.
    EXPECT_EQ(m_.app.members[c.slot].panelX, fkit::kPartyPanelX(c.slot)) << c.what;
    EXPECT_EQ(m_.app.members[c.slot].panelY, fkit::kPartyPanelY(c.layoutType == 2, c.slot)) << c.what;
    ExpectPanel(c.slot, c.frame, (u16)(c.slot + 3), c.hide, c.what);
    // A panel of the right column ends at the screen's edge, so the place beside it would be
    // column 32; column 0 is read instead.
    EXPECT_EQ(Entry(2, m_.app.members[c.slot].panelX + 16 < 32 ? m_.app.members[c.slot].panelX + 16 : 0,
                    m_.app.members[c.slot].panelY + 6),
              0u)
        << c.what << ": nothing beside or below";
  }
  m_.args.layoutType = 0;
  DrawEmptyMemberPanel(&m_.app, 5);
  // An empty slot takes the third frame in palette 1, and not the palette slot + 3 of a loaded
  // one.
  ExpectPanel(5, 2, 1, false, "an empty slot");
}

TEST_F(PartyMenuFrames, ASwitchSlidesBothPanelsOutAndBackInWithTheHPBarFramesOfTheirNewMembers) {
  // Drawing the panels also sets panelX and panelY, which the loop below and the saving of the
  // areas read.
  DrawMemberPanel(&m_.app, 0, FALSE);
  DrawMemberPanel(&m_.app, 3, FALSE);
  // Layer 1 gets entries by hand that carry the slot: 0x800 on for slot 0, 0xB00 on for slot 3. A
  // mix-up of the slots or of the layers shows in the entry itself.
  for (u8 slot : {0, 3})
    for (u32 row = 0; row < 6; row++)
      for (u32 column = 0; column < 16; column++)
        ((u16 *)Bg_GetTilemapBuffer(m_.app.bgConfig, 1))[(m_.app.members[slot].panelY + row) * 32 +
                                                         m_.app.members[slot].panelX + column] =
            (u16)(0x800 + slot * 0x100 + row * 16 + column);
  // A is the cursor's slot 3 (odd: out to the right), B the first chosen, 0.
  m_.app.switchSlot[0] = 3, m_.app.switchSlot[1] = 0;
  m_.app.switchRight[0] = 1, m_.app.switchRight[1] = 0;
  // Four areas are saved: 0 and 1 from layer 2, 2 and 3 from layer 1, the even ones of slot 3 and
  // the odd ones of slot 0. The slides below draw from these copies, so the panels must stand
  // whole when they are taken.
  PartyMenu_SaveSwitchAreas(&m_.app);
  const u8 slots[2] = {3, 0};
  for (u32 area = 0; area < 4; area++)
    for (u32 i = 0; i < PARTY_PANEL_TILES; i++) {
      const PartyMenuMember &m = m_.app.members[slots[area & 1]];
      ASSERT_EQ(m_.app.switchTiles[area][i], Entry(area < 2 ? 2 : 1, m.panelX + i % 16, m.panelY + i / 16)) << area;
    }
  // Going out, slot 3's areas shift to the right and slot 0's to the left; coming back, each
  // shifts the other way. With shift 4, slot 3's panel shows its column 0 at x 4 on the way out
  // and its column 4 at x 0 on the way back.
  const auto expectSlid = [&](u8 shift, bool back) {
    for (u32 area = 0; area < 4; area++) {
      const PartyMenuMember &m = m_.app.members[slots[area & 1]];
      const bool right = (area & 1) == 0 ? !back : back;
      for (u32 row = 0; row < 6; row++)
        for (u32 x = 0; x < 16; x++) {
          const s32 column = right ? (s32)x - shift : (s32)x + shift;
          const u16 want = column >= 0 && column < 16 ? m_.app.switchTiles[area][row * 16 + column] : 0;
          ASSERT_EQ(Entry(area < 2 ? 2 : 1, m.panelX + x, m.panelY + row), want)
              << "area " << area << " shift " << (int)shift << " back " << back << " at " << x << "," << row;
        }
    }
  };
  PartyMenu_DrawSwitchSlide(&m_.app, 4, FALSE);
  expectSlid(4, false);
  // Halfway the records are exchanged: slot 0 now shows an egg.
  m_.app.members[0].isEgg = 1, m_.app.members[3].isEgg = 0;
  // The swap below changes the saved tiles in place, so both areas are copied first to compare
  // with.
  std::vector<u16> before[2] = {{m_.app.switchTiles[0], m_.app.switchTiles[0] + PARTY_PANEL_TILES},
                                {m_.app.switchTiles[1], m_.app.switchTiles[1] + PARTY_PANEL_TILES}};
  PartyMenu_SwapSwitchHPBarFrames(&m_.app);
  for (u32 area = 0; area < 2; area++)
    for (u32 i = 0; i < PARTY_PANEL_TILES; i++) {
      // Only the HP bar's nine entries may change, and they keep their palette bits. Area 1
      // belongs to slot 0, now an egg, and gets tile 23; area 0 belongs to slot 3 and gets the
      // bar's tiles from the normal frame.
      const bool bar = i / 16 == 3 && i % 16 >= 6 && i % 16 < 15;
      const u16 tile = area == 1 ? 23 : m_.app.panelFrames[1][i];
      ASSERT_EQ(m_.app.switchTiles[area][i], bar ? (before[area][i] & 0xF000) | tile : before[area][i]) << area << " " << i;
    }
  PartyMenu_DrawSwitchSlide(&m_.app, 4, TRUE);
  expectSlid(4, true);
  // Shift 0 ends the slide: both panels stand whole again, with the exchanged bar frames.
  PartyMenu_DrawSwitchSlide(&m_.app, 0, TRUE);
  expectSlid(0, true);
}

// The party's own members are changed in place: slot 1 becomes an egg, slot 3 gets an item, a ball
// capsule and a status. Slot 2 is the one the fixture made faint.
TEST_F(PartyMenuPanels, AMemberIsReadFromItsCreatureAndAnEmptySlotIsNotLoaded) {
  Voskel *egg = Party_GetVoskelBySlotIndex(party_, 1);
  Set<u32>(egg, VOSKEL_VALUE_IS_EGG, 1);
  Voskel *third = Party_GetVoskelBySlotIndex(party_, 3);
  Set<u32>(third, VOSKEL_VALUE_HELD_ITEM, 17);
  Set<u32>(third, VOSKEL_VALUE_BALL_CAPSULE_ID, 5);
  Set<u32>(third, VOSKEL_VALUE_STATUS, 1 << 3);  // poisoned
  m_.app.messageLoader = MessageLoader_Init(0, 26, fkit::kPartyMenuBank, 0);
  m_.app.strTemplate = StringTemplate_New(8, 64, 0);
  m_.app.message = String_Init(256, 0);
  // Each member needs a string of its own before it is loaded, as the load writes the name into
  // it. They are freed one by one at the end.
  for (PartyMenuMember &member : m_.app.members) member.name = String_Init(11, 0);
  // Slot 4 has no creature, so the load has to reset both fields; otherwise a member of a longer
  // party would stay on show.
  m_.app.members[4].loaded = m_.app.members[4].species = 1;  // left from a longer party
  // The contest bit is put in before the load and is expected after it: the load replaces the
  // gender and status bits and keeps this one.
  m_.app.members[3].statusBits = PARTY_MEMBER_CONTEST_ELIGIBLE;
  for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
    const BOOL loaded = PartyMenu_LoadMember(&m_.app, slot);
    const PartyMenuMember &m = m_.app.members[slot];
    EXPECT_EQ(loaded, slot < 4) << (int)slot;
    EXPECT_EQ(m.loaded, slot < 4) << (int)slot;
    if (!loaded) {
      EXPECT_EQ(m.species, 0) << (int)slot;
      continue;
    }
    Voskel *zuz = Party_GetVoskelBySlotIndex(party_, slot);
    EXPECT_EQ(m.species, Get(zuz, VOSKEL_VALUE_SPECIES));
    EXPECT_EQ(m.curHP, Get(zuz, VOSKEL_VALUE_CURRENT_HP));
    EXPECT_EQ(m.maxHP, Get(zuz, VOSKEL_VALUE_MAX_HP));
    EXPECT_EQ(m.level, 10);
    EXPECT_EQ(m.isEgg, slot == 1);
    EXPECT_EQ(m.heldItem, slot == 3 ? 17 : 0);
    EXPECT_EQ(m.ballSeal, slot == 3 ? 5 : 0);
    // The gender begins at bit 13. Male is 0 and leaves no bit, so the bit that suppresses the
    // symbol is needed to tell a male from a creature that shows none.
    const u16 gender = (u16)(Get(zuz, VOSKEL_VALUE_GENDER) << 13);
    const u16 noSymbol = Get(zuz, VOSKEL_VALUE_SHOWS_GENDER) == 1 ? 0 : PARTY_MEMBER_NO_GENDER_SYMBOL;
    // Slot 2 counts as fainted because its HP is 0, without any status value of its own; slot 3's
    // status value 1 << 3 comes out as poisoned.
    const u16 status = slot == 2   ? SUMMARY_STATUS_ICON_FAINTED
                       : slot == 3 ? SUMMARY_STATUS_ICON_POISONED
                                   : SUMMARY_STATUS_ICON_NONE;
    EXPECT_EQ(m.statusBits, (slot == 3 ? PARTY_MEMBER_CONTEST_ELIGIBLE : 0) | gender | noSymbol | status)
        << (int)slot;
    // The slot's own name message with the nickname.
    std::vector<u16> want;
    // The kit's name message for slot 2, for example, is "N2 " followed by the nickname, so a name
    // printed with another slot's message would fail.
    for (uint16_t c : romfix::FCodes(("N" + std::to_string(slot) + " ").c_str())) want.push_back(c);
    String *nickname = String_Init(11, 0);
    Voskel_GetValue(zuz, VOSKEL_VALUE_NICKNAME_STRING, nickname);
    want.insert(want.end(), String_GetData(nickname), String_GetData(nickname) + String_Length(nickname));
    String_Free(nickname);
    EXPECT_EQ(std::vector<u16>(String_GetData(m.name), String_GetData(m.name) + String_Length(m.name)), want)
        << (int)slot;
  }
  for (PartyMenuMember &member : m_.app.members) String_Free(member.name);
  String_Free(m_.app.message);
  StringTemplate_Free(m_.app.strTemplate);
  MessageLoader_Free(m_.app.messageLoader);
}

TEST_F(PartyMenuPanels, TheHPBarIsItsLengthInTheColoursOfItsClassOverACleanWindow) {
  m_.app.bgConfig = f_party_menu_input_test::TextLayer(1, 30, 1);
  // The windows of all members lie in one array, a group of PARTY_MEMBER_WINDOWS for each slot.
  // Only slot 4's bar is added, with palette 7, which is 4 + 3 as for its panel.
  Window *bar = &m_.app.windows[4 * PARTY_MEMBER_WINDOWS + PARTY_MEMBER_WINDOW_HP_BAR];
  Window_Add(m_.app.bgConfig, bar, 1, 10, 10, 6, 1, 7, 100);
  for (u32 v = 0; v < 3; v++) m_.app.panelPalettes[v][9] = (u16)(0x100 + v), m_.app.panelPalettes[v][10] = (u16)(0x200 + v);
  const u8 *pixels = (const u8 *)bar->pixels;
  // The window's tiles follow one another, 32 bytes each, and the left one of two pixels is in the
  // low four bits. For x 10, y 3 that is tile 1, byte 32 + 12 + 1 = 45, low half.
  const auto at = [&](u32 x, u32 y) { return (pixels[(x / 8) * 32 + y * 4 + (x % 8) / 2] >> (4 * (x & 1))) & 0xF; };
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  const struct {
    u16 cur, max;
    // The variant is the palette the bar's colours come from: 0 above half, 1 down to a fifth, 2
    // below. The 9 of the empty bar stands for none, as no colour is written then. The bars get
    // shorter from case to case, so pixels left over from the one before would show.
    u32 pixels, variant;
  } cases[] = {{48, 48, 48, 0}, {25, 48, 25, 0}, {10, 48, 10, 1}, {1, 500, 1, 2}, {0, 48, 0, 9}};
  for (const auto &c : cases) {
    m_.app.members[4].curHP = c.cur, m_.app.members[4].maxHP = c.max;
    std::memset((void *)s_HW_BG_PLTT, 0, 512);
    PartyMenu_DrawMemberHealthbar(&m_.app, 4);
    for (u32 y = 0; y < 8; y++)
      for (u32 x = 0; x < 48; x++) {
        // The bar is four pixels high: colour 10 in rows 2 and 5, colour 9 in rows 3 and 4. The
        // rows above and below stay clear.
        const u32 want = x >= c.pixels ? 0 : y == 2 || y == 5 ? 10 : y == 3 || y == 4 ? 9 : 0;
        ASSERT_EQ(at(x, y), want) << c.cur << "/" << c.max << " at " << x << "," << y;
      }
    EXPECT_EQ(pltt[7 * 16 + 9], c.variant < 3 ? 0x100 + c.variant : 0u) << c.cur;
    EXPECT_EQ(pltt[7 * 16 + 10], c.variant < 3 ? 0x200 + c.variant : 0u) << c.cur;
  }
  Window_Remove(bar);
  Bg_FreeTilemapBuffer(m_.app.bgConfig, 1);
  Heap_Free(m_.app.bgConfig);
}

// 1 of 500 on 48 pixels would round down to 0 and is raised to 1, so a living creature keeps a
// visible bar; 0 of 0 gives 0 without a division. The count is held in 8 bits: 100 of 1 makes
// 4800, of which 192 is left. For the colours, 25 is above half of 48 and 24 is not; a fifth is
// 9.6, between 10 and 9.
TEST(AppBars, TheFilledPixelsAndTheColourClass) {
  const struct {
    u32 value, max;
    u8 width, pixels;
  } pixels[] = {{1, 500, 48, 1}, {0, 500, 48, 0}, {0, 0, 48, 0}, {250, 500, 48, 24}, {500, 500, 48, 48},
                {100, 1, 48, (u8)4800}};
  for (const auto &p : pixels) EXPECT_EQ(App_PixelCount(p.value, p.max, p.width), p.pixels) << p.value << "/" << p.max;
  const struct {
    u32 filled;
    u8 colour;
  } colours[] = {{25, HEALTH_BAR_GREEN}, {24, HEALTH_BAR_YELLOW}, {10, HEALTH_BAR_YELLOW}, {9, HEALTH_BAR_RED},
                 {1, HEALTH_BAR_RED}, {0, HEALTH_BAR_EMPTY}};
  for (const auto &c : colours) EXPECT_EQ(App_BarColor(c.filled, 48), c.colour) << c.filled;
  // Full is decided by the two values being equal, before the width or an empty bar matters. That
  // is why 0 of 0 counts as full while 0 of 7 is empty.
  EXPECT_EQ(HealthBar_Color(7, 7, 48), HEALTH_BAR_FULL);
  EXPECT_EQ(HealthBar_Color(7, 7, 3), HEALTH_BAR_FULL);
  EXPECT_EQ(HealthBar_Color(0, 7, 48), HEALTH_BAR_EMPTY);
  EXPECT_EQ(HealthBar_Color(0, 0, 48), HEALTH_BAR_FULL) << "nothing of nothing is all of it";
}

}  // namespace f_party_menu_panels_test

namespace f_party_menu_texts_test {

// A member's windows all on the fixture's one window, cleared to 0 before
// each print; the party menu's bank and the party screen's digits.
class PartyMenuTexts : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    UseKitFile(PathOf(15).c_str());
    Screen(0, 0, 12, 2, 0);
    // The windows are copies of one and share its pixels, so whichever window a print picks, its
    // output can be read from the fixture's.
    for (u32 w = 0; w < PARTY_MEMBER_WINDOWS; w++) app_.windows[2 * PARTY_MEMBER_WINDOWS + w] = window_;
    app_.messageLoader = MessageLoader_Init(0, 26, fkit::kPartyMenuBank, kHeap);
    app_.scratch = String_Init(256, kHeap);
    app_.specialChars = FontSpecialChars_Init(1, 2, 0, kHeap);
    PartyMenuMember &m = member();
    m.name = String_Init(11, kHeap);
    const std::vector<u16> codes = romfix::FCodes("AB");
    for (u16 c : codes) String_AppendChar(m.name, c);
    // Two digits of level, one of current HP and three of maximum, so that alignment and number of
    // digits can be checked.
    m.level = 42, m.curHP = 7, m.maxHP = 120, m.loaded = 1;
  }
  void TearDown() override {
    String_Free(member().name);
    String_Free(app_.scratch);
    FontSpecialChars_Free(app_.specialChars);
    MessageLoader_Free(app_.messageLoader);
    FontFixture::TearDown();
  }
  // The member of slot 2. The windows set above and the slot Printed() passes on use the same
  // number and have to change with it.
  PartyMenuMember &member() { return app_.members[2]; }
  // What one print leaves in the cleared window.
  template <typename F>
  std::vector<u8> Printed(F print) {
    // All prints share these pixels, so without the clearing one would show through the next.
    Window_FillTilemap(&window_, 0);
    print(&app_, 2);
    return Pixels();
  }
  // The colours found in the columns from fromX up to but not including toX, in any row. Colour 0
  // is the cleared window and is left out, so an empty set means that nothing was drawn there.
  static std::set<u8> ColoursIn(const std::vector<u8> &pixels, u32 width, u32 fromX, u32 toX) {
    std::set<u8> colours;
    for (u32 i = 0; i < pixels.size(); i++)
      if (i % width >= fromX && i % width < toX && pixels[i]) colours.insert(pixels[i]);
    return colours;
  }
  PartyMenuApplication app_{};
};

TEST_F(PartyMenuTexts, TheNameTakesTheGenderSymbolOfItsColoursUnlessAnEggOrANameThatCarriesOne) {
  // The name alone as the font draws it. The window is compared with it up to x 64, and what lies
  // beyond is the place of the gender symbol.
  const std::vector<u8> name = Expected(0, romfix::FCodes("AB"), 0, 0, 0, 15, 14, 0);
  const u16 male = 0, female = 1 << PARTY_MEMBER_GENDER_SHIFT, none = 2 << PARTY_MEMBER_GENDER_SHIFT;
  const struct Case {
    const char *what;
    u16 bits;
    u8 egg;
    std::set<u8> symbol;
  } cases[] = {
      {"male", male, 0, {3, 4}},
      {"female", female, 0, {5, 6}},
      {"genderless", none, 0, {}},
      {"an egg", female, 1, {}},
      {"a name that carries its symbol", (u16)(male | PARTY_MEMBER_NO_GENDER_SYMBOL), 0, {}},
  };
  const u32 width = window_.width * 8u;
  for (const Case &c : cases) {
    member().statusBits = (u16)(c.bits | SUMMARY_STATUS_ICON_NONE), member().isEgg = c.egg;
    const std::vector<u8> pixels = Printed(PartyMenu_PrintMemberName);
    for (u32 i = 0; i < pixels.size(); i++)
      if (i % width < 64) {
        ASSERT_EQ(pixels[i], name[i]) << c.what << " at " << i % width << "," << i / width;
      }
    EXPECT_EQ(ColoursIn(pixels, width, 64, width), c.symbol) << c.what;
  }
}

// The level gives way to a status icon: with the asleep status its window stays blank.
TEST_F(PartyMenuTexts, TheLevelOnlyWithoutAStatusIconAndTheHPNumbersInTheirPlaces) {
  const u32 width = window_.width * 8u;
  member().statusBits = SUMMARY_STATUS_ICON_NONE;
  EXPECT_FALSE(ColoursIn(Printed(PartyMenu_PrintMemberLevel), width, 0, width).empty());
  member().statusBits = SUMMARY_STATUS_ICON_ASLEEP;
  EXPECT_TRUE(ColoursIn(Printed(PartyMenu_PrintMemberLevel), width, 0, width).empty());
  // Current HP right-aligned in 3 digits from x 4, the slash and the
  // maximum from x 28; clearing takes the current HP's 24 x 16 only.
  const std::vector<u8> current = Printed(PartyMenu_PrintMemberCurrentHP);
  // Three digits of 8 pixels from x 4 reach to x 27, so the 7, aligned to the right, lies at x 20
  // to 27.
  EXPECT_FALSE(ColoursIn(current, width, 20, 28).empty()) << "the last digit";
  EXPECT_TRUE(ColoursIn(current, width, 28, width).empty());
  const std::vector<u8> max = Printed(PartyMenu_PrintMemberMaxHP);
  EXPECT_TRUE(ColoursIn(max, width, 0, 28).empty());
  // The slash takes x 28 to 35 and the 120 the 24 pixels after it, x 36 to 59.
  EXPECT_FALSE(ColoursIn(max, width, 36, 60).empty()) << "three digits";
  Window_FillTilemap(&window_, 0);
  PartyMenu_PrintMemberCurrentHP(&app_, 2);
  PartyMenu_PrintMemberMaxHP(&app_, 2);
  PartyMenu_ClearMemberHP(&app_, 2);
  const std::vector<u8> cleared = Pixels();
  EXPECT_TRUE(ColoursIn(cleared, width, 0, 28).empty());
  for (u32 i = 0; i < cleared.size(); i++)
    if (i % width >= 28) {
      // The maximum is not touched by the clearing, so a changed current HP can be printed again
      // without it.
      ASSERT_EQ(cleared[i], max[i]) << i % width << "," << i / width;
    }
}

TEST_F(PartyMenuTexts, AnEggsStandardPanelShowsOnlyItsName) {
  const u32 width = window_.width * 8u;
  // The egg is given a gender and no status icon, both of which would put a symbol and a level on
  // a creature's panel. The whole window must still equal the name alone.
  member().statusBits = SUMMARY_STATUS_ICON_NONE | 1 << PARTY_MEMBER_GENDER_SHIFT;
  member().isEgg = 1;
  const std::vector<u8> egg = Printed(PartyMenu_DrawMemberPanelData);
  EXPECT_EQ(egg, Expected(0, romfix::FCodes("AB"), 0, 0, 0, 15, 14, 0));
  // A creature's ends with its HP bar (here over the same window): 7 of
  // 120 is 2 pixels.
  member().isEgg = 0;
  const std::vector<u8> creature = Printed(PartyMenu_DrawMemberPanelData);
  // 7 * 48 / 120 is 2.8, cut to 2: column 1 is filled, with colour 10 in row 2 and colour 9 in row
  // 3, and column 2 is not.
  EXPECT_EQ(creature[2 * width + 1], 10);
  EXPECT_EQ(creature[3 * width + 1], 9);
  EXPECT_EQ(creature[3 * width + 2], 0);
}

TEST_F(PartyMenuTexts, ShortAndMediumMessagesPrintAtOnceAndTheLongOneAtTheTextSpeed) {
  app_.message = String_Init(256, kHeap);
  PartyMenuArgs args{};
  u16 options = 0;
  args.options = &options;
  app_.args = &args;
  for (u32 w : {PARTY_MENU_WINDOW_SHORT_MESSAGE, PARTY_MENU_WINDOW_MEDIUM_MESSAGE, PARTY_MENU_WINDOW_LONG_MESSAGE})
    app_.windows[w] = window_;
  const std::vector<u16> pm29 = romfix::FCodes("PM29"), pm30 = romfix::FCodes("PM30");
  // The window is filled with another colour before each print, so a message box that does not
  // paint its own background is noticed.
  Window_FillTilemap(&window_, 3);
  PartyMenu_PrintShortMessage(&app_, 29, FALSE);
  EXPECT_EQ(Pixels(), Expected(1, pm29, 0, 0)) << "over a window filled with colour 15";
  Window_FillTilemap(&window_, 3);
  // -1 reads no message and prints the text still held in app_.message, so this has to follow the
  // print of message 29.
  PartyMenu_PrintMediumMessage(&app_, -1, FALSE);
  EXPECT_EQ(Pixels(), Expected(1, pm29, 0, 0)) << "-1 prints the message as it stands";
  Window_FillTilemap(&window_, 3);
  PartyMenu_PrintLongMessage(&app_, 30, FALSE);
  // The number has to be that of a real printer before it is asked about, so this check stops the
  // test on failure.
  ASSERT_LT(app_.textPrinterId, TEXT_PRINTERS);
  EXPECT_TRUE(Text_IsPrinterActive(app_.textPrinterId));
  EXPECT_NE(Pixels(), Expected(1, pm30, 0, 0)) << "not all at once";
  // The limit of 200 frames makes a printer that does not finish a failed check instead of an
  // endless loop.
  for (u32 f = 0; f < 200 && Text_IsPrinterActive(app_.textPrinterId); f++) PrintFrame();
  EXPECT_FALSE(Text_IsPrinterActive(app_.textPrinterId));
  EXPECT_EQ(Pixels(), Expected(1, pm30, 0, 0));
  String_Free(app_.message);
}

TEST_F(PartyMenuTexts, TheButtonsTextsAreCentredAndShownByTheMode) {
  app_.message = String_Init(256, kHeap);
  PartyMenuArgs args{};
  app_.args = &args;
  // Two windows of their own: back on the fixture's, confirm beside it.
  Window confirm;
  Window_Init(&confirm);
  // 12 x 2 tiles are 96 x 16 pixels, the size of the fixture's window. Its tiles start at 200,
  // apart from the first window's.
  Window_Add(config_, &confirm, 0, 0, 4, 12, 2, 0, 200);
  app_.windows[PARTY_MENU_WINDOW_BACK] = window_;
  // The application holds a copy that shares its pixels with `confirm`. The result can therefore
  // be read from `confirm`, and the window is removed once, through the original.
  app_.windows[PARTY_MENU_WINDOW_CONFIRM] = confirm;
  const auto centred = [&](const char *text) {
    String *s = String_Init(16, kHeap);
    for (u16 c : romfix::FCodes(text)) String_AppendChar(s, c);
    // The text's width is taken from the font and the rest of the 96 pixels is halved, so a text
    // 16 wide would start at x 40.
    const u32 x = (96 - Font_CalcStringWidth(0, s, 0)) / 2;
    String_Free(s);
    return Expected(0, romfix::FCodes(text), x, 0, 0, 15, 14, 0);
  };
  const std::vector<u8> blank(96 * 16, 0);
  // The confirm text appears in the two selection modes alone. The back text is left out by the
  // mode without a back button and by the spin trade.
  const struct {
    u8 mode;
    bool confirm, back;
  } cases[] = {{PARTY_MENU_MODE_LINK_SELECTION, true, true}, {PARTY_MENU_MODE_HALL_SELECTION, true, true},
               {PARTY_MENU_MODE_FIELD, false, true},         {PARTY_MENU_MODE_TRADE, false, true},
               {PARTY_MENU_MODE_CHOOSE_NO_BACK, false, false}, {PARTY_MENU_MODE_SPIN_TRADE, false, false}};
  for (const auto &c : cases) {
    args.mode = c.mode;
    // Both windows are cleared for each case: a text that must not appear in this mode could
    // otherwise be the one of the mode before.
    Window_FillTilemap(&window_, 0);
    Window_FillTilemap(&confirm, 0);
    PartyMenu_PrintButtonTexts(&app_);
    EXPECT_EQ(Pixels(), c.back ? centred("PM1") : blank) << (int)c.mode;
    EXPECT_EQ(Pixels((const u8 *)confirm.pixels), c.confirm ? centred("PM0") : blank) << (int)c.mode;
  }
  Window_Remove(&confirm);
  String_Free(app_.message);
}

TEST_F(PartyMenuTexts, TheLevelUpBoxShowsEachStatsRiseAndThenTheNewValues) {
  for (u32 archive : {2u, 3u, 5u, 9u, 33u, 34u, 109u, 121u, 145u, 167u, 168u}) UseKitFile(PathOf(archive).c_str());
  UseKitFile(fkit::kBaseSpeciesPath);
  Party *party = Party_New(kHeap);
  Voskel *zuz = Voskel_New(kHeap);
  Voskel_InitWith(zuz, 1, 30, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  Party_AddVoskel(party, zuz);
  Heap_Free(zuz);
  PartyMenuArgs args{};
  args.party = party;
  app_.args = &args;
  app_.bgConfig = config_;
  app_.cursor = 0;
  app_.message = String_Init(256, kHeap);
  app_.strTemplate = StringTemplate_New(8, 64, kHeap);
  // The creature made above has been freed. From here on the pointer is the party's own member,
  // whose stats the box shows.
  zuz = Party_GetVoskelBySlotIndex(party, 0);
  // The order of the box's rows and of scratchValues: entry i of all three arrays is the same
  // stat.
  const u32 fields[6] = {VOSKEL_VALUE_MAX_HP,    VOSKEL_VALUE_ATTACK,     VOSKEL_VALUE_DEFENSE,
                         VOSKEL_VALUE_SP_ATTACK, VOSKEL_VALUE_SP_DEFENSE, VOSKEL_VALUE_SPEED};
  u16 stats[6];
  for (u32 i = 0; i < 6; i++) {
    stats[i] = (u16)Voskel_GetValue(zuz, fields[i], nullptr);
    // The old values are set lower by a different amount for each stat, 1 for the maximum HP up to
    // 6 for the speed, so a row printed with another stat's rise is noticed.
    app_.scratchValues[i] = (u16)(stats[i] - (i + 1));  // risen by 1 .. 6
  }
  // The box as drawn by hand: the label at the row's left, the number's
  // message ending at x 104.
  const auto box = [&](bool values) {
    Window &w = app_.contextWindow;
    // Starts as a box filled with colour 15, the background the text is drawn on.
    std::vector<u8> out(w.width * 8u * w.height * 8u, 15);
    const auto put = [&](const std::vector<u16> &codes, u32 x, u32 y) {
      // Expected() draws a text to the size of the fixture's window, so that takes on the context
      // window's size first.
      window_.width = w.width, window_.height = w.height;
      const std::vector<u8> one = Expected(0, codes, x, y);
      for (u32 i = 0; i < out.size(); i++)
        if (one[i] != 15) out[i] = one[i];
    };
    // Six rows of 16 pixels fill the box's 12 tiles of height. The labels are messages 185 to 190.
    for (u32 i = 0; i < 6; i++) {
      put(romfix::FCodes(("PM" + std::to_string(185 + i)).c_str()), 0, 16 * i);
      // The number in the template's digits.
      String *s = String_Init(16, kHeap), *digits = String_Init(8, kHeap);
      // A rise has the "R" in front and up to two digits; a new value stands alone with up to
      // three.
      if (!values) String_AppendChar(s, romfix::FCodes("R")[0]);
      String_FormatInt(digits, values ? stats[i] : (s32)(i + 1), values ? 3 : 2, PADDING_NONE, 1);
      String_Concat(s, digits);
      // The numbers are aligned on their right end at x 104, one tile short of the box's 112
      // pixels.
      put(std::vector<u16>(String_GetData(s), String_GetData(s) + String_Length(s)),
          104 - Font_CalcStringWidth(0, s, 0), 16 * i);
      String_Free(digits);
      String_Free(s);
    }
    return out;
  };
  // Pixels() reads the fixture's window, so the context window is put in its place for the read
  // and the saved one is put back.
  const auto pixels = [&] {
    const Window saved = window_;
    window_ = app_.contextWindow;
    const std::vector<u8> p = Pixels();
    window_ = saved;
    return p;
  };
  PartyMenu_DrawLevelUpStatIncreases(&app_);
  ASSERT_TRUE(Window_IsInUse(&app_.contextWindow));
  EXPECT_EQ(app_.contextWindow.xPos, 1);
  EXPECT_EQ(app_.contextWindow.width, 14);
  EXPECT_EQ(app_.contextWindow.height, 12);
  EXPECT_EQ(app_.contextWindow.baseTile, 576);
  EXPECT_EQ(pixels(), box(false));
  // Drawing the rises also replaces the old values with the new ones. The second page prints what
  // it finds there, so the two calls have to come in this order.
  EXPECT_EQ(std::vector<u16>(app_.scratchValues, app_.scratchValues + 6), std::vector<u16>(stats, stats + 6));
  PartyMenu_DrawLevelUpNewStatValues(&app_);
  EXPECT_EQ(pixels(), box(true));
  PartyMenu_RemoveContextWindow(&app_);
  EXPECT_FALSE(Window_IsInUse(&app_.contextWindow));
  PartyMenu_RemoveContextWindow(&app_);  // not shown: nothing
  StringTemplate_Free(app_.strTemplate);
  String_Free(app_.message);
  Heap_Free(party);
}

}  // namespace f_party_menu_texts_test
