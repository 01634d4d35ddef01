// launcher.ini lines longer than the reader's buffer: the tail of one never
// sets a key.
#include "launcher_testing.h"

using namespace lctest;

namespace {

using LauncherIniLines = Library;

TEST_F(LauncherIniLines, TheTailOfALongLineSetsNothing) {
  const fs::path ini = fs::path(root) / "launcher.ini";
  struct Case {
    const char *name;
    std::string text;
    const char *last;  // the game it names, or null
    int start;
  } cases[] = {
      {"300-character comment ending in a key", "; " + std::string(289, 'x') + "LastGame=KXEE\n", nullptr, 0},
      {"tail at the buffer's edge", "; " + std::string(125, 'x') + "Start=launcher\n", nullptr, 0},
      {"long line ending in a key, then keys", "; " + std::string(289, 'x') + "LastGame=KXEE\nLastGame=KXAO\n",
       "KXAO", 0},
      {"long value, then a key", "Start=" + std::string(300, ' ') + "\nStart=launcher\nLastGame=KXDO", "KXDO", 1},
      {"carriage returns", "Start=launcher\r\nLastGame=KXEE\r\n", "KXEE", 1},
  };
  for (const Case &c : cases) {
    Put(ini, c.text);
    lc::ForgetIni();
    EXPECT_EQ(LC_LastGame(), c.last ? Row(c.last) : nullptr) << c.name;
    EXPECT_EQ(LC_StartMode(), c.start) << c.name;
    // Written back, the file reads as it was read.
    ASSERT_EQ(LC_SetLayout(1), 0) << c.name;
    const std::string saved = Text(ini);
    lc::ForgetIni();
    EXPECT_EQ(LC_LastGame(), c.last ? Row(c.last) : nullptr) << c.name;
    EXPECT_EQ(LC_StartMode(), c.start) << c.name;
    ASSERT_EQ(LC_SetLayout(1), 0);
    EXPECT_EQ(Text(ini), saved) << c.name;
  }
}

}  // namespace
