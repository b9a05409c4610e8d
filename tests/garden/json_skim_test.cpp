// The quick first pass over stored JSON: it must accept exactly what the JSON reader accepts (the
// reader is the judge in these tables), and its cuts must leave JSON with the same first entries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "garden/json_skim.h"

namespace sproutle::garden {
namespace {

TEST(JsonSkim, AcceptsExactlyWhatTheReaderAccepts) {
  const std::string cases[] = {
      // numbers: grammar, and overflow to infinity at the largest double
      "0", "-0", "01", "1.", ".5", "-", "+1", "0e0", "1e", "1E+2", "1e-400", "1e309", "-1e309", "[1e400]",
      "1.7976931348623157e308", "1.7976931348623158e308", "1.79769313486231581e308", "1.7976931348623159e308",
      std::string(400, '9'), "-" + std::string(400, '9'), std::string(400, '9') + ".5",
      "0." + std::string(400, '9') + "e308", "123456789012345678901234567890",
      // structure
      "", "  ", "[1]x", "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{1:2}", "[1}", "{\"a\":[}]", "[[[[]]]]",
      std::string(100000, '[') + std::string(100000, ']'), std::string(100000, '[') + std::string(99999, ']'),
      "tru", "nulll", "true false", "{\"a\":{}}",
      // the byte order mark, only whole and only first
      "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", " \xEF\xBB\xBF[1]",
      // texts: escapes, surrogates, control bytes, UTF-8 edges
      R"("\u00e9\ud83d\ude00\/\b\f\n\r\t\"\\")", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\x")",
      R"("\u12")", R"("\u0000")", "\"a\tb\"", "\"\x7F\"", "\"\xC3\xA9\"", "\"\xC0\xAF\"", "\"\xC3\"",
      "\"\xE0\x9F\xBF\"", "\"\xE0\xA0\x80\"", "\"\xED\xA0\x80\"", "\"\xEF\xBF\xBF\"", "\"\xF0\x8F\xBF\xBF\"",
      "\"\xF0\x90\x80\x80\"", "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\x80\"",
      "\"abc",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(skimJson(text, 2, 8).valid, nlohmann::json::accept(text)) << text.substr(0, 60);
  }
}

TEST(JsonSkim, EveryByteAtEveryPlaceOfATextIsJudgedAsTheReaderJudgesIt) {
  for (int byte = 1; byte < 256; ++byte) {
    for (std::size_t place = 0; place < 20; ++place) {
      std::string text = "[\"abcdefghijklmnopqrst\"]";
      text[2 + place] = static_cast<char>(byte);
      EXPECT_EQ(skimJson(text, 2, 8).valid, nlohmann::json::accept(text)) << byte << " at " << place;
    }
  }
}

TEST(JsonSkim, CutsLongListsAndTextsOutsideWhatIsAlreadyCut) {
  struct Case {
    const char* text;
    std::size_t keptEntries;
    const char* cut;  // nullptr: nothing cut
  };
  const Case cases[] = {
      {R"([1,2,[3,4,5],"abcdefghij",{"k":[7,8,9]}])", 2, "[1,2]"},
      {R"([[1,2,3] , [4,5,6] ,7])", 2, "[[1,2] , [4,5] ]"},
      {R"({"long key here":[1,2,3],"b":"\u00e9\u00e9\u00e9\u00e9\u00e9"})", 2, R"({"xxxxxxxxx":[1,2],"b":"xxxxxxxxx"})"},
      {R"(["12345678","\u00e9\u00e9\u00e9\u00e9"])", 2, nullptr},  // each reads as 8 bytes
      {R"([[1],[]])", 0, "[]"},
      {R"({"a":[ 1 , 2 ]})", 1, R"({"a":[ 1 ]})"},
      {R"([1,2])", 2, nullptr},
  };
  for (const Case& c : cases) {
    const SkimmedJson skimmed = skimJson(c.text, c.keptEntries, 8);
    ASSERT_TRUE(skimmed.valid) << c.text;
    EXPECT_EQ(skimmed.wasCut, c.cut != nullptr) << c.text;
    if (c.cut) {
      EXPECT_EQ(skimmed.cutText, c.cut) << c.text;
    }
    EXPECT_EQ(skimmed.text(c.text), c.cut ? c.cut : c.text);
  }
  // More kept entries than the pass counts: lists are left whole rather than cut short.
  std::string longList = "[0";
  for (int i = 1; i < 300; ++i) longList += "," + std::to_string(i);
  longList += "]";
  EXPECT_FALSE(skimJson(longList, 260, 8).wasCut);
}

TEST(JsonSkim, InvalidJsonInsideWhatWouldBeCutStillFails) {
  for (const char* text : {R"([1,2,3,[4,}])", R"([1,2,"a\qb"])", "[1,2,\"\xFF\"]", "[1,2,1e999]", R"(["ab","cdefghijk\u"])"}) {
    EXPECT_FALSE(skimJson(text, 2, 8).valid) << text;
  }
}

}  // namespace
}  // namespace sproutle::garden
