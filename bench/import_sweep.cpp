// Imports each Java file below a directory into a fresh project of its own (as a managed class)
// and checks what was written: no crash, no hang, a failure reported when nothing is written,
// every member of the file's top-level type present, every member body and comment kept byte
// for byte, no javac syntax error that the source did not have, and the same file again when the
// written file is imported once more. A file whose top-level type the model cannot hold must be
// copied unchanged. Prints the failures by kind. --jobs runs that many imports at a time.
//
//   import_sweep <source directory> [work directory] [--timeout seconds] [--limit files]
//                [--flags UTN] [--semantic module] [--jobs n]
//
// --semantic java.base writes each file into its package's directory and compiles all written
// files at once as sources of that module, comparing javac's errors with the sources'.
//
// The work directory (a new temporary one by default) keeps each file's project for a look;
// "sweep.txt" in it lists every failing file with its faults.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/import/SourceImport.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "platform/MessageBox.h"
#include "tests/support/JavaPieces.h"

namespace fs = std::filesystem;
using namespace java_pieces;

namespace {

struct Result {
  std::string source;  // as found
  std::string name;
  fs::path project;
  std::string destination = "out";  // below the project
  double seconds = 0;
  std::map<std::string, std::vector<std::string>> faults;  // kind -> details
};

std::string Shorten(std::string text, std::size_t size = 160) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  if (text.size() > size) text = text.substr(0, size) + "...";
  return text;
}

// The keyword that declares the top-level type name, or "" when none does.
std::string TopLevelKind(const std::string& text, const std::string& name) {
  std::vector<Piece> p = Scan(text);
  int depth = 0;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    if (p[k].kind == Piece::Comment) continue;
    if (p[k].text == "{") ++depth;
    if (p[k].text == "}") --depth;
    if (depth == 0 && p[k].kind == Piece::Word && p[k + 1].text == name &&
        (p[k].text == "class" || p[k].text == "interface" || p[k].text == "enum" || p[k].text == "record"))
      return p[k].text == "interface" && k > 0 && p[k - 1].text == "@" ? "@interface" : p[k].text;
  }
  return "";
}

// Starts the import of one file in a child process, so that a crash or a hang is only that file's.
pid_t StartImport(const Result& r, int timeout) {
  pid_t child = fork();
  if (child == 0) {
    if (chdir(r.project.c_str()) != 0) _exit(3);
    alarm(static_cast<unsigned>(timeout));
    {
      MessageBoxRecorder boxes;
      for (int i = 0; i < 8; ++i) boxes.Script(MbAnswer::No);
      ClassDiagram diagram;
      SetCurrentClassDiagram(&diagram);
      RunImportSpec("import.spec");
      SetCurrentClassDiagram(nullptr);
      std::ofstream out("boxes.txt");
      for (const MessageBoxRequest& box : boxes.Boxes()) out << box.caption << ": " << Shorten(box.text, 400) << "\n";
    }
    std::fflush(nullptr);
    _exit(0);
  }
  return child;
}

void FinishImport(Result& r, int status, int timeout, const std::string& prefix = "") {
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGALRM)
      r.faults[prefix + "hang"].push_back("no end after " + std::to_string(timeout) + " s");
    else
      r.faults[prefix + "crash"].push_back("signal " + std::to_string(WTERMSIG(status)));
  } else if (WEXITSTATUS(status) != 0) {
    r.faults[prefix + "crash"].push_back("exit " + std::to_string(WEXITSTATUS(status)));
  }
}

// Imports the projects of the results, at most jobs at a time; done(result, status) after each.
template <class Done>
void ImportAll(std::vector<Result*>& todo, int jobs, int timeout, Done done) {
  std::map<pid_t, std::pair<Result*, std::chrono::steady_clock::time_point>> running;
  std::size_t next = 0, finished = 0;
  while (finished < todo.size()) {
    while (next < todo.size() && static_cast<int>(running.size()) < jobs) {
      pid_t child = StartImport(*todo[next], timeout);
      running[child] = {todo[next], std::chrono::steady_clock::now()};
      ++next;
    }
    int status = 0;
    pid_t child = waitpid(-1, &status, 0);
    auto it = running.find(child);
    if (it == running.end()) continue;
    Result* r = it->second.first;
    r->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second.second).count();
    running.erase(it);
    done(*r, status);
    if (++finished % 250 == 0) std::fprintf(stderr, "%zu imports\n", finished);
  }
}

void Check(Result& r) {
  if (r.faults.count("crash") || r.faults.count("hang")) return;
  const std::string source = ReadText(r.project / "src" / (r.name + ".java"));
  const fs::path writtenPath = r.project / r.destination / (r.name + ".java");
  const std::string log = ReadText(r.project / "import.log");
  const std::string boxes = ReadText(r.project / "boxes.txt");
  // A parse error is logged on a line of its own: "Error <code> in <file> near line# ...".
  const bool errorLogged = log.rfind("Error ", 0) == 0 || log.find("\nError ") != std::string::npos;
  const bool reported = errorLogged || !boxes.empty();
  std::string kind = TopLevelKind(source, r.name);
  if (!fs::exists(writtenPath)) {
    r.faults[reported ? "not written (reported)" : "not written (silent)"].push_back(Shorten(log + boxes, 300));
    return;
  }
  const std::string written = ReadText(writtenPath);
  // A file that could not be read whole may only be written as it was.
  if (errorLogged && written != source) r.faults["written with an error reported"].push_back(Shorten(log + boxes, 300));
  if (kind != "class" && kind != "interface") {
    if (written != source) r.faults["copy changed"].push_back(kind);
    return;
  }
  std::map<std::string, int> before = Members(source, r.name), after = Members(written, r.name);
  for (const auto& [member, count] : before)
    if (after[member] < count)
      r.faults["member lost"].push_back(member + " (" + std::to_string(count) + " -> " + std::to_string(after[member]) +
                                        ")");
  for (const std::string& body : Bodies(source))
    if (written.find(body) == std::string::npos && written.find(TrimBeforeLastBrace(body)) == std::string::npos)
      r.faults["body changed"].push_back(Shorten(body));
  for (const std::string& comment : Comments(source))
    if (written.find(comment) == std::string::npos) r.faults["comment lost"].push_back(Shorten(comment));
}

// The directory of the file's package ("java/util"), or "out" for the unnamed package.
std::string PackagePath(const std::string& text) {
  std::vector<Piece> p = Scan(text);
  std::string path;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k].kind == Piece::Comment || p[k].text == "@") continue;
    if (p[k].text != "package") break;
    for (++k; k < p.size() && p[k].text != ";"; ++k)
      if (p[k].kind != Piece::Comment) path += p[k].text == "." ? "/" : p[k].text;
    break;
  }
  return path.empty() ? "out" : path;
}

// javac's errors per file; it stops after parsing unless a module is named, whose sources the
// files are then compiled as (against the rest of the module's classes).
std::map<std::string, int> JavacErrors(const std::vector<std::string>& files, const fs::path& work,
                                       const std::string& module = "", const fs::path& tree = {}) {
  std::map<std::string, int> errors;
  const std::size_t chunk = 400;
  for (std::size_t at = 0; at < files.size(); at += chunk) {
    fs::path list = work / "javac-files.txt";
    {
      std::ofstream out(list);
      for (std::size_t i = at; i < std::min(files.size(), at + chunk); ++i) out << '"' << files[i] << "\"\n";
    }
    std::string stop = module.empty() ? "-XDshould-stop.ifError=PARSE -XDshould-stop.ifNoError=PARSE "
                                      : "-XDshould-stop.ifNoError=FLOW --patch-module " + module + "='" +
                                            tree.string() + "' ";
    std::string command = "javac -proc:none -Xlint:none -nowarn -Xmaxerrs 1000000 -encoding UTF-8 " + stop + "-d '" +
                          (work / "classes").string() + "' @'" + list.string() + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) continue;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
      std::string l = line;
      std::size_t mark = l.find(": error: ");
      if (mark == std::string::npos) continue;
      std::size_t colon = l.rfind(':', mark - 1);
      if (colon == std::string::npos) continue;
      ++errors[l.substr(0, colon)];
    }
    pclose(pipe);
  }
  return errors;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  int timeout = 20;
  std::string flags = "UTN";
  std::string module;  // --semantic: compile the written files as this module's sources
  std::size_t limit = SIZE_MAX;
  int jobs = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--timeout" && i + 1 < argc)
      timeout = std::atoi(argv[++i]);
    else if (a == "--semantic" && i + 1 < argc)
      module = argv[++i];
    else if (a == "--flags" && i + 1 < argc)
      flags = argv[++i];
    else if (a == "--jobs" && i + 1 < argc)
      jobs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--limit" && i + 1 < argc)
      limit = std::strtoul(argv[++i], nullptr, 10);
    else
      positional.push_back(a);
  }
  if (positional.empty()) {
    std::fprintf(stderr,
                 "usage: import_sweep <source directory> [work directory] [--timeout s] [--limit n] [--jobs n]\n");
    return 2;
  }
  RegisterModelClasses();
  RegisterCodegenClasses();
  GetModelServices() = HeadlessModelServices();
  GetCodegenServices() = HeadlessCodegenServices();

  fs::path work;
  if (positional.size() > 1) {
    work = fs::absolute(positional[1]);
    fs::create_directories(work);
  } else {
    std::string pattern = (fs::temp_directory_path() / "tessary-import-sweep-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    work = pattern;
  }
  std::vector<std::string> sources;
  for (const auto& entry : fs::recursive_directory_iterator(positional[0]))
    if (entry.is_regular_file() && entry.path().extension() == ".java") sources.push_back(entry.path().string());
  std::sort(sources.begin(), sources.end());
  if (sources.size() > limit) sources.resize(limit);

  std::vector<Result> results(sources.size());
  std::vector<Result*> todo;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    Result& r = results[i];
    r.source = sources[i];
    r.name = fs::path(sources[i]).stem().string();
    r.project = work / std::to_string(i);
    fs::remove_all(r.project);
    fs::create_directories(r.project / "src");
    if (!module.empty()) r.destination = PackagePath(ReadText(sources[i]));
    fs::create_directories(r.project / r.destination);
    fs::copy_file(sources[i], r.project / "src" / (r.name + ".java"));
    std::ofstream(r.project / "import.spec") << r.name << " src " << r.destination << " " << flags << "\n";
    todo.push_back(&r);
  }
  ImportAll(todo, jobs, timeout, [&](Result& r, int status) {
    FinishImport(r, status, timeout);
    Check(r);
  });

  // Importing a written file gives the same file: each is imported once more, in a project of
  // its own below the first.
  std::vector<Result> again(results.size());
  std::vector<Result*> againTodo;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    fs::path written = r.project / r.destination / (r.name + ".java");
    if (!fs::exists(written) || r.faults.count("crash") || r.faults.count("hang")) continue;
    Result& a = again[i];
    a.name = r.name;
    a.destination = r.destination;
    a.project = r.project / "again";
    fs::remove_all(a.project);
    fs::create_directories(a.project / "src");
    fs::create_directories(a.project / a.destination);
    fs::copy_file(written, a.project / "src" / (a.name + ".java"));
    std::ofstream(a.project / "import.spec") << a.name << " src " << a.destination << " " << flags << "\n";
    againTodo.push_back(&a);
  }
  ImportAll(againTodo, jobs, timeout, [&](Result& a, int status) {
    Result& r = results[static_cast<std::size_t>(&a - again.data())];
    FinishImport(r, status, timeout, "re-import ");
    std::string once = ReadText(r.project / r.destination / (r.name + ".java"));
    std::string twice = ReadText(a.project / a.destination / (a.name + ".java"));
    if (once == twice) return;
    std::size_t at = 0;
    while (at < once.size() && at < twice.size() && once[at] == twice[at]) ++at;
    std::size_t line =
        static_cast<std::size_t>(std::count(once.begin(), once.begin() + static_cast<long>(at), '\n')) + 1;
    r.faults["re-import differs"].push_back(
        "line " + std::to_string(line) + ": " +
        Shorten(twice.substr(twice.rfind('\n', at) == std::string::npos ? 0 : twice.rfind('\n', at) + 1, 120)));
  });

  // javac: a written file may have no syntax error that its source has not.
  std::vector<std::string> originals, writtens;
  for (const Result& r : results) {
    fs::path written = r.project / r.destination / (r.name + ".java");
    if (!fs::exists(written)) continue;
    originals.push_back((r.project / "src" / (r.name + ".java")).string());
    writtens.push_back(written.string());
  }
  std::map<std::string, int> before = JavacErrors(originals, work), after = JavacErrors(writtens, work);
  for (Result& r : results) {
    std::string o = (r.project / "src" / (r.name + ".java")).string();
    std::string w = (r.project / r.destination / (r.name + ".java")).string();
    if (after[w] > before[o])
      r.faults["javac syntax errors"].push_back(std::to_string(before[o]) + " -> " + std::to_string(after[w]));
  }

  if (!module.empty()) {
    // The written files compiled as the module's own sources, all at once, against the sources
    // compiled the same way: an error only the written file has is the import's.
    std::vector<std::string> treeOriginals, treeWrittens;
    for (const Result& r : results) {
      fs::path written = r.project / r.destination / (r.name + ".java");
      if (!fs::exists(written) || r.destination == "out") continue;
      fs::path relative = fs::path(r.destination) / (r.name + ".java");
      fs::create_directories((work / "tree-original" / relative).parent_path());
      fs::create_directories((work / "tree-written" / relative).parent_path());
      fs::copy_file(r.project / "src" / (r.name + ".java"), work / "tree-original" / relative,
                    fs::copy_options::overwrite_existing);
      fs::copy_file(written, work / "tree-written" / relative, fs::copy_options::overwrite_existing);
      treeOriginals.push_back((work / "tree-original" / relative).string());
      treeWrittens.push_back((work / "tree-written" / relative).string());
    }
    std::map<std::string, int> b = JavacErrors(treeOriginals, work, module, work / "tree-original");
    std::map<std::string, int> a = JavacErrors(treeWrittens, work, module, work / "tree-written");
    for (Result& r : results) {
      fs::path relative = fs::path(r.destination) / (r.name + ".java");
      int was = b[(work / "tree-original" / relative).string()], is = a[(work / "tree-written" / relative).string()];
      if (is > was) r.faults["javac errors"].push_back(std::to_string(was) + " -> " + std::to_string(is));
    }
  }

  std::map<std::string, int> byKind;
  std::ofstream report(work / "sweep.txt");
  int failing = 0;
  std::vector<const Result*> slowest;
  for (const Result& r : results) {
    slowest.push_back(&r);
    if (r.faults.empty()) continue;
    ++failing;
    report << r.source << "  (" << r.project.string() << ")\n";
    for (const auto& [kind, details] : r.faults) {
      ++byKind[kind];
      report << "  " << kind << ":";
      for (std::size_t i = 0; i < details.size() && i < 5; ++i) report << "\n    " << details[i];
      if (details.size() > 5) report << "\n    ... " << details.size() - 5 << " more";
      report << "\n";
    }
  }
  std::sort(slowest.begin(), slowest.end(), [](const Result* a, const Result* b) { return a->seconds > b->seconds; });
  double total = 0;
  for (const Result& r : results) total += r.seconds;
  std::printf("files %zu, failing %d, import time %.1f s\n", results.size(), failing, total);
  for (const auto& [kind, count] : byKind) std::printf("  %-34s %d\n", kind.c_str(), count);
  std::printf("slowest:");
  for (std::size_t i = 0; i < slowest.size() && i < 3; ++i)
    std::printf(" %s %.2f s;", fs::path(slowest[i]->source).filename().c_str(), slowest[i]->seconds);
  std::printf("\nreport: %s\n", (work / "sweep.txt").c_str());
  return failing == 0 ? 0 : 1;
}
