/*
 * Tests the operations that FS builds from an archive's own procedures: creating missing parents,
 * deleting a tree, planning space and renaming. The fixture mounts the archive "w", whose
 * procedures work on the global tree and write each change asked for into gLog before deciding
 * whether to allow it. A test fills the globals, calls FS with a "w:" path, then compares the tree
 * and the log. SetUp empties the globals, so no test sees another's tree.
 */
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs_testing.h"

// Its own scope: the cases of a test program compile in batches.
namespace fs_ops_test {
namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

// A writable archive "w" over a tree in memory: directories, and files with
// their sizes. It cannot search paths, so every path reaches it as text.
std::set<std::string> gDirs;
std::map<std::string, u32> gFiles;
std::set<std::string> gRefused;  // creations and deletions that fail
std::vector<std::string> gLog;

std::string Parent(const std::string &p) {
  size_t s = p.rfind('/');
  return s == std::string::npos ? "" : p.substr(0, s);
}
// The empty path is the root, which exists without an entry in gDirs. Parent() gives "" for a
// top-level name, so "a" can be created in an empty tree.
bool IsDir(const std::string &p) { return p.empty() || gDirs.count(p); }
bool HasChildren(const std::string &p) {
  for (const std::string &d : gDirs)
    if (Parent(d) == p) return true;
  for (const auto &f : gFiles)
    if (Parent(f.first) == p) return true;
  return false;
}

FSResult WGetPathInfo(FS_Archive *, u32, const char *path, FS_PathInfo *info) {
  *info = {};
  if (IsDir(path)) {
    info->attributes = FS_ATTRIBUTE_IS_DIRECTORY;
    return FS_RESULT_SUCCESS;
  }
  auto f = gFiles.find(path);
  if (f == gFiles.end()) return FS_RESULT_NO_ENTRY;
  info->filesize = f->second;
  return FS_RESULT_SUCCESS;
}
FSResult WCreateDirectory(FS_Archive *, u32, const char *path, u32) {
  gLog.push_back(std::string("mkdir ") + path);
  // The parent must exist already, so a creation succeeds only if FS asked for the outer
  // directories first.
  if (gRefused.count(path) || !IsDir(Parent(path))) return FS_RESULT_PERMISSION_DENIED;
  gDirs.insert(path);
  return FS_RESULT_SUCCESS;
}
FSResult WCreateFile(FS_Archive *, u32, const char *path, u32) {
  gLog.push_back(std::string("create ") + path);
  if (gRefused.count(path) || !IsDir(Parent(path))) return FS_RESULT_PERMISSION_DENIED;
  gFiles[path] = 0;
  return FS_RESULT_SUCCESS;
}
FSResult WDeleteFile(FS_Archive *, u32, const char *path) {
  gLog.push_back(std::string("rm ") + path);
  // gRefused is not consulted here: only a missing file makes this fail.
  return gFiles.erase(path) ? FS_RESULT_SUCCESS : FS_RESULT_NO_ENTRY;
}
FSResult WDeleteDirectory(FS_Archive *, u32, const char *path) {
  gLog.push_back(std::string("rmdir ") + path);
  if (gRefused.count(path)) return FS_RESULT_PERMISSION_DENIED;
  if (!gDirs.count(path)) return FS_RESULT_NO_ENTRY;
  // A directory with children stays, so the caller has to empty it before asking.
  if (HasChildren(path)) return FS_RESULT_FAILURE;
  gDirs.erase(path);
  return FS_RESULT_SUCCESS;
}
FSResult WRenameFile(FS_Archive *, u32, const char *from, u32, const char *to) {
  gLog.push_back(std::string("mv ") + from + " " + to);
  auto f = gFiles.find(from);
  if (f == gFiles.end() || !IsDir(Parent(to))) return FS_RESULT_NO_ENTRY;
  gFiles[to] = f->second;
  gFiles.erase(from);
  return FS_RESULT_SUCCESS;
}

// A snapshot taken at open, so entries deleted during a walk do not disturb the reading position.
struct Listing {
  std::vector<std::pair<std::string, bool>> entries;  // name, directory
  size_t next = 0;
};
FSResult WOpenDirectory(FS_Archive *arc, FS_File *file, u32, const char *path, u32) {
  if (!IsDir(path)) return FS_RESULT_NO_ENTRY;
  Listing *l = new Listing;
  for (const std::string &d : gDirs)
    if (Parent(d) == path) l->entries.push_back({d.substr(d.rfind('/') + 1), true});
  for (const auto &f : gFiles)
    if (Parent(f.first) == path) l->entries.push_back({f.first.substr(f.first.rfind('/') + 1), false});
  // The file record carries the listing from here on, and WCloseDirectory deletes it.
  FS_SetDirectoryHandle(file, arc, l);
  return FS_RESULT_SUCCESS;
}
FSResult WReadDirectory(FS_Archive *, FS_File *file, FS_DirectoryEntryInfo *info) {
  Listing *l = (Listing *)FS_GetFileUserData(file);
  // FAILURE marks the end of the listing.
  if (l->next == l->entries.size()) return FS_RESULT_FAILURE;
  const auto &e = l->entries[l->next++];
  std::strcpy(info->longname, e.first.c_str());
  info->longname_length = (u32)e.first.size();
  info->attributes = e.second ? (u32)FS_ATTRIBUTE_IS_DIRECTORY : 0u;
  return FS_RESULT_SUCCESS;
}
FSResult WCloseDirectory(FS_Archive *, FS_File *file) {
  delete (Listing *)FS_GetFileUserData(file);
  FS_DetachHandle(file);
  return FS_RESULT_SUCCESS;
}
FSResult WResource(FS_Archive *, FS_ArchiveResource *r) {
  // One cluster is 512 * 8 = 4096 bytes, the size that the space tests count with.
  r->bytesPerSector = 512;
  r->sectorsPerCluster = 8;
  r->availableClusters = 100;
  r->availableSize = 100 * 4096;
  return FS_RESULT_SUCCESS;
}

const FS_ArchiveInterface kWritable = [] {
  // Value initialisation leaves the procedures not set below null, RenameDirectory among them.
  FS_ArchiveInterface v{};
  v.GetPathInfo = WGetPathInfo;
  v.CreateDirectory = WCreateDirectory;
  v.CreateFile = WCreateFile;
  v.DeleteFile = WDeleteFile;
  v.DeleteDirectory = WDeleteDirectory;
  v.RenameFile = WRenameFile;
  v.OpenDirectory = WOpenDirectory;
  v.ReadDirectory = WReadDirectory;
  v.CloseDirectory = WCloseDirectory;
  v.GetArchiveResource = WResource;
  return v;
}();

class Operations : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_Init(1);
    FS_InitArchive(&arc);
    ASSERT_TRUE(FS_RegisterArchiveName(&arc, "w", 1));
    FS_MountArchive(&arc, nullptr, &kWritable, 0);
    gDirs.clear();
    gFiles.clear();
    gRefused.clear();
    gLog.clear();
  }
  void TearDown() override {
    FS_UnmountArchive(&arc);
    FS_ReleaseArchiveName(&arc);
  }
  FS_Archive arc;
};

TEST_F(Operations, AutomaticCreationMakesTheMissingParents) {
  gDirs = {"a"};
  ASSERT_TRUE(FS_CreateFileAuto("w:/a/b/c.txt", FS_PERMIT_RW));
  // Only the missing part is made: "a" exists, so the log starts at a/b.
  EXPECT_EQ(gLog, (std::vector<std::string>{"mkdir a/b", "create a/b/c.txt"}));
  EXPECT_TRUE(gDirs.count("a/b"));
  EXPECT_TRUE(gFiles.count("a/b/c.txt"));

  // A file that cannot be made takes its new parents with it.
  gLog.clear();
  gRefused = {"a/x/y/z.txt"};
  EXPECT_FALSE(FS_CreateFileAuto("w:a/x/y/z.txt", FS_PERMIT_RW));
  // a/x and a/x/y were made before the refusal and are gone again; a/b, which was there before,
  // stays.
  EXPECT_EQ(gDirs, (std::set<std::string>{"a", "a/b"}));
  EXPECT_EQ(gLog.front(), "mkdir a/x");

  // Under a file nothing is made.
  gFiles["f"] = 1;
  gLog.clear();
  EXPECT_FALSE(FS_CreateFileAuto("w:f/g", FS_PERMIT_RW));
  EXPECT_TRUE(gLog.empty());

  ASSERT_TRUE(FS_CreateDirectoryAuto("w:p/q/r", FS_PERMIT_RW));
  EXPECT_EQ(gLog, (std::vector<std::string>{"mkdir p", "mkdir p/q", "mkdir p/q/r"}));

  gLog.clear();
  // The target's parents n and n/m are missing, so they are made before the move, which comes last
  // in the log.
  ASSERT_TRUE(FS_RenameFileAuto("w:f", "w:n/m/f2"));
  EXPECT_EQ(gLog.back(), "mv f n/m/f2");
  EXPECT_TRUE(gFiles.count("n/m/f2"));
}

TEST_F(Operations, DeletingATree) {
  gDirs = {"d", "d/s", "d/t", "d/t/u", "keep"};
  gFiles = {{"d/f", 1}, {"d/t/g", 2}, {"keep/k", 3}};
  ASSERT_TRUE(FS_DeleteDirectoryAuto("w:d/"));
  // Both files under d and its four directories have to go, the inner ones before the outer;
  // "keep" lies outside the tree.
  EXPECT_EQ(gDirs, std::set<std::string>{"keep"});
  EXPECT_EQ(gFiles.size(), 1u);
  EXPECT_FALSE(FS_DeleteDirectoryAuto(""));
  EXPECT_FALSE(FS_DeleteDirectoryAuto(nullptr));

  // A directory that stays when emptied ends the walk with false.
  gDirs = {"e", "e/locked"};
  gFiles = {{"e/locked/x", 1}};
  gRefused = {"e/locked"};
  // x goes first, then the rmdir of e/locked is refused, so a failed call can leave the tree
  // partly deleted.
  EXPECT_FALSE(FS_DeleteDirectoryAuto("w:e"));
  EXPECT_FALSE(gFiles.count("e/locked/x"));
  EXPECT_TRUE(gDirs.count("e/locked"));
}

TEST_F(Operations, SpacePlanning) {
  gFiles = {{"big", 10000}};
  gDirs = {"sub"};
  EXPECT_EQ(FS_GetSeekCacheSize("w:big"), 76u);
  EXPECT_EQ(FS_GetSeekCacheSize("w:sub"), 0u);
  EXPECT_EQ(FS_GetSeekCacheSize("w:none"), 0u);
  // The entry for a twelve-letter name fits in one cluster, and the need is rounded up to whole
  // clusters.
  EXPECT_EQ(FSi_GetSpaceToCreateDirectoryEntries("w:/abcdefghijkl", 4096), 4096u);
  // A new directory: its entry, then one cluster of its own.
  EXPECT_EQ(FSi_GetSpaceToCreateDirectoryEntries("w:/d1/f", 4096), 8192u);
  FS_ArchiveResource res{};
  ASSERT_TRUE(FS_GetArchiveResource("w:", &res));
  // 5000 bytes take two clusters and the directory entry a third: 100 - 3 = 97. On success the
  // call deducts them from res, so several files can be planned in a row.
  ASSERT_TRUE(FS_HasEnoughSpaceToCreateFile(&res, "w:/abcdefghijkl", 5000));
  EXPECT_EQ(res.availableClusters, 97u);
  EXPECT_EQ(res.availableSize, 100u * 4096 - 3 * 4096);
  // Two clusters are one short of the three needed, and a refusal leaves res as it was.
  res.availableClusters = 2;
  EXPECT_FALSE(FS_HasEnoughSpaceToCreateFile(&res, "w:/abcdefghijkl", 5000));
  EXPECT_EQ(res.availableClusters, 2u);
}

TEST_F(Operations, RenamesStayInOneArchive) {
  gFiles = {{"a", 1}};
  EXPECT_FALSE(FS_RenameFile("w:a", "other:b"));
  EXPECT_FALSE(FS_RenameFile("w:a", "rom:b"));
  // Both are refused before the archive is asked, whether the other name is unknown or belongs to
  // a real archive.
  EXPECT_TRUE(gLog.empty());
  EXPECT_TRUE(FS_RenameFile("w:a", "w:b"));
  EXPECT_EQ(gLog, std::vector<std::string>{"mv a b"});
  EXPECT_FALSE(FS_RenameDirectory("w:x", "w:y"));  // no procedure
  FS_File probe;
  FS_InitFile(&probe);
  u8 mem[4] = {};
  ASSERT_TRUE(FS_CreateFileFromMemory(&probe, mem, sizeof mem));
  EXPECT_EQ(FS_WriteFile(&probe, mem, 4), -1);  // a direct file takes no writes
  EXPECT_EQ(FS_GetResultCode(&probe), FS_RESULT_INVALID_PARAMETER);
}

}  // namespace
}  // namespace fs_ops_test
