// How soon a request that failed is made again: after a pause that doubles with each failure, up to a few minutes, and
// not at all in this run once it has failed a few times. So a server that answers a file badly costs a handful of
// requests, however often the game would like the file.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace dotloom {

class RetryBackoff {
 public:
  static constexpr float kFirstPause = 2;      // Seconds after the first failure.
  static constexpr float kLongestPause = 300;  // The pause doubles up to this.
  static constexpr int kMostFailures = 5;      // After so many in a row the run gives up on the request.

  // Seconds to wait after this many failures in a row.
  static float PauseAfter(int failures);

  // Whether the request may be made now: it has not failed, or its pause is over and the run has not given up on it.
  bool MayTry(std::string_view key) const;
  bool GaveUp(std::string_view key) const;
  // A failure starts the next pause, from now.
  void Failed(std::string_view key);
  void Succeeded(std::string_view key);
  void Clear() { m_failures.clear(); }
  // The run's failures end with its world.
  void OnWorldReset() { Clear(); }

 private:
  struct Failures {
    int count = 0;
    double retryAt = 0;  // Unscaled frame time.
  };
  std::map<std::string, Failures, std::less<>> m_failures;
};

// The content files that failed in this run: pictures, models and animations, by their path on the server. A world
// that is reset forgets them, as a new run would.
RetryBackoff& ContentRetries();

}  // namespace dotloom
