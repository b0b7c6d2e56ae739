#include "engine/storage/SecureSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/InQuotes.h"
#include "engine/storage/SettingSeal.h"
#include "engine/storage/Transaction.h"

namespace kv {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS secure_settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " key_id BLOB NOT NULL,"
    " sealed BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS secure_settings_set_aside ("
    " key TEXT NOT NULL,"
    " key_id BLOB NOT NULL,"
    " sealed BLOB NOT NULL,"
    " set_aside_at TEXT NOT NULL)";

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
  createTables();
  if (key_) {
    setAsideValuesOfOtherKeys(keyFile);
  } else {
    log::error("Secure settings have no usable key at " + keyFile.string() +
               "; this session reads their defaults and saves none");
  }
}

void SecureSettingsStore::createTables() {
  try {
    database_.execute(kSchema);
  } catch (const DatabaseError& error) {
    log::error(std::string("Secure settings cannot create their tables: ") + error.what());
  }
}

// A key file that was lost, replaced or regenerated leaves values this key can never open.
// Overwriting them later would destroy them for good, so they go to a table of their own.
void SecureSettingsStore::setAsideValuesOfOtherKeys(const std::filesystem::path& keyFile) {
  try {
    Transaction transaction(database_);
    Statement count = database_.prepare("SELECT count(*) FROM secure_settings WHERE key_id <> ?1");
    count.bindBlob(1, key_->id());
    count.step();
    const std::int64_t strangers = count.columnInt(0);
    if (strangers == 0) return;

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
    log::error(std::string("Secure settings cannot check which key sealed them: ") + error.what());
  }
}

int SecureSettingsStore::getInt(std::string_view key, int defaultValue) const {
  return valueOr(read(key), defaultValue);
}

float SecureSettingsStore::getFloat(std::string_view key, float defaultValue) const {
  return valueOr(read(key), defaultValue);
}

std::string SecureSettingsStore::getString(std::string_view key,
                                           std::string_view defaultValue) const {
  return valueOr(read(key), std::string(defaultValue));
}

bool SecureSettingsStore::getBool(std::string_view key, bool defaultValue) const {
  return valueOr(read(key), defaultValue);
}

bool SecureSettingsStore::setInt(std::string_view key, int value) {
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
