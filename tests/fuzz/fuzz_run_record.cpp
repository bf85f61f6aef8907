// Bytes as a run record (`skyhop replay FILE`). Whatever they are, reading
// never crashes; a record that reads writes back to a text that reads to the
// same record.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/play/RunRecord.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<RunRecord> record = RunRecord::Parse(bytes, why);
    if (!record) {
        Check(!why.empty());
        return 0;
    }
    const std::string text = record->ToText();
    const std::optional<RunRecord> again = RunRecord::Parse(text, why);
    Check(again.has_value());
    Check(again->ToText() == text);
    return 0;
}
