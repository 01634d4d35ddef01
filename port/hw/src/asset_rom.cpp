// The ROM reader and the console's backward LZ.
#include "hw/asset_rom.h"

#include <cstdlib>
#include <cstring>
#include <sys/types.h>

// Loads the modules of a ROM image on demand and keeps them in reader slots until the reader is
// closed. Module picks a loader by module number; the loaders take offsets, sizes and load
// addresses from the header copy that QzRom_Open read or from tables it points to, check the
// ranges against the file size and fetch the bytes with ReadAt. Packed modules then go through
// QzAsset_Unblz. QzRom_Open must succeed before Module can return anything, and the pointers
// Module hands out end with QzRom_Close.
static u32 Get32(const u8 *p) {
  return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

static u32 HeaderWord(const QzRomReader *r, int offset) { return Get32(r->header + offset); }

// True when [offset, offset + size) lies inside the image.
static bool InFile(const QzRomReader *r, u64 offset, u64 size) {
  // Comparing size with what is left after offset avoids forming offset + size, which could wrap;
  // the first test keeps the subtraction from going below zero.
  return offset <= r->fileSize && size <= r->fileSize - offset;
}

bool QzRom_Open(QzRomReader *r, const char *path) {
  // The file pointer is set only once every check has passed, so after a failed open Module
  // returns null and QzRom_Close has nothing to free.
  memset(r, 0, sizeof *r);
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  if (fread(r->header, 1, QZROM_HEADER, f) != QZROM_HEADER || fseeko(f, 0, SEEK_END) != 0) {
    fclose(f);
    return false;
  }
  off_t end = ftello(f);
  if (end < QZROM_HEADER) {
    fclose(f);
    return false;
  }
  r->file = f;
  r->fileSize = (u64)end;
  return true;
}

void QzRom_Close(QzRomReader *r) {
  for (QzRomModule &m : r->mod) free(m.bytes);
  if (r->file) fclose(r->file);
  memset(r, 0, sizeof *r);
}

u8 *ReadAt(FILE *file, u64 offset, u32 size) {
  if (offset > (u64)INT64_MAX || fseeko(file, (off_t)offset, SEEK_SET) != 0) return nullptr;
  u8 *buf = (u8 *)malloc(size ? size : 1);
  if (!buf) return nullptr;
  if (size && fread(buf, 1, size, file) != size) {
    free(buf);
    return nullptr;
  }
  return buf;
}

// The largest output a block can produce: a flag byte and eight 2-byte
// references give 144 bytes from 17, so 9 per input byte bounds every valid
// block. A larger claim is corrupt and would only cost a huge allocation.
enum { BLZ_MAX_RATIO = 9 };

u8 *QzAsset_Unblz(const u8 *data, u32 size, u32 *outSize) {
  if (!data || size <= 7) return nullptr;
  u32 extra = Get32(data + size - 4);
  if (extra == 0) {
    u8 *copy = (u8 *)malloc(size);
    if (!copy) return nullptr;
    memcpy(copy, data, size);
    if (outSize) *outSize = size;
    return copy;
  }
  u32 hdr = data[size - 5];
  // The block ends in a footer: three bytes of packed length (footer included), one byte of footer
  // length, then the growth in four bytes. What lies before the packed part is copied as it
  // stands.
  u32 cl = Get32(data + size - 8) & 0xFFFFFF;
  if (hdr < 8 || hdr > 11 || cl < hdr || cl > size) return nullptr;
  u64 total64 = (u64)size + extra;
  // The packed part grows to cl + extra bytes. With cl 25 and hdr 8 there are 17 payload bytes, so
  // at most 153 bytes may come out and extra may be at most 128.
  if (total64 > 0xFFFFFFFFu || (u64)cl + extra > (u64)(cl - hdr) * BLZ_MAX_RATIO) return nullptr;
  const u32 total = (u32)total64;
  const u32 head = size - cl;

  // Bytes a truncated block leaves out stay zero.
  u8 *out = (u8 *)calloc(total, 1);
  if (!out) return nullptr;
  memcpy(out, data, head);

  const u8 *const lo = data + head;  // the first compressed byte
  // Decoding runs downward from the ends of both buffers, so a reference points up, at output
  // already written.
  const u8 *src = data + size - hdr; // one past the last
  u8 *const outLo = out + head;
  u8 *dst = out + total;
  const u8 *const outEnd = out + total;

  while (dst > outLo) {
    // Fast path: a whole group (at most 17 input bytes, 144 output bytes)
    // fits, so only the reference bound needs checking per item.
    if (src - lo >= 17 && dst - outLo >= 144) {
      u32 flags = *--src;
      for (int bit = 0; bit < 8; bit++, flags <<= 1) {
        if (!(flags & 0x80)) {
          *--dst = *--src;
          continue;
        }
        u32 b1 = *--src, b2 = *--src;
        u32 len = (b1 >> 4) + 3;
        // Bytes 0x21, 0x05 give length 2 + 3 = 5 and distance 0x105 + 3 = 264. A distance beyond
        // the output written so far would read past the buffer's end, so it fails the block.
        u32 dist = ((b1 & 0x0F) << 8 | b2) + 3;
        if (dist > (u32)(outEnd - dst)) goto fail;
        dst -= len;
        if (dist >= len) {
          memcpy(dst, dst + dist, len);
        } else {
          // The ranges overlap here, and copying from the top down repeats fresh bytes: with
          // distance 3 and length 5, the last two bytes copy the first two just written.
          for (u32 k = len; k-- > 0;) dst[k] = dst[k + dist];
        }
      }
      continue;
    }
    if (src == lo) break;
    u32 flags = *--src;
    for (int bit = 0; bit < 8 && dst > outLo; bit++, flags <<= 1) {
      if (!(flags & 0x80)) {
        if (src == lo) goto done;
        *--dst = *--src;
        continue;
      }
      if (src - lo < 2) goto done;
      u32 b1 = *--src, b2 = *--src;
      u32 len = (b1 >> 4) + 3;
      u32 dist = ((b1 & 0x0F) << 8 | b2) + 3;
      if (dist > (u32)(outEnd - dst)) goto fail;
      // A last reference may reach below the packed part; it is cut short so the copied head stays
      // intact.
      if (len > (u32)(dst - outLo)) len = (u32)(dst - outLo);
      for (; len > 0; len--, dst--) dst[-1] = dst[-1 + dist];
    }
  }
done:
  if (outSize) *outSize = total;
  return out;
fail:
  free(out);
  return nullptr;
}

enum : u32 { MODULE_PARAM_MAGIC1 = 0xDEC00621, MODULE_PARAM_MAGIC2 = 0x2106C0DE };

// Reads one module into its slot; false leaves the slot empty.
static bool LoadMain(QzRomReader *r, QzRomModule *m) {
  u32 off = HeaderWord(r, 32), addr = HeaderWord(r, 40), size = HeaderWord(r, 44);
  if (!InFile(r, off, size)) return false;
  u8 *bytes = ReadAt(r->file, off, size);
  if (!bytes) return false;
  u32 end = 0;
  for (u32 o = 0; (u64)o + 8 <= size && o < 0x8000; o += 4) {
    // The word 8 bytes before the two magic words is the console address where the packed part
    // ends, zero when nothing is packed. Starting at 28 also keeps that read inside the buffer.
    if (o >= 28 && Get32(bytes + o) == MODULE_PARAM_MAGIC1 && Get32(bytes + o + 4) == MODULE_PARAM_MAGIC2) {
      end = Get32(bytes + o - 8);
      break;
    }
  }
  if (end != 0 && end > addr && end - addr <= size) {
    u32 packed = end - addr, decodedSize = 0;
    u8 *decoded = QzAsset_Unblz(bytes, packed, &decodedSize);
    u64 total = (u64)decodedSize + (size - packed);
    u8 *joined = decoded && total <= 0xFFFFFFFFu ? (u8 *)realloc(decoded, total ? total : 1) : nullptr;
    if (!joined) {
      free(decoded);
      free(bytes);
      return false;
    }
    // Bytes after the packed part are stored plainly and follow the decoded ones unchanged.
    memcpy(joined + decodedSize, bytes + packed, size - packed);
    free(bytes);
    bytes = joined;
    size = (u32)total;
  }
  m->bytes = bytes;
  m->size = size;
  m->addr = addr;
  return true;
}

static bool LoadSecond(QzRomReader *r, QzRomModule *m) {
  u32 off = HeaderWord(r, 48), addr = HeaderWord(r, 56), size = HeaderWord(r, 60);
  if (!InFile(r, off, size)) return false;
  m->bytes = ReadAt(r->file, off, size);
  m->size = size;
  m->addr = addr;
  return m->bytes != nullptr;
}

static bool LoadOverlay(QzRomReader *r, u32 id, QzRomModule *m) {
  u64 tableOff = HeaderWord(r, 80), tableSize = HeaderWord(r, 84);
  // Rows are 32 bytes: overlay 3 starts 96 bytes into the table, which must then hold at least
  // 128.
  u64 rowOff = tableOff + (u64)id * 32;
  if (tableSize < ((u64)id + 1) * 32 || !InFile(r, rowOff, 32)) return false;
  u8 *row = ReadAt(r->file, rowOff, 32);
  if (!row) return false;
  u32 rowId = Get32(row), addr = Get32(row + 4), flags = Get32(row + 28);
  // File ids are 16-bit; the word's upper half is not part of the id.
  u32 fileId = Get32(row + 24) & 0xFFFF;
  free(row);
  if (rowId != id) return false;

  u64 fatOff = (u64)HeaderWord(r, 72) + (u64)fileId * 8;
  if (!InFile(r, fatOff, 8)) return false;
  u8 *fat = ReadAt(r->file, fatOff, 8);
  if (!fat) return false;
  u32 start = Get32(fat), end = Get32(fat + 4);
  free(fat);
  if (end < start || !InFile(r, start, end - start)) return false;
  u32 size = end - start;
  u8 *bytes = ReadAt(r->file, start, size);
  if (!bytes) return false;
  if (flags & 0x01000000) {
    u32 packed = flags & 0xFFFFFF;
    // The low 24 bits give the packed size; zero or more than the file holds means the whole file
    // is taken.
    if (packed == 0 || packed > size) packed = size;
    u8 *decoded = QzAsset_Unblz(bytes, packed, &size);
    free(bytes);
    if (!decoded) return false;
    bytes = decoded;
  }
  m->bytes = bytes;
  m->size = size;
  m->addr = addr;
  return true;
}

const u8 *Module(QzRomReader *r, int module, u32 *address, u32 *size) {
  if (module < -2 || module >= 512 || !r->file) return nullptr;
  // Overlays follow the two programs, so ids 0 to 511 use slots 2 to 513.
  int slot = module == -1 ? 0 : module == -2 ? 1 : module + 2;
  QzRomModule *m = &r->mod[slot];
  if (!m->loaded) {
    m->loaded = true;
    bool ok = module == -1 ? LoadMain(r, m) : module == -2 ? LoadSecond(r, m) : LoadOverlay(r, (u32)module, m);
    if (!ok) {
      free(m->bytes);
      m->bytes = nullptr;
      m->size = m->addr = 0;
    }
  }
  if (!m->bytes) return nullptr;
  if (address) *address = m->addr;
  if (size) *size = m->size;
  return m->bytes;
}
