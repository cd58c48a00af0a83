#pragma once
// What the About dialog says: the product's name and version, its release date, the address of its
// web page and the support mail address. Each has a compiled default that an environment variable
// of the same purpose replaces (an empty variable keeps the default).

#include <string>

namespace vistrel {

struct AboutSettings {
    std::string productLine; // VISTREL_ABOUT_PRODUCT: the product's name and version
    std::string releaseDate; // VISTREL_ABOUT_RELEASE_DATE
    std::string homePage;    // VISTREL_ABOUT_HOME_URL: the product's web page
    std::string supportMail; // VISTREL_ABOUT_SUPPORT_MAIL: an address, with or without "mailto:"
};

AboutSettings LoadAboutSettings();

// The support address as a link ("mailto:" and the address) and as shown (the address alone).
std::string MailLink(const std::string& address);
std::string MailShown(const std::string& address);

} // namespace vistrel
