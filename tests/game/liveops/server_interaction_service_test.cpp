/*
 * Checks what the server service answers for text and byte files, depending on the date of the
 * copy the caller already has. Files are first put on the fixture's server; Await then steps one
 * request to its end, while the last test starts two routines itself so that both are under way
 * before anything is stepped.
 */
#include <gtest/gtest.h>

#include "game/catalogue/content_server_fixture.h"
#include "game/liveops/services/data_service.h"

namespace dotloom {
namespace {

class ServerInteractionServiceTest : public ContentServerTest {
 protected:
  // Lets a plain test function wait for a coroutine. The routine writes into the two locals
  // through pointers, so they must live until StepUntil returns. An exception from the task is
  // thrown again here; if neither outcome arrives, the test is marked failed and a default T is
  // returned.
  template <class T>
  static T Await(Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    Routine::Start(Owner::Forever(), StoreOutcome(std::move(task), &result, &error));
    EXPECT_TRUE(StepUntil([&] { return result.has_value() || error; }));
    if (error) std::rethrow_exception(error);
    return result ? *std::move(result) : T{};
  }

  ServerInteractionService service{&DataManager::Instance().GetServerConnector(), nullptr};
};

TEST_F(ServerInteractionServiceTest, AnswersANewerFileWithItsDateAndNothingForAnOlderOrMissingOne) {
  const std::string list = R"([{"EventType": 1, "NameEvent": "pfh_a"}])";
  good.Put("ops_events/config.json", list);
  good.Put("ops_events/pfh/pfh_a/banner_pfh_a.top_banner_gp", "zip bytes");
  const DateTime served = *DateTime::Parse(kServerDate);

  // The earliest possible date stands for having no copy, so whatever is served is newer.
  const TextReceiveContainer text = Await(service.GetText("ops_events/config.json", DateTime::Min()));
  EXPECT_EQ(text.Data, list);
  EXPECT_EQ(text.DateTime, served);
  EXPECT_FALSE(Await(service.GetText("ops_events/config.json", served + TimeSpan::FromDays(1))).Data)
      << "not newer than the copy";

  const BytesReceiveContainer bytes =
      Await(service.GetBytes("ops_events/pfh/pfh_a/banner_pfh_a.top_banner_gp", DateTime::Min()));
  ASSERT_TRUE(bytes.Data);
  EXPECT_EQ(std::string(bytes.Data->begin(), bytes.Data->end()), "zip bytes");
  // A missing file is answered with empty Data, not an exception, which Await would have thrown
  // on.
  EXPECT_FALSE(Await(service.GetBytes("ops_events/pfh/pfh_a/missing.balance_gp", DateTime::Min())).Data);
}

// The connector serves a second request for a file under way with the first one's answer: both wait for it.
TEST_F(ServerInteractionServiceTest, TwoRequestsForOneFileAtOnceBothGetItsText) {
  const std::string list = R"([{"EventType": 1, "NameEvent": "pfh_a"}])";
  good.Put("ops_events/config.json", list);
  std::vector<TextReceiveContainer> answers;
  for (int i = 0; i < 2; ++i) {
    // The lambda captures nothing and takes the request and the output as parameters: those are
    // kept in the coroutine's frame, while captures would be gone with the temporary lambda at its
    // first suspension.
    Routine::Start(Owner::Forever(), [](Task<TextReceiveContainer> request, auto* out) -> Task<> {
      out->push_back(co_await std::move(request));
    }(service.GetText("ops_events/config.json", DateTime::Min()), &answers));
  }
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  for (const TextReceiveContainer& answer : answers) EXPECT_EQ(answer.Data, list);
}

}  // namespace
}  // namespace dotloom
