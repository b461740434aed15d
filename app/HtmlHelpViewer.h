// HtmlHelpViewer: shows the program's help books with wxHtmlHelpController. Each book is added
// once; a context without a page of its own shows the book's contents.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/HelpLauncher.h"

class wxHtmlHelpController;

class HtmlHelpViewer : public HelpViewer {
public:
  HtmlHelpViewer();
  ~HtmlHelpViewer() override;
  bool Show(const std::string& bookPath, int command, uint32_t data) override;
  wxHtmlHelpController* GetController() const { return controller_.get(); }

private:
  std::unique_ptr<wxHtmlHelpController> controller_;
  std::set<std::string> books_;
};
