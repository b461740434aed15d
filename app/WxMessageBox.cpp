// wxMessageDialog behind the platform's message boxes.
#include "app/WxMessageBox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "app/commands/FrameCommandText.h"

MbAnswer WxMessageBoxHandler::Show(const MessageBoxRequest& request) {
  long style = 0;
  switch (request.buttons) {
    case MbButtons::Ok:
      style |= wxOK;
      break;
    case MbButtons::OkCancel:
      style |= wxOK | wxCANCEL;
      break;
    case MbButtons::YesNo:
      style |= wxYES_NO;
      break;
    case MbButtons::YesNoCancel:
      style |= wxYES_NO | wxCANCEL;
      break;
  }
  switch (request.icon) {
    case MbIcon::None:
      style |= wxICON_NONE;
      break;
    case MbIcon::Information:
      style |= wxICON_INFORMATION;
      break;
    case MbIcon::Exclamation:
      style |= wxICON_EXCLAMATION;
      break;
    case MbIcon::Error:
      style |= wxICON_ERROR;
      break;
    case MbIcon::Question:
      style |= wxICON_QUESTION;
      break;
  }
  // A task-modal box has no owner, so that it is not tied to one window.
  wxWindow* owner = request.taskModal ? nullptr : wxGetActiveWindow();
  if (!owner && !request.taskModal && wxTheApp) owner = wxTheApp->GetTopWindow();
  // Texts written for "\n\r" line ends would show an empty line after every line.
  wxMessageDialog dialog(owner, wxString::FromUTF8(SingleLineBreaks(request.text)), wxString::FromUTF8(request.caption),
                         style);
  switch (dialog.ShowModal()) {
    case wxID_YES:
      return MbAnswer::Yes;
    case wxID_NO:
      return MbAnswer::No;
    case wxID_CANCEL:
      return MbAnswer::Cancel;
    default:
      return MbAnswer::Ok;
  }
}
