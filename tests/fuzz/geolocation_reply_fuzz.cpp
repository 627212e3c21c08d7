// The start gate's reading of a geolocation reply: any bytes give a decision, never a crash, and
// a reply can stop the game only with a two-letter restricted code.
#include "services/gate/StartGate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> code = game::CountryCodeOfReply(reply);
    if (code && (code->size() != 2 || (*code)[0] < 'a' || (*code)[0] > 'z' || (*code)[1] < 'a' || (*code)[1] > 'z'))
        std::abort();
    const game::GateLists lists{{}, {}, {"cn"}};
    const game::GateResult result = game::DecideStartGate({engine::SystemLanguage::English, "US", std::string(reply)}, lists);
    if (result == game::GateResult::StoppedByCountry && code != "cn") std::abort();
    if (result != game::GateResult::StoppedByCountry && result != game::GateResult::Passed) std::abort();
    return 0;
}
