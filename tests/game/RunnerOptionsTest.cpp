/*
 * Checks how RunnerOptions turns command-line words into options, and how it refuses bad ones with
 * an error text. Parse gives an empty result on failure and fills the error string; on success the
 * collected --set pairs wait in the options until ApplySettings writes them to a SettingsStore.
 * The last test feeds the parser from the option table behind the help, so the two cannot drift
 * apart unnoticed.
 */
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "game/runner/RunnerOptions.h"

namespace game {
namespace {

TEST(RunnerOptionsTest, ReadsTheGameOptions) {
  std::string error;
  const auto options = RunnerOptions::Parse(
      {"--headless", "--level", "3", "--set", "IsDoneTutorial=1", "--set", "MusicVolume=0.25",
       "--set", "Name=a=b", "--input", "in.txt", "--trace", "t.jsonl", "--autoplay", "--no-video", "--quality", "6",
       "--window", "1280x720", "--safe-area", "10,120,0,60", "--log-analytics"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->autoplay);
  EXPECT_TRUE(options->noVideo);
  // An empty argument list has to parse, as the result is read here without a check.
  EXPECT_FALSE(RunnerOptions::Parse({}, error)->noVideo) << "the bot takes videos by default";
  EXPECT_EQ(options->level, 3);
  EXPECT_EQ(options->inputScript, "in.txt");
  EXPECT_EQ(options->trace, "t.jsonl");
  EXPECT_EQ(options->scene, "Loading") << "the app opens on its loading scene";
  EXPECT_EQ(options->quality, 6);
  // -1 marks that no quality was given. It cannot be typed: the malformed list below has --quality
  // -1 refused.
  EXPECT_EQ(RunnerOptions::Parse({}, error)->quality, -1) << "the device check decides";
  EXPECT_EQ(options->windowWidth, 1280);
  EXPECT_EQ(options->windowHeight, 720);
  ASSERT_TRUE(options->safeArea);
  EXPECT_EQ(*options->safeArea, (std::array<int, 4>{10, 120, 0, 60}));
  EXPECT_FALSE(options->help);
  EXPECT_TRUE(options->logAnalytics);
  EXPECT_FALSE(RunnerOptions::Parse({}, error)->logAnalytics);

  // The store starts empty, so the values read back can only come from the --set pairs.
  engine::SettingsStore store;
  options->ApplySettings(store);
  EXPECT_EQ(store.GetInt("IsDoneTutorial"), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(store.GetString("Name"), "a=b") << "only the first = splits";
}

TEST(RunnerOptionsTest, SettingValuesTakeTheNarrowestType) {
  struct Case {
    const char* text;
    int index;  // 0 int, 1 float, 2 string
  };
  // A whole number that fits an int stays an int. 1e3 becomes a float because of how it is
  // written, 99999999999 because it is too large for a 32-bit int, and an empty value is a string.
  for (const Case& c : {Case{"K=12", 0}, Case{"K=-3", 0}, Case{"K=1.5", 1}, Case{"K=1e3", 1},
                        Case{"K=abc", 2}, Case{"K=", 2}, Case{"K=99999999999", 1}}) {
    const auto setting = RunnerOptions::ParseSetting(c.text);
    ASSERT_TRUE(setting) << c.text;
    EXPECT_EQ(setting->key, "K");
    EXPECT_EQ(static_cast<int>(setting->value.index()), c.index) << c.text;
  }
}

TEST(RunnerOptionsTest, RefusesMalformedOptions) {
  // The two escaped settings are not valid UTF-8: \xff never occurs in it, and \xc3 needs a
  // continuation byte after it. The window rows pin a lower-case x, two positive numbers and an
  // upper limit on size.
  const std::vector<std::vector<std::string>> bad = {
      {"--set", "=1"},    {"--set", "NoValue"}, {"--set"},  {"--level", "-1"},
      {"--level", "two"}, {"--trace"},          {"--bogus"},
      {"--data-dir", ""}, {"--input", ""},      {"--scene", ""},
      {"--set", "K=\xff"}, {"--set", "\xc3=1"}, {"--quality", "7"},
      {"--quality", "-1"}, {"--window"}, {"--window", "540"}, {"--window", "540x"},
      {"--window", "x960"}, {"--window", "0x960"}, {"--window", "540x-960"},
      {"--window", "99999x960"}, {"--window", "540X960"}, {"--safe-area"},
      {"--safe-area", "1,2,3"}, {"--safe-area", "1,2,3,4,5"}, {"--safe-area", "1,-2,3,4"},
      {"--safe-area", "1,,3,4"}, {"--safe-area", "a,b,c,d"}};
  for (const auto& args : bad) {
    // Declared afresh for each row, so a non-empty text must come from this very call.
    std::string error;
    EXPECT_FALSE(RunnerOptions::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// The help and the parser tell one story: every option the help lists is one the parser takes,
// with a value of the form the help names.
TEST(RunnerOptionsTest, EveryOptionTheHelpListsIsAccepted) {
  // Keyed by the value form the help prints. An option with a new form fails the test until a
  // sample is added here.
  const std::map<std::string, std::string> samples = {
      {"N", "3"},           {"S", "7"},         {"DIR", "/tmp/d"}, {"FILE", "f.txt"},
      {"NAME", "GamePlay"}, {"KEY=VALUE", "K=1"}, {"MS", "150"},   {"WxH", "1280x720"},
      {"L,T,R,B", "0,90,0,40"}};
  const std::string help = RunnerOptions::Help();
  for (const RunnerOptions::OptionHelp& o : RunnerOptions::Options()) {
    std::vector<std::string> args = {o.name};
    // An empty form means a bare switch, which is passed without a value.
    if (*o.value != '\0') {
      ASSERT_TRUE(samples.count(o.value)) << o.name << " takes an unknown kind of value";
      args.push_back(samples.at(o.value));
    }
    std::string error;
    EXPECT_TRUE(RunnerOptions::Parse(args, error)) << o.name << ": " << error;
    // The line break and indent before the name and the space after it make the whole name match,
    // not a part of a longer one.
    EXPECT_NE(help.find("\n  " + std::string(o.name) + " "), std::string::npos) << o.name;
  }
}

}  // namespace
}  // namespace game
