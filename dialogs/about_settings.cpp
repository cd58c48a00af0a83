/*
 * Reads the About texts from the environment on each call and converts the support address between
 * its link and shown forms, both resting on one test for a leading scheme.
 */
#include "dialogs/about_settings.h"

#include <cstdlib>
#include <strings.h>

namespace vistrel {

namespace {

constexpr char kMailScheme[] = "mailto:";
constexpr size_t kMailSchemeLength = sizeof kMailScheme - 1;

std::string Setting(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    // getenv gives null for an unset name, so the pointer is tested before its first character.
    return v && *v ? std::string(v) : std::string(fallback);
}

bool HasMailScheme(const std::string& address)
{
    // Letter case is ignored: "MAILTO:x" passes through MailLink unchanged, and MailShown cuts it
    // to "x".
    return address.size() >= kMailSchemeLength && strncasecmp(address.c_str(), kMailScheme, kMailSchemeLength) == 0;
}

} // namespace

AboutSettings LoadAboutSettings()
{
    AboutSettings s;
    s.productLine = Setting("VISTREL_ABOUT_PRODUCT", "Vistrel Version 1.0");
    s.releaseDate = Setting("VISTREL_ABOUT_RELEASE_DATE", "2026-12-16");
    s.homePage = Setting("VISTREL_ABOUT_HOME_URL", "https://www.example.org/vistrel/");
    s.supportMail = Setting("VISTREL_ABOUT_SUPPORT_MAIL", "support@example.org");
    return s;
}

std::string MailLink(const std::string& address)
{
    return HasMailScheme(address) ? address : kMailScheme + address;
}

std::string MailShown(const std::string& address)
{
    return HasMailScheme(address) ? address.substr(kMailSchemeLength) : address;
}

} // namespace vistrel
