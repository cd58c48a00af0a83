// The transfer bounds read from the environment.

#include "platform/net/internet.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr const char* kVariables[] = {"VISTREL_NET_CONNECT_TIMEOUT", "VISTREL_NET_LOW_SPEED_TIME",
                                      "VISTREL_NET_LOW_SPEED_LIMIT", "VISTREL_NET_MAX_DOWNLOAD",
                                      "VISTREL_NET_TOTAL_TIMEOUT"};

void UnsetAll()
{
    for (const char* v : kVariables)
        ::unsetenv(v);
}

} // namespace

TEST(TransferLimits, TheEnvironmentReplacesEachDefaultWithANumberInRange)
{
    UnsetAll();
    const vistrel::net::TransferLimits defaults;
    const vistrel::net::TransferLimits unset = vistrel::net::TransferLimitsFromEnvironment();
    EXPECT_EQ(unset.connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    EXPECT_EQ(unset.stallSeconds, defaults.stallSeconds);
    EXPECT_EQ(unset.lowSpeedBytes, defaults.lowSpeedBytes);
    EXPECT_EQ(unset.maxDownloadBytes, defaults.maxDownloadBytes);
    EXPECT_EQ(unset.totalSeconds, defaults.totalSeconds);

    ::setenv("VISTREL_NET_CONNECT_TIMEOUT", "3", 1);
    ::setenv("VISTREL_NET_LOW_SPEED_TIME", "86400", 1);
    ::setenv("VISTREL_NET_LOW_SPEED_LIMIT", "512", 1);
    ::setenv("VISTREL_NET_MAX_DOWNLOAD", "1099511627776", 1);
    ::setenv("VISTREL_NET_TOTAL_TIMEOUT", "86400", 1);
    const vistrel::net::TransferLimits set = vistrel::net::TransferLimitsFromEnvironment();
    EXPECT_EQ(set.connectTimeoutSeconds, 3);
    EXPECT_EQ(set.stallSeconds, 86400);
    EXPECT_EQ(set.lowSpeedBytes, 512);
    EXPECT_EQ(set.maxDownloadBytes, uint64_t(1) << 40);
    EXPECT_EQ(set.totalSeconds, 86400);

    // Anything but a decimal number from 1 to the largest value keeps the default.
    for (const char* bad : {"", "0", "-5", "+5", " 5", "5s", "1e3", "0x10", "86401", "99999999999999999999999"}) {
        ::setenv("VISTREL_NET_CONNECT_TIMEOUT", bad, 1);
        ::setenv("VISTREL_NET_LOW_SPEED_TIME", bad, 1);
        ::setenv("VISTREL_NET_TOTAL_TIMEOUT", bad, 1);
        EXPECT_EQ(vistrel::net::TransferLimitsFromEnvironment().connectTimeoutSeconds, defaults.connectTimeoutSeconds)
            << bad;
        EXPECT_EQ(vistrel::net::TransferLimitsFromEnvironment().stallSeconds, defaults.stallSeconds) << bad;
        EXPECT_EQ(vistrel::net::TransferLimitsFromEnvironment().totalSeconds, defaults.totalSeconds) << bad;
    }
    ::setenv("VISTREL_NET_MAX_DOWNLOAD", "1099511627777", 1);
    EXPECT_EQ(vistrel::net::TransferLimitsFromEnvironment().maxDownloadBytes, defaults.maxDownloadBytes);
    UnsetAll();
}
