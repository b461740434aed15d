// The help books in wx's HTML help window.
#include "app/HtmlHelpViewer.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>

HtmlHelpViewer::HtmlHelpViewer() = default;

HtmlHelpViewer::~HtmlHelpViewer() = default;

bool HtmlHelpViewer::Show(const std::string& bookPath, int command, uint32_t data) {
  if (!controller_) controller_ = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
  if (!books_.count(bookPath)) {
    if (!controller_->AddBook(wxFileName(wxString::FromUTF8(bookPath)), false)) return false;
    books_.insert(bookPath);
  }
  if (command == kHelpDisplayIndex) return controller_->DisplayIndex();
  const std::string page = GetHelpPagePath(bookPath, command, data);
  // The controller knows a page by its name within the book.
  return controller_->Display(wxString::FromUTF8(page.substr(page.rfind('/') + 1)));
}
