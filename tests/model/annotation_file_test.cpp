/*
 * Checks the text form of map annotations in both directions. annotationRecord turns one line,
 * circle or text into a comma-separated record, and parseAnnotations reads records back, dropping
 * the ones it cannot use. loadAnnotationList joins the two: it reads the file beside the game's
 * map and keeps the usable records in standard form in the game's annotationList. The last test
 * covers the ListReader quoting rules, in which a doubled quote stands for one quote inside an
 * item.
 */
#include "model/annotation_file.h"

#include <gtest/gtest.h>

#include "model/list_reader.h"
#include "support/fixtures.h"

namespace corvane::model {
namespace {

using testing::TempDir;

// Sets only what a line uses; radius, text and size keep their defaults, so that a parsed line can
// be compared with this one by ==.
Annotation line(int x1, int y1, int x2, int y2, int c) {
  Annotation a;
  a.kind = Annotation::Kind::Line;
  a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2, a.colour = c;
  return a;
}
Annotation circle(int x, int y, int r, int c) {
  Annotation a;
  a.kind = Annotation::Kind::Circle;
  a.x1 = x, a.y1 = y, a.radius = r, a.colour = c;
  return a;
}
Annotation text(int x, int y, std::string t, int size, int c) {
  Annotation a;
  a.kind = Annotation::Kind::Text;
  a.x1 = x, a.y1 = y, a.text = std::move(t), a.size = size, a.colour = c;
  return a;
}

TEST(Annotations, RecordsInTheStandardForm) {
  EXPECT_EQ(annotationRecord(line(1100, 1200, 1300, -4, 2)), "L,1100,1200,1300,-4,2\r\n");
  EXPECT_EQ(annotationRecord(circle(1500, 1750, 25, 7)), "C,1500,1750,25,7\r\n");
  EXPECT_EQ(annotationRecord(text(1000, 2000, "Home", 8, 1)), "T,1000,2000,Home,8,1\r\n");
}

// A comma, a quote or a blank at either end forces quotes, because the reader splits at commas and
// trims blanks around bare fields. A blank inside the text does not, and an empty text is written
// as an empty field.
TEST(Annotations, TextsThatWouldNotReadBackAreQuoted) {
  struct Case {
    const char* text;
    const char* field;
  };
  for (Case c : {Case{"Front line", "Front line"},
                 {"Here, there", "\"Here, there\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"\"", "\"\"\"\""},
                 {" padded ", "\" padded \""},
                 {"", ""}}) {
    Annotation a = text(1, 2, c.text, 12, 3);
    std::string record = annotationRecord(a);
    EXPECT_EQ(record, "T,1,2," + std::string(c.field) + ",12,3\r\n") << c.text;
    // Reading the record back is the real requirement; the exact spelling above only fixes how it
    // is met.
    auto back = parseAnnotations(record);
    ASSERT_EQ(back.size(), 1u) << c.text;
    EXPECT_EQ(back[0], a) << c.text;
  }
}

TEST(Annotations, ReadsWhatTheFileHolds) {
  struct Case {
    const char* what;
    const char* file;
    std::vector<Annotation> records;
  };
  // Records are runs of fields, not lines: a line end only separates fields, so one record may
  // span several lines. A field that is no kind letter is passed over until one is found, and the
  // lower-case "l" is none. A record with a bad number, an oversized one or a colour outside 1..7
  // is dropped whole, and reading goes on with the next.
  const std::vector<Case> cases = {
      {"one of each",
       "L,1,2,3,4,5\r\nC,6,7,8,2\r\nT,9,10,Hello,8,3\r\n",
       {line(1, 2, 3, 4, 5), circle(6, 7, 8, 2), text(9, 10, "Hello", 8, 3)}},
      {"LF and lone CR",
       "L,1,2,3,4,5\nC,6,7,8,2\rT,9,10,Hi,8,3",
       {line(1, 2, 3, 4, 5), circle(6, 7, 8, 2), text(9, 10, "Hi", 8, 3)}},
      {"quoted kinds and numbers", "\"L\",\"1\",2,\"3\",4,\"5\"\r\n", {line(1, 2, 3, 4, 5)}},
      {"spaces around fields", "  C , 6 ,7,  8 , 2  \r\n", {circle(6, 7, 8, 2)}},
      {"text keeps inner blanks", "T,1,2,  two  words ,8,1\r\n", {text(1, 2, "two  words", 8, 1)}},
      {"quoted text", "T,1,2,\"a, \"\"b\"\"\",8,1\r\n", {text(1, 2, "a, \"b\"", 8, 1)}},
      {"fields over several lines", "L\r\n1\r\n2,3\r\n4,5\r\n", {line(1, 2, 3, 4, 5)}},
      {"empty lines and stray fields",
       "\r\n\r\nxyz,L,1,2,3,4,5\r\n,\r\nl,9\r\nC,1,1,1,1\r\n",
       {line(1, 2, 3, 4, 5), circle(1, 1, 1, 1)}},
      {"numbers round half to even",
       "L,2.5,3.5,-2.5,1e1,2\r\nT,0,0,x,8.5,1\r\n",
       {line(2, 4, -2, 10, 2), text(0, 0, "x", 8, 1)}},
      {"colour outside 1..7", "L,1,2,3,4,0\r\nL,1,2,3,4,8\r\nC,1,2,3,7\r\n", {circle(1, 2, 3, 7)}},
      {"number that does not parse",
       "C,1,2,x,3\r\nC,1,2,3,\r\nT,1,2,t,big,1\r\nC,1,2,3,4\r\n",
       {circle(1, 2, 3, 4)}},
      {"number too large", "C,1,2,1e300,3\r\nT,1,2,t,40000,1\r\nC,5,5,5,5\r\n", {circle(5, 5, 5, 5)}},
      {"record cut off at the end", "C,1,2,3,4\r\nL,1,2,3\r\n", {circle(1, 2, 3, 4)}},
      {"unterminated quoted text", "T,1,2,\"open,8,1\r\n", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseAnnotations(c.file), c.records) << c.what;
}

TEST(Annotations, LoadingRewritesTheFileInTheStandardForm) {
  TempDir dir;
  Game g;
  // The path comes first, since the load looks for GAME.CVL beside the map.
  g.setMapPath(dir.file("GAME.MAP"));
  // Stale text, to show that a load replaces the list even when there is no file.
  g.annotationList = "left over\r\n";
  loadAnnotationList(g);
  EXPECT_EQ(g.annotationList, "");  // no file: an empty list

  // Mixes what the load must even out: a blank before 1000, 1500.4 that rounds to 1500, a bare LF,
  // and a last record without a line end. The circle's colour 9 is out of range, so that record
  // goes.
  dir.write("GAME.CVL", "L, 1000,2000,1500,1500.4,2\n\nC,\"1200\",1300,50,9\nT,1,2,\"Base, main\",10,4");
  loadAnnotationList(g);
  EXPECT_EQ(g.annotationList, "L,1000,2000,1500,1500,2\r\nT,1,2,\"Base, main\",10,4\r\n");
  // The list read back gives the same records.
  EXPECT_EQ(parseAnnotations(g.annotationList).size(), 2u);
}

TEST(ListReaderQuotes, DoubledQuotesOnlyWhenAsked) {
  const std::string text = "\"a\"\"b\",\"\",\"line\r\nbreak\",next\r\n";
  ListReader doubled(text, QuoteStyle::Doubled);
  std::vector<std::string> items;
  while (auto i = doubled.next()) items.push_back(i->text);
  EXPECT_EQ(items, (std::vector<std::string>{"a\"b", "", "line\r\nbreak", "next"}));

  // Without a style the reader does not join doubled quotes, so the same text gives "a" and not
  // a"b as its first item.
  ListReader plain(text);
  auto first = plain.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "a");  // the game's own rule: the first quote ends the item
  EXPECT_EQ(quotedDoubled("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(quotedDoubled("plain"), quoted("plain"));
}

}  // namespace
}  // namespace corvane::model
