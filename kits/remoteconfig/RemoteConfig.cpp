#include "kits/remoteconfig/RemoteConfig.h"

#include "kits/remoteconfig/ValueText.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"
#include "engine/net/Http.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace kits {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsHttp(std::string_view source) {
    const std::string lower = valuetext::Lower(source.substr(0, 8));
    return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

}  // namespace

RemoteConfig::RemoteConfig(std::string source, engine::HttpClient* client)
    : source_(valuetext::Trim(source)), client_(client) {}

std::unique_ptr<RemoteConfig> RemoteConfig::FromSettings() {
    return std::make_unique<RemoteConfig>(engine::Settings::I().GetString(kSourceSetting));
}

RemoteConfig::~RemoteConfig() {
    if (request_) request_->Abort();
}

std::optional<RemoteConfigService::Values> RemoteConfig::ParseDocument(std::string_view text) {
    // The engine's reader: a reply nested without end is refused before it is followed (writing
    // a member back out as text would recurse once per level), and a number too large for any
    // value leaves that member out instead of the whole document.
    const auto json = engine::ParseJsonText(text);
    if (!json || !json->is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : json->items()) {
        if (value.is_null()) continue;
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_boolean())
            values[key] = value.get<bool>() ? "true" : "false";
        else
            // Numbers keep their shortest exact text; nlohmann writes them without the locale.
            values[key] = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return values;
}

void RemoteConfig::BeginFetch() {
    if (source_.empty()) {
        noSourceDue_ = true;
        return;
    }
    if (!IsHttp(source_)) {
        fileReadDue_ = true;
        return;
    }
    engine::HttpClient& client = client_ ? *client_ : engine::HttpClient::Instance();
    engine::HttpRequestSpec order;
    order.url = source_;
    order.timeoutSeconds = timeoutSeconds_;
    order.maxReplyBytes = kMaxDocumentBytes;
    request_ = client.Send(std::move(order), [this](const engine::HttpRequest& request) {
        request_.reset();
        if (request.Succeeded() && request.Status() >= 200 && request.Status() < 300) {
            FinishFromText(request.Body(), "reply");
            return;
        }
        if (request.Status() == 429) {
            std::int64_t seconds = valuetext::ParseInt64(request.Body()).value_or(kDefaultThrottleSeconds);
            if (seconds < 1 || seconds > kMaxThrottleSeconds) seconds = kDefaultThrottleSeconds;
            engine::Log::Warning("remote config: the service asks to wait {} s before the next fetch", seconds);
            FetchResult result;
            result.status = LastFetchStatus::Failure;
            result.reason = FetchFailureReason::Throttled;
            result.throttledEndUtcMs = engine::WallClock::Current().UtcNowMs() + seconds * 1000;
            FinishFetch(std::move(result));
            return;
        }
        engine::Log::Warning("remote config: the fetch failed ({})",
                             request.Status() ? "HTTP " + std::to_string(request.Status()) : request.Error());
        FinishFetch({LastFetchStatus::Failure, FetchFailureReason::Error, {}, 0});
    });
}

void RemoteConfig::OnUpdate() {
    if (noSourceDue_) {
        noSourceDue_ = false;
        engine::Log::Info("remote config: no source is set; the stored values stay in use");
        FinishFetch({LastFetchStatus::Failure, FetchFailureReason::Error, {}, 0});
    }
    if (fileReadDue_) {
        fileReadDue_ = false;
        ReadFile();
    }
}

void RemoteConfig::ReadFile() {
    std::string path = source_;
    if (StartsWith(valuetext::Lower(std::string_view(path).substr(0, 7)), "file://")) path.erase(0, 7);
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    std::optional<std::string> text;
    if (!ec && size <= kMaxDocumentBytes) text = engine::DataFolder::ReadFile(file);
    if (!text) {
        engine::Log::Warning("remote config: the file {} cannot be read", path);
        FinishFetch({LastFetchStatus::Failure, FetchFailureReason::Error, {}, 0});
        return;
    }
    FinishFromText(*text, "file");
}

void RemoteConfig::FinishFromText(std::string_view text, const char* where) {
    auto values = ParseDocument(text);
    if (!values) {
        engine::Log::Warning("remote config: the {} is not a JSON object of values; nothing changes", where);
        FinishFetch({LastFetchStatus::Failure, FetchFailureReason::Invalid, {}, 0});
        return;
    }
    FinishFetch({LastFetchStatus::Success, FetchFailureReason::Error, std::move(*values), 0});
}

}  // namespace kits
