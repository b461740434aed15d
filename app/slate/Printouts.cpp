// The printouts on wx devices: measuring and replaying the recorded pages with explicit scales
// and origins, the diagram drawn tile by tile, the preview window and the print commands.
#include "app/slate/Printouts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/generic/printps.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/print/DefaultPrinter.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/elements/FontSelect.h"
#include "model/elements/IconManager.h"
#include "platform/MessageBox.h"

namespace {

// Draws and measures on a wx device: logical point p lands at origin + p × scale (pixels).
class DcCanvas : public PrintMeasurer {
public:
  DcCanvas(wxDC& dc, double scaleX, double scaleY, int originX, int originY)
      : dc_(dc), sx_(scaleX), sy_(scaleY), ox_(originX), oy_(originY) {
    // Floored at 1 pixel per inch so the fallback in Font never divides by zero on a device that
    // reports no resolution.
    ppiY_ = std::max(dc.GetPPI().y, 1);
  }

  Point Extent(const std::string& line, const FontSpec& font) override {
    dc_.SetFont(Font(font));
    wxCoord w = 0, h = 0;
    // An empty line is measured as "A" to get a real height and then given zero width, so a blank
    // line still takes a line's height.
    dc_.GetTextExtent(line.empty() ? wxString("A") : wxString::FromUTF8(line), &w, &h);
    if (line.empty()) w = 0;
    // Device pixels are divided back by the scale into logical units: at scale 96/1440, a text 64
    // pixels wide measures 960.
    return Point{static_cast<int32_t>(std::lround(w / sx_)), static_cast<int32_t>(std::lround(h / sy_))};
  }

  void Replay(const DrawOps& ops) {
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc_.SetTextForeground(*wxBLACK);
    for (const DrawOp& op : ops) {
      switch (op.kind) {
        case DrawOp::Rectangle:
        case DrawOp::Fill: {
          const int x0 = X(op.rect.left), y0 = Y(op.rect.top);
          const int x1 = X(op.rect.right), y1 = Y(op.rect.bottom);
          dc_.SetPen(op.kind == DrawOp::Rectangle ? *wxBLACK_PEN : *wxTRANSPARENT_PEN);
          // The colour keeps red in the low byte, green in the next and blue above, so 0xFFFFFF is
          // white and 0x0000FF is red.
          dc_.SetBrush(wxBrush(wxColour(op.colour & 0xFF, (op.colour >> 8) & 0xFF, (op.colour >> 16) & 0xFF)));
          // Width and height are at least 1 pixel, so a thin rectangle that rounds to nothing
          // still shows.
          dc_.DrawRectangle(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1));
          break;
        }
        case DrawOp::Text:
          dc_.SetFont(Font(op.font));
          dc_.DrawText(wxString::FromUTF8(op.text), X(op.rect.left), Y(op.rect.top));
          break;
      }
    }
    // The pen and brush are released so the device keeps no reference to the last ones used in the
    // replay.
    dc_.SetPen(wxNullPen);
    dc_.SetBrush(wxNullBrush);
  }

private:
  // Scale first, then shift: with scale 0.5 and origin 100, logical 30 lands at pixel 115.
  int X(int32_t x) const { return ox_ + static_cast<int>(std::lround(x * sx_)); }
  int Y(int32_t y) const { return oy_ + static_cast<int>(std::lround(y * sy_)); }

  // The font whose cell is the font description's height in logical units, at the device's resolution.
  const wxFont& Font(const FontSpec& f) {
    // The key holds every field that shapes the font, so this canvas makes one wxFont per face,
    // height, weight and slant.
    const std::string key =
        f.face + "/" + std::to_string(f.height) + "/" + std::to_string(f.weight) + (f.italic ? "i" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Devices differ in how they scale point sizes: a probe font is measured and scaled so that
    // the cell comes out at the height asked for.
    auto make = [&f](double points) {
      return wxFont(wxFontInfo(static_cast<float>(points)).FaceName(f.face).Bold(f.weight >= 700).Italic(f.italic));
    };
    constexpr double kProbePoints = 20.0;
    dc_.SetFont(make(kProbePoints));
    wxCoord w = 0, probeHeight = 0;
    dc_.GetTextExtent("ABC", &w, &probeHeight);
    // The cell height in device pixels: a height of 240 at scale 96/1440 wants 16 pixels.
    const double wanted = f.height * sy_;
    // The probe is scaled in proportion: if 20 points gave a 40-pixel cell and 16 pixels are
    // wanted, 8 points follow; with no measurement, points come from pixels at 72 per inch of
    // resolution.
    double points = probeHeight > 0 ? kProbePoints * wanted / probeHeight : wanted * 72.0 / ppiY_;
    // A floor of half a point keeps very small scales from asking for a zero or negative size.
    points = std::max(points, 0.5);
    wxFont font = make(points);
    return fonts_.emplace(key, font).first->second;
  }

  wxDC& dc_;
  double sx_, sy_;
  int ox_, oy_;
  int ppiY_ = 96;
  std::map<std::string, wxFont> fonts_;
};

// The title block: a 1000 by 100 frame with the diagram's name, the companies and the date.
const std::vector<std::unique_ptr<SControl>>& TitleBlock() {
  // Static, because each control below is given the address of its font description and keeps
  // using it for every page.
  static const FontSpec label{"Arial", 12, 700, true};
  static const FontSpec value{"Arial", 12, 700, false};
  static const FontSpec name{"Arial", 36, 400, false};
  static const FontSpec small{"Arial", 8, 700, false};
  // Built once on first use and reused for the title block of every slate printout page.
  static const std::vector<std::unique_ptr<SControl>> controls = [] {
    constexpr uint16_t left = kDtVCenter | kDtSingleLine;
    std::vector<std::unique_ptr<SControl>> c;
    c.push_back(std::make_unique<Box>(1, 1, 1000, 100, 0xFFFFFFu));
    c.push_back(std::make_unique<SStatic>(10, 5, 100, 20, &label, left, "Class Diagram:"));
    c.push_back(std::make_unique<SStatic>(757, 5, 100, 20, &label, left, "Designed for:"));
    c.push_back(std::make_unique<SStatic>(757, 30, 100, 20, &label, left, "Designed by:"));
    c.push_back(std::make_unique<SStatic>(757, 55, 400, 20, &label, left, "Printed:"));
    c.push_back(std::make_unique<LookUp>(830, 5, 310, 20, &value, left, 2));
    c.push_back(std::make_unique<LookUp>(830, 30, 310, 20, &value, left, 3));
    c.push_back(std::make_unique<LookUp>(830, 55, 310, 20, &value, left, 0));
    c.push_back(std::make_unique<LookUp>(10, 20, 710, 75, &name, kDtWordBreak, 1));
    c.push_back(std::make_unique<SStatic>(757, 75, 162, 25, &small, left, "Produced by the Tessary"));
    return c;
  }();
  return controls;
}

// Without the print dialog nobody chooses a range: every page the printout has.
void AllPages(wxPrintDialogData& data) {
  data.SetAllPages(true);
  data.SetFromPage(1);
  // Page 9999 serves as an upper bound; GetPageInfo then limits the range to the printout's own
  // count.
  data.SetToPage(9999);
}

// Each axis is floored at 1 so the twip scales and the page size in twips never divide by zero.
wxSize PpiOf(const wxSize& ppi) { return wxSize(std::max(ppi.x, 1), std::max(ppi.y, 1)); }

}  // namespace

void PagedPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  // Pagination happens here so GetPageInfo can report the count; without a device the printout has
  // no pages.
  pages_ = dc ? CountPages(*dc, dc->GetSize(), dc->GetPPI()) : 0;
}

void PagedPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = pages_;
  *pageFrom = 1;
  *pageTo = pages_;
}

bool PagedPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  // The device's own size and resolution are passed, so one drawing routine serves both printer
  // and preview.
  DrawPage(*dc, page, dc->GetSize(), dc->GetPPI());
  return true;
}

ClassPrintout::ClassPrintout(TSlate* slate, CClass* one)
    : PagedPrintout("Class Printout"), document_(slate ? slate->GetIcons() : nullptr, one) {}

void ClassPrintout::Layout(wxDC& dc, const wxSize& pageSize, const wxSize& ppiIn) {
  // The layout is redone only when the page size changes or an earlier layout gave no pages.
  if (laidOutFor_ == pageSize && document_.PageCount() > 0) return;
  const wxSize ppi = PpiOf(ppiIn);
  // The canvas maps twips, 1440 to the inch, to device pixels: at 600 ppi one twip is 600/1440 of
  // a pixel.
  DcCanvas canvas(dc, ppi.x / 1440.0, ppi.y / 1440.0, 0, 0);
  // The page size in twips: 4800 pixels across at 600 ppi gives 11520 twips, eight inches.
  document_.Paginate(canvas, pageSize.x * 1440 / ppi.x, pageSize.y * 1440 / ppi.y);
  laidOutFor_ = pageSize;
}

int ClassPrintout::CountPages(wxDC& dc, const wxSize& pageSize, const wxSize& ppi) {
  Layout(dc, pageSize, ppi);
  return document_.PageCount();
}

void ClassPrintout::DrawPage(wxDC& dc, int page, const wxSize& pageSize, const wxSize& ppiIn) {
  Layout(dc, pageSize, ppiIn);
  // Pages count from 1; a page number outside the layout draws nothing.
  if (page < 1 || page > document_.PageCount()) return;
  const wxSize ppi = PpiOf(ppiIn);
  DcCanvas canvas(dc, ppi.x / 1440.0, ppi.y / 1440.0, 0, 0);
  canvas.Replay(document_.Page(page));
}

SlatePrintout::SlatePrintout(TSlate* slate, const std::string& title)
    : PagedPrintout(wxString::FromUTF8(title)), slate_(slate) {}

int SlatePrintout::CountPages(wxDC&, const wxSize&, const wxSize&) {
  const MosaicSize m = GetMosaic();
  // One page per tile of the mosaic: 3 across and 2 down print 6 pages.
  return m.across * m.down;
}

void SlatePrintout::DrawPage(wxDC& dc, int page, const wxSize& pageSize, const wxSize& ppiIn) {
  const wxSize ppi = PpiOf(ppiIn);
  const MosaicTile tile = ComputeMosaicTile(GetMosaic(), page, pageSize.x, pageSize.y, ppi.x, ppi.y);

  // The title block in frame units across the top of the mosaic.
  {
    DcCanvas canvas(dc, tile.titleScale, tile.titleScale, tile.titleStrip.left + tile.shift.x,
                    tile.titleStrip.top + tile.shift.y);
    DrawOps ops;
    // The controls record drawing operations, measuring their text through the canvas; the replay
    // then draws them in order.
    for (const auto& control : TitleBlock()) control->Paint(ops, canvas, 0, 0);
    canvas.Replay(ops);
  }

  if (!slate_) return;
  const std::vector<Icon*>* icons = slate_->GetIcons();
  SlateView& view = slate_->View();
  // The view's print mode is saved and put back, so printing from within a preview leaves the view
  // as it was.
  const bool wasPrinting = view.IsPrintMode();
  view.SetPrintMode(true);
  SetPrintingDiagram(true);
  const Rect extent = slate_->GetDiagramExtent(true);
  const Rect area = tile.diagram;
  // An empty diagram, a flat extent or a zero-height area prints only the title block, and no
  // division by zero happens.
  if (icons && !icons->empty() && extent.Width() > 0 && extent.Height() > 0 && area.Height() > 0) {
    // The extent fitted into the diagram area, alike on both axes.
    const double scale = std::min(static_cast<double>(area.Width()) / extent.Width(),
                                  static_cast<double>(area.Height()) / extent.Height());
    // Example: an extent of 2000 by 1000 in an area of 1000 by 800 takes scale 0.5, limited by the
    // width.
    dc.SetUserScale(scale, scale);
    // The extent's top-left corner lands on the area's top-left, moved by the same shift as the
    // title block.
    dc.SetLogicalOrigin(extent.left, extent.top);
    dc.SetDeviceOrigin(area.left + tile.shift.x, area.top + tile.shift.y);
    // The font in use before is kept so it can be put back once the icons are painted.
    wxFont previous = SelectDiagramFont(dc, GetClassModelContext().GetShowPhaseIcons() ? 4 : 0);
    dc.SetPen(wxPen(*wxBLACK, 3));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Two passes: every class first, then every other icon, so other icons are drawn over the
    // classes.
    for (int pass = 0; pass < 2; ++pass)
      for (Icon* icon : *icons)
        if ((icon->GetTypeCode() == kIconTypeClass) == (pass == 0)) icon->Paint(dc, extent);
    if (previous.IsOk()) dc.SetFont(previous);
    dc.SetPen(wxNullPen);
    // The device returns to unit scale and zero origins for whatever draws on it next.
    dc.SetUserScale(1.0, 1.0);
    dc.SetLogicalOrigin(0, 0);
    dc.SetDeviceOrigin(0, 0);
  }
  // Both flags are reset on every path past the early return, including an empty diagram.
  SetPrintingDiagram(false);
  view.SetPrintMode(wasPrinting);
}

PrintPreview::PrintPreview(wxWindow* parent, PagedPrintout* printout)
    : wxFrame(parent, wxID_ANY, "Print Preview ", wxPoint(0, 0), wxSize(600, 400),
              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT),
      printout_(printout) {
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_PAINT, &PrintPreview::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &PrintPreview::OnLeftDown, this);
  Bind(wxEVT_SIZE, &PrintPreview::OnSize, this);
  // Escape closes the preview, as it closes a dialog. The window has no controls: it takes the
  // keyboard itself, else no key would reach it.
  SetCanFocus(true);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    // Escape with a modifier, and any other key, goes on to the usual handling.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
      Close();
    else
      event.Skip();
  });
}

void PrintPreview::ShowNextPage() {
  wxClientDC dc(this);
  // Counting lays the printout out against this window's size; without a printout the preview has
  // one page.
  const int count = printout_ ? printout_->CountPages(dc, GetClientSize(), dc.GetPPI()) : 1;
  page_ = NextPreviewPage(page_, count);
  SetTitle(PreviewCaption(page_));
  Refresh(true);
}

void PrintPreview::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  // The page is drawn at the window's current size, so the preview follows resizing.
  if (printout_) printout_->DrawPage(dc, page_, GetClientSize(), dc.GetPPI());
}

void PrintPreview::OnLeftDown(wxMouseEvent&) { ShowNextPage(); }

void PrintPreview::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The whole window is repainted because the page layout depends on the client size.
  Refresh(true);
}

wxPrintData& GetProgramPrintData() {
  // One set of print settings for the program, replaced by printer setup and by each successful
  // print.
  static wxPrintData data;
  return data;
}

namespace {

int g_printsRunning = 0;
std::vector<std::function<void()>> g_afterPrints;

// Counts a print job while the toolkit runs it (with its own event loop).
class PrintRunning {
public:
  PrintRunning() { ++g_printsRunning; }
  ~PrintRunning() {
    // Waiting work runs only when the outermost job ends; an inner job just counts down.
    if (--g_printsRunning > 0 || g_afterPrints.empty()) return;
    // Run once the job's stack has unwound.
    std::vector<std::function<void()>> waiting;
    // Swapping first leaves the queue empty before any callback is scheduled.
    waiting.swap(g_afterPrints);
    for (auto& done : waiting) wxTheApp->CallAfter(done);
  }
  PrintRunning(const PrintRunning&) = delete;
  PrintRunning& operator=(const PrintRunning&) = delete;
};

void ShowNoDefaultPrinter() {
  MessageBoxRequest box;
  box.text = "There is no default printer. Please add a printer and try again.";
  box.caption = "No default printer";
  box.taskModal = true;
  ShowMessageBox(box);
}

}  // namespace

bool IsPrinting() { return g_printsRunning > 0; }

void WhenPrintsDone(std::function<void()> done) {
  // While a job runs the work waits; otherwise it runs at once, inside this call.
  if (g_printsRunning > 0)
    g_afterPrints.push_back(std::move(done));
  else
    done();
}

bool CheckDefaultPrinter() {
  if (HasDefaultPrinter()) return true;
  ShowNoDefaultPrinter();
  return false;
}

bool PrintThroughPrinter(wxWindow* parent, wxPrintout& printout, bool prompt) {
  // The dialog starts from the program's saved settings with every page chosen.
  wxPrintDialogData dialogData(GetProgramPrintData());
  AllPages(dialogData);
  wxPrinter printer(&dialogData);
  bool printed = false;
  {
    // Counted only for the length of Print, whose own event loop may run handlers that ask
    // IsPrinting.
    PrintRunning running;
    printed = printer.Print(parent, &printout, prompt);
  }
  if (printed) {
    // Only a successful print keeps the settings chosen in the dialog.
    GetProgramPrintData() = printer.GetPrintDialogData().GetPrintData();
    return true;
  }
  // A cancelled print ends quietly; only a printer error shows the message.
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR) ShowNoDefaultPrinter();
  return false;
}

bool PrintToPostScriptFile(wxPrintout& printout, const std::string& path) {
  wxPrintData data(GetProgramPrintData());
  // Writes PostScript to the file with the saved settings and no dialog; the saved settings stay
  // unchanged.
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetFilename(wxString::FromUTF8(path));
  wxPrintDialogData dialogData(data);
  AllPages(dialogData);
  wxPostScriptPrinter printer(&dialogData);
  return printer.Print(nullptr, &printout, false);
}

void CmPrintPreview(TSlate* slate) {
  if (!slate) return;
  GetSelection().ClearSelection();
  // Made with new and not kept here: the preview window lives on after this returns.
  auto* preview = new PrintPreview(slate, new SlatePrintout(slate, "Class Design"));
  preview->Show();
  preview->Raise();
}

void CmPrintSlate(wxWindow* parent, TSlate* slate) {
  if (!slate || !CheckDefaultPrinter()) return;
  SlatePrintout printout(slate, "Class Design");
  // No dialog: the slate prints straight away with the saved settings.
  PrintThroughPrinter(parent, printout, false);
}

void CmPrinterSetup(wxWindow* parent) {
  wxPageSetupDialogData data(GetProgramPrintData());
  wxPageSetupDialog dialog(parent, &data);
  // A cancelled setup dialog leaves the saved settings as they were.
  if (dialog.ShowModal() == wxID_OK) GetProgramPrintData() = dialog.GetPageSetupDialogData().GetPrintData();
}

void PrintClassDocumentation(TSlate* slate, bool allClasses) {
  if (!slate || !CheckDefaultPrinter()) return;
  if (allClasses) {
    // With no single class given, one job covers the whole document and shows the print dialog.
    ClassPrintout printout(slate, nullptr);
    PrintThroughPrinter(slate, printout, true);
    return;
  }
  std::vector<CClass*> classes;
  // Only classes among the selected icons count; other selected icons are skipped.
  for (Icon* icon : GetSelection().Icons())
    if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
  if (classes.empty()) {
    MessageBoxRequest box;
    box.text = "Select the desired classes, then try again";
    box.caption = "No class selected";
    box.taskModal = true;
    ShowMessageBox(box);
    return;
  }
  // Each class is its own print job.
  for (CClass* cls : classes) {
    // Each job shows its own print dialog, so the user confirms once for each selected class.
    ClassPrintout printout(slate, cls);
    PrintThroughPrinter(slate, printout, true);
  }
}
