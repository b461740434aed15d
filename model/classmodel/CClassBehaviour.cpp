// CClass on the diagram and in the model: layout, context menu and commands, the phase rule,
// file extensions, the properties edit on a working copy and the interface conversions.
#include <algorithm>
#include <map>
#include <memory>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Phase.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/RectOps.h"
#include "model/elements/TextLayout.h"
#include "model/projectseams/DiagramProjectVisitor.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/ShellUtil.h"
#include "model/util/System.h"

namespace {
// Font indices passed to the text measurer: the plain font for names and ordinary members, italic
// for abstract methods and abstract class names, underlined for static members.
constexpr int kNameFont = 0;
constexpr int kItalicFont = 5;
constexpr int kUnderlinedFont = 6;
// Layout values in slate units. The text area is never narrower than 100, and 50 more is added on
// the right after the widest line.
constexpr int32_t kMinNameWidth = 100;
constexpr int32_t kRightMargin = 50;
// The number of distinct self-associations RerouteAttachedLinks records in one pass; each one past
// this is reported.
constexpr std::size_t kMaxSelfAssociations = 15;

// Resource string ids, read with TableText or reported with ReportResourceMessage.
constexpr int kStringUnknownFileType = 24;
constexpr int kStringPhaseFellBack = 208;
constexpr int kStringAdvancePhase = 209;
constexpr int kStringAdvancePhaseTitle = 210;

// A screen narrower than this many pixels gets the narrow members dialog.
constexpr int kNarrowScreenWidth = 800;

// Help and refusal texts that HandleClassCommand shows in message boxes.
const char* const kLibraryClassText =
    "This is a library class, not managed in this diagram and so its source can not be modified here. Open the "
    "class diagram in which this class is managed and try again.";
const char* const kNoBaseLinksText =
    "This class does not currently extend (inherit) another class or implement any interface.\nTo inherit "
    "(extend) from another class or implement an interface:\n\n1. Drag from the black bar on the extreme top of "
    "a class to a different class or an interface\n2. A dialog will appear with a list box of relationship "
    "types. The first option will be either 'Extends' or 'Implements' as appropriate depending on whether the "
    "object dragged to was a class or an interface.\n\n3. Choose your desired type of relationship and press "
    "OK. You have now created a relationship between the classes.\n\nTo delete an inheritance or implements "
    "relationship:\n\n1. Right click on the relationship.\n2. Select 'Delete Relationship'.";
const char* const kAssociationsText =
    "To create an association relationship:\n\n1. Drag from the very top of one class to another class.\n2. "
    "Select the type of relationship you require and press OK.\n\nTo edit the properties of an association:\n\n"
    "1. Right click at the extreme ends of the association.\n2. Select 'Reference Details'.\n\nTo delete an "
    "association:\n\n1. Right click on the relationship.\n2. Select 'Delete Entire'.";
const char* const kNoInjectorText =
    "Pattern Wizards inject extra code that into the a class' source file(s) or indeed other file(s) that "
    "assists in the implementation of a pattern. To apply a Pattern Wizard to a class right click on the class "
    "and choose 'Pattern Wizards' and select a type.";

// Fills each "%s" of a table text in turn; the texts are data, never a format.
std::string FillTexts(const std::string& pattern, std::initializer_list<std::string> values) {
  // Values are used left to right. A "%s" found after the values run out is copied as it stands,
  // and so is any other "%" sequence. Example: "%s moved from %s to %s" with {"Order", "Design"}
  // gives "Order moved from Design to %s".
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string TableText(int id) {
  // A missing resource gives an empty text, which FillTexts then returns empty.
  const char* text = LoadResourceString(id);
  return text ? text : "";
}

int LineFont(const Feature& member) {
  // Static is tested first, so a static abstract method is drawn underlined, not italic.
  if (member.IsStatic()) return kUnderlinedFont;
  auto* method = dynamic_cast<const Function*>(&member);
  if (method != nullptr && method->GetModifierKind() == kModifierAbstract) return kItalicFont;
  return kNameFont;
}

std::string LineText(const Feature& member) { return std::string(member.GetName()) + ": " + member.GetType(); }

bool StartsWithGetOrSet(const char* name) {
  // A null name counts as empty. The test is case-sensitive and looks at the first three
  // characters only: "getName" and "settle" match, while "GetName" and "ge" do not.
  std::string n = name ? name : "";
  return n.compare(0, 3, "set") == 0 || n.compare(0, 3, "get") == 0;
}
}  // namespace

void CClass::RecalcLayout() {
  TextMeasurer& measurer = GetTextMeasurer();
  Rect r = rect_;
  // The name font follows the class's abstract modifier. When the measurer lacks that font, the
  // size is left as it was, and only the right margin and the grid snap apply.
  const int nameFont = modifierKind_ == kModifierAbstract ? kItalicFont : kNameFont;
  if (measurer.HasFont(nameFont)) {
    int32_t width = std::max(kMinNameWidth, measurer.Extent(name_, nameFont).x);
    int shown = 0;
    // The member lines by font, each font's measured in one go.
    std::map<int, std::vector<std::string>> lines;
    auto measure = [&](const Feature* member) {
      // A hidden member takes neither a line nor height.
      if (member == nullptr || !member->IsShownInIcon()) return;
      ++shown;
      lines[LineFont(*member)].push_back(LineText(*member));
    };
    if (dataMembers_ != nullptr)
      for (Data* d : *dataMembers_) measure(d);
    if (methods_ != nullptr)
      for (Function* f : *methods_) measure(f);
    // Example: a name 80 wide and a widest member line of 150 give width 150. With 3 shown
    // members, the bottom is top + 100 + 3*60 = top + 280. The right edge becomes left + 150, then
    // left + 200 after the margin, before snapping.
    for (const auto& [font, texts] : lines) width = std::max(width, measurer.WidestOf(texts, font));
    // Held to the int range: a read class may lie at its edge.
    r.right = SaturatedSum(r.left, width);
    r.bottom = SaturatedSum(r.top, int64_t{kNameSectionHeight} + int64_t{kMemberLineHeight} * shown);
  }
  r.right = SaturatedSum(r.right, kRightMargin);
  // Snapping comes after the margin, so the final edges can differ from the sums above.
  System::SnapRectToGrid(r);
  SetRect(r);
  // Links are re-routed after SetRect so that they follow the new edges.
  RerouteAttachedLinks();
}

void CClass::RerouteAttachedLinks() {
  ClassModelUi& ui = GetClassModelUi();
  std::vector<Icon*> selfAssociations;
  // A copy: re-routing may change the attached list.
  std::vector<Icon*> links = GetAttachedIcons();
  for (Icon* link : links) {
    // Only link icons are re-routed; other attached icons are skipped.
    if (link == nullptr || link->GetTypeCode() != kIconTypeLink) continue;
    // Links that are not associations are re-routed with false; associations are re-routed with
    // true.
    if (!ui.IsAssociation(*link)) {
      ui.RerouteLink(*link, false);
      continue;
    }
    // A self-association has this class at both ends, so the attached list holds it twice. It is
    // recorded the first time and its second entry is skipped, so it is re-routed once.
    const bool self = link->GetAttached(0) == this && link->GetAttached(1) == this;
    if (self) {
      if (std::find(selfAssociations.begin(), selfAssociations.end(), link) != selfAssociations.end()) continue;
      // Past 15 distinct self-associations, each extra one is reported as an error but is still
      // re-routed.
      if (selfAssociations.size() < kMaxSelfAssociations)
        selfAssociations.push_back(link);
      else
        ReportMessage(kLevelError, "MXSR");
    }
    ui.RerouteLink(*link, true);
  }
}

bool CClass::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kCmClassProperties, "Properties...");
  menu.Append(kCmClassMembers, "Attributes/Methods...");
  menu.AppendSeparator();
  const std::string keep = "Edit 'Keep' section";
  menu.AppendTo(keep, kCmKeepBeforeClass, "Auxiliary imports...");
  menu.AppendTo(keep, kCmKeepWithinClass, "Auxiliary code within class dec...");
  menu.AppendSeparator();
  menu.Append(kCmClassBases, "Extends/Implements...");
  menu.Append(kCmClassAssociations, "Associations...");
  menu.AppendSeparator();
  const std::string actions = "Actions";
  // Only one of the two conversions is offered, chosen by the class's current kind.
  if (IsInterface())
    menu.AppendTo(actions, kCmConvertToClass, "Convert to Implementation class");
  else
    menu.AppendTo(actions, kCmConvertToInterface, "Convert to Interface");
  menu.AppendTo(actions, kCmShowAllMembers, "Make all members visible in class icon");
  menu.AppendTo(actions, kCmHideAccessors, "Hide getters/setters in class icon");
  // More than one injector is reported in a message box, but the menu is still built, with the
  // mark taken from the first injector.
  const std::size_t count = injectors_ != nullptr ? injectors_->size() : 0;
  if (count > 1)
    ShowMessageBox("Assert failed: 0 or 1 code injectors: " + std::to_string(count), "Too many pattern wizards");
  // The kind is asked for only when an injector is held. Otherwise it is kInjectorNone, and none
  // of the three injector kinds is marked.
  const int kind = count > 0 ? GetClassModelUi().GetCodeInjectorKind(GetCodeInjector(0)) : kInjectorNone;
  const std::string wizards = "Code injection wizards";
  menu.AppendTo(wizards, kCmInjectorProperties, "Properties...");
  menu.AppendTo(wizards, 0, "");
  // The last argument is true only for the entry matching what is held: None when there is no
  // injector, otherwise the entry of the injector's kind.
  menu.AppendTo(wizards, kCmInjectorNone, "None", count == 0);
  menu.AppendTo(wizards, kCmInjectorTxnProxy, "Transaction Managing Proxy", count > 0 && kind == kInjectorTxnManagerProxy);
  menu.AppendTo(wizards, kCmInjectorCustomProxy, "Custom Proxy", count > 0 && kind == kInjectorCustomProxy);
  menu.AppendTo(wizards, kCmInjectorLogger, "Log4J Logging", count > 0 && kind == kInjectorLogger);
  menu.AppendSeparator();
  menu.Append(kCmViewSource, "View class source file...");
  // The mapping-file entry appears only for a persistent class, and only when the context uses
  // mapping files.
  if (persistent_ && GetClassModelContext().HasMappingFiles()) menu.Append(kCmViewMapping, "View mapping file...");
  return true;
}

// When HandleClassCommand answers 0, the command counts as not handled, even if a box was shown;
// answers 1 and 2 count as handled.
bool CClass::HandleCommand(SlateWindow* slate, int command) { return HandleClassCommand(slate, command) != 0; }

int CClass::HandleClassCommand(SlateWindow* slate, int command) {
  // Commands the base icon handles are taken before the class's own and answer 1.
  if (Icon::HandleCommand(slate, command)) return 1;
  ClassModelUi& ui = GetClassModelUi();
  ClassModelContext& context = GetClassModelContext();
  auto relayout = [this] {
    RecalcLayout();
    Invalidate();
  };
  switch (command) {
    case kCmClassProperties:
      // Answers 1 only when the properties dialog was confirmed.
      return Confirmed(EditProperties(GetSlateAccess().GetDialogOwner())) ? 1 : 0;
    case kCmClassMembers:
      ShowMembersDialog(GetSlateAccess().GetDialogOwner());
      return 1;
    case kCmClassBases:
      // With no base links, help on drawing them is shown instead of the dialog.
      if (baseLinks_ == nullptr || baseLinks_->IsEmpty()) {
        ShowMessageBox(kNoBaseLinksText, "Inheritance Properties", MbIcon::Information);
      } else if (Confirmed(ui.RunInheritanceDialog(GetSlateAccess().GetDialogOwner(), *this))) {
        // After a confirmed inheritance dialog, the slate is repainted and this class's
        // generalization is refreshed.
        GetSlateAccess().Invalidate();
        ui.UpdateGeneralization(*this);
      }
      return 1;
    case kCmKeepBeforeClass:
    case kCmKeepWithinClass:
      // A library class's keep sections are edited in the diagram that manages it, so only a box
      // is shown here.
      if (library_)
        ShowMessageBox(kLibraryClassText, "Library class", MbIcon::Exclamation);
      else
        ui.EditKeepSection(*this, command == kCmKeepBeforeClass ? "KeepBeforeClass" : "KeepWithinClass");
      return 0;
    case kCmShowAllMembers:
      // Every data member and method becomes shown; relayout then resizes the icon for the added
      // lines.
      if (dataMembers_ != nullptr)
        for (Data* d : *dataMembers_) d->SetShownInIcon(true);
      if (methods_ != nullptr)
        for (Function* f : *methods_) f->SetShownInIcon(true);
      relayout();
      return 0;
    case kCmHideAccessors:
      // Methods whose names start with get or set are hidden. No method is shown again, and data
      // members are left alone.
      if (methods_ != nullptr)
        for (Function* f : *methods_)
          if (StartsWithGetOrSet(f->GetName())) f->SetShownInIcon(false);
      relayout();
      return 0;
    case kCmConvertToInterface:
    case kCmConvertToClass:
      // One file holds one kind: changed from this icon alone, the file would be rewritten as the
      // new kind with what the other icons gave it as the old one (fields in an interface, methods
      // without bodies in a class).
      if (ui.IsFileWrittenByAnotherIcon(*this)) {
        ShowMessageBox("Another class icon (the same class on another diagram) manages this class's source file. "
                       "Make it a non managing class icon first, so that the file follows this one.",
                       command == kCmConvertToInterface ? "Cannot convert this class to an interface class"
                                                        : "Cannot convert this class to an implementation class",
                       MbIcon::Exclamation);
        return 0;
      }
      // A source file no icon manages is the developer's: its kind is what it says, and the
      // classes that extend or implement this one are written for that kind.
      if (!IsCodeManaged() && IsFileReadable(context.MakeClassFilePath(package_, name_, "java"))) {
        ShowMessageBox("This class's source file is not managed by Tessary: the class is of the kind the file declares. "
                       "Tick off \"Non managed .java file\" first, so that the file follows this icon.",
                       command == kCmConvertToInterface ? "Cannot convert this class to an interface class"
                                                        : "Cannot convert this class to an implementation class",
                       MbIcon::Exclamation);
        return 0;
      }
      // Each conversion checks the members and links itself and shows its own refusal. Only a
      // successful conversion leads to the relayout and regeneration.
      if (command == kCmConvertToInterface ? ConvertToInterface() : ConvertToClass()) {
        relayout();
        // The clauses kept from the files name the bases under the keywords of the old kind
        // (an interface extends what a class implements): the links write them afresh.
        for (CClass* base : GetBaseClasses()) ForgetSourceBase(base->GetNameText());
        RegenerateSource();
        // Each subclass drops this class's name from its kept clause, and its generalization is
        // rewritten for the new kind of its base.
        for (CClass* sub : GetSubclasses()) {
          sub->ForgetSourceBase(name_);
          ui.UpdateGeneralization(*sub);
        }
      }
      return 0;
    case kCmViewSource: {
      // Only the .java file under the class's package and name is looked for.
      std::string path = context.MakeClassFilePath(package_, name_, "java");
      if (IsFileReadable(path))
        ShellOpenFile(GetSlateAccess().GetDialogOwner(), path);
      else
        ShowMessageBox("The source file for this class could not be found at the class' specified path/package",
                       "Source file not found", MbIcon::Exclamation);
      return 0;
    }
    case kCmViewMapping: {
      std::string path;
      // A false answer means the current persistence setting needs no mapping file. A path that is
      // given but cannot be read gets a separate box.
      if (!context.GetMappingFilePath(*this, path))
        ShowMessageBox("The current persistence setting does not require meta data", "Meta data not applicable",
                       MbIcon::Exclamation);
      else if (IsFileReadable(path))
        ShellOpenFile(GetSlateAccess().GetDialogOwner(), path);
      else
        ShowMessageBox("The meta data file for this class could not be found at the class' specified path/package",
                       "Mapping File not found", MbIcon::Exclamation);
      return 0;
    }
    case kCmClassAssociations:
      ShowMessageBox(kAssociationsText, "Associations", MbIcon::Information);
      return 0;
    case kCmInjectorProperties: {
      Pobject* injector = GetCodeInjector(0);
      if (injector == nullptr) {
        ShowMessageBox(kNoInjectorText, "No Pattern Wizard selected", MbIcon::Information);
        return 0;
      }
      // A confirmed dialog regenerates the source and answers 1. A declined one answers 2 and
      // leaves the source as it was.
      if (Confirmed(ui.ConfigureCodeInjector(slate, *this, injector))) {
        RegenerateSource();
        return 1;
      }
      return 2;
    }
    case kCmInjectorNone: {
      Pobject* injector = GetCodeInjector(0);
      // With no injector held, None changes nothing and answers 0.
      if (injector == nullptr) return 0;
      RemoveCodeInjector(injector);
      RegenerateSource();
      return 1;
    }
    case kCmInjectorTxnProxy:
    case kCmInjectorCustomProxy:
    case kCmInjectorLogger: {
      const int kind = command == kCmInjectorTxnProxy   ? kInjectorTxnManagerProxy
                       : command == kCmInjectorCustomProxy ? kInjectorCustomProxy
                                          : kInjectorLogger;
      Pobject* held = GetCodeInjector(0);
      // Choosing the kind already held does nothing, so that injector's configuration is kept.
      if (held != nullptr && ui.GetCodeInjectorKind(held) == kind) return 0;
      std::unique_ptr<Pobject> made = ui.MakeCodeInjector(kind);
      // If no injector of the kind can be made, the one held stays.
      if (made == nullptr) return 0;
      SetCodeInjector(std::move(made));  // deletes the one held before
      RegenerateSource();
      return 1;
    }
    default:
      return 0;
  }
}

DialogResult CClass::EditProperties(wxWindow* owner) {
  ClassModelUi& ui = GetClassModelUi();
  // The copy keeps the old name, package, file name and extensions while the dialog edits this
  // class in place. The copy is compared afterwards and passed to PropagateClassChange as the old
  // state.
  auto copy = std::make_unique<CClass>(*this);
  // This is read before the dialog runs. For a class still being created, the other diagrams are
  // not offered an update.
  const bool newClassPending = ui.IsNewClassPending();
  const DialogResult result = ui.RunClassDialog(owner, *this);
  if (!newClassPending) {
    // The name is compared with regard to case; the package, file name and extensions are compared
    // without.
    const bool changed = name_ != copy->name_ || CompareNoCase(package_, copy->package_) != 0 ||
                         CompareNoCase(fileName_, copy->fileName_) != 0 ||
                         CompareNoCase(headerExtension_, copy->headerExtension_) != 0 ||
                         CompareNoCase(sourceExtension_, copy->sourceExtension_) != 0;
    if (changed &&
        ShowMessageBox("You have just changed the name or package/path of a class.\n\nDo you wish to "
                       "automatically update all other class diagrams in this repository to reflect those changes?",
                       "Class name or package/path changed.", MbIcon::Question, MbButtons::YesNo) == MbAnswer::Yes)
      GetClassModelContext().PropagateClassChange(*copy, name_, package_, fileName_);
  }
  return result;
}

int CClass::ShowMembersDialog(wxWindow* owner) {
  ClassModelUi& ui = GetClassModelUi();
  ui.ShowMembersDialog(owner, *this,
                       ui.GetScreenWidth() < kNarrowScreenWidth ? kMembersDialogNarrow : kMembersDialogWide);
  return 1;
}

void CClass::RegenerateSource() { GetClassModelUi().RegenerateSource(*this); }

// Example: asked for kind 1, a persistent class gets the context's mapping extension and a
// non-persistent one its header extension. With backup they get "pbk_" and "nbk_".
std::string CClass::GetFileExtension(int kind, bool backup) {
  switch (kind) {
    case 0:
      return backup ? "h~" : headerExtension_;
    case 1:
      if (backup) return persistent_ ? "pbk_" : "nbk_";
      return persistent_ ? GetClassModelContext().GetMappingFileExtension(*this) : headerExtension_;
    case 2:
      return backup ? "jbk" : sourceExtension_;
    default:
      ReportResourceMessage(kLevelError, kStringUnknownFileType);
      return "xxx_";
  }
}

uint16_t CClass::GetLowestMemberPhase() const {
  // The search starts at Complete, so a class without members reports Complete. Null entries are
  // skipped.
  uint16_t lowest = kPhaseComplete;
  if (dataMembers_ != nullptr)
    for (Data* d : *dataMembers_)
      if (d != nullptr) lowest = std::min(lowest, d->GetPhase());
  if (methods_ != nullptr)
    for (Function* f : *methods_)
      if (f != nullptr) lowest = std::min(lowest, f->GetPhase());
  return lowest;
}

bool CClass::SyncPhase(uint16_t& phase, bool force) {
  ClassModelContext& context = GetClassModelContext();
  // Without force, the rule runs only when automatic phase checking is on. Either way, an answer
  // of true means the phase was left as it was.
  if (!force && !context.GetAutoPhaseChecking()) return true;
  // A class in Analysis or Design is never moved by its members.
  if (phase == kPhaseAnalysis || phase == kPhaseDesign) return true;
  const uint16_t lowest = GetLowestMemberPhase();
  const uint16_t old = phase;
  if (lowest < phase) {
    // When the class falls back, a lowest member phase at or below Implementation puts it at
    // Implementation, and a higher one puts it at Testing. The fall is reported unless silent
    // checking is on.
    phase = lowest <= kPhaseImplementation ? kPhaseImplementation : kPhaseTesting;
    if (phase != old && !context.GetSilentPhaseChecking())
      ReportMessage(
          kLevelError,
          FillTexts(TableText(kStringPhaseFellBack), {name_, GetPhaseName(old), GetPhaseName(phase)}).c_str());
  } else if (lowest > phase) {
    // Advancing is only asked about, and happens only on Yes; the question appears even with
    // silent checking on. The four values fill the text's placeholders in order.
    std::string question = FillTexts(TableText(kStringAdvancePhase),
                                     {name_, GetPhaseName(lowest), GetPhaseName(phase), GetPhaseName(lowest)});
    if (ShowMessageBox(question, TableText(kStringAdvancePhaseTitle), MbIcon::Question, MbButtons::YesNo) ==
        MbAnswer::Yes)
      phase = lowest;
  }
  // The phase can come out unchanged even after a fall. For example, a class already at
  // Implementation with a member below it stays at Implementation, and nothing is reported.
  if (phase == old) return true;
  // A changed phase repaints the icon only when phase icons are shown.
  if (context.GetShowPhaseIcons()) Invalidate();
  return false;
}

bool CClass::SyncPhaseWithMembers(bool force) { return SyncPhase(phase_, force); }

bool CClass::AreAllMethodsAbstract() const {
  // A missing list, an empty list and null entries all count as abstract, so a class with no
  // methods passes.
  if (methods_ == nullptr) return true;
  return std::all_of(methods_->begin(), methods_->end(),
                     [](Function* f) { return f == nullptr || f->GetModifierKind() == kModifierAbstract; });
}

bool CClass::HasAbstractMethod() const {
  if (methods_ == nullptr) return false;
  return std::any_of(methods_->begin(), methods_->end(),
                     [](Function* f) { return f != nullptr && f->GetModifierKind() == kModifierAbstract; });
}

void CClass::UpdateAbstractState(wxWindow* owner) {
  // An interface is abstract as it is: its abstract methods need no word about it.
  if (IsInterface() || modifierKind_ == kModifierAbstract || !HasAbstractMethod()) return;
  // With a null window, the change is made without a message.
  if (owner != nullptr)
    ShowMessageBox("This class has one or more abstract methods. The class will now be marked as abstract.",
                   "Abstract Class", MbIcon::Information);
  modifierKind_ = kModifierAbstract;
  RegenerateSource();
}

bool CClass::ConvertToInterface() {
  const bool noData = dataMembers_ == nullptr || dataMembers_->IsEmpty();
  constexpr const char* kCaption = "Cannot convert this class to an interface class";
  // The checks run in order and stop at the first refusal, each with its own box: kind and members
  // first, then public access, association roles, base links and kept extends entries.
  if (!IsInterface() && noData && AreAllMethodsAbstract()) {
    // Java makes every method of an interface public (a subclass's overrides of a public method
    // are public already), and takes no association role fields there.
    const bool allPublic = methods_ == nullptr || std::all_of(methods_->begin(), methods_->end(), [](Function* f) {
                             return f == nullptr || f->GetAccess() == kAccessPublic;
                           });
    if (!allPublic) {
      ShowMessageBox("All methods must be public prior to becoming an interface.", kCaption);
      return false;
    }
    // Any name that FieldNamesOf gives for this class refuses the conversion.
    if (!FieldNamesOf(*this).empty()) {
      ShowMessageBox("Class must hold no association roles prior to becoming an interface.", kCaption);
      return false;
    }
    if (RefuseKindChange(kCaption)) return false;
    // A superclass the source named and no link does (a library class) stays in the extends
    // clause: an interface may not extend it.
    const std::vector<CClass*> linked = GetBaseClasses();
    // Entries are compared by their type part only, so comments kept around an entry do not hide a
    // linked base.
    for (const std::string& entry : sourceDeclaration_.extends) {
      std::string type;
      SplitClauseEntry(entry, nullptr, &type, nullptr);
      const bool isLink =
          std::any_of(linked.begin(), linked.end(), [&](const CClass* b) { return b->GetNameText() == type; });
      if (isLink) continue;
      ShowMessageBox(name_ + " extends " + type + ". " + JavaRules::kInterfaceExtendsClass + ".", kCaption);
      return false;
    }
    // The interface bit is added without touching the template bit, and the class is made
    // abstract.
    flags_ |= kClassFlagInterface;
    modifierKind_ = kModifierAbstract;
    return true;
  }
  ShowMessageBox("Class must have no data members and all methods must be abstract prior to becoming an interface.",
                 kCaption);
  return false;
}

bool CClass::ConvertToClass() {
  if (IsInterface()) {
    if (RefuseKindChange("Cannot convert this class to an implementation class")) return false;
    // Only the template bit is kept; the interface bit and every other flag bit are cleared.
    flags_ &= kClassFlagTemplate;
    // The interface's methods have no bodies, and what it extends may declare more: Java takes
    // the class as an abstract one, which the developer makes concrete once the bodies are there.
    modifierKind_ = kModifierAbstract;
    return true;
  }
  ShowMessageBox("Maybe it is already a class", "Cannot convert this class to an implementation class");
  return false;
}

void CClass::AcceptVisitor(DiagramProjectVisitor& visitor) {
  // A library class is visited only when the visitor asks for library classes.
  if (visitor.GetVisitLibraryClasses() || !library_) visitor.VisitClass(this);
}
