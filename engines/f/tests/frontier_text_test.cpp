// The frontier's messages and menus through a scene the field enters:
// messages of the scene's bank formatted with the template slots, cursor
// and list menus whose answers land in script variables, the yes/no box,
// anchors, headings, a menu closed from outside; opponents' intros.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "f/easy_chat.h"
#include "f/frontier_graphics.h"
#include "f/frontier_messages.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "frontier_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

namespace f_frontier_text_test {

using namespace QZ_NS;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000, L1 = 0x8001, L2 = 0x8002;
constexpr u8 kScene = fkit::kFrontierMessageScene;

std::vector<u16> Text(const String *s) {
  const u16 *c = String_GetData(s);
  std::vector<u16> out;
  for (; c && *c != 0xFFFF; c++) out.push_back(*c);
  return out;
}
std::vector<u16> Codes(const std::string &s) { return romfix::FCodes(s.c_str()); }

class FrontierText : public ftest::FrontierSceneTest {
 protected:
  static FrontierScriptManager *Manager(BattleFrontierApp *f) { return f ? f->scriptManager : nullptr; }
  static FrontierMenuManager *Shown(BattleFrontierApp *f) {
    FrontierScriptManager *m = Manager(f);
    auto *menu = m ? (FrontierMenuManager *)m->menu : nullptr;
    return menu && menu->task && menu->startDelay == 0 ? menu : nullptr;
  }
  // One planned key for each frame a menu or the yes/no box takes input,
  // a frame without keys between two.
  std::function<u32(BattleFrontierApp *)> Player(std::deque<u32> keys) {
    plan_ = std::move(keys);
    return [this](BattleFrontierApp *f) -> u32 {
      FrontierScriptManager *m = Manager(f);
      const bool asking = Shown(f) || (m && m->yesNoMenu);
      if (!asking || plan_.empty() || released_ == false) return released_ = true, 0u;
      released_ = false;
      const u32 k = plan_.front();
      plan_.pop_front();
      return k;
    };
  }
  std::deque<u32> plan_;
  bool released_ = true;
};

// A message of the scene's bank with a number in its slot; a menu of local
// texts (down, A: the second value), a common-bank menu cancelled with B,
// the yes/no box from no and from yes: each answer in the save.
TEST_F(FrontierText, AMenuAndTheYesNoBoxAnswerIntoTheSave) {
  FrontierScript s;
  s.Cmd("BufferNumber", {0, 65535})
      .Cmd("Message", {0})
      .Cmd("InitLocalTextMenu", {20, 2, 0, 1, L0})
      .Cmd("AddMenuEntry", {1, 5})
      .Cmd("AddMenuEntryWithDesc", {2, 3, 6})
      .Cmd("AddMenuEntry", {4, 7})
      .Cmd("ShowMenu")
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("InitGlobalTextMenu", {20, 2, 0, 1, L1})
      .Cmd("AddMenuEntry", {10, 1})
      .Cmd("ShowMenu")
      .Cmd("SetSystemVar", {0x4002, L1})
      .Cmd("ShowYesNoMenu", {L2, 1})
      .Cmd("SetSystemVar", {0x4003, L2})
      .Cmd("ShowYesNoMenu", {L2, 0})
      .Cmd("SetSystemVar", {0x4004, L2})
      .Cmd("CloseMessage")
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  std::vector<u16> printed, entry;
  u32 menuX = 0, menuWidth = 0, menuHeight = 0, loop = 9, waitingSeen = 0;
  const u32 frames = PlayScene(
      Player({PAD_KEY_DOWN, PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_A, PAD_BUTTON_A}), [&](BattleFrontierApp *f) {
        FrontierScriptManager *m = Manager(f);
        if (!m) return;
        if (printed.empty() && m->messageWindowOpen) printed = Text(m->formatted);
        auto *menu = (FrontierMenuManager *)m->menu;
        if (menu && menu->menu && entry.empty()) {
          entry = Text(menu->entryStrings[1]);
          menuX = menu->window.xPos, menuWidth = menu->window.width, menuHeight = menu->window.height;
          loop = menu->menuTemplate.loopAround;
          waitingSeen = *menu->result == FRONTIER_MENU_WAITING;
        }
      });
  EXPECT_GT(frames, 0u);
  EXPECT_EQ(*Var(0x4000), 1) << "the field went on";
  std::vector<u16> number = Codes("FRONTIER 0");
  for (u16 d : {6, 5, 5, 3, 5}) number.push_back((u16)(fkit::kDigitCode0 + d));
  EXPECT_EQ(printed, number) << "slot 0 holds the five digits";
  EXPECT_EQ(entry, Codes("FRONTIER 2"));
  EXPECT_EQ(menuX, 20u);
  EXPECT_EQ(menuHeight, 6u) << "two rows a tile each entry";
  EXPECT_GE(menuWidth, 2u);
  EXPECT_EQ(loop, 0u) << "three entries do not wrap";
  EXPECT_EQ(waitingSeen, 1u);
  EXPECT_EQ(*Var(0x4001), 6);
  EXPECT_EQ(*Var(0x4002), FRONTIER_MENU_CANCELLED);
  EXPECT_EQ(*Var(0x4003), 1) << "from no";
  EXPECT_EQ(*Var(0x4004), 0) << "from yes";
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// A list of ten anchored right and at the bottom: 16 tiles high, ending at
// the given row and column; the cursor passes over the heading (250) and
// B does nothing without the cancel flag. Four entries wrap; a menu whose
// variable is set to 0xEEDD from outside closes unanswered and the script
// goes on; FreeListMenu with no menu held does nothing.
TEST_F(FrontierText, AnchoredListsHeadingsAndAMenuClosedFromOutside) {
  FrontierScript s;
  s.Cmd("InitLocalTextListMenu", {28, 20, 0, 0, L0}).Cmd("SetMenuXOriginSide", {1}).Cmd("SetMenuYOriginSide", {1});
  s.Cmd("AddListMenuEntry", {1, 255, 11}).Cmd("AddListMenuEntry", {2, 255, 250});
  for (u16 v = 3; v <= 10; v++) s.Cmd("AddListMenuEntry", {v, 255, (u16)(10 + v)});
  s.Cmd("ShowListMenu")
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("InitLocalTextMenu", {1, 1, 0, 0, L1})
      .Cmd("AddMenuEntry", {1, 1})
      .Cmd("AddMenuEntry", {2, 2})
      .Cmd("AddMenuEntry", {3, 3})
      .Cmd("AddMenuEntry", {4, 4})
      .Cmd("ShowMenu")
      .Cmd("SetSystemVar", {0x4002, L1})
      .Cmd("FreeListMenu")
      .Cmd("SetSystemVar", {0x4003, 1})
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  u32 listX = 0, listY = 0, listW = 0, listH = 0, loop = 0, heading = 0;
  bool closed = false;
  const u32 frames = PlayScene(Player({PAD_BUTTON_B, PAD_KEY_DOWN, PAD_BUTTON_A}), [&](BattleFrontierApp *f) {
    FrontierMenuManager *menu = Shown(f);
    if (!menu) return;
    if (menu->listMenu && !listH) {
      listX = menu->window.xPos, listY = menu->window.yPos, listW = menu->window.width, listH = menu->window.height;
      heading = (u32)menu->listEntries[1].index;
    }
    if (menu->menu && !closed) {
      loop = menu->menuTemplate.loopAround;
      *menu->result = FRONTIER_MENU_CLOSED;
      closed = true;
    }
  });
  EXPECT_GT(frames, 0u);
  EXPECT_EQ(listH, 16u);
  EXPECT_EQ(listY, 4u) << "ends at row 20";
  EXPECT_EQ(listX + listW, 28u) << "ends at column 28";
  EXPECT_EQ((s32)heading, LIST_HEADER);
  EXPECT_EQ(*Var(0x4001), 13) << "down from the first entry passes over the heading";
  EXPECT_EQ(loop, 1u) << "four entries wrap";
  EXPECT_EQ(*Var(0x4002), FRONTIER_MENU_CLOSED);
  EXPECT_EQ(*Var(0x4003), 1);
}

// MessageInstant prints at once and the script goes on in the same frame;
// an opponent's intro of kind 0xFFFF prints its message of bank 614, any
// other kind a fixed-phrase sentence, each making the script wait for the
// printer; closing a closed window is reported.
TEST_F(FrontierText, InstantMessagesAndOpponentsIntros) {
  FrontierScript s;
  s.Cmd("MessageInstant", {1}).Cmd("SetSystemVar", {0x4001, 1}).Cmd("WaitABPress").Cmd("CloseMessage").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  std::vector<u16> instant, intro, sentence, expected;
  bool sameFrame = false;
  u32 frame = 0;
  const u32 frames = PlayScene(
      [&](BattleFrontierApp *f) -> u32 { return f && !sentence.empty() ? (u32)PAD_BUTTON_A : 0u; },
      [&](BattleFrontierApp *f) {
        FrontierScriptManager *m = Manager(f);
        if (!m || !m->contexts[0]) return;
        frame++;
        if (instant.empty() && m->messageWindowOpen) {
          instant = Text(m->formatted);
          sameFrame = *Var(0x4001) == 1 && !Text_IsPrinterActive(m->printerId);
          return;
        }
        if (!instant.empty() && intro.empty()) {
          const EasyChatSentence plain = {0xFFFF, 2, {0, 0}};
          BattleFrontier_PrintNormalTrainerMessage(m->contexts[0], &plain);
          intro = Text(m->formatted);
          EXPECT_EQ(m->contexts[0]->state, FRONTIER_CONTEXT_WAITING);
          return;
        }
        if (!intro.empty() && sentence.empty() && !Text_IsPrinterActive(m->printerId)) {
          EasyChatSentence phrase;
          EasyChatSentence_Init(&phrase);
          EasyChatSentence_SetTypeAndID(&phrase, 0, 1);
          EasyChatSentence_SetWord(&phrase, 0, 3);
          EasyChatSentence_SetWord(&phrase, 1, 4);
          String *want = EasyChatSentence_ToString(&phrase, HEAP_FIELD);
          expected = Text(want);
          String_Free(want);
          BattleFrontier_PrintNormalTrainerMessage(m->contexts[0], &phrase);
          sentence = Text(m->formatted);
        }
      });
  EXPECT_GT(frames, 0u);
  EXPECT_EQ(instant, Codes("FRONTIER 1"));
  EXPECT_TRUE(sameFrame);
  EXPECT_EQ(intro, Codes("INTRO 2"));
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(sentence, expected);
  EXPECT_EQ(*Var(0x4000), 1);
}

// A scene change rebuilds the screen: the message window open before it is
// taken down with the old layers and opens again on the new ones.
TEST_F(FrontierText, AMessageWindowGoesWithTheScreenAcrossASceneChange) {
  FrontierScript s;
  s.Cmd("MessageInstant", {1})
      .Cmd("ChangeSceneWithinScript", {kScene})
      .Cmd("MessageInstant", {2})
      .Cmd("SetSystemVar", {0x4001, 1})
      .Cmd("WaitTime", {2, 0x8000})
      .Cmd("CloseMessage")
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  std::vector<u16> second;
  bool reopened = false, openWithoutScreen = false, between = false;
  EXPECT_GT(PlayScene(nullptr,
                      [&](BattleFrontierApp *f) {
                        FrontierScriptManager *m = Manager(f);
                        if (m && !f->graphics) openWithoutScreen |= m->messageWindowOpen != 0, between = true;
                        if (m && *Var(0x4001) == 1 && second.empty()) {
                          second = Text(m->formatted);
                          reopened = m->messageWindowOpen && m->messageWindow.bgConfig == f->graphics->bgConfig;
                        }
                      }),
            0u);
  EXPECT_TRUE(between) << "a frame with the old screen gone";
  EXPECT_FALSE(openWithoutScreen) << "the window went with it";
  EXPECT_EQ(second, Codes("FRONTIER 2"));
  EXPECT_TRUE(reopened);
  EXPECT_EQ(*Var(0x4000), 1);
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// Bad scripts: a menu result naming no variable and an entry with no menu
// built end the script with a line; a scene left with its menu shown takes
// it down and gives the heap back.
TEST_F(FrontierText, MenusWithoutTheirPartsEndTheScript) {
  struct Case {
    const char *name;
    FrontierScript script;
    const char *line;
  };
  std::vector<Case> cases = {
      {"no variable", FrontierScript().Cmd("InitLocalTextMenu", {1, 1, 0, 0, 0x0005}).Cmd("ExitFrontier"),
       "names no variable"},
      {"no menu", FrontierScript().Cmd("AddMenuEntry", {1, 1}).Cmd("ExitFrontier"), "no menu built"},
      {"shown at the end",
       FrontierScript().Cmd("InitLocalTextMenu", {1, 1, 0, 0, L0}).Cmd("AddMenuEntry", {1, 1}).Cmd("ShowMenu"), ""},
  };
  bool first = true;
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) TearDown(), SetUp();
    first = false;
    ASSERT_TRUE(Ready(kScene, c.script));
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    testing::internal::CaptureStderr();
    bool shown = false;
    // A script that ends leaves the scene on B; one left waiting too.
    const u32 frames = PlayScene(
        [&](BattleFrontierApp *f) -> u32 {
          FrontierScriptManager *m = Manager(f);
          if (m && m->liveContexts && !Shown(f)) return 0u;
          if (Shown(f)) {
            shown = true;
            BattleFrontier_ExitFrontier(f);
          }
          return PAD_BUTTON_B;
        },
        nullptr, 100);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GT(frames, 0u);
    if (*c.line) {
      EXPECT_NE(err.find(c.line), std::string::npos) << err;
    } else {
      EXPECT_TRUE(shown);
    }
    EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  }
}

}  // namespace f_frontier_text_test
