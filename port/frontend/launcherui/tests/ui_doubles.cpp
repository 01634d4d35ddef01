#include "ui_doubles.h"

#include <cstdio>

namespace uitest {
Downloads gDownloads;
std::vector<const LC_Game *> gEntered;
int gEnterResult = 1;
std::map<const LC_Game *, std::string> gWhyNot;

std::vector<std::string> Asked() {
  std::lock_guard<std::mutex> hold(gDownloads.lock);
  return gDownloads.asked;
}

void ClearDownloads() {
  std::lock_guard<std::mutex> hold(gDownloads.lock);
  gDownloads.answers.clear();
  gDownloads.asked.clear();
  gDownloads.unanswered = 404;
}
}  // namespace uitest

// int PORT_HttpGet(const char *, const char *, char *, int)
extern "C" int __wrap__Z12PORT_HttpGetPKcS0_Pci(const char *url, const char *path, char *error, int errorSize) {
  using namespace uitest;
  std::lock_guard<std::mutex> hold(gDownloads.lock);
  gDownloads.asked.push_back(url);
  auto it = gDownloads.answers.find(url);
  const Answer a = it == gDownloads.answers.end() ? Answer{gDownloads.unanswered, ""} : it->second;
  if (a.status != 0) {
    if (a.status < 0) std::snprintf(error, (size_t)errorSize, "no route");
    return a.status;
  }
  FILE *f = std::fopen(path, "wb");
  if (!f) return -1;
  std::fwrite(a.body.data(), 1, a.body.size(), f);
  std::fclose(f);
  return 0;
}

// int PORT_Playable(const LC_Game *, char *, size_t): the window's tests
// carry no engine; a game is playable unless a case names why not.
extern "C" int __wrap__Z13PORT_PlayablePK7LC_GamePcm(const LC_Game *row, char *why, size_t size) {
  const auto it = uitest::gWhyNot.find(row);
  const std::string text = it == uitest::gWhyNot.end() ? "" : it->second;
  if (why && size) std::snprintf(why, size, "%s", text.c_str());
  return text.empty();
}

// int PORT_EnterGame(const LC_Game *)
extern "C" int __wrap__Z14PORT_EnterGamePK7LC_Game(const LC_Game *row) {
  uitest::gEntered.push_back(row);
  return uitest::gEnterResult;
}
