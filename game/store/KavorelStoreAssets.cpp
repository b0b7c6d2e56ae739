/*
 * Answers catalogue queries from the constant tables in the header, copying pointers into a fresh
 * vector for each list. Find and GetGoods both walk the category lists, so they see a good only if
 * a category holds it. The four template getters take another route: templatesOf asks the current
 * resources for one folder's scene objects and does not consult the tables.
 */
#include "game/store/KavorelStoreAssets.h"

#include "engine/assets/Resources.h"

namespace game {
namespace {

constexpr int kCatalogueVersion = 28;

std::vector<kv::SceneObject*> templatesOf(std::string_view folder) {
  std::vector<kv::SceneObject*> templates;
  kv::Resources::current().loadAllTemplates(folder, templates);
  return templates;
}

}  // namespace

int KavorelStoreAssets::GetVersion() {
  return kCatalogueVersion;
}

std::vector<const StoreItem*> KavorelStoreAssets::GetCurrencies() {
  return {kCurrencies.begin(), kCurrencies.end()};
}

std::vector<const StoreItem*> KavorelStoreAssets::GetGoods() {
  std::vector<const StoreItem*> goods;
  for (const StoreCategory* category : kCategories) {
    goods.insert(goods.end(), category->goods.begin(), category->goods.end());
  }
  return goods;
}

std::vector<const StoreCategory*> KavorelStoreAssets::GetCategories() {
  return {kCategories.begin(), kCategories.end()};
}

// Ids must match exactly and the first match wins, currencies before goods, so an id used twice
// would hide the later record.
const StoreItem* KavorelStoreAssets::Find(std::string_view itemId) {
  for (const StoreItem* currency : kCurrencies) {
    if (currency->itemId == itemId) return currency;
  }
  for (const StoreCategory* category : kCategories) {
    for (const StoreItem* good : category->goods) {
      if (good->itemId == itemId) return good;
    }
  }
  return nullptr;
}

std::vector<kv::SceneObject*> KavorelStoreAssets::GetSpaceships() {
  return templatesOf(kSpaceshipsFolder);
}

std::vector<kv::SceneObject*> KavorelStoreAssets::GetEngines() {
  return templatesOf(kEnginesFolder);
}

std::vector<kv::SceneObject*> KavorelStoreAssets::GetPrimaryWeapons() {
  return templatesOf(kPrimaryWeaponsFolder);
}

std::vector<kv::SceneObject*> KavorelStoreAssets::GetSecondaryWeapons() {
  return templatesOf(kSecondaryWeaponsFolder);
}

}  // namespace game
