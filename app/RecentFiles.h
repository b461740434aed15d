// RecentFiles: the recent-projects list on wxFileHistory, kept in the settings file's
// [Recent File List] section, with menu texts cut to a fixed length.
#pragma once

#include <string>

#include <wx/filehistory.h>

class RecentFiles : public wxFileHistory {
public:
  static constexpr int kMaxFiles = 10;
  static constexpr std::size_t kMaxLabel = 30;
  static constexpr int kFirstId = 30001;  // menu ids kFirstId .. kFirstId + kMaxFiles - 1
  static constexpr const char* kSection = "Recent File List";

  explicit RecentFiles(const std::string& settingsFile);

  // The menu text of a path: at most kMaxLabel characters, the end kept (it holds the name).
  static std::string ShortLabel(const std::string& path);

  // Each change reaches the settings file at once.
  void AddFileToHistory(const wxString& file) override;
  void RemoveFileFromHistory(size_t i) override;
  void AddFilesToMenu() override;
  void AddFilesToMenu(wxMenu* menu) override;

  // Reads the list ("File1" is the newest); missing or empty keys end it.
  void LoadFromSettings();
  // Writes every entry and removes keys beyond the last.
  void SaveToSettings() const;

  // The path of a menu id of this list, or empty.
  std::string PathForId(int id) const;

private:
  void RelabelMenus();

  std::string settingsFile_;
  bool loading_ = false;
};
