// The files of data/ and content/: planned first, then made only where their inputs changed.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace dotloom::bake {

class Outputs {
 public:
  using Maker = std::function<Bytes()>;

  struct Report {
    int made = 0;
    int kept = 0;
    int removed = 0;
  };

  // A change of `toolVersion` makes every file again.
  Outputs(std::filesystem::path root, std::string_view toolVersion);

  // Plans the file at `path`, which starts with "data/" or "content/". `inputs` must hold everything its bytes depend
  // on. `make` runs on any thread, and only if the inputs differ from the last run's or the file was touched since.
  void Add(const std::string& path, std::string_view inputs, Maker make);
  // Plans a file whose bytes are cheap to come by. It is written only when they change, so it keeps its date.
  void AddBytes(const std::string& path, Bytes bytes);
  // Plans a file made from the bytes of another that is already planned. `inputs` stands for what `convert` does.
  void AddConverted(const std::string& path, const std::string& original, std::string_view inputs,
                    std::function<Bytes(Bytes)> convert);

  // Removes what is not planned and makes what is out of date. Throws at the end, naming each file that failed.
  Report Update();

 private:
  struct Plan {
    uint64_t inputs = 0;
    Maker make;
    bool current = false;
  };

  std::string Stamp(const std::string& path, const Plan& plan) const;
  int FindCurrent();
  void SaveStamps() const;
  int RemoveUnplanned() const;
  std::string MakeOutdated();

  std::filesystem::path m_root;
  uint64_t m_toolVersion;
  std::map<std::string, Plan> m_plans;
};

}  // namespace dotloom::bake
