/*
 * Ties one level of the database's transaction nesting to a C++ scope.
 */
#include "engine/storage/Transaction.h"

#include "engine/storage/Database.h"

namespace kv {

Transaction::Transaction(Database& database) : database_(database) {
  database_.beginLevel();
}

Transaction::~Transaction() {
  if (open_) database_.abandonLevel();
}

void Transaction::commit() {
  database_.commitLevel();
  // Cleared only after commitLevel() returns: if that throws, the destructor still abandons the
  // level.
  open_ = false;
}

}  // namespace kv
