// The class documentation laid out as pages, free of any device: for one class or every class
// icon of a diagram, a band with the class's name and description, a titled list of its data
// members and one of its functions, under a page header and above a page footer. The whole
// document is paginated before anything is drawn, so pages can be asked for in any order.
#pragma once

#include <memory>
#include <vector>

#include "app/print/PrintBands.h"

class CClass;
class Icon;

// Page geometry in 1/1440 inch: left and right margins of 360, the body from 720 down to
// height + 720, the header 360 below the top edge, the footer at height + 720.
constexpr int32_t kPrintMarginX = 360;
constexpr int32_t kPrintHeaderY = 360;
constexpr int32_t kPrintBodyY = 720;
// Bands a page holds at most; a further band waits for the next page.
constexpr int kMaxBandsPerPage = 19;

class ClassDocument {
public:
  // The icons of the diagram (not owned); only classes are printed. one: the one class to
  // print, null for every class of the icons.
  ClassDocument(const std::vector<Icon*>* icons, CClass* one);
  ~ClassDocument();

  // Lays out every page of a paper of the given size (1/1440 inch).
  void Paginate(PrintMeasurer& m, int32_t pageWidth, int32_t pageHeight);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const DrawOps& Page(int page) const { return pages_.at(static_cast<std::size_t>(page - 1)); }
  // Printable width and height of the body.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The band templates (header, footer, class, data title, data member, function title,
  // function).
  enum Template { Header, Footer, ClassBand, DataTitle, DataMember, FunctionTitle, FunctionBand };
  static const std::vector<const SControl*>& GetTemplate(Template t);

private:
  // The next band of the sequence, or null (the state then moves on or reaches done).
  std::unique_ptr<SectionBase> NextBand();
  std::unique_ptr<SectionBase> MakeBand(Template t);
  void LayoutPage(PrintMeasurer& m, int page);

  const std::vector<Icon*>* icons_;
  CClass* one_;
  CClass* current_ = nullptr;
  int state_ = 0;
  int classIndex_ = -1;
  int memberIndex_ = -1;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<SectionBase> carried_;
  std::vector<DrawOps> pages_;
};
