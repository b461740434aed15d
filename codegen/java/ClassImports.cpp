// The imports a class's members need, found from the model and from the file's old heading.
#include "codegen/java/ClassImports.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"

namespace {
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) || c == '_' || c == '$';
}

// Drops comments, so that a word in one is not taken for a type.
std::string WithoutComments(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsWordAt(const std::string& text, std::size_t at, const char* word) {
  const std::string w(word);
  return text.compare(at, w.size(), w) == 0 && (at + w.size() == text.size() || !IsNameByte(text[at + w.size()]));
}

}  // namespace

void CollectTypeNames(const std::string& typeText, std::set<std::string>& names) {
  const std::string text = WithoutComments(typeText);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '@') {
      // An annotation's name is a type too, its arguments are not types.
      ++i;
      continue;
    }
    if (!IsNameByte(text[i]) || std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsNameByte(text[end])) ++end;
    const std::string word = text.substr(i, end - i);
    // Behind a dot the word is qualified by what came before it.
    std::size_t before = i;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    const bool qualified = before > 0 && text[before - 1] == '.';
    // Before a dot the word is a package (java.util.List) or an outer type (Book.Edition): an
    // import of a class named like a package would hide the package, so only a capitalised word
    // counts there.
    std::size_t after = end;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    const bool qualifies = after < text.size() && text[after] == '.' && text.compare(after, 3, "...") != 0;
    const bool typeLike = !qualifies || std::isupper(static_cast<unsigned char>(word[0]));
    if (!qualified && typeLike && word != "extends" && word != "super" && word != "final") names.insert(word);
    i = end;
  }
}

void CollectParameterTypeNames(const std::string& parameters, std::set<std::string>& names) {
  for (std::string parameter : JavaRules::SplitParameters(WithoutComments(parameters))) {
    // The last word is the parameter's name (with any [] after it).
    while (!parameter.empty() && (parameter.back() == ' ' || parameter.back() == '\t' || parameter.back() == ']' ||
                                  parameter.back() == '[' || parameter.back() == '\r' || parameter.back() == '\n'))
      parameter.pop_back();
    std::size_t end = parameter.size();
    while (end > 0 && IsNameByte(parameter[end - 1])) --end;
    // A parameter that is one word (a type without a name, as typed) still names that type.
    bool hasType = false;
    for (std::size_t k = 0; k < end; ++k)
      if (IsNameByte(parameter[k])) hasType = true;
    CollectTypeNames(hasType ? parameter.substr(0, end) : parameter, names);
  }
}

std::set<std::string> TypeNamesUsedBy(const CClass& cls) {
  std::set<std::string> names;
  if (cls.IsTemplate()) {
    // The bounds of the type parameters; the parameters themselves are no classes to import.
    for (const std::string& p : JavaRules::SplitParameters(cls.GetTemplateParameters())) {
      std::size_t at = p.find_first_not_of(" \t\r\n");
      if (at == std::string::npos) continue;
      std::size_t end = at;
      while (end < p.size() && IsNameByte(p[end])) ++end;
      CollectTypeNames(p.substr(end), names);
    }
  }
  // Bases the declaration names only as source text (no link of this icon names them).
  const CClass::SourceDeclaration& source = cls.GetSourceDeclaration();
  for (const auto* clause : {&source.extends, &source.implements})
    for (const std::string& entry : *clause) {
      std::string type;
      CClass::SplitClauseEntry(entry, nullptr, &type, nullptr);
      CollectTypeNames(type, names);
    }
  if (DataArray* members = cls.GetDataMembers())
    for (std::size_t i = 0; i < members->size(); ++i)
      if (Data* d = (*members)[i]) CollectTypeNames(d->GetType(), names);
  if (FunctionArray* methods = cls.GetMethods())
    for (std::size_t i = 0; i < methods->size(); ++i) {
      Function* f = (*methods)[i];
      if (f == nullptr) continue;
      CollectTypeNames(f->GetType(), names);
      CollectParameterTypeNames(f->GetParameters(), names);
      // The thrown exceptions.
      CollectTypeNames(f->GetText(), names);
    }
  return names;
}

std::string ImportedName(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t\r\n");
  if (at == std::string::npos || !IsWordAt(line, at, "import")) return std::string();
  at += 6;
  std::string name;
  for (; at < line.size() && line[at] != ';'; ++at)
    if (line[at] != ' ' && line[at] != '\t') name += line[at];
  if (at == line.size() || name.empty() || name.rfind("static", 0) == 0 || name.back() == '*') return std::string();
  for (char c : name)
    if (!IsNameByte(c) && c != '.') return std::string();
  return name;
}

std::vector<std::string> ImportsOf(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(WithoutComments(text));
  std::string line;
  // Each statement ends at its semicolon, whatever the lines.
  while (std::getline(in, line, ';')) {
    // The statement starts a line; whatever stood before it on earlier lines (a marker, a stray
    // word) is no part of it.
    std::size_t start = line.rfind('\n');
    for (std::size_t at = line.find("import"); at != std::string::npos; at = line.find("import", at + 1)) {
      std::size_t lineStart = line.rfind('\n', at);
      lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
      if (line.find_first_not_of(" \t\r", lineStart) == at) {
        start = lineStart;
        break;
      }
    }
    if (start != std::string::npos) line = line.substr(start);
    std::string name = ImportedName(line + ";");
    if (!name.empty()) found.push_back(name);
  }
  return found;
}

// The simple names of the types a Java text declares (class, interface, enum, record), outside
// comments and literals: a word after one of those keywords.
std::set<std::string> TypesDeclaredIn(const std::string& text) {
  std::set<std::string> names;
  static const char* const kKeywords[] = {"class", "interface", "enum", "record"};
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Comments and literals declare nothing.
    if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
      continue;
    }
    if (text.compare(at, 2, "/*") == 0) {
      at = text.find("*/", at + 2);
      if (at == std::string::npos) break;
      ++at;
      continue;
    }
    if (text[at] == '"' || text[at] == '\'') {
      const char quote = text[at];
      for (++at; at < text.size() && text[at] != quote && text[at] != '\n'; ++at)
        if (text[at] == '\\') ++at;
      continue;
    }
    if (!IsNameByte(text[at]) || (at > 0 && (IsNameByte(text[at - 1]) || text[at - 1] == '.'))) continue;
    std::size_t end = at;
    while (end < text.size() && IsNameByte(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    for (const char* keyword : kKeywords)
      if (word == keyword) {
        std::size_t name = text.find_first_not_of(" \t\r\n", end);
        if (name == std::string::npos) break;
        std::size_t nameEnd = name;
        while (nameEnd < text.size() && IsNameByte(text[nameEnd])) ++nameEnd;
        if (nameEnd > name) names.insert(text.substr(name, nameEnd - name));
      }
    at = end - 1;
  }
  return names;
}

std::string PackageDeclaredIn(const std::string& heading) {
  std::istringstream in(WithoutComments(heading));
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find_first_not_of(" \t\r");
    if (at == std::string::npos || !IsWordAt(line, at, "package")) continue;
    std::string name;
    for (at += 7; at < line.size() && line[at] != ';'; ++at)
      if (line[at] != ' ' && line[at] != '\t') name += line[at];
    return name;
  }
  return std::string();
}

std::string MissingImportLines(CClass& cls, const std::string& ownPackage, const std::string& projectDir,
                               const std::string& written, const std::vector<std::string>& ownImports,
                               const std::string& oldHeading, const std::string& oldText) {
  auto simple = [](const std::string& qualified) {
    std::size_t dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
  };
  // Simple names already taken: the class's own, and every name imported one way or another.
  std::set<std::string> taken{cls.GetNameText()};
  for (const std::string& q : ImportsOf(written)) taken.insert(simple(q));
  for (const std::string& q : ownImports) taken.insert(simple(q));

  const std::vector<CClass*> all = GetClassModelContext().GetClassesInMemory();
  std::map<std::string, std::string> oldImports;
  for (const std::string& q : ImportsOf(oldHeading)) oldImports.emplace(simple(q), q);
  const std::string oldPackage = PackageDeclaredIn(oldHeading);

  std::string lines;
  // Names the class declares itself: its type parameters, and the types its file declares inside
  // it (a nested Node, an enum in a Keep section). An import of another package's class of such a
  // name is not what the code means, and javac refuses it outright when that class is not public.
  std::set<std::string> declared = TypesDeclaredIn(oldText);
  if (cls.IsTemplate())
    for (const std::string& p : JavaRules::SplitParameters(cls.GetTemplateParameters())) {
      std::size_t at = p.find_first_not_of(" \t\r\n");
      if (at == std::string::npos) continue;
      std::size_t end = at;
      while (end < p.size() && IsNameByte(p[end])) ++end;
      declared.insert(p.substr(at, end - at));
    }
  for (const std::string& name : TypeNamesUsedBy(cls)) {
    if (taken.count(name) || IsJavaLangTypeName(name) || declared.count(name)) continue;
    // An icon that manages a class's file says what that class is, and so does one that names its
    // package; one of no known package tells nothing: it neither makes the name ambiguous nor hides
    // the class.
    const std::set<std::string> packages = JavaRules::PackagesOfClassesNamed(all, name, projectDir);
    // The import kept from the old file while its class's file is still there: an import of a
    // class since deleted would name a package that may be gone as well.
    auto oldImport = [&]() -> std::string {
      auto old = oldImports.find(name);
      if (old == oldImports.end()) return std::string();
      const std::size_t dot = old->second.rfind('.');
      if (dot == std::string::npos) return std::string();
      const std::string file =
          GetJavaProjectContext().MakeFilePath(PackageToPath(old->second.substr(0, dot)), name, "java");
      return FileExists(file.c_str()) ? old->second : std::string();
    };
    std::string qualified;
    if (packages.size() == 1) {
      const std::string& package = *packages.begin();
      // A class of the same package, or of none, is seen without an import.
      if (package.empty() || package == ownPackage) continue;
      qualified = package + "." + name;
    } else if (packages.empty()) {
      qualified = oldImport();
      if (qualified.empty()) continue;
    } else {
      // A name that classes of several packages have: the one the file meant before stays meant,
      // by the import it had for it or, once the class leaves the package whose class it saw
      // without one, by that package. No other choice is the code's.
      auto old = oldImports.find(name);
      const std::string meant = old != oldImports.end() ? old->second.substr(0, old->second.rfind('.')) : oldPackage;
      if (meant.empty() || meant == ownPackage || packages.count(meant) == 0) continue;
      qualified = meant + "." + name;
    }
    // A class of another package that is not public cannot be imported at all (what classes of
    // that name in other packages are does not matter).
    const std::string chosen = qualified.substr(0, qualified.rfind('.'));
    auto isChosen = [&](const CClass* c) {
      return c->GetNameText() == name && JavaRules::SaysWhereItsClassIs(*c) &&
             JavaPackageName(c->GetPackage(), projectDir) == chosen;
    };
    if (std::any_of(all.begin(), all.end(),
                    [&](const CClass* c) { return isChosen(c) && JavaRules::AccessOfClass(*c) != kAccessPublic; })) {
      // Said only by icons that manage no file, while the one that writes the class's file is on a
      // diagram not read: the import the file had for that class stays.
      const bool managedInMemory =
          std::any_of(all.begin(), all.end(), [&](const CClass* c) { return isChosen(c) && c->IsCodeManaged(); });
      if (managedInMemory || oldImport() != qualified) continue;
    }
    taken.insert(name);
    lines += "\nimport " + qualified + ";";
  }
  return lines;
}
