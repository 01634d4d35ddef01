// Captures what the process writes to standard error or standard output (the
// descriptor, so writes that bypass stdio count too) between Capture...()
// and Captured...(). One capture of each stream at a time. The text is held
// in a file with no name in the temporary folder, so nothing is left behind
// even when the process ends in between.
#pragma once
#include <string>

void CaptureStderr();
std::string CapturedStderr();
// What the capture holds so far, the capture going on (for waiting until
// another thread has written a line).
std::string CapturedStderrSoFar();

void CaptureStdout();
std::string CapturedStdout();

// Sends standard output to /dev/null while it lives (logs that would blur a
// benchmark's figures).
class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout &) = delete;
  QuietStdout &operator=(const QuietStdout &) = delete;

 private:
  int saved_;
};
