#include "settings/capital_form.h"

#include "platform/platform.h"

namespace orv {

CapitalForm::CapitalForm() {
  for (int c = 0; c < 256; ++c) {
    upper_[c] = platform::UpperCase(static_cast<unsigned char>(c));
    if (c < 128 && upper_[c] != (c >= 'a' && c <= 'z' ? c - 32 : c)) plainAscii_ = false;
  }
}

// Built on first use, after start-up has read the user's settings.
const CapitalForm& CapitalForm::Platform() {
  static const CapitalForm form;
  return form;
}

}  // namespace orv
