#include "testsupport/text_shape.h"

namespace {

bool InRun(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Whether `shape` from `s` matches `text` from `t` onwards (a prefix match).
bool MatchAt(const std::string &text, size_t t, const std::string &shape, size_t s) {
  for (; s < shape.size(); s++, t++) {
    char c = shape[s];
    if (c == '#') {
      size_t end = t;
      while (end < text.size() && InRun(text[end])) end++;
      if (end == t) return false;
      // A run is greedy but gives back what the rest of the shape needs.
      for (size_t e = end; e > t; e--)
        if (MatchAt(text, e, shape, s + 1)) return true;
      return false;
    }
    if (t >= text.size() || text[t] != c) return false;
  }
  return true;
}

}  // namespace

bool HasShape(const std::string &text, const std::string &shape) {
  const std::string padded = !shape.empty() && shape[0] == '\n' ? "\n" + text : text;
  for (size_t t = 0; t <= padded.size(); t++)
    if (MatchAt(padded, t, shape, 0)) return true;
  return false;
}
