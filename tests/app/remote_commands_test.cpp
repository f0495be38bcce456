#include "app/remote_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavorin {
namespace {

std::variant<RemoteCommand, RemoteUsageError> parse(std::vector<std::string> words) {
  return parseRemoteCommand(words);
}

TEST(RemoteCommandsTest, EveryCommandReadsItsArgumentsAndSurvivesTheTripThroughARequest) {
  struct Case {
    std::vector<std::string> words;
    RemoteVerb verb;
  };
  const Case cases[] = {
      {{"zone", "3"}, RemoteVerb::zone},
      {{"move", "left"}, RemoteVerb::move},
      {{"extend", "down"}, RemoteVerb::extend},
      {{"arrange"}, RemoteVerb::arrange},
      {{"layout", "next"}, RemoteVerb::layoutNext},
      {{"layout", "list"}, RemoteVerb::layoutList},
      {{"layout", "set", "Columns"}, RemoteVerb::layoutSet},
      {{"layout", "set", "--screen", "2", "Grid of four"}, RemoteVerb::layoutSet},
      {{"layouts", "export", "/tmp/a b.json"}, RemoteVerb::layoutsExport},
      {{"layouts", "import", "-leading dash.json"}, RemoteVerb::layoutsImport},
      {{"locate"}, RemoteVerb::locate},
      {{"preview", "/home/u/$(rm -rf ~)\nx"}, RemoteVerb::preview},
      {{"features"}, RemoteVerb::features},
      {{"feature", "smart-dock", "off"}, RemoteVerb::feature},
      {{"settings"}, RemoteVerb::settings},
      {{"settings", "permissions"}, RemoteVerb::settings},
      {{"quit"}, RemoteVerb::quit},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.words);
    ASSERT_TRUE(std::holds_alternative<RemoteCommand>(parsed)) << c.words[0];
    const auto& command = std::get<RemoteCommand>(parsed);
    EXPECT_EQ(command.verb, c.verb) << c.words[0];
    const auto decoded = decodeRemoteRequest(encodeRemoteRequest(command));
    ASSERT_TRUE(std::holds_alternative<RemoteCommand>(decoded)) << c.words[0];
    EXPECT_EQ(std::get<RemoteCommand>(decoded), command) << c.words[0];
  }
}

TEST(RemoteCommandsTest, ArgumentsAreReadAsTyped) {
  auto zone = std::get<RemoteCommand>(parse({"zone", "12"}));
  EXPECT_EQ(zone.zone, 12);
  auto set = std::get<RemoteCommand>(parse({"layout", "set", "Columns", "--screen", "2"}));
  EXPECT_EQ(set.argument, "Columns");
  EXPECT_EQ(set.screen, 2);
  auto feature = std::get<RemoteCommand>(parse({"feature", "pointer", "on"}));
  EXPECT_EQ(feature.feature, RemoteFeature::pointerLocator);
  EXPECT_TRUE(feature.on);
  // A feature's name opens its pane.
  EXPECT_EQ(std::get<RemoteCommand>(parse({"settings", "window-layout"})).argument, "tiling");
  auto hostile = std::get<RemoteCommand>(parse({"preview", "a\"b\n$(x) -c"}));
  EXPECT_EQ(hostile.argument, "a\"b\n$(x) -c");
}

TEST(RemoteCommandsTest, WrongWordsAreUsageErrorsThatSayWhatIsWrong) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"dance"},
      {"zone"},
      {"zone", "0"},
      {"zone", "x"},
      {"zone", "2", "3"},
      {"zone", "99999999999999999999"},
      {"move", "sideways"},
      {"extend"},
      {"layout"},
      {"layout", "set"},
      {"layout", "set", "A", "--screen"},
      {"layout", "set", "A", "--screen", "0"},
      {"layout", "set", "A", "B"},
      {"layouts", "export"},
      {"layouts", "delete", "x"},
      {"preview"},
      {"preview", ""},
      {"feature", "coffee", "on"},
      {"feature", "smart-dock", "maybe"},
      {"settings", "nowhere"},
      {"quit", "now"},
      std::vector<std::string>(17, "arrange"),
      {"preview", std::string(5000, 'a')},
  };
  for (const auto& words : wrong) {
    const auto parsed = parse(words);
    ASSERT_TRUE(std::holds_alternative<RemoteUsageError>(parsed))
        << (words.empty() ? "(none)" : words[0]);
    EXPECT_FALSE(std::get<RemoteUsageError>(parsed).message.empty());
  }
}

TEST(RemoteCommandsTest, MalformedRequestsAreRefusedWithoutCrashing) {
  const std::vector<std::string> requests = {
      "",
      "{",
      "[\"zone\",\"1\"]",
      "{\"command\":\"zone 1\"}",
      "{\"command\":[1,2]}",
      "{\"command\":[\"zone\",{\"a\":1}]}",
      "{\"other\":[\"quit\"]}",
      "{\"command\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
      "{\"command\":[\"preview\",\"" + std::string(70 * 1024, 'a') + "\"]}",
      "{\"command\":[\"preview\",\"\xff\xfe\"]}",
  };
  for (const auto& request : requests) {
    const auto decoded = decodeRemoteRequest(request);
    EXPECT_TRUE(std::holds_alternative<RemoteUsageError>(decoded)) << request.substr(0, 40);
  }
  EXPECT_FALSE(isRemoteRequest("reopen --open-settings"));
  EXPECT_TRUE(isRemoteRequest(encodeRemoteRequest(RemoteCommand{})));
}

TEST(RemoteCommandsTest, AnswersKeepTheirStatusMessageAndDataAndMapToExitCodes) {
  const RemoteAnswer answers[] = {
      RemoteAnswer::success("Arranged 3 windows.", {{"moved", 3}}),
      RemoteAnswer::failure("No window has the focus."),
      RemoteAnswer::usage("unknown command"),
  };
  const int exits[] = {0, 1, 2};
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    const auto line = encodeRemoteAnswer(answers[i]);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line, whatever the message holds
    const auto decoded = decodeRemoteAnswer(line);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->status, answers[i].status);
    EXPECT_EQ(decoded->message, answers[i].message);
    EXPECT_EQ(decoded->data, answers[i].data);
    EXPECT_EQ(decoded->exitCode(), exits[i]);
  }
  // Bytes that are not UTF-8 (a file name) still give a line of valid JSON.
  const auto odd = encodeRemoteAnswer(RemoteAnswer::failure("cannot read \xff.json\nsecond"));
  ASSERT_TRUE(decodeRemoteAnswer(odd));
  EXPECT_FALSE(decodeRemoteAnswer("ok"));
  EXPECT_FALSE(decodeRemoteAnswer("{\"status\":\"maybe\",\"message\":\"\"}"));
}

}  // namespace
}  // namespace tavorin
