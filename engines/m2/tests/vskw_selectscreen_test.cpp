// The film select screen opened from the field by the studio's menu event:
// the films it lists and in which order, what the panels print, the cursor
// and its sounds, paging, the watch and remove questions and the slot that
// comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_field_process.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "print_window_record.h"
#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vskw_selectscreen.h"
#include "m2/wipe.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

extern bool gRealStudioScreens;  // event_cinevra_test.cpp

namespace {

namespace rec = start_menu_proc_test;

class FilmSelectFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5", "a/0/8/4", "a/1/0/0", "a/2/6/9", "a/2/7/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_TextRndInit(0);
    gRealStudioScreens = true;
    rec::gPrinted.clear();
    rec::gRecord = true;
    gd_ = GSYS_GetGameData(&sys_);
  }
  void TearDown() override {
    rec::gRecord = false;
    gRealStudioScreens = false;
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    BrightnessController_Update();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
  }
  void Press(u32 key, int after = 30) {
    Tick(key);
    for (int i = 0; i < after; i++) Tick();
  }
  void Touch(int x, int y, int after = 30) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < after; i++) Tick();
  }
  // A film of movie `movie` in `slot`; with `corrupt` its stored bytes no
  // longer match their checksum.
  void Store(u32 slot, u32 movie, s32 score = 0, bool corrupt = false) {
    u8 *m = (u8 *)getZuridovuBlock();
    std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
    std::memcpy(m + 52, &movie, 4);
    m[100] = 1;
    std::memcpy(m + 1196, &score, 4);
    u32 step = 0, r = 0;
    for (int i = 0; i < 2000 && (i == 0 || (r != 2 && r != 3)); i++) {
      r = Zuridovu_SaveDownloadedMovie(gd_, GAMESYS_EVENT_HEAP, slot, &step);
      if (i == 0 && corrupt) m[60] ^= 0x5A;
    }
    ASSERT_EQ(r, 2u);
    ASSERT_EQ(Zuridovu_LoadDownloadedMovie(GameData_GetSaveControl(gd_), GAMESYS_EVENT_HEAP, slot), corrupt ? 2u : 1u);
  }
  void Open(u32 mode) {
    ASSERT_NE(Enter(), nullptr);
    result_ = 77;
    ZuridovuMenuParam *p = ZuridovuSetup_CreateMenuParam(GAMESYS_EVENT_HEAP, &sys_, mode, &result_);
    GameEvent *event = EventCinevra_CreateMenuEvent(&sys_, p);
    ZuridovuSetup_FreeMenuParam(p);
    GSYS_SetNowEvent(&sys_, event);
    for (int frames = 0; GSYS_GetField(&sys_) && frames < 300; frames++) Tick();
    ASSERT_EQ(GSYS_GetField(&sys_), nullptr) << "the field never closed for the screen";
    for (int i = 0; i < 60; i++) Tick();
    m2test::gSounds.clear();
  }
  void Close() {
    for (int frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) Tick();
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the screen never ended";
    EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  }
  // The texts panel window i (main BG2, at row 1 + 5i) was last given.
  std::vector<std::string> Panel(u32 i) {
    std::vector<std::string> out;
    for (const rec::Printed &p : rec::gPrinted)
      if (p.layer == 2 && p.winY == 1 + 5 * i) out.push_back(p.text);
    return out;
  }
  bool PrintedOnSub(const std::string &text) {
    return std::any_of(rec::gPrinted.begin(), rec::gPrinted.end(),
                       [&](const rec::Printed &p) { return p.layer == 4 && p.text == text; });
  }
  // The poster on the sub screen's layer 6: its first tile's first byte and
  // colour 1 of sub BG palette 0; colour 1 of palette 1 is the screen's own.
  struct PosterSeen {
    u8 tile;
    u16 colour, background;
  };
  PosterSeen Poster() {
    const u16 *sub = (const u16 *)s_HW_DB_BG_PLTT;
    return {*(const u8 *)QJL_BGSysGetBGCharAddress(6), sub[1], sub[17]};
  }
  long Count(u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  GameData *gd_ = nullptr;
  u16 result_ = 0;
};

// Films in slots 0, 3 and 6 and a broken one in 7: the valid ones take
// panels 0-2 in slot order, the others follow from the last slot down, so
// the broken one takes panel 3 with the no-film title;
// down moves over films only, A then the watch menu's first answer gives
// the slot under the cursor.
TEST_F(FilmSelectFromTheField, WatchingTakesTheSlotUnderTheCursor) {
  Store(0, 1);
  Store(3, 2);
  Store(6, 0);
  Store(7, 4, 0, true);
  Open(0);
  EXPECT_EQ(Panel(0), (std::vector<std::string>{"M157", "M43"}));
  EXPECT_EQ(Panel(1), (std::vector<std::string>{"M158", "M44"}));
  EXPECT_EQ(Panel(2), (std::vector<std::string>{"M159", "M42"}));
  EXPECT_EQ(Panel(3), (std::vector<std::string>{"M160", "M41"}));
  // The film under the cursor on the other screen: title and tagline.
  EXPECT_TRUE(PrintedOnSub("M43"));
  EXPECT_TRUE(std::any_of(rec::gPrinted.begin(), rec::gPrinted.end(),
                          [](const rec::Printed &p) { return p.layer == 4 && p.text.rfind("T0 ", 0) == 0; }))
      << "the male player's tagline";
  Press(KEY_DOWN);
  EXPECT_EQ(Count(1352), 1);
  EXPECT_TRUE(PrintedOnSub("M44"));
  Press(KEY_A, 120);  // the blink, the question
  EXPECT_EQ(Count(1356), 1);
  Press(KEY_A, 120);  // the menu's first answer
  Close();
  EXPECT_EQ(result_, 3);
}

// The return icon leaves with 8 whatever is listed; without a film A
// decides nothing.
TEST_F(FilmSelectFromTheField, TheReturnIconGivesEightAndAWithoutAFilmDecidesNothing) {
  Open(0);
  for (const u32 i : {0u, 1u, 2u, 3u}) EXPECT_TRUE(Panel(i).empty()) << i;
  Press(KEY_A, 60);
  Press(KEY_DOWN);
  EXPECT_EQ(Count(1356), 0);
  EXPECT_EQ(Count(1352), 0);
  Touch(236, 172);  // the return icon
  Close();
  EXPECT_EQ(result_, 8);
}

// In remove mode the slot is written only after the second question's yes;
// another answer goes back to the panels and leaves the result alone.
TEST_F(FilmSelectFromTheField, RemovingAsksTwiceAndOnlyYesWrites) {
  Store(2, 1);
  Store(4, 2);
  Open(1);
  Press(KEY_DOWN);
  Press(KEY_A, 120);  // the remove question
  Press(KEY_A, 120);  // "remove": are you sure?
  Press(KEY_DOWN, 10);
  Press(KEY_A, 120);  // no
  EXPECT_EQ(result_, 77);
  m2test::gSounds.clear();
  Press(KEY_UP);      // back on the panels: the cursor moves again
  EXPECT_EQ(Count(1352), 1);
  Press(KEY_A, 120);
  Press(KEY_A, 120);
  Press(KEY_A, 120);  // yes
  Close();
  EXPECT_EQ(result_, 2);
}

// Touching a panel decides it at once; touching one without a film does not.
TEST_F(FilmSelectFromTheField, ATouchedPanelIsDecidedAtOnce) {
  Store(1, 3);
  Open(0);
  Touch(100, 8 + 40 + 10);  // panel 1: no film
  EXPECT_EQ(Count(1356), 0);
  Touch(100, 8 + 10, 120);  // panel 0
  EXPECT_EQ(Count(1356), 1);
  Press(KEY_A, 120);
  Close();
  EXPECT_EQ(result_, 1);
}

}  // namespace

namespace {

// The poster follows the film under the cursor (the kit's odd posters are
// tile colour 9 with colour 0x0333, even ones colour 8 with 0x0222); with
// no film listed the default poster (colour 7, 0x0111) shows. The sub
// screen's palette below the poster's row is the screen's own.
TEST_F(FilmSelectFromTheField, ThePosterIsTheCursorsFilmsOrTheDefault) {
  Store(0, 1);
  Store(3, 2);
  Open(0);
  PosterSeen p = Poster();
  EXPECT_EQ(p.tile, 0x99);
  EXPECT_EQ(p.colour, 0x0333);
  EXPECT_EQ(p.background, 0x4101);
  Press(KEY_DOWN);
  p = Poster();
  EXPECT_EQ(p.tile, 0x88);
  EXPECT_EQ(p.colour, 0x0222);
  Touch(236, 172);
  Close();
}

TEST_F(FilmSelectFromTheField, WithNoFilmTheDefaultPosterShows) {
  Open(0);
  const PosterSeen p = Poster();
  EXPECT_EQ(p.tile, 0x77);
  EXPECT_EQ(p.colour, 0x0111);
  Touch(236, 172);
  Close();
  EXPECT_EQ(result_, 8);
}

}  // namespace
