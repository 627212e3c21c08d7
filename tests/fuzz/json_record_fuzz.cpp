// The JSON record reader over hostile text: the whole saved progress record, read from any bytes,
// must never crash, and whatever it reads must write out and read back to the same record.

#include "state/GameDataSave.h"
#include "engine/io/JsonRecord.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    const std::string_view text = zep::fuzz::Text(data, size);
    game::GameDataSave record;
    if (!engine::FromJson(text, record)) return 0;
    const std::string written = engine::ToJson(record);
    game::GameDataSave again;
    if (!engine::FromJson(written, again) || engine::ToJson(again) != written) std::abort();
    return 0;
}
