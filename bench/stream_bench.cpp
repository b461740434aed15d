// Writes and reads back a graph of small persistent objects (default 300,000) in each stream
// form and in cereal's binary archive, one form per process, and prints them side by side:
// objects/s and MB/s of the write and the read, the size, and the read's own memory growth.
// Beside the wall-clock rates it prints rates by the process's CPU time, which a busy machine
// disturbs far less.
//   stream_bench [count] [rounds]          runs every form in turn, rounds times, in child
//                                           processes and prints the medians
//   stream_bench --form NAME [count]       runs one form in this process and prints one line
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <cereal/archives/binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "bench/BenchSupport.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/Pobject.h"

namespace {

constexpr uint32_t kMagic = 0x7ABBFAB0;

// The graph, the same for every form: item i holds i, i & 0x7FFF, 7i and "item<i mod 1000>";
// one item in ten links to a random earlier item (a shared object met again).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
long LinkOf(long i) {
  return (i % 10 == 0 && i > 0) ? static_cast<long>(Mix(static_cast<uint64_t>(i)) % static_cast<uint64_t>(i)) : -1;
}
std::string NameOf(long i) { return "item" + std::to_string(i % 1000); }

// ---- the object-stream form --------------------------------------------------------------

class Item : public Pobject {
public:
  Item() = default;
  explicit Item(ObjInputStream*) {}
  int16_t GetClassId() const override { return 30101; }
  const char* GetClassName() const override { return "Item"; }
  void Write(ObjOutputStream& out) override {
    out << a << b << c;
    out.WriteString(name);
    out.WriteObject(link);
  }
  Pobject* Read(ObjInputStream& in) override {
    in >> a >> b >> c;
    in >> name;
    link = in.ReadObjectAs<Item>();
    return this;
  }
  int32_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
  std::string name;
  Item* link = nullptr;
};

class Root : public Pobject {
public:
  Root() = default;
  explicit Root(ObjInputStream*) {}
  int16_t GetClassId() const override { return 30100; }
  const char* GetClassName() const override { return "Root"; }
  void Write(ObjOutputStream& out) override {
    out << static_cast<int32_t>(items.size());
    for (Item* item : items) out.WriteObject(item);
  }
  Pobject* Read(ObjInputStream& in) override {
    int32_t n = 0;
    in >> n;
    if (n < 0 || static_cast<std::size_t>(n) > in.GetInputStream()->Remaining()) return this;
    items.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) items.push_back(in.ReadObjectAs<Item>());
    return this;
  }
  std::vector<Item*> items;
};

// ---- the cereal form ---------------------------------------------------------------------

struct CItem {
  int32_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
  std::string name;
  std::shared_ptr<CItem> link;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(a, b, c, name, link);
  }
};

struct CRoot {
  std::vector<std::shared_ptr<CItem>> items;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(items);
  }
};

// Growable memory sink and a memory source for the iostreams that cereal writes through, so
// that neither side pays for a file.
class VectorBuf : public std::streambuf {
public:
  std::string bytes;

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int overflow(int c) override {
    if (c != EOF) bytes.push_back(static_cast<char>(c));
    return c;
  }
};

class MemoryBuf : public std::streambuf {
public:
  explicit MemoryBuf(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
};

// ---- measuring ---------------------------------------------------------------------------

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's CPU time (user and system, as getrusage counts them) and its minor page faults.
struct Usage {
  double cpu = 0;
  long faults = 0;
};
Usage UsageNow() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_minflt};
}

long CurrentRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Figures {
  double writeSeconds = 0;
  double readSeconds = 0;
  double writeCpu = 0;
  double readCpu = 0;
  long writeFaults = 0;
  long readFaults = 0;
  std::size_t bytes = 0;
  long readGrowthKb = 0;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "stream_bench: %s\n", why.c_str());
  std::exit(1);
}

// Run before the read: the originals are gone and their memory returned, so that the peak
// seen during the read is the reader's own (the input bytes are in the baseline).
long StartReadMeasure() {
  malloc_trim(0);
  ResetPeakMemory();
  return CurrentRssKb();
}

// The two halves of each form are functions of their own, so that callgrind can count them
// apart (--toggle-collect='*WriteZeps*' or '*ReadZeps*').
std::string WriteStream(Root& root, bool text, RefMgr* mgr) {
  auto buffer = std::make_unique<BufferOutputStream>(text);
  BufferOutputStream* raw = buffer.get();
  ObjOutputStream out(std::move(buffer), kMagic, std::make_unique<VersionManager>(5, 576), mgr);
  out.WriteObject(&root);
  return raw->Contents();
}

__attribute__((noipa)) std::string WriteZeps(Root& root, bool text, RefMgr* mgr) {
  return WriteStream(root, text, mgr);
}

// The untimed second pass (not counted with WriteZeps).
__attribute__((noipa)) std::string SaveAgain(Root& root, bool text, RefMgr* mgr) {
  return WriteStream(root, text, mgr);
}

__attribute__((noinline)) Root* ReadZeps(std::string bytes, bool text) {
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), text), kMagic);
  if (!in.IsValid()) Fail("the stream header did not read back");
  return in.ReadObjectAs<Root>();
}

__attribute__((noinline)) std::string WriteCereal(const CRoot& root) {
  VectorBuf buf;
  {
    std::ostream os(&buf);
    cereal::BinaryOutputArchive ar(os);
    ar(root);
  }
  return std::move(buf.bytes);
}

__attribute__((noinline)) std::unique_ptr<CRoot> ReadCereal(std::string& bytes) {
  MemoryBuf buf(bytes);
  std::istream is(&buf);
  cereal::BinaryInputArchive ar(is);
  auto root = std::make_unique<CRoot>();
  ar(*root);
  return root;
}

template <class ItemT, class Deref>
void CheckItems(const std::vector<ItemT>& items, long count, Deref deref) {
  if (static_cast<long>(items.size()) != count) Fail("the read gave " + std::to_string(items.size()) + " items");
  for (long i = 0; i < count; ++i) {
    const auto* item = deref(items[static_cast<std::size_t>(i)]);
    if (item == nullptr) Fail("item " + std::to_string(i) + " read as null");
    if (item->a != i || item->b != static_cast<int16_t>(i & 0x7FFF) || item->c != static_cast<int32_t>(i * 7) ||
        item->name != NameOf(i))
      Fail("item " + std::to_string(i) + " read back with other fields");
    long link = LinkOf(i);
    const auto* got = deref(item->link);
    const auto* want = link < 0 ? nullptr : deref(items[static_cast<std::size_t>(link)]);
    if (got != want) Fail("item " + std::to_string(i) + " read back with another link");
  }
}

Figures RunZeps(long count, bool text, bool uoids) {
  RegisterPersistentClass(30100, &MakePersistent<Root>);
  RegisterPersistentClass(30101, &MakePersistent<Item>);
  Figures f;
  std::string bytes;
  {
    auto root = std::make_unique<Root>();
    std::vector<std::unique_ptr<Item>> owned;
    owned.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      auto item = std::make_unique<Item>();
      item->a = static_cast<int32_t>(i);
      item->b = static_cast<int16_t>(i & 0x7FFF);
      item->c = static_cast<int32_t>(i * 7);
      item->name = NameOf(i);
      long link = LinkOf(i);
      if (link >= 0) item->link = owned[static_cast<std::size_t>(link)].get();
      root->items.push_back(item.get());
      owned.push_back(std::move(item));
    }
    // The application's uoid manager: random high bits over a counter (mode 1), uoids handed
    // out as objects are first written.
    std::unique_ptr<UoidRefMgr> mgr;
    if (uoids) {
      mgr = std::make_unique<UoidRefMgr>(true, 1);
      mgr->SetUoidMode(1);
    }
    const int64_t counterBefore = uoids ? mgr->GetCounter() : 0;
    auto start = std::chrono::steady_clock::now();
    Usage before = UsageNow();
    bytes = WriteZeps(*root, text, mgr.get());
    Usage after = UsageNow();
    f.writeCpu = after.cpu - before.cpu;
    f.writeFaults = after.faults - before.faults;
    f.writeSeconds = Seconds(start);
    // The timed pass is the first save, which hands out every uoid. Like the application's
    // diagram and project writers, the stream is then written again so that its header carries
    // the final counter: that is the file a reader meets.
    if (uoids && mgr->GetCounter() != counterBefore) bytes = SaveAgain(*root, text, mgr.get());
  }
  f.bytes = bytes.size();
  long base = StartReadMeasure();
  auto start = std::chrono::steady_clock::now();
  Usage before = UsageNow();
  std::unique_ptr<Root> back(ReadZeps(std::move(bytes), text));
  Usage after = UsageNow();
  f.readCpu = after.cpu - before.cpu;
  f.readFaults = after.faults - before.faults;
  f.readSeconds = Seconds(start);
  f.readGrowthKb = PeakMemoryKb() - base;
  if (!back) Fail("the root did not read back");
  CheckItems(back->items, count, [](const Item* item) { return item; });
  for (Item* item : back->items) delete item;
  return f;
}

Figures RunCereal(long count) {
  Figures f;
  std::string bytes;
  {
    CRoot root;
    root.items.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      auto item = std::make_shared<CItem>();
      item->a = static_cast<int32_t>(i);
      item->b = static_cast<int16_t>(i & 0x7FFF);
      item->c = static_cast<int32_t>(i * 7);
      item->name = NameOf(i);
      long link = LinkOf(i);
      if (link >= 0) item->link = root.items[static_cast<std::size_t>(link)];
      root.items.push_back(item);
    }
    auto start = std::chrono::steady_clock::now();
    Usage before = UsageNow();
    bytes = WriteCereal(root);
    Usage after = UsageNow();
    f.writeCpu = after.cpu - before.cpu;
    f.writeFaults = after.faults - before.faults;
    f.writeSeconds = Seconds(start);
  }
  f.bytes = bytes.size();
  long base = StartReadMeasure();
  auto start = std::chrono::steady_clock::now();
  Usage before = UsageNow();
  std::unique_ptr<CRoot> back;
  try {
    back = ReadCereal(bytes);
  } catch (const std::exception& e) {
    Fail(std::string("cereal read failed: ") + e.what());
  }
  Usage after = UsageNow();
  f.readCpu = after.cpu - before.cpu;
  f.readFaults = after.faults - before.faults;
  f.readSeconds = Seconds(start);
  f.readGrowthKb = PeakMemoryKb() - base;
  CheckItems(back->items, count, [](const std::shared_ptr<CItem>& item) { return item.get(); });
  return f;
}

const char* const kForms[] = {"zeps-binary-uoid", "zeps-binary-index", "zeps-text-uoid", "zeps-text-index",
                              "cereal-binary"};

int RunForm(const std::string& form, long count) {
  Figures f;
  try {
    if (form == "cereal-binary") {
      f = RunCereal(count);
    } else if (form.rfind("zeps-", 0) == 0) {
      bool text = form.find("-text-") != std::string::npos;
      bool uoids = form.size() > 5 && form.compare(form.size() - 5, 5, "-uoid") == 0;
      if (!text && form.find("-binary-") == std::string::npos) Fail("unknown form " + form);
      f = RunZeps(count, text, uoids);
    } else {
      Fail("unknown form " + form);
    }
  } catch (const std::exception& e) {
    Fail(form + ": " + e.what());
  }
  std::printf("%s %.6f %.6f %zu %ld %.6f %.6f %ld %ld\n", form.c_str(), f.writeSeconds, f.readSeconds, f.bytes,
              f.readGrowthKb, f.writeCpu, f.readCpu, f.writeFaults, f.readFaults);
  return 0;
}

// Runs this program for one form in a child process and parses its line.
bool RunChild(const std::string& form, long count, Figures& f) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string countText = std::to_string(count);
    execl("/proc/self/exe", "stream_bench", "--form", form.c_str(), countText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  char name[64];
  return std::sscanf(out.c_str(), "%63s %lf %lf %zu %ld %lf %lf %ld %ld", name, &f.writeSeconds, &f.readSeconds,
                     &f.bytes, &f.readGrowthKb, &f.writeCpu, &f.readCpu, &f.writeFaults, &f.readFaults) == 9;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " (1 min), " + five + " (5 min)";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--form") == 0) {
    long count = argc > 3 ? std::atol(argv[3]) : 300000;
    if (count <= 0) Fail("bad object count");
    return RunForm(argv[2], count);
  }
  const long count = argc > 1 ? std::atol(argv[1]) : 300000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (count <= 0 || rounds <= 0) Fail("usage: stream_bench [count] [rounds]");

  // Forms alternate within each round, so that a change in the machine's load hits all alike.
  const std::string loadBefore = LoadAverage();
  std::map<std::string, std::vector<Figures>> runs;
  for (int r = 0; r < rounds; ++r) {
    for (const char* form : kForms) {
      Figures f;
      if (!RunChild(form, count, f)) Fail(std::string("the ") + form + " run failed");
      runs[form].push_back(f);
    }
  }

  std::printf("%ld objects, one in ten linking to a random earlier one; median of %d runs, one form per process\n",
              count, rounds);
  std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), LoadAverage().c_str());
  std::printf("%-18s %12s %10s %12s %10s %9s %13s %14s %14s %8s %8s\n", "form", "write obj/s", "write MB/s",
              "read obj/s", "read MB/s", "size MB", "read grew MB", "write obj/cpu", "read obj/cpu", "w faults",
              "r faults");
  std::map<std::string, std::pair<double, double>> rates, cpuRates;
  for (const char* form : kForms) {
    std::vector<double> w, rd, g, wc, rc, wf, rf;
    for (const Figures& f : runs[form]) {
      wf.push_back(static_cast<double>(f.writeFaults));
      rf.push_back(static_cast<double>(f.readFaults));
      w.push_back(f.writeSeconds);
      rd.push_back(f.readSeconds);
      g.push_back(static_cast<double>(f.readGrowthKb));
      wc.push_back(f.writeCpu);
      rc.push_back(f.readCpu);
    }
    double ws = Median(w), rs = Median(rd), wcs = Median(wc), rcs = Median(rc);
    double mb = static_cast<double>(runs[form].front().bytes) / 1e6;
    rates[form] = {count / ws, count / rs};
    cpuRates[form] = {count / wcs, count / rcs};
    std::printf("%-18s %12.0f %10.1f %12.0f %10.1f %9.1f %13.1f %14.0f %14.0f %8.0f %8.0f\n", form, count / ws, mb / ws,
                count / rs, mb / rs, mb, Median(g) / 1024.0, count / wcs, count / rcs, Median(wf), Median(rf));
  }
  for (const char* form : {"zeps-binary-uoid", "zeps-binary-index"}) {
    std::printf("%s vs cereal binary: write %.2fx, read %.2fx (by CPU time: write %.2fx, read %.2fx)\n", form,
                rates[form].first / rates["cereal-binary"].first, rates[form].second / rates["cereal-binary"].second,
                cpuRates[form].first / cpuRates["cereal-binary"].first,
                cpuRates[form].second / cpuRates["cereal-binary"].second);
  }
  return 0;
}
