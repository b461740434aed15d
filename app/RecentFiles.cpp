// The recent-projects list: storage in the settings file and short menu texts.
#include "app/RecentFiles.h"

#include <wx/menu.h>

#include "platform/Profile.h"

// The base keeps at most kMaxFiles entries and numbers their menu items from kFirstId.
RecentFiles::RecentFiles(const std::string& settingsFile)
    : wxFileHistory(kMaxFiles, kFirstId), settingsFile_(settingsFile) {}

std::string RecentFiles::ShortLabel(const std::string& path) {
  if (path.size() <= kMaxLabel) return path;
  // Keeps the last kMaxLabel - 3 characters behind "...". For example, a 40-character path becomes
  // "..." plus its last 27 characters, 30 in all.
  return "..." + path.substr(path.size() - (kMaxLabel - 3));
}

void RecentFiles::AddFileToHistory(const wxString& file) {
  wxFileHistory::AddFileToHistory(file);
  RelabelMenus();
  // Saving is skipped while LoadFromSettings refills the list, so the file is not rewritten once
  // per entry.
  if (!loading_) SaveToSettings();
}

void RecentFiles::RemoveFileFromHistory(size_t i) {
  wxFileHistory::RemoveFileFromHistory(i);
  RelabelMenus();
  SaveToSettings();
}

void RecentFiles::AddFilesToMenu() {
  wxFileHistory::AddFilesToMenu();
  RelabelMenus();
}

void RecentFiles::AddFilesToMenu(wxMenu* menu) {
  wxFileHistory::AddFilesToMenu(menu);
  RelabelMenus();
}

void RecentFiles::RelabelMenus() {
  for (wxList::compatibility_iterator node = GetMenus().GetFirst(); node; node = node->GetNext()) {
    auto* menu = static_cast<wxMenu*>(node->GetData());
    for (size_t i = 0; i < GetCount(); ++i) {
      wxMenuItem* item = menu->FindItem(static_cast<int>(GetBaseId() + i));
      if (!item) continue;
      std::string label = ShortLabel(GetHistoryFile(i).utf8_string());
      // '&' would mark a mnemonic; the number in front is the entry's key.
      std::string escaped;
      for (char c : label) {
        if (c == '&') escaped += '&';
        escaped += c;
      }
      // Entries are keyed 1 to 9, and the % 10 gives the tenth key 0. The full path goes into the
      // help text.
      item->SetItemLabel(wxString::Format("&%d %s", static_cast<int>(i + 1) % 10, wxString::FromUTF8(escaped)));
      item->SetHelp(GetHistoryFile(i));
    }
  }
}

void RecentFiles::LoadFromSettings() {
  ProfileFile profile = ReadPrivateProfile(settingsFile_);
  std::vector<std::string> files;
  for (int i = 1; i <= kMaxFiles; ++i) {
    std::string value = profile.GetString(kSection, "File" + std::to_string(i), "", 261);
    if (value.empty()) break;
    files.push_back(value);
  }
  // loading_ suppresses saving for the adds below. The clearing calls the base class directly,
  // which does not save, so the settings just read are not overwritten while the list is rebuilt.
  loading_ = true;
  while (GetCount() > 0) wxFileHistory::RemoveFileFromHistory(0);
  // Added oldest first, so that File1 ends up newest.
  for (auto it = files.rbegin(); it != files.rend(); ++it) AddFileToHistory(wxString::FromUTF8(*it));
  loading_ = false;
}

void RecentFiles::SaveToSettings() const {
  UpdatePrivateProfile(settingsFile_, [this](ProfileFile& profile) {
    for (int i = 1; i <= kMaxFiles; ++i) {
      std::string key = "File" + std::to_string(i);
      // Entry i - 1 goes to key File{i}, so the newest entry is File1. Keys past the count are
      // deleted, so no stale entries are read back later.
      if (static_cast<size_t>(i) <= GetCount())
        profile.Set(kSection, key, GetHistoryFile(i - 1).utf8_string());
      else
        profile.DeleteKey(kSection, key);
    }
  });
}

std::string RecentFiles::PathForId(int id) const {
  int i = id - GetBaseId();
  // For example, id 30003 gives index 2, the third entry; ids outside the list give an empty
  // string.
  if (i < 0 || static_cast<size_t>(i) >= GetCount()) return std::string();
  return GetHistoryFile(static_cast<size_t>(i)).utf8_string();
}
