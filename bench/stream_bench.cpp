// Writes and reads back a graph of 1,000,000 small persistent objects in both stream forms
// with both reference managers, and prints objects per second, MB per second and peak memory.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/Pobject.h"

namespace {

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
    name = in.ReadString();
    link = in.ReadObject();
    return this;
  }
  int32_t a = 0;
  int16_t b = 0;
  int32_t c = 0;
  std::string name;
  Pobject* link = nullptr;
};

// The root holds every item; one item in ten points back at an earlier item (a shared object).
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
    items.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) items.push_back(in.ReadObjectAs<Item>());
    return this;
  }
  std::vector<Item*> items;
};


double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  RegisterPersistentClass(30100, &MakePersistent<Root>);
  RegisterPersistentClass(30101, &MakePersistent<Item>);

  Root root;
  std::vector<std::unique_ptr<Item>> owned;
  owned.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<Item>();
    item->a = i;
    item->b = static_cast<int16_t>(i & 0x7FFF);
    item->c = i * 7;
    item->name = "item" + std::to_string(i % 1000);
    if (i % 10 == 0 && i > 0) item->link = owned[static_cast<std::size_t>(i - 1)].get();
    root.items.push_back(item.get());
    owned.push_back(std::move(item));
  }

  std::printf("%d objects (one in ten shared)\n", count);
  std::printf("%-14s %12s %10s %12s %10s %10s %12s\n", "form", "write obj/s", "write MB/s", "read obj/s",
              "read MB/s", "size MB", "peak read MB");
  for (bool text : {false, true}) {
    for (bool uoids : {false, true}) {
      for (auto& item : owned) item->SetUoid(-1);
      root.SetUoid(-1);

      auto start = std::chrono::steady_clock::now();
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      std::unique_ptr<UoidRefMgr> mgr;
      if (uoids) mgr = std::make_unique<UoidRefMgr>(true, 1);
      std::string bytes;
      {
        ObjOutputStream out(std::move(buffer), 0x7ABBFAB0, std::make_unique<VersionManager>(5, 576), mgr.get());
        out.WriteObject(&root);
        double writeSeconds = Seconds(start);
        bytes = raw->Contents();
        double mb = static_cast<double>(bytes.size()) / 1e6;

        ResetPeakMemory();
        start = std::chrono::steady_clock::now();
        Root* back = nullptr;
        {
          ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), text), 0x7ABBFAB0);
          back = dynamic_cast<Root*>(in.ReadObject());
        }
        double readSeconds = Seconds(start);
        long peak = PeakMemoryKb();
        std::size_t got = back ? back->items.size() : 0;
        if (back) {
          for (Item* item : back->items) delete item;
          delete back;
        }
        std::printf("%-14s %12.0f %10.1f %12.0f %10.1f %10.1f %12.1f%s\n",
                    (std::string(text ? "text" : "binary") + (uoids ? "/uoid" : "/index")).c_str(),
                    count / writeSeconds, mb / writeSeconds, count / readSeconds, mb / readSeconds, mb,
                    static_cast<double>(peak) / 1024.0, got == static_cast<std::size_t>(count) ? "" : "  (read mismatch!)");
      }
    }
  }
  return 0;
}
