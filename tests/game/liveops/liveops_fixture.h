// A fresh data folder with the live-ops services of a run, whose content server is a script of answers that records
// each request and the date it carried.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/waits.h"
#include "game/core/app_paths_config.h"
#include "game/data_folder_fixture.h"
#include "game/liveops/services/data_service.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/liveops/services/services_container.h"
#include "support/real_time.h"

namespace dotloom {

class ScriptedServer : public IServerInteractionService {
 public:
  struct Request {
    std::string path;
    DateTime date;
  };
  // An answer without data is a failure or a not-newer answer alike.
  struct Answer {
    std::optional<std::string> data;
    DateTime date;
  };

  void Queue(std::string path, Answer answer) { m_answers[std::move(path)].push_back(std::move(answer)); }
  // What a path answers once its queue is empty.
  void Always(std::string path, Answer answer) { m_always[std::move(path)] = std::move(answer); }
  std::vector<Request> requests;

  Task<TextReceiveContainer> GetText(std::string path, DateTime date, CancellationToken) override {
    const Answer answer = Next(path, date);
    co_return TextReceiveContainer{answer.data, answer.data ? answer.date : DateTime()};
  }
  Task<BytesReceiveContainer> GetBytes(std::string path, DateTime date, CancellationToken) override {
    const Answer answer = Next(path, date);
    if (!answer.data) co_return BytesReceiveContainer{};
    co_return BytesReceiveContainer{Bytes(answer.data->begin(), answer.data->end()), answer.date};
  }

  int Count(const std::string& path) const {
    return static_cast<int>(std::ranges::count_if(requests, [&](const Request& r) { return r.path == path; }));
  }

 private:
  Answer Next(const std::string& path, DateTime date) {
    requests.push_back({path, date});
    auto& queue = m_answers[path];
    if (queue.empty()) return m_always.contains(path) ? m_always[path] : Answer{};
    Answer answer = queue.front();
    queue.pop_front();
    return answer;
  }

  std::map<std::string, std::deque<Answer>> m_answers;
  std::map<std::string, Answer> m_always;
};

class LiveOpsTest : public DataFolderTest {
 protected:
  LiveOpsTest() { std::filesystem::create_directories(Downloads() + "ops_events"); }
  ~LiveOpsTest() override { ServicesContainer::Reset(); }

  static std::string Downloads() { return AppPathsConfig::DownloadsPath(); }

  // Runs a task to its end on the frame loop.
  template <class T>
  static T Run(Task<T> task, int maxFrames = 60 * 60 * 20) {
    std::optional<T> result;
    Routine::Start(Owner::Forever(), [](Task<T> inner, std::optional<T>* out) -> Task<> {
      out->emplace(co_await std::move(inner));
    }(std::move(task), &result));
    for (int frame = 0; !result && frame < maxFrames; ++frame) {
      StepFrames();
      // File work runs on workers, in real time.
      if (!result) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_TRUE(result) << "the task did not end";
    return result ? *std::move(result) : T{};
  }

  std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
  std::shared_ptr<LocalDataProvider> local = std::make_shared<GPLocalDataProvider>();
};

}  // namespace dotloom
