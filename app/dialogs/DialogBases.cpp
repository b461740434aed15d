// The dialog bases, the phase chooser and the layout helpers.
#include "app/dialogs/DialogBases.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/dc.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/dialogs/DialogServices.h"
#include "app/dialogs/model/DialogText.h"
#include "app/dialogs/model/PersistenceButton.h"
#include "app/dialogs/model/PhaseChoice.h"
#include "model/util/FileUtil.h"
#include "platform/HelpLauncher.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/SystemPaths.h"

// Converters between UTF-8 std::string and wxString.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Phases 0 to kCount-1 take their colour from the table; any other value is light grey. The last
// phase draws a two-stroke tick with a 2-pixel pen. Every other value draws four bars at
// quarter-height steps, each r.height/6 high but at least 1 pixel, filled when i >= phase. For a
// 16-pixel cell, the bars start at 0, 4, 8 and 12 and are 2 pixels high. Phase 0 fills all four,
// phase 1 fills the lower three, and a phase below 0 fills all four in grey.
void DrawPhasePicture(wxDC& dc, const wxRect& r, int phase) {
  static const wxColour kColours[PhaseChoice::kCount] = {wxColour(200, 60, 60), wxColour(220, 140, 40),
                                                         wxColour(200, 190, 40), wxColour(60, 120, 200),
                                                         wxColour(40, 150, 60)};
  const wxColour colour = phase >= 0 && phase < PhaseChoice::kCount ? kColours[phase] : *wxLIGHT_GREY;
  dc.SetPen(wxPen(colour));
  if (phase == PhaseChoice::kCount - 1) {
    dc.SetPen(wxPen(colour, 2));
    dc.DrawLine(r.GetLeft(), r.GetBottom() - r.height / 3, r.GetLeft() + r.width / 3, r.GetBottom());
    dc.DrawLine(r.GetLeft() + r.width / 3, r.GetBottom(), r.GetRight() - r.width / 4, r.GetTop());
    return;
  }
  for (int i = 0; i < 4; ++i) {
    dc.SetBrush(i >= phase ? wxBrush(colour) : *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.GetLeft(), r.GetTop() + i * (r.height / 4), r.width, std::max(1, r.height / 6));
  }
}

// A read-only owner-drawn combo with one row per phase. Its minimum width covers the widest name,
// a picture about one character height square, the scroll bar width and padding.
PhaseCombo::PhaseCombo(wxWindow* parent, int id)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY) {
  int widest = 0;
  for (int i = 0; i < PhaseChoice::kCount; ++i) {
    Append(Wx(PhaseChoice::Name(i)));
    widest = std::max(widest, GetTextExtent(Wx(PhaseChoice::Name(i))).x);
  }
  SetName("phase");
  // Room for the picture, the longest name and the drop-down button.
  SetMinSize(wxSize(widest + GetCharHeight() + 24 + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 24, -1));
}

// Every row is the character height plus 6 pixels.
wxCoord PhaseCombo::OnMeasureItem(size_t) const { return GetCharHeight() + 6; }

// The width of a row is the picture square, taken as the character height, plus 12 pixels of gaps,
// plus the name's width.
wxCoord PhaseCombo::OnMeasureItemWidth(size_t item) const {
  return GetCharHeight() + 12 + GetTextExtent(Wx(PhaseChoice::Name(static_cast<int>(item)))).x;
}

// item is wxNOT_FOUND when nothing is selected, and then nothing is drawn. The picture is a square
// of row height minus 4 pixels at a 2-pixel inset, and the name sits 8 pixels to its right,
// centred vertically. The highlight text colour is used only for a selected row in the popup, not
// for the closed control's face.
void PhaseCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item == wxNOT_FOUND) return;
  const int cell = rect.height - 4;
  DrawPhasePicture(dc, wxRect(rect.x + 2, rect.y + 2, cell, cell), item);
  const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0 && (flags & wxODCB_PAINTING_CONTROL) == 0;
  dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  const wxString name = Wx(PhaseChoice::Name(item));
  dc.DrawText(name, rect.x + cell + 8, rect.y + (rect.height - dc.GetTextExtent(name).y) / 2);
}

// The window argument is not used. The help context selects a file, a command and data, which are
// handed to LaunchHelp.
void OpenHelpTopic(wxWindow*, int helpContext) {
  const HelpCall call = GetDialogHelpCall(static_cast<uint32_t>(helpContext));
  LaunchHelp(call.file, call.command, call.data);
}

// A non-null caption wins over the title. Esc and the affirmative key are routed to this dialog's
// own Cancel and OK ids, and closing the window ends the dialog as cancelled without storing
// anything.
DialogWithHelpBut::DialogWithHelpBut(wxWindow* parent, int resourceId, int helpContext, const char* caption,
                                     const char* title, uint16_t* phase)
    : wxDialog(parent, wxID_ANY, Wx(caption != nullptr ? caption : title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      resourceId_(resourceId),
      helpContext_(helpContext),
      phase_(phase) {
  Bind(wxEVT_BUTTON, &DialogWithHelpBut::OnOk, this, kIdOk);
  Bind(wxEVT_BUTTON, &DialogWithHelpBut::OnCancel, this, kIdCancel);
  Bind(wxEVT_BUTTON, &DialogWithHelpBut::OnHelp, this, kIdHelp);
  SetEscapeId(kIdCancel);
  SetAffirmativeId(kIdOk);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(wxID_CANCEL); });
}

namespace {
// A single-line text control that remembers the limit it enforces: GTK refuses a longer text
// outright, so a text put into it is cut to the limit first.
class LimitedEdit : public wxTextCtrl {
public:
  LimitedEdit(wxWindow* parent, int id, std::size_t maxChars, long style)
      : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style), maxChars_(maxChars) {
    SetMaxLength(static_cast<unsigned long>(maxChars));
  }
  std::size_t GetMaxChars() const { return maxChars_; }

private:
  std::size_t maxChars_;
};
}  // namespace

// A null control is ignored. Clipping applies only to controls made by MakeEdit with a limit.
// ChangeValue, unlike SetValue, sends no text event.
void PutEditText(wxTextCtrl* edit, const std::string& text) {
  if (edit == nullptr) return;
  std::string shown = TextForControl(text);
  // A stored text longer than its field would otherwise open empty and be saved back empty.
  if (auto* limited = dynamic_cast<LimitedEdit*>(edit)) shown = ClipText(shown, limited->GetMaxChars());
  edit->ChangeValue(Wx(shown));
}

void DialogWithHelpBut::SetItemText(int id, const std::string& text) {
  PutEditText(dynamic_cast<wxTextCtrl*>(FindWindow(id)), text);
}

// Answers an empty string when the id is not a text control.
std::string DialogWithHelpBut::GetItemText(int id) const {
  auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
  return edit != nullptr ? TextFromControl(Utf8(edit->GetValue())) : std::string();
}

// Answers null when the dialog has no phase word. LoadPhase and CanClose check both pointers, so a
// dialog without the combo simply skips the phase.
PhaseCombo* DialogWithHelpBut::MakePhaseCombo(wxWindow* parent) {
  if (phase_ == nullptr) return nullptr;
  phaseCombo_ = new PhaseCombo(parent, kIdPhase);
  return phaseCombo_;
}

// The stretch spacer pushes the buttons to the right. The OK button becomes the default, and Help
// always comes last.
wxSizer* DialogWithHelpBut::MakeButtonRow(const std::vector<std::pair<int, std::string>>& buttons, bool withHelp,
                                          const char* helpLabel) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  for (const auto& [id, label] : buttons) {
    auto* button = new wxButton(this, id, Wx(label));
    if (id == kIdOk) button->SetDefault();
    row->Add(button, 0, wxLEFT, 6);
  }
  if (withHelp) row->Add(new wxButton(this, kIdHelp, Wx(helpLabel)), 0, wxLEFT, 6);
  return row;
}

// SelectionFor maps the stored phase word to a row and flags values outside the rows; the bell
// sounds, but its answer is still selected.
void DialogWithHelpBut::LoadPhase() {
  if (phase_ == nullptr || phaseCombo_ == nullptr) return;
  bool outOfRange = false;
  int selection = PhaseChoice::SelectionFor(*phase_, outOfRange);
  if (outOfRange) wxBell();
  phaseCombo_->SetSelection(selection);
}

// The order matters: sizers are fitted first, then the phase and the controls are loaded into
// windows that already exist. Because a derived constructor calls this from its body, the derived
// LoadControls override is the one that runs, so the call must come after every control it reads
// has been created.
void DialogWithHelpBut::FinishSetup(wxSizer* body, wxSizer* buttons) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND | wxALL, 10);
  if (buttons != nullptr) top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  LoadPhase();
  LoadControls();
  Layout();
  CentreOnParent();
}

// When StoreControls refuses, the dialog stays open and the phase word is left untouched. The
// phase is written only after the controls were stored.
bool DialogWithHelpBut::CanClose() {
  if (!StoreControls()) return false;
  if (phase_ != nullptr && phaseCombo_ != nullptr) *phase_ = PhaseChoice::Stored(phaseCombo_->GetSelection());
  return true;
}

// A modeless dialog is hidden rather than ended, keeping the result in its return code.
void DialogWithHelpBut::EndDialog(int result) {
  if (IsModal()) {
    EndModal(result);
  } else {
    SetReturnCode(result);
    Hide();
  }
}

void DialogWithHelpBut::OnOk(wxCommandEvent&) {
  if (CanClose()) EndDialog(wxID_OK);
}

void DialogWithHelpBut::OnCancel(wxCommandEvent&) { EndDialog(wxID_CANCEL); }

void DialogWithHelpBut::OnHelp(wxCommandEvent&) { CmHelp(); }

void DialogWithHelpBut::CmHelp() { OpenHelpTopic(this, helpContext_); }

DialogWithPersistenceBtn::DialogWithPersistenceBtn(wxWindow* parent, int resourceId, int helpContext,
                                                   const char* caption, const char* title, uint16_t* phase,
                                                   PersistenceDirectivesProvider* provider)
    : DialogWithHelpBut(parent, resourceId, helpContext, caption, title, phase), provider_(provider) {
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CmPersistence(); }, kIdPersistence);
}

wxButton* DialogWithPersistenceBtn::MakePersistenceButton(wxWindow* parent, const char* label) {
  auto* button = new wxButton(parent, kIdPersistence, Wx(label));
  // The button is enabled only when this dialog has a provider and a persistence runner is
  // installed.
  button->Enable(provider_ != nullptr && static_cast<bool>(GetDialogServices().persistenceDirectives));
  return button;
}

void DialogWithPersistenceBtn::CmPersistence() {
  // A copy: the dialog may outlive a change of the installed services.
  const PersistenceDirectivesRunner run = GetDialogServices().persistenceDirectives;
  if (provider_ == nullptr || !run) return;
  // AfterPersistenceDirectivesOk runs only when the runner's result counts as confirmed.
  if (Confirmed(run(this, *provider_))) AfterPersistenceDirectivesOk(*provider_);
}

// A column of a label and, under it, the control, which expands across the column.
wxSizer* LabelAbove(wxWindow* parent, const std::string& label, wxWindow* control, int proportion) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(parent, wxID_ANY, Wx(label)), 0, wxBOTTOM, 3);
  column->Add(control, proportion, wxEXPAND);
  return column;
}

// Adds two cells to the grid: a vertically centred label and then the control, which expands.
void AddRow(wxFlexGridSizer* grid, wxWindow* parent, const std::string& label, wxWindow* control) {
  grid->Add(new wxStaticText(parent, wxID_ANY, Wx(label)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  grid->Add(control, 1, wxEXPAND);
}

// A maxChars of 0 means no limit.
wxTextCtrl* MakeEdit(wxWindow* parent, int id, std::size_t maxChars, long style) {
  // A multi-line control ignores its limit here; such texts are cut when they are stored.
  if ((style & wxTE_MULTILINE) == 0 && maxChars > 0) return new LimitedEdit(parent, id, maxChars, style);
  return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
}

// The average character width times n, for sizing fields by characters.
int CharWidth(wxWindow* window, int n) { return window->GetCharWidth() * n; }

// For example, a 200-pixel title at 100% scale wants 200*5/4 + 128 = 378 pixels. The window only
// ever grows, and its minimum width is raised too so a later fit does not shrink it again.
void WidenForTitle(wxWindow* window) {
  // The title is drawn in a bold font of about the size of the window's; the window manager
  // adds its icon and buttons on the same line.
  const int title = window->GetTextExtent(window->GetLabel()).x;
  const int wanted = title * 5 / 4 + window->FromDIP(128);
  if (window->GetSize().x < wanted) {
    window->SetMinSize(wxSize(wanted, window->GetMinSize().y));
    window->SetSize(wxSize(wanted, window->GetSize().y));
  }
}

// Each list box child gets room for at least four rows. With ten items, a 15-pixel character
// height and 100% scale, that is 10*(15+10)+8 = 258 pixels. A list is only ever made taller, and
// the sizer hints then refit the dialog around it.
void FitChoiceList(wxSingleChoiceDialog* dialog) {
  constexpr int kLeastRows = 4;
  for (wxWindow* child : dialog->GetChildren()) {
    auto* list = dynamic_cast<wxListBox*>(child);
    if (list == nullptr) continue;
    const int rows = std::max<int>(static_cast<int>(list->GetCount()), kLeastRows);
    const int height = rows * (list->GetCharHeight() + list->FromDIP(10)) + list->FromDIP(8);
    if (list->GetMinSize().y < height) list->SetMinSize(wxSize(list->GetMinSize().x, height));
  }
  if (wxSizer* sizer = dialog->GetSizer()) sizer->SetSizeHints(dialog);
}
