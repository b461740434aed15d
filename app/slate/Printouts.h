// The printouts on wxPrintout: the class documentation and the diagram mosaic, the preview
// window of our own, and the entry points of the frame's print commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/print.h>

#include "app/print/ClassDocument.h"
#include "app/print/Mosaic.h"

class TSlate;
class wxDC;

// A printout that draws any page of itself on any device (printer, PostScript file, preview).
class PagedPrintout : public wxPrintout {
public:
  explicit PagedPrintout(const wxString& title) : wxPrintout(title) {}
  // Draws the page on dc as a page of pageSize device pixels at ppi pixels per inch.
  virtual void DrawPage(wxDC& dc, int page, const wxSize& pageSize, const wxSize& ppi) = 0;
  // The number of pages on a page of that size (the whole document is laid out first).
  virtual int CountPages(wxDC& dc, const wxSize& pageSize, const wxSize& ppi) = 0;

  void OnPreparePrinting() override;
  bool HasPage(int page) override { return page >= 1 && page <= pages_; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

private:
  int pages_ = 0;
};

// The documentation of one class, or of every class icon of the slate's diagram.
class ClassPrintout : public PagedPrintout {
public:
  ClassPrintout(TSlate* slate, CClass* one);
  void DrawPage(wxDC& dc, int page, const wxSize& pageSize, const wxSize& ppi) override;
  int CountPages(wxDC& dc, const wxSize& pageSize, const wxSize& ppi) override;

private:
  void Layout(wxDC& dc, const wxSize& pageSize, const wxSize& ppi);
  ClassDocument document_;
  wxSize laidOutFor_;
};

// The diagram on the slate over a mosaic of pages under a title block.
class SlatePrintout : public PagedPrintout {
public:
  SlatePrintout(TSlate* slate, const std::string& title);
  void DrawPage(wxDC& dc, int page, const wxSize& pageSize, const wxSize& ppi) override;
  int CountPages(wxDC&, const wxSize&, const wxSize&) override;

private:
  TSlate* slate_;
};

// One page of a printout at a time; a click shows the next page.
class PrintPreview : public wxFrame {
public:
  // Owns the printout.
  PrintPreview(wxWindow* parent, PagedPrintout* printout);
  int GetPage() const { return page_; }
  // What a left click does: the next page (after the last, the first) and the caption.
  void ShowNextPage();

private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);
  std::unique_ptr<PagedPrintout> printout_;
  int page_ = 1;
};

// The print settings of the program (the frame's printer object).
wxPrintData& GetProgramPrintData();
// Prints through the system's printer; prompt shows the print dialog. False when nothing printed.
bool PrintThroughPrinter(wxWindow* parent, wxPrintout& printout, bool prompt);
// True while a print job of PrintThroughPrinter runs: the windows it was given must stay.
bool IsPrinting();
// Runs done once no print job runs (at once when none does).
void WhenPrintsDone(std::function<void()> done);
// The "No default printer" box when the system has no default printer; false then.
bool CheckDefaultPrinter();
// Prints to a PostScript file without any dialog.
bool PrintToPostScriptFile(wxPrintout& printout, const std::string& path);

// The frame's print commands.
void CmPrintPreview(TSlate* slate);
void CmPrintSlate(wxWindow* parent, TSlate* slate);
void CmPrinterSetup(wxWindow* parent);
// Class documentation: the selected classes, each its own job (allClasses false), or one job
// for every class of the diagram.
void PrintClassDocumentation(TSlate* slate, bool allClasses);
