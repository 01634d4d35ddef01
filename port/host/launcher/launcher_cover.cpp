// Cover downloads: the two sources and their addresses, the check of a
// downloaded picture, the stored JPEG of at most 1500 pixels, and the record
// of where a cover came from.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "launcher/launcher_util.h"
#include "net/http_get.h"
#include "base/options.h"

namespace {

// Where covers come from. The hosts are this program's choice; the request
// keys and the path shapes are fixed by the sources.
const char *const kDbHost = "https://art.covers.example";
const char *const kDbFolder = "vqh";
const char *const kDbPage = "https://covers.example/vqh/";
const char *const kThumbHost = "https://thumbs.boxart.example";
// Already escaped for an address. It has to be passed as a "%s" argument, never as part of a
// format, or its percent signs would be read as conversions.
const char *const kThumbFolder = "Qorvant%20-%20VQH";
const char *const kThumbPage = "https://boxart.example/qorvant-vqh";
// The .invalid domain is reserved and never resolves, so the offline test runs through the same
// code as a missing network.
const char *const kOffline = "https://covers.invalid";

// In order of preference: LC_FetchCover tries all three for one region before it goes to the next
// region.
const char *const kKinds[3] = {"coverHQ", "coverM", "cover"};

// The folders to try for the last letter of a game's code, best first; a null second entry means
// there is no fallback.
struct Regions {
  char letter;
  const char *folders[2];
};
const Regions kRegions[] = {
    {'E', {"US", nullptr}}, {'O', {"US", "EN"}}, {'P', {"EN", nullptr}}, {'J', {"JA", nullptr}},
    {'K', {"KO", nullptr}}, {'D', {"DE", "EN"}}, {'F', {"FR", "EN"}}, {'S', {"ES", "EN"}},
    {'I', {"IT", "EN"}},    {'H', {"NL", "EN"}}, {'U', {"AU", "EN"}}, {'C', {"ZH", nullptr}},
};

// A downloaded body is decoded only when its header claims a picture no
// larger than this a side: a 10 MiB body could otherwise claim gigabytes.
const int kMaxDownloadSide = 8192;
const int kMaxStoredSide = 1500;

// Indexed by the row's place in the LC_Games table, and held only for this run.
bool sTried[16];

// Fills both entries and returns how many to try. "KXAO" ends in O and gives "US" then "EN", so 2;
// "KXEE" gives only "US", so 1. A missing, odd-length or unknown code gets "EN" alone.
int RegionFolders(const char *code, const char *out[2]) {
  out[0] = "EN", out[1] = nullptr;
  if (!code || std::strlen(code) != 4) return 1;
  for (const Regions &r : kRegions)
    if (r.letter == code[3]) {
      out[0] = r.folders[0], out[1] = r.folders[1];
      return out[1] ? 2 : 1;
    }
  return 1;
}

// Two lines, the name and the credit page, which LC_CoverSource reads back. The outcome isn't
// reported, since the cover itself is already stored by then.
void WriteSource(const char *folder, const char *name, const char *page) {
  char path[lc::kPathMax];
  if (!lc::PathOf(path, sizeof path, "%s/cover.txt", folder)) return;
  char text[700];
  const int n = std::snprintf(text, sizeof text, "%s\n%s\n", name, page);
  lc::WriteVerified(path, text, (size_t)n, 1);
}

// One address: 0 stored, 1 try the next one, -1 stop.
int Try(const char *address, const char *download, const char *cover, char *message, size_t size) {
  // Starts empty because it is printed below whenever the request fails, with or without a text
  // from the request.
  char error[300] = "";
  const int r = PORT_HttpGet(address, download, error, sizeof error);
  if (r != 0) {
    std::fprintf(stderr, "qzport: cover: %s -> %d%s%s\n", address, r, error[0] ? ": " : "", error);
    unlink(download);
    // A negative result means no answer at all and ends the whole search, the second source
    // included; a positive one is the HTTP status, and the next address may still have the
    // picture.
    if (r < 0) {
      std::snprintf(message, size, "No answer from %.80s: %s", address, error);
      return -1;
    }
    std::snprintf(message, size, "Not found (HTTP %d)", r);
    return 1;
  }
  // The chain reads the header first and decodes last, so the size limits are applied before
  // memory for the pixels is taken. `pixels` stays null on each failing branch, which lets one
  // test below cover them all. The final 3 forces RGB, the layout LC_WriteImage expects, while n
  // receives the file's own channel count.
  int w = 0, h = 0, n = 0;
  const char *why = nullptr;
  unsigned char *pixels = nullptr;
  if (!stbi_info(download, &w, &h, &n)) why = stbi_failure_reason();
  else if (w < 16 || h < 16) why = "too small";
  else if (w > kMaxDownloadSide || h > kMaxDownloadSide) why = "too large";
  else if (!(pixels = stbi_load(download, &w, &h, &n, 3))) why = stbi_failure_reason();
  unlink(download);
  if (!pixels) {
    std::fprintf(stderr, "qzport: cover: %s -> 200 but not a picture (%s)\n", address, why ? why : "unknown");
    std::snprintf(message, size, "The download wasn't a picture");
    return 1;
  }
  const int written = LC_WriteImage(pixels, w, h, cover);
  stbi_image_free(pixels);
  std::fprintf(stderr, "qzport: cover: %s -> 200, %dx%d%s\n", address, w, h,
               written == 0 ? ", cover.jpg written" : ", cover.jpg NOT written");
  // A cover that can't be stored stops the search, since the next address would write to the same
  // folder.
  if (written != 0) {
    std::snprintf(message, size, "The cover couldn't be saved (is the disk full?)");
    return -1;
  }
  return 0;
}

// The dump name as one escaped path part of at most 1016 characters.
void EscapeDump(const char *name, char *out, size_t size, size_t from) {
  // `from` is the length of the address already in `out`, and the 1016 limit counts from the start
  // of `out`. The last character may add three, so n ends at 1018 at most; ".png" and the
  // terminator then make 1023, within the caller's 1024.
  size_t n = from;
  for (const unsigned char *p = (const unsigned char *)name; *p && n < 1016 && n + 4 < size; p++) {
    unsigned char c = *p;
    // These characters become "_" before escaping, so they don't show up as percent codes. Others
    // outside the plain set are escaped: "(USA, Europe)" becomes "(USA%2C%20Europe)".
    if (std::strchr("&*/:<>?\\|`\"", c)) c = '_';
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-_.~()", c))
      out[n++] = (char)c;
    else
      n += (size_t)std::snprintf(out + n, size - n, "%%%02X", c);
  }
  out[n] = 0;
}

}  // namespace

int LC_CoverWanted(const LC_Game *row) {
  int count = 0;
  const LC_Game *rows = LC_Games(&count);
  const long index = row - rows;
  // The index comes from the row's address, so the row must belong to the LC_Games table. The
  // bounds are tested before sTried is read.
  if (!row || index < 0 || index >= count || index >= 16 || sTried[index] || !LC_CoverDownloads()) return 0;
  char dir[lc::kPathMax], path[lc::kPathMax];
  LC_GameDir(row, dir, sizeof dir);
  // Exists also sees a link without a target, so such a name keeps a download away too. A path
  // that doesn't fit answers no.
  for (const char *name : {"artwork.jpg", "cover.jpg"})
    if (!lc::PathOf(path, sizeof path, "%s/%s", dir, name) || lc::Exists(path)) return 0;
  sTried[index] = true;
  return 1;
}

void LC_ForgetCoverTries(void) { std::memset(sTried, 0, sizeof sTried); }

// Asks the first source for each region and picture kind, then the second source once. "KXAO" has
// two regions, so at most 2 x 3 + 1 = 7 requests; "KXEE" has one, so 4. The work is done within
// the call, which returns after the last answer.
int LC_FetchCover(const LC_Game *row, char *message, size_t size) {
  char last[400] = "";
  if (!LC_CoverDownloads()) {
    lc::Say(message, size, "Download Artwork is off");
    return -1;
  }
  std::fprintf(stderr, "qzport: cover: fetching %s's (%s)\n", row->title, row->code);
  const char *regions[2];
  const int nRegions = RegionFolders(row->code, regions);
  const char *fail = QzOptionText("QZPORT_COVER_FAIL");
  const bool offline = fail && std::strcmp(fail, "offline") == 0;
  const bool skipDb = fail && std::strcmp(fail, "gametdb") == 0;
  char dir[lc::kPathMax], download[lc::kPathMax], cover[lc::kPathMax], url[1024];
  LC_GameDir(row, dir, sizeof dir);
  if (!lc::PathOf(download, sizeof download, "%s/cover.download", dir) ||
      !lc::PathOf(cover, sizeof cover, "%s/cover.jpg", dir)) {
    lc::Say(message, size, "The game's folder name is too long");
    return -1;
  }
  // 1 means "try the next one", so the second source still gets its turn when the first is
  // skipped.
  int answer = 1;
  if (skipDb) {
    std::fprintf(stderr, "qzport: cover: GameTDB skipped (QZPORT_COVER_FAIL=gametdb)\n");
  } else {
    // Both loops end on 0 as well as on -1; only "not found here" goes on.
    for (int r = 0; r < nRegions && answer == 1; r++)
      for (int k = 0; k < 3 && answer == 1; k++) {
        std::snprintf(url, sizeof url, "%s/%s/%s/%s/%s.jpg", offline ? kOffline : kDbHost, kDbFolder, kKinds[k],
                      regions[r], row->code);
        answer = Try(url, download, cover, last, sizeof last);
      }
    if (answer == 0) {
      char page[300];
      std::snprintf(page, sizeof page, "%s%s", kDbPage, row->code);
      WriteSource(dir, "GameTDB", page);
      return 0;
    }
  }
  // After -1 the second source isn't asked either.
  if (answer != -1 && row->dumpName && row->dumpName[0]) {
    int n = std::snprintf(url, sizeof url, "%s/%s/Named_Boxarts/", offline ? kOffline : kThumbHost, kThumbFolder);
    EscapeDump(row->dumpName, url, sizeof url, (size_t)n);
    // EscapeDump returns no length, so the end of the address is measured again before ".png" is
    // added.
    n = (int)std::strlen(url);
    std::snprintf(url + n, sizeof url - (size_t)n, ".png");
    answer = Try(url, download, cover, last, sizeof last);
    if (answer == 0) {
      WriteSource(dir, "libretro", kThumbPage);
      return 0;
    }
  }
  std::fprintf(stderr, "qzport: cover: none for %s (%s); tried again at the next start\n", row->title, last);
  // `last` holds the outcome of the latest address tried. It is copied without Say because the
  // line above has just logged it.
  if (message && size) std::snprintf(message, size, "%s", last);
  return -1;
}

int LC_WriteImage(const u8 *rgb, int width, int height, const char *path) {
  if (!rgb || width < 1 || height < 1) return -1;
  // The longer side becomes 1500 and the other keeps the proportion: 3000 x 2000 gives 1500 x
  // 1000. A very thin picture could come out as 0, as 6000 x 2 would, and is held at 1. Smaller
  // pictures are never enlarged.
  const int m = width > height ? width : height;
  int nw = width, nh = height;
  if (m > kMaxStoredSide) {
    nw = (int)((long long)width * kMaxStoredSide / m);
    nh = (int)((long long)height * kMaxStoredSide / m);
    if (nw < 1) nw = 1;
    if (nh < 1) nh = 1;
  }
  std::vector<u8> out;
  const u8 *pixels = rgb;
  if (nw != width || nh != height) {
    out.resize((size_t)nw * nh * 3);
    for (int y = 0; y < nh; y++) {
      // Each stored pixel is the average of the source block it covers. From 2000 rows to 1500,
      // stored row 1 covers source row 1, and stored row 2 covers rows 2 and 3. Neighbouring
      // blocks meet without overlap.
      int y0 = (int)((long long)height * y / nh), y1 = (int)((long long)height * (y + 1) / nh);
      if (y1 <= y0) y1 = y0 + 1;
      for (int x = 0; x < nw; x++) {
        int x0 = (int)((long long)width * x / nw), x1 = (int)((long long)width * (x + 1) / nw);
        // Together with the same guard on the rows, this keeps `count` at 1 or more for the
        // division.
        if (x1 <= x0) x1 = x0 + 1;
        unsigned long sum[3] = {0, 0, 0};
        for (int sy = y0; sy < y1; sy++)
          for (int sx = x0; sx < x1; sx++) {
            const u8 *p = rgb + ((size_t)sy * width + sx) * 3;
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
          }
        const unsigned long count = (unsigned long)(x1 - x0) * (unsigned long)(y1 - y0);
        u8 *q = &out[((size_t)y * nw + x) * 3];
        for (int c = 0; c < 3; c++) q[c] = (u8)(sum[c] / count);
      }
    }
    pixels = out.data();
  }
  char tmp[lc::kPathMax];
  if (!lc::PathOf(tmp, sizeof tmp, "%s.tmp", path)) return -1;
  // The rename comes only after a complete JPEG, so an earlier cover stays until the new one is
  // whole. Either failure removes the temporary file.
  if (!stbi_write_jpg(tmp, nw, nh, 3, pixels, 85) || lc::RenameOver(tmp, path) != 0) {
    unlink(tmp);
    return -1;
  }
  return 0;
}

int LC_CoverSource(const LC_Game *row, char *name, size_t nameSize, char *page, size_t pageSize) {
  char dir[lc::kPathMax], path[lc::kPathMax];
  LC_GameDir(row, dir, sizeof dir);
  if (!lc::PathOf(path, sizeof path, "%s/cover.jpg", dir) || !lc::IsFile(path)) return -1;
  // Without a cover.txt these defaults are the answer.
  std::snprintf(name, nameSize, "GameTDB");
  std::snprintf(page, pageSize, "%s", kDbPage);
  char text[700];
  if (!lc::PathOf(path, sizeof path, "%s/cover.txt", dir)) return 0;
  const long long n = lc::ReadAll(path, text, sizeof text - 1);
  // A record that is there but can't be read credits nobody.
  if (n < 0) return lc::Exists(path) ? -1 : 0;
  // ReadAll gives 700 for a record longer than 699 bytes; the terminator then goes to index 699,
  // the last one in the buffer.
  text[n > (long long)sizeof text - 1 ? sizeof text - 1 : n] = 0;
  char *second = std::strchr(text, '\n');
  if (second) *second++ = 0;
  // Drops a carriage return and any further lines, and limits the text to 299 bytes.
  auto cut = [](char *s) {
    s[std::strcspn(s, "\r\n")] = 0;
    if (std::strlen(s) > 299) s[299] = 0;
  };
  cut(text);
  std::snprintf(name, nameSize, "%s", text);
  if (second) {
    cut(second);
    std::snprintf(page, pageSize, "%s", second);
  } else if (pageSize) {
    // A record with only a name gets no page, so the default page isn't credited to another
    // source.
    page[0] = 0;
  }
  return 0;
}
