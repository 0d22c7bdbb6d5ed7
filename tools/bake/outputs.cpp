/*
 * Keeps the output trees in step with a plan, doing work just for files that are out of date.
 * Callers first plan every file, each with a hash of its inputs and a function that makes its
 * bytes, and then call Update once. Update sweeps away unplanned files, compares each planned one
 * with the stamps of the last run, makes the rest on several threads and saves new stamps. The
 * `current` flag of a plan carries the result from one step to the next.
 */
#include "bake/outputs.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <unordered_set>

#include "bake/sources.h"

namespace dotloom::bake {
namespace {

namespace fs = std::filesystem;

// The sweep for unplanned files covers these folders alone. The stamp file lies beside them in the
// root, so it survives.
constexpr std::string_view kTrees[] = {"data", "content"};
constexpr std::string_view kStampFile = "bake.stamps";
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325;
constexpr uint64_t kFnvPrime = 0x100000001b3;

// FNV-1a. Passing an earlier hash as the start carries on from it, which is how the tool's version
// enters the hash of each plan.
uint64_t Hash(std::string_view text, uint64_t hash = kFnvBasis) {
  for (const uint8_t byte : text) hash = (hash ^ byte) * kFnvPrime;
  return hash;
}

// Not the game's durable write: a torn output no longer matches its stamp, so the next run makes it again. A file that
// already holds these bytes keeps its date, which tells players' caches that nothing changed.
void WriteIfChanged(const fs::path& file, std::string_view bytes) {
  if (fs::exists(file) && ReadSource(file) == bytes) return;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Flushing here brings a full disk to light while it can still be reported; the stream's
  // destructor would swallow the error.
  if (!(out << bytes).flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

Outputs::Outputs(fs::path root, std::string_view toolVersion)
    : m_root(std::move(root)), m_toolVersion(Hash(toolVersion)) {}

void Outputs::Add(const std::string& path, std::string_view inputs, Maker make) {
  const bool added = m_plans.emplace(path, Plan{Hash(inputs, m_toolVersion), std::move(make)}).second;
  if (!added) throw std::runtime_error(path + " is made twice");
}

void Outputs::AddBytes(const std::string& path, Bytes bytes) {
  Add(path, AsText(bytes), [bytes] { return bytes; });
}

void Outputs::AddConverted(const std::string& path, const std::string& original, std::string_view inputs,
                           std::function<Bytes(Bytes)> convert) {
  // The original must be planned before this call, or `at` throws. Its maker is copied and runs
  // again for the converted file, perhaps at the same time on another thread. Its input hash goes
  // into the new inputs, so a change there makes both files again.
  const Plan& plan = m_plans.at(original);
  Add(path, fmt::format("{} {}", plan.inputs, inputs), [make = plan.make, convert] { return convert(make()); });
}

Outputs::Report Outputs::Update() {
  Report report;
  report.removed = RemoveUnplanned();
  report.kept = FindCurrent();
  report.made = static_cast<int>(m_plans.size()) - report.kept;
  const std::string failures = MakeOutdated();
  // Saved before the throw, so that files made in a run with failures are not made again next
  // time.
  SaveStamps();
  if (!failures.empty()) throw std::runtime_error("some files could not be made:" + failures);
  return report;
}

std::string Outputs::Stamp(const std::string& path, const Plan& plan) const {
  std::error_code missing;
  const auto size = fs::file_size(m_root / path, missing);
  const auto written = fs::last_write_time(m_root / path, missing).time_since_epoch().count();
  return fmt::format("{:016x} {} {} {}", plan.inputs, size, written, path);
}

int Outputs::FindCurrent() {
  std::unordered_set<std::string> stamps;
  // Without a stamp file the set stays empty and everything is made.
  std::ifstream in(m_root / kStampFile);
  for (std::string line; std::getline(in, line);) stamps.insert(line);
  int count = 0;
  for (auto& [path, plan] : m_plans) {
    plan.current = stamps.contains(Stamp(path, plan));
    count += plan.current;
  }
  return count;
}

void Outputs::SaveStamps() const {
  std::string stamps;
  for (const auto& [path, plan] : m_plans) {
    // Stamps are taken afresh, since making a file changes its size and date. A failed file gets
    // none and is tried again next run.
    if (plan.current) stamps += Stamp(path, plan) + '\n';
  }
  WriteIfChanged(m_root / kStampFile, stamps);
}

int Outputs::RemoveUnplanned() const {
  int count = 0;
  for (const auto tree : kTrees) {
    fs::create_directories(m_root / tree);
    // The whole listing is taken before anything is removed, because deleting during the walk
    // could upset the iterator.
    const std::vector<fs::directory_entry> entries(fs::recursive_directory_iterator(m_root / tree), {});
    // Backwards, so that a folder comes after its files.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (entry->is_directory()) {
        if (fs::is_empty(*entry)) fs::remove(*entry);
      } else if (!m_plans.contains(entry->path().lexically_relative(m_root))) {
        count += fs::remove(*entry);
      }
    }
  }
  return count;
}

// Returns a line for each failure.
std::string Outputs::MakeOutdated() {
  std::vector<std::pair<const std::string, Plan>*> jobs;
  for (auto& job : m_plans) {
    if (!job.second.current) jobs.push_back(&job);
  }
  // Each index is handed out once by `next`, so a slot here and a plan's `current` have one writer
  // and need no lock. Slots also keep the failures in path order, whichever thread ends first.
  std::vector<std::string> failures(jobs.size());
  std::atomic<size_t> next = 0;
  const auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      auto& [path, plan] = *jobs[i];
      try {
        WriteIfChanged(m_root / path, AsText(plan.make()));
        plan.current = true;
      } catch (const std::exception& error) {
        failures[i] = fmt::format("\n  {}: {}", path, error.what());
      }
    }
  };
  // hardware_concurrency may return 0 when it cannot tell, hence the 1. Three jobs on eight cores
  // start three threads; no jobs start none.
  std::vector<std::thread> threads(std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency())));
  for (auto& thread : threads) thread = std::thread(work);
  for (auto& thread : threads) thread.join();
  return fmt::format("{}", fmt::join(failures, ""));
}

}  // namespace dotloom::bake
