// One line of a settings file, cut to the caller's buffer with the rest of
// the line dropped: handed on as a line of its own, the tail of an
// over-long line could set a key.
#pragma once
#include <cstdio>

// Stores at most size - 1 characters of the next line (without its '\n')
// and a terminator; null at the end of the file.
inline char *QzReadLineCut(char *str, int size, std::FILE *f) {
  int n = 0, c;
  bool any = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (n < size - 1) str[n++] = (char)c;
  }
  if (!any) return nullptr;
  str[n] = 0;
  return str;
}
