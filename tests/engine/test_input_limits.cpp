// Bounds on documents read from outside: hostile nesting and size are refused while parsing,
// and the settings that read such documents survive them.
#include "engine/InputLimits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Settings.h"

using engine::InputLimits::JsonFault;
using engine::InputLimits::ParseJson;

namespace {

// Puts depth opening marks before depth closing ones, so Nested(3) gives "[[[]]]" and the argument
// is exactly the nesting depth.
std::string Nested(size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

// Gives {"a":{"a":1}} for a depth of 2. The innermost key needs some value to be valid JSON, and
// the scalar 1 supplies it without adding a level.
std::string NestedObjects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(InputLimitsJson, DepthSizeAndSyntaxAreJudgedWhileParsing) {
  // The boundary texts are built from the constant, so they stay at the limit and one past it if
  // the limit changes.
  const size_t limit = engine::InputLimits::kMaxJsonDepth;
  struct Case {
    const char* name;
    std::string text;
    JsonFault fault;
  };
  // The unterminated text is malformed as well as deep, yet must be reported as TooDeep: the depth
  // has to be judged before the end of the text is reached. The oversized text is a valid string
  // of kMaxJsonBytes + 2 bytes counting its quotes, so size is the one ground for refusing it.
  const Case cases[] = {
      {"arrays at the limit", Nested(limit), JsonFault::None},
      {"objects at the limit", NestedObjects(limit), JsonFault::None},
      {"arrays one past the limit", Nested(limit + 1), JsonFault::TooDeep},
      {"objects one past the limit", NestedObjects(limit + 1), JsonFault::TooDeep},
      {"arrays 200,000 deep", Nested(200000), JsonFault::TooDeep},
      {"objects 200,000 deep", NestedObjects(200000), JsonFault::TooDeep},
      {"deep but unterminated", std::string(200000, '['), JsonFault::TooDeep},
      {"deep inside a wide object", "{\"ok\":1,\"x\":" + Nested(100000) + "}", JsonFault::TooDeep},
      {"over the size bound", "\"" + std::string(engine::InputLimits::kMaxJsonBytes, 'x') + "\"", JsonFault::TooLarge},
      {"malformed", "{\"a\":", JsonFault::Malformed},
      {"not UTF-8", "\"\xff\"", JsonFault::Malformed},
      {"plain scalar", "42", JsonFault::None},
  };
  for (const Case& c : cases) {
    // Starts as a fault so that an accepted document has to set None itself; a call that left the
    // variable alone would fail the accepted cases.
    JsonFault fault = JsonFault::Malformed;
    auto parsed = ParseJson(c.text, &fault);
    EXPECT_EQ(fault, c.fault) << c.name;
    EXPECT_EQ(parsed.has_value(), c.fault == JsonFault::None) << c.name;
    auto ordered = ParseJson<nlohmann::ordered_json>(c.text, &fault);
    EXPECT_EQ(fault, c.fault) << c.name << " (ordered)";
  }
}

TEST(InputLimitsJson, AcceptedDocumentsKeepTheirContent) {
  auto parsed = ParseJson(R"({"a":[1,{"b":"c"}],"d":null})");
  ASSERT_TRUE(parsed);
  // The library's own parse is the yardstick: the limits must not drop or change nested values,
  // nor the null.
  EXPECT_EQ(*parsed, nlohmann::json::parse(R"({"a":[1,{"b":"c"}],"d":null})"));
}

class InputLimitsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    // Tests within one process reuse the name, which is why TearDown removes it.
    m_Dir = std::filesystem::temp_directory_path() / ("zq-limits-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out. Binary mode keeps the byte count exact.
    std::ofstream(m_Dir / name, std::ios::binary) << text;
    return m_Dir / name;
  }
  std::filesystem::path m_Dir;
};

TEST_F(InputLimitsFile, ReadsUpToTheBoundAndRefusesMore) {
  struct Case {
    size_t bytes;
    size_t bound;
    bool read;
  };
  // The bound is inclusive: 10 bytes of 10 are read, 11 are refused. An empty file is a successful
  // read of an empty string.
  for (const Case& c : {Case{0, 10, true}, Case{10, 10, true}, Case{11, 10, false}, Case{200000, 100000, false},
                        Case{200000, 200000, true}}) {
    const auto file = Write("f", std::string(c.bytes, 'z'));
    std::string why;
    auto text = engine::InputLimits::ReadFile(file, c.bound, &why);
    ASSERT_EQ(text.has_value(), c.read) << c.bytes << " of " << c.bound;
    if (text) EXPECT_EQ(text->size(), c.bytes);
    else EXPECT_NE(why.find("larger than"), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(engine::InputLimits::ReadFile(m_Dir / "missing", 10, &why));
  EXPECT_EQ(why, "cannot be read");
}

// A settings file or variable nested far past the bound is refused at start-up; the rest of
// the settings still answer.
TEST_F(InputLimitsFile, DeepSettingsFileAndVariableAreRefusedWithoutHarm) {
  const auto file = Write("deep.json", "{\"deep\":" + Nested(100000) + ",\"kept\":1}");
  setenv("ZQ_SETTINGS", file.c_str(), 1);
  setenv("ZQ_SETTING_deep_value", Nested(100000).c_str(), 1);
  // This text is not valid JSON, yet it is expected back as a plain string; being too deep is what
  // gets the other variable refused.
  setenv("ZQ_SETTING_plain_value", "some text", 1);
  engine::Settings::Reload();
  EXPECT_FALSE(engine::Settings::Has("deep"));
  EXPECT_FALSE(engine::Settings::Has("kept"));  // the whole file is refused, not half of it
  EXPECT_FALSE(engine::Settings::Has("deep_value"));
  EXPECT_EQ(engine::Settings::GetString("plain_value"), "some text");
  EXPECT_TRUE(engine::Settings::Has("remote_config_url"));  // the packaged settings stand
  // The environment belongs to the whole process, so the variables are removed and the settings
  // loaded again before another test reads them.
  unsetenv("ZQ_SETTINGS");
  unsetenv("ZQ_SETTING_deep_value");
  unsetenv("ZQ_SETTING_plain_value");
  engine::Settings::Reload();
}

TEST(SettingsGetInt, OnlyWholeNumbersInRangeAreTaken) {
  struct Case {
    nlohmann::json value;
    int expected;
  };
  // The fallback is -9, a value no case stores, so it can only mean a refusal. 4294967303 is 2^32
  // + 7, and 2.0 is taken because it is whole while 2.5 is not rounded. The lowest int is written
  // as a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {7, 7},
      {-3, -3},
      {2147483647, 2147483647},
      {-2147483647 - 1, -2147483647 - 1},
      {2147483648LL, -9},
      {-2147483649LL, -9},
      {uint64_t{18446744073709551615ULL}, -9},
      {4294967303LL, -9},  // low 32 bits would read as 7
      {1e300, -9},
      {-1e300, -9},
      {2.0, 2},
      {2.5, -9},
      {"7", -9},
      {nullptr, -9},
  };
  for (const Case& c : cases) {
    engine::Settings::Override("zq_test_int", c.value);
    EXPECT_EQ(engine::Settings::GetInt("zq_test_int", -9), c.expected) << c.value.dump();
  }
  setenv("ZQ_SETTING_zq_test_int", "1e300", 1);
  EXPECT_EQ(engine::Settings::GetInt("zq_test_int", -9), -9);
  unsetenv("ZQ_SETTING_zq_test_int");
}

}  // namespace
