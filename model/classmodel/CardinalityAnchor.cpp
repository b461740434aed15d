// CardinalityAnchor: placement on the class border, dragging, the role label, code templates,
// descriptions and the record with its version gates.
#include "model/classmodel/CardinalityAnchor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/ReferenceOptionsEditor.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/AssociationCode.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/DragState.h"
#include "model/elements/ElementReport.h"
#include "model/elements/ElementsState.h"
#include "model/elements/Notation.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "platform/ServiceCheck.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// A CardinalityAnchor is one end of an association chain: a square symbol held against one side of
// its connected class (0 above, 1 right, 2 below, 3 left, as PlaceOnSide places it). PlaceFacing
// picks the side from a point, and TrackDrag uses it to snap the symbol while the end is dragged.
// PlaceRoleText then keeps the role label beside the link point. After an edit, the classes at
// both ends are written again, with the association code source supplying the reference code. The
// record stores one coordinate along the side, and FixUpAfterRead rebuilds the rectangle from it;
// the constants below are the stream versions that first carry each field.
constexpr int16_t kPersistentVersion = 521;
constexpr int16_t kVisibilityVersion = 528;
constexpr int16_t kDroppedStringVersion = 533;
constexpr int16_t kDirectivesVersion = 534;
constexpr int16_t kAccessorVersion = 561;
constexpr int16_t kOneValueLocationVersion = 567;
}  // namespace

// Fails through RequireService when no link dialog service is installed, so callers never see a
// null reference.
LinkDialogs& GetLinkDialogs() { return RequireService(GetModelServices().linkDialogs, "LinkDialogs"); }

DialogResult LinkDialogs::RunEndDetails(SlateWindow*, CardinalityAnchor&) {
  ReportServiceNotInstalled("LinkDialogs::RunEndDetails");
}

// The high bit gives kind 2; otherwise any of the low seven bits gives kind 1. For example 0x85
// gives 2, 0x05 gives 1 and 0x00 gives 0.
int GetReferenceOptionKind(uint8_t option) {
  if (option & 0x80) return 2;
  return (option & 0x7F) != 0 ? 1 : 0;
}

// Only the low byte is replaced, which also clears its 0x80 bit, and the index is cut to seven
// bits. For example option 0x0185 with index 3 becomes 0x0103, and index 130 is stored as 2.
void SetReferenceOptionIndex(uint16_t& option, int index) {
  option = static_cast<uint16_t>((option & ~0xFFu) | (static_cast<unsigned>(index) & 0x7F));
}

const char* GetCardinalityText(int cardinality) {
  switch (cardinality) {
    case 0:
      return "0..1";
    case 1:
      return "0..m";
    case 2:
      return "1";
    case 3:
      return "1..m";
    default:
      return "??";
  }
}

const char* CardinalityAnchor::GetKindText(int kind) {
  switch (kind) {
    case 0:
      return "none";
    case 1:
      return "uses";
    case 2:
      return "contains";
    default:
      return "??";
  }
}

// The rectangle is a symbol-sized square at the origin until the end is placed. A default role
// name is built only when the reference option has a kind. For an own class "Order" at a
// zero-to-many end it becomes "orders".
CardinalityAnchor::CardinalityAnchor(SlateWindow* w, AssociationChain* association, uint8_t e, uint8_t c, uint8_t n,
                                     bool takeDefaultOption)
    : Icon(w, association), navigability_(n), cardinality_(c), end_(e) {
  if (takeDefaultOption)
    if (AssociationCodeSource* generator = GetProjectCodeServices().GetAssociationCodeSource())
      referenceOption_ = generator->GetDefaultReferenceOption(cardinality_);
  rect_ = Rect{0, 0, kSymbolSize, kSymbolSize};
  CClass* cls = association != nullptr ? association->GetClassAt(this, true) : nullptr;
  if (cls != nullptr && GetReferenceOptionKind() != 0) {
    roleName_ = cls->GetNameText();
    if (cardinality_ == kCard0ToMany) roleName_ += "s";
    if (!roleName_.empty()) roleName_[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(roleName_[0])));
  }
}

// Leaves the fields for Read to fill.
CardinalityAnchor::CardinalityAnchor(ObjInputStream* in) : Icon(in) {}

CardinalityAnchor::~CardinalityAnchor() = default;

// Only the low byte of the stored option decides the kind.
int CardinalityAnchor::GetReferenceOptionKind() const {
  return ::GetReferenceOptionKind(static_cast<uint8_t>(referenceOption_ & 0xFF));
}

AssociationChain* CardinalityAnchor::GetAssociation() const { return dynamic_cast<AssociationChain*>(parent_); }

Icon* CardinalityAnchor::GetConnectedIcon() const {
  AssociationChain* association = GetAssociation();
  return association != nullptr ? association->GetEnd(end_) : nullptr;
}

// A missing association or a connected icon that is not a class shows a task-modal box and returns
// null.
CClass* CardinalityAnchor::GetConnectedClass() const {
  Icon* icon = GetConnectedIcon();
  if (auto* cls = dynamic_cast<CClass*>(icon)) return cls;
  MessageBoxRequest box;
  box.text = "Error";
  box.caption = "CA connected icon not class";
  box.taskModal = true;
  ShowMessageBox(box);
  return nullptr;
}

// End 0 pairs with end 1; any other end value pairs with end 0.
CardinalityAnchor* CardinalityAnchor::GetOtherAnchor() const {
  AssociationChain* association = GetAssociation();
  return association != nullptr ? association->GetAnchor(end_ == 0 ? 1 : 0) : nullptr;
}

bool CardinalityAnchor::IsBidirectional() const {
  CardinalityAnchor* other = GetOtherAnchor();
  return navigability_ != 0 && other != nullptr && other->navigability_ != 0;
}

// A dependency is a one-way uses end that carries no reference option kind.
bool CardinalityAnchor::IsDependency() const {
  return !IsBidirectional() && navigability_ == kNavUses && GetReferenceOptionKind() == 0;
}

bool CardinalityAnchor::IsUnrelated() const { return !IsBidirectional() && navigability_ == kNavNone; }

// The stored name is kept while the end is not navigable; it is only hidden.
std::string CardinalityAnchor::GetRoleName() const { return navigability_ != 0 ? roleName_ : std::string(); }

// Invalidating both before and after the bounds change repaints the label's old area and its new
// one.
void CardinalityAnchor::SetRoleName(const char* name) {
  roleName_ = name != nullptr ? name : "";
  if (roleText_ != nullptr) {
    roleText_->Invalidate();
    roleText_->RecalcBounds();
    roleText_->Invalidate();
  }
}

// First slides r along the side so it lies within c's span, then pushes it just outside that side.
// With c={0,0,100,50}, r={90,10,110,30} and s=0, r first moves to {80,10,100,30} and then to
// {80,-20,100,0}. A side outside 0 to 3 reports two errors and leaves r unchanged.
void CardinalityAnchor::PlaceOnSide(Rect& r, int s, const Rect& c) const {
  if (s < 0 || s > 3) {
    ReportMessage(kLevelError, "InvOr1");
    ReportMessage(kLevelError, "InvOr2");
    return;
  }
  if (s == 0 || s == 2) {
    if (r.right > c.right)
      r = OffsetRect(r, c.right - r.right, 0);
    else if (r.left < c.left)
      r = OffsetRect(r, c.left - r.left, 0);
  } else {
    if (r.bottom > c.bottom)
      r = OffsetRect(r, 0, c.bottom - r.bottom);
    else if (r.top < c.top)
      r = OffsetRect(r, 0, c.top - r.top);
  }
  switch (s) {
    case 0:
      r = OffsetRect(r, 0, c.top - r.bottom);
      break;
    case 1:
      r = OffsetRect(r, c.right - r.left, 0);
      break;
    case 2:
      r = OffsetRect(r, 0, c.bottom - r.top);
      break;
    default:
      r = OffsetRect(r, c.left - r.right, 0);
      break;
  }
}

// A point over the class's width and within one symbol of its top or bottom picks top or bottom,
// split at the vertical centre; the same test across the height picks left or right. Any other
// point is placed by its angle from the centre against the corner angles, and the result is false.
// A first placement (kNoSide) also centres r on the point and records the side.
bool CardinalityAnchor::PlaceFacing(int32_t x, int32_t y, Rect& r, uint8_t& s) {
  const bool first = s == kNoSide;
  Icon* icon = GetConnectedIcon();
  if (icon == nullptr) {
    ReportMessage(kLevelError, "#5");
    return false;
  }
  Rect R;
  icon->GetBoundingRect(R);
  const int32_t h = kSymbolSize;
  if (first) {
    const int32_t w = r.Width(), hh = r.Height();
    r = Rect{x - w / 2, y - hh / 2, x - w / 2 + w, y - hh / 2 + hh};
  }
  bool answer = true;
  int found = 0;
  if (x >= R.left && x < R.right && y >= R.top - h && y < R.bottom + h) {
    found = y < (R.top + R.bottom) / 2 ? 0 : 2;
  } else if (y >= R.top && y < R.bottom && x >= R.left - h && x < R.right + h) {
    found = x < (R.left + R.right) / 2 ? 3 : 1;
  } else {
    const Point c = GetRectCentre(R);
    const double tr = GetLineAngleDegrees(c, Point{R.right, R.top}, true);
    const double tl = GetLineAngleDegrees(c, Point{R.left, R.top}, true);
    const double bl = GetLineAngleDegrees(c, Point{R.left, R.bottom}, true);
    const double br = GetLineAngleDegrees(c, Point{R.right, R.bottom}, true);
    const double d = GetLineAngleDegrees(c, Point{x, y}, true);
    if (d >= tr && d < tl)
      found = 0;
    else if (d >= tl && d < bl)
      found = 3;
    else if (d >= bl && d < br)
      found = 2;
    else
      found = 1;
    answer = false;
  }
  PlaceOnSide(r, found, R);
  s = static_cast<uint8_t>(found);
  if (first) side_ = s;
  return answer;
}

// The notation's offset for the current side is added to the symbol's top-left corner.
void CardinalityAnchor::GetLinkPoint(Point& p) const {
  Point offset = GetNotationLinkPoint(side_);
  p = Point{rect_.left + offset.x, rect_.top + offset.y};
}

void CardinalityAnchor::MoveBy(int32_t dx, int32_t dy) {
  Icon::MoveBy(dx, dy);
  if (roleText_ != nullptr) roleText_->MoveBy(dx, dy);
}

// The first call of a drag stores the starting rectangle and side in the shared elements state.
// Each call offsets the rectangle and snaps it, starting from the last snapped side. Drawing shows
// both the start and the snapped outlines. A commit moves the association end by the snapped delta
// and reroutes, and moves the role text only when the side changed. Without a pressed button
// nothing happens.
int CardinalityAnchor::TrackDrag(int32_t x, int32_t y, unsigned, int32_t oldDx, int32_t oldDy, int32_t newDx,
                                 int32_t newDy, int flags) {
  if (GetDragState().buttonState == 0) return 0;
  if (oldDx == 0 && oldDy == 0 && !(flags & kTrackCommit)) {
    GetElementsState().anchorDragRect = rect_;
    GetElementsState().anchorDragSide = side_;
  }
  Rect r = OffsetRect(rect_, newDx, newDy);
  uint8_t s = GetElementsState().anchorDragSide;
  PlaceFacing(x, y, r, s);
  if (flags & kTrackErase) ClearDragOutline();
  if (flags & kTrackDraw)
    GetDragState().SetOutlines(this,
                               {DragOutline::FromRect(GetElementsState().anchorDragRect), DragOutline::FromRect(r)});
  if (flags & kTrackCommit) {
    ClearDragOutline();
    const bool sideChanged = s != side_;
    const int32_t dx = r.left - rect_.left, dy = r.top - rect_.top;
    side_ = s;
    if (AssociationChain* association = GetAssociation()) {
      association->MoveEndPoint(dx, dy, end_ == 1);
      association->Reroute(true, false);
    } else {
      MoveBy(dx, dy);
    }
    if (sideChanged) PlaceRoleText();
  }
  GetElementsState().anchorDragRect = r;
  GetElementsState().anchorDragSide = s;
  return 0;
}

// The label shows the given anchor's role, or this end's when none is given.
void CardinalityAnchor::CreateRoleText(CardinalityAnchor* anchor) {
  // The association owns the label as its child: without one nothing could own it.
  AssociationChain* association = GetAssociation();
  if (association == nullptr) return;
  roleText_ = new RoleText(window_, association, anchor != nullptr ? anchor : this);
  association->AddChild(roleText_);
  roleText_->RecalcBounds();
}

// Forgets the label when the association does not hold it as a child; the label itself is not
// deleted here.
void CardinalityAnchor::DropForeignRoleText() {
  if (roleText_ == nullptr) return;
  AssociationChain* association = GetAssociation();
  const std::vector<Icon*>* siblings = association != nullptr ? &association->GetChildren() : nullptr;
  if (siblings == nullptr || std::find(siblings->begin(), siblings->end(), roleText_) == siblings->end())
    roleText_ = nullptr;
}

// For side 0, with the link point at (100,50) and a 40 by 10 label, the label goes to (80,35). It
// sits above the point except on side 2, centred on sides 0 and 2, to the right on side 1 and to
// the left on side 3.
void CardinalityAnchor::PlaceRoleText() {
  if (roleText_ == nullptr) return;
  Point p;
  GetLinkPoint(p);
  Rect b;
  roleText_->GetBoundingRect(b);
  const int32_t w = b.Width(), h = b.Height();
  int32_t x = p.x, y = p.y;
  switch (side_) {
    case 0:
      x = p.x - w / 2;
      y = p.y + (-3 * h) / 2;
      break;
    case 1:
      x = p.x;
      y = p.y + (-3 * h) / 2;
      break;
    case 2:
      x = p.x - w / 2;
      y = p.y + h / 2;
      break;
    default:
      x = p.x - w;
      y = p.y + (-3 * h) / 2;
      break;
  }
  roleText_->MoveTo(x, y);
}

// Stream code is empty for a non-persistent end, and null initialisation is always empty. Without
// a generator the result is nullopt rather than an empty string.
std::optional<std::string> CardinalityAnchor::GetReferenceCode(int kind) {
  if ((kind == kCodeStreamIn || kind == kCodeStreamOutOrMapping) && persistent_ == 0) return std::string();
  if (kind == kCodeNullInitialisation) return std::string();
  AssociationCodeSource* generator = GetProjectCodeServices().GetAssociationCodeSource();
  if (generator == nullptr) return std::nullopt;
  // The member declaration and the import lines are written only into the Java files.
  const bool java = kind == kCodeMemberDeclaration || kind == kCodeImportLines;
  std::optional<std::string> code =
      java ? generator->GetJavaReferenceCode(kind, *this, cardinality_, referenceOption_, navigability_)
           : generator->GetReferenceCode(kind, *this, cardinality_, referenceOption_, navigability_);
  if (!code) return code;
  // A navigable member declaration with a visibility in the public-to-private range gets that
  // keyword on a new line, placed before the generated code.
  if (kind == kCodeMemberDeclaration && navigability_ != 0 && visibility_ >= kVisPublic && visibility_ <= kVisPrivate) {
    static const char* const names[] = {"public", "protected", "private"};
    return "\n%t" + std::string(names[visibility_ - 1]) + " " + *code;
  }
  return code;
}

// The class at the other end comes first. For example, a navigable "contains" end with a reference
// option, cardinality 1 and role "orders" gives "Customer contains 0..m orders".
std::string CardinalityAnchor::DescribeRelationship() const {
  AssociationChain* association = GetAssociation();
  CClass* other = association != nullptr ? association->GetClassAt(this, false) : nullptr;
  CClass* own = association != nullptr ? association->GetClassAt(this, true) : nullptr;
  std::string text = other != nullptr ? other->GetNameText() : std::string();
  text += " ";
  const std::string ownName = own != nullptr ? own->GetNameText() : std::string();
  if (IsDependency()) return text + "depends on " + ownName;
  if (IsUnrelated()) return text + "does not relate to " + ownName;
  return text + GetKindText(navigability_) + " " + GetCardinalityText(cardinality_) + " " + GetRoleName();
}

bool CardinalityAnchor::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kCmEndProperties, "Properties...");
  return true;
}

// Returns true for the properties command even when the dialog is cancelled, so the command counts
// as handled.
bool CardinalityAnchor::HandleCommand(SlateWindow* slate, int command) {
  if (command != kCmEndProperties) return false;
  if (Confirmed(GetLinkDialogs().RunEndDetails(slate, *this))) {
    if (roleText_ != nullptr) roleText_->RecalcBounds();
    AssociationChain* association = GetAssociation();
    if (association != nullptr) association->Invalidate();
    RegenerateMemberHolders();
  }
  return true;
}

void CardinalityAnchor::RegenerateMemberHolders() {
  // The member an end describes lives in the class at the other end; an edit of this end may
  // also change the other end's member (its bidirectional partner), so both classes are written.
  std::vector<CClass*> holders;
  // The holder list has no duplicates, so an association from a class to itself writes that class
  // once.
  if (AssociationChain* association = GetAssociation()) {
    for (int which = 0; which < 2; ++which)
      if (CardinalityAnchor* anchor = association->GetAnchor(which))
        if (CClass* cls = association->GetClassAt(anchor, false))
          if (std::find(holders.begin(), holders.end(), cls) == holders.end()) holders.push_back(cls);
  } else if (CClass* cls = GetConnectedClass()) {
    holders.push_back(cls);
  }
  ProjectCodeServices& code = GetProjectCodeServices();
  // One run: the package metadata is written once, after both classes.
  std::unique_ptr<CodeBatch> batch = code.BeginCodeBatch();
  // The batch lives until the end of the function, so every regeneration falls inside one run.
  for (CClass* cls : holders) code.RegenerateClassSource(*cls);
}

// Created on first request, so the result is never null.
PersistenceDirectives* CardinalityAnchor::GetPersistenceDirectives() {
  if (directives_ == nullptr) directives_ = std::make_unique<PersistenceDirectives>();
  return directives_.get();
}

void CardinalityAnchor::SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) {
  directives_ = std::move(d);
}

// Without a generator the mapping is an empty string.
std::string CardinalityAnchor::GetGeneratedMapping() {
  std::ostringstream out;
  if (AssociationCodeSource* generator = GetProjectCodeServices().GetAssociationCodeSource())
    generator->WriteRelationshipMappingFor(out, *this);
  return out.str();
}

// Writes one value along the side: a flush mark when the symbol is flush with the class's start or
// end edge, otherwise the coordinate. A flushed end therefore stays at the edge after the class
// changes size.
void CardinalityAnchor::WriteLocation(ObjOutputStream& out) {
  const bool horizontal = side_ == 0 || side_ == 2;
  int32_t p = horizontal ? rect_.left : rect_.top;
  if (Icon* icon = GetConnectedIcon()) {
    Rect R;
    icon->GetBoundingRect(R);
    if (horizontal) {
      if (rect_.left == R.left)
        p = kFlushStart;
      else if (rect_.right == R.right)
        p = kFlushEnd;
    } else {
      if (rect_.top == R.top)
        p = kFlushStart;
      else if (rect_.bottom == R.bottom)
        p = kFlushEnd;
    }
  }
  // A coordinate as it will be read back (see Icon::WriteLocation); the flush marks as they are.
  if (p != kFlushStart && p != kFlushEnd) p = ClampStoredCoordinate(p);
  out << p;
}

// Older records hold a full Icon location. Newer ones hold only the single value, which is kept in
// rect_.left until FixUpAfterRead resolves it.
void CardinalityAnchor::ReadLocation(ObjInputStream& in) {
  if (in.GetVersion(-1) < kOneValueLocationVersion) {
    Icon::ReadLocation(in);
    return;
  }
  in >> rect_.left;
  // The two flush marks stand for an edge of the class; any other value is a coordinate.
  if (rect_.left != kFlushStart && rect_.left != kFlushEnd) rect_.left = ClampStoredCoordinate(rect_.left);
}

// Turns the side and the stored value back into a rectangle. For example, side 2, class rectangle
// {0,0,100,50} and kFlushEnd give left=100-kSymbolSize and top=50.
void CardinalityAnchor::FixUpAfterRead(int16_t version) {
  const int32_t w = kSymbolSize, h = kSymbolSize;
  int32_t p = rect_.left;
  Rect R{};
  if (Icon* icon = GetConnectedIcon()) icon->GetBoundingRect(R);
  const bool horizontal = side_ == 0 || side_ == 2;
  if (p == kFlushStart)
    p = horizontal ? R.left : R.top;
  else if (p == kFlushEnd)
    p = horizontal ? R.right - w : R.bottom - h;
  int32_t left = 0, top = 0;
  switch (side_) {
    case 0:
      left = p;
      top = R.top - h;
      break;
    case 1:
      left = R.right;
      top = p;
      break;
    case 2:
      left = p;
      top = R.bottom;
      break;
    default:
      left = R.left - w;
      top = p;
      break;
  }
  rect_ = Rect{left, top, left + w, top + h};
  Icon::FixUpAfterRead(version);
}

// The field order here must match Read exactly; persistence is written as a bool.
void CardinalityAnchor::Write(ObjOutputStream& out) {
  Icon::Write(out);
  out << navigability_ << cardinality_ << end_ << (persistent_ != 0) << visibility_ << referenceOption_ << side_;
  out.WriteString(roleName_);
  out.WriteObject(roleText_);
  out << reservedA_ << reservedB_ << generateGetter_ << generateSetter_ << generateAddTo_ << generateRemoveFrom_;
  out.WriteObject(directives_.get());
}

// Records older than kPersistentVersion count as persistent, and those older than
// kVisibilityVersion as public. Only version kDroppedStringVersion carries an extra string, which
// is read and discarded. Before kAccessorVersion all four accessor flags take one shared answer. A
// side above 3 throws after the input check.
Pobject* CardinalityAnchor::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  Icon::Read(in);
  in >> navigability_ >> cardinality_ >> end_;
  if (v >= kPersistentVersion) {
    bool on = true;
    in >> on;
    persistent_ = on ? 1 : 0;
  } else {
    persistent_ = 1;
  }
  if (v >= kVisibilityVersion)
    in >> visibility_;
  else
    visibility_ = kVisPublic;
  in >> referenceOption_ >> side_;
  roleName_ = in.ReadString();
  roleText_ = in.ReadReferenceAs<RoleText>();  // the association owns it as a child
  in >> reservedA_ >> reservedB_;
  if (v == kDroppedStringVersion) in.ReadString();
  if (v >= kAccessorVersion) {
    in >> generateGetter_ >> generateSetter_ >> generateAddTo_ >> generateRemoveFrom_;
  } else {
    const bool answer = GetAutoAccessMethodsAnswer();
    generateGetter_ = generateSetter_ = generateAddTo_ = generateRemoveFrom_ = answer;
  }
  directives_.reset();
  if (v >= kDirectivesVersion) directives_ = ReadClaimedDirectives(in);
  in.CheckInput();
  if (side_ > 3) ThrowZeps("Damaged association end: side " + std::to_string(side_));
  return this;
}

// Any dialog id without a case maps to CustomOnly.
ReferenceDialogKind ReferenceDialogKindFor(int dialogId) {
  switch (static_cast<ReferenceOptionsDialogKind>(dialogId)) {
    case ReferenceOptionsDialogKind::ObjectRelational:
      return ReferenceDialogKind::Orm;
    case ReferenceOptionsDialogKind::Streaming:
      return ReferenceDialogKind::Owl2;
    case ReferenceOptionsDialogKind::Versant:
      return ReferenceDialogKind::Versant;
    default:
      return ReferenceDialogKind::CustomOnly;
  }
}

// Copies the option word and the four accessor flags, so StoreInto can write back exactly what was
// read.
ReferenceOptions ReferenceOptions::Of(CardinalityAnchor& end) {
  ReferenceOptions options;
  options.option = *end.GetReferenceOption();
  options.getter = end.GetGenerateGetter();
  options.setter = end.GetGenerateSetter();
  options.adder = end.GetGenerateAddTo();
  options.remover = end.GetGenerateRemoveFrom();
  return options;
}

// Writes through the option pointer, so the end's stored option changes in place.
void ReferenceOptions::StoreInto(CardinalityAnchor& end) const {
  *end.GetReferenceOption() = option;
  end.SetGenerateGetter(getter);
  end.SetGenerateSetter(setter);
  end.SetGenerateAddTo(adder);
  end.SetGenerateRemoveFrom(remover);
}
