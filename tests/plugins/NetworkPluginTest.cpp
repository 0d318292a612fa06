#include "plugins/files-system/network/NetworkPlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "plugins/files-system/network/NetworkAddress.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using testing::described;

class NetworkPluginTest : public ::testing::Test {
protected:
    std::string run(const AnyCodableMap& data) {
        return described(
            testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result);
    }

    platform::VirtualTimeLoop loop;
    platform::SimNetworkLocations locations{{" Office", "home", "Café & Bar", "  "}, "Home"};
    platform::SimVolumeMounter mounter;
    platform::SimulatedSecretStore keyring;
    platform::SimPopupMenuPresenter menus;
    NetworkPlugin plugin{locations, mounter, keyring, loop, &menus};
};

TEST_F(NetworkPluginTest, CommandsResolveAndZeroMeansSwitch) {
    struct Case {
        AnyCodableMap data;
        std::int64_t code;
    };
    const Case cases[] = {
        {{}, 1},
        {{{"actionType", 0}}, 1},
        {{{"actionType", 3}}, 3},
        {{{"subAction", "Mount"}, {"Action", 2}}, 2},
        {{{"subAction", "mount"}}, 3},
        {{{"subAction", "configMenu"}}, 2},
        {{{"actionType", 9}}, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkPlugin::resolvedActionType(c.data), c.code);
    EXPECT_EQ(run({{"actionType", 9}}),
              "failure: Unknown network command. Choose one from the menu.");
}

TEST_F(NetworkPluginTest, SwitchesByNameIgnoringCase) {
    EXPECT_EQ(plugin.locationNames(), (std::vector<std::string>{"Café & Bar", "home", "Office"}));
    struct Case {
        AnyCodableMap data;
        std::string result;
    };
    const Case cases[] = {
        {{{"locationName", " office "}}, "Switched to network location “office”."},
        {{{"location", "OFFICE"}}, "Network location “OFFICE” is already active."},
        {{{"Config", "Home"}}, "Switched to network location “Home”."},
        {{{"locationName", ""}, {"location", "home"}},
         "failure: Enter a network location name (a connection of the network settings)."},
        {{{"locationName", "Attic"}},
         "failure: No network location named “Attic”. Check the name in the network settings."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.data), c.result);
    EXPECT_EQ(locations.activated(), (std::vector<std::string>{"office", "Home"}));

    locations.failWith("  \n");
    EXPECT_EQ(run({{"locationName", "office"}}),
              "failure: Could not switch to network location “office”.");
    locations.failWith("Connection activation failed: no device\n");
    EXPECT_EQ(run({{"locationName", "Café & Bar"}}),
              "failure: Connection activation failed: no device");

    platform::SimNetworkLocations none;
    NetworkPlugin empty(none, mounter, keyring, loop, &menus);
    EXPECT_EQ(empty.validate({{"locationName", "x"}}), "No network locations were found.");
}

TEST_F(NetworkPluginTest, TheMenuListsTheLocationsAndSwitchesToTheChoice) {
    menus.chooseNext({"Café & Bar"});
    EXPECT_EQ(run({{"subAction", "menu"}}), "Switched to network location “Café & Bar”.");
    ASSERT_EQ(menus.shownMenus().size(), 1u);
    const auto& shown = menus.shownMenus().front();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Café & Bar");
    EXPECT_TRUE(shown[1].checked) << "the current location";
    EXPECT_FALSE(shown[2].checked);
    menus.dismissNext();
    EXPECT_EQ(run({{"subAction", "menu"}}), "(plain success)");
    menus.chooseNext({"Café & Bar"});
    EXPECT_EQ(run({{"subAction", "menu"}}), "Network location “Café & Bar” is already active.");
}

TEST_F(NetworkPluginTest, AddressesAreJoinedAndCheckedBeforeMounting) {
    struct Join {
        std::string server, directory, joined;
    };
    const Join joins[] = {
        {" nas.local ", "", "smb://nas.local"},
        {"nas.local/", "//share/x//", "smb://nas.local/share/x"},
        {"afp://mac", "/Public", "afp://mac/Public"},
        {"https://dav.example/", "files", "https://dav.example/files"},
        {"  ", "share", ""},
    };
    for (const Join& j : joins)
        EXPECT_EQ(network::joinServer(j.server, j.directory), j.joined);

    struct Case {
        AnyCodableMap data;
        std::string result;
    };
    const Case cases[] = {
        {{{"subAction", "mount"}},
         "failure: Enter a server address, for example smb://fileserver.local"},
        {{{"subAction", "mount"}, {"server", "nas share"}},
         "failure: Invalid server address: smb://nas share"},
        {{{"subAction", "mount"}, {"server", "smb:foo"}},
         "failure: Enter a valid server such as smb://fileserver.local/Shared"},
        {{{"subAction", "mount"}, {"server", "ftp://h/s"}},
         "failure: Unsupported network-volume scheme. Use smb, afp, nfs, http, or https."},
        {{{"subAction", "mount"}, {"Server", "NFS://h"}, {"Directory", "s"}}, "Mounted NFS://h/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.data), c.result);
    ASSERT_EQ(mounter.requests().size(), 1u);
    EXPECT_EQ(mounter.requests()[0],
              (platform::SimVolumeMounter::Request{"NFS://h/s", std::nullopt, std::nullopt}));
}

TEST_F(NetworkPluginTest, MountsWithTheKeyringsPasswordAndReportsTheOutcome) {
    keyring.store("com.halvane.qivrapro", "network.nas|bob", "s3cret");
    const AnyCodableMap data{{"subAction", "mount"},
                             {"server", "nas"},
                             {"directory", "share"},
                             {"User", "Bob"},
                             {"password", "<keychain>"}};
    struct Case {
        platform::MountOutcome outcome;
        std::string result;
    };
    const Case cases[] = {
        {{0, {"/run/user/1/gvfs/smb-share:server=nas,share=share"}},
         "Mounted at /run/user/1/gvfs/smb-share:server=nas,share=share"},
        {{0, {"/a", "/b"}}, "Mounted at /a, /b"},
        {{}, "Mounted smb://nas/share"},
        {{platform::MountOutcome::cancelled, {}}, "failure: Mount cancelled"},
        {{-5000, {}}, "failure: Could not mount volume (system error -5000)"},
        {{13, {}}, "failure: Could not mount volume: Permission denied (13)"},
    };
    for (const Case& c : cases) {
        mounter.answer(c.outcome);
        EXPECT_EQ(run(data), c.result);
    }
    EXPECT_EQ(mounter.requests().back(),
              (platform::SimVolumeMounter::Request{"smb://nas/share", "Bob", "s3cret"}));
}

TEST_F(NetworkPluginTest, APasswordInTheAddressGoesToTheMountNotInTheAddress) {
    EXPECT_EQ(run({{"subAction", "mount"}, {"server", "smb://bob:p%40ss@nas/share"}}),
              "Mounted smb://bob@nas/share");
    EXPECT_EQ(mounter.requests().back(),
              (platform::SimVolumeMounter::Request{"smb://bob@nas/share", std::nullopt, "p@ss"}));
    EXPECT_EQ(keyring.item("com.halvane.qivrapro", "network.smb://bob@nas/share|"), "p@ss");
}

}  // namespace
}  // namespace qivra::plugins
