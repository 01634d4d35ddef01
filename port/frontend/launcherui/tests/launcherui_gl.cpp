// The launcher's window for real under the GL test display: each case runs
// a launcher in a child with its own library and test steps, then compares
// the log with the lines expected and reads its screenshots back.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/port_run.h"
#include "launcher/tests/launcher_testing.h"
#include "launcher_ui.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "fs/fs_internal.h"
#include "ui/ui.h"
#include "frontend/tests/gl_window.h"
#include "testsupport/temp_folder.h"
#include "ui_doubles.h"


// The extraction dialog's picker: the real one opens, and a few frames
// later the test's choice is confirmed, as the user would.
namespace {
// The dialog's own callback, kept by the wrapper below so that a later frame can answer with it.
std::function<void(const std::string &)> sPickerCallback;
// The path to answer with. Empty, as in the launcher tests, leaves an opened dialog unanswered.
std::string sPickerChoice;
int sFrames;
}  // namespace
// The mangled name of SIM::GUI::OpenFileDialog taking a std::function. The linker's wrapping works
// on symbol names, so a change to the function's parameters needs a new name here too.
#define OPEN_FILE_DIALOG _ZN3SIM3GUI14OpenFileDialogESt8functionIFvRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEEE
// Two steps are needed because ## pastes its operands unexpanded: WRAP first turns
// OPEN_FILE_DIALOG into the symbol, then WRAP2 joins the prefix to it.
#define WRAP2(a, b) a##b
#define WRAP(a, b) WRAP2(a, b)
extern "C" void WRAP(__real_, OPEN_FILE_DIALOG)(std::function<void(const std::string &)> chosen);
// Copies the callback before moving it on, so the real dialog opens with a working one while the
// test holds its own.
extern "C" void WRAP(__wrap_, OPEN_FILE_DIALOG)(std::function<void(const std::string &)> chosen) {
  sPickerCallback = chosen;
  WRAP(__real_, OPEN_FILE_DIALOG)(std::move(chosen));
}
extern "C" int __real_SIM_Render(void *arg);
// Draws first and answers afterwards, so the dialog has been rendered three times when its choice
// arrives. The count passes 3 once, so the callback is called once at most.
extern "C" int __wrap_SIM_Render(void *arg) {
  const int r = __real_SIM_Render(arg);
  if (++sFrames == 3 && sPickerCallback && !sPickerChoice.empty()) sPickerCallback(sPickerChoice);
  return r;
}

// Keys pressed while a dialog is open, one per dialog: it goes down once
// the dialog has shown for a few frames and up in the frame after.
namespace {
// Keys still to press, taken from the front; the test fills it inside the child.
std::vector<SDL_Scancode> sKeys;
// The key that is down now, or unknown when none is; it is let go in the next frame.
SDL_Scancode sHeld = SDL_SCANCODE_UNKNOWN;
// Frames counted while a question is open; back to 0 only in a frame that finds none open.
int sAskFrames;
// Fills in both the scancode and the layout's key, and names the launcher's window, so the event
// carries what a real key press would.
void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.windowID = SDL_GetWindowID(SIM_GetSDLWindow());
  SDL_PushEvent(&e);
}
}  // namespace
extern "C" void __real_SIM_LauncherFrame(void);
// Queues the key events before the real frame, which can then take them in. A release comes first.
// Otherwise the fourth frame with a question open presses the next key. The count then runs on
// past 4, so a question that stays open after its key gets no second one; the next key waits until
// a frame has found no question open.
extern "C" void __wrap_SIM_LauncherFrame(void) {
  if (sHeld != SDL_SCANCODE_UNKNOWN) {
    PushKey(sHeld, false);
    sHeld = SDL_SCANCODE_UNKNOWN;
  } else if (lui::sAsks.empty()) {
    sAskFrames = 0;
  } else if (++sAskFrames == 4 && !sKeys.empty()) {
    sHeld = sKeys.front();
    sKeys.erase(sKeys.begin());
    PushKey(sHeld, true);
  }
  __real_SIM_LauncherFrame();
}

namespace {
namespace fs = std::filesystem;

// The parts are ints rather than bytes so that At can return -1, a value no real pixel has.
struct Pixel {
  int r, g, b;
  bool operator==(const Pixel &o) const { return r == o.r && g == o.g && b == o.b; }
};
// Lets a failed comparison print the colours in hexadecimal instead of raw bytes.
std::ostream &operator<<(std::ostream &o, const Pixel &p) {
  // Enough for the unreadable pixel too: each -1 prints as ffffffff, 25 characters with the #.
  char b[32];
  std::snprintf(b, sizeof b, "#%02x%02x%02x", p.r, p.g, p.b);
  return o << b;
}
// Takes 0xRRGGBB, the form the expected colours are written in.
Pixel Rgb(u32 v) { return {(int)(v >> 16 & 255), (int)(v >> 8 & 255), (int)(v & 255)}; }

// The picture's pixel, or black when it can't be read.
Pixel At(const std::string &png, int x, int y) {
  int w, h, n;
  // Asks for 3 channels whatever the file holds, which the offset below relies on.
  u8 *p = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!p || x < 0 || y < 0 || x >= w || y >= h) {
    if (p) stbi_image_free(p);
    // Not black but a value that equals no Rgb result, so a missing screenshot or a point outside
    // it fails the comparison instead of matching a dark page.
    return {-1, -1, -1};
  }
  const u8 *q = p + ((size_t)y * w + x) * 3;
  Pixel px{q[0], q[1], q[2]};
  stbi_image_free(p);
  return px;
}


// A JPEG of w x h with an EXIF orientation segment right after its start.
std::string ExifJpeg(int w, int h, int orientation) {
  std::vector<u8> rgb((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      u8 *p = &rgb[((size_t)y * w + x) * 3];
      p[0] = (u8)(x * 255 / w), p[1] = (u8)(y * 255 / h), p[2] = 128;
    }
  std::string jpeg;
  stbi_write_jpg_to_func([](void *c, void *d, int n) { ((std::string *)c)->append((const char *)d, (size_t)n); }, &jpeg, w,
                         h, 3, rgb.data(), 80);
  const u8 tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, (u8)orientation, 0, 0, 0};
  // The length 6 is given because the literal contains zero bytes; without it the string would end
  // after "Exif".
  std::string app1 = std::string("Exif\0\0", 6) + std::string((const char *)tiff, sizeof tiff);
  // The segment's length counts its own two bytes: 6 + 22 + 2 = 30, written high byte first.
  const size_t n = app1.size() + 2;
  const std::string segment = std::string("\xff\xe1", 2) + (char)(n >> 8) + (char)(n & 255) + app1;
  // Puts the segment between the JPEG's two start bytes and the rest of what the encoder wrote.
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// Prepares a library of two games, then runs the launcher in a child process. Settings, window,
// doubles and environment changes made there end with the child, so the parent judges a run only
// by its exit code, its log and the files it left in root.
class LauncherGl : public lctest::Library {
 protected:
  void SetUp() override {
    lctest::Library::SetUp();
    // Morvane with its ROM copy and files and a banner; Ferrion without a
    // banner; both imported as the supported dumps.
    romfix::Spec m = romfix::Newer();
    // Morvane is imported first; the steps rely on it being game 0, selected at the start, and on
    // Ferrion being game 1.
    Rom(m, "in/m.vhx");
    romfix::Spec f = romfix::Older();
    f.bannerVersion = 0;
    Rom(f, "in/f.vhx");
    for (const char *name : {"in/m.vhx", "in/f.vhx"}) {
      const LC_Game *row = nullptr;
      ASSERT_EQ(LC_ImportRom((fs::path(root) / name).c_str(), &row, msg, sizeof msg), 0) << msg;
    }
    // Runs ask for no covers unless their steps turn downloads on.
    ASSERT_EQ(LC_SetCoverDownloads(0), 0);
  }

  // Runs the launcher with the steps in a child; its log in `log`.
  ChildResult Run(const std::string &steps, const std::function<void()> &before = {}) {
    // Steps are separated by semicolons and run in order. What `before` changes is seen by the
    // child alone, so test doubles have to be set up there or before Run is called.
    const std::string dir = root;
    ChildResult r = RunChild([&] {
      // A code of its own, so a failure to enter the folder can be told from the launcher's own
      // exits.
      if (chdir(dir.c_str()) != 0) std::_Exit(97);
      setenv("QZPORT_LAUNCHER_TEST", steps.c_str(), 1);
      unsetenv("QZPORT_LAUNCHER_AGAIN");
      gltest::WindowSettings();
      // A fixed scale and window size, so the layout doesn't depend on the settings of whoever
      // runs the tests.
      s_SIM_config.UiScale = 100;
      s_SIM_config.WindowWidth = 1000;
      s_SIM_config.WindowHeight = 700;
      SIM_RenderInit(nullptr);
      LauncherStart();
      uitest::gEntered.clear();  // what the start-up decided on its own
      // Runs after the start-up and after the list of entered games is cleared, so neither can
      // undo what it sets.
      if (before) before();
      PORT_RunLauncher();
      int w = 0, h = 0;
      SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
      // The parent can't see the child's variables; tests read the window size, the height kept
      // free at the top and the number of games entered from this line.
      std::fprintf(stderr, "test: window %d %d top %d entered %zu\n", w, h, SIM::GUI::sBarReserve, uitest::gEntered.size());
      // _Exit doesn't flush the streams, so lines still buffered would be lost without this.
      std::fflush(nullptr);
      std::_Exit(0);
    });
    // Only the error stream is kept, which is where the launcher's and the test's lines go.
    log = r.err;
    Keep();
    return r;
  }
  // Copies the run's screenshots to the kept pictures, to look at.
  void Keep() const {
    // Without the variable the pictures stay in the library's folder only.
    if (!std::getenv("QZPORT_TEST_PICTURES")) return;
    const fs::path to = PictureFolder("launcherui");
    std::error_code ec;
    // With the error code a folder that can't be read ends the loop instead of throwing.
    for (const auto &e : fs::directory_iterator(root, ec))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing, ec);
  }
  // The line's end is part of the search, so a longer line with the same beginning doesn't match.
  // The start isn't tied down: a line that merely ends with the text counts.
  bool Has(const std::string &line) const { return log.find(line + "\n") != std::string::npos; }
  std::string log;
};

TEST_F(LauncherGl, TheLibraryItsCardsAndTheGlobalMenu) {
  const ChildResult r = Run("wait=1;shot=library;menu=global;shot=menu;menu=close;size=160x120;shot=tiny;quit");
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  EXPECT_TRUE(Has("qzport: launcher: up (1), 2 games")) << log;
  EXPECT_TRUE(Has("launchertest: wait=1"));
  int w = 0, h = 0;
  // Takes the window size from the log instead of assuming 1000 x 700. %*s skips the path, which
  // therefore must not contain blanks.
  ASSERT_EQ(std::sscanf(log.substr(log.find("launchertest: shot ")).c_str(), "launchertest: shot %*s (window %dx%d)", &w, &h), 2)
      << log;
  EXPECT_TRUE(Has("launchertest: shot " + root + "/library.png (window " + std::to_string(w) + "x" + std::to_string(h) + ")"));
  EXPECT_TRUE(Has("launchertest: quit"));
  const std::string shot = root + "/library.png";
  ASSERT_TRUE(fs::exists(shot));
  ASSERT_TRUE(fs::exists(root + "/menu.png"));
  // A tiny window still draws (at the smallest fit).
  EXPECT_TRUE(Has("launchertest: shot " + root + "/tiny.png (window 160x120)")) << log;
  EXPECT_TRUE(fs::exists(root + "/tiny.png"));
  // The page's fill beside the cards.
  EXPECT_EQ(At(shot, 3, h - 3), Rgb(0x0a0a0c));
  // Ferrion's card (the second cell) has no banner: its tile is its accent.
  const float s = lui::FitFactor((float)w, (float)h, 1);
  // Repeats the library layout's arithmetic. With s = 1, a width of 1000 and three columns, U is
  // 944 and a card (944 - 40) / 3 = 301.3, cut to 300, so the second card starts at 28 + 300 + 20
  // = 348.
  const float M = 28 * s, G = 20 * s, U = w - 2 * M;
  const int n = lui::Columns(U, G, s, 2);
  ASSERT_GE(n, 2);
  const float cw = std::min((U - (n - 1) * G) / n, 300 * s);
  const float q0x = M + cw + G, q0y = 82 * s;
  EXPECT_EQ(At(shot, (int)(q0x + 14 * s + 18 * s), (int)(q0y + 14 * s + 2)), Rgb(LC_GameByCode("KXEE")->color[0]));
}

TEST_F(LauncherGl, TabsTheSelectedTabAndPlaying) {
  // There is no quit step: playing a game ends the launcher by itself. The alert step comes with
  // no question open, which has to be logged and otherwise ignored.
  const ChildResult r = Run("layout=tabs;wait=2;shot=tabs;menu=global;shot=menu;alert=ok;play");
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  for (const char *line : {"launchertest: layout=tabs", "launchertest: wait=2", "launchertest: menu=global",
                           "launchertest: alert=ok", "launchertest: alert: no question is open", "launchertest: play",
                           "qzport: launcher: play Voskel Morvane"})
    EXPECT_TRUE(Has(line)) << line << "\n" << log;
  EXPECT_NE(log.find("qzport: launcher: down after "), std::string::npos);
  // The list was cleared after the start-up, so this one entry comes from the play step.
  EXPECT_NE(log.find("entered 1"), std::string::npos) << log;
  EXPECT_NE(lctest::Text(fs::path(root) / "launcher.ini").find("Layout=tabs"), std::string::npos);
  int w = 0, h = 0, top = 0;
  ASSERT_EQ(std::sscanf(log.substr(log.find("test: window")).c_str(), "test: window %d %d top %d", &w, &h, &top), 3);
  // The layout is fitted into the height below the reserved bar, so both the factor and the point
  // below take `top` into account.
  const float s = lui::FitFactor((float)w, (float)(h - top), 1);
  // The selected tab (the first game) in its accent colour, above its label.
  EXPECT_EQ(At(root + "/tabs.png", (int)(24 * s + 21 * s), (int)(top + 16 * s + 4 * s)), Rgb(LC_GameByCode("KXAO")->color[0]));
}

TEST_F(LauncherGl, NotesQuestionsDropsAndRefusedImports) {
  // Ferrion is made unplayable: Play only shows the note naming the others.
  const ChildResult r = Run("game=1;play;shot=note;alert=ok;drop=/nowhere/notes.txt;alert=ok;importrom=/nowhere/x.vhx;"
                            "idle;alert=ok;remove;alert=cancel;importsave=/nowhere/s.sav;alert=ok;game=7;importsave=x;quit",
                            [] {
                              uitest::gWhyNot[LC_GameByCode("KXEE")] =
                                  "Voskel Ferrion can't be played in this build: this build has no game engine for it.";
                            });
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  for (const char *line : {"launchertest: play", "qzport: launcher: dropped /nowhere/notes.txt",
                           "qzport: launcher: import ROM /nowhere/x.vhx",
                           "qzport: launcher: import ROM -> -1: That file couldn't be read.",
                           "launchertest: importsave=/nowhere/s.sav", "launchertest: unknown step 'importsave=x'"})
    EXPECT_TRUE(Has(line)) << line << "\n" << log;
  // Each queued dialog took one answer: none was left for "no question".
  EXPECT_EQ(log.find("launchertest: alert: no question is open"), std::string::npos) << log;
  // The removal was answered with cancel, so neither the log nor the folder checked below may show
  // one.
  EXPECT_EQ(log.find("removed"), std::string::npos);
  EXPECT_TRUE(fs::exists(root + "/note.png"));
  EXPECT_TRUE(fs::exists(GameDir("KXEE") / (std::string(LC_GameByCode("KXEE")->folder) + ".vhx")));
}

TEST_F(LauncherGl, AGameWithOnlyItsRomIsExtractedThenEntered) {
  // Morvane's files go; its ROM copy stays.
  const fs::path dir = GameDir("KXAO");
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().extension() != ".vhx") fs::remove_all(e.path());
  const ChildResult r = Run("play;idle;wait=5;quit");
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  EXPECT_NE(log.find("qzport: launcher: extracted "), std::string::npos) << log;
  EXPECT_NE(log.find(" files of Voskel Morvane\n"), std::string::npos) << log;
  EXPECT_TRUE(Has("qzport: launcher: play Voskel Morvane")) << log;
  // Only .vhx files were left in the folder before the run, so this one was written by the
  // extraction.
  EXPECT_TRUE(fs::exists(dir / "header.bin"));
}

// "up" is said as soon as the steps are timed, before the fonts load: the
// log's stream notes how many fonts the atlas held when the line went out.
int gFontsBefore;
// The write function of the stream that replaces stderr. It writes to descriptor 2 directly, since
// printing to stderr would come back here, and returns write's result so the stream knows how much
// was taken.
ssize_t NoteUp(void *, const char *buf, size_t n) {
  // Looks at one call's bytes only, so the words have to arrive together.
  if (std::string(buf, n).find("qzport: launcher: up ") != std::string::npos) {
    char note[80];
    int k = std::snprintf(note, sizeof note, "test: fonts %d before, %d at up\n", gFontsBefore,
                          ImGui::GetIO().Fonts->Fonts.Size);
    // Goes out before the line itself, so the log shows the note directly above it.
    if (write(2, note, (size_t)k) < 0) return -1;
  }
  return write(2, buf, n);
}

TEST_F(LauncherGl, UpIsLoggedBeforeTheFontsLoad) {
  const ChildResult r = Run("quit", [] {
    gFontsBefore = ImGui::GetIO().Fonts->Fonts.Size;
    // Replaces the stream in the child only. The C library's printing then passes through NoteUp.
    stderr = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, NoteUp, nullptr, nullptr});
    // Unbuffered, so the count is taken when the line is printed and not at some later flush.
    setvbuf(stderr, nullptr, _IONBF, 0);
  });
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  int was = -1, at = -1;
  const size_t p = log.find("test: fonts ");
  ASSERT_NE(p, std::string::npos) << log;
  ASSERT_EQ(std::sscanf(log.c_str() + p, "test: fonts %d before, %d at up", &was, &at), 2) << log;
  // Equal counts mean that no font was added before the line was written.
  EXPECT_EQ(at, was) << log;
  EXPECT_TRUE(Has("qzport: launcher: up (1), 2 games")) << log;
}

TEST_F(LauncherGl, AnEmptyLibrary) {
  // Without their folders neither game is listed, and the steps that need a selected game become
  // unknown steps.
  for (const char *code : {"KXAO", "KXEE"}) fs::remove_all(GameDir(code));
  const ChildResult r = Run("shot=empty;importsave=/x;layout=tabs;shot=emptytabs;quit");
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  EXPECT_TRUE(Has("qzport: launcher: up (1), 0 games")) << log;
  EXPECT_TRUE(Has("launchertest: unknown step 'importsave=/x'")) << log;
  EXPECT_EQ(At(root + "/empty.png", 3, 40), Rgb(0x0a0a0c));
}

TEST_F(LauncherGl, TheExtractionDialogExtractsTheChosenImageIntoTheWorkingFolder) {
  const std::string work = lctest::TempDir("uiextract");
  const std::string image = root + "/in/m.vhx";
  // Doesn't use Run: the dialog is shown without the launcher around it, in a working folder apart
  // from the library, so the extracted files can only come from this dialog.
  const ChildResult r = RunChild([&] {
    if (chdir(work.c_str()) != 0) std::_Exit(97);
    gltest::WindowSettings();
    SIM_RenderInit(nullptr);
    // Set in the child, before the dialog opens; the render wrapper hands it over after the third
    // frame.
    sPickerChoice = image;
    SIM_ShowRomExtractionDialog();
    std::fprintf(stderr, "test: returned after %d frames\n", sFrames);
    std::fflush(nullptr);
    std::_Exit(0);
  });
  ASSERT_TRUE(r.Exited(0)) << r.Code() << r.err;
  // The choice arrives in frame 3 and no frame follows, so the dialog closes as soon as the
  // extraction is done.
  EXPECT_NE(r.err.find("test: returned after 3 frames"), std::string::npos) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '2');
  EXPECT_TRUE(fs::exists(work + "/header.bin"));
  EXPECT_TRUE(fs::exists(work + "/a/0/0/0"));
}


TEST_F(LauncherGl, ArtworkTurnedUprightThenACoverDownloaded) {
  // Stored as 4000 x 3000 and turned to 3000 x 4000 by orientation 6. The longer side is then
  // brought to 1500, and the width becomes 3000 * 1500 / 4000 = 1125, as the log line below
  // expects.
  lctest::Put(fs::path(root) / "in/photo.jpg", ExifJpeg(4000, 3000, 6));
  lctest::Put(fs::path(root) / "in/cover.jpg", ExifJpeg(600, 900, 1));
  lctest::Put(fs::path(root) / "in/nothing.jpg", std::string("no picture"));
  const std::string cover = lctest::Text(fs::path(root) / "in/cover.jpg");
  const ChildResult r = Run("artwork=" + root + "/in/photo.jpg;layout=tabs;shot=artwork;artwork=" + root +
                                "/in/nothing.jpg;alert=ok;noartwork;covers=on;idle;cover;idle;shot=cover;menu=more;shot=more;quit",
                            [cover] {
                              // Answers are looked up by the full address. The status 0 given here
                              // shows up as 200 in the launcher's log line.
                              uitest::gDownloads.answers["https://art.covers.example/vqh/coverHQ/US/KXAO.jpg"] =
                                  uitest::Answer{0, cover};
                            });
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  for (const char *line :
       {"qzport: launcher: artwork of Voskel Morvane removed", "qzport: cover: fetching Voskel Morvane's (KXAO)",
        "qzport: cover: https://art.covers.example/vqh/coverHQ/US/KXAO.jpg -> 200, 600x900, cover.jpg written"})
    EXPECT_TRUE(Has(line)) << line << "\n" << log;
  EXPECT_NE(log.find("qzport: launcher: artwork for Voskel Morvane: 1125x1500 from 3000x4000 (EXIF orientation 6), "),
            std::string::npos)
      << log;
  // The second picture was refused before anything was written over the first.
  EXPECT_EQ(log.find("artwork for Voskel Morvane: 0x0"), std::string::npos) << log;
  // noartwork deletes the picture, which the refused second one had left in place.
  EXPECT_FALSE(fs::exists(GameDir("KXAO") / "artwork.jpg"));
  // rfind with position 0 tests only the start of the text: the record's first line is the
  // source's name.
  EXPECT_EQ(lctest::Text(GameDir("KXAO") / "cover.txt").rfind("GameTDB\n", 0), 0u);
  EXPECT_TRUE(fs::exists(root + "/cover.png"));
}


TEST_F(LauncherGl, SavesAndBackupsThroughTheSteps) {
  const LC_Game *m = LC_GameByCode("KXAO");
  lctest::Put(GameDir("KXAO") / "save.bin", lctest::NewerSave(m));
  // Makes a backup ahead of the run, while the save is still the one just written.
  ASSERT_EQ(LC_BackupBefore(m, msg, sizeof msg), 0);
  lctest::Put(fs::path(root) / "in/other.sav", lctest::NewerSave(m, true, false));
  // The right size but all 0xFF, so it gets past the size check that stops short.sav and leads to
  // a question.
  lctest::Put(fs::path(root) / "in/blank.sav", romfix::Bytes(LC_SAVE_SIZE, 0xFF));
  lctest::Put(fs::path(root) / "in/short.sav", romfix::Bytes(1000, 0));
  fs::create_directories(fs::path(root) / "out");
  // short.sav's answer only closes a note. blank.sav is offered twice, cancelled and then
  // confirmed, so exactly one import may be logged.
  const ChildResult r = Run("exportsave=" + root + "/out;alert=ok;importsave=" + root + "/in/short.sav;alert=ok;importsave=" +
                            root + "/in/blank.sav;alert=cancel;importsave=" + root + "/in/blank.sav;alert=ok;backups;" +
                            "shot=backups;backups=close;restore=0;alert=ok;game=next;menu;shot=gamemenu;menu=close;quit");
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  for (const std::string &line :
       {std::string("qzport: launcher: exported Voskel Morvane's save to ") + root + "/out/",
        std::string("qzport: launcher: imported a save into Voskel Morvane\n"),
        std::string("qzport: launcher: restored save-")})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The cancelled import ran nothing: one import only.
  const std::string once = "qzport: launcher: imported a save into Voskel Morvane\n";
  // The first and last match are the same place, so the line appears once; that it appears at all
  // was checked in the loop above.
  EXPECT_EQ(log.find(once), log.rfind(once)) << log;
  EXPECT_EQ(log.find("alert: no question is open"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(root + "/backups.png"));
  EXPECT_TRUE(fs::exists(root + "/gamemenu.png"));
}


TEST_F(LauncherGl, EscapeAnswersAQuestionWithNothingEnterClosesOnlyANote) {
  // Escape cancels the removal; Enter leaves the next question open (the
  // test's cancel answers it); Enter closes the note.
  const ChildResult r = Run("remove;wait=1.5;alert=ok;remove;wait=1.5;alert=cancel;game=1;play;wait=1.5;alert=ok;quit", [] {
    uitest::gWhyNot[LC_GameByCode("KXEE")] =
        "Voskel Ferrion can't be played in this build: this build has no game engine for it.";
    // Used up in order, one per dialog: Escape for the first removal, Enter for the second, Enter
    // for the note.
    sKeys = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN};
  });
  ASSERT_TRUE(r.Exited(0)) << r.Code() << log;
  EXPECT_EQ(log.find("removed"), std::string::npos) << log;
  // After Escape and after Enter on the note nothing is open; after Enter on the question it still is.
  const std::string none = "launchertest: alert: no question is open\n";
  const size_t first = log.find(none), last = log.rfind(none);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(first, last) << log;
  // The next match after the first is already the last, so there are exactly two. A third would
  // mean that Enter had closed the removal question.
  EXPECT_EQ(log.find(none, first + 1), last) << log;
  // Places the two: the first belongs to Escape, before game 1 is chosen, and the last to the note
  // that play opened.
  EXPECT_LT(first, log.find("launchertest: game=1"));
  EXPECT_GT(last, log.find("launchertest: play"));
  EXPECT_TRUE(fs::exists(GameDir("KXAO") / (std::string(LC_GameByCode("KXAO")->folder) + ".vhx")));
}

}  // namespace
