// The sandbox store's file: any bytes are refused or read into a record that writes back and
// reads again to the same record, never a crash.
#include "kits/store/SandboxStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = kits::SandboxStore::ParseRecord(text);
    if (!record) return 0;
    const auto again = kits::SandboxStore::ParseRecord(kits::SandboxStore::WriteRecord(*record));
    if (!again || again->owned.size() != record->owned.size() || again->pending.size() != record->pending.size() ||
        again->subscriptions != record->subscriptions || again->nextOrder != record->nextOrder)
        std::abort();
    for (const auto& p : again->pending)
        if (p.productId.empty() || p.orderId.empty()) std::abort();
    return 0;
}
