#pragma once
// The demo host's settings: the product's name in the main dialog's caption and its three web
// addresses. Each has a compiled default that an environment variable of the same purpose replaces
// (an empty variable keeps the default).

#include <string>

namespace vistrel::host {

struct HostSettings {
    std::string productName;    // VISTREL_HOST_PRODUCT
    std::string homePage;       // VISTREL_HOST_HOME_URL: the product's web page (Online Demo)
    std::string sampleDocument; // VISTREL_HOST_SAMPLE_URL: an XML drawing on the demo server
    std::string uploadScript;   // VISTREL_HOST_UPLOAD_URL: the demo server's upload script
};

HostSettings LoadHostSettings();

} // namespace vistrel::host
