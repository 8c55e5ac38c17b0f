#include "platform/number_locale.h"

namespace orv::platform {

// The decimal symbol is the region settings' own, whatever the
// environment says.
NumberLocale DescribeNumberLocale() {
  NumberLocale described;
  described.source = NumberLocale::RegionSettings;
  return described;
}

bool HasLocale(std::string_view) { return false; }

}  // namespace orv::platform
