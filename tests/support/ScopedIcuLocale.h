#pragma once

#include <unicode/locid.h>

#include <stdexcept>

namespace qivra::testing {

// Makes `name` ICU's default locale until the object goes, so tests of
// locale-sensitive rules do not depend on the machine's settings.
class ScopedIcuLocale {
public:
    explicit ScopedIcuLocale(const char* name) : previous_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
        if (U_FAILURE(status)) throw std::runtime_error("cannot set the ICU locale");
    }
    ~ScopedIcuLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous_, status);
    }
    ScopedIcuLocale(const ScopedIcuLocale&) = delete;
    ScopedIcuLocale& operator=(const ScopedIcuLocale&) = delete;

private:
    icu::Locale previous_;
};

}  // namespace qivra::testing
