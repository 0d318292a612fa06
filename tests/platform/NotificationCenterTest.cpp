#include "platform/notifications/NotificationCenter.h"

#include <gtest/gtest.h>

namespace qivra::platform {
namespace {

TEST(NotificationCenter, AnEndedRegistrationReceivesNothing) {
    NotificationCenter center;
    int calls = 0;
    {
        auto registration = center.observe("ping", [&](const UserInfo&) { ++calls; });
        center.post("ping");
        center.post("other");
    }
    center.post("ping");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ObserversMayRegisterWhileBeingCalled) {
    NotificationCenter center;
    std::vector<NotificationCenter::Registration> later;
    int calls = 0;
    auto first = center.observe("ping", [&](const UserInfo& info) {
        EXPECT_EQ(info.at("n"), "1");
        later.push_back(center.observe("ping", [&](const UserInfo&) { ++calls; }));
    });
    center.post("ping", {{"n", "1"}});
    EXPECT_EQ(calls, 0) << "an observer added during a post waits for the next one";
    first = {};
    center.post("ping", {{"n", "1"}});
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qivra::platform
