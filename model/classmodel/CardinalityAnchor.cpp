// CardinalityAnchor: placement on the class border, dragging, the role label, code templates,
// descriptions and the record with its version gates.
#include "model/classmodel/CardinalityAnchor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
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
constexpr int16_t kPersistentVersion = 521;
constexpr int16_t kVisibilityVersion = 528;
constexpr int16_t kDroppedStringVersion = 533;
constexpr int16_t kDirectivesVersion = 534;
constexpr int16_t kAccessorVersion = 561;
constexpr int16_t kOneValueLocationVersion = 567;
}  // namespace

LinkDialogs& GetLinkDialogs() { return RequireService(GetModelServices().linkDialogs, "LinkDialogs"); }

DialogResult LinkDialogs::RunEndDetails(SlateWindow*, CardinalityAnchor&) {
  ReportServiceNotInstalled("LinkDialogs::RunEndDetails");
}

int GetReferenceOptionKind(uint8_t option) {
  if (option & 0x80) return 2;
  return (option & 0x7F) != 0 ? 1 : 0;
}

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

CardinalityAnchor::CardinalityAnchor(SlateWindow* w, AssociationChain* association, uint8_t e, uint8_t c, uint8_t n,
                                     bool takeDefaultOption)
    : Icon(w, association), navigability(n), cardinality(c), end(e) {
  if (takeDefaultOption)
    if (AssociationCodeSource* generator = GetCurrentAssociationCodeSource())
      referenceOption = generator->GetDefaultReferenceOption(cardinality);
  rect = Rect{0, 0, kSymbolSize, kSymbolSize};
  CClass* cls = association != nullptr ? association->GetClassAt(this, true) : nullptr;
  if (cls != nullptr && GetReferenceOptionKind() != 0) {
    roleName = cls->GetNameText();
    if (cardinality == kCard0ToMany) roleName += "s";
    if (!roleName.empty()) roleName[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(roleName[0])));
  }
}

CardinalityAnchor::CardinalityAnchor(ObjInputStream* in) : Icon(in) {}

CardinalityAnchor::~CardinalityAnchor() = default;

int CardinalityAnchor::GetReferenceOptionKind() const {
  return ::GetReferenceOptionKind(static_cast<uint8_t>(referenceOption & 0xFF));
}

AssociationChain* CardinalityAnchor::GetAssociation() const { return dynamic_cast<AssociationChain*>(parent); }

Icon* CardinalityAnchor::GetConnectedIcon() const {
  AssociationChain* association = GetAssociation();
  return association != nullptr ? association->GetEnd(end) : nullptr;
}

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

CardinalityAnchor* CardinalityAnchor::GetOtherAnchor() const {
  AssociationChain* association = GetAssociation();
  return association != nullptr ? association->GetAnchor(end == 0 ? 1 : 0) : nullptr;
}

bool CardinalityAnchor::IsBidirectional() const {
  CardinalityAnchor* other = GetOtherAnchor();
  return navigability != 0 && other != nullptr && other->navigability != 0;
}

bool CardinalityAnchor::IsDependency() const {
  return !IsBidirectional() && navigability == kNavUses && GetReferenceOptionKind() == 0;
}

bool CardinalityAnchor::IsUnrelated() const { return !IsBidirectional() && navigability == kNavNone; }

std::string CardinalityAnchor::GetRoleName() const { return navigability != 0 ? roleName : std::string(); }

void CardinalityAnchor::SetRoleName(const char* name) {
  roleName = name != nullptr ? name : "";
  if (roleText != nullptr) {
    roleText->Invalidate();
    roleText->RecalcBounds();
    roleText->Invalidate();
  }
}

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
  if (first) side = s;
  return answer;
}

void CardinalityAnchor::GetLinkPoint(Point& p) const {
  Point offset = GetNotationLinkPoint(side);
  p = Point{rect.left + offset.x, rect.top + offset.y};
}

void CardinalityAnchor::MoveBy(int32_t dx, int32_t dy) {
  Icon::MoveBy(dx, dy);
  if (roleText != nullptr) roleText->MoveBy(dx, dy);
}

int CardinalityAnchor::TrackDrag(int32_t x, int32_t y, unsigned, int32_t oldDx, int32_t oldDy, int32_t newDx,
                                 int32_t newDy, int flags) {
  if (GetDragState().buttonState == 0) return 0;
  if (oldDx == 0 && oldDy == 0 && !(flags & kTrackCommit)) {
    GetElementsState().anchorDragRect = rect;
    GetElementsState().anchorDragSide = side;
  }
  Rect r = OffsetRect(rect, newDx, newDy);
  uint8_t s = GetElementsState().anchorDragSide;
  PlaceFacing(x, y, r, s);
  if (flags & kTrackErase) ClearDragOutline();
  if (flags & kTrackDraw)
    GetDragState().SetOutlines(this,
                               {DragOutline::FromRect(GetElementsState().anchorDragRect), DragOutline::FromRect(r)});
  if (flags & kTrackCommit) {
    ClearDragOutline();
    const bool sideChanged = s != side;
    const int32_t dx = r.left - rect.left, dy = r.top - rect.top;
    side = s;
    if (AssociationChain* association = GetAssociation()) {
      association->MoveEndPoint(dx, dy, end == 1);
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

void CardinalityAnchor::CreateRoleText(CardinalityAnchor* anchor) {
  // The association owns the label as its child: without one nothing could own it.
  AssociationChain* association = GetAssociation();
  if (association == nullptr) return;
  roleText = new RoleText(window, association, anchor != nullptr ? anchor : this);
  association->AddChild(roleText);
  roleText->RecalcBounds();
}

void CardinalityAnchor::DropForeignRoleText() {
  if (roleText == nullptr) return;
  AssociationChain* association = GetAssociation();
  const std::vector<Icon*>* siblings = association != nullptr ? &association->GetChildren() : nullptr;
  if (siblings == nullptr || std::find(siblings->begin(), siblings->end(), roleText) == siblings->end())
    roleText = nullptr;
}

void CardinalityAnchor::PlaceRoleText() {
  if (roleText == nullptr) return;
  Point p;
  GetLinkPoint(p);
  Rect b;
  roleText->GetBoundingRect(b);
  const int32_t w = b.Width(), h = b.Height();
  int32_t x = p.x, y = p.y;
  switch (side) {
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
  roleText->MoveTo(x, y);
}

std::optional<std::string> CardinalityAnchor::GetReferenceCode(int kind) {
  if ((kind == kCodeStreamIn || kind == kCodeStreamOutOrMapping) && persistent == 0) return std::string();
  if (kind == kCodeNullInitialisation) return std::string();
  AssociationCodeSource* generator = GetCurrentAssociationCodeSource();
  if (generator == nullptr) return std::nullopt;
  std::optional<std::string> code =
      generator->GetReferenceCode(kind, *this, cardinality, referenceOption, navigability);
  if (!code) return code;
  if (kind == kCodeMemberDeclaration && navigability != 0 && visibility >= kVisPublic && visibility <= kVisPrivate) {
    static const char* const names[] = {"public", "protected", "private"};
    return "\n%t" + std::string(names[visibility - 1]) + " " + *code;
  }
  return code;
}

std::string CardinalityAnchor::DescribeRelationship() const {
  AssociationChain* association = GetAssociation();
  CClass* other = association != nullptr ? association->GetClassAt(this, false) : nullptr;
  CClass* own = association != nullptr ? association->GetClassAt(this, true) : nullptr;
  std::string text = other != nullptr ? other->GetNameText() : std::string();
  text += " ";
  const std::string ownName = own != nullptr ? own->GetNameText() : std::string();
  if (IsDependency()) return text + "depends on " + ownName;
  if (IsUnrelated()) return text + "does not relate to " + ownName;
  return text + GetKindText(navigability) + " " + GetCardinalityText(cardinality) + " " + GetRoleName();
}

bool CardinalityAnchor::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kCmEndProperties, "Properties...");
  return true;
}

bool CardinalityAnchor::HandleCommand(SlateWindow* slate, int command) {
  if (command != kCmEndProperties) return false;
  if (Confirmed(GetLinkDialogs().RunEndDetails(slate, *this))) {
    if (roleText != nullptr) roleText->RecalcBounds();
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
  for (CClass* cls : holders) code.RegenerateClassSource(*cls);
}

PersistenceDirectives* CardinalityAnchor::GetPersistenceDirectives() {
  if (directives == nullptr) directives = std::make_unique<PersistenceDirectives>();
  return directives.get();
}

void CardinalityAnchor::SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) {
  directives = std::move(d);
}

std::string CardinalityAnchor::GetGeneratedMapping() {
  std::ostringstream out;
  if (AssociationCodeSource* generator = GetCurrentAssociationCodeSource())
    generator->WriteRelationshipMappingFor(out, *this);
  return out.str();
}

void CardinalityAnchor::WriteLocation(ObjOutputStream& out) {
  const bool horizontal = side == 0 || side == 2;
  int32_t p = horizontal ? rect.left : rect.top;
  if (Icon* icon = GetConnectedIcon()) {
    Rect R;
    icon->GetBoundingRect(R);
    if (horizontal) {
      if (rect.left == R.left)
        p = kFlushStart;
      else if (rect.right == R.right)
        p = kFlushEnd;
    } else {
      if (rect.top == R.top)
        p = kFlushStart;
      else if (rect.bottom == R.bottom)
        p = kFlushEnd;
    }
  }
  out << p;
}

void CardinalityAnchor::ReadLocation(ObjInputStream& in) {
  if (in.GetVersion(-1) < kOneValueLocationVersion) {
    Icon::ReadLocation(in);
    return;
  }
  in >> rect.left;
  // The two flush marks stand for an edge of the class; any other value is a coordinate.
  if (rect.left != kFlushStart && rect.left != kFlushEnd) rect.left = ClampStoredCoordinate(rect.left);
}

void CardinalityAnchor::FixUpAfterRead(int16_t version) {
  const int32_t w = kSymbolSize, h = kSymbolSize;
  int32_t p = rect.left;
  Rect R{};
  if (Icon* icon = GetConnectedIcon()) icon->GetBoundingRect(R);
  const bool horizontal = side == 0 || side == 2;
  if (p == kFlushStart)
    p = horizontal ? R.left : R.top;
  else if (p == kFlushEnd)
    p = horizontal ? R.right - w : R.bottom - h;
  int32_t left = 0, top = 0;
  switch (side) {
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
  rect = Rect{left, top, left + w, top + h};
  Icon::FixUpAfterRead(version);
}

void CardinalityAnchor::Write(ObjOutputStream& out) {
  Icon::Write(out);
  out << navigability << cardinality << end << (persistent != 0) << visibility << referenceOption << side;
  out.WriteString(roleName);
  out.WriteObject(roleText);
  out << reservedA << reservedB << generateGetter << generateSetter << generateAddTo << generateRemoveFrom;
  out.WriteObject(directives.get());
}

Pobject* CardinalityAnchor::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  Icon::Read(in);
  in >> navigability >> cardinality >> end;
  if (v >= kPersistentVersion) {
    bool on = true;
    in >> on;
    persistent = on ? 1 : 0;
  } else {
    persistent = 1;
  }
  if (v >= kVisibilityVersion)
    in >> visibility;
  else
    visibility = kVisPublic;
  in >> referenceOption >> side;
  roleName = in.ReadString();
  roleText = in.ReadReferenceAs<RoleText>();  // the association owns it as a child
  in >> reservedA >> reservedB;
  if (v == kDroppedStringVersion) in.ReadString();
  if (v >= kAccessorVersion) {
    in >> generateGetter >> generateSetter >> generateAddTo >> generateRemoveFrom;
  } else {
    const bool answer = GetAutoAccessMethodsAnswer();
    generateGetter = generateSetter = generateAddTo = generateRemoveFrom = answer;
  }
  directives.reset();
  if (v >= kDirectivesVersion) directives = ReadClaimedDirectives(in);
  in.CheckInput();
  if (side > 3) ThrowZeps("Damaged association end: side " + std::to_string(side));
  return this;
}

ReferenceOptions ReferenceOptions::Of(CardinalityAnchor& end) {
  ReferenceOptions options;
  options.option = *end.GetReferenceOption();
  options.getter = end.GetGenerateGetter();
  options.setter = end.GetGenerateSetter();
  options.adder = end.GetGenerateAddTo();
  options.remover = end.GetGenerateRemoveFrom();
  return options;
}

void ReferenceOptions::StoreInto(CardinalityAnchor& end) const {
  *end.GetReferenceOption() = option;
  end.SetGenerateGetter(getter);
  end.SetGenerateSetter(setter);
  end.SetGenerateAddTo(adder);
  end.SetGenerateRemoveFrom(remover);
}
