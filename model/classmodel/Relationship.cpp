// Relationships: the directives every relationship carries, inheritance links, and associations
// with their ends and re-laying. The reference-code expansion reads the open project, so it is in
// model/project/ReferenceCode.cpp.
#include "model/classmodel/Relationship.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/elements/AssociationCode.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/ElementReport.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/Geometry.h"
#include "model/util/System.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// Stream version from which a relationship's directives follow its link data; Read leaves older
// streams without directives.
constexpr int16_t kDirectivesVersion = 533;
// From this stream version, end points and location are no longer written: they are recomputed
// from the classes and anchors after reading, and only older streams still carry them to be read
// past.
constexpr int16_t kComputedEndsVersion = 567;
// The corridor between two classes is narrowed by this before a new bend is clamped into it,
// keeping the bend off the class borders.
constexpr int32_t kCorridorMargin = 20;
// Tolerance handed to IsNearlyAxisAligned when Reroute decides where a bend goes.
constexpr int kAxisTolerance = 20;

// Indexed by association kind; each entry gives the name and the cardinalities NewEnds reads for
// the source and target ends.
const AssociationKind kKinds[kAssociationKindCount] = {
    {"1 to 0..1", 2, 0}, {"1 to 1", 2, 2}, {"1 to m", 2, 1},  {"m to 0..1", 1, 0},
    {"m to 1", 1, 2},    {"m to m", 1, 1}, {"depends", 2, 2},
};

// A null icon gives the zero-initialised rectangle.
Rect BoundsOf(const Icon* icon) {
  Rect r{};
  if (icon != nullptr) icon->GetBoundingRect(r);
  return r;
}

// Null-tolerant; called after a class gains or loses a link, so its generated source is brought in
// line with its links.
void RegenerateSource(CClass* cls) {
  if (cls != nullptr) GetProjectCodeServices().RegenerateClassSource(*cls);
}

// How a new association of a kind makes its ends (0 at the source, 1 at the target).
struct NewEnd {
  // The cardinality comes from kKinds, navigability is kNavUses or kNavNone, and
  // takesDefaultOption decides whether the end takes the generator's default option and so may get
  // a role.
  uint8_t cardinality;
  uint8_t navigability;
  bool takesDefaultOption;
};
// A dependency is always one-way. The target end is always navigable; the source end is navigable
// and takes the default option only when bidirectional, the target takes it unless the kind is
// depends. E.g. kind "1 to m" bidirectional gives source {2, uses, true} and target {1, uses,
// true}.
std::array<NewEnd, 2> NewEnds(int kind, bool bidirectional) {
  const bool depends = kind == kAssociationDepends;
  if (depends) bidirectional = false;
  const AssociationKind& k = GetAssociationKind(kind);
  return {NewEnd{k.sourceCardinality, bidirectional ? kNavUses : kNavNone, bidirectional},
          NewEnd{k.targetCardinality, kNavUses, !depends}};
}

// Whether a new end gets a role: it is named after its class when the generator's default option
// it takes writes code.
bool NewEndHasRole(const NewEnd& end) {
  // An end without the default option never gets a role.
  if (!end.takesDefaultOption) return false;
  AssociationCodeSource* generator = GetProjectCodeServices().GetAssociationCodeSource();
  // No installed association generator, or a default option whose kind is 0, leaves the role
  // empty.
  return generator != nullptr &&
         GetReferenceOptionKind(static_cast<uint8_t>(generator->GetDefaultReferenceOption(end.cardinality))) != 0;
}
}  // namespace

// The claimed flag marks directives already taken by an element in this read; finding it set means
// the stream gives one directives object to two elements, which throws. The returned pointer takes
// ownership.
std::unique_ptr<PersistenceDirectives> ReadClaimedDirectives(ObjInputStream& in) {
  PersistenceDirectives* read = in.ReadOwnedObjectAs<PersistenceDirectives>();
  if (read == nullptr) return nullptr;
  if (read->IsClaimed()) ThrowZeps("Damaged relationship: directives shared with another element");
  read->SetClaimed(true);
  return std::unique_ptr<PersistenceDirectives>(read);
}

const AssociationKind& GetAssociationKind(int kind) {
  // Any kind outside the table falls back to entry 0.
  if (kind < 0 || kind >= kAssociationKindCount) kind = 0;
  return kKinds[kind];
}

// ---- Relationship ------------------------------------------------------------------------------

Relationship::Relationship(const LinkChain& drawn) : LinkChain(drawn) {}
Relationship::Relationship(ObjInputStream* in) : LinkChain(in) {}
Relationship::~Relationship() = default;

void Relationship::Write(ObjOutputStream& out) {
  LinkChain::Write(out);
  // A missing directives object is written as null, which ReadClaimedDirectives reads back as
  // none.
  out.WriteObject(directives_.get());
}

Pobject* Relationship::Read(ObjInputStream& in) {
  LinkChain::Read(in);
  // Reset before the version check, so an older stream leaves the relationship with no directives.
  directives_.reset();
  if (in.GetVersion(-1) >= kDirectivesVersion) directives_ = ReadClaimedDirectives(in);
  return this;
}

// ---- BaseClassRef ------------------------------------------------------------------------------

std::unique_ptr<BaseClassRef> BaseClassRef::Make(LinkChain& drawn, CClass* base, uint16_t baseIndex, uint16_t value16,
                                                 bool flag) {
  // Returns null without a base, when the drawn link does not start at a class (after showing a
  // resource message), or when the link runs from a class to itself.
  if (base == nullptr) return nullptr;
  Icon* start = drawn.GetAttached(0);
  auto* sub = dynamic_cast<CClass*>(start);
  if (sub == nullptr || start->GetTypeCode() != kIconTypeClass) {
    ShowResourceMessage(2002);
    return nullptr;
  }
  if (sub == base) {
    ReportMessage(kLevelError, "fst bs");
    return nullptr;
  }
  return std::unique_ptr<BaseClassRef>(new BaseClassRef(drawn, base, sub, baseIndex, value16, flag));
}

BaseClassRef::BaseClassRef(LinkChain& drawn, CClass* base, CClass* sub, uint16_t index, uint16_t v16, bool f)
    : Relationship(drawn), value16_(v16), baseIndex_(index), baseClass_(base), flag_(f) {
  // The drawn link's area is invalidated before its lists are taken over.
  drawn.Invalidate();
  // The relationship takes the drawn link's place at the subclass: the subclass becomes
  // element 0 and the base element 1 of the list taken from the link.
  TakeListsFrom(drawn);
  // The subclass is swapped from the drawn link to this relationship, then the base is attached;
  // Reroute then clips both ends to the class borders.
  ForgetAttached(sub);
  drawn.Detach(sub);
  subclass_ = sub;
  sub->Attach(this);
  Attach(base);
  Reroute(true, false);
}

BaseClassRef::BaseClassRef(ObjInputStream* in) : Relationship(in) {}
BaseClassRef::~BaseClassRef() = default;

// Any class other than the base, null included, gives the base.
CClass* BaseClassRef::GetOtherEnd(CClass* cls) const { return cls == baseClass_ ? subclass_ : baseClass_; }

// Gives the point where the line from the rectangle's centre towards target crosses its border.
// E.g. r = (0,0,100,50), centre (50,25): target (250,125) gives slope 0.5, xs 50, not past the
// half-width 50, so (100,50); target (250,35) gives slope 0.05, xs 500, so the right side at y 27.
Point BaseClassRef::ClipToRectBorder(Point target, const Rect& r) {
  // Differences and mirrored sides are taken wide: a read diagram may place a class at the edge
  // of the int range.
  const Point c = GetRectCentre(r);
  const int64_t dx = int64_t{target.x} - c.x, dy = int64_t{target.y} - c.y;
  auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  // A horizontal line meets the right side, or the right side mirrored through the centre when the
  // target lies left.
  if (dy == 0) return Point{dx < 0 ? held(2 * int64_t{c.x} - r.right) : r.right, c.y};
  if (dx == 0) return Point{c.x, dy < 0 ? held(2 * int64_t{c.y} - r.bottom) : r.bottom};
  const double m = static_cast<double>(dy) / static_cast<double>(dx);
  // Truncated, but kept in floating point until it is known to lie within the rectangle: a
  // nearly flat line gives a value far beyond the int range.
  const double xs = std::trunc(std::fabs((static_cast<double>(r.bottom) - c.y) / m));
  const double ys = std::fabs(m * (static_cast<double>(r.right) - c.x));
  // A horizontal offset beyond the half-width means the line leaves through the left or right side
  // rather than the top or bottom.
  if (xs > static_cast<double>(r.right) - c.x) {
    // Nearly vertical: the side's point lies far off; it is held to the int range.
    const double y = std::clamp(dy < 0 ? c.y - ys : c.y + ys, double{INT32_MIN}, double{INT32_MAX});
    return Point{dx < 0 ? r.left : r.right, static_cast<int32_t>(y)};
  }
  const auto x = static_cast<int64_t>(xs);
  return Point{held(dx < 0 ? c.x - x : c.x + x), dy >= 0 ? r.bottom : r.top};
}

// With bends, each end is aimed at its neighbouring bend; on a straight link, at the other class's
// centre. The base reroute runs without redraw, since the invalidation is done here around the
// change.
bool BaseClassRef::Reroute(bool redraw, bool relay) {
  if (redraw) Invalidate();
  if (subclass_ != nullptr && baseClass_ != nullptr) {
    const Rect sub = BoundsOf(subclass_), base = BoundsOf(baseClass_);
    const bool bends = pointCount_ > 2;
    const Point subTarget = bends ? At(1) : GetRectCentre(base);
    const Point baseTarget = bends ? At(pointCount_ - 2) : GetRectCentre(sub);
    At(0) = ClipToRectBorder(subTarget, sub);
    At(pointCount_ - 1) = ClipToRectBorder(baseTarget, base);
  }
  RecalcBounds();
  if (redraw) Invalidate();
  return LinkChain::Reroute(false, relay);
}

// Style 1 for a base that is an interface, 0 otherwise.
int BaseClassRef::GetPenStyle() const { return baseClass_ != nullptr && baseClass_->IsInterface() ? 1 : 0; }

void BaseClassRef::Detach(Icon* other) {
  if (other == nullptr) {
    LinkChain::Detach(nullptr);
    return;
  }
  // The subclass pointer is cleared and the link detached before regenerating, so the regenerated
  // source no longer counts this link.
  if (other == subclass_) {
    // The subclass's source loses the clause once the link has left its base links.
    CClass* sub = subclass_;
    subclass_ = nullptr;
    LinkChain::Detach(other);
    RegenerateSource(sub);
    return;
  }
  // Detaching the base only forgets it; no source is regenerated.
  if (other == baseClass_) baseClass_ = nullptr;
  LinkChain::Detach(other);
}

void BaseClassRef::LeaveClassesQuietly() {
  // Without a subclass the detach below does not regenerate it.
  subclass_ = nullptr;
  LinkChain::Detach(nullptr);
}

void BaseClassRef::FixUpAfterRead(int16_t version) {
  // Ends are recomputed from the classes first, since newer streams do not store them.
  Reroute(false, false);
  Icon::FixUpAfterRead(version);
}

void BaseClassRef::ReadLocation(ObjInputStream& in) {
  // Only older streams carry a location, which must still be consumed; newer ones have none to
  // read.
  if (in.GetVersion(-1) < kComputedEndsVersion) Icon::ReadLocation(in);
}
// Location and end points are derived from the classes, so nothing is written.
void BaseClassRef::WriteLocation(ObjOutputStream&) {}
void BaseClassRef::WriteEndPoint(ObjOutputStream&, int) {}
void BaseClassRef::ReadEndPoint(ObjInputStream& in, int which) {
  // As with the location, only older streams hold end points to be read past.
  if (in.GetVersion(-1) < kComputedEndsVersion) LinkChain::ReadEndPoint(in, which);
}

// Attaches the new subclass and the base when they are not yet among the attached icons, resets
// the link to its ends, re-routes it and drops any template arguments.
void BaseClassRef::SetSubclass(CClass* cls) {
  const auto& ends = GetAttachedIcons();
  if (cls != nullptr && std::find(ends.begin(), ends.end(), cls) == ends.end()) Attach(cls);
  if (baseClass_ != nullptr && std::find(ends.begin(), ends.end(), baseClass_) == ends.end()) Attach(baseClass_);
  subclass_ = cls;
  ResetToEnds();
  Reroute(true, false);
  templateArgs_.clear();
}

std::string BaseClassRef::GetBaseClassName() const { return baseClass_ != nullptr ? baseClass_->GetNameText() : ""; }

// A template base with arguments "String" named List gives "List<String>"; a base that is no
// template gets no arguments, whatever is stored.
void BaseClassRef::AppendBaseClassText(std::string& text) const {
  text += GetBaseClassName();
  if (baseClass_ != nullptr && baseClass_->IsTemplate() && !templateArgs_.empty()) text += "<" + templateArgs_ + ">";
}

std::string BaseClassRef::GetTemplateArgs() const {
  return baseClass_ != nullptr && baseClass_->IsTemplate() ? templateArgs_ : std::string();
}

// Cancelling, or arguments that are not a Java type-argument list, leaves the stored arguments and
// returns them. Input is cut to 99 characters; blank input skips the Java check and is stored as
// typed.
std::string BaseClassRef::EditTemplateArgs() {
  if (baseClass_ == nullptr || !baseClass_->IsTemplate()) {
    ReportMessage(kLevelError, "Base class is not a template class");
    return std::string();
  }
  std::string args = templateArgs_;
  if (!Confirmed(
          GetLinkDialogs().EnterText(baseClass_->GetNameText(), "Enter template parameters for base class", args, 99)))
    return templateArgs_;
  args = args.substr(0, 99);
  // They are written into the extends clause: Java must take them there (none at all is the raw type).
  if (args.find_first_not_of(" \t") != std::string::npos && !JavaRules::IsTypeArgumentList(args)) {
    ReportMessage(kLevelError, JavaRules::kTypeArgumentsNotJava);
    return templateArgs_;
  }
  templateArgs_ = args;
  return templateArgs_;
}

// The field order here must match Read exactly.
void BaseClassRef::Write(ObjOutputStream& out) {
  Relationship::Write(out);
  out << value16_ << baseIndex_;
  out.WriteObject(baseClass_);
  out << flag_;
  out.WriteObject(subclass_);
  out.WriteString(templateArgs_);
  out << reservedA_ << reservedB_;
}

Pobject* BaseClassRef::Read(ObjInputStream& in) {
  Relationship::Read(in);
  in >> value16_ >> baseIndex_;
  // Classes are read as references, so this relationship owns neither of them.
  baseClass_ = in.ReadReferenceAs<CClass>();
  in >> flag_;
  subclass_ = in.ReadReferenceAs<CClass>();
  templateArgs_ = in.ReadString();
  in >> reservedA_ >> reservedB_;
  in.CheckInput();
  // The attached list is rebuilt from the stored references, subclass first.
  if (subclass_ != nullptr) Attach(subclass_);
  if (baseClass_ != nullptr) Attach(baseClass_);
  return this;
}

// ---- AssociationChain --------------------------------------------------------------------------

std::unique_ptr<AssociationChain> AssociationChain::Make(SlateWindow* w, LinkChain& drawn, CClass* target, int kind,
                                                         bool bidirectional) {
  // Fails, with an error message, when the drawn link has no attached icon or does not start at a
  // class; a null target fails silently.
  if (drawn.GetAttachedCount() == 0) {
    ReportMessage(kLevelError, "A9");
    return nullptr;
  }
  auto* source = dynamic_cast<CClass*>(drawn.GetAttached(0));
  if (source == nullptr) {
    ReportMessage(kLevelError, "#6");
    return nullptr;
  }
  if (target == nullptr) return nullptr;
  // An end's role is a field of the class at the other end.
  const std::array<NewEnd, 2> ends = NewEnds(kind, bidirectional);
  CClass* const classes[2] = {source, target};
  for (int e = 0; e < 2; ++e) {
    // The role is named after the end's own class.
    const std::string role = NewEndHasRole(ends[e]) ? classes[e]->GetNameText() : std::string();
    // An interface may not hold a navigable end with a role, as MayHoldRole decides.
    if (!MayHoldRole(*classes[1 - e], ends[e].navigability, role)) {
      ReportMessage(kLevelError, kInterfaceRoleDrawn);
      return nullptr;
    }
    // The class that navigates to an end imports the end's class: Java must let it see that class.
    if (ends[e].navigability != kNavNone && classes[e] != classes[1 - e])
      if (const std::string rule = JavaRules::CheckRoleUse(*classes[1 - e], *classes[e]); !rule.empty()) {
        ReportMessage(kLevelError, rule.c_str());
        return nullptr;
      }
  }
  return std::unique_ptr<AssociationChain>(new AssociationChain(w, drawn, source, target, kind, bidirectional));
}

AssociationChain::AssociationChain(SlateWindow* w, LinkChain& drawn, CClass* src, CClass* tgt, int kind,
                                   bool bidirectional)
    : Relationship(drawn), target_(tgt), source_(src) {
  // A null window keeps the window taken from the drawn link.
  window_ = w != nullptr ? w : window_;
  // The association takes the drawn link's place at the source.
  TakeListsFrom(drawn);
  ForgetAttached(src);
  drawn.Detach(src);
  src->Attach(this);
  Attach(tgt);
  const std::array<NewEnd, 2> ends = NewEnds(kind, bidirectional);
  // Each anchor is created for its end and handed to AddChild, placed facing the neighbouring
  // point of the link, with no side given.
  CardinalityAnchor* anchors[2] = {
      new CardinalityAnchor(window_, this, 0, ends[0].cardinality, ends[0].navigability, ends[0].takesDefaultOption),
      new CardinalityAnchor(window_, this, 1, ends[1].cardinality, ends[1].navigability, ends[1].takesDefaultOption)};
  for (int e = 0; e < 2; ++e) {
    const Point facing = e == 0 ? At(1) : At(pointCount_ - 2);
    Rect r;
    anchors[e]->GetRect(r);
    uint8_t side = kNoSide;
    anchors[e]->PlaceFacing(facing.x, facing.y, r, side);
    anchors[e]->SetRect(r);
    AddChild(anchors[e]);
  }
  // An end's default role names a field of the class at the other end. A field of that name it
  // already has (a second association between the same two classes, say) would not compile, so
  // the new role is numbered.
  for (CardinalityAnchor* anchor : anchors) {
    const std::string role = anchor->GetRoleName();
    CClass* holder = GetClassAt(anchor, false);
    if (role.empty() || holder == nullptr) continue;
    const std::set<std::string> taken = FieldNamesOf(*holder, anchor);
    std::string numbered = role;
    // E.g. role Order with Order and Order2 already taken becomes Order3.
    for (int n = 2; taken.count(numbered) != 0; ++n) numbered = role + std::to_string(n);
    if (numbered != role) anchor->SetRoleName(numbered.c_str());
  }
  for (CardinalityAnchor* anchor : anchors) {
    // Role texts are made only after the final, possibly numbered, role names are set.
    anchor->CreateRoleText(anchor);
    anchor->PlaceRoleText();
  }
  // The first reroute only aligns the ends; the second also relays the anchors and may add a bend.
  Reroute(true, false);
  Reroute(true, true);
  RegenerateSource(source_);
  // A self-association regenerates its one class only once.
  if (target_ != source_) RegenerateSource(target_);
  // Reset so the first WriteReferenceCode call of a self-association starts with end 1.
  selfToggle_ = 0;
}

AssociationChain::AssociationChain(ObjInputStream* in) : Relationship(in) {}
AssociationChain::~AssociationChain() = default;

// Any class other than the source, null included, gives the source.
CClass* AssociationChain::GetOtherEnd(CClass* cls) const { return cls == source_ ? target_ : source_; }

CardinalityAnchor* AssociationChain::GetAnchor(int e) const {
  // An association with no children reports an error and has no anchors.
  if (!children_) {
    ReportMessage(kLevelError, "AE: NF");
    return nullptr;
  }
  for (Icon* child : GetChildren())
    if (auto* anchor = dynamic_cast<CardinalityAnchor*>(child))
      if (anchor->GetEnd() == e) return anchor;
  return nullptr;
}

// With own true gives the class at the anchor's end, otherwise the class at the other end: end 0
// with own gives the source, without it the target.
CClass* AssociationChain::GetClassAt(const CardinalityAnchor* anchor, bool own) const {
  if (anchor == nullptr) return nullptr;
  if (anchor->GetEnd() == 0) return own ? source_ : target_;
  return own ? target_ : source_;
}

// Style 1 when any end is a dependency, 0 otherwise.
int AssociationChain::GetPenStyle() const {
  for (Icon* child : GetChildren())
    if (auto* anchor = dynamic_cast<CardinalityAnchor*>(child))
      if (anchor->IsDependency()) return 1;
  return 0;
}

bool AssociationChain::RecalcBounds() {
  // Anchors are updated before the chain's own bounds are taken.
  for (Icon* child : GetChildren()) child->RecalcBounds();
  return LinkChain::RecalcBounds();
}

// With relay, the anchor is placed facing the other class's centre, or the neighbouring bend when
// there are bends, and moved by the difference from where it is; its role text moves only when its
// side changed. The link's end is then set to the anchor's link point in either case.
void AssociationChain::RelayEnd(int e, bool relay, bool& sideChanged) {
  CardinalityAnchor* anchor = GetAnchor(e);
  if (anchor == nullptr) return;
  Icon* own = GetEnd(e);
  Icon* other = GetEnd(e == 0 ? 1 : 0);
  if (own == nullptr || other == nullptr) {
    ReportMessage(kLevelError, "#5");
    return;
  }
  if (relay) {
    Point facing = GetRectCentre(BoundsOf(other));
    if (pointCount_ > 2) facing = e == 0 ? At(1) : At(pointCount_ - 2);
    Rect r;
    anchor->GetRect(r);
    uint8_t side = anchor->GetSide();
    anchor->PlaceFacing(facing.x, facing.y, r, side);
    const bool changed = side != anchor->GetSide();
    anchor->SetSide(side);
    Rect now;
    anchor->GetRect(now);
    anchor->MoveBy(r.left - now.left, r.top - now.top);
    if (changed) {
      anchor->PlaceRoleText();
      sideChanged = true;
    }
  }
  Point p;
  anchor->GetLinkPoint(p);
  if (e == 0)
    At(0) = p;
  else
    At(pointCount_ - 1) = p;
}

bool AssociationChain::Reroute(bool redraw, bool relay) {
  if (redraw) Invalidate();
  // Only a straight link between two present classes gets a new bend.
  if (relay && pointCount_ <= 2 && GetEnd(0) != nullptr && GetEnd(1) != nullptr) {
    bool sideChange = false;
    // Trial placements on copies of the anchor rectangles only detect whether a side would change;
    // nothing is moved here.
    for (int e = 0; e < 2; ++e) {
      CardinalityAnchor* anchor = GetAnchor(e);
      if (anchor == nullptr) continue;
      const Point c = GetRectCentre(BoundsOf(GetEnd(e == 0 ? 1 : 0)));
      Rect trial;
      anchor->GetRect(trial);
      uint8_t side = anchor->GetSide();
      anchor->PlaceFacing(c.x, c.y, trial, side);
      if (side != anchor->GetSide()) sideChange = true;
    }
    const Point p0 = At(0), p1 = At(pointCount_ - 1);
    const Rect r0 = BoundsOf(GetEnd(0)), r1 = BoundsOf(GetEnd(1));
    Rect corridor;
    const bool hasCorridor = GetCorridorBetweenRects(corridor, r0, r1);
    if (hasCorridor) corridor = InflateRect(corridor, -kCorridorMargin);
    bool have = false;
    Point candidate;
    // Nearly aligned ends with no side change take their midpoint; otherwise a corridor gives the
    // midpoint of the class centres on a side change, or of the ends. Without a corridor and not
    // aligned, no bend is made.
    if (IsNearlyAxisAligned(p0, p1, kAxisTolerance) && !sideChange) {
      candidate = GetMidpoint(p0, p1);
      have = true;
    } else if (hasCorridor) {
      candidate = sideChange ? GetMidpointOfCentres(r0, r1) : GetMidpoint(p0, p1);
      have = true;
    }
    if (have && hasCorridor) candidate = ClampPointToRect(candidate, corridor);
    // A bend that falls inside either class is dropped; one outside is snapped to the grid first.
    if (have && !RectContains(r0, candidate.x, candidate.y) && !RectContains(r1, candidate.x, candidate.y)) {
      System::SnapToGrid(candidate);
      AddBend(candidate.x, candidate.y, 0, true);
    }
  }
  bool anySide = false;
  // sideChanged is set by RelayEnd and not read here.
  for (int e = 0; e < 2; ++e) RelayEnd(e, relay, anySide);
  RecalcBounds();
  if (redraw) Invalidate();
  return LinkChain::Reroute(false, false);
}

void AssociationChain::MoveEndPoint(int32_t dx, int32_t dy, bool last) {
  const int e = last ? 1 : 0;
  Icon* own = GetEnd(e);
  Icon* other = GetEnd(1 - e);
  // Moving a class whose partner is not selected too re-routes the whole link; otherwise the
  // anchor follows the drag.
  if (own != nullptr && own->IsSelected() && (other == nullptr || !other->IsSelected())) {
    Reroute(true, true);
  } else if (CardinalityAnchor* anchor = GetAnchor(e)) {
    anchor->MoveBy(dx, dy);
  }
  LinkChain::MoveEndPoint(dx, dy, last);
}

void AssociationChain::Detach(Icon* other) {
  if (other == nullptr) {
    LinkChain::Detach(nullptr);
    return;
  }
  auto* cls = dynamic_cast<CClass*>(other);
  // The pointer is cleared and the link detached before regenerating, so the class's source no
  // longer holds the association's member.
  if (cls != nullptr && (cls == source_ || cls == target_)) {
    // Regenerated once the association has left the class, so its member goes from the source.
    if (cls == source_) source_ = nullptr;
    if (cls == target_) target_ = nullptr;
    LinkChain::Detach(other);
    RegenerateSource(cls);
    return;
  }
  LinkChain::Detach(other);
}

bool AssociationChain::BuildContextMenu(ContextMenu& menu) {
  LinkChain::BuildContextMenu(menu);
  menu.AppendSeparator();
  // The target end's entry comes before the source end's.
  if (CardinalityAnchor* a1 = GetAnchor(1))
    menu.Append(kCmTargetEndProperties, "Properties of '" + a1->DescribeRelationship() + "' ...");
  if (CardinalityAnchor* a0 = GetAnchor(0))
    menu.Append(kCmSourceEndProperties, "Properties of '" + a0->DescribeRelationship() + "' ...");
  return true;
}

bool AssociationChain::HandleCommand(SlateWindow* slate, int command) {
  if (command == kCmTargetEndProperties || command == kCmSourceEndProperties) {
    CardinalityAnchor* anchor = GetAnchor(command == kCmTargetEndProperties ? 1 : 0);
    // Forwarded as the anchor's own properties command; false when that end has no anchor.
    return anchor != nullptr && anchor->HandleCommand(slate, kCmEndProperties);
  }
  return LinkChain::HandleCommand(slate, command);
}

void AssociationChain::FixUpAfterRead(int16_t version) {
  Icon::FixUpAfterRead(version);
  Point p;
  // End points are taken from the anchors, since newer streams do not store them.
  if (CardinalityAnchor* a0 = GetAnchor(0)) {
    a0->GetLinkPoint(p);
    At(0) = p;
  }
  if (CardinalityAnchor* a1 = GetAnchor(1)) {
    a1->GetLinkPoint(p);
    At(pointCount_ - 1) = p;
  }
  RecalcBounds();
}

void AssociationChain::ReadLocation(ObjInputStream& in) {
  if (in.GetVersion(-1) < kComputedEndsVersion) Icon::ReadLocation(in);
}
void AssociationChain::WriteLocation(ObjOutputStream&) {}
void AssociationChain::WriteEndPoint(ObjOutputStream&, int) {}
void AssociationChain::ReadEndPoint(ObjInputStream& in, int which) {
  if (in.GetVersion(-1) < kComputedEndsVersion) LinkChain::ReadEndPoint(in, which);
}

void AssociationChain::Write(ObjOutputStream& out) {
  Relationship::Write(out);
  out.WriteObject(target_);
  out.WriteObject(source_);
}

Pobject* AssociationChain::Read(ObjInputStream& in) {
  Relationship::Read(in);
  target_ = in.ReadReferenceAs<CClass>();
  source_ = in.ReadReferenceAs<CClass>();
  in.CheckInput();
  // Reset so a read self-association's first WriteReferenceCode call starts with end 1.
  selfToggle_ = 0;
  if (source_ != nullptr) Attach(source_);
  if (target_ != nullptr) Attach(target_);
  for (Icon* child : GetChildren())
    if (auto* end = dynamic_cast<CardinalityAnchor*>(child)) end->DropForeignRoleText();
  return this;
}

namespace {
// Adds the role of every end, other than except, whose role is held by cls, over the associations
// attached to cls; set insertion merges duplicates.
void AddRoleNames(const CClass& cls, const CardinalityAnchor* except, std::set<std::string>& names) {
  for (Icon* icon : cls.GetAttachedIcons()) {
    if (icon == nullptr || icon->GetClassId() != AssociationChain::kClassId) continue;
    auto* association = dynamic_cast<AssociationChain*>(icon);
    if (association == nullptr) continue;
    for (Icon* child : association->GetChildren()) {
      auto* end = dynamic_cast<CardinalityAnchor*>(child);
      if (end == nullptr || end == except || association->GetClassAt(end, false) != &cls) continue;
      if (const std::string role = end->GetRoleName(); !role.empty()) names.insert(role);
    }
  }
}

// The roles the class's file declares: every managing icon of the class writes that file, each
// with the links of its own diagram, so the roles of them all count.
std::set<std::string> RolesOfEveryIcon(const CClass& cls, const CardinalityAnchor* except) {
  std::set<std::string> names;
  AddRoleNames(cls, except, names);
  // Only code-managed icons of the same class add their roles.
  for (const CClass* twin : GetClassModelContext().GetIconsOfClass(cls))
    if (twin->IsCodeManaged()) AddRoleNames(*twin, except, names);
  return names;
}
}  // namespace

// Role names and data member names together; a new default role is numbered until it avoids all of
// them.
std::set<std::string> FieldNamesOf(const CClass& cls, const CardinalityAnchor* except) {
  std::set<std::string> names = RolesOfEveryIcon(cls, except);
  if (const DataArray* data = cls.GetDataMembers())
    for (const Data* member : *data)
      if (member != nullptr && member->GetName() != nullptr) names.insert(member->GetName());
  return names;
}

bool MayHoldRole(const CClass& cls, uint8_t navigability, const std::string& role) {
  // An interface may hold an end only if it is not navigable or has no role.
  return !cls.IsInterface() || navigability == kNavNone || role.empty();
}

// Roles that no data member of the class already declares.
std::set<std::string> RoleNamesOf(const CClass& cls) {
  std::set<std::string> roles = RolesOfEveryIcon(cls, nullptr);
  if (const DataArray* data = cls.GetDataMembers())
    for (const Data* member : *data)
      if (member != nullptr && member->GetName() != nullptr) roles.erase(member->GetName());
  return roles;
}
