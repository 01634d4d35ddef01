// What the buttons, menus, pickers and steps start: ROM import and game
// removal, save export and import, backups and restore, cover downloads and
// artwork.
#include <SDL.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "diag/crash.h"
#include "launcher_ui.h"
#include "picture_data.h"

namespace lui {

// Carries out what the user asks for a game by calling the LC_ functions, reporting failures
// through Note and reloading the game list after changes. Removal, save import and restore first
// wait in a Question, whose closure keeps the row pointer and copies of strings rather than the
// Game reference. A ROM import runs through StartBusy, while each cover download has its own
// detached thread, whose result CoverPoll collects. The remaining steps run directly on the
// calling thread.
std::vector<BackupRow> sBackups;
// The game whose list OpenBackups loaded; BackupsPopup hands it to Restore, which ignores null.
const LC_Game *sBackupsOf;

// --- ROM import and removal ----------------------------------------------------------
void ImportRom(const std::string &path) {
  std::fprintf(stderr, "qzport: launcher: import ROM %s\n", path.c_str());
  // Shared by the work and done closures, so it outlives this call. done reads it after the thread
  // has been joined, so it needs no lock.
  struct Result {
    char message[600];
    const LC_Game *row;
    int code;
  };
  auto result = std::make_shared<Result>();
  StartBusy(
      "Copying the ROM...",
      [](std::string *label) {
        // One bar for two phases: a copy at 42 gives 0.42, and from 100 on the label changes and
        // the bar starts again with the extraction's percentage.
        if (LC_CopyPercent() < 100) return LC_CopyPercent() / 100.0f;
        *label = "Preparing game files...";
        return PORT_ExtractPercent() / 100.0f;
      },
      [result, path] {
        result->message[0] = 0;
        result->row = nullptr;
        result->code = LC_ImportRom(path.c_str(), &result->row, result->message, sizeof result->message);
      },
      [result] {
        std::fprintf(stderr, "qzport: launcher: import ROM -> %d%s%s\n", result->code, result->message[0] ? ": " : "",
                     result->message);
        if (result->code != 0) {
          Note("Couldn't add the game", result->message);
          return;
        }
        Reload();
        // Searched after Reload, because an index taken before it could point at another game.
        for (size_t i = 0; i < sGames.size(); i++)
          if (sGames[i].row == result->row) sSelected = (int)i;
      });
}

void Remove(Game &g) {
  const LC_Game *row = g.row;
  // The closure takes row and not g: the Game may no longer exist when the answer comes.
  Question("Remove " + g.title + "?",
           "The game's files are deleted. Its save and backups stay in its folder, and come back if you add the "
           "game again.",
           "Remove", true, [row] {
             char message[600] = "";
             if (LC_RemoveRom(row, message, sizeof message) != 0) Note("Remove Game", message);
             else std::fprintf(stderr, "qzport: launcher: removed %s\n", row->title);
             // Reloads after a failure too, so that the list shows whatever is left of the game.
             Reload();
           });
}

// --- Saves -------------------------------------------------------------------------------
void ExportSave(Game &g, const std::string &folder) {
  char path[2200] = "", message[600] = "";
  // The caller gives only the folder; the full name of the written file comes back in path for the
  // log and the note.
  if (LC_ExportSave(g.row, folder.c_str(), path, sizeof path, message, sizeof message) != 0) {
    Note("Export Save", message);
    return;
  }
  std::fprintf(stderr, "qzport: launcher: exported %s's save to %s\n", g.title.c_str(), path);
  Note("Export Save", std::string("The save is in ") + path + ".");
}

void ImportSave(Game &g, const std::string &path) {
  const LC_Game *row = g.row;
  std::string description;
  long played = 0;
  time_t saved = 0;
  // Describes the file by its date and play time if they can be read; otherwise the check below
  // decides whether it is accepted at all.
  if (LC_SaveFileInfo(row, path.c_str(), &played, &saved) == 0) {
    description = "saved " + DateText(saved) + ", " + PlayText(played) + " played";
  } else {
    char message[600] = "";
    const int r = LC_CheckSaveFile(row, path.c_str(), message, sizeof message);
    // Negative refuses the file before any question is asked; 1 is an empty save, and other
    // results count as a save without a known date.
    if (r < 0) {
      Note("Import Save", message);
      return;
    }
    description = r == 1 ? "an empty save (a new game)" : "a " + g.title + " save";
  }
  Question("Import this save?",
           g.title + "'s save is replaced by this one: " + description +
               ".\n\nThe current save is backed up first (Backups).",
           "Import", true, [row, path] {
             // The file is opened by its path only now, after the answer, so it has to be still in
             // place.
             char message[600] = "";
             if (LC_ImportSave(row, path.c_str(), message, sizeof message) != 0) Note("Import Save", message);
             else std::fprintf(stderr, "qzport: launcher: imported a save into %s\n", row->title);
             Reload();
           });
}

// --- Backups -----------------------------------------------------------------------------------
void ListBackups(const LC_Game *row) {
  // Static keeps 256 records off the stack; each call overwrites them, and a longer list is cut at
  // 256.
  static LC_Backup list[256];
  sBackups.clear();
  const int n = LC_ListBackups(row, list, 256);
  static const char *const kLabels[3] = {"Before a change", "Kept copy", "Before the library"};
  for (int i = 0; i < n; i++) {
    BackupRow b;
    b.name = list[i].name;
    b.time = list[i].time;
    // A record with time 0 takes the file's modification time instead; if stat fails as well, it
    // stays 0.
    if (!b.time) {
      struct stat st;
      if (stat((GameDir(row) + "/backups/" + b.name).c_str(), &st) == 0) b.time = st.st_mtime;
    }
    // The clamp keeps an unexpected kind inside the three labels: 5 becomes 2, -1 becomes 0.
    b.label = kLabels[std::clamp(list[i].kind, 0, 2)];
    sBackups.push_back(std::move(b));
  }
}

void OpenBackups(Game &g) {
  sBackupsOf = g.row;
  ListBackups(g.row);
  sBackupsOpen = true;
}

void Restore(const LC_Game *row, const BackupRow &backup) {
  if (!row) return;
  // The name is copied into the closure, since sBackups may be refilled before the answer.
  Question("Restore this backup?",
           std::string(row->title) + "'s save goes back to the backup from " + DateText(backup.time) +
               ". The current save is backed up first.",
           "Restore", true, [row, name = backup.name] {
             char message[600] = "";
             if (LC_RestoreBackup(row, name.c_str(), message, sizeof message) != 0) Note("Restore", message);
             else std::fprintf(stderr, "qzport: launcher: restored %s of %s\n", name.c_str(), row->title);
             // The backups window is still open behind the question, so its rows are renewed along
             // with the games.
             ListBackups(row);
             Reload();
           });
}

// --- Covers ----------------------------------------------------------------------------------------
namespace {
// One download. The job belongs to its thread until it is pushed to sFinished, then to CoverPoll,
// which deletes it; manual decides whether a failure is shown.
struct CoverJob {
  const LC_Game *row;
  bool manual;
  int result;
  char message[400];
};
// Rows with a download under way, used without a lock: FetchCover, CoverPoll and the queries must
// share one thread. sFinished is the list the download threads write, under sCoverMutex.
std::vector<const LC_Game *> sFetching;
std::vector<CoverJob *> sFinished;
// Made by the first FetchCover before its thread starts, and never deleted, so a detached thread
// can lock it however late it ends.
std::mutex *sCoverMutex;

int CoverThread(void *arg) {
  PORT_SignalStackThread();
  CoverJob *job = (CoverJob *)arg;
  job->result = LC_FetchCover(job->row, job->message, sizeof job->message);
  // Taken after the download, so a slow transfer never holds up CoverPoll.
  std::lock_guard<std::mutex> hold(*sCoverMutex);
  sFinished.push_back(job);
  return 0;
}
}  // namespace

bool Fetching(const LC_Game *row) { return std::find(sFetching.begin(), sFetching.end(), row) != sFetching.end(); }
bool AnyFetching() { return !sFetching.empty(); }

void FetchCover(const LC_Game *row, bool manual) {
  // One download a row: a second request is ignored while the first runs, even a manual one.
  if (!row || Fetching(row)) return;
  if (!sCoverMutex) sCoverMutex = new std::mutex;
  CoverJob *job = new CoverJob{row, manual, 0, ""};
  SDL_Thread *t = SDL_CreateThread(CoverThread, "qzport-cover", job);
  // The row was not marked yet, so a later request can try again.
  if (!t) {
    delete job;
    return;
  }
  SDL_DetachThread(t);
  sFetching.push_back(row);
}

void CoverPoll() {
  if (!sCoverMutex) return;
  std::vector<CoverJob *> done;
  {
    std::lock_guard<std::mutex> hold(*sCoverMutex);
    // The swap empties the shared list in one short lock; notes, deletes and the reload happen
    // outside it.
    done.swap(sFinished);
  }
  for (CoverJob *job : done) {
    sFetching.erase(std::remove(sFetching.begin(), sFetching.end(), job->row), sFetching.end());
    // Failed automatic downloads stay silent; only one the user asked for gets a note.
    if (job->manual && job->result != 0)
      Note("Download Cover Again", std::string("The cover couldn't be downloaded: ") + job->message);
    delete job;
  }
  // One reload serves the whole batch.
  if (!done.empty()) Reload();
}

// Only a secure address is handed to the desktop's opener: the link comes
// from a file anyone may edit.
void OpenCoverLink(const std::string &link) {
  if (link.rfind("https://", 0) == 0) {
    SDL_OpenURL(link.c_str());
    return;
  }
  // Limits the message to one a run, whichever link is refused first.
  static bool said;
  if (!said) std::fprintf(stderr, "qzport: launcher: cover link %s is not https: not opened\n", link.c_str());
  said = true;
}

// --- Artwork -----------------------------------------------------------------------------------------------
void SetArtwork(Game &g, const std::string &path) {
  int w = 0, h = 0;
  const char *why = nullptr;
  u8 *pixels = DecodeBounded(path.c_str(), 3, kMaxArtworkSide, &w, &h, &why);
  if (!pixels) {
    Note("Set Artwork", "That file isn't a picture this program can read (JPEG or PNG).");
    return;
  }
  const int orientation = ExifOrientation(path.c_str());
  std::vector<u8> turned;
  const u8 *rgb = pixels;
  // EXIF orientation 1 is already upright. Upright gets the sizes by pointer because a quarter
  // turn swaps them: 4000x3000 with orientation 6 becomes 3000x4000.
  if (orientation != 1) {
    turned = Upright(pixels, &w, &h, orientation);
    rgb = turned.data();
  }
  const std::string target = ArtworkPath(g.row);
  const int written = LC_WriteImage(rgb, w, h, target.c_str());
  // Freed only after the write, as rgb still points into these pixels when nothing was turned.
  stbi_image_free(pixels);
  int sw = 0, sh = 0, n = 0;
  long long bytes = 0;
  struct stat st;
  if (written == 0 && stat(target.c_str(), &st) == 0) bytes = st.st_size;
  // The size of the stored picture is read back from the file just for the log line.
  if (written == 0) stbi_info(target.c_str(), &sw, &sh, &n);
  std::fprintf(stderr, "qzport: launcher: artwork for %s: %dx%d from %dx%d (EXIF orientation %d), %lld bytes%s\n",
               g.title.c_str(), sw, sh, w, h, orientation, bytes, written == 0 ? "" : ": not written");
  if (written != 0) {
    unlink((target + ".tmp").c_str());
    Note("Set Artwork", "The picture couldn't be saved (is the disk full?).");
  }
  Reload();
}

void RemoveArtwork(Game &g) {
  // The result is ignored: with no artwork file there is nothing to delete, and the list is
  // reloaded all the same.
  unlink(ArtworkPath(g.row).c_str());
  std::fprintf(stderr, "qzport: launcher: artwork of %s removed\n", g.title.c_str());
  Reload();
}

}  // namespace lui
