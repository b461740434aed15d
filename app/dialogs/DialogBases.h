// The bases of the program's modal dialogs: DialogWithHelpBut (a Help button on the dialog's
// help topic, an optional development-phase chooser, the load/store convention) and
// DialogWithPersistenceBtn (a button that opens the edited element's persistence directives).
// Also the sizer helpers the dialogs lay themselves out with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/odcombo.h>

class PersistenceDirectivesProvider;
class wxBoxSizer;
class wxFlexGridSizer;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// Control ids shared by the dialogs.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdHelp = 777;
constexpr int kIdPhase = 985;
constexpr int kIdPersistence = 10;

// wx for a UTF-8 text, and back.
wxString Wx(const std::string& text);
std::string Utf8(const wxString& text);

// The development-phase chooser: five entries, each drawn as the phase's picture and name.
class PhaseCombo : public wxOwnerDrawnComboBox {
public:
  PhaseCombo(wxWindow* parent, int id);
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;
  wxCoord OnMeasureItemWidth(size_t item) const override;
};

// Draws the picture of a phase into rect: four bars, filled from the phase on, or a tick for
// the last phase.
void DrawPhasePicture(wxDC& dc, const wxRect& rect, int phase);

// Opens the main help book at a dialog's help context through the help launcher; a missing
// book is reported once.
void OpenHelpTopic(wxWindow* parent, int helpContext);

class DialogWithHelpBut : public wxDialog {
public:
  // caption null keeps the dialog's own title; phase null: no phase chooser.
  DialogWithHelpBut(wxWindow* parent, int resourceId, int helpContext, const char* caption, const char* title,
                    uint16_t* phase);

  int GetHelpContext() const { return helpContext_; }
  // The phase chooser (null when the dialog has no phase word).
  PhaseCombo* GetPhaseCombo() const { return phaseCombo_; }

  // Puts text into a text control (an empty string empties it), cut to the limit of a field
  // made with one (MakeEdit); the control's text with CRs removed.
  void SetItemText(int id, const std::string& text);
  std::string GetItemText(int id) const;

  // The close check of OK: StoreControls first, then the phase; true closes with OK.
  virtual bool CanClose();
  // Ends the dialog (modal or not) with a result.
  void EndDialog(int result);

protected:
  // Object to controls (after the controls are made) and controls to object (false keeps the
  // dialog open).
  virtual void LoadControls() {}
  virtual bool StoreControls() { return true; }
  virtual void CmHelp();

  // Builds the phase chooser (only when a phase word was given) as a child of parent.
  PhaseCombo* MakePhaseCombo(wxWindow* parent);
  // The row of buttons at the bottom: each (id, label), then Help when withHelp.
  wxSizer* MakeButtonRow(const std::vector<std::pair<int, std::string>>& buttons, bool withHelp,
                         const char* helpLabel = "&Help");
  // Lays out body with the buttons under it, selects the phase and loads the controls.
  void FinishSetup(wxSizer* body, wxSizer* buttons);

private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void LoadPhase();

  int resourceId_;
  int helpContext_;
  uint16_t* phase_;
  PhaseCombo* phaseCombo_ = nullptr;
};

class DialogWithPersistenceBtn : public DialogWithHelpBut {
public:
  DialogWithPersistenceBtn(wxWindow* parent, int resourceId, int helpContext, const char* caption, const char* title,
                           uint16_t* phase, PersistenceDirectivesProvider* provider);

protected:
  // The persistence button (id 10) as a child of parent.
  wxButton* MakePersistenceButton(wxWindow* parent, const char* label = "Extra Persistence Directives...");
  virtual void CmPersistence();

private:
  PersistenceDirectivesProvider* provider_;
};

// Sizer helpers: a label above a control; a label left of a control in a two-column grid.
wxSizer* LabelAbove(wxWindow* parent, const std::string& label, wxWindow* control, int proportion = 0);
void AddRow(wxFlexGridSizer* grid, wxWindow* parent, const std::string& label, wxWindow* control);
// A text control of an id, limited to maxChars typed characters.
wxTextCtrl* MakeEdit(wxWindow* parent, int id, std::size_t maxChars, long style = 0);
// Puts text into a text control, cut to the limit of one made by MakeEdit with a limit.
void PutEditText(wxTextCtrl* edit, const std::string& text);
// The width of n average characters of the window's font.
int CharWidth(wxWindow* window, int n);
// Widens a window whose contents are narrower than its title, so that the window manager shows
// the whole title beside its buttons.
void WidenForTitle(wxWindow* window);
// Gives a choice box's list the height of its rows (a few at least): a list shorter than its
// scroll bar's least height makes the toolkit warn each time the box is shown.
class wxSingleChoiceDialog;
void FitChoiceList(wxSingleChoiceDialog* dialog);
