// One HTTPS download into a file, on the caller's thread.
#pragma once

// 0: the server answered 200 and the whole body is in the file at `path`;
// the HTTP status for any other answer (1 when it had none); -1 for any
// other failure, with a short message in `error`. On any result but 0 the
// file is deleted. Safe to call from several threads at once.
int PORT_HttpGet(const char *url, const char *path, char *error, int errorSize);

// Tests shorten the limit on a whole transfer (15 s) with this.
void PORT_HttpSetTimeoutForTest(long ms);
