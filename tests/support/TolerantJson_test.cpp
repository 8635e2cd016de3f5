/*
 * Feeds literal JSON texts to ReadTolerantJson and walks the resulting TJsonValue tree by member
 * name and by element index. A refused text gives a result that tests false, so the tests assert
 * it before they dereference. Lookups that find nothing give a null value instead of failing,
 * which is what lets the tests chain brackets freely. The later tests cover the lifetime of parts
 * taken out of a value, the texts that count as true, malformed input and the nesting limit.
 */
#include "support/TolerantJson.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavrin {
namespace {

// The list answer's shape: strings for numbers, a paging block with the escape
// strict parsers refuse, URL-encoded titles left as they are.
TEST(TolerantJson, ReadsTheListAnswerWithItsInvalidEscape) {
  // The input also opens with a UTF-8 byte order mark and mixes spaces and CR LF between tokens,
  // none of which may stop the reader.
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
  // Asking an array for a member name gives null, just as a missing name in an object does.
  EXPECT_TRUE((*value)["postList"]["notAnObject"].IsNull());
}

TEST(TolerantJson, ValuesOfEveryKind) {
  const auto value = ReadTolerantJson(
      R"({"n":-12.5e3,"t":true,"f":false,"z":null,"u":"\uD55C\u00e9\ud83d\ude00","lone":"\ud800x","ctl":"a\tb\n",)"
      R"("nested":{"list":[1,[2,{}],[]]},"dup":1,"dup":2})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["n"].Kind, TJsonValue::TKind::Number);
  // A number keeps its spelling from the input: "-12.5e3" comes back as written, not as -12500.
  EXPECT_EQ((*value)["n"].AsText(), "-12.5e3");
  EXPECT_TRUE((*value)["t"].IsTrue());
  EXPECT_FALSE((*value)["f"].IsTrue());
  EXPECT_EQ((*value)["f"].AsText(), "false");
  EXPECT_TRUE((*value)["z"].IsNull());
  // Has tells a member that is present with the value null from one that is missing; IsNull is
  // true for both.
  EXPECT_TRUE(value->Has("z"));
  EXPECT_EQ((*value)["z"].AsText(), "");
  EXPECT_EQ((*value)["u"].AsText(), "한é😀");
  // A high surrogate without its partner becomes U+FFFD, and the "x" behind it must not be
  // swallowed.
  EXPECT_EQ((*value)["lone"].AsText(), "\xEF\xBF\xBDx");
  EXPECT_EQ((*value)["ctl"].AsText(), "a\tb\n");
  EXPECT_EQ((*value)["nested"]["list"].Items[1].Items[0].AsText(), "2");
  EXPECT_EQ((*value)["dup"].AsText(), "1");  // the first of a repeated name
}

// Elements and members are found past every nested value before them.
TEST(TolerantJson, ElementsAndMembersAreFoundPastNestedValues) {
  const auto value = ReadTolerantJson(
      R"([[1,[2,[3]]],{"a":{"a":[4],"b":5},"b":[{"a":6}],"a":7},"eight",[],{},true,null,-9])");
  ASSERT_TRUE(value);
  using K = TJsonValue::TKind;
  const std::vector<std::pair<K, std::string>> expected = {
      {K::Array, ""}, {K::Object, ""}, {K::String, "eight"}, {K::Array, ""},
      {K::Object, ""}, {K::Bool, "true"}, {K::Null, ""}, {K::Number, "-9"}};
  std::vector<std::pair<K, std::string>> walked;
  // Iterating and indexing are checked separately, here and in the loop below, since both must
  // step over the nested contents of earlier elements.
  for (const TJsonValue& item : value->Items) walked.emplace_back(item.Kind, item.AsText());
  EXPECT_EQ(walked, expected);
  ASSERT_EQ(value->Items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(value->Items[i].Kind, expected[i].first) << i;
  // The index is 8, one past the last element, and must give a null value rather than read out of
  // range.
  EXPECT_TRUE(value->Items[expected.size()].IsNull());

  const TJsonValue object = value->Items[1];
  // The names "a" and "b" occur at both levels. The inner "b" is 5 while the outer one is an
  // array, so a search that strayed out of or into a nested object would show here.
  EXPECT_EQ(object["a"]["b"].AsText(), "5");
  EXPECT_EQ(object["a"]["a"].Items[0].AsText(), "4");
  EXPECT_EQ(object["b"].Items[0]["a"].AsText(), "6");
  EXPECT_TRUE(object.Has("b"));
  EXPECT_FALSE(object.Has("5"));  // a value is no name
  EXPECT_TRUE(object["5"].IsNull());
  EXPECT_EQ(value->Items[0].Items[1].Items[1].Items[0].AsText(), "3");
  EXPECT_EQ(value->Items[0].Items.size(), 2u);
  EXPECT_TRUE(value->Items[3].Items.empty());
  EXPECT_FALSE(value->Items[4].Has("a"));
  // Only arrays have elements, only objects members.
  EXPECT_TRUE(object.Items.empty());
  EXPECT_TRUE(value->Items[0]["a"].IsNull());
  EXPECT_EQ(value->Items[2].TextView(), "eight");
  EXPECT_EQ(value->Items[0].TextView(), "");
}

// A part taken out of a value stays whole when the value itself is gone.
TEST(TolerantJson, APartOutlivesTheValueItCameFrom) {
  // Both are declared outside the block so that they are still alive when the parsed value is
  // destroyed at its end.
  TJsonValue list;
  TJsonValue title;
  {
    auto value = ReadTolerantJson(R"({"postList":[{"title":"first"},{"title":"second"}]})");
    ASSERT_TRUE(value);
    list = (*value)["postList"];
    title = list.Items[1]["title"];
  }
  EXPECT_EQ(title.AsText(), "second");
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_EQ(list.Items[0]["title"].AsText(), "first");
  EXPECT_TRUE(TJsonValue()["x"].IsNull());
  EXPECT_EQ(TJsonValue().AsText(), "");
  EXPECT_TRUE(TJsonValue().Items.empty());
}

// Besides the literal true, the strings "true" and "Y" count as true. The number 1 and the string
// "yes" do not.
TEST(TolerantJson, TrueTextsAsTheSitesWriteThem) {
  const std::pair<const char*, bool> cases[] = {{"true", true},    {"\"true\"", true}, {"\"Y\"", true},
                                                {"\"N\"", false},  {"false", false},   {"null", false},
                                                {"1", false},      {"\"yes\"", false}};
  for (const auto& [text, want] : cases) {
    const auto value = ReadTolerantJson(text);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(value->IsTrue(), want) << text;
  }
}

// Tolerance ends at the structure: a trailing comma in an object, an unquoted name, a second value
// after the first and an input of mere blanks are all refused.
TEST(TolerantJson, RefusesWhatIsNotOneValue) {
  const char* cases[] = {"",          "   ",         "{",        "{\"a\":1",        "{\"a\" 1}", "[1,]x",
                         "[1 2]",     "\"open",      "\"a\\",    "{a:1}",           "tru",       "-",
                         "{} {}",     "\"\\u12G4\"", "<html>",   "{\"a\":1,}",      "01x"};
  for (const char* text : cases) EXPECT_FALSE(ReadTolerantJson(text)) << text;
}

TEST(TolerantJson, DeepNestingIsRefusedNotFollowed) {
  // The limit lies somewhere between 50 and 100000 levels. The brackets are balanced, so depth is
  // the one reason to refuse this text; following it by recursion could exhaust the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(ReadTolerantJson(deep));
  const std::string fine = std::string(50, '[') + std::string(50, ']');
  EXPECT_TRUE(ReadTolerantJson(fine));
}

}  // namespace
}  // namespace tavrin
