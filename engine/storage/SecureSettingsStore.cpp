/*
 * Keeps each setting as one sealed blob in the table secure_settings, beside the id of the key
 * that sealed it. Construction loads the key, moves rows with another key id to
 * secure_settings_set_aside, then brings back set-aside rows that open under the loaded key. Typed
 * getters go through read() and setters through write(), which do the opening and sealing and turn
 * a DatabaseError into a log line and an empty or false result. Without a key both stop before
 * touching the database, while hasKey and deleteKey still work.
 */
#include "engine/storage/SecureSettingsStore.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/InQuotes.h"
#include "engine/storage/SettingSeal.h"
#include "engine/storage/Transaction.h"

namespace kv {
namespace {

// Each text completes the log sentence that read() begins with the setting's name.
const char* explain(SealProblem problem) {
  switch (problem) {
    case SealProblem::Damaged:
      return "does not open (tampered, damaged or sealed under another key)";
    case SealProblem::OtherKey:
      return "holds a value sealed for another setting";
    case SealProblem::Malformed:
      return "holds a value that does not fit its type";
  }
  return "cannot be read";
}

}  // namespace

SecureSettingsStore::SecureSettingsStore(Database& database, const std::filesystem::path& keyFile)
    : database_(database), key_(SealingKey::loadOrCreate(keyFile)) {
  if (key_) {
    // This order matters: the restore skips settings that still have a row in secure_settings. If
    // a setting was saved under key B while its copy under key A lay aside, putting A back first
    // moves B's row out, and only then can A's copy return.
    setAsideValuesOfOtherKeys(keyFile);
    restoreValuesOfThisKey(keyFile);
  } else {
    log::error("Secure settings have no usable key at " + keyFile.string() +
               "; this session reads their defaults and saves none");
  }
}

// A key file that was lost, replaced or regenerated leaves values this key can never open.
// Overwriting them later would destroy them for good, so they go to a table of their own.
void SecureSettingsStore::setAsideValuesOfOtherKeys(const std::filesystem::path& keyFile) {
  try {
    // Counted before any transaction: a database that cannot be written is still read.
    Statement count = database_.prepare("SELECT count(*) FROM secure_settings WHERE key_id <> ?1");
    count.bindBlob(1, key_->id());
    count.step();
    const std::int64_t strangers = count.columnInt(0);
    if (strangers == 0) return;
    Transaction transaction(database_);

    // Copy and removal use the same condition inside one transaction, so the rows removed are the
    // rows copied.
    Statement copy = database_.prepare(
        "INSERT INTO secure_settings_set_aside (key, key_id, sealed, set_aside_at)"
        " SELECT key, key_id, sealed, strftime('%Y-%m-%dT%H:%M:%SZ', 'now')"
        " FROM secure_settings WHERE key_id <> ?1");
    copy.bindBlob(1, key_->id());
    copy.run();
    Statement removal = database_.prepare("DELETE FROM secure_settings WHERE key_id <> ?1");
    removal.bindBlob(1, key_->id());
    removal.run();
    transaction.commit();
    log::error("Secure settings: " + std::to_string(strangers) +
               " values were sealed under another key than the one in " + keyFile.string() +
               "; kept them in table secure_settings_set_aside of " + database_.describe() +
               ", they read as defaults");
  } catch (const DatabaseError& error) {
    // The key stays loaded after this failure. Rows of other keys remain in place, fail
    // authentication in read() and give defaults.
    log::error(std::string("Secure settings cannot check which key sealed them: ") + error.what());
  }
}

// A key file put back after it was lost or replaced brings back what it sealed: the values set
// aside under it return, unless the setting has been saved again since. The newest set-aside
// copy that opens wins; one that does not open stays where it is.
void SecureSettingsStore::restoreValuesOfThisKey(const std::filesystem::path& keyFile) {
  try {
    struct Candidate {
      std::int64_t row;
      std::string key;
      std::vector<std::uint8_t> sealed;
    };
    // Rows are collected before anything is written, so the query does not walk a table that is
    // being changed, and a start with nothing to restore opens no transaction.
    std::vector<Candidate> restorable;
    Statement query = database_.prepare(
        "SELECT rowid, key, sealed FROM secure_settings_set_aside WHERE key_id = ?1"
        " AND key NOT IN (SELECT key FROM secure_settings) ORDER BY rowid DESC");
    query.bindBlob(1, key_->id());
    std::set<std::string, std::less<>> keys;
    while (query.step()) {
      Candidate candidate{query.columnInt(0), query.columnText(1), query.columnBlob(2)};
      // Rows arrive newest first, and `keys` holds the settings already served. With copies in
      // rows 9 (damaged), 7 and 4 of one setting, 9 is skipped without being noted, 7 is taken,
      // and 4 is skipped because its setting is now in the set; 9 and 4 stay in the table.
      if (keys.count(candidate.key) || !std::holds_alternative<SettingValue>(
                                           openSetting(*key_, candidate.key, candidate.sealed))) {
        continue;
      }
      // Must come before the move below, which takes the key text out of `candidate`.
      keys.insert(candidate.key);
      restorable.push_back(std::move(candidate));
    }
    if (restorable.empty()) return;

    Transaction transaction(database_);
    Statement restore =
        database_.prepare("INSERT INTO secure_settings (key, key_id, sealed) VALUES (?1, ?2, ?3)");
    Statement removal = database_.prepare("DELETE FROM secure_settings_set_aside WHERE rowid = ?1");
    for (const Candidate& candidate : restorable) {
      // SQLite does not accept new bindings on a statement that has run until it is reset.
      restore.reset();
      restore.bindText(1, candidate.key).bindBlob(2, key_->id()).bindBlob(3, candidate.sealed);
      restore.run();
      removal.reset();
      // Deletes by row rather than by setting key, so older or damaged copies of the same setting
      // are kept.
      removal.bindInt(1, candidate.row);
      removal.run();
    }
    const std::size_t restored = restorable.size();
    transaction.commit();
    log::error("Secure settings: restored " + std::to_string(restored) +
               " values sealed under the key in " + keyFile.string() +
               " from table secure_settings_set_aside of " + database_.describe());
  } catch (const DatabaseError& error) {
    log::error(std::string("Secure settings cannot restore the values of their key: ") +
               error.what());
  }
}

// A value that does not open reads as the default; saving over it would destroy what may still
// be recovered (a restored key file, a repaired byte), so it is kept aside first.
void SecureSettingsStore::setAsideIfUnreadable(std::string_view key) {
  // Needs a loaded key and runs inside write()'s transaction. A DatabaseError is not caught here:
  // it ends the save in write() before the old value is overwritten.
  Statement query = database_.prepare("SELECT key_id, sealed FROM secure_settings WHERE key = ?1");
  query.bindText(1, key);
  if (!query.step()) return;
  const std::vector<std::uint8_t> sealed = query.columnBlob(1);
  // Any value that opens counts as readable, whatever its type, so saving an int over a string
  // keeps no copy of the string.
  if (std::holds_alternative<SettingValue>(openSetting(*key_, key, sealed))) return;
  Statement copy = database_.prepare(
      "INSERT INTO secure_settings_set_aside (key, key_id, sealed, set_aside_at)"
      " VALUES (?1, ?2, ?3, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))");
  // Stores the row's own key id, not the current one, because restoreValuesOfThisKey finds copies
  // by the key that sealed them. The query must still stand on its row when column 0 is read.
  copy.bindText(1, key).bindBlob(2, query.columnBlob(0)).bindBlob(3, sealed);
  copy.run();
  // The text is built now and owned by the callback, since `key` is only a view and may not
  // outlive this call. Logging waits for the commit because until then the copy is not final.
  database_.whenCommitted([this, message = "Secure setting " + inQuotes(key) +
                                           " did not open; kept it in table"
                                           " secure_settings_set_aside of " +
                                           database_.describe() + " before saving its new value"] {
    log::error(message);
  });
}

int SecureSettingsStore::getInt(std::string_view key, int defaultValue) const {
  return valueOr(read(key), defaultValue);
}

float SecureSettingsStore::getFloat(std::string_view key, float defaultValue) const {
  // Types are not converted: a setting saved with setInt as 3 gives the default here, without a
  // log line.
  return valueOr(read(key), defaultValue);
}

std::string SecureSettingsStore::getString(std::string_view key,
                                           std::string_view defaultValue) const {
  // The default becomes a std::string so that valueOr looks for the string alternative of
  // SettingValue.
  return valueOr(read(key), std::string(defaultValue));
}

bool SecureSettingsStore::getBool(std::string_view key, bool defaultValue) const {
  return valueOr(read(key), defaultValue);
}

bool SecureSettingsStore::setInt(std::string_view key, int value) {
  // The argument's C++ type selects the SettingValue alternative, and with it the type tag that is
  // sealed beside the value.
  return write(key, value);
}

bool SecureSettingsStore::setFloat(std::string_view key, float value) {
  return write(key, value);
}

bool SecureSettingsStore::setString(std::string_view key, std::string_view value) {
  return write(key, std::string(value));
}

bool SecureSettingsStore::setBool(std::string_view key, bool value) {
  return write(key, value);
}

// Tests only for a row and does not open it, so this can be true for a value that find() cannot
// return.
bool SecureSettingsStore::hasKey(std::string_view key) const {
  try {
    Statement query = database_.prepare("SELECT 1 FROM secure_settings WHERE key = ?1");
    query.bindText(1, key);
    return query.step();
  } catch (const DatabaseError& error) {
    log::error("Secure settings: cannot look up " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

// True also when there was no such setting, since deleting no rows is not an error. Copies in
// secure_settings_set_aside are left alone.
bool SecureSettingsStore::deleteKey(std::string_view key) {
  try {
    Transaction transaction(database_);
    Statement removal = database_.prepare("DELETE FROM secure_settings WHERE key = ?1");
    removal.bindText(1, key);
    removal.run();
    transaction.commit();
    return true;
  } catch (const DatabaseError& error) {
    log::error("Secure settings: cannot delete " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

std::optional<SettingValue> SecureSettingsStore::read(std::string_view key) const {
  // No log line here, because the constructor has already reported the absent key. Callers get the
  // same empty result for no key, no row, a value that does not open and a database error.
  if (!key_) return std::nullopt;
  try {
    Statement query = database_.prepare("SELECT sealed FROM secure_settings WHERE key = ?1");
    query.bindText(1, key);
    if (!query.step()) return std::nullopt;
    const std::vector<std::uint8_t> sealed = query.columnBlob(0);
    auto opened = openSetting(*key_, key, sealed);
    if (const auto* problem = std::get_if<SealProblem>(&opened)) {
      log::error("Secure setting " + inQuotes(key) + " " + explain(*problem) +
                 "; reading its default");
      return std::nullopt;
    }
    return std::get<SettingValue>(std::move(opened));
  } catch (const DatabaseError& error) {
    log::error("Secure settings: cannot read " + inQuotes(key) + ": " + error.what());
    return std::nullopt;
  }
}

bool SecureSettingsStore::write(std::string_view key, const SettingValue& value) {
  if (!key_) {
    log::error("Secure settings: cannot save " + inQuotes(key) + " without a key");
    return false;
  }
  try {
    Transaction transaction(database_);
    // Must run before the upsert, which replaces the only stored copy of the old blob. Sharing the
    // transaction makes the copy and the new value take effect together.
    setAsideIfUnreadable(key);
    // The key id is updated along with the blob; a stale id would make the next start treat the
    // new value as foreign and set it aside.
    Statement upsert = database_.prepare(
        "INSERT INTO secure_settings (key, key_id, sealed) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET key_id = excluded.key_id, sealed = excluded.sealed");
    upsert.bindText(1, key).bindBlob(2, key_->id()).bindBlob(3, sealSetting(*key_, key, value));
    upsert.run();
    transaction.commit();
    return true;
  } catch (const DatabaseError& error) {
    log::error("Secure settings: cannot save " + inQuotes(key) + ": " + error.what());
    return false;
  }
}

}  // namespace kv
