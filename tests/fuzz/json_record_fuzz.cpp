// The JSON record reader over hostile text: the whole saved progress record, read from any bytes,
// must never crash, must read as it reads through the parsed tree, and whatever it reads must
// write out and read back to the same record.

#include "state/GameDataSave.h"
#include "engine/io/JsonRecord.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    const std::string_view text = zep::fuzz::Text(data, size);
    game::GameDataSave record;
    const bool read = engine::FromJson(text, record);
    // The direct reader and the parsed tree agree on every text.
    game::GameDataSave tree;
    const auto parsed = engine::ParseJsonText(text);
    const bool treeRead = parsed && engine::FromJsonValue(*parsed, tree);
    if (read != treeRead || engine::ToJson(record) != engine::ToJson(tree)) std::abort();
    if (!read) return 0;
    const std::string written = engine::ToJson(record);
    game::GameDataSave again;
    if (!engine::FromJson(written, again) || engine::ToJson(again) != written) std::abort();
    return 0;
}
