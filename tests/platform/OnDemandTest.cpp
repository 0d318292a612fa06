#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ondemand/OnDemandHttp.h"
#include "platform/ondemand/OnDemandJavaScriptRuntime.h"
#include "platform/ondemand/OnDemandPanelHost.h"
#include "platform/ondemand/OnDemandWhisperBackend.h"
#include "platform/sim/SimPanelHost.h"

namespace qivra::platform {
namespace {

struct Counted {
    int value = 0;
};

TEST(OnDemand, MakesOnFirstUseOnceAcrossThreads) {
    std::atomic<int> made{0};
    OnDemand<Counted> backend([&] {
        ++made;
        std::this_thread::yield();
        return std::make_unique<Counted>();
    });
    EXPECT_EQ(backend.ifMade(), nullptr);
    EXPECT_EQ(made, 0);

    std::vector<Counted*> seen(8);
    std::vector<std::jthread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&backend, &slot] { slot = &backend.get(); });
    threads.clear();
    EXPECT_EQ(made, 1);
    for (Counted* one : seen)
        EXPECT_EQ(one, backend.ifMade());
}

TEST(OnDemand, AFailedMakingIsTriedAgain) {
    int attempts = 0;
    OnDemand<Counted> backend([&] {
        if (++attempts == 1) throw std::runtime_error("cannot load qivra-pro-test.so");
        return std::make_unique<Counted>(Counted{attempts});
    });
    EXPECT_THROW(backend.get(), std::runtime_error);
    EXPECT_EQ(backend.ifMade(), nullptr);
    EXPECT_EQ(backend.get().value, 2);
}

const auto cannotLoad = [] { return std::runtime_error("cannot load the module: gone"); };

TEST(OnDemandBackends, ABackendThatCannotBeMadeFailsInItsOwnTerms) {
    OnDemandHttpClient client([]() -> std::unique_ptr<HttpClient> { throw cannotLoad(); });
    try {
        client.send({});
        ADD_FAILURE() << "a client that cannot be made sent a request";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::transport);
        EXPECT_STREQ(error.what(), "cannot load the module: gone");
    }

    OnDemandHttpListener listener([]() -> std::unique_ptr<HttpListener> { throw cannotLoad(); });
    EXPECT_EQ(listener.start({}, {}), "cannot load the module: gone");
    EXPECT_FALSE(listener.isListening());

    OnDemandJavaScriptRuntime javaScript(
        []() -> std::unique_ptr<JavaScriptRuntime> { throw cannotLoad(); });
    const auto outcome = javaScript.evaluate("1", {}, {});
    EXPECT_EQ(outcome.ending, JavaScriptOutcome::Ending::noContext);
    EXPECT_EQ(outcome.exception, "cannot load the module: gone");

    OnDemandWhisperBackend whisper([]() -> std::unique_ptr<WhisperBackend> { throw cannotLoad(); });
    const auto loaded = whisper.load("/models/ggml-base.bin");
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_EQ(std::get<std::string>(loaded), "cannot load the module: gone");
}

TEST(OnDemandBackends, CallsWithNothingToDoMakeNothing) {
    int made = 0;
    OnDemandHttpListener listener([&]() -> std::unique_ptr<HttpListener> {
        ++made;
        throw cannotLoad();
    });
    listener.stop();
    EXPECT_FALSE(listener.isListening());
    EXPECT_EQ(listener.boundHost(), "");
    EXPECT_EQ(listener.boundPort(), 0);

    OnDemandPanelHost panels([&]() -> std::unique_ptr<PanelHost> {
        ++made;
        return std::make_unique<SimPanelHost>();
    });
    EXPECT_FALSE(panels.isVisible(1));
    EXPECT_EQ(made, 0);
}

TEST(OnDemandBackends, ThePanelHostIsMadeWithTheFirstPanelAndServesItsCalls) {
    SimPanelHost* made = nullptr;
    OnDemandPanelHost panels([&] {
        auto host = std::make_unique<SimPanelHost>();
        made = host.get();
        return host;
    });
    const PanelID panel = panels.createPanel({120, 40}, {});
    ASSERT_NE(made, nullptr);
    panels.setTitle(panel, "Palette");
    panels.orderFront(panel);
    EXPECT_TRUE(panels.isVisible(panel));
    ASSERT_NE(made->panelTitled("Palette"), nullptr);
    EXPECT_EQ(made->idOf("Palette"), panel);
    panels.orderOut(panel);
    EXPECT_FALSE(made->isVisible(panel));
}

}  // namespace
}  // namespace qivra::platform
