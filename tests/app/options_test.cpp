/*
 * Checks how the environment and the command line become Options: variables give the defaults,
 * arguments replace them, and a faulty argument raises an error that names it. Parse reads the
 * environment afresh on each call, so a test can change variables between calls.
 */
#include "app/options.h"

#include <gmock/gmock.h>

namespace dotloom {
namespace {

Options Parse(const std::vector<const char*>& arguments) { return ParseOptions({"dotloom"}, arguments).value(); }

TEST(OptionsTest, DefaultsComeFromTheEnvironment) {
  setenv("HOME", "/home/ada", true);
  // A relative data folder is ignored in favour of .local/share under HOME, and the C locale
  // becomes en-US.
  setenv("XDG_DATA_HOME", "relative/so/ignored", true);
  setenv("LC_ALL", "C.UTF-8", true);
  EXPECT_EQ(Parse({}).application.dataFolder, "/home/ada/.local/share/dotloom");
  EXPECT_EQ(Parse({}).application.locale, "en-US");

  setenv("XDG_DATA_HOME", "/data", true);
  // The encoding is cut off and the underscore becomes a hyphen.
  setenv("LC_ALL", "pt_BR.UTF-8", true);
  EXPECT_EQ(Parse({}).application.cloudFolder, "/data/dotloom/cloud");
  EXPECT_EQ(Parse({}).application.locale, "pt-BR");
}

TEST(OptionsTest, ReadsWhatIsGiven) {
  const Options options = Parse({"--data-dir", "here", "--size=600x800", "--locale", "zh-Hans", "--offline",
                                 "zeraduv://a?b=c", "--content-host", "https://example.org/art"});
  EXPECT_EQ(options.application.dataFolder, std::filesystem::current_path() / "here");
  EXPECT_EQ(options.window.size, Vec2i(600, 800));
  EXPECT_EQ(options.application.locale, "zh-Hans");
  EXPECT_EQ(options.application.launchLink, "zeraduv://a?b=c");
  EXPECT_EQ(options.application.contentHost, "https://example.org/art");
  EXPECT_TRUE(options.offline);
}

TEST(OptionsTest, NamesTheArgumentThatIsWrong) {
  // The first word of each case must appear in the message. The width in the third size is too
  // large for a 32-bit int.
  const std::vector<const char*> cases[] = {
      {"--size", "600"},
      {"--size", "10x10"},
      {"--size", "99999999999x1"},
      {"--locale", "../etc"},
      {"--device", "/no/file"},
      {"--device", "/proc/version"},
      {"--data-dir", ""},
      {"--content-host", "file:///etc"},
      {"--cloud-dir"},
      {"not-a-link"},
  };
  for (const auto& arguments : cases) {
    EXPECT_THAT([&] { Parse(arguments); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(arguments[0])));
  }
}

}  // namespace
}  // namespace dotloom
