#include "engine/services/SocialProfiles.h"

namespace kv {
namespace {

SocialProfiles*& installed() {
  static SocialProfiles* profiles = nullptr;
  return profiles;
}

}  // namespace

std::string_view socialProviderName(SocialProvider provider) {
  switch (provider) {
    case SocialProvider::Twitter:
      return "Twitter";
    case SocialProvider::Facebook:
      return "Facebook";
    case SocialProvider::Google:
      return "Google";
  }
  return "";
}

SocialProfiles& SocialProfiles::current() {
  static OfflineSocialProfiles offline;
  SocialProfiles* profiles = installed();
  return profiles ? *profiles : offline;
}

void SocialProfiles::setCurrent(SocialProfiles* profiles) {
  installed() = profiles;
}

}  // namespace kv
