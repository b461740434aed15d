// The help books in wx's HTML help window.
#include "app/HtmlHelpViewer.h"

#include <wx/bookctrl.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>

namespace {

// Lays out every notebook's pages to the notebook's size, the hidden pages too.
void LayOutBookPages(wxWindow* window) {
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {  // wxDynamicCast downcasts before it checks
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
      book->GetPage(i)->SetSize(book->GetClientSize());
      book->GetPage(i)->Layout();
    }
  }
  for (wxWindow* child : window->GetChildren()) LayOutBookPages(child);
}

// Below this client size the help frame keeps its last layout: its tool bar and scroll bars
// can not be laid out smaller without GTK allocating them a negative size.
constexpr int kSmallestLaidOutHelp = 100;

// wx shows the help frame with its children still at their creation sizes (the html window
// 0x0, the contents tree 10x10); GTK then allocates the scroll bars inside them a negative size
// and complains. Laying the frame out at its own size before it is shown avoids that. Under a
// window manager the frame also passes through a size of its decorations alone (4x26) while it
// is shown; laying the children out to that would squeeze the tool bar to 2x1.
class LaidOutHelpController : public wxHtmlHelpController {
public:
  using wxHtmlHelpController::wxHtmlHelpController;

protected:
  wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    frame->Bind(wxEVT_SIZE, [frame](wxSizeEvent& event) {
      const wxSize client = frame->GetClientSize();
      if (client.x >= kSmallestLaidOutHelp && client.y >= kSmallestLaidOutHelp) event.Skip();
    });
    frame->SendSizeEvent();
    // A notebook on GTK sizes its pages only once it is allocated itself.
    LayOutBookPages(frame);
    return frame;
  }
};

}  // namespace

HtmlHelpViewer::HtmlHelpViewer() = default;

HtmlHelpViewer::~HtmlHelpViewer() = default;

bool HtmlHelpViewer::Show(const std::string& bookPath, int command, uint32_t data) {
  if (!controller_) controller_ = std::make_unique<LaidOutHelpController>(wxHF_DEFAULT_STYLE);
  if (!books_.count(bookPath)) {
    if (!controller_->AddBook(wxFileName(wxString::FromUTF8(bookPath)), false)) return false;
    books_.insert(bookPath);
  }
  if (command == kHelpDisplayIndex) return controller_->DisplayIndex();
  const std::string page = GetHelpPagePath(bookPath, command, data);
  // The controller knows a page by its name within the book.
  return controller_->Display(wxString::FromUTF8(page.substr(page.rfind('/') + 1)));
}
