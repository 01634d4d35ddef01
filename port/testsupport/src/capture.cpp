#include "testsupport/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "testsupport/temp_folder.h"

// The sanitizers' runtime, when the program has one.
extern "C" void __sanitizer_set_report_fd(void *fd) __attribute__((weak));

namespace {

// A sanitizer's report goes to the real standard error while a case
// captures it: the case may never read its capture back.
void ReportTo(int fd) {
  if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<intptr_t>(fd)));
}

struct Capture {
  int fd;            // the descriptor captured
  FILE *stream;      // its stdio stream
  int file = -1;     // where it goes while captured
  int saved = -1;    // the descriptor as it was
};
Capture sErr{2, stderr}, sOut{1, stdout};

void Start(Capture &c) {
  if (c.file >= 0) {
    std::fprintf(stderr, "testsupport: descriptor %d is already captured\n", c.fd);
    std::abort();
  }
  std::string root = TempRoot();
  int fd = open(root.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {  // a file system without unnamed files
    std::string t = root + "/qzcapture-XXXXXX";
    fd = mkostemp(t.data(), O_CLOEXEC);
    if (fd >= 0) unlink(t.c_str());
  }
  if (fd < 0) {
    std::perror("testsupport: capture file");
    std::abort();
  }
  std::fflush(c.stream);
  c.saved = dup(c.fd);
  if (c.fd == 2) ReportTo(c.saved);
  dup2(fd, c.fd);
  c.file = fd;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  off_t at = 0;
  while ((n = pread(fd, buf, sizeof buf, at)) > 0) {
    text.append(buf, (size_t)n);
    at += n;
  }
  return text;
}

std::string SoFar(Capture &c) {
  if (c.file < 0) return "";
  std::fflush(c.stream);
  return ReadAll(c.file);
}

std::string End(Capture &c) {
  if (c.file < 0) return "";
  std::fflush(c.stream);
  dup2(c.saved, c.fd);
  if (c.fd == 2) ReportTo(2);
  close(c.saved);
  std::string text = ReadAll(c.file);
  close(c.file);
  c.file = c.saved = -1;
  return text;
}

}  // namespace

void CaptureStderr() { Start(sErr); }
std::string CapturedStderr() { return End(sErr); }
std::string CapturedStderrSoFar() { return SoFar(sErr); }
void CaptureStdout() { Start(sOut); }
std::string CapturedStdout() { return End(sOut); }

QuietStdout::QuietStdout() {
  std::fflush(stdout);
  saved_ = dup(1);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(null, 1);
  close(null);
}

QuietStdout::~QuietStdout() {
  std::fflush(stdout);
  dup2(saved_, 1);
  close(saved_);
}
