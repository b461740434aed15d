// The class documentation: band templates, the band sequence and the pagination.
#include "app/print/ClassDocument.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/util/System.h"

namespace {

// The state after the last band. NextBand's states 0 to 5 are: start, find the next class, data
// title, data members, function title, functions.
enum { kDone = 6 };

// Formats: word break; centred vertically with word break; single line left, centred, right.
constexpr uint16_t kFmtWrap = kDtWordBreak;
// These combine the DrawText-style flags, and each control is drawn with one of them.
constexpr uint16_t kFmtWrapV = kDtVCenter | kDtWordBreak;
constexpr uint16_t kFmtLeft = kDtVCenter | kDtSingleLine;
constexpr uint16_t kFmtCentre = kDtCenter | kDtVCenter | kDtSingleLine;
constexpr uint16_t kFmtRight = kDtRight | kDtVCenter | kDtSingleLine;

// kBodyBold and kTitle use weight 700 against the 400 of the plain fonts.
const FontSpec kBody{"Times New Roman", 200, 400, false};
const FontSpec kBodyBold{"Times New Roman", 240, 700, false};
const FontSpec kTitle{"Times New Roman", 240, 700, true};
const FontSpec kSmallSans{"Arial", 200, 400, false};
const FontSpec kHeading{"Arial", 240, 700, true};
const FontSpec kCode{"Courier New", 200, 400, false};

// owned keeps the template controls alive. bands holds, per Template value, pointers into owned in
// the order they were added, so a band's controls are printed in that order.
struct Templates {
  std::vector<std::unique_ptr<SControl>> owned;
  std::vector<const SControl*> bands[7];

  template <class C, class... A>
  void Add(int band, A&&... args) {
    owned.push_back(std::make_unique<C>(std::forward<A>(args)...));
    bands[band].push_back(owned.back().get());
  }

  // Each Add passes its arguments unchanged to the control's constructor. The templates are only
  // ever cloned, never printed themselves.
  Templates() {
    using T = ClassDocument;
    Add<LookUp>(T::Header, 0, 0, -1, 240, &kTitle, kFmtCentre, 1);
    Add<LookUp>(T::Footer, 0, 0, -1, 240, &kSmallSans, kFmtRight, 6);
    Add<LookUp>(T::Footer, 0, 0, -1, 300, &kHeading, kFmtLeft, 5);

    Add<SStatic>(T::ClassBand, 0, 550, 1440, 300, &kHeading, kFmtRight, std::string("Class"));
    Add<ObjectLookUp<CClass>>(T::ClassBand, 1540, 1000, -1, -1, &kBody, kFmtWrap, 5);
    Add<Box>(T::ClassBand, 0, 400, 0, 100, 0u);
    Add<ObjectLookUp<CClass>>(T::ClassBand, 1540, 500, 7000, 400, &kBodyBold, kFmtLeft, 0);

    Add<SStatic>(T::DataTitle, 1540, 600, 2440, 300, &kHeading, kFmtLeft, std::string("Data Members"));
    Add<Box>(T::DataTitle, 0, 300, -1, 40, 0u);

    Add<Box>(T::DataMember, 1540, 300, -1, 10, 0u);
    Add<ObjectLookUp<Data>>(T::DataMember, 1540, 400, -1, 400, &kBodyBold, kFmtLeft, 2);
    Add<ObjectLookUp<Data>>(T::DataMember, 1540, 400, -1, 400, &kBody, kFmtRight, 4);
    Add<ObjectLookUp<Data>>(T::DataMember, 1540, 800, -1, 400, &kCode, kFmtLeft, 1);
    Add<ObjectLookUp<Data>>(T::DataMember, 1540, 1200, -1, -1, &kBody, kFmtWrapV, 3);

    Add<SStatic>(T::FunctionTitle, 1540, 600, 2440, 300, &kHeading, kFmtLeft, std::string("Functions"));
    Add<Box>(T::FunctionTitle, 0, 300, -1, 40, 0u);

    Add<Box>(T::FunctionBand, 1540, 300, -1, 10, 0u);
    Add<ObjectLookUp<Function>>(T::FunctionBand, 1540, 400, 4000, 400, &kBodyBold, kFmtLeft, 1);
    Add<ObjectLookUp<Function>>(T::FunctionBand, 1540, 400, -1, 400, &kBody, kFmtRight, 4);
    Add<ObjectLookUp<Function>>(T::FunctionBand, 1540, 800, -1, 400, &kCode, kFmtWrapV, 0);
    Add<ObjectLookUp<Function>>(T::FunctionBand, 1540, 1200, -1, -1, &kBody, kFmtWrapV, 3);
  }
};

// A function-local static: built once, on first use, and shared by every document.
const Templates& GetTemplates() {
  static const Templates templates;
  return templates;
}

}  // namespace

// t indexes the seven-slot array, so it must be one of the Template values.
const std::vector<const SControl*>& ClassDocument::GetTemplate(Template t) { return GetTemplates().bands[t]; }

ClassDocument::ClassDocument(const std::vector<Icon*>* icons, CClass* one) : icons_(icons), one_(one) {}

ClassDocument::~ClassDocument() = default;

// Each band gets its own clones, so laying one out never changes the shared templates.
std::unique_ptr<SectionBase> ClassDocument::MakeBand(Template t) {
  std::vector<std::unique_ptr<SControl>> controls;
  for (const SControl* c : GetTemplate(t)) controls.push_back(c->Clone());
  return std::make_unique<SectionBase>(std::move(controls));
}

// A null return does not mean the end: only state kDone does. For a class with no data and two
// methods, the calls yield: class band; null (state 4); Functions title; method 0; method 1; null,
// which goes back to state 1, or to kDone when one_ is set.
std::unique_ptr<SectionBase> ClassDocument::NextBand() {
  switch (state_) {
    case 0:
      if (one_) {
        current_ = one_;
        state_ = 2;
        memberIndex_ = -1;
        return MakePrintSection(current_, GetTemplate(ClassBand));
      }
      classIndex_ = -1;
      [[fallthrough]];
    case 1: {
      // Without an icon list there are no classes, and the document finishes at once.
      const int count = icons_ ? static_cast<int>(icons_->size()) : 0;
      for (int i = classIndex_ + 1; i < count; ++i) {
        Icon* icon = (*icons_)[static_cast<std::size_t>(i)];
        // Only icons that report the class type code and also cast to CClass are printed; any
        // other icon is passed over.
        auto* cls = icon && icon->GetTypeCode() == kIconTypeClass ? dynamic_cast<CClass*>(icon) : nullptr;
        if (!cls) continue;
        classIndex_ = i;
        current_ = cls;
        state_ = 2;
        memberIndex_ = -1;
        return MakePrintSection(current_, GetTemplate(ClassBand));
      }
      state_ = kDone;
      return nullptr;
    }
    case 2: {
      memberIndex_ = -1;
      DataArray* data = current_->GetDataMembers();
      if (data && data->GetItemsInContainer() > 0) {
        state_ = 3;
        return MakeBand(DataTitle);
      }
      state_ = 4;
      return nullptr;
    }
    case 3: {
      DataArray* data = current_->GetDataMembers();
      const std::size_t next = static_cast<std::size_t>(memberIndex_ + 1);
      // A null entry ends the member list early, just as its end does.
      if (!data || next >= data->GetItemsInContainer() || (*data)[next] == nullptr) {
        state_ = 4;
        return nullptr;
      }
      memberIndex_ = static_cast<int>(next);
      return MakePrintSection((*data)[next], GetTemplate(DataMember));
    }
    case 4: {
      memberIndex_ = -1;
      FunctionArray* methods = current_->GetMethods();
      if (methods && methods->GetItemsInContainer() > 0) {
        state_ = 5;
        return MakeBand(FunctionTitle);
      }
      // A single class finishes the document; otherwise the search resumes after classIndex_.
      state_ = one_ ? kDone : 1;
      return nullptr;
    }
    case 5: {
      FunctionArray* methods = current_->GetMethods();
      const std::size_t next = static_cast<std::size_t>(memberIndex_ + 1);
      if (!methods || next >= methods->GetItemsInContainer() || (*methods)[next] == nullptr) {
        state_ = one_ ? kDone : 1;
        return nullptr;
      }
      memberIndex_ = static_cast<int>(next);
      return MakePrintSection((*methods)[next], GetTemplate(FunctionBand));
    }
    default:
      return nullptr;
  }
}

// The page number is set before any band is laid out, so lookups made on this page read it.
void ClassDocument::LayoutPage(PrintMeasurer& m, int page) {
  System::SetPrintPageNumber(page);
  DrawOps ops;
  int32_t remaining = height_;
  int32_t y = 0;
  int count = 0;
  // Layout gets the height still free and whether this is the page's first band. It answers the
  // height it used and sets more when the band did not fit whole.
  auto place = [&](SectionBase& band) {
    bool more = false;
    const int32_t h = band.Layout(m, width_, remaining, more, count == 0);
    remaining -= h;
    band.Print(ops, m, kPrintMarginX, kPrintBodyY + y);
    y += h;
    ++count;
    return more;
  };
  bool pageFull = false;
  if (carried_) {
    // A band cut off on the previous page goes on first. If it still does not fit, the page holds
    // only it.
    if (place(*carried_))
      pageFull = true;
    else
      carried_.reset();
  }
  // At most so many bands a page: the next one waits for the next page instead of being lost.
  while (!pageFull && state_ != kDone && count < kMaxBandsPerPage) {
    // Null steps just advance the state machine; the loop still ends because the state reaches
    // kDone or the band cap is reached.
    std::unique_ptr<SectionBase> band = NextBand();
    if (!band) continue;
    if (place(*band)) {
      carried_ = std::move(band);
      pageFull = true;
    }
  }
  // Header and footer are made fresh for every page: the header at kPrintHeaderY, the footer just
  // under the body at height_ + kPrintBodyY.
  for (Template t : {Header, Footer}) {
    std::unique_ptr<SectionBase> band = MakeBand(t);
    bool more = false;
    band->Layout(m, width_, kPrintHeaderY, more, true);
    band->Print(ops, m, kPrintMarginX, t == Header ? kPrintHeaderY : height_ + kPrintBodyY);
  }
  pages_.push_back(std::move(ops));
}

// Every field is reset here, so the document can be paginated again, for example for a new page
// size. With a pageWidth of 12000, the body is 12000 - 2 * kPrintMarginX wide.
void ClassDocument::Paginate(PrintMeasurer& m, int32_t pageWidth, int32_t pageHeight) {
  width_ = pageWidth - 2 * kPrintMarginX;
  height_ = pageHeight - 2 * kPrintBodyY;
  state_ = 0;
  classIndex_ = -1;
  memberIndex_ = -1;
  current_ = nullptr;
  carried_.reset();
  pages_.clear();
  int page = 0;
  // The do-while always makes at least one page, even when there are no classes. It runs until the
  // bands are all used and no cut-off band is left over.
  do {
    LayoutPage(m, ++page);
  } while (state_ != kDone || carried_);
}
