#pragma once
// Switches the process to a language whose numbers use a decimal comma (German), as a phone set
// to German would be, and back to "C" when it dies. When the machine has no such locale it is
// compiled from the system's own locale sources into a temporary folder (nothing is downloaded);
// when that is impossible too, Active() is false and the test skips.
//
// A locale found through LOCPATH is set for the C library only (strtod, printf and the like):
// glibc's newlocale, which std::locale uses, leaks its search path then, and the sanitizer
// build would fail on that. The installed locale is set for both.

#include "tests/support/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>

namespace testsupport {

class CommaDecimalLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaDecimalLocale() {
        if (TrySet(true)) {
            active_ = true;
            return;
        }
        if (const TempDir* built = Built()) {
            setenv("LOCPATH", built->Str().c_str(), 1);
            usesLocPath_ = true;
            active_ = TrySet(false);
        }
    }
    ~CommaDecimalLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        if (usesLocPath_) unsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return active_; }

private:
    static bool TrySet(bool withCppLocale) {
        if (!std::setlocale(LC_ALL, kName)) return false;
        if (withCppLocale) {
            try {
                std::locale::global(std::locale(kName));
            } catch (...) {
                std::setlocale(LC_ALL, "C");
                return false;
            }
            std::setlocale(LC_ALL, kName);
        }
        if (std::localeconv()->decimal_point[0] == ',') return true;
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        return false;
    }

    // The locale compiled once per test run from /usr/share/i18n, or null.
    static const TempDir* Built() {
        static const std::unique_ptr<TempDir> dir = [] {
            namespace fs = std::filesystem;
            std::error_code ec;
            if (!fs::exists("/usr/bin/localedef", ec) || !fs::exists("/usr/share/i18n/locales/de_DE", ec) ||
                !fs::exists("/usr/share/i18n/charmaps/UTF-8.gz", ec))
                return std::unique_ptr<TempDir>();
            auto made = std::make_unique<TempDir>();
            const std::string target = (made->Path() / kName).string();
            const std::string command = "/usr/bin/localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
            [[maybe_unused]] const int rc = std::system(command.c_str());
            if (!fs::exists(made->Path() / kName / "LC_NUMERIC", ec)) return std::unique_ptr<TempDir>();
            return made;
        }();
        return dir.get();
    }

    bool active_ = false;
    bool usesLocPath_ = false;
};

}  // namespace testsupport
