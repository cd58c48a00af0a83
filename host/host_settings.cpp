/*
 * Reads the environment afresh on each call and returns the settings by value, so a copy already
 * taken does not follow later changes.
 */
#include "host/host_settings.h"

#include <cstdlib>

namespace vistrel::host {

namespace {

std::string Setting(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    // The null test comes first because getenv returns null for an unset variable.
    return v && *v ? std::string(v) : std::string(fallback);
}

} // namespace

HostSettings LoadHostSettings()
{
    HostSettings s;
    s.productName = Setting("VISTREL_HOST_PRODUCT", "Vistrel");
    s.homePage = Setting("VISTREL_HOST_HOME_URL", "https://www.example.org/vistrel/");
    s.sampleDocument = Setting("VISTREL_HOST_SAMPLE_URL", "http://127.0.0.1:8080/demo/flowchart.xml");
    s.uploadScript = Setting("VISTREL_HOST_UPLOAD_URL", "http://127.0.0.1:8080/upload");
    return s;
}

} // namespace vistrel::host
