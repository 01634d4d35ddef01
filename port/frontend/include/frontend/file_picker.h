// A file picker drawn in Dear ImGui over std::filesystem: one choice of a
// file (or of a folder), a filter list, a start folder and a typed path.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace SIM::GUI {
struct PickerOptions {
  std::string title;        // the window's title
  std::string filters;      // ".vhx,.srl"; empty: every file
  std::string startFolder;  // "." and the like
  bool chooseFolder = false;
};

struct PickerEntry {
  std::filesystem::path path;  // the raw bytes of the name stay here
  std::string shown;           // the name as drawn ('?' for bytes that are not UTF-8)
  bool folder;
};

class FilePicker {
 public:
  void Open(const PickerOptions &options);
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }
  // Draws the picker while it is open; true in the frame a path is chosen
  // (then Chosen() holds it and the picker is closed).
  bool Draw();
  const std::filesystem::path &Chosen() const { return chosen_; }
  const std::filesystem::path &Folder() const { return folder_; }

  // The folder's entries that the options let through: folders first, then
  // files, each by name. An unreadable folder gives none and a message.
  static std::vector<PickerEntry> List(const std::filesystem::path &folder, const std::string &filters,
                                       bool foldersOnly, std::string *error);
  static bool Matches(const std::filesystem::path &file, const std::string &filters);
  // What a typed path asks for: 1 go to that folder, 2 choose that file,
  // 0 nothing (the message says why).
  int Typed(const std::string &text, std::string *message);

 private:
  void Enter(const std::filesystem::path &folder);
  PickerOptions options_;
  bool open_ = false;
  std::filesystem::path folder_, chosen_;
  std::vector<PickerEntry> entries_;
  std::string error_;
  int selected_ = -1;
  char typed_[1024] = {};
};
}  // namespace SIM::GUI
