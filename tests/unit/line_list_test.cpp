// Line lists: cells and list operations, loading line files with each build's line rules, saving
// them with each build's line ends and limit, and the memory diagnostic of cellulecreer2.
#include <string>
#include <vector>

#include "line_list.h"
#include "test_helpers.h"

namespace trivelo {
namespace {

using test::kWindows;
using test::texts;
using Lines = std::vector<std::string>;

// Builds a list by appending one cell per string, in the order given, each with no second text and
// value 0.
LineList list_of(const Lines& lines) {
  LineList list;
  for (const std::string& l : lines) listeajouter(list, cellulecreer2(l, std::nullopt, 0));
  return list;
}

// A new cell keeps its three fields and has no successor. An empty list counts 0, and reading
// position 1 of it gives the empty string rather than failing.
TEST(LineList, CellAndAppend) {
  CellPtr c = cellulecreer2(std::string("texte"), std::string("second"), 42);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text, "texte");
  EXPECT_EQ(c->text2, "second");
  EXPECT_EQ(c->value, 42);
  EXPECT_EQ(c->next, nullptr);

  LineList list;
  EXPECT_EQ(listecompter(list), 0u);
  EXPECT_EQ(listelire(list, 1), "");

  // Onto the empty list the cell becomes the list.
  cellule* first_cell = c.get();
  // Moving c in leaves c empty, so the raw pointer taken beforehand is what identifies the head
  // afterwards.
  listeajouter(list, std::move(c));
  EXPECT_EQ(list.first(), first_cell);

  listeajouter(list, cellulecreer2(std::string("b"), std::nullopt, 0));
  listeajouter(list, cellulecreer2(std::string("c"), std::nullopt, 0));
  ASSERT_EQ(listecompter(list), 3u);
  // listeajouter returns the same list it was given and adds at the tail, so the head stays the
  // first cell however many are appended.
  LineList& result = listeajouter(list, cellulecreer2(std::string("d"), std::nullopt, 0));
  EXPECT_EQ(&result, &list);
  EXPECT_EQ(list.first(), first_cell);
  EXPECT_EQ(listecompter(list), 4u);

  // An absent cell leaves the list as it was.
  listeajouter(list, CellPtr());
  EXPECT_EQ(listecompter(list), 4u);

  // A cell brings the chain hanging from it.
  LineList other = list_of({"e", "f"});
  // release() hands over the head of a two-cell chain, and appending it brings both cells, so the
  // count goes from 4 to 6.
  listeajouter(list, CellPtr(other.release()));
  EXPECT_EQ(texts(list), (Lines{"texte", "b", "c", "d", "e", "f"}));

  // Positions are 1-based. Position 0, and any position past the count up to the largest 32-bit
  // value, reads as "". With six cells, 6 gives "f" and 7 gives "".
  EXPECT_EQ(listelire(list, 0), "");
  EXPECT_EQ(listelire(list, 1), "texte");
  EXPECT_EQ(listelire(list, 6), "f");
  EXPECT_EQ(listelire(list, 7), "");
  EXPECT_EQ(listelire(list, 0xFFFFFFFFu), "");

  // listeliberer empties the list in place, and the same LineList object then reports empty with a
  // count of 0.
  listeliberer(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(listecompter(list), 0u);
}

TEST(LineList, CellWithoutTextReadsEmpty) {
  LineList list;
  // A cell with neither text still counts as a line, and reading it gives the same "" as an
  // out-of-range position.
  listeajouter(list, cellulecreer2(std::nullopt, std::nullopt, 0));
  EXPECT_EQ(listecompter(list), 1u);
  EXPECT_EQ(listelire(list, 1), "");
}

TEST(LineList, AppenderKeepsTheOrder) {
  LineList list = list_of({"a"});
  // The appender continues after the list's current last cell, and an absent cell is skipped
  // without breaking the order. Starting from an empty list, the first append becomes the head.
  ListAppender appender(list);
  appender.append(cellulecreer2(std::string("b"), std::nullopt, 0));
  appender.append(CellPtr());
  appender.append(cellulecreer2(std::string("c"), std::nullopt, 0));
  EXPECT_EQ(texts(list), (Lines{"a", "b", "c"}));

  LineList empty;
  ListAppender from_empty(empty);
  from_empty.append(cellulecreer2(std::string("x"), std::nullopt, 0));
  from_empty.append(cellulecreer2(std::string("y"), std::nullopt, 0));
  EXPECT_EQ(texts(empty), (Lines{"x", "y"}));
}

TEST(LineList, LongListFreedWithoutRecursion) {
  LineList list;
  ListAppender appender(list);
  // When the list leaves scope, destroying these 200000 cells must not recurse once per cell, or
  // the stack could run out.
  for (int i = 0; i < 200000; ++i) appender.append(cellulecreer2(std::string("l"), std::nullopt, 0));
  EXPECT_EQ(listecompter(list), 200000u);
}

// Sets g_cells_before_failure back to -1 before the base teardown, so a failure count set by one
// test never reaches later tests.
class OutOfMemory : public test::TempFolderTest {
 protected:
  void TearDown() override {
    g_cells_before_failure = -1;
    TempFolderTest::TearDown();
  }
};

TEST_F(OutOfMemory, AbsentCellAndDiagnostic) {
  const std::string diagnostic = kWindows ? "" : "[cellulecreer2] allocation de m\xe9moire impossible.\n";

  // With a count of 0, the very next cellulecreer2 fails. It returns an empty CellPtr and prints
  // the diagnostic on the Amiga-family builds, but nothing on Windows.
  g_cells_before_failure = 0;
  CellPtr c;
  EXPECT_EQ(test::output_of([&] { c = cellulecreer2(std::string("x"), std::nullopt, 0); }), diagnostic);
  EXPECT_FALSE(c);

  // While loading, the line whose cell cannot be made is dropped and the others are kept.
  test::write_file("trois.txt", "un\ndeux\ntrois\n");
  // With 2, the cells for "un" and "deux" are made and the third fails. Loading goes on without
  // that line, so two texts remain and the diagnostic appears once.
  g_cells_before_failure = 2;
  LineList list;
  EXPECT_EQ(test::output_of([&] { list = listecharger("trois.txt"); }), diagnostic);
  EXPECT_EQ(texts(list), (Lines{"un", "deux"}));
}

struct LoadCase {
  const char* name;
  std::string bytes;
  Lines windows;
  Lines amiga;
};

class Loading : public test::TempFolderTest {};

// Both builds drop trailing blanks and keep leading ones, and neither adds an empty line after a
// final line end. Only Windows ends a line at a lone CR. The Amiga-family read splits the
// 2500-byte line into pieces of 1023, 1023 and 454 bytes (1023 + 1023 + 454 = 2500), while the
// 1022-byte line fits whole.
TEST_F(Loading, SystemLineRules) {
  const std::string long_line(2500, 'x');
  const std::string almost(1022, 'y');
  const LoadCase cases[] = {
      {"fichier vide", "", {}, {}},
      {"ligne vide au milieu, sans fin de ligne", "a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
      {"blancs de fin retires", "abc   \r\n", {"abc"}, {"abc"}},
      {"ligne de blancs", "   \t\n", {""}, {""}},
      {"blancs de tete gardes", "  x\n", {"  x"}, {"  x"}},
      {"CR LF", "l1\r\nl2\r\n", {"l1", "l2"}, {"l1", "l2"}},
      {"CR seuls", "l1\rl2\rl3\r", {"l1", "l2", "l3"}, {"l1\rl2\rl3"}},
      {"CR CR", "a\r\rb", {"a", "", "b"}, {"a\r\rb"}},
      {"pas de ligne vide apres la derniere fin", "a\n", {"a"}, {"a"}},
      {"une fin de ligne seule", "\n", {""}, {""}},
      {"octets hauts gardes", "x\xa0\n\xe9t\xe9\n", {"x\xa0", "\xe9t\xe9"}, {"x\xa0", "\xe9t\xe9"}},
      {"2500 octets", long_line + "\n", {long_line}, {long_line.substr(0, 1023), long_line.substr(0, 1023), long_line.substr(0, 454)}},
      {"1022 octets", almost + "\n" + "z", {almost, "z"}, {almost, "z"}},
  };
  // Each case rewrites the same file, and the open flag must be set even when the file is empty.
  for (const LoadCase& c : cases) {
    test::write_file("lignes.txt", c.bytes);
    bool opened = false;
    const LineList list = listecharger("lignes.txt", &opened);
    EXPECT_TRUE(opened) << c.name;
    EXPECT_EQ(texts(list), kWindows ? c.windows : c.amiga) << c.name;
  }
}

// A missing file clears the open flag and gives the empty list, with no output on either build.
TEST_F(Loading, MissingFileGivesTheEmptyList) {
  bool opened = true;
  LineList list;
  EXPECT_EQ(test::output_of([&] { list = listecharger("absent.txt", &opened); }), "");
  EXPECT_FALSE(opened);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(listecompter(list), 0u);
  EXPECT_EQ(listelire(list, 1), "");
}

class Saving : public test::TempFolderTest {};

// The cell without text is saved as an empty line. Windows ends lines with CR LF and the Amiga
// family with LF. Reading the file back gives the same five lines on either build, so the two
// rules agree.
TEST_F(Saving, SystemLineEndsAndReadingBack) {
  LineList list = list_of({"a", "", "  b", "\xe9t\xe9"});
  listeajouter(list, cellulecreer2(std::nullopt, std::nullopt, 0));
  EXPECT_TRUE(listesauver3("sortie.txt", list));
  EXPECT_EQ(test::read_file("sortie.txt"), kWindows ? "a\r\n\r\n  b\r\n\xe9t\xe9\r\n\r\n" : "a\n\n  b\n\xe9t\xe9\n\n");
  EXPECT_EQ(listecompter(list), 5u);  // saving leaves the list as it was

  const LineList reread = listecharger("sortie.txt");
  EXPECT_EQ(texts(reread), (Lines{"a", "", "  b", "\xe9t\xe9", ""}));
}

// Saving truncates, so the longer old content leaves no tail. An empty list still leaves the file
// in place with zero bytes.
TEST_F(Saving, ReplacesAllTheOldContent) {
  test::write_file("sortie.txt", "une\nancienne\nversion bien plus longue\n");
  EXPECT_TRUE(listesauver3("sortie.txt", list_of({"x"})));
  EXPECT_EQ(test::read_file("sortie.txt"), kWindows ? "x\r\n" : "x\n");

  EXPECT_TRUE(listesauver3("sortie.txt", LineList()));
  EXPECT_TRUE(std::filesystem::exists("sortie.txt"));
  EXPECT_EQ(test::read_file("sortie.txt"), "");
}

// The limit is 1024 bytes. On the Amiga family a 1025-byte line is skipped and quoted between
// asterisks, the other lines are still written, and the result is false. Windows writes every line
// and reports success. Either way the list is unchanged.
TEST_F(Saving, LineLengthLimit) {
  const std::string limit(1024, 'L');
  const std::string too_long(1025, 'T');
  const LineList list = list_of({"premiere", too_long, "troisieme", limit});
  std::string out;
  bool complete = false;
  out = test::output_of([&] { complete = listesauver3("sortie.txt", list); });
  if constexpr (kWindows) {
    EXPECT_TRUE(complete);
    EXPECT_EQ(out, "");
    EXPECT_EQ(test::read_file("sortie.txt"), "premiere\r\n" + too_long + "\r\ntroisieme\r\n" + limit + "\r\n");
  } else {
    EXPECT_FALSE(complete);
    EXPECT_EQ(out, "[listesauver3] ligne trop longue (max: 1024) *" + too_long + "*\n");
    EXPECT_EQ(test::read_file("sortie.txt"), "premiere\ntroisieme\n" + limit + "\n");
  }
  EXPECT_EQ(listecompter(list), 4u);
}

// When the folder is missing the save fails silently, the folder is not created and the list keeps
// its lines.
TEST_F(Saving, MissingFolderWritesNothingAndSaysNothing) {
  const LineList list = list_of({"a", "b"});
  bool complete = true;
  EXPECT_EQ(test::output_of([&] { complete = listesauver3("absent/sortie.txt", list); }), "");
  EXPECT_FALSE(complete);
  EXPECT_FALSE(std::filesystem::exists("absent"));
  EXPECT_EQ(texts(list), (Lines{"a", "b"}));
}

}  // namespace
}  // namespace trivelo
