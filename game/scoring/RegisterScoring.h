#pragma once

namespace kv {
class TypeRegistry;
}

namespace game {

// Registers the behaviours of scoring: the head-up display, records and score texts, so that
// templates and scenes can name them.
void registerScoring(kv::TypeRegistry& registry);

}  // namespace game
