// STD_TSScanf over any text with the kinds of format the games use (byte 0
// picks one). The count stays within the conversions, %s and %[ write no
// more than the text holds, %n never passes the text's end, and a number
// read, printed and read again comes back the same.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "std/std_scanf.h"
#include "testsupport/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 1024) return 0;
  const std::string text((const char *)data + 1, strnlen((const char *)data + 1, size - 1));
  const char *src = text.c_str();
  const size_t len = text.size();
  std::vector<char> s1(len + 1), s2(len + 1);  // exactly what the text can fill
  int a = 0, b = 0, n = -1;
  unsigned u = 0;
  long l = 0;
  long long ll = 0;
  short h = 0;
  signed char hh = 0;
  void *p = nullptr;
  char c3[3];
  int r;
  switch (data[0] % 10) {
  case 0: {
    r = STD_TSScanf(src, "%d", &a);
    QZ_FUZZ_CHECK(r >= -1 && r <= 1);
    if (r == 1) {
      char again[16];
      std::snprintf(again, sizeof again, "%d", a);
      int a2 = ~a;
      QZ_FUZZ_CHECK(STD_TSScanf(again, "%d", &a2) == 1 && a2 == a);
    }
    break;
  }
  case 1: {
    r = STD_TSScanf(src, "%x%n", &u, &n);
    QZ_FUZZ_CHECK(r >= -1 && r <= 1);
    if (r == 1) {
      QZ_FUZZ_CHECK(n >= 0 && (size_t)n <= len);
      char again[16];
      std::snprintf(again, sizeof again, "%x", u);
      unsigned u2 = ~u;
      QZ_FUZZ_CHECK(STD_TSScanf(again, "%x", &u2) == 1 && u2 == u);
    }
    break;
  }
  case 2:
    r = STD_TSScanf(src, "%u %s", &u, s1.data());
    QZ_FUZZ_CHECK(r >= -1 && r <= 2);
    if (r == 2) QZ_FUZZ_CHECK(std::strlen(s1.data()) <= len);
    break;
  case 3:
    r = STD_TSScanf(src, "%3c%n", c3, &n);
    QZ_FUZZ_CHECK(r >= -1 && r <= 1);
    // Up to three characters; a terminator after fewer.
    if (r == 1) QZ_FUZZ_CHECK(n >= 0 && n <= 3 && (size_t)n <= len && (n == 3 || c3[n] == 0));
    break;
  case 4:
    r = STD_TSScanf(src, "%[a-z0-9_]%n", s1.data(), &n);
    QZ_FUZZ_CHECK(r >= -1 && r <= 1);
    if (r == 1) QZ_FUZZ_CHECK(std::strlen(s1.data()) == (size_t)n && (size_t)n <= len);
    break;
  case 5:
    r = STD_TSScanf(src, "%hhd,%hd,%ld,%lld", &hh, &h, &l, &ll);
    QZ_FUZZ_CHECK(r >= -1 && r <= 4);
    break;
  case 6:
    r = STD_TSScanf(src, "%i %o", &a, &b);
    QZ_FUZZ_CHECK(r >= -1 && r <= 2);
    break;
  case 7:
    r = STD_TSScanf(src, "%p", &p);
    QZ_FUZZ_CHECK(r >= -1 && r <= 1);
    break;
  case 8:
    r = STD_TSScanf(src, "%*d %d %[^,],%s", &a, s1.data(), s2.data());
    QZ_FUZZ_CHECK(r >= -1 && r <= 3);
    break;
  default:
    r = STD_TSScanf(src, " x=%5s y=%d%n", s1.data(), &a, &n);
    QZ_FUZZ_CHECK(r >= -1 && r <= 2);
    if (r >= 1) QZ_FUZZ_CHECK(std::strlen(s1.data()) <= 5);
    if (r == 2) QZ_FUZZ_CHECK(n >= 0 && (size_t)n <= len);
    break;
  }
  return 0;
}
