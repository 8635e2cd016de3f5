/*
 * Pins down which texts ReadTolerantJson accepts, which it refuses, and how the value it returns
 * is read. The result is tested first, then walked by name with operator[] and by position through
 * Items, and AsText gives the text at the end. A name that is not there yields a null value, so
 * lookups can be chained without a check at each step.
 */
#include "support/TolerantJson.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

// The list answer's shape: strings for numbers, a paging block with the escape
// strict parsers refuse, URL-encoded titles left as they are.
TEST(TolerantJson, ReadsTheListAnswerWithItsInvalidEscape) {
  // The text also opens with a UTF-8 byte order mark, which must be skipped.
  const auto value = ReadTolerantJson(
      "\xEF\xBB\xBF{ \"resultCode\" : \"S\", \"postList\" : [ {\"logNo\":\"223100\",\"title\":\"A+%26+B\","
      "\"openType\":\"2\"}, {\"logNo\":\"223099\"} ],\r\n\"countPerPage\":\"30\",\"totalCount\":\"61\","
      "\"pagingHtml\":\"<div class=\\'blog2_paginate\\'><a href=\\\"#\\\">2<\\/a></div>\"}");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["resultCode"].AsText(), "S");
  ASSERT_EQ((*value)["postList"].Items.size(), 2u);
  EXPECT_EQ((*value)["postList"].Items[0]["title"].AsText(), "A+%26+B");
  EXPECT_EQ((*value)["postList"].Items[1]["logNo"].AsText(), "223099");
  EXPECT_EQ((*value)["totalCount"].AsText(), "61");
  EXPECT_EQ((*value)["pagingHtml"].AsText(), "<div class='blog2_paginate'><a href=\"#\">2</a></div>");
  EXPECT_TRUE((*value)["missing"].IsNull());
  // Asking an array for a name gives null too, not an error.
  EXPECT_TRUE((*value)["postList"]["notAnObject"].IsNull());
}

TEST(TolerantJson, ValuesOfEveryKind) {
  const auto value = ReadTolerantJson(
      R"({"n":-12.5e3,"t":true,"f":false,"z":null,"u":"\uD55C\u00e9\ud83d\ude00","lone":"\ud800x","ctl":"a\tb\n",)"
      R"("nested":{"list":[1,[2,{}],[]]},"dup":1,"dup":2})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["n"].Kind, TJsonValue::TKind::Number);
  // A number keeps its spelling; nothing is converted or rounded.
  EXPECT_EQ((*value)["n"].AsText(), "-12.5e3");
  EXPECT_TRUE((*value)["t"].IsTrue());
  EXPECT_FALSE((*value)["f"].IsTrue());
  EXPECT_EQ((*value)["f"].AsText(), "false");
  EXPECT_TRUE((*value)["z"].IsNull());
  // Has tells a member that is present but null from a missing one; IsNull is true for both.
  EXPECT_TRUE(value->Has("z"));
  EXPECT_EQ((*value)["z"].AsText(), "");
  EXPECT_EQ((*value)["u"].AsText(), "한é😀");
  // Half a surrogate pair has no character of its own, so it becomes U+FFFD and the x after it
  // survives.
  EXPECT_EQ((*value)["lone"].AsText(), "\xEF\xBF\xBDx");
  EXPECT_EQ((*value)["ctl"].AsText(), "a\tb\n");
  EXPECT_EQ((*value)["nested"]["list"].Items[1].Items[0].AsText(), "2");
  EXPECT_EQ((*value)["dup"].AsText(), "1");  // the first of a repeated name
}

TEST(TolerantJson, TrueTextsAsTheSitesWriteThem) {
  // Only the literal true and the strings "true" and "Y" count; the number 1 and "yes" do not.
  const std::pair<const char*, bool> cases[] = {{"true", true},    {"\"true\"", true}, {"\"Y\"", true},
                                                {"\"N\"", false},  {"false", false},   {"null", false},
                                                {"1", false},      {"\"yes\"", false}};
  for (const auto& [text, want] : cases) {
    const auto value = ReadTolerantJson(text);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(value->IsTrue(), want) << text;
  }
}

TEST(TolerantJson, RefusesWhatIsNotOneValue) {
  const char* cases[] = {"",          "   ",         "{",        "{\"a\":1",        "{\"a\" 1}", "[1,]x",
                         "[1 2]",     "\"open",      "\"a\\",    "{a:1}",           "tru",       "-",
                         "{} {}",     "\"\\u12G4\"", "<html>",   "{\"a\":1,}",      "01x"};
  for (const char* text : cases) EXPECT_FALSE(ReadTolerantJson(text)) << text;
}

TEST(TolerantJson, DeepNestingIsRefusedNotFollowed) {
  // The brackets balance, so depth is the only ground for refusal.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(ReadTolerantJson(deep));
  const std::string fine = std::string(50, '[') + std::string(50, ']');
  EXPECT_TRUE(ReadTolerantJson(fine));
}

}  // namespace
}  // namespace tavrin
