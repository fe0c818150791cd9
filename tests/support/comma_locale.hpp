// A locale whose decimal separator is a comma, for tests that numbers never go through the
// host's locale: an installed one, or one made with localedef in a scratch folder.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.hpp"

namespace zoradid::testing {

// A locale with a decimal comma for the whole process, and the C locale back afterwards.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "German_Germany.1252", "German", "de-DE"}) {
            if (use(name)) return;
        }
#if !defined(_WIN32)
        // None installed: make one in the test's folder, if the system can.
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) return;
        const std::string made = folder_.file("de_DE.UTF-8");
        // Warnings give a status of 1 while the locale is still made.
        (void)std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str());
        if (!std::filesystem::exists(made)) return;
        ::setenv("LOCPATH", folder_.file("").c_str(), 1);
        made_ = true;
        use("de_DE.UTF-8");
#endif
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
#if !defined(_WIN32)
        if (made_) ::unsetenv("LOCPATH");
#endif
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    const std::optional<std::string>& name() const { return name_; }
    void enter() const { std::setlocale(LC_ALL, name_->c_str()); }

private:
    bool use(const char* candidate) {
        if (std::setlocale(LC_ALL, candidate) == nullptr) return false;
        const bool comma = std::localeconv()->decimal_point[0] == ',';
        std::setlocale(LC_ALL, "C");
        if (comma) name_ = candidate;
        return comma;
    }
    TempDir folder_;
    std::optional<std::string> name_;
    bool made_ = false;  // LOCPATH leads to the folder
};

}  // namespace zoradid::testing
