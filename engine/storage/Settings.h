#pragma once

#include "engine/storage/SettingsAccess.h"

namespace kv {

class SettingsStore;

// The plain settings store of the current player data: music, graphics, whether the guide was
// seen.
class Settings : public SettingsAccess<SettingsStore> {};

}  // namespace kv
