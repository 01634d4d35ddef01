// Print streams and text speed over the start-up's new save: the option
// and the host's setting as speeds, characters revealed frame by frame,
// line breaks, waits, the skip, page breaks that scroll, callbacks and
// their arguments; the wait icon's frames.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "host/speed.h"
#include "creature_test.h"
#include "m1/bg_sys.h"
#include "m1/bmpwin.h"
#include "m1/game_services.h"
#include "m1/survey_save.h"
#include "m1/game_system.h"
#include "m1/halox_save.h"
#include "m1/msgdata.h"
#include "m1/proc.h"
#include "m1/wordset.h"
#include "m1/key.h"
#include "m1/key_cursor.h"
#include "m1/print_stream.h"
#include "m1/services.h"
#include "m1/text_speed.h"
#include "romfix/fontfix.h"

using namespace QZ_NS;

namespace m1_print_stream_test {

std::vector<u32> g_sounds;  // the sound effects played

} // namespace m1_print_stream_test

// Each effect is noted, then played by the sound layer.
extern "C" BOOL __real__ZN3kmv13QJL_SndSEPlayEt(u16 seq);
// With the linker's symbol wrapping, calls to the sound function arrive here and the __real_ name
// reaches the original. Both names carry the function's mangled C++ name, and extern "C" keeps
// them from being mangled a second time. If the function's signature changes, so must these names.
extern "C" BOOL __wrap__ZN3kmv13QJL_SndSEPlayEt(u16 seq) {
  m1_print_stream_test::g_sounds.push_back(seq);
  return __real__ZN3kmv13QJL_SndSEPlayEt(seq);
}

namespace m1_print_stream_test {

// Runs streams as tasks over a window of 8 x 4 characters (64 x 32 pixels). A stream moves only
// when Frames() updates the task manager, so a test decides exactly how many frames pass. The base
// is a new save because the text speed is read from its options.
class TextStreams : public m1test::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // The host's setting outlives the test, so it is kept here and put back in TearDown. It is set
    // to 0 so that the save's option decides the speed.
    hostSpeed_ = SIM_UISettingGet("textspeed");
    SIM_UISettingSet("textspeed", 0);
    GX_SetBankForBG(GX_VRAM_A);
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader h = m1test::LayerHeader(0x800, 31, 0);
    QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
    BmpWin_InitAllocator(0);
    // A window needs its layer and the allocator to exist first; TearDown takes them down in the
    // reverse order.
    window_ = BmpWin_CreateDynamic(0, 2, 2, 8, 4, 0, TRUE);
    font_ = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_CACHED, 0, 0);
    tasks_ = QJL_TCBExMgrCreate(0, 0, 4, sizeof(PrintStream));
    calls_.clear();
    busy_ = 0;
  }
  void TearDown() override {
    // The streams go first, because they still point at the window, the font and the strings freed
    // below.
    QJL_TCBExMgrFreeTasks(tasks_);
    QJL_TCBExMgrFree(tasks_);
    QJL_FontFree(font_);
    for (QJL_StrBuf *b : strings_) QJL_StrBufFree(b);
    strings_.clear();
    BmpWin_Free(window_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    SIM_UISettingSet("textspeed", hostSpeed_);
    NewSaveTest::TearDown();
  }
  // The options sit at the very start of the trainer data block, hence the cast.
  Config *Options() { return (Config *)getTrainerDataBlkAddress(PortMainSaveArea()); }
  // The codes are taken by value so that the terminator can be added. The buffer stays owned by
  // the fixture until TearDown, as a stream keeps reading from it.
  QJL_StrBuf *Text(std::vector<u16> codes) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
    codes.push_back(CHAR_EOM);
    QJL_StrBufLoadString(b, codes.data());
    strings_.push_back(b);
    return b;
  }
  PrintStream *Stream(QJL_StrBuf *s, s32 speed, PrintStreamCallback callback = nullptr) {
    return PrintStream_CreateWithCallback(window_, 0, 0, s, font_, speed, tasks_, 0, 0, 15, callback);
  }
  // Frames run and, after each, how many codes of the string the stream is past.
  std::vector<long> Frames(PrintStream *p, const QJL_StrBuf *s, u32 n) {
    std::vector<long> at;
    for (u32 i = 0; i < n; i++) {
      QJL_TCBExMgrUpdate(tasks_);
      at.push_back(p->current - s->chars);
    }
    return at;
  }
  // Answers busy for the next busy_ calls and then free, noting every argument. It is static
  // because the stream takes a plain function pointer, which is why the data it uses is static too
  // and is reset in SetUp.
  static u8 Record(u32 arg) {
    calls_.push_back(arg);
    if (busy_) {
      busy_--;
      return 1;
    }
    return 0;
  }
  static inline std::vector<u32> calls_;
  static inline u32 busy_;
  int hostSpeed_ = 0;
  BmpWin *window_ = nullptr;
  QJL_Font *font_ = nullptr;
  QJL_TCBExMgr *tasks_ = nullptr;
  std::vector<QJL_StrBuf *> strings_;
};

TEST_F(TextStreams, TheOptionAndTheHostsSettingGiveTheSpeeds) {
  struct Row {
    u32 option;
    int host;
    s32 current, faster, slower;
  } rows[] = {
      {1, 0, 1, -2, 3},    {1, 2, -8, -8, -8},  {2, 0, -2, -4, 1}, {2, 1, -4, -4, -4},
      {0, 0, 3, 1, 6},     {3, 0, -4, -4, -4}, {9, 0, 6, 6, 6},
      {0, 3, -127, -127, -127},
  };
  // A positive speed is the number of frames waited between characters; a negative one is the
  // number of characters shown in a frame. With host setting 0, faster and slower take a
  // neighbouring option's speed: option 1 gives 1, with option 2's -2 and option 0's 3 beside it.
  // Any other host setting overrides the option and makes all three equal.
  for (const Row &r : rows) {
    Config_SetTextSpeed(Options(), r.option);
    SIM_UISettingSet("textspeed", r.host);
    EXPECT_EQ(TextSpeed_GetCurrentWait(), r.current) << r.option << " " << r.host;
    EXPECT_EQ(TextSpeed_GetFasterWait(), r.faster) << r.option << " " << r.host;
    EXPECT_EQ(TextSpeed_GetSlowerWait(), r.slower) << r.option << " " << r.host;
  }
  SIM_UISettingSet("textspeed", 2);
  // The _game variant keeps to the option's own speed, while TextSpeed_GetWait lets the host's
  // setting override it.
  EXPECT_EQ(TextSpeed_GetWait_game(1), 1);
  EXPECT_EQ(TextSpeed_GetWait(1), -8);
  EXPECT_EQ(TextSpeed_GetWait(4), -8);
  u8 pair[2];
  PrintStream_GetWaitSteps(-3, pair);
  // The pair is the wait and then the characters per step, folded into one number: -3 is no wait
  // and three characters (0, 3), and 5 is a wait of five and one character (5, 1).
  EXPECT_EQ(pair[0] * 10 + pair[1], 3);
  PrintStream_GetWaitSteps(5, pair);
  EXPECT_EQ(pair[0] * 10 + pair[1], 51);
}

TEST_F(TextStreams, SpeedsRevealCharactersAndALineBreakCostsNoWait) {
  QJL_StrBuf *s = Text({'A', 'B', CHAR_CR, 'C', 'D'});
  PrintStream *slow = Stream(s, 3);
  // One character every 4 frames; C comes with its break, at once after B.
  EXPECT_EQ(Frames(slow, s, 10), (std::vector<long>{1, 1, 1, 1, 2, 4, 4, 4, 4, 5}));
  EXPECT_EQ(PrintStream_GetState(slow), (u32)STREAM_DONE);
  // The line break moved the pen down by one line of 16 pixels.
  EXPECT_EQ(slow->renderer.y, 16);
  PrintStream_Delete(slow);
  // A deleted stream is followed by one manager update before the next stream is made.
  QJL_TCBExMgrUpdate(tasks_);
  PrintStream *quick = Stream(Text({'A', 'B', 'C', 'D', 'E'}), -2);
  // Two codes a frame, and the last frame has only E left: 2, 4, 5.
  EXPECT_EQ(Frames(quick, strings_.back(), 3), (std::vector<long>{2, 4, 5}));
  EXPECT_EQ(PrintStream_GetState(quick), (u32)STREAM_DONE);
}

TEST_F(TextStreams, AWaitCodeHoldsThirtyFramesAndTheSkipRunsOneFastStep) {
  // The wait command takes five codes with the A before it: the command mark, the code 0xBE02, an
  // argument count of 1 and the argument 30. B is therefore at index 5, where the stream must
  // rest.
  QJL_StrBuf *s = Text({'A', CHAR_CMD, 0xBE02, 1, 30, 'B'});
  PrintStream *p = Stream(s, -2);
  std::vector<long> at = Frames(p, s, 32);
  EXPECT_EQ(at[0], 5) << "the wait ends the step";
  EXPECT_EQ(at[30], 5);
  EXPECT_EQ(at[31], 6);
  PrintStream_Delete(p);
  QJL_TCBExMgrUpdate(tasks_);
  Config_SetTextSpeed(Options(), 1);  // the skip's pair is option 2's: two characters
  QJL_StrBuf *t = Text({'A', 'B', 'C', 'D', 'E', 'F'});
  PrintStream *q = Stream(t, 3);
  EXPECT_EQ(Frames(q, t, 2), (std::vector<long>{1, 1}));
  // The skip acts only when its argument is below the frames still to wait, so 5 does nothing here
  // and 0 always cuts a running wait short.
  PrintStream_SkipWait(q, 5);  // not below the counter: nothing
  EXPECT_FALSE(PrintStream_IsFast(q));
  PrintStream_SkipWait(q, 0);
  EXPECT_TRUE(PrintStream_IsFast(q));
  // One fast step shows B and C together (1 to 3). Then the stream's own speed of 3 is back, so D
  // takes four frames more.
  EXPECT_EQ(Frames(q, t, 6), (std::vector<long>{3, 3, 3, 3, 4, 4}));
  EXPECT_FALSE(PrintStream_IsFast(q));
}

TEST_F(TextStreams, APageBreakWaitsThenScrollsFourRowsAFrame) {
  QJL_StrBuf *s = Text({'A', CHAR_CR, 'B', CHAR_CMD, 0xBE00, 0, CHAR_CR, 'C'});
  PrintStream *p = Stream(s, 0);
  QJL_Bitmap *b = BmpWin_GetBitmap(window_);
  // The same colour as the stream's fill, so rows uncovered by the scroll match the untouched
  // background.
  QJL_BitmapFill(b, 15);
  Frames(p, s, 3);
  EXPECT_EQ(PrintStream_GetState(p), (u32)STREAM_WAITING);
  EXPECT_EQ(PrintStream_GetPageMode(p), 0u);
  EXPECT_EQ(p->current - s->chars, 7) << "the break after the code skipped";
  Frames(p, s, 5);
  EXPECT_EQ(PrintStream_GetState(p), (u32)STREAM_WAITING) << "no continue, no scroll";
  const u32 size = QJL_BitmapCalcPixelDataSize(b);
  // The page as it stands at the wait is the reference for every scroll step below.
  const std::vector<u8> page(b->pixels, b->pixels + size);
  const auto rows = [&](const std::vector<u8> &px, u32 from) {
    std::vector<u8> r;
    for (u32 y = from; y < 32; y++)
      for (u32 x = 0; x < 64; x++) {
        // Pixels are 4 bits each in 8 x 8 tiles of 32 bytes, eight tiles to a row, with the even x
        // in the low half. For x 9, y 17 that is tile 17, byte 17 * 32 + 4 = 548, high half.
        const u8 v = px[((y / 8) * 8 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        r.push_back(x % 2 ? v >> 4 : v & 15);
      }
    return r;
  };
  PrintStream_Continue(p);
  // The first frame after the continue only leaves the wait; scrolling starts with the frame after
  // it.
  Frames(p, s, 1);
  for (u32 step = 1; step <= 4; step++) {
    Frames(p, s, 1);
    const std::vector<u8> now(b->pixels, b->pixels + size);
    // The expected picture is the old page from row 4 * step down, padded with the fill colour.
    // After step 1, 28 rows (1792 pixels) remain and the resize adds 256 of colour 15. Four steps
    // move 16 rows, one line of text.
    std::vector<u8> want = rows(page, 4 * step);
    want.resize(64 * 32, 15);
    EXPECT_EQ(rows(now, 0), want) << "scrolled " << 4 * step;
  }
  // No code is read while the page scrolls.
  EXPECT_EQ(p->current - s->chars, 7);
  Frames(p, s, 2);  // the pen to the second line, then C
  EXPECT_EQ(p->renderer.y, 16);
  EXPECT_EQ(p->current - s->chars, 8);
  EXPECT_EQ(PrintStream_GetState(p), (u32)STREAM_DONE);
}

TEST_F(TextStreams, ABusyCallbackHoldsTheStreamAndSeesItsArguments) {
  QJL_StrBuf *s = Text({'A', CHAR_CMD, 0xBE05, 1, 7, 'B', 'C', CHAR_CMD, 0xBE06, 1, 9, 'D', 'E', CHAR_CMD, 0xBE07, 0,
                        'F'});
  busy_ = 2;
  PrintStream *p = Stream(s, 0, Record);
  std::vector<long> at = Frames(p, s, 11);
  // The stream stays at 1 for a second frame while Record answers busy, then passes the whole
  // four-code command in one frame, to 5.
  EXPECT_EQ(at, (std::vector<long>{1, 1, 5, 6, 7, 11, 12, 13, 16, 17, 17}));
  // 0xBE05 hands its 7 to the callback once, and the ordinary calls after it still get 0. The 9 of
  // 0xBE06 stays instead and goes to every call until 0xBE07 puts the argument back to 0.
  EXPECT_EQ(calls_, (std::vector<u32>{0, 0, 0, 7, 0, 0, 9, 9, 9, 0, 0}));
  EXPECT_EQ(PrintStream_GetState(p), (u32)STREAM_DONE);
}

TEST_F(TextStreams, TheWaitIconShowsAFrameEachWaitAndWraps) {
  // Counted before the icon exists, so that equal counts after WaitIcon_Free prove its window was
  // released too.
  const u32 blocks = QJL_HeapGetAllocationCount(0);
  WaitIcon *icon = WaitIcon_Create(nullptr, window_, 3, 0, 0);
  ASSERT_NE(icon->window, nullptr);
  // The icon is 2 x 2 characters in the window's bottom right corner: 2 + 8 - 2 = 8 across and 2 +
  // 4 - 2 = 4 down.
  EXPECT_EQ(BmpWin_GetPosX(icon->window), 8u);
  EXPECT_EQ(BmpWin_GetPosY(icon->window), 4u);
  const u32 first = icon->frame;
  // Nine updates over eight pictures, so the last must show the first again. The start is read
  // from the icon and not assumed to be 0.
  for (u32 n = 0; n < 9; n++) {
    const u32 f = (first + n) % 8;
    WaitIcon_Main(icon);
    QJL_Bitmap *b = BmpWin_GetBitmap(icon->window);
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 16; x++) {
        const u8 v = b->pixels[((y / 8) * 2 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        // The pictures are stacked 16 pixels apart in a strip two tiles wide: picture 1 at x 8, y
        // 0 is tile (16 / 8) * 2 + 1 = 5. Its pixels of 0 take the background colour 3 given to
        // WaitIcon_Create.
        const u8 px = romfix::PatternTilePixel(((16 * f + y) / 8) * 2 + x / 8, m1kit::kWaitIconSeed, x % 8, y % 8);
        ASSERT_EQ(x % 2 ? v >> 4 : v & 15, px ? px : 3) << "frame " << f << " at " << x << "," << y;
      }
  }
  WaitIcon_Free(icon);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks) << "the window went with the icon";
  WaitIcon *bare = WaitIcon_Alloc(0);
  EXPECT_EQ(bare->window, nullptr);
  WaitIcon_Free(bare);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

// The key cursor bounces at a page break, goes at the press and comes
// back at the next page's wait.
TEST_F(TextStreams, TheKeyCursorBouncesUntilAPressAndComesBackAtTheNextPage) {
  // The text opens with a page break, so the stream waits before any letter is drawn and the
  // window is plain colour 15 around the arrow.
  QJL_StrBuf *s = Text({CHAR_CMD, 0xBE01, 0, 'A', CHAR_CMD, 0xBE01, 0, 'B'});
  PrintStream *p = Stream(s, 0);
  KeyCursor *cursor = KeyCursor_Create(15, TRUE, FALSE, 0);
  QJL_Bitmap *b = BmpWin_GetBitmap(window_);
  QJL_BitmapFill(b, 15);
  const auto px = [&](u32 x, u32 y) {
    const u8 v = b->pixels[((y / 8) * 8 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? v >> 4 : v & 15;
  };
  // The arrow's rows 2-8, columns 0-9 at (64 - 11, 32 - 9 + bounce).
  const auto drawnAt = [&](u32 bounce) {
    for (u32 y = 0; y < 7; y++)
      for (u32 x = 0; x < 10; x++) {
        const u8 pic = romfix::PatternTilePixel(((2 + y) / 8) * 2 + x / 8, m1kit::kKeyCursorSeed, x % 8, (2 + y) % 8);
        // A 0 in the picture is transparent and must leave the background's 15.
        if (px(53 + x, 23 + bounce + y) != (pic ? pic : 15)) return false;
      }
    return true;
  };
  PressKeys(0);
  // Presses are found by comparing two keypad updates, so this one records that no key is down
  // before A is pressed below.
  GCTX_HIDUpdateKeypad();
  Frames(p, s, 1);
  ASSERT_EQ(PrintStream_GetState(p), (u32)STREAM_WAITING);
  std::vector<u32> bounces;
  for (u32 f = 0; f < 24; f++) {
    KeyCursor_Update(cursor, p, window_);
    bounces.push_back(cursor->bounce);
    ASSERT_TRUE(drawnAt(cursor->bounce)) << "frame " << f;
  }
  EXPECT_EQ(bounces[0], 0u);
  // The offset changes on every eighth update and runs 0, 1, 2 and back to 0, which makes 24
  // frames a full round.
  EXPECT_EQ(bounces[7], 1u);
  EXPECT_EQ(bounces[15], 2u);
  EXPECT_EQ(bounces[23], 0u);
  PressKeys(KEY_A);
  GCTX_HIDUpdateKeypad();
  KeyCursor_Update(cursor, p, window_);
  // The area reaches from above the highest arrow to the window's bottom row, so a remnant at any
  // bounce offset would be found.
  for (u32 y = 20; y < 32; y++)
    for (u32 x = 53; x < 63; x++) ASSERT_EQ(px(x, y), 15u) << "erased at once, " << x << "," << y;
  GCTX_HIDUpdateKeypad();  // A held, not pressed
  KeyCursor_Update(cursor, p, window_);
  EXPECT_EQ(px(53, 23), 15u) << "not drawn again on this page";
  PrintStream_Continue(p);
  for (u32 f = 0; f < 3; f++) {  // the clear, 'A', the next page break: the owner updates it each frame
    Frames(p, s, 1);
    KeyCursor_Update(cursor, p, window_);
  }
  ASSERT_EQ(PrintStream_GetState(p), (u32)STREAM_WAITING);
  EXPECT_TRUE(drawnAt(cursor->bounce)) << "the next page's wait draws it again";
  KeyCursor_Free(cursor);
}

TEST_F(TextStreams, TheMessageAdvanceSpeedsUpOnlyAfterARelease) {
  // The same keys are played in both modes. Only the speed-up may differ; turning the page must
  // work in each.
  for (u32 mode : {(u32)PRINTSYS_KEYS, (u32)(PRINTSYS_KEYS | PRINTSYS_NO_SPEED_UP)}) {
    QJL_StrBuf *s = Text({'A', 'B', CHAR_CMD, 0xBE01, 0, 'C'});
    PrintStream *p = Stream(s, 3);
    AppPrintsysCommon advance;
    AppPrintsysCommon_Init(&advance, mode);
    g_sounds.clear();
    PressKeys(KEY_A);  // held from the screen before
    GCTX_HIDUpdateKeypad();
    Frames(p, s, 1);
    // A key already down when the message opens must not speed it up, or the press that opened it
    // would rush the text.
    EXPECT_FALSE(AppPrintsysCommon_Update(&advance, p));
    EXPECT_FALSE(PrintStream_IsFast(p)) << "not released yet";
    PressKeys(0);
    GCTX_HIDUpdateKeypad();
    AppPrintsysCommon_Update(&advance, p);
    PressKeys(KEY_A);
    GCTX_HIDUpdateKeypad();
    AppPrintsysCommon_Update(&advance, p);
    EXPECT_EQ(PrintStream_IsFast(p), mode == PRINTSYS_KEYS) << std::hex << mode;
    // Eight frames reach the page break at either speed: even unhurried, B comes on the fifth
    // frame.
    Frames(p, s, 8);
    ASSERT_EQ(PrintStream_GetState(p), (u32)STREAM_WAITING);
    // A second update with the same key down turns the press into a hold, and a hold must not turn
    // the page.
    GCTX_HIDUpdateKeypad();  // held: no press
    AppPrintsysCommon_Update(&advance, p);
    EXPECT_TRUE(g_sounds.empty());
    // The release needs an update of its own, so that B then counts as a new press. B turns the
    // page just as A does.
    PressKeys(0);
    GCTX_HIDUpdateKeypad();
    PressKeys(KEY_B);
    GCTX_HIDUpdateKeypad();
    EXPECT_FALSE(AppPrintsysCommon_Update(&advance, p));
    EXPECT_EQ(g_sounds, std::vector<u32>{1351});
    Frames(p, s, 5);  // the clear, B's wait, C
    EXPECT_TRUE(AppPrintsysCommon_Update(&advance, p));
    PrintStream_Delete(p);
    QJL_TCBExMgrUpdate(tasks_);
  }
  // Without a stream there is nothing to wait for, so the answer is that the message has ended.
  EXPECT_TRUE(AppPrintsysCommon_Update(nullptr, nullptr));
  // With no bits set in the mode, all three key questions answer yes.
  EXPECT_TRUE(AppPrintsysCommon_IsPressed(0) && AppPrintsysCommon_IsReleased(0) && AppPrintsysCommon_IsHeld(0));
  PlayerActionPerms perms{};
  PlayerActionPerms_SetActionBlocked(&perms, 3, 1);
  PlayerActionPerms_SetActionBlocked(&perms, 3, 0);
  EXPECT_TRUE(PlayerActionPerms_IsActionBlocked(&perms, 3)) << "a 0 leaves the bit as it was";
  EXPECT_FALSE(PlayerActionPerms_IsActionBlocked(&perms, 4));
}

// A message window run by an event of the game system (a new game in the
// kit's folder): pattern 4 of the text patterns with a created creature's
// nickname, shown at the option's speed; A at its page break.
struct WindowRun {
  std::vector<long> progress;  // codes shown after each frame
  std::vector<u8> firstPage;   // the window's pixels at the page break
  // waitingFrame counts from 1, so 0 means that no page break has been reached. The 99 is a speed
  // no option gives, so a test cannot pass on the default.
  u32 waitingFrame = 0, speed = 99;
  bool done = false;
  std::u16string text;
};
// Global because the event's own data goes away with the event, while the test reads the results
// afterwards.
WindowRun gWindow;
// What the event keeps between frames. It lives in the block GameEvent_Create sizes for it, so it
// is filled in step 0 before any later step may use it.
struct WindowWork {
  BmpWin *window;
  QJL_Font *font;
  QJL_TCBExMgr *tasks;
  QJL_StrBuf *text;
  PrintStream *stream;
  KeyCursor *cursor;
  AppPrintsysCommon advance;
};

// Called once a frame. Step 0 builds the display, formats the message and starts the stream; later
// calls advance it until the last page is done, then free everything and finish the event.
int MessageWindow(GameEvent *event, int *seq, void *) {
  WindowWork *w = (WindowWork *)GameEvent_GetData(event);
  if (*seq == 0) {
    GX_SetBankForBG(GX_VRAM_A);
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader h = m1test::LayerHeader(0x800, 31, 0);
    QJL_BGSysCreateBG(1, &h, BGMODE_TEXT);
    BmpWin_InitAllocator(0);
    w->window = BmpWin_CreateDynamic(1, 2, 19, 27, 4, 0, TRUE);
    w->font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
    w->tasks = QJL_TCBExMgrCreate(0, 0, 4, sizeof(PrintStream));
    QJL_WordSet *set = QJL_WordSetSystemCreateDefault(0);
    PartyVsk creature;
    VoskParty_CreateVsk(&creature, 1, 5, 0x00010002, 0, 0x2000);
    loadVoskelNicknameToStrbuf(set, 0, &creature);
    QJL_StrBuf *pattern = QJL_StrBufCreate(64, 0);
    QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, m1kit::kTextPatterns, 0);
    QJL_MsgDataLoadStrbuf(m, 4, pattern);
    QJL_MsgDataFree(m);
    w->text = QJL_StrBufCreate(128, 0);
    QJL_WordSetFormatStrbuf(set, w->text, pattern);
    // The text is copied out because the buffer is freed before the test looks at it.
    gWindow.text.assign(w->text->chars, w->text->chars + w->text->length);
    QJL_StrBufFree(pattern);
    QJL_WordSetSystemFree(set);
    QJL_BitmapFill(BmpWin_GetBitmap(w->window), 15);
    gWindow.speed = (u32)TextSpeed_GetCurrentWait();
    w->stream = PrintStream_Create(w->window, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0, 0, 15);
    w->cursor = KeyCursor_Create(15, TRUE, FALSE, 0);
    AppPrintsysCommon_Init(&w->advance, PRINTSYS_KEYS);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  // The order matters: the stream moves first, so the cursor and the advance both see this frame's
  // state, and a page break reached now is acted on in the same frame.
  QJL_TCBExMgrUpdate(w->tasks);
  KeyCursor_Update(w->cursor, w->stream, w->window);
  const bool ended = AppPrintsysCommon_Update(&w->advance, w->stream);
  gWindow.progress.push_back(w->stream->current - w->text->chars);
  // Only the first wait is recorded; the picture would otherwise be replaced by a later frame's.
  if (PrintStream_GetState(w->stream) == STREAM_WAITING && !gWindow.waitingFrame) {
    gWindow.waitingFrame = (u32)gWindow.progress.size();
    const QJL_Bitmap *b = BmpWin_GetBitmap(w->window);
    gWindow.firstPage.assign(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
  }
  if (!ended) return GAME_EVENT_CONTINUE;
  gWindow.done = true;
  // The stream is deleted and the manager run once before the manager is freed, and both go before
  // the text, font and window that the stream uses.
  PrintStream_Delete(w->stream);
  QJL_TCBExMgrUpdate(w->tasks);
  KeyCursor_Free(w->cursor);
  QJL_TCBExMgrFree(w->tasks);
  QJL_StrBufFree(w->text);
  QJL_FontFree(w->font);
  BmpWin_Free(w->window);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeWindow(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, MessageWindow, sizeof(WindowWork)); }

// Built on the plain M1Test because the test starts the whole game itself.
class TextInTheGame : public m1test::M1Test {};

TEST_F(TextInTheGame, AnEventsWindowRevealsItsMessageAndTheAdvanceTurnsThePageOnA) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  m1test::ResetCaught reset;
  gWindow = WindowRun{};
  g_sounds.clear();
  StartUp();
  // Set before the game system is queued, since the game makes its entry event from this hook once
  // it runs.
  PortTest_EntryEvent = MakeWindow;
  static const u8 location[12] = {};
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
  u32 pressedAt = 0;
  // The limit of 600 frames ends a run that stalls; done then stays false and the assertion below
  // reports it.
  for (int frame = 0; frame < 600 && !gWindow.done; frame++) {
    // A pressed for a frame once the page waits, released after.
    const bool press = gWindow.waitingFrame && !pressedAt;
    // Also the mark that A has been pressed, so it goes down for a single frame only. The size
    // cannot be 0 here, as a page has already been seen waiting.
    if (press) pressedAt = (u32)gWindow.progress.size();
    PressKeys(press ? (u32)KEY_A : 0u);
    try {
      QJLAppMainLoopPass();
    } catch (const m1test::Terminated &) {
      break;
    }
  }
  // Cleared before the first ASSERT, which would leave the function on failure with the hook still
  // set for later tests.
  PortTest_EntryEvent = nullptr;
  ASSERT_TRUE(gWindow.done);
  EXPECT_EQ(gWindow.speed, 1u) << "the new save's option";
  ASSERT_GE(gWindow.progress.size(), 4u);
  // Speed 1: a character every second frame from the event's first step.
  EXPECT_EQ(gWindow.progress[0], 1);
  EXPECT_EQ(gWindow.progress[1], 1);
  EXPECT_EQ(gWindow.progress[2], 2);
  EXPECT_EQ(g_sounds, std::vector<u32>{1351}) << "the advance's sound at the page";
  EXPECT_GT(gWindow.progress.size(), pressedAt + 4) << "the next page came after the press";
  // The first page: 'H' of the message at (0, 0) in the default colours.
  const auto pixel = [&](u32 x, u32 y) {
    // The same 4-bit tile layout, in a window 27 characters wide.
    const u8 v = gWindow.firstPage[((y / 8) * 27 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? v >> 4 : v & 15;
  };
  const u32 h = romfix::LetterFontGlyphOf('H');
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 5; x++) {  // the letter and its shadow; 'I' follows at the advance
      const u8 px = romfix::LetterFontGlyphPixel(h, x, y);
      // A glyph with an odd index has its picture one pixel further right, hence h % 2; pixels of
      // 0 show the window's 15.
      ASSERT_EQ(pixel(h % 2 + x, y), px ? px : 15u) << x << "," << y;
    }
  EXPECT_EQ(gWindow.text.substr(0, 3), u"HI ");
  EXPECT_NE(gWindow.text.find(u"BYE"), std::u16string::npos);
}

} // namespace m1_print_stream_test
