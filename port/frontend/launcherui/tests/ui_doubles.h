// Doubles of the game entry and the download for the window's tests: the
// entry records the row, the download serves bodies from a table and
// records every address asked for.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct LC_Game;

namespace uitest {
struct Answer {
  int status = 404;    // 0: the body is written
  std::string body;
};
struct Downloads {
  std::mutex lock;
  std::map<std::string, Answer> answers;  // by address; others: 404
  std::vector<std::string> asked;
  int unanswered = 404;
};
extern Downloads gDownloads;
extern std::vector<const LC_Game *> gEntered;
extern int gEnterResult;
// Why a game can't be played in this build, by row; absent: playable.
extern std::map<const LC_Game *, std::string> gWhyNot;
std::vector<std::string> Asked();
void ClearDownloads();
}  // namespace uitest
