#pragma once
// The remote configuration service the game ships with: the values are a JSON document fetched
// from an http(s) URL through the engine's HTTP client, or read from a local file.
//
// The document is one JSON object from key to value. Strings are taken as they are, true and
// false as "true" and "false", numbers as their JSON text, arrays and objects as their compact
// JSON text (the attribution rules and promotions are JSON arrays); null members are left out,
// and so are numbers too large for any value. A document nested deeper than the engine's JSON
// reader follows is not a JSON object of values.
//
// Where the values come from is the setting "remote_config_url": "http://..." or "https://...",
// "file://PATH", or a plain PATH (relative to the working folder). An empty setting means there
// is no service: every fetch fails cleanly with the reason Error, which is how the game plays
// offline.
//
// Fetch outcomes:
//   a 2xx reply or a readable file holding a JSON object   Success
//   a reply or file that is not a JSON object               Failure / Invalid
//   HTTP 429                                                Failure / Throttled, until now plus the
//                                                           seconds the reply body gives as a plain
//                                                           number (1 s to 7 days), else one hour
//   anything else (no network, time-out, other status,      Failure / Error
//   missing file, no source)
// Logs name the outcome, never the URL's query or the document.

#include "kits/remoteconfig/RemoteConfigService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpClient;
class HttpRequest;
}  // namespace engine

namespace kits {

class RemoteConfig final : public RemoteConfigService {
public:
    static constexpr const char* kSourceSetting = "remote_config_url";
    static constexpr int kDefaultTimeoutSeconds = 10;
    static constexpr std::int64_t kDefaultThrottleSeconds = 3600;
    static constexpr std::int64_t kMaxThrottleSeconds = 7 * 86400;
    static constexpr std::size_t kMaxDocumentBytes = 4u * 1024u * 1024u;

    // client null: the game-wide client (engine::HttpClient::Instance()).
    explicit RemoteConfig(std::string source, engine::HttpClient* client = nullptr);
    // The source named by the setting "remote_config_url".
    static std::unique_ptr<RemoteConfig> FromSettings();
    ~RemoteConfig() override;

    const std::string& Source() const { return source_; }
    void SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }

    // The values of a document; nullopt when the text is not a JSON object.
    static std::optional<Values> ParseDocument(std::string_view text);

protected:
    void BeginFetch() override;
    void OnUpdate() override;

private:
    void FinishFromText(std::string_view text, const char* where);
    void ReadFile();

    std::string source_;
    engine::HttpClient* client_;
    int timeoutSeconds_ = kDefaultTimeoutSeconds;
    std::shared_ptr<engine::HttpRequest> request_;
    bool fileReadDue_ = false;
    bool noSourceDue_ = false;
};

}  // namespace kits
