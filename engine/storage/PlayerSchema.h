#pragma once

#include <string>

struct sqlite3;

namespace kv {

// The tables of the player's database and how a database of an earlier build becomes one of
// this build. A database's `PRAGMA user_version` counts the migration steps applied to it;
// opening applies the missing ones in one transaction. The steps are listed in PlayerSchema.cpp:
// to change the schema, append one step there (and never edit or reorder a step that has
// shipped, since databases out there have run it already).
namespace playerSchema {

// The version this build writes: the number of steps.
int version();

// What migrating one connection found.
struct Outcome {
  enum class Kind {
    Current,  // at this build's version now (migrated when it was older)
    Newer,    // written by a later build; left as it is, and this build's tables are readable
    Foreign,  // holds tables of the game's names that this build cannot read or migrate
    Failed,   // SQLite refused (resultCode): a full disk, a lock, a damaged file
  };
  Kind kind = Kind::Current;
  int fileVersion = 0;
  int resultCode = 0;
  std::string reason;
};

// Brings the database of `handle` to this build's version.
Outcome migrate(sqlite3* handle);
// Whether this build can read the database of `handle` as it is, without writing to it: its
// version is known or newer and every table of this build is there with its columns.
Outcome inspect(sqlite3* handle);

}  // namespace playerSchema
}  // namespace kv
