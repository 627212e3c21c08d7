/*
 * Decides, when the start scene begins, whether the next scene may load. The constructor reads the
 * lookup address and its time limit from the settings, and Start launches a coroutine that gathers
 * what it learns into one GateInputs. DecideStartGate depends on nothing but its arguments; it
 * runs first on the local values and again after the network lookup. Finish records the verdict in
 * the component and in the static last result, and loads a scene only on a pass.
 */
#include "services/gate/StartGate.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/io/JsonRecord.h"
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which bytes of non-ASCII text can be where
    // char is signed, hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

// Only the text is lowered, so an entry with a capital letter can never match. An entry may sit
// anywhere inside the text: "zh-Hans-CN" becomes "zh-hans-cn" and matches "cn". Empty entries are
// skipped because find would report them in every text.
bool ContainsAnyLowered(std::string_view text, const std::vector<std::string>& entries) {
    const std::string lowered = Lowered(text);
    for (const auto& entry : entries)
        if (!entry.empty() && lowered.find(entry) != std::string::npos) return true;
    return false;
}

std::optional<std::string> CountryCodeOfReply(std::string_view reply) {
    if (reply.empty()) return std::nullopt;
    std::optional<engine::OrderedJson> json = engine::ParseJsonText(reply);
    if (!json || !json->is_object()) return std::nullopt;
    auto it = json->find("country_code");
    if (it == json->end() || !it->is_string()) return std::nullopt;
    const std::string& code = it->get_ref<const std::string&>();
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return std::nullopt;
    return Lowered(code);
}

const char* ToString(GateResult result) {
    switch (result) {
        case GateResult::Checking: return "checking";
        case GateResult::Passed: return "passed";
        case GateResult::StoppedByLanguage: return "stopped by language";
        case GateResult::StoppedByRegion: return "stopped by region";
        case GateResult::StoppedByCountry: return "stopped by country";
    }
    return "?";
}

// The first match wins, in the order language, region, country. An empty country list skips the
// parsing of the reply, which lets the coroutine run the local checks alone.
GateResult DecideStartGate(const GateInputs& inputs, const GateLists& lists) {
    if (std::find(lists.languages.begin(), lists.languages.end(), inputs.language) != lists.languages.end())
        return GateResult::StoppedByLanguage;
    if (ContainsAnyLowered(inputs.region, lists.regions)) return GateResult::StoppedByRegion;
    if (inputs.reply && !lists.countries.empty()) {
        if (std::optional<std::string> code = CountryCodeOfReply(*inputs.reply);
            code && ContainsAnyLowered(*code, lists.countries))
            return GateResult::StoppedByCountry;
    }
    return GateResult::Passed;
}

// ---- APlayerFilter ------------------------------------------------------------------------------

APlayerFilter::APlayerFilter() {
    auto& settings = engine::Settings::I();
    IPSite = settings.GetString(kGeolocationUrlSetting);
    TimeoutSeconds = settings.GetDouble(kGeolocationTimeoutSetting, kDefaultGeolocationTimeoutSeconds);
    // The negated comparison also catches NaN, which compares false with everything. Infinity is
    // refused because it would remove the limit on the wait and cannot be converted to int.
    if (!(TimeoutSeconds > 0) || !std::isfinite(TimeoutSeconds)) TimeoutSeconds = kDefaultGeolocationTimeoutSeconds;
}

void APlayerFilter::Start() { StartCoroutine(CRCheckThread()); }

engine::Task APlayerFilter::CRCheckThread() {
    const GateLists lists{RestrictLanguages, RestrictRegions, RestrictRegionsByIP};
    GateInputs inputs;
    inputs.language = engine::Device::Language();
    inputs.region = engine::Device::Region();
    // The local checks first: they need no network and stop the game on their own.
    if (GateResult local = DecideStartGate(inputs, {lists.languages, lists.regions, {}}); local != GateResult::Passed) {
        Finish(local);
        co_return;
    }

    if (!RestrictRegionsByIP.empty() && !IPSite.empty() && engine::Device::IsNetworkReachable()) {
        engine::HttpRequestSpec lookup;
        lookup.url = IPSite;
        lookup.maxReplyBytes = kMaxGeolocationReplyBytes;
        // The client's own bound backs up the wait below.
        lookup.timeoutSeconds = static_cast<int>(std::ceil(TimeoutSeconds)) + 1;
        auto request = engine::HttpClient::Instance().Send(std::move(lookup));
        double waited = 0;
        // Polls once per frame without blocking the game. Unscaled time keeps the limit running
        // even at time scale zero.
        while (!request->IsDone() && waited < TimeoutSeconds) {
            co_await engine::NextFrame{};
            waited += engine::Time::UnscaledDeltaTime();
        }
        if (!request->IsDone()) {
            engine::Log::Warning("start gate: no geolocation reply within {} s, starting anyway", TimeoutSeconds);
            request->Abort();
        } else if (!request->Succeeded()) {
            engine::Log::Warning("start gate: geolocation request failed ({}), starting anyway", request->Error());
        } else {
            if (!CountryCodeOfReply(request->Body()))
                engine::Log::Warning("start gate: the geolocation reply holds no country code, starting anyway");
            inputs.reply = request->Body();
        }
    }
    // The local checks already passed on these same values, so only the reply can change the
    // verdict here.
    Finish(DecideStartGate(inputs, lists));
}

void APlayerFilter::Finish(GateResult result) {
    result_ = result;
    sLastResult = result;
    if (result != GateResult::Passed) {
        // The player stays on the start scene; nothing tells them why.
        engine::Log::Info("start gate: {}", ToString(result));
        return;
    }
    if (engine::App* app = engine::App::Current()) app->LoadScene(NextSceneIndex);
}

}  // namespace game
