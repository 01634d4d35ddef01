// The file picker and the interface's one picker instance ("Select VHX
// ROM"), shown inside the debug window.
#include "frontend/file_picker.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <system_error>
#include <cfloat>
#include <cstdio>

#include "ui/tools.h"
#include "ui/ui.h"

namespace fs = std::filesystem;

namespace SIM::GUI {
// Browses folders in an ImGui window and hands one confirmed path to a callback. Open copies the
// options and Enter loads a folder; after that Draw takes input, and its path box, its list and
// its Up button all return to Enter when the folder changes. List keeps each entry's real path
// apart from a display text in which bytes that are not valid UTF-8 become question marks.
// FileDialogDraw polls the one shared picker and runs the stored callback when Draw returns true.
std::string ValidUtf8(const std::string &s) {
  std::string out;
  const auto *p = (const unsigned char *)s.data();
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = p[i];
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so 3 bytes. A stray continuation
    // byte such as 0x82 matches no case and gives 0, which fails the next test.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; k++) ok = (p[i + k] & 0xC0) == 0x80;
    if (ok && len == 2) ok = c >= 0xC2;
    if (ok && len == 3) {
      const unsigned v = ((c & 15) << 12) | ((p[i + 1] & 63) << 6) | (p[i + 2] & 63);
      // Rejects values that fit a shorter form and the surrogate range, neither of which UTF-8
      // allows.
      ok = v >= 0x800 && (v < 0xD800 || v > 0xDFFF);
    }
    if (ok && len == 4) {
      const unsigned v = ((c & 7) << 18) | ((p[i + 1] & 63) << 12) | ((p[i + 2] & 63) << 6) | (p[i + 3] & 63);
      ok = v >= 0x10000 && v <= 0x10FFFF;
    }
    // A zero byte would cut the text short wherever it is passed on through c_str().
    if (ok && c == 0) ok = false;
    if (ok) {
      out.append(s, i, len);
      i += len;
    } else {
      out += '?';
      i++;
    }
  }
  return out;
}

// Compares the whole extension, dot included and case ignored, with each piece of the comma list,
// so "GAME.VHX" matches ".vhx,.srl". Pieces are not trimmed: a space after a comma would stop that
// piece from matching.
bool FilePicker::Matches(const fs::path &file, const std::string &filters) {
  if (filters.empty()) return true;
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  size_t at = 0;
  while (at <= filters.size()) {
    const size_t end = std::min(filters.find(',', at), filters.size());
    std::string f = filters.substr(at, end - at);
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    if (!f.empty() && f == ext) return true;
    at = end + 1;
  }
  return false;
}

std::vector<PickerEntry> FilePicker::List(const fs::path &folder, const std::string &filters, bool foldersOnly,
                                          std::string *error) {
  std::vector<PickerEntry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    // An unreadable folder gives an empty list plus this message; a successful read clears the
    // message at the end.
    if (error) *error = "This folder cannot be read: " + ValidUtf8(ec.message());
    return out;
  }
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // A separate error code keeps a failed type query from disturbing the iteration; such an entry
    // counts as a file.
    std::error_code e2;
    const bool dir = it->is_directory(e2);
    if (!dir && (foldersOnly || !Matches(it->path(), filters))) continue;
    out.push_back(PickerEntry{it->path(), ValidUtf8(it->path().filename().string()), dir});
  }
  std::sort(out.begin(), out.end(), [](const PickerEntry &a, const PickerEntry &b) {
    // Folders come first. Names then sort by raw bytes, so "Zed" stands before "abc".
    if (a.folder != b.folder) return a.folder;
    return a.path.filename().string() < b.path.filename().string();
  });
  if (error) error->clear();
  return out;
}

void FilePicker::Open(const PickerOptions &o) {
  options_ = o;
  open_ = true;
  chosen_.clear();
  std::error_code ec;
  fs::path start = fs::absolute(o.startFolder.empty() ? "." : o.startFolder, ec);
  Enter(ec ? fs::path(".") : start.lexically_normal());
}

// Needs options_ set first, because List filters by them. The selection is an index into the old
// entries, so it is dropped here.
void FilePicker::Enter(const fs::path &folder) {
  folder_ = folder;
  entries_ = List(folder, options_.filters, options_.chooseFolder, &error_);
  selected_ = -1;
  const std::string shown = ValidUtf8(folder.string());
  std::snprintf(typed_, sizeof typed_, "%s", shown.c_str());
}

// Returns 0 when nothing was accepted, 1 after entering a folder and 2 when chosen_ holds a file.
// Relative text counts from the folder on show, and the extension filter is not applied to typed
// files.
int FilePicker::Typed(const std::string &text, std::string *message) {
  if (text.empty()) return 0;
  std::error_code ec;
  fs::path p(text);
  if (p.is_relative()) p = folder_ / p;
  const auto st = fs::status(p, ec);
  if (ec || !fs::exists(st)) {
    if (message) *message = "No such file or folder: " + ValidUtf8(text);
    return 0;
  }
  if (fs::is_directory(st)) {
    Enter(p.lexically_normal());
    return 1;
  }
  if (options_.chooseFolder) {
    if (message) *message = "Choose a folder, not a file.";
    return 0;
  }
  chosen_ = p.lexically_normal();
  return 2;
}

// True only in the call that confirms a choice; Cancel and the close button shut the picker and
// return false.
bool FilePicker::Draw() {
  if (!open_) return false;
  ImGui::SetNextWindowSizeConstraints(ImVec2(200, 200), ImVec2(FLT_MAX, FLT_MAX));
  ImGui::SetNextWindowSize(ImVec2(560 * sUiScale, 400 * sUiScale), ImGuiCond_Appearing);
  bool keep = true;
  bool done = false;
  if (ImGui::Begin(options_.title.c_str(), &keep, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    if (ImGui::Button("Up")) Enter(folder_.has_parent_path() ? folder_.parent_path() : folder_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::InputText("##path", typed_, sizeof typed_, ImGuiInputTextFlags_EnterReturnsTrue)) {
      std::string msg;
      if (Typed(typed_, &msg) == 2) done = true;
      else if (!msg.empty()) error_ = msg;
    }
    // Leaves room below the list for the hint line and the row of buttons.
    const float footer = ImGui::GetFrameHeightWithSpacing() + ImGui::GetTextLineHeightWithSpacing();
    if (ImGui::BeginChild("##files", ImVec2(0, -footer), true)) {
      if (!error_.empty()) Grey(error_.c_str());
      // A double-clicked folder is entered only after the loop, since Enter replaces entries_
      // while e still refers into it.
      fs::path go;
      for (int i = 0; i < (int)entries_.size() && !done; i++) {
        const PickerEntry &e = entries_[i];
        const std::string label = (e.folder ? "[folder] " : "") + e.shown;
        // Two different names can look alike once bad bytes are replaced; the index keeps their
        // ImGui ids apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(label.c_str(), selected_ == i, ImGuiSelectableFlags_AllowDoubleClick)) {
          selected_ = i;
          if (ImGui::IsMouseDoubleClicked(0)) {
            if (e.folder) go = e.path;
            else chosen_ = e.path, done = true;
          }
        }
        ImGui::PopID();
      }
      if (!go.empty()) Enter(go.lexically_normal());
    }
    ImGui::EndChild();
    ImGui::TextDisabled("%s", options_.chooseFolder ? "Choose a folder." : options_.filters.c_str());
    const bool fileSel = selected_ >= 0 && selected_ < (int)entries_.size() && !entries_[selected_].folder;
    if (options_.chooseFolder) {
      if (ImGui::Button("Choose this folder")) {
        // With no row selected, the folder being shown is the choice.
        chosen_ = selected_ >= 0 && selected_ < (int)entries_.size() ? entries_[selected_].path : folder_;
        done = true;
      }
    } else {
      ImGui::BeginDisabled(!fileSel);
      if (ImGui::Button("Choose") && fileSel) chosen_ = entries_[selected_].path, done = true;
      ImGui::EndDisabled();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) keep = false;
  }
  ImGui::End();
  if (done || !keep) open_ = false;
  return done;
}

namespace {
FilePicker *sPicker;
std::function<void(const std::string &)> sFileDialogCallback;
}  // namespace

void OpenFileDialog(std::function<void(const std::string &)> chosen) {
  sFileDialogCallback = std::move(chosen);
  if (!sPicker) sPicker = new FilePicker;
  sPicker->Open(PickerOptions{"Select VHX ROM", ".vhx,.srl", ".", false});
  OpenWin(kWinDebug);
}

void FileDialogDraw() {
  if (!sPicker || !sPicker->IsOpen()) return;
  // Draw has already closed the picker by now, so the callback runs once per choice.
  if (sPicker->Draw() && sFileDialogCallback) sFileDialogCallback(sPicker->Chosen().string());
}
}  // namespace SIM::GUI
