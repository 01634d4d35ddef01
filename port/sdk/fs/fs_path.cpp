/*
 * Turns path text into an archive, a base directory id and a clean relative path, and keeps the
 * current directory that relative paths start from. FS_NormalizePath does this for Shift-JIS text
 * and FSi_NormalizePathWtoW for 16-bit text; both collect components in a bounded Builder and give
 * up on overflow. The stepping helpers move by whole characters, because the second byte of a
 * Shift-JIS character can equal a backslash. The 16-bit path buffers come from a fixed pool run as
 * a message queue, so each buffer taken must be released.
 */
#include "fs/fs_path.h"

#include <cstring>

#include "fs/fs_internal.h"
#include "base/machine_mem.h"
#include "mi/mi_memory.h"
#include "os/os_sync.h"

// Machine memory: the current directory and the 16-bit path pool.
QZ_MACHBSS FS_DirPos current_dir_pos;
// Text that goes with current_dir_pos. When own_id is 0, relative paths are completed from this
// text instead of from an id.
QZ_MACHBSS char current_dir_path[FS_ENTRY_LONGNAME_MAX];
QZ_MACHBSS static u16 FSiUnicodeBufferTable[FS_UNICODE_BUFFERS][FS_PATH_MAX_W];
QZ_MACHBSS static OS_MessageQueue FSiUnicodeBufferQueue;
// One queue slot per buffer, so returning every buffer once can never fill the queue beyond its
// size.
QZ_MACHBSS static OSMessage FSiUnicodeBufferQueueArray[FS_UNICODE_BUFFERS];
QZ_MACHBSS static BOOL FSiUnicodeBufferQueueInitialized;
QZ_MACHBSS static BOOL sInvalidPathLogOnce;

// Ends in zero because FSi_GetUnicodeSpanExcluding scans the set up to its terminator.
static const u16 FSiPathInvalidCharactersW[] = {':', '*', '?', '"', '<', '>', '|', 0};

// The separators written after an archive name.
constexpr char DRIVE_SEPARATOR = ':';
constexpr char PATH_SEPARATOR = '/';

namespace {

// A bounded output: an append that does not fit marks overflow.
template <class T> struct Builder {
  T *buf;
  int cap;  // terminator included
  int len = 0;
  bool overflow = false;

  // Appends all n characters or none, keeping one place for the terminator: with cap 8 and len 5,
  // two more fit and three do not. Overflow sticks, so a later short append cannot hide a missing
  // component.
  bool Put(const T *s, int n) {
    if (overflow || len + n > cap - 1) {
      overflow = true;
      return false;
    }
    for (int i = 0; i < n; i++) buf[len + i] = s[i];
    len += n;
    return true;
  }
  bool Put(T c) { return Put(&c, 1); }
  void Terminate() { buf[len] = 0; }
};

}  // namespace

// The length of a component starting at p (a two-byte character counts whole).
static int SjisComponent(const char *p) {
  const char *q = p;
  while (*q && !FSi_IsSlash((u8)*q)) q += STD_IsSjisCharacter(q) ? 2 : 1;
  return (int)(q - p);
}

// Cuts the output back to just after its previous separator.
static void SjisBackUp(Builder<char> &o) {
  int n = o.len;
  if (n > 0 && o.buf[n - 1] == PATH_SEPARATOR) n--;
  o.buf[n] = 0;
  int slash = FSi_DecrementSjisPositionToSlash(o.buf, n);
  o.len = slash >= 0 ? slash + 1 : 0;
}

// Picks the first archive of the chain the first time a path is needed. If the chain is empty the
// archive stays null, and callers must check for that.
static void CurrentDirDefault(void) {
  if (current_dir_pos.arc) return;
  current_dir_pos = {FSi_GetArchiveChain(), 0, 0, 0};
  current_dir_path[0] = 0;
}

extern "C" {

// Accepts "/x" (current archive, from its root), "name:/x" (that archive, from its root) and "x"
// (current archive and directory). Returns null for an unknown archive or a path that is too long,
// leaving both outputs untouched. out must hold FS_PATH_MAX bytes.
FS_Archive *FS_NormalizePath(const char *path, u32 *baseOut, char *out) {
  CurrentDirDefault();
  char buf[FS_PATH_MAX];
  Builder<char> o{buf, FS_PATH_MAX};
  FS_Archive *arc;
  u32 base;
  const char *p = path;
  if (FSi_IsSlash((u8)p[0])) {
    arc = current_dir_pos.arc;
    base = 0;
    p++;
  } else {
    int i = 0;
    while (p[i] && p[i] != ':' && !FSi_IsSlash((u8)p[i])) i += STD_IsSjisLeadByte((u8)p[i]) && p[i + 1] ? 2 : 1;
    if (p[i] == ':') {
      arc = FS_FindArchive(p, i);
      if (!arc) return nullptr;
      p += i + 1;
      if (FSi_IsSlash((u8)*p)) p++;
      base = 0;
    } else {
      arc = current_dir_pos.arc;
      base = current_dir_pos.own_id;
      // A nonzero base already identifies the current directory, so its text is added only for
      // base 0. With "a/b" current, "../c" becomes "a/c".
      if (out && base == 0 && current_dir_path[0]) {
        o.Put(current_dir_path, (int)std::strlen(current_dir_path));
        o.Put(PATH_SEPARATOR);
      }
    }
  }
  while (*p && !o.overflow) {
    int n = SjisComponent(p);
    const char *q = p + n;
    // Empty and "." components vanish: "x//./y/" is collected as "x/y/" and trimmed to "x/y" at
    // the end.
    if (n == 0 || (n == 1 && p[0] == '.')) {
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      SjisBackUp(o);
    } else if (o.Put(p, n) && *q) {
      o.Put(PATH_SEPARATOR);
    }
    p = *q ? q + 1 : q;
  }
  if (o.overflow || !arc) return nullptr;
  o.Terminate();
  FSi_TrimSjisTrailingSlash(buf);
  if (out) std::strcpy(out, buf);
  if (baseOut) *baseOut = base;
  return arc;
}

// Normalizes before changing any state, so a bad path leaves the current directory as it was.
BOOL FS_SetCurrentDirectory(const char *path) {
  u32 base = 0;
  char buf[FS_PATH_MAX];
  FS_Archive *arc = FS_NormalizePath(path, &base, buf);
  if (!arc) return FALSE;
  current_dir_pos = {arc, 0, 0, 0};
  std::strcpy(current_dir_path, buf);
  // Where the archive can look up paths, the directory's id replaces the 0 set above. If the
  // lookup fails, the directory remains known by its text alone.
  if (arc->vtbl && arc->vtbl->FindPath) {
    u32 id = 0;
    FSiArgFindPath a{base, buf, &id, TRUE};
    if (FSi_SendScratch(arc, FS_COMMAND_FINDPATH, &a)) {
      current_dir_pos.own_id = (u16)id;
      std::strcpy(current_dir_path, buf);
    }
  }
  return TRUE;
}

BOOL FS_ChangeDir(const char *path) { return FS_SetCurrentDirectory(path); }
const char *FS_GetCurrentDirectory(void) { return current_dir_path; }

// Normalizes into the caller's buffer and then makes room in front for the archive name: "a/b" on
// "rom" moves up by 5 bytes and becomes "rom:/a/b". The buffer must hold FS_PATH_MAX bytes.
BOOL FSi_GetFullPath(char *buffer, const char *path) {
  FS_Archive *arc = FS_NormalizePath(path, nullptr, buffer);
  if (!arc) return FALSE;
  const char *name = FS_GetArchiveName(arc);
  int nl = (int)std::strlen(name), len = (int)std::strlen(buffer);
  // The prefix must fit too.
  if (nl + 2 + len + 1 > (int)FS_PATH_MAX) {
    buffer[0] = 0;
    return FALSE;
  }
  // Source and target overlap, so this must be a move; the extra byte carries the terminator
  // along.
  STD_MoveMemory(buffer + nl + 2, buffer, (u32)len + 1);
  std::memcpy(buffer, name, (size_t)nl);
  buffer[nl] = DRIVE_SEPARATOR;
  buffer[nl + 1] = PATH_SEPARATOR;
  return TRUE;
}

// Unlike the byte version, it writes the archive name into the output and keeps a trailing
// separator. Archives that do not report the Unicode capability give null.
FS_Archive *FSi_NormalizePathWtoW(const u16 *path, u32 *baseOut, u16 *out) {
  int prefix = -1;
  // Looks for the colon in the first 16 units, so a prefix has at most 15 characters and fits the
  // name array below.
  for (int i = 0; i < 16; i++) {
    u16 c = path[i];
    if (c == 0 || FSi_IsUnicodeSlash(c)) break;
    if (c == ':') {
      prefix = i;
      break;
    }
  }
  FS_Archive *arc;
  u32 base = 0;
  if (prefix >= 0) {
    char name[16];
    for (int k = 0; k < prefix; k++) name[k] = (char)path[k];
    arc = FS_FindArchive(name, prefix);
  } else {
    // An empty path resolves to the current archive and its directory id, which spares a second
    // copy of that logic.
    arc = FS_NormalizePath("", &base, nullptr);
  }
  if (!arc) return nullptr;
  u32 caps = 0;
  if (arc->vtbl && arc->vtbl->GetArchiveCaps) arc->vtbl->GetArchiveCaps(arc, &caps);
  if (!(caps & FS_ARCHIVE_CAPS_UNICODE)) return nullptr;

  u16 buf[FS_PATH_MAX_W];
  Builder<u16> o{buf, FS_PATH_MAX_W};
  const char *name = FS_GetArchiveName(arc);
  for (int k = 0; name[k] && k < (int)FS_ARCHIVE_NAME_LONG_MAX; k++) o.Put((u16)(u8)name[k]);
  o.Put((u16)DRIVE_SEPARATOR);
  const u16 *p = path;
  if (prefix >= 0) {
    p += prefix + 1;
    if (FSi_IsUnicodeSlash(*p)) p++;
  } else if (FSi_IsUnicodeSlash(*p)) {
    p++;
  } else {
    o.Put((u16)PATH_SEPARATOR);
    BOOL over = FALSE;
    if (!o.overflow) o.len += FSi_CopySafeUnicodeString(buf + o.len, o.cap - o.len, current_dir_path,
                                                        (int)FS_PATH_MAX, 1, &over);
    if (over) o.overflow = true;
  }
  o.Put((u16)PATH_SEPARATOR);
  while (*p && !o.overflow) {
    const u16 *q = p;
    while (*q && !FSi_IsUnicodeSlash(*q)) q++;
    int n = (int)(q - p);
    if (n == 0 || (n == 1 && p[0] == '.')) {
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      // Stops at the root: in "rom:/" the unit before the last is the colon, so nothing is
      // removed. "rom:/a/" is cut back to "rom:/".
      if (o.len > 2 && buf[o.len - 2] != ':') {
        int m = o.len;
        if (buf[m - 1] == PATH_SEPARATOR) m--;
        buf[m] = 0;
        int slash = FSi_DecrementUnicodePositionToSlash(buf, m);
        o.len = slash >= 0 ? slash + 1 : 0;
      }
    } else if (o.Put(p, n) && *q) {
      o.Put((u16)PATH_SEPARATOR);
    }
    p = *q ? q + 1 : q;
  }
  if (o.overflow) return nullptr;
  o.Terminate();
  if (out) std::memcpy(out, buf, ((size_t)o.len + 1) * sizeof(u16));
  if (baseOut) *baseOut = base;
  return arc;
}

// Copies at most dstSize - 1 characters and terminates: "abcde" into 4 bytes gives "abc". overflow
// is set on truncation but never cleared, so the caller starts it at FALSE. A dstSize of 0 or less
// writes nothing.
int FSi_CopySafeString(char *dst, int dstSize, const char *src, int srcLength, BOOL *overflow) {
  if (dstSize <= 0) return 0;
  int i = 0;
  while (i < dstSize - 1 && i < srcLength && src[i]) {
    dst[i] = src[i];
    i++;
  }
  if (overflow && i == dstSize - 1 && i < srcLength && src[i]) *overflow = TRUE;
  dst[i] = 0;
  return i;
}

// srcKind 1 converts Shift-JIS, 0 widens single bytes and any other value copies 16-bit units.
int FSi_CopySafeUnicodeString(u16 *dst, int dstSize, const void *src, int srcLength, int srcKind, BOOL *overflow) {
  if (dstSize <= 0) return 0;
  int i = 0;
  if (srcKind == 1) {
    int dl = dstSize - 1, sl = srcLength;
    STD_ConvertStringSjisToUnicode(dst, &dl, (const char *)src, &sl, nullptr);
    // After the conversion sl holds the bytes consumed; text remaining there means the target was
    // too small.
    if (overflow && sl < srcLength && ((const char *)src)[sl]) *overflow = TRUE;
    i = dl;
  } else {
    auto at = [&](int k) -> u16 { return srcKind == 0 ? (u16)((const u8 *)src)[k] : ((const u16 *)src)[k]; };
    while (i < dstSize - 1 && i < srcLength && at(i)) {
      dst[i] = at(i);
      i++;
    }
    if (overflow && i == dstSize - 1 && i < srcLength && at(i)) *overflow = TRUE;
  }
  dst[i] = 0;
  return i;
}

// The first call fills the queue with the buffers. When all are in use the caller blocks until one
// is released. With a null string the buffer keeps whatever its last user left.
u16 *FSi_GetUnicodeBuffer(const char *sjis) {
  if (!FSiUnicodeBufferQueueInitialized) {
    FSiUnicodeBufferQueueInitialized = TRUE;
    OS_InitMessageQueue(&FSiUnicodeBufferQueue, FSiUnicodeBufferQueueArray, FS_UNICODE_BUFFERS);
    for (u16 *b : FSiUnicodeBufferTable) OS_SendMessage(&FSiUnicodeBufferQueue, b, OS_MESSAGE_NOBLOCK);
  }
  OSMessage m = nullptr;
  OS_ReceiveMessage(&FSiUnicodeBufferQueue, &m, OS_MESSAGE_BLOCK);
  u16 *buf = (u16 *)m;
  if (sjis) {
    int dl = FS_PATH_MAX_W - 1;
    STD_ConvertStringSjisToUnicode(buf, &dl, sjis, nullptr, nullptr);
    buf[dl] = 0;
  }
  return buf;
}

// Null is ignored. Pass only pointers from FSi_GetUnicodeBuffer, once each: a second release would
// let two users get the same buffer.
void FSi_ReleaseUnicodeBuffer(const void *buffer) {
  if (buffer) OS_SendMessage(&FSiUnicodeBufferQueue, (OSMessage)buffer, OS_MESSAGE_BLOCK);
}

// The caller owns the result and returns it with FSi_ReleaseUnicodeBuffer.
u16 *FSi_AllocUnicodeFullPath(const FS_Archive *arc, const char *path) {
  u16 *buf = FSi_GetUnicodeBuffer(nullptr);
  const int room = FS_PATH_MAX_W - 1;
  // Leaves three units after the name for the colon, the slash and the terminator, so rest below
  // cannot go negative.
  int n = FS_PATH_MAX_W - 3;
  STD_ConvertStringSjisToUnicode(buf, &n, FS_GetArchiveName(arc), nullptr, nullptr);
  buf[n++] = (u16)DRIVE_SEPARATOR;
  buf[n++] = (u16)PATH_SEPARATOR;
  int rest = room - n;
  STD_ConvertStringSjisToUnicode(buf + n, &rest, path, nullptr, nullptr);
  n += rest;
  // Drops one trailing separator, so an empty path on "rom" gives "rom:" without the slash.
  if (n > 0 && FSi_IsUnicodeSlash(buf[n - 1])) n--;
  buf[n] = 0;
  return buf;
}

// Checks what follows the first colon; a path without a colon is not judged. One pair of angle
// brackets may enclose the whole rest: "rom:/<ab>" passes, while "rom:/<ab" and "rom:/a<b" do not.
BOOL FSi_UsingInvalidCharacterW(const u16 *path) {
  if (!FSiPathInvalidCharactersW[0]) return FALSE;
  const u16 *p = path;
  while (*p && *p != ':') p++;
  if (!*p) return FALSE;
  p++;
  if (*p == '/') p++;
  bool bracket = false, closed = false;
  if (*p == '<') {
    bracket = true;
    p++;
  }
  BOOL invalid = FALSE;
  for (; *p; p++) {
    if (bracket && *p == '>' && p[1] == 0) {
      closed = true;
      break;
    }
    // A span of 0 means that the character at p is itself in the set.
    if (FSi_GetUnicodeSpanExcluding(p, FSiPathInvalidCharactersW) == 0) {
      invalid = TRUE;
      break;
    }
  }
  if (bracket && !closed) invalid = TRUE;
  if (invalid) sInvalidPathLogOnce = TRUE;
  return invalid;
}

int FSi_ConvertStringSjisToUnicode(u16 *dst, int *dstLength, const char *src, int *srcLength,
                                   STD_ConvertUnicodeCallback fallback) {
  return STD_ConvertStringSjisToUnicode(dst, dstLength, src, srcLength, fallback);
}

int FSi_ConvertStringUnicodeToSjis(char *dst, int *dstLength, const u16 *src, int *srcLength,
                                   STD_ConvertSjisCallback fallback) {
  return STD_ConvertStringUnicodeToSjis(dst, dstLength, src, srcLength, fallback);
}

// i must be at the start of a character, or a trail byte may be taken for a lead byte.
int FSi_IncrementSjisPosition(const char *text, int i) { return i + (STD_IsSjisLeadByte((u8)text[i]) ? 2 : 1); }

// Counts the lead bytes directly before the previous byte; an odd count makes that byte the second
// half of a character. For 0x41 0x95 0x5C and i = 3 the count is 1 and the result 1. For 0x95 0x95
// 0x41 it is 2, so the result is 2. i = 0 gives -1.
int FSi_DecrementSjisPosition(const char *text, int i) {
  int j = i - 1, leads = 0;
  for (int k = j; k > 0 && STD_IsSjisLeadByte((u8)text[k - 1]); k--) leads++;
  return j - (leads & 1);
}

int FSi_IncrementSjisPositionToSlash(const char *text, int i) {
  while (text[i] && !FSi_IsSlash((u8)text[i])) i += STD_IsSjisLeadByte((u8)text[i]) && text[i + 1] ? 2 : 1;
  return i;
}

// Searches strictly before i and returns -1 when no separator is there.
int FSi_DecrementSjisPositionToSlash(const char *text, int i) {
  for (;;) {
    i = FSi_DecrementSjisPosition(text, i);
    if (i < 0) return -1;
    if (FSi_IsSlash((u8)text[i])) return i;
  }
}

int FSi_TrimSjisTrailingSlash(char *text) {
  int n = (int)std::strlen(text);
  if (n > 0) {
    int last = FSi_DecrementSjisPosition(text, n);
    // last equals n - 1 only for a one-byte character, so a Shift-JIS character ending in the
    // backslash byte is kept whole. One separator at most is removed.
    if (last == n - 1 && FSi_IsSlash((u8)text[last])) text[--n] = 0;
  }
  return n;
}

BOOL FSi_IsSlash(u32 c) { return c == '/' || c == '\\'; }

int FSi_DecrementUnicodePosition(const u16 *text, int i) {
  int j = i - 1;
  // A low surrogate preceded by a high one counts as a single character, so the step is two units.
  if (j > 0 && text[j - 1] >= 0xD800 && text[j - 1] <= 0xDBFF && text[j] >= 0xDC00 && text[j] <= 0xDFFF) return j - 1;
  return j;
}

int FSi_DecrementUnicodePositionToSlash(const u16 *text, int i) {
  for (;;) {
    i = FSi_DecrementUnicodePosition(text, i);
    if (i < 0) return -1;
    if (FSi_IsUnicodeSlash(text[i])) return i;
  }
}

BOOL FSi_IsUnicodeSlash(u32 c) { return c == '/' || c == '\\'; }

// Returns the index of the first unit found in the set, or the full length of the text when there
// is none.
int FSi_GetUnicodeSpanExcluding(const u16 *text, const u16 *set) {
  int n = 0;
  for (; text[n]; n++) {
    for (const u16 *s = set; *s; s++)
      if (*s == text[n]) return n;
  }
  return n;
}

// MI_CpuMove takes the source first, hence the swapped arguments. FSi_GetFullPath relies on
// overlapping ranges being moved correctly.
void *STD_MoveMemory(void *dst, const void *src, u32 length) {
  MI_CpuMove(src, dst, length);
  return dst;
}

}  // extern "C"
