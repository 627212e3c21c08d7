// The purchase catalogue's reader: any bytes are refused with a reason or give a catalogue that
// passes every check again, never a crash.
#include "monetisation/purchases/IAPCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto catalogue = game::IAPCatalogue::Parse(text, &why);
    if (!catalogue) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (catalogue->Data.empty() || !game::IAPCatalogue::Validate(*catalogue, nullptr)) std::abort();
    const int depth = game::IAPCatalogue::GroupingDepth(catalogue->Data);
    for (const auto& p : catalogue->Data) {
        const std::string group = game::IAPCatalogue::GroupId(p.PackageIdentifier.getString(), depth);
        if (group.empty() || p.PackageIdentifier.getString().rfind(group, 0) != 0) std::abort();
    }
    return 0;
}
