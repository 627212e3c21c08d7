#pragma once
// A headless scene for the analytics hub: a private data folder and preference store, scripted
// product analytics and attribution kits, no collector unless a test configures one, and
// helpers to make the hub ready and to read what the kits received.

#include "services/tracking/AnalyticsSinks.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/LocalAnalytics.h"

#include "kits/analytics/ProductAnalytics.h"
#include "kits/attribution/Attribution.h"

#include "state/GameData.h"
#include "state/GameDataHooks.h"

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"
#include "engine/core/Settings.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trackingtest {

inline engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

inline void ClearTrackingSettings() {
    auto& s = engine::Settings::I();
    s.Set(game::LocalAnalytics::kUrlSetting, "");
    s.Set(game::LocalAnalytics::kNetworkPrefixSetting, "");
}

// The value of a parameter the product kit received.
template <typename T>
std::optional<T> KitValue(const kits::ScriptedProductAnalytics::LoggedEvent* event, std::string_view name) {
    if (!event) return std::nullopt;
    const kits::AnalyticsValue* v = event->Find(name);
    if (!v) return std::nullopt;
    if (const T* typed = std::get_if<T>(v)) return *typed;
    return std::nullopt;
}

inline std::vector<std::string> ParameterNames(const kits::ScriptedProductAnalytics::LoggedEvent& event) {
    std::vector<std::string> names;
    for (const auto& p : event.parameters) names.push_back(p.name);
    return names;
}

class TrackingFixture : public ::testing::Test {
protected:
    explicit TrackingFixture(bool productAvailable = true) : product(productAvailable), app(Headless()) {
        ClearTrackingSettings();
        kits::IProductAnalytics::SetCurrent(&product);
        kits::IAttribution::SetCurrent(&attribution);
        game::FirebaseMessaging::Reset();
        game::TrackingManager::PackageIdentifierToPackageInfo = nullptr;
        game::GameTracking::TeamNameProvider = nullptr;
        engine::PreferenceStore::Main().DeleteAll();
    }
    ~TrackingFixture() override {
        if (hub) app.GetScene().DestroyImmediate(hub->gameObject());
        kits::IProductAnalytics::SetCurrent(nullptr);
        kits::IAttribution::SetCurrent(nullptr);
        game::FirebaseMessaging::Reset();
        game::TrackingManager::PackageIdentifierToPackageInfo = nullptr;
        game::GameTracking::TeamNameProvider = nullptr;
        game::GameDataHooks::Clear();
        ClearTrackingSettings();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(1.0 / 60);
    }

    // The hub, started (its first frame has run).
    game::GameTracking* StartHub() {
        hub = app.GetScene().CreateObject("GameTracking")->AddComponent<game::GameTracking>();
        Step();
        return hub;
    }
    // The hub, started and ready: the kit handed out its identifier and the queue was replayed.
    game::GameTracking* ReadyHub() {
        StartHub();
        for (int i = 0; i < 5 && !hub->IsTrackingReady(); ++i) Step();
        EXPECT_TRUE(hub->IsTrackingReady());
        product.events.clear();
        attribution.events.clear();
        return hub;
    }

    // The player's progress, fresh, with the given highest level and play days.
    game::GameData* MakeGameData(int maxLevelPlayed = 0, int dayPlayed = 1) {
        data = app.GetScene().CreateObject("GameData")->AddComponent<game::GameData>();
        data->SetData("");
        data->Data.MaxLevelPlayed = maxLevelPlayed;
        data->Data.DayPlayed = dayPlayed;
        return data;
    }

    const kits::ScriptedProductAnalytics::LoggedEvent* Last(std::string_view name) const { return product.Last(name); }

    testsupport::SaveTestEnvironment env;
    kits::ScriptedProductAnalytics product;
    kits::ScriptedAttribution attribution;
    engine::App app;
    game::GameTracking* hub = nullptr;
    game::GameData* data = nullptr;
};

}  // namespace trackingtest
