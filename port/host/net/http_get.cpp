/*
 * Downloads one https address into a file with libcurl, blocking the calling thread. PORT_HttpGet
 * refuses a bad address before it touches the file, then runs the transfer, during which OnBody
 * checks and writes the pieces. OnBody notes in Transfer why it stopped, and those flags, the HTTP
 * status and curl's own code together decide the result. The file stays only when the result is 0.
 * Calls share just the time limit, which is atomic, and curl's one-time set-up.
 */
#include "net/http_get.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <curl/curl.h>

static const char kUserAgent[] =
    "qz-port-launcher/1.0 (a Voskel Morvane/Lunvane port's game launcher; one cover per game)";
// The limit on a whole transfer; only tests change it.
static std::atomic<long> sTimeoutMs{15000};
static const long long kMaxBody = 10485760;  // 10 MiB

// UTF-16 units of a UTF-8 text (a four-byte sequence takes two).
static size_t Utf16Units(const char *s) {
  // Lead bytes are counted and continuation bytes (10xxxxxx) skipped: 61 C3 A9 gives 2 units, and
  // F0 9F 98 80 also gives 2.
  size_t n = 0;
  for (const unsigned char *p = (const unsigned char *)s; *p; p++) {
    if ((*p & 0xC0) == 0x80) continue;
    n += (*p >= 0xF0) ? 2 : 1;
  }
  return n;
}

// A null or empty buffer is allowed and gets nothing; a long message is cut to fit. Formats
// without %s simply ignore arg.
static void Message(char *error, int errorSize, const char *format, const char *arg = "") {
  if (error && errorSize > 0) std::snprintf(error, (size_t)errorSize, format, arg);
}

namespace {
// State of one call, kept on its stack. The flags are needed because curl reports each write that
// OnBody refuses with the same error code.
struct Transfer {
  FILE *file = nullptr;
  CURL *curl = nullptr;
  long long total = 0;
  bool tooBig = false, writeFailed = false, notOk = false;
};
} // namespace

static size_t OnBody(char *data, size_t one, size_t count, void *user) {
  Transfer *t = (Transfer *)user;
  size_t n = one * count;
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) {
    t->notOk = true;  // only a 200 answer's body is kept
    return CURL_WRITEFUNC_ERROR;
  }
  // Checked before writing, so the file cannot grow past the limit: a total of exactly 10485760
  // passes, one byte more stops the transfer.
  if (t->total + (long long)n > kMaxBody) {
    t->tooBig = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->total += (long long)n;
  if (std::fwrite(data, 1, n, t->file) != n) {
    t->writeFailed = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return n;
}

// Builds the request address from the parts of `url`, as the handheld's
// launcher did: host, port and path, with the query while it fits.
static bool SplitAddress(const char *url, std::string *out) {
  // The host follows the scheme at once (the client library would also
  // take "https:///name" as host "name").
  const char *host0 = url + 8;
  if (*host0 == 0 || std::strchr("/?#\\", *host0)) return false;
  CURLU *u = curl_url();
  if (!u) return false;
  bool ok = false;
  // All four start as null so that the curl_free calls below are valid however far the chain of
  // reads got.
  char *host = nullptr, *port = nullptr, *path = nullptr, *query = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
    // An address without a query is normal, so this failure does not spoil the result.
    if (curl_url_get(u, CURLUPART_QUERY, &query, 0) != CURLUE_OK) query = nullptr;
    size_t pathUnits = Utf16Units(path);
    // The + 1 counts a terminator. A query that doesn't fit is dropped, not refused: with a path
    // of 1000 units, a query of 897 is kept (1899) and one of 898 is left out (1900).
    if (Utf16Units(host) + 1 <= 260 && pathUnits + 1 <= 1900) {
      *out = std::string("https://") + host + ":" + port + path;
      if (query && pathUnits + 1 + Utf16Units(query) + 1 < 1900) *out += std::string("?") + query;
      ok = true;
    }
  }
  curl_free(host);
  curl_free(port);
  curl_free(path);
  curl_free(query);
  curl_url_cleanup(u);
  return ok;
}

int PORT_HttpGet(const char *url, const char *path, char *error, int errorSize) {
  auto start = std::chrono::steady_clock::now();
  if (!url || std::strncmp(url, "https://", 8) != 0) {
    Message(error, errorSize, "https only");
    return -1;
  }
  if (Utf16Units(url) + 1 > 2100 || Utf16Units(kUserAgent) + 1 > 200) {
    Message(error, errorSize, "the address is too long");
    return -1;
  }
  // Threads that arrive together wait here until the first has finished curl's global set-up.
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::string address;
  if (!SplitAddress(url, &address)) {
    Message(error, errorSize, "bad address");
    return -1;
  }
  Transfer t;
  // Opening truncates an existing file, so it has to come after the address checks.
  t.file = std::fopen(path, "wb");
  if (!t.file) {
    Message(error, errorSize, "can't write %s", path);
    return -1;
  }
  int result = -1;
  t.curl = curl_easy_init();
  if (!t.curl) {
    Message(error, errorSize, "the HTTP client didn't start");
  } else {
    CURL *c = t.curl;
    const long limit = sTimeoutMs.load();
    long left = limit - (long)std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start).count();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The trust store of the OpenSSL convention, when one is named.
    if (const char *ca = std::getenv("SSL_CERT_FILE"); ca && *ca) curl_easy_setopt(c, CURLOPT_CAINFO, ca);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limit);
    // Time already spent counts against the limit: 3 ms of 15000 leave 14997. The floor is 1
    // because curl takes 0 as no limit at all.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, left > 1 ? left : 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 16384L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    char curlError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The order matters: the flags from OnBody are asked before curl's code, which cannot tell an
    // oversized body from a full disk or a 404.
    if (rc == CURLE_OK && status == 200) {
      result = 0;
    } else if (t.tooBig) {
      Message(error, errorSize, "the answer is over 10 MB");
    } else if (t.writeFailed) {
      Message(error, errorSize, "can't write %s", path);
    } else if (t.notOk || (rc == CURLE_OK && status != 200)) {
      result = status ? (int)status : 1;
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
      // A redirect away from https is not followed: the redirect is the answer.
      result = (int)status;
    } else if (status == 0 && (rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_UNSUPPORTED_PROTOCOL)) {
      result = 1;  // an answer without a status line
    } else {
      // The step that failed: before the secure connection stood, while
      // waiting for the answer, or reading the body.
      double tls = 0;
      // This time stays 0 until a TLS handshake has completed, which separates "connect" from "no
      // answer". A redirect loop ends as "no answer", since its connection stood and its status is
      // not 200.
      curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME, &tls);
      const char *what = status == 200 ? "read" : tls > 0 ? "no answer" : "connect";
      if (rc == CURLE_OPERATION_TIMEDOUT) {
        if (status == 200) Message(error, errorSize, "timed out");
        else Message(error, errorSize, "%s: timed out", what);
      } else {
        std::string text = std::string(what) + ": " + (curlError[0] ? curlError : curl_easy_strerror(rc));
        Message(error, errorSize, "%s", text.c_str());
      }
    }
    curl_easy_cleanup(c);
  }
  // Buffered data may reach the disk only on closing, so a write error can first show here. It
  // replaces a success but not an earlier failure.
  if (std::fclose(t.file) != 0 && result == 0) {
    Message(error, errorSize, "can't write %s", path);
    result = -1;
  }
  if (result != 0) std::remove(path);
  return result;
}

void PORT_HttpSetTimeoutForTest(long ms) { sTimeoutMs = ms; }
