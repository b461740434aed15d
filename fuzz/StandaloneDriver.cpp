// Runs a fuzz entry point without libFuzzer: every file of the seed corpus, then a number of
// mutations of them (byte flips, inserts, deletes, copies and boundary values), the same on
// every run. Usage: <program> <seed folder> [mutations]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by whichever fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Applies one to four random edits, each chosen from six kinds, so every mutation stays close to
// its seed.
void Mutate(std::string& bytes, std::mt19937& rng) {
  static const uint8_t kBoundaries[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0x81, 0xFE, 0xFF, '{', '}', '"', '^', '/', '\\'};
  // Returns an index in [0, n), and 0 for n == 0, so an empty string never reaches rng() % 0.
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const int changes = 1 + static_cast<int>(rng() % 4);
  for (int c = 0; c < changes; ++c) {
    switch (rng() % 6) {
      case 0:
        if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        if (!bytes.empty()) bytes[pick(bytes.size())] = static_cast<char>(kBoundaries[rng() % sizeof kBoundaries]);
        break;
      case 2:
        // The position may equal the size, so a byte can also be appended.
        bytes.insert(pick(bytes.size() + 1), 1, static_cast<char>(rng() & 0xFF));
        break;
      case 3:
        if (!bytes.empty()) {
          std::size_t at = pick(bytes.size());
          // Removes one byte up to the distance to the end, capped at 16: with size 10 and at 8,
          // one or two bytes go.
          bytes.erase(at, 1 + pick(std::min<std::size_t>(16, bytes.size() - at)));
        }
        break;
      case 4:
        // Copies only while the input is under 1 MiB, so repeated copies cannot grow it without
        // bound.
        if (!bytes.empty() && bytes.size() < 1 << 20) {
          std::size_t at = pick(bytes.size());
          std::size_t n = 1 + pick(std::min<std::size_t>(64, bytes.size() - at));
          bytes.insert(pick(bytes.size() + 1), bytes.substr(at, n));
        }
        break;
      default:
        // Truncates to a shorter length, possibly zero.
        if (!bytes.empty()) bytes.resize(pick(bytes.size()));
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <seed folder> [mutations]\n", argv[0]);
    return 2;
  }
  // Defaults to 2000; text that is not a number gives 0, so only the seeds run.
  const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 2000;
  std::vector<std::string> seeds;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.is_regular_file()) paths.push_back(entry.path());
  // Sorted so that the seed order, and with it every mutation, is the same on each run.
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An empty folder still gives one empty input, so seeds.size() is never zero below.
  if (seeds.empty()) seeds.emplace_back();
  for (const std::string& seed : seeds) Run(seed);
  std::mt19937 rng(20261214);
  for (long i = 0; i < mutations; ++i) {
    std::string bytes = seeds[rng() % seeds.size()];
    Mutate(bytes, rng);
    Run(bytes);
  }
  std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), mutations);
  return 0;
}
