/*
 * Runs Database, Statement and Transaction on files in a scratch folder. The first tests cover
 * commits, rollbacks, nested transactions and bound text; the later ones open damaged or
 * unreachable files and check that a usable database comes back, with an error in the log. Small
 * helpers write and read a single notes table, so most checks compare lists of note texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/Transaction.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

// Directory order is unspecified, so callers may count the result or pick by name but not rely on
// positions.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

// Reads the first column of the first row as text, numbers included, so a count comes back as "0".
// A query without rows is recorded as a failure but does not stop the test.
std::string singleText(Database& database, const std::string& sql) {
  Statement query = database.prepare(sql);
  EXPECT_TRUE(query.step()) << sql;
  return query.columnText(0);
}

void createNotes(Database& database) {
  database.execute("CREATE TABLE notes (body TEXT)");
}

void addNote(Database& database, std::string_view body) {
  Statement insert = database.prepare("INSERT INTO notes (body) VALUES (?1)");
  insert.bindText(1, body);
  insert.run();
}

std::vector<std::string> notes(Database& database) {
  std::vector<std::string> bodies;
  // Ordering by rowid gives the notes back in the order they were added, which the list
  // comparisons depend on.
  Statement query = database.prepare("SELECT body FROM notes ORDER BY rowid");
  while (query.step()) bodies.push_back(query.columnText(0));
  return bodies;
}

class DatabaseTest : public ::testing::Test {
 protected:
  test::ScratchDirectory folder;
  // Built from folder, which therefore has to be declared above it.
  fs::path path = folder / "player.sqlite3";
};

TEST_F(DatabaseTest, KeepsCommittedDataAcrossReopenInWriteAheadMode) {
  {
    Database database = Database::open(path);
    createNotes(database);
    Transaction transaction(database);
    addNote(database, "kept");
    transaction.commit();
  }
  // The block above has closed the first connection, so what is read here comes from the files and
  // not from a shared session.
  Database reopened = Database::open(path);
  EXPECT_TRUE(reopened.persistent());
  EXPECT_EQ(singleText(reopened, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(notes(reopened), std::vector<std::string>{"kept"});
}

TEST_F(DatabaseTest, TransactionLeftWithoutCommitChangesNothing) {
  Database database = Database::open(path);
  createNotes(database);
  {
    Transaction transaction(database);
    addNote(database, "abandoned");
  }
  try {
    // The same rollback as above, but reached by stack unwinding: the exception destroys the
    // transaction before the handler runs.
    Transaction transaction(database);
    addNote(database, "interrupted");
    throw std::runtime_error("failure halfway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(database.inTransaction());
  EXPECT_TRUE(notes(database).empty());
}

// Several stores' writes made inside one transaction land together or not at all, and what is
// reported about them waits until they have landed.
TEST_F(DatabaseTest, TransactionsInsideATransactionLandWithItOrNotAtAll) {
  Database database = Database::open(path);
  createNotes(database);
  std::vector<std::string> reported;
  // Stands for one store's write: it opens its own transaction inside the caller's, and with
  // completes false it leaves that one uncommitted.
  auto writeInside = [&](std::string_view body, bool completes) {
    Transaction inner(database);
    addNote(database, body);
    // The text is copied into the callback because it may run long after this call, when the outer
    // transaction commits, and body is only a view.
    database.whenCommitted([&reported, text = std::string(body)] { reported.push_back(text); });
    if (completes) inner.commit();
  };
  {
    Transaction whole(database);
    writeInside("score", true);
    writeInside("coins", true);
    // Both inner transactions have committed by now, yet nothing may be reported until the outer
    // one does.
    EXPECT_TRUE(reported.empty());
    whole.commit();
  }
  EXPECT_EQ(notes(database), (std::vector<std::string>{"score", "coins"}));
  EXPECT_EQ(reported, (std::vector<std::string>{"score", "coins"}));

  reported.clear();
  {
    Transaction whole(database);
    writeInside("kills", true);
    // Leaving this inner transaction uncommitted spoils the whole, including "kills", which had
    // already completed. The notes and the reports must both end up as they were before this
    // block.
    writeInside("lost", false);
    // Once a part failed, nothing more joins the whole and it cannot commit.
    EXPECT_THROW(writeInside("late", true), DatabaseError);
    EXPECT_THROW(whole.commit(), DatabaseError);
  }
  EXPECT_FALSE(database.inTransaction());
  EXPECT_EQ(notes(database), (std::vector<std::string>{"score", "coins"}));
  EXPECT_TRUE(reported.empty());

  // Outside any transaction a report is made at once, and the next whole starts afresh.
  database.whenCommitted([&] { reported.push_back("now"); });
  // With no outer transaction, the same helper commits for real, so its report arrives at once and
  // the earlier failure has no effect on it.
  writeInside("alone", true);
  EXPECT_EQ(reported, (std::vector<std::string>{"now", "alone"}));
}

TEST_F(DatabaseTest, BoundTextIsStoredVerbatim) {
  Database database = Database::open(path);
  createNotes(database);
  // Covers an empty text, a quote that would end an SQL literal, a NUL byte and multi-byte UTF-8.
  // The NUL text needs its length of 10 (3 + 1 + 6), or the string would stop after "nul".
  const std::vector<std::string> bodies = {"", "'); DROP TABLE notes; --",
                                           std::string("nul\0inside", 10),
                                           "Überschall \xF0\x9F\x9A\x80"};
  for (const std::string& body : bodies) addNote(database, body);
  EXPECT_EQ(notes(database), bodies);
  // An empty text is a value, not SQL NULL.
  EXPECT_EQ(singleText(database, "SELECT count(*) FROM notes WHERE body IS NULL"), "0");
}

TEST_F(DatabaseTest, FailingStatementThrowsNamingTheFile) {
  Database database = Database::open(path);
  try {
    database.execute("INSERT INTO missing_table VALUES (1)");
    FAIL() << "expected a DatabaseError";
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
}

// Each damaged file must be kept byte for byte under a new name while a fresh database takes
// its place, and the player is told where it went.
struct Damage {
  // Doubles as the test name through the generator below, so it may hold only letters, digits and
  // underscores and must be unique.
  const char* name;
  void (*apply)(const fs::path& path);
};

// Lets GoogleTest print the name where it would otherwise dump the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

void fillWithGarbage(const fs::path& path) {
  writeFile(path, std::string(4096, '\x5a') + "definitely not a database");
}

// Damages the inside of a real database while leaving its header readable, so the file still looks
// like SQLite at first sight.
void damageAPage(const fs::path& path) {
  {
    Database database = Database::open(path);
    createNotes(database);
    Transaction transaction(database);
    for (int i = 0; i < 200; ++i) addNote(database, std::string(100, 'a' + i % 26));
    transaction.commit();
  }
  // Read only after the block has closed the database, since SQLite then moves the write-ahead log
  // into the main file.
  std::string bytes = readFile(path);
  // 200 notes of 100 bytes need at least 20000 bytes, well over 3 * 4096 = 12288. The check keeps
  // the replacement of bytes 8192 to 12287 inside the file.
  ASSERT_GT(bytes.size(), 3u * 4096u);
  bytes.replace(2 * 4096, 4096, std::string(4096, '\xff'));
  writeFile(path, bytes);
}

class DamagedDatabaseTest : public DatabaseTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabaseTest, IsMovedAsideAndReplacedByAFreshOne) {
  GetParam().apply(path);
  // Written after the damage is applied, because damageAPage opens and closes the database itself
  // and would not leave this companion alone.
  writeFile(fs::path(path.string() + "-wal"), "stale log");
  // Taken before the open below, which moves the file and puts a new one at the same path.
  const std::string damaged = readFile(path);

  test::LogCapture log;
  Database database = Database::open(path);

  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find(path.string()), std::string::npos) << log.errors()[0];
  EXPECT_EQ(log.errors()[0].find('\n'), std::string::npos) << log.errors()[0];
  // The database keeps its -wal (and -shm) companions under the same new name.
  const std::vector<fs::path> aside = filesStartingWith(folder.path(), "player.sqlite3.corrupt-");
  ASSERT_FALSE(aside.empty());
  // The companions' names are the database's new name plus a suffix, and a prefix sorts before
  // longer names, so the smallest entry is the database itself.
  const fs::path movedDatabase = *std::min_element(aside.begin(), aside.end());
  EXPECT_EQ(readFile(movedDatabase), damaged);
  EXPECT_EQ(readFile(fs::path(movedDatabase.string() + "-wal")), "stale log");
  EXPECT_NE(log.errors()[0].find(movedDatabase.string()), std::string::npos);

  EXPECT_TRUE(database.persistent());
  createNotes(database);
  addNote(database, "fresh start");
  EXPECT_EQ(notes(database), std::vector<std::string>{"fresh start"});
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseTest,
                         ::testing::Values(Damage{"Garbage", fillWithGarbage},
                                           Damage{"DamagedPage", damageAPage}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DatabaseTest, RepeatedDamageNeverOverwritesEarlierEvidence) {
  for (int round = 0; round < 3; ++round) {
    // Overwrites the fresh database the previous round left, so three files have to be moved aside
    // in quick succession, each under a name of its own.
    fillWithGarbage(path);
    test::LogCapture log;
    Database database = Database::open(path);
  }
  std::vector<fs::path> aside = filesStartingWith(folder.path(), "player.sqlite3.corrupt-");
  // Leaves the shared-memory companions out of the count, so that three rounds must give exactly
  // three files.
  std::erase_if(aside, [](const fs::path& file) { return file.string().ends_with("-shm"); });
  EXPECT_EQ(aside.size(), 3u);
}

TEST_F(DatabaseTest, UncreatableFileFallsBackToMemoryAndSaysSo) {
  // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
  const fs::path unreachable = folder / "no-such-folder" / "player.sqlite3";
  test::LogCapture log;
  Database database = Database::open(unreachable);

  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find(unreachable.string()), std::string::npos);
  EXPECT_FALSE(database.persistent());
  createNotes(database);
  addNote(database, "this session only");
  EXPECT_EQ(notes(database).size(), 1u);
}

}  // namespace
}  // namespace kv
