/*
 * Checks that a login is refused before it reaches the plugin when the player is uninitialised or
 * age restricted, and otherwise ends with the result or error the native side delivers.
 */
#include "game/sdk/fb_login.h"

#include <gmock/gmock.h>

#include "sdk_fixture.h"

namespace dotloom {
namespace {

class FbLoginTest : public SdkTest {
 protected:
  FbLoginTest() {
    Answer(FbLoginAndroidInternal::_AndroidFbClass, "FacebookLoginInit", [](const std::string&) {});
    Answer(FbLoginAndroidInternal::_AndroidFbClass, "Facebook_Login", [] {});
    // The plugin claims a logged-in player throughout, so a false from IsLoggedIn comes from the
    // game's own checks.
    Answer(FbLoginAndroidInternal::_AndroidFbClass, "Facebook_IsLoggedIn", [] { return true; });
  }
  // The answer a login gets, as "type code message name".
  static std::string Answered(FbLogin& login) {
    // Remains if the callback does not run.
    std::string answer = "none";
    login.Login([&](FacebookResultType type, const FbLoginError& error, const FbUserData& user) {
      answer = std::to_string(static_cast<int>(type)) + " " + std::to_string(error.Code) + " " + error.Message + " " +
               user.name;
    });
    // Sent after a refusal too, where it must not replace the answer already given.
    Deliver("Facebook_LoginFinished", R"({"id":"7","name":"Ada"})");
    return answer;
  }
};

TEST_F(FbLoginTest, RefusesAnAgeRestrictedOrUninitialisedPlayerAndElseAnswersFromThePlugin) {
  FbLogin idle;
  // Type 1, code -1, the message, then an empty name, which leaves the space at the end.
  EXPECT_EQ(Answered(idle), "1 -1 not initialized ");
  EXPECT_FALSE(idle.IsLoggedIn());

  FbLogin restricted;
  restricted.Initialize(true);
  EXPECT_EQ(Answered(restricted), "1 -2 age gate ");
  EXPECT_FALSE(restricted.IsLoggedIn());

  FbLoginAndroid login;
  login.Initialize(false);
  // Success has an empty message, hence the two spaces before the name.
  EXPECT_EQ(Answered(login), "0 0  Ada");
  EXPECT_TRUE(login.IsLoggedIn());
  // Three logins were tried, but the two refused ones did not reach the plugin.
  EXPECT_EQ(CountCalls("FacebookLoginPlugin.Facebook_Login"), 1);
}

TEST_F(FbLoginTest, AFailureCarriesTheNativeCodeAndText) {
  FbLogin login;
  login.Initialize(false);
  FbLoginError failure;
  login.Login([&](FacebookResultType type, const FbLoginError& error, const FbUserData&) { failure = error; });
  Deliver("Facebook_LoginFailed", R"({"error":"no account","code":4})");
  EXPECT_EQ(failure.Code, 4);
  EXPECT_EQ(failure.Message, "no account");
}

}  // namespace
}  // namespace dotloom
