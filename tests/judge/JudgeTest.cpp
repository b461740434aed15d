// The judge: from a seed, a random sequence of the program's own user steps (menus, the class's
// context commands, the dialogs filled and confirmed as a user does, drags on the slate, save and
// reopen) on a project of three diagrams that share classes; after each step javac compiles all
// of the project's Java. A step after which javac refuses it fails the run, reported as the seed
// and the shortest sequence of steps found that still reaches the same error.
//
// Environment: TESSARY_JUDGE_SEEDS (comma-separated seeds; default the fixed ones below),
// TESSARY_JUDGE_STEPS (steps per sequence), TESSARY_JUDGE_MINUTES (a campaign: random seeds until
// the time is up, every failure recorded and the campaign going on), TESSARY_JUDGE_REPORT (a file
// the figures are appended to), TESSARY_JUDGE_PLAIN (only texts Java takes where they go),
// TESSARY_JUDGE_TRACE (each step on the error output), TESSARY_JUDGE_KEEP (the projects stay),
// TESSARY_JUDGE_REPLAY (the steps of a report, "NewClass/4087489549 Link/1218054560", instead of
// a seed's).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHarness.h"
#include "judge/JavacClient.h"
#include "judge/JudgeWalk.h"
#include "support/ProjectFixture.h"

namespace {

std::vector<uint64_t> SeedsFromEnvironment() {
  std::vector<uint64_t> seeds;
  if (const char* text = std::getenv("TESSARY_JUDGE_SEEDS")) {
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ','))
      if (!item.empty()) seeds.push_back(std::stoull(item));
  }
  // The fixed seeds: about three minutes unloaded while they all pass.
  if (seeds.empty())
    for (uint64_t seed = 1; seed <= 30; ++seed) seeds.push_back(seed);
  return seeds;
}

int IntFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// The error without where it was found and without the names in it: the same fault at another
// line, file or name is the same.
std::string Signature(const std::string& error) {
  std::string e = error;
  const std::size_t java = e.find(".java:");
  if (java != std::string::npos) {
    const std::size_t after = e.find(": ", java + 6);
    if (after != std::string::npos) e = e.substr(after + 2);
  }
  // The message and, for a missing symbol, the symbol's kind.
  std::string parts;
  std::stringstream in(e);
  std::string part;
  for (int i = 0; std::getline(in, part, '|') && i < 2; ++i)
    if (i == 0 || part.find("symbol:") != std::string::npos) parts += part + "|";
  std::string out, word;
  auto flush = [&] {
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    out += plain || word.empty() ? word : "X";
    word.clear();
  };
  for (char c : parts) {
    if (c == ' ' || c == '|' || c == ',' || c == '(' || c == ')' || c == ':') {
      flush();
      out += c;
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

class Judge {
public:
  explicit Judge(JavacClient& javac) : javac_(javac) {}

  // Runs the steps in a fresh program on a fresh project.
  WalkOutcome Run(const std::vector<Step>& steps) {
    const std::string dir = MakeTestDirectory("judge");
    const std::string config = dir + "/config";
    const std::string project =
        BuildFixtureProject(dir + "/work", config,
                            {{"core.qdm", "Core", 3, 30, 30, {"org.lend.model", "org.lend.model", "org.lend"}},
                             {"loans.qdm", "Loans", 2, 30, 30, {"org.lend.model", "org.lend"}},
                             {"admin.qdm", "Admin", 1, 30, 30, {"org.lend.model"}}},
                            "core.qdm");
    const std::string outcomeFile = dir + "/outcome.txt";
    JavacClient& javac = javac_;
    ScenarioResult r = RunAppScenario(
        {project}, config,
        [&](ToodApp& app, Failures&) {
          const WalkOutcome o = RunWalk(app, project, steps, javac);
          std::ofstream(outcomeFile, std::ios::binary) << EncodeOutcome(o);
        },
        nullptr, 60 + 10 * static_cast<int>(steps.size()));
    WalkOutcome o = DecodeOutcome(FileBytes(outcomeFile));
    if (!r.finished || r.exitCode != 0) o.trouble += " the program: " + r.failures;
    ++sequences;
    steps_ += o.stepsRun;
    javacRuns += o.javacRuns;
    // TESSARY_JUDGE_KEEP: the project stays for a look (the last run's is the one named).
    if (std::getenv("TESSARY_JUDGE_KEEP") == nullptr) std::filesystem::remove_all(dir);
    return o;
  }

  // The shortest sequence found that still ends in the same error (steps dropped while it does).
  // A campaign stops shrinking at stopBy, so that it ends near its time.
  std::vector<Step> Shrink(std::vector<Step> steps, const std::string& signature, int budget,
                           std::chrono::steady_clock::time_point stopBy) {
    auto fails = [&](const std::vector<Step>& candidate) {
      if (budget-- <= 0 || std::chrono::steady_clock::now() > stopBy) return false;
      const WalkOutcome o = Run(candidate);
      return o.failedStep >= 0 && Signature(o.firstError) == signature;
    };
    for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2); chunk >= 1 && budget > 0; chunk /= 2) {
      for (std::size_t at = 0; at < steps.size() && budget > 0;) {
        std::vector<Step> candidate(steps.begin(), steps.begin() + static_cast<long>(at));
        candidate.insert(candidate.end(), steps.begin() + static_cast<long>(std::min(steps.size(), at + chunk)),
                         steps.end());
        if (!candidate.empty() && fails(candidate))
          steps = candidate;
        else
          at += chunk;
      }
      if (chunk == 1) break;
    }
    return steps;
  }

  int sequences = 0;
  long steps_ = 0;
  long javacRuns = 0;

private:
  JavacClient& javac_;
};

}  // namespace

TEST(JudgeTest, RandomUserStepsWriteJavaThatCompiles) {
#ifndef TESSARY_JAVACSERVER_DIR
  GTEST_SKIP() << "no JDK at build time";
#else
  JavacClient javac(TESSARY_JAVACSERVER_DIR);
  if (!javac.Ready()) GTEST_SKIP() << "java could not run the compiler";
  Judge judge(javac);
  const int stepCount = IntFromEnvironment("TESSARY_JUDGE_STEPS", 50);
  const int minutes = IntFromEnvironment("TESSARY_JUDGE_MINUTES", 0);
  std::vector<uint64_t> seeds = SeedsFromEnvironment();
  std::mt19937_64 seedSource(std::random_device{}());
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
  std::map<std::string, int> byArea;
  std::map<std::string, std::string> firstOfSignature;
  std::vector<std::string> failures, troubles;
  for (std::size_t i = 0;; ++i) {
    uint64_t seed;
    if (minutes > 0) {
      if (std::chrono::steady_clock::now() > end) break;
      seed = i < seeds.size() && std::getenv("TESSARY_JUDGE_SEEDS") ? seeds[i] : seedSource() % 1000000000;
    } else {
      if (i >= seeds.size()) break;
      seed = seeds[i];
    }
    const char* replay = std::getenv("TESSARY_JUDGE_REPLAY");
    const std::vector<Step> steps = replay != nullptr ? ParseSteps(replay) : MakeSteps(seed, stepCount);
    const WalkOutcome o = judge.Run(steps);
    if (!o.trouble.empty()) troubles.push_back("seed " + std::to_string(seed) + ": " + o.trouble);
    if (o.failedStep < 0) continue;
    const std::string signature = Signature(o.firstError);
    const std::string area = ClassifyError(o.firstError);
    ++byArea[area];
    // A fault already shrunk once in this campaign is only counted.
    if (firstOfSignature.count(signature)) {
      failures.push_back("seed " + std::to_string(seed) + " [" + area + "] again: " + signature + " (see seed " +
                         firstOfSignature[signature] + ")");
      continue;
    }
    firstOfSignature[signature] = std::to_string(seed);
    std::vector<Step> prefix(steps.begin(), steps.begin() + o.failedStep + 1);
    const std::vector<Step> shrunk = judge.Shrink(prefix, signature, 40,
                                                 minutes > 0 ? end + std::chrono::minutes(2)
                                                             : std::chrono::steady_clock::time_point::max());
    const WalkOutcome again = judge.Run(shrunk);
    std::string report = "seed " + std::to_string(seed) + " [" + area + "]: javac refused the Java after step " +
                         std::to_string(o.failedStep) + ": " + o.firstError + "\nshortest steps found (" +
                         std::to_string(shrunk.size()) + "): " + DescribeSteps(shrunk) + "\n";
    for (const std::string& l : again.failedStep >= 0 ? again.log : o.log) report += "  " + l + "\n";
    report += (again.failedStep >= 0 ? again.errors : o.errors).substr(0, 6000);
    failures.push_back(report);
  }
  std::string figures = "judge: " + std::to_string(judge.sequences) + " sequences, " + std::to_string(judge.steps_) +
                        " steps, " + std::to_string(judge.javacRuns) + " javac runs, " +
                        std::to_string(failures.size()) + " failures";
  for (const auto& [area, n] : byArea) figures += "; " + area + ": " + std::to_string(n);
  std::printf("%s\n", figures.c_str());
  if (const char* path = std::getenv("TESSARY_JUDGE_REPORT")) {
    std::ofstream report(path, std::ios::app);
    report << figures << "\n";
    for (const std::string& f : failures) report << f << "\n";
    for (const std::string& t : troubles) report << "trouble: " << t << "\n";
  }
  for (const std::string& t : troubles) ADD_FAILURE() << t;
  for (const std::string& f : failures) ADD_FAILURE() << f;
#endif
}
