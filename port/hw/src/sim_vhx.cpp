// ROM image extraction into the game folder's full layout. Every range taken
// from the image is checked against it, and no name from the image can leave
// the output folder.
#include "hw/sim_vhx.h"

#include "hw/sim_romtree.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Flushed line by line, so progress shows at once even when stdout is a pipe.
static void Log(const char *tag, const std::string &text) {
  std::fputs(tag, stdout);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
static void Info(const std::string &text) { Log("[I]  ", text); }
static void Warn(const std::string &text) { Log("[W]  ", text); }
static void Error(const std::string &text) { Log("[E]  ", text); }

static std::string Hex(u64 v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%" PRIX64, v);
  return b;
}

// Quotes and backslashes are escaped along with unprintable bytes, so the shown text can be read
// back without ambiguity and no control byte reaches the terminal. A name of a, quote, newline is
// shown as "a\x22\x0A".
std::string SIM_VHXShownName(std::string_view name) {
  std::string s = "\"";
  for (unsigned char c : name) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      s += (char)c;
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      s += b;
    }
  }
  return s + "\"";
}

// A machine dump: "dump<resets>_<vblank>_<range>.bin", or its temporary name.
static bool DumpName(std::string_view name) {
  if (name.ends_with(".tmp")) name.remove_suffix(4);
  if (!name.starts_with("dump") || !name.ends_with(".bin")) return false;
  // Both affixes are present and can't overlap, so the size is at least 8 and the subtraction
  // doesn't wrap. "dump12_340_main.bin" becomes "12_340_main", and the two passes below strip
  // "12_" and "340_". What is left, "main", may be anything but empty.
  name = name.substr(4, name.size() - 8);
  for (int part = 0; part < 2; part++) {
    size_t k = 0;
    while (k < name.size() && name[k] >= '0' && name[k] <= '9') k++;
    if (k == 0 || k == name.size() || name[k] != '_') return false;
    name.remove_prefix(k + 1);
  }
  return !name.empty();
}

// Two sets of rules. Names that could act as a path are refused at each depth; names that would
// clash with the host's own files are refused only at depth 0, because those files lie directly in
// the folder.
bool SIM_VHXEntryNameOk(std::string_view name, int depth, std::string_view folderName) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == 0) return false;
  if (depth > 0) return true;
  // Every file the host writes into a game or working folder (in a
  // QZPORT_DIR folder they are one), and the temporary names they are
  // written through.
  static const char *const kOwn[] = {"save.bin",    "backups",        "header.bin",   ".qzport-extracted",
                                     "cover.jpg",   "cover.txt",      "artwork.jpg",  "import.tmp",
                                     "cover.download", "sim_config.ini", "launcher.ini", "DbgLog.txt",
                                     ".qzport-extracting"};
  // Both forms are compared: "save.bin.tmp" matches once its suffix is gone, while "import.tmp" is
  // itself in the list and matches only as a whole.
  std::string_view base = name;
  if (base.ends_with(".tmp")) base.remove_suffix(4);
  for (const char *own : kOwn)
    if (name == own || base == own) return false;
  if (DumpName(name)) return false;
  // The game folder's ROM copy is named after the folder.
  return !(!folderName.empty() && name.size() == folderName.size() + 4 && name.starts_with(folderName) &&
           name.ends_with(".vhx"));
}

// Little-endian words of the image, at offsets rounded down to 4; false when
// the word lies outside.
static bool Word(const std::vector<u8> &img, u64 offset, u32 *out) {
  // A field at 0x4A is thus read from 0x48. The offset is 64 bits wide so that sums of 32-bit
  // header values don't wrap before the check.
  offset &= ~u64(3);
  if (offset + 4 > img.size()) return false;
  const u8 *p = img.data() + offset;
  *out = (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
  return true;
}

// A word outside the image reads as 0 and isn't reported here. An image that short then fails at
// the header.bin piece, which needs 0x4000 bytes, unless that file already exists.
static u32 HeaderWord(const std::vector<u8> &img, u32 offset) {
  u32 v = 0;
  Word(img, offset, &v);
  return v;
}

// Subtracts instead of adding, so a huge length can't wrap past the check. In an image of 100
// bytes, start 90 takes a length of 10 but not 11; start 100 with length 0 passes.
static bool InImage(const std::vector<u8> &img, u64 start, u64 length) {
  return start <= img.size() && length <= img.size() - start;
}

static void RangeError(const std::string &what, u64 start, u64 end, size_t size) {
  Error(what + ": bytes " + Hex(start) + "-" + Hex(end) + " lie outside the image (" + Hex(size) + " bytes)");
}

// Looks at the link itself, not its target, so a dangling link counts as existing and is left
// alone, as CreateWith would also refuse it.
static bool Exists(const fs::path &p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Creates `path` (never over anything) with `n` bytes; a file that can't be
// written whole is deleted. 0, -1 when it can't be created, -2 when the
// write or the close failed.
static int CreateWith(const fs::path &path, const u8 *data, size_t n) {
  // O_EXCL makes the check and the creation one step: an existing file or link at this path makes
  // the open fail.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  bool ok = true;
  while (n && ok) {
    // A write may take only part of the data, so the loop goes on from where it stopped. An
    // interrupted call is retried; a result of 0 counts as failure, which keeps the loop from
    // spinning.
    ssize_t k = write(fd, data, n);
    if (k < 0 && errno == EINTR) continue;
    ok = k > 0;
    if (ok) data += k, n -= (size_t)k;
  }
  // close stands first so that it runs even after a failed write. It can also be the first to
  // report an error of an earlier write.
  ok = close(fd) == 0 && ok;
  if (ok) return 0;
  // A rerun skips files that exist, so a partial file left here would be taken for a finished one.
  unlink(path.c_str());
  return -2;
}

namespace {

// The data tree's writer: each entry is written as the walk reaches it.
struct TreeWriter {
  // Borrowed: the image must stay in place until the walk has returned.
  const std::vector<u8> *image;
  fs::path root;
  u32 fatOffset;
  int errors = 0;  // allocation ranges outside the image
};

// Joining an empty path would add a trailing slash to the root in the messages.
fs::path Under(const fs::path &root, std::string_view rel) { return rel.empty() ? root : root / rel; }

// Called by SIM_RomTreeWalk for each event. It returns 0 in all cases, so one bad entry doesn't
// stop the rest of the tree from being written. The walk counts the entries it leaves out itself;
// only ranges checked here go into `errors`, and SIM_VHXExtract adds the two. A file or folder
// that can't be created ends the process instead.
int WriteEntry(void *ctx, const SIM_RomTreeEntry &e) {
  TreeWriter &t = *(TreeWriter *)ctx;
  const std::vector<u8> &image = *t.image;
  switch (e.event) {
    case SIM_ROMTREE_FILE: {
      const fs::path path = t.root / e.path;
      if (Exists(path)) {
        Warn("File " + path.string() + " already exists");
        return 0;
      }
      // The order is tested first because the unsigned difference would wrap. `end` is exclusive,
      // so equal values give an empty file.
      if (e.end < e.start || !InImage(image, e.start, e.end - e.start)) {
        RangeError(path.string(), e.start, e.end, image.size());
        t.errors++;
        return 0;
      }
      if (CreateWith(path, image.data() + e.start, e.end - e.start) != 0) {
        Error("Failed to create file " + path.string());
        std::exit(-1);
      }
      return 0;
    }
    case SIM_ROMTREE_DIR: {
      const fs::path path = t.root / e.path;
      std::error_code ec;
      // Returning 0 lets the walk enter the folder, so a rerun fills in files missing inside it.
      if (fs::is_directory(path, ec)) {
        Warn("Directory " + path.string() + " already exists");
        return 0;
      }
      // create_directory reports trouble in two ways, by returning false or by throwing, and both
      // end the run.
      try {
        if (!fs::create_directory(path)) {
          Error("Failed to create directory " + path.string());
          std::exit(-1);
        }
      } catch (const fs::filesystem_error &err) {
        Error(err.what());
        std::exit(-1);
      }
      return 0;
    }
    case SIM_ROMTREE_DIR_END: return 0;
    case SIM_ROMTREE_BAD_NAME:
      // The walk doesn't enter a directory it refuses, so its whole subtree is missing from the
      // output, and the message says so.
      if (e.isDir)
        Error("Skipping the directory " + SIM_VHXShownName(e.name) + " in " + Under(t.root, e.dir).string() +
              " and everything in it: not a name this folder can take");
      else
        Error("Skipping the file " + SIM_VHXShownName(e.name) + " in " + Under(t.root, e.dir).string() +
              ": not a name this folder can take");
      return 0;
    case SIM_ROMTREE_TOO_LONG:
      // One character of the limit is taken by the terminating zero of the walk's path buffer.
      Error("Skipping " + SIM_VHXShownName(e.name) + " in " + Under(t.root, e.dir).string() + ": its path is over " +
            std::to_string(SIM_ROMTREE_PATH_MAX - 1) + " characters");
      return 0;
    case SIM_ROMTREE_NO_ALLOCATION: {
      // The event carries no offsets, so the place is worked out again for the message: 8 bytes
      // per file id, so id 3 sits 24 bytes into the table.
      const u64 entry = (u64)t.fatOffset + (u64)e.id * 8;
      RangeError("The allocation entry of " + (t.root / e.path).string(), entry, entry + 8, image.size());
      return 0;
    }
    case SIM_ROMTREE_DIR_OUTSIDE:
      Error("The file-name table's entry or list of directory " + Hex(e.id) + " lies outside the table");
      return 0;
    case SIM_ROMTREE_LIST_CUT:
      Error("An entry of directory " + Hex(e.id) + " runs past the file-name table's end");
      return 0;
    case SIM_ROMTREE_RESERVED: Warn("FNT identifier 0x80 detected (reserved), skipping dir node"); return 0;
    case SIM_ROMTREE_DIR_AGAIN:
      Warn("Directory " + Hex(e.id) + " (" + SIM_VHXShownName(e.name) + ") is listed again, skipping it");
      return 0;
    case SIM_ROMTREE_FILE_AGAIN:
      Warn("File " + (t.root / e.path).string() + " has the id " + Hex(e.id) +
           " of a file already written, skipping it");
      return 0;
  }
  return 0;
}

}  // namespace

// The caller reads the version from the banner itself. An unknown one isn't an error: it gets the
// length of version 1.
static size_t BannerSize(u32 version) {
  switch (version) {
    case 1: return 0x840;
    case 2: return 0x940;
    case 3: return 0xA40;
    case 0x103: return 0x23C0;
    default:
      Warn("Invalid Icon / Title ID, defaulting to 0x840");
      return 0x840;
  }
}

// Step result: 0 written or already there, -1 failed (logged).
static int Piece(const std::vector<u8> &image, const fs::path &path, const char *text, u64 start, u64 length) {
  // Comes before the range check, so a file already on disk passes even when the header's range
  // for it is bad.
  if (Exists(path)) {
    Warn("File " + path.string() + " already exists");
    return 0;
  }
  Info(text + path.string());
  if (!InImage(image, start, length)) {
    RangeError(path.filename().string(), start, start + length, image.size());
    return -1;
  }
  // A length of 0 passes the range check and creates an empty file, as for an image with no ARM7
  // overlay table.
  int r = CreateWith(path, image.data() + start, length);
  if (r == -1) Error("Failed to open file " + path.string());
  if (r == -2) Error("Failed to write file " + path.string());
  return r ? -1 : 0;
}

// Each 32-byte row holds the overlay id at 0 and its file id at 0x18. The file id picks an
// allocation entry, whose start and end give the bytes to write. The first bad row stops the step,
// and files written before it stay.
static int Overlays(const std::vector<u8> &image, const fs::path &folder, const char *prefix, const char *what,
                    u32 tableOffset, u32 tableSize, u32 fatOffset) {
  // A remainder is ignored: a table of 70 bytes has two rows.
  for (u32 k = 0; tableSize >= 32 && k < tableSize / 32; k++) {
    const u64 row = (u64)tableOffset + 32 * (u64)k;
    u32 id = 0, fileId = 0, start = 0, end = 0;
    if (!Word(image, row, &id) || !Word(image, row + 0x18, &fileId)) {
      RangeError(std::string(what) + " table entry " + std::to_string(k), row, row + 32, image.size());
      return -1;
    }
    // Only the low 16 bits count as the file id. With the allocation table at 0x1000, id 5 has its
    // entry at 0x1028.
    const u64 entry = (u64)fatOffset + (u64)(fileId & 0xFFFF) * 8;
    const fs::path path = folder / (std::string(prefix) + "_" + std::to_string(id) + ".bin");
    // Besides reruns, this catches two rows with the same overlay id: the first one wins.
    if (Exists(path)) {
      Warn(std::string(what) + " " + path.string() + " already exists");
      continue;
    }
    if (!Word(image, entry, &start) || !Word(image, entry + 4, &end)) {
      // Shows the rounded offset, since that is where Word really looked.
      RangeError("The allocation entry of " + path.filename().string(), entry & ~u64(3), (entry & ~u64(3)) + 8,
                 image.size());
      return -1;
    }
    if (end < start || !InImage(image, start, end - start)) {
      RangeError(path.filename().string(), start, end, image.size());
      return -1;
    }
    int r = CreateWith(path, image.data() + start, end - start);
    if (r) {
      Error((r == -1 ? "Failed to open file " : "Failed to write file ") + path.string());
      return -1;
    }
  }
  return 0;
}

// Extracts into the current working directory, so the caller must change to the output folder
// first, and a relative romPath is resolved from there too. The order is: load the image, make the
// folders, write the fixed pieces, then the overlays, then the data tree. A failure is logged and
// returns -1 with the files written so far left in place; a second run skips those and goes on
// with the missing ones.
s32 SIM_VHXExtract(std::string romPath) {
  // 1. Paths: the data tree's root is the output folder itself.
  std::error_code ec;
  const fs::path input(romPath);
  const fs::path out = fs::current_path(ec);
  if (ec) {
    Error("The working directory can't be read: " + ec.message());
    return -1;
  }
  // With the data tree in the same folder as the pieces, an image file named "arm9.bin" would meet
  // the extracted binary. The pieces are written first, so WriteEntry finds that name taken and
  // skips it with a warning.
  const fs::path ovl9 = out / "overlay9", ovl7 = out / "overlay7", dataRoot = out;

  // 2. The input.
  if (!fs::is_regular_file(input, ec)) {
    Error("VHX input file " + input.string() + " is not a valid file");
    return -1;
  }
  const uintmax_t size = fs::file_size(input, ec);
  if (ec) {
    Error("VHX input file " + input.string() + " is not a valid file");
    return -1;
  }
  // Checked before the allocation below, which takes the full size at once.
  if (size > 0x40000000) {
    Error("VHX input file " + input.string() + " is larger than 1GB");
    return -1;
  }

  // 3.
  if (fs::is_directory(out, ec))
    Warn("Filesystem output path " + out.string() + " already exists, extracting missing files");

  // 4, 5. One read of the whole image; a short read is an error.
  FILE *f = std::fopen(input.c_str(), "rb");
  if (!f) {
    Error("Failed to open file " + input.string());
    return -1;
  }
  if (std::ferror(f)) {
    Error("Input file invalid, reached EOF");
    std::fclose(f);
    return -1;
  }
  std::vector<u8> image;
  try {
    // A failed allocation becomes a logged error, and the file is closed before leaving.
    image.resize((size_t)size);
  } catch (const std::bad_alloc &) {
    Error("Not enough memory to read VHX file " + input.string() + " (" + std::to_string(size) + " bytes)");
    std::fclose(f);
    return -1;
  }
  Info("Reading VHX file " + input.string());
  // An empty vector may have no data pointer, so fread isn't called for an empty file. A file that
  // shrank since its size was taken is caught by the comparison below.
  const size_t got = size ? std::fread(image.data(), 1, (size_t)size, f) : 0;
  std::fclose(f);
  if (got != size) {
    Error("Failed to read VHX file " + input.string() + ": " + std::to_string(got) + " of " + std::to_string(size) +
          " bytes read");
    return -1;
  }

  // 6. Header fields (0 where the image is too short to hold them).
  const u32 arm9Off = HeaderWord(image, 0x20), arm9Size = HeaderWord(image, 0x2C);
  const u32 arm7Off = HeaderWord(image, 0x30), arm7Size = HeaderWord(image, 0x3C);
  const u32 fntOff = HeaderWord(image, 0x40), fntSize = HeaderWord(image, 0x44);
  const u32 fatOff = HeaderWord(image, 0x48), fatSize = HeaderWord(image, 0x4C);
  const u32 ovt9Off = HeaderWord(image, 0x50), ovt9Size = HeaderWord(image, 0x54);
  const u32 ovt7Off = HeaderWord(image, 0x58), ovt7Size = HeaderWord(image, 0x5C);
  // usedSize serves as an offset: the signature is the 0x88 bytes that start there.
  const u32 bannerOff = HeaderWord(image, 0x68), usedSize = HeaderWord(image, 0x80);

  // 7. Folders.
  Info("Creating directories");
  // The output folder comes before the overlay folders because create_directory makes one level
  // only.
  for (const fs::path &dir : {out, ovl9, ovl7, dataRoot}) {
    if (fs::is_directory(dir, ec)) continue;
    try {
      if (!fs::create_directory(dir)) {
        Error("Failed to create directory " + dir.string());
        return -1;
      }
    } catch (const fs::filesystem_error &e) {
      Error(e.what());
      return -1;
    }
  }

  // 8. The pieces, in order.
  if (Piece(image, out / "header.bin", "Extracting ROM header ", 0, 0x4000) ||
      Piece(image, out / "arm9.bin", "Extracting ARM9 binary ", arm9Off, arm9Size) ||
      Piece(image, out / "arm7.bin", "Extracting ARM7 binary ", arm7Off, arm7Size) ||
      Piece(image, out / "arm9ovt.bin", "Extracting ARM9 Overlay Table ", ovt9Off, ovt9Size) ||
      Piece(image, out / "arm7ovt.bin", "Extracting ARM7 Overlay Table ", ovt7Off, ovt7Size))
    return -1;
  // Doesn't go through Piece, because the length isn't in the header but depends on the version
  // stored in the banner.
  const fs::path banner = out / "banner.bin";
  if (Exists(banner)) {
    Warn("File " + banner.string() + " already exists");
  } else {
    Info("Extracting Icon / Title " + banner.string());
    size_t length = 0;
    // The length stays 0 here, so an empty banner.bin is created and the next run finds it in
    // place.
    if (bannerOff == 0) {
      Info("No Icon / Title found");
    } else if (!InImage(image, bannerOff, 2)) {
      RangeError("banner.bin", bannerOff, (u64)bannerOff + 2, image.size());
      return -1;
    } else {
      // The check above covers exactly these two bytes. Little-endian 03 01 gives version 0x103
      // and a length of 0x23C0.
      length = BannerSize((u32)image[bannerOff] | (u32)image[bannerOff + 1] << 8);
    }
    if (!InImage(image, bannerOff, length)) {
      RangeError("banner.bin", bannerOff, (u64)bannerOff + length, image.size());
      return -1;
    }
    int r = CreateWith(banner, image.data() + bannerOff, length);
    if (r) {
      Error((r == -1 ? "Failed to open file " : "Failed to write file ") + banner.string());
      return -1;
    }
  }
  if (Piece(image, out / "fnt.bin", "Extracting File Name Table ", fntOff, fntSize) ||
      Piece(image, out / "fat.bin", "Extracting File Allocation Table ", fatOff, fatSize) ||
      Piece(image, out / "rsasig.bin", "Extracting RSA signature ", usedSize, 0x88))
    return -1;

  // 9, 10.
  Info("Extracting ARM9 Overlays");
  // Reads the table from the image, not from arm9ovt.bin, so an older copy of that file on disk
  // has no influence.
  if (Overlays(image, ovl9, "overlay9", "ARM9 Overlay", ovt9Off, ovt9Size, fatOff)) return -1;
  Info("Extracting ARM7 Overlays");
  if (Overlays(image, ovl7, "overlay7", "ARM7 Overlay", ovt7Off, ovt7Size, fatOff)) return -1;

  // 11. The data tree.
  Info("Extracting Data files");
  // The earlier fnt.bin piece can't stand in for this check: it is skipped when the file already
  // exists.
  if (!InImage(image, fntOff, fntSize)) {
    RangeError("The file-name table", fntOff, (u64)fntOff + fntSize, image.size());
    return -1;
  }
  const SIM_RomTreeMemory memory{image.data(), image.size()};
  // The source keeps a pointer to `memory`, which therefore has to outlive the walk.
  const SIM_RomTreeSource source = SIM_RomTreeInMemory(&memory, fntOff, fntSize, fatOff);
  TreeWriter writer{&image, dataRoot, fatOff};
  // The folder's name is passed so that a root entry named like the folder's own ROM copy is
  // refused. The walk gives a negative result only if the visitor does, and WriteEntry doesn't, so
  // this is a plain count.
  const int leftOut = SIM_RomTreeWalk(source, SIM_FolderName(dataRoot.c_str()), WriteEntry, &writer);
  const int errors = leftOut + writer.errors;
  // The result is -1 although the rest of the tree has been written, so the caller can tell an
  // incomplete folder from a full one.
  if (errors) {
    Error(std::to_string(errors) + " entries of the data tree were left out");
    return -1;
  }
  Info("Done");
  return 0;
}
